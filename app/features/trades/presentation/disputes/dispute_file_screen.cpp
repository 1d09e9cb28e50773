/*
 * Builds the dispute page and redraws it from DisputeFileState. The constructor lays out a fixed
 * frame (title row, a stack of spinner, error and file pages, and the composer), ties the state's
 * changed signal to rebuild(), and schedules the first load. Button presses call the state's
 * coroutines, which emit changed and so come back through rebuild(); rebuildFile() then discards
 * and recreates everything on the file page. In the other direction the state asks this widget,
 * through DisputeFileUi, for what needs a screen: notices, photo picking and the appeal reason.
 */
#include "app/features/trades/presentation/widgets/trade_label.h"
#include "app/features/trades/presentation/disputes/dispute_file_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/page_header.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/trades/presentation/disputes/dispute_media.h"
#include "app/features/trades/presentation/disputes/dispute_opening.h"
#include "app/features/trades/presentation/disputes/dispute_rating_slot.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "app/core/money/display_formats.h"

namespace {

}  // namespace

// The container is kept by reference and read again long after construction (navigation,
// arbitrator rating, video opening), so it must outlive the screen.
DisputeFileScreen::DisputeFileScreen(di::ProviderContainer& container, QString tradeId, std::optional<Trade> initial,
                                     QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("DisputeFileScreen"));
    DisputeFileDeps deps;
    deps.trades = container.read(tradeRepositoryProvider);
    deps.dealV2 = container.read(dealV2RepositoryProvider);
    di::ProviderContainer* c = &container;
    // The phone number is read from the auth state on each call, not captured once, so a change of
    // user is picked up the next time the state works out the role. With no user it is an empty
    // string.
    deps.userPhone = [c] {
        const AuthState& s = c->read(currentAuthStateProvider);
        return s.user ? s.user->phoneNumber : QString();
    };
    // This widget is passed twice: as the DisputeFileUi that answers prompts and as the QObject
    // parent that owns the state. The deps must be complete by now, because the state's
    // constructor already calls userPhone when an initial trade is given.
    state_ = new DisputeFileState(std::move(tradeId), std::move(initial), deps, this, this);
    // Created once for the screen's lifetime and shared by the evidence grid, the inspection strip
    // and the picture viewer, so it survives the rebuilds that throw those widgets away.
    media_ = std::make_shared<DisputeMediaCache>(container.read(disputeMediaLoaderProvider));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 8);
    // The way back stands in the title's row, at its reading start, when a page lies below.
    back_ = titleRowBackButton(layoutDirection(), QStringLiteral("disputeFileBack"));
    // Hidden until rebuild() has asked the router whether there is a page to go back to.
    back_->setVisible(false);
    connect(back_, &QPushButton::clicked, this, [this] { deal_nav::back(deal_nav::routerOf(container_), QStringLiteral("trades")); });
    bar->addWidget(back_);
    bar->addWidget(tradeLabel(tr2(QStringLiteral("ملف النزاع"), QStringLiteral("Dispute file")), true), 1);
    refresh_ = new QPushButton();
    symbols::setGlyph(refresh_, u"refresh", 20);
    refresh_->setObjectName(QStringLiteral("disputeFileRefresh"));
    refresh_->setToolTip(tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")));
    // A flat icon, as the deal page's own refresh.
    refresh_->setFlat(true);
    refresh_->setFixedSize(36, 36);
    connect(refresh_, &QPushButton::clicked, this, [this] { state_->load(); });
    bar->addWidget(refresh_);
    root->addLayout(bar);

    body_ = new QStackedWidget;
    auto* loading = new QWidget;
    auto* ll = new QVBoxLayout(loading);
    auto* spinner = new QProgressBar;
    // A range of 0 to 0 puts QProgressBar in its busy mode, which shows activity without a
    // percentage.
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(120);
    ll->addStretch();
    ll->addWidget(spinner, 0, Qt::AlignHCenter);
    ll->addStretch();
    auto* errorPage = new QWidget;
    auto* el = new QVBoxLayout(errorPage);
    el->addStretch();
    QLabel* scales = tradeLabel(QString());
    symbols::setGlyph(scales, u"gavel", 40);
    el->addWidget(scales, 0, Qt::AlignHCenter);
    error_ = tradeLabel(QString());
    error_->setObjectName(QStringLiteral("disputeFileError"));
    error_->setAlignment(Qt::AlignCenter);
    el->addWidget(error_);
    auto* retry = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Try again")));
    retry->setObjectName(QStringLiteral("disputeFileRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { state_->load(); });
    el->addWidget(retry, 0, Qt::AlignHCenter);
    el->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(16, 8, 16, 16);
    scroll->setWidget(content);
    // rebuild() picks pages by number, so this order is fixed: 0 is the spinner, 1 the error and 2
    // the file. QStackedWidget shows the first page added, which makes the spinner the starting
    // view.
    body_->addWidget(loading);
    body_->addWidget(errorPage);
    body_->addWidget(scroll);
    root->addWidget(body_, 1);

    composer_ = new QWidget;
    auto* cl = new QHBoxLayout(composer_);
    cl->setContentsMargins(12, 8, 12, 12);
    field_ = new QPlainTextEdit;
    field_->setObjectName(QStringLiteral("disputeFileComposerField"));
    alignWithReading(field_);
    field_->setMaximumHeight(80);
    // Caps the message at 3000 UTF-16 units. setPlainText fires textChanged again from inside this
    // handler, but the nested call ends it: 3001 units are cut to 3000, and 3000 is no longer
    // greater than the limit.
    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        if (field_->toPlainText().size() > 3000) field_->setPlainText(field_->toPlainText().left(3000));
    });
    send_ = new QPushButton;
    send_->setObjectName(QStringLiteral("disputeFileSendButton"));
    connect(send_, &QPushButton::clicked, this, [this] { sendComposer(); });
    cl->addWidget(field_, 1);
    cl->addWidget(send_);
    root->addWidget(composer_);

    connect(state_, &DisputeFileState::changed, this, &DisputeFileScreen::rebuild);
    // Called once by hand so the composer, the send button and the back button get their texts and
    // visibility before the state has emitted anything.
    rebuild();
    QPointer<DisputeFileState> s = state_;
    // A zero timer fires on the next turn of the event loop, after the constructor has returned
    // and the caller has had a chance to place the page. The state is the timer's context object,
    // so the load is dropped if the screen is destroyed first.
    QTimer::singleShot(0, state_, [s] {
        if (s) s->load();
    });
}

