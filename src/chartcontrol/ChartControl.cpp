/*
 * Holds the two series groups, the three axes and the zoom box of a chart, and turns input into
 * zooming through a table of actions. An input function finds its action with ActionFor, carries
 * it out with RunAction and, for the mouse, then raises the event to the owner. Changes are
 * collected in m_changes and announced by one Changed signal; outside a batch the next signal
 * comes only after TakeChanges has emptied the record. Pixel conversion and zooming work within
 * the rectangle last given to SetPlotArea.
 */
#include "chartcontrol/ChartControl.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Both sides must reach this: a plain click or a box of 200 by 3 pixels leaves the axes alone.
constexpr double MinZoomBoxPixels = 4;

int ButtonModifier(int button)
{
    switch (button) {
    case ChartButton::Left:
        return ChartModifier::LeftButton;
    case ChartButton::Right:
        return ChartModifier::RightButton;
    case ChartButton::Middle:
        return ChartModifier::MiddleButton;
    }
    return 0;
}

int ButtonsModifier(int buttons)
{
    // The button bits and the modifier bits differ, so each is translated alone: left and middle,
    // 1 + 4, become 1 + 16.
    return ButtonModifier(buttons & ChartButton::Left) | ButtonModifier(buttons & ChartButton::Right) |
           ButtonModifier(buttons & ChartButton::Middle);
}

int ShiftModifier(int shift)
{
    // Alt has no bit in the action map and is dropped here.
    return ((shift & ChartShift::Shift) ? ChartModifier::Shift : 0) |
           ((shift & ChartShift::Control) ? ChartModifier::Control : 0);
}

// The X values count for the groups that draw a series.
void WidenByX(ChartRange& extent, const ChartGroup& group)
{
    if (group.HasShownSeries())
        CombineExtent(extent, group.Extent().X());
}

// In series order, as one scan of the group would meet the values.
void WidenByY(ChartRange& extent, const ChartGroup& group)
{
    const ChartGroupExtent& groupExtent = group.Extent();
    for (int s = 1; s <= group.NumSeries(); ++s) {
        if (group.IsShown(s))
            CombineExtent(extent, groupExtent.Y(s));
    }
}

} // namespace

ChartControl::ChartControl(QObject* parent) : QObject(parent)
{
    // Each axis is stored at the number of its id, which the lookups by id and by index rely on.
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2})
        m_axes[std::size_t(id)] = std::make_unique<ChartAxis>(*this, id);
}

ChartControl::~ChartControl() = default;

void ChartControl::SetIsBatched(bool batched)
{
    if (m_batched == batched)
        return;
    m_batched = batched;
    if (!m_batched && m_changes.Any()) {
        // Set before the signal, so that a handler that calls TakeChanges at once leaves the flag
        // cleared; set afterwards, it would block the next signal.
        m_notified = true;
        emit Changed();
    }
}

ChartGroup& ChartControl::Group(int number)
{
    return const_cast<ChartGroup&>(std::as_const(*this).Group(number));
}

const ChartGroup& ChartControl::Group(int number) const
{
    if (number == 1)
        return m_group1;
    if (number == 2)
        return m_group2;
    throw std::out_of_range("chart group number");
}

ChartAxis* ChartControl::AxisByName(const QString& name)
{
    for (auto& axis : m_axes) {
        if (axis->Name() == name)
            return axis.get();
    }
    return nullptr;
}

ChartAxis* ChartControl::AxisByIndex(int index)
{
    // The index counts from 1: 1 is X, 2 is Y and 3 is Y2. Anything else gives null.
    return index >= 1 && index <= 3 ? m_axes[std::size_t(index - 1)].get() : nullptr;
}

void ChartControl::SetTurned(bool turned)
{
    if (m_turned == turned)
        return;
    m_turned = turned;
    AxesChanged();
}

void ChartControl::SetBackgroundColor(const QColor& color)
{
    if (!color.isValid() || m_background == color)
        return;
    m_background = color;
    AppearanceChanged();
}

