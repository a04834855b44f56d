/*
 * Tests MarkCommands against the real annotation kit and imaging library. Each test scripts the
 * modal dialogs through MarkDialogs, runs a command on a ToolTarget from MarkHost, and then reads
 * the new mark's record and blocks back through the kit's query calls. The fixture points the
 * config directory at a fresh temporary directory and creates a 24-bit, 64 by 80 image. It also
 * pins the random source to 5, so any generated points come out the same on every run. The helpers
 * ints, zeros and text build the expected block bytes. programBlocks drops the kit's own blocks,
 * so each comparison covers only what the command wrote.
 */
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/MarkBlocks.h"
#include "platform/annotation/TextBlock.h"
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/system/IniFile.h"
#include "tests/support/DepthImages.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tools/imagetools/ImageToolsPickPaletteDlg.h"
#include "tools/imagetools/ImageToolsPickRgbDlg.h"
#include "tools/imagetools/ImageToolsState.h"
#include "tools/marks/MarkCommands.h"
#include "tools/marks/PositionMarkDlg.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

using namespace zelvora;
using annotation::MarkAttributes;
using annotation::MarkColour;
using zelvora::test::createDepthImage;
using zelvora::test::depthValue;

namespace {

// The program side, scripted: the image, and the repaints and reports asked for.
class MarkHost : public ToolHost {
public:
    // Handle 0 stands for "no image"; some tests set it so that every command fails on the kit
    // call.
    imaging::ImageHandle image = 0;
    int repaints = 0;
    int reports = 0;
    std::vector<int> reportedCodes;  // the error stack's codes at the last report

    // What a command of the view is handed.
    [[nodiscard]] ToolTarget target() { return ToolTarget(image, {}, {}, [this] { ++repaints; }); }
    // Takes a fresh snapshot of the whole error stack at each call, so reportedCodes holds only
    // what was pending at the latest report. An entry whose ErrorStackGet call fails is skipped
    // rather than recorded.
    void reportErrors(QWidget*) override
    {
        ++reports;
        // Without this clear, the codes from earlier reports would pile up, and the single-code
        // checks would fail on the second command.
        reportedCodes.clear();
        for (int i = 0; i < imaging::ErrorStackCount(); ++i) {
            imaging::ErrorEntry entry;
            if (imaging::ErrorStackGet(i, entry) == 0)
                reportedCodes.push_back(entry.code);
        }
    }
    std::unique_ptr<QPrinter> createPrinter() override { return nullptr; }
};

// The dialogs, scripted: each modal dialog is answered by the next script entry
// (cancelled when the script has run dry).
class MarkDialogs : public test::ScriptedDialogs {
public:
    // Entries are used front to back, one per modal dialog. Each entry receives the live dialog,
    // and the int it returns becomes the dialog's result.
    std::deque<std::function<int(QDialog&)>> dialogScript;
    int dialogsShown = 0;

protected:
    // dialogsShown counts every dialog, including those cancelled because the script is empty, so
    // tests can tell "no dialog" apart from "dialog cancelled".
    int execModal(QDialog& dialog) override
    {
        ++dialogsShown;
        if (dialogScript.empty())
            return QDialog::Rejected;
        // The entry is moved out before pop_front, because popping destroys the stored function.
        const auto answer = std::move(dialogScript.front());
        dialogScript.pop_front();
        return answer(dialog);
    }
};

// Answers "Position Mark" with the four texts.
std::function<int(QDialog&)> answerPosition(const QString& x, const QString& y, const QString& w, const QString& h)
{
    // Captures by value, so the four texts outlive the call that built the answer.
    return [=](QDialog& dialog) {
        auto* position = qobject_cast<PositionMarkDlg*>(&dialog);
        // If another dialog type arrives, the EXPECT records the failure and the Rejected return
        // avoids using a null pointer.
        EXPECT_NE(position, nullptr);
        if (position == nullptr)
            return int(QDialog::Rejected);
        position->xEdit().setText(x);
        position->yEdit().setText(y);
        position->widthEdit().setText(w);
        position->heightEdit().setText(h);
        // Calls the dialog's own accept, so its parsing and ini writing run as they would for a
        // user's OK.
        position->accept();
        return int(QDialog::Accepted);
    };
}

// Writes each value as four bytes, least significant first. For example, ints({1}) gives 01 00 00
// 00, and ints({-1}) gives ff ff ff ff through the unsigned cast.
QByteArray ints(std::initializer_list<std::int32_t> values)
{
    QByteArray out;
    for (const std::int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.append(static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xff));
    return out;
}
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}
// A text block as a writer hands it over: the head, the text, its NUL and 3 zeros.
QByteArray text(std::int32_t orientation, const char* content)
{
    // The fourth head value counts the text's NUL. For "#1", this gives ints({0, 0, 0, 3}) + "#1"
    // + 4 zero bytes, which is 22 bytes. QByteArray(content) stops before the NUL, so zeros(4)
    // supplies the NUL and the 3 padding bytes.
    const auto length = static_cast<std::int32_t>(std::strlen(content));
    return ints({orientation, 0, 0, length + 1}) + QByteArray(content) + zeros(4);
}

