#pragma once
// For test programs that show widgets: the one application object of the program,
// and a private configuration folder.

#include <QApplication>
#include <QByteArray>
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
