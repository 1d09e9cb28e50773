/*
 * Builds three screens around sound for a reel: a searchable picker with previews, a page listing
 * the clips that use one sound, and a voice-over recorder. The picker and the sound page each own
 * an audio player and track what is playing themselves, redrawing their play marks from that
 * state; the recorder keeps no such state and redraws from its session whenever the session
 * reports a change. Loads and previews are coroutines that may outlast their widget, so each takes
 * a guard before waiting and tests it afterwards. The picker and the recorder are opened by
 * functions that wait for an overlay to close and answer nothing when it is dismissed.
 */
#include "app/features/reels/upload/reel_sound_widgets.h"

#include <QCoroSignal>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/network/transfer_address.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"
#include "app/features/reels/upload/upload_records.h"
#include "app/core/loader/on_demand_library.h"
#include "app/platform/platform_providers.h"

namespace {

// The literals hold UTF-8 text, so they are decoded as such before tr2 gets both languages.
QString soundTr(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

QLabel* soundLabel(const QString& text, int size, bool bold, const char* color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;%3background:transparent;")
                         .arg(QString::fromLatin1(color))
                         .arg(size)
                         .arg(bold ? "font-weight:700;" : ""));
    return l;
}

// The id becomes the object name, by which the button can be found. The radius is half the fixed
// side of 40, which makes it a circle.
QPushButton* soundRoundButton(const QString& id, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(id);
    b->setFixedSize(40, 40);
    b->setStyleSheet(QStringLiteral("QPushButton{text-align:center;background:#2E2A35;color:white;border:none;border-radius:20px;}"));
    return b;
}

// Empties a layout for a fresh build. Widgets are deleted later, not at once, because a rebuild
// can start from a click on a button inside one of these rows, and that button must survive its
// own signal. A nested layout is emptied first and then deleted as the item itself; spacers go the
// same way.
void soundClear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        else if (QLayout* l = item->layout()) soundClear(l);
        delete item;
    }
}

}  // namespace

std::unique_ptr<ReelAudioPlayer> createQtReelAudioPlayer() {
    // The maker function is looked up in the media library when it is needed. It answers a bare
    // pointer, and the unique_ptr takes ownership here.
    return std::unique_ptr<ReelAudioPlayer>(
        loader::onDemandFunction<ReelAudioPlayer*()>(loader::OnDemandLibrary::media, "appMediaReelAudioPlayer")());
}

QString reelSoundSubtitle(const ReelSound& s) {
    QString out = reelMmss(s.durationSeconds);
    // The count is added only from 1 up, so a sound nobody has used shows its length alone.
    if (s.useCount >= 1) out += QStringLiteral(" · ") + soundTr("%1 مقطع", "%1 clips").arg(s.useCount);
    return out;
}

// ---- picker -------------------------------------------------------------------------------

ReelSoundSheet::ReelSoundSheet(std::shared_ptr<ReelSoundsRepository> sounds, std::shared_ptr<ReelTimers> timers,
                               std::unique_ptr<ReelAudioPlayer> player, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), sounds_(std::move(sounds)), timers_(std::move(timers)), player_(std::move(player)), overlay_(overlay) {
    setObjectName(QStringLiteral("reelSoundSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    auto* handle = new QWidget(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background:#4A4550;border-radius:2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("reelSoundSearch"));
    search_->setPlaceholderText(soundTr("ابحث عن نشيد", "Search nasheeds"));
    search_->setStyleSheet(QStringLiteral("QLineEdit{color:white;background:#221F28;border:1px solid #4A4550;border-radius:10px;padding:8px;}"));
    // Typing does not ask for the list directly: a load is due 350 ms after an edit, and the new
    // timer's handle replaces the one held before. The callback goes through a guard, so one that
    // fires after the sheet is gone does nothing.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString&) {
        QPointer<ReelSoundSheet> self(this);
        debounce_ = timers_->once(350, [self] {
            if (!self) return;
            // The task is dropped on purpose: a QCoro task starts at once and runs to its end
            // without its handle.
            auto t = self->load();
            Q_UNUSED(t);
        });
    });
    column->addWidget(search_);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The selectors name the scroll area and the widget inside its viewport, so the rows keep
    // their own styles.
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea>QWidget#qt_scrollarea_viewport>QWidget{background:transparent;}"));
    auto* body = new QWidget;
    list_ = new QVBoxLayout(body);
    list_->setContentsMargins(0, 0, 0, 0);
    // The body is created without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // The player is optional: without one the list and the choice still work, just without
    // previews. When a preview reaches its end, the row has to go back to the play mark.
    if (player_)
        connect(player_.get(), &ReelAudioPlayer::completed, this, [this] {
            playing_.reset();
            rebuild();
        });
    // This first build shows the waiting mark, as no list has been loaded yet; the load below
    // replaces it.
    rebuild();
    auto t = load();
    Q_UNUSED(t);
}

