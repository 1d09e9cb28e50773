/*
 * Turns files from the picker, a share or a chat into drafts, looks for copies already in the
 * vault, and takes the user through naming and saving them. showVaultAddFlow asks for a source and
 * vaultSaveShared starts from a payload; notes branch off to the note screen, while files from
 * both become VaultDraft values and meet in vaultAddReview. That step hashes and marks the drafts,
 * then opens the save sheet for one draft or the batch screen for several. The save sheet's
 * callbacks and coroutines share one VaultSaveSheetState, and its refresh function redraws the
 * controls from that state. Widgets can be destroyed during an await, so they are held by QPointer
 * and checked again after it.
 */
#include "app/features/vault/presentation/add/vault_add_flow.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>
#include <map>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/platform/incoming_share.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_batch_save.h"
#include "app/features/vault/presentation/add/vault_note_screen.h"
#include "app/features/vault/presentation/share/vault_mark.h"
#include "app/platform/platform_providers.h"

// The digest is lowercase hex, 64 characters long. vaultMarkDuplicates compares it as a plain
// string with the sha256 of the repository's answers, so a change of form here would stop matches
// from being found.
QString vaultSha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The limit is inclusive: a buffer of exactly kVaultHashWorkerBytes goes to the worker, and one
// byte less is hashed on the calling thread.
bool vaultHashesOnWorker(qint64 size) { return size >= kVaultHashWorkerBytes; }

QCoro::Task<QString> vaultHash(QByteArray bytes) {
    if (!vaultHashesOnWorker(bytes.size())) co_return vaultSha256Of(bytes);
    // The worker gets its own copy: the caller's buffer may change meanwhile.
    QByteArray copy(bytes.constData(), bytes.size());
    // The lambda captures the copy by value, so the job owns what it reads even if the coroutine's
    // own variables go away first.
    QFuture<QString> job = QtConcurrent::run([copy] { return vaultSha256Of(copy); });
    const QString digest = co_await job;
    co_return digest;
}

// Scales both sides by one factor so that the longer one fits kVaultMaxPictureSide. A picture
// whose longer side is twice the limit gets a scale of 0.5 and both sides halve; one within the
// limit keeps a scale of 1.0, so small pictures are not enlarged.
QSize vaultPreparedSize(QSize size) {
    const int longer = qMax(size.width(), size.height());
    const double scale = longer > kVaultMaxPictureSide ? double(kVaultMaxPictureSide) / longer : 1.0;
    return {vaultRound(size.width() * scale), vaultRound(size.height() * scale)};
}

// Tries to shrink a picture to a JPEG and falls back to the input bytes and type whenever that
// does not work out: unknown size, empty result, no gain, or an exception. The caller therefore
// always gets something to save, and a picture the encoder cannot handle does not stop the add.
VaultPrepared vaultPrepareImage(const platform::ImageEncoder& encoder, const QByteArray& bytes, const QString& mime) {
    const VaultPrepared unchanged{bytes, mime};
    try {
        const QSize s = encoder.imageSize(bytes);
        if (s.width() <= 0 || s.height() <= 0) return unchanged;
        const QByteArray jpeg = encoder.encodeJpeg(bytes, vaultPreparedSize(s), 85);
        if (jpeg.isEmpty()) return unchanged;
        // A JPEG is replaced only by a smaller one. If 900 KB re-encodes to 950 KB the original
        // stays, at its full dimensions too. Other image types skip this test and become JPEG even
        // when the result is larger.
        if (mime == QLatin1String("image/jpeg") && jpeg.size() >= bytes.size()) return unchanged;
        return {jpeg, QStringLiteral("image/jpeg")};
    } catch (...) {
        return unchanged;
    }
}

namespace {
// The comparison is exact, so a type in other letter case or with parameters after it is not known
// here, and vaultDraftFromChat then turns to the file name.
bool vaultAddKnownType(const QString& mime) {
    for (const auto& [m, ext] : vaultFileTypes())
        if (m == mime) return true;
    return false;
}

// Builds the draft that both the picker and the chat or share routes end with. Images are prepared
// and given a thumbnail; other types pass through with their bytes unchanged and no thumbnail.
VaultDraft vaultAddDraftOf(const platform::ImageEncoder& encoder, QByteArray bytes, QString mime, QString name,
                           QString source) {
    VaultDraft d;
    if (mime.startsWith(QLatin1String("image/"))) {
        // Bytes and type are taken from the result together, because a PNG may come back as JPEG
        // and contentType must describe the bytes that are stored. The thumbnail is made
        // afterwards, from the prepared bytes.
        VaultPrepared p = vaultPrepareImage(encoder, bytes, mime);
        bytes = p.bytes;
        mime = p.mime;
        d.thumb = vaultThumb(encoder, bytes);
    }
    // PDF thumbnails come from the vault's PDF rasteriser, which fills out-of-date ones later.
    d.bytes = std::move(bytes);
    d.contentType = std::move(mime);
    d.name = std::move(name);
    d.source = std::move(source);
    return d;
}
}  // namespace

