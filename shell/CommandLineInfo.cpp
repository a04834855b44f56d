/*
 * Turns the program's arguments into one CommandLineInfo in a single pass. Switches set flags, the
 * first plain argument becomes the file name, and after "/pt" the next three plain arguments fill
 * in the printer, driver and port.
 */
#include "shell/CommandLineInfo.h"

namespace zelvora {

CommandLineInfo CommandLineInfo::Parse(const QStringList& arguments)
{
    CommandLineInfo info;
    bool printTo = false;
    bool print = false;
    int printToNames = 0;  // printer, driver and port still to come after /pt
    for (const QString& argument : arguments) {
        const QString lower = argument.toLower();
        if (lower == QLatin1String("/p") || lower == QLatin1String("-p")) {
            print = true;
            continue;
        }
        if (lower == QLatin1String("/pt") || lower == QLatin1String("-pt")) {
            printTo = true;
            printToNames = 3;
            continue;
        }
        // A path starts with "/" here, so only "-" marks an unknown switch.
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        // Names are taken only once a file is known. So "/pt a.png P D X" gives file a.png,
        // printer P, driver D and port X, and any plain argument after that is ignored.
        if (printToNames > 0 && !info.fileName.isEmpty()) {
            QString& name = printToNames == 3 ? info.printerName : printToNames == 2 ? info.driverName
                                                                                      : info.portName;
            name = argument;
            --printToNames;
            continue;
        }
        if (info.fileName.isEmpty())
            info.fileName = argument;
    }
    // Without a file the command stays FileNew, even if a print switch was seen. "/pt" takes
    // precedence over "/p".
    if (!info.fileName.isEmpty()) {
        info.shellCommand = printTo ? ShellCommand::FilePrintTo
                            : print ? ShellCommand::FilePrint
                                    : ShellCommand::FileOpen;
    }
    return info;
}

}  // namespace zelvora
