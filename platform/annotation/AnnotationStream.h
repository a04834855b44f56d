#pragma once
// The byte layouts that carry marks out of the kit: the annotation stream (pages of
// annotation files, TIFF tag 32932) and the clipboard block ("ANN 2.0"). These are
// pure translations between bytes and values; what the kit does with the values
// (handles, placement, undo) lives with the kit. All integers are little-endian.
//
// Annotation stream: int32 stream word, int32 1, then records up to the end of the
// carrier's byte count:
//   type 2 (global block): int32 2, int32 12, name[8], int32 n, n bytes
//   type 5 (mark):         int32 5, int32 164, the 164-byte attributes record
//   type 6 (mark block):   int32 6, int32 12, name[8], int32 n, n bytes; belongs to
//                          the nearest mark record before it
//
// Clipboard block: int32 2, int32 1, int32 35, int32 mark count, then for each mark
// {int32 5, int32 164, record} followed by its blocks {int32 6, int32 12, name[8],
// int32 n, data}, and at the end int32 -1.

#include "platform/annotation/MarkAttributes.h"
#include "platform/annotation/NamedBlock.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace annotation {

// One mark as the byte forms carry it: its record and its blocks in the order they
// stand in the bytes (the kit writes a mark's newest block first).
struct StreamMark {
    MarkAttributes attributes;
    std::vector<NamedBlock> blocks;
    friend bool operator==(const StreamMark&, const StreamMark&) = default;
};

struct AnnotationStream {
    std::int32_t streamWord = 0;
    std::vector<NamedBlock> globals;  // in the order they stand in the bytes
    std::vector<StreamMark> marks;    // bottom of the z-order first
    friend bool operator==(const AnnotationStream&, const AnnotationStream&) = default;
};

// The record types of a stream.
namespace record_type {
inline constexpr std::int32_t kGlobalBlock = 2;
inline constexpr std::int32_t kMark = 5;
inline constexpr std::int32_t kMarkBlock = 6;
}  // namespace record_type

// Header, then the global blocks, then each mark followed by its blocks.
[[nodiscard]] QByteArray EncodeStream(const AnnotationStream& stream);

// Walks the records by their own layout (a mark record is 8 + 164 bytes, a block
// record 20 + n bytes, whatever its length field says); a record of another type
// is skipped by its 8-byte head alone, and a block record before the first mark
// record belongs to no mark and is dropped. Nothing when the header is missing or
// a record, or its data, runs past the end.
[[nodiscard]] std::optional<AnnotationStream> DecodeStream(QByteArrayView bytes);

// The clipboard block's format name.
inline constexpr char kClipboardFormat[] = "ANN 2.0";

// The marks of a clipboard block, in the order they were copied.
struct ClipboardBlock {
    std::vector<StreamMark> marks;
    friend bool operator==(const ClipboardBlock&, const ClipboardBlock&) = default;
};

// 20 + the sum over the marks of (172 + the sum over their blocks of (20 + n)) bytes.
[[nodiscard]] QByteArray EncodeClipboardBlock(const ClipboardBlock& block);

// Checks the whole block before it answers: the three leading words (2, 1, 35), a
// mark count that the bytes can hold, each record's type and length field, each
// block's size against the bytes left, and the -1 after the last mark. Nothing for
// a block that fails any check.
[[nodiscard]] std::optional<ClipboardBlock> DecodeClipboardBlock(QByteArrayView bytes);

}  // namespace annotation
