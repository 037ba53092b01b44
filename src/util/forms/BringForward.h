#pragma once
// Shows a window (back at its normal size when it was minimised), raises it
// above the others and gives it the focus; nothing for no window.

class QWidget;

void BringForward(QWidget* window);
