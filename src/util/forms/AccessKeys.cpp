/*
 * Matches a typed character against the captions of a form's push buttons and clicks the first
 * usable match. HandleAccessKeyPress filters the event, HandleAccessKey searches the buttons, and
 * AccessLetter reads each caption.
 */
#include "util/forms/AccessKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QString>
#include <QWidget>

int AccessLetter(const QString& caption)
{
    // Stops one short of the end, so a trailing "&" names no letter. "Save && E&xit" skips the
    // pair and gives "x".
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') { // "&&" is a plain ampersand
            ++i;
            continue;
        }
        return caption[i + 1].unicode();
    }
    return 0;
}

int HandleAccessKey(QWidget* form, int keyAscii)
{
    // The focus test leaves letters typed into a text field alone.
    if (!form || keyAscii <= 0 || !qobject_cast<QAbstractButton*>(form->focusWidget()))
        return keyAscii;
    const QString typed = QChar(keyAscii).toLower();
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        const int letter = AccessLetter(button->text());
        // Skipped buttons do not use up the letter, so a later usable one can still match.
        if (letter == 0 || !button->isVisible() || !button->isEnabled())
            continue;
        if (QString(QChar(letter)).toLower() == typed) {
            button->click();
            return 0;
        }
    }
    return keyAscii;
}

bool HandleAccessKeyPress(QWidget* form, const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return plain && key->text().size() == 1 && key->text()[0].isPrint() &&
           HandleAccessKey(form, key->text()[0].unicode()) == 0;
}
