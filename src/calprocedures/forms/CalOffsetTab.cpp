#include "calprocedures/forms/CalOffsetTab.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/forms/CalGrid.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "util/ConversionUtils.h"

#include <QTableWidget>
#include <QVBoxLayout>

CalOffsetTab::CalOffsetTab(CalMasterForm& dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog)
{
    setObjectName(QStringLiteral("OffsetTab"));
    const CalDialogModel& model = m_dialog.Model();
    const bool scrolls = !IsCorvo(model.InstrumentModel);
    m_grid = MakeCalGrid(OffsetGridLayout(model.InstrumentModel, model.ChannelCount),
                         QStringLiteral("OffsetGrid"), scrolls, this);
    for (int chan = 0; chan < model.ChannelCount; ++chan) {
        for (int gain = 1; gain <= 5; ++gain) {
            SetCalGridText(m_grid, OffsetGridRow(chan, gain), 0, model.InstCal->name(chan));
            SetCalGridText(m_grid, OffsetGridRow(chan, gain), 1, DoubleToText(gain));
        }
    }
    MergeEqualCells(m_grid, 0);
    FitCalGridWidth(m_grid);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    if (!scrolls)
        layout->addStretch();
}
