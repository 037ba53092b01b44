#pragma once
// The working copy that the graph properties dialog edits: what its three
// tabs hold ("Graph & Grid", "Data Markers", "Scales"), loaded from a chart or
// from the stored defaults, applied to the chart or stored as defaults. Box
// texts are kept as the user typed them, in the regional number format.

#include "chart/ChannelColors.h"

#include <QString>
#include <array>
#include <cstdint>

class ChartControl;
class WindowContext;

constexpr int GraphChannelCount = 8;

// The parts of the dialog that apply, save and recall separately; All stands
// for the three in this order.
enum class GraphSection : int {
    All = 0,
    Grid = 1,
    Markers = 2,
    Scales = 3,
};
bool Includes(GraphSection chosen, GraphSection part);

// The marker names of the lists, in list order; a shape without a name
// there keeps the list's text, a text not among them draws circles.
extern const std::array<const char*, 4> MarkerNames; // "Circle", "Square", "Triangle", "Cross"

struct GraphChannelValues {
    bool on = true;
    // A colour 0 .. &HFFFFFF, or AutoColorMarker ("Auto").
    int32_t color = 0;
    QString marker = QStringLiteral("Circle");
};

struct GraphRangeValues {
    bool autoMin = false;
    bool autoMax = false;
    QString min = QStringLiteral("0");
    QString max = QStringLiteral("100");
};

struct GraphPropertyValues {
    // "Graph & Grid"
    bool gridOn = true;
    int gridStyle = 0; // 0 "Solid", 1 "Dashed", 2 "Dotted"
    int32_t gridColor = 0;
    int32_t interiorColor = 0xFFFFFF;
    int32_t exteriorColor = 0xFFFFFF;
    // "Data Markers"
    QString markerSize = QStringLiteral("1");
    QString lineWidth = QStringLiteral("1");
    std::array<GraphChannelValues, GraphChannelCount> channels{};
    // "Scales"
    GraphRangeValues depth;
    GraphRangeValues time;
    GraphRangeValues data;  // the Y axis ("Scattering")
    GraphRangeValues data2; // the Y2 axis ("Attenuation/Absorption")
    bool meters = true;
};

// The chart the dialog edits: a main window's (window set) or a spectrum
// window's (window nullptr).
struct GraphTarget {
    ChartControl& chart;
    WindowContext* window = nullptr;
};
