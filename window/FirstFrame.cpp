/*
 * Holds a step back until the window's first expose, using an event filter that the context owns
 * and that removes itself.
 */
#include "FirstFrame.h"

#include <QEvent>
#include <QMetaObject>
#include <QWindow>

#include <utility>

namespace {

class FirstExpose final : public QObject
{
public:
    FirstExpose(QObject& context, std::function<void()> step) : QObject(&context), step_(std::move(step)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        // An expose event also arrives when the window becomes hidden; isExposed() leaves that one
        // out.
        if (window && event->type() == QEvent::Expose && window->isExposed()) {
            // Deletion is deferred, so without this a second expose could queue the step again.
            window->removeEventFilter(this);
            // The window paints its frame while it handles this event; the step comes after.
            QMetaObject::invokeMethod(parent(), std::move(step_), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> step_;
};

} // namespace

void afterFirstFrame(QWindow& window, QObject& context, std::function<void()> step)
{
    window.installEventFilter(new FirstExpose(context, std::move(step)));
}
