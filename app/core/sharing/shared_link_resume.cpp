/*
 * Takes the user on to a shared link: one held in the store is opened without asking, while one
 * found on the clipboard is first put into words and opened only after a yes.
 * maybeResumeSharedLink drives this, describeSharedLink names the link's target through the
 * lookups, and SharedLinkResumeDialog hands the answer back through a queued result. The page can
 * be destroyed while the coroutine is suspended, so it is held by QPointer and tested again after
 * the awaits that precede its use.
 */
#include "app/core/sharing/shared_link_resume.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/location_uri.h"
#include "app/core/router/route_table.h"
#include "app/core/sharing/shared_link_store.h"
#include "app/core/widgets/modal_overlay.h"

namespace {

// Set before the first await, so a second call that arrives while the first is suspended returns
// at once instead of asking twice.
bool resumeTried = false;

QString generic() { return tr2(QStringLiteral("صفحة على CorvelPay"), QStringLiteral("a page on Corvel Pay")); }

QCoro::Task<bool> confirmWithDialog(QPointer<QWidget> page, QString description) {
    if (!page) co_return false;
    auto* dialog = new SharedLinkResumeDialog(description, page->window());
    // close() then also deletes the dialog, so it must not be touched after the await. The answer
    // is already set by that time.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The question is the session's: a sign-out closes it, and a yes heard after it opens nothing.
    const quint64 session = ModalOverlay::session();
    dialog->open();
    const bool yes = co_await SharedLinkResumeDialog::answerOf(dialog);
    co_return yes && ModalOverlay::session() == session;
}

// No clipboard gives nothing and a clipboard without text gives an empty string;
// sharedLinkFromClipboard treats both as no link.
std::optional<QString> readSystemClipboard() {
    const QClipboard* c = QGuiApplication::clipboard();
    if (!c) return std::nullopt;
    return c->text();
}

QCoro::Task<QString> describeUnsafe(QUrl uri, SharedLinkLookups lookups) {
    // Accepts exactly 36 hex digits or hyphens, in any arrangement. Any other offer value never
    // reaches fetchReelDeal, and the link is described by its showroom instead.
    static const QRegularExpression offerId(QStringLiteral("\\A[0-9a-fA-F-]{36}\\z"));
    const QStringList segs = location_uri::pathSegments(uri);
    // value() gives an empty string for a missing segment, so a short path needs no bounds check
    // and ends in the generic words.
    const QString first = segs.value(0), second = segs.value(1);
    const auto query = location_uri::queryParameters(uri);
    if (first == QStringLiteral("showroom")) {
        const QString offer = query.value(QStringLiteral("offer"));
        if (offerId.match(offer).hasMatch() && lookups.fetchReelDeal) {
            auto fetching = lookups.fetchReelDeal(offer);
            if (auto deal = co_await std::move(fetching))
                co_return tr2(QStringLiteral("شراء «") + deal->title + QStringLiteral("» من ") + deal->sellerName,
                              QStringLiteral("buying «") + deal->title + QStringLiteral("» from ") + deal->sellerName);
        }
        // Also reached when the offer is malformed or has no deal. For example,
        // /showroom/abc?offer=1 skips the deal lookup and asks for the business name of "abc".
        if (!lookups.fetchShowroomBusinessName || second.isEmpty()) co_return generic();
        auto fetching = lookups.fetchShowroomBusinessName(second);
        const QString name = co_await std::move(fetching);
        co_return tr2(QStringLiteral("معرض ") + name, name + QStringLiteral("'s showroom"));
    }
    if (first == QStringLiteral("u")) {
        if (second.isEmpty()) co_return generic();
        const QString account = second.toUpper();
        QString name;
        if (lookups.fetchTrustDisplayName) {
            auto fetching = lookups.fetchTrustDisplayName(account);
            name = (co_await std::move(fetching)).trimmed();
        }
        // A missing lookup and a blank name both fall back to the account id, so /u/ab12 without a
        // name reads "AB12's trust record".
        if (name.isEmpty()) name = account;
        if (query.value(QStringLiteral("start")) == QStringLiteral("deal"))
            co_return tr2(QStringLiteral("صفقة مضمونة مع ") + name, QStringLiteral("a guaranteed deal with ") + name);
        co_return tr2(QStringLiteral("سجلّ ثقة ") + name, name + QStringLiteral("'s trust record"));
    }
    if (first == QStringLiteral("deal")) co_return tr2(QStringLiteral("دعوة إلى صفقة"), QStringLiteral("a deal invitation"));
    if (first == QStringLiteral("contract"))
        co_return tr2(QStringLiteral("دعوة إلى عقد"), QStringLiteral("a contract invitation"));
    co_return generic();
}

}  // namespace

// A throw inside describeUnsafe is kept in its task and rethrown by co_await. The await therefore
// has to stay inside the try; returning the task directly would let the error past the catch.
QCoro::Task<QString> describeSharedLink(QUrl uri, SharedLinkLookups lookups) {
    try {
        auto describing = describeUnsafe(std::move(uri), std::move(lookups));
        co_return co_await std::move(describing);
    } catch (...) {
        co_return generic();
    }
}

