/*
 * Shows the merchant's collection wallets as cards in routing order, with one sheet that edits a
 * wallet's fill cap and another that previews where an amount would land. The page is bound to the
 * wallets provider and rebuilds its whole body on each value. Changes made on a card run through
 * one shared write coroutine that invalidates the provider on success, so the cards are redrawn
 * from a new read rather than edited in place. The cap sheet writes by itself because it reports
 * failures in its own error line. Coroutines copy what they need before suspending and check that
 * their widget still exists before touching it again.
 */
#include "app/features/cashpoint/presentation/ccash_list_screens.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/error_report.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/presentation/ccash_debts.h"
#include "app/features/cashpoint/presentation/ccash_record_sheet.h"
#include "app/core/di/live_container.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"

using namespace ccash;

// --- My wallets ---

namespace ccash {

// A label made only of spaces counts as missing, and the name then comes from the kind of wallet.
// A usable label is returned as stored, including any spaces around it.
QString walletName(const CcashWallet& w) {
    if (w.label && !w.label->trimmed().isEmpty()) return *w.label;
    return w.isViban() ? tr2(QStringLiteral("الحساب البنكي"), QStringLiteral("Bank account"))
                       : tr2(QStringLiteral("محفظة التحصيل"), QStringLiteral("Collection wallet"));
}

// Joins one to three parts. The cap part is present in every case, so the line is never empty: a
// wallet with no cap, no known capacity and not first in order reads just "No cap".
QString walletInfoLine(const CcashWallet& w) {
    QStringList parts;
    if (w.isDefaultFirst) parts << tr2(QStringLiteral("الأولى في الترتيب"), QStringLiteral("First in order"));
    parts << (w.fillCapMinor ? tr2(QStringLiteral("الحدّ "), QStringLiteral("Cap ")) + moneyInTextFromMinor(w.fillCapMinor)
                             : tr2(QStringLiteral("بلا حدّ"), QStringLiteral("No cap")));
    if (w.fillCapacityMinor) parts << tr2(QStringLiteral("يتّسع لـ"), QStringLiteral("Room for ")) + moneyInTextFromMinor(w.fillCapacityMinor);
    return parts.join(QStringLiteral(" · "));
}

// Returns the complete new order, since the server call takes the whole list of ids rather than
// one move. With A, B, C, index 2 and delta -1, C is taken out and put back at 1, giving A, C, B.
// A move past either end, such as index 0 with -1, gives no value.
std::optional<std::vector<QString>> reorderedIds(const std::vector<CcashWallet>& wallets, int index, int delta) {
    const int to = index + delta;
    if (index < 0 || index >= int(wallets.size()) || to < 0 || to >= int(wallets.size())) return std::nullopt;
    std::vector<QString> ids;
    for (const CcashWallet& w : wallets) ids.push_back(w.vaultId);
    // Copied before the erase, which shifts the later ids. After it the list is one shorter, so a
    // target at the old last position equals the end, which is still a valid place to insert.
    const QString moved = ids[std::size_t(index)];
    ids.erase(ids.begin() + index);
    ids.insert(ids.begin() + to, moved);
    return ids;
}

// The fullyRouted flag decides, and the unrouted amount is read only when it is false. Each
// language builds its own sentence because the amount stands in the middle in Arabic and at the
// front in English.
QString planSummary(const RoutingPlan& plan) {
    if (plan.fullyRouted) return tr2(QStringLiteral("المبلغ كلّه يتّسع"), QStringLiteral("The whole amount fits"));
    const QString amount = moneyInTextFromMinor(plan.unroutedMinor);
    return tr2(QStringLiteral("لا يتّسع منه ") + amount + QStringLiteral(" — سيُرفض"), amount + QStringLiteral(" of it has nowhere to land — it would be refused"));
}

}  // namespace ccash

