#pragma once
// The colour chooser: a grid of swatches, the current colour, "Auto" (the
// window's own colour) and Cancel. Every button closes it.

#include <QColor>
#include <QDialog>
#include <QVector>

class QPushButton;

class ColorSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit ColorSelectForm(QWidget* parent = nullptr);

    // Preset by the caller: decides which button has the focus. Set by the
    // pressed button; an invalid colour stands for "Auto".
    QColor ColorSelected;
    // 1 after a swatch, the current colour or "Auto"; -1 after Cancel; 0 when
    // the window was closed otherwise.
    int ButtonPressed = 0;

    void ShowCurrentColorButton(const QColor& color);
    void ShowAutoButton();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Choose(const QColor& color);

    QVector<QPushButton*> m_swatches;
    QVector<QColor> m_colors;
    QColor m_currentColor;
    QPushButton* m_current;
    QPushButton* m_auto;
    QPushButton* m_cancel;
};
