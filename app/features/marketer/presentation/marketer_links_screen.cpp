/*
 * Shows the marketer's links as painted cards and, for one link, a sheet with its channels. The
 * screen turns each value of marketerLinksProvider into cards and keeps the links in links_, so
 * that onButton can match a pressed key back to its link. Stopping a link or adding a channel
 * calls the repository and then invalidates the provider concerned, and the binding redraws from
 * the new value. The sheet follows the same pattern for the channels of a single link. Both copy
 * addresses through copyShareUrl.
 */
#include "app/features/marketer/presentation/marketer_links_screen.h"

#include <QFrame>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/error_report.h"
#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/marketer/domain/marketer_texts.h"
#include "app/features/marketer/marketer_providers.h"
#include "app/features/marketer/presentation/marketer_ui.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"

namespace marketer {

namespace {

// Prefixes of the button keys. linkCardOf appends the link id, and onButton and stop build the
// same string again to find the button, so a key must be formed the same way in all of them.
const QString kCopyKey = QStringLiteral("marketerLinkCopy_");
const QString kStopKey = QStringLiteral("marketerLinkStop_");
const QString kChannelsKey = QStringLiteral("marketerLinkChannels_");

// Takes either a link's own token or a channel's subToken. With a null context the address is
// still copied, only without the notice.
void copyShareUrl(di::ProviderContainer& c, QWidget* context, const QString& token) {
    c.read(platform::clipboardServiceProvider)->setText(marketerShareUrl(token));
    if (context) showAppSnack(context->window(), linkCopiedText());
}

}  // namespace

// An active link gets the gold border and three buttons; any other gets the plain border, muted
// title and no stop button, but can still be copied and opened for its channels.
PaintedCard linkCardOf(const MarketerLink& link) {
    const bool active = link.isActive();
    PaintedCard card;
    card.key = QStringLiteral("marketerLink_") + link.id;
    card.border = active ? QColor::fromRgba(domain_look::kGold).darker(160) : domain_look::panelBorder();
    card.title.pixelSize = 15;
    card.title.weight = 700;
    card.title.maxLines = 1;
    if (link.itemTitle) {
        card.title.text = *link.itemTitle;
    } else {
        // Without an item title the token stands in. It is set left to right so its characters
        // keep their order in Arabic text.
        card.title.text = link.token;
        card.title.monospace = true;
        card.title.leftToRight = true;
    }
    card.title.color = active ? domain_look::textMain() : domain_look::textMuted();
    if (link.merchantName) card.lines.push_back(CardLine{*link.merchantName, domain_look::textSecondary(), 12});
    // A stopped link with 12 opens reads "12 opens · " followed by its status label, in amber; an
    // active one reads just "12 opens".
    CardLine opens{QString::number(link.openCount) + tr2(QStringLiteral(" فتحة"), QStringLiteral(" opens")), domain_look::textSecondary(), 12};
    if (!active) {
        opens.text += QStringLiteral(" · ") + marketerLinkStatusLabel(link.status);
        opens.color = QColor::fromRgba(kAmber);
    }
    card.lines.push_back(opens);
    card.buttons.push_back(CardButton{kCopyKey + link.id, copyLinkText(), QStringLiteral("content_copy")});
    if (active) card.buttons.push_back(CardButton{kStopKey + link.id, tr2(QStringLiteral("أوقف الرابط"), QStringLiteral("Stop link")), QStringLiteral("link_off")});
    card.buttons.push_back(CardButton{kChannelsKey + link.id, tr2(QStringLiteral("قنواتي"), QStringLiteral("My channels")), QStringLiteral("hub")});
    return card;
}

MarketerLinksScreen::MarketerLinksScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("marketerLinksScreen"));
    di::ProviderContainer* cp = &c;
    // Takes the pointer by value, as the retry button and the page keep this function after the
    // constructor returns.
    const auto reload = [cp] { cp->invalidate(marketerLinksProvider); };
    page_ = new MarketerPage(c, tr2(QStringLiteral("روابطي"), QStringLiteral("My links")), QStringLiteral("marketer.links"), reload);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page_);
    // page_ has to exist before the binding is made, since the callback draws into it. Loading is
    // tested before the data, so a reload replaces the cards with the loading state until the new
    // value is in.
    di::bindTo<di::AsyncValue<std::vector<MarketerLink>>>(bindings_, c, marketerLinksProvider, [this, reload](const di::AsyncValue<std::vector<MarketerLink>>& v) {
        if (v.hasError() && !v.isLoading()) {
            page_->showMessage(loadFailedText(), QStringLiteral("link"), reload, QStringLiteral("marketerLinksError"));
        } else if (!v.hasData() || v.isLoading()) {
            page_->showLoading();
        } else if (v.data()->empty()) {
            page_->showMessage(tr2(QStringLiteral("لم تأخذ أيّ رابط بعد."), QStringLiteral("You have not taken a link yet.")), QStringLiteral("link"), {},
                               QStringLiteral("marketerLinksEmpty"));
        } else {
            // Kept in step with the cards: a key is looked up in links_, so a card whose link is
            // absent here would have dead buttons.
            links_ = *v.data();
            std::vector<PaintedCard> cards;
            for (const MarketerLink& l : links_) cards.push_back(linkCardOf(l));
            auto* list = new PaintedCardList;
            list->setObjectName(QStringLiteral("marketerLinksList"));
            list->setAccessibleName(tr2(QStringLiteral("روابطي"), QStringLiteral("My links")));
            list->setCards(std::move(cards));
            connect(list, &PaintedCardList::buttonPressed, this, [this](const QString&, const QString& key) { onButton(key); });
            auto* box = new QWidget;
            auto* col = new QVBoxLayout(box);
            col->setContentsMargins(16, 12, 16, 12);
            col->addWidget(list);
            page_->showContent(box);
            list_ = list;
        }
    });
}

