/*
 * Turns a calibrated sample into one comma-separated text line. AppendDatLine writes time and
 * depth, lets the model's DatForm choose the helper for the sensor's columns and closes the line;
 * WriteDatLine does this in a fresh buffer and hands it to the device. DatColumnHeadings names
 * these columns and DatLineSample reads them back by position, so a change of order here needs the
 * same change in both.
 */
#include "datafiles/DatFileWriter.h"

#include "datafiles/DataLineText.h"
#include "optics/ProcessingParams.h"
#include "processing/CalibratedSample.h"
#include "util/InstUtils.h"

#include <QIODevice>
#include <algorithm>
#include <array>

namespace {

void AppendLumivaneColumns(DataLineBuffer& text, const CalibratedSample& sample, DeviceType deviceType,
                           bool includeBeta)
{
    // The columns are written as one run: its numbers are worked out several
    // at a time.
    const auto count = size_t(NumChannels(deviceType));
    // Room for four groups of values. copy_n checks no bounds, so the channel count must not
    // exceed CalibratedChannelCount.
    std::array<double, 4 * CalibratedChannelCount> columns;
    size_t used = 0;
    auto take = [&](const auto& values) {
        std::copy_n(values.begin(), count, columns.begin() + used);
        used += count;
    };
    take(sample.bbSigma);
    take(sample.bb);
    if (includeBeta) {
        take(sample.betaSigma);
        take(sample.beta);
    }
    // Three channels fill 6 entries, or 12 with beta; the rest of the array is uninitialised and
    // must stay out of the span.
    text.SingleFields(std::span(columns).first(used));
}

// The Corvo lines separate their values without a "," after the last one.
void AppendCorvoColumns(DataLineBuffer& text, const CalibratedSample& sample, DatForm form, bool includeBeta)
{
    text.SingleField(sample.bbSigma[0]);
    text.SingleField(sample.bb[0]);
    if (form == DatForm::CorvoAbsorption) {
        text.SingleField(sample.K);
        text.Single(sample.Attenuation[13]);
    } else {
        text.Single(sample.Attenuation[0]);
    }
    if (includeBeta) {
        // Supplies the comma that Single left out above.
        text.Text(",");
        text.SingleField(sample.betaSigma[0]);
        text.Single(sample.beta[0]);
    }
}

void AppendNerioColumns(DataLineBuffer& text, const CalibratedSample& sample, DeviceType deviceType)
{
    for (int i = 0; i < NumNerioChannels(deviceType); ++i)
        text.SingleField(sample.Attenuation[i]);
    text.Single(sample.Temp);
}

} // namespace

void AppendDatLine(QByteArray& output, const CalibratedSample& sample, DeviceType deviceType,
                   bool includeBeta)
{
    DataLineBuffer text(output);
    text.DoubleField(sample.Time);
    text.SingleField(sample.Depth);
    const DatForm form = DeviceModelOf(deviceType).datForm;
    switch (form) {
    case DatForm::Lumivane:
        AppendLumivaneColumns(text, sample, deviceType, includeBeta);
        break;
    case DatForm::CorvoAbsorption:
    case DatForm::CorvoAttenuation:
        AppendCorvoColumns(text, sample, form, includeBeta);
        break;
    case DatForm::Attenuation:
        AppendNerioColumns(text, sample, deviceType);
        break;
    case DatForm::None:
        break;
    }
    text.LineEnd();
}

bool WriteDatLine(QIODevice* file, const CalibratedSample& sample, DeviceType deviceType)
{
    if (!file)
        return true;
    QByteArray text;
    // The beta switch is read for each line, so it must stay as it was when the headings were
    // written.
    AppendDatLine(text, sample, deviceType, BbPrefsInUse().IncludeBetaInDatFiles);
    return file->write(text) == text.size();
}
