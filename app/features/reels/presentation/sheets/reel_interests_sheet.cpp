/*
 * Builds two bottom sheets over one repository, one for picking reel interests and an area, one
 * for listing and lifting blocks, plus the confirm dialog that blocks a reel's author. Both sheets
 * work the same way: a load or save changes the member state, then a rebuild redraws the widgets
 * from that state. The network work runs in static coroutines that hold a weak pointer to the
 * sheet and a shared pointer to the repository, so a sheet can close during a request, and the
 * pointer is tested again after the wait. The free functions at the end open the sheets and finish
 * when the awaited sheet task does.
 */
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/flow_layout.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/presentation/viewer/reel_rail_identity.h"

namespace {

const QColor kReelSheetGround(0x15, 0x13, 0x1A);

// The text is set as plain text because display names pass through here too: a name typed as
// "<b>x</b>" shows those characters instead of turning bold. The label belongs to the parent, and
// an empty text is fine, as with the status line that is filled later.
QLabel* reelSheetLabel(const QString& text, int px, bool bold, const char* colour, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;%3").arg(QLatin1String(colour)).arg(px).arg(bold ? QStringLiteral("font-weight:800;") : QString()));
    return l;
}

// Empties a layout that will be filled again at once. Taking an item out of a layout does not
// remove its widget, so the widget is hidden now and deleted later. The delay matters: a rebuild
// can start inside the click of a chip or Retry button that is itself being cleared, and deleting
// it there would destroy the sender during its own signal.
void reelSheetClearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item, so it is deleted here; the widget it pointed to is
        // not deleted with it.
        delete item;
    }
}

}  // namespace

// Finds the display name for a category code. The comparison is exact and case-sensitive, so
// "CARS" gives "Cars" in English while "cars" matches no entry.
QString reelCategoryLabel(const QString& code) {
    struct Label {
        const char* code;
        const char* en;
        const char* ar;
    };
    static const Label labels[] = {
        {"ENTERTAINMENT", "Entertainment", "ترفيه"}, {"COOKING", "Cooking", "طبخ"},
        {"SPORTS", "Sports", "رياضة"},               {"FAITH", "Faith", "دين وروحانيات"},
        {"EDUCATION", "Education", "تعليم"},         {"TRAVEL", "Travel", "سفر"},
        {"TECH", "Tech", "تقنية"},                   {"FASHION", "Fashion & beauty", "موضة وجمال"},
        {"CARS", "Cars", "سيارات"},                  {"REAL_ESTATE", "Real estate", "عقارات"},
        {"BUSINESS", "Business", "أعمال وتجارة"},    {"HEALTH", "Health", "صحة"},
        {"FAMILY", "Family & kids", "أسرة وأطفال"},  {"SHOPPING", "Shopping & deals", "تسوّق وعروض"},
    };
    for (const auto& l : labels)
        if (code == QLatin1String(l.code)) return tr2(QString::fromUtf8(l.ar), QString::fromUtf8(l.en));
    // A code that is not in the table is shown as it came, so a category added on the server still
    // gets a usable chip.
    return code;
}

// ---- interests ---------------------------------------------------------------------------

