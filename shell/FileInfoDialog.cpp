/*
 * Builds the File Info dialog from three image-library queries on a path. Describe turns the
 * header, page count and tile count into display strings, and the constructor lays those strings
 * out as a read-only form. The format comes as a short library name: FormatNumber maps it to a
 * number, and FormatName maps that number to the name shown. ShowFileInfo runs the dialog through
 * a DialogRunner.
 */
#include "shell/FileInfoDialog.h"

#include "platform/imaging/ImageLibrary.h"
#include "ui/DialogRunner.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace zelvora {

namespace {

struct NamedNumber {
    int number;
    const char* name;
};

// Numbers missing from this table, such as 6 or 9, fall through nameOf to "Unknown". 0 reaches the
// same text through its own row.
constexpr NamedNumber kFormats[] = {
    {0, "Unknown"}, {1, "ATT"}, {2, "Windows Bitmap (BMP)"}, {3, "Brooktrout (301)"},
    {4, "CALS Raster (CAL)"}, {5, "Windows Clipboard (CLP)"}, {7, "Dr. Halo CUT"}, {8, "Multipage PCX"},
    {10, "EPS"}, {13, "GEM Image (IMG)"}, {14, "Compuserve GIF"}, {16, "IBM IOCA"},
    {17, "Windows ICON (ICO)"}, {18, "IFF/Ilbm"}, {20, "Imnet (IMT)"}, {21, "JPEG-JFIF"},
    {22, "Kofax (KFX)"}, {23, "Laser Data (LV)"}, {24, "Macpaint (MAC)"}, {25, "Microsoft Paint (MSP)"},
    {26, "IBM MO:DCA"}, {27, "NCR"}, {28, "Portable Bitmap"}, {29, "Photo CD (PCD)"},
    {30, "Macintosh Pict (PCT)"}, {31, "PC Paintbrush (PCX)"}, {33, "PNG"}, {36, "Photoshop (PSD)"},
    {37, "Sun Raster (RAS)"}, {38, "Silicon Graphics (SGI)"}, {39, "Targa (TGA)"}, {40, "TIFF"},
    {41, "ASCII Text (TXT)"}, {42, "Wordperfect (WPG)"}, {43, "X Bitmap (XBM)"},
    {44, "Windows MetaFile (WMF)"}, {45, "X Pixmap (XPM)"}, {47, "X Window Dump (XWD)"},
    {48, "DICOM (DCM)"}, {49, "AFX"}, {50, "FlashPix"}, {52, "AVI"},
};

constexpr NamedNumber kCompressions[] = {
    {0, "None"}, {1, "Packed Bits"}, {2, "Huffman"}, {3, "Group 3"}, {4, "Group 4"},
    {5, "Group 3 2D"}, {6, "JPEG"}, {7, "Run Length Encoding"}, {8, "LZW"}, {9, "ABIC (bilevel)"},
    {10, "ABIC Concatenated"}, {11, "JBIG"}, {12, "Single Color"}, {15, "IBM MMR"},
};

// The image library's short names (and Qt's reader names) by format number.
constexpr NamedNumber kLibraryNames[] = {
    {2, "bmp"}, {2, "dib"}, {4, "cal"}, {4, "cals"}, {5, "clp"}, {8, "dcx"}, {10, "eps"},
    {14, "gif"}, {17, "ico"}, {17, "cur"}, {18, "iff"}, {21, "jpeg"}, {21, "jpg"}, {28, "pbm"},
    {28, "pgm"}, {28, "ppm"}, {29, "pcd"}, {30, "pct"}, {30, "pict"}, {31, "pcx"}, {33, "png"},
    {36, "psd"}, {37, "ras"}, {38, "sgi"}, {38, "rgb"}, {39, "tga"}, {39, "targa"}, {40, "tif"},
    {40, "tiff"}, {41, "txt"}, {42, "wpg"}, {43, "xbm"}, {44, "wmf"}, {45, "xpm"}, {47, "xwd"},
    {48, "dcm"}, {48, "dicom"}, {50, "fpx"}, {52, "avi"},
};

template <std::size_t N>
QString nameOf(const NamedNumber (&table)[N], int number)
{
    for (const NamedNumber& row : table) {
        if (row.number == number)
            return QString::fromLatin1(row.name);
    }
    return QStringLiteral("Unknown");
}

QString pair(std::int64_t a, const char* between, std::int64_t b)
{
    return QString::number(a) + QLatin1String(between) + QString::number(b);
}

}  // namespace

