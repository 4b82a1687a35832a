#pragma once

// The program's stand-in for a toolkit's default error handling: an error that leaves a click
// handler is shown in a modal box with the error icon, one OK button, the application's title
// and the error's message followed by a full stop. The program then goes on.
//
// The box opens at once whatever the error carries: a ConversionError quotes its text whole up
// to 100 characters, and beyond that its first 100, "…" and the text's length (the field it
// came from keeps the whole text); any other message is shown up to 1000 characters the same
// way. A message that is not UTF-8 is read in the local 8-bit code page, or as Latin-1 where
// that cannot read it (a UTF-8 locale).

#include <QString>

#include <exception>

class QWidget;

void showErrorBox(QWidget* parent, const QString& message);

// What the box says about `error` (without the full stop): a ConversionError's sentence, an
// exception's what(), or unknownErrorMessage() for one that carries no message. Never throws.
QString errorMessage(const std::exception_ptr& error) noexcept;

// The message shown for an error that carries none: an exception not derived from
// std::exception, or one whose what() is null.
QString unknownErrorMessage();

// Runs a handler; whatever it throws ends up in the error box instead of the event loop, which
// must not see an exception.
template <class Handler> void runBehindErrorBox(QWidget* parent, Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        showErrorBox(parent, errorMessage(std::current_exception()));
    }
}
