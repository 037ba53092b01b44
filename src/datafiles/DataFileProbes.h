#pragma once
// What the head of a raw or calibrated data file says about its sensor: the
// model, serial number and file type written in its header, or the model
// guessed from the first data lines when it has none. The probes read at most
// the first 301 lines, open and close the file within the call and never fail.

#include "processing/LineDecoder.h"
#include "util/InstUtils.h"

#include <QString>
#include <cstdint>

// Fills identity from the keys "Serial", "FileType", "DeviceType" (model name
// into Model as well), "ID" and "Config". While no model is known, a data line
// gives it, and a Lumivane mu-step line the file type "rmu". Stops at the data
// section of a calibrated file once the model is known. An empty serial becomes
// "unknown". True when the file named a model or one could be guessed; false
// with an empty identity (model unknown) when the file cannot be opened.
bool ReadFileInstrumentInfo(const QString& path, QString& fileType, InstrumentIdentity& identity);

// The device type of a data file: the "DeviceType" key, else the first data
// line that tells the model. Every data line read sets the file type ("rmu"
// for mu-step lines, "raw" for other data lines), so a data line after a
// "FileType" key overrides it. Stops as soon as type, file type and serial are
// known, or at the data section of a file whose head says "FileType=dat";
// a missing serial gives "unknown". DeviceUnknown with empty texts when
// the file cannot be opened.
DeviceType ProbeFileType(const QString& path, QString& fileType, QString& serial);

// The lines whose samples a file holds: in a file whose head shows it a raw
// file (its header says so, or its first data lines are the sensor's
// records), the sensor's records only; in a mu-step file, or one whose head
// tells neither, any line of the model.
LineSource LineSourceOfFile(const QString& path);

// Whether data of one model can be calibrated with a calibration of another:
// either unknown, the same model, x-Corvo data with the calibration of any
// Corvo, or the Fathra-2 with the Nerio-2. An x-Corvo calibration fits no
// a- or c-Corvo data: it would give none of their values.
bool DeviceTypesMatch(DeviceType dataType, DeviceType calibrationType);
