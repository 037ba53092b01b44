/*
 * Runs the window that shows the parent's data as a spectrum at the point or range picked on a
 * slider. Form_Activate rereads the parent: title, slider range and the points to lay out.
 * SliderScrollCommand then takes the slice and shows it, and slider moves and live data lead there
 * too. The points laid out must match the parent's channels before a slice is taken. The parent's
 * signals drive the window and its destructor still uses the parent, so the parent has to outlive
 * it.
 */
#include "graphui/forms/SpectrumGraphForm.h"

#include "chartcontrol/ChartControl.h"
#include "chartcontrol/forms/ChartView.h"
#include "graphui/SpectrumChart.h"
#include "graphui/SpectrumSelection.h"
#include "graphui/SpectrumSlice.h"
#include "graphui/forms/ChartExport.h"
#include "graphui/forms/GraphPropertiesForm.h"
#include "graphui/forms/LegendTextForm.h"
#include "graphui/forms/PrintGraph.h"
#include "graphui/forms/RangeSlider.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/WindowQueries.h"
#include "util/Guarded.h"
#include "util/InstUtils.h"
#include "util/forms/BringForward.h"
#include "util/forms/FormMetrics.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

template <typename T> T* SpectrumNamed(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Null when the parent has no form or its form is not a widget, so callers test the result.
QWidget* ParentForm(const WindowContext& parent)
{
    return qobject_cast<QWidget*>(parent.SlotInfo.Form.data());
}

} // namespace

SpectrumGraphForm::SpectrumGraphForm(WindowContext& parent)
    : m_parent(parent), m_chart(std::make_unique<ChartControl>())
{
    setObjectName(QStringLiteral("SpectrumGraphForm"));
    // Closing deletes the window; ShowSpectrumWindow makes a new one the next time, and the
    // destructor takes the closed one out of the parent's companions.
    setAttribute(Qt::WA_DeleteOnClose);
    if (const QWidget* form = ParentForm(parent))
        setWindowIcon(form->windowIcon());
    m_parent.Companions.Spectrum = this;
    // With live update ticked the window follows the newest point.
    connect(&m_parent, &WindowContext::PointsAdded, this, &SpectrumGraphForm::FollowLiveData);
    // Another sensor took the parent over: nothing of the earlier one
    // stays, neither the slice nor the captured spectra.
    connect(&m_parent, &WindowContext::EarlierSensorDataClosed, this,
            Guarded("emptying the spectrum window", [this] {
                // A window that has just been closed only waits for its deletion, so it is not
                // emptied as well.
                if (!CloseUnlessSpectral())
                    StartEmpty();
            }));
    // A sensor connected in the parent: the window shows the parent's title
    // and the sensor's channels, as one opened now would.
    connect(&m_parent, &WindowContext::SensorIdentified, this,
            Guarded("following the parent's sensor", [this] { FollowIdentifiedSensor(); }));
    // It closes with its main window.
    connect(&m_parent, &WindowContext::Closing, this,
            Guarded("closing the spectrum window", [this] { close(); }));

    // Zooming and resetting work as on the main chart.
    m_chart->ClearActions();
    for (const ChartActionEntry& entry : ChartControl::StandardZoomActions())
        m_chart->AddAction(entry.message, entry.modifier, entry.key, entry.action);
    BuildControls();
    BuildMenu();
    TakeParentLook();
    // About the window's size at design, in the system font.
    resize(CharWidths(this, 90), TextLines(this, 30));
    // Called once the parent holds this window, as the destructor calls it once the parent no
    // longer does, so the menus are rebuilt with the link as it then stands.
    RebuildWindowMenus();
}

// The chart model is a member and would be destroyed before the base class deletes its child
// widgets, which would leave the view for a while without the model it draws.
SpectrumGraphForm::~SpectrumGraphForm()
{
    // The view draws the model: it goes first.
    delete m_view;
    // Only the window's own entry is cleared: if another window has been registered with the
    // parent meanwhile, that link stays.
    if (m_parent.Companions.Spectrum == this) {
        m_parent.Companions.Spectrum = nullptr;
        RebuildWindowMenus();
    }
}

