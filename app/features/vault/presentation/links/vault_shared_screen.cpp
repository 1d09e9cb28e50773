/*
 * Shows what a vault link shares: a title bar, the owner's name, then a password form, a list of
 * papers or a note that there are none. The constructor builds every widget once, then load() asks
 * the repository for the page and rebuild() derives all visible state from page_, error_ and
 * busy_. A tap on a row goes through the delegate's button rectangle to either download() or
 * open(), and open() hands anything that is not a picture on to download(). The three are
 * coroutines that can outlive the screen, so each holds a QPointer to it and tests that after
 * waiting, before touching members.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/links/vault_links_screen.h"
#include "app/features/vault/presentation/states/vault_state_stack.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// A picture on black that the wheel zooms from 1 to 6 times; a drag pans.
class VaultSharedPicture : public QWidget {
public:
    explicit VaultSharedPicture(QImage image, QWidget* parent = nullptr) : QWidget(parent), image_(std::move(image)) {
        setObjectName(QStringLiteral("vaultSharedPicture"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (image_.isNull()) return;
        // The picture is first fitted whole into the widget, then scaled by zoom_ and centred,
        // with pan_ as an offset from the centre. A 400x400 picture in an 800x600 widget becomes
        // 600x600 at left 100, top 0; at zoom 2 it is 1200x1200 at left -200, top -300.
        QSizeF s = image_.size().scaled(size(), Qt::KeepAspectRatio);
        s *= zoom_;
        const QRectF target(width() / 2.0 - s.width() / 2 + pan_.x(), height() / 2.0 - s.height() / 2 + pan_.y(), s.width(), s.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image_);
    }
    void wheelEvent(QWheelEvent* e) override {
        // The two factors are each other's inverse, so one notch in and one notch out return to
        // the same zoom: 1.0, 1.25, 1.0.
        zoom_ = std::clamp(zoom_ * (e->angleDelta().y() > 0 ? 1.25 : 0.8), 1.0, 6.0);
        // Comparing a double exactly works here because the clamp hands back the bound 1.0 itself.
        // Dropping the pan puts the fitted picture back in the centre.
        if (zoom_ == 1.0) pan_ = {};
        update();
    }
    void mousePressEvent(QMouseEvent* e) override { last_ = e->position(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (zoom_ > 1.0) pan_ += e->position() - last_;
        // Kept up to date even when nothing pans, so that each step is the distance from the
        // previous move and not from the press.
        last_ = e->position();
        update();
    }

private:
    QImage image_;
    double zoom_ = 1.0;
    QPointF pan_;
    QPointF last_;
};
}  // namespace

void VaultSharedModel::setItems(std::vector<VaultSharedItem> items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

// A flat list has no children, so a valid parent gets 0 rows.
int VaultSharedModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

QVariant VaultSharedModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(items_.size())) return {};
    if (role == Qt::DisplayRole) return items_[size_t(index.row())].title;
    return {};
}

VaultSharedDelegate::VaultSharedDelegate(const VaultSharedModel* model, std::shared_ptr<VaultThumbCache> cache, QObject* parent)
    : QStyledItemDelegate(parent), thumbs(std::move(cache), parent), model_(model) {}

// Both paint() and the tap handler take the button from here, so what is drawn is what reacts. For
// a row of 400x80 at the origin the card ends at x 387 and the button covers x 300 to 375, y 21 to
// 56; the + 1 is there because QRect::right() is the last pixel inside. Right to left, visualRect
// mirrors it within the row to x 24.
QRect VaultSharedDelegate::downloadRect(const QRect& row, Qt::LayoutDirection dir) {
    const QRect card = row.adjusted(12, 4, -12, -4);
    return QStyle::visualRect(dir, row, QRect(card.right() - 12 - 76 + 1, card.center().y() - 18, 76, 36));
}

QSize VaultSharedDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The width falls back to 400 while the option has no laid-out rectangle yet.
    return {option.rect.width() > 0 ? option.rect.width() : 400, 80};
}

void VaultSharedDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // There is no range check: the index has to be a current row of model_, which the delegate
    // points to but does not own.
    const VaultSharedItem& item = model_->items()[size_t(index.row())];
    const Qt::LayoutDirection dir = option.direction;
    const QRect row = option.rect;
    const QRect card = row.adjusted(12, 4, -12, -4);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(card, 14, 14);
    p->fillPath(path, ChatAppColors::surface());
    // Only web addresses are fetched for thumbnails too.
    const std::optional<QString> thumb = item.thumbUrl && vaultSharedUrlAllowed(*item.thumbUrl) ? item.thumbUrl : std::nullopt;
    thumbs.paint(p, QStyle::visualRect(dir, row, QRect(card.left() + 10, card.center().y() - 26, 52, 52)), thumb, item.contentType);
    // Positions are worked out left to right and mirrored afterwards. In a row 400 wide the text
    // starts at 12 + 10 + 52 + 12 = 86 and is 205 wide, which leaves a gap before the button at
    // 300.
    const int start = card.left() + 10 + 52 + 12;
    const QRect text = QStyle::visualRect(dir, row, QRect(start, card.top() + 8, card.right() - 12 - 76 - 8 - start, card.height() - 16));
    // The text rectangle is mirrored already, so AlignAbsolute keeps the painter from swapping
    // left and right a second time.
    const Qt::Alignment along = (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    QFont f = option.font;
    vaultPaintTitleAndLine(p, text, along, f, item.title, vaultSizeLabel(item.byteSize, vaultArabic()));
    const QRect dl = downloadRect(row, dir);
    QPainterPath button;
    button.addRoundedRect(dl, 12, 12);
    p->setPen(QPen(ChatAppColors::border(), 1));
    p->drawPath(button);
    f.setBold(true);
    f.setPixelSize(14);
    p->setFont(f);
    p->setPen(ChatAppColors::accentSoft());  // the look's own gold: the brand's reads too faint on the light surface
    p->drawText(dl, Qt::AlignCenter, tr2(QStringLiteral("نزّل"), QStringLiteral("Download")));
    p->restore();
}

VaultSharedScreen::VaultSharedScreen(di::ProviderContainer& container, QString token, QWidget* parent)
    : QWidget(parent), container_(&container), token_(std::move(token)) {
    setObjectName(QStringLiteral("vaultSharedScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    bar_ = new VaultAppBar(this);
    // The back action captures the container pointer alone, not the screen; the container has to
    // outlive both.
    di::ProviderContainer* c = container_;
    bar_->setLeading(QStringLiteral("back"), [c] { vaultPop(*c); });
    col->addWidget(bar_);
    content_ = new QWidget(this);
    auto* contentCol = new QVBoxLayout(content_);
    contentCol->setContentsMargins(0, 8, 0, 0);
    owner_ = vaultLabel(QString(), 15, 600, ChatAppColors::textPrimary());
    owner_->setObjectName(QStringLiteral("vaultSharedOwner"));
    auto* ownerRow = new QHBoxLayout;
    ownerRow->setContentsMargins(16, 4, 16, 8);
    ownerRow->addWidget(owner_);
    contentCol->addLayout(ownerRow);

    passwordForm_ = new QWidget(content_);
    auto* form = new QVBoxLayout(passwordForm_);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(12);
    auto* lockText = vaultLabel(tr2(QStringLiteral("هذا الرابط محميّ بكلمة سرّ"), QStringLiteral("This link has a password")), 16, 600,
                                ChatAppColors::textPrimary(), true);
    lockText->setAlignment(Qt::AlignCenter);
    form->addWidget(lockText);
    password_ = new QLineEdit(passwordForm_);
    password_->setObjectName(QStringLiteral("vaultSharedPassword"));
    password_->setEchoMode(QLineEdit::Password);
    vault_ui::styleField(password_);
    connect(password_, &QLineEdit::returnPressed, this, [this] {
        // Enter gets its own busy test because rebuild() disables only the button, and the field
        // would otherwise start a second request while one is running.
        if (!busy_) load(password_->text());
    });
    form->addWidget(password_);
    openButton_ = vaultTextButton(tr2(QStringLiteral("افتح"), QStringLiteral("Open")), QStringLiteral("vaultSharedOpen"),
                                  [this] { load(password_->text()); }, this);
    vault_ui::styleButton(openButton_, true);
    form->addWidget(openButton_);
    form->addStretch(1);
    contentCol->addWidget(passwordForm_, 1);

    list_ = new VaultTapList(content_);
    list_->setObjectName(QStringLiteral("vaultSharedList"));
    list_->setAccessibleName(tr2(QStringLiteral("المشاركة"), QStringLiteral("Shared")));
    model_ = new VaultSharedModel(list_);
    list_->setModel(model_);
    auto* delegate = new VaultSharedDelegate(model_, container.read(vaultThumbCacheProvider), list_);
    // A thumbnail may arrive after the list is gone; the QPointer then reads null and the repaint
    // is skipped.
    QPointer<QWidget> vp(list_->viewport());
    delegate->thumbs.onReady = [vp] {
        if (vp) vp->update();
    };
    list_->setItemDelegate(delegate);
    list_->onTap = [this](int row, QPoint pos, QRect rect) {
        // The rectangle must be asked for with the list's own direction, or in a right-to-left
        // layout the button would be drawn on one side and tapped on the other.
        if (VaultSharedDelegate::downloadRect(rect, list_->layoutDirection()).contains(pos)) download(row);
        else open(row);
    };
    contentCol->addWidget(list_, 1);
    empty_ = vaultLabel(tr2(QStringLiteral("لا أوراق مشاركة في هذا الرابط."), QStringLiteral("No papers are shared in this link.")), 14, 400,
                        ChatAppColors::textSecondary(), true);
    empty_->setObjectName(QStringLiteral("vaultSharedEmpty"));
    empty_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty_->setContentsMargins(24, 32, 24, 24);
    contentCol->addWidget(empty_, 1);
    body_ = new VaultStateStack(content_, QString(), this);
    col->addWidget(body_, 1);
    // rebuild() touches the bar, the button, the form, the list and the state stack, so it can run
    // only once all of them exist. load() calls it as well, before its first wait.
    rebuild();
    load();
}

// Called without a password by the constructor and by retry, and with one by the form. The
// returned task is dropped by those callers; a QCoro task starts at once and runs on without its
// handle.
QCoro::Task<> VaultSharedScreen::load(std::optional<QString> password) {
    QPointer<VaultSharedScreen> self(this);
    busy_ = true;
    rebuild();
    try {
        // A token that is not one plain path segment never reaches the server.
        vaultPathId(token_);
        auto t = container_->read(vaultRepositoryProvider)->openShared(token_, password);
        VaultSharedPage page = co_await std::move(t);
        if (self) {
            page_ = std::move(page);
            error_ = nullptr;
        }
    } catch (...) {
        if (self) {
            // With no page yet the error is kept for the state stack, which can offer a retry.
            // Once a page is there error_ stays null, so a later failure is only reported and
            // cannot replace what is shown.
            if (!page_) error_ = std::current_exception();
            else vaultFail(this, std::current_exception());  // a wrong password: the page stays
        }
    }
    // The screen may have been destroyed during the wait; busy_ and rebuild() below belong to it.
    if (!self) co_return;
    busy_ = false;
    rebuild();
}

void VaultSharedScreen::rebuild() {
    bar_->setTitle(page_ && page_->title && !page_->title->isEmpty() ? *page_->title : tr2(QStringLiteral("الحافظة"), QStringLiteral("Vault")));
    openButton_->setEnabled(!busy_);
    QPointer<VaultSharedScreen> self(this);
    const auto retry = [self] {
        if (self) self->load();
    };
    // Everything after this line dereferences page_, so it relies on content being the answer only
    // when a page was reported.
    if (body_->show(page_.has_value(), false, error_, retry) != VaultStateStack::Showing::content) return;
    owner_->setText(tr2(QStringLiteral("من "), QStringLiteral("From ")) + page_->ownerName);
    // A link without a password is open from the start, a locked one only after the server has
    // answered with unlocked set. Exactly one of the form, the list and the empty note is then
    // visible.
    const bool open = !page_->locked || page_->unlocked;
    passwordForm_->setVisible(!open);
    list_->setVisible(open && !page_->items.empty());
    empty_->setVisible(open && page_->items.empty());
    if (open) model_->setItems(page_->items);
}

QCoro::Task<> VaultSharedScreen::download(int index) {
    if (!page_ || index < 0 || index >= int(page_->items.size())) co_return;
    // A copy, because a load() finishing during the waits below would replace page_ and leave a
    // reference dangling.
    const VaultSharedItem item = page_->items[size_t(index)];
    QPointer<VaultSharedScreen> self(this);
    di::ProviderContainer* c = container_;
    try {
        // Thrown inside the try so that a refused address ends in the same message as a failed
        // transfer, before anything is fetched.
        if (!vaultSharedUrlAllowed(item.downloadUrl)) throw VaultStateError(QStringLiteral("no_url"));
        auto t = c->read(vaultRepositoryProvider)->fetchBytes(item.downloadUrl);
        const QByteArray bytes = co_await std::move(t);
        if (!self) co_return;
        auto s = vaultSaveCopy(this, c, bytes, item.title, item.contentType);
        co_await std::move(s);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

QCoro::Task<> VaultSharedScreen::open(int index) {
    if (!page_ || index < 0 || index >= int(page_->items.size())) co_return;
    const VaultSharedItem item = page_->items[size_t(index)];
    // Only pictures have a viewer here; a PDF, for example, is saved just as if its button had
    // been tapped.
    if (!item.contentType.startsWith(QLatin1String("image/"))) {
        auto d = download(index);
        co_await std::move(d);
        co_return;
    }
    QPointer<VaultSharedScreen> self(this);
    try {
        if (!vaultSharedUrlAllowed(item.viewUrl)) throw VaultStateError(QStringLiteral("no_url"));
        auto t = container_->read(vaultRepositoryProvider)->fetchBytes(item.viewUrl);
        const QByteArray bytes = co_await std::move(t);
        if (!self) co_return;
        const QImage image = QImage::fromData(bytes);
        // fromData gives a null image for bytes it cannot decode. Stopping here reports that
        // instead of opening a black page.
        if (image.isNull()) throw VaultStateError(QStringLiteral("bad_image"));
        // The builder holds its own copy of the image, which Qt shares until it is changed, so the
        // page does not depend on this coroutine or on the screen.
        VaultFullPage::open(this, [image](VaultFullPage* page) -> QWidget* {
            auto* w = new QWidget;
            auto* col = new QVBoxLayout(w);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(0);
            auto* close = new QPushButton(w);
            close->setObjectName(QStringLiteral("vaultSharedPictureClose"));
            close->setFlat(true);
            close->setStyleSheet(QStringLiteral("color:white;background:black;padding:8px;"));
            symbols::setGlyph(close, u"close", 22);
            QPointer<VaultFullPage> pg(page);
            // The connection has w as its context and ends with it, while the QPointer covers a
            // page that has gone before the click.
            QObject::connect(close, &QPushButton::clicked, w, [pg] {
                if (pg) pg->dismiss();
            });
            col->addWidget(close, 0, Qt::AlignLeading);
            col->addWidget(new VaultSharedPicture(image, w), 1);
            w->setStyleSheet(QStringLiteral("background:black;"));
            return w;
        });
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}
