/*
 * Builds four parts of a deal's page that fetch their own data: product images, an event timeline,
 * staged milestones and a funding limit notice. Each constructor renders once with nothing to
 * show, then starts a load() coroutine that stores its result, clears loading_ and renders again.
 * A failed load counts as an empty result, so no error text appears for it. The widget may be
 * deleted while a request is under way, so each load() keeps a QPointer to it and its own copy of
 * the repository pointer. Uploading an image or acting on a milestone sets a busy member first,
 * and that member is cleared only after any reload has ended.
 */
#include "app/features/trades/presentation/widgets/deal_v2_sections.h"
#include "app/features/trades/presentation/controllers/trade_detail_new_payment_words.h"

#include <QDateTime>

#include <QPointer>
#include <QVBoxLayout>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/money/display_formats.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"
#include "app/core/network/server_refusals.h"
#include "app/core/network/transfer_address.h"
#include "app/features/trades/domain/trade_exception.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/shown_with_holder.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QPixmap>

namespace {

// Installs a layout on owner, so owner must not have one yet. Both the layout and the label belong
// to owner through Qt's parent links.
QLabel* makeLabel(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(owner);
    l->setWordWrap(true);
    layout->addWidget(l);
    return l;
}

// Strips the grouping commas so that the amount can travel as a plain decimal: a formatted
// "1,234.50" becomes "1234.50". No value gives a null string.
QString formatNoGroups(const std::optional<MinorUnits>& value) {
    if (!value) return {};
    return formatMinorUnits(*value).remove(QLatin1Char(','));
}

}  // namespace

