#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt sets the C library's locale from the environment; numbers are always written the C way.
    std::setlocale(LC_NUMERIC, "C");

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Zelvora"));
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.showMaximized();
    return app.exec();
}
