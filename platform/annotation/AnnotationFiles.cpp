#include "platform/annotation/AnnotationFiles.h"

#include "platform/annotation/KitState.h"
#include "platform/annotation/MarkPainter.h"
#include "platform/annotation/TextBlock.h"
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ErrorStack.h"
#include "platform/system/LittleEndian.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <set>

namespace annotation {

namespace {

namespace code = imaging::error;
namespace le = zelvora::le;
constexpr std::int32_t kCannotCreateState = -1013;  // "Could not create a new DDB"

constexpr qsizetype kHeader = ann_file::kPageHeaderSize;
constexpr int kOffsetSize = 0;
constexpr int kOffsetMagic = 4;
constexpr int kOffsetVersion = 8;
constexpr int kOffsetPageSize = 12;
constexpr int kOffsetPageCount = 16;

imaging::ErrorStack& stack()
{
    return imaging::errorStack();
}

std::int32_t int32At(QByteArrayView bytes, qsizetype at)
{
    return le::getInt32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at);
}

std::uint32_t uint32At(QByteArrayView bytes, qsizetype at)
{
    return le::getUint32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at);
}

void putInt32At(QByteArray& bytes, qsizetype at, std::int32_t value)
{
    le::putInt32(reinterpret_cast<std::uint8_t*>(bytes.data()) + at, value);
}

int major(std::uint32_t version)
{
    return static_cast<int>((version >> 16) & 0xFF);
}

// The first header of this layout: 0, or the code the import gives when the older
// reader refuses the file too.
std::int32_t firstHeaderError(QByteArrayView file)
{
    if (file.size() < kHeader)
        return code::kFileOpenFailed;
    if (int32At(file, kOffsetSize) != kHeader || uint32At(file, kOffsetMagic) != ann_file::kMagic)
        return code::kInvalidFileType;
    if (major(uint32At(file, kOffsetVersion)) < 2)
        return code::kInvalidFileHeader;
    return 0;
}

// The size of the page that starts at `at`; 0 when it is below a header or runs past
// the end of the file.
qsizetype pageSizeAt(QByteArrayView file, qsizetype at)
{
    if (file.size() - at < kHeader)
        return 0;
    const std::int32_t size = int32At(file, at + kOffsetPageSize);
    if (size < kHeader || size > file.size() - at)
        return 0;
    return size;
}

bool isPointMark(std::int32_t type)
{
    return type == mark_type::kStraightLine || type == mark_type::kFreehandLine ||
           (type >= mark_type::kFilledPolygon && type <= mark_type::kPolyline);
}

std::int32_t clampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A point mark's bounds from its points: the smallest x and y to one past the
// largest, the points rebased to the new corner. A point list that does not fit its
// block is left alone, and so is one whose bounds or span would not fit in 32 bits:
// clamping them would move its points.
void boundsFromPoints(MarkAttributes& attributes, QByteArray& data)
{
    if (data.size() < 8)
        return;
    const std::int32_t capacity = int32At(data, 0);
    const std::int32_t count = int32At(data, 4);
    if (capacity < 0 || count <= 0 || count > capacity || (data.size() - 8) / 8 < capacity)
        return;
    std::int64_t minX = std::numeric_limits<std::int64_t>::max();
    std::int64_t minY = minX;
    std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
    std::int64_t maxY = maxX;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t x = std::int64_t{attributes.left} + int32At(data, 8 + 8 * qsizetype{i});
        const std::int64_t y = std::int64_t{attributes.top} + int32At(data, 12 + 8 * qsizetype{i});
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    if (minX < kLowest || minY < kLowest || maxX + 1 > kHighest || maxY + 1 > kHighest ||
        maxX + 1 - minX > kHighest || maxY + 1 - minY > kHighest)
        return;
    const std::int64_t oldLeft = attributes.left;
    const std::int64_t oldTop = attributes.top;
    attributes.left = static_cast<std::int32_t>(minX);
    attributes.top = static_cast<std::int32_t>(minY);
    attributes.right = static_cast<std::int32_t>(maxX + 1);
    attributes.bottom = static_cast<std::int32_t>(maxY + 1);
    // Each rebased point lies in 0 to the span, which fits.
    for (std::int32_t i = 0; i < count; ++i) {
        const qsizetype at = 8 + 8 * qsizetype{i};
        putInt32At(data, at, static_cast<std::int32_t>(oldLeft + int32At(data, at) - minX));
        putInt32At(data, at + 4, static_cast<std::int32_t>(oldTop + int32At(data, at + 4) - minY));
    }
}

