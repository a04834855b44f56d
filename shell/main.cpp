#include "shell/ZelvoraApp.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>

#include <clocale>

namespace {

// ZELVORA_QUIT_WHEN_IDLE: the program dismisses its start-up dialog and ends as
// soon as its main loop runs (a headless start-up check).
void quitWhenIdle(QApplication& application)
{
    auto* timer = new QTimer(&application);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, &application, [timer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
            return;
        }
        if (QThread::currentThread()->loopLevel() == 1) {
            timer->stop();
            QApplication::quit();
        }
    });
    timer->start();
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The caption of a message box that names none (the program's name, not the
    // file name it was started by).
    QCoreApplication::setApplicationName(QStringLiteral("Zelvora"));
    // Qt sets the C library's locale from the environment; numbers are always
    // written the C way.
    std::setlocale(LC_NUMERIC, "C");

    if (!qEnvironmentVariableIsEmpty("ZELVORA_QUIT_WHEN_IDLE"))
        quitWhenIdle(application);

    zelvora::ZelvoraApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return app.ExitInstance();
    QApplication::exec();
    return app.ExitInstance();
}
