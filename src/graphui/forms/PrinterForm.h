#pragma once
// The print dialog: the printer, the page's orientation, whether the chart
// keeps its proportions, and what is printed with it (title, legend, date and
// time, sensor, file names). It is made once and hidden after each use, so
// its choices stay for the next print; "Print" stores them in the settings
// ("PrinterForm"), from which the next run starts.

#include "graphui/PrintHeader.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

class PrinterForm : public QDialog {
    Q_OBJECT
public:
    // legendTicked: "Legend" before any stored choice (the channel panel of
    // the window in front is shown).
    explicit PrinterForm(bool legendTicked, QWidget* parent = nullptr);

    // "Legend" is offered for a main window's chart, not for a spectrum.
    void SetLegendEnabled(bool enabled);
    PrintOptions Options() const;

protected:
    void showEvent(QShowEvent* event) override;
    // The close box cancels, and the next print starts from the stored choices.
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadPrinters();
    void ShowOrientation();

    QComboBox* m_printers;
    std::array<QRadioButton*, 2> m_orientation{};
    std::array<QLabel*, 2> m_pictures{};
    QCheckBox* m_aspect;
    QCheckBox* m_title;
    QPlainTextEdit* m_titleText;
    QCheckBox* m_legend;
    QCheckBox* m_date;
    QCheckBox* m_time;
    QCheckBox* m_instrument;
    QCheckBox* m_dataFile;
    QCheckBox* m_calFile;
};

// A page picture of the orientation (0 portrait, 1 landscape), drawn by the
// program: a sheet with a chart on it, sized to the dialog's font.
QPixmap OrientationPicture(int orientation, int lineHeight);
