// Data files loaded into a window (LoadersHarness.h), each with its last line
// repeated 1000 to 3550 times: long enough for the group questions, the
// progress steps and their Stop.
#include "LoadersHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunLoadersInput(data, size, [](uint8_t code) { return 1000 + code * 10; });
}
