/*
 * Tests the ImageTools commands by running each one against a scripted host and scripted dialogs,
 * then reading back pixels, palettes, files, reports and the tools' state. ScriptedToolHost hands
 * out a ToolTarget bound to whichever image is current when target() is called. It counts and
 * records repaints, and it snapshots the library's error stack each time a report is asked for.
 * ToolDialogs answers modal dialogs from a queue, so every test must queue its answers before it
 * calls the command that shows the dialog. The fixture's makeImage both creates an image and makes
 * it current, and TearDown deletes every image a test registered.
 */
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/support/DepthImages.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tools/imagetools/ImageTools.h"
#include "tools/imagetools/ImageToolsCropDlg.h"
#include "tools/imagetools/ImageToolsPaletteEditor.h"
#include "tools/imagetools/ImageToolsPickPaletteDlg.h"
#include "tools/imagetools/ImageToolsPickRgbDlg.h"
#include "tools/imagetools/ImageToolsRotateDlg.h"
#include "ui/QtDialogRunner.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <utility>

using namespace zelvora;
using zelvora::test::createDepthImage;
using zelvora::test::depthValue;
using ::testing::ElementsAre;

namespace {

// The program side, scripted: the host hands out a target of the image current at
// the time, which repeats changes on that image's copy (when it has one) and notes
// the repaints, and keeps the reports the tools asked for.
class ScriptedToolHost : public ToolHost {
public:
    // The handle the next target() binds to; 0 stands for a window without an image, and makeImage
    // overwrites it each time.
    imaging::ImageHandle image = 0;
    // Only images with an entry here get their changes repeated; tests read the copy to see what
    // the repeat did.
    std::map<imaging::ImageHandle, imaging::ImageHandle> analysisCopies;  // image -> its copy
    // One element per reportErrors call, holding the codes of every readable entry on the error
    // stack in stack order.
    std::vector<std::vector<int>> reportedErrors;  // the error codes of each report
    // Cumulative across commands; tests that loop reset it before each case.
    int repaints = 0;
    std::vector<imaging::ImageHandle> repainted;  // the target image of each repaint

    // What a command of the view is handed: a target of the image current now.
    [[nodiscard]] ToolTarget target()
    {
        // Captured by value, so a target keeps its image even after host.image moves on; the
        // palette editor test depends on this.
        const imaging::ImageHandle made = image;
        // The change is applied to the image's copy and its result is ignored; an image with no
        // copy gets nothing repeated.
        auto repeat = [this, made](const ToolTarget::ImageChange& change) {
            if (const auto copy = analysisCopies.find(made); copy != analysisCopies.end())
                (void)change(copy->second);  // the tests read the copy's pixels
        };
        // Records the target's own image, not the current one, so a test can tell which window was
        // asked to repaint.
        auto repaint = [this, made] {
            ++repaints;
            repainted.push_back(made);
        };
        return ToolTarget(made, {}, std::move(repeat), std::move(repaint));
    }
    // Ignores the parent widget and only records; it does not clear the stack.
    void reportErrors(QWidget*) override
    {
        std::vector<int> codes;
        for (int i = 0; i < imaging::ErrorStackCount(); ++i) {
            imaging::ErrorEntry entry;
            // An entry whose read fails (non-zero return) is skipped rather than recorded.
            if (imaging::ErrorStackGet(i, entry) == 0)
                codes.push_back(entry.code);
        }
        reportedErrors.push_back(codes);
    }
    std::unique_ptr<QPrinter> createPrinter() override { return nullptr; }
};

// The dialogs, scripted: every message box is answered OK and kept, every other
// modal dialog by the next script entry (a dialog with no entry left is cancelled),
// every file dialog by the next of `files`.
class ToolDialogs : public test::ScriptedDialogs {
public:
    // Entries are consumed front first, one per non-message modal dialog, and each returns the
    // exec result the command sees.
    std::deque<std::function<int(QDialog&)>> dialogScript;
    std::vector<QString> messageCaptions;
    std::vector<QString> messages;

protected:
    // Message boxes are checked first, so they never consume a script entry and never need one.
    int execModal(QDialog& dialog) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            messageCaptions.push_back(box->windowTitle());
            messages.push_back(box->text());
            return QMessageBox::Ok;
        }
        // An empty script acts as Cancel; several tests rely on this instead of queueing a
        // rejecting answer.
        if (dialogScript.empty())
            return QDialog::Rejected;
        // Moved out before popping, so the callable stays alive while it runs.
        const auto answer = std::move(dialogScript.front());
        dialogScript.pop_front();
        return answer(dialog);
    }
};

// Answers a dialog of type T: the edit is made, then OK.
template <typename T>
std::function<int(QDialog&)> answer(std::function<void(T&)> edit)
{
    // The edit is copied into the answer, so any locals it captures by reference must outlive the
    // command call.
    return [edit](QDialog& dialog) {
        auto* typed = dynamic_cast<T*>(&dialog);
        // A dialog of the wrong type fails the test and is rejected, so the command continues as
        // if the user cancelled.
        if (typed == nullptr) {
            ADD_FAILURE() << "another dialog was shown: " << dialog.windowTitle().toStdString();
            return static_cast<int>(QDialog::Rejected);
        }
        edit(*typed);
        // accept() sets the result to Accepted without an event loop, which the command reads just
        // as it would after a real OK.
        dialog.accept();
        return dialog.result();
    };
}

