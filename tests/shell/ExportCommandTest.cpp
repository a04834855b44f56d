// Write Data to Excel from a real view: the save dialog it asks, the files it appends,
// its two questions, the export that waits for statistics, and what a failed write
// or analysis save leaves behind.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "analysis/Statistic.h"
#include "core/TextExport.h"
#include "platform/system/IniFile.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/commands/ExportCommand.h"
#include "ui/FileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace zelvora::test {
namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExportCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IniFile(IniFile::toolkitPath())
                        .writeString(QStringLiteral("Load Options"), QStringLiteral("InitialZlvDirectory"),
                                     zlvFolder.path()));
        view = f.open(FourNuclei());
        ASSERT_NE(view, nullptr);
    }

    // Nuclei 0 and 2 into group A, nucleus 1 into group B.
    void selectNuclei()
    {
        ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
        ViewFixture::click(*view, kNucleus[2], Qt::LeftButton);
        ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
        ASSERT_EQ(f.state().lastNucleiA, 1);
        ASSERT_EQ(f.state().lastNucleiB, 0);
    }

    bool runExport() { return f.frame().registry().execute(cmd::WriteDataToExcel); }
    void chooseFile(const QString& path) { f.app.dialogs().files.push_back({true, path, 1}); }

    // The texts the export writes for the shared state as it is now.
    TextExport expected()
    {
        return TextExport(f.state(), *f.prompts,
                          {f.app->seams().localTime(), view->GetDocument()->imagePath, f.app->fields().modulePath});
    }

    // The questions asked since `from`, as "caption|text".
    QStringList questionsFrom(std::size_t from) const
    {
        QStringList asked;
        for (std::size_t i = from; i < f.prompts->messages.size(); ++i)
            asked << f.prompts->messages[i].caption + QLatin1Char('|') + f.prompts->messages[i].text;
        return asked;
    }

    // The export's clock says the same time at every call.
    ViewFixture f{{}, [](ZelvoraApp::Seams& seams) {
                      seams.localTime = [] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 3)); };
                  }};
    ZelvoraView* view = nullptr;
    QTemporaryDir folder;
    QTemporaryDir zlvFolder;
};

TEST_F(ExportCommand, OfferedWhileAGroupHoldsANucleus)
{
    const auto enabled = [this] { return f.frame().registry().state(cmd::WriteDataToExcel, CommandPlace::Toolbar).enabled; };
    EXPECT_FALSE(enabled());
    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    EXPECT_TRUE(enabled());
}

TEST_F(ExportCommand, AppendsTheSummaryAsksBothQuestionsAndWritesWhatWasAskedFor)
{
    selectNuclei();
    const QString path = folder.filePath(QStringLiteral("report.xls"));
    chooseFile(path);
    f.prompts->answers = {UserPrompts::Answer::Ok, UserPrompts::Answer::Ok};
    const std::size_t before = f.prompts->messages.size();
    ASSERT_TRUE(runExport());

    ASSERT_EQ(f.app.dialogs().fileRequests.size(), 1u);
    const FileDialogRequest& request = f.app.dialogs().fileRequests[0];
    const QFileInfo image(view->GetDocument()->imagePath);
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.filters, QStringList{QStringLiteral("Excel File (*.xls)")});
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("xls"));
    EXPECT_EQ(request.folder, image.absolutePath());
    EXPECT_EQ(request.fileName, image.fileName() + QStringLiteral(".xls"));
    EXPECT_FALSE(request.confirmOverwrite);

    EXPECT_EQ(questionsFrom(before), (QStringList{QStringLiteral("Write Raw ?|Write Raw data also? [Y]/N? "),
                                                  QStringLiteral("Save Analysis (*.zlv)?|Save Analysis also? [Y]/N? ")}));
    EXPECT_EQ(f.prompts->messages[before].buttons, UserPrompts::Buttons::OkCancel);
    EXPECT_EQ(f.prompts->messages[before + 1].buttons, UserPrompts::Buttons::OkCancel);

    const QByteArray summary = readAll(path);
    EXPECT_TRUE(summary.startsWith("date:03/04/26\ttime:09:05:03\r\nImage Name:" + image.filePath().toUtf8() +
                                   "\r\nSoftware Name:" + f.app->fields().modulePath.toUtf8() + "\r\n"));
    EXPECT_EQ(summary, expected().SummaryText());
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("report.raw.xls"))), expected().RawText());
    EXPECT_TRUE(QFileInfo::exists(zlvFolder.filePath(QStringLiteral("report.xls.zlv"))));
    EXPECT_EQ(f.state().exportPending, 0);

    // A second export to the same file, nothing more asked for: the first export stays
    // as it was and the second follows it whole.
    chooseFile(path);
    f.prompts->answers = {UserPrompts::Answer::Cancel, UserPrompts::Answer::Cancel};
    ASSERT_TRUE(runExport());
    EXPECT_EQ(readAll(path), summary + expected().SummaryText());
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("report.raw.xls"))), expected().RawText());
    EXPECT_FALSE(QFileInfo::exists(zlvFolder.filePath(QStringLiteral("report.xls.0.zlv"))));
}

