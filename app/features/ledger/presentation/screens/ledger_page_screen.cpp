// The ledger page: its parts, loading, the one runner of its steps, and the banners.
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"
#include "app/features/ledger/presentation/screens/ledger_screens.h"

#include "app/core/money/money_intents.h"
#include <QBuffer>
#include <QContextMenuEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/features/ledger/domain/ledger_calc.h"
#include "app/features/ledger/domain/ledger_due.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/features/ledger/domain/ledger_words.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"
#include "app/features/ledger/presentation/widgets/ledger_chrome.h"
#include "app/features/ledger/presentation/widgets/ledger_sheets.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"
#include "app/platform/system_opener.h"
#include "app/features/ledger/presentation/screens/ledger_page_support.h"

namespace {

// Repository and line id are taken by value, so both live in the coroutine frame until the
// approval ends. The caller passes the id from a line held by reference, and run() rebuilds the
// list while this task is still waiting; a reference parameter here could outlast the line it
// names.
QCoro::Task<void> ledgerApproveThenTap(std::shared_ptr<ChatLedgerRepository> repo, QString lineId) {
    auto t = repo->approveLine(lineId, std::nullopt);
    co_await std::move(t);
}

// Gives an empty string both when the page has no peer and when the peer has no display name, so
// callers have a single case to handle.
QString ledgerPeerName(const ChatLedgerPageDto& page) {
    return page.peer ? page.peer->displayName.value_or(QString()) : QString();
}

// Builds one coloured notice: a glyph beside the text, then a row of equally wide buttons. Adding
// the buttons to the layout makes them children of the box, so they are deleted with it. An empty
// list adds no second row, and an empty key falls back to a shared object name.
QWidget* ledgerBanner(QStringView icon, const QColor& color, const QString& text, const QString& key,
                      const std::vector<LedgerButton*>& buttons) {
    auto* box = new QFrame;
    box->setObjectName(key.isEmpty() ? QStringLiteral("ledgerBanner") : key);
    // The style is tied to the object name, so the fill and border apply to the box and not to the
    // labels and buttons inside it. The key therefore has to be usable as a style sheet id.
    // HexArgb keeps the alpha; the default form of name() would drop it and paint the full colour.
    box->setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:14px;}")
                           .arg(box->objectName(), ledgerPageAlpha(color, 0.1).name(QColor::HexArgb),
                                ledgerPageAlpha(color, 0.45).name(QColor::HexArgb)));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(12, 10, 12, 10);
    auto* row = new QHBoxLayout;
    QLabel* mark = ledgerLabel(QString(), 18, 400, color, false);
    symbols::setGlyph(mark, icon, 20);
    row->addWidget(mark, 0, Qt::AlignTop);
    QLabel* t = ledgerLabel(text, 13.5, 700, ChatAppColors::textPrimary());
    t->setObjectName(QStringLiteral("ledgerBannerText"));
    row->addWidget(t, 1);
    col->addLayout(row);
    if (!buttons.empty()) {
        auto* br = new QHBoxLayout;
        for (LedgerButton* b : buttons) br->addWidget(b, 1);
        col->addLayout(br);
    }
    return box;
}

}  // namespace

