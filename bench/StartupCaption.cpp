// The least a window with text does: a QTabWidget of Form1's size with one tab captioned
// "Initialize", titled as Form1 is. StartupHarness starts it in turn with the program and
// compares their first frames; it runs until it is ended.

#include <QApplication>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTabWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(1085, 555);
    window.addTab(new QWidget, QStringLiteral("Initialize"));
    window.show();
    return application.exec();
}
