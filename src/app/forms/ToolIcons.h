#pragma once
// The pictures of the main window's tool buttons, drawn in the palette's text
// colour so they follow the desktop's light or dark look and any scale.

#include <QIcon>

enum class ToolIcon { Open, Save, Print, Autoscale, ZoomIn, ZoomOut, PreviousZoom, Connect, Terminal };

QIcon MakeToolIcon(ToolIcon icon, const QColor& ink);
