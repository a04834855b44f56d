/*
 * Turns the analysis state into a headerless little-endian byte sequence and parses it back.
 * Writing sizes the buffer once with groupSize, then a Writer fills it through writeGroup; the two
 * walk the same clamped counts, so they must change together. Reading goes through a Reader whose
 * failure sticks, and readGroup checks every count and coordinate into plain vectors. Only
 * ApplyTo, through applyGroup, copies those vectors into the fixed tables. The image path uses a
 * length-prefixed string whose short, medium, long and UTF-16 forms readStringLength decodes.
 */
#include "core/AnalysisFile.h"

#include "platform/system/LittleEndian.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace zelvora {

namespace {

// Lengths that announce a longer length form, or UTF-16 text.
constexpr std::uint8_t kLongLength = 0xFF;
// After a 0xFF byte, a uint16 of 0xFFFE means UTF-16 text follows and the length is read again. A
// uint16 of 0xFFFF means a uint32 length follows.
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;
constexpr std::uint16_t kLongerLength = 0xFFFF;

// Every coordinate lies in the pixel map.
constexpr int kMaxCoordinate = kMapSize - 1;

// The file's integers are 1, 2 or 4 bytes wide.
template <typename T>
void putLittle(std::uint8_t* at, T value)
{
    // Four-byte values go through the int32 cast. Float bits and other uint32 patterns survive it,
    // because C++20 integer conversion is modular.
    static_assert(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4));
    if constexpr (sizeof(T) == 1)
        *at = static_cast<std::uint8_t>(value);
    else if constexpr (sizeof(T) == 2)
        le::putUint16(at, static_cast<std::uint16_t>(value));
    else
        le::putInt32(at, static_cast<std::int32_t>(value));
}

template <typename T>
[[nodiscard]] T getLittle(const std::uint8_t* at)
{
    static_assert(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4));
    if constexpr (sizeof(T) == 1)
        return static_cast<T>(*at);
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(le::getUint16(at));
    else
        return static_cast<T>(le::getUint32(at));
}

template <typename T>
void appendLittle(QByteArray& out, T value)
{
    std::uint8_t bytes[sizeof(T)];
    putLittle(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), qsizetype(sizeof(T)));
}

// Writes into a buffer already sized for everything written.
class Writer {
public:
    explicit Writer(char* at) : at_(reinterpret_cast<std::uint8_t*>(at)) {}

    template <typename T>
    void put(T value)
    {
        putLittle(at_, value);
        // The Writer has no bounds check: the caller must have sized the buffer for every put.
        at_ += sizeof(T);
    }
    // The float's bit pattern is stored as is, including NaN payloads.
    void putFloat(float value) { put(std::bit_cast<std::uint32_t>(value)); }

private:
    std::uint8_t* at_;
};

// A state that claims more than its tables hold is written as far as they go.
std::int32_t lastNucleus(std::int32_t last)
{
    // Example: a last of 75 writes 60 records, and a last of -5 writes an empty group.
    return std::clamp<std::int32_t>(last, -1, kMaxNuclei - 1);
}
std::int16_t lastBlockOf(const NucleiRecord& record)
{
    return std::clamp<std::int16_t>(record.lastBlock, -1, kMaxBlocks - 1);
}
std::int16_t lastXOf(const OutlineBlock& block)
{
    return std::clamp<std::int16_t>(block.lastX, -1, kMaxBlockX - 1);
}

// The bytes writeGroup writes for a group.
qsizetype groupSize(const NucleiRecord* records, std::int32_t last)
{
    // The int32 count of the group.
    qsizetype size = 4;
    for (int i = 0; i <= lastNucleus(last); ++i) {
        // loopStart x and y as int32, then the int16 lastBlock.
        size += 4 + 4 + 2;
        for (int j = 0; j <= lastBlockOf(records[i]); ++j)
            size += 2 + 2 + 2 * (lastXOf(records[i].blocks[j]) + 1);
    }
    return size;
}

