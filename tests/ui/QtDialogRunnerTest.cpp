// The program's dialog runner on real dialogs: what each kind of dialog is shown
// with and how its answer comes back.

#include "ui/QtDialogRunner.h"

#include "tests/support/GuiTestSupport.h"
#include "tests/support/TypedFileChoice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <pwd.h>
#include <unistd.h>

namespace zelvora {
namespace {

// Once a modal dialog is up, hands it to act, which must end it.
void whenModalShown(std::function<void(QDialog&)> act)
{
    // singleShot with a zero delay posts the lambda to the event loop that the runner's modal call
    // is spinning. When no modal dialog is up yet, the lambda posts itself again, so it polls once
    // per pass until a dialog appears.
    QTimer::singleShot(0, [act]() {
        // qobject_cast gives null both when no modal widget is active and when the active one is
        // not a QDialog; either way the lambda retries on the next pass.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            act(*dialog);
        else
            whenModalShown(act);
    });
}

// Each test gets a fresh runner and a fresh temporary folder.
class QtDialogRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }
    // A choice moves the test program's current directory; it comes back.
    void TearDown() override { ASSERT_TRUE(QDir::setCurrent(startedIn)); }

    // Member initialisers run when the fixture is built, before SetUp and before any dialog
    // choice, so this is the directory TearDown must return to.
    const QString startedIn = QDir::currentPath();
    QtDialogRunner runner;
    // QTemporaryDir deletes its folder when the fixture is destroyed, which comes after TearDown
    // has moved the current directory back out of it.
    QTemporaryDir folder;
};

TEST_F(QtDialogRunnerTest, RunsADialogApplicationModalAndGivesItsResult)
{
    // Accepted (1) and Rejected (0) in turn, so the test proves runModal hands back whichever code
    // the dialog was ended with, not a fixed one.
    for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        SCOPED_TRACE(result);
        QDialog dialog;
        // Starts as NonModal, so the check below fails if the callback never ran.
        Qt::WindowModality modality = Qt::NonModal;
        whenModalShown([&](QDialog& shown) {
            EXPECT_EQ(&shown, &dialog);
            modality = shown.windowModality();
            shown.done(result);
        });
        // runModal blocks in its own event loop, and the callback posted above runs inside it.
        EXPECT_EQ(runner.runModal(dialog), result);
        EXPECT_EQ(modality, Qt::ApplicationModal);
    }
}

TEST_F(QtDialogRunnerTest, FileDialogOffersTheRequestAndAnswersWithPathAndFilter)
{
    FileDialogRequest request;
    request.save = true;
    request.filters = QStringList{QStringLiteral("All files (*.*)"), QStringLiteral("Zelvora (*.zlv)")};
    // The index counts from 1: 2 picks "Zelvora (*.zlv)", the second filter, as the checks below
    // expect.
    request.filterIndex = 2;
    request.folder = folder.path();
    request.defaultSuffix = QStringLiteral("zlv");
    // The name already ends in the default suffix, so the expected path keeps it unchanged rather
    // than getting a second ".zlv".
    request.fileName = QStringLiteral("cells.tif.zlv");

    QString filterShown;
    QString suffix;
    QString directory;
    QStringList offered;
    whenModalShown([&](QDialog& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        filterShown = dialog->selectedNameFilter();
        suffix = dialog->defaultSuffix();
        directory = dialog->directory().absolutePath();
        offered = dialog->selectedFiles();
        shown.accept();  // the file dialog's own accept (virtual)
    });
    // A null parent: the dialog still comes up as the active modal widget that the callback looks
    // for.
    const FileDialogAnswer answer = runner.chooseFile(nullptr, request);

    EXPECT_EQ(filterShown, QStringLiteral("Zelvora (*.zlv)"));
    EXPECT_EQ(suffix, QStringLiteral("zlv"));
    EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
    EXPECT_EQ(offered, QStringList{folder.filePath(QStringLiteral("cells.tif.zlv"))});
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.path, folder.filePath(QStringLiteral("cells.tif.zlv")));
    EXPECT_EQ(answer.filterIndex, 2);

    // Cancel still tells the filter in use.
    whenModalShown([&](QDialog& shown) {
        // Switching to filters[0] before Cancel makes the answer's filterIndex 1, which shows the
        // cancelled answer reports the filter in use rather than the one requested.
        qobject_cast<QFileDialog*>(&shown)->selectNameFilter(request.filters[0]);
        shown.reject();
    });
    const FileDialogAnswer cancelled = runner.chooseFile(nullptr, request);
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_TRUE(cancelled.path.isEmpty());
    EXPECT_EQ(cancelled.filterIndex, 1);
}

TEST_F(QtDialogRunnerTest, LogDialogAppendsToAnExistingFileWithoutAskingAndCancels)
{
    QString filter;
    bool confirmsOverwrite = true;
    QString directory;
    {
        // The choice object lives only in this block, so it is gone before the cancel case below,
        // which ends the dialog through whenModalShown instead.
        const test::TypedFileChoice choice(folder.filePath(QStringLiteral("errors.log")), [&](QFileDialog& dialog) {
            filter = dialog.selectedNameFilter();
            // confirmsOverwrite starts true, so this only turns false if the dialog really had
            // DontConfirmOverwrite set.
            confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
            directory = dialog.directory().absolutePath();
        });
        EXPECT_EQ(runner.chooseLogPath(nullptr, folder.path()), folder.filePath(QStringLiteral("errors.log")));
    }
    EXPECT_EQ(filter, QStringLiteral("Log File (*.log)"));
    EXPECT_FALSE(confirmsOverwrite);
    EXPECT_EQ(directory, QDir(folder.path()).absolutePath());

    whenModalShown([](QDialog& shown) { shown.reject(); });
    // Cancel gives no value at all, not an empty path.
    EXPECT_EQ(runner.chooseLogPath(nullptr, folder.path()), std::nullopt);
}

