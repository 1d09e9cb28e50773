#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/network/money_views_refresher.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/platform/platform_providers.h"

// The signed-in user's id; its watchers rebuild only when the id itself changes, not on
// every change of the sign-in state.
class WalletUserIdNotifier : public di::StateNotifier<std::optional<QString>> {
public:
    explicit WalletUserIdNotifier(std::optional<QString> id) : di::StateNotifier<std::optional<QString>>(std::move(id)) {}
    void follow(const std::optional<QString>& id) {
        if (id != state()) setState(id);
    }
};

std::shared_ptr<WalletUserIdNotifier> buildWalletUserIdNotifier(di::Ref& ref);

extern const di::StateNotifierProvider<WalletUserIdNotifier> walletUserIdProvider;

// The cached wallet snapshot every money screen watches; kept for the run, recomputed on
// invalidation and when another user signs in.
extern const di::FutureProvider<WalletSnapshot> walletControllerProvider;

// Names the address book gives to phone numbers; loaded at most once per language. This desktop
// has no address book, so loading fails and no names are shown.
class ContactNamesController : public di::StateNotifier<QMap<QString, QString>> {
public:
    explicit ContactNamesController(std::shared_ptr<platform::ContactsDirectory> directory);
    // Never fails; a second call (also after a failed first) does nothing.
    QCoro::Task<> ensureLoaded();
    bool loadAttempted() const { return attempted_; }

private:
    static QCoro::Task<> load(ContactNamesController* self, std::weak_ptr<void> alive,
                              std::shared_ptr<platform::ContactsDirectory> directory);
    std::shared_ptr<platform::ContactsDirectory> directory_;
    bool attempted_ = false;
    std::unique_ptr<QObject> languageWatch_;  // ends the language subscription with the controller
};

extern const di::StateNotifierProvider<ContactNamesController> contactNamesProvider;

// The rows with the address book's names; the very list when the map is empty.
std::vector<TxItem> overlayContactNames(const std::vector<TxItem>& transactions, const QMap<QString, QString>& names);

// One step of the money views refresh that another feature owns (merchant books, the
// showroom, the deal list). Each feature's module overrides its own provider; until
// then the step does nothing.
using MoneyViewStep = std::function<void(di::ProviderContainer&)>;
extern const di::Provider<MoneyViewStep> merchantBooksRefreshProvider;
extern const di::Provider<MoneyViewStep> merchantShowroomRefreshProvider;
// Must refresh the deal list only when its controller already exists, never create it.
extern const di::Provider<MoneyViewStep> dealListRefreshProvider;

// Makes every view of money reload after money moved: the wallet snapshot, then the
// merchant books, the showroom and the open deal list, in that order.
class WalletMoneyViewsRefresher : public MoneyViewsRefresher {
public:
    explicit WalletMoneyViewsRefresher(di::ProviderContainer* container, std::weak_ptr<void> alive)
        : container_(container), alive_(std::move(alive)) {}
    void refresh() override;

private:
    di::ProviderContainer* container_;
    std::weak_ptr<void> alive_;
};
