#pragma once
// The spectrum window of a Lumivane main window, its parent: one time slice
// of the parent's chart plotted against wavelength. The slider chooses the
// point (a Shift drag a range, averaged); "Capture" freezes the slice as a
// labelled trace, "Clear" removes the captured traces; its Graph menu copies
// the parent's Y scale, autoscales, opens the graph properties, prints and
// exports the chart, and closes the window. With "Live Update"
// ticked it follows the newest point of a parent that shows live data.
//
// The window works for its parent's window object for its whole life: it is
// the object's spectrum companion while it lives, takes the parent's look
// when it opens, and rereads the parent's channels, points and X axis at
// every activation and once a sensor has connected in the parent. It closes
// when the parent goes or its sensor has no spectral data (as a new window
// of that sensor would never show one), and starts empty when another sensor
// takes the parent over (EarlierSensorDataClosed).

#include "graphui/SpectrumChannels.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class ChartControl;
class ChartView;
class QCheckBox;
class QLabel;
class QPushButton;
class RangeSlider;
class WindowContext;

class SpectrumGraphForm : public QMainWindow {
    Q_OBJECT
public:
    explicit SpectrumGraphForm(WindowContext& parent);
    ~SpectrumGraphForm() override;

    WindowContext& Parent() const { return m_parent; }
    ChartControl& Chart() const { return *m_chart; }

    // Rebuilds the slice and the point label from the slider.
    void SliderScrollCommand();
    // Rereads the parent: caption, slider range, channels, X label; then the
    // slice.
    void Form_Activate();
    // The parent added live points: with "Live Update" ticked the slider
    // moves to the newest one and the slice follows.
    void FollowLiveData();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void TakeParentLook();
    void SliderPressed(int shift);
    void SliderReleased(int shift);
    void Capture();
    void Clear();
    // Closes the window when the parent's sensor has no spectral data; true
    // then.
    bool CloseUnlessSpectral();
    // A sensor connected in the parent: the window closes (as above) or
    // rereads the parent once the connection has laid it out.
    void FollowIdentifiedSensor();
    void ReadIdentifiedParent();
    // The parent's earlier sensor is gone: no slice, no captured spectra, no
    // channels laid out.
    void StartEmpty();
    void ShowProperties();
    bool ParentChartShown() const;

    WindowContext& m_parent;
    std::unique_ptr<ChartControl> m_chart;
    ChartView* m_view = nullptr;
    QLabel* m_xLabel = nullptr;
    QLabel* m_pointLabel = nullptr;
    QCheckBox* m_liveUpdate = nullptr;
    RangeSlider* m_slider = nullptr;
    std::vector<SpectrumPoint> m_points;
    int m_downValue = 0; // the slider's value when a button went down on it
    bool m_shown = false;
    // Emptied for another sensor: the Y range is taken from the parent once
    // it is laid out for that sensor.
    bool m_scaleFromNextSensor = false;
};

// The parent's spectrum window: made (and shown) when create is set, else
// the existing one is shown and brought forward.
void ShowSpectrumWindow(WindowContext& parent, bool create);
// Puts the parent's spectrum window (when it has one) at a place on the
// screen.
void PlaceSpectrumWindow(WindowContext& parent, const QRect& place);
