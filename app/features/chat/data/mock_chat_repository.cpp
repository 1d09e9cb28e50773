/*
 * Answers chat requests from in-memory sample conversations and keeps what the user adds across
 * restarts in one JSON text. seed() fills conversations_ and messages_ once. restoreKept() then
 * joins the stored additions to them, and the fetching methods work from that merged state.
 * Additions live twice, in the lists shown to the caller and in the kept* lists that saveKept()
 * writes, so a change must reach both to survive a restart. Answers from the other side have no
 * timer: sending queues them with a due time, and a later fetch delivers them. Sample texts are
 * translated on copies as they leave, which leaves the stored ones as they were.
 */
#include "app/features/chat/data/mock_chat_repository.h"

#include <QDateTime>

#include <algorithm>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_world.h"
#include "app/features/trades/domain/trade_enums.h"

namespace {

bool mockEnglish() { return RuntimeLocalizations::isEnglish(); }
// Picks the language at the moment of the call, so a text stored from here stays in that language
// until followLanguage swaps it on a read.
QString mockText(const char* en, const char* ar) { return mockEnglish() ? QString::fromUtf8(en) : QString::fromUtf8(ar); }

// Dated from the samples' one instant, so a thread, its list row and its notification agree.
ChatMessage mockTextMessage(const QDateTime& now, const char* id, const char* conv, const QString& sender, qint64 seq, qint64 agoSeconds,
                            QString body) {
    ChatMessage m;
    m.id = QString::fromLatin1(id);
    m.conversationId = QString::fromLatin1(conv);
    m.senderId = sender;
    m.type = ChatMessageType::text;
    m.body = std::move(body);
    m.seq = seq;
    m.sentAt = now.addSecs(-agoSeconds);
    return m;
}

// Gives 0 for an empty list, so the first message of a new conversation gets seq 1 from callers
// that add one. It scans the whole list instead of trusting the last entry.
qint64 highestSeqOf(const std::vector<ChatMessage>& list) {
    qint64 s = 0;
    for (const auto& m : list) s = std::max(s, m.seq);
    return s;
}

// The samples' own words in both languages: made once in the start's language, each read gives
// them in the language shown now. What was written during the run, by the user or to them, is
// not in here and stays as written.
struct MockChatWords {
    QString en, ar;
};
// Every sample text made with mockText needs its pair here, character for character; one that is
// missing would stay in the language the run started in.
const std::vector<MockChatWords>& mockChatWords() {
    static const std::vector<MockChatWords> words = [] {
        std::vector<MockChatWords> w;
        const auto pair = [&w](const char* en, const char* ar) { w.push_back({QString::fromUtf8(en), QString::fromUtf8(ar)}); };
        pair("Mona Adel", "منى عادل");
        pair("Karim Nabil", "كريم نبيل");
        pair("Nour Hassan", "نور حسن");
        pair("Family", "العائلة");
        pair("Done, I sent you the deal to accept.", "تم، أرسلت لك الصفقة لتقبلها.");
        pair("Take your time, the phone is ready for inspection.", "على راحتك، الهاتف جاهز للفحص.");
        pair("See you on Friday", "نلتقي يوم الجمعة");
        pair("Thanks!", "شكراً!");
        pair("Great, I will buy it through a safe deal.", "ممتاز، سأشتريه بصفقة آمنة.");
        pair("Hello, the phone is still available if you want it.", "مرحباً، الهاتف ما زال متاحاً إن أردته.");
        pair("The deal arrived, I am reviewing its terms.", "وصلتني الصفقة وأراجع شروطها.");
        pair("Got it, thanks!", "تمام، وصلتني. شكراً!");
        pair("You owe 500 for the cable", "عليك 500 ثمن الكابل");
        pair("Lunch at grandma's on Friday, everyone.", "الغداء عند جدّتي يوم الجمعة يا جماعة.");
        pair("Send me the remote check request and I will look at the laptop.", "أرسل لي طلب الفحص عن بُعد وسأفحص اللابتوب.");
        // the media samples' conversation
        pair("Salma Fawzy", "سلمى فوزي");
        pair("Here is the view from the shop this evening.", "هذا المنظر من المحل هذا المساء.");
        pair("Lovely, thanks!", "جميل جداً، شكراً!");
        // The number is wrapped by bidi::ltr exactly as in seed() for the title of "conv-2".
        // Without the same wrapping the Arabic title would not compare equal and could not be
        // switched back to English.
        w.push_back({QStringLiteral("Deal KX-20260702-5203"), QStringLiteral("صفقة ") + bidi::ltr(QStringLiteral("KX-20260702-5203"))});
        return w;
    }();
    return words;
}
// Matches the whole text against both languages, so it works in either direction and running it
// twice changes nothing. A text that is in no pair is left alone, as is an absent one.
void followLanguage(std::optional<QString>& text) {
    if (!text) return;
    for (const MockChatWords& w : mockChatWords())
        if (*text == w.en || *text == w.ar) {
            text = mockEnglish() ? w.en : w.ar;
            return;
        }
}
void followLanguage(ChatConversation& c) {
    followLanguage(c.displayName);
    followLanguage(c.title);
    // a line written during the run, by either side, stays as written; a sample's line is a sample's
    if (c.lastMessage && !c.lastMessage->messageId.contains(QStringLiteral("_mock_"))) followLanguage(c.lastMessage->previewText);
}
// The "_mock_" part comes from nextId, while the ids written out in seed() ("m-3", "m-g1") lack
// it. The id decides, not the words: a user who types "Thanks!" keeps it in English after a
// language change.
bool writtenInTheRun(const ChatMessage& m) { return m.id.contains(QStringLiteral("_mock_")); }
void followLanguage(ChatMessage& m) {
    if (!writtenInTheRun(m)) followLanguage(m.body);
    if (m.replyTo && !m.replyTo->id.contains(QStringLiteral("_mock_"))) followLanguage(m.replyTo->bodyPreview);
}
void followLanguage(std::vector<ChatMessage>& list) {
    for (ChatMessage& m : list) followLanguage(m);
}

// Takes the list by value, so translating and sorting never touch the stored messages. The size
// for mayHaveOlder is read before the list is moved into the page; afterwards it could no longer
// be relied on.
ChatMessagesPage mockPageOf(std::vector<ChatMessage> list, bool hasMoreOlder) {
    followLanguage(list);
    ChatMessagesPage p;
    std::stable_sort(list.begin(), list.end(), [](const ChatMessage& a, const ChatMessage& b) { return a.seq < b.seq; });
    p.mayHaveOlder = list.size() >= 200;
    p.hasMoreOlder = hasMoreOlder;
    p.messages = std::move(list);
    return p;
}

}  // namespace

