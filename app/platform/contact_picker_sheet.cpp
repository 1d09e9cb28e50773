/*
 * Shows the device's contact phones in a bottom sheet and hands back the normalised number of the
 * chosen one. The constructor starts load(), which fills all_ once; applyFilter() then derives the
 * model's rows, the visible page and phase_ from all_ and the search text, and runs again on each
 * edit. A click, the list's keys and Enter in the search box all end in choose(), which closes the
 * overlay with the number. showContactPickerSheet awaits that value and passes it on.
 */
#include "app/platform/contact_picker_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/platform/platform_providers.h"

namespace platform {

QString contactPickerTitle() { return tr2(QStringLiteral("اختر جهة اتصال"), QStringLiteral("Choose a contact")); }
QString contactPickerSearchHint() {
    return tr2(QStringLiteral("ابحث بالاسم أو الرقم"), QStringLiteral("Search by name or number"));
}
QString contactPickerNoContactsText() {
    return tr2(QStringLiteral("لا توجد جهات اتصال متاحة. تأكّد من السماح للتطبيق بالوصول إلى جهات الاتصال من إعدادات الهاتف."),
               QStringLiteral("No contacts available. Make sure the app is allowed to access your contacts in phone settings."));
}
QString contactPickerNoMatchText() { return tr2(QStringLiteral("لا نتائج"), QStringLiteral("No results")); }

QList<ContactPhoneEntry> filterContactPhones(const QList<ContactPhoneEntry>& entries, const QString& query) {
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return entries;
    QList<ContactPhoneEntry> out;
    // Both number forms are searched because spacing differs between them. With raw "010 12" and
    // normalised "+201012", the query "1012" is found only in the normalised form and "010 1" only
    // in the raw one.
    for (const ContactPhoneEntry& e : entries)
        if (e.label.toLower().contains(q) || e.normalized.contains(q) || e.raw.contains(q)) out.append(e);
    return out;
}

namespace {

// The first user-perceived character, so a combined emoji or letter stays whole.
QString firstGrapheme(const QString& s) {
    if (s.isEmpty()) return QStringLiteral("#");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    const qsizetype next = finder.toNextBoundary();
    // toNextBoundary() gives -1 when it finds no boundary; the first code unit is used then.
    return next > 0 ? s.left(next) : s.left(1);
}

// Paints a whole contact row itself: a tinted circle with the initial, the label, the number below
// it and a divider. It reads the model's own roles, so it works only with a model that answers
// them.
class ContactPhoneDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The height is the same for each row, which the list's uniform item sizes depend on: 12
        // above the avatar, 40 for it and 12 below make 64.
        return {option.rect.width(), 64};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const AppTheme theme = AppTheme::of(option.widget);
        const AppPalette& pal = theme.palette;
        const QRect r = option.rect;
        const MirroredGeometry geo(option.direction, QRectF(r));
        // Offsets are written as for a left-to-right row, relative to its top left corner; geo
        // places them for the row's actual direction. New parts of the row should go through this
        // helper too, or they will not mirror.
        auto at = [&](int x, int y, int w, int h) { return geo.rect(QRectF(r.left() + x, r.top() + y, w, h)).toRect(); };
        const QRect avatar = at(16, 12, 40, 40);
        QColor tint = QColor::fromRgba(pal.accentSoft);
        tint.setAlphaF(0.22);
        p->setPen(Qt::NoPen);
        p->setBrush(tint);
        p->drawEllipse(avatar);
        p->setPen(QColor::fromRgba(pal.accentSoft));
        p->drawText(avatar, Qt::AlignCenter, index.data(ContactPhoneListModel::initialRole).toString());
        // Text starts at 68: margin 16, avatar 40, gap 12. In a row 360 wide the label gets 360 -
        // 68 - 16 = 276.
        const int textStart = 16 + 40 + 12;
        const QRect label = at(textStart, 12, r.width() - textStart - 16, 20);
        const QRect raw = at(textStart, 34, r.width() - textStart - 16, 18);
        // The texts below are shortened with option.fontMetrics, so the painter must use the same
        // font or the cut would not fit the width.
        p->setFont(option.font);
        p->setPen(QColor::fromRgba(pal.textPrimary));
        // The side is already chosen from the direction here; AlignAbsolute stops Qt from swapping
        // left and right a second time.
        const Qt::Alignment start = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        p->drawText(label, start | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(index.data(ContactPhoneListModel::labelRole).toString(), Qt::ElideRight,
                                                  label.width()));
        p->setPen(QColor::fromRgba(pal.textSecondary));
        // Numbers always read left to right.
        const QString number = QChar(0x2066) + index.data(ContactPhoneListModel::rawRole).toString() + QChar(0x2069);
        // U+2066 and U+2069 around the number form a left-to-right isolate, so in an Arabic row a
        // leading plus sign stays to the left of its digits.
        p->drawText(raw, start | Qt::AlignVCenter, option.fontMetrics.elidedText(number, Qt::ElideRight, raw.width()));
        p->setPen(QColor::fromRgba(pal.divider));
        const QRect line = at(textStart, r.height() - 1, r.width() - textStart, 1);
        p->drawLine(line.topLeft(), line.topRight());
        p->restore();
    }
};

}  // namespace

