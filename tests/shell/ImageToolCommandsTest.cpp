/*
 * Drives the image tool commands (crop, rotate, flip, the palette commands and the palette editor)
 * through the frame's command registry and through a view's own command table, and checks which
 * images they change. Each test builds a ViewFixture, opens images in it and answers modal dialogs
 * by pushing results onto the scripted runner's modalResults and setting whileShown before the
 * command runs. Results are checked by converting the shown image and the document's analysis copy
 * (sourceImage) to QImages before and after. TwoPaletteWindows sets up two tiled windows with the
 * palette editor opened in the first. The last three tests use it to see where the editor writes
 * once the user moves to the other window, closes the first, or loads another image into it.
 */
#include "tests/shell/ZelvoraViewTestSupport.h"

#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/ErrorReport.h"
#include "shell/ShellToolHost.h"
#include "tools/imagetools/ImageTools.h"
#include "tools/imagetools/ImageToolsCropDlg.h"
#include "tools/imagetools/ImageToolsPaletteEditor.h"

#include <QColorDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::test;

namespace {

// An 8-bit palette image of 16 x 16 pixels, each of its 256 entries used once; tint
// tells two such images' palettes apart.
QImage PaletteImage(int tint)
{
    // Each pixel (x, y) gets index y * 16 + x, so every index from 0 to 255 is used once. Entry i
    // is (i, tint, 255 - i); for example, entry 5 with tint 200 is (5, 200, 250), which is what
    // B's pixel (5, 0) is checked against.
    QImage image(16, 16, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(qRgb(i, tint, 255 - i));
    image.setColorTable(table);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, static_cast<uint>(y * 16 + x));
    return image;
}

// A failing library call is reported as a test failure, but the default-constructed entry is still
// returned, so callers go on and report their own mismatch.
imaging::PaletteEntry EntryOf(imaging::ImageHandle image, int index)
{
    imaging::PaletteEntry entry;
    EXPECT_EQ(imaging::PaletteGetEntry(image, entry, index), 0);
    return entry;
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // Installs itself on the widget; the filter stays in place for as long as the counter lives.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every event, paints included, still reach the widget: the filter
        // only counts.
        return false;
    }
};

// Two windows side by side, A and B, each showing its own 8-bit palette image, with
// the palette editor opened in A by its command.
class TwoPaletteWindows {
public:
    // If any step fails, the constructor returns early and leaves editor null, which is why each
    // test checks editor before anything else.
    TwoPaletteWindows()
    {
        a = f.open(PaletteImage(10), ImageFileKind::Bmp8Palette);
        b = f.open(PaletteImage(200), ImageFileKind::Bmp8Palette);
        // a == b would mean the second open gave no window of its own, so the set-up stops there.
        if (a == nullptr || b == nullptr || a == b)
            return;
        // The frame lists its children in opening order, so the first is A and the last is B.
        frameA = f.frame().children().front();
        frameB = f.frame().children().back();
        imageA = a->GetDocument()->image;
        imageB = b->GetDocument()->image;
        // Side by side, so that both windows are seen and drawn.
        if (!f.frame().registry().execute(cmd::WindowTile))
            return;
        // A must be the current view when the PaletteEditor command runs; the tests then expect
        // the editor's image to be A's.
        f.frame().mdiArea()->setActiveSubWindow(frameA);
        if (f.currentView() != a || !f.frame().registry().execute(cmd::PaletteEditor))
            return;
        editor = f.app->imageTools().paletteEditor();
    }

    // The user makes B the active window.
    void activateB()
    {
        f.frame().mdiArea()->setActiveSubWindow(frameB);
        processEvents();
    }

