/*
 * Draws one product as a white card with photo, title, price and QR code, turns the card into a
 * PNG and passes it to the share service. The sheet is bound to merchantStatsProvider: once stats
 * with a business slug arrive, showStats builds the link and the card, and refreshButton arms the
 * button. A press runs share, which renders the card, writes a private file, awaits the hand-off
 * and removes the file. These steps share card_, link_ and busy_, so code that changes card_ or
 * busy_ has to call refreshButton afterwards.
 */
#include "app/features/merchant/home/presentation/share_card.h"

#include <QTextLayout>
#include <QtMath>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>
#include <QVBoxLayout>


#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/qr_code_view.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/home/domain/home_rules.h"
#include "app/features/merchant/home/presentation/product_pieces.h"
#include "app/features/merchant/home/presentation/product_editor_sheet.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"

namespace merchant_home {

namespace {

const QColor kShareInk(0xFF0F172A);
const QColor kShareGreen(0xFF047653);
const QColor kShareSlate(0xFF64748B);

// Plain text is forced so that a title or showroom name containing tags shows them literally
// instead of being parsed as markup. A caller that needs markup has to switch the format before it
// sets its text.
QLabel* shareCardLabel(const QString& text, const QColor& colour, int px, int weight) {
    auto* l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;").arg(colour.name()).arg(px).arg(weight));
    return l;
}

// Lays the text out for real instead of trusting the metrics of the chosen font, because a
// fallback font may supply the glyphs and be taller. The larger of the two heights wins, rounded
// up to whole pixels. An empty text is measured as "M", so the result does not drop to zero.
int shareCardLineHeight(const QString& text, int px, QFont::Weight weight) {
    QFont f;
    f.setPixelSize(px);
    f.setWeight(weight);
    QTextLayout layout(text.isEmpty() ? QStringLiteral("M") : text, f);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The huge width keeps the text from wrapping, so the one line created here covers the glyphs
    // of the whole title.
    line.setLineWidth(1e6);
    layout.endLayout();
    return qCeil(std::max(line.height(), QFontMetricsF(f).lineSpacing()));
}

// The product photo, cropped to fill a 1.3 frame; light grey until it is here or when it fails.
class ShareCardPhoto : public QWidget {
public:
    ShareCardPhoto(QString url, ProductPictures* pictures) : url_(std::move(url)), pictures_(pictures) {
        setObjectName(QStringLiteral("productCardPhoto"));
        // There is no check of which picture arrived: the widget repaints and paintEvent asks for
        // its own url again. With a null pictures_ the grey frame simply stays.
        if (pictures_) connect(pictures_, &ProductPictures::arrived, this, qOverload<>(&QWidget::update));
    }
    bool hasHeightForWidth() const override { return true; }
    // The card is 340 wide with margins of 18 on both sides, which leaves 304 for the photo and a
    // height of int(304 / 1.3) = 233.
    int heightForWidth(int w) const override { return int(w / 1.3); }
    QSize sizeHint() const override { return QSize(300, int(300 / 1.3)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(clip, QColor(0xFFE5E7EB));
        const std::optional<QImage> image = pictures_ ? pictures_->picture(url_) : std::nullopt;
        if (!image || image->isNull()) return;
        p.setClipPath(clip);
        QSizeF s = image->size();
        // Expanding makes the image cover the frame, and the centred rectangle below lets the
        // excess fall outside the clip. A 600x600 photo in a 304x233 frame scales to 304x304 and
        // is drawn from y = 116.5 - 152 = -35.5, losing 35.5 at the top and at the bottom.
        s.scale(size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(width() / 2.0 - s.width() / 2, height() / 2.0 - s.height() / 2, s.width(), s.height()), *image);
    }

private:
    QString url_;
    ProductPictures* pictures_;
};

}  // namespace

QImage productQr(const QString& text, int pixels) { return qrCodeImage(text, pixels, QrErrorLevel::low, kShareInk); }

ProductShareCard::ProductShareCard(const MerchantProduct& product, const QString& showroomName, const QString& link, ProductPictures* pictures,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("productShareCard"));
    setFixedWidth(340);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(18, 18, 18, 16);
    col->setSpacing(10);
    // A name made up of spaces counts as missing, and the label is left out so that it takes no
    // row and no spacing.
    if (!showroomName.trimmed().isEmpty()) {
        QLabel* name = shareCardLabel(bidi::isolate(showroomName.trimmed()), kShareSlate, 12, 700);
        name->setObjectName(QStringLiteral("productCardShowroom"));
        col->addWidget(name);
    }
    // Without a cover url no photo widget is made and the card gets shorter. The grey frame is for
    // a picture that is still loading or has failed.
    if (product.coverImageUrl && !product.coverImageUrl->isEmpty()) col->addWidget(new ShareCardPhoto(*product.coverImageUrl, pictures));
    QLabel* title = shareCardLabel(bidi::isolate(product.title), kShareInk, 20, 900);
    title->setObjectName(QStringLiteral("productCardTitle"));
    // Two lines at most, as tall as the lines of this title are (an Arabic line, drawn by
    // the fallback font, is taller than a Latin one).
    title->setMaximumHeight(2 * shareCardLineHeight(product.title, 20, QFont::Black) + 4);
    col->addWidget(title);
    QLabel* price = shareCardLabel(cardPrice(product.priceMinor), kShareGreen, 22, 900);
    price->setObjectName(QStringLiteral("productCardPrice"));
    col->addWidget(price);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* qr = new QLabel;
    qr->setObjectName(QStringLiteral("productCardQr"));
    qr->setFixedSize(112, 112);
    // 336 pixels at a ratio of 3 fill the 112 point label exactly, and match the scale of
    // picture(), so the code's modules are not resampled when the card is rendered.
    QPixmap code = QPixmap::fromImage(productQr(link, 336));
    code.setDevicePixelRatio(3);
    qr->setPixmap(code);
    row->addWidget(qr);
    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    QLabel* shield = shareCardLabel(QString(), kShareGreen, 13, 800);
    // Must come before setText: the helper left the label in plain text, which would print the
    // icon's markup as characters.
    shield->setTextFormat(Qt::RichText);
    shield->setText(symbols::withIcon(u"shield", tr2(QStringLiteral("مضمون بCorvelPay"), QStringLiteral("Protected by Corvel Pay"))));
    shield->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    side->addWidget(shield);
    QLabel* scan = shareCardLabel(tr2(QStringLiteral("امسح الرمز لتشتري — مالك محفوظ حتى تستلم"), QStringLiteral("Scan to buy — your money is held until you receive")),
                                  kShareSlate, 11, 400);
    scan->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    side->addWidget(scan);
    side->addStretch(1);
    row->addLayout(side, 1);
    col->addLayout(row);
}

// Its width is fixed, so its height is the one its content takes at that width: a layout
// that asks for the size hint alone otherwise gives a long title's card too little room.
QSize ProductShareCard::sizeHint() const { return QSize(width(), heightForWidth(width())); }
// Same as the size hint, so a layout short of room cannot squeeze the card below the height its
// content needs.
QSize ProductShareCard::minimumSizeHint() const { return sizeHint(); }

void ProductShareCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = kShareGreen;
    border.setAlphaF(0.35);
    p.setPen(QPen(border, 1.2));
    p.setBrush(Qt::white);
    // The inset of 0.6 is half of the 1.2 pen, which keeps the whole stroke inside the widget;
    // drawn on the bare rectangle, its outer half would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 18, 18);
}

