#pragma once

// A walk through a window with the Tab key alone, as a keyboard user goes through it, and the
// controls such a walk must visit.

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <vector>

// The controls of `window` that Tab is meant to reach: shown, enabled and taking the focus by
// Tab (a spin box's own line edit counts as its spin box).
inline QSet<QWidget*> tabStops(const QWidget* window)
{
    QSet<QWidget*> stops;
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->isVisibleTo(window) && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) &&
            !control->focusProxy())
            stops.insert(control);
    return stops;
}

// Presses Tab, starting on `start`, until the focus is back on it or `limit` presses have been
// made; the controls that had the focus, in order, `start` first. A control the keyboard cannot
// leave shows as the same control again and again.
inline std::vector<QWidget*> tabWalk(QWidget* start, int limit)
{
    start->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int press = 0; press < limit; ++press) {
        QTest::keyClick(visited.back(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == visited.front())
            break;
        visited.push_back(now);
    }
    return visited;
}

// What a walk got wrong: a control visited twice or never, as a message; empty when none.
inline QString tabWalkFault(const std::vector<QWidget*>& visited, const QSet<QWidget*>& stops)
{
    QSet<QWidget*> seen;
    for (QWidget* control : visited) {
        if (seen.contains(control))
            return QStringLiteral("%1 had the focus twice").arg(control->objectName());
        seen.insert(control);
    }
    for (QWidget* control : stops)
        if (!seen.contains(control))
            return QStringLiteral("Tab never reached %1 (%2)")
                .arg(control->objectName(), QString::fromLatin1(control->metaObject()->className()));
    for (QWidget* control : seen)
        if (!stops.contains(control))
            return QStringLiteral("Tab went to %1, which is no control").arg(control->objectName());
    return {};
}