// A declared type wins when the vault's table knows it; otherwise the file name decides. For
// example, "application/octet-stream", if absent from the table, with the name "scan.pdf" is
// judged by the name. With neither usable there is no draft, and vaultSaveShared counts that as a
// wrong type.
std::optional<VaultDraft> vaultDraftFromChat(const platform::ImageEncoder& encoder, const QByteArray& bytes,
                                             const std::optional<QString>& fileName,
                                             const std::optional<QString>& contentType, const QString& source) {
    std::optional<QString> type;
    if (contentType && vaultAddKnownType(*contentType))
        type = *contentType;
    else if (fileName)
        type = vaultTypeFromName(*fileName);
    if (!type) return std::nullopt;
    return vaultAddDraftOf(encoder, bytes, *type, fileName ? vaultBaseName(*fileName) : QString(), source);
}

// Keeps the order of the picked files and skips the ones it cannot take, adding each skipped file
// to exactly one counter in `refused`. The counters are added to, not reset, so the caller passes
// in a fresh VaultRefusals.
std::vector<VaultDraft> vaultDraftsFromPicked(const platform::ImageEncoder& encoder,
                                              const QList<platform::PickedFile>& files, const QString& source,
                                              VaultRefusals& refused) {
    std::vector<VaultDraft> out;
    for (const platform::PickedFile& f : files) {
        const std::optional<QString> type = vaultTypeFromName(f.name);
        if (!type) {
            ++refused.wrongType;
            continue;
        }
        // The size the picker reported decides before anything is read.
        if (f.size > kVaultMaxFileBytes || (f.bytes && f.bytes->size() > kVaultMaxFileBytes)) {
            ++refused.tooLarge;
            continue;
        }
        // Bytes the picker already delivered are used as they are; otherwise the file is read from
        // its path. The size is tested again on the opened file, since the reported one may be
        // missing or out of date, and an oversized file is not loaded into memory.
        std::optional<QByteArray> bytes = f.bytes;
        if (!bytes && !f.path.isEmpty()) {
            QFile file(f.path);
            if (file.open(QIODevice::ReadOnly) && file.size() <= kVaultMaxFileBytes) bytes = file.readAll();
        }
        // A file with neither bytes nor a path, or one that cannot be opened, arrives here without
        // bytes and joins the wrongType count, as there is no separate counter for unreadable
        // files.
        if (!bytes || bytes->size() > kVaultMaxFileBytes) {
            ++refused.wrongType;
            continue;
        }
        // Gallery pictures get an empty name, which makes the save sheet open with a blank field
        // and the cursor in it. Other sources offer the file's base name as the title.
        out.push_back(vaultAddDraftOf(encoder, *bytes, *type, source == QLatin1String("GALLERY") ? QString() : vaultBaseName(f.name),
                                      source));
    }
    return out;
}

// One message covers the whole selection. Two oversized files give the size text; two oversized
// and one of a wrong type give the file type text, or the general retry text when no translation
// exists. The 64 in the size text is written out and does not follow kVaultMaxFileBytes if that
// changes.
QString vaultRefusedText(const VaultRefusals& refused) {
    if (refused.tooLarge > 0 && refused.wrongType == 0)
        return tr2(QStringLiteral(u"الملفّ أكبر من 64 ميجابايت، فلم يُضف"),
                   QStringLiteral("A file larger than 64 MB was left out"));
    if (const auto t = ServerRefusals::text(QStringLiteral("CHAT_VAULT_FILE_TYPE"), RuntimeLocalizations::localeCode()))
        return *t;
    return vaultTryAgainText();
}