std::int64_t FileInfoDialog::DibSize(std::int64_t width, std::int64_t height, int bitCount)
{
    std::int64_t size = 40;
    // Only depths up to 8 bits get a palette of 2^bits four-byte entries, so 24 or 32 bits add
    // nothing here.
    if (bitCount >= 0 && bitCount <= 8)
        size += 4 * (std::int64_t{1} << bitCount);
    // Each row is rounded up to a multiple of 32 bits. Width 10 at 1 bit is 10 bits, (10+31)&~31 =
    // 32 bits, so 4 bytes; with height 10 the total is 40 + 8 + 40 = 88 bytes. At 24 bits and
    // width 100, the 2400 bits stay 2400, so each row is 300 bytes.
    const std::int64_t rowBytes = ((bitCount * width + 31) & ~std::int64_t{31}) / 8;
    return size + rowBytes * height;
}

QString FileInfoDialog::FormatName(int format)
{
    return nameOf(kFormats, format);
}

QString FileInfoDialog::CompressionName(int compression)
{
    return nameOf(kCompressions, compression);
}

int FileInfoDialog::FormatNumber(const QString& libraryName)
{
    // Several names share a number, such as "jpeg" and "jpg" for 21. The match ignores case, so
    // "PNG" gives 33, and an unlisted name gives 0, which FormatName shows as "Unknown".
    for (const NamedNumber& row : kLibraryNames) {
        if (libraryName.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.number;
    }
    return 0;
}

FileInfoTexts FileInfoDialog::Describe(const QString& path)
{
    // A file the library cannot read shows zeros and "Unknown"; the library's
    // answers are shown as they come.
    imaging::FileInfo info;
    (void)imaging::FileGetInfo(path, info);
    std::int32_t pages = 0;
    (void)imaging::FileGetPageCount(path, pages);
    std::int32_t across = 0;
    std::int32_t down = 0;
    (void)imaging::FileGetTileCount(path, 1, across, down);

    const imaging::DibHeader& h = info.header;
    const std::int64_t size = DibSize(h.width, h.height, h.bitCount);
    FileInfoTexts t;
    t.fileName = path;
    // The page shown is always 1, so a three-page file reads "1 of 3".
    t.pageCount = pair(1, " of ", pages);
    t.tileCount = pair(across, " x ", down);
    t.dimensions = pair(h.width, " x ", h.height);
    t.bitDepth = QString::number(h.bitCount) +
                 (h.bitCount == 1 ? QStringLiteral(" bit per pixel") : QStringLiteral(" bits per pixel"));
    // The kilobyte figure is truncated: 15040 bytes shows as "14K (15040 bytes)".
    t.imageSize = QString::number(size / 1024) + QStringLiteral("K (") + QString::number(size) +
                  QStringLiteral(" bytes)");
    t.fileFormat = FormatName(FormatNumber(info.format));
    t.compression = CompressionName(info.compression);
    return t;
}

FileInfoDialog::FileInfoDialog(const QString& path, QWidget* parent)
    : QDialog(parent), texts_(Describe(path))
{
    setWindowTitle(QStringLiteral("File Info"));
    setWindowModality(Qt::ApplicationModal);

    auto* form = new QFormLayout;
    auto* name = new QLineEdit(texts_.fileName, this);
    name->setReadOnly(true);
    form->addRow(QStringLiteral("File Name:"), name);
    // These pointers into texts_ are valid because texts_ is built in the initializer list before
    // the body runs. Each QLabel keeps its own copy of the text.
    const std::pair<const char*, const QString*> rows[] = {
        {"Page Count:", &texts_.pageCount},   {"Tile Count:", &texts_.tileCount},
        {"Dimensions:", &texts_.dimensions},  {"Bit Depth:", &texts_.bitDepth},
        {"Image Size:", &texts_.imageSize},   {"File Format:", &texts_.fileFormat},
        {"Compression:", &texts_.compression},
    };
    for (const auto& [label, text] : rows)
        form->addRow(QString::fromLatin1(label), new QLabel(*text, this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// QDialog routes the window's close box through reject as well, so that way of closing also ends
// as accepted.
void FileInfoDialog::reject()
{
    accept();
}

int ShowFileInfo(DialogRunner& dialogs, QWidget* parent, const QString& path)
{
    // The dialog lives on the stack and is destroyed when runModal returns, so the runner must not
    // keep it.
    FileInfoDialog dialog(path, parent);
    return dialogs.runModal(dialog);
}

}  // namespace zelvora
