/*
 * Edits one product in a bottom sheet, or creates one when no existing product is given. Typed
 * text lives in the input widgets, while the cover, gallery, delivery method and the busy flags
 * live in members; refresh() redraws the parts that depend on those members and must follow each
 * change to them. pickImage() uploads a chosen picture and stores only its handle, and submit()
 * gathers everything through draft() and sends it to the repository. Both are coroutines that can
 * outlast the sheet, so they check a guarded pointer after waiting. Nothing reaches the stored
 * product until submit() runs.
 */
#include "app/features/merchant/home/presentation/product_editor_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/domain/home_rules.h"
#include "app/features/merchant/home/presentation/product_pieces.h"
#include "app/features/merchant/presentation/showroom/showroom_widgets.h"
#include "app/features/profile/account/data/account_avatar_picker.h"

namespace merchant_home {

namespace {

const QColor kEditorRed(0xFFE26B6B);

// Returned without a parent; the layout it is added to takes ownership.
QLabel* editorFieldLabel(const QString& text) {
    auto* l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 700; color: %1;").arg(domain_look::textSecondary().name()));
    return l;
}

// Sets no validator: the numeric fields add theirs in the constructor.
QLineEdit* editorLine(const QString& key, const QString& placeholder, const QString& text) {
    auto* e = new QLineEdit(text);
    e->setObjectName(key);
    e->setPlaceholderText(placeholder);
    e->setMinimumHeight(38);
    return e;
}

QPlainTextEdit* editorBox(const QString& key, const QString& placeholder, const QString& text) {
    auto* e = new QPlainTextEdit(text);
    alignWithReading(e);
    e->setObjectName(key);
    e->setPlaceholderText(placeholder);
    e->setFixedHeight(72);
    return e;
}

// The order matters: the constructor makes one chip per entry and refresh() matches chips to
// entries by index. A new code also needs a label from deliveryLabel().
const char* const kEditorMethods[] = {"IN_PERSON", "SHIPPING", "DIGITAL"};

}  // namespace

// Builds the fixed frame once and leaves the cover and gallery boxes empty for refresh() to fill.
// Whether existing_ holds a product decides the heading, the starting values and, later, which
// repository call submit() makes.
ProductEditorSheet::ProductEditorSheet(di::ProviderContainer& c, std::optional<MerchantProduct> existing, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(c), existing_(std::move(existing)), overlay_(overlay) {
    setObjectName(QStringLiteral("merchantProductSheet"));
    // Points into the member, since the parameter has already been moved from. Null means a new
    // deal, and each use below tests for it.
    const MerchantProduct* e = existing_ ? &*existing_ : nullptr;
    // A new deal and a product with no stored method both start at "IN_PERSON", so one chip is
    // checked from the start and a save always sends a method.
    deliveryMethod_ = e && e->deliveryMethod ? *e->deliveryMethod : QStringLiteral("IN_PERSON");
    if (e) {
        coverUrl_ = e->coverImageUrl;
        gallery_ = e->galleryUrls;  // a copy: the product's list is never touched
    }
    pictures_ = new ProductPictures(c, this);
    // Pictures load in the background; when one arrives the tiles are rebuilt, because a tile
    // takes its picture only when it is made.
    connect(pictures_, &ProductPictures::arrived, this, [this] { refresh(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(domain_look::text(e ? tr2(QStringLiteral("تعديل الصفقة"), QStringLiteral("Edit deal"))
                                       : tr2(QStringLiteral("أضف صفقة جاهزة"), QStringLiteral("Add a ready deal")),
                                     18, 800, 1, domain_look::textMain()));
    coverBox_ = new QVBoxLayout;
    coverBox_->setContentsMargins(0, 0, 0, 0);
    col->addLayout(coverBox_);
    galleryBox_ = new QVBoxLayout;
    galleryBox_->setContentsMargins(0, 0, 0, 0);
    col->addLayout(galleryBox_);

    title_ = editorLine(QStringLiteral("merchantProductTitle"), tr2(QStringLiteral("اسم الصفقة"), QStringLiteral("Deal name")), e ? e->title : QString());
    price_ = editorLine(QStringLiteral("merchantProductPrice"), tr2(QStringLiteral("السعر بالجنيه"), QStringLiteral("Price (EGP)")),
                        e ? editorPriceText(e->priceMinor) : QString());
    // Limits the characters only: digits, the dot and the Arabic decimal separator. Text such as
    // "1.2.3" can still be typed, so submit() has to parse the price and stop if that fails.
    price_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\u066B]*")), price_));
    // Keeps the number reading from left to right when the interface itself runs from right to
    // left.
    price_->setLayoutDirection(Qt::LeftToRight);
    // A new deal starts with a quantity of 1.
    qty_ = editorLine(QStringLiteral("merchantProductQty"), tr2(QStringLiteral("الكمّية المتاحة"), QStringLiteral("Available quantity")),
                      e && e->availableQty ? QString::number(*e->availableQty) : QStringLiteral("1"));
    qty_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), qty_));
    // Labels repeat the placeholder text, because a placeholder disappears as soon as the field
    // has content.
    for (auto [field, label] : {std::pair{title_, tr2(QStringLiteral("اسم الصفقة"), QStringLiteral("Deal name"))},
                                std::pair{price_, tr2(QStringLiteral("السعر بالجنيه"), QStringLiteral("Price (EGP)"))},
                                std::pair{qty_, tr2(QStringLiteral("الكمّية المتاحة"), QStringLiteral("Available quantity"))}}) {
        col->addWidget(editorFieldLabel(label));
        col->addWidget(field);
    }
    connect(title_, &QLineEdit::returnPressed, price_, [this] { price_->setFocus(); });

    col->addWidget(editorFieldLabel(tr2(QStringLiteral("التسليم"), QStringLiteral("Delivery"))));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const char* m : kEditorMethods) {
        const QString code = QString::fromLatin1(m);
        auto* chip = new QPushButton(deliveryLabel(code));
        chip->setObjectName(QStringLiteral("merchantProductDelivery_") + code);
        chip->setCheckable(true);
        chip->setMinimumHeight(32);
        // A checkable button flips itself on each click, so pressing the chosen chip would uncheck
        // it. The refresh() inside setDeliveryMethod() sets it checked again and unchecks the
        // others, which makes the row behave as a single choice.
        connect(chip, &QPushButton::clicked, this, [this, code] { setDeliveryMethod(code); });
        chips_.push_back(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    col->addLayout(chips);

    col->addWidget(editorFieldLabel(tr2(QStringLiteral("مدّة التسليم بالأيّام"), QStringLiteral("Delivery time in days"))));
    deliveryDays_ = editorLine(QStringLiteral("merchantProductDeliveryDays"), tr2(QStringLiteral("مدّة التسليم بالأيّام"), QStringLiteral("Delivery time in days")),
                               e && e->deliveryDays ? QString::number(*e->deliveryDays) : QString());
    deliveryDays_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), deliveryDays_));
    col->addWidget(deliveryDays_);
    col->addWidget(domain_look::text(tr2(QStringLiteral("تعهّدك بالتسليم بعد الشراء. اتركه فارغًا لتُطبَّق مهلة CorvelPay."),
                                         QStringLiteral("Your delivery promise, counted from purchase. Leave empty to use the CorvelPay window.")),
                                     11, 400, 2, domain_look::textMuted()));

    detailsToggle_ = new QPushButton(tr2(QStringLiteral("تفاصيل إضافية"), QStringLiteral("More details")));
    detailsToggle_->setObjectName(QStringLiteral("merchantProductMore"));
    detailsToggle_->setFlat(true);
    connect(detailsToggle_, &QPushButton::clicked, this, [this] { toggleDetails(); });
    col->addWidget(detailsToggle_, 0, Qt::AlignLeading);
    // The three optional fields exist even while folded away, so draft() reads them whether or not
    // the section was ever opened.
    details_ = new QWidget;
    auto* d = new QVBoxLayout(details_);
    d->setContentsMargins(0, 0, 0, 0);
    category_ = editorLine(QStringLiteral("merchantProductCategory"), tr2(QStringLiteral("التصنيف (اختياري)"), QStringLiteral("Category (optional)")),
                           e ? e->category.value_or(QString()) : QString());
    description_ = editorBox(QStringLiteral("merchantProductDescription"), tr2(QStringLiteral("الوصف (اختياري)"), QStringLiteral("Description (optional)")),
                             e ? e->description.value_or(QString()) : QString());
    terms_ = editorBox(QStringLiteral("merchantProductTerms"), tr2(QStringLiteral("شروط الصفقة (اختياري)"), QStringLiteral("Deal terms (optional)")),
                       e ? e->termsAr.value_or(QString()) : QString());
    d->addWidget(category_);
    d->addWidget(description_);
    d->addWidget(terms_);
    details_->hide();
    col->addWidget(details_);

    save_ = new GoldCtaButton(tr2(QStringLiteral("حفظ"), QStringLiteral("Save")));
    save_->setObjectName(QStringLiteral("merchantProductSubmit"));
    col->addWidget(save_);
    col->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // Measured while the details are hidden and before refresh() fills the cover and gallery
    // boxes, so it is only a lower bound. A hint of 500 gives 508, and anything above 632 is held
    // at 640.
    scroll->setMinimumHeight(std::min(content->sizeHint().height() + 8, 640));
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    outer->addWidget(scroll);
    // Must come last: refresh() uses the boxes, chips, details, toggle and save button without
    // null checks.
    refresh();
}

