/*
 * Runs one call at a time as a state machine fed by user actions, server events, two timers and
 * the media session. An outgoing call starts in dialing and an incoming one in ringingIncoming;
 * finish() takes either to ended, and reset() brings back idle. Entering inCall needs both a call
 * the server reports as ongoing and connected media. Each new call, finish() and reset() advance
 * generation_, which makes steps begun earlier give up after their wait.
 */
#include "app/features/chat/calls/presentation/chat_call_controller.h"

#include "app/core/config/app_config.h"
#include "app/core/router/router_provider.h"
#include "app/features/chat/data/chat_providers.h"

namespace {

QString callCode(const char* code) { return QString::fromLatin1(code); }

// The server is told without waiting; the call already ended here.
QCoro::Task<> callHangupQuietly(std::shared_ptr<ChatCallRepository> calls, QString callId) {
    try {
        auto t = calls->hangupCall(callId);
        co_await std::move(t);
    } catch (...) {
    }
}

// The session is held by value: callers drop the task at once, and the coroutine frame keeps the
// session alive until dispose() completes.
QCoro::Task<> callDisposeQuietly(std::shared_ptr<ChatCallMediaSession> media) {
    try {
        auto t = media->dispose();
        co_await std::move(t);
    } catch (...) {
    }
}

// Only missed depends on the side: an unanswered outgoing call gives call_no_answer, the same
// state on an incoming one call_missed. States without a case of their own, unknown included, fall
// back to call_ended.
QString callReasonFor(const ChatCall& call, ChatCallDirection direction) {
    switch (call.state) {
        case ChatCallState::missed:
            return direction == ChatCallDirection::outgoing ? callCode("call_no_answer") : callCode("call_missed");
        case ChatCallState::rejected: return callCode("call_declined");
        case ChatCallState::cancelled: return callCode("call_cancelled");
        default: return callCode("call_ended");
    }
}

QString callPeerNameOf(const ChatConversation& c) {
    // The first non-blank value wins, in this order: a title of spaces with a displayName of "
    // Support " gives "Support". An empty result makes loadPeer() leave the shown name alone.
    for (const std::optional<QString>* v : {&c.title, &c.displayName, &c.phone, &c.publicAccountId})
        if (*v && !(*v)->trimmed().isEmpty()) return (*v)->trimmed();
    return QString();
}

ActiveCallState::Changes callPhaseChange(ChatCallPhase phase) {
    ActiveCallState::Changes c;
    c.phase = phase;
    return c;
}

}  // namespace

QString RefChatCallNavigator::currentLocation() const {
    try {
        if (auto router = container_->read(goRouterProvider)) return router->currentLocation();
    } catch (...) {
    }
    return QString();
}

void RefChatCallNavigator::push(const QString& location) {
    try {
        if (auto router = container_->read(goRouterProvider)) router->push(location);
    } catch (...) {
    }
}

ChatCallController::ChatCallController(ChatCallControllerDeps deps)
    : di::StateNotifier<ActiveCallState>(ActiveCallState()),
      enabled_(deps.enabled),
      calls_(std::move(deps.calls)),
      chats_(std::move(deps.chats)),
      mediaFactory_(std::move(deps.mediaFactory)),
      permissions_(std::move(deps.permissions)),
      navigator_(std::move(deps.navigator)),
      clock_(deps.clock ? std::move(deps.clock) : std::make_shared<SystemChatClock>()),
      cancelNotification_(std::move(deps.cancelNotification)),
      ringTimer_(clock_->makeTimer()),
      finishTimer_(clock_->makeTimer()) {
    if (enabled_ && deps.realtime) {
        incomingSub_ = deps.realtime->callIncoming.listen([this](const ChatCall& c) { onIncomingCall(c); });
        updatedSub_ = deps.realtime->callUpdated.listen([this](const ChatCall& c) { onCallUpdated(c); });
    }
}

ChatCallController::~ChatCallController() { dispose(); }

