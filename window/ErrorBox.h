#pragma once

// The program's stand-in for a toolkit's default error handling: an error that leaves a click
// handler is shown in a modal box with the error icon, one OK button, the application's title
// and the error's message followed by a full stop. The program then goes on.

#include <QString>

#include <exception>

class QWidget;

void showErrorBox(QWidget* parent, const QString& message);

// The message shown for an error that carries none (an exception not derived from std::exception).
QString unknownErrorMessage();

// Runs a handler; whatever it throws ends up in the error box instead of the event loop, which
// must not see an exception. A ConversionError, like any std::exception, shows its message.
template <class Handler> void runBehindErrorBox(QWidget* parent, Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showErrorBox(parent, QString::fromStdString(error.what()));
    } catch (...) {
        showErrorBox(parent, unknownErrorMessage());
    }
}
