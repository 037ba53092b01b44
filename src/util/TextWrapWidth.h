#pragma once
// The width at which the message box and the question box wrap their text.
// A text starts at the width its box was designed for; one that would then
// stand taller than half its width gets a wider shape, twice its height, so a
// long question reads as a page rather than a column; and no text wraps wider
// than the widest width given, however long it is.

#include <functional>

int FittedTextWidth(int designedWidth, int maxWidth, const std::function<int(int width)>& heightForWidth);
