#pragma once
// "Please wait": the modeless window of a print job. It shows the image path and a
// hatched bar that grows as the job goes on, and offers Cancel (the Escape key too);
// it cannot be closed otherwise.

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace zelvora {

// The frame of the bar; the bar fills its inside from the left, hatched light grey
// on blue.
class PrintProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit PrintProgressBar(QWidget* parent = nullptr);
    // Draws the bar up to percent of the inside at once. The bar only grows: a
    // smaller value leaves it as it is.
    void setPercent(int percent);
    [[nodiscard]] int percent() const { return percent_; }
    // The part of the inside a bar of percent covers, in the widget's coordinates.
    [[nodiscard]] QRect barRect(int percent) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
};

class PrintProgressDlg : public QDialog {
    Q_OBJECT
public:
    // path: the text of the file line; onCancel runs once, when the user cancels.
    PrintProgressDlg(const QString& path, std::function<void()> onCancel, QWidget* owner);

    [[nodiscard]] QLabel* fileLine() const { return fileLine_; }
    [[nodiscard]] PrintProgressBar* bar() const { return bar_; }
    [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

    // Cancel and Escape: the job is told to stop and the window goes.
    void reject() override;

protected:
    // The window has no close box: only Cancel ends it.
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* fileLine_ = nullptr;
    PrintProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::function<void()> onCancel_;
};

}  // namespace zelvora
