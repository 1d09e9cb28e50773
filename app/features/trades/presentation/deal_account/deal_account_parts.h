/*
 * Holds the building blocks from which a deal account page makes its body. A page calls
 * accountFrame once and keeps the layout it returns; on each redraw it empties that layout, adds
 * its rows and then shows them. accountStatusBody can take the place of the rows while settings
 * are not loaded. The unnamed namespace gives each source file that includes this its own copy of
 * the helpers.
 */
#pragma once

// The small pieces the deal account screens share: labels, the page frame and the status body.

#include "app/features/trades/presentation/widgets/trade_label.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/display_formats.h"
#include "app/core/widgets/drawn_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/observability/client_error_reporter.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/deal_account/deal_seal_flow.h"
#include "app/features/trades/presentation/deal_account/proceeds_choice_tile.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/trades/presentation/widgets/seller_card_notice.h"
#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/platform/platform_providers.h"

namespace {

// Can run inside a click on one of the widgets it removes: pressing the seal button makes the flow
// busy, which redraws the page at once. So a widget is hidden and detached now, but destroyed only
// when the event loop gets to it; a plain delete would destroy the button during its own signal.
inline void accountClear(QVBoxLayout* l) {
    while (QLayoutItem* item = l->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // The item is separate from the widget it held. For a nested layout widget() is null, so
        // only the layout goes and its widgets would stay on the page; a row of widgets therefore
        // has to be wrapped in a QWidget before it is added.
        delete item;
    }
}

// `formKey`: the scrolling list's key, when the page names one.
inline QVBoxLayout* accountFrame(QWidget* self, const QString& title, const QString& formKey = QString()) {
    auto* root = new QVBoxLayout(self);
    root->setContentsMargins(0, 0, 0, 0);
    auto* head = tradeLabel(title, true);
    head->setContentsMargins(16, 12, 16, 8);
    root->addWidget(head);
    auto* scroll = new QScrollArea;
    // Lets the content follow the width of the view and grow as rows are added to its layout.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(formKey);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 4, 16, 16);
    scroll->setWidget(content);
    // The list takes all spare height, so the heading keeps its own and stays in place while the
    // rows scroll.
    root->addWidget(scroll, 1);
    return body;
}

// Hashes read character by character: a fixed-width face at the label's size.
inline QFont accountMonospace(QFont base) {
    // Tried in this order; the style hint guides the choice when none of them is installed. Size
    // and weight stay those of `base`.
    base.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"), QStringLiteral("monospace")});
    base.setStyleHint(QFont::Monospace);
    base.setFixedPitch(true);
    return base;
}

// Rebuilt under a shown page: every row visible now rather than a turn of the event loop later.
inline void accountShowAll(QVBoxLayout* l) {
    // Spacers and stretches have no widget, hence the null check.
    for (int i = 0; i < l->count(); ++i)
        if (QWidget* w = l->itemAt(i)->widget()) w->show();
}

// The load states both settings pages share; false when the form should show.
inline bool accountStatusBody(QVBoxLayout* body, const DealSettingsState& s, std::function<void()> retry) {
    // True means the body already holds a spinner or a message and the caller should add nothing
    // more. There is no default branch, so a value not handled here would fall through to false
    // and show the form.
    switch (s.status) {
    case DealSettingsStatus::initial:
    case DealSettingsStatus::loading: {
        auto* spinner = new QProgressBar;
        spinner->setRange(0, 0);
        body->addWidget(spinner);
        return true;
    }
    case DealSettingsStatus::unavailable:
        body->addWidget(tradeLabel(tr2(QStringLiteral("إعدادات الصفقات غير متاحة حاليًّا. يمكنك إنشاء صفقاتك كالمعتاد."),
                                                                QStringLiteral("Deal settings are currently unavailable. You can create deals as usual."))));
        return true;
    case DealSettingsStatus::failed: {
        body->addWidget(tradeLabel(tr2(QStringLiteral("تعذّر تحميل الإعدادات."), QStringLiteral("The settings could not be loaded."))));
        auto* b = new IconLabelButton(u"refresh", tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Try again")));
        // The button is also the context object, so the connection and the retry function it holds
        // go away with it.
        QObject::connect(b, &QPushButton::clicked, b, std::move(retry));
        body->addWidget(b);
        return true;
    }
    case DealSettingsStatus::loaded: break;
    }
    return false;
}

// A section's subtitle: the smaller muted line under its title.
inline void accountSubtitle(QVBoxLayout* body, const QString& text) {
    QLabel* l = tradeLabel(text, false, "#A8B0C0");
    l->setObjectName(QStringLiteral("dealAccountSectionSubtitle"));
    QFont f = l->font();
    // A font set in points reports a pixel size of -1, so the unit in use is the one scaled. At 20
    // pixels the subtitle gets 18, and it never drops below 1.
    if (f.pixelSize() > 0) f.setPixelSize(qMax(1, qRound(f.pixelSize() * 0.9)));
    else f.setPointSizeF(f.pointSizeF() * 0.9);
    l->setFont(f);
    body->addWidget(l);
}

// `direct` decides between two promises to the user: money sent straight to the account, or kept
// in the deals wallet until transfer is switched on.
inline QString payoutNote(bool direct) {
    return direct ? tr2(QStringLiteral("ثمن صفقاتك المكتملة، وما في محفظة الصفقات، يُحوَّل إلى هذا الحساب مباشرةً، وتُخصم رسوم التحويل من المبلغ."),
                        QStringLiteral("Your completed deals, and what is in your deals wallet, are paid straight into this account; the transfer fee is deducted from the amount."))
                  : tr2(QStringLiteral("ثمن صفقاتك يصل الآن إلى محفظة الصفقات، ويُحوَّل إلى هذا الحساب مع ما فيها فور تفعيل التحويل، وتُخصم رسوم التحويل من المبلغ."),
                        QStringLiteral("For now your deals are paid into your deals wallet; they and what is in it go to this account once transfer is switched on, and the transfer fee is deducted from the amount."));
}

}  // namespace
