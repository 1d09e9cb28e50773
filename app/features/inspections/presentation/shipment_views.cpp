/*
 * Builds the small widgets that present a shipment and runs the flows behind their buttons as
 * coroutines. The stage line, expert block and photos button come back null when the record has
 * nothing for them, so a caller tests before adding one to a layout. The chat and action buttons
 * keep little logic: they pass a free coroutine a QPointer to themselves and a busy callback, and
 * the coroutine talks to the user and the repository. A view can be destroyed during a wait, so
 * after resuming the flows test that pointer before they touch a widget.
 */
#include "app/features/inspections/presentation/shipment_views.h"
#include "app/core/widgets/same_payment_question.h"

#include "app/core/money/money_intents.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_write.h"
#include "app/core/network/image_cache.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/remote_picture.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/media/chat_attachment_picker.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/core/widgets/gold_cta_button.h"

namespace insp {

// The match is exact and case-sensitive: "OPEN" gives amber, while "open", an empty string or a
// status added later falls through to the neutral grey.
QColor shipmentStatusColor(const QString& status) {
    if (status == u"DELIVERED") return QColor(0x4D, 0xD2, 0xB5);
    if (status == u"ASSIGNED") return QColor(0x5B, 0x9B, 0xF0);
    if (status == u"OPEN") return QColor(0xE5, 0x9B, 0x47);
    return QColor(0x9A, 0x9A, 0xA3);
}

namespace {

// Shared by two failures in runShipmentAction: a camera error for which no specific refusal text
// is found, and an upload the repository refuses.
QString photoFailedText() { return tr2(QStringLiteral("تعذّر رفع الصورة. حاول مرة أخرى."), QStringLiteral("The photo could not be uploaded. Try again.")); }

}  // namespace

QWidget* shipmentCodeChip(const QString& code, QWidget* parent) {
    auto* chip = new IconLabelButton(u"inventory_2", shipmentCodeText(code), parent);
    // The object name carries the bare code, while the visible label wraps it in direction marks,
    // so a lookup by name must use the code alone.
    chip->setObjectName(QStringLiteral("shipmentCode_") + code);
    chip->setFlat(true);
    chip->setContentAlignment(Qt::AlignLeading);
    chip->setStyleSheet(QStringLiteral("QPushButton { color: #D4B074; font-weight: 700; letter-spacing: 1px; border: none; }"));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The chip is also the connection's context object, so the captured pointer is not used after
    // the chip is destroyed.
    QObject::connect(chip, &QPushButton::clicked, chip, [chip, code] { copyShipmentCode(chip, code); });
    return chip;
}

QString shipmentCodeText(const QString& code) {
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Without the pair, the digits,
    // dashes and Latin letters of a code could be reordered by the Arabic text around them. Both
    // marks are needed, as an unclosed isolate would run on to the end of the paragraph.
    return tr2(QStringLiteral("رمز الشحنة: "), QStringLiteral("Shipment code: ")) + QChar(0x2066) + code + QChar(0x2069);
}

void copyShipmentCode(QWidget* context, const QString& code) {
    // The clipboard gets the raw code rather than shipmentCodeText, so neither the label nor the
    // invisible direction marks end up in what the user pastes.
    QApplication::clipboard()->setText(code);
    inspSnack(context, tr2(QStringLiteral("نُسخ رمز الشحنة"), QStringLiteral("Shipment code copied")));
}

QWidget* shipmentStatusPill(const QString& status, QWidget* parent) {
    const QColor c = shipmentStatusColor(status);
    auto* pill = new QLabel(shipmentStatusLabel(status), parent);
    pill->setObjectName(QStringLiteral("shipmentStatusPill"));
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Text and background share one colour, the background at alpha 36 of 255, about 14 percent.
    // For "DELIVERED" the text becomes #4dd2b5 and the background rgba(77,210,181,36).
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,36); border-radius: 10px; padding: 2px 10px; font-weight: 700; font-size: 11px; }")
                            .arg(c.name())
                            .arg(c.red())
                            .arg(c.green())
                            .arg(c.blue()));
    return pill;
}

QWidget* shipmentStageLine(const TrackedShipment& s, QWidget* parent) {
    const ShipmentStage stage = s.stage();
    const auto label = shipmentStageLabel(stage);
    if (!label) return nullptr;
    // Only received and refused stand out. Other stages that have a label are drawn muted,
    // including one added later without a case here.
    const Tone tone = stage == ShipmentStage::received ? Tone::success : stage == ShipmentStage::refused ? Tone::warning : Tone::muted;
    return inspText(*label, parent, false, tone, QStringLiteral("shipmentStage_") + s.id);
}