ReelInterestsSheet::ReelInterestsSheet(std::shared_ptr<ZenvarRepository> repository, ModalOverlay* overlay,
                                       std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent), repository_(std::move(repository)), overlay_(overlay), onSaved_(std::move(onSaved)) {
    setObjectName(QStringLiteral("reelInterestsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);
    column->addWidget(reelSheetLabel(tr2(QStringLiteral("ماذا تحبّ أن تشاهد؟"), QStringLiteral("What do you like to watch?")), 18, true, "#FFFFFF", this));
    column->addWidget(reelSheetLabel(tr2(QStringLiteral("اختر ما يهمّك، وسنقدّمه لك أوّلًا. يمكنك تغييره في أيّ وقت من الإعدادات."),
                                         QStringLiteral("Pick what interests you and we will show it first. You can change it any time in settings.")),
                                     13, false, "#9A97A3", this));
    status_ = reelSheetLabel(QString(), 13, false, "#9A97A3", this);
    column->addWidget(status_);
    retry_ = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), this);
    retry_->setObjectName(QStringLiteral("reelInterestsRetry"));
    // Retry runs the whole load, so the areas are fetched again along with the interests.
    connect(retry_, &QAbstractButton::clicked, this, [this] { load(); });
    column->addWidget(retry_, 0, Qt::AlignLeading);
    // The chips live in a widget of their own, so one call hides the whole group; rebuild()
    // reaches the flow layout through this widget.
    chips_ = new QWidget(this);
    // The chips wrap onto lines from the reading start, 8 px apart both ways.
    new FlowLayout(chips_, 8);
    column->addWidget(chips_);
    placeLabel_ = reelSheetLabel(tr2(QStringLiteral("محافظتك"), QStringLiteral("Your area")), 13, true, "#FFFFFF", this);
    column->addWidget(placeLabel_);
    placePicker_ = new ReelPlacePicker(tr2(QStringLiteral("محافظتك"), QStringLiteral("Your area")), this);
    placePicker_->setObjectName(QStringLiteral("reelInterestsPlace"));
    placePicker_->onChanged([this](std::optional<QString> code) { choosePlace(std::move(code)); });
    column->addWidget(placePicker_);
    auto* buttons = new QHBoxLayout;
    later_ = new QPushButton(tr2(QStringLiteral("لاحقًا"), QStringLiteral("Later")), this);
    later_->setObjectName(QStringLiteral("reelInterestsSkip"));
    // A text button as tall as Save beside it.
    later_->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:#D9B45A;font-weight:700;border:none;border-radius:10px;padding:10px;}"
                                         "QPushButton:hover{background:rgba(217,180,90,0.12);}"
                                         "QPushButton:disabled{color:#8A8590;}"));
    save_ = new QPushButton(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")), this);
    save_->setObjectName(QStringLiteral("reelInterestsSave"));
    save_->setStyleSheet(QStringLiteral("QPushButton{background:#D9B45A;color:#15131A;font-weight:700;border-radius:10px;padding:10px;}"
                                        "QPushButton:disabled{background:#4A4550;color:#8A8590;}"));
    // The stretch factors 1 and 2 give Save about twice the width of Later.
    buttons->addWidget(later_, 1);
    buttons->addWidget(save_, 2);
    column->addLayout(buttons);
    // Later closes the sheet without saving or calling onSaved_, so the chips picked so far are
    // dropped with it.
    connect(later_, &QAbstractButton::clicked, this, [this] {
        if (overlay_) overlay_->dismiss();
    });
    connect(save_, &QAbstractButton::clicked, this, [this] { save(); });
    // This has to come last: load() calls rebuild() at once, and that touches the status line,
    // chips, picker and buttons created above.
    load();
}

// Starts both requests side by side. The flags describe the interests alone, so a slow or failed
// area request does not hold back the chips or Save. The first rebuild() shows the loading text
// and disables Save before either answer arrives.
void ReelInterestsSheet::load() {
    loading_ = true;
    loadFailed_ = false;
    rebuild();
    loadInterests(QPointer<ReelInterestsSheet>(this), repository_);
    loadPlaces(QPointer<ReelInterestsSheet>(this), repository_);
}

// Static, with its own copies of both pointers, because the sheet may be destroyed while the
// request is pending. After the wait, members are reached through self only once it has been
// tested.
QCoro::Task<> ReelInterestsSheet::loadInterests(QPointer<ReelInterestsSheet> self, std::shared_ptr<ZenvarRepository> repository) {
    try {
        const ReelInterests interests = co_await repository->fetchInterests();
        if (!self) co_return;
        self->categories_ = interests.categories;
        // The server's choices are merged into chosen_ without duplicates. toggle() removes all
        // copies of a code and the save sends the list as it is, so each code should be in it
        // once.
        for (const auto& c : interests.mine)
            if (!self->chosen_.contains(c)) self->chosen_ << c;
        self->loading_ = false;
    } catch (...) {
        if (!self) co_return;
        // Saving now would put the defaults over what the server holds: offer the load again.
        self->loading_ = false;
        self->loadFailed_ = true;
    }
    self->rebuild();
}

