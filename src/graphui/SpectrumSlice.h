#pragma once
// One time slice of the parent chart across the spectrum's channels: the
// values of one point of the parent chart (one sample, at one depth or time),
// or their average over a selected range of points, and the label that says
// where the slice was taken.
//
// Only points in use are read (LastPoint; the capacity beyond holds no data):
// a point or a range beyond them is pulled back to the last one, and a parent
// without points gives nothing to show. A range runs from its start to start
// + length, both included (a start below 1 counts from 1); values that could
// not be computed (1E+308, or anything else that is not drawn) are left out
// of its average, and a range without any value leaves that spectrum point
// undrawn (SpectrumNoValue). The parent's values are read where they lie,
// never copied.

#include "graphui/SpectrumChannels.h"

#include <QLocale>
#include <QString>
#include <span>
#include <vector>

class ChartControl;
class ChartGroup;

// A spectrum point without a value: not drawn.
inline constexpr double SpectrumNoValue = 1E+308;

// Where the slice is taken: the slider's value and its selection.
struct SpectrumSliceRequest {
    int value = 1;  // the point shown while no range is selected
    int start = 0;  // the selection's first point
    int length = 0; // 0: no range, a single point
};

struct SpectrumSlice {
    // False when the parent holds no points: nothing to show, and the label
    // stays as it was.
    bool shown = false;
    // The slider's value, pulled back to the last point in use.
    int value = 1;
    // One value per spectrum point, in the order of the points.
    std::vector<double> values;
    // The parent's X at the point ("0.00"), or the range's first and last X
    // ("0.0 to 0.0") for a selection of 2 or more, in the regional form.
    QString pointLabel;
};

SpectrumSlice TakeSpectrumSlice(const ChartGroup& parentGroup, std::span<const SpectrumPoint> points,
                                const SpectrumSliceRequest& request,
                                const QLocale& locale = QLocale::system());

// The slider runs from 1 to the parent's points in use, at least 2.
int SpectrumSliderMaximum(int pointsInUse);

// Lays the spectrum's series out for the points: as many points as the
// spectrum has, all in use, each at its wavelength.
void LayOutSpectrumPoints(ChartControl& spectrum, std::span<const SpectrumPoint> points);

// Writes the slice into series 1 in one batched update; a slice not shown
// leaves every point of series 1 undrawn.
void ShowSpectrumSlice(ChartControl& spectrum, const SpectrumSlice& slice);