// Fills in missing digests, asks the repository about all of them in one call, and sets
// `duplicate` on the drafts that match. The order and number of drafts stay the same. The drafts
// are taken by value, so the references in the loop remain valid across the awaits.
QCoro::Task<std::vector<VaultDraft>> vaultMarkDuplicates(std::shared_ptr<VaultRepository> repo,
                                                         std::vector<VaultDraft> drafts) {
    for (VaultDraft& d : drafts) {
        // A digest that is already present is trusted to belong to these bytes, so code that
        // changes a draft's bytes must also clear its sha256.
        if (d.sha256) continue;
        auto t = vaultHash(d.bytes);
        d.sha256 = co_await std::move(t);
    }
    try {
        QStringList digests;
        for (const VaultDraft& d : drafts) digests << *d.sha256;
        auto t = repo->duplicates(digests);
        const std::vector<VaultDuplicate> found = co_await std::move(t);
        std::map<QString, VaultDuplicate> byDigest;
        for (const VaultDuplicate& dup : found) byDigest[dup.sha256] = dup;  // a later entry wins
        // Marks go on a copy, so a failure part way returns the drafts with their digests but with
        // no half-finished marking.
        std::vector<VaultDraft> marked = drafts;
        for (VaultDraft& d : marked) {
            const auto it = byDigest.find(*d.sha256);
            if (it != byDigest.end()) d.duplicate = it->second;
        }
        co_return marked;
    } catch (...) {
        // The duplicate check is a convenience: if the request fails, the drafts go on to the save
        // step without a notice instead of ending the add.
        co_return drafts;
    }
}

// Saving is tested before failure because a retry leaves `failed` set while it runs. A progress of
// 0.42 adds 42 and a percent sign to the label; at 0 no number is shown, as nothing has been
// reported yet.
QString vaultSaveLabel(bool saving, bool failed, double progress) {
    if (saving) {
        QString label = tr2(QStringLiteral(u"جارٍ الحفظ…"), QStringLiteral(u"Saving…"));
        if (progress > 0)
            label += QLatin1Char(' ') + vaultDigits(vaultRound(progress * 100), vaultArabic()) + QChar(0x066A);
        return label;
    }
    if (failed) return tr2(QStringLiteral(u"أعد المحاولة"), QStringLiteral("Try again"));
    return tr2(QStringLiteral(u"احفظ"), QStringLiteral("Save"));
}

// Adds the paper first and sets the end date in a second call, because the expiry call needs the
// id that the add returns. An error from the add reaches the caller, and nothing is then known to
// be saved.
QCoro::Task<VaultSaveOutcome> vaultSaveDraft(std::shared_ptr<VaultRepository> repo, VaultDraft draft,
                                             std::optional<QString> folderId, QString title,
                                             std::optional<QDate> endDate, VaultProgress onProgress) {
    VaultNewPaper p;
    p.bytes = draft.bytes;
    p.contentType = draft.contentType;
    p.folderId = folderId;
    p.source = draft.source;
    p.thumbJpeg = draft.thumb;
    p.title = title;
    p.pageCount = draft.pageCount;
    p.sha256 = draft.sha256;
    p.onProgress = std::move(onProgress);
    auto add = repo->addPaper(std::move(p));
    const VaultItem added = co_await std::move(add);
    VaultSaveOutcome out;
    out.item = added;
    if (endDate) {
        try {
            auto t = repo->setExpiry(out.item.id, endDate);
            out.item = co_await std::move(t);
        } catch (...) {
            // The paper is already stored by now, so this error becomes a flag and is not thrown.
            // Letting it out would make the sheet offer a retry, and that retry would add the same
            // paper again.
            out.expiryFailed = true;
        }
    }
    co_return out;
}

QString vaultSavedText(const VaultSaveOutcome& outcome) {
    if (outcome.expiryFailed)
        return tr2(QStringLiteral(u"حُفظت في الحافظة، لكن لم يُضبط تاريخ الانتهاء فلن نذكّرك. أضفه من الورقة."),
                   QStringLiteral("Saved to your vault, but the end date was not set, so no reminder will come. Add it from the paper."));
    return tr2(QStringLiteral(u"حُفظت في الحافظة"), QStringLiteral("Saved to your vault"));
}

// --- the save sheet ---

