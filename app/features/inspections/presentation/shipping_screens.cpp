/*
 * Gives a carrier three screens, for open requests, carried shipments and quotes already made,
 * plus the dialogs that send a quote or attach a parcel by deal number. A screen builds its frame
 * once and then binds to a provider; each value that arrives decides whether the painted list or
 * the message pane is visible. Writes go to the shipping repository and then invalidate providers,
 * so the lists change through fresh data and not by local edits. The sending flows are coroutines
 * that may outlast their widgets, so they test a QPointer before showing anything.
 */
#include "app/features/inspections/presentation/shipping_screens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/carrier_lists.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/features/inspections/presentation/shipment_board_list.h"
#include "app/features/inspections/presentation/shipment_views.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"

namespace insp {

namespace {

QString shippingLoadFailedText() { return tr2(QStringLiteral("تعذّر التحميل."), QStringLiteral("Could not load.")); }

// Gives `owner` its one layout and fills it with the scaffold, so it must be called once per
// screen, on a widget that has no layout yet. The body and the floating button may be created
// without a parent.
QWidget* shippingFrame(di::ProviderContainer& c, QWidget* owner, const QString& title, const QString& key, QWidget* body, QWidget* fab = nullptr) {
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new WorkspaceScaffold(c, {.title = title, .body = body, .floatingActionButton = fab, .currentKey = key});
    outer->addWidget(page);
    return page;
}

// The fields hold text exactly as typed. `back` and `onward` are empty when the trip does not go
// to an expert, and readQuote is what turns all four into amounts or an error.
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
            // Accepts ASCII digits, the dot and U+066B, the Arabic decimal separator. The
            // validator filters characters, not numbers: "12,5" is stopped at the comma, but
            // "1.2.3" and an empty field pass and are left to readQuote.
            const QRegularExpression allowed(QStringLiteral("[0-9.\u066B]*"));
            // Capturing by reference is fine here because the lambda is called only while this
            // builder runs. It returns the edit so that the send handler can read it later.
            const auto field = [&](const char* key, const QString& label) {
                col->addWidget(inspText(label, w, false, Tone::muted));
                auto* e = new QLineEdit(w);
                e->setObjectName(QString::fromLatin1(key));
                e->setAccessibleName(label);
                e->setValidator(new QRegularExpressionValidator(allowed, e));
                e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
                e->setMinimumHeight(44);  // a field one can aim at, as tall as the sheet's buttons
                col->addWidget(e);
                return e;
            };
            QLineEdit* price = field("shippingOfferPrice", tr2(QStringLiteral("سعر النقل بالجنيه"), QStringLiteral("Carriage price (EGP)")));
            QLineEdit* waiting = field("shippingOfferWaiting", tr2(QStringLiteral("سعر الانتظار بالجنيه"), QStringLiteral("Waiting price (EGP)")));
            // Stay null unless the request goes to an expert, so the send handler has to test them
            // before reading their text.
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
                // The result has four entries in the order price, waiting, back, onward, with
                // empty strings for fields that were not shown. For a direct trip with 50 and 10
                // typed it is "50", "10", "", "". The reader below relies on both the count and
                // the order.
                overlay->close(QStringList{price->text(), waiting->text(), back ? back->text() : QString(), onward ? onward->text() : QString()});
            });
            return w;
        },
        std::nullopt, std::nullopt);
    const std::optional<QVariant> v = co_await ModalOverlay::result(sheet);
    // Cancel dismisses the sheet without a value, and that becomes nullopt. It differs from
    // sending empty fields, which yields four empty strings and goes on to be judged by readQuote.
    if (!v) co_return std::nullopt;
    const QStringList t = v->toStringList();
    if (t.size() != 4) co_return std::nullopt;
    co_return QuoteTexts{t[0], t[1], t[2], t[3]};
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
    // The list calls back with a reference to one of its rows, while shippingQuote takes the
    // request by value. The copy matters: a board refresh can replace the rows while the quote
    // dialog is still open.
    list_ = new ShipmentBoardList([self, cp](const ShipmentRequest& r) { shippingQuote(self, cp, r); }, body);
    // Pane and list share one layout and take turns. Hiding the list at the start leaves the pane
    // alone until the provider delivers rows.
    list_->hide();
    stack->addWidget(pane_);
    stack->addWidget(list_);
    QPushButton* attach = inspButton(QStringLiteral("attachShipment"), tr2(QStringLiteral("ألحِق شحنة برقم صفقة"), QStringLiteral("Attach by deal number")),
                                     Style::filled, QStringLiteral("qr_code"), nullptr);
    connect(attach, &QPushButton::clicked, this, [this] { openAttachSheet(); });
    // Hands over the finished body and button, which were created without a parent. It runs before
    // the binding below, so the widgets the callback switches are already in place.
    shippingFrame(c, this, tr2(QStringLiteral("الشحنات المتاحة"), QStringLiteral("Available shipments")), QStringLiteral("shipping.board"), body, attach);
    // A value takes precedence over the loading and error states. Rows show the list even if the
    // same value also reports an error; an empty vector shows the "no shipments" text; an error
    // that is not being reloaded offers a retry; no value and no error shows loading. An error
    // during a reload leaves the pane's content as it was.
    di::bindTo<di::AsyncValue<std::vector<ShipmentRequest>>>(bindings_, c, shipmentBoardProvider, [this, cp](const di::AsyncValue<std::vector<ShipmentRequest>>& v) {
        const auto* list = v.valueOrNull();
        const bool rows = list && !list->empty();
        // Set only when there is something to show. When the board turns empty, the list keeps its
        // old rows but is hidden.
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
            // AttachSheet calls this back after a network wait, when the overlay may already be
            // gone, so the callback holds a guarded pointer rather than the raw one.
            QPointer<ModalOverlay> o(overlay);
            return new AttachSheet(*c, [o] {
                if (o) o->dismiss();
            });
        },
        QColor(0x15, 0x13, 0x1A), std::nullopt);
}

