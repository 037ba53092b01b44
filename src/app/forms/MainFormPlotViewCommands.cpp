// The views of a main window's data beside the plot modes: the visibility
// profile of an a-Corvo ("Turo Profile"), the sigma display choice of the
// legend panel with its two Graph menu items, and the spectrum window of a
// Lumivane ("Plot vs Wavelength").

#include "app/forms/MainForm.h"

#include "chart/PlotAxes.h"
#include "chart/PlotWindowControls.h"
#include "chart/SigmaDisplay.h"
#include "filecommands/FileLoadGuard.h"
#include "filecommands/FileLoaders.h"
#include "graphui/forms/SpectrumGraphForm.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"
#include "util/InstUtils.h"
#include "util/UserServices.h"

#include <QAction>
#include <QRadioButton>
#include <QSignalBlocker>

void MainForm::WirePlotViewCommands()
{
    // The item is checkable: after the command (also one that changes
    // nothing) it shows the plot mode again.
    WireCommand(QStringLiteral("Turo_menu"), [this] {
        const QString refusal = TuroCommand(m_window);
        PlotControls(m_window).ShowPlotMode();
        if (!refusal.isEmpty())
            ShowErrorMessage(refusal);
    });

    // The handling runs once per change of selection, however it comes.
    auto* noSigma = findChild<QRadioButton*>(QStringLiteral("SigmaOption_0"));
    connect(noSigma, &QRadioButton::toggled, this, [this](bool checked) { SigmaChoiceChanged(checked); });
    WireCommand(QStringLiteral("SigmaOffItem"), [this] { SelectSigmaOption(0); });
    WireCommand(QStringLiteral("SigmaOnItem"), [this] { SelectSigmaOption(1); });

    WireCommand(QStringLiteral("Vs_Channel_menu"), [this] { SpectrumCommand(); });
}

void MainForm::SelectSigmaOption(int index)
{
    findChild<QRadioButton*>(QStringLiteral("SigmaOption_%1").arg(index))->setChecked(true);
    ShowSigmaChoice();
}

void MainForm::ShowSigmaChoice()
{
    const bool noSigma = findChild<QRadioButton*>(QStringLiteral("SigmaOption_0"))->isChecked();
    MenuItem(QStringLiteral("SigmaOffItem"))->setChecked(noSigma);
    MenuItem(QStringLiteral("SigmaOnItem"))->setChecked(!noSigma);
}

void MainForm::SigmaChoiceChanged(bool noSigma)
{
    if (IsLoadingFile(m_window)) {
        // The file being loaded keeps the choice it started with: the
        // options go back to it.
        const bool inForce = m_window.Plot.NoSigma;
        for (int index : {0, 1}) {
            auto* option = findChild<QRadioButton*>(QStringLiteral("SigmaOption_%1").arg(index));
            const QSignalBlocker blocker(option);
            option->setChecked((index == 0) == inForce);
        }
        ShowSigmaChoice();
        return;
    }
    // Copies: the loaders record the file they load in the same place.
    const QString rawFile = m_window.Record.Files.LoadedRawFile;
    const QString datFile = m_window.Record.Files.LoadedDatFile;
    switch (ChangeSigmaChoice(m_window, noSigma)) {
    case SigmaReplot::RawFile:
        LoadRawFileToGraph(rawFile, true, m_window);
        break;
    case SigmaReplot::DatFile:
        LoadDatFileToGraph(datFile, true, m_window);
        break;
    case SigmaReplot::Nothing:
        break;
    }
    ShowSigmaChoice();
}

void MainForm::SpectrumCommand()
{
    if (!HasSpectralData(m_window.Record.Instrument.DeviceType)) {
        ShowErrorMessage(QStringLiteral("No spectral data available to display."));
        return;
    }
    ShowSpectrumWindow(m_window, !m_window.HasSpectrumWindow());
}