namespace {
// Shared by the sheet's signal handlers and its running coroutines. Those can outlast the widgets,
// which is why each widget is a QPointer and the state itself is held by shared_ptr.
struct VaultSaveSheetState {
    VaultDraft draft;
    bool saving = false;
    bool failed = false;
    double progress = 0;
    std::optional<QDate> endDate;
    QPointer<QLineEdit> name;
    QPointer<QComboBox> folder;
    QPointer<QPushButton> save;
    QPointer<QPushButton> expiry;
    QPointer<QProgressBar> bar;
    std::function<void()> refresh;
};

// Runs one save from the sheet. On success it closes the sheet with true, the value
// showVaultSaveSheet returns; on failure it unlocks the controls and keeps the entered name,
// folder and date for another try.
QCoro::Task<void> vaultSaveSheetRun(QPointer<QWidget> overlay, std::shared_ptr<VaultSaveSheetState> st,
                                    di::ProviderContainer* container) {
    // Enter in the name field gets here without going through the save button, so the disabled
    // button alone would not stop a second save or an empty title.
    if (!st->name || st->saving) co_return;
    const QString title = st->name->text().trimmed();
    if (title.isEmpty()) co_return;
    st->saving = true;
    st->progress = 0;
    st->refresh();
    // Both objects are fetched before the first await, so the container is not needed again after
    // it, when the sheet and its surroundings may be gone.
    auto repo = container->read(vaultRepositoryProvider);
    auto changed = container->read(vaultChangedProvider);
    std::weak_ptr<VaultSaveSheetState> weak = st;
    // The upload holds this callback, so it keeps only a weak reference to the state and stays
    // silent once the state or overlay is gone. A total of zero or less is skipped, which also
    // avoids dividing by zero.
    VaultProgress progress = [weak, overlay](qint64 sent, qint64 total) {
        auto s = weak.lock();
        if (!s || !overlay || total <= 0) return;
        s->progress = double(sent) / double(total);
        s->refresh();
    };
    std::exception_ptr failed;
    std::optional<VaultSaveOutcome> outcome;
    try {
        auto t = vaultSaveDraft(repo, st->draft, st->folder ? vaultComboFolder(st->folder) : std::nullopt, title,
                                st->endDate, progress);
        outcome = co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    // Comes before the overlay check on purpose: the paper is saved even if the sheet was closed
    // meanwhile, and listeners still have to hear of the change.
    if (outcome) changed->bump();
    if (!overlay) co_return;
    if (outcome) {
        showAppSnack(overlay, vaultSavedText(*outcome));
        if (auto* m = qobject_cast<ModalOverlay*>(overlay.data())) m->close(true);
        co_return;
    }
    st->saving = false;
    st->failed = true;
    st->refresh();
    vaultFail(overlay, failed);
}

// A picker that returns no date leaves the earlier choice as it was, so this path can set or
// replace an end date but not remove one.
QCoro::Task<void> vaultSaveSheetPickEnd(QPointer<QWidget> overlay, std::shared_ptr<VaultSaveSheetState> st) {
    auto t = pickVaultExpiry(overlay, st->endDate);
    const std::optional<QDate> d = co_await std::move(t);
    if (!overlay || !d) co_return;
    st->endDate = d;
    st->refresh();
}

QWidget* vaultDuplicateNote(const VaultDuplicate& dup, QWidget* overlay) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("vaultDuplicateNote"));
    box->setStyleSheet(QStringLiteral("#vaultDuplicateNote{background:%1;border-radius:12px;}")
                           .arg(ChatAppColors::warningMuted().name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    const QString text =
        dup.folderName ? tr2(QStringLiteral(u"هذه الورقة عندك في «") + *dup.folderName + QStringLiteral(u"»"),
                             QStringLiteral(u"You already keep this in «") + *dup.folderName + QStringLiteral(u"»"))
                       : tr2(QStringLiteral(u"هذه الورقة عندك من قبل"), QStringLiteral("You already keep this paper"));
    row->addWidget(vault_ui::label(text, 13, 600, ChatAppColors::textPrimary()), 1);
    auto* open = new QPushButton(tr2(QStringLiteral(u"افتح الموجودة"), QStringLiteral("Open it")));
    open->setObjectName(QStringLiteral("vaultDuplicateOpen"));
    vault_ui::styleLinkButton(open);
    // `dup` is a reference into the draft that is being shown, and the click comes long after this
    // function has returned, so the id is copied out for the handler.
    const QString id = dup.itemId;
    QPointer<QWidget> ov(overlay);
    QObject::connect(open, &QPushButton::clicked, open, [id, ov] {
        if (!ov) return;
        // The sheet is dismissed without a value, so opening the existing paper does not count as
        // a save for whoever awaits the sheet.
        if (auto* m = qobject_cast<ModalOverlay*>(ov.data())) m->dismiss();
        vaultOpenItemRoute(ov->window(), id);
    });
    row->addWidget(open);
    return box;
}
}  // namespace

// Builds the controls, then defines `refresh`, connects the signals and calls `refresh` once, in
// that order. The save and expiry buttons have no text until that first call, and `refresh` uses
// the widgets stored in the state before it.
QWidget* buildVaultSaveSheet(QWidget* overlay, di::ProviderContainer& container, VaultDraft draft,
                             std::optional<QString> folderId) {
    auto st = std::make_shared<VaultSaveSheetState>();
    st->draft = draft;
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("vaultSaveSheet"));
    auto* col = new QVBoxLayout(root);
    col->setContentsMargins(20, 0, 20, 20);
    col->setSpacing(10);
    col->addWidget(vault_ui::handle());

