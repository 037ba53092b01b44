/*
 * Turns two calibrations into the rows of a comparison grid. BuildCalCompareTable sends the
 * general, channel and attenuation rows in display order through one TableBuilder, which formats
 * each slot's value, puts it in its cell and then works out the difference from the cell texts.
 * Slot 1 decides which rows exist, what the channels are called and how many there are; slot 2 is
 * read at the same indexes. A value that cannot be worked out is noted in the table's failures and
 * the build goes on; CalCompareFailureMessage later joins those notes into one message.
 */
#include "calview/CalCompareTable.h"

#include "calibration/CalibrationDataClass.h"
#include "calibration/GainSettings.h"
#include "calview/CalendarTexts.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"
#include "util/PathUtils.h"

#include <QLocale>
#include <cmath>
#include <functional>

namespace {

// Why a step of the table failed, with the number and description the
// message has always carried for it.
struct StepError {
    // 0 means no error; Put tests this number, not the description.
    int number = 0;
    const char* description = "";
};
constexpr StepError NoError{};
constexpr StepError Overflow{6, "Overflow"};
constexpr StepError DivisionByZero{11, "Division by zero"};
constexpr StepError TypeMismatch{13, "Type mismatch"};

// The text of one value cell, or why it could not be worked out.
struct Value {
    // Stays empty when error is set.
    QString text;
    StepError error = NoError;
};

enum class Form {
    Single, // at single precision, as the field is kept
    Double, // up to 15 significant digits
    R6,     // rounded to six significant digits
};

// Text marks unequal cells with an X, Absolute shows the plain difference, and Percent shows the
// difference as a share of slot 2's value.
enum class Rule { Text, Absolute, Percent };

using ValueOf = std::function<Value(const CalibrationDataClass&)>;

Value Number(double number, Form form)
{
    // Infinity and NaN are both reported as Overflow, so neither reaches a cell as text.
    if (!std::isfinite(number))
        return {{}, Overflow};
    switch (form) {
    case Form::Single:
        return {SingleToRegionalText(static_cast<float>(number))};
    case Form::Double:
        return {DoubleToText(number)};
    case Form::R6:
        break;
    }
    return {DoubleToText(RoundToSignificant(number, 6))};
}

Value Quotient(double dividend, double divisor)
{
    // Tested before dividing, so that a zero divisor is reported as such; the infinity it would
    // give would otherwise be reported by Number as Overflow.
    if (divisor == 0)
        return {{}, DivisionByZero};
    return Number(dividend / divisor, Form::R6);
}

Value Integer(int32_t number)
{
    return {QString::number(number)};
}

Value Text(const QString& text)
{
    return {text};
}

Value DateText(double dayNumber)
{
    if (!IsCalendarDay(dayNumber))
        return {{}, Overflow};
    // The whole part is the day and the fraction the time of day: 45000.75 gives the date of day
    // 45000. TimeText passes the value on with its fraction.
    return {RegionalDateText(std::floor(dayNumber))};
}

Value TimeText(double dayNumber)
{
    if (!IsCalendarDay(dayNumber))
        return {{}, Overflow};
    return {RegionalLongTimeText(dayNumber)};
}

QString PercentText(double ratio)
{
    // Without group separators a ratio of 12.5 reads 1250.0% in an English locale. One decimal is
    // kept, so a tiny ratio such as 0.0004 reads 0.0%.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(ratio * 100, 'f', 1) + u'%';
}

// Fills the rows one by one as the grid is filled: each row's label, the
// value of each slot, then its difference. A failing step leaves its cell
// empty and is recorded; the next step goes on.
class TableBuilder {
public:
    // Keeps references only, so both slots must outlive the builder.
    TableBuilder(const CalCompareSlot& slot1, const CalCompareSlot& slot2) : m_slot1(slot1), m_slot2(slot2) {}

    // The next row names this channel in its first column.
    void StartBlock(const QString& channelName) { m_blockName = channelName; }

    void Row(const QString& label, const ValueOf& valueOf, Rule rule) { Row(label, valueOf, valueOf, rule); }

