#pragma once

#include <Qt>

class QKeyEvent;

// Alt+Left, the desktop's back key, in either direction; right to left also Alt with the arrow
// that points back there (Right).
bool isAltBackKey(const QKeyEvent* e, Qt::LayoutDirection direction);
