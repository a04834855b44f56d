// The document: opening and saving analysis files, File Open, Save Analysis with its
// file naming, the framework's Save, and which windows stay after an analysis file
// was opened by either road.

#include "tests/shell/FrameTestSupport.h"

#include "core/AnalysisFile.h"
#include "core/AnalysisState.h"
#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/ErrorReport.h"
#include "platform/system/ConfigFolder.h"
#include "platform/system/IniFile.h"
#include "shell/FileInfoDialog.h"
#include "shell/MainFrm.h"
#include "shell/OpenDialog.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tests/support/TypedFileChoice.h"
#include "tests/support/ImageWriter.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace zelvora;
using namespace zelvora::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes a 64 x 64 24-bit image file at path (its folder made as needed), large
// enough for the outlines of fillAnalysis; path, or "" when that failed.
QString imageFileAt(const QString& path)
{
    QImage pixels(64, 64, QImage::Format_RGB888);
    pixels.fill(QColor(10, 20, 200));
    ImageWriter writer;
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath()) &&
                         QFile::copy(writer.write(pixels, ImageFileKind::Tiff24), path);
    return written ? path : QString();
}

// Answers the application's file dialogs while it lives (Cancel once its answers
// run out); records what they were asked meanwhile.
class DialogScript {
public:
    DialogScript(ScriptedDialogs& dialogs, const std::vector<FileDialogAnswer>& answers)
        : dialogs_(dialogs), first_(dialogs.fileRequests.size())
    {
        dialogs_.files.assign(answers.begin(), answers.end());
    }
    ~DialogScript() { dialogs_.files.clear(); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    [[nodiscard]] std::vector<FileDialogRequest> requests() const
    {
        return {dialogs_.fileRequests.begin() + std::ptrdiff_t(first_), dialogs_.fileRequests.end()};
    }

private:
    ScriptedDialogs& dialogs_;
    std::size_t first_;
};

FileDialogAnswer choose(const QString& path)
{
    return FileDialogAnswer{true, path, 1};
}

// The analysis as it stood when an image open began (its wait cursor came up): what
// the read of an analysis file left for the replay.
struct OpenStart {
    QByteArray stored;  // thresholds, flag and outlines, as a file holds them
    QByteArray records; // the first three records of group A whole
    std::int32_t lastNucleiA;
    std::int32_t lastNucleiB;
    std::int32_t analysisLoaded;
    std::int32_t imageOpened;
};

// Scripted prompts that also note the analysis at each wait cursor that comes up
// while none is shown; an image open shows one first thing.
class OpenWatchPrompts : public ScriptedPrompts {
public:
    // Made before the engine that holds the state: the state is read when a wait
    // cursor comes up.
    explicit OpenWatchPrompts(const ZelvoraApp& app) : app_(app) {}

    std::vector<OpenStart> opens;

    void beginWaitCursor() override
    {
        if (waitCursorDepth == 0 && app_.engine() != nullptr) {
            const AnalysisState& state = app_.state();
            opens.push_back({WriteAnalysisFile(state, QByteArray()).value_or(QByteArray()),
                             QByteArray(reinterpret_cast<const char*>(state.nucleiA), sizeof(NucleiRecord) * 3),
                             state.lastNucleiA, state.lastNucleiB, state.analysisLoaded, state.imageOpened});
        }
        ScriptedPrompts::beginWaitCursor();
    }

private:
    const ZelvoraApp& app_;
};

// An application made and started as the program does it, with scripted prompts and
// dialogs, a private configuration folder and an analysis folder.
class DocFixture {
public:
    explicit DocFixture(const QStringList& arguments = {})
        : app_({}, false, [this](ZelvoraApp::Seams& seams) {
              seams.makePrompts = [this](ZelvoraApp& app) {
                  auto prompts = std::make_unique<OpenWatchPrompts>(app);
                  prompts_ = prompts.get();
                  return prompts;
              };
          })
    {
        EXPECT_TRUE(QDir().mkpath(zlvFolder()));
        EXPECT_TRUE(IniFile(IniFile::toolkitPath())
                        .writeString(QStringLiteral("Load Options"), QStringLiteral("InitialZlvDirectory"),
                                     zlvFolder()));
        started = app_->InitInstance(arguments);
    }

    [[nodiscard]] ZelvoraApp& app() { return app_.app(); }
    [[nodiscard]] ZelvoraApp* operator->() { return &app_.app(); }
    [[nodiscard]] AnalysisState& state() { return app_.state(); }
    [[nodiscard]] OpenWatchPrompts& prompts() { return *prompts_; }
    [[nodiscard]] ScriptedDialogs& dialogs() { return app_.dialogs(); }
    [[nodiscard]] MainFrm& frame() { return *app_->mainFrame(); }
    [[nodiscard]] ZelvoraDoc& currentDoc() { return *frame().currentChild()->document(); }
    // Where each image open since the start began, in order.
    [[nodiscard]] const std::vector<OpenStart>& opens() const { return prompts_->opens; }

    // Opens path through the current view's File Open, the dialog answered.
    void openThroughFileOpen(const QString& path)
    {
        DialogScript dialogs(this->dialogs(), {choose(path)});
        currentDoc().OnFileOpen(*frame().currentView());
    }
    // How much the Error Report holds so far: what a later report adds starts there.
    [[nodiscard]] static qsizetype reportedSoFar()
    {
        return ErrorReportWindow::current() == nullptr ? 0 : ErrorReportWindow::current()->logText().size();
    }

