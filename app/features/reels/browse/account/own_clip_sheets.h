#pragma once

// The member's own clip: the edit sheet for its texts (the video never changes; tags go
// through the upload's one tag rule) and the read-only insights sheet.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/reels/browse/account/own_clips_source.h"

class ModalOverlay;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class MyReelEditSheet : public QWidget {
    Q_OBJECT
public:
    // `context` shows the saved message once the sheet is gone.
    MyReelEditSheet(di::ProviderContainer& container, OwnClip clip, ModalOverlay* overlay, QWidget* context = nullptr);
    QLineEdit* titleField() const { return title_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLineEdit* tagsField() const { return tags_; }
    QPushButton* saveButton() const { return save_; }
    bool saving() const { return saving_; }
    void save();

private:
    void setSaving(bool saving);
    static QCoro::Task<> run(QPointer<MyReelEditSheet> self, std::shared_ptr<UserReelRepository> source, QString id, QString description,
                             QStringList tags, QString title);

    di::ProviderContainer& container_;
    OwnClip clip_;
    QPointer<ModalOverlay> overlay_;
    QPointer<QWidget> context_;
    bool saving_ = false;
    QLineEdit* title_;
    QLabel* titleCount_;
    QPlainTextEdit* description_;
    QLabel* descriptionCount_;
    QLineEdit* tags_;
    QPushButton* save_;
    QWidget* ring_;
};

// True after a save; nothing when dismissed.
QCoro::Task<std::optional<bool>> showMyReelEditSheet(QWidget* context, di::ProviderContainer& container, OwnClip clip);

// The insights' texts.
namespace own_clip_insights {
// completionRate 0.456 gives "46%".
QString percentText(double rate);
// Whole pounds, the fraction dropped: "EGP 19" / "19 ج.م".
QString salesText(qint64 salesMinor);
// No value gives ""; 12.0 gives "12"; 12.5 gives "12.5".
QString tipValueText(std::optional<double> value);
// Nothing for a code without a text.
std::optional<QString> tipText(const feed::ReelAnalyticsTip& tip);
// "{name} ({count})" joined by "  ·  "; a code without a name shows itself.
QString placesLine(const std::vector<feed::ReelPlaceCount>& places, const QHash<QString, QString>& names);
QString interestsLine(const std::vector<feed::ReelInterestCount>& interests);
}  // namespace own_clip_insights

class MyReelInsightsSheet : public QWidget {
    Q_OBJECT
public:
    MyReelInsightsSheet(di::ProviderContainer& container, QString reelId, QWidget* parent = nullptr);
    // What the sheet says now (its texts in order), for tests.
    QString text() const;
    bool loading() const;

private:
    void show(std::optional<OwnClipAnalytics> figures);
    void showPlaces(const QHash<QString, QString>& names);
    static QCoro::Task<> load(QPointer<MyReelInsightsSheet> self, std::shared_ptr<UserReelRepository> source, QString reelId);
    static QCoro::Task<> loadPlaces(QPointer<MyReelInsightsSheet> self, std::shared_ptr<class ZenvarRepository> repository);

    di::ProviderContainer& container_;
    QStackedWidget* pages_;
    QWidget* content_;
    QLabel* places_ = nullptr;
    std::vector<feed::ReelPlaceCount> topPlaces_;
};

QCoro::Task<> showMyReelAnalyticsSheet(QWidget* context, di::ProviderContainer& container, QString reelId);
