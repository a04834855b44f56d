#pragma once
// Stands in for the user at the program's real modal dialogs while it lives: the
// first file dialog gets path typed into its file-name box and is accepted, as Enter
// does; any other dialog is noted (others) and closed. The answer is given again on
// every tick until the dialog has taken it and closed: a busy machine may show the
// dialog before it can take a choice. The dialog answered is never closed otherwise,
// unless it has not taken the choice within the patience given (noted in others).

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

namespace zelvora::test {

class TypedFileChoice {
public:
    // path: what is typed; empty, no file dialog is answered (every dialog is closed).
    // look, when given, sees the first file dialog once, as it is first shown.
    explicit TypedFileChoice(QString path, std::function<void(QFileDialog&)> look = {},
                             std::chrono::milliseconds patience = std::chrono::seconds(60))
        : path_(std::move(path)), look_(std::move(look)), patience_(patience)
    {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { tick(); });
        poll_.start();
    }

    // The file dialog took the choice and closed.
    bool answered = false;
    // The titles of the dialogs closed without an answer.
    QStringList others;

private:
    void tick()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (files != nullptr && look_ && files->isVisible())
            std::exchange(look_, {})(*files);
        const bool mine = files != nullptr && (answering_ == files || (answering_.isNull() && !taken_));
        if (!mine || path_.isEmpty()) {
            others << dialog->windowTitle();
            dialog->reject();
            return;
        }
        if (answering_.isNull()) {
            taken_ = true;
            answering_ = files;
            deadline_ = QDeadlineTimer(patience_);
            QObject::connect(files, &QFileDialog::fileSelected, files, [this] { answered = true; });
        }
        if (deadline_.hasExpired()) {
            others << QStringLiteral("not taken: ") + files->windowTitle();
            files->reject();
            return;
        }
        if (!files->isVisible())
            return;
        // Typed into the name box, as the user does: a name given through selectFile
        // does not reach the box while it has the focus.
        if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path_);
        else
            files->selectFile(path_);
        static_cast<QDialog*>(files)->accept();  // the file dialog's own accept (virtual)
    }

    QString path_;
    std::function<void(QFileDialog&)> look_;
    std::chrono::milliseconds patience_;
    QPointer<QFileDialog> answering_;
    bool taken_ = false;
    QDeadlineTimer deadline_;
    QTimer poll_;
};

}  // namespace zelvora::test