SharedLinkResumeDialog::SharedLinkResumeDialog(const QString& description, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("sharedLinkResumeDialog"));
    setModal(true);
    // Has to be set before the title label is made, because the label copies its text from
    // windowTitle().
    setWindowTitle(tr2(QStringLiteral("هل تريد إكمال ما بدأته؟"), QStringLiteral("Continue where you started?")));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("sharedLinkResumeTitle"));
    auto* body = new QLabel(tr2(QStringLiteral("وصلت إلى CorvelPay من رابط: ") + description +
                                    QStringLiteral(". هل نفتحه لك الآن؟"),
                                QStringLiteral("You came to Corvel Pay from a link: ") + description +
                                    QStringLiteral(". Open it now?")),
                            this);
    body->setObjectName(QStringLiteral("sharedLinkResumeBody"));
    body->setTextFormat(Qt::PlainText);  // the description holds names from the backend
    body->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    auto* no = new QPushButton(tr2(QStringLiteral("لا"), QStringLiteral("No")), this);
    no->setObjectName(QStringLiteral("sharedLinkResumeNo"));
    no->setFlat(true);
    auto* go = new QPushButton(tr2(QStringLiteral("نعم، افتحه"), QStringLiteral("Yes, open it")), this);
    go->setObjectName(QStringLiteral("sharedLinkResumeGo"));
    go->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(no);
    buttons->addWidget(go);
    layout->addWidget(title);
    layout->addWidget(body);
    layout->addLayout(buttons);
    connect(no, &QPushButton::clicked, this, [this] { answer(false); });
    connect(go, &QPushButton::clicked, this, [this] { answer(true); });
    connect(this, &QDialog::finished, this, [this] { answer(false); });  // Escape, close button
}

SharedLinkResumeDialog::~SharedLinkResumeDialog() {
    // Closed with its window: counts as "no", so a waiting resume never hangs; it goes on
    // from the event loop once the window is gone.
    answer_.set(false);
}

// The first answer wins. After a yes, close() rejects the visible dialog, finished fires and calls
// answer(false); the isSet() test stops that second call, so the yes stands and the signal is not
// emitted again.
void SharedLinkResumeDialog::answer(bool yes) {
    if (answer_.isSet()) return;
    answer_.set(yes);
    Q_EMIT answered(yes);
    close();
}

// Clears only the flag of this process. The clipboard mark lives in the store, so a test that
// wants the clipboard read again also needs a store without that mark.
void resetSharedLinkResumeForTests() { resumeTried = false; }

QCoro::Task<> maybeResumeSharedLink(QPointer<QWidget> page, SharedLinkResumeDeps deps) {
    if (resumeTried) co_return;
    resumeTried = true;
    try {
        // Without a store there is no record of the clipboard check either, so the clipboard is
        // left alone too.
        if (!deps.store) co_return;
        std::optional<QString> stored = co_await deps.store->read();
        // Only a shared-link location of the route table is followed; anything else in
        // the store is dropped.
        if (stored && !(isSharedLinkLocation(*stored) && deps.table && deps.table->isInAppLocation(*stored))) {
            co_await deps.store->clear();
            // A rejected location now counts as none, and the clipboard is still tried below.
            stored.reset();
        }
        if (stored) {
            // The link is used up before navigation, so it is dropped even if the page goes away
            // during these awaits. Marking the clipboard as well means that a later start does not
            // go on to ask about a clipboard link.
            co_await deps.store->clear();
            co_await deps.store->markClipboardChecked();
            if (page && deps.navigate) deps.navigate(*stored);
            co_return;
        }
        if (co_await deps.store->clipboardChecked()) co_return;
        co_await deps.store->markClipboardChecked();  // once per installation, whatever follows

        std::optional<QString> text;
        try {
            text = deps.readClipboard ? deps.readClipboard() : readSystemClipboard();
        } catch (...) {
            co_return;
        }
        // The page is tested here so that no lookup is started when there is nowhere to show the
        // question.
        const auto link = sharedLinkFromClipboard(text);
        if (!link || !page) co_return;
        auto describing = describeSharedLink(*link, deps.lookups);
        const QString description = co_await std::move(describing);
        // The lookups may have taken a while, and the dialog needs the page's window as its
        // parent.
        if (!page) co_return;
        auto asking = deps.confirm ? deps.confirm(page, description) : confirmWithDialog(page, description);
        const bool yes = co_await std::move(asking);
        // Here navigate receives the whole https link, percent-encoded, whereas a stored link
        // arrives as an in-app location such as /u/AB12; the callback has to accept both forms.
        if (yes && page && deps.navigate) deps.navigate(link->toString(QUrl::FullyEncoded));
    } catch (...) {
        // Never fails: the resume is only an offer.
    }
}
