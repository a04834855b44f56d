// Which window holds the analysis: the nuclei of the shared state belong to the
// image the pixel map was built from. An analysis file opened from the recent-file
// list over a window with nuclei, a status text or a click over a nucleus that no
// group holds any more, and two tiled windows of two images, where the zoom, the
// overlay toggles and a Statistic Summary's method box act for their own window only
// and closing the analysed one ends a threshold adjustment. (Window > New Window:
// MouseDispatchTest.)

#include "tests/shell/ZelvoraViewTestSupport.h"
#include "tests/support/GuiTestSupport.h"

#include "analysis/Statistic.h"
#include "core/AnalysisFile.h"
#include "core/Methods.h"
#include "core/ThresholdWorkflow.h"
#include "platform/annotation/AnnotationKit.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "platform/system/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace zelvora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<QString> messageTexts(const ScriptedPrompts& prompts)
{
    std::vector<QString> texts;
    for (const ScriptedPrompts::MessageCall& call : prompts.messages)
        texts.push_back(call.text);
    return texts;
}

// Selects nucleus 0 into group A and nucleus 1 into group B in view, then writes
// that selection as the analysis file of a second image of the same nuclei; the
// second image's path goes to secondPath. The analysis file's path.
QString writeSecondImagesAnalysis(ViewFixture& f, ZelvoraView& view, QString& secondPath)
{
    ViewFixture::click(view, kNucleus[0], Qt::LeftButton);
    ViewFixture::click(view, kNucleus[1], Qt::RightButton);
    secondPath = f.writer.write(FourNuclei(), ImageFileKind::Bmp24, QStringLiteral("second"));
    const std::optional<QByteArray> fileBytes = WriteAnalysisFile(f.state(), secondPath.toUtf8());
    EXPECT_TRUE(fileBytes.has_value());
    return fileBytes ? f.writer.writeBytes(QStringLiteral("second.bmp.zlv"), *fileBytes) : QString();
}

// Opens the analysis file from the recent-file list, as File > 1 does, and lets the
// idle step close the surplus window.
void openFromRecentList(ViewFixture& f, const QString& zlv)
{
    f.app->recentFiles().add(zlv);
    f.app->OnOpenRecentFile(0);
    f.app->OnIdle();
    processEvents();
}

TEST(AnalysisWindow, ARecentFileOverAWindowWithNucleiLeavesTheReplayWindowCurrentAndSavesItsImage)
{
    ViewFixture f;
    AnalysisState& s = f.state();
    QTemporaryDir analyses;
    ASSERT_TRUE(IniFile(IniFile::toolkitPath())
                    .writeString(QStringLiteral("Load Options"), QStringLiteral("InitialZlvDirectory"),
                                 analyses.path()));

    // An analysis file of a second image: nucleus 0 in A, nucleus 1 in B.
    ZelvoraView* first = f.open(FourNuclei());
    ASSERT_NE(first, nullptr);
    QString secondPath;
    const QString zlv = writeSecondImagesAnalysis(f, *first, secondPath);
    ASSERT_FALSE(zlv.isEmpty());
    // The first window goes on with nuclei of its own.
    ViewFixture::click(*first, kNucleus[2], Qt::LeftButton);
    ViewFixture::click(*first, kNucleus[3], Qt::LeftButton);
    ASSERT_EQ(s.lastNucleiA, 2);

    openFromRecentList(f, zlv);

    // The surplus window is gone; the replay window is current and selects.
    ASSERT_EQ(f.frame().children().size(), 2u);
    ChildFrm* replay = f.frame().currentChild();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->document()->imagePath.toStdString(), secondPath.toStdString());
    EXPECT_TRUE(replay->view()->ownsPixelMap());
    EXPECT_EQ(s.lastNucleiA, 0);
    EXPECT_EQ(s.lastNucleiB, 0);
    ViewFixture::settle(replay->view());
    ViewFixture::click(*replay->view(), kNucleus[2], Qt::LeftButton);
    EXPECT_EQ(s.lastNucleiA, 1);

    // Save Analysis there writes the second image's path with its nuclei.
    f.prompts->messages.clear();
    ASSERT_TRUE(f.frame().registry().execute(cmd::SaveAnalysis));
    const QString saved = analyses.path() + QStringLiteral("/second.bmp.zlv");
    const std::optional<AnalysisFile> written = ReadAnalysisFile(readFile(saved));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->imagePath.toStdString(), secondPath.toStdString());
    EXPECT_EQ(written->groupA.size(), 2u);
    EXPECT_EQ(written->groupB.size(), 1u);
    EXPECT_THAT(messageTexts(*f.prompts), IsEmpty());

    // The first window's image is not the analysed one: it has nothing to save.
    f.frame().mdiArea()->setActiveSubWindow(f.frame().children().front());
    ASSERT_EQ(f.frame().currentView(), first);
    ASSERT_TRUE(f.frame().registry().execute(cmd::SaveAnalysis));
    EXPECT_THAT(messageTexts(*f.prompts), ElementsAre(QString::fromLatin1(ZelvoraDoc::kNotAnalysedImageText)));
    EXPECT_THAT(QDir(analyses.path()).entryList(QDir::Files | QDir::Hidden), ElementsAre("second.bmp.zlv"));
}

