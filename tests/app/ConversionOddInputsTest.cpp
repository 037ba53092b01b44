// Odd inputs that a conversion cannot turn into measurements: calibration
// files cut short or without a channel section their model needs, and an
// x-Corvo calibration with the raw file of an a- or c-Corvo (hex or decimal
// records) and the reverse. Each row states what the user meets on every way
// in: the command line (its one line on standard error, its exit status and
// the data lines of the calibrated file, or none), the batch dialog, File >
// Open, Select Calibration and the calibration dialog's From File.

#include "ConversionProgram.h"
#include "ProgramWindowsFixture.h"
#include "calibration/CalibrationDataClass.h"
#include "calprocedures/dialog/CalDialogModel.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/forms/ProcessFilesForm.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowRegistry.h"
#include "support/SimulatedSensorLines.h"
#include "util/RememberedFolders.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <ostream>

// A named namespace: the unity build compiles this file with others of the
// test program, whose file-local names may be the same.
namespace conversion_odd_inputs {

// Data lines in each generated raw file.
constexpr int DataLines = 12;

// A raw file as the program logs it: its header names headerModel and the
// serial number, then the data lines a sensor of lineModel sends ("*D" of a
// Lumivane, "*A" / "*C" of an a- or c-Corvo, the long decimal record of the
// x-Corvo, which an a- or c-Corvo sends too when set to decimal output).
QByteArray RawText(DeviceType headerModel, DeviceType lineModel, const char* serial)
{
    QByteArray text = "[Header]\r\nFileType=raw\r\nDeviceType=" + DeviceTypeName(headerModel).toLatin1() +
                      "\r\nSerial=" + serial + "\r\n[EndHeader]\r\n";
    for (int sequence = 1; sequence <= DataLines; ++sequence) {
        const qint64 unixMs = 1'700'000'000'000 + 1010 * qint64(sequence);
        text += SensorLines::DataLine(lineModel, sequence, unixMs).toLatin1() + "\r\n";
    }
    return text;
}

QByteArray Fixture(const char* name)
{
    return ReadBytes(CalPath(name));
}

// The text up to (not including) marker, found after the first from.
QByteArray Before(const QByteArray& text, const char* marker, const char* from = nullptr)
{
    const qsizetype at = text.indexOf(marker, from ? text.indexOf(from) : 0);
    EXPECT_GT(at, 0) << marker;
    return text.left(at);
}

// The text without the lines from section up to (not including) next.
QByteArray Without(QByteArray text, const char* section, const char* next)
{
    const qsizetype at = text.indexOf(section);
    const qsizetype end = text.indexOf(next, at);
    EXPECT_TRUE(at > 0 && end > at) << section;
    return text.remove(at, end - at);
}

struct InputFile {
    const char* name;
    QByteArray text;
};

// Every file a row names, written into the row's own folder.
std::vector<InputFile> InputFiles()
{
    const QByteArray four = Fixture("lumivane4.cal");
    const QByteArray corvo = Fixture("acorvo.cal");
    return {
        {"lv4.raw", RawText(DeviceLumivane4, DeviceLumivane4, "L4030117")},
        {"a-hex.raw", RawText(DeviceACorvo, DeviceACorvo, "AV1601007")},
        {"a-dec.raw", RawText(DeviceACorvo, DeviceXCorvo, "AV1601007")},
        {"c-hex.raw", RawText(DeviceCCorvo, DeviceCCorvo, "CV1505042")},
        {"c-dec.raw", RawText(DeviceCCorvo, DeviceXCorvo, "CV1505042")},
        {"x.raw", RawText(DeviceXCorvo, DeviceXCorvo, "XV1712300")},
        {"lumivane4.cal", four},
        {"acorvo.cal", corvo},
        {"ccorvo.cal", Fixture("ccorvo.cal")},
        {"xcorvo.cal", Fixture("xcorvo.cal")},
        {"general.cal", Before(four, "Label=")},
        {"channel1.cal", Before(four, "Mu=", "[Channel 1]")},
        {"channel3.cal", Before(four, "Sigma2=", "[Channel 3]")},
        {"noend.cal", Before(four, "[End]")},
        {"first.cal", Without(four, "[Channel 2]", "[End]")},
        {"three-gone.cal", Without(four, "[Channel 3]", "[Channel 4]")},
        {"scattering.cal", Before(corvo, "Mu=", "[Scattering]")},
        {"no-attenuation.cal", Without(corvo, "[Attenuation]", "[End]")},
    };
}

// What each way in comes to. In the texts %1 stands for the raw file and %2
// for the calibration file, as each way names them: as typed on the command
// line, with their folder in the windows.
struct Row {
    const char* name;
    const char* raw;
    const char* cal;
    // The command line: exit status, its one line, and the data lines of the
    // calibrated file (-1: no file).
    int status;
    QString message;
    int rows;
    // The batch: whether the file is offered with the filter on, and what
    // converting it with the filter off says under the list ("" when the
    // batch did not start). Its messages are the command line's line.
    bool listed;
    QString summary;
    // File > Open in an empty window, answering the first question with
    // "Select Cal" and choosing the row's calibration, the next with
    // "Use Current" or "Cancel": the questions, then the points the chart
    // shows (-1: the file is not shown); its message is the command line's
    // line when the calibration cannot be loaded.
    QStringList openQuestions;
    int points;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// Whether the row's calibration file itself is refused (every way in then
// shows the reader's message), rather than the pair of files.
bool CalibrationRefused(const Row& row)
{
    return row.message.contains(QLatin1String("%2")) && !row.message.contains(QLatin1String("%1"));
}

QString Unknown(const char* model)
{
    return QStringLiteral("The data file you selected contains raw %1 data, but the calibration file type is "
                          "unknown.  Would you like to select a matching calibration?")
        .arg(QLatin1String(model));
}

QString OtherModel(const char* data, const char* calibration)
{
    return QStringLiteral("The data file you selected contains raw %1 data, but the calibration file type is "
                          "%2.  Would you like to select a matching calibration?")
        .arg(QLatin1String(data), QLatin1String(calibration));
}

QString OtherSerial(const char* data, const char* calibration)
{
    return QStringLiteral("The serial number of the data file (%1) and the current calibration file (%2) do "
                          "not match.  Would you like to select a different calibration?")
        .arg(QLatin1String(data), QLatin1String(calibration));
}

const QString CutShort =
    QStringLiteral("The calibration file %2 was cut short: it ends before its [End] line.");
const QString Converted = QStringLiteral("1 file converted.");

QString NotConverted(const char* raw)
{
    return QStringLiteral("0 of 1 file converted.  Not converted: %1.").arg(QLatin1String(raw));
}

QString Mismatch(const char* data, const char* calibration)
{
    return QStringLiteral("The raw file %1 holds ") + QLatin1String(data) +
           QStringLiteral(" data, but the calibration file %2 is for the ") + QLatin1String(calibration) +
           u'.';
}

const Row Rows[] = {
    {"WholeLumivane4",
     "lv4.raw",
     "lumivane4.cal",
     0,
     "",
     DataLines,
     true,
     Converted,
     {Unknown("Lumivane-4")},
     DataLines},
    {"CutInGeneral",
     "lv4.raw",
     "general.cal",
     1,
     "No calibration data found in file: %2",
     -1,
     true,
     "",
     {Unknown("Lumivane-4")},
     -1},
    {"CutInChannel1", "lv4.raw", "channel1.cal", 1, CutShort, -1, true, "", {Unknown("Lumivane-4")}, -1},
    {"CutInChannel3", "lv4.raw", "channel3.cal", 1, CutShort, -1, true, "", {Unknown("Lumivane-4")}, -1},
    {"CutBeforeEnd", "lv4.raw", "noend.cal", 1, CutShort, -1, true, "", {Unknown("Lumivane-4")}, -1},
    {"OnlyChannel1",
     "lv4.raw",
     "first.cal",
     1,
     "The calibration file %2 lacks [Channel 2], [Channel 3] and [Channel 4], which a calibration of the "
     "Lumivane-4 needs.",
     -1,
     true,
     "",
     {Unknown("Lumivane-4")},
     -1},
    {"Channel3Gone",
     "lv4.raw",
     "three-gone.cal",
     1,
     "The calibration file %2 lacks [Channel 3], which a calibration of the Lumivane-4 needs.",
     -1,
     true,
     "",
     {Unknown("Lumivane-4")},
     -1},
    {"CorvoCutInScattering",
     "a-hex.raw",
     "scattering.cal",
     1,
     CutShort,
     -1,
     true,
     "",
     {Unknown("a-Corvo")},
     -1},
    {"CorvoWithoutAttenuation",
     "a-hex.raw",
     "no-attenuation.cal",
     1,
     "The calibration file %2 lacks [Attenuation], which a calibration of the a-Corvo needs.",
     -1,
     true,
     "",
     {Unknown("a-Corvo")},
     -1},
    {"XCorvoCalibrationOnACorvoHex",
     "a-hex.raw",
     "xcorvo.cal",
     1,
     Mismatch("a-Corvo", "x-Corvo"),
     -1,
     false,
     NotConverted("a-hex.raw"),
     {Unknown("a-Corvo"), OtherModel("a-Corvo", "x-Corvo")},
     -1},
    {"XCorvoCalibrationOnACorvoDecimal",
     "a-dec.raw",
     "xcorvo.cal",
     1,
     Mismatch("a-Corvo", "x-Corvo"),
     -1,
     false,
     NotConverted("a-dec.raw"),
     {Unknown("a-Corvo"), OtherModel("a-Corvo", "x-Corvo")},
     -1},
    {"XCorvoCalibrationOnCCorvoHex",
     "c-hex.raw",
     "xcorvo.cal",
     1,
     Mismatch("c-Corvo", "x-Corvo"),
     -1,
     false,
     NotConverted("c-hex.raw"),
     {Unknown("c-Corvo"), OtherModel("c-Corvo", "x-Corvo")},
     -1},
    {"XCorvoCalibrationOnCCorvoDecimal",
     "c-dec.raw",
     "xcorvo.cal",
     1,
     Mismatch("c-Corvo", "x-Corvo"),
     -1,
     false,
     NotConverted("c-dec.raw"),
     {Unknown("c-Corvo"), OtherModel("c-Corvo", "x-Corvo")},
     -1},
    // An x-Corvo's records take the calibration of an a- or c-Corvo, the way
    // its calibration is meant to be chosen; its serial number differs.
    {"ACorvoCalibrationOnXCorvo",
     "x.raw",
     "acorvo.cal",
     0,
     "",
     DataLines,
     false,
     Converted,
     {Unknown("x-Corvo"), OtherSerial("XV1712300", "AV1601007")},
     DataLines},
    {"CCorvoCalibrationOnXCorvo",
     "x.raw",
     "ccorvo.cal",
     0,
     "",
     DataLines,
     false,
     Converted,
     {Unknown("x-Corvo"), OtherSerial("XV1712300", "CV1505042")},
     DataLines},
    // Its own calibration gives time and depth only, and its window plots
    // nothing of them.
    {"XCorvoCalibrationOnXCorvo",
     "x.raw",
     "xcorvo.cal",
     0,
     "",
     DataLines,
     true,
     Converted,
     {Unknown("x-Corvo")},
     0},
};

class ConversionOddInputsTest : public ProgramWindowsFixture, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        ProgramWindowsFixture::SetUp();
        SaveSetting("Sigma", "aStar", "0.05");
        m_folder = temp.filePath(QStringLiteral("files"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        OpenPath = OpenCalPath = m_folder + u'/';
        const Row& row = GetParam();
        for (const InputFile& file : InputFiles()) {
            if (qstrcmp(file.name, row.raw) == 0 || qstrcmp(file.name, row.cal) == 0)
                WriteFile(file.name, file.text);
        }
    }
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramWindowsFixture::TearDown();
    }