void ChatCallController::dispose() {
    // Both the provider's onDispose and the destructor come here; the flag makes the second run
    // return at once. It also makes waiting steps stale, so generation_ need not move.
    if (disposed_) return;
    disposed_ = true;
    incomingSub_.cancel();
    updatedSub_.cancel();
    ringTimer_->stop();
    finishTimer_->stop();
    teardownMedia();
}

// alive is tested first, so an expired token settles the answer before either member is read. On a
// new controller start() takes generation 1 and a hang-up moves it to 2; the reply to startCall(),
// still carrying 1, is then recognized as old.
bool ChatCallController::stale(const std::weak_ptr<void>& alive, int generation) const {
    return alive.expired() || disposed_ || generation != generation_;
}

QCoro::Task<> ChatCallController::checkPermissions(ChatCallMedia media) {
    std::shared_ptr<ChatCallPermissions> permissions = permissions_;
    bool mic = false;
    try {
        auto t = permissions->ensureMicrophone();
        mic = co_await std::move(t);
    } catch (...) {
    }
    // A request that throws leaves mic false and so counts as a refusal. Audio calls stop after
    // this check; video calls need the camera as well.
    if (!mic) throw ChatCallException(callCode("call_mic_permission_denied"));
    if (media != ChatCallMedia::video) co_return;
    bool camera = false;
    try {
        auto t = permissions->ensureCamera();
        camera = co_await std::move(t);
    } catch (...) {
    }
    if (!camera) throw ChatCallException(callCode("call_camera_permission_denied"));
}

QCoro::Task<> ChatCallController::start(QString conversationId, ChatCallMedia media, QString peerName,
                                        std::optional<QString> peerAvatarUrl) {
    if (!enabled_) throw ChatCallException(callCode("call_unavailable"));
    if (state().phase != ChatCallPhase::idle) throw ChatCallException(callCode("call_busy"));
    std::weak_ptr<void> alive = aliveToken();
    {
        auto t = checkPermissions(media);
        co_await std::move(t);
    }
    if (alive.expired() || disposed_) co_return;
    // A call may have begun ringing while the permissions were asked.
    if (state().phase != ChatCallPhase::idle) throw ChatCallException(callCode("call_busy"));
    // Everything above leaves the state untouched and reports by throwing. From here on a failed
    // request is shown as an ended call, and start() completes normally.
    const int generation = ++generation_;
    const bool video = media == ChatCallMedia::video;
    ActiveCallState next;
    next.phase = ChatCallPhase::dialing;
    next.direction = ChatCallDirection::outgoing;
    next.media = media;
    next.conversationId = conversationId;
    next.peerName = peerName;
    next.peerAvatarUrl = peerAvatarUrl;
    next.speakerOn = video;
    next.cameraOn = video;
    setState(std::move(next));
    openCallPage();

    // Kept locally because a session that arrives late must still be hung up when the controller
    // has gone, and calls_ with it.
    std::shared_ptr<ChatCallRepository> calls = calls_;
    ChatCallSession session;
    std::optional<QString> failure;
    try {
        auto t = calls->startCall(conversationId, media);
        session = co_await std::move(t);
    } catch (const ChatCallException& e) {
        failure = e.code();
    } catch (...) {
        failure = callCode("call_failed");
    }
    if (failure) {
        if (!stale(alive, generation)) finish(*failure);
        co_return;
    }
    if (stale(alive, generation)) {
        // Hung up (or ended) while dialing: the server's new call is hung up too.
        auto t = callHangupQuietly(calls, session.call.id);
        Q_UNUSED(t);
        co_return;
    }
    ActiveCallState::Changes c = callPhaseChange(ChatCallPhase::ringingOutgoing);
    c.call = session.call;
    set(c);
    armRingTimer();
    // Not awaited, so start() completes while the call still rings. The media may therefore be up
    // before the other side answers, which onCallUpdated() learns from mediaConnected_.
    auto connecting = connectMedia(session, generation);
    Q_UNUSED(connecting);
}

