/*
 * Builds the green threshold dialog: the shared threshold dialog with green captions, its accept
 * line holding the current green value.
 */
#include "analysis/SetGreenThreshold.h"

#include "platform/system/CFormat.h"

namespace zelvora {

const char* const SetGreenThreshold::kCaption = "Setting Green Threshold for this nuclei";
// %6.2f is six wide with two decimals, so 1.5 shows as "  1.50".
const char* const SetGreenThreshold::kAcceptFormat = "Accept default Green setting at %6.2f";
const char* const SetGreenThreshold::kChangeText = "Change Green Setting via.";

SetGreenThreshold::SetGreenThreshold(QWidget* parent, float thresholdGreen)
    : ThresholdDialog(parent, kCaption, CFormat(kAcceptFormat, static_cast<double>(thresholdGreen)), kChangeText)
{
}

}  // namespace zelvora
