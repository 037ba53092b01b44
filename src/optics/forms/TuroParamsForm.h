#pragma once
// The visibility (Turo) settings dialog: the target reflectivity and the
// observer's contrast threshold that the visibility estimate uses, the line of
// sight, and the remembered inputs of the optical and sun-angle frames.
// "Calculate" puts the three values in force; the dialog stays open.

#include "optics/ParamsDialogWindows.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TuroParamsForm : public QDialog {
    Q_OBJECT
public:
    // windows answers for the main windows the lists show and for "Open...";
    // it must outlive the dialog.
    explicit TuroParamsForm(ParamsDialogWindows& windows, QWidget* owner = nullptr);

    // Lists the a-Corvo windows in the absorption and radiance lists and the
    // c-Corvo windows in the beam-attenuation list, above "Open...", and drops
    // windows that have closed. Runs whenever the dialog is activated.
    void RefreshWindowCombos();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    QWidget* BuildTopRow();
    QWidget* BuildLineOfSightFrame();
    QWidget* BuildSourceFrame(const QString& title, const QString& name, QRadioButton* (&options)[2],
                              QLineEdit*& text, QComboBox*& windows);
    QWidget* BuildRadianceFrame();
    QWidget* BuildSunZenithFrame();
    QWidget* BuildButtons();
    void LoadValues();
    void ShowValuesInForce();
    void ApplyEnablingRules();
    void ClampInherentContrast();
    void Calculate();
    void OnWindowChosen(QComboBox* combo, int index);

    ParamsDialogWindows& m_windows;
    QLineEdit* m_inherentContrast = nullptr;
    QLineEdit* m_contrastThreshold = nullptr;
    QRadioButton* m_vertical[2] = {};
    QCheckBox* m_lookAngle[3] = {};
    QRadioButton* m_aOption[2] = {};
    QLineEdit* m_aText = nullptr;
    QComboBox* m_aWindows = nullptr;
    QRadioButton* m_cOption[2] = {};
    QLineEdit* m_cText = nullptr;
    QComboBox* m_cWindows = nullptr;
    QRadioButton* m_klOption[3] = {};
    QLineEdit* m_klText = nullptr;
    QComboBox* m_klWindows = nullptr;
    QLineEdit* m_klMultiplier = nullptr;
    QLineEdit* m_klGamma = nullptr;
    QRadioButton* m_sunZenithOption[2] = {};
    QLineEdit* m_sunZenith = nullptr;
    QWidget* m_calculatedSun = nullptr; // everything "Calculated" enables
    QLineEdit* m_latitude[2] = {};
    QLineEdit* m_longitude[2] = {};
    QComboBox* m_latitudeHemisphere = nullptr;
    QComboBox* m_longitudeHemisphere = nullptr;
    QLineEdit* m_time = nullptr;
    QLineEdit* m_date = nullptr;
};

// Shows the one visibility dialog, modally or not; a dialog already open
// comes to the front. windows must outlive the dialog.
void ShowTuroParamsDialog(ParamsDialogWindows& windows, QWidget* owner, bool modal);
