// Odd lines of raw and calibrated files, each run through every way a user
// converts or opens a file: the command line (the built program, started as
// a user starts it), the batch conversion and a window's loaders. One table of
// raw files states each row's whole outcome: the data rows written (their
// times, the columns that hold the mark of a value that cannot be worked out,
// and any value worked out beside such a mark), whether the last line was
// left out for want of a line end, and from that what the command line says
// with its exit status, what the batch's summary says and what a window that
// opens the file plots and says.
//
// The lines are written here from the sensors' record layouts; every file
// holds whole lines of its model around the odd one.

#include "ConversionProgram.h"
#include "ProgramWindowsFixture.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/BatchConversion.h"
#include "filecommands/BatchRunner.h"
#include "filecommands/OpenCommands.h"
#include "instrument/WindowCalibration.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "processing/LineTestLines.h"
#include "support/SimulatedSensorLines.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using SensorLines::WithChecksum;

constexpr double Epoch1970 = 25569; // day numbers of the sensors' epochs
constexpr double Epoch1980 = 29221;
constexpr qint64 LumivaneStart = 1700000000; // seconds of the first line
constexpr qint64 CorvoStart = 1100000000;
const QString Marker = QStringLiteral("1E+308");

QString Hex(qint64 value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

// Lumivane-4 "*D": normalised counts 1000 2000 3000 4000 at gain setting 3,
// depth count 4000, temperature byte 150 (20 C), status 0.
QString StarD(int i)
{
    return WithChecksum(QStringLiteral("*D") + Hex(LumivaneStart + i, 8) +
                        QStringLiteral("03E807D00BB80FA00000000000000000333300000FA09600"));
}

// Lumivane-2 "*V": signals 1001, 2002 and 3003 over references of 100 with
// no dark counts on channels 0 to 2 (normalised counts 10, 20 and 30 after
// the dark offsets 1, 2 and 3 of the calibration's gain setting 1), depth
// count 4000, and the temperature byte as the line's raw temperature.
QString StarV(int i, int temperatureByte = 20)
{
    QString body = QStringLiteral("*V") + Hex(LumivaneStart + i, 8);
    for (int chan = 0; chan < 8; ++chan)
        body += chan < 3 ? Hex(1001 * (chan + 1), 4) + QStringLiteral("00000064000000") : QString(18, u'0');
    body += QStringLiteral("111000000FA0") + Hex(temperatureByte, 2) + QStringLiteral("787800");
    return WithChecksum(body);
}

// a-Corvo "*A": 50 hundredths (hexadecimal 32), beta signal 1024 at gain 1, transmission
// 1000000, depth count 10000, temperature code 300 (20 C).
QString StarA(int i, int temperatureCode = 300)
{
    return WithChecksum(QStringLiteral("*A") + Hex(CorvoStart + i, 8) + QStringLiteral("32040010F42402710") +
                        Hex(temperatureCode, 3));
}

// A Corvo's short decimal record: seconds with hundredths, beta signal,
// gain, transmission, depth count, temperature.
QString CorvoShort(int i)
{
    return QString::number(CorvoStart + i) + QStringLiteral(".25,1024,1,1000000,10000,20.5");
}

// An x-Corvo's long decimal record: the short one, then voltage, drive,
// backgrounds and two temperatures.
QString CorvoLong(int i)
{
    return QString::number(CorvoStart + i) +
           QStringLiteral(".10,2048.5,1,1200000,1024,20.5,12.1,3.2,41,17,13.5,14.25");
}

// A Nerio-4's short decimal record: seconds, four signals, four references,
// depth, three temperatures in hundredths.
QString Nerio4Short(int i)
{
    return QString::number(LumivaneStart + i) +
           QStringLiteral(".5,1000,2000,3000,4000,1500,2500,3500,4500,1234,1850,1900,1950");
}

// A Lumivane's decimal record (54 fields, no clock): counter i x 100.
QString LumivaneDecimal(int i)
{
    QStringList fields = testlines::LumivaneDecimal.split(u',');
    fields[0] = QString::number(100 * (i + 1));
    return fields.join(u',');
}

// One model's files: the calibration (under tests/data), the header's model
// name, its whole lines, the day number each gives and the columns of theirs
// that hold the mark of a value that cannot be worked out.
struct Family {
    QString calibration;
    QString model;
    std::function<QString(int)> line;
    std::function<double(int)> time;
    std::vector<int> marked = {};
};

const Family Lumivane4{"cal/lumivane4.cal", "Lumivane-4", StarD,
                       [](int i) { return double(LumivaneStart + i) / 86400 + Epoch1970; }};
const Family Lumivane2{"cal/lumivane2.cal", "Lumivane-2", [](int i) { return StarV(i); },
                       [](int i) { return double(LumivaneStart + i) / 86400 + Epoch1970; }};
// No clock: time 0. Channel 5's exponential sigma term (SigmaExp 1e6)
// overflows: its bbSigma (column 7) and betaSigma (column 23) are marked.
const Family Lumivane6Decimal{
    "conversion/lumivane6.cal", "Lumivane-6", LumivaneDecimal, [](int) { return 0.0; }, {7, 23}};
const Family ACorvoHex{"conversion/acorvo.cal", "a-Corvo", [](int i) { return StarA(i); },
                       [](int i) { return (double(CorvoStart + i) + 0.5) / 86400 + Epoch1980; }};
const Family ACorvoDecimal{"conversion/acorvo.cal", "a-Corvo", CorvoShort,
                           [](int i) { return (double(CorvoStart + i) + 0.25) / 86400 + Epoch1980; }};
const Family CCorvoDecimal{"conversion/ccorvo.cal", "c-Corvo", CorvoShort,
                           [](int i) { return (double(CorvoStart + i) + 0.25) / 86400 + Epoch1980; }};
const Family XCorvo{"conversion/xcorvo.cal", "x-Corvo", CorvoLong,
                    [](int i) { return (double(CorvoStart + i) + 0.1) / 86400 + Epoch1980; }};
const Family Nerio4{"cal/nerio4.cal", "Nerio-4", Nerio4Short,
                    [](int i) { return (double(LumivaneStart + i) + 0.5) / 86400 + Epoch1970; }};

// A data row written: its time, the columns (counted from 0, the time's
// being 0) that hold the mark of a value that cannot be worked out, and
// columns whose value is stated; every other column holds a number.
struct DataRow {
    double time;
    std::vector<int> marked = {};
    std::map<int, double> values = {};
};

struct OddFile {
    std::string what;
    const Family* family;
    QByteArray lines; // after the header
    std::vector<DataRow> rows;
    bool lastLineLeftOut = false;
    // Text replaced in the calibration, in order, each at its first
    // occurrence after the one before.
    std::vector<std::pair<QByteArray, QByteArray>> calibrationEdits = {};
};

QByteArray Ended(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toLatin1() + "\r\n";
    return text;
}

// The family's lines 0 and 1 around an odd line; the whole lines give rows.
OddFile Between(std::string what, const Family& family, const QString& odd)
{
    return {std::move(what),
            &family,
            Ended({family.line(0), odd, family.line(1)}),
            {{family.time(0), family.marked}, {family.time(1), family.marked}}};
}

// The family's line 5 between its lines 0 and 1, read as a sample: all
// three give rows.
OddFile AmidAsASample(std::string what, const Family& family, const QString& line5)
{
    return {
        std::move(what),
        &family,
        Ended({family.line(0), line5, family.line(1)}),
        {{family.time(0), family.marked}, {family.time(5), family.marked}, {family.time(1), family.marked}}};
}

// A field of a decimal line garbled on its way from the sensor, as noise on
// the wire or a damaged file leaves it.
struct Garbling {
    const char* what;
    QString (*apply)(const QString& field);
};

const Garbling Garblings[] = {
    {"a NUL for its last digit", [](const QString& field) { return field.chopped(1) + QChar(0); }},
    {"a letter among its digits", [](const QString& field) { return QString(field).replace(1, 1, u'O'); }},
    {"a blank among its digits", [](const QString& field) { return QString(field).insert(2, u' '); }},
    {"a 0xFF byte for its last digit", [](const QString& field) { return field.chopped(1) + QChar(0xFF); }},
    {"nothing in it", [](const QString&) { return QString(); }},
};

QString WithField(const QString& line, int index, const QString& field)
{
    QStringList fields = line.split(u',');
    fields[index] = field;
    return fields.join(u',');
}

// Lines 0 and 1, then line 2 without its line end, cut to `kept`
// characters.
OddFile CutLast(const Family& family, qsizetype kept, bool proves)
{
    const QString last = family.line(2);
    std::vector<DataRow> rows{{family.time(0), family.marked}, {family.time(1), family.marked}};
    if (proves)
        rows.push_back({family.time(2), family.marked});
    return {family.model.toStdString() + " last line \"" + last.left(kept).toStdString() + "\"", &family,
            Ended({family.line(0), family.line(1)}) + last.left(kept).toLatin1(), rows, !proves};
}

// The last line cut at every position of its last field, and whole: a
// decimal record never proves whole, a "*" record only with all of its
// checksum, the record's last field.
void AddCutsOfTheLastField(std::vector<OddFile>& files, const Family& family, bool starRecord)
{
    const QString last = family.line(2);
    const qsizetype fieldStart = starRecord ? last.size() - 2 : last.lastIndexOf(u',') + 1;
    for (qsizetype kept = fieldStart; kept <= last.size(); ++kept)
        files.push_back(CutLast(family, kept, starRecord && kept == last.size()));
}

std::vector<OddFile> OddFiles()
{
    const auto withNul = [](const QString& line, qsizetype at) { return QString(line).insert(at, QChar(0)); };
    const QString starDBody = StarD(5).chopped(2);
    const QString starABody = StarA(5).chopped(2);
    const QString nerio8Short =
        QString::number(LumivaneStart + 5) +
        QStringLiteral(".5,1,2,3,4,5,6,7,8,11,12,13,14,15,16,17,18,1234,1850,1900,1950");
    // Lumivane-2 columns: bbSigma 2-4, bb 5-7, betaSigma 8-10, beta 11-13.
    constexpr int LumivaneChannels = 3;
    const auto lumivaneColumns = [](int chan) {
        return std::vector<int>{2 + chan, 2 + LumivaneChannels + chan, 2 + 2 * LumivaneChannels + chan,
                                2 + 3 * LumivaneChannels + chan};
    };

    std::vector<OddFile> files = {
        // Lines that do not have their model's layout.
        Between("Nerio-4 line cut to its first 6 fields", Nerio4, Nerio4Short(5).section(u',', 0, 5)),
        Between("Nerio-4 line cut to its first 9 fields", Nerio4, Nerio4Short(5).section(u',', 0, 8)),
        Between("Nerio-4 line with a field too many", Nerio4, Nerio4Short(5) + QStringLiteral(",7")),
        Between("Nerio-8 line in a Nerio-4 file", Nerio4, nerio8Short),
        Between("a-Corvo decimal line cut to its first 4 fields", ACorvoDecimal,
                CorvoShort(5).section(u',', 0, 3)),
        Between("a-Corvo decimal line with two fields too many", ACorvoDecimal,
                CorvoShort(5) + QStringLiteral(",12.1,3.2")),
        Between("Lumivane record in an a-Corvo file", ACorvoDecimal, StarD(5)),
        Between("Nerio-4 line in a c-Corvo file", CCorvoDecimal, Nerio4Short(5)),
        Between("x-Corvo line cut to its first 9 fields", XCorvo, CorvoLong(5).section(u',', 0, 8)),
        Between("x-Corvo line cut to its first 7 fields (a mu-step line's commas)", XCorvo,
                CorvoLong(5).section(u',', 0, 6)),
        Between("Lumivane-4 record with a NUL inside", Lumivane4, withNul(StarD(5), 20)),
        Between("Lumivane-4 record cut short, its checksum holding", Lumivane4,
                WithChecksum(starDBody.left(50))),
        Between("Lumivane-4 record with a digit too many, its checksum holding", Lumivane4,
                WithChecksum(starDBody + u'0')),
        Between("Corvo decimal line in a Lumivane-4 file", Lumivane4, CorvoShort(5)),
        Between("Lumivane-6 decimal line cut to its first 50 fields", Lumivane6Decimal,
                LumivaneDecimal(5).section(u',', 0, 49)),
        Between("Lumivane-6 decimal line with a field too many (a mu-step line's commas)", Lumivane6Decimal,
                LumivaneDecimal(5) + QStringLiteral(",7")),
        Between("a-Corvo record with a NUL inside", ACorvoHex, withNul(StarA(5), 12)),
        Between("a-Corvo record cut short, its checksum holding", ACorvoHex,
                WithChecksum(starABody.left(20))),
        // Values that cannot be worked out. The fluorescence channel's
        // temperature correction 1 - 0.008 x (145 - 20) is 0: its beta, bb and
        // their sigma-corrected values are marked, the other channels are not.
        {"Lumivane-2 temperature correction of zero",
         &Lumivane2,
         Ended({StarV(0), StarV(1, 145)}),
         {{Lumivane2.time(0)}, {Lumivane2.time(1), lumivaneColumns(2)}},
         false,
         {{"CalTemp=19.75", "CalTemp=20"},
          {"TempCoeff=0", "TempCoeff=0"},
          {"TempCoeff=0", "TempCoeff=0"},
          {"TempCoeff=0", "TempCoeff=-0.008"}}},
        // Channel 0's beta 2e37 x 10 = 2e38 fits single precision; its bb,
        // about seven times that, does not: bb, bbSigma and betaSigma are
        // marked, beta keeps its value. The fluorescence channel's bbSigma
        // takes channel 0's sigma factor, which cannot be worked out either.
        {"Lumivane-2 bb beyond single precision",
         &Lumivane2,
         Ended({StarV(0), StarV(1)}),
         {{Lumivane2.time(0), {2, 4, 5, 8}, {{11, 2e38}}}, {Lumivane2.time(1), {2, 4, 5, 8}, {{11, 2e38}}}},
         false,
         {{"Mu=.0021", "Mu=2e37"}}},
        // 1 - 0.5 x (22 - 20) = 0: beta, bb, their sigma-corrected values and
        // the absorption are marked; the attenuation k stays.
        {"a-Corvo temperature correction of zero",
         &ACorvoHex,
         Ended({StarA(0), StarA(1, 320)}),
         {{ACorvoHex.time(0)}, {ACorvoHex.time(1), {2, 3, 5, 6, 7}}},
         false,
         {{"TempCoeff=0.001", "TempCoeff=-0.5"}}},
        // Last lines without a line end that no record's layout fits: a
        // record with a NUL inside, its checksum holding, and noise longer
        // than any line a sensor sends (read as an empty line).
        {"Lumivane-4 last line with a NUL inside, without its line end",
         &Lumivane4,
         Ended({StarD(0), StarD(1)}) + withNul(StarD(2), 20).toLatin1(),
         {{Lumivane4.time(0)}, {Lumivane4.time(1)}},
         true},
        {"Lumivane-4 last line of noise, without its line end",
         &Lumivane4,
         Ended({StarD(0), StarD(1)}) + "*D" + QByteArray(5000, 'F'),
         {{Lumivane4.time(0)}, {Lumivane4.time(1)}},
         true},
        // The only data line, without its line end: nothing is converted.
        {"Nerio-4 only line, whole but without its line end", &Nerio4, Nerio4Short(0).toLatin1(), {}, true},
    };
    // Decimal lines with a field that is no number (a field of three digits
    // or more, so that the garbling leaves digits on both sides): none is a
    // sample, as a line not of its layout is none. Blanks around the field
    // leave it a number.
    const struct {
        const Family* family;
        int field;
        const char* name;
    } garbledFields[] = {
        {&Nerio4, 4, "fourth signal"},
        {&CCorvoDecimal, 3, "transmission"},
        {&XCorvo, 1, "beta signal"},
        {&Lumivane6Decimal, 1, "channel 0 signal"},
    };
    for (const auto& [family, index, name] : garbledFields) {
        const QString line = family->line(5);
        const QString field = line.section(u',', index, index);
        for (const Garbling& garbling : Garblings) {
            files.push_back(
                Between(family->model.toStdString() + " decimal line whose " + name + " has " + garbling.what,
                        *family, WithField(line, index, garbling.apply(field))));
        }
        files.push_back(
            AmidAsASample(family->model.toStdString() + " decimal line with blanks around its " + name,
                          *family, WithField(line, index, QStringLiteral("  ") + field + u'\t')));
    }
    // Decimal lines with a number that its field cannot hold: beyond single
    // range (1E+308 is beyond it for a count as well, and 1e40 for a
    // single), or a count past its integer's range. None is a sample, as a
    // line with a field that is no number is none; the largest count that
    // fits makes its line one.
    const struct {
        const Family* family;
        int field;
        const char* name;
        const char* text;
    } unheldNumbers[] = {
        {&Nerio4, 4, "fourth signal", "1E+308"},
        {&Nerio4, 6, "second reference", "1e40"},
        {&Nerio4, 1, "first signal", "2147483648"},
        {&CCorvoDecimal, 5, "temperature", "1E+308"},
        {&CCorvoDecimal, 5, "temperature", "1e40"},
        {&CCorvoDecimal, 3, "transmission", "2147483648"},
        {&XCorvo, 1, "beta signal", "1e40"},
        {&XCorvo, 11, "third temperature", "1E+308"},
        {&XCorvo, 9, "transmission background", "32768"},
        {&Lumivane6Decimal, 3, "channel 0 reference", "1E+308"},
        {&Lumivane6Decimal, 50, "depth", "1e40"},
        {&Lumivane6Decimal, 1, "channel 0 signal", "2147483648"},
    };
    for (const auto& [family, index, name, text] : unheldNumbers) {
        files.push_back(Between(family->model.toStdString() + " decimal line whose " + name + " is " + text,
                                *family, WithField(family->line(5), index, QString::fromLatin1(text))));
    }
    files.push_back(AmidAsASample("Nerio-4 decimal line whose first signal is the largest count", Nerio4,
                                  WithField(Nerio4.line(5), 1, QStringLiteral("2147483647"))));
    files.push_back(AmidAsASample("c-Corvo decimal line whose transmission is the largest count",
                                  CCorvoDecimal,
                                  WithField(CCorvoDecimal.line(5), 3, QStringLiteral("2147483647"))));
    for (const auto& [family, star] : {std::pair{&Nerio4, false},
                                       {&CCorvoDecimal, false},
                                       {&XCorvo, false},
                                       {&Lumivane6Decimal, false},
                                       {&Lumivane4, true},
                                       {&ACorvoHex, true}})
        AddCutsOfTheLastField(files, *family, star);
    return files;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray WithEdits(QByteArray text, const std::vector<std::pair<QByteArray, QByteArray>>& edits)
{
    qsizetype from = 0;
    for (const auto& [old, replacement] : edits) {
        const qsizetype at = text.indexOf(old, from);
        if (at < 0) {
            ADD_FAILURE() << "no " << old.toStdString() << " in the calibration";
            continue;
        }
        text.replace(at, old.size(), replacement);
        from = at + replacement.size();
    }
    return text;
}

// The data lines of a calibrated file, each split into its columns.
std::vector<QStringList> DataLines(const QByteArray& dat)
{
    const QStringList lines = QString::fromLatin1(dat).split(QStringLiteral("\r\n"));
    std::vector<QStringList> rows;
    for (qsizetype i = lines.indexOf(QStringLiteral("[Data]")) + 1; i > 0 && i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            rows.push_back(lines[i].split(u','));
    }
    return rows;
}

void ExpectRows(const QByteArray& dat, const std::vector<DataRow>& expected)
{
    const std::vector<QStringList> rows = DataLines(dat);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(testing::Message() << "data row " << r + 1 << ": " << rows[r].join(u',').toStdString());
        const DataRow& row = expected[r];
        EXPECT_NEAR(rows[r][0].toDouble(), row.time, 1e-8);
        for (qsizetype c = 1; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            if (text.isEmpty() && c == rows[r].size() - 1)
                continue; // a Lumivane line ends with a ","
            const bool marked = std::find(row.marked.begin(), row.marked.end(), c) != row.marked.end();
            EXPECT_EQ(text == Marker, marked) << "column " << c;
            bool number = false;
            const double value = text.toDouble(&number);
            EXPECT_TRUE(number) << "column " << c;
            if (const auto stated = row.values.find(int(c)); stated != row.values.end()) {
                EXPECT_NEAR(value, double(float(stated->second)), std::abs(stated->second) * 1e-6)
                    << "column " << c;
            }
        }
    }
}

class ConversionOddLinesTest : public ProgramWindowsFixture {
protected:
    void SetUp() override
    {
        ProgramWindowsFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The processing parameters every path below converts with, the
        // program started by the test included (it shares these settings).
        SaveSetting("Sigma", "aStar", "0.05");
        SaveSetting("bbPrefs", "IncludeBetaInDatFiles", "True");
        m_sigma = CurrentSigmaParams;
        m_prefs = CurrentBbPrefs;
        LoadSigmaParams(CurrentSigmaParams);
        LoadBbPrefs(CurrentBbPrefs);
        m_files = OddFiles();
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            const OddFile& file = m_files[i];
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(Folder(i)));
            const QByteArray header =
                "[Header]\r\nFileType=raw\r\nDeviceType=" + file.family->model.toLatin1() +
                "\r\nSerial=unknown\r\n[EndHeader]\r\n";
            Write(RawPath(i), header + file.lines);
            Write(CalPath(i),
                  WithEdits(ReadAll(TestDataPath(file.family->calibration)), file.calibrationEdits));
        }
    }
    void TearDown() override
    {
        CurrentSigmaParams = m_sigma;
        CurrentBbPrefs = m_prefs;
        ProgramWindowsFixture::TearDown();
    }

    QString Folder(std::size_t i) const { return m_dir.filePath(QString::number(i)); }
    QString RawPath(std::size_t i) const { return Folder(i) + QStringLiteral("/cast.raw"); }
    QString CalPath(std::size_t i) const { return Folder(i) + QStringLiteral("/unit.cal"); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            << path.toStdString();
    }

    static QString LeftOutText(const QString& path)
    {
        return QStringLiteral("The last line of ") + path +
               QStringLiteral(" had no line end and was left out.");
    }

    QTemporaryDir m_dir;
    std::vector<OddFile> m_files;

