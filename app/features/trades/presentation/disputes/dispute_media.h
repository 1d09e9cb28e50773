#pragma once

// The pictures of a dispute file: the evidence grid, the inspection strip and the
// full-screen picture viewer. Pictures come over https only; each address is fetched once
// per screen.

#include <QByteArray>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/trades/domain/dispute_file.h"

// Fetches the bytes at an address; throws when it cannot.
using DisputeMediaLoader = std::function<QCoro::Task<QByteArray>(QString url)>;
// Over https with a bare client (no session token) in "staging" and "prod"; drawn sample
// pictures in "dev".
extern const di::Provider<DisputeMediaLoader> disputeMediaLoaderProvider;

// The bytes of the pictures a screen has fetched, shared by its rebuilds.
class DisputeMediaCache {
public:
    explicit DisputeMediaCache(DisputeMediaLoader loader) : loader_(std::move(loader)) {}
    // The bytes of `url`, fetched on the first ask; empty when the address fails.
    QCoro::Task<QByteArray> bytes(QString url);

private:
    DisputeMediaLoader loader_;
    QHash<QString, QByteArray> done_;
};

// One square tile: a picture cropped to fill it (a spinner while it loads, a broken picture
// when it fails), a play mark for a video, or an unsupported mark without an address.
class DisputeMediaTile : public QWidget {
    Q_OBJECT
public:
    enum class Face { loading, picture, broken, unsupported, video };
    DisputeMediaTile(int side, QWidget* parent = nullptr);
    void showPicture(std::shared_ptr<DisputeMediaCache> cache, const QString& url);
    void setFace(Face face);
    Face face() const { return face_; }
    void setOnTap(std::function<void()> tap);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    static QCoro::Task<> load(QPointer<DisputeMediaTile> self, std::shared_ptr<DisputeMediaCache> cache, QString url);
    int side_;
    Face face_ = Face::unsupported;
    QPixmap picture_;
    std::function<void()> tap_;
};

using DisputeViewPicture = std::function<void(const QString& url)>;

// The evidence tiles, 96 by 96 with their uploader under each, wrapping across the width.
class DisputeEvidenceGrid : public QWidget {
    Q_OBJECT
public:
    DisputeEvidenceGrid(const std::vector<DisputeEvidenceItem>& evidence, std::optional<DisputePartyRole> me,
                        std::shared_ptr<DisputeMediaCache> cache, DisputeViewPicture view, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void place(int width);
    std::vector<QWidget*> cells_;
};

// The inspection media in one scrolling row of 84 by 84 tiles. A video opens with `openVideo`.
QWidget* buildDisputeInspectionStrip(const std::vector<DisputeInspectionItem>& media, std::shared_ptr<DisputeMediaCache> cache,
                                     DisputeViewPicture view, std::function<void(const QString& url)> openVideo);

// The picture of `url` over the whole window on a black barrier: fitted, with wheel zoom and
// dragging; a tap closes it. Completes when closed.
QCoro::Task<> showDisputePictureViewer(QWidget* context, std::shared_ptr<DisputeMediaCache> cache, QString url);
