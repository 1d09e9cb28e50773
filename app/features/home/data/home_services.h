#pragma once

// What the home needs of the reels, profile, wallet and workspace features, at the least
// those features will provide; their modules override these providers.

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/network_providers.h"
#include "app/features/auth/domain/account_profile.h"

class QWidget;

// A home reel section.
struct HomeSection {
    QString slug;
    QString title;
    std::optional<QString> description;
    std::optional<QString> coverImageUrl;
    bool operator==(const HomeSection&) const = default;
};

class HomeReelSectionsException : public std::runtime_error {
public:
    explicit HomeReelSectionsException(QString code)
        : std::runtime_error(("HomeReelSectionsException(" + code + ")").toStdString()), code_(std::move(code)) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};

// GET "/api/v1/home-reel-sections"; sample sections in "dev".
QCoro::Task<std::vector<HomeSection>> fetchHomeReelSections(std::shared_ptr<HttpClient> client);
std::vector<HomeSection> mockHomeReelSections();

extern const di::FutureProvider<std::vector<HomeSection>> homeReelSectionsControllerProvider;

// What else the sections' refresh renews, right after the sections (the reels module adds
// the sections' reels and the collections); nothing by default.
using HomeReelRefreshExtras = std::function<void(di::ProviderContainer&)>;
extern const di::Provider<HomeReelRefreshExtras> homeReelRefreshExtrasProvider;

// Reloads the sections; every error is swallowed.
QCoro::Task<> refreshHomeReelSections(di::ProviderContainer& container);

// One throttle for the whole run: allows at most once every 30 s.
class ResumeRefreshThrottle {
public:
    explicit ResumeRefreshThrottle(std::function<QDateTime()> clock = &QDateTime::currentDateTimeUtc, qint64 intervalMs = 30000)
        : clock_(std::move(clock)), intervalMs_(intervalMs) {}
    bool allow();

private:
    std::function<QDateTime()> clock_;
    qint64 intervalMs_;
    std::optional<QDateTime> last_;
};

extern const di::Provider<std::shared_ptr<ResumeRefreshThrottle>> resumeRefreshThrottleProvider;

// The signed-in account's cached profile. The profile module fills it; until then (the home's
// own tests and scenes) a "dev" container holds an empty sample account and the others fail.
extern const di::FutureProvider<AccountProfile> accountProfileControllerProvider;

// The wallet's receive-money sheet; until the wallet provides it, a coming-soon notice.
using HomeReceiveSheet = std::function<void(QWidget* page)>;
HomeReceiveSheet defaultHomeReceiveSheet();
extern const di::Provider<HomeReceiveSheet> homeReceiveSheetProvider;

// The workspace switcher chip of the header; none while the user holds no workspace.
using HomeWorkspaceChip = std::function<QWidget*()>;
extern const di::Provider<HomeWorkspaceChip> homeWorkspaceChipProvider;
// The activation card; none when nothing is to be done.
extern const di::Provider<HomeWorkspaceChip> homeActivateCardProvider;

// What the route "/home" shows, given the way to build the personal home shell. The
// workspaces feature fills it (the active workspace's home, else the personal home); until
// then it is the personal home.
using HomeGate = std::function<QWidget*(di::ProviderContainer&, std::function<QWidget*()> personalHome)>;
extern const di::Provider<HomeGate> homeGateProvider;
