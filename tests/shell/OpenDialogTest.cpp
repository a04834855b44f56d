/*
 * Checks the file dialogs' filter tables, what the open and save prompts remember between calls,
 * the real Qt file dialog built from a request, and the File Info, DIB info and extension info
 * texts. The prompt tests run against ScriptedDialogs, which records each FileDialogRequest and
 * answers it from a queue of FileDialogAnswers, and then read back what the prompts wrote to the
 * toolkit's settings file. Every test gets a fresh settings folder, so each one starts as a first
 * start. The real-dialog tests show the dialog and poll its list view, because the folder is read
 * in the background.
 */
#include "tests/support/GuiTestSupport.h"
#include "shell/OpenDialog.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/FileDialog.h"

#include "shell/FileInfoDialog.h"
#include "shell/FileInfoDibDialog.h"
#include "shell/FileInfoExtensionDialog.h"
#include "platform/system/IniFile.h"

#include "platform/imaging/ImageLibrary.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <QTreeView>
#include <QDeadlineTimer>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace zelvora {
namespace {

// Settings file sections: the open prompt writes FilterIndex, InitialDirectory and
// InitialZlvDirectory under the first, and the save prompt writes FilterIndex and InitialDirectory
// under the second.
const QString kLoad = QStringLiteral("Load Options");
const QString kSave = QStringLiteral("Save Options");

// requests and answers are references into dialogs. Pushing onto answers scripts the next file
// dialog, and each dialog shown appends the request it was built from.
class OpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zelvora::test::EnsureApplication();
        // Points the settings at this test's empty temporary folder, which the first-start
        // expectations below rely on.
        qputenv("ZELVORA_CONFIG_DIR", config.path().toUtf8());
    }
    void TearDown() override
    {
        // Every dialog asked had its answer.
        EXPECT_EQ(dialogs.unscripted, 0);
        // Unset so that nothing after this test keeps pointing at a folder that is deleted with
        // the fixture.
        qunsetenv("ZELVORA_CONFIG_DIR");
    }
    [[nodiscard]] QString setting(const QString& section, const QString& key) const
    {
        return IniFile(IniFile::toolkitPath()).readString(section, key, QStringLiteral("<none>"));
    }

    QTemporaryDir config;
    test::ScriptedDialogs dialogs;
    std::vector<FileDialogRequest>& requests = dialogs.fileRequests;
    std::deque<FileDialogAnswer>& answers = dialogs.files;
};

TEST_F(OpenDialogTest, OpenFiltersInOrder)
{
    // The 49 open filters in dialog order, as description and wildcard pairs. The number printed
    // on a failure is 1-based to match the dialog's filter numbers.
    const char* expected[][2] = {
        {"All files (*.*)", "*.*"},       {"AFX  (*.afx)", "*.afx"},           {"AT&T Group 4 (*.att)", "*.att"},
        {"Brook Trout (*.301)", "*.301"}, {"CALS (*.cal)", "*.cal"},           {"CIF (*.cif)", "*.cif"},
        {"Clip Board (*.clp)", "*.clp"},  {"DICOM (*.dcm)", "*.dcm"},          {"FlashPix (*.fpx)", "*.fpx"},
        {"Gem IMG (*.img)", "*.img"},     {"GIF (*.gif)", "*.gif"},            {"Halo CUT (*.cut)", "*.cut"},
        {"IBM IOCA (*.ica)", "*.ica"},    {"IBM MO:DCA (*.mod)", "*.mod"},     {"IFF ILBM (*.iff)", "*.iff"},
        {"Imnet (*.imt)", "*.imt"},       {"JPEG (*.jpg)", "*.jpg"},           {"Kofax (*.kfx)", "*.kfx"},
        {"Laser View (*.lv)", "*.lv"},    {"Mac Paint (*.mac)", "*.mac"},      {"Mac Pict (*.pct)", "*.pct"},
        {"Meta File (*.wmf)", "*.wmf"},   {"MS Paint (*.msp)", "*.msp"},       {"Multipage PCX (*.dcx)", "*.dcx"},
        {"NCR (*.ncr)", "*.ncr"},         {"PBM (*.pbm)", "*.pbm"},            {"PCT (*.pct)", "*.pct"},
        {"PCX (*.pcx)", "*.pcx"},         {"PGM (*.pgm)", "*.pgm"},            {"Photo CD (*.pcd)", "*.pcd"},
        {"Photo Shop (*.psd)", "*.psd"},  {"PNG (*.png)", "*.png"},            {"Postscript (*.eps)", "*.eps"},
        {"PPM (*.ppm)", "*.ppm"},         {"Silicon Graphics (*.sgi)", "*.sgi"}, {"Story Board (*.gx2)", "*.gx2"},
        {"Sun Raster (*.ras)", "*.ras"},  {"Targa (*.tga)", "*.tga"},          {"Tiff (*.tif)", "*.tif"},
        {"Windows Bitmap (*.bmp)", "*.bmp"}, {"Windows DIB (*.dib)", "*.dib"}, {"Windows RLE (*.rle)", "*.rle"},
        {"Windows ICON (*.ico)", "*.ico"}, {"Windows metafile (*.wmf)", "*.wmf"}, {"Word Perfect (*.wpg)", "*.wpg"},
        {"X Bitmap (*.xbm)", "*.xbm"},    {"X Pixmap (*.xpm)", "*.xpm"},       {"X Window Dump (*.xwd)", "*.xwd"},
        {"Zelvora (*.zlv)", "*.zlv"},
    };
    ASSERT_EQ(OpenFilters().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(OpenFilters()[i].description, expected[i][0]) << i + 1;
        EXPECT_STREQ(OpenFilters()[i].pattern, expected[i][1]) << i + 1;
    }
}

