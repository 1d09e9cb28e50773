/*
 * Builds the showroom's visible pieces: pills, the trust card, the away banner, the facts line,
 * the question block, the quantity stepper and the buyers' photo strip. Wording and tones come
 * from the text helpers, and toneColor maps each tone to the theme. Photos travel from
 * PictureSource, which answers from the cache or starts a load, to a signal that makes the model
 * repaint the matching cells, where the delegate asks again. The coroutines guard their owner with
 * a QPointer, because a widget may be gone when an answer arrives. Builders that have nothing to
 * show return null, which callers must check.
 */
#include "app/features/merchant/presentation/showroom/showroom_widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"

namespace showroom {

// The switch has no default, and the muted tone shares the final return. The result is a plain
// colour: where it is written into a style sheet it stays as it was at build time, while Pill
// looks it up on every paint.
QColor toneColor(const QWidget* w, Tone tone) {
    const AppPalette& p = AppTheme::of(w).palette;
    switch (tone) {
        case Tone::warning: return QColor::fromRgba(p.warning);
        case Tone::error: return QColor::fromRgba(p.negative);
        case Tone::success: return QColor::fromRgba(p.positive);
        case Tone::gold: return QColor::fromRgba(BrandColors::gold);
        case Tone::muted: break;
    }
    return QColor::fromRgba(p.textSecondary);
}

// Plain text is forced because QLabel otherwise guesses the format, and merchant or shopper text
// containing tags would be rendered as rich text.
QLabel* label(const QString& text, int px, bool bold, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

void setTextColor(QLabel* l, const QColor& c) { l->setStyleSheet(QStringLiteral("color: %1;").arg(c.name(QColor::HexArgb))); }

// Rows must be widgets placed directly in the layout. For a nested layout only the item would go,
// and its widgets would stay on their parent.
void clearLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once, so old rows do not linger beside new ones, but deleted later through
            // the event loop, so a row can be cleared while one of its own signals is still being
            // handled.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the layout item over to the caller, and the item does not own its widget,
        // so the two are released separately.
        delete item;
    }
}

