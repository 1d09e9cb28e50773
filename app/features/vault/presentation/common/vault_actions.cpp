/*
 * Shows the short messages, dialogs and small widgets that vault pages share, and moves between
 * those pages. The two dialog functions are coroutines: they open an overlay, wait for its result
 * and turn an absent result into "no" or no name. Work that may outlast its screen holds what it
 * needs itself: Undo owns the repository, and the return watcher belongs to the router and keeps
 * only a weak pointer to its guard. Labels and text buttons register with followChatLook for their
 * colours. Most builders return widgets without a parent, so the caller has to place them in a
 * layout.
 */
#include "app/features/vault/presentation/common/vault_actions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/common/vault_files.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/features/chat/presentation/home/chat_look.h"

bool vaultArabic(const QString& languageCode) { return languageCode.startsWith(QLatin1String("ar")); }
bool vaultArabic() { return vaultArabic(RuntimeLocalizations::localeCode()); }

QString vaultFailText(std::exception_ptr error) {
    // A null error skips the lookup and gets the generic text, as does an error for which
    // ServerRefusals has no text.
    if (error)
        if (std::optional<QString> t = ServerRefusals::forError(error, RuntimeLocalizations::localeCode())) return *t;
    return vaultTryAgainText();
}

void vaultFail(QWidget* context, std::exception_ptr error) {
    if (!context) return;
    showAppSnack(context, vaultFailText(error));
}

void showVaultTrashedSnack(QWidget* context, di::ProviderContainer& container, QStringList ids) {
    if (!context) return;
    AppSnackHost* host = AppSnackHost::of(context);
    if (!host) return;
    // Taken now, so Undo works after the screen has gone.
    std::shared_ptr<VaultRepository> repo = container.read(vaultRepositoryProvider);
    std::shared_ptr<VaultChanged> changed = container.read(vaultChangedProvider);
    // The closure holds shared pointers and its own copy of the ids, so it depends on neither the
    // widget nor the container when Undo is pressed.
    auto undo = [repo, changed, ids] {
        // The inner lambda captures nothing and takes everything as by-value parameters.
        // Parameters are kept in the coroutine frame, while captures would die with the temporary
        // lambda at the first suspension.
        [](std::shared_ptr<VaultRepository> r, std::shared_ptr<VaultChanged> c, QStringList list) -> QCoro::Task<> {
            try {
                auto t = r->restoreItems(std::move(list));
                co_await std::move(t);
                // Reached only once the restore has finished; a throw skips it, so listeners are
                // not told of a change that did not happen.
                c->bump();
            } catch (...) {
            }
        }(repo, changed, ids);
    };
    // The window's one message bar, staying until it is dismissed or undone.
    host->showPersistent(tr2(QStringLiteral("انتقلت إلى «المحذوفات» — تبقى ٣٠ يومًا"), QStringLiteral("Moved to Deleted — kept 30 days")),
                         tr2(QStringLiteral("تراجع"), QStringLiteral("Undo")), undo);
    // The bar just shown is renamed together with its action button, so both can be found by vault
    // names rather than the general snack ones.
    if (AppSnackBar* bar = host->current()) {
        bar->setObjectName(QStringLiteral("vaultTrashedSnack"));
        if (auto* go = bar->findChild<QAbstractButton*>(QStringLiteral("appSnackAction"))) go->setObjectName(QStringLiteral("vaultTrashedUndo"));
    }
}

// The shared pointer keeps the controller alive until the destructor has released it. Copying is
// deleted in the header, which keeps one release to each hold.
VaultLockHold::VaultLockHold(di::ProviderContainer& container) : lock_(container.read(vaultUnlockedProvider.notifier)) {
    lock_->hold();
}

VaultLockHold::~VaultLockHold() { lock_->release(); }

void showVaultMovedSnack(QWidget* context) {
    if (context) showAppSnack(context, tr2(QStringLiteral("نُقلت"), QStringLiteral("Moved")));
}

