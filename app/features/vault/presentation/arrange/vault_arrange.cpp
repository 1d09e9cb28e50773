/*
 * Lets the user reorder folders and papers by arrows or by dragging, then sends the new order to
 * the repository. The state owns both lists and announces a load or a move with changed(); the
 * screen answers by rebuilding the model's rows, which the delegate draws from the same lists.
 * Presses and drops in the view never edit rows: they call the state's move methods with an index
 * into one list, and the rebuilt rows follow. Loading and saving are coroutines, so they work on
 * copies and check that their owner still lives before touching it again.
 */
#include "app/features/vault/presentation/arrange/vault_arrange.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/data/vault_view_prefs.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/states/vault_state_stack.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// startRowDrag() writes this format and vaultArrangeDragged() reads it back; both must agree on
// its text, a kind and a list index such as "folder:2".
constexpr const char* kVaultArrangeMime = "application/x-vault-arrange-row";
// Fits the 48 px square that paint() places 8 px below the row's top: 8 + 48 + 8 = 64.
constexpr int kVaultArrangeRowHeight = 64;
// Side of each square button. Three of them and the 8 px end margin take 116 px of a row in
// partRect().
constexpr int kVaultArrangeButton = 36;

// Every kind but folder becomes "paper", so only movable rows may get here; mousePressEvent()
// filters the kind before it starts a drag or a hold.
QString vaultArrangeKindName(VaultArrangeModel::Kind k) {
    return k == VaultArrangeModel::Kind::folder ? QStringLiteral("folder") : QStringLiteral("paper");
}

template <class T>
bool vaultArrangeMove(std::vector<T>& list, int from, int to) {
    const int n = int(list.size());
    if (from < 0 || from >= n || to < 0 || to >= n) return false;
    T row = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    // The erase has closed the old place, so the target is the row's final index: in A B C D,
    // moving 0 to 2 leaves B C D and then gives B C A D. A target of n - 1 inserts at the end,
    // which is still a valid position.
    list.insert(list.begin() + to, std::move(row));
    return true;
}
}  // namespace

// Gaps are counted while the dragged row is still in the list, but the move wants its final index.
// In a list of four, row 1 dropped in gap 4 ends at 3, the last place; gaps 1 and 2 both touch the
// row itself and give 1.
int vaultArrangeDropIndex(int oldIndex, int gapIndex) { return gapIndex > oldIndex ? gapIndex - 1 : gapIndex; }

// --- state ---

VaultArrangeState::VaultArrangeState(std::shared_ptr<VaultRepository> repo, std::shared_ptr<VaultViewPrefs> prefs,
                                     std::shared_ptr<VaultChanged> changes, std::optional<QString> folderId, QObject* parent)
    : QObject(parent), repo_(std::move(repo)), prefs_(std::move(prefs)), changes_(std::move(changes)), folderId_(std::move(folderId)) {}

// Reads everything into locals through copied members, since the state can be destroyed at each
// await. An error is not thrown to the caller but kept in loadError_, and changed() is emitted
// either way.
QCoro::Task<> VaultArrangeState::load() {
    QPointer<VaultArrangeState> self(this);
    std::shared_ptr<VaultRepository> repo = repo_;
    const std::optional<QString> folderId = folderId_;
    try {
        auto h = repo->home();
        const VaultHome home = co_await std::move(h);
        std::vector<VaultFolder> folders = VaultTree(home.folders).under(folderId);
        // At the top level no papers are read and this stays an empty list, not an unset one, so
        // loaded() still becomes true.
        std::vector<VaultItem> papers;
        if (folderId) {
            std::optional<int> offset;
            do {
                VaultItemsQuery q;
                q.folderId = folderId;
                q.sort = VaultSort::mine;
                q.offset = offset;
                auto t = repo->items(q);
                VaultItemsPage page = co_await std::move(t);
                for (VaultItem& i : page.items) papers.push_back(std::move(i));
                // An unset next offset ends the loop. The limit is tested only between whole
                // pages: with pages of 200 the loop stops at 600 papers, and none are cut off.
                offset = page.nextOffset;
            } while (offset && int(papers.size()) < kVaultArrangePaperLimit);
        }
        if (!self) co_return;
        // Both lists are set together, after all reads succeeded, so no listener sees one without
        // the other. A failed load leaves the earlier lists as they were.
        folders_ = std::move(folders);
        papers_ = std::move(papers);
        loadError_ = nullptr;
    } catch (...) {
        if (!self) co_return;
        loadError_ = std::current_exception();
    }
    Q_EMIT changed();
}

