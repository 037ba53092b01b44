#pragma once
// A window's tick driven by hand: fake links, a fresh context in every slot,
// and what the tick's steps do to a window noted in steps: its handled input
// as the terminal follows it ("terminal 2"), the state display as the
// window's view sees it ("status 2"), and the live-line stage by the lines
// it decodes ("live 2").

#include "chart/ChartSetup.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "support/FakeSerialLink.h"
#include "support/instrument/SensorWindows.h"

#include <QStringList>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class TickFixture : public ::testing::Test {
protected:
    // A window's view that notes the steps reaching the window; a step's
    // function, when a test sets one, runs as the step reaches the window
    // (onTerminal as the window tells its handled input).
    class StepView : public WindowView {
    public:
        StepView(TickFixture& fixture, int slot) : m_fixture(fixture), m_slot(slot)
        {
            Window(slot).SetView(this);
        }
        ~StepView() override { Window(m_slot).SetView(nullptr); }
        StepView(const StepView&) = delete;
        StepView& operator=(const StepView&) = delete;

        void ShowInstrumentStatus(const InstrumentStatusControls&, bool) override
        {
            m_fixture.Note("status", m_slot);
            if (onStatus)
                onStatus();
        }

        std::function<void()> onTerminal;
        std::function<void()> onStatus;

    private:
        TickFixture& m_fixture;
        int m_slot;
    };

    void SetUp() override
    {
        ResetWindows();
        for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
            views[size_t(slot)] = std::make_unique<StepView>(*this, slot);
            QObject::connect(&Window(slot), &WindowContext::InputHandled, &m_receiver, [this, slot] {
                Note("terminal", slot);
                if (views[size_t(slot)]->onTerminal)
                    views[size_t(slot)]->onTerminal();
            });
            QObject::connect(&Window(slot), &WindowContext::LineDecoded, &m_receiver,
                             [this, slot] { Note("live", slot); });
        }
    }
    void TearDown() override
    {
        for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
            QObject::disconnect(&Window(slot), nullptr, &m_receiver, nullptr);
            views[size_t(slot)].reset();
        }
        ResetWindows();
    }

    static void ResetWindows()
    {
        for (int slot = 0; slot < MainWindowSlotCount; ++slot)
            ResetWindow(slot);
    }

    // A window of the slot with its port open, talking to a sensor of the type.
    FakeSerialLink& OpenWindow(int slot, DeviceType deviceType)
    {
        WindowContext& window = Window(slot);
        window.Record.Instrument.DeviceType = deviceType;
        window.Link().SetCommPort(int16_t(slot + 1));
        window.Link().SetPortOpen(true);
        window.OnPort.SensorBecameOwn(window.Record.Instrument); // the window's sensor is on the port
        return AsFake(window.Link());
    }

    // The window gets a chart laid out for its sensor, so that its live-line
    // stage takes queued lines.
    void GiveChart(int slot)
    {
        Window(slot).Plot.Chart = &charts[size_t(slot)];
        SetUpChartForInstrument(Window(slot));
    }

    void Note(const char* step, int slot)
    {
        steps << QStringLiteral("%1 %2").arg(QLatin1String(step)).arg(slot);
    }

    ScopedFakeSerialLinks links{{1, 2, 3, 4, 5, 6}};
    QStringList steps;
    std::array<ChartControl, MainWindowSlotCount> charts;
    std::array<std::unique_ptr<StepView>, MainWindowSlotCount> views;

private:
    QObject m_receiver;
};
