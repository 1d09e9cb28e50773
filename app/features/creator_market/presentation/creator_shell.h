#pragma once

// The creator market's home (Dravel): five tabs kept alive side by side, the offers button,
// the window buttons and "Create"; and its first tab, the market with search and filters.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/creator_market/domain/creator_records.h"

class QAbstractButton;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class ClipGridView;
namespace di {
class ProviderContainer;
}

class CreatorMarketTab : public QWidget {
    Q_OBJECT
public:
    explicit CreatorMarketTab(di::ProviderContainer& c, QWidget* parent = nullptr);

    const QString& section() const { return section_; }
    const std::optional<QString>& orientation() const { return orientation_; }
    const std::optional<QString>& topic() const { return topic_; }
    const QString& query() const { return query_; }
    QTimer* searchTimer() const { return debounce_; }
    ClipGridView* grid() const { return grid_; }
    // How many loads were started (each filter change or search is one).
    int loads() const { return generation_; }

    void chooseSection(const QString& section);
    void chooseShape(const std::optional<QString>& orientation);
    void tapTopic(const QString& topic);
    void reload();
    // Runs a waiting search now, as if its pause had passed (tests and the search key).
    bool firePendingSearch();

private:
    void rebuildFilters();
    void buildFilters();
    void showResult();
    QCoro::Task<void> load(int generation, QString section, QString query, std::optional<QString> topic,
                           std::optional<QString> orientation);

    di::ProviderContainer* c_;
    QString section_ = QStringLiteral("PRODUCT_AD");
    std::optional<QString> orientation_;
    std::optional<QString> topic_;
    QString query_;
    QLineEdit* search_ = nullptr;
    QTimer* debounce_ = nullptr;
    QVBoxLayout* filters_ = nullptr;
    QVBoxLayout* result_ = nullptr;
    QWidget* challenge_ = nullptr;
    ClipGridView* grid_ = nullptr;
    int generation_ = 0;
    enum class Phase { loading, failed, ready } phase_ = Phase::loading;
    std::vector<ClipCard> items_;
    di::Bindings bindings_{this};
};

class CreatorShell : public QWidget {
    Q_OBJECT
public:
    CreatorShell(di::ProviderContainer& c, int initialTab, QWidget* parent = nullptr);
    int tab() const { return tab_; }
    void setTab(int tab);
    CreatorMarketTab* marketTab() const { return market_; }

private:
    void rebuildHeader();

    di::ProviderContainer* c_;
    int tab_ = 0;
    QWidget* header_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QAbstractButton* create_ = nullptr;
    QList<QAbstractButton*> nav_;
    CreatorMarketTab* market_ = nullptr;
};
