#pragma once

// The byte texts of a StringGrid in and out: pasting them, loading them from a file and saving
// them to one. What is pasted or loaded is taken whole or not at all: every text must be a
// byte the window can send (isByteText), or the message names the first that is not and its
// line; data that would need rows beyond the grid's last is refused the same way, and so is a
// text without values. The grid's row count and the length field never change.
//
// Texts are read in one of two forms:
//   - rows as Copy and "Save rows…" write them: on every line a row number and a value, with the
//     numbers counting up by one ("1<TAB>$48", "2<TAB>$65"; in a CSV file, or in two or more
//     lines on the clipboard, "1,$48"). The values are taken, the numbers only show the form;
//   - otherwise a list of values separated by blanks, tabs, commas or line ends ("$48 $65,$6C").
// Either may start with a heading, a first line that names the columns ("Byte,Value"): it is
// passed over, and a message says so. A CSV file may quote a value; a byte-order mark is
// dropped. Lines end in LF, CRLF or a lone CR.

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class QWidget;
class StringGrid;

enum class RowsFormat
{
    Text, // "number<TAB>value" lines, as Copy puts them on the clipboard
    Csv,  // "number,value" records
};

// Csv for a file name ending in ".csv" (in any case), else Text.
RowsFormat rowsFormatOf(const QString& fileName);

// Whether `text` is a byte the window can send: empty (a row without a value), or a number in
// decimal or in hexadecimal after "$" that converts as the press converts it. "0x6C", "6C"
// and "$6G" are not.
bool isByteText(const QString& text);

// What a text holds for the grid.
struct RowsRead
{
    QStringList values;  // the cell texts, first to last; none when a text is no byte
    int headingLine = 0; // the line passed over as a heading, or 0
    QString heading;
    int badLine = 0; // the line of the first text that is no byte, or 0
    QString badValue;
};
RowsRead readRows(const QString& text, RowsFormat format);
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
// What "Load rows…" does with the file it opened, named `name` (whose ending gives the form).
// A read error is a message, and the grid stays as it was.
void loadRowsFrom(StringGrid& grid, QIODevice& device, const QString& name);
void saveRows(StringGrid& grid); // rows 1 to the last with a value
