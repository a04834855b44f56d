#pragma once
// Extension Info: the image library's loaded extensions. No command of the program
// shows it (our image library is one piece and loads none).

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

namespace zelvora {

struct ExtensionFacts {
    QString name;
    QString company;
    QString compileDate;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = 0;
    QString modulePath;
    std::int64_t fileSize = -1;  // -1: the module file's status could not be read
};

class ExtensionInfoDialog : public QDialog {
    Q_OBJECT
public:
    ExtensionInfoDialog(const std::vector<ExtensionFacts>& extensions, QWidget* parent);

    // The text box's text for these extensions (lines end in "\r\n").
    [[nodiscard]] static QString Describe(const std::vector<ExtensionFacts>& extensions);

    [[nodiscard]] const QString& text() const { return text_; }

    // OK and Esc both end it with 1.
    void reject() override;

private:
    QString text_;
};

}  // namespace zelvora