// Every mark of an image, top to bottom, with its handle and record.
std::vector<std::pair<annotation::MarkHandle, annotation::MarkAttributes>> marksOf(imaging::ImageHandle image)
{
    std::vector<std::pair<annotation::MarkHandle, annotation::MarkAttributes>> marks;
    annotation::MarkHandle mark = annotation::kNoMark;
    annotation::MarkAttributes attributes;
    if (annotation::ANN_mark_first(image, mark, &attributes) != 0)
        return marks;
    while (mark != annotation::kNoMark) {
        marks.emplace_back(mark, attributes);
        if (annotation::ANN_mark_next(image, mark, &attributes) != 0)
            break;
    }
    return marks;
}

TEST(AnalysisWindow, AWindowWhoseImageIsNotAnalysedHasItsPixelsTagsAndTheGroupsLeftAlone)
{
    ViewFixture f;
    AnalysisState& s = f.state();

    // Image A with a nucleus in each group, and an analysis file of image B that
    // names the same places.
    ZelvoraView* first = f.open(FourNuclei());
    ASSERT_NE(first, nullptr);
    QString secondPath;
    const QString zlv = writeSecondImagesAnalysis(f, *first, secondPath);
    ASSERT_FALSE(zlv.isEmpty());
    openFromRecentList(f, zlv);
    ZelvoraView* replay = f.currentView();
    ASSERT_NE(replay, first);
    ASSERT_TRUE(replay->ownsPixelMap());
    ASSERT_EQ(s.lastNucleiA, 0);
    ASSERT_EQ(s.lastNucleiB, 0);

    // Back in A's window, with spot thresholds no spot reaches: a spot check there
    // would ask, and the script would reject every nucleus.
    f.frame().mdiArea()->setActiveSubWindow(f.frame().children().front());
    ASSERT_EQ(f.currentView(), first);
    ASSERT_FALSE(first->ownsPixelMap());
    s.thresholdGreen = 250.0f;
    s.thresholdRed = 250.0f;
    s.adjustingBlue = 1;
    for (int i = 0; i < 8; ++i) {
        f.prompts->greenChoices.push_back(UserPrompts::SpotCheckChoice::Reject);
        f.prompts->redChoices.push_back(UserPrompts::SpotCheckChoice::Reject);
    }
    const imaging::ImageHandle imageA = first->GetDocument()->image;
    const imaging::ImageHandle imageB = replay->GetDocument()->image;
    const QImage pixelsA = imaging::ImageToQImage(imageA).copy();
    const QImage pixelsB = imaging::ImageToQImage(imageB).copy();
    const auto marksA = marksOf(imageA);
    const auto marksB = marksOf(imageB);
    ASSERT_EQ(marksA.size(), 2u);
    ASSERT_EQ(marksB.size(), 2u);
    const float thresholdBlue = s.thresholdBlue;
    f.prompts->calls.clear();

    // The commands that measure, paint or tag are greyed there...
    const int commands[] = {cmd::SetSpotThresholds, cmd::ShowHideNucleiTag, cmd::WriteDataToExcel, cmd::Top5Bot20,
                            cmd::SpotIntensity, cmd::ColocalizationArea};
    f.frame().registry().refresh();
    for (const int id : commands) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(f.frame().registry().state(id, CommandPlace::Toolbar).enabled);
        EXPECT_FALSE(f.frame().registry().execute(id));
    }
    // ...and run by other roads (a key, the wheel, a handler called directly) they
    // change nothing either.
    for (const int id : {cmd::SetSpotThresholds, cmd::ShowHideNucleiTag, cmd::Top5Bot20, cmd::SpotIntensity,
                         cmd::ThresholdUp, cmd::ThresholdDown, cmd::CommitThreshold}) {
        const CommandHandler* handler = first->commands().find(id);
        ASSERT_NE(handler, nullptr);
        handler->run();
    }
    QWheelEvent wheel(QPointF(20, 20), QPointF(first->mapToGlobal(QPoint(20, 20))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(first, &wheel);
    processEvents();

    EXPECT_TRUE(imaging::ImageToQImage(imageA) == pixelsA);
    EXPECT_TRUE(imaging::ImageToQImage(imageB) == pixelsB);
    EXPECT_EQ(marksOf(imageA), marksA);
    EXPECT_EQ(marksOf(imageB), marksB);
    EXPECT_EQ(s.lastNucleiA, 0);
    EXPECT_EQ(s.lastNucleiB, 0);
    EXPECT_EQ(s.thresholdBlue, thresholdBlue);
    EXPECT_TRUE(f.prompts->greenMessages.isEmpty());
    EXPECT_TRUE(f.prompts->redMessages.isEmpty());
    EXPECT_EQ(first->fields().showNucleiTag, replay->fields().showNucleiTag);
    EXPECT_TRUE(replay->ownsPixelMap());

    // In B's window the same Show/Hide Nuclei Tag works on B's tags.
    f.frame().mdiArea()->setActiveSubWindow(f.frame().children().back());
    ASSERT_EQ(f.currentView(), replay);
    f.frame().registry().refresh();
    ASSERT_TRUE(f.frame().registry().execute(cmd::ShowHideNucleiTag));
    EXPECT_NE(marksOf(imageB), marksB);
    EXPECT_EQ(marksOf(imageA), marksA);
}

TEST(AnalysisWindow, ANucleusNoGroupHoldsAnyMoreIsPlainDnaAgain)
{
    ViewFixture f;
    AnalysisState& s = f.state();
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    ASSERT_EQ(s.lastNucleiA, 0);
    const std::string plain = "RGB(40,35)=(12,12,180), T(r,g,b)=( 50.00,  50.00,  50.00)";

    // A window of another document starts a fresh analysis and forgets both groups;
    // then another nucleus becomes A #0.
    f.app->NewDocument();
    ASSERT_EQ(s.lastNucleiA, -1);
    ASSERT_EQ(s.lastNucleiB, -1);
    for (const QPoint& p : {kNucleus[0], kNucleus[1]}) {
        EXPECT_EQ(s.cell(p.x(), p.y()).group, kDna);
        EXPECT_EQ(s.cell(p.x(), p.y()).nucleiIndex, -1);
    }
    ViewFixture::click(*view, kNucleus[2], Qt::LeftButton);
    ASSERT_EQ(s.lastNucleiA, 0);

    // The forgotten nucleus shows no values of the new A #0.
    ViewFixture::move(*view, kNucleus[0]);
    EXPECT_EQ(f.frame().messageText().toStdString(), plain);
    // A click selects it anew (as A #1) instead of removing A #0; a right click on
    // the forgotten B nucleus selects it into B.
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    EXPECT_EQ(s.lastNucleiA, 1);
    EXPECT_EQ(s.cell(kNucleus[2].x(), kNucleus[2].y()).group, kGroupA);
    EXPECT_EQ(s.cell(kNucleus[2].x(), kNucleus[2].y()).nucleiIndex, 0);
    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    EXPECT_EQ(s.lastNucleiB, 0);
}

// Two tiled windows of two images: A, opened first, and B, whose image the pixel map
// was built from.
class TwoWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = f.open(FourNuclei());
        ASSERT_NE(a, nullptr);
        b = f.open(FourNuclei());
        ASSERT_NE(b, nullptr);
        ASSERT_NE(a, b);
        ASSERT_NE(a->GetDocument()->image, b->GetDocument()->image);
        f.frame().mdiArea()->tileSubWindows();
        ViewFixture::settle(a);
        ViewFixture::settle(b);
        ASSERT_TRUE(b->ownsPixelMap());
        ASSERT_FALSE(a->ownsPixelMap());
    }

    // A becomes the current window; B is drawn after it.
    void focusAWithBDrawnLast()
    {
        f.frame().mdiArea()->setActiveSubWindow(f.frame().children().front());
        processEvents();
        ASSERT_EQ(f.currentView(), a);
        a->repaint();
        b->repaint();
        ASSERT_EQ(f.app->fields().drawnImage, b->GetDocument()->image);
    }

    [[nodiscard]] static int libraryZoom(ZelvoraView* view)
    {
        std::int32_t zoom = 0;
        EXPECT_EQ(imaging::DisplayGetZoom(view->GetDocument()->image, zoom), 0);
        return zoom;
    }

    ViewFixture f;
    ZelvoraView* a = nullptr;
    ZelvoraView* b = nullptr;
};

