#pragma once

// The people and showroom results: one model of rows and one painted delegate (a round
// avatar or its icon, the name on one line with a verified mark, a muted line below).

#include <QAbstractListModel>
#include <QListView>

#include <memory>
#include <vector>

class ImageCache;

struct ReelSearchRow {
    QString key;  // the row's widget key, e.g. "reelSearchPerson_" + id
    QString target;  // the in-app location it opens
    QString title;
    QString subtitle;
    QString avatarUrl;
    QString icon;  // drawn when there is no avatar
    bool verified = false;
};

class ReelSearchRowList : public QListView {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, SubtitleRole, AvatarRole, IconRole, VerifiedRole, TargetRole };
    explicit ReelSearchRowList(std::shared_ptr<ImageCache> images, QWidget* parent = nullptr);
    void setRows(std::vector<ReelSearchRow> rows);
    const std::vector<ReelSearchRow>& rows() const;
    int rowOf(const QString& key) const;

Q_SIGNALS:
    void rowActivated(const QString& target);

private:
    class Model;
    Model* model_;
};
