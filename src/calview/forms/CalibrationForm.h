#pragma once
// "Calibration": one calibration on five tabs ("General", the backscattering
// channels one at a time, "Depth", "Attenuation", "File"), with the values
// the user may change once the lock is opened. The viewer works on a copy:
// the calibration it was given changes only on "OK" and "Save As...", or
// when its opener asks (SaveChangesToSourceCal).
//
// The main window shows one modally on its own calibration; the
// calibration dialog keeps two of its own, modeless, with some buttons
// hidden. The answer is 1 after "OK", -1 after "Close", Escape or the close
// box.

#include "calview/CalViewerModel.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <memory>

class CalViewerCommands;
class ChannelSpinner;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

class CalibrationForm : public QDialog {
    Q_OBJECT
public:
    // commands: what "Select..." and "Save As..." ask of the main window
    // behind the viewer (not owned; none: they do nothing).
    explicit CalibrationForm(std::shared_ptr<CalibrationDataClass> srcCal,
                             CalViewerCommands* commands = nullptr, QWidget* owner = nullptr);
    ~CalibrationForm() override;

    const std::shared_ptr<CalibrationDataClass>& srcCal() const { return m_model.srcCal(); }
    // When set, the window's position is kept under its caption rather than
    // under "CalibrationForm".
    bool SavePositionByCaption = false;
    // A caption that stays whatever calibration the viewer shows (the
    // calibration dialog's viewers); "" (the default): the viewer names its
    // calibration's source.
    void SetFixedCaption(const QString& caption);

    // The parts the user has typed into since the last CopySrcCal.
    int32_t localChanged();
    // The values typed into the boxes and those worked out (Update Sigmas),
    // not yet confirmed.
    CalConfirmedValues PendingValues();
    // Takes fresh working copies of srcCal; the boxes are not refilled.
    void CopySrcCal();
    // Starts over from srcCal, on channel 0 of the "General" tab, locked.
    void Form_Load();
    // The boxes and the working copy into srcCal: what the user typed since
    // the last confirmation, as srcCal now holds it, and what was worked out.
    CalConfirmedValues SaveChangesToSourceCal();
    void ChangeChannel(int toChannel);
    void LoadDataIntoCalForm();
    // Shows srcCal afresh, keeping any text its box refuses (CalViewerModel::Reload).
    void ReloadFromSource();
    // Why the boxes cannot be stored, naming the box and what it takes, as
    // the viewer shows it; "" when every box holds what its field takes.
    QString RefusalNote() const;
    void SaveDataFromCalForm();

    int CurrentChannel() const { return m_model.CurrentChannel(); }

    void done(int result) override;
    void reject() override;

signals:
    // The user confirmed the values typed into the boxes ("OK", "Save
    // As..."): they went into srcCal, as it holds them, with those worked out.
    void ValuesConfirmed(const CalConfirmedValues& confirmed);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window (CalibrationFormTabs.cpp).
    QWidget* BuildGeneralTab();
    QWidget* BuildBackscatterTab();
    QWidget* BuildDepthTab();
    QWidget* BuildAttenuationTab();
    QWidget* BuildFileTab();
    QWidget* BuildButtons();
    QWidget* BuildChannelSelector(QWidget* parent);
    QWidget* BuildOffsetOptions(QWidget* parent);
    // A box and its caption in a row of grid.
    QLineEdit* AddBox(QGridLayout* grid, int row, const QString& name, QWidget* parent);

    // The window and the model.
    void PullBoxes();
    void PushBoxes();
    void ShowCalSource();
    void ApplyModelLayout();
    void ApplyChannelLayout();
    void ShowBox(const QString& name, bool shown);
    // Whether the user may edit the box on the channel shown, once unlocked.
    bool EditableHere(const CalViewerBox& box) const;
    void LockCalFields(bool locked);
    void ColorCalFields(bool editable);
    void SetBoxBackground(QWidget* box, bool editable);
    void ShowRefusals();

    // The user's actions.
    void OnChannelBoxChanged();
    void OnSpinnerChanged(int value);
    void OnOffsetOption(CalOffsetKind kind);
    // The user's own confirmation, which ValuesConfirmed tells.
    void ConfirmChanges();
    void OnOk();
    void OnSaveAs();
    void OnSelect();
    void OnCompare();
    void OnUpdateSigmas();
    void Unload();

    CalViewerModel m_model;
    CalViewerCommands* m_commands = nullptr;
    bool m_unloaded = false;
    bool m_rewritingChannelBox = false;
    QString m_fixedCaption;

    QTabWidget* m_tabs = nullptr;
    QHash<QString, QWidget*> m_boxes;   // by control name
    QHash<QString, QLabel*> m_captions; // the caption beside each box
    QLineEdit* m_channelBox = nullptr;
    ChannelSpinner* m_spinner = nullptr;
    QLabel* m_channelLabel = nullptr;
    QWidget* m_channelSelector = nullptr; // the channel box and its spinner
    QWidget* m_offsetOptionsBox = nullptr;
    QLabel* m_beta2bbLabel = nullptr;
    QLabel* m_gainFollowNote = nullptr; // which channel's gains the channel shown follows
    QRadioButton* m_offsetOptions[3] = {};
    QToolButton* m_editCheck = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    // The boxes whose text their field refuses, and the note that says why.
    QSet<QString> m_refused;
    QLabel* m_refusalNote = nullptr;
};
