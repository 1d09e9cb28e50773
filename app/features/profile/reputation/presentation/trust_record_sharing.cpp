/*
 * Turns a public trust record into a card picture with a QR code and offers it as a link, an image
 * or a printed page. The sheet follows the record's provider: showRecord swaps in a spinner, an
 * error text or the card, and refreshButtons derives the buttons from hasRecord_ and busy_. The
 * share and print actions pass through run, which holds busy_ and turns an exception into a snack,
 * while perform does the work. The launcher wraps a page and opens the sheet over it once, after
 * the profile has supplied an account id.
 */
#include "app/features/profile/reputation/presentation/trust_record_sharing.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include "app/core/widgets/app_spinner.h"
#include "app/core/di/future_refresh.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/widgets/user_content.h"
#include "app/features/home/data/home_services.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/qr_code_view.h"
#include "app/features/profile/reputation/presentation/reputation_widgets.h"
#include "app/platform/page_printer.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"

namespace {

const QColor kCardInk(0xFF0F172A);
const QColor kCardGreen(0xFF047653);
const QColor kCardSlate(0xFF64748B);

QString recordFailureText() {
    return tr2(QStringLiteral("تعذّر تجهيز السجلّ، حاول مرّة أخرى"), QStringLiteral("Could not prepare the record — try again"));
}

// Plain text is the default, so a display name containing "<b>" is shown letter by letter and not
// read as markup. Only the labels built with symbols::withIcon ask for rich text.
QLabel* cardLabel(const QString& text, QWidget* parent, const QColor& colour, int px, int weight = 400, bool rich = false) {
    auto* l = new QLabel(parent);
    l->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    l->setText(text);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;").arg(colour.name()).arg(px).arg(weight));
    return l;
}

}  // namespace

QString trustRecordCardName(const PublicTrustRecordDto& r) {
    // A missing name and one made of spaces are treated alike: both end up empty here and get the
    // general title.
    const QString n = r.displayName.value_or(QString()).trimmed();
    if (!n.isEmpty()) return n;
    return tr2(QStringLiteral("فارس CorvelPay"), QStringLiteral("Corvel Pay knight"));
}

QString trustRecordRatingFigure(const PublicTrustRecordDto& r) {
    // A seller without ratings, or without an average, gets a dash, as 0.0 would look like a very
    // bad score.
    if (!r.ratings || !r.ratings->averageScore) return QStringLiteral("—");
    // Fixed to one decimal, so 4.666 becomes "4.7" and 5 becomes "5.0".
    return QString::number(*r.ratings->averageScore, 'f', 1);
}

// Drawn in the card's dark ink; the constructor asks for more pixels than the label shows, so that
// the code stays sharp in the exported picture.
QImage trustRecordQr(const QString& text, int pixels) { return qrCodeImage(text, pixels, QrErrorLevel::medium, kCardInk); }

// Centres the picture on one A4 page, as large as the margins allow without distortion, and
// returns the finished PDF bytes.
QByteArray trustRecordPdf(const QImage& picture) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Portrait);
    // With no page margins the painter's origin is the paper's corner, which the coordinates of
    // area rely on.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    pdf.setResolution(72);  // one unit is one point
    QPainter p(&pdf);
    // A4 is 595.28 by 841.89 points; 32 points off each side leave 531.28 by 777.89. A picture of
    // 1080 by 1620 is limited by the height: the factor is about 0.480, giving about 518.6 by
    // 777.89, drawn from x = 38.3 and y = 32.
    const QRectF area(32, 32, 595.28 - 64, 841.89 - 64);
    QSizeF size = picture.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(), size.height());
    p.drawImage(target, picture);
    // The end of the PDF is written when painting ends, so this has to happen before out is
    // returned.
    p.end();
    return out;
}