CcashWalletsScreen::CcashWalletsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("ccashWalletsScreen"));
    auto* content = new QWidget;
    // Created before the binding at the end of the constructor, because present() places its
    // content in this layout.
    slot_ = new QVBoxLayout(content);
    slot_->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* cp = &c;
    QPushButton* tryIt = ccash_ui::floatingButton(QStringLiteral("routingPreview"), tr2(QStringLiteral("جرّب مبلغًا"), QStringLiteral("Try an amount")), u"alt_route");
    connect(tryIt, &QPushButton::clicked, this, [this, cp] {
        // The builder captures the container pointer rather than the page, as the sheet needs
        // nothing else from here.
        ccash_ui::openSheet(this, [cp](ModalOverlay* sheet) -> QWidget* { return new CcashPreviewSheet(*cp, sheet); });
    });
    ccash_ui::pageFrame(c, this, tr2(QStringLiteral("محافظي"), QStringLiteral("My wallets")), QStringLiteral("ccash.wallets"), content,
                        QStringLiteral("ccashWalletsRefresh"), [cp] { cp->invalidate(ccashWalletsProvider); }, tryIt);
    // Every later redraw arrives through this binding; refresh, retry and successful writes merely
    // invalidate the provider.
    di::bindTo<di::AsyncValue<std::vector<CcashWallet>>>(bindings_, c, ccashWalletsProvider,
                                                         [this](const di::AsyncValue<std::vector<CcashWallet>>& v) { present(v); });
}

// Data without an error wins even while a new read is running, so the cards stay visible during a
// refresh. An error is shown only once loading has stopped; a retry after a failure therefore
// shows the "…" placeholder, as the first load does.
void CcashWalletsScreen::present(const di::AsyncValue<std::vector<CcashWallet>>& v) {
    QWidget* next = nullptr;
    if (v.hasData() && !v.hasError()) {
        // This copy is what move() later reorders. The index given to each card below refers to
        // it, so the cards and this list have to be replaced together.
        wallets_ = *v.data();
        if (wallets_.empty()) {
            next = new DomainMessage(tr2(QStringLiteral("لا محافظ تحصيل على حسابك."), QStringLiteral("No collection wallets on your account.")), {},
                                     QStringLiteral("account_balance_wallet"));
        } else {
            QVBoxLayout* col = nullptr;
            QScrollArea* page = workspace_ui::scrollPage(&col);
            // The large bottom margin lets the last card scroll clear of the floating button.
            col->setContentsMargins(16, 16, 16, 96);
            col->addWidget(ccash_ui::text(tr2(QStringLiteral("المال يذهب إلى الأولى في الترتيب، فإن لم تتّسع انتقل إلى التي بعدها."),
                                              QStringLiteral("Money lands in the first wallet in order; if it cannot hold it, the next one takes it.")),
                                          13, 400, 3, domain_look::textSecondary()));
            for (std::size_t i = 0; i < wallets_.size(); ++i) col->addWidget(card(wallets_[i], int(i)));
            // Takes up the spare height so that a few cards stay at the top instead of spreading
            // over the page.
            col->addStretch(1);
            next = page;
        }
    } else if (v.hasError() && !v.isLoading()) {
        bool forbidden = false;
        // The error is held as an exception pointer, so rethrowing it is the way to learn its
        // type. Only a CcashException with the code FORBIDDEN selects the feature message; every
        // other type falls through to the general one.
        try {
            std::rethrow_exception(v.error());
        } catch (const CcashException& e) {
            forbidden = e.code() == QLatin1String("FORBIDDEN");
        } catch (...) {
        }
        di::ProviderContainer* cp = container_;
        next = new DomainMessage(forbidden ? tr2(QStringLiteral("ميزة مجموعة المحافظ غير مفعّلة على حسابك."),
                                                 QStringLiteral("The wallet-group feature is not enabled on your account."))
                                           : tr2(QStringLiteral("تعذّر جلب بيانات المتجر. حاول مرة أخرى."), QStringLiteral("Could not load your store data. Try again.")),
                                 [cp] { cp->invalidate(ccashWalletsProvider); }, QStringLiteral("cloud_off"));
        next->setObjectName(QStringLiteral("ccashWalletsError"));
    } else {
        AppText* t = ccash_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
        t->setAlignment(Qt::AlignCenter);
        next = t;
    }
    // Each branch above has set a new widget by now, so the slot receives exactly one replacement
    // for the previous body.
    workspace_ui::replaceIn(slot_, body_, next);
}