// Asks for the prices, checks them, sends the offer and refreshes the lists. The parameters are
// copies held in the coroutine frame, so the flow does not depend on the row or the screen that
// started it.
QCoro::Task<void> shippingQuote(QPointer<QWidget> context, di::ProviderContainer* c, ShipmentRequest r) {
    const di::LiveContainer live(c);
    if (!context) co_return;
    auto dialog = shippingQuoteDialog(context, r.isToExpert());
    const std::optional<QuoteTexts> typed = co_await std::move(dialog);
    // Covers a cancelled dialog and a screen closed in the meantime. In both cases nothing is
    // sent.
    if (!typed || !context) co_return;
    // Must get the same isToExpert() answer as the dialog did, since that decides whether the two
    // extra fields were on screen at all. Without amounts, the reading's error text is shown and
    // the repository is not called.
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
        // Only a ShippingException is turned into a message; any other exception leaves through
        // the task. The providers are not invalidated, since the refresh below is reached only
        // after a successful offer.
        if (context) inspSnack(context, inspActionFailedText());
        co_return;
    }
    // Done before the context test, because the offer has been accepted whether or not the screen
    // still exists. Both lists depend on it: the board's button changes once a request is quoted,
    // and the carrier's own offers gain or change an entry.
    live.invalidate(shipmentBoardProvider);
    live.invalidate(myShipmentOffersProvider);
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
    number_->setAccessibleName(tr2(QStringLiteral("رقم الصفقة"), QStringLiteral("Deal number")));
    // Only a hint for on-screen keyboards; it does not convert or reject lower-case input.
    number_->setInputMethodHints(Qt::ImhUppercaseOnly);
    number_->setMinimumHeight(44);
    col->addWidget(number_);
    isReturn_ = new QCheckBox(tr2(QStringLiteral("هذه شحنة إرجاع"), QStringLiteral("This is a return")), this);
    isReturn_->setObjectName(QStringLiteral("attachIsReturn"));
    col->addWidget(isReturn_);
    col->addWidget(inspText(tr2(QStringLiteral("أعيدها من المشتري إلى البائع"), QStringLiteral("Taking it back from the buyer to the seller")), this, false, Tone::muted));
    // Created empty and hidden, so submit() just swaps the text and shows it. It sits above the
    // button, where the reason for a failure is seen before the next try.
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
    // The idle label is repeated from the constructor, so the two texts have to be changed
    // together or the button would read differently after the first attempt.
    submitButton_->setText(busy ? QStringLiteral("…") : tr2(QStringLiteral("ألحِقها"), QStringLiteral("Attach")));
}

