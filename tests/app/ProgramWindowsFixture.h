#pragma once
// Main windows wired as the program wires them (its hooks for the windows,
// the connection, the logs and the parameter dialogs), and every hook given
// back afterwards, so the next test starts from the defaults.

#include "MainWindowFixture.h"
#include "app/forms/ProgramHooks.h"
#include "filecommands/FileCommandHooks.h"
#include "instrument/commands/StartLogging.h"
#include "instrument/connection/ConnectionHooks.h"
#include "optics/ParamsDialogHooks.h"

class ProgramWindowsFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_previousConnectionHooks = InstallConnectionHooks({});
        m_previousDialogHooks = InstallParamsDialogHooks({});
        InstallProgramWindowHooks();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        InstallFileCommandHooks({});
        InstallOpenDataFiles({});
        InstallEnableWindowTick({});
        InstallConnectionHooks(m_previousConnectionHooks);
        InstallParamsDialogHooks(m_previousDialogHooks);
    }

private:
    ConnectionHooks m_previousConnectionHooks;
    ParamsDialogHooks m_previousDialogHooks;
};
