#pragma once
// "Graph Properties": the modal dialog in which the user sets how a chart
// looks (grid, colours, markers, line widths) and which ranges its axes show,
// for a main window's chart or a spectrum window's. Its controls are a working
// copy (GraphPropertyValues): "Apply" and "OK" apply them, "Save As Defaults"
// and "Recall Defaults" store and read them, one tab each or all at once.

#include "graphui/GraphPropertiesChart.h"

#include <QDialog>
#include <array>

class ChartControl;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class GraphPropertiesForm : public QDialog {
    Q_OBJECT
public:
    // window: the main window whose chart it is, or nullptr for a spectrum
    // chart. chartVisible: the chart is shown, so the controls load from it;
    // otherwise they recall the stored defaults and only "OK" applies.
    GraphPropertiesForm(ChartControl& chart, WindowContext* window, bool chartVisible,
                        QWidget* parent = nullptr);

    // The window is a main window in use.
    bool ParentIsMainForm() const { return m_window != nullptr; }

    // Applies the controls of a section (0 all, 1 "Graph & Grid", 2 "Data
    // Markers", 3 "Scales") to the chart; a box that held no number is named
    // to the user.
    void ApplyButton_Click(int index);

    void done(int result) override;

private:
    QWidget* BuildGridTab();
    QWidget* BuildMarkersTab();
    QWidget* BuildScalesTab();
    QGroupBox* BuildRange(const QString& caption, const QString& frameName, const char* word, int index);
    QWidget* DefaultsButtons(int index);
    QPushButton* ColorButton(const QString& name, const QString& tip);

    void LoadPropertiesFromChart();
    void ShowValues();
    void ReadValues();
    void ShowLayout();
    void SaveDefaults(int index);
    void RecallDefaults(int index);
    void ChooseColor(QPushButton* button, int32_t& color);
    void ChooseChannelColor(int channel);
    QPoint ChooserPosition(int rightTwips, int downTwips) const;

    ChartControl& m_chart;
    WindowContext* m_window = nullptr;
    GraphPropertyValues m_values;
    GraphPropertiesLayout m_layout;

    QTabWidget* m_tabs;
    QCheckBox* m_gridOn;
    std::array<QRadioButton*, 3> m_gridStyle{};
    QPushButton* m_gridColor;
    QPushButton* m_interiorColor;
    QPushButton* m_exteriorColor;
    std::array<QCheckBox*, GraphChannelCount> m_channelOn{};
    std::array<QPushButton*, GraphChannelCount> m_channelColor{};
    std::array<QComboBox*, GraphChannelCount> m_marker{};
    QLabel* m_onOffHeading;
    QLineEdit* m_markerSize;
    QLineEdit* m_lineWidth;
    struct RangeControls {
        QGroupBox* frame;
        QLabel* autoLabel;
        QCheckBox* autoMin;
        QCheckBox* autoMax;
        QLineEdit* min;
        QLineEdit* max;
    };
    std::array<RangeControls, 4> m_ranges{}; // depth, time, data, data2
    std::array<QRadioButton*, 2> m_units{};
    std::array<QPushButton*, 4> m_saveButtons{};
    std::array<QPushButton*, 4> m_recallButtons{};
    QPushButton* m_ok;
    QPushButton* m_apply;
};

// Shows the dialog for a chart modally and returns when it is closed.
void ShowGraphProperties(WindowContext* window, ChartControl& chart, bool chartVisible, QWidget* owner);