    // Takes one function per slot for rows whose two values are worked out or formatted
    // differently; the shorter overload passes the same function twice. The functions are called
    // at once and not kept.
    void Row(const QString& label, const ValueOf& valueOf1, const ValueOf& valueOf2, Rule rule)
    {
        NextGridRow();
        CalCompareRow& row = m_table.rows.back();
        row.cells[ColChannel] = m_blockName;
        // Cleared after use, so the name stands only in the first row of its block.
        m_blockName.clear();
        row.cells[ColParameter] = label;
        // Slot 1's value is shown whether or not the slot is loaded; slot 2's cell stays empty
        // until it is.
        Put(row.cells[ColCal1], valueOf1(m_slot1.calibration));
        if (m_slot2.loaded)
            Put(row.cells[ColCal2], valueOf2(m_slot2.calibration));
        if (rule == Rule::Text)
            TextDifference(row);
        else
            NumericDifference(row, rule == Rule::Percent);
    }

    CalCompareTable& Table() { return m_table; }

private:
    void NextGridRow()
    {
        m_table.rows.emplace_back();
        // The heading is row 0 of the grid, so the first data row is row 1.
        const auto gridRow = m_table.rows.size();
        // Counted after the new row is added, so grid rows 5, 10, 15 are shaded, which are indexes
        // 4, 9, 14 of the rows.
        m_table.rows.back().shaded = gridRow % 5 == 0;
    }

    void Put(QString& cell, const Value& value)
    {
        // The cell stays empty after a failure, and the difference step that follows works with
        // that empty text.
        if (value.error.number != 0) {
            Fail(value.error);
            return;
        }
        cell = value.text;
    }

    void Fail(const StepError& error)
    {
        m_table.failures
            << QStringLiteral("Error%1 (%2)").arg(error.number).arg(QLatin1String(error.description));
    }

    bool BothLoaded() const { return m_slot1.loaded && m_slot2.loaded; }

    void TextDifference(CalCompareRow& row) const
    {
        if (!BothLoaded())
            return;
        // Compares the texts as shown, so a change the formatting hides leaves no mark, and
        // neither do two cells that both failed.
        row.cells[ColDifference] = row.cells[ColCal1] == row.cells[ColCal2] ? QString() : QStringLiteral("X");
    }

    // Slot 2 minus slot 1, of the values as the cells show them rounded to six
    // significant digits; a percentage is relative to slot 2's value.
    void NumericDifference(CalCompareRow& row, bool percent)
    {
        if (!BothLoaded())
            return;
        double shown1 = 0;
        double shown2 = 0;
        // The numbers are read back from the cells, so the difference agrees with what the user
        // sees. Text that does not read as a number is recorded once for the row and leaves the
        // difference empty.
        if (!ReadRegionalNumber(row.cells[ColCal1], shown1) ||
            !ReadRegionalNumber(row.cells[ColCal2], shown2)) {
            Fail(TypeMismatch);
            return;
        }
        // Single and Double cells may show more than six digits. Day numbers 45123.46 and 45123.54
        // both round to 45123.5 and so count as equal.
        const double rounded1 = RoundToSignificant(shown1, 6);
        const double rounded2 = RoundToSignificant(shown2, 6);
        const double difference = rounded2 - rounded1;
        // An empty difference cell stands for equal values, never a written 0.
        if (difference == 0)
            return;
        // The second rounding removes what binary subtraction leaves behind: 1.1 minus 1 gives
        // 0.1, not 0.10000000000000009. For a percentage, 2 against 2.5 gives 0.5 / 2.5, or 20.0%.
        // With 0 in slot 2 there is nothing to divide by, so the cell stays empty although the
        // values differ.
        if (!percent)
            row.cells[ColDifference] = DoubleToText(RoundToSignificant(difference, 6));
        else if (rounded2 != 0)
            row.cells[ColDifference] = PercentText(difference / shown2);
    }