    auto* head = new QHBoxLayout;
    auto* pic = new QLabel;
    pic->setFixedSize(64, 64);
    pic->setAlignment(Qt::AlignCenter);
    pic->setStyleSheet(QStringLiteral("background:%1;border-radius:12px;").arg(ChatAppColors::surfaceMuted().name(QColor::HexArgb)));
    QPixmap thumb;
    if (draft.thumb && thumb.loadFromData(*draft.thumb))
        pic->setPixmap(thumb.scaled(64, 64, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 64, 64));
    else
        pic->setPixmap(vaultTypeIcon(draft.contentType).pixmap(32, 32));
    head->addWidget(pic);
    head->addWidget(vault_ui::label(tr2(QStringLiteral(u"احفظ في الحافظة"), QStringLiteral("Save to vault")), 18, 700,
                                    ChatAppColors::textPrimary()),
                    1);
    col->addLayout(head);
    if (draft.duplicate) col->addWidget(vaultDuplicateNote(*draft.duplicate, overlay));

    col->addWidget(vault_ui::label(tr2(QStringLiteral(u"اسم الورقة"), QStringLiteral("Name")), 13, 600, ChatAppColors::textSecondary()));
    auto* name = new QLineEdit(draft.name);
    name->setObjectName(QStringLiteral("vaultPaperName"));
    name->setPlaceholderText(tr2(QStringLiteral(u"مثل: رخصة السيّارة"), QStringLiteral("e.g. Car license")));
    name->setMaxLength(120);
    vault_ui::styleField(name);
    st->name = name;
    col->addWidget(name);

    col->addWidget(vault_ui::label(tr2(QStringLiteral(u"في أيّ مجلّد؟"), QStringLiteral("Which folder?")), 13, 600,
                                   ChatAppColors::textSecondary()));
    auto* folder = vaultFolderCombo({}, folderId);
    st->folder = folder;
    col->addWidget(folder);

    auto* expiry = new QPushButton;
    expiry->setObjectName(QStringLiteral("vaultSaveExpiry"));
    vault_ui::styleButton(expiry, false);
    st->expiry = expiry;
    col->addWidget(expiry);

    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    bar->setStyleSheet(QStringLiteral("QProgressBar{border:none;background:%1;}QProgressBar::chunk{background:#AF8B3A;}")
                           .arg(ChatAppColors::surfaceMuted().name(QColor::HexArgb)));
    st->bar = bar;
    col->addWidget(bar);

    auto* save = new QPushButton;
    save->setObjectName(QStringLiteral("vaultSaveButton"));
    vault_ui::styleButton(save, true);
    st->save = save;
    col->addWidget(save);

