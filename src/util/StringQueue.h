#pragma once
// A ring of text lines (RingQueue.h): the window's data lines for its tick,
// the memory directory's lines for the download dialog.

#include "util/RingQueue.h"

#include <QString>

class StringQueue : public RingQueue<QString> {};
