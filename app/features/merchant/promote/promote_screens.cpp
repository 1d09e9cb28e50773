/*
 * Provider values drive these widgets: a change rebuilds the whole body or panel from what the
 * container holds, and a successful write invalidates the providers concerned instead of editing
 * cards in place. The add button leads through pickProduct to a product sheet, then to the
 * commission sheet, whose save stores the offer. While the merchant types, that sheet feeds its
 * text to the net-per-sale panel, which joins it with the fee preview for the product's price. The
 * work runs in coroutines that can outlive their widget, so they take a QPointer and the container
 * pointer before the first co_await and test the QPointer before touching the widget again. The
 * two free functions at the end fetch data: offers joined with product titles, and the fees for a
 * price.
 */
#include "app/features/merchant/promote/promote_screens.h"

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
#include "app/features/merchant/promote/promote_screen_parts.h"

namespace promote {

// ---- The page frame ----

PromotePage::PromotePage(di::ProviderContainer& c, QString title, QString addLabel, QString addKey, QWidget* parent)
    : QWidget(parent), c_(&c) {
    // The title bar sits outside the scroll area, so it stays put while the cards move. The add
    // button gets no action here; the derived page connects it.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 8);
    bar->addWidget(promoteLabel(title, 18, 800, QColor(), QStringLiteral("promotePageTitle")), 1);
    add_ = promoteButton(addLabel, addKey, true);
    bar->addWidget(add_);
    root->addLayout(bar);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(16, 8, 16, 80);  // room so the add button never covers the last card
    body_->setSpacing(8);
    // The holder must already have its layout when it is handed over. The scroll area owns it from
    // here on, and body_ lives as long as the holder does.
    scroll->setWidget(holder);
    root->addWidget(scroll, 1);
    setMinimumWidth(360);
}

void PromotePage::clearBody() { promoteClear(body_); }

// ---- Promotions ----

MerchantPromotionsScreen::MerchantPromotionsScreen(di::ProviderContainer& c, QWidget* parent)
    : PromotePage(c, tr2(QStringLiteral("عمولة التسويق"), QStringLiteral("Marketing commission")),
                  tr2(QStringLiteral("اعرض للترويج"), QStringLiteral("Offer for promotion")), QStringLiteral("promoAddButton"), parent) {
    // The coroutine starts at once and runs on after the Task object is dropped, so the click
    // handler returns without waiting for the sheets to close.
    connect(add_, &QPushButton::clicked, this, [this] { auto t = pickProduct(); });
    // The new value is ignored because rebuild() reads all three providers again, whichever of
    // them changed.
    const auto again = [this](const auto&) { rebuild(); };
    di::bindTo<di::AsyncValue<std::vector<PromotionRequest>>>(bindings_, c, incomingRequestsProvider, again);
    di::bindTo<di::AsyncValue<std::vector<Promoter>>>(bindings_, c, myPromotersProvider, again);
    di::bindTo<di::AsyncValue<std::vector<Promotable>>>(bindings_, c, merchantPromotablesProvider, again);
}

// Nothing is redrawn here; the bindings made in the constructor call rebuild() when the providers
// change.
void MerchantPromotionsScreen::refresh() {
    c_->invalidate(merchantPromotablesProvider);
    c_->invalidate(incomingRequestsProvider);
    c_->invalidate(myPromotersProvider);
}

void MerchantPromotionsScreen::rebuild() {
    // Each pass adds every section again, the final stretch included, so the body has to be empty
    // first. Do not keep a pointer to a card across a rebuild.
    clearBody();
    const bool en = promoteEnglish();
    const auto requests = c_->read(incomingRequestsProvider);
    // With no value, whether still loading or failed, this section is simply left out; only the
    // offers below show a loading or an error note.
    if (const auto* list = requests.valueOrNull()) {
        // The pending requests are gathered first because the title needs their number before the
        // first card. Five requests with two pending give "2 request(s) awaiting you" and two
        // cards.
        std::vector<PromotionRequest> pending;
        for (const PromotionRequest& r : *list)
            if (r.isPending()) pending.push_back(r);
        if (!pending.empty()) {
            body_->addWidget(promoteLabel(QString::number(pending.size()) + (en ? QStringLiteral(" request(s) awaiting you") : QStringLiteral(" طلب ينتظر ردّك")),
                                          15, 900, QColor(), QStringLiteral("promoRequestsTitle")));
            for (const PromotionRequest& r : pending) body_->addWidget(requestCard(r));
        }
    }
    const auto promoters = c_->read(myPromotersProvider);
    if (const auto* list = promoters.valueOrNull(); list && !list->empty()) {
        body_->addWidget(promoteLabel(tr2(QStringLiteral("مَن يروّج سلعي"), QStringLiteral("Who is promoting my goods")), 15, 900));
        for (const Promoter& p : *list) {
            QWidget* card = promoteCard(p.isActive() ? QColor(0xD4, 0xB0, 0x74, 110) : kPromoteMuted);
            card->setObjectName(QStringLiteral("promoPromoterCard_") + p.id);
            // The card's rule still names #promoteCard, so it is rewritten to the new object name;
            // without this the card would lose its background and border. This must follow
            // setObjectName, whose value it reads: id 7 gives #promoPromoterCard_7.
            card->setStyleSheet(card->styleSheet().replace(QStringLiteral("#promoteCard"), QLatin1Char('#') + card->objectName()));
            auto* row = new QHBoxLayout(card);
            auto* start = new QVBoxLayout;
            start->addWidget(promoteLabel(p.marketerName.value_or(tr2(QStringLiteral("مسوّق"), QStringLiteral("A marketer"))), 14, 700));
            start->addWidget(promoteLabel(p.itemTitle.value_or(tr2(QStringLiteral("عنصر"), QStringLiteral("Item"))), 12, 400, kPromoteMuted));
            row->addLayout(start, 1);
            auto* end = new QVBoxLayout;
            end->addWidget(promoteLabel(QString::number(p.openCount) + (en ? QStringLiteral(" link open(s)") : QStringLiteral(" فتحة للرابط")), 13, 700,
                                        QColor(), QStringLiteral("promoPromoterOpens_") + p.id));
            if (!p.isActive()) end->addWidget(promoteLabel(tr2(QStringLiteral("موقوف"), QStringLiteral("Stopped")), 12, 400, kPromoteMuted));
            row->addLayout(end);
            body_->addWidget(card);
        }
    }
    body_->addWidget(promoteLabel(tr2(QStringLiteral("ما أعرضه للمسوّقين"), QStringLiteral("What I offer marketers")), 15, 900));
    const auto offers = c_->read(merchantPromotablesProvider);
    // The error is asked for first, so a failed load shows the note even if a value were still
    // held.
    if (offers.hasError()) {
        body_->addWidget(promoteMessage(tr2(QStringLiteral("تعذّر تحميل بيانات التسويق."), QStringLiteral("Could not load marketing data."))));
    } else if (const auto* list = offers.valueOrNull()) {
        // An empty list is a real answer and gets its own note; the loop after it then adds
        // nothing.
        if (list->empty())
            body_->addWidget(
                promoteMessage(tr2(QStringLiteral("لا تعرض شيئًا للترويج بعد."), QStringLiteral("You are not offering anything for promotion yet."))));
        for (const Promotable& p : *list) body_->addWidget(offerCard(p));
    } else {
        body_->addWidget(promoteMessage(promoteLoading()));
    }
    // The stretch takes up the spare height, so a short list stays at the top instead of spreading
    // out.
    body_->addStretch(1);
}

QWidget* MerchantPromotionsScreen::offerCard(const Promotable& p) {
    QWidget* card = promoteCard();
    auto* row = new QHBoxLayout(card);
    // The same text serves twice, as the large gold figure and inside the facts line. A percentage
    // commission of 250 basis points on a stopped offer that needs approval reads "pays 2.50% ·
    // Needs approval · Stopped".
    const QString commission = commissionText(p.commission.mode, p.commission.pctBps, p.commission.fixedMinor);
    row->addWidget(promoteLabel(commission, 16, 900, kPromoteGold, QStringLiteral("promoOfferCommission_") + p.id));
    auto* col = new QVBoxLayout;
    QLabel* title = promoteLabel(p.itemTitle.value_or(tr2(QStringLiteral("عنصر"), QStringLiteral("Item"))), 14, 700,
                                 p.isActive ? QColor() : kPromoteMuted, QStringLiteral("promoOfferTitle_") + p.id);
    title->setWordWrap(false);
    col->addWidget(title);
    // A fixed commission is money inside the line; a percent keeps its sign beside its digits.
    QStringList facts{tr2(QStringLiteral("عمولة "), QStringLiteral("pays ")) + (commission.endsWith(QLatin1Char('%')) ? commission : moneyRun(commission))};
    if (p.promotionMode == u"NEEDS_APPROVAL") facts << tr2(QStringLiteral("يحتاج موافقة"), QStringLiteral("Needs approval"));
    if (!p.isActive) facts << tr2(QStringLiteral("موقوف"), QStringLiteral("Stopped"));
    col->addWidget(promoteLabel(facts.join(QStringLiteral(" · ")), 12, 400, kPromoteMuted, QStringLiteral("promoOfferFacts_") + p.id));
    row->addLayout(col, 1);
    // Only an active offer gets the button; a stopped one stays listed, greyed, with no action.
    if (p.isActive) {
        QPushButton* stop = promoteButton(QString(), QStringLiteral("promoStopButton"));
        symbols::setButtonIcon(stop, u"stop_circle");
        stop->setToolTip(tr2(QStringLiteral("أوقف"), QStringLiteral("Stop")));
        // The id is copied because p refers into the provider's list, which may have been replaced
        // by the time of the click.
        const QString id = p.id;
        QPointer<MerchantPromotionsScreen> self(this);
        connect(stop, &QPushButton::clicked, this, [self, id] {
            // This inner lambda captures nothing and takes everything as parameters on purpose. A
            // coroutine copies its parameters into its own frame, while captures stay in the
            // closure object, which is gone after the first suspension.
            [](QPointer<MerchantPromotionsScreen> self, QString id) -> QCoro::Task<void> {
                // Reading through self is fine here: the connection's context is the page, so it
                // is alive when the click arrives. After the co_await that no longer holds.
                di::ProviderContainer* c = self->c_;
                try {
                    auto t = c->read(marketerRepositoryProvider)->stopPromotable(id);
                    co_await std::move(t);
                    // If the page has gone in the meantime, the container is not touched.
                    // Otherwise the reload brings the card back without its button.
                    if (self) c->invalidate(merchantPromotablesProvider);
                } catch (...) {
                    promoteSnack(self.data(), promoteCouldNotSave(std::current_exception()));
                }
            }(self, id);
        });
        row->addWidget(stop);
    }
    return card;
}

QWidget* MerchantPromotionsScreen::requestCard(const PromotionRequest& r) {
    QWidget* card = promoteCard();
    auto* col = new QVBoxLayout(card);
    const QString name = r.marketerName.value_or(tr2(QStringLiteral("مسوّق"), QStringLiteral("A marketer")));
    const QString item = r.itemTitle.value_or(tr2(QStringLiteral("عنصر"), QStringLiteral("Item")));
    col->addWidget(promoteLabel(promoteEnglish() ? name + QStringLiteral(" asks to promote «") + item + QStringLiteral("».")
                                                 : name + QStringLiteral(" يطلب ترويج «") + item + QStringLiteral("»."),
                                13, 500, QColor(), QStringLiteral("promoRequestText_") + r.id));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Reject is added first and Accept second, and only Accept is filled. The flag goes by value
    // into each click handler and on to decideRequest, so both buttons share one path.
    for (bool accept : {false, true}) {
        QPushButton* b = accept ? promoteButton(tr2(QStringLiteral("أقبل"), QStringLiteral("Accept")), QStringLiteral("promoAcceptButton"), true)
                                : promoteButton(tr2(QStringLiteral("أرفض"), QStringLiteral("Reject")), QStringLiteral("promoRejectButton"));
        QPointer<MerchantPromotionsScreen> self(this);
        const QString id = r.id;
        connect(b, &QPushButton::clicked, this, [self, id, accept] {
            [](QPointer<MerchantPromotionsScreen> self, QString id, bool accept) -> QCoro::Task<void> {
                di::ProviderContainer* c = self->c_;
                try {
                    auto t = c->read(marketerRepositoryProvider)->decideRequest(id, accept);
                    co_await std::move(t);
                    if (!self) co_return;
                    // The card is not removed by hand: it goes when the reloaded list no longer
                    // has the request as pending. On a failure nothing is invalidated, so the card
                    // stays and the merchant can answer again.
                    c->invalidate(incomingRequestsProvider);
                    c->invalidate(merchantPromotablesProvider);
                } catch (...) {
                    promoteSnack(self.data(), promoteCouldNotSave(std::current_exception()));
                }
            }(self, id, accept);
        });
        buttons->addWidget(b);
    }
    col->addLayout(buttons);
    return card;
}

QCoro::Task<void> MerchantPromotionsScreen::pickProduct() {
    // Both are taken before the first co_await, since neither this nor c_ may be read afterwards
    // without testing self.
    QPointer<MerchantPromotionsScreen> self(this);
    di::ProviderContainer* c = c_;
    std::vector<MerchantProduct> products;
    try {
        auto t = c->read(merchantStoreRepositoryProvider)->fetchProducts();
        products = co_await std::move(t);
    } catch (...) {
        promoteSnack(self.data(), promoteRefusalOr(std::current_exception(), QStringLiteral("تعذّر تحميل بيانات التسويق."),
                                                   QStringLiteral("Could not load marketing data.")));
        co_return;
    }
    // The sheet is opened on this page, so the page must still exist after the fetch.
    if (!self) co_return;
    if (products.empty()) {
        promoteSnack(self.data(), tr2(QStringLiteral("أضف منتجًا أوّلًا لتستطيع عرضه للترويج."), QStringLiteral("Add a product first so you can offer it.")));
        co_return;
    }
    // The builder holds its own copy of the products, while the coroutine keeps the vector that
    // the picked index is applied to below.
    auto chosen = showAppBottomSheet(this, [products](ModalOverlay* sheet) -> QWidget* {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("promoProductPicker"));
        auto* col = new QVBoxLayout(w);
        col->setContentsMargins(16, 16, 16, 16);
        col->addWidget(promoteLabel(tr2(QStringLiteral("اختر ما تعرضه للترويج"), QStringLiteral("Choose what to offer")), 16, 800));
        for (std::size_t i = 0; i < products.size(); ++i) {
            auto* b = new QPushButton(products[i].title + QLatin1Char('\n') + formatMinorUnits(MinorUnits(products[i].priceMinor)));
            b->setObjectName(QStringLiteral("promoPick_") + products[i].id);
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
            // The sheet closes with the index, not the product. It stays valid because the vector
            // in the coroutine's frame does not change while the sheet is open.
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, i] { sheet->close(QVariant(int(i))); });
            col->addWidget(b);
        }
        return promoteSheetFrame(w);
    });
    const std::optional<QVariant> pick = co_await std::move(chosen);
    // No value means the sheet closed without a choice, which ends the flow without a message.
    if (!self || !pick) co_return;
    auto open = showCommissionSheetFor(self, *c, products[std::size_t(pick->toInt())]);
    co_await std::move(open);
}