// Creates the parts once and wires them. What they say, and whether they are shown or enabled, is
// set later by rebuild(), which runs again after each load and each change of busy_. The handlers
// connected here test page_ themselves where they read it, because it is empty until the first
// load succeeds.
ChatLedgerPageScreen::ChatLedgerPageScreen(di::ProviderContainer& container, QString pageId, QWidget* parent)
    : QWidget(parent), container_(container), pageId_(std::move(pageId)) {
    setObjectName(QStringLiteral("ChatLedgerPageScreen"));
    settle_.useIntents(container.read(moneyIntentsProvider));
    ui_ = std::make_shared<LedgerWidgetUi>(this);
    bar_ = new LedgerAppBar(container, tr2(QStringLiteral(u"الدفتر"), QStringLiteral("The notebook")));
    star_ = new QToolButton;
    star_->setObjectName(QStringLiteral("ledgerDefaultStar"));
    star_->setAutoRaise(true);
    connect(star_, &QToolButton::clicked, this, [this] {
        if (!page_ || page_->isDefault || busy_) return;
        // run() reloads the page after the write, and that reload is what fills the star and
        // disables it. Nothing is changed locally in advance, so a failed write leaves the star as
        // it was.
        run(repo()->setDefault(page_->conversationId, page_->id),
            tr2(QStringLiteral(u"صارت صفحتك الافتراضيّة"), QStringLiteral("Now your default page")));
    });
    menu_ = new QToolButton;
    menu_->setObjectName(QStringLiteral("ledgerMenu"));
    menu_->setIcon(symbols::icon(u"more_vert", ChatAppColors::textPrimary()));
    menu_->setIconSize(QSize(22, 22));
    menu_->setAutoRaise(true);
    menu_->setPopupMode(QToolButton::InstantPopup);
    bar_->trailing()->addWidget(star_);
    bar_->trailing()->addWidget(menu_);

    // The order of adding matters: rebuild() switches by index, with 0 for the state text (loading
    // or failed) and 1 for the page content. A widget inserted before either of them would shift
    // those numbers.
    stack_ = new QStackedWidget;
    stateText_ = ledgerLabel(QString(), 14, 400, ChatAppColors::textSecondary());
    stateText_->setObjectName(QStringLiteral("ledgerPageState"));
    stateText_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(stateText_);
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("ledgerBigNumber"));
    header->setStyleSheet(QStringLiteral("#ledgerBigNumber{border-bottom:1px solid %1;}").arg(ChatAppColors::border().name()));
    auto* hl = new QVBoxLayout(header);
    hl->setContentsMargins(16, 10, 16, 12);
    sentence_ = ledgerLabel(QString(), 13, 400, ChatAppColors::textSecondary());
    sentence_->setObjectName(QStringLiteral("ledgerBalanceSentence"));
    sentence_->setAlignment(Qt::AlignCenter);
    amount_ = ledgerLabel(QString(), 30, 800, ChatAppColors::textPrimary(), false);
    amount_->setObjectName(QStringLiteral("ledgerBalanceAmount"));
    amount_->setAlignment(Qt::AlignCenter);
    uncounted_ = ledgerLabel(QString(), 12, 400, ChatAppColors::textMuted());
    uncounted_->setObjectName(QStringLiteral("ledgerUncountedNote"));
    uncounted_->setAlignment(Qt::AlignCenter);
    hl->addWidget(sentence_);
    hl->addWidget(amount_);
    hl->addWidget(uncounted_);
    col->addWidget(header);
    auto* bannerBox = new QWidget;
    banners_ = new QVBoxLayout(bannerBox);
    banners_->setContentsMargins(12, 8, 12, 0);
    col->addWidget(bannerBox);
    model_ = new LedgerLinesModel;
    model_->setParent(this);
    lines_ = new QListView;
    lines_->setObjectName(QStringLiteral("ledgerLines"));
    lines_->setModel(model_);
    auto* delegate = new LedgerLinesDelegate;
    delegate->setParent(lines_);
    // The delegate's callbacks hold the screen through a QPointer and test it before use. They
    // also drop the press while a step is running, because approve and reject are painted in the
    // rows and have no button of their own that could be disabled.
    QPointer<ChatLedgerPageScreen> self(this);
    delegate->onApprove = [self](const ChatLedgerLineDto& l) {
        if (!self || self->busy_) return;
        self->run(ledgerApproveThenTap(self->repo(), l.id), tr2(QStringLiteral(u"اعتمدتها"), QStringLiteral("Approved")));
    };
    delegate->onReject = [self](const ChatLedgerLineDto& l) {
        if (self && !self->busy_) self->rejectLine(l);
    };
    lines_->setItemDelegate(delegate);
    model_->setImages(std::make_shared<ChatAttachmentImages>(container_));
    // An image that arrives later can change how tall its row is, and rows here do not share one
    // size. The layout is therefore run again before the repaint; a repaint alone would keep the
    // old row heights.
    connect(model_->images(), &ChatAttachmentImages::changed, lines_, [this] {
        lines_->doItemsLayout();
        lines_->viewport()->update();
    });
    lines_->setFrameShape(QFrame::NoFrame);
    lines_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lines_->setSelectionMode(QAbstractItemView::NoSelection);
    lines_->setUniformItemSizes(false);
    lines_->setResizeMode(QListView::Adjust);
    lines_->setContextMenuPolicy(Qt::CustomContextMenu);
    lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines_->viewport()->setAutoFillBackground(false);
    connect(lines_, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex i = lines_->indexAt(at);
        if (!i.isValid() || busy_ || !page_) return;
        // A model row is not a line index, since separators take up rows too. The separator test
        // has to come first, and only then is r.line used as the index into the page's lines. For
        // example, a separator in row 0 would put the first line in row 1.
        const LedgerLineRow& r = model_->row(i.row());
        if (!r.separator) lineActions(model_->page().lines[size_t(r.line)]);
    });
    // The painted approve and reject by keys and for a screen reader; the menu key opens the
    // line's actions, as the context menu does.
    lines_->setAccessibleName(tr2(QStringLiteral(u"سطور الدفتر"), QStringLiteral("Notebook lines")));
    // Gives the painted buttons a form that keys and screen readers can reach. The first function
    // lists a row's actions, the second carries one out by its key, and the last opens the line's
    // menu and tells whether it did. Each checks the row against the model again, because the list
    // can be refilled between listing an action and using it.
    PaintedListAccess::attach(
        lines_, {[this](const QModelIndex& i) {
                     std::vector<PaintedRowAction> out;
                     if (!page_ || i.row() >= model_->rowCount()) return out;
                     const LedgerLineRow& r = model_->row(i.row());
                     if (r.separator) return out;
                     const ChatLedgerLineDto& l = model_->page().lines[size_t(r.line)];
                     // A line this side may not decide on offers no actions at all. While a step
                     // runs the actions stay listed but are disabled, so they do not vanish and
                     // come back during the wait.
                     if (!ledgerLineMayDecide(model_->page(), l)) return out;
                     out.push_back({QStringLiteral("ledgerApproveLine-") + l.id, tr2(QStringLiteral(u"اعتمدها"), QStringLiteral("Approve")), !busy_});
                     out.push_back({QStringLiteral("ledgerRejectLine-") + l.id, tr2(QStringLiteral(u"ليست صحيحة"), QStringLiteral("Not right")), !busy_});
                     return out;
                 },
                 [this, delegate](const QModelIndex& i, const QString& key) {
                     if (busy_ || !page_ || i.row() >= model_->rowCount() || model_->row(i.row()).separator) return;
                     // Copied, not referenced: approving goes through run() and setBusy() to
                     // rebuild(), which gives the model a new page while the handler is still
                     // working with this line.
                     const ChatLedgerLineDto line = model_->page().lines[size_t(model_->row(i.row()).line)];
                     // Goes through the same callbacks as a click on the painted button, so
                     // keyboard and mouse share one path. The prefixes must match those given out
                     // in the listing above; the id after the prefix is not read, as the row
                     // already names the line.
                     if (key.startsWith(QStringLiteral("ledgerApproveLine-")) && delegate->onApprove) delegate->onApprove(line);
                     else if (key.startsWith(QStringLiteral("ledgerRejectLine-")) && delegate->onReject) delegate->onReject(line);
                 },
                 {},
                 [this](const QModelIndex& i) {
                     if (busy_ || !page_ || i.row() >= model_->rowCount() || model_->row(i.row()).separator) return false;
                     lineActions(model_->page().lines[size_t(model_->row(i.row()).line)]);
                     return true;
                 }});
    col->addWidget(lines_, 1);
    // Shares the list's place and stretch. rebuild() shows exactly one of the two, depending on
    // whether the page has lines, so the visible one fills the space above the composer.
    empty_ = ledgerLabel(tr2(QStringLiteral(u"لا شيء في الدفتر بعد. اضغط مطوّلًا على رسالة في المحادثة واسحبها إلى «لي» أو «له»."),
                             QStringLiteral("Nothing in the notebook yet. Long-press a message in the chat and drag it into «Mine» or «Theirs».")),
                         14, 400, ChatAppColors::textSecondary());
    empty_->setObjectName(QStringLiteral("ledgerEmptyLines"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(24, 24, 24, 24);
    col->addWidget(empty_, 1);

    composer_ = new QFrame;
    composer_->setObjectName(QStringLiteral("ledgerComposer"));
    composer_->setStyleSheet(QStringLiteral("#ledgerComposer{border-top:1px solid %1;}").arg(ChatAppColors::border().name()));
    auto* cl = new QVBoxLayout(composer_);
    cl->setContentsMargins(12, 8, 12, 10);
    // The button and its note sit in one box so that rebuild() can hide them together when the
    // page cannot be settled now, while the entry field below stays.
    settleBox_ = new QWidget;
    auto* sl = new QVBoxLayout(settleBox_);
    sl->setContentsMargins(0, 0, 0, 0);
    settleButton_ = new LedgerButton(tr2(QStringLiteral(u"خالصين"), QStringLiteral("Settled")));
    settleButton_->setObjectName(QStringLiteral("ledgerSettleButton"));
    settleButton_->setIconName(QStringLiteral("check"));
    // Only the page is tested here; settle() itself turns away a second press while a step or an
    // earlier settle request is still running.
    settleButton_->setAction([this] {
        if (!page_) return;
        settle(tr2(QStringLiteral(u"أُرسل طلب «خالصين»"), QStringLiteral("Settle request sent")));
    });
    sl->addWidget(settleButton_);
    QLabel* settleNote = ledgerLabel(tr2(QStringLiteral(u"إذا ضغطتما كلاكما «خالصين» تُغلق الصفحة وتُحفظ في «دفاتر سابقة»، وتبدأ صفحة نظيفة."),
                                         QStringLiteral("When you both press «Settled» the page closes, is kept under «Past notebooks», and a clean page starts.")),
                                     11.5, 400, ChatAppColors::textSecondary());
    settleNote->setAlignment(Qt::AlignCenter);
    sl->addWidget(settleNote);
    cl->addWidget(settleBox_);
    auto* row = new QWidget;
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    composerField_ = new QPlainTextEdit;
    composerField_->setObjectName(QStringLiteral("ledgerComposerField"));
    composerField_->setPlaceholderText(tr2(QStringLiteral(u"اكتب مبلغًا… 500 ثمن الكابل"), QStringLiteral("Type an amount… 500 for the cable")));
    // A reader hears what the field is, then the hint its empty face shows.
    composerField_->setAccessibleName(tr2(QStringLiteral(u"سطر جديد في الدفتر"), QStringLiteral("New ledger line")));
    composerField_->setAccessibleDescription(composerField_->placeholderText());
    composerField_->setFixedHeight(44);
    composerField_->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;border:none;border-radius:14px;padding:6px;}")
                                      .arg(ChatAppColors::surfaceMuted().name()));
    setFieldInk(composerField_, ChatAppColors::textPrimary(), ChatAppColors::textSecondary());
    connect(composerField_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = composerField_->toPlainText();
        // Setting the text emits textChanged again, so this handler runs nested once with the
        // shortened text, which must be within 200 units for the nesting to end. setPlainText also
        // puts the cursor at the start; moving it to the end lets typing or pasting go on where it
        // was.
        if (t.size() > 200) {
            composerField_->setPlainText(ledgerCutUtf16(t, 200));
            composerField_->moveCursor(QTextCursor::End);
        }
        // The field grows with its text up to four lines: one line gives 28 + 18 = 46 pixels,
        // three give 82, and four or more stay at 100. The lower bound of 1 keeps an empty field
        // one line high.
        const int lines = std::clamp(int(composerField_->document()->lineCount()), 1, 4);
        composerField_->setFixedHeight(28 + 18 * lines);
    });
    // Makes one of the two buttons that write the typed line. The direction is fixed when the
    // button is made and handed to writeByHand() on each click, so the button alone decides who
    // owes whom.
    const auto pill = [this](const QString& label, const QColor& color, const QString& key, const QString& direction) {
        auto* b = new QPushButton(label);
        b->setObjectName(key);
        b->setMinimumHeight(40);
        // The tint strength 0.16 appears twice and must stay equal: once for the background that
        // is painted, and once for choosing a text colour that can be read on that background.
        b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border-radius:20px;font-weight:700;padding:0 14px;}"
                                        "QPushButton:disabled{color:%3;}")
                             .arg(ledgerPageAlpha(color, 0.16).name(QColor::HexArgb), readableOnTint(color, 0.16, ChatAppColors::palette()).name(),
                                  ledgerPageAlpha(color, 0.4).name(QColor::HexArgb)));
        connect(b, &QPushButton::clicked, this, [this, direction] {
            if (!busy_) writeByHand(direction);
        });
        return b;
    };
    // The direction is seen from this user's side: "Theirs" writes iOwe in the negative colour,
    // and "Mine" writes owesMe in the positive one. Swapping the constants would turn round the
    // meaning of every line written by hand.
    theirs_ = pill(tr2(QStringLiteral(u"له"), QStringLiteral("Theirs")), ChatAppColors::negative(), QStringLiteral("ledgerComposerTheirs"),
                   ledger_wire::iOwe);
    mine_ = pill(tr2(QStringLiteral(u"لي"), QStringLiteral("Mine")), ChatAppColors::positive(), QStringLiteral("ledgerComposerMine"),
                 ledger_wire::owesMe);
    // "Theirs" on the left and "Mine" on the right in both languages, like the lines.
    auto* pockets = new QWidget;
    // Fixes the order of the pair even when the rest of the row is mirrored for a right-to-left
    // language.
    pockets->setLayoutDirection(Qt::LeftToRight);
    auto* pl = new QHBoxLayout(pockets);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(theirs_);
    pl->addWidget(mine_);
    rl->addWidget(composerField_, 1);
    rl->addWidget(pockets);
    cl->addWidget(row);
    col->addWidget(composer_);
    stack_->addWidget(content);
    ledgerScreenPage(this, bar_, stack_);
    // The first rebuild runs with no page and shows the loading text, so the screen has a defined
    // state before the request is answered. The load then asks to end at the bottom of the list.
    rebuild();
    load(true);
}

