#pragma once
// The about box: the program's name, maker, version, web address, the
// program and temporary folders, the rights notice and the logo. It also
// serves as the splash while the program starts. One box at a time,
// modeless; its labels are filled afresh whenever it is activated. The
// version, web and folder labels are links; Close or Esc unloads it.

#include <QDialog>

class QLabel;
class QPushButton;

class AboutVarkonLabs : public QDialog {
    Q_OBJECT
public:
    explicit AboutVarkonLabs(QWidget* owner = nullptr);

    // Fills the version and folder labels.
    void Refresh();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildTextColumn();
    bool KeyPressed(const class QKeyEvent* event);
    void Unload();

    QLabel* m_version = nullptr;
    QLabel* m_webLink = nullptr;
    QLabel* m_appDir = nullptr;
    QLabel* m_tempDir = nullptr;
    QPushButton* m_close = nullptr;
};

// Shows the one about box without waiting (a box already open comes to the
// front) and returns it.
AboutVarkonLabs* ShowAboutBox(QWidget* owner = nullptr);
// The box shown now, or nullptr.
AboutVarkonLabs* OpenAboutBox();
// Unloads the box when it is open.
void UnloadAboutBox();
