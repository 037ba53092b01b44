#pragma once
// The header viewer: the stored header of the file the current main window
// shows, as plain text, with the window's name in its caption. It is read
// again each time the viewer is activated.

#include <QDialog>

class QPlainTextEdit;

class FileHeaderForm : public QDialog {
    Q_OBJECT
public:
    explicit FileHeaderForm(QWidget* parent = nullptr);

    // Shows the header of the current main window's file.
    void ShowCurrentHeader();

public slots:
    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    QPlainTextEdit* m_text;
};

// Shows the header viewer modally for the current main window.
void ShowFileHeaderForm(QWidget* owner);
