/*
 * Gives the contract page's sources a picker between Arabic and English wording and one fixed
 * colour for each tone. Both sit in an unnamed namespace, so every source that includes the header
 * gets its own private copy.
 */
#pragma once

// What the contract page's files share: its wording helper and the colour of a tone.

#include "app/core/money/money_intents.h"
#include "app/features/contracts/presentation/controllers/contract_page_rules.h"
#include "app/core/money/display_formats.h"
#include "app/core/widgets/drawn_rows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/identity_prompts.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/verified_badge.h"
#include "app/core/widgets/app_icons.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/contracts/data/contract_repository_provider.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"
#include "app/features/contracts/presentation/widgets/contract_document_handoff.h"
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_proof_file_card.h"
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"

namespace {

using contract_page::Tone;

// Both literals are decoded as UTF-8, which the Arabic ones need, and tr2 picks one at the moment
// of the call. The result is plain text: a label already made keeps its language until it is built
// again.
inline QString cdT(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

// The values are read as alpha, red, green, blue: danger is FF, E2, 6B, 6B, an opaque 226, 107,
// 107. The page's style sheets repeat that red as #E26B6B, so change them together.
inline QColor cdTone(Tone t) {
    switch (t) {
    case Tone::warning: return QColor::fromRgba(0xFFE59B47);
    case Tone::success: return QColor::fromRgba(0xFF4DD2B5);
    case Tone::danger: return QColor::fromRgba(0xFFE26B6B);
    case Tone::muted: return QColor::fromRgba(0xFF8C95A7);
    case Tone::neutral: break;
    }
    // Neutral leaves the switch and lands here, as would a tone without a case of its own, so a
    // colour is returned for any input.
    return QColor::fromRgba(0xFFD4B074);
}

}  // namespace
