#pragma once

// The labelled fields of the store-operations sheets and forms.

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

namespace ops_ui {
// A label over a one-line field; `maxLength` 0 leaves it unlimited.
QLineEdit* addLineField(QVBoxLayout* column, const QString& label, const QString& objectName, int maxLength = 0);
// A label over a field of `lines` lines, at most `maxLength` characters (0: unlimited).
QPlainTextEdit* addTextField(QVBoxLayout* column, const QString& label, const QString& objectName, int lines, int maxLength = 0);
}  // namespace ops_ui
