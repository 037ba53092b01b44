// The controls of a main window: the row of tool buttons along the top, the
// graph frame with the chart, the channel legend panel beside it and the
// status bar at the bottom.

#include "app/forms/MainForm.h"

#include "app/forms/ToolIcons.h"
#include "chart/ChannelLegend.h"
#include "chartcontrol/ChartControl.h"
#include "chartcontrol/forms/ChartView.h"
#include "instrument/WindowContext.h"
#include "util/ElementName.h"
#include "util/forms/FormMetrics.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

namespace {

// Rows of the legend panel: one per channel of the largest sensor, and room
// for the attenuation channels of a Nerio.
constexpr int LegendRows = 12;

template <typename Control> Control* Named(Control* control, const QString& name, bool enabled = true)
{
    control->setObjectName(name);
    control->setProperty(DesignEnabledProperty, enabled);
    return control;
}

// A button that runs a command: disabled until its command is wired
// (MainForm::WireCommand).
template <typename Button> Button* CommandButton(Button* button, const QString& name)
{
    Named(button, name);
    button->setEnabled(false);
    return button;
}

QToolButton* PictureButton(QWidget* parent, const char* name, ToolIcon icon, const QString& tip)
{
    auto* button = CommandButton(new QToolButton(parent), QString::fromLatin1(name));
    button->setIcon(MakeToolIcon(icon, parent->palette().color(QPalette::ButtonText)));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// A text box that shows a value on the panel's own background.
QLineEdit* PanelText(QWidget* parent, const QString& name, bool readOnly)
{
    auto* box = Named(new QLineEdit(parent), name);
    box->setFrame(false);
    box->setReadOnly(readOnly);
    box->setFixedWidth(CharWidths(box, 16)); // room for a name such as "CDOM 370/460"
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

QFrame* Rule(QWidget* parent, const QString& name)
{
    auto* rule = Named(new QFrame(parent), name);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

} // namespace

void MainForm::BuildControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainArea"));
    auto* layout = new QVBoxLayout(central);
    BuildToolRow(layout);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(BuildGraphFrame(), 1); // the chart takes the room the panel leaves
    m_channelFrame = BuildChannelFrame();
    body->addWidget(m_channelFrame);
    layout->addLayout(body, 1);
    setCentralWidget(central);
    BuildStatusBar();
}

void MainForm::BuildToolRow(QBoxLayout* layout)
{
    QWidget* parent = layout->parentWidget();
    auto* row = new QHBoxLayout;
    row->addWidget(PictureButton(parent, "Load_Button", ToolIcon::Open, QStringLiteral("Open a File")));
    row->addWidget(PictureButton(parent, "Save_Button", ToolIcon::Save, QStringLiteral("Save a File")));
    row->addWidget(PictureButton(parent, "Print_Button", ToolIcon::Print, QStringLiteral("Print")));
    row->addSpacing(CharWidths(parent, 1));
    row->addWidget(PictureButton(parent, "Full_Button", ToolIcon::Autoscale, QStringLiteral("Autoscale")));
    row->addWidget(PictureButton(parent, "Z_In_Button", ToolIcon::ZoomIn, QStringLiteral("Zoom In")));
    row->addWidget(PictureButton(parent, "Z_Out_Button", ToolIcon::ZoomOut, QStringLiteral("Zoom Out")));
    row->addWidget(
        PictureButton(parent, "Previous_Button", ToolIcon::PreviousZoom, QStringLiteral("Previous Zoom")));
    row->addSpacing(CharWidths(parent, 1));
    row->addWidget(
        PictureButton(parent, "Connect_Button", ToolIcon::Connect, QStringLiteral("Connect to instrument")));
    // Start and Stop share one place: the state display shows one of them
    // once a sensor is connected.
    auto* start =
        CommandButton(new QPushButton(QStringLiteral("Start"), parent), QStringLiteral("Start_Button"));
    start->setToolTip(QStringLiteral("Start Instrument"));
    start->hide();
    auto* stop =
        CommandButton(new QPushButton(QStringLiteral("Stop"), parent), QStringLiteral("Stop_Button"));
    stop->setToolTip(QStringLiteral("Stop Instrument"));
    stop->hide();
    row->addWidget(start);
    row->addWidget(stop);
    row->addWidget(
        PictureButton(parent, "Termulator_Button", ToolIcon::Terminal, QStringLiteral("Show Terminal")));
    auto* status = Named(new QLineEdit(parent), QStringLiteral("Status_Box"));
    status->setReadOnly(true);
    status->setFocusPolicy(Qt::NoFocus);
    // Wide enough for the longest of its texts, " Connecting to " and a
    // model name.
    status->setFixedWidth(CharWidths(status, 30));
    row->addWidget(status);
    row->addStretch(1);
    auto* closeFile = CommandButton(new QToolButton(parent), QStringLiteral("CloseFileButton"));
    closeFile->setText(QStringLiteral("X"));
    closeFile->setToolTip(QStringLiteral("Close File"));
    closeFile->hide(); // shown while the window shows a file
    row->addWidget(closeFile);
    layout->addLayout(row);
}

QFrame* MainForm::BuildGraphFrame()
{
    auto* frame = Named(new QFrame, QStringLiteral("Graph_Frame"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addStretch(1);
    auto* calSource = Named(new QLineEdit(frame), QStringLiteral("CalSourceBox"));
    calSource->setReadOnly(true);
    calSource->setFrame(false);
    calSource->setCursor(Qt::PointingHandCursor);
    calSource->setFixedWidth(CharWidths(calSource, 30));
    QFont underlined = calSource->font();
    underlined.setUnderline(true);
    calSource->setFont(underlined);
    QPalette palette = calSource->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    calSource->setPalette(palette);
    header->addWidget(calSource);
    auto* open = CommandButton(new QPushButton(QStringLiteral("Show Channels"), frame),
                               QStringLiteral("Channel_Open"));
    open->setToolTip(QStringLiteral("Show Channel Legend"));
    header->addWidget(open);
    layout->addLayout(header);
    // The chart takes the rest of the frame; its model is the window's
    // (WindowChart), where the plot code reaches it.
    auto* model = new ChartControl(this);
    m_window.Plot.Chart = model;
    m_window.Plot.Legend = new ChannelLegend(model, this);
    auto* chart = Named(new ChartView(*model, frame), QStringLiteral("Chart2D1"));
    layout->addWidget(chart, 1);
    // Keeps the header at the top while the chart is hidden; it takes no room
    // while the chart is shown.
    layout->addStretch(0);
    return frame;
}

QFrame* MainForm::BuildChannelFrame()
{
    auto* frame = Named(new QFrame, QStringLiteral("Channel_Frame"));
    auto* layout = new QVBoxLayout(frame);
    auto* header = new QHBoxLayout;
    auto* title = Named(new QLabel(QStringLiteral("Channels"), frame), QStringLiteral("Label1"));
    title->setAlignment(Qt::AlignCenter);
    title->setToolTip(QStringLiteral("Show/Select Channels"));
    header->addWidget(title, 1);
    auto* close = CommandButton(new QToolButton(frame), QStringLiteral("Close_Channel"));
    close->setText(QStringLiteral("X"));
    close->setToolTip(QStringLiteral("Hide Channels"));
    header->addWidget(close);
    layout->addLayout(header);

    // Each channel row: a rule above it, its colour button and name, then
    // its on/off box and latest value. Rows 1 to 11 stay hidden until the
    // chart is set up for a sensor with more channels.
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(2);
    for (int r = 0; r < LegendRows; ++r) {
        const int top = 3 * r;
        auto* rule = Rule(frame, ElementName("Line1", r));
        rows->addWidget(rule, top, 0, 1, 2);
        auto* color = CommandButton(new QPushButton(frame), ElementName("Color_sel", r));
        color->setToolTip(QStringLiteral("Set Data Color"));
        color->setCursor(Qt::PointingHandCursor);
        color->setFixedSize(CharWidths(color, 2.5), TextLines(color, 1));
        rows->addWidget(color, top + 1, 0, Qt::AlignCenter);
        auto* name = PanelText(frame, ElementName("Channel_Text", r), true);
        rows->addWidget(name, top + 1, 1);
        auto* onOff = Named(new QCheckBox(frame), ElementName("ChannelOnOff_Check", r));
        onOff->setToolTip(QStringLiteral("Turn On/Off Channel"));
        onOff->setChecked(true); // every channel is drawn until the user switches it off
        rows->addWidget(onOff, top + 2, 0, Qt::AlignCenter);
        auto* value = PanelText(frame, ElementName("DataBox", r), false);
        rows->addWidget(value, top + 2, 1);
        if (r > 0) {
            for (QWidget* control :
                 {static_cast<QWidget*>(rule), static_cast<QWidget*>(color), static_cast<QWidget*>(name),
                  static_cast<QWidget*>(onOff), static_cast<QWidget*>(value)})
                control->hide();
        }
    }
    layout->addLayout(rows);

    auto* noSigma =
        Named(new QRadioButton(QStringLiteral("No Sigma"), frame), QStringLiteral("SigmaOption_0"));
    auto* sigma =
        Named(new QRadioButton(QStringLiteral("Sigma Correct"), frame), QStringLiteral("SigmaOption_1"));
    sigma->setChecked(true);
    layout->addWidget(noSigma);
    layout->addWidget(sigma);
    auto* turo = CommandButton(new QPushButton(QStringLiteral("Turo Settings..."), frame),
                               QStringLiteral("TuroParamsButton"));
    turo->hide();
    layout->addWidget(turo);
    layout->addStretch(1);
    return frame;
}

QString MainForm::StatusPanelCaption(int index)
{
    static const char* const captions[] = {"Status",  "Elapsed Time", "Depth",
                                           "Voltage", "Temp.",        "Start Time"};
    return index >= 1 && index <= StatusPanelCount ? QString::fromLatin1(captions[index - 1]) : QString();
}

void MainForm::BuildStatusBar()
{
    auto* bar = Named(new QStatusBar(this), QStringLiteral("StatusBar"));
    for (int index = 1; index <= StatusPanelCount; ++index) {
        auto* panel = Named(new QLabel(StatusPanelCaption(index), bar), ElementName("StatusPanel", index));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(CharWidths(panel, index == 1 ? 16 : 10));
        bar->addWidget(panel, index == 1 ? 2 : 1);
    }
    // The data lines the window dropped because it fell behind the sensor,
    // shown once there are any.
    auto* dropped = Named(new QLabel(bar), QStringLiteral("DroppedLinesPanel"));
    dropped->setFrameShape(QFrame::StyledPanel);
    dropped->setFrameShadow(QFrame::Sunken);
    dropped->hide();
    bar->addPermanentWidget(dropped);
    bar->setSizeGripEnabled(true);
    setStatusBar(bar);
}

void MainForm::OpenChannelView()
{
    m_channelFrame->show();
    Control(QStringLiteral("Channel_Open"))->hide();
    Control(QStringLiteral("Close_Channel"))->show();
}

void MainForm::CloseChannelView()
{
    m_channelFrame->hide();
    Control(QStringLiteral("Channel_Open"))->show();
    Control(QStringLiteral("Close_Channel"))->hide();
}

void MainForm::EnableGraphCommands(bool enabled)
{
    Control(QStringLiteral("Chart2D1"))->setVisible(enabled);
    Control(QStringLiteral("CalSourceBox"))->setVisible(enabled);
    if (enabled)
        UpdateCalSourceBox();
    else
        Control(QStringLiteral("CoordText"))->hide();
    for (const char* name :
         {"Z_In_Button", "Z_Out_Button", "Previous_Button", "Full_Button", "Print_Button", "Save_Button",
          "Zoom_In_menu", "Zoom_Out_menu", "Previous_menu", "View_All_menu", "Print_menu", "SaveAsItem",
          "SaveFileItem", "CopyToClipboard_menu", "ExportGraph_menu", "ApplyDefaults_menu"})
        SetCommandEnabled(QString::fromLatin1(name), enabled);
    // A file loaded afterwards enables its header item again.
    SetCommandEnabled(QStringLiteral("FileHeaderMenu"), false);
}
