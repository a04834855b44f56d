#pragma once
// The modeless "Error Report" window: every failure of the image library that a
// caller reports is appended to its text, which the user can copy, clear or append
// to a log file. It is the program's only error log.

#include "platform/imaging/ImageLibrary.h"

#include <QDialog>
#include <QSize>
#include <QString>

#include <ctime>
#include <vector>

class QPlainTextEdit;

namespace zelvora {

class DialogRunner;

class ErrorReportWindow : public QDialog {
    Q_OBJECT
public:
    // dialogs runs the log's save dialog and the warning of a failed save.
    explicit ErrorReportWindow(DialogRunner& dialogs, QWidget* parent = nullptr);

    // The size of its template.
    static constexpr QSize kDialogUnits{287, 95};

    // The one window made by ReportImageError, or nullptr before the first report
    // (or after its owner went away).
    [[nodiscard]] static ErrorReportWindow* current();

    // Appends one block: each entry on two lines, then an empty line.
    void appendReport(const std::vector<imaging::ErrorEntry>& entries);
    // The whole text as it is saved: lines end in "\r\n".
    [[nodiscard]] const QString& logText() const { return text_; }

    void copyToClipboard();
    void clearLog();
    // Asks for a log file and appends the text to it under a time stamp; a file
    // that cannot be written is reported in a warning box.
    void saveLog();

    [[nodiscard]] static QString FormatEntry(int index, const imaging::ErrorEntry& entry);
    // "### " and the time in the C library's asctime layout with a zero-padded day,
    // English names whatever the locale, ending in "\n".
    [[nodiscard]] static QByteArray TimeStampLine(const std::tm& time);
    // Appends the stamp, text less its last character and "\n" to path; false when
    // the file cannot be opened or written.
    [[nodiscard]] static bool AppendLog(const QString& path, const QString& text, const std::tm& time);

private:
    DialogRunner& dialogs_;
    QPlainTextEdit* edit_ = nullptr;
    QString text_;
};

// Shows the image library's error stack in the Error Report window, made once and
// owned by the top-level window of `window`, and brings the window to the front. A
// stack holding only an interruption by the user is no error and shows nothing.
// The window runs its dialogs through the main window's runner (the real dialogs
// when it belongs to another window).
void ReportImageError(QWidget* window);
// The same for entries taken off the stack earlier (ErrorStackEntries), by a caller
// that had further library calls to make before it could report.
void ReportImageError(QWidget* window, const std::vector<imaging::ErrorEntry>& entries);

// Raises and activates the Error Report window while it is shown; does nothing
// before the first report or after the user has closed it.
void RaiseErrorReport();

}  // namespace zelvora