class ImageToolsTest : public ::testing::Test {
protected:
    // Widgets need a Qt application object; it is ensured once for the whole suite.
    static void SetUpTestSuite() { test::EnsureApplication(); }
    void TearDown() override
    {
        // Also deletes copies that tests pushed into images, so each handle must be pushed exactly
        // once.
        for (const imaging::ImageHandle image : images)
            (void)imaging::ImageDelete(image);
    }
    // The new image becomes current, so the next host.target() acts on it; its pixels follow
    // depthValue for the given depth and position.
    imaging::ImageHandle makeImage(int bits, int width, int height)
    {
        const imaging::ImageHandle image = createDepthImage(bits, width, height);
        images.push_back(image);
        host.image = image;
        return image;
    }
    [[nodiscard]] static QSize sizeOf(imaging::ImageHandle image)
    {
        // The bit depth is read but discarded; a failed read leaves a 0 x 0 size.
        std::int32_t w = 0, h = 0, b = 0;
        (void)imaging::ImageGetDimensions(image, w, h, b);
        return {w, h};
    }
    [[nodiscard]] static imaging::PixelValue pixel(imaging::ImageHandle image, int x, int y)
    {
        imaging::PixelValue value{};
        // EXPECT rather than ASSERT, because the helper must return a value; on failure a zero
        // pixel comes back.
        EXPECT_EQ(imaging::PixelRead(image, x, y, value), 0);
        return value;
    }
    [[nodiscard]] static imaging::PaletteTable paletteOf(imaging::ImageHandle image)
    {
        imaging::PaletteTable table{};
        std::int32_t count = 0;
        // The entry count is ignored and the whole fixed table is returned, so callers index only
        // entries they know exist.
        EXPECT_EQ(imaging::ImageGetPalette(image, table, count), 0);
        return table;
    }
    // The palette's entries as colours, for comparing whole palettes.
    [[nodiscard]] static std::vector<QRgb> coloursOf(imaging::ImageHandle image)
    {
        std::vector<QRgb> colours;
        for (const imaging::PaletteEntry& e : paletteOf(image))
            colours.push_back(qRgb(e.red, e.green, e.blue));
        return colours;
    }
    [[nodiscard]] QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        // Files go into the fixture's temporary directory, which is removed with the fixture.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    ScriptedToolHost host;
    ToolDialogs dialogs;
    // Declared after host and dialogs, since members are constructed in declaration order and
    // tools takes references to both.
    ImageTools tools{host, dialogs};
    QTemporaryDir dir;
    // Every handle here is deleted in TearDown.
    std::vector<imaging::ImageHandle> images;
};

// Compares the three colour components only.
bool sameColour(const imaging::PaletteEntry& entry, int red, int green, int blue)
{
    return entry.red == red && entry.green == green && entry.blue == blue;
}

}  // namespace

// ---- crop, rotate, flip ---------------------------------------------------------------

TEST_F(ImageToolsTest, CropDialogOffersTheWholeImageAndCropsToWhatItHolds)
{
    // Each edit runs after the dialog's default fields have been checked, then the dialog is
    // accepted.
    struct Case {
        const char* name;
        std::function<void(ImageToolsCropDlg&)> edit;
        QSize size;
        QPoint origin;  // where the new top left pixel came from
    };
    // Widths and heights are inclusive, right - left + 1: "inside" gives 4 - 2 + 1 = 3 by 3 - 1 +
    // 1 = 3. In "clipped", top reads 0 and right is clipped to 6, giving 6 - 5 + 1 = 2 by 1 - 0 +
    // 1 = 2, with origin (5, 0).
    const std::vector<Case> cases = {
        {"defaults", [](ImageToolsCropDlg&) {}, {7, 5}, {0, 0}},
        {"inside",
         [](ImageToolsCropDlg& d) {
             d.leftEdit().setText("2");
             d.topEdit().setText("1");
             d.rightEdit().setText("4");
             d.bottomEdit().setText("3");
         },
         {3, 3}, {2, 1}},
        // right and bottom past the image are clipped to it; a field that is no
        // number (a minus sign included) reads as 0
        {"clipped",
         [](ImageToolsCropDlg& d) {
             d.leftEdit().setText("5");
             d.topEdit().setText("-3");
             d.rightEdit().setText("4000000000");
             d.bottomEdit().setText("1");
         },
         {2, 2}, {5, 0}},
    };
    for (const Case& c : cases) {
        // A fresh 7 x 5 image per case, so the defaults are always 0, 0, 6, 4: the last column and
        // row.
        const imaging::ImageHandle image = makeImage(24, 7, 5);
        host.repaints = 0;
        dialogs.dialogScript.push_back(answer<ImageToolsCropDlg>([&](ImageToolsCropDlg& d) {
            EXPECT_EQ(d.windowTitle(), "Crop");
            EXPECT_EQ(d.leftEdit().text(), "0");
            EXPECT_EQ(d.topEdit().text(), "0");
            EXPECT_EQ(d.rightEdit().text(), "6");
            EXPECT_EQ(d.bottomEdit().text(), "4");
            c.edit(d);
        }));
        // The queued answer runs inside this call, while the dialog is modal.
        tools.OnCropImage(host.target());
        EXPECT_EQ(sizeOf(image), c.size) << c.name;
        // The new top-left pixel equals the depth image's value at the origin, which shows which
        // region was kept.
        EXPECT_EQ(pixel(image, 0, 0), depthValue(24, c.origin.x(), c.origin.y())) << c.name;
        EXPECT_EQ(host.repaints, 1) << c.name;
        // The tools remember the image the crop dialog was opened for.
        EXPECT_EQ(tools.state().dialogImage, image);
    }
}