// The index is the wallet's place in wallets_ and is used for moving it, while the badge shows the
// priority the server gave. Click handlers keep their own copy of the wallet, since the reference
// need not last until a click.
QWidget* CcashWalletsScreen::card(const CcashWallet& w, int index) {
    const QColor danger = QColor::fromRgba(ccash_ui::kDanger), warn = QColor::fromRgba(ccash_ui::kWarning);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("wallet_") + w.vaultId);
    // Frozen outranks near the cap, and being paused does not change the border. A wallet that is
    // both paused and near its cap gets the warning border but the paused notice below.
    const QColor border = w.frozen ? danger : w.nearCap ? warn : domain_look::panelBorder();
    // The selector names this one frame, so the object name must be set first. A bare QFrame rule
    // would also draw the border around the labels inside, because QLabel is a QFrame.
    card->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;border-radius:14px;}")
                            .arg(card->objectName(), domain_look::panelFill().name(), border.name()));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(12, 10, 12, 10);
    col->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* badge = new QLabel(QString::number(w.priority));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(26, 26);
    badge->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:6px;font-weight:700;")
                             .arg(w.isDefaultFirst ? QColor::fromRgba(domain_look::kGold).name() : domain_look::panelBorder().name(),
                                  w.isDefaultFirst ? QStringLiteral("#15131A") : domain_look::textMain().name()));
    head->addWidget(badge);
    AppText* name = ccash_ui::text(walletName(w), 15, 700);
    name->setMinimumWidth(40);
    head->addWidget(name, 1);
    auto* balance = new QLabel(moneyLeftToRight(moneyFromMinor(w.availableMinor)));
    balance->setLayoutDirection(Qt::LeftToRight);
    balance->setStyleSheet(QStringLiteral("color:%1;font-weight:700;background:transparent;border:none;").arg(domain_look::textMain().name()));
    head->addWidget(balance);
    col->addLayout(head);
    col->addWidget(ccash_ui::text(walletInfoLine(w), 12, 400, 2, domain_look::textSecondary()));
    // At most one notice is shown, the most restrictive first: frozen, then paused, then near the
    // cap.
    if (w.frozen)
        col->addWidget(ccash_ui::text(tr2(QStringLiteral("مجمّدة من CorvelPay — لا تقبل تحصيلًا"), QStringLiteral("Frozen by Corvel — it accepts no collection")), 12,
                                      600, 2, danger));
    else if (w.paused)
        col->addWidget(ccash_ui::text(tr2(QStringLiteral("التحصيل موقوف عليها — المال يتخطّاها"), QStringLiteral("Collection is off — money skips it")), 12, 600, 2,
                                      warn));
    else if (w.nearCap)
        col->addWidget(ccash_ui::text(tr2(QStringLiteral("قاربت حدّها"), QStringLiteral("Near its cap")), 12, 600, 2, warn));
    // A frozen wallet gets no buttons at all, so no change can be started from its card.
    if (!w.frozen) {
        // The buttons wrap onto a second line on a narrow page.
        auto* actionsBox = new QWidget;
        auto* actions = new FlowLayout(actionsBox, 6);
        QPointer<CcashWalletsScreen> self = this;
        // Captures by reference, which works because it is called only while this method runs. The
        // click handlers must capture by value instead.
        const auto button = [&](const QString& name, const QString& label, const char16_t* icon) {
            auto* b = new IconLabelButton(icon, label);
            b->setObjectName(name + w.vaultId);
            b->setFlat(true);
            actions->addWidget(b);
            return b;
        };
        // The object name stays "pause_" plus the id in both states; only the label and the icon
        // tell whether a click pauses or resumes.
        QPushButton* pause = w.paused ? button(QStringLiteral("pause_"), tr2(QStringLiteral("أعِد التحصيل"), QStringLiteral("Resume collection")), u"play_arrow")
                                      : button(QStringLiteral("pause_"), tr2(QStringLiteral("أوقف التحصيل"), QStringLiteral("Pause collection")), u"pause");
        // The handler acts on the wallet as the card showed it, so the click does what its label
        // said. Dropping the task does not cancel it: a QCoro task starts at once and runs on
        // without its handle.
        connect(pause, &QPushButton::clicked, this, [self, w] {
            if (!self) return;
            auto t = self->setCollection(w);
            Q_UNUSED(t);
        });
        QPushButton* cap = button(QStringLiteral("cap_"), tr2(QStringLiteral("حدّ الامتلاء"), QStringLiteral("Fill cap")), u"vertical_align_top");
        di::ProviderContainer* cp = container_;
        connect(cap, &QPushButton::clicked, this, [this, cp, w] {
            ccash_ui::openSheet(this, [cp, w](ModalOverlay* sheet) -> QWidget* { return new CcashCapSheet(*cp, w, sheet); });
        });
        // Overflow goes to the bank account, so the switch appears only on that wallet's card.
        if (w.isViban()) {
            QPushButton* overflow = button(QStringLiteral("overflow_"), tr2(QStringLiteral("الفيضان للحساب البنكي"), QStringLiteral("Bank overflow")),
                                           w.vibanOverflowEnabled ? u"toggle_on" : u"toggle_off");
            if (w.vibanOverflowEnabled) overflow->setStyleSheet(QStringLiteral("color:%1;").arg(QColor::fromRgba(ccash_ui::kSuccess).name()));
            connect(overflow, &QPushButton::clicked, this, [self, w] {
                if (!self) return;
                auto t = self->setOverflow(w);
                Q_UNUSED(t);
            });
        }
        // The first card has nowhere to go. There is no button for moving down; the same result
        // comes from moving the next wallet up.
        if (index > 0) {
            QPushButton* up = button(QStringLiteral("up_"), tr2(QStringLiteral("قدّمها"), QStringLiteral("Move up")), u"arrow_upward");
            connect(up, &QPushButton::clicked, this, [self, index] {
                if (!self) return;
                auto t = self->move(index, -1);
                Q_UNUSED(t);
            });
        }
        col->addWidget(actionsBox);
    }
    return card;
}