// Does nothing before the first load or when an index is refused. Otherwise the flag tells save()
// to send this list, and the signal brings the rows up to date before this returns.
void VaultArrangeState::moveFolder(int from, int to) {
    if (!folders_ || !vaultArrangeMove(*folders_, from, to)) return;
    foldersMoved_ = true;
    Q_EMIT changed();
}

void VaultArrangeState::moveItem(int from, int to) {
    if (!papers_ || !vaultArrangeMove(*papers_, from, to)) return;
    papersMoved_ = true;
    Q_EMIT changed();
}

// Sends each moved list as the full sequence of its ids, then announces the change to the rest of
// the vault. The error is carried out of the try block so that saving_ can be reset before it is
// rethrown.
QCoro::Task<bool> VaultArrangeState::save() {
    if (saving_) co_return false;
    // Set before the first await, so a second call made while requests run returns false at once;
    // the signal lets the screen refresh its button.
    saving_ = true;
    Q_EMIT changed();
    QPointer<VaultArrangeState> self(this);
    std::shared_ptr<VaultRepository> repo = repo_;
    std::shared_ptr<VaultViewPrefs> prefs = prefs_;
    std::shared_ptr<VaultChanged> changes = changes_;
    const std::optional<QString> folderId = folderId_;
    const bool foldersMoved = foldersMoved_;
    const bool papersMoved = papersMoved_;
    // The ids are collected before any await: what this save sends is the order at the moment it
    // was called.
    QStringList folderIds, paperIds;
    if (folders_)
        for (const VaultFolder& f : *folders_) folderIds << f.id;
    if (papers_)
        for (const VaultItem& i : *papers_) paperIds << i.id;
    std::exception_ptr failure;
    try {
        if (foldersMoved) {
            auto t = repo->orderFolders(folderIds);
            co_await std::move(t);
        }
        // Folders and papers are separate requests. If this one fails after the folders went
        // through, both flags are still set and the next save sends both lists again.
        if (papersMoved) {
            auto t = repo->orderItems(paperIds);
            co_await std::move(t);
        }
        // The folder now shows its papers in the new order.
        if (folderId && papersMoved && prefs) {
            // The view mode is written along with the sort, so the stored one is read first and
            // passed back; list is used when none was stored.
            auto r = prefs->read(*folderId);
            const VaultViewPref pref = co_await std::move(r);
            auto w = prefs->write(*folderId, VaultSort::mine, pref.view.value_or(VaultViewMode::list));
            co_await std::move(w);
        }
        // Reached only when every step above succeeded.
        if (changes) changes->bump();
    } catch (...) {
        failure = std::current_exception();
    }
    // Once the state is gone there is nothing to reset, and a failure is dropped here instead of
    // being thrown.
    if (!self) co_return false;
    if (failure) {
        saving_ = false;
        Q_EMIT changed();
        std::rethrow_exception(failure);
    }
    // saving_ stays true after a success, so canSave() remains false while the page closes.
    co_return true;
}

// --- model ---

VaultArrangeModel::VaultArrangeModel(const VaultArrangeState* state, QObject* parent) : QAbstractListModel(parent), state_(state) {}

