/*
 * Provides a call media session that does nothing and one whose connect throws, and picks the
 * factory between them from the app configuration. The throwing session overrides connect alone,
 * so its other operations are the inert ones.
 */
#include "app/features/chat/calls/data/chat_call_media_session.h"

#include "app/features/chat/calls/domain/chat_call.h"
#include "app/features/chat/data/chat_providers.h"

QCoro::Task<> InertChatCallMediaSession::connect(QString, QString, bool) { co_return; }
QCoro::Task<> InertChatCallMediaSession::setMicrophoneEnabled(bool) { co_return; }
QCoro::Task<> InertChatCallMediaSession::setSpeakerphoneOn(bool) { co_return; }
QCoro::Task<> InertChatCallMediaSession::setCameraEnabled(bool) { co_return; }
QCoro::Task<> InertChatCallMediaSession::switchCamera() { co_return; }

QCoro::Task<> InertChatCallMediaSession::dispose() {
    changes_.close();
    co_return;
}

QCoro::Task<> UnavailableChatCallMediaSession::connect(QString, QString, bool) {
    throw ChatCallException(QStringLiteral("call_media_failed"));
    // Never reached, but a co_ keyword is what makes this function a coroutine: the exception then
    // waits in the task until the caller awaits it.
    co_return;
}

std::shared_ptr<ChatCallMediaSessionFactory> buildChatCallMediaFactory(di::Ref& ref) {
    if (chatUsesBackend(ref.watch(appConfigProvider))) return std::make_shared<UnavailableChatCallMediaSessionFactory>();
    return std::make_shared<InertChatCallMediaSessionFactory>();
}

const di::Provider<std::shared_ptr<ChatCallMediaSessionFactory>> chatCallMediaFactoryProvider{
    "chatCallMediaFactoryProvider", buildChatCallMediaFactory};
