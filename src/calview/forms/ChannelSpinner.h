#pragma once
// A pair of arrow buttons beside the viewer's channel box: the up arrow
// raises the channel, the down arrow lowers it, within the channels of the
// model. It holds no text of its own; the channel box shows the number.

#include <QWidget>

class QToolButton;

class ChannelSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ChannelSpinner(QWidget* parent = nullptr);

    void SetRange(int lowest, int highest);
    int Value() const { return m_value; }
    // Moves the spinner without telling anyone.
    void SetValue(int value);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    // The user moved the spinner.
    void ValueChanged(int value);

private:
    void Step(int step);

    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_lowest = 0;
    int m_highest = 0;
    int m_value = 0;
};
