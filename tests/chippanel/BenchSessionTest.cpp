// A session on the simulated chip as app/ wires the program (ProgramWindows), with what is done
// on the bench panel among the presses on Form1: the panel's actions stand in the call log in
// order with the calls, in their own colour, are saved by Save as… and replayed by mcp2221-run
// with every line matching. Also: the bench's controls and the bench lines map both ways, a
// dragged setting is one row that follows it, the session's file keeps the actions, and an
// action made while a transfer is on the bus is recorded after that transfer's call.

#include "app/Backend.h"
#include "app/ProgramWindows.h"
#include "app/SimulatedBench.h"
#include "chippanel/EepromView.h"
#include "chippanel/SimulatedChipPanel.h"
#include "record/CallRecorder.h"
#include "record/Script.h"
#include "simulator/ChipBench.h"
#include "simulator/SimulatedChip.h"
#include "support/TestClasses.h"
#include "window/CallLogModel.h"
#include "window/CallLogWindow.h"
#include "window/SessionLog.h"
#include "window/StringGrid.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>
#include <utility>

namespace {

template <class T = QWidget> T* named(const QWidget& root, const QString& name)
{
    T* found = root.findChild<T*>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

// The program on the simulated chip, wired as Project1 wires it (ProgramWindows), with its call
// log opened.
struct LoggedProgram
{
    std::unique_ptr<Backend> backend = makeBackend();
    ProgramWindows windows{*backend, [] {}};
    TForm1& form = windows.form();
    SimulatedChipPanel* panel = nullptr;
    CallLogWindow* log = nullptr;

    LoggedProgram()
    {
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("Form1 is not shown");
        QTRY_VERIFY_WITH_TIMEOUT(thePanel() && form.pagesBuilt(), 10000);
        panel = thePanel();
        if (!panel || !form.pagesBuilt())
            qFatal("no panel beside Form1, or its pages not built");
        form.findChild<QAction*>("CallLogAction")->trigger();
        log = windows.callLog();
        if (!log)
            qFatal("no call log");
    }
    static SimulatedChipPanel* thePanel()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<SimulatedChipPanel*>(window))
                return found;
        return nullptr;
    }

    void type(const char* field, const QString& text) const { named<QLineEdit>(form, field)->setText(text); }
    void press(const char* button) const { named<QPushButton>(form, button)->click(); }
    QString text(const char* field) const { return named<QLineEdit>(form, field)->text(); }
    template <class T = QWidget> T* onPanel(const char* name) const { return named<T>(*panel, name); }
    void pressOnPanel(const char* button) const { onPanel<QPushButton>(button)->click(); }
    void chooseOnPanel(const char* list, int index) const
    {
        auto* box = onPanel<QComboBox>(list);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void readI2c(int length) const
    {
        type("Edit_Ri2c_Addr", "$50");
        type("Edit_Receive_Length", QString::number(length));
        type("Edit_Rec_Bus_Speed", "100000");
        press("Button_Read_I2C_Data");
    }
    int rows() const
    {
        QCoreApplication::processEvents();
        return log->model().rowCount();
    }
    QString cell(int row, int column) const { return log->model().index(row, column).data().toString(); }
};

QStringList scriptLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            lines << line;
    return lines;
}

script::BenchAction make(script::BenchKind kind, int32_t target = 0, int32_t value = 0)
{
    script::BenchAction action;
    action.kind = kind;
    action.target = target;
    action.value = value;
    return action;
}

} // namespace

class BenchSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void everyBenchLineStandsForAControlAndBack()
    {
        using script::BenchKind;
        script::BenchAction fault = make(BenchKind::PlanFault, 0, -5);
        fault.function = calls::Function::GetUsbVid;
        fault.times = 2;
        const script::BenchAction actions[] = {
            make(BenchKind::Unplug),
            make(BenchKind::PlugIn),
            make(BenchKind::FromOutside, 2, script::kLow),
            make(BenchKind::FromOutside, 1, script::kHigh),
            make(BenchKind::FromOutside, 3, script::kSignal),
            make(BenchKind::Edge, 0, 1),
            make(BenchKind::Edge, 0, 0),
            make(BenchKind::AdcInput, 1, 1200),
            make(BenchKind::AdcInput, 2, script::kAdcWave),
            make(BenchKind::NothingAcknowledges, 0x50),
            make(BenchKind::NothingAcknowledges, script::kNoAddress),
            make(BenchKind::RealBusTime, 0, 1),
            make(BenchKind::RealBusTime, 0, 0),
            fault,
            make(BenchKind::ClearFaults),
            make(BenchKind::FactorySettings),
            make(BenchKind::EepromByte, 0x10, 0x48),
        };
        for (const script::BenchAction& action : actions) {
            const std::optional<script::BenchAction> back = benchLine(benchControl(action));
            QVERIFY2(back && *back == action, script::formatBenchAction(action).c_str());
        }
        // What the panel cannot do still has a line: an address beyond 7 bits is refused before
        // any target answers, as if none were deaf.
        QCOMPARE(benchLine(control::UnresponsiveAddress{0x150}),
                 std::optional(make(BenchKind::NothingAcknowledges, script::kNoAddress)));
        QCOMPARE(benchLine(control::PlanFault{"NoSuchFunction", -5, 1}), std::nullopt);
    }

    // A slider dragged is one row, which shows where it stopped as it moves.
    void aReplacedActionChangesItsRowInTheLog()
    {
        SimulatedChip chip;
        CallRecorder recorder(chip);
        CallLogModel model(recorder);
        recorder.noteBench(make(script::BenchKind::AdcInput, 0, 1000));
        model.fetch();
        QCOMPARE(model.rowCount(), 1);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        recorder.noteBench(make(script::BenchKind::AdcInput, 0, 1100));
        model.fetch();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 0);
        QCOMPARE(model.index(0, CallLogModel::Arguments).data().toString(), QString("ADC1, 1.100 V"));
        model.fetch();
        QCOMPARE(changed.count(), 1); // told once
    }

    // The session's file on disk has the actions among the calls; a setting set again after its
    // line was written is written once more, and the file reads back with bench rows.
    void theSessionFileKeepsTheBenchActions()
    {
        SimulatedChip chip;
        CallRecorder recorder(chip);
        SessionLog session(recorder);
        recorder.noteBench(make(script::BenchKind::AdcInput, 1, 1000));
        session.flush();
        recorder.noteBench(make(script::BenchKind::AdcInput, 1, 1200)); // the slider still moving
        recorder.noteBench(make(script::BenchKind::AdcInput, 1, 1300));
        session.flush();
        recorder.noteBench(make(script::BenchKind::Unplug));
        recorder.ReadGpioPinValue(4); // no such pin
        session.close();

        QFile file(session.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const script::Script read = script::read(file.readAll().toStdString());
        QVERIFY(read.errors.empty());
        QStringList lines;
        for (const script::Line& line : read.lines)
            lines << QString::fromStdString(script::formatLine(line));
        QCOMPARE(lines, QStringList({"@AdcInput(ADC2, 1.000 V)", "@AdcInput(ADC2, 1.300 V)", "@Unplug()",
                                     "ReadGpioPinValue(4) -> -2"}));

        SessionLog::Loaded loaded;
        QString error;
        QVERIFY2(SessionLog::load(session.fileName(), loaded, error), qPrintable(error));
        QCOMPARE(int(loaded.records.size()), 4);
        QVERIFY(loaded.records[2].isBench());
        QVERIFY(!loaded.records[2].failed());
        QCOMPARE(CallLogModel::cellText(loaded.records[2], CallLogModel::Function), QString("@Unplug"));
        QVERIFY(loaded.records[3].failed());
        QFile::remove(session.fileName());
    }

    // The panel's thread acts while the library's call waits out its transfer's real bus time:
    // the call reached the chip first, so its record comes first.
    void anActionWhileATransferIsOnTheBusIsRecordedAfterItsCall()
    {
        ChipBench* inWait = nullptr;
        bool acted = false; // during the first transfer only
        ChipBench bench{[] { return device::Elapsed{100}; },
                        [&](std::chrono::microseconds) {
                            if (std::exchange(acted, true))
                                return;
                            std::thread panel([&] { inWait->setUnresponsiveAddress(0x50); });
                            panel.join();
                        }};
        inWait = &bench;
        CallRecorder recorder(bench.library());
        recordBenchControls(bench, recorder);
        bench.setRealBusTime(true);
        std::array<uint8_t, 2> bytes{};
        QCOMPARE(recorder.ReadI2cData(0x50, bytes.data(), 2, 100000), 0);
        QCOMPARE(recorder.ReadI2cData(0x50, bytes.data(), 2, 100000), -5);
        QStringList written;
        for (const calls::CallRecord& record : recorder.copyFrom(1))
            written << (record.isBench() ? QString::fromStdString(script::formatBenchAction(record.bench))
                                         : QString::fromStdString(std::string(calls::info(record.function).name)) +
                                               ' ' + QString::number(record.result));
        QCOMPARE(written,
                 QStringList({"@RealBusTime(On)", "ReadI2cData 0", "@NothingAcknowledges($50)", "ReadI2cData -5"}));
    }

    // Last: it starts mcp2221-run, and ThreadSanitizer lets no thread start after a fork.
    void aSessionWithPanelActionsIsLoggedSavedAndReplayedLineForLine()
    {
        LoggedProgram p;
        p.press("Button_DLLStart");
        p.press("Button_Get_VID_PID");
        // The cable out: every call finds no device; then in again.
        p.pressOnPanel("PlugButton");
        p.press("Button_Get_VID_PID");
        QCOMPARE(p.text("Edit_VID"), QString("FAIL"));
        p.pressOnPanel("PlugButton");
        p.press("Button_DLLStart");
        // Nothing acknowledges at $50: the read fails.
        p.onPanel<QCheckBox>("DeafAddressCheck")->setChecked(true);
        p.readI2c(4);
        QCOMPARE(p.text("Edit_i2C_Re_Res1"), QString("-5"));
        p.onPanel<QCheckBox>("DeafAddressCheck")->setChecked(false);
        // Two calls of GetUsbVid answer -5, the third the chip.
        auto* function = p.onPanel<QComboBox>("FaultFunction");
        function->setCurrentIndex(function->findData(QStringLiteral("GetUsbVid")));
        p.onPanel<QSpinBox>("FaultCode")->setValue(-5);
        p.onPanel<QSpinBox>("FaultTimes")->setValue(2);
        p.pressOnPanel("PlanFaultButton");
        for (int press = 0; press < 3; ++press)
            p.press("Button_Get_VID_PID");
        // GP1 to GP3 as ADC inputs, each held at a level; ADC2's slider dragged there.
        p.type("Edit_GPIO_WTS", "1");
        const char* designations[] = {"0", "2", "2", "2"};
        for (int pin = 0; pin < 4; ++pin) {
            p.type(qPrintable(QStringLiteral("Edit_Set_PinDes%1").arg(pin + 1)), designations[pin]);
            p.type(qPrintable(QStringLiteral("Edit_Set_PinDir%1").arg(pin + 1)), "1");
            p.type(qPrintable(QStringLiteral("Edit_Set_PinVal%1").arg(pin + 1)), "0");
        }
        p.press("Button_Set_GP_Pin_Configuration");
        const int millivolts[] = {500, 1200, 3300};
        for (int adc = 1; adc <= 3; ++adc) {
            p.chooseOnPanel(qPrintable(QStringLiteral("Adc%1Source").arg(adc)), 1); // Fixed
            auto* slider = p.onPanel<QSlider>(qPrintable(QStringLiteral("Adc%1Slider").arg(adc)));
            for (int mv = 100; mv < millivolts[adc - 1]; mv += 150)
                slider->setValue(mv);
            slider->setValue(millivolts[adc - 1]);
        }
        p.press("Button_Get_ADC_Data");
        // GP0 held low from outside and read.
        p.chooseOnPanel("Gp0Drive", 1);
        p.type("Edit_R_Pin_Number", "0");
        p.press("Button_Read_GPIO_PinValue");
        QCOMPARE(p.text("Edit_Read_GPIO_Res1"), QString("0"));
        // A byte typed into the panel's EEPROM view, read back on the I2C page.
        QAbstractItemModel* eeprom = p.onPanel<EepromView>("EepromView")->model();
        eeprom->setData(eeprom->index(2, 0), "41");
        p.type("Edit_Wi2c_Addr", "$50");
        p.type("Edit_Transm_Length", "1");
        p.type("Edit_Tr_Bus_Speed", "100000");
        named<StringGrid>(p.form, "StringGrid_Sen_i2c_Data")->setCellText(1, 1, "$10");
        p.press("Button_Write_I2C_Data");
        p.onPanel<QCheckBox>("RealBusTime")->setChecked(true);
        p.readI2c(1);
        p.onPanel<QCheckBox>("RealBusTime")->setChecked(false);
        QCOMPARE(named<StringGrid>(p.form, "StringGrid_Rec_i2c_Data")->cellText(1, 1), QString("65")); // $41
        // A new identity, then the factory's back.
        p.type("Edit_New_VID", "1234");
        p.type("Edit_New_PID", "5678");
        p.press("Button_Set_VID_PID");
        p.pressOnPanel("FactoryButton");
        p.press("Button_Get_VID_PID");

        // The log: each action a row of its own, in its own colour, among the calls.
        const int rows = p.rows();
        QStringList shown;
        int unplugRow = -1, failedRow = -1;
        for (int row = 0; row < rows; ++row) {
            const QString name = p.cell(row, CallLogModel::Function);
            if (name.startsWith('@'))
                shown << name + '(' + p.cell(row, CallLogModel::Arguments) + ')';
            if (name == "@Unplug")
                unplugRow = row;
            if (failedRow < 0 && p.cell(row, CallLogModel::Result).endsWith(" failed"))
                failedRow = row;
        }
        QCOMPARE(shown,
                 QStringList({"@Unplug()", "@PlugIn()", "@NothingAcknowledges($50)", "@NothingAcknowledges(None)",
                              "@PlanFault(GetUsbVid, -5, 2)", "@AdcInput(ADC1, 0.500 V)", "@AdcInput(ADC2, 1.200 V)",
                              "@AdcInput(ADC3, 3.300 V)", "@FromOutside(GP0, Low)", "@EepromByte($10, $41)",
                              "@RealBusTime(On)", "@RealBusTime(Off)", "@FactorySettings()"}));
        const QAbstractItemModel& model = p.log->model();
        const QVariant benchGround = model.index(unplugRow, CallLogModel::Function).data(Qt::BackgroundRole);
        const QVariant failedGround = model.index(failedRow, CallLogModel::Function).data(Qt::BackgroundRole);
        QVERIFY(benchGround.isValid());
        QVERIFY(model.index(unplugRow, CallLogModel::Arguments).data(Qt::ForegroundRole).isValid());
        QVERIFY(benchGround != failedGround);
        QVERIFY(!model.index(0, CallLogModel::Function).data(Qt::BackgroundRole).isValid());
        QCOMPARE(p.cell(unplugRow, CallLogModel::Result), QString());
        QCOMPARE(p.cell(unplugRow + 1, CallLogModel::Result), QString("-6 failed"));

        // Saved: every row a line, the actions in their places.
        QTemporaryDir dir;
        const QString name = dir.filePath("session.txt");
        QString error;
        QVERIFY2(p.log->saveTo(name, error), qPrintable(error));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList saved = scriptLines(QString::fromUtf8(file.readAll()));
        QCOMPARE(saved.size(), rows);
        const int unplugLine = int(saved.indexOf("@Unplug()"));
        QVERIFY(unplugLine > 0);
        QVERIFY2(saved[unplugLine + 1].startsWith("GetUsbVid() -> -6"), qPrintable(saved[unplugLine + 1]));
        const int faultLine = int(saved.indexOf("@PlanFault(GetUsbVid, -5, 2)"));
        QVERIFY2(saved[faultLine + 1] == "GetUsbVid() -> -5" && saved[faultLine + 2] == "GetUsbVid() -> -5" &&
                     saved[faultLine + 3].startsWith("GetUsbVid() -> ") &&
                     !saved[faultLine + 3].startsWith("GetUsbVid() -> -"),
                 qPrintable(saved.mid(faultLine, 4).join('\n')));

#ifdef MCP2221_RUN
        // Replayed on a fresh simulated chip: every line ran and matched, and is written again.
        QProcess runner;
        runner.start(QStringLiteral(MCP2221_RUN), {name});
        QVERIFY(runner.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(runner.readAllStandardError()), QString());
        QCOMPARE(runner.exitCode(), 0);
        QCOMPARE(scriptLines(QString::fromUtf8(runner.readAllStandardOutput())), saved);
#else
        if (qEnvironmentVariable("CI") == "true")
            QFAIL("mcp2221-run is not built here");
        QSKIP("mcp2221-run is not built for this machine, so the replay is not run");
#endif
    }
};

BRIDGE_TEST_MAIN(BenchSessionTest)
#include "BenchSessionTest.moc"