std::shared_ptr<ChatLedgerRepository> ChatLedgerPageScreen::repo() const { return container_.read(chatLedgerRepositoryProvider); }

// Fetches the page and redraws. Callers may drop the returned task, because a QCoro coroutine
// keeps running without it; the screen can therefore be destroyed during the wait, and self is
// tested before any member is touched again. Errors are stored and not thrown, so callers that
// await this need no handler of their own.
QCoro::Task<void> ChatLedgerPageScreen::load(bool toEnd) {
    QPointer<ChatLedgerPageScreen> self(this);
    // A local share of the repository keeps it alive through the wait even if the screen goes away
    // meanwhile.
    std::shared_ptr<ChatLedgerRepository> r = repo();
    std::optional<ChatLedgerPageDto> result;
    std::exception_ptr failed;
    try {
        auto t = r->page(pageId_);
        result = co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    // A failed reload leaves page_ alone, so a page already on show stays with its last known
    // content. loadError_ reaches the user only while no page has ever been loaded, since
    // rebuild() reads it only in that case.
    if (result) {
        page_ = std::move(result);
        loadError_ = nullptr;
    } else {
        loadError_ = failed;
    }
    rebuild();
    // The optional still reports a value after being moved from; only its content has gone. This
    // test therefore still means that the load succeeded, but the content of result must not be
    // read here.
    if (result && toEnd) {
        // The list was refilled just now and has not been laid out yet, so its end is not known. A
        // zero timer scrolls on the next turn of the event loop. With the screen as context, the
        // call is dropped if the screen is destroyed first.
        QTimer::singleShot(0, this, [self] {
            if (self) self->lines_->scrollToBottom();
        });
    }
}

void ChatLedgerPageScreen::setBusy(bool busy) {
    busy_ = busy;
    // Disabled with the keyboard on it, a pocket would pass it on to the next pane (the
    // conversation list beside): it waits in the field, where the next line is written.
    if (busy && (theirs_->hasFocus() || mine_->hasFocus())) composerField_->setFocus(Qt::OtherFocusReason);
    // Has to follow the focus move: this call disables the two buttons, and by then the focus
    // would already have been passed on. Before the first page is loaded it only refreshes the
    // state text.
    rebuild();
}

// Sends the settle request, both for the side that asks first and for the side that confirms; only
// the words in done differ. It does not go through run(), because a money write has three outcomes
// (refused, done, unknown) where run() knows only success and failure.
QCoro::Task<void> ChatLedgerPageScreen::settle(QString done) {
    if (busy_ || settle_.busy() || !page_) co_return;
    QPointer<ChatLedgerPageScreen> self(this);
    setBusy(true);
    std::shared_ptr<ChatLedgerRepository> repository = repo();
    // The id is copied because page_ can be replaced by another load during the wait. The write
    // function captures its own copies of id and repository, so it does not depend on the screen.
    const QString pageId = page_->id;
    auto write = [repository, pageId](QString key) { return repository->settle(pageId, key); };
    settle_.setNewPaymentWords(&ledgerNewPaymentWords);
    auto t = settle_.run<ChatLedgerPageSummaryDto>({QStringLiteral("ledger_settle"), pageId, {}}, write);
    const MoneyWriteResult<ChatLedgerPageSummaryDto> r = co_await std::move(t);
    if (!self) co_return;
    // A refusal shows the error and leaves the page as it is. Any other outcome reloads, including
    // the unknown one: the request may have been carried out even though no answer says so, and
    // only a fresh page can show it.
    if (r.refused()) {
        showLedgerError(this, r.error);
    } else {
        showAppSnack(this, r.done() ? done : moneyOutcomeUnknownText());
        auto reload = load();
        co_await std::move(reload);
        if (!self) co_return;
    }
    setBusy(false);
}

// Runs one step from start to end: busy, wait, then message and reload, or the error. It does not
// test busy_, so callers have to keep a second step out before calling. A QCoro task starts when
// it is created, which means the action is already under way when it arrives here.
QCoro::Task<void> ChatLedgerPageScreen::run(QCoro::Task<void> action, std::optional<QString> done, bool toEnd) {
    QPointer<ChatLedgerPageScreen> self(this);
    setBusy(true);
    std::exception_ptr failed;
    try {
        co_await std::move(action);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    if (!failed) {
        if (done) showAppSnack(this, *done);
        // Awaited before busy is cleared, so the controls come back only once the new state of the
        // page is on show. After a failed action the page is not fetched again.
        auto t = load(toEnd);
        co_await std::move(t);
        if (!self) co_return;
    } else {
        showLedgerError(this, failed);
    }
    setBusy(false);
}

// Draws the whole screen from page_, busy_ and loadError_, and can be called at any time. Without
// a page it shows the state text and returns early, so everything after that point may rely on
// page_ being set.
void ChatLedgerPageScreen::rebuild() {
    const bool en = RuntimeLocalizations::isEnglish();
    if (!page_) {
        stack_->setCurrentIndex(0);
        stateText_->setText(loadError_ ? ledgerLoadFailedText(loadError_) : tr2(QStringLiteral(u"جارٍ التحميل…"), QStringLiteral("Loading…")));
        star_->hide();
        menu_->hide();
        return;
    }
    const ChatLedgerPageDto& p = *page_;
    stack_->setCurrentIndex(1);
    // The name keeps its own direction inside a sentence of the other language.
    const QString peer = bidi::isolate(ledgerPeerName(p));
    bar_->setTitle(peer.isEmpty() ? tr2(QStringLiteral(u"الدفتر"), QStringLiteral("The notebook"))
                                  : tr2(QStringLiteral(u"دفتر ") + peer, peer + QStringLiteral("'s notebook")));
    // A page keeps the default title in the language it was made in: either one is the default.
    const bool defaultTitle = p.title == ledgerDefaultPageTitle(true) || p.title == ledgerDefaultPageTitle(false);
    bar_->setSubtitle(defaultTitle ? QString() : p.title);
    star_->setVisible(p.isOpen());
    symbols::setGlyph(star_, p.isDefault ? u"star" : u"star_border", 20);
    star_->setToolTip(p.isDefault ? tr2(QStringLiteral(u"هذه صفحتك الافتراضيّة"), QStringLiteral("This is your default page"))
                                  : tr2(QStringLiteral(u"اجعلها الافتراضيّة"), QStringLiteral("Make it the default")));
    // Disabled on the default page too, so the star can make a page the default but cannot take
    // that away.
    star_->setEnabled(!p.isDefault && !busy_);
    // The chat look's own colours: the page may stand in either look whatever the window's is.
    star_->setStyleSheet(QStringLiteral("color:%1;")
                             .arg((p.isDefault ? goldInk(ChatAppColors::palette()) : ChatAppColors::textPrimary()).name()));
    menu_->show();
    // Each rebuild makes a new menu, because the items depend on the page's state. The new one is
    // a child of the button, as setMenu() does not take ownership.
    auto* menu = new QMenu(menu_);
    for (LedgerMenuItem item : ledgerMenuItemsFor(p)) {
        QString label;
        switch (item) {
        case LedgerMenuItem::remind: label = tr2(QStringLiteral(u"ذكّره بلطف"), QStringLiteral("Remind gently")); break;
        case LedgerMenuItem::settle: label = tr2(QStringLiteral(u"خالصين"), QStringLiteral("Settled")); break;
        case LedgerMenuItem::proof: label = tr2(QStringLiteral(u"ملفّ الإثبات"), QStringLiteral("Proof file")); break;
        case LedgerMenuItem::pages:
            label = tr2(QStringLiteral(u"كلّ الصفحات ودفاتر سابقة"), QStringLiteral("All pages and past notebooks"));
            break;
        case LedgerMenuItem::deletePage: label = tr2(QStringLiteral(u"احذف الصفحة"), QStringLiteral("Delete the page")); break;
        }
        QAction* a = menu->addAction(label);
        if (item == LedgerMenuItem::remind) a->setObjectName(QStringLiteral("ledgerRemindButton"));
        const int value = int(item);
        connect(a, &QAction::triggered, this, [this, value] { menuAction(value); });
    }
    // Deleted later and not at once: choosing an entry can lead through settle() and setBusy()
    // back to here while the old menu is still delivering that entry's signal.
    if (QMenu* old = menu_->menu()) old->deleteLater();
    menu_->setMenu(menu);

    // The sign is seen from this user. With a balance of 1500 the peer still owes; with -1500 this
    // user does; with 0 the sentence says so by itself and the amount is hidden.
    const MinorUnits balance = ledgerMinor(p.openBalanceMinor);
    if (balance == 0)
        sentence_->setText(tr2(QStringLiteral(u"لا شيء بينكما"), QStringLiteral("Nothing between you")));
    else if (balance > 0)
        sentence_->setText(tr2(QStringLiteral(u"الباقي لك عند ") + peer, peer + QStringLiteral(" still owes you")));
    else
        sentence_->setText(tr2(QStringLiteral(u"الباقي عليك لـ") + peer, QStringLiteral("You still owe ") + peer));
    amount_->setVisible(balance != 0);
    amount_->setText(ledgerAmount(p.openBalanceMinor, p.currency, en));
    QPalette ap = amount_->palette();
    ap.setColor(QPalette::WindowText, ledgerBalanceColor(p.openBalanceMinor));
    amount_->setPalette(ap);
    // The balance counts approved lines only; a line just written would otherwise seem lost.
    const qint64 uncounted = ledgerUncountedLines(p);
    uncounted_->setVisible(uncounted > 0);
    uncounted_->setText(tr2(QStringLiteral(u"يُحسب السطر في الرصيد بعد أن تعتمداه معًا؛ لم يُحسب بعد: ") + QString::number(uncounted),
                            QStringLiteral("A line counts in the balance once you both approve it; not counted yet: ") + QString::number(uncounted)));

    rebuildBanners();
    // The list receives busy_ together with the page, because its approve and reject are painted
    // and there is no child widget here to disable.
    model_->setPage(p, busy_);
    lines_->setVisible(!p.lines.empty());
    empty_->setVisible(p.lines.empty());
    composer_->setVisible(p.isOpen());
    // Depends on two conditions: the settle box lies inside the composer, so it is hidden on a
    // page that is not open, whatever this test says.
    settleBox_->setVisible(ledgerMaySettleNow(p));
    settleButton_->setBusy(busy_);
    theirs_->setEnabled(!busy_);
    mine_->setEnabled(!busy_);
}

// Clears the banners and builds them anew, so each button starts with the current busy state. It
// reads page_ without a test and may only be called once a page is loaded, as rebuild() does. The
// settle banner and the request banner are chosen independently, so both can stand at once, settle
// first.
void ChatLedgerPageScreen::rebuildBanners() {
    ledgerClearLayout(banners_);
    const ChatLedgerPageDto& p = *page_;
    // The name keeps its own direction inside a sentence of the other language.
    const QString peer = bidi::isolate(ledgerPeerName(p));
    const QString notYet = tr2(QStringLiteral(u"ليس بعد"), QStringLiteral("Not yet"));
    // A fresh button for each banner that needs one; the settled state needs none.
    // ledgerIgnoreResult turns the repository's task into the plain one that run() accepts.
    const auto cancelSettleButton = [this, notYet] {
        auto* b = new LedgerButton(notYet);
        b->setOutlined(true);
        b->setBusy(busy_);
        b->setAction([this] {
            if (page_) run(ledgerIgnoreResult(repo()->cancelSettle(page_->id)));
        });
        return b;
    };
    switch (ledgerSettleBannerOf(p)) {
    case LedgerSettleBanner::settled:
        banners_->addWidget(ledgerBanner(u"check_circle", ChatAppColors::positive(),
                                         tr2(QStringLiteral(u"خالصين منذ "), QStringLiteral("Settled since ")) + ledgerTime(p.settledAt),
                                         QStringLiteral("ledgerSettledBanner"), {}));
        break;
    case LedgerSettleBanner::askedByPeer: {
        auto* confirm = new LedgerButton(tr2(QStringLiteral(u"خالصين"), QStringLiteral("Settled")));
        confirm->setObjectName(QStringLiteral("ledgerSettleConfirm"));
        confirm->setIconName(QStringLiteral("touch_app"));
        confirm->setBusy(busy_);
        confirm->setAction([this] {
            if (page_)
                settle(tr2(QStringLiteral(u"خالصين. حُفظت الصفحة في «دفاتر سابقة»"),
                        QStringLiteral("Settled. The page is kept under «Past notebooks»")));
        });
        banners_->addWidget(ledgerBanner(u"check_circle", ChatAppColors::positive(),
                                         tr2(peer + QStringLiteral(u" يقول: خالصين. أكّد أنت أيضًا"),
                                             peer + QStringLiteral(" says: settled. Confirm too")),
                                         QStringLiteral("ledgerSettleAskedByPeer"), {confirm, cancelSettleButton()}));
        break;
    }
    case LedgerSettleBanner::askedByMe:
        banners_->addWidget(ledgerBanner(u"hourglass_empty", ChatAppColors::warning(),
                                         tr2(QStringLiteral(u"طلبتَ «خالصين»، وننتظر ") + peer,
                                             QStringLiteral("You asked to settle. Waiting for ") + peer),
                                         QStringLiteral("ledgerSettleAskedByMe"), {cancelSettleButton()}));
        break;
    case LedgerSettleBanner::none:
        break;
    }
    if (p.pendingRequest) {
        // Copied for the button handlers, which fire later, when a reload may already have
        // replaced page_ and the request in it.
        const QString requestId = p.pendingRequest->id;
        if (!p.pendingRequest->requestedByMe) {
            auto* review = new LedgerButton(tr2(QStringLiteral(u"راجع واعتمد"), QStringLiteral("Review and approve")));
            review->setObjectName(QStringLiteral("ledgerOpenReviewButton"));
            QPointer<ChatLedgerPageScreen> self(this);
            // This button opens another screen and writes nothing itself, so it neither uses run()
            // nor shows a busy state. The callback reloads the page to pick up what was decided
            // there, without jumping to the end of the list.
            review->setAction([this, self, requestId] {
                ledgerPushThen(container_, AppRoutes::chatLedgerRequestPath(requestId), this, [self] {
                    if (self) self->load();
                });
            });
            banners_->addWidget(ledgerBanner(u"error_outline", ChatAppColors::warning(),
                                             tr2(QStringLiteral(u"أرسل لك الطرف الآخر سطورًا في هذه الصفحة. راجعها واعتمدها."),
                                                 QStringLiteral("The other person sent you lines on this page. Review and approve them.")),
                                             QString(), {review}));
        } else {
            auto* withdraw = new LedgerButton(tr2(QStringLiteral(u"اسحب الطلب"), QStringLiteral("Withdraw the request")));
            withdraw->setObjectName(QStringLiteral("ledgerCancelRequestButton"));
            withdraw->setOutlined(true);
            withdraw->setBusy(busy_);
            withdraw->setAction([this, requestId] { run(ledgerIgnoreResult(repo()->cancel(requestId))); });
            banners_->addWidget(ledgerBanner(u"error_outline", ChatAppColors::warning(),
                                             tr2(QStringLiteral(u"أرسلتها، وتنتظر اعتماد الطرف الآخر."),
                                                 QStringLiteral("You sent it; it awaits the other person’s approval.")),
                                             QString(), {withdraw}));
        }
    }
}

void ChatLedgerPageScreen::menuAction(int item) {
    if (!page_) return;
    switch (LedgerMenuItem(item)) {
    case LedgerMenuItem::remind: remind(); break;
    case LedgerMenuItem::settle:
        settle(tr2(QStringLiteral(u"أُرسل طلب «خالصين»"), QStringLiteral("Settle request sent")));
        break;
    case LedgerMenuItem::proof: proofSheet(); break;
    case LedgerMenuItem::pages: {
        // The list of pages is opened by conversation, not by page. The reload in the callback
        // brings in changes made there, and self is tested because this screen may be gone by
        // then.
        QPointer<ChatLedgerPageScreen> self(this);
        ledgerPushThen(container_, AppRoutes::chatLedgerPath(page_->conversationId), this, [self] {
            if (self) self->load();
        });
        break;
    }
    case LedgerMenuItem::deletePage: deletePage(); break;
    }
}
