#include "ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>

void showErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message + QLatin1Char('.'),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

QString unknownErrorMessage()
{
    return QStringLiteral("The operation stopped with an error that gives no message");
}
