/*
 * Supplies the cash point pages with recurring texts, sheet and page frames, small styled widgets
 * and a painted list of tile rows. The helpers in the namespace hold no state: each builds a
 * widget or string from its arguments and hands it back, or fills the page it is given. The list
 * keeps its rows in one model; the delegate reads the row structs straight from that model to
 * measure and draw them, so no widget exists per row. Setting rows resets the model, and clicks,
 * keyed taps and accessibility activation end in the same callback with a row number.
 */
#include "app/core/widgets/money_text.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"

#include "app/core/money/money_write.h"
#include "app/core/money/display_formats.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/widgets/painted_list_access.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace ccash_ui {

// Follows the same English check as the interface, so a refusal text matches the language on
// screen; anything that is not English counts as Arabic.
QString languageCode() { return RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar"); }

// These texts are functions rather than constants so that the language is chosen at each call, not
// once at start-up.
QString loadFailedText() { return tr2(QStringLiteral("تعذّر تحميل بيانات نقطتك"), QStringLiteral("Could not load your point")); }
QString saveFailedText() { return tr2(QStringLiteral("تعذّر الحفظ. حاول مرّة أخرى."), QStringLiteral("Could not save. Try again.")); }
QString invalidAmountText() {
    return tr2(QStringLiteral("اكتب وصفًا ومبلغًا صحيحًا."), QStringLiteral("Enter a description and a valid amount."));
}
QString noEntriesText() { return tr2(QStringLiteral("لا حركات في الدفتر بعد"), QStringLiteral("No entries yet")); }

ModalOverlay* openSheet(QWidget* context, const std::function<QWidget*(ModalOverlay*)>& build) {
    return openAppBottomSheet(context, build, QColor::fromRgba(kSheet), std::nullopt);
}

std::optional<QString> trimmedOrNone(const QLineEdit* field) {
    const QString t = field->text().trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QWidget* gap(int height) {
    auto* g = new QWidget;
    g->setFixedHeight(height);
    return g;
}

// The plain-text format keeps a value containing markup characters from being rendered as rich
// text. The transparent background and absent border stop a surrounding card's style sheet from
// framing the label as well.
QLabel* ltrLabel(const QString& value, int px, int weight, const QColor& color) {
    auto* l = new QLabel(moneyLeftToRight(value));
    l->setLayoutDirection(Qt::LeftToRight);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;font-weight:%3;background:transparent;border:none;").arg(color.name()).arg(px).arg(weight));
    return l;
}

// Starts hidden so an empty line takes no room in the sheet's column. Word wrap lets a long
// refusal grow downwards instead of widening the sheet.
QLabel* errorLine(QColor color) {
    auto* line = new QLabel;
    line->setObjectName(QStringLiteral("ccashSheetError"));
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color:%1;font-size:12px;").arg(color.name()));
    line->hide();
    return line;
}

// Installs the outermost layout on the page, so the page must not have a layout yet. Body and
// floating button are handed over to the scaffold through the options, which are moved away and
// not usable afterwards.
void pageFrame(di::ProviderContainer& c, QWidget* page, const QString& title, const QString& currentKey, QWidget* body, const QString& refreshName,
               std::function<void()> refresh, QWidget* floatingButton) {
    QToolButton* again = workspace_ui::refreshAction(page, refreshName, refresh);
    WorkspaceScaffoldOptions o;
    o.title = title;
    o.body = body;
    o.actions = {again};
    o.floatingActionButton = floatingButton;
    o.currentKey = currentKey;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WorkspaceScaffold(c, std::move(o)));
}

QPushButton* floatingButton(const QString& name, const QString& label, const char16_t* icon) {
    auto* b = new IconLabelButton(icon, label);
    b->setObjectName(name);
    b->setMinimumHeight(44);
    return b;
}

PaintedCardList* pageCardList(const QString& name, const QString& accessibleName, const QString& cardPrefix, const QString& enterPrefix) {
    auto* list = new PaintedCardList;
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setFitsContent(true);
    list->setCardInset(0);
    // The list is both sender and context, so the connection ends with it and the captured pointer
    // cannot outlive it. With the prefixes "shift_" and "open_", activating the key "shift_42"
    // presses "open_42"; a key without the card prefix is ignored.
    QObject::connect(list, &PaintedCardList::cardActivated, list, [list, cardPrefix, enterPrefix](const QString& key) {
        if (key.startsWith(cardPrefix)) list->press(enterPrefix + key.mid(cardPrefix.size()));
    });
    return list;
}

}  // namespace ccash_ui

// --- The painted rows ---

namespace {

// The gap is part of each row's height: sizeHint() adds it and paint() leaves it blank below the
// card. Both must use the same value or cards would stretch or overlap.
constexpr int kCcashTileGap = 8;

}  // namespace

// Replaces all rows as a model reset, which makes the view drop its old indexes and measure again.
// Row numbers obtained earlier may then point at another row, so look them up again by key.
void CcashTileModel::setRows(std::vector<CcashTileRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A valid parent has no children because the list is flat.
int CcashTileModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

// These roles serve lookups and accessibility, since the delegate takes its content from rows()
// instead. The accessible text joins title and trailing value, as in "Title, value", so that the
// amount is read out too.
QVariant CcashTileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const CcashTileRow& r = rows_[std::size_t(index.row())];
    if (role == Qt::DisplayRole) return r.title;
    if (role == Qt::AccessibleTextRole) return r.trailing ? r.title + QStringLiteral(", ") + *r.trailing : r.title;
    if (role == Qt::UserRole) return r.key;
    return {};
}

