// Any bytes as a palette file, under a name ending the program offers: the load
// succeeds with 1 to 256 entries and a known type, or fails, says why and leaves the
// table and count as they were.

#include "platform/imaging/ImageLibrary.h"

#include "fuzz/FuzzFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the file name's ending and the hint; the rest is the file.
    static const char* const kNames[] = {"fuzz.pal", "fuzz.txt", "fuzz.rgb", "fuzz.bgr", "fuzz.rgq", "fuzz.bgq", "fuzz"};
    if (size == 0)
        return 0;
    const char* name = kNames[data[0] % 7];
    const int hint = (data[0] / 7) % 2;
    const QString path = zelvora::fuzz::writeFuzzFile(QString::fromLatin1(name), data + 1, size - 1);
    if (path.isEmpty())
        return 0;
    imaging::PaletteTable table{};
    table[0].red = 77;
    std::int32_t count = -5;
    imaging::PaletteFileType type = imaging::PaletteFileType::Invalid;
    if (imaging::PaletteLoadFile(path, table, count, hint, type) != 0) {
        if (imaging::ErrorStackCount() == 0 || count != -5 || table[0].red != 77 ||
            type != imaging::PaletteFileType::Invalid)
            std::abort();
        return 0;
    }
    if (count < 1 || count > imaging::kMaxPaletteEntries || type == imaging::PaletteFileType::Invalid)
        std::abort();
    return 0;
}