// Shared by the card actions: it runs one repository write, then either reports failure or makes
// the list read again. The callback is taken by value so that it lives in the coroutine frame
// while the write is suspended. Nothing after the wait touches the page, which may have been
// closed by then.
QCoro::Task<> CcashWalletsScreen::runCardWrite(std::function<QCoro::Task<void>(std::shared_ptr<CcashOpsRepository>)> write) {
    // The notice is attached to the window instead of the page, so a failure is still reported
    // when the user has moved on to another page.
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    const QString failed = ccash_ui::saveFailedText();
    std::shared_ptr<CcashOpsRepository> repo = c.get()->read(ccashOpsRepositoryProvider);
    try {
        auto t = write(repo);
        co_await std::move(t);
    } catch (...) {
        // Leaving here skips the invalidation: a failed write keeps the cards as they were and
        // shows one general text whatever the error.
        if (window) showAppSnack(window, failed);
        co_return;
    }
    // Reached only after a successful write. The card's new state comes from this read; no field
    // was changed locally.
    c.invalidate(ccashWalletsProvider);
}

// Works on the list behind the cards now shown. For the third wallet and the button that moves it
// up, index 2 and delta -1 send the whole order with it in second place; an impossible move sends
// nothing.
QCoro::Task<> CcashWalletsScreen::move(int index, int delta) {
    const std::optional<std::vector<QString>> ids = reorderedIds(wallets_, index, delta);
    if (!ids) co_return;
    auto t = runCardWrite([ids](std::shared_ptr<CcashOpsRepository> repo) { return repo->reorderWallets(*ids); });
    co_await std::move(t);
}

// The wanted state is the opposite of the present one: a paused wallet is enabled, and a
// collecting one is switched off. No confirmation is asked, unlike for the bank overflow.
QCoro::Task<> CcashWalletsScreen::setCollection(CcashWallet wallet) {
    const QString id = wallet.vaultId;
    const bool enable = wallet.paused;
    auto t = runCardWrite([id, enable](std::shared_ptr<CcashOpsRepository> repo) { return repo->setCollectionState(id, enable); });
    co_await std::move(t);
}

