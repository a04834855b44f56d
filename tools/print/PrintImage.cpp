#include "tools/print/PrintImage.h"

#include "platform/imaging/ErrorCodes.h"
#include "tools/ToolHost.h"
#include "tools/print/PageRecording.h"
#include "tools/print/PrintProgressDlg.h"
#include "ui/DialogRunner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace zelvora {

namespace {

struct JobState {
    bool running = false;
    bool abort = false;  // set by Cancel; every later progress call answers stop
};

JobState& job()
{
    static JobState state;
    return state;
}

// Keeps the printing window and the windows around it open while the job runs:
// closing one would delete what the job draws with.
class CloseGuard : public QObject {
public:
    explicit CloseGuard(QWidget* view)
    {
        for (QWidget* widget = view; widget != nullptr; widget = widget->parentWidget()) {
            widget->installEventFilter(this);
            guarded_.emplace_back(widget);
        }
    }
    ~CloseGuard() override
    {
        for (const QPointer<QWidget>& widget : guarded_)
            if (widget)
                widget->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }

private:
    std::vector<QPointer<QWidget>> guarded_;
};

// The library's error stack holds only a stop asked for by the user.
bool onlyInterrupted()
{
    imaging::ErrorEntry entry;
    return imaging::ErrorStackCount() == 1 && imaging::ErrorStackGet(0, entry) == 0 &&
           entry.code == imaging::error::kInterruptedByUser;
}

class PrintJob {
public:
    PrintJob(ToolHost& host, DialogRunner& dialogs, PrintImageRequest& request)
        : host_(host), dialogs_(dialogs), request_(request)
    {
    }

    PrintResult run()
    {
        if (job().running) {
            // The job under way keeps the printer and the progress window.
            QApplication::beep();
            return PrintResult::Refused;
        }
        if (request_.confirm) {
            // A confirmation only: the job prints on the application's printer.
            QPrinter confirmation;
            if (dialogs_.runPrintDialog(confirmation, view()) != QDialog::Accepted)
                return PrintResult::NotConfirmed;
        }
        job().running = true;
        const PrintResult result = print();
        cleanUp();
        job().running = false;
        return result;
    }

private:
    void message(const char* text)
    {
        QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromLatin1(text), QMessageBox::Ok, view());
        dialogs_.runModal(box);
    }
    [[nodiscard]] QWidget* view() const { return request_.view.data(); }

    PrintResult print()
    {
        printer_ = request_.printerGiven ? std::move(request_.printer) : host_.createPrinter();
        if (QWidget* window = view()) {
            window->repaint();
            window->setEnabled(false);
        }
        guard_ = std::make_unique<CloseGuard>(view());
        job().abort = false;
        if (!printer_) {
            // Without a printer the job can neither be watched nor started.
            message(kNoAbortFunctionText);
            message(kStartJobFailedText);
            return PrintResult::Failed;
        }
        printer_->setDocName(PrintJobName(request_.imagePath));

        progressDialog_ = new PrintProgressDlg(
            request_.imagePath,
            [this] {
                job().abort = true;
                if (QWidget* window = view())
                    window->setEnabled(true);
            },
            view() != nullptr ? view()->window() : nullptr);
        progressDialog_->show();

        const imaging::ImageHandle image = request_.image;
        // The display calls' results are not looked at: the page prints with the
        // display they leave, and an image that is gone fails the print call, which
        // is reported.
        QRect savedRect;
        (void)imaging::DisplayGetDeviceRect(image, savedRect);
        QRect page(0, 0, printer_->width(), printer_->height());
        (void)imaging::DisplayFitRect(image, page, 1);
        (void)imaging::DisplaySetDeviceRect(image, page);
        imaging::DisplayOptions savedOptions;
        (void)imaging::DisplayGetOptions(image, savedOptions);
        (void)imaging::DisplaySetOptions(image, imaging::DisplayOptions{});

        std::int64_t calls = 0;
        imaging::PrintSetProgressCallback([this, &calls](int, int total) {
            const int percent = PrintProgressPercent(++calls, total);
            if (percent >= 0) {
                if (progressDialog_)
                    progressDialog_->bar()->setPercent(percent);
                // Cancel and the other windows stay live during the job.
                QCoreApplication::processEvents();
            }
            return !job().abort;
        });

        // The page is drawn in memory first: what a Qt printer was given cannot be
        // taken back, and the job may still be cancelled.
        PageRecording recording(*printer_);
        int errors = 0;
        {
            QPainter painter(&recording);
            errors = imaging::PrintImageToDevice(image, painter);
        }
        bool failed = errors != 0;
        if (failed && !onlyInterrupted())
            host_.reportErrors(view());
        imaging::PrintSetProgressCallback({});

        // Not looked at, as above: only an image that is gone cannot take its display back.
        (void)imaging::DisplaySetDeviceRect(image, savedRect);
        (void)imaging::DisplaySetOptions(image, savedOptions);
        if (failed)
            return job().abort ? PrintResult::Cancelled : PrintResult::Failed;
        return putOnPrinter(recording);
    }

    PrintResult putOnPrinter(const PageRecording& recording)
    {
        QPainter painter;
        if (!painter.begin(printer_.get())) {
            message(kStartJobFailedText);
            return PrintResult::Failed;
        }
        recording.replay(painter);
        if (printer_->printerState() == QPrinter::Error) {
            message(kEndPageFailedText);
            (void)printer_->abort();  // told already; a failed abort leaves nothing more to do
            painter.end();
            return PrintResult::Failed;
        }
        if (!painter.end() || printer_->printerState() == QPrinter::Error) {
            message(kEndDocFailedText);
            return PrintResult::Failed;
        }
        return PrintResult::Printed;
    }

    void cleanUp()
    {
        printer_.reset();
        guard_.reset();
        if (QWidget* window = view())
            window->setEnabled(true);
        delete progressDialog_.data();
    }

    ToolHost& host_;
    DialogRunner& dialogs_;
    PrintImageRequest& request_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<CloseGuard> guard_;
    QPointer<PrintProgressDlg> progressDialog_;
};

}  // namespace

PrintResult PrintImage(ToolHost& host, DialogRunner& dialogs, const ToolTarget& target)
{
    PrintImageRequest request;
    request.image = target.image();
    request.imagePath = target.path();
    request.view = target.window();
    return PrintImage(host, dialogs, std::move(request));
}

PrintResult PrintImage(ToolHost& host, DialogRunner& dialogs, PrintImageRequest request)
{
    return PrintJob(host, dialogs, request).run();
}

bool PrintJobRunning()
{
    return job().running;
}

int PrintProgressPercent(std::int64_t count, int total)
{
    if (count % 5 != 0 && count != total)
        return -1;
    if (total < 1)
        return 0;
    // 64-bit: a long job's count times 100 does not fit in 32 bits.
    const std::int64_t percent = count * 100 / total;
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

QString PrintJobName(const QString& imagePath)
{
    const QString name = imagePath.mid(imagePath.lastIndexOf(QLatin1Char('/')) + 1);
    return name.isEmpty() ? QString::fromLatin1(kDefaultJobName) : name;
}

}  // namespace zelvora
