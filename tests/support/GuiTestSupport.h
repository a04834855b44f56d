#pragma once
// For test programs that show widgets: the one application object of the program,
// and a private configuration folder.

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace zelvora::test {

// Makes the test program's QApplication the first time it is needed.
inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "zelvora_test";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

// Lets queued events, posted deletions included, run a few rounds.
inline void processEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The bytes of a file, empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Points the configuration folder at a fresh temporary folder while it lives.
class TempConfig {
public:
    TempConfig()
    {
        old_ = qgetenv("ZELVORA_CONFIG_DIR");
        hadOld_ = qEnvironmentVariableIsSet("ZELVORA_CONFIG_DIR");
        qputenv("ZELVORA_CONFIG_DIR", dir_.path().toLocal8Bit());
    }
    ~TempConfig()
    {
        if (hadOld_)
            qputenv("ZELVORA_CONFIG_DIR", old_);
        else
            qunsetenv("ZELVORA_CONFIG_DIR");
    }
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;

    [[nodiscard]] QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool hadOld_ = false;
};

}  // namespace zelvora::test
