#pragma once
// How each mark type looks. Every drawing works from the mark's record and blocks
// alone, in device coordinates through the image's display transform, and stays
// inside the device pixels of the mark's bounds. A block that is missing, too short
// or inconsistent makes its mark draw nothing (image marks: see below); no block is
// ever read past its end.

#include "platform/annotation/ImageMarks.h"
#include "platform/imaging/ImageLibrary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace annotation {

struct DrawContext {
    imaging::DisplayTransform transform;
    // Text needs the application's font database; without it text marks draw only
    // their shapes.
    bool fontsAvailable = true;
};

// Draws one visible mark of any type (hidden marks are the caller's to skip).
// Looks by type:
//  - lines, freehand lines, polylines: the point list in the primary colour and line
//    width; hollow shapes their outline inside the bounds; filled shapes, redaction
//    and highlighter filled with the primary colour (highlighter, and any shape
//    whose record asks for a highlight, multiplies with the image so it shows through);
//  - text marks (typed, from file, stamp, note, button, pin-up): the text block in
//    the record's font, turned by its orientation; notes, buttons and pin-ups on
//    their own background; stamps with their date and time codes filled in;
//  - arrow, ruler, protractor: their points, with arrow heads, ticks and the
//    measured length, or the arms, arc and angle;
//  - embedded picture and image reference: the picture stretched over the bounds
//    (white left out when the record asks for transparency); a picture block that
//    cannot be read draws nothing, a picture file that cannot be read a crossed
//    placeholder frame;
//  - audio and encryption: a placeholder (a speaker symbol, a hatched area);
//  - hot spot: a dashed outline on screen only, nothing on paper.
void DrawMark(QPainter& painter, const Mark& mark, const DrawContext& context);

// A point list block: int32 capacity, int32 count, then capacity pairs of int32 x, y.
// The points in use, or nothing when the block is shorter than it says, the count
// exceeds the capacity or either is negative.
[[nodiscard]] std::optional<std::vector<QPoint>> DecodePointList(QByteArrayView data);

// A stamp's text with its codes filled in for the given time (seconds since 1970
// UTC, shown in local time, C locale): %d and %x the date as MM/DD/YY, %t and %X
// the time as HH:MM:SS, %% a single percent sign; other text and unknown codes stay
// as they stand.
[[nodiscard]] QString ExpandStampText(const QByteArray& text, std::int64_t secondsSince1970);

// A ruler's text with %d replaced by the measured length in whole units (every other
// character as it stands).
[[nodiscard]] QString ExpandRulerText(const QByteArray& text, long long length);

}  // namespace annotation
