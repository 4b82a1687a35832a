/*
 * Relays the library-call observer's callback as a Qt signal.
 */
#include "support/BusyCursorSignal.h"

BusyCursorSignal::BusyCursorSignal()
{
    observeLibraryCalls(this);
}

BusyCursorSignal::~BusyCursorSignal()
{
    // Clears the registration before this object is gone.
    observeLibraryCalls(nullptr);
}

void BusyCursorSignal::busyCursorShown()
{
    emit shown();
}
