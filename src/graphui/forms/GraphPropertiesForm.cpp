/*
 * Builds a dialog of three tabs whose controls mirror m_values, the working copy of the chart's
 * properties. The copy is filled from the chart or the stored defaults; ShowValues puts it into
 * the controls, and ReadValues takes it back before an apply, save or recall. Colours go another
 * way: the choosers write them straight into m_values, because a button holds no colour to read
 * back. The tabs must be built before ShowValues and ShowLayout run, since both use the controls
 * without a null check.
 */
#include "graphui/forms/GraphPropertiesForm.h"

#include "chart/ChannelLegend.h"
#include "graphui/GraphDefaultsSections.h"
#include "instrument/WindowContext.h"
#include "util/ElementName.h"
#include "util/UserServices.h"
#include "util/forms/CentreOverOwner.h"
#include "util/forms/FormMetrics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <typename T> T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A box selects its whole text when it takes the focus, so typing replaces it.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
    // The selection waits for the next turn of the event loop, because the mouse click that gave
    // the focus is handled after this event and would clear it again. With the box as the timer's
    // context, the call is dropped if the box is destroyed first. Returning false lets the box
    // handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return false;
    }
};

// A colour button shows its colour; the automatic marker shows "Auto" on
// the button's own face.
void PaintColor(QPushButton* button, int32_t color)
{
    const QColor shown = ColorFromValue(color);
    button->setText(color == AutoColorMarker ? QStringLiteral("Auto") : QString());
    // An empty style sheet brings back the button's native face, which a colour painted earlier
    // would otherwise go on covering.
    button->setStyleSheet(shown.isValid()
                              ? QStringLiteral("QPushButton { background-color: %1; border: 1px solid "
                                               "palette(dark); }")
                                    .arg(shown.name())
                              : QString());
}

// The order is that of m_ranges and RangeOf; all three must change together.
const char* const RangeWords[4] = {"Depth", "Time", "Data", "Data2"};

} // namespace

// CustomizeWindowHint drops the default title bar buttons, so only those named beside it remain: a
// title and a close box.
GraphPropertiesForm::GraphPropertiesForm(ChartControl& chart, WindowContext* window, bool chartVisible,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_chart(chart)
{
    // A window whose slot is not in use counts as no window, so the dialog then behaves as for a
    // spectrum chart.
    if (window && window->SlotInfo.InUse)
        m_window = window;
    setObjectName(QStringLiteral("GraphPropertiesForm"));
    setWindowTitle(QStringLiteral("Graph Properties"));

    auto* layout = new QVBoxLayout(this);
    m_tabs = Named(new QTabWidget(this), QStringLiteral("SSTab"));
    m_tabs->addTab(BuildGridTab(), QStringLiteral("Graph && Grid"));
    m_tabs->addTab(BuildMarkersTab(), QStringLiteral("Data Markers"));
    m_tabs->addTab(BuildScalesTab(), QStringLiteral("Scales"));
    layout->addWidget(m_tabs);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("OKButton"));
    m_apply = Named(new QPushButton(QStringLiteral("Apply"), this), ElementName("ApplyButton", 0));
    auto* close = Named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("Cancel_Button"));
    for (QPushButton* button : {m_ok, m_apply, close})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    m_ok->setDefault(true);
    // The dialog closes after the apply whatever it reported, as ApplyButton_Click returns no
    // result.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        ApplyButton_Click(0);
        accept();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyButton_Click(0); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Back from a tab, Enter is "OK" again.
    connect(m_tabs->tabBar(), &QTabBar::tabBarClicked, this, [this] { m_ok->setDefault(true); });

    auto* selecting = new SelectOnFocus(this);
    // findChildren sees only boxes that already belong to the dialog, so this has to follow the
    // building of the tabs.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(selecting);

    m_tabs->setCurrentIndex(StoredDialogTab());
    if (chartVisible) {
        LoadPropertiesFromChart();
    } else {
        // On this path m_layout keeps its initial values, because only LoadPropertiesFromChart
        // sets it; ShowLayout below works with those.
        RecallGraphDefaults(GraphSection::All, m_values);
        m_apply->setEnabled(false);
    }
    ShowValues();
    ShowLayout();
    // Without a main window the per-tab defaults buttons and the on/off column are hidden. This
    // comes before the size is fixed, as a layout leaves hidden widgets out of its size hint and
    // the dialog would otherwise keep empty room for them.
    if (!ParentIsMainForm()) {
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 m_saveButtons[1], m_saveButtons[2], m_saveButtons[3], m_recallButtons[1], m_recallButtons[2],
                 m_recallButtons[3], m_onOffHeading})
            hidden->hide();
        for (QCheckBox* box : m_channelOn)
            box->hide();
    }
    setFixedSize(sizeHint());
}

