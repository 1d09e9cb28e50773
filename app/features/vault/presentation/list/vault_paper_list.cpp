/*
 * Lays out folders and papers as one scrolling list in which a single row can hold several tiles.
 * The model turns its content into rows of indices through vaultListRows(); the delegate paints
 * those rows, and the view finds the tile under the pointer with the same vaultCell() geometry, so
 * the two must change together. Taps, held drags, drops and menus leave through callbacks that
 * receive the folder or paper, or its id. Keyboard and screen reader access work on the current
 * row plus part_, the tile within it. Selection is a set of ids in the model, not Qt's own
 * selection.
 */
#include "app/features/vault/presentation/list/vault_paper_list.h"

#include <QResizeEvent>

#include "app/features/vault/presentation/icons/vault_folder_icons.h"

#include <algorithm>

#include <QDrag>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include "app/core/widgets/painted_list_access.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_palette.h"
#include "app/features/vault/data/vault_thumb_cache.h"
#include "app/core/widgets/app_symbols.h"

namespace {
constexpr int kVaultListRowHeight = 72;
constexpr int kVaultHeadingHeight = 36;
constexpr int kVaultFolderLineHeight = 88;
constexpr QRgb kVaultGold = 0xFFAF8B3A;

// The prefix test takes regional codes such as ar_EG as well as plain ar.
bool vaultListArabic() { return RuntimeLocalizations::localeCode().startsWith(QLatin1String("ar")); }

// The icon of a paper without a picture; a PDF is named in letters instead.
QStringView vaultPaperIcon(const VaultItem& i) {
    if (i.isNote()) return u"edit_note";
    if (i.isImage()) return u"image";
    return u"description";
}

// What a reader says for a paper: its name, its kind, the day it came and its size.
QString vaultPaperSpoken(const VaultItem& i, bool ar) {
    QString kind;
    if (i.isNote()) kind = ar ? QStringLiteral("ملاحظة") : QStringLiteral("Note");
    else if (i.isPdf()) kind = ar ? QStringLiteral("ملف PDF") : QStringLiteral("PDF file");
    else if (i.isImage()) kind = ar ? QStringLiteral("صورة") : QStringLiteral("Picture");
    else kind = ar ? QStringLiteral("ملف") : QStringLiteral("File");
    // Parts that do not apply are left out: a paper without a date has no day, a note has no size.
    // A file with both is read as title, kind, day, size.
    QStringList parts{i.title, kind};
    if (i.createdAt) parts << vaultDayLabel(*i.createdAt, QDate::currentDate(), ar);
    if (!i.isNote()) parts << vaultSizeLabel(i.byteSize, ar);
    return parts.join(ar ? QStringLiteral("، ") : QStringLiteral(", "));
}

// Cells of a line, laid out from the reading start.
QRectF vaultCell(const QRectF& line, int index, int columns, bool rtl) {
    const qreal gap = 8;
    const qreal w = (line.width() - gap * (columns + 1)) / columns;
    const qreal x = gap + index * (w + gap);
    const qreal left = rtl ? line.right() - x - w : line.left() + x;
    return QRectF(left, line.top() + 4, w, line.height() - 8);
}
}  // namespace

std::vector<VaultListRow> vaultListRows(const std::vector<VaultFolder>& folders, const std::vector<VaultItem>& papers,
                                        VaultViewMode view, VaultSort sort, bool timeHeaders, const QDateTime& now,
                                        bool arabic) {
    std::vector<VaultListRow> rows;
    // Folders go two to a row, and an odd last one stands alone: three folders give {0, 1} and
    // {2}.
    for (size_t i = 0; i < folders.size(); i += 2) {
        VaultListRow r{VaultListRow::Kind::folders, {}, {int(i)}};
        if (i + 1 < folders.size()) r.indices.push_back(int(i + 1));
        rows.push_back(std::move(r));
    }
    // This heading only separates the two kinds, so it is left out when either is missing.
    if (!folders.empty() && !papers.empty())
        rows.push_back({VaultListRow::Kind::heading, arabic ? QStringLiteral("الأوراق") : QStringLiteral("Papers"), {}});
    const bool grouped = timeHeaders && vaultSortHasTimeGroups(sort);
    QString current;
    // Without grouping each label is empty and equals the starting value of current. This flag is
    // what opens the first papers row then; rows.back() below would otherwise be a folder row, a
    // heading or nothing at all.
    bool first = true;
    const int perLine = view == VaultViewMode::grid ? 3 : 1;
    for (size_t i = 0; i < papers.size(); ++i) {
        // Only neighbouring papers are compared, so they must arrive already sorted: a group that
        // comes back after another one would get a second heading.
        const QString label = grouped ? vaultTimeGroup(papers[i].createdAt, now, arabic) : QString();
        if (first || label != current) {
            if (!label.isEmpty()) rows.push_back({VaultListRow::Kind::heading, label, {}});
            // A new group starts a new line of tiles.
            rows.push_back({VaultListRow::Kind::papers, {}, {}});
            current = label;
            first = false;
        }
        // The last row is a papers row by now, so it can be filled. In the grid, four papers of
        // one group give {0, 1, 2} and {3}.
        if (int(rows.back().indices.size()) == perLine) rows.push_back({VaultListRow::Kind::papers, {}, {}});
        rows.back().indices.push_back(int(i));
    }
    return rows;
}