ProductImagesSection::ProductImagesSection(QString tradeId, bool canAdd, std::shared_ptr<DealV2Repository> repository,
                                           std::shared_ptr<TradeInspectionMediaPicker> picker, Snack snack,
                                           ThumbnailLoader thumbnails, QWidget* parent)
    : QWidget(parent),
      tradeId_(std::move(tradeId)),
      canAdd_(canAdd),
      repository_(std::move(repository)),
      picker_(std::move(picker)),
      snack_(std::move(snack)),
      thumbnails_(std::move(thumbnails)) {
    setObjectName(QStringLiteral("productImagesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    render();
    // The coroutine starts running at once, inside this constructor, and goes on after the
    // returned task is dropped. The layout and the members it reads must therefore be in place
    // before this call.
    load();
}

// With no images the label is a plain invitation; with two it reads "Add an image (2/5)". The 5 is
// written into both texts, apart from kMaxImages, so a change of the limit has to be made here as
// well.
QString ProductImagesSection::addLabel(int count) {
    if (count == 0) return tr2(QStringLiteral("أضف صور المنتج"), QStringLiteral("Add product images"));
    const QString n = QString::number(count);
    return tr2(QStringLiteral("أضف صورة (") + n + QStringLiteral("/5)"), QStringLiteral("Add an image (") + n + QStringLiteral("/5)"));
}

// The captured client lives in the returned function object and not in the coroutine's frame, so
// the caller must keep that object alive until the task has finished. The URL is taken by value
// and does live in the frame.
ProductImagesSection::ThumbnailLoader ProductImagesSection::httpsThumbnails(std::shared_ptr<HttpClient> client) {
    return [client](QString url) -> QCoro::Task<QByteArray> {
        // Because this is a coroutine, the exception comes out where the caller awaits the task.
        // loadThumbnail() catches it there and leaves the placeholder in place.
        if (!client) throw std::runtime_error("thumbnail address refused");
        // The URL comes with the image data, so it is checked before a request is built from it.
        requireTransferAddress(httpsTransfersOnly(), url);
        HttpRequest r;
        r.path = url;
        r.headers.remove("Accept");
        auto get = client->send(std::move(r));
        const HttpResponse reply = co_await std::move(get);
        co_return QByteArray(reply.rawBody);
    };
}

// Used for the first fill and again after an upload, each time replacing the whole list instead of
// adding to it.
QCoro::Task<void> ProductImagesSection::load() {
    QPointer<ProductImagesSection> self(this);
    std::shared_ptr<DealV2Repository> repository = repository_;
    std::vector<TradeProductImage> images;
    try {
        auto task = repository->fetchProductMedia(tradeId_);
        images = co_await std::move(task);
    } catch (...) {
        // With an empty list the card offers just the add button if canAdd_ is set; otherwise the
        // section is hidden.
        images.clear();
    }
    // The pointer is null once the widget has been deleted, so no member may be touched between
    // the await above and this check.
    if (!self) co_return;
    images_ = std::move(images);
    loading_ = false;
    render();
}

// Takes one photo, uploads it, reads the list again and then frees the button. Choosing no photo
// is not a failure: the button comes back without a message.
QCoro::Task<void> ProductImagesSection::addImage() {
    if (uploading_) co_return;
    QPointer<ProductImagesSection> self(this);
    // This check comes before uploading_ is set, so the early return has no busy state to undo.
    if (int(images_.size()) >= kMaxImages) {
        if (snack_) snack_(tr2(QStringLiteral("الحدّ الأقصى خمس صور"), QStringLiteral("You can add up to five images")));
        co_return;
    }
    uploading_ = true;
    render();
    // These copies let the work go on without the widget: if the page closes while the camera is
    // open, a photo that was taken is still uploaded, and just the reload and the redraw are
    // skipped.
    std::shared_ptr<DealV2Repository> repository = repository_;
    std::shared_ptr<TradeInspectionMediaPicker> picker = picker_;
    const QString tradeId = tradeId_;
    std::exception_ptr failure;
    try {
        // Thrown inside the try so that a missing picker ends like a failed upload, with a message
        // and the button enabled again.
        if (!picker) throw std::runtime_error("no camera");
        auto capture = picker->capture(TradeInspectionMediaType::photo);
        const std::optional<PickedTradeInspectionMedia> photo = co_await std::move(capture);
        if (photo) {
            auto upload = repository->uploadProductImage(tradeId, photo->bytes, photo->filename, photo->contentType);
            co_await std::move(upload);
            // load() is a member call, so the widget has to be checked again after the upload
            // before it is made.
            if (self) {
                auto reload = load();
                co_await std::move(reload);
            }
        }
    } catch (...) {
        // The exception is stored and not reported here, because snack_ is a member and may be
        // read only after the check that the widget still exists.
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure && snack_) {
        // A text derived from the server's refusal takes precedence; the general message is used
        // when there is none.
        const std::optional<QString> refusal = ServerRefusals::forError(failure, RuntimeLocalizations::localeCode());
        snack_(refusal.value_or(tr2(QStringLiteral("تعذّر رفع الصورة"), QStringLiteral("Could not upload the image"))));
    }
    // Cleared after the reload, so the button stays disabled while the list is read and comes back
    // with the new count in its label.
    uploading_ = false;
    render();
}

// Runs once per image on each render(), so several can be under way together. A redraw discards
// the old labels; a reply for one that has since been deleted finds target null and is dropped.
QCoro::Task<void> ProductImagesSection::loadThumbnail(QString url, QPointer<QLabel> target) {
    // This local copy keeps the function object, and whatever it captured, alive while the fetch
    // is suspended, even if the section and its thumbnails_ are deleted meanwhile.
    ThumbnailLoader loader = thumbnails_;
    QPixmap pixmap;
    try {
        if (loader) {
            auto fetch = loader(url);
            const QByteArray bytes = co_await std::move(fetch);
            pixmap.loadFromData(bytes);
        }
    } catch (...) {
        pixmap = QPixmap();
    }
    if (!target || pixmap.isNull()) co_return;  // the placeholder stays
    target->setText(QString());
    // Scaling by expansion makes the shorter side 120 and the crop then cuts the longer one from
    // the top left. A 400 by 300 image becomes 160 by 120, of which the left 120 columns are kept.
    target->setPixmap(pixmap.scaled(120, 120, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 120, 120));
}

// Throws the old card away and builds a new one from the current members, so a change of images_,
// loading_ or uploading_ becomes visible only through another call.
void ProductImagesSection::render() {
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);  // out of the tree at once: a press may be running inside it
        // Deletion waits until control is back in the event loop, so a button whose click led to
        // this redraw outlives its own signal.
        body_->deleteLater();
        body_ = nullptr;
    }
    // Someone who may add images sees the card even when it holds none, as the add button is in
    // it; for others an empty list hides the section.
    const bool shown = !loading_ && (!images_.empty() || canAdd_);
    widgets::setShownWithHolder(this, shown);
    if (!shown) return;
    QFrame* card = deal_cards::card(QStringLiteral("productImagesCard"), deal_page::Tone::muted, this);
    body_ = card;
    layout()->addWidget(card);
    card->layout()->addWidget(deal_cards::text(tr2(QStringLiteral("صور المنتج"), QStringLiteral("Product images")), card, true));
    if (!images_.empty()) {
        auto* strip = new QWidget(card);
        strip->setObjectName(QStringLiteral("productImagesStrip"));
        strip->setFixedHeight(120);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        for (const TradeProductImage& image : images_) {
            auto* thumb = new QLabel(strip);
            symbols::setGlyph(thumb, u"image", 40);  // the image-not-available placeholder until it loads
            thumb->setObjectName(QStringLiteral("productImage_") + image.mediaId);
            thumb->setFixedSize(120, 120);
            thumb->setAlignment(Qt::AlignCenter);
            thumb->setStyleSheet(QStringLiteral("border-radius: 10px; background: rgba(255,255,255,20);"));
            row->addWidget(thumb);
            loadThumbnail(image.imageUrl, QPointer<QLabel>(thumb));
        }
        row->addStretch();
        card->layout()->addWidget(strip);
    }
    if (canAdd_) {
        deal_page::Control add;
        add.key = QStringLiteral("productImagesAdd");
        add.label = addLabel(int(images_.size()));
        add.icon = QStringLiteral("photo_camera");
        add.enabled = !uploading_;  // stays enabled at five: pressing it says why nothing more fits
        add.spinner = uploading_;
        QPushButton* b = deal_cards::button(add, card);
        QPointer<ProductImagesSection> self(this);
        connect(b, &QPushButton::clicked, this, [self] {
            if (self) self->addImage();
        });
        card->layout()->addWidget(b);
    }
}