// ---- The net-per-sale panel and the commission sheet ----

NetPreview::NetPreview(di::ProviderContainer& c, MerchantProduct product, QWidget* parent)
    : QWidget(parent), product_(std::move(product)), column_(new QVBoxLayout(this)), c_(&c) {
    setObjectName(QStringLiteral("promoSplitPreview"));
    setAttribute(Qt::WA_StyledBackground);
    column_->setContentsMargins(12, 10, 12, 10);
    // The provider is keyed by price, so the panel follows the fees of this one price. They may
    // arrive after the merchant has begun typing, and the binding then redraws with the stored
    // text.
    di::bindTo<di::AsyncValue<std::optional<TradeFeesPreview>>, qint64>(bindings_, c, merchantDealFeePreviewProvider(product_.priceMinor),
                                                                       [this](const auto&) { rebuild(); });
}

// Called for each change of the text and each switch of kind. Both values are kept so that a
// rebuild caused by the fees uses the latest input.
void NetPreview::setInput(bool percentage, QString text) {
    percentage_ = percentage;
    text_ = std::move(text);
    rebuild();
}

void NetPreview::rebuild() {
    promoteClear(column_);
    const auto fees = c_->read(merchantDealFeePreviewProvider(product_.priceMinor));
    // The value is an optional inside an async value. Loading, failed and loaded without fees all
    // become nullopt here, and the panel then goes by the price alone.
    const std::optional<TradeFeesPreview> preview = fees.valueOrNull() ? *fees.valueOrNull() : std::nullopt;
    const auto split = saleSplitFor(preview, percentage_, product_.priceMinor, text_);
    // An empty field, zero or a lone "." gives no split, and the whole panel disappears instead of
    // showing zeros.
    setVisible(bool(split));
    if (!split) return;
    // Exactly zero does not count as below. With a price of 5000 minor units, a fixed commission
    // typed as "60" and no fees known, 6000 is taken, -1000 is left, and the panel turns red.
    const bool below = split->reference() < 0;
    const QColor tone = below ? kPromoteRed : kPromoteTeal;
    // The tone is reused at alpha 36, written first in the hex name: teal becomes #242ec4b6. The
    // selector keeps the tint off the labels inside.
    setStyleSheet(QStringLiteral("#promoSplitPreview { background: %1; border-radius: 12px; }").arg(QColor(tone.red(), tone.green(), tone.blue(), 36).name(QColor::HexArgb)));
    const auto line = [this](const QString& label, qint64 minor, const QString& key, bool bold) {
        auto* row = new QHBoxLayout;
        row->addWidget(promoteLabel(label, 13, bold ? 800 : 400), 1);
        QLabel* amount = promoteLabel(formatMinorUnits(MinorUnits(minor)), 13, bold ? 800 : 600, minor < 0 ? kPromoteRed : QColor(), key);
        // Amounts run left to right even on the Arabic page, so a minus sign and the digits keep
        // their order.
        amount->setLayoutDirection(Qt::LeftToRight);
        row->addWidget(amount);
        column_->addLayout(row);
    };
    line(tr2(QStringLiteral("عمولة المسوّق"), QStringLiteral("Marketer's commission")), split->commissionMinor, QStringLiteral("promoSplitCommission"), false);
    if (split->dealFeeMinor)
        line(tr2(QStringLiteral("عمولة CorvelPay على الصفقة"), QStringLiteral("CorvelPay's commission on the deal")), *split->dealFeeMinor,
             QStringLiteral("promoSplitDealFee"), false);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column_->addWidget(divider);
    // One bold result line is always shown: the net if it is known, else what is left of the
    // price. The two are worded differently so that a figure without the fees is not taken for the
    // net.
    if (split->netMinor)
        line(tr2(QStringLiteral("صافيك من البيعة"), QStringLiteral("Your net per sale")), *split->netMinor, QStringLiteral("promoSplitNet"), true);
    else
        line(tr2(QStringLiteral("يبقى لك من السعر بعد العمولة"), QStringLiteral("Left for you from the price after the commission")),
             split->remainingMinor, QStringLiteral("promoSplitRemaining"), true);
    if (split->dealFeeMinor)
        column_->addWidget(promoteLabel(tr2(QStringLiteral("عمولة CorvelPay على الصفقة تُؤخذ على كلّ بيعة، مع التسويق وبدونه."),
                                            QStringLiteral("CorvelPay's commission on the deal applies to every sale, with or without a marketer.")),
                                        11, 400, kPromoteMuted));
    // This depends on how the buyer pays, so it is a note below the result and not a row in the
    // sum.
    if (split->cardFeeMinor) {
        const QString fee = formatMinorUnits(MinorUnits(*split->cardFeeMinor));
        column_->addWidget(promoteLabel(promoteEnglish() ? QStringLiteral("If the buyer pays by card, the card fee of ") + fee + QStringLiteral(" is also deducted.")
                                                         : QStringLiteral("وإن دفع المشتري بالبطاقة تُخصم منك أيضًا رسوم البطاقة ") + fee + QLatin1Char('.'),
                                        11, 400, kPromoteMuted, QStringLiteral("promoSplitCardNote")));
    }
    // The warning only informs. save() does not look at the split, so such a commission can still
    // be sent.
    if (below)
        column_->addWidget(promoteLabel(tr2(QStringLiteral("هذه العمولة تلتهم قيمة الصفقة — راجعها."), QStringLiteral("This commission consumes the deal — review it.")),
                                        12, 800, kPromoteRed, QStringLiteral("promoSplitWarning")));
}

