#include "instrument/WindowContext.h"

#include <QCoreApplication>
#include <array>
#include <stdexcept>

namespace {

using WindowArray = std::array<std::unique_ptr<WindowContext>, MainWindowSlotCount>;

WindowArray& Windows()
{
    static WindowArray windows = [] {
        WindowArray made;
        for (int slot = 0; slot < MainWindowSlotCount; ++slot)
            made[static_cast<size_t>(slot)] = std::make_unique<WindowContext>(slot);
        return made;
    }();
    return windows;
}

// An open port holds notifiers of the event dispatcher, which goes away with
// the application object: close the links before that.
void ReleaseWindowLinks()
{
    for (auto& window : Windows())
        window->ReleaseLink();
}

} // namespace

WindowContext::WindowContext(int slot) : m_slot(slot)
{
    Queue.SetMaxSize(WindowQueueSize);
    TerminalQueue.SetMaxSize(WindowQueueSize);
}

SerialLink& WindowContext::Link()
{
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
    fReportErrors = true;
    StatusControls = {};
    ReadOut = {};
    ReleaseLink();
}

WindowContext& Window(int slot)
{
    if (slot < 0 || slot >= MainWindowSlotCount)
        throw std::out_of_range("window slot outside 0..5");
    return *Windows()[static_cast<size_t>(slot)];
}

InstrumentRecord& InstInfo(int slot)
{
    return Window(slot).Record;
}

QString& OutgoingText(int slot)
{
    return Window(slot).OutgoingText;
}

SerialLink& WindowSerialPort(int slot)
{
    return Window(slot).Link();
}

void ResetInstrumentRecordForWindow(int slot)
{
    Window(slot).ResetForNewWindow();
}
