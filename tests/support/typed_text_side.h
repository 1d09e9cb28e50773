#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

// Where a multi-line field shows what is typed into it, judged as a reader sees it.
namespace typed_text {

// Types `text` key by key at the end of `field`, as a keyboard does.
inline void type(QPlainTextEdit* field, const QString& text) {
    field->moveCursor(QTextCursor::End);
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
    QApplication::processEvents();
}

enum class Side { left, right, neither };

// The side of the viewport where the field's first line begins: the edge its first character's
// cursor touches (the right end of an Arabic run, the left end of an English one), or the
// edge an empty field's cursor waits at.
inline Side startSide(const QPlainTextEdit* field) {
    QTextCursor first(field->document());
    first.movePosition(QTextCursor::Start);
    const int x = field->cursorRect(first).center().x();
    const int width = field->viewport()->width();
    constexpr int kEdge = 16;  // the document's margin and the cursor's own width
    if (x <= kEdge) return Side::left;
    if (x >= width - kEdge) return Side::right;
    return Side::neither;
}

inline const char* sideName(Side s) { return s == Side::left ? "left" : s == Side::right ? "right" : "neither edge"; }

}  // namespace typed_text