// The handle a mark's "OiIndex" text names; 0 when it names none.
MarkHandle indexOf(const Mark& mark)
{
    const NamedBlock* block = mark.block(block_name::kIndex);
    if (block == nullptr)
        return 0;
    QByteArray text = block->data;
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value > 0 && value <= std::numeric_limits<MarkHandle>::max() ? static_cast<MarkHandle>(value) : 0;
}

// Every mark takes the handle its "OiIndex" names when no mark before it took that
// number, else the next free number above it (the smallest free number when none is
// left above it), whose text then replaces the block.
void renumberByIndex(ImageMarks& state)
{
    std::vector<std::pair<MarkHandle, MarkHandle>> moves;  // current -> wanted
    std::set<MarkHandle> taken;
    MarkHandle lowestFree = 1;  // only rises, as numbers are only taken
    for (const Mark& mark : state.marks()) {
        MarkHandle wanted = indexOf(mark);
        const MarkHandle named = wanted;
        if (wanted <= 0)
            wanted = 1;
        while (taken.contains(wanted) && wanted < std::numeric_limits<MarkHandle>::max())
            ++wanted;
        if (taken.contains(wanted)) {
            while (taken.contains(lowestFree))
                ++lowestFree;
            wanted = lowestFree;
        }
        taken.insert(wanted);
        moves.emplace_back(mark.handle, wanted);
        if (wanted != named)
            state.find(mark.handle)->setBlock(block_name::kIndex, NumberText(wanted));
    }
    // Park the marks that move on numbers nobody wants, then put them in place:
    // the wanted numbers are distinct, so each is free by then.
    std::vector<std::pair<MarkHandle, MarkHandle>> parked;
    MarkHandle park = 1;
    for (const auto& [from, to] : moves) {
        if (from == to)
            continue;
        park = state.firstFreeFrom(park);
        while (taken.contains(park))
            park = state.firstFreeFrom(park + 1);
        state.renumber(from, park);
        parked.emplace_back(park, to);
    }
    for (const auto& [from, to] : parked)
        state.renumber(from, to);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        stack().push(code::kFileCreateFailed, static_cast<std::int32_t>(file.error()));
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        stack().push(code::kCannotWriteFile, static_cast<std::int32_t>(file.error()));
        return false;
    }
    return true;
}

QColor nearest(const QList<QRgb>& palette, QRgb colour, int& index)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    index = best;
    return QColor(palette.value(best));
}

}  // namespace

QByteArray ImageStreamBytes(const ImageMarks& marks)
{
    AnnotationStream stream;
    stream.streamWord = marks.streamWord;
    // The kit keeps no orientation of its own: the image's marks are upright.
    stream.globals.push_back({block_name::kOrientation, QByteArray(32, '\0')});
    const std::vector<NamedBlock>& globals = kitState().globals();
    for (auto it = globals.rbegin(); it != globals.rend(); ++it) {
        if (it->name != block_name::kOrientation && it->name != block_name::kStreamIndex)
            stream.globals.push_back(*it);
    }
    stream.marks.reserve(marks.count());
    for (const Mark& mark : marks.marks())
        stream.marks.push_back({mark.attributes, {mark.blocks.rbegin(), mark.blocks.rend()}});
    return EncodeStream(stream);
}

QByteArray MakeAnnotationPage(QByteArrayView stream)
{
    QByteArray page(kHeader, '\0');
    putInt32At(page, kOffsetSize, ann_file::kPageHeaderSize);
    putInt32At(page, kOffsetMagic, static_cast<std::int32_t>(ann_file::kMagic));
    putInt32At(page, kOffsetVersion, static_cast<std::int32_t>(ann_file::kVersion));
    putInt32At(page, kOffsetPageSize, clampToInt32(kHeader + stream.size()));
    page.append(stream.data(), stream.size());
    return page;
}

int SplitAnnotationPages(QByteArrayView file, std::vector<QByteArrayView>& pages)
{
    pages.clear();
    if (const std::int32_t header = firstHeaderError(file); header != 0)
        return stack().push(header == code::kFileOpenFailed ? code::kCannotReadFile : header);
    for (qsizetype at = 0; at < file.size();) {
        const qsizetype size = pageSizeAt(file, at);
        if (size == 0) {
            pages.clear();
            return stack().push(code::kCannotReadFile, clampToInt32(at));
        }
        pages.push_back(file.sliced(at, size));
        at += size;
    }
    return 0;
}