CommissionSheet::CommissionSheet(di::ProviderContainer& c, MerchantProduct product, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), c_(&c), product_(std::move(product)), overlay_(overlay) {
    setObjectName(QStringLiteral("promoCommissionSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(promoteLabel(product_.title, 18, 900));
    QLabel* price = promoteLabel(formatMinorUnits(MinorUnits(product_.priceMinor)), 14, 700, kPromoteGold);
    price->setLayoutDirection(Qt::LeftToRight);
    col->addWidget(price);
    auto* kinds = new QHBoxLayout;
    pct_ = promoteButton(tr2(QStringLiteral("نسبة"), QStringLiteral("Percentage")), QStringLiteral("promoKindPercent"));
    fixed_ = promoteButton(tr2(QStringLiteral("مبلغ ثابت"), QStringLiteral("Fixed amount")), QStringLiteral("promoKindFixed"));
    for (QPushButton* b : {pct_, fixed_}) {
        b->setCheckable(true);
        // promoteButton makes unfilled buttons flat; the frame is restored here so that the
        // checked one of the pair can be told apart.
        b->setFlat(false);
        kinds->addWidget(b);
    }
    col->addLayout(kinds);
    valueLabel_ = promoteLabel(QString(), 12, 500, kPromoteMuted);
    col->addWidget(valueLabel_);
    value_ = new QLineEdit;
    value_->setObjectName(QStringLiteral("promoValueField"));
    // The validator limits the characters, not the shape: "1.2.3" and "." can still be typed.
    // hundredthsOf and isAboveZero decide whether the text is a number.
    value_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), value_));
    value_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    col->addWidget(value_);
    error_ = promoteLabel(QString(), 12, 500, kPromoteRed, QStringLiteral("promoValueError"));
    error_->hide();
    col->addWidget(error_);
    approval_ = new QCheckBox(tr2(QStringLiteral("موافقتي مطلوبة"), QStringLiteral("My approval required")));
    approval_->setObjectName(QStringLiteral("promoApprovalSwitch"));
    col->addWidget(approval_);
    col->addWidget(promoteLabel(tr2(QStringLiteral("بدونها يأخذ أيّ مسوّق الرابط فورًا."), QStringLiteral("Without it, any marketer takes the link instantly.")), 11,
                                400, kPromoteMuted));
    preview_ = new NetPreview(c, product_);
    col->addWidget(preview_);
    save_ = promoteButton(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")), QStringLiteral("promoSaveButton"), true);
    col->addWidget(save_);
    connect(pct_, &QPushButton::clicked, this, [this] { setPercentage(true); });
    connect(fixed_, &QPushButton::clicked, this, [this] { setPercentage(false); });
    // Any edit withdraws the last error, since it spoke about the earlier text, and recomputes the
    // preview.
    connect(value_, &QLineEdit::textChanged, this, [this](const QString& t) {
        error_->hide();
        error_->clear();
        preview_->setInput(percentage_, t);
    });
    connect(save_, &QPushButton::clicked, this, [this] { auto t = save(); });
    // This must stay after the widgets are built, because it writes to both buttons, the label,
    // the field, the error and the preview.
    setPercentage(true);
}