QStringList vaultDragIds(const QString& paperId, const QStringList& selectionInOrder) {
    // Dragging a selected paper takes the whole selection in its given order; any other paper goes
    // alone. With a, b, c selected, dragging b carries all three and dragging d carries only d.
    if (selectionInOrder.contains(paperId)) return selectionInOrder;
    return {paperId};
}

VaultPaperListModel::VaultPaperListModel(QObject* parent) : QAbstractListModel(parent) {}

void VaultPaperListModel::setContent(std::vector<VaultFolder> folders, std::vector<VaultItem> papers, VaultViewMode view,
                                     VaultSort sort, bool timeHeaders, QSet<QString> selected) {
    beginResetModel();
    folders_ = std::move(folders);
    papers_ = std::move(papers);
    view_ = view;
    selected_ = std::move(selected);
    // Built from the members, since the parameters have been moved from. The time and the language
    // are read once here, so group headings stay as they are until the next call.
    rows_ = vaultListRows(folders_, papers_, view_, sort, timeHeaders, QDateTime::currentDateTime(), vaultListArabic());
    endResetModel();
}

// Swaps the content of a paper in place and leaves the rows alone, so scroll position and current
// row survive. A change that would move the paper to another place or group shows only after
// setContent(). An unknown id does nothing.
void VaultPaperListModel::replacePaper(const VaultItem& item) {
    for (size_t i = 0; i < papers_.size(); ++i) {
        if (papers_[i].id != item.id) continue;
        papers_[i] = item;
        for (size_t r = 0; r < rows_.size(); ++r)
            if (rows_[r].kind == VaultListRow::Kind::papers &&
                std::find(rows_[r].indices.begin(), rows_[r].indices.end(), int(i)) != rows_[r].indices.end())
                Q_EMIT dataChanged(index(int(r)), index(int(r)));
    }
}

void VaultPaperListModel::setHighlightedFolder(const QString& id) {
    // A drag calls this on each move, so an unchanged id must not cause a repaint. An empty id
    // means no highlight.
    if (highlighted_ == id) return;
    highlighted_ = id;
    // The folder losing the highlight and the one gaining it can be in different rows, so the
    // whole range is announced.
    if (!rows_.empty()) Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
}

int VaultPaperListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant VaultPaperListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const VaultListRow& r = rows_[size_t(index.row())];
    if (role == Qt::DisplayRole) {
        if (r.kind == VaultListRow::Kind::heading) return r.label;
        QStringList titles;
        for (int i : r.indices)
            titles << (r.kind == VaultListRow::Kind::folders ? folders_[size_t(i)].name : papers_[size_t(i)].title);
        return titles.join(QLatin1Char('\n'));
    }
    // Papers are spoken with kind, day and size, folders by name alone. The stronger separator
    // between tiles keeps them apart from the commas inside one paper's text.
    if (role == Qt::AccessibleTextRole) {
        if (r.kind == VaultListRow::Kind::heading) return r.label;
        const bool ar = vaultListArabic();
        QStringList spoken;
        for (int i : r.indices)
            spoken << (r.kind == VaultListRow::Kind::folders ? folders_[size_t(i)].name : vaultPaperSpoken(papers_[size_t(i)], ar));
        return spoken.join(ar ? QStringLiteral("؛ ") : QStringLiteral("; "));
    }
    if (role == RowRole) return int(r.kind);
    return {};
}

VaultPaperDelegate::VaultPaperDelegate(const VaultPaperListModel* model, std::shared_ptr<VaultThumbCache> thumbs, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), thumbs_(std::move(thumbs)) {}

QSize VaultPaperDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const VaultListRow& r = model_->rowAt(index.row());
    // The list's own width: tiles are as tall as a third of it, and the option's rectangle
    // is not laid out yet when sizes are asked.
    const auto* list = qobject_cast<const QAbstractItemView*>(option.widget);
    const int w = list && list->viewport()->width() > 0 ? list->viewport()->width() : std::max(option.rect.width(), 400);
    switch (r.kind) {
    case VaultListRow::Kind::heading: return {w, kVaultHeadingHeight};
    case VaultListRow::Kind::folders: return {w, kVaultFolderLineHeight};
    case VaultListRow::Kind::papers:
        // The 32 is the four gaps of vaultCell() and the 8 is the height it takes off again. At a
        // width of 400 a tile is 122.67 wide, 122.67 / 0.72 gives 170, and the row becomes 178
        // high.
        if (model_->view() == VaultViewMode::grid) return {w, int((w - 32) / 3.0 / 0.72) + 8};
        return {w, kVaultListRowHeight};
    }
    return {w, kVaultListRowHeight};
}

void VaultPaperDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const VaultListRow& r = model_->rowAt(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF line = option.rect;
    if (r.kind == VaultListRow::Kind::heading) {
        QFont f = option.font;
        f.setBold(true);
        f.setPixelSize(14);
        p->setFont(f);
        p->setPen(ChatAppColors::textSecondary());
        p->drawText(line.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), r.label);
    } else if (r.kind == VaultListRow::Kind::folders) {
        for (size_t k = 0; k < r.indices.size(); ++k) {
            const VaultFolder& f = model_->folders()[size_t(r.indices[k])];
            paintFolder(p, vaultCell(line, int(k), 2, rtl), f, model_->highlightedFolder() == f.id);
        }
    } else {
        // One selected paper is enough to give every paper a mark, filled or empty.
        const bool selecting = !model_->selected().isEmpty();
        if (model_->view() == VaultViewMode::grid) {
            for (size_t k = 0; k < r.indices.size(); ++k) {
                const VaultItem& i = model_->papers()[size_t(r.indices[k])];
                paintPaperTile(p, vaultCell(line, int(k), 3, rtl), i, model_->selected().contains(i.id), selecting);
            }
        } else if (!r.indices.empty()) {
            // In the list view a papers row holds exactly one index, as vaultListRows() puts one
            // paper on a line.
            const VaultItem& i = model_->papers()[size_t(r.indices[0])];
            paintPaperRow(p, line.adjusted(8, 2, -8, -2), i, model_->selected().contains(i.id), selecting);
        }
    }
    p->restore();
}

void VaultPaperDelegate::paintFolder(QPainter* p, const QRectF& r, const VaultFolder& f, bool highlighted) const {
    QPainterPath path;
    path.addRoundedRect(r, 14, 14);
    p->fillPath(path, ChatAppColors::surfaceElevated());
    if (highlighted) p->strokePath(path, QPen(QColor::fromRgba(kVaultGold), 2));
    // The cell was placed by the option's direction, while its inside follows the application's,
    // so the list has to share the application's direction.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    const QRectF icon(rtl ? r.right() - 48 : r.left() + 12, r.center().y() - 18, 36, 36);
    QPainterPath ip;
    ip.addRoundedRect(icon, 10, 10);
    p->fillPath(ip, QColor::fromRgba(kVaultGold).darker(150));
    vaultFolderIconOf(f).paint(p, icon.adjusted(7, 7, -7, -7).toRect());
    if (f.pinned) {
        const QRectF pin(rtl ? r.left() + 6 : r.right() - 22, r.top() + 4, 16, 16);
        vaultGlyphIcon(QString::fromUcs4(U"\U0001F588")).paint(p, pin.toRect());
    }
    // The text begins after 12 of margin, 36 of icon and 10 of gap, which is 58, and keeps 10 free
    // at the other end. A cell 188 wide leaves 120 for the name.
    const QRectF text = rtl ? QRectF(r.left() + 10, r.top() + 8, r.width() - 68, r.height() - 16)
                            : QRectF(r.left() + 58, r.top() + 8, r.width() - 68, r.height() - 16);
    QFont nf = p->font();
    nf.setPixelSize(14);
    nf.setBold(true);
    p->setFont(nf);
    p->setPen(ChatAppColors::textPrimary());
    const Qt::Alignment a = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    // The font must be set on the painter first, as fontMetrics() measures with the current one.
    const QString name = p->fontMetrics().elidedText(f.name, Qt::ElideRight, int(text.width()));
    p->drawText(QRectF(text.left(), text.top(), text.width(), text.height() / 2), a | Qt::AlignVCenter, name);
    const bool ar = vaultListArabic();
    const QString counts = vaultFolderCounts(qint64(f.folderCount), qint64(f.itemCount), ar);
    QFont cf = p->font();
    cf.setPixelSize(12);
    cf.setBold(false);
    p->setFont(cf);
    p->setPen(ChatAppColors::textSecondary());
    p->drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2), a | Qt::AlignVCenter, counts);
}

