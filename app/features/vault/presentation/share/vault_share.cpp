/*
 * Takes papers out of the vault as a share link, as temporary files or as plain note text.
 * vaultShareToApps and vaultSendToKnight both run vaultHandOff, which sends a list made purely of
 * notes as text and turns other lists into files after asking about a mark. The share sheet keeps
 * its choices in one VaultShareSheetState, from which vaultShareGo makes a link and
 * vaultShareSendFiles makes files. The work runs in coroutines, so widgets are held by QPointer
 * and tested again after a wait. Files go into a private folder that is removed once the system
 * share returns; files offered to an in-app chat are left to that side.
 */
#include "app/features/vault/presentation/share/vault_share.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/platform/incoming_share.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/share/vault_mark.h"
#include "app/platform/platform_providers.h"

// A folder gives its own name. Loose papers give their first three titles in list order, joined by
// the Arabic comma, so papers A to E read as A, B and C with the last two unmentioned. An empty
// list gives an empty title.
QString vaultShareTitle(const std::optional<VaultFolder>& folder, const std::vector<VaultItem>& items) {
    if (folder) return folder->name;
    QStringList titles;
    for (size_t i = 0; i < items.size() && i < 3; ++i) titles << items[i].title;
    return titles.join(QStringLiteral(u"، "));
}

// The link sits alone after the line break, so no quote mark or colon from the sentence runs into
// it.
QString vaultShareMessage(bool english, const QString& title, const QString& link) {
    if (english) return QLatin1Char('"') + title + QStringLiteral("\" from my Corvel vault:\n") + link;
    return QStringLiteral(u"«") + title + QStringLiteral(u"» من حافظتي على Corvel:\n") + link;
}