// Works only when the view's model is a CcashTileModel itself; behind a proxy model the cast fails
// and nothing is drawn.
void CcashTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CcashTileModel*>(index.model());
    if (!model) return;
    const CcashTileRow& r = model->rows()[std::size_t(index.row())];
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel border crisp. The gap and the end room are taken
    // off the bottom, so the last card keeps its size: a two-line row is 76 high, or 172 with an
    // end room of 96, and the card is 67 high in both.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -kCcashTileGap - model->endRoomOf(index.row()) - 0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    p.fillPath(shape, domain_look::panelFill());
    p.setPen(QPen(domain_look::panelBorder(), 1));
    p.drawPath(shape);
    const QRectF inner = card.adjusted(14, 12, -14, -12);
    // All rectangles below are computed left to right and then passed through this object, which
    // carries the view's direction, so one set of coordinates serves Arabic and English.
    const MirroredGeometry g(option.direction, inner);
    const QColor tint = r.color.value_or(QColor::fromRgba(domain_look::kGold));
    symbols::paint(p, r.icon, g.rect(QRectF(inner.left(), inner.center().y() - 11, 22, 22)), tint);
    QFont f = option.font;
    qreal valueW = 0;
    if (r.trailing) {
        f.setPixelSize(14);
        f.setWeight(QFont::Bold);
        valueW = QFontMetricsF(f).horizontalAdvance(*r.trailing) + 4;
        p.setFont(f);
        p.setPen(r.color.value_or(domain_look::textMain()));
        // Amounts read left to right in both languages.
        QTextOption o(Qt::AlignVCenter | g.horizontal(Qt::AlignTrailing));
        o.setTextDirection(Qt::LeftToRight);
        p.drawText(g.rect(QRectF(inner.right() - valueW, inner.top(), valueW, inner.height())), *r.trailing, o);
    }
    const qreal x = inner.left() + 34;
    // The trailing value is measured first because the title gets what remains. In a row 360 wide
    // with a 60 wide value, x is 48.5 and the title has 345.5 - 72 - 48.5 = 225. The floor of 10
    // keeps the width positive in a very narrow view.
    const qreal w = std::max<qreal>(10, inner.right() - (valueW > 0 ? valueW + 12 : 0) - x);
    const bool two = !r.subtitle.isEmpty();
    // With a subtitle the two lines are centred as a block: the title is 20 high and the subtitle
    // starts 22 below its top. A lone title is centred by itself.
    const qreal titleY = two ? inner.center().y() - 19 : inner.center().y() - 10;
    f.setPixelSize(14);
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(domain_look::textMain());
    const auto align = int(g.horizontal(Qt::AlignLeading)) | Qt::AlignVCenter;
    p.drawText(g.rect(QRectF(x, titleY, w, 20)), align, QFontMetrics(f).elidedText(r.title, Qt::ElideRight, int(w)));
    if (two) {
        f.setPixelSize(12);
        f.setWeight(QFont::Normal);
        p.setFont(f);
        p.setPen(domain_look::textSecondary());
        p.drawText(g.rect(QRectF(x, titleY + 22, w, 18)), align, QFontMetrics(f).elidedText(r.subtitle, Qt::ElideRight, int(w)));
    }
    p.restore();
}

// Must agree with paint(): 68 for two lines or 50 for one, plus the gap and the end room of the
// last row. With a foreign model it falls back to 58.
QSize CcashTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CcashTileModel*>(index.model());
    const bool two = model && !model->rows()[std::size_t(index.row())].subtitle.isEmpty();
    return QSize(option.rect.width(), (two ? 68 : 50) + kCcashTileGap + (model ? model->endRoomOf(index.row()) : 0));
}

CcashTileList::CcashTileList(std::function<void(int)> onTap, QWidget* parent)
    : QListView(parent), model_(new CcashTileModel(this)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("ccashTileList"));
    setModel(model_);
    setItemDelegate(new CcashTileDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setAccessibleName(tr2(QStringLiteral("السجل"), QStringLiteral("Book")));
    // Activation through the accessibility layer applies the same tappable check as a mouse click,
    // so a plain row does nothing either way.
    PaintedListAccess::attach(this, {{}, {}, [this](const QModelIndex& i) {
                                         if (i.isValid() && model_->rows()[std::size_t(i.row())].tappable && onTap_) onTap_(i.row());
                                     }});
}

void CcashTileList::setRows(std::vector<CcashTileRow> rows) { model_->setRows(std::move(rows)); }

int CcashTileList::rowOf(const QString& key) const {
    const auto& rows = model_->rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key) return int(i);
    return -1;
}

bool CcashTileList::tap(const QString& key) {
    const int row = rowOf(key);
    if (row < 0 || !model_->rows()[std::size_t(row)].tappable || !onTap_) return false;
    onTap_(row);
    return true;
}

// The row is resolved before the base class handles the release, and the callback comes last.
// Buttons other than the left one, empty space and rows not marked tappable trigger nothing.
void CcashTileList::mouseReleaseEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->pos());
    QListView::mouseReleaseEvent(e);
    if (!i.isValid() || e->button() != Qt::LeftButton) return;
    if (model_->rows()[std::size_t(i.row())].tappable && onTap_) onTap_(i.row());
}
