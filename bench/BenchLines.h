#pragma once
// What several benchmarks start from: processing parameters as a user
// typically has them, a Lumivane-6 calibration, and Lumivane-6 data lines
// with their checksums.

#include "calibration/CalibrationDataClass.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "util/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <vector>

// Puts back the parameters in force when it was made: a benchmark that
// changes them leaves the next one what it found.
class SavedParameters {
public:
    SavedParameters() = default;
    ~SavedParameters()
    {
        CurrentSigmaParams = m_sigma;
        CurrentBbPrefs = m_prefs;
    }
    SavedParameters(const SavedParameters&) = delete;
    SavedParameters& operator=(const SavedParameters&) = delete;

private:
    const SigmaParams m_sigma = CurrentSigmaParams;
    const bbPrefs m_prefs = CurrentBbPrefs;
};

// The parameters of a user who never changed a setting (the beta columns on),
// read from a settings store of the benchmarks' own, so that nothing the
// person running them has set counts. The program folder with its shipped
// tables is the one of the built program.
inline void UseDefaultParameters(bool includeBeta = true)
{
    static QTemporaryDir store;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    SaveSetting(QStringLiteral("App"), QStringLiteral("Path"),
                QDir::cleanPath(QFileInfo(program).absolutePath() + QStringLiteral("/..")) + u'/');
    SigmaParams sigma;
    LoadSigmaParams(sigma);
    bbPrefs prefs;
    LoadBbPrefs(prefs);
    prefs.IncludeBetaInDatFiles = prefs.IncludeBetaInDatFiles && includeBeta;
    CurrentSigmaParams = sigma;
    CurrentBbPrefs = prefs;
}

inline void UseTypicalParameters()
{
    CurrentSigmaParams = SigmaParams{};
    CurrentSigmaParams.aStarValue = 0.04;
    CurrentSigmaParams.bbTildeValue = 0.015;
    CurrentSigmaParams.gammay = 0.014;
    CurrentSigmaParams.gammad = 0.011;
    CurrentSigmaParams.C = 0.1;
    CurrentSigmaParams.ad400 = 0.01;
    CurrentSigmaParams.p = 0.6;
    CurrentBbPrefs = bbPrefs{};
    CurrentBbPrefs.chi = 1.08f;
    CurrentBbPrefs.MorelFresh = true;
    CurrentBbPrefs.lambda0 = 525;
    CurrentBbPrefs.beta0 = 5.5e-5f;
    CurrentBbPrefs.bb0 = 4.5e-4f;
    CurrentBbPrefs.gammaLambda = 4.32f;
}

inline QString Hex(unsigned value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// The line with the checksum the sensor appends.
inline QString WithChecksum(const QString& body)
{
    unsigned sum = 0;
    for (qsizetype i = 1; i < body.size(); ++i)
        sum += body[i].unicode();
    return body + QStringLiteral("%1").arg(sum % 256, 2, 16, QLatin1Char('0')).toUpper();
}

// `count` Lumivane-6 lines, one second apart, whose counts repeat every 256
// lines, so that the figures are not those of one line repeated.
inline std::vector<QString> Lumivane6Lines(unsigned count)
{
    std::vector<QString> lines;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned k = i % 256;
        QString body = QStringLiteral("*D") + Hex(1600000000 + i, 8);
        for (unsigned chan = 0; chan < 8; ++chan)
            body += Hex(1000 + 37 * k + 101 * chan, 4);
        body +=
            QStringLiteral("12345134") + Hex(2000 + 5 * k, 4) + Hex(150 + i % 20, 2) + QStringLiteral("00");
        lines.push_back(WithChecksum(body));
    }
    return lines;
}

inline void SetUpLumivane6(CalibrationDataClass& cal)
{
    cal.DeviceType = DeviceLumivane6;
    cal.DepthCal = 0.0125f;
    cal.bCalTemp = 20;
    const int16_t wavelengths[] = {412, 440, 488, 510, 532, 595, 470, 695};
    for (int chan = 0; chan < 8; ++chan) {
        cal.Setlambda(chan, wavelengths[chan]);
        cal.SetMu(chan, 1, 2.5e-5);
        cal.SetRNominal(chan, 8000);
        cal.SetbTempCoeff(chan, 0.001);
        cal.Setbeta2bb(chan, 1.1);
        cal.SetSigma(chan, 1, 0.5);
    }
    cal.SetSigmaExp(2, 0.35);
    cal.SetChEx(3, 2);
    cal.SetChEx(6, 4);
    cal.SetChEx(7, 6);
}
