#include "app/core/widgets/laid_out_button.h"

#include <QLayout>

#include <algorithm>

LaidOutButton::LaidOutButton(QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

QSize LaidOutButton::sizeHint() const { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }

// Tall enough for its lines at its natural width. At the narrowest width every line wraps to its
// cap, and a sheet or scroll area that takes that as the least height stands tall with gaps.
QSize LaidOutButton::minimumSizeHint() const {
    if (!layout()) return QPushButton::minimumSizeHint();
    const int w = layout()->minimumSize().width();
    return {w, heightForWidth(std::max(w, sizeHint().width()))};
}

int LaidOutButton::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : QPushButton::heightForWidth(width);
}
