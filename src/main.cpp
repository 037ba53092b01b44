#include "app/forms/MainForm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keldavine"));
    QApplication::setOrganizationName(QStringLiteral("Keldavine"));

    MainForm window;
    window.show();
    return QApplication::exec();
}