// A full reset makes the view drop its current index, since row numbers mean other contacts after
// a new filter.
void ContactPhoneListModel::setEntries(QList<ContactPhoneEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

// A flat list: a valid parent is a row, and rows have no children.
int ContactPhoneListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant ContactPhoneListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) return {};
    const ContactPhoneEntry& e = entries_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case labelRole: return e.label;
    case rawRole: return e.raw;
    case normalizedRole: return e.normalized;
    case initialRole: return firstGrapheme(e.label);
    // Heard with its number, as it is drawn: one person's two numbers, or two people of one
    // name, are two rows a reader can tell apart.
    case Qt::AccessibleTextRole:
        // "Mona" with "010 12" is read as "Mona, 010 12" in English. A contact without a name has
        // its raw number as label, and that is read once, not twice.
        return e.label.isEmpty() || e.label == e.raw ? e.raw : e.label + tr2(QStringLiteral("، "), QStringLiteral(", ")) + e.raw;
    default: return {};
    }
}

ContactPickerSheet::ContactPickerSheet(std::shared_ptr<ContactsDirectory> directory, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), overlay_(overlay) {
    setObjectName(QStringLiteral("contactPickerSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    auto* title = new QLabel(contactPickerTitle(), this);
    title->setObjectName(QStringLiteral("contactPickerTitle"));
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    title->setFont(tf);
    layout->addWidget(title);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("contactPickerSearch"));
    search_->setPlaceholderText(contactPickerSearchHint());
    // Heard by what it does, not by the title above it.
    search_->setAccessibleName(contactPickerSearchHint());
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_);

    stack_ = new QStackedLayout();
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("contactPickerMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("contactPickerList"));
    list_->setAccessibleName(tr2(QStringLiteral("جهات الاتصال"), QStringLiteral("Contacts")));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    // The view does not take ownership of a delegate, so the list is made its parent to delete it.
    list_->setItemDelegate(new ContactPhoneDelegate(list_));
    list_->setResizeMode(QListView::Adjust);  // rows follow the width when the window narrows
    model_ = new ContactPhoneListModel(this);
    list_->setModel(model_);
    // The first widget added to a stacked layout is the visible one, so the sheet opens on the
    // message page.
    stack_->addWidget(message_);
    stack_->addWidget(list_);
    layout->addLayout(stack_, 1);
    setMinimumHeight(320);

    // Typing while the contacts still load changes nothing at first; load() applies whatever text
    // is there when it ends.
    connect(search_, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& i) { choose(i.row()); });
    // A contact is a control: the arrows move a ring over the rows, and Enter, the keypad's
    // Enter or Space picks the one under it.
    PaintedListAccess::Options keys;
    keys.open = [this](const QModelIndex& i) { choose(i.row()); };
    keys.spaceOpens = true;
    keys.ringRadius = 8;
    PaintedListAccess::attach(list_, std::move(keys));
    // Enter in the search box picks the current row, else the first that matched.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (phase_ != Phase::list) return;
        const QModelIndex current = list_->currentIndex();
        // Rows count within the filtered model, so 0 is the first match and not the first contact
        // of all_.
        choose(current.isValid() ? current.row() : 0);
    });
    message_->setText(QStringLiteral("…"));
    // Must stay last: the coroutine starts running inside this call and, if the directory answers
    // without waiting, reaches applyFilter(), which uses the search field, the stack, the message
    // and the model.
    load(std::move(directory));
}

