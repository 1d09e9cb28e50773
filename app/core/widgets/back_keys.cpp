/*
 * Accepts a key press as "back" only with Alt as its sole modifier, the keypad flag aside.
 */
#include "app/core/widgets/back_keys.h"

#include <QKeyEvent>

bool isAltBackKey(const QKeyEvent* e, Qt::LayoutDirection direction) {
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    return e->key() == Qt::Key_Left || (e->key() == Qt::Key_Right && direction == Qt::RightToLeft);
}
