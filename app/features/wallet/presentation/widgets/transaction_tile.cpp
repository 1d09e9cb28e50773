/*
 * Turns wallet transactions into list rows and paints them. TransactionListModel holds the rows
 * and a display limit, TransactionTileDelegate measures and draws each row, and
 * TransactionListView owns both and fixes its own height to the sum of the row heights. Changing
 * the rows or the limit resets the model, and that reset makes the view refit. The delegate's
 * sizeHint() and paint() share the same text and chip rules, so a change to one layout needs the
 * matching change in the other. A click hands the row's item to onOpen.
 */
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/core/widgets/painted_list_access.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// These sizes are used for both measuring and painting a row, so the two stay in step when one of
// them changes.
constexpr int kTxTilePad = 14;
constexpr int kTxTileIcon = 40;
constexpr int kTxTileGap = 12;
constexpr int kTxChipHeight = 22;

bool txTileNonEmpty(const std::optional<QString>& s) { return s && !s->isEmpty(); }

struct TxChip {
    QString label;
    QColor color;
};

// Builds the chips in a fixed order: hold reason, settlement, source. paint() places them in this
// order and stops when the row is full, so the source is the first to go on a narrow row.
std::vector<TxChip> txChipsOf(const TxItem& tx, const AppPalette& p) {
    std::vector<TxChip> out;
    if (!tx.metadata) return out;
    if (tx.metadata->holdReason) out.push_back({txHoldReasonLabel(*tx.metadata->holdReason), QColor::fromRgba(p.warning)});
    if (tx.metadata->settlement) out.push_back({txSettlementLabel(*tx.metadata->settlement), QColor::fromRgba(p.info)});
    if (tx.metadata->source) out.push_back({txSourceLabel(*tx.metadata->source), QColor::fromRgba(p.textSecondary)});
    return out;
}
}  // namespace

QString walletLtr(const QString& text) { return bidi::ltr(text); }

// Picks the best available text for the row. A deal shows its name, or the title, over the contact
// or counterparty label. Otherwise the first hit wins: a name with the phone below it, the phone
// alone, the counterparty label, then the title. With no names and a phone set, the result is the
// phone as first line and no second line, which makes the row 20 pixels shorter.
TransactionTileLines transactionTileLines(const TxItem& tx) {
    const QString phone = tx.counterpartyPhone ? formatWalletNumber(*tx.counterpartyPhone) : QString();
    if (tx.isDeal()) {
        TransactionTileLines l{tx.dealName.value_or(tx.title), std::nullopt};
        l.second = txTileNonEmpty(tx.contactName) ? tx.contactName : tx.counterpartyLabel();
        return l;
    }
    // The saved contact name beats the counterparty's own name. The latter is trimmed, so one made
    // of spaces counts as missing and the phone moves up to the first line.
    const QString name = txTileNonEmpty(tx.contactName) ? *tx.contactName : tx.counterpartyName.value_or(QString()).trimmed();
    if (!name.isEmpty()) return {name, phone.isEmpty() ? std::nullopt : std::optional<QString>(walletLtr(phone))};
    if (!phone.isEmpty()) return {walletLtr(phone), std::nullopt};
    if (auto label = tx.counterpartyLabel()) return {*label, std::nullopt};
    return {tx.title, std::nullopt};
}

// Every direction other than inbound gets the minus sign.
QString transactionSign(const TxItem& tx) {
    return tx.direction == TxDirection::inbound ? QStringLiteral("+") : QString(QChar(0x2212));
}

QString transactionSignedAmount(const TxItem& tx) {
    return bidi::ltrPieces({transactionSign(tx), tr2(QStringLiteral("جنيه"), QStringLiteral("EGP")), tx.amountText});
}

// Returns a copy, so the result stays valid after the snapshot is gone. With duplicate ids the
// first one wins.
std::optional<TxItem> transactionById(const WalletSnapshot& snapshot, const QString& id) {
    for (const TxItem& t : snapshot.transactions)
        if (t.id == id) return t;
    return std::nullopt;
}

// Scans characters instead of parsing, so separators and signs do no harm: "0.05" gives false at
// the 5, while "0.00" runs to the end and gives true.
bool isZeroAmountText(const QString& text) {
    for (const QChar c : text)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) return false;
    return true;
}

void TransactionListModel::setTransactions(std::vector<TxItem> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Resets the model rather than inserting or removing rows; the view listens for that reset to
// recompute its height.
void TransactionListModel::setLimit(int limit) {
    beginResetModel();
    limit_ = limit;
    endResetModel();
}

// A valid parent gives 0 because the list is flat. With 12 rows a limit of 5 gives 5, with 3 rows
// it gives 3, and a limit of 0 hides everything.
int TransactionListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const int n = int(rows_.size());
    return limit_ < 0 ? n : qMin(n, limit_);
}

