/*
 * Translates marks between values and two byte forms: EncodeStream and EncodeClipboardBlock build
 * bytes through Writer, while WalkStream, DecodeStream and DecodeClipboardBlock read them through
 * Reader, which refuses any read past the end so that short input becomes a failure result rather
 * than an out-of-range access. Every path that writes or reads a mark's blocks passes them through
 * MaskEncryptionPassword, so values hold the password in the clear and bytes hold it masked.
 * DecodeStream only gathers what WalkStream visits; the clipboard decoder reads on its own and
 * also checks each length field and the end word.
 */
#include "platform/annotation/AnnotationStream.h"

#include "platform/system/LittleEndian.h"

#include <algorithm>

namespace annotation {

namespace le = zelvora::le;

namespace {

constexpr std::int32_t kStreamVersion = 1;
// The clipboard decoder demands exactly this in a block record's length field; WalkStream reads
// the field and ignores it.
constexpr std::int32_t kBlockHeadLength = 12;  // the length field of a block record: name and size
constexpr qsizetype kRecordHead = 8;           // type and length
constexpr qsizetype kBlockHead = 20;           // type, length, name, size
// 8 + 164 = 172 bytes, the least any clipboard mark can take; DecodeClipboardBlock bounds the mark
// count with it.
constexpr qsizetype kMarkRecord = kRecordHead + static_cast<qsizetype>(MarkAttributes::kSize);
// The three leading words of a clipboard block; DecodeClipboardBlock requires each of them, in
// this order.
constexpr std::int32_t kClipboardWords[] = {2, 1, 35};
constexpr std::int32_t kClipboardEnd = -1;

class Writer {
public:
    void int32(std::int32_t value)
    {
        std::uint8_t bytes[4];
        le::putInt32(bytes, value);
        out_.append(reinterpret_cast<const char*>(bytes), 4);
    }
    void raw(const std::uint8_t* bytes, qsizetype n) { out_.append(reinterpret_cast<const char*>(bytes), n); }
    void mark(const MarkAttributes& attributes)
    {
        int32(record_type::kMark);
        int32(static_cast<std::int32_t>(MarkAttributes::kSize));
        const MarkAttributes::Bytes bytes = attributes.encode();
        raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // Type, 12, the 8 name bytes, the data size, then the data: 20 + n bytes, the layout that
    // Reader::blockBody reads after the 8-byte head.
    void block(std::int32_t type, const NamedBlock& block)
    {
        int32(type);
        int32(kBlockHeadLength);
        raw(block.name.bytes().data(), BlockName::kSize);
        int32(static_cast<std::int32_t>(block.data.size()));
        out_.append(block.data);
    }
    // A mark record and its blocks, a password masked.
    void markWithBlocks(const StreamMark& mark)
    {
        this->mark(mark.attributes);
        for (const NamedBlock& named : mark.blocks) {
            NamedBlock stored = named;  // shares the data unless the mask writes to it
            MaskEncryptionPassword(mark.attributes.markType, stored);
            block(record_type::kMarkBlock, stored);
        }
    }
    // Moves the buffer out and leaves the writer empty, so it is called once, after the last
    // record.
    [[nodiscard]] QByteArray take() { return std::move(out_); }

private:
    QByteArray out_;
};

// Reads forward through bytes; every read checks what is left first.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    // Never negative, because every advance checks what is left first.
    [[nodiscard]] qsizetype left() const { return bytes_.size() - at_; }
    [[nodiscard]] bool int32(std::int32_t& value)
    {
        if (left() < 4)
            return false;
        value = le::getInt32(here());
        at_ += 4;
        return true;
    }
    [[nodiscard]] bool skip(qsizetype n)
    {
        if (n < 0 || left() < n)
            return false;
        at_ += n;
        return true;
    }
    [[nodiscard]] bool attributes(MarkAttributes& attributes)
    {
        if (left() < static_cast<qsizetype>(MarkAttributes::kSize))
            return false;
        // The check above guarantees that decode's fixed-size span lies wholly inside the bytes.
        attributes = MarkAttributes::decode(std::span<const std::uint8_t, MarkAttributes::kSize>(here(), MarkAttributes::kSize));
        at_ += static_cast<qsizetype>(MarkAttributes::kSize);
        return true;
    }
    // Name, size and data of a block record, after its type and length.
    [[nodiscard]] bool blockBody(NamedBlock& block)
    {
        if (left() < static_cast<qsizetype>(BlockName::kSize) + 4)
            return false;
        block.name = BlockName::fromBytes(here());
        at_ += BlockName::kSize;
        std::int32_t size = 0;
        // A negative size or one past the end fails; the name may already be set by then, but both
        // callers give up on the whole input.
        if (!int32(size) || size < 0 || left() < size)
            return false;
        block.data = bytes_.sliced(at_, size).toByteArray();
        at_ += size;
        return true;
    }

private:
    [[nodiscard]] const std::uint8_t* here() const { return reinterpret_cast<const std::uint8_t*>(bytes_.data()) + at_; }

    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

}  // namespace

// XORs the mask into the block in place, only for an Encryption mark's kMarkData block; applying
// it twice restores the original bytes.
void MaskEncryptionPassword(std::int32_t markType, NamedBlock& block)
{
    if (markType != mark_type::kEncryption || block.name != block_name::kMarkData)
        return;
    // Example: a 30-byte block gives end 30, so only bytes 20 to 29 are masked; a block of 20
    // bytes or fewer is left untouched.
    const qsizetype end = std::min(block.data.size(), kPasswordOffset + static_cast<qsizetype>(kPasswordMask.size()));
    for (qsizetype at = kPasswordOffset; at < end; ++at) {
        const std::uint8_t mask = kPasswordMask[static_cast<std::size_t>(at - kPasswordOffset)];
        block.data[at] = static_cast<char>(static_cast<std::uint8_t>(block.data[at]) ^ mask);
    }
}

QByteArray EncodeStream(const AnnotationStream& stream)
{
    Writer out;
    out.int32(stream.streamWord);
    out.int32(kStreamVersion);
    for (const NamedBlock& global : stream.globals)
        out.block(record_type::kGlobalBlock, global);
    for (const StreamMark& mark : stream.marks)
        out.markWithBlocks(mark);
    return out.take();
}

// Returns at the first short read; by then visit has seen every earlier whole record, in the order
// they stand.
StreamEnd WalkStream(QByteArrayView bytes, std::int32_t& streamWord, const std::function<void(StreamRecord&)>& visit)
{
    Reader in(bytes);
    std::int32_t version = 0;
    if (!in.int32(streamWord) || !in.int32(version))
        return StreamEnd::NoHeader;
    // Until a mark record is read, mark blocks have no owner and are skipped; markType stays that
    // of the latest mark so its blocks are unmasked by its type.
    bool markSeen = false;
    std::int32_t markType = 0;
    StreamRecord record;
    // A record of any other type is left after its type and length: its length field is not used
    // to skip a body, so the next 8 bytes are read as a new head.
    while (in.left() > 0) {
        std::int32_t length = 0;
        if (!in.int32(record.type) || !in.int32(length))
            return StreamEnd::Cut;
        if (record.type == record_type::kMark) {
            if (!in.attributes(record.attributes))
                return StreamEnd::Cut;
            markSeen = true;
            markType = record.attributes.markType;
            visit(record);
        } else if (record.type == record_type::kGlobalBlock || record.type == record_type::kMarkBlock) {
            if (!in.blockBody(record.block))
                return StreamEnd::Cut;
            if (record.type == record_type::kMarkBlock) {
                if (!markSeen)
                    continue;
                MaskEncryptionPassword(markType, record.block);  // stored masked: back to the clear text
            }
            visit(record);
        }
    }
    return StreamEnd::Complete;
}

std::optional<AnnotationStream> DecodeStream(QByteArrayView bytes)
{
    AnnotationStream stream;
    const StreamEnd end = WalkStream(bytes, stream.streamWord, [&stream](StreamRecord& record) {
        // marks.back() is never reached with no marks, because WalkStream visits a mark block only
        // after a mark record.
        if (record.type == record_type::kMark)
            stream.marks.push_back({record.attributes, {}});
        else if (record.type == record_type::kGlobalBlock)
            stream.globals.push_back(std::move(record.block));
        else
            stream.marks.back().blocks.push_back(std::move(record.block));
    });
    // A cut or headerless stream discards every record gathered so far.
    if (end != StreamEnd::Complete)
        return std::nullopt;
    return stream;
}

QByteArray EncodeClipboardBlock(const ClipboardBlock& block)
{
    Writer out;
    for (const std::int32_t word : kClipboardWords)
        out.int32(word);
    out.int32(static_cast<std::int32_t>(block.marks.size()));
    for (const StreamMark& mark : block.marks)
        out.markWithBlocks(mark);
    out.int32(kClipboardEnd);
    return out.take();
}

std::optional<ClipboardBlock> DecodeClipboardBlock(QByteArrayView bytes)
{
    Reader in(bytes);
    for (const std::int32_t expected : kClipboardWords) {
        std::int32_t word = 0;
        if (!in.int32(word) || word != expected)
            return std::nullopt;
    }
    // Example: one mark without blocks is 192 bytes; after 16 are read, 176 are left and (176 - 4)
    // / 172 = 1, so a count of 1 passes and 2 is refused, which also bounds the reserve below.
    std::int32_t count = 0;
    // Every mark takes at least its record; a count the bytes cannot hold is a lie.
    if (!in.int32(count) || count < 0 || count > (in.left() - 4) / kMarkRecord)
        return std::nullopt;

    ClipboardBlock block;
    block.marks.reserve(static_cast<std::size_t>(count));
    // The word after a mark record or block: the next record's type or the end word.
    std::int32_t type = 0;
    // Read ahead once: each mark's pass ends by reading the word after its blocks, so type always
    // holds the next record's type or, after the last mark, the end word.
    if (!in.int32(type))
        return std::nullopt;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t length = 0;
        StreamMark mark;
        if (type != record_type::kMark || !in.int32(length) ||
            length != static_cast<std::int32_t>(MarkAttributes::kSize) || !in.attributes(mark.attributes))
            return std::nullopt;
        for (;;) {
            if (!in.int32(type))
                return std::nullopt;
            // Any other word ends this mark's blocks and is checked as the next mark's type, or as
            // the end word after the last mark.
            if (type != record_type::kMarkBlock)
                break;
            NamedBlock named;
            if (!in.int32(length) || length != kBlockHeadLength || !in.blockBody(named))
                return std::nullopt;
            MaskEncryptionPassword(mark.attributes.markType, named);
            mark.blocks.push_back(std::move(named));
        }
        block.marks.push_back(std::move(mark));
    }
    // A count of 0 lands here directly, with the word read before the loop.
    if (type != kClipboardEnd)
        return std::nullopt;
    return block;
}

}  // namespace annotation
