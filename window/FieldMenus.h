#pragma once

// A right click on a field offers "Copy", which puts the field's text on the clipboard, so that
// a result can go into a report. A result field is disabled and takes no selection: its menu is
// "Copy" alone, for its whole text. An input field keeps its usual editing menu, whose "Copy"
// copies the selected text or, with nothing selected, the whole text.

//
// The window's own entries follow, after a line: every action of the window that carries the
// property kFieldMenuEntry (such as "Call log…"). The grids' menus add them too.

class QMenu;
class QWidget;

inline constexpr const char* kFieldMenuEntry = "fieldMenuEntry";

// For every line edit below `root`, enabled or not.
void addFieldCopyMenus(QWidget* root);

// Adds the entries of `widget`'s window to its right-click menu.
void addWindowEntries(QMenu& menu, const QWidget& widget);