QVariant TransactionListModel::data(const QModelIndex& index, int role) const {
    // The check uses the limited count, so a row hidden by the limit yields no data even though
    // rows_ still holds it.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TxItem& tx = at(index.row());
    if (role == Qt::DisplayRole) return transactionTileLines(tx).first;
    if (role == Qt::AccessibleTextRole) return transactionTileLines(tx).first + QLatin1Char(' ') + transactionSignedAmount(tx);
    if (role == Qt::UserRole) return tx.id;
    return {};
}

// Adds up the same blocks that paint() draws. A plain row is 14 * 2 + 22 + 20 = 70 pixels, a
// second line makes it 90, and chips add 22 + 8 for 120. Text is elided and not wrapped, so the
// height does not depend on the width.
QSize TransactionTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const TransactionListModel*>(index.model());
    int h = kTxTilePad * 2 + 22 + 20;
    if (model) {
        const TxItem& tx = model->at(index.row());
        if (transactionTileLines(tx).second) h += 20;
        // Repeats the conditions of txChipsOf() without needing a palette; a new kind of chip must
        // be added in both places or its row gets no space.
        if (tx.metadata && (tx.metadata->holdReason || tx.metadata->settlement || tx.metadata->source))
            h += kTxChipHeight + 8;
    }
    return {option.rect.width(), h};
}

// Draws from top to bottom with y as the running edge, in the block heights that sizeHint() adds
// up. Positions are worked out as for left to right, and geo turns them round for the option's
// direction.
void TransactionTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const TransactionListModel*>(index.model());
    if (!model) return;
    const TxItem& tx = model->at(index.row());
    const AppPalette& pal = AppTheme::of(option.widget).palette;
    const bool inbound = tx.direction == TxDirection::inbound;
    const QColor accent = inbound ? QColor::fromRgba(pal.positive) : QColor::fromRgba(pal.textSecondary);
    const QColor amountColor = inbound ? QColor::fromRgba(pal.positive) : QColor::fromRgba(pal.textPrimary);

    // The painter is shared with the other rows, so pen, brush, font and direction are put back by
    // the restore() at the end. The early return above comes before this save and keeps the pair
    // balanced.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(option.rect).adjusted(kTxTilePad, kTxTilePad, -kTxTilePad, -kTxTilePad);
    if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, withOpacity(pal.textPrimary, 0.04));
    const MirroredGeometry geo(option.direction, r);

    // The direction tile.
    const QRectF tile = geo.rect(QRectF(r.left(), r.top(), kTxTileIcon, kTxTileIcon));
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(accent.rgba(), 0.16));
    painter->drawRoundedRect(tile, 12, 12);
    painter->setLayoutDirection(option.direction);
    symbols::paint(*painter, inbound ? u"call_received" : u"call_made", tile.adjusted(10, 10, -10, -10), accent);

    const qreal textLeft = r.left() + kTxTileIcon + kTxTileGap;
    const qreal textWidth = r.right() - textLeft;
    const TransactionTileLines lines = transactionTileLines(tx);

    // First row: the first line and, at its end, the signed amount.
    QFont amountFont = option.font;
    amountFont.setBold(true);
    const QString amount = transactionSignedAmount(tx);
    // The amount takes at most half the text width, and the first line gets what remains less a
    // gap of 8. In a row 360 wide the text width is 360 - 28 - 52 = 280, so a long amount stops at
    // 140 and the first line has 132.
    const qreal amountW = qMin(textWidth * 0.5, qreal(QFontMetricsF(amountFont).horizontalAdvance(amount)) + 2);
    qreal y = r.top();
    QFont firstFont = option.font;
    firstFont.setWeight(QFont::DemiBold);
    painter->setFont(firstFont);
    painter->setPen(QColor::fromRgba(pal.textPrimary));
    const QRectF firstRect = geo.rect(QRectF(textLeft, y, textWidth - amountW - 8, 22));
    painter->drawText(firstRect, int(geo.horizontal(Qt::AlignLeading)) | Qt::AlignVCenter,
                      QFontMetricsF(firstFont).elidedText(lines.first, Qt::ElideRight, firstRect.width()));
    painter->setFont(amountFont);
    painter->setPen(amountColor);
    painter->drawText(geo.rect(QRectF(r.right() - amountW, y, amountW, 22)),
                      int(geo.horizontal(Qt::AlignTrailing)) | Qt::AlignVCenter,
                      QFontMetricsF(amountFont).elidedText(amount, Qt::ElideRight, amountW));
    y += 22;

    QFont small = option.font;
    small.setPointSizeF(option.font.pointSizeF() * 0.9);
    painter->setFont(small);
    if (lines.second && !lines.second->isEmpty()) {
        painter->setPen(QColor::fromRgba(pal.textSecondary));
        const QRectF sr = geo.rect(QRectF(textLeft, y, textWidth, 20));
        painter->drawText(sr, int(geo.horizontal(Qt::AlignLeading)) | Qt::AlignVCenter,
                          QFontMetricsF(small).elidedText(*lines.second, Qt::ElideRight, sr.width()));
        y += 20;
    }
    // The date and the rail.
    painter->setPen(QColor::fromRgba(pal.textMuted));
    const QString rail = txRailLabel(tx.rail);
    const qreal railW = QFontMetricsF(small).horizontalAdvance(rail) + 2;
    const QRectF dr = geo.rect(QRectF(textLeft, y, textWidth - railW - 8, 20));
    painter->drawText(dr, int(geo.horizontal(Qt::AlignLeading)) | Qt::AlignVCenter,
                      QFontMetricsF(small).elidedText(tx.subtitle, Qt::ElideRight, dr.width()));
    painter->drawText(geo.rect(QRectF(r.right() - railW, y, railW, 20)),
                      int(geo.horizontal(Qt::AlignTrailing)) | Qt::AlignVCenter, rail);
    y += 20;

    // The metadata chips.
    qreal x = textLeft;
    for (const TxChip& chip : txChipsOf(tx, pal)) {
        // A chip is its label plus 20 of padding, cut to the space left on the line. At 20 or less
        // there is no room for text, so this chip and those after it are dropped.
        const qreal w = qMin(QFontMetricsF(small).horizontalAdvance(chip.label) + 20, r.right() - x);
        if (w <= 20) break;
        const QRectF cr = geo.rect(QRectF(x, y + 8, w, kTxChipHeight));
        painter->setPen(withOpacity(chip.color.rgba(), 0.5));
        painter->setBrush(withOpacity(chip.color.rgba(), 0.12));
        painter->drawRoundedRect(cr, 11, 11);
        painter->setPen(chip.color);
        painter->drawText(cr, Qt::AlignCenter, QFontMetricsF(small).elidedText(chip.label, Qt::ElideRight, w - 16));
        x += w + 6;
    }
    // The divider under every row but the last.
    if (index.row() + 1 < index.model()->rowCount()) {
        painter->setPen(QColor::fromRgba(pal.divider));
        painter->drawLine(QPointF(option.rect.left() + 16, option.rect.bottom()), QPointF(option.rect.right() - 16, option.rect.bottom()));
    }
    painter->restore();
}

