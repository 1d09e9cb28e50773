/*
 * Declares the saved-bills page, its sheets for adding and viewing a bill, and the text helpers
 * they use. The three widgets hold a reference to one provider container, which must outlive them,
 * and redraw through their bindings.
 */
#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_scope.h"
#include "app/features/wallet/data/bills_repository.h"

class GoldCtaButton;
class ModalOverlay;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The icon of a bill kind (its name in the icon set); a long receipt for any code it does not know.
QString billIcon(const QString& typeCode);
// Keeps only the digits 0 to 9.
QString billNumberTyping(const QString& text);

QCoro::Task<> showAddBillSheet(QWidget* context, di::ProviderContainer& container);
QCoro::Task<> showBillDetailSheet(QWidget* context, di::ProviderContainer& container, SavedBill bill);

// Form for a new bill. The choices live in selected_ and day_, and the chips are redrawn from
// them.
class AddBillSheet : public QWidget {
    Q_OBJECT
public:
    AddBillSheet(di::ProviderContainer& container, ModalOverlay* overlay, QWidget* parent = nullptr);
    QLineEdit* numberField() const { return number_; }
    QLineEdit* nicknameField() const { return nickname_; }
    void selectType(const QString& code);
    void selectReminder(std::optional<int> day);
    QCoro::Task<> save();

private:
    void rebuildTypes();
    di::ProviderContainer& container_;
    // Not owned. The show functions pass the overlay as parent too, so it exists as long as the
    // sheet does; may be null.
    ModalOverlay* overlay_;
    QWidget* typesBox_;
    QVBoxLayout* typesLayout_;
    QLineEdit* number_;
    QLineEdit* nickname_;
    QWidget* daysBox_;
    GoldCtaButton* saveButton_;
    std::optional<QString> selected_;
    std::optional<int> day_;
    // True from the start of a save until it fails; blocks a second one.
    bool busy_ = false;
    di::AsyncValue<BillTypes> types_ = di::AsyncValue<BillTypes>::loading();
    di::Bindings bindings_{this};
};

// Shows one bill from its own copy, so a reload of the list does not change an open sheet.
class BillDetailSheet : public QWidget {
    Q_OBJECT
public:
    BillDetailSheet(di::ProviderContainer& container, SavedBill bill, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> remove();

private:
    void rebuild(const di::AsyncValue<BillTypes>& types);
    di::ProviderContainer& container_;
    SavedBill bill_;
    ModalOverlay* overlay_;
    QVBoxLayout* payBox_;
    di::Bindings bindings_{this};
};

// The saved bills with the notice about paying.
class BillsScreen : public QWidget {
    Q_OBJECT
public:
    explicit BillsScreen(di::ProviderContainer& container, QWidget* parent = nullptr);

private:
    void rebuild();
    QCoro::Task<> add();
    di::ProviderContainer& container_;
    QVBoxLayout* root_;
    // The current scrolling part, replaced as a whole by rebuild(); null until the first one.
    QWidget* body_ = nullptr;
    di::AsyncValue<std::vector<SavedBill>> saved_ = di::AsyncValue<std::vector<SavedBill>>::loading();
    di::AsyncValue<BillTypes> types_ = di::AsyncValue<BillTypes>::loading();
    di::Bindings bindings_{this};
};

// The snack text of a failed delete.
QString billsDeleteFailedText();