// The button is made without a parent; the layout it is added to gives it one. It is twice as wide
// as it is high, with the side taken from TextLines rather than a fixed number of pixels.
QPushButton* GraphPropertiesForm::ColorButton(const QString& name, const QString& tip)
{
    auto* button = Named(new QPushButton, name);
    button->setToolTip(tip);
    const int side = TextLines(this, 1.6);
    button->setFixedSize(side * 2, side);
    return button;
}

// Builds the row of two buttons at the foot of a tab. The index is the tab's section, 1 to 3, and
// is captured by both handlers; slot 0 of the two arrays is never filled and stays null.
QWidget* GraphPropertiesForm::DefaultsButtons(int index)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_saveButtons[std::size_t(index)] =
        Named(new QPushButton(QStringLiteral("Save As Defaults")), ElementName("SaveDefaultsButton", index));
    m_recallButtons[std::size_t(index)] =
        Named(new QPushButton(QStringLiteral("Recall Defaults")), ElementName("RecallDefaultsButton", index));
    connect(m_saveButtons[std::size_t(index)], &QPushButton::clicked, this,
            [this, index] { SaveDefaults(index); });
    connect(m_recallButtons[std::size_t(index)], &QPushButton::clicked, this,
            [this, index] { RecallDefaults(index); });
    layout->addStretch();
    layout->addWidget(m_saveButtons[std::size_t(index)]);
    layout->addWidget(m_recallButtons[std::size_t(index)]);
    return row;
}

QWidget* GraphPropertiesForm::BuildGridTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    m_gridOn = Named(new QCheckBox(QStringLiteral("Grid On")), QStringLiteral("GridLinesOn_Check"));
    layout->addWidget(m_gridOn);

    auto* styles = new QGroupBox(QStringLiteral("Grid Style"));
    auto* styleLayout = new QHBoxLayout(styles);
    // The order matters: the position of a caption is the number kept in gridStyle, so 1 is
    // "Dashed".
    const char* const captions[] = {"Solid", "Dashed", "Dotted"};
    for (int i = 0; i < 3; ++i) {
        m_gridStyle[std::size_t(i)] =
            Named(new QRadioButton(QString::fromLatin1(captions[i])), ElementName("GridStyleOption", i));
        styleLayout->addWidget(m_gridStyle[std::size_t(i)]);
    }
    styleLayout->addStretch();
    layout->addWidget(styles);
    connect(m_gridOn, &QCheckBox::toggled, this, [this](bool on) {
        for (QRadioButton* option : m_gridStyle)
            option->setEnabled(on);
    });

    auto* colors = new QGroupBox(QStringLiteral("Colors"));
    auto* colorLayout = new QGridLayout(colors);
    m_gridColor = ColorButton(QStringLiteral("GridColor_Button"), QStringLiteral("Set Grid Color"));
    m_interiorColor =
        ColorButton(QStringLiteral("BackgroundColor_Button"), QStringLiteral("Set Chart Background Color"));
    m_exteriorColor =
        ColorButton(QStringLiteral("ExteriorColor_Button"), QStringLiteral("Set Chart Background Color"));
    const std::pair<QPushButton*, const char*> rows[] = {
        {m_gridColor, "Grid"}, {m_interiorColor, "Graph Interior"}, {m_exteriorColor, "Graph Exterior"}};
    int row = 0;
    for (const auto& [button, caption] : rows) {
        colorLayout->addWidget(button, row, 0);
        colorLayout->addWidget(new QLabel(QString::fromLatin1(caption)), row, 1);
        ++row;
    }
    colorLayout->setColumnStretch(2, 1);
    // The chooser gets a reference into m_values, so a chosen colour is pending there until it is
    // applied or saved.
    connect(m_gridColor, &QPushButton::clicked, this,
            [this] { ChooseColor(m_gridColor, m_values.gridColor); });
    connect(m_interiorColor, &QPushButton::clicked, this,
            [this] { ChooseColor(m_interiorColor, m_values.interiorColor); });
    connect(m_exteriorColor, &QPushButton::clicked, this,
            [this] { ChooseColor(m_exteriorColor, m_values.exteriorColor); });
    layout->addWidget(colors);
    layout->addStretch();
    layout->addWidget(DefaultsButtons(1));
    return tab;
}

