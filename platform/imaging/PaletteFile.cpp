// Palettes of images and palette files. A palette file is outside input: it is read
// whole, checked whole, and only then handed out, so a bad file changes nothing.

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/LibraryState.h"
#include "platform/system/LittleEndian.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace imaging {

namespace {

// Far more than any palette layout needs for 256 entries; a larger file is no palette.
constexpr qint64 kMaxPaletteFileBytes = 64 * 1024;

// The Dr. Halo layout: a 40-byte header, then (R, G, B) triples of 16-bit
// little-endian words in 512-byte blocks, the header counting as part of the first
// block; a triple never spans two blocks.
constexpr int kHaloHeaderBytes = 40;
constexpr int kHaloBlockBytes = 512;
constexpr int kHaloTripleBytes = 6;
// Stored without its terminating zero at byte 20; the comparisons use sizeof minus 1 bytes.
constexpr char kHaloSignature[] = "Dr. Halo";
constexpr int kHaloSignatureOffset = 20;

// A palette read from a file; entries at and beyond count keep their default and are never copied
// out.
struct ParsedPalette {
    PaletteTable entries{};
    int count = 0;
};

// An unsigned little-endian 16-bit value at a byte offset, from 0 to 65535.
int word(const QByteArray& bytes, int offset)
{
    return zelvora::le::getUint16(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + offset);
}

// Stores the low 16 bits of value, little-endian, at offset.
void putWord(QByteArray& bytes, int offset, int value)
{
    zelvora::le::putUint16(reinterpret_cast<std::uint8_t*>(bytes.data()) + offset, static_cast<std::uint16_t>(value));
}

// Offset of triple i in a Dr. Halo file.
int haloOffset(int index)
{
    int offset = kHaloHeaderBytes;
    for (int i = 0; i < index; ++i) {
        offset += kHaloTripleBytes;
        // Example: triples step by 6 from 40; the one at 508 would end at 514, past the block, so
        // it moves to 512.
        if (offset % kHaloBlockBytes + kHaloTripleBytes > kHaloBlockBytes) {
            offset += kHaloBlockBytes - offset % kHaloBlockBytes;
        }
    }
    return offset;
}

// Needs the whole 40-byte header, "AH" at the start and the signature text at byte 20.
bool isHalo(const QByteArray& bytes)
{
    return bytes.size() >= kHaloHeaderBytes && bytes.startsWith("AH") &&
           bytes.mid(kHaloSignatureOffset, static_cast<int>(sizeof kHaloSignature) - 1) == kHaloSignature;
}

std::optional<ParsedPalette> parseHalo(const QByteArray& bytes)
{
    // Header words 12 to 18: the highest index used, then the largest red, green and blue values
    // the triples hold.
    const int maxIndex = word(bytes, 12);
    const int maxRed = word(bytes, 14);
    const int maxGreen = word(bytes, 16);
    const int maxBlue = word(bytes, 18);
    // A zero maximum would divide by zero in scale, and the index check keeps count within
    // kMaxPaletteEntries.
    if (maxIndex >= kMaxPaletteEntries || maxRed == 0 || maxGreen == 0 || maxBlue == 0) {
        return std::nullopt;
    }
    ParsedPalette parsed;
    parsed.count = maxIndex + 1;
    // Rounds to the nearest of 0..255. Example: value 32 of maximum 63 gives (8160 + 31) / 63 =
    // 130.
    const auto scale = [](int value, int max) { return static_cast<std::uint8_t>((value * 255 + max / 2) / max); };
    for (int i = 0; i < parsed.count; ++i) {
        const int offset = haloOffset(i);
        // Each triple must lie wholly inside the file; a short file fails rather than being read
        // past its end.
        if (offset + kHaloTripleBytes > bytes.size()) {
            return std::nullopt;
        }
        const int red = word(bytes, offset);
        const int green = word(bytes, offset + 2);
        const int blue = word(bytes, offset + 4);
        // A value above its maximum would scale beyond 255 and wrap in the byte cast.
        if (red > maxRed || green > maxGreen || blue > maxBlue) {
            return std::nullopt;
        }
        // PaletteEntry holds blue, green, red in that order, while the file gives red first.
        parsed.entries[static_cast<std::size_t>(i)] = {scale(blue, maxBlue), scale(green, maxGreen), scale(red, maxRed)};
    }
    return parsed;
}

// Only tabs, line ends and printable ASCII count, with at least one digit; any other byte rules
// text out, and an empty file is not text.
bool looksLikeText(const QByteArray& bytes)
{
    bool digit = false;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= '0' && u <= '9') {
            digit = true;
        } else if (!(u == '\t' || u == '\n' || u == '\r' || (u >= 0x20 && u < 0x7f))) {
            return false;
        }
    }
    return digit;
}