// Spaces around the password are dropped before it is used, so " ab " becomes "ab" and three
// spaces count as no password. Whoever opens the link has to type the trimmed form.
std::optional<QString> vaultSharePassword(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// Returns nothing while the whole selection fits: 30 papers give no text, 31 give "Only the first
// 30 of 31 papers go in one share". Both numbers go through vaultDigits, so they follow the
// language of the sentence.
std::optional<QString> vaultShareLimitText(int total) {
    if (total <= kVaultShareFileLimit) return std::nullopt;
    const bool ar = vaultArabic();
    const QString n = vaultDigits(kVaultShareFileLimit, ar), all = vaultDigits(total, ar);
    return tr2(QStringLiteral(u"تُرسل أوّل ") + n + QStringLiteral(u" ورقة من ") + all + QStringLiteral(u" في المرّة الواحدة"),
               QStringLiteral("Only the first ") + n + QStringLiteral(" of ") + all + QStringLiteral(" papers go in one share"));
}

// Joins the notes in the order given, with a blank line between them. A paper without its full
// note in hand is fetched by id, one after another, and a fetch that fails does not stop the rest.
QCoro::Task<QString> vaultNotesText(std::shared_ptr<VaultRepository> repo, std::vector<VaultItem> items) {
    QStringList parts;
    for (const VaultItem& i : items) {
        std::optional<QString> note = i.note;
        if (!note) {
            try {
                auto t = repo->item(i.id);
                note = (co_await std::move(t)).note;
            } catch (...) {
            }
        }
        // The fallback runs from the full note to the preview to an empty string. A part is added
        // for each paper even when it is empty, so the joined text can hold extra blank lines.
        parts << note.value_or(i.notePreview.value_or(QString()));
    }
    co_return parts.join(QStringLiteral("\n\n"));
}

// Failures are swallowed here because the callers start this without awaiting it, so nobody would
// be there to receive an exception. The items are taken by value for the same reason: the caller
// may finish first.
QCoro::Task<void> vaultMarkSent(di::ProviderContainer* container, std::vector<VaultItem> items) {
    QStringList ids;
    for (const VaultItem& i : items) ids << i.id;
    // Read before the wait, so that the code after it needs only this handle and not the
    // container.
    auto changed = container->read(vaultChangedProvider);
    try {
        auto t = container->read(vaultRepositoryProvider)->markSent(ids);
        co_await std::move(t);
        // Reached only when the repository accepted the change; after a failure listeners are not
        // told to look again.
        changed->bump();
    } catch (...) {
    }
}

// Collects the pages in the order they arrive by feeding the cursor of one page into the query for
// the next. An exception from the repository passes to the caller, and the pages gathered so far
// are lost with it.
QCoro::Task<std::vector<VaultItem>> vaultFolderItems(std::shared_ptr<VaultRepository> repo, QString folderId) {
    std::vector<VaultItem> all;
    VaultItemsQuery q;
    q.folderId = folderId;
    // The cap ends the loop even if a repository keeps handing out cursors; a folder longer than
    // 1000 pages would be cut there.
    for (int page = 0; page < 1000; ++page) {
        auto t = repo->items(q);
        const VaultItemsPage p = co_await std::move(t);
        all.insert(all.end(), p.items.begin(), p.items.end());
        // An empty page ends the walk even when it carries a cursor. Otherwise one of the two
        // cursors is enough to go on, since a page may continue by either.
        if (p.items.empty() || (!p.nextBefore && !p.nextOffset)) break;
        // Both cursors are overwritten, also with nothing, so a value from an earlier page cannot
        // linger in the query.
        q.before = p.nextBefore;
        q.offset = p.nextOffset;
    }
    co_return all;
}

// On success the folder belongs to the caller, who finds it through the path of a returned file
// and has to remove it or pass that duty on. On failure nothing is left for the caller to tidy.
QCoro::Task<QList<platform::SharedFile>> vaultTempFiles(di::ProviderContainer* container, std::vector<VaultItem> items,
                                                        std::optional<QString> markText) {
    // Both services are fetched before the first wait, so the loop and the clean-up work without
    // reading the container again.
    auto repo = container->read(vaultRepositoryProvider);
    auto files = container->read(platform::privateFilesProvider);
    const QString folder = files->makeFolder(QStringLiteral("corvel_vault_"));
    QList<platform::SharedFile> out;
    try {
        // Papers beyond the limit are skipped without an error: of 42, those at index 0 to 29 are
        // written. Telling the user is left to the callers, through vaultShareLimitText.
        for (size_t n = 0; n < items.size() && n < size_t(kVaultShareFileLimit); ++n) {
            const VaultItem& i = items[n];
            auto b = vaultItemBytes(repo, i.id, true);
            const QByteArray bytes = co_await std::move(b);
            // The outgoing type can differ from the stored one, so the file name and the shared
            // type below are both taken from this result and not from the paper.
            const auto [outBytes, mime] = vaultOutgoing(bytes, i, markText);
            const QString path = files->writeFile(folder, vaultFileName(i.title, mime), outBytes);
            // The name is read back from the path that writeFile returned, so it matches the file
            // as written.
            out.append({path, mime, QFileInfo(path).fileName()});
        }
    } catch (...) {
        // One paper that fails spoils the whole batch: the files already written go with the
        // folder, and the caller sees the original exception.
        files->remove(folder);
        throw;
    }
    co_return out;
}

namespace {
// Shows a notice over the window while vaultTempFiles works. An empty optional means the work
// failed and the user has already been told; callers just stop. The context must be alive at the
// call, because its window is used at once.
QCoro::Task<std::optional<QList<platform::SharedFile>>> vaultSharePreparing(QWidget* context, di::ProviderContainer* c,
                                                                            std::vector<VaultItem> items,
                                                                            std::optional<QString> mark) {
    QPointer<QWidget> alive(context);
    ModalOverlay* dialog = new ModalOverlay(context->window(), ModalOverlay::Placement::center, QColor::fromRgba(kDefaultBarrierColor));
    auto* panel = new QWidget;
    panel->setStyleSheet(QStringLiteral("background:%1;border-radius:16px;").arg(ChatAppColors::surface().name()));
    auto* col = new QVBoxLayout(panel);
    col->addWidget(vault_ui::label(tr2(QStringLiteral(u"يجهّز الملفّ…"), QStringLiteral(u"Preparing the file…")), 15, 600,
                                   ChatAppColors::textPrimary()));
    dialog->setPanel(panel);
    // Neither a tap outside nor Escape closes it: only the end of the work does.
    dialog->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    dialog->open();
    // The overlay may be gone before the work ends, for example with its window, so it is closed
    // through a guarded pointer.
    QPointer<ModalOverlay> dlg(dialog);
    std::optional<QList<platform::SharedFile>> result;
    try {
        auto t = vaultTempFiles(c, items, mark);
        result = co_await std::move(t);
    } catch (...) {
        if (alive) vaultFail(alive, std::current_exception());
    }
    // Placed after the catch so that success and failure both take the notice away.
    if (dlg) dlg->close(QVariant());
    co_return result;
}

// Shared body of the two send actions; `knight` picks the in-app offer over the system share.
// Without a container or with no papers it does nothing. The order matters: ask about the mark,
// write the files, mark the papers as sent, then hand on.
QCoro::Task<void> vaultHandOff(QWidget* context, std::vector<VaultItem> items, bool knight) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c || items.empty()) co_return;
    QPointer<QWidget> alive(context);
    // Tells after a wait whether the container still exists; `c` is a plain pointer and cannot
    // tell that itself.
    const di::LiveContainer live(c);
    bool allNotes = true;
    // A single paper that is not a note sends the whole list down the file route, notes included.
    for (const VaultItem& i : items) allNotes = allNotes && i.isNote();
    if (allNotes) {
        auto t = vaultNotesText(c->read(vaultRepositoryProvider), items);
        const QString text = co_await std::move(t);
        if (!live) co_return;
        // Started and not awaited, so the hand-off does not wait for the repository to answer.
        vaultMarkSent(c, items);
        if (knight) {
            c->read(incomingShareProvider.notifier)->offerText(text);
        } else if (alive) {
            auto s = c->read(platform::shareServiceProvider)->shareText(alive, text);
            co_await std::move(s);
        }
        co_return;
    }
    auto ask = askVaultMark(context, items);
    const std::optional<VaultMarkChoice> choice = co_await std::move(ask);
    // No choice means the question was dismissed, which cancels the whole action before a file is
    // written.
    if (!choice || !alive) co_return;
    if (const auto limit = vaultShareLimitText(int(items.size()))) showAppSnack(alive, *limit);
    auto prep = vaultSharePreparing(alive, c, items, choice->text);
    const std::optional<QList<platform::SharedFile>> files = co_await std::move(prep);
    // Failure was already reported by vaultSharePreparing, so this ends quietly.
    if (!files || files->isEmpty() || !live) co_return;
    vaultMarkSent(c, items);
    if (knight) {
        // The in-application sharing removes the files once they are sent or dropped.
        std::vector<IncomingShareFile> offer;
        for (const platform::SharedFile& f : *files) offer.push_back({f.path, f.name, f.mimeType});
        c->read(incomingShareProvider.notifier)->offerFiles(offer);
        if (alive)
            showAppSnack(alive, tr2(QStringLiteral(u"اختر المحادثة التي ترسل إليها"), QStringLiteral("Choose the chat to send it to")));
        co_return;
    }
    // Fetched before the share begins, so removing the files afterwards does not depend on the
    // container still being there.
    auto files2 = c->read(platform::privateFilesProvider);
    try {
        auto s = c->read(platform::shareServiceProvider)->shareFiles(alive, *files);
        co_await std::move(s);
    } catch (...) {
        // The error stops here and is not passed on, so control goes on to the removal below after
        // a failed share too.
        if (alive) vaultFail(alive, std::current_exception());
    }
    // Handed off: the private copies go.
    files2->remove(QFileInfo(files->front().path).absolutePath());
}
}  // namespace

