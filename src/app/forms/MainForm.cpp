#include "app/forms/MainForm.h"

MainForm::MainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Keldavine"));
    resize(800, 600);
}
