#pragma once

// The byte texts of a StringGrid in and out: pasting them, loading them from a file and saving
// them to one. Only texts move: they go into the cells as they are, and the wrapper converts
// them at the press, as it converts typed texts. Neither the row count of a grid nor any field
// changes, and data that would need rows beyond the grid's last is refused with a message,
// leaving the grid as it was.
//
// Texts are read in one of two forms:
//   - rows as Copy and "Save rows…" write them: on every line a row number and a value, with the
//     numbers counting up by one ("1<TAB>$48", "2<TAB>$65"; in a CSV file "1,$48"). The values
//     are taken, the numbers only show the form;
//   - otherwise a list of values separated by blanks, tabs, commas or line ends ("$48 $65,$6C").
// A CSV file may quote a value ("a, b" stays one text); a byte-order mark is dropped.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class StringGrid;

enum class RowsFormat
{
    Text, // "number<TAB>value" lines, as Copy puts them on the clipboard
    Csv,  // "number,value" records
};

// Csv for a file name ending in ".csv" (in any case), else Text.
RowsFormat rowsFormatOf(const QString& fileName);

// The cell texts that `text` holds, first to last.
QStringList rowsFromText(const QString& text, RowsFormat format);
// `values` as rows 1 to values.size(), each line ending in a line feed.
QString rowsToText(const QStringList& values, RowsFormat format);

// What "Save rows…" and "Load rows…" ask for a file name with; an empty name cancels. The
// default is a file dialog (rowsFileDialog); a test puts its own in its place, and an empty
// chooser brings the dialog back.
enum class RowsFileUse
{
    Save,
    Load,
};
using RowsFileChooser = std::function<QString(QWidget* parent, RowsFileUse use)>;
void setRowsFileChooser(RowsFileChooser chooser);
QString rowsFileDialog(QWidget* parent, RowsFileUse use);

// Ctrl+V and "Paste" (where the user may type into the grid), "Save rows…" and "Load rows…"
// (the same) on the grid's keys and right-click menu.
void offerRowsOn(StringGrid& grid);

// Those actions themselves.
void pasteRows(StringGrid& grid); // the clipboard's texts from the current row on (Ctrl+V)
void loadRows(StringGrid& grid);  // a file's texts from row 1 on; the rows after them emptied
void saveRows(StringGrid& grid);  // rows 1 to the last with a value