void ChartControl::SetPlotAreaColor(const QColor& color)
{
    if (!color.isValid() || m_plotArea == color)
        return;
    m_plotArea = color;
    AppearanceChanged();
}

void ChartControl::SetLegendShown(bool shown)
{
    if (m_legendShown == shown)
        return;
    m_legendShown = shown;
    AppearanceChanged();
}

void ChartControl::ClearActions()
{
    m_actions.clear();
    // An open box goes too, since the entries that would have updated or ended it are gone.
    m_zoomBox.reset();
}

void ChartControl::AddAction(int message, int modifier, int key, int action)
{
    // The order of the calls matters: ActionFor takes the first entry that matches, so an entry
    // with a narrower modifier has to be added before a general one.
    m_actions.push_back({message, modifier, key, action});
}

std::vector<ChartActionEntry> ChartControl::StandardZoomActions()
{
    // A modifier of 0 matches whatever is held. Escape cancels only while the left button is down,
    // and the right button resets only with Control.
    return {
        {ChartMessage::LeftButtonDown, 0, 0, ChartAction::ZoomStart},
        {ChartMessage::MouseMove, ChartModifier::LeftButton, 0, ChartAction::ZoomUpdate},
        {ChartMessage::LeftButtonUp, 0, 0, ChartAction::ZoomEnd},
        {ChartMessage::KeyDown, ChartModifier::LeftButton, ChartKeyEscape, ChartAction::Cancel},
        {ChartMessage::RightButtonDown, ChartModifier::Control, 0, ChartAction::Reset},
    };
}

void ChartControl::SetPlotArea(const QRectF& area)
{
    m_plotRect = area;
}

ChartMapping ChartControl::Mapping(int group) const
{
    ChartMapping mapping;
    mapping.plot = m_plotRect;
    mapping.turned = m_turned;
    const ChartAxis& x = Axis(ChartAxisId::X);
    const ChartRange xRange = x.DrawingRange();
    mapping.xLo = xRange.min;
    mapping.xHi = xRange.max;
    mapping.xReversed = x.IsReversed();
    // Any group number other than 2 is mapped with the Y axis; unlike Group, this does not throw.
    const ChartAxis& y = Axis(group == 2 ? ChartAxisId::Y2 : ChartAxisId::Y);
    const ChartRange yRange = y.DrawingRange();
    mapping.yLo = yRange.min;
    mapping.yHi = yRange.max;
    mapping.yReversed = y.IsReversed();
    return mapping;
}

QPointF ChartControl::PixelToData(const QPointF& pixel, int group) const
{
    return Mapping(group).ToData(pixel);
}

QPointF ChartControl::DataToPixel(const QPointF& data, int group) const
{
    return Mapping(group).ToPixel(data.x(), data.y());
}

void ChartControl::InputMouseDown(int button, int shift, const QPointF& pos)
{
    // The button counts as held before the lookup, so an entry whose mask names the pressed button
    // matches its own press.
    m_buttonsHeld |= ButtonModifier(button);
    const int message = button == ChartButton::Left    ? ChartMessage::LeftButtonDown
                        : button == ChartButton::Right ? ChartMessage::RightButtonDown
                                                       : 0;
    if (message != 0)
        RunAction(ActionFor(message, m_buttonsHeld | ShiftModifier(shift), 0), pos);
    emit MouseDown(button, shift, pos.x(), pos.y());
}

void ChartControl::InputMouseMove(int buttons, int shift, const QPointF& pos)
{
    // The held buttons are replaced, not added to, so a release that never arrived here is
    // corrected by the next move.
    m_buttonsHeld = ButtonsModifier(buttons);
    RunAction(ActionFor(ChartMessage::MouseMove, m_buttonsHeld | ShiftModifier(shift), 0), pos);
    emit MouseMove(buttons, shift, pos.x(), pos.y());
}

