#pragma once
// A dialog runner that answers every modal dialog from a script and records what
// was asked, so the shell, the tools and the analysis prompts run headless and
// deterministic. A question asked with
// its script run dry is cancelled and counted in `unscripted`.

#include "ui/DialogRunner.h"

#include <QDir>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelvora::test {

class ScriptedDialogs : public DialogRunner {
public:
    ScriptedDialogs() = default;
    ~ScriptedDialogs() override
    {
        // Not looked at: the folder the test program started in is still there.
        (void)QDir::setCurrent(startDirectory_);
    }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // A dialog run modally, as it was when it came.
    struct Modal {
        std::string type;  // the dialog's class name
        QString title;
        QString text;      // a message box's text, else ""
        QWidget* parent = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
    };
    // The page setup the print dialog was shown with.
    struct PrintShown {
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        int copies = 1;
    };
    // The user's choices in the print dialog; unset ones stay as shown.
    struct PrintAnswer {
        int result = QDialog::Rejected;
        std::optional<QPageLayout::Orientation> orientation;
        std::optional<int> copies;
        std::optional<QString> pdfFile = std::nullopt;  // "Print to File": a PDF file of this path
        std::optional<int> fromPage = std::nullopt;     // a page range from this page to the next
    };

    // ---- the script, answers handed out in order ----------------------------------
    std::deque<int> modalResults;  // dry: QDialog::Rejected
    // Sees every modal dialog before it is answered (reads or works its widgets).
    std::function<void(QDialog&)> whileShown;
    std::deque<FileDialogAnswer> files;             // dry: Cancel on the first filter
    std::deque<std::optional<QString>> logPaths;    // nullopt: Cancel; dry: Cancel
    std::deque<PrintAnswer> prints;                 // dry: Cancel

    // ---- what was asked -------------------------------------------------------------
    std::vector<Modal> modals;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<QWidget*> fileParents;  // the parent of each file dialog, in order
    QStringList logFolders;
    std::vector<PrintShown> printDialogs;
    int unscripted = 0;

    [[nodiscard]] std::vector<std::string> modalTitles() const
    {
        std::vector<std::string> titles;
        for (const Modal& modal : modals)
            titles.push_back(modal.title.toStdString());
        return titles;
    }

    int runPrintDialog(QPrinter& printer, QWidget*) override
    {
        printDialogs.push_back({printer.pageLayout().orientation(), printer.copyCount()});
        const PrintAnswer answer = next(prints);
        if (answer.result == QDialog::Accepted) {
            if (answer.orientation)
                printer.setPageOrientation(*answer.orientation);
            if (answer.copies)
                printer.setCopyCount(*answer.copies);
            if (answer.pdfFile) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(*answer.pdfFile);
            }
            if (answer.fromPage) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(*answer.fromPage, *answer.fromPage + 1);
            }
        }
        return answer.result;
    }

protected:
    // A scripted choice enters its folder as a real one does (DialogRunner); the
    // test program's own current directory comes back when the script goes.
    FileDialogAnswer askForFile(QWidget* parent, const FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        fileParents.push_back(parent);
        return next(files);
    }

    std::optional<QString> askForLogPath(QWidget*, const QString& folder) override
    {
        logFolders << folder;
        return next(logPaths);
    }

    int execModal(QDialog& dialog) override
    {
        const auto* box = qobject_cast<QMessageBox*>(&dialog);
        modals.push_back({dialog.metaObject()->className(), dialog.windowTitle(),
                          box != nullptr ? box->text() : QString(), dialog.parentWidget(),
                          dialog.windowModality()});
        if (whileShown)
            whileShown(dialog);
        return next(modalResults);  // dry: 0, QDialog::Rejected
    }

private:
    QString startDirectory_ = QDir::currentPath();

    // The script's next answer, or a default-made one (Cancel) when it has run dry.
    template <typename T>
    T next(std::deque<T>& script)
    {
        T answer{};
        if (script.empty()) {
            ++unscripted;
        } else {
            answer = script.front();
            script.pop_front();
        }
        return answer;
    }
};

}  // namespace zelvora::test
