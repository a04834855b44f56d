// The zelvora program itself, started headless.

#include "tests/shell/FrameTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// applicationDirPath needs an application object, so one is made sure of before the path is built.
QString programPath()
{
    zelvora::test::EnsureApplication();
    // The program lies in the build folder, one above the test programs.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../zelvora");
}

struct ProgramRun {
    // The defaults describe a failure, so a run that never starts or times out cannot pass as a
    // clean exit.
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
};

ProgramRun runProgram(const QString& configDir, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, and the settings directory points the program's ini
    // file into the test's temporary folder.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZELVORA_CONFIG_DIR"), configDir);
    environment.insert(QStringLiteral("ZELVORA_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // The child's error output appears in the test log.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(programPath(), arguments);
    ProgramRun run;
    // The wait is 120000 ms, which is two minutes; on a failed start or a timeout the process is
    // killed and reaped, and the failure defaults are returned.
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    return run;
}

}  // namespace

TEST(ZelvoraProgram, StartsAndEndsCleanlyWritingItsSettings)
{
    if (!QFile::exists(programPath()))
        GTEST_SKIP() << "the zelvora program is not built";
    QTemporaryDir config;
    const ProgramRun run = runProgram(config.path(), {});
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);

    QFile settings(config.path() + QStringLiteral("/Zelvora.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The settings the program writes as it ends include the print section.
    EXPECT_TRUE(settings.readAll().contains("[PrintVars]"));
}

TEST(ZelvoraProgram, EndsWithAFailureWhenTheCommandLineFileCannotBeOpened)
{
    if (!QFile::exists(programPath()))
        GTEST_SKIP() << "the zelvora program is not built";
    QTemporaryDir config;
    // The temporary folder is empty, so the named file cannot exist and the program must end with
    // code 1.
    const ProgramRun run = runProgram(config.path(), {config.path() + QStringLiteral("/missing.zlv")});
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1);
}
