// The file dialog of the program's runner: which files a filter's text lists.

#include "ui/FileDialog.h"

#include <gtest/gtest.h>

namespace zelvora {
namespace {

TEST(FileDialog, ListedPatternsTakeStarDotStarForEveryFile)
{
    const struct {
        const char* filter;
        QStringList patterns;
    } cases[] = {
        {"All files (*.*)", {QStringLiteral("*")}},
        {"From File Extension (*.*)", {QStringLiteral("*")}},
        {"AFX  (*.afx)", {QStringLiteral("*.afx")}},
        {"Tiff (*.tif)", {QStringLiteral("*.tif")}},
        {"Images (*.png *.tif;*.*)", {QStringLiteral("*.png"), QStringLiteral("*.tif"), QStringLiteral("*")}},
        {"*.*", {QStringLiteral("*")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(ListedPatterns(QString::fromLatin1(c.filter)), c.patterns);
    }
}

}  // namespace
}  // namespace zelvora
