#pragma once
// Printing of a view's image (File > Print, the print button, the command line's
// print switches): the image fitted to one page of the application's printer, with
// a "Please wait" window that shows the path, a growing bar and Cancel.
//
// One job at a time: while a job runs a second one is refused, and the window that
// prints and the main window cannot be closed. Only the printing view is disabled,
// so the rest of the program stays live while the job lets events through.

#include "platform/imaging/ImageLibrary.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QPrinter;
class QWidget;

namespace zelvora {

class DialogRunner;
class ToolHost;
class ToolTarget;

// The messages of a job, each in a box with only OK, owned by the view.
inline constexpr const char* kNoAbortFunctionText = "Unable to set abort function.";
inline constexpr const char* kStartJobFailedText = "Unable to start print job";
inline constexpr const char* kEndPageFailedText = "Error in EndPage.";
inline constexpr const char* kEndDocFailedText = "Error in EndDoc.";
// The job name when the image path gives none.
inline constexpr const char* kDefaultJobName = "Zelvora";

struct PrintImageRequest {
    imaging::ImageHandle image = 0;
    QString imagePath;               // the file line of "Please wait"; its file name names the job
    QPointer<QWidget> view;          // disabled during the job; owns the job's windows and dialogs
    bool confirm = true;             // show the print dialog first, as a confirmation
    // The printer of the job when printerGiven (none when null); else the host's.
    std::unique_ptr<QPrinter> printer;
    bool printerGiven = false;
};

enum class PrintResult {
    Printed,       // the page went to the printer
    NotConfirmed,  // Cancel in the print dialog: nothing happened
    Cancelled,     // Cancel in "Please wait": nothing went to the printer
    Failed,        // a message or the Error Report told the user why
    Refused,       // another job was running
};

// A job on target: its image and path, its window as the view. The print dialog
// and the messages run through dialogs, over the view.
PrintResult PrintImage(ToolHost& host, DialogRunner& dialogs, const ToolTarget& target);
PrintResult PrintImage(ToolHost& host, DialogRunner& dialogs, PrintImageRequest request);

// True while a job runs.
[[nodiscard]] bool PrintJobRunning();

// The job's progress as the image library reports it: the bar is drawn (and waiting
// events are let through) on every fifth call and on the call whose count is the
// total. Returns the bar's width in percent for call number count (1 for the first)
// of a job of total calls, or -1 when the call only counts. A total below 1 says
// nothing about the progress: such calls draw no bar (0).
[[nodiscard]] int PrintProgressPercent(std::int64_t count, int total);

// The job's name: the part of the path after its last "/", the whole path without
// one, kDefaultJobName when that leaves nothing.
[[nodiscard]] QString PrintJobName(const QString& imagePath);

}  // namespace zelvora
