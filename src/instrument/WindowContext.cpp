/*
 * Sets up a window's state, makes its serial link on demand and resets it for the next window. The
 * link is stored with the factory generation it was made under, which Link compares before handing
 * it out. A reset replaces values but carries the shared objects over.
 */
#include "instrument/WindowContext.h"

#include <QCoreApplication>

WindowContext::WindowContext(int slot) : m_slot(slot)
{
    setObjectName(QStringLiteral("Window%1").arg(slot));
    Queue.SetMaxSize(WindowQueueSize);
    TerminalQueue.SetMaxSize(WindowQueueSize);
}

WindowContext::~WindowContext() = default;

SerialLink& WindowContext::Link()
{
    // The static initialiser runs once, so the routine is registered a single time however many
    // windows ask for a link.
    static const bool registered = [] {
        qAddPostRoutine(ReleaseWindowLinks);
        return true;
    }();
    Q_UNUSED(registered);
    if (m_link && m_linkGeneration != SerialLinkFactoryGeneration())
        ReleaseLink();
    if (!m_link) {
        m_link = MakeSerialLink();
        m_linkGeneration = SerialLinkFactoryGeneration();
    }
    return *m_link;
}

void WindowContext::ReleaseLink()
{
    // The link closes its port when it goes.
    m_link.reset();
}

void WindowContext::ResetForNewWindow()
{
    InstrumentRecord fresh;
    // Carried over first, because the move below overwrites the whole record.
    fresh.Calibration = Record.Calibration;
    fresh.DirQueue = Record.DirQueue;
    fresh.Instrument.DeviceType = DeviceUnknown;
    fresh.State = StateNoConnection;
    Record = std::move(fresh);
    OutgoingText.clear();
    CurrentCalFile.clear();
    Queue.SetMaxSize(WindowQueueSize);
    TerminalQueue.SetMaxSize(WindowQueueSize);
    InputCounters = {};
    InputScan = {};
    OnPort.Reset();
    Probed = {};
    fReportErrors = true;
    OperationSensor.reset();
    StatusControls = {};
    ReadOut = {};
    VerifyProgress = {};
    ResetPlot();
    ReleaseLink();
}

void WindowContext::ResetPlot()
{
    // Held aside, since assigning a default PlotState nulls both pointers.
    const QPointer<ChartControl> chart = Plot.Chart;
    const QPointer<ChannelLegend> legend = Plot.Legend;
    Plot = PlotState{};
    Plot.Chart = chart;
    Plot.Legend = legend;
}
