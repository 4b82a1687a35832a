#pragma once

// Whether every text a window shows fits where its control draws it, measured as the control
// draws it: the control's own font metrics against the rectangle its style gives the text
// (QStyle::subElementRect and subControlRect, QWidget::contentsRect). Covers labels, push
// buttons, check boxes and radio buttons, group box titles, tabs (and that the tab bar needs no
// scroll arrows), line edits' texts and placeholders, combo boxes' items and header sections.
// Used on the offscreen platform at every scale factor and on the real Windows platform at every
// display scaling, so that "fits" means the same everywhere.

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

namespace textfit {

// A line edit draws its text this far inside the style's contents rectangle, on either side
// (QLineEditPrivate::horizontalMargin).
constexpr int kLineEditTextMargin = 2;

inline QString describe(const QWidget* control, const QString& text, const QSize& needed, const QRect& room)
{
    const QString name =
        control->objectName().isEmpty() ? QString(control->metaObject()->className()) : control->objectName();
    return QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6 at %7,%8")
        .arg(name, text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height())
        .arg(room.x())
        .arg(room.y());
}

// The text, one or more lines with & marking a mnemonic, laid out in `room` without cutting.
inline void checkText(QStringList& cut, const QWidget* control, const QString& text, const QRect& room,
                      const QFontMetrics& metrics)
{
    if (text.isEmpty())
        return;
    const QSize needed = metrics.size(Qt::TextShowMnemonic, text);
    if (needed.width() > room.width() || needed.height() > room.height())
        cut << describe(control, text, needed, room);
}

// A label: its contents rectangle less its margin and indent, as QLabel paints. A label that
// wraps its words needs its height for its width instead, and one of rich text the size its
// document lays out to.
inline void checkLabel(QStringList& cut, const QLabel* label)
{
    if (label->text().isEmpty())
        return;
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (label->wordWrap() || rich) {
        const QSize needed =
            label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width())) : label->sizeHint();
        if (needed.width() > label->width() || needed.height() > label->height())
            cut << describe(label, label->text(), needed, label->rect());
        return;
    }
    const QFontMetrics metrics = label->fontMetrics();
    QRect room = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
    if (indent > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        else if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        else if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    checkText(cut, label, label->text(), room, metrics);
}

inline void checkPushButton(QStringList& cut, const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = QStyleOptionButton::None;
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button->menu())
        option.features |= QStyleOptionButton::HasMenu;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (!option.icon.isNull()) // the icon stands left of the text, with a gap of 4
        room.setLeft(room.left() + option.iconSize.width() + 4);
    checkText(cut, button, button->text(), room, button->fontMetrics());
}

inline void checkIndicatorButton(QStringList& cut, const QAbstractButton* button, QStyle::SubElement contents)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    option.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (!option.icon.isNull())
        room.setLeft(room.left() + option.iconSize.width() + 4);
    checkText(cut, button, button->text(), room, button->fontMetrics());
}

