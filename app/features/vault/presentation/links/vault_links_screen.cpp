/*
 * Lists the user's working share links, where a tap copies a link or, on its Stop area, ends it.
 * load puts the fetched shares in shares_ or the failure in error_, then rebuild lets the state
 * stack choose what to show and fills the model only when that is the list. Stop is painted rather
 * than being a widget, so painting and tap handling both take its place from stopRect. After a
 * link is stopped the list is fetched again, not edited in place.
 */
#include "app/features/vault/presentation/links/vault_links_screen.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/domain/vault_order.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/states/vault_state_stack.h"
#include "app/platform/platform_providers.h"

QString vaultShortDay(QDate day, bool arabic) {
    if (arabic) return vaultDigits(qint64(day.day()), true) + QLatin1Char(' ') + vaultMonthName(day.month(), true);
    // The locale is named outright, so the month does not follow the system's language: 12 August
    // gives "Aug 12".
    return QLocale(QLocale::English).monthName(day.month(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(day.day());
}

QString vaultShareSubtitle(const VaultShare& share, bool arabic) {
    QStringList parts;
    parts << (arabic ? QStringLiteral("فُتح ") + vaultDigits(qint64(share.viewCount), true) + QStringLiteral(" مرّة")
                     : QStringLiteral("Opened ") + QString::number(share.viewCount) + QStringLiteral(" times"));
    // The end day is given in the user's time zone: 23:00 UTC on 5 March reads as 6 March at
    // UTC+3.
    if (share.expiresAt)
        parts << (arabic ? QStringLiteral("ينتهي ") : QStringLiteral("Ends ")) + vaultShortDay(share.expiresAt->toLocalTime().date(), arabic);
    if (share.locked) parts << (arabic ? QStringLiteral("بكلمة سرّ") : QStringLiteral("With password"));
    return parts.join(QStringLiteral(" · "));
}

bool vaultSharedUrlAllowed(const QString& url) {
    // Strict mode turns down malformed text that QUrl would otherwise try to mend. A relative path
    // then fails for want of a host, and a file or ftp address by its scheme.
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()) return false;
    const QString scheme = u.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

// --- tap list ---

VaultTapList::VaultTapList(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the view measure one row for all, which holds because VaultLinksDelegate::sizeHint
    // gives a fixed height of 76.
    setUniformItemSizes(true);
}

void VaultTapList::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    QListView::mouseReleaseEvent(e);
    // The point and the row's rectangle are both in viewport coordinates, so the callback can test
    // one against the other. A release below the last row has no valid index and is not reported.
    if (e->button() == Qt::LeftButton && idx.isValid() && onTap) onTap(idx.row(), pos, visualRect(idx));
}

// --- links ---

void VaultLinksModel::setShares(std::vector<VaultShare> shares) {
    beginResetModel();
    shares_ = std::move(shares);
    endResetModel();
}

int VaultLinksModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shares_.size()); }

QVariant VaultLinksModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(shares_.size())) return {};
    const VaultShare& s = shares_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return s.title;
    case KeyRole: return QStringLiteral("vaultLink-") + s.id;
    case SubtitleRole: return vaultShareSubtitle(s, vaultArabic());
    default: return {};
    }
}

QRect VaultLinksDelegate::stopRect(const QRect& row, Qt::LayoutDirection dir) {
    const QRect card = row.adjusted(12, 4, -12, -4);
    // The button sits 12 px inside the card's trailing edge; the + 1 is there because
    // QRect::right() is left + width - 1. For a row of 400 x 76 at the origin the card's right is
    // 387, so the button starts at x = 304 and ends at 375. Right-to-left mirrors it within the
    // row, to start at x = 24.
    return QStyle::visualRect(dir, row, QRect(card.right() - 12 - 72 + 1, card.center().y() - 18, 72, 36));
}

QSize VaultLinksDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width() > 0 ? option.rect.width() : 400, 76};  // 68 of card, 8 between
}

void VaultLinksDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast is unchecked: this delegate must be used with a VaultLinksModel directly, as a
    // proxy model in between would break it.
    const auto* model = static_cast<const VaultLinksModel*>(index.model());
    const VaultShare& s = model->shares()[size_t(index.row())];
    const Qt::LayoutDirection dir = option.direction;
    const bool rtl = dir == Qt::RightToLeft;
    const QRect row = option.rect;
    const QRect card = row.adjusted(12, 4, -12, -4);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(card, 14, 14);
    p->fillPath(path, ChatAppColors::surface());
    const QRect icon = QStyle::visualRect(dir, row, QRect(card.left() + 12, card.center().y() - 20, 40, 40));
    QPainterPath badge;
    badge.addRoundedRect(icon, 20, 20);
    p->fillPath(badge, ChatAppColors::accentMuted());
    QFont f = option.font;
    symbols::paint(*p, s.isFolder ? u"folder" : u"open_in_new",
                   QRectF(QRectF(icon).center() - QPointF(10, 10), QSizeF(20, 20)), ChatAppColors::accentSoft());
    const QRect stop = stopRect(row, dir);
    const int textStart = card.left() + 12 + 40 + 12;
    // The text takes what lies between the icon and the button, less an 8 px gap. In a row 400
    // wide it starts at 76 and is 219 wide, ending at 294, short of the button at 304.
    const QRect logicalText(textStart, card.top() + 8, card.right() - 12 - 72 - 8 - textStart, card.height() - 16);
    const QRect text = QStyle::visualRect(dir, row, logicalText);
    // The rectangle is already mirrored, so AlignAbsolute keeps Qt from swapping left and right a
    // second time.
    const Qt::Alignment along = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    vaultPaintTitleAndLine(p, text, along, f, s.title, index.data(VaultLinksModel::SubtitleRole).toString());
    f.setPixelSize(14);
    f.setBold(true);
    p->setFont(f);
    p->setPen(ChatAppColors::negative());
    p->drawText(stop, Qt::AlignCenter, tr2(QStringLiteral("أوقف"), QStringLiteral("Stop")));
    p->restore();
}