int FindAnnotationPage(QByteArrayView file, std::int32_t page, QByteArray& stream, std::uint32_t& version,
                       std::int32_t& headerError)
{
    headerError = firstHeaderError(file);
    if (headerError != 0)
        return 0;
    version = uint32At(file, kOffsetVersion);
    const std::int32_t count = int32At(file, kOffsetPageCount);
    if (page > 1 && page > count)
        return stack().push(code::kPageDoesNotExist, page, count);
    qsizetype at = 0;
    for (std::int32_t n = 1; n < page; ++n) {
        const qsizetype size = pageSizeAt(file, at);
        if (size == 0)
            return stack().push(code::kCannotReadFile, n);
        at += size;
    }
    const qsizetype size = pageSizeAt(file, at);
    if (size == 0)
        return stack().push(code::kCannotReadFile, std::max(page, 1));
    stream = file.sliced(at + kHeader, size - kHeader).toByteArray();
    return 0;
}

BuiltState BuildStateFromStream(QByteArrayView bytes, bool keepTextValue)
{
    BuiltState built;
    auto state = std::make_unique<ImageMarks>();
    state->setRecording(false);
    KitState& kit = kitState();
    MarkHandle last = kNoMark;          // the mark created last
    std::vector<NamedBlock> lastBlocks;  // its blocks so far, newest first as the stream holds them
    std::optional<QByteArray> group;     // the stream's global group, once it sets one
    bool full = false;                   // no handle left: nothing more is built

    const auto attachBlocks = [&] {
        Mark* mark = state->find(last);
        for (auto it = lastBlocks.rbegin(); mark != nullptr && it != lastBlocks.rend(); ++it) {
            QByteArray data = std::move(it->data);
            if (it->name == block_name::kMarkData && isPointMark(mark->attributes.markType))
                boundsFromPoints(mark->attributes, data);
            if (it->name == block_name::kText && !keepTextValue && data.size() >= 8)
                putInt32At(data, 4, 0);
            mark->setBlock(it->name, std::move(data));
        }
        lastBlocks.clear();
    };
    const StreamEnd end = WalkStream(bytes, state->streamWord, [&](StreamRecord& record) {
        if (full)
            return;
        if (record.type == record_type::kGlobalBlock) {
            if (record.block.name == block_name::kGroup)
                group = record.block.data;
            built.globals.push_back(std::move(record.block));
        } else if (record.type == record_type::kMark) {
            attachBlocks();
            last = kit.createMark(*state, record.attributes);
            full = last == kNoMark;
            // The kit gave it the group the kit had before this read.
            if (!full && group)
                state->find(last)->setBlock(block_name::kGroup, *group);
        } else {
            lastBlocks.push_back(std::move(record.block));
        }
    });
    attachBlocks();
    built.cut = end != StreamEnd::Complete || full;
    if (end == StreamEnd::NoHeader || (built.cut && state->count() == 0)) {
        built.globals.clear();
        return built;
    }
    renumberByIndex(*state);
    // The orientation is not kept; the stream's own index is only for the read.
    std::erase_if(built.globals, [](const NamedBlock& block) {
        return block.name == block_name::kOrientation || block.name == block_name::kStreamIndex;
    });
    state->setRecording(true);
    state->clearUndo();
    built.state = std::move(state);
    return built;
}

