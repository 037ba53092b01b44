/*
 * Lays out the gain run's page and stands between the user and GainProcedure. Clicks go to the
 * procedure, and the procedure steers the page through the view methods, which switch the target
 * picture and enable the buttons. Start goes through the session's host, while OK, Undo and Quit
 * call the procedure directly, since they have to reach a run that is still inside Start.
 */
#include "calprocedures/forms/GainTabForm.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/dialog/CalSession.h"
#include "calprocedures/forms/ProcedureWidgets.h"
#include "calprocedures/forms/TargetPictures.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

GainTabForm::GainTabForm(CalSession& session, QWidget* parent)
    : ProcedureTab(parent), m_session(session), m_procedure(session, *this)
{
    setObjectName(QStringLiteral("GainTab"));
    m_message = MakeProcedureMessage(QStringLiteral("GainMessage"), this);
    // Three text lines high, so the pictures grow with the font.
    const int pictureSize = 3 * fontMetrics().height();
    auto* pictures = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("GainPicture_%1").arg(i));
        picture->setPixmap(TargetPicturePixmap(TargetPicture(i), pictureSize));
        picture->setFixedSize(pictureSize, pictureSize);
        picture->hide();
        // All three pictures share one cell, so ShowTargetPicture swaps them in place.
        pictures->addWidget(picture, 0, 0);
        m_pictures[size_t(i)] = picture;
    }
    // The place stays when no picture is shown.
    pictures->setColumnMinimumWidth(0, pictureSize);
    pictures->setRowMinimumHeight(0, pictureSize);

    m_grid = MakeProcedureGrid(QStringLiteral("GainGrid"), GainGridLayout(session.PrimaryChannelCount), this);
    ShowChannelNames();
    // Names are written again on a layout change, whatever the signal's flag says.
    connect(&session.Model, &CalDialogModel::ChannelLayoutChanged, this,
            [this](bool) { ShowChannelNames(); });
    // Sized with a five-digit signal, an error and a ratio in place, so the
    // columns do not jump once the run fills them.
    for (int c = 0; c < session.PrimaryChannelCount; ++c) {
        // Grid text rows count from 1, so channel c sits in row c + 1.
        SetGridText(m_grid, c + 1, 1, QStringLiteral("-00000"));
        SetGridText(m_grid, c + 1, 2, QStringLiteral("00.00"));
        for (int column = 3; column <= 6; ++column)
            SetGridText(m_grid, c + 1, column, QStringLiteral("000.00"));
    }
    // The fit has to come after the sample texts are in and before they are cleared, as it
    // measures what the cells hold.
    FitGridToRows(m_grid, session.PrimaryChannelCount);
    for (int c = 0; c < session.PrimaryChannelCount; ++c) {
        for (int column = 1; column <= 6; ++column)
            SetGridText(m_grid, c + 1, column, QString());
    }

    m_start = MakeProcedureButton(QStringLiteral("GainStartButton"), QStringLiteral("Start"), this);
    m_ok = MakeProcedureButton(QStringLiteral("GainOKButton"), QStringLiteral("OK"), this);
    m_undo = MakeProcedureButton(QStringLiteral("GainUndoButton"), QStringLiteral("Undo"), this);
    m_quit = MakeProcedureButton(QStringLiteral("GainStopButton"), QStringLiteral("Quit"), this);
    // The state at rest: only Start can be pressed.
    m_ok->setEnabled(false);
    m_undo->setEnabled(false);
    m_quit->setEnabled(false);
    connect(m_start, &QPushButton::clicked, this,
            [this] { m_session.Host().RunProcedure([this] { m_procedure.Start(); }); });
    connect(m_ok, &QPushButton::clicked, this, [this] { m_procedure.PressOk(); });
    connect(m_undo, &QPushButton::clicked, this, [this] { m_procedure.Undo(); });
    connect(m_quit, &QPushButton::clicked, this, [this] { m_procedure.Quit(); });

    auto* top = new QHBoxLayout;
    top->addWidget(m_message, 1);
    top->addLayout(pictures);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {m_start, m_ok, m_undo, m_quit})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->addStretch();
    ShowProcedureMessage(m_message, QString(), MessageTone::Normal);
}

// A value that matches none of the indexes 0 to 2 hides all three pictures.
void GainTabForm::ShowTargetPicture(TargetPicture picture)
{
    for (int i = 0; i < 3; ++i)
        m_pictures[size_t(i)]->setVisible(i == int(picture));
}

void GainTabForm::ShowChannelNames()
{
    for (int c = 0; c < m_session.PrimaryChannelCount; ++c)
        SetGridText(m_grid, c + 1, 0, m_session.NewCal.name(c));
}

// Sets Undo along with Quit, so a SetUndoEnabled meant to differ has to follow this call. OK is
// left as it is; SetOkEnabled alone governs it during a run.
void GainTabForm::SetRunning(bool running)
{
    m_start->setEnabled(!running);
    m_quit->setEnabled(running);
    m_undo->setEnabled(running);
}

void GainTabForm::SetUndoEnabled(bool enabled)
{
    m_undo->setEnabled(enabled);
}

void GainTabForm::SetOkEnabled(bool enabled)
{
    m_ok->setEnabled(enabled);
    // With the focus on OK the user can confirm from the keyboard. While the tab is not in front
    // the focus stays where it is.
    if (enabled && m_ok->isVisible())
        m_ok->setFocus();
}