void MarketerLinksScreen::onButton(const QString& key) {
    // Compares whole keys instead of cutting the id out, so an id may hold any characters,
    // underscores too. A key that matches no link does nothing.
    for (const MarketerLink& l : links_) {
        if (key == kCopyKey + l.id) {
            copyShareUrl(*container_, this, l.token);
        } else if (key == kStopKey + l.id) {
            // stop takes the id by value, as links_ may be replaced while the call is awaited. The
            // return below ends the loop before another element is read.
            auto t = stop(l.id);
            Q_UNUSED(t);
        } else if (key == kChannelsKey + l.id) {
            auto t = showLinkChannelsSheet(this, *container_, l.id);
            Q_UNUSED(t);
        } else {
            continue;
        }
        return;
    }
}

// Stops one link, marking its button busy meanwhile. Failure leaves the cards as they are and
// shows a notice; success reloads the list.
QCoro::Task<void> MarketerLinksScreen::stop(QString linkId) {
    QPointer<MarketerLinksScreen> self = this;
    di::ProviderContainer* c = container_;
    const QString key = kStopKey + linkId;
    if (list_) {
        // A second press while the first call is still out ends here, so one link is not stopped
        // twice at once.
        if (list_->isBusy(key)) co_return;
        list_->setBusy(key, true);
    }
    std::exception_ptr failure;
    try {
        auto t = c->read(marketerRepositoryProvider)->stopLink(linkId);
        co_await std::move(t);
    } catch (...) {
        // The exception is kept, not handled on the spot, so that success and failure share the
        // steps below: check the screen, then free the button.
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Read anew through self, because a reload during the call may have put another list in place
    // or left none.
    if (self->list_) self->list_->setBusy(key, false);
    if (failure) {
        di::reportError(failure, QStringLiteral("marketer stop link"));
        showAppSnack(self->window(), failureText(failure));
        co_return;
    }
    // links_ is not changed by hand; the new status and the missing stop button come from the
    // reloaded value.
    c->invalidate(marketerLinksProvider);
}

// --- The channels sheet ---

LinkChannelsSheet::LinkChannelsSheet(di::ProviderContainer& c, QString linkId, QWidget* parent)
    : QWidget(parent), container_(&c), linkId_(std::move(linkId)) {
    setObjectName(QStringLiteral("linkChannelsSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    QScrollArea* scroll = workspace_ui::scrollPage(&col);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("قنواتي"), QStringLiteral("My channels")), 18, 800, 1));
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("رابطٌ واحد تنشره في أماكن كثيرة يعطيك رقمًا واحدًا. أنشئ قناةً لكلّ مكان ليصير لكلٍّ منها رابطها، فتعرف أيّها باع."),
                                          QStringLiteral("One link posted in many places gives you one number. Add a channel per place so each gets its own link, and you learn which one sold.")),
                                      13, 400, 5, domain_look::textSecondary()));
    // A fixed place for the changing part. Only what sits in slot_ is swapped by the binding, so
    // the text above and the chips below stay put.
    slot_ = new QVBoxLayout;
    col->addLayout(slot_);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:%1;").arg(domain_look::panelBorder().name()));
    col->addWidget(rule);
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("أضف قناة"), QStringLiteral("Add a channel")), 15, 700, 1));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 8);
    for (PromoChannel ch : kPromoChannels) {
        auto* chip = new QPushButton(channelLabel(promoChannelWire(ch)));
        chip->setObjectName(QStringLiteral("addChannel_") + promoChannelWire(ch));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setMinimumHeight(34);
        // ch is captured by value, as the loop variable is gone by the time a chip is clicked.
        connect(chip, &QPushButton::clicked, this, [this, ch] {
            auto t = add(ch);
            Q_UNUSED(t);
        });
        flow->addWidget(chip);
    }
    col->addWidget(chips);
    col->addStretch(1);
    outer->addWidget(scroll);
    // At most 80% of the parent's window, so 720 px in a window 900 px high. Without a parent
    // there is no such limit.
    if (QWidget* top = parent ? parent->window() : nullptr) setMaximumHeight(int(top->height() * 0.8));
    setMinimumHeight(260);
    // Bound to this link's own entry, so linkId_ must be set first. Unlike the links screen, a
    // reload keeps the present rows on view: the spinner appears only while there is no data, so
    // adding a channel does not blank the list.
    di::bindTo<di::AsyncValue<std::vector<LinkChannel>>, QString>(bindings_, c, linkChannelsProvider(linkId_), [this](const auto& v) {
        QWidget* next = nullptr;
        if (v.hasError() && !v.isLoading()) {
            next = workspace_ui::text(loadFailedText(), 13, 400, 2, domain_look::textMuted());
            next->setObjectName(QStringLiteral("channelsError"));
        } else if (!v.hasData()) {
            auto* box = new QWidget;
            auto* row = new QHBoxLayout(box);
            row->addWidget(new AppSpinner, 0, Qt::AlignCenter);
            next = box;
        } else if (v.data()->empty()) {
            next = workspace_ui::text(tr2(QStringLiteral("لا قنوات بعد."), QStringLiteral("No channels yet.")), 13, 400, 2, domain_look::textMuted());
            next->setObjectName(QStringLiteral("channelsEmpty"));
        } else {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("channelsList"));
            auto* list = new QVBoxLayout(box);
            list->setContentsMargins(0, 0, 0, 0);
            list->setSpacing(6);
            for (const LinkChannel& ch : *v.data()) {
                auto* row = new QHBoxLayout;
                AppText* name = workspace_ui::text(channelRowText(ch), 14, 600, 1);
                name->setObjectName(QStringLiteral("channelRow_") + ch.id);
                row->addWidget(name, 1);
                auto* copy = new QToolButton;
                copy->setObjectName(QStringLiteral("copySub_") + ch.id);
                copy->setAutoRaise(true);
                copy->setToolTip(copyLinkText());
                copy->setAccessibleName(copyLinkText());
                symbols::setGlyph(copy, u"content_copy", 18);
                // Copied out, because the button outlives the value this callback was given.
                const QString token = ch.subToken;
                connect(copy, &QToolButton::clicked, this, [this, token] { copyShareUrl(*container_, this, token); });
                row->addWidget(copy);
                list->addLayout(row);
            }
            next = box;
        }
        // Each branch above leaves exactly one widget in next, which takes the place of the
        // previous one.
        workspace_ui::replaceIn(slot_, list_, next);
    });
}