// A failure here is swallowed on purpose: places_ keeps what it had, which on a first load is
// nothing, so rebuild() hides the picker and its label and the interests can still be saved.
QCoro::Task<> ReelInterestsSheet::loadPlaces(QPointer<ReelInterestsSheet> self, std::shared_ptr<ZenvarRepository> repository) {
    try {
        const ReelPlaces places = co_await repository->fetchPlaces();
        if (!self) co_return;
        self->places_ = places.places;
        self->place_ = places.mine;
        // Remembers the server's area next to the editable one, so a save can tell whether the
        // user changed it.
        self->savedPlace_ = places.mine;
        self->rebuild();
    } catch (...) {
    }
}

// Flips one code and redraws the chips from chosen_, which decides what is checked. Taps are
// ignored while loading, after a failed load and during a save, so the list cannot change before
// it is known or while it is being sent.
void ReelInterestsSheet::toggle(const QString& code) {
    if (saving_ || loading_ || loadFailed_) return;
    if (chosen_.contains(code)) chosen_.removeAll(code);
    else chosen_ << code;
    rebuild();
}

// No rebuild is needed, since the picker is where the choice was made; the value waits in place_
// until Save.
void ReelInterestsSheet::choosePlace(std::optional<QString> code) {
    if (saving_) return;
    place_ = std::move(code);
}

QCoro::Task<> ReelInterestsSheet::save() { return runSave(QPointer<ReelInterestsSheet>(this), repository_); }

QCoro::Task<> ReelInterestsSheet::runSave(QPointer<ReelInterestsSheet> self, std::shared_ptr<ZenvarRepository> repository) {
    // Repeats the conditions that disable the Save button, so a second call during a running save
    // sends nothing.
    if (!self || self->saving_ || self->loading_ || self->loadFailed_) co_return;
    self->saving_ = true;
    self->rebuild();
    // The notice needs a widget that outlasts the sheet, so the overlay's parent is taken before
    // the first wait; without an overlay it is the sheet's own window.
    QPointer<QWidget> messenger = self->overlay_ ? self->overlay_->parentWidget() : self->window();
    // Both values are copied before waiting, because the sheet may be gone when the second request
    // starts.
    const QStringList chosen = self->chosen_;
    const std::optional<QString> place = self->place_;
    const bool placeChanged = place != self->savedPlace_;
    try {
        co_await repository->saveInterests(chosen);
        // The area is sent only when it differs from the loaded one. If this request fails after
        // the interests were stored, savedPlace_ is still the old value, so the next Save sends
        // both again.
        if (placeChanged) co_await repository->savePlace(place);
    } catch (...) {
        if (self) {
            // Clearing the flag and redrawing enables the controls again with the user's choices
            // kept, ready for another try.
            self->saving_ = false;
            self->rebuild();
        }
        if (messenger) showAppSnack(messenger, tr2(QStringLiteral("تعذّر حفظ اهتماماتك الآن"), QStringLiteral("Your interests could not be saved now")));
        co_return;
    }
    if (!self) co_return;
    // The callback runs before the overlay closes with true as its result. saving_ stays set on
    // this path, so the controls remain disabled while the sheet goes away.
    if (self->onSaved_) self->onSaved_();
    if (self->overlay_) self->overlay_->close(QVariant(true));
    if (messenger) showAppSnack(messenger, tr2(QStringLiteral("حُفظت اهتماماتك"), QStringLiteral("Your interests are saved")));
}

