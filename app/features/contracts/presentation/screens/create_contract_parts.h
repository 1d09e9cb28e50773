/*
 * Wraps a block of widgets in the wizard's card: fixed inner margins, a corner radius of 16 and,
 * on request, a gold border. The helper sits in an unnamed namespace in a header, so each source
 * file that includes it compiles its own private copy and nothing clashes at link time.
 */
#pragma once

// The card every page of the contract wizard sets its blocks in.

#include "app/core/l10n/app_localizations.h"
#include "app/core/widgets/app_symbols.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/date_pick_sheet.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/samples/sample_world.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/platform/platform_providers.h"

namespace {

inline QWidget* contractWizardCard(QWidget* content, bool highlighted = false) {
    AppCardOptions o;
    o.padding = QMargins(14, 12, 14, 12);
    o.radius = 16;
    // Without the flag, borderColor keeps the value AppCardOptions starts with, so a plain card
    // follows that default. The type page passes true for the card of a saved draft.
    if (highlighted) o.borderColor = QColor::fromRgba(BrandColors::gold);
    return new AppCard(content, o);
}

}  // namespace
