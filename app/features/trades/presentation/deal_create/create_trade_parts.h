#pragma once

// The small pieces the deal form's files share: labels, step cards and segment buttons.


#include "app/features/trades/presentation/widgets/trade_label.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/leave_guard.h"
#include "app/core/router/app_router.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/trades/domain/trade_enums.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/deal_create/deal_invite_sheet.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_providers.h"
#include "app/platform/share_service.h"
#include "app/core/widgets/calendar_style.h"

namespace {

// A step card: title (with "Optional"), subtitle and content.
inline QWidget* createStep(QVBoxLayout* outer, QLabel* title, bool optional, QLabel* subtitle = nullptr) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("createTradeStep"));
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(12, 10, 12, 10);
    auto* head = new QHBoxLayout;
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    head->addWidget(title, 1);
    if (optional) head->addWidget(tradeLabel(tr2(QStringLiteral("اختياري"), QStringLiteral("Optional")), false, "#8C95A7"));
    l->addLayout(head);
    if (subtitle) {
        subtitle->setStyleSheet(QStringLiteral("color: #A8B0C0;"));
        l->addWidget(subtitle);
    }
    outer->addWidget(card);
    return card;
}

// A row of controls under a step's title. The row goes in as a child layout, so its widgets
// join the card (a layout added as a plain item leaves them without a parent, unseen).
inline void createStepRow(QWidget* card, QLayout* row) { static_cast<QVBoxLayout*>(card->layout())->addLayout(row); }

inline QPushButton* createSegment(const QString& text, const char* key) {
    auto* b = new QPushButton(text);
    b->setCheckable(true);
    if (key) b->setObjectName(QLatin1String(key));
    return b;
}

}  // namespace