void VaultPaperDelegate::paintThumb(QPainter* p, const QRectF& r, const VaultItem& i) const {
    QPainterPath path;
    path.addRoundedRect(r, 10, 10);
    // The cache may be null, as it is until setThumbs() is given one; the placeholder below is
    // drawn then, and also while a picture is still on its way.
    if (i.thumbUrl && thumbs_) {
        if (std::optional<QImage> img = thumbs_->cachedImage(*i.thumbUrl); img && !img->isNull()) {
            p->save();
            p->setClipPath(path);
            // The picture is enlarged until it covers the box and the clip cuts off the rest. In a
            // 52x52 box a 100x200 picture becomes 52x104 and loses 26 at the top and at the
            // bottom.
            const QImage scaled = img->scaled(r.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p->drawImage(QPointF(r.center().x() - scaled.width() / 2.0, r.center().y() - scaled.height() / 2.0), scaled);
            p->restore();
            return;
        }
        const QString key = vaultThumbKey(*i.thumbUrl);
        // Painting happens far more often than fetching, so each key is asked for once in the life
        // of this delegate, whatever the outcome. A new delegate starts with an empty set.
        if (!asked_.contains(key)) {
            asked_.insert(key);
            QPointer<QObject> self(const_cast<VaultPaperDelegate*>(this));
            // The lambda captures nothing on purpose: it is destroyed when this method returns,
            // while the coroutine may still be waiting. Its parameters are copied into the
            // coroutine's own frame and stay valid, and the shared pointer among them keeps the
            // cache alive.
            auto fetch = [](std::shared_ptr<VaultThumbCache> cache, QString url, QPointer<QObject> guard,
                            std::function<void()>* ready) -> QCoro::Task<> {
                try {
                    auto t = cache->image(url);
                    QImage img = co_await std::move(t);
                    // The guard has to be tested first, because ready points into the delegate and
                    // must not be read once that is gone.
                    if (guard && !img.isNull() && *ready) (*ready)();
                } catch (...) {
                }
            };
            fetch(thumbs_, *i.thumbUrl, self, const_cast<std::function<void()>*>(&onThumbReady));
        }
    }
    p->fillPath(path, i.isNote() ? QColor(0xFF, 0xFD, 0xF5) : ChatAppColors::surfaceMuted());
    p->setPen(i.isNote() ? QColor(0x55, 0x4A, 0x30)
                         : readableOn(QColor::fromRgba(kVaultGold), ChatAppColors::surfaceMuted(), ChatAppColors::palette()));
    QFont f = p->font();
    f.setPixelSize(i.isPdf() ? 13 : 20);
    f.setBold(true);
    p->setFont(f);
    // Only a tall box has room for the note's words. The 52 high thumbnail of a list row falls
    // through to the icon, while a grid tile at a list width of 400 has 136 and shows them.
    if (i.isNote() && i.notePreview && r.height() > 80) {
        QFont nf = p->font();
        nf.setPixelSize(11);
        nf.setBold(false);
        p->setFont(nf);
        p->drawText(r.adjusted(6, 6, -6, -6), Qt::TextWordWrap | Qt::AlignTop, *i.notePreview);
    } else if (i.isPdf()) {
        p->drawText(r, Qt::AlignCenter, QStringLiteral("PDF"));
    } else {
        // The icon is at most 24 and keeps 4 free in a smaller box: a side of 52 gives 24, a side
        // of 20 gives 16.
        const qreal side = qMin<qreal>(24, qMin(r.width(), r.height()) - 4);
        symbols::paint(*p, vaultPaperIcon(i), QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side), p->pen().color());
    }
}

void VaultPaperDelegate::paintPaperRow(QPainter* p, const QRectF& r, const VaultItem& i, bool selected, bool selecting) const {
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    if (selected) {
        QPainterPath bg;
        bg.addRoundedRect(r, 12, 12);
        p->fillPath(bg, QColor::fromRgba(kVaultGold).darker(260));
    }
    // Distance already used from the reading start, whichever side that is. Without marks the
    // thumbnail sits at 8 and the text at 72; with marks they move to 38 and 102.
    qreal start = 8;
    if (selecting) {
        const QRectF mark(rtl ? r.right() - start - 22 : r.left() + start, r.center().y() - 11, 22, 22);
        p->setPen(QPen(QColor::fromRgba(kVaultGold), 2));
        p->setBrush(selected ? QColor::fromRgba(kVaultGold) : Qt::transparent);
        p->drawEllipse(mark);
        if (selected) {
            symbols::paint(*p, u"check", mark.adjusted(3, 3, -3, -3), QColor::fromRgba(0xFF1B1206));
        }
        // The mark's fill would otherwise stay on the painter for the shapes drawn after it.
        p->setBrush(Qt::NoBrush);
        start += 30;
    }
    const QRectF thumb(rtl ? r.right() - start - 52 : r.left() + start, r.center().y() - 26, 52, 52);
    paintThumb(p, thumb, i);
    start += 64;
    const QRectF text = rtl ? QRectF(r.left() + 8, r.top() + 6, r.width() - start - 8, r.height() - 12)
                            : QRectF(r.left() + start, r.top() + 6, r.width() - start - 8, r.height() - 12);
    // The side is visual already; the painter must not mirror it back.
    const Qt::Alignment a = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    QFont tf = p->font();
    tf.setPixelSize(15);
    tf.setBold(true);
    p->setFont(tf);
    p->setPen(ChatAppColors::textPrimary());
    // A pinned title is cut 20 shorter, the 16 of the pin and a gap of 4, which is how far
    // titleBox moves below.
    const QString title = p->fontMetrics().elidedText(i.title, Qt::ElideRight, int(text.width()) - (i.pinned ? 20 : 0));
    QRectF titleBox(text.left(), text.top(), text.width(), text.height() / 2);
    if (i.pinned) {
        // The pin sits at the reading start, before the title.
        const QRectF pin(rtl ? titleBox.right() - 16 : titleBox.left(), titleBox.center().y() - 8, 16, 16);
        symbols::paint(*p, u"push_pin", pin, QColor::fromRgba(kVaultGold));
        titleBox = rtl ? titleBox.adjusted(0, 0, -20, 0) : titleBox.adjusted(20, 0, 0, 0);
    }
    p->drawText(titleBox, a | Qt::AlignVCenter, title);
    const bool ar = vaultListArabic();
    QStringList detail;
    if (i.createdAt) detail << vaultDayLabel(*i.createdAt, QDate::currentDate(), ar);
    // The preview is copied because replace() edits in place, and its line breaks become spaces so
    // that it stays on one line.
    if (i.isNote() && i.notePreview) detail << QString(*i.notePreview).replace(QLatin1Char('\n'), QLatin1Char(' '));
    else detail << vaultSizeLabel(i.byteSize, ar);
    QFont df = p->font();
    df.setPixelSize(12);
    df.setBold(false);
    p->setFont(df);
    p->setPen(ChatAppColors::textSecondary());
    p->drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2), a | Qt::AlignVCenter,
                p->fontMetrics().elidedText(detail.join(QStringLiteral(" · ")), Qt::ElideRight, int(text.width())));
}