// Brings the whole page in line with the state, and runs on each changed signal, often in the
// middle of one of the state's coroutines. It only reads from the state; calling load() or send()
// from here would emit changed again and re-enter it.
void DisputeFileScreen::rebuild() {
    // Asked again on each rebuild, since the answer depends on where the page sits in the router's
    // stack at that moment. Without a router the button keeps the visibility it had.
    if (AppRouter* r = deal_nav::routerOf(container_)) back_->setVisible(r->canPop());
    const std::optional<DisputeFile>& file = state_->file();
    refresh_->setEnabled(!state_->loading());
    // A loaded file wins over both loading and error: the spinner and the error page are used only
    // while there is no file, so a failed refresh does not wipe what the user is reading. If none
    // of the three cases holds, the stack stays on its current page.
    if (state_->loading() && !file) body_->setCurrentIndex(0);
    else if (state_->errorCode() && !file) {
        error_->setText(dispute_rules::fileErrorMessage(*state_->errorCode()));
        body_->setCurrentIndex(1);
    } else if (file) {
        body_->setCurrentIndex(2);
        rebuildFile(*file);
    }
    // Hides the composer before the first file arrives as well as after the dispute stops being
    // active.
    const bool active = file && dispute_rules::isActive(file->status);
    composer_->setVisible(active);
    const bool formal = state_->formalReply();
    // An unknown role is tested first. In that case composerEnabled() is false too, so the
    // placeholder doubles as the explanation for the disabled field.
    field_->setPlaceholderText(!state_->myRole() ? tr2(QStringLiteral("لم يتضح دورك في هذه الصفقة بعد."), QStringLiteral("Your side in this deal is not known yet."))
                               : formal ? tr2(QStringLiteral("اكتب ردّك الرسمي على النزاع…"), QStringLiteral("Write your formal reply to the dispute…"))
                                        : tr2(QStringLiteral("أضف توضيحًا إلى ملف النزاع…"), QStringLiteral("Add a clarification to the dispute file…")));
    field_->setEnabled(state_->composerEnabled());
    // The button is also blocked while a message is on its way, and its label turns to an
    // ellipsis; send() refuses a second call in that time as well.
    send_->setEnabled(state_->composerEnabled() && !state_->sending());
    send_->setText(state_->sending() ? QStringLiteral("…") : formal ? tr2(QStringLiteral("أرسل الردّ"), QStringLiteral("Send reply"))
                                                                   : tr2(QStringLiteral("إرسال"), QStringLiteral("Send")));
    // As tall as a button of the product, its corners rounded as the others'.
    send_->setStyleSheet((formal ? QStringLiteral("QPushButton{background: #E26B6B; color: white;") : QStringLiteral("QPushButton{background: #AF8B3A; color: #0B0E14;")) +
                         QStringLiteral("border:none;border-radius:12px;padding:0 18px;font-weight:bold;min-height:44px;}"
                                        "QPushButton:disabled{background:#3A3F4B;color:#8C95A7;}"));
}

