// The buttons of the Load/Store tab: where the baseline comes from, the
// viewers and the comparison, and where the revised calibration goes. The
// labels say truly where a calibration went: a save that failed or was
// cancelled, or a send that did not reach the sensor, leaves them as they
// were. A baseline that does not come (a file chooser cancelled, a file
// that does not load, a read-out that fails) leaves the baseline as it was
// and what the user typed still typed, whatever they answered before. A
// value the revised viewer refuses holds back both ways out until it is
// mended: the rest would otherwise go out with the field's old value.

#include "calprocedures/forms/CalMasterForm.h"

#include "calibration/CalFileReader.h"
#include "calibration/CalibrationDataClass.h"
#include "calprocedures/dialog/RevisedTypedValues.h"
#include "calview/forms/CalCompareForm.h"
#include "calview/forms/CalibrationForm.h"
#include "filecommands/CalFileSave.h"
#include "instdialogs/CalSendToInstrument.h"
#include "instdialogs/ConnectQuestions.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instrument/WindowContext.h"
#include "util/FileDialogs.h"
#include "util/PathUtils.h"
#include "util/SameFile.h"
#include "util/UserServices.h"

#include <QPushButton>

namespace {

QString FileLabel(const QString& path)
{
    return QStringLiteral("File \"") + GetFileName(path) + u'"';
}

// The subject of the question before a calibration that does not match the
// sensor is sent.
QString MismatchSubject(int32_t differences)
{
    if ((differences & CalPartConfiguration) && (differences & CalPartIdentification))
        return QStringLiteral("configuration and identifying");
    return (differences & CalPartConfiguration) ? QStringLiteral("configuration")
                                                : QStringLiteral("identifying");
}

} // namespace

void CalMasterForm::LoadStoreButtonClicked(const QString& name)
{
    const ProcedureScope running(*this);
    if (name == QLatin1String("GetInstCalButton"))
        GetInstCalButton_Click();
    else if (name == QLatin1String("FileFromButton"))
        FileFromButton_Click();
    else if (name == QLatin1String("ShowSourceButton"))
        ShowBaselineView();
    else if (name == QLatin1String("ShowOutCalButton"))
        ShowRevisedView();
    else if (name == QLatin1String("CompareButton"))
        CompareButton_Click();
    else if (name == QLatin1String("FileToButton"))
        FileToButton_Click();
    else if (name == QLatin1String("ToInstButton"))
        ToInstButton_Click();
}

// The sensor's calibration read again. Its traffic would mix with a
// procedure's commands on the same port: refused while one runs.
void CalMasterForm::GetInstCalButton_Click()
{
    if (m_model.CheckSensorIdle() != AnswerYes || m_model.ConfirmReplaceBaseline() != AnswerYes)
        return;
    WindowContext& window = ParentWindow();
    if (!window.OnPort.IsOwnSensor()) {
        ShowErrorMessage(QStringLiteral(
            "No instrument is connected. Close the calibration dialog box and connect to an instrument."));
        return;
    }
    if (!SensorThere()) {
        ShowErrorMessage(Run().Sensor.AbsenceText());
        return;
    }
    ConnectForm loading(window, this);
    loading.SetLoadCalibration(true);
    loading.setWindowTitle(QStringLiteral("Loading Calibration"));
    loading.show();
    for (const char* button : {"AutoDetect", "OK"}) {
        if (auto* control = loading.findChild<QPushButton*>(QLatin1String(button)))
            control->setEnabled(false);
    }
    loading.SetStatusText(QStringLiteral("Loading Calibration"));
    const ConnectResult result = DoConnect(window, loading, false);
    loading.close();
    ShowConnectMessages(result.messages);
    // Only the dialog's sensor's calibration becomes its baseline.
    if (m_unloaded || result.outcome != ConnectOutcome::Connected || !SensorThere())
        return;
    m_model.ReplaceBaseline(*m_model.InstCal);
}

void CalMasterForm::FileFromButton_Click()
{
    if (m_model.ConfirmReplaceBaseline() != AnswerYes)
        return;
    QString path;
    if (!SelectCalibrationFile(path, this))
        return;
    if (!FileExists(path)) {
        ShowErrorMessage(QStringLiteral("Could not find '") + path + u'\'');
        return;
    }
    const InstrumentRecord& record = ParentWindow().Record;
    if (ParentWindow().OnPort.IsOwnSensor()) {
        QString serial;
        OperationResult opened;
        const DeviceType type = GetCalFileDeviceType(path, serial, opened);
        if (opened.ok && type != record.Instrument.DeviceType) {
            ShowErrorMessage(
                QStringLiteral("The selected calibration file cannot be loaded because it is for a ") +
                DeviceTypeName(type) + QStringLiteral(", but a ") +
                DeviceTypeName(record.Instrument.DeviceType) + QStringLiteral(" is connected."));
            m_model.ApplyBaselineCalibration();
            return;
        }
        if (opened.ok && !SerialNumbersMatch(serial, record.Instrument.Serial)) {
            const QString question = QStringLiteral("The serial number of the file (") + serial +
                                     QStringLiteral(") does not match that of the connected instrument (") +
                                     record.Instrument.Serial + QStringLiteral(").  Use it anyway?");
            if (AskYesNoCancel(question, QStringLiteral("Yes"), QString(), QStringLiteral("Cancel")) !=
                AnswerYes)
                return;
        }
    }
    // Loaded into a calibration of its own: the loader empties what it
    // loads into when the file fails, and the baseline must stay.
    CalibrationDataClass loaded;
    const OperationResult result = loaded.SetSourceFile(path);
    if (!result) {
        ShowErrorMessage(QStringLiteral("The file could not be loaded.  ") + result.message);
        return;
    }
    m_model.ReplaceBaseline(loaded);
}