QCoro::Task<void> vaultShareToApps(QWidget* context, std::vector<VaultItem> items) {
    auto t = vaultHandOff(context, std::move(items), false);
    co_await std::move(t);
}

QCoro::Task<void> vaultSendToKnight(QWidget* context, std::vector<VaultItem> items) {
    auto t = vaultHandOff(context, std::move(items), true);
    co_await std::move(t);
}

// Makes a link for exactly these papers, with no folder, no lifetime and no password, and puts the
// bare address on the clipboard without the message text. If the container goes away while the
// link is being made, the clipboard is left untouched.
QCoro::Task<void> vaultCopyLink(QWidget* context, std::vector<VaultItem> items) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c || items.empty()) co_return;
    QPointer<QWidget> alive(context);
    const di::LiveContainer live(c);
    QStringList ids;
    for (const VaultItem& i : items) ids << i.id;
    try {
        auto t = c->read(vaultRepositoryProvider)->createShare(ids, std::nullopt, std::nullopt, std::nullopt);
        const VaultShare share = co_await std::move(t);
        if (!live) co_return;
        c->read(platform::clipboardServiceProvider)->setText(share.url);
        if (alive) showAppSnack(alive, tr2(QStringLiteral(u"نُسخ الرابط"), QStringLiteral("Link copied")));
    } catch (...) {
        if (alive) vaultFail(alive, std::current_exception());
    }
}

// --- the share sheet ---

