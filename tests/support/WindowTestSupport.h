#pragma once

// What the window tests share: a form over a fake library, lookups of its controls by name,
// clicks, and the closing of the error box that a click may open.

#include "support/FakeBridgeLibrary.h"
#include "window/ErrorBox.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

struct FormFixture
{
    FakeBridgeLibrary library;
    DeviceWrapper wrapper{library};
    TForm1 form{wrapper};

    template <class T = QWidget> T* control(const char* name) const
    {
        T* found = form.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control named %s", name);
        return found;
    }
    QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
    QString text(const char* name) const { return field(name)->text(); }
    void type(const char* name, const QString& text) const { field(name)->setText(text); }
    void click(const char* name) const { control<QPushButton>(name)->click(); }
};

// What the error box said, and whether it was an error box with one OK button.
struct ErrorBoxSeen
{
    bool shown = false;
    bool critical = false;
    bool onlyOk = false;
    QString title;
    QString text;
};

// Runs `action`; an error box it opens is read and closed with OK.
inline ErrorBoxSeen closingErrorBox(const std::function<void()>& action)
{
    ErrorBoxSeen seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.critical = box->icon() == QMessageBox::Critical;
        seen.onlyOk = box->standardButtons() == QMessageBox::Ok;
        seen.title = box->windowTitle();
        seen.text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}
