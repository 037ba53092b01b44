#pragma once
// Main windows as the code below them sees them, without any window: a test
// says which slots are in use and which terminals are shown, and the fake
// records what it was asked to do.

#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

class FakeMainWindows final : public MainWindowServices {
public:
    FakeMainWindows() { m_previous = InstallMainWindowServices(this); }
    ~FakeMainWindows() override
    {
        InstallMainWindowServices(m_previous);
        for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
            MarkWindowUnloaded(Window(slot));
            Window(slot).ResetForNewWindow();
        }
    }
    FakeMainWindows(const FakeMainWindows&) = delete;
    FakeMainWindows& operator=(const FakeMainWindows&) = delete;

    // A window loaded into the slot, with a fresh context.
    void Open(int slot)
    {
        m_forms.push_back(std::make_unique<QObject>());
        WindowContext& window = Window(slot);
        RegisterMainWindow(window, m_forms.back().get());
        window.ResetForNewWindow();
        MarkWindowLoaded(window);
    }

    int AllocateWindow() override { return FirstFreeWindowSlot(); }
    void ShowMainWindow(int slot) override { shown << slot; }
    void ShowWindowTitles(int slot) override { titlesShown << slot; }
    void RebuildWindowMenus() override { ++menuRebuilds; }
    bool IsTerminalVisible(int slot) override { return visibleTerminals.contains(slot); }
    void ArrangeWindows(int mode) override { arranged << mode; }
    void StoreWindowPosition(int slot) override { positionsStored << slot; }

    QList<int> shown;
    QList<int> titlesShown;
    int menuRebuilds = 0;
    QSet<int> visibleTerminals;
    QList<int> arranged;
    QList<int> positionsStored;

private:
    MainWindowServices* m_previous = nullptr;
    std::vector<std::unique_ptr<QObject>> m_forms;
};
