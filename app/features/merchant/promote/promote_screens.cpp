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

namespace promote {

namespace {

const QColor kPromoteRed(0xE5, 0x48, 0x4D);
const QColor kPromoteTeal(0x2E, 0xC4, 0xB6);
const QColor kPromoteOrange(0xF5, 0x9E, 0x0B);

bool promoteEnglish() { return RuntimeLocalizations::isEnglish(); }
QString promoteLanguage() { return promoteEnglish() ? QStringLiteral("en") : QStringLiteral("ar"); }

QPushButton* promoteButton(const QString& text, const QString& key, bool filled = false) {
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

QWidget* promoteCard(QColor border = QColor(255, 255, 255, 30)) {
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_StyledBackground);
    w->setObjectName(QStringLiteral("promoteCard"));
    w->setStyleSheet(QStringLiteral("#promoteCard { background: #171920; border: 1px solid %1; border-radius: 14px; }")
                         .arg(border.name(QColor::HexArgb)));
    return w;
}

// A grey centred note, with "Retry" under it when a retry is given.
QWidget* promoteMessage(const QString& text, std::function<void()> retry = {}) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(20, 20, 20, 20);
    QLabel* l = promoteLabel(text, 13, 400, kPromoteMuted, QStringLiteral("promoteMessage"));
    l->setAlignment(Qt::AlignCenter);
    col->addWidget(l);
    if (retry) {
        QPushButton* b = promoteButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), QStringLiteral("promoteRetry"));
        QObject::connect(b, &QPushButton::clicked, w, retry);
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    return w;
}

QString promoteRefusalOr(std::exception_ptr e, const QString& ar, const QString& en) {
    if (auto t = ServerRefusals::forError(e, promoteLanguage())) return *t;
    return tr2(ar, en);
}
QString promoteCouldNotSave(std::exception_ptr e) { return promoteRefusalOr(e, QStringLiteral("تعذّر الحفظ."), QStringLiteral("Could not save.")); }
QString promoteTryAgain() {
    return tr2(QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."), QStringLiteral("Could not complete that. Try again."));
}
void promoteSnack(QPointer<QWidget> context, const QString& text) {
    if (context) showAppSnack(context, text);
}

// A store code of its own is the server's word (nothing moved); "unavailable" may be a lost
// answer, so the money may have moved.
MoneyOutcome promoteOutcome(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const MerchantDataException& m) {
        return m.code() == u"unavailable" ? MoneyOutcome::unknown : MoneyOutcome::refused;
    } catch (...) {
        return moneyOutcomeOf(e);
    }
}

QString promoteCodeOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const MerchantDataException& m) {
        return m.code();
    } catch (...) {
        return QString();
    }
}

bool promoteNotFound(std::exception_ptr e) { return promoteCodeOf(e) == u"not_found"; }

QWidget* promoteSheetFrame(QWidget* content) {
    content->setStyleSheet(content->styleSheet() + QStringLiteral(" QLabel { color: #F2F2F2; }"));
    return content;
}

}  // namespace

// ---- The page frame ----

PromotePage::PromotePage(di::ProviderContainer& c, QString title, QString addLabel, QString addKey, QWidget* parent)
    : QWidget(parent), c_(&c) {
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
    scroll->setWidget(holder);
    root->addWidget(scroll, 1);
    setMinimumWidth(360);
}

void PromotePage::clearBody() { promoteClear(body_); }

// ---- Promotions ----

MerchantPromotionsScreen::MerchantPromotionsScreen(di::ProviderContainer& c, QWidget* parent)
    : PromotePage(c, tr2(QStringLiteral("عمولة التسويق"), QStringLiteral("Marketing commission")),
                  tr2(QStringLiteral("اعرض للترويج"), QStringLiteral("Offer for promotion")), QStringLiteral("promoAddButton"), parent) {
    connect(add_, &QPushButton::clicked, this, [this] { auto t = pickProduct(); });
    const auto again = [this](const auto&) { rebuild(); };
    di::bindTo<di::AsyncValue<std::vector<PromotionRequest>>>(bindings_, c, incomingRequestsProvider, again);
    di::bindTo<di::AsyncValue<std::vector<Promoter>>>(bindings_, c, myPromotersProvider, again);
    di::bindTo<di::AsyncValue<std::vector<Promotable>>>(bindings_, c, merchantPromotablesProvider, again);
}

void MerchantPromotionsScreen::refresh() {
    c_->invalidate(merchantPromotablesProvider);
    c_->invalidate(incomingRequestsProvider);
    c_->invalidate(myPromotersProvider);
}