private:
    SigmaParams m_sigma;
    bbPrefs m_prefs;
};

// keldavine 'cast.raw;unit.cal' in the row's folder: the left-out last line
// is told on standard error, and a file without a data row is no conversion.
TEST_F(ConversionOddLinesTest, TheCommandLineWritesTheRowsAndTellsALeftOutLastLine)
{
    ASSERT_TRUE(QFile::exists(ConversionProgram())) << "build the program first";
    // A few at a time: each waits mostly for its file to reach the disk.
    constexpr std::size_t AtOnce = 6;
    std::vector<std::unique_ptr<QProcess>> processes(m_files.size());
    std::vector<ProgramRun> runs(m_files.size());
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (i >= AtOnce)
            runs[i - AtOnce] = FinishConversionProgram(*processes[i - AtOnce]);
        processes[i] = std::make_unique<QProcess>();
        StartConversionProgram(*processes[i], {QStringLiteral("cast.raw;unit.cal")}, Folder(i));
    }
    for (std::size_t i = m_files.size() >= AtOnce ? m_files.size() - AtOnce : 0; i < m_files.size(); ++i)
        runs[i] = FinishConversionProgram(*processes[i]);

    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const OddFile& file = m_files[i];
        SCOPED_TRACE(file.what);
        const ProgramRun& run = runs[i];
        const bool converted = !file.rows.empty();
        QString message = file.lastLineLeftOut ? LeftOutText(QStringLiteral("cast.raw")) + u'\n' : QString();
        if (!converted)
            message += QStringLiteral("No data lines were found in cast.raw; cast.dat was not written.\n");
        EXPECT_EQ(run.status, converted ? 0 : 1);
        EXPECT_EQ(run.errors, message);
        const QString dat = Folder(i) + QStringLiteral("/cast.dat");
        EXPECT_EQ(QFile::exists(dat), converted);
        if (converted)
            ExpectRows(ReadAll(dat), file.rows);
    }
}

