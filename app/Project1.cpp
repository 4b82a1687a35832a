// The program: the bridge library, the recorder of its calls over it with the session's file of
// them, the wrapper over that, the main window over the wrapper with the call log beside it, and
// what the backend puts beside the main window.
// Nothing is sent to the chip at start or at exit; the user initialises it with "DLLStart".

#include "Backend.h"
#include "DisplayScaling.h"
#include "record/CallRecorder.h"
#include "window/CallLogWindow.h"
#include "window/ErrorBox.h"
#include "window/SessionLog.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <exception>
#include <memory>

namespace {

// The program's own icon in every size it is drawn in (cmake/ProgramIcon.cmake builds them in).
QIcon programIcon()
{
    QIcon icon;
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList(QDir::Files))
        icon.addFile(QStringLiteral(":/icons/") + file);
    return icon;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program module's name, whatever its file is called: the error box shows it as its title.
    QApplication::setApplicationName(QStringLiteral("Project1"));
    // What the program remembers (the folder of its file dialogs) is kept under its own name.
    QApplication::setOrganizationName(QStringLiteral("mcp2221-tester"));
    scaleWithTheDisplay();
    QApplication application(argc, argv);
    QApplication::setWindowIcon(programIcon());
    // Wayland desktops find the window's icon and name through its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("mcp2221-tester"));

    std::unique_ptr<Backend> backend;
    try {
        backend = makeBackend();
    } catch (...) {
        // Without its library the program cannot work: say which and where, then end.
        showErrorBox(nullptr, errorMessage(std::current_exception()));
        return 1;
    }
    CallRecorder recorder(backend->library());
    backend->recordBenchActions(recorder);
    DeviceWrapper wrapper(recorder);
    // Every call on disk as it is made, from the first; written once a second and at the close.
    SessionLog session(recorder);
    TForm1 Form1(wrapper);
    session.flushOnClose(Form1);
    CallLogWindow callLog(recorder, &session);
    callLog.offerOn(Form1);
    Form1.show();
    backend->besideMainWindow(Form1);
    return application.exec();
}
