/*
 * Declares the widget's interface: the two selections start at none and all, are read through
 * stage() and side(), and are handed in through selectStage() and selectSide(). Opening the create
 * and settings pages is asynchronous, so both calls return a QCoro task instead of blocking.
 */
#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"
#include "app/features/trades/domain/deal_lists_rules.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ShowMoreList;

// The deals home: counters, search by deal number, a sold/bought filter and the cards.
class TradesHomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit TradesHomeScreen(di::ProviderContainer& container, QWidget* parent = nullptr);

    deal_lists::StageFilter stage() const { return stage_; }
    deal_lists::SideFilter side() const { return side_; }
    QLineEdit* searchField() const { return search_; }
    void selectStage(deal_lists::StageFilter stage);
    void selectSide(deal_lists::SideFilter side);
    void runSearch();
    QCoro::Task<void> openCreate();
    QCoro::Task<void> openSettings();

private:
    void rebuild();
    void redrawKeepingKeyboard();
    // Held by reference, so the container has to outlive the screen.
    di::ProviderContainer& container_;
    deal_lists::StageFilter stage_ = deal_lists::StageFilter::none;
    deal_lists::SideFilter side_ = deal_lists::SideFilter::all;
    QLineEdit* search_;
    QVBoxLayout* body_;
    QWidget* createBar_;
    // Kept as a member so that the subscription lives as long as the screen does.
    di::Subscription listSub_;
};

QWidget* buildTradesHomeScreen(di::ProviderContainer& container);