ReelSoundSheet::~ReelSoundSheet() { debounce_.reset(); }

// The text goes through the search field, so it takes the same delayed path as typing. Setting the
// text already there signals no change and starts no load.
void ReelSoundSheet::setQuery(const QString& text) { search_->setText(text); }

QCoro::Task<> ReelSoundSheet::load() {
    QPointer<ReelSoundSheet> self(this);
    // The local share keeps the repository alive while the request runs, even if the sheet is
    // closed meanwhile.
    auto sounds = sounds_;
    const QString query = search_->text();
    try {
        auto awaited6 = sounds->list(query);
        auto list = co_await std::move(awaited6);
        // The sheet may have been closed during the wait, so members are touched only after this
        // test. The failure branch needs its own.
        if (!self) co_return;
        loaded_ = std::move(list);
        failed_ = false;
    } catch (...) {
        if (!self) co_return;
        // The last good list is kept but not shown, since the rebuild looks at this flag first.
        // The next successful load clears it.
        failed_ = true;
    }
    rebuild();
}

// The sound is taken by value, because the rebuild below throws away the row, and the click
// handler's copy of the sound with it, while this coroutine still needs it.
QCoro::Task<> ReelSoundSheet::togglePreview(ReelSound sound) {
    QPointer<ReelSoundSheet> self(this);
    if (!player_) co_return;
    // A second press on the same row stops the preview. This also holds while the sound is still
    // loading.
    if (playing_ == sound.id) {
        player_->pause();
        playing_.reset();
        rebuild();
        co_return;
    }
    // The choice is marked before loading starts, so the pause mark appears at once and the checks
    // after the wait can tell whether this sound is still the wanted one.
    playing_ = sound.id;
    rebuild();
    auto awaited7 = player_->load(sound.audioUrl);
    const bool ok = co_await std::move(awaited7);
    if (!self) co_return;
    if (!ok) {
        // Another row may have been pressed during the load. Its mark must stay, so only this
        // sound's own mark is cleared.
        if (playing_ == sound.id) playing_.reset();
        rebuild();
        co_return;
    }
    // If sound A is still loading when B is pressed, the mark names B by the time A is ready, and
    // A is not started.
    if (playing_ == sound.id) player_->play();
}