QWidget* GraphPropertiesForm::BuildMarkersTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    m_onOffHeading = Named(new QLabel(QStringLiteral("Data On/Off")), QStringLiteral("DataOnOffLabel"));
    grid->addWidget(m_onOffHeading, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Color")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Marker Style")), 0, 2);
    // Channels count from 0 and row 0 holds the headings, so channel i sits in row i + 1.
    for (int i = 0; i < GraphChannelCount; ++i) {
        auto* on = Named(new QCheckBox, ElementName("ChannelMarkerOn_Check", i));
        on->setToolTip(QStringLiteral("Turn On or Off Data Plotting"));
        auto* color = ColorButton(ElementName("ChannelColor_Button", i), QStringLiteral("Set Data Color"));
        auto* marker = Named(new QComboBox, ElementName("MarkerStyleCombo", i));
        marker->setToolTip(QStringLiteral("Set Shape of the Data Marker"));
        for (const char* name : MarkerNames)
            marker->addItem(QString::fromLatin1(name));
        grid->addWidget(on, i + 1, 0, Qt::AlignHCenter);
        grid->addWidget(color, i + 1, 1);
        grid->addWidget(marker, i + 1, 2);
        m_channelOn[std::size_t(i)] = on;
        m_channelColor[std::size_t(i)] = color;
        m_marker[std::size_t(i)] = marker;
        connect(color, &QPushButton::clicked, this, [this, i] { ChooseChannelColor(i); });
    }
    body->addLayout(grid);
    body->addSpacing(CharWidths(this, 3));

    auto* sizes = new QGridLayout;
    m_markerSize = Named(new QLineEdit, ElementName("MarkerSize", 0));
    m_lineWidth = Named(new QLineEdit, ElementName("MarkerSize", 1));
    // The row advances twice in each pass: captions land in rows 0 and 2, boxes in 1 and 3, and
    // row 4 then takes the spare height.
    int row = 0;
    for (auto [box, caption] :
         {std::pair{m_markerSize, "Marker Size"}, std::pair{m_lineWidth, "Line Width"}}) {
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(CharWidths(this, 6));
        sizes->addWidget(new QLabel(QString::fromLatin1(caption)), row++, 0, Qt::AlignHCenter);
        sizes->addWidget(box, row++, 0, Qt::AlignHCenter);
    }
    sizes->setRowStretch(row, 1);
    body->addLayout(sizes);
    body->addStretch();
    // The widgets in the nested layouts get the tab as their parent here, when body joins the
    // tab's own layout.
    layout->addLayout(body);
    layout->addStretch();
    layout->addWidget(DefaultsButtons(2));
    return tab;
}

