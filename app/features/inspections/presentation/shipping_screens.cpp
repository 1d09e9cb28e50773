#include "app/features/inspections/presentation/shipping_screens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/features/inspections/presentation/shipment_board_list.h"
#include "app/features/inspections/presentation/shipment_views.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"

namespace insp {

namespace {

QString shippingLoadFailedText() { return tr2(QStringLiteral("تعذّر التحميل."), QStringLiteral("Could not load.")); }

QWidget* shippingFrame(di::ProviderContainer& c, QWidget* owner, const QString& title, const QString& key, QWidget* body, QWidget* fab = nullptr) {
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new WorkspaceScaffold(c, {.title = title, .body = body, .floatingActionButton = fab, .currentKey = key});
    outer->addWidget(page);
    return page;
}

struct QuoteTexts {
    QString price, waiting, back, onward;
};

// The quote dialog: every field starts empty; it checks nothing itself.
QCoro::Task<std::optional<QuoteTexts>> shippingQuoteDialog(QWidget* context, bool toExpert) {
    ModalOverlay* sheet = openAppBottomSheet(
        context,
        [toExpert](ModalOverlay* overlay) -> QWidget* {
            auto* w = new QWidget();
            w->setObjectName(QStringLiteral("shippingQuoteDialog"));
            auto* col = new QVBoxLayout(w);
            col->setContentsMargins(16, 16, 16, 16);
            col->addWidget(inspText(tr2(QStringLiteral("عرض سعرك"), QStringLiteral("Your quote")), w, true));
            const QRegularExpression allowed(QStringLiteral("[0-9.\u066B]*"));
            const auto field = [&](const char* key, const QString& label) {
                col->addWidget(inspText(label, w, false, Tone::muted));
                auto* e = new QLineEdit(w);
                e->setObjectName(QString::fromLatin1(key));
                e->setValidator(new QRegularExpressionValidator(allowed, e));
                e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
                col->addWidget(e);
                return e;
            };
            QLineEdit* price = field("shippingOfferPrice", tr2(QStringLiteral("سعر النقل بالجنيه"), QStringLiteral("Carriage price (EGP)")));
            QLineEdit* waiting = field("shippingOfferWaiting", tr2(QStringLiteral("سعر الانتظار بالجنيه"), QStringLiteral("Waiting price (EGP)")));
            QLineEdit* back = nullptr;
            QLineEdit* onward = nullptr;
            if (toExpert) {
                back = field("shippingOfferReturn", tr2(QStringLiteral("سعر العودة من الخبير إلى البائع إن رُفضت (على المشتري)"),
                                                        QStringLiteral("Price back from the expert to the seller if rejected (the buyer pays)")));
                onward = field("shippingOfferOnward", tr2(QStringLiteral("سعر التوصيل من الخبير إلى المشتري إن قُبلت (على البائع)"),
                                                          QStringLiteral("Price on from the expert to the buyer if accepted (the seller pays)")));
                col->addWidget(inspText(tr2(QStringLiteral("أنت من يحمل السلعة إلى الخبير، وتنتظر عنده، ثم توصلها إلى المشتري أو تعيدها إلى البائع. الخبير لا يحتفظ بالسلعة."),
                                            QStringLiteral("You carry the item to the expert, wait there, then deliver it to the buyer or bring it back to the seller. The expert never keeps the item.")),
                                        w, false, Tone::muted));
            }
            col->addWidget(inspText(tr2(QStringLiteral("الانتظار بندٌ مستقلّ لأنّ مندوبك يبقى مع السلعة حتّى ينتهي الفحص، ويشهد فتحها ويراقبه."),
                                        QStringLiteral("Waiting is a separate line because your courier stays with the item until the inspection ends, witnessing the opening and watching it.")),
                                    w, false, Tone::muted));
            auto* actions = new QHBoxLayout();
            actions->addStretch(1);
            QPushButton* cancel = inspButton(QStringLiteral("shippingQuoteCancel"), tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")), Style::text, QString(), w);
            QPushButton* send = inspButton(QStringLiteral("shippingQuoteSend"), tr2(QStringLiteral("أرسل عرضك"), QStringLiteral("Send your quote")), Style::filled, QString(), w);
            actions->addWidget(cancel);
            actions->addWidget(send);
            col->addLayout(actions);
            QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
            QObject::connect(send, &QPushButton::clicked, overlay, [overlay, price, waiting, back, onward] {
                overlay->close(QStringList{price->text(), waiting->text(), back ? back->text() : QString(), onward ? onward->text() : QString()});
            });
            return w;
        },
        std::nullopt, std::nullopt);
    const std::optional<QVariant> v = co_await ModalOverlay::result(sheet);
    if (!v) co_return std::nullopt;
    const QStringList t = v->toStringList();
    if (t.size() != 4) co_return std::nullopt;
    co_return QuoteTexts{t[0], t[1], t[2], t[3]};
}

QCoro::Task<void> shippingPickedUp(std::shared_ptr<ShippingRepository> r, QString id, std::optional<QString> key) {
    auto t = r->pickedUp(id, key);
    co_await std::move(t);
}
QCoro::Task<void> shippingCollected(std::shared_ptr<ShippingRepository> r, QString id, std::optional<QString> key) {
    auto t = r->collectFromExpert(id, key);
    co_await std::move(t);
}
QCoro::Task<void> shippingDelivered(std::shared_ptr<ShippingRepository> r, QString id) {
    auto t = r->markDelivered(id);
    co_await std::move(t);
}
QCoro::Task<void> shippingBack(std::shared_ptr<ShippingRepository> r, QString id) {
    auto t = r->backWithMe(id);
    co_await std::move(t);
}

}  // namespace

ShippingBoardScreen::ShippingBoardScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("shippingBoardScreen"));
    auto* body = new QWidget();
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    pane_ = new InspListPane(body);
    di::ProviderContainer* cp = &c;
    QPointer<QWidget> self(this);
    list_ = new ShipmentBoardList([self, cp](const ShipmentRequest& r) { shippingQuote(self, cp, r); }, body);
    list_->hide();
    stack->addWidget(pane_);
    stack->addWidget(list_);
    QPushButton* attach = inspButton(QStringLiteral("attachShipment"), tr2(QStringLiteral("ألحِق شحنة برقم صفقة"), QStringLiteral("Attach by deal number")),
                                     Style::filled, QStringLiteral("qr_code"), nullptr);
    connect(attach, &QPushButton::clicked, this, [this] { openAttachSheet(); });
    shippingFrame(c, this, tr2(QStringLiteral("الشحنات المتاحة"), QStringLiteral("Available shipments")), QStringLiteral("shipping.board"), body, attach);
    di::bindTo<di::AsyncValue<std::vector<ShipmentRequest>>>(bindings_, c, shipmentBoardProvider, [this, cp](const di::AsyncValue<std::vector<ShipmentRequest>>& v) {
        const auto* list = v.valueOrNull();
        const bool rows = list && !list->empty();
        if (rows) list_->setRows(*list);
        list_->setVisible(rows);
        pane_->setVisible(!rows);
        if (rows) return;
        if (list) pane_->showMessage(tr2(QStringLiteral("لا شحنات متاحة الآن."), QStringLiteral("No shipments available right now.")));
        else if (v.hasError() && !v.isLoading()) pane_->showMessage(shippingLoadFailedText(), [cp] { cp->invalidate(shipmentBoardProvider); });
        else if (!v.hasError()) pane_->showLoading();
    });
}

