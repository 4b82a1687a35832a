// Renders the main window once per page into PNG files, on the simulated chip:
//   RenderPages OUTPUT_FOLDER
// Run it on the offscreen platform (QT_QPA_PLATFORM=offscreen) to get pictures without a display.

#include "simulator/SimulatedChip.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: RenderPages OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(arguments[1]));
        return 1;
    }

    SimulatedChip chip;
    DeviceWrapper wrapper(chip);
    TForm1 form(wrapper);
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        const QString file =
            folder.filePath(QStringLiteral("%1-%2.png").arg(i + 1).arg(pages->widget(i)->objectName()));
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
