// Import Annotations, Export Annotations and Burn In of a real view: the file
// dialogs and their folders, the view's own image, the refusals, and burn-in with
// its one undo step.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/TextBlock.h"
#include "platform/system/IniFile.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/ErrorReport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvora::test {
namespace {

using annotation::MarkHandle;

class AnnotationFileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        qputenv("ZELVORA_CONFIG_DIR", config.path().toUtf8());
        view = f.open(FourNuclei());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { qunsetenv("ZELVORA_CONFIG_DIR"); }

    [[nodiscard]] imaging::ImageHandle image() const { return view->GetDocument()->image; }
    // Starts at -1 so that a call which leaves n untouched returns -1 instead of a count that
    // looks real; the EXPECT_EQ flags any nonzero return.
    [[nodiscard]] std::int32_t marks() const
    {
        std::int32_t n = -1;
        EXPECT_EQ(annotation::ANN_mark_count(image(), n), 0);
        return n;
    }
    // Creates a red typed-text mark reading "WW" that spans x from left to left+60 and y from 10
    // to 50. So addText(5) covers x 5..65 and addText(70) covers x 70..130, and the two marks
    // never overlap.
    MarkHandle addText(int left)
    {
        annotation::MarkAttributes record;
        record.markType = annotation::mark_type::kTypedText;
        record.left = left;
        record.top = 10;
        record.right = left + 60;
        record.bottom = 50;
        record.primaryColor = annotation::MarkColour::fromRgb(255, 0, 0);
        record.font.height = -30;
        record.visible = 1;
        MarkHandle mark = annotation::kNoMark;
        EXPECT_EQ(annotation::ANN_mark_create(image(), record, mark), 0);
        EXPECT_EQ(annotation::ANN_mark_block_create(image(), mark, annotation::block_name::kText,
                                                    annotation::EncodeTextBlock("WW")),
                  0);
        return mark;
    }
    // Queues one scripted answer for the next file dialog. With the queue empty, the dialog acts
    // as Cancel, which the second import below relies on.
    void chooseFile(const QString& path) { f.app.dialogs().files.push_back({true, path, 1}); }
    // Returns whether the registry ran the command; the tests expect true even when the dialog is
    // cancelled or the file is refused.
    bool run(int id) { return f.frame().registry().execute(id); }

    QTemporaryDir config;
    QTemporaryDir files;
    ViewFixture f;
    ZelvoraView* view = nullptr;
};

TEST_F(AnnotationFileCommands, ExportAndImportGoThroughTheAnnotationDialogs)
{
    addText(5);
    const QString path = files.filePath(QStringLiteral("marks.ann"));
    chooseFile(path);
    ASSERT_TRUE(run(cmd::ExportAnnotations));
    ASSERT_EQ(f.app.dialogs().fileRequests.size(), 1u);
    const FileDialogRequest& save = f.app.dialogs().fileRequests[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.filters, QStringList{QStringLiteral("Annotation files (*.ann)")});
    // The save folder is remembered under Save Options and read back through the toolkit ini file.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(IniFile(IniFile::toolkitPath()).readString(QStringLiteral("Save Options"),
                                                         QStringLiteral("InitialDirectory"), QString()),
              files.path());

    // A second mark is added after the export, so the import can be seen to replace the marks (2
    // before, 1 after) rather than add to them.
    addText(70);
    ASSERT_EQ(marks(), 2);
    chooseFile(path);
    ASSERT_TRUE(run(cmd::ImportAnnotations));
    const FileDialogRequest& open = f.app.dialogs().fileRequests.at(1);
    EXPECT_FALSE(open.save);
    EXPECT_EQ(IniFile(IniFile::toolkitPath()).readString(QStringLiteral("Load Options"),
                                                         QStringLiteral("InitialDirectory"), QString()),
              files.path());
    EXPECT_EQ(marks(), 1);

    // Cancel does nothing; a file that is no annotation file is refused, the marks stay.
    ASSERT_TRUE(run(cmd::ImportAnnotations));
    EXPECT_EQ(marks(), 1);
    const QString junk = files.filePath(QStringLiteral("junk.ann"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 300 bytes of 'j' give a file with the right extension but contents that are no
        // annotation file, so the refusal must come from the contents and not the name.
        file.write(QByteArray(300, 'j'));
    }
    // The report window outlives a single test, so its log is cleared first; otherwise the
    // "Invalid file type" check could match text left by an earlier failure.
    if (ErrorReportWindow* report = ErrorReportWindow::current())
        report->clearLog();
    chooseFile(junk);
    ASSERT_TRUE(run(cmd::ImportAnnotations));
    EXPECT_EQ(marks(), 1);
    ASSERT_NE(ErrorReportWindow::current(), nullptr);
    EXPECT_TRUE(ErrorReportWindow::current()->logText().contains(QStringLiteral("Invalid file type")));
}

TEST_F(AnnotationFileCommands, BurnInPaintsThePixelsAndUndoBringsBackOnlyTheMarks)
{
    addText(5);
    const MarkHandle hidden = addText(70);
    // The hidden mark must not be painted, yet it is removed by the burn-in and brought back by
    // undo like the visible one.
    ASSERT_EQ(annotation::ANN_mark_visible(image(), hidden, 0), 0);
    // copy() takes a deep copy, so the comparisons below see the pixels of this moment even after
    // the image is painted.
    const QImage before = imaging::ImageToQImage(image()).copy();
    ASSERT_TRUE(run(cmd::BurnInAnnotations));
    EXPECT_EQ(marks(), 0);
    const QImage burnt = imaging::ImageToQImage(image()).copy();
    ASSERT_EQ(burnt.size(), before.size());
    EXPECT_NE(burnt, before);
    // Only the visible mark's area changed.
    EXPECT_EQ(burnt.copy(70, 0, 60, 60), before.copy(70, 0, 60, 60));

    // A single undo restores both marks but leaves the burnt pixels, so burn-in counts as one undo
    // step that covers the marks alone.
    ASSERT_TRUE(run(cmd::EditUndo));
    EXPECT_EQ(marks(), 2);
    EXPECT_EQ(imaging::ImageToQImage(image()), burnt);
}

}  // namespace
}  // namespace zelvora::test
