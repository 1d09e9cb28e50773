#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/presentation/showroom/showroom_texts.h"

class GoldCtaButton;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace showroom {

class PictureSource;

// Opens the deal page, and reloads the showroom once the shopper leaves it.
QCoro::Task<void> openDealThenReloadShowroom(di::ProviderContainer* container, QString tradeId, QString slug);
// A start whose 2xx answer named no deal: the deal may exist, so no second try is offered;
// the showroom reloads and the deal list opens.
void afterDealWithoutId(di::ProviderContainer& container, const QString& slug);

// The buy sheet of one offering (or the owner's preview of it).
class OfferingSheet : public QWidget {
    Q_OBJECT
public:
    OfferingSheet(di::ProviderContainer& container, OfferingInputs inputs, ModalOverlay* overlay, QWidget* parent = nullptr);

    QCoro::Task<void> start();
    QCoro::Task<void> toggleNotify();
    void addToBasket();
    void openProposal();
    void setQuantity(qint64 q);
    qint64 quantity() const { return quantity_; }
    bool busy() const { return busy_; }

private:
    void refresh();
    bool waitingShown() const;
    void close();

    di::ProviderContainer& container_;
    OfferingInputs in_;
    QPointer<ModalOverlay> overlay_;
    bool busy_ = false;
    bool proposalOpen_ = false;
    qint64 quantity_ = 1;
    bool restockRunning_ = false;
    std::optional<bool> waiting_;
    QWidget* qtyRow_ = nullptr;
    QVBoxLayout* stepperBox_ = nullptr;
    QLabel* total_ = nullptr;
    QPushButton* notify_ = nullptr;
    QPushButton* proposeOpen_ = nullptr;
    QWidget* proposal_ = nullptr;
    QLineEdit* price_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    QPushButton* addToCart_ = nullptr;
    GoldCtaButton* main_ = nullptr;
    PictureSource* pictures_ = nullptr;
    di::Bindings bindings_{this};
};

// The basket of one showroom: its lines with steppers, the total, and one deal for all.
class CartSheet : public QWidget {
    Q_OBJECT
public:
    CartSheet(di::ProviderContainer& container, QString slug, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<void> buy();

private:
    void show(const std::vector<CartLine>& lines);
    void setLineQuantity(const QString& productId, qint64 q);
    void removeLine(const QString& productId);

    di::ProviderContainer& container_;
    QString slug_;
    QPointer<ModalOverlay> overlay_;
    bool busy_ = false;
    std::vector<CartLine> lines_;
    QVBoxLayout* rows_;
    QLabel* total_;
    GoldCtaButton* buy_;
    di::Bindings bindings_{this};
};

// The bar at the bottom of the showroom: nothing while the basket is empty.
class ShowroomCartBar : public QWidget {
    Q_OBJECT
public:
    ShowroomCartBar(di::ProviderContainer& container, QString slug, QWidget* parent = nullptr);
    void openBasket();

private:
    di::ProviderContainer& container_;
    QString slug_;
    QLabel* text_;
    di::Bindings bindings_{this};
};

ModalOverlay* openOfferingSheet(QWidget* context, di::ProviderContainer& container, OfferingInputs inputs);
ModalOverlay* openCartSheet(QWidget* context, di::ProviderContainer& container, const QString& slug);

}  // namespace showroom