// Lays the lists out as flat rows. Two folders and one paper give seven: hint, heading, folder 0,
// folder 1, heading, paper 0, end. An empty list gets no heading, and with both empty there are no
// rows at all.
void VaultArrangeModel::rebuild() {
    beginResetModel();
    rows_.clear();
    if (state_->loaded()) {
        const int nf = int(state_->folders()->size());
        const int np = int(state_->papers()->size());
        if (nf + np > 0) {
            rows_.push_back({Kind::hint, -1, 0,
                             tr2(QStringLiteral("اضغط مطوّلًا على أيّ سطر واسحبه لأعلى أو لأسفل، أو استعمل السهمين. ثم اضغط «احفظ الترتيب»."),
                                 QStringLiteral("Press and hold any row and drag it up or down, or use the arrows. Then tap “Save order”."))});
            if (nf > 0) {
                rows_.push_back({Kind::heading, -1, 0, tr2(QStringLiteral("المجلّدات"), QStringLiteral("Folders"))});
                for (int i = 0; i < nf; ++i) rows_.push_back({Kind::folder, i, nf, (*state_->folders())[size_t(i)].name});
            }
            if (np > 0) {
                rows_.push_back({Kind::heading, -1, 0, tr2(QStringLiteral("الأوراق"), QStringLiteral("Papers"))});
                for (int i = 0; i < np; ++i) rows_.push_back({Kind::paper, i, np, (*state_->papers())[size_t(i)].title});
            }
            rows_.push_back({Kind::end, -1, 0, QString()});
        }
    }
    endResetModel();
}

int VaultArrangeModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

// Row text is a copy taken at the last rebuild, but ids are looked up in the state by index, so
// the rows must be rebuilt whenever a list changes.
QVariant VaultArrangeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const Row& r = rows_[size_t(index.row())];
    if (role == Qt::DisplayRole) return r.text;
    if (role == KeyRole) {
        if (r.kind == Kind::folder) return QStringLiteral("vaultArrangeFolder-") + (*state_->folders())[size_t(r.index)].id;
        if (r.kind == Kind::paper) return QStringLiteral("vaultArrangeItem-") + (*state_->papers())[size_t(r.index)].id;
    }
    return {};
}

// --- delegate ---

VaultArrangeDelegate::VaultArrangeDelegate(const VaultArrangeModel* model, std::shared_ptr<VaultThumbCache> cache, QObject* parent)
    : QStyledItemDelegate(parent), thumbs(std::move(cache), parent), model_(model) {}

// Works out the part for left-to-right, then mirrors it within the row. In a row 400 px wide
// starting at 0, the body covers 0 to 283, up 284 to 319, down 320 to 355 and the handle 356 to
// 391; right-to-left puts the handle at 8 to 43.
QRect VaultArrangeDelegate::partRect(const QRect& row, Part part, Qt::LayoutDirection dir) {
    const int b = kVaultArrangeButton;
    const int y = row.top() + (row.height() - b) / 2;
    QRect logical;
    switch (part) {
    case Part::handle: logical = QRect(row.right() - 8 - b + 1, y, b, b); break;
    case Part::down: logical = QRect(row.right() - 8 - 2 * b + 1, y, b, b); break;
    case Part::up: logical = QRect(row.right() - 8 - 3 * b + 1, y, b, b); break;
    case Part::body: logical = QRect(row.left(), row.top(), row.width() - 8 - 3 * b, row.height()); break;
    case Part::none: return {};
    }
    return QStyle::visualRect(dir, row, logical);
}

// Painting and hit testing share partRect(), so a button is hit where it is drawn. What lies
// outside the buttons, the 8 px end margin included, counts as body.
VaultArrangeDelegate::Part VaultArrangeDelegate::partAt(const QRect& row, const QPoint& pos, Qt::LayoutDirection dir) {
    for (Part p : {Part::up, Part::down, Part::handle})
        if (partRect(row, p, dir).contains(pos)) return p;
    return row.contains(pos) ? Part::body : Part::none;
}

