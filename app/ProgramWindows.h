#pragma once

// The program's windows over a backend, wired as the program starts them: the recorder over
// the backend's library (with what is done on the backend's bench, if it has one, among the
// calls) with the session's file of its calls (SessionLog.h: every call on disk
// from the first, written once a second and at the close), the wrapper over the recorder,
// Form1 over the wrapper, shown. No other window is made before Form1's first frame: what the backend brings beside
// Form1 comes right after that frame, then `afterStart` (the window icon), once the backend's window has drawn its own
// first frame too; the "Call log" window is made when it is first opened (Ctrl+L on Form1, or "Call log…" in a field's
// menu), and shows every call recorded before it.

#include "record/CallRecorder.h"
#include "window/SessionLog.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <functional>
#include <memory>

class Backend;
class CallLogWindow;

class ProgramWindows
{
public:
    ProgramWindows(Backend& backend, std::function<void()> afterStart);
    ~ProgramWindows();

    TForm1& form() { return form_; }
    // Null until the user first opens it.
    CallLogWindow* callLog() const { return callLog_.get(); }

private:
    CallRecorder recorder_;
    DeviceWrapper wrapper_;
    SessionLog session_;
    TForm1 form_;
    std::unique_ptr<CallLogWindow> callLog_;
};
