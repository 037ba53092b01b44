#pragma once
// The program-wide busy mouse pointer for the life of one object: the
// operation that shows it owns it, so every way out of the operation (its
// end, a stop, a time-out, an exception) puts the pointer back. Pointers
// nest: the pointer is normal again once the last owner has gone. Without a
// window system (the command line, core tests) it does nothing.

class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool m_set = false;
};
