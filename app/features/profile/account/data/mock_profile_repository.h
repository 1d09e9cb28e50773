#pragma once

#include <memory>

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

class MockProfileEditStore {
public:
    std::optional<MockProfileEdit> editFor(const QString& accountId) const;
    void set(MockProfileEdit edit);
    std::optional<MockProfileEmail> emailFor(const QString& accountId) const;
    void setEmail(MockProfileEmail email);
    void clear();

private:
    std::optional<MockProfileEdit> edit_;
    std::optional<MockProfileEmail> email_;
};

// "KX-DEV" and four digits, the same for one user id in every run.
QString devAccountNumber(const QString& id);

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

private:
    std::optional<AuthUser> user_;
    std::shared_ptr<MockProfileEditStore> store_;
};