QSize VaultArrangeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto& r = model_->rowAt(index.row());
    // The list's own width: the option's rectangle is not laid out yet when sizes are asked.
    const auto* list = qobject_cast<const QAbstractItemView*>(option.widget);
    const int w = list && list->viewport()->width() > 0 ? list->viewport()->width() : std::max(option.rect.width(), 400);
    switch (r.kind) {
    case VaultArrangeModel::Kind::hint: {
        QFont f = option.font;
        f.setPixelSize(15);
        // Measured with the font size and margins that paint() uses for the hint: 16 px at each
        // side and 10 px above and below. Change them together or the text is clipped.
        const QRect br = QFontMetrics(f).boundingRect(QRect(0, 0, std::max(100, w - 32), 1000), Qt::TextWordWrap, r.text);
        return {w, br.height() + 20};
    }
    case VaultArrangeModel::Kind::heading: return {w, 40};
    case VaultArrangeModel::Kind::end: return {w, 20};
    default: return {w, kVaultArrangeRowHeight};
    }
}

// Draws one row by its kind. The painter is shared by all rows, so its state is saved first and
// restored at the end.
void VaultArrangeDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto& r = model_->rowAt(index.row());
    const Qt::LayoutDirection dir = option.direction;
    const bool rtl = dir == Qt::RightToLeft;
    // The side is already chosen from the direction; AlignAbsolute keeps the painter from
    // mirroring it a second time.
    const Qt::Alignment along = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QFont f = option.font;
    switch (r.kind) {
    case VaultArrangeModel::Kind::hint:
        f.setPixelSize(15);
        p->setFont(f);
        p->setPen(ChatAppColors::textSecondary());
        p->drawText(option.rect.adjusted(16, 10, -16, -10), Qt::TextWordWrap | along | Qt::AlignVCenter, r.text);
        break;
    case VaultArrangeModel::Kind::heading:
        f.setPixelSize(15);
        f.setBold(true);
        p->setFont(f);
        p->setPen(ChatAppColors::textPrimary());
        p->drawText(option.rect.adjusted(16, 12, -16, 0), along | Qt::AlignVCenter, r.text);
        break;
    case VaultArrangeModel::Kind::end: break;
    case VaultArrangeModel::Kind::folder:
    case VaultArrangeModel::Kind::paper: {
        const QRect row = option.rect;
        const QRect square = QStyle::visualRect(dir, row, QRect(row.left() + 16, row.top() + 8, 48, 48));
        if (r.kind == VaultArrangeModel::Kind::folder) {
            vaultPaintFolderSquare(p, square);
        } else {
            const VaultItem& item = (*model_->state()->papers())[size_t(r.index)];
            thumbs.paint(p, square, item.thumbUrl, item.contentType);
        }
        const QRect body = partRect(row, Part::body, dir);
        const QRect text = rtl ? QRect(body.left() + 8, row.top() + 4, body.width() - 16 - 48 - 12, row.height() - 8)
                               : QRect(body.left() + 16 + 48 + 12, row.top() + 4, body.width() - 16 - 48 - 12 - 8, row.height() - 8);
        f.setPixelSize(16);
        f.setWeight(QFont::DemiBold);
        p->setFont(f);
        p->setPen(ChatAppColors::textPrimary());
        // No word wrap is asked for here: the line breaks come from vaultElideLines(), which fits
        // the title into two lines of this width.
        p->drawText(text, along | Qt::AlignVCenter, vaultElideLines(r.text, f, text.width(), 2));
        const auto glyph = [&](Part part, QStringView name, bool enabled) {
            const QRectF cell = partRect(row, part, dir);
            const QRectF box(cell.center().x() - 11, cell.center().y() - 11, 22, 22);
            symbols::paint(*p, name, box, enabled ? ChatAppColors::textPrimary() : ChatAppColors::textMuted());
        };
        // The first row's up arrow and the last row's down arrow are muted, by the same tests with
        // which mousePressEvent() ignores them.
        glyph(Part::up, u"arrow_upward", r.index > 0);
        glyph(Part::down, u"arrow_downward", r.index < r.count - 1);
        glyph(Part::handle, u"drag_handle", true);
        p->setPen(ChatAppColors::divider());
        p->drawLine(row.bottomLeft() + QPoint(16, 0), row.bottomRight() - QPoint(16, 0));
        break;
    }
    }
    p->restore();
}

