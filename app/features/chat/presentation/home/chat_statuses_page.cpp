/*
 * Shows the user's own status row followed by the contacts' groups, painted by a delegate instead
 * of built from widgets. The page is bound to the tray controller: each new tray is stored in
 * tray_, and rebuild() turns it into rows through rowsFor and resets the model. Clicks and the
 * accessibility action both end in activate(), which opens the add notice or the viewer. Rows are
 * sorted differently from the tray, so each contact row carries its tray index, and that index,
 * not the row number, goes to the viewer. After the viewer finishes, the controller is refreshed
 * and the new tray comes back through the same binding.
 */
#include "app/features/chat/presentation/home/chat_statuses_page.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_world.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/core/widgets/shaped_line.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_state_blocks.h"

namespace {
constexpr QRgb kStatusesGold = 0xFFAF8B3A;
constexpr QRgb kStatusesOnGold = 0xFF1B1206;
constexpr QRgb kStatusesGreen = 0xFF25D366;
constexpr int kStatusesPad = 16;

// Once the viewer is closed the tray catches up.
QCoro::Task<> chatStatusesViewer(QPointer<QWidget> context, ChatStatusViewerOpener open, std::vector<ChatStatusGroup> groups,
                                 int index, std::shared_ptr<ChatStatusController> controller) {
    // The context is a QPointer because the widget can be deleted while the viewer is open; it is
    // tested before use and again after the wait. The other arguments are taken by value, so they
    // live in the coroutine until it ends.
    if (!context) co_return;
    auto t = open(context, std::move(groups), index);
    co_await std::move(t);
    if (!context) co_return;
    auto r = controller->refresh();
    co_await std::move(r);
}

// Returns either an upper-case first character or the marker "icon:person" for a blank title. The
// painter recognises the "icon:" prefix and draws a symbol instead of text.
QString chatStatusesLetter(const QString& title) {
    const QString t = bidi::plain(title).trimmed();
    return t.isEmpty() ? QStringLiteral("icon:person") : t.left(1).toUpper();
}

// A subclass is needed because setViewportMargins is protected in QAbstractScrollArea.
class ChatStatusesListView : public QListView {
public:
    using QListView::QListView;
    // Room for the floating button under the last row, when the list runs down to it.
    void setRoomBelow(bool room) { setViewportMargins(0, 0, 0, room ? 88 : 0); }
};

QFont chatStatusesFont(const QFont& base, int px, bool bold) {
    QFont f = base;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}
}  // namespace

// The index is a position in tray.contacts. One outside the vector is ignored without a notice.
void openChatStatusGroup(QWidget* context, di::ProviderContainer& container, const ChatStatusTray& tray, int index) {
    if (index < 0 || index >= int(tray.contacts.size())) return;
    const ChatStatusViewerOpener open = container.read(chatStatusViewerProvider);
    if (!open) {
        showComingSoonNotice(context);
        return;
    }
    // The contacts are copied into the coroutine, so the caller's tray may be replaced while the
    // viewer is open. Nobody waits for the task; the coroutine runs on after the Task object is
    // destroyed.
    auto t = chatStatusesViewer(QPointer<QWidget>(context), open, tray.contacts, index,
                                container.read(chatStatusControllerProvider.notifier));
    Q_UNUSED(t);
}

void showChatStatusAddSheet(QWidget* context, di::ProviderContainer&) { showComingSoonNotice(context); }