void MerchantPromotionsScreen::rebuild() {
    clearBody();
    const bool en = promoteEnglish();
    const auto requests = c_->read(incomingRequestsProvider);
    if (const auto* list = requests.valueOrNull()) {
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
    if (offers.hasError()) {
        body_->addWidget(promoteMessage(tr2(QStringLiteral("تعذّر تحميل بيانات التسويق."), QStringLiteral("Could not load marketing data."))));
    } else if (const auto* list = offers.valueOrNull()) {
        if (list->empty())
            body_->addWidget(
                promoteMessage(tr2(QStringLiteral("لا تعرض شيئًا للترويج بعد."), QStringLiteral("You are not offering anything for promotion yet."))));
        for (const Promotable& p : *list) body_->addWidget(offerCard(p));
    } else {
        body_->addWidget(promoteMessage(promoteLoading()));
    }
    body_->addStretch(1);
}

QWidget* MerchantPromotionsScreen::offerCard(const Promotable& p) {
    QWidget* card = promoteCard();
    auto* row = new QHBoxLayout(card);
    const QString commission = commissionText(p.commission.mode, p.commission.pctBps, p.commission.fixedMinor);
    row->addWidget(promoteLabel(commission, 16, 900, kPromoteGold, QStringLiteral("promoOfferCommission_") + p.id));
    auto* col = new QVBoxLayout;
    QLabel* title = promoteLabel(p.itemTitle.value_or(tr2(QStringLiteral("عنصر"), QStringLiteral("Item"))), 14, 700,
                                 p.isActive ? QColor() : kPromoteMuted, QStringLiteral("promoOfferTitle_") + p.id);
    title->setWordWrap(false);
    col->addWidget(title);
    QStringList facts{tr2(QStringLiteral("عمولة "), QStringLiteral("pays ")) + commission};
    if (p.promotionMode == u"NEEDS_APPROVAL") facts << tr2(QStringLiteral("يحتاج موافقة"), QStringLiteral("Needs approval"));
    if (!p.isActive) facts << tr2(QStringLiteral("موقوف"), QStringLiteral("Stopped"));
    col->addWidget(promoteLabel(facts.join(QStringLiteral(" · ")), 12, 400, kPromoteMuted, QStringLiteral("promoOfferFacts_") + p.id));
    row->addLayout(col, 1);
    if (p.isActive) {
        QPushButton* stop = promoteButton(QString(), QStringLiteral("promoStopButton"));
        symbols::setButtonIcon(stop, u"stop_circle");
        stop->setToolTip(tr2(QStringLiteral("أوقف"), QStringLiteral("Stop")));
        const QString id = p.id;
        QPointer<MerchantPromotionsScreen> self(this);
        connect(stop, &QPushButton::clicked, this, [self, id] {
            [](QPointer<MerchantPromotionsScreen> self, QString id) -> QCoro::Task<void> {
                di::ProviderContainer* c = self->c_;
                try {
                    auto t = c->read(marketerRepositoryProvider)->stopPromotable(id);
                    co_await std::move(t);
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
    if (!self) co_return;
    if (products.empty()) {
        promoteSnack(self.data(), tr2(QStringLiteral("أضف منتجًا أوّلًا لتستطيع عرضه للترويج."), QStringLiteral("Add a product first so you can offer it.")));
        co_return;
    }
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
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, i] { sheet->close(QVariant(int(i))); });
            col->addWidget(b);
        }
        return promoteSheetFrame(w);
    });
    const std::optional<QVariant> pick = co_await std::move(chosen);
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
    di::bindTo<di::AsyncValue<std::optional<TradeFeesPreview>>, qint64>(bindings_, c, merchantDealFeePreviewProvider(product_.priceMinor),
                                                                       [this](const auto&) { rebuild(); });
}

void NetPreview::setInput(bool percentage, QString text) {
    percentage_ = percentage;
    text_ = std::move(text);
    rebuild();
}

void NetPreview::rebuild() {
    promoteClear(column_);
    const auto fees = c_->read(merchantDealFeePreviewProvider(product_.priceMinor));
    const std::optional<TradeFeesPreview> preview = fees.valueOrNull() ? *fees.valueOrNull() : std::nullopt;
    const auto split = saleSplitFor(preview, percentage_, product_.priceMinor, text_);
    setVisible(bool(split));
    if (!split) return;
    const bool below = split->reference() < 0;
    const QColor tone = below ? kPromoteRed : kPromoteTeal;
    setStyleSheet(QStringLiteral("#promoSplitPreview { background: %1; border-radius: 12px; }").arg(QColor(tone.red(), tone.green(), tone.blue(), 36).name(QColor::HexArgb)));
    const auto line = [this](const QString& label, qint64 minor, const QString& key, bool bold) {
        auto* row = new QHBoxLayout;
        row->addWidget(promoteLabel(label, 13, bold ? 800 : 400), 1);
        QLabel* amount = promoteLabel(formatMinorUnits(MinorUnits(minor)), 13, bold ? 800 : 600, minor < 0 ? kPromoteRed : QColor(), key);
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
    if (split->netMinor)
        line(tr2(QStringLiteral("صافيك من البيعة"), QStringLiteral("Your net per sale")), *split->netMinor, QStringLiteral("promoSplitNet"), true);
    else
        line(tr2(QStringLiteral("يبقى لك من السعر بعد العمولة"), QStringLiteral("Left for you from the price after the commission")),
             split->remainingMinor, QStringLiteral("promoSplitRemaining"), true);
    if (split->dealFeeMinor)
        column_->addWidget(promoteLabel(tr2(QStringLiteral("عمولة CorvelPay على الصفقة تُؤخذ على كلّ بيعة، مع التسويق وبدونه."),
                                            QStringLiteral("CorvelPay's commission on the deal applies to every sale, with or without a marketer.")),
                                        11, 400, kPromoteMuted));
    if (split->cardFeeMinor) {
        const QString fee = formatMinorUnits(MinorUnits(*split->cardFeeMinor));
        column_->addWidget(promoteLabel(promoteEnglish() ? QStringLiteral("If the buyer pays by card, the card fee of ") + fee + QStringLiteral(" is also deducted.")
                                                         : QStringLiteral("وإن دفع المشتري بالبطاقة تُخصم منك أيضًا رسوم البطاقة ") + fee + QLatin1Char('.'),
                                        11, 400, kPromoteMuted, QStringLiteral("promoSplitCardNote")));
    }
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
        b->setFlat(false);
        kinds->addWidget(b);
    }
    col->addLayout(kinds);
    valueLabel_ = promoteLabel(QString(), 12, 500, kPromoteMuted);
    col->addWidget(valueLabel_);
    value_ = new QLineEdit;
    value_->setObjectName(QStringLiteral("promoValueField"));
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
    connect(value_, &QLineEdit::textChanged, this, [this](const QString& t) {
        error_->hide();
        error_->clear();
        preview_->setInput(percentage_, t);
    });
    connect(save_, &QPushButton::clicked, this, [this] { auto t = save(); });
    setPercentage(true);
}

void CommissionSheet::setPercentage(bool on) {
    percentage_ = on;
    pct_->setChecked(on);
    fixed_->setChecked(!on);
    valueLabel_->setText(on ? tr2(QStringLiteral("النسبة المئوية للمسوّق"), QStringLiteral("Marketer's percentage"))
                            : tr2(QStringLiteral("مبلغ العمولة بالجنيه"), QStringLiteral("Commission amount")));
    value_->setAccessibleName(valueLabel_->text());
    error_->hide();
    error_->clear();
    preview_->setInput(on, value_->text());
}

QString CommissionSheet::errorText() const { return error_->isVisible() || !error_->text().isEmpty() ? error_->text() : QString(); }

QCoro::Task<void> CommissionSheet::save() {
    if (saving_) co_return;
    const QString typed = value_->text();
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
    QPointer<QWidget> snacks = overlay_ ? overlay_->parentWidget() : parentWidget();
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    saving_ = true;
    save_->setEnabled(false);
    save_->setText(QStringLiteral("…"));
    try {
        if (!units) throw MarketerException(QStringLiteral("too_large"));
        const bool pct = percentage_;
        auto t = c->read(marketerRepositoryProvider)
                     ->upsertPromotable(pct ? std::nullopt : units, pct ? QStringLiteral("PCT") : QStringLiteral("FIXED"),
                                        pct ? units : std::nullopt, product_.id,
                                        approval_->isChecked() ? QStringLiteral("NEEDS_APPROVAL") : QStringLiteral("OPEN"));
        co_await std::move(t);
        // The offers reload even when the sheet went before the answer came.
        live.invalidate(merchantPromotablesProvider);
        if (!self) co_return;
        if (self->overlay_) self->overlay_->close(QVariant(true));
        promoteSnack(snacks, tr2(QStringLiteral("حُفظ العرض."), QStringLiteral("Offer saved.")));
    } catch (...) {
        const QString text = promoteCouldNotSave(std::current_exception());
        if (!self) co_return;
        self->saving_ = false;
        self->save_->setEnabled(true);
        self->save_->setText(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")));
        showError(text);
    }
}

QCoro::Task<void> showCommissionSheetFor(QWidget* context, di::ProviderContainer& c, MerchantProduct product) {
    auto t = showAppBottomSheet(context, [&c, product](ModalOverlay* sheet) -> QWidget* {
        return promoteSheetFrame(new CommissionSheet(c, product, sheet));
    });
    co_await std::move(t);
}

// ---- Campaigns ----

MerchantCampaignsScreen::MerchantCampaignsScreen(di::ProviderContainer& c, QWidget* parent)
    : PromotePage(c, tr2(QStringLiteral("حملاتي"), QStringLiteral("Campaigns")), tr2(QStringLiteral("أطلق حملة"), QStringLiteral("Start a campaign")),
                  QStringLiteral("merchantCampaignAdd"), parent) {
    refund_.useIntents(c_->read(moneyIntentsProvider));
    refund_.setReconcile([this]() -> QCoro::Task<void> {
        c_->invalidate(merchantCampaignsProvider);
        co_return;
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        auto t = showAppBottomSheet(this, [this](ModalOverlay* sheet) -> QWidget* { return promoteSheetFrame(new CampaignSheet(*c_, sheet)); });
    });
    di::bindTo<di::AsyncValue<std::vector<MerchantCampaign>>>(bindings_, c, merchantCampaignsProvider, [this](const auto&) { rebuild(); });
}

void MerchantCampaignsScreen::rebuild() {
    clearBody();
    const auto state = c_->read(merchantCampaignsProvider);
    const auto retry = [c = c_] { c->invalidate(merchantCampaignsProvider); };
    if (state.hasError()) {
        body_->addWidget(promoteMessage(promoteNotFound(state.error())
                                            ? tr2(QStringLiteral("واجهة المتجر غير متاحة لحسابك حاليًا."), QStringLiteral("The store interface is not available for your account yet."))
                                            : promoteStoreFailed(),
                                        retry));
    } else if (const auto* list = state.valueOrNull()) {
        if (list->empty()) body_->addWidget(promoteMessage(tr2(QStringLiteral("لا حملات بعد."), QStringLiteral("No campaigns yet."))));
        for (const MerchantCampaign& m : *list) body_->addWidget(tile(m));
    } else {
        body_->addWidget(promoteMessage(promoteLoading()));
    }
    body_->addStretch(1);
}

QWidget* MerchantCampaignsScreen::tile(const MerchantCampaign& m) {
    QWidget* card = promoteCard();
    auto* col = new QVBoxLayout(card);
    auto* top = new QHBoxLayout;
    QLabel* title = promoteLabel(m.templateTitle.value_or(tr2(QStringLiteral("حملة"), QStringLiteral("Campaign"))), 14, 700);
    title->setWordWrap(false);
    top->addWidget(title, 1);
    const QString chip = m.status == u"ACTIVE"   ? tr2(QStringLiteral("نشطة"), QStringLiteral("Active"))
                         : m.status == u"PAUSED" ? tr2(QStringLiteral("متوقّفة"), QStringLiteral("Paused"))
                                                 : tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled"));
    top->addWidget(promoteLabel(chip, 12, 700, m.isLive() ? kPromoteGold : kPromoteMuted, QStringLiteral("merchantCampaignChip_") + m.id));
    col->addLayout(top);
    auto* facts = new QHBoxLayout;
    const std::pair<QString, QString> rows[] = {
        {tr2(QStringLiteral("الميزانية"), QStringLiteral("Budget")), plainMoney(m.budgetMinor)},
        {tr2(QStringLiteral("المنصرف"), QStringLiteral("Spent")), plainMoney(m.spentMinor)},
        {tr2(QStringLiteral("الظهور"), QStringLiteral("Impressions")), QString::number(m.impressions)},
        {tr2(QStringLiteral("النقرات"), QStringLiteral("Clicks")), QString::number(m.clicks)},
    };
    for (const auto& [label, value] : rows) {
        auto* fact = new QVBoxLayout;
        QLabel* v = promoteLabel(value, 14, 800);
        v->setLayoutDirection(Qt::LeftToRight);
        fact->addWidget(v);
        fact->addWidget(promoteLabel(label, 11, 400, kPromoteMuted));
        facts->addLayout(fact);
    }
    col->addLayout(facts);
    auto* actions = new QHBoxLayout;
    QPushButton* results = promoteButton(tr2(QStringLiteral("نتائجها"), QStringLiteral("Results")), QStringLiteral("merchantCampaignResults_") + m.id);
    const QString id = m.id;
    connect(results, &QPushButton::clicked, this, [this, id] {
        auto t = showAppBottomSheet(this, [this, id](ModalOverlay*) -> QWidget* { return promoteSheetFrame(new CampaignResultsView(*c_, id)); });
    });
    actions->addWidget(results);
    if (m.isLive()) {
        QPushButton* toggleButton = promoteButton(m.status == u"PAUSED" ? tr2(QStringLiteral("استئناف"), QStringLiteral("Resume"))
                                                                       : tr2(QStringLiteral("إيقاف مؤقّت"), QStringLiteral("Pause")),
                                                  QStringLiteral("merchantCampaignToggle_") + m.id);
        connect(toggleButton, &QPushButton::clicked, this, [this, m] { auto t = toggle(m); });
        actions->addWidget(toggleButton);
        actions->addStretch(1);
        QPushButton* cancelButton = promoteButton(tr2(QStringLiteral("إلغاء الحملة"), QStringLiteral("Cancel campaign")), QStringLiteral("merchantCampaignCancel_") + m.id);
        cancelButton->setStyleSheet(QStringLiteral("color: %1;").arg(kPromoteOrange.name()));
        connect(cancelButton, &QPushButton::clicked, this, [this, m] { auto t = cancel(m); });
        actions->addWidget(cancelButton);
    } else {
        actions->addStretch(1);
    }
    col->addLayout(actions);
    return card;
}

QCoro::Task<void> MerchantCampaignsScreen::toggle(MerchantCampaign m) {
    QPointer<MerchantCampaignsScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    try {
        auto t = c->read(merchantStoreRepositoryProvider)->setCampaignStatus(m.id, m.status == u"PAUSED" ? QStringLiteral("ACTIVE") : QStringLiteral("PAUSED"));
        co_await std::move(t);
    } catch (...) {
        promoteSnack(self.data(), promoteTryAgain());
    }
    live.invalidate(merchantCampaignsProvider);
}

QCoro::Task<void> MerchantCampaignsScreen::cancel(MerchantCampaign m) {
    QPointer<MerchantCampaignsScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    const bool en = promoteEnglish();
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("إلغاء الحملة"), QStringLiteral("Cancel campaign"));
    o.message = campaignCancelQuestion(m.refundableMinor, en);
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("إلغاء الحملة"), QStringLiteral("Cancel campaign"));
    o.confirmKey = QStringLiteral("merchantCampaignCancelConfirm");
    o.confirmColor = kPromoteOrange;
    auto asked = showAppConfirmDialog(this, o);
    if (!co_await std::move(asked) || !self) co_return;
    // The refund moves money: one key for this campaign's cancellation until a definite answer.
    auto run = refund_.run<qint64>({QStringLiteral("campaign.cancel"), m.id, QString::number(m.refundableMinor), QString()},
                                   [c, id = m.id](QString key) { return c->read(merchantStoreRepositoryProvider)->cancelCampaignKeyed(id, key); },
                                   promoteOutcome);
    const MoneyWriteResult<qint64> r = co_await std::move(run);
    if (r.silent) co_return;
    live.invalidate(merchantCampaignsProvider);
    if (r.done())
        promoteSnack(self.data(), campaignCancelledText(r.value.value_or(0), en));
    else if (r.unknown())
        promoteSnack(self.data(), moneyOutcomeUnknownText());
    else
        promoteSnack(self.data(), promoteTryAgain());
}

