// The program: the bridge library, the wrapper over it, the main window over that, and what the
// backend puts beside the main window.
// Nothing is sent to the chip at start or at exit; the user initialises it with "DLLStart".

#include "Backend.h"
#include "window/ErrorBox.h"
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
    QApplication application(argc, argv);
    QApplication::setWindowIcon(programIcon());
    // Wayland desktops find the window's icon and name through its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("mcp2221-tester"));

    std::unique_ptr<Backend> backend;
    try {
        backend = makeBackend();
    } catch (const std::exception& error) {
        // Without its library the program cannot work: say which and where, then end.
        showErrorBox(nullptr, QString::fromStdString(error.what()));
        return 1;
    }
    DeviceWrapper wrapper(backend->library());
    TForm1 Form1(wrapper);
    Form1.show();
    backend->besideMainWindow(Form1);
    return application.exec();
}
