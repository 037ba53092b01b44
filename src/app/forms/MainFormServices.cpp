/*
 * Answers requests about main windows by slot number: a call looks up the slot's form or terminal,
 * passes the work on, and does nothing or returns false where there is none. AllocateWindow makes
 * the form for a free slot but does not show it, so ShowMainWindow has to follow. The constructor
 * installs the object and keeps the one installed before, which the destructor puts back; nested
 * objects must therefore go in the reverse order of their making.
 */
#include "app/forms/MainFormServices.h"

#include "app/forms/MainForm.h"
#include "graphui/forms/SpectrumGraphForm.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/WindowContext.h"
#include "instrument/WindowRegistry.h"
#include "mainwindows/MainWindowSlots.h"
#include "mainwindows/WindowArrangement.h"
#include "util/forms/BringForward.h"

#include <QGuiApplication>
#include <QScreen>

MainFormServices::MainFormServices()
{
    m_previous = InstallMainWindowServices(this);
}

MainFormServices::~MainFormServices()
{
    InstallMainWindowServices(m_previous);
}

int MainFormServices::AllocateWindow()
{
    const int slot = FirstFreeWindowSlot();
    if (slot == NoWindowSlot)
        return NoWindowSlot;
    WindowContext& window = Window(slot);
    RegisterMainWindow(window, new MainForm(window));
    return slot;
}

void MainFormServices::ShowMainWindow(int slot)
{
    MainForm* form = MainFormOf(slot);
    if (!form)
        return;
    form->LoadIfNeeded(); // placed before it first appears
    BringForward(form);
}

void MainFormServices::ShowWindowTitles(int slot)
{
    if (MainForm* form = MainFormOf(slot))
        form->ShowTitles();
}

void MainFormServices::RebuildWindowMenus()
{
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        if (MainForm* form = MainFormOf(slot); form && WindowInUse(slot)) {
            form->BuildWindowMenu();
            if (TermulatorForm* terminal = TerminalOf(Window(slot)))
                terminal->BuildWindowMenu();
        }
    }
}

bool MainFormServices::IsTerminalVisible(int slot)
{
    const TermulatorForm* terminal = TerminalOf(Window(slot));
    return terminal && terminal->isVisible();
}

namespace {

// Places a window's frame at a rectangle of the screen.
void PlaceWindow(QWidget* window, const QRect& place)
{
    window->showNormal();
    // resize() sets the size without the frame, so the frame's share is taken off first: with a
    // frame 16 by 39 larger than the window, a place of 800 by 600 gives 784 by 561. move() counts
    // the frame in and needs no such correction.
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    window->resize(place.size() - frameExtra);
    window->move(place.topLeft());
}

} // namespace

void MainFormServices::ArrangeWindows(int mode)
{
    const std::vector<ArrangedWindow> order = ArrangementOrder();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (order.empty() || !screen)
        return;
    // places[k] belongs to order[k], so one index walks both lists.
    const std::vector<QRect> places = ArrangementPlaces(mode, int(order.size()), screen->availableGeometry());
    for (size_t k = 0; k < order.size(); ++k) {
        if (!order[k].Spectrum) {
            if (MainForm* form = MainFormOf(order[k].Slot))
                PlaceWindow(form, places[k]);
        } else {
            PlaceSpectrumWindow(Window(order[k].Slot), places[k]);
        }
    }
}

void MainFormServices::StoreWindowPosition(int slot)
{
    if (MainForm* form = MainFormOf(slot))
        form->StorePosition();
}

void DiscardMainWindows()
{
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        // An empty slot gives a null form, which delete accepts.
        MainForm* form = MainFormOf(slot);
        MarkWindowUnloaded(Window(slot));
        delete form;
    }
}
