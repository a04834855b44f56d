/*
 * Tests how error reports are turned into text, shown in a window and saved to log files.
 * appendReport writes each error-stack entry as "[i] file (line) Code=c (v1, v2)", then its
 * description in CRLF lines, and ends each report with an empty line. ReportImageError reads the
 * library's global error stack and shows one report window owned by the main window; that window
 * is reused, raised and activated on every report. Saving appends a time-stamped copy of the log
 * to a chosen file and remembers its folder. The fixture points ZELVORA_CONFIG_DIR at a temporary
 * folder and builds a main window with a child widget as the view. Save dialogs and message boxes
 * are answered by ScriptedDialogs.
 */
#include "tests/support/GuiTestSupport.h"
#include "shell/ErrorReport.h"
#include "tests/support/ScriptedDialogs.h"

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ErrorStack.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/system/IniFile.h"
#include "ui/DialogUnits.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelvora {
namespace {

// Builds an entry by hand, so appendReport can be given any file, line, code and values without
// going through the library's error stack.
imaging::ErrorEntry Entry(const char* file, int line, int code, int v1, int v2)
{
    imaging::ErrorEntry e;
    e.file = QString::fromLatin1(file);
    e.line = line;
    e.code = code;
    e.value1 = v1;
    e.value2 = v2;
    return e;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a log that was never written
    // compares as empty instead of failing here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs first because QMainWindow and QWidget need a QApplication to exist.
        zelvora::test::EnsureApplication();
        qputenv("ZELVORA_CONFIG_DIR", config.path().toUtf8());
        main = std::make_unique<QMainWindow>();
        view = new QWidget(main.get());
        main->setCentralWidget(view);
    }
    void TearDown() override
    {
        // Every save dialog or message box must have been scripted through Choose, logPaths or
        // modalResults; an unscripted one counts as a failure.
        EXPECT_EQ(dialogs.unscripted, 0);
        main.reset();  // takes the report window with it
        // Cleared after each test, so entries pushed by one test never reach the next test's
        // ReportImageError.
        imaging::errorStack().clear();
        qunsetenv("ZELVORA_CONFIG_DIR");
    }
    // Answers the next `times` save dialogs with path.
    void Choose(const QString& path, int times = 1)
    {
        // Giving a count lets one path answer several saves in a row, as the save test does with
        // its button click and its direct saveLog call.
        for (int i = 0; i < times; ++i)
            dialogs.logPaths.push_back(path);
    }
    // The texts of the warning boxes shown.
    [[nodiscard]] QStringList warnings() const
    {
        QStringList texts;
        // Each modal shown must be a QMessageBox titled "Error Report"; a different one fails the
        // test, but its text is still listed.
        for (const test::ScriptedDialogs::Modal& modal : dialogs.modals) {
            EXPECT_EQ(modal.type, "QMessageBox");
            EXPECT_EQ(modal.title, QStringLiteral("Error Report"));
            texts << modal.text;
        }
        return texts;
    }

    QTemporaryDir config;
    QTemporaryDir logs;
    test::ScriptedDialogs dialogs;
    // A reference into the scripted dialogs: the folder each save dialog started in, in order.
    const QStringList& offeredFolders = dialogs.logFolders;
    std::unique_ptr<QMainWindow> main;
    QWidget* view = nullptr;
};

