// The file commands of the main window: Save and Close, and what the window
// shows of its logs (the Close items, the sigma choice while a Lumivane logs).

#include "app/forms/MainForm.h"

#include "filecommands/LogFiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

void MainForm::WireFileCommands()
{
    WireCommand(QStringLiteral("CloseFile_menu"), [this] { CloseFileCommand(m_slot); });
    WireCommand(QStringLiteral("CloseFileButton"), [this] { CloseFileCommand(m_slot); });
    WireCommand(QStringLiteral("SaveFileItem"), [this] { SaveFileMenuCommand(m_slot); });
}

void MainForm::ShowFileControls(bool logsOpen, bool sigmaLocked)
{
    SetCommandEnabled(QStringLiteral("CloseFile_menu"), logsOpen);
    SetCommandEnabled(QStringLiteral("FileHeaderMenu"), false);
    if (QWidget* button = Control(QStringLiteral("CloseFileButton")))
        button->setVisible(logsOpen);
    for (const char* name : {"SigmaOption_0", "SigmaOption_1"}) {
        if (QWidget* option = Control(QString::fromLatin1(name)))
            option->setEnabled(!sigmaLocked);
    }
    // The menu items choose the same options, so they are locked with them.
    for (const char* name : {"SigmaOffItem", "SigmaOnItem"})
        SetCommandEnabled(QString::fromLatin1(name), !sigmaLocked);
}

void MainForm::SetChannelName(int channel, const QString& name)
{
    if (auto* box = qobject_cast<QLineEdit*>(Control(QStringLiteral("Channel_Text_%1").arg(channel))))
        box->setText(name);
}

QString MainForm::ChannelName(int channel) const
{
    auto* box = qobject_cast<QLineEdit*>(Control(QStringLiteral("Channel_Text_%1").arg(channel)));
    return box ? box->text() : QString();
}

void MainForm::ShowStartTime(const QString& text)
{
    // The panel widens to the regional date and time it shows, as it does
    // for live data.
    if (auto* panel = qobject_cast<QLabel*>(Control(QStringLiteral("StatusPanel_6")))) {
        panel->setText(text);
        panel->setMinimumWidth(std::max(panel->minimumWidth(), panel->sizeHint().width()));
    }
}