// Builds one range frame and records its controls in m_ranges[index], where ShowValues, ReadValues
// and ShowLayout find them. The word goes into the object names: "Time" gives "AutoTimeMin",
// "AutoTimeMax", "TimeMin" and "TimeMax".
QGroupBox* GraphPropertiesForm::BuildRange(const QString& caption, const QString& frameName, const char* word,
                                           int index)
{
    auto* frame = Named(new QGroupBox(caption), frameName);
    auto* grid = new QGridLayout(frame);
    RangeControls& range = m_ranges[std::size_t(index)];
    range.frame = frame;
    range.autoLabel = Named(new QLabel(QStringLiteral("Auto")), ElementName("AutoLabel", index));
    range.autoMin = Named(new QCheckBox(QStringLiteral(" Min")), QStringLiteral("Auto%1Min").arg(word));
    range.autoMax = Named(new QCheckBox(QStringLiteral(" Max")), QStringLiteral("Auto%1Max").arg(word));
    range.min = Named(new QLineEdit, QStringLiteral("%1Min").arg(word));
    range.max = Named(new QLineEdit, QStringLiteral("%1Max").arg(word));
    for (QLineEdit* box : {range.min, range.max})
        box->setFixedWidth(CharWidths(this, 10));
    grid->addWidget(range.autoLabel, 0, 0);
    grid->addWidget(range.autoMin, 1, 0);
    grid->addWidget(range.min, 1, 1);
    grid->addWidget(range.autoMax, 2, 0);
    grid->addWidget(range.max, 2, 1);
    // Row 3 is left free for the units that BuildScalesTab adds to the depth frame, so the stretch
    // goes to row 4.
    grid->setRowStretch(4, 1);
    return frame;
}

QWidget* GraphPropertiesForm::BuildScalesTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* frames = new QGridLayout;
    QGroupBox* depth = BuildRange(QStringLiteral("Depth"), QStringLiteral("DepthFrame"), RangeWords[0], 0);
    // The cast relies on BuildRange giving the frame a QGridLayout; with another layout it would
    // yield null.
    auto* depthGrid = qobject_cast<QGridLayout*>(depth->layout());
    // Both options end up as children of the depth frame, and radio buttons with the same parent
    // exclude each other, so no button group is needed.
    m_units[0] = Named(new QRadioButton(QStringLiteral("meters")), ElementName("MetersOption", 0));
    m_units[1] = Named(new QRadioButton(QStringLiteral("feet")), ElementName("MetersOption", 1));
    auto* units = new QHBoxLayout;
    units->addWidget(m_units[0]);
    units->addWidget(m_units[1]);
    depthGrid->addLayout(units, 3, 0, 1, 2);
    frames->addWidget(depth, 0, 0);
    frames->addWidget(BuildRange(QStringLiteral("Time"), QStringLiteral("TimeFrame"), RangeWords[1], 1), 0,
                      1);
    frames->addWidget(BuildRange(QStringLiteral("Scattering"), QStringLiteral("Data"), RangeWords[2], 2), 1,
                      0);
    frames->addWidget(
        BuildRange(QStringLiteral("Attenuation/Absorption"), QStringLiteral("Attenuation"), RangeWords[3], 3),
        1, 1);
    layout->addLayout(frames);
    layout->addStretch();
    layout->addWidget(DefaultsButtons(3));
    return tab;
}

void GraphPropertiesForm::LoadPropertiesFromChart()
{
    // The leading :: picks the free function; inside the class the plain name would find this
    // method. The call fills m_values and returns what ShowLayout needs.
    m_layout = ::LoadPropertiesFromChart(GraphTarget{m_chart, m_window}, m_values);
}

namespace {

// Returns a reference into the values passed in, so ReadValues can write through it. The index
// must be 0 to 3; it is not checked.
GraphRangeValues& RangeOf(GraphPropertyValues& values, int index)
{
    GraphRangeValues* ranges[] = {&values.depth, &values.time, &values.data, &values.data2};
    return *ranges[index];
}

} // namespace