QCoro::Task<void> ContactPickerSheet::load(std::shared_ptr<ContactsDirectory> directory) {
    // The sheet can be deleted while the directory is being read. The guard lives in the coroutine
    // frame and turns null then, so no member may be touched after the await until it is checked.
    QPointer<ContactPickerSheet> self(this);
    QList<ContactPhoneEntry> entries;
    try {
        auto task = directory->listContactPhones();
        entries = co_await std::move(task);
    } catch (...) {
        // No address book, or it failed: the same no-contacts state as an empty one.
        entries.clear();
    }
    if (!self) co_return;
    all_ = entries;
    loaded_ = true;
    applyFilter();
}

void ContactPickerSheet::applyFilter() {
    // all_ is also empty before the load ends; without this check an early keystroke would show
    // the no-contacts text.
    if (!loaded_) return;
    // Tested before the query, so an empty address book keeps its hint about permission instead of
    // saying "No results" to a search.
    if (all_.isEmpty()) {
        phase_ = Phase::empty;
        message_->setText(contactPickerNoContactsText());
        stack_->setCurrentWidget(message_);
        return;
    }
    QList<ContactPhoneEntry> kept = filterContactPhones(all_, search_->text());
    if (kept.isEmpty()) {
        phase_ = Phase::noMatch;
        message_->setText(contactPickerNoMatchText());
        stack_->setCurrentWidget(message_);
        // Removes the rows of the previous filter, so choose() cannot pick a contact that is no
        // longer shown.
        model_->setEntries({});
        return;
    }
    phase_ = Phase::list;
    model_->setEntries(std::move(kept));
    stack_->setCurrentWidget(list_);
}

void ContactPickerSheet::choose(int row) {
    // row indexes the filtered model. An invalid index arrives as -1 and is ignored, as is a row
    // past the end.
    if (row < 0 || row >= model_->rowCount()) return;
    if (overlay_) overlay_->close(QVariant(model_->entry(row).normalized));
}

QCoro::Task<std::optional<QString>> showContactPickerSheet(QWidget* context, di::ProviderContainer& container) {
    // container is a reference held by the caller, so it is read before the first suspension; the
    // sheet gets the shared directory instead.
    std::shared_ptr<ContactsDirectory> directory = container.read(contactsDirectoryProvider);
    ModalOverlay* overlay = openAppBottomSheet(
        context,
        [directory](ModalOverlay* sheet) -> QWidget* {
            auto* w = new ContactPickerSheet(directory, sheet);
            // Replaces the minimum of 320 set in the constructor: a window 800 high gives 576, one
            // 400 high gives 288.
            if (QWidget* win = sheet->window()) w->setMinimumHeight(int(win->height() * 0.72));
            return w;
        },
        std::nullopt, std::nullopt);
    const std::optional<QVariant> value = co_await ModalOverlay::result(overlay);
    if (!value) co_return std::nullopt;
    co_return value->toString();
}

}  // namespace platform
