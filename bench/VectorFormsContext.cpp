// The report's header says which forms of the code written for vector
// registers the benchmarks of this run time: the vector ones where the
// processor takes them (WideVectorFormsChosen), the plain ones elsewhere and
// with KELDAVINE_PLAIN_FORMS=1. The calibration takes its vector form for
// whole blocks of eight channels only.

#include "datafiles/SingleTextVector.h"
#include "processing/ScatteringLanes.h"

#include <benchmark/benchmark.h>

namespace {

const char* FormName(bool vector)
{
    return vector ? "vector" : "plain";
}

const bool reported = [] {
    benchmark::AddCustomContext("calibration_lanes", WideScatteringLanesAvailable()
                                                         ? "vector for whole blocks of eight channels"
                                                         : "plain");
    benchmark::AddCustomContext("number_text", FormName(VectorSingleFieldsAvailable()));
    return true;
}();

} // namespace
