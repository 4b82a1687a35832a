/*
 * Plans faults on the bench and lists what the bench still has planned. The Plan button sends the
 * chosen function, code and number of calls; the list changes only when showLook brings the
 * bench's own plan back, so nothing is kept here. An entry of the drop-down shows a label but
 * carries the library function's name as its data, and that name is what the bench gets.
 * Drop-down, list and last call all take their labels from functionLabel, so a function has one
 * name throughout.
 */
#include "FaultsBox.h"

#include "simulator/ChipBench.h"
#include "wrapper/CallingOperations.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <limits>

using namespace benchbox;

namespace {

// The simulated chip's own codes, as the Answers box explains them.
struct CodeMeaning
{
    int32_t code;
    const char* meaning;
};
// The size must follow the entries: one entry too many does not compile, and a size too large adds
// a code 0 without meaning to the tooltip.
constexpr std::array<CodeMeaning, 5> kCodeMeanings{{
    {simulated::kInvalidArgument, "a value it cannot take"},
    {simulated::kWrongPinFunction, "the wrong pin function"},
    {simulated::kWriteRefused, "not stored"},
    {simulated::kNoAcknowledge, "no acknowledge"},
    {simulated::kNoDevice, "no device"},
}};

QString codesTip()
{
    QStringList codes;
    for (const CodeMeaning& code : kCodeMeanings)
        codes << QStringLiteral("%1 %2").arg(code.code).arg(QString::fromLatin1(code.meaning));
    return QStringLiteral("Any number; the simulated chip's own codes: ") + codes.join(QStringLiteral(", "));
}

QString latin1(std::string_view text)
{
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

// The rows the list has room for; a longer plan is scrolled.
constexpr int kPlannedRows = 4;

} // namespace

QString FaultsBox::functionLabel(std::string_view function)
{
    // Empty when no operation is listed for the function, which then goes by its own name.
    const std::string_view operation = mcp2221::operationCalling(function);
    if (operation.empty())
        return latin1(function);
    // The operation's name alone would give its functions the same label, so the function is
    // added.
    if (mcp2221::operationCallsMore(function))
        return QStringLiteral("%1 (%2)").arg(latin1(operation), latin1(function));
    return latin1(operation);
}

FaultsBox::FaultsBox(ChipBench& bench, QWidget* parent)
    : BenchBox(QStringLiteral("Faults"), QStringLiteral("FaultsBox"), bench, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* plan = new QFormLayout;
    function_ = named(new QComboBox, QStringLiteral("FaultFunction"));
    for (const mcp2221::CallingOperation& entry : mcp2221::kCallingOperations) {
        function_->addItem(functionLabel(entry.function), latin1(entry.function));
        // addItem appends, so the new entry is the last one. The tooltip gives the library
        // function's name even where the label leaves it out.
        function_->setItemData(function_->count() - 1,
                               QStringLiteral("Library function %1").arg(latin1(entry.function)), Qt::ToolTipRole);
    }
    function_->setToolTip(QStringLiteral("The button, and with it the library function, whose calls answer the code"));
    code_ = named(new QSpinBox, QStringLiteral("FaultCode"));
    // The whole 32-bit range, so negative codes and codes the chip does not use can be planned as
    // well.
    code_->setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    code_->setValue(simulated::kNoAcknowledge);
    code_->setToolTip(codesTip());
    times_ = named(new QSpinBox, QStringLiteral("FaultTimes"));
    // Starts at 1, so a plan for no calls cannot be entered.
    times_->setRange(1, 9999);
    times_->setToolTip(QStringLiteral("How many calls answer the code; then the chip answers again"));
    // The list's type is written out because the three pointers differ in type and none could be
    // deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{function_, code_, times_})
        takeWheelOnlyWithFocus(control);
    auto* planButton = named(new QPushButton(QStringLiteral("Plan")), QStringLiteral("PlanFaultButton"));
    plan->addRow(QStringLiteral("Function:"), function_);
    plan->addRow(QStringLiteral("Answers:"), code_);
    auto* times = new QHBoxLayout;
    times->addWidget(times_);
    times->addWidget(planButton);
    times->addStretch();
    plan->addRow(QStringLiteral("Calls:"), times);
    layout->addLayout(plan);

    auto* planned = new QHBoxLayout;
    planned_ = named(new QListWidget, QStringLiteral("PlannedFaults"));
    planned_->setSelectionMode(QAbstractItemView::NoSelection);
    planned_->setTextElideMode(Qt::ElideRight);
    // Text rows, the frame above and below, and 4 pixels to spare: a font height of 16 and a frame
    // of 1 give 64 + 2 + 4 = 70.
    planned_->setFixedHeight(kPlannedRows * planned_->fontMetrics().height() + 2 * planned_->frameWidth() + 4);
    takeWheelOnlyWithFocus(planned_);
    auto* clear = named(new QPushButton(QStringLiteral("Clear all")), QStringLiteral("ClearFaultsButton"));
    planned->addWidget(planned_, 1);
    planned->addWidget(clear, 0, Qt::AlignTop);
    layout->addLayout(planned);
    lastCall_ =
        new ElidedText(QStringLiteral("LastCall"), QStringLiteral("Last library call: Get_ADC_Data answered 0"));
    layout->addWidget(lastCall_);
    layout->addStretch();

    connect(planButton, &QPushButton::clicked, this, [this] {
        // Reads the controls at the moment of the click; currentData is the function's name, not
        // the label on show.
        bench_.planFault(function_->currentData().toString().toStdString(), code_->value(), times_->value());
    });
    connect(clear, &QPushButton::clicked, this, [this] { bench_.clearFaults(); });
}

void FaultsBox::showLook(const BenchLook& look)
{
    QStringList lines;
    // A remaining count of 3 reads "on its next 3 calls", a count of 1 just "on its next call".
    for (const FaultPlan::Fault& fault : look.faults)
        lines << QStringLiteral("%1 answers %2 on its next %3")
                     .arg(functionLabel(fault.function))
                     .arg(fault.code)
                     .arg(fault.remaining == 1 ? QStringLiteral("call")
                                               : QStringLiteral("%1 calls").arg(fault.remaining));
    if (lines.isEmpty())
        lines << QStringLiteral("No fault planned");
    // The list is rebuilt only when a line differs, so an unchanged refresh keeps its scroll
    // position. The counts are compared first, so item(row) exists for every row the loop reads.
    bool same = planned_->count() == lines.size();
    for (int row = 0; same && row < lines.size(); ++row)
        same = planned_->item(row)->text() == lines[row];
    if (!same) {
        planned_->clear();
        for (const QString& line : lines) {
            // Giving the list as parent already adds the item; the list owns it, and clear()
            // deletes it.
            auto* item = new QListWidgetItem(line, planned_);
            item->setToolTip(line);
        }
    }
    // Each arg call fills the lowest marker left, so the order of the three calls must match the
    // sentence.
    lastCall_->setText(look.lastCall ? QStringLiteral("Last library call: %1 answered %2 (%3 calls so far)")
                                           .arg(functionLabel(look.lastCall->function))
                                           .arg(look.lastCall->result)
                                           .arg(look.calls)
                                     : QStringLiteral("No library call yet"));
}
