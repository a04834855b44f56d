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
//
// In every byte form the password of an Encryption mark (the 32 bytes at offset 20
// of its "OiAnoDat" block) is stored masked; the kit holds it in the clear.

#include "platform/annotation/MarkAttributes.h"
#include "platform/annotation/NamedBlock.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <functional>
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

// The mask of an Encryption mark's stored password, one byte for each of its 32.
inline constexpr qsizetype kPasswordOffset = 20;
inline constexpr std::array<std::uint8_t, 32> kPasswordMask = {
    0xA7, 0x3C, 0x59, 0xE1, 0x0D, 0x92, 0x6B, 0xF4, 0x28, 0xC5, 0x7E, 0x13, 0xB0, 0x4D, 0xD6, 0x61,
    0x9A, 0x2F, 0xE8, 0x35, 0x7C, 0xC3, 0x16, 0xAB, 0x54, 0xF9, 0x8E, 0x27, 0xDC, 0x41, 0xB6, 0x6F};

// Masks the password bytes of a block of a mark of the given type, or unmasks them
// (the mask is its own inverse); every other block is left as it is. A block too
// short for the whole field has the bytes it holds masked.
void MaskEncryptionPassword(std::int32_t markType, NamedBlock& block);

// Header, then the global blocks, then each mark followed by its blocks.
[[nodiscard]] QByteArray EncodeStream(const AnnotationStream& stream);

// One record of a stream as a walk meets it.
struct StreamRecord {
    std::int32_t type = 0;      // record_type
    MarkAttributes attributes;  // of a mark record
    NamedBlock block;           // of a block record, a password unmasked
};

// Where a walk of a stream ended.
enum class StreamEnd {
    NoHeader,  // fewer bytes than the header: no record read
    Complete,  // every record read
    Cut,       // stopped at a record, or its data, that runs past the end
};

// Walks the records by their own layout (a mark record is 8 + 164 bytes, a block
// record 20 + n bytes, whatever its length field says) and hands each whole record
// to visit in the order they stand; a record of another type is skipped by its
// 8-byte head alone, and a block record before the first mark record belongs to no
// mark and is dropped. The records before a cut one are all visited.
StreamEnd WalkStream(QByteArrayView bytes, std::int32_t& streamWord, const std::function<void(StreamRecord&)>& visit);

// The whole stream, as WalkStream reads it. Nothing when the header is missing or a
// record, or its data, runs past the end.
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