QWidget* shipmentAtExpertBlock(const TrackedShipment& s, QWidget* parent) {
    const auto v = atExpertView(s);
    if (!v) return nullptr;
    // Translates the domain's own tone into the one the widgets use: gold to accent, teal to
    // success, the rest to muted. The card and its headline share the result, so they cannot
    // disagree.
    const Tone tone = v->tone == AtExpertView::Tone::gold ? Tone::accent : v->tone == AtExpertView::Tone::teal ? Tone::success : Tone::muted;
    QFrame* box = inspCard(QStringLiteral("shipmentAtExpert_") + s.id, tone, parent);
    box->layout()->addWidget(inspText(v->headline, box, true, tone));
    if (v->destinationLine) box->layout()->addWidget(inspText(*v->destinationLine, box, false, std::nullopt, QStringLiteral("shipmentDestination_") + s.id));
    return box;
}

namespace {

// Replaces the placeholder in a photos sheet with the pictures once they are fetched. The id and
// both shared pointers are taken by value, because the coroutine frame must own them after the
// click handler that started it has returned.
QCoro::Task<void> shipmentFillPhotos(std::shared_ptr<ShippingRepository> repo, std::shared_ptr<ImageCache> cache, QString id,
                                     QPointer<QWidget> body) {
    ShipmentPhotos photos;
    try {
        auto task = repo->fetchPhotos(id);
        photos = co_await std::move(task);
    } catch (...) {
        // Any failure becomes an empty record, so it ends in the "No photos." line below and no
        // exception leaves this detached task.
        photos = ShipmentPhotos();
    }
    // The sheet may have been closed during the fetch. If it is still there, `body` must have a
    // QVBoxLayout, as openShipmentPhotos gives it, because the cast on the next line is unchecked.
    if (!body) co_return;
    auto* col = static_cast<QVBoxLayout*>(body->layout());
    inspClear(col);
    if (photos.isEmpty()) {
        col->addWidget(inspText(tr2(QStringLiteral("لا توجد صور."), QStringLiteral("No photos.")), body, false, Tone::muted, QStringLiteral("shipmentNoPhotos")));
        co_return;
    }
    // Order matters to the reader: the seller's handover comes before the expert's. An entry
    // without a URL is skipped together with its caption, so a shipment with just a collect photo
    // shows one heading and one picture.
    const std::pair<std::optional<QString>, QString> entries[] = {
        {photos.pickupUrl, tr2(QStringLiteral("عند استلامها من البائع"), QStringLiteral("When taken from the seller"))},
        {photos.collectUrl, tr2(QStringLiteral("عند استلامها من الخبير"), QStringLiteral("When taken from the expert"))}};
    for (const auto& [url, caption] : entries) {
        if (!url) continue;
        col->addWidget(inspText(caption, body, true));
        // Pictures come over the plain image cache, https only; a broken one keeps the icon.
        auto* picture = new RemotePicture(cache, *url, 12, QColor(0x22, 0x22, 0x28), body);
        picture->setObjectName(QStringLiteral("shipmentPhoto"));
        picture->setPlaceholderIcon(QStringLiteral("broken_image"), QColor(0x9A, 0x9A, 0xA3), 0.3);
        picture->setFixedHeight(180);
        col->addWidget(picture);
    }
}

}  // namespace

QWidget* shipmentPhotosButton(di::ProviderContainer& c, const TrackedShipment& s, QWidget* parent) {
    // The two flags on the record decide whether the button exists at all; the URLs are fetched
    // later, when the sheet opens.
    if (!s.hasPickupPhoto && !s.hasCollectPhoto) return nullptr;
    QPushButton* b = inspButton(QStringLiteral("shipmentPhotos_") + s.id, tr2(QStringLiteral("صور السلعة"), QStringLiteral("Item photos")), Style::text,
                                QStringLiteral("photo_library"), parent);
    di::ProviderContainer* cp = &c;
    const QString id = s.id;
    QObject::connect(b, &QPushButton::clicked, b, [b, cp, id] { openShipmentPhotos(b, cp, id); });
    return b;
}

