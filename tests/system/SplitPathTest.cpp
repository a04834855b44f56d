/*
 * Checks SplitPath and RememberedFolder. SplitPath fills three out strings: the folder with its
 * trailing slash, the file name, and a short name of at most 13 characters that, in these cases,
 * is set only for files that exist. RememberedFolder gives the folder without its trailing slash,
 * and empty when that folder is the root or there is none. Real files are made in a temporary
 * folder so the existence checks can succeed.
 */
#include "platform/system/SplitPath.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvora {
namespace {

TEST(SplitPathTest, CutsFolderFileNameAndShortName)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString existing = root + QStringLiteral("/Cells 01.TIF");
    const QString longName = root + QStringLiteral("/Nuclei field 0042.tif");
    // Opening for writing creates each file empty.
    for (const QString& made : {existing, longName}) {
        QFile f(made);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        QString path, folder, fileName, shortName;
    };
    // The long name is cut to its first 13 characters, "Nuclei field " with its trailing space. A
    // path ending in '/' has no file name, "/x.png" has "/" as its folder, and an empty path gives
    // three empty strings.
    const Case cases[] = {
        {existing, root + QLatin1Char('/'), QStringLiteral("Cells 01.TIF"), QStringLiteral("Cells 01.TIF")},
        // The short name holds at most 13 characters.
        {longName, root + QLatin1Char('/'), QStringLiteral("Nuclei field 0042.tif"),
         QStringLiteral("Nuclei field ")},
        // Linux names are case-sensitive: another case is another (missing) file.
        {root + QStringLiteral("/cells 01.tif"), root + QLatin1Char('/'), QStringLiteral("cells 01.tif"), QString()},
        {QStringLiteral("plain.zlv"), QString(), QStringLiteral("plain.zlv"), QString()},
        {QStringLiteral("/data/run/"), QStringLiteral("/data/run/"), QString(), QString()},
        {root + QLatin1Char('/'), root + QLatin1Char('/'), QString(), QString()},
        {QStringLiteral("/x.png"), QStringLiteral("/"), QStringLiteral("x.png"), QString()},
        {QString(), QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Every output starts as "old", so each case proves all three are overwritten, even with
        // empty strings.
        QString folder = QStringLiteral("old"), fileName = QStringLiteral("old"), shortName = QStringLiteral("old");
        SplitPath(c.path, folder, fileName, shortName);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(fileName, c.fileName);
        EXPECT_EQ(shortName, c.shortName);
    }
}

TEST(SplitPathTest, RememberedFolderDropsTheSeparatorAndTheRoot)
{
    struct Case {
        const char* path;
        const char* folder;
    };
    // "/x.log" gives "" because the root "/" is dropped with its separator, and "x.log" has no
    // folder at all.
    const Case cases[] = {
        {"/home/Ann/Images/A.TIF", "/home/Ann/Images"},
        {"/data/x.zlv", "/data"},
        {"/x.log", ""},
        {"x.log", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RememberedFolder(QString::fromLatin1(c.path)), QString::fromLatin1(c.folder)) << c.path;
}

}  // namespace
}  // namespace zelvora