// --- view ---

VaultArrangeView::VaultArrangeView(VaultArrangeState* state, std::shared_ptr<VaultThumbCache> thumbs, QWidget* parent)
    : QListView(parent), state_(state) {
    setObjectName(QStringLiteral("vaultArrangeList"));
    setAccessibleName(tr2(QStringLiteral("ترتيب الأوراق"), QStringLiteral("Arrange the papers")));
    model_ = new VaultArrangeModel(state, this);
    setModel(model_);
    delegate_ = new VaultArrangeDelegate(model_, std::move(thumbs), this);
    // A thumbnail can arrive late, so the callback holds a guarded pointer. The update makes the
    // delegate paint again and look for the picture in the cache.
    QPointer<QWidget> vp(viewport());
    delegate_->thumbs.onReady = [vp] {
        if (vp) vp->update();
    };
    setItemDelegate(delegate_);
    // Hint, heading, movable and end rows differ in height, so each must be measured by itself.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // always scrollable
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setMouseTracking(true);
    holdTimer_ = new QTimer(this);
    holdTimer_->setSingleShot(true);
    holdTimer_->setInterval(500);
    connect(holdTimer_, &QTimer::timeout, this, [this] {
        // The row is tested because a press of another button, or one beside the rows, resets
        // pressRow_ without stopping the timer.
        if (pressRow_ >= 0) startRowDrag(pressRow_);
    });
}

// Arrows and the handle act on the press itself; a press on the body only starts the hold timer.
// Rows that cannot move swallow a left press.
void VaultArrangeView::mousePressEvent(QMouseEvent* e) {
    pressRow_ = -1;
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid() || e->button() != Qt::LeftButton) return QListView::mousePressEvent(e);
    const auto& row = model_->rowAt(idx.row());
    if (row.kind != VaultArrangeModel::Kind::folder && row.kind != VaultArrangeModel::Kind::paper) return;
    const auto part = VaultArrangeDelegate::partAt(visualRect(idx), e->position().toPoint(), layoutDirection());
    // Kind and index are copied because row points into the model's rows, and a move rebuilds
    // those before it returns. Do not read row after a move.
    const bool folder = row.kind == VaultArrangeModel::Kind::folder;
    const int i = row.index;
    if (part == VaultArrangeDelegate::Part::up) {
        if (i > 0) folder ? state_->moveFolder(i, i - 1) : state_->moveItem(i, i - 1);
        return;
    }
    if (part == VaultArrangeDelegate::Part::down) {
        if (i < row.count - 1) folder ? state_->moveFolder(i, i + 1) : state_->moveItem(i, i + 1);
        return;
    }
    if (part == VaultArrangeDelegate::Part::handle) {
        startRowDrag(idx.row());
        return;
    }
    pressRow_ = idx.row();
    pressPos_ = e->position().toPoint();
    holdTimer_->start();
}

void VaultArrangeView::mouseMoveEvent(QMouseEvent* e) {
    // A small tremble keeps the hold alive: with a drag distance of 10, a move of 10 still counts
    // as holding and 11 cancels it.
    if (holdTimer_->isActive() && (e->position().toPoint() - pressPos_).manhattanLength() > QApplication::startDragDistance()) {
        holdTimer_->stop();  // a scroll, not a hold
        pressRow_ = -1;
    }
    QListView::mouseMoveEvent(e);
}

void VaultArrangeView::mouseReleaseEvent(QMouseEvent* e) {
    holdTimer_->stop();
    pressRow_ = -1;
    QListView::mouseReleaseEvent(e);
}