void ProductEditorSheet::setDeliveryMethod(const QString& method) {
    deliveryMethod_ = method;
    refresh();
}

// Refused while any upload runs, for the cover or for the gallery. The picture is only dropped
// from the form; the product changes when the form is saved.
void ProductEditorSheet::removeCover() {
    if (uploading_) return;
    coverUrl_.reset();
    refresh();
}

// The index comes from a button built for an earlier state of the list, so it is checked against
// the present one. Removing index 1 of three leaves the old index 2 at position 1, and refresh()
// rebuilds the buttons with the new numbers.
void ProductEditorSheet::removeGalleryAt(int index) {
    if (index < 0 || index >= gallery_.size()) return;
    QStringList next = gallery_;
    next.removeAt(index);
    gallery_ = next;
    refresh();
}

void ProductEditorSheet::toggleDetails() {
    detailsOpen_ = !detailsOpen_;
    refresh();
}

// Makes a new tile for the present state. During an upload it shows no picture and has neither
// action nor remove button, so no second pick can start from it. uploading_ and uploadError_ are
// shared with the gallery, so a gallery upload also makes this tile busy and its error appears
// here.
QWidget* ProductEditorSheet::coverTile() {
    auto* tile = new ProductImageTile(uploading_ ? std::nullopt : pictures_->picture(coverUrl_.value_or(QString())), coverUrl_.value_or(QString()),
                                      ProductImageTile::Fit::cover, 14);
    tile->setObjectName(QStringLiteral("merchantProductCoverPicker"));
    tile->setFixedHeight(140);
    QColor border = uploadError_ ? kEditorRed : QColor::fromRgba(domain_look::kGold);
    // The red border of an error is drawn stronger, at 0.55 opacity, than the gold one at 0.35.
    border.setAlphaF(uploadError_ ? 0.55 : 0.35);
    tile->setBorder(border);
    if (uploading_) {
        tile->setBusy(true);
    } else {
        // An empty string counts as no cover, the same as a missing value, both here and for the
        // remove button.
        if (!coverUrl_ || coverUrl_->isEmpty())
            tile->setEmptyText(tr2(QStringLiteral("أضف صورة الصفقة"), QStringLiteral("Add a deal image")), QStringLiteral("add_a_photo"));
        tile->setAction([this] { pickImage(true); });
        if (coverUrl_ && !coverUrl_->isEmpty()) {
            auto* remove = new QToolButton(tile);
            remove->setObjectName(QStringLiteral("merchantProductCoverRemove"));
            remove->setAccessibleName(tr2(QStringLiteral("احذف صورة الغلاف"), QStringLiteral("Remove cover image")));
            symbols::setGlyph(remove, u"delete", 16);
            remove->setFixedSize(28, 28);
            remove->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,0.7); color: white; border-radius: 14px; }"));
            connect(remove, &QToolButton::clicked, this, [this] { removeCover(); });
            tile->placeAtTopEnd(remove);
        }
    }
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    col->addWidget(tile);
    if (uploadError_) {
        QWidget* err = domain_look::text(*uploadError_, 12, 500, 2, kEditorRed);
        err->setObjectName(QStringLiteral("merchantProductImageError"));
        col->addWidget(err);
    }
    return w;
}