void ChatCallController::onIncomingCall(const ChatCall& call) {
    if (!enabled_ || disposed_ || call.isTerminal()) return;
    if (state().phase != ChatCallPhase::idle) {
        // Another call during the end display rings once the page has reset; the ended
        // call itself (a late duplicate) never rings again.
        if (state().phase == ChatCallPhase::ended && (!state().call || state().call->id != call.id))
            pendingIncoming_ = call;
        return;
    }
    const int generation = ++generation_;
    const bool video = call.media == ChatCallMedia::video;
    ActiveCallState next;
    next.phase = ChatCallPhase::ringingIncoming;
    next.direction = ChatCallDirection::incoming;
    next.call = call;
    next.media = call.media;
    next.conversationId = call.conversationId;
    next.speakerOn = video;
    next.cameraOn = video;
    setState(std::move(next));
    armRingTimer();
    openCallPage();
    auto t = loadPeer(call.conversationId, call.id, generation);
    Q_UNUSED(t);
}

QCoro::Task<> ChatCallController::loadPeer(QString conversationId, QString callId, int generation) {
    if (conversationId.isEmpty() || !chats_) co_return;
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ChatRepository> chats = chats_;
    ChatConversation conversation;
    try {
        auto t = chats->fetchConversation(conversationId);
        conversation = co_await std::move(t);
    } catch (...) {
        co_return;
    }
    // The fetch can outlast the call, so its result is used only if the same call is still in the
    // state.
    if (stale(alive, generation) || !state().call || state().call->id != callId) co_return;
    ActiveCallState::Changes c;
    const QString name = callPeerNameOf(conversation);
    if (!name.isEmpty()) c.peerName = name;
    c.peerAvatarUrl = conversation.avatarUrl;
    set(c);
}

QCoro::Task<> ChatCallController::answer() {
    if (state().phase != ChatCallPhase::ringingIncoming || !state().call) co_return;
    std::weak_ptr<void> alive = aliveToken();
    // The ring timer keeps running during the permission prompt. If it fires, finish() moves
    // generation_ past this value and the answer is dropped.
    const int ringing = generation_;
    const ChatCall call = *state().call;
    {
        auto t = checkPermissions(call.media);
        co_await std::move(t);
    }
    // The phase is tested too because answering does not move generation_: of two overlapping
    // answer() calls, the first sets connecting and the second then stops here.
    if (stale(alive, ringing) || state().phase != ChatCallPhase::ringingIncoming) co_return;
    if (cancelNotification_) cancelNotification_(call.id);
    const int generation = generation_;
    ringTimer_->stop();
    set(callPhaseChange(ChatCallPhase::connecting));

    std::shared_ptr<ChatCallRepository> calls = calls_;
    ChatCallSession session;
    std::optional<QString> failure;
    try {
        auto t = calls->answerCall(call.id);
        session = co_await std::move(t);
    } catch (const ChatCallException& e) {
        failure = e.code();
    } catch (...) {
        failure = callCode("call_failed");
    }
    if (stale(alive, generation)) co_return;
    if (failure) {
        finish(*failure);
        co_return;
    }
    ActiveCallState::Changes c;
    c.call = session.call;
    set(c);
    auto t = connectMedia(session, generation);
    co_await std::move(t);
}

QCoro::Task<> ChatCallController::decline() {
    if (state().phase != ChatCallPhase::ringingIncoming || !state().call) co_return;
    const QString callId = state().call->id;
    std::shared_ptr<ChatCallRepository> calls = calls_;
    // Ending locally comes before the request, so a slow or failing server cannot hold the page on
    // the ringing call.
    finish(callCode("call_declined"));
    try {
        auto t = calls->declineCall(callId);
        co_await std::move(t);
    } catch (...) {
    }
}

QCoro::Task<> ChatCallController::hangup() {
    const ChatCallPhase p = state().phase;
    if (p != ChatCallPhase::dialing && p != ChatCallPhase::ringingOutgoing && p != ChatCallPhase::connecting &&
        p != ChatCallPhase::inCall)
        co_return;
    const std::optional<QString> callId = state().call ? std::optional<QString>(state().call->id) : std::nullopt;
    std::shared_ptr<ChatCallRepository> calls = calls_;
    // connectedAt is set on entering inCall, so giving up in connecting still counts as
    // call_cancelled, even if the other side has answered.
    finish(state().connectedAt ? callCode("call_ended") : callCode("call_cancelled"));
    if (!callId) co_return;  // still dialing: the start request hangs the new call up itself
    try {
        auto t = calls->hangupCall(*callId);
        co_await std::move(t);
    } catch (...) {
    }
}