TrustRecordCard::TrustRecordCard(const PublicTrustRecordDto& r, QString link, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("trustRecordCard"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 16);
    col->setSpacing(8);
    col->addWidget(cardLabel(symbols::withIcon(u"shield", tr2(QStringLiteral("سجلّ الثقة · CorvelPay"), QStringLiteral("Trust record · Corvel Pay"))), this,
                             kCardGreen, 13, 700, true));
    QLabel* name = cardLabel(bidi::isolate(trustRecordCardName(r)), this, kCardInk, 22, 900);
    name->setObjectName(QStringLiteral("trustRecordCardName"));
    markUserContent(name);
    col->addWidget(name);
    // An unverified account gets no line at all, not a negative one.
    if (r.verified)
        col->addWidget(cardLabel(symbols::withIcon(u"verified", tr2(QStringLiteral("هويّة موثّقة"), QStringLiteral("Identity verified"))), this,
                                 kCardGreen, 13, 700, true));
    // Without trust data the whole row is left out, the buyers' rating included, even if the
    // record has ratings.
    if (r.trust) {
        auto* figures = new QHBoxLayout;
        struct Figure {
            QString value, caption, key;
        };
        const Figure all[] = {
            {QString::number(r.trust->score) + QStringLiteral("/100"), tr2(QStringLiteral("درجة الثقة"), QStringLiteral("Trust score")), QStringLiteral("trustRecordScore")},
            {QString::number(r.trust->completedTrades), tr2(QStringLiteral("صفقة مكتملة"), QStringLiteral("Completed deals")), QStringLiteral("trustRecordDeals")},
            {trustRecordRatingFigure(r), tr2(QStringLiteral("تقييم المشترين"), QStringLiteral("Buyers' rating")), QStringLiteral("trustRecordRating")},
        };
        for (const Figure& f : all) {
            auto* box = new QVBoxLayout;
            QLabel* v = cardLabel(bidi::ltr(f.value), this, kCardInk, 20, 900);
            // Each figure is named by its key, so a single value can be found on the card.
            v->setObjectName(f.key);
            box->addWidget(v);
            box->addWidget(cardLabel(f.caption, this, kCardSlate, 11));
            figures->addLayout(box, 1);
        }
        col->addLayout(figures);
    }
    auto* qr = new QLabel(this);
    qr->setObjectName(QStringLiteral("trustRecordQr"));
    qr->setFixedSize(150, 150);
    qr->setScaledContents(true);
    // The code is made at 450 pixels for a label 150 wide. That is the threefold scale of
    // picture(), so the export uses the code's full resolution.
    qr->setPixmap(QPixmap::fromImage(trustRecordQr(link, 450)));
    col->addWidget(qr, 0, Qt::AlignHCenter);
    col->addWidget(cardLabel(tr2(QStringLiteral("صوّر الرمز لترى سجلّي كاملًا وتبدأ صفقة مضمونة"),
                                 QStringLiteral("Scan to see my full record and start a guaranteed deal")),
                             this, kCardSlate, 11));
    QLabel* id = cardLabel(bidi::ltr(r.publicAccountId), this, kCardInk, 14, 800);
    QFont f = id->font();
    // One extra pixel between the characters makes the account id easier to read off a printed
    // card and type.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    id->setFont(f);
    col->addWidget(id);
}

// Draws the white rounded panel itself. Nothing is painted outside its corners, which leaves them
// transparent in the exported picture.
void TrustRecordCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = kCardGreen;
    border.setAlphaF(0.35);
    p.setPen(QPen(border, 1.5));
    p.setBrush(Qt::white);
    // The pen is 1.5 wide and centred on the outline, so an inset of 0.75 keeps the stroke inside
    // the widget: at a width of 360 the outline runs from 0.75 to 359.25 and the stroke covers 0
    // to 360.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 20, 20);
}

