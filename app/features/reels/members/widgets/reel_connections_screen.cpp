/*
 * Shows waiting connection requests above existing connections in one flat list, and lets the user
 * answer a request or open a person's page. Data runs one way: reload() starts fetch(), which
 * hands the lists to the model, where connectionRowsOf() flattens them into the rows the delegate
 * paints. Taps go back through the view to hit(), which either opens a page or starts answer(); a
 * successful answer reloads. The model's busy set ties these together, as hit() fills it, the
 * delegate greys by it and setLists() clears it. Both network steps are static coroutines that
 * recheck the screen after waiting.
 */
#include "app/features/reels/members/widgets/reel_connections_screen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"

namespace {

// Where the two buttons of an incoming row lie, in view coordinates. They are painted shapes and
// not widgets, so painting and hit testing must both take their rectangles from
// connectionButtonsIn().
struct ConnectionButtons {
    QRectF accept, decline;
};

// Lays the buttons out from the trailing edge, then passes them through the mirroring for `dir`.
// For a row from x 0 to 400 the unmirrored accept spans 304 to 384 and decline 224 to 296, with a
// gap of 8 between them. Changing a width or gap here also means changing `textEnd` in paint(),
// which repeats these numbers.
ConnectionButtons connectionButtonsIn(const QRectF& row, Qt::LayoutDirection dir) {
    const MirroredGeometry g(dir, row);
    const qreal end = row.right() - 16;
    return {g.rect(QRectF(end - 80, row.center().y() - 16, 80, 32)), g.rect(QRectF(end - 80 - 8 - 72, row.center().y() - 16, 72, 32))};
}

class ConnectionsDelegate : public QStyledItemDelegate {
public:
    // The callback repaints the viewport when a picture changes, so an avatar that was not ready
    // at the first paint can still appear.
    ConnectionsDelegate(ReelConnectionsModel* model, std::shared_ptr<ImageCache> images, QListView* view)
        : QStyledItemDelegate(view), model_(model), pictures_(std::move(images), [view] { view->viewport()->update(); }) {}
    // The heights match the fixed offsets in paint(): a header's 16 px text line starts 16 px down
    // and leaves 4 below, and a person's 40 px avatar has 10 above and below.
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        return {o.rect.width(), model_->row(i.row()).kind == ConnectionRowKind::header ? 36 : 60};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const ConnectionRow& r = model_->row(i.row());
        const QRectF row = o.rect;
        const MirroredGeometry g(o.direction, row);
        QFont f = p->font();
        if (r.kind == ConnectionRowKind::header) {
            f.setPixelSize(12);
            f.setBold(true);
            p->setFont(f);
            p->setPen(member_look::kMuted);
            p->drawText(g.rect(QRectF(row.left() + 16, row.top() + 16, row.width() - 32, 16)), g.horizontal(Qt::AlignLeading) | Qt::AlignVCenter, r.title);
            // The header branch leaves early, so it needs its own restore() to balance the save()
            // above.
            p->restore();
            return;
        }
        const QRectF avatar = g.rect(QRectF(row.left() + 16, row.center().y() - 20, 40, 40));
        if (r.person.avatarUrl) {
            member_look::paintAvatar(*p, avatar, r.person.displayName, pictures_.get(r.person.avatarUrl));
        } else {
            p->setPen(Qt::NoPen);
            p->setBrush(member_look::kSurface);
            p->drawEllipse(avatar);
            symbols::paint(*p, u"person", avatar.adjusted(9, 9, -9, -9), member_look::kMuted);
        }
        // An incoming name stops 8 px short of the decline button. In a row 400 wide it ends at
        // 216 and, starting at 68, has 148 px before it is elided; a connected name runs on to
        // 384.
        const qreal textEnd = r.kind == ConnectionRowKind::incoming ? row.right() - 16 - 80 - 8 - 72 - 8 : row.right() - 16;
        const QRectF name = g.rect(QRectF(row.left() + 68, row.top(), textEnd - row.left() - 68, row.height()));
        f.setPixelSize(14);
        f.setBold(true);
        p->setFont(f);
        p->setPen(member_look::kText);
        p->drawText(name, g.horizontal(Qt::AlignLeading) | Qt::AlignVCenter, QFontMetricsF(f).elidedText(r.person.displayName, Qt::ElideRight, name.width()));
        if (r.kind == ConnectionRowKind::incoming) {
            // Busy buttons are still drawn, just greyed; the tap itself is turned down in hit().
            const bool busy = model_->busy.contains(r.person.userId);
            const ConnectionButtons b = connectionButtonsIn(row, o.direction);
            p->setPen(Qt::NoPen);
            p->setBrush(busy ? QColor(0x4A, 0x45, 0x50) : member_look::kGold);
            p->drawRoundedRect(b.accept, 16, 16);
            f.setPixelSize(13);
            p->setFont(f);
            p->setPen(busy ? QColor(0x8A, 0x85, 0x90) : member_look::kGround);
            p->drawText(b.accept, Qt::AlignCenter, tr2(QStringLiteral("قبول"), QStringLiteral("Accept")));
            p->setPen(busy ? QColor(0x6A, 0x65, 0x70) : member_look::kGold);
            p->drawText(b.decline, Qt::AlignCenter, tr2(QStringLiteral("رفض"), QStringLiteral("Decline")));
        }
        p->restore();
    }

private:
    ReelConnectionsModel* model_;
    // Mutable because paint() is const yet asks it for pictures.
    mutable MemberPictures pictures_;
};

