#pragma once

// The domains catalogue ("/domains/catalog"), My domains ("/domains") and the account
// page's My Domains tile.

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/workspaces/presentation/controllers/domains_controllers.h"

class QVBoxLayout;
class QScrollArea;

// A page of the domain screens: the header with back and reload, the halo and a body that
// follows its controller's state. State changes are applied once per turn of the event
// loop, so a reload that ends at once keeps the cards (and their busy flags) in place.
class DomainsPage : public QWidget {
    Q_OBJECT
public:
    DomainsPage(di::ProviderContainer& c, const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void scheduleApply();
    virtual void apply() = 0;
    virtual void reload() = 0;
    di::ProviderContainer* container_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;

private:
    bool scheduled_ = false;
};

class DomainsCatalogScreen : public DomainsPage {
    Q_OBJECT
public:
    explicit DomainsCatalogScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    QWidget* card(const QString& domainType) const { return cards_.value(domainType); }

protected:
    void apply() override;
    void reload() override;

private:
    DomainsCatalogState state_;
    QMap<QString, QPointer<QWidget>> cards_;
    di::Bindings bindings_{this};
};

class MyDomainsScreen : public DomainsPage {
    Q_OBJECT
public:
    explicit MyDomainsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    QWidget* card(const QString& id) const { return cards_.value(id); }

protected:
    void apply() override;
    void reload() override;

private:
    MyDomainsState state_;
    QMap<QString, QPointer<QWidget>> cards_;
    di::Bindings bindings_{this};
};

// The My domains subtitle for the number of held workspaces.
QString myDomainsTileSubtitle(std::size_t workspaces);

// The account page's entry (key "myDomainsTile"); a tap opens "my-domains".
class MyDomainsTile : public QWidget {
    Q_OBJECT
public:
    explicit MyDomainsTile(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    class AppText* subtitle_;
    di::Bindings bindings_{this};
};

// The card's action wired to a card widget and its window.
DomainActionUi domainActionUiFor(QWidget* card, di::ProviderContainer& c, std::function<void(bool)> setBusy);