void ChartControl::InputMouseUp(int button, int shift, const QPointF& pos)
{
    // Looked up while the button still counts as held; it is taken out of the mask only after the
    // action has run.
    if (button == ChartButton::Left)
        RunAction(ActionFor(ChartMessage::LeftButtonUp, m_buttonsHeld | ShiftModifier(shift), 0), pos);
    m_buttonsHeld &= ~ButtonModifier(button);
    // A box whose button went up without a ZoomEnd entry is not left behind.
    if (button == ChartButton::Left && m_zoomBox) {
        m_zoomBox.reset();
        m_changes.zoomBox = true;
        Notify();
    }
    emit MouseUp(button, shift, pos.x(), pos.y());
}

void ChartControl::InputKeyDown(int key, int shift)
{
    // A key has no pointer position, so the box's moving corner stands in and an action that sets
    // the corner leaves it in place.
    RunAction(ActionFor(ChartMessage::KeyDown, m_buttonsHeld | ShiftModifier(shift), key),
              m_zoomBox ? m_zoomBox->bottomRight() : QPointF());
}

void ChartControl::InputDblClick()
{
    emit DblClick();
}

QRectF ChartControl::ZoomBox() const
{
    // Dragging up or left gives negative sizes: from (50, 50) to (20, 30) becomes a box at (20,
    // 30), 30 wide and 20 high.
    return m_zoomBox ? m_zoomBox->normalized() : QRectF();
}

int ChartControl::ActionFor(int message, int modifier, int key) const
{
    for (const ChartActionEntry& entry : m_actions) {
        // Extra keys do not prevent a match: a mask of 1 matches a held state of 5 (left button
        // and Shift), while a mask of 8 does not.
        if (entry.message == message && entry.key == key && (entry.modifier & modifier) == entry.modifier)
            return entry.action;
    }
    return 0;
}

void ChartControl::RunAction(int action, const QPointF& pos)
{
    const auto clamped = [this](const QPointF& p) {
        return QPointF(std::clamp(p.x(), m_plotRect.left(), m_plotRect.right()),
                       std::clamp(p.y(), m_plotRect.top(), m_plotRect.bottom()));
    };
    switch (action) {
    case ChartAction::ZoomStart:
        // A box has to start inside the plot area; later corners are clamped to it, so a drag that
        // leaves the area ends at its edge.
        if (!m_plotRect.contains(pos))
            return;
        m_zoomBox = QRectF(pos, pos);
        break;
    case ChartAction::ZoomUpdate:
        if (!m_zoomBox)
            return;
        m_zoomBox->setBottomRight(clamped(pos));
        break;
    case ChartAction::ZoomEnd:
        if (!m_zoomBox)
            return;
        m_zoomBox->setBottomRight(clamped(pos));
        // ZoomToBox reads m_zoomBox, so the box is dropped only afterwards.
        ZoomToBox();
        m_zoomBox.reset();
        break;
    case ChartAction::Cancel:
        if (!m_zoomBox)
            return;
        m_zoomBox.reset();
        break;
    case ChartAction::Reset:
        // Returns without marking the zoom box as changed; the axes report their own new bounds.
        ResetZoom();
        return;
    default:
        return;
    }
    m_changes.zoomBox = true;
    Notify();
}

void ChartControl::ZoomToBox()
{
    const QRectF box = m_zoomBox->normalized();
    if (box.width() < MinZoomBoxPixels || box.height() < MinZoomBoxPixels)
        return;
    ChartAxis& x = Axis(ChartAxisId::X);
    ChartAxis& y = Axis(ChartAxisId::Y);
    ChartAxis& y2 = Axis(ChartAxisId::Y2);
    // Saved only by the first zoom of a run, so a reset after several zooms goes back to the range
    // before all of them.
    if (!m_beforeZoom)
        m_beforeZoom = std::array<double, 6>{x.Min().Value(), x.Max().Value(),  y.Min().Value(),
                                             y.Max().Value(), y2.Min().Value(), y2.Max().Value()};
    // All corners are converted before any bound is set, because each SetValue changes the mapping
    // that PixelToData uses.
    const QPointF a1 = PixelToData(box.topLeft(), 1);
    const QPointF b1 = PixelToData(box.bottomRight(), 1);
    const QPointF a2 = PixelToData(box.topLeft(), 2);
    const QPointF b2 = PixelToData(box.bottomRight(), 2);
    // Which corner holds the smaller value depends on the direction of the axes and on whether the
    // chart is turned; min and max keep Min at or below Max in every case.
    x.Min().SetValue(std::min(a1.x(), b1.x()));
    x.Max().SetValue(std::max(a1.x(), b1.x()));
    y.Min().SetValue(std::min(a1.y(), b1.y()));
    y.Max().SetValue(std::max(a1.y(), b1.y()));
    // A dependent Y2 shows the range of Y and has already followed it.
    if (!y2.IsDependent()) {
        y2.Min().SetValue(std::min(a2.y(), b2.y()));
        y2.Max().SetValue(std::max(a2.y(), b2.y()));
    }
}