namespace chat_statuses {

// The own row comes first in any case, and a null tray gives that row alone. Then come groups with
// something unseen, then seen ones, each part in tray order: for A seen, B unseen, C seen the rows
// are own, B, A, C with tray indexes 1, 0, 2 after the own row.
std::vector<ChatStatusesRow> rowsFor(const QString& myName, const ChatStatusTray* tray) {
    std::vector<ChatStatusesRow> rows;
    ChatStatusesRow mine;
    mine.kind = ChatStatusesRow::Kind::mine;
    mine.title = myName.trimmed().isEmpty() ? tr2(QStringLiteral("حالتي"), QStringLiteral("My status")) : bidi::isolate(myName.trimmed());
    mine.subtitle = tr2(QStringLiteral("حالتي · أضف حالة"), QStringLiteral("My status · Add a status"));
    mine.avatarLetter = chatStatusesLetter(myName);
    mine.spoken = bidi::plain(mine.title) + tr2(QStringLiteral("، "), QStringLiteral(", ")) + mine.subtitle;
    rows.push_back(std::move(mine));
    if (!tray) return rows;
    for (const bool unseenPart : {true, false}) {
        for (std::size_t i = 0; i < tray->contacts.size(); ++i) {
            const ChatStatusGroup& g = tray->contacts[i];
            // The first pass has unseenPart true and skips seen groups; the second has it false
            // and skips the others. Each group therefore gets exactly one row.
            if (g.allSeen == unseenPart) continue;
            ChatStatusesRow row;
            row.trayIndex = int(i);
            row.authorId = g.author.publicAccountId;
            const QString name = g.author.displayName.value_or(QString()).trimmed();
            // Without a usable name the author id stands in as the title, laid out left to right
            // even in an Arabic row.
            row.title = name.isEmpty() ? bidi::ltr(g.author.publicAccountId) : bidi::isolate(name);
            row.fresh = !g.allSeen;
            row.subtitle = row.fresh ? tr2(QStringLiteral("تحديثات جديدة"), QStringLiteral("New updates"))
                                     : tr2(QStringLiteral("شوهدت كلها"), QStringLiteral("All seen"));
            row.avatarLetter = chatStatusesLetter(name.isEmpty() ? g.author.publicAccountId : name);
            row.ring = chatStatusRingColors(g);
            // Screen readers get title and state as one phrase, such as "Mona Adel, New updates".
            row.spoken = bidi::plain(row.title) + tr2(QStringLiteral("، "), QStringLiteral(", ")) + row.subtitle;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

QString myName(di::ProviderContainer& container) {
    QString name;
    if (const std::optional<AuthUser> user = container.read(currentUserProvider)) name = user->displayName.trimmed();
    // "dev": the session's stand-in name gives way to the person's one name, as on every other page.
    if (const std::shared_ptr<SampleWorld> world = container.read(sampleWorldProvider); world && isGenericDisplayName(name))
        name = world->displayName();
    // A generic name is returned as empty, which rowsFor turns into the title "My status" and the
    // person icon.
    return isGenericDisplayName(name) ? QString() : name;
}

}  // namespace chat_statuses

void ChatStatusesModel::setRows(std::vector<ChatStatusesRow> rows) {
    // A full reset makes the view forget its current index, which is why rebuild() saves and
    // restores it. The rows' cached layouts go away with the old rows.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A list has no children, so a valid parent must report zero rows.
int ChatStatusesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ChatStatusesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const ChatStatusesRow& r = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return bidi::plain(r.title);
    case Qt::AccessibleTextRole: return r.spoken;
    case KindRole: return int(r.kind);
    case TrayIndexRole: return r.trayIndex;
    default: return {};
    }
}

// Shaped text kept on a row between paints, together with the inputs it was made from. The
// starting width of -1 matches no real row.
struct ChatStatusesRowLayout {
    int width = -1;
    bool rtl = false;
    bool english = false;
    QFont base;
    ShapedLine letter, title, subtitle;
};

QSize ChatStatusesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kRowHeight);
}

void ChatStatusesDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast is unchecked: this delegate works only on a view whose model is a ChatStatusesModel
    // itself, not a proxy around one.
    const auto* model = static_cast<const ChatStatusesModel*>(index.model());
    const ChatStatusesRow& row = model->rowAt(index.row());
    const QRect r = option.rect;
    const bool rtl = option.direction == Qt::RightToLeft;
    const Qt::LayoutDirection dir = rtl ? Qt::RightToLeft : Qt::LeftToRight;
    const int side = ChatAvatarDiscs::kSide;
    const int textStart = kStatusesPad + side + 12;
    // The dot of something new sits at the end, as the tab's does on its icon.
    const int textEnd = r.width() - kStatusesPad - (row.fresh ? 20 : 0);
    // Shaping is costly, so it is repeated only when width, direction, font or language differs
    // from the stored values. Anything else that comes to affect the shaped text must join this
    // test.
    if (!row.layout || row.layout->width != r.width() || row.layout->rtl != rtl || row.layout->base != p->font() ||
        row.layout->english != RuntimeLocalizations::isEnglish()) {
        auto L = std::make_shared<ChatStatusesRowLayout>();
        L->width = r.width();
        L->rtl = rtl;
        L->english = RuntimeLocalizations::isEnglish();
        L->base = p->font();
        // For an "icon:" marker the letter stays empty, and the drawing code below takes that as
        // the sign to paint a symbol.
        if (!row.avatarLetter.startsWith(QLatin1String("icon:")))
            L->letter = ShapedLine(row.avatarLetter, chatStatusesFont(p->font(), 18, true), dir);
        // A very narrow row could make this negative, so it is held at zero.
        const int w = std::max(0, textEnd - textStart);
        L->title = ShapedLine(row.title, chatStatusesFont(p->font(), 15, true), dir, w);
        L->subtitle = ShapedLine(row.subtitle, chatStatusesFont(p->font(), 13, false), dir, w);
        row.layout = std::move(L);
    }
    const ChatStatusesRowLayout& L = *row.layout;
    // A box laid out from the start edge, mirrored onto the row's direction.
    const auto box = [&](int x, int y, int w, int h) {
        QRect b(r.left() + x, r.top() + y, w, h);
        // Mirrors the box inside the row. In a row from 0 to 359, a 48 wide box at x 16 ends at
        // 63; its left edge moves to 359 - 63 = 296, so it ends at 343, again 16 from the edge.
        if (rtl) b.moveLeft(r.left() + (r.right() - b.right()));
        return b;
    };
    // AlignAbsolute stops Qt from swapping left and right a second time for right-to-left text,
    // since the side is already chosen here.
    const Qt::Alignment startSide = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver) p->fillRect(r, ChatAppColors::surface());
    const QRect avatar = box(kStatusesPad, (r.height() - side) / 2, side, side);
    p->drawPixmap(avatar.topLeft(), discs_.disc(row.ring, p->device()->devicePixelRatioF()));
    // A ring takes up the outer part of the disc, so the face shrinks to stay inside it. The own
    // row has no ring and uses the full side.
    const int inset = row.ring.empty() ? 0 : ChatAvatarDiscs::kRingInset;
    const QRect face = avatar.adjusted(inset, inset, -inset, -inset);
    p->setPen(ChatAppColors::accentSoft());
    // mid(5) cuts the "icon:" prefix, so "icon:person" asks the icon set for "person".
    if (L.letter.isEmpty())
        symbols::paint(*p, QStringView(row.avatarLetter).mid(5), QRectF(QPointF(QRectF(face).center()) - QPointF(12, 12), QSizeF(24, 24)),
                       ChatAppColors::accentSoft());
    else
        L.letter.draw(p, face, Qt::AlignHCenter);
    if (row.kind == ChatStatusesRow::Kind::mine) {
        // The own avatar carries the add mark at its bottom end corner.
        const QRect badge = box(kStatusesPad + side - 18, (r.height() - side) / 2 + side - 18, 20, 20);
        // An outline in the page's background colour separates the badge from the avatar beneath
        // it.
        p->setPen(QPen(ChatAppColors::background(), 2));
        p->setBrush(QColor::fromRgba(kStatusesGold));
        p->drawEllipse(badge);
        symbols::paint(*p, u"add", QRectF(badge).adjusted(3, 3, -3, -3), QColor::fromRgba(kStatusesOnGold));
    }

    p->setPen(ChatAppColors::textPrimary());
    L.title.draw(p, box(textStart, 14, std::max(0, textEnd - textStart), 22), startSide);
    p->setPen(ChatAppColors::textSecondary());
    L.subtitle.draw(p, box(textStart, 38, std::max(0, textEnd - textStart), 20), startSide);
    if (row.fresh) {
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(kStatusesGreen));
        // The dot fills the last 10 of the 20 pixels reserved in textEnd, which leaves a gap of 10
        // after the text.
        p->drawEllipse(box(r.width() - kStatusesPad - 10, (r.height() - 10) / 2, 10, 10));
    }
    // No divider is drawn under the last row. The others start at the text's edge and run to the
    // far side, mirrored for right-to-left.
    if (index.row() + 1 < model->rowCount()) {
        p->setPen(QPen(ChatAppColors::divider(), 1));
        const int x0 = rtl ? r.left() : r.left() + textStart, x1 = rtl ? r.right() - textStart : r.right();
        p->drawLine(x0, r.bottom(), x1, r.bottom());
    }
    p->restore();
}

