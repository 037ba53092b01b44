#include "calprocedures/forms/CalGainTab.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/forms/CalGrid.h"
#include "calprocedures/forms/CalMasterForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

CalGainTab::CalGainTab(CalMasterForm& dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog)
{
    setObjectName(QStringLiteral("GainTab"));
    const CalDialogModel& model = m_dialog.Model();
    m_grid = MakeCalGrid(GainGridLayout(model.PrimaryChannelCount), QStringLiteral("GainGrid"), false, this);
    for (int chan = 0; chan < model.PrimaryChannelCount; ++chan)
        SetCalGridText(m_grid, chan + 1, 0, model.InstCal->name(chan));
    FitCalGridWidth(m_grid);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addStretch();
}