// Renders the card at three times its size, whether or not it has been on screen yet.
QImage TrustRecordCard::picture() {
    // Applies the style sheets first, because the fonts they set decide the size hint used below.
    ensurePolished();
    // A card that was never laid out has no usable size yet. It takes its hint, widened to at
    // least 360: a hint of 300 by 520 becomes 360 by 520.
    if (!layout()->geometry().isValid() || size().isEmpty()) resize(sizeHint().expandedTo(QSize(360, 0)));
    QImage image(size() * 3, QImage::Format_ARGB32_Premultiplied);
    // With this ratio the card still paints in its own units while the image holds three pixels
    // for each: 360 by 540 becomes 1080 by 1620 pixels.
    image.setDevicePixelRatio(3);
    // A new QImage has undefined contents, so it has to be cleared before the card is drawn over
    // it.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the corners
    // around the rounded panel.
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// --- the sheet ---

ShareTrustRecordSheet::ShareTrustRecordSheet(di::ProviderContainer& container, QString publicAccountId, QWidget* parent)
    : QWidget(parent), container_(container), publicAccountId_(std::move(publicAccountId)) {
    setObjectName(QStringLiteral("shareTrustRecordSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    col->setAlignment(Qt::AlignTop);
    col->addWidget(rep_ui::text(tr2(QStringLiteral("شارك سجلّ ثقتي"), QStringLiteral("Share my trust record")), this, QColor(0xFFF2EEE6), 18, 800));
    col->addWidget(rep_ui::text(
        tr2(QStringLiteral("ضع الرابط في منشوراتك وجروبات البيع، أو انشر الصورة، أو اطبعها وعلّقها في محلّك. يرى المشتري أرقامك كما يحسبها CorvelPay، ويبدأ معك صفقة مضمونة بضغطة."),
            QStringLiteral("Put the link in your posts and selling groups, post the picture, or print it for your shop. Buyers see your numbers as Corvel "
                           "Pay counts them and start a guaranteed deal with you in one tap.")),
        this, QColor(0xFF8A93A6), 12));
    recordArea_ = new QWidget(this);
    recordArea_->setObjectName(QStringLiteral("trustRecordArea"));
    // A layout created with a parent installs itself there; showRecord fetches it again through
    // layout().
    new QVBoxLayout(recordArea_);
    col->addWidget(recordArea_);
    // Starts without an action; refreshButtons supplies one once a card is ready.
    imageButton_ = new GoldCtaButton(tr2(QStringLiteral("شارك الصورة"), QStringLiteral("Share the picture")), {}, false, this);
    imageButton_->setObjectName(QStringLiteral("trustRecordShareImage"));
    col->addWidget(imageButton_);
    auto* row = new QHBoxLayout;
    linkButton_ = new QPushButton(symbols::icon(u"link", QColor(0xFFF2EEE6)), tr2(QStringLiteral("شارك الرابط"), QStringLiteral("Share the link")), this);
    linkButton_->setObjectName(QStringLiteral("trustRecordShareLink"));
    printButton_ = new QPushButton(symbols::icon(u"print", QColor(0xFFF2EEE6)), tr2(QStringLiteral("اطبع"), QStringLiteral("Print")), this);
    printButton_->setObjectName(QStringLiteral("trustRecordPrint"));
    row->addWidget(linkButton_, 1);
    row->addWidget(printButton_, 1);
    col->addLayout(row);
    // The label shows the address passed through bidi::ltr; copyLink takes the plain address from
    // trustRecordUrl and not this text.
    auto* copy = new QPushButton(symbols::icon(u"content_copy", QColor(0xFFD4B074)), bidi::ltr(trustRecordUrl(publicAccountId_)), this);
    copy->setObjectName(QStringLiteral("trustRecordCopyLink"));
    copy->setFlat(true);
    col->addWidget(copy);
    connect(linkButton_, &QPushButton::clicked, this, [this] { shareLink(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { print(); });
    connect(copy, &QPushButton::clicked, this, [this] { copyLink(); });
    using Record = di::AsyncValue<std::optional<PublicTrustRecordDto>>;
    // Bound only after the area and the buttons exist, since showRecord uses them all.
    di::bindTo<Record, QString>(bindings_, container_, publicTrustRecordProvider(publicAccountId_), [this](const Record& v) { showRecord(v); });
    refreshButtons();
}

void ShareTrustRecordSheet::showRecord(const di::AsyncValue<std::optional<PublicTrustRecordDto>>& v) {
    // Empties the area, the old card included, which is why card_ is reset before anything else
    // can use it.
    rep_ui::clear(recordArea_);
    QLayout* l = recordArea_->layout();
    card_ = nullptr;
    // A value held from before is ignored during a reload, so the spinner replaces the card, and
    // picture and print wait for the new record.
    const auto* record = v.isLoading() ? nullptr : v.valueOrNull();
    // Two levels have to be present: a value from the provider and a record inside it. A failed
    // load and an answer without a record therefore show the same text.
    hasRecord_ = record && record->has_value();
    if (v.isLoading()) {
        l->addWidget(centredSpinner(120, AppSpinner::Look{22, QColor(0xFFD4B074), 2}, recordArea_));
    } else if (!hasRecord_) {
        QLabel* t = rep_ui::text(recordFailureText(), recordArea_, QColor(0xFFE26B6B), 13);
        t->setAlignment(Qt::AlignCenter);
        t->setObjectName(QStringLiteral("trustRecordUnavailable"));
        l->addWidget(t);
    } else {
        card_ = new TrustRecordCard(**record, trustRecordUrl(publicAccountId_), recordArea_);
        l->addWidget(card_);
    }
    refreshButtons();
}

// Has to run after each change of hasRecord_ or busy_, as nothing else updates these buttons.
void ShareTrustRecordSheet::refreshButtons() {
    const bool ready = hasRecord_ && !busy_;
    imageButton_->setLoading(busy_);
    if (ready) imageButton_->setAction([this] { shareImage(); });
    else imageButton_->setAction({});
    // The link needs only the account id, so it can be shared while the record is loading or has
    // failed; picture and print need the card.
    linkButton_->setEnabled(!busy_);
    printButton_->setEnabled(ready);
}

QString ShareTrustRecordSheet::shareText() const {
    return tr2(QStringLiteral("سجلّي على CorvelPay — تعامل معي بضمان: "), QStringLiteral("My record on Corvel Pay — deal with me, guaranteed: ")) +
           trustRecordUrl(publicAccountId_);
}

// Does not go through run, so the address can be copied while another action is busy.
void ShareTrustRecordSheet::copyLink() {
    container_.read(platform::clipboardServiceProvider)->setText(trustRecordUrl(publicAccountId_));
    showAppSnack(this, tr2(QStringLiteral("نُسخ الرابط"), QStringLiteral("Link copied")));
}

QString& ShareTrustRecordSheet::lastSharedTrustPicture() {
    // Shared by all sheets and kept after one closes, so a later sheet can remove the picture an
    // earlier one left behind.
    static QString path;
    return path;
}

QCoro::Task<void> ShareTrustRecordSheet::shareLink() { return run(Action::link); }
QCoro::Task<void> ShareTrustRecordSheet::shareImage() { return run(Action::image); }
QCoro::Task<void> ShareTrustRecordSheet::print() { return run(Action::print); }

// Lets one action run at a time and gives each of them the same failure text.
QCoro::Task<void> ShareTrustRecordSheet::run(Action action) {
    if (busy_) co_return;
    QPointer<ShareTrustRecordSheet> self(this);
    // Set before the first await, so a second call made meanwhile returns at the check above.
    busy_ = true;
    refreshButtons();
    bool failed = false;
    try {
        auto task = perform(action);
        co_await std::move(task);
    } catch (...) {
        failed = true;
    }
    // The share or print dialog may outlast the sheet; from here on members are used, so a closed
    // sheet has to stop.
    if (!self) co_return;
    if (failed) showAppSnack(this, recordFailureText());
    busy_ = false;
    refreshButtons();
}

QCoro::Task<void> ShareTrustRecordSheet::perform(Action action) {
    QPointer<ShareTrustRecordSheet> self(this);
    auto share = container_.read(platform::shareServiceProvider);
    // Handled before the card is checked, because a link can be shared without a record.
    if (action == Action::link) {
        auto task = share->shareText(this, shareText());
        co_await std::move(task);
        co_return;
    }
    // Ends in run's catch and shows as the failure snack, as do the other exceptions thrown here.
    if (!card_) throw std::runtime_error("no card");
    // Taken before any await of the picture and print paths, since a reload in the meantime could
    // delete the card.
    const QImage picture = card_->picture();
    if (action == Action::image) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG")) throw std::runtime_error("no picture");
        // The picture is a private copy. The program it went to may read it at any time after
        // the hand-over, so it stays until the next share replaces it (or the private folder
        // is emptied at sign-out and exit).
        auto files = container_.read(platform::privateFilesProvider);
        QString& previous = lastSharedTrustPicture();
        // The stored path is cleared as the file is removed, so a write that then fails doesn't
        // leave it naming a deleted file. Removing comes before writing because the same account
        // asks for the same file name again.
        if (!previous.isEmpty()) files->remove(std::exchange(previous, QString()));
        const QString path = files->write(QStringLiteral("trust"), trustRecordPictureName(publicAccountId_), png);
        previous = path;
        auto task = share->shareFiles(this, {platform::SharedFile{path, QStringLiteral("image/png"), trustRecordPictureName(publicAccountId_)}}, shareText());
        co_await std::move(task);
        co_return;
    }
    // Printing: the same A4 page as the PDF, through the system print dialog.
    platform::PrintJob job;
    job.docName = QStringLiteral("corvel-trust-") + publicAccountId_;
    job.setUpPage = [](QPagedPaintDevice& page) {
        page.setPageSize(QPageSize(QPageSize::A4));
        page.setPageOrientation(QPageLayout::Portrait);
    };
    // The image is captured by value, as drawing starts only after the dialog, when the card may
    // be gone.
    job.draw = [picture](QPainter& p, const QPageLayout& layout, int dpi) {
        const QRectF page = layout.paintRectPixels(dpi);
        // 32 points in printer pixels, the margin of the PDF page: at 600 dpi this is about 266.7.
        const double margin = 32.0 / 72.0 * dpi;
        // The shift makes the area count from the corner of the printable part and not of the
        // paper. If that part starts at 100 and the margin is 266.7, the area first starts at
        // 366.7 and ends up at 266.7.
        const QRectF area = page.adjusted(margin, margin, -margin, -margin).translated(-page.topLeft());
        QSizeF size = picture.size();
        size.scale(area.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(), size.height()), picture);
    };
    // A sheet closed while the dialog was open prints nothing.
    platform::PrintDialog ask = [self](QWidget* context, QPrinter* printer) -> QCoro::Task<bool> {
        auto asked = platform::systemPrintDialog(context, printer);
        const bool go = co_await std::move(asked);
        co_return go && self;
    };
    auto printed = platform::printPage(window(), std::move(job), std::move(ask));
    // Only a printer failure counts as an error; any other outcome, such as a dialog the user
    // cancelled, ends without a message.
    if (co_await std::move(printed) == platform::PrintOutcome::printerFailed) throw std::runtime_error("printer");
}

QCoro::Task<void> showShareTrustRecordSheet(QWidget* context, di::ProviderContainer& container, QString publicAccountId) {
    // The id is taken by value because a coroutine keeps such parameters in its frame, while a
    // reference to the caller's string could dangle after the first suspension.
    di::ProviderContainer* c = &container;
    auto sheet = showAppBottomSheet(context, [c, publicAccountId](ModalOverlay*) -> QWidget* { return new ShareTrustRecordSheet(*c, publicAccountId); },
                                    QColor(0xFF1D1A24));
    co_await std::move(sheet);
}

TrustShareLauncher::TrustShareLauncher(QWidget* child, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TrustShareLauncher"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a child the launcher is an empty page that can still open the sheet.
    if (child) layout->addWidget(child);
}

void TrustShareLauncher::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event comes again whenever the page reappears; the flag allows one launch per
    // launcher, even if that launch finds no account id.
    if (launched_) return;
    launched_ = true;
    // After the page's first frame, so the sheet opens over a drawn page.
    QTimer::singleShot(0, this, [this] {
        auto t = launch();
        Q_UNUSED(t);
    });
}

QCoro::Task<void> TrustShareLauncher::launch() {
    QPointer<TrustShareLauncher> self(this);
    // The container is looked up from the widget's place in the tree, which is one reason to
    // launch after showing and not in the constructor.
    di::ProviderContainer* c = di::ProviderScope::of(this);
    if (!c) co_return;
    const std::optional<AccountProfile> profile = co_await di::settledFutureValue(*c, accountProfileControllerProvider);
    // While the profile loaded, the page may have been closed or hidden, and the account may have
    // no public id. In each case no sheet opens and no message appears.
    if (!self || !self->isVisible() || !profile || !profile->publicAccountId || profile->publicAccountId->isEmpty()) co_return;
    QWidget* context = self.data();
    const QString id = *profile->publicAccountId;
    auto sheet = showShareTrustRecordSheet(context, *c, id);
    co_await std::move(sheet);
}
