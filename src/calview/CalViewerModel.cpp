/*
 * Moves values between three places: the texts in boxes, the working copy m_work and the shared
 * source. Loading fills the boxes from m_work, storing writes them back, and
 * SaveChangesToSourceCal alone copies m_work into the source. A store writes to the channel and
 * offset kind in m_currentChannel and m_offsetKind, so a switch stores first and moves them
 * afterwards. m_typing is told of fills and stores to keep track of what was typed, while
 * m_workedOut lists recomputed sigmas until they are confirmed.
 */
#include "calview/CalViewerModel.h"

#include "calview/CalendarTexts.h"
#include "util/ConversionUtils.h"
#include "util/ElementName.h"
#include "util/InstUtils.h"
#include "util/PathUtils.h"

#include <algorithm>
#include <charconv>

namespace {

// The single as its shortest decimal text reads, so that 12.3 shows as 12.3
// and not as the double nearest to the single.
double ShortestValue(float value)
{
    // The shortest text that reads back as the same float is parsed again as a double; 32
    // characters are ample for it.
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
    // The pointer is const, so this one check lets the other methods use the source without
    // testing it.
    if (!m_source)
        throw std::invalid_argument("the calibration viewer needs a calibration");
}

void CalViewerModel::Initialise()
{
    m_currentChannel = 0;
    m_offsetKind = DarkOffsets; // nothing is stored into the offsets on the way
    CopySrcCal();
    m_source->Editing = true;
    // The boxes must be filled before ChangeChannel, which begins by storing them: texts left from
    // earlier would otherwise end up in the fresh working copy.
    LoadDataIntoCalForm();
    ChangeChannel(0);
}

void CalViewerModel::CopySrcCal()
{
    m_work.Copy(*m_source);
    m_work.Changed = 0;
    m_typedParts = 0;
    m_typing.Forget();
    m_workedOut.clear();
}

void CalViewerModel::LoadDataIntoCalForm()
{
    const QMap<QString, QString> texts = CalViewerTexts(m_work, m_currentChannel, m_offsetKind);
    for (auto text = texts.cbegin(); text != texts.cend(); ++text)
        boxes.insert(text.key(), text.value());
    m_typing.Filled(texts);
    ShowCalSource();
    boxes.insert(QStringLiteral("CalTimeBox"), CalTimeText(m_work.CalTime));
    boxes.insert(QStringLiteral("MaxDepthBox"), MaxDepthText(m_work.MaxDepth));
}

void CalViewerModel::SaveDataFromCalForm()
{
    // Note runs while m_work still holds the values from before this store.
    m_typing.Note(boxes, m_work, m_currentChannel, m_offsetKind);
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
    // Only the offset boxes are gathered, so text typed elsewhere waits for the next full store.
    QMap<QString, QString> shown;
    for (const CalViewerBox& box : CalViewerBoxes()) {
        if (IsOffsetBox(box))
            shown.insert(box.name, boxes.value(box.name));
    }
    m_typing.Note(shown, m_work, m_currentChannel, m_offsetKind);
    StoreCalViewerTexts(m_work, m_currentChannel, m_offsetKind, shown);
    const QMap<QString, QString> offsets = OffsetTexts(m_work, m_currentChannel, kind);
    boxes.insert(offsets);
    m_typing.Filled(offsets);
    // Set last, because the note and the store above must still name the old kind; otherwise dark
    // offsets would be written over the nominal ones.
    m_offsetKind = kind;
}

std::vector<CalTypedValue> CalViewerModel::TypedValues()
{
    // Asking for the typed values stores the boxes first, so PendingValues and localChanged alter
    // the working copy as well.
    SaveDataFromCalForm();
    std::vector<CalTypedValue> typed;
    for (const CalEditableValue& value : m_typing.Typed())
        typed.push_back(TypedValueIn(m_work, value));
    return typed;
}

CalConfirmedValues CalViewerModel::PendingValues()
{
    return {TypedValues(), m_workedOut};
}

CalConfirmedValues CalViewerModel::SaveChangesToSourceCal(double now)
{
    const std::vector<CalTypedValue> typed = TypedValues();
    int32_t parts = 0;
    for (const CalTypedValue& value : typed)
        parts |= value.value.part;
    // A change of the comment alone keeps the time of the calibration.
    if ((parts & ~CalPartComment) != 0) {
        // With nothing typed parts is 0, and the old time stays then too.
        m_work.CalTime = now;
        boxes.insert(QStringLiteral("CalTimeBox"), CalTimeText(now));
    }
    // The parts typed since the working copy was taken. A write of the
    // storing may mark the working copy changed as a whole (a new nominal
    // reference does): the source learns what the user typed instead.
    m_typedParts |= parts;
    m_work.Changed = m_typedParts;
    m_source->Copy(m_work);
    m_source->CalTime = m_work.CalTime;
    // The source's earlier bits give way to what this viewer has seen typed.
    if (m_work.Changed != 0)
        m_source->Changed = m_work.Changed;
    // Later confirmations report only values typed from here on, while m_typedParts keeps the bits
    // until CopySrcCal.
    m_typing.Forget();
    CalConfirmedValues confirmed{typed, {}};
    // The swap hands the list over and leaves m_workedOut empty, so no recomputed sigma is
    // reported twice.
    confirmed.workedOut.swap(m_workedOut);
    return confirmed;
}

int32_t CalViewerModel::localChanged()
{
    int32_t parts = m_typedParts;
    for (const CalTypedValue& value : TypedValues())
        parts |= value.value.part;
    return parts;
}

void CalViewerModel::Reload()
{
    // Gathered before the reload, which overwrites the box texts, and put back after it.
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
    // The boxes are not stored beforehand, so the load at the end replaces text typed since the
    // last store.
    m_work.UpdateSigmas();
    const QString firstSigma = ElementName("SigmaBox", 0);
    const auto worked = [&](const CalEditableValue& value) { return value.box == firstSigma; };
    m_typing.ForgetIf(worked);
    // Old entries go first, so that repeated recomputing lists a channel's sigma once.
    m_workedOut.erase(std::remove_if(m_workedOut.begin(), m_workedOut.end(), worked), m_workedOut.end());
    for (int chan = 0; chan < NumChannels(m_work.DeviceType); ++chan) {
        if (const std::optional<CalEditableValue> value =
                EditableValueOf(m_work, firstSigma, chan, NoOffsetKind))
            m_workedOut.push_back(*value);
    }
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
