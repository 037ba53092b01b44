#pragma once
// The calibration dialog itself on the test window: whatever a test leaves
// open is unloaded as the user's close would, before the window is given
// back.

#include "CalDialogTestWindow.h"

#include "calprocedures/forms/CalMasterForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

class CalDialogTestForm : public CalDialogTestWindow {
protected:
    void TearDown() override
    {
        if (dialog)
            dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CalDialogTestWindow::TearDown();
    }

    QPointer<CalMasterForm> dialog;
};
