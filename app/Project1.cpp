// The program: the bridge library, the recorder of its calls over it with the session's file of
// them, the wrapper over that, the main window over the wrapper with the call log beside it, and
// what the backend puts beside the main window (ProgramWindows.h).
// Nothing is sent to the chip at start or at exit; the user initialises it with "DLLStart".

#include "Backend.h"
#include "DisplayScaling.h"
#include "ProgramWindows.h"
#include "window/ErrorBox.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <exception>
#include <memory>

namespace {

// The program's own icon in every size it is drawn in (cmake/ProgramIcon.cmake builds them in,
// named for their size). Given with its size, a picture is read only when a window draws it.
QIcon programIcon()
{
    QIcon icon;
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList(QDir::Files)) {
        const int size = file.section(QLatin1Char('-'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        icon.addFile(QStringLiteral(":/icons/") + file, QSize(size, size));
    }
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
    // On Windows the executable's icon is the windows' until the program's own is set; an X11
    // window manager takes the new one as it comes.
    ProgramWindows windows(*backend, [] { QApplication::setWindowIcon(programIcon()); });
    return application.exec();
}