// The files of a calibration converted as one batch: each writes its rows
// with no message of its own, and a batch of that file alone would say in its
// summary that its last line was left out.
TEST_F(ConversionOddLinesTest, TheBatchWritesTheRowsAndNamesALeftOutLastLineInItsSummary)
{
    std::map<QByteArray, std::vector<std::size_t>> byCalibration;
    for (std::size_t i = 0; i < m_files.size(); ++i)
        byCalibration[ReadAll(CalPath(i))].push_back(i);
    for (const auto& [text, indexes] : byCalibration) {
        OperationResult loaded;
        const std::unique_ptr<CalibrationDataClass> calibration =
            LoadBatchCalibration(CalPath(indexes.front()), loaded);
        ASSERT_TRUE(calibration) << loaded.message.toStdString();
        BatchJob job;
        job.calibration = calibration.get();
        for (const std::size_t i : indexes) {
            job.sources << RawPath(i);
            job.outputs << Folder(i) + QStringLiteral("/batch.dat");
        }
        BatchEvents events;
        events.finished = [&](int index, const BatchFileOutcome& outcome) {
            const std::size_t i = indexes[std::size_t(index)];
            const OddFile& file = m_files[i];
            SCOPED_TRACE(file.what);
            EXPECT_EQ(outcome.result.error, ConversionOk);
            EXPECT_EQ(outcome.result.message, "");
            BatchTally alone;
            alone.Add(outcome, job.sources.at(index), job.outputs.at(index));
            EXPECT_EQ(alone.Summary(), file.lastLineLeftOut ? QStringLiteral("1 file converted.  ") +
                                                                  LeftOutText(QStringLiteral("cast.raw"))
                                                            : QStringLiteral("1 file converted."));
            ExpectRows(ReadAll(job.outputs.at(index)), file.rows);
        };
        const CancellationToken stop;
        RunBatch(
            int(indexes.size()), DefaultBatchThreads(),
            [&](int index, const CancellationToken& token, const ConversionProgressSink& progress,
                const KeepStoppedOutput& keepStopped) {
                return ConvertBatchFile(job, index, token, progress, keepStopped);
            },
            stop, events);
    }
}

