/*
 * Builds a bottom sheet that follows one inspection request and lets its shipment be given a
 * carrier or cancelled. The detail provider feeds the sheet, which rebuilds its column from
 * nothing for a new value and nests a ShipmentBlock when the request has a shipment. That block
 * listens to the carriers' quotes on its own and redraws from its fields after a change. Choosing
 * and cancelling both run as money writes under one shared busy flag. When a write succeeds or its
 * outcome is unknown, the detail provider is invalidated, so the new state comes from a fresh read
 * and not from local edits.
 */
#include "app/features/inspections/presentation/inspection_detail_sheet.h"
#include "app/core/widgets/same_payment_question.h"

#include "app/core/money/money_intents.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/features/inspections/presentation/shipment_views.h"

namespace insp {

namespace {

// Turns the repository call into a plain true, so that the money write has a value to report; a
// failure leaves as the exception thrown by the await. The parameters are taken by value because
// the coroutine can outlive its caller's variables, and the shared pointer keeps the repository
// alive meanwhile.
QCoro::Task<bool> detailChooseWrite(std::shared_ptr<ShippingRepository> repo, QString offerId, QString key) {
    auto t = repo->chooseOffer(offerId, key);
    co_await std::move(t);
    co_return true;
}

QCoro::Task<bool> detailCancelWrite(std::shared_ptr<ShippingRepository> repo, QString shipmentId, QString key) {
    auto t = repo->cancelShipment(shipmentId, key);
    co_await std::move(t);
    co_return true;
}

// Rethrows the stored exception to learn its type, since an exception_ptr cannot be inspected
// directly. A null pointer and an exception of another type both give an empty string, which
// cancel() takes as "no code to look up".
QString detailCode(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const ShippingException& s) {
        return s.code();
    } catch (...) {
    }
    return QString();
}

// Tests the type and not the code, so a ShippingException whose code is empty still counts. A null
// pointer gives false.
bool detailIsShipping(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const ShippingException&) {
        return true;
    } catch (...) {
    }
    return false;
}

// An absent name and an empty one are treated alike: both show the generic word for a carrier.
QString detailOfferName(const ShipmentOffer& o) {
    return o.companyName && !o.companyName->isEmpty() ? *o.companyName : tr2(QStringLiteral("ناقل"), QStringLiteral("Carrier"));
}

}  // namespace

std::optional<QString> shipmentOfferPathsLine(const ShipmentOffer& o) {
    if (!o.rejectPathBuyerMinor || !o.acceptPathSellerMinor) return std::nullopt;
    // The buyer's amount on acceptance falls back step by step: the path amount, then the total,
    // then the bare price. A quote with a total but no path amount for the buyer therefore shows
    // its total here, the same figure as in its price row.
    const QString accept = moneyInTextFromMinor(o.acceptPathBuyerMinor ? o.acceptPathBuyerMinor : o.totalMinor ? o.totalMinor : o.priceMinor, o.currency);
    const QString seller = moneyInTextFromMinor(o.acceptPathSellerMinor, o.currency);
    const QString reject = moneyInTextFromMinor(o.rejectPathBuyerMinor, o.currency);
    return detailOfferName(o) + QStringLiteral(" — ") + tr2(QStringLiteral("إن قُبلت: تدفع "), QStringLiteral("If accepted: you pay ")) + accept +
           tr2(QStringLiteral("، ويدفع البائع "), QStringLiteral(", the seller pays ")) + seller + QStringLiteral(" · ") +
           tr2(QStringLiteral("إن رُفضت: تدفع "), QStringLiteral("If rejected: you pay ")) + reject +
           tr2(QStringLiteral(" شاملًا العودة"), QStringLiteral(" including the way back"));
}

void openInspectionDetail(QWidget* context, di::ProviderContainer& c, const QString& requestId) {
    // The builder keeps the container as a pointer and the id as a copy. The sheet stores that
    // pointer too, so the container must outlive the open sheet, while the caller's string need
    // not.
    di::ProviderContainer* cp = &c;
    openAppBottomSheet(
        context,
        [cp, requestId](ModalOverlay* overlay) -> QWidget* {
            overlay->setMaxHeightFraction(0.85);
            auto* scroll = new QScrollArea();
            // Lets the content follow the sheet's width, while what is too tall scrolls inside the
            // height limit set above. setWidget then hands ownership of the content to the scroll
            // area.
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(new InspectionDetailSheet(*cp, requestId));
            scroll->setMinimumHeight(360);
            return scroll;
        },
        std::nullopt, std::nullopt);
}