    [[nodiscard]] QString zlvFolder() const { return files_.path() + QStringLiteral("/analyses"); }
    [[nodiscard]] QString file(const QString& name) const { return files_.path() + QLatin1Char('/') + name; }
    [[nodiscard]] QStringList zlvFiles() const
    {
        return QDir(zlvFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // A small 24-bit image file.
    [[nodiscard]] QString imageFile(const QString& name)
    {
        QImage pixels(8, 6, QImage::Format_RGB888);
        pixels.fill(QColor(10, 20, 200));
        return images_.write(pixels, ImageFileKind::Png24, name);
    }
    // An image file (imageFileAt) at the path name of the fixture's folder.
    [[nodiscard]] QString imageAt(const QString& name) const
    {
        const QString path = imageFileAt(file(name));
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
    // The image paths of the windows that show an image, in window order.
    [[nodiscard]] std::vector<QString> shownImages()
    {
        std::vector<QString> shown;
        for (ChildFrm* child : frame().children())
            if (imaging::ImageIsValid(child->document()->image))
                shown.push_back(child->document()->imagePath);
        return shown;
    }

    [[nodiscard]] std::vector<QString> messageTexts() const
    {
        std::vector<QString> texts;
        for (const ScriptedPrompts::MessageCall& call : prompts_->messages)
            texts.push_back(call.text);
        return texts;
    }

    [[nodiscard]] std::vector<std::string> windowTitles()
    {
        std::vector<std::string> titles;
        for (ChildFrm* child : frame().children())
            titles.push_back(child->windowTitle().toStdString());
        return titles;
    }

    bool started = false;

private:
    StartedApp app_;
    OpenWatchPrompts* prompts_ = nullptr;
    QTemporaryDir files_;
    ImageWriter images_;
};

// An analysis worth recognising: thresholds, the flag and outlines in both groups.
void fillAnalysis(AnalysisState& state)
{
    state.thresholdRed = 12.5f;
    state.thresholdGreen = 7.25f;
    state.thresholdBlue = 88.0f;
    state.excludeDonutHoles = 1;
    state.lastNucleiA = 1;
    state.lastNucleiB = 0;
    NucleiRecord* records[] = {&state.nucleiA[0], &state.nucleiA[1], &state.nucleiB[0]};
    int seed = 0;
    for (NucleiRecord* record : records) {
        ++seed;
        record->loopStart = {10 * seed, 20 * seed};
        record->lastBlock = 2;
        for (int j = 0; j <= 2; ++j) {
            record->blocks[j].y = static_cast<std::int16_t>(20 * seed + j);
            record->blocks[j].lastX = 1;
            record->blocks[j].x[0] = static_cast<std::int16_t>(10 * seed);
            record->blocks[j].x[1] = static_cast<std::int16_t>(10 * seed + 5 + j);
        }
    }
}

QByteArray analysisBytes(const AnalysisState& state, const QString& imagePath)
{
    return WriteAnalysisFile(state, imagePath.toUtf8()).value_or(QByteArray());
}

// The stored part of the shared state and the first records whole, to see that
// nothing changed.
struct StateSnapshot {
    explicit StateSnapshot(const AnalysisState& state)
        : stored(analysisBytes(state, QString())),
          records(reinterpret_cast<const char*>(state.nucleiA), sizeof(NucleiRecord) * 3),
          analysisLoaded(state.analysisLoaded),
          closePending(state.closePending)
    {
    }
    bool operator==(const StateSnapshot&) const = default;

    QByteArray stored;
    QByteArray records;
    std::int32_t analysisLoaded;
    std::int32_t closePending;
};

// The one block of a failed load of a file that does not exist: the library's entry
// with its code and the error table's text, then the empty line that ends a report.
bool ReportsOnlyFileOpenFailed(const QString& block)
{
    static const QRegularExpression entry(
        QStringLiteral(R"(^\[0\] ImageFile\.cpp \(\d+\) Code=-2030 \(0, -?\d+\)\r\nFile open failed\r\n\r\n$)"));
    return entry.match(block).hasMatch();
}

}  // namespace

// ---- reading and writing ---------------------------------------------------------

TEST(ZelvoraDocAnalysisFile, SaveThenOpenGivesTheSameAnalysisAndOpensItsImage)
{
    DocFixture app;
    ASSERT_TRUE(app.started);
    ZelvoraDoc& doc = app.currentDoc();
    fillAnalysis(app.state());
    const QString image = app.imageAt(QStringLiteral("Zellen März/cells 1.TIF"));
    doc.imagePath = image;
    const QByteArray expected = analysisBytes(app.state(), doc.imagePath);
    const QByteArray expectedStored = analysisBytes(app.state(), QString());
    const QString path = app.file(QStringLiteral("saved.zlv"));

    ASSERT_TRUE(doc.SaveAnalysis(path));
    EXPECT_EQ(readFile(path), expected);
    EXPECT_THAT(app->recentFiles().entries(), ElementsAre(path));
    EXPECT_EQ(doc.title(), QStringLiteral("Zelvora1"));  // the document's own name stays
    EXPECT_TRUE(doc.pathName().isEmpty());

    // A fresh analysis in between, as a new window makes it.
    app.state().resetForNewView();
    doc.imagePath.clear();
    ASSERT_EQ(doc.OpenAnalysis(path), 1);

    // The image open began with the analysis as saved, waiting for its replay, and
    // put the stored image into the document's window.
    ASSERT_FALSE(app.opens().empty());
    EXPECT_EQ(app.opens().front().stored, expectedStored);
    EXPECT_EQ(doc.imagePath, image);
    EXPECT_TRUE(imaging::ImageIsValid(doc.image));
    EXPECT_EQ(doc.title(), image);
    EXPECT_EQ(app.opens().front().analysisLoaded, 1);
    EXPECT_EQ(app.state().analysisLoaded, 0);  // the replay cleared it
    EXPECT_EQ(app.state().closePending, 1);
    EXPECT_EQ(app->opened().openedFileName, QStringLiteral("saved.zlv"));
    EXPECT_EQ(app->opened().openedDirectory, app.file(QString()));
    EXPECT_THAT(app.messageTexts(), IsEmpty());
}

TEST(ZelvoraDocAnalysisFile, AFileWithAByteAfterItsAnalysisOpensAsSavedByFileOpenAndTheCommandLine)
{
    enum class Road { FileOpen, CommandLine };
    struct Case {
        const char* name;
        Road road;
        char appended;
    };
    const Case cases[] = {
        {"File Open, a line feed", Road::FileOpen, '\n'},
        {"File Open, a zero byte", Road::FileOpen, '\0'},
        {"command line, a line feed", Road::CommandLine, '\n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = AnalysisState::create();
        fillAnalysis(*source);
        QTemporaryDir files;
        const QString imagePath = imageFileAt(files.path() + QStringLiteral("/cells 1.tif"));
        ASSERT_FALSE(imagePath.isEmpty());
        const QByteArray saved = analysisBytes(*source, imagePath);
        const QString zlv = files.path() + QStringLiteral("/cells_1.tif.zlv");
        ASSERT_TRUE(writeFile(zlv, saved + c.appended));

        DocFixture app(c.road == Road::CommandLine ? QStringList{zlv} : QStringList{});
        ASSERT_TRUE(app.started);  // a command-line file that cannot be read ends the program
        if (c.road == Road::FileOpen) {
            app.state().imageOpened = 0;
            DialogScript dialogs(app.dialogs(), {choose(zlv)});
            ASSERT_TRUE(app.frame().registry().execute(cmd::FileOpen));
        }

        EXPECT_THAT(app.messageTexts(), IsEmpty());
        EXPECT_THAT(app.shownImages(), ElementsAre(imagePath));
        // The image open began with thresholds, flag and both groups as saved, waiting
        // for their replay.
        ASSERT_FALSE(app.opens().empty());
        const OpenStart& start = app.opens().front();
        EXPECT_EQ(start.stored, analysisBytes(*source, QString()));
        EXPECT_EQ(start.lastNucleiA, 1);
        EXPECT_EQ(start.lastNucleiB, 0);
        EXPECT_EQ(start.analysisLoaded, 1);
        EXPECT_EQ(app.state().closePending, 1);
        EXPECT_EQ(app->opened().openedFileName, QStringLiteral("cells_1.tif.zlv"));
        EXPECT_EQ(readFile(zlv), saved + c.appended);  // the file itself is left as it is
    }
}

TEST(ZelvoraDocAnalysisFile, AFileThatCannotBeReadIsReportedAndChangesNothing)
{
    // A valid file of two nuclei to cut short or break.
    auto source = AnalysisState::create();
    fillAnalysis(*source);
    const QByteArray valid = analysisBytes(*source, QStringLiteral("/img/other.tif"));
    QByteArray tooMany = valid;
    const qsizetype lastAAt = 1 + 14 + 12 + 4;  // after the path, thresholds and flag
    tooMany[lastAAt] = char(kMaxNuclei);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool create;
        const char* message;
    };
    const Case cases[] = {
        {"cut short in the last outline", valid.chopped(3), true, ZelvoraDoc::kUnexpectedFormatText},
        {"cut short after the path", valid.left(20), true, ZelvoraDoc::kUnexpectedFormatText},
        {"a count beyond the table", tooMany, true, ZelvoraDoc::kUnexpectedFormatText},
        {"text", QByteArray("Zelvora analysis\nthresholds 50 50 50\n"), true, ZelvoraDoc::kUnexpectedFormatText},
        {"a missing file", QByteArray(), false, ZelvoraDoc::kOpenFailedText},
    };
    ASSERT_EQ(valid.at(lastAAt), 1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture app;
        ZelvoraDoc& doc = app.currentDoc();
        const QString path = app.file(QStringLiteral("bad.zlv"));
        if (c.create) {
            ASSERT_TRUE(writeFile(path, c.bytes));
        }
        // The state holds another analysis, already replayed.
        fillAnalysis(app.state());
        app.state().thresholdBlue = 61.0f;
        app.state().nucleiA[0].blocks[0].x[1] = 3;
        doc.imagePath = QStringLiteral("/keep/this.tif");
        app->opened().openedFileName = QStringLiteral("earlier.zlv");
        const StateSnapshot before(app.state());

        EXPECT_EQ(doc.OpenAnalysis(path), 0);
        EXPECT_FALSE(doc.OnOpenDocument(path));

        EXPECT_THAT(app.messageTexts(), ElementsAre(QString::fromLatin1(c.message), QString::fromLatin1(c.message)));
        EXPECT_EQ(app.prompts().messages.front().caption, QStringLiteral("Zelvora"));
        EXPECT_TRUE(StateSnapshot(app.state()) == before);
        EXPECT_EQ(doc.imagePath, QStringLiteral("/keep/this.tif"));
        EXPECT_EQ(app->opened().openedFileName, QStringLiteral("earlier.zlv"));
        EXPECT_THAT(app.opens(), IsEmpty());  // no image open began
    }
}

TEST(ZelvoraDocAnalysisFile, AnEmptyFileCountsAsOpenedWithTheAnalysisAndImagePathAsTheyWere)
{
    enum class Road { FileOpen, RecentFile };
    struct Case {
        const char* name;
        Road road;
    };
    const Case cases[] = {
        {"File Open", Road::FileOpen},
        // A new document, whose path is empty: its image open fails.
        {"recent file", Road::RecentFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture app;
        ZelvoraDoc& first = app.currentDoc();
        const QString path = app.file(QStringLiteral("empty.zlv"));
        ASSERT_TRUE(writeFile(path, QByteArray()));
        const QString keep = app.imageAt(QStringLiteral("keep/this.tif"));
        first.imagePath = keep;
        app->opened().openedFileName = QStringLiteral("earlier.zlv");
        app.state().imageOpened = 0;
        // The analysis as it stands when the file is opened.
        fillAnalysis(app.state());
        QByteArray stored = analysisBytes(app.state(), QString());
        const QByteArray records(reinterpret_cast<const char*>(app.state().nucleiA), sizeof(NucleiRecord) * 2);
        const qsizetype reported = DocFixture::reportedSoFar();

        if (c.road == Road::FileOpen) {
            DialogScript dialogs(app.dialogs(), {choose(path)});
            ASSERT_TRUE(app.frame().registry().execute(cmd::FileOpen));
        } else {
            // On this road the file's new window starts a fresh analysis first.
            auto fresh = AnalysisState::create();
            fillAnalysis(*fresh);
            fresh->resetForNewView();
            stored = analysisBytes(*fresh, QString());
            app->recentFiles().add(path);
            app->OnOpenRecentFile(0);
        }
        ASSERT_FALSE(stored.isEmpty());

        EXPECT_THAT(app.messageTexts(), IsEmpty());
        // The image open began with the analysis as it stood, waiting for it; the
        // image open ends the wait.
        ASSERT_FALSE(app.opens().empty());
        EXPECT_EQ(app.opens().front().stored, stored);
        EXPECT_EQ(app.opens().front().records.left(records.size()), records);
        EXPECT_EQ(app.opens().front().analysisLoaded, 1);
        EXPECT_EQ(app.state().analysisLoaded, 0);
        EXPECT_EQ(first.imagePath, keep);
        EXPECT_EQ(app.state().closePending, 1);
        EXPECT_EQ(app->opened().openedFileName, QStringLiteral("empty.zlv"));
        EXPECT_EQ(app->opened().openedDirectory, app.file(QString()));
        if (c.road == Road::FileOpen) {
            // The image of the document's path went into its window.
            EXPECT_THAT(app.shownImages(), ElementsAre(keep));
            EXPECT_EQ(first.title(), keep);
            EXPECT_TRUE(app->recentFiles().entries().isEmpty());
            EXPECT_EQ(app.frame().children().size(), 1u);
        } else {
            // The new document's empty path was given to the image open.
            EXPECT_THAT(app.shownImages(), IsEmpty());
            ASSERT_NE(ErrorReportWindow::current(), nullptr);
            EXPECT_TRUE(ReportsOnlyFileOpenFailed(ErrorReportWindow::current()->logText().mid(reported)))
                << ErrorReportWindow::current()->logText().toStdString();
            EXPECT_EQ(first.title(), QStringLiteral("Zelvora1"));
            // Opened like any analysis file: listed, its window titled with its name
            // until the idle step closes it.
            EXPECT_THAT(app->recentFiles().entries(), ElementsAre(path));
            EXPECT_THAT(app.windowTitles(), UnorderedElementsAreArray({"Zelvora1", "empty.zlv"}));
            app->OnIdle();
            processEvents();
            EXPECT_THAT(app.windowTitles(), ElementsAre("Zelvora1"));
        }
    }
}

TEST(ZelvoraDocAnalysisFile, AnEmptyFileFromTheRecentListOpensNoImageAndLeavesNothingWaiting)
{
    DocFixture app;
    ASSERT_TRUE(app.started);
    const QString earlier = app.imageFile(QStringLiteral("earlier"));
    app.openThroughFileOpen(earlier);
    ASSERT_THAT(app.windowTitles(), ElementsAre(earlier.toStdString()));
    const imaging::ImageHandle shown = app.currentDoc().image;
    fillAnalysis(app.state());
    const QString path = app.file(QStringLiteral("empty.zlv"));
    ASSERT_TRUE(writeFile(path, QByteArray()));
    const qsizetype reported = DocFixture::reportedSoFar();

    app->recentFiles().add(path);
    app->OnOpenRecentFile(0);

    // The new document's empty path cannot be loaded: reported, and the waiting
    // analysis is dropped with it.
    ASSERT_NE(ErrorReportWindow::current(), nullptr);
    EXPECT_TRUE(ReportsOnlyFileOpenFailed(ErrorReportWindow::current()->logText().mid(reported)))
        << ErrorReportWindow::current()->logText().toStdString();
    EXPECT_EQ(app.state().analysisLoaded, 0);
    EXPECT_EQ(app.state().lastNucleiA, -1);
    EXPECT_EQ(app.state().lastNucleiB, -1);
    EXPECT_THAT(app->recentFiles().entries(), ElementsAre(path));

    app->OnIdle();
    processEvents();
    // The image stays where it was shown; the analysis file's window is gone.
    std::vector<std::string> titles = app.windowTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), earlier.toStdString()), 1);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "empty.zlv"), 0);
    bool stillShown = false;
    for (ChildFrm* child : app.frame().children())
        stillShown = stillShown || child->document()->image == shown;
    EXPECT_TRUE(stillShown);
    EXPECT_THAT(app.messageTexts(), IsEmpty());
}

