#pragma once

#include <QDate>

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/features/profile/account/data/profile_repository.h"

// A name edit the development repository keeps for the rest of the run.
struct MockProfileEdit {
    QString accountId;
    std::optional<QString> displayName, firstName, lastName;
    bool operator==(const MockProfileEdit&) const = default;
};

// The development e-mail of an account: the address waiting for its code, then the verified one.
struct MockProfileEmail {
    QString accountId;
    std::optional<QString> pending, verified;
};

class ProtectedStore;

class MockProfileEditStore {
public:
    // With a store, the name edit outlasts a restart: read back once by restore(), written on
    // every edit, removed by clear() (sign-out).
    void keepIn(std::shared_ptr<ProtectedStore> store) { keep_ = std::move(store); }
    // Never fails; a second call does nothing.
    QCoro::Task<> restore();
    std::optional<MockProfileEdit> editFor(const QString& accountId) const;
    void set(MockProfileEdit edit);
    std::optional<MockProfileEmail> emailFor(const QString& accountId) const;
    void setEmail(MockProfileEmail email);
    void clear();

private:
    std::shared_ptr<ProtectedStore> keep_;
    bool restored_ = false;
    std::optional<MockProfileEdit> edit_;
    std::optional<MockProfileEmail> email_;
};

// "KX-" and six symbols drawn from the user id, the same for one user id in every run.
QString devAccountNumber(const QString& id);

class SampleWorld;

class MockProfileRepository : public ProfileRepository {
public:
    MockProfileRepository(std::optional<AuthUser> user, std::shared_ptr<MockProfileEditStore> store);

    QCoro::Task<AccountProfile> fetchCurrentAccount() override;
    QCoro::Task<AccountProfile> updateProfile(std::optional<QString> displayName, std::optional<QString> firstName,
                                              std::optional<QString> lastName) override;
    QCoro::Task<AccountProfile> updateAccountAvatar(account::PickedImage image) override;
    QCoro::Task<AccountProfile> removeAccountAvatar() override;
    QCoro::Task<> requestDeactivation() override;

    AccountProfile current() const;
    // The date the run's sample world says the signed-in person joined on.
    void joinedOn(QDate joined) { joined_ = joined; }
    // The run's sample world: its person's join date, verification level and one name, which
    // a profile edit changes for every page that shows it.
    void useWorld(std::shared_ptr<SampleWorld> world);

private:
    // Hands the name the profile now reads by to the world.
    void tellWorldTheName();
    std::shared_ptr<SampleWorld> world_;
    std::optional<AuthUser> user_;
    std::shared_ptr<MockProfileEditStore> store_;
    QDate joined_{2026, 1, 1};
};
