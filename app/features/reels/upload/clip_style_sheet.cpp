/*
 * Shows the animated styles for one product and makes a new clip, or remakes an existing one, in
 * the style picked. ClipStyleState holds the selection and the loading and making flags; the sheet
 * changes it and then calls rebuild() to bring the widgets in line. The constructor builds three
 * stacked pages and starts the first load. Loading and making run as coroutines that hold the
 * sheet weakly and check it after the wait. A finished clip's id goes to the done callback,
 * through which showClipStyleSheet closes the overlay and returns the id.
 */
#include "app/features/reels/upload/clip_style_sheet.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/live/presentation/live_widgets.h"
#include "app/features/reels/upload/clip_product_link.h"

// The seed moves only for another version, so a retry repeats the same request. From 0, asking for
// another version loads seed 1, and a retry after that load failed asks for 1 again.
void ClipStyleState::startLoad(bool anotherVersion) {
    if (anotherVersion) ++variantSeed_;
    loading_ = true;
    loadFailed_ = false;
}

// Runs through three choices in falling priority. With "a" selected, new previews "b" and "c" and
// "c" recommended, "c" is picked; if the recommended style is not in the list either, "b" is,
// being first.
void ClipStyleState::loaded(ClipStylePreviews previews) {
    loading_ = false;
    const auto& list = previews.previews;
    // Points into the list, so style and variant must be copied out before the previews are moved
    // into the member below.
    const ClipStylePreview* pick = nullptr;
    for (const auto& p : list)
        if (style_ && p.style == *style_) pick = &p;
    for (const auto& p : list)
        if (!pick && p.style == previews.recommended) pick = &p;
    if (!pick && !list.empty()) pick = &list.front();
    if (pick) {
        style_ = pick->style;
        // Taken from the new preview even when the style stays the same, so make() sends the
        // variant that belongs to the picture now on show.
        variant_ = pick->variant;
    } else {
        // An empty list clears the selection, which keeps canMake() false while the retry page
        // shows.
        style_.reset();
        variant_.reset();
    }
    previews_ = std::move(previews);
}

void ClipStyleState::failed() {
    loading_ = false;
    loadFailed_ = true;
}

void ClipStyleState::select(const ClipStylePreview& preview) {
    // The selection is frozen while a clip is being made, so it keeps matching the style already
    // sent.
    if (making_) return;
    style_ = preview.style;
    variant_ = preview.variant;
}

namespace clip_style {

// Checks the byte count, then the pixel size from the image header, and decodes last. Each refusal
// gives a null image, as a failed decode does, and the tile then shows its plain dark background.
QImage previewImage(const QByteArray& bytes) {
    // Previews are small stills; anything larger is refused before it is decoded.
    constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;
    // The limit itself still passes: 4,194,304 bytes are accepted, one more is not.
    if (bytes.isEmpty() || bytes.size() > kMaxBytes) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asks for the size without decoding the picture. A format that cannot tell its size yields an
    // invalid one and is refused; 2048 by 4096 passes, 2049 wide does not.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 2048 || size.height() > 4096) return {};
    return reader.read();
}

// Matches by prefix, so a regional Arabic code also gets the Arabic name; other languages get the
// English one.
QString nameOf(const ClipStylePreview& p) { return RuntimeLocalizations::localeCode().startsWith(u"ar") ? p.nameAr : p.nameEn; }

}  // namespace clip_style