// Adds a channel and has the rows read again. The sheet may be closed during the call, so the link
// id is copied first and the container is watched through live.
QCoro::Task<void> LinkChannelsSheet::add(PromoChannel channel) {
    QPointer<LinkChannelsSheet> self = this;
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    const QString linkId = linkId_;
    try {
        auto t = c->read(marketerRepositoryProvider)->addChannel(linkId, channel);
        co_await std::move(t);
    } catch (...) {
        // The error is reported even when the sheet is gone; only the notice needs a window to
        // appear in.
        di::reportError(std::current_exception(), QStringLiteral("marketer add channel"));
        if (self) showAppSnack(self->window(), loadFailedText());
        co_return;
    }
    // Does not ask for self: the channel exists now, so the entry is outdated even if the sheet
    // was closed. Only this link's entry is invalidated.
    live.invalidate(linkChannelsProvider(linkId));
}

QCoro::Task<void> showLinkChannelsSheet(QWidget* context, di::ProviderContainer& c, QString linkId) {
    di::ProviderContainer* cp = &c;
    // The function gets its own copy of the id. context becomes the sheet's parent, and its window
    // sets the height limit, so it must be alive when the sheet is built.
    auto t = showAppBottomSheet(context, [cp, linkId, context](ModalOverlay*) -> QWidget* { return new LinkChannelsSheet(*cp, linkId, context); });
    co_await std::move(t);
}

}  // namespace marketer