void openShipmentPhotos(QWidget* anchor, di::ProviderContainer* cp, const QString& id) {
    openAppBottomSheet(
        anchor,
        [cp, id](ModalOverlay* sheet) -> QWidget* {
            auto* w = new QWidget();
            w->setObjectName(QStringLiteral("shipmentPhotosDialog"));
            auto* col = new QVBoxLayout(w);
            col->setContentsMargins(16, 16, 16, 16);
            col->addWidget(inspText(tr2(QStringLiteral("صور السلعة"), QStringLiteral("Item photos")), w, true));
            auto* body = new QWidget(w);
            auto* bodyCol = new QVBoxLayout(body);
            bodyCol->setContentsMargins(0, 0, 0, 0);
            // Stands in until shipmentFillPhotos clears this inner layout. The title and the close
            // button sit outside `body`, so they survive that clearing and the sheet can be closed
            // during the fetch.
            bodyCol->addWidget(inspText(QStringLiteral("…"), body, false, Tone::muted));
            col->addWidget(body);
            QPushButton* ok = inspButton(QStringLiteral("shipmentPhotosClose"), tr2(QStringLiteral("فهمت"), QStringLiteral("Got it")), Style::text, QString(), w);
            QObject::connect(ok, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
            col->addWidget(ok, 0, Qt::AlignRight);
            // The returned task is dropped on purpose of running alone: a QCoro task starts at
            // once and goes on after its handle is gone. The sheet is therefore returned straight
            // away with its placeholder.
            shipmentFillPhotos(cp->read(shippingRepositoryProvider), cp->read(imageCacheProvider), id, body);
            return w;
        },
        std::nullopt, std::nullopt);
}

QCoro::Task<bool> inspConfirm(QWidget* context, QString title, QString message, QString cancel, QString confirm, QString confirmKey) {
    AppConfirmDialogOptions o;
    o.title = title;
    o.message = message;
    o.cancelLabel = cancel;
    o.confirmLabel = confirm;
    o.accentColor = QColor(0xD4, 0xB0, 0x74);
    o.confirmColor = QColor(0xD4, 0xB0, 0x74);
    ModalOverlay* overlay = openAppConfirmDialog(context, o);
    // The button is looked up by the shared dialog's name and then renamed, so afterwards it is
    // found under `confirmKey` and no longer under the shared name.
    if (overlay)
        if (QWidget* b = overlay->findChild<QWidget*>(QStringLiteral("appConfirmConfirm"))) b->setObjectName(confirmKey);
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    // Only a result that holds true is a yes. A dialog that ends without a value counts as a no,
    // which keeps the callers from acting on a dismissal.
    co_return v && v->toBool();
}

ChatWithButton::ChatWithButton(di::ProviderContainer& c, QString account, QString label, QWidget* parent)
    : QPushButton(label, parent), container_(&c), account_(std::move(account)), label_(std::move(label)) {
    // Uses the member `account_`, since the parameter was moved from in the initializer list. The
    // label is handled the other way round: the base class reads it first, and only then is it
    // moved into `label_`.
    setObjectName(QStringLiteral("chatWith_") + account_);
    setFlat(true);
    symbols::setButtonIcon(this, u"chat_bubble_outline");
    connect(this, &QPushButton::clicked, this, [this] { open(); });
}

QCoro::Task<void> ChatWithButton::open() {
    if (busy_) co_return;
    // The callback below can run after the button is destroyed, so it goes through this pointer
    // and not through `this`. Nothing after the await touches a member for the same reason.
    QPointer<ChatWithButton> self(this);
    auto run = openChatWithAccount(container_, account_, this, [self](bool busy) {
        if (!self) return;
        self->busy_ = busy;
        self->setEnabled(!busy);
    });
    co_await std::move(run);
}

QCoro::Task<void> openChatWithAccount(di::ProviderContainer* c, QString account, QPointer<QWidget> context, std::function<void(bool)> busy) {
    busy(true);
    try {
        auto repo = c->read(chatRepositoryProvider);
        auto task = repo->createConversationWithPublicAccountIds(QStringList{account});
        const ChatConversation conv = co_await std::move(task);
        // Busy is lowered before the context test, so the callback hears the end of the request
        // even when the view is gone. The test then keeps a user who has left from being pulled
        // into the chat.
        busy(false);
        if (!context) co_return;
        c->read(goRouterProvider)->push(AppRoutes::chatThreadPath(conv.id));
    } catch (...) {
        busy(false);
        if (!context) co_return;
        // The server's own refusal text wins when one is known for this error and language;
        // otherwise the general sentence is shown.
        const auto text = ServerRefusals::forError(std::current_exception(), inspLanguageCode());
        inspSnack(context, text.value_or(tr2(QStringLiteral("تعذّر فتح المحادثة. حاول مرة أخرى."), QStringLiteral("Could not open the chat. Try again."))));
    }
}

ShipmentActionButton::ShipmentActionButton(di::ProviderContainer& c, ShipmentAction action, QWidget* parent)
    : IconLabelButton(action.icon, action.label, parent), container_(&c), action_(std::move(action)) {
    // From here on `action_` must be read, not `action`: the base class took its icon and label
    // from the parameter before the parameter was moved into the member.
    setObjectName(action_.key);
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (action_.secondary) styleAsGoldOutlineButton(this);
    else styleAsGoldButton(this);
    connect(this, &QPushButton::clicked, this, [this] { press(); });
}

void ShipmentActionButton::setBusy(bool busy) {
    busy_ = busy;
    setEnabled(!busy);
    // The idle label is restored from `action_`, so a text set on the button from outside would be
    // lost after one run.
    setText(busy ? QStringLiteral("…") : action_.label);
}

QCoro::Task<void> ShipmentActionButton::press() {
    if (busy_) co_return;
    QPointer<ShipmentActionButton> self(this);
    // The flow gets its own copy of the action and a guarded callback, so it can finish even if
    // the list is rebuilt and this button is deleted during the wait.
    auto run = runShipmentAction(container_, action_, this, [self](bool busy) {
        if (self) self->setBusy(busy);
    });
    co_await std::move(run);
}

// Runs in a fixed order: confirm, photograph, upload, then the step itself. Each stage can end the
// run, so the step is not sent without a yes or, where `photoFor` is set, without an uploaded
// photo.
QCoro::Task<void> runShipmentAction(di::ProviderContainer* c, ShipmentAction a, QPointer<QWidget> self, std::function<void(bool)> setBusy) {
    auto ask = inspConfirm(self, a.label, a.warning, tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")),
                           tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm")), QStringLiteral("shipmentActionConfirm"));
    const bool yes = co_await std::move(ask);
    // Busy has not been raised yet at this point, so leaving here needs no matching
    // setBusy(false).
    if (!self || !yes) co_return;
    std::optional<QString> photoKey;
    if (a.photoFor) {
        std::optional<PickedAttachment> photo;
        try {
            auto picker = c->read(chatAttachmentPickerProvider);
            auto pick = picker->pickCamera(self);
            photo = co_await std::move(pick);
        } catch (const std::exception& e) {
            if (!self) co_return;
            inspSnack(self, ServerRefusals::forError(e, inspLanguageCode()).value_or(photoFailedText()));
            co_return;
        }
        if (!self) co_return;
        // An empty result without an exception means no picture was taken. The run stops here, and
        // the user must press and confirm again.
        if (!photo) {
            inspSnack(self, tr2(QStringLiteral("صوّر السلعة أوّلًا لتكمل."), QStringLiteral("Photograph the item first to continue.")));
            co_return;
        }
        // Raised only once a photo is in hand, to cover the upload. It stays raised between a
        // successful upload and the step, so the button does not flicker back to life in between.
        setBusy(true);
        try {
            auto repo = c->read(shippingRepositoryProvider);
            auto upload = repo->uploadProofPhoto(*a.photoFor, photo->bytes, photo->mime);
            photoKey = co_await std::move(upload);
        } catch (const ShippingException&) {
            setBusy(false);
            if (!self) co_return;
            inspSnack(self, photoFailedText());
            co_return;
        } catch (...) {
            // Other exceptions travel on to whoever awaits the task, but busy is lowered first, or
            // the button would stay disabled with its "…" label.
            setBusy(false);
            throw;
        }
        if (!self) co_return;
    }
    setBusy(true);
    // Both fields must be set to take this branch, which then wins over `run` and `runWithPhoto`.
    // With only one of them set, the action goes through the plain path below.
    if (a.moneyIntent && a.runKeyed) {
        auto repo = c->read(shippingRepositoryProvider);
        MoneyWrite step(c->read(moneyIntentsProvider));
        auto keyed = a.runKeyed;
        step.setNewPaymentWords(&inspectionNewPaymentWords);
        // The money step supplies the key and this lambda hands it to the action unchanged.
        // `runKeyed` yields no value, so moneyWriteCompleted adapts its task to the bool result
        // that run<bool> works with.
        auto run = step.run<bool>(*a.moneyIntent, [repo, keyed](QString key) { return moneyWriteCompleted(keyed(repo, key)); });
        const MoneyWriteResult<bool> r = co_await std::move(run);
        setBusy(false);
        // A silent result ends without a message and without `onDone`.
        if (!self || r.silent) co_return;
        if (r.done()) {
            inspSnack(self, tr2(QStringLiteral("تمّ"), QStringLiteral("Done")));
        } else if (r.unknown()) {
            // Unknown does not return, unlike the refusal below: the step may have taken effect,
            // so `onDone` still runs, just as it does after a success.
            inspSnack(self, moneyOutcomeUnknownText());
        } else {
            inspSnack(self, tr2(QStringLiteral("تعذّر تنفيذ ذلك. لم يتغيّر شيء."), QStringLiteral("That could not be done. Nothing changed.")));
            co_return;
        }
        if (a.onDone) a.onDone();
        co_return;
    }
    try {
        auto repo = c->read(shippingRepositoryProvider);
        // The photo variant needs `photoFor` too, because `photoKey` is filled only on that route.
        // In the other branch `run` must be set: calling an empty std::function throws and lands
        // in the catch-all below.
        if (a.runWithPhoto && a.photoFor) {
            auto task = a.runWithPhoto(repo, photoKey);
            co_await std::move(task);
        } else {
            auto task = a.run(repo);
            co_await std::move(task);
        }
    } catch (const ShippingException& e) {
        setBusy(false);
        if (!self) co_return;
        // No answer at all: the step may have happened, so say so and read the truth again.
        if (e.moneyOutcome() == MoneyOutcome::unknown) {
            inspSnack(self, moneyOutcomeUnknownText());
            if (a.onDone) a.onDone();
            co_return;
        }
        // Reached only for outcomes other than unknown, which is what allows the text to say that
        // nothing changed. `onDone` is skipped accordingly.
        inspSnack(self, tr2(QStringLiteral("تعذّر تنفيذ ذلك. لم يتغيّر شيء."), QStringLiteral("That could not be done. Nothing changed.")));
        co_return;
    } catch (...) {
        setBusy(false);
        throw;
    }
    setBusy(false);
    if (!self) co_return;
    inspSnack(self, tr2(QStringLiteral("تمّ"), QStringLiteral("Done")));
    // Comes last, after busy is lowered and the message is shown, so a callback that rebuilds the
    // view has nothing left to disturb here.
    if (a.onDone) a.onDone();
}

}  // namespace insp

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString inspectionNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    // The action names are compared exactly and must equal the ones the intents are created with.
    // The amount and time are passed through untouched; only the description and the closing
    // question differ between cases.
    if (i.action == u"shipping-choose")
        return newPaymentStepWords(tr2(QStringLiteral("اختيار سابق لعرض شحن"), QStringLiteral("An earlier choice of a shipping offer")),
                                   i.amount, at, tr2(QStringLiteral("هل تختاره مرة أخرى؟"), QStringLiteral("Choose it again?")));
    if (i.action == u"shipping-cancel")
        return newPaymentStepWords(tr2(QStringLiteral("إلغاء سابق للشحنة"), QStringLiteral("An earlier cancellation of the shipment")),
                                   i.amount, at, tr2(QStringLiteral("هل تلغيها مرة أخرى؟"), QStringLiteral("Cancel it again?")));
    if (i.action == u"shipment-received")
        return newPaymentStepWords(
            tr2(QStringLiteral("تأكيد سابق لاستلام الشحنة"), QStringLiteral("An earlier confirmation that the shipment arrived")), i.amount,
            at, tr2(QStringLiteral("هل تؤكّده مرة أخرى؟"), QStringLiteral("Confirm it again?")));
    // The fallback for any other action speaks of the inspection fee, so a new kind of money step
    // needs its own case above, or its question would describe the wrong payment.
    return newPaymentStepWords(tr2(QStringLiteral("دفع سابق لرسوم الفحص"), QStringLiteral("An earlier payment of the inspection fee")),
                               i.amount, at, tr2(QStringLiteral("هل تدفعها مرة أخرى؟"), QStringLiteral("Pay it again?")));
}
