#pragma once

// The two pickers of the thread: the conversation a message is forwarded to, and a phone
// number of the address book to send as a contact. Each only chooses.

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

#include "app/features/chat/domain/chat_conversation.h"
#include "app/platform/contacts_directory.h"

class QWidget;
namespace di {
class ProviderContainer;
}

// Every conversation but deal chats, in the order answered (the source conversation stays).
std::vector<ChatConversation> chatForwardTargets(const std::vector<ChatConversation>& all);
// Entries whose lower-cased label, normalised or raw phone holds the trimmed query; all for
// a blank query. Order kept.
QList<platform::ContactPhoneEntry> filterChatContactEntries(const QList<platform::ContactPhoneEntry>& entries,
                                                            const QString& query);
// The avatar of a contact row: the label's first character, "#" without a label.
QString chatContactAvatarText(const QString& label);

QCoro::Task<std::optional<ChatConversation>> showChatForwardPicker(QWidget* context, di::ProviderContainer* container);
QCoro::Task<std::optional<platform::ContactPhoneEntry>> showChatContactPickerSheet(QWidget* context,
                                                                                   di::ProviderContainer* container);
