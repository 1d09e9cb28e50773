#pragma once

// The reaction wheel of the rail: press on it and slide to pick one reaction, the like in
// the centre and up to four more around it; once the member has a reaction it collapses into
// one button that takes it back. Sections sit by code and are never mirrored.

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/domain/reel_reactions.h"

class QVariantAnimation;
class ReelReactionController;
namespace platform {
class Haptics;
}

struct ReactionWheelSection {
    QString code;
    QPointF direction;  // unit offset, y pointing down
    qreal angle;        // radians
    QColor color;
    QString fallbackEmoji;
};
const std::vector<ReactionWheelSection>& reactionWheelSections();

// What the wheel offers: the like always, then the four outer codes the server lists.
QSet<QString> reactionWheelOffered(const std::vector<ReactionType>& types);
// The code under a point of the 60 × 60 area, when it is offered.
std::optional<QString> reactionWheelHit(QPointF point, const QSet<QString>& offered);
QString reactionWheelEmoji(const std::vector<ReactionType>& types, const QString& code);

class ReactionWheelControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kArea = 60;
    ReactionWheelControl(di::ProviderContainer& container, FeedReel reel, QWidget* parent = nullptr);
    ~ReactionWheelControl() override;

    // Pointer events in the area's own units; only the first pointer down counts.
    void pointerDown(int pointerId, QPointF areaPoint);
    void pointerMove(int pointerId, QPointF areaPoint);
    void pointerUp(int pointerId);
    void pointerCancel(int pointerId);
    // A tap on the collapsed button.
    void tapCollapsed();
    // Ends the open or close motion at once (the screenshot tool).
    void settle();

    bool collapsed() const { return selected_.has_value(); }
    std::optional<QString> selectedCode() const { return selected_; }
    std::optional<QString> previewed() const { return previewed_; }
    const QSet<QString>& offered() const { return offered_; }
    qint64 shownCount() const { return count_; }
    bool retriedTypes() const { return retried_; }
    // The area's top-left corner in the widget.
    QPointF areaOrigin() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool event(QEvent*) override;

private:
    static QCoro::Task<> runSelect(QPointer<ReactionWheelControl> self, std::shared_ptr<ReelReactionController> controller, FeedReel reel,
                                   QString code);
    void choose(const QString& code);
    void endPress();
    void refresh();
    void paintWheel(QPainter& p);
    void paintCollapsed(QPainter& p);

    FeedReel reel_;
    di::ProviderContainer& container_;
    std::shared_ptr<ReelReactionController> controller_;
    std::shared_ptr<platform::Haptics> haptics_;
    std::vector<ReactionType> types_;
    QSet<QString> offered_{kReactionLike};
    std::optional<int> activePointer_;
    std::optional<QString> previewed_;
    std::optional<QString> selected_;
    qint64 count_ = 0;
    bool retried_ = false;
    QVariantAnimation* expand_ = nullptr;
    int listener_ = 0;
    di::Bindings bindings_{this};
};
