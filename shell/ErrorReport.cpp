#include "shell/ErrorReport.h"

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ErrorTable.h"
#include "platform/system/IniFile.h"
#include "platform/system/SplitPath.h"
#include "shell/MainFrm.h"
#include "ui/DialogRunner.h"
#include "ui/DialogUnits.h"
#include "ui/QtDialogRunner.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace zelvora {

namespace {

const QString kLoggingSection = QStringLiteral("Logging Options");
const QString kInitialDirectory = QStringLiteral("InitialDirectory");

QPointer<ErrorReportWindow>& reportWindow()
{
    static QPointer<ErrorReportWindow> window;
    return window;
}

// The runner of the window that owns the report: the main window's, else the
// real dialogs.
DialogRunner& dialogsOf(QWidget* owner)
{
    if (auto* frame = qobject_cast<MainFrm*>(owner))
        return frame->dialogs();
    static QtDialogRunner realDialogs;
    return realDialogs;
}

}  // namespace

ErrorReportWindow::ErrorReportWindow(DialogRunner& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setWindowTitle(QStringLiteral("Error Report"));
    setModal(false);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    auto* label = new QLabel(QStringLiteral("&Error Stack:"), this);

    edit_ = new QPlainTextEdit(this);
    edit_->setReadOnly(true);
    edit_->setUndoRedoEnabled(false);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    label->setBuddy(edit_);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    auto* save = new QPushButton(QStringLiteral("&Save Log..."), this);
    auto* clipboard = new QPushButton(QStringLiteral("&To Clipboard"), this);
    auto* clear = new QPushButton(QStringLiteral("&Clear Log"), this);
    close->setObjectName(QStringLiteral("close"));
    save->setObjectName(QStringLiteral("saveLog"));
    clipboard->setObjectName(QStringLiteral("toClipboard"));
    clear->setObjectName(QStringLiteral("clearLog"));
    close->setDefault(true);

    auto* left = new QVBoxLayout;
    auto* heading = new QHBoxLayout;
    heading->addWidget(icon);
    heading->addWidget(label, 1, Qt::AlignBottom);
    left->addLayout(heading);
    left->addWidget(edit_, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(close);
    buttons->addWidget(save);
    buttons->addWidget(clipboard);
    buttons->addWidget(clear);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // 287 x 95 dialog units of its 8-point font, grown only if this style cannot fit
    // the buttons in that (the text box scrolls whatever its size).
    const QSize designed = DialogUnitsToPixels(kDialogUnits);
    const QSize needed = minimumSizeHint();
    resize(std::max(designed.width(), needed.width()), std::max(designed.height(), needed.height()));

    // Closing only hides the window; its text stays until Clear Log.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(save, &QPushButton::clicked, this, &ErrorReportWindow::saveLog);
    connect(clipboard, &QPushButton::clicked, this, &ErrorReportWindow::copyToClipboard);
    connect(clear, &QPushButton::clicked, this, &ErrorReportWindow::clearLog);
}

ErrorReportWindow* ErrorReportWindow::current()
{
    return reportWindow().data();
}

QString ErrorReportWindow::FormatEntry(int index, const imaging::ErrorEntry& entry)
{
    // Built piece by piece: a file name or text holding "%1" must come out as it is.
    const QString n = QStringLiteral("\r\n");
    return QLatin1Char('[') + QString::number(index) + QStringLiteral("] ") + entry.file + QStringLiteral(" (") +
           QString::number(entry.line) + QStringLiteral(") Code=") + QString::number(entry.code) +
           QStringLiteral(" (") + QString::number(entry.value1) + QStringLiteral(", ") +
           QString::number(entry.value2) + QLatin1Char(')') + n + ErrorText(entry.code) + n;
}

void ErrorReportWindow::appendReport(const std::vector<imaging::ErrorEntry>& entries)
{
    QString block;
    for (std::size_t i = 0; i < entries.size(); ++i)
        block += FormatEntry(static_cast<int>(i), entries[i]);
    block += QStringLiteral("\r\n");
    text_ += block;

    block.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(block);
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
}

void ErrorReportWindow::copyToClipboard()
{
    edit_->selectAll();
    QApplication::clipboard()->setText(edit_->toPlainText());
}

void ErrorReportWindow::clearLog()
{
    text_.clear();
    edit_->clear();
}

QByteArray ErrorReportWindow::TimeStampLine(const std::tm& time)
{
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int day = time.tm_wday >= 0 && time.tm_wday < 7 ? time.tm_wday : 0;
    const int month = time.tm_mon >= 0 && time.tm_mon < 12 ? time.tm_mon : 0;
    char line[64];
    std::snprintf(line, sizeof line, "### %s %s %02d %02d:%02d:%02d %04d\n", kDays[day], kMonths[month],
                  time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, time.tm_year + 1900);
    return QByteArray(line);
}

bool ErrorReportWindow::AppendLog(const QString& path, const QString& text, const std::tm& time)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray bytes = TimeStampLine(time);
    // Every block ends in "\r\n": leaving out the last character ends the file's
    // text in "\r", and the "\n" after it closes the line.
    bytes += text.left(text.isEmpty() ? 0 : text.size() - 1).toUtf8();
    bytes += '\n';
    const bool written = file.write(bytes) == bytes.size();
    return file.flush() && written;
}

void ErrorReportWindow::saveLog()
{
    IniFile toolkit(IniFile::toolkitPath());
    const QString folder = toolkit.readString(kLoggingSection, kInitialDirectory, QString());
    const std::optional<QString> chosen = dialogs_.chooseLogPath(this, folder);
    if (!chosen || chosen->isEmpty())
        return;
    const QString& path = *chosen;
    // Not looked at: only the next dialog's folder is lost.
    (void)toolkit.writeString(kLoggingSection, kInitialDirectory, RememberedFolder(path));

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (!AppendLog(path, text_, local)) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Error Report"),
                        QStringLiteral("The error log could not be written to \"%1\".").arg(path), QMessageBox::Ok,
                        this);
        dialogs_.runModal(box);
    }
}

void ReportImageError(QWidget* window)
{
    // Taken before anything else: making or showing the window resizes views, whose
    // library calls clear the stack.
    ReportImageError(window, imaging::ErrorStackEntries());
}

void ReportImageError(QWidget* window, const std::vector<imaging::ErrorEntry>& entries)
{
    if (entries.size() == 1 && entries.front().code == imaging::error::kInterruptedByUser)
        return;

    QPointer<ErrorReportWindow>& report = reportWindow();
    if (report.isNull()) {
        QWidget* owner = window != nullptr ? window->window() : QApplication::activeWindow();
        report = new ErrorReportWindow(dialogsOf(owner), owner);
    }
    // A window that is only shown again may stay behind the main window; every report
    // is news, so it comes to the front.
    report->show();
    report->raise();
    report->activateWindow();

    report->appendReport(entries);

    if (window != nullptr)
        window->repaint();
}

void RaiseErrorReport()
{
    ErrorReportWindow* report = reportWindow().data();
    if (report == nullptr || !report->isVisible())
        return;
    // A window manager keeps a tool window above the window it belongs to only when it
    // knew whose it was when it was mapped; a report made before the main window was
    // mapped (a command-line open) is mapped again now.
    report->hide();
    report->show();
    report->raise();
    report->activateWindow();
}

}  // namespace zelvora