TEST_F(ExportCommand, WithoutStatisticsTheExportWaitsForTheNextSuccessfulRefresh)
{
    selectNuclei();
    // No pixel reaches the green spot threshold: the refresh's spot check sends the
    // user back to lowering it by hand, and there are no statistics.
    f.state().thresholdGreen = 255.0f;
    f.state().lastSelectionOk = 1;
    ASSERT_TRUE(runExport());
    EXPECT_EQ(f.state().exportPending, 1);
    EXPECT_TRUE(f.app.dialogs().fileRequests.empty());

    // The next successful refresh (a method command) runs it; Cancel keeps it waiting.
    f.state().thresholdGreen = 30.0f;
    f.state().adjustingGreen = 0;
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top5Bot20));
    EXPECT_EQ(f.app.dialogs().fileRequests.size(), 1u);
    EXPECT_EQ(f.state().exportPending, 1);

    const QString path = folder.filePath(QStringLiteral("later.xls"));
    chooseFile(path);
    f.prompts->answers = {UserPrompts::Answer::Cancel, UserPrompts::Answer::Cancel};
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top5Bot40));
    EXPECT_EQ(f.app.dialogs().fileRequests.size(), 2u);
    EXPECT_EQ(readAll(path), expected().SummaryText());
    EXPECT_EQ(f.state().exportPending, 0);

    // Nothing waits now: the next refresh exports nothing.
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top20Bot20));
    EXPECT_EQ(f.app.dialogs().fileRequests.size(), 2u);
}

TEST_F(ExportCommand, AWindowShowingAnotherImageLeavesNoExportWaiting)
{
    // A second image opened in a window of its own is the analysed one from now on,
    // and its groups hold nuclei; the first window's image is not analysed any more.
    ZelvoraView* analysed = f.open(FourNuclei());
    ASSERT_NE(analysed, nullptr);
    ASSERT_NE(analysed, view);
    ViewFixture::click(*analysed, kNucleus[0], Qt::LeftButton);
    ViewFixture::click(*analysed, kNucleus[1], Qt::RightButton);
    ASSERT_EQ(f.state().lastNucleiA, 0);
    ASSERT_EQ(f.state().lastNucleiB, 0);
    ASSERT_FALSE(view->analysedView());

    // The first window's Write Data, greyed there, run straight from its command table.
    const CommandHandler* writeData = view->commands().find(cmd::WriteDataToExcel);
    ASSERT_TRUE(writeData != nullptr && writeData->run);
    writeData->run();
    EXPECT_EQ(f.state().exportPending, 0);
    EXPECT_TRUE(f.app.dialogs().fileRequests.empty());

    // The analysed window's next method command shows its summary and exports nothing.
    ASSERT_EQ(f.currentView(), analysed);
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top5Bot20));
    ASSERT_NE(analysed->statisticWindow().statisticDialog(), nullptr);
    EXPECT_TRUE(analysed->statisticWindow().statisticDialog()->isVisible());
    EXPECT_TRUE(f.app.dialogs().fileRequests.empty());
    EXPECT_EQ(f.state().exportPending, 0);
}