void VaultPaperDelegate::paintPaperTile(QPainter* p, const QRectF& r, const VaultItem& i, bool selected, bool selecting) const {
    // The lowest 34 belong to the title; the rest of the tile is the thumbnail.
    const QRectF thumb(r.left(), r.top(), r.width(), r.height() - 34);
    paintThumb(p, thumb, i);
    if (selected) {
        QPainterPath frame;
        // Inset by half the pen's width of 3, so the frame stays inside the thumbnail.
        frame.addRoundedRect(thumb.adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
        p->strokePath(frame, QPen(QColor::fromRgba(kVaultGold), 3));
    }
    if (selecting) {
        const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
        const QRectF mark(rtl ? thumb.left() + 6 : thumb.right() - 28, thumb.top() + 6, 22, 22);
        p->setPen(Qt::NoPen);
        p->setBrush(selected ? QColor::fromRgba(kVaultGold) : QColor(0, 0, 0, 110));
        p->drawEllipse(mark);
        if (selected) {
            symbols::paint(*p, u"check", mark.adjusted(3, 3, -3, -3), QColor::fromRgba(0xFF1B1206));
        }
    }
    // The count is optional, and a single page gets no badge.
    if (i.pageCount && *i.pageCount > 1) {
        const QRectF badge(thumb.left() + 6, thumb.bottom() - 24, 30, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 0, 0, 150));
        p->drawRoundedRect(badge, 9, 9);
        p->setPen(Qt::white);
        QFont bf = p->font();
        bf.setPixelSize(11);
        p->setFont(bf);
        p->drawText(badge, Qt::AlignCenter, vaultDigits(qint64(*i.pageCount), vaultListArabic()));
    }
    QFont tf = p->font();
    tf.setPixelSize(12);
    tf.setBold(false);
    p->setFont(tf);
    p->setPen(ChatAppColors::textPrimary());
    // The title wraps below the thumbnail, so it may be about two tile widths long before it is
    // cut; the 8 allows for space lost at the line break. A tile 122.67 wide gives 237.
    p->drawText(QRectF(r.left(), thumb.bottom() + 2, r.width(), 32), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                p->fontMetrics().elidedText(i.title, Qt::ElideRight, int(r.width() * 2 - 8)));
}

