#pragma once
// Lists the nuclei without a green positive spot and asks how to go on: "OK" lowers
// the threshold by hand (accepted), the Auto button lowers it automatically
// (accepted, autoDecrement set), "Reject these nuclei", Esc and the close box reject.

#include <QDialog>

namespace zelvora {

class GreenThresholdTooHigh : public QDialog {
    Q_OBJECT
public:
    GreenThresholdTooHigh(QWidget* parent, const QString& message);

    [[nodiscard]] bool autoDecrement() const { return autoDecrement_; }

    static const char* const kTitle;
    static const char* const kQuestion;
    static const char* const kAutoButton;
    static const char* const kOkButton;
    static const char* const kRejectButton;

private:
    bool autoDecrement_ = false;
};

}  // namespace zelvora
