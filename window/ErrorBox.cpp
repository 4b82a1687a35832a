#include "ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void showErrorBox(QWidget* parent, const QString& message)
{
    const QString title = QGuiApplication::applicationDisplayName();
    const QString text = message + QLatin1Char('.');
#ifdef Q_OS_WIN
    // On the Windows desktop the box is the system's own, as Windows programs show their errors:
    // its sound, its look, Ctrl+C copies its text. Modal for the window it belongs to.
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        const HWND owner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
        MessageBoxW(owner, reinterpret_cast<const wchar_t*>(text.utf16()),
                    reinterpret_cast<const wchar_t*>(title.utf16()), MB_OK | MB_ICONERROR);
        return;
    }
#endif
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

QString unknownErrorMessage()
{
    return QStringLiteral("The operation stopped with an error that gives no message");
}
