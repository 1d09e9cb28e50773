#pragma once

// The offer reactions: three chips a viewer gives independently of each other and of the
// like ("Helpful", "Saved me money", "I will try it"), and the sheet that a long press on the
// like button of a reel with a call to action opens. The state is the shared reaction
// controller's, so every copy of a reel on screen changes together.

#include <QAbstractButton>
#include <QWidget>

#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/features/reels/domain/feed_reel.h"

class ReelReactionController;
namespace platform {
class Haptics;
}

// The chip codes in their order.
const std::vector<QString>& reelProReactionCodes();
// "Helpful", "Saved me money", else "I will try it".
QString reelProReactionLabel(const QString& code);
// The label alone below a count of 1, else the label, " · " and the count.
QString reelProReactionText(const QString& code, qint64 count);

class ReelProReactions : public QWidget {
    Q_OBJECT
public:
    ReelProReactions(std::shared_ptr<ReelReactionController> reactions, std::shared_ptr<platform::Haptics> haptics, FeedReel reel,
                     QWidget* parent = nullptr);
    ~ReelProReactions() override;
    QAbstractButton* chip(const QString& code) const;
    bool reacted(const QString& code) const;
    qint64 count(const QString& code) const;
    void toggle(const QString& code);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void refresh();
    std::shared_ptr<ReelReactionController> reactions_;
    std::shared_ptr<platform::Haptics> haptics_;
    FeedReel reel_;
    std::vector<QAbstractButton*> chips_;
    int listener_ = 0;
};

// The sheet with the title and the chips over `context`'s window; completes when it closes.
QCoro::Task<> showReelProReactionsSheet(QWidget* context, std::shared_ptr<ReelReactionController> reactions,
                                        std::shared_ptr<platform::Haptics> haptics, FeedReel reel);
