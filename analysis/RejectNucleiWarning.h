#pragma once
// The notice shown before a hollow or nearly empty nucleus is rejected. Closing it
// by any means leads to the rejection.

#include <QDialog>
#include <QPixmap>

namespace zelvora {

class RejectNucleiWarning : public QDialog {
    Q_OBJECT
public:
    explicit RejectNucleiWarning(QWidget* parent = nullptr);

    static const char* const kTitle;
    // The texts from top to bottom, then the one beside the OK button.
    static const char* const kTexts[5];
    static const char* const kRejectedText;

    // Our own picture for the notice: a yellow smiling face, 32 x 32.
    [[nodiscard]] static QPixmap smilingFace();
};

}  // namespace zelvora