VaultPaperListView::VaultPaperListView(QWidget* parent) : QListView(parent), model_(new VaultPaperListModel(this)) {
    setModel(model_);
    setObjectName(QStringLiteral("vaultPaperList"));
    // Headings, folder lines and papers differ in height, so the view must ask for the size of
    // each row.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    // Rows are as wide as the list: never sideways scrolling, and every width change (shown
    // after the lock, a scroll bar coming or going) lays the rows out again at the new width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Selected papers come from the model's ids and are painted by the delegate; Qt's own
    // selection would work in whole rows, not tiles.
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    holdTimer_ = new QTimer(this);
    holdTimer_->setSingleShot(true);
    holdTimer_->setInterval(500);
    // Fires when a paper has been held for 500 ms without the pointer leaving its place. The
    // conditions are tested again because the callback can have been changed since the press.
    connect(holdTimer_, &QTimer::timeout, this, [this] {
        if (pressHit_.paper >= 0 && onDragStart) startPaperDrag(pressHit_.paper);
    });
    // Gives the list a delegate from the start, one that draws placeholders until a cache is set.
    setThumbs(nullptr);
    // Each folder and paper of a row as an action by keys and for a screen reader, named as
    // it shows; Left and Right move between the tiles of a row (along the reading direction),
    // Enter opens the one the ring is on.
    auto vaultRowKeys = [this](const QModelIndex& i) {
        std::vector<PaintedRowAction> out;
        if (i.row() >= model_->rowCount()) return out;
        const VaultListRow& r = model_->rowAt(i.row());
        for (int n : r.indices) {
            QString name;
            if (r.kind == VaultListRow::Kind::folders) name = model_->folders()[size_t(n)].name;
            else if (r.kind == VaultListRow::Kind::papers) name = model_->papers()[size_t(n)].title;
            else continue;
            // Two tiles of one name stay two actions.
            QString key = name;
            // Counts up until the key is free: two papers called Scan get the keys Scan and Scan
            // (2), while both keep the plain name.
            for (int k = 2; std::any_of(out.begin(), out.end(), [&](const PaintedRowAction& a) { return a.key == key; }); ++k)
                key = name + QStringLiteral(" (") + QString::number(k) + QLatin1Char(')');
            out.push_back({key, name});
        }
        return out;
    };
    auto vaultRowPress = [this, vaultRowKeys](const QModelIndex& i, const QString& key) {
        if (i.row() >= model_->rowCount()) return;
        const VaultListRow& r = model_->rowAt(i.row());
        const auto keys = vaultRowKeys(i);
        // Keys and indices run in parallel, since a folder or papers row yields one action per
        // index in the same order. A heading yields none.
        for (size_t k = 0; k < keys.size() && k < r.indices.size(); ++k) {
            if (keys[k].key != key) continue;
            const int n = r.indices[k];
            if (r.kind == VaultListRow::Kind::folders) {
                // Copied before the callback runs, as that may set new content and invalidate the
                // model's vectors.
                const VaultFolder f = model_->folders()[size_t(n)];
                if (onFolderTap) onFolderTap(f);
            } else if (r.kind == VaultListRow::Kind::papers) {
                const VaultItem p = model_->papers()[size_t(n)];
                if (onPaperTap) onPaperTap(p);
            }
            return;
        }
    };
    setAccessibleName(tr2(QStringLiteral("الأوراق"), QStringLiteral("Papers")));
    PaintedListAccess::Options keys;
    keys.actions = vaultRowKeys;
    keys.press = vaultRowPress;
    keys.open = [this, vaultRowKeys, vaultRowPress](const QModelIndex& i) {
        const auto all = vaultRowKeys(i);
        const bool onCurrent = i == currentIndex();
        // A row with one tile opens directly and the current row opens the tile the ring is on. In
        // other cases, such as a row of several tiles that is not current, the actions are offered
        // instead of picking one.
        if (all.size() == 1) vaultRowPress(i, all.front().key);
        else if (onCurrent && part_ < int(all.size())) vaultRowPress(i, all[size_t(part_)].key);
        else if (auto* access = PaintedListAccess::of(this)) access->showActions(i);
    };
    keys.ringRect = [this](const QModelIndex& i) { return partRect(i, i == currentIndex() ? part_ : 0); };
    // A row of tiles is heard as the tile the ring is on, and which of the row's tiles it is.
    keys.rowName = [this](const QModelIndex& i) {
        const QString all = i.data(Qt::AccessibleTextRole).toString();
        if (i.row() >= model_->rowCount()) return all;
        const VaultListRow& r = model_->rowAt(i.row());
        if (r.kind == VaultListRow::Kind::heading || r.indices.size() < 2 || i != currentIndex()) return all;
        const bool ar = vaultListArabic();
        // New content can leave the same row with fewer tiles than part_ expects, so the position
        // is clamped before it is used as an index.
        const int at = std::clamp(part_, 0, int(r.indices.size()) - 1);
        const int n = r.indices[size_t(at)];
        const QString one = r.kind == VaultListRow::Kind::folders ? model_->folders()[size_t(n)].name
                                                                  : vaultPaperSpoken(model_->papers()[size_t(n)], ar);
        return one + (ar ? QStringLiteral("، ") + vaultDigits(at + 1, ar) + QStringLiteral(" من ") + vaultDigits(qint64(r.indices.size()), ar)
                         : QStringLiteral(", ") + QString::number(at + 1) + QStringLiteral(" of ") + QString::number(r.indices.size()));
    };
    PaintedListAccess::attach(this, std::move(keys));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
}

// The delegate is replaced as a whole, which also forgets which thumbnails were asked for. Fetches
// begun by the old one find their guard null and do nothing.
void VaultPaperListView::setThumbs(std::shared_ptr<VaultThumbCache> thumbs) {
    delete delegate_;
    delegate_ = new VaultPaperDelegate(model_, std::move(thumbs), this);
    QPointer<QWidget> vp(viewport());
    // The callback does not say which paper the picture belongs to, so the visible area is
    // repainted as a whole.
    delegate_->onThumbReady = [vp] {
        if (vp) vp->update();
    };
    setItemDelegate(delegate_);
}