// Redraws the whole list from the held state, whichever part changed. It may be called at any
// time, since it starts by clearing what is there, the closing stretch included.
void ReelSoundSheet::rebuild() {
    soundClear(list_);
    const auto message = [this](const QString& text) {
        auto* l = soundLabel(text, 14, false, "#B9B4BF", this);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        list_->addWidget(l);
    };
    // The order matters: a failure wins over an older list, then comes the waiting mark until a
    // first answer, then the note for an empty list, and only then the rows.
    if (failed_) message(soundTr("تعذّر التحميل، حاول مرّة أخرى.", "Couldn't load, try again."));
    else if (!loaded_) message(QStringLiteral("…"));
    else if (loaded_->empty()) message(soundTr("لا أناشيد بعد. ستظهر هنا حين تُضاف.", "No nasheeds yet. They'll appear here once added."));
    else
        for (const ReelSound& s : *loaded_) {
            auto* row = new QWidget(this);
            row->setObjectName(QStringLiteral("reelSound_") + s.id);
            // The rule is tied to the row's own name, so the line below it is not repeated on the
            // labels and buttons inside.
            row->setStyleSheet(QStringLiteral("#reelSound_%1{border-bottom:1px solid #2E2A35;}").arg(s.id));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 6, 0, 6);
            auto* play = soundRoundButton(QStringLiteral("reelSoundPlay_") + s.id, {}, row);
            symbols::setGlyph(play, playing_ == s.id ? u"pause" : u"play_arrow", 16);
            play->setToolTip(soundTr("استمع", "Listen"));
            // The handlers hold a copy of the sound. A reference into the loaded list would dangle
            // once a new search replaces it.
            connect(play, &QPushButton::clicked, this, [this, s] {
                auto t = togglePreview(s);
                Q_UNUSED(t);
            });
            h->addWidget(play);
            auto* texts = new QVBoxLayout;
            auto* title = soundLabel(s.title, 14, true, "#FFFFFF", row);
            // The title is data, so it is shown as typed; a label left to itself could take it for
            // rich text.
            title->setTextFormat(Qt::PlainText);
            texts->addWidget(title);
            texts->addWidget(soundLabel(reelSoundSubtitle(s), 12, false, "#B9B4BF", row));
            h->addLayout(texts, 1);
            auto* use = new QPushButton(soundTr("اختر", "Use"), row);
            use->setObjectName(QStringLiteral("reelSoundPick_") + s.id);
            use->setStyleSheet(QStringLiteral("QPushButton{text-align:center;background:#3A3020;color:#D9B45A;border:none;border-radius:14px;padding:6px 14px;}"));
            connect(use, &QPushButton::clicked, this, [this, s] {
                if (player_) player_->pause();
                // The choice is handed over before the overlay closes, because the waiting opener
                // reads it as soon as the close result arrives.
                if (onChosen) onChosen(s);
                if (overlay_) overlay_->close(QVariant(s.id));
            });
            h->addWidget(use);
            list_->addWidget(row);
        }
    list_->addStretch();
}

QCoro::Task<std::optional<ReelSound>> showReelSoundSheet(QWidget* context, std::shared_ptr<ReelSoundsRepository> sounds,
                                                         std::shared_ptr<ReelTimers> timers) {
    // The overlay's result carries only the id, so the whole sound travels through this shared
    // slot. It is shared because the sheet's callback and this coroutine both hold it and neither
    // is sure to end last.
    auto chosen = std::make_shared<std::optional<ReelSound>>();
    ModalOverlay* overlay = openAppBottomSheet(
        context,
        [sounds, timers, chosen](ModalOverlay* sheet) -> QWidget* {
            auto* content = new ReelSoundSheet(sounds, timers, createQtReelAudioPlayer(), sheet);
            // The sheet takes at least 85 % of the overlay's height: 680 for a height of 800.
            content->setMinimumHeight(int(sheet->height() * 0.85));
            content->onChosen = [chosen](const ReelSound& s) { *chosen = s; };
            return content;
        },
        QColor(0x15, 0x13, 0x1A), std::nullopt);
    const std::optional<QVariant> closed = co_await ModalOverlay::result(overlay);
    // Dismissing the sheet gives no result, and the answer is then nothing.
    if (!closed) co_return std::nullopt;
    co_return *chosen;
}

// ---- sound page ---------------------------------------------------------------------------