TEST_F(OpenDialogTest, SaveFiltersAndTheirFormatCodes)
{
    const auto filters = SaveFilters();
    // 53 format rows plus a last row that takes the format from the file's extension.
    ASSERT_EQ(filters.size(), 54u);
    struct Row {
        int number;
        const char* description;
        const char* pattern;
        std::int32_t code;
    };
    // Sampled rows by 1-based number. A code holds the format number in its low 16 bits (40 is
    // what FormatName calls TIFF) and a compression number in its high 16 bits, as with BMP RLE,
    // whose 7 CompressionName calls Run Length Encoding. The last row's code is 0.
    const Row rows[] = {
        {1, "BMP Uncompressed (*.bmp)", "*.bmp", 2},
        {2, "BMP RLE (*.bmp)", "*.bmp", 2 | (7 << 16)},
        {11, "FlashPix Uncomp.(*.fpx)", "*.fpx", 50},
        {23, "Progressive JPEG (*.jpg)", "*.jpg", 21 | (17 << 16)},
        {42, "Tiff Uncompressed (*.tif)", "*.tif", 40},
        {49, "Tiff LZW (*.tif)", "*.tif", 40 | (8 << 16)},
        {53, "XWD (*.xwd)", "*.xwd", 47},
        {54, "From File Extension", "*.*", 0},
    };
    for (const Row& r : rows) {
        const SaveFilter& f = filters[static_cast<std::size_t>(r.number - 1)];
        EXPECT_STREQ(f.description, r.description) << r.number;
        EXPECT_STREQ(f.pattern, r.pattern) << r.number;
        EXPECT_EQ(f.formatCode, r.code) << r.number;
    }
    // Every row but the last names its pattern in its parentheses.
    for (std::size_t i = 0; i + 1 < filters.size(); ++i) {
        const QString d = QString::fromLatin1(filters[i].description);
        EXPECT_TRUE(d.endsWith(QLatin1String(filters[i].pattern) + QLatin1Char(')'))) << d.toStdString();
    }
}

