#pragma once
// Main windows wired as the program wires them (its hooks for the windows
// and the parameter dialogs), and every hook given
// back afterwards, so the next test starts from the defaults.

#include "MainWindowFixture.h"
#include "app/forms/ProgramHooks.h"
#include "optics/ParamsDialogHooks.h"

class ProgramWindowsFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_previousDialogHooks = InstallParamsDialogHooks({});
        InstallProgramWindowHooks();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        InstallParamsDialogHooks(m_previousDialogHooks);
    }

private:
    ParamsDialogHooks m_previousDialogHooks;
};
