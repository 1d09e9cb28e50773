/*
 * Lets the user pick vault papers by folder or by search and hands them over in the order chosen.
 * The constructor builds the widgets and starts two independent loads, folders for the chips and
 * papers for the list. Folder choice, search text and the add flow lead back to loadItems(), whose
 * result rebuild() turns into one of four pages: spinner, error, empty or list. The picks live
 * apart from the loaded papers and so survive a change of folder or search. pickFromVault() wraps
 * the screen in the vault lock and waits for the page to close.
 */
#include "app/features/vault/presentation/picker/vault_picker_screen.h"
#include "app/features/chat/presentation/home/chat_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/list/vault_paper_list.h"
#include "app/features/vault/presentation/lock/vault_lock_gate.h"
#include "app/features/vault/presentation/screens/vault_slots.h"

namespace {
// The unselected style reads the theme colours on each call, so a chip has to run this again to
// follow a change of look; the selected style is fixed.
QString vaultPickChipCss(bool on) {
    if (on) return QStringLiteral("QPushButton{background:#AF8B3A;color:#1B1206;border:none;border-radius:16px;padding:6px 14px;font-weight:700;}");
    return QStringLiteral("QPushButton{background:transparent;color:%1;border:1px solid %2;border-radius:16px;padding:6px 14px;}")
        .arg(ChatAppColors::textPrimary().name(), ChatAppColors::border().name());
}
}  // namespace

