#pragma once
// Which device a port number stands for. The program and its users speak of
// ports by number ("Com 3"); on Linux a port is a device path. By default the
// numbers go, from 1, to the serial devices the system lists, in a stable
// order. The environment variable KELDAVINE_PORTS replaces that list, for
// example "1=/dev/pts/7,3=/dev/ttyUSB0": tests point a port at a
// pseudo-terminal with it, and a user can pin a port number to a device.

#include <QList>
#include <QMap>
#include <QString>

// Port number -> device path, ascending by number.
QMap<int, QString> SerialPortTable();

// The device path of a port number; "" when there is none.
QString SerialPortDevice(int port);

// Parses a KELDAVINE_PORTS text. Items without a number from 1 to 32767 or
// without a path are skipped; a later item for the same number wins.
QMap<int, QString> ParsePortTableText(const QString& text);

// Numbers the given device paths from 1, ordered by name with digit runs
// compared as numbers (ttyS2 before ttyS10).
QMap<int, QString> NumberDevicesInOrder(QList<QString> devices);
