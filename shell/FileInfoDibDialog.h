#pragma once
// DIB Info: the eleven fields of an image's bitmap header. No command of the
// program shows it.

#include "platform/imaging/ImageLibrary.h"

#include <QDialog>
#include <QString>
#include <QStringList>

namespace zelvora {

class DibInfoDialog : public QDialog {
    Q_OBJECT
public:
    DibInfoDialog(imaging::ImageHandle image, QWidget* parent);

    // "biSize", "biWidth", ... in the order the dialog shows them.
    [[nodiscard]] static QStringList Labels();
    // The values beside the labels, as decimal numbers.
    [[nodiscard]] static QStringList Values(const imaging::DibHeader& header);

    [[nodiscard]] const QStringList& values() const { return values_; }

    // OK and Esc both end it with 1.
    void reject() override;

private:
    QStringList values_;
};

}  // namespace zelvora
