#pragma once

// "Choose a contact": a bottom sheet over the device contacts with phone numbers, filtered
// by name or number. On this desktop the address book is absent, so the sheet shows its
// no-contacts text.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/platform/contacts_directory.h"

class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;
class ModalOverlay;
namespace di {
class ProviderContainer;
}

namespace platform {

QString contactPickerTitle();
QString contactPickerSearchHint();
QString contactPickerNoContactsText();
QString contactPickerNoMatchText();

// The entries the query keeps: all for an empty query, else those whose lower-cased label,
// normalised number or raw number contains the trimmed lower-cased query.
QList<ContactPhoneEntry> filterContactPhones(const QList<ContactPhoneEntry>& entries, const QString& query);

class ContactPhoneListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { labelRole = Qt::UserRole + 1, rawRole, normalizedRole, initialRole };
    using QAbstractListModel::QAbstractListModel;
    void setEntries(QList<ContactPhoneEntry> entries);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const ContactPhoneEntry& entry(int row) const { return entries_.at(row); }

private:
    QList<ContactPhoneEntry> entries_;
};

class ContactPickerSheet : public QWidget {
    Q_OBJECT
public:
    enum class Phase { loading, empty, noMatch, list };
    ContactPickerSheet(std::shared_ptr<ContactsDirectory> directory, ModalOverlay* overlay, QWidget* parent = nullptr);
    Phase phase() const { return phase_; }
    QLineEdit* searchField() const { return search_; }
    QListView* listView() const { return list_; }
    ContactPhoneListModel* model() const { return model_; }
    // Closes the sheet with the entry's normalised number.
    void choose(int row);

private:
    QCoro::Task<void> load(std::shared_ptr<ContactsDirectory> directory);
    void applyFilter();

    ModalOverlay* overlay_;
    QLineEdit* search_;
    QListView* list_;
    QLabel* message_;
    QStackedLayout* stack_;
    ContactPhoneListModel* model_;
    QList<ContactPhoneEntry> all_;
    bool loaded_ = false;
    Phase phase_ = Phase::loading;
};

// The chosen contact's normalised number, or nothing when the sheet is dismissed.
QCoro::Task<std::optional<QString>> showContactPickerSheet(QWidget* context, di::ProviderContainer& container);

}  // namespace platform