// Lines of three decimal numbers 0..255 (red, green, blue), apart by blanks or
// commas; empty lines are skipped, anything else is no text palette.
std::optional<ParsedPalette> parseText(const QByteArray& bytes)
{
    ParsedPalette parsed;
    // Splitting on '\n' alone leaves any '\r', which simplified() removes as whitespace, so files
    // with CRLF line ends parse too.
    for (const QByteArray& rawLine : bytes.split('\n')) {
        QByteArray line = rawLine;
        // Commas become spaces and runs of whitespace collapse, so "10, 20,30" gives the three
        // fields 10, 20 and 30.
        line = line.replace(',', ' ').simplified();
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split(' ');
        // Fewer or more than three fields, or a line beyond what the table holds, rejects the
        // whole file.
        if (fields.size() != 3 || parsed.count == kMaxPaletteEntries) {
            return std::nullopt;
        }
        int values[3] = {};
        for (int i = 0; i < 3; ++i) {
            const QByteArray& field = fields[i];
            // At most three plain digits, so no sign or other text reaches toInt, and 999 is the
            // largest value the range check meets.
            if (field.isEmpty() || field.size() > 3 ||
                !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return std::nullopt;
            }
            values[i] = field.toInt();
            if (values[i] > 255) {
                return std::nullopt;
            }
        }
        parsed.entries[static_cast<std::size_t>(parsed.count++)] = {static_cast<std::uint8_t>(values[2]),
                                                                    static_cast<std::uint8_t>(values[1]),
                                                                    static_cast<std::uint8_t>(values[0])};
    }
    // A file of only blank lines holds no palette.
    if (parsed.count == 0) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<ParsedPalette> parseRaw(const QByteArray& bytes, PaletteFileType type)
{
    // The four-byte layouts carry an extra byte per entry, which is skipped on reading.
    const bool quad = type == PaletteFileType::RawBgrq || type == PaletteFileType::RawRgbq;
    const bool blueFirst = type == PaletteFileType::RawBgr || type == PaletteFileType::RawBgrq;
    const int stride = quad ? 4 : 3;
    // The size must be a whole number of entries, at least one, and no more than the table holds.
    // Example: 30 bytes is 10 three-byte entries but is refused as four-byte.
    if (bytes.isEmpty() || bytes.size() % stride != 0 || bytes.size() / stride > kMaxPaletteEntries) {
        return std::nullopt;
    }
    ParsedPalette parsed;
    parsed.count = static_cast<int>(bytes.size() / stride);
    for (int i = 0; i < parsed.count; ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + static_cast<std::ptrdiff_t>(i) * stride;
        // Red-first files are swapped into the blue, green, red order of PaletteEntry.
        parsed.entries[static_cast<std::size_t>(i)] =
            blueFirst ? PaletteEntry{p[0], p[1], p[2]} : PaletteEntry{p[2], p[1], p[0]};
    }
    return parsed;
}

PaletteFileType rawType(bool quad, bool blueFirst)
{
    if (quad) {
        return blueFirst ? PaletteFileType::RawBgrq : PaletteFileType::RawRgbq;
    }
    return blueFirst ? PaletteFileType::RawBgr : PaletteFileType::RawRgb;
}

// The raw layout of a file whose name does not tell it: four bytes an entry when
// every fourth byte is the zero such files carry, else three.
PaletteFileType rawTypeBySize(const QByteArray& bytes, bool blueFirst)
{
    // Example: 12 bytes with bytes 3, 7 and 11 zero read as three four-byte entries. An empty
    // file, one not a multiple of 4 or one too long for the table is read as three-byte.
    bool quad = !bytes.isEmpty() && bytes.size() % 4 == 0 && bytes.size() / 4 <= kMaxPaletteEntries;
    for (qsizetype i = 3; quad && i < bytes.size(); i += 4) {
        quad = bytes[i] == 0;
    }
    return rawType(quad, blueFirst);
}

}  // namespace

