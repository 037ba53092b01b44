// A damaged or hand-edited settings file read back as the program reads it:
// the folders it remembers and its own folder, the sigma parameters and their
// tables, the backscattering and visibility settings, the file types of the
// file dialogs, the connect dialog's choices, the user's header, a
// calibration reminder, and a new window's graph defaults. The input is the
// file; each input is given a modification time of its own, so the settings
// store reads it afresh.
#include "FuzzFixtures.h"
#include "FuzzSupport.h"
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
    for (int32_t sourceType = 0; sourceType < 4; ++sourceType)
        FileDialogFilters(sourceType, false);
    LoadConnectionSettings();
    UserHeaderLines();
    ReadRemindDate(QStringLiteral("1234"));

    WindowContext& window = Window(0);
    window.ResetForNewWindow();
    ChartControl chart;
    window.Plot.Chart = &chart;
    ApplyGraphDefaults(Window(0));
    LoadChannelColors(Window(0));
    window.Plot.Chart = nullptr;
    return 0;
}
