// The Graph commands of a main window (plot against depth or time,
// autoscale, zoom, Previous Zoom, the clipboard copy), the mouse over its
// chart with the coordinate read-out, and the window's side of the plot
// code: the legend rows, value boxes, sigma options, plot-mode check marks
// and time panels that the plot code drives (PlotWindowControls).

#include "app/forms/MainForm.h"

#include "chart/ChannelLegend.h"
#include "chart/PlotAxes.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "chartcontrol/forms/ChartView.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/WindowContext.h"
#include "util/ElementName.h"
#include "util/Guarded.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>

namespace {

// The window's controls as the plot code sees them; a child of the window,
// registered for its slot while it lives.
class MainFormPlotControls : public QObject, public PlotWindowControls {
public:
    explicit MainFormPlotControls(MainForm& form)
        : QObject(&form), m_form(form), m_window(form.WindowObject())
    {
        m_window.SetPlotControls(this);
    }
    // Runs while the window goes (its own part already gone): only the window
    // object, which outlives every form, is used. A window that closed may go
    // after the next one took the object.
    ~MainFormPlotControls() override
    {
        if (&PlotControls(m_window) == this)
            m_window.SetPlotControls(nullptr);
    }

    // The legend rows go through the window's legend model, which the
    // legend panel follows and the colour code reads the names from.
    bool EnableLegendRow(int row, bool enabled) override
    {
        ChannelLegend& legend = Legend();
        if (enabled && !legend.IsRowEnabled(row))
            legend.SetChecked(row, true);
        else if (!enabled)
            legend.SetChecked(row, false);
        legend.SetRowEnabled(row, enabled);
        return legend.IsChecked(row);
    }
    QString ChannelText(int row) const override { return Legend().ChannelText(row); }
    void SetChannelText(int row, const QString& text) override { Legend().SetChannelText(row, text); }
    void SetDataBox(int row, const QString& text) override { Legend().SetDataBoxText(row, text); }
    void ShowSigmaOptions(bool shown) override
    {
        m_form.Control(QStringLiteral("SigmaOption_0"))->setVisible(shown);
        m_form.Control(QStringLiteral("SigmaOption_1"))->setVisible(shown);
    }
    void ShowTuroParamsButton(bool shown) override
    {
        m_form.Control(QStringLiteral("TuroParamsButton"))->setVisible(shown);
    }
    void ShowPlotMode() override
    {
        const PlotState& plot = m_window.Plot;
        m_form.MenuItem(QStringLiteral("Vs_Depth_menu"))->setChecked(plot.VsDepth);
        m_form.MenuItem(QStringLiteral("Vs_Time_menu"))->setChecked(plot.VsTime);
        QAction* turo = m_form.MenuItem(QStringLiteral("Turo_menu"));
        turo->setVisible(plot.TuroViewAvailable);
        turo->setChecked(plot.TuroView);
    }
    bool IsVsTimeEnabled() const override
    {
        return m_form.MenuItem(QStringLiteral("Vs_Time_menu"))->isEnabled();
    }
    void SetElapsedTime(const QString& text) override
    {
        Panel(2)->setText(text);
        if (TermulatorForm* terminal = TerminalOf(m_window))
            terminal->SetElapsedTime(text);
    }
    void SetStartTime(const QString& text) override
    {
        // The panel widens to the regional date and time it shows.
        QLabel* panel = Panel(6);
        panel->setText(text);
        panel->setMinimumWidth(std::max(panel->minimumWidth(), panel->sizeHint().width()));
    }
    void EnableGraphCommands(bool enabled) override { m_form.EnableGraphCommands(enabled); }
    void ShowChartExteriorColor(const QColor&) override { m_form.UpdateCalSourceBox(); }

private:
    ChannelLegend& Legend() const { return *m_window.Plot.Legend; }
    QLabel* Panel(int index) const { return m_form.findChild<QLabel*>(ElementName("StatusPanel", index)); }

    MainForm& m_form;
    WindowContext& m_window;
};

} // namespace

void MainForm::WireGraphCommands()
{
    new MainFormPlotControls(*this);
    // The menu items are checkable: after a command (also one that changes
    // nothing) they show the plot mode again.
    const auto plotCommand = [this](void (*command)(WindowContext&)) {
        return [this, command] {
            command(m_window);
            PlotControls(m_window).ShowPlotMode();
        };
    };
    WireCommand(QStringLiteral("Vs_Depth_menu"), plotCommand(VsDepthCommand));
    WireCommand(QStringLiteral("Vs_Time_menu"), plotCommand(VsTimeCommand));
    for (const char* name : {"Full_Button", "View_All_menu"})
        WireCommand(QString::fromLatin1(name), [this] { AutoScaleCommand(m_window); });
    for (const char* name : {"Z_In_Button", "Zoom_In_menu"})
        WireCommand(QString::fromLatin1(name), [this] { ZoomInCommand(m_window); });
    for (const char* name : {"Z_Out_Button", "Zoom_Out_menu"})
        WireCommand(QString::fromLatin1(name), [this] { ZoomOutCommand(m_window); });
    for (const char* name : {"Previous_Button", "Previous_menu"})
        WireCommand(QString::fromLatin1(name), [this] { PreviousZoomCommand(m_window); });
    auto* view = findChild<ChartView*>(QStringLiteral("Chart2D1"));
    WireCommand(QStringLiteral("CopyToClipboard_menu"), [view] { view->CopyToClipboard(); });
    // Another sensor took the window over: its chart starts empty, and the
    // elapsed and start time of the earlier sensor's plot go with it until
    // the new sensor's first point, as in a new window.
    connect(&m_window, &WindowContext::EarlierSensorDataClosed, this,
            Guarded("the elapsed and start time panels", [this] {
                PlotControls(m_window).SetElapsedTime(StatusPanelCaption(2));
                PlotControls(m_window).SetStartTime(StatusPanelCaption(6));
            }));

    ChartControl* chart = m_window.Plot.Chart;
    connect(chart, &ChartControl::MouseDown, this,
            [this](int button, int, double x, double y) { ChartMouseDown(m_window, button, x, y); });
    connect(chart, &ChartControl::MouseUp, this,
            [this](int button, int, double x, double y) { ChartMouseUp(m_window, button, x, y); });
    connect(chart, &ChartControl::MouseMove, this,
            [this](int, int, double x, double y) { ShowCoordinates(x, y); });

    // The read-out box sits over the chart's top left corner.
    auto* coordinates = new QLabel(Control(QStringLiteral("Graph_Frame")));
    coordinates->setObjectName(QStringLiteral("CoordText"));
    coordinates->setAlignment(Qt::AlignCenter);
    coordinates->setAutoFillBackground(true);
    coordinates->setTextFormat(Qt::PlainText);
    coordinates->hide();
}

void MainForm::ShowCoordinates(double x, double y)
{
    auto* box = findChild<QLabel*>(QStringLiteral("CoordText"));
    const QWidget* view = Control(QStringLiteral("Chart2D1"));
    const std::optional<QString> text = CoordinateReadout(m_window, QPointF(x, y));
    if (!text) {
        box->hide();
        box->resize(0, box->height());
        return;
    }
    box->move(view->geometry().topLeft() + QPoint(6, 6));
    const QSize needed = box->fontMetrics().size(0, *text) + QSize(8, 4);
    // The box grows to its text and never shrinks while it stays visible.
    if (needed.width() > box->width() || needed.height() > box->height())
        box->resize(std::max(needed.width(), box->width()), std::max(needed.height(), box->height()));
    box->setText(*text);
    box->show();
    box->raise();
}
