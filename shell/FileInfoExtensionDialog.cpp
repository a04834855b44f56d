/*
 * Builds the Extension Info dialog. Describe turns each ExtensionFacts into a block of tab-aligned
 * lines ending in "\r\n", or gives one placeholder line for an empty list. The constructor keeps
 * that text in text_ and shows it in a read-only box under a label that focuses the box.
 */
#include "shell/FileInfoExtensionDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cstdio>

namespace zelvora {

QString ExtensionInfoDialog::Describe(const std::vector<ExtensionFacts>& extensions)
{
    if (extensions.empty())
        return QStringLiteral("<<No extensions Loaded>>\r\n");
    QString text;
    for (const ExtensionFacts& e : extensions) {
        char version[64];
        // The build is zero-padded to three digits, so major 2, minor 1 and build 7 give
        // "2.1.007".
        std::snprintf(version, sizeof version, "%d.%d.%03d", e.major, e.minor, e.build);
        text += QStringLiteral("Extension:\t") + e.name + QStringLiteral("\r\n");
        text += QStringLiteral("Company:\t\t") + e.company + QStringLiteral("\r\n");
        text += QStringLiteral("Version:\t\t") + QLatin1String(version) + QStringLiteral("\r\n");
        text += QStringLiteral("Compile Date:\t") + e.compileDate + QStringLiteral("\r\n");
        // A negative size (-1: unreadable status) leaves out the File Size line.
        if (e.fileSize >= 0)
            text += QStringLiteral("File Size:\t\t") + QString::number(e.fileSize) + QStringLiteral(" (bytes)\r\n");
        // The path as it is: Linux file names are case-sensitive.
        text += QStringLiteral("Path:\t\t") + e.modulePath + QStringLiteral("\r\n\r\n");
    }
    return text;
}

ExtensionInfoDialog::ExtensionInfoDialog(const std::vector<ExtensionFacts>& extensions, QWidget* parent)
    : QDialog(parent), text_(Describe(extensions))
{
    setWindowTitle(QStringLiteral("Extension Info"));
    setWindowModality(Qt::ApplicationModal);

    auto* label = new QLabel(QStringLiteral("&Image library extensions:"), this);
    auto* edit = new QPlainTextEdit(this);
    edit->setReadOnly(true);
    // The copy is edited, so text_ keeps its "\r\n" endings while the box gets plain "\n".
    edit->setPlainText(QString(text_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit, 1);
    layout->addWidget(buttons);
}

void ExtensionInfoDialog::reject()
{
    // Esc and closing the window give the same result as OK.
    accept();
}

}  // namespace zelvora