    void WriteFile(const char* name, const QByteArray& text) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString Path(const QString& name) const { return m_folder + u'/' + name; }
    QString Dat() const { return Path(QString::fromLatin1(GetParam().raw).section(u'.', 0, 0) + ".dat"); }

    // The row's message as a way in names the files.
    static QString Message(const QString& raw, const QString& cal)
    {
        return QString(GetParam().message)
            .replace(QLatin1String("%1"), raw)
            .replace(QLatin1String("%2"), cal);
    }

    // The data lines of the calibrated file, or -1 when there is none.
    int DataLinesOf(const QString& path) const
    {
        if (!QFileInfo(path).isFile())
            return -1;
        const QByteArray text = ReadBytes(path);
        const qsizetype data = text.indexOf("\r\n[Data]\r\n");
        return data < 0 ? -1 : int(text.mid(data + 10).count("\r\n"));
    }

    ProgramRun RunProgram(const QString& commandLine) const
    {
        return RunConversionProgram({commandLine}, m_folder);
    }

    template <typename Control> Control* Find(QWidget* form, const char* name) const
    {
        auto* control = form->findChild<Control*>(QLatin1String(name));
        EXPECT_TRUE(control) << name;
        return control;
    }

    QString m_folder;
    QPointer<CalMasterForm> m_dialog;
};

TEST_P(ConversionOddInputsTest, TheCommandLineSaysWhatItCannotConvert)
{
    const Row& row = GetParam();
    const QString raw = QString::fromLatin1(row.raw);
    const QString cal = QString::fromLatin1(row.cal);
    WriteFile("earlier.dat", "earlier");
    const ProgramRun run = RunProgram(raw + u';' + cal);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.errors, row.message.isEmpty() ? QString() : Message(raw, cal) + u'\n');
    EXPECT_EQ(DataLinesOf(Dat()), row.rows);
}