namespace {

const QColor kClipStyleGold(0xD9, 0xB4, 0x5A);

// One style: the still in a frame that turns gold when selected, "Best" on the recommended
// one, and the name under it.
class ClipStyleTile : public QAbstractButton {
public:
    // The outline starts at its final value, so a freshly built tile shows its state without a
    // fade. The object name carries the style, and the sheet's click handler compares it to find
    // the selected tile.
    ClipStyleTile(const ClipStylePreview& preview, bool selected, bool recommended, QWidget* parent)
        : QAbstractButton(parent), image_(clip_style::previewImage(preview.image)), name_(clip_style::nameOf(preview)),
          recommended_(recommended), outline_(selected ? 1.0 : 0.0) {
        setObjectName(QStringLiteral("clipStyle_") + preview.style);
        // The height is 215: 185 for the framed still, 8 for the gap and 22 for the name.
        setFixedSize(112, 185 + 8 + 22);
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setChecked(selected);
        setAccessibleName(name_);
    }
    void setSelected(bool selected) {
        // A click on a checkable button flips its state before clicked is emitted. A second click
        // on the selected tile thus arrives unchecked, and this line checks it again.
        setChecked(selected);
        auto* a = new QVariantAnimation(this);
        a->setDuration(160);
        // Starts from the outline as it is now, so a tile deselected halfway through its fade does
        // not jump.
        a->setStartValue(outline_);
        a->setEndValue(selected ? 1.0 : 0.0);
        connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            outline_ = v.toReal();
            update();
        });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2.5 wide pen is centred on this path, so an inset of half of it, 1.25, keeps the
        // whole stroke inside the widget.
        const QRectF frame(1.25, 1.25, 112 - 2.5, 185 + 2.5 - 2.5);
        const QRectF picture((112 - 104) / 2.0, 1.25 + 2.5, 104, 185 - 5);
        QPainterPath rounded;
        rounded.addRoundedRect(picture, 11, 11);
        p.fillPath(rounded, QColor(0x26, 0x23, 0x2E));
        if (!image_.isNull()) {
            p.save();
            p.setClipPath(rounded);
            // Scales to cover the box and centres the result; the clip path cuts off what sticks
            // out. A square still in the 104 by 180 box becomes 180 by 180 and loses 38 on each
            // side.
            const QSizeF s = QSizeF(image_.size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(picture.center().x() - s.width() / 2, picture.center().y() - s.height() / 2, s.width(), s.height()), image_);
            p.restore();
        }
        QColor edge = kClipStyleGold;
        // At 0 the edge is fully transparent, so the same drawing serves for selected, unselected
        // and every step of the fade.
        edge.setAlphaF(outline_);
        p.setPen(QPen(edge, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 13, 13);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        if (recommended_) {
            QFont f = font();
            f.setPixelSize(10);
            f.setBold(true);
            p.setFont(f);
            const QString best = tr2(QStringLiteral("الأنسب"), QStringLiteral("Best"));
            const qreal w = QFontMetricsF(f).horizontalAdvance(best) + 12;
            // Painter coordinates are not mirrored by the layout direction, so the pill's side is
            // worked out by hand. Its width follows the translated word plus 6 on each side.
            const QRectF pill(rtl ? picture.right() - 6 - w : picture.left() + 6, picture.top() + 6, w, 16);
            p.setPen(Qt::NoPen);
            p.setBrush(kClipStyleGold);
            p.drawRoundedRect(pill, 8, 8);
            p.setPen(QColor(0x15, 0x13, 0x1A));
            p.drawText(pill, Qt::AlignCenter, best);
        }
        QFont f = font();
        f.setPixelSize(12);
        f.setBold(isChecked());
        p.setFont(f);
        p.setPen(isChecked() ? kClipStyleGold : QColor(0xC8, 0xC5, 0xD0));
        const QRectF under(0, 185 + 8, 112, 20);
        p.drawText(under, Qt::AlignCenter, QFontMetricsF(f).elidedText(name_, Qt::ElideRight, 110));
    }

private:
    QImage image_;
    QString name_;
    bool recommended_;
    qreal outline_;
};

}  // namespace