// Runs its body once per object, so methods can call it first without checking. The ids, seq
// numbers, ages and texts of the last lines set here repeat those of the messages further down;
// change one and the list row no longer agrees with its thread.
void MockChatRepository::seed() {
    if (seeded_) return;
    seeded_ = true;
    // The samples' clock: the world's start in "dev" (a restart redates them to the first run's).
    const QDateTime now = world_ ? world_->start().toLocalTime() : QDateTime::currentDateTime();
    // Remembered as the base that redateSamples measures from and that saveKept stores for the
    // next start.
    samplesStart_ = now;
    ChatConversation c1;
    c1.id = QStringLiteral("conv-1");
    c1.type = ChatConversationType::normalDirect;
    c1.state = ChatConversationState::normal;
    // Ten minutes before "m-0", the oldest message of this conversation, which is dated exactly
    // three days back.
    c1.createdAt = now.addSecs(-3 * 86400 - 600);
    c1.updatedAt = now.addSecs(-10200);  // its last message, "m-3"
    ChatConversation c2;
    c2.id = QStringLiteral("conv-2");
    c2.type = ChatConversationType::dealChat;
    c2.state = ChatConversationState::awaitingPayment;
    // The same deal as the deals sample: its page opens from the chat's deal tiles.
    c2.title = mockEnglish() ? QStringLiteral("Deal KX-20260702-5203") : QStringLiteral("صفقة ") + bidi::ltr(QStringLiteral("KX-20260702-5203"));
    c2.tradeId = QStringLiteral("trade-demo-1");
    c2.createdAt = now.addSecs(-6 * 3600);
    c2.updatedAt = now.addSecs(-2 * 3600);
    // The peers and the last lines the chat home shows for them.
    const auto last = [now](const char* id, qint64 seq, qint64 agoSeconds, QString text, bool mine) {
        ChatLastMessage m;
        m.messageId = QString::fromLatin1(id);
        m.seq = seq;
        m.previewText = std::move(text);
        m.senderIsMe = mine;
        m.createdAt = now.addSecs(-agoSeconds);
        return m;
    };
    c1.displayName = mockText("Mona Adel", "منى عادل");
    c1.publicAccountId = QStringLiteral("KX-7Q4M2B");
    c1.lastMessage = last("m-3", 4, 10200, mockText("Done, I sent you the deal to accept.", "تم، أرسلت لك الصفقة لتقبلها."), false);
    // Set by hand, not counted. recountUnread replaces it once the conversation has a read mark:
    // with a mark of 2, seq 3 is the user's own and only seq 4 counts, which again gives 1.
    c1.unreadCount = 1;
    c2.dealRole = ChatDealRole::buyer;
    c2.lastMessage = last("m-5", 2, 7200, mockText("Take your time, the phone is ready for inspection.", "على راحتك، الهاتف جاهز للفحص."), false);
    ChatConversation c3;
    c3.id = QStringLiteral("conv-3");
    c3.type = ChatConversationType::normalGroup;
    c3.state = ChatConversationState::normal;
    c3.title = mockText("Family", "العائلة");
    c3.isPinned = true;
    c3.isMuted = true;
    c3.lastMessage = last("m-g1", 8, 26 * 3600, mockText("See you on Friday", "نلتقي يوم الجمعة"), true);
    c3.updatedAt = now.addSecs(-26 * 3600);
    ChatConversation c4;
    c4.id = QStringLiteral("conv-4");
    c4.publicAccountId = QStringLiteral("KX-4K9N3B");  // the one account every sample knows him by
    c4.type = ChatConversationType::normalDirect;
    c4.state = ChatConversationState::normal;
    c4.displayName = mockText("Karim Nabil", "كريم نبيل");
    c4.isArchivedForMe = true;
    c4.isMarkedUnread = true;
    c4.lastMessage = last("m-k1", 4, 4 * 86400, mockText("Thanks!", "شكراً!"), false);
    conversations_ = {c3, c1, c2, c4};

    const QString me = QString::fromLatin1(kMyUserId);
    const QString p1 = QString::fromLatin1(kPeerOneId);
    // Mona Adel sells the dev user the sample deal's phone: first here, then in the deal's chat.
    // Days before, the user wrote what she owes for the cable; the shared notebook's line
    // "500 for the cable" was recorded from that message.
    ChatMessage m0 = mockTextMessage(now, "m-0", "conv-1", me, 1, 3 * 86400, mockText("You owe 500 for the cable", "عليك 500 ثمن الكابل"));
    ChatMessage m2 = mockTextMessage(now, "m-2", "conv-1", me, 3, 10500, mockText("Great, I will buy it through a safe deal.", "ممتاز، سأشتريه بصفقة آمنة."));
    ChatMessage m3 = mockTextMessage(now, "m-3", "conv-1", p1, 4, 10200, mockText("Done, I sent you the deal to accept.", "تم، أرسلت لك الصفقة لتقبلها."));
    m3.replyToMessageId = m2.id;
    // The preview is a copy of the quoted message's text, so followLanguage has to translate it
    // apart from the body.
    m3.replyTo = MessageReplyPreview{m2.id, m2.senderId, m2.body, ChatMessageType::text};
    messages_[QStringLiteral("conv-1")] = {
        m0, mockTextMessage(now, "m-1", "conv-1", p1, 2, 10800, mockText("Hello, the phone is still available if you want it.", "مرحباً، الهاتف ما زال متاحاً إن أردته.")),
        m2, m3};
    messages_[QStringLiteral("conv-2")] = {
        mockTextMessage(now, "m-4", "conv-2", me, 1, 7500,
                    mockText("The deal arrived, I am reviewing its terms.", "وصلتني الصفقة وأراجع شروطها.")),
        mockTextMessage(now, "m-5", "conv-2", p1, 2, 7200, mockText("Take your time, the phone is ready for inspection.", "على راحتك، الهاتف جاهز للفحص."))};
    // The family and Karim Nabil end on the lines their tiles show, so a thread opened from a tile
    // holds what the tile said.
    const QString p2 = QString::fromLatin1(kPeerTwoId);
    // Numbering need not start at 1. Here it runs 7, 8 to match the seq 8 of the tile, and the
    // next message appended gets 9.
    messages_[QStringLiteral("conv-3")] = {
        mockTextMessage(now, "m-g0", "conv-3", p2, 7, 26 * 3600 + 900, mockText("Lunch at grandma's on Friday, everyone.", "الغداء عند جدّتي يوم الجمعة يا جماعة.")),
        mockTextMessage(now, "m-g1", "conv-3", me, 8, 26 * 3600, mockText("See you on Friday", "نلتقي يوم الجمعة"))};
    messages_[QStringLiteral("conv-4")] = {
        mockTextMessage(now, "m-k0", "conv-4", me, 3, 4 * 86400 + 600,
                        mockText("Send me the remote check request and I will look at the laptop.", "أرسل لي طلب الفحص عن بُعد وسأفحص اللابتوب.")),
        mockTextMessage(now, "m-k1", "conv-4", p2, 4, 4 * 86400, mockText("Thanks!", "شكراً!"))};
    seedMediaSamples();
}

