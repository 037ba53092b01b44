#pragma once
// A horizontal slider that also holds a selected range of its values, given
// by a start and a length, and draws it along the groove while its range
// display is on. It reports mouse presses and releases with the keys held
// (ChartShift bits: 1 Shift, 2 Ctrl, 4 Alt): the press before the thumb moves,
// the release after it stopped.

#include <QSlider>

class RangeSlider : public QSlider {
    Q_OBJECT
public:
    explicit RangeSlider(QWidget* parent = nullptr);

    int SelStart() const { return m_selStart; }
    int SelLength() const { return m_selLength; }
    void SetSelection(int start, int length);
    bool IsSelectionShown() const { return m_selectionShown; }
    void SetSelectionShown(bool shown);

signals:
    void Pressed(int shift);
    void Released(int shift);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    static constexpr int BandHeight = 4; // pixels
    int m_selStart = 0;
    int m_selLength = 0;
    bool m_selectionShown = false;
};

// The ChartShift bits of the keys held.
int ShiftBits(Qt::KeyboardModifiers modifiers);