// Redraws the sheet from its state; callers change the members first and then call this. The chips
// are recreated each time, while the other widgets are kept and only shown, hidden, enabled or
// given new content.
void ReelInterestsSheet::rebuild() {
    QLayout* chipRows = chips_->layout();
    reelSheetClearLayout(chipRows);
    status_->setVisible(loading_ || loadFailed_);
    status_->setText(loading_ ? tr2(QStringLiteral("جارٍ التحميل…"), QStringLiteral("Loading…"))
                              : tr2(QStringLiteral("تعذّر تحميل اهتماماتك."), QStringLiteral("Couldn't load your interests.")));
    retry_->setVisible(loadFailed_);
    chips_->setVisible(!loading_ && !loadFailed_);
    for (const auto& code : categories_) {
        auto* chip = new QToolButton(chips_);
        chip->setObjectName(QStringLiteral("reelInterest_") + code);
        // Qt reads a single & in button text as a shortcut marker, so it is doubled: "Fashion &
        // beauty" becomes "Fashion && beauty" and is drawn with one &. The replacement works on a
        // copy of the label.
        chip->setText(QString(reelCategoryLabel(code)).replace(u'&', QStringLiteral("&&")));
        chip->setCheckable(true);
        chip->setChecked(chosen_.contains(code));
        chip->setEnabled(!saving_);
        chip->setStyleSheet(QStringLiteral("QToolButton{color:white;border:1px solid #4A4550;border-radius:14px;padding:6px 10px;background:transparent;}"
                                           "QToolButton:checked{background:#D9B45A;color:#15131A;border-color:#D9B45A;}"));
        // The code is captured by value because categories_ can be replaced by a later load while
        // the chip exists.
        connect(chip, &QToolButton::clicked, this, [this, code] { toggle(code); });
        chipRows->addWidget(chip);
    }
    placePicker_->setVisible(!places_.empty());
    placeLabel_->setVisible(!places_.empty());
    placePicker_->setPlaces(places_, place_);
    placePicker_->setEnabled(!saving_);
    later_->setEnabled(!saving_);
    save_->setEnabled(!loading_ && !loadFailed_ && !saving_);
}

// ---- blocks ------------------------------------------------------------------------------