TEST_F(OpenDialogTest, OpenRemembersFilterAndFoldersAndKeepsThePathAsChosen)
{
    // First start: first filter, no folder of our own.
    answers.push_back({true, QStringLiteral("/Data/Run 1/Cells.TIF"), 39});
    // A sentinel that must be replaced by the chosen path exactly as returned, with its case and
    // space kept.
    QString path = QStringLiteral("unchanged");
    EXPECT_TRUE(PromptOpenFile(dialogs, nullptr, path));
    EXPECT_EQ(path, QStringLiteral("/Data/Run 1/Cells.TIF"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    // filterIndex is 1-based, so 1 is All files, while filters is a 0-based list, so filters[1] is
    // the second entry.
    EXPECT_EQ(requests[0].filterIndex, 1);
    EXPECT_EQ(requests[0].folder, QString());
    ASSERT_EQ(requests[0].filters.size(), 49);
    EXPECT_EQ(requests[0].filters[1], QStringLiteral("AFX  (*.afx)"));
    // The accepted answer's filter, 39, and the folder of the chosen file are stored, while the
    // analysis folder key stays unwritten.
    EXPECT_EQ(setting(kLoad, QStringLiteral("FilterIndex")), QStringLiteral("39"));
    EXPECT_EQ(setting(kLoad, QStringLiteral("InitialDirectory")), QStringLiteral("/Data/Run 1"));
    EXPECT_EQ(setting(kLoad, QStringLiteral("InitialZlvDirectory")), QStringLiteral("<none>"));

    // An analysis file chosen with its own filter goes to its own folder key...
    answers.push_back({true, QStringLiteral("/Work/Saved.zlv"), 49});
    EXPECT_TRUE(PromptOpenFile(dialogs, nullptr, path));
    // The second dialog opens with the filter and folder the first one stored.
    EXPECT_EQ(requests[1].filterIndex, 39);
    EXPECT_EQ(requests[1].folder, QStringLiteral("/Data/Run 1"));
    // Filter 49 is Zelvora (*.zlv), so its folder goes to InitialZlvDirectory and InitialDirectory
    // keeps /Data/Run 1.
    EXPECT_EQ(setting(kLoad, QStringLiteral("InitialZlvDirectory")), QStringLiteral("/Work"));
    EXPECT_EQ(setting(kLoad, QStringLiteral("InitialDirectory")), QStringLiteral("/Data/Run 1"));

    // ...and the next dialog starts there with that filter. Cancel keeps the path
    // and the folders but still remembers the filter in use.
    answers.push_back({false, QString(), 17});
    EXPECT_FALSE(PromptOpenFile(dialogs, nullptr, path));
    // With 49 remembered, the dialog opens in the analysis folder rather than in InitialDirectory.
    EXPECT_EQ(requests[2].filterIndex, 49);
    EXPECT_EQ(requests[2].folder, QStringLiteral("/Work"));
    // A cancel leaves the caller's path at the last accepted one, yet FilterIndex takes the
    // cancelled dialog's 17.
    EXPECT_EQ(path, QStringLiteral("/Work/Saved.zlv"));
    EXPECT_EQ(setting(kLoad, QStringLiteral("FilterIndex")), QStringLiteral("17"));
    EXPECT_EQ(setting(kLoad, QStringLiteral("InitialZlvDirectory")), QStringLiteral("/Work"));

    // A file in the root folder leaves an empty remembered folder.
    answers.push_back({true, QStringLiteral("/root.png"), 32});
    EXPECT_TRUE(PromptOpenFile(dialogs, nullptr, path));
    // The folder of /root.png is stored as an empty value, not "/" and not left absent.
    EXPECT_EQ(setting(kLoad, QStringLiteral("InitialDirectory")), QString());
}

TEST_F(OpenDialogTest, SaveHandsBackTheFormatCode)
{
    answers.push_back({true, QStringLiteral("/Out/Copy.TIF"), 49});
    QString path;
    std::int32_t code = -1;
    EXPECT_TRUE(PromptSaveFile(dialogs, nullptr, path, code));
    EXPECT_EQ(path, QStringLiteral("/Out/Copy.TIF"));
    // Save filter 49 is Tiff LZW, so the code is format 40 with compression 8 in the high half.
    EXPECT_EQ(code, 40 | (8 << 16));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].filters.size(), 54);
    EXPECT_EQ(setting(kSave, QStringLiteral("InitialDirectory")), QStringLiteral("/Out"));
    EXPECT_EQ(setting(kSave, QStringLiteral("FilterIndex")), QStringLiteral("49"));

    answers.push_back({false, QString(), 2});
    code = -1;
    EXPECT_FALSE(PromptSaveFile(dialogs, nullptr, path, code));
    EXPECT_EQ(requests[1].filterIndex, 49);
    EXPECT_EQ(requests[1].folder, QStringLiteral("/Out"));
    // A cancel writes neither the code nor the path, so both keep what they held before the call.
    EXPECT_EQ(code, -1);
    EXPECT_EQ(path, QStringLiteral("/Out/Copy.TIF"));
    EXPECT_EQ(setting(kSave, QStringLiteral("FilterIndex")), QStringLiteral("2"));
}

