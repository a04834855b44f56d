#pragma once
// The shape the DNA, green and red threshold dialogs share: a radio pair, "Accept
// default ... setting at" the current value (selected when the dialog opens) or
// "Change ... Setting via." the mouse wheel or the Up and Down keys, shown as two
// pictures, and the default button "Proceed". Proceed ends the dialog Accepted when
// accepting and Rejected when changing; Esc and the close box reject without
// running Proceed.

#include <QDialog>
#include <QPixmap>

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QRadioButton;

namespace zelvora {

class ThresholdDialog : public QDialog {
    Q_OBJECT
public:
    static const char* const kProceedButton;
    static const char* const kOrText;
    static constexpr int kPictureSize = 48;

    [[nodiscard]] QRadioButton* acceptButton() const { return accept_; }
    [[nodiscard]] QRadioButton* changeButton() const { return change_; }
    [[nodiscard]] QPushButton* proceedButton() const { return proceed_; }

    // Our own pictures of the two ways to move a threshold, 48 x 48: a computer
    // mouse with its wheel, and the arrow keys with Up and Down marked.
    [[nodiscard]] static QPixmap computerMouse();
    [[nodiscard]] static QPixmap arrowKeys();

protected:
    // acceptText: the first radio's text, already holding the value. numbered: the
    // lines carry numbers, counted from firstNumber (a subclass puts its own lines
    // above, in the rows before firstNumber - 1).
    ThresholdDialog(QWidget* parent, const char* caption, const QString& acceptText, const char* changeText,
                    int firstNumber = 0);

    // Proceed: Accepted with the default kept, Rejected with Change selected.
    virtual void OnOK();

    [[nodiscard]] QGridLayout* lines() const { return lines_; }
    [[nodiscard]] QHBoxLayout* buttonRow() const { return buttons_; }

private:
    QGridLayout* lines_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QRadioButton* accept_ = nullptr;
    QRadioButton* change_ = nullptr;
    QPushButton* proceed_ = nullptr;
};

}  // namespace zelvora
