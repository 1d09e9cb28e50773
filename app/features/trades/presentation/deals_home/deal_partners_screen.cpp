/*
 * Lists the people the user completed deals with and starts a new deal with a chosen one. The rows
 * come either from a fixed list given to the constructor or from a provider that is keyed by the
 * "lapsed" filter. Provider values pass through show(), which picks the loading, error or list
 * state, and both sources end in showList(), which fills the model and texts. The delegate paints
 * each row, button included, and does its own hit test; mouse, keyboard and screen reader all lead
 * to openNewDeal(). Whether a row has a valid account decides if it offers a button at all.
 */
#include "app/features/trades/presentation/deals_home/deal_partners_screen.h"
#include "app/core/theme/app_palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/widgets/painted_list_access.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/trades/domain/deal_lists_rules.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"

namespace {

// Two texts because an empty list means different things: no lapsed customers is good news, while
// no partners at all calls for a first deal.
QString partnersEmptyText(bool lapsed) {
    return lapsed ? tr2(QStringLiteral("لا زبائن غابوا عنك أكثر من شهر."), QStringLiteral("No customer has been away for more than a month."))
                  : tr2(QStringLiteral("حين تكتمل أوّل صفقة لك يظهر الطرف الآخر هنا، فتبدأ معه صفقة جديدة بضغطة."),
                        QStringLiteral("When your first deal completes, the other side appears here so you can start a new deal with one press."));
}

QString partnersExplanation(bool lapsed) {
    return lapsed ? tr2(QStringLiteral("زبائن اشتروا منك ولم يتعاملوا معك منذ شهر. أرسل لأيّ منهم صفقة جديدة بضغطة."),
                        QStringLiteral("Customers who bought from you and have not dealt with you for a month. Send any of them a new deal in one press."))
                  : tr2(QStringLiteral("الفرسان الذين أكملتَ معهم صفقات. ابدأ صفقة جديدة مع أيّ منهم برقم حسابه — بلا بحث ولا هاتف."),
                        QStringLiteral("Knights you completed deals with. Start a new deal with any of them by account number — no search, no phone."));
}

// An icon, a centred text and, when given, a button under it.
QWidget* partnersMessage(QStringView icon, const QString& text, QLabel** textLabel, QPushButton** button, const QString& buttonText) {
    // Returned without a parent; the stack or layout the caller adds it to takes ownership.
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->addStretch();
    auto* i = new QLabel(page);
    symbols::setGlyph(i, icon, 40);
    i->setAlignment(Qt::AlignCenter);
    i->setStyleSheet(QStringLiteral("color: #8A93A6;"));
    col->addWidget(i);
    auto* t = new QLabel(text, page);
    t->setWordWrap(true);
    t->setAlignment(Qt::AlignCenter);
    col->addWidget(t);
    // Both out pointers may be null. The error page asks only for the button, to connect it, and
    // the empty page only for the label, whose text changes with the filter.
    if (textLabel) *textLabel = t;
    if (button) {
        *button = new QPushButton(buttonText, page);
        (*button)->setFlat(true);
        col->addWidget(*button, 0, Qt::AlignHCenter);
    }
    col->addStretch();
    return page;
}

}  // namespace

void DealPartnersModel::setPartners(std::vector<TradePartnerDto> partners) {
    // The rows may change only between the begin and end calls, since the reset is what tells the
    // view to drop its old indexes and read everything again.
    beginResetModel();
    partners_ = std::move(partners);
    endResetModel();
}

// A valid parent is a row, and rows of a flat list have no children, so the count there must be 0.
int DealPartnersModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(partners_.size()); }

QVariant DealPartnersModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(partners_.size())) return {};
    const TradePartnerDto& p = partners_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case nameRole: return deal_lists::partnerDisplayName(p);
    case keyRole: return deal_lists::partnerRowKey(p);
    // An empty account is reported as an invalid value, the same as a missing one. Painting,
    // clicks and keyboard actions all test isValid() on this role, so they agree on which rows
    // have a button.
    case accountRole: return p.account && !p.account->isEmpty() ? QVariant(*p.account) : QVariant();
    case detailsRole: return deal_lists::partnerDetails(p);
    default: return {};
    }
}

QString DealPartnerDelegate::buttonLabel() { return tr2(QStringLiteral("صفقة جديدة"), QStringLiteral("New deal")); }

// Used for painting and for the hit test, so the visible button and the clickable area cannot
// drift apart. For a row from x 0 with width 400, right() is 399, so the button starts at 399 - 12
// - 96 = 291; from right to left it starts at 12. The gap is cut off first, which centres the
// button on the card and not on the whole row.
QRect DealPartnerDelegate::buttonRect(const QRect& row, Qt::LayoutDirection direction) {
    const QRect card = row.adjusted(0, 0, 0, -kGap);
    const int w = 96, h = 32;
    const int x = direction == Qt::RightToLeft ? card.left() + 12 : card.right() - 12 - w;
    return QRect(x, card.center().y() - h / 2, w, h);
}

