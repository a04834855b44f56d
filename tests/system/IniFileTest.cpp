/*
 * Checks the INI reader and writer against a file in a fresh temporary folder. Lookups match
 * sections and keys without regard to case and ignore spaces around names, values and brackets.
 * Values convert only when they are whole numbers. A write replaces or adds a single line and
 * leaves every other byte of the file as it was, including non-UTF-8 bytes and CR LF line ends.
 * The fixture writes raw bytes in and reads them back so file contents can be compared exactly. A
 * write that cannot reach its file returns false, and reads then fall back to defaults.
 */
#include "platform/system/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace zelvora {
namespace {

// Each test gets its own QTemporaryDir, which removes itself and everything in it when the fixture
// is destroyed.
class IniFileTest : public ::testing::Test {
protected:
    // The sub folder does not exist until writeRaw makes it, so a test that never calls writeRaw
    // starts with neither the folder nor the file.
    QString path() const { return dir.filePath(QStringLiteral("sub/Test.ini")); }
    void writeRaw(const QByteArray& bytes)
    {
        // mkpath creates the missing folder so the file can be opened for writing.
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        QFile f(path());
        // ASSERT inside a void helper returns only from the helper; the test itself carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readRaw() const
    {
        QFile f(path());
        // "<missing>" tells an absent file apart from an empty one in the comparisons.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsOddInput)
{
    // The input covers a key before any section, a padded section header and key, a line without
    // '=', a ';' comment line, a value with spaces, an empty value, CR LF ends, and a last line
    // with no line end.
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
    // nullopt means the key is not found. QString() means it is found with an empty value. A
    // comment line and the key above every section are both unreachable.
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
    // "12abc" reads back as text, but it is not a whole number, so readInteger gives the default
    // 7; the empty value does the same.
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
    // Spaces around the number and a leading sign are accepted. Hex, fractions, an inner space, a
    // lone sign and a value past the int64 range, here 23 digits, all give nullopt.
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

// Reading a missing file gives the default. The first write creates the folder and the file. A new
// section is put after a blank line. A new key in an existing section goes after that section's
// last key, before the blank line, and every line ends in LF.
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
    // The key has spaces around '=', the section is followed by a stray line and a blank line, and
    // every line ends in CR LF.
    writeRaw("; kept comment\r\n[ANN]\r\nDefaultMarkXPos = 5\r\nstray line\r\n\r\n[PrintVars]\r\nCopies=2\r\n");
    IniFile ini(path());
    // The lower-case names find the existing entry. The line is rewritten with the names as given
    // in the call and without the spaces.
    ASSERT_TRUE(ini.writeString(QStringLiteral("ann"), QStringLiteral("defaultmarkxpos"), QStringLiteral("9")));
    // The new key lands after the stray line, the section's last non-blank line, and takes the
    // file's CR LF ending.
    ASSERT_TRUE(ini.writeString(QStringLiteral("ANN"), QStringLiteral("DefaultMarkYPos"), QStringLiteral("7")));
    EXPECT_EQ(readRaw(), QByteArray("; kept comment\r\n[ANN]\r\ndefaultmarkxpos=9\r\nstray line\r\n"
                                    "DefaultMarkYPos=7\r\n\r\n[PrintVars]\r\nCopies=2\r\n"));
    // Reading with the file's original case finds the rewritten value.
    EXPECT_EQ(ini.readInteger(QStringLiteral("ANN"), QStringLiteral("DefaultMarkXPos"), 0), 9);
}

TEST_F(IniFileTest, LinesAWriteDoesNotChangeKeepTheirBytesEvenWhenNotUtf8)
{
    // A Latin-1 path in the recent-file list (0xFC is u-umlaut) and a Latin-1 comment.
    const QByteArray latin1 = "[Recent File List]\nFile1=/data/M\xfcller/cells.zlv\n; Gr\xfc\xdf" "e\n"
                              "[Settings]\nPreviewPages=1\n";
    struct Case {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;  // nullptr: the value as read back
        QByteArray after;
    };
    // Covers another key changed, a new section, a key added next to the Latin-1 line, the value
    // written back as read, the Latin-1 line itself replaced (it becomes the value's UTF-8 bytes),
    // CR LF kept, and a missing final LF added before the new line.
    const Case cases[] = {
        {"another key changed", latin1, "Settings", "PreviewPages", "2",
         "[Recent File List]\nFile1=/data/M\xfcller/cells.zlv\n; Gr\xfc\xdf" "e\n[Settings]\nPreviewPages=2\n"},
        {"a section added", latin1, "PrintVars", "Copies", "3",
         latin1 + "\n[PrintVars]\nCopies=3\n"},
        {"a key added beside it", latin1, "Recent File List", "File2", "/b.zlv",
         "[Recent File List]\nFile1=/data/M\xfcller/cells.zlv\n; Gr\xfc\xdf" "e\nFile2=/b.zlv\n"
         "[Settings]\nPreviewPages=1\n"},
        {"the key set to what it reads as", latin1, "Recent File List", "File1", nullptr, latin1},
        {"the line itself replaced", "[A]\nk=\xe9t\xe9\nj=x\n", "A", "k", "\xc3\xa9t\xc3\xa9",
         "[A]\nk=\xc3\xa9t\xc3\xa9\nj=x\n"},
        {"CR LF line ends kept and followed", "[A]\r\nk=\xe9\r\n", "A", "n", "1", "[A]\r\nk=\xe9\r\nn=1\r\n"},
        {"no line feed at the end", "[A]\nk=\xe9", "A", "j", "1", "[A]\nk=\xe9\nj=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(c.before);
        IniFile ini(path());
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        // With no value in the case, the key's current value is read and written back, and the
        // file must stay byte for byte the same.
        const QString value = c.value != nullptr ? QString::fromUtf8(c.value)
                                                 : ini.value(section, key).value_or(QStringLiteral("<missing>"));
        ASSERT_TRUE(ini.writeString(section, key, value));
        EXPECT_EQ(readRaw(), c.after);
        // The same object reads back what it just wrote.
        EXPECT_EQ(ini.value(section, key), value);
    }
}

TEST_F(IniFileTest, UnwritablePlaceIsReportedAndLeavesNothingBehind)
{
    // The folder the file should live in is a plain file.
    writeRaw("[A]\nk=1\n");
    // The folder part of this path is the plain file writeRaw made, so no file can be created
    // under it.
    IniFile ini(path() + QStringLiteral("/Inner.ini"));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
    // The failed write leaves the existing file's bytes untouched.
    EXPECT_EQ(readRaw(), QByteArray("[A]\nk=1\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("none")), QStringLiteral("none"));
}

}  // namespace
}  // namespace zelvora
