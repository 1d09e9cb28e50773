/*
 * Serves a sample profile from memory and keeps name and e-mail edits in a MockProfileEditStore
 * shared with the repository. The profile is built by current() as JSON and read by the same
 * AccountProfile::fromAccountJson that the HTTP repository uses, then the kept name edit is laid
 * over it. fetchCurrentAccount must restore the kept edit first, then give the sample world its
 * name, and only then build the profile, because each step reads what the one before it left.
 */
#include "app/features/profile/account/data/mock_profile_repository.h"

#include <QDateTime>
#include <QTimeZone>

#include "app/core/json/json_value.h"
#include "app/core/samples/sample_world.h"
#include "app/features/auth/domain/auth_user.h"
#include "app/core/storage/protected_store.h"

namespace {
// Trims as the HTTP repository does before sending: " Sam " is kept as "Sam", and a blank name as
// no name.
std::optional<QString> mockProfileName(const std::optional<QString>& name) {
    const QString t = name.value_or(QString()).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

json::Value mockProfileNull() { return json::Value(nullptr); }
}  // namespace

// The store holds one edit at a time. The id test keeps an edit made under one account from
// showing on another.
std::optional<MockProfileEdit> MockProfileEditStore::editFor(const QString& accountId) const {
    if (edit_ && edit_->accountId == accountId) return edit_;
    return std::nullopt;
}

namespace {
const QString kMockProfileKeptKey = QStringLiteral("corvelpay.dev.profile_edit");
// The two overloads form a round trip: a missing name is written as a value that is not text, and
// what is not text is read back as missing.
json::Value mockProfileKeptName(const std::optional<QString>& name) { return name ? json::Value(*name) : json::Value(); }
std::optional<QString> mockProfileKeptName(const json::Value& v) {
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}
}  // namespace

QCoro::Task<> MockProfileEditStore::restore() {
    // Without a store the flag stays false, so a restore() after a later keepIn() can still read.
    if (restored_ || !keep_) co_return;
    // Set before the read suspends, so a second call meanwhile does not start another read. That
    // call returns at once, possibly before the edit is in place.
    restored_ = true;
    std::optional<QString> kept;
    // A failed read counts as nothing kept. It is not tried again, since the flag is already set.
    try {
        auto t = keep_->read(kMockProfileKeptKey);
        kept = co_await std::move(t);
    } catch (...) {
    }
    // an edit made while the read was on its way is newer
    if (!kept || edit_) co_return;
    const json::Value v = json::parse(kept->toUtf8()).value;
    // Kept text without an accountId is ignored, because editFor could not match it to an account.
    if (!v["accountId"].isString()) co_return;
    edit_ = MockProfileEdit{v["accountId"].toString(), mockProfileKeptName(v["displayName"]), mockProfileKeptName(v["firstName"]),
                            mockProfileKeptName(v["lastName"])};
}

// The edit is in memory before the write is started, so editFor returns it at once; without a
// store it lasts as long as this object.
void MockProfileEditStore::set(MockProfileEdit edit) {
    edit_ = std::move(edit);
    if (!keep_) return;
    // The fields are read from edit_ because the parameter has been moved from by now.
    const json::Object o{{QStringLiteral("accountId"), edit_->accountId},
                         {QStringLiteral("displayName"), mockProfileKeptName(edit_->displayName)},
                         {QStringLiteral("firstName"), mockProfileKeptName(edit_->firstName)},
                         {QStringLiteral("lastName"), mockProfileKeptName(edit_->lastName)}};
    // The store writes in the order asked; nothing waits for it.
    auto t = keep_->write(kMockProfileKeptKey, QString::fromUtf8(json::serialize(json::Value(o))));
    Q_UNUSED(t);
}

// Matched by account like editFor. The e-mail is held in memory only: neither setEmail nor restore
// touches the kept store for it.
std::optional<MockProfileEmail> MockProfileEditStore::emailFor(const QString& accountId) const {
    if (email_ && email_->accountId == accountId) return email_;
    return std::nullopt;
}

void MockProfileEditStore::setEmail(MockProfileEmail email) { email_ = std::move(email); }

// Drops both edits and the kept copy. The restored flag stays set, so a later restore() on this
// object does not read the store again.
void MockProfileEditStore::clear() {
    edit_.reset();
    email_.reset();
    if (keep_) {
        auto t = keep_->remove(kMockProfileKeptKey);
        Q_UNUSED(t);
    }
}

// Each UTF-16 unit is mixed in by XOR and a multiplication that wraps at 32 bits. No random seed
// takes part, which is what keeps the number the same from run to run.
QString devAccountNumber(const QString& id) {
    quint32 hash = 2166136261u;
    for (const QChar c : id) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    // Six symbols of the account numbers' own alphabet, so the number passes their check.
    static const QString symbols = QStringLiteral("23456789BCDFGHJKMNPQRSTVWXYZ");
    QString number = QStringLiteral("KX-");
    // Takes six base-28 digits, lowest first. For an empty id the starting hash 2166136261 leaves
    // remainder 9, which is "C", and the whole number becomes "KX-CX26WH". Since 28^6 is about 482
    // million, fewer than the 32-bit hashes, two ids can share a number.
    for (int i = 0; i < 6; ++i) {
        number += symbols.at(int(hash % quint32(symbols.size())));
        hash /= quint32(symbols.size());
    }
    return number;
}

MockProfileRepository::MockProfileRepository(std::optional<AuthUser> user, std::shared_ptr<MockProfileEditStore> store)
    : user_(std::move(user)), store_(std::move(store)) {}

AccountProfile MockProfileRepository::current() const {
    // A user whose phone number is blank is treated like no user and gets the fixed sample below.
    if (user_ && !user_->phoneNumber.trimmed().isEmpty()) {
        // With a sample world, its level is used and its name replaces a generic display name; a
        // name of the user's own stays. Without one, a verified user gets level 2 and others 0.
        // The creation time is 09:30 UTC on joined_, so the default date gives
        // 2026-01-01T09:30:00.000Z.
        json::Object o{
            {QStringLiteral("id"), user_->userId},
            {QStringLiteral("public_account_id"), devAccountNumber(user_->userId)},
            {QStringLiteral("phone"), user_->phoneNumber.trimmed()},
            {QStringLiteral("display_name"),
             world_ && isGenericDisplayName(user_->displayName) ? world_->displayName() : user_->displayName},
            {QStringLiteral("country"), user_->countryCode.iso()},
            {QStringLiteral("account_status"), QStringLiteral("ACTIVE")},
            {QStringLiteral("role"), QStringLiteral("USER")},
            {QStringLiteral("kyc_level"),
             json::Value(world_ ? world_->me().kycLevel : (user_->kycStatus == KycStatus::verified ? 2 : 0))},
            {QStringLiteral("is_frozen"), json::Value(false)},
            {QStringLiteral("onboarding_completed"), json::Value(false)},
            {QStringLiteral("created_at"), QDateTime(joined_, QTime(9, 30), QTimeZone::utc()).toString(Qt::ISODateWithMs)},
            {QStringLiteral("email"), mockProfileNull()},
            // The development server offers e-mail verification, so the whole road can be walked.
            {QStringLiteral("email_verification_available"), json::Value(true)},
            {QStringLiteral("first_name"), mockProfileNull()},
            {QStringLiteral("last_name"), mockProfileNull()},
            {QStringLiteral("avatar_url"), mockProfileNull()},
            {QStringLiteral("account_type"), mockProfileNull()},
        };
        // The verified and the pending address are independent: an account with a verified e-mail
        // can show a new one waiting beside it.
        if (store_)
            if (const std::optional<MockProfileEmail> email = store_->emailFor(user_->userId)) {
                if (email->verified) {
                    o.insert(QStringLiteral("email"), *email->verified);
                    o.insert(QStringLiteral("email_verified"), json::Value(true));
                }
                if (email->pending) o.insert(QStringLiteral("pending_email"), *email->pending);
            }
        AccountProfile p = AccountProfile::fromAccountJson(json::Value(std::move(o)));
        // Applied after the JSON is read, so an edited display name takes the place of both the
        // user's name and the world's.
        if (store_)
            if (const std::optional<MockProfileEdit> edit = store_->editFor(user_->userId)) {
                AccountProfile::Changes c;
                c.displayName = edit->displayName;
                c.firstName = edit->firstName;
                c.lastName = edit->lastName;
                p = p.copyWith(c);
            }
        return p;
    }
    // The edit store is not consulted on this path, so kept names and e-mails do not show on the
    // sample account.
    json::Object sample{
        {QStringLiteral("id"), QStringLiteral("mock-user-1")},
        {QStringLiteral("public_account_id"), QStringLiteral("KX-N7R4HD")},
        {QStringLiteral("phone"), QStringLiteral("+201000000000")},
        {QStringLiteral("display_name"), world_ ? world_->displayName() : QStringLiteral("مستخدم CorvelPay")},
        {QStringLiteral("country"), QStringLiteral("EG")},
        {QStringLiteral("account_status"), QStringLiteral("ACTIVE")},
        {QStringLiteral("role"), QStringLiteral("USER")},
        {QStringLiteral("kyc_level"), json::Value(0)},
        {QStringLiteral("kyc_status"), QStringLiteral("UNVERIFIED")},
        {QStringLiteral("is_frozen"), json::Value(false)},
        {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00.000Z")},
    };
    return AccountProfile::fromAccountJson(json::Value(std::move(sample)));
}

void MockProfileRepository::useWorld(std::shared_ptr<SampleWorld> world) {
    world_ = std::move(world);
    // A null world is accepted and leaves the join date as it was.
    if (world_) joined_ = world_->me().joined;
}

// The first name found wins: the edited display name, then the user's own if it is not generic,
// and otherwise none, passed as an empty optional. It must run again after each change to the
// edit, or the world would keep the earlier name.
void MockProfileRepository::tellWorldTheName() {
    if (!world_) return;
    const std::optional<MockProfileEdit> edit = store_ && user_ ? store_->editFor(user_->userId) : std::nullopt;
    if (edit && edit->displayName) world_->rename(edit->displayName);
    else if (user_ && !isGenericDisplayName(user_->displayName)) world_->rename(user_->displayName);
    else world_->rename(std::nullopt);
}

QCoro::Task<AccountProfile> MockProfileRepository::fetchCurrentAccount() {
    if (store_) {
        // Awaited before the name is chosen, so an edit kept from an earlier run is already in
        // place. Later calls pass straight through.
        auto restore = store_->restore();
        co_await std::move(restore);
    }
    tellWorldTheName();
    co_return current();
}

QCoro::Task<AccountProfile> MockProfileRepository::updateProfile(std::optional<QString> displayName, std::optional<QString> firstName,
                                                                 std::optional<QString> lastName) {
    MockProfileEdit edit{user_ ? user_->userId : QString(), mockProfileName(displayName), mockProfileName(firstName),
                         mockProfileName(lastName)};
    // An edit is kept only when there are both a user to file it under and a store. Otherwise the
    // names are laid over this one result, and the next fetch does not show them.
    if (user_ && store_) {
        store_->set(edit);
        tellWorldTheName();
        co_return current();
    }
    AccountProfile::Changes c;
    c.displayName = edit.displayName;
    c.firstName = edit.firstName;
    c.lastName = edit.lastName;
    co_return current().copyWith(c);
}

// The image is ignored and the profile comes back unchanged.
QCoro::Task<AccountProfile> MockProfileRepository::updateAccountAvatar(account::PickedImage) { co_return current(); }

QCoro::Task<AccountProfile> MockProfileRepository::removeAccountAvatar() { co_return current(); }

QCoro::Task<> MockProfileRepository::requestDeactivation() { co_return; }
