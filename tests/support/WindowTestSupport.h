#pragma once

// What the window tests share: a form over a fake library or over the simulated chip, lookups of
// its controls by name, clicks, a choice from a right-click menu, the closing of the error box
// that a click may open, and the checks every page makes: a press with its calls and written
// fields, the error box of an unconvertible text, the focus order, captions that fit and the
// input fields.

#include "doubles/RecordingLibrary.h"
#include "simulator/SimulatedChip.h"
#include "window/ErrorBox.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMetaType>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A form over `Library`, with its controls found by name: all its pages built, as the window
// builds them after its first frame.
template <class Library> struct BasicFormFixture
{
    Library library;
    DeviceWrapper wrapper{library};
    TForm1 form{wrapper};

    BasicFormFixture() { form.buildPages(); }

    template <class T = QWidget> T* control(const QString& name) const
    {
        T* found = form.findChild<T*>(name);
        if (!found)
            qFatal("no control named %s", qPrintable(name));
        return found;
    }
    QLineEdit* field(const QString& name) const { return control<QLineEdit>(name); }
    QString text(const QString& name) const { return field(name)->text(); }
    void type(const QString& name, const QString& text) const { field(name)->setText(text); }
    void click(const QString& name) const { control<QPushButton>(name)->click(); }
};

// The form over a fake library with prepared results and a log of calls.
using FormFixture = BasicFormFixture<RecordingLibrary>;
// The form over the simulated chip.
using SimulatedForm = BasicFormFixture<SimulatedChip>;

// What the error box said, and whether it was an error box with one OK button.
struct ErrorBoxSeen
{
    bool shown = false;
    bool critical = false;
    bool onlyOk = false;
    QString title;
    QString text;
};

// Runs `action`, and `look` every few milliseconds while it runs, also inside the modal boxes
// and menus it opens.
inline void runLooking(const std::function<void()>& action, const std::function<void()>& look)
{
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, look);
    poll.start();
    action();
    poll.stop();
}

// Answers an open Qt file dialog with `name` as a user does: written into its file name field
// (a path, or a name in the dialog's folder), then accepted as its Open or Save button does.
// QFileDialog::selectFile leaves that field as it was once the field has the focus, which on a
// shown dialog depends on when the dialog was activated.
inline void typeIntoFileDialog(QFileDialog* dialog, const QString& name)
{
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY2(field, "the file dialog has no file name field");
    field->setText(name);
    QMetaObject::invokeMethod(dialog, "accept");
}

// Opens the context menu of `target` as a right click at `pos` does, takes note of its entries
// (without their shortcuts and mnemonics) and chooses `choice`, if it is an enabled entry.
// Runs `open`, which opens a popup menu, and looks at each entry of it but separators with
// `isChoice`; chooses the first enabled entry it says yes to, with the keyboard, or else closes
// the menu.
inline void chooseInPopupMenu(const std::function<void()>& open, const std::function<bool(const QAction&)>& isChoice)
{
    runLooking(open, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && isChoice(*action) && action->isEnabled() && !chosen)
                chosen = action;
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
}

inline QStringList chooseFromContextMenu(QWidget* target, QPoint pos, const QString& choice)
{
    QStringList entries;
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    chooseInPopupMenu([&] { QApplication::sendEvent(target, &event); },
                      [&](const QAction& action) {
                          const QString entry = action.text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
                          entries << entry + (action.isEnabled() ? "" : " (off)");
                          return entry == choice;
                      });
    return entries;
}

