/*
 * Draws messages quoted from a chat and lets the user copy a range of them into a deal chat.
 * ChatExcerptBox is built once in its constructor and does not change afterwards; the preview
 * screen shows one inside its page. That screen works from its state: load() fills the preview or
 * the error, a tap on a row sets the choice, add() sets the busy flag, and each of them calls
 * rebuild() to draw the result. Code that changes this state must call rebuild() too, or the
 * screen keeps showing the old one.
 */
#include "app/features/ledger/presentation/screens/ledger_screens.h"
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
#include "app/features/ledger/presentation/screens/ledger_screens_parts.h"

// --- excerpts ---

QString ChatExcerptBox::kindLabel(const QString& kind) {
    // Upper-casing first makes the match ignore case: "image" becomes IMAGE and reads "Photo". An
    // empty or unknown kind falls through to "File".
    const QString k = kind.toUpper();
    if (k == QLatin1String("IMAGE")) return tr2(QStringLiteral(u"صورة"), QStringLiteral("Photo"));
    if (k == QLatin1String("AUDIO")) return tr2(QStringLiteral(u"رسالة صوتية"), QStringLiteral("Voice message"));
    if (k == QLatin1String("VIDEO")) return tr2(QStringLiteral(u"فيديو"), QStringLiteral("Video"));
    return tr2(QStringLiteral(u"ملفّ"), QStringLiteral("File"));
}

