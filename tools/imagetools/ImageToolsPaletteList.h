#pragma once
// The palette of an image as the lines of a list box, "(red,green,blue)" each in
// palette order: 2, 16 or 256 entries for 1, 4 or 8 bits a pixel, none for other
// depths (and none past the entries the image has).

#include "platform/imaging/ImageLibrary.h"

#include <QListWidget>
#include <QString>

namespace zelvora {

inline void fillPaletteList(QListWidget& list, imaging::ImageHandle image)
{
    list.clear();
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    if (imaging::ImageGetDimensions(image, width, height, bits) != 0 || (bits != 1 && bits != 4 && bits != 8))
        return;
    const int entries = 1 << bits;
    for (int i = 0; i < entries; ++i) {
        imaging::PaletteEntry entry;
        if (imaging::PaletteGetEntry(image, entry, i) != 0)
            break;
        list.addItem(QStringLiteral("(%1,%2,%3)").arg(entry.red).arg(entry.green).arg(entry.blue));
    }
    list.setCurrentRow(-1);
}

}  // namespace zelvora