namespace {

// The older layout: a 256-byte header (magic at 4; counts of mark records at 20, of
// texts at 32, of fonts at 44, of pictures at 56), then the mark records {int32 mark
// number, int32 size, record}, the texts {int16 mark number, int32 length, text},
// the fonts {int32 mark number, 60-byte font} and the pictures {int16 mark number,
// 40-byte bitmap header, colour table, rows}. A mark record here is int32 type,
// int32 left, top, right, bottom in 1/32767 of the image's width and height, and
// optionally int32 colour (blue, green, red, 0) and int32 line width.
class OldReader {
public:
    explicit OldReader(QByteArrayView bytes) : bytes_(bytes) {}
    bool int32(std::int32_t& value)
    {
        if (bytes_.size() - at_ < 4)
            return false;
        value = int32At(bytes_, at_);
        at_ += 4;
        return true;
    }
    bool int16(std::int32_t& value)
    {
        if (bytes_.size() - at_ < 2)
            return false;
        value = le::getInt16(reinterpret_cast<const std::uint8_t*>(bytes_.data()) + at_);
        at_ += 2;
        return true;
    }
    bool take(qsizetype n, QByteArrayView& out)
    {
        if (n < 0 || bytes_.size() - at_ < n)
            return false;
        out = bytes_.sliced(at_, n);
        at_ += n;
        return true;
    }
    void seek(qsizetype at) { at_ = at; }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

std::int32_t scaled(std::int32_t units, int size)
{
    return clampToInt32(std::int64_t{units} * size / 32767);
}

// The entry counts of an older file's header.
struct OldCounts {
    std::int32_t marks = 0;
    std::int32_t texts = 0;
    std::int32_t fonts = 0;
    std::int32_t pictures = 0;
};

// The header's counts; nothing when the bytes are no file of this layout, or when a
// count exceeds what the bytes after the header could hold (each entry takes some).
std::optional<OldCounts> readOldHeader(QByteArrayView file)
{
    if (file.size() < ann_file::kOldHeaderSize || uint32At(file, 4) != ann_file::kMagic)
        return std::nullopt;
    const OldCounts counts{int32At(file, 20), int32At(file, 32), int32At(file, 44), int32At(file, 56)};
    const qsizetype room = file.size() - ann_file::kOldHeaderSize;
    if (counts.marks < 0 || counts.texts < 0 || counts.fonts < 0 || counts.pictures < 0 || counts.marks > room / 8 ||
        counts.texts > room / 6 || counts.fonts > room / 64 || counts.pictures > room / 42)
        return std::nullopt;
    return counts;
}

// The marks an older file builds, in file order, with the numbers its later entries
// name them by.
class OldMarks {
public:
    void add(StreamMark mark, std::int32_t number)
    {
        stream.marks.push_back(std::move(mark));
        numbers_.push_back(number);
    }
    // The mark of that number; nullptr when the file holds none (its entry is dropped).
    [[nodiscard]] StreamMark* find(std::int32_t number)
    {
        const auto it = std::find(numbers_.begin(), numbers_.end(), number);
        return it == numbers_.end() ? nullptr : &stream.marks[static_cast<std::size_t>(it - numbers_.begin())];
    }

    AnnotationStream stream;

private:
    std::vector<std::int32_t> numbers_;
};

bool readOldMarkRecords(OldReader& in, std::int32_t count, int imageWidth, int imageHeight, OldMarks& marks)
{
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t number = 0;
        std::int32_t size = 0;
        QByteArrayView record;
        if (!in.int32(number) || !in.int32(size) || size < 20 || !in.take(size, record))
            return false;
        StreamMark mark;
        MarkAttributes& a = mark.attributes;
        a.markType = int32At(record, 0);
        a.left = scaled(int32At(record, 4), imageWidth);
        a.top = scaled(int32At(record, 8), imageHeight);
        a.right = scaled(int32At(record, 12), imageWidth);
        a.bottom = scaled(int32At(record, 16), imageHeight);
        if (size >= 24)
            std::memcpy(&a.primaryColor, record.data() + 20, 4);
        if (size >= 28)
            a.lineWidth = int32At(record, 24);
        a.visible = 1;
        mark.blocks.push_back({block_name::kIndex, NumberText(number)});
        marks.add(std::move(mark), number);
    }
    return true;
}

bool readOldTexts(OldReader& in, std::int32_t count, OldMarks& marks)
{
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t number = 0;
        std::int32_t length = 0;
        QByteArrayView text;
        if (!in.int16(number) || !in.int32(length) || !in.take(length, text))
            return false;
        if (StreamMark* mark = marks.find(number))
            mark->blocks.insert(mark->blocks.begin(), {block_name::kText, EncodeTextBlock(text.toByteArray())});
    }
    return true;
}

bool readOldFonts(OldReader& in, std::int32_t count, OldMarks& marks)
{
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t number = 0;
        QByteArrayView font;
        if (!in.int32(number) || !in.take(sizeof(LogFont), font))
            return false;
        if (StreamMark* mark = marks.find(number))
            std::memcpy(&mark->attributes.font, font.data(), sizeof(LogFont));
    }
    return true;
}

// The bytes that follow a picture's 40-byte bitmap header (its colour table and its
// rows); nothing when the header is refused or they could not fit in a file of
// fileSize bytes. The header's fields are outside input: every product is bounded by
// the file's size before the next one is formed.
std::optional<qsizetype> pictureBodySize(QByteArrayView header, qsizetype fileSize)
{
    const std::int64_t width = int32At(header, 4);
    const std::int64_t height = std::abs(std::int64_t{int32At(header, 8)});
    const std::int64_t bits = static_cast<std::uint16_t>(int32At(header, 12) >> 16);
    const std::int64_t used = uint32At(header, 32);
    if (width < 0 || bits < 1 || bits > 32 || used > 256)
        return std::nullopt;
    const std::int64_t colours = used != 0 ? used : (bits <= 8 ? (std::int64_t{1} << bits) : 0);
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    // The rows must fit in the file before their size is worked out.
    if (stride > fileSize || (height != 0 && stride > fileSize / height))
        return std::nullopt;
    const std::int64_t rest = colours * 4 + stride * height;
    if (rest > fileSize)
        return std::nullopt;
    return static_cast<qsizetype>(rest);
}

