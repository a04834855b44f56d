#pragma once
// The data the mark commands and the tool palette hand to the annotation kit: the
// "OiAnoDat" blocks of each mark type, the text font, and the tool templates with
// their default global blocks. Plain values, so every byte can be checked without a
// window; the program's own data over the kit, so it keeps the program's namespace.

#include "platform/annotation/MarkAttributes.h"
#include "platform/annotation/NamedBlock.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zelvora {

// Pixels per metre the kit is told when an image states none (300 dots per inch).
inline constexpr std::int32_t kDefaultPixelsPerMetre = 11811;

// The font of every text mark and text template: the given height, Arial, normal.
[[nodiscard]] annotation::LogFont MarkFont(std::int32_t height);

// A point list of count points with room for capacity (>= count) points.
struct MarkPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};
[[nodiscard]] QByteArray PointListBlock(const std::vector<MarkPoint>& points, std::int32_t capacity);

// The largest point of a mark of these bounds: width - 1 and height - 1, never below
// 0 (a mark of no width or height has its points at 0).
[[nodiscard]] MarkPoint MarkExtent(const annotation::MarkAttributes& bounds);

// The "OiAnoDat" blocks of the mark commands, for a mark of the given bounds.
[[nodiscard]] QByteArray LineBlock(const annotation::MarkAttributes& bounds);
[[nodiscard]] QByteArray StarBlock(const annotation::MarkAttributes& bounds);
[[nodiscard]] QByteArray TriangleBlock(const annotation::MarkAttributes& bounds);
// 256 points from (0, 0), each coordinate moving by 2 * (r mod 6) - 4 for the next
// number r of random, kept within the mark.
[[nodiscard]] QByteArray RandomWalkBlock(const annotation::MarkAttributes& bounds, const std::function<int()>& random);
[[nodiscard]] QByteArray ArrowBlock(const annotation::MarkAttributes& bounds, std::int32_t arrowStyle);
// The encryption block: 20 zero bytes, then the password (at most 31 characters)
// NUL-padded to 32 bytes.
[[nodiscard]] QByteArray EncryptionBlock(const QByteArray& password);
// ruler and protractor; a resolution of 0 counts as kDefaultPixelsPerMetre. Null
// bounds give the blocks the tool palette sets (no points).
[[nodiscard]] QByteArray RulerBlock(const annotation::MarkAttributes* bounds, std::int32_t xPelsPerMeter,
                                    std::int32_t yPelsPerMeter);
[[nodiscard]] QByteArray ProtractorBlock(const annotation::MarkAttributes* bounds, std::int32_t xPelsPerMeter,
                                         std::int32_t yPelsPerMeter);
// The image-mark block: 1, 1000, then both resolutions twice, 32 zero bytes.
[[nodiscard]] QByteArray ImageMarkBlock(std::int32_t xResolution, std::int32_t yResolution);

// The password of encryption marks: key "EncryptionPassword" of section
// "Annotation" in the program's own ini, empty when not set; at most 31 characters.
[[nodiscard]] QByteArray ConfiguredPassword();

// The file an "Image Reference" tool points at: "Faxed.bmp" in the program's folder
// (in place of a "stddbg/" build folder and what follows it); "Faxed.bmp" alone for
// a path without a folder.
[[nodiscard]] QByteArray ImageReferencePath(const QString& programPath);

// What choosing a palette tool sets.
struct ToolDefaults {
    // nullopt: the selection tool (the kit's template is cleared).
    std::optional<annotation::MarkAttributes> toolTemplate;
    std::vector<annotation::NamedBlock> globalBlocks;
    // The template goes to the kit before the blocks (the Audio tool).
    bool templateFirst = false;
};

// What the tool defaults depend on.
struct ToolContext {
    std::int32_t xPelsPerMeter = 0;  // of the palette's image; 0 when it states none
    std::int32_t yPelsPerMeter = 0;
    QString programPath;
    QByteArray password;
    std::int32_t arrowStyle = 0;  // 0 to 3
};

// The template and default global blocks of a palette tool; nullopt for a type the
// palette does not have.
[[nodiscard]] std::optional<ToolDefaults> ToolDefaultsFor(std::int32_t markType, const ToolContext& context);

}  // namespace zelvora