int ImageGetPalette(ImageHandle image, PaletteTable& palette, std::int32_t& count)
{
    LibraryState& library = libraryState();
    // beginCall clears the error stack first, so on a bad handle the count returned covers only
    // the invalid-handle entry.
    const ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    // A 24-bit image holds no palette to report.
    if (record->bitsPerPixel() == 24) {
        return library.errors.push(error::kBitDepthNotSupported, 24);
    }
    const QImage& pixels = record->pixels();
    // Limited so the fixed-size table is never overrun; the caller's entries at and beyond count
    // are left as they were.
    count = std::min(record->colorCount(), kMaxPaletteEntries);
    for (int i = 0; i < count; ++i) {
        const QRgb colour = pixels.color(i);
        palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(qBlue(colour)),
                                                static_cast<std::uint8_t>(qGreen(colour)),
                                                static_cast<std::uint8_t>(qRed(colour))};
    }
    return 0;
}

int ImageSetPalette(ImageHandle image, const PaletteTable& palette, std::int32_t count)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (record->bitsPerPixel() == 24) {
        return stack.push(error::kBitDepthNotSupported, 24);
    }
    if (count < 1 || count > kMaxPaletteEntries) {
        return stack.push(error::kBadArgument, count);
    }
    // Starts from the current table, so entries at and beyond count keep their colours, and
    // entries past the table's own size are not added.
    QList<QRgb> table = record->pixels().colorTable();
    const int n = std::min(count, static_cast<int>(table.size()));
    for (int i = 0; i < n; ++i) {
        const PaletteEntry& entry = palette[static_cast<std::size_t>(i)];
        // qRgb makes each new colour opaque, like the tables toLibraryPixels keeps.
        table[i] = qRgb(entry.red, entry.green, entry.blue);
    }
    // A copy with the new table replaces the pixels, so no row pointer the record
    // holds can go stale.
    QImage recoloured = record->pixels().copy();
    // copy() answers a null image when it cannot allocate.
    if (recoloured.isNull()) {
        return stack.push(error::kOutOfMemory);
    }
    recoloured.setColorTable(table);
    // setPixels takes a fresh revision and drops the column copy and the cached writable pointer.
    record->setPixels(std::move(recoloured));
    return 0;
}

int PaletteLoadFile(const QString& path, PaletteTable& palette, std::int32_t& count, int hint, PaletteFileType& type)
{
    ErrorStack& stack = libraryState().errors;
    // Palette file calls take no handle, so they clear the stack themselves instead of through
    // beginCall.
    stack.clear();
    // type stays Invalid on every failure, and palette and count are written only after a full
    // parse succeeds.
    type = PaletteFileType::Invalid;
    QFile file(path);
    if (!file.exists()) {
        return stack.push(error::kFileNotFound);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return stack.push(error::kFileOpenFailed);
    }
    // Checked before reading, so a large file is never loaded; the size put in the entry is capped
    // to fit 32 bits.
    if (file.size() > kMaxPaletteFileBytes) {
        return stack.push(error::kPaletteInvalid, static_cast<std::int32_t>(std::min<qint64>(file.size(), INT32_MAX)));
    }
    const QByteArray bytes = file.read(kMaxPaletteFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return stack.push(error::kFileReadFailed);
    }
    // A known suffix decides the layout first; only without one does the content decide.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // hint 1 means blue first; it matters only when a raw layout is guessed from the bytes.
    const bool blueFirst = hint == 1;
    PaletteFileType found = PaletteFileType::Invalid;
    if (suffix == QLatin1String("bgr")) {
        found = PaletteFileType::RawBgr;
    } else if (suffix == QLatin1String("bgq")) {
        found = PaletteFileType::RawBgrq;
    } else if (suffix == QLatin1String("rgb")) {
        found = PaletteFileType::RawRgb;
    } else if (suffix == QLatin1String("rgq")) {
        found = PaletteFileType::RawRgbq;
    } else if (suffix == QLatin1String("txt") || (!isHalo(bytes) && looksLikeText(bytes))) {
        found = PaletteFileType::Text;
    } else if (isHalo(bytes)) {
        found = PaletteFileType::DrHalo;
    } else {
        // Nothing was recognised, so the file is read as raw, with the entry width guessed from
        // its bytes.
        found = rawTypeBySize(bytes, blueFirst);
    }
    std::optional<ParsedPalette> parsed;
    switch (found) {
    case PaletteFileType::Text:
        parsed = parseText(bytes);
        break;
    case PaletteFileType::DrHalo:
        parsed = parseHalo(bytes);
        break;
    default:
        // Every raw type, whether from the suffix or from the guess, goes to parseRaw.
        parsed = parseRaw(bytes, found);
        break;
    }
    if (!parsed) {
        // The entry names the layout tried and the file size, so a caller can tell which reading
        // failed.
        return stack.push(error::kPaletteInvalid, static_cast<std::int32_t>(found), static_cast<std::int32_t>(bytes.size()));
    }
    // Only now is the caller's table written, and only its first count entries.
    std::copy_n(parsed->entries.begin(), parsed->count, palette.begin());
    count = parsed->count;
    type = found;
    return 0;
}