    const CalCompareSlot& m_slot1;
    const CalCompareSlot& m_slot2;
    CalCompareTable m_table;
    // The channel name waiting for the next row; empty when that row starts no block.
    QString m_blockName;
};

QString Numbered(const char* label, int number)
{
    return QLatin1String(label) + QString::number(number);
}

void AddGeneralRows(TableBuilder& table)
{
    using Cal = CalibrationDataClass;
    table.Row(
        QStringLiteral("Serial"), [](const Cal& c) { return Text(c.SerialNum); }, Rule::Text);
    table.Row(
        QStringLiteral("Depth Offset"), [](const Cal& c) { return Number(c.DepthOff, Form::Single); },
        Rule::Absolute);
    table.Row(
        QStringLiteral("Depth Coefficient"), [](const Cal& c) { return Number(c.DepthCal, Form::Single); },
        Rule::Percent);
    table.Row(
        QStringLiteral("Max Depth"), [](const Cal& c) { return Number(c.MaxDepth, Form::Single); },
        Rule::Absolute);
    table.Row(
        QStringLiteral("Label"), [](const Cal& c) { return Text(c.Label); }, Rule::Text);
    table.Row(
        QStringLiteral("Configuration"), [](const Cal& c) { return Text(c.ConfigStr); }, Rule::Text);
    // One field feeds three rows: the raw day number here, then its date and its time of day. The
    // last two are compared as text, so they show an X where this row shows a number of days.
    table.Row(
        QStringLiteral("Cal Time (days)"), [](const Cal& c) { return Number(c.CalTime, Form::Double); },
        Rule::Absolute);
    table.Row(
        QStringLiteral("Cal Date"), [](const Cal& c) { return DateText(c.CalTime); }, Rule::Text);
    table.Row(
        QStringLiteral("Cal Time"), [](const Cal& c) { return TimeText(c.CalTime); }, Rule::Text);
    table.Row(
        QStringLiteral("bb Cal Temp"), [](const Cal& c) { return Number(c.bCalTemp, Form::Single); },
        Rule::Absolute);
}

void AddChannelRows(TableBuilder& table, const CalibrationDataClass& first, int c)
{
    using Cal = CalibrationDataClass;
    auto r6 = [](double value) { return Number(value, Form::R6); };
    // The name comes from slot 1 even where slot 2's channel c is called something else.
    table.StartBlock(first.name(c));
    table.Row(
        QStringLiteral("Mu (Raw)"), [=](const Cal& cal) { return r6(cal.Mu(c)); }, Rule::Percent);
    // Slot 2's mu is referred to slot 1's bb calibration temperature.
    const float firstCalTemp = first.bCalTemp;
    // Both slots show mu divided by gain 5. Slot 2's mu is first multiplied by 1 - (T1 - T2) x its
    // own temperature coefficient: with T1 = 20, T2 = 22 and a coefficient of 0.01 the factor is
    // 1.02. Equal temperatures give a factor of 1. A gain 5 of zero fails the cell instead of
    // dividing.
    table.Row(
        QStringLiteral("Mu Adjusted"), [=](const Cal& cal) { return Quotient(cal.Mu(c), cal.gain(c, 5)); },
        [=](const Cal& cal) {
            const double factor = 1 - static_cast<double>(firstCalTemp - cal.bCalTemp) * cal.bTempCoeff(c);
            return Quotient(factor * cal.Mu(c), cal.gain(c, 5));
        },
        Rule::Percent);
    table.Row(
        QStringLiteral("Temp Coeff."), [=](const Cal& cal) { return r6(cal.bTempCoeff(c)); }, Rule::Absolute);
    for (int g = FirstGain; g <= LastGain; ++g)
        table.Row(
            Numbered("Gain", g), [=](const Cal& cal) { return r6(cal.gain(c, g)); }, Rule::Percent);
    // Stops one gain early because each row divides the next gain by this one; g = 1 gives
    // "Gain2/Gain1".
    for (int g = FirstGain; g < LastGain; ++g)
        table.Row(
            Numbered("Gain", g + 1) + Numbered("/Gain", g),
            [=](const Cal& cal) { return Quotient(cal.gain(c, g + 1), cal.gain(c, g)); }, Rule::Percent);
    for (int g = FirstGain; g <= LastGain; ++g)
        table.Row(
            Numbered("Offset", g), [=](const Cal& cal) { return r6(cal.DarkOffset(c, g)); }, Rule::Absolute);
    if (IsLumivane(first.DeviceType)) {
        for (int g = FirstGain; g <= LastGain; ++g)
            table.Row(
                Numbered("Nom. Offset", g), [=](const Cal& cal) { return r6(cal.NomOffset(c, g)); },
                Rule::Absolute);
    }
    // Only the model whose fluorescence channels have offsets of their own.
    if (DeviceModelOf(first.DeviceType).fluorescence == FluorescenceLayout::LinkedChannels) {
        for (int g = FirstGain; g <= LastGain; ++g)
            table.Row(
                Numbered("Fl. Offset", g), [=](const Cal& cal) { return r6(cal.FlOffset(c, g)); },
                Rule::Absolute);
    }
}

// Every value comes from attenuation record 0, the one a Corvo uses.
void AddAttenuationRows(TableBuilder& table, const CalibrationDataClass& first)
{
    using Cal = CalibrationDataClass;
    auto r6 = [](double value) { return Number(value, Form::R6); };
    // Channel 1 of a Corvo calibration is its absorption or attenuation channel.
    table.StartBlock(first.name(1));
    table.Row(
        QStringLiteral("TrPure"), [](const Cal& cal) { return Integer(cal.TrPure(0)); }, Rule::Percent);
    table.Row(
        QStringLiteral("TrNought"), [](const Cal& cal) { return Integer(cal.TrNought(0)); }, Rule::Absolute);
    // The slots are formatted differently here, but NumericDifference rounds both to six digits,
    // so 20.12346 against 20.1235 shows no difference.
    table.Row(
        QStringLiteral("Cal Temp"), [](const Cal& cal) { return Number(cal.KCalTemp(0), Form::Single); },
        [=](const Cal& cal) { return r6(cal.KCalTemp(0)); }, Rule::Absolute);
    for (int i = 0; i <= 4; ++i)
        table.Row(
            Numbered("TempCoeff", i), [=](const Cal& cal) { return r6(cal.KTempCoeff(0, i)); },
            Rule::Absolute);
    // Starts at 1, so chi 0 has no row, while the temperature coefficients above start at 0.
    for (int i = 1; i <= 4; ++i)
        table.Row(
            Numbered("k Chi", i), [=](const Cal& cal) { return r6(cal.KChi(0, i)); }, Rule::Absolute);
    // Labels count the depth coefficients from 1 and the indexes from 0; the threshold row stands
    // between the two.
    table.Row(
        QStringLiteral("DepthCoef1"), [=](const Cal& cal) { return r6(cal.KDepthCoeff(0, 0)); },
        Rule::Absolute);
    table.Row(
        QStringLiteral("DepthThresh"), [=](const Cal& cal) { return r6(cal.KDepthThresh(0, 0)); },
        Rule::Absolute);
    table.Row(
        QStringLiteral("DepthCoef2"), [=](const Cal& cal) { return r6(cal.KDepthCoeff(0, 1)); },
        Rule::Absolute);
}

// The optical channels compared: all of a Lumivane's, fluorescence included;
// a Corvo's one backscattering channel; none for other models.
int ComparedChannels(DeviceType type)
{
    if (IsLumivane(type))
        return NumChannels(type);
    if (IsCorvo(type))
        return NumPrimaryChannels(type);
    return 0;
}

} // namespace

