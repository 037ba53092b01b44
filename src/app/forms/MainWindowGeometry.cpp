#include "app/forms/MainWindowGeometry.h"

#include "util/ConversionUtils.h"
#include "util/SettingInteger.h"
#include "util/SettingsStore.h"
#include "util/forms/KeepFormOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

QString Key(const char* name, int slot)
{
    return QString::fromLatin1(name) + LeadingBlankNumberText(slot);
}

// A stored number, or the default when the key is missing; a text that is no
// number reads as 0, as every number setting does.
int StoredPixels(const char* name, int slot, int defaultValue)
{
    const QString key = Key(name, slot);
    if (!HasSetting(AppSection, key))
        return defaultValue;
    return SettingInteger(std::round(LeadingNumber(GetSetting(AppSection, key))), -100000, 100000)
        .value_or(defaultValue);
}

QRect ScreenArea(const QWidget* widget)
{
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

QRect FitIntoArea(const QRect& window, const QRect& area)
{
    if (area.isEmpty())
        return window;
    const QSize size = window.size().boundedTo(area.size());
    const int left = std::clamp(window.left(), area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(window.top(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(left, top), size};
}

int TwipsToPixels(const QWidget* widget, double twips)
{
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

void RestoreMainWindowGeometry(QWidget* form, int slot, const QWidget* base)
{
    const QRect screen = ScreenArea(form);
    const int step = TwipsToPixels(form, 200);
    const QPoint start = base ? base->pos() + QPoint(step, step) : screen.topLeft() + QPoint(step, step);
    const int top = StoredPixels("Top", slot, start.y());
    const int left = StoredPixels("Left", slot, start.x());
    const int height = StoredPixels("Height", slot, screen.height() * 4 / 5);
    const int width = StoredPixels("Width", slot, screen.width() * 4 / 5);
    // A window without a place of its own opens beside the one the user
    // worked in; beside a window tiled at the screen's right or bottom it
    // would reach past the screen's edge. (A stored place is the user's.)
    const bool stored = HasSetting(AppSection, Key("Top", slot)) || HasSetting(AppSection, Key("Left", slot));
    const QRect place =
        stored ? QRect(left, top, width, height) : FitIntoArea(QRect(left, top, width, height), screen);
    form->resize(place.size());
    form->move(place.topLeft());
    KeepFormOnScreen(form);
}

void StoreMainWindowGeometry(const QWidget* form, int slot)
{
    if (form->isMinimized() || form->isMaximized() || form->isFullScreen())
        return;
    // A window's position is that of its frame, as move() takes it.
    SaveSetting(AppSection, Key("Top", slot), LeadingBlankNumberText(form->y()));
    SaveSetting(AppSection, Key("Left", slot), LeadingBlankNumberText(form->x()));
    SaveSetting(AppSection, Key("Height", slot), LeadingBlankNumberText(form->height()));
    SaveSetting(AppSection, Key("Width", slot), LeadingBlankNumberText(form->width()));
}
