#pragma once

// The main window over the simulated chip, shown with one page in front, so that the repaint a
// handler causes is part of what a benchmark times. Controls are found by name. And the main
// of a window benchmark: runWindowFigures.

#include "FigureTable.h"
#include "simulator/SimulatedChip.h"
#include "window/StringGrid.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <utility>
#include <vector>

struct ShownPage
{
    SimulatedChip chip;
    DeviceWrapper wrapper{chip};
    TForm1 form{wrapper};

    explicit ShownPage(const char* page)
    {
        form.buildPages(); // as right after the first frame, so that every control is there
        form.show();
        // At the form's full size, whatever the screen, so that every figure paints all of it.
        form.resize(form.findChild<QWidget*>(QStringLiteral("ClientArea"))->size());
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        pages->setCurrentWidget(form.findChild<QWidget*>(QString::fromLatin1(page)));
        QApplication::processEvents();
    }

    template <class T> T* control(const char* name) const { return form.findChild<T*>(QString::fromLatin1(name)); }
    QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
    void type(const char* name, const QString& text) const { field(name)->setText(text); }
    QString text(const char* name) const { return field(name)->text(); }
    StringGrid* grid(const char* name) const { return control<StringGrid>(name); }
};

// runFigures inside a QApplication, on the offscreen platform unless QT_QPA_PLATFORM chooses one.
inline int runWindowFigures(int argc, char** argv, std::vector<FigureTable::Figure> figures)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return runFigures(argc, argv, std::move(figures));
}
