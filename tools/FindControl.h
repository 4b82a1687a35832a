#pragma once

// A control of a drawn window by its object name; a tool that misses one stops, naming it.

#include <QWidget>

template <class T = QWidget> T* find(const QWidget& root, const char* name)
{
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}
