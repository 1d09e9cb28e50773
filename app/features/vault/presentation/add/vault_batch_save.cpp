/*
 * Holds the state of a multi-paper save, builds its page and runs the uploads.
 * buildVaultBatchSaveScreen wires widgets to a shared VaultBatchSave and redraws all of them
 * through one rebuild function, while the model knows nothing of widgets and calls back through
 * plain functions. A press on the save button starts vaultBatchRun, which awaits saveAll; that
 * uploads row by row and triggers a redraw around each one. Rows are found by their fixed index
 * rather than their position, because removals shift positions. While saving() is true, editing,
 * removing and leaving are all blocked.
 */
#include "app/features/vault/presentation/add/vault_batch_save.h"
#include "app/features/chat/presentation/home/chat_look.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_folder_combo.h"
#include "app/core/widgets/app_symbols.h"

VaultBatchSave::VaultBatchSave(std::vector<VaultDraft> drafts, std::optional<QString> folder) : folderId(std::move(folder)) {
    // The index is given once and stays with the row for good, so after row 1 of 0, 1, 2 is
    // removed the others are still 0 and 2. Widget names, click handlers and saveAll rely on that.
    int i = 0;
    for (VaultDraft& d : drafts) {
        Row r;
        // The name must be copied before the draft is moved from on the next line. From here on
        // the row's name is the edited one, and the draft keeps its first.
        r.name = d.name;
        r.draft = std::move(d);
        r.index = i++;
        rows_.push_back(std::move(r));
    }
}

// Counts every row that is not saved: waiting, saving and failed alike, and also rows with a blank
// name that saveAll will pass over.
int VaultBatchSave::left() const {
    int n = 0;
    for (const Row& r : rows_) n += r.state != VaultRowState::saved;
    return n;
}

int VaultBatchSave::failedCount() const {
    int n = 0;
    for (const Row& r : rows_) n += r.state == VaultRowState::failed;
    return n;
}

// Only waiting and failed rows can go; a saved row stays, which keeps savedCount() from exceeding
// the number of rows. An unknown index changes nothing. The result looks at unsaved rows, not at
// an empty list: with two rows saved and one failed, removing the failed one returns true.
bool VaultBatchSave::remove(int index) {
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        if (it->index != index) continue;
        if (it->state == VaultRowState::waiting || it->state == VaultRowState::failed) rows_.erase(it);
        break;
    }
    return left() == 0;
}

// Counts all rows, saved ones included, while the button counts only those left.
QString VaultBatchSave::title() const {
    const QString n = vaultDigits(qint64(rows_.size()), vaultArabic());
    return tr2(QStringLiteral(u"احفظ ") + n + QStringLiteral(u" في الحافظة"), QStringLiteral("Save ") + n + QStringLiteral(" to the vault"));
}

QString VaultBatchSave::buttonLabel() const {
    const QString n = vaultDigits(qint64(left()), vaultArabic());
    // The retry wording waits until the run has ended; during a retry the label is the plain one
    // even if older failures remain. With five rows, three saved, one failed and one blank, left()
    // is 2 and the label reads "Try again (2)".
    if (failedCount() > 0 && !saving_) return tr2(QStringLiteral(u"أعد المحاولة ("), QStringLiteral("Try again (")) + n + QLatin1Char(')');
    return tr2(QStringLiteral(u"احفظ الكلّ ("), QStringLiteral("Save all (")) + n + QLatin1Char(')');
}

QString VaultBatchSave::progressLabel() const {
    const bool ar = vaultArabic();
    const QString s = vaultDigits(qint64(saved_), ar), n = vaultDigits(qint64(rows_.size()), ar);
    return tr2(QStringLiteral(u"حُفظت ") + s + QStringLiteral(u" من ") + n, s + QStringLiteral(" of ") + n + QStringLiteral(" saved"));
}

// The count adds up over all runs, so two papers saved at first and one on retry give 3.
QString VaultBatchSave::doneMessage() const {
    const QString s = vaultDigits(qint64(saved_), vaultArabic());
    return tr2(QStringLiteral(u"حُفظت ") + s + QStringLiteral(u" في الحافظة"), s + QStringLiteral(" saved to the vault"));
}