namespace {
const QString kMockChatKeptKey = QStringLiteral("corvelpay.dev.chat_kept");
}  // namespace

// Joins the stored additions to the samples, in an order that matters: samples are redated while
// they are still alone, messages come before the changes made to them, and read marks come last
// because they count the joined messages. Without a store only the samples are there.
QCoro::Task<> MockChatRepository::restoreKept() {
    seed();
    if (keptRestored_ || !keepStore_) co_return;
    // Set before the read is awaited, so a second call that comes in meanwhile cannot join the
    // same items twice.
    keptRestored_ = true;
    std::optional<QString> kept;
    bool readFailed = false;
    try {
        auto t = keepStore_->read(kMockChatKeptKey);
        kept = co_await std::move(t);
    } catch (...) {
        readFailed = true;
    }
    if (!kept) {
        // The first run: its sample times are kept at once, so the next start shows the same ones
        // (a store that could not be read is left as it is).
        if (!readFailed) saveKept();
        co_return;
    }
    // Each section below is used only if it has the expected JSON type, and the sections are
    // handled independently of one another.
    const json::Value v = json::parse(kept->toUtf8()).value;
    if (v["samplesStart"].isString()) {
        const QDateTime start = QDateTime::fromString(v["samplesStart"].toString(), Qt::ISODateWithMs);
        // Samples only move back in time. If the first run was two days ago, all of them shift by
        // two days; a stored start that is unreadable or not earlier than this one is ignored.
        if (start.isValid() && start < samplesStart_) redateSamples(start);
    }
    // Later ids must not meet the kept ones: the counter goes past every kept number.
    const auto past = [this](const QString& id) { counter_ = std::max(counter_, id.section(QLatin1Char('_'), -1).toInt()); };
    if (v["conversations"].isArray())
        for (const json::Value& c : v["conversations"].toArray()) {
            // The try is inside the loop, so an entry that throws is skipped and the ones after it
            // are still joined.
            try {
                ChatConversation conv = ChatConversation::fromJson(c);
                // The number after the last underscore counts: "conv_mock_7" lifts the counter to
                // at least 7, and nextId then hands out 8. An ending that is no number reads as 0
                // and changes nothing.
                past(conv.id);
                keptConversations_.push_back(conv);
                // Stored oldest first and each put in front, so the newest ends up first, as when
                // they were created.
                conversations_.insert(conversations_.begin(), conv);
            } catch (...) {
            }
        }
    // What was read before the restart is not unread again.
    QHash<QString, qint64> unread;
    // Taken before the messages are joined, because noteLastMessage adds one for each message from
    // the other side. The numbers are put back after the join.
    for (const ChatConversation& c : conversations_) unread.insert(c.id, c.unreadCount);
    if (v["messages"].isArray())
        for (const json::Value& m : v["messages"].toArray()) {
            try {
                ChatMessage msg = ChatMessage::fromJson(m);
                past(msg.id);
                // Pushed before seq is replaced, so the kept copy holds the number it was stored
                // with while the list's copy gets a new one.
                keptMessages_.push_back(msg);
                auto& list = messages_[msg.conversationId];
                // Renumbered behind what the list already holds: after the four samples of
                // "conv-1" the first kept message gets 5, the next 6. This relies on the messages
                // being stored in the order they were added.
                msg.seq = highestSeqOf(list) + 1;
                list.push_back(msg);
                noteLastMessage(msg);
            } catch (...) {
            }
        }
    if (v["changed"].isArray())
        for (const json::Value& m : v["changed"].toArray()) {
            try {
                const ChatMessage changed = ChatMessage::fromJson(m);
                // Only the text, edit time and reactions are taken over; seq and the redated
                // sending time stay those of the message in the list. A change whose message is
                // not found has no effect and is not kept again.
                for (ChatMessage& here : messages_[changed.conversationId]) {
                    if (here.id != changed.id) continue;
                    here.body = changed.body;
                    here.editedAt = changed.editedAt;
                    here.reactions = changed.reactions;
                    keptChanged_.push_back(here);
                }
            } catch (...) {
            }
        }
    if (v["bytes"].isObject())
        for (const auto& [id, text] : v["bytes"].toObject()) {
            const QByteArray bytes = QByteArray::fromBase64(text.toString().toLatin1());
            // Goes into both maps: keptBytes_ is what saveKept writes, so bytes put only into the
            // other would be gone after the next save.
            keptBytes_.insert(id, bytes);
            attachmentBytes_.insert(id, bytes);
        }
    // Has to come before the read marks below, whose recount would otherwise be overwritten with
    // the earlier number.
    for (ChatConversation& c : conversations_) c.unreadCount = unread.value(c.id, c.unreadCount);
    if (v["marks"].isObject()) {
        for (const auto& [id, m] : v["marks"].toObject())
            keptMarks_.insert(id, ConversationMarks{m["pinned"].toBool(), m["archived"].toBool(), m["muted"].toBool(), m["markedUnread"].toBool()});
        applyKeptMarks();
    }
    if (v["blocked"].isArray())
        for (const json::Value& account : v["blocked"].toArray())
            if (account.isString() && !blocked_.contains(account.toString())) blocked_.push_back(account.toString());
    // A conversation read before the restart counts only what came after its mark.
    if (v["readMarks"].isObject())
        for (const auto& [id, mark] : v["readMarks"].toObject()) {
            const std::optional<qint64> seq = mark.toInt64();
            if (!seq) continue;
            // Stored before the recount, which looks the mark up in readMarks_ and takes 0 when
            // there is none.
            readMarks_.insert(id, *seq);
            recountUnread(id);
        }
}