// The name and time of adding serve only the footer, so a caller without them, such as the preview
// screen, passes none and gets a box without that row.
ChatExcerptBox::ChatExcerptBox(std::vector<ChatExcerptItemDto> items, std::optional<QString> addedByName,
                               std::optional<QDateTime> addedAt, int maxWidth, QWidget* parent)
    : QWidget(parent) {
    setMaximumWidth(maxWidth);
    const QColor gold = QColor::fromRgba(kLedgerGold);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("ledgerExcerptFrame"));
    // The selector uses the object name so that the border and background stay on this frame; a
    // bare rule would be inherited by the widgets inside it.
    frame->setStyleSheet(QStringLiteral("#ledgerExcerptFrame{background:%1;border:1px solid %2;border-radius:16px;}")
                             .arg(ledgerScreensCss(ChatAppColors::surface()), ledgerScreensCss(ledgerScreensAlpha(gold, 0.55))));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 4);
    outer->addWidget(frame);
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* head = new QFrame;
    head->setObjectName(QStringLiteral("ledgerExcerptHead"));
    // The radius is 15 because the head lies inside the frame's 1px border: 16 - 1 = 15 follows
    // the inner curve, so the tint does not stick out at the corners.
    head->setStyleSheet(QStringLiteral("#ledgerExcerptHead{background:%1;border-top-left-radius:15px;border-top-right-radius:15px;}")
                            .arg(ledgerScreensCss(ledgerScreensAlpha(gold, 0.12))));
    auto* hr = new QHBoxLayout(head);
    hr->setContentsMargins(12, 8, 12, 8);
    hr->addWidget(ledgerIcon(u"format_quote", 18, ChatAppColors::accentDeep()));
    // The stretch of 1 belongs to the title, which takes the spare width and pushes the count to
    // the far end.
    hr->addWidget(ledgerLabel(tr2(QStringLiteral(u"مقتبس من المحادثة"), QStringLiteral("Quoted from the chat")), 13.5, 700,
                              ChatAppColors::textPrimary(), false),
                  1);
    // The number is that of all items, not of the rows drawn: an excerpt of 80 says 80 although
    // the limit below is 50.
    QLabel* count = ledgerLabel(QString::number(items.size()) + tr2(QStringLiteral(u" رسالة"), QStringLiteral(" messages")), 11.5, 400,
                                ChatAppColors::textSecondary(), false);
    count->setObjectName(QStringLiteral("ledgerExcerptCount"));
    hr->addWidget(count);
    col->addWidget(head);
    bool first = true;
    // A chat bubble shows fewer items than a page.
    constexpr std::size_t kDrawnItems = 50;
    for (const ChatExcerptItemDto& item : drawnRows(items, kDrawnItems)) {
        // The line goes before every item but the first, so three rows get two dividers and none
        // hangs at the end.
        if (!first) {
            auto* line = new QFrame;
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background:%1;").arg(ledgerScreensCss(ChatAppColors::divider())));
            col->addWidget(line);
        }
        first = false;
        auto* w = new QWidget;
        auto* ic = new QVBoxLayout(w);
        ic->setContentsMargins(12, 8, 12, 8);
        ic->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->addWidget(ledgerLabel(item.senderName, 12.5, 700, ChatAppColors::accentDeep(), false), 1);
        top->addWidget(ledgerLabel(ledgerTime(item.sentAt), 11, 400, ChatAppColors::textMuted(), false));
        ic->addLayout(top);
        // Deletion is tested before the body, so the text of a deleted message is not drawn even
        // if the item still carries it. A body of only spaces adds no label, which leaves a
        // message with just a photo showing its tag alone.
        if (item.deleted) {
            QLabel* d = ledgerLabel(tr2(QStringLiteral(u"محذوفة"), QStringLiteral("deleted")), 13.5, 400, ChatAppColors::textMuted());
            QFont f = d->font();
            // A widget returns its font as a constant reference, so the italic is set on a copy
            // and handed back.
            f.setItalic(true);
            d->setFont(f);
            ic->addWidget(d);
        } else if (item.body && !item.body->trimmed().isEmpty()) {
            ic->addWidget(ledgerLabel(item.body->trimmed(), 14, 400, ChatAppColors::textPrimary()));
        }
        std::vector<LedgerTagLook> tags;
        for (const ChatExcerptAttachmentDto& a : item.attachments) tags.push_back({kindLabel(a.kind), ChatAppColors::info()});
        // The edited tag is left off a deleted message, while attachment tags are added in both
        // cases.
        if (item.edited && !item.deleted) tags.push_back({tr2(QStringLiteral(u"عُدّلت"), QStringLiteral("edited")), ChatAppColors::warning()});
        if (!tags.empty()) ic->addWidget(ledgerTagRow(tags));
        col->addWidget(w);
    }
    // This gets the same limit as drawnRows, so the two must change together. The result can be
    // null, in which case no row is added.
    if (QLabel* more = moreRowsLabel(items.size(), kDrawnItems)) col->addWidget(more);
    // Without a name the whole footer is dropped, the time included.
    if (addedByName && !addedByName->isEmpty()) {
        QLabel* foot = ledgerLabel(tr2(QStringLiteral(u"أدخله "), QStringLiteral("Added by ")) + *addedByName + QStringLiteral(" · ") +
                                       ledgerTime(addedAt),
                                   11, 400, ChatAppColors::textMuted());
        foot->setObjectName(QStringLiteral("ledgerExcerptFooter"));
        foot->setContentsMargins(12, 6, 12, 8);
        col->addWidget(foot);
    }
}

// Returns null for a value that is not an object and for one that fails to parse, so the caller
// must test the result before adding it to a layout. The box is given no parent here; whoever
// receives it has to place it.
ChatExcerptBox* ChatExcerptBox::fromMessageExcerpt(const json::Value& excerpt, const QString& key) {
    if (!excerpt.isObject()) return nullptr;
    // One malformed excerpt should not break the drawing of the message around it, so any
    // exception ends as null.
    try {
        const ChatExcerptDto d = ChatExcerptDto::fromJson(excerpt.toObject());
        auto* box = new ChatExcerptBox(d.items, d.addedByName, d.createdAt, 340);
        box->setObjectName(key);
        return box;
    } catch (...) {
        return nullptr;
    }
}