// The strings are taken by value because the coroutine still needs its parameters after it
// suspends. The widget pointer is used only before the wait.
QCoro::Task<bool> confirmVaultDelete(QWidget* context, QString body, QString title) {
    AppConfirmDialogOptions o;
    o.title = title;
    o.message = body;
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("احذف"), QStringLiteral("Delete"));
    o.confirmColor = ChatAppColors::negative();
    o.accentColor = ChatAppColors::negative();
    ModalOverlay* overlay = openAppConfirmDialog(context, o);
    // The confirm button is recognised by its visible text, so the comparison must use the same
    // translated label that was given to the dialog.
    if (overlay && overlay->panel())
        for (QAbstractButton* b : overlay->panel()->findChildren<QAbstractButton*>())
            if (b->text() == o.confirmLabel) b->setObjectName(QStringLiteral("vaultConfirmDelete"));
    // An empty result and a stored false both give false, so the caller deletes only on an
    // explicit yes.
    std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    co_return v && v->toBool();
}

// Save and Return close the overlay with the field's text, and Cancel dismisses it without one.
// The coroutine waits for either and then works on the returned value alone, never on the widgets,
// which may be gone by then.
QCoro::Task<std::optional<QString>> askVaultName(QWidget* context, QString hint, QString first, int maxLength,
                                                 QString title) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::center, QColor::fromRgba(kDefaultBarrierColor));
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("vaultNameDialog"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names the panel itself, so the field and buttons inside do not take on its
    // background and corners. It has to match the object name set above.
    panel->setStyleSheet(QStringLiteral("#vaultNameDialog{background:%1;border-radius:18px;}").arg(ChatAppColors::surface().name()));
    panel->setMinimumWidth(300);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(20, 20, 20, 16);
    col->addWidget(vaultLabel(title, 18, 700, ChatAppColors::textPrimary(), true));
    auto* field = new QLineEdit(first, panel);
    field->setObjectName(QStringLiteral("vaultNameField"));
    field->setPlaceholderText(hint);
    // Qt also cuts text that is already in the field: with a limit of 5, a first value of
    // "Receipts" would open as "Recei".
    field->setMaxLength(maxLength);
    col->addWidget(field);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // A weak pointer, so a click that arrives after the overlay has been destroyed does nothing.
    QPointer<ModalOverlay> o(overlay);
    auto* cancel = new QPushButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), panel);
    cancel->setFlat(true);
    QObject::connect(cancel, &QPushButton::clicked, panel, [o] {
        if (o) o->dismiss();
    });
    auto* save = new QPushButton(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")), panel);
    save->setObjectName(QStringLiteral("vaultNameSave"));
    // The raw field pointer is sound here because both connections use the panel as context and
    // the panel owns the field, so they end together.
    auto answer = [o, field] {
        if (o) o->close(field->text());
    };
    QObject::connect(save, &QPushButton::clicked, panel, answer);
    QObject::connect(field, &QLineEdit::returnPressed, panel, answer);
    row->addWidget(cancel);
    row->addWidget(save);
    col->addLayout(row);
    overlay->setPanel(panel);
    overlay->open();
    field->setFocus();
    std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    if (!v) co_return std::nullopt;
    // Trimming comes before the empty test: "  Bills " gives "Bills", while a name of spaces alone
    // gives none, just like Cancel.
    const QString text = v->toString().trimmed();
    if (text.isEmpty()) co_return std::nullopt;
    co_return text;
}

// The retry function is copied into the click handler and may be empty, in which case the button
// does nothing. The page stays as it is after a click; replacing it is up to the caller.
QWidget* vaultErrorView(std::exception_ptr error, std::function<void()> retry, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("vaultErrorView"));
    auto* col = new QVBoxLayout(w);
    col->addStretch(1);
    std::optional<QString> refusal;
    if (error) refusal = ServerRefusals::forError(error, RuntimeLocalizations::localeCode());
    auto* icon = vaultLabel(QString(), 40, 400, ChatAppColors::textSecondary());
    symbols::setGlyph(icon, u"folder_open", 40);
    icon->setAlignment(Qt::AlignCenter);
    col->addWidget(icon);
    auto* text = vaultLabel(refusal.value_or(tr2(QStringLiteral("الحافظة غير متاحة الآن"),
                                                 QStringLiteral("The vault is not available now"))),
                            15, 500, ChatAppColors::textPrimary(), true);
    text->setAlignment(Qt::AlignCenter);
    col->addWidget(text);
    auto* button = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), w);
    button->setObjectName(QStringLiteral("vaultRetry"));
    QObject::connect(button, &QPushButton::clicked, w, [retry] {
        if (retry) retry();
    });
    col->addWidget(button, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return w;
}

