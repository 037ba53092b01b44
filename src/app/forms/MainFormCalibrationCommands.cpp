// The calibration commands of the main window: select a calibration file for
// the window, view it, compare it and save it under a new name; calibrate
// the window's sensor; and the calibration-source box that shows which file
// the window's calibration came from, and opens it on a click.

#include "app/forms/MainForm.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "calview/WindowCalCommands.h"
#include "calview/forms/WindowCalViewer.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/CalFileSave.h"
#include "filecommands/LogFiles.h"
#include "instdialogs/CalSendToInstrument.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instrument/WindowContext.h"
#include "mainwindows/WindowQueries.h"
#include "util/Guarded.h"
#include "util/PathUtils.h"
#include "util/UserServices.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>

namespace {

// The calibration-source box is a text box that acts on a click.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> clicked)
        : QObject(parent), m_clicked(std::move(clicked))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            RunGuarded("opening the window's calibration", m_clicked);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

void MainForm::WireCalibrationCommands()
{
    WireCommand(QStringLiteral("SelectCalItem"), [this] { SelectCalCommand(m_window, this); });
    WireCommand(QStringLiteral("ViewCalItem"), [this] { ViewCalItem_Click(m_window, this); });
    WireCommand(QStringLiteral("CompareCalItem"), [this] { CompareCalCommand(m_window, this); });
    // The calibration stored in a shown calibrated file has no file to open.
    if (QWidget* box = Control(QStringLiteral("CalSourceBox"))) {
        box->installEventFilter(new ClickFilter(box, [this] {
            if (CalibrationSourceKind(m_window) != CalSourceDatFile)
                ViewCalItem_Click(m_window, this);
        }));
    }
    WireCommand(QStringLiteral("SaveCalFileItem"), [this] { SaveWindowCalibration(m_window); });
    WireCommand(QStringLiteral("DoCalMenu"), [this] { CalibrateCommand(); });
}

void MainForm::CalibrateCommand()
{
    WindowContext& window = m_window;
    InstrumentRecord& record = window.Record;
    if (IsFathraOrNerio(record.Instrument.DeviceType)) {
        const QString question =
            QStringLiteral("Do you wish to load a new calibration file into the connected ") +
            record.Instrument.Model + QStringLiteral(", ") + record.Instrument.Serial +
            QStringLiteral("?  The current calibration will be deleted from the instrument.");
        if (AskYesNoCancel(question, QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"), AnswerCancel,
                           true, this) == AnswerYes) {
            CalSendOptions options;
            options.owner = this;
            SendToPlurex(EnsureCalibration(record), m_window, options);
        }
        return;
    }
    if (!window.HasCalWindow()) {
        const QString question =
            QStringLiteral(
                "Calibration of instruments requires special equipment and procedures.  For information "
                "about how to perform calibrations, please contact Varkon Labs.") +
            QStringLiteral("  Do you really want to proceed with calibration?");
        if (AskYesNoCancel(question, QStringLiteral("Yes"), QString(), QStringLiteral("No"), AnswerCancel) !=
            AnswerYes)
            return;
    }
    const DeviceType calibrationType = EnsureCalibration(record).DeviceType;
    if (!IsLumivane(calibrationType) && !IsCorvo(calibrationType)) {
        ShowErrorMessage(QStringLiteral("Calibration cannot proceed because no calibration file is loaded to "
                                        "specify the instrument type."));
        return;
    }
    if (!window.HasCalWindow() && !window.OnPort.IsOwnSensor()) {
        const int answer = AskYesNoCancel(
            QStringLiteral(
                "No instrument is connected, so only limited functions will be available.  Do you wish "
                "to connect now?"),
            QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"), AnswerYes, true, this);
        if (answer == AnswerCancel)
            return;
        if (answer == AnswerYes) {
            ConnectForm connect(m_window, this);
            connect.SetLoadCalibration(true);
            connect.exec();
            if (connect.Answer() == AnswerCancel)
                return;
        }
    } else if (record.State == StateSleeping) {
        ShowErrorMessage(
            QStringLiteral("The instrument is asleep.  Wake it before starting the calibration."));
        return;
    }
    if (!window.HasCalWindow() && CloseDataFiles(m_window, false) == AnswerCancel)
        return;
    ShowCalibrationDialog(window, this);
}

void MainForm::EnableCalibrationItems(bool enabled)
{
    for (const char* name : {"ViewCalItem", "CompareCalItem", "SaveCalFileItem"})
        SetCommandEnabled(QString::fromLatin1(name), enabled);
}

// The box blends into the chart around it. A calibration as stored in a
// shown calibrated file cannot be opened; a calibration file's name is
// underlined and invites a click.
void MainForm::UpdateCalSourceBox()
{
    auto* box = qobject_cast<QLineEdit*>(Control(QStringLiteral("CalSourceBox")));
    if (!box)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, m_window.Plot.Chart->BackgroundColor());
    box->setPalette(palette);
    QFont font = box->font();
    if (CalibrationSourceKind(m_window) == CalSourceDatFile) {
        box->setText(QStringLiteral("Cal as stored in data file  "));
        font.setUnderline(false);
        box->setEnabled(false);
        box->unsetCursor();
    } else {
        box->setText(QStringLiteral("Cal: ") + GetFileName(CalibrationSourceText(m_window)));
        font.setUnderline(true);
        box->setEnabled(true);
        box->setCursor(Qt::PointingHandCursor);
    }
    box->setFont(font);
    // As wide as its text and two blanks, so that a long name is not cut.
    const QFontMetrics metrics(font);
    const QMargins margins = box->textMargins() + box->contentsMargins();
    const int lineEditInset = 2 * 2; // the line edit's own inner margin each side
    box->setFixedWidth(metrics.horizontalAdvance(box->text() + QStringLiteral("  ")) + margins.left() +
                       margins.right() + lineEditInset);
    box->setCursorPosition(0);
    const auto& calibration = m_window.Record.Calibration;
    box->setToolTip(calibration ? calibration->SourceFile() : QString());
}
