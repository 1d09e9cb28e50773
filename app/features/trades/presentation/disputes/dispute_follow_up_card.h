#pragma once

#include <QDateTime>
#include <QFrame>

#include <functional>

#include "app/features/trades/domain/trade.h"

// The deal page's card while its dispute runs: the stage, the seller's time to reply, the
// reason, and the way to the dispute file, to more evidence and to the deal chat. Built from
// the deal as it is; the time left is that of the page's last rebuild.
class DisputeFollowUpCard : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openChat;
        std::function<void()> addEvidence;
        std::function<void()> openFile;
    };
    DisputeFollowUpCard(const Trade& trade, Actions actions, QDateTime now = QDateTime::currentDateTime(),
                        QWidget* parent = nullptr);
};