TEST_F(ImageToolsTest, CropCancelledOrOutsideTheImageChangesNothing)
{
    const imaging::ImageHandle image = makeImage(8, 7, 5);
    const std::uint64_t revision = imaging::ImageGetRevision(image);
    // With the script empty, the dialog is rejected.
    tools.OnCropImage(host.target());  // no script entry: Cancel
    EXPECT_EQ(host.repaints, 0);
    // A left edge of 9 lies past the 7-pixel width, so the accepted crop changes nothing.
    dialogs.dialogScript.push_back(answer<ImageToolsCropDlg>([](ImageToolsCropDlg& d) { d.leftEdit().setText("9"); }));
    tools.OnCropImage(host.target());
    // The unchanged revision covers both calls: neither the cancel nor the outside crop touched
    // the image.
    EXPECT_EQ(imaging::ImageGetRevision(image), revision);
    EXPECT_EQ(sizeOf(image), QSize(7, 5));
}

TEST_F(ImageToolsTest, RotateTurnsByTheChosenAngleAndCancelLeavesTheImage)
{
    struct Case {
        // A pointer to the dialog's accessor for one of its radio buttons, called through the
        // dialog below.
        QRadioButton& (ImageToolsRotateDlg::*button)() const;
        QSize size;
        QPoint topLeftFrom;  // source of the new pixel (0, 0) in a 6 x 4 image
    };
    // On a 6 x 4 image, 90 and 270 swap the size to 4 x 6. The new (0, 0) comes from the
    // bottom-left (0, 3), the bottom-right (5, 3) or the top-right (5, 0).
    const std::vector<Case> cases = {
        {&ImageToolsRotateDlg::button90, {4, 6}, {0, 3}},
        {&ImageToolsRotateDlg::button180, {6, 4}, {5, 3}},
        {&ImageToolsRotateDlg::button270, {4, 6}, {5, 0}},
    };
    for (const Case& c : cases) {
        const imaging::ImageHandle image = makeImage(24, 6, 4);
        QRect rect(0, 0, 50, 50);
        // A zoom of 150 is set first, so the test can check the rotation keeps it.
        ASSERT_EQ(imaging::DisplaySetZoom(image, 150, rect), 0);
        dialogs.dialogScript.push_back(answer<ImageToolsRotateDlg>([&](ImageToolsRotateDlg& d) {
            EXPECT_EQ(d.windowTitle(), "Rotate");
            // Every time the dialog opens, 90 is the preselected choice.
            EXPECT_TRUE(d.button90().isChecked());
            (d.*c.button)().setChecked(true);
        }));
        tools.OnRotateImage(host.target());
        EXPECT_EQ(sizeOf(image), c.size);
        EXPECT_EQ(pixel(image, 0, 0), depthValue(24, c.topLeftFrom.x(), c.topLeftFrom.y()));
        int zoom = 0;
        ASSERT_EQ(imaging::DisplayGetZoom(image, zoom), 0);
        EXPECT_EQ(zoom, 150);
    }
    // After the loop, the dialog is cancelled on a fresh image: no revision change and no repaint.
    const imaging::ImageHandle image = makeImage(24, 6, 4);
    const std::uint64_t revision = imaging::ImageGetRevision(image);
    host.repaints = 0;
    tools.OnRotateImage(host.target());  // Cancel
    EXPECT_EQ(imaging::ImageGetRevision(image), revision);
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(ImageToolsTest, FlipsMirrorOrTurnUpsideDownAndRepaint)
{
    const imaging::ImageHandle image = makeImage(4, 6, 4);
    // Mode 0 mirrors left to right: on a 6-pixel-wide image, pixel (0, 1) takes the value from (5,
    // 1).
    tools.OnFlipImageMode0(host.target());
    EXPECT_EQ(pixel(image, 0, 1), depthValue(4, 5, 1));
    // A second mode 0 flip restores the image, and then mode 1 turns it upside down: (2, 0) takes
    // (2, 3) of the 4-row image.
    tools.OnFlipImageMode0(host.target());
    tools.OnFlipImageMode1(host.target());
    EXPECT_EQ(pixel(image, 2, 0), depthValue(4, 2, 3));
    // One repaint per flip, three in all.
    EXPECT_EQ(host.repaints, 3);

    // Without an image, the flip neither repaints nor counts.
    host.image = 0;  // a window without an image: nothing happens
    tools.OnFlipImageMode1(host.target());
    EXPECT_EQ(host.repaints, 3);
}

// ---- palette load and save ------------------------------------------------------------

TEST_F(ImageToolsTest, PaletteLoadAppliesTheFileAndNamesItsType)
{
    const imaging::ImageHandle image = makeImage(8, 4, 4);
    // The answered filter is 2, the text filter in this 1-based numbering (the save test maps 1 to
    // .pal and 2 to .txt).
    dialogs.files.push_back({true, writeFile("grey.txt", "10 20 30\n40 50 60\n"), 2});
    tools.OnLoadPalette(host.target());

    ASSERT_EQ(dialogs.fileRequests.size(), 1U);
    const FileDialogRequest& request = dialogs.fileRequests[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.filterIndex, 0);
    EXPECT_EQ(request.filters,
              QStringList({"Palette File (*.pal)", "ASCII Text File (*.txt)", "Binary RGB (*.rgb)", "Binary BGR (*.bgr)",
                           "Binary RGBQ (*.rgq)", "Binary BGRQ (*.bgq)", "All (*.*)"}));
    const imaging::PaletteTable palette = paletteOf(image);
    EXPECT_TRUE(sameColour(palette[0], 10, 20, 30));
    EXPECT_TRUE(sameColour(palette[1], 40, 50, 60));
    // The file holds only two entries, so entry 2 keeps the depth image's own colour.
    EXPECT_TRUE(sameColour(palette[2], 255 - 2, 14, 7));  // past the file's entries: kept
    EXPECT_EQ(host.repaints, 1);
    // A successful load always announces the palette type in one message box.
    EXPECT_THAT(dialogs.messageCaptions, ElementsAre("Palette Type"));
    EXPECT_THAT(dialogs.messages, ElementsAre("ASCII Text Palette file"));
    EXPECT_TRUE(host.reportedErrors.empty());
}

TEST_F(ImageToolsTest, PaletteLoadTakesTheByteOrderOfARawFileFromTheFilterChosen)
{
    // A file whose name tells nothing: the filter decides whether blue or red comes first.
    struct Case {
        int filterIndex;
        int red;
        int blue;
        const char* type;
    };
    // With a name that gives no hint, the expectations alternate by filter number: odd numbers
    // read the bytes as red, green, blue, and even numbers read them as blue, green, red.
    const std::vector<Case> cases = {
        {1, 1, 3, "Raw RGB Palette file"}, {2, 3, 1, "Raw BGR Palette file"}, {3, 1, 3, "Raw RGB Palette file"},
        {4, 3, 1, "Raw BGR Palette file"}, {5, 1, 3, "Raw RGB Palette file"}, {6, 3, 1, "Raw BGR Palette file"},
        {7, 1, 3, "Raw RGB Palette file"},
    };
    // Three bytes 1, 2, 3 make exactly one entry, read as (1, 2, 3) or (3, 2, 1).
    const QString path = writeFile("colours.dat", QByteArray("\x01\x02\x03", 3));
    for (const Case& c : cases) {
        // A 1-bit image, which has a palette whose entry 0 the load replaces.
        const imaging::ImageHandle image = makeImage(1, 4, 4);
        // Messages are cleared per case, so each case expects exactly one type message.
        dialogs.messages.clear();
        dialogs.files.push_back({true, path, c.filterIndex});
        tools.OnLoadPalette(host.target());
        EXPECT_TRUE(sameColour(paletteOf(image)[0], c.red, 2, c.blue)) << "filter " << c.filterIndex;
        EXPECT_THAT(dialogs.messages, ElementsAre(c.type)) << "filter " << c.filterIndex;
    }
}

TEST_F(ImageToolsTest, PaletteLoadOfABadFileReportsItAndAppliesNothing)
{
    // 300 text entries, the case the test calls too many.
    QByteArray tooMany;
    for (int i = 0; i < 300; ++i)
        tooMany += "1 1 1\n";
    // Each file is bad in a different way: too many entries, an entry missing its third value, two
    // bytes (less than one three-byte entry), and a file that does not exist.
    const std::vector<QString> bad = {
        writeFile("many.txt", tooMany),
        writeFile("broken.txt", "1 2\n"),
        writeFile("short.rgb", QByteArray("\x01\x02", 2)),
        dir.filePath("missing.pal"),
    };
    for (const QString& path : bad) {
        const imaging::ImageHandle image = makeImage(8, 4, 4);
        const std::uint64_t revision = imaging::ImageGetRevision(image);
        host.reportedErrors.clear();
        dialogs.messages.clear();
        host.repaints = 0;
        dialogs.files.push_back({true, path, 2});
        tools.OnLoadPalette(host.target());
        // Every failed load gives exactly one non-empty report, sets lastImageError, leaves the
        // revision alone, shows no type message and does not repaint.
        ASSERT_EQ(host.reportedErrors.size(), 1U) << path.toStdString();
        EXPECT_FALSE(host.reportedErrors[0].empty());
        EXPECT_NE(tools.state().lastImageError, 0);
        EXPECT_EQ(imaging::ImageGetRevision(image), revision) << path.toStdString();
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(host.repaints, 0);
    }
    // A good file on an image without a palette is reported too.
    makeImage(24, 4, 4);
    host.reportedErrors.clear();
    dialogs.files.push_back({true, writeFile("good.txt", "1 2 3\n"), 2});
    tools.OnLoadPalette(host.target());
    ASSERT_EQ(host.reportedErrors.size(), 1U);
    EXPECT_THAT(host.reportedErrors[0], ElementsAre(imaging::error::kBitDepthNotSupported));
}

TEST_F(ImageToolsTest, PaletteSaveWritesTheTypeOfTheFilterAndLoadsBack)
{
    // Names and types are indexed by filter - 1; the last filter, "All", expects the text type on
    // reload.
    const char* const names[] = {"p.pal", "p.txt", "p.rgb", "p.bgr", "p.rgq", "p.bgq", "p.all"};
    const char* const types[] = {"Dr. Halo CUT Palette file", "ASCII Text Palette file", "Raw RGB Palette file",
                                 "Raw BGR Palette file",      "Raw RGBQ Palette file",   "Raw BGRQ Palette file",
                                 "ASCII Text Palette file"};
    const imaging::ImageHandle source = makeImage(4, 4, 4);
    // The 4-bit source has 16 entries, the count compared after each reload.
    const imaging::PaletteTable saved = paletteOf(source);
    for (int filter = 1; filter <= 7; ++filter) {
        // makeImage inside the loop makes the target current, so the source must be made current
        // again before each save.
        host.image = source;
        const QString path = dir.filePath(names[filter - 1]);
        dialogs.files.push_back({true, path, filter});
        tools.OnSavePalette(host.target());
        ASSERT_TRUE(QFile::exists(path)) << filter;
        EXPECT_TRUE(dialogs.fileRequests.back().save);
        // Each save request preselects filter 1 and does not ask to confirm an overwrite.
        EXPECT_EQ(dialogs.fileRequests.back().filterIndex, 1);
        EXPECT_FALSE(dialogs.fileRequests.back().confirmOverwrite);

        // Each reload goes into a new 8-bit image, which becomes current, using the same filter as
        // the save.
        const imaging::ImageHandle target = makeImage(8, 2, 2);
        dialogs.messages.clear();
        dialogs.files.push_back({true, path, filter});
        tools.OnLoadPalette(host.target());
        EXPECT_THAT(dialogs.messages, ElementsAre(types[filter - 1])) << filter;
        const imaging::PaletteTable loaded = paletteOf(target);
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(sameColour(loaded[static_cast<std::size_t>(i)], saved[static_cast<std::size_t>(i)].red,
                                   saved[static_cast<std::size_t>(i)].green, saved[static_cast<std::size_t>(i)].blue))
                << "filter " << filter << " entry " << i;
    }
    // Neither any save nor any reload raised a report.
    EXPECT_TRUE(host.reportedErrors.empty());
    // "All (*.*)" writes text.
    EXPECT_TRUE(test::readFile(dir.filePath("p.all")).startsWith(QByteArray("255 0 1\n")));
}

TEST_F(ImageToolsTest, PaletteSaveOfAnImageWithoutPaletteIsReportedAndWritesNoFile)
{
    makeImage(24, 4, 4);
    const QString path = dir.filePath("none.txt");
    dialogs.files.push_back({true, path, 2});
    tools.OnSavePalette(host.target());
    ASSERT_EQ(host.reportedErrors.size(), 1U);
    EXPECT_THAT(host.reportedErrors[0], ElementsAre(imaging::error::kBitDepthNotSupported));
    EXPECT_FALSE(QFile::exists(path));

    host.reportedErrors.clear();
    tools.OnSavePalette(host.target());  // Cancel in the file dialog
    EXPECT_TRUE(host.reportedErrors.empty());
}

TEST_F(ImageToolsTest, PaletteSaveWritesOverAnExistingFileWithoutAQuestion)
{
    // The program's own file dialog, as its runner shows it, cancelled.
    class FileDialogPeek : public QtDialogRunner {
    public:
        std::vector<bool> asksBeforeOverwrite;

    protected:
        // The program's real QFileDialog is built and inspected here, then rejected without being
        // shown, so nothing is written.
        int execModal(QDialog& dialog) override
        {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog))
                asksBeforeOverwrite.push_back(!files->testOption(QFileDialog::DontConfirmOverwrite));
            return QDialog::Rejected;
        }
    };
    FileDialogPeek peek;
    // A second ImageTools over the same host, using the peeking runner in place of the scripted
    // dialogs.
    ImageTools dialogTools(host, peek);
    makeImage(4, 2, 2);
    dialogTools.OnSavePalette(host.target());
    // One file dialog was shown, and it was set not to ask.
    EXPECT_THAT(peek.asksBeforeOverwrite, ElementsAre(false));

    // An existing file is simply replaced.
    const QString path = writeFile("old.txt", "an older file\n");
    dialogs.files.push_back({true, path, 2});
    tools.OnSavePalette(host.target());
    EXPECT_TRUE(host.reportedErrors.empty());
    // The old contents are gone, and the file starts with the source palette's first entry as a
    // text line.
    EXPECT_TRUE(test::readFile(path).startsWith(QByteArray("255 0 1\n")));
}

