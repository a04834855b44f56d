// File > Print and the print button, printed to PDF files in place of the
// application's printer; Ctrl+P and the command line's print switches, the view
// printed as on screen, to PDF files and onto images.

#include "tests/shell/FrameTestSupport.h"

#include "core/AnalysisFile.h"
#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/ErrorReport.h"
#include "shell/MainFrm.h"
#include "shell/commands/PrintCommands.h"
#include "shell/ZelvoraDoc.h"
#include "tests/support/ImageWriter.h"
#include "tools/print/PrintImage.h"

#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>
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
    QImage pixels(size, QImage::Format_RGB32);
    pixels.fill(qRgb(90, 30, 200));
    imaging::ImageHandle image = 0;
    ASSERT_EQ(imaging::ImageCreate(pixels, image), 0);
    ASSERT_EQ(document.AttachImage(image), 0);
    document.imagePath = path;
}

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
        return [this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file(++made));
            return printer;
        };
    }
};

}  // namespace

TEST(PrintCommands, FilePrintAndThePrintButtonPrintTheCurrentViewsOwnImageAfterAConfirmation)
{
    PdfPrinters printers;
    StartedApp app({}, true, [&printers](ZelvoraApp::Seams& seams) { seams.createPrinter = printers.factory(); });
    ASSERT_TRUE(app.started);
    MainFrm& frame = *app->mainFrame();
    ASSERT_EQ(frame.children().size(), 1u);
    giveImage(*frame.children().front()->document(), QSize(100, 50), QStringLiteral("/data/wide.tif"));
    ASSERT_EQ(app->NewDocument(), 1);
    giveImage(*frame.children().back()->document(), QSize(60, 60), QStringLiteral("/data/square.tif"));
    frame.mdiArea()->setActiveSubWindow(frame.children().front());

    // Cancel in the print dialog: no printer, no file.
    ASSERT_TRUE(frame.registry().execute(cmd::PrintImage));
    EXPECT_EQ(printers.made, 0);

    for (const int command : {cmd::PrintImage, cmd::ToolbarPrint}) {
        SCOPED_TRACE(command);
        const std::size_t asked = app.dialogs().printDialogs.size();
        app.dialogs().prints.push_back({QDialog::Accepted, std::nullopt, std::nullopt});
        ASSERT_TRUE(frame.registry().execute(command));
        EXPECT_EQ(app.dialogs().printDialogs.size(), asked + 1);
        const QByteArray pdf = readFile(printers.file(printers.made));
        EXPECT_EQ(pdfPageCount(pdf), 1);
        EXPECT_TRUE(pdf.contains("/Width 100"));  // the current window's image
        EXPECT_FALSE(pdf.contains("/Width 60"));
    }
    EXPECT_EQ(printers.made, 2);
    for (const ScriptedDialogs::Modal& modal : app.dialogs().modals)
        EXPECT_NE(modal.type, "QMessageBox") << modal.text.toStdString();
}

TEST(PrintCommands, NeitherClosingNorQuittingEndsARunningJob)
{
    PdfPrinters printers;
    StartedApp app({}, true, [&printers](ZelvoraApp::Seams& seams) { seams.createPrinter = printers.factory(); });
    ASSERT_TRUE(app.started);
    MainFrm& frame = *app->mainFrame();
    giveImage(*frame.children().front()->document(), QSize(100, 50), QStringLiteral("/data/wide.tif"));
    app.dialogs().prints.push_back({QDialog::Accepted, std::nullopt, std::nullopt});

    bool ranDuringJob = false;
    QTimer::singleShot(0, [&] {
        ranDuringJob = PrintJobRunning();
        frame.registry().execute(cmd::FileClose);
        frame.registry().execute(cmd::AppExit);
        processEvents();
    });
    ASSERT_TRUE(frame.registry().execute(cmd::PrintImage));
    EXPECT_TRUE(ranDuringJob);
    EXPECT_EQ(frame.children().size(), 1u);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(pdfPageCount(readFile(printers.file(1))), 1);

    // Once the job is over both work again.
    ASSERT_TRUE(frame.registry().execute(cmd::FileClose));
    processEvents();
    EXPECT_TRUE(frame.children().empty());
}

