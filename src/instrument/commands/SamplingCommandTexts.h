#pragma once
// The texts that set a sensor's sampling: the LOG line of a Lumivane or a
// Fathra/Nerio, a Lumivane's shutter line and fluorescence modes, the Corvo's
// one-setting commands, and the texts that make the settings last through a
// power cycle. Numbers typed by the user arrive here as the sensor must get
// them ("." as decimal point: NormalizeNumberText of the box); flags go out
// as 0 or 1. Every text ends with CR.

#include <QString>
#include <QStringList>
#include <cstdint>

struct LumivaneLogSettings {
    float period = 1; // seconds
    QString startDelay = QStringLiteral("0");
    bool sleepWhenMemoryFills = false;
    bool startOnPowerUp = false;
    bool burstMode = false;
    QString warmup = QStringLiteral("0");
    QString burstLength = QStringLiteral("0");
    QString burstInterval = QStringLiteral("0");
    QString totalDuration = QStringLiteral("0");
};

// "LOG," then the period with a blank in front (" .5"), then the other nine
// settings, each after a ",".
QString LumivaneLogLine(const LumivaneLogSettings& settings);

struct ShutterSettings {
    bool enabled = false;
    bool automatic = false;
    QString operateTime = QStringLiteral("6"); // seconds
    bool clockwise = true;
};

// "shutter,..." for a Lumivane with a shutter. Firmware before 1.81 knows
// neither the enabled flag nor the direction and gets a line ending in ",".
QString ShutterLine(const ShutterSettings& settings, const QString& firmware);

// Lumivane-6: one fluorescence channel's mode, "fl<wavelength>,<mode>".
QString FluorescenceModeLine(int wavelength, int mode);

struct NerioLogSettings {
    QString period = QStringLiteral("1");
    QString startDelay = QStringLiteral("0");
    bool startOnPowerUp = false;
    bool burstMode = false;
    QString warmup = QStringLiteral("0");
    QString burstLength = QStringLiteral("0");
    QString burstInterval = QStringLiteral("0");
};

// "LOG,..." of a Fathra/Nerio: no memory-full flag, no total duration, and
// a "," before the CR.
QString NerioLogLine(const NerioLogSettings& settings);

// "Make these settings nonvolatile": the LOG settings (Lumivane, Fathra/
// Nerio) and the fluorescence modes (Lumivane-6).
QString StoreLogText();
QString StoreFlText();

struct CorvoSamplingSettings {
    bool burstMode = false;
    int32_t burstLength = 0;   // seconds
    int32_t burstInterval = 0; // minutes
    QString period = QStringLiteral("1");
    QString startDelay = QStringLiteral("0");
    bool hexFormat = false;
};

// The Corvo's commands, each queued by itself. With burst mode on, the burst
// interval and length come first: the interval grows before the length and
// shrinks after it, against the interval the sensor holds now.
QStringList CorvoSamplingLines(const CorvoSamplingSettings& settings, float currentBurstInterval);

// A single-precision number as the sensor reads it after "LOG,": a blank
// before a value of zero or more ("-" before a negative one), up to 7
// significant digits, "." as decimal point and no zero before it (" .5").
QString SingleWithSignPosition(float value);
