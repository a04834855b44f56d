#pragma once
// Shared bits of the analysis dialog tests: the application object, finding a button
// by its text, and acting on the modal dialog that a call is about to show.

#include "tests/support/GuiTestSupport.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zelvora::test {

inline QAbstractButton* buttonWithText(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The texts of the dialog's labels that show text, in creation order.
inline QStringList labelTexts(QWidget* dialog)
{
    QStringList texts;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            texts << l->text();
    return texts;
}

// Once a modal dialog is up, hands it to act (which should close it).
inline void whenModalShown(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act]() {
        if (QWidget* w = QApplication::activeModalWidget())
            act(w);
        else
            whenModalShown(act);
    });
}

}  // namespace zelvora::test
