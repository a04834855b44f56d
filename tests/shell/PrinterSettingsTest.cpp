/*
 * Checks how PrinterSettings loads and saves its five print values in an ini file inside a
 * temporary directory, how it builds a printer from a default printer name supplied by a lambda,
 * and how the print settings dialog changes those values through scripted dialogs. Each test makes
 * fresh PrinterSettings objects from the fixture, so values pass between two objects only through
 * the file. The tests call LoadPrintSettings first, then GetDefaultPrinter or SyncDevMode, then
 * CreatePrinterDC, and they also show what happens when no default printer exists.
 */
#include "tests/support/GuiTestSupport.h"
#include "shell/PrinterSettings.h"
#include "tests/support/ScriptedDialogs.h"

#include "platform/system/IniFile.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace zelvora {
namespace {

class PrinterSettingsTest : public ::testing::Test {
protected:
    // The printers and dialogs made below are Qt GUI objects, so an application instance is made
    // sure of before each test.
    void SetUp() override { zelvora::test::EnsureApplication(); }
    // Settings on the test's ini file, dialog runner and default printer.
    [[nodiscard]] PrinterSettings settings()
    {
        // The lambda reads defaultPrinter each time it is called, so it sees the value of that
        // moment, including a change made after these settings were built.
        return PrinterSettings(iniPath(), dialogs, [this] { return defaultPrinter; });
    }
    // The file lies in the per-test temporary directory, so each test starts without it and leaves
    // nothing behind.
    [[nodiscard]] QString iniPath() const { return dir.filePath(QStringLiteral("Zelvora.ini")); }
    void writeIni(const QByteArray& bytes)
    {
        QFile f(iniPath());
        // ASSERT_TRUE inside a void helper ends only this helper, not the calling test; WriteOnly
        // also truncates any earlier contents.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    [[nodiscard]] QByteArray readIni() const
    {
        QFile f(iniPath());
        // A missing or unreadable file gives an empty array, so a later comparison fails instead
        // of reading stale data.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void havePrinter() { defaultPrinter = QStringLiteral("Lab Printer"); }

    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    // std::nullopt stands for a machine with no default printer.
    std::optional<QString> defaultPrinter;  // none until havePrinter()
};

TEST_F(PrinterSettingsTest, DefaultsWithoutAFileAndRoundTripThroughIt)
{
    PrinterSettings first = settings();
    // Set before loading to show that a load with no file still resets the field to its default.
    first.graphPerPage = 7;
    first.LoadPrintSettings();
    // With no file the defaults are one graph per page, orientation 1, one copy, and both flags 0.
    EXPECT_EQ(first.graphPerPage, 1);
    EXPECT_EQ(first.printOrientation, 1);
    EXPECT_EQ(first.printCopies, 1);
    EXPECT_EQ(first.bwPrint, 0);
    EXPECT_EQ(first.finePrint, 0);

    first.graphPerPage = 4;
    first.printOrientation = 2;
    first.printCopies = 3;
    first.bwPrint = 1;
    first.finePrint = 1;
    ASSERT_TRUE(first.SavePrintSettings());
    // The save writes the [PrintVars] section with its five keys in this fixed order, each as a
    // decimal integer.
    EXPECT_EQ(readIni(), QByteArray("[PrintVars]\nGraphPerPage=4\nOrientation=2\nCopies=3\nBWPrint=1\nFINEPrint=1\n"));

    PrinterSettings next = settings();
    next.LoadPrintSettings();
    EXPECT_EQ(next.graphPerPage, 4);
    EXPECT_EQ(next.printOrientation, 2);
    EXPECT_EQ(next.printCopies, 3);
    EXPECT_EQ(next.bwPrint, 1);
    EXPECT_EQ(next.finePrint, 1);
}

TEST_F(PrinterSettingsTest, StoredValuesAreReadByTheirRules)
{
    struct Case {
        const char* stored;
        // The stored text, the five values expected after loading, and the text expected after
        // saving them again.
        std::int32_t graphPerPage, orientation, copies, bw, fine;
        const char* written;
    };
    // Worked rules: 65537 is 0x10001, so its low 16 bits give 1, while -1 and -2 become 65535 and
    // 65534. Orientation 0 is kept and not replaced by a default. BWPrint=2 loads as 2 but saves
    // as 1, and FINEPrint=2 loads as 0. Malformed text gives the default, and the lowercase,
    // spaced "copies = 0" is still read as Copies.
    const Case cases[] = {
        // Low 16 bits; BWPrint nonzero kept as read but written as 1; FINEPrint only exactly 1.
        {"GraphPerPage=65537\nOrientation=0\nCopies=65537\nBWPrint=2\nFINEPrint=2\n", 1, 0, 1, 2, 0,
         "GraphPerPage=1\nOrientation=0\nCopies=1\nBWPrint=1\nFINEPrint=0\n"},
        {"Copies=-1\nOrientation=-2\nFINEPrint=1\n", 1, 65534, 65535, 0, 1,
         "GraphPerPage=1\nOrientation=65534\nCopies=65535\nBWPrint=0\nFINEPrint=1\n"},
        // Malformed values fall back to the defaults.
        {"GraphPerPage=two\nOrientation=\nCopies=3 copies\nBWPrint=0x1\nFINEPrint=1.0\n", 1, 1, 1, 0, 0,
         "GraphPerPage=1\nOrientation=1\nCopies=1\nBWPrint=0\nFINEPrint=0\n"},
        {"copies = 0\n", 1, 1, 0, 0, 0, "GraphPerPage=1\nOrientation=1\nCopies=0\nBWPrint=0\nFINEPrint=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case rewrites the whole file, so no key from the previous case carries over.
        writeIni(QByteArray("[PrintVars]\n") + c.stored);
        PrinterSettings s = settings();
        s.LoadPrintSettings();
        EXPECT_EQ(s.graphPerPage, c.graphPerPage);
        EXPECT_EQ(s.printOrientation, c.orientation);
        EXPECT_EQ(s.printCopies, c.copies);
        EXPECT_EQ(s.bwPrint, c.bw);
        EXPECT_EQ(s.finePrint, c.fine);
        // The file is removed before saving, so the comparison sees only what the save writes and
        // no line left over from the stored text.
        QFile::remove(iniPath());
        ASSERT_TRUE(s.SavePrintSettings());
        EXPECT_EQ(readIni(), QByteArray("[PrintVars]\n") + c.written);
    }
}

TEST_F(PrinterSettingsTest, NoPrinterGivesNoDevice)
{
    PrinterSettings s = settings();
    s.LoadPrintSettings();
    // With no device yet, these calls create none, because no default printer exists.
    s.SyncDevMode(1);
    s.GetDefaultPrinter();
    EXPECT_FALSE(s.printerDevMode.has_value());
    // A printer request without any printer gives null and still leaves no device behind.
    EXPECT_EQ(s.CreatePrinterDC(), nullptr);
    EXPECT_FALSE(s.printerDevMode.has_value());
}

TEST_F(PrinterSettingsTest, DefaultPrinterTakesTheStoredOrientation)
{
    havePrinter();
    struct Case {
        std::int32_t stored;
        std::int16_t devOrientation;
        QPageLayout::Orientation page;
    };
    // Stored 1 gives device orientation 1 and a portrait page; both 0 and 2 give device
    // orientation 2 and a landscape page.
    const Case cases[] = {{1, 1, QPageLayout::Portrait}, {0, 2, QPageLayout::Landscape}, {2, 2, QPageLayout::Landscape}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PrinterSettings s = settings();
        s.printOrientation = c.stored;
        s.GetDefaultPrinter();
        ASSERT_TRUE(s.printerDevMode.has_value());
        EXPECT_EQ(s.printerDevMode->printerName, QStringLiteral("Lab Printer"));
        EXPECT_EQ(s.printerDevMode->orientation, c.devOrientation);
        // GetDefaultPrinter sets ttOption to 1 whatever the orientation.
        EXPECT_EQ(s.printerDevMode->ttOption, 1);
        const std::unique_ptr<QPrinter> printer = s.CreatePrinterDC();
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->pageLayout().orientation(), c.page);
    }
}

TEST_F(PrinterSettingsTest, PrinterMadeOnDemandAndCopiesClampedWhenApplied)
{
    havePrinter();
    PrinterSettings s = settings();
    s.printOrientation = 2;
    s.printCopies = 0;
    // No printer yet: the first printer request finds the default one.
    std::unique_ptr<QPrinter> printer = s.CreatePrinterDC();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);

    s.SyncDevMode(1);
    // SyncDevMode copies the value into the device unchanged, even 0.
    EXPECT_EQ(s.printerDevMode->copies, 0);
    printer = s.CreatePrinterDC();
    ASSERT_NE(printer, nullptr);
    // The copy count is raised to 1 only when it is applied to the QPrinter.
    EXPECT_EQ(printer->copyCount(), 1);
    EXPECT_EQ(s.printCopies, 0);  // kept as read, saved as read
    ASSERT_TRUE(s.SavePrintSettings());
    EXPECT_TRUE(readIni().contains("\nCopies=0\n"));

    // A valid count passes through the device to the printer unchanged.
    s.printCopies = 4;
    s.SyncDevMode(1);
    EXPECT_EQ(s.CreatePrinterDC()->copyCount(), 4);
}

TEST_F(PrinterSettingsTest, PrintSettingsCommandRunsTheDialogOnTheSettings)
{
    havePrinter();
    PrinterSettings s = settings();
    s.LoadPrintSettings();
    s.GetDefaultPrinter();
    s.printOrientation = 2;
    s.printCopies = 3;

    // Cancel: the settings stay.
    dialogs.prints.push_back({QDialog::Rejected, QPageLayout::Portrait, 7});
    s.OnPrintSettings(nullptr);
    ASSERT_EQ(dialogs.printDialogs.size(), 1u);
    // The dialog opens with the current settings: orientation 2 appears as landscape and copies as
    // 3.
    EXPECT_EQ(dialogs.printDialogs[0].orientation, QPageLayout::Landscape);
    EXPECT_EQ(dialogs.printDialogs[0].copies, 3);
    EXPECT_EQ(s.printOrientation, 2);
    EXPECT_EQ(s.printCopies, 3);

    // OK: the dialog's choice becomes the settings.
    dialogs.prints.push_back({QDialog::Accepted, QPageLayout::Portrait, 5});
    s.OnPrintSettings(nullptr);
    EXPECT_EQ(dialogs.printDialogs.size(), 2u);
    // Every dialog that ran had a scripted answer.
    EXPECT_EQ(dialogs.unscripted, 0);
    // The portrait choice is stored as orientation 1, and the copies are taken as given.
    EXPECT_EQ(s.printOrientation, 1);
    EXPECT_EQ(s.printCopies, 5);
    EXPECT_EQ(s.printerDevMode->ttOption, 1);
}

}  // namespace
}  // namespace zelvora