QCoro::Task<bool> VaultBatchSave::saveAll(std::shared_ptr<VaultRepository> repo, std::function<bool()> shown,
                                          std::function<void()> changed, std::function<void()> bump) {
    // A second call during a run ends here, so no row is uploaded twice at once.
    if (saving_) co_return false;
    // The indexes are collected up front so that no iterator or reference into rows_ has to
    // survive a co_await. Failed rows are picked up again, which is all that a retry is; blank
    // names are skipped.
    std::vector<int> todo;
    for (const Row& r : rows_)
        if (r.state != VaultRowState::saved && !r.name.trimmed().isEmpty()) todo.push_back(r.index);
    if (todo.empty()) co_return false;
    saving_ = true;
    changed();
    for (int index : todo) {
        // Once the screen is gone no further upload is started.
        if (!shown()) co_return false;
        Row* row = nullptr;
        for (Row& r : rows_)
            if (r.index == index) row = &r;
        // The row may have left the list since the indexes were collected.
        if (!row) continue;
        row->state = VaultRowState::saving;
        changed();
        VaultNewPaper p;
        // The draft's fields are copied, not moved, because a failed row needs them again for the
        // retry and the redraw still shows its thumbnail and type.
        p.bytes = row->draft.bytes;
        p.contentType = row->draft.contentType;
        p.folderId = folderId;
        p.source = row->draft.source;
        p.thumbJpeg = row->draft.thumb;
        p.title = row->name.trimmed();
        p.pageCount = row->draft.pageCount;
        p.sha256 = row->draft.sha256;
        bool ok = true;
        // Any exception becomes a failed row, so one bad upload does not stop the rows after it.
        try {
            auto t = repo->addPaper(std::move(p));
            co_await std::move(t);
        } catch (...) {
            ok = false;
        }
        // Counting and bumping come before the screen check: a paper stored while the screen was
        // closing must still be announced to the rest of the application.
        if (ok) {
            ++saved_;
            bump();
        }
        if (!shown()) co_return false;
        // The row is looked up again because the pointer taken before the upload may no longer be
        // valid after the suspension.
        for (Row& r : rows_)
            if (r.index == index) r.state = ok ? VaultRowState::saved : VaultRowState::failed;
        changed();
    }
    saving_ = false;
    changed();
    // Blank rows make this false even without a failure: of three rows with one unnamed, two are
    // saved, left() is 1, and the screen stays open for the missing name.
    co_return failedCount() == 0 && left() == 0;
}

namespace {
// A free coroutine with parameters taken by value, so they live in its frame across the await; the
// captures of a click handler would not be certain to.
QCoro::Task<void> vaultBatchRun(QPointer<VaultFullPage> page, QPointer<QWidget> screen, std::shared_ptr<VaultBatchSave> model,
                                di::ProviderContainer* c, std::function<void()> changed) {
    auto changedCounter = c->read(vaultChangedProvider);
    std::function<bool()> shown = [screen] { return !screen.isNull(); };
    std::function<void()> bump = [changedCounter] { changedCounter->bump(); };
    auto t = model->saveAll(c->read(vaultRepositoryProvider), shown, changed, bump);
    const bool done = co_await std::move(t);
    // After a failure or with rows left over, the page stays open with the rows showing their
    // state.
    if (!done || !screen) co_return;
    showAppSnack(screen, model->doneMessage());
    if (page) page->close(true);
}
}  // namespace

