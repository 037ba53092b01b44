#pragma once
// The name a main window's title gives the data it holds, which names the
// window wherever its title does, without what its title says of its port:
//   "untitled", "untitled 2"  logs the user has not named (slot 0, slot 1)
//   "cast1 (raw, dat)"        both logs named cast1
//   "cast1.raw, cast2.dat"    logs of two names
//   "cast1.dat"               a file the window shows
//   ""                        neither logs nor a file

#include <QString>

class WindowContext;

QString HeldDataTitle(const WindowContext& window);