void ChartControl::ResetZoom()
{
    if (!m_beforeZoom)
        return;
    const std::array<double, 6> before = *m_beforeZoom;
    // With the saved bounds cleared, the next box zoom records a new starting range.
    m_beforeZoom.reset();
    ChartAxis& y2 = Axis(ChartAxisId::Y2);
    Axis(ChartAxisId::X).Min().SetValue(before[0]);
    Axis(ChartAxisId::X).Max().SetValue(before[1]);
    Axis(ChartAxisId::Y).Min().SetValue(before[2]);
    Axis(ChartAxisId::Y).Max().SetValue(before[3]);
    if (!y2.IsDependent()) {
        y2.Min().SetValue(before[4]);
        y2.Max().SetValue(before[5]);
    }
}

ChartChanges ChartControl::TakeChanges()
{
    // Whoever handles Changed has to take the changes: until this flag is cleared, Notify stays
    // silent.
    m_notified = false;
    return std::exchange(m_changes, ChartChanges{});
}

ChartRange ChartControl::DataExtent(ChartAxisId id) const
{
    const std::size_t index = std::size_t(id);
    // Compared with the data revision, not the general one, so zooming or changing a bound does
    // not make the groups be examined again.
    if (m_extentRevision[index] == m_dataRevision)
        return m_extent[index];
    ChartRange extent = NoExtent;
    switch (id) {
    case ChartAxisId::X:
        WidenByX(extent, m_group1);
        WidenByX(extent, m_group2);
        break;
    case ChartAxisId::Y:
        WidenByY(extent, m_group1);
        break;
    case ChartAxisId::Y2:
        WidenByY(extent, m_group2);
        break;
    }
    // Still inverted means that no value widened the extent.
    if (extent.min > extent.max)
        extent = {0, 1};
    m_extent[index] = extent;
    m_extentRevision[index] = m_dataRevision;
    return extent;
}

std::size_t ChartControl::BytesHeld() const
{
    return m_group1.BytesHeld() + m_group2.BytesHeld();
}

void ChartControl::DataChanged(int group, int lowestPoint, bool restart, bool series)
{
    ++m_revision;
    ++m_dataRevision;
    // Groups are numbered from 1 and stored from 0.
    ChartGroupChanges& changes = m_changes.groups[std::size_t(group - 1)];
    changes.any = true;
    // Flags add up and the lowest point only falls until the changes are taken: changes at points
    // 40 and then 12 leave 12.
    changes.restart = changes.restart || restart;
    changes.series = changes.series || series;
    changes.lowestPoint = std::min(changes.lowestPoint, lowestPoint);
    Notify();
}

void ChartControl::AxesChanged()
{
    // Makes the axes compute their shown ranges again, while the data extents stay valid because
    // m_dataRevision is not raised.
    ++m_revision;
    m_changes.axes = true;
    Notify();
}

void ChartControl::AppearanceChanged()
{
    // No revision is raised, since no range depends on colours, titles or visibility of an axis.
    m_changes.appearance = true;
    Notify();
}

void ChartControl::Notify()
{
    // In a batch the change is only recorded, and SetIsBatched announces it at the end; otherwise
    // a signal already sent covers this change too.
    if (m_batched || m_notified)
        return;
    m_notified = true;
    emit Changed();
}
