/*
 * Provides the pieces that the creator market's screens share: buttons, messages, pictures, layout
 * rebuilding, a text sheet, payment errors, links out and the preview player. The longer jobs are
 * coroutines that guard their page with a QPointer, since it may close while a server or a dialog
 * is answering. Payment failures take one path: handlePayError() sorts them, payShortfall() works
 * out the missing amount, and a confirmed top-up opens the card checkout.
 */
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/core/money/display_formats.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/money_write.h"
#include "app/core/network/image_cache.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/core/widgets/remote_picture.h"
#include "app/core/widgets/sign_label.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/platform/network_video_player.h"
#include "app/platform/platform_providers.h"

namespace creator_ui {

QString genericFailure() { return tr2(QStringLiteral(u"تعذّر ذلك الآن، حاول بعد قليل."), QStringLiteral("That did not work now; try shortly.")); }
QString loadFailure() { return tr2(QStringLiteral(u"تعذّر التحميل. حاول مرّة أخرى."), QStringLiteral("Could not load. Try again.")); }
QString boughtText() {
    return tr2(QStringLiteral(u"تمّ الشراء. الفيديو النظيف جاهز للتنزيل."), QStringLiteral("Bought. The clean video is ready to download."));
}
QString sendLabel() { return tr2(QStringLiteral(u"أرسل"), QStringLiteral("Send")); }

QLabel* signText(const QString& value, qreal size, const QColor& color, Qt::Alignment alignment) {
    QLabel* l = signLabel(value, size, 400, color, QGuiApplication::layoutDirection());
    l->setWordWrap(true);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

// A given colour replaces the whole style, so size and weight are repeated here; left out, they
// would fall back to the defaults of AppTextStyle. The wider line spacing applies only to coloured
// text that may wrap.
AppText* text(const QString& value, qreal size, int weight, int maxLines, std::optional<QColor> color) {
    AppText* t = wallet_ui::text(value, size, weight, maxLines);
    if (color) {
        AppTextStyle s;
        s.size = size;
        s.weight = weight;
        s.color = *color;
        if (maxLines > 1) s.lineHeight = 1.5;
        t->setStyle(s);
    }
    return t;
}

QWidget* note(const QString& value) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("creatorNote"));
    panel->setStyleSheet(QStringLiteral("QFrame#creatorNote { border-radius: 14px; background: rgba(255,255,255,0.06); }"));
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(12, 12, 12, 12);
    l->addWidget(text(value, 12.5, 400, 8, kMuted));
    return panel;
}

QAbstractButton* goldButton(const QString& label, const QString& key, std::function<void()> action) {
    auto* b = new GoldCtaButton(label, std::move(action));
    if (!key.isEmpty()) b->setObjectName(key);
    return b;
}

namespace {

// An empty action is allowed and makes the click do nothing. The test is needed because calling an
// empty std::function throws.
QPushButton* creatorPlainButton(const QString& label, const QString& key, std::function<void()> action, QStringView icon, bool flat) {
    auto* b = new IconLabelButton(icon, label);
    if (!key.isEmpty()) b->setObjectName(key);
    b->setFlat(flat);
    b->setMinimumHeight(flat ? 36 : 44);
    if (!flat) b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #D4B074; border-radius: 12px; padding: 8px 14px; }"));
    QObject::connect(b, &QPushButton::clicked, b, [action] {
        if (action) action();
    });
    return b;
}

}  // namespace

QAbstractButton* outlinedButton(const QString& label, const QString& key, std::function<void()> action, QStringView icon) {
    return creatorPlainButton(label, key, std::move(action), icon, false);
}

QAbstractButton* textButton(const QString& label, const QString& key, std::function<void()> action, QStringView icon) {
    return creatorPlainButton(label, key, std::move(action), icon, true);
}

// The button appears only when action is set, and an empty actionLabel makes it say Retry. The
// market's failed load passes an action without a label and gets that word, while its empty list
// passes no action and gets no button.
QWidget* message(const QString& value, QStringView icon, std::function<void()> action, const QString& actionLabel, const QString& key) {
    auto* w = new QWidget;
    if (!key.isEmpty()) w->setObjectName(key);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(20, 20, 20, 20);
    l->addSpacing(32);
    if (!icon.isEmpty()) {
        auto* i = new QLabel;
        symbols::setGlyph(i, icon, 40);
        i->setStyleSheet(QStringLiteral("color: #9AA0AE;"));
        l->addWidget(i, 0, Qt::AlignHCenter);
        l->addSpacing(12);
    }
    AppText* t = text(value, 14, 400, 6, kMuted);
    t->setAlignment(Qt::AlignCenter);
    t->setObjectName(QStringLiteral("creatorMessageText"));
    l->addWidget(t);
    if (action) {
        l->addSpacing(12);
        l->addWidget(textButton(actionLabel.isEmpty() ? tr2(QStringLiteral(u"إعادة المحاولة"), QStringLiteral("Retry")) : actionLabel,
                                QStringLiteral("creatorMessageAction"), action),
                     0, Qt::AlignHCenter);
    }
    l->addStretch(1);
    return w;
}

