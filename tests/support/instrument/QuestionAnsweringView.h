#pragma once
// The window's own view in tests that connect sensors to a window without
// its main form.

#include "datafiles/LogFileSet.h"
#include "instrument/WindowContext.h"
#include "instrument/WindowView.h"
#include "instrument/link/SerialPorts.h"
#include "instrument/link/WindowLogs.h"
#include "util/UserServices.h"

#include <QStringList>
#include <functional>

// The question about the earlier sensor's data is answered with `answer`,
// after `meanwhile` ran (what happens while the question is open); an answer
// other than Cancel closes the logs as the window does, while the hand-over
// still stands.
struct QuestionAnsweringView : WindowView {
    int CloseEarlierSensorData(const InstrumentIdentity& earlier) override
    {
        asked << DeviceTypeName(earlier.DeviceType) + u' ' + earlier.Serial;
        const PortWatch port(*window);
        if (meanwhile)
            meanwhile();
        if (answer == AnswerCancel || port.WentMeanwhile())
            return AnswerCancel;
        CloseRawLog(window->Record.Files);
        CloseDatLog(window->Record.Files);
        window->OnPort.LogsClosed();
        window->Record.UnsavedData = false;
        return answer;
    }
    WindowContext* window = nullptr;
    int answer = AnswerCancel;
    std::function<void()> meanwhile;
    QStringList asked; // the sensors whose data the window was asked to close
};

// The earlier sensor's data are closed when another sensor connects, and no
// connect dialog is ever shown: those it is asked to show are counted.
struct HandingOverView : QuestionAnsweringView {
    HandingOverView() { answer = AnswerYes; }
    int ShowConnectDialog() override
    {
        ++connectDialogs;
        return AnswerCancel;
    }
    int connectDialogs = 0;
};
