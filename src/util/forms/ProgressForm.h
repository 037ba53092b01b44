#pragma once
// The progress window of long loops over files. Its Stop button only cancels
// the loop's token; the loop notices, ends and hides the window.

#include "util/CancellationToken.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit ProgressForm(QWidget* parent = nullptr);

    // Shows the window without waiting, centred on the active window; Stop
    // cancels the given token.
    void Start(const QString& caption, const QString& message, int maximum, const CancellationToken& stop);
    // Moves the bar (kept within its range), replaces the line when a message
    // is given, and lets window events run so that Stop can be pressed.
    void Step(int value, const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_stop;
    CancellationToken m_stopToken;
};
