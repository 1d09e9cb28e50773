#pragma once

#include <QWidget>

#include <functional>

#include "app/core/di/provider_scope.h"

class QVBoxLayout;

// The title row of a home block: a gold bar, the title and an optional "See all".
class HomeSectionHeader : public QWidget {
    Q_OBJECT
public:
    HomeSectionHeader(const QString& title, std::function<void()> seeAll = {}, QWidget* parent = nullptr);
};

// A block that rebuilds its content from scratch whenever its data changes.
class HomeBlock : public QWidget {
    Q_OBJECT
public:
    explicit HomeBlock(QWidget* parent = nullptr);

protected:
    // Replaces the content; null leaves the block empty and taking no space.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

private:
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};

class HomeCountryBanner : public HomeBlock {
    Q_OBJECT
public:
    explicit HomeCountryBanner(di::ProviderContainer& c, QWidget* parent = nullptr);
    bool shown() const { return content() != nullptr; }

private:
    di::ProviderContainer* container_;
    di::Bindings bindings_{this};
};

class HomeOverviewCard : public HomeBlock {
    Q_OBJECT
public:
    explicit HomeOverviewCard(di::ProviderContainer& c, QWidget* parent = nullptr);
    QString headline() const { return headline_; }
    QStringList caption() const { return caption_; }

private:
    void rebuild();
    di::ProviderContainer* container_;
    QString headline_;
    QStringList caption_;
    di::Bindings bindings_{this};
};

class HomeSuggestedSteps : public QWidget {
    Q_OBJECT
public:
    HomeSuggestedSteps(di::ProviderContainer& c, bool verified, QWidget* parent = nullptr);
};

class HomeReelSections : public HomeBlock {
    Q_OBJECT
public:
    explicit HomeReelSections(di::ProviderContainer& c, QWidget* parent = nullptr);
    // The cards shown now (skeletons included); 0 when the block is empty.
    int cardCount() const { return cards_; }

private:
    di::ProviderContainer* container_;
    int cards_ = 0;
    di::Bindings bindings_{this};
};

// Opens a route by name (or a path) on top of the current page.
void homePushNamed(di::ProviderContainer& c, const QString& name, const QHash<QString, QString>& params = {});
void homePushPath(di::ProviderContainer& c, const QString& path);