// ---- a view without an image ----------------------------------------------------------------

TEST_F(ImageToolsTest, AViewWithoutAnImageShowsTheDialogThenTheLibraryRefuses)
{
    // With image 0, every target from here on carries no image.
    host.image = 0;
    // Crop and rotate show their dialogs; their results go unreported, as always.
    int cropShown = 0;
    // The dialogs appear even though there is no image to change.
    dialogs.dialogScript.push_back(answer<ImageToolsCropDlg>([&](ImageToolsCropDlg&) { ++cropShown; }));
    tools.OnCropImage(host.target());
    int rotateShown = 0;
    dialogs.dialogScript.push_back(answer<ImageToolsRotateDlg>([&](ImageToolsRotateDlg&) { ++rotateShown; }));
    tools.OnRotateImage(host.target());
    EXPECT_EQ(cropShown, 1);
    EXPECT_EQ(rotateShown, 1);
    // Nothing is reported, because crop and rotate do not report library errors.
    EXPECT_TRUE(host.reportedErrors.empty());

    // Palette load and save ask for their file, then report "Invalid handle"; the
    // palette editor reports it at once.
    dialogs.files.push_back({true, writeFile("grey.txt", "10 20 30\n"), 2});
    tools.OnLoadPalette(host.target());
    const QString saved = dir.filePath("none.pal");
    dialogs.files.push_back({true, saved, 1});
    tools.OnSavePalette(host.target());
    tools.OnPaletteEditor(host.target());
    // Load and save each asked for a file; the palette editor asked for none.
    EXPECT_EQ(dialogs.fileRequests.size(), 2U);
    // One report per palette command, in call order, each holding only the invalid handle code.
    EXPECT_THAT(host.reportedErrors,
                ElementsAre(ElementsAre(imaging::error::kInvalidHandle), ElementsAre(imaging::error::kInvalidHandle),
                            ElementsAre(imaging::error::kInvalidHandle)));
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_TRUE(dialogs.messages.empty());
    // No editor was created for a missing image.
    EXPECT_EQ(tools.paletteEditor(), nullptr);
}