void writeGroup(Writer& out, const NucleiRecord* records, std::int32_t last)
{
    last = lastNucleus(last);
    // The clamped count is written, so the reader finds exactly as many records as follow.
    out.put(last);
    for (int i = 0; i <= last; ++i) {
        const NucleiRecord& record = records[i];
        out.put(record.loopStart.x);
        out.put(record.loopStart.y);
        const std::int16_t lastBlock = lastBlockOf(record);
        out.put(lastBlock);
        for (int j = 0; j <= lastBlock; ++j) {
            const OutlineBlock& block = record.blocks[j];
            out.put(block.y);
            const std::int16_t lastX = lastXOf(block);
            out.put(lastX);
            for (int k = 0; k <= lastX; ++k)
                out.put(block.x[k]);
        }
    }
}

// Reads from a byte buffer; once a read runs past the end every later read fails too.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    template <typename T>
    bool read(T& value)
    {
        // pos_ never exceeds the size, so the subtraction cannot go negative. After any failure,
        // every later read fails without touching value.
        if (failed_ || bytes_.size() - pos_ < static_cast<qsizetype>(sizeof(T)))
            return fail();
        value = getLittle<T>(reinterpret_cast<const std::uint8_t*>(bytes_.data()) + pos_);
        pos_ += sizeof(T);
        return true;
    }

    bool readFloat(float& value)
    {
        std::uint32_t bits = 0;
        if (!read(bits))
            return false;
        value = std::bit_cast<float>(bits);
        return true;
    }

    bool readBytes(qsizetype count, QByteArrayView& out)
    {
        if (failed_ || count < 0 || bytes_.size() - pos_ < count)
            return fail();
        // The slice refers into the input bytes, not a copy, so it is valid only while they live.
        out = bytes_.sliced(pos_, count);
        pos_ += count;
        return true;
    }

private:
    bool fail()
    {
        failed_ = true;
        return false;
    }

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool failed_ = false;
};

// The length of a string in any of its forms; unicode tells whether UTF-16 text follows.
bool readStringLength(Reader& in, std::uint32_t& length, bool& unicode)
{
    unicode = false;
    // The loop runs at most twice: once for the UTF-16 marker, once for the length. Example: the
    // bytes FF FE FF 05 give unicode with a length of 5 units, followed by 10 bytes of text.
    for (;;) {
        std::uint8_t shortLength = 0;
        if (!in.read(shortLength))
            return false;
        if (shortLength < kLongLength) {
            length = shortLength;
            return true;
        }
        std::uint16_t mediumLength = 0;
        if (!in.read(mediumLength))
            return false;
        if (mediumLength == kUnicodeMarker) {
            // The marker comes once, before the length proper.
            if (unicode)
                return false;
            unicode = true;
            continue;
        }
        if (mediumLength < kLongerLength) {
            length = mediumLength;
            return true;
        }
        // A uint32 length is taken as read; readPath bounds it.
        return in.read(length);
    }
}

bool readPath(Reader& in, QByteArray& path)
{
    std::uint32_t length = 0;
    bool unicode = false;
    // The length is checked before any bytes are taken, so a huge uint32 never sizes an
    // allocation. The limit counts units, so UTF-16 text may span up to 518 bytes.
    if (!readStringLength(in, length, unicode) || length > kMaxAnalysisPathBytes)
        return false;
    QByteArrayView text;
    if (!in.readBytes(static_cast<qsizetype>(length) * (unicode ? 2 : 1), text))
        return false;
    if (!unicode) {
        path = text.toByteArray();
        return true;
    }
    const auto* unitBytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::vector<char16_t> units(length);
    for (std::uint32_t i = 0; i < length; ++i)
        units[i] = static_cast<char16_t>(le::getUint16(unitBytes + 2 * std::size_t(i)));
    // One UTF-16 unit can become up to three UTF-8 bytes, so the converted path is checked against
    // the limit again.
    path = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toUtf8();
    return path.size() <= kMaxAnalysisPathBytes;
}

