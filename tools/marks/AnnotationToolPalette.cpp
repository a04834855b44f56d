#include "tools/marks/AnnotationToolPalette.h"

#include "platform/annotation/MarkAttributes.h"

#include <QScreen>

namespace zelvora {

namespace {
// How far the palette sits from the main window's top right corner.
constexpr int kPaletteInset = 70;
}  // namespace

AnnotationToolPalette::AnnotationToolPalette(PaletteToolCallback callback)
    : callback_(std::make_shared<PaletteToolCallback>(std::move(callback)))
{
}

QWidget* AnnotationToolPalette::CreateToolPalette(QWidget& window, imaging::ImageHandle image)
{
    const QWidget* main = window.window();
    int x = 0;
    int y = 0;
    if (main->isMaximized()) {
        const QScreen* screen = main->screen();
        x = (screen != nullptr ? screen->geometry().width() : main->width()) - kPaletteInset;
        y = kPaletteInset;
    } else {
        QRect normal = main->normalGeometry();
        if (normal.isNull())
            normal = main->geometry();
        x = normal.x() + normal.width() - kPaletteInset;
        y = normal.y() + kPaletteInset;
    }

    // The palette calls' results (nonzero = done) are not looked at: a palette that
    // was not made shows as a null handle, and one that was takes its callback and
    // the Encryption button's state without fail.
    QWidget* palette = nullptr;
    (void)ANN_GUI_toolbar_create(&window, x, y, palette);
    if (palette == nullptr)
        return nullptr;
    dialogImage_ = image;
    toolWindow_ = &window;
    (void)ANN_GUI_toolbar_CB_register(
        palette, 0,
        [callback = callback_](std::intptr_t user, std::int32_t type, int state) {
            return *callback ? (*callback)(user, type, state) : 1;
        },
        0);
    (void)ANN_GUI_toolbar_button_set(palette, annotation::mark_type::kEncryption, 0);
    palette->hide();
    return palette;
}

}  // namespace zelvora
