#pragma once
// The main windows as the rest of the program asks for them
// (mainwindows/MainWindowServices.h): made by AllocateWindow, brought forward,
// given their titles and Window menus, arranged, their positions stored.
// Installed at start-up for as long as it lives.

#include "mainwindows/MainWindowServices.h"

class MainFormServices final : public MainWindowServices {
public:
    MainFormServices();
    ~MainFormServices() override;
    MainFormServices(const MainFormServices&) = delete;
    MainFormServices& operator=(const MainFormServices&) = delete;

    int AllocateWindow() override;
    void ShowMainWindow(int slot) override;
    void ShowWindowTitles(int slot) override;
    void RebuildWindowMenus() override;
    bool IsTerminalVisible(int slot) override;
    void ArrangeWindows(int mode) override;
    void StoreWindowPosition(int slot) override;

private:
    MainWindowServices* m_previous = nullptr;
};

// Deletes every main window without closing it (no questions, nothing
// stored): what is left when the program ends.
void DiscardMainWindows();
