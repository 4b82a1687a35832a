#pragma once

// "Faults": plans that the next calls of a library function answer a chosen code, lists what
// is planned, and shows the last library call. Functions are named by the operation (and the
// button of the same name) that calls them.

#include "BenchBox.h"

#include <string_view>

class QComboBox;
class QListWidget;
class QSpinBox;

class FaultsBox final : public BenchBox
{
    Q_OBJECT

public:
    explicit FaultsBox(ChipBench& bench, QWidget* parent = nullptr);
    void showLook(const BenchLook& look) override;

    // How the panel names a library function: "Get_Manufacturer"; where the operation calls two
    // functions, with the function's own name after it: "Get_VID_PID (GetUsbPid)".
    static QString functionLabel(std::string_view function);

private:
    QComboBox* function_ = nullptr;
    QSpinBox *code_ = nullptr, *times_ = nullptr;
    QListWidget* planned_ = nullptr;
    ElidedText* lastCall_ = nullptr;
};
