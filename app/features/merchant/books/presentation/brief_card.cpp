/*
 * Turns the brief provider's value into a card, or into nothing. The section rebuilds on each
 * change and asks merchantBriefCardFor for the card. A null from either the section's builder or
 * briefVisible makes the section hide itself, so the page keeps no gap.
 */
#include "app/features/merchant/books/presentation/brief_card.h"

#include <QHBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/books/presentation/ledger_providers.h"

QWidget* merchantBriefCardFor(const DailyBrief& brief) {
    if (!books::briefVisible(brief)) return nullptr;
    const bool overdue = brief.overdueCount > 0;
    // Title and icon are left blank so that BooksCard builds no head of its own. Its head is fixed
    // to gold, while this one turns orange as soon as one item is overdue.
    auto* card = new BooksCard(QString(), QString());
    card->setObjectName(QStringLiteral("merchantBriefCard"));
    card->setBorder(overdue ? books_look::orange() : books_look::gold());
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    const QColor tone = overdue ? books_look::orange() : books_look::gold();
    const QString icon = overdue ? QStringLiteral("warning") : QStringLiteral("wb_sunny");
    head->addWidget(new AppIconView(symbols::icon(icon, tone), 20, tone));
    head->addWidget(domain_look::text(tr2(QStringLiteral("تقرير اليوم"), QStringLiteral("Today's brief")), 15, 800, 1, domain_look::textMain()), 1);
    card->body()->addLayout(head);
    for (const books::BriefLine& line : books::briefLines(brief)) {
        card->body()->addWidget(books_ui::statLine(line.label, line.value,
                                                   line.highlighted ? std::optional<QColor>(books_look::orange()) : std::nullopt));
    }
    return card;
}

QWidget* makeMerchantBriefCard(di::ProviderContainer& c) {
    auto* section = new BooksAsyncSection<DailyBrief>(c, merchantBriefProvider, [](const di::AsyncValue<DailyBrief>& v) -> QWidget* {
        // Loading is tested before the data, so a reload takes the card away even if an earlier
        // value is still held.
        if (v.isLoading() || v.hasError() || !v.hasData()) return nullptr;
        return merchantBriefCardFor(*v.data());
    });
    section->setObjectName(QStringLiteral("merchantBriefSection"));
    return section;
}
