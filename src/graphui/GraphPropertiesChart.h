#pragma once
// The graph properties dialog's work on a chart: loading its controls from
// the chart (and, for a main window, from the window's plot variables and
// legend), and applying them back, one section or all, in one batched update
// of the chart.

#include "graphui/GraphPropertyValues.h"

#include <QStringList>

// What the dialog shows besides the values: captions and which controls
// take input.
struct GraphPropertiesLayout {
    QString dataCaption = QStringLiteral("Scattering");
    bool dataAutoEnabled = true;
    bool attenuationEnabled = true; // the Y2 frame: off while group 2 holds no series
    bool depthEnabled = true;
    bool timeEnabled = true;
};

// Fills the controls from the chart. A colour the chart does not hold as a
// plain colour leaves its button as it was, and so does a symbol shape
// without a name in the marker lists.
GraphPropertiesLayout LoadPropertiesFromChart(const GraphTarget& target, GraphPropertyValues& values);

// Applies a section (or all) to the chart. On a main window the ranges
// repair themselves (a minimum at or above its maximum moves the maximum up)
// and the repaired maximum is written back into its box; a spectrum's Y range
// is applied as typed. A box that does not hold a finite number counts as 0
// and is set to "0": the result names each such box for the user.
QStringList ApplyGraphProperties(const GraphTarget& target, GraphSection section,
                                 GraphPropertyValues& values);