QSize DealPartnerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kRowHeight + kGap);
}

void DealPartnerDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRect card = option.rect.adjusted(0, 0, 0, -kGap);
    QPainterPath path;
    // Moved in by half a pixel so that the thin outline falls on whole pixels and stays inside the
    // card.
    path.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p->fillPath(path, QColor(255, 255, 255, 14));
    p->setPen(QColor(175, 139, 58, 90));
    p->drawPath(path);

    const QString name = index.data(DealPartnersModel::nameRole).toString();
    const QVariant account = index.data(DealPartnersModel::accountRole);
    const int avatar = 44;
    // The avatar sits on the side where reading starts, opposite the button. On a card from 0 to
    // 399 it starts at 12, or from right to left at 399 - 12 - 44 = 343.
    const QRect avatarRect(rtl ? card.right() - 12 - avatar : card.left() + 12, card.center().y() - avatar / 2, avatar, avatar);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(175, 139, 58));
    p->drawEllipse(avatarRect);
    QFont bold = option.font;
    bold.setBold(true);
    p->setFont(bold);
    // Dark ink on gold, as on every gold surface.
    p->setPen(QColor::fromRgba(BrandColors::onGold));
    p->drawText(avatarRect, Qt::AlignCenter, name.left(1).toUpper());

    const bool button = account.isValid();
    // Leaves room for the avatar: 12 + 44 + 12 = 68. On a card from 0 to 399 the text runs from 68
    // to 387, and with a button it stops at 291 - 12 = 279. From right to left the button's right
    // edge is 107, so the text runs from 119 to 331.
    QRect text = card.adjusted(12 + avatar + 12, 8, -12, -8);
    if (rtl) text = card.adjusted(12, 8, -(12 + avatar + 12), -8);
    if (button) {
        if (rtl) text.setLeft(buttonRect(option.rect, option.direction).right() + 12);
        else text.setRight(buttonRect(option.rect, option.direction).left() - 12);
    }
    // The side is already chosen for the direction. Without AlignAbsolute, Qt would mirror it once
    // more in a right-to-left layout and put the text on the wrong side.
    const Qt::Alignment side = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const QFontMetrics bm(bold);
    const int line = bm.height();
    p->setPen(option.palette.color(QPalette::Text));
    p->drawText(QRect(text.left(), text.top(), text.width(), line), side, bm.elidedText(name, Qt::ElideRight, text.width()));
    // y follows the lines actually drawn: without an account the details move up to the second
    // line and leave no hole.
    int y = text.top() + line;
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    const QFontMetrics sm(small);
    p->setFont(small);
    if (button) {
        p->setPen(QColor(0x8A, 0x93, 0xA6));
        p->drawText(QRect(text.left(), y, text.width(), sm.height()), side, sm.elidedText(account.toString(), Qt::ElideRight, text.width()));
        y += sm.height();
    }
    p->setPen(QColor(0xA8, 0xB0, 0xC0));
    p->drawText(QRect(text.left(), y, text.width(), sm.height()), side,
                sm.elidedText(index.data(DealPartnersModel::detailsRole).toString(), Qt::ElideRight, text.width()));

    if (button) {
        const QRect b = buttonRect(option.rect, option.direction);
        QPainterPath bp;
        bp.addRoundedRect(QRectF(b), 8, 8);
        p->fillPath(bp, QColor(175, 139, 58));
        p->setFont(bold);
        p->setPen(QColor(0x1A, 0x1A, 0x1A));
        p->drawText(b, Qt::AlignCenter, buttonLabel());
    }
    p->restore();
}