void ChatCallController::onCallUpdated(const ChatCall& call) {
    if (disposed_) return;
    // A waiting call is not in the state yet, so its updates land here. A terminal one removes it
    // before it can ring; another replaces the copy that reset() will hand to onIncomingCall().
    if (pendingIncoming_ && pendingIncoming_->id == call.id) {
        if (call.isTerminal())
            pendingIncoming_.reset();
        else
            pendingIncoming_ = call;
        return;
    }
    if (state().phase == ChatCallPhase::idle || !state().call || state().call->id != call.id) return;
    // The server may correct the reason chosen locally: after a ring limit shown as
    // call_no_answer, a late rejected update turns it into call_declined. The running finishTimer_
    // is not restarted.
    if (state().phase == ChatCallPhase::ended) {
        if (!call.isTerminal()) return;
        ActiveCallState::Changes c;
        c.call = call;
        c.endedReasonCode = callReasonFor(call, state().direction);
        set(c);
        return;
    }
    ActiveCallState::Changes c;
    c.call = call;
    set(c);
    if (call.isTerminal()) {
        finish(callReasonFor(call, state().direction));
        return;
    }
    if (call.state != ChatCallState::ongoing) return;
    ringTimer_->stop();
    if (state().phase != ChatCallPhase::ringingOutgoing) return;
    // Whichever comes last, the answer or the media, starts the call. With media already up
    // connectedAt is taken now; otherwise the phase waits in connecting and connectMedia() makes
    // the move to inCall.
    if (mediaConnected_) {
        ActiveCallState::Changes in = callPhaseChange(ChatCallPhase::inCall);
        in.connectedAt = clock_->now();
        set(in);
    } else {
        set(callPhaseChange(ChatCallPhase::connecting));
    }
}

void ChatCallController::armRingTimer() {
    const int generation = generation_;
    ringTimer_->start(kRingLimitMs, false, [this, generation] { onRingLimit(generation); });
}

void ChatCallController::onRingLimit(int generation) {
    if (disposed_ || generation != generation_) return;
    const ChatCallPhase p = state().phase;
    if (p != ChatCallPhase::ringingOutgoing && p != ChatCallPhase::ringingIncoming) return;
    const std::optional<ChatCall> call = state().call;
    finish(p == ChatCallPhase::ringingOutgoing ? callCode("call_no_answer") : callCode("call_missed"));
    if (!call) return;
    auto t = fetchAfterRingLimit(call->id);
    Q_UNUSED(t);
}

// The server may have settled the call meanwhile (declined, say): its reason wins.
QCoro::Task<> ChatCallController::fetchAfterRingLimit(QString callId) {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ChatCallRepository> calls = calls_;
    ChatCall fetched;
    try {
        auto t = calls->fetchCall(callId);
        fetched = co_await std::move(t);
    } catch (...) {
        co_return;
    }
    if (alive.expired() || disposed_) co_return;
    // No generation is needed: phase and id tell whether this call's end is still on display. Once
    // reset() has run, a late reply fails this check and is dropped.
    if (!fetched.isTerminal() || state().phase != ChatCallPhase::ended || !state().call || state().call->id != callId)
        co_return;
    ActiveCallState::Changes c;
    c.call = fetched;
    c.endedReasonCode = callReasonFor(fetched, state().direction);
    set(c);
}

