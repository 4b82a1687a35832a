#include "AccessibleNames.h"

#include "StringGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// A label this far left of a field, or of the row of fields it belongs to, is its row's caption.
constexpr int kCaptionGap = 32;
// Fields of one row stand this close together.
constexpr int kFieldGap = 16;

template <class Widget> std::vector<Widget*> childrenOf(const QWidget* box)
{
    const QList<Widget*> found = box->findChildren<Widget*>(QString(), Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
}

bool isSeparator(const QLabel* label)
{
    return label->text().startsWith(QLatin1Char('-'));
}

bool sameRow(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// One stands over the other: the middle of either lies within the other's width.
bool sameColumn(const QRect& a, const QRect& b)
{
    const auto within = [](int x, const QRect& r) { return x >= r.left() && x <= r.right(); };
    return within(a.center().x(), b) || within(b.center().x(), a);
}

// The controls of one group box, by kind, with their places in it.
struct Box
{
    explicit Box(const QWidget* box)
        : buttons(childrenOf<QPushButton>(box)), labels(childrenOf<QLabel>(box)), fields(childrenOf<QLineEdit>(box))
    {
        for (const QLabel* label : labels)
            if (!isSeparator(label))
                captionTop = std::min(captionTop, label->geometry().top());
    }

    // The button of the field's row: the one beside it, else the nearest above it.
    const QPushButton* rowButton(const QRect& field) const
    {
        const QPushButton* above = nullptr;
        for (const QPushButton* button : buttons) {
            const QRect place = button->geometry();
            if (field.center().y() >= place.top() && field.center().y() <= place.bottom())
                return button;
            if (place.top() <= field.top() && (!above || place.top() > above->geometry().top()))
                above = button;
        }
        return above;
    }

    // The label that leads the field's row: just left of it, or of the fields left of it in
    // that row.
    const QLabel* rowLabel(QRect field) const
    {
        for (;;) {
            const QLineEdit* leftField = nullptr;
            for (const QLineEdit* other : fields) {
                const QRect place = other->geometry();
                if (sameRow(place, field) && place.right() < field.left() && field.left() - place.right() <= kFieldGap)
                    leftField = other;
            }
            if (!leftField)
                break;
            field = leftField->geometry();
        }
        const QLabel* best = nullptr;
        for (const QLabel* label : labels) {
            const QRect place = label->geometry();
            if (!isSeparator(label) && sameRow(place, field) && place.right() < field.left() &&
                field.left() - place.right() <= kCaptionGap && (!best || place.right() > best->geometry().right()))
                best = label;
        }
        return best;
    }

    // The caption above the field: the nearest label over it, unless a separator line stands
    // between them; else the caption of its column at the top of the box. `topCaption` tells
    // which it was.
    const QLabel* heading(const QRect& field, bool& topCaption) const
    {
        const QString inputCaption = QString::fromUtf8(kInputCaption);
        const QLabel* nearest = nullptr;
        const QLabel* top = nullptr;
        for (const QLabel* label : labels) {
            const QRect place = label->geometry();
            if (isSeparator(label) || label->text() == inputCaption || place.bottom() >= field.top() ||
                !sameColumn(place, field))
                continue;
            if (!nearest || place.bottom() > nearest->geometry().bottom())
                nearest = label;
            if (place.top() == captionTop)
                top = label;
        }
        if (nearest) {
            const int above = nearest->geometry().bottom();
            const bool blocked = std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
                const QRect place = label->geometry();
                return isSeparator(label) && place.top() > above && place.bottom() < field.top();
            });
            if (!blocked) {
                topCaption = nearest->geometry().top() == captionTop;
                return nearest;
            }
        }
        topCaption = true;
        return top;
    }

    std::vector<QPushButton*> buttons;
    std::vector<QLabel*> labels;
    std::vector<QLineEdit*> fields;
    int captionTop = std::numeric_limits<int>::max();
};

QString nameInBox(const QLineEdit* field, const Box& box)
{
    const QRect place = field->geometry();
    QStringList parts;
    const QPushButton* button = box.rowButton(place);
    if (button)
        parts << button->text();
    bool topCaption = false;
    const QLabel* heading = box.heading(place, topCaption);
    if (const QLabel* label = box.rowLabel(place)) {
        // "ADC(1):", "Pin Designat." with its column "GP0" over it.
        parts << label->text().trimmed();
        if (heading && !topCaption)
            parts << heading->text().trimmed();
    } else if (heading && !field->isEnabled()) {
        parts << heading->text().trimmed(); // "Response 1"
    } else {
        parts << field->text().trimmed(); // what it holds: "VID", "New_PID"
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QString gridName(const StringGrid* grid)
{
    const auto* box = grid->parentWidget();
    const QLabel* best = nullptr;
    for (const QLabel* label : childrenOf<QLabel>(box)) {
        const QRect place = label->geometry();
        if (place.bottom() < grid->geometry().top() && sameColumn(place, grid->geometry()) &&
            (!best || place.bottom() > best->geometry().bottom()))
            best = label;
    }
    return best ? best->text().trimmed() : QString();
}

// A result field as assistive technology sees it: text that can be read, selected by nobody and
// changed by the program only, so read-only and not editable (Qt's line edits are always
// "editable" to it), with its text as its value.
class ResultFieldAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ResultFieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = false;
        state.readOnly = true;
        return state;
    }
    QString text(QAccessible::Text which) const override
    {
        return which == QAccessible::Value ? shown() : QAccessibleWidget::text(which);
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    QString shown() const { return static_cast<const QLineEdit*>(widget())->text(); }
};

bool isResultField(const QObject* object)
{
    const auto* field = qobject_cast<const QLineEdit*>(object);
    return field && !field->isEnabled() && field->isReadOnly();
}

QAccessibleInterface* resultFieldInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLineEdit") && isResultField(object))
        return new ResultFieldAccessible(static_cast<QLineEdit*>(object));
    return nullptr;
}

void markResultField(QLineEdit* field)
{
    static const bool installed = [] {
        QAccessible::installFactory(resultFieldInterface);
        return true;
    }();
    (void)installed;
    field->setReadOnly(true);
    // An interface a screen reader asked for before the field was a result is Qt's own
    // editable one; the next question gets the read-only one.
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
        face && !dynamic_cast<ResultFieldAccessible*>(face))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

} // namespace

void nameFormControls(QWidget* page)
{
    QList<QGroupBox*> boxes = page->findChildren<QGroupBox*>();
    if (auto* self = qobject_cast<QGroupBox*>(page))
        boxes << self;
    for (const QGroupBox* groupBox : boxes) {
        const Box box(groupBox);
        for (QLineEdit* field : box.fields) {
            // Shown greyed and without focus, as the form has it; read-only besides, so that a
            // screen reader says so rather than "editable".
            if (!field->isEnabled())
                markResultField(field);
            if (field->accessibleName().isEmpty())
                field->setAccessibleName(nameInBox(field, box));
            if (field->isEnabled())
                continue;
            if (field->accessibleDescription().isEmpty()) {
                const QPushButton* button = box.rowButton(field->geometry());
                field->setAccessibleDescription(button ? QStringLiteral("Result of %1").arg(button->text())
                                                       : QStringLiteral("Result"));
            }
        }
        for (StringGrid* grid : childrenOf<StringGrid>(groupBox))
            if (grid->accessibleName().isEmpty())
                grid->setAccessibleName(gridName(grid));
    }
}