TEST(ZelvoraDocAnalysisFile, AMissingImageFromTheRecentListOverAnImageWindowIsReportedWithItsEntry)
{
    DocFixture app;
    ASSERT_TRUE(app.started);
    const QString earlier = app.imageFile(QStringLiteral("earlier"));
    app.openThroughFileOpen(earlier);
    ASSERT_THAT(app.windowTitles(), ElementsAre(earlier.toStdString()));
    // The analysis of a second image, saved while it was there; then the image goes.
    const QString second = app.imageFile(QStringLiteral("second"));
    auto source = AnalysisState::create();
    fillAnalysis(*source);
    const QString zlv = app.file(QStringLiteral("second.png.zlv"));
    ASSERT_TRUE(writeFile(zlv, analysisBytes(*source, second)));
    ASSERT_TRUE(QFile::remove(second));
    const qsizetype reported = DocFixture::reportedSoFar();

    app->recentFiles().add(zlv);
    app->OnOpenRecentFile(0);

    // The image open made a new window for the image (the earlier one shows its own)
    // before it reported the failed load: the report still holds the load's entry.
    ASSERT_NE(ErrorReportWindow::current(), nullptr);
    EXPECT_TRUE(ErrorReportWindow::current()->isVisible());
    EXPECT_TRUE(ReportsOnlyFileOpenFailed(ErrorReportWindow::current()->logText().mid(reported)))
        << ErrorReportWindow::current()->logText().toStdString();
    EXPECT_EQ(app.state().analysisLoaded, 0);
    EXPECT_EQ(app.state().lastNucleiA, -1);
    EXPECT_EQ(app.state().lastNucleiB, -1);

    app->OnIdle();
    processEvents();
    std::vector<std::string> titles = app.windowTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), earlier.toStdString()), 1);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "second.png.zlv"), 0);
    EXPECT_THAT(app.messageTexts(), IsEmpty());
}

