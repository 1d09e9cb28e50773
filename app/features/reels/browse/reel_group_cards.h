#pragma once

// The list of curated groups (home sections, collections): one model of cards and one
// painted delegate (the square cover with its play badge or the fallback picture, the
// title, up to two lines of description, the call line and a chevron toward the end),
// four skeleton cards while the list loads.

#include <QListView>

#include <memory>
#include <vector>

class ImageCache;

struct ReelGroupCard {
    QString slug;
    QString title;
    QString description;
    QString callLine;
    QString coverUrl;
};

class ReelGroupCardList : public QListView {
    Q_OBJECT
public:
    explicit ReelGroupCardList(std::shared_ptr<ImageCache> images, QWidget* parent = nullptr);
    void setCards(std::vector<ReelGroupCard> cards);
    // Four placeholder cards that take no taps.
    void showSkeleton();
    bool skeleton() const;
    const std::vector<ReelGroupCard>& cards() const;

Q_SIGNALS:
    void cardActivated(const QString& slug);

private:
    class Model;
    Model* model_;
};

// The square cover (72 px, 14 px corners): the picture, else the fallback gradient with
// its icon; the bottom shade and the play badge over it.
void paintReelGroupCover(QPainter& p, const QRectF& box, const QImage* cover, bool rtl, bool badge);