DealTimelineSection::DealTimelineSection(QString tradeId, std::shared_ptr<DealV2Repository> repository, QWidget* parent)
    : QWidget(parent), tradeId_(std::move(tradeId)), repository_(std::move(repository)) {
    setObjectName(QStringLiteral("dealTimelineSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    render();
    load();
}

// Called here only from the constructor, so events that happen later do not appear by themselves
// in a section that is already open.
QCoro::Task<void> DealTimelineSection::load() {
    QPointer<DealTimelineSection> self(this);
    std::shared_ptr<DealV2Repository> repository = repository_;
    std::vector<TradeTimelineEvent> events;
    try {
        auto task = repository->fetchTimeline(tradeId_);
        events = co_await std::move(task);
    } catch (...) {
        events.clear();
    }
    if (!self) co_return;
    events_ = std::move(events);
    loading_ = false;
    render();
}

// Maps an event type to its text by an exact, case-sensitive search of the table.
// "ESCROW_DISPUTED", for example, gives "A dispute was opened on the deal".
QString DealTimelineSection::labelFor(const QString& kind) {
    struct Label {
        const char* kind;
        const char* ar;
        const char* en;
    };
    // The kinds must stay plain ASCII, since they are compared as Latin-1, while the Arabic texts
    // are decoded as UTF-8. A new kind needs just a row here.
    static const Label labels[] = {
        {"TRADE_CREATED", "أُنشئت الصفقة", "Deal created"},
        {"TRADE_INVITED_BY_PHONE", "أُرسلت دعوة للطرف الآخر", "Invitation sent to the other party"},
        {"TRADE_INVITATION_ACCEPTED", "قَبِل الطرف الآخر الصفقة", "The other party accepted the deal"},
        {"TRADE_INVITATION_REJECTED", "رفض الطرف الآخر الصفقة", "The other party declined the deal"},
        {"TRADE_OPEN_JOINED", "انضمّ الطرف الآخر إلى الصفقة", "The other party joined the deal"},
        {"PAYMENT_METHODS_SET", "حُدّدت طرق الدفع والاستلام", "Payment and payout methods set"},
        {"ESCROW_FUNDS_LOCKED", "حُجز المبلغ في الضمان", "Funds held in escrow"},
        {"TRADE_SELLER_COMMITTED", "التزم البائع بالتسليم", "Seller committed to deliver"},
        {"SELLER_COMMITMENT_TIMEOUT", "انتهت مهلة التزام البائع", "Seller commitment window expired"},
        {"TRADE_DELIVERED", "سلّم البائع السلعة", "Seller delivered the item"},
        {"TRADE_INSPECTION_STARTED", "بدأ المشتري فحص السلعة", "Buyer started inspecting the item"},
        {"TRADE_INSPECTION_MEDIA_ADDED", "أُضيف إثبات فحص", "Inspection evidence added"},
        {"TRADE_INSPECTION_MEDIA_SKIPPED", "تخطّى المشتري صور الفحص", "Buyer skipped inspection photos"},
        {"BUYER_CONFIRMED", "أكّد المشتري الاستلام", "Buyer confirmed receipt"},
        {"AUTO_CONFIRMED", "تأكّد الاستلام تلقائيًّا بانتهاء المهلة", "Receipt confirmed automatically when the window ended"},
        {"ESCROW_FUNDS_RELEASED", "حُرّر المبلغ للبائع", "Funds released to the seller"},
        {"ESCROW_MILESTONE_RELEASED", "حُرّرت مرحلة للبائع", "Milestone released to the seller"},
        {"TRADE_MILESTONE_DELIVERED", "أرسل البائع شحنة مرحلة", "The seller sent a milestone shipment"},
        {"ESCROW_REFUNDED", "استُرِدّ المبلغ للمشتري", "Funds refunded to the buyer"},
        {"TRADE_PRODUCT_MEDIA_ADDED", "أُضيفت صورة منتج", "Product image added"},
        {"TRADE_DELIVERY_DEADLINE_EXTENDED", "مُدّد موعد التسليم", "Delivery deadline extended"},
        {"TRADE_AMENDMENT_PROPOSED", "طُلب تعديل على الصفقة", "A change to the deal was requested"},
        {"TRADE_AMENDMENT_APPROVED", "وُوفق على تعديل الصفقة", "The deal change was approved"},
        {"TRADE_CANCELLED_PRE_FUNDING", "أُلغيت الصفقة قبل الدفع", "Deal cancelled before payment"},
        {"TRADE_DISPATCHED_TO_EXPERT", "أُرسلت السلعة إلى الخبير", "Item sent to the expert"},
        {"CONDITION_PROOF_SUBMITTED", "رفع البائع إثبات الشرط", "Seller uploaded the condition proof"},
        {"INSPECTION_FAILED_RETURN_REFUND", "رُدّت السلعة بعد الفحص واستُرِدّ المبلغ", "Item returned after inspection and the amount refunded"},
        {"ESCROW_DISPUTED", "فُتح نزاع على الصفقة", "A dispute was opened on the deal"},
        {"ESCROW_RESOLVED", "صدر قرار النزاع", "The dispute was decided"},
    };
    for (const Label& l : labels)
        if (kind == QLatin1String(l.kind)) return tr2(QString::fromUtf8(l.ar), QString::fromUtf8(l.en));
    // An event type without a row still gets a neutral text, so its place and time in the timeline
    // are kept.
    return tr2(QStringLiteral("حدثٌ في الصفقة"), QStringLiteral("Deal event"));
}

// Rows follow the order in which the repository returned the events; nothing is sorted here, so
// the highlighted last row is the latest event only if the list arrives oldest first.
void DealTimelineSection::render() {
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);  // out of the tree at once: a press may be running inside it
        body_->deleteLater();
        body_ = nullptr;
    }
    const bool shown = !loading_ && !events_.empty();
    widgets::setShownWithHolder(this, shown);
    if (!shown) return;
    QFrame* card = deal_cards::card(QStringLiteral("dealTimelineCard"), deal_page::Tone::muted, this);
    body_ = card;
    layout()->addWidget(card);
    card->layout()->addWidget(deal_cards::text(tr2(QStringLiteral("خطّ زمن الصفقة"), QStringLiteral("Deal timeline")), card, true));
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const TradeTimelineEvent& e = events_[i];
        // The last row gets the accent dot and no connecting line or bottom margin. With three
        // events, rows 0 and 1 have a line and a margin of 12, and row 2 has neither. A single
        // event counts as last.
        const bool last = i + 1 == events_.size();
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("dealTimelineRow") + QString::number(i));
        row->setProperty("lastRow", last);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, last ? 0 : 12);
        auto* rail = new QVBoxLayout;
        rail->setSpacing(0);
        auto* dot = new QFrame(row);
        dot->setObjectName(QStringLiteral("dealTimelineDot"));
        dot->setFixedSize(10, 10);
        const QColor dotColour = deal_page::toneColor(last ? deal_page::Tone::accent : deal_page::Tone::lightAccent);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(dotColour.name()));
        rail->addWidget(dot, 0, Qt::AlignHCenter);
        if (!last) {
            auto* line = new QFrame(row);
            line->setObjectName(QStringLiteral("dealTimelineLine"));
            line->setFixedWidth(2);
            line->setStyleSheet(QStringLiteral("background: rgba(175,139,58,90);"));
            rail->addWidget(line, 1, Qt::AlignHCenter);
        } else {
            // Takes up the free height in place of the line, which keeps the last dot at the top
            // beside its label.
            rail->addStretch();
        }
        h->addLayout(rail);
        auto* texts = new QVBoxLayout;
        QLabel* label = deal_cards::text(labelFor(e.eventType), row, true);
        label->setObjectName(QStringLiteral("dealTimelineLabel"));
        texts->addWidget(label);
        if (e.at) {
            QLabel* time = deal_cards::text(displayDateTime(*e.at), row, false, deal_page::Tone::muted);
            time->setObjectName(QStringLiteral("dealTimelineTime"));
            QFont f = time->font();
            f.setPointSizeF(f.pointSizeF() * 0.9);
            time->setFont(f);
            texts->addWidget(time);
        }
        h->addLayout(texts, 1);
        card->layout()->addWidget(row);
    }
}