// The names the real dialog lists in its folder, sorted, once they are what is
// expected (the folder is read in the background) or a while has passed.
QStringList listedOnceSettled(QFileDialog& dialog, const QStringList& expected)
{
    // The listing comes from the dialog's own list view, named treeView. Without it, the sentinel
    // makes the comparison fail rather than dereference null.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr)
        return {QStringLiteral("<no list>")};
    QStringList shown;
    // Polls for up to 20 seconds, pumping events in 50 ms slices so the background reader can fill
    // the model. Each turn rebuilds the list from the root index and sorts it, so the view's order
    // does not matter.
    QDeadlineTimer deadline(20000);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        shown.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            shown << view->model()->index(r, 0, root).data().toString();
        shown.sort();
    } while (shown != expected && !deadline.hasExpired());
    return shown;
}

TEST_F(OpenDialogTest, RealDialogListsUpperCaseExtensions)
{
    QTemporaryDir dir;
    // The files are created empty, since the dialog filters by name alone.
    for (const char* name : {"IMG.TIF", "b.tif", "c.png"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FileDialogRequest request;
    request.filters = QStringList({QStringLiteral("All files (*.*)"), QStringLiteral("Tiff (*.tif)")});
    // filterIndex 2 selects the second filter, Tiff, as selectedNameFilter confirms.
    request.filterIndex = 2;
    request.folder = dir.path();
    const auto dialog = MakeFileDialog(nullptr, request);
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Tiff (*.tif)"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    dialog->show();

    // The Tiff pattern must also match IMG.TIF, while c.png stays hidden.
    const QStringList expected({QStringLiteral("IMG.TIF"), QStringLiteral("b.tif")});
    EXPECT_EQ(listedOnceSettled(*dialog, expected), expected);
}

TEST_F(OpenDialogTest, RealOpenDialogListsAFileWithoutExtensionUnderAllFiles)
{
    QTemporaryDir dir;
    for (const char* name : {"cells", "IMG.TIF", "saved.zlv"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The dialog exactly as File Open asks for it on a first start.
    answers.push_back(FileDialogAnswer{});
    QString unused;
    EXPECT_FALSE(PromptOpenFile(dialogs, nullptr, unused));
    ASSERT_EQ(requests.size(), 1u);
    FileDialogRequest request = requests[0];
    // The same request File Open built, pointed at the folder holding the test files.
    request.folder = dir.path();
    const auto dialog = MakeFileDialog(nullptr, request);
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("All files (*.*)"));
    dialog->show();

    // cells has no extension, yet it must be listed under All files (*.*) along with the rest.
    const QStringList everything({QStringLiteral("IMG.TIF"), QStringLiteral("cells"), QStringLiteral("saved.zlv")});
    EXPECT_EQ(listedOnceSettled(*dialog, everything), everything);

    // The user picks the last filter and then the first again, as with the keys.
    auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(filters, nullptr);
    const auto press = [filters](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(filters, &event);
    };
    // End moves the filter combo to the last filter and Home back to the first, as a user's key
    // presses do.
    press(Qt::Key_End);
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Zelvora (*.zlv)"));
    EXPECT_EQ(listedOnceSettled(*dialog, {QStringLiteral("saved.zlv")}), QStringList{QStringLiteral("saved.zlv")});
    press(Qt::Key_Home);
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("All files (*.*)"));
    EXPECT_EQ(listedOnceSettled(*dialog, everything), everything);

    // The file can be chosen there, as a click on it does.
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // Looks for exactly one row named cells among the children of the listed folder.
    const QModelIndexList found = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                       Qt::DisplayRole, QStringLiteral("cells"), 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    view->setCurrentIndex(found.front());  // refused for an item that is not enabled
    static_cast<QDialog&>(*dialog).accept();  // the file dialog's own accept (virtual)
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Accepting with cells current yields its full path, so a file without an extension can really
    // be chosen.
    EXPECT_EQ(dialog->selectedFiles(), QStringList{dir.filePath(QStringLiteral("cells"))});
}

// File Info on small files made here.
TEST_F(OpenDialogTest, FileInfoTexts)
{
    QTemporaryDir dir;
    QImage rgb(10, 10, QImage::Format_RGB888);
    rgb.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("ten.png"));
    ASSERT_TRUE(rgb.save(png, "PNG"));

    QImage grey(10, 10, QImage::Format_Indexed8);
    grey.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        grey.setColor(i, qRgb(i, 255 - i, i / 2));
    grey.fill(3);
    const QString bmp = dir.filePath(QStringLiteral("eight.bmp"));
    ASSERT_TRUE(grey.save(bmp, "BMP"));

    QImage mono(17, 3, QImage::Format_Mono);
    mono.fill(0);
    const QString pbm = dir.filePath(QStringLiteral("one.pbm"));
    ASSERT_TRUE(mono.save(pbm, "PBM"));

    const FileInfoTexts a = FileInfoDialog::Describe(png);
    EXPECT_EQ(a.fileName, png);
    EXPECT_EQ(a.pageCount, QStringLiteral("1 of 1"));
    EXPECT_EQ(a.dimensions, QStringLiteral("10 x 10"));
    EXPECT_EQ(a.bitDepth, QStringLiteral("24 bits per pixel"));
    // The size is that of the image as an uncompressed DIB: a 40-byte header plus 10 rows of 30
    // bytes, each padded to 32, gives 360 bytes. That is shown in whole kilobytes as 0K.
    EXPECT_EQ(a.imageSize, QStringLiteral("0K (360 bytes)"));
    EXPECT_EQ(a.fileFormat, QStringLiteral("PNG"));
    EXPECT_EQ(a.compression, QStringLiteral("None"));

    const FileInfoTexts b = FileInfoDialog::Describe(bmp);
    EXPECT_EQ(b.bitDepth, QStringLiteral("8 bits per pixel"));
    EXPECT_EQ(b.imageSize, QStringLiteral("1K (1184 bytes)"));  // 40 + 256 x 4 + 10 rows of 12
    EXPECT_EQ(b.fileFormat, QStringLiteral("Windows Bitmap (BMP)"));

    const FileInfoTexts c = FileInfoDialog::Describe(pbm);
    EXPECT_EQ(c.bitDepth, QStringLiteral("1 bit per pixel"));
    EXPECT_EQ(c.imageSize, QStringLiteral("0K (60 bytes)"));  // 40 + 2 x 4 + 3 rows of 4
    EXPECT_EQ(c.fileFormat, QStringLiteral("Portable Bitmap"));

    // A file the library cannot read shows zeros, and opens nothing.
    const FileInfoTexts d = FileInfoDialog::Describe(dir.filePath(QStringLiteral("missing.tif")));
    EXPECT_EQ(d.dimensions, QStringLiteral("0 x 0"));
    EXPECT_EQ(d.fileFormat, QStringLiteral("Unknown"));

    // The dialog closes with 1 both ways.
    FileInfoDialog dialog(png, nullptr);
    dialog.show();
    dialog.reject();
    EXPECT_EQ(dialog.result(), 1);
}

TEST_F(OpenDialogTest, DibSizeAndNames)
{
    struct Case {
        std::int64_t width, height;
        int bits;
        std::int64_t size;
    };
    // Each expected size follows the DIB rule: a 40-byte header, 4 bytes per palette colour
    // (2^bits colours) for depths up to 8, and rows padded to a multiple of 4 bytes. For 3 x 2 at
    // 4 bits, 16 colours give 64, and a 12-bit row takes 2 bytes padded to 4, so the total is 40 +
    // 64 + 8 = 112. An empty image is the header alone.
    const Case cases[] = {
        {10, 10, 24, 40 + 32 * 10}, {10, 10, 8, 40 + 1024 + 12 * 10}, {10, 10, 1, 40 + 8 + 4 * 10},
        {3, 2, 4, 40 + 64 + 4 * 2}, {1280, 1280, 24, 40 + 3840LL * 1280}, {0, 0, 24, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileInfoDialog::DibSize(c.width, c.height, c.bits), c.size) << c.width << "x" << c.bits;

    EXPECT_EQ(FileInfoDialog::FormatName(40), QStringLiteral("TIFF"));
    // Format and compression numbers without a name give Unknown.
    EXPECT_EQ(FileInfoDialog::FormatName(6), QStringLiteral("Unknown"));
    EXPECT_EQ(FileInfoDialog::CompressionName(7), QStringLiteral("Run Length Encoding"));
    EXPECT_EQ(FileInfoDialog::CompressionName(13), QStringLiteral("Unknown"));
    // FormatNumber ignores case, so tiff gives 40, and it gives 0 for a name it does not know.
    EXPECT_EQ(FileInfoDialog::FormatNumber(QStringLiteral("JPEG")), 21);
    EXPECT_EQ(FileInfoDialog::FormatNumber(QStringLiteral("tiff")), 40);
    EXPECT_EQ(FileInfoDialog::FormatNumber(QStringLiteral("WEBP")), 0);
}

TEST_F(OpenDialogTest, DibInfoShowsTheElevenHeaderFields)
{
    QImage rgb(7, 5, QImage::Format_RGB888);
    rgb.fill(Qt::blue);
    imaging::ImageHandle image = 0;
    // A real 7 x 5 RGB image, so the dialog reads the header of an actual handle.
    ASSERT_EQ(imaging::ImageCreate(rgb, image), 0);
    imaging::DibHeader header;
    ASSERT_EQ(imaging::ImageGetDibHeader(image, header), 0);
    DibInfoDialog dialog(image, nullptr);
    EXPECT_EQ(DibInfoDialog::Labels(),
              QStringList({"biSize", "biWidth", "biHeight", "biPlanes", "biBitCount", "biCompression", "biSizeImage",
                           "biXPelsPerMeter", "biYPelsPerMeter", "biClrUsed", "biClrImportant"}));
    EXPECT_EQ(dialog.values(), DibInfoDialog::Values(header));
    // Header size 40, width 7, height 5, one plane and 24 bits, in Labels order.
    EXPECT_EQ(dialog.values().mid(0, 5), QStringList({"40", "7", "5", "1", "24"}));
    imaging::ImageDelete(image);

    imaging::DibHeader odd;
    // An all-ones compression field is shown as the signed number -1, while clrUsed is shown as
    // is. Indices 5 and 9 follow the Labels order.
    odd.compression = 0xFFFFFFFFu;
    odd.clrUsed = 256;
    EXPECT_EQ(DibInfoDialog::Values(odd)[5], QStringLiteral("-1"));
    EXPECT_EQ(DibInfoDialog::Values(odd)[9], QStringLiteral("256"));
}

TEST_F(OpenDialogTest, ExtensionInfoText)
{
    // With no extensions, the text is a single CRLF-ended marker line.
    EXPECT_EQ(ExtensionInfoDialog::Describe({}), QStringLiteral("<<No extensions Loaded>>\r\n"));
    ExtensionFacts e;
    e.name = QStringLiteral("ANNEXT");
    e.company = QStringLiteral("Zelvora");
    e.compileDate = QStringLiteral("Jan 02 2026");
    e.major = 2;
    e.minor = 1;
    e.build = 7;
    e.modulePath = QStringLiteral("/opt/Zelvora/AnnExt.so");
    e.fileSize = 4096;
    // The copy differs in two ways: a negative file size drops the File Size line, and a
    // four-digit build is printed whole, whereas build 7 is padded to 007.
    ExtensionFacts noSize = e;
    noSize.fileSize = -1;
    noSize.build = 1234;
    // Entries are joined in order, each ending with an empty CRLF line. The tab counts vary so
    // that labels of different lengths line up.
    EXPECT_EQ(ExtensionInfoDialog::Describe({e, noSize}),
              QStringLiteral("Extension:\tANNEXT\r\nCompany:\t\tZelvora\r\nVersion:\t\t2.1.007\r\n"
                             "Compile Date:\tJan 02 2026\r\nFile Size:\t\t4096 (bytes)\r\n"
                             "Path:\t\t/opt/Zelvora/AnnExt.so\r\n\r\n"
                             "Extension:\tANNEXT\r\nCompany:\t\tZelvora\r\nVersion:\t\t2.1.1234\r\n"
                             "Compile Date:\tJan 02 2026\r\nPath:\t\t/opt/Zelvora/AnnExt.so\r\n\r\n"));
}

}  // namespace
}  // namespace zelvora