TEST_F(ExportCommand, AFailedExportIsReportedAndWaitsNoLongerAfterIt)
{
    selectNuclei();
    // Folders where the files should be: they cannot be opened.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.xls")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("second.raw.xls")));
    const QString raw = QStringLiteral("Write Raw ?|Write Raw data also? [Y]/N? ");
    const QString zlv = QStringLiteral("Save Analysis (*.zlv)?|Save Analysis also? [Y]/N? ");
    const auto Ok = UserPrompts::Answer::Ok;
    const auto Cancel = UserPrompts::Answer::Cancel;
    struct Case {
        const char* name;
        QString path;
        std::vector<UserPrompts::Answer> answers;  // one for each message, in order
        bool withoutImagePath;                     // the window's analysis cannot be saved
        QStringList messages;
    };
    const Case cases[] = {
        {"a summary file that cannot be opened", folder.filePath(QStringLiteral("taken.xls")), {Ok, Cancel, Cancel}, false,
         {QStringLiteral("Error|taken.xls Can not be created/accessed/opened. Is file already opened? Close it if "
                         "so."),
          raw, zlv}},
        {"a raw file that cannot be opened", folder.filePath(QStringLiteral("second.xls")), {Ok, Ok, Cancel}, false,
         {raw, QStringLiteral("Error|second.raw.xls Can not be created/accessed/opened. Is file already opened? "
                              "Close it if so."),
          zlv}},
        {"a full disk", QStringLiteral("/dev/full"), {Ok, Cancel, Cancel}, false,
         {QStringLiteral("Error|full") + QString::fromLatin1(TextExport::kNotWrittenText), raw, zlv}},
        {"a refused Save Analysis", folder.filePath(QStringLiteral("report.xls")), {Cancel, Ok, Ok}, true,
         {raw, zlv, QStringLiteral("Zelvora|") + QString::fromLatin1(ZelvoraDoc::kNoImageToSaveText)}},
    };
    ZelvoraDoc& document = *view->GetDocument();
    const QString imagePath = document.imagePath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path == QStringLiteral("/dev/full") && !QFileInfo(c.path).isWritable())
            continue;  // no full device here
        document.imagePath = c.withoutImagePath ? QString() : imagePath;
        f.state().exportPending = 1;
        chooseFile(c.path);
        f.prompts->answers.assign(c.answers.begin(), c.answers.end());
        const std::size_t before = f.prompts->messages.size();
        ASSERT_TRUE(runExport());
        EXPECT_EQ(questionsFrom(before), c.messages);
        EXPECT_EQ(f.state().exportPending, 0);
        EXPECT_TRUE(f.app.dialogs().files.empty());
        EXPECT_TRUE(f.prompts->answers.empty());

        // The next successful refresh (a method command) opens no save dialog.
        const std::size_t asked = f.app.dialogs().fileRequests.size();
        ASSERT_TRUE(f.frame().registry().execute(cmd::Top5Bot20));
        EXPECT_EQ(f.app.dialogs().fileRequests.size(), asked);
    }
    document.imagePath = imagePath;
    EXPECT_TRUE(QDir(zlvFolder.path()).isEmpty());  // the refused analysis was not stored
}

TEST(ExportSaveDialog, AppendsWithoutAskingAndAddsTheExtension)
{
    EnsureApplication();
    FileDialogRequest request;
    request.save = true;
    request.filters = QStringList{QStringLiteral("Excel File (*.xls)")};
    request.defaultSuffix = QStringLiteral("xls");
    request.confirmOverwrite = false;
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(nullptr, request);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("xls"));
    request.confirmOverwrite = true;
    EXPECT_FALSE(MakeFileDialog(nullptr, request)->testOption(QFileDialog::DontConfirmOverwrite));
}

}  // namespace
}  // namespace zelvora::test