// A failing query is reported by the EXPECT, and the empty array is still returned, so the
// caller's comparison fails as well.
QByteArray blockOf(imaging::ImageHandle image, annotation::MarkHandle mark, const annotation::BlockName& name)
{
    QByteArray data;
    std::int32_t size = -1;
    EXPECT_EQ(annotation::ANN_mark_block_query(image, mark, name, &data, size), 0);
    return data;
}

// The program's blocks of a mark, without the two the kit adds itself.
std::map<QByteArray, QByteArray> programBlocks(imaging::ImageHandle image, annotation::MarkHandle mark)
{
    std::map<QByteArray, QByteArray> blocks;
    annotation::BlockName name;
    // Walks the names with first and next until the kit hands back a null name.
    EXPECT_EQ(annotation::ANN_mark_block_first(image, mark, name), 0);
    while (!name.isNull()) {
        if (!(name == annotation::block_name::kIndex) && !(name == annotation::block_name::kGroup))
            blocks[name.text()] = blockOf(image, mark, name);
        EXPECT_EQ(annotation::ANN_mark_block_next(image, mark, name), 0);
    }
    return blocks;
}

// The members are built in declaration order, so marks, which holds references to host, dialogs
// and state, must stay declared after them.
class MarkCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zelvora::test::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        // Every test gets its own settings directory, so no test reads a settings file written by
        // another.
        qputenv("ZELVORA_CONFIG_DIR", dir.path().toUtf8());
        // Arguments are bits, width, height, as in the later call createDepthImage(c.bits, width,
        // height).
        host.image = createDepthImage(24, 64, 80);
        ASSERT_NE(host.image, 0);
        marks.setIniPath(iniPath());
        // A fixed random value makes the random-walk points repeatable; the walk table below
        // depends on it.
        marks.setRandom([] { return 5; });
    }
    void TearDown() override
    {
        // Deletes whatever host.image holds at this point, so tests that zero the handle must
        // restore it first.
        imaging::ImageDelete(host.image);
        qunsetenv("ZELVORA_CONFIG_DIR");
    }
    [[nodiscard]] QString iniPath() const { return dir.filePath(QStringLiteral("Toolkit.ini")); }

    // Uses EXPECT rather than ASSERT, so a failed query gives a default record, and the field
    // checks that follow then fail too.
    MarkAttributes created()
    {
        MarkAttributes record;
        EXPECT_EQ(annotation::ANN_mark_query(host.image, marks.currentMark(), record), 0);
        return record;
    }

    QTemporaryDir dir;
    MarkHost host;
    MarkDialogs dialogs;
    ImageToolsState state;
    MarkCommands marks{host, dialogs, state};
};

}  // namespace

// ---- "Position Mark" --------------------------------------------------------------