QWidget* avatar(di::ProviderContainer& c, const std::optional<QString>& url, int px) {
    auto* picture = new RemotePicture(c.read(imageCacheProvider), url.value_or(QString()), px / 2.0, QColor(255, 255, 255, 20));
    picture->setFixedSize(px, px);
    picture->setPlaceholderIcon(QStringLiteral("person"), kMuted);
    return picture;
}

namespace {

// done is called only if a picture came and owner still lives, so the caller needs something to
// show until then, and for good if none comes. Holding images by value keeps the cache alive
// during the wait.
QCoro::Task<void> creatorLoadPicture(QPointer<QObject> owner, std::shared_ptr<ImageCache> images, QString url,
                                     std::function<void(QImage)> done) {
    auto task = images->load(url);
    const std::optional<QImage> image = co_await std::move(task);
    if (!owner || !image) co_return;
    done(*image);
}

}  // namespace

void loadPicture(QPointer<QObject> owner, std::shared_ptr<ImageCache> images, QString url, std::function<void(QImage)> done) {
    auto t = creatorLoadPicture(std::move(owner), std::move(images), std::move(url), std::move(done));
    Q_UNUSED(t);
}

// Each button shows the page at its own position, and the stack owns the pages from here on. The
// first button starts checked because a stack shows the first page added to it.
QWidget* tabbedPages(const std::vector<TabPage>& pages) {
    auto* w = new QWidget;
    auto* root = new QVBoxLayout(w);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 16, 4);
    auto* stack = new QStackedWidget;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        stack->addWidget(pages[i].page);
        auto* b = new QPushButton(pages[i].label);
        b->setObjectName(pages[i].key);
        b->setCheckable(true);
        // Auto-exclusion works among buttons with the same parent. They get w as their parent when
        // bar joins root after the loop.
        b->setAutoExclusive(true);
        b->setChecked(i == 0);
        const int index = int(i);
        QObject::connect(b, &QPushButton::clicked, stack, [stack, index] { stack->setCurrentIndex(index); });
        bar->addWidget(b);
    }
    root->addLayout(bar);
    root->addWidget(stack, 1);
    return w;
}

// Empties a layout, nested ones included, and leaves the layout itself ready for use. Widgets go
// through deleteLater() because the call can come from a click on one of them, as with the
// market's chips and its retry button; deleting at once would destroy the button while its signal
// is still being sent.
void clear(QLayout* layout) {
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        // A nested layout is its own item, so it is emptied here and freed by the delete below.
        // For a widget that delete frees only the item around it.
        if (QLayout* child = item->layout()) clear(child);
        delete item;
    }
}

// Replaces what layout holds while keeping the keyboard's place. build must fill this same layout
// before it returns, since the new widgets are shown and the focus is restored right after it.
void remakeKeepingKeyboard(QLayout* layout, const std::function<void()>& build) {
    QWidget* holder = layout->parentWidget();
    // Made before anything is hidden, because Qt takes the focus away from a widget that gets
    // hidden.
    KeptFocus keyboard(holder);
    // clear() only schedules the deletion, so without this the old widgets would stay on screen
    // beside the new ones until the event loop runs again.
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget()) w->hide();
    clear(layout);
    build();
    if (!holder || !holder->isVisible()) return;
    // Widgets added to a visible parent are not shown at once, and a hidden one cannot take the
    // focus, so they are shown now. One that build has shown or hidden itself carries the explicit
    // flag and is left as it is.
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget(); w && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    keyboard.restore();
    // A new row of chips starts at its start: once laid out, it scrolls to the one holding the keyboard.
    QTimer::singleShot(0, holder, [holder] {
        if (QWidget* at = QApplication::focusWidget(); at && holder->isAncestorOf(at)) a11y::scrollIntoSight(at, 8);
    });
}

void showCreatorError(QWidget* context, std::exception_ptr error, const QString& fallback) {
    if (!context) return;
    const auto server = ServerRefusals::forError(error, RuntimeLocalizations::localeCode());
    showAppSnack(context, server.value_or(fallback));
}

