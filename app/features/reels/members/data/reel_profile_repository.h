#pragma once

#include <functional>

// The member's own name and photo inside reels, apart from the main account's. HTTP in
// "staging" and "prod" (the photo through an upload intent and a presigned PUT on a plain
// client: https only, no session headers); in "dev" two texts in memory.

#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "app/core/di/async_value.h"
#include "app/core/di/state_notifier.h"
#include "app/core/network/server_refusals.h"
#include "app/core/network/transfer_address.h"
#include "app/features/profile/account/data/account_avatar_picker.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/platform/platform_providers.h"

struct ReelProfile {
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    std::optional<QString> accountDisplayName;
    std::optional<QString> accountAvatarUrl;
    std::optional<QString> effectiveDisplayName;
    std::optional<QString> effectiveAvatarUrl;

    bool hasCustomName() const { return displayName && !displayName->isEmpty(); }
    bool hasCustomAvatar() const { return avatarUrl && !avatarUrl->isEmpty(); }
    static ReelProfile fromJson(const json::Object& map);
    json::Object toJson() const;
    bool operator==(const ReelProfile&) const = default;
};

// "unavailable", "network", "generic", "name_length", "name_phone", "name_generic", "avatar_failed".
class ReelProfileException : public std::exception, public CodedError {
public:
    explicit ReelProfileException(QString code)
        : code_(std::move(code)), what_(("ReelProfileException(" + code_ + ")").toStdString()) {}
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

class ReelProfileRepository {
public:
    virtual ~ReelProfileRepository() = default;
    virtual QCoro::Task<ReelProfile> fetchMyProfile() = 0;
    // A blank or absent name goes back to the account's.
    virtual QCoro::Task<ReelProfile> setDisplayName(std::optional<QString> displayName) = 0;
    virtual QCoro::Task<ReelProfile> uploadAvatar(account::PickedImage image) = 0;
    virtual QCoro::Task<ReelProfile> clearAvatar() = 0;
};

class HttpReelProfileRepository : public ReelProfileRepository {
public:
    HttpReelProfileRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<HttpClient> uploads,
                              TransferAddressCheck check = httpsTransfersOnly())
        : client_(std::move(client)), uploads_(std::move(uploads)), check_(std::move(check)) {}
    static ReelProfileException mapError(const HttpFailure& failure);
    static ReelProfileException mapNameError(const HttpFailure& failure);

    QCoro::Task<ReelProfile> fetchMyProfile() override;
    QCoro::Task<ReelProfile> setDisplayName(std::optional<QString> displayName) override;
    QCoro::Task<ReelProfile> uploadAvatar(account::PickedImage image) override;
    QCoro::Task<ReelProfile> clearAvatar() override;

private:
    QCoro::Task<ReelProfile> call(HttpRequest request, bool naming);
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<HttpClient> uploads_;
    TransferAddressCheck check_;
};

class MockReelProfileRepository : public ReelProfileRepository {
public:
    static inline const QString kSampleAvatarUrl = QStringLiteral("https://media.invalid/reels/avatars/me.png");
    // `accountName`: the signed-in person's one name in the dev samples; without it a sample knight's.
    explicit MockReelProfileRepository(std::function<QString()> accountName = nullptr) : accountName_(std::move(accountName)) {}
    QCoro::Task<ReelProfile> fetchMyProfile() override { co_return profile(); }
    QCoro::Task<ReelProfile> setDisplayName(std::optional<QString> displayName) override;
    QCoro::Task<ReelProfile> uploadAvatar(account::PickedImage) override;
    QCoro::Task<ReelProfile> clearAvatar() override;
    ReelProfile profile() const;

private:
    std::function<QString()> accountName_;
    std::optional<QString> name_;
    std::optional<QString> avatar_;
};

// The account photo picker that checks the file's type by its name and its size before any
// byte is read (at most 5 MiB is ever read).
class CheckedAvatarPicker : public AccountAvatarPicker {
public:
    explicit CheckedAvatarPicker(std::shared_ptr<platform::FilePicker> files) : files_(std::move(files)) {}
    QCoro::Task<std::optional<account::PickedImage>> pickImage(QWidget* context) override;
    // The checks alone: throws AccountAvatarException "avatar_unsupported" or "avatar_too_large".
    static void check(const QString& name, qint64 size);

private:
    std::shared_ptr<platform::FilePicker> files_;
};

// Loaded at creation; every change replaces the whole profile with the server's answer.
class ReelProfileController : public di::StateNotifier<di::AsyncValue<ReelProfile>> {
public:
    ReelProfileController(std::shared_ptr<ReelProfileRepository> repository, std::shared_ptr<AccountAvatarPicker> picker);
    QCoro::Task<> reload();
    QCoro::Task<> saveDisplayName(std::optional<QString> displayName);
    // False when the picker was cancelled.
    QCoro::Task<bool> pickAndUploadAvatar(QWidget* context);
    QCoro::Task<> useAccountAvatar();

private:
    void adopt(ReelProfile profile) { setState(di::AsyncValue<ReelProfile>::data(std::move(profile))); }
    std::shared_ptr<ReelProfileRepository> repository_;
    std::shared_ptr<AccountAvatarPicker> picker_;
};

extern const di::Provider<std::shared_ptr<ReelProfileRepository>> reelProfileRepositoryProvider;

// The reels photo picker; the module may fill it with another.
extern const di::Provider<std::shared_ptr<AccountAvatarPicker>> reelAvatarPickerProvider;

extern const di::StateNotifierProvider<ReelProfileController> reelProfileControllerProvider;

// The member-facing text of a failure of the identity sheet.
QString reelProfileMessageFor(std::exception_ptr error);