void GraphPropertiesForm::ShowValues()
{
    m_gridOn->setChecked(m_values.gridOn);
    // toggled is sent only when the state changes. The check box starts unchecked, so a first load
    // with the grid off sends nothing, and without this loop the styles would stay enabled.
    for (QRadioButton* option : m_gridStyle)
        option->setEnabled(m_values.gridOn);
    // A style outside 0 to 2 is pulled to the nearest option so that the index stays within the
    // array: 7 shows as "Dotted", and the next ReadValues stores it as 2.
    m_gridStyle[std::size_t(std::clamp(m_values.gridStyle, 0, 2))]->setChecked(true);
    PaintColor(m_gridColor, m_values.gridColor);
    PaintColor(m_interiorColor, m_values.interiorColor);
    PaintColor(m_exteriorColor, m_values.exteriorColor);

    m_markerSize->setText(m_values.markerSize);
    m_lineWidth->setText(m_values.lineWidth);
    for (int i = 0; i < GraphChannelCount; ++i) {
        const GraphChannelValues& channel = m_values.channels[std::size_t(i)];
        m_channelOn[std::size_t(i)]->setChecked(channel.on);
        PaintColor(m_channelColor[std::size_t(i)], channel.color);
        // The marker is matched by its text, not by its position. On a combo box that cannot be
        // edited, a text not in the list leaves the current item as it is.
        m_marker[std::size_t(i)]->setCurrentText(channel.marker);
    }

    for (int i = 0; i < 4; ++i) {
        const GraphRangeValues& values = RangeOf(m_values, i);
        const RangeControls& range = m_ranges[std::size_t(i)];
        range.autoMin->setChecked(values.autoMin);
        range.autoMax->setChecked(values.autoMax);
        range.min->setText(values.min);
        range.max->setText(values.max);
    }
    m_units[m_values.meters ? 0 : 1]->setChecked(true);
}

// Takes over everything but the colours, which are in m_values already. Texts are copied as typed,
// with no check here that they are numbers. If no grid style is checked, gridStyle keeps its
// value.
void GraphPropertiesForm::ReadValues()
{
    m_values.gridOn = m_gridOn->isChecked();
    for (int i = 0; i < 3; ++i)
        if (m_gridStyle[std::size_t(i)]->isChecked())
            m_values.gridStyle = i;
    m_values.markerSize = m_markerSize->text();
    m_values.lineWidth = m_lineWidth->text();
    for (int i = 0; i < GraphChannelCount; ++i) {
        GraphChannelValues& channel = m_values.channels[std::size_t(i)];
        channel.on = m_channelOn[std::size_t(i)]->isChecked();
        channel.marker = m_marker[std::size_t(i)]->currentText();
    }
    for (int i = 0; i < 4; ++i) {
        GraphRangeValues& values = RangeOf(m_values, i);
        const RangeControls& range = m_ranges[std::size_t(i)];
        values.autoMin = range.autoMin->isChecked();
        values.autoMax = range.autoMax->isChecked();
        values.min = range.min->text();
        values.max = range.max->text();
    }
    m_values.meters = m_units[0]->isChecked();
}

// Sets captions and enabled states from m_layout and leaves the values alone, so disabled controls
// still show theirs and ReadValues still reads them.
void GraphPropertiesForm::ShowLayout()
{
    m_ranges[2].frame->setTitle(m_layout.dataCaption);
    m_ranges[2].autoMin->setEnabled(m_layout.dataAutoEnabled);
    m_ranges[2].autoMax->setEnabled(m_layout.dataAutoEnabled);
    m_ranges[3].frame->setEnabled(m_layout.attenuationEnabled);
    m_ranges[1].frame->setEnabled(m_layout.timeEnabled);
    // The depth frame stays, so its caption reads; its controls follow.
    const RangeControls& depth = m_ranges[0];
    for (QWidget* control : std::initializer_list<QWidget*>{depth.autoLabel, depth.autoMin, depth.autoMax,
                                                            depth.min, depth.max, m_units[0], m_units[1]})
        control->setEnabled(m_layout.depthEnabled);
    // For a spectrum chart the whole depth frame is disabled, whatever depthEnabled says, since a
    // disabled frame disables the controls inside it.
    if (!ParentIsMainForm())
        depth.frame->setEnabled(false);
}

