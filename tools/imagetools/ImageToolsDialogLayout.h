#pragma once
// The frame the pixel dialogs share: what they ask for on top, a group box of colour
// values below, OK and Cancel at the bottom.

#include "platform/imaging/ImageLibrary.h"

class QDialog;
class QGroupBox;
class QLayout;
class QLineEdit;
class QListWidget;

namespace zelvora {

// "RGB" with the three fields in the order R, G, B.
[[nodiscard]] QGroupBox* RgbGroup(QDialog& dialog, QLineEdit* red, QLineEdit* green, QLineEdit* blue);
// "Palette (R,G,B)" with the list of image's palette entries; list receives it.
[[nodiscard]] QGroupBox* PaletteGroup(QDialog& dialog, imaging::ImageHandle image, QListWidget*& list);
// Lays out top, group and the OK and Cancel buttons (accept and reject) one below the other.
void LayOutPixelDialog(QDialog& dialog, QLayout* top, QGroupBox* group);

}  // namespace zelvora
