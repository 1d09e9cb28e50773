#pragma once

// "My links": every link the marketer holds with its opens, copy, stop and the per-channel
// sub-links sheet.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/marketer/data/marketer_records.h"

class QVBoxLayout;

namespace marketer {

class MarketerPage;

// One link's card: title (or the token in a monospace face), merchant, opens and state, and
// its buttons ("marketerLinkCopy_", "marketerLinkStop_" on active links only,
// "marketerLinkChannels_", each followed by the link id).
PaintedCard linkCardOf(const MarketerLink& link);

class MarketerLinksScreen : public QWidget {
    Q_OBJECT
public:
    explicit MarketerLinksScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    PaintedCardList* list() const { return list_; }

private:
    void onButton(const QString& buttonKey);
    QCoro::Task<void> stop(QString linkId);
    di::ProviderContainer* container_;
    MarketerPage* page_;
    QPointer<PaintedCardList> list_;
    std::vector<MarketerLink> links_;
    di::Bindings bindings_{this};
};

// The channels of one link: its sub-links with their copy buttons ("copySub_" + channel id)
// and a chip per channel to add ("addChannel_" + wire value).
class LinkChannelsSheet : public QWidget {
    Q_OBJECT
public:
    LinkChannelsSheet(di::ProviderContainer& c, QString linkId, QWidget* parent = nullptr);

private:
    QCoro::Task<void> add(PromoChannel channel);
    di::ProviderContainer* container_;
    QString linkId_;
    QVBoxLayout* slot_ = nullptr;
    QWidget* list_ = nullptr;
    di::Bindings bindings_{this};
};

// Opens the channels sheet of a link; completes when it closes.
QCoro::Task<void> showLinkChannelsSheet(QWidget* context, di::ProviderContainer& c, QString linkId);

}  // namespace marketer