namespace {

QWidget* creatorAskTextSheet(ModalOverlay* sheet, const QString& hint, int minLength, const QString& title) {
    auto* body = new QWidget;
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(20, 20, 20, 24);
    l->setSpacing(12);
    l->addWidget(text(title, 17, 800));
    auto* field = new QPlainTextEdit;
    alignWithReading(field);
    field->setObjectName(QStringLiteral("creatorAskTextField"));
    field->setPlaceholderText(hint);
    field->setFixedHeight(4 * field->fontMetrics().lineSpacing() + 16);
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
        // At most 1000 characters.
        const QString t = field->toPlainText();
        // setPlainText() emits textChanged again. The second pass finds exactly 1000 and stops, so
        // the handler does not run in circles.
        if (t.size() > 1000) field->setPlainText(t.left(1000));
    });
    l->addWidget(field);
    // Blanks at the ends do not count towards minLength. With a minimum of 5, three letters
    // between spaces leave the sheet open and send nothing; five letters close it with the trimmed
    // text.
    l->addWidget(goldButton(sendLabel(), QStringLiteral("creatorAskTextSend"), [sheet, field, minLength] {
        const QString t = field->toPlainText().trimmed();
        if (t.size() >= minLength) sheet->close(t);
    }));
    return body;
}

}  // namespace

// Gives nullopt when the sheet is closed without sending. With a minLength of 0 the sent text may
// be empty, which is a different answer from nullopt.
QCoro::Task<std::optional<QString>> askText(QWidget* context, QString hint, int minLength, QString title) {
    auto task = showAppBottomSheet(context, [hint, minLength, title](ModalOverlay* sheet) {
        return creatorAskTextSheet(sheet, hint, minLength, title);
    });
    const std::optional<QVariant> r = co_await std::move(task);
    if (!r) co_return std::nullopt;
    co_return r->toString();
}

// Returns the missing amount in minor units when error is a refusal for a low balance, and nullopt
// for other errors. It rethrows because an exception_ptr does not show the type it holds. With
// 25000 required and 18000 available the result is 7000.
std::optional<qint64> payShortfall(std::exception_ptr error, const QString& requiredMinor) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const CreatorException& e) {
        if (e.code() != QStringLiteral("INSUFFICIENT_WALLET_BALANCE")) return std::nullopt;
        const auto whole = [](const json::Value& v) -> std::optional<qint64> {
            const auto s = ContractRead::anyTextOrNullOf(v);
            if (!s) return std::nullopt;
            bool ok = false;
            const qint64 n = s->toLongLong(&ok);
            return ok ? std::optional<qint64>(n) : std::optional<qint64>(0);
        };
        const auto* req = e.details().find(QStringLiteral("requiredMinor"));
        bool ok = false;
        // The figure in the error's details comes first; the caller's requiredMinor is used only
        // when the details have no such field.
        const qint64 required =
            req ? whole(*req).value_or(0) : [&] { const qint64 n = requiredMinor.toLongLong(&ok); return ok ? n : 0; }();
        const auto* avail = e.details().find(QStringLiteral("availableMinor"));
        const qint64 available = avail ? whole(*avail).value_or(0) : 0;
        // The result is at least 100: a gap of 50, or a reported balance that covers the price,
        // still gives 100.
        return std::max<qint64>(required - available, 100);
    } catch (...) {
    }
    return std::nullopt;
}

