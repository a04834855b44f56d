// The analysis file byte by byte: its layout, the length forms of its string, and
// the files a load refuses.

#include "core/AnalysisFile.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace zelvora;

namespace {

// Each value is cut to its low byte, so bytes can be written as 0x00–0xFF.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

template <typename T>
void put(QByteArray& out, T value)
{
    // Little-endian: byte i carries bits 8i to 8i + 7. Converting to unsigned first keeps the
    // shift defined for negative values; for example, an int16 of −1 gives FF FF.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.append(static_cast<char>((static_cast<std::make_unsigned_t<T>>(value) >> (8 * i)) & 0xFF));
}

void putFloat(QByteArray& out, float value)
{
    // The float's bit pattern is written unchanged, so NaN, infinities and denormals reach the
    // reader exactly as they are.
    put(out, std::bit_cast<std::uint32_t>(value));
}

// A file built field by field, to be broken in one place.
struct HandMade {
    // The defaults make a valid file: one nucleus in A whose one block holds two x positions, and
    // B empty.
    QByteArray path = "/img/a.tif";
    float red = 50.0f, green = 50.0f, blue = 50.0f;
    std::int32_t flag = 0;
    std::int32_t lastA = 0;          // one nucleus in A
    std::int32_t loopX = 10, loopY = 20;
    std::int16_t lastBlock = 0;      // one block
    std::int16_t blockY = 20;
    std::int16_t lastX = 1;          // two x positions
    std::int16_t x0 = 10, x1 = 14;
    std::int32_t lastB = -1;

    // Each field is written only when the counts before it call for it, and only the first nucleus
    // and first block are ever written. Counts changed away from 0 therefore give files whose
    // contents do not match them, and lastX of 2 or more still writes only x0 and x1.
    [[nodiscard]] QByteArray bytes() const
    {
        QByteArray out;
        // The path goes through the writer's own string encoder, so its length prefix takes the
        // same form a saved file has.
        AppendArchiveString(out, path);
        putFloat(out, red);
        putFloat(out, green);
        putFloat(out, blue);
        put(out, flag);
        put(out, lastA);
        if (lastA == 0) {
            put(out, loopX);
            put(out, loopY);
            put(out, lastBlock);
            if (lastBlock == 0) {
                put(out, blockY);
                put(out, lastX);
                if (lastX >= 0)
                    put(out, x0);
                if (lastX >= 1)
                    put(out, x1);
            }
        }
        put(out, lastB);
        return out;
    }
};

// Fills a record's stored fields with a recognisable outline.
void makeOutline(NucleiRecord& record, int seed, int blocks)
{
    // The seed shifts every coordinate, so records can be told apart. blocks of 0 gives lastBlock
    // −1, an empty outline.
    record.loopStart = {100 + seed, 200 + seed};
    record.lastBlock = static_cast<std::int16_t>(blocks - 1);
    for (int j = 0; j < blocks; ++j) {
        OutlineBlock& block = record.blocks[j];
        // Taken modulo kMapSize, so every row and x stays within the range the reader accepts.
        block.y = static_cast<std::int16_t>((200 + seed + j) % kMapSize);
        // lastX cycles 0, 1, 2, 3, so blocks hold one to four positions.
        block.lastX = static_cast<std::int16_t>(j % 4);
        for (int k = 0; k <= block.lastX; ++k)
            block.x[k] = static_cast<std::int16_t>((100 + seed + 3 * k + j) % kMapSize);
    }
}

void expectSameOutlines(const NucleiRecord* expected, const NucleiRecord* actual, int count)
{
    // Only the stored fields are compared, and only up to lastBlock and each lastX. The ASSERTs on
    // those counts stop a mismatch before the loops index past them.
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].loopStart.x, expected[i].loopStart.x);
        EXPECT_EQ(actual[i].loopStart.y, expected[i].loopStart.y);
        ASSERT_EQ(actual[i].lastBlock, expected[i].lastBlock);
        for (int j = 0; j <= expected[i].lastBlock; ++j) {
            const OutlineBlock& e = expected[i].blocks[j];
            const OutlineBlock& a = actual[i].blocks[j];
            EXPECT_EQ(a.y, e.y);
            ASSERT_EQ(a.lastX, e.lastX);
            EXPECT_EQ(0, std::memcmp(a.x, e.x, sizeof(std::int16_t) * static_cast<std::size_t>(e.lastX + 1)));
        }
    }
}

}  // namespace