    // A click on the editor's cell of entry index, answered in the colour dialog
    // with colour.
    void editEntry(int index, const QColor& colour)
    {
        // Only a colour dialog is answered (set to colour and accepted); any other dialog is left
        // to the script's results.
        f.app.dialogs().whileShown = [colour](QDialog& dialog) {
            if (auto* chooser = qobject_cast<QColorDialog*>(&dialog)) {
                chooser->setCurrentColor(colour);
                chooser->accept();
            }
        };
        // The scripted runner rejects a modal unless a result is queued, so Accepted is queued
        // here.
        f.app.dialogs().modalResults.push_back(QDialog::Accepted);
        // Press and release are sent straight to the editor at the cell's centre, so no real mouse
        // or window position is involved.
        const QPoint cell = editor->cellRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(cell), editor->mapToGlobal(QPointF(cell)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(cell), editor->mapToGlobal(QPointF(cell)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &press);
        QCoreApplication::sendEvent(editor, &release);
    }

    ViewFixture f;
    ZelvoraView* a = nullptr;
    ZelvoraView* b = nullptr;
    // frameA is a QPointer so a test can see it turn null when A closes; B is never closed, so a
    // plain pointer serves.
    QPointer<ChildFrm> frameA;
    ChildFrm* frameB = nullptr;
    // Handles are taken at set-up so the tests can check them after the documents change or go
    // away.
    imaging::ImageHandle imageA = 0;
    imaging::ImageHandle imageB = 0;
    QPointer<ImageToolsPaletteEditor> editor;
};

}  // namespace

// For each tool command, the handler the registry resolves must be the very entry in the current
// view's own table. The tool target made from the view must name that view's image and window.
TEST(ImageToolCommands, EveryImageToolCommandIsHandledByTheView)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    for (const int id : {cmd::CropImage, cmd::RotateImage, cmd::FlipImageMode0, cmd::FlipImageMode1, cmd::LoadPalette,
                         cmd::SavePalette, cmd::PaletteEditor, cmd::TestPattern, cmd::ReadPixelDemo,
                         cmd::ReadRectDemo, cmd::AreaStatisticDemo, cmd::ReadLineDemo})
        EXPECT_EQ(f.frame().registry().handlerFor(id), view->commands().find(id)) << id;
    const ToolTarget target = ShellToolHost::TargetOf(*view);
    EXPECT_EQ(target.image(), view->GetDocument()->image);
    EXPECT_EQ(target.window(), view);
}

TEST(ImageToolCommands, AWindowsOwnCommandActsOnItsImageWhileAnotherWindowIsCurrent)
{
    ViewFixture f;
    const auto [a, b] = f.openTwoWithTheFirstCurrent(FourNuclei());
    ASSERT_TRUE(a != nullptr && b != nullptr);
    ZelvoraDoc& docA = *a->GetDocument();
    ZelvoraDoc& docB = *b->GetDocument();
    const QImage shownA = imaging::ImageToQImage(docA.image);
    const QImage copyA = imaging::ImageToQImage(docA.sourceImage);
    const QImage shownB = imaging::ImageToQImage(docB.image);
    const QImage copyB = imaging::ImageToQImage(docB.sourceImage);

    // B's own handler, run directly: B's image and its analysis copy turn upside down.
    const CommandHandler* flip = b->commands().find(cmd::FlipImageMode1);
    ASSERT_TRUE(flip != nullptr && flip->run);
    flip->run();
    // mirrored(false, true) turns the image top to bottom, which is what FlipImageMode1 is
    // expected to do.
    EXPECT_EQ(imaging::ImageToQImage(docB.image), shownB.mirrored(false, true));
    EXPECT_EQ(imaging::ImageToQImage(docB.sourceImage), copyB.mirrored(false, true));
    EXPECT_EQ(imaging::ImageToQImage(docA.image), shownA);
    EXPECT_EQ(imaging::ImageToQImage(docA.sourceImage), copyA);

    // A tool with a dialog asks over B's window (cancelled: nothing changes).
    const CommandHandler* rotate = b->commands().find(cmd::RotateImage);
    ASSERT_TRUE(rotate != nullptr && rotate->run);
    // No modal result is queued, so the dialog is rejected and the image keeps its state.
    rotate->run();
    ASSERT_FALSE(f.app.dialogs().modals.empty());
    EXPECT_EQ(f.app.dialogs().modals.back().type, "zelvora::ImageToolsRotateDlg");
    // The dialog's parent is B although A stays current: the handler asks over its own window.
    EXPECT_EQ(f.app.dialogs().modals.back().parent, b);
    EXPECT_EQ(imaging::ImageToQImage(docA.image), shownA);
    EXPECT_EQ(f.currentView(), a);
}

