// Any bytes as an ini file: reading a key never fails on a malformed file, and a
// value written is read back as written, whatever the file held before.

#include "platform/system/IniFile.h"

#include "fuzz/FuzzFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = zelvora::fuzz::writeFuzzFile(QStringLiteral("fuzz.ini"), data, size);
    if (path.isEmpty())
        return 0;
    zelvora::IniFile ini(path);
    (void)ini.readString(QStringLiteral("Load Options"), QStringLiteral("InitialDirectory"), QString());
    (void)ini.readInteger(QStringLiteral("PrintVars"), QStringLiteral("Copies"), 1);
    if (!ini.writeString(QStringLiteral("Load Options"), QStringLiteral("InitialDirectory"),
                         QStringLiteral("/data/microscope")))
        return 0;
    if (ini.readString(QStringLiteral("Load Options"), QStringLiteral("InitialDirectory"), QString()) !=
        QStringLiteral("/data/microscope"))
        std::abort();
    return 0;
}