namespace {
// Waits for one router entry to leave the stack, runs the callback once and then deletes itself.
// It is a child of the router, so if the router goes first the watcher goes with it and the
// callback is not run.
class VaultReturnWatcher : public QObject {
public:
    VaultReturnWatcher(AppRouter* router, quint64 entryId, QObject* guard, std::function<void()> onReturn)
        : QObject(router), router_(router), guard_(guard), entryId_(entryId), onReturn_(std::move(onReturn)) {
        connect(router, &AppRouter::changed, this, [this] { check(); });
    }

private:
    void check() {
        // Being covered by another page is not a return. Watching entry 2, a stack of 1, 2, 3
        // keeps waiting, and a stack of just 1 goes on to the callback.
        for (const RouterEntry& e : router_->stack())
            if (e.id == entryId_) return;
        // Moved into a local so that the call below does not rely on this object's members.
        std::function<void()> f = std::move(onReturn_);
        const bool alive = !guard_.isNull();
        // Disconnecting comes before the callback, which may itself navigate and make the router
        // emit again; without it the check would run a second time. Deletion is deferred because
        // this code is running inside the watcher's own slot.
        disconnect(router_, nullptr, this, nullptr);
        deleteLater();
        if (alive && f) f();
    }
    QPointer<AppRouter> router_;
    QPointer<QObject> guard_;
    quint64 entryId_;
    std::function<void()> onReturn_;
};
}  // namespace

// Gives a non-owning pointer, or null when the container reports no router; the callers here then
// do nothing.
AppRouter* vaultRouter(di::ProviderContainer& container) {
    if (!container.exists(goRouterProvider)) return nullptr;
    return container.read(goRouterProvider).get();
}

void vaultPushThen(di::ProviderContainer& container, const QString& location, QObject* guard,
                   std::function<void()> onReturn, std::any extra) {
    AppRouter* router = vaultRouter(container);
    if (!router) return;
    router->push(location, std::move(extra));
    // Has to follow the push: the current entry is now the new page, whereas before it would be
    // the page underneath. If there was no router, nothing is watched and onReturn never runs.
    new VaultReturnWatcher(router, router->current().id, guard, std::move(onReturn));
}

void vaultPop(di::ProviderContainer& container) {
    AppRouter* r = vaultRouter(container);
    if (!r) return;
    // Opened as the first page (a link, the desktop shell's pane): back leads to the chat home.
    if (r->canPop()) r->pop();
    else r->go(QStringLiteral("/chat"));
}

// The size is in pixels and the weight is held to 100–900, so 950 becomes 900. The label has no
// parent until the caller adds it to a layout.
QLabel* vaultLabel(const QString& text, int size, int weight, const QColor& color, bool wrap) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setPixelSize(size);
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    l->setFont(f);
    l->setWordWrap(wrap);
    // A colour of the chat look keeps its role when the look changes.
    const ChatAppColors::Role role = ChatAppColors::roleOf(color);
    // With a role, the colour is looked up again on every run; a colour without one stays as it
    // was passed. Only WindowText is replaced in the label's current palette, so its other entries
    // survive.
    followChatLook(l, [l, role, color] {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, role ? role() : color);
        l->setPalette(p);
    });
    return l;
}

void vaultChatLookButton(QAbstractButton* b) {
    // The chat look's text and face on the chat look's page, whatever look the window has: the
    // window's own would draw a light icon, or dark text on a dark face, on a light page.
    followChatLook(b, [b] {
        QPalette p = b->palette();
        p.setColor(QPalette::Active, QPalette::ButtonText, ChatAppColors::textPrimary());
        p.setColor(QPalette::Inactive, QPalette::ButtonText, ChatAppColors::textPrimary());
        p.setColor(QPalette::Disabled, QPalette::ButtonText, ChatAppColors::textSecondary());
        // Set without a group, this applies to the active, inactive and disabled states alike;
        // only the text colour differs, when disabled.
        p.setColor(QPalette::Button, ChatAppColors::surface());
        b->setPalette(p);
    });
}

// The guard is the connection's context, so the action can no longer run once the guard is
// destroyed, even if the button still exists. The key becomes the object name.
QPushButton* vaultTextButton(const QString& text, const QString& key, std::function<void()> action, QWidget* guard) {
    auto* b = new QPushButton(text);
    b->setObjectName(key);
    b->setCursor(Qt::PointingHandCursor);
    vaultChatLookButton(b);
    QObject::connect(b, &QPushButton::clicked, guard, [action] {
        if (action) action();
    });
    return b;
}

