#pragma once
// Annotation files (".ann"), the TIFF annotation tag and burn-in: the kit's calls
// that move a whole image's marks to and from bytes, and into its pixels.
//
// An annotation file is a sequence of pages, each a 132-byte page header and one
// annotation stream (AnnotationStream.h):
//   0 int32 132 | 4 uint32 magic 0xD2A45F9C | 8 uint32 version 0x00020123
//   12 int32 page size (132 + stream length) | 16 int32 page count (first page only)
//   20 112 zero bytes
// Files of the kit's older layout (a 256-byte header with the same magic at offset
// 4) are read as well.
//
// Every length, count and page size read from a file or tag is checked against the
// bytes that are there. A file that does not parse is refused whole and the image
// keeps the marks it had: the new state is built aside and swapped in only when
// built. A stream that ends in a cut record gives the marks before it.

#include "platform/annotation/AnnotationStream.h"
#include "platform/annotation/ImageMarks.h"
#include "platform/imaging/ImageLibrary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace annotation {

namespace ann_file {
inline constexpr std::int32_t kPageHeaderSize = 132;
inline constexpr std::uint32_t kMagic = 0xD2A45F9CU;
inline constexpr std::uint32_t kVersion = 0x00020123U;  // major 2, minor 1, build 35
inline constexpr qsizetype kOldHeaderSize = 256;
}  // namespace ann_file

// Burn-in limits (ANN_image_burn_in flags).
namespace burn_in {
inline constexpr int kGroup = 2;      // marks whose "OiGroup" text equals the group name
inline constexpr int kListed = 4;     // the listed marks
inline constexpr int kVisible = 8;    // visible marks
inline constexpr int kSelected = 16;  // selected marks
}  // namespace burn_in

// Writes the image's stream as page n (1 or more) of the file: in front of the
// file's page n, or in its place with replace nonzero; a new file holds the one
// page. The first header's page count is then the number of pages. An existing file
// is checked whole before anything is written and is replaced only by a complete
// new file. -2031 when the file cannot be created, -2393 when it cannot be written,
// -2100 when the existing file is short or its pages do not add up, -2060/-2061
// when it is no annotation file.
int ANN_file_export(imaging::ImageHandle image, const QString& path, std::int32_t page, int replace);

// Replaces the image's marks, selection and undo steps by page n of the file (0 and
// 1 both mean the first). A refused file leaves the image as it was; so does a page
// whose stream builds nothing (-1013). A stream cut short gives the marks before the
// cut and -1013 all the same, so that the loss is reported.
int ANN_file_import(imaging::ImageHandle image, const QString& path, std::int32_t page);

// Draws the marks chosen by flags (burn_in) into the image's pixels, bottom first;
// the image keeps its depth (1 to 8 bits: drawn on a 24-bit copy, then each pixel
// back to the nearest colour of the image's palette). The marks stay.
int ANN_image_burn_in(imaging::ImageHandle image, int flags, const QByteArray& group,
                      std::span<const MarkHandle> marks);

// ---- byte forms, for the calls above, the TIFF tag and tests -----------------------

// The image's annotation stream as the kit writes it.
[[nodiscard]] QByteArray ImageStreamBytes(const ImageMarks& marks);

// One page: the header (count 0) and the stream.
[[nodiscard]] QByteArray MakeAnnotationPage(QByteArrayView stream);

// Finds page n (0 and 1: the first) of the bytes of an annotation file and puts its
// stream in `stream` and the file's version in `version`. When the first header is
// not one of this layout, headerError receives -2030 (short), -2060 (size or magic)
// or -2061 (version) and nothing is pushed, so that the older reader may try;
// otherwise the kit's codes are pushed on the error stack and their count answered.
int FindAnnotationPage(QByteArrayView file, std::int32_t page, QByteArray& stream, std::uint32_t& version,
                       std::int32_t& headerError);

// The pages of a whole annotation file (header and stream each), checked: a valid
// first header, each page size at least 132 and within the bytes, the last page
// ending at the end of the file. Pushes the kit's code and answers nonzero when
// the bytes are no such file.
int SplitAnnotationPages(QByteArrayView file, std::vector<QByteArrayView>& pages);

// An image's annotation state built from a stream.
struct BuiltState {
    // nullptr when nothing could be built: no header, or a cut record before any mark.
    std::unique_ptr<ImageMarks> state;
    // The global blocks the stream sets, in the order it sets them, for the caller to
    // apply with the state.
    std::vector<NamedBlock> globals;
    // The stream ends in a cut record; the state holds the marks before it.
    bool cut = false;
};

// Builds an image's annotation state from a stream, record by record: a global
// "OiGroup" is the group of the marks after it that bring none of their own.
// keepTextValue: the stream comes from a file whose version keeps the second field
// of "OiAnText" blocks.
[[nodiscard]] BuiltState BuildStateFromStream(QByteArrayView bytes, bool keepTextValue);

// Reads the kit's older file layout into a stream (coordinates scaled to the image's
// size). Pushes -2030/-2100 and answers nonzero when the bytes are not such a file.
int ReadOldAnnotationFile(QByteArrayView file, int imageWidth, int imageHeight, QByteArray& stream);

// The marks of a TIFF's annotation tag (32932) for a freshly loaded image: builds and
// swaps in its state (the marks before a cut record when it ends in one). False
// (image untouched) when nothing could be built.
bool ApplyTagStream(imaging::ImageHandle image, QByteArrayView tag);

}  // namespace annotation