// Takes the wallet by value because it must outlast the dialog. The target is fixed before asking,
// so the question shown and the value written agree even if the list is refreshed meanwhile.
QCoro::Task<> CcashWalletsScreen::setOverflow(CcashWallet wallet) {
    QPointer<CcashWalletsScreen> self = this;
    const bool target = !wallet.vibanOverflowEnabled;
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("الفيضان للحساب البنكي"), QStringLiteral("Bank overflow"));
    o.message = target ? tr2(QStringLiteral("بتفعيله يذهب ما لا تتّسع له محافظك إلى حسابك البنكي — وعليه رسوم تحويل يخصمها البنك. أتريد تفعيله؟"),
                             QStringLiteral("Turning this on sends whatever your wallets cannot hold to your bank account — and the bank takes a transfer fee. Enable it?"))
                       : tr2(QStringLiteral("بإيقافه لن يذهب شيء إلى حسابك البنكي، وإن امتلأت محافظك رُفض المبلغ. أتريد إيقافه؟"),
                             QStringLiteral("Turning this off means nothing goes to your bank account, and if your wallets fill up the payment is refused. Disable it?"));
    o.cancelLabel = tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet"));
    o.confirmLabel = tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm"));
    o.accentColor = QColor::fromRgba(domain_look::kGold);
    o.confirmColor = QColor::fromRgba(domain_look::kGold);
    ModalOverlay* dialog = openAppConfirmDialog(this, o);
    if (dialog)
        if (auto* confirm = dialog->findChild<QWidget*>(QStringLiteral("appConfirmConfirm"))) confirm->setObjectName(QStringLiteral("confirmOverflow"));
    const std::optional<QVariant> answer = co_await ModalOverlay::result(dialog);
    // Dismissing the dialog yields no answer and counts as a refusal, just like an explicit no.
    // The page is checked first because it can disappear while the dialog is open.
    if (!self || !answer || !answer->toBool()) co_return;
    const QString id = wallet.vaultId;
    auto t = self->runCardWrite([id, target](std::shared_ptr<CcashOpsRepository> repo) { return repo->setVibanOverflow(id, target); });
    co_await std::move(t);
}