bool readOldPictures(OldReader& in, std::int32_t count, qsizetype fileSize, OldMarks& marks)
{
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t number = 0;
        QByteArrayView header;
        if (!in.int16(number) || !in.take(40, header))
            return false;
        const std::optional<qsizetype> rest = pictureBodySize(header, fileSize);
        QByteArrayView body;
        if (!rest || !in.take(*rest, body))
            return false;
        if (StreamMark* mark = marks.find(number)) {
            QByteArray dib = header.toByteArray();
            dib.append(body.data(), body.size());
            mark->blocks.insert(mark->blocks.begin(), {block_name::kDib, dib});
        }
    }
    return true;
}

}  // namespace

int ReadOldAnnotationFile(QByteArrayView file, int imageWidth, int imageHeight, QByteArray& stream)
{
    const std::optional<OldCounts> counts = readOldHeader(file);
    if (!counts)
        return stack().push(code::kCannotReadFile);
    OldReader in(file);
    in.seek(ann_file::kOldHeaderSize);
    OldMarks marks;
    if (!readOldMarkRecords(in, counts->marks, imageWidth, imageHeight, marks) ||
        !readOldTexts(in, counts->texts, marks) || !readOldFonts(in, counts->fonts, marks) ||
        !readOldPictures(in, counts->pictures, file.size(), marks))
        return stack().push(code::kCannotReadFile);
    stream = EncodeStream(marks.stream);
    return 0;
}

int ANN_file_export(imaging::ImageHandle image, const QString& path, std::int32_t page, int replace)
{
    const ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return stack().count();
    if (page < 1)
        return stack().push(code::kBadArgument, page);
    const QByteArray newPage = MakeAnnotationPage(ImageStreamBytes(*marks));

    QByteArray existing;
    const QFileInfo info(path);
    if (info.exists()) {
        QFile file(path);
        // A read-only file stays as it is (the new file would replace it otherwise).
        if (info.isDir() || !info.isWritable() || !file.open(QIODevice::ReadOnly))
            return stack().push(code::kFileCreateFailed, static_cast<std::int32_t>(file.error()));
        existing = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return stack().push(code::kCannotReadFile, static_cast<std::int32_t>(file.error()));
    }
    std::vector<QByteArrayView> pages;
    if (!existing.isEmpty() && SplitAnnotationPages(existing, pages) != 0)
        return stack().count();
    if (static_cast<std::size_t>(page - 1) > pages.size())
        return stack().push(code::kCannotReadFile, page);

    QByteArray out;
    std::int32_t written = 0;
    const auto add = [&](QByteArrayView bytes) {
        out.append(bytes.data(), bytes.size());
        ++written;
    };
    const auto before = static_cast<std::size_t>(page - 1);
    for (std::size_t i = 0; i < before; ++i)
        add(pages[i]);
    add(newPage);
    for (std::size_t i = before + (replace != 0 ? 1 : 0); i < pages.size(); ++i)
        add(pages[i]);
    putInt32At(out, kOffsetPageCount, written);
    if (!writeFile(path, out))
        return stack().count();
    return 0;
}

