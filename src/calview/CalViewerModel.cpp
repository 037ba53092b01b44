#include "calview/CalViewerModel.h"

#include "calview/CalViewerEdits.h"
#include "calview/CalendarTexts.h"
#include "util/ConversionUtils.h"
#include "util/PathUtils.h"

#include <charconv>

namespace {

// The single as its shortest decimal text reads, so that 12.3 shows as 12.3
// and not as the double nearest to the single.
double ShortestValue(float value)
{
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    double shortest = value;
    std::from_chars(digits, written.ptr, shortest);
    return shortest;
}

} // namespace

QString MaxDepthText(float maxDepth)
{
    if (maxDepth == 0)
        return QStringLiteral("unknown");
    return LeadingBlankNumberText(ShortestValue(maxDepth)) + QStringLiteral(" m");
}

CalViewerModel::CalViewerModel(std::shared_ptr<CalibrationDataClass> source) : m_source(std::move(source))
{
    if (!m_source)
        throw std::invalid_argument("the calibration viewer needs a calibration");
}

void CalViewerModel::Initialise()
{
    m_currentChannel = 0;
    m_offsetKind = DarkOffsets; // nothing is stored into the offsets on the way
    CopySrcCal();
    m_source->Editing = true;
    LoadDataIntoCalForm();
    ChangeChannel(0);
}

void CalViewerModel::CopySrcCal()
{
    m_work.Copy(*m_source);
    m_pristine.Copy(*m_source);
    m_work.Changed = 0;
    m_typedParts = 0;
}

void CalViewerModel::LoadDataIntoCalForm()
{
    const QMap<QString, QString> texts = CalViewerTexts(m_work, m_currentChannel, m_offsetKind);
    for (auto text = texts.cbegin(); text != texts.cend(); ++text)
        boxes.insert(text.key(), text.value());
    ShowCalSource();
    boxes.insert(QStringLiteral("CalTimeBox"), CalTimeText(m_work.CalTime));
    boxes.insert(QStringLiteral("MaxDepthBox"), MaxDepthText(m_work.MaxDepth));
}

void CalViewerModel::SaveDataFromCalForm()
{
    StoreCalViewerTexts(m_work, m_currentChannel, m_offsetKind, boxes);
}

void CalViewerModel::ChangeChannel(int to)
{
    SaveDataFromCalForm();
    m_currentChannel = to;
    LoadDataIntoCalForm();
}

void CalViewerModel::SelectOffsetKind(CalOffsetKind kind)
{
    QStringList shown;
    for (int i = 0; i < 5; ++i)
        shown << boxes.value(OffsetBoxName(i));
    if (m_offsetKind != NoOffsetKind)
        StoreOffsetTexts(m_work, m_currentChannel, m_offsetKind, shown);
    const QStringList offsets = OffsetTexts(m_work, m_currentChannel, kind);
    for (int i = 0; i < 5; ++i)
        boxes.insert(OffsetBoxName(i), offsets[i]);
    m_offsetKind = kind;
}

void CalViewerModel::SaveChangesToSourceCal(double now)
{
    SaveDataFromCalForm();
    // The source as the boxes were filled from it: a copy puts coupled gains
    // in step, which is no edit of the user's.
    CalibrationDataClass loaded;
    loaded.Copy(*m_source);
    const int32_t typed = TypedChangeParts(m_work, loaded);
    // A change of the comment alone keeps the time of the calibration.
    if ((typed & ~CalPartComment) != 0) {
        m_work.CalTime = now;
        boxes.insert(QStringLiteral("CalTimeBox"), CalTimeText(now));
    }
    // The parts typed since the working copy was taken. A write of the
    // storing may mark the working copy changed as a whole (a new nominal
    // reference does): the source learns what the user changed instead.
    m_typedParts |= typed;
    m_work.Changed = m_typedParts;
    m_source->Copy(m_work);
    m_source->CalTime = m_work.CalTime;
    // The source's earlier bits give way to what this viewer has seen changed.
    if (m_work.Changed != 0)
        m_source->Changed = m_work.Changed;
}

int32_t CalViewerModel::localChanged()
{
    SaveDataFromCalForm();
    return TypedChangeParts(m_work, m_pristine);
}

void CalViewerModel::Reload()
{
    QMap<QString, QString> refused;
    for (const CalViewerBox& box : CalViewerBoxes()) {
        const auto text = boxes.constFind(box.name);
        if (box.editable && text != boxes.cend() &&
            !CalBoxRefusalFor(box.name, m_work.DeviceType, *text).isEmpty())
            refused.insert(box.name, *text);
    }
    CopySrcCal();
    LoadDataIntoCalForm();
    for (auto text = refused.cbegin(); text != refused.cend(); ++text)
        boxes.insert(text.key(), text.value());
}

void CalViewerModel::UpdateSigmas()
{
    m_work.UpdateSigmas();
    LoadDataIntoCalForm();
}

void CalViewerModel::Unload()
{
    m_source->Editing = false;
}

CalSourceTexts CalViewerModel::ShowCalSource()
{
    const QString file = m_work.SourceFile();
    const CalSourceTexts source =
        file.isEmpty()
            ? CalSourceTexts{QStringLiteral("Calibration Loaded from ") + DeviceTypeName(m_work.DeviceType),
                             QStringLiteral("Loaded from Instrument"), QString()}
            : CalSourceTexts{GetFileName(file), GetFileName(file), GetFolder(file)};
    boxes.insert(QStringLiteral("FileBox"), source.file);
    boxes.insert(QStringLiteral("PathBox"), source.path);
    return source;
}
