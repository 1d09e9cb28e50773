/*
 * Shows two bottom sheets, one to choose a conversation and one to choose a phone contact, and
 * answers the choice or nullopt. Both build the same stacked layout, start a load that isn't
 * awaited, and switch the stack between busy, message and list pages as it ends. The sheet closes
 * with just a row number; the entry is then looked up in data held by shared_ptr, which the load,
 * the click handler and the awaiting function share. List rows must therefore keep the order of
 * that shared data.
 */
#include "app/features/chat/presentation/conversation/chat_picker_sheets.h"
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"

// Copies into a new vector, so the caller's list stays whole. An empty input, or one of deal chats
// alone, gives an empty result, which forwardPickerLoad turns into a message.
std::vector<ChatConversation> chatForwardTargets(const std::vector<ChatConversation>& all) {
    std::vector<ChatConversation> out;
    for (const auto& c : all)
        if (c.type != ChatConversationType::dealChat) out.push_back(c);
    return out;
}

QList<platform::ContactPhoneEntry> filterChatContactEntries(const QList<platform::ContactPhoneEntry>& entries,
                                                            const QString& query) {
    // Lower-casing both the query and the label makes name matches ignore case: " SAR " becomes
    // "sar" and finds "Sara". Both phone forms are tried, so digits typed in either spelling
    // match.
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return entries;
    QList<platform::ContactPhoneEntry> out;
    for (const auto& e : entries)
        if (e.label.toLower().contains(q) || e.normalized.contains(q) || e.raw.contains(q)) out << e;
    return out;
}

// Cuts at a grapheme boundary, not after one QChar, so a letter with a combining mark or an emoji
// stored as a surrogate pair isn't split. For example " sara " is trimmed and gives "S".
QString chatContactAvatarText(const QString& label) {
    const QString t = label.trimmed();
    if (t.isEmpty()) return QStringLiteral("#");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, t);
    const qsizetype end = finder.toNextBoundary();
    // toNextBoundary returns -1 when it finds no boundary; one QChar is taken then.
    return t.left(end > 0 ? end : 1).toUpper();
}

namespace {

// Raw pointers into one widget tree: the other parts live below box, so they are valid just as
// long as box is. Code that runs after a wait must check a QPointer to box before using them.
// Stack pages are numbered in the order they are added: 0 busy, 1 message with retry, 2 list.
struct PickerSheetParts {
    QWidget* box;
    QStackedWidget* stack;
    QLabel* message;
    QPushButton* retry;
    QListWidget* list;
};

// box is made without a parent and is returned to the sheet by the builder that calls this. The
// heading sits at layout index 0 and the stack at 1, which the contact sheet relies on to place
// its search field.
PickerSheetParts pickerSheetParts(const QString& title, const QString& key) {
    PickerSheetParts p;
    p.box = new QWidget();
    p.box->setObjectName(key);
    auto* l = new QVBoxLayout(p.box);
    l->setContentsMargins(16, 16, 16, 16);
    l->addWidget(chat_ui::heading(title, p.box));
    p.stack = new QStackedWidget(p.box);
    auto* busy = new QLabel(QStringLiteral("…"), p.stack);
    busy->setAlignment(Qt::AlignCenter);
    p.stack->addWidget(busy);
    auto* messagePage = new QWidget(p.stack);
    auto* ml = new QVBoxLayout(messagePage);
    p.message = chat_ui::body(QString(), messagePage);
    p.message->setAlignment(Qt::AlignCenter);
    p.retry = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), messagePage);
    p.retry->setFlat(true);
    ml->addWidget(p.message);
    ml->addWidget(p.retry, 0, Qt::AlignHCenter);
    p.stack->addWidget(messagePage);
    p.list = new QListWidget(p.stack);
    p.list->setFrameShape(QFrame::NoFrame);
    p.list->setStyleSheet(QStringLiteral("QListWidget{background:transparent;color:%1}QListWidget::item{padding:10px;border-bottom:1px solid %2}")
                              .arg(ChatAppColors::textPrimary().name(), ChatAppColors::divider().name()));
    p.stack->addWidget(p.list);
    p.box->setMinimumHeight(320);
    l->addWidget(p.stack, 1);
    return p;
}

