// Printing a view's image: the confirmation, the page, the "Please wait" window,
// Cancel, the messages, and what the image's display looks like afterwards.

#include "platform/imaging/ImageLibrary.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tools/ToolHost.h"
#include "tools/print/PrintImage.h"
#include "tools/print/PrintProgressDlg.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace zelvora;
using ::testing::ElementsAre;

namespace {

// The program side: the view's image and path, and the printer the job gets.
class PrintHost : public ToolHost {
public:
    // The image the view shows. The "image gone" case sets this to 0, and PrintImage then fails
    // with one error report and no message box.
    imaging::ImageHandle image = 0;
    QString path;
    QWidget* view = nullptr;
    // Called by createPrinter. When it is unset, createPrinter returns null, which is how the "no
    // printer" case is arranged.
    std::function<std::unique_ptr<QPrinter>()> printer;  // unset: no printer

    // Counts createPrinter calls so the print-dialog Cancel test can check that no printer is made
    // until the user confirms.
    int printersMade = 0;
    // Counts reportErrors calls. Among the failure cases, only the missing image is expected to
    // raise this to 1.
    int reports = 0;

    // What the view's print command is handed.
    [[nodiscard]] ToolTarget target() const { return ToolTarget(image, path, {}, {}, view); }
    void reportErrors(QWidget*) override { ++reports; }
    std::unique_ptr<QPrinter> createPrinter() override
    {
        ++printersMade;
        return printer ? printer() : nullptr;
    }
};

// Answers the tools' dialogs from a script and notes what they showed: the print
// dialog from `prints` (dry: Cancel), every message box with OK.
class PrintDialogs : public test::ScriptedDialogs {
public:
    // One message box as it was shown. The failure test checks each one against the view as
    // parent, an empty title and OK as the only button.
    struct Box {
        std::string text;
        QString title;
        QWidget* parent = nullptr;
        QMessageBox::StandardButtons buttons;
    };
    std::vector<Box> boxes;

    // The texts alone, in the order shown, for comparing with a case's expected message list.
    [[nodiscard]] std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        for (const Box& box : boxes)
            all.push_back(box.text);
        return all;
    }

protected:
    // Every dialog that reaches this is answered with QMessageBox::Ok, whatever buttons it has,
    // and only message boxes are recorded.
    int execModal(QDialog& dialog) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            boxes.push_back({box->text().toStdString(), box->windowTitle(), box->parentWidget(), box->standardButtons()});
        return QMessageBox::Ok;
    }
};

// An accepted print dialog with both optional fields left empty. Tests queue one entry per print
// dialog they may meet.
const PrintDialogs::PrintAnswer kConfirmed{QDialog::Accepted, std::nullopt, std::nullopt};

// Printing to a high-resolution PDF lets the output be checked by reading the file. It also lets a
// second printer built the same way report the same page size in device pixels.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}

int pdfPageCount(const QString& file)
{
    // The lookahead keeps the "/Type /Pages" tree node from being counted, so a one-page file
    // gives 1. Reading the file as Latin-1 keeps one character per byte, so binary streams cannot
    // upset the match.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s])"));
    const QString text = QString::fromLatin1(test::readFile(file));
    int pages = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++pages;
    return pages;
}

// Found among the visible top-level widgets, so this returns null both before the job shows the
// dialog and after it has closed it.
PrintProgressDlg* progressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<PrintProgressDlg*>(widget); dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Non-zero display settings and an off-origin rect are put on the image before each test.
// expectDisplayRestored can then tell whether printing put them back after changing them.
constexpr imaging::DisplayOptions kOwnOptions{1, 2, 3, 4};
const QRect kOwnRect(5, 6, 70, 80);

class PrintImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        // 100 x 50 gives the 2:1 proportion that the first test checks in the fitted page rect.
        QImage pixels(100, 50, QImage::Format_RGB32);
        pixels.fill(qRgb(200, 40, 10));
        ASSERT_EQ(imaging::ImageCreate(pixels, image), 0);
        ASSERT_EQ(imaging::DisplaySetDeviceRect(image, kOwnRect), 0);
        ASSERT_EQ(imaging::DisplaySetOptions(image, kOwnOptions), 0);
        window = std::make_unique<QWidget>();
        window->resize(200, 150);
        // Owned by window through Qt parenting, so only window needs a unique_ptr. The window is
        // shown so the cancel test can try to close it in the middle of a job.
        view = new QWidget(window.get());
        window->show();
        host.image = image;
        host.path = QStringLiteral("/data/cells/nuclei.tif");
        host.view = view;
        pdf = dir.filePath(QStringLiteral("page.pdf"));
        // Every printer the host makes writes to the same page.pdf that the assertions read.
        host.printer = [this] { return pdfPrinter(pdf); };
    }
    void TearDown() override
    {
        // The mark painter is set without naming an image, so it has to be cleared here. The first
        // test's painter captures that test's locals by reference, and they would be gone by the
        // time a later test ran.
        imaging::DisplaySetMarkPainter({});
        (void)imaging::ImageDelete(image);
        // Lets pending events and deferred deletions run before the next test starts.
        test::processEvents();
    }

    void expectDisplayRestored()
    {
        QRect rect;
        imaging::DisplayOptions options;
        ASSERT_EQ(imaging::DisplayGetDeviceRect(image, rect), 0);
        ASSERT_EQ(imaging::DisplayGetOptions(image, options), 0);
        EXPECT_EQ(rect, kOwnRect);
        EXPECT_EQ(std::tie(options.a, options.b, options.c, options.d), std::make_tuple(1, 2, 3, 4));
    }

    QTemporaryDir dir;
    QString pdf;
    imaging::ImageHandle image = 0;
    std::unique_ptr<QWidget> window;
    QWidget* view = nullptr;
    PrintHost host;
    PrintDialogs dialogs;
};

}  // namespace

TEST_F(PrintImageTest, PrintsTheViewsImageFittedToOnePageWithTheDisplayPlainAndRestored)
{
    dialogs.prints = {kConfirmed};
    // A probe printer of the same kind gives the page size in device pixels without touching the
    // printer PrintImage uses.
    const std::unique_ptr<QPrinter> samePrinter = pdfPrinter(dir.filePath(QStringLiteral("probe.pdf")));
    const QSize page(samePrinter->width(), samePrinter->height());

    // Filled from inside the mark painter, the one point where the test runs while the job draws.
    // The options start at 9 so that a painter that never ran shows as a failure.
    struct Seen {
        imaging::ImageHandle image = 0;
        QRect rect;
        imaging::DisplayOptions options{9, 9, 9, 9};
        bool viewEnabled = true;
        QString fileLine, title;
    } seen;
    // The library draws the marks last, while the job is under way.
    imaging::DisplaySetMarkPainter([&](imaging::ImageHandle printed, QPainter&, const imaging::DisplayTransform& t) {
        seen.image = printed;
        seen.rect = t.deviceRect;
        (void)imaging::DisplayGetOptions(printed, seen.options);
        seen.viewEnabled = view->isEnabled();
        if (PrintProgressDlg* dialog = progressWindow()) {
            seen.fileLine = dialog->fileLine()->text();
            seen.title = dialog->windowTitle();
        }
    });

    EXPECT_EQ(PrintImage(host, dialogs, host.target()), PrintResult::Printed);

    EXPECT_EQ(dialogs.printDialogs.size(), 1U);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_TRUE(test::readFile(pdf).contains("/Width 100"));  // the image's rows are on it
    EXPECT_EQ(seen.image, image);
    // 100 x 50 across the whole printable width, centred down the page
    EXPECT_EQ(seen.rect.left(), 0);
    EXPECT_EQ(seen.rect.width(), page.width());
    // Fitted to width W, a 100 x 50 image is W / 2 high. For example, W = 4800 gives 2400; the
    // tolerance of 1 absorbs rounding.
    EXPECT_NEAR(seen.rect.height(), page.width() / 2, 1);
    EXPECT_NEAR(seen.rect.center().y(), page.height() / 2, 1);
    // While the job draws, all four options are zero. expectDisplayRestored later checks that 1,
    // 2, 3, 4 are back.
    EXPECT_EQ(std::tie(seen.options.a, seen.options.b, seen.options.c, seen.options.d), std::make_tuple(0, 0, 0, 0));
    EXPECT_FALSE(seen.viewEnabled);
    EXPECT_EQ(seen.fileLine, host.path);
    EXPECT_EQ(seen.title, QStringLiteral("Please wait"));

    expectDisplayRestored();
    EXPECT_TRUE(view->isEnabled());
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(host.reports, 0);
    EXPECT_FALSE(PrintJobRunning());
}