// The program never leaves a threshold outside a channel's range; such a value (or
// not a number) would drop every nucleus, or keep the spot checks lowering it for ever.
bool validThreshold(float value)
{
    // A NaN fails both comparisons and is rejected.
    return value >= 0.0f && value <= kMaxThreshold;
}

bool validCoordinate(std::int32_t value)
{
    return value >= 0 && value <= kMaxCoordinate;
}

bool readGroup(Reader& in, std::vector<AnalysisFile::Nucleus>& group)
{
    std::int32_t last = 0;
    // The count must lie in -1..59; -1 is an empty group.
    if (!in.read(last) || last < -1 || last >= kMaxNuclei)
        return false;
    // Records are read in place. On failure the half-filled group is returned to a caller that
    // then discards the whole file.
    group.resize(static_cast<std::size_t>(last + 1));
    for (AnalysisFile::Nucleus& nucleus : group) {
        std::int16_t lastBlock = 0;
        if (!in.read(nucleus.loopStart.x) || !in.read(nucleus.loopStart.y) || !in.read(lastBlock))
            return false;
        if (!validCoordinate(nucleus.loopStart.x) || !validCoordinate(nucleus.loopStart.y) || lastBlock < -1 ||
            lastBlock >= kMaxBlocks)
            return false;
        // lastBlock in -1..3071, and below, lastX in -1..255. Every coordinate must lie in
        // 0..1279.
        nucleus.blocks.resize(static_cast<std::size_t>(lastBlock + 1));
        for (AnalysisFile::Block& block : nucleus.blocks) {
            std::int16_t lastX = 0;
            if (!in.read(block.y) || !in.read(lastX))
                return false;
            if (!validCoordinate(block.y) || lastX < -1 || lastX >= kMaxBlockX)
                return false;
            block.x.resize(static_cast<std::size_t>(lastX + 1));
            for (std::int16_t& x : block.x)
                if (!in.read(x) || !validCoordinate(x))
                    return false;
        }
    }
    return true;
}

void applyGroup(const std::vector<AnalysisFile::Nucleus>& group, NucleiRecord* records, std::int32_t& last)
{
    // The min calls matter only for an AnalysisFile built outside ReadAnalysisFile, which already
    // keeps these limits.
    const std::size_t count = std::min<std::size_t>(group.size(), kMaxNuclei);
    for (std::size_t i = 0; i < count; ++i) {
        const AnalysisFile::Nucleus& nucleus = group[i];
        NucleiRecord& record = records[i];
        // Only loopStart, lastBlock and the used outline entries change. Histograms, levels, marks
        // and the extent of the record keep their old values.
        record.loopStart = nucleus.loopStart;
        const std::size_t blocks = std::min<std::size_t>(nucleus.blocks.size(), kMaxBlocks);
        // At most 3072 blocks, so the count fits int16.
        record.lastBlock = static_cast<std::int16_t>(blocks) - 1;
        for (std::size_t j = 0; j < blocks; ++j) {
            const AnalysisFile::Block& from = nucleus.blocks[j];
            OutlineBlock& to = record.blocks[j];
            const std::size_t xs = std::min<std::size_t>(from.x.size(), kMaxBlockX);
            to.y = from.y;
            to.lastX = static_cast<std::int16_t>(xs) - 1;
            std::copy_n(from.x.begin(), xs, to.x);
        }
    }
    last = static_cast<std::int32_t>(count) - 1;
}

}  // namespace

