#include "Unit1.h"

#include "ErrorBox.h"
#include "RowClick.h"
#include "ui_Unit1.h"
#include "wrapper/DeviceWrapper.h"

void TForm1::wireAnalogPages() {}