// Makes one attempt to fill the list and answered; it runs when the sheet is built and again for
// each press of retry. Its arguments are taken by value because the coroutine can go on after its
// caller has returned.
QCoro::Task<> forwardPickerLoad(QPointer<QWidget> box, PickerSheetParts parts, std::shared_ptr<ChatRepository> repo,
                                std::shared_ptr<std::vector<ChatConversation>> answered) {
    parts.stack->setCurrentIndex(0);
    std::vector<ChatConversation> targets;
    bool failed = false;
    try {
        auto t = repo->fetchConversations();
        targets = chatForwardTargets(co_await std::move(t));
    } catch (...) {
        // The failure is only noted here. The widgets may be gone after the wait, so nothing is
        // drawn before the box check below.
        failed = true;
    }
    if (!box) co_return;
    if (failed || targets.empty()) {
        parts.message->setText(failed ? tr2(QStringLiteral("تعذّر تحميل المحادثات. حاول مرة أخرى."), QStringLiteral("Couldn't load conversations. Try again."))
                                      : tr2(QStringLiteral("لا توجد محادثات متاحة لإعادة التوجيه."), QStringLiteral("No conversations available to forward to.")));
        // Retry is offered after a failure only; an empty answer gets the same page without the
        // button.
        parts.retry->setVisible(failed);
        parts.stack->setCurrentIndex(1);
        co_return;
    }
    parts.list->clear();
    // Row n is made from targets[n], and the same vector then becomes answered, so a clicked row
    // can index it. Nothing is awaited between the two steps, so no click can arrive while they
    // differ.
    for (const ChatConversation& c : targets) {
        auto* item = new QListWidgetItem(symbols::icon(u"person", ChatAppColors::textSecondary()), chatConversationTitle(c), parts.list);
        item->setData(Qt::UserRole, c.id);
        item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("chatForwardTarget_") + c.id);
    }
    *answered = std::move(targets);
    parts.stack->setCurrentIndex(2);
}

// A failure and an empty address book end alike: entries is empty and the message page shows
// without retry. On success no rows are added here; switching to page 2 emits currentChanged, and
// the handler in showChatContactPickerSheet fills the list.
QCoro::Task<> contactPickerLoad(QPointer<QWidget> box, PickerSheetParts parts, std::shared_ptr<platform::ContactsDirectory> dir,
                                std::shared_ptr<QList<platform::ContactPhoneEntry>> entries) {
    try {
        auto t = dir->listContactPhones();
        *entries = co_await std::move(t);
    } catch (...) {
        entries->clear();
    }
    if (!box) co_return;
    if (entries->isEmpty()) {
        parts.message->setText(tr2(QStringLiteral("لا توجد جهات اتصال متاحة. تأكّد من السماح للتطبيق بالوصول إلى جهات الاتصال من إعدادات الهاتف."),
                                   QStringLiteral("No contacts available. Make sure the app is allowed to access your contacts in phone settings.")));
        parts.retry->hide();
        parts.stack->setCurrentIndex(1);
        co_return;
    }
    parts.stack->setCurrentIndex(2);
}

// Redraws the rows for one filter result. Callers pass shownNow itself, so a row number and an
// index into shownNow name the same contact.
void contactPickerShow(const PickerSheetParts& parts, const QList<platform::ContactPhoneEntry>& shown) {
    parts.list->clear();
    if (shown.isEmpty()) {
        parts.message->setText(tr2(QStringLiteral("لا نتائج"), QStringLiteral("No results")));
        parts.retry->hide();
        parts.stack->setCurrentIndex(1);
        return;
    }
    // U+2066 and U+2069 isolate the phone number as left-to-right text, so a leading plus sign and
    // digit groups keep their order in a right-to-left row.
    for (const auto& e : shown)
        new QListWidgetItem(chatContactAvatarText(e.label) + QStringLiteral("   ") + e.label + QStringLiteral("\n") +
                                QChar(0x2066) + e.raw + QChar(0x2069),
                            parts.list);
    // The page is switched after the rows are in, so the currentChanged handler finds a filled
    // list and doesn't put all contacts back.
    parts.stack->setCurrentIndex(2);
}

}  // namespace

