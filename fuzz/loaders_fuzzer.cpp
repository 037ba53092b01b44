// Data files loaded into a window (LoadersHarness.h), each with its last line
// repeated at most 15 times: files of a few lines, read fast.
#include "LoadersHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunLoadersInput(data, size, [](uint8_t code) { return code / 16; });
}