// Counts afresh from the messages instead of adjusting the old number, so it can be repeated
// without drifting. The user's own messages never count, whatever their seq.
void MockChatRepository::recountUnread(const QString& conversationId) {
    const qint64 mark = readMarks_.value(conversationId, 0);
    qint64 unread = 0;
    for (const ChatMessage& m : messages_.value(conversationId))
        if (m.seq > mark && m.senderId != QString::fromLatin1(kMyUserId)) ++unread;
    for (ChatConversation& c : conversations_)
        if (c.id == conversationId) c.unreadCount = unread;
}

QCoro::Task<std::optional<QDateTime>> MockChatRepository::sentAtOf(QString conversationId, QString messageId) {
    co_await restoreKept();
    for (const ChatMessage& m : messages_.value(conversationId))
        if (m.id == messageId) co_return m.sentAt;
    co_return std::nullopt;
}

// Applies the change to the message in place, then records it for the next start. Returns a copy
// of the changed message, or nothing when the conversation or the id is unknown, in which case
// nothing is saved.
std::optional<ChatMessage> MockChatRepository::changeMessage(const QString& conversationId, const QString& messageId,
                                                             const std::function<void(ChatMessage&)>& change) {
    seed();
    for (ChatMessage& m : messages_[conversationId]) {
        if (m.id != messageId) continue;
        change(m);
        // a message the user sent is kept whole already; a sample one is kept as changed
        const auto same = [&](const ChatMessage& k) { return k.id == messageId && k.conversationId == conversationId; };
        // Looked up in the added messages first, then among samples changed before, so repeated
        // edits replace one entry instead of piling up.
        if (auto k = std::find_if(keptMessages_.begin(), keptMessages_.end(), same); k != keptMessages_.end()) {
            const qint64 keptSeq = k->seq;
            *k = m;
            // The kept copy keeps the seq it was stored with, since the list's number may have
            // been given anew by restoreKept.
            k->seq = keptSeq;
        } else if (auto c = std::find_if(keptChanged_.begin(), keptChanged_.end(), same); c != keptChanged_.end()) {
            *c = m;
        } else {
            keptChanged_.push_back(m);
        }
        saveKept();
        return m;
    }
    return std::nullopt;
}

