#pragma once
// The sigma display choice of a main window: its legend panel offers "No
// Sigma" (bb without sigma correction) and "Sigma Correct". The live tick and
// the file loaders plot the chosen bb (PlotState::NoSigma); a change also
// replots what the window shows.

class WindowContext;

// What the window has to plot again after the choice changed.
enum class SigmaReplot {
    Nothing, // live data (only the points to come follow the choice), or no change
    RawFile, // the shown group of the window's raw file (Files.LoadedRawFile)
    DatFile, // the shown group of the window's calibrated file (Files.LoadedDatFile)
};

// The choice of the window becomes "No Sigma" (noSigma) or "Sigma Correct".
// A Corvo window holds both bb traces in its chart and exchanges them at
// once; any other window that shows a file returns which file the caller is
// to reload (its loader rereads the shown group with the new choice). A
// choice already in force changes nothing.
SigmaReplot ChangeSigmaChoice(WindowContext& window, bool noSigma);
