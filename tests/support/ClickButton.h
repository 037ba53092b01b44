#pragma once
// Clicking a button as a person does. An option button or check box that a
// layout stretches only reacts on its indicator and caption, so the mouse goes
// to the start of the control rather than to its middle.

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

inline void ClickButton(QAbstractButton* button)
{
    const bool indicator = qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button);
    const QPoint at = indicator
                          ? QPoint(std::min(button->height() / 2, button->width() / 2), button->height() / 2)
                          : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}
