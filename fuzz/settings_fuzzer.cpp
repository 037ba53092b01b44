// A damaged or hand-edited settings file read back as the program reads it:
// the folders it remembers and its own folder, the sigma parameters and their
// tables, the backscattering and visibility settings, the file type a save
// dialog starts with, the connect dialog's choices, the user's header, a
// calibration reminder, and a new window's graph defaults with its legend's
// colours. The input is the file; each input is given a modification time of
// its own, so the settings store reads it afresh.
#include "FuzzFixtures.h"
#include "FuzzSupport.h"
#include "chart/ChannelLegend.h"
#include "chart/GraphDefaults.h"
#include "chartcontrol/ChartControl.h"
#include "datafiles/UserHeader.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/CalReminder.h"
#include "instrument/connection/ConnectionSettings.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "optics/TuroSettings.h"
#include "util/FileDialogs.h"
#include "util/ProgramFolders.h"
#include "util/RememberedFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

QString SettingsFile()
{
    return FuzzSandbox() + QStringLiteral("/Keldavine/Keldavine.ini");
}

void WriteSettingsFile(const uint8_t* data, size_t size)
{
    static qint64 inputs = 0;
    QDir().mkpath(FuzzSandbox() + QStringLiteral("/Keldavine"));
    QFile file(SettingsFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.flush();
    // The store rereads a file whose size or time changed; the time alone
    // may not, within one clock tick.
    file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++inputs), QFileDevice::FileModificationTime);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzWindowLinks();
    WriteSettingsFile(data, size);

    LoadRememberedFolders();
    GetAppPath();
    GetTempFolder();
    LoadSigmaParams(CurrentSigmaParams);
    LoadBbPrefs(CurrentBbPrefs);
    LoadTuroSettings(CurrentTuroSettings, TuroEnabled);
    // The save dialog reads the stored file type before it opens; here it
    // is cancelled at once.
    for (const int32_t sourceType : {DialogSaveRawData, DialogSaveDatData, DialogSaveLiveData}) {
        QString chosen;
        bool raw = false;
        bool dat = false;
        int filterIndex = 0;
        SaveFileDialog(nullptr, QString(), chosen, sourceType, raw, dat, filterIndex);
    }
    LoadConnectionSettings();
    UserHeaderLines();
    ReadRemindDate(QStringLiteral("1234"));

    WindowContext& window = Window(0);
    window.ResetForNewWindow();
    ChartControl chart;
    ChannelLegend legend(&chart);
    window.Plot.Chart = &chart;
    window.Plot.Legend = &legend;
    ApplyGraphDefaults(window);
    LoadChannelColors(window);
    window.Plot.Legend = nullptr;
    window.Plot.Chart = nullptr;
    return 0;
}