// ---- palette editor -----------------------------------------------------------------------

TEST_F(ImageToolsTest, PaletteEditorEditsTheImagePaletteThroughTheColourDialog)
{
    const imaging::ImageHandle image = makeImage(4, 4, 4);
    // The editor is modeless: it is still open and visible after the command returns.
    tools.OnPaletteEditor(host.target());
    ImageToolsPaletteEditor* editor = tools.paletteEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Palette Editor");
    EXPECT_EQ(editor->size(), QSize(160, 160));
    // A 4-bit image gives 16 palette cells.
    EXPECT_EQ(editor->entryCount(), 16);

    dialogs.dialogScript.push_back(answer<QColorDialog>([](QColorDialog& d) { d.setCurrentColor(QColor(1, 2, 3)); }));
    // Releasing the left button over cell 5 opens the colour dialog for entry 5; sendEvent
    // delivers the event synchronously.
    const QPoint cell = editor->cellRect(5).center();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(cell), editor->mapToGlobal(QPointF(cell)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &release);
    // The accepted colour is written into the image palette, and the image is repainted once.
    EXPECT_TRUE(sameColour(paletteOf(image)[5], 1, 2, 3));
    EXPECT_EQ(host.repaints, 1);

    // Cancel in the colour dialog keeps the entry.
    QApplication::sendEvent(editor, &release);
    EXPECT_TRUE(sameColour(paletteOf(image)[5], 1, 2, 3));
    EXPECT_EQ(host.repaints, 1);
    editor->close();
    // Pending events are processed so that the close takes effect before the test ends.
    test::processEvents();
}

