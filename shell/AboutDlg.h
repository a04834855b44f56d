#pragma once
// The About box: the program's picture, its version line and OK.

#include <QDialog>

class QLabel;

namespace zelvora {

class AboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent = nullptr);

    // "Zelvora  (version  1.0.0.1)": the four numbers the program was built with.
    [[nodiscard]] static QString versionLine();
    [[nodiscard]] QLabel* versionLabel() const { return version_; }

private:
    QLabel* version_ = nullptr;
};

}  // namespace zelvora
