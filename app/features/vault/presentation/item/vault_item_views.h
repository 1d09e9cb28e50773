#pragma once

// The pieces of a paper's full-screen view: pictures that zoom, the cached thumbnail, and
// a PDF's pages drawn one by one.

#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/vault/domain/vault_records.h"

namespace di {
class ProviderContainer;
}
class QLabel;
class QVBoxLayout;
class VaultThumbCache;

// Pictures one under another, 8 px apart, fitted inside the view (one picture) or to its
// width (pages), zoomed from 1 up to `maxZoom` times with Ctrl and the wheel, the + and -
// keys or a double click. An optional footer row follows the pictures.
class VaultZoomView : public QScrollArea {
    Q_OBJECT
public:
    enum class Fit { inside, width };
    VaultZoomView(Fit fit, double maxZoom, QWidget* parent = nullptr);

    void addPicture(const QPixmap& picture, const QString& key);
    // Replaces the footer (none for nullptr); the view owns it.
    void setFooter(QWidget* footer);
    int pictureCount() const { return int(pictures_.size()); }
    double zoom() const { return zoom_; }
    double maxZoom() const { return maxZoom_; }
    // Clamped to 1 .. maxZoom.
    void setZoom(double zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void relayout();
    void namePictures();

    Fit fit_;
    double maxZoom_;
    double zoom_ = 1.0;
    QWidget* inner_;
    QVBoxLayout* column_;
    std::vector<std::pair<QPixmap, QLabel*>> pictures_;
    QPointer<QWidget> footer_;
};

// The paper's cached thumbnail inside `maxSize`, loaded through the thumbnail cache; shows
// nothing while loading, and `fallback` (or nothing) when it fails.
class VaultThumbImage : public QWidget {
    Q_OBJECT
public:
    VaultThumbImage(std::shared_ptr<VaultThumbCache> cache, QString url, QSize maxSize, QPixmap fallback = {},
                    QWidget* parent = nullptr);
    bool loaded() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QCoro::Task<void> load(std::shared_ptr<VaultThumbCache> cache, QString url);
    void present(const QImage& picture, bool rounded);
    QImage picture_;
    QSize max_;
    QPixmap fallback_;
    bool rounded_ = true;
};

// A small spinning busy indicator.
QWidget* vaultBusyIndicator(const QString& key, QWidget* parent = nullptr);

// A PDF paper's pages: fetched, drawn at 120 dots per inch and shown one by one, at most
// `pageLimit`. A longer paper ends with "Open the file"; a paper that cannot be drawn before
// its first page offers "Open the file" instead; before the first page the cached thumbnail.
class VaultPdfPages : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDpi = 120;
    VaultPdfPages(di::ProviderContainer& container, VaultItem item, std::function<void()> onOpen, int pageLimit,
                  QWidget* parent = nullptr);
    int pageCount() const { return pages_; }
    bool done() const { return done_; }
    bool truncated() const { return truncated_; }
    bool failed() const { return failed_; }

private:
    QCoro::Task<void> draw();
    void rebuild();
    QWidget* openButton(bool text);

    di::ProviderContainer& container_;
    VaultItem item_;
    std::function<void()> onOpen_;
    int limit_;
    int pages_ = 0;
    bool done_ = false;
    bool truncated_ = false;
    bool failed_ = false;
    QVBoxLayout* layout_;
    QPointer<VaultZoomView> view_;
    QPointer<QWidget> waiting_;
};