ChatExcerptPreviewScreen::ChatExcerptPreviewScreen(di::ProviderContainer& container, QString conversationId, QString fromId,
                                                   QString toId, QWidget* parent)
    : QWidget(parent), container_(container), conversationId_(std::move(conversationId)), from_(std::move(fromId)),
      to_(std::move(toId)) {
    setObjectName(QStringLiteral("ChatExcerptPreviewScreen"));
    auto* bar = new LedgerAppBar(container, tr2(QStringLiteral(u"مقتبس من المحادثة"), QStringLiteral("Quoted from the chat")));
    QWidget* body = ledgerScrollColumn(&content_);
    bottom_ = new QWidget;
    auto* bl = new QHBoxLayout(bottom_);
    bl->setContentsMargins(16, 8, 16, 12);
    addButton_ = new LedgerButton(tr2(QStringLiteral(u"أدخله في شات الصفقة"), QStringLiteral("Add to the deal chat")));
    addButton_->setObjectName(QStringLiteral("excerptAddButton"));
    addButton_->setIconName(QStringLiteral("download"));
    bl->addWidget(addButton_);
    ledgerScreenPage(this, bar, body, bottom_);
    // The first rebuild comes after the layout, bar and button exist, since it uses all three, and
    // before load() so that the loading text shows while the request runs.
    rebuild();
    load();
}

