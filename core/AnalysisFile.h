#pragma once
// The analysis file (".zlv"): the image path, the three thresholds, the
// exclude-holes flag and the outlines of both nucleus groups, little-endian, with
// no header. A file is read into an AnalysisFile first and checked whole; only then
// does it go into the shared state, so a bad file never leaves part of itself there
// and never writes outside a table.

#include "core/AnalysisState.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace zelvora {

// Longest image path the file may hold, in bytes of UTF-8.
inline constexpr int kMaxAnalysisPathBytes = 259;

struct AnalysisFile {
    struct Block {
        std::int16_t y = 0;
        std::vector<std::int16_t> x;  // x[0 .. lastX]
    };
    struct Nucleus {
        PointI32 loopStart{0, 0};
        std::vector<Block> blocks;  // blocks[0 .. lastBlock]
    };

    QByteArray imagePath;  // UTF-8
    float thresholdRed = 50.0f;
    float thresholdGreen = 50.0f;
    float thresholdBlue = 50.0f;
    std::int32_t excludeDonutHoles = 0;
    std::vector<Nucleus> groupA;
    std::vector<Nucleus> groupB;

    // Puts the file into the state: the thresholds, the flag, both group sizes and
    // each stored record's start point and outline. Nothing else of a record changes.
    void ApplyTo(AnalysisState& state) const;
};

// The file's bytes for the state's thresholds, flag and groups and this image path
// (UTF-8). nullopt when the path is longer than the file may hold.
[[nodiscard]] std::optional<QByteArray> WriteAnalysisFile(const AnalysisState& state,
                                                          QByteArrayView imagePath);

// Reads the file's sequence from the start of bytes; bytes after its end are not
// looked at. nullopt when the sequence is not one the program would have written:
// an empty or truncated file, a count outside its table, a coordinate outside the
// largest image the analysis takes, a threshold outside 0..kMaxThreshold (or not a
// number), or a path that is too long.
[[nodiscard]] std::optional<AnalysisFile> ReadAnalysisFile(QByteArrayView bytes);

// Appends a string in the file's length-prefixed form: the length in one byte
// below 255, else 0xFF and a uint16 up to 65533, else 0xFF, 0xFFFF and a uint32;
// then the bytes.
void AppendArchiveString(QByteArray& out, QByteArrayView text);

// The longest sequence ReadAnalysisFile can read: a file's bytes past it are never
// looked at, so they need not be read.
[[nodiscard]] std::int64_t MaxAnalysisFileSize();

}  // namespace zelvora
