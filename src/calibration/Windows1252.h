#pragma once
// Calibration text files are bytes in the Windows-1252 code page, whatever the
// locale of the machine that reads or writes them: files travel between
// Windows and Linux users, and the sensors' texts are single bytes too.
//
// The five bytes that the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same value, as Windows maps
// them, so that every byte reads and writes back unchanged.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

QString DecodeWindows1252(QByteArrayView bytes);

// False when a character has no Windows-1252 byte; bytes then holds "?" for
// each such character.
bool EncodeWindows1252(QStringView text, QByteArray& bytes);

// The first character of text that Windows-1252 cannot hold, or a null QChar.
QChar FirstCharacterOutsideWindows1252(QStringView text);