// Moves every sample time by the same amount, which preserves the gaps between messages and the
// agreement between a thread and its list row.
void MockChatRepository::redateSamples(const QDateTime& start) {
    // Only the samples are here yet: the kept items join after this.
    // to the millisecond, so a restart shows exactly the times the first run showed
    const qint64 shift = samplesStart_.msecsTo(start);
    const auto move = [shift](std::optional<QDateTime>& at) {
        if (at) at = at->addMSecs(shift);
    };
    for (auto it = messages_.begin(); it != messages_.end(); ++it)
        for (ChatMessage& m : *it) {
            move(m.sentAt);
            move(m.editedAt);
        }
    for (ChatConversation& c : conversations_) {
        move(c.createdAt);
        move(c.updatedAt);
        if (c.lastMessage) move(c.lastMessage->createdAt);
    }
    // From here on saveKept writes the first run's start again. Otherwise each restart would store
    // its own later start and the samples would move with it.
    samplesStart_ = start;
}

// Writes the whole kept state as one text under one key, replacing what was there. Anything not
// yet restored would therefore be missing from the store afterwards. A new kept list needs its
// section both here and in restoreKept.
void MockChatRepository::saveKept() {
    if (!keepStore_) return;
    json::Array conversations, messages;
    for (const ChatConversation& c : keptConversations_) conversations.push_back(c.toJson());
    for (const ChatMessage& m : keptMessages_) messages.push_back(m.toJson());
    json::Array changed;
    for (const ChatMessage& m : keptChanged_) changed.push_back(m.toJson());
    json::Object readMarks;
    for (auto it = readMarks_.constBegin(); it != readMarks_.constEnd(); ++it) readMarks.insert(it.key(), json::Value(qint64(it.value())));
    json::Object bytes;
    // The bytes are held as Base64 because JSON strings carry text only; restoreKept decodes them.
    for (auto it = keptBytes_.constBegin(); it != keptBytes_.constEnd(); ++it)
        bytes.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    json::Array blocked;
    for (const QString& account : blocked_) blocked.push_back(account);
    json::Object marks;
    for (auto it = keptMarks_.constBegin(); it != keptMarks_.constEnd(); ++it)
        marks.insert(it.key(), json::Object{{QStringLiteral("pinned"), it->pinned},
                                            {QStringLiteral("archived"), it->archived},
                                            {QStringLiteral("muted"), it->muted},
                                            {QStringLiteral("markedUnread"), it->markedUnread}});
    const json::Object all{{QStringLiteral("conversations"), json::Value(std::move(conversations))},
                           {QStringLiteral("messages"), json::Value(std::move(messages))},
                           {QStringLiteral("samplesStart"), samplesStart_.toString(Qt::ISODateWithMs)},
                           {QStringLiteral("changed"), json::Value(std::move(changed))},
                           {QStringLiteral("bytes"), json::Value(std::move(bytes))},
                           {QStringLiteral("readMarks"), json::Value(std::move(readMarks))},
                           {QStringLiteral("marks"), json::Value(std::move(marks))},
                           {QStringLiteral("blocked"), json::Value(std::move(blocked))}};
    // The store writes in the order asked; nothing waits for it.
    auto t = keepStore_->write(kMockChatKeptKey, QString::fromUtf8(json::serialize(json::Value(all))));
    Q_UNUSED(t);
}

