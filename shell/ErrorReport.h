#pragma once
// The modeless "Error Report" window: every failure of the image library that a
// caller reports is appended to its text, which the user can copy, clear or append
// to a log file. It is the program's only error log.

#include "platform/imaging/ImageLibrary.h"

#include <QDialog>
#include <QString>

#include <ctime>
#include <functional>
#include <optional>
#include <vector>

class QPlainTextEdit;

namespace zelvora {

class ErrorReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ErrorReportWindow(QWidget* parent = nullptr);

    // The one window made by ReportImageError, or nullptr before the first report
    // (or after its owner went away).
    [[nodiscard]] static ErrorReportWindow* current();

    // Appends one block: each entry on two lines, then an empty line.
    void appendReport(const std::vector<imaging::ErrorEntry>& entries);
    // The whole text as it is saved: lines end in "\r\n".
    [[nodiscard]] const QString& logText() const { return text_; }

    void copyToClipboard();
    void clearLog();
    // Asks for a log file and appends the text to it under a time stamp.
    void saveLog();

    [[nodiscard]] static QString FormatEntry(int index, const imaging::ErrorEntry& entry);
    // "### " and the time in the C library's asctime layout with a zero-padded day,
    // English names whatever the locale, ending in "\n".
    [[nodiscard]] static QByteArray TimeStampLine(const std::tm& time);
    // Appends the stamp, text less its last character and "\n" to path; false when
    // the file cannot be opened or written.
    [[nodiscard]] static bool AppendLog(const QString& path, const QString& text, const std::tm& time);

    // Answers the save dialog: given the owner and the initial folder, the chosen
    // path or nullopt for Cancel. Tests replace it; by default a file dialog.
    static std::function<std::optional<QString>(QWidget* owner, const QString& folder)> chooseLogPath;
    // Shows a failure of the log save. Tests replace it; by default a message box.
    static std::function<void(QWidget* owner, const QString& text)> showWarning;

private:
    QPlainTextEdit* edit_ = nullptr;
    QString text_;
};

// Shows the image library's error stack in the Error Report window, made once and
// owned by the top-level window of `window`, and brings the window to the front. A
// stack holding only an interruption by the user is no error and shows nothing.
void ReportImageError(QWidget* window);

// Raises and activates the Error Report window while it is shown; does nothing
// before the first report or after the user has closed it.
void RaiseErrorReport();

}  // namespace zelvora
