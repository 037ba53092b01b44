#include "calview/CalBoxReading.h"

#include "calview/CalViewerBoxes.h"

#include "calibration/BinaryCalImage.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

#include <QHash>
#include <QLocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// Blank text is 0, as is the "unknown" a box shows for a zero. Other text
// that does not read whole as a number (a slip such as "12O") is no number;
// one too large for a double, or not finite, is one the box cannot hold.
struct NumberReading {
    bool number = false;
    std::optional<double> value; // none: no number, or not finite
};

NumberReading ReadFiniteNumber(CalBoxForm form, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || (form == CalBoxForm::RealOrUnknown && trimmed == QLatin1String("unknown")))
        return {true, 0.0};
    bool ok = false;
    const double value = QLocale().toDouble(trimmed, &ok);
    if (std::isinf(value) || std::isnan(value))
        return {true, std::nullopt}; // beyond a double (Qt says not ok, but gives infinity)
    if (!ok)
        return {false, std::nullopt};
    return {true, value};
}

struct WholeBounds {
    double lowest;
    double highest;
};

std::optional<WholeBounds> FormBounds(CalBoxForm form)
{
    switch (form) {
    case CalBoxForm::Whole16:
        return WholeBounds{std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    case CalBoxForm::Whole32:
        return WholeBounds{double(std::numeric_limits<int32_t>::min()),
                           double(std::numeric_limits<int32_t>::max())};
    default:
        return std::nullopt;
    }
}

// A Corvo keeps its calibration in an image whose fields are narrower than
// the calibration's: a box takes only what the sensor can hold.
std::optional<CorvoImageRange> CorvoImageRangeOf(const QString& name)
{
    static const QHash<QString, CorvoImageRange> ranges = {
        {OffsetBoxName(0), CorvoByteOffsetRange},
        {OffsetBoxName(1), CorvoByteOffsetRange},
        {QStringLiteral("TrNought_box"), CorvoTrNoughtRange},
        {QStringLiteral("TrPure_box"), CorvoTrPureRange},
        {QStringLiteral("KDepth_Thresh_Box"), CorvoDepthThreshRange},
    };
    const auto range = ranges.constFind(name);
    return range == ranges.cend() ? std::nullopt : std::optional(*range);
}

std::optional<WholeBounds> BoxBounds(CalBoxForm form, const QString& name, DeviceType type)
{
    std::optional<WholeBounds> bounds = FormBounds(form);
    if (bounds && IsCorvo(type)) {
        if (const std::optional<CorvoImageRange> image = CorvoImageRangeOf(name))
            bounds = WholeBounds{double(image->lowest), double(image->highest)};
    }
    return bounds;
}

std::optional<double> ReadWithin(CalBoxForm form, std::optional<WholeBounds> bounds, const QString& text)
{
    const std::optional<double> value = ReadFiniteNumber(form, text).value;
    if (!value)
        return std::nullopt;
    if (bounds) {
        const double whole = RoundHalfEven(*value, 0);
        if (whole < bounds->lowest || whole > bounds->highest)
            return std::nullopt;
        return whole;
    }
    if (form == CalBoxForm::Single && std::abs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return value;
}

// The lowest and highest value a box takes, as the user reads them.
std::pair<QString, QString> RangeTexts(CalBoxForm form, std::optional<WholeBounds> bounds)
{
    if (bounds)
        return {QString::number(qint64(bounds->lowest)), QString::number(qint64(bounds->highest))};
    // Rounded down to what a box shows, so the bound itself is taken.
    const double highest =
        form == CalBoxForm::Single ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max();
    const QString text = DoubleToText(RoundToSignificant(highest, 6));
    return {u'-' + text, text};
}

QString Refusal(CalBoxForm form, std::optional<WholeBounds> bounds, const QString& text)
{
    if (form == CalBoxForm::Text || ReadWithin(form, bounds, text))
        return QString();
    const bool number = ReadFiniteNumber(form, text).number;
    // The range of a real box says nothing to one who slipped on a key.
    if (!number && !bounds)
        return QStringLiteral("%1 is not a number.").arg(text.trimmed());
    const auto [lowest, highest] = RangeTexts(form, bounds);
    return QStringLiteral("%1 %2: this box takes %3 to %4.")
        .arg(text.trimmed(), number ? QStringLiteral("is out of range") : QStringLiteral("is not a number"),
             lowest, highest);
}

CalBoxForm FormOf(const QString& name)
{
    static const QHash<QString, CalBoxForm> forms = [] {
        QHash<QString, CalBoxForm> byName;
        for (const CalViewerBox& box : CalViewerBoxes())
            byName.insert(box.name, box.form);
        return byName;
    }();
    return forms.value(name, CalBoxForm::Text);
}

} // namespace

QString CalBoxText(CalBoxForm form, double value)
{
    switch (form) {
    case CalBoxForm::Whole16:
    case CalBoxForm::Whole32:
        return QString::number(static_cast<qint64>(value));
    case CalBoxForm::RealOrUnknown:
        if (value == 0)
            return QStringLiteral("unknown");
        break;
    default:
        break;
    }
    return DoubleToText(RoundToSignificant(value, 6));
}

std::optional<double> ReadCalBox(CalBoxForm form, const QString& text)
{
    return ReadWithin(form, FormBounds(form), text);
}

std::optional<double> ReadCalBoxFor(const QString& name, DeviceType type, const QString& text)
{
    const CalBoxForm form = FormOf(name);
    return ReadWithin(form, BoxBounds(form, name, type), text);
}

QString CalBoxRefusalFor(const QString& name, DeviceType type, const QString& text)
{
    const CalBoxForm form = FormOf(name);
    return Refusal(form, BoxBounds(form, name, type), text);
}
