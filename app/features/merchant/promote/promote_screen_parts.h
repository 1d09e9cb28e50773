/*
 * These helpers build widgets with no parent and no state, so the caller must put each one into a
 * layout or hand it to a sheet, which then owns it. The texts read the current language at the
 * moment of the call, so a widget already built keeps its wording until it is built again. The
 * error helpers take the exception_ptr of a running catch block and sort it by type: into a
 * sentence for the merchant, a store code or a money outcome.
 */
#pragma once

// The small pieces the promote screens share: colours, buttons, cards, notes and
// the wording of a refusal.


#include "app/core/money/money_intents.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <unordered_map>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/data/merchant_reports_repository.h"
#include "app/features/merchant/promote/promote_providers.h"
#include "app/features/merchant/promote/promote_rules.h"
#include "app/features/merchant/promote/promote_ui.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/gold_cta_button.h"

namespace promote {

namespace {

const QColor kPromoteRed(0xE5, 0x48, 0x4D);
const QColor kPromoteTeal(0x2E, 0xC4, 0xB6);
const QColor kPromoteOrange(0xF5, 0x9E, 0x0B);

inline bool promoteEnglish() { return RuntimeLocalizations::isEnglish(); }
inline QString promoteLanguage() { return promoteEnglish() ? QStringLiteral("en") : QStringLiteral("ar"); }

inline QPushButton* promoteButton(const QString& text, const QString& key, bool filled = false) {
    auto* b = new QPushButton(text);
    b->setObjectName(key);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(36);
    if (filled)
        styleAsGoldButton(b);
    else
        b->setFlat(true);
    return b;
}

// The style rule is tied to the object name, so labels inside the card do not inherit the border.
// A caller that renames the card must rewrite the selector as well, or the card loses its look.
// The border is written with its alpha first: the default white at alpha 30 becomes #1effffff.
inline QWidget* promoteCard(QColor border = QColor(255, 255, 255, 30)) {
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_StyledBackground);
    w->setObjectName(QStringLiteral("promoteCard"));
    w->setStyleSheet(QStringLiteral("#promoteCard { background: #171920; border: 1px solid %1; border-radius: 14px; }")
                         .arg(border.name(QColor::HexArgb)));
    return w;
}

// A grey centred note, with "Retry" under it when a retry is given.
inline QWidget* promoteMessage(const QString& text, std::function<void()> retry = {}) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(20, 20, 20, 20);
    QLabel* l = promoteLabel(text, 13, 400, kPromoteMuted, QStringLiteral("promoteMessage"));
    l->setAlignment(Qt::AlignCenter);
    col->addWidget(l);
    if (retry) {
        QPushButton* b = promoteButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), QStringLiteral("promoteRetry"));
        // The card is the connection's context, so the retry can no longer fire once the card is
        // destroyed.
        QObject::connect(b, &QPushButton::clicked, w, retry);
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    return w;
}

inline QString promoteRefusalOr(std::exception_ptr e, const QString& ar, const QString& en) {
    // A sentence known for this refusal wins; the caller's pair is only the fallback.
    if (auto t = ServerRefusals::forError(e, promoteLanguage())) return *t;
    return tr2(ar, en);
}
inline QString promoteCouldNotSave(std::exception_ptr e) { return promoteRefusalOr(e, QStringLiteral("تعذّر الحفظ."), QStringLiteral("Could not save.")); }
inline QString promoteTryAgain() {
    return tr2(QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."), QStringLiteral("Could not complete that. Try again."));
}
inline void promoteSnack(QPointer<QWidget> context, const QString& text) {
    // The pointer is empty once the widget is gone, and the text is then dropped silently.
    if (context) showAppSnack(context, text);
}

// A store code of its own is the server's word (nothing moved); "unavailable" may be a lost
// answer, so the money may have moved.
inline MoneyOutcome promoteOutcome(std::exception_ptr e) {
    // Rethrowing is how the type behind the pointer is found. It must not be null, so call this
    // with std::current_exception() inside a catch block.
    try {
        std::rethrow_exception(e);
    } catch (const MerchantDataException& m) {
        return m.code() == u"unavailable" ? MoneyOutcome::unknown : MoneyOutcome::refused;
    } catch (...) {
        return moneyOutcomeOf(e);
    }
}

inline QString promoteCodeOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const MerchantDataException& m) {
        return m.code();
    } catch (...) {
        // Other exception types carry no store code here, so promoteNotFound is false for them.
        return QString();
    }
}

inline bool promoteNotFound(std::exception_ptr e) { return promoteCodeOf(e) == u"not_found"; }

inline QWidget* promoteSheetFrame(QWidget* content) {
    // The rule is appended, so styles already on the content stay. They must be whole rules with
    // selectors, because bare declarations cannot be followed by another rule.
    content->setStyleSheet(content->styleSheet() + QStringLiteral(" QLabel { color: #F2F2F2; }"));
    return content;
}

}  // namespace

}  // namespace promote
