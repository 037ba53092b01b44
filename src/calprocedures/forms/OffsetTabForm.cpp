#include "calprocedures/forms/OffsetTabForm.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/CalSession.h"
#include "calprocedures/forms/ProcedureWidgets.h"
#include "util/ConversionUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int Gains = 5;

QStringList OffsetHeadings(DeviceType model)
{
    QStringList headings{QStringLiteral("Channel"), QStringLiteral("Gain"),   QStringLiteral("Signal"),
                         QStringLiteral("N"),       QStringLiteral("Uncert"), QStringLiteral("Dark")};
    if (IsLumivane(model))
        headings << QStringLiteral("Nom");
    if (model == DeviceLumivane6)
        headings << QStringLiteral("Fl Dark");
    return headings;
}

QPushButton* MakeButton(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

} // namespace

OffsetTabForm::OffsetTabForm(CalSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_procedure(session, *this)
{
    setObjectName(QStringLiteral("OffsetTab"));
    m_message = MakeProcedureMessage(QStringLiteral("OffsetMessage"), this);
    m_grid = MakeProcedureGrid(QStringLiteral("OffsetGrid"), OffsetHeadings(session.InstrumentModel),
                               session.ChannelCount * Gains, this);
    for (int c = 0; c < session.ChannelCount; ++c) {
        // The channel's name once for its five rows.
        SetGridText(m_grid, 1 + Gains * c, 0, session.InstCal.name(c));
        m_grid->setSpan(Gains * c, 0, Gains, 1);
        for (int g = 1; g <= Gains; ++g)
            SetGridText(m_grid, g + Gains * c, 1, DoubleToText(g));
    }
    SetGridText(m_grid, 1, OffsetProcedure::FirstColumn, QStringLiteral("-00000"));
    FitGridToRows(m_grid, 3 * Gains); // three channels at a time
    SetGridText(m_grid, 1, OffsetProcedure::FirstColumn, QString());

    m_start = MakeButton(QStringLiteral("OffsetStartButton"), QStringLiteral("Start"), this);
    m_undo = MakeButton(QStringLiteral("OffsetRestartButton"), QStringLiteral("Undo"), this);
    m_quit = MakeButton(QStringLiteral("OffsetStopButton"), QStringLiteral("Quit"), this);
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

void OffsetTabForm::SetMessage(const QString& text, MessageTone tone)
{
    ShowProcedureMessage(m_message, text, tone);
}

QString OffsetTabForm::Message() const
{
    return m_message->text();
}

void OffsetTabForm::SetCell(int row, int column, const QString& text)
{
    SetGridText(m_grid, row, column, text);
}

void OffsetTabForm::SetCellTone(int row, int column, CellTone tone)
{
    SetGridTone(m_grid, row, column, tone);
}

void OffsetTabForm::SetBusy(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void OffsetTabForm::SetRunning(bool running)
{
    m_start->setEnabled(!running);
    m_undo->setEnabled(running);
    m_quit->setEnabled(running);
}
