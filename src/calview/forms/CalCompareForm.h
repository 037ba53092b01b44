#pragma once
// "Compare Calibrations": two calibrations side by side, one parameter a row,
// with the difference of the second from the first. The opener puts one or
// two calibrations into the slots and shows the window modally; the user may
// fill either slot from a calibration file. The grid is filled when the
// window is shown and again whenever a slot changes. The window opens in the
// middle of its owner and remembers neither its place nor its size.

#include "calview/CalCompareSlots.h"

#include <QDialog>

class QPushButton;
class QSpacerItem;
class QTableWidget;

class CalCompareForm : public QDialog {
    Q_OBJECT
public:
    explicit CalCompareForm(QWidget* owner = nullptr);

    // Copies the calibration into slot 1 or 2 and marks the slot loaded; the
    // grid follows when the window is shown.
    void SetCal1(const CalibrationDataClass& calibration);
    void SetCal2(const CalibrationDataClass& calibration);
    void ClearCal(int slot);

    // "Select Cal 1...": the calibration viewer hides it, so that the
    // calibration it shows stays in slot 1.
    QPushButton* Cal1Button() const { return m_cal1Button; }

    const CalCompareSlots& Slots() const { return m_slots; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildButtons();
    void FillCompareGrid();
    void FitColumns();
    void SelectFile(int slot);
    void PlaceSelectButtons();

    CalCompareSlots m_slots;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_cal1Button = nullptr;
    QPushButton* m_cal2Button = nullptr;
    QSpacerItem* m_beforeCal1 = nullptr;
    QSpacerItem* m_beforeCal2 = nullptr;
};