QPushButton* vaultAddFab(const QString& key, std::function<void()> action, QWidget* guard) {
    auto* b = new IconLabelButton(u"add", tr2(QStringLiteral("أضف"), QStringLiteral("Add")));
    b->setObjectName(key);
    b->setCursor(Qt::PointingHandCursor);
    const QColor gold = QColor::fromRgba(BrandColors::gold), ink = QColor::fromRgba(BrandColors::onGold);
    QPalette p = b->palette();
    // All three groups get the same pair, so the button keeps its gold when disabled or in an
    // inactive window. These colours are fixed and do not follow the chat look.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::ButtonText, ink);
        p.setColor(g, QPalette::Button, gold);
    }
    b->setPalette(p);
    // The 24px radius is half the minimum height of 48 set below, which makes the ends full half
    // circles; change the two together.
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:24px;padding:0 22px;"
                                    "font-weight:bold;font-size:14px;}"
                                    "QPushButton:hover{background:%3;}")
                         .arg(gold.name(), ink.name(), gold.lighter(112).name()));
    b->setMinimumHeight(48);
    QObject::connect(b, &QPushButton::clicked, guard, [action] {
        if (action) action();
    });
    return b;
}

QWidget* vaultCentred(const QString& text, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* col = new QVBoxLayout(w);
    col->addStretch(1);
    auto* l = vaultLabel(text, 15, 500, ChatAppColors::textSecondary(), true);
    l->setObjectName(QStringLiteral("vaultCentredText"));
    l->setAlignment(Qt::AlignCenter);
    col->addWidget(l);
    col->addStretch(1);
    return w;
}

QWidget* vaultSpinner(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("vaultSpinner"));
    auto* col = new QVBoxLayout(w);
    col->addStretch(1);
    auto* bar = new QProgressBar(w);
    // An equal minimum and maximum of 0 puts a QProgressBar into its busy state, which moves
    // without a value.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(120, 4);
    col->addWidget(bar, 0, Qt::AlignCenter);
    col->addStretch(1);
    return w;
}

// Empties the layout but keeps it for refilling, taking the first item until none is left. Widgets
// go through deleteLater, so a click handler of one of them may call this.
void vaultClearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        if (QLayout* l = item->layout()) {
            vaultClearLayout(l);
        }
        // For a nested layout the item is the layout itself, so it is freed here, after the
        // recursion has emptied it. For a widget only the wrapper is freed.
        delete item;
    }
}

VaultAppBar::VaultAppBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    leading_ = new QPushButton(this);
    leading_->setObjectName(QStringLiteral("vaultBack"));
    leading_->setFlat(true);
    leading_->setFixedSize(36, 36);
    vaultChatLookButton(leading_);
    // The handler reads the member at the time of the click, so setLeading can swap the action
    // without connecting again.
    connect(leading_, &QPushButton::clicked, this, [this] {
        if (leadingAction_) leadingAction_();
    });
    row->addWidget(leading_);
    title_ = vaultLabel(QString(), 18, 700, ChatAppColors::textPrimary());
    title_->setObjectName(QStringLiteral("vaultTitle"));
    row->addWidget(title_, 1);
    trailing_ = new QHBoxLayout;
    row->addLayout(trailing_);
    // Must come after the button exists. With an empty action it hides the button until a page
    // supplies one.
    setLeading(QStringLiteral("back"), {});
}

void VaultAppBar::setTitle(const QString& title) { title_->setText(title); }
QString VaultAppBar::title() const { return title_->text(); }

// Any kind other than "close" is treated as back. The object name changes with the kind, so a
// lookup by name has to use the one for the current state.
void VaultAppBar::setLeading(const QString& kind, std::function<void()> action) {
    leadingAction_ = std::move(action);
    if (kind == QLatin1String("close")) {
        symbols::setButtonIcon(leading_, u"close");
        leading_->setObjectName(QStringLiteral("vaultClearSelection"));
        leading_->setAccessibleName(tr2(QStringLiteral("إلغاء التحديد"), QStringLiteral("Clear the selection")));
    } else {
        // The arrow is picked for the layout direction at this moment; a later change of direction
        // shows only after another call.
        symbols::setButtonIcon(leading_, symbols::backName(QApplication::layoutDirection()));
        leading_->setObjectName(QStringLiteral("vaultBack"));
        leading_->setAccessibleName(tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
    }
    leading_->setVisible(bool(leadingAction_));
}
