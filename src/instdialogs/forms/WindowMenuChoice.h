#pragma once
// Brings forward the window that a Window menu entry names: a main window,
// its terminal, its calibration dialog or its spectrum window.

#include "mainwindows/WindowMenu.h"

void ShowWindowMenuChoice(const WindowMenuChoice& choice);
