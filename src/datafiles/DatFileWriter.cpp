#include "datafiles/DatFileWriter.h"

#include "datafiles/DataLineText.h"
#include "processing/CalibratedSample.h"
#include "processing/ProcessingParams.h"
#include "util/InstUtils.h"

#include <QIODevice>

namespace {

void AppendLumivaneColumns(QByteArray& text, const CalibratedSample& sample, int32_t deviceType,
                           bool includeBeta)
{
    const int count = NumChannels(deviceType);
    auto appendAll = [&](const auto& values) {
        for (int i = 0; i < count; ++i)
            AppendSingleField(text, values[i]);
    };
    appendAll(sample.bbSigma);
    appendAll(sample.bb);
    if (includeBeta) {
        appendAll(sample.betaSigma);
        appendAll(sample.beta);
    }
}

// The Corvo lines separate their values without a "," after the last one.
void AppendCorvoColumns(QByteArray& text, const CalibratedSample& sample, int32_t deviceType,
                        bool includeBeta)
{
    AppendSingleField(text, sample.bbSigma[0]);
    AppendSingleField(text, sample.bb[0]);
    if (deviceType == DeviceACorvo) {
        AppendSingleField(text, sample.K);
        AppendSingle(text, sample.Attenuation[13]);
    } else {
        AppendSingle(text, sample.Attenuation[0]);
    }
    if (includeBeta) {
        text.append(',');
        AppendSingleField(text, sample.betaSigma[0]);
        AppendSingle(text, sample.beta[0]);
    }
}

void AppendNerioColumns(QByteArray& text, const CalibratedSample& sample, int32_t deviceType)
{
    for (int i = 0; i < NumNerioChannels(deviceType); ++i)
        AppendSingleField(text, sample.Attenuation[i]);
    AppendSingle(text, sample.Temp);
}

} // namespace

void AppendDatLine(QByteArray& text, const CalibratedSample& sample, int32_t deviceType, bool includeBeta)
{
    AppendDoubleField(text, sample.Time);
    AppendSingleField(text, sample.Depth);
    if (IsLumivane(deviceType))
        AppendLumivaneColumns(text, sample, deviceType, includeBeta);
    else if (deviceType == DeviceACorvo || deviceType == DeviceCCorvo)
        AppendCorvoColumns(text, sample, deviceType, includeBeta);
    else if (IsFathraOrNerio(deviceType))
        AppendNerioColumns(text, sample, deviceType);
    AppendLineEnd(text);
}

bool WriteDatLine(QIODevice* file, const CalibratedSample& sample, int32_t deviceType)
{
    if (!file)
        return true;
    QByteArray text;
    AppendDatLine(text, sample, deviceType, CurrentBbPrefs.IncludeBetaInDatFiles);
    return file->write(text) == text.size();
}