CampaignSheet::CampaignSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), c_(&c), overlay_(overlay) {
    setObjectName(QStringLiteral("merchantCampaignSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(promoteLabel(tr2(QStringLiteral("أطلق حملة"), QStringLiteral("Start a campaign")), 18, 900));
    auto* holder = new QWidget;
    products_ = new QVBoxLayout(holder);
    products_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(holder);
    col->addWidget(promoteLabel(tr2(QStringLiteral("الميزانية بالجنيه"), QStringLiteral("Budget (EGP)")), 12, 500, kPromoteMuted));
    budget_ = new QLineEdit;
    budget_->setObjectName(QStringLiteral("merchantCampaignBudget"));
    budget_->setAccessibleName(tr2(QStringLiteral("الميزانية بالجنيه"), QStringLiteral("Budget (EGP)")));
    budget_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\u066B]*")), budget_));
    budget_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    col->addWidget(budget_);
    col->addWidget(promoteLabel(tr2(QStringLiteral("تُخصم من محفظتك فور الإطلاق."), QStringLiteral("Debited from your wallet as soon as it starts.")), 11, 400,
                                kPromoteMuted));
    submit_ = promoteButton(tr2(QStringLiteral("أطلق حملة"), QStringLiteral("Start a campaign")), QStringLiteral("merchantCampaignSubmit"), true);
    col->addWidget(submit_);
    connect(submit_, &QPushButton::clicked, this, [this] { auto t = submit(); });
    start_.useIntents(c_->read(moneyIntentsProvider));
    start_.setOnBusyChanged([this] {
        submit_->setEnabled(!start_.busy());
        submit_->setText(start_.busy() ? QStringLiteral("…") : tr2(QStringLiteral("أطلق حملة"), QStringLiteral("Start a campaign")));
    });
    start_.setReconcile([c = c_]() -> QCoro::Task<void> {
        c->invalidate(merchantCampaignsProvider);
        co_return;
    });
    di::bindTo<di::AsyncValue<std::vector<MerchantProduct>>>(bindings_, c, merchantProductsProvider, [this](const auto&) { rebuild(); });
}

void CampaignSheet::rebuild() {
    const QString chosen = product_ ? product_->currentData().toString() : QString();
    promoteClear(products_);
    product_ = nullptr;
    const auto state = c_->read(merchantProductsProvider);
    if (state.hasError()) {
        products_->addWidget(promoteLabel(promoteStoreFailed(), 13, 400, kPromoteMuted));
        return;
    }
    const auto* list = state.valueOrNull();
    if (!list) {
        products_->addWidget(promoteLabel(promoteLoading(), 13, 400, kPromoteMuted));
        return;
    }
    std::vector<MerchantProduct> active;
    for (const MerchantProduct& p : *list)
        if (p.isActive) active.push_back(p);
    if (active.empty()) {
        products_->addWidget(promoteLabel(tr2(QStringLiteral("أضف منتجًا أولًا لتستطيع الترويج له."), QStringLiteral("Add a product first so you have something to promote.")),
                                          13, 400, kPromoteMuted, QStringLiteral("merchantCampaignNoProducts")));
        return;
    }
    products_->addWidget(promoteLabel(tr2(QStringLiteral("المنتج المُروَّج"), QStringLiteral("Product to promote")), 12, 500, kPromoteMuted));
    product_ = new QComboBox;
    product_->setObjectName(QStringLiteral("merchantCampaignProduct"));
    product_->setAccessibleName(tr2(QStringLiteral("المنتج المُروَّج"), QStringLiteral("Product to promote")));
    product_->addItem(QString(), QString());  // nothing chosen at first
    for (const MerchantProduct& p : active) product_->addItem(p.title, p.id);
    if (const int at = product_->findData(chosen); at > 0) product_->setCurrentIndex(at);
    products_->addWidget(product_);
}

QCoro::Task<void> CampaignSheet::submit() {
    const QString typed = budget_->text();
    const auto budget = hundredthsOf(typed, true);
    const QString productId = product_ ? product_->currentData().toString() : QString();
    if (!isAboveZero(typed, true) || productId.isEmpty()) co_return;
    QPointer<CampaignSheet> self(this);
    QPointer<QWidget> snacks = overlay_ ? overlay_->parentWidget() : parentWidget();
    // Under one minor unit is refused here, never sent as a budget of 0.
    if (!budget || *budget == 0) {
        promoteSnack(snacks, campaignStartRefusal(QStringLiteral("BUDGET_BELOW_MINIMUM"), promoteEnglish()));
        co_return;
    }
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    auto run = start_.run<bool>({QStringLiteral("campaign.start"), productId, QString::number(*budget), QString()},
                                [c, amount = *budget, productId](QString key) {
                                    return moneyWriteCompleted(c->read(merchantStoreRepositoryProvider)->startCampaignKeyed(amount, productId, key));
                                },
                                promoteOutcome);
    const MoneyWriteResult<bool> r = co_await std::move(run);
    if (r.silent) co_return;
    live.invalidate(merchantCampaignsProvider);
    if (r.done()) {
        if (self && self->overlay_) self->overlay_->close(QVariant(true));
        promoteSnack(snacks, tr2(QStringLiteral("بدأت حملتك."), QStringLiteral("Your campaign is running.")));
    } else if (r.unknown()) {
        promoteSnack(snacks, moneyOutcomeUnknownText());
    } else if (self) {
        promoteSnack(snacks, campaignStartRefusal(promoteCodeOf(r.error), promoteEnglish()));
    }
}

CampaignResultsView::CampaignResultsView(di::ProviderContainer& c, QString campaignId, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("merchantCampaignResults"));
    column_->setContentsMargins(16, 16, 16, 16);
    di::bindTo<di::AsyncValue<CampaignResults>, QString>(bindings_, c, campaignResultsProvider(campaignId), [this](const di::AsyncValue<CampaignResults>& s) {
        promoteClear(column_);
        if (s.hasError()) {
            column_->addWidget(promoteLabel(promoteStoreFailed(), 13, 400, kPromoteMuted));
            return;
        }
        const CampaignResults* r = s.valueOrNull();
        if (!r) {
            column_->addWidget(promoteLabel(promoteLoading(), 13, 400, kPromoteMuted));
            return;
        }
        column_->addWidget(promoteLabel(tr2(QStringLiteral("نتائجها"), QStringLiteral("Results")), 16, 800));
        const auto money = [](const QString& minor) {
            const auto m = parseDecimalInteger(minor);
            return m ? formatMinorUnits(*m) + QStringLiteral(" ") + tr2(QStringLiteral("جنيه"), QStringLiteral("EGP")) : QStringLiteral("—");
        };
        const auto row = [this](const QString& label, const QString& value, QColor color, const QString& key) {
            auto* line = new QHBoxLayout;
            line->addWidget(promoteLabel(label, 13, 400), 1);
            QLabel* v = promoteLabel(moneyLeftToRight(value), 13, 700, color, key);
            v->setLayoutDirection(Qt::LeftToRight);
            line->addWidget(v);
            column_->addLayout(line);
        };
        const QString none = tr2(QStringLiteral("لا بيانات بعد"), QStringLiteral("No data yet"));
        row(tr2(QStringLiteral("ما أنفقته عليها"), QStringLiteral("Spent on them")), money(r->spentMinor), kPromoteOrange, QStringLiteral("campaignSpent"));
        row(tr2(QStringLiteral("الميزانية"), QStringLiteral("Budget")), money(r->budgetMinor), QColor(), QStringLiteral("campaignBudget"));
        row(tr2(QStringLiteral("مرّات الظهور"), QStringLiteral("Impressions")), QString::number(r->impressions), QColor(), QStringLiteral("campaignImpressions"));
        row(tr2(QStringLiteral("النقرات"), QStringLiteral("Clicks")), QString::number(r->clicks), QColor(), QStringLiteral("campaignClicks"));
        row(tr2(QStringLiteral("صفقاتٌ جاءت منها"), QStringLiteral("Deals they brought")), QString::number(r->tradesGenerated), kPromoteTeal,
            QStringLiteral("campaignDeals"));
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        column_->addWidget(divider);
        row(tr2(QStringLiteral("كلفة النقرة"), QStringLiteral("Cost per click")), r->costPerClickMinor ? money(*r->costPerClickMinor) : none, QColor(),
            QStringLiteral("campaignPerClick"));
        row(tr2(QStringLiteral("كلفة الصفقة"), QStringLiteral("Cost per deal")), r->costPerTradeMinor ? money(*r->costPerTradeMinor) : none, QColor(),
            QStringLiteral("campaignPerDeal"));
    });
}