// Runs `action`; an error box it opens is read and closed with OK.
inline ErrorBoxSeen closingErrorBox(const std::function<void()>& action)
{
    ErrorBoxSeen seen;
    runLooking(action, [&] {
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
    return seen;
}

// Runs `action`, which must open the window's error box about the unconvertible `text`: an error
// box with one OK button, titled with the program's name. The box is closed.
inline void checkConversionErrorBox(const std::function<void()>& action, const QString& text)
{
    const ErrorBoxSeen seen = closingErrorBox(action);
    QVERIFY2(seen.shown, qPrintable("no error box about '" + text + "'"));
    QVERIFY(seen.critical);
    QVERIFY(seen.onlyOk);
    QCOMPARE(seen.title, QGuiApplication::applicationDisplayName());
    QCOMPARE(seen.text, QString("'%1' is not a valid integer value.").arg(text));
}

// Field names with their texts.
using FieldTexts = std::vector<std::pair<QString, QString>>;

// The text of every field below `root`, by name.
inline std::map<QString, QString> allFieldTexts(const QWidget& root)
{
    std::map<QString, QString> texts;
    for (const QLineEdit* field : root.findChildren<QLineEdit*>())
        texts[field->objectName()] = field->text();
    return texts;
}

// "name=text" lines, so that a failed comparison names the fields that differ.
inline QStringList fieldLines(const std::map<QString, QString>& texts)
{
    QStringList lines;
    for (const auto& [name, text] : texts)
        lines << name + "=" + text;
    return lines;
}

// The caption of the column a result field stands in: the "Response 1" or "Response 2" label of
// its group box that lies above it.
inline QString columnOf(const QLineEdit* field)
{
    for (const QLabel* label : field->parentWidget()->findChildren<QLabel*>()) {
        const QRect column = label->geometry();
        if (label->text().startsWith("Response") && column.left() < field->geometry().right() &&
            column.right() > field->geometry().left())
            return label->text();
    }
    return {};
}

// What a control shows: a group box's title, a label's or button's caption, a field's text.
inline QString shownText(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    return {};
}

// One press: what is typed first, what the library answers, the calls it must see and every field
// the press writes with the text it must show. Every other field of the window keeps its text.
struct PressCase
{
    const char* button;
    FieldTexts typed;
    std::map<std::string, int32_t, std::less<>> results;
    std::vector<std::string> calls;
    FieldTexts written;
};

Q_DECLARE_METATYPE(PressCase)

// Whether the first two written fields are the operation's Response1 and Response2, which must
// stand under the "Response 1" and "Response 2" captions.
enum class ResponseColumns
{
    Unchecked,
    FirstTwoWritten,
};

// The page of the window that `control` stands on; nullptr if it stands on none.
inline const QWidget* pageOf(const FormFixture& f, const QWidget* control)
{
    const auto* pages = f.control<QTabWidget>("PageControl1");
    for (const QWidget* widget = control; widget; widget = widget->parentWidget())
        if (pages->indexOf(const_cast<QWidget*>(widget)) >= 0)
            return widget;
    return nullptr;
}

// The names of the fields below `root` in the order their texts change, each change once
// (a field changed several times in a row counts once), while it lives.
class FieldChangeOrder
{
public:
    explicit FieldChangeOrder(const QWidget& root)
    {
        for (const QLineEdit* field : root.findChildren<QLineEdit*>())
            connections_.push_back(QObject::connect(field, &QLineEdit::textChanged, [this, field] {
                if (order_.isEmpty() || order_.last() != field->objectName())
                    order_ << field->objectName();
            }));
    }
    ~FieldChangeOrder()
    {
        for (const QMetaObject::Connection& connection : connections_)
            QObject::disconnect(connection);
    }
    FieldChangeOrder(const FieldChangeOrder&) = delete;
    FieldChangeOrder& operator=(const FieldChangeOrder&) = delete;

    const QStringList& order() const { return order_; }

private:
    std::vector<QMetaObject::Connection> connections_;
    QStringList order_;
};

// Presses `press.button` on a fresh form and checks the calls, the written fields (all on the
// button's page) and the order they are written in, which is the order `press.written` lists
// them, that no other field of the window changed (the row's inputs included) and, if asked,
// the response columns.
inline void checkPress(const PressCase& press, ResponseColumns columns)
{
    FormFixture f;
    for (const auto& [name, text] : press.typed)
        f.type(name, text);
    f.library.results = press.results;
    const QWidget* page = pageOf(f, f.control(press.button));
    std::map<QString, QString> expected = allFieldTexts(f.form);
    for (const auto& [name, text] : press.written) {
        QVERIFY2(page && page->isAncestorOf(f.field(name)), qPrintable(name + " is not on the button's page"));
        expected[name] = text;
    }

    QStringList writeOrder; // a field written with the text it showed has nothing to tell
    for (const auto& [name, text] : press.written)
        if (f.text(name) != text)
            writeOrder << name;

    const FieldChangeOrder changes(f.form);
    f.click(press.button);

    QCOMPARE(f.library.calls, press.calls);
    QCOMPARE(fieldLines(allFieldTexts(f.form)), fieldLines(expected));
    QCOMPARE(changes.order(), writeOrder);
    if (columns == ResponseColumns::FirstTwoWritten) {
        QVERIFY2(press.written.size() >= 2, "no Response1 and Response2 fields written");
        QCOMPARE(columnOf(f.field(press.written[0].first)), QString("Response 1"));
        QCOMPARE(columnOf(f.field(press.written[1].first)), QString("Response 2"));
    }
}

// Every button, label and group box of `page` shows its caption in full.
inline void checkCaptionsFit(const QWidget& page)
{
    for (const QPushButton* button : page.findChildren<QPushButton*>())
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    for (const QLabel* label : page.findChildren<QLabel*>())
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    for (const QGroupBox* box : page.findChildren<QGroupBox*>())
        QVERIFY2(box->minimumSizeHint().width() <= box->width(), qPrintable(box->title()));
}

// Going once round the focus chain from the first of `expected`: the widgets that can take focus
// come in the order `expected` names them with no other between, and no other widget of `page`
// takes focus. Disabled widgets are skipped, as the keyboard skips them.
inline void checkFocusOrder(const QWidget& page, const QStringList& expected)
{
    QWidget* const first = page.findChild<QWidget*>(expected.first());
    QVERIFY2(first, qPrintable("no control named " + expected.first() + " on " + page.objectName()));
    QStringList stops; // in the whole window
    QStringList onPage;
    QWidget* widget = first;
    do {
        if (widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus) {
            stops << widget->objectName();
            if (page.isAncestorOf(widget))
                onPage << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(stops.mid(0, expected.size()), expected);
    QCOMPARE(onPage, expected);
}

// Every field below `root` is an input, enabled and light green, exactly when `inputs` names it;
// the others are disabled result fields.
inline void checkInputFields(const QWidget& root, const QStringList& inputs)
{
    for (const QLineEdit* field : root.findChildren<QLineEdit*>()) {
        const bool input = inputs.contains(field->objectName());
        QVERIFY2(field->isEnabled() == input, qPrintable(field->objectName()));
        QVERIFY2((field->palette().color(QPalette::Base) == QColor(0x80, 0xFF, 0x80)) == input,
                 qPrintable(field->objectName()));
    }
}
