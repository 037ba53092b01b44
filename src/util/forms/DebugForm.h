#pragma once
// A small window for looking at internals while tracking down a fault.

#include <QWidget>

class QLabel;

class DebugForm : public QWidget {
    Q_OBJECT
public:
    explicit DebugForm(QWidget* parent = nullptr);

private:
    QLabel* m_label;
};
