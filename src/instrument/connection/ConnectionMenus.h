#pragma once
// What a window's menus show about its connection: the Instrument menu is
// named after the connected sensor's model, the calibration procedures need a
// connection, and the sigma, backscattering and comparison items are for
// sensors that measure backscattering (not a Fathra/Nerio). The main window
// applies it when UpdateConnectionMenus below asks its view; its terminal
// follows the window's ConnectionMenusChanged.

#include <QString>

class WindowContext;

struct ConnectionMenuState {
    QString InstrumentMenuCaption;   // "&Lumivane-6", or "&Instrument" without a known connected model
    bool CalibrateEnabled = false;   // DoCalMenu, in the main window and the terminal
    bool SigmaParamsEnabled = false; // SigmaParamsItem and bbParamsItem
    bool CompareCalEnabled = false;  // CompareCalItem
};

ConnectionMenuState ConnectionMenusFor(const WindowContext& window);

// After the window's connection or device type changed: the forced refresh
// of its state display, then its titles and menus (WindowView.h), then
// ConnectionMenusChanged for its companions.
void UpdateConnectionMenus(WindowContext& window);
