#pragma once
// What the code below the main window asks of the window on screen: the
// widget that owns the dialogs and questions about the window, whether it is
// the window the user works in, and the choices only the user can make. The
// main window sets its view into its window object (WindowContext::SetView)
// while it lives; until then (and in headless tests) the do-nothing default
// answers: no owner, not in front, nothing chosen.
//
// Calls go down directly; only what lives above the caller's folder comes
// through here. What several windows follow (a line decoded, points added,
// the state display changed, the window closing) is a signal of the window
// object instead.

class QObject;

class WindowView {
public:
    virtual ~WindowView() = default;

    // The window that owns the window's dialogs and questions (a QWidget);
    // nullptr: they are centred on no window.
    virtual QObject* DialogOwner() { return nullptr; }
    // Whether the window is the one the user works in (activated last,
    // directly or through a companion).
    virtual bool IsInFront() { return false; }
};
