#pragma once
// Main windows wired as the program wires them (its hooks for the windows),
// and every hook given back afterwards, so the next test starts from the
// defaults.

#include "MainWindowFixture.h"
#include "app/forms/ProgramHooks.h"

class ProgramWindowsFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        InstallProgramWindowHooks();
    }
};
