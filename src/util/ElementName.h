#pragma once
// The objectName of element index of a control array: "Name_index". Tests,
// the stored dialog settings and the commands find an array's controls by it.

#include <QString>

inline QString ElementName(const QString& name, int index)
{
    return name + u'_' + QString::number(index);
}

inline QString ElementName(const char* name, int index)
{
    return ElementName(QString::fromLatin1(name), index);
}
