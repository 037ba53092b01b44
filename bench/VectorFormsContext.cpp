// The report's header says which forms of the code written for vector
// registers the benchmarks of this run time: the vector ones where the
// processor has them, the plain ones with KELDAVINE_PLAIN_FORMS=1.

#include "datafiles/SingleTextVector.h"
#include "processing/ScatteringLanes.h"

#include <benchmark/benchmark.h>

namespace {

const char* FormName(bool vector)
{
    return vector ? "vector" : "plain";
}

const bool reported = [] {
    benchmark::AddCustomContext("calibration_lanes", FormName(WideScatteringLanesAvailable()));
    benchmark::AddCustomContext("number_text", FormName(VectorSingleFieldsAvailable()));
    return true;
}();

} // namespace
