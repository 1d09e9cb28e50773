#pragma once

// "dev": the store samples, with the profile, the opening hours, the away period, the seller's
// location and the buyers' questions kept for the run, so settings and questions can be
// walked through in `scripts/run`.

#include "app/features/merchant/data/merchant_store_repository.h"

class OpsDevStoreRepository : public MockMerchantStoreRepository {
public:
    OpsDevStoreRepository();
    QCoro::Task<std::optional<StoreProfile>> fetchStoreProfile() override;
    QCoro::Task<void> saveStoreProfile(json::Object changes) override;
    QCoro::Task<void> setOpeningHours(OpeningHours hours) override;
    QCoro::Task<void> setAway(std::optional<QDateTime> until, std::optional<QString> note) override;
    QCoro::Task<SellerLocation> fetchSellerLocation() override;
    QCoro::Task<void> saveSellerLocation(std::optional<double> latitude, std::optional<double> longitude) override;
    QCoro::Task<BizQuestionsDto> fetchSellerQuestions() override;
    QCoro::Task<void> answerQuestion(QString questionId, QString answer) override;
    QCoro::Task<void> hideQuestion(QString questionId) override;

private:
    StoreProfile profile_;
    SellerLocation location_;
    BizQuestionsDto questions_;
};
