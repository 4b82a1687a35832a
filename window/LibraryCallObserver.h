#pragma once

// A test's look at the window's thread while a slow library call is in flight (LibraryThread.h).
// The program itself sets none.

class LibraryCallObserver
{
public:
    virtual ~LibraryCallObserver() = default;

    // The busy cursor has just gone up: a call has taken LibraryThread::kBusyAfter and has not
    // returned yet. Called on the window's thread while it waits; what it throws leaves the
    // call's `run` once the call has returned.
    virtual void busyCursorShown() = 0;
};

// Sets the observer of the window's library calls, nullptr for none. On the window's thread.
void observeLibraryCalls(LibraryCallObserver* observer);