// Builds ids such as "m_mock_3". One counter serves all prefixes, so a conversation and a message
// never share a number. Both parts are read elsewhere: "_mock_" tells run-time messages from
// samples, and the number must stay last for restoreKept.
QString MockChatRepository::nextId(const char* prefix) {
    return QString::fromLatin1(prefix) + QStringLiteral("_mock_") + QString::number(++counter_);
}

// Adds a message from the user at the end of a conversation, overwriting any id, seq, sender and
// time it came with. It does not save; a caller that wants the message kept has to add the
// returned copy to keptMessages_ and call saveKept.
ChatMessage MockChatRepository::append(const QString& conversationId, ChatMessage m, const std::optional<QString>& replyTo) {
    seed();
    auto& list = messages_[conversationId];
    m.seq = highestSeqOf(list) + 1;
    m.id = nextId("m");
    m.conversationId = conversationId;
    m.senderId = QString::fromLatin1(kMyUserId);
    m.sentAt = QDateTime::currentDateTime();
    if (replyTo && !replyTo->isEmpty()) {
        // The id is set even if the quoted message is not in this conversation; the reply then
        // simply has no preview.
        m.replyToMessageId = replyTo;
        for (const auto& other : list) {
            if (other.id != *replyTo) continue;
            std::optional<QString> preview;
            // At most 120 characters of the trimmed text. A quoted message without a body still
            // gets a preview entry, with its sender and type but no text.
            if (other.body) preview = other.body->trimmed().left(120);
            m.replyTo = MessageReplyPreview{other.id, other.senderId, preview, other.type};
            break;
        }
    }
    list.push_back(m);
    noteLastMessage(m);
    return m;
}

// Changes the state in memory only. For a conversation with a deal known to world_, the next
// followWorldDeals can replace it, unless the state set is dealCompleted.
void MockChatRepository::setConversationState(const QString& conversationId, ChatConversationState state) {
    seed();
    for (ChatConversation& c : conversations_)
        if (c.id == conversationId) c.state = state;
}

// Makes m the conversation's last line without comparing seq, so it must be called with the newest
// message, after that message has its final id, seq and time.
void MockChatRepository::noteLastMessage(const ChatMessage& m) {
    for (ChatConversation& c : conversations_) {
        if (c.id != m.conversationId) continue;
        ChatLastMessage last;
        last.messageId = m.id;
        last.seq = m.seq;
        last.previewText = m.body;
        last.senderIsMe = m.senderId == QString::fromLatin1(kMyUserId);
        last.hasAttachments = m.hasAttachments();
        last.attachmentCount = qint64(m.attachments.size());
        last.createdAt = m.sentAt;
        c.lastMessage = last;
        c.updatedAt = m.sentAt;
        // Each call counts once more, so calling it twice for one message from the other side
        // would count that message twice.
        if (!last.senderIsMe) ++c.unreadCount;
        return;
    }
}

// Derives the chat state from the deal's current status on each fetch, so the chat needs no notice
// when a deal moves on. A conversation without a deal, a deal the world does not know and a status
// not listed below keep the state they have.
void MockChatRepository::followWorldDeals() {
    if (!world_) return;
    for (ChatConversation& c : conversations_) {
        // a finished deal chat stays finished whatever the deal's stage
        if (!c.tradeId || c.state == ChatConversationState::dealCompleted) continue;
        const std::optional<QString> wire = world_->dealStatus(*c.tradeId);
        if (!wire) continue;
        switch (trade_wire::statusFromWire(*wire)) {
        case TradeStatus::pendingAcceptance: c.state = ChatConversationState::hasDealChat; break;
        case TradeStatus::awaitingFunding: c.state = ChatConversationState::awaitingPayment; break;
        case TradeStatus::fundedAwaitingCommitment: c.state = ChatConversationState::fundsHeld; break;
        case TradeStatus::active: c.state = ChatConversationState::awaitingShipment; break;
        case TradeStatus::inDelivery:
        case TradeStatus::conditionProofSubmitted: c.state = ChatConversationState::awaitingReceiptConfirmation; break;
        case TradeStatus::disputed: c.state = ChatConversationState::disputeOpen; break;
        case TradeStatus::buyerConfirmed:
        case TradeStatus::completed: c.state = ChatConversationState::dealCompleted; break;
        default: break;
        }
    }
}

