#pragma once

// The busy cursor going up during a slow library call, as a signal: a test's slots on it run on
// the window's thread while the call is in flight. Observes the calls while it lives.

#include "window/LibraryCallObserver.h"

#include <QObject>

class BusyCursorSignal : public QObject, private LibraryCallObserver
{
    Q_OBJECT

public:
    BusyCursorSignal();
    ~BusyCursorSignal() override;

signals:
    void shown();

private:
    void busyCursorShown() override;
};
