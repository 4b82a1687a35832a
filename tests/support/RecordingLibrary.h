#pragma once

// The recording double lives in doubles/, which the tests and the fuzzers share.

#include "doubles/RecordingLibrary.h"
