#include "FieldMenus.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>

namespace {

void copyText(const QLineEdit* field)
{
    QApplication::clipboard()->setText(field->hasSelectedText() ? field->selectedText() : field->text());
}

// The field's menu. Qt gives a disabled field none: the field lets its context menu event pass
// on to the group box, but the event reaches this filter first.
class FieldCopyMenus final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* field = qobject_cast<QLineEdit*>(object);
        if (!field || event->type() != QEvent::ContextMenu)
            return false;
        std::unique_ptr<QMenu> menu = field->isEnabled() ? editingMenu(field) : resultMenu(field);
        addWindowEntries(*menu, *field);
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    static std::unique_ptr<QMenu> resultMenu(QLineEdit* field)
    {
        // A child of the window, not of the disabled field, which would disable it too.
        auto menu = std::make_unique<QMenu>(field->window());
        menu->addAction(QStringLiteral("Copy"), field, [field] { copyText(field); });
        return menu;
    }

    static std::unique_ptr<QMenu> editingMenu(QLineEdit* field)
    {
        std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) != QLineEdit::tr("&Copy"))
                continue;
            QObject::disconnect(action, nullptr, field, nullptr);
            QObject::connect(action, &QAction::triggered, field, [field] { copyText(field); });
            action->setEnabled(true);
        }
        return menu;
    }
};

} // namespace

void addWindowEntries(QMenu& menu, const QWidget& widget)
{
    bool first = true;
    for (QAction* action : widget.window()->actions()) {
        if (!action->property(kFieldMenuEntry).toBool())
            continue;
        if (first)
            menu.addSeparator();
        first = false;
        menu.addAction(action);
    }
}

void addFieldCopyMenus(QWidget* root)
{
    auto* menus = new FieldCopyMenus(root);
    for (QLineEdit* field : root->findChildren<QLineEdit*>())
        field->installEventFilter(menus);
}