// ---- Adverts ----

MerchantAdvertsScreen::MerchantAdvertsScreen(di::ProviderContainer& c, QWidget* parent)
    : PromotePage(c, tr2(QStringLiteral("إعلاناتي"), QStringLiteral("Adverts")), tr2(QStringLiteral("أضف إعلانًا"), QStringLiteral("Add advert")),
                  QStringLiteral("merchantAdvertAdd"), parent) {
    askTitle = [](QWidget* context) -> QCoro::Task<std::optional<QString>> {
        auto t = showAppBottomSheet(context, [](ModalOverlay* sheet) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("merchantAdvertTitleDialog"));
            auto* col = new QVBoxLayout(w);
            col->setContentsMargins(16, 16, 16, 16);
            col->addWidget(promoteLabel(tr2(QStringLiteral("عنوان الإعلان (اختياري)"), QStringLiteral("Advert title (optional)")), 14, 700));
            auto* field = new QLineEdit;
            field->setObjectName(QStringLiteral("merchantAdvertTitle"));
            field->setAccessibleName(tr2(QStringLiteral("عنوان الإعلان (اختياري)"), QStringLiteral("Advert title (optional)")));
            col->addWidget(field);
            auto* row = new QHBoxLayout;
            QPushButton* cancel = promoteButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), QStringLiteral("merchantAdvertTitleCancel"));
            QPushButton* ok = promoteButton(tr2(QStringLiteral("ارفع"), QStringLiteral("Upload")), QStringLiteral("merchantAdvertConfirm"), true);
            QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
            QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, field] { sheet->close(QVariant(field->text().trimmed())); });
            row->addWidget(cancel);
            row->addStretch(1);
            row->addWidget(ok);
            col->addLayout(row);
            return promoteSheetFrame(w);
        });
        const std::optional<QVariant> v = co_await std::move(t);
        if (!v) co_return std::nullopt;
        co_return v->toString();
    };
    connect(add_, &QPushButton::clicked, this, [this] { auto t = pickAndUpload(); });
    di::bindTo<di::AsyncValue<std::vector<MerchantAdvert>>>(bindings_, c, merchantAdvertsProvider, [this](const auto&) { rebuild(); });
}

