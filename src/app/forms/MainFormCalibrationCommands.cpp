// The calibration commands of the main window: select a calibration file for
// the window and save the window's calibration under a new name; and the
// calibration-source box that shows which file the window's calibration
// came from.

#include "app/forms/MainForm.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "util/PathUtils.h"

#include <QLineEdit>

void MainForm::WireCalibrationCommands()
{
    WireCommand(QStringLiteral("SelectCalItem"), [this] { SelectCalCommand(m_slot); });
    WireCommand(QStringLiteral("SaveCalFileItem"), [this] { SaveWindowCalibration(m_slot); });
}

void MainForm::EnableCalibrationItems(bool enabled)
{
    for (const char* name : {"ViewCalItem", "CompareCalItem", "SaveCalFileItem"})
        SetCommandEnabled(QString::fromLatin1(name), enabled);
}

void MainForm::UpdateCalSourceBox()
{
    auto* box = qobject_cast<QLineEdit*>(Control(QStringLiteral("CalSourceBox")));
    if (!box)
        return;
    const auto& calibration = InstInfo(m_slot).Calibration;
    const QString source = calibration ? calibration->SourceFile() : QString();
    box->setText(QStringLiteral("Cal: ") + GetFileName(source));
    box->setToolTip(source);
}
