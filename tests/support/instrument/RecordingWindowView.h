#pragma once
// Stands in for a main window while it lives: the view of the window object
// of a slot that writes what the window was asked to do into calls ("chart
// 2", "source 2", "items 2 on", "menus 2"), and answers the select-calibration command with the
// function the test gives. The program's instance number is 3 meanwhile.

#include "instrument/WindowContext.h"
#include "util/ProgramFolders.h"
#include "util/UserServices.h"

#include <QStringList>
#include <functional>
#include <utility>

class RecordingWindowView : public WindowView {
public:
    explicit RecordingWindowView(int slot)
        : m_window(Window(slot)), m_instance(std::exchange(InstanceNumber, 3))
    {
        m_window.SetView(this);
    }
    ~RecordingWindowView() override
    {
        m_window.SetView(nullptr);
        InstanceNumber = m_instance;
    }
    RecordingWindowView(const RecordingWindowView&) = delete;
    RecordingWindowView& operator=(const RecordingWindowView&) = delete;

    void ShowConnectionMenus() override { Note(QStringLiteral("menus %1")); }
    void SetUpChart() override { Note(QStringLiteral("chart %1")); }
    void ShowCalSource() override { Note(QStringLiteral("source %1")); }
    void EnableCalibrationItems(bool on) override
    {
        Note(QStringLiteral("items %1 ") + (on ? QStringLiteral("on") : QStringLiteral("off")));
    }
    int SelectCalibration() override
    {
        Note(QStringLiteral("select %1"));
        return selectCalibration ? selectCalibration(m_window.Slot()) : static_cast<int>(AnswerCancel);
    }

    // The calls that start with the given word.
    QStringList CallsOf(const QString& word) const
    {
        QStringList found;
        for (const QString& call : calls) {
            if (call.startsWith(word + u' '))
                found << call;
        }
        return found;
    }

    QStringList calls;
    std::function<int(int slot)> selectCalibration;

private:
    void Note(const QString& call) { calls << call.arg(m_window.Slot()); }

    WindowContext& m_window;
    int m_instance;
};