class ConnectionsView : public QListView {
public:
    ConnectionsView(ReelConnectionsScreen* screen, QWidget* parent) : QListView(parent), screen_(screen) {}

protected:
    // Turns a left-button release into a row and the part of it that was hit. The test is geometry
    // alone and does not look at the kind of row, so a connected row can report accept or decline
    // too; hit() sorts that out.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QListView::mouseReleaseEvent(e);
        const QModelIndex i = indexAt(e->position().toPoint());
        if (!i.isValid() || e->button() != Qt::LeftButton) return;
        const ConnectionButtons b = connectionButtonsIn(visualRect(i), layoutDirection());
        const QPointF at = e->position();
        screen_->hit(i.row(), b.accept.contains(at) ? ConnectionHit::accept : b.decline.contains(at) ? ConnectionHit::decline : ConnectionHit::row);
    }

private:
    ReelConnectionsScreen* screen_;
};

}  // namespace

// A section without people gets no header. Two requests and three connections make 1 + 2 + 1 + 3 =
// 7 rows, and two empty lists make none.
std::vector<ConnectionRow> connectionRowsOf(const ReelConnections& lists) {
    std::vector<ConnectionRow> rows;
    if (!lists.incoming.empty()) {
        rows.push_back({ConnectionRowKind::header, tr2(QStringLiteral("طلبات تنتظر ردّك"), QStringLiteral("Waiting for your answer")), {}});
        for (const auto& p : lists.incoming) rows.push_back({ConnectionRowKind::incoming, {}, p});
    }
    if (!lists.connections.empty()) {
        rows.push_back({ConnectionRowKind::header, tr2(QStringLiteral("المتواصلون معي"), QStringLiteral("Connected with me")), {}});
        for (const auto& p : lists.connections) rows.push_back({ConnectionRowKind::connected, {}, p});
    }
    return rows;
}

void ReelConnectionsModel::setLists(const ReelConnections& lists) {
    beginResetModel();
    rows_ = connectionRowsOf(lists);
    // A successful answer() never takes its own id out, so this is what ends its busy state.
    busy.clear();
    endResetModel();
}

QVariant ReelConnectionsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const ConnectionRow& r = row(index.row());
    return r.kind == ConnectionRowKind::header ? r.title : r.person.displayName;
}