// Entered from the handle or from the hold timer, so the pending hold is cleared first; otherwise
// it could start a second drag.
void VaultArrangeView::startRowDrag(int modelRow) {
    holdTimer_->stop();
    pressRow_ = -1;
    if (modelRow < 0 || modelRow >= model_->rowCount()) return;
    const auto& row = model_->rowAt(modelRow);
    auto* mime = new QMimeData;
    // The drag carries kind and list index, not the model row, as headings shift model rows but
    // not list indices.
    mime->setData(QString::fromLatin1(kVaultArrangeMime),
                  (vaultArrangeKindName(row.kind) + QLatin1Char(':') + QString::number(row.index)).toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect r = visualRect(model_->index(modelRow));
    QPixmap shot = viewport()->grab(r);
    drag->setPixmap(shot);
    drag->setHotSpot(QPoint(r.width() / 2, r.height() / 2));
    // This runs until the drag ends, and a drop on this view rebuilds the rows meanwhile; the row
    // reference must not be used after it.
    drag->exec(Qt::MoveAction);
}

// Looks only at rows of the dragged kind, so a drop over the other list lands at the near end of
// its own: a folder dropped among the papers gets the gap after the last folder.
int VaultArrangeView::gapAt(VaultArrangeModel::Kind kind, const QPoint& pos) const {
    int gap = 0;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const auto& row = model_->rowAt(r);
        if (row.kind != kind) continue;
        const QRect rect = visualRect(model_->index(r));
        // The upper half of a row means the gap before it, the lower half the gap after. With
        // three papers at 200, 264 and 328, a drop at 300 is past the second centre, 295, and
        // before the third, 359, so the gap is 2.
        if (pos.y() < rect.center().y()) return row.index;
        gap = row.index + 1;
    }
    return gap;
}

// No range check is needed here, as the move methods refuse bad indices.
void VaultArrangeView::dropInto(VaultArrangeModel::Kind kind, int from, int gap) {
    const int to = vaultArrangeDropIndex(from, gap);
    if (kind == VaultArrangeModel::Kind::folder) state_->moveFolder(from, to);
    else if (kind == VaultArrangeModel::Kind::paper) state_->moveItem(from, to);
}

namespace {
// Reads the drag text back, "paper:3" giving paper and 3. A missing format, a wrong number of
// parts, an unknown kind or a bad number gives none. The index is not compared with the list's
// size.
std::optional<std::pair<VaultArrangeModel::Kind, int>> vaultArrangeDragged(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(QString::fromLatin1(kVaultArrangeMime))) return std::nullopt;
    const QStringList parts = QString::fromUtf8(mime->data(QString::fromLatin1(kVaultArrangeMime))).split(QLatin1Char(':'));
    if (parts.size() != 2) return std::nullopt;
    bool ok = false;
    const int index = parts[1].toInt(&ok);
    if (!ok) return std::nullopt;
    if (parts[0] == QLatin1String("folder")) return std::make_pair(VaultArrangeModel::Kind::folder, index);
    if (parts[0] == QLatin1String("paper")) return std::make_pair(VaultArrangeModel::Kind::paper, index);
    return std::nullopt;
}
}  // namespace

// Only a drag begun by this very view is accepted: an index from another list would name a
// different row here.
void VaultArrangeView::dragEnterEvent(QDragEnterEvent* e) {
    if (e->source() == this && vaultArrangeDragged(e->mimeData())) e->acceptProposedAction();
    else e->ignore();
}

void VaultArrangeView::dragMoveEvent(QDragMoveEvent* e) {
    if (e->source() == this && vaultArrangeDragged(e->mimeData())) e->acceptProposedAction();
    else e->ignore();
}

// The base class is not called, so the model gets no drop of its own; the order changes through
// the state alone. The gap is worked out before the move, while the rows still stand where the
// user saw them.
void VaultArrangeView::dropEvent(QDropEvent* e) {
    const auto dragged = vaultArrangeDragged(e->mimeData());
    if (e->source() != this || !dragged) return e->ignore();
    e->acceptProposedAction();
    dropInto(dragged->first, dragged->second, gapAt(dragged->first, e->position().toPoint()));
}

// --- screen ---

