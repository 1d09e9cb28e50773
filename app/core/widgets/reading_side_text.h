#pragma once

class QPlainTextEdit;

// A plain multi-line field draws its lines from the left in either direction (Qt's plain text
// layout ignores the widget's direction), so Arabic typed into it started on the left. This puts
// its text on the reading side, as a one-line field has it, and keeps it there when the
// language changes. Call it once for every multi-line field a person types into.
void alignWithReading(QPlainTextEdit* field);
