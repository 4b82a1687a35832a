#include "ProgramWindows.h"

#include "Backend.h"
#include "window/CallLogWindow.h"
#include "window/FirstFrame.h"

#include <QMetaObject>
#include <QWindow>

#include <utility>

ProgramWindows::ProgramWindows(Backend& backend, std::function<void()> afterStart)
    : recorder_(backend.library()), wrapper_(recorder_), session_(recorder_), form_(wrapper_)
{
    // What is done on the backend's bench goes into the log among the calls.
    backend.recordBenchActions(recorder_);
    session_.flushOnClose(form_);
    CallLogWindow::offerOn(form_, [this]() -> CallLogWindow& {
        if (!callLog_)
            callLog_ = std::make_unique<CallLogWindow>(recorder_, &session_);
        return *callLog_;
    });
    form_.show();
    // This filter, added after Form1's own, sees the first expose before it: the backend's
    // window comes before the first of Form1's other pages, which Form1 then builds a page a
    // pass of the event loop, so that window's own first frame waits for one page at most.
    afterFirstFrame(*form_.windowHandle(), form_, [this, &backend, afterStart = std::move(afterStart)] {
        QWidget* beside = backend.besideMainWindow(form_);
        if (beside && beside->windowHandle())
            afterFirstFrame(*beside->windowHandle(), form_, afterStart);
        else if (afterStart)
            QMetaObject::invokeMethod(&form_, afterStart, Qt::QueuedConnection);
    });
}

ProgramWindows::~ProgramWindows() = default;