    // `refresh` is stored inside the state it works on. Capturing the shared_ptr here would make
    // the state own itself, and it would never be freed; the signal handlers below hold the strong
    // references.
    std::weak_ptr<VaultSaveSheetState> weak = st;
    st->refresh = [weak] {
        auto s = weak.lock();
        if (!s || !s->save) return;
        s->save->setText(vaultSaveLabel(s->saving, s->failed, s->progress));
        s->save->setEnabled(!s->saving && !s->name->text().trimmed().isEmpty());
        s->expiry->setText(s->endDate ? tr2(QStringLiteral(u"تنتهي "), QStringLiteral("Ends ")) + vaultLongDay(*s->endDate)
                                      : tr2(QStringLiteral(u"أضف تاريخ الانتهاء"), QStringLiteral("Add an end date")));
        s->expiry->setEnabled(!s->saving);
        s->folder->setEnabled(!s->saving);
        s->bar->setVisible(s->saving);
        // The bar works in thousandths, so 0.42 becomes 420. Before the first report the range is
        // 0 to 0, which Qt draws as a busy bar without a position.
        if (s->progress > 0) {
            s->bar->setRange(0, 1000);
            s->bar->setValue(int(s->progress * 1000));
        } else {
            s->bar->setRange(0, 0);
        }
    };
    // Without an overlay the sheet's own root takes its place, so the alive checks and messages
    // still have a widget. The cast to ModalOverlay then fails and the step that closes the sheet
    // is skipped.
    QPointer<QWidget> ov(overlay ? overlay : root);
    di::ProviderContainer* c = &container;
    QObject::connect(name, &QLineEdit::textChanged, root, [st] { st->refresh(); });
    // The returned task is dropped and the coroutine runs on by itself, so it gets copies of its
    // pointers and not references to variables of this function.
    QObject::connect(name, &QLineEdit::returnPressed, root, [ov, st, c] { vaultSaveSheetRun(ov, st, c); });
    QObject::connect(save, &QPushButton::clicked, root, [ov, st, c] { vaultSaveSheetRun(ov, st, c); });
    QObject::connect(expiry, &QPushButton::clicked, root, [ov, st] { vaultSaveSheetPickEnd(ov, st); });
    st->refresh();
    vaultFillFolderCombo(folder, container.read(vaultRepositoryProvider), folderId);
    // The sheet is not on screen yet while it is being built, so focus waits for the next turn of
    // the event loop. With `name` as the context object, the timer does nothing if the field is
    // deleted first.
    if (draft.name.isEmpty()) QTimer::singleShot(0, name, [name] { name->setFocus(); });
    return root;
}

// Returns true after a save and none when no provider scope is found or the sheet ends without a
// value. The builder captures copies, since it may be called after the caller's arguments have
// gone.
QCoro::Task<std::optional<bool>> showVaultSaveSheet(QWidget* context, VaultDraft draft, std::optional<QString> folderId) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return std::nullopt;
    AppSheetBuilder build = [c, draft, folderId](ModalOverlay* sheet) {
        return buildVaultSaveSheet(sheet, *c, draft, folderId);
    };
    auto t = showAppBottomSheet(context, build, ChatAppColors::background());
    const std::optional<QVariant> v = co_await std::move(t);
    if (!v) co_return std::nullopt;
    co_return v->toBool();
}

// --- the add sheet and its sources ---

namespace {
namespace {
// A button that holds a layout of its own and is as tall as that layout at its width, so a
// subtitle that wraps is not cut.
class VaultAddLineButton : public QPushButton {
public:
    bool hasHeightForWidth() const override { return layout() != nullptr; }
    // The larger of the layout's height and the minimum wins: with a minimum of 78, a wrapped
    // subtitle that needs 96 gives 96, and a short one that needs 60 gives 78.
    int heightForWidth(int w) const override {
        return layout() ? std::max(minimumHeight(), layout()->totalHeightForWidth(w)) : QPushButton::heightForWidth(w);
    }
    // QPushButton measures its own text and icon, and this button has neither, so the hint is
    // taken from the layout that holds the labels.
    QSize sizeHint() const override {
        if (!layout()) return QPushButton::sizeHint();
        QSize s = layout()->totalSizeHint();
        s.setHeight(std::max(s.height(), minimumHeight()));
        return s;
    }
};
}  // namespace

// A click closes the sheet with `word` as its result, and showVaultAddFlow chooses the next step
// by that word. If the overlay is already gone the cast gives null and the click has no effect.
QWidget* vaultAddLine(QWidget* overlay, const QString& key, QStringView icon, const QString& title,
                      const QString& subtitle, const QString& word) {
    auto* b = new VaultAddLineButton;
    b->setObjectName(key);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;text-align:left;padding:6px;}"
                                    "QPushButton:hover{background:%1;border-radius:12px;}")
                         .arg(ChatAppColors::surfaceMuted().name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(b);
    row->setContentsMargins(8, 6, 8, 6);
    auto* badge = new QLabel;
    badge->setFixedSize(48, 48);
    badge->setAlignment(Qt::AlignCenter);
    // The icon in gold on a light wash of it: gold on the accent's own soft tone would not read.
    badge->setStyleSheet(QStringLiteral("background:%1;border-radius:24px;").arg(withOpacity(BrandColors::gold, 0.16).name(QColor::HexArgb)));
    badge->setPixmap(symbols::icon(icon, QColor::fromRgba(BrandColors::gold)).pixmap(24, 24));
    row->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->addWidget(vault_ui::label(title, 17, 600, ChatAppColors::textPrimary()));
    if (!subtitle.isEmpty()) texts->addWidget(vault_ui::label(subtitle, 13, 400, ChatAppColors::textSecondary()));
    row->addLayout(texts, 1);
    b->setMinimumHeight(subtitle.isEmpty() ? 60 : 78);
    QPointer<QWidget> ov(overlay);
    QObject::connect(b, &QPushButton::clicked, b, [ov, word] {
        if (auto* m = qobject_cast<ModalOverlay*>(ov.data())) m->close(word);
    });
    return b;
}