VaultArrangeScreen::VaultArrangeScreen(di::ProviderContainer& container, QString name, std::optional<QString> folderId,
                                       VaultFullPage* page, QWidget* parent)
    : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("vaultArrangeScreen"));
    state_ = new VaultArrangeState(container.read(vaultRepositoryProvider), container.read(vaultViewPrefsProvider),
                                   container.read(vaultChangedProvider), std::move(folderId), this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* bar = new VaultAppBar(this);
    bar->setTitle(vaultArabic() ? QStringLiteral("رتّب «") + name + QStringLiteral("»")
                                : QStringLiteral("Arrange “") + name + QStringLiteral("”"));
    QPointer<VaultFullPage> pg(page);
    bar->setLeading(QStringLiteral("back"), [pg] {
        if (pg) pg->back();
    });
    col->addWidget(bar);
    view_ = new VaultArrangeView(state_, container.read(vaultThumbCacheProvider), this);
    body_ = new VaultStateStack(view_, tr2(QStringLiteral("لا شيء هنا بعد. اضغط «أضف»"), QStringLiteral("Nothing here yet. Tap Add.")), this);
    col->addWidget(body_, 1);
    saveButton_ = new GoldCtaButton(tr2(QStringLiteral("احفظ الترتيب"), QStringLiteral("Save order")), {}, false, this);
    saveButton_->setObjectName(QStringLiteral("vaultArrangeSave"));
    saveButton_->setMinimumHeight(54);
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    bottom->addWidget(saveButton_);
    col->addLayout(bottom);
    // Connected before load() starts, so its signal is not missed even if it finishes at once. The
    // direct rebuild() shows the page's first state meanwhile.
    connect(state_, &VaultArrangeState::changed, this, &VaultArrangeScreen::rebuild);
    rebuild();
    state_->load();
}

// Brings body, rows and button in line with the state after each changed(). The rows are rebuilt
// only while the list is what shows.
void VaultArrangeScreen::rebuild() {
    QPointer<VaultArrangeState> st(state_);
    const auto retry = [st] {
        if (st) st->load();
    };
    const bool loaded = state_->loaded();
    if (body_->show(loaded, loaded && state_->folders()->empty() && state_->papers()->empty(), state_->loadError(), retry) ==
        VaultStateStack::Showing::content) {
        // A model reset sends the list back to the top; without restoring the position, each arrow
        // press would make a long list jump.
        const int scroll = view_->verticalScrollBar()->value();
        view_->arrangeModel()->rebuild();
        view_->verticalScrollBar()->setValue(scroll);
    }
    saveButton_->setLoading(state_->saving());
    if (state_->canSave()) {
        QPointer<VaultArrangeScreen> self(this);
        saveButton_->setAction([self] {
            if (self) self->save();
        });
    } else {
        saveButton_->setAction({});
    }
}

// Runs the state's save and closes the page with true. The page pointer is copied before the
// await, as this screen may be gone afterwards.
QCoro::Task<> VaultArrangeScreen::save() {
    QPointer<VaultArrangeScreen> self(this);
    QPointer<VaultFullPage> page(page_);
    try {
        auto t = state_->save();
        const bool done = co_await std::move(t);
        if (!done || !self) co_return;
        if (page) page->close(true);
    } catch (...) {
        // The state has already cleared saving_ and kept the moves, so the user can press the
        // button again after the error is shown.
        if (self) vaultFail(this, std::current_exception());
    }
}

QCoro::Task<bool> openVaultArrange(QWidget* context, di::ProviderContainer* container, QString name,
                                   std::optional<QString> folderId) {
    if (!context || !container) co_return false;
    VaultFullPage* page = VaultFullPage::open(context, [container, name, folderId](VaultFullPage* p) -> QWidget* {
        return new VaultArrangeScreen(*container, name, folderId, p);
    });
    const std::optional<QVariant> v = co_await VaultFullPage::result(page);
    // A page that ends without a value counts as not saved.
    co_return v && v->toBool();
}