// The order of the tests matters. A cancelled prompt ends in silence. An unknown outcome is
// reported as unknown and stops there, before a top-up is offered, because the payment may have
// gone through. Only then is a short balance looked for, and what remains is shown as an ordinary
// error.
QCoro::Task<void> handlePayError(QPointer<QWidget> context, di::ProviderContainer* c, std::exception_ptr error, QString requiredMinor) {
    if (!context) co_return;
    if (moneyExitPromptCancelled(error)) co_return;
    if (moneyOutcomeOf(error) == MoneyOutcome::unknown && creatorErrorCode(error) == QStringLiteral("unavailable")) {
        showAppSnack(context, moneyOutcomeUnknownText());
        co_return;
    }
    const std::optional<qint64> shortfall = payShortfall(error, requiredMinor);
    if (!shortfall) {
        showCreatorError(context, error, genericFailure());
        co_return;
    }
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral(u"رصيدك لا يكفي"), QStringLiteral("Your balance is short"));
    // The amount in the question and the amount sent to the checkout both come from shortfall, so
    // the user agrees to the sum that is asked for.
    const QString amount = moneyRun(clipMoney(QString::number(*shortfall), QStringLiteral("EGP")));
    o.message = tr2(QStringLiteral(u"ينقصك ") + amount + QStringLiteral(u". اشحن المحفظة بالبطاقة ثم اشترِ."),
                    QStringLiteral("You are ") + amount + QStringLiteral(" short. Top up by card, then buy."));
    o.cancelLabel = tr2(QStringLiteral(u"إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral(u"اشحن بالبطاقة"), QStringLiteral("Top up by card"));
    o.accentColor = kGold;
    o.confirmColor = kGold;
    auto ask = showAppConfirmDialog(context, o);
    const bool yes = co_await std::move(ask);
    if (!yes || !context) co_return;
    // c is a plain pointer, so live tells after the money call whether the container can still be
    // used. The page is tested apart from it, through context.
    const di::LiveContainer live(c);
    try {
        // The top-up keeps its key in the session until a definite answer: a press after a lost
        // answer, from this or a page opened again, asks for the same checkout.
        MoneyWrite topUp(c->read(moneyIntentsProvider));
        std::shared_ptr<DepositRepository> deposits = c->read(depositRepositoryProvider);
        const QString amount = minorToPoundsWithCents(*shortfall);
        topUp.setNewPaymentWords(&creatorNewPaymentWords);
        // The action's text is the one creatorNewPaymentWords() compares with, so the two must
        // change together. The key handed to the first lambda has to travel with the request, or a
        // repeated press could not be matched to the earlier one.
        auto run = topUp.run<DepositIntent>(
            MoneyIntent{QStringLiteral("wallet_card_topup"), QString(), QString::number(*shortfall), QString()},
            [deposits, amount](QString key) { return deposits->createPaymentIntent(amount, std::nullopt, key); },
            [](std::exception_ptr e) { return depositMoneyOutcome(e); });
        MoneyWriteResult<DepositIntent> r = co_await std::move(run);
        if (!live) co_return;
        if (r.silent) co_return;
        if (r.error) std::rethrow_exception(r.error);
        const DepositIntent intent = r.value.value_or(DepositIntent{});
        // The card checkout opens only over https.
        const std::optional<QUrl> url = intent.openableUrl();
        if (!url) throw CreatorException(QStringLiteral("unavailable"));
        auto open = c->read(platform::systemOpenerProvider)->openLink(*url);
        co_await std::move(open);
        // The purchase is not repeated after the top-up, so this notice is what sends the user
        // back to the buy button.
        if (context)
            showAppSnack(context, tr2(QStringLiteral(u"بعد وصول الشحن اضغط «اشترِ» مرّة أخرى."),
                                      QStringLiteral("Once the top-up arrives, press buy again.")));
    } catch (...) {
        if (context) showCreatorError(context, std::current_exception(), genericFailure());
    }
}

// True only when the system reports the link as opened. A malformed address, a scheme other than
// https or a missing host gives false without reaching the opener.
QCoro::Task<bool> openOutside(di::ProviderContainer* c, QString url) {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.scheme() != QStringLiteral("https") || u.host().isEmpty()) co_return false;
    auto open = c->read(platform::systemOpenerProvider)->openLink(u);
    const platform::OpenOutcome o = co_await std::move(open);
    co_return o == platform::OpenOutcome::opened;
}

QCoro::Task<void> downloadClean(QPointer<QWidget> context, di::ProviderContainer* c, QString listingId) {
    const di::LiveContainer live(c);
    try {
        auto task = c->read(creatorRepositoryProvider)->downloadUrl(listingId);
        const QString url = co_await std::move(task);
        if (!live) co_return;
        // The clean file's link opens only over https.
        auto open = openOutside(c, url);
        const bool opened = co_await std::move(open);
        if (!opened && context) showAppSnack(context, genericFailure());
    } catch (...) {
        if (context) showCreatorError(context, std::current_exception(), genericFailure());
    }
}

QCoro::Task<void> shareText(QPointer<QWidget> context, di::ProviderContainer* c, QString value) {
    try {
        auto task = c->read(platform::shareServiceProvider)->shareText(context, value);
        co_await std::move(task);
    } catch (...) {
        if (context) showAppSnack(context, genericFailure());
    }
}

void openClip(di::ProviderContainer& c, const QString& listingId) { wallet_ui::pushLocation(c, AppRoutes::clipPath(listingId)); }
void openCreatorPage(di::ProviderContainer& c, const QString& publicId) {
    wallet_ui::pushLocation(c, AppRoutes::creatorPagePath(publicId));
}
void openRequest(di::ProviderContainer& c, const QString& requestId) {
    wallet_ui::pushLocation(c, AppRoutes::clipRequestPath(requestId));
}
void openOffers(di::ProviderContainer& c) { wallet_ui::pushLocation(c, QStringLiteral("/dravel/offers")); }
void openListingFlow(di::ProviderContainer& c) { wallet_ui::pushLocation(c, QStringLiteral("/dravel/list")); }

}  // namespace creator_ui