void SpectrumGraphForm::BuildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    auto* frame = SpectrumNamed(new QFrame(central), "GraphFrame");
    m_view = SpectrumNamed(new ChartView(*m_chart, frame), "Chart");
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_view);
    connect(m_chart.get(), &ChartControl::DblClick, this,
            Guarded("showing the graph properties", [this] { ShowProperties(); }));

    m_xLabel = SpectrumNamed(new QLabel(central), "XLabel");
    m_xLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The labels show text taken from the data and the parent's axis; as plain text a character
    // such as < appears as it is instead of being read as markup.
    m_xLabel->setTextFormat(Qt::PlainText);
    m_pointLabel = SpectrumNamed(new QLabel(central), "PointLabel");
    m_pointLabel->setTextFormat(Qt::PlainText);
    m_pointLabel->setMinimumWidth(CharWidths(m_pointLabel, 16));
    m_liveUpdate = SpectrumNamed(new QCheckBox(QStringLiteral("Live Update"), central), "LiveUpdateCheck");
    m_liveUpdate->setToolTip(QStringLiteral("Check to show new data arriving from an instrument"));

    m_slider = SpectrumNamed(new RangeSlider(central), "Slider1");
    m_slider->setToolTip(QStringLiteral("Drag to select time slice; shift-drag to average"));
    // The range of an empty window, to which StartEmpty returns. It is set before valueChanged is
    // connected, because it moves the slider's value from 0 to 1, which would otherwise ask for a
    // slice during construction.
    m_slider->setRange(1, 2);
    connect(m_slider, &QSlider::valueChanged, this,
            Guarded("showing the spectrum", [this](int) { SliderScrollCommand(); }));
    connect(m_slider, &RangeSlider::Pressed, this,
            Guarded("selecting a range", [this](int shift) { SliderPressed(shift); }));
    connect(m_slider, &RangeSlider::Released, this,
            Guarded("selecting a range", [this](int shift) { SliderReleased(shift); }));

    auto* capture = SpectrumNamed(new QPushButton(QStringLiteral("Capture"), central), "CaptureButton");
    capture->setToolTip(QStringLiteral("Freezes the current spectrum"));
    capture->setAutoDefault(false);
    connect(capture, &QPushButton::clicked, this, Guarded("capturing the spectrum", [this] { Capture(); }));
    auto* clear = SpectrumNamed(new QPushButton(QStringLiteral("Clear"), central), "ClearButton");
    clear->setToolTip(QStringLiteral("Erases all captured spectra"));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, Guarded("clearing the spectra", [this] { Clear(); }));

    // The chart above; below it the X position of the slice over the slider,
    // "Live Update" over the two buttons.
    auto* bottom = new QGridLayout;
    bottom->addWidget(m_xLabel, 0, 0);
    bottom->addWidget(m_pointLabel, 0, 1);
    bottom->addWidget(m_liveUpdate, 0, 3, 1, 2);
    bottom->addWidget(m_slider, 1, 0, 1, 3);
    bottom->addWidget(capture, 1, 3);
    bottom->addWidget(clear, 1, 4);
    bottom->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);
}