QCoro::Task<> ChatCallController::connectMedia(ChatCallSession session, int generation) {
    std::weak_ptr<void> alive = aliveToken();
    if (!session.livekit) {
        if (!stale(alive, generation)) failMedia(callCode("call_not_configured"));
        co_return;
    }
    std::shared_ptr<ChatCallMediaSession> media = mediaFactory_->create();
    // Stored before connect() so that teardownMedia() can reach a session that is still
    // connecting, and so that switches flipped meanwhile are passed on to it.
    media_ = media;
    mediaSub_ = media->remoteChanged().listen([this](const ChatCallMediaChange&) { remoteMediaUpdate(); });
    // The outcome is only noted here and judged after the stale check, so an error from a call
    // already over cannot finish the next one.
    bool failed = false;
    try {
        auto t = media->connect(session.livekit->url, session.livekit->token, state().isVideo());
        co_await std::move(t);
    } catch (...) {
        failed = true;
    }
    if (stale(alive, generation)) {
        // teardownMedia() has already disposed this session, but possibly while connect() was
        // still running. It is disposed again now that connect() has returned, so dispose() can
        // run twice on one session.
        auto t = callDisposeQuietly(media);
        Q_UNUSED(t);
        co_return;
    }
    if (failed) {
        failMedia(callCode("call_media_failed"));
        co_return;
    }
    mediaConnected_ = true;
    {
        // Switches changed before the session existed live only in the state. Muting while dialing
        // leaves micMuted true, so the microphone is set to false here.
        auto t = media->setMicrophoneEnabled(!state().micMuted);
        co_await std::move(t);
    }
    if (stale(alive, generation)) co_return;
    {
        auto t = media->setSpeakerphoneOn(state().speakerOn);
        co_await std::move(t);
    }
    if (stale(alive, generation)) co_return;
    // Picks up a peer who has already joined, without depending on a further change event.
    remoteMediaUpdate();
    const ChatCallPhase p = state().phase;
    // An incoming call gets here in connecting, as does an outgoing one whose answer came before
    // the media. An outgoing call that is not yet ongoing stays as it is until onCallUpdated()
    // moves it.
    if (state().call && state().call->state == ChatCallState::ongoing &&
        (p == ChatCallPhase::connecting || p == ChatCallPhase::ringingOutgoing)) {
        ActiveCallState::Changes in = callPhaseChange(ChatCallPhase::inCall);
        in.connectedAt = clock_->now();
        set(in);
    }
}

void ChatCallController::remoteMediaUpdate() {
    if (!media_ || state().phase == ChatCallPhase::idle) return;
    ActiveCallState::Changes c;
    // mediaRevision grows with each event, say from 4 to 5, so the new state differs from the last
    // even when both remote flags are unchanged.
    c.remoteJoined = media_->remoteJoined();
    c.remoteHasVideo = media_->remoteHasVideo();
    c.mediaRevision = state().mediaRevision + 1;
    set(c);
}

void ChatCallController::failMedia(const QString& code) {
    const std::optional<ChatCall> call = state().call;
    finish(code);
    if (!call) return;
    auto t = callHangupQuietly(calls_, call->id);
    Q_UNUSED(t);
}

void ChatCallController::teardownMedia() {
    mediaConnected_ = false;
    // Listening stops before dispose(), so events during the shutdown do not reach the state. The
    // exchange empties media_, which leaves a second teardown nothing to dispose.
    mediaSub_.cancel();
    if (std::shared_ptr<ChatCallMediaSession> media = std::exchange(media_, nullptr)) {
        auto t = callDisposeQuietly(media);
        Q_UNUSED(t);
    }
}

void ChatCallController::finish(const QString& code) {
    if (state().call && cancelNotification_) {
        // A throwing canceler must not keep the timer, the media and the state from being wound
        // up.
        try {
            cancelNotification_(state().call->id);
        } catch (...) {
        }
    }
    ringTimer_->stop();
    teardownMedia();
    // Moves before the ended state is published, so steps still waiting already count as old when
    // listeners react to it.
    ++generation_;
    ActiveCallState::Changes c = callPhaseChange(ChatCallPhase::ended);
    c.endedReasonCode = code;
    set(c);
    finishTimer_->stop();
    // For these three seconds the ended call stays in the state, which lets onCallUpdated() and
    // fetchAfterRingLimit() correct the reason and a new call wait its turn.
    finishTimer_->start(kEndDisplayMs, false, [this] { reset(); });
}

void ChatCallController::reset() {
    finishTimer_->stop();
    ++generation_;
    setState(ActiveCallState());
    // Must follow setState(), because onIncomingCall() lets a call ring only in idle. The exchange
    // clears the slot first, so the call is replayed once.
    if (std::optional<ChatCall> waiting = std::exchange(pendingIncoming_, std::nullopt)) onIncomingCall(*waiting);
}

