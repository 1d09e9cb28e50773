/*
 * Declares the widgets for choosing a sound, browsing the reels of one sound and recording a
 * voice-over, along with the abstract player used for previews. ReelSoundSheet and
 * SoundMomentsScreen each own a player, while VoiceOverScreen works on a shared VoiceOverSession.
 * The coroutines that open the picker and the voice-over screen turn the user's choice into an
 * optional, so a caller must handle the empty result.
 */
#pragma once

// The nasheed picker, the sound page and the voice-over screen.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/reels/domain/reel_timers.h"
#include "app/features/reels/upload/reel_sounds_repository.h"
#include "app/features/reels/upload/voice_over_session.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QGridLayout;
class ModalOverlay;

// A preview player for one sound at a time; addresses must be https.
class ReelAudioPlayer : public QObject {
    Q_OBJECT
public:
    ~ReelAudioPlayer() override = default;
    // True once the address is loaded and may play.
    virtual QCoro::Task<bool> load(QString url) = 0;
    // Has to wait for load() to answer true. It returns nothing itself, so a bad address shows
    // only in load()'s result.
    virtual void play() = 0;
    virtual void pause() = 0;
Q_SIGNALS:
    // In the Qt player this follows the end of the media; pause() does not raise it.
    void completed();
};

using ReelAudioPlayerFactory = std::function<std::unique_ptr<ReelAudioPlayer>()>;
std::unique_ptr<ReelAudioPlayer> createQtReelAudioPlayer();
extern const di::Provider<ReelAudioPlayerFactory> reelAudioPlayerFactoryProvider;

// "1:05 · 1 clips" style subtitle of a sound row.
QString reelSoundSubtitle(const ReelSound& sound);

class ReelSoundSheet : public QWidget {
    Q_OBJECT
public:
    ReelSoundSheet(std::shared_ptr<ReelSoundsRepository> sounds, std::shared_ptr<ReelTimers> timers,
                   std::unique_ptr<ReelAudioPlayer> player, ModalOverlay* overlay, QWidget* parent = nullptr);
    ~ReelSoundSheet() override;
    // Empty until the opener assigns it, and calling an empty std::function throws, so test it
    // first.
    std::function<void(const ReelSound&)> onChosen;
    void setQuery(const QString& text);
    // Returns a reference to the member: it follows later changes and is valid only while the
    // sheet lives.
    const std::optional<QString>& playingId() const { return playing_; }

private:
    QCoro::Task<> load();
    // Takes the sound by value: the copy lives in the coroutine frame, so replacing loaded_ during
    // a wait cannot invalidate it.
    QCoro::Task<> togglePreview(ReelSound sound);
    void rebuild();

    std::shared_ptr<ReelSoundsRepository> sounds_;
    std::shared_ptr<ReelTimers> timers_;
    std::unique_ptr<ReelAudioPlayer> player_;
    // Turns null when the overlay is destroyed first, so check it before each use.
    QPointer<ModalOverlay> overlay_;
    QLineEdit* search_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    // Declared after timers_, so it is destroyed before the sheet gives up its share of timers_.
    std::unique_ptr<ReelTimer> debounce_;
    // No value and an empty vector are different states: no list held, against a list without
    // sounds.
    std::optional<std::vector<ReelSound>> loaded_;
    bool failed_ = false;
    std::optional<QString> playing_;
};

// Opens the picker; the chosen sound, or nothing when it is dismissed.
QCoro::Task<std::optional<ReelSound>> showReelSoundSheet(QWidget* context, std::shared_ptr<ReelSoundsRepository> sounds,
                                                         std::shared_ptr<ReelTimers> timers);

class SoundMomentsScreen : public QWidget {
    Q_OBJECT
public:
    SoundMomentsScreen(di::ProviderContainer& container, QString soundId, QWidget* parent = nullptr);
    ~SoundMomentsScreen() override;

private:
    // Hides QWidget::show(), so code holding this exact type must call show() through QWidget.
    void show(const di::AsyncValue<SoundMomentsPage>& page);
    QCoro::Task<> togglePlay(QString url);
    void openReel(const std::vector<FeedReel>& reels, int index);

    // Not owned; the container must outlive the screen.
    di::ProviderContainer* container_;
    QString soundId_;
    std::unique_ptr<ReelAudioPlayer> player_;
    bool playing_ = false;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    QPushButton* play_ = nullptr;
    // Declared last and so destroyed first, while player_ and the other members still exist.
    di::Bindings bindings_{this};
};

class VoiceOverScreen : public QWidget {
    Q_OBJECT
public:
    VoiceOverScreen(std::shared_ptr<VoiceOverSession> session, QWidget* parent = nullptr);
    std::function<void(const QString&)> onAccepted;
    VoiceOverSession& session() { return *session_; }

private:
    void rebuild();
    std::shared_ptr<VoiceOverSession> session_;
    QWidget* frame_ = nullptr;
    QLabel* spinner_ = nullptr;
    QPushButton* record_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* error_ = nullptr;
    QWidget* actions_ = nullptr;
    QLabel* picture_ = nullptr;
};

// The session of a voice-over over `video` from the container's services.
std::shared_ptr<VoiceOverSession> makeVoiceOverSession(di::ProviderContainer& c, const QString& video, qint64 start, qint64 end);
// Pushes the voice-over screen; the accepted take, or nothing when it is closed.
QCoro::Task<std::optional<QString>> openVoiceOverScreen(QWidget* context, di::ProviderContainer& c, QString video, qint64 start,
                                                        qint64 end);