// The model and the delegate are children of the view and are deleted with it. Scroll bars are off
// and the vertical policy is fixed because refit() makes the view as tall as its content.
TransactionListView::TransactionListView(QWidget* parent) : QListView(parent), model_(new TransactionListModel(this)) {
    setModel(model_);
    setItemDelegate(new TransactionTileDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    // Rows differ in height, from 70 to 120 pixels, so the view must measure each one and not
    // reuse the first.
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) {
        if (onOpen && i.isValid()) onOpen(model_->at(i.row()));
    });
    // Both setTransactions() and setLimit() end in this signal, so callers need not call refit()
    // themselves.
    connect(model_, &QAbstractItemModel::modelReset, this, &TransactionListView::refit);
    setAccessibleName(tr2(QStringLiteral("المعاملات"), QStringLiteral("Transactions")));
    // Opening through PaintedListAccess takes the same path as a click, with the same guard for an
    // unset onOpen.
    PaintedListAccess::attach(this, {{}, {}, [this](const QModelIndex& i) {
                                         if (onOpen && i.isValid()) onOpen(model_->at(i.row()));
                                     }});
}

// Asks the delegate for each visible row and adds the heights, so an empty list has height 0. The
// width of at least 200 only fills the option before the view has a real size; the sum does not
// depend on it.
QSize TransactionListView::sizeHint() const {
    int h = 0;
    QStyleOptionViewItem opt;
    opt.initFrom(this);
    opt.rect = QRect(0, 0, qMax(width(), 200), 0);
    for (int i = 0; i < model_->rowCount(); ++i) h += itemDelegate()->sizeHint(opt, model_->index(i)).height();
    return {QListView::sizeHint().width(), h};
}

void TransactionListView::refit() {
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

// The row size hints carry the view's width, and a list view in its default resize mode does not
// lay its items out again on a resize, so the layout is requested here.
void TransactionListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    doItemsLayout();
}