void SpectrumGraphForm::BuildMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Graph"));
    menu->setObjectName(QStringLiteral("FileMenu"));
    auto add = [&](const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };
    connect(add("CopyScalesItem", QStringLiteral("Copy Scales from Parent")), &QAction::triggered, this,
            Guarded("copying the parent's scales", [this] {
                // The parent's chart is looked up when the item is chosen, not when the menu is
                // built; without a chart the item does nothing.
                if (const ChartControl* parent = m_parent.Plot.Chart)
                    CopyScalesFromParent(*m_chart, *parent);
            }));
    connect(add("AutoScaleItem", QStringLiteral("Auto Scale"), QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this,
            Guarded("scaling the spectrum", [this] { AutoScaleSpectrum(*m_chart); }));
    connect(add("PropertiesItem", QStringLiteral("&Properties...")), &QAction::triggered, this,
            Guarded("showing the graph properties", [this] { ShowProperties(); }));
    menu->addSeparator();
    // The page and the picture name the parent's file and sensor; the page
    // has no channel legend and the picture keeps the chart as it is shown.
    connect(add("PrintMenu", QStringLiteral("Print..."), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this,
            Guarded("printing the spectrum", [this] { PrintGraph(*m_view, m_parent, true, this); }));
    connect(add("ExportGraphmenu", QStringLiteral("&Export...")), &QAction::triggered, this,
            Guarded("exporting the spectrum", [this] { ExportGraph(false, m_parent, *m_view, this); }));
    menu->addSeparator();
    connect(add("CloseMenu", QStringLiteral("&Close")), &QAction::triggered, this, &QWidget::close);
}

void SpectrumGraphForm::ShowProperties()
{
    // No slot: the dialog treats the chart as a spectrum's.
    ShowGraphProperties(nullptr, *m_chart, m_view->isVisible(), this);
}

void SpectrumGraphForm::TakeParentLook()
{
    // The leading :: reaches the free function; without it the name would mean this method.
    // SliderPressed and SliderReleased call their namesakes in the same way.
    if (const ChartControl* parent = m_parent.Plot.Chart)
        ::TakeParentLook(*m_chart, *parent);
}

bool SpectrumGraphForm::ParentChartShown() const
{
    const QWidget* form = ParentForm(m_parent);
    const QWidget* chart = form ? form->findChild<QWidget*>(QStringLiteral("Chart2D1")) : nullptr;
    // isHidden asks about the chart itself, so a chart whose window is not visible at the moment
    // can still count as shown. A true result also means that Plot.Chart is set, on which
    // Form_Activate relies when it dereferences it.
    return chart && !chart->isHidden() && m_parent.Plot.Chart;
}

void SpectrumGraphForm::Form_Activate()
{
    // The title follows the parent even while its chart is not shown; the rest of the window then
    // stays as it was.
    setWindowTitle(m_parent.SlotInfo.Caption);
    if (!ParentChartShown())
        return;
    const ChartControl& parent = *m_parent.Plot.Chart;
    m_liveUpdate->setVisible(WindowDataSource(m_parent) == SourceLive);
    {
        // The slice follows below, once.
        const QSignalBlocker blocker(m_slider);
        // A new range can move the slider's value, and the signal would take a slice of the new
        // data with the old points. Blocked, it waits until the points are read and laid out.
        m_slider->setRange(1, SpectrumSliderMaximum(parent.Group(1).LastPoint(1)));
    }
    m_points = SpectrumPoints(m_parent);
    m_xLabel->setText(parent.Axis(ChartAxisId::X).Title());
    LayOutSpectrumPoints(*m_chart, m_points);
    SliderScrollCommand();
}

void SpectrumGraphForm::SliderScrollCommand()
{
    const ChartControl* parent = m_parent.Plot.Chart;
    if (!parent)
        return;
    const SpectrumSlice slice = TakeSpectrumSlice(
        parent->Group(1), m_points, {m_slider->value(), m_slider->SelStart(), m_slider->SelLength()});
    // The slice may settle on another value than the slider's. The slider is moved to it with its
    // signals blocked, or valueChanged would call this method again from within itself.
    if (slice.value != m_slider->value()) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(slice.value);
    }
    ShowSpectrumSlice(*m_chart, slice);
    // When no slice is shown, the label keeps its earlier text.
    if (slice.shown)
        m_pointLabel->setText(slice.pointLabel);
}

void SpectrumGraphForm::FollowLiveData()
{
    if (!m_parent.Plot.Chart || !m_liveUpdate->isChecked())
        return;
    // Opened before the data started, the window has not laid out the
    // parent's channels as they are now.
    if (SpectrumPoints(m_parent) != m_points)
        Form_Activate();
    const ChartControl* parent = m_parent.Plot.Chart;
    if (!parent)
        return;
    const int last = parent->Group(1).LastPoint(1);
    {
        const QSignalBlocker blocker(m_slider);
        // The maximum comes before the value, since setValue cuts off at the present maximum:
        // under a maximum of 40, point 41 would end up as 40. The slice is asked for directly
        // below, so it is taken once, even when the value stays the same.
        m_slider->setMaximum(SpectrumSliderMaximum(last));
        m_slider->setValue(last);
    }
    SliderScrollCommand();
}

void SpectrumGraphForm::SliderPressed(int shift)
{
    // The effect of a press is worked out on a copy of the slider's state, which the call changes
    // and the lines below write back. m_downValue is kept from the press for the release to read.
    // The slider's value is not written back here, only on release.
    SpectrumSliderState state{m_slider->value(), m_slider->SelStart(), m_slider->SelLength(),
                              m_slider->IsSelectionShown(), m_downValue};
    ::SliderPressed(state, shift);
    m_downValue = state.downValue;
    m_slider->SetSelection(state.start, state.length);
    m_slider->SetSelectionShown(state.rangeShown);
}

void SpectrumGraphForm::SliderReleased(int shift)
{
    SpectrumSliderState state{m_slider->value(), m_slider->SelStart(), m_slider->SelLength(),
                              m_slider->IsSelectionShown(), m_downValue};
    const bool rebuild = ::SliderReleased(state, shift);
    m_slider->SetSelection(state.start, state.length);
    m_slider->SetSelectionShown(state.rangeShown);
    {
        const QSignalBlocker blocker(m_slider);
        // Set with signals blocked, so that a moved value takes no slice by itself; rebuild alone
        // decides that, once both range and value are in place.
        m_slider->setValue(state.value);
    }
    if (rebuild)
        SliderScrollCommand();
}