TEST_F(TwoWindows, AZoomModePressZoomsTheWindowItIsPressedIn)
{
    focusAWithBDrawnLast();
    ASSERT_TRUE(f.frame().registry().execute(cmd::Zoom));
    ASSERT_EQ(a->fields().zoomMode, 1);
    ASSERT_EQ(a->zoomPercent(), ZelvoraView::kOpenZoomPercent);
    ASSERT_EQ(b->zoomPercent(), ZelvoraView::kOpenZoomPercent);

    const QPoint device = ViewFixture::deviceOf(*a, QPoint(2, 2));
    ViewFixture::send(*a, QEvent::MouseButtonPress, device, Qt::LeftButton, Qt::LeftButton);
    ViewFixture::send(*a, QEvent::MouseButtonRelease, device, Qt::LeftButton);
    processEvents();

    EXPECT_EQ(a->zoomPercent(), ZelvoraView::kOpenZoomPercent + ZelvoraView::kZoomStepPercent);
    EXPECT_EQ(libraryZoom(a), a->zoomPercent());
    EXPECT_EQ(b->zoomPercent(), ZelvoraView::kOpenZoomPercent);
    EXPECT_EQ(libraryZoom(b), ZelvoraView::kOpenZoomPercent);
}

// How many pixels of image show colour.
int pixelsOf(imaging::ImageHandle image, const imaging::PixelValue& colour)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    EXPECT_EQ(imaging::ImageGetDimensions(image, width, height, bits), 0);
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (imaging::PixelValue value{}; imaging::PixelRead(image, x, y, value) == 0 && value == colour)
                ++count;
    return count;
}