// Builds the form with the present cap filled in, then calls refresh() last, since that is what
// gives the save button its handler and needs both buttons to exist.
CcashCapSheet::CcashCapSheet(di::ProviderContainer& c, CcashWallet wallet, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), wallet_(std::move(wallet)), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashCapSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("حدّ الامتلاء"), QStringLiteral("Fill cap")), 18, 800));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("حين تبلغ المحفظة هذا الحدّ يتوقّف المال عن دخولها وينتقل إلى التي بعدها. اتركه فارغًا وارفعه لتقبل بلا سقف."),
                                      QStringLiteral("When the wallet reaches this amount, money stops entering it and goes to the next one. Leave it empty and "
                                                     "remove it to accept with no ceiling.")),
                                  13, 400, 4, domain_look::textSecondary()));
    amount_ = ccash_ui::field(col, tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")), QStringLiteral("capAmount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The cap arrives as text in minor units while the field takes pounds. If the text is not a
    // whole number the field stays empty rather than showing a wrong cap.
    if (wallet_.fillCapMinor) {
        bool ok = false;
        const qint64 cap = wallet_.fillCapMinor->trimmed().toLongLong(&ok);
        if (ok) amount_->setText(poundsText(cap));
    }
    error_ = ccash_ui::errorLine();
    col->addWidget(error_);
    auto* row = new QHBoxLayout;
    clear_ = new QPushButton(tr2(QStringLiteral("ارفع الحدّ"), QStringLiteral("Remove cap")));
    clear_->setObjectName(QStringLiteral("clearCap"));
    clear_->setMinimumHeight(44);
    styleAsGoldOutlineButton(clear_);
    // Removing the cap uses the same coroutine as saving; the flag makes it ignore whatever is
    // typed in the field.
    connect(clear_, &QPushButton::clicked, this, [this] {
        auto t = save(true);
        Q_UNUSED(t);
    });
    row->addWidget(clear_, 1);
    save_ = new GoldCtaButton(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")));
    save_->setObjectName(QStringLiteral("saveCap"));
    row->addWidget(save_, 1);
    col->addLayout(row);
    refresh();
}

// Brings both buttons in line with busy_, so call it after each change of that flag. The save
// handler is passed again every time, and it holds a guarded pointer because the sheet may be gone
// when it runs.
void CcashCapSheet::refresh() {
    QPointer<CcashCapSheet> self = this;
    clear_->setEnabled(!busy_);
    ccash_ui::setBusy(save_, busy_, [self] {
        if (!self) return;
        auto t = self->save(false);
        Q_UNUSED(t);
    });
}

// Sends the typed amount, or no value when the cap is to be removed. On success the list is
// invalidated and the sheet closes; on failure the sheet stays open with its text, ready for
// another try.
QCoro::Task<> CcashCapSheet::save(bool clear) {
    if (busy_) co_return;
    std::optional<qint64> cap;
    if (!clear) {
        cap = toMinor(amount_->text());
        // Unreadable text and amounts below one minor unit stop here, before the sheet turns busy.
        // Zero is therefore not a way to remove the cap.
        if (!cap || *cap < 1) {
            ccash_ui::setError(error_, ccash_ui::invalidAmountText());
            co_return;
        }
    }
    // From here to the write, everything needed after the wait is copied into locals, because the
    // sheet can be closed while the request runs.
    QPointer<CcashCapSheet> self = this;
    const di::LiveContainer c(container_);
    const QString language = ccash_ui::languageCode();
    const QString id = wallet_.vaultId;
    // Set before the first suspension, so a second click during the request returns at the top of
    // this method.
    busy_ = true;
    ccash_ui::setError(error_, std::nullopt);
    refresh();
    std::shared_ptr<CcashOpsRepository> repo = c.get()->read(ccashOpsRepositoryProvider);
    QString failure;
    try {
        auto t = repo->setFillCap(id, cap);
        co_await std::move(t);
        // Invalidated through the local container holder and before the sheet is checked, so the
        // list behind is read again even when the user has already closed the sheet.
        c.invalidate(ccashWalletsProvider);
        // busy_ is left set on this path, which keeps both buttons inactive while the sheet
        // closes.
        if (self && self->overlay_) self->overlay_->close(QVariant(true));
        co_return;
    } catch (const CcashException& e) {
        // The same code means something else here than when loading the list: a cap above the
        // verification level, not a missing feature. Other refusals use the server's text in the
        // chosen language when there is one, and the general save text otherwise.
        failure = e.code() == QLatin1String("FORBIDDEN")
                      ? tr2(QStringLiteral("الحدّ أعلى ممّا يسمح به مستوى توثيق حسابك."), QStringLiteral("That cap is above what your verification level allows."))
                      : ServerRefusals::forError(e, language).value_or(ccash_ui::saveFailedText());
    } catch (...) {
        failure = ccash_ui::saveFailedText();
    }
    // With the sheet gone there is nowhere to show the failure, so it is dropped.
    if (!self) co_return;
    self->busy_ = false;
    self->refresh();
    ccash_ui::setError(self->error_, failure);
}

// Lays out the amount field, its button, the error line and an empty slot that showPlan() fills
// after the first successful check.
CcashPreviewSheet::CcashPreviewSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashPreviewSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("أين يذهب المبلغ؟"), QStringLiteral("Where would it land?")), 18, 800));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("لا يُحصَّل شيء ولا يتحرّك مال — هذه معاينة تحسبها الخوادم لتعرف قبل أن يقف أمامك عميل."),
                                      QStringLiteral("Nothing is collected and no money moves — this is a preview the server computes, so you know before a "
                                                     "customer is standing in front of you.")),
                                  13, 400, 4, domain_look::textSecondary()));
    // The field has a column of its own so that label and input stay together beside the button.
    // The button is aligned to the bottom and so lines up with the input, not with the label above
    // it.
    auto* fieldCol = new QVBoxLayout;
    amount_ = ccash_ui::field(fieldCol, tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")), QStringLiteral("previewAmount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* row = new QHBoxLayout;
    row->addLayout(fieldCol, 1);
    check_ = new QPushButton(tr2(QStringLiteral("احسب"), QStringLiteral("Check")));
    check_->setObjectName(QStringLiteral("runPreview"));
    check_->setMinimumHeight(40);
    styleAsGoldButton(check_);
    connect(check_, &QPushButton::clicked, this, [this] {
        auto t = run();
        Q_UNUSED(t);
    });
    row->addWidget(check_, 0, Qt::AlignBottom);
    col->addLayout(row);
    error_ = ccash_ui::errorLine();
    col->addWidget(error_);
    planSlot_ = new QVBoxLayout;
    col->addLayout(planSlot_);
}

