#pragma once

// "Store settings": the away card and the opening-hours card (each saves on its own), then
// the profile form, which sends only what changed and is filled once per load, so a card's
// reload keeps what the merchant typed. The seller's location card is the showroom preview's.

#include <QDate>
#include <QPointer>
#include <QTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/ops/domain/settings_rules.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class OpsBusyButton;
class AppText;

// The dialogs the settings open; tests answer them.
class SettingsPickers {
public:
    virtual ~SettingsPickers() = default;
    // A day between `first` and `last`, or none when cancelled.
    virtual QCoro::Task<std::optional<QDate>> pickDay(QWidget* context, QDate first, QDate initial, QDate last) = 0;
    // The note for visitors, or none when cancelled.
    virtual QCoro::Task<std::optional<QString>> askAwayNote(QWidget* context, QDate until) = 0;
    virtual QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial) = 0;
    // The edited week, or none when dismissed.
    virtual QCoro::Task<std::optional<OpeningHours>> editHours(QWidget* context, OpeningHours start) = 0;
};

class DialogSettingsPickers : public SettingsPickers {
public:
    explicit DialogSettingsPickers(di::ProviderContainer* c = nullptr) : c_(c) {}
    QCoro::Task<std::optional<QDate>> pickDay(QWidget* context, QDate first, QDate initial, QDate last) override;
    QCoro::Task<std::optional<QString>> askAwayNote(QWidget* context, QDate until) override;
    QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial) override;
    QCoro::Task<std::optional<OpeningHours>> editHours(QWidget* context, OpeningHours start) override;

private:
    di::ProviderContainer* c_;
};

extern const di::Provider<std::shared_ptr<SettingsPickers>> merchantSettingsPickersProvider;

// The hours sheet's content: a working copy of the week, Sunday first.
class HoursEditor : public QWidget {
    Q_OBJECT
public:
    HoursEditor(const OpeningHours& start, std::shared_ptr<SettingsPickers> pickers, std::function<void(OpeningHours)> save,
                QWidget* parent = nullptr);
    const OpeningHours& hours() const { return h_; }
    void setOpen(int day, bool open);
    void setTime(int day, bool opening, const QTime& time);

private:
    void render();
    static QCoro::Task<> pick(QPointer<HoursEditor> self, int day, bool opening);
    OpeningHours h_;
    std::shared_ptr<SettingsPickers> pickers_;
    std::function<void(OpeningHours)> save_;
    QVBoxLayout* rows_;
    OpsBusyButton* saveButton_;
};

// The note under the form about the showroom's link: one sentence around the slug, which reads
// left to right.
QString settingsSlugNote(const QString& slug);

class MerchantSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit MerchantSettingsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    // The form as typed.
    settings_form::Values values() const;
    bool filled() const { return filled_; }
    void save();

private:
    void apply(const di::AsyncValue<std::optional<StoreProfile>>& v);
    void buildForm();
    void hydrate(const StoreProfile& profile);
    void showReturnDays();
    static QCoro::Task<> send(QPointer<MerchantSettingsScreen> self, di::ProviderContainer* c, json::Object changes);

    di::ProviderContainer* c_;
    QVBoxLayout* layout_;
    QWidget* message_ = nullptr;
    QWidget* form_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    QWidget* cardsShown_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLineEdit* category_ = nullptr;
    QLineEdit* governorate_ = nullptr;
    QLineEdit* city_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QLineEdit* maps_ = nullptr;
    QLineEdit* returnDays_ = nullptr;
    QWidget* returnDaysBox_ = nullptr;
    QCheckBox* hasStore_ = nullptr;
    QCheckBox* returns_ = nullptr;
    QCheckBox* findable_ = nullptr;
    AppText* slugNote_ = nullptr;
    QWidget* verified_ = nullptr;
    OpsBusyButton* saveButton_ = nullptr;
    bool saving_ = false;
    bool filled_ = false;
    std::optional<StoreProfile> profile_;
    di::Bindings bindings_{this};
};

QWidget* makeMerchantSettingsScreen(di::ProviderContainer& c);
// The away and hours cards for one profile; the seller's location card (on the showroom preview).
QWidget* makeAwayCard(di::ProviderContainer& c, const StoreProfile& profile);
QWidget* makeHoursCard(di::ProviderContainer& c, const StoreProfile& profile);
QWidget* makeSellerLocationCard(di::ProviderContainer& c);