TEST(ImageToolCommands, CropThroughTheCommandChangesTheImageButNotTheAnalysisSize)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    const imaging::ImageHandle image = view->GetDocument()->image;
    const std::int32_t analysisWidth = f.state().imageWidth;
    const std::int32_t analysisHeight = f.state().imageHeight;
    // FourNuclei is 160 pixels wide; the analysis size is read before the crop so it can be
    // compared afterwards.
    ASSERT_EQ(analysisWidth, 160);

    f.app.dialogs().whileShown = [](QDialog& dialog) {
        if (auto* crop = qobject_cast<ImageToolsCropDlg*>(&dialog)) {
            // Right 79 and bottom 59 are inclusive edges; the expected result of 80 x 60 means
            // columns 0 to 79 and rows 0 to 59 are kept.
            crop->rightEdit().setText(QStringLiteral("79"));
            crop->bottomEdit().setText(QStringLiteral("59"));
            crop->accept();
        }
    };
    f.app.dialogs().modalResults.push_back(QDialog::Accepted);
    ASSERT_TRUE(f.frame().registry().execute(cmd::CropImage));

    std::int32_t width = 0, height = 0, bits = 0;
    ASSERT_EQ(imaging::ImageGetDimensions(image, width, height, bits), 0);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 60);
    // The crop changes the image only. The analysis state keeps its 160-pixel width and its
    // height.
    EXPECT_EQ(f.state().imageWidth, analysisWidth);
    EXPECT_EQ(f.state().imageHeight, analysisHeight);
    ViewFixture::settle(view);  // the view draws the smaller image without trouble

    // Flipping goes through the same route.
    const imaging::PixelValue marked{1, 2, 3};
    // The bottom-left pixel of the 80 x 60 image is marked. A top-to-bottom flip must move it to
    // (0, 0), which shows the command acted on the cropped image.
    ASSERT_EQ(imaging::PixelWrite(image, 0, 59, marked), 0);
    ASSERT_TRUE(f.frame().registry().execute(cmd::FlipImageMode1));
    imaging::PixelValue after{};
    ASSERT_EQ(imaging::PixelRead(image, 0, 0, after), 0);
    EXPECT_EQ(after, marked);
}

