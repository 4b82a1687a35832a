#pragma once

// The form is laid out in pixels, as Windows forms are; on a display scaled to 125, 150 or 200 %
// it grows as a whole, geometry and fonts together, so every caption fits as it does at 100 %.
// Qt 6 does this by itself. Qt 5.15 needs high-DPI scaling switched on, with the factor passed
// through as it is (1.25, 1.5) rather than rounded to a whole number. Called before the
// application object is made; the tests of the scaled window start the same way.

#include <QtGlobal>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QGuiApplication>
#endif

inline void scaleWithTheDisplay()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QGuiApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}