TEST_P(ConversionOddInputsTest, TheBatchSaysWhatItCannotConvert)
{
    const Row& row = GetParam();
    ProcessFilesForm form(Path(row.cal));
    form.SetThreadCount(1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* list = Find<QListWidget>(&form, "List1");
    Find<QLineEdit>(&form, "SourceFileText")->setText(m_folder + u'/');
    form.ListFiles();
    EXPECT_EQ(!list->findItems(row.raw, Qt::MatchExactly).isEmpty(), row.listed);

    Find<QAbstractButton>(&form, "FilterFilesCheck")->click();
    const QList<QListWidgetItem*> items = list->findItems(row.raw, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    items.front()->setSelected(true);
    form.ProcessButton_Click();
    EXPECT_EQ(user.messages(),
              row.message.isEmpty() ? QStringList() : QStringList{Message(Path(row.raw), Path(row.cal))});
    EXPECT_EQ(Find<QLabel>(&form, "ResultLabel")->text(), row.summary);
    EXPECT_EQ(DataLinesOf(Dat()), row.rows);
}

TEST_P(ConversionOddInputsTest, FileOpenSaysWhatItCannotShow)
{
    const Row& row = GetParam();
    const int slot = OpenWindow();
    user.QueueFilesToOpen({Path(row.raw), Path(row.cal)});
    user.QueueAnswers({AnswerYes, row.points < 0 ? AnswerCancel : AnswerNo});
    Choose(slot, "Open_File_menu");
    EXPECT_EQ(user.questionTexts(), row.openQuestions);
    EXPECT_EQ(user.messages(),
              CalibrationRefused(row) ? QStringList{Message(Path(row.raw), Path(row.cal))} : QStringList());
    const InstrumentRecord& record = InstInfo(slot);
    EXPECT_EQ(record.Files.LoadedRawFile, row.points < 0 ? QString() : Path(row.raw));
    EXPECT_EQ(Window(slot).Plot.Chart->Group(1).LastPoint(1), std::max(row.points, 0));
}

// Choosing the calibration for an empty window, from the main window or in
// the calibration dialog, reads it the same way.
TEST_P(ConversionOddInputsTest, ChoosingTheCalibrationSaysWhatItLacks)
{
    const Row& row = GetParam();
    const int slot = OpenWindow();
    user.QueueFilesToOpen({Path(row.cal)});
    Choose(slot, "SelectCalItem");
    const QString message = Message(Path(row.raw), Path(row.cal));
    const bool refused = CalibrationRefused(row);
    EXPECT_EQ(user.messages(), refused ? QStringList{message} : QStringList());
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).SourceFile(), refused ? QString() : Path(row.cal));
    if (!refused)
        return;

    user.ClearRecords();
    CalibrationDataClass& calibration = EnsureCalibration(InstInfo(slot));
    ASSERT_TRUE(calibration.SetSourceFile(CalPath("lumivane4.cal")).ok);
    InstInfo(slot).Instrument.DeviceType = calibration.DeviceType;
    InstInfo(slot).CalLoaded = true;
    m_dialog = new CalMasterForm(Window(slot), &Form(slot));
    m_dialog->show();
    QCoreApplication::processEvents();
    user.QueueFilesToOpen({Path(row.cal)});
    Find<QPushButton>(m_dialog, "FileFromButton")->click();
    EXPECT_EQ(user.messages(), QStringList{"The file could not be loaded.  " + message});
    EXPECT_EQ(m_dialog->Model().BaselineCal->SourceFile(), CalPath("lumivane4.cal"));
}

INSTANTIATE_TEST_SUITE_P(Rows, ConversionOddInputsTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace conversion_odd_inputs
