// File > Print, the print button and the command line's print switches, printed to
// PDF files in place of the application's printer.

#include "tests/shell/FrameTestSupport.h"

#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/MainFrm.h"
#include "shell/ZelvoraDoc.h"
#include "tools/PrintImage.h"

#include <QMdiArea>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::test;
using ::testing::ElementsAre;

namespace {

// Gives document an image of the size given, filled, under path.
void giveImage(ZelvoraDoc& document, QSize size, const QString& path)
{
    // The fill only gives the image content; the tests tell images apart by size, through the
    // /Width entry in the PDF.
    QImage pixels(size, QImage::Format_RGB32);
    pixels.fill(qRgb(90, 30, 200));
    imaging::ImageHandle image = 0;
    // An ASSERT here returns from this helper only, though its failure still fails the calling
    // test.
    ASSERT_EQ(imaging::ImageCreate(pixels, image), 0);
    ASSERT_EQ(document.AttachImage(image), 0);
    document.imagePath = path;
}

// Counts page objects in the PDF bytes; the lookahead skips the /Pages tree node, so a one-page
// file gives 1. Latin-1 maps each byte to one character, so binary streams do not upset the scan.
int pdfPageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s])"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// The application prints into numbered PDF files of a temporary folder.
struct PdfPrinters {
    QTemporaryDir dir;
    int made = 0;
    [[nodiscard]] QString file(int number) const { return dir.filePath(QStringLiteral("job%1.pdf").arg(number)); }
    std::function<std::unique_ptr<QPrinter>()> factory()
    {
        // Each call pre-increments made, so the first printer writes job1.pdf and file(made)
        // always names the newest job.
        return [this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file(++made));
            return printer;
        };
    }
};

}  // namespace

TEST(ViewPrint, FilePrintAndThePrintButtonPrintTheCurrentViewsOwnImageAfterAConfirmation)
{
    StartedApp app;
    ASSERT_TRUE(app.started);
    PdfPrinters printers;
    app->hooks().createPrinter = printers.factory();
    MainFrm& frame = *app->mainFrame();
    ASSERT_EQ(frame.children().size(), 1u);
    giveImage(*frame.children().front()->document(), QSize(100, 50), QStringLiteral("/data/wide.tif"));
    ASSERT_EQ(app->NewDocument(), 1);
    giveImage(*frame.children().back()->document(), QSize(60, 60), QStringLiteral("/data/square.tif"));
    // Makes the 100-wide window current so the checks below can tell its image from the 60-wide
    // one.
    frame.mdiArea()->setActiveSubWindow(frame.children().front());

    // Cancel in the print dialog: no printer, no file.
    ASSERT_TRUE(frame.registry().execute(cmd::PrintImage));
    // No printer was built, so nothing is made until a print dialog is accepted.
    EXPECT_EQ(printers.made, 0);

    for (const int command : {cmd::PrintImage, cmd::ToolbarPrint}) {
        SCOPED_TRACE(command);
        const std::size_t asked = app.dialogs().printDialogs.size();
        // Queues one accepted answer with no orientation or copy count for the next print dialog.
        app.dialogs().prints.push_back({QDialog::Accepted, std::nullopt, std::nullopt});
        ASSERT_TRUE(frame.registry().execute(command));
        EXPECT_EQ(app.dialogs().printDialogs.size(), asked + 1);
        const QByteArray pdf = readFile(printers.file(printers.made));
        EXPECT_EQ(pdfPageCount(pdf), 1);
        EXPECT_TRUE(pdf.contains("/Width 100"));  // the current window's image
        EXPECT_FALSE(pdf.contains("/Width 60"));
    }
    EXPECT_EQ(printers.made, 2);
    // No modal recorded during either print may be a message box; its text is shown on failure.
    for (const ScriptedDialogs::Modal& modal : app.dialogs().modals)
        EXPECT_NE(modal.type, "QMessageBox") << modal.text.toStdString();
}

TEST(ViewPrint, NeitherClosingNorQuittingEndsARunningJob)
{
    StartedApp app;
    ASSERT_TRUE(app.started);
    PdfPrinters printers;
    app->hooks().createPrinter = printers.factory();
    MainFrm& frame = *app->mainFrame();
    giveImage(*frame.children().front()->document(), QSize(100, 50), QStringLiteral("/data/wide.tif"));
    app.dialogs().prints.push_back({QDialog::Accepted, std::nullopt, std::nullopt});

    bool ranDuringJob = false;
    // The zero timer fires while the print job processes events, so PrintJobRunning is read and
    // the close and exit requests are made mid-job.
    QTimer::singleShot(0, [&] {
        ranDuringJob = PrintJobRunning();
        frame.registry().execute(cmd::FileClose);
        frame.registry().execute(cmd::AppExit);
        processEvents();
    });
    ASSERT_TRUE(frame.registry().execute(cmd::PrintImage));
    EXPECT_TRUE(ranDuringJob);
    // One window and a visible frame show that both requests were refused while the job ran.
    EXPECT_EQ(frame.children().size(), 1u);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(pdfPageCount(readFile(printers.file(1))), 1);

    // Once the job is over both work again.
    ASSERT_TRUE(frame.registry().execute(cmd::FileClose));
    processEvents();
    EXPECT_TRUE(frame.children().empty());
}

TEST(ViewPrint, PrintSwitchesPrintTheDocumentsImageWithoutADialogAndEndTheProgram)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        std::vector<std::string> messages;
        int pages;
    };
    // Plain /p prints one page and exits with 0; /pt names a printer, driver and port that fail,
    // giving two messages, exit code 1 and no pages.
    const Case cases[] = {
        {{QStringLiteral("/p"), QStringLiteral("/data/a.zlv")}, 0, {}, 1},
        {{QStringLiteral("/pt"), QStringLiteral("/data/a.zlv"), QStringLiteral("No Such Printer"), QStringLiteral("drv"),
          QStringLiteral("port")},
         1,
         {kNoAbortFunctionText, kStartJobFailedText},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // The app is built but not started, so InitInstance handles the command line itself.
        StartedApp app({}, false);
        PdfPrinters printers;
        app->hooks().createPrinter = printers.factory();
        // Every opened document gets a 100 by 50 image and the open reports success, so the print
        // has content.
        app->hooks().openDocument = [](ZelvoraDoc& document, const QString&) {
            giveImage(document, QSize(100, 50), QStringLiteral("/data/a.tif"));
            return true;
        };
        // InitInstance returns false because the print switches end the program; no print dialog
        // may appear.
        EXPECT_FALSE(app->InitInstance(c.arguments));
        EXPECT_EQ(app->exitCode(), c.exitCode);
        EXPECT_TRUE(app.dialogs().printDialogs.empty());
        std::vector<std::string> messages;
        for (const ScriptedDialogs::Modal& modal : app.dialogs().modals)
            messages.push_back(modal.text.toStdString());
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(pdfPageCount(readFile(printers.file(1))), c.pages);
    }
}
