// The calibration commands of the main window: select a calibration file for
// the window and save the window's calibration under a new name; and the
// calibration-source box that shows which file the window's calibration
// came from.

#include "app/forms/MainForm.h"

#include "calibration/CalibrationDataClass.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "util/PathUtils.h"
#include "windowregistry/WindowQueries.h"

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

// The box blends into the chart around it. A calibration as stored in a
// shown calibrated file cannot be opened; a calibration file's name is
// underlined and invites a click.
void MainForm::UpdateCalSourceBox()
{
    auto* box = qobject_cast<QLineEdit*>(Control(QStringLiteral("CalSourceBox")));
    if (!box)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Window(m_slot).Plot.Chart->BackgroundColor());
    box->setPalette(palette);
    QFont font = box->font();
    if (CalibrationSourceKind(m_slot) == CalSourceDatFile) {
        box->setText(QStringLiteral("Cal as stored in data file  "));
        font.setUnderline(false);
        box->setEnabled(false);
        box->unsetCursor();
    } else {
        box->setText(QStringLiteral("Cal: ") + GetFileName(CalibrationSourceText(m_slot)));
        font.setUnderline(true);
        box->setEnabled(true);
        box->setCursor(Qt::PointingHandCursor);
    }
    box->setFont(font);
    box->setCursorPosition(0);
    const auto& calibration = InstInfo(m_slot).Calibration;
    box->setToolTip(calibration ? calibration->SourceFile() : QString());
}