TEST_F(ImageToolsTest, PaletteEditorKeepsTheImageItWasOpenedOnWhileAnotherIsCurrent)
{
    // The copy is registered both for deletion and as the image's copy, so the target's repeat
    // callback applies changes to it as well.
    const auto copyOf = [this](imaging::ImageHandle image) {
        imaging::ImageHandle copy = 0;
        EXPECT_EQ(imaging::ImageCopy(image, copy), 0);
        images.push_back(copy);
        host.analysisCopies[image] = copy;
        return copy;
    };
    const imaging::ImageHandle other = makeImage(8, 4, 4);
    const imaging::ImageHandle otherCopy = copyOf(other);
    const imaging::ImageHandle opened = makeImage(8, 4, 4);
    const imaging::ImageHandle openedCopy = copyOf(opened);
    // The editor is opened while the image called opened is current, so its target is bound to
    // that image.
    tools.OnPaletteEditor(host.target());
    ImageToolsPaletteEditor* editor = tools.paletteEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->image(), opened);

    // The user goes to the other window, then changes a colour in the editor.
    host.image = other;
    const std::vector<QRgb> otherBefore = coloursOf(other);
    dialogs.dialogScript.push_back(answer<QColorDialog>([](QColorDialog& d) { d.setCurrentColor(QColor(1, 2, 3)); }));
    const QPoint cell = editor->cellRect(5).center();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(cell), editor->mapToGlobal(QPointF(cell)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &release);

    // The colour lands in the opened image and in its copy. The only repaint is for that image,
    // and the other image and its copy keep their palettes.
    EXPECT_TRUE(sameColour(paletteOf(opened)[5], 1, 2, 3));
    EXPECT_TRUE(sameColour(paletteOf(openedCopy)[5], 1, 2, 3));
    EXPECT_THAT(host.repainted, ElementsAre(opened));
    EXPECT_EQ(coloursOf(other), otherBefore);
    EXPECT_EQ(coloursOf(otherCopy), otherBefore);
    editor->close();
    test::processEvents();
}

