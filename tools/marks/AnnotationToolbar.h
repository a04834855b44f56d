#pragma once
// The annotation kit's floating tool palette: a tool window with one button per
// mark type, in the kit's order, each showing a small picture and the type's name as
// its tooltip. The palette only reports which tool the user picks; what a tool does
// is up to the callback registered for it.
//
// A press on a button chooses its tool: the tool chosen before is released first
// (callback state kToolReleased), then the new one is chosen (kToolChosen). A press
// on the chosen tool's button releases it. Closing the palette reports
// kPaletteClosed, destroying it kPaletteDestroyed, with the chosen tool's type (0
// when none is chosen).

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <span>

class QToolButton;

namespace zelvora {

// (user value, mark type, state); the answer is not used.
using PaletteToolCallback = std::function<int(std::intptr_t userValue, std::int32_t markType, int state)>;

namespace tool_state {
inline constexpr int kToolChosen = 0;
inline constexpr int kToolReleased = 1;
inline constexpr int kPaletteClosed = 2;
inline constexpr int kPaletteDestroyed = 3;
}  // namespace tool_state

// Flags of ANN_GUI_toolbar_button_set.
namespace button_flag {
inline constexpr int kChecked = 1;
inline constexpr int kEnabled = 2;
inline constexpr int kVisible = 4;
}  // namespace button_flag

class AnnotationToolbar : public QWidget {
    Q_OBJECT

public:
    explicit AnnotationToolbar(QWidget* parent = nullptr);
    ~AnnotationToolbar() override;

    // The mark types of the buttons, in the kit's order.
    [[nodiscard]] static std::span<const std::int32_t> buttonTypes();

    void setToolCallback(PaletteToolCallback callback, std::intptr_t userValue);
    // Sets a button's checked, enabled and visible states (button_flag); checking
    // makes its tool the chosen one without a callback. False for a type the palette
    // has no button for.
    bool setButtonState(std::int32_t markType, int flags);
    // The button of a mark type, or nullptr.
    [[nodiscard]] QToolButton* button(std::int32_t markType) const;
    // The chosen tool's type; -1 when none is chosen.
    [[nodiscard]] std::int32_t chosenTool() const { return chosen_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void press(std::int32_t markType);
    void report(std::int32_t markType, int state);

    std::map<std::int32_t, QToolButton*> buttons_;
    std::int32_t chosen_ = -1;
    PaletteToolCallback callback_;
    std::intptr_t userValue_ = 0;
};

// The palette calls of the kit's GUI library; each answers nonzero for success.
// Makes a palette, hidden, as a tool window of parent at screen position (x, y).
int ANN_GUI_toolbar_create(QWidget* parent, int x, int y, QWidget*& palette);
// Installs the tool callback (which = 0; there is no other kind).
int ANN_GUI_toolbar_CB_register(QWidget* palette, int which, PaletteToolCallback callback,
                                std::intptr_t userValue);
// Sets a button's states (button_flag).
int ANN_GUI_toolbar_button_set(QWidget* palette, std::int32_t markType, int flags);

}  // namespace zelvora