// ---- File Open ----------------------------------------------------------------------

TEST(ZelvoraDocFileOpen, ReadsAnAnalysisFileByItsEndingAndOpensEverythingElseAsAnImage)
{
    struct Case {
        const char* name;
        bool analysis;
    };
    const Case cases[] = {
        {"a.zlv", true},
        {"B.ZLV", true},
        {"c.Zlv", true},
        {"d.zlvx", false},
        {"e.tif", false},
        {"zlv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture app;
        const QString path = app.file(QString::fromLatin1(c.name));
        const QString image = app.imageAt(QStringLiteral("img/x.tif"));
        ASSERT_TRUE(writeFile(path, analysisBytes(app.state(), image)));
        app.state().imageOpened = -1;
        app.state().analysisLoaded = 1;  // left from an earlier failed read
        const qsizetype reported = DocFixture::reportedSoFar();
        DialogScript dialogs(app.dialogs(), {choose(path)});

        ASSERT_TRUE(app.frame().registry().execute(cmd::FileOpen));

        // One image open, begun after the choice had reset the flag.
        ASSERT_FALSE(app.opens().empty());
        EXPECT_EQ(app.opens().front().imageOpened, 0);
        if (c.analysis) {
            EXPECT_THAT(app.shownImages(), ElementsAre(image));
            EXPECT_EQ(app.state().closePending, 1);
        } else {
            // The chosen file itself, which is no image: its load fails and is reported.
            EXPECT_THAT(app.shownImages(), IsEmpty());
            ASSERT_NE(ErrorReportWindow::current(), nullptr);
            EXPECT_GT(ErrorReportWindow::current()->logText().size(), reported);
            EXPECT_EQ(app.state().analysisLoaded, 0);
            EXPECT_EQ(app.state().closePending, 0);
        }
    }
}

TEST(ZelvoraDocFileOpen, CancelDoesNothingAndTheCommandIsOfferedOnlyBeforeTheFirstImageOpen)
{
    DocFixture app;
    app.state().imageOpened = -1;
    DialogScript dialogs(app.dialogs(), {FileDialogAnswer{}});
    ASSERT_TRUE(app.frame().registry().execute(cmd::FileOpen));
    EXPECT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(app.state().imageOpened, -1);
    EXPECT_THAT(app.opens(), IsEmpty());  // no image open began

    app.state().imageOpened = 1;
    EXPECT_FALSE(app.frame().registry().state(cmd::FileOpen, CommandPlace::Menu).enabled);
    EXPECT_FALSE(app.frame().registry().execute(cmd::FileOpen));
    EXPECT_EQ(dialogs.requests().size(), 1u);
}

TEST(ZelvoraDocFileOpen, AWindowsOwnFileOpenAsksOverThatWindowWhileAnotherIsCurrent)
{
    DocFixture app;
    ASSERT_TRUE(app.started);
    // Two windows on one document; the first is the current one.
    ChildFrm* first = app.frame().currentChild();
    ASSERT_NE(first, nullptr);
    ChildFrm* second = app->NewWindow(*first->document());
    ASSERT_NE(second, nullptr);
    app.frame().mdiArea()->setActiveSubWindow(first);
    ASSERT_EQ(app.frame().currentChild(), first);

    const CommandHandler* open = second->view()->commands().find(cmd::FileOpen);
    ASSERT_TRUE(open != nullptr && open->run);
    open->run();  // the dialog's script is dry: Cancel
    ASSERT_EQ(app.dialogs().fileParents.size(), 1u);
    EXPECT_EQ(app.dialogs().fileParents[0], second->view());
    EXPECT_EQ(app.frame().currentChild(), first);
}

// ---- Save Analysis ------------------------------------------------------------------

TEST(ZelvoraDocSaveAnalysis, NamesTheFileAfterTheImageAndNumbersItWhileTheNameIsTaken)
{
    DocFixture app;
    ZelvoraDoc& doc = app.currentDoc();
    ASSERT_EQ(doc.LoadImage(app.imageFile(QStringLiteral("cells"))), 0);
    doc.imagePath = QStringLiteral("/data/cells 1.tif");
    fillAnalysis(app.state());
    app.state().mapImage = doc.image;  // the analysis is of this image

    doc.OnSaveAnalysis();
    doc.OnSaveAnalysis();
    doc.OnSaveAnalysis();

    EXPECT_THAT(app.zlvFiles(), ElementsAre("cells_1.tif.0.zlv", "cells_1.tif.1.zlv", "cells_1.tif.zlv"));
    const QString folder = app.zlvFolder() + QLatin1Char('/');
    EXPECT_EQ(readFile(folder + QStringLiteral("cells_1.tif.1.zlv")), analysisBytes(app.state(), doc.imagePath));
    EXPECT_THAT(app->recentFiles().entries(),
                ElementsAre(folder + QStringLiteral("cells_1.tif.1.zlv"), folder + QStringLiteral("cells_1.tif.0.zlv"),
                            folder + QStringLiteral("cells_1.tif.zlv")));
    EXPECT_EQ(app->opened().openedFileName, QStringLiteral("cells 1.tif"));
    EXPECT_EQ(doc.title(), QStringLiteral("Zelvora1"));
    EXPECT_EQ(QDir::currentPath(), QDir(app.zlvFolder()).canonicalPath());  // the analysis folder stays current
    EXPECT_THAT(app.messageTexts(), IsEmpty());
}

TEST(ZelvoraDocSaveAnalysis, MakesAnAbsoluteNameInTheAnalysisFolderWhichBecomesTheCurrentDirectory)
{
    DocFixture app;
    QTemporaryDir work;
    ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("sub/deeper")));
    ASSERT_TRUE(writeFile(work.path() + QStringLiteral("/plain-file"), "x"));
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const QString here = QDir::currentPath();

    struct Case {
        const char* setting;  // the ini's analysis folder
        const char* fileName;
        QString expected;
    };
    const Case cases[] = {
        {"", "a b.tif", here + QStringLiteral("/a_b.tif.zlv")},
        {"sub", "a*b/c d.tif", here + QStringLiteral("/sub/axbdivc_d.tif.zlv")},
        {"sub/deeper/", "Cells.TIF", here + QStringLiteral("/sub/deeper/Cells.TIF.zlv")},
        {"missing-folder", "x.tif", here + QStringLiteral("/x.tif.zlv")},
        {"plain-file", "x.tif", here + QStringLiteral("/x.tif.zlv")},
        {"", "", here + QStringLiteral("/.zlv")},
        {"/", "root.tif", QStringLiteral("/root.tif.zlv")},
    };
    IniFile toolkit(IniFile::toolkitPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " | " + c.fileName);
        ASSERT_TRUE(QDir::setCurrent(here));
        ASSERT_TRUE(toolkit.writeString(QStringLiteral("Load Options"), QStringLiteral("InitialZlvDirectory"),
                                        QString::fromLatin1(c.setting)));
        EXPECT_EQ(ZelvoraDoc::MakeAnalysisFileName(QString::fromLatin1(c.fileName)), c.expected);
        // The folder the name is in stays the current directory.
        EXPECT_EQ(QDir::currentPath(), QFileInfo(c.expected).absolutePath());
    }
    ASSERT_TRUE(QDir::setCurrent(here));

    // A name counts as taken when a file of that name exists.
    ASSERT_TRUE(toolkit.writeString(QStringLiteral("Load Options"), QStringLiteral("InitialZlvDirectory"), QString()));
    ASSERT_TRUE(writeFile(here + QStringLiteral("/n.tif.zlv"), QByteArray()));
    ASSERT_TRUE(writeFile(here + QStringLiteral("/n.tif.0.zlv"), QByteArray()));
    EXPECT_EQ(ZelvoraDoc::MakeAnalysisFileName(QStringLiteral("n.tif")), here + QStringLiteral("/n.tif.1.zlv"));

    ASSERT_TRUE(QDir::setCurrent(cwd));
}

