/*
 * Writes a window's place and the values of its input controls to the settings store as text, and
 * puts them back. Saving and restoring meet only through names: SectionOf gives the section and
 * ControlSettingKey the key on both sides, so renaming a form or control leaves its stored values
 * unread. ControlValue and ApplyControlValue handle the same five kinds of control and have to
 * change together, or a value is written that nothing can apply. Restoring sets the place first,
 * then the controls.
 */
#include "util/forms/FormPersistence.h"

#include "util/SettingsStore.h"
#include "util/forms/KeepFormOnScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QWidget>
#include <optional>

namespace {

const QString TopKey = QStringLiteral("Top");
const QString LeftKey = QStringLiteral("Left");
const QString WidthKey = QStringLiteral("Width");
const QString HeightKey = QStringLiteral("Height");

// Qt's own inner parts of a control (the edit line of a combo box) carry
// names starting with "qt_" or none at all.
bool IsNamedControl(const QWidget* control)
{
    const QString name = control->objectName();
    return !name.isEmpty() && !name.startsWith(QStringLiteral("qt_"));
}

// An unnamed form falls back to its class name, so two unnamed forms of one class share a section
// and overwrite each other's values.
QString SectionOf(const QWidget* form)
{
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className())
                                        : form->objectName();
}

// Text that is not a whole number, such as "" or "12.5", gives no value at all, which keeps a
// stored 0 distinct from an unreadable entry.
std::optional<int> StoredInt(const QString& section, const QString& key)
{
    bool ok = false;
    const int value = GetSetting(section, key).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// x() and y() include the window frame while width() and height() do not. These are the same
// measures that move() and resize() take in RestorePlace, so a place survives repeated saving and
// restoring without drifting.
void SavePlace(QWidget* form, const QString& section)
{
    SaveSetting(section, TopKey, QString::number(form->y()));
    SaveSetting(section, LeftKey, QString::number(form->x()));
    if (IsSizableWindow(form)) {
        SaveSetting(section, WidthKey, QString::number(form->width()));
        SaveSetting(section, HeightKey, QString::number(form->height()));
    }
}

void RestorePlace(QWidget* form, const QString& section)
{
    // Nothing stored leaves the window where its opening placed it: a move
    // to its present, not yet framed, position would set its frame above
    // the screen's top.
    const std::optional<int> left = StoredInt(section, LeftKey);
    const std::optional<int> top = StoredInt(section, TopKey);
    // One stored coordinate is enough to move the window: with Left 40 and no Top it goes to x =
    // 40 and keeps its present y.
    if (left || top)
        form->move(left.value_or(form->x()), top.value_or(form->y()));
    if (IsSizableWindow(form)) {
        const QSize size(StoredInt(section, WidthKey).value_or(form->width()),
                         StoredInt(section, HeightKey).value_or(form->height()));
        // A stored width or height of zero or less drops the whole resize, including the other,
        // usable number.
        if (size.width() > 0 && size.height() > 0)
            form->resize(size);
    }
    // Runs even when nothing was stored, so a window that its opening placed off the screen is
    // pulled back too.
    KeepFormOnScreen(form);
}

// The flag handled separates an edit that is really empty, whose "" must be stored, from a kind of
// control that has no value to store, such as a label.
QString ControlValue(const QWidget* control, bool* handled)
{
    *handled = true;
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(control))
        return edit->toPlainText();
    // A combo box is stored by its text, not its index, so the value still finds its entry after
    // the list is reordered.
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* check = qobject_cast<const QCheckBox*>(control))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* option = qobject_cast<const QRadioButton*>(control))
        return option->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    *handled = false;
    return QString();
}

// A stored value that does not fit the control leaves it as it is.
void ApplyControlValue(QWidget* control, const QString& value)
{
    // The setters emit the usual change signals, so slots connected to these controls run during a
    // restore.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        edit->setPlainText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // findText matches the whole text and its case by default. A text no longer in the list is
        // still shown by an editable box, while a fixed list keeps its present choice.
        const int index = combo->findText(value);
        if (index >= 0)
            combo->setCurrentIndex(index);
        else if (combo->isEditable())
            combo->setEditText(value);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        // "1" is ticked; "2" was written for a ticked box before and reads
        // the same.
        bool ok = false;
        // "0" clears the box, "1" and "2" tick it; "3" or "yes" changes nothing.
        const int state = value.trimmed().toInt(&ok);
        if (ok && state >= 0 && state <= 2)
            check->setChecked(state != 0);
    } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
        // Qt refuses to uncheck the checked button of an exclusive group, so within a group it is
        // the "True" of one button that moves the choice, whatever order the buttons are visited
        // in.
        if (value.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            option->setChecked(true);
        else if (value.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            option->setChecked(false);
    }
}

} // namespace

bool IsSizableWindow(const QWidget* form)
{
    // A form whose layout fixes its size counts as fixed even before the
    // layout first runs (a position restored while the form loads).
    const QLayout* layout = form->layout();
    // A size can be fixed in three ways: by the window flag, by the layout's constraint, or by
    // equal minimum and maximum sizes. One of them is enough to keep width and height out of the
    // store.
    return !(form->windowFlags() & Qt::MSWindowsFixedSizeDialogHint) &&
           !(layout && layout->sizeConstraint() == QLayout::SetFixedSize) &&
           form->minimumSize() != form->maximumSize();
}

QString ControlSettingKey(const QString& objectName)
{
    // The first group is greedy, so only the last "_" before closing digits is split off:
    // "Name_1_2" becomes "Name_1 2". A name without such an ending, like "Name_3x", is its own
    // key.
    static const QRegularExpression groupElement(QStringLiteral("^(.+)_(\\d+)$"));
    const QRegularExpressionMatch match = groupElement.match(objectName);
    return match.hasMatch() ? match.captured(1) + u' ' + match.captured(2) : objectName;
}

void SaveWindowPosition(QWidget* form, const QString& section)
{
    if (!form || form->isMinimized() || form->isMaximized() || form->isFullScreen())
        return;
    SavePlace(form, section);
}

void RestoreWindowPosition(QWidget* form, const QString& section)
{
    if (form)
        RestorePlace(form, section);
}

void SaveFormSettings(QWidget* form)
{
    if (!form)
        return;
    const QString section = SectionOf(form);
    SavePlace(form, section);
    // The search goes through all levels of children, so controls inside frames and tabs are
    // included. Names must be unique within the form: two controls with one name share a key, and
    // the later one's value stays.
    for (const QWidget* control : form->findChildren<QWidget*>()) {
        if (!IsNamedControl(control))
            continue;
        bool handled = false;
        const QString value = ControlValue(control, &handled);
        if (handled)
            SaveSetting(section, ControlSettingKey(control->objectName()), value);
    }
}

void RestoreFormSettings(QWidget* form)
{
    if (!form)
        return;
    const QString section = SectionOf(form);
    RestorePlace(form, section);
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (!IsNamedControl(control))
            continue;
        const QString key = ControlSettingKey(control->objectName());
        // The check keeps a control that was never saved at its initial value; without it, it
        // could not be told from one saved as empty text.
        if (HasSetting(section, key))
            ApplyControlValue(control, GetSetting(section, key));
    }
}
