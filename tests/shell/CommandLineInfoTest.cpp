// Reading the command line: a new window, a file to open, or a file to print.

#include "shell/CommandLineInfo.h"

#include <gtest/gtest.h>

using zelvora::CommandLineInfo;
using Command = CommandLineInfo::ShellCommand;

TEST(CommandLineInfo, ReadsTheShellCommandFileAndPrinter)
{
    struct Case {
        QStringList arguments;
        Command command;
        const char* file;
        const char* printer;
        const char* driver;
        const char* port;
    };
    const Case cases[] = {
        {{}, Command::FileNew, "", "", "", ""},
        {{"a.zlv"}, Command::FileOpen, "a.zlv", "", "", ""},
        // An absolute path is a file, not a switch.
        {{"/home/ann/Cells/A.zlv"}, Command::FileOpen, "/home/ann/Cells/A.zlv", "", "", ""},
        {{"/p", "a.zlv"}, Command::FilePrint, "a.zlv", "", "", ""},
        {{"a.zlv", "-P"}, Command::FilePrint, "a.zlv", "", "", ""},
        {{"/pt", "a.zlv", "Office", "drv", "lp0"}, Command::FilePrintTo, "a.zlv", "Office", "drv", "lp0"},
        {{"/PT", "a.zlv", "Office"}, Command::FilePrintTo, "a.zlv", "Office", "", ""},
        // The first file counts; unknown switches are passed over.
        {{"-style", "a.zlv", "b.zlv"}, Command::FileOpen, "a.zlv", "", "", ""},
        // A print switch without a file prints nothing.
        {{"/p"}, Command::FileNew, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLineInfo info = CommandLineInfo::Parse(c.arguments);
        EXPECT_EQ(info.shellCommand, c.command);
        EXPECT_EQ(info.fileName, QString::fromLatin1(c.file));
        EXPECT_EQ(info.printerName, QString::fromLatin1(c.printer));
        EXPECT_EQ(info.driverName, QString::fromLatin1(c.driver));
        EXPECT_EQ(info.portName, QString::fromLatin1(c.port));
    }
}
