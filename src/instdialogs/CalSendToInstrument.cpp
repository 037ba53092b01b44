/*
 * Puts the questions and messages a user sees around the sends to a sensor. Each send passes its
 * step results through Shown, which displays a result and hands back its outcome, and that outcome
 * decides whether a further question or step follows. Where a file name or a retry question has to
 * be added, it goes into a copy of the options, so the caller's options stay unchanged.
 */
#include "instdialogs/CalSendToInstrument.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowRegistry.h"
#include "util/FileDialogs.h"
#include "util/InstUtils.h"
#include "util/UserServices.h"

namespace {

bool UserTriesReadBackAgain()
{
    // Any answer other than AnswerYes counts as Cancel and ends the read-back attempts.
    return AskYesNoCancel(QStringLiteral("Data were not received properly from the instrument.  Check the "
                                         "connections and try again.  If you cancel, you must close the "
                                         "calibration dialog and reconnect to the instrument."),
                          QStringLiteral("Try Again"), QStringLiteral("Cancel"), QString(), AnswerYes,
                          false) == AnswerYes;
}

bool UserWantsItStored(DeviceType model, QObject* owner)
{
    return AskYesNoCancel(QStringLiteral("The calibration has been loaded and verified.  Store it in the ") +
                              DeviceTypeName(model) + QStringLiteral("'s nonvolatile memory?"),
                          QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerYes, true,
                          owner) == AnswerYes;
}

CalSendOutcome Shown(const CalSendResult& result, QObject* owner)
{
    ShowCalSendResult(result, owner);
    return result.outcome;
}

} // namespace

void ShowCalSendResult(const CalSendResult& result, QObject* owner)
{
    for (const QString& message : result.messages)
        ShowErrorMessage(message);
    if (!result.notice.isEmpty())
        AskYesNoCancel(result.notice, QStringLiteral("OK"), QString(), QString(), AnswerYes, true, owner);
}

CalSendOutcome SendToPlurex(CalibrationDataClass&, WindowContext& window, const CalSendOptions& options)
{
    PrepareSendToPlurex(window);
    CalSendOptions withFile = options;
    // Returns Failed without going through Shown, so a declined file choice brings up no message
    // from here.
    if (!SelectCalibrationFile(withFile.calibrationFile, options.owner))
        return CalSendOutcome::Failed;
    return Shown(SendCalFileToPlurex(window, withFile), options.owner);
}

CalSendOutcome SendToLV(const CalibrationDataClass& cal, WindowContext& window, const CalSendOptions& options)
{
    CalSendOptions asking = options;
    asking.tryReadBackAgain = UserTriesReadBackAgain;
    const CalSendOutcome loaded = Shown(LoadCalIntoLV(cal, window, asking), options.owner);
    // Only LoadedNotStored leads to the store question. Any other outcome is returned at once, and
    // answering No returns LoadedNotStored, which tells the caller that the sensor holds the
    // calibration but has not saved it.
    if (loaded != CalSendOutcome::LoadedNotStored || !UserWantsItStored(cal.DeviceType, options.owner))
        return loaded;
    return Shown(StoreCalInLV(window, options), options.owner);
}

CalSendOutcome SendToXCorvo(const CalibrationDataClass& cal, WindowContext& window,
                            const CalSendOptions& options)
{
    return Shown(SendImageToXCorvo(cal, window, options), options.owner);
}