// The two role flags decide which button a row may offer. With both false the section is a
// read-only list of milestones.
StagedMilestonesSection::StagedMilestonesSection(QString tradeId, QString currency, bool isSeller, bool isBuyer,
                                                 std::shared_ptr<DealV2Repository> repository, Snack snack, QWidget* parent)
    : QWidget(parent),
      tradeId_(std::move(tradeId)),
      currency_(std::move(currency)),
      isSeller_(isSeller),
      isBuyer_(isBuyer),
      repository_(std::move(repository)),
      snack_(std::move(snack)) {
    setObjectName(QStringLiteral("stagedMilestonesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    render();
    load();
}

QCoro::Task<void> StagedMilestonesSection::load() {
    QPointer<StagedMilestonesSection> self(this);
    std::shared_ptr<DealV2Repository> repository = repository_;
    std::vector<TradeMilestone> milestones;
    try {
        auto task = repository->fetchMilestones(tradeId_);
        milestones = co_await std::move(task);
    } catch (...) {
        // A failed read looks the same as a deal without milestones: render() hides the section.
        milestones.clear();
    }
    if (!self) co_return;
    milestones_ = std::move(milestones);
    loading_ = false;
    render();
}

// Both actions go through act(), so a delivery and a release can never run at the same time in one
// section.
QCoro::Task<void> StagedMilestonesSection::deliver(qint64 milestone) { return act(milestone, false); }
QCoro::Task<void> StagedMilestonesSection::release(qint64 milestone) { return act(milestone, true); }

// Reads back the intent built in act(): target is the trade id and detail the milestone number as
// text, so "2" becomes 2 again. The clock is an input too, so a second call may give a different
// key for the same release.
QString StagedMilestonesSection::releaseKeyFor(const MoneyIntent& intent) {
    return HttpDealV2Repository::milestoneKey(intent.target, intent.detail.toLongLong(), QDateTime::currentMSecsSinceEpoch());
}

// Carries out one delivery or release: marks the milestone as running, sends the write, reports a
// problem, reloads where needed and only then clears the mark.
QCoro::Task<void> StagedMilestonesSection::act(qint64 milestone, bool release) {
    // A running action blocks presses on every milestone, although render() disables only the
    // button in the row that running_ names.
    if (running_) co_return;
    QPointer<StagedMilestonesSection> self(this);
    running_ = milestone;
    render();
    std::shared_ptr<DealV2Repository> repository = repository_;
    std::optional<QString> text;
    bool done = false;
    if (release) {
        // One key per release of this milestone, kept while its outcome is unknown.
        const QString id = tradeId_;
        // Captures the repository and the id by value and not the section, so the write itself
        // does not depend on the widget being alive. The key is passed in by the runner.
        auto write = [repository, id, milestone](QString key) {
            return moneyWriteCompleted(repository->releaseMilestone(id, milestone, key));
        };
        releaseWrite_.setNewPaymentWords(tradeNewPaymentWords({}));
        // The milestone number is part of the intent, so releasing milestone 1 and releasing
        // milestone 2 of the same deal are told apart.
        auto run = releaseWrite_.run<bool>({QStringLiteral("milestone_release"), id, {}, QString::number(milestone)}, write);
        const MoneyWriteResult<bool> r = co_await std::move(run);
        if (!self) co_return;
        // An unknown outcome gets its own text, because the release may have gone through and must
        // not be reported as failed. A prompt the user cancelled gives no text at all.
        if (r.unknown()) text = moneyOutcomeUnknownText();
        else if (r.refused() && !moneyExitPromptCancelled(r.error)) {
            try {
                // Rethrowing is how the stored error gets its type back: a DealV2Exception is
                // worded by its code, and anything else by the server's refusal or the general
                // text.
                std::rethrow_exception(r.error);
            } catch (const DealV2Exception& e) {
                text = deal_page::milestoneErrorMessage(e.code());
            } catch (...) {
                text = ServerRefusals::forError(std::current_exception(), RuntimeLocalizations::localeCode())
                           .value_or(tr2(QStringLiteral("تعذّر إصدار المرحلة"), QStringLiteral("Could not release the milestone")));
            }
        }
        // Done or not known: the milestones are read again before the button comes back.
        done = r.done() || r.unknown();
    } else {
        // Delivery uses no key and has no unknown outcome: an exception of any type leaves done
        // false, so the milestones are not read again.
        try {
            auto task = repository->deliverMilestone(tradeId_, milestone);
            co_await std::move(task);
            done = true;
        } catch (const DealV2Exception& e) {
            text = deal_page::milestoneErrorMessage(e.code());
        } catch (...) {
            text = ServerRefusals::forError(std::current_exception(), RuntimeLocalizations::localeCode())
                       .value_or(tr2(QStringLiteral("تعذّر إرسال المرحلة"), QStringLiteral("Could not mark the milestone as delivered")));
        }
    }
    if (!self) co_return;
    if (text && snack_) snack_(*text);
    if (done) {
        // The reload draws the rows while running_ is still set. After milestone 2 is delivered
        // its button therefore stays disabled until the new status arrives, and cannot be pressed
        // again on the old one.
        auto reload = load();
        co_await std::move(reload);
        // The reload suspends as well, so the widget may have been deleted since the previous
        // check.
        if (!self) co_return;
    }
    running_.reset();
    render();
}

void StagedMilestonesSection::render() {
    const bool shown = !loading_ && milestones_ && !milestones_->empty();
    widgets::setShownWithHolder(this, shown);
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);  // out of the tree at once: a press may be running inside it
        body_->deleteLater();
        body_ = nullptr;
    }
    if (!shown) return;
    body_ = new QFrame(this);
    body_->setObjectName(QStringLiteral("stagedMilestonesCard"));
    layout()->addWidget(body_);
    auto* col = new QVBoxLayout(body_);
    col->setContentsMargins(14, 12, 14, 12);
    auto* title = new QLabel(tr2(QStringLiteral("مراحل الصفقة (سلسلة توريد)"), QStringLiteral("Deal milestones (supply chain)")), body_);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    col->addWidget(title);
    auto* explain = new QLabel(tr2(QStringLiteral("المبلغ محجوز كاملًا، ويُطلَق للبائع مرحلةً مرحلة عند استلامك كلّ شحنة."),
                                   QStringLiteral("The full amount is held, then released to the seller milestone by milestone as "
                                                  "you receive each shipment.")),
                               body_);
    explain->setWordWrap(true);
    col->addWidget(explain);
    // The return above guarantees that milestones_ is set and not empty here. Without a current
    // milestone no row is highlighted and no row gets a button.
    const std::optional<std::size_t> current = deal_page::currentMilestone(*milestones_);
    for (std::size_t i = 0; i < milestones_->size(); ++i) {
        const TradeMilestone& m = (*milestones_)[i];
        const bool isCurrent = current && *current == i;
        auto* row = new QFrame(body_);
        row->setObjectName(QStringLiteral("milestoneRow_") + QString::number(m.milestoneNum));
        const QColor accent = deal_page::toneColor(deal_page::Tone::accent);
        // The rule is tied to the row's object name, such as "milestoneRow_2", because QLabel is
        // itself a QFrame: a rule for plain QFrame would put a border around the labels in the row
        // too.
        if (isCurrent)
            row->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 10px; background: rgba(175,139,58,30); }")
                                   .arg(row->objectName(), accent.name()));
        auto* rc = new QVBoxLayout(row);
        auto* head = new QHBoxLayout;
        auto* heading = new QLabel(deal_page::milestoneHeading(m), row);
        const auto [chipText, chipTone] = deal_page::milestoneChip(m.status);
        auto* chip = new QLabel(chipText, row);
        chip->setObjectName(QStringLiteral("milestoneChip"));
        chip->setStyleSheet(QStringLiteral("color: %1;").arg(deal_page::toneColor(chipTone).name()));
        head->addWidget(heading, 1);
        head->addWidget(chip);
        rc->addLayout(head);
        auto* amount = new QLabel(deal_page::milestoneAmount(m, currency_), row);
        amount->setObjectName(QStringLiteral("milestoneAmount"));
        rc->addWidget(amount);
        const bool running = running_ && *running_ == m.milestoneNum;
        // Copied for the click handlers, since m refers into milestones_, which a reload replaces.
        const qint64 n = m.milestoneNum;
        // The buttons take turns on the current milestone: while it is PENDING the seller can mark
        // it as sent, and once it is DELIVERED the buyer can release it. Any other status offers
        // neither.
        if (isSeller_ && isCurrent && m.status == u"PENDING") {
            auto* b = new QPushButton(tr2(QStringLiteral("أرسلتُ هذه الشحنة"), QStringLiteral("I sent this shipment")), row);
            b->setObjectName(QStringLiteral("milestoneDeliverButton"));
            b->setEnabled(!running);
            connect(b, &QPushButton::clicked, this, [this, n] { deliver(n); });
            rc->addWidget(b);
        }
        if (isBuyer_ && isCurrent && m.status == u"DELIVERED") {
            auto* b = new QPushButton(tr2(QStringLiteral("استلمتُ · حرّر مستحقّ المرحلة"), QStringLiteral("Received · Release this milestone")), row);
            b->setObjectName(QStringLiteral("milestoneReleaseButton"));
            b->setEnabled(!running);
            connect(b, &QPushButton::clicked, this, [this, n] { release(n); });
            rc->addWidget(b);
        }
        col->addWidget(row);
    }
}

