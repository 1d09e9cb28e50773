/*
 * Supplies the wallet snapshot for the signed-in user, the address book names shown on its rows,
 * and the refresh that follows a money movement. The snapshot depends on a user id taken from the
 * sign-in state, so a change of user recomputes it, and the refresh invalidates that same snapshot
 * before running the steps other features provide. Contact names are loaded on their own path and
 * laid over the rows by phone number, leaving the snapshot itself unchanged.
 */
#include "app/features/wallet/presentation/controllers/wallet_state.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/phone/phone_normalizer.h"

namespace {
std::optional<QString> walletUserIdOf(const AuthState& s) {
    // Signed out is an absent id, which follow() treats as different from any real one.
    if (!s.user) return std::nullopt;
    return s.user->userId;
}
}  // namespace

std::shared_ptr<WalletUserIdNotifier> buildWalletUserIdNotifier(di::Ref& ref) {
    di::ProviderContainer& c = ref.container();
    // Starts from the current sign-in state; the listener below handles only later changes.
    auto notifier = std::make_shared<WalletUserIdNotifier>(walletUserIdOf(c.read(currentAuthStateProvider)));
    std::weak_ptr<WalletUserIdNotifier> weak = notifier;
    // The callback holds the notifier weakly, so the subscription does not keep it alive. follow()
    // drops an unchanged id, so other sign-in changes for the same user do not reload the wallet.
    auto sub = std::make_shared<di::Subscription>(c.listen<AuthState>(currentAuthStateProvider, [weak](const AuthState*, const AuthState& next) {
        if (auto n = weak.lock()) n->follow(walletUserIdOf(next));
    }));
    // The closure owns the subscription, which therefore lasts until this provider is disposed.
    ref.onDispose([sub] { sub->close(); });
    return notifier;
}

ContactNamesController::ContactNamesController(std::shared_ptr<platform::ContactsDirectory> directory)
    : di::StateNotifier<QMap<QString, QString>>({}), directory_(std::move(directory)), languageWatch_(std::make_unique<QObject>()) {
    // A book may name a contact in both languages (the dev one does): what was read is read again.
    QObject::connect(&LanguageSignal::instance(), &LanguageSignal::changed, languageWatch_.get(), [this] {
        // A language change before the first request must not open the address book, so only names
        // already asked for are read again.
        if (attempted_) load(this, aliveToken(), directory_);
    });
}

QCoro::Task<> ContactNamesController::ensureLoaded() {
    // A second caller returns at once, perhaps before the first load has delivered its names; they
    // arrive through the state.
    if (attempted_) co_return;
    attempted_ = true;  // before the load, so a second caller never loads twice
    auto t = load(this, aliveToken(), directory_);
    co_await std::move(t);
}

QCoro::Task<> ContactNamesController::load(ContactNamesController* self, std::weak_ptr<void> alive,
                                           std::shared_ptr<platform::ContactsDirectory> directory) {
    try {
        auto t = directory->loadDirectory();
        QMap<QString, QString> names = co_await std::move(t);
        // The controller may have gone while the directory was read, so self is used only after
        // this test. When loading fails, the state keeps the names it had.
        if (alive.expired()) co_return;
        self->setState(std::move(names));
    } catch (...) {
        // no permission or no address book: no names, no message
    }
}

// Keeps the order and number of rows; a row without a phone or a match is copied unchanged.
std::vector<TxItem> overlayContactNames(const std::vector<TxItem>& transactions, const QMap<QString, QString>& names) {
    if (names.isEmpty()) return transactions;
    std::vector<TxItem> out;
    out.reserve(transactions.size());
    for (const TxItem& row : transactions) {
        if (!row.counterpartyPhone || row.counterpartyPhone->isEmpty()) {
            out.push_back(row);
            continue;
        }
        const QString& phone = *row.counterpartyPhone;
        QString normalized = PhoneNormalizer::normalizeEgyptian(phone);
        // A number the normalizer gives no result for is looked up as it was written.
        if (normalized.isEmpty()) normalized = phone;
        auto it = names.constFind(normalized);
        // The normalized form is tried first and the row's own text second, so a name stored under
        // either is found.
        if (it == names.cend()) it = names.constFind(phone);
        out.push_back(it == names.cend() ? row : row.withContactName(*it));
    }
    return out;
}

void WalletMoneyViewsRefresher::refresh() {
    // The container is a raw pointer, so this token must be tested before it is used.
    if (alive_.expired()) return;
    try {
        container_->invalidate(walletControllerProvider);
        for (const auto* step : {&merchantBooksRefreshProvider, &merchantShowroomRefreshProvider, &dealListRefreshProvider}) {
            const MoneyViewStep& run = container_->read(*step);
            // A provider nobody has overridden yields an empty function, and calling that would
            // throw.
            if (run) run(*container_);
        }
    } catch (...) {
        // never fails: the reloads' own errors reach the screens that watch them
    }
}

const di::StateNotifierProvider<WalletUserIdNotifier> walletUserIdProvider{"walletUserIdProvider",
                                                                                  buildWalletUserIdNotifier};

const di::FutureProvider<WalletSnapshot> walletControllerProvider{
    "walletControllerProvider", [](di::Ref& ref) -> QCoro::Task<WalletSnapshot> {
        // The value is not used; watching it is what recomputes the snapshot when the user
        // changes.
        ref.watch(walletUserIdProvider);
        return ref.watch(walletRepositoryProvider)->fetchSnapshot();
    }};

const di::StateNotifierProvider<ContactNamesController> contactNamesProvider{
    "contactNamesProvider",
    [](di::Ref& ref) { return std::make_shared<ContactNamesController>(ref.watch(platform::contactsDirectoryProvider)); }};

// The empty function is the "no step" value that refresh() tests for.
const di::Provider<MoneyViewStep> merchantBooksRefreshProvider{"merchantBooksRefreshProvider",
                                                                      [](di::Ref&) { return MoneyViewStep(); }};

const di::Provider<MoneyViewStep> merchantShowroomRefreshProvider{"merchantShowroomRefreshProvider",
                                                                         [](di::Ref&) { return MoneyViewStep(); }};

const di::Provider<MoneyViewStep> dealListRefreshProvider{"dealListRefreshProvider",
                                                                 [](di::Ref&) { return MoneyViewStep(); }};
