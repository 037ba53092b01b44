#pragma once
// The one guard between the program's code and the event loop. An exception
// that escapes a timer step or a signal handler must not end the program, nor
// leave Qt's event loop in a state it cannot recover from: it is caught where
// the event loop called in, reported once, and the program goes on.
//
// GuardedApplication (util/forms) catches whatever escapes any event or
// signal handler. Guarded() wraps a single step, so that one failing step of
// a tick does not skip the steps after it:
//
//     connect(&m_tick, &QTimer::timeout, this, Guarded("the 50 ms tick", [this] { Tick(); }));
//     RunGuarded("reading the port", [&] { ProcessSerialInput(context); });

#include <QString>
#include <concepts>
#include <exception>
#include <utility>

// Tells the user that an unexpected error happened in `where`, once: the same
// report again is not shown a second time (a failing 50 ms step would
// otherwise open a box every tick). Shown through the user services after the
// current event has been handled, never from inside it.
void ReportUnexpectedError(const QString& where, const QString& what);

// Runs the step; an exception it throws is reported and goes no further.
// True when the step ended normally.
template <typename Step> bool RunGuarded(const char* where, Step&& step) noexcept
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception& error) {
        ReportUnexpectedError(QString::fromUtf8(where), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportUnexpectedError(QString::fromUtf8(where), QStringLiteral("an unknown error"));
    }
    return false;
}

// The step as a slot for connect(): called with the signal's arguments, it
// runs the step under RunGuarded.
template <typename Step> auto Guarded(const char* where, Step step)
{
    return [ where, step = std::move(step) ](
               auto&&... args) mutable -> void requires std::invocable<Step&, decltype(args)...>
    {
        RunGuarded(where, [&] { step(std::forward<decltype(args)>(args)...); });
    };
}
