#include "DeviceWrapper.h"

#include "OperationFrame.h"