int PaletteSaveFile(const QString& path, const PaletteTable& palette, std::int32_t count, PaletteFileType type)
{
    ErrorStack& stack = libraryState().errors;
    stack.clear();
    // The same range as ImageSetPalette checks, so a table read or set elsewhere can be saved.
    if (count < 1 || count > kMaxPaletteEntries) {
        return stack.push(error::kBadArgument, count);
    }
    QByteArray bytes;
    const auto entries = palette.begin();
    switch (type) {
    case PaletteFileType::RawBgr:
    case PaletteFileType::RawBgrq:
    case PaletteFileType::RawRgb:
    case PaletteFileType::RawRgbq: {
        const bool quad = type == PaletteFileType::RawBgrq || type == PaletteFileType::RawRgbq;
        // The same layout rules as parseRaw; the extra byte of the four-byte layouts is written as
        // the zero rawTypeBySize looks for.
        const bool blueFirst = type == PaletteFileType::RawBgr || type == PaletteFileType::RawBgrq;
        for (int i = 0; i < count; ++i) {
            const PaletteEntry& e = entries[i];
            const std::uint8_t first = blueFirst ? e.blue : e.red;
            const std::uint8_t last = blueFirst ? e.red : e.blue;
            bytes.append(static_cast<char>(first));
            bytes.append(static_cast<char>(e.green));
            bytes.append(static_cast<char>(last));
            if (quad) {
                bytes.append('\0');
            }
        }
        break;
    }
    case PaletteFileType::Text:
        for (int i = 0; i < count; ++i) {
            const PaletteEntry& e = entries[i];
            // One line per entry of red, green and blue in decimal, which parseText reads back.
            bytes += QByteArray::number(e.red) + ' ' + QByteArray::number(e.green) + ' ' + QByteArray::number(e.blue) + '\n';
        }
        break;
    case PaletteFileType::DrHalo: {
        // The file runs to the end of the last triple, padded to whole blocks. Example: with 100
        // entries the last triple ends at byte 644, giving 2 blocks, or 1024 bytes.
        const int end = haloOffset(count - 1) + kHaloTripleBytes;
        const int blocks = (end + kHaloBlockBytes - 1) / kHaloBlockBytes;
        bytes = QByteArray(blocks * kHaloBlockBytes, '\0');
        bytes[0] = 'A';
        bytes[1] = 'H';
        putWord(bytes, 2, 0);                             // version
        putWord(bytes, 4, static_cast<int>(bytes.size()));  // file size
        bytes[6] = 0x0A;                                   // a palette file
        bytes[7] = 0;                                      // of the plain kind
        putWord(bytes, 12, count - 1);
        // Maxima of 255 store each byte as it is, and parseHalo's scale maps v of 255 back to v
        // exactly.
        putWord(bytes, 14, 255);
        putWord(bytes, 16, 255);
        putWord(bytes, 18, 255);
        // Copied without its terminating zero, matching what isHalo compares.
        std::copy_n(kHaloSignature, sizeof kHaloSignature - 1, bytes.begin() + kHaloSignatureOffset);
        for (int i = 0; i < count; ++i) {
            const int offset = haloOffset(i);
            // Red first, as parseHalo reads it.
            putWord(bytes, offset, entries[i].red);
            putWord(bytes, offset + 2, entries[i].green);
            putWord(bytes, offset + 4, entries[i].blue);
        }
        break;
    }
    default:
        // Invalid or any other type is refused before any file is touched.
        return stack.push(error::kBadArgument, static_cast<std::int32_t>(type));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return stack.push(error::kFileCreateFailed);
    }
    // A short write and a failed commit both count as a failure to write.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return stack.push(error::kCannotWriteFile);
    }
    return 0;
}

}  // namespace imaging