VaultPaperListView::Hit VaultPaperListView::hitAt(const QPoint& pos) const {
    Hit hit;
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid()) return hit;
    const VaultListRow& r = model_->rowAt(idx.row());
    const QRect line = visualRect(idx);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int columns = r.kind == VaultListRow::Kind::folders ? 2 : (model_->view() == VaultViewMode::grid ? 3 : 1);
    if (r.kind == VaultListRow::Kind::heading) return hit;
    for (size_t k = 0; k < r.indices.size(); ++k) {
        // In the list view the full line counts as the paper. With tiles the gaps belong to
        // nobody, and a press there hits nothing.
        const QRectF cell = columns == 1 ? QRectF(line) : vaultCell(line, int(k), columns, rtl);
        if (!cell.contains(pos)) continue;
        if (r.kind == VaultListRow::Kind::folders) hit.folder = r.indices[k];
        else hit.paper = r.indices[k];
    }
    return hit;
}

// The place of a paper in viewport coordinates: its tile in the grid, the full line in the list
// view. An index that is in no row gives an empty rectangle.
QRect VaultPaperListView::paperRect(int paperIndex) const {
    for (int row = 0; row < model_->rowCount(); ++row) {
        const VaultListRow& r = model_->rowAt(row);
        if (r.kind != VaultListRow::Kind::papers) continue;
        for (size_t k = 0; k < r.indices.size(); ++k)
            if (r.indices[k] == paperIndex) {
                const QRect line = visualRect(model_->index(row));
                if (model_->view() != VaultViewMode::grid) return line;
                return vaultCell(line, int(k), 3, layoutDirection() == Qt::RightToLeft).toRect();
            }
    }
    return {};
}

void VaultPaperListView::mousePressEvent(QMouseEvent* e) {
    pressPos_ = e->position().toPoint();
    pressHit_ = hitAt(pressPos_);
    dragged_ = false;
    // Without a drag callback the timer never runs, and then a press of any length can still count
    // as a tap.
    if (e->button() == Qt::LeftButton && pressHit_.paper >= 0 && onDragStart) holdTimer_->start();
    QListView::mousePressEvent(e);
}

void VaultPaperListView::mouseMoveEvent(QMouseEvent* e) {
    // Moving more than 12 away ends the hold, so a sweep across the list does not turn into a drag
    // of papers.
    if ((e->position().toPoint() - pressPos_).manhattanLength() > 12) holdTimer_->stop();
    QListView::mouseMoveEvent(e);
}

void VaultPaperListView::mouseReleaseEvent(QMouseEvent* e) {
    // Read before the timer is stopped, as stopping makes it inactive and the answer would be
    // lost.
    const bool wasHolding = holdTimer_->isActive();
    holdTimer_->stop();
    QListView::mouseReleaseEvent(e);
    if (dragged_ || e->button() != Qt::LeftButton) return;
    // A stopped timer also means that the pointer moved more than 12 away, which is no tap either.
    if (!wasHolding && pressHit_.paper >= 0 && onDragStart) return;  // held past 500 ms
    const Hit hit = hitAt(e->position().toPoint());
    // Press and release must land on the same tile, so sliding off it cancels the tap.
    if (hit.folder >= 0 && hit.folder == pressHit_.folder && onFolderTap) onFolderTap(model_->folders()[size_t(hit.folder)]);
    if (hit.paper >= 0 && hit.paper == pressHit_.paper && onPaperTap) onPaperTap(model_->papers()[size_t(hit.paper)]);
}

QRect VaultPaperListView::partRect(const QModelIndex& index, int part) const {
    const QRect line = visualRect(index);
    if (!index.isValid() || index.row() >= model_->rowCount()) return line;
    const VaultListRow& r = model_->rowAt(index.row());
    const int columns = r.kind == VaultListRow::Kind::folders ? 2 : (model_->view() == VaultViewMode::grid ? 3 : 1);
    // A heading has no tiles, so the ring goes round the full line, as it does for a paper in the
    // list view.
    if (columns == 1 || r.indices.empty()) return line;
    const int at = std::clamp(part, 0, int(r.indices.size()) - 1);
    return vaultCell(line, at, columns, layoutDirection() == Qt::RightToLeft).toRect();
}

void VaultPaperListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // A new row starts at its first tile.
    if (current != previous) part_ = 0;
    QListView::currentChanged(current, previous);
}

void VaultPaperListView::keyPressEvent(QKeyEvent* e) {
    const QModelIndex at = currentIndex();
    const bool sideways = e->key() == Qt::Key_Left || e->key() == Qt::Key_Right;
    // The keypad modifier is let through because some platforms set it on ordinary arrow keys.
    // With any other modifier the key goes to QListView.
    if (sideways && at.isValid() && at.row() < model_->rowCount() && !(e->modifiers() & ~Qt::KeypadModifier)) {
        const int tiles = int(model_->rowAt(at.row()).indices.size());
        // Along the reading direction: Left goes on in Arabic, back in English.
        const bool onward = (e->key() == Qt::Key_Left) == (layoutDirection() == Qt::RightToLeft);
        const int to = part_ + (onward ? 1 : -1);
        if (to >= 0 && to < tiles) {
            part_ = to;
            viewport()->update();
            if (auto* access = PaintedListAccess::of(this)) access->currentPartMoved();
        }
        // Accepted even at the first or last tile, so that the base class does not use the key for
        // a move of its own.
        e->accept();
        return;
    }
    QListView::keyPressEvent(e);
}