// Shows one fixed value and never updates itself. A click only reports the wanted quantity through
// changed, and the owner then builds a new stepper with the new value. The changed callback must
// therefore be callable and outlive the click.
QuantityStepper::QuantityStepper(qint64 value, qint64 max, std::function<void(qint64)> changed, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("quantityStepper"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    minus_ = new QToolButton;
    minus_->setObjectName(QStringLiteral("qtyMinus"));
    minus_->setAccessibleName(tr2(QStringLiteral("أقلّ"), QStringLiteral("Fewer")));
    symbols::setGlyph(minus_, u"remove_circle_outline", 22);
    // Enabled from 2 upwards, so the smallest quantity the button can report is 1.
    minus_->setEnabled(value >= 2);
    plus_ = new QToolButton;
    plus_->setObjectName(QStringLiteral("qtyPlus"));
    plus_->setAccessibleName(tr2(QStringLiteral("أكثر"), QStringLiteral("More")));
    symbols::setGlyph(plus_, u"add_circle_outline", 22);
    // With a maximum of 5, plus still works at 4 and reports 5, and at 5 it is disabled.
    plus_->setEnabled(value < max);
    auto* shown = label(bidi::ltr(QString::number(value)), 15, true);
    shown->setObjectName(QStringLiteral("qtyValue"));
    shown->setAccessibleName(tr2(QStringLiteral("الكمّية "), QStringLiteral("Quantity ")) + QString::number(value));
    shown->setWordWrap(false);
    row->addWidget(minus_);
    row->addWidget(shown);
    row->addWidget(plus_);
    // The value is captured by copy, so a second click on the same stepper reports the same number
    // again rather than counting on.
    connect(minus_, &QToolButton::clicked, this, [changed, value] { changed(value - 1); });
    connect(plus_, &QToolButton::clicked, this, [changed, value] { changed(value + 1); });
}

// A rounded badge painted by hand. The font is set here because sizeHint measures the text with
// it, and the fixed size policy keeps layouts from stretching the pill.
Pill::Pill(QString text, QString icon, Tone tone, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), icon_(std::move(icon)), tone_(tone) {
    setObjectName(QStringLiteral("showroomPill"));
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The 40 pixels beyond the text cover the 8 pixel inset on each side used in paintEvent and leave
// 24 for the icon and its gap.
QSize Pill::sizeHint() const { return QSize(fontMetrics().horizontalAdvance(text_) + 40, 24); }

void Pill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = toneColor(this, tone_);
    QColor fill = c;
    fill.setAlphaF(0.13);
    QColor border = c;
    border.setAlphaF(0.40);
    // Moving the edges in by half a pixel puts the one pixel border on whole pixels. At a height
    // of 24 the rectangle is 23 high, so the corner radius of 11.5 makes full half circles.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(border);
    p.setBrush(fill);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(c);
    symbols::paintWithText(p, icon_, text_, r.adjusted(8, 0, -8, 0), 14, layoutDirection());
}

// Returns null when the product has no stock figure. Otherwise the pill has no parent yet, and the
// caller must place it in a layout or delete it.
QWidget* availabilityPill(const MerchantProduct& p) {
    const auto a = availabilityOf(p);
    if (!a) return nullptr;
    return new Pill(a->text, a->icon, a->tone);
}

// Returns a card without a parent, which the caller takes over. The card is a snapshot of the
// showroom and has to be rebuilt when the data changes.
QWidget* trustCard(const PublicShowroom& s) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("showroomTrustCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* col = new QVBoxLayout(card);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel;
    symbols::setGlyph(icon, u"storefront", 26);
    setTextColor(icon, QColor::fromRgba(BrandColors::gold));
    top->addWidget(icon);
    // The name is aligned to the reading side of the current language, whatever script the
    // merchant wrote it in.
    auto* name = label(bidi::onReadingSide(s.businessName, RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft), 17, true);
    name->setObjectName(QStringLiteral("showroomTrustName"));
    // Caps the wrapped name at two lines plus 4 pixels of slack, so a long one cannot push the
    // figures down.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 4);
    top->addWidget(name, 1);
    if (s.isVerified) {
        auto* badge = new QLabel;
        badge->setObjectName(QStringLiteral("showroomVerified"));
        symbols::setGlyph(badge, u"verified", 20);
        setTextColor(badge, toneColor(card, Tone::success));
        top->addWidget(badge);
    }
    col->addLayout(top);
    auto* stats = new QHBoxLayout;
    // Adds one column, value above caption, with equal stretch so that the three share the width.
    // Capturing by reference is fine because the lambda is used only inside this function.
    const auto stat = [&](const QString& value, const QString& caption, const char* key) {
        auto* box = new QVBoxLayout;
        auto* v = label(bidi::ltr(value), 18, true);
        v->setObjectName(QString::fromLatin1(key));
        v->setAlignment(Qt::AlignHCenter);
        auto* c = label(caption, 11);
        c->setWordWrap(false);
        c->setAlignment(Qt::AlignHCenter);
        setTextColor(c, toneColor(card, Tone::muted));
        box->addWidget(v);
        box->addWidget(c);
        stats->addLayout(box, 1);
    };
    stat(QString::number(s.completedTrades), tr2(QStringLiteral("صفقات مكتملة"), QStringLiteral("Completed deals")), "showroomStatDeals");
    stat(ratingText(s.avgRating), tr2(QStringLiteral("التقييم"), QStringLiteral("Rating")), "showroomStatRating");
    stat(QString::number(s.reviewCount), tr2(QStringLiteral("المراجعات"), QStringLiteral("Reviews")), "showroomStatReviews");
    col->addLayout(stats);
    return card;
}

// Shows the return date and the merchant's note, or the standard sentence when awayNoteText finds
// the note blank. Whether the showroom is away at all is for the caller to decide.
QWidget* awayBanner(const QDateTime& until, const std::optional<QString>& note) {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("showroomAwayBanner"));
    const QColor warn = toneColor(box, Tone::warning);
    QColor fill = warn;
    fill.setAlphaF(0.14);
    // The selector names this one object. Without it the background and border would cascade to
    // the labels inside the banner.
    box->setStyleSheet(QStringLiteral("#showroomAwayBanner { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(fill.name(QColor::HexArgb), warn.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    auto* icon = new QLabel;
    symbols::setGlyph(icon, u"beach_access", 24);
    setTextColor(icon, warn);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->addWidget(label(tr2(QStringLiteral("المعرض في إجازة حتى "), QStringLiteral("Showroom on vacation until ")) + mediumDate(until), 14, true));
    auto* noteLabel = label(awayNoteText(note), 13);
    noteLabel->setObjectName(QStringLiteral("showroomAwayNote"));
    col->addWidget(noteLabel);
    row->addLayout(col, 1);
    return box;
}

// One label per fact, in the order factsOf gives. Null when there are no facts, so the page leaves
// no empty gap.
QWidget* factsLine(const PublicShowroom& s) {
    const std::vector<Fact> facts = factsOf(s);
    if (facts.empty()) return nullptr;
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("showroomFacts"));
    auto* col = new QVBoxLayout(line);
    col->setContentsMargins(0, 0, 0, 0);
    for (const Fact& f : facts) {
        auto* l = label(QString(), 13, true);
        symbols::setWithIcon(l, f.icon, f.text);
        setTextColor(l, toneColor(line, f.tone));
        // Read by a screen reader and reached by Tab, not only seen.
        l->setObjectName(f.key);
        // The accessible name is the sentence alone, without the icon that setWithIcon puts into
        // the label.
        l->setAccessibleName(f.text);
        l->setFocusPolicy(Qt::TabFocus);
        col->addWidget(l);
    }
    return line;
}

// Lists the answered questions of one product and, if askingAllowed, offers a field to send a new
// one. Without permission field_ and askButton_ are not created, which is why ask() checks field_
// first.
ProductQuestionsBlock::ProductQuestionsBlock(di::ProviderContainer& container, QString productId, bool askingAllowed, QWidget* parent)
    : QWidget(parent), container_(container), productId_(std::move(productId)) {
    setObjectName(QStringLiteral("productQuestions"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 8, 0, 0);
    col->addWidget(label(tr2(QStringLiteral("أسئلة عن المنتج"), QStringLiteral("Questions about the product")), 15, true));
    list_ = new QVBoxLayout;
    col->addLayout(list_);
    if (askingAllowed) {
        auto* row = new QHBoxLayout;
        field_ = new QLineEdit;
        field_->setObjectName(QStringLiteral("productQuestionField"));
        field_->setMaxLength(300);
        field_->setPlaceholderText(tr2(QStringLiteral("اكتب سؤالك للتاجر"), QStringLiteral("Write your question to the merchant")));
        askButton_ = new QPushButton(tr2(QStringLiteral("اسأل"), QStringLiteral("Ask")));
        askButton_->setObjectName(QStringLiteral("productQuestionAsk"));
        // The returned task is dropped on purpose: a QCoro task starts running at the call and
        // goes on without its handle. Errors are therefore caught inside ask().
        connect(askButton_, &QPushButton::clicked, this, [this] { ask(); });
        connect(field_, &QLineEdit::returnPressed, this, [this] { ask(); });
        row->addWidget(field_, 1);
        row->addWidget(askButton_);
        col->addLayout(row);
    }
    // The binding is made last because its callback fills list_, which must exist by then.
    di::bindTo<di::AsyncValue<std::vector<ShowroomQuestionDto>>, QString>(bindings_, container_, productQuestionsProvider(productId_),
               [this](const di::AsyncValue<std::vector<ShowroomQuestionDto>>& v) {
                   // Loading and failing both read as no questions.
                   show(v.hasError() || !v.hasData() ? std::vector<ShowroomQuestionDto>{} : *v.data());
               });
}

// Replaces the whole list on each provider update, so nothing from the previous answer remains.
// Both texts are isolated, which keeps the "Q:" and "A:" prefixes in place when the language of
// the text differs.
void ProductQuestionsBlock::show(const std::vector<ShowroomQuestionDto>& questions) {
    clearLayout(list_);
    if (questions.empty()) {
        auto* none = label(tr2(QStringLiteral("لا أسئلة بعد. اسأل التاجر قبل أن تشتري، ويظهر جوابه هنا للجميع."),
                               QStringLiteral("No questions yet. Ask the merchant before you buy; the answer shows here for everyone.")));
        none->setObjectName(QStringLiteral("productQuestionsEmpty"));
        setTextColor(none, toneColor(this, Tone::muted));
        list_->addWidget(none);
        return;
    }
    for (const ShowroomQuestionDto& q : questions) {
        auto* ql = label(tr2(QStringLiteral("س: "), QStringLiteral("Q: ")) + isolated(q.question), 13, true);
        ql->setObjectName(QStringLiteral("productQuestion"));
        list_->addWidget(ql);
        auto* al = label(tr2(QStringLiteral("ج: "), QStringLiteral("A: ")) + isolated(q.answer), 13);
        al->setObjectName(QStringLiteral("productAnswer"));
        list_->addWidget(al);
    }
}

// Sends the trimmed question and reports the outcome in a snack. Questions under 3 characters are
// dropped silently, and the field itself stops input at 300.
QCoro::Task<void> ProductQuestionsBlock::ask() {
    // The disabled button stops only clicks. busy_ also stops the Enter key from sending the same
    // question twice.
    if (!field_ || busy_) co_return;
    const QString question = field_->text().trimmed();
    if (question.size() < 3) co_return;
    QPointer<ProductQuestionsBlock> self(this);
    // Looked up before the wait, while this widget surely exists, so the outcome can still be
    // shown if the shopper closes the block in the meantime.
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    busy_ = true;
    askButton_->setEnabled(false);
    std::optional<QString> message;
    try {
        auto t = container_.read(merchantStoreRepositoryProvider)->askProductQuestion(productId_, question);
        co_await std::move(t);
        // Cleared only after success. On a failure the text stays in the field for another try.
        if (self) field_->clear();
        message = tr2(QStringLiteral("أُرسل سؤالك، وسنبلغك حين يجيب التاجر"),
                      QStringLiteral("Your question was sent; we will tell you when the merchant answers"));
    } catch (...) {
        message = refusalOr(std::current_exception(), actionFailureText());
    }
    if (snacks && message) snacks->show(*message);
    // After the wait no member may be touched until this check has passed, and a failed request
    // must reach the lines below as well, or the button would stay disabled.
    if (!self) co_return;
    busy_ = false;
    askButton_->setEnabled(true);
}

PictureSource::PictureSource(std::shared_ptr<ImageCache> cache, QObject* parent) : QObject(parent), cache_(std::move(cache)) {}

// Never blocks: returns the cached image, or nothing after starting a load that ends in
// arrived(url). That makes it fit to call from a paint handler. An empty URL or a missing cache
// gives nothing and starts no load.
std::optional<QImage> PictureSource::picture(const QString& url) {
    if (url.isEmpty() || !cache_) return std::nullopt;
    if (auto hit = cache_->cached(url)) return hit;
    if (!asked_.contains(url)) {
        // Marked before the load starts, so repeated paints ask for a URL once. The mark stays, so
        // a load that brought no image is not repeated by this source.
        asked_.insert(url);
        fetch(this, cache_, url);
    }
    return std::nullopt;
}

// Works on its parameters, which the coroutine frame keeps alive, and not on members. The shared
// pointer holds the cache through the wait, and self tells whether the source still exists. A load
// without an image emits nothing.
QCoro::Task<void> PictureSource::fetch(QPointer<PictureSource> self, std::shared_ptr<ImageCache> cache, QString url) {
    auto t = cache->load(url);
    const std::optional<QImage> image = co_await std::move(t);
    if (self && image) Q_EMIT self->arrived(url);
}

BuyerPhotosModel::BuyerPhotosModel(std::vector<BuyerPhoto> photos, PictureSource* pictures, QObject* parent)
    : QAbstractListModel(parent), photos_(std::move(photos)), pictures_(pictures) {
    connect(pictures_, &PictureSource::arrived, this, [this](const QString& url) {
        // The loop runs to the end because several photos may share one URL, and each of their
        // rows needs a repaint.
        for (int i = 0; i < int(photos_.size()); ++i)
            if (photos_[std::size_t(i)].url == url) Q_EMIT dataChanged(index(i), index(i));
    });
}

// A flat list: a valid parent is a row, and rows have no children.
int BuyerPhotosModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(photos_.size()); }

// Only the score goes through a role. The delegate and the click handler take the photo itself
// from the model through photo(), so they work with this model and no other.
QVariant BuyerPhotosModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(photos_.size())) return {};
    if (role == Qt::DisplayRole) return QString::number(photos_[std::size_t(index.row())].score);
    return {};
}

