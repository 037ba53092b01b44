// A spectral table file ("x,y" per line) as the sigma correction reads it
// for its aStar and bTilde values: looked up at the wavelengths of the
// channels, between and beyond the table's own. Each input is a file of its
// own name, so the table cache reads it afresh and also fills and empties.
// Besides the sanitizers, the harness checks the lookup against the pairs
// the file holds: no value from a file whose first two lines are not pairs,
// and otherwise one within the range of the y read.
#include "FuzzSupport.h"
#include "optics/ProcessingParams.h"
#include "optics/PureWater.h"
#include "optics/WavelengthTable.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Pair {
    double x;
    double y;
};

// The pairs up to the first line that is not one, lines ending at CR, LF or
// CR LF; none when fewer than two.
std::vector<Pair> PairsOf(const QString& text)
{
    std::vector<Pair> pairs;
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QStringList lines = normal.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines) {
        Pair pair{};
        if (!ParseNumberPair(line, pair.x, pair.y))
            break;
        pairs.push_back(pair);
    }
    if (pairs.size() < 2)
        pairs.clear();
    return pairs;
}

// Within the y of the pairs, allowing for the rounding to single precision;
// only checked where the interpolation cannot overflow.
void CheckWithinRange(const std::vector<Pair>& pairs, float value)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Pair& pair : pairs) {
        if (!std::isfinite(pair.x) || !std::isfinite(pair.y) || std::fabs(pair.y) > 1e30)
            return;
        low = std::min(low, pair.y);
        high = std::max(high, pair.y);
    }
    const double slack = 1e-6 * std::max({std::fabs(low), std::fabs(high), 1e-30});
    FUZZ_CHECK(value >= low - slack && value <= high + slack);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int inputs = 0;
    const QString name = QStringLiteral("table-%1.csv").arg(inputs++ % 40);
    const QString path = WriteFuzzFile(name, data, size);
    const std::vector<Pair> pairs = PairsOf(Latin1Text(data, size));

    std::vector<double> wavelengths{-1, 0, 400, 532, 700, std::nan(""), 1e300};
    for (std::size_t i = 0; i < std::min<std::size_t>(pairs.size(), 6); ++i) {
        wavelengths.push_back(pairs[i].x);
        if (i > 0)
            wavelengths.push_back((pairs[i - 1].x + pairs[i].x) / 2);
    }
    for (const double x : wavelengths) {
        const float value = LookUpWavelengthTable(path, x).value;
        if (pairs.empty())
            FUZZ_CHECK(value == std::numeric_limits<float>::infinity());
        else
            CheckWithinRange(pairs, value);
    }

    // As the sigma correction takes both values from tables.
    SigmaParams params;
    params.aStarValue = ValueFromTableFile;
    params.aStarFile = path;
    params.bbTildeValue = ValueFromTableFile;
    params.bbTildeFile = path;
    params.C = 1;
    for (const int wavelength : {412, 532, 650}) {
        CalcSigmaAbsorption(params, wavelength, true);
        CalcSigmaBbTilde(params, wavelength);
    }
    QFile::remove(path);
    return 0;
}
