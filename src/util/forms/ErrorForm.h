#pragma once
// The message box: one line or a few of text, an OK button, and a beep each
// time it comes to the front. It stays loaded between messages.

#include <QDialog>

class QLabel;
class QPushButton;

class ErrorForm : public QDialog {
    Q_OBJECT
public:
    explicit ErrorForm(QWidget* parent = nullptr);

    // Shows the text modally, centred on the active window, until OK, Enter
    // or Esc.
    void ShowMessage(const QString& text);
    void SetText(const QString& text);

protected:
    bool event(QEvent* event) override;

private:
    QLabel* m_text;
    QPushButton* m_ok;
};