VaultPickerScreen::VaultPickerScreen(di::ProviderContainer& container, VaultFullPage* page, QWidget* parent)
    : QWidget(parent), container_(&container), page_(page) {
    setObjectName(QStringLiteral("vaultPickerScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* bar = new VaultAppBar(this);
    bar->setTitle(tr2(QStringLiteral("اختر من الحافظة"), QStringLiteral("Choose from the vault")));
    // The button's handler holds a guarded pointer, as nothing here ties the page's lifetime to
    // the handler.
    QPointer<VaultFullPage> pg(page);
    bar->setLeading(QStringLiteral("back"), [pg] {
        if (pg) pg->back();
    });
    auto* addButton = vaultTextButton(tr2(QStringLiteral("أضف"), QStringLiteral("Add")), QStringLiteral("vaultPickAdd"), [this] { add(); }, this);
    addButton->setFlat(true);
    bar->trailing()->addWidget(addButton);
    col->addWidget(bar);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("vaultPickSearch"));
    search_->setPlaceholderText(tr2(QStringLiteral("ابحث في الحافظة"), QStringLiteral("Search the vault")));
    search_->setClearButtonEnabled(true);
    vault_ui::styleField(search_);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 4, 12, 4);
    searchRow->addWidget(search_);
    col->addLayout(searchRow);
    // Each change of text restarts the one-shot timer, so a load runs once typing has paused. With
    // keys at 0, 200 and 400 ms and a delay of 350 ms, the single load starts at 750 ms.
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(kSearchDelayMs);
    connect(&searchTimer_, &QTimer::timeout, this, [this] { loadItems(); });
    connect(search_, &QLineEdit::textChanged, this, [this] { searchTimer_.start(); });

    auto* chipArea = new QScrollArea(this);
    chipArea->setObjectName(QStringLiteral("vaultPickFolders"));
    chipArea->setFrameShape(QFrame::NoFrame);
    chipArea->setWidgetResizable(true);
    chipArea->setFixedHeight(48);
    chipArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the wheel scrolls it
    auto* chipHost = new QWidget(chipArea);
    chips_ = new QHBoxLayout(chipHost);
    chips_->setContentsMargins(12, 4, 12, 4);
    chips_->setSpacing(8);
    chipArea->setWidget(chipHost);
    col->addWidget(chipArea);

    auto* host = new QWidget(this);
    body_ = new QStackedLayout(host);
    spinner_ = vaultSpinner(host);
    body_->addWidget(spinner_);
    errorHost_ = new QWidget(host);
    // Stays empty until rebuild() puts an error view into this layout.
    new QVBoxLayout(errorHost_);
    body_->addWidget(errorHost_);
    empty_ = new QWidget(host);
    auto* emptyCol = new QVBoxLayout(empty_);
    emptyCol->addStretch(1);
    emptyText_ = vaultLabel(QString(), 15, 500, ChatAppColors::textSecondary(), true);
    emptyText_->setObjectName(QStringLiteral("vaultPickEmptyText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyCol->addWidget(emptyText_);
    auto* emptyAdd = vaultTextButton(tr2(QStringLiteral("أضف ورقة"), QStringLiteral("Add a paper")), QStringLiteral("vaultPickAddEmpty"),
                                     [this] { add(); }, this);
    emptyAdd_ = emptyAdd;
    emptyCol->addWidget(emptyAdd, 0, Qt::AlignHCenter);
    emptyCol->addStretch(1);
    body_->addWidget(empty_);
    list_ = new VaultPaperListView(host);
    list_->setObjectName(QStringLiteral("vaultPickList"));
    list_->setThumbs(container.read(vaultThumbCacheProvider));
    list_->onPaperTap = [this](const VaultItem& i) { toggle(i); };
    body_->addWidget(list_);
    col->addWidget(host, 1);

    sendButton_ = new GoldCtaButton(QString(), {}, false, this);
    sendButton_->setObjectName(QStringLiteral("vaultPickSend"));
    sendButton_->setMinimumHeight(54);
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    bottom->addWidget(sendButton_);
    col->addLayout(bottom);

    // Both rebuilds need every widget above to exist. They show the "All" chip and the spinner
    // first, since nothing is loaded yet.
    rebuildChips();
    rebuild();
    // The returned tasks are dropped on purpose of running side by side: a QCoro task starts at
    // the call and goes on without its Task object.
    loadFolders();
    loadItems();
}

// A failed load leaves folders_ as it was, so chips from an earlier load stay in place. The catch
// block touches no member and needs no check of the guard.
QCoro::Task<> VaultPickerScreen::loadFolders() {
    QPointer<VaultPickerScreen> self(this);
    try {
        auto t = container_->read(vaultRepositoryProvider)->home();
        VaultHome home = co_await std::move(t);
        if (!self) co_return;
        folders_ = std::move(home.folders);
        rebuildChips();
    } catch (...) {
        // Only "All" stays.
    }
}

QCoro::Task<> VaultPickerScreen::loadItems() {
    QPointer<VaultPickerScreen> self(this);
    // Text and folder are copied before the wait, so that the answer can be compared with what the
    // screen asks for by then.
    const QString q = search_->text().trimmed();
    const std::optional<QString> folder = currentFolder_;
    VaultItemsQuery query;
    // A search leaves the folder out of the query: with "rent" typed and a folder chosen, only the
    // text is sent. Without text the folder decides, and no folder means "All".
    if (!q.isEmpty()) query.query = q;
    else query.folderId = folder;
    try {
        auto t = container_->read(vaultRepositoryProvider)->items(query);
        VaultItemsPage page = co_await std::move(t);
        if (!self) co_return;
        // An answer for an older search, or for a folder no longer chosen, is dropped.
        if (self->search_->text().trimmed() != q || (q.isEmpty() && self->currentFolder_ != folder)) co_return;
        // Replaced only by a successful answer, which also clears the last error. A failure sets
        // error_ alone and keeps the papers loaded before.
        items_ = std::move(page.items);
        error_ = nullptr;
    } catch (...) {
        if (!self) co_return;
        error_ = std::current_exception();
    }
    rebuild();
}

// Taken by value because the id comes from the clicked chip's own handler. During a search the new
// folder shows on the chips, but the query still goes by the text.
void VaultPickerScreen::chooseFolder(std::optional<QString> folderId) {
    currentFolder_ = std::move(folderId);
    rebuildChips();
    loadItems();
}

// Papers are matched by id and kept as copies, so a pick stays valid when items_ is replaced.
// Order follows the taps: with A, B and C picked, tapping B leaves A, C, and tapping it again
// gives A, C, B.
void VaultPickerScreen::toggle(const VaultItem& item) {
    const auto it = std::find_if(picked_.begin(), picked_.end(), [&](const VaultItem& p) { return p.id == item.id; });
    if (it != picked_.end()) picked_.erase(it);
    else picked_.push_back(item);
    rebuild();
}

void VaultPickerScreen::send() {
    if (picked_.empty()) return;
    // A copy goes out, so the handler owns its papers even if it closes the page, and picked_
    // stays unchanged.
    std::vector<VaultItem> chosen = picked_;
    if (onSend) onSend(std::move(chosen));
    else if (page_) page_->close(true);
}

void VaultPickerScreen::add() {
    QStringList known;
    if (items_)
        for (const VaultItem& i : *items_) known << i.id;
    // The add flow reports back through a callback that may come after this screen is gone.
    QPointer<VaultPickerScreen> self(this);
    container_->read(vaultAddFlowProvider)(this, currentFolder_, [self, known] {
        if (self) self->afterAdd(known);
    });
}

QCoro::Task<> VaultPickerScreen::afterAdd(QStringList known) {
    QPointer<VaultPickerScreen> self(this);
    // A pending search would start a second load beside the one below. Stopping the timer is not
    // enough, since clear() would start it again through textChanged; hence the blocked signals as
    // well.
    searchTimer_.stop();
    {
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    // Not awaited, because the chips can refresh on their own; the steps after the wait depend on
    // the papers only.
    loadFolders();
    auto l = loadItems();
    co_await std::move(l);
    if (!self || !items_) co_return;
    const QSet<QString> before(known.begin(), known.end());
    for (const VaultItem& i : *items_) {
        // Keeps each id in picked_ once. toggle() erases just the first match, so a double entry
        // would stay selected after a tap.
        const bool chosen = std::any_of(picked_.begin(), picked_.end(), [&](const VaultItem& p) { return p.id == i.id; });
        if (!before.contains(i.id) && !chosen) picked_.push_back(i);
    }
    rebuild();
}

void VaultPickerScreen::rebuildChips() {
    // Hidden at once: the old chips would show until their deletion runs.
    while (QLayoutItem* item = chips_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // Deferred because chooseFolder() can run inside the click of one of these very chips;
            // deleting it at once would destroy the button during its own signal.
            w->deleteLater();
        }
        // takeAt() gives up ownership of the layout item, and deleting the item does not delete
        // its widget. The closing stretch has no widget, so only its item goes.
        delete item;
    }
    const auto chip = [this](const QString& key, const QString& text, std::optional<QString> id) {
        // Two empty optionals compare equal, which marks "All" when no folder is chosen.
        const bool on = currentFolder_ == id;
        auto* b = vaultTextButton(text, QStringLiteral("vaultPickFolder-") + key, [this, id] { chooseFolder(id); }, this);
        followChatLook(b, [b, on] { b->setStyleSheet(vaultPickChipCss(on)); });
        chips_->addWidget(b);
    };
    chip(QStringLiteral("all"), tr2(QStringLiteral("الكلّ"), QStringLiteral("All")), std::nullopt);
    for (const VaultFolder& f : folders_) chip(f.id, f.name, f.id);
    chips_->addStretch(1);
}

void VaultPickerScreen::rebuild() {
    const bool ar = vaultArabic();
    // The error page is for a screen that has no papers yet. When a later load fails, items_ is
    // still set and the last list stays on show.
    if (error_ && !items_) {
        // The host is reused, so the old error view has to go before a new one is added.
        vaultClearLayout(errorHost_->layout());
        QPointer<VaultPickerScreen> self(this);
        errorHost_->layout()->addWidget(vaultErrorView(error_, [self] {
            if (self) self->loadItems();
        }, errorHost_));
        body_->setCurrentWidget(errorHost_);
    } else if (!items_) {
        body_->setCurrentWidget(spinner_);
    } else if (items_->empty()) {
        const bool searching = !search_->text().trimmed().isEmpty();
        emptyText_->setText(searching ? tr2(QStringLiteral("لا توجد ورقة بهذا الاسم"), QStringLiteral("No paper with this name"))
                                      : tr2(QStringLiteral("لا أوراق هنا بعد"), QStringLiteral("No papers here yet")));
        // Adding is offered for an empty folder or vault, not for a search without a match.
        emptyAdd_->setVisible(!searching);
        body_->setCurrentWidget(empty_);
    } else {
        // Built from all picks, including those outside the current folder or search; they are
        // marked again once their papers are listed.
        QSet<QString> selected;
        for (const VaultItem& p : picked_) selected.insert(p.id);
        list_->paperModel()->setContent({}, *items_, VaultViewMode::grid, VaultSort::newest, false, selected);
        body_->setCurrentWidget(list_);
    }
    const int n = int(picked_.size());
    if (n == 0) {
        sendButton_->setText(tr2(QStringLiteral("اختر ورقة أو أكثر"), QStringLiteral("Choose one paper or more")));
        // Takes away the action left from an earlier pick. send() also returns by itself when
        // nothing is picked.
        sendButton_->setAction({});
    } else {
        sendButton_->setText((ar ? QStringLiteral("أرسل (") : QStringLiteral("Send (")) + vaultDigits(qint64(n), ar) + QStringLiteral(")"));
        QPointer<VaultPickerScreen> self(this);
        sendButton_->setAction([self] {
            if (self) self->send();
        });
    }
}

// The result is none when the context or container is null, or when the page closes without a true
// value. The container must outlive the page, since the picker keeps its address.
QCoro::Task<std::optional<std::vector<VaultItem>>> pickFromVault(QWidget* context, di::ProviderContainer* container) {
    if (!context || !container) co_return std::nullopt;
    // Shared between this coroutine and the picker's handler, so the storage lives until the last
    // of them lets go.
    auto chosen = std::make_shared<std::vector<VaultItem>>();
    VaultFullPage* page = VaultFullPage::open(context, [container, chosen](VaultFullPage* p) -> QWidget* {
        auto* picker = new VaultPickerScreen(*container, p);
        QPointer<VaultFullPage> owner(p);
        // The papers are stored before the page closes, because closing it with true is what lets
        // the code after the wait read them.
        picker->onSend = [chosen, owner](std::vector<VaultItem> items) {
            *chosen = std::move(items);
            if (owner) owner->close(true);
        };
        return new VaultLockGate(*container, picker);
    });
    const std::optional<QVariant> v = co_await VaultFullPage::result(page);
    if (!v || !v->toBool()) co_return std::nullopt;
    co_return std::optional<std::vector<VaultItem>>(*chosen);
}
