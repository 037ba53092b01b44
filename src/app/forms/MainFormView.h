#pragma once
// The main window as its window object's view (instrument/WindowView.h):
// what the code below asks of the window on screen. The window sets it into
// its window object when it is made and takes it out when it goes.

#include "instrument/WindowView.h"

class MainForm;

class MainFormView : public WindowView {
public:
    explicit MainFormView(MainForm& form);
    ~MainFormView() override;
    MainFormView(const MainFormView&) = delete;
    MainFormView& operator=(const MainFormView&) = delete;

    QObject* DialogOwner() override;
    bool IsInFront() override;

private:
    MainForm& m_form;
};