TEST_F(TwoWindows, OverlayTogglesInTheWindowThatIsNotAnalysedChangeNothing)
{
    AnalysisState& s = f.state();
    ViewFixture::click(*b, kNucleus[0], Qt::LeftButton);
    ViewFixture::click(*b, kNucleus[1], Qt::RightButton);
    ASSERT_EQ(s.lastNucleiA, 0);
    ASSERT_EQ(s.lastNucleiB, 0);
    const imaging::ImageHandle imageA = a->GetDocument()->image;
    const imaging::ImageHandle imageB = b->GetDocument()->image;
    const QImage pixelsA = imaging::ImageToQImage(imageA).copy();
    const QImage pixelsB = imaging::ImageToQImage(imageB).copy();
    ASSERT_EQ(pixelsOf(imageB, s.greenSpotOutlineColor), 0);

    // Pressed in A, whose image is not the analysed one: offered, and nothing at all.
    const int overlays[] = {cmd::ShowDoublePositive, cmd::TagGreenPositive, cmd::TagRedPositive};
    f.frame().mdiArea()->setActiveSubWindow(f.frame().children().front());
    processEvents();
    ASSERT_EQ(f.currentView(), a);
    for (const int id : overlays) {
        SCOPED_TRACE(id);
        f.frame().registry().refresh();
        EXPECT_TRUE(f.frame().registry().state(id, CommandPlace::Toolbar).enabled);
        EXPECT_TRUE(f.frame().registry().execute(id));
    }
    processEvents();
    EXPECT_EQ(s.showDoublePositive, 0);
    EXPECT_EQ(s.tagGreenPositive, 0);
    EXPECT_EQ(s.tagRedPositive, 0);
    EXPECT_TRUE(imaging::ImageToQImage(imageA) == pixelsA);
    EXPECT_TRUE(imaging::ImageToQImage(imageB) == pixelsB);

    // Back in B the buttons are up, and Tag Green Positive paints the green outlines.
    f.frame().mdiArea()->setActiveSubWindow(f.frame().children().back());
    processEvents();
    ASSERT_EQ(f.currentView(), b);
    f.frame().registry().refresh();
    for (const int id : overlays) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(f.frame().registry().state(id, CommandPlace::Toolbar).checked);
    }
    ASSERT_TRUE(f.frame().registry().execute(cmd::TagGreenPositive));
    EXPECT_EQ(s.tagGreenPositive, 1);
    EXPECT_GT(pixelsOf(imageB, s.greenSpotOutlineColor), 0);
    EXPECT_TRUE(imaging::ImageToQImage(imageA) == pixelsA);
    f.frame().registry().refresh();
    EXPECT_TRUE(f.frame().registry().state(cmd::TagGreenPositive, CommandPlace::Toolbar).checked);
}