// A small blue image named cells.png in the writer's folder.
QString writeCellsImage(ImageWriter& images)
{
    QImage pixels(8, 6, QImage::Format_RGB888);
    pixels.fill(QColor(10, 20, 200));
    return images.write(pixels, ImageFileKind::Png24, QStringLiteral("cells"));
}

// What the program is made with to run its own dialogs and scripted prompts, which
// prompts is pointed at once they are made.
ZelvoraApp::Seams scriptedPromptsOnly(ScriptedPrompts*& prompts)
{
    ZelvoraApp::Seams seams;
    seams.makePrompts = [&prompts](ZelvoraApp&) {
        auto made = std::make_unique<ScriptedPrompts>();
        prompts = made.get();
        return made;
    };
    return seams;
}

// Starts the program with its own dialogs, the start-up Image Colors dialog closed.
void startWithItsOwnDialogs(ZelvoraApp& app)
{
    const TypedFileChoice startUp{QString()};
    ASSERT_TRUE(app.InitInstance({}));
}

// File Open through the real Open dialog, the image typed in; then the image is
// drawn, as Save Analysis needs.
void openThroughTheOpenDialog(MainFrm& frame, const QString& image)
{
    {
        const TypedFileChoice answer(image);
        ASSERT_TRUE(frame.registry().execute(cmd::FileOpen));
        EXPECT_TRUE(answer.answered);
        EXPECT_THAT(answer.others, IsEmpty());
    }
    ASSERT_NE(frame.currentChild(), nullptr);
    ASSERT_EQ(frame.currentChild()->document()->imagePath, image);
    processEvents();
    frame.currentView()->repaint();
}

