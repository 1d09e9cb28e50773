/*
 * Shows the opportunities as painted cards and lets the marketer take a link or copy one already
 * held. Answers from marketerOpportunitiesProvider arrive in one bound callback, which picks
 * between message, loading state and list. A press comes back as a key string, which onButton
 * matches against items_ before it copies or calls take. After a successful take the provider is
 * invalidated, and the new state reaches the cards through the same callback. The board and its
 * quick actions survive a reload, while the list is replaced with each answer.
 */
#include "app/features/marketer/presentation/marketer_board_screen.h"

#include <QVBoxLayout>

#include "app/core/di/error_report.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/image_cache.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/marketer/domain/marketer_texts.h"
#include "app/features/marketer/marketer_providers.h"
#include "app/features/marketer/presentation/marketer_ui.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"

namespace marketer {

namespace {

// A button's key is one of these prefixes plus the offer's id: "p1" gives
// "marketerTakeLinkButton_p1". The card, onButton and take each build the key this way, so a
// change on one side alone would leave presses unmatched.
const QString kBoardCopyKey = QStringLiteral("marketerCopyLinkButton_");
const QString kBoardTakeKey = QStringLiteral("marketerTakeLinkButton_");

}  // namespace

// The order sets the priority, and one pill at most is shown. Exhausted wins over a link that is
// not active, which wins over the approval note. An offer with an ACTIVE link passes the second
// test and can still show "Needs approval".
std::optional<BoardPill> boardPillOf(const Opportunity& o) {
    if (o.isExhausted) return BoardPill{tr2(QStringLiteral("نفد"), QStringLiteral("Exhausted")), QColor::fromRgba(kGrey)};
    if (o.hasLink() && o.myLinkStatus && *o.myLinkStatus != u"ACTIVE")
        return BoardPill{marketerLinkStatusLabel(*o.myLinkStatus), QColor::fromRgba(kAmber)};
    if (o.promotionMode == u"NEEDS_APPROVAL") return BoardPill{tr2(QStringLiteral("يحتاج موافقة"), QStringLiteral("Needs approval")), QColor::fromRgba(kAmber)};
    return std::nullopt;
}

// Builds a plain value from the record alone. Lines appear in the order they are pushed, and an
// absent merchant or price leaves no gap.
PaintedCard opportunityCardOf(const Opportunity& o) {
    PaintedCard card;
    card.key = QStringLiteral("opportunity_") + o.promotableId;
    card.border = o.isExhausted ? QColor::fromRgba(kGrey) : QColor::fromRgba(domain_look::kGold).darker(150);
    card.title = CardLine{o.title.value_or(QStringLiteral("—")), o.isExhausted ? domain_look::textMuted() : domain_look::textMain(), 15, 700, 2};
    // The caption, then the badge kept left to right inside Arabic text.
    card.trailing = CardLine{tr2(QStringLiteral("عمولة"), QStringLiteral("pays")) + QLatin1Char(' ') + QChar(0x2066) + commissionBadge(o.commission) + QChar(0x2069),
                             o.isExhausted ? QColor::fromRgba(kGrey) : QColor::fromRgba(kTeal), 13, 700, 1};
    card.trailingPill = true;
    // The item's picture; a package placeholder without one or when it fails; faded when exhausted.
    card.picture = CardPicture{o.imageUrl.value_or(QString()), QStringLiteral("inventory_2"), 56, o.isExhausted ? 0.45 : 1.0};
    if (o.merchantName) card.lines.push_back(CardLine{*o.merchantName, domain_look::textSecondary(), 12, 400, 1});
    if (o.priceMinor) card.lines.push_back(CardLine{formatMinorUnits(MinorUnits(*o.priceMinor)), domain_look::textMain(), 13, 600, 1, true});
    if (const std::optional<BoardPill> pill = boardPillOf(o)) card.lines.push_back(CardLine{pill->text, pill->color, 12, 700, 1});
    // An exhausted offer gets no button at all, not even for copying a link the marketer already
    // has.
    if (o.isExhausted) return card;
    // One of three endings: copy, a waiting line, or take. A link is checked first, so an offer
    // that has one shows the copy button whatever isPending says.
    if (o.hasLink()) {
        card.buttons.push_back(CardButton{kBoardCopyKey + o.promotableId, copyLinkText(), QStringLiteral("content_copy")});
    } else if (o.isPending()) {
        card.lines.push_back(CardLine{tr2(QStringLiteral("بانتظار الموافقة"), QStringLiteral("Awaiting approval")), QColor::fromRgba(kAmber), 13, 600, 1});
    } else {
        card.buttons.push_back(CardButton{kBoardTakeKey + o.promotableId, tr2(QStringLiteral("خذ الرابط"), QStringLiteral("Take link")), QStringLiteral("link"),
                                          CardButton::Look::filled});
    }
    return card;
}

MarketerBoardScreen::MarketerBoardScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("marketerBoardScreen"));
    di::ProviderContainer* cp = &c;
    // Only marks the offers as stale; the binding below handles whatever follows. The page and the
    // error message share it. The container is captured as a bare pointer and has to outlive this
    // screen.
    const auto reload = [cp] { cp->invalidate(marketerOpportunitiesProvider); };
    page_ = new MarketerPage(c, tr2(QStringLiteral("الفرص"), QStringLiteral("Opportunities")), QStringLiteral("marketer.board"), reload);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page_);
    di::bindTo<di::AsyncValue<std::vector<Opportunity>>>(bindings_, c, marketerOpportunitiesProvider, [this, cp, reload](const di::AsyncValue<std::vector<Opportunity>>& v) {
        // An error that is still carried while a retry runs does not stop here, so the retry shows
        // the loading state and not the old message.
        if (v.hasError() && !v.isLoading()) {
            page_->showMessage(loadFailedText(), QStringLiteral("trending_up"), reload, QStringLiteral("marketerBoardError"));
            return;
        }
        // (a board hidden by the page is on its way out)
        const bool boardShown = board_ && !(board_->isHidden() && board_->testAttribute(Qt::WA_WState_ExplicitShowHide));
        // Qt also reports a widget as hidden before its first show, so the test above asks for the
        // explicit flag too; without it a fresh board would be taken for a dismissed one. Loading
        // is shown only when there is no board to keep.
        if (!v.hasData() || (v.isLoading() && !boardShown)) {
            page_->showLoading();
            return;
        }
        // A reload keeps the board until its answer comes.
        if (v.isLoading()) return;
        // The board and its quick actions are made once; only the list under them is new.
        if (!boardShown) {
            board_ = new QWidget;
            column_ = new QVBoxLayout(board_);
            column_->setContentsMargins(16, 12, 16, 12);
            column_->setSpacing(10);
            // There may be no quick actions, in which case the list is the only thing in the
            // column.
            if (QWidget* quick = WorkspaceQuickActions::ofActive(*cp)) column_->addWidget(quick);
            page_->showContent(board_);
        }
        auto* box = new QWidget;
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        // Stays null when the answer is empty, and take does nothing without a list.
        list_ = nullptr;
        if (v.data()->empty()) {
            col->addWidget(new DomainMessage(tr2(QStringLiteral("لا فرص متاحة الآن."), QStringLiteral("No opportunities right now.")), {},
                                             QStringLiteral("trending_up")));
        } else {
            // Kept as the records the cards were painted from, so that a key pressed on this list
            // can be found again in onButton.
            items_ = *v.data();
            std::vector<PaintedCard> cards;
            for (const Opportunity& o : items_) cards.push_back(opportunityCardOf(o));
            auto* list = new PaintedCardList;
            list->setObjectName(QStringLiteral("marketerBoardList"));
            list->setAccessibleName(tr2(QStringLiteral("الفرص"), QStringLiteral("Opportunities")));
            list->setPictures(cp->read(imageCacheProvider));
            list->setCards(std::move(cards));
            // The first argument is ignored because the button's key already carries the offer's
            // id.
            connect(list, &PaintedCardList::buttonPressed, this, [this](const QString&, const QString& key) { onButton(key); });
            col->addWidget(list, 1);
            list_ = list;
        }
        workspace_ui::replaceAt(column_, shown_, box, column_->count());
        // A stretch factor belongs to the widget's place in the layout, so each new box needs its
        // own, set once it is in the column.
        column_->setStretchFactor(box, 1);
    });
}