// The button is only painted, so no widget receives the click. A release inside its rectangle on a
// row with an account emits the row number and returns true, which marks the event as handled; the
// rest goes to the base class.
bool DealPartnerDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease && index.data(DealPartnersModel::accountRole).isValid()) {
        // The cast is valid because the event type was tested first.
        const auto* me = static_cast<QMouseEvent*>(event);
        if (buttonRect(option.rect, option.direction).contains(me->position().toPoint())) {
            Q_EMIT newDealPressed(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// A given list, even an empty one, sets fixed_, and the screen then never subscribes to the
// provider or reloads.
DealPartnersScreen::DealPartnersScreen(di::ProviderContainer& container, bool lapsed, std::optional<std::vector<TradePartnerDto>> shown,
                                       QWidget* parent)
    : QWidget(parent), container_(container), lapsed_(lapsed), fixed_(shown.has_value()) {
    setObjectName(QStringLiteral("DealPartnersScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 12);
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(tr2(QStringLiteral("تعاملتُ معهم"), QStringLiteral("People I dealt with")), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    title->setFont(tf);
    bar->addWidget(title, 1);
    root->addLayout(bar);

    body_ = new QStackedWidget(this);
    loadingPage_ = new QWidget;
    auto* ll = new QVBoxLayout(loadingPage_);
    auto* spinner = new QProgressBar(loadingPage_);
    spinner->setObjectName(QStringLiteral("dealPartnersLoading"));
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(120);
    ll->addStretch();
    ll->addWidget(spinner, 0, Qt::AlignHCenter);
    ll->addStretch();
    QPushButton* retry = nullptr;
    errorPage_ = partnersMessage(u"cloud_off", tr2(QStringLiteral("تعذّر تحميل القائمة"), QStringLiteral("Could not load the list")),
                                 nullptr, &retry, tr2(QStringLiteral("حاول مرّة أخرى"), QStringLiteral("Try again")));
    errorPage_->setObjectName(QStringLiteral("dealPartnersError"));
    retry->setObjectName(QStringLiteral("dealPartnersRetry"));
    connect(retry, &QPushButton::clicked, this, &DealPartnersScreen::refresh);

    // The filter sits above the empty text and the list, not above the loading and error states.
    const auto filter = [this](QWidget* page) {
        auto* row = new QHBoxLayout;
        const std::pair<const char*, bool> chips[] = {{"dealPartnersAll", false}, {"dealPartnersLapsed", true}};
        for (const auto& [key, value] : chips) {
            auto* chip = new QPushButton(value ? tr2(QStringLiteral("لم يعودوا"), QStringLiteral("Not back")) : tr2(QStringLiteral("الكلّ"), QStringLiteral("All")),
                                         page);
            chip->setObjectName(QString::fromLatin1(key));
            chip->setCheckable(true);
            // Copied to a plain variable because a lambda may not capture a structured binding
            // before C++20.
            const bool v = value;
            connect(chip, &QPushButton::clicked, this, [this, v] { setLapsed(v); });
            chips_ << chip;
            row->addWidget(chip);
        }
        row->addStretch();
        return row;
    };
    emptyPage_ = new QWidget;
    auto* ec = new QVBoxLayout(emptyPage_);
    ec->setContentsMargins(0, 0, 0, 0);
    ec->addLayout(filter(emptyPage_));
    // The text stays empty here; showList() sets it to match the filter.
    QWidget* emptyMessage = partnersMessage(u"handshake", QString(), &emptyText_, nullptr, QString());
    emptyText_->setObjectName(QStringLiteral("dealPartnersEmptyText"));
    ec->addWidget(emptyMessage, 1);

    listPage_ = new QWidget;
    auto* lc = new QVBoxLayout(listPage_);
    lc->setContentsMargins(0, 0, 0, 0);
    auto* head = filter(listPage_);
    auto* reload = new QPushButton(listPage_);  // the desktop's pull-to-refresh
    symbols::setGlyph(reload, u"refresh", 20);
    reload->setObjectName(QStringLiteral("dealPartnersRefresh"));
    reload->setFlat(true);
    reload->setToolTip(tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")));
    connect(reload, &QPushButton::clicked, this, &DealPartnersScreen::refresh);
    head->addWidget(reload);
    lc->addLayout(head);
    explanation_ = new QLabel(listPage_);
    explanation_->setObjectName(QStringLiteral("dealPartnersExplanation"));
    explanation_->setWordWrap(true);
    explanation_->setStyleSheet(QStringLiteral("color: #A8B0C0;"));
    lc->addWidget(explanation_);
    list_ = new QListView(listPage_);
    list_->setObjectName(QStringLiteral("dealPartnersList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setResizeMode(QListView::Adjust);  // rows follow the width when the window narrows
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view may then measure one row and use that size for all, which holds because sizeHint()
    // ignores the index.
    list_->setUniformItemSizes(true);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    model_ = new DealPartnersModel;
    // A view does not take ownership of its model, so the screen is made its parent. The delegate
    // below is owned by the list in the same way.
    model_->setParent(this);
    list_->setModel(model_);
    auto* delegate = new DealPartnerDelegate(list_);
    list_->setItemDelegate(delegate);
    connect(delegate, &DealPartnerDelegate::newDealPressed, this, &DealPartnersScreen::openNewDeal);
    // The painted "new deal" of each partner by keys (Enter too) and for a screen reader.
    list_->setAccessibleName(tr2(QStringLiteral("شركاء الصفقات"), QStringLiteral("Deal partners")));
    // The first function lists a row's actions, and a row without an account has none. The second
    // ignores the action's name, since there is only one, and the third handles activating the row
    // itself.
    PaintedListAccess::attach(list_, {[](const QModelIndex& i) {
                                          std::vector<PaintedRowAction> out;
                                          const QVariant account = i.data(DealPartnersModel::accountRole);
                                          if (account.isValid()) out.push_back({QStringLiteral("dealPartnerNew_") + account.toString(), DealPartnerDelegate::buttonLabel()});
                                          return out;
                                      },
                                      [this](const QModelIndex& i, const QString&) { openNewDeal(i.row()); },
                                      [this](const QModelIndex& i) {
                                          if (i.data(DealPartnersModel::accountRole).isValid()) openNewDeal(i.row());
                                      }});
    lc->addWidget(list_, 1);

    body_->addWidget(loadingPage_);
    body_->addWidget(errorPage_);
    body_->addWidget(emptyPage_);
    body_->addWidget(listPage_);
    root->addWidget(body_, 1);

    // Comes last because showList() and show() use the model, the chips and the pages built above.
    if (shown) showList(*shown);
    else watch();
}

void DealPartnersScreen::setLapsed(bool lapsed) {
    // A checkable button flips itself when clicked, so pressing the chip that is already active
    // would leave it unchecked. Setting all chips again from lapsed_ undoes that, and nothing is
    // reloaded.
    if (lapsed == lapsed_) {
        for (QPushButton* chip : chips_) chip->setChecked((chip->objectName() == u"dealPartnersLapsed") == lapsed_);
        return;
    }
    // Changed first, since both the texts and the provider key are read from it. A fixed list is
    // not filtered: the same rows appear under the other explanation.
    lapsed_ = lapsed;
    if (fixed_) showList(model_->partners());
    else watch();
}

void DealPartnersScreen::watch() {
    // The old member goes once nothing watches it; the new one loads when first watched.
    sub_ = container_.listen<di::AsyncValue<std::vector<TradePartnerDto>>>(
        dealPartnersProvider(lapsed_), [this](const auto*, const di::AsyncValue<std::vector<TradePartnerDto>>& v) { show(v); }, true);
}

// Serves both the retry and the refresh button. Only the list for the current filter is
// invalidated, and the new result comes back through the subscription to show(). A fixed list has
// nothing to reload.
void DealPartnersScreen::refresh() {
    if (fixed_) return;
    container_.invalidate(dealPartnersProvider(lapsed_));
}

// An error wins over everything else. Loading shows the spinner only while there is no data, so a
// reload that still carries the former rows keeps them on screen.
void DealPartnersScreen::show(const di::AsyncValue<std::vector<TradePartnerDto>>& v) {
    if (v.hasError()) body_->setCurrentWidget(errorPage_);
    else if (v.isLoading() && !v.hasData()) body_->setCurrentWidget(loadingPage_);
    else if (const auto* partners = v.valueOrNull()) showList(*partners);
    else body_->setCurrentWidget(loadingPage_);
}

// The filter controls and texts are brought in line here, together with the rows, so they change
// when a list arrives and not at the moment the filter is pressed.
void DealPartnersScreen::showList(const std::vector<TradePartnerDto>& partners) {
    for (QPushButton* chip : chips_) chip->setChecked((chip->objectName() == u"dealPartnersLapsed") == lapsed_);
    emptyText_->setText(partnersEmptyText(lapsed_));
    explanation_->setText(partnersExplanation(lapsed_));
    model_->setPartners(partners);
    body_->setCurrentWidget(partners.empty() ? emptyPage_ : listPage_);
}

// Checks the row and the account itself, because it is reached from the painted button, from the
// keyboard and from row activation. A row number that no longer fits the model is ignored.
void DealPartnersScreen::openNewDeal(int row) {
    if (row < 0 || row >= int(model_->partners().size())) return;
    const TradePartnerDto& p = model_->partners()[std::size_t(row)];
    if (!p.account || p.account->isEmpty()) return;
    QList<QPair<QString, QString>> query{{QStringLiteral("withAccount"), *p.account}};
    const QString name = p.name.value_or(QString()).trimmed();
    // The name is optional for the form and is left out when blank. An account "KX-7Q4M2B" with
    // the name "  Mona Adel " gives withAccount "KX-7Q4M2B" and with "Mona Adel"; these are the
    // keys the CreateTradeScreen builder reads.
    if (!name.isEmpty()) query.append({QStringLiteral("with"), name});
    if (AppRouter* r = deal_nav::routerOf(container_)) r->pushNamed(QStringLiteral("trade-create"), {}, query);
}

// One member per filter value, so the full list and the lapsed one are fetched and invalidated
// separately.
const di::FutureProviderFamily<std::vector<TradePartnerDto>, bool> dealPartnersProvider{
    "dealPartnersProvider",
    [](di::Ref& ref, const bool& lapsed) { return ref.watch(tradeRepositoryProvider)->fetchPartners(lapsed); }, true};
