#pragma once
// The list of nuclei without a positive spot, as both spot-check dialogs show it.

#include <QString>

class QLabel;
class QWidget;

namespace zelvora {

// A label for the message, top-left aligned, wrapped, with room for 60 numbers a group.
[[nodiscard]] QLabel* MakeSpotCheckMessage(const QString& message, QWidget* parent);

}  // namespace zelvora
