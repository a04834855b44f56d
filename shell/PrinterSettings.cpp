/*
 * Keeps the print options (graphs per page, orientation, copies, black-and-white and fine print)
 * in the PrintVars section of an ini file. It also keeps an optional printer description,
 * printerDevMode, that holds printer name, orientation and copies. SyncDevMode copies orientation
 * and copies between the options and the description in either direction. OnPrintSettings pushes
 * them in, runs the print dialog and pulls them back. CreatePrinterDC builds a QPrinter from the
 * description, falling back to the default printer query when none is set yet.
 */
#include "shell/PrinterSettings.h"

#include "platform/system/IniFile.h"
#include "ui/DialogRunner.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <utility>

namespace zelvora {

namespace {

const QString kSection = QStringLiteral("PrintVars");
const QString kGraphPerPage = QStringLiteral("GraphPerPage");
const QString kOrientation = QStringLiteral("Orientation");
const QString kCopies = QStringLiteral("Copies");
const QString kBwPrint = QStringLiteral("BWPrint");
const QString kFinePrint = QStringLiteral("FINEPrint");

// The settings are 16-bit values stored as integers: only the low 16 bits count.
std::int32_t low16(std::int64_t stored)
{
    // For example a stored 65537 reads as 1 and a stored -1 as 65535.
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(stored) & 0xFFFFu);
}

QString unsignedText(std::int32_t value)
{
    // Written through uint32, so -1 is written as 4294967295 and reads back through low16 as
    // 65535.
    return QString::number(static_cast<std::uint32_t>(value));
}

std::int16_t orientationCode(std::int32_t printOrientation)
{
    // Orientation 1 stays 1 and every other value becomes 2, which makePrinter turns into
    // landscape.
    return printOrientation == 1 ? 1 : 2;
}

}  // namespace

PrinterSettings::PrinterSettings(QString iniPath, DialogRunner& dialogs, DefaultPrinterQuery defaultPrinter)
    : iniPath_(std::move(iniPath)), dialogs_(dialogs), defaultPrinter_(std::move(defaultPrinter))
{
}

PrinterSettings::~PrinterSettings() = default;

std::optional<QString> PrinterSettings::SystemDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        return std::nullopt;
    return info.printerName();
}

void PrinterSettings::LoadPrintSettings()
{
    const IniFile ini(iniPath_);
    graphPerPage = low16(ini.readInteger(kSection, kGraphPerPage, 1));
    printOrientation = low16(ini.readInteger(kSection, kOrientation, 1));
    printCopies = low16(ini.readInteger(kSection, kCopies, 1));
    bwPrint = low16(ini.readInteger(kSection, kBwPrint, 0));
    // Fine print counts as on only for exactly 1, while bwPrint keeps any low-16-bit value; saving
    // writes both as 0 or 1.
    finePrint = ini.readInteger(kSection, kFinePrint, 0) == 1 ? 1 : 0;
}

bool PrinterSettings::SavePrintSettings() const
{
    IniFile ini(iniPath_);
    // Each later write runs before the && test, so every key is still attempted after a failure,
    // and the result is false if any write failed.
    bool ok = ini.writeString(kSection, kGraphPerPage, unsignedText(graphPerPage));
    ok = ini.writeString(kSection, kOrientation, unsignedText(printOrientation)) && ok;
    ok = ini.writeString(kSection, kCopies, unsignedText(printCopies)) && ok;
    ok = ini.writeString(kSection, kBwPrint, unsignedText(bwPrint != 0 ? 1 : 0)) && ok;
    ok = ini.writeString(kSection, kFinePrint, unsignedText(finePrint != 0 ? 1 : 0)) && ok;
    return ok;
}

void PrinterSettings::SyncDevMode(int toDevMode)
{
    // Without a printer description both directions do nothing.
    if (!printerDevMode)
        return;
    if (toDevMode != 0) {
        printerDevMode->orientation = static_cast<std::int16_t>(printOrientation);
        printerDevMode->copies = static_cast<std::int16_t>(printCopies);
        printerDevMode->ttOption = 1;
    } else {
        printOrientation = printerDevMode->orientation;
        printCopies = printerDevMode->copies;
    }
}

std::unique_ptr<QPrinter> PrinterSettings::makePrinter(const PrinterDevMode& devMode) const
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // An empty name keeps QPrinter's own choice of printer.
    if (!devMode.printerName.isEmpty())
        printer->setPrinterName(devMode.printerName);
    printer->setPageOrientation(devMode.orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
    // A stored count below one would ask for no copy at all.
    printer->setCopyCount(std::max<int>(1, devMode.copies));
    return printer;
}

int PrinterSettings::ShowPrintDialog(QWidget* parent)
{
    // The dialog starts from the current description, or from a default-constructed one when none
    // is set.
    std::unique_ptr<QPrinter> printer = makePrinter(printerDevMode.value_or(PrinterDevMode{}));
    const int result = dialogs_.runPrintDialog(*printer, parent);
    if (result == QDialog::Accepted) {
        PrinterDevMode chosen;
        chosen.printerName = printer->printerName();
        chosen.orientation = printer->pageLayout().orientation() == QPageLayout::Portrait ? 1 : 2;
        chosen.copies = static_cast<std::int16_t>(printer->copyCount());
        printerDevMode = chosen;
    }
    // Cancel with no earlier description returns 0 and leaves the options alone. Otherwise the
    // options are reloaded from the description, which after Cancel is the earlier one, and the
    // dialog's result is returned.
    if (!printerDevMode)
        return 0;
    printOrientation = printerDevMode->orientation;
    printCopies = printerDevMode->copies;
    printerDevMode->ttOption = 1;
    return result;
}

void PrinterSettings::GetDefaultPrinter()
{
    // With no query set, or no name from it, printerDevMode stays as it was.
    const std::optional<QString> name = defaultPrinter_ ? defaultPrinter_() : std::nullopt;
    if (!name)
        return;
    PrinterDevMode devMode;
    devMode.printerName = *name;
    devMode.orientation = orientationCode(printOrientation);
    devMode.ttOption = 1;
    printerDevMode = devMode;
}

std::unique_ptr<QPrinter> PrinterSettings::CreatePrinterDC()
{
    if (!printerDevMode) {
        SyncDevMode(1);
        GetDefaultPrinter();
        if (!printerDevMode)
            return nullptr;
    }
    // Orientation is always retaken from the options before building, while copies come from the
    // description as stored.
    printerDevMode->orientation = orientationCode(printOrientation);
    std::unique_ptr<QPrinter> printer = makePrinter(*printerDevMode);
    // Null also when Qt reports the built printer invalid, besides when no description or default
    // printer exists.
    if (!printer->isValid())
        return nullptr;
    return printer;
}

QPrinter& PrinterSettings::FrameworkPrinter()
{
    // Built on first use and kept apart from printerDevMode; nothing here copies the options into
    // it.
    if (!frameworkPrinter_)
        frameworkPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *frameworkPrinter_;
}

void PrinterSettings::OnPrintSettings(QWidget* parent)
{
    // The options go into the description first so the dialog opens with them.
    SyncDevMode(1);
    ShowPrintDialog(parent);
    SyncDevMode(0);
}

}  // namespace zelvora
