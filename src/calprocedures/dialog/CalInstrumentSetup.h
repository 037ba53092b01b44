#pragma once
// The sensor and the main window around a calibration: what the sensor is
// told when the calibration dialog opens and closes, and which of the
// window's channel traces a procedure shows.

#include "util/InstUtils.h"

class WindowContext;

// The sensor (of the model the window had when the dialog opened) gets
// ready for the procedures: a Corvo sends decimal records;
// a Lumivane-6 is first asked how its fluorescence channels are set (so they
// can be put back), then every Lumivane stops adjusting its gains and leaves
// its am mode; then the sensor is powered and stopped. The texts are queued
// whether or not the window is connected. False, with nothing queued, for a
// model that is neither a Lumivane nor a Corvo.
bool SetUpInstrumentForCalibration(DeviceType model, WindowContext& window);

// The sensor goes back to normal operation when the dialog closes: a
// Lumivane-6 gets its fluorescence settings back, a Lumivane adjusts its
// gains again from gain 3, a Corvo goes back to gain 0.
void RestoreInstrumentSettings(DeviceType model, WindowContext& window);

// Ticks the window's channel boxes for a procedure on the given calibration
// parts: the backscattering channels always; the fluorescence channels off
// for mu and gains; for offsets on (Lumivane) or, on a Corvo, the two
// attenuation traces off. A box that changes shows or hides its trace.
void TurnOnGraphChannels(WindowContext& window, int calParts);