// Makes one thumbnail for each handle, in list order, and then the add tile when there is room for
// another.
QWidget* ProductEditorSheet::galleryStrip() {
    auto* w = new QWidget;
    w->setFixedHeight(64);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < gallery_.size(); ++i) {
        auto* thumb = new ProductImageTile(pictures_->picture(gallery_[i]), gallery_[i], ProductImageTile::Fit::cover, 10);
        thumb->setFixedSize(64, 64);
        auto* close = new QToolButton(thumb);
        close->setObjectName(QStringLiteral("merchantProductGalleryRemove_") + QString::number(i));
        symbols::setGlyph(close, u"close", 12);
        close->setFixedSize(20, 20);
        close->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,0.7); color: white; border-radius: 10px; }"));
        // The position is captured by value and holds only until the list changes, which is why
        // every change must be followed by refresh().
        connect(close, &QToolButton::clicked, this, [this, i] { removeGalleryAt(i); });
        thumb->placeAtTopEnd(close);
        row->addWidget(thumb);
    }
    // With four pictures the add tile is shown, with five it is not. A product that already has
    // more shows them all; the limit only stops adding.
    if (!uploading_ && gallery_.size() < 5) {
        auto* add = new ProductImageTile(std::nullopt, QString(), ProductImageTile::Fit::cover, 10);
        add->setObjectName(QStringLiteral("merchantProductGalleryAdd"));
        add->setFixedSize(64, 64);
        QColor border = QColor::fromRgba(domain_look::kGold);
        border.setAlphaF(0.3);
        add->setBorder(border);
        add->setEmptyText(tr2(QStringLiteral("صورة"), QStringLiteral("Image")), QStringLiteral("add"));
        add->setAction([this] { pickImage(false); });
        row->addWidget(add);
    }
    row->addStretch(1);
    return w;
}

