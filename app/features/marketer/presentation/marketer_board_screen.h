#pragma once

// "Opportunities", the marketer workspace's home: every item merchants open to marketers with
// its price, the commission badge and the marketer's own state, from which a link is taken.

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


// The state pill of a card, none when the card shows none.
struct BoardPill {
    QString text;
    QColor color;
};
std::optional<BoardPill> boardPillOf(const Opportunity& o);

// One card: the title, merchant and price, the commission badge at the end, the pill, and the
// action ("marketerCopyLinkButton_" or "marketerTakeLinkButton_" followed by the promotable id).
PaintedCard opportunityCardOf(const Opportunity& o);

class MarketerBoardScreen : public QWidget {
    Q_OBJECT
public:
    explicit MarketerBoardScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    PaintedCardList* list() const { return list_; }

private:
    void onButton(const QString& buttonKey);
    QCoro::Task<void> take(QString promotableId);
    di::ProviderContainer* container_;
    MarketerPage* page_;
    // The board with the quick actions made once, and the list under them.
    QPointer<QWidget> board_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> shown_;
    QPointer<PaintedCardList> list_;
    std::vector<Opportunity> items_;
    di::Bindings bindings_{this};
};

}  // namespace marketer