ReelConnectionsScreen::ReelConnectionsScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("ReelConnectionsScreen"));
    // A plain QWidget subclass needs this attribute to paint a style sheet background; the id
    // selector below keeps that background off the children.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ReelConnectionsScreen{background:%1;}").arg(member_look::kGround.name()));
    // Must come before the back glyph is chosen, as that reads layoutDirection(). The list
    // inherits the direction and uses it to place its buttons.
    setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    auto* back = new QPushButton(this);
    back->setFixedSize(40, 40);
    symbols::setGlyph(back, symbols::backName(layoutDirection()), 22);
    back->setAccessibleName(tr2(QStringLiteral("العودة"), QStringLiteral("Back")));
    back->setStyleSheet(QStringLiteral("QPushButton{color:#F2F0F5;background:transparent;border:none;}"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        auto router = container_.read(goRouterProvider);
        if (router->canPop()) router->pop();
    });
    bar->addWidget(back);
    bar->addWidget(member_look::label(tr2(QStringLiteral("تواصلي"), QStringLiteral("My connections")), 18, true, member_look::kText, this), 1);
    auto* refresh = new QPushButton(this);
    refresh->setObjectName(QStringLiteral("reelConnectionsRefresh"));
    refresh->setFixedSize(40, 40);
    symbols::setGlyph(refresh, u"refresh", 22);
    refresh->setAccessibleName(tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")));
    refresh->setStyleSheet(QStringLiteral("QPushButton{color:#F2F0F5;background:transparent;border:none;}"));
    connect(refresh, &QAbstractButton::clicked, this, &ReelConnectionsScreen::reload);
    bar->addWidget(refresh);
    col->addLayout(bar);
    // Pages are switched by number, so the order they are added in matters: 0 spinner, 1 retry, 2
    // empty message, 3 list.
    pages_ = new QStackedWidget(this);
    auto* spin = new QWidget(pages_);
    (new QVBoxLayout(spin))->addWidget(new MemberSpinner(28, spin), 0, Qt::AlignCenter);
    pages_->addWidget(spin);
    auto* failed = new QWidget(pages_);
    auto* retry = member_look::pillButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), false, failed);
    retry->setObjectName(QStringLiteral("reelConnectionsRetry"));
    connect(retry, &QAbstractButton::clicked, this, &ReelConnectionsScreen::reload);
    (new QVBoxLayout(failed))->addWidget(retry, 0, Qt::AlignCenter);
    pages_->addWidget(failed);
    empty_ = member_look::label(tr2(QStringLiteral("لا تواصل بعد. افتح صفحة أيّ فارس واضغط «تواصل»."),
                                    QStringLiteral("No connections yet. Open any Knight's page and tap «Connect».")),
                                14, false, member_look::kMuted, pages_);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(32, 0, 32, 0);
    pages_->addWidget(empty_);
    list_ = new ConnectionsView(this, pages_);
    list_->setObjectName(QStringLiteral("reelConnectionsList"));
    model_ = new ReelConnectionsModel(list_);
    list_->setModel(model_);
    list_->setItemDelegate(new ConnectionsDelegate(model_, container_.read(imageCacheProvider), list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    list_->viewport()->setAutoFillBackground(false);
    pages_->addWidget(list_);
    col->addWidget(pages_, 1);
    // Comes last because it works on the pages and the model built above.
    reload();
}

// Gives the empty message while that page shows; loading, failure and a filled list all give an
// empty string.
QString ReelConnectionsScreen::stateText() const { return pages_->currentIndex() == 2 ? empty_->text() : QString(); }

void ReelConnectionsScreen::reload() {
    // The old lists stay on screen until the new ones arrive.
    if (!hasLists_) pages_->setCurrentIndex(0);
    // The screen may be destroyed during the request, so the coroutine gets a guarded pointer to
    // it and its own share of the repository.
    fetch(QPointer<ReelConnectionsScreen>(this), container_.read(zenvarRepositoryProvider));
}

// Any exception leaves `lists` unset, and that alone marks a failure. Two empty lists are a
// success and lead to the empty page.
QCoro::Task<> ReelConnectionsScreen::fetch(QPointer<ReelConnectionsScreen> self, std::shared_ptr<ZenvarRepository> repo) {
    std::optional<ReelConnections> lists;
    try {
        lists = co_await repo->fetchConnections();
    } catch (...) {
    }
    if (!self) co_return;
    if (!lists) {
        // A failed refresh replaces even lists that were on screen with the retry page. Clearing
        // the flag makes the next reload() show the spinner instead of leaving the retry button
        // up.
        self->hasLists_ = false;
        self->pages_->setCurrentIndex(1);
        co_return;
    }
    self->hasLists_ = true;
    self->model_->setLists(*lists);
    self->pages_->setCurrentIndex(lists->incoming.empty() && lists->connections.empty() ? 2 : 3);
}

void ReelConnectionsScreen::hit(int row, ConnectionHit what) {
    if (row < 0 || row >= model_->rowCount()) return;
    // A copy, so the person's id does not depend on the model keeping its present rows.
    const ConnectionRow r = model_->row(row);
    if (r.kind == ConnectionRowKind::header) return;
    // Accept and decline count on incoming rows alone; on a connected row the same spot opens the
    // person's page. The rest of an incoming row opens it as well, even while its answer is under
    // way.
    if (r.kind == ConnectionRowKind::incoming && what != ConnectionHit::row) {
        if (model_->busy.contains(r.person.userId)) return;
        // Marked before the request starts, so a second tap on either button is dropped by the
        // check above.
        model_->busy.insert(r.person.userId);
        list_->viewport()->update();
        answer(QPointer<ReelConnectionsScreen>(this), container_.read(zenvarRepositoryProvider), r.person.userId, what == ConnectionHit::accept);
        return;
    }
    container_.read(goRouterProvider)->push(AppRoutes::knightPagePath(r.person.userId));
}

// Sends the answer and keeps the outcome in `failure`, where an empty text means success; every
// failing path must therefore set a text. The screen is touched only after the guard has been
// checked.
QCoro::Task<> ReelConnectionsScreen::answer(QPointer<ReelConnectionsScreen> self, std::shared_ptr<ZenvarRepository> repo, QString userId, bool accept) {
    QString failure;
    try {
        co_await repo->answerConnection(userId, accept);
    } catch (const ConnectRefused& refused) {
        failure = refused.blocked ? tr2(QStringLiteral("لا يمكن التواصل مع هذا الفارس."), QStringLiteral("You can't connect with this Knight."))
                                  : tr2(QStringLiteral("تعذّر الآن، حاول بعد قليل."), QStringLiteral("Couldn't do that now, try again shortly."));
    } catch (...) {
        failure = tr2(QStringLiteral("تعذّر الآن، حاول بعد قليل."), QStringLiteral("Couldn't do that now, try again shortly."));
    }
    if (!self) co_return;
    if (failure.isEmpty()) {
        // The row stays off until the reloaded lists replace it.
        self->reload();
        co_return;
    }
    // After a failure the lists are not reloaded, so the id is removed by hand and the buttons
    // work again for another try.
    self->model_->busy.remove(userId);
    self->list_->viewport()->update();
    showAppSnack(self, failure);
}
