/*
 * Reads an address book and turns its contacts into a number-to-name map or a sorted list of
 * phones. Both loading methods ask for access first, return an empty result when refused, and only
 * then read the contacts, leaving the rules to directoryOf and phonesOf. Errors from the address
 * book pass through to whoever awaits the task.
 */
#include "app/platform/contacts_directory.h"

#include <algorithm>

#include "app/core/phone/phone_normalizer.h"
#include "app/core/phone/phone_validator.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"

namespace platform {

ContactsDirectory::ContactsDirectory(std::shared_ptr<AddressBook> book, Normalizer normalize)
    : book_(std::move(book)), normalize_(std::move(normalize)) {}

QMap<QString, QString> ContactsDirectory::directoryOf(const QList<DeviceContact>& contacts, const Normalizer& normalize) {
    QMap<QString, QString> out;
    for (const DeviceContact& c : contacts) {
        const QString name = c.displayName.trimmed();
        if (name.isEmpty()) continue;
        for (const QString& phone : c.phones) {
            const QString key = normalize(phone);
            // insert() would overwrite an existing name, so the check is what lets the first
            // contact win.
            if (!out.contains(key)) out.insert(key, name);
        }
    }
    return out;
}

QList<ContactPhoneEntry> ContactsDirectory::phonesOf(const QList<DeviceContact>& contacts, const Normalizer& normalize) {
    QList<ContactPhoneEntry> out;
    for (const DeviceContact& c : contacts) {
        const QString name = c.displayName.trimmed();
        for (const QString& phone : c.phones) {
            const QString raw = phone.trimmed();
            const QString normalized = normalize(raw);
            // A number that normalises to nothing cannot be chosen and is dropped. Two contacts
            // sharing a number both stay, unlike in directoryOf.
            if (normalized.isEmpty()) continue;
            out.append(ContactPhoneEntry{name.isEmpty() ? raw : name, normalized, raw});
        }
    }
    // Stable, so labels that differ only in case, and the several phones of one contact, keep the
    // address book's order.
    std::stable_sort(out.begin(), out.end(), [](const ContactPhoneEntry& a, const ContactPhoneEntry& b) {
        return a.label.toLower() < b.label.toLower();
    });
    return out;
}

QCoro::Task<QMap<QString, QString>> ContactsDirectory::loadDirectory() {
    // The local copy keeps the address book alive across the awaits. normalize_ is read after
    // them, so the directory itself must outlive the task.
    auto book = book_;
    const ContactsAccess access = co_await book->requestReadAccess();
    if (access != ContactsAccess::granted) co_return QMap<QString, QString>();
    const QList<DeviceContact> contacts = co_await book->contacts();
    co_return directoryOf(contacts, normalize_);
}

QCoro::Task<QList<ContactPhoneEntry>> ContactsDirectory::listContactPhones() {
    auto book = book_;
    const ContactsAccess access = co_await book->requestReadAccess();
    if (access != ContactsAccess::granted) co_return QList<ContactPhoneEntry>();
    const QList<DeviceContact> contacts = co_await book->contacts();
    co_return phonesOf(contacts, normalize_);
}

namespace {

class DesktopAddressBook : public AddressBook {
public:
    QCoro::Task<ContactsAccess> requestReadAccess() override {
        throw PlatformError(QString::fromLatin1(codes::kNotAvailable), QStringLiteral("no address book on this desktop"));
        // Never reached, but it makes this a coroutine: the exception is stored in the task and
        // surfaces at co_await, not at the call.
        co_return ContactsAccess::denied;
    }
    QCoro::Task<QList<DeviceContact>> contacts() override {
        throw PlatformError(QString::fromLatin1(codes::kNotAvailable), QStringLiteral("no address book on this desktop"));
        co_return QList<DeviceContact>();
    }
};

// Only a number that is Egyptian by the sign-in's rule takes the "+20" form; any other keeps
// its digits and plus signs, so a Saudi or foreign number is not turned into an Egyptian one.
QString normalizeContactPhone(const QString& number) {
    if (!PhoneValidator::validateEgyptianLocal(number)) return PhoneNormalizer::normalizeEgyptian(number);
    QString kept;
    // "+966 50-123" becomes "+96650123". Text without digits or a plus becomes "", which phonesOf
    // leaves out.
    for (QChar c : number)
        if ((c >= u'0' && c <= u'9') || c == u'+') kept.append(c);
    return kept;
}

}  // namespace

std::shared_ptr<AddressBook> createDesktopAddressBook() { return std::make_shared<DesktopAddressBook>(); }

std::shared_ptr<ContactsDirectory> createContactsDirectory(std::shared_ptr<AddressBook> book) {
    return std::make_shared<ContactsDirectory>(std::move(book), normalizeContactPhone);
}

}  // namespace platform