TEST(ZelvoraDocSaveAnalysis, AnImageOpenedThroughTheOpenDialogGetsItsFileBesideIt)
{
    EnsureApplication();
    const TempConfig config;  // no analysis folder of its own
    const QString startedIn = QDir::currentPath();
    // The test program's current directory comes back however the test ends.
    const auto restore = qScopeGuard([&startedIn] { (void)QDir::setCurrent(startedIn); });
    QTemporaryDir start;
    ImageWriter images;  // a folder of its own
    const QString image = writeCellsImage(images);
    ASSERT_FALSE(image.isEmpty());
    const QString imageFolder = QFileInfo(image).canonicalPath();
    ASSERT_TRUE(QDir::setCurrent(start.path()));
    {
        ScriptedPrompts* prompts = nullptr;
        ZelvoraApp app(scriptedPromptsOnly(prompts));
        ASSERT_NO_FATAL_FAILURE(startWithItsOwnDialogs(app));
        MainFrm& frame = *app.mainFrame();
        ASSERT_NO_FATAL_FAILURE(openThroughTheOpenDialog(frame, image));

        ASSERT_TRUE(frame.registry().execute(cmd::SaveAnalysis));
        EXPECT_TRUE(QFileInfo::exists(imageFolder + QStringLiteral("/cells.png.zlv")));
        EXPECT_THAT(QDir(start.path()).entryList(QDir::Files | QDir::Hidden), IsEmpty());
        ASSERT_NE(prompts, nullptr);
        EXPECT_THAT(prompts->messages, IsEmpty());
    }
}

// ZELVORA_CONFIG_DIR given as a relative path names a folder of the directory the
// program started in for the whole run: a file dialog's choice moves the current
// directory, and the settings still go where they were read, and are read back at
// the next start.
TEST(ZelvoraSettings, ARelativeConfigurationFolderStaysWhereTheProgramStarted)
{
    EnsureApplication();
    const QString startedIn = QDir::currentPath();
    const QString relative = QStringLiteral("relative-config-%1").arg(QCoreApplication::applicationPid());
    const QString expected = QDir::cleanPath(startedIn + QLatin1Char('/') + relative);
    const QByteArray oldConfig = qgetenv("ZELVORA_CONFIG_DIR");
    const bool hadConfig = qEnvironmentVariableIsSet("ZELVORA_CONFIG_DIR");
    qputenv("ZELVORA_CONFIG_DIR", relative.toUtf8());
    const auto restore = qScopeGuard([&] {
        (void)QDir::setCurrent(startedIn);
        (void)QDir(expected).removeRecursively();
        if (hadConfig)
            qputenv("ZELVORA_CONFIG_DIR", oldConfig);
        else
            qunsetenv("ZELVORA_CONFIG_DIR");
    });
    ASSERT_EQ(ConfigFolder(), expected);

    ImageWriter images;  // a folder of its own
    const QString image = writeCellsImage(images);
    ASSERT_FALSE(image.isEmpty());
    const QString imageFolder = QFileInfo(image).canonicalPath();
    const QString analysisFile = imageFolder + QStringLiteral("/cells.png.zlv");
    {
        ScriptedPrompts* prompts = nullptr;
        ZelvoraApp app(scriptedPromptsOnly(prompts));
        ASSERT_NO_FATAL_FAILURE(startWithItsOwnDialogs(app));
        MainFrm& frame = *app.mainFrame();
        ASSERT_NO_FATAL_FAILURE(openThroughTheOpenDialog(frame, image));
        ASSERT_EQ(QDir::currentPath(), imageFolder);
        ASSERT_TRUE(frame.registry().execute(cmd::SaveAnalysis));
        ASSERT_TRUE(QFileInfo::exists(analysisFile));
        EXPECT_EQ(ConfigFolder(), expected);
        (void)app.ExitInstance();
    }
    EXPECT_TRUE(QFileInfo::exists(expected + QStringLiteral("/Toolkit.ini")));
    EXPECT_TRUE(QFileInfo::exists(expected + QStringLiteral("/Zelvora.ini")));
    EXPECT_TRUE(QFileInfo::exists(expected + QStringLiteral("/Local AppWizard-Generated Applications/Zelvora.ini")));
    EXPECT_FALSE(QFileInfo::exists(imageFolder + QLatin1Char('/') + relative));

    // The next start, from wherever, finds the file it saved at the top of the list.
    ScriptedPrompts* nextPrompts = nullptr;
    ZelvoraApp next(scriptedPromptsOnly(nextPrompts));
    ASSERT_NO_FATAL_FAILURE(startWithItsOwnDialogs(next));
    ASSERT_FALSE(next.recentFiles().entries().isEmpty());
    EXPECT_EQ(next.recentFiles().entries().front(), analysisFile);
}