TEST_F(PrintImageTest, CancelInThePrintDialogDoesNothing)
{
    // With nothing queued in prints, the print dialog is declined.
    EXPECT_EQ(PrintImage(host, dialogs, host.target()), PrintResult::NotConfirmed);
    EXPECT_EQ(dialogs.printDialogs.size(), 1U);
    EXPECT_EQ(host.printersMade, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    expectDisplayRestored();
}

TEST_F(PrintImageTest, CancelDuringTheJobAbortsItWithoutAnErrorReportAndRefusesWhatWouldDisturbIt)
{
    struct Way {
        const char* name;
        std::function<void(PrintProgressDlg&)> cancel;
    };
    const Way ways[] = {
        {"Cancel button", [](PrintProgressDlg& dialog) { dialog.cancelButton()->click(); }},
        {"Escape key",
         [](PrintProgressDlg& dialog) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&dialog, &escape);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Two confirmations are queued: one for the outer job and one for the nested attempt the
        // timer makes.
        dialogs.prints = {kConfirmed, kConfirmed};
        bool sawDialog = false;
        // Each flag starts at the opposite of its expected value, so a timer that never fires
        // fails the checks below.
        PrintResult second = PrintResult::Printed;
        bool closed = true;
        // Runs when the job first lets events through.
        QTimer::singleShot(0, [&] {
            PrintProgressDlg* dialog = progressWindow();
            sawDialog = dialog != nullptr;
            // A second print while one runs must be refused, and closing the window must be
            // vetoed. Both are tried before cancelling, while the job is still live.
            second = PrintImage(host, dialogs, host.target());
            closed = window->close();
            if (dialog != nullptr)
                way.cancel(*dialog);
        });
        // Returns only after the timer's lambda has cancelled the job from inside its event loop.
        EXPECT_EQ(PrintImage(host, dialogs, host.target()), PrintResult::Cancelled);
        EXPECT_TRUE(sawDialog);
        EXPECT_EQ(second, PrintResult::Refused);
        EXPECT_FALSE(closed);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(host.reports, 0);
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_FALSE(QFile::exists(pdf));  // nothing reached the printer
        EXPECT_EQ(progressWindow(), nullptr);
        EXPECT_TRUE(view->isEnabled());
        expectDisplayRestored();
    }
    // The next job starts afresh.
    dialogs.prints = {kConfirmed};
    EXPECT_EQ(PrintImage(host, dialogs, host.target()), PrintResult::Printed);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    // With no job running, closing the window is allowed again.
    EXPECT_TRUE(window->close());
}

TEST_F(PrintImageTest, FailuresAreToldInMessagesOrTheErrorReport)
{
    struct Case {
        const char* name;
        std::function<void(PrintHost&)> arrange;
        std::vector<std::string> messages;
        int reports;
    };
    // A folder that does not exist, so the printer cannot open its PDF for writing.
    const QString nowhere = dir.filePath(QStringLiteral("missing/page.pdf"));
    // With no printer the user sees two messages in order. Unwritable output shows only the
    // start-job message. A missing image shows none and goes once to the error report instead.
    const Case cases[] = {
        {"no printer", [](PrintHost& h) { h.printer = nullptr; },
         {kNoAbortFunctionText, kStartJobFailedText}, 0},
        {"output cannot be written", [&](PrintHost& h) { h.printer = [&] { return pdfPrinter(nowhere); }; },
         {kStartJobFailedText}, 0},
        {"image gone", [](PrintHost& h) { h.image = 0; }, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host and dialog script for each case keeps counters and recorded boxes at zero.
        // Only the named fields are carried over from the fixture's host.
        PrintHost local;
        local.image = image;
        local.path = host.path;
        local.view = view;
        local.printer = host.printer;
        PrintDialogs localDialogs;
        localDialogs.prints = {kConfirmed};
        c.arrange(local);

        EXPECT_EQ(PrintImage(local, localDialogs, local.target()), PrintResult::Failed);
        EXPECT_EQ(localDialogs.texts(), c.messages);
        for (const PrintDialogs::Box& box : localDialogs.boxes) {
            EXPECT_EQ(box.parent, view);
            EXPECT_TRUE(box.title.isEmpty());
            EXPECT_EQ(box.buttons, QMessageBox::Ok);
        }
        EXPECT_EQ(local.reports, c.reports);
        // No case may leave the fixture's page.pdf behind; the unwritable case aims at another
        // path.
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_TRUE(view->isEnabled());
        EXPECT_EQ(progressWindow(), nullptr);
        EXPECT_FALSE(PrintJobRunning());
    }
    expectDisplayRestored();
}

TEST(PrintProgress, DrawsOnEveryFifthCallAndTheLastWithoutDividingByZeroOrOverflowing)
{
    struct Case {
        int total;
        std::vector<int> percents;  // calls 1, 2, ...
    };
    // -1 means "do not redraw". With a total of 7, call 5 gives 5 * 100 / 7 = 71 (truncated) and
    // call 7, the last, gives 100. A total of 0 or less gives 0 on call 5 instead of dividing by
    // zero.
    const Case cases[] = {
        {7, {-1, -1, -1, -1, 71, -1, 100}},
        {1, {100}},
        {0, {-1, -1, -1, -1, 0, -1}},
        {-3, {-1, -1, -1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        std::vector<int> percents;
        for (std::size_t call = 1; call <= c.percents.size(); ++call)
            percents.push_back(PrintProgressPercent(static_cast<std::int64_t>(call), c.total));
        EXPECT_EQ(percents, c.percents);
    }
    // far past 32 bits once multiplied by 100, and past the total
    EXPECT_EQ(PrintProgressPercent(1'000'000'000, 2'000'000'000), 50);
    EXPECT_EQ(PrintProgressPercent(3'000'000'000, 2'000'000'000), 100);
}

TEST(PrintProgress, TheBarFillsItsShareOfTheFramesInsideAndOnlyGrows)
{
    test::EnsureApplication();
    PrintProgressBar bar;
    // A one-pixel frame leaves a 100 x 10 inside, so each percent is one pixel: 71 fills 71 wide
    // from (1, 1).
    bar.resize(102, 12);  // inside: 100 x 10 from (1, 1)
    EXPECT_EQ(bar.barRect(71), QRect(1, 1, 71, 10));
    EXPECT_EQ(bar.barRect(100), QRect(1, 1, 100, 10));
    EXPECT_TRUE(bar.barRect(0).isEmpty());
    bar.setPercent(71);
    // A lower value is ignored, so the bar keeps 71.
    bar.setPercent(20);
    EXPECT_EQ(bar.percent(), 71);
}

TEST(PrintJobName, IsTheFileNameOfThePathOrTheDefault)
{
    // A trailing slash leaves no file name, so it falls back to the default, as an empty path
    // does.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/cells/nuclei.tif", "nuclei.tif"},
        {"nuclei.tif", "nuclei.tif"},
        {"/data/cells/", kDefaultJobName},
        {"", kDefaultJobName},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(PrintJobName(QString::fromLatin1(path)).toStdString(), name) << path;
}