QWidget* buildVaultBatchSaveScreen(VaultFullPage* page, di::ProviderContainer& container, std::shared_ptr<VaultBatchSave> model) {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("vaultBatchSaveScreen"));
    auto* col = new QVBoxLayout(root);
    col->setContentsMargins(16, 12, 16, 16);
    auto* bar = new QHBoxLayout;
    auto* close = vault_ui::closeButton();
    bar->addWidget(close);
    auto* title = new QLabel;
    followChatLook(title, [title] { title->setStyleSheet(QStringLiteral("font-weight:700;font-size:17px;color:%1;").arg(ChatAppColors::textPrimary().name())); });
    bar->addWidget(title, 1);
    col->addLayout(bar);
    col->addWidget(vault_ui::label(tr2(QStringLiteral(u"في أيّ مجلّد؟"), QStringLiteral("Which folder?")), 13, 600, ChatAppColors::textSecondary()));
    auto* folder = vaultFolderCombo({}, model->folderId);
    col->addWidget(folder);
    auto* listHost = new QWidget;
    auto* list = new QVBoxLayout(listHost);
    list->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(listHost);
    col->addWidget(scroll, 1);
    auto* progress = new QProgressBar;
    progress->setFixedHeight(6);
    progress->setTextVisible(false);
    progress->setStyleSheet(QStringLiteral("QProgressBar{border:none;background:%1;}QProgressBar::chunk{background:#AF8B3A;}")
                                .arg(ChatAppColors::surfaceMuted().name()));
    col->addWidget(progress);
    auto* progressLine = new QLabel;
    progressLine->setObjectName(QStringLiteral("vaultBatchProgress"));
    col->addWidget(progressLine);
    auto* saveAll = new QPushButton;
    saveAll->setObjectName(QStringLiteral("vaultBatchSaveAll"));
    vault_ui::styleButton(saveAll, true);
    col->addWidget(saveAll);

    // Guarded pointers, because the handlers and the running save can outlive the page. The page
    // may also be null from the start, and then nothing tries to close it.
    QPointer<VaultFullPage> pg(page);
    QPointer<QWidget> screen(root);
    di::ProviderContainer* c = &container;
    auto rebuild = std::make_shared<std::function<void()>>();
    // The rebuild function holds only a weak reference to itself; a strong one would form a cycle
    // and keep the function and the model alive forever.
    std::weak_ptr<std::function<void()>> weakRebuild = rebuild;
    // Runs when no unsaved row is left after a removal. The page then reports true if earlier runs
    // saved something, false if the user merely took every row off.
    auto finishIfEmpty = [pg, model] {
        if (pg) pg->close(model->savedCount() > 0);
    };
    *rebuild = [screen, model, title, folder, list, progress, progressLine, saveAll, close, weakRebuild, finishIfEmpty] {
        // A save still in flight calls this through its own copy, possibly after the screen and
        // the captured widgets are destroyed.
        if (!screen) return;
        title->setText(model->title());
        folder->setEnabled(!model->saving());
        close->setEnabled(!model->saving());
        // takeAt gives up the layout item but not its widget, so both are released separately. The
        // trailing stretch has no widget. Widgets go through deleteLater because a redraw may be
        // running below one of their own signals.
        while (QLayoutItem* it = list->takeAt(0)) {
            if (it->widget()) it->widget()->deleteLater();
            delete it;
        }
        for (VaultBatchSave::Row& r : model->rows()) {
            auto* rowW = new QWidget;
            rowW->setObjectName(QStringLiteral("vaultBatchRow-%1").arg(r.index));
            auto* row = new QHBoxLayout(rowW);
            auto* pic = new QLabel;
            pic->setFixedSize(52, 52);
            QPixmap px;
            // The picture is scaled to cover the square and then cropped from the top left: a 200
            // by 100 thumbnail becomes 104 by 52, and its left 52 columns are shown. A missing or
            // unreadable thumbnail falls back to the type's icon.
            if (r.draft.thumb && px.loadFromData(*r.draft.thumb))
                pic->setPixmap(px.scaled(52, 52, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 52, 52));
            else
                pic->setPixmap(vaultTypeIcon(r.draft.contentType).pixmap(28, 28));
            row->addWidget(pic);
            auto* mid = new QVBoxLayout;
            auto* name = new QLineEdit(r.name);
            name->setObjectName(QStringLiteral("vaultBatchName-%1").arg(r.index));
            name->setPlaceholderText(tr2(QStringLiteral(u"مثل: رخصة السيّارة"), QStringLiteral("e.g. Car license")));
            name->setMaxLength(120);
            vault_ui::styleField(name);
            name->setEnabled(r.state != VaultRowState::saved && !model->saving());
            const int index = r.index;
            // Writes to the model without a redraw, which would replace the field and lose the
            // cursor while typing. The row is searched by index since references into rows() do
            // not survive a removal.
            QObject::connect(name, &QLineEdit::textEdited, name, [model, index, saveAll](const QString& t) {
                for (auto& x : model->rows())
                    if (x.index == index) x.name = t;
                saveAll->setEnabled(!model->saving() && model->left() > 0);
            });
            mid->addWidget(name);
            if (r.draft.duplicate)
                mid->addWidget(vault_ui::label(tr2(QStringLiteral(u"هذه الورقة عندك من قبل"), QStringLiteral("You already keep this paper")),
                                               12, 600, ChatAppColors::warning()));
            if (r.state == VaultRowState::failed)
                mid->addWidget(vault_ui::label(tr2(QStringLiteral(u"لم تُحفظ"), QStringLiteral("Not saved")), 12, 700, ChatAppColors::negative()));
            row->addLayout(mid, 1);
            if (r.state == VaultRowState::saving) {
                row->addWidget(new QLabel(QStringLiteral(u"…")));
            } else if (r.state == VaultRowState::saved) {
                auto* ok = new QLabel;
                symbols::setGlyph(ok, u"check", 18);
                ok->setAccessibleName(tr2(QStringLiteral(u"حُفظت"), QStringLiteral("Saved")));
                ok->setStyleSheet(QStringLiteral("color:%1;font-weight:700;").arg(ChatAppColors::positive().name()));
                row->addWidget(ok);
            } else {
                auto* rm = new QPushButton;
                symbols::setGlyph(rm, u"close", 18);
                rm->setObjectName(QStringLiteral("vaultBatchRemove-%1").arg(index));
                rm->setToolTip(tr2(QStringLiteral(u"أزلها من القائمة"), QStringLiteral("Take it off the list")));
                rm->setFlat(true);
                rm->setEnabled(!model->saving());
                const bool failed = r.state == VaultRowState::failed;
                followChatLook(rm, [rm, failed] {
                    rm->setStyleSheet(QStringLiteral("color:%1;").arg((failed ? ChatAppColors::negative() : ChatAppColors::textMuted()).name()));
                });
                QObject::connect(rm, &QPushButton::clicked, rm, [model, index, weakRebuild, finishIfEmpty] {
                    if (model->saving()) return;
                    const bool empty = model->remove(index);
                    if (empty) {
                        finishIfEmpty();
                        return;
                    }
                    // The redraw is put off to the event loop so that the row is not torn down
                    // inside the click of its own button. Locking the weak reference here keeps
                    // the function alive until the timer fires.
                    if (auto f = weakRebuild.lock()) QTimer::singleShot(0, [f] { (*f)(); });
                });
                row->addWidget(rm);
            }
            list->addWidget(rowW);
        }
        list->addStretch(1);
        const bool showProgress = model->saving() || model->savedCount() > 0;
        progress->setVisible(showProgress);
        progressLine->setVisible(showProgress);
        // The upper bound is at least 1 because a QProgressBar with the range 0 to 0 shows a busy
        // animation instead of an empty bar.
        progress->setRange(0, qMax<int>(1, int(model->rows().size())));
        progress->setValue(model->rows().empty() ? 0 : model->savedCount());
        progressLine->setText(model->progressLabel());
        saveAll->setText(model->buttonLabel());
        saveAll->setEnabled(!model->saving() && model->left() > 0);
    };
    QObject::connect(folder, &QComboBox::currentIndexChanged, folder, [model, folder] { model->folderId = vaultComboFolder(folder); });
    QObject::connect(close, &QPushButton::clicked, close, [pg, model] {
        // Checks saving() itself, since page->close() does not ask the back guard set below.
        if (!model->saving() && pg) pg->close(model->savedCount() > 0);
    });
    if (page) {
        // Covers Escape and other ways back, which pass through VaultFullPage::back().
        page->setBackAllowed([model] { return !model->saving(); });
    }
    QObject::connect(saveAll, &QPushButton::clicked, saveAll, [pg, screen, model, c, rebuild] {
        // A copy of the function goes to the coroutine, so redraws do not depend on the lifetime
        // of the shared one.
        std::function<void()> changed = *rebuild;
        vaultBatchRun(pg, screen, model, c, changed);
    });
    // The rebuild function lives as long as the screen.
    QObject::connect(root, &QObject::destroyed, root, [rebuild] {});
    (*rebuild)();
    vaultFillFolderCombo(folder, container.read(vaultRepositoryProvider), model->folderId);
    return root;
}

QCoro::Task<bool> showVaultBatchSave(QWidget* context, std::vector<VaultDraft> drafts, std::optional<QString> folderId) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return false;
    // Shared between this coroutine, the builder and the widgets' handlers, so it lives as long as
    // the last of them.
    auto model = std::make_shared<VaultBatchSave>(std::move(drafts), folderId);
    VaultFullPage* page = VaultFullPage::open(context, [c, model](VaultFullPage* p) { return buildVaultBatchSaveScreen(p, *c, model); });
    const std::optional<QVariant> v = co_await VaultFullPage::result(page);
    co_return v && v->toBool();
}