TEST(AnalysisFileWrite, AnEmptyAnalysisIsThirtyThreeBytes)
{
    const auto state = AnalysisState::create();
    const std::optional<QByteArray> bytes = WriteAnalysisFile(*state, "C:\\a.tif");
    ASSERT_TRUE(bytes);
    // 33 bytes = 1 length byte + 8 path bytes + 3 float thresholds × 4 + a 4-byte flag + two int32
    // counts of −1 for empty A and B.
    const QByteArray expected = bytesOf({0x08, 'C', ':', '\\', 'a', '.', 't', 'i', 'f',  //
                                         0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0x48, 0x42,
                                         0x00, 0x00, 0x00, 0x00,  //
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(bytes->size(), 33);
    EXPECT_EQ(*bytes, expected);

    const std::optional<AnalysisFile> read = ReadAnalysisFile(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->imagePath, QByteArray("C:\\a.tif"));
    EXPECT_TRUE(read->groupA.empty());
    EXPECT_TRUE(read->groupB.empty());
}

TEST(AnalysisFileWrite, StoresThresholdsInTheirOrderAndEachOutlineAsStartBlocksAndPositions)
{
    auto state = AnalysisState::create();
    state->thresholdRed = 1.0f;
    state->thresholdGreen = 2.0f;
    state->thresholdBlue = -0.5f;
    state->excludeDonutHoles = 1;
    state->lastNucleiA = -1;
    state->lastNucleiB = 1;
    // B0: an empty outline; B1: one block of one row at y 0x0102 with x 3 and 0x0405.
    state->nucleiB[0].loopStart = {7, 8};
    state->nucleiB[0].lastBlock = -1;
    state->nucleiB[1].loopStart = {0x01020304, 9};
    state->nucleiB[1].lastBlock = 0;
    state->nucleiB[1].blocks[0].y = 0x0102;
    state->nucleiB[1].blocks[0].lastX = 1;
    state->nucleiB[1].blocks[0].x[0] = 3;
    state->nucleiB[1].blocks[0].x[1] = 0x0405;

    const std::optional<QByteArray> bytes = WriteAnalysisFile(*state, "");
    ASSERT_TRUE(bytes);
    // Thresholds come in the order red, green, blue. Each count is the last index rather than a
    // size, and 0x01020304 is written 04 03 02 01.
    const QByteArray expected = bytesOf({0x00,                                          // empty path
                                         0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40,  // red 1, green 2
                                         0x00, 0x00, 0x00, 0xBF,                        // blue -0.5
                                         0x01, 0x00, 0x00, 0x00,                        // exclude holes
                                         0xFF, 0xFF, 0xFF, 0xFF,                        // A empty
                                         0x01, 0x00, 0x00, 0x00,                        // last of B: 1
                                         0x07, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0xFF, 0xFF,  // B0
                                         0x04, 0x03, 0x02, 0x01, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00,  // B1
                                         0x02, 0x01, 0x01, 0x00, 0x03, 0x00, 0x05, 0x04});
    EXPECT_EQ(*bytes, expected);
}

TEST(AnalysisFileWrite, TheStringLengthTakesTheShortestOfItsThreeForms)
{
    struct Case {
        qsizetype length;
        QByteArray prefix;
    };
    // Lengths up to 254 take one byte. FF then a uint16 covers 255 to 65533, since FF FE marks
    // UTF-16 and FF FF escapes further. Longer lengths take FF FF FF then a uint32, so 70000 =
    // 0x11170 is written 70 11 01 00.
    const Case cases[] = {
        {0, bytesOf({0x00})},
        {254, bytesOf({0xFE})},
        {255, bytesOf({0xFF, 0xFF, 0x00})},
        {259, bytesOf({0xFF, 0x03, 0x01})},
        {65533, bytesOf({0xFF, 0xFD, 0xFF})},
        {65534, bytesOf({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, bytesOf({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        QByteArray out;
        const QByteArray text(c.length, 'p');
        AppendArchiveString(out, text);
        EXPECT_EQ(out.left(c.prefix.size()), c.prefix);
        EXPECT_EQ(out.mid(c.prefix.size()), text);
    }
}

TEST(AnalysisFileWrite, APathLongerThanTheFileHoldsIsNotWritten)
{
    const auto state = AnalysisState::create();
    // kMaxAnalysisPathBytes is 259 (see the limits test). One byte more and the writer gives no
    // file at all.
    EXPECT_FALSE(WriteAnalysisFile(*state, QByteArray(kMaxAnalysisPathBytes + 1, 'p')));

    const QByteArray longest(kMaxAnalysisPathBytes, 'p');
    const std::optional<QByteArray> bytes = WriteAnalysisFile(*state, longest);
    ASSERT_TRUE(bytes);
    const std::optional<AnalysisFile> read = ReadAnalysisFile(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->imagePath, longest);
}

TEST(AnalysisFileRoundTrip, GivesTheSamePathThresholdsFlagAndOutlinesBitForBit)
{
    auto saved = AnalysisState::create();
    saved->thresholdRed = 12.345f;
    saved->thresholdGreen = std::nextafter(0.0f, 1.0f);  // a denormal survives too
    saved->thresholdBlue = 254.75f;
    saved->excludeDonutHoles = 1;
    // All kMaxNuclei records of A are filled, with 1 to 7 blocks each.
    saved->lastNucleiA = kMaxNuclei - 1;
    for (int i = 0; i < kMaxNuclei; ++i)
        makeOutline(saved->nucleiA[i], i, 1 + i % 7);
    saved->lastNucleiB = 1;
    makeOutline(saved->nucleiB[0], 70, 0);  // an empty outline
    // B1 uses every block, and its block 5 holds the full kMaxBlockX positions counting down from
    // the map's last column.
    makeOutline(saved->nucleiB[1], 71, kMaxBlocks);
    saved->nucleiB[1].blocks[5].lastX = kMaxBlockX - 1;
    for (int k = 0; k < kMaxBlockX; ++k)
        saved->nucleiB[1].blocks[5].x[k] = static_cast<std::int16_t>(kMapSize - 1 - k);
    // A UTF-8 path with a byte sequence beyond ASCII and a space must come back byte for byte.
    const QByteArray path = QStringLiteral("/data/Zellen März/a b.TIF").toUtf8();

    const std::optional<QByteArray> bytes = WriteAnalysisFile(*saved, path);
    ASSERT_TRUE(bytes);
    const std::optional<AnalysisFile> read = ReadAnalysisFile(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->imagePath, path);

    auto loaded = AnalysisState::create();
    // A fresh state, so every compared field comes from the file and none is left over from
    // before.
    read->ApplyTo(*loaded);
    // Compared as bit patterns, so the denormal counts as equal only when its exact bits survive.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded->thresholdRed), std::bit_cast<std::uint32_t>(saved->thresholdRed));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded->thresholdGreen),
              std::bit_cast<std::uint32_t>(saved->thresholdGreen));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded->thresholdBlue), std::bit_cast<std::uint32_t>(saved->thresholdBlue));
    EXPECT_EQ(loaded->excludeDonutHoles, 1);
    ASSERT_EQ(loaded->lastNucleiA, kMaxNuclei - 1);
    ASSERT_EQ(loaded->lastNucleiB, 1);
    expectSameOutlines(saved->nucleiA, loaded->nucleiA, kMaxNuclei);
    expectSameOutlines(saved->nucleiB, loaded->nucleiB, 2);

    // And the state read back writes the very same file.
    EXPECT_EQ(WriteAnalysisFile(*loaded, path), bytes);
}

TEST(AnalysisFileRead, AcceptsEveryLengthFormOfThePathTheUtf16OneIncluded)
{
    // tail is everything after HandMade's path. Its 10-byte path takes a single length byte, hence
    // the 1 +.
    const QByteArray tail = HandMade{}.bytes().mid(1 + HandMade{}.path.size());
    struct Case {
        const char* name;
        QByteArray string;
        QByteArray path;
    };
    // FF FE then FF, then a count of 6 UTF-16 units: '/', 'é', the two units of the surrogate
    // pair, '.' and 't'.
    QByteArray utf16 = bytesOf({0xFF, 0xFE, 0xFF, 0x06});
    // The literal's terminating zero unit is skipped, so it is not written as a seventh unit.
    for (const char16_t unit : u"/é\U0001F52C.t")  // a letter beyond Latin-1 and a surrogate pair
        if (unit != 0)
            put(utf16, static_cast<std::uint16_t>(unit));
    // FF FE FF FF, then a uint16 count of 2 units.
    QByteArray utf16Long = bytesOf({0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00});
    put(utf16Long, std::uint16_t{'/'});
    put(utf16Long, std::uint16_t{'a'});
    const Case cases[] = {
        {"one-byte length", bytesOf({0x03, '/', 'a', 'b'}), "/ab"},
        {"uint16 length", bytesOf({0xFF, 0x03, 0x00, '/', 'a', 'b'}), "/ab"},
        {"uint32 length", bytesOf({0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, '/', 'a', 'b'}), "/ab"},
        {"UTF-16, one-byte length", utf16, QStringLiteral(u"/é\U0001F52C.t").toUtf8()},
        {"UTF-16, uint16 length", utf16Long, "/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AnalysisFile> read = ReadAnalysisFile(c.string + tail);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->imagePath, c.path);
        ASSERT_EQ(read->groupA.size(), 1u);
        // The nucleus after each path reads the same, so the length form decides only where the
        // path ends.
        EXPECT_EQ(read->groupA[0].blocks[0].x, (std::vector<std::int16_t>{10, 14}));
    }
}

TEST(AnalysisFileRead, EveryTruncationOfAValidFileIsRefusedAndBytesAfterItsEndAreLeftUnread)
{
    const QByteArray whole = HandMade{}.bytes();
    ASSERT_TRUE(ReadAnalysisFile(whole));
    // Every prefix, from zero bytes up to one byte short, is refused.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(ReadAnalysisFile(whole.left(length)));
    }

    // A byte a copy or an editor appended, or more: the file reads as it was
    // written, which writing it again shows byte by byte.
    const struct {
        const char* name;
        QByteArray after;
    } cases[] = {
        {"a zero byte", bytesOf({0x00})},
        {"a line feed", bytesOf({0x0A})},
        {"the file once more", whole},
        {"more than the longest file", QByteArray(qsizetype(MaxAnalysisFileSize()), '\xFF')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AnalysisFile> read = ReadAnalysisFile(whole + c.after);
        ASSERT_TRUE(read);
        auto state = AnalysisState::create();
        read->ApplyTo(*state);
        // Writing the state again gives exactly the original bytes. This only holds because
        // HandMade's layout matches what the writer produces.
        EXPECT_EQ(WriteAnalysisFile(*state, read->imagePath), whole);
    }
}

TEST(AnalysisFileRead, RefusesCountsCoordinatesThresholdsAndPathsBeyondTheirLimits)
{
    struct Case {
        const char* name;
        void (*change)(HandMade&);
        bool accepted;
    };
    const Case cases[] = {
        {"as made", [](HandMade&) {}, true},
        {"last nucleus of A at 60", [](HandMade& f) { f.lastA = kMaxNuclei; }, false},
        {"last nucleus of A at -2", [](HandMade& f) { f.lastA = -2; }, false},
        {"last nucleus of B at 60", [](HandMade& f) { f.lastB = kMaxNuclei; }, false},
        {"last nucleus of B at -2", [](HandMade& f) { f.lastB = -2; }, false},
        {"last block at 3072", [](HandMade& f) { f.lastBlock = kMaxBlocks; }, false},
        {"last block at -2", [](HandMade& f) { f.lastBlock = -2; }, false},
        {"last x at 256", [](HandMade& f) { f.lastX = kMaxBlockX; }, false},
        {"last x at -2", [](HandMade& f) { f.lastX = -2; }, false},
        {"last x at -1 (an empty block)", [](HandMade& f) { f.lastX = -1; }, true},
        {"start x at 1280", [](HandMade& f) { f.loopX = kMapSize; }, false},
        {"start y at -1", [](HandMade& f) { f.loopY = -1; }, false},
        {"block row at 1280", [](HandMade& f) { f.blockY = kMapSize; }, false},
        {"x at -1", [](HandMade& f) { f.x1 = -1; }, false},
        {"x at 1279", [](HandMade& f) { f.x1 = kMapSize - 1; }, true},
        {"red threshold not a number", [](HandMade& f) { f.red = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"green threshold infinite", [](HandMade& f) { f.green = std::numeric_limits<float>::infinity(); }, false},
        {"blue threshold -infinite", [](HandMade& f) { f.blue = -std::numeric_limits<float>::infinity(); }, false},
        {"path of 259 bytes", [](HandMade& f) { f.path = QByteArray(kMaxAnalysisPathBytes, 'p'); }, true},
        {"path of 260 bytes", [](HandMade& f) { f.path = QByteArray(kMaxAnalysisPathBytes + 1, 'p'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandMade file;
        c.change(file);
        EXPECT_EQ(ReadAnalysisFile(file.bytes()).has_value(), c.accepted);
    }
}

TEST(AnalysisFileRead, ThresholdsOutsideAChannelsRangeAreRefusedAndChangeNoState)
{
    struct Field {
        const char* name;
        // Member pointers pair each threshold in the file with the state field it is applied to.
        float HandMade::*inFile;
        float AnalysisState::*inState;
    };
    const Field fields[] = {
        {"DNA threshold", &HandMade::blue, &AnalysisState::thresholdBlue},
        {"green offset", &HandMade::green, &AnalysisState::thresholdGreen},
        {"red offset", &HandMade::red, &AnalysisState::thresholdRed},
    };
    const struct {
        float value;
        bool accepted;
    } cases[] = {{0.0f, true}, {255.0f, true}, {-0.5f, false}, {255.5f, false}, {1e9f, false}, {-5.0f, false}};

    for (const Field& field : fields) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << field.name << " " << c.value);
            HandMade made;
            made.*field.inFile = c.value;
            // The state holds another analysis, which a refused file leaves as it is.
            auto state = AnalysisState::create();
            state->thresholdRed = 11.0f;
            state->thresholdGreen = 22.0f;
            state->thresholdBlue = 33.0f;
            // Set to −1, so an accepted file is seen to replace it with the file's 0.
            state->lastNucleiA = -1;

            const std::optional<AnalysisFile> read = ReadAnalysisFile(made.bytes());
            ASSERT_EQ(read.has_value(), c.accepted);
            // A refused read gives no AnalysisFile, so ApplyTo never runs and the state keeps the
            // values set above.
            if (read)
                read->ApplyTo(*state);

            if (c.accepted) {
                EXPECT_EQ((*state).*field.inState, c.value);
                EXPECT_EQ(state->lastNucleiA, 0);
            } else {
                EXPECT_EQ(state->thresholdRed, 11.0f);
                EXPECT_EQ(state->thresholdGreen, 22.0f);
                EXPECT_EQ(state->thresholdBlue, 33.0f);
                EXPECT_EQ(state->lastNucleiA, -1);
            }
        }
    }
}

TEST(AnalysisFileRead, RefusesGarbageAndPathsThatGrowTooLongOrRepeatTheUtf16Marker)
{
    const QByteArray tail = HandMade{}.bytes().mid(1 + HandMade{}.path.size());
    // 200 UTF-16 units of a three-byte UTF-8 character: 600 bytes once converted.
    QByteArray wide = bytesOf({0xFF, 0xFE, 0xC8});
    for (int i = 0; i < 200; ++i)
        put(wide, std::uint16_t{0x20AC});
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("this is not an analysis file at all, just some words")},
        {"all 0xFF", QByteArray(64, '\xFF')},
        {"a PNG signature", bytesOf({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) + QByteArray(40, '\0')},
        {"UTF-16 path too long in UTF-8", wide + tail},
        {"UTF-16 marker twice", bytesOf({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00}) + tail},
        {"a length far past the end", bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}) + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadAnalysisFile(c.bytes));
    }
}

TEST(AnalysisFileApply, FillsTheStoredFieldsAndLeavesTheRestOfARecord)
{
    auto state = AnalysisState::create();
    // The state begins with six nuclei in A and values measured for the first of them.
    state->lastNucleiA = 5;
    state->nucleiA[0].dnaHistogram[7] = 99;
    state->nucleiA[0].methodValues[Quantity::Telomere][Method::Top20Bot20] = 3.5f;
    state->thresholdBlue = 80.0f;

    HandMade made;
    made.blue = 33.0f;
    made.flag = 1;
    const std::optional<AnalysisFile> file = ReadAnalysisFile(made.bytes());
    ASSERT_TRUE(file);
    file->ApplyTo(*state);

    // The file's counts replace the state's: one nucleus in A, and none in B.
    EXPECT_EQ(state->lastNucleiA, 0);
    EXPECT_EQ(state->lastNucleiB, -1);
    EXPECT_EQ(state->thresholdBlue, 33.0f);
    EXPECT_EQ(state->excludeDonutHoles, 1);
    const NucleiRecord& record = state->nucleiA[0];
    EXPECT_EQ(record.loopStart.x, 10);
    EXPECT_EQ(record.loopStart.y, 20);
    ASSERT_EQ(record.lastBlock, 0);
    EXPECT_EQ(record.blocks[0].y, 20);
    ASSERT_EQ(record.blocks[0].lastX, 1);
    EXPECT_EQ(record.blocks[0].x[0], 10);
    EXPECT_EQ(record.blocks[0].x[1], 14);
    // The replay measures the nucleus again; what it measured before stays until then.
    EXPECT_EQ(record.dnaHistogram[7], 99u);
    EXPECT_EQ(record.methodValues[Quantity::Telomere][Method::Top20Bot20], 3.5f);
}