TEST_F(MarkCommandsTest, PositionMarkMakesTheRectangleAndRemembersTheValues)
{
    // A fresh ini file offers 0, 0, 100, 100.
    dialogs.dialogScript.push_back([](QDialog& dialog) {
        // A dynamic_cast to a reference throws std::bad_cast if another dialog is shown, and that
        // fails the test.
        auto& position = dynamic_cast<PositionMarkDlg&>(dialog);
        EXPECT_EQ(position.windowTitle(), QStringLiteral("Position Mark"));
        EXPECT_EQ(position.xEdit().text(), QStringLiteral("0"));
        EXPECT_EQ(position.yEdit().text(), QStringLiteral("0"));
        EXPECT_EQ(position.widthEdit().text(), QStringLiteral("100"));
        EXPECT_EQ(position.heightEdit().text(), QStringLiteral("100"));
        return answerPosition(QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"))(dialog);
    });
    marks.OnCreateMark(MarkCommands::kFilledRectangle, host.target());
    ASSERT_NE(marks.currentMark(), annotation::kNoMark);
    const MarkAttributes record = created();
    // The right and bottom edges are origin plus size: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(record.left, 10);
    EXPECT_EQ(record.top, 20);
    EXPECT_EQ(record.right, 40);
    EXPECT_EQ(record.bottom, 60);

    const IniFile ini(iniPath());
    // The four entries are stored exactly as they were typed.
    EXPECT_EQ(ini.value("ANN", "DefaultMarkXPos"), QStringLiteral("10"));
    EXPECT_EQ(ini.value("ANN", "DefaultMarkYPos"), QStringLiteral("20"));
    EXPECT_EQ(ini.value("ANN", "DefaultMarkWidth"), QStringLiteral("30"));
    EXPECT_EQ(ini.value("ANN", "DefaultMarkHeight"), QStringLiteral("40"));

    // The next run starts from them.
    dialogs.dialogScript.push_back([](QDialog& dialog) {
        auto& position = dynamic_cast<PositionMarkDlg&>(dialog);
        EXPECT_EQ(position.xEdit().text(), QStringLiteral("10"));
        EXPECT_EQ(position.heightEdit().text(), QStringLiteral("40"));
        // Cancelling this second run only checks the prefilled values; dialogsShown confirms the
        // dialog still appeared.
        return int(QDialog::Rejected);
    });
    marks.OnCreateMark(MarkCommands::kFilledRectangle, host.target());
    EXPECT_EQ(dialogs.dialogsShown, 2);
}

TEST_F(MarkCommandsTest, CancelCreatesNothingAndLeavesTheIniAlone)
{
    // Only two keys are present, so a write on cancel would show up as changed values or an added
    // key.
    const QByteArray before = "[ANN]\nDefaultMarkXPos=7\nDefaultMarkWidth=9\n";
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    dialogs.dialogScript.push_back([](QDialog& dialog) {
        auto& position = dynamic_cast<PositionMarkDlg&>(dialog);
        EXPECT_EQ(position.xEdit().text(), QStringLiteral("7"));
        EXPECT_EQ(position.widthEdit().text(), QStringLiteral("9"));
        // The edit to 99 before rejecting shows that typed values are dropped on cancel.
        position.xEdit().setText(QStringLiteral("99"));
        position.reject();
        return int(QDialog::Rejected);
    });
    marks.OnCreateMark(MarkCommands::kStraightLine, host.target());
    std::int32_t count = -1;
    ASSERT_EQ(annotation::ANN_mark_count(host.image, count), 0);
    EXPECT_EQ(count, 0);
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is compared byte for byte, so even a rewrite with the same values would be caught.
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(MarkCommandsTest, PositionMarkReadsOddEntriesSafely)
{
    struct Case {
        const char* x;
        const char* width;
        std::int32_t left;
        std::int32_t right;
        const char* storedX;
    };
    // In the fourth case, 4294967295 is beyond the int32 range and is read as 2147483647; right
    // then stays at that same largest value. In the fifth case, 2147483000 + 5000 would reach
    // 2147488000, so right stops at 2147483647.
    const Case cases[] = {
        {"abc", "5", 0, 5, "0"},                                  // no number reads as 0
        {"-5", "5", 0, 5, "0"},                                   // no sign in an unsigned entry
        {" 12 ", "3", 12, 15, "12"},                              // blanks around digits
        {"4294967295", "10", 2147483647, 2147483647, "2147483647"},  // too large: the largest
        {"2147483000", "5000", 2147483000, 2147483647, "2147483000"},  // the sum stops there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        MarkAttributes bounds;
        // Built directly, without a command. The dialog writes the parsed values into bounds and
        // the ini file on accept, and leaves y and height at their prefilled values.
        PositionMarkDlg dialog(bounds, iniPath());
        dialog.xEdit().setText(QString::fromLatin1(c.x));
        dialog.widthEdit().setText(QString::fromLatin1(c.width));
        dialog.accept();
        EXPECT_EQ(bounds.left, c.left);
        EXPECT_EQ(bounds.right, c.right);
        EXPECT_GE(bounds.right, bounds.left);
        // The stored entry is the parsed value, not the typed text. For example, " 12 " is stored
        // as "12".
        EXPECT_EQ(IniFile(iniPath()).value("ANN", "DefaultMarkXPos"), QString::fromLatin1(c.storedX));
    }
}

// ---- the marks of every command -----------------------------------------------------

TEST_F(MarkCommandsTest, EveryCommandMakesItsMarkAndBlocks)
{
    // Bounds 10, 20, 40, 60: the points reach (29, 39). random() gives 5 throughout.
    imaging::DibHeader header;
    ASSERT_EQ(imaging::ImageGetDibHeader(host.image, header), 0);
    // If the header holds 0, the test expects the command to use the fixed value 11811 instead.
    const std::int32_t xppm = header.xPelsPerMeter != 0 ? header.xPelsPerMeter : 11811;
    const std::int32_t yppm = header.yPelsPerMeter != 0 ? header.yPelsPerMeter : 11811;

    const MarkColour red = MarkColour::fromRgb(255, 0, 0);
    const MarkColour green = MarkColour::fromRgb(0, 255, 0);
    const MarkColour blue = MarkColour::fromRgb(0, 0, 255);
    const MarkColour yellow = MarkColour::fromRgb(255, 255, 0);
    // A default-constructed MarkColour is the expected secondary colour wherever no background is
    // set.
    const MarkColour black{};
    const MarkColour grey = MarkColour::fromRgb(192, 192, 192);
    // Shared by commands 110 and 114, which write identical point data for the same bounds.
    const QByteArray star = ints({6, 6, 2, 20, 21, 39, 14, 9, 7, 39, 26, 20, 2, 20});
    // r mod 6 = 5: every step is +6, held at the far edge.
    QByteArray walk = ints({256, 256, 0, 0, 6, 6, 12, 12, 18, 18, 24, 24, 29, 30, 29, 36});
    // The head and the first 7 points are listed above; this loop appends (29, 39) for points 7
    // through 255, giving 256 points of 8 bytes each.
    for (int i = 7; i < 256; ++i)
        walk += ints({29, 39});

    struct Case {
        int id;
        std::int32_t type;
        MarkColour primary;
        MarkColour secondary;
        std::int32_t lineWidth;
        std::int32_t fontHeight;
        // fontHeight 0 means the mark is expected to carry an all-default LogFont.
        std::map<QByteArray, QByteArray> blocks;
    };
    // Keyed by command id. Every case answers Position Mark with the same rectangle, from which
    // all the expected points derive.
    const std::vector<Case> cases = {
        {107, 6, red, black, 0, 0, {}},
        {108, 5, red, black, 3, 0, {}},
        // two points in room for three: 32 bytes
        {109, 3, red, black, 2, 0, {{"OiAnoDat", ints({3, 2, 29, 0, 0, 39, 0, 0})}}},
        {110, 502, blue, black, 25, 0, {{"OiAnoDat", star}}},
        {31771, 502, blue, black, 1, 0, {{"OiAnoDat", walk}}},
        {112, 504, yellow, black, 0, 0, {}},
        {113, 505, red, black, 3, 0, {}},
        {114, 500, green, black, 0, 0, {{"OiAnoDat", star}}},
        {115, 501, green, black, 2, 0, {{"OiAnoDat", ints({3, 3, 14, 0, 0, 39, 29, 39})}}},
        {116, 507, red, black, 0, 0, {}},
        {118, 506, red, black, 2, 0, {{"OiAnoDat", ints({1, 15, 25, 0}) + zeros(16) + ints({2, 2, 29, 0, 0, 39})}}},
        {122, 9, black, black, 0, -15, {{"OiAnText", text(2700, "The date is: %d, The time is: %t")}}},
        {123, 512, grey, black, 0, -15, {{"OiAnText", text(0, "Button")}}},
        {159, 10, yellow, black, 0, -15, {{"OiAnText", text(900, "This is an Attach-A-Note Mark")}}},
        {164, 513, red, yellow, 0, 10, {{"OiAnText", text(0, "#1")}}},
        {177, 509, black, black, 0, 0, {{"OiAnoDat", zeros(52)}}},
        {179, 510, red, black, 2, 10,
         {{"OiAnoDat", ints({1000, xppm, 1000, yppm, 25, 25, 2}) + zeros(16) + ints({29, 0, 0, 39})},
          {"OiAnText", text(0, "%d mm")}}},
        {181, 511, red, black, 2, -18,
         {{"OiAnoDat", ints({1000, xppm, 1000, yppm, 50, 0}) + zeros(16) + ints({0, 20, 29, 39, 15, 0})}}},
    };
    std::set<int> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        covered.insert(c.id);
        dialogs.dialogScript.push_back(answerPosition("10", "20", "30", "40"));
        marks.OnCreateMark(c.id, host.target());
        const MarkAttributes record = created();
        EXPECT_EQ(record.markType, c.type);
        EXPECT_EQ(record.primaryColor, c.primary);
        EXPECT_EQ(record.secondaryColor, c.secondary);
        EXPECT_EQ(record.lineWidth, c.lineWidth);
        EXPECT_EQ(record.highlight, 0);
        EXPECT_EQ(record.visible, 1);
        // MarkFont builds the expected font only for the text-bearing kinds with a nonzero height.
        EXPECT_EQ(record.font, c.fontHeight != 0 ? MarkFont(c.fontHeight) : annotation::LogFont{});
        EXPECT_EQ(programBlocks(host.image, marks.currentMark()), c.blocks);
    }
    const auto ids = MarkCommands::CreateMarkCommands();
    // Comparing the sets means every command from CreateMarkCommands has a case, and no case uses
    // an id the list lacks.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), covered);
}

TEST_F(MarkCommandsTest, TextFontIsArialNormal)
{
    // Checks MarkFont field by field, so a change in any single default shows up here.
    const annotation::LogFont font = MarkFont(-15);
    EXPECT_EQ(font.height, -15);
    EXPECT_EQ(font.width, 0);
    EXPECT_EQ(font.weight, 400);
    EXPECT_EQ(font.italic + font.underline + font.strikeOut, 0);
    EXPECT_EQ(font.charSet, 1);
    EXPECT_EQ(font.outPrecision, 7);
    EXPECT_EQ(font.clipPrecision, 0);
    EXPECT_EQ(font.quality, 0);
    EXPECT_EQ(font.pitchAndFamily, 0x20);
    EXPECT_EQ(font.face(), "Arial");
}

TEST_F(MarkCommandsTest, PinUpTextCountsUpForTheRun)
{
    // Each successful Pin-Up Text run advances the counter, and its text block carries the number
    // as "#n".
    for (const char* expected : {"#1", "#2", "#3"}) {
        dialogs.dialogScript.push_back(answerPosition("1", "1", "5", "5"));
        marks.OnCreateMark(MarkCommands::kPinUpText, host.target());
        EXPECT_EQ(blockOf(host.image, marks.currentMark(), annotation::block_name::kText), text(0, expected));
    }
    // A cancelled command counts nothing.
    marks.OnCreateMark(MarkCommands::kPinUpText, host.target());
    // The fourth call finds the script empty, so its dialog is cancelled and the count stays at 3.
    EXPECT_EQ(marks.pinUpCount(), 3);
}

TEST_F(MarkCommandsTest, ZeroSizeMarksHaveNoNegativePoints)
{
    for (const int id : {MarkCommands::kStraightLine, MarkCommands::kStar, MarkCommands::kHollowPolygon,
                         MarkCommands::kRandomWalk, MarkCommands::kArrow, MarkCommands::kRuler,
                         MarkCommands::kProtractor}) {
        SCOPED_TRACE(id);
        // With width and height 0, right equals left at 5 and bottom equals top at 6.
        dialogs.dialogScript.push_back(answerPosition("5", "6", "0", "0"));
        marks.OnCreateMark(id, host.target());
        const MarkAttributes record = created();
        EXPECT_EQ(record.right, 5);
        EXPECT_EQ(record.bottom, 6);
        const QByteArray data = blockOf(host.image, marks.currentMark(), annotation::block_name::kMarkData);
        // The points are the block's tail: every coordinate is 0.
        const int pointBytes = id == MarkCommands::kRandomWalk ? 256 * 8 : id == MarkCommands::kStar ? 48
                               : id == MarkCommands::kHollowPolygon                                  ? 24
                               : id == MarkCommands::kProtractor                                     ? 24
                               : id == MarkCommands::kStraightLine                                   ? 24
                                                                                                     : 16;
        EXPECT_EQ(data.right(pointBytes), zeros(pointBytes));
    }
}

TEST_F(MarkCommandsTest, EncryptionTakesThePasswordFromTheProgramSettings)
{
    {
        QFile file(IniFile::programPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The stored password runs past 31 characters, so the truncation below is exercised.
        file.write("[Annotation]\nEncryptionPassword=open sesame and a good deal more text\n");
    }
    dialogs.dialogScript.push_back(answerPosition("0", "0", "4", "4"));
    // The expected block is 52 bytes: 20 zero bytes, then the password's first 31 characters, then
    // a NUL.
    marks.OnCreateMark(MarkCommands::kEncryption, host.target());
    // At most 31 characters, NUL-padded to 32.
    EXPECT_EQ(blockOf(host.image, marks.currentMark(), annotation::block_name::kMarkData),
              zeros(20) + QByteArray("open sesame and a good deal mor") + zeros(1));
}

TEST_F(MarkCommandsTest, AViewWithoutAnImageIsToldInvalidHandleAfterTheDialog)
{
    // The real handle is put back at the end, so TearDown deletes the image.
    const imaging::ImageHandle kept = host.image;
    host.image = 0;
    // Each mark command asks for the position, then its creation fails and is reported.
    int expectedReports = 0;
    for (const int id : MarkCommands::CreateMarkCommands()) {
        SCOPED_TRACE(id);
        dialogs.dialogScript.push_back(answerPosition("1", "2", "3", "4"));
        marks.OnCreateMark(id, host.target());
        // The position dialog still appears before each failure, so dialogs and reports both
        // advance by one per command.
        EXPECT_EQ(dialogs.dialogsShown, ++expectedReports);
        EXPECT_EQ(host.reports, expectedReports);
        // Exactly one pending code, so each failure reaches the stack only once.
        EXPECT_EQ(host.reportedCodes, std::vector<int>{imaging::error::kInvalidHandle});
        EXPECT_NE(state.lastImageError, 0);
    }
    // Cancel in "Position Mark" tries nothing.
    marks.OnCreateMark(MarkCommands::kStraightLine, host.target());
    EXPECT_EQ(host.reports, expectedReports);
    EXPECT_EQ(marks.pinUpCount(), 0);  // a Pin-Up Text that was not made counts nothing

    // The pixel commands have no depth to choose their value dialog by: the failure
    // is told at once, and the view is redrawn as after any run.
    const int shownBefore = dialogs.dialogsShown;
    // Runs Equal first and AtLeast second.
    for (const bool atLeast : {false, true}) {
        // Cleared so each check sees only its own run's report.
        host.reportedCodes.clear();
        atLeast ? marks.OnMarkPixelsAtLeast(host.target()) : marks.OnMarkPixelsEqual(host.target());
        EXPECT_EQ(host.reportedCodes, std::vector<int>{imaging::error::kInvalidHandle});
    }
    EXPECT_EQ(dialogs.dialogsShown, shownBefore);
    EXPECT_EQ(host.reports, expectedReports + 2);
    // Two repaints: one after each pixel command, even though both failed.
    EXPECT_EQ(host.repaints, 2);
    host.image = kept;
}

// ---- the number text mark -------------------------------------------------------------

TEST_F(MarkCommandsTest, NumberTextMarkIsARedTextOfTheNumber)
{
    struct Case {
        std::int32_t x;
        std::int32_t y;
        std::int16_t number;
        std::int32_t visible;
        std::int32_t right;
        std::int32_t bottom;
        const char* text;
    };
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    // Expected right and bottom are origin plus 20. For example, (10, 20) gives (30, 40) and (-5,
    // 3) gives (15, 23). In the last case, 2147483642 + 20 overflows, so right stops at the
    // largest int32.
    const Case cases[] = {
        {10, 20, 7, 1, 30, 40, "7"},
        {0, 0, -32768, 0, 20, 20, "-32768"},
        {-5, 3, 32767, 1, 15, 23, "32767"},
        {kLargest - 5, kLargest, 0, 1, kLargest, kLargest, "0"},  // the bounds stop at the end of the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Returns 0 on success and never opens a dialog.
        EXPECT_EQ(marks.CreateNumberTextMark(host.target(), c.x, c.y, c.number, c.visible), 0);
        const MarkAttributes record = created();
        EXPECT_EQ(record.markType, annotation::mark_type::kTypedText);
        EXPECT_EQ(record.primaryColor, MarkColour::fromRgb(255, 0, 0));
        EXPECT_EQ(record.secondaryColor, MarkColour{});
        EXPECT_EQ(record.lineWidth, 0);
        EXPECT_EQ(record.font, MarkFont(-5));
        EXPECT_EQ(record.left, c.x);
        EXPECT_EQ(record.top, c.y);
        EXPECT_EQ(record.right, c.right);
        EXPECT_EQ(record.bottom, c.bottom);
        EXPECT_EQ(record.visible, c.visible);
        EXPECT_EQ(record.highlight, 0);
        const std::map<QByteArray, QByteArray> expected = {{"OiAnText", text(0, c.text)}};
        EXPECT_EQ(programBlocks(host.image, marks.currentMark()), expected);
    }
    EXPECT_EQ(dialogs.dialogsShown, 0);

    // Without an image the creation's error count comes back; nothing is reported.
    const imaging::ImageHandle kept = host.image;
    host.image = 0;
    // Returns the number of errors from the creation (here 1) and leaves them on the stack for the
    // caller.
    EXPECT_EQ(marks.CreateNumberTextMark(host.target(), 1, 1, 1, 1), 1);
    imaging::ErrorEntry entry;
    ASSERT_EQ(imaging::ErrorStackGet(0, entry), 0);
    EXPECT_EQ(entry.code, imaging::error::kInvalidHandle);
    // Reporting is left to the caller, so the host sees no report.
    EXPECT_EQ(host.reports, 0);
    host.image = kept;
    std::int32_t count = -1;
    ASSERT_EQ(annotation::ANN_mark_count(host.image, count), 0);
    // Four marks, one per successful case; the call without an image added none.
    EXPECT_EQ(count, 4);
}

// ---- marking pixels ---------------------------------------------------------------------

TEST_F(MarkCommandsTest, MarkingPixelsHighlightsEveryMatchingPixel)
{
    struct Case {
        int bits;
        bool atLeast;
        std::uint8_t wanted;
    };
    const Case cases[] = {{8, false, 0}, {8, true, 200}, {24, false, 0}, {24, true, 230}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << (c.atLeast ? " at least " : " equal ") << int(c.wanted));
        const int width = 9;
        const int height = 7;
        // Each case gets its own host, dialogs, state and image of the case's depth, so its marks
        // are counted apart from the fixture's image.
        MarkHost pixelHost;
        MarkDialogs pixelDialogs;
        pixelHost.image = createDepthImage(c.bits, width, height);
        ASSERT_NE(pixelHost.image, 0);
        ImageToolsState pixelState;
        MarkCommands pixelMarks(pixelHost, pixelDialogs, pixelState);

        // Equal looks for the value of a pixel that is there; its red and green do
        // not count.
        const std::uint8_t wanted = c.atLeast ? c.wanted : depthValue(c.bits, 4, 3)[0];
        pixelDialogs.dialogScript.push_back([&](QDialog& dialog) {
            // The value dialog depends on depth: the RGB dialog for 24 bits, and the palette list
            // for 8 bits, where the row number is the value.
            if (c.bits == 24) {
                auto& pick = dynamic_cast<ImageToolsPickRgbDlg&>(dialog);
                pick.redEdit().setText(QStringLiteral("1"));
                pick.greenEdit().setText(QStringLiteral("2"));
                pick.blueEdit().setText(QString::number(wanted));
                pick.accept();
            } else {
                auto& pick = dynamic_cast<ImageToolsPickPaletteDlg&>(dialog);
                pick.paletteList().setCurrentRow(wanted);
                pick.accept();
            }
            return int(QDialog::Accepted);
        });
        c.atLeast ? pixelMarks.OnMarkPixelsAtLeast(pixelHost.target()) : pixelMarks.OnMarkPixelsEqual(pixelHost.target());

        std::set<std::pair<int, int>> expected;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t v = depthValue(c.bits, x, y)[0];
                if (c.atLeast ? v >= wanted : v == wanted)
                    expected.insert({x, y});
            }
        ASSERT_FALSE(expected.empty());
        // Asserting the match set is neither empty nor everything lets the test tell real marking
        // apart from marking nothing or every pixel.
        ASSERT_LT(expected.size(), static_cast<std::size_t>(width * height));

        std::set<std::pair<int, int>> marked;
        annotation::MarkHandle mark = annotation::kNoMark;
        MarkAttributes record;
        // Visits every mark on the image through first and next until kNoMark.
        ASSERT_EQ(annotation::ANN_mark_first(pixelHost.image, mark, &record), 0);
        while (mark != annotation::kNoMark) {
            EXPECT_EQ(record.markType, annotation::mark_type::kFilledRectangle);
            EXPECT_EQ(record.primaryColor, MarkColour::fromRgb(255, 0, 0));
            EXPECT_EQ(record.highlight, 1);
            EXPECT_EQ(record.visible, 1);
            // Each match becomes a 1 by 1 filled rectangle whose left and top are the pixel's
            // coordinates.
            EXPECT_EQ(record.right - record.left, 1);
            EXPECT_EQ(record.bottom - record.top, 1);
            marked.insert({record.left, record.top});
            ASSERT_EQ(annotation::ANN_mark_next(pixelHost.image, mark, &record), 0);
        }
        EXPECT_EQ(marked, expected);
        EXPECT_EQ(pixelHost.repaints, 1);
        EXPECT_EQ(pixelHost.reports, 0);
        // The state keeps the image and depth the value dialog was chosen by.
        EXPECT_EQ(pixelState.dialogImage, pixelHost.image);
        EXPECT_EQ(pixelState.imageBitsPerPixel, c.bits);
        // Deleted per case, since TearDown only deletes the fixture's image.
        imaging::ImageDelete(pixelHost.image);
    }
}

TEST_F(MarkCommandsTest, CancelledPixelMarkingOnlyRedraws)
{
    // The script is empty, so the value dialog is cancelled; the view is still repainted once, and
    // no mark is made.
    marks.OnMarkPixelsEqual(host.target());
    std::int32_t count = -1;
    ASSERT_EQ(annotation::ANN_mark_count(host.image, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dialogs.dialogsShown, 1);
    EXPECT_EQ(host.repaints, 1);
}