QCoro::Task<void> AttachSheet::submit() {
    // Drops a second press while a request is on its way, so one parcel is not submitted twice
    // from the same sheet.
    if (busy_) co_return;
    // A cheap length check on the trimmed text, before busy is raised and before any request:
    // "12345 " counts as five and is refused, "123456" goes through. Whether the number exists is
    // decided by the repository.
    if (number_->text().trimmed().size() < 6) {
        error_->setText(tr2(QStringLiteral("اكتب رقم الصفقة كاملًا."), QStringLiteral("Enter the full deal number.")));
        error_->show();
        co_return;
    }
    QPointer<AttachSheet> self(this);
    // Copied to a local because the sheet may be destroyed during the wait, after which
    // `container_` could no longer be read.
    di::ProviderContainer* c = container_;
    setBusy(true);
    error_->hide();
    std::shared_ptr<ShippingRepository> repo = c->read(shippingRepositoryProvider);
    try {
        // Both inputs are read before the coroutine first suspends, so edits made during the
        // request do not affect it.
        auto task = repo->attachByTradeNumber(number_->text(), isReturn_->isChecked());
        co_await std::move(task);
    } catch (const ShippingException& e) {
        if (!self) co_return;
        // Makes the button usable again. The number and the checkbox are left as they were, so the
        // carrier can correct one digit and press again.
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
    // Precedes the `self` test, because the attachment has been recorded even if the sheet was
    // closed during the wait. It uses the local `c` for the same reason.
    c->invalidate(shipmentBoardProvider);
    if (!self) co_return;
    // The window is taken before closing: close_() dismisses the overlay this sheet lives in, and
    // the message needs a widget that stays.
    QWidget* under = window();
    if (close_) close_();
    inspSnack(under, tr2(QStringLiteral("أُلحقت الشحنة بالصفقة"), QStringLiteral("The leg was attached to the deal")));
}

namespace {

// A painted list with the pane in its place while it loads, fails or is empty.
template <class T, class List>
void shippingShowList(InspListPane* pane, List* list, const di::AsyncValue<std::vector<T>>& v, const QString& emptyText, std::function<void()> retry,
                      void (List::*set)(const std::vector<T>&)) {
    // Follows the same order of cases as the board screen, for lists whose setter takes a const
    // reference. The board's setRows takes its vector by value, so its member pointer would not
    // match the `set` parameter.
    const auto* rows = v.valueOrNull();
    const bool any = rows && !rows->empty();
    if (any) (list->*set)(*rows);
    list->setVisible(any);
    pane->setVisible(!any);
    if (any) return;
    // Reached with a value that is present but empty, which is an answer and not a failure, so no
    // retry is offered.
    if (rows) pane->showMessage(emptyText);
    else if (v.hasError() && !v.isLoading()) pane->showMessage(shippingLoadFailedText(), std::move(retry));
    else if (!v.hasError()) pane->showLoading();
}

QWidget* shippingListBody(InspListPane* pane, QWidget* list) {
    auto* body = new QWidget();
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    // Adding pane and list to the layout makes `body` their parent. That is how the widgets the
    // two screens below create without a parent get an owner.
    stack->addWidget(pane);
    stack->addWidget(list);
    list->hide();
    return body;
}

}  // namespace

ShippingMyShipmentsScreen::ShippingMyShipmentsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shippingMyShipmentsScreen"));
    // Pane and list have to exist before the binding below, since its callback uses both members.
    pane_ = new InspListPane();
    list_ = new CarriedShipmentsList(c);
    shippingFrame(c, this, tr2(QStringLiteral("شحناتي"), QStringLiteral("My shipments")), QStringLiteral("shipping.myshipments"), shippingListBody(pane_, list_));
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<std::vector<TrackedShipment>>>(bindings_, c, myShipmentsProvider, [this, cp](const di::AsyncValue<std::vector<TrackedShipment>>& v) {
        // The template deduces the row type from `v` and the list type from `list_`, and the
        // setter must fit both. The retry invalidates the same provider this screen is bound to,
        // so its outcome comes back through this callback.
        shippingShowList(pane_, list_, v,
                         tr2(QStringLiteral("لا تحمل أيّ شحنة الآن. الشحنات التي يختارك فيها المشتري، أو تربط نفسك بها برقم الصفقة، تظهر هنا."),
                             QStringLiteral("You are not carrying any shipment right now. Shipments a buyer chose you for, or that you attached to by deal number, appear here.")),
                         [cp] { cp->invalidate(myShipmentsProvider); }, &CarriedShipmentsList::setShipments);
    });
}

ShippingMyOffersScreen::ShippingMyOffersScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shippingMyOffersScreen"));
    pane_ = new InspListPane();
    list_ = new MyShipmentOffersList(c);
    shippingFrame(c, this, tr2(QStringLiteral("عروضي"), QStringLiteral("My offers")), QStringLiteral("shipping.myoffers"), shippingListBody(pane_, list_));
    di::ProviderContainer* cp = &c;
    // Bound to the provider that shippingQuote invalidates after sending, so a new quote reaches
    // this list without the two screens knowing of each other.
    di::bindTo<di::AsyncValue<std::vector<ShipmentOffer>>>(bindings_, c, myShipmentOffersProvider, [this, cp](const di::AsyncValue<std::vector<ShipmentOffer>>& v) {
        shippingShowList(pane_, list_, v, tr2(QStringLiteral("لم تعرض سعرًا بعد."), QStringLiteral("You have not quoted yet.")),
                         [cp] { cp->invalidate(myShipmentOffersProvider); }, &MyShipmentOffersList::setOffers);
    });
}

}  // namespace insp
