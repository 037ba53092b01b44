#pragma once

#include <QMainWindow>

// The main window. For now an empty window; the menus, the chart and the
// acquisition tick are added to it as they are built.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);
};