QCoro::Task<> ChatCallController::toggleMute() {
    if (state().phase == ChatCallPhase::idle) co_return;
    ActiveCallState::Changes c;
    c.micMuted = !state().micMuted;
    set(c);
    // The local pointer holds the session across the wait even if finish() empties media_. The
    // flag is inverted on the way: micMuted true asks for setMicrophoneEnabled(false).
    if (std::shared_ptr<ChatCallMediaSession> media = media_) {
        auto t = media->setMicrophoneEnabled(!*c.micMuted);
        co_await std::move(t);
    }
}

QCoro::Task<> ChatCallController::toggleSpeaker() {
    if (state().phase == ChatCallPhase::idle) co_return;
    ActiveCallState::Changes c;
    c.speakerOn = !state().speakerOn;
    set(c);
    if (std::shared_ptr<ChatCallMediaSession> media = media_) {
        auto t = media->setSpeakerphoneOn(*c.speakerOn);
        co_await std::move(t);
    }
}

QCoro::Task<> ChatCallController::toggleCamera() {
    if (state().phase == ChatCallPhase::idle || !state().isVideo()) co_return;
    ActiveCallState::Changes c;
    c.cameraOn = !state().cameraOn;
    c.mediaRevision = state().mediaRevision + 1;
    set(c);
    if (std::shared_ptr<ChatCallMediaSession> media = media_) {
        auto t = media->setCameraEnabled(*c.cameraOn);
        co_await std::move(t);
    }
}

QCoro::Task<> ChatCallController::switchCamera() {
    // Refused while the camera is off. A successful switch changes nothing in the state here.
    if (state().phase == ChatCallPhase::idle || !state().isVideo() || !state().cameraOn) co_return;
    if (std::shared_ptr<ChatCallMediaSession> media = media_) {
        auto t = media->switchCamera();
        co_await std::move(t);
    }
}

void ChatCallController::openCallPage() {
    if (!navigator_) return;
    try {
        // A waiting call replayed while the page is open does not stack a second one. An
        // unreadable location comes back empty and so leads to a push. Errors are contained,
        // letting the call go on without its page.
        if (navigator_->currentLocation() != kCallLocation) navigator_->push(kCallLocation);
    } catch (...) {
    }
}

std::shared_ptr<ChatCallController> buildChatCallController(di::Ref& ref) {
    ChatCallControllerDeps deps;
    deps.enabled = ref.read(appConfigProvider).chatCallsEnabled();
    deps.calls = ref.read(chatCallRepositoryProvider);
    deps.chats = ref.read(chatRepositoryProvider);
    deps.mediaFactory = ref.read(chatCallMediaFactoryProvider);
    deps.permissions = ref.read(chatCallPermissionsProvider);
    deps.navigator = ref.read(chatCallNavigatorProvider);
    deps.clock = ref.read(chatClockProvider);
    deps.cancelNotification = ref.read(chatCallNotificationCancelerProvider);
    // Left empty while calls are disabled, so the realtime service is not read here and the
    // constructor subscribes to nothing.
    if (deps.enabled) deps.realtime = ref.read(chatRealtimeServiceProvider);
    auto controller = std::make_shared<ChatCallController>(std::move(deps));
    // A strong pointer in the callback would keep the controller alive for as long as the callback
    // is stored.
    std::weak_ptr<ChatCallController> weak = controller;
    ref.onDispose([weak] {
        if (auto c = weak.lock()) c->dispose();
    });
    return controller;
}

const di::Provider<std::shared_ptr<ChatCallNavigator>> chatCallNavigatorProvider{
    "chatCallNavigatorProvider",
    [](di::Ref& ref) -> std::shared_ptr<ChatCallNavigator> { return std::make_shared<RefChatCallNavigator>(&ref.container()); }};

const di::StateNotifierProvider<ChatCallController> chatCallControllerProvider{"chatCallControllerProvider",
                                                                                     buildChatCallController};
