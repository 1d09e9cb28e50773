/*
 * Gathers the includes for the point's page and sheets and adds two small helpers, one for colours
 * and one for the text of a refused write. The helpers sit in an unnamed namespace, so each source
 * file that includes this header gets its own copy.
 */
#pragma once

// What the point's page and its sheets share.


#include "app/core/money/money_intents.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_amount.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/qr_code_view.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/poster/ccash_poster.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"

namespace ccash {

namespace {

// fromRgba() keeps the alpha byte of the value, where QColor's QRgb constructor would ignore it:
// 0x80FF0000 stays half transparent.
inline QColor pointColor(QRgb c) { return QColor::fromRgba(c); }

// What the sheets say for a refused write: the code's own text, the server's, or `fallback`.
inline QString pointRefusalText(const CcashException& e, const QString& fallback) {
    // The language is looked up at each call, so the text follows the language in use when the
    // write is refused. `fallback` is returned when forError() has no text.
    return ServerRefusals::forError(e, ccash_ui::languageCode()).value_or(fallback);
}

}  // namespace

}  // namespace ccash