void ShippingBoardScreen::openAttachSheet() {
    di::ProviderContainer* c = container_;
    openAppBottomSheet(
        this,
        [c](ModalOverlay* overlay) -> QWidget* {
            QPointer<ModalOverlay> o(overlay);
            return new AttachSheet(*c, [o] {
                if (o) o->dismiss();
            });
        },
        QColor(0x15, 0x13, 0x1A), std::nullopt);
}

QCoro::Task<void> shippingQuote(QPointer<QWidget> context, di::ProviderContainer* c, ShipmentRequest r) {
    if (!context) co_return;
    auto dialog = shippingQuoteDialog(context, r.isToExpert());
    const std::optional<QuoteTexts> typed = co_await std::move(dialog);
    if (!typed || !context) co_return;
    const QuoteReading reading = readQuote(typed->price, typed->waiting, typed->back, typed->onward, r.isToExpert());
    if (!reading.amounts) {
        inspSnack(context, reading.error);
        co_return;
    }
    const QuoteAmounts a = *reading.amounts;
    std::shared_ptr<ShippingRepository> repo = c->read(shippingRepositoryProvider);
    try {
        auto task = repo->submitOffer(r.id, a.price, a.waiting, a.back, a.onward);
        co_await std::move(task);
    } catch (const ShippingException&) {
        if (context) inspSnack(context, inspActionFailedText());
        co_return;
    }
    c->invalidate(shipmentBoardProvider);
    c->invalidate(myShipmentOffersProvider);
    if (context) inspSnack(context, tr2(QStringLiteral("أُرسل عرضك."), QStringLiteral("Your quote was sent.")));
}

