// The program: the bridge library, the wrapper over it, the main window over that, and what the
// backend puts beside the main window.
// Nothing is sent to the chip at start or at exit; the user initialises it with "DLLStart".

#include "Backend.h"
#include "DisplayScaling.h"
#include "window/ErrorBox.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>

#include <exception>
#include <memory>

int main(int argc, char* argv[])
{
    // The program module's name, whatever its file is called: the error box shows it as its title.
    QApplication::setApplicationName(QStringLiteral("Project1"));
    scaleWithTheDisplay();
    QApplication application(argc, argv);

    std::unique_ptr<Backend> backend;
    try {
        backend = makeBackend();
    } catch (...) {
        // Without its library the program cannot work: say which and where, then end.
        showErrorBox(nullptr, errorMessage(std::current_exception()));
        return 1;
    }
    DeviceWrapper wrapper(backend->library());
    TForm1 Form1(wrapper);
    Form1.show();
    backend->besideMainWindow(Form1);
    return application.exec();
}