void SpectrumGraphForm::Capture()
{
    // Done before the question is asked, so it stands even when the user cancels.
    LabelSelectionOnce(*m_chart);
    const ChartControl* parent = m_parent.Plot.Chart;
    // A parent without a chart gives an empty axis title, and the proposal is made from the point
    // label and that.
    const QString xTitle = parent ? parent->Axis(ChartAxisId::X).Title() : QString();
    LegendTextForm dialog(CaptureProposal(m_pointLabel->text(), xTitle), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CaptureSpectrum(*m_chart, dialog.Text());
}

void SpectrumGraphForm::Clear()
{
    ClearCapturedSpectra(*m_chart);
}

// True means that the window has been closed and the caller must do nothing more with it. The
// deletion is only scheduled by close(), so the object still exists when this returns.
bool SpectrumGraphForm::CloseUnlessSpectral()
{
    // A sensor without spectral data has no spectrum window: its window
    // refuses to open one.
    if (HasSpectralData(m_parent.Record.Instrument.DeviceType))
        return false;
    close();
    return true;
}

void SpectrumGraphForm::FollowIdentifiedSensor()
{
    if (CloseUnlessSpectral())
        return;
    // The parent is laid out for the sensor after this signal, as the
    // connection ends: the window rereads it then.
    QMetaObject::invokeMethod(
        this, [this] { RunGuarded("showing the spectrum window", [this] { ReadIdentifiedParent(); }); },
        Qt::QueuedConnection);
}

void SpectrumGraphForm::ReadIdentifiedParent()
{
    // After a take-over the Y range is the new sensor's, as the parent's
    // is (a window opened now takes it).
    if (const ChartControl* parent = m_parent.Plot.Chart; parent && m_scaleFromNextSensor) {
        // Copied once for each take-over. The flag set by StartEmpty is cleared only when there
        // was a parent chart to copy from; without the flag, a sensor identified again leaves the
        // scales as the user has set them.
        CopyScalesFromParent(*m_chart, *parent);
        m_scaleFromNextSensor = false;
    }
    Form_Activate();
}

void SpectrumGraphForm::StartEmpty()
{
    // As the window starts: not even the earlier sensor's channels are laid
    // out (the next sensor's may be others), and the slider has no points.
    ClearCapturedSpectra(*m_chart);
    // Empty points also differ from any channels the parent lays out next, so with live update
    // ticked FollowLiveData finds the difference and reads the parent again.
    m_points.clear();
    LayOutSpectrumPoints(*m_chart, m_points);
    // Blocked to the end of the method: the changes of range and value below would otherwise take
    // a slice of the parent's chart into the chart just emptied.
    const QSignalBlocker blocker(m_slider);
    m_slider->setRange(1, 2);
    m_slider->setValue(1);
    m_slider->SetSelection(0, 0);
    m_slider->SetSelectionShown(false);
    m_pointLabel->clear();
    m_scaleFromNextSensor = true;
}

void SpectrumGraphForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes when the window loses activation as well as when it gains it; only gaining
    // it rereads the parent. m_shown holds this back until the first show.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_shown)
        RunGuarded("showing the spectrum window", [this] { Form_Activate(); });
}

void SpectrumGraphForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show reads the parent; when the window is shown again later, its activation
    // does that.
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded("showing the spectrum window", [this] { Form_Activate(); });
}

void ShowSpectrumWindow(WindowContext& parent, bool create)
{
    QWidget* window = qobject_cast<QWidget*>(parent.Companions.Spectrum.data());
    // The constructor enters the new window in the parent's companions and closing deletes it, so
    // the pointer needs no owner here.
    if (!window && create)
        window = new SpectrumGraphForm(parent);
    BringForward(window);
}

void PlaceSpectrumWindow(WindowContext& parent, const QRect& place)
{
    QWidget* window = qobject_cast<QWidget*>(parent.Companions.Spectrum.data());
    if (!window)
        return;
    window->showNormal();
    // place is the outer rectangle, frame included, while resize() sets the inner size, so the
    // frame's share is taken off: 600 by 400 with a frame of 16 by 39 leaves 584 by 361. move()
    // places the frame's corner and needs no correction. The window is first brought back to its
    // normal state, so that the frame measured is the one it keeps.
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    window->resize(place.size() - frameExtra);
    window->move(place.topLeft());
}
