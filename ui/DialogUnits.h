#pragma once
// Window sizes the program's dialog templates give in dialog units of the 8-point
// dialog font, in pixels: one conversion for every dialog that keeps its template's
// size.

#include <QSize>

namespace zelvora {

// The 8-point dialog font: 6 pixels of average character width, 13 of height; a
// dialog unit is a quarter of the one and an eighth of the other, rounded.
[[nodiscard]] constexpr QSize DialogUnitsToPixels(QSize dialogUnits)
{
    return {(dialogUnits.width() * 6 + 2) / 4, (dialogUnits.height() * 13 + 4) / 8};
}

}  // namespace zelvora