// Asks the server for a plan and shows it; no provider is invalidated because nothing has changed.
// The container is read before the wait and not used after it, so a guarded pointer to the sheet
// is enough here.
QCoro::Task<> CcashPreviewSheet::run() {
    if (busy_) co_return;
    const std::optional<qint64> amount = toMinor(amount_->text());
    if (!amount || *amount < 1) {
        ccash_ui::setError(error_, ccash_ui::invalidAmountText());
        co_return;
    }
    QPointer<CcashPreviewSheet> self = this;
    const QString failed = tr2(QStringLiteral("تعذّر جلب بيانات المتجر. حاول مرة أخرى."), QStringLiteral("Could not load your store data. Try again."));
    busy_ = true;
    check_->setEnabled(false);
    ccash_ui::setError(error_, std::nullopt);
    std::shared_ptr<CcashOpsRepository> repo = container_->read(ccashOpsRepositoryProvider);
    // Stays empty if the request throws, and that is how the code after the wait tells failure
    // from success.
    std::optional<RoutingPlan> plan;
    try {
        auto t = repo->routingPreview(*amount);
        plan = co_await std::move(t);
    } catch (...) {
        // Every failure clears busy and says so; the last plan stays.
    }
    if (!self) co_return;
    // Cleared before the outcome is examined, so the check button comes back after a failure as
    // well as after a plan.
    self->busy_ = false;
    self->check_->setEnabled(true);
    if (!plan) {
        ccash_ui::setError(self->error_, failed);
        co_return;
    }
    self->plan_ = plan;
    self->showPlan();
}

// Needs plan_ to hold a value, which run() assigns just before calling. It builds a complete new
// body each time instead of updating the old rows, since the number of steps can differ between
// amounts.
void CcashPreviewSheet::showPlan() {
    auto* next = new QWidget;
    next->setObjectName(QStringLiteral("previewPlan"));
    auto* col = new QVBoxLayout(next);
    col->setContentsMargins(0, 8, 0, 0);
    col->setSpacing(6);
    AppText* summary = ccash_ui::text(planSummary(*plan_), 14, 700, 3, QColor::fromRgba(plan_->fullyRouted ? ccash_ui::kSuccess : ccash_ui::kDanger));
    summary->setObjectName(QStringLiteral("previewSummary"));
    col->addWidget(summary);
    for (const RoutingStep& s : plan_->steps) {
        auto* line = new QHBoxLayout;
        auto* left = new QVBoxLayout;
        // Falls back from the label to the wallet type, and then to nothing. A step with priority
        // 2 and the label "Shop" reads "2. Shop"; with neither text only "2. " is left.
        left->addWidget(ccash_ui::text(QString::number(s.priority) + QStringLiteral(". ") + s.label.value_or(s.walletType.value_or(QString())), 13, 600));
        left->addWidget(ccash_ui::text(s.reason, 11, 400, 2, domain_look::textMuted()));
        line->addLayout(left, 1);
        auto* amount = new QLabel(moneyLeftToRight(moneyFromMinor(s.routedMinor)));
        amount->setLayoutDirection(Qt::LeftToRight);
        amount->setStyleSheet(QStringLiteral("color:%1;font-weight:700;").arg(domain_look::textMain().name()));
        line->addWidget(amount);
        col->addLayout(line);
    }
    // deleteLater() takes effect only when control returns to the event loop, so the old plan is
    // hidden at once; otherwise both plans could be visible together for a moment.
    if (planBody_) {
        planBody_->hide();
        planBody_->deleteLater();
    }
    planBody_ = next;
    planSlot_->addWidget(next);
    workspace_ui::showWithParent(next);
}