QCoro::Task<std::vector<ChatConversation>> MockChatRepository::fetchConversations() {
    auto restore = restoreKept();
    co_await std::move(restore);
    followWorldDeals();
    // Walks a copy because delivering an answer writes the new last line and unread count into
    // conversations_. This comes before the copy for the caller is made, so the list already shows
    // answers that fell due.
    for (const ChatConversation& c : std::vector<ChatConversation>(conversations_)) deliverDueReplies(c.id);
    std::vector<ChatConversation> out(conversations_);
    applyDealStates(out);
    // Works on out, so the stored conversations keep their texts and the next read can follow
    // another language.
    for (ChatConversation& c : out) followLanguage(c);
    sortAsTheServer(out);
    co_return out;
}

// Never fails on an unknown id: it returns an empty direct conversation with that id, which is not
// added to conversations_.
QCoro::Task<ChatConversation> MockChatRepository::fetchConversation(QString conversationId) {
    auto restore = restoreKept();
    co_await std::move(restore);
    followWorldDeals();
    for (const auto& c : conversations_)
        if (c.id == conversationId) {
            std::vector<ChatConversation> one{c};
            applyDealStates(one);
            followLanguage(one.front());
            co_return one.front();
        }
    ChatConversation blank;
    blank.id = conversationId;
    blank.type = ChatConversationType::normalDirect;
    blank.state = ChatConversationState::normal;
    co_return blank;
}

// Each call makes a new conversation, even for an account that already has one.
QCoro::Task<ChatConversation> MockChatRepository::createConversationWithPublicAccountIds(QStringList publicAccountIds) {
    auto restore = restoreKept();
    co_await std::move(restore);
    ChatConversation c;
    c.id = nextId("conv");
    c.type = ChatConversationType::normalDirect;
    c.state = ChatConversationState::normal;
    nameAfterFoundAccount(c, publicAccountIds);
    c.createdAt = c.updatedAt = QDateTime::currentDateTime();
    conversations_.insert(conversations_.begin(), c);
    // A second copy, as it was at creation. Later last lines go only to conversations_; after a
    // restart they are rebuilt from the kept messages.
    keptConversations_.push_back(c);
    saveKept();
    co_return c;
}

// Due answers are delivered first, so a caller that polls with since sees them in the same reply.
// since itself is excluded: 3 returns seq 4 and up. An unknown conversation gives an empty page.
QCoro::Task<ChatMessagesPage> MockChatRepository::fetchMessages(QString conversationId, std::optional<qint64> since) {
    auto restore = restoreKept();
    co_await std::move(restore);
    deliverDueReplies(conversationId);
    std::vector<ChatMessage> out;
    for (const auto& m : messages_.value(conversationId))
        if (!since || m.seq > *since) out.push_back(m);
    co_return mockPageOf(std::move(out), false);
}

QCoro::Task<ChatMessagesPage> MockChatRepository::fetchOlderMessages(QString conversationId, qint64 beforeSeq) {
    seed();
    std::vector<ChatMessage> below;
    for (const auto& m : messages_.value(conversationId))
        if (m.seq < beforeSeq) below.push_back(m);
    // Sorted before the cut, because the cut drops from the front and must remove the oldest.
    std::stable_sort(below.begin(), below.end(), [](const ChatMessage& a, const ChatMessage& b) { return a.seq < b.seq; });
    const bool more = below.size() > 50;
    // Keeps the 50 messages nearest to beforeSeq. With seq 1 to 120 and beforeSeq 121 it returns
    // 71 to 120 and reports more; asking again with 71 gives 21 to 70, and with 21 the last 20 and
    // no more.
    if (more) below.erase(below.begin(), below.end() - 50);
    co_return mockPageOf(std::move(below), more);
}

QCoro::Task<ChatMessage> MockChatRepository::sendTextMessage(QString conversationId, QString body,
                                                             std::optional<QString> replyToMessageId, std::optional<QString>) {
    auto restore = restoreKept();
    co_await std::move(restore);
    ChatMessage m;
    m.type = ChatMessageType::text;
    m.body = body;
    ChatMessage sent = append(conversationId, std::move(m), replyToMessageId);
    // Kept only after append, which gives the message its id, seq and time; restoring needs the id
    // to find later changes.
    keptMessages_.push_back(sent);
    saveKept();
    // Queues an answer only in a direct conversation whose account is not blocked; groups and deal
    // chats stay silent. The text is fixed in the language of this moment. The queue is not part
    // of saveKept, so an answer still waiting when the program ends is lost.
    for (const auto& c : conversations_)
        if (c.id == conversationId && c.type == ChatConversationType::normalDirect &&
            !(c.publicAccountId && blocked_.contains(*c.publicAccountId)))
            pendingReplies_.push_back({conversationId, QDateTime::currentDateTime().addMSecs(replyDelayMs_),
                                       mockText("Got it, thanks!", "تمام، وصلتني. شكراً!")});
    co_return sent;
}