// As the system's file dialogs do on Windows, a choice in any file dialog makes its
// folder the process's current directory; Cancel leaves it.
TEST_F(QtDialogRunnerTest, AChosenFilesFolderBecomesTheCurrentDirectory)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("images")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("logs")));
    // canonicalPath resolves symbolic links and "..", so the comparisons with QDir::currentPath
    // after a choice match even when the temp folder is reached through a link.
    const QString images = QDir(folder.filePath(QStringLiteral("images"))).canonicalPath();
    const QString logs = QDir(folder.filePath(QStringLiteral("logs"))).canonicalPath();
    {
        // The open dialog needs an existing file to choose; an empty one is enough. The log
        // dialog's errors.log is never created.
        QFile image(images + QStringLiteral("/cells.tif"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    }
    FileDialogRequest open;
    open.filters = QStringList{QStringLiteral("All files (*.*)")};
    open.folder = images;

    struct Case {
        const char* name;
        std::function<void()> choose;  // shows the dialog
        QString chosen;                // the file the user picks
    };
    const Case cases[] = {
        {"open dialog", [&] { (void)runner.chooseFile(nullptr, open); }, images + QStringLiteral("/cells.tif")},
        {"log dialog", [&] { (void)runner.chooseLogPath(nullptr, logs); }, logs + QStringLiteral("/errors.log")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same folder, so a move made in the previous case cannot make
        // this one pass.
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        const QString before = QDir::currentPath();
        // Cancel comes first: the directory must be unchanged afterwards.
        whenModalShown([](QDialog& shown) { shown.reject(); });
        c.choose();
        EXPECT_EQ(QDir::currentPath(), before);

        // Then a real choice: the current directory must become the chosen file's folder, which
        // QFileInfo::absolutePath gives.
        const test::TypedFileChoice choice(c.chosen);
        c.choose();
        EXPECT_TRUE(choice.answered);
        EXPECT_EQ(QDir::currentPath(), QFileInfo(c.chosen).absolutePath());
    }
}

// A dialog given no folder, or one that is gone, opens in the current directory,
// which the last choice made, not in the folder the last dialog showed.
TEST_F(QtDialogRunnerTest, ADialogGivenNoFolderOpensWhereTheLastChoiceWasMade)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("shown")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("chosen")));
    const QString shown = QDir(folder.filePath(QStringLiteral("shown"))).canonicalPath();
    const QString chosen = QDir(folder.filePath(QStringLiteral("chosen"))).canonicalPath();
    {
        QFile image(chosen + QStringLiteral("/cells.tif"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    }
    FileDialogRequest open;
    open.filters = QStringList{QStringLiteral("All files (*.*)")};
    open.folder = shown;
    // unplaced has no folder, and gone names a folder that was never created; both must fall back
    // to the current directory.
    FileDialogRequest unplaced = open;
    unplaced.folder.clear();
    FileDialogRequest gone = open;
    gone.folder = folder.filePath(QStringLiteral("removed since"));

    struct Case {
        const char* name;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"open dialog", [&] { (void)runner.chooseFile(nullptr, unplaced); }},
        {"log dialog", [&] { (void)runner.chooseLogPath(nullptr, QString()); }},
        {"open dialog given a folder that is gone", [&] { (void)runner.chooseFile(nullptr, gone); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Before each case, a choice is made in a dialog shown in "shown" with the file typed in
        // "chosen". This leaves the current directory at chosen, which differs from the folder the
        // last dialog showed.
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        {
            // Shown in one folder, the file typed in another.
            const test::TypedFileChoice choice(chosen + QStringLiteral("/cells.tif"));
            (void)runner.chooseFile(nullptr, open);
            ASSERT_TRUE(choice.answered);
        }
        ASSERT_EQ(QDir::currentPath(), chosen);
        QString opensIn;
        // look only records the folder the next dialog opens in.
        const test::TypedFileChoice look(QString(), [&opensIn](QFileDialog& dialog) {
            opensIn = dialog.directory().absolutePath();
        });
        c.show();
        EXPECT_EQ(opensIn.toStdString(), chosen.toStdString());
    }
}

// The test program runs in a home of its own: the file dialog's history and last
// folder go there, not into the home of whoever runs the tests.
TEST_F(QtDialogRunnerTest, TheFileDialogKeepsItsHistoryInTheTestProgramsOwnHome)
{
    // getpwuid reads the account's home from the password database, regardless of HOME, which
    // QDir::homePath follows on Unix; a difference shows that HOME was redirected.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const QString home = QDir::homePath();
    EXPECT_NE(home, QDir(QString::fromLocal8Bit(user->pw_dir)).absolutePath());
    EXPECT_TRUE(home.startsWith(QDir::tempPath())) << home.toStdString();
    // Qt's own settings, including the file dialog's, are written under XDG_CONFIG_HOME as
    // QtProject.conf, so that is where its memory must land.
    EXPECT_EQ(qEnvironmentVariable("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));

    {
        // The log file exists first, so the choice is of an existing file.
        QFile log(folder.filePath(QStringLiteral("errors.log")));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    }
    const test::TypedFileChoice choice(folder.filePath(QStringLiteral("errors.log")));
    // Only an accepted choice gives a value; the check then looks for the "lastVisited" entry the
    // dialog stored.
    ASSERT_TRUE(runner.chooseLogPath(nullptr, folder.path()).has_value());
    QFile settings(home + QStringLiteral("/.config/QtProject.conf"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("lastVisited")) << "the dialog's memory is in the test's own home";
}

}  // namespace
}  // namespace zelvora
