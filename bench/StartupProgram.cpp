// One start of a window, ended at its first painted frame. Built twice:
//  - StartupForm: the program's own window Form1, all eight pages, over the simulated chip;
//  - StartupBare (STARTUP_BARE): a bare Qt program showing one empty QTabWidget of the same size;
//  - StartupCaption (STARTUP_BARE and STARTUP_CAPTION): the same with one tab captioned
//    "Initialize", which shows what drawing any text at all costs (loading the font database).
// StartupHarness starts each many times and compares wall time and peak memory.

#include <QApplication>
#include <QEvent>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#ifndef STARTUP_BARE
#include "simulator/SimulatedChip.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"
#endif

namespace {

// Quits the event loop once the watched window has been painted.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    FirstPaint firstPaint;
#ifdef STARTUP_BARE
    QTabWidget window;
    window.resize(1085, 555);
#ifdef STARTUP_CAPTION
    window.addTab(new QWidget, QStringLiteral("Initialize"));
#endif
#else
    SimulatedChip chip;
    DeviceWrapper wrapper(chip);
    TForm1 window(wrapper);
#endif
    window.installEventFilter(&firstPaint);
    window.show();
    return application.exec();
}