QCoro::Task<QStringList> MockChatRepository::blockedAccounts() {
    auto restore = restoreKept();
    co_await std::move(restore);
    co_return QStringList(blocked_);  // a copy: the task's return would move from the member
}

QCoro::Task<> MockChatRepository::setBlocked(QString publicAccountId, bool blocked) {
    auto restore = restoreKept();
    co_await std::move(restore);
    // Asking for the state that already holds ends here, which keeps an account from being listed
    // twice and avoids a needless save.
    if (blocked == blocked_.contains(publicAccountId)) co_return;
    if (blocked) blocked_.push_back(publicAccountId);
    else blocked_.removeAll(publicAccountId);
    // an answer on its way from someone just blocked never comes
    if (blocked)
        std::erase_if(pendingReplies_, [&](const PendingReply& r) {
            // Waiting answers name a conversation, not an account, so the account is looked up
            // through it. A conversation without an account never matches. Unblocking later does
            // not bring removed answers back.
            for (const ChatConversation& c : conversations_)
                if (c.id == r.conversationId) return c.publicAccountId == publicAccountId;
            return false;
        });
    saveKept();
}

// Moves the answers that are due in this conversation from the queue into the thread; others stay
// queued. Each one goes through the same steps as a restored message: a seq behind the rest, then
// the list, the last line and the kept messages.
void MockChatRepository::deliverDueReplies(const QString& conversationId) {
    const QDateTime now = QDateTime::currentDateTime();
    for (auto it = pendingReplies_.begin(); it != pendingReplies_.end();) {
        if (it->conversationId != conversationId || it->due > now) {
            ++it;
            continue;
        }
        auto& list = messages_[conversationId];
        ChatMessage r = mockTextMessage(now, "", "", QString::fromLatin1(kPeerOneId), highestSeqOf(list) + 1, 0, it->text);
        r.id = nextId("m");
        r.conversationId = conversationId;
        // Dated when it was due, not when it was fetched, so a thread opened an hour later still
        // shows the answer shortly after the question.
        r.sentAt = it->due;
        list.push_back(r);
        noteLastMessage(r);
        keptMessages_.push_back(r);
        saveKept();
        // Erased last, since the text and due time are read from the entry above; erase returns
        // the next one, so the loop does not advance on this path.
        it = pendingReplies_.erase(it);
    }
}

// Shares append with sendTextMessage, so numbering and reply previews are the same, but it queues
// no answer and adds nothing to keptMessages_.
QCoro::Task<ChatMessage> MockChatRepository::sendSpecialMessage(QString conversationId, QString body, json::Object meta,
                                                                std::optional<QString> replyToMessageId, ChatMessageType type) {
    ChatMessage m;
    m.type = type;
    m.body = body;
    m.meta = meta;
    co_return append(conversationId, std::move(m), replyToMessageId);
}

QCoro::Task<ChatMarkReadResult> MockChatRepository::markConversationRead(QString conversationId,
                                                                         std::optional<qint64> throughSeq) {
    // the kept marks first, so this one is saved with them
    auto restore = restoreKept();
    co_await std::move(restore);
    const qint64 target = throughSeq.value_or(highestSeqOf(messages_.value(conversationId)));
    // The mark only moves forward: with 4 already read, a late request for 2 leaves it at 4.
    // Without throughSeq everything present counts as read, which is 0 for an empty conversation.
    const qint64 mark = std::max(readMarks_.value(conversationId, 0), target);
    readMarks_[conversationId] = mark;
    recountUnread(conversationId);
    for (ChatConversation& c : conversations_)
        if (c.id == conversationId) c.isMarkedUnread = false;
    saveKept();
    co_return ChatMarkReadResult{conversationId, mark, 0};
}

QCoro::Task<std::vector<ChatParticipant>> MockChatRepository::searchParticipants(QString query, int) {
    // Compares the whole query exactly, with no partial or case-blind match, and anything else
    // finds nobody. The result limit is ignored, as there is at most one hit.
    if (query != u"KX-N7R4HD" && query != u"+201000000678") co_return std::vector<ChatParticipant>{};
    ChatParticipant p;
    p.publicAccountId = QStringLiteral("KX-N7R4HD");
    // The demo account, named as everywhere else; not the signed-in person's placeholder name.
    p.safeName = p.displayName = mockText("Nour Hassan", "نور حسن");
    p.country = QStringLiteral("EG");
    p.accountType = QStringLiteral("PREMIUM");
    p.phoneMasked = QStringLiteral("+20 10•• ••• 678");
    co_return std::vector<ChatParticipant>{p};
}
