#include "calprocedures/forms/CalMuTab.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/CalSettings.h"
#include "calprocedures/forms/CalGrid.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "util/ConversionUtils.h"

#include <QTableWidget>
#include <QVBoxLayout>

CalMuTab::CalMuTab(CalMasterForm& dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog)
{
    setObjectName(QStringLiteral("MuTab"));
    const CalDialogModel& model = m_dialog.Model();
    m_grid = MakeCalGrid(MuGridLayout(model.PrimaryChannelCount), QStringLiteral("MuGrid"), false, this);
    for (int chan = 0; chan < model.PrimaryChannelCount; ++chan) {
        const QString name = model.InstCal->name(chan);
        SetCalGridText(m_grid, chan + 1, 0, name);
        if (!name.isEmpty())
            SetCalGridText(m_grid, chan + 1, MuGridRhoColumn, DoubleToText(RecallRho(name)));
    }
    FitCalGridWidth(m_grid);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addStretch();
}

void CalMuTab::Arrive()
{
    m_grid->setCurrentCell(m_grid->currentRow(), 0);
}
