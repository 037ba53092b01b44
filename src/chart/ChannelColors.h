#pragma once
// Channel colours: the user's choice, or the automatic colour, which is the
// spectrum colour of the channel's wavelength, darkened for every earlier
// channel that got the same colour. A channel's colour lives in its chart
// styles (symbols and line of style channel + 1 in both groups) and in its
// legend colour button.
//
// Colours here are numbers as the settings and the graph dialogs hold them:
// red + 256 x green + 65536 x blue.

#include <QColor>
#include <cstdint>

class WindowContext;

// The colour value that stands for "automatic" (the system's button-face
// colour code, &H8000000F).
constexpr int32_t AutoColorMarker = int32_t(0x8000000Fu);
static_assert(AutoColorMarker == -2147483633);

// The QColor of a colour value 0 to &HFFFFFF; an invalid QColor for any
// other value.
QColor ColorFromValue(int32_t value);
// The colour value of a QColor (an invalid one gives 0).
int32_t ColorValue(const QColor& color);

// The spectrum colour of a wavelength in nm, each byte 255 x (component x
// intensity) ^ gamma; black outside about 367 to 807 nm.
int32_t WavelengthToColor(float wavelength, float gamma);
// Each byte of the colour times the factor, rounded (halves to even).
int32_t ScaleColor(int32_t color, float factor);

// A channel's wavelength in nm: the number its legend name starts with when
// that is above 300, else the calibration's wavelength when above 300, else
// 0. A name number that does not fit 16 bits counts as none.
int16_t ChannelWavelength(WindowContext& window, int channel);
// The automatic colour of a channel of the window (channels 0 to
// 11).
int32_t AutoChannelColor(WindowContext& window, int channel);
// Colours a channel (0 to 11) of the window: AutoColorMarker selects the
// automatic colour and marks the channel automatic; any other value is the
// user's colour.
void SetChannelColor(WindowContext& window, int channel, int32_t color);
// Gives every automatic channel (0 to 7) its automatic colour again, after
// the channel names or the calibration changed.
void RefreshAutoColors(WindowContext& window);