// Errors from the picker are left to the caller. The widget may vanish while the picker is open;
// then only the notice about refused files is dropped, and the drafts are still returned.
QCoro::Task<std::vector<VaultDraft>> vaultAddPick(QWidget* context, di::ProviderContainer* c, bool photos) {
    auto picker = c->read(platform::filePickerProvider);
    auto encoder = c->read(platform::imageEncoderProvider);
    platform::PickRequest req;
    req.kind = photos ? platform::PickKind::images : platform::PickKind::any;
    req.maxCount = photos ? 20 : 100;
    // Because of this the drafts are normally read from each file's path in vaultDraftsFromPicked,
    // after its type and reported size have passed.
    req.readBytes = false;  // sizes are checked before anything is read
    QPointer<QWidget> alive(context);
    auto t = picker->pickFiles(context, req);
    const QList<platform::PickedFile> files = co_await std::move(t);
    VaultRefusals refused;
    std::vector<VaultDraft> drafts =
        vaultDraftsFromPicked(*encoder, files, photos ? QStringLiteral("GALLERY") : QStringLiteral("FILE"), refused);
    if (refused.any() && alive) showAppSnack(alive, vaultRefusedText(refused));
    co_return drafts;
}

// The common last step for picked and shared files. It returns false when there is nothing to
// review or the widget has gone, so false covers both a cancelled and an impossible save.
QCoro::Task<bool> vaultAddReview(QWidget* context, di::ProviderContainer* c, std::vector<VaultDraft> drafts,
                                 std::optional<QString> folderId) {
    QPointer<QWidget> alive(context);
    if (drafts.empty() || !alive) co_return false;
    auto mark = vaultMarkDuplicates(c->read(vaultRepositoryProvider), drafts);
    drafts = co_await std::move(mark);
    if (!alive) co_return false;
    // The choice depends on the drafts that were accepted, not on the files picked: three files
    // with two refused still open the single save sheet.
    if (drafts.size() > 1) {
        auto t = showVaultBatchSave(alive, drafts, folderId);
        co_return co_await std::move(t);
    }
    auto t = showVaultSaveSheet(alive, drafts.front(), folderId);
    const std::optional<bool> saved = co_await std::move(t);
    co_return saved.value_or(false);
}
}  // namespace

// The last argument of each line must match the words tested in showVaultAddFlow. There "note",
// "scan" and "gallery" are tested by name, and any other word is handled as a file pick.
QWidget* buildVaultAddSheet(QWidget* overlay) {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("vaultAddSheet"));
    auto* col = new QVBoxLayout(root);
    col->setContentsMargins(12, 0, 12, 16);
    col->addWidget(vault_ui::handle());
    col->addWidget(vaultAddLine(overlay, QStringLiteral("vaultAddScan"), u"document_scanner",
                                tr2(QStringLiteral(u"صوّر ورقة"), QStringLiteral("Scan a paper")),
                                tr2(QStringLiteral(u"تظهر الورقة مستقيمة وواضحة، وأكثر من صفحة تصير ملفًّا واحدًا"),
                                    QStringLiteral("The paper comes out straight and clear; several pages become one file")),
                                QStringLiteral("scan")));
    col->addWidget(vaultAddLine(overlay, QStringLiteral("vaultAddGallery"), u"photo_library",
                                tr2(QStringLiteral(u"من الصور"), QStringLiteral("From photos")), {}, QStringLiteral("gallery")));
    col->addWidget(vaultAddLine(overlay, QStringLiteral("vaultAddFiles"), u"folder_open",
                                tr2(QStringLiteral(u"من الملفّات"), QStringLiteral("From files")), {}, QStringLiteral("files")));
    col->addWidget(vaultAddLine(overlay, QStringLiteral("vaultAddNote"), u"sticky_note_2",
                                tr2(QStringLiteral(u"ملاحظة"), QStringLiteral("Note")),
                                tr2(QStringLiteral(u"كلام نسخته، منشور، رابط، رقم تريد ألّا تنساه"),
                                    QStringLiteral("Copied words, a post, a link, a number to remember")),
                                QStringLiteral("note")));
    return root;
}