int ANN_file_import(imaging::ImageHandle image, const QString& path, std::int32_t page)
{
    if (kitState().beginCall(image) == nullptr)
        return stack().count();
    // The old layout keeps its marks in units of the image's size.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    if (imaging::ImageGetDimensions(image, width, height, bitsPerPixel) != 0)
        return stack().count();
    QFile file(path);
    QByteArray bytes;
    bool opened = !QFileInfo(path).isDir() && file.open(QIODevice::ReadOnly);
    if (opened) {
        bytes = file.readAll();
        opened = file.error() == QFileDevice::NoError;
    }
    QByteArray stream;
    std::uint32_t version = 0;
    std::int32_t headerError = opened ? 0 : code::kFileOpenFailed;
    bool keepTextValue = false;
    if (opened) {
        if (FindAnnotationPage(bytes, page, stream, version, headerError) != 0)
            return stack().count();
        keepTextValue = major(version) >= 2 && ((version >> 8) & 0xFF) >= 1 && (version & 0xFF) >= 12;
    }
    if (headerError != 0) {
        // Not this layout: the older one, or both refusals.
        if (!opened)
            stack().push(code::kFileOpenFailed);
        else if (ReadOldAnnotationFile(bytes, width, height, stream) == 0)
            headerError = 0;
        if (headerError != 0)
            return stack().push(headerError);
    }
    BuiltState built = BuildStateFromStream(stream, keepTextValue);
    // Nothing could be built: the image keeps the marks it has.
    if (!built.state)
        return stack().push(kCannotCreateState);
    for (NamedBlock& block : built.globals)
        kitState().setGlobal(block.name, std::move(block.data));
    built.state->toolTemplate = kitState().existing(image)->toolTemplate;
    kitState().replaceState(image, std::move(built.state));
    // The marks after a cut record are lost: said, though the ones before it stand.
    if (built.cut)
        return stack().push(kCannotCreateState);
    return 0;
}

bool ApplyTagStream(imaging::ImageHandle image, QByteArrayView tag)
{
    BuiltState built = BuildStateFromStream(tag, false);
    if (!built.state || !imaging::ImageIsValid(image))
        return false;
    for (NamedBlock& block : built.globals)
        kitState().setGlobal(block.name, std::move(block.data));
    kitState().replaceState(image, std::move(built.state));
    return true;
}

int ANN_image_burn_in(imaging::ImageHandle image, int flags, const QByteArray& group,
                      std::span<const MarkHandle> marks)
{
    ImageMarks* state = kitState().beginCall(image);
    if (state == nullptr)
        return stack().count();

    // The chosen marks, as a state of their own for the painter.
    ImageMarks chosen;
    chosen.setRecording(false);
    for (const Mark& mark : state->marks()) {
        if ((flags & burn_in::kVisible) != 0 && mark.attributes.visible == 0)
            continue;
        if ((flags & burn_in::kSelected) != 0 && !state->isSelected(mark.handle))
            continue;
        if ((flags & burn_in::kListed) != 0 && std::find(marks.begin(), marks.end(), mark.handle) == marks.end())
            continue;
        if ((flags & burn_in::kGroup) != 0) {
            const NamedBlock* block = mark.block(block_name::kGroup);
            QByteArray text = block != nullptr ? block->data : QByteArray();
            if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
                text.truncate(nul);
            if (text != group)
                continue;
        }
        Mark copy = mark;
        chosen.add(std::move(copy));
    }
    if (chosen.count() == 0)
        return 0;

    const QImage pixels = imaging::ImageToQImage(image);
    QImage canvas = pixels.convertToFormat(QImage::Format_RGB32);
    if (canvas.isNull())
        return stack().push(code::kOutOfMemory, pixels.width(), pixels.height());
    {
        QPainter painter(&canvas);
        imaging::DisplayTransform identity;
        identity.deviceRect = QRect(0, 0, canvas.width(), canvas.height());
        PaintMarks(chosen, painter, identity);
    }
    QImage result;
    if (pixels.format() == QImage::Format_BGR888) {  // how the library hands out a 24-bit image
        result = canvas.convertToFormat(QImage::Format_BGR888);
    } else {
        // Back to the image's own palette, each pixel to its nearest colour; pixels the
        // marks did not touch keep their index.
        result = pixels.copy();
        const QList<QRgb> palette = pixels.colorTable();
        if (result.isNull() || palette.isEmpty())
            return stack().push(code::kOutOfMemory, pixels.width(), pixels.height());
        QRgb lastColour = 0;
        int lastIndex = -1;
        for (int y = 0; y < canvas.height(); ++y) {
            const auto* drawn = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
            uchar* row = result.scanLine(y);
            for (int x = 0; x < canvas.width(); ++x) {
                const QRgb colour = drawn[x] | 0xFF000000U;
                if ((palette.value(row[x]) | 0xFF000000U) == colour)
                    continue;
                if (lastIndex < 0 || colour != lastColour) {
                    (void)nearest(palette, colour, lastIndex);  // only its index is wanted here
                    lastColour = colour;
                }
                row[x] = static_cast<uchar>(lastIndex);
            }
        }
    }
    if (result.isNull())
        return stack().push(code::kOutOfMemory, pixels.width(), pixels.height());
    return imaging::ImageSetPixels(image, std::move(result));
}

}  // namespace annotation