SoundMomentsScreen::SoundMomentsScreen(di::ProviderContainer& container, QString soundId, QWidget* parent)
    : QWidget(parent), container_(&container), soundId_(std::move(soundId)) {
    setObjectName(QStringLiteral("SoundMomentsScreen"));
    setStyleSheet(QStringLiteral("#SoundMomentsScreen{background:#0E0D11;}"));
    // The provider holds a factory, so this page gets a player of its own rather than a shared
    // one.
    player_ = container.read(reelAudioPlayerFactoryProvider)();
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    auto* title = soundLabel(soundTr("النشيد", "Nasheed"), 18, true, "#FFFFFF", this);
    title->setContentsMargins(16, 14, 16, 8);
    column_->addWidget(title);
    // Each state of the provider, be it waiting, failed or loaded, is passed to show(). The
    // binding is kept in a member and so lives with the page.
    di::bindTo<di::AsyncValue<SoundMomentsPage>>(bindings_, container, soundMomentsProvider(soundId_),
                                                 [this](const di::AsyncValue<SoundMomentsPage>& v) { show(v); });
}

SoundMomentsScreen::~SoundMomentsScreen() = default;

// Builds the page's content anew for each state, while the heading above it stays. The old content
// is deleted later, since it may still be handling an event.
void SoundMomentsScreen::show(const di::AsyncValue<SoundMomentsPage>& value) {
    if (content_) content_->deleteLater();
    // The play button belonged to the old content. The pointer is cleared so that togglePlay()
    // finds either the current button or none.
    play_ = nullptr;
    content_ = new QWidget(this);
    auto* v = new QVBoxLayout(content_);
    v->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(content_, 1);
    const SoundMomentsPage* page = value.valueOrNull();
    // An error shows the message only when there is no page at all. If an earlier page is still
    // held after a failed refresh, it stays on screen.
    if (value.hasError() && !page) {
        auto* l = soundLabel(soundTr("تعذّر التحميل، حاول مرّة أخرى.", "Couldn't load, try again."), 14, false, "#B9B4BF", content_);
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l, 1);
        return;
    }
    if (!page) {
        auto* l = soundLabel(QStringLiteral("…"), 20, false, "#FFFFFF", content_);
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l, 1);
        return;
    }
    auto* scroll = new QScrollArea(content_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea>QWidget#qt_scrollarea_viewport>QWidget{background:transparent;}"));
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(16, 8, 16, 16);
    auto* header = new QHBoxLayout;
    play_ = new QPushButton(body);
    play_->setObjectName(QStringLiteral("soundPagePlay"));
    play_->setFixedSize(64, 64);
    play_->setStyleSheet(QStringLiteral("QPushButton{text-align:center;background:#2E2A35;color:white;border:none;border-radius:14px;}"));
    // The playing state outlives a rebuild, so the new button has to start with the mark that fits
    // it.
    symbols::setGlyph(play_, playing_ ? u"pause" : u"play_arrow", 32);
    const QString url = page->sound.audioUrl;
    connect(play_, &QPushButton::clicked, this, [this, url] {
        auto t = togglePlay(url);
        Q_UNUSED(t);
    });
    header->addWidget(play_);
    auto* texts = new QVBoxLayout;
    auto* name = soundLabel(page->sound.title, 16, true, "#FFFFFF", body);
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    texts->addWidget(soundLabel(soundTr("%1 مقطع بهذا النشيد", "%1 clips with this nasheed").arg(page->total), 13, false, "#B9B4BF", body));
    header->addLayout(texts, 1);
    b->addLayout(header);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    auto cache = container_->read(imageCacheProvider);
    // The page is reached through a pointer into the value passed in, so the reels are copied, and
    // each tile's handler keeps a copy for the click that comes later.
    const std::vector<FeedReel> reels = page->reels;
    for (int i = 0; i < int(reels.size()); ++i) {
        auto* tile = new QPushButton(body);
        tile->setObjectName(QStringLiteral("soundTile_") + reels[i].id);
        tile->setFixedSize(120, 213);  // 9:16
        tile->setStyleSheet(QStringLiteral("QPushButton{text-align:center;background:rgba(255,255,255,0.08);color:white;border:none;}"));
        const QString thumb = reels[i].thumbnailUrl.value_or(QString());
        // Only a picture the cache already has is used, so building the grid waits for nothing.
        const std::optional<QImage> image = thumb.isEmpty() || !cache ? std::nullopt : cache->cached(thumb);
        if (image && !image->isNull()) {
            tile->setIcon(QPixmap::fromImage(image->scaled(120, 213, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
            tile->setIconSize(QSize(120, 213));
        } else if (thumb.isEmpty()) {
            symbols::setGlyph(tile, u"play_arrow", 22);
        }
        // A picture or a play mark only: a reader hears which clip it opens.
        const QString clip = reels[i].title.value_or(reels[i].displayName.value_or(QString()));
        tile->setAccessibleName(clip.isEmpty() ? soundTr("المقطع %1", "Clip %1").arg(i + 1)
                                               : soundTr("المقطع %1: %2", "Clip %1: %2").arg(i + 1).arg(clip));
        connect(tile, &QPushButton::clicked, this, [this, reels, i] { openReel(reels, i); });
        // Three tiles to a row: index 7 lands in row 2, column 1, both counted from 0.
        grid->addWidget(tile, i / 3, i % 3);
    }
    b->addLayout(grid);
    b->addStretch();
    scroll->setWidget(body);
    v->addWidget(scroll, 1);
}

QCoro::Task<> SoundMomentsScreen::togglePlay(QString url) {
    QPointer<SoundMomentsScreen> self(this);
    if (!player_) co_return;
    // While playing, a press only pauses and restores the mark. The address is loaded again at the
    // next start.
    if (playing_) {
        player_->pause();
        playing_ = false;
        if (play_) symbols::setGlyph(play_, u"play_arrow", 32);
        co_return;
    }
    playing_ = true;
    // The mark changes before the sound is ready, so the press is answered at once; a failed load
    // puts it back below.
    if (play_) symbols::setGlyph(play_, u"pause", 32);
    auto awaited8 = player_->load(url);
    const bool ok = co_await std::move(awaited8);
    if (!self) co_return;
    if (ok) {
        player_->play();
        co_return;
    }
    playing_ = false;
    // A rebuild may have replaced the button during the load, so the member is read afresh here
    // instead of being held across the wait.
    if (play_) symbols::setGlyph(play_, u"play_arrow", 32);
}

// Opens the viewer over the page at the tapped reel. It is given the whole list and the reel's id,
// not the index, which must be valid for the list.
void SoundMomentsScreen::openReel(const std::vector<FeedReel>& reels, int index) {
    auto* overlay = new ModalOverlay(this, ModalOverlay::Placement::bottom, QColor(Qt::black));
    auto* page = new QWidget;
    page->setStyleSheet(QStringLiteral("background:black;"));
    page->setMinimumHeight(window()->height());
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* viewer = new ReelViewer(ReelViewerServices::from(*container_), reels, reels[size_t(index)].id, {}, false, page);
    v->addWidget(viewer);
    // The scrim and the close button stay outside the layout and are placed by hand. Being created
    // after the viewer, they lie on top of it.
    auto* scrim = new ReelViewerTopScrim(page);
    scrim->setGeometry(0, 0, window()->width(), 96);
    // The button's handler holds the overlay through a guard, so a press after the overlay is gone
    // does nothing.
    QPointer<ModalOverlay> o(overlay);
    auto* close = makeReelViewerCloseButton(page, [o] {
        if (o) o->dismiss();
    });
    close->move(12, 12);
    overlay->setPanel(page, 1.0);
    overlay->open();
}

// ---- voice-over ---------------------------------------------------------------------------

VoiceOverScreen::VoiceOverScreen(std::shared_ptr<VoiceOverSession> session, QWidget* parent)
    : QWidget(parent), session_(std::move(session)) {
    setObjectName(QStringLiteral("VoiceOverScreen"));
    setStyleSheet(QStringLiteral("#VoiceOverScreen{background:black;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->addWidget(soundLabel(soundTr("صوتي", "My voice"), 18, true, "#FFFFFF", this));
    frame_ = new QWidget(this);
    auto* stack = new QGridLayout(frame_);
    stack->setContentsMargins(0, 0, 0, 0);
    picture_ = new QLabel(frame_);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumSize(240, 240);
    picture_->setStyleSheet(QStringLiteral("background:#111;"));
    spinner_ = soundLabel(QStringLiteral("…"), 28, false, "#FFFFFF", frame_);
    spinner_->setAlignment(Qt::AlignCenter);
    record_ = new QPushButton(frame_);
    record_->setObjectName(QStringLiteral("reelVoiceRecord"));
    // The three share one grid cell and so lie over each other in the order they were created,
    // with the record button on top. rebuild() shows either the picture or the waiting mark.
    stack->addWidget(picture_, 0, 0);
    stack->addWidget(spinner_, 0, 0);
    stack->addWidget(record_, 0, 0, Qt::AlignCenter);
    column->addWidget(frame_, 1);
    error_ = soundLabel({}, 13, false, "#F2716B", this);
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignCenter);
    status_ = soundLabel({}, 14, false, "#FFFFFF", this);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignCenter);
    column->addWidget(error_);
    column->addWidget(status_);
    actions_ = new QWidget(this);
    auto* row = new QHBoxLayout(actions_);
    auto* retry = new QPushButton(soundTr("أعد التسجيل", "Record again"), actions_);
    retry->setObjectName(QStringLiteral("reelVoiceRetry"));
    auto* accept = new QPushButton(soundTr("اعتمد", "Use it"), actions_);
    accept->setObjectName(QStringLiteral("reelVoiceAccept"));
    for (QPushButton* b : {retry, accept}) {
        b->setMinimumHeight(44);
        b->setStyleSheet(QStringLiteral("QPushButton{text-align:center;background:#2E2A35;color:white;border:none;border-radius:12px;}"));
        row->addWidget(b, 1);
    }
    column->addWidget(actions_);
    // The record and retry handlers hold the session weakly, so the connections do not keep it
    // alive once its owners are gone.
    std::weak_ptr<VoiceOverSession> weak = session_;
    connect(record_, &QPushButton::clicked, this, [weak] {
        auto s = weak.lock();
        if (!s) return;
        // One button serves both ways: it ends a running take and otherwise begins one.
        auto t = s->recording() ? s->stopTake() : s->startTake();
        Q_UNUSED(t);
    });
    connect(retry, &QPushButton::clicked, this, [weak] {
        if (auto s = weak.lock()) {
            auto t = s->startTake();
            Q_UNUSED(t);
        }
    });
    connect(accept, &QPushButton::clicked, this, [this] {
        // accept() may answer nothing, and the callback is then not called, so the screen stays
        // open.
        if (auto take = session_->accept(); take && onAccepted) onAccepted(*take);
    });
    QPointer<VoiceOverScreen> self(this);
    // The session is shared and may outlive the screen. Its callback therefore holds a guard and
    // not the screen itself.
    session_->onChanged = [self] {
        if (self) self->rebuild();
    };
    // There is no clip when its player could not be made; the screen then simply gets no pictures.
    if (auto* clip = session_->clip())
        clip->setFrameReceiver([self](const QImage& image) {
            if (self) self->picture_->setPixmap(QPixmap::fromImage(image.scaled(self->picture_->size(), Qt::KeepAspectRatio)));
        });
    // Opening comes after the callbacks are set, so that changes it reports reach the screen. The
    // rebuild that follows sets the first look even if none was reported.
    session_->open();
    rebuild();
}

// Sets every changing part from the session's state, so it can run after any change and in any
// order. Nothing about the take is remembered here.
void VoiceOverScreen::rebuild() {
    const VoiceOverSession& s = *session_;
    spinner_->setVisible(!s.ready());
    picture_->setVisible(s.ready());
    record_->setEnabled(s.ready());
    const int size = s.recording() ? 86 : 96;
    // The button fades only when a finished take is waiting and no new one is running, which lets
    // the picture show through.
    const double opacity = s.recorded() && !s.recording() ? 0.55 : 0.95;
    record_->setFixedSize(size, size);
    record_->setStyleSheet(QStringLiteral("QPushButton{text-align:center;background:rgba(229,57,53,%1);color:white;border:4px solid white;border-radius:%2px;}")
                               .arg(opacity)
                               .arg(size / 2));
    symbols::setGlyph(record_, s.recording() ? u"stop" : u"mic", 44);
    error_->setVisible(s.error().has_value());
    if (s.error()) error_->setText(*s.error());
    // Recording is tested first, because during a second take an earlier one may still count as
    // recorded, and the running time should show.
    if (s.recording()) status_->setText(reelMmss(s.elapsed()) + QStringLiteral(" / ") + reelMmss(s.length()));
    else if (s.recorded()) status_->setText(soundTr("تمّ التسجيل.", "Recorded."));
    else status_->setText(soundTr("اضغط الزرّ الأحمر وتكلّم: يُعاد المقطع من أوّله بلا صوت.",
                                  "Press the red button and speak — the clip replays from the start without sound."));
    // Both choices need a finished take, so they are hidden during the first recording and during
    // each later one.
    actions_->setVisible(s.recorded() && !s.recording());
}

std::shared_ptr<VoiceOverSession> makeVoiceOverSession(di::ProviderContainer& c, const QString& video, qint64 start, qint64 end) {
    auto players = c.read(platform::networkVideoPlayerFactoryProvider);
    std::unique_ptr<platform::NetworkVideoPlayer> clip;
    // A player that cannot be made is not an error here: the session is built with no clip, and
    // the screen checks for that before asking for pictures.
    try {
        clip = players->create(QUrl::fromLocalFile(video), platform::VideoFormatHint::none);
    } catch (...) {
    }
    // The recorder comes from a factory, so each session has its own, while the timers and the
    // private files are the app's shared ones.
    return std::make_shared<VoiceOverSession>(std::move(clip), c.read(reelVoiceRecorderFactoryProvider)(), c.read(reelTimersProvider),
                                              c.read(platform::privateFilesProvider), start, end);
}

QCoro::Task<std::optional<QString>> openVoiceOverScreen(QWidget* context, di::ProviderContainer& c, QString video, qint64 start,
                                                        qint64 end) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor(Qt::black));
    auto* screen = new VoiceOverScreen(makeVoiceOverSession(c, video, start, end));
    // The panel is asked to be as tall as the window, so the recorder covers the whole of it.
    screen->setMinimumHeight(context->window()->height());
    QPointer<ModalOverlay> o(overlay);
    screen->onAccepted = [o](const QString& take) {
        // Closing with the take's text is what ends the wait below. The guard covers an overlay
        // already gone.
        if (o) o->close(QVariant(take));
    };
    overlay->setPanel(screen, 1.0);
    overlay->open();
    const std::optional<QVariant> closed = co_await ModalOverlay::result(overlay);
    if (!closed) co_return std::nullopt;
    // The overlay carries its result as a QVariant, and the take comes back out of it as the text
    // that was put in.
    co_return closed->toString();
}

// The provider answers the function itself and makes no player, so creating and owning one is left
// to the caller.
const di::Provider<ReelAudioPlayerFactory> reelAudioPlayerFactoryProvider{
    "reelAudioPlayerFactoryProvider", [](di::Ref&) -> ReelAudioPlayerFactory { return createQtReelAudioPlayer; }};