VaultLinksScreen::VaultLinksScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("vaultLinksScreen"));
    setFocusPolicy(Qt::StrongFocus);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* bar = new VaultAppBar(this);
    bar->setTitle(tr2(QStringLiteral("روابطي"), QStringLiteral("My links")));
    di::ProviderContainer* c = container_;
    bar->setLeading(QStringLiteral("back"), [c] { vaultPop(*c); });
    auto* refresh = vaultTextButton(QString(), QStringLiteral("vaultLinksRefresh"), [this] { load(); }, this);
    symbols::setGlyph(refresh, u"refresh", 20);
    refresh->setFlat(true);
    refresh->setFixedSize(36, 36);
    bar->trailing()->addWidget(refresh);
    col->addWidget(bar);
    list_ = new VaultTapList(this);
    list_->setObjectName(QStringLiteral("vaultLinksList"));
    list_->setAccessibleName(tr2(QStringLiteral("الروابط"), QStringLiteral("Links")));
    model_ = new VaultLinksModel(list_);
    list_->setModel(model_);
    list_->setItemDelegate(new VaultLinksDelegate(list_));
    list_->onTap = [this](int row, QPoint pos, QRect rect) {
        if (row < 0 || row >= int(model_->shares().size())) return;
        // Copied out of the model, because a reload replaces the model's vector and would leave a
        // reference dangling.
        const VaultShare s = model_->shares()[size_t(row)];
        if (VaultLinksDelegate::stopRect(rect, list_->layoutDirection()).contains(pos)) stop(s);
        else copy(s);
    };
    body_ = new VaultStateStack(list_, tr2(QStringLiteral("لا روابط تعمل الآن"), QStringLiteral("No working links")), this);
    col->addWidget(body_, 1);
    rebuild();
    load();
}

QCoro::Task<> VaultLinksScreen::load() {
    QPointer<VaultLinksScreen> self(this);
    try {
        auto t = container_->read(vaultRepositoryProvider)->shares();
        std::vector<VaultShare> shares = co_await std::move(t);
        if (!self) co_return;
        shares_ = std::move(shares);
        error_ = nullptr;
    } catch (...) {
        if (!self) co_return;
        // shares_ keeps the last good list when a reload fails, so rebuild passes on both the old
        // data and the error.
        error_ = std::current_exception();
    }
    rebuild();
}

// The share is taken by value because the tap handler's own copy is gone once this coroutine first
// waits.
QCoro::Task<> VaultLinksScreen::stop(VaultShare share) {
    QPointer<VaultLinksScreen> self(this);
    try {
        auto t = container_->read(vaultRepositoryProvider)->stopShare(share.id);
        co_await std::move(t);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
        co_return;
    }
    if (!self) co_return;
    showAppSnack(this, tr2(QStringLiteral("توقّف الرابط"), QStringLiteral("Link stopped")));
    auto l = load();
    co_await std::move(l);
}

void VaultLinksScreen::copy(const VaultShare& share) {
    container_->read(platform::clipboardServiceProvider)->setText(share.url);
    showAppSnack(this, tr2(QStringLiteral("نُسخ الرابط"), QStringLiteral("Link copied")));
}

void VaultLinksScreen::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        load();
        return;
    }
    QWidget::keyPressEvent(e);
}

void VaultLinksScreen::rebuild() {
    QPointer<VaultLinksScreen> self(this);
    const auto retry = [self] {
        if (self) self->load();
    };
    // Reading *shares_ below relies on the stack answering content only when its first argument
    // was true. The retry callback holds a QPointer and does nothing once the screen is gone.
    if (body_->show(shares_.has_value(), shares_ && shares_->empty(), error_, retry) == VaultStateStack::Showing::content) {
        // The scroll position is taken before the model is reset and put back after, so a refresh
        // leaves the user in place; setValue clamps it to the bar's range.
        const int scroll = list_->verticalScrollBar()->value();
        model_->setShares(*shares_);
        list_->verticalScrollBar()->setValue(scroll);
    }
}