// The label is made once in the initialiser list and kept; unlike the other sections, render()
// here only restyles it and sets its text.
FundingLimitHint::FundingLimitHint(QString amountMinor, QString currency, QString tradeType,
                                   std::shared_ptr<DealV2Repository> repository, QWidget* parent)
    : QWidget(parent),
      amountMinor_(std::move(amountMinor)),
      currency_(std::move(currency)),
      tradeType_(std::move(tradeType)),
      repository_(std::move(repository)),
      label_(makeLabel(this)) {
    setObjectName(QStringLiteral("fundingLimitHint"));
    render();
    load();
}

// Turns an amount in minor units into the decimal text the limit request takes. Text that is not
// an integer, zero and negative amounts give no value, which makes load() skip the request.
std::optional<QString> FundingLimitHint::poundsText(const QString& amountMinor) {
    const std::optional<MinorUnits> v = parseDecimalInteger(amountMinor);
    if (!v || *v <= 0) return std::nullopt;
    return formatNoGroups(v);
}

QCoro::Task<void> FundingLimitHint::load() {
    QPointer<FundingLimitHint> self(this);
    const std::optional<QString> pounds = poundsText(amountMinor_);
    std::optional<TradeFundingLimit> limit;
    // Without a usable amount nothing is sent, but loading_ is still cleared below and the hint
    // stays hidden because limit_ is empty.
    if (pounds) {
        std::shared_ptr<DealV2Repository> repository = repository_;
        try {
            auto task = repository->fetchFundingLimit(*pounds, currency_, tradeType_);
            limit = co_await std::move(task);
        } catch (...) {
            // The hint is only advice, so a failed request hides it and shows no message.
            limit.reset();
        }
    }
    if (!self) co_return;
    limit_ = std::move(limit);
    loading_ = false;
    render();
}