namespace {

// Paints one photo cell: a rounded dark square, the picture cropped to fill it, and a badge with
// the score. Until the picture arrives the square stays dark, and asking for it here is what
// starts the load, so photos are fetched when their cells are first painted.
class BuyerPhotoDelegate : public QStyledItemDelegate {
public:
    explicit BuyerPhotoDelegate(BuyerPhotosModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(104, 96); }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool rtl = option.direction == Qt::RightToLeft;
        // The cell is 104 wide and the picture 96. The 8 pixels left over form the gap after each
        // photo: on the right in left-to-right, on the left in right-to-left.
        QRectF box(option.rect.x() + (rtl ? 8 : 0), option.rect.y(), 96, 96);
        QPainterPath clip;
        clip.addRoundedRect(box, 10, 10);
        p->setClipPath(clip);
        p->fillRect(box, QColor(0x22, 0x22, 0x22));
        if (const auto image = model_->pictures()->picture(model_->photo(index.row()).url)) {
            // Scaled until both sides cover 96, then cut from the middle: a 200 by 100 picture
            // becomes 192 by 96 and is drawn from x = 48, losing 48 pixels at either end.
            const QImage scaled = image->scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p->drawImage(box, scaled, QRectF((scaled.width() - 96) / 2.0, (scaled.height() - 96) / 2.0, 96, 96));
        }
        p->setClipping(false);
        QFont f = option.font;
        f.setPixelSize(11);
        f.setBold(true);
        p->setFont(f);
        const QString score = index.data().toString();
        // The 26 extra pixels make room for the star and the padding around the score.
        const qreal w = QFontMetricsF(f).horizontalAdvance(score) + 26;
        // The badge sits in the bottom-start corner.
        const QRectF badge(rtl ? box.right() - 6 - w : box.left() + 6, box.bottom() - 24, w, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 0, 0, 170));
        p->drawRoundedRect(badge, 9, 9);
        p->setPen(Qt::white);
        // The star comes from the icon set, before the score.
        symbols::paintWithText(*p, u"star", score, badge, 12, option.direction);
        p->restore();
    }