// A window opens each raw file with its calibration: a point for each data
// row, and a left-out last line told once.
TEST_F(ConversionOddLinesTest, AWindowPlotsThePointsAndTellsALeftOutLastLine)
{
    const int slot = OpenWindow();
    WindowContext& window = Window(slot);
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const OddFile& file = m_files[i];
        if (file.rows.empty())
            continue; // a chart without points and with one look the same
        SCOPED_TRACE(file.what);
        user.ClearRecords();
        ASSERT_TRUE(LoadCalFileForWindow(CalPath(i), window, true));
        LoadDataFile(window, RawPath(i), QString());
        EXPECT_EQ(window.Plot.Chart->Group(1).LastPoint(1), int(file.rows.size()));
        EXPECT_EQ(user.messages(),
                  file.lastLineLeftOut ? QStringList{LeftOutText(RawPath(i))} : QStringList{});
    }
}

// A calibrated file's last line without its line end, cut at every position
// of its last value and whole: it may be cut with every column there, so it
// is no point, and the window says so once.
TEST_F(ConversionOddLinesTest, AWindowLeavesOutACalibratedFilesLastLineWithoutALineEnd)
{
    const int slot = OpenWindow();
    WindowContext& window = Window(slot);
    const struct {
        const char* model;
        QStringList lines; // the last without its line end
    } files[] = {
        {"c-Corvo",
         {"42230.5,10.5,0.001,0.002,0.75,0.0011,0.0021", "42230.6,11.5,0.001,0.002,0.8,0.0011,0.0021",
          "42230.7,12.5,0.001,0.002,0.85,0.0011,0.0021"}},
        {"Lumivane-4",
         {"42230.5,10.5,0.01,0.02,0.03,0.04,0.011,0.021,0.031,0.041,0.1,0.2,0.3,0.4,0.11,0.21,0.31,0.41,",
          "42230.6,11.5,0.01,0.02,0.03,0.04,0.011,0.021,0.031,0.041,0.1,0.2,0.3,0.4,0.11,0.21,0.31,0.41,",
          "42230.7,12.5,0.01,0.02,0.03,0.04,0.011,0.021,0.031,0.041,0.1,0.2,0.3,0.4,0.11,0.21,0.31,0.41,"}},
    };
    for (const auto& file : files) {
        const QString last = file.lines[2];
        const QString header = QStringLiteral("[Header]\r\nFileType=dat\r\nDeviceType=") +
                               QLatin1String(file.model) + QStringLiteral("\r\nSerial=unknown\r\n[Data]\r\n");
        const QString ended = file.lines[0] + QStringLiteral("\r\n") + file.lines[1] + QStringLiteral("\r\n");
        const qsizetype valueStart = last.lastIndexOf(u',', last.endsWith(u',') ? -2 : -1) + 1;
        for (qsizetype kept = valueStart; kept <= last.size(); ++kept) {
            SCOPED_TRACE(last.left(kept).toStdString());
            user.ClearRecords();
            const QString path = m_dir.filePath(QStringLiteral("cut.dat"));
            Write(path, (header + ended + last.left(kept)).toLatin1());
            LoadDataFile(window, path, QString());
            EXPECT_EQ(window.Plot.Chart->Group(1).LastPoint(1), 2);
            EXPECT_EQ(user.messages(), QStringList{LeftOutText(path)});
        }
    }
}

} // namespace
