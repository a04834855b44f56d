// The nucleus number tags as marks of the annotation kit on the document image,
// made, numbered, renumbered, hidden and shown by the real selection and removal.

#include "tests/core/EngineFixture.h"

#include "core/NucleusTags.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/TextBlock.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zelvora::test {
namespace {

using annotation::MarkAttributes;
using annotation::MarkHandle;

QPoint centreOf(int i)
{
    return {14 + 22 * i, 14};
}

// Five discs in a row: the first three clicked into group A, the last two into B,
// with the real tags on the image.
class Tags : public ::testing::Test {
protected:
    void SetUp() override
    {
        SyntheticImage image = canvas(115, 30);
        for (int i = 0; i < 5; ++i)
            image.disc(centreOf(i), 8, kNucleusDna);
        f.load(image.image());
        for (int i = 0; i < 5; ++i)
            f.click(centreOf(i).x(), centreOf(i).y(), i < 3 ? kGroupA : kGroupB);
        ASSERT_EQ(f.state->lastNucleiA, 2);
        ASSERT_EQ(f.state->lastNucleiB, 1);
    }

    [[nodiscard]] NucleusTags& tags() { return f.engine->tags(); }
    [[nodiscard]] const NucleiRecord& record(int groupCode, int i) const
    {
        return (groupCode == kGroupA ? f.state->nucleiA : f.state->nucleiB)[i];
    }

    // The text a mark shows, "?" when it has none or is no mark.
    [[nodiscard]] QByteArray textOf(MarkHandle mark) const
    {
        QByteArray data;
        std::int32_t size = 0;
        if (annotation::ANN_mark_block_query(f.image, mark, "OiAnText", &data, size) != 0 || size == 0)
            return "?";
        const std::optional<annotation::TextBlock> text = annotation::DecodeTextBlock(data);
        return text ? text->text : QByteArray("?");
    }
    [[nodiscard]] MarkAttributes markOf(MarkHandle mark) const
    {
        MarkAttributes attributes;
        EXPECT_EQ(annotation::ANN_mark_query(f.image, mark, attributes), 0) << mark;
        return attributes;
    }
    // The texts of a group's tags in slot order; each tag stands at its nucleus.
    [[nodiscard]] std::vector<QByteArray> groupTexts(int groupCode) const
    {
        std::vector<QByteArray> texts;
        const int last = groupCode == kGroupA ? f.state->lastNucleiA : f.state->lastNucleiB;
        for (int i = 0; i <= last; ++i) {
            const NucleiRecord& r = record(groupCode, i);
            const MarkAttributes tag = markOf(r.tagMark);
            EXPECT_EQ(tag.left, r.loopStart.x) << i;
            EXPECT_EQ(tag.top, r.loopStart.y) << i;
            texts.push_back(textOf(r.tagMark));
        }
        return texts;
    }
    [[nodiscard]] std::int32_t markCount() const
    {
        std::int32_t n = -1;
        EXPECT_EQ(annotation::ANN_mark_count(f.image, n), 0);
        return n;
    }
    [[nodiscard]] std::vector<int> visibility(int groupCode) const
    {
        std::vector<int> shown;
        const int last = groupCode == kGroupA ? f.state->lastNucleiA : f.state->lastNucleiB;
        for (int i = 0; i <= last; ++i)
            shown.push_back(markOf(record(groupCode, i).tagMark).visible);
        return shown;
    }

    // The view of an image that was the analysed one and is gone since: what an
    // operation holds when its image is deleted under it.
    [[nodiscard]] AnalysedView goneView()
    {
        imaging::ImageHandle other = 0;
        EXPECT_EQ(imaging::ImageCopy(f.image, other), 0);
        const imaging::ImageHandle analysed = f.state->mapImage;
        f.state->mapImage = other;
        const AnalysedView view = AnalysedOrThrow(*f.state, ViewContext{other, 0, f.viewFields, f.prompts});
        f.state->mapImage = analysed;
        imaging::ImageDelete(other);
        return view;
    }

