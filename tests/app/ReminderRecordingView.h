#pragma once
// A main window whose calibration reminder is noted instead of shown (the
// test calibrations are old enough for it, and the dialog would wait for a
// person); everything else it shows as the window does. While it lives it is
// the window's view; it gives the window its own view back when it goes, and
// must go before the window does.

#include "app/forms/MainForm.h"
#include "app/forms/MainFormView.h"
#include "instrument/WindowContext.h"

#include <QStringList>

class ReminderRecordingView : public MainFormView {
public:
    explicit ReminderRecordingView(MainForm& form)
        : ReminderRecordingView(form, &Window(form.FormIndex()).View())
    {
    }
    ~ReminderRecordingView() override { Window(m_slot).SetView(m_previous); }
    ReminderRecordingView(const ReminderRecordingView&) = delete;
    ReminderRecordingView& operator=(const ReminderRecordingView&) = delete;

    void ShowCalReminder(const QString& serial, const QString&, double) override { reminded << serial; }

    QStringList reminded;

private:
    ReminderRecordingView(MainForm& form, WindowView* previous)
        : MainFormView(form), m_slot(form.FormIndex()), m_previous(previous)
    {
    }

    int m_slot;
    WindowView* m_previous;
};