// The typed text survives a switch but changes its meaning: "5" is 500 basis points as a
// percentage and 500 minor units, or 5.00, as a fixed amount. The preview is therefore refreshed
// here too.
void CommissionSheet::setPercentage(bool on) {
    percentage_ = on;
    // Both buttons are set by hand because they are in no exclusive group. A click on the one
    // already checked would otherwise uncheck it and leave neither selected.
    pct_->setChecked(on);
    fixed_->setChecked(!on);
    valueLabel_->setText(on ? tr2(QStringLiteral("النسبة المئوية للمسوّق"), QStringLiteral("Marketer's percentage"))
                            : tr2(QStringLiteral("مبلغ العمولة بالجنيه"), QStringLiteral("Commission amount")));
    value_->setAccessibleName(valueLabel_->text());
    error_->hide();
    error_->clear();
    preview_->setInput(on, value_->text());
}

// isVisible() is false while the sheet itself is not on screen, so a non-empty text counts as an
// error too. That is why hiding the label goes together with clearing it.
QString CommissionSheet::errorText() const { return error_->isVisible() || !error_->text().isEmpty() ? error_->text() : QString(); }

QCoro::Task<void> CommissionSheet::save() {
    // A click during a running save is ignored; the flag is set before the first co_await, so no
    // second request can slip in.
    if (saving_) co_return;
    const QString typed = value_->text();
    // One conversion serves both kinds: "2.5" gives 250, read as basis points or as minor units.
    // None means the text is no positive number or is too large, and the next test separates the
    // two.
    const auto units = hundredthsOf(typed);
    const auto showError = [this](const QString& text) {
        error_->setText(text);
        error_->show();
    };
    // Under one basis point or one minor unit is refused like zero: never sent as 0.
    if (!isAboveZero(typed) || (units && *units == 0)) {
        showError(tr2(QStringLiteral("اكتب عمولةً أكبر من صفر."), QStringLiteral("Enter a commission greater than zero.")));
        co_return;
    }
    QPointer<CommissionSheet> self(this);
    // The snack belongs to the widget under the overlay, because the sheet is closed before the
    // snack appears. It is looked up now, as overlay_ cannot be read once the sheet is gone.
    QPointer<QWidget> snacks = overlay_ ? overlay_->parentWidget() : parentWidget();
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    saving_ = true;
    save_->setEnabled(false);
    save_->setText(QStringLiteral("…"));
    try {
        // Only a number above zero that does not fit 64 bits gets this far without units. Throwing
        // inside the try sends it through the same handler as a refused save, which words the
        // error and frees the button.
        if (!units) throw MarketerException(QStringLiteral("too_large"));
        const bool pct = percentage_;
        // Exactly one of the two amounts is filled, matching the mode. "2.5" goes out as nullopt,
        // PCT, 250 for a percentage and as 250, FIXED, nullopt for a fixed amount.
        auto t = c->read(marketerRepositoryProvider)
                     ->upsertPromotable(pct ? std::nullopt : units, pct ? QStringLiteral("PCT") : QStringLiteral("FIXED"),
                                        pct ? units : std::nullopt, product_.id,
                                        approval_->isChecked() ? QStringLiteral("NEEDS_APPROVAL") : QStringLiteral("OPEN"));
        co_await std::move(t);
        // The offers reload even when the sheet went before the answer came.
        live.invalidate(merchantPromotablesProvider);
        if (!self) co_return;
        // saving_ stays set after a success, so the button cannot send again while the sheet
        // closes.
        if (self->overlay_) self->overlay_->close(QVariant(true));
        promoteSnack(snacks, tr2(QStringLiteral("حُفظ العرض."), QStringLiteral("Offer saved.")));
    } catch (...) {
        const QString text = promoteCouldNotSave(std::current_exception());
        // showError uses the sheet through its captured this, so it may run only after this test.
        // A failure that arrives after the sheet has gone is not reported.
        if (!self) co_return;
        // The field keeps its text, so the merchant can correct it or simply press Save again.
        self->saving_ = false;
        self->save_->setEnabled(true);
        self->save_->setText(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")));
        showError(text);
    }
}

// The product is taken by value and so lives in the coroutine's frame, independent of the caller's
// list. The container is only referred to and must outlive the sheet. The task ends when the sheet
// closes, and the result it closed with is dropped.
QCoro::Task<void> showCommissionSheetFor(QWidget* context, di::ProviderContainer& c, MerchantProduct product) {
    auto t = showAppBottomSheet(context, [&c, product](ModalOverlay* sheet) -> QWidget* {
        return promoteSheetFrame(new CommissionSheet(c, product, sheet));
    });
    co_await std::move(t);
}

}  // namespace promote