TEST_F(ImageToolsTest, PaletteEditorThatCannotBeMadeIsReportedAndNothingIsShown)
{
    // A 24-bit image has no palette to edit.
    makeImage(24, 4, 4);
    tools.OnPaletteEditor(host.target());
    EXPECT_EQ(tools.paletteEditor(), nullptr);
    ASSERT_EQ(host.reportedErrors.size(), 1U);
    EXPECT_THAT(host.reportedErrors[0], ElementsAre(imaging::error::kBitDepthNotSupported));
    // The failure is both reported and kept in the tools' state.
    EXPECT_NE(tools.state().lastImageError, 0);
}

// ---- test pattern ---------------------------------------------------------------------------

TEST_F(ImageToolsTest, TestPatternRampsTheRowsOfASmallImage)
{
    for (const int bits : {8, 24}) {
        const imaging::ImageHandle image = makeImage(bits, 100, 100);
        // pixelValue[0] is replaced by the ramp. On 24-bit images the other two components come
        // from pixelValue, while 8-bit images get zeros there.
        tools.state().pixelValue = {200, 7, 9};  // green and red stay as they are found
        host.repaints = 0;
        tools.OnTestPattern(host.target());
        EXPECT_EQ(sizeOf(image), QSize(100, 100));
        EXPECT_EQ(host.repaints, 1);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // Each ramp level covers two rows: for example, row 37 gets level 18, and row 99
                // gets 49.
                const auto level = static_cast<std::uint8_t>(y / 2);
                const imaging::PixelValue expected =
                    bits == 24 ? imaging::PixelValue{level, 7, 9} : imaging::PixelValue{level, 0, 0};
                ASSERT_EQ(pixel(image, x, y), expected) << bits << " bits at " << x << "," << y;
            }
        // The command also records the image's width and depth and sets lineX1 and lineY0 to 99 on
        // this 100 x 100 image.
        EXPECT_EQ(tools.state().imageWidth, 100);
        EXPECT_EQ(tools.state().imageBitsPerPixel, bits);
        EXPECT_EQ(tools.state().lineX1, 99);
        EXPECT_EQ(tools.state().lineY0, 99);
    }
}

TEST_F(ImageToolsTest, TestPatternCoversOnlyTheFirst512ColumnsAndRows)
{
    // The image is 515 columns wide, 3 more than the pattern covers.
    const imaging::ImageHandle image = makeImage(24, 515, 3);
    tools.OnTestPattern(host.target());
    // Column 511 is still patterned: in row 2, the level is 2 / 2 = 1.
    EXPECT_EQ(pixel(image, 511, 2)[0], 1);
    // From column 512 on, the depth image's pixels are untouched.
    EXPECT_EQ(pixel(image, 512, 2), depthValue(24, 512, 2));
    EXPECT_EQ(pixel(image, 514, 0), depthValue(24, 514, 0));
}

// ---- pixel reading ----------------------------------------------------------------------------

TEST_F(ImageToolsTest, PixelCommandShowsPixelFiveTenOfImagesLargeEnough)
{
    struct Case {
        int bits, width, height;
        std::vector<QString> messages;
    };
    // 24 bits: the depth image's pixel (5, 10) has blue 295 & 255 = 39, green
    // 555 & 255 = 43, red 538 & 255 = 26.
    // 8 bits: index (5*37 + 10*11 + 5*10*5 + 1) % 256 = 34, whose entry is (221, 238, 103).
    const std::vector<Case> cases = {
        {24, 6, 11, {"I(5,10)=(26,43,39)"}},
        {8, 20, 20, {"I(5,10)=(221,238,103)"}},
        {24, 6, 10, {}},
        {24, 5, 11, {}},
    };
    for (const Case& c : cases) {
        makeImage(c.bits, c.width, c.height);
        dialogs.messages.clear();
        dialogs.messageCaptions.clear();
        tools.OnReadPixelDemo(host.target());
        EXPECT_EQ(dialogs.messages, c.messages) << c.bits << " bits " << c.width << "x" << c.height;
        if (!c.messages.empty()) {
            EXPECT_THAT(dialogs.messageCaptions, ElementsAre("Zelvora"));
        }
        // Position (5, 10) is stored even when the image is too small to read it.
        EXPECT_EQ(tools.state().pixelX, 5);
        EXPECT_EQ(tools.state().pixelY, 10);
    }
}