namespace {
// What the sheet has been told so far. It is held by shared_ptr from the click handlers and from
// running coroutines, so it outlives the widgets; that is why its widget members are QPointers and
// are tested before use.
struct VaultShareSheetState {
    // When set, links and files are made from the folder and `items` is not consulted for them.
    std::optional<VaultFolder> folder;
    std::vector<VaultItem> items;
    // Days the link lasts; empty means no end.
    std::optional<int> lifetime;
    // True from the start of one action until it fails or the sheet closes. It keeps a second
    // click from starting another.
    bool busy = false;
    QPointer<QLineEdit> password;
    QPointer<QProgressBar> bar;
    std::vector<QPointer<QPushButton>> buttons;
    void refresh() {
        if (bar) bar->setVisible(busy);
        for (auto& b : buttons)
            if (b) b->setEnabled(!busy);
    }
    // The sheet stays open for another try.
    void failed(QWidget* overlay, std::exception_ptr error) {
        // With the sheet gone there is no one to tell and nothing to enable again.
        if (!overlay) return;
        busy = false;
        refresh();
        vaultFail(overlay, error);
    }
};

// Makes the link first and then delivers it by `mode`; the unnamed last branch serves "other"
// through the system share. The sheet closes only after delivery went through, while an exception
// leads to failed(), which leaves it open.
QCoro::Task<void> vaultShareGo(QPointer<QWidget> overlay, std::shared_ptr<VaultShareSheetState> st, di::ProviderContainer* c,
                               QString mode) {
    if (st->busy) co_return;
    st->busy = true;
    st->refresh();
    try {
        // Either the ids or the folder id is given to createShare, not both: an absent list stands
        // for a folder share, while loose papers give a list.
        std::optional<QStringList> ids;
        if (!st->folder) {
            ids = QStringList();
            for (const VaultItem& i : st->items) *ids << i.id;
        }
        // Read before the wait, because the field may be destroyed while the link is being made.
        const std::optional<QString> password = vaultSharePassword(st->password ? st->password->text() : QString());
        auto t = c->read(vaultRepositoryProvider)
                     ->createShare(ids, st->folder ? std::optional<QString>(st->folder->id) : std::nullopt, st->lifetime, password);
        const VaultShare share = co_await std::move(t);
        // A living sheet also stands for a living container here, so this test has to come before
        // the reads of `c` below.
        if (!overlay) co_return;
        const QString message = vaultShareMessage(RuntimeLocalizations::isEnglish(), vaultShareTitle(st->folder, st->items), share.url);
        if (mode == QLatin1String("whatsapp")) {
            QUrl wa(QStringLiteral("https://wa.me/"));
            QUrlQuery q;
            // Encoded beforehand so that the title cannot break the query: "A & B" becomes
            // "A%20%26%20B", and its ampersand does not start a new parameter.
            q.addQueryItem(QStringLiteral("text"), QString::fromLatin1(QUrl::toPercentEncoding(message)));
            wa.setQuery(q);
            auto o = c->read(platform::systemOpenerProvider)->openLink(wa);
            // When the link could not be opened, the same message goes to the system share, so the
            // link just made is not wasted.
            if (co_await std::move(o) != platform::OpenOutcome::opened && overlay) {
                auto s = c->read(platform::shareServiceProvider)->shareText(overlay, message);
                co_await std::move(s);
            }
        } else if (mode == QLatin1String("knight")) {
            c->read(incomingShareProvider.notifier)->offerText(message);
        } else if (mode == QLatin1String("copy")) {
            c->read(platform::clipboardServiceProvider)->setText(share.url);
            if (overlay) showAppSnack(overlay, tr2(QStringLiteral(u"نُسخ الرابط"), QStringLiteral("Link copied")));
        } else {
            auto s = c->read(platform::shareServiceProvider)->shareText(overlay, message);
            co_await std::move(s);
        }
        if (!overlay) co_return;
        // The message carries the link but not the password, so the sender has to pass it on
        // separately.
        if (password)
            showAppSnack(overlay, tr2(QStringLiteral(u"أخبر من تشاركه بكلمة السرّ"), QStringLiteral("Tell them the password")));
        // The cast gives null when the sheet was built without an overlay, since the guard then
        // points at the sheet's own root; nothing is closed in that case.
        if (auto* m = qobject_cast<ModalOverlay*>(overlay.data())) m->close(true);
    } catch (...) {
        st->failed(overlay, std::current_exception());
    }
}

// Sends the papers themselves, without a mark and without making a link, so the lifetime and
// password are ignored. A folder is first read in full, and only then is the file limit applied.
QCoro::Task<void> vaultShareSendFiles(QPointer<QWidget> overlay, std::shared_ptr<VaultShareSheetState> st, di::ProviderContainer* c) {
    if (st->busy) co_return;
    st->busy = true;
    st->refresh();
    const di::LiveContainer live(c);
    try {
        std::vector<VaultItem> items = st->items;
        if (st->folder) {
            auto t = vaultFolderItems(c->read(vaultRepositoryProvider), st->folder->id);
            items = co_await std::move(t);
            if (!live) co_return;
        }
        if (overlay)
            if (const auto limit = vaultShareLimitText(int(items.size()))) showAppSnack(overlay, *limit);
        auto t = vaultTempFiles(c, items, std::nullopt);
        const QList<platform::SharedFile> files = co_await std::move(t);
        if (!live) co_return;
        if (!files.isEmpty()) {
            auto privateFiles = c->read(platform::privateFilesProvider);
            // vaultTempFiles puts its files into one folder, so the first path is enough to find
            // what has to be removed.
            const QString folder = QFileInfo(files.front().path).absolutePath();
            try {
                auto s = c->read(platform::shareServiceProvider)->shareFiles(overlay, files);
                co_await std::move(s);
            } catch (...) {
                privateFiles->remove(folder);  // a failed hand-off leaves no copies either
                throw;
            }
            privateFiles->remove(folder);
        }
        // Also reached when there was nothing to send, as with an empty folder: the sheet then
        // closes without a share.
        if (auto* m = qobject_cast<ModalOverlay*>(overlay.data())) m->close(true);
    } catch (...) {
        st->failed(overlay, std::current_exception());
    }
}
}  // namespace

