#pragma once

// The member's own clips: one model and one painted delegate per row (the 56 by 84
// thumbnail, the title, the status, scheduled, pinned and view chips, the red reason of a
// refusal and the actions button at the end, hit-tested by the view).

#include <QListView>

#include <memory>
#include <vector>

#include "app/features/reels/browse/account/own_clips_source.h"

class ImageCache;

struct OwnClipChip {
    QString key;  // widget key, empty for the status and view chips
    QString label;
    QString icon;
    QColor colour;
};
// The chips of a row, in order.
std::vector<OwnClipChip> ownClipChips(const OwnClip& clip);

class MyReelsList : public QListView {
    Q_OBJECT
public:
    explicit MyReelsList(std::shared_ptr<ImageCache> images, QWidget* parent = nullptr);
    void setClips(std::vector<OwnClip> clips);
    const std::vector<OwnClip>& clips() const;
    // Where a row's actions button sits (for tests and the menu's anchor).
    QRect actionsRect(int row) const;

Q_SIGNALS:
    void playRequested(int row);
    void actionsRequested(int row, QPoint globalAnchor);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Model;
    Model* model_;
};