TEST(PrintCommands, PrintSwitchesPrintTheAnalysisFilesImageAsOnScreenWithoutADialogAndEndTheProgram)
{
    // A real analysis file beside its image, and one whose image is gone. The image
    // at its opening zoom is larger than a maximised window.
    ImageWriter writer;
    QImage pixels(720, 640, QImage::Format_RGB32);
    pixels.fill(qRgb(90, 30, 200));
    const QString imagePath = writer.write(pixels, ImageFileKind::Bmp24, QStringLiteral("cells"));
    ASSERT_FALSE(imagePath.isEmpty());
    const std::unique_ptr<AnalysisState> empty = AnalysisState::create();
    const auto analysisFile = [&](const QString& name, const QString& image) {
        const std::optional<QByteArray> bytes = WriteAnalysisFile(*empty, image.toUtf8());
        return bytes ? writer.writeBytes(name, *bytes) : QString();
    };
    const QString zlv = analysisFile(QStringLiteral("cells.bmp.zlv"), imagePath);
    const QString orphan = analysisFile(QStringLiteral("gone.bmp.zlv"), writer.path(QStringLiteral("gone.bmp")));
    ASSERT_FALSE(zlv.isEmpty());
    ASSERT_FALSE(orphan.isEmpty());

    struct Case {
        const char* name;
        QStringList arguments;
        bool pdfPrinters;  // else the system's printers
        int exitCode;
        std::vector<std::string> printersAsked;
        std::vector<std::string> messages;
        int pages;
        bool imageFailureReported = false;
    };
    const Case cases[] = {
        {"the default printer", {QStringLiteral("/p"), zlv}, true, 0, {""}, {}, 1},
        {"a named printer",
         {QStringLiteral("/pt"), zlv, QStringLiteral("Office"), QStringLiteral("drv"), QStringLiteral("port")},
         true,
         0,
         {"Office"},
         {},
         1},
        {"a printer that does not exist",
         {QStringLiteral("/pt"), zlv, QStringLiteral("No Such Printer"), QStringLiteral("drv"), QStringLiteral("port")},
         false,
         1,
         {},
         {kStartJobFailedText},
         0},
        // The image's failure is reported where it happens; there is nothing to print.
        {"an image that cannot be read", {QStringLiteral("/p"), orphan}, true, 1, {}, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPrinters printers;
        std::vector<std::string> asked;
        int imagePrinters = 0;
        StartedApp app({}, false, [&](ZelvoraApp::Seams& seams) {
            if (c.pdfPrinters) {
                seams.commandLinePrinter = [&, make = printers.factory()](const QString& name) {
                    asked.push_back(name.toStdString());
                    return make();
                };
            }
            // File > Print's printer must not be the one used.
            seams.createPrinter = [&imagePrinters] {
                ++imagePrinters;
                return std::unique_ptr<QPrinter>();
            };
        });

        EXPECT_FALSE(app->InitInstance(c.arguments));
        EXPECT_EQ(app->exitCode(), c.exitCode);
        EXPECT_EQ(asked, c.printersAsked);
        EXPECT_EQ(imagePrinters, 0);
        EXPECT_TRUE(app.dialogs().printDialogs.empty());
        std::vector<std::string> messages;
        for (const ScriptedDialogs::Modal& modal : app.dialogs().modals)
            messages.push_back(modal.text.toStdString());
        EXPECT_EQ(messages, c.messages);
        const ErrorReportWindow* report = ErrorReportWindow::current();
        EXPECT_EQ(report != nullptr && report->logText().contains(QStringLiteral("File open failed")),
                  c.imageFailureReported);
        const QByteArray pdf = readFile(printers.file(1));
        EXPECT_EQ(pdfPageCount(pdf), c.pages);
        if (c.pages > 0) {
            // The page shows the image window's view, not the analysis file's own
            // empty one, laid out as on screen: current and maximised, its whole
            // drawing area filled with the image.
            const ChildFrm* shown = app->mainFrame()->currentChild();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->document()->imagePath, imagePath);
            EXPECT_EQ(shown->view()->size(), app->mainFrame()->mdiArea()->viewport()->size());
            const QRect client = shown->view()->clientRect();
            const QRegularExpression drawn(
                QStringLiteral("/Width %1\\s*/Height %2").arg(client.width()).arg(client.height()));
            EXPECT_TRUE(QString::fromLatin1(pdf).contains(drawn)) << client.width() << "x" << client.height();
        }
    }
}