private:
    BuyerPhotosModel* model_;
};

}  // namespace

// Null without photos. The pictures source is used on every paint and click, so it must not be
// null and has to live as long as the strip.
QWidget* buyerPhotosStrip(const std::vector<BuyerPhoto>& photos, PictureSource* pictures) {
    if (photos.empty()) return nullptr;
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("showroomBuyerPhotos"));
    auto* col = new QVBoxLayout(strip);
    col->setContentsMargins(0, 8, 0, 0);
    col->addWidget(label(tr2(QStringLiteral("صور من المشترين"), QStringLiteral("Photos from buyers")), 15, true));
    auto* view = new QListView;
    view->setObjectName(QStringLiteral("showroomBuyerPhotosList"));
    view->setAccessibleName(tr2(QStringLiteral("صور المشترين"), QStringLiteral("Buyers' photos")));
    // Model and delegate are children of the view, since neither setModel nor setItemDelegate
    // takes ownership.
    auto* model = new BuyerPhotosModel(photos, pictures, view);
    view->setModel(model);
    view->setItemDelegate(new BuyerPhotoDelegate(model, view));
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(false);
    view->setUniformItemSizes(true);
    // One row of 96 pixel cells plus 16 pixels to spare. With wrapping off, further photos are
    // reached by scrolling sideways.
    view->setFixedHeight(112);
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    QObject::connect(view, &QListView::clicked, view, [view, model](const QModelIndex& i) {
        const auto image = model->pictures()->picture(model->photo(i.row()).url);
        // A photo still loading opens as an empty black dialog. The dialog keeps its own image and
        // does not listen for a later arrival.
        auto* dialog = new PhotoZoomDialog(image.value_or(QImage()), view->window());
        // open() returns at once, so nobody here can delete the dialog afterwards. Closing it
        // does.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    col->addWidget(view);
    return strip;
}

// Shows one picture with wheel zoom and drag. It takes nine tenths of the parent's size, or 640 by
// 640 without a parent.
PhotoZoomDialog::PhotoZoomDialog(QImage image, QWidget* parent) : QDialog(parent), image_(std::move(image)) {
    setObjectName(QStringLiteral("showroomPhotoDialog"));
    setModal(true);
    resize(parent ? parent->size() * 0.9 : QSize(640, 640));
}

void PhotoZoomDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (image_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // At zoom 1 the whole picture fits. A square picture in an 800 by 600 dialog is drawn 600 by
    // 600 at x = 100; at zoom 2 it is 1200 by 1200 at x = -200, y = -300, and pan_ shifts it from
    // there.
    const QSizeF fitted = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatio) * zoom_;
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2) + pan_, fitted);
    p.drawImage(target, image_);
}

void PhotoZoomDialog::wheelEvent(QWheelEvent* e) {
    // Each wheel event changes the zoom by a factor of 1.15, held between 1, the fitted size, and
    // 6.
    zoom_ = std::clamp(zoom_ * (e->angleDelta().y() > 0 ? 1.15 : 1 / 1.15), 1.0, 6.0);
    // clamp returns exactly 1.0 at its lower bound, so the comparison holds there. Dropping the
    // pan brings the fitted picture back to the centre.
    if (zoom_ == 1.0) pan_ = {};
    update();
}

void PhotoZoomDialog::mousePressEvent(QMouseEvent* e) { last_ = e->position(); }

// Without mouse tracking Qt sends moves only while a button is held, so mousePressEvent has
// already set last_. Updating last_ on each move adds just the newest step to pan_. At the fitted
// size dragging is ignored and the picture stays centred.
void PhotoZoomDialog::mouseMoveEvent(QMouseEvent* e) {
    if (zoom_ <= 1.0) return;
    pan_ += e->position() - last_;
    last_ = e->position();
    update();
}

}  // namespace showroom
