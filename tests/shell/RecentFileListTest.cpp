// The recent-file list and its place in the profile.

#include "tests/shell/FrameTestSupport.h"

#include "platform/system/IniFile.h"
#include "shell/RecentFileList.h"

#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelvora;
using ::testing::ElementsAre;

// The list holds at most four paths, newest first. Adding a path again moves it to the front, and
// the comparison of paths is case-sensitive.
TEST(RecentFileList, KeepsTheFourNewestFirstWithoutDuplicates)
{
    // The profile path does not exist, and this test never loads or saves, so the list only lives
    // in memory.
    RecentFileList list(QStringLiteral("/nonexistent/profile.ini"));
    for (const char* path : {"/d/1.zlv", "/d/2.zlv", "/d/3.zlv", "/d/4.zlv", "/d/5.zlv"})
        list.add(QString::fromLatin1(path));
    EXPECT_THAT(list.entries(), ElementsAre("/d/5.zlv", "/d/4.zlv", "/d/3.zlv", "/d/2.zlv"));

    // A path already in the list moves to the front without a duplicate, and the count stays at
    // four.
    list.add(QStringLiteral("/d/3.zlv"));
    EXPECT_THAT(list.entries(), ElementsAre("/d/3.zlv", "/d/5.zlv", "/d/4.zlv", "/d/2.zlv"));
    // Names differing in case are different files here.
    list.add(QStringLiteral("/d/5.ZLV"));
    // The new name pushes out the oldest entry, /d/2.zlv.
    EXPECT_THAT(list.entries(), ElementsAre("/d/5.ZLV", "/d/3.zlv", "/d/5.zlv", "/d/4.zlv"));

    // Indexes start at 0, so this removes /d/3.zlv; index 7 is past the end and changes nothing.
    list.remove(1);
    list.remove(7);
    EXPECT_THAT(list.entries(), ElementsAre("/d/5.ZLV", "/d/5.zlv", "/d/4.zlv"));
    // Menu text numbers the entries from 1 with an & accelerator, and an index past the last entry
    // gives an empty string.
    EXPECT_EQ(list.menuText(0), QStringLiteral("&1 /d/5.ZLV"));
    EXPECT_EQ(list.menuText(3), QString());
}

TEST(RecentFileList, IsKeptInTheProfileUnderItsOwnNames)
{
    // TempConfig sets the configuration root that profilePath builds on.
    test::TempConfig config;
    const QString profile = RecentFileList::profilePath();
    EXPECT_EQ(profile, config.path() + QStringLiteral("/Local AppWizard-Generated Applications/Zelvora.ini"));

    RecentFileList list(profile);
    list.add(QStringLiteral("/data/My Cells/a b.zlv"));
    list.add(QStringLiteral("/data/c.zlv"));
    ASSERT_TRUE(list.save());

    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[Recent File List]")) << text.constData();
    // Keys are numbered from 1 with the newest first, and a path with spaces is written without
    // quotes.
    EXPECT_TRUE(text.contains("File1=/data/c.zlv")) << text.constData();
    EXPECT_TRUE(text.contains("File2=/data/My Cells/a b.zlv")) << text.constData();
    EXPECT_FALSE(text.contains("File3")) << text.constData();

    RecentFileList again(profile);
    again.load();
    EXPECT_THAT(again.entries(), ElementsAre("/data/c.zlv", "/data/My Cells/a b.zlv"));

    // An entry that fell off is cleared in the file too.
    again.remove(0);
    ASSERT_TRUE(again.save());
    RecentFileList third(profile);
    third.load();
    EXPECT_THAT(third.entries(), ElementsAre("/data/My Cells/a b.zlv"));
}
