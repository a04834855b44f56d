#pragma once
// The green spot threshold dialog of Set Spot Thresholds: keep the green offset, or move
// it with the wheel and the Up and Down keys.

#include "analysis/ThresholdDialog.h"

namespace zelvora {

class SetGreenThreshold : public ThresholdDialog {
    Q_OBJECT
public:
    static const char* const kCaption;
    static const char* const kAcceptFormat;  // the green offset
    static const char* const kChangeText;

    SetGreenThreshold(QWidget* parent, float thresholdGreen);
};

}  // namespace zelvora
