#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

#include "app/features/profile/reputation/domain/seller_rating.h"

class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// The snack of a rating code.
QString sellerRatingErrorText(const QString& code);
// Whether a refused save reloads the page's state.
bool sellerRatingReloadsAfter(const QString& code);

// The buyer rates the seller of a deal, or makes the one edit of a rating given.
class SellerRatingScreen : public QWidget {
    Q_OBJECT
public:
    SellerRatingScreen(di::ProviderContainer& container, QString tradeId, QWidget* parent = nullptr);

    bool editMode() const;
    const SellerRatingDraft& form() const { return form_; }
    const QStringList& photos() const { return photos_; }
    bool loading() const { return loading_; }
    bool submitting() const { return submitting_; }
    void setScore(int row, int value);
    // False (and the snack) when eight tags are chosen already.
    bool toggleTag(SellerRatingTag tag);
    void setAnswer(WouldDealAgain answer);
    QCoro::Task<void> submit();
    QCoro::Task<void> addPhoto(bool camera);
    void removePhoto(const QString& url);
    QCoro::Task<void> load();

Q_SIGNALS:
    void snack(const QString& text);

private:
    void rebuild();
    QWidget* buildForm();
    QCoro::Task<void> savePhotosNow();
    QCoro::Task<void> storePhotos(QStringList list);
    void say(const QString& text);
    void leave();

    di::ProviderContainer& container_;
    QString tradeId_;
    bool loading_ = true;
    bool loadFailed_ = false;
    std::optional<TradeRatingEligibility> eligibility_;
    bool submitting_ = false;
    bool uploading_ = false;
    SellerRatingDraft form_;
    QStringList photos_;
    // Photo lists are stored one at a time; while one is under way only the newest waits.
    bool storing_ = false;
    std::optional<QStringList> pendingStore_;
    QVBoxLayout* body_ = nullptr;
    QWidget* content_ = nullptr;
};
