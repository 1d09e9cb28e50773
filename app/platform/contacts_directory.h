#pragma once

// The device address book: a directory from phone numbers to names and the phone list the
// contact picker shows. A Linux desktop has no address book, so the desktop source answers
// "not available" (PlatformError) and callers show their no-contacts text.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace platform {

// One contact as an address book holds it.
struct DeviceContact {
    QString displayName;
    QStringList phones;
};

enum class ContactsAccess { granted, denied };

// What a platform's address book offers; the directory's rules sit above it.
class AddressBook {
public:
    virtual ~AddressBook() = default;
    // Asks for read-only access. Throws PlatformError "not_available" when there is no
    // address book at all.
    virtual QCoro::Task<ContactsAccess> requestReadAccess() = 0;
    virtual QCoro::Task<QList<DeviceContact>> contacts() = 0;
};

// One phone of a device contact.
struct ContactPhoneEntry {
    QString label;       // the contact's name, or the raw number when it has none
    QString normalized;  // the normalised number
    QString raw;         // the number as stored, trimmed
};

class ContactsDirectory {
public:
    using Normalizer = std::function<QString(const QString&)>;

    // `normalize` gives the normalised form of a number ("" when it has none).
    ContactsDirectory(std::shared_ptr<AddressBook> book, Normalizer normalize);

    // Normalised number -> trimmed display name; the first contact keeps a shared number.
    // Refused access gives an empty map; a missing address book throws PlatformError.
    QCoro::Task<QMap<QString, QString>> loadDirectory();
    // One entry per phone with a non-empty normalised number, sorted by lower-cased label.
    // Refused access gives an empty list; a missing address book throws PlatformError.
    QCoro::Task<QList<ContactPhoneEntry>> listContactPhones();

    // The rules alone, on contacts already read.
    static QMap<QString, QString> directoryOf(const QList<DeviceContact>& contacts, const Normalizer& normalize);
    static QList<ContactPhoneEntry> phonesOf(const QList<DeviceContact>& contacts, const Normalizer& normalize);

private:
    std::shared_ptr<AddressBook> book_;
    Normalizer normalize_;
};

// The desktop's address book: there is none.
std::shared_ptr<AddressBook> createDesktopAddressBook();

}  // namespace platform