// Sets up the column first and binds last, because the callback writes into column_. From then on
// the provider drives the whole content: a value draws the request, an error draws one line, and a
// first load draws a placeholder.
InspectionDetailSheet::InspectionDetailSheet(di::ProviderContainer& c, QString requestId, QWidget* parent)
    : QWidget(parent), container_(&c), requestId_(std::move(requestId)) {
    setObjectName(QStringLiteral("inspectionDetailSheet"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(8);
    di::bindTo<di::AsyncValue<InspectionDetail>>(bindings_, c, inspectionDetailProvider(requestId_), [this](const di::AsyncValue<InspectionDetail>& v) {
        // While the detail reloads the previous content stays.
        if (const InspectionDetail* d = v.valueOrNull()) {
            // The title's presence tells whether the request is already drawn. A value that
            // arrives while loading is skipped if the title is there, but is drawn if the column
            // still holds the placeholder or an error line, so old data wins over no data.
            if (!v.isLoading() || !findChild<QWidget*>(QStringLiteral("inspDetailTitle"))) show(*d);
            return;
        }
        inspClear(column_);
        // An error counts only once loading has ended; during a new attempt the placeholder
        // replaces the old error line.
        if (v.hasError() && !v.isLoading()) {
            QString text = inspLoadFailedText();
            try {
                // Rethrown to tell a refusal of access from other failures. Anything but
                // EXPERT_FORBIDDEN keeps the general text set above, and the last catch stops the
                // exception from escaping into the provider's callback.
                std::rethrow_exception(v.error());
            } catch (const ExpertException& e) {
                if (e.code() == u"EXPERT_FORBIDDEN")
                    text = tr2(QStringLiteral("هذا الصفّ ليس لك. لا يفتحه إلّا طرفاه."), QStringLiteral("This record is not yours. Only its two parties can open it."));
            } catch (...) {
            }
            column_->addWidget(inspText(text, this, false, Tone::muted, QStringLiteral("inspDetailError")));
        } else {
            column_->addWidget(inspText(QStringLiteral("…"), this, false, Tone::muted, QStringLiteral("inspLoading")));
        }
        inspShowAdded(column_);
    });
}

// Keeps the two steps together: widgets added to a window that is already visible need the second
// call to appear at once.
void InspectionDetailSheet::show(const InspectionDetail& d) {
    showContent(d);
    inspShowAdded(column_);
}

// Rebuilds the column from the record alone. This also deletes an existing ShipmentBlock together
// with its busy flag, error and quotes, so nothing that must survive a reload may be kept in that
// block.
void InspectionDetailSheet::showContent(const InspectionDetail& d) {
    inspClear(column_);
    const InspectionRequest& r = d.request;
    column_->addWidget(inspText(tr2(QStringLiteral("طلب فحص"), QStringLiteral("Inspection request")), this, true, std::nullopt, QStringLiteral("inspDetailTitle")));
    const QColor green = deal_page::toneColor(Tone::success);
    const auto stat = [this](const QString& label, const QString& value, std::optional<QColor> color, const QString& key) {
        auto* row = new DomainStatRow(label, value, color, this);
        row->setObjectName(key);
        column_->addWidget(row);
    };
    stat(tr2(QStringLiteral("أجر الفحص"), QStringLiteral("Inspection fee")), moneyFromMinor(r.feeMinor, r.currency), green, QStringLiteral("inspDetailFee"));
    // The amount is text in minor units, so it is compared with the string "0"; a request with no
    // carriage fee gets no row.
    if (r.shippingMinor != u"0")
        stat(tr2(QStringLiteral("أجر الشحن"), QStringLiteral("Shipping fee")), moneyFromMinor(r.shippingMinor, r.currency), std::nullopt,
             QStringLiteral("inspDetailShippingFee"));
    if (d.expectedMinutes)
        stat(tr2(QStringLiteral("المدّة المتوقّعة بالدقائق"), QStringLiteral("Expected minutes")), QString::number(*d.expectedMinutes), std::nullopt,
             QStringLiteral("inspDetailMinutes"));
    // Keeps what stands before the first 'T', so an ISO date-time is cut to its date, and a text
    // without a 'T' is shown whole. No time zone is applied: the day is the one written in the
    // record.
    if (d.inspectionStartedAt)
        stat(tr2(QStringLiteral("بدأ الفحص"), QStringLiteral("Inspection began")), d.inspectionStartedAt->section(QLatin1Char('T'), 0, 0), std::nullopt,
             QStringLiteral("inspDetailStarted"));
    if (d.reportDeliveredAt)
        stat(tr2(QStringLiteral("سُلّم التقرير"), QStringLiteral("Report delivered")), d.reportDeliveredAt->section(QLatin1Char('T'), 0, 0), green,
             QStringLiteral("inspDetailDelivered"));
    // Letter case does not matter here, and any role other than BUYER reads as the seller.
    if (d.requesterRole)
        stat(tr2(QStringLiteral("طلبه"), QStringLiteral("Requested by")),
             d.requesterRole->toUpper() == u"BUYER" ? tr2(QStringLiteral("المشتري"), QStringLiteral("The buyer")) : tr2(QStringLiteral("البائع"), QStringLiteral("The seller")),
             std::nullopt, QStringLiteral("inspDetailRequester"));
    // The three states are matched exactly; an absent or different consent value adds no line.
    if (d.counterpartyConsent == u"GRANTED")
        column_->addWidget(inspText(tr2(QStringLiteral("وافق الطرف الآخر على الفحص."), QStringLiteral("The other side agreed to the inspection.")), this, false,
                                    Tone::success, QStringLiteral("consentLine")));
    else if (d.counterpartyConsent == u"REFUSED")
        column_->addWidget(inspText(tr2(QStringLiteral("رفض الطرف الآخر الفحص."), QStringLiteral("The other side refused the inspection.")), this, false,
                                    Tone::danger, QStringLiteral("consentLine")));
    else if (d.counterpartyConsent == u"PENDING")
        column_->addWidget(inspText(tr2(QStringLiteral("لم يردّ الطرف الآخر بعد."), QStringLiteral("The other side has not answered yet.")), this, false,
                                    Tone::warning, QStringLiteral("consentLine")));
    auto* chats = new QHBoxLayout();
    if (d.shipmentCarrierAccount && !d.shipmentCarrierAccount->isEmpty())
        chats->addWidget(new ChatWithButton(*container_, *d.shipmentCarrierAccount, tr2(QStringLiteral("حادث المندوب"), QStringLiteral("Message the courier")), this));
    const std::optional<AuthUser> me = container_->read(currentUserProvider);
    // The shortcut to the buyer appears only if the signed-in user is the expert assigned to this
    // request and the buyer's account is known. The user is read once per rebuild, so a change of
    // user does not by itself redraw the row.
    if (me && r.expertUserId && me->userId == *r.expertUserId && d.buyerAccount && !d.buyerAccount->isEmpty())
        chats->addWidget(new ChatWithButton(*container_, *d.buyerAccount, tr2(QStringLiteral("حادث المشتري"), QStringLiteral("Message the buyer")), this));
    chats->addStretch(1);
    column_->addLayout(chats);
    if (d.hasShipment()) column_->addWidget(new ShipmentBlock(*container_, d, this));
    column_->addStretch(1);
}

// Requires a detail with a shipmentRequestId, which is dereferenced below without a check; the
// sheet asks hasShipment() before building the block. It renders once before binding, so the texts
// known from the detail do not wait for the quotes.
ShipmentBlock::ShipmentBlock(di::ProviderContainer& c, InspectionDetail detail, QWidget* parent)
    : QWidget(parent), container_(&c), detail_(std::move(detail)) {
    setObjectName(QStringLiteral("shipmentBlock"));
    choose_.useIntents(c.read(moneyIntentsProvider));
    cancel_.useIntents(c.read(moneyIntentsProvider));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 8, 0, 0);
    column_->setSpacing(8);
    render();
    di::bindTo<di::AsyncValue<std::vector<ShipmentOffer>>>(bindings_, c, shipmentOffersProvider(*detail_.shipmentRequestId),
                                                           [this](const di::AsyncValue<std::vector<ShipmentOffer>>& v) {
                                                               // Unset and empty mean different things: with no
                                                               // value the quotes part stays blank, while an empty
                                                               // list says that no carrier has quoted yet.
                                                               if (const auto* list = v.valueOrNull()) offers_ = *list;
                                                               else offers_.reset();
                                                               render();
                                                           });
}

void ShipmentBlock::render() {
    renderContent();
    inspShowAdded(column_);
}

// Draws from detail_, offers_, error_ and busy_ and keeps no widget pointers between runs. A
// change to one of these fields therefore shows only after another render().
void ShipmentBlock::renderContent() {
    inspClear(column_);
    column_->addWidget(inspText(tr2(QStringLiteral("شحن السلعة إلى الخبير"), QStringLiteral("Shipping the item to the expert")), this, true));
    column_->addWidget(inspText(tr2(QStringLiteral("البائع يُرسل والمشتري يتحمّل أجر الشحن — لأنّه من طلب الفحص."),
                                    QStringLiteral("The seller sends it and the buyer pays the carriage — because the buyer asked for the inspection.")),
                                this, false, Tone::muted));
    if (detail_.shipmentCode) column_->addWidget(shipmentCodeChip(*detail_.shipmentCode, this));
    if (detail_.shipmentStatus) {
        auto* row = new DomainStatRow(tr2(QStringLiteral("حالة الشحنة"), QStringLiteral("Shipment status")), shipmentStatusLabel(*detail_.shipmentStatus),
                                      std::nullopt, this);
        row->setObjectName(QStringLiteral("shipmentStatusRow"));
        column_->addWidget(row);
    }
    if (detail_.shipmentCarrierName)
        column_->addWidget(inspText(tr2(QStringLiteral("شركة الشحن التي تُحضرها: "), QStringLiteral("Carrier bringing it: ")) + *detail_.shipmentCarrierName, this));
    // Once a carrier is chosen the quotes are no longer listed, even if they are loaded, so a
    // second choice cannot be started from here.
    if (detail_.shipmentChosenOfferId) {
        column_->addWidget(inspText(tr2(QStringLiteral("اختير الناقل وبدأ الطريق."), QStringLiteral("A carrier was chosen and is on the way.")), this, false,
                                    Tone::success, QStringLiteral("carrierChosen")));
    } else if (offers_) {
        if (offers_->empty())
            column_->addWidget(inspText(tr2(QStringLiteral("لم يصلك عرض ناقلٍ بعد."), QStringLiteral("No carrier has quoted yet.")), this, false, Tone::muted,
                                        QStringLiteral("noCarrierQuotes")));
        for (const ShipmentOffer& o : *offers_) {
            auto* row = new QHBoxLayout();
            row->addWidget(inspText(detailOfferName(o), this), 1);
            row->addWidget(inspText(moneyFromMinor(o.totalMinor ? o.totalMinor : o.priceMinor, o.currency), this, true, std::nullopt,
                                    QStringLiteral("offerPrice_") + o.id));
            QPushButton* b = inspButton(QStringLiteral("chooseOffer_") + o.id, tr2(QStringLiteral("اختره"), QStringLiteral("Choose")), Style::text, QString(), this,
                                        !busy_);
            // The button keeps its own copy of the id, because offers_ may be replaced by a later
            // value while the handler exists.
            const QString id = o.id;
            connect(b, &QPushButton::clicked, this, [this, id] { choose(id); });
            row->addWidget(b);
            column_->addLayout(row);
        }
        // A second pass, so that the price rows stay together and the longer outcome lines follow
        // below them. Quotes that lack the path amounts add no line.
        for (const ShipmentOffer& o : *offers_)
            if (const auto line = shipmentOfferPathsLine(o)) column_->addWidget(inspText(*line, this, false, Tone::muted, QStringLiteral("offerPaths_") + o.id));
    }
    // Set by a failed cancellation and kept across redraws until the next confirmed cancellation
    // clears it.
    if (error_) column_->addWidget(inspText(*error_, this, false, Tone::danger, QStringLiteral("shipmentError")));
    if (detail_.canCancelShipment()) {
        QPushButton* b = inspButton(QStringLiteral("cancelShipment"), tr2(QStringLiteral("ألغِ الشحنة"), QStringLiteral("Cancel the shipment")), Style::outlined,
                                    QStringLiteral("cancel"), this, !busy_);
        connect(b, &QPushButton::clicked, this, [this] { cancel(); });
        column_->addWidget(b);
    }
}

// Sends the choice and ends in one of three ways: done reloads the detail, unknown reloads it and
// says so, and failure leaves the block usable with a message. The block may be deleted during the
// wait, so what is needed afterwards is copied into locals first and members are touched again
// only after checking self.
QCoro::Task<void> ShipmentBlock::choose(QString offerId) {
    if (busy_) co_return;
    QPointer<ShipmentBlock> self(this);
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    const QString requestId = detail_.request.id;
    // Set and drawn before the first suspension, so the choose and cancel buttons are already
    // disabled while the write runs.
    busy_ = true;
    render();
    std::shared_ptr<ShippingRepository> repo = c->read(shippingRepositoryProvider);
    choose_.setNewPaymentWords(&inspectionNewPaymentWords);
    auto run = choose_.run<bool>(MoneyIntent{QStringLiteral("shipping-choose"), offerId, {}, {}},
                                 [repo, offerId](QString key) { return detailChooseWrite(repo, offerId, key); });
    // The lambda holds the repository and the id but not the block, so the write does not depend
    // on the widget still existing.
    const MoneyWriteResult<bool> r = co_await std::move(run);
    // Taken before the invalidation, which can rebuild the sheet and delete this block. If the
    // block went away during the write, there is no window to speak to and the message is dropped.
    QPointer<QWidget> window = self ? this->window() : nullptr;
    // The detail reloads (and this block with it); what it says goes to the window.
    if (r.done() || r.unknown()) live.invalidate(inspectionDetailProvider(requestId));
    if (r.unknown() && window) inspSnack(window, moneyOutcomeUnknownText());
    if (!self) co_return;
    busy_ = false;
    render();
    if (!r.done() && !r.unknown()) {
        // The cancelled prompt and every other failure end the same way: nothing chosen.
        inspSnack(this, detailIsShipping(r.error) || moneyExitPromptCancelled(r.error)
                            ? tr2(QStringLiteral("تعذّر اختيار هذا العرض."), QStringLiteral("That quote could not be chosen."))
                            : inspActionFailedText());
    }
}

// Asks first, then follows the same path as choose(), but reports a failure inside the block
// through error_ and not in a message bar. The shipment id is copied before the question, as the
// block can vanish while it is open.
QCoro::Task<void> ShipmentBlock::cancel() {
    if (busy_ || !detail_.shipmentRequestId) co_return;
    QPointer<ShipmentBlock> self(this);
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    const QString requestId = detail_.request.id;
    const QString shipmentId = *detail_.shipmentRequestId;
    auto ask = inspConfirm(this, tr2(QStringLiteral("ألغِ الشحنة"), QStringLiteral("Cancel the shipment")),
                           tr2(QStringLiteral("سيُعاد أجر الشحن المحجوز إلى محفظتك. لا يمكن التراجع."),
                               QStringLiteral("The held carriage fee returns to your wallet. This cannot be undone.")),
                           tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet")), tr2(QStringLiteral("نعم، ألغِها"), QStringLiteral("Yes, cancel it")),
                           QStringLiteral("confirmCancelShipment"));
    const bool yes = co_await std::move(ask);
    // Declining, or losing the block while the question was open, ends here with nothing sent and
    // no state changed.
    if (!self || !yes) co_return;
    busy_ = true;
    error_.reset();
    render();
    std::shared_ptr<ShippingRepository> repo = c->read(shippingRepositoryProvider);
    cancel_.setNewPaymentWords(&inspectionNewPaymentWords);
    auto run = cancel_.run<bool>(MoneyIntent{QStringLiteral("shipping-cancel"), shipmentId, {}, {}},
                                 [repo, shipmentId](QString key) { return detailCancelWrite(repo, shipmentId, key); });
    const MoneyWriteResult<bool> r = co_await std::move(run);
    QPointer<QWidget> window = self ? this->window() : nullptr;
    // No answer: the cancellation may have happened; the detail is read again and the window says so.
    if (r.done() || r.unknown()) live.invalidate(inspectionDetailProvider(requestId));
    if (r.unknown() && window) inspSnack(window, moneyOutcomeUnknownText());
    if (!self) co_return;
    busy_ = false;
    // Unknown outcomes are kept out of this branch, because its general text states that nothing
    // changed.
    if (!r.done() && !r.unknown()) {
        const QString code = detailCode(r.error);
        if (code == u"already_delivered" || code == u"INVALID_TRANSITION")
            error_ = tr2(QStringLiteral("وصلت الشحنة بالفعل، فلا تُلغى."), QStringLiteral("The shipment has already been delivered, so it cannot be cancelled."));
        else if (code == u"not_the_buyer" || code == u"INSUFFICIENT_ROLE")
            error_ = tr2(QStringLiteral("هذا الصفّ ليس لك. لا يفتحه إلّا طرفاه."), QStringLiteral("This record is not yours. Only its two parties can open it."));
        else
            error_ = (code.isEmpty() ? std::nullopt : ServerRefusals::text(code, inspLanguageCode()))
                         .value_or(tr2(QStringLiteral("تعذّر الإلغاء. لم يتغيّر شيء: الشحنة قائمة ومالك في مكانه."),
                                       QStringLiteral("The cancellation failed. Nothing changed: the shipment is live and your money is where it was.")));
    }
    // Runs after success too: if the block is still there, its buttons come back and any new error
    // appears.
    render();
}

}  // namespace insp