// An amount that fits at 79 percent used shows nothing, at 80 percent it shows the share used, and
// one that does not fit is shown whatever the percentage.
void FundingLimitHint::render() {
    // Quiet while the amount fits comfortably; a warning once it nears or passes the limit.
    const bool shown = !loading_ && limit_ && (!limit_->fits || limit_->usedPct >= 80);
    widgets::setShownWithHolder(this, shown);
    if (!shown) return;
    // An amount close to the limit still fits, so 85 percent used appears in the success tone; the
    // warning tone is kept for amounts that do not fit.
    const deal_page::Tone tone = limit_->fits ? deal_page::Tone::success : deal_page::Tone::warning;
    const QColor c = deal_page::toneColor(tone);
    // arg() fills every occurrence of the lowest numbered marker, so the three colour channels are
    // given once and serve both border and background. The calls must keep this order.
    label_->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; padding: 12px; border: 1px solid rgba(%2,%3,%4,77); "
                                         "border-radius: 14px; background: rgba(%2,%3,%4,20);")
                              .arg(c.name())
                              .arg(c.red())
                              .arg(c.green())
                              .arg(c.blue()));
    label_->setText(limit_->fits ? tr2(QStringLiteral("المبلغ ضمن حدّك اليوميّ (") + QString::number(limit_->usedPct) + QStringLiteral("% مستخدم)"),
                                       QStringLiteral("The amount is within your daily limit (") + QString::number(limit_->usedPct) +
                                           QStringLiteral("% used)"))
                                 : tr2(QStringLiteral("المبلغ يتجاوز حدّك المتاح — قد يُرفض عند الدفع"),
                                       QStringLiteral("The amount exceeds your available limit and may be declined at payment")));
}