// Works whether or not the card is on screen. Styles and layout are brought up to date first,
// because the height asked for below depends on the label fonts set by the style sheets.
QImage ProductShareCard::picture() {
    ensurePolished();
    if (layout()) layout()->activate();
    // A card that is not visible may never have been given its size by a layout, so it takes 340
    // and the matching height here. A visible card keeps the size it has.
    if (size().isEmpty() || !testAttribute(Qt::WA_WState_Visible)) resize(QSize(340, heightForWidth(340) > 0 ? heightForWidth(340) : sizeHint().height()));
    // A card of 340x500 points becomes an image of 1020x1500 pixels; the device pixel ratio lets
    // render go on working in points.
    QImage image(size() * 3, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(3);
    image.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the area outside the rounded corners transparent,
    // while paintEvent still draws the white card itself.
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

ProductShareSheet::ProductShareSheet(di::ProviderContainer& c, MerchantProduct product, QWidget* parent)
    : QWidget(parent), container_(c), product_(std::move(product)) {
    setObjectName(QStringLiteral("productShareSheet"));
    pictures_ = new ProductPictures(c, this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    col->addWidget(domain_look::text(tr2(QStringLiteral("بطاقة المنتج بصورة"), QStringLiteral("Product picture card")), 18, 800, 1, domain_look::textMain()));
    col->addWidget(domain_look::text(tr2(QStringLiteral("صورة واحدة فيها المنتج وسعره واسم معرضك ورمز يفتح صفحة المنتج. من يمسحه يشتري بضمان CorvelPay."),
                                         QStringLiteral("One picture with the product, its price, your showroom's name and a code that opens the product page. "
                                                        "Whoever scans it buys with Corvel Pay escrow.")),
                                     12, 400, 4, domain_look::textSecondary()));
    area_ = new QVBoxLayout;
    area_->setContentsMargins(0, 0, 0, 0);
    col->addLayout(area_);
    button_ = new GoldCtaButton(tr2(QStringLiteral("شارك البطاقة"), QStringLiteral("Share the card")));
    button_->setObjectName(QStringLiteral("productCardShare"));
    col->addWidget(button_);
    // Bound last, since showStats uses area_, button_ and pictures_, which have to exist by then.
    di::bindTo<di::AsyncValue<MerchantStats>>(bindings_, c, merchantStatsProvider, [this](const di::AsyncValue<MerchantStats>& v) { showStats(v); });
}

// Rebuilds the area from scratch for each value. card_ and link_ are reset together with the
// cleared layout, so share cannot pick up a card that is on its way out.
void ProductShareSheet::showStats(const di::AsyncValue<MerchantStats>& v) {
    clearLayoutLater(area_);
    card_ = nullptr;
    link_.clear();
    // A reload that still carries earlier data skips the spinner and builds the card from that
    // data.
    if (v.isLoading() && !v.hasData()) {
        area_->addWidget(centredSpinner(120, AppSpinner::Look{22, QColor(0xFFD4B074), 2}));
    } else {
        // An error, an absent value and a missing or empty slug lead to the same no-store text;
        // card_ stays null and the button gets no action.
        const MerchantStats* s = v.hasError() ? nullptr : v.valueOrNull();
        if (s && s->businessSlug && !s->businessSlug->isEmpty()) {
            link_ = AppRoutes::showroomShareUrl(*s->businessSlug, product_.id);
            card_ = new ProductShareCard(product_, s->businessName, link_, pictures_);
            area_->addWidget(card_, 0, Qt::AlignHCenter);
        } else {
            QWidget* t = domain_look::text(noStoreYetText(), 13, 500, 2, domain_look::textSecondary());
            t->setObjectName(QStringLiteral("productCardNoStore"));
            area_->addWidget(t);
        }
    }
    for (int i = 0; i < area_->count(); ++i)
        if (QWidget* w = area_->itemAt(i)->widget()) workspace_ui::showWithParent(w);
    refreshButton();
}

void ProductShareSheet::refreshButton() {
    button_->setLoading(busy_);
    if (card_ && !busy_) button_->setAction([this] { share(); });
    else button_->setAction({});
}

QCoro::Task<void> ProductShareSheet::share() {
    // The button already loses its action while busy, but share is public, so a second call has to
    // be stopped here too.
    if (busy_) co_return;
    // The sheet can be closed while the hand-off is awaited. What is needed afterwards is
    // therefore held in locals, and members may be touched again only after self has been checked.
    QPointer<ProductShareSheet> self(this);
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    auto files = container_.read(platform::privateFilesProvider);
    auto service = container_.read(platform::shareServiceProvider);
    busy_ = true;
    refreshButton();
    bool failed = false;
    QString path;
    try {
        // Thrown inside the try so that a missing card, a failed encoding and a failed hand-off
        // end in the same message and the same clean-up.
        if (!card_) throw std::runtime_error("no card");
        const QImage picture = card_->picture();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (picture.isNull() || !picture.save(&buffer, "PNG") || png.isEmpty()) throw std::runtime_error("no png");
        // A private copy, removed once the hand-off made its own.
        const QString name = shareCardFileName(product_.id);
        path = files->write(QStringLiteral("product-card"), name, png);
        auto t = service->shareFiles(this, {platform::SharedFile{path, QStringLiteral("image/png"), name}}, productShareText(product_.title, link_));
        co_await std::move(t);
    } catch (...) {
        failed = true;
    }
    // Runs before the check of self, so the file is removed even when the sheet is gone. The path
    // is still empty if the failure came before write returned, and then there is nothing to
    // remove.
    if (!path.isEmpty()) files->remove(path);
    if (!self) co_return;
    if (failed && snacks) snacks->show(actionFailedText());
    busy_ = false;
    refreshButton();
}

// The product is taken by value and copied into the builder, so neither depends on the caller's
// object while this coroutine is suspended. The container is held by address and has to outlive
// the sheet.
QCoro::Task<void> showProductShareCardSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product) {
    di::ProviderContainer* container = &c;
    auto sheet = showAppBottomSheet(context, [container, product](ModalOverlay*) -> QWidget* { return new ProductShareSheet(*container, product); },
                                    QColor(0xFF1D1A24));
    co_await std::move(sheet);
}

}  // namespace merchant_home