QCoro::Task<void> ChatExcerptPreviewScreen::load() {
    // The screen can be closed during the request. QPointer turns null when the widget is
    // destroyed, and the test after the await keeps the code from writing to members that are
    // gone.
    QPointer<ChatExcerptPreviewScreen> self(this);
    std::shared_ptr<ChatLedgerRepository> repo = container_.read(chatLedgerRepositoryProvider);
    std::optional<ChatExcerptPreviewDto> result;
    std::exception_ptr failed;
    try {
        auto t = repo->excerptPreview(conversationId_, from_, to_);
        result = co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    if (result) {
        preview_ = std::move(result);
        // A sole deal chat is chosen in advance. With two or more the choice stays empty and the
        // user has to tap one before the button does anything.
        if (preview_->dealChats.size() == 1) chosen_ = preview_->dealChats.front().id;
    } else {
        error_ = failed;
    }
    rebuild();
}

QCoro::Task<void> ChatExcerptPreviewScreen::add() {
    if (!chosen_ || busy_) co_return;
    QPointer<ChatExcerptPreviewScreen> self(this);
    // Set before the first await, so a second press returns at the guard above instead of copying
    // the messages twice.
    busy_ = true;
    rebuild();
    // A local copy: it names the chat for both the request and the later navigation, and can still
    // be read after the pop below, when this screen may be gone.
    const QString dealChat = *chosen_;
    std::shared_ptr<ChatLedgerRepository> repo = container_.read(chatLedgerRepositoryProvider);
    std::exception_ptr failed;
    try {
        auto t = repo->addExcerpt(dealChat, from_, conversationId_, to_);
        co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    // On success busy_ stays set, so the range cannot be added again while the screen is leaving.
    // The snack needs this widget and therefore comes before the pop.
    if (!failed) {
        showAppSnack(this, tr2(QStringLiteral(u"أُدخل في شات الصفقة"), QStringLiteral("Added to the deal chat")));
        if (AppRouter* r = ledgerRouter(container_)) {
            // Replace the preview: going back does not return to it.
            if (r->canPop()) r->pop();
            r->push(AppRoutes::dealChatPath(dealChat));
        }
        co_return;
    }
    // After a failure the choice is kept and only the busy state is cleared, so the user can press
    // again at once.
    busy_ = false;
    rebuild();
    showLedgerError(this, failed);
}

void ChatExcerptPreviewScreen::rebuild() {
    // Only the scrolling column is emptied. The button sits in the separate bottom bar, survives
    // each rebuild and is just updated.
    ledgerClearLayout(content_);
    // The bar stays hidden while loading, after a failed load, and when there is no deal chat to
    // add to.
    bottom_->setVisible(preview_ && !preview_->dealChats.empty());
    addButton_->setBusy(busy_);
    // The action follows the choice: until a chat is chosen, the button has none.
    if (chosen_)
        addButton_->setAction([this] { add(); });
    else
        addButton_->setAction(nullptr);
    // No preview means either still loading or failed, and error_ tells the two apart. Everything
    // below reads preview_, so the return is required.
    if (!preview_) {
        content_->addWidget(error_ ? ledgerCentred(ledgerLoadFailedText(error_))
                                   : ledgerCentred(tr2(QStringLiteral(u"جارٍ التحميل…"), QStringLiteral("Loading…"))));
        return;
    }
    const QString n = QString::number(preview_->count);
    content_->addWidget(ledgerLabel(tr2(QStringLiteral(u"ستُنسخ ") + n + QStringLiteral(u" رسالة كما هي"),
                                        n + QStringLiteral(" messages will be copied as they are")),
                                    15, 700, ChatAppColors::textPrimary()));
    content_->addWidget(ledgerLabel(tr2(QStringLiteral(u"تُنسخ ولا تُنقل: تبقى في المحادثة، ولا تُحذف من شات الصفقة أبدًا."),
                                        QStringLiteral("Copied, not moved: they stay in the chat, and are never deleted from the deal chat.")),
                                    12.5, 400, ChatAppColors::textSecondary()));
    // Centred by stretches, not by the layout's alignment: an aligned item is given its hint's
    // width but the height of the full row, so a message that wraps was cut.
    auto* quoted = new QHBoxLayout;
    // The weights are 1, 100 and 1, so on a narrow screen the box takes nearly all the width. Once
    // it reaches its maximum of 520 the rest goes to the sides: about 240 each in a row 1000 wide.
    quoted->addStretch(1);
    quoted->addWidget(new ChatExcerptBox(preview_->items, std::nullopt, std::nullopt, 520), 100);
    quoted->addStretch(1);
    content_->addLayout(quoted);
    content_->addWidget(ledgerLabel(tr2(QStringLiteral(u"إلى أيّ شات صفقة؟"), QStringLiteral("Into which deal chat?")), 15, 700,
                                    ChatAppColors::textPrimary()));
    // With no deal chats this text stands in place of the rows, as the loop below adds none.
    if (preview_->dealChats.empty()) {
        content_->addWidget(ledgerLabel(tr2(QStringLiteral(u"لا شات صفقة مفتوح من هذه المحادثة. ابدأ صفقة أوّلًا."),
                                            QStringLiteral("No open deal chat came from this chat. Start a deal first.")),
                                        13, 400, ChatAppColors::textSecondary()));
    }
    const QColor gold = QColor::fromRgba(kLedgerGold);
    for (const ChatExcerptPreviewDealChatDto& d : preview_->dealChats) {
        // An empty choice equals no id, so before the first tap no row is marked.
        const bool on = chosen_ == d.id;
        // The tap handler outlives this loop, so it captures its own copy of the id rather than
        // the reference into the preview.
        const QString id = d.id;
        auto* rl = new QHBoxLayout;
        AppCard* row = ledgerCard(on ? ledgerScreensAlpha(gold, 0.12) : ChatAppColors::surface(), on ? gold : ChatAppColors::border(),
                                  [this, id] {
                                      // Taps are ignored while adding, which keeps the marked row
                                      // the same as the chat the messages are going to.
                                      if (busy_) return;
                                      chosen_ = id;
                                      rebuild();
                                  },
                                  rl);
        row->setObjectName(QStringLiteral("excerptDeal-") + d.id);
        // The choice is otherwise shown only by colour and icon, so it is put into words for
        // screen readers.
        if (on) row->setAccessibleDescription(tr2(QStringLiteral(u"مختار"), QStringLiteral("Chosen")));
        rl->setContentsMargins(12, 12, 12, 12);
        // The chosen mark stands on the gold tint: the look's gold ink keeps it visible in the light look.
        rl->addWidget(ledgerIcon(on ? u"radio_button_checked" : u"radio_button_unchecked", 18,
                                 on ? goldInk(ChatAppColors::palette()) : ChatAppColors::textMuted()));
        // A chat with a missing or empty title is named by the time it was created, so no row is
        // left blank.
        const QString label = d.title && !d.title->isEmpty() ? *d.title : ledgerTime(d.createdAt);
        rl->addWidget(ledgerLabel(label, 14, 700, ChatAppColors::textPrimary()), 1);
        rl->addWidget(ledgerIcon(u"check", 18, ChatAppColors::textSecondary()));
        content_->addWidget(row);
    }
    // The closing stretch takes the leftover height and keeps the rows together at the top.
    content_->addStretch(1);
}