// Builds the sheet without showing it. The container is kept by address, so it has to outlive the
// sheet; folder and items are copied into the shared state.
QWidget* buildVaultShareSheet(QWidget* overlay, di::ProviderContainer& container, std::optional<VaultFolder> folder,
                              std::vector<VaultItem> items) {
    auto st = std::make_shared<VaultShareSheetState>();
    st->folder = folder;
    st->items = items;
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("vaultShareSheet"));
    auto* col = new QVBoxLayout(root);
    col->setContentsMargins(20, 0, 20, 20);
    col->addWidget(vault_ui::handle());
    auto* title = vault_ui::label(vaultShareTitle(folder, items), 16, 700, ChatAppColors::textPrimary());
    static_cast<QLabel*>(title)->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto* bar = new QProgressBar;
    // Equal ends make Qt draw a bar that moves without showing progress, as the length of the work
    // is not known.
    bar->setRange(0, 0);
    bar->setFixedHeight(4);
    bar->setTextVisible(false);
    st->bar = bar;
    col->addWidget(bar);
    // Without an overlay the sheet guards itself, so the handlers still have a live widget to test
    // and to show messages on.
    QPointer<QWidget> ov(overlay ? overlay : root);
    di::ProviderContainer* c = &container;
    auto* row = new QHBoxLayout;
    // The `mode` strings are what vaultShareGo compares against; a word it does not know falls
    // through to the system share.
    const struct {
        const char* key;
        const char16_t* ar;
        const char* en;
        const char* mode;
        QRgb color;
    } modes[] = {{"vaultShareWhatsapp", u"واتساب", "WhatsApp", "whatsapp", 0xFF25D366},
                 {"vaultShareKnight", u"فارس في Corvel", "A Corvel knight", "knight", 0xFFAF8B3A},
                 {"vaultShareCopy", u"انسخ الرابط", "Copy link", "copy", 0xFF3B82F6},
                 {"vaultShareOther", u"تطبيق آخر", "Another app", "other", 0xFF6B7280}};
    for (const auto& m : modes) {
        auto* b = new QPushButton(tr2(QString::fromUtf16(m.ar), QString::fromLatin1(m.en)));
        b->setObjectName(QString::fromLatin1(m.key));
        b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:14px;padding:12px 6px;}"
                                        "QPushButton:disabled{background:#555;}")
                             .arg(fillUnder(QColor::fromRgba(m.color), Qt::white).name()));
        const QString mode = QString::fromLatin1(m.mode);
        QObject::connect(b, &QPushButton::clicked, root, [ov, st, c, mode] { vaultShareGo(ov, st, c, mode); });
        // Registered so that refresh() can disable it during an action; a button left out of this
        // list would stay clickable.
        st->buttons.push_back(b);
        row->addWidget(b);
    }
    col->addLayout(row);
    auto* optionsButton = new QPushButton(tr2(QStringLiteral(u"خيارات الرابط"), QStringLiteral("Link options")));
    optionsButton->setObjectName(QStringLiteral("vaultShareOptions"));
    vault_ui::styleLinkButton(optionsButton);
    col->addWidget(optionsButton);
    auto* options = new QWidget;
    auto* oc = new QVBoxLayout(options);
    oc->setContentsMargins(0, 0, 0, 0);
    oc->addWidget(vault_ui::label(tr2(QStringLiteral(u"مدّة الرابط"), QStringLiteral("Link lasts")), 13, 600, ChatAppColors::textSecondary()));
    auto* chips = new QHBoxLayout;
    auto* group = new QButtonGroup(options);
    const struct {
        int days;
        const char16_t* ar;
        const char* en;
    } lifetimes[] = {{0, u"بلا مدّة", "No end"}, {1, u"يوم", "One day"}, {7, u"أسبوع", "One week"}, {30, u"شهر", "One month"}};
    for (const auto& l : lifetimes) {
        auto* chip = new QPushButton(tr2(QString::fromUtf16(l.ar), QString::fromLatin1(l.en)));
        chip->setObjectName(QStringLiteral("vaultShareLife-%1").arg(l.days));
        chip->setCheckable(true);
        // "No end" starts checked to agree with the empty lifetime in the fresh state.
        chip->setChecked(l.days == 0);
        // A button group is exclusive by default, so checking one chip unchecks the others.
        group->addButton(chip);
        const int days = l.days;
        QObject::connect(chip, &QPushButton::clicked, root, [st, days] {
            // Zero days is how the table spells "no end"; it is stored as an empty value, while 7
            // is stored as 7.
            st->lifetime = days == 0 ? std::nullopt : std::optional<int>(days);
        });
        chips->addWidget(chip);
    }
    oc->addLayout(chips);
    auto* password = new QLineEdit;
    password->setObjectName(QStringLiteral("vaultSharePassword"));
    password->setPlaceholderText(tr2(QStringLiteral(u"كلمة سرّ (اختياريّ)"), QStringLiteral("Password (optional)")));
    password->setMaxLength(64);
    // Obscured, with a toggle to show what was typed.
    password->setEchoMode(QLineEdit::Password);
    vault_ui::styleField(password);
    st->password = password;
    auto* pwRow = new QHBoxLayout;
    pwRow->addWidget(password, 1);
    auto* showPw = new QPushButton(tr2(QStringLiteral(u"أظهر"), QStringLiteral("Show")));
    showPw->setObjectName(QStringLiteral("vaultSharePasswordShow"));
    showPw->setCheckable(true);
    QObject::connect(showPw, &QPushButton::toggled, password, [password, showPw](bool on) {
        password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
        showPw->setText(on ? tr2(QStringLiteral(u"أخفِ"), QStringLiteral("Hide")) : tr2(QStringLiteral(u"أظهر"), QStringLiteral("Show")));
    });
    pwRow->addWidget(showPw);
    oc->addLayout(pwRow);
    options->setVisible(false);
    col->addWidget(options);
    QObject::connect(optionsButton, &QPushButton::clicked, options, [options] { options->setVisible(!options->isVisible()); });
    auto* sendFile = new QPushButton(tr2(QStringLiteral(u"أرسل الملفّ نفسه"), QStringLiteral("Send the file itself")));
    sendFile->setObjectName(QStringLiteral("vaultShareSendFile"));
    vault_ui::styleLinkButton(sendFile);
    st->buttons.push_back(sendFile);
    QObject::connect(sendFile, &QPushButton::clicked, root, [ov, st, c] { vaultShareSendFiles(ov, st, c); });
    col->addWidget(sendFile);
    // The captured pointer keeps the shared state alive for as long as the root widget exists.
    QObject::connect(root, &QObject::destroyed, root, [st] {});
    // Run once at the end so that the bar starts hidden, as `busy` is still false.
    st->refresh();
    return root;
}

QCoro::Task<void> showVaultShareSheet(QWidget* context, std::optional<VaultFolder> folder, std::vector<VaultItem> items) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return;
    // Captures copies, so the builder does not depend on this coroutine's parameters when it is
    // called.
    AppSheetBuilder build = [c, folder, items](ModalOverlay* sheet) { return buildVaultShareSheet(sheet, *c, folder, items); };
    auto t = showAppBottomSheet(context, build, ChatAppColors::background());
    co_await std::move(t);
}
