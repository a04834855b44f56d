#pragma once
// The instructions shown once the DNA threshold is set: which button selects nuclei
// into which group, and how to end the selection.

#include <QDialog>

namespace zelvora {

class SelectGroupNuclei : public QDialog {
    Q_OBJECT
public:
    static const char* const kCaption;
    static const char* const kText;

    explicit SelectGroupNuclei(QWidget* parent = nullptr);
};

}  // namespace zelvora