AttachSheet::AttachSheet(di::ProviderContainer& c, std::function<void()> close, QWidget* parent)
    : QWidget(parent), container_(&c), close_(std::move(close)) {
    setObjectName(QStringLiteral("attachSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    col->addWidget(inspText(tr2(QStringLiteral("ألحِق شحنة برقم صفقة"), QStringLiteral("Attach by deal number")), this, true));
    col->addWidget(inspText(tr2(QStringLiteral("إن كانت الشحنة معك بالفعل وعليها رقم صفقة، اكتبه هنا لتُسجَّل عندنا باسمك."),
                                QStringLiteral("If you already have the parcel and it carries a deal number, type it here so the leg is recorded in your name.")),
                            this, false, Tone::muted));
    col->addWidget(inspText(tr2(QStringLiteral("رقم الصفقة"), QStringLiteral("Deal number")), this, false, Tone::muted));
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("attachTradeNumber"));
    number_->setInputMethodHints(Qt::ImhUppercaseOnly);
    col->addWidget(number_);
    isReturn_ = new QCheckBox(tr2(QStringLiteral("هذه شحنة إرجاع"), QStringLiteral("This is a return")), this);
    isReturn_->setObjectName(QStringLiteral("attachIsReturn"));
    col->addWidget(isReturn_);
    col->addWidget(inspText(tr2(QStringLiteral("أعيدها من المشتري إلى البائع"), QStringLiteral("Taking it back from the buyer to the seller")), this, false, Tone::muted));
    error_ = inspText(QString(), this, false, Tone::danger, QStringLiteral("attachError"));
    error_->hide();
    col->addWidget(error_);
    submitButton_ = inspButton(QStringLiteral("submitAttach"), tr2(QStringLiteral("ألحِقها"), QStringLiteral("Attach")), Style::filled, QString(), this);
    connect(submitButton_, &QPushButton::clicked, this, [this] { submit(); });
    col->addWidget(submitButton_);
}

void AttachSheet::setBusy(bool busy) {
    busy_ = busy;
    submitButton_->setEnabled(!busy);
    submitButton_->setText(busy ? QStringLiteral("…") : tr2(QStringLiteral("ألحِقها"), QStringLiteral("Attach")));
}

QCoro::Task<void> AttachSheet::submit() {
    if (busy_) co_return;
    if (number_->text().trimmed().size() < 6) {
        error_->setText(tr2(QStringLiteral("اكتب رقم الصفقة كاملًا."), QStringLiteral("Enter the full deal number.")));
        error_->show();
        co_return;
    }
    QPointer<AttachSheet> self(this);
    di::ProviderContainer* c = container_;
    setBusy(true);
    error_->hide();
    std::shared_ptr<ShippingRepository> repo = c->read(shippingRepositoryProvider);
    try {
        auto task = repo->attachByTradeNumber(number_->text(), isReturn_->isChecked());
        co_await std::move(task);
    } catch (const ShippingException& e) {
        if (!self) co_return;
        setBusy(false);
        // A refusal names the number; a transport failure says the network is the problem.
        const bool noAnswer = e.code() == u"unavailable";
        error_->setText(noAnswer ? tr2(QStringLiteral("تعذّر الاتصال بالشبكة. تحقّق من اتصالك وحاول مرة أخرى."),
                                       QStringLiteral("Could not reach the network. Check your connection and try again."))
                                 : tr2(QStringLiteral("لا توجد صفقة بهذا الرقم جاهزةٌ للشحن. راجع الرقم مع صاحب الشحنة."),
                                       QStringLiteral("No deal with that number is ready to ship. Check the number with whoever handed you the parcel.")));
        error_->show();
        co_return;
    }
    c->invalidate(shipmentBoardProvider);
    if (!self) co_return;
    QWidget* under = window();
    if (close_) close_();
    inspSnack(under, tr2(QStringLiteral("أُلحقت الشحنة بالصفقة"), QStringLiteral("The leg was attached to the deal")));
}

std::optional<QString> shipmentFeeLine(const QString& feeState) {
    if (feeState == u"HELD")
        return tr2(QStringLiteral("أجرك محجوز، ويُصرف لك حين يُقرّ المستلم بالاستلام."),
                   QStringLiteral("Your fee is held, and paid when the recipient confirms receiving it."));
    if (feeState == u"PAID") return tr2(QStringLiteral("صُرف أجرك عن هذه المرحلة."), QStringLiteral("Your fee for this leg has been paid."));
    if (feeState == u"AWAITING_SELLER")
        return tr2(QStringLiteral("أجر هذه المرحلة على البائع، ويُحوَّل لك حين يصله ثمن الصفقة."),
                   QStringLiteral("This leg is the seller\u2019s to pay; it reaches you once the deal\u2019s money reaches them."));
    return std::nullopt;
}

QFrame* carriedShipmentCard(di::ProviderContainer& c, const TrackedShipment& s, QWidget* parent) {
    QFrame* card = inspCard(QStringLiteral("carriedShipment_") + s.id, s.canMarkDelivered ? Tone::accent : Tone::muted, parent);
    auto* col = static_cast<QVBoxLayout*>(card->layout());
    auto* top = new QHBoxLayout();
    top->addWidget(shipmentCodeChip(s.code, card), 1);
    top->addWidget(shipmentStatusPill(s.status, card));
    col->addLayout(top);
    col->addWidget(inspText(shipmentLegLabel(s.leg), card, true));
    if (s.item && !s.item->trimmed().isEmpty()) col->addWidget(inspText(tr2(QStringLiteral("السلعة: "), QStringLiteral("Item: ")) + s.item->trimmed(), card));
    if (s.publicTradeNumber) col->addWidget(inspText(tr2(QStringLiteral("رقم الصفقة: "), QStringLiteral("Deal number: ")) + *s.publicTradeNumber, card));
    if (s.from)
        col->addWidget(inspText(tr2(QStringLiteral("تستلمها من %1: %2"), QStringLiteral("Pick up from the %1: %2"))
                                    .arg(shipmentRoleLabel(s.from->role), shipmentPartyName(s.from)),
                                card));
    if (s.to)
        col->addWidget(inspText(tr2(QStringLiteral("تسلّمها إلى %1: %2"), QStringLiteral("Deliver to the %1: %2")).arg(shipmentRoleLabel(s.to->role), shipmentPartyName(s.to)),
                                card));
    if (s.payerRole)
        col->addWidget(inspText(*s.payerRole == u"SELLER" ? tr2(QStringLiteral("أجر هذه المرحلة على البائع"), QStringLiteral("The seller pays for this leg"))
                                                          : tr2(QStringLiteral("أجر هذه المرحلة على المشتري"), QStringLiteral("The buyer pays for this leg")),
                                card, false, Tone::muted));
    if (s.agreedPriceMinor)
        col->addWidget(inspText(tr2(QStringLiteral("السعر المتّفق عليه لهذه المرحلة: "), QStringLiteral("Agreed price for this leg: ")) + inspMoney(s.agreedPriceMinor, s.currency),
                                card, false, Tone::accent));
    if (const auto fee = shipmentFeeLine(s.feeState)) col->addWidget(inspText(*fee, card, false, Tone::muted, QStringLiteral("shipmentFee_") + s.id));
    if (QWidget* w = shipmentStageLine(s, card)) col->addWidget(w);
    if (QWidget* w = shipmentAtExpertBlock(s, card)) col->addWidget(w);
    if (QWidget* w = shipmentPhotosButton(c, s, card)) col->addWidget(w);
    auto* chats = new QHBoxLayout();
    for (const std::optional<ShipmentParty>& p : {s.from, s.to})
        if (p && p->account && !p->account->isEmpty())
            chats->addWidget(new ChatWithButton(c, *p->account, tr2(QStringLiteral("حادث "), QStringLiteral("Message the ")) + shipmentRoleLabel(p->role), card));
    chats->addStretch(1);
    col->addLayout(chats);
    di::ProviderContainer* cp = &c;
    const auto done = [cp] { cp->invalidate(myShipmentsProvider); };
    const QString id = s.id;
    if (s.canPickUp) {
        ShipmentAction a{QStringLiteral("shipmentPickedUp_") + id, tr2(QStringLiteral("استلمت الشحنة كاملة كما هي"), QStringLiteral("I picked it up, complete and as described")),
                         tr2(QStringLiteral("تأكّد أنّ الشحنة كاملة وسليمة قبل الضغط: من هذه اللحظة أنت مسؤول عنها حتى يُقرّ مستلمها."),
                             QStringLiteral("Check the parcel is complete and intact first: from now on you are answerable for it until its recipient confirms.")),
                         [id](std::shared_ptr<ShippingRepository> r) { return shippingPickedUp(r, id, std::nullopt); }, id,
                         [id](std::shared_ptr<ShippingRepository> r, std::optional<QString> key) { return shippingPickedUp(r, id, key); }, done, false,
                         QStringLiteral("inventory_2")};
        col->addWidget(new ShipmentActionButton(c, std::move(a), card));
    }
    if (s.canCollectFromExpert) {
        ShipmentAction a{QStringLiteral("shipmentCollect_") + id, tr2(QStringLiteral("استلمت الشحنة من الخبير"), QStringLiteral("Collected from the expert")),
                         tr2(QStringLiteral("صوّر السلعة الآن، وتأكّد أنها السلعة نفسها التي استلمتها من البائع. من هذه اللحظة أنت مسؤول عنها حتى تسلّمها."),
                             QStringLiteral("Photograph the item now and make sure it is the same item you took from the seller. From this moment you are answerable for it until you hand it over.")),
                         [id](std::shared_ptr<ShippingRepository> r) { return shippingCollected(r, id, std::nullopt); }, id,
                         [id](std::shared_ptr<ShippingRepository> r, std::optional<QString> key) { return shippingCollected(r, id, key); }, done, false,
                         QStringLiteral("photo_camera")};
        col->addWidget(new ShipmentActionButton(c, std::move(a), card));
    }
    if (s.canHandOver) {
        ShipmentAction a{QStringLiteral("shippingDelivered_") + id, tr2(QStringLiteral("سلّمتها للمستلم"), QStringLiteral("I handed it to the recipient")),
                         tr2(QStringLiteral("اضغط فقط بعد أن تُسلّم الشحنة فعلًا لمستلمها."), QStringLiteral("Press only once the parcel has actually been handed to its recipient.")),
                         [id](std::shared_ptr<ShippingRepository> r) { return shippingDelivered(r, id); }, std::nullopt, {}, done, false, QStringLiteral("check")};
        col->addWidget(new ShipmentActionButton(c, std::move(a), card));
    }
    if (s.canConfirmBack) {
        ShipmentAction a{QStringLiteral("shipmentBackWithMe_") + id, tr2(QStringLiteral("رجعت الشحنة معي"), QStringLiteral("It is back with me")),
                         tr2(QStringLiteral("بعد الضغط تُفتح شحنة العودة إلى البائع، وتبقى مسؤولًا عنها حتى يُقرّ البائع باستلامها."),
                             QStringLiteral("This opens the return to the seller, and you stay answerable for it until the seller confirms receiving it.")),
                         [id](std::shared_ptr<ShippingRepository> r) { return shippingBack(r, id); }, std::nullopt, {}, done, false, QStringLiteral("undo")};
        col->addWidget(new ShipmentActionButton(c, std::move(a), card));
    }
    return card;
}

ShippingMyShipmentsScreen::ShippingMyShipmentsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shippingMyShipmentsScreen"));
    pane_ = new InspListPane();
    shippingFrame(c, this, tr2(QStringLiteral("شحناتي"), QStringLiteral("My shipments")), QStringLiteral("shipping.myshipments"), pane_);
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<std::vector<TrackedShipment>>>(bindings_, c, myShipmentsProvider, [this, cp](const di::AsyncValue<std::vector<TrackedShipment>>& v) {
        if (const auto* list = v.valueOrNull()) {
            if (list->empty())
                return pane_->showMessage(tr2(QStringLiteral("لا تحمل أيّ شحنة الآن. الشحنات التي يختارك فيها المشتري، أو تربط نفسك بها برقم الصفقة، تظهر هنا."),
                                              QStringLiteral("You are not carrying any shipment right now. Shipments a buyer chose you for, or that you attached to by deal number, appear here.")));
            const std::vector<TrackedShipment> rows = *list;
            pane_->showCards([cp, rows](QVBoxLayout* col) {
                for (const TrackedShipment& s : rows) col->addWidget(carriedShipmentCard(*cp, s));
            });
        } else if (v.hasError() && !v.isLoading()) {
            pane_->showMessage(shippingLoadFailedText(), [cp] { cp->invalidate(myShipmentsProvider); });
        } else if (!v.hasError()) {
            pane_->showLoading();
        }
    });
}