void VaultPaperListView::contextMenuEvent(QContextMenuEvent* e) {
    const Hit hit = hitAt(e->pos());
    if (hit.folder >= 0 && onFolderMenu) onFolderMenu(model_->folders()[size_t(hit.folder)]);
}

void VaultPaperListView::startPaperDrag(int paperIndex) {
    // A copy, because onDragStart below may change the model's content.
    const VaultItem item = model_->papers()[size_t(paperIndex)];
    const QStringList selection = selectionInOrder ? selectionInOrder() : QStringList();
    const QStringList ids = vaultDragIds(item.id, selection);
    // Set before anything else can run, so that the release ending this gesture is not taken for a
    // tap.
    dragged_ = true;
    QPointer<VaultPaperListView> self(this);
    if (onDragStart) onDragStart(item);
    // The callback may have destroyed the view, and the lines below use it.
    if (!self) return;
    auto* mime = new QMimeData;
    // Ids are joined by line breaks and vaultDropIds() splits them the same way, so an id must not
    // contain one.
    mime->setData(QString::fromLatin1(kVaultDragMime), ids.join(QLatin1Char('\n')).toUtf8());
    // The card under the pointer: the title, or the count for several papers.
    QPixmap card(150, 44);
    card.fill(Qt::transparent);
    {
        // This inner block ends the painter before the card is given to the drag; a pixmap should
        // not be copied while it is still being painted on.
        QPainter p(&card);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(1, 1, 148, 42), 14, 14);
        p.fillPath(path, ChatAppColors::surfaceElevated());
        p.strokePath(path, QPen(QColor::fromRgba(kVaultGold), 2));
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(13);
        p.setFont(f);
        p.setPen(ChatAppColors::textPrimary());
        const QString label = ids.size() < 2 ? item.title : QString::number(ids.size()) + QStringLiteral(" ×");
        p.drawText(QRectF(12, 0, 126, 44), Qt::AlignVCenter | Qt::AlignHCenter,
                   p.fontMetrics().elidedText(label, Qt::ElideRight, 126));
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(card);
    drag->setHotSpot(QPoint(75, 22));
    // exec() runs its own event loop until the drop, so the view can be gone when it returns. The
    // highlight is cleared afterwards because a drag can end without a leave or drop event here.
    drag->exec(Qt::MoveAction);
    if (self) model_->setHighlightedFolder(QString());
}

namespace {
// An empty list stands for a drag that does not carry vault papers, and the handlers below turn it
// down on that basis.
QStringList vaultDropIds(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(QString::fromLatin1(kVaultDragMime))) return {};
    return QString::fromUtf8(mime->data(QString::fromLatin1(kVaultDragMime))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
}  // namespace

void VaultPaperListView::dragEnterEvent(QDragEnterEvent* e) {
    if (!vaultDropIds(e->mimeData()).isEmpty()) e->acceptProposedAction();
    else e->ignore();
}

void VaultPaperListView::dragMoveEvent(QDragMoveEvent* e) {
    const Hit hit = hitAt(e->position().toPoint());
    if (hit.folder >= 0 && !vaultDropIds(e->mimeData()).isEmpty()) {
        // The highlight follows the pointer only for a drag that can be dropped here; over a
        // paper, a gap or a heading it is cleared again below.
        model_->setHighlightedFolder(model_->folders()[size_t(hit.folder)].id);
        e->acceptProposedAction();
        return;
    }
    model_->setHighlightedFolder(QString());
    e->accept();  // keep receiving moves; a drop elsewhere does nothing
}

void VaultPaperListView::dragLeaveEvent(QDragLeaveEvent*) { model_->setHighlightedFolder(QString()); }

void VaultPaperListView::dropEvent(QDropEvent* e) {
    // Cleared before the checks, so that a refused drop does not leave a folder lit.
    model_->setHighlightedFolder(QString());
    const QStringList ids = vaultDropIds(e->mimeData());
    const Hit hit = hitAt(e->position().toPoint());
    if (ids.isEmpty() || hit.folder < 0) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    if (onDropOnFolder) onDropOnFolder(ids, model_->folders()[size_t(hit.folder)].id);
}

void VaultPaperListView::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    // Row sizes depend on the width alone, so a change of height needs no new layout.
    if (e->oldSize().width() != e->size().width()) scheduleDelayedItemsLayout();
}

void VaultPaperListView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    QScrollBar* bar = verticalScrollBar();
    // Scrolling is by pixel, so this is 400 pixels before the end: with a maximum of 3000 it
    // starts at 2601. It is called on each scroll step within that stretch, so the receiver has to
    // cope with repeated calls.
    if (onNearEnd && bar->maximum() - bar->value() < 400) onNearEnd();
}
