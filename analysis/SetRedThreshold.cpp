/*
 * Builds the red threshold dialog: the shared threshold dialog with red captions, its accept line
 * holding the current red value.
 */
#include "analysis/SetRedThreshold.h"

#include "platform/system/CFormat.h"

namespace zelvora {

const char* const SetRedThreshold::kCaption = "Setting Red Threshold for this Nuclei";
const char* const SetRedThreshold::kAcceptFormat = "Accept default Red setting at %6.2f";
const char* const SetRedThreshold::kChangeText = "Change Red Setting via.";

// No firstNumber is passed, so it stays 0 and the lines carry no numbers.
SetRedThreshold::SetRedThreshold(QWidget* parent, float thresholdRed)
    : ThresholdDialog(parent, kCaption, CFormat(kAcceptFormat, static_cast<double>(thresholdRed)), kChangeText)
{
}

}  // namespace zelvora
