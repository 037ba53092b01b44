#pragma once
// The sigma-correction parameter dialogs. Both edit CurrentSigmaParams: the
// new form (the water model without pure-water absorption, with a live
// example) and the old form (with the pure-water absorption aw, and an
// example calculated on request), used while includePurewater is set.
// Confirming brings every window's calibration up to the new parameters and
// recalculates what the window shows.

#include "optics/ParamsDialogWindows.h"
#include "optics/ProcessingParams.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class SigmaParamsForm : public QDialog {
    Q_OBJECT
public:
    // The boxes read into a record; a box naming an existing file sets the
    // file of its pair. The new form leaves the aw pair and includePurewater
    // as they are.
    void FormToSigmaParams(SigmaParams& params) const;
    // Checks the boxes in order and stops at the first that is out of range,
    // after telling the user, with the focus in that box.
    bool ValidateParams();

protected:
    // windows answers for the main windows the dialog lists and updates.
    SigmaParamsForm(bool oldForm, ParamsDialogWindows& windows, QWidget* owner);

private:
    QWidget* BuildLumivaneTab();
    QWidget* BuildValueBoxes(QWidget* tab);
    QWidget* BuildFormulaFrames(QWidget* tab);
    QWidget* BuildExampleFrame(QWidget* tab);
    QWidget* BuildCalculateFrame(QWidget* tab);
    QWidget* BuildCCorvoTab();
    QWidget* BuildButtons();
    void SelectTabForActiveWindow();
    void FillBoxes();
    bool EnforceLimits(QLineEdit* box, bool fileOK, double lower, double upper);
    void Browse(int index);
    void RestoreDefaults();
    void OnTabChanged(int index);
    void UpdateExample();
    void CalculateExample();
    void Confirm();

    const bool m_old;
    ParamsDialogWindows& m_windows;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_bTilde = nullptr;
    QLineEdit* m_aStar = nullptr;
    QLineEdit* m_aw = nullptr; // old form only
    QLineEdit* m_c = nullptr;
    QLineEdit* m_ad400 = nullptr;
    QLineEdit* m_gammaY = nullptr;
    QLineEdit* m_gammad = nullptr;
    QLineEdit* m_p = nullptr;
    QRadioButton* m_cOption[2] = {};
    QLineEdit* m_wavelength = nullptr; // new form: WavelengthText
    QLabel* m_exampleResult = nullptr; // new form: aExampleLabel
    QLineEdit* m_lambda = nullptr;     // old form: LambdaBox
    QLineEdit* m_calculated = nullptr; // old form: aCalcBox
    QPushButton* m_defaults = nullptr;
};

class SigmaParamsFormNew : public SigmaParamsForm {
    Q_OBJECT
public:
    explicit SigmaParamsFormNew(ParamsDialogWindows& windows, QWidget* owner = nullptr)
        : SigmaParamsForm(false, windows, owner)
    {
    }
};

class SigmaParamsFormOld : public SigmaParamsForm {
    Q_OBJECT
public:
    explicit SigmaParamsFormOld(ParamsDialogWindows& windows, QWidget* owner = nullptr)
        : SigmaParamsForm(true, windows, owner)
    {
    }
};

// The "Sigma Parameters..." command, and start-up when a table file is
// missing: the old form while includePurewater is set, else the new form,
// shown modally. True when the user confirmed.
bool ShowSigmaParamsDialog(ParamsDialogWindows& windows, QWidget* owner);
