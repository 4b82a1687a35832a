#pragma once

// The program's stand-in for a toolkit's default error handling: an error that leaves a click
// handler is shown in a modal box with the error icon, one OK button, the application's title
// and the error's message followed by a full stop. The program then goes on.

#include "wrapper/DeviceWrapper.h"

#include <QString>

class QWidget;

void showErrorBox(QWidget* parent, const QString& message);

// Runs a handler; a ConversionError it throws ends up in the error box instead of the event loop.
template <class Handler> void runBehindErrorBox(QWidget* parent, Handler&& handler)
{
    try {
        handler();
    } catch (const ConversionError& error) {
        showErrorBox(parent, QString::fromStdString(error.what()));
    }
}