void MerchantAdvertsScreen::rebuild() {
    clearBody();
    const auto state = c_->read(merchantAdvertsProvider);
    const auto retry = [c = c_] { c->invalidate(merchantAdvertsProvider); };
    if (state.hasError()) {
        body_->addWidget(promoteMessage(promoteNotFound(state.error())
                                            ? tr2(QStringLiteral("واجهة المتجر غير متاحة لحسابك حاليًا."), QStringLiteral("The store interface is not available for your account yet."))
                                            : promoteStoreFailed(),
                                        retry));
    } else if (const auto* list = state.valueOrNull()) {
        if (list->empty())
            body_->addWidget(promoteMessage(tr2(QStringLiteral("لا إعلانات بعد. أضف مقطعًا يعرض منتجك."), QStringLiteral("No adverts yet. Add a clip that shows your product."))));
        for (const MerchantAdvert& a : *list) body_->addWidget(tile(a));
    } else {
        body_->addWidget(promoteMessage(promoteLoading()));
    }
    body_->addStretch(1);
}

QWidget* MerchantAdvertsScreen::tile(const MerchantAdvert& a) {
    QWidget* card = promoteCard();
    auto* row = new QHBoxLayout(card);
    QLabel* thumb = promoteLabel(QString(), 18, 700, kPromoteMuted);
    symbols::setGlyph(thumb, u"play_arrow", 22);
    thumb->setFixedSize(44, 44);
    thumb->setAlignment(Qt::AlignCenter);
    thumb->setStyleSheet(thumb->styleSheet() + QStringLiteral("background: #0E0F14; border-radius: 8px;"));
    row->addWidget(thumb);
    auto* col = new QVBoxLayout;
    const QString title = a.title && !a.title->trimmed().isEmpty() ? *a.title : tr2(QStringLiteral("إعلان بلا عنوان"), QStringLiteral("Untitled advert"));
    QLabel* t = promoteLabel(title, 14, 700, QColor(), QStringLiteral("merchantAdvertTitle_") + a.id);
    t->setWordWrap(false);
    col->addWidget(t);
    auto* facts = new QHBoxLayout;
    const AdvertStatus status = advertStatus(a.moderationStatus, promoteEnglish());
    const QColor tone = status.tone == AdvertTone::live ? QColor(0x22, 0xC5, 0x5E) : status.tone == AdvertTone::refused ? kPromoteRed : kPromoteOrange;
    facts->addWidget(promoteLabel(status.label, 11, 700, tone, QStringLiteral("merchantAdvertStatus_") + a.id));
    facts->addWidget(promoteLabel(viewsText(a.viewCount, promoteEnglish()), 11, 400, kPromoteMuted, QStringLiteral("merchantAdvertViews_") + a.id));
    if (a.isPromoted) {
        QLabel* trend = promoteLabel(QString(), 12, 800, kPromoteGold, QStringLiteral("merchantAdvertPromoted_") + a.id);
        symbols::setGlyph(trend, u"trending_up", 14);
        facts->addWidget(trend);
    }
    facts->addStretch(1);
    col->addLayout(facts);
    row->addLayout(col, 1);
    QPushButton* del = promoteButton(QString(), QStringLiteral("merchantAdvertDelete_") + a.id);
    symbols::setButtonIcon(del, u"delete");
    const QString id = a.id;
    connect(del, &QPushButton::clicked, this, [this, id] { auto t = remove(id); });
    row->addWidget(del);
    return card;
}

