/*
 * Holds the marker names and the rule that All covers every section.
 */
#include "graphui/GraphPropertyValues.h"

const std::array<const char*, 4> MarkerNames = {"Circle", "Square", "Triangle", "Cross"};

bool Includes(GraphSection chosen, GraphSection part)
{
    return chosen == GraphSection::All || chosen == part;
}
