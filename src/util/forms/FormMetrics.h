#pragma once
// Sizes that follow a form's font. Layouts size nearly every control from its
// content and the style; these are for the few sizes no content gives: the
// width at which a message wraps, the side of a colour swatch, the first size
// of a resizable window. Measured in the widget's own font, they grow with a
// larger system font just as the captions do.

class QWidget;

// The width of count average characters.
int CharWidths(const QWidget* widget, double count);
// The height of count lines of text.
int TextLines(const QWidget* widget, double count);
// The width a window needs so that its title bar shows its whole caption:
// the caption in bold (as most title bars draw it) and room for the icon
// and the buttons beside it (eight lines' height). The title bar itself
// belongs to the window manager, so this is a generous estimate.
int CaptionWidth(const QWidget* window);
