#pragma once
// The Image Colors dialog: which colour each probe has (red, green or absent);
// OK hands the choice to the engine, which puts the channel roles into the analysis.

#include "core/ChannelRoles.h"

#include <QDialog>
#include <QSize>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace zelvora {

class AnalysisEngine;

class ImageColors : public QDialog {
    Q_OBJECT
public:
    // Control ids of the dialog's grid.
    enum Control : int {
        kDnaRed = 1100, kDnaGreen = 1101, kDnaBlue = 1102,
        kTelomereCheck = 1041, kTelomereRed = 1035, kTelomereGreen = 1036, kTelomereBlue = 1037,
        kCentromereCheck = 1042, kCentromereRed = 1038, kCentromereGreen = 1039, kCentromereBlue = 1040,
    };

    // The size the dialog is designed for.
    static constexpr QSize kDialogUnits{192, 110};

    explicit ImageColors(AnalysisEngine& engine, QWidget* parent = nullptr);

    [[nodiscard]] QRadioButton* radio(int id) const;
    [[nodiscard]] QCheckBox* check(int id) const;
    [[nodiscard]] QAbstractButton* okButton() const { return ok_; }

    void OnTelomereCheck();
    void OnCentromereCheck();
    void OnCentromereRed();
    void OnCentromereGreen();
    void OnTelomereRed();
    void OnTelomereGreen();
    // Publishes a valid choice and closes with Accepted; a choice that gives both
    // probes one code is refused with a message and the dialog stays open.
    void OnOK();

    // The choice the dialog holds now.
    [[nodiscard]] ImageColorsChoice choice() const;

    void accept() override;

private:
    void clearRow(QButtonGroup* row);
    void select(int id);

    AnalysisEngine& engine_;
    QButtonGroup* dna_ = nullptr;
    QButtonGroup* telomere_ = nullptr;
    QButtonGroup* centromere_ = nullptr;
    QCheckBox* telomereCheck_ = nullptr;
    QCheckBox* centromereCheck_ = nullptr;
    QAbstractButton* ok_ = nullptr;
};

}  // namespace zelvora
