/*
 * Declares three widgets built on a dependency container: a screen of link cards, a sheet that
 * creates a link and a sheet with the payments of one link id. The four areas of the screen and
 * the payments sheet each pair a slot layout with a body pointer that starts null, so one area can
 * be replaced without touching the others. Work that may wait (submit, share, archive) is declared
 * as coroutines.
 */
#pragma once

// "Pay links": what the point collected through links and since it began, its links by tab
// with sharing, payments and archiving, and the sheet that creates a link.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/cashpoint/data/ccash_links_repository.h"

class GoldCtaButton;
class PaintedCardList;
struct PaintedCard;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace ccash {

// A link as a painted card: title, amount, meta line, what it collected, and its buttons.
PaintedCard ccashLinkCard(const CcashLink& link);

class CcashLinksScreen : public QWidget {
    Q_OBJECT
public:
    explicit CcashLinksScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    static QString statusLabel(const QString& status) { return linkStatusLabel(status); }
    void refresh();
    ModalOverlay* openCreateSheet();
    ModalOverlay* openPayments(const CcashLink& link);
    // The link is taken by value, here and in archive: a coroutine copies its parameters into its
    // frame, so the link stays valid after a suspension even if the list is reloaded.
    QCoro::Task<> share(CcashLink link);
    QCoro::Task<> archive(CcashLink link);

    // Null until a list has been built, so callers must check it.
    PaintedCardList* linksList() const { return list_; }

private:
    void fillList(const std::vector<CcashLink>& links);
    void showLinks(const di::AsyncValue<std::vector<CcashLink>>& v);
    void showChips(LinkTab current);

    di::ProviderContainer* container_;
    QVBoxLayout* summarySlot_;
    QWidget* summaryBody_ = nullptr;
    QVBoxLayout* lifetimeSlot_;
    QWidget* lifetimeBody_ = nullptr;
    QVBoxLayout* chipsSlot_;
    QWidget* chipsBody_ = nullptr;
    QVBoxLayout* listSlot_;
    QWidget* listBody_ = nullptr;
    PaintedCardList* list_ = nullptr;
    di::Bindings bindings_{this};
};

class CcashCreateLinkSheet : public QWidget {
    Q_OBJECT
public:
    CcashCreateLinkSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> submit();
    void select(LinkType type);
    const std::optional<CcashLink>& created() const { return created_; }

private:
    void refresh();
    void showCreated();
    di::ProviderContainer* container_;
    // Turns null by itself when the overlay is destroyed, so it has to be tested before use.
    QPointer<ModalOverlay> overlay_;
    QWidget* form_;
    QWidget* amountBox_;
    QLineEdit* amount_;
    QLineEdit* description_;
    QLineEdit* phone_;
    QRadioButton* single_;
    QRadioButton* open_;
    QLabel* error_;
    GoldCtaButton* submit_;
    QVBoxLayout* doneSlot_;
    LinkType type_ = LinkType::singleUse;
    bool busy_ = false;
    std::optional<CcashLink> created_;
};

class CcashLinkPaymentsSheet : public QWidget {
    Q_OBJECT
public:
    CcashLinkPaymentsSheet(di::ProviderContainer& c, QString linkId, QWidget* parent = nullptr);

private:
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    di::Bindings bindings_{this};
};

}  // namespace ccash