ReelBlocksSheet::ReelBlocksSheet(std::shared_ptr<ZenvarRepository> repository, std::shared_ptr<ImageCache> images, QWidget* parent)
    : QWidget(parent), repository_(std::move(repository)), images_(std::move(images)) {
    setObjectName(QStringLiteral("reelBlocksSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->addWidget(reelSheetLabel(tr2(QStringLiteral("المحظورون في Zenvar"), QStringLiteral("Blocked in Zenvar")), 17, true, "#FFFFFF", this));
    // Holds the loading, failed and empty messages and the Retry button; the blocked accounts go
    // into the scrolling rows below, and a rebuild fills one or the other.
    list_ = new QVBoxLayout;
    column->addLayout(list_);
    // The rows scroll in a list no taller than half the window.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("reelBlockedList"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    auto* inner = new QWidget;
    rows_ = new QVBoxLayout(inner);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(4);
    // The trailing stretch keeps a short list at the top. It stays the last item for the life of
    // the sheet, and rebuild() counts on that.
    rows_->addStretch();
    scroll_->setWidget(inner);
    scroll_->hide();
    column->addWidget(scroll_);
    load();
}

bool ReelBlocksSheet::event(QEvent* e) {
    // The window's height is known only once the sheet sits in one, so the limit is set on showing
    // and on a change of parent. A 900 px window allows 450 px and a 200 px one gives 120, the
    // floor. If the sheet is its own window, 380 is used.
    if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange) {
        const int half = window() && window() != this ? window()->height() / 2 : 380;
        scroll_->setMaximumHeight(std::max(120, half));
    }
    return QWidget::event(e);
}

void ReelBlocksSheet::load() { fetch(QPointer<ReelBlocksSheet>(this), repository_); }

QCoro::Task<> ReelBlocksSheet::fetch(QPointer<ReelBlocksSheet> self, std::shared_ptr<ZenvarRepository> repository) {
    // Draws the state as it stands before waiting. The first time this is the loading text; after
    // an unblock blocked_ still holds the previous list, so the rows stay until the new answer
    // replaces them.
    self->rebuild();
    try {
        auto blocked = co_await repository->fetchBlocks();
        if (!self) co_return;
        self->blocked_ = std::move(blocked);
        self->failed_ = false;
    } catch (...) {
        if (!self) co_return;
        // Not "nobody blocked": the list is unknown, so offer the load again.
        self->failed_ = true;
    }
    self->rebuild();
}

// The user id is taken by value because it must survive the wait, while the button that supplied
// it may be deleted by a rebuild.
QCoro::Task<> ReelBlocksSheet::runUnblock(QPointer<ReelBlocksSheet> self, std::shared_ptr<ZenvarRepository> repository, QString userId) {
    try {
        co_await repository->unblock(userId);
    } catch (...) {
        co_return;
    }
    if (!self) co_return;
    showAppSnack(self->window(), tr2(QStringLiteral("أُلغي الحظر"), QStringLiteral("Unblocked")));
    // The list is fetched again instead of dropping the row locally, so what is shown is what the
    // server now reports.
    self->load();
}

void ReelBlocksSheet::rebuild() {
    reelSheetClearLayout(list_);
    // Stops at one item to spare the trailing stretch.
    while (rows_->count() > 1) {
        QLayoutItem* item = rows_->takeAt(0);
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // The list shows only when the last load succeeded and returned someone. An unset blocked_
    // means no answer yet, while an empty one means nobody is blocked, and each has its own
    // message below.
    scroll_->setVisible(!failed_ && blocked_ && !blocked_->empty());
    // Failure is tested first, so a failed reload replaces an older list with the message and
    // Retry.
    if (failed_) {
        list_->addWidget(reelSheetLabel(tr2(QStringLiteral("تعذّر تحميل القائمة."), QStringLiteral("Couldn't load the list.")), 13, false, "#9A97A3", this));
        auto* retry = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), this);
        retry->setObjectName(QStringLiteral("reelBlocksRetry"));
        connect(retry, &QAbstractButton::clicked, this, [this] { load(); });
        list_->addWidget(retry, 0, Qt::AlignLeading);
        return;
    }
    if (!blocked_) {
        list_->addWidget(reelSheetLabel(tr2(QStringLiteral("جارٍ التحميل…"), QStringLiteral("Loading…")), 13, false, "#9A97A3", this));
        return;
    }
    if (blocked_->empty()) {
        list_->addWidget(reelSheetLabel(tr2(QStringLiteral("لم تحظر أحدًا في Zenvar."), QStringLiteral("You have not blocked anyone in Zenvar.")), 13, false, "#9A97A3", this));
        return;
    }
    for (const auto& b : *blocked_) {
        auto* row = new QWidget(scroll_->widget());
        row->setObjectName(QStringLiteral("reelBlocked_") + b.userId);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 4, 0, 4);
        // Their picture in a circle, else a person icon.
        if (b.avatarUrl && !b.avatarUrl->trimmed().isEmpty()) {
            h->addWidget(new ReelIdentityAvatar(images_, b.avatarUrl->trimmed(), b.displayName, 18, row));
        } else {
            auto* icon = new QLabel(row);
            // A 36 px square with an 18 px corner radius draws as a circle.
            icon->setFixedSize(36, 36);
            icon->setAlignment(Qt::AlignCenter);
            icon->setPixmap(symbols::icon(u"person", QColor(0xD9, 0xB4, 0x5A)).pixmap(22, 22));
            icon->setStyleSheet(QStringLiteral("background:rgba(217,180,90,0.18);border-radius:18px;"));
            h->addWidget(icon);
        }
        h->addWidget(reelSheetLabel(b.displayName, 14, false, "#FFFFFF", row), 1);
        auto* unblock = new QPushButton(tr2(QStringLiteral("إلغاء الحظر"), QStringLiteral("Unblock")), row);
        unblock->setObjectName(QStringLiteral("reelUnblock_") + b.userId);
        const QString id = b.userId;
        connect(unblock, &QAbstractButton::clicked, this, [this, id] { runUnblock(QPointer<ReelBlocksSheet>(this), repository_, id); });
        h->addWidget(unblock);
        // Inserts before the stretch and so keeps the server's order: the first row finds a count
        // of 1 and goes to index 0, the next finds 2 and goes to index 1.
        rows_->insertWidget(rows_->count() - 1, row);
    }
}

