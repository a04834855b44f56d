#pragma once
// The program's wait cursor, shown over every window while a long step runs. The
// tools scope it with ScopedWaitCursor; the analysis asks for it through its
// prompts (core's WaitCursor), whose program side calls the two functions here.
// Calls nest: the cursor goes when the last of them ends.

#include <QCursor>
#include <QGuiApplication>

namespace zelvora {

inline void BeginWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

inline void EndWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

// The wait cursor for the life of the object. (Not named WaitCursor: that is core's,
// which goes through the analysis prompts.)
class ScopedWaitCursor {
public:
    ScopedWaitCursor() { BeginWaitCursor(); }
    ~ScopedWaitCursor() { EndWaitCursor(); }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

}  // namespace zelvora
