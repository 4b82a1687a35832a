#pragma once

// Names for assistive technology (screen readers), from what a sighted user reads around each
// control of the fixed form: a field is named by the caption of its row (the row's button, and
// a label standing just left of the row, "ADC(1):") and by its column (the caption above it,
// "Response 1", "GP0", or else the text it shows at start, which names what it holds: "VID",
// "New_PID"); a grid by the label above it. One walk over a page sets them all, as the page is
// built, before any result is written.
//
// Result fields (the disabled line edits) are read-only to assistive technology, not merely
// disabled, and say whose result they show; a result written into one is announced as a
// change of its text, as Qt announces any change of a line edit's text.

class QWidget;

// The caption over the form's input fields: the form shows it, and it names no field.
inline constexpr char kInputCaption[] = "Eingaben (grüne Felder)";

// Names every field and grid of `page` (a page of the form, or the form itself) that has no
// name yet, and marks its result fields read-only. Nothing the form shows or does changes.
void nameFormControls(QWidget* page);
