/*
 * Builds the filter lists for the image open and save dialogs, then runs those dialogs and the
 * annotation file dialogs through a DialogRunner. Each dialog reads its starting folder and filter
 * from the toolkit settings file before it opens and writes them back after it closes. Open and
 * save keep separate sections. The annotation dialogs share those sections and the plain folder
 * key. Each save table row carries a library format code, so the 1-based filter index the dialog
 * returns picks the code the caller saves with.
 */
#include "shell/OpenDialog.h"

#include "platform/system/IniFile.h"
#include "platform/system/SplitPath.h"
#include "ui/FileDialog.h"

namespace zelvora {

namespace {

// Row order is the dialog order: the 1-based filter index stored in the settings file names a row,
// so inserting or moving a row changes which filter a remembered index shows. The Zelvora row must
// stay last, as the assertion below checks.
constexpr OpenFilter kOpenFilters[] = {
    {"All files (*.*)", "*.*"},
    {"AFX  (*.afx)", "*.afx"},
    {"AT&T Group 4 (*.att)", "*.att"},
    {"Brook Trout (*.301)", "*.301"},
    {"CALS (*.cal)", "*.cal"},
    {"CIF (*.cif)", "*.cif"},
    {"Clip Board (*.clp)", "*.clp"},
    {"DICOM (*.dcm)", "*.dcm"},
    {"FlashPix (*.fpx)", "*.fpx"},
    {"Gem IMG (*.img)", "*.img"},
    {"GIF (*.gif)", "*.gif"},
    {"Halo CUT (*.cut)", "*.cut"},
    {"IBM IOCA (*.ica)", "*.ica"},
    {"IBM MO:DCA (*.mod)", "*.mod"},
    {"IFF ILBM (*.iff)", "*.iff"},
    {"Imnet (*.imt)", "*.imt"},
    {"JPEG (*.jpg)", "*.jpg"},
    {"Kofax (*.kfx)", "*.kfx"},
    {"Laser View (*.lv)", "*.lv"},
    {"Mac Paint (*.mac)", "*.mac"},
    {"Mac Pict (*.pct)", "*.pct"},
    {"Meta File (*.wmf)", "*.wmf"},
    {"MS Paint (*.msp)", "*.msp"},
    {"Multipage PCX (*.dcx)", "*.dcx"},
    {"NCR (*.ncr)", "*.ncr"},
    {"PBM (*.pbm)", "*.pbm"},
    {"PCT (*.pct)", "*.pct"},
    {"PCX (*.pcx)", "*.pcx"},
    {"PGM (*.pgm)", "*.pgm"},
    {"Photo CD (*.pcd)", "*.pcd"},
    {"Photo Shop (*.psd)", "*.psd"},
    {"PNG (*.png)", "*.png"},
    {"Postscript (*.eps)", "*.eps"},
    {"PPM (*.ppm)", "*.ppm"},
    {"Silicon Graphics (*.sgi)", "*.sgi"},
    {"Story Board (*.gx2)", "*.gx2"},
    {"Sun Raster (*.ras)", "*.ras"},
    {"Targa (*.tga)", "*.tga"},
    {"Tiff (*.tif)", "*.tif"},
    {"Windows Bitmap (*.bmp)", "*.bmp"},
    {"Windows DIB (*.dib)", "*.dib"},
    {"Windows RLE (*.rle)", "*.rle"},
    {"Windows ICON (*.ico)", "*.ico"},
    {"Windows metafile (*.wmf)", "*.wmf"},
    {"Word Perfect (*.wpg)", "*.wpg"},
    {"X Bitmap (*.xbm)", "*.xbm"},
    {"X Pixmap (*.xpm)", "*.xpm"},
    {"X Window Dump (*.xwd)", "*.xwd"},
    {"Zelvora (*.zlv)", "*.zlv"},
};
// Holds only while Zelvora is the last row: with 49 rows its 1-based index equals the table's
// size.
static_assert(std::size(kOpenFilters) == kZlvFilterIndex);

// Format and compression numbers as File Info names them; JBIG and the raw
// formats have no File Info name and take free numbers of our own, as does the
// ASCII form of PBM.
constexpr std::int32_t code(std::int32_t format, std::int32_t compression)
{
    // Packs the pair as SaveFilter::formatCode describes; for example code(kTiff, kLzw) is 40 | (8
    // << 16) = 524328. A compression number must fit in 15 bits for the result to stay a positive
    // int32.
    return format | (compression << 16);
}
// These numbers reach the image library only inside packed codes, so each must match that
// library's own numbering.
enum Format : std::int32_t {
    kBmp = 2, kBrooktrout = 3, kCals = 4, kClp = 5, kDcx = 8, kEps = 10, kGif = 14, kIoca = 16,
    kIco = 17, kIff = 18, kImnet = 20, kJpeg = 21, kModca = 26, kNcr = 27, kPbm = 28, kPct = 30,
    kPcx = 31, kPng = 33, kJbig = 34, kRaw = 35, kPsd = 36, kRas = 37, kSgi = 38, kTga = 39,
    kTiff = 40, kXbm = 43, kWmf = 44, kXpm = 45, kXwd = 47, kDcm = 48, kFpx = 50,
};
// The compression half of a code; kNone packs to the bare format number, so the uncompressed BMP
// row saves with code 2.
enum Compression : std::int32_t {
    kNone = 0, kPackBits = 1, kHuffman = 2, kG3 = 3, kG4 = 4, kG32d = 5, kJpegCompression = 6,
    kRle = 7, kLzw = 8, kJbigCompression = 11, kSingleColor = 12, kAscii = 13, kMmr = 15,
    kProgressive = 17,
};

// Row i (1-based) is the save dialog's filter i, and PromptSaveFile hands back row i's code. For
// example index 22 is the JPEG row, code(21, 6) = 21 | (6 << 16) = 393237. The last row's code 0
// leaves the format to the file extension.
constexpr SaveFilter kSaveFilters[] = {
    {"BMP Uncompressed (*.bmp)", "*.bmp", code(kBmp, kNone)},
    {"BMP RLE (*.bmp)", "*.bmp", code(kBmp, kRle)},
    {"BRK G3 (*.301)", "*.301", code(kBrooktrout, kG3)},
    {"BRK G3 2D (*.301)", "*.301", code(kBrooktrout, kG32d)},
    {"CALS (*.cal)", "*.cal", code(kCals, kG4)},
    {"CLP (*.clp)", "*.clp", code(kClp, kNone)},
    {"DCM (*.dcm)", "*.dcm", code(kDcm, kNone)},
    {"DCX (*.dcx)", "*.dcx", code(kDcx, kRle)},
    {"EPS (*.eps)", "*.eps", code(kEps, kNone)},
    {"FlashPix (*.fpx)", "*.fpx", code(kFpx, kJpegCompression)},
    {"FlashPix Uncomp.(*.fpx)", "*.fpx", code(kFpx, kNone)},
    {"FlashPix SingleColor (*.fpx)", "*.fpx", code(kFpx, kSingleColor)},
    {"FlashPix JPEG (*.fpx)", "*.fpx", code(kFpx, kJpegCompression)},
    {"GIF (*.gif)", "*.gif", code(kGif, kLzw)},
    {"IOCA G3 (*.ica)", "*.ica", code(kIoca, kG3)},
    {"IOCA G4 (*.ica)", "*.ica", code(kIoca, kG4)},
    {"IOCA IBM MMR (*.ica)", "*.ica", code(kIoca, kMmr)},
    {"ICO (*.ico)", "*.ico", code(kIco, kNone)},
    {"IFF (*.iff)", "*.iff", code(kIff, kRle)},
    {"IMNET G4 (*.imt)", "*.imt", code(kImnet, kG4)},
    {"JBIG (*.jbg)", "*.jbg", code(kJbig, kJbigCompression)},
    {"JPEG (*.jpg)", "*.jpg", code(kJpeg, kJpegCompression)},
    {"Progressive JPEG (*.jpg)", "*.jpg", code(kJpeg, kProgressive)},
    {"MO:DCA G3 (*.mod)", "*.mod", code(kModca, kG3)},
    {"MO:DCA G4 (*.mod)", "*.mod", code(kModca, kG4)},
    {"MO:DCA IBM MMR (*.mod)", "*.mod", code(kModca, kMmr)},
    {"PBM ASCII (*.pbm)", "*.pbm", code(kPbm, kAscii)},
    {"PBM RAW (*.pbm)", "*.pbm", code(kPbm, kNone)},
    {"PCT (*.pct)", "*.pct", code(kPct, kNone)},
    {"PCX (*.pcx)", "*.pcx", code(kPcx, kRle)},
    {"PNG (*.png)", "*.png", code(kPng, kNone)},
    {"PSD (*.psd)", "*.psd", code(kPsd, kNone)},
    {"NCR G4 (*.ncr)", "*.ncr", code(kNcr, kG4)},
    {"RAS (*.ras)", "*.ras", code(kRas, kNone)},
    {"RAW G3 (*.g3)", "*.g3", code(kRaw, kG3)},
    {"RAW G4 (*.g4)", "*.g4", code(kRaw, kG4)},
    {"RAW G32 (*.g32)", "*.g32", code(kRaw, kG32d)},
    {"RAW LZW (*.lzw)", "*.lzw", code(kRaw, kLzw)},
    {"RAW RLE (*.rle)", "*.rle", code(kRaw, kRle)},
    {"SGI (*.sgi)", "*.sgi", code(kSgi, kNone)},
    {"Targa (*.tga)", "*.tga", code(kTga, kNone)},
    {"Tiff Uncompressed (*.tif)", "*.tif", code(kTiff, kNone)},
    {"Tiff PackBits (*.tif)", "*.tif", code(kTiff, kPackBits)},
    {"Tiff Huffman (*.tif)", "*.tif", code(kTiff, kHuffman)},
    {"Tiff CCITT G3 (*.tif)", "*.tif", code(kTiff, kG3)},
    {"Tiff CCITT G3 2D (*.tif)", "*.tif", code(kTiff, kG32d)},
    {"Tiff CCITT G4 (*.tif)", "*.tif", code(kTiff, kG4)},
    {"Tiff JPEG (*.tif)", "*.tif", code(kTiff, kJpegCompression)},
    {"Tiff LZW (*.tif)", "*.tif", code(kTiff, kLzw)},
    {"Windows metafile (*.wmf)", "*.wmf", code(kWmf, kNone)},
    {"XBM (*.xbm)", "*.xbm", code(kXbm, kNone)},
    {"XPM (*.xpm)", "*.xpm", code(kXpm, kNone)},
    {"XWD (*.xwd)", "*.xwd", code(kXwd, kNone)},
    {"From File Extension", "*.*", 0},
};
// Ties the table to its size, so adding or removing a row, which shifts every remembered save
// filter index after it, fails here until the count is updated.
static_assert(std::size(kSaveFilters) == 54);

// Section and key names in the toolkit settings file. Open uses Load Options and save uses Save
// Options, each with its own FilterIndex and InitialDirectory. Only open keeps a separate folder
// key for Zelvora files.
const QString kLoadOptions = QStringLiteral("Load Options");
const QString kSaveOptions = QStringLiteral("Save Options");
const QString kFilterIndex = QStringLiteral("FilterIndex");
const QString kInitialDirectory = QStringLiteral("InitialDirectory");
const QString kInitialZlvDirectory = QStringLiteral("InitialZlvDirectory");

// Turns a filter table into the dialog's filter strings, one per row in table order, so string i
// and table row i share an index.
template <typename Filter>
QStringList filterTexts(std::span<const Filter> filters)
{
    QStringList texts;
    for (const Filter& f : filters) {
        // The dialog reads a filter's patterns from its parentheses; the last row
        // of the save table has none and is given its pattern.
        const QString description = QString::fromLatin1(f.description);
        // For example the save table's "From File Extension" row becomes "From File Extension
        // (*.*)"; rows already ending in ')' are used unchanged.
        texts << (description.endsWith(QLatin1Char(')'))
                      ? description
                      : description + QStringLiteral(" (") + QLatin1String(f.pattern) + QLatin1Char(')'));
    }
    return texts;
}

}  // namespace

std::span<const OpenFilter> OpenFilters()
{
    return kOpenFilters;
}

std::span<const SaveFilter> SaveFilters()
{
    return kSaveFilters;
}

bool PromptOpenFile(DialogRunner& dialogs, QWidget* parent, QString& path)
{
    IniFile toolkit(IniFile::toolkitPath());
    // The stored index, 0 when the key is absent, picks both the filter shown and the folder key
    // to start in, so a dialog last closed on the Zelvora filter opens in the Zelvora folder.
    const std::int64_t stored = toolkit.readInteger(kLoadOptions, kFilterIndex, 0);
    FileDialogRequest request;
    request.filters = filterTexts(OpenFilters());
    request.filterIndex = ShownFilterIndex(stored, request.filters.size());
    request.folder = toolkit.readString(
        kLoadOptions, stored == kZlvFilterIndex ? kInitialZlvDirectory : kInitialDirectory, QString());

    const FileDialogAnswer answer = dialogs.chooseFile(parent, request);
    // The folder key follows the filter the dialog was closed on, not the one it opened with, so
    // choosing a file under the Zelvora filter updates only the Zelvora folder.
    if (answer.accepted) {
        // Linux file names are case-sensitive: the path stays as chosen.
        // Not looked at, here and below: a settings file that cannot be written
        // only forgets the folder and filter for the next dialog.
        (void)toolkit.writeString(kLoadOptions,
                                  answer.filterIndex == kZlvFilterIndex ? kInitialZlvDirectory
                                                                        : kInitialDirectory,
                                  RememberedFolder(answer.path));
        path = answer.path;
    }
    (void)toolkit.writeString(kLoadOptions, kFilterIndex, QString::number(answer.filterIndex));
    // The filter index the dialog reports is written on both paths, so a filter picked and then
    // cancelled is still the one shown next time.
    return answer.accepted;
}

bool PromptSaveFile(DialogRunner& dialogs, QWidget* parent, QString& path, std::int32_t& formatCode)
{
    IniFile toolkit(IniFile::toolkitPath());
    FileDialogRequest request;
    request.save = true;
    request.filters = filterTexts(SaveFilters());
    request.filterIndex =
        ShownFilterIndex(toolkit.readInteger(kSaveOptions, kFilterIndex, 0), request.filters.size());
    // Save has a single folder key; unlike open there is no separate folder for Zelvora files.
    request.folder = toolkit.readString(kSaveOptions, kInitialDirectory, QString());

    const FileDialogAnswer answer = dialogs.chooseFile(parent, request);
    if (answer.accepted) {
        // Not looked at, as for the open dialog: only the next dialog's folder and
        // filter are lost.
        (void)toolkit.writeString(kSaveOptions, kInitialDirectory, RememberedFolder(answer.path));
        path = answer.path;
        // Only indexes 1 to 54 name a row; any other index leaves formatCode as the caller set it,
        // while path is still replaced. Index 54, "From File Extension", yields 0.
        if (answer.filterIndex >= 1 && answer.filterIndex <= static_cast<int>(SaveFilters().size()))
            formatCode = SaveFilters()[static_cast<std::size_t>(answer.filterIndex - 1)].formatCode;
    }
    (void)toolkit.writeString(kSaveOptions, kFilterIndex, QString::number(answer.filterIndex));
    return answer.accepted;
}

namespace {

bool promptAnnotationFile(DialogRunner& dialogs, QWidget* parent, QString& path, bool save)
{
    IniFile toolkit(IniFile::toolkitPath());
    // The annotation dialogs use the image dialogs' section and plain InitialDirectory key, so a
    // folder chosen here is where the next image dialog of the same kind starts.
    const QString& section = save ? kSaveOptions : kLoadOptions;
    FileDialogRequest request;
    request.save = save;
    request.filters = {QStringLiteral("Annotation files (*.ann)")};
    // With one filter the index is fixed at 1 and, unlike in the image dialogs, never stored.
    request.filterIndex = 1;
    request.folder = toolkit.readString(section, kInitialDirectory, QString());
    const FileDialogAnswer answer = dialogs.chooseFile(parent, request);
    // Cancel writes nothing and leaves path unchanged.
    if (!answer.accepted)
        return false;
    // Not looked at: only the next dialog's folder is lost.
    (void)toolkit.writeString(section, kInitialDirectory, RememberedFolder(answer.path));
    path = answer.path;
    return true;
}

}  // namespace

bool PromptAnnotationOpenFile(DialogRunner& dialogs, QWidget* parent, QString& path)
{
    return promptAnnotationFile(dialogs, parent, path, false);
}

bool PromptAnnotationSaveFile(DialogRunner& dialogs, QWidget* parent, QString& path)
{
    return promptAnnotationFile(dialogs, parent, path, true);
}

}  // namespace zelvora