TEST_F(ImageToolsTest, AreaStatisticShowsTheAverageColour)
{
    // The average of (10, 20, 30) and (20, 41, 0) is (15, 30.5, 15); the expected message shows
    // green as 31, so the half rounds up.
    QImage colour(2, 1, QImage::Format_RGB32);
    colour.setPixel(0, 0, qRgb(10, 20, 30));
    colour.setPixel(1, 0, qRgb(20, 41, 0));
    imaging::ImageHandle image = 0;
    ASSERT_EQ(imaging::ImageCreate(colour, image), 0);
    // The handle is pushed before the variable is reused for the second image, so both images get
    // deleted.
    images.push_back(image);
    host.image = image;
    tools.OnAreaStatisticDemo(host.target());

    QImage indexed(2, 1, QImage::Format_Indexed8);
    // Pixels 0 and 1 average to (100, 50, 25). The indexed result is shown without the "RGB = "
    // prefix.
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(200, 100, 50), qRgb(100, 50, 25)});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    ASSERT_EQ(imaging::ImageCreate(indexed, image), 0);
    images.push_back(image);
    host.image = image;
    tools.OnAreaStatisticDemo(host.target());

    EXPECT_THAT(dialogs.messages, ElementsAre("RGB = (15,31,15)", "(100,50,25)"));
    // The area read covers the whole 2 x 1 image, from column 0 to 1 in row 0.
    EXPECT_EQ(tools.state().pixelRect.right, 1);
    EXPECT_EQ(tools.state().pixelRect.bottom, 0);
}

TEST_F(ImageToolsTest, RectangleAndLineReadsKeepTheirPixelsOnlyForImagesLargeEnough)
{
    // On a 101 x 201 image, the read is 101 wide and 191 high, the rows from 10 to 200.
    makeImage(4, 101, 201);
    tools.OnReadRectDemo(host.target());
    EXPECT_EQ(tools.state().rectWidth, 101);
    EXPECT_EQ(tools.state().rectHeight, 191);
    EXPECT_EQ(tools.state().rectBitsPerPixel, 4);
    // At 4 bits, 101 pixels need 51 bytes a row, with the last nibble left over.
    EXPECT_EQ(tools.state().rectBuffer.size(), 51U * 191U);  // two pixels a byte
    // The high nibble of the first byte is pixel (0, 10), which shows the read starts at row 10.
    EXPECT_EQ(tools.state().rectBuffer[0] >> 4, test::depthPixel(4, 0, 10));

    // At a height of 200 the read does not happen, so the previous 4-bit result stays in the
    // state.
    makeImage(24, 101, 200);
    tools.OnReadRectDemo(host.target());
    EXPECT_EQ(tools.state().rectBuffer.size(), 51U * 191U);  // the last read's pixels stay
    EXPECT_EQ(tools.state().rectBitsPerPixel, 4);

    tools.OnReadLineDemo(host.target());
    // The line read only updates its end coordinates and shows no message.
    EXPECT_EQ(tools.state().lineX1, 6);
    EXPECT_EQ(tools.state().lineY1, 7);
    EXPECT_TRUE(dialogs.messages.empty());
}

// ---- pixel-value dialogs ------------------------------------------------------------------------

TEST_F(ImageToolsTest, PickPaletteValueStoresTheChosenIndexOr255ForNone)
{
    // The dialog reads its image from the state, so dialogImage is set directly without running a
    // command.
    tools.state().dialogImage = makeImage(4, 2, 2);
    struct Case {
        int row;  // -1: nothing chosen
        int stored;
    };
    for (const Case c : {Case{3, 3}, Case{-1, 255}, Case{15, 15}}) {
        // Built fresh each case, so each starts with nothing selected. Its list shows every
        // palette entry as "(r,g,b)".
        ImageToolsPickPaletteDlg dialog(tools.state(), ImageToolsPickPaletteDlg::Match::AtLeast);
        ASSERT_EQ(dialog.paletteList().count(), 16);
        EXPECT_EQ(dialog.paletteList().item(1)->text(), "(254,7,4)");
        EXPECT_EQ(dialog.paletteList().currentRow(), -1);
        if (c.row >= 0)
            dialog.paletteList().setCurrentRow(c.row);
        // Accepting stores the chosen row as the index, or 255 when no row is selected.
        dialog.accept();
        EXPECT_EQ(tools.state().pixelValue[0], c.stored);
    }
    // A 24-bit image has no palette, so the list is empty.
    tools.state().dialogImage = makeImage(24, 2, 2);
    const ImageToolsPickPaletteDlg colour(tools.state(), ImageToolsPickPaletteDlg::Match::Equal);
    EXPECT_EQ(colour.paletteList().count(), 0);
}

TEST_F(ImageToolsTest, PickRgbValueStoresPositionAndTheLowBytesOfTheColour)
{
    tools.state().pixelX = 12;
    tools.state().pixelY = -4;
    // The fields start from the state, negative coordinates included.
    ImageToolsPickRgbDlg dialog(tools.state());
    EXPECT_EQ(dialog.xEdit().text(), "12");
    EXPECT_EQ(dialog.yEdit().text(), "-4");
    EXPECT_EQ(dialog.redEdit().text(), "0");
    dialog.xEdit().setText("7");
    // Only the low byte of each colour is kept: 300 becomes 44, a non-number becomes 0, and -1
    // becomes 255.
    dialog.redEdit().setText("300");
    dialog.greenEdit().setText("x");
    dialog.blueEdit().setText("-1");
    dialog.accept();
    EXPECT_EQ(tools.state().pixelX, 7);
    EXPECT_EQ(tools.state().pixelY, -4);
    // Stored blue first: blue 255, green 0, red 44. The y coordinate stays -4 because its field
    // was not edited.
    EXPECT_EQ(tools.state().pixelValue, (imaging::PixelValue{255, 0, 44}));
}
