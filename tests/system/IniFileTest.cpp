#include "platform/system/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace zelvora {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("sub/Test.ini")); }
    void writeRaw(const QByteArray& bytes)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readRaw() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsOddInput)
{
    writeRaw("orphan=before any section\r\n"
             "  [ Load Options ]  \r\n"
             "  FilterIndex =  12  \r\n"
             "no equals sign here\r\n"
             "; comment=ignored\r\n"
             "InitialDirectory=/data/My Images\r\n"
             "Empty=\r\n"
             "[Other]\r\n"
             "FilterIndex=3\r\n"
             "Bad=12abc");
    IniFile ini(path());
    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"Load Options", "FilterIndex", QStringLiteral("12")},
        {"load options", "filterindex", QStringLiteral("12")},
        {"Load Options", "InitialDirectory", QStringLiteral("/data/My Images")},
        {"Load Options", "Empty", QString()},
        {"Load Options", "no equals sign here", std::nullopt},
        {"Load Options", "; comment", std::nullopt},
        {"Load Options", "orphan", std::nullopt},
        {"Other", "FilterIndex", QStringLiteral("3")},
        {"Other", "Bad", QStringLiteral("12abc")},
        {"Missing", "FilterIndex", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.value(QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.expected);
    }
    EXPECT_EQ(ini.readInteger(QStringLiteral("Load Options"), QStringLiteral("FilterIndex"), 0), 12);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Other"), QStringLiteral("Bad"), 7), 7);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Load Options"), QStringLiteral("Empty"), 7), 7);
    EXPECT_EQ(ini.readString(QStringLiteral("Missing"), QStringLiteral("x"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
}

TEST_F(IniFileTest, ParsesWholeNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"0", 0},         {" 42 ", 42},          {"-1", -1},        {"+5", 5},
        {"65537", 65537}, {"", std::nullopt},    {"-", std::nullopt}, {"1.5", std::nullopt},
        {"0x10", std::nullopt}, {"abc", std::nullopt}, {"1 2", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IniFile::parseInteger(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesItWithPlainNames)
{
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Load Options"), QStringLiteral("FilterIndex"), 0), 0);
    ASSERT_TRUE(ini.writeString(QStringLiteral("Load Options"), QStringLiteral("FilterIndex"), QStringLiteral("49")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Logging Options"), QStringLiteral("InitialDirectory"),
                                QStringLiteral("/home/u/My Logs")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Load Options"), QStringLiteral("InitialDirectory"),
                                QStringLiteral("/img")));
    EXPECT_EQ(readRaw(), QByteArray("[Load Options]\n"
                                    "FilterIndex=49\n"
                                    "InitialDirectory=/img\n"
                                    "\n"
                                    "[Logging Options]\n"
                                    "InitialDirectory=/home/u/My Logs\n"));
}

TEST_F(IniFileTest, RewriteReplacesOneValueAndKeepsEverythingElse)
{
    writeRaw("; kept comment\r\n[ANN]\r\nDefaultMarkXPos = 5\r\nstray line\r\n\r\n[PrintVars]\r\nCopies=2\r\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("ann"), QStringLiteral("defaultmarkxpos"), QStringLiteral("9")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("ANN"), QStringLiteral("DefaultMarkYPos"), QStringLiteral("7")));
    EXPECT_EQ(readRaw(), QByteArray("; kept comment\n[ANN]\ndefaultmarkxpos=9\nstray line\nDefaultMarkYPos=7\n\n"
                                    "[PrintVars]\nCopies=2\n"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("ANN"), QStringLiteral("DefaultMarkXPos"), 0), 9);
}

TEST_F(IniFileTest, UnwritablePlaceIsReportedAndLeavesNothingBehind)
{
    // The folder the file should live in is a plain file.
    writeRaw("[A]\nk=1\n");
    IniFile ini(path() + QStringLiteral("/Inner.ini"));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_EQ(readRaw(), QByteArray("[A]\nk=1\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("none")), QStringLiteral("none"));
}

}  // namespace
}  // namespace zelvora