CalCompareTable BuildCalCompareTable(const CalCompareSlot& slot1, const CalCompareSlot& slot2)
{
    const CalibrationDataClass& first = slot1.calibration;
    TableBuilder builder(slot1, slot2);
    // A reference to the builder's own table, so the headings set here and the rows added below
    // end up together.
    CalCompareTable& table = builder.Table();
    table.headings = {QStringLiteral("Channel"), QStringLiteral("Parameter"),
                      QStringLiteral("Cal 1: ") + GetFileName(first.SourceFile()),
                      slot2.loaded ? QStringLiteral("Cal 2: ") + GetFileName(slot2.calibration.SourceFile())
                                   : QString(),
                      QStringLiteral("Difference")};
    AddGeneralRows(builder);
    const int channels = ComparedChannels(first.DeviceType);
    for (int c = 0; c < channels; ++c)
        AddChannelRows(builder, first, c);
    if (IsCorvo(first.DeviceType))
        AddAttenuationRows(builder, first);
    // The table is a reference to a member of the builder, so a plain return would copy it; moving
    // is fine because the builder ends here.
    return std::move(table);
}

QString CalCompareFailureMessage(const QStringList& failures)
{
    if (failures.isEmpty())
        return QString();
    QStringList kinds = failures;
    // Keeps the first of each kind in order of appearance, so an error met in many rows is named
    // once.
    kinds.removeDuplicates();
    const QString occurred = QStringLiteral(" occurred while loading file.");
    // The separator ends each line but the last, and the final piece ends that one: two kinds give
    // two lines, each with "occurred while loading file."
    return kinds.join(occurred + u'\n') + occurred +
           QStringLiteral("  Loading will continue but the calibration may contain errors.");
}
