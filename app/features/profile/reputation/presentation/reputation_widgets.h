#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <any>
#include <functional>
#include <optional>

#include "app/core/di/provider.h"
#include "app/features/profile/reputation/domain/public_account.h"
#include "app/features/profile/reputation/domain/seller_rating.h"
#include "app/features/profile/reputation/domain/trust_score.h"

class QLabel;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace rep_ui {
// A wrapping label in the given colour and size.
QLabel* text(const QString& t, QWidget* parent, const QColor& colour, int px = 13, int weight = 400);
// The same with a leading icon; the text stays plain.
QLabel* iconText(QStringView icon, const QString& t, QWidget* parent, const QColor& colour, int px = 13, int weight = 400);
// Removes (and hides at once) what the widget's layout holds.
void clear(QWidget* w);
// A centred icon, text and one button.
QWidget* message(QWidget* parent, QStringView icon, const QString& text, const QString& textKey, const QString& button,
                 const QString& buttonKey, std::function<void()> action);
// A rounded, bordered panel whose layout the caller fills.
QFrame* panel(const QString& key, QWidget* parent, const QColor& border = QColor(0x33FFFFFF));
// The round avatar of an account: its picture, else the first letter of its name.
QWidget* avatar(const std::optional<QString>& name, const std::optional<QString>& url, int size, QWidget* parent,
                const std::optional<QString>& heroTag = std::nullopt);
// A page's scrolling column with its title; returns the column's layout.
QVBoxLayout* page(QWidget* screen, const QString& key, const QString& title);
// Stars as rich text of the icon set: `filled` full ones then empty ones up to five, `filled`
// clamped to 0..5. `starsLabel` shows them.
QString stars(qint64 filled);
QLabel* starsLabel(qint64 filled, QWidget* parent, const QColor& colour, int px);
// The page below `context` pushes a named route; false when there is no router (scenes, tests).
bool pushNamed(di::ProviderContainer& c, const QString& name, const QHash<QString, QString>& params, std::any extra = {});
}  // namespace rep_ui

// The full trust score card: ring, band, record, three figures, badges and, for the own
// score, the breakdown. Shows nothing when the load fails.
class TrustScoreCard : public QWidget {
    Q_OBJECT
public:
    TrustScoreCard(di::ProviderContainer& container, bool mine, std::optional<QString> publicAccountId, QWidget* parent = nullptr);
    // Loads again only when a parameter changed.
    void setParameters(bool mine, std::optional<QString> publicAccountId);
    // Shows a summary as loaded (scenes and tests).
    void showSummary(const std::optional<TrustScoreSummary>& summary);

private:
    QCoro::Task<void> load();
    di::ProviderContainer& container_;
    bool mine_;
    std::optional<QString> publicAccountId_;
    quint64 generation_ = 0;
    QWidget* content_ = nullptr;
};

// The body of the trust score card for one summary (also used by scenes).
QWidget* buildTrustScoreContent(const TrustScoreSummary& s, bool showBreakdown, QWidget* parent = nullptr);

// The compact seller trust card at the top of a deal for its buyer; a tap opens the seller's
// public profile.
class CounterpartyTrustPreviewCard : public QWidget {
    Q_OBJECT
public:
    CounterpartyTrustPreviewCard(di::ProviderContainer& container, QString tradeId, QWidget* parent = nullptr);
    ~CounterpartyTrustPreviewCard() override;
    void setTradeId(QString tradeId);
    void showSummary(const std::optional<CounterpartyTrustSummary>& summary);

private:
    void load();
    di::ProviderContainer& container_;
    QString tradeId_;
    QWidget* content_ = nullptr;
    di::Subscription keep_;     // holds the answer a turn past the card, for a rebuilt one
    di::Subscription summary_;  // last member: closed before anything it rebuilds goes
};

// The preview's label: the display name, else the public id, else "A Knight of Corvel Pay".
QString counterpartyLabel(const CounterpartyTrustSummary& s);
// What a tap on the preview passes to the public profile.
PublicAccount counterpartyAccount(const CounterpartyTrustSummary& s);
// The preview's small line: level · deals [· Dispute rate x%].
QString counterpartyFacts(const CounterpartyTrustSummary& s, const TrustScoreCopy& copy);

// One account as a card; with a tap action the whole card is the target.
class PublicAccountResult : public QWidget {
    Q_OBJECT
public:
    PublicAccountResult(const PublicAccount& account, std::function<void()> onTap = {}, QWidget* parent = nullptr);
};
// The country block's text, or nothing when no country can be shown.
std::optional<QString> publicAccountCountry(const PublicAccount& a);

// Invites the buyer of a completed deal to rate the seller, or to make the one edit.
class SellerRatingPromptCard : public QWidget {
    Q_OBJECT
public:
    SellerRatingPromptCard(di::ProviderContainer& container, QString tradeId, QWidget* parent = nullptr);
    void reload();
    // What the card shows for an eligibility: nothing, "Rate" or "Edit".
    enum class Mode { hidden, rate, edit };
    static Mode modeFor(const std::optional<TradeRatingEligibility>& e);
    Mode mode() const { return mode_; }

private:
    QCoro::Task<void> load();
    QCoro::Task<void> open();
    void present(const std::optional<TradeRatingEligibility>& e);
    di::ProviderContainer& container_;
    QString tradeId_;
    quint64 generation_ = 0;
    Mode mode_ = Mode::hidden;
    QWidget* content_ = nullptr;
};

// A seller's verified rating summary on the public profile.
class SellerRatingSummaryCard : public QWidget {
    Q_OBJECT
public:
    SellerRatingSummaryCard(di::ProviderContainer& container, QString publicAccountId, QWidget* parent = nullptr);
    void showSummary(const std::optional<SellerRatingSummary>& s, bool loading = false);

private:
    QCoro::Task<void> load();
    di::ProviderContainer& container_;
    QString publicAccountId_;
    quint64 generation_ = 0;
    QWidget* content_ = nullptr;
};
// The summary's main line.
QString sellerRatingSummaryLine(const SellerRatingSummary& s);

// Saved ratings, so a page that opened the rating screen learns that it saved.
class RatingSavedSignal {
public:
    void saved(const QString& tradeId) { ++counts_[tradeId]; }
    int count(const QString& tradeId) const { return counts_.value(tradeId); }

private:
    QHash<QString, int> counts_;
};
extern const di::Provider<std::shared_ptr<RatingSavedSignal>> ratingSavedSignalProvider;
