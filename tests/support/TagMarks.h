#pragma once
// The nucleus tags as the annotation kit holds them on an image, one line per Typed
// Text mark by handle: "<handle> at <x> <y> visible <0|1> text <number>".
// What the tag operations made, deleted or renumbered is read from here.

#include "core/AnalysisState.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/TextBlock.h"

#include <QString>
#include <QStringList>

#include <map>

namespace zelvora::test {

[[nodiscard]] inline QStringList TagMarks(imaging::ImageHandle image)
{
    std::map<annotation::MarkHandle, QString> byHandle;
    annotation::MarkHandle mark = 0;
    annotation::MarkAttributes a;
    for (int err = annotation::ANN_mark_first(image, mark, &a); err == 0 && mark > 0;
         err = annotation::ANN_mark_next(image, mark, &a)) {
        if (a.markType != annotation::mark_type::kTypedText)
            continue;
        QByteArray data;
        std::int32_t size = 0;
        QString text = QStringLiteral("-");
        if (annotation::ANN_mark_block_query(image, mark, annotation::block_name::kText, &data, size) == 0)
            if (const auto block = annotation::DecodeTextBlock(data))
                text = QString::fromLatin1(block->text);
        byHandle[mark] = QStringLiteral("%1 at %2 %3 visible %4 text %5")
                    .arg(mark)
                    .arg(a.left)
                    .arg(a.top)
                    .arg(a.visible)
                             .arg(text);
    }
    QStringList tags;
    for (const auto& [handle, line] : byHandle)
        tags << line;
    return tags;
}

// The tag line a record's tag must have: its handle at its loop start, shown, with
// its number in the group.
[[nodiscard]] inline QString TagOf(const NucleiRecord& record, int index)
{
    return QStringLiteral("%1 at %2 %3 visible 1 text %4")
        .arg(record.tagMark)
        .arg(record.loopStart.x)
        .arg(record.loopStart.y)
        .arg(index);
}

// The tag lines every record of the group must have, in slot order.
[[nodiscard]] inline QStringList TagsOfGroup(const AnalysisState& state, int groupCode)
{
    QStringList tags;
    const NucleiRecord* table = groupCode == kGroupA ? state.nucleiA : state.nucleiB;
    const std::int32_t last = groupCode == kGroupA ? state.lastNucleiA : state.lastNucleiB;
    for (int i = 0; i <= last && i < kMaxNuclei; ++i)
        tags << TagOf(table[i], i);
    return tags;
}

}  // namespace zelvora::test
