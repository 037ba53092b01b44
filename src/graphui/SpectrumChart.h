#pragma once
// The spectrum window's chart apart from its slice: its look taken from the
// parent chart when the window opens, the captured traces, and the two scale
// commands of its Graph menu. Only group 1 is used: series 1 is the current
// slice, series 2 on the captured ones, all sharing the wavelengths of
// series 1.

#include <QString>

class ChartControl;

inline constexpr char SpectrumXTitle[] = "Wavelength (nm)";
// The label series 1 gets at the first capture.
inline constexpr char SpectrumSelectionLabel[] = "Selection";

// One series in group 1 and the parent's look: both interior colours, the
// line width, line pattern and symbol size of the parent's first channel
// (its style 2) for every style with symbols in the style's own line colour,
// the grids of X and Y, the Y range and title; X is titled "Wavelength (nm)".
void TakeParentLook(ChartControl& spectrum, const ChartControl& parent);

// The parent's Y range, as values.
void CopyScalesFromParent(ChartControl& spectrum, const ChartControl& parent);

// Fits X and Y to the data once and keeps that range: the range is fixed at
// what the data give, and the data limits are opened wide.
void AutoScaleSpectrum(ChartControl& spectrum);

// The text the legend dialog proposes for a capture: the point label and the
// unit of the parent's X axis ("12.50 m", "3.0 to 4.5 minutes").
QString CaptureProposal(const QString& pointLabel, const QString& parentXTitle);

// Labels series 1 "Selection" when no series has a label yet; returns whether
// it did.
bool LabelSelectionOnce(ChartControl& spectrum);
// Freezes series 1 as a new series with the label, in its own style's colour.
void CaptureSpectrum(ChartControl& spectrum, const QString& label);
// Removes every captured series and every label.
void ClearCapturedSpectra(ChartControl& spectrum);
