/*
 * Saves and recalls the dialog's values through one table that KeysOf builds, each entry joining a
 * section, a settings key and a typed pointer to the value. Saving visits the entries of the
 * chosen section with Writer, which turns a value into text; recalling visits them with Reader,
 * which fills the value from the settings. The pointers lead into the GraphPropertyValues passed
 * to KeysOf, so a table must not outlive that object. The dialog's tab is kept separately, outside
 * the table.
 */
#include "graphui/GraphDefaultsSections.h"

#include "chart/GraphDefaultsValues.h"
#include "util/ConversionUtils.h"
#include "util/SettingsStore.h"

#include <variant>
#include <vector>

namespace {

// How a key's value is written and read.
struct FlagKey { // "1" / "0"
    // Points into the caller's values and owns nothing, as do the field pointers of the other key
    // kinds.
    bool* field;
    bool defaultValue;
};
struct UnitsKey { // "True" / "False"
    bool* field;
};
struct ColorKey {
    int32_t* field;
    int32_t defaultValue;
    // Passed to DefaultsColor when reading; set for the channels' data colours, whose default is
    // AutoColorMarker itself, and not for the grid and background colours.
    bool allowMarker;
};
struct NumberBoxKey {
    QString* field;
    double defaultValue;
};
struct MarkerKey {
    QString* field;
};
struct GridStyleKey {
    int* field;
};
using KeyField = std::variant<FlagKey, UnitsKey, ColorKey, NumberBoxKey, MarkerKey, GridStyleKey>;

// One row of the table: the section decides whether a save or recall touches it, and the
// alternative held in field decides how its text is written and read.
struct DefaultsKey {
    GraphSection section;
    QString key;
    KeyField field;
};

QString Key(const char* name)
{
    return QString::fromLatin1(name);
}

// The keys of a range: "AutoDataMin2" and "DataMin2" for the second axis,
// as the chart reads them.
void AddRange(std::vector<DefaultsKey>& keys, GraphRangeValues& range, const char* name, double defaultMin,
              double defaultMax, const char* axis = "")
{
    // The axis suffix goes last: "Data" with "2" gives AutoDataMin2, AutoDataMax2, DataMin2 and
    // DataMax2, while an empty suffix gives AutoDataMin and so on.
    const QString word = Key(name);
    const QString suffix = Key(axis);
    keys.push_back({GraphSection::Scales, QStringLiteral("Auto%1Min%2").arg(word, suffix),
                    FlagKey{&range.autoMin, true}});
    keys.push_back({GraphSection::Scales, QStringLiteral("Auto%1Max%2").arg(word, suffix),
                    FlagKey{&range.autoMax, true}});
    keys.push_back(
        {GraphSection::Scales, word + QStringLiteral("Min") + suffix, NumberBoxKey{&range.min, defaultMin}});
    keys.push_back(
        {GraphSection::Scales, word + QStringLiteral("Max") + suffix, NumberBoxKey{&range.max, defaultMax}});
}

// Every key the dialog writes, bound to its control's value in `values`.
std::vector<DefaultsKey> KeysOf(GraphPropertyValues& values)
{
    std::vector<DefaultsKey> keys{
        {GraphSection::Grid, Key("GridOn"), FlagKey{&values.gridOn, true}},
        {GraphSection::Grid, Key("GraphColor"), ColorKey{&values.interiorColor, 0xFFFFFF, false}},
        {GraphSection::Grid, Key("GraphExtColor"), ColorKey{&values.exteriorColor, 0xFFFFFF, false}},
        {GraphSection::Grid, Key("GridColor"), ColorKey{&values.gridColor, 0, false}},
        {GraphSection::Grid, Key("GridStyle"), GridStyleKey{&values.gridStyle}},
        {GraphSection::Markers, Key("MarkerSize"), NumberBoxKey{&values.markerSize, 1}},
        {GraphSection::Markers, Key("LineSize"), NumberBoxKey{&values.lineWidth, 1}},
    };
    // Three keys per channel; ChannelKey builds each name from the zero-based channel index.
    for (int i = 0; i < GraphChannelCount; ++i) {
        GraphChannelValues& channel = values.channels[std::size_t(i)];
        keys.push_back({GraphSection::Markers, ChannelKey("ChannelOn", i), FlagKey{&channel.on, true}});
        keys.push_back({GraphSection::Markers, ChannelKey("DataColor", i),
                        ColorKey{&channel.color, AutoColorMarker, true}});
        keys.push_back({GraphSection::Markers, ChannelKey("Marker", i), MarkerKey{&channel.marker}});
    }
    AddRange(keys, values.data, "Data", 0, .01);
    // Shares the word "Data" with the first axis, so only the suffix keeps the two sets of keys
    // apart.
    AddRange(keys, values.data2, "Data", 0, .1, "2");
    AddRange(keys, values.depth, "Depth", 0, 100);
    AddRange(keys, values.time, "Time", 0, 100);
    keys.push_back({GraphSection::Scales, Key("Units"), UnitsKey{&values.meters}});
    return keys;
}

QString FlagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A number box as the readers take it: with "." as the decimal point.
QString StoredBoxText(const QString& typed)
{
    double value = 0;
    return ReadRegionalNumber(typed, value) ? DoubleToInvariantText(value) : typed;
}

// Needs one overload for each alternative of KeyField, as does Reader: std::visit does not compile
// when a new key kind lacks one.
struct Writer {
    QString operator()(const FlagKey& k) const { return FlagText(*k.field); }
    QString operator()(const UnitsKey& k) const
    {
        return *k.field ? QStringLiteral("True") : QStringLiteral("False");
    }
    QString operator()(const ColorKey& k) const { return QString::number(*k.field); }
    QString operator()(const NumberBoxKey& k) const { return StoredBoxText(*k.field); }
    QString operator()(const MarkerKey& k) const { return *k.field; }
    QString operator()(const GridStyleKey& k) const { return QString::number(*k.field); }
};

struct Reader {
    // A reference to the table entry's key, so a Reader must be used while that entry lives, as
    // the recall loop does.
    const QString& key;
    void operator()(const FlagKey& k) const { *k.field = DefaultsFlag(key, k.defaultValue); }
    void operator()(const UnitsKey& k) const { *k.field = DefaultsFlag(key, true); }
    void operator()(const ColorKey& k) const { *k.field = DefaultsColor(key, k.defaultValue, k.allowMarker); }
    void operator()(const NumberBoxKey& k) const
    {
        *k.field = DoubleToText(DefaultsNumber(key, k.defaultValue));
    }
    void operator()(const MarkerKey& k) const
    {
        // The fallback is assigned first and replaced only on an exact, case-sensitive match with
        // a listed name, so an unknown name never reaches the control.
        const QString name = DefaultsText(key, QStringLiteral("Circle"));
        *k.field = QStringLiteral("Circle");
        for (const char* known : MarkerNames)
            if (name == QLatin1String(known))
                *k.field = name;
    }
    void operator()(const GridStyleKey& k) const
    {
        // Unlike the marker, an out-of-range style assigns nothing: a stored 3 leaves the field at
        // the value it had before the recall.
        const int32_t style = DefaultsInt16(key, 0);
        if (style >= 0 && style <= 2)
            *k.field = style;
    }
};

} // namespace

