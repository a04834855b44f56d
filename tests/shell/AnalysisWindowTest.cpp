// Which window holds the analysis: the nuclei of the shared state belong to the
// image the pixel map was built from. An analysis file opened from the recent-file
// list over a window with nuclei, and a status text or a click over a nucleus that
// no group holds any more. (Window > New Window: MouseDispatchTest.)

#include "tests/shell/ZelvoraViewTestSupport.h"
#include "tests/support/GuiTestSupport.h"

#include "core/AnalysisFile.h"
#include "core/Methods.h"
#include "platform/annotation/AnnotationKit.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "platform/system/IniFile.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    // The real workflow: the spot steps paint outlines and the checks may reject.
    f.steps->runSteps = true;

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

}  // namespace
}  // namespace zelvora::test