// A group box's title: the style's label rectangle holds it and lies inside the group.
inline void checkGroupBox(QStringList& cut, const QGroupBox* box)
{
    if (box->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    if (box->isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
    }
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // Across, the title must fit its box and the box the group. Its height is the style's
    // choice: the Windows theme sizes it by its own text height, at 125 % and more a pixel less
    // than Qt's line height, which the glyphs do not reach.
    const QSize needed = box->fontMetrics().size(Qt::TextShowMnemonic, box->title());
    if (needed.width() > label.width() || label.left() < 0 || label.right() > box->rect().right() || label.top() < 0)
        cut << describe(box, box->title(), needed, label);
}

// Every tab shows its text in full, and every tab lies inside the bar: no scroll arrows.
inline void checkTabBar(QStringList& cut, const QTabBar* bar)
{
    for (int index = 0; index < bar->count(); ++index) {
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = bar->tabRect(index);
        option.shape = bar->shape();
        option.text = bar->tabText(index);
        option.icon = bar->tabIcon(index);
        option.iconSize = bar->iconSize();
        option.documentMode = bar->documentMode();
        if (index == bar->currentIndex())
            option.state |= QStyle::State_Selected;
        if (!bar->rect().contains(option.rect))
            cut << describe(bar, option.text, option.rect.size(), bar->rect()) + " (the tab is outside the bar)";
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        checkText(cut, bar, option.text, room, bar->fontMetrics());
    }
}

// A line edit's text and placeholder, in the rectangle QLineEdit draws its line in.
inline void checkLineEdit(QStringList& cut, const QLineEdit* field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QRect room =
        contents.marginsRemoved(field->textMargins()).adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
    const QFontMetrics metrics = field->fontMetrics();
    // A line edit shows & as it is: no mnemonics.
    for (const QString& text : {field->displayText(), field->placeholderText()})
        if (!text.isEmpty() && metrics.horizontalAdvance(text) > room.width())
            cut << describe(field, text, {metrics.horizontalAdvance(text), metrics.height()}, room);
}

// Every item of a combo box that cannot be typed into: the user may choose any of them.
inline void checkComboBox(QStringList& cut, const QComboBox* combo)
{
    if (combo->isEditable())
        return; // its line edit is checked as one
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    option.iconSize = combo->iconSize();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QRect room = field.adjusted(1, 0, -1, 0); // as QCommonStyle draws the label
    const QFontMetrics metrics = combo->fontMetrics();
    for (int index = 0; index < combo->count(); ++index) {
        const QString text = combo->itemText(index);
        if (metrics.horizontalAdvance(text) > room.width())
            cut << describe(combo, text, {metrics.horizontalAdvance(text), metrics.height()}, room);
    }
}

// Every section of a shown header holds its text inside the style's label rectangle.
inline void checkHeader(QStringList& cut, const QHeaderView* header)
{
    const QAbstractItemModel* model = header->model();
    if (!model)
        return;
    const QFontMetrics metrics = header->fontMetrics();
    const int sections = header->count();
    for (int section = 0; section < sections; ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.orientation = header->orientation();
        option.section = section;
        option.text = text;
        option.rect = header->orientation() == Qt::Horizontal
                          ? QRect(0, 0, header->sectionSize(section), header->height())
                          : QRect(0, 0, header->width(), header->sectionSize(section));
        const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        checkText(cut, header, text, room, metrics);
    }
}

// Every text below `root` (`root` included) that is shown and does not fit, each as a line
// naming the control, the text, the size it needs and the room it has. Controls hidden from
// `root`, such as the pages of a tab widget other than the current one, are left out.
inline QStringList cutTexts(const QWidget& root)
{
    QStringList cut;
    const_cast<QWidget&>(root).ensurePolished();
    QList<QWidget*> controls = root.findChildren<QWidget*>();
    controls.prepend(const_cast<QWidget*>(&root));
    for (const QWidget* control : controls) {
        if (control != &root && !control->isVisibleTo(&root))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            checkLabel(cut, label);
        else if (const auto* button = qobject_cast<const QPushButton*>(control))
            checkPushButton(cut, button);
        else if (const auto* box = qobject_cast<const QCheckBox*>(control))
            checkIndicatorButton(cut, box, QStyle::SE_CheckBoxContents);
        else if (const auto* radio = qobject_cast<const QRadioButton*>(control))
            checkIndicatorButton(cut, radio, QStyle::SE_RadioButtonContents);
        else if (const auto* group = qobject_cast<const QGroupBox*>(control))
            checkGroupBox(cut, group);
        else if (const auto* bar = qobject_cast<const QTabBar*>(control))
            checkTabBar(cut, bar);
        else if (const auto* field = qobject_cast<const QLineEdit*>(control))
            checkLineEdit(cut, field);
        else if (const auto* combo = qobject_cast<const QComboBox*>(control))
            checkComboBox(cut, combo);
        else if (const auto* header = qobject_cast<const QHeaderView*>(control))
            checkHeader(cut, header);
    }
    return cut;
}

// cutTexts(root) with each page of `pages` shown in turn, each line headed by the page's name;
// the page that was current is current again afterwards.
inline QStringList cutTextsOnEveryPage(QTabWidget& pages, const QWidget& root)
{
    QStringList cut;
    QStringList seen; // a control outside the pages is seen on every page, and named once
    const int current = pages.currentIndex();
    for (int index = 0; index < pages.count(); ++index) {
        pages.setCurrentIndex(index);
        QApplication::processEvents();
        for (const QString& line : cutTexts(root))
            if (!seen.contains(line)) {
                seen << line;
                cut << pages.widget(index)->objectName() + ": " + line;
            }
    }
    pages.setCurrentIndex(current);
    QApplication::processEvents();
    return cut;
}

// The scale factor asked for with QT_SCALE_FACTOR, 1 without.
inline double askedScaleFactor()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
}

// Fails the running test when `cut` names a text, with one warning line per text (a failure
// message alone would be cut short).
inline void verifyNothingCut(const QStringList& cut)
{
    for (const QString& line : cut)
        qWarning("cut: %s", qPrintable(line));
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 texts do not fit their controls").arg(cut.size())));
}

} // namespace textfit
