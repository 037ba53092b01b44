/*
 * Builds the offset run's tab and serves as the screen the run writes to. Button clicks go to
 * m_procedure, which answers through the view functions that this class and its base implement.
 * Channel names come from the session's new data and are written again when the model reports a
 * changed channel layout. SetRunning keeps Start in the opposite state to Undo and Quit.
 */
#include "calprocedures/forms/OffsetTabForm.h"

#include "calibration/CalibrationDataClass.h"
#include "calibration/GainSettings.h"
#include "calprocedures/dialog/CalSession.h"
#include "calprocedures/forms/ProcedureWidgets.h"
#include "util/ConversionUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// m_procedure receives this view while m_message and m_grid are still null, so its constructor may
// keep the reference but must not write to the view.
OffsetTabForm::OffsetTabForm(CalSession& session, QWidget* parent)
    : ProcedureTab(parent), m_session(session), m_procedure(session, *this)
{
    setObjectName(QStringLiteral("OffsetTab"));
    m_message = MakeProcedureMessage(QStringLiteral("OffsetMessage"), this);
    m_grid = MakeProcedureGrid(QStringLiteral("OffsetGrid"),
                               OffsetGridLayout(session.InstrumentModel, session.ChannelCount), this);
    ShowChannelNames();
    connect(&session.Model, &CalDialogModel::ChannelLayoutChanged, this, [this](bool linksChanged) {
        ShowChannelNames();
        if (linksChanged)
            m_procedure.ShowMeasuredOffsets();
    });
    for (int c = 0; c < session.ChannelCount; ++c) {
        // The channel's name once for its five rows.
        m_grid->setSpan(GainCount * c, 0, GainCount, 1);
        // Gain g of channel c lies in grid row g + GainCount * c, below heading row 0: with five
        // gains, gain 3 of channel 2 is row 13. setSpan counts table rows from 0, so that
        // channel's block starts there at 10.
        for (int g = FirstGain; g <= LastGain; ++g)
            SetGridText(m_grid, g + GainCount * c, 1, DoubleToText(g));
    }
    // Sized with the widest values of a run in place (signal, N, uncertainty,
    // then offsets), so the columns do not jump once the run fills them.
    const QStringList widest{QStringLiteral("00000"), QStringLiteral("0000"), QStringLiteral("000.0")};
    for (int column = OffsetProcedure::FirstColumn; column < m_grid->columnCount(); ++column) {
        const int i = column - OffsetProcedure::FirstColumn;
        SetGridText(m_grid, 1, column, i < widest.size() ? widest[i] : QStringLiteral("-00000"));
    }
    FitGridToRows(m_grid, 3 * GainCount); // three channels at a time
    // Clearing the samples keeps the widths, because SetGridText returns on empty text before it
    // looks at the column.
    for (int column = OffsetProcedure::FirstColumn; column < m_grid->columnCount(); ++column)
        SetGridText(m_grid, 1, column, QString());

    m_start = MakeProcedureButton(QStringLiteral("OffsetStartButton"), QStringLiteral("Start"), this);
    m_undo = MakeProcedureButton(QStringLiteral("OffsetRestartButton"), QStringLiteral("Undo"), this);
    m_quit = MakeProcedureButton(QStringLiteral("OffsetStopButton"), QStringLiteral("Quit"), this);
    m_undo->setEnabled(false);
    m_quit->setEnabled(false);
    connect(m_start, &QPushButton::clicked, this,
            [this] { m_session.Host().RunProcedure([this] { m_procedure.Start(); }); });
    connect(m_undo, &QPushButton::clicked, this, [this] { m_procedure.Undo(); });
    connect(m_quit, &QPushButton::clicked, this, [this] { m_procedure.Quit(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {m_start, m_undo, m_quit})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_grid, 1, Qt::AlignHCenter);
    layout->addLayout(buttons);
    ShowProcedureMessage(m_message, QString(), MessageTone::Normal);
}

// Each name goes in the first row of its channel's block, the cell that the span shows: channel 2
// writes row 11.
void OffsetTabForm::ShowChannelNames()
{
    for (int c = 0; c < m_session.ChannelCount; ++c)
        SetGridText(m_grid, 1 + GainCount * c, 0, m_session.NewCal.name(c));
}

void OffsetTabForm::SetRunning(bool running)
{
    m_start->setEnabled(!running);
    m_undo->setEnabled(running);
    m_quit->setEnabled(running);
}
