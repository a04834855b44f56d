/*
 * Makes the top-left, word-wrapped label in which the spot-check dialogs show their message.
 */
#include "analysis/SpotCheckMessage.h"

#include <QLabel>

namespace zelvora {

QLabel* MakeSpotCheckMessage(const QString& message, QWidget* parent)
{
    auto* text = new QLabel(message, parent);
    text->setObjectName(QStringLiteral("message"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // At least 395 x 94 pixels, whatever the layout offers.
    text->setMinimumSize(395, 94);
    return text;
}

}  // namespace zelvora