TEST_F(TwoWindows, TheMethodBoxOfASummaryWhoseWindowIsNoLongerAnalysedChangesNothing)
{
    // A's summary was made at its image's build; B's image was analysed since.
    Statistic* summaryA = a->statisticWindow().statisticDialog();
    ASSERT_NE(summaryA, nullptr);
    ViewFixture::click(*b, kNucleus[0], Qt::LeftButton);
    ViewFixture::click(*b, kNucleus[1], Qt::RightButton);
    ASSERT_EQ(f.state().lastNucleiA, 0);
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top20Bot40));
    ASSERT_EQ(f.state().currentMethod, Method::Top20Bot40);
    Statistic* summaryB = b->statisticWindow().statisticDialog();
    ASSERT_NE(summaryB, nullptr);
    ASSERT_TRUE(summaryB->isVisible());
    const StatisticGrid gridA = summaryA->grid();
    const StatisticGrid gridB = summaryB->grid();
    const int shownA = summaryA->methodCombo()->currentIndex();
    ASSERT_NE(shownA, indexOf(Method::SpotArea));
    const auto statusOverANucleus = [&] {
        ViewFixture::move(*b, kNucleus[0]);
        return f.frame().messageText().toStdString();
    };
    const std::string status = statusOverANucleus();
    ASSERT_NE(status.find("Top20-Bot40"), std::string::npos) << status;

    summaryA->methodCombo()->setCurrentIndex(indexOf(Method::SpotArea));
    processEvents();

    EXPECT_EQ(f.state().currentMethod, Method::Top20Bot40);
    f.frame().registry().refresh();
    EXPECT_TRUE(f.frame().registry().state(cmd::Top20Bot40, CommandPlace::Toolbar).checked);
    EXPECT_FALSE(f.frame().registry().state(cmd::SpotArea, CommandPlace::Toolbar).checked);
    EXPECT_EQ(statusOverANucleus(), status);
    EXPECT_EQ(summaryA->grid(), gridA);
    EXPECT_EQ(summaryB->grid(), gridB);
    // A's combo names the method its grid shows again.
    EXPECT_EQ(summaryA->methodCombo()->currentIndex(), shownA);
    EXPECT_EQ(indexOf(summaryA->method()), shownA);
}