// A copy key matches only while the offer has a token; otherwise the press has no effect.
void MarketerBoardScreen::onButton(const QString& key) {
    for (const Opportunity& o : items_) {
        if (key == kBoardCopyKey + o.promotableId && o.myLinkToken) {
            container_->read(platform::clipboardServiceProvider)->setText(marketerShareUrl(*o.myLinkToken));
            showAppSnack(window(), linkCopiedText());
            return;
        }
        if (key == kBoardTakeKey + o.promotableId) {
            // The task is dropped without being awaited and the coroutine carries on by itself.
            // That is why take handles its own failures and receives the id by value: items_ may
            // be replaced while it waits.
            auto t = take(o.promotableId);
            Q_UNUSED(t);
            return;
        }
    }
}

QCoro::Task<void> MarketerBoardScreen::take(QString promotableId) {
    // The screen can be destroyed during the wait, so members are not touched again until this
    // pointer has been checked.
    QPointer<MarketerBoardScreen> self = this;
    di::ProviderContainer* c = container_;
    const QString key = kBoardTakeKey + promotableId;
    // The busy mark doubles as a lock: a second press on the same offer ends here and sends no
    // second request.
    if (!list_ || list_->isBusy(key)) co_return;
    // Holds the list that was pressed, since list_ may point to a newer one by the time the answer
    // comes.
    QPointer<PaintedCardList> list = list_;
    list->setBusy(key, true);
    std::optional<QString> token;
    std::exception_ptr failure;
    try {
        auto t = c->read(marketerRepositoryProvider)->takeLink(promotableId);
        token = co_await std::move(t);
    } catch (...) {
        // The failure is kept and handled later, because showing it needs a window that may no
        // longer exist.
        failure = std::current_exception();
    }
    // If the screen or the pressed list is gone, the rest is skipped: no message, no copying, no
    // refresh.
    if (!self || !list) co_return;
    // Cleared before the outcome is examined, so the button is released after a failure as well.
    list->setBusy(key, false);
    if (failure) {
        di::reportError(failure, QStringLiteral("marketer take link"));
        // A refusal that ServerRefusals has words for is shown in those words; other failures get
        // the general text.
        const QString text =
            ServerRefusals::forError(failure, refusalLanguage()).value_or(tr2(QStringLiteral("تعذّر أخذ الرابط."), QStringLiteral("Could not take the link.")));
        showAppSnack(self->window(), text);
        co_return;
    }
    // No token is a normal answer, not an error: the request was sent and the merchant has yet to
    // approve it.
    if (!token) {
        showAppSnack(self->window(), tr2(QStringLiteral("أُرسل الطلب — ينتظر موافقة التاجر."), QStringLiteral("Request sent — waiting for the merchant.")));
    } else {
        c->read(platform::clipboardServiceProvider)->setText(marketerShareUrl(*token));
        showAppSnack(self->window(), linkCopiedText());
    }
    // Reached with or without a token, but not after a failure. The fresh answer then replaces the
    // card's take button.
    c->invalidate(marketerOpportunitiesProvider);
}

}  // namespace marketer
