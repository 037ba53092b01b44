// A main window's life: its load before it first shows, its activation, the
// closing guard, and its unload, after which its slot is free again.

#include "app/forms/MainForm.h"

#include "app/AppSettings.h"
#include "app/ProgramEnd.h"
#include "app/WindowClosing.h"
#include "app/WindowLoading.h"
#include "app/WindowTick.h"
#include "app/forms/MainWindowGeometry.h"
#include "chart/GraphDefaults.h"
#include "chart/PlotAxes.h"
#include "chartcontrol/ChartControl.h"
#include "instdialogs/forms/TransferFilesForm.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectionMenus.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "mainwindows/WindowTitles.h"
#include "util/ConversionUtils.h"
#include "util/SettingsStore.h"

#include <QAction>
#include <QRadioButton>

namespace {

// A stored flag: "True"/"False" in any letter case or a number; any other
// text keeps the default.
bool StoredFlag(const QString& section, const QString& key, bool defaultValue)
{
    const QString text = GetSetting(section, key).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (StartsWithNumber(text))
        return LeadingNumber(text) != 0;
    return defaultValue;
}

bool StoredIsOne(const QString& key)
{
    const QString text = GetSetting(AppSection, key);
    return StartsWithNumber(text) && LeadingNumber(text) == 1;
}

} // namespace

void MainForm::LoadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Load();
}

void MainForm::Load()
{
    const QWidget* base = MainFormOf(ActiveMainFormIndex());
    // A clean record and plot for the slot, and the window's terminal, hidden.
    ResetWindowForLoad(m_window);
    MarkWindowLoaded(m_window);
    MakeTerminal();
    SetActiveMainForm(m_window.Slot());
    RestoreMainWindowGeometry(this, m_window.Slot(),
                              base != this && base && base->isVisible() ? base : nullptr);
    MenuItem(QStringLiteral("CloseWindowMenu"))->setVisible(true);
    EnableGraphCommands(false);
    PrepareChart();
    RecallLastCalibration(m_window);
    ApplyGraphDefaults(m_window);
    if (StoredIsOne(QStringLiteral("ChannelViewOpen")))
        OpenChannelView();
    else
        CloseChannelView();
    ApplyStoredPlotChoices();
    m_window.Plot.Chart->SetIsBatched(false);
    LoadChannelColors(m_window);
    m_timer->start();
    UpdateWindowTitles(m_window);
}

// The chart zooms with the mouse as the program's charts do, and the legend
// panel stands in for its own legend.
void MainForm::PrepareChart()
{
    ChartControl* chart = m_window.Plot.Chart;
    chart->ClearActions();
    for (const ChartActionEntry& entry : ChartControl::StandardZoomActions())
        chart->AddAction(entry.message, entry.modifier, entry.key, entry.action);
    chart->SetLegendShown(false);
}

// The sigma choice and plot mode a new window takes over from the window the
// user worked in last (stored at exit).
void MainForm::ApplyStoredPlotChoices()
{
    const QString section = QStringLiteral("GraphDefaults");
    PlotState& plot = m_window.Plot;
    if (StoredFlag(section, QStringLiteral("Sigma"), true)) {
        findChild<QRadioButton*>(QStringLiteral("SigmaOption_0"))->setChecked(true);
        plot.NoSigma = true;
        MenuItem(QStringLiteral("SigmaOffItem"))->setChecked(true);
        MenuItem(QStringLiteral("SigmaOnItem"))->setChecked(false);
    }
    if (StoredFlag(section, QStringLiteral("VsTime"), false)) {
        VsTimeCommand(m_window);
        MenuItem(QStringLiteral("Vs_Depth_menu"))->setChecked(plot.VsDepth);
        MenuItem(QStringLiteral("Vs_Time_menu"))->setChecked(plot.VsTime);
    }
}

void MainForm::Activated()
{
    SetActiveMainForm(m_window.Slot());
    CurrentWindowIndex = m_window.Slot();
    UpdateConnectionMenus(m_window);
}

int MainForm::PrepToCloseForm()
{
    // A download ends first, as its Stop ends it, so its cast files close
    // whole; its dialog then closes this window again.
    if (auto* download = qobject_cast<TransferFilesForm*>(m_window.Companions.Download.data());
        download && download->EndDownloadThenClose(this))
        return AnswerCancel;
    m_closing = true;
    const int answer = ::PrepToCloseForm(m_window);
    m_closing = false;
    return answer;
}

void MainForm::EnableTick()
{
    if (m_loaded && !m_timer->isActive())
        m_timer->start();
}

void MainForm::StorePosition() const
{
    StoreMainWindowGeometry(this, m_window.Slot());
}

void MainForm::Unload()
{
    m_timer->stop();
    // The companions (the spectrum window, the terminal) close themselves as the
    // window unloads, while it still counts as loaded.
    MarkWindowUnloaded(m_window);
    if (!m_loaded)
        return; // made but never shown
    // The window's link goes with it; its port closes.
    m_window.ReleaseLink();
    StorePosition();
    if (CountOpenWindows() > 0) {
        RebuildWindowMenus();
        return;
    }
    SaveAppSettings();
    EndProgram();
}
