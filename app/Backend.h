#pragma once

// The bridge library behind the program, chosen when building (BRIDGE_BACKEND): the vendor DLL
// or the simulated chip, with whatever the backend puts beside the main window.

#include "wrapper/BridgeLibrary.h"

#include <memory>

class CallRecorder;
class QWidget;
class TForm1;

class Backend
{
public:
    virtual ~Backend() = default;

    // What the wrapper calls.
    virtual BridgeLibrary& library() = 0;
    // Called once, right after the main window's first frame: a window of the backend's own
    // goes beside it. Gives that window, or null when there is none.
    virtual QWidget* besideMainWindow(TForm1& form) = 0;
    // Called once, before the first call: what is done on the backend's bench, if it has one, is
    // recorded from now on in order with the calls.
    virtual void recordBenchActions(CallRecorder& recorder) = 0;
};

// Throws std::runtime_error with a readable message when the library cannot be had.
std::unique_ptr<Backend> makeBackend();
