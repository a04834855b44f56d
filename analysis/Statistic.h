#pragma once
// The Statistic Summary: a modeless window, one per view, that shows the 36 x 7
// texts the analysis computed for one method, with the method combo above them.
// It only shows texts: choosing a method in the combo is reported (methodChosen),
// and the owner fills the grid. "OK", Enter, Esc and the close box hide it. The
// combo's items are the methods in their order: an item's index and its method are
// converted here and nowhere else.

#include "core/Methods.h"
#include "core/StatisticGrid.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace zelvora {

class Statistic : public QDialog {
    Q_OBJECT
public:
    static const char* const kCaption;
    static const char* const kMethodLabel;
    static const char* const kOkButton;
    // The combo's items, one per method, in the order of kMethods.
    static const std::array<const char*, kMethodCount> kMethodItems;

    // method: the method the combo shows first. The window starts hidden.
    explicit Statistic(Method method, QWidget* parent = nullptr);

    // The method the combo shows.
    [[nodiscard]] Method method() const { return method_; }
    // Puts method into the combo without reporting it as chosen (a value that is not
    // one of the eleven shows no item).
    void setMethod(Method method);

    // Puts the combo back to the method it showed before the user's last choice,
    // without reporting it: for an owner that refused the choice and left the grid
    // as it was.
    void takeBackChoice();

    // Shows exactly these texts, cell by cell.
    void setGrid(const StatisticGrid& grid);
    [[nodiscard]] StatisticGrid grid() const;

    [[nodiscard]] QComboBox* methodCombo() const { return combo_; }
    [[nodiscard]] QPushButton* okButton() const { return ok_; }
    [[nodiscard]] QLabel* cell(int row, int column) const;

    // "OK": hides the window; the texts stay.
    void OnOkButton();

signals:
    // The user chose another method in the combo.
    void methodChosen(Method method);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The combo's index: the method of that item, reported as chosen.
    void OnSelchangeMethod(int index);
    // Moves the window back onto its screen where it reaches past it (it grows when
    // its texts are wider than its columns).
    void keepOnScreen();

    Method method_ = Method::Top5Bot20;
    // The method the combo showed before the user's last choice.
    Method shownBeforeChoice_ = Method::Top5Bot20;
    QComboBox* combo_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::array<std::array<QLabel*, kStatisticColumns>, kStatisticRows> cells_{};
};

}  // namespace zelvora
