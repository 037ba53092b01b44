#pragma once
// The header viewer: the stored header of the file a main window shows, as
// plain text, with the window's name in its caption. It is read again each
// time the viewer is activated.

#include <QDialog>

class QPlainTextEdit;
class WindowContext;

class FileHeaderForm : public QDialog {
    Q_OBJECT
public:
    explicit FileHeaderForm(WindowContext& window, QWidget* parent = nullptr);

    // Shows the header of the window's file.
    void ShowCurrentHeader();

public slots:
    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    WindowContext& m_window;
    QPlainTextEdit* m_text;
};

// Shows the header viewer modally for the window.
void ShowFileHeaderForm(WindowContext& window, QWidget* owner);