ShippingMyOffersScreen::ShippingMyOffersScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shippingMyOffersScreen"));
    pane_ = new InspListPane();
    shippingFrame(c, this, tr2(QStringLiteral("عروضي"), QStringLiteral("My offers")), QStringLiteral("shipping.myoffers"), pane_);
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<std::vector<ShipmentOffer>>>(bindings_, c, myShipmentOffersProvider, [this, cp](const di::AsyncValue<std::vector<ShipmentOffer>>& v) {
        if (const auto* list = v.valueOrNull()) {
            if (list->empty()) return pane_->showMessage(tr2(QStringLiteral("لم تعرض سعرًا بعد."), QStringLiteral("You have not quoted yet.")));
            const std::vector<ShipmentOffer> rows = *list;
            pane_->showCards([cp, rows](QVBoxLayout* col) {
                for (const ShipmentOffer& o : rows) {
                    QFrame* card = inspCard(QStringLiteral("myShipmentOffer_") + o.id, Tone::muted);
                    auto* top = new QHBoxLayout();
                    auto* prices = new QVBoxLayout();
                    prices->addWidget(inspText(inspMoney(o.priceMinor, o.currency), card, true, Tone::accent));
                    bool ok = false;
                    const qint64 waiting = o.waitingPriceMinor.toLongLong(&ok);
                    if (ok && waiting > 0)
                        prices->addWidget(inspText(tr2(QStringLiteral("وانتظار "), QStringLiteral("plus ")) + inspMoney(o.waitingPriceMinor, o.currency) +
                                                       tr2(QString(), QStringLiteral(" waiting")),
                                                   card, false, Tone::muted, QStringLiteral("offerWaiting_") + o.id));
                    top->addLayout(prices, 1);
                    const bool chosen = o.status == u"CHOSEN";
                    const bool declined = o.status == u"DECLINED";
                    top->addWidget(inspText(chosen ? tr2(QStringLiteral("اختير"), QStringLiteral("Chosen"))
                                                   : declined ? tr2(QStringLiteral("لم يُختَر"), QStringLiteral("Not chosen"))
                                                              : tr2(QStringLiteral("بانتظار الاختيار"), QStringLiteral("Awaiting choice")),
                                            card, true, chosen ? Tone::success : declined ? Tone::muted : Tone::information, QStringLiteral("offerStatus_") + o.id));
                    static_cast<QVBoxLayout*>(card->layout())->addLayout(top);
                    if (chosen && o.shipmentStatus == QStringLiteral("ASSIGNED")) {
                        card->layout()->addWidget(inspText(tr2(QStringLiteral("يُحجَز أجرك عند اختيارك، ويُصرَف حين يُقرّ المستلم باستلام الشحنة. تابعها في «شحناتي»."),
                                                               QStringLiteral("Your fee is held when you are chosen, and paid when the recipient confirms receiving the parcel. Follow it in «My shipments».")),
                                                           card, false, Tone::muted));
                        QPushButton* b = inspButton(QStringLiteral("openMyShipments_") + o.id, tr2(QStringLiteral("شحناتي"), QStringLiteral("My shipments")), Style::outlined,
                                                    QStringLiteral("inventory_2"), card);
                        QObject::connect(b, &QPushButton::clicked, b, [cp] { cp->read(goRouterProvider)->push(QStringLiteral("/workspaces/shipping/mine")); });
                        card->layout()->addWidget(b);
                    }
                    col->addWidget(card);
                }
            });
        } else if (v.hasError() && !v.isLoading()) {
            pane_->showMessage(shippingLoadFailedText(), [cp] { cp->invalidate(myShipmentOffersProvider); });
        } else if (!v.hasError()) {
            pane_->showLoading();
        }
    });
}

}  // namespace insp
