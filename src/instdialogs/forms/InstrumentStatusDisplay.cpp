#include "instdialogs/forms/InstrumentStatusDisplay.h"

#include "instrument/commands/InstrumentStatus.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace {

QString Name(const char* name)
{
    return QString::fromLatin1(name);
}

void SetText(QWidget& form, const char* name, const QString& text)
{
    QWidget* control = form.findChild<QWidget*>(Name(name));
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

void SetVisible(QWidget& form, const char* name, bool visible)
{
    if (QWidget* control = form.findChild<QWidget*>(Name(name)))
        control->setVisible(visible);
}

void SetCaption(QWidget& form, const char* name, const QString& caption)
{
    if (QAction* item = form.findChild<QAction*>(Name(name)))
        item->setText(caption);
}

} // namespace

void ShowInstrumentStatusOn(QWidget& form, const InstrumentStatusNames& names,
                            const SetCommandEnabledFn& setCommandEnabled,
                            const InstrumentStatusControls& shown, bool redrawn)
{
    const auto enable = [&](const char* name, bool enabled) { setCommandEnabled(Name(name), enabled); };
    enable("SaveFileItem", shown.saveEnabled);
    if (names.droppedLinesPanel) {
        if (auto* dropped = form.findChild<QLabel*>(Name(names.droppedLinesPanel))) {
            const QString text = DroppedDataLinesText(shown.droppedDataLines);
            dropped->setText(text);
            dropped->setVisible(!text.isEmpty());
        }
    }
    if (!redrawn)
        return;

    for (const char* name : names.statusTexts)
        SetText(form, name, shown.statusText);
    SetVisible(form, "Start_Button", shown.startVisible);
    enable("Start_Button", shown.startEnabled);
    SetVisible(form, "Stop_Button", shown.stopVisible);
    enable("Stop_Button", shown.stopEnabled);
    enable(names.connectButton, shown.connectEnabled);

    SetCaption(form, "Start_Stop_menu", shown.startStopCaption);
    enable("Start_Stop_menu", shown.startStopEnabled);
    SetCaption(form, "Sleep_menu", shown.sleepCaption);
    enable(names.samplingOptionsItem, shown.samplingOptionsEnabled);
    enable(names.dateTimeItem, shown.dateTimeEnabled);
    enable(names.transferItem, shown.transferEnabled);
    enable("Baud_menu", shown.baudEnabled);
    for (const char* name : {"Sleep_menu", "Disconnect_menu", "Inst_Status_menu"})
        enable(name, shown.portCommandsEnabled);
    for (const char* name : names.menus) {
        if (auto* menu = form.findChild<QMenu*>(Name(name)))
            menu->menuAction()->setEnabled(shown.menusEnabled);
    }
    for (const char* name : names.samplingPanels) {
        if (auto* panel = form.findChild<QLabel*>(Name(name)))
            panel->setEnabled(shown.samplingPanelsEnabled);
    }
    for (const char* name : names.connectedPanels)
        SetVisible(form, name, shown.terminalPanelsVisible);
}
