#pragma once
// What the command line asks for: a new window, a document to open, or a
// document to print before the program ends.

#include <QString>
#include <QStringList>

namespace zelvora {

struct CommandLineInfo {
    enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo };

    ShellCommand shellCommand = ShellCommand::FileNew;
    QString fileName;
    QString printerName;
    QString driverName;
    QString portName;

    // Arguments after the program name. "/p" (or "-p") prints the file; "/pt"
    // (or "-pt") prints it to the printer named by the next three arguments
    // (printer, driver, port). Other words starting with "-" are switches this
    // program does not know and are passed over; anything else, absolute paths
    // included, is a file name, of which the first counts.
    [[nodiscard]] static CommandLineInfo Parse(const QStringList& arguments);
};

}  // namespace zelvora
