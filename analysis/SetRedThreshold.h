#pragma once
// The red spot threshold dialog of Set Spot Thresholds: keep the red offset, or move
// it with the wheel and the Up and Down keys.

#include "analysis/ThresholdDialog.h"

namespace zelvora {

class SetRedThreshold : public ThresholdDialog {
    Q_OBJECT
public:
    static const char* const kCaption;
    static const char* const kAcceptFormat;  // the red offset
    static const char* const kChangeText;

    SetRedThreshold(QWidget* parent, float thresholdRed);
};

}  // namespace zelvora