void AppendArchiveString(QByteArray& out, QByteArrayView text)
{
    const auto length = static_cast<std::uint64_t>(text.size());
    // Below 255: one byte. Up to 65533: FF and a uint16, because 0xFFFE would read as the UTF-16
    // marker. Beyond that: FF, FFFF and a uint32. Example: 300 bytes give FF 2C 01.
    if (length < kLongLength) {
        appendLittle(out, static_cast<std::uint8_t>(length));
    } else if (length < kUnicodeMarker) {
        appendLittle(out, kLongLength);
        appendLittle(out, static_cast<std::uint16_t>(length));
    } else {
        appendLittle(out, kLongLength);
        appendLittle(out, kLongerLength);
        appendLittle(out, static_cast<std::uint32_t>(length));
    }
    out.append(text.data(), text.size());
}

std::optional<QByteArray> WriteAnalysisFile(const AnalysisState& state, QByteArrayView imagePath)
{
    // The path is always written in its byte form, never UTF-16. Its limit is checked here,
    // because the reader rejects longer paths.
    if (imagePath.size() > kMaxAnalysisPathBytes)
        return std::nullopt;
    QByteArray out;
    AppendArchiveString(out, imagePath);
    const qsizetype head = out.size();
    // Three floats and the int32 flag, then both groups. The Writer starts right after the path
    // string.
    out.resize(head + 3 * 4 + 4 + groupSize(state.nucleiA, state.lastNucleiA) +
               groupSize(state.nucleiB, state.lastNucleiB));
    Writer writer(out.data() + head);
    writer.putFloat(state.thresholdRed);
    writer.putFloat(state.thresholdGreen);
    writer.putFloat(state.thresholdBlue);
    writer.put(state.excludeDonutHoles);
    writeGroup(writer, state.nucleiA, state.lastNucleiA);
    writeGroup(writer, state.nucleiB, state.lastNucleiB);
    return out;
}

std::optional<AnalysisFile> ReadAnalysisFile(QByteArrayView bytes)
{
    Reader in(bytes);
    AnalysisFile file;
    // Fields are read in the written order: path, the three thresholds, the flag, group A, group
    // B.
    if (!readPath(in, file.imagePath))
        return std::nullopt;
    if (!in.readFloat(file.thresholdRed) || !in.readFloat(file.thresholdGreen) ||
        !in.readFloat(file.thresholdBlue) || !in.read(file.excludeDonutHoles))
        return std::nullopt;
    if (!validThreshold(file.thresholdRed) || !validThreshold(file.thresholdGreen) ||
        !validThreshold(file.thresholdBlue))
        return std::nullopt;
    // The file ends with group B: whatever follows (a byte a copy or an editor
    // appended) is not part of the analysis and is left unread.
    if (!readGroup(in, file.groupA) || !readGroup(in, file.groupB))
        return std::nullopt;
    return file;
}

// No check is made here; the values are trusted as ReadAnalysisFile left them.
void AnalysisFile::ApplyTo(AnalysisState& state) const
{
    state.thresholdRed = thresholdRed;
    state.thresholdGreen = thresholdGreen;
    state.thresholdBlue = thresholdBlue;
    state.excludeDonutHoles = excludeDonutHoles;
    applyGroup(groupA, state.nucleiA, state.lastNucleiA);
    applyGroup(groupB, state.nucleiB, state.lastNucleiB);
}

std::int64_t MaxAnalysisFileSize()
{
    // The longest path in its longest form, the fixed fields, and two full groups
    // of full outlines.
    constexpr std::int64_t path = 1 + 2 + 1 + 2 + 4 + 2 * kMaxAnalysisPathBytes;
    // Worked: a block is 516 bytes and a nucleus is 1,585,162. A group is 95,109,724, and the
    // total is 190,219,992. Computed in int64 because it overflows nothing there.
    constexpr std::int64_t block = 2 + 2 + 2 * std::int64_t{kMaxBlockX};
    constexpr std::int64_t nucleus = 4 + 4 + 2 + kMaxBlocks * block;
    constexpr std::int64_t group = 4 + kMaxNuclei * nucleus;
    return path + 3 * 4 + 4 + 2 * group;
}

}  // namespace zelvora
