#include "platform/imaging/ErrorStack.h"

#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/LibraryState.h"

#include <cstring>

namespace imaging {

namespace {

// Entries name the library's source file without its folder, as the Error Report shows it.
const char* baseName(const char* path)
{
    if (path == nullptr) {
        return "";
    }
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

constexpr int kMaxFileNameLength = 99;

}  // namespace

int ErrorStack::push(std::int32_t code, std::int32_t value1, std::int32_t value2,
                     SourceLine where) noexcept
{
    if (count_ < kCapacity) {
        slots_[static_cast<std::size_t>(count_)] =
            Slot{where.file, where.line, code, value1, value2};
        ++count_;
    }
    return count_;
}

bool ErrorStack::get(int index, ErrorEntry& entry) const
{
    if (index < 0 || index >= count_) {
        return false;
    }
    const Slot& slot = slots_[static_cast<std::size_t>(index)];
    entry.file = QString::fromUtf8(baseName(slot.file)).left(kMaxFileNameLength);
    entry.line = slot.line;
    entry.code = slot.code;
    entry.value1 = slot.value1;
    entry.value2 = slot.value2;
    return true;
}

int ErrorStackCount()
{
    return libraryState().errors.count();
}

int ErrorStackGet(int index, ErrorEntry& entry)
{
    // Reading the stack must not disturb it: a bad index answers with a count of 1
    // without pushing anything.
    return libraryState().errors.get(index, entry) ? 0 : 1;
}

std::vector<ErrorEntry> ErrorStackEntries()
{
    const ErrorStack& stack = libraryState().errors;
    std::vector<ErrorEntry> entries(static_cast<std::size_t>(stack.count()));
    for (int i = 0; i < stack.count(); ++i)
        (void)stack.get(i, entries[static_cast<std::size_t>(i)]);  // every index below the count is there
    return entries;
}

}  // namespace imaging