QCoro::Task<void> MerchantAdvertsScreen::remove(QString advertId) {
    QPointer<MerchantAdvertsScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    try {
        auto t = c->read(merchantStoreRepositoryProvider)->deleteAdvert(advertId);
        co_await std::move(t);
    } catch (...) {
        const QString code = promoteCodeOf(std::current_exception());
        promoteSnack(self.data(), code == u"CANCEL_PROMOTION_BEFORE_DELETE"
                                      ? tr2(QStringLiteral("ألغِ الحملة أولًا ثم احذف الإعلان."), QStringLiteral("Cancel the campaign first, then delete the advert."))
                                      : promoteRefusalOr(std::current_exception(), QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."),
                                                         QStringLiteral("Could not complete that. Try again.")));
    }
    live.invalidate(merchantAdvertsProvider);
}

QCoro::Task<void> MerchantAdvertsScreen::pickAndUpload() {
    QPointer<MerchantAdvertsScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    platform::PickRequest request;
    request.kind = platform::PickKind::videos;
    request.readBytes = false;
    QList<platform::PickedFile> picked;
    try {
        auto t = c->read(platform::filePickerProvider)->pickFiles(this, request);
        picked = co_await std::move(t);
    } catch (...) {
        promoteSnack(self.data(), promoteTryAgain());
        co_return;
    }
    if (picked.isEmpty() || !self) co_return;
    const QFileInfo file(picked.front().path);
    // The size is checked before anything is sent; exactly the limit is accepted.
    if (file.size() > kAdvertMaxBytes) {
        promoteSnack(self.data(), tr2(QStringLiteral("حجم المقطع أكبر من المسموح."), QStringLiteral("That clip is larger than the limit.")));
        co_return;
    }
    auto asking = askTitle(this);
    const std::optional<QString> title = co_await std::move(asking);
    if (!title || !self) co_return;
    promoteSnack(self.data(), tr2(QStringLiteral("جارٍ رفع الإعلان…"), QStringLiteral("Uploading your advert...")));
    // The file's own name and type, never a path cut at a backslash.
    const QString type = picked.front().mimeType.startsWith(QStringLiteral("video/")) ? picked.front().mimeType : QStringLiteral("video/mp4");
    auto repo = c->read(merchantStoreRepositoryProvider);
    try {
        auto intentTask = repo->createAdvertUploadIntent(type, file.fileName(), file.size());
        const MerchantUploadIntent intent = co_await std::move(intentTask);
        auto putTask = repo->uploadAdvertFile(intent.uploadUrl, file.absoluteFilePath(), type);
        co_await std::move(putTask);
        auto commitTask = repo->commitAdvert(intent.handle, title->trimmed().isEmpty() ? std::nullopt : std::optional<QString>(title->trimmed()));
        const QString status = co_await std::move(commitTask);
        live.invalidate(merchantAdvertsProvider);
        promoteSnack(self.data(), status == u"APPROVED" ? tr2(QStringLiteral("نُشر إعلانك."), QStringLiteral("Your advert is live."))
                                                        : tr2(QStringLiteral("إعلانك قيد المراجعة."), QStringLiteral("Your advert is under review.")));
    } catch (...) {
        live.invalidate(merchantAdvertsProvider);
        promoteSnack(self.data(), tr2(QStringLiteral("تعذّر رفع الإعلان. حاول مرة أخرى."), QStringLiteral("Could not upload the advert. Try again.")));
    }
}

}  // namespace promote

QCoro::Task<std::vector<Promotable>> promotablesWithTitles(std::shared_ptr<MarketerRepository> marketer,
                                                           std::shared_ptr<MerchantStoreRepository> store) {
    auto offers = marketer->fetchMyPromotables();
    std::vector<Promotable> out = co_await std::move(offers);
    auto products = store->fetchProducts();
    const std::vector<MerchantProduct> list = co_await std::move(products);
    std::unordered_map<QString, QString> titles;
    for (const MerchantProduct& p : list) titles.emplace(p.id, p.title);
    for (Promotable& o : out) {
        auto it = titles.find(o.itemId);
        o.itemTitle = it == titles.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    co_return out;
}

QCoro::Task<std::optional<TradeFeesPreview>> promoteFeePreview(std::shared_ptr<DealV2Repository> deals, qint64 priceMinor) {
    if (priceMinor < 1) co_return std::nullopt;
    try {
        auto t = deals->fetchFeesPreview(promote::majorAmountText(priceMinor), QStringLiteral("EGP"), QStringLiteral("DIRECT_SALE"));
        co_return std::optional<TradeFeesPreview>(co_await std::move(t));
    } catch (...) {
        co_return std::nullopt;
    }
}