TEST_F(TwoWindows, TheAdjustingCursorShowsOnlyOverTheWindowsThatTakeTheAdjustment)
{
    // A green or a red adjustment of B's image: B and a second window onto B's image
    // take it, A (another image) refuses it and shows the arrow.
    struct Case {
        const char* name;
        std::deque<ScriptedPrompts::ThresholdAnswer> green;
        std::deque<ScriptedPrompts::ThresholdAnswer> red;
    };
    const Case cases[] = {
        {"green", {ScriptedPrompts::ThresholdAnswer::Change}, {}},
        {"red", {ScriptedPrompts::ThresholdAnswer::Accept}, {ScriptedPrompts::ThresholdAnswer::Change}},
    };
    ViewFixture::click(*b, kNucleus[0], Qt::LeftButton);
    ASSERT_EQ(f.state().lastNucleiA, 0);
    f.frame().mdiArea()->setActiveSubWindow(f.frame().children().back());
    ASSERT_TRUE(f.frame().registry().execute(cmd::WindowNew));
    ZelvoraView* b2 = f.currentView();
    ASSERT_NE(b2, b);
    ASSERT_EQ(b2->GetDocument(), b->GetDocument());
    f.frame().mdiArea()->tileSubWindows();
    for (ZelvoraView* view : {a, b, b2})
        ViewFixture::settle(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.prompts->greenAnswers = c.green;
        f.prompts->redAnswers = c.red;
        f.frame().mdiArea()->setActiveSubWindow(f.frame().children()[1]);
        processEvents();
        ASSERT_EQ(f.currentView(), b);
        f.frame().registry().refresh();
        ASSERT_TRUE(f.frame().registry().execute(cmd::SetSpotThresholds));
        ASSERT_TRUE(f.state().adjustingThreshold());

        for (ZelvoraView* view : {a, b, b2})
            ViewFixture::move(*view, QPoint(2, 2));
        EXPECT_EQ(a->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(b->cursor().shape(), Qt::SizeVerCursor);
        EXPECT_EQ(b2->cursor().shape(), Qt::SizeVerCursor);

        // Once the adjustment is over the arrow comes back.
        b->engine().thresholds().EndAdjustment(*b->analysedView());
        ViewFixture::move(*b, QPoint(3, 3));
        EXPECT_EQ(b->cursor().shape(), Qt::ArrowCursor);
    }
}

// B's spot thresholds through Set Spot Thresholds, with the dialogs answered so that
// the adjusting flag ends set; then B's window closes, and A, the window left, gets a
// move and a click.
void CloseTheAnalysedWindowWhileAdjusting(std::int32_t AnalysisState::*adjusting,
                                          std::deque<ScriptedPrompts::ThresholdAnswer> greenAnswers,
                                          std::deque<ScriptedPrompts::ThresholdAnswer> redAnswers)
{
    ViewFixture f;
    ZelvoraView* a = f.open(FourNuclei());
    ASSERT_NE(a, nullptr);
    ZelvoraView* b = f.open(FourNuclei());
    ASSERT_NE(b, nullptr);
    f.frame().mdiArea()->tileSubWindows();
    ViewFixture::settle(a);
    ViewFixture::settle(b);
    ASSERT_TRUE(b->ownsPixelMap());
    ViewFixture::click(*b, kNucleus[0], Qt::LeftButton);
    ASSERT_EQ(f.state().lastNucleiA, 0);
    f.prompts->greenAnswers = std::move(greenAnswers);
    f.prompts->redAnswers = std::move(redAnswers);
    f.frame().registry().refresh();
    ASSERT_TRUE(f.frame().registry().execute(cmd::SetSpotThresholds));
    ASSERT_EQ(f.state().*adjusting, 1);
    ASSERT_TRUE(f.state().adjustingThreshold());

    f.frame().children().back()->close();
    processEvents();
    ASSERT_EQ(f.frame().children().size(), 1u);
    ASSERT_EQ(f.currentView(), a);
    EXPECT_FALSE(f.state().adjustingThreshold());
    EXPECT_EQ(f.state().adjustingBlue, 0);
    EXPECT_EQ(f.state().adjustingGreen, 0);
    EXPECT_EQ(f.state().adjustingRed, 0);

    // A move over A shows the arrow, not the resize cursor; a click there is a click,
    // not a commit (which would have ended the release with the press's cross).
    ViewFixture::move(*a, QPoint(2, 2));
    EXPECT_EQ(a->cursor().shape(), Qt::ArrowCursor);
    f.prompts->calls.clear();
    ViewFixture::click(*a, kNucleus[1], Qt::LeftButton);
    EXPECT_EQ(a->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_THAT(f.prompts->calls, IsEmpty());  // no commit: no check, question or redraw
    EXPECT_EQ(f.state().lastNucleiA, 0);
}

TEST(AnalysedWindowClosed, DuringAGreenAdjustmentEndsItAndTheOtherWindowTakesClicksAgain)
{
    CloseTheAnalysedWindowWhileAdjusting(&AnalysisState::adjustingGreen, {ScriptedPrompts::ThresholdAnswer::Change},
                                         {});
}

TEST(AnalysedWindowClosed, DuringARedAdjustmentEndsItAndTheOtherWindowTakesClicksAgain)
{
    CloseTheAnalysedWindowWhileAdjusting(&AnalysisState::adjustingRed, {ScriptedPrompts::ThresholdAnswer::Accept},
                                         {ScriptedPrompts::ThresholdAnswer::Change});
}

}  // namespace
}  // namespace zelvora::test
