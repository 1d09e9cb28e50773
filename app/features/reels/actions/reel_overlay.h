#pragma once

// What lies over the video of a reel page: the meta column (promoted pill, the business name,
// the caption with its translation, the sound line, the views), the action rail, the call to
// action or the request answer or the verified-deal badge, and the scrubber; the heart that
// a double click plays. The row, the scrubber and the figures read left to right in both
// languages. Holding the video fades the block out.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "app/features/reels/actions/reel_deals.h"
#include "app/features/reels/actions/reel_overlay_services.h"
#include "app/features/reels/actions/reel_overlay_style.h"
#include "app/features/reels/actions/reel_text.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/presentation/viewer/reel_video.h"

class QLabel;
class QVariantAnimation;
class QGraphicsOpacityEffect;
class QScrollArea;
class ReelActionRail;
class ReelViewController;
class ZenvarRepository;
class UserReelRepository;
namespace platform {
class Haptics;
}
namespace di {
class ProviderContainer;
}

// ---- the caption ---------------------------------------------------------------------------

// The title, description and tags: one line that expands to a panel, with a translation into
// the interface language when the caption is written in the other one.
class ReelCaption : public QWidget {
    Q_OBJECT
public:
    ReelCaption(std::shared_ptr<ReelTranslateRepository> translator, std::optional<QString> title, std::optional<QString> description,
                QStringList tags, qreal fontSize, QWidget* parent = nullptr);

    static bool hasContent(const std::optional<QString>& title, const std::optional<QString>& description);
    // The first six tags, each after "#", two blanks between.
    static QString tagsLine(const QStringList& tags);

    bool expanded() const { return expanded_; }
    bool expandable() const;
    bool offersTranslation() const;
    bool translating() const { return translating_; }
    bool showingTranslation() const { return showingTranslation_; }
    QString shownTitle() const;
    QString shownDescription() const;
    QString collapsedLine() const;

    void setExpanded(bool expanded);
    void toggleTranslate();
    QAbstractButton* translateButton() const { return translate_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    static QCoro::Task<> runTranslate(ReelAlive<ReelCaption> self, std::shared_ptr<ReelTranslateRepository> translator,
                                      std::optional<QString> title, std::optional<QString> description, QString to);
    QFont mainFont(bool bold = true) const;
    QFont secondaryFont() const;
    QFont descriptionFont() const;
    void rebuild();
    void ensurePanel();
    int panelHeight(int width) const;
    int maxPanelHeight() const;

    std::shared_ptr<ReelTranslateRepository> translator_;
    std::optional<QString> title_, description_;
    QStringList tags_;
    qreal fontSize_;
    bool expanded_ = false;
    std::optional<QString> translatedTitle_, translatedDescription_;
    bool showingTranslation_ = false;
    bool translating_ = false;
    QAbstractButton* translate_ = nullptr;
    QScrollArea* panel_ = nullptr;
    QLabel* panelText_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// ---- small lines ---------------------------------------------------------------------------

// A music note and the sound's title on one line; a click opens the sound's page.
class ReelSoundLine : public QAbstractButton {
    Q_OBJECT
public:
    ReelSoundLine(QString soundId, QString title, QWidget* parent = nullptr);
    const QString& soundId() const { return soundId_; }
    // The location of the sound's page.
    static QString soundPagePath(const QString& soundId);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString soundId_, title_;
};

// The eye and the views: the server's count plus the views counted during this run.
class ReelViewStat : public QWidget {
    Q_OBJECT
public:
    ReelViewStat(std::shared_ptr<ReelViewController> views, QString reelId, qint64 serverCount, QWidget* parent = nullptr);
    ~ReelViewStat() override;
    qint64 shownCount() const;
    QString label() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_ptr<ReelViewController> views_;
    QString reelId_;
    qint64 serverCount_;
    int listener_ = 0;
    qreal appear_ = 1;
};

// ---- the scrubber --------------------------------------------------------------------------

class ReelPlaybackScrubber : public QWidget {
    Q_OBJECT
public:
    ReelPlaybackScrubber(std::shared_ptr<ReelSeekHandle> seek, std::optional<qint64> fallbackSeconds, QWidget* parent = nullptr);

    void setProgress(const ReelPlaybackProgress& progress);
    // The total in milliseconds, or nothing (then the scrubber shows nothing).
    std::optional<qint64> totalMs() const;
    double shownFraction() const;
    double fractionAt(qreal x) const;
    std::optional<double> dragFraction() const { return drag_; }
    // Whole milliseconds of `fraction` of the total, halves away from zero.
    static qint64 seekTarget(qint64 totalMs, double fraction);

    QSize sizeHint() const override { return {200, 18}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override {}

private:
    void seekTo(double fraction);
    void syncSize();

    std::shared_ptr<ReelSeekHandle> seek_;
    std::optional<qint64> fallbackSeconds_;
    ReelPlaybackProgress progress_;
    std::optional<double> drag_;
    std::optional<qreal> pressX_;
    bool moved_ = false;
};

// ---- the heart -----------------------------------------------------------------------------

class ReelHeartBurst : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBurstMs = 650;
    explicit ReelHeartBurst(QWidget* parent = nullptr);
    void play();
    bool playing() const;
    // The heart's scale and opacity at t in 0..1.
    static std::pair<double, double> look(double t);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVariantAnimation* burst_;
};

// ---- the meta block ------------------------------------------------------------------------

class ReelCtaButton;

class ReelBottomMeta : public QWidget {
    Q_OBJECT
public:
    ReelBottomMeta(ReelOverlayServices services, FeedReel reel, ReelActionRail* rail, std::shared_ptr<ReelSeekHandle> seek,
                   bool minimalMeta, bool compact, QWidget* parent = nullptr);
    ~ReelBottomMeta() override;

    void setActive(bool active);
    void setProgress(const ReelPlaybackProgress& progress);
    void setUnavailable(bool unavailable);
    static constexpr int kCleanFadeMs = 160;
    // Holding the video fades the block out and lets touches through.
    void setCleanView(bool clean);

    ReelCaption* caption() const { return caption_; }
    ReelSoundLine* soundLine() const { return sound_; }
    ReelViewStat* viewStat() const { return views_; }
    ReelPlaybackScrubber* scrubber() const { return scrubber_; }
    ReelCtaButton* cta() const { return cta_; }
    QWidget* requestAnswer() const { return request_; }
    QWidget* verifiedBadge() const { return badge_; }
    QWidget* identity() const { return identity_; }
    QWidget* creatorBar() const { return creatorBar_; }

    // The block's height at a width, for the page to place it along the bottom.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

Q_SIGNALS:
    void relayout();

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void updateMask();

    FeedReel reel_;
    ReelCaption* caption_ = nullptr;
    ReelSoundLine* sound_ = nullptr;
    ReelViewStat* views_ = nullptr;
    ReelPlaybackScrubber* scrubber_ = nullptr;
    ReelCtaButton* cta_ = nullptr;
    QWidget* request_ = nullptr;
    QWidget* badge_ = nullptr;
    QWidget* identity_ = nullptr;
    QWidget* creatorBar_ = nullptr;
    QVariantAnimation* fadeAnim_ = nullptr;
    class QGraphicsOpacityEffect* fade_ = nullptr;
    bool clean_ = false;
    bool unavailable_ = false;
};