// Brings the widgets into line with the members and can be called at any time after construction.
// The tiles are replaced, while the text fields are left alone, so typed text and the cursor
// survive.
void ProductEditorSheet::refresh() {
    // Often reached from a click on a tile or on a button inside one, so the old widgets must not
    // be destroyed before that click handler has returned.
    clearLayoutLater(coverBox_);
    clearLayoutLater(galleryBox_);
    coverBox_->addWidget(coverTile());
    galleryBox_->addWidget(galleryStrip());
    for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(deliveryMethod_ == QLatin1String(kEditorMethods[i]));
    details_->setVisible(detailsOpen_);
    symbols::setButtonIcon(detailsToggle_, detailsOpen_ ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    save_->setLoading(saving_);
    // While saving, the button has no action, and submit() checks the same flag itself for calls
    // that come another way, so one save cannot start on top of another.
    if (saving_) save_->setAction({});
    else save_->setAction([this] { submit(); });
}

// Takes a snapshot of the form without changing it. Only the title is trimmed; the description,
// category and terms go as typed.
MerchantProductDraft ProductEditorSheet::draft() const {
    MerchantProductDraft d;
    d.title = title_->text().trimmed();
    // submit() stops on a price that cannot be parsed before it calls this, so the 0 never reaches
    // the repository from there.
    d.priceMinor = editorPriceMinor(price_->text()).value_or(0);
    d.description = description_->toPlainText();
    d.category = category_->text();
    d.coverImageUrl = coverUrl_;
    d.galleryUrls = gallery_;
    d.availableQty = editorQuantity(qty_->text());
    d.deliveryMethod = deliveryMethod_;
    d.deliveryDays = editorDeliveryDays(deliveryDays_->text());
    d.termsAr = terms_->toPlainText();
    return d;
}

void ProductEditorSheet::closeSheet() {
    if (overlay_) overlay_->close(QVariant(true));
}

// Runs in three stages: choosing, uploading, then storing the handle. The flag selects where the
// handle goes: true replaces the cover, false adds to the gallery.
QCoro::Task<void> ProductEditorSheet::pickImage(bool cover) {
    if (uploading_) co_return;
    QPointer<ProductEditorSheet> self(this);
    // An earlier error is cleared as soon as a new attempt starts, so it stays gone even if the
    // person then cancels.
    uploadError_.reset();
    refresh();
    // Shared pointers held by the coroutine keep the picker and the repository alive through the
    // waits, even if the sheet is destroyed.
    std::shared_ptr<AccountAvatarPicker> picker = container_.read(accountAvatarPickerProvider);
    std::shared_ptr<MerchantStoreRepository> repo = container_.read(merchantStoreRepositoryProvider);
    std::optional<account::PickedImage> picked;
    // Failures from both stages are kept here and handled in one place below, after the check that
    // the sheet still exists.
    std::exception_ptr failure;
    try {
        auto t = picker->pickImage(this);
        picked = co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (!failure && !picked) co_return;  // cancelled: the sheet stays as it was
    QString handle;
    if (!failure) {
        // Set only once there is a picture to send, so cancelling the picker never leaves the
        // sheet busy.
        uploading_ = true;
        refresh();
        try {
            // The order is fixed: the intent supplies the address for the bytes and the handle
            // that will stand for them. The handle is kept only after the bytes have gone up, so a
            // failed upload never leaves a reference to a missing picture.
            auto intentTask = repo->createProductImageIntent(picked->contentType, picked->filename, picked->sizeBytes);
            const MerchantUploadIntent intent = co_await std::move(intentTask);
            auto put = repo->uploadProductImageBytes(intent.uploadUrl, picked->bytes, picked->contentType);
            co_await std::move(put);
            handle = intent.handle;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;  // closed meanwhile: nothing changes
    }
    // Cleared on success and failure alike, before refresh(), or the cover tile would stay busy
    // and the add tile would not return.
    uploading_ = false;
    if (failure) {
        uploadError_ = imageErrorText(failure);
    } else {
        // The bytes are filed under the handle, the same key the tiles use to ask for their
        // picture, and this must happen before refresh() builds them.
        pictures_->remember(handle, picked->bytes);
        if (cover) {
            coverUrl_ = handle;
        } else {
            // Starts from the list as it is now, not as it was when the upload began, so a picture
            // removed meanwhile stays removed.
            QStringList next = gallery_;
            next.append(handle);
            gallery_ = next;
        }
    }
    refresh();
}

// Saves the form and closes the sheet. Invalid input ends it without a message and with nothing
// changed.
QCoro::Task<void> ProductEditorSheet::submit() {
    if (saving_) co_return;
    const QString name = title_->text().trimmed();
    const std::optional<qint64> price = editorPriceMinor(price_->text());
    // The length is taken after trimming: " A " counts as one character and is refused, "AB"
    // passes. The price only has to parse here; draft() reads it again for the value sent.
    if (name.size() < 2 || !price) co_return;
    QPointer<ProductEditorSheet> self(this);
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    di::ProviderContainer* c = &container_;
    // Taken before the first wait, so anything typed during the request does not alter what is
    // sent.
    const MerchantProductDraft d = draft();
    std::shared_ptr<MerchantStoreRepository> repo = container_.read(merchantStoreRepositoryProvider);
    // Reset only on failure. After a success the flag stays set, so Save cannot send the deal a
    // second time while the sheet is closing.
    saving_ = true;
    refresh();
    try {
        if (existing_) {
            auto t = repo->updateProduct(existing_->id, d);
            co_await std::move(t);
        } else {
            auto t = repo->createProduct(d);
            co_await std::move(t);
        }
    } catch (...) {
        // Every failure: the sheet keeps what was typed and Save works again.
        if (!self) co_return;
        saving_ = false;
        refresh();
        if (snacks) snacks->show(actionFailedText());
        co_return;
    }
    c->invalidate(merchantProductsProvider);
    if (self) closeSheet();
    // The host was looked up before the wait, so the message can appear after the sheet has
    // closed.
    if (snacks) snacks->show(tr2(QStringLiteral("حُفظت الصفقة."), QStringLiteral("Deal saved.")));
}

// Completes when the sheet closes and does not tell whether a deal was saved; callers see the
// result through the invalidated product list. Pass no product to create a new deal.
QCoro::Task<void> showProductSheet(QWidget* context, di::ProviderContainer& c, std::optional<MerchantProduct> existing) {
    di::ProviderContainer* container = &c;
    auto sheet = showAppBottomSheet(
        context, [container, existing](ModalOverlay* overlay) -> QWidget* { return new ProductEditorSheet(*container, existing, overlay); },
        QColor::fromRgba(AppColors::palette().surface));
    co_await std::move(sheet);
}

}  // namespace merchant_home