QCoro::Task<std::optional<ChatConversation>> showChatForwardPicker(QWidget* context, di::ProviderContainer* container) {
    if (!container) co_return std::nullopt;
    auto repo = container->read(chatRepositoryProvider);
    auto answered = std::make_shared<std::vector<ChatConversation>>();
    auto sheet = showAppBottomSheet(
        context,
        [repo, answered](ModalOverlay* overlay) -> QWidget* {
            PickerSheetParts parts =
                pickerSheetParts(tr2(QStringLiteral("إعادة التوجيه إلى…"), QStringLiteral("Forward to…")), QStringLiteral("chatForwardPicker"));
            QPointer<QWidget> box(parts.box);
            QPointer<ModalOverlay> sheetPtr(overlay);
            QObject::connect(parts.retry, &QPushButton::clicked, parts.box, [box, parts, repo, answered] {
                auto t = forwardPickerLoad(box, parts, repo, answered);
                Q_UNUSED(t);
            });
            QObject::connect(parts.list, &QListWidget::itemClicked, parts.list, [sheetPtr, answered, list = parts.list](QListWidgetItem* item) {
                const int row = list->row(item);
                if (sheetPtr && row >= 0 && row < int(answered->size())) sheetPtr->close(row);
            });
            auto t = forwardPickerLoad(box, parts, repo, answered);
            Q_UNUSED(t);
            return parts.box;
        },
        ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(sheet);
    if (!v) co_return std::nullopt;
    const int row = v->toInt();
    // at() throws for an index out of range, so such a row counts as no choice.
    if (row < 0 || row >= int(answered->size())) co_return std::nullopt;
    co_return std::as_const(answered->at(std::size_t(row)));
}

QCoro::Task<std::optional<platform::ContactPhoneEntry>> showChatContactPickerSheet(QWidget* context,
                                                                                   di::ProviderContainer* container) {
    if (!container) co_return std::nullopt;
    auto dir = container->read(platform::contactsDirectoryProvider);
    // entries holds the whole address book and shownNow the rows on screen. Each new query filters
    // the whole set, while clicks and the result use the filtered one. With Ali, Sara and Samir
    // and the query "sa", row 0 is Sara in shownNow but Ali in entries.
    auto entries = std::make_shared<QList<platform::ContactPhoneEntry>>();
    auto shownNow = std::make_shared<QList<platform::ContactPhoneEntry>>();
    auto sheet = showAppBottomSheet(
        context,
        [dir, entries, shownNow](ModalOverlay* overlay) -> QWidget* {
            PickerSheetParts parts = pickerSheetParts(tr2(QStringLiteral("اختر جهة اتصال"), QStringLiteral("Choose a contact")),
                                                      QStringLiteral("chatContactPicker"));
            auto* search = new QLineEdit(parts.box);
            search->setPlaceholderText(tr2(QStringLiteral("ابحث بالاسم أو الرقم"), QStringLiteral("Search by name or number")));
            // Index 1 puts the field between the heading and the stack. The cast holds because
            // pickerSheetParts gives box a QVBoxLayout.
            static_cast<QVBoxLayout*>(parts.box->layout())->insertWidget(1, search);
            QObject::connect(search, &QLineEdit::textChanged, parts.box, [parts, entries, shownNow](const QString& text) {
                // With no contacts loaded, filtering would replace the busy page or the access
                // message with "No results".
                if (entries->isEmpty()) return;
                *shownNow = filterChatContactEntries(*entries, text);
                contactPickerShow(parts, *shownNow);
            });
            QPointer<ModalOverlay> sheetPtr(overlay);
            QObject::connect(parts.list, &QListWidget::itemClicked, parts.list, [sheetPtr, shownNow, list = parts.list](QListWidgetItem* item) {
                const int row = list->row(item);
                if (sheetPtr && row >= 0 && row < shownNow->size()) sheetPtr->close(row);
            });
            QPointer<QWidget> box(parts.box);
            auto t = contactPickerLoad(box, parts, dir, entries);
            Q_UNUSED(t);
            QObject::connect(parts.stack, &QStackedWidget::currentChanged, parts.box, [parts, entries, shownNow](int index) {
                // Does the first fill when the load switches to the list. A switch made by
                // contactPickerShow is left out because it has already added rows. The call below
                // asks for page 2 while it is current, which emits no further signal.
                if (index == 2 && shownNow->isEmpty() && !entries->isEmpty() && parts.list->count() == 0) {
                    *shownNow = *entries;
                    contactPickerShow(parts, *shownNow);
                }
            });
            return parts.box;
        },
        ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(sheet);
    if (!v) co_return std::nullopt;
    const int row = v->toInt();
    if (row < 0 || row >= shownNow->size()) co_return std::nullopt;
    co_return shownNow->at(row);
}