TEST_F(ErrorReportTest, TwoEntriesGiveOneBlockEndingInAnEmptyLine)
{
    ErrorReportWindow window(dialogs, main.get());
    // The expected text keeps "%1" in the file name literally. Code -4040 has no description, so
    // it gets "No error description".
    window.appendReport({Entry("ImageFile.cpp", 120, -2030, 2, -7), Entry("Huge %1 name.cpp", 9, -4040, 0, 0)});
    const QString first = QStringLiteral("[0] ImageFile.cpp (120) Code=-2030 (2, -7)\r\nFile open failed\r\n"
                                         "[1] Huge %1 name.cpp (9) Code=-4040 (0, 0)\r\nNo error description\r\n"
                                         "\r\n");
    EXPECT_EQ(window.logText(), first);

    // A second failure is appended below; an empty stack adds only the empty line.
    window.appendReport({Entry("Print.cpp", 31, -2600, 0, 0)});
    // Numbering starts again at [0] for each report. An empty report adds only "\r\n", after the
    // block's own closing empty line.
    window.appendReport({});
    const QString all = first + QStringLiteral("[0] Print.cpp (31) Code=-2600 (0, 0)\r\nAlpha channel is not present\r\n"
                                               "\r\n\r\n");
    EXPECT_EQ(window.logText(), all);
    auto* edit = window.findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr);
    // The text box shows the same text with LF line ends, while logText keeps CRLF.
    EXPECT_EQ(edit->toPlainText(), QString(all).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(ErrorReportTest, ReportsTheLibraryStackInOneWindowOwnedByTheMainWindow)
{
    imaging::ErrorStack& stack = imaging::errorStack();
    stack.clear();
    // Both pushes use this source line, so the expected text can name this file and this line
    // number.
    const imaging::SourceLine here = imaging::SourceLine::current();
    stack.push(imaging::error::kFileOpenFailed, 3, 4, here);
    stack.push(imaging::error::kInterruptedByUser, 0, -1, here);
    ReportImageError(view);

    ErrorReportWindow* window = ErrorReportWindow::current();
    ASSERT_NE(window, nullptr);
    // The window's parent is the main window, not the view passed to ReportImageError.
    EXPECT_EQ(window->parentWidget(), main.get());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Error Report"));
    const QString line = QString::number(here.line);
    const QString block = QStringLiteral("[0] ErrorReportTest.cpp (") + line +
                          QStringLiteral(") Code=-2030 (3, 4)\r\nFile open failed\r\n[1] ErrorReportTest.cpp (") + line +
                          QStringLiteral(") Code=-2113 (0, -1)\r\nInterrupted by user\r\n\r\n");
    EXPECT_EQ(window->logText(), block);

    // Closing hides; the next failure shows the same window with the old text kept.
    window->findChild<QPushButton*>(QStringLiteral("close"))->click();
    EXPECT_FALSE(window->isVisible());
    ReportImageError(view);
    EXPECT_EQ(ErrorReportWindow::current(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->logText(), block + block);

    // Esc hides as well and never destroys the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ErrorReportWindow::current(), window);
}

// Counts the raises (z-order changes) of a window.
class RaiseCounter : public QObject {
public:
    // Counts the ZOrderChange events the filter sees on the watched window.
    int raises = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter only counts; the base eventFilter returns false, so every event still reaches
        // the window.
        if (event->type() == QEvent::ZOrderChange)
            ++raises;
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(ErrorReportTest, EveryReportBringsTheWindowToTheFront)
{
    imaging::ErrorStack& stack = imaging::errorStack();
    stack.clear();
    stack.push(imaging::error::kFileOpenFailed);
    // The main window is shown so that it can take activation away from the report window in each
    // case.
    main->show();
    ReportImageError(view);
    ErrorReportWindow* window = ErrorReportWindow::current();
    ASSERT_NE(window, nullptr);
    RaiseCounter counter;
    window->installEventFilter(&counter);
    const auto activate = [](QWidget* w) {
        w->activateWindow();
        // processEvents lets the activation take effect before activeWindow() is checked.
        QApplication::processEvents();
    };

    // The main window comes over it, with the report still open or closed by the
    // user; the next report shows, raises and activates it each time.
    struct Case {
        const char* name;
        bool closed;
    };
    for (const Case c : {Case{"open behind the main window", false}, Case{"closed", true}}) {
        SCOPED_TRACE(c.name);
        if (c.closed)
            window->findChild<QPushButton*>(QStringLiteral("close"))->click();
        activate(main.get());
        ASSERT_EQ(QApplication::activeWindow(), main.get());
        // Counting from this point means each pass needs a new raise of its own, not one left over
        // from an earlier report.
        const int raisesBefore = counter.raises;

        ReportImageError(view);
        QApplication::processEvents();

        EXPECT_EQ(ErrorReportWindow::current(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_GT(counter.raises, raisesBefore);
        EXPECT_EQ(QApplication::activeWindow(), window);
    }
}

TEST_F(ErrorReportTest, ARealLibraryFailureIsReported)
{
    imaging::ImageHandle image = 0;
    // A nonzero return means the load failed and the library pushed its own entry. The pattern
    // accepts any file, line and values, but entry [0] must be code -2030, "File open failed".
    ASSERT_NE(imaging::ImageLoadFile(logs.filePath(QStringLiteral("missing.png")), image), 0);
    ReportImageError(view);
    ASSERT_NE(ErrorReportWindow::current(), nullptr);
    const QRegularExpression entry(QStringLiteral(R"(^\[0\] \S+ \(\d+\) Code=-2030 \(-?\d+, -?\d+\)\r\nFile open failed\r\n)"));
    EXPECT_TRUE(entry.match(ErrorReportWindow::current()->logText()).hasMatch())
        << ErrorReportWindow::current()->logText().toStdString();
    EXPECT_TRUE(ErrorReportWindow::current()->logText().endsWith(QStringLiteral("\r\n\r\n")));
}

TEST_F(ErrorReportTest, AnInterruptionAloneOpensNothing)
{
    imaging::ErrorStack& stack = imaging::errorStack();
    stack.clear();
    // A stack holding only an interruption opens no window, so current() stays null.
    stack.push(imaging::error::kInterruptedByUser);
    ReportImageError(view);
    EXPECT_EQ(ErrorReportWindow::current(), nullptr);

    // An empty stack still opens the window, with just the empty line.
    stack.clear();
    ReportImageError(view);
    ASSERT_NE(ErrorReportWindow::current(), nullptr);
    // An empty stack still opens the window, and its log is just the report's closing "\r\n".
    EXPECT_EQ(ErrorReportWindow::current()->logText(), QStringLiteral("\r\n"));
}

TEST_F(ErrorReportTest, IsSizedAsItsTemplateInDialogUnitsWhateverItHolds)
{
    // 287 x 95 dialog units of the 8-point dialog font, converted as for the other
    // dialogs; long and many lines scroll inside the text box instead.
    const QSize designed = DialogUnitsToPixels(QSize(287, 95));
    EXPECT_EQ(designed, QSize(431, 154));
    imaging::ErrorStack& stack = imaging::errorStack();
    stack.clear();
    stack.push(imaging::error::kFileOpenFailed, 3, 4);
    ReportImageError(view);
    ErrorReportWindow* window = ErrorReportWindow::current();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), designed);

    // Forty entries with 300-character file names would not fit the window, yet its size must stay
    // at the designed value.
    std::vector<imaging::ErrorEntry> many(40, Entry(std::string(300, 'x').c_str(), 1, -2030, 0, 0));
    window->appendReport(many);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), designed);
}

TEST_F(ErrorReportTest, ClearAndClipboardButtons)
{
    ErrorReportWindow window(dialogs, main.get());
    window.appendReport({Entry("a.cpp", 1, -1, 0, 0)});
    window.findChild<QPushButton*>(QStringLiteral("toClipboard"))->click();
    // The clipboard gets "\n" line ends, where logText uses "\r\n"; code -1 is described as
    // "Failure".
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[0] a.cpp (1) Code=-1 (0, 0)\nFailure\n\n"));
    window.findChild<QPushButton*>(QStringLiteral("clearLog"))->click();
    // Clear empties both the stored log text and the text box.
    EXPECT_EQ(window.logText(), QString());
    EXPECT_EQ(window.findChild<QPlainTextEdit*>()->toPlainText(), QString());
}

TEST_F(ErrorReportTest, TimeStampHasFixedWidthsAndEnglishNames)
{
    struct Case {
        int year, month, day, weekday, hour, minute, second;
        const char* expected;
    };
    // The month is 0-based like tm_mon and the weekday counts from Sunday as 0, so 5 gives "Fri".
    // The day and time fields are padded to two digits ("02", "03:04:05"), and the year is written
    // in full.
    const Case cases[] = {
        {2026, 0, 2, 5, 3, 4, 5, "### Fri Jan 02 03:04:05 2026\n"},
        {1999, 11, 31, 5, 23, 59, 59, "### Fri Dec 31 23:59:59 1999\n"},
        {2024, 1, 29, 4, 0, 0, 0, "### Thu Feb 29 00:00:00 2024\n"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        // tm_year counts from 1900, so 2026 is stored as 126.
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month;
        t.tm_mday = c.day;
        t.tm_wday = c.weekday;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(ErrorReportWindow::TimeStampLine(t), QByteArray(c.expected));
    }
}

TEST_F(ErrorReportTest, SaveLogAppendsStampedTextAndRemembersTheFolderAsChosen)
{
    const QString folder = logs.filePath(QStringLiteral("Run Logs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Error.LOG");
    // Two answers are queued: one for the Save button click and one for the direct saveLog call,
    // both to the same file.
    Choose(path, 2);

    ErrorReportWindow window(dialogs, main.get());
    window.appendReport({Entry("ImageFile.cpp", 7, -2100, 1, 2)});
    window.findChild<QPushButton*>(QStringLiteral("saveLog"))->click();
    window.saveLog();

    // The log's one block without its final "\n". Splitting the file on '\n' turns it into "[0]
    // ...\r", "Can't read file\r" and "\r".
    const QByteArray text = "[0] ImageFile.cpp (7) Code=-2100 (1, 2)\r\nCan't read file\r\n\r";
    const QRegularExpression stamp(
        QStringLiteral(R"(^### (Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) )"
                       R"(\d\d \d\d:\d\d:\d\d \d{4}$)"));
    const QByteArray bytes = ReadAll(path);
    // Each save writes a stamp line, then the text, then "\n", which gives four parts per save.
    // With the empty part after the last "\n", that makes nine.
    const QList<QByteArray> parts = bytes.split('\n');
    // stamp, "[0] ...\r", "Can't read file\r", "\r", stamp, ..., "" after the last "\n"
    ASSERT_EQ(parts.size(), 9) << bytes.toStdString();
    for (int s : {0, 4}) {
        EXPECT_TRUE(stamp.match(QString::fromLatin1(parts[s])).hasMatch()) << parts[s].toStdString();
        // The bytes right after each stamp line, and its '\n', must be the whole log text followed
        // by '\n'.
        const qsizetype start = bytes.indexOf(parts[s]) + parts[s].size() + 1;
        EXPECT_EQ(bytes.mid(start, text.size() + 1), text + '\n');
    }
    // Two saves of exactly stamp + '\n' + text + '\n' each, so nothing else was written to the
    // file.
    EXPECT_EQ(bytes.size(), 2 * (parts[0].size() + 1 + text.size() + 1));

    // Saving never clears the window; the next dialog starts in the folder, case kept.
    EXPECT_EQ(window.logText().size(), text.size() + 1);
    // The first dialog was offered no folder, since the fresh config remembers none. The second
    // started in "Run Logs" with its case kept, and the same path is stored under Logging Options.
    EXPECT_EQ(offeredFolders, QStringList({QString(), folder}));
    EXPECT_EQ(IniFile(IniFile::toolkitPath())
                  .readString(QStringLiteral("Logging Options"), QStringLiteral("InitialDirectory"), QStringLiteral("?")),
              folder);
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(ErrorReportTest, EmptyLogCancelAndUnwritableFile)
{
    ErrorReportWindow window(dialogs, main.get());

    const QString empty = logs.filePath(QStringLiteral("empty.log"));
    Choose(empty);
    // An empty log is still saved, as a stamp line and an empty line.
    window.saveLog();
    const QByteArray bytes = ReadAll(empty);
    EXPECT_EQ(bytes.size(), 30);  // "### " + 24 characters of time + "\n", then "\n"
    EXPECT_TRUE(bytes.endsWith("\n\n")) << bytes.toStdString();

    // nullopt scripts Cancel, and the file must stay byte for byte as it was.
    dialogs.logPaths.push_back(std::nullopt);  // Cancel
    window.saveLog();
    EXPECT_EQ(ReadAll(empty), bytes);

    // A log that cannot be written is reported, not lost in silence.
    const QString nowhere = logs.filePath(QStringLiteral("no/such/folder/x.log"));
    // The folder does not exist, so the file cannot be created. One warning box naming the path is
    // expected, answered by the scripted Ok.
    Choose(nowhere);
    dialogs.modalResults.push_back(QMessageBox::Ok);
    // A block is appended so the failed save has text to write.
    window.appendReport({Entry("a.cpp", 1, -1, 0, 0)});
    window.saveLog();
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings()[0].contains(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
}  // namespace zelvora
