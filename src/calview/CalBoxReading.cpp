#include "calview/CalBoxReading.h"

#include "util/ConversionUtils.h"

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

std::optional<CalBoxBounds> FormBounds(CalBoxForm form)
{
    switch (form) {
    case CalBoxForm::Whole16:
        return CalBoxBounds{std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    case CalBoxForm::Whole32:
        return CalBoxBounds{double(std::numeric_limits<int32_t>::min()),
                            double(std::numeric_limits<int32_t>::max())};
    default:
        return std::nullopt;
    }
}

// Narrower bounds apply to a whole-number form only.
std::optional<CalBoxBounds> BoxBounds(CalBoxForm form, std::optional<CalBoxBounds> narrower)
{
    const std::optional<CalBoxBounds> bounds = FormBounds(form);
    return bounds && narrower ? narrower : bounds;
}

std::optional<double> ReadWithin(CalBoxForm form, std::optional<CalBoxBounds> bounds, const QString& text)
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
std::pair<QString, QString> RangeTexts(CalBoxForm form, std::optional<CalBoxBounds> bounds)
{
    if (bounds)
        return {QString::number(qint64(bounds->lowest)), QString::number(qint64(bounds->highest))};
    // Rounded down to what a box shows, so the bound itself is taken.
    const double highest =
        form == CalBoxForm::Single ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max();
    const QString text = DoubleToText(RoundToSignificant(highest, 6));
    return {u'-' + text, text};
}

QString Refusal(CalBoxForm form, std::optional<CalBoxBounds> bounds, const QString& text)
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

std::optional<double> ReadCalBox(CalBoxForm form, const QString& text, std::optional<CalBoxBounds> narrower)
{
    return ReadWithin(form, BoxBounds(form, narrower), text);
}

QString CalBoxRefusal(CalBoxForm form, const QString& text, std::optional<CalBoxBounds> narrower)
{
    return Refusal(form, BoxBounds(form, narrower), text);
}