TEST(ImageToolCommands, AFlipOrATurnIsMadeInTheAnalysisCopyTooSoTheNextThresholdStepReadsThePixelsShown)
{
    ViewFixture f;
    AnalysisState& s = f.state();
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ownsPixelMap());
    s.adjustingBlue = 1;
    // Nucleus 0 (DNA 180) is centred on row 35, nucleus 2 (DNA 170) on row 85; upside
    // down they sit on rows 84 and 34.
    ASSERT_EQ(s.cell(40, 84).blue, 170);
    ASSERT_TRUE(f.frame().registry().execute(cmd::FlipImageMode1));
    // Up then Down leaves the threshold where it was, so the change to the cells comes only from
    // the analysis copy having been flipped too.
    ASSERT_TRUE(f.frame().registry().execute(cmd::ThresholdUp));
    ASSERT_TRUE(f.frame().registry().execute(cmd::ThresholdDown));
    EXPECT_EQ(s.cell(40, 84).blue, 180);
    EXPECT_EQ(s.cell(40, 34).blue, 170);
    EXPECT_TRUE(view->ownsPixelMap());

    // A quarter turn of the 160 x 120 image: the map follows at 120 x 160.
    f.app.dialogs().modalResults.push_back(QDialog::Accepted);
    ASSERT_TRUE(f.frame().registry().execute(cmd::RotateImage));
    std::int32_t width = 0, height = 0, bits = 0;
    ASSERT_EQ(imaging::ImageGetDimensions(view->GetDocument()->image, width, height, bits), 0);
    ASSERT_EQ(width, 120);
    // Only after a threshold step do the map's sizes follow the rotated image.
    ASSERT_TRUE(f.frame().registry().execute(cmd::ThresholdUp));
    EXPECT_EQ(s.imageWidth, 120);
    EXPECT_EQ(s.imageHeight, 160);
    EXPECT_TRUE(view->ownsPixelMap());
    const QImage copy = imaging::ImageToQImage(view->GetDocument()->sourceImage);
    const QImage shown = imaging::ImageToQImage(view->GetDocument()->image);
    ASSERT_EQ(copy.size(), QSize(120, 160));
    // Every seventh pixel in each direction is sampled.
    for (int x = 0; x < 120; x += 7) {
        for (int y = 0; y < 160; y += 7) {
            // Only cells that are background and not edge are compared between the copy and the
            // shown image.
            if (!s.cell(x, y).isEdge && s.cell(x, y).group == kBackground) {
                EXPECT_EQ(copy.pixel(x, y), shown.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(ImageToolCommands, PaletteSaveInAWindowWithoutAnImageAsksForItsFileWithoutAnOverwriteQuestionThenReports)
{
    ViewFixture f;
    ZelvoraView* view = f.currentView();
    ASSERT_NE(view, nullptr);
    // The current window has no image: its document's handle is 0.
    ASSERT_EQ(view->GetDocument()->image, 0);
    // The log is cleared so that a report left by an earlier step cannot satisfy the check below.
    if (ErrorReportWindow* report = ErrorReportWindow::current())
        report->clearLog();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("palette.pal"));
    // One scripted file answer, accepted, with the path and filter index 1.
    f.app.dialogs().files.push_back({true, path, 1});
    ASSERT_TRUE(f.frame().registry().execute(cmd::SavePalette));

    // Exactly one file request is made: the save dialog, with no overwrite question and no default
    // suffix.
    ASSERT_EQ(f.app.dialogs().fileRequests.size(), 1U);
    const FileDialogRequest& request = f.app.dialogs().fileRequests[0];
    EXPECT_TRUE(request.save);
    EXPECT_FALSE(request.confirmOverwrite);
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_TRUE(request.defaultSuffix.isEmpty());
    ASSERT_NE(ErrorReportWindow::current(), nullptr);
    // Saving the palette of handle 0 fails, and the failure reaches the error report as "Invalid
    // handle". Nothing is written at the path.
    EXPECT_TRUE(ErrorReportWindow::current()->logText().contains(QStringLiteral("Invalid handle")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ImageToolCommands, ThePaletteEditorEditsTheWindowItWasOpenedInAfterTheUserGoesToAnother)
{
    TwoPaletteWindows w;
    ASSERT_NE(w.editor, nullptr);
    // The editor is bound to A's image from the start.
    ASSERT_EQ(w.editor->image(), w.imageA);
    ZelvoraDoc& docA = *w.a->GetDocument();
    ZelvoraDoc& docB = *w.b->GetDocument();
    ASSERT_NE(docA.sourceImage, 0);
    ASSERT_NE(docB.sourceImage, 0);
    w.activateB();
    ASSERT_EQ(w.f.currentView(), w.b);
    const QImage shownB = imaging::ImageToQImage(w.imageB);
    const QImage copyB = imaging::ImageToQImage(docB.sourceImage);
    // Paints are counted only from here, after B's activation, so the paints the switch itself
    // causes are not counted.
    PaintCounter paintsA(*w.a);
    PaintCounter paintsB(*w.b);

    w.editEntry(5, QColor(1, 2, 3));
    processEvents();

    // Entry 5 changes in both A's shown image and A's analysis copy, although B is now the current
    // window.
    for (const imaging::ImageHandle image : {w.imageA, docA.sourceImage}) {
        const imaging::PaletteEntry entry = EntryOf(image, 5);
        EXPECT_EQ(qRgb(entry.red, entry.green, entry.blue), qRgb(1, 2, 3)) << image;
    }
    EXPECT_GT(paintsA.paints, 0);
    EXPECT_EQ(imaging::ImageToQImage(w.imageB), shownB);
    EXPECT_EQ(imaging::ImageToQImage(docB.sourceImage), copyB);
    // B's copy still holds PaletteImage(200)'s entry 5, (5, 200, 250), at pixel (5, 0).
    EXPECT_EQ(imaging::ImageToQImage(docB.sourceImage).pixel(5, 0), qRgb(5, 200, 250));
    // The edit repaints A only; B gets no paint.
    EXPECT_EQ(paintsB.paints, 0);
    EXPECT_EQ(w.f.currentView(), w.b);
}

TEST(ImageToolCommands, AfterItsWindowClosesThePaletteEditorAndItsTargetWriteNothing)
{
    TwoPaletteWindows w;
    ASSERT_NE(w.editor, nullptr);
    // The editor's target is copied before the close, so it can be used after the editor is gone.
    const ToolTarget kept = w.editor->target();
    const QPointer<ZelvoraDoc> docA(w.a->GetDocument());
    ZelvoraDoc& docB = *w.b->GetDocument();
    w.activateB();
    const QImage shownB = imaging::ImageToQImage(w.imageB);
    const QImage copyB = imaging::ImageToQImage(docB.sourceImage);

    // A closes with the editor open: the editor, A's document and its image go.
    w.frameA->close();
    processEvents();
    EXPECT_EQ(w.frameA, nullptr);
    EXPECT_EQ(w.editor, nullptr);
    EXPECT_EQ(docA, nullptr);
    EXPECT_FALSE(imaging::ImageIsValid(w.imageA));

    // A change given to the target the editor held reaches no other image, and its
    // repaint nothing; the library refuses the image's own handle.
    int changesRun = 0;
    // The kept target's repeat does not run the change at all: the counter stays at 0.
    kept.repeatOnAnalysisCopy([&changesRun](imaging::ImageHandle copy) {
        ++changesRun;
        return imaging::ImageFlip(copy, 0);
    });
    kept.repaint();
    EXPECT_EQ(changesRun, 0);
    imaging::PaletteTable palette{};
    std::int32_t count = 0;
    // Reading or writing the palette through the dead handle is refused with a nonzero result.
    EXPECT_NE(imaging::ImageGetPalette(kept.image(), palette, count), 0);
    EXPECT_NE(imaging::ImageSetPalette(kept.image(), palette, 256), 0);
    EXPECT_EQ(imaging::ImageToQImage(w.imageB), shownB);
    EXPECT_EQ(imaging::ImageToQImage(docB.sourceImage), copyB);
}

TEST(ImageToolCommands, APaletteEditorWhoseWindowNowHoldsAnotherImageWritesNothing)
{
    TwoPaletteWindows w;
    ASSERT_NE(w.editor, nullptr);
    ZelvoraDoc& docA = *w.a->GetDocument();
    // Window A gets another image while the editor is open on the first.
    ASSERT_EQ(docA.LoadImage(w.f.writer.write(PaletteImage(90), ImageFileKind::Bmp8Palette)), 0);
    ASSERT_FALSE(imaging::ImageIsValid(w.imageA));
    const QImage shown = imaging::ImageToQImage(docA.image);
    const QImage copy = imaging::ImageToQImage(docA.sourceImage);
    const ToolTarget kept = w.editor->target();

    // The edit is refused and the editor closes; neither of A's new images changes.
    w.editEntry(5, QColor(1, 2, 3));
    processEvents();
    EXPECT_EQ(w.editor, nullptr);
    int changesRun = 0;
    // The comma expression counts the call and returns 0, so any run of the change would show in
    // changesRun.
    kept.repeatOnAnalysisCopy([&changesRun](imaging::ImageHandle) { return ++changesRun, 0; });
    EXPECT_EQ(changesRun, 0);
    EXPECT_EQ(imaging::ImageToQImage(docA.image), shown);
    EXPECT_EQ(imaging::ImageToQImage(docA.sourceImage), copy);
}