TEST(ZelvoraDocSaveAnalysis, AWindowWithoutTheAnalysedImageIsRefusedByBothSaves)
{
    // Save Analysis and Ctrl+S write nothing, ask for nothing and list nothing in a
    // window without an image or whose image is not the one the nuclei are from.
    struct Case {
        const char* name;
        int command;
        bool image;
        const char* message;
    };
    const Case cases[] = {
        {"Save Analysis without an image", cmd::SaveAnalysis, false, ZelvoraDoc::kNoImageToSaveText},
        {"Save without an image", cmd::FileSave, false, ZelvoraDoc::kNoImageToSaveText},
        {"Save Analysis with another image", cmd::SaveAnalysis, true, ZelvoraDoc::kNotAnalysedImageText},
        {"Save with another image", cmd::FileSave, true, ZelvoraDoc::kNotAnalysedImageText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture app;
        ZelvoraDoc& doc = app.currentDoc();
        fillAnalysis(app.state());
        ZelvoraDoc analysed(app.app());  // the nuclei are from this document's image
        ASSERT_EQ(analysed.LoadImage(app.imageFile(QStringLiteral("analysed"))), 0);
        app.state().mapImage = analysed.image;
        if (c.image) {
            ASSERT_EQ(doc.LoadImage(app.imageFile(QStringLiteral("other"))), 0);
            doc.imagePath = QStringLiteral("/data/other.tif");
        }
        DialogScript dialogs(app.dialogs(), {choose(app.zlvFolder() + QStringLiteral("/chosen.zlv"))});

        ASSERT_TRUE(app.frame().registry().handlerFor(c.command) != nullptr);
        app.frame().registry().handlerFor(c.command)->run();

        EXPECT_THAT(app.messageTexts(), ElementsAre(QString::fromLatin1(c.message)));
        EXPECT_TRUE(dialogs.requests().empty());
        EXPECT_THAT(app.zlvFiles(), IsEmpty());
        EXPECT_TRUE(app->recentFiles().entries().isEmpty());
        EXPECT_TRUE(doc.pathName().isEmpty());
    }
}

TEST(ZelvoraDocSaveAnalysis, AFailedSaveIsReportedLeavesAnEarlierFileAndIsNotListed)
{
    DocFixture app;
    ZelvoraDoc& doc = app.currentDoc();
    ASSERT_TRUE(writeFile(app.file(QStringLiteral("a-file")), "not a folder"));
    const QString earlier = app.file(QStringLiteral("earlier.zlv"));
    ASSERT_TRUE(writeFile(earlier, "earlier contents"));

    struct Case {
        const char* name;
        QString imagePath;
        QString target;
        QString message;
    };
    const QString saveFailed = QString::fromLatin1(ZelvoraDoc::kSaveFailedText);
    // The longest path the file holds is taken; one character more is refused with
    // the reason.
    const QString tooLong = QLatin1Char('/') + QString(kMaxAnalysisPathBytes, QLatin1Char('p'));
    const Case cases[] = {
        {"the folder is a file", QStringLiteral("/img/a.tif"), app.file(QStringLiteral("a-file/a.zlv")), saveFailed},
        {"an image path too long to store", tooLong, earlier,
         QStringLiteral("Failed to save document.\nThe image's path is too long to be kept in an analysis file, "
                        "which holds at most 259 characters.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.prompts().messages.clear();
        doc.imagePath = c.imagePath;
        EXPECT_FALSE(doc.SaveAnalysis(c.target));
        EXPECT_THAT(app.messageTexts(), ElementsAre(c.message));
        EXPECT_EQ(app.prompts().messages.front().caption, QStringLiteral("Zelvora"));
        EXPECT_TRUE(app->recentFiles().entries().isEmpty());
    }
    EXPECT_EQ(readFile(earlier), QByteArray("earlier contents"));
    EXPECT_FALSE(QFileInfo::exists(app.file(QStringLiteral("a-file/a.zlv"))));
}

TEST(ZelvoraDocSaveAnalysis, AnImageWhosePathIsTooLongForTheFileIsAnalysedButItsSaveSaysWhy)
{
    DocFixture app;
    ASSERT_TRUE(app.started);
    // A real image under a path one character longer than the file holds.
    QTemporaryDir deep;
    const QString folder = deep.path() + QLatin1Char('/') + QString(200, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString stem = folder + QLatin1Char('/');
    const QString image = stem + QString(kMaxAnalysisPathBytes + 1 - stem.size() - 4, QLatin1Char('e')) +
                          QStringLiteral(".png");
    ASSERT_EQ(image.size(), kMaxAnalysisPathBytes + 1);
    ASSERT_TRUE(QFile::copy(app.imageFile(QStringLiteral("cells")), image));
    {
        DialogScript dialogs(app.dialogs(), {choose(image)});
        app.currentDoc().OnFileOpen(*app.frame().currentView());
    }
    ZelvoraDoc& doc = app.currentDoc();
    ASSERT_EQ(doc.imagePath, image);
    ASSERT_EQ(app.state().mapImage, doc.image);  // opened and analysed

    const QString chosen = app.zlvFolder() + QStringLiteral("/chosen.zlv");
    for (const int command : {int(cmd::SaveAnalysis), int(cmd::FileSave)}) {
        SCOPED_TRACE(command);
        app.prompts().messages.clear();
        DialogScript dialogs(app.dialogs(), {choose(chosen)});
        ASSERT_TRUE(app.frame().registry().execute(command));
        EXPECT_THAT(app.messageTexts(), ElementsAre(ZelvoraDoc::PathTooLongText()));
        EXPECT_TRUE(app.messageTexts().front().startsWith(QStringLiteral("Failed to save document.\n")));
        EXPECT_THAT(app.zlvFiles(), IsEmpty());
        EXPECT_TRUE(app->recentFiles().entries().isEmpty());
        EXPECT_TRUE(doc.pathName().isEmpty());
    }
}

// ---- Save (Ctrl+S) --------------------------------------------------------------------

TEST(ZelvoraDocFileSave, AsksForAnAnalysisFileOnceThenSavesToIt)
{
    DocFixture app;
    ZelvoraDoc& doc = app.currentDoc();
    ASSERT_EQ(doc.LoadImage(app.imageFile(QStringLiteral("a"))), 0);
    doc.imagePath = QStringLiteral("/img/a.tif");
    fillAnalysis(app.state());
    app.state().mapImage = doc.image;
    const QString path = app.file(QStringLiteral("chosen.zlv"));

    {
        DialogScript cancel(app.dialogs(), {FileDialogAnswer{}});
        ASSERT_TRUE(app.frame().registry().execute(cmd::FileSave));
        ASSERT_EQ(cancel.requests().size(), 1u);
        EXPECT_TRUE(cancel.requests()[0].save);
        EXPECT_EQ(cancel.requests()[0].filters, QStringList{QStringLiteral("Zelvora (*.zlv)")});
        EXPECT_EQ(cancel.requests()[0].folder, app.zlvFolder());
        EXPECT_EQ(cancel.requests()[0].fileName, QStringLiteral("a.tif.zlv"));
        EXPECT_EQ(cancel.requests()[0].defaultSuffix, QStringLiteral("zlv"));
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_TRUE(doc.pathName().isEmpty());
    }

    DialogScript dialogs(app.dialogs(), {choose(path)});
    ASSERT_TRUE(app.frame().registry().execute(cmd::FileSave));
    EXPECT_EQ(readFile(path), analysisBytes(app.state(), doc.imagePath));
    EXPECT_EQ(doc.pathName(), path);
    EXPECT_EQ(doc.title(), QStringLiteral("chosen.zlv"));
    EXPECT_THAT(app->recentFiles().entries(), ElementsAre(path));

    // The second save goes to the same file without a dialog.
    app.state().thresholdBlue = 99.0f;
    ASSERT_TRUE(app.frame().registry().execute(cmd::FileSave));
    EXPECT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(readFile(path), analysisBytes(app.state(), doc.imagePath));
    EXPECT_THAT(app.messageTexts(), IsEmpty());
}

// ---- File Info ----------------------------------------------------------------------------

TEST(ZelvoraDocFileInfo, ShowsTheFactsOfTheDocumentsImageFileOverItsView)
{
    DocFixture app;
    ZelvoraDoc& doc = app.currentDoc();
    doc.imagePath = app.imageFile(QStringLiteral("facts"));
    FileInfoTexts shown;
    app.dialogs().whileShown = [&](QDialog& dialog) {
        if (auto* info = qobject_cast<FileInfoDialog*>(&dialog))
            shown = info->texts();
    };

    ASSERT_TRUE(app.frame().registry().execute(cmd::FileInfo));

    ASSERT_FALSE(app.dialogs().modals.empty());
    const ScriptedDialogs::Modal& modal = app.dialogs().modals.back();
    EXPECT_EQ(modal.type, "zelvora::FileInfoDialog");
    EXPECT_EQ(modal.parent, app.frame().currentView());
    EXPECT_EQ(modal.modality, Qt::ApplicationModal);
    EXPECT_EQ(shown.fileName, doc.imagePath);
    EXPECT_EQ(shown.dimensions, QStringLiteral("8 x 6"));
}

// ---- the two roads of an analysis-file open ---------------------------------------------

TEST(ZelvoraDocOpenRoads, LeaveExactlyTheImageWindowsAfterTheIdleStep)
{
    enum class Road { FileOpen, RecentFile, CommandLine };
    enum class Before { EmptyWindow, ImageWindow, NoWindow };
    struct Case {
        const char* name;
        Road road;
        Before before;
    };
    const Case cases[] = {
        {"File Open in the first, empty window", Road::FileOpen, Before::EmptyWindow},
        {"File Open in a window that shows an image", Road::FileOpen, Before::ImageWindow},
        {"recent file over the first, empty window", Road::RecentFile, Before::EmptyWindow},
        {"recent file over a window that shows an image", Road::RecentFile, Before::ImageWindow},
        {"recent file with no window open", Road::RecentFile, Before::NoWindow},
        {"command line at start-up", Road::CommandLine, Before::NoWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageWriter images;
        QImage pixels(8, 6, QImage::Format_RGB888);
        pixels.fill(Qt::blue);
        const QString cellsPath = images.write(pixels, ImageFileKind::Png24, QStringLiteral("cells"));
        const QString earlierPath = images.write(pixels, ImageFileKind::Png24, QStringLiteral("earlier"));
        auto source = AnalysisState::create();
        source->thresholdBlue = 88.0f;
        const QString zlv = images.writeBytes(QStringLiteral("cells.png.zlv"), analysisBytes(*source, cellsPath));

        DocFixture app(c.road == Road::CommandLine ? QStringList{zlv} : QStringList{});
        ASSERT_TRUE(app.started);
        std::vector<std::string> expected;
        if (c.before == Before::ImageWindow) {
            DialogScript dialogs(app.dialogs(), {choose(earlierPath)});
            app.currentDoc().OnFileOpen(*app.frame().currentView());
            ASSERT_THAT(app.windowTitles(), ElementsAre(earlierPath.toStdString()));
            expected.push_back(earlierPath.toStdString());
        } else if (c.before == Before::NoWindow && c.road != Road::CommandLine) {
            app.frame().mdiArea()->closeAllSubWindows();
            processEvents();
            ASSERT_THAT(app.windowTitles(), IsEmpty());
        }
        expected.push_back(cellsPath.toStdString());

        if (c.road == Road::FileOpen) {
            app.state().imageOpened = 0;
            DialogScript dialogs(app.dialogs(), {choose(zlv)});
            app.currentDoc().OnFileOpen(*app.frame().currentView());
        } else if (c.road == Road::RecentFile) {
            app->recentFiles().add(zlv);
            app->OnOpenRecentFile(0);
        }
        // The image is open and the file replayed: the thresholds are the file's.
        EXPECT_EQ(app.state().thresholdBlue, 88.0f);
        EXPECT_EQ(app.state().analysisLoaded, 0);
        EXPECT_EQ(app.state().closePending, 1);

        app->OnIdle();
        processEvents();
        EXPECT_THAT(app.windowTitles(), UnorderedElementsAreArray(expected));
        for (ChildFrm* child : app.frame().children())
            EXPECT_TRUE(imaging::ImageIsValid(child->document()->image)) << child->windowTitle().toStdString();
        // The window of the replayed nuclei is the current one, whatever was before.
        ASSERT_NE(app.frame().currentChild(), nullptr);
        EXPECT_EQ(app.frame().currentChild()->document()->imagePath.toStdString(), cellsPath.toStdString());
        EXPECT_EQ(app.state().mapImage, app.frame().currentChild()->document()->image);
        EXPECT_EQ(app.state().closePending, 0);
        EXPECT_THAT(app.messageTexts(), IsEmpty());
    }
}

TEST(ZelvoraDocImage, KeepsAnUntouchedCopyOfTheLoadedPixelsAndDeletesBothWithTheDocument)
{
    DocFixture app;
    imaging::ImageHandle image = 0;
    imaging::ImageHandle copy = 0;
    {
        ZelvoraDoc doc(app.app());
        ASSERT_EQ(doc.LoadImage(app.imageFile(QStringLiteral("pixels"))), 0);
        image = doc.image;
        copy = doc.sourceImage;
        ASSERT_TRUE(imaging::ImageIsValid(image));
        ASSERT_TRUE(imaging::ImageIsValid(copy));
        ASSERT_NE(image, copy);

        // Painting the shown image leaves the copy as loaded.
        ASSERT_EQ(imaging::PixelWrite(image, 1, 1, imaging::PixelValue{1, 2, 3}), 0);
        imaging::PixelValue shown{};
        imaging::PixelValue kept{};
        ASSERT_EQ(imaging::PixelRead(image, 1, 1, shown), 0);
        ASSERT_EQ(imaging::PixelRead(copy, 1, 1, kept), 0);
        EXPECT_EQ(shown, (imaging::PixelValue{1, 2, 3}));
        EXPECT_EQ(kept, (imaging::PixelValue{200, 20, 10}));

        // A file that does not load leaves the document without an image.
        EXPECT_NE(doc.LoadImage(app.file(QStringLiteral("missing.png"))), 0);
        EXPECT_EQ(doc.image, 0);
        EXPECT_EQ(doc.sourceImage, 0);
        EXPECT_FALSE(imaging::ImageIsValid(image));
        EXPECT_FALSE(imaging::ImageIsValid(copy));

        ASSERT_EQ(doc.LoadImage(app.imageFile(QStringLiteral("again"))), 0);
        image = doc.image;
        copy = doc.sourceImage;
    }
    EXPECT_FALSE(imaging::ImageIsValid(image));
    EXPECT_FALSE(imaging::ImageIsValid(copy));
}