// ---- entry points ------------------------------------------------------------------------

QCoro::Task<> showReelInterestsSheet(QPointer<QWidget> context, std::shared_ptr<ZenvarRepository> repository,
                                     std::function<void()> onSaved) {
    if (!context) co_return;
    auto task = showAppBottomSheet(
        context, [repository, onSaved](ModalOverlay* sheet) { return new ReelInterestsSheet(repository, sheet, onSaved); }, kReelSheetGround);
    co_await std::move(task);
}

// Asks the repository whether the question is due, and opens the sheet only if it is. Nothing is
// caught here, so a failed request reaches whoever awaits the task and the sheet does not open.
QCoro::Task<> maybeAskReelInterests(QPointer<QWidget> context, std::shared_ptr<ZenvarRepository> repository,
                                    std::function<void()> onSaved) {
    const bool ask = co_await repository->shouldAskInterests();
    if (!ask) co_return;
    // Recorded before the sheet opens, so leaving with Later counts as having been asked.
    co_await repository->markInterestsAsked();
    // Two waits have passed, so the widget that asked may be gone by now.
    if (!context) co_return;
    auto task = showReelInterestsSheet(context, repository, onSaved);
    co_await std::move(task);
}

QCoro::Task<> showReelBlocksSheet(QPointer<QWidget> context, std::shared_ptr<ZenvarRepository> repository, std::shared_ptr<ImageCache> images) {
    if (!context) co_return;
    auto task = showAppBottomSheet(context, [repository, images](ModalOverlay*) { return new ReelBlocksSheet(repository, images); }, kReelSheetGround);
    co_await std::move(task);
}

// Gives true only after the server accepted the block. A missing context, a cancelled dialog and a
// failed request all give false, so a caller can act on true alone.
QCoro::Task<bool> confirmBlockReelAuthor(QPointer<QWidget> context, std::shared_ptr<ZenvarRepository> repository, QString reelId) {
    if (!context) co_return false;
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("حظر هذا الحساب؟"), QStringLiteral("Block this account?"));
    o.message = tr2(QStringLiteral("لن ترى مقاطعه، ولن يرى مقاطعك. يمكنك إلغاء الحظر من إعدادات Zenvar."),
                    QStringLiteral("You will not see their clips, and they will not see yours. You can unblock from Zenvar settings."));
    o.confirmLabel = tr2(QStringLiteral("احظر"), QStringLiteral("Block"));
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmColor = QColor(0xE2, 0x6B, 0x6B);
    o.confirmKey = QStringLiteral("reelBlockConfirm");
    // The window is held from before the dialog, so the result can still be announced if the
    // widget that asked is destroyed while the dialog or request is pending.
    QPointer<QWidget> messenger = context->window();
    auto ask = showAppConfirmDialog(context, o);
    const bool confirmed = co_await std::move(ask);
    if (!confirmed) co_return false;
    try {
        co_await repository->blockAuthor(reelId);
    } catch (...) {
        if (messenger) showAppSnack(messenger, tr2(QStringLiteral("تعذّر الحظر الآن"), QStringLiteral("Could not block right now")));
        co_return false;
    }
    if (messenger) showAppSnack(messenger, tr2(QStringLiteral("تمّ الحظر"), QStringLiteral("Blocked")));
    co_return true;
}
