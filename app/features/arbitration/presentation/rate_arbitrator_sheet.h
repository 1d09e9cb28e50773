#pragma once

// A deal party rates the arbitrator of a decided dispute: one to five stars and a comment.
// The rating is sent while the sheet is open: a success closes it with thanks, a refusal
// says why and keeps the stars and the comment for another try.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class GoldCtaButton;
class ModalOverlay;
class QLabel;
class QPushButton;
namespace di {
class ProviderContainer;
}

namespace arbitration {

class ArbitratorRepository;
class ArbTextInput;

class RateArbitratorSheet : public QWidget {
    Q_OBJECT
public:
    // `page` carries the message bar; `sheet` is closed on success (none in scenes and tests).
    RateArbitratorSheet(std::shared_ptr<ArbitratorRepository> repository, QString disputeId, QWidget* page, ModalOverlay* sheet,
                        QWidget* parent = nullptr);
    int rating() const { return rating_; }
    bool busy() const { return busy_; }
    QString comment() const;

private:
    void setRating(int rating);
    void setBusy(bool busy);
    QCoro::Task<void> send();

    std::shared_ptr<ArbitratorRepository> repository_;
    QString disputeId_;
    QPointer<QWidget> page_;
    QPointer<ModalOverlay> sheet_;
    std::vector<QPushButton*> stars_;
    ArbTextInput* comment_;
    QLabel* counter_;
    GoldCtaButton* sendButton_;
    int rating_ = 5;
    bool busy_ = false;
};

// Opens the sheet over `page`; completes when it has closed.
QCoro::Task<void> showRateArbitratorSheet(QWidget* page, di::ProviderContainer& container, QString disputeId);

}  // namespace arbitration
