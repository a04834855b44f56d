// Which window holds the analysis: the nuclei of the shared state belong to the
// image the pixel map was built from. An analysis file opened from the recent-file
// list over a window with nuclei, and a status text or a click over a nucleus that
// no group holds any more. (Window > New Window: MouseDispatchTest.)

#include "tests/shell/ZelvoraViewTestSupport.h"
#include "tests/support/GuiTestSupport.h"

#include "analysis/core/AnalysisFile.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "platform/system/IniFile.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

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
    ViewFixture::click(*first, kNucleus[0], Qt::LeftButton);
    ViewFixture::click(*first, kNucleus[1], Qt::RightButton);
    const QString secondPath = f.writer.write(FourNuclei(), ImageFileKind::Bmp24, QStringLiteral("second"));
    const std::optional<QByteArray> fileBytes = WriteAnalysisFile(s, secondPath.toUtf8());
    ASSERT_TRUE(fileBytes.has_value());
    const QString zlv = f.writer.writeBytes(QStringLiteral("second.bmp.zlv"), *fileBytes);
    // The first window goes on with nuclei of its own.
    ViewFixture::click(*first, kNucleus[2], Qt::LeftButton);
    ViewFixture::click(*first, kNucleus[3], Qt::LeftButton);
    ASSERT_EQ(s.lastNucleiA, 2);

    f.app->recentFiles().add(zlv);
    f.app->OnOpenRecentFile(0);
    f.app->OnIdle();
    processEvents();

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