void CalMasterForm::CompareButton_Click()
{
    CalCompareForm compare(this);
    compare.SetCal1(*m_model.BaselineCal);
    compare.SetCal2(*m_model.RevisedCal);
    compare.exec();
}

bool CalMasterForm::RevisedViewRefuses()
{
    CalibrationForm* view = RevisedView();
    const QString note = view ? view->RefusalNote() : QString();
    if (note.isEmpty())
        return false;
    ShowErrorMessage(note);
    view->raise();
    return true;
}

void CalMasterForm::FileToButton_Click()
{
    if (RevisedViewRefuses())
        return;
    // Whatever the open viewer holds goes into the file, as it goes into the
    // sensor: a save must never drop what the user typed while saying it saved.
    CalibrationDataClass& revised = m_model.RevisedForOutput();
    if (SaveCalFileAs(ParentWindow(), revised, this) == AnswerYes && !m_unloaded) {
        if (IsSameFile(m_model.BaselineCal->SourceFile(), revised.SavedFile())) {
            // Written over the baseline's own file: the baseline is that file now.
            CalibrationDataClass reloaded;
            if (reloaded.SetSourceFile(revised.SavedFile()))
                m_model.TakeSavedBaseline(reloaded);
        }
        m_model.MarkRevisedSaved();
        m_model.SetDestLabel(FileLabel(revised.SavedFile()));
    }
    if (!m_unloaded) {
        raise();
        activateWindow();
    }
}

void CalMasterForm::ToInstButton_Click()
{
    if (m_model.CheckSensorIdle() != AnswerYes)
        return;
    WindowContext& window = ParentWindow();
    if (!window.OnPort.IsOwnSensor()) {
        ShowErrorMessage(QStringLiteral("Cannot send data because no instrument is connected."));
        return;
    }
    if (!SensorThere()) {
        ShowErrorMessage(Run().Sensor.AbsenceText());
        return;
    }
    if (RevisedViewRefuses())
        return;
    const DeviceType model = m_model.InstrumentModel;
    if (IsCorvo(model) &&
        AskYesNoCancel(QStringLiteral("Load the calibration data permanently into the instrument?"),
                       QStringLiteral("Yes"), QString(), QStringLiteral("Cancel")) != AnswerYes)
        return;
    CalibrationDataClass& revised = m_model.RevisedForOutput();
    const int32_t differences =
        revised.Compare(*m_model.InstCal, CalPartIdentification | CalPartConfiguration);
    if (differences != 0) {
        const QString question =
            QStringLiteral("The ") + MismatchSubject(differences) +
            QStringLiteral(" information of the instrument does not match that indicated in "
                           "the calibration file.  Are you sure you want to load it?");
        if (AskYesNoCancel(question, QStringLiteral("Yes"), QString(), QStringLiteral("Cancel")) != AnswerYes)
            return;
    }
    if (!SensorThere())
        return; // the sensor went while a question was open: the dialog says so
    // Closing the dialog stops the send.
    Run().ClearRequests();
    CalSendOptions options;
    options.owner = this;
    options.stop = Run().StopToken();
    const CalSendOutcome sent = [&] {
        const CompanionOperation operation(window, Run().Sensor);
        return IsLumivane(model) ? SendToLV(revised, window, options)
                                 : SendToXCorvo(revised, window, options);
    }();
    if (m_unloaded || sent == CalSendOutcome::Failed)
        return;
    if (sent == CalSendOutcome::Stored) {
        m_model.SetDestLabel(DeviceTypeName(model));
        // The window's calibration is what the sensor now holds: typed
        // values it does not keep as typed are still to be saved.
        const std::vector<CalTypedValue> notKept = m_model.MarkRevisedStored(*m_model.InstCal);
        if (!notKept.empty())
            ShowErrorMessage(ValuesNotStoredMessage(notKept, *m_model.InstCal));
    } else {
        m_model.SetDestLabel(DeviceTypeName(model) + QStringLiteral(" (not permanent)"));
        m_model.RevisedSaved = false;
    }
}
