#pragma once
// The one window that collects the messages sensors send as lines beginning
// with "!", each led by the sensor's serial number. It keeps its place and
// size between uses ("App" keys "InstErrLeft", "InstErrTop", "InstErrWidth",
// "InstErrHeight"); "Clear" empties it and "Close" (or Escape) hides it, and
// the next message starts a new text.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class InstErrorForm : public QDialog {
    Q_OBJECT
public:
    explicit InstErrorForm(QWidget* parent = nullptr);

    // The first message of a new text, under the caption "Message from
    // Instrument".
    void StartMessages(const QString& message);
    // A further message, on a line of its own after the text there.
    void AddMessage(const QString& message);
    QString Text() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void RestorePlace();
    void SavePlace();

    QPlainTextEdit* m_errorText;
    QPushButton* m_clear;
    QPushButton* m_close;
};