// The shared pointers are taken by value to keep both repositories alive across the two awaits.
// The fetches run one after the other, and a failure of either one fails the whole call, so offers
// are not returned without the title lookup.
QCoro::Task<std::vector<Promotable>> promotablesWithTitles(std::shared_ptr<MarketerRepository> marketer,
                                                           std::shared_ptr<MerchantStoreRepository> store) {
    auto offers = marketer->fetchMyPromotables();
    std::vector<Promotable> out = co_await std::move(offers);
    auto products = store->fetchProducts();
    const std::vector<MerchantProduct> list = co_await std::move(products);
    std::unordered_map<QString, QString> titles;
    // emplace keeps the first title if an id appears twice.
    for (const MerchantProduct& p : list) titles.emplace(p.id, p.title);
    for (Promotable& o : out) {
        auto it = titles.find(o.itemId);
        // The title is overwritten in every case. An offer whose product is no longer in the list
        // ends with none, and its card then shows the plain word "Item".
        o.itemTitle = it == titles.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    co_return out;
}

QCoro::Task<std::optional<TradeFeesPreview>> promoteFeePreview(std::shared_ptr<DealV2Repository> deals, qint64 priceMinor) {
    // A price of zero or less has no fees to ask for, so no request is made.
    if (priceMinor < 1) co_return std::nullopt;
    try {
        // The price is sent as text in major units: 905 goes out as "9.05".
        auto t = deals->fetchFeesPreview(promote::majorAmountText(priceMinor), QStringLiteral("EGP"), QStringLiteral("DIRECT_SALE"));
        co_return std::optional<TradeFeesPreview>(co_await std::move(t));
    } catch (...) {
        // The fees are an extra, so any failure counts as fees not known instead of an error.
        // saleSplitFor accepts that nullopt and can still work out the commission and what is left
        // of the price.
        co_return std::nullopt;
    }
}