namespace {

// An image whose every pixel has a colour of its own.
void giveGradient(ZelvoraDoc& document, QSize size)
{
    QImage pixels(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            pixels.setPixel(x, y, qRgb(x * 4, y * 4, 128));
    imaging::ImageHandle image = 0;
    ASSERT_EQ(imaging::ImageCreate(pixels, image), 0);
    ASSERT_EQ(document.AttachImage(image), 0);
}

// A white page of the size given at dpi dots per inch.
QImage whitePage(QSize size, int dpi)
{
    QImage page(size, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    page.fill(Qt::white);
    return page;
}

}  // namespace

TEST(StandardPrint, CtrlPPrintsOnePageToWhatTheDialogChoseAndNothingOnCancel)
{
    StartedApp app;
    ASSERT_TRUE(app.started);
    MainFrm& frame = *app->mainFrame();
    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    processEvents();
    ZelvoraView* view = frame.currentView();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    const auto pressCtrlP = [&] {
        frame.refreshCommands();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
        QCoreApplication::sendEvent(view, &press);
    };

    // Without an image there is nothing to print: the key asks nothing.
    pressCtrlP();
    EXPECT_TRUE(app.dialogs().printDialogs.empty());

    giveImage(*view->GetDocument(), QSize(100, 50), QStringLiteral("/data/wide.tif"));
    view->repaint();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("view.pdf"));
    const std::size_t shown = app.dialogs().modals.size();  // the start-up's
    app.dialogs().prints.push_back({QDialog::Accepted, std::nullopt, std::nullopt, pdf, std::nullopt});
    pressCtrlP();
    ASSERT_EQ(app.dialogs().printDialogs.size(), 1u);
    const QByteArray printed = readFile(pdf);
    EXPECT_EQ(pdfPageCount(printed), 1);
    EXPECT_TRUE(printed.contains("/Subtype /Image"));

    // The printer keeps printing to that file; neither Cancel nor a range past the
    // one page prints anything.
    ASSERT_TRUE(QFile::remove(pdf));
    const std::vector<ScriptedDialogs::PrintAnswer> nothing = {
        {QDialog::Rejected, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {QDialog::Accepted, std::nullopt, std::nullopt, std::nullopt, 2},
    };
    for (const ScriptedDialogs::PrintAnswer& answer : nothing) {
        SCOPED_TRACE(answer.result);
        app.dialogs().prints.push_back(answer);
        const std::size_t asked = app.dialogs().printDialogs.size();
        EXPECT_TRUE(frame.registry().execute(cmd::FilePrint));
        EXPECT_EQ(app.dialogs().printDialogs.size(), asked + 1);
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // A PDF file cannot hold copies: each is a page of its own.
    app.dialogs().prints.push_back({QDialog::Accepted, std::nullopt, 2, pdf, std::nullopt});
    EXPECT_TRUE(frame.registry().execute(cmd::FilePrint));
    EXPECT_EQ(pdfPageCount(readFile(pdf)), 2);
    // Unlike File > Print: no progress window, no message.
    EXPECT_EQ(app.dialogs().modals.size(), shown);
}

TEST(StandardPrint, WaitsForARunningImagePrintJob)
{
    PdfPrinters printers;
    StartedApp app({}, true, [&printers](ZelvoraApp::Seams& seams) { seams.createPrinter = printers.factory(); });
    ASSERT_TRUE(app.started);
    MainFrm& frame = *app->mainFrame();
    giveImage(*frame.children().front()->document(), QSize(100, 50), QStringLiteral("/data/wide.tif"));
    app.dialogs().prints.push_back({QDialog::Accepted, std::nullopt, std::nullopt, std::nullopt, std::nullopt});

    // The job has the image's display on its page: Ctrl+P must not draw it now.
    bool ranDuringJob = false;
    QTimer::singleShot(0, [&] { ranDuringJob = frame.registry().execute(cmd::FilePrint); });
    ASSERT_TRUE(frame.registry().execute(cmd::PrintImage));
    EXPECT_FALSE(ranDuringJob);
    EXPECT_EQ(app.dialogs().printDialogs.size(), 1u);
    EXPECT_EQ(pdfPageCount(readFile(printers.file(1))), 1);
}

TEST(StandardPrint, ThePageShowsTheViewAsOnScreenAtTheScreensSizeOrShrunkToFit)
{
    StartedApp app;
    ASSERT_TRUE(app.started);
    MainFrm& frame = *app->mainFrame();
    ZelvoraView& view = *frame.currentView();
    giveGradient(*view.GetDocument(), QSize(60, 40));
    const imaging::ImageHandle image = view.GetDocument()->image;
    QRect rect;
    ASSERT_EQ(imaging::DisplaySetZoom(image, 400, rect), 0);
    frame.currentChild()->resize(220, 170);  // smaller than the zoomed image
    processEvents();
    (void)view.grab();  // the bars the zoomed image needs
    // Scrolled as far as it goes: the screen shows the image's bottom right part.
    ASSERT_EQ(imaging::DisplayScroll(image, 0, 0, 1000), 0);
    ASSERT_EQ(imaging::DisplayScroll(image, 1, 0, 1000), 0);
    const QImage screen = view.grab().toImage();
    const QRect client = view.clientRect();
    const imaging::DisplayTransform shown = imaging::DisplayGetTransform(image);
    ASSERT_GT(shown.scrollX, 0);
    ASSERT_GT(shown.scrollY, 0);
    const int screenDpi = view.logicalDpiX();
    ASSERT_EQ(screenDpi, view.logicalDpiY());

    struct Case {
        const char* name;
        QSize page;
        int dpi;
        double scale;  // page pixels per screen pixel
    };
    const QSize half = client.size() / 2;
    const Case cases[] = {
        {"a page of twice the screen's resolution", QSize(1000, 1000), 2 * screenDpi, 2.0},
        {"a page too small for the view", half, screenDpi,
         std::min(double(half.width()) / client.width(), double(half.height()) / client.height())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage page = whitePage(c.page, c.dpi);
        {
            QPainter painter(&page);
            PrintCommands::DrawViewOnPage(view, painter);
        }
        // The centre of every zoomed image pixel shows on the page what the screen
        // shows there, from the page's top left corner.
        for (int y = 2; y < client.height(); y += 4) {
            for (int x = 2; x < client.width(); x += 4) {
                const QPoint onPage(int((x + 0.5) * c.scale), int((y + 0.5) * c.scale));
                ASSERT_EQ(page.pixel(onPage), screen.pixel(x, y)) << x << "," << y;
            }
        }
        // Nothing is drawn beyond the view's area.
        const QPoint beyond(int(client.width() * c.scale) + 2, int(client.height() * c.scale) + 2);
        if (page.rect().contains(beyond)) {
            EXPECT_EQ(page.pixel(beyond), qRgb(255, 255, 255));
        }
    }
    // Printing moved nothing: the view still shows what it showed.
    EXPECT_EQ(view.grab().toImage(), screen);
}