void SaveGraphDefaults(GraphSection section, const GraphPropertyValues& values)
{
    // The table holds writable pointers, which cannot point into the const argument; Writer only
    // reads through them, so the copy stays equal to the original.
    GraphPropertyValues copy = values;
    for (const DefaultsKey& entry : KeysOf(copy))
        if (Includes(section, entry.section))
            SaveSetting(GraphDefaultsSection, entry.key, std::visit(Writer{}, entry.field));
}

void RecallGraphDefaults(GraphSection section, GraphPropertyValues& values)
{
    // Runs before any key is read, whatever the section, so that the second axis's keys are read
    // in their migrated state.
    MigrateSecondAxisDefaults();
    for (const DefaultsKey& entry : KeysOf(values))
        if (Includes(section, entry.section))
            std::visit(Reader{entry.key}, entry.field);
}

int StoredDialogTab()
{
    const int32_t tab = DefaultsInt16(QStringLiteral("DialogTab"), 0);
    // A stored 3 or -1 opens the first tab. The check is made here because StoreDialogTab writes
    // the number as given.
    return tab >= 0 && tab <= 2 ? tab : 0;
}

void StoreDialogTab(int tab)
{
    SaveSetting(GraphDefaultsSection, QStringLiteral("DialogTab"), QString::number(tab));
}
