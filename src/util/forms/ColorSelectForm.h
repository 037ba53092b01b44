#pragma once
// The colour chooser "Select Color": 28 swatches in four rows of seven, the
// caller's current colour, "Auto" (the colour follows the channel's
// wavelength) and Cancel. Every button closes it; the caller places it and
// reads what was chosen.

#include <QColor>
#include <QDialog>
#include <array>

class QPushButton;

class ColorSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit ColorSelectForm(QWidget* parent = nullptr);

    static constexpr int SwatchCount = 28;
    // The colour of swatch 0 .. 27.
    static QColor SwatchColor(int swatch);

    // Set by the caller to the colour to mark as current (invalid when "Auto"
    // is the current choice), which decides where the focus starts; set to
    // the chosen colour by the buttons (invalid for "Auto").
    QColor ColorSelected;
    // 1 after a swatch, the current colour or "Auto"; -1 after Cancel or Esc.
    // The close box leaves it as it was, so only 1 is a choice.
    int ButtonPressed = 0;

    void ShowCurrentColorButton(const QColor& color);
    void ShowAutoButton();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose(const QColor& color);
    QPushButton* StartingFocus() const;

    std::array<QPushButton*, SwatchCount> m_swatches{};
    QColor m_currentColor;
    QPushButton* m_current;
    QPushButton* m_auto;
    QPushButton* m_cancel;
};
