// The program's wait cursor: shown while a scope runs, gone after it, nesting.

#include "ui/WaitCursor.h"

#include "tests/support/GuiTestSupport.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace zelvora {
namespace {

// The inner scope and a Begin/End pair inside it must not remove the outer scope's cursor. Once
// the outer scope ends, no override cursor may be left.
TEST(WaitCursor, ShowsForItsScopeAndNestedScopesLeaveItToTheOuterOne)
{
    test::EnsureApplication();
    // The test needs a clean start: a leftover override cursor would also spoil the final check.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const ScopedWaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const ScopedWaitCursor inner;
            // The Begin/End pair balances within the inner scope and leaves the outer cursor on
            // top.
            BeginWaitCursor();
            EndWaitCursor();
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace zelvora
