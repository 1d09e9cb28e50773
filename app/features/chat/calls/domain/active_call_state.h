/*
 * Keeps what the screens show about the current call in one value and derives the next value from
 * it. A caller fills just the fields of Changes that differ, and copyWith returns a changed copy
 * while the original stays as it was.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "app/features/chat/calls/domain/chat_call.h"

enum class ChatCallPhase { idle, dialing, ringingOutgoing, ringingIncoming, connecting, inCall, ended };
enum class ChatCallDirection { incoming, outgoing };

// The one call of the application as the call screens show it. Direction, media and
// conversation are fixed for a call; a copy never clears a field (only the initial state does).
struct ActiveCallState {
    ChatCallPhase phase = ChatCallPhase::idle;
    ChatCallDirection direction = ChatCallDirection::outgoing;
    std::optional<ChatCall> call;
    ChatCallMedia media = ChatCallMedia::audio;
    QString conversationId;
    QString peerName;
    std::optional<QString> peerAvatarUrl;
    bool micMuted = false;
    bool speakerOn = false;
    bool cameraOn = false;
    bool remoteJoined = false;
    bool remoteHasVideo = false;
    int mediaRevision = 0;
    std::optional<QDateTime> connectedAt;
    std::optional<QString> endedReasonCode;

    // An unset field means keep, not clear: micMuted set to false unmutes, while micMuted left
    // unset changes nothing. Direction, media and conversationId have no entry here, which is what
    // keeps them fixed.
    struct Changes {
        std::optional<ChatCallPhase> phase;
        std::optional<ChatCall> call;
        std::optional<QString> peerName;
        std::optional<QString> peerAvatarUrl;
        std::optional<bool> micMuted, speakerOn, cameraOn, remoteJoined, remoteHasVideo;
        std::optional<int> mediaRevision;
        std::optional<QDateTime> connectedAt;
        std::optional<QString> endedReasonCode;
    };
    // Fields are independent of each other: applying only phase = inCall to a muted state gives a
    // muted state in inCall, and connectedAt stays unset unless it is passed too.
    ActiveCallState copyWith(const Changes& c) const {
        ActiveCallState n = *this;
        if (c.phase) n.phase = *c.phase;
        if (c.call) n.call = c.call;
        if (c.peerName) n.peerName = *c.peerName;
        if (c.peerAvatarUrl) n.peerAvatarUrl = c.peerAvatarUrl;
        if (c.micMuted) n.micMuted = *c.micMuted;
        if (c.speakerOn) n.speakerOn = *c.speakerOn;
        if (c.cameraOn) n.cameraOn = *c.cameraOn;
        if (c.remoteJoined) n.remoteJoined = *c.remoteJoined;
        if (c.remoteHasVideo) n.remoteHasVideo = *c.remoteHasVideo;
        if (c.mediaRevision) n.mediaRevision = *c.mediaRevision;
        if (c.connectedAt) n.connectedAt = c.connectedAt;
        if (c.endedReasonCode) n.endedReasonCode = c.endedReasonCode;
        return n;
    }
    // Unknown media counts as not video.
    bool isVideo() const { return media == ChatCallMedia::video; }
};
