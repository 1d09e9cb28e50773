#pragma once

// What the ledger's screens share: colour text, a faded colour and the tappable card.

#include "app/core/money/money_intents.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/drawn_rows.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/features/ledger/presentation/widgets/ledger_chrome.h"
#include "app/features/ledger/presentation/widgets/ledger_sheets.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"
#include "app/core/widgets/app_symbols.h"

namespace {

inline QString ledgerScreensCss(const QColor& c) { return c.name(QColor::HexArgb); }
inline QColor ledgerScreensAlpha(QColor c, qreal a) {
    c.setAlphaF(float(a));
    return c;
}

// A rounded card that runs `onTap` when clicked or pressed by Enter or Space; `layout` is
// laid on the card's inside.
inline AppCard* ledgerCard(const QColor& fill, const QColor& border, std::function<void()> onTap, QBoxLayout* layout) {
    auto* inside = new QWidget;
    inside->setLayout(layout);
    AppCard::Options o;
    o.padding = {};
    o.color = fill;
    o.borderColor = border;
    o.radius = 14;
    o.onTap = std::move(onTap);
    return new AppCard(inside, o);
}

}  // namespace
