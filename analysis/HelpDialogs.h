#pragma once
// The four help windows of the analysis. Each shows one explanatory picture over an
// OK button; the pictures are resources of the program (under ":/help/"). A window
// whose picture is not among the resources still opens, with an empty picture.

#include <QDialog>
#include <QSize>

#include <memory>

class QLabel;

namespace zelvora {

class DialogRunner;

enum class HelpTopic { DnaThreshold, TopBottomMethod, SpotAnalysis, Colocalization };

// What the help windows share: caption, picture, OK, and a size given in dialog
// units of the 8-point dialog font.
class HelpPictureDialog : public QDialog {
    Q_OBJECT
public:
    [[nodiscard]] QLabel* picture() const { return picture_; }

protected:
    HelpPictureDialog(const char* caption, const char* picturePath, QSize dialogUnits, QWidget* parent);

private:
    QLabel* picture_ = nullptr;
};

class DnaThresholdDlg : public HelpPictureDialog {
    Q_OBJECT
public:
    explicit DnaThresholdDlg(QWidget* parent = nullptr);
    static const char* const kCaption;
    static const char* const kPicture;
    static constexpr QSize kDialogUnits{551, 406};
};

class HelpTopBottomMethod : public HelpPictureDialog {
    Q_OBJECT
public:
    explicit HelpTopBottomMethod(QWidget* parent = nullptr);
    static const char* const kCaption;
    static const char* const kPicture;
    static constexpr QSize kDialogUnits{568, 310};
};

class SpotAnalysisDlg : public HelpPictureDialog {
    Q_OBJECT
public:
    explicit SpotAnalysisDlg(QWidget* parent = nullptr);
    static const char* const kCaption;
    static const char* const kPicture;
    static constexpr QSize kDialogUnits{564, 409};
};

class AboutColocalization : public HelpPictureDialog {
    Q_OBJECT
public:
    explicit AboutColocalization(QWidget* parent = nullptr);
    static const char* const kCaption;
    static const char* const kPicture;
    static constexpr QSize kDialogUnits{568, 404};
};

// The help window of a topic with parent as its owner window; for a modal run, so
// it goes before its parent does.
[[nodiscard]] std::unique_ptr<HelpPictureDialog> MakeHelpDialog(HelpTopic topic, QWidget* parent);

// Shows the help window of a topic modally over parent, through dialogs; its result
// (OK or closed).
int RunHelpDialog(DialogRunner& dialogs, HelpTopic topic, QWidget* parent);

}  // namespace zelvora