void GraphPropertiesForm::ApplyButton_Click(int index)
{
    ReadValues();
    const QStringList notes =
        ApplyGraphProperties(GraphTarget{m_chart, m_window}, GraphSection(index), m_values);
    // The controls are refilled from m_values before any message opens, so the user reads the
    // notes beside the values as they now stand.
    ShowValues();
    if (!notes.isEmpty())
        ShowErrorMessage(notes.join(u'\n'));
}

void GraphPropertiesForm::SaveDefaults(int index)
{
    // The controls are read first, so edits not yet applied to the chart are part of what is
    // saved.
    ReadValues();
    SaveGraphDefaults(GraphSection(index), m_values);
}

void GraphPropertiesForm::RecallDefaults(int index)
{
    // ShowValues below rewrites the controls of all tabs, so pending edits are read into m_values
    // first; otherwise recalling one section would discard what was typed in the others.
    ReadValues();
    RecallGraphDefaults(GraphSection(index), m_values);
    ShowValues();
}

// A twip is 1/1440 inch, so the offset from the dialog's corner follows the screen's resolution:
// at 96 dpi, 2000 and 1700 twips become 133 and 113 pixels, with the fraction cut off.
QPoint GraphPropertiesForm::ChooserPosition(int rightTwips, int downTwips) const
{
    return pos() + QPoint(rightTwips * logicalDpiX() / 1440, downTwips * logicalDpiY() / 1440);
}

// The color parameter refers into m_values. A cancelled choice or an invalid colour leaves both it
// and the button as they were.
void GraphPropertiesForm::ChooseColor(QPushButton* button, int32_t& color)
{
    ColorRequest request;
    request.current = ColorFromValue(color);
    request.topLeft = ChooserPosition(2000, 1700);
    QColor chosen;
    if (!SelectColor(request, chosen) || !chosen.isValid())
        return;
    color = ColorValue(chosen);
    PaintColor(button, color);
}

// Unlike the grid and background colours, a channel's colour can be automatic when the chart
// belongs to a main window, so the chooser is set up differently for the two kinds of chart.
void GraphPropertiesForm::ChooseChannelColor(int channel)
{
    int32_t& color = m_values.channels[std::size_t(channel)].color;
    ColorRequest request;
    request.showCurrentButton = true;
    if (m_window) {
        // The window's colour as applied, not a choice still pending here.
        const PlotState& plot = m_window->Plot;
        // Without a legend there is no applied colour to show, and the chooser is given an invalid
        // one.
        request.current = plot.Legend ? plot.Legend->ButtonColor(channel) : QColor();
        request.automatic = plot.AutoColor[std::size_t(channel)];
        request.showAutoButton = true;
        request.topLeft = ChooserPosition(2000, 1700);
    } else {
        request.current = ColorFromValue(color);
        request.topLeft = ChooserPosition(0, 0);
    }
    QColor chosen;
    if (!SelectColor(request, chosen))
        return;
    // A confirmed choice without a valid colour means automatic for a main window: the marker is
    // stored and the button reads "Auto". For a spectrum chart it changes nothing.
    if (chosen.isValid())
        color = ColorValue(chosen);
    else if (m_window)
        color = AutoColorMarker;
    PaintColor(m_channelColor[std::size_t(channel)], color);
}

// accept, reject and the title bar's close box all end here, so the tab is remembered however the
// user leaves the dialog; the next one opens on it.
void GraphPropertiesForm::done(int result)
{
    StoreDialogTab(m_tabs->currentIndex());
    QDialog::done(result);
}

// The form keeps a reference to the chart and a pointer to the window, so both must outlive the
// exec call. Centring comes after construction, when the dialog already has its fixed size.
void ShowGraphProperties(WindowContext* window, ChartControl& chart, bool chartVisible, QWidget* owner)
{
    GraphPropertiesForm form(chart, window, chartVisible, owner);
    CentreOverOwner(&form, owner);
    form.exec();
}