ChatStatusesPage::ChatStatusesPage(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("ChatStatusesPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    model_ = new ChatStatusesModel(this);
    list_ = new ChatStatusesListView(this);
    list_->setObjectName(QStringLiteral("chatStatusesList"));
    list_->setModel(model_);
    list_->setItemDelegate(new ChatStatusesDelegate(list_));
    // Without tracking, the view gets mouse moves only while a button is held, and the hover fill
    // in paint would not follow the pointer.
    list_->setMouseTracking(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& i) { activate(i.row()); });
    PaintedListAccess::attach(list_, {{}, {}, [this](const QModelIndex& i) { activate(i.row()); }, {},
                                      tr2(QStringLiteral("الحالات"), QStringLiteral("Statuses"))});
    layout->addWidget(list_, 1);
    empty_ = new ChatEmptyState(tr2(QStringLiteral("الحالات"), QStringLiteral("Statuses")),
                                tr2(QStringLiteral("ستظهر حالات جهات اتصالك هنا."), QStringLiteral("Your contacts' statuses will appear here.")),
                                QStringLiteral("donut_large"), this);
    layout->addWidget(empty_, 1);
    followChatLook(this, [this] { restyle(); });
    // Bound last, because the callback runs rebuild(), which needs model_, list_ and empty_ to
    // exist.
    di::bindTo<std::optional<ChatStatusTray>>(bindings_, container, chatStatusControllerProvider,
                                              [this](const std::optional<ChatStatusTray>& tray) {
                                                  tray_ = tray;
                                                  rebuild();
                                              });
}

// isHidden() reports the block's own flag, so the answer holds even while the page itself is not
// on screen. isVisible() would be false then.
bool ChatStatusesPage::showingEmptyText() const { return !empty_->isHidden(); }

void ChatStatusesPage::rebuild() {
    // The current row stays on the same person when the tray answers again.
    std::optional<QString> keep;
    // Read before setRows, since the reset invalidates the index. The row is remembered by author
    // id because its number can change once a group is seen; the own row has an empty id and finds
    // itself again that way.
    if (const QModelIndex at = list_->currentIndex(); at.isValid()) keep = model_->rowAt(at.row()).authorId;
    model_->setRows(chat_statuses::rowsFor(chat_statuses::myName(container_), tray_ ? &*tray_ : nullptr));
    for (int i = 0; keep && i < model_->rowCount(); ++i)
        if (model_->rowAt(i).authorId == *keep) setCurrentRowQuietly(list_, model_->index(i));
    // The own row is always there, so more than one row means at least one contact group.
    const bool groups = model_->rowCount() > 1;
    empty_->setVisible(!groups);
    static_cast<ChatStatusesListView*>(list_)->setRoomBelow(groups);
    if (groups) {
        // Undoes setFixedHeight from the other branch, which sets both the minimum and the
        // maximum. Resetting only one would leave the list stuck at one row or unable to shrink.
        list_->setMinimumHeight(0);
        list_->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // The own row alone, the empty text under it.
        list_->setFixedHeight(ChatStatusesDelegate::kRowHeight);
    }
}

void ChatStatusesPage::restyle() {
    // The palette, not a style sheet: a styled background leaves the viewport see-through.
    QPalette pal = list_->palette();
    pal.setColor(QPalette::Base, ChatAppColors::background());
    list_->setPalette(pal);
    list_->viewport()->setAutoFillBackground(true);
    // Rows take their colours while being painted, so a repaint is enough and the model stays as
    // it is.
    list_->viewport()->update();
}

void ChatStatusesPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The own name may have changed (the account page) or the language with it.
    rebuild();
}

void ChatStatusesPage::activate(int row) {
    // An invalid model index has row -1, which is turned away here along with rows that no longer
    // exist.
    if (row < 0 || row >= model_->rowCount()) return;
    const ChatStatusesRow& r = model_->rowAt(row);
    if (r.kind == ChatStatusesRow::Kind::mine) {
        showChatStatusAddSheet(this, container_);
        return;
    }
    // The rows were built from this same tray_, so trayIndex still points at the group shown in
    // the row.
    if (tray_) openChatStatusGroup(this, container_, *tray_, r.trayIndex);
}