// Recreates the page from the top down in reading order: timeline, reply banner, verdict,
// discussion, evidence, inspection media, details. No widget in list_ survives from one call to
// the next, so no pointer to one may be stored in a member.
void DisputeFileScreen::rebuildFile(const DisputeFile& file) {
    // takeAt hands over the layout item but not its widget, so each is disposed of separately. The
    // widget needs deleteLater because this can run inside its own clicked signal: the appeal
    // button calls requestAppeal(), which emits changed at once, and a direct delete would destroy
    // the button while it is still emitting. Hiding and unparenting take it off the page without
    // waiting for that deferred delete.
    while (QLayoutItem* item = list_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<DisputePartyRole> me = state_->myRole();
    const QString currency = state_->currency();
    const bool decided = disputeFileStatusIsDecided(file.status);

    // Timeline.
    const int reached = dispute_rules::timelineReached(file.status);
    // The index in this array is the step number compared with timelineReached() below, so the
    // order matters. The second step changes its wording when the dispute ended by automatic
    // refund, as there was no reply to show.
    const QString names[] = {tr2(QStringLiteral("فتح النزاع"), QStringLiteral("Dispute opened")),
                             file.status == DisputeFileStatus::autoRefunded ? tr2(QStringLiteral("بلا ردّ"), QStringLiteral("No reply"))
                                                                            : tr2(QStringLiteral("ردّ البائع"), QStringLiteral("Seller's reply")),
                             tr2(QStringLiteral("المراجعة"), QStringLiteral("Review")), tr2(QStringLiteral("القرار"), QStringLiteral("Verdict"))};
    auto* timeline = new QWidget;
    timeline->setObjectName(QStringLiteral("disputeFileTimeline"));
    auto* tl = new QHBoxLayout(timeline);
    for (int i = 0; i < 4; ++i) {
        // For an undecided file with reached at 2, steps 0 and 1 get a check, step 2 is the
        // current one and step 3 stays an empty circle. Once decided, reached is ignored and all
        // four count as done.
        const bool done = decided || i < reached;
        const bool current = !decided && i == reached;
        QStringView mark = done ? u"check" : current ? u"radio_button_checked" : u"radio_button_unchecked";
        // Overrides only the symbol, turning the missing reply into a cross; the colour still
        // follows done and current.
        if (i == 1 && file.status == DisputeFileStatus::autoRefunded) mark = u"close";
        QLabel* step = tradeLabel(QString(), current || done, done ? "#E26B6B" : current ? "#F5F7FA" : "#8C95A7");
        symbols::setWithIcon(step, mark, names[i]);
        tl->addWidget(step);
    }
    list_->addWidget(timeline);

    // Shown only while the seller's reply is outstanding. The remaining time is worked out from
    // the deadline and the moment of this rebuild, and goes into the banner as plain text.
    if (file.status == DisputeFileStatus::open) {
        const bool seller = me == DisputePartyRole::seller;
        const QString remaining = dispute_rules::respondBannerRemaining(file.sellerDeadline, now);
        auto* banner = new QWidget;
        banner->setObjectName(QStringLiteral("disputeFileRespondBanner"));
        auto* bl = new QVBoxLayout(banner);
        bl->addWidget(tradeLabel((seller ? tr2(QStringLiteral("مطلوب ردّك الرسمي الآن — "), QStringLiteral("Your formal reply is required now — "))
                                                                 : tr2(QStringLiteral("بانتظار ردّ البائع — "), QStringLiteral("Awaiting the seller's reply — "))) +
                                       remaining,
                                   true, seller ? "#E26B6B" : "#F5F7FA"));
        bl->addWidget(tradeLabel(seller ? tr2(QStringLiteral("اكتب ردّك في صندوق الرسائل بالأسفل. إن انقضت المهلة دون ردّ يُحسم النزاع دون سماعك: يُردّ المبلغ للمشتري إن لم تكن سلّمته، ويحكم فيه محكّم إن كان قد استلم."),
                                                QStringLiteral("Write your reply in the message box below. If the deadline passes with no reply, the dispute is decided without you: the buyer is refunded if you had not delivered, and an arbitrator decides if he received it."))
                                          : tr2(QStringLiteral("إن انقضت المهلة دون ردّ من البائع: يُردّ إليك مالك تلقائيًّا إن لم تكن استلمت شيئًا، وإن كانت السلعة عندك يحكم في النزاع محكّم. مالك محفوظ حتى الحكم."),
                                                QStringLiteral("If the deadline passes with no reply from the seller: you are refunded automatically if you received nothing, and an arbitrator decides if the item is with you. Your money stays held until then."))));
        banner->setStyleSheet(seller ? QStringLiteral("background: #2A1416;") : QStringLiteral("background: #2A2014;"));
        list_->addWidget(banner);
    }

    // The card covers two situations: a decided dispute, and a ruling that has been issued but not
    // executed. rulingPending() selects the heading and, further down, the wording about when
    // money moves.
    if (decided || file.rulingPending()) {
        auto* card = new QWidget;
        card->setObjectName(QStringLiteral("disputeFileVerdict"));
        // Scoped by object name because a bare rule in Qt style sheets also applies to child
        // widgets, and each label inside the card would get its own border.
        card->setStyleSheet(QStringLiteral("#disputeFileVerdict { border: 1px solid #AF8B3A; }"));
        auto* vl = new QVBoxLayout(card);
        vl->addWidget(tradeLabel((file.rulingPending() ? tr2(QStringLiteral("صدر الحكم — ولم يُنفَّذ بعد"), QStringLiteral("A ruling was issued — not carried out yet"))
                                                                               : tr2(QStringLiteral("صدر قرار النزاع"), QStringLiteral("The verdict has been issued"))),
                                   true));
        vl->addWidget(tradeLabel(dispute_rules::resolutionLabel(file.effectiveResolutionType())));
        const bool seller = me == DisputePartyRole::seller;
        vl->addWidget(tradeLabel(tr2(QStringLiteral("قيمة الصفقة: "), QStringLiteral("Deal value: ")) + moneyRun(dispute_rules::verdictMoney(file.amountMinor, currency))));
        // This line and the next pick opposite amounts for the two sides. With a sellerAmount of
        // 300 and a buyerAmount of 700, the seller reads 300 as their own share and 700 as the
        // other party's; the buyer reads them the other way round.
        vl->addWidget(tradeLabel(tr2(QStringLiteral("نصيبك من القرار: "), QStringLiteral("Your share of the verdict: ")) +
                                       moneyRun(dispute_rules::verdictMoney(seller ? file.sellerAmount : file.buyerAmount, currency)),
                                   true, "#4DD2B5"));
        vl->addWidget(tradeLabel(tr2(QStringLiteral("نصيب الطرف الآخر: "), QStringLiteral("The other party's share: ")) +
                                   moneyRun(dispute_rules::verdictMoney(seller ? file.buyerAmount : file.sellerAmount, currency))));
        // Both conditions are needed before dereferencing: a pending ruling may come without an
        // execution date, and then the general wording in the else branch is used instead of a
        // promise tied to a day.
        if (file.rulingPending() && file.rulingExecutesAt) {
            const QString d = dispute_rules::shortDate(*file.rulingExecutesAt);
            vl->addWidget(tradeLabel(tr2(QStringLiteral("لا يتحرّك المال قبل ") + d + QStringLiteral(". إن رأيت الحكم ظالمًا فاطعن قبل هذا الموعد، ويُنفَّذ بعد قرار CorvelPay في طعنك."),
                                           QStringLiteral("No money moves before ") + d + QStringLiteral(". If you find the ruling unfair, appeal before then; it is carried out after Corvel decides your appeal.")),
                                       false, "#A8B0C0"));
        } else {
            vl->addWidget(tradeLabel(tr2(QStringLiteral("نصيبك يصل إلى محفظة الضمان لديك فور التنفيذ — راجع سجل محفظتك."),
                                           QStringLiteral("Your share reaches your escrow wallet as soon as the verdict is executed — check your wallet log.")),
                                       false, "#A8B0C0"));
        }
        if (file.appeal) vl->addWidget(tradeLabel(dispute_rules::appealLine(*file.appeal), false, "#E59B47"));
        // Separate from the appeal line above: that one reports an appeal that exists, while this
        // one depends on canRequestAppeal(). The button is disabled from the press until the
        // request ends, since the state sets its appealing flag before it opens the sheet.
        if (file.canRequestAppeal()) {
            auto* appeal = new IconLabelButton(u"replay", tr2(QStringLiteral("طلب استئناف على القرار"), QStringLiteral("Request an appeal against the verdict")));
            appeal->setObjectName(QStringLiteral("disputeFileAppealButton"));
            appeal->setEnabled(!state_->appealing());
            connect(appeal, &QPushButton::clicked, this, [this] { state_->requestAppeal(); });
            vl->addWidget(appeal);
            if (file.appealWindowExpiresAt)
                vl->addWidget(tradeLabel(tr2(QStringLiteral("نافذة الاستئناف مفتوحة حتى "), QStringLiteral("The appeal window is open until ")) +
                                           dispute_rules::shortDate(*file.appealWindowExpiresAt)));
        }
        list_->addWidget(card);
        // Sits inside the verdict branch, so rating is offered only together with the verdict
        // card.
        if (file.canRateArbitrator()) {
            auto* rate = new IconLabelButton(u"star", tr2(QStringLiteral("قيّم المحكّم"), QStringLiteral("Rate the arbitrator")));
            rate->setObjectName(QStringLiteral("disputeRateArbitrator"));
            // Copied for the click handler, which runs after this function has returned; by then a
            // reload may have replaced the file that the parameter refers to.
            const QString disputeId = file.id;
            connect(rate, &QPushButton::clicked, this, [this, disputeId] {
                // The provider holds a callable that may be empty, and it is looked up at the
                // moment of the click. With nothing installed the user gets the coming soon
                // notice.
                const DisputeArbitratorRating& open = container_.read(disputeArbitratorRatingProvider);
                if (open) open(this, container_, disputeId);
                else showComingSoonNotice(this);
            });
            list_->addWidget(rate);
        }
    }

    list_->addWidget(tradeLabel(tr2(QStringLiteral("سجل النقاش الرسمي"), QStringLiteral("Official discussion log")), true));
    list_->addWidget(tradeLabel(tr2(QStringLiteral("ما يُكتب هنا يقرؤه الطرفان والمحكّم ويُعتمد في القرار."),
                                      QStringLiteral("Whatever is written here is read by both parties and the arbitrator, and it counts towards the verdict.")),
                                  false, "#A8B0C0"));
    // An empty log gets a note in place of bubbles, and the loop below then adds nothing.
    if (file.messages.empty()) list_->addWidget(tradeLabel(tr2(QStringLiteral("لا رسائل بعد."), QStringLiteral("No messages yet.")), false, "#8C95A7"));
    for (const DisputeMessageItem& m : file.messages) {
        // One label holds the sender, the date if the message has one, and then the text on a new
        // line. The sender's wording depends on the viewer's role, which is why me is passed
        // along.
        auto* bubble = tradeLabel(dispute_rules::senderLabel(m.senderRole, me) +
                                    (m.createdAt ? QStringLiteral("  ") + dispute_rules::shortDate(*m.createdAt) : QString()) + QStringLiteral("\n") + m.message);
        bubble->setMaximumWidth(300);
        const bool admin = m.senderRole == DisputePartyRole::admin;
        // The test on me guards the dereference: with an unknown role no message is taken as the
        // user's own. Admin messages are excluded because they have their own centred style.
        const bool mine = me && m.senderRole == *me && !admin;
        bubble->setStyleSheet(admin ? QStringLiteral("background: #2A2314; border: 1px solid #AF8B3A; padding: 6px;")
                              : mine ? QStringLiteral("background: #3A3120; padding: 6px;")
                                     : QStringLiteral("background: #1C212B; padding: 6px;"));
        // Fixed sides of the screen, not mirrored.
        list_->addWidget(bubble, 0, admin ? Qt::AlignHCenter : mine ? Qt::AlignAbsolute | Qt::AlignLeft : Qt::AlignAbsolute | Qt::AlignRight);
    }

    list_->addWidget(tradeLabel(tr2(QStringLiteral("الأدلة المرفوعة"), QStringLiteral("Uploaded evidence")), true));
    list_->addWidget(tradeLabel(tr2(QStringLiteral("صور يرفعها الطرفان لدعم موقفيهما."), QStringLiteral("Photos uploaded by either party to support their case.")),
                                  false, "#A8B0C0"));
    if (file.evidence.empty())
        list_->addWidget(tradeLabel(tr2(QStringLiteral("لا أدلة مرفوعة بعد."), QStringLiteral("No evidence uploaded yet.")), false, "#8C95A7"));
    else
        list_->addWidget(new DisputeEvidenceGrid(file.evidence, me, media_, [this](const QString& url) { viewPicture(url); }));
    // Same condition as the composer: photos can be added only while the dispute is active. During
    // an upload the button shows an ellipsis and is disabled.
    if (dispute_rules::isActive(file.status)) {
        auto* add = new QPushButton(state_->uploading() ? QStringLiteral("…") : tr2(QStringLiteral("إضافة صور كأدلة"), QStringLiteral("Add photos as evidence")));
        add->setObjectName(QStringLiteral("disputeFileAddEvidenceButton"));
        add->setMinimumHeight(44);
        add->setEnabled(!state_->uploading());
        connect(add, &QPushButton::clicked, this, [this] { state_->addEvidence(); });
        list_->addWidget(add);
    }
    // The heading goes together with the strip, so a dispute without inspection media has no such
    // section, unlike the evidence above, which shows a note when empty.
    if (!file.inspectionMedia.empty()) {
        list_->addWidget(tradeLabel(tr2(QStringLiteral("وسائط الفحص (أُرفقت تلقائيًّا)"), QStringLiteral("Inspection media (attached automatically)")), true));
        list_->addWidget(tradeLabel(tr2(QStringLiteral("صور وفيديوهات فتح الطرد وفحص المنتج."),
                                          QStringLiteral("Photos and videos of the unboxing and the product inspection.")),
                                      false, "#A8B0C0"));
        list_->addWidget(buildDisputeInspectionStrip(file.inspectionMedia, media_, [this](const QString& url) { viewPicture(url); },
                                                     [this](const QString& url) { openVideo(url); }));
    }

    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("disputeFileInfo"));
    auto* il = new QVBoxLayout(info);
    il->addWidget(tradeLabel(tr2(QStringLiteral("بيانات النزاع"), QStringLiteral("Dispute details")), true));
    // Adds one "label: value" row to the details box. Callers test for missing values first, so a
    // row with nothing to say is left out.
    const auto line = [il](const QString& label, const QString& value) {
        il->addWidget(tradeLabel(label + QStringLiteral(": ") + value));
    };
    line(tr2(QStringLiteral("فاتح النزاع"), QStringLiteral("Opened by")),
         file.openedByRole == DisputePartyRole::seller ? tr2(QStringLiteral("البائع"), QStringLiteral("Seller")) : tr2(QStringLiteral("المشتري"), QStringLiteral("Buyer")));
    line(tr2(QStringLiteral("التصنيف"), QStringLiteral("Category")), dispute_rules::infoTypeLabel(file.disputeType));
    if (file.disputeReason && !file.disputeReason->isEmpty()) line(tr2(QStringLiteral("البيان"), QStringLiteral("Statement")), *file.disputeReason);
    if (file.openedAt) line(tr2(QStringLiteral("فُتح في"), QStringLiteral("Opened on")), dispute_rules::shortDate(*file.openedAt));
    // verdictMoney() answers with a dash when there is no amount to show, and that string is the
    // test here and for the fee below. If its placeholder changes, both comparisons must change
    // with it, or rows holding only the placeholder will appear.
    if (dispute_rules::verdictMoney(file.amountMinor, currency) != QStringLiteral("—"))
        line(tr2(QStringLiteral("المبلغ المجمّد"), QStringLiteral("Amount on hold")), moneyRun(dispute_rules::verdictMoney(file.amountMinor, currency)));
    // Left out once the dispute is decided, since the text speaks of a fee that is still being
    // held.
    if (!decided && dispute_rules::verdictMoney(file.arbHoldAmountMinor, currency) != QStringLiteral("—"))
        line(tr2(QStringLiteral("رسوم التحكيم المحجوزة"), QStringLiteral("Arbitration fee held")),
             moneyRun(dispute_rules::verdictMoney(file.arbHoldAmountMinor, currency)) +
                 tr2(QStringLiteral(" — يتحمّلها الخاسر ويستردّها الرابح"), QStringLiteral(" — paid by the losing side and refunded to the winner")));
    il->addWidget(tradeLabel(tr2(QStringLiteral("رسائل شات الصفقة ومرفقاته تظهر للمحكّم تلقائيًّا ضمن ملف النزاع — لا حاجة لنسخها هنا."),
                                   QStringLiteral("The deal chat's messages and attachments are shown to the arbitrator automatically inside the dispute file — there is no need to copy them here.")),
                               false, "#8C95A7"));
    list_->addWidget(info);
    // The stretch absorbs spare height and keeps the rows at the top. Its layout item has no
    // widget, which is why the loop below tests for null.
    list_->addStretch();
    // Rebuilt under a shown page: visible now rather than a turn of the event loop later.
    for (int i = 0; i < list_->count(); ++i)
        if (QWidget* w = list_->itemAt(i)->widget()) w->show();
}