ClipStyleSheet::ClipStyleSheet(std::shared_ptr<MerchantStoreRepository> store, QString productId, std::optional<QString> remakeReelId,
                               std::function<void(QString)> done, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), productId_(std::move(productId)), remakeReelId_(std::move(remakeReelId)), done_(std::move(done)) {
    setObjectName(QStringLiteral("clipStyleSheet"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 20, 16, 16);
    v->setSpacing(10);
    const bool remake = remakeReelId_.has_value();
    v->addWidget(live_ui::label(remake ? tr2(QStringLiteral("اختر الشكل الجديد لمقطعك"), QStringLiteral("Choose your clip's new look"))
                                      : tr2(QStringLiteral("اختر طريقة عرض منتجك"), QStringLiteral("Choose how to show your product")),
                               18, true, this));
    auto* hint = live_ui::label(tr2(QStringLiteral("كلّ طريقة تُظهر المنتج وسعره و«بضمان CorvelPay» بحركة مختلفة. «الأنسب» اختيارنا لمنتجك."),
                                   QStringLiteral("Each style shows the product, its price and «Corvel Pay escrow» with a different motion. «Best» is our pick for your product.")),
                               13, false, this);
    hint->setStyleSheet(QStringLiteral("color:#9A97A3;"));
    v->addWidget(hint);

    box_ = new QStackedWidget(this);
    // Fixed so the sheet keeps its height when the pages change. A tile of 215 and the row's
    // margins of 4 above and below need 223 of the 236.
    box_->setFixedHeight(236);
    // The pages are created without a parent and belong to the stack once added. Their order is a
    // contract with rebuild(): 0 is the spinner, 1 the retry button, 2 the tiles.
    auto* spinnerPage = new QWidget;
    auto* sp = new QVBoxLayout(spinnerPage);
    sp->addWidget(new AppSpinner(spinnerPage), 0, Qt::AlignCenter);
    box_->addWidget(spinnerPage);
    auto* retryPage = new QWidget;
    auto* rp = new QVBoxLayout(retryPage);
    auto* retry = new IconLabelButton(u"refresh", clip_link::loadFailedText(), retryPage);
    retry->setObjectName(QStringLiteral("clipStyleRetry"));
    retry->setFlat(true);
    connect(retry, &QAbstractButton::clicked, this, [this] { load(false); });
    rp->addWidget(retry, 0, Qt::AlignCenter);
    box_->addWidget(retryPage);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("clipStyleList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tiles_ = new QWidget;
    tileRow_ = new QHBoxLayout(tiles_);
    tileRow_->setContentsMargins(0, 4, 0, 4);
    tileRow_->setSpacing(10);
    // The stretch holds the tiles together at the start of the row. It must stay the last item,
    // since rebuild() clears the row down to one item and inserts tiles in front of it.
    tileRow_->addStretch();
    scroll->setWidget(tiles_);
    box_->addWidget(scroll);
    v->addWidget(box_);

    another_ = new IconLabelButton(tr2(QStringLiteral("نسخة أخرى: ألوان وخلفيّات جديدة"), QStringLiteral("Another version: new colours and backdrops")), this);
    another_->setObjectName(QStringLiteral("clipStyleAnother"));
    another_->setFlat(true);
    symbols::setButtonIcon(another_, u"shuffle");
    connect(another_, &QAbstractButton::clicked, this, [this] { load(true); });
    v->addWidget(another_, 0, Qt::AlignHCenter);

    make_ = new QPushButton(this);
    make_->setObjectName(QStringLiteral("clipStyleMake"));
    make_->setMinimumHeight(48);
    make_->setStyleSheet(QStringLiteral("QPushButton{text-align:center;background:#D9B45A;color:#15131A;border:none;border-radius:12px;font-weight:700;}"
                                        "QPushButton:disabled{background:rgba(217,180,90,0.35);}"));
    connect(make_, &QAbstractButton::clicked, this, [this] { make(); });
    v->addWidget(make_);
    // Has to come last, because load() calls rebuild(), which uses the stack and both buttons.
    load(false);
}

void ClipStyleSheet::load(bool anotherVersion) {
    // Only the request for another version is checked. The state begins as loading, so the same
    // check on a plain load would block the first one.
    if (anotherVersion && !state_.canAskAnother()) return;
    state_.startLoad(anotherVersion);
    rebuild();
    runLoad(QPointer<ClipStyleSheet>(this), store_, productId_, state_.variantSeed());
}

// Static, with its arguments held by value: the coroutine must not lean on the sheet, which can be
// closed during the request. The shared pointer keeps the store alive until the answer is in.
QCoro::Task<> ClipStyleSheet::runLoad(QPointer<ClipStyleSheet> self, std::shared_ptr<MerchantStoreRepository> store, QString productId,
                                      qint64 seed) {
    // A ticket for this load. If a second load starts while the first waits, load_ becomes 2, and
    // the first answer, holding 1, is dropped below instead of replacing newer previews.
    const quint64 mine = ++self->load_;
    std::optional<ClipStylePreviews> previews;
    try {
        auto task = store->clipStylePreviews(productId, seed);
        // A thrown error leaves previews empty, which becomes the failed state below.
        previews = co_await std::move(task);
    } catch (...) {
    }
    if (!self || self->load_ != mine) co_return;
    if (previews) self->state_.loaded(std::move(*previews));
    else self->state_.failed();
    self->rebuild();
}

// Derives every visible part from the state, so it must be called after each state change other
// than a tile click, which updates the tiles itself. Past the first two cases previews are present
// and not empty, as showsRetry() covers both a missing and an empty set.
void ClipStyleSheet::rebuild() {
    const bool remake = remakeReelId_.has_value();
    if (state_.loading()) box_->setCurrentIndex(0);
    else if (state_.showsRetry()) box_->setCurrentIndex(1);
    else {
        box_->setCurrentIndex(2);
        // Stops at one item, the trailing stretch.
        while (tileRow_->count() > 1) {
            QLayoutItem* item = tileRow_->takeAt(0);  // the item is ours once taken
            delete item->widget();
            delete item;
        }
        int at = 0;
        for (const ClipStylePreview& p : state_.previews()->previews) {
            const bool selected = state_.style() && *state_.style() == p.style;
            auto* tile = new ClipStyleTile(p, selected, p.style == state_.previews()->recommended, tiles_);
            tile->setEnabled(!state_.making());
            // The handler owns a copy, since the list it came from is replaced by the next load.
            const ClipStylePreview preview = p;
            // Updates the existing tiles instead of calling rebuild(), which would delete the very
            // tile whose click is being handled and skip the outline fade.
            connect(tile, &QAbstractButton::clicked, this, [this, preview] {
                if (state_.making()) return;
                state_.select(preview);
                for (auto* t : tiles_->findChildren<ClipStyleTile*>(Qt::FindDirectChildrenOnly))
                    t->setSelected(t->objectName() == QStringLiteral("clipStyle_") + preview.style);
                make_->setEnabled(state_.canMake());
            });
            tileRow_->insertWidget(at++, tile);
        }
    }
    another_->setEnabled(state_.canAskAnother());
    make_->setEnabled(state_.canMake());
    if (state_.making()) {
        make_->setText(tr2(QStringLiteral("نصنع مقطعك… قد يأخذ دقيقة"), QStringLiteral("Making your clip… it can take a minute")));
        make_->setIcon(QIcon());
    } else {
        make_->setText(remake ? tr2(QStringLiteral("أعِد صنعه"), QStringLiteral("Remake it")) : tr2(QStringLiteral("انشر المقطع"), QStringLiteral("Publish the clip")));
        symbols::setButtonIcon(make_, u"movie");
    }
}

// A member coroutine, so everything needed after the wait is copied to locals first; from then on
// the sheet is reached through the weak pointer alone.
QCoro::Task<> ClipStyleSheet::make() {
    if (!state_.canMake()) co_return;
    QPointer<ClipStyleSheet> self(this);
    auto store = store_;
    const QString style = *state_.style();
    const std::optional<qint64> variant = state_.variant();
    const QString productId = productId_;
    const std::optional<QString> remakeId = remakeReelId_;
    // Set before the request goes out: it makes canMake() false, so a second click cannot start
    // another clip.
    state_.setMaking(true);
    rebuild();
    std::optional<QString> made;
    try {
        if (remakeId) {
            auto task = store->remakeClip(*remakeId, style, variant);
            co_await std::move(task);
            // remakeClip hands back no id, so the remade clip's own id stands for success; made
            // stays empty if the call throws.
            made = *remakeId;
        } else {
            auto task = store->productToClip(productId, style, variant);
            made = co_await std::move(task);
        }
    } catch (...) {
    }
    if (!self) co_return;
    if (made) {
        // The making flag stays set on success, so the buttons remain disabled until the owner
        // closes the sheet. Nothing touches the sheet after the callback, which may close it.
        if (self->done_) self->done_(*made);
        co_return;
    }
    showAppSnack(self, tr2(QStringLiteral("تعذّر صنع المقطع الآن. حاول بعد قليل."), QStringLiteral("Couldn't make the clip right now. Try again shortly.")));
    // The selection is kept, so the member can press the button again right away.
    self->state_.setMaking(false);
    self->rebuild();
}

// Waits for the overlay to close and turns its result into a clip id. A close without a value and
// an empty id both count as no clip.
QCoro::Task<std::optional<QString>> showClipStyleSheet(QWidget* context, di::ProviderContainer& container, QString productId,
                                                       std::optional<QString> remakeReelId) {
    auto store = container.read(merchantStoreRepositoryProvider);
    auto builder = [store, productId, remakeReelId](ModalOverlay* sheet) -> QWidget* {
        QPointer<ModalOverlay> overlay(sheet);
        return new ClipStyleSheet(store, productId, remakeReelId, [overlay](QString id) {
            if (overlay) overlay->close(id);
        });
    };
    auto task = showAppBottomSheet(context, builder);
    const std::optional<QVariant> answer = co_await std::move(task);
    if (!answer || answer->toString().isEmpty()) co_return std::nullopt;
    co_return answer->toString();
}