// When the address is refused or no player is made, the constructor stops with failed_ set and
// player_ null. The widget keeps its height and paints the camera-off sign, so code that uses
// player_ has to test it first.
ClipPreviewPlayer::ClipPreviewPlayer(di::ProviderContainer& c, const QString& previewUrl, int height, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("clipPreviewPlayer"));
    setFixedHeight(height);
    const QUrl url(previewUrl, QUrl::StrictMode);
    if (!url.isValid() || !previewUrl.startsWith(QStringLiteral("https://")) || url.host().isEmpty()) {
        failed_ = true;
        return;
    }
    player_ = c.read(platform::networkVideoPlayerFactoryProvider)->create(url, platform::VideoFormatHint::none);
    if (!player_) {
        failed_ = true;
        return;
    }
    QPointer<ClipPreviewPlayer> self(this);
    player_->setFrameReceiver([self](const QImage& frame) {
        if (!self) return;
        self->frame_ = frame;
        self->update();
    });
    connect(player_.get(), &platform::NetworkVideoPlayer::initialized, this, [this] {
        player_->setLooping(true);
        player_->play();
        playing_ = true;
        update();
    });
    connect(player_.get(), &platform::NetworkVideoPlayer::failed, this, [this](const QString&) {
        failed_ = true;
        update();
    });
    // Called last, so that a result reported at once finds the frame receiver and both handlers in
    // place.
    player_->initialize();
}

// Takes the receiver off before the members go. A QPointer turns null only in the base class
// destructor, after frame_ is destroyed, so a frame delivered during teardown would otherwise be
// written into a dead member.
ClipPreviewPlayer::~ClipPreviewPlayer() {
    if (player_) player_->setFrameReceiver({});
}

// An hourglass stands in until the first frame. After a failure the camera-off sign replaces even
// a frame that had already arrived.
void ClipPreviewPlayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    if (!frame_.isNull() && !failed_) {
        // Fits the whole frame and centres it. A 1920x1080 frame in a 400x400 widget becomes
        // 400x225 and starts at y = 87, with black above and below.
        const QSize s = frame_.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), frame_);
        return;
    }
    const QRectF box(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40);
    if (failed_) symbols::paint(p, u"videocam_off", box, creator_ui::kMuted);
    else symbols::paint(p, u"hourglass_empty", box, creator_ui::kMuted);
}

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString creatorNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    if (i.action == u"wallet_card_topup")
        return newPaymentStepWords(
            tr2(QStringLiteral("شحن سابق لمحفظتك بالبطاقة"), QStringLiteral("An earlier card top-up of your wallet")), i.amount, at,
            tr2(QStringLiteral("هل تشحنها مرة أخرى؟"), QStringLiteral("Top it up again?")));
    if (i.action == u"clip-offer")
        return newPaymentStepWords(tr2(QStringLiteral("عرض سابق على المقطع"), QStringLiteral("An earlier offer for the clip")), i.amount,
                                   at, tr2(QStringLiteral("هل ترسل العرض مرة أخرى؟"), QStringLiteral("Send the offer again?")));
    if (i.action == u"clip-accept-counter")
        return newPaymentStepWords(
            tr2(QStringLiteral("قبول سابق للعرض المقابل"), QStringLiteral("An earlier acceptance of the counter-offer")), i.amount, at,
            tr2(QStringLiteral("هل تقبله مرة أخرى؟"), QStringLiteral("Accept it again?")));
    if (i.action == u"clip-offer-respond")
        return newPaymentStepWords(
            tr2(QStringLiteral("ردّ سابق على عرض لمقطعك"), QStringLiteral("An earlier answer to an offer for your clip")), i.amount, at,
            tr2(QStringLiteral("هل تردّ مرة أخرى؟"), QStringLiteral("Answer it again?")));
    if (i.action == u"clip-request-choose")
        return newPaymentWordsOf(
            tr2(QStringLiteral("اختيار سابق لمتقدّم على طلبك"), QStringLiteral("An earlier choice of an applicant for your request")), at,
            tr2(QStringLiteral("هل تختاره مرة أخرى؟"), QStringLiteral("Choose again?")));
    // An action not named above is worded as a purchase, so a new money step needs its own branch
    // before this line.
    return newPaymentStepWords(tr2(QStringLiteral("شراء سابق للمقطع"), QStringLiteral("An earlier purchase of the clip")), i.amount, at,
                               tr2(QStringLiteral("هل تشتريه مرة أخرى؟"), QStringLiteral("Buy it again?")));
}