// Hands the raw text to the state, which trims it and refuses an empty one. The field is cleared
// only on success, so after a failure the text is still there to send again.
QCoro::Task<void> DisputeFileScreen::sendComposer() {
    QPointer<DisputeFileScreen> self(this);
    auto task = state_->send(field_->toPlainText());
    const bool ok = co_await std::move(task);
    // send() can return true even when the page was closed while it was waiting, so success alone
    // does not mean field_ still exists; self has to be tested as well.
    if (self && ok) field_->clear();
}

void DisputeFileScreen::showSnack(const QString& text) { showAppSnack(this, text); }

QCoro::Task<std::vector<dispute_rules::EvidencePhoto>> DisputeFileScreen::pickImages(int maxCount) {
    auto task = pickEvidencePhotos(this, container_, maxCount + 5);
    co_return co_await std::move(task);
}

// Shows a bottom sheet and waits for it. The result is the trimmed reason, or nullopt if the sheet
// ended without a value, which requestAppeal() treats as a change of mind and sends nothing.
QCoro::Task<std::optional<QString>> DisputeFileScreen::appealReason() {
    // Captures nothing from the screen: the sheet, the field and the error label reach the inner
    // handlers as pointers to widgets of the sheet itself.
    AppSheetBuilder build = [](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("disputeAppealSheet"));
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(24, 16, 24, 24);
        l->addWidget(tradeLabel(tr2(QStringLiteral("طلب استئناف على القرار"), QStringLiteral("Request an appeal against the verdict")), true));
        l->addWidget(tradeLabel(tr2(QStringLiteral("يراجع فريق CorvelPay الاستئناف مرة واحدة؛ إن قُبل أُعيد النظر في قسمة المبلغ."),
                                      QStringLiteral("The Corvel Pay team reviews an appeal once; if it is accepted, the split of the amount is reconsidered."))));
        auto* field = new QPlainTextEdit;
        field->setObjectName(QStringLiteral("disputeAppealReasonField"));
        alignWithReading(field);
        field->setPlaceholderText(tr2(QStringLiteral("لماذا ترى القرار مجحفًا؟"), QStringLiteral("Why do you consider the verdict unfair?")));
        field->setMaximumHeight(90);
        // Same self-ending cut as in the composer, at 2000 units. The field is its own context
        // object, so the connection goes away with it.
        QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
            if (field->toPlainText().size() > 2000) field->setPlainText(field->toPlainText().left(2000));
        });
        l->addWidget(field);
        QLabel* error = tradeLabel(QString(), false, "#E26B6B");
        error->hide();
        l->addWidget(error);
        auto* submit = new QPushButton(tr2(QStringLiteral("تقديم الاستئناف"), QStringLiteral("Submit appeal")));
        submit->setObjectName(QStringLiteral("disputeAppealSubmitButton"));
        // An empty string from appealReasonError() means the text is acceptable; only then does
        // the sheet close and carry the text out as its result. Otherwise the sheet stays open
        // with the message shown, and the typed text is kept.
        QObject::connect(submit, &QPushButton::clicked, sheet, [sheet, field, error] {
            const QString problem = dispute_rules::appealReasonError(field->toPlainText());
            if (problem.isEmpty()) {
                sheet->close(field->toPlainText().trimmed());
                return;
            }
            error->setText(problem);
            error->show();
        });
        l->addWidget(submit);
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build), QColor(0xFF141821));
    const std::optional<QVariant> value = co_await std::move(task);
    if (!value) co_return std::nullopt;
    co_return value->toString();
}

// The screen is created without a parent, so whoever receives the pointer has to place it in a
// layout or delete it.
QWidget* buildDisputeFileScreen(di::ProviderContainer& container, const QString& tradeId, std::optional<Trade> initial) {
    return new DisputeFileScreen(container, tradeId, std::move(initial));
}

void DisputeFileScreen::viewPicture(const QString& url) { showDisputePictureViewer(this, media_, url); }

// The url is taken by value because the coroutine outlives the call: the handler's reference may
// be gone once it suspends, while a value parameter is stored in the coroutine frame.
QCoro::Task<void> DisputeFileScreen::openVideo(QString url) {
    QPointer<DisputeFileScreen> self(this);
    // Held as a shared pointer in the frame so the opener stays alive until the request has been
    // answered.
    std::shared_ptr<platform::SystemOpener> opener = container_.read(platform::systemOpenerProvider);
    auto open = opener->openLink(QUrl(url));
    const platform::OpenOutcome outcome = co_await std::move(open);
    // Only a failure is reported, and only if the page is still there to show the notice on.
    if (self && outcome != platform::OpenOutcome::opened)
        showSnack(tr2(QStringLiteral("تعذّر فتح الفيديو"), QStringLiteral("The video could not be opened")));
}
