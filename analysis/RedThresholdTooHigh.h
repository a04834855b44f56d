#pragma once
// Lists the nuclei without a red positive spot and asks how to go on: "Manually
// decrement Red Threshold" (accepted), the Auto button (accepted, autoDecrement set),
// "Accept As Is" (accepted, acceptAsIs set); "Reject these nuclei", Esc and the close
// box reject.

#include <QDialog>

namespace zelvora {

class RedThresholdTooHigh : public QDialog {
    Q_OBJECT
public:
    RedThresholdTooHigh(QWidget* parent, const QString& message);

    [[nodiscard]] bool autoDecrement() const { return autoDecrement_; }
    [[nodiscard]] bool acceptAsIs() const { return acceptAsIs_; }

    static const char* const kTitle;
    static const char* const kAutoButton;
    static const char* const kAcceptAsIsButton;
    static const char* const kManualButton;
    static const char* const kRejectButton;

private:
    bool autoDecrement_ = false;
    bool acceptAsIs_ = false;
};

}  // namespace zelvora