// Returns true only when something was saved. A closed sheet, a lost widget and a failed pick all
// return false, so a caller can refresh its list on true alone.
QCoro::Task<bool> showVaultAddFlow(QWidget* context, std::optional<QString> folderId) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return false;
    QPointer<QWidget> alive(context);
    AppSheetBuilder build = [](ModalOverlay* sheet) { return buildVaultAddSheet(sheet); };
    auto sheet = showAppBottomSheet(context, build, ChatAppColors::background());
    const std::optional<QVariant> word = co_await std::move(sheet);
    if (!word || !alive) co_return false;
    const QString w = word->toString();
    if (w == QLatin1String("note")) {
        VaultNoteArgs args;
        args.folderId = folderId;
        auto t = openVaultNote(alive, args);
        co_return co_await std::move(t);
    }
    if (w == QLatin1String("scan")) {
        // This desktop has no document scanner.
        showAppSnack(alive, tr2(QStringLiteral(u"لم يعمل الماسح، اختر «من الصور»"),
                                QStringLiteral(u"The scanner did not open — use From photos")));
        co_return false;
    }
    // From the picker to the end of the save sheet or batch screen the vault stays open.
    VaultLockHold hold(*c);
    // The container can be torn down while the picker is open, and vaultAddReview reads the
    // repository from it, so `live` is tested after the pick and before `c` is used again.
    const di::LiveContainer live(c);
    std::vector<VaultDraft> drafts;
    try {
        auto t = vaultAddPick(alive, c, w == QLatin1String("gallery"));
        drafts = co_await std::move(t);
    } catch (...) {
        if (alive) vaultFail(alive, std::current_exception());
        co_return false;
    }
    if (!live) co_return false;
    auto t = vaultAddReview(alive, c, std::move(drafts), folderId);
    // Awaiting the review here, instead of handing its task back, keeps `hold` alive in this
    // coroutine until the save sheet or batch screen has finished.
    co_return co_await std::move(t);
}

// Files take precedence: the payload's text is used only when there are no files, and then it
// opens as a note. Shared files are saved without a preset folder.
QCoro::Task<bool> vaultSaveShared(QWidget* context, IncomingSharePayload payload) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return false;
    QPointer<QWidget> alive(context);
    if (payload.files.empty()) {
        if (!payload.hasText()) co_return false;
        VaultNoteArgs args;
        args.source = QStringLiteral("SHARE");
        args.text = *payload.text;
        auto t = openVaultNote(alive, args);
        co_return co_await std::move(t);
    }
    auto encoder = c->read(platform::imageEncoderProvider);
    std::vector<VaultDraft> drafts;
    VaultRefusals refused;
    for (const IncomingShareFile& f : payload.files) {
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kVaultMaxFileBytes) {
            // An open file at this point means that opening worked and the size test failed, so it
            // counts as too large; a file that did not open counts under wrongType.
            ++(file.isOpen() ? refused.tooLarge : refused.wrongType);
            continue;
        }
        const std::optional<VaultDraft> d =
            vaultDraftFromChat(*encoder, file.readAll(), f.filename, f.mimeType, QStringLiteral("SHARE"));
        if (!d) {
            ++refused.wrongType;
            continue;
        }
        drafts.push_back(*d);
    }
    if (!alive) co_return false;
    if (refused.any()) showAppSnack(alive, vaultRefusedText(refused));
    auto t = vaultAddReview(alive, c, std::move(drafts), std::nullopt);
    co_return co_await std::move(t);
}

// `onAdded` runs only after a real save and while the context widget still exists, so a callback
// that touches that widget is not called after its destruction.
QCoro::Task<void> vaultRunAddFlow(QPointer<QWidget> context, std::optional<QString> folderId, std::function<void()> onAdded) {
    if (!context) co_return;
    auto t = showVaultAddFlow(context, folderId);
    const bool added = co_await std::move(t);
    if (added && context && onAdded) onAdded();
}
