#pragma once
// The program's printer settings: the five "PrintVars" values of the program's own
// ini file, loaded at start and saved at exit, and the application's own printer
// (taken from the system's default printer), from which image printing makes its
// QPrinter.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace zelvora {

class DialogRunner;

// The application's printer: which printer and the page setup applied to it.
struct PrinterDevMode {
    QString printerName;
    std::int16_t orientation = 1;  // 1 portrait, 2 landscape
    std::int16_t copies = 1;
    std::int16_t ttOption = 0;     // 1: fonts drawn as bitmaps
};

class PrinterSettings {
public:
    // The system's default printer by name, nullopt when there is none. A query of
    // the printer list, not a question to the user.
    using DefaultPrinterQuery = std::function<std::optional<QString>()>;

    // dialogs runs the print dialog; defaultPrinter finds the system's default
    // printer (by default QPrinterInfo's).
    PrinterSettings(QString iniPath, DialogRunner& dialogs, DefaultPrinterQuery defaultPrinter = SystemDefaultPrinter);
    ~PrinterSettings();

    [[nodiscard]] static std::optional<QString> SystemDefaultPrinter();

    // Reads the five settings; a missing file, key or malformed value gives the
    // default.
    void LoadPrintSettings();
    // False when the ini file could not be written.
    [[nodiscard]] bool SavePrintSettings() const;

    // Copies orientation and copies into the printer (toDevMode nonzero) or back.
    void SyncDevMode(int toDevMode);
    // The print dialog on the application's printer; QDialog's result.
    int ShowPrintDialog(QWidget* parent);
    // Makes the system's default printer the application's printer; without one
    // nothing changes.
    void GetDefaultPrinter();
    // A printer set up from the application's printer, or nullptr when there is no
    // printer (the caller reports it).
    [[nodiscard]] std::unique_ptr<QPrinter> CreatePrinterDC();
    // The print settings command: settings to the printer, dialog, and back.
    void OnPrintSettings(QWidget* parent);
    // The printer of the view's standard printing (Ctrl+P), apart from the
    // application's printer above: the system's default printer until its print
    // dialog chooses another, and what was chosen there is kept for the next time.
    [[nodiscard]] QPrinter& FrameworkPrinter();

    [[nodiscard]] const QString& iniPath() const { return iniPath_; }

    std::int32_t graphPerPage = 1;
    std::int32_t printOrientation = 1;  // 1 portrait, anything else landscape
    std::int32_t printCopies = 1;
    std::int32_t bwPrint = 0;
    std::int32_t finePrint = 0;
    std::optional<PrinterDevMode> printerDevMode;  // none until a printer is found

private:
    [[nodiscard]] std::unique_ptr<QPrinter> makePrinter(const PrinterDevMode& devMode) const;

    QString iniPath_;
    DialogRunner& dialogs_;
    DefaultPrinterQuery defaultPrinter_;
    std::unique_ptr<QPrinter> frameworkPrinter_;  // made on first use
};

}  // namespace zelvora
