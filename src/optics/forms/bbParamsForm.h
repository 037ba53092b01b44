#pragma once
// The backscattering parameters dialog: the pure-water model and reference
// values, the beta-to-bb factor chi and whether calibrated files carry beta.
// It opens on the values in force; confirming stores them in CurrentBbPrefs
// and the settings at once, and recalculates every window.

#include "optics/ParamsDialogWindows.h"
#include "optics/ProcessingParams.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class bbParamsForm : public QDialog {
    Q_OBJECT
public:
    // The pure-water options by their index.
    enum PureWaterChoice { Recommended = 0, MorelSalt = 1, MorelFresh = 2, Custom = 3, NoPure = 4 };

    // windows answers for the main windows recalculated after OK.
    explicit bbParamsForm(ParamsDialogWindows& windows, QWidget* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildBbFrame();
    QWidget* BuildPureWaterFrame();
    QWidget* BuildChiFrame();
    QWidget* BuildButtons();
    void LoadValues();
    void OnPureWaterOption(int index);
    int SelectedPureWater() const;
    bool ValidateChanged();
    void Confirm();

    ParamsDialogWindows& m_windows;
    QRadioButton* m_pureWater[5] = {};
    QLineEdit* m_beta0 = nullptr;
    QLineEdit* m_bb0 = nullptr;
    QLineEdit* m_lambda0 = nullptr;
    QLineEdit* m_gamma = nullptr;
    QRadioButton* m_useCalChi = nullptr;
    QRadioButton* m_useThisChi = nullptr;
    QLineEdit* m_chi = nullptr;
    QCheckBox* m_includeBeta = nullptr;

    // What the dialog showed when it opened: what is not changed from it
    // keeps the value in force exactly.
    bbPrefs m_inForce;
    int m_shownChoice = Custom;
    QString m_shownTexts[5]; // beta0, bb0, lambda0, gamma, chi
};

// The "Backscattering Parameters..." command: shows the dialog modally; true
// when the user confirmed.
bool ShowBbParamsDialog(ParamsDialogWindows& windows, QWidget* owner);