    EngineFixture f;
};

using Texts = std::vector<QByteArray>;

TEST_F(Tags, EachGroupIsNumberedFromZeroAndRenumberedAfterARemoval)
{
    EXPECT_EQ(groupTexts(kGroupA), (Texts{"0", "1", "2"}));
    EXPECT_EQ(groupTexts(kGroupB), (Texts{"0", "1"}));
    EXPECT_EQ(markCount(), 5);
    const MarkHandle tagB0 = record(kGroupB, 0).tagMark;

    // Nucleus 0 of A goes: the last one takes its place and number, no old tag stays.
    const PointI32 lastStart = record(kGroupA, 2).loopStart;
    f.click(centreOf(0).x(), centreOf(0).y(), kGroupA);
    ASSERT_EQ(f.state->lastNucleiA, 1);
    EXPECT_EQ(record(kGroupA, 0).loopStart.x, lastStart.x);
    EXPECT_EQ(groupTexts(kGroupA), (Texts{"0", "1"}));
    EXPECT_EQ(markCount(), 4);
    // Group B keeps its tags.
    EXPECT_EQ(record(kGroupB, 0).tagMark, tagB0);
    EXPECT_EQ(groupTexts(kGroupB), (Texts{"0", "1"}));

    // Removing the last of B leaves its first tag alone in number.
    f.click(centreOf(4).x(), centreOf(4).y(), kGroupB);
    EXPECT_EQ(groupTexts(kGroupB), (Texts{"0"}));
    EXPECT_EQ(markCount(), 3);
}

TEST_F(Tags, ATagIsAYellowArialTextMarkWithItsNumberBlock)
{
    MarkAttributes tag = markOf(tags().CreateNucleiTag(f.analysedView(), 10, 12, 1));
    // The kit stamps these two on every mark it makes.
    EXPECT_EQ(tag.markFlags, annotation::kCreatedMarkFlags);
    EXPECT_NE(tag.createdTime, 0);
    tag.markFlags = 0;
    tag.createdTime = 0;

    MarkAttributes::Bytes expected{};
    const std::pair<std::size_t, std::vector<std::uint8_t>> fields[] = {
        {0, {7, 0, 0, 0}},                         // Typed Text
        {4, {10, 0, 0, 0}},    {8, {12, 0, 0, 0}},   // left, top
        {12, {30, 0, 0, 0}},   {16, {32, 0, 0, 0}},  // right, bottom: 20 further
        {20, {0, 255, 255, 0}},                    // blue, green, red: yellow
        {48, {0xf9, 0xff, 0xff, 0xff}},            // font height -7
        {64, {0x90, 0x01, 0, 0}},                  // weight 400
        {71, {1, 7}},                              // character set, output precision
        {75, {0x20, 'A', 'r', 'i', 'a', 'l'}},     // pitch and family, face name
        {116, {1, 0, 0, 0}},                       // visible
    };
    for (const auto& [offset, bytes] : fields)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            expected[offset + i] = bytes[i];
    EXPECT_EQ(tag.encode(), expected);

    struct Case {
        int index;
        QByteArray block;
    };
    const Case cases[] = {
        {0, QByteArray("\0\0\0\0\0\0\0\0\0\0\0\0\2\0\0\0" "0\0\0\0\0", 21)},
        {12, QByteArray("\0\0\0\0\0\0\0\0\0\0\0\0\3\0\0\0" "12\0\0\0\0", 22)},
        {-1, QByteArray("\0\0\0\0\0\0\0\0\0\0\0\0\3\0\0\0" "-1\0\0\0\0", 22)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NucleusTags::TagText(c.index), c.block) << c.index;

    const MarkHandle mark = record(kGroupA, 2).tagMark;
    QByteArray data;
    std::int32_t size = 0;
    ASSERT_EQ(annotation::ANN_mark_block_query(f.image, mark, "OiAnText", &data, size), 0);
    EXPECT_EQ(data, NucleusTags::TagText(2));
}

TEST_F(Tags, HideAndShowFollowTheViewsFlagAndNewTagsAreVisible)
{
    ASSERT_EQ(f.viewFields.showNucleiTag, 1);
    tags().OnShowHideNucleiTag(f.analysedView());
    EXPECT_EQ(f.viewFields.showNucleiTag, 0);
    EXPECT_EQ(visibility(kGroupA), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(visibility(kGroupB), (std::vector<int>{0, 0}));
    EXPECT_EQ(f.prompts.calls.last(), QStringLiteral("refreshViews"));

    // A nucleus stored now is tagged visibly; the others stay hidden.
    f.click(centreOf(0).x(), centreOf(0).y(), kGroupA);  // removal: A is tagged anew
    EXPECT_EQ(visibility(kGroupA), (std::vector<int>{1, 1}));
    EXPECT_EQ(visibility(kGroupB), (std::vector<int>{0, 0}));
    f.click(centreOf(0).x(), centreOf(0).y(), kGroupB);  // stored into B
    ASSERT_EQ(f.state->lastNucleiB, 2);
    EXPECT_EQ(visibility(kGroupB), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(f.viewFields.showNucleiTag, 0);

    tags().OnShowHideNucleiTag(f.analysedView());
    EXPECT_EQ(f.viewFields.showNucleiTag, 1);
    EXPECT_EQ(visibility(kGroupA), (std::vector<int>{1, 1}));
    EXPECT_EQ(visibility(kGroupB), (std::vector<int>{1, 1, 1}));
}

TEST_F(Tags, AHandleReusedByAUsersMarkIsLeftAlone)
{
    // The user deletes the tag of A's nucleus 1; the user's rectangle gets its number.
    const MarkHandle deletedTag = record(kGroupA, 1).tagMark;
    ASSERT_EQ(annotation::ANN_mark_delete(f.image, deletedTag), 0);
    MarkAttributes rectangle;
    rectangle.markType = annotation::mark_type::kHollowRectangle;
    rectangle.left = 1;
    rectangle.top = 1;
    rectangle.right = 5;
    rectangle.bottom = 5;
    rectangle.visible = 1;
    MarkHandle user = annotation::kNoMark;
    ASSERT_EQ(annotation::ANN_mark_create(f.image, rectangle, user), 0);
    ASSERT_EQ(user, deletedTag);

    tags().HideNucleiTags(f.analysedView());
    EXPECT_EQ(markOf(user).visible, 1);
    EXPECT_EQ(markOf(record(kGroupA, 0).tagMark).visible, 0);
    tags().ShowNucleiTags(f.analysedView());

    // Removing a nucleus of A deletes and remakes A's tags but not the rectangle.
    f.click(centreOf(2).x(), centreOf(2).y(), kGroupA);
    ASSERT_EQ(f.state->lastNucleiA, 1);
    EXPECT_EQ(markOf(user).markType, annotation::mark_type::kHollowRectangle);
    EXPECT_EQ(groupTexts(kGroupA), (Texts{"0", "1"}));
    EXPECT_NE(record(kGroupA, 0).tagMark, user);
    EXPECT_NE(record(kGroupA, 1).tagMark, user);
    EXPECT_EQ(markCount(), 2 + 2 + 1);
}

TEST_F(Tags, WithoutAnImageNoTagIsMade)
{
    const AnalysedView noImage = goneView();
    EXPECT_EQ(tags().CreateNucleiTag(noImage, 3, 4, 1), 0);
    tags().SetNucleiTagText(noImage, 1, 0);
    tags().HideNucleiTags(noImage);
    EXPECT_EQ(markCount(), 5);
    EXPECT_EQ(visibility(kGroupA), (std::vector<int>{1, 1, 1}));
}

TEST_F(Tags, MakingATagKeepsTheKitsResultAsTheLastImageError)
{
    const AnalysedView noImage = goneView();
    EXPECT_EQ(tags().CreateNucleiTag(noImage, 3, 4, 1), 0);
    EXPECT_NE(f.state->lastImageError, 0);

    const MarkHandle made = tags().CreateNucleiTag(f.analysedView(), 3, 4, 1);
    EXPECT_NE(made, 0);
    EXPECT_EQ(f.state->lastImageError, 0);
    EXPECT_EQ(markCount(), 6);
}

}  // namespace
}  // namespace zelvora::test
