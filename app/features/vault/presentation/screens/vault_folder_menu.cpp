/*
 * Builds the bottom sheets for one folder (its action list, the destination tree and the sort
 * choice) and carries out the action picked. The sheets share one pattern: a builder stacks rows
 * from vaultSheetRow in a vaultSheetColumn, a tapped row closes the sheet with its answer, and the
 * awaiting coroutine turns that answer into a result, with a dismissed sheet counting as no
 * choice. showVaultFolderMenu passes its answer string on to vaultFolderAction, which other
 * callers can also use directly with the same strings. A widget can die while a sheet or
 * repository call is pending, so QPointers are tested before it is touched again.
 */
#include "app/features/vault/presentation/screens/vault_folder_menu.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/icons/vault_folder_icons.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// The row's click closes the sheet with answer, so answer is what the coroutine awaiting the sheet
// receives. The button has no parent until the caller adds it to a layout. An invalid color, the
// default, adds no color rule and leaves the text color to the style. The left padding is 16 plus
// indent, so an indent of 44 gives 60px.
QPushButton* vaultSheetRow(ModalOverlay* sheet, const QString& text, const QString& key, const QVariant& answer,
                           bool enabled = true, const QColor& color = QColor(), int indent = 0, bool bold = false) {
    auto* b = new QPushButton(text);
    b->setObjectName(key);
    b->setFlat(true);
    b->setEnabled(enabled);
    b->setMinimumHeight(44);
    // "left" is the reading start: Qt mirrors it in right-to-left rows.
    b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:0 16px 0 %1px;%2%3}")
                         .arg(16 + indent)
                         .arg(color.isValid() ? QStringLiteral("color:%1;").arg(color.name()) : QString())
                         .arg(bold ? QStringLiteral("font-weight:700;") : QString()));
    // The click handler holds the sheet weakly, so a click arriving after the sheet is gone does
    // nothing. It copies answer because the reference ends with this call.
    QPointer<ModalOverlay> o(sheet);
    QObject::connect(b, &QPushButton::clicked, b, [o, answer] {
        if (o) o->close(answer);
    });
    return b;
}

// Returns a widget without a parent, which the caller must hand on, and gives back its layout
// through rows, which must not be null. The layout belongs to the widget. With an empty title no
// label is added and the rows start right below the top margin.
QWidget* vaultSheetColumn(const QString& title, QVBoxLayout** rows) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(8, 16, 8, 16);
    col->setSpacing(2);
    if (!title.isEmpty()) {
        auto* t = vaultLabel(title, 17, 700, ChatAppColors::textPrimary());
        t->setContentsMargins(16, 0, 16, 8);
        col->addWidget(t);
    }
    *rows = col;
    return w;
}
}  // namespace

// Picks the wording by folderCount: at 0 the text promises that the folder itself can be restored,
// while from 1 up it promises that only for the papers and says the nested folders go too.
QString vaultFolderDeleteBody(const VaultFolder& folder) {
    if (folder.folderCount < 1)
        return tr2(QStringLiteral("تنتقل إلى «المحذوفات» وتبقى فيها ٣٠ يومًا، فتستطيع استرجاعها. والروابط إليها تتوقّف."),
                   QStringLiteral("It moves to Deleted and stays there 30 days, so you can restore it. Links to it stop."));
    return tr2(QStringLiteral("يُحذف المجلّد بما فيه من مجلّدات، والروابط إليه تتوقّف. أوراقه تنتقل إلى «المحذوفات» ٣٠ يومًا."),
               QStringLiteral("The folder goes with the folders in it, and its links stop. Its papers move to Deleted for 30 days."));
}

// The folder is taken by value because the coroutine goes on after the caller's expression has
// ended, and a reference could dangle after the first co_await. The result is false for a
// dismissed sheet, a cancelled follow-up prompt and a failed action alike, so callers reload only
// after a real change.
QCoro::Task<bool> showVaultFolderMenu(QWidget* context, di::ProviderContainer* container, VaultFolder folder) {
    QPointer<QWidget> ctx(context);
    const VaultFolder f = folder;
    // The builder owns a copy of the folder and so does not depend on this coroutine's locals.
    // Each row's answer must match a string that vaultFolderAction compares against; a mismatch
    // would close the sheet and do nothing.
    AppSheetBuilder builder = [f](ModalOverlay* s) -> QWidget* { 
        QVBoxLayout* rows = nullptr;
        QWidget* w = vaultSheetColumn(f.name, &rows);
        rows->addWidget(vaultSheetRow(s, f.pinned ? tr2(QStringLiteral("أزل التثبيت"), QStringLiteral("Unpin")) : tr2(QStringLiteral("ثبّت"), QStringLiteral("Pin")),
                                      QStringLiteral("vaultFolderMenuPin"), QStringLiteral("pin")));
        rows->addWidget(vaultSheetRow(s, tr2(QStringLiteral("انقل إلى"), QStringLiteral("Move to")), QStringLiteral("vaultFolderMenuMove"), QStringLiteral("move")));
        rows->addWidget(vaultSheetRow(s, tr2(QStringLiteral("غيّر الصورة"), QStringLiteral("Change picture")), QStringLiteral("vaultFolderMenuPicture"), QStringLiteral("picture")));
        rows->addWidget(vaultSheetRow(s, tr2(QStringLiteral("غيّر اسم المجلّد"), QStringLiteral("Rename folder")), QStringLiteral("vaultFolderMenuRename"), QStringLiteral("rename")));
        rows->addWidget(vaultSheetRow(s, tr2(QStringLiteral("احذف المجلّد"), QStringLiteral("Delete folder")), QStringLiteral("vaultFolderMenuDelete"),
                                      QStringLiteral("delete"), true, ChatAppColors::negative()));
        return w;
    };
    auto sheet = showAppBottomSheet(context, builder);
    std::optional<QVariant> answer = co_await std::move(sheet);
    if (!answer || !ctx) co_return false;
    auto t = vaultFolderAction(ctx, container, folder, answer->toString());
    const VaultFolderOutcome outcome = co_await std::move(t);
    co_return outcome != VaultFolderOutcome::none;
}

// Runs one action to its end, including any prompt it needs. An unknown action string falls
// through all the branches and returns none, the same result as a cancelled prompt or an
// exception.
QCoro::Task<VaultFolderOutcome> vaultFolderAction(QWidget* context, di::ProviderContainer* container, VaultFolder folder,
                                                  QString action) {
    QPointer<QWidget> ctx(context);
    std::shared_ptr<VaultRepository> repo = container->read(vaultRepositoryProvider);
    try {
        if (action == QLatin1String("pin")) {
            // updateFolder takes name, picture and pin in that order, and each call here fills
            // just one of them and passes nullopt for the others. The pin is flipped against the
            // folder copy passed in, so pinned == true sends false.
            auto t = repo->updateFolder(folder.id, std::nullopt, std::nullopt, !folder.pinned);
            co_await std::move(t);
            co_return VaultFolderOutcome::changed;
        }
        if (action == QLatin1String("move")) {
            // The folder's own id goes along as the moving folder, so the picker can take it into
            // account when it decides which rows to offer and enable.
            auto pick = pickVaultFolderInTree(context, container, folder.parentId, folder.id);
            std::optional<QString> to = co_await std::move(pick);
            if (!to) co_return VaultFolderOutcome::none;
            // The picker has two kinds of "nothing": nullopt means no choice and has already
            // returned above, while an empty string means the top level. moveFolder wants the top
            // level as nullopt, hence the conversion.
            auto t = repo->moveFolder(folder.id, to->isEmpty() ? std::nullopt : std::optional<QString>(*to));
            co_await std::move(t);
            // The move is already done at this point, so a vanished widget only skips the message;
            // the outcome is still changed.
            if (ctx) showVaultMovedSnack(ctx);
            co_return VaultFolderOutcome::changed;
        }
        if (action == QLatin1String("picture")) {
            auto pick = pickVaultFolderPicture(context, vaultArabic(), vaultFolderPictureKey(folder));
            const std::optional<QString> key = co_await std::move(pick);
            if (!key) co_return VaultFolderOutcome::none;
            auto t = repo->updateFolder(folder.id, std::nullopt, *key, std::nullopt);
            co_await std::move(t);
            co_return VaultFolderOutcome::changed;
        }
        if (action == QLatin1String("rename")) {
            auto ask = askVaultName(context, tr2(QStringLiteral("اسم المجلّد"), QStringLiteral("Folder name")), folder.name, 60,
                                    tr2(QStringLiteral("غيّر اسم المجلّد"), QStringLiteral("Rename folder")));
            std::optional<QString> name = co_await std::move(ask);
            if (!name) co_return VaultFolderOutcome::none;
            auto t = repo->updateFolder(folder.id, *name, std::nullopt, std::nullopt);
            co_await std::move(t);
            co_return VaultFolderOutcome::changed;
        }
        if (action == QLatin1String("delete")) {
            // Nothing reaches the repository until the question is answered with yes. The separate
            // deleted outcome lets a screen that shows this very folder leave it instead of
            // reloading it.
            auto ask = confirmVaultDelete(context, vaultFolderDeleteBody(folder),
                                          tr2(QStringLiteral("تحذف المجلّد وما فيه؟"), QStringLiteral("Delete the folder and what is in it?")));
            const bool yes = co_await std::move(ask);
            if (!yes) co_return VaultFolderOutcome::none;
            auto t = repo->deleteFolder(folder.id);
            co_await std::move(t);
            co_return VaultFolderOutcome::deleted;
        }
    } catch (...) {
        // Failures are reported here and not passed on, so callers see none and must not show a
        // second error.
        if (ctx) vaultFail(ctx, std::current_exception());
    }
    co_return VaultFolderOutcome::none;
}

// Loads a fresh folder tree before it opens the sheet, so the rows reflect the repository and not
// what the calling screen last showed. A load failure is reported here and then looks like a
// dismissal to the caller.
QCoro::Task<std::optional<QString>> pickVaultFolderInTree(QWidget* context, di::ProviderContainer* container,
                                                          std::optional<QString> currentId,
                                                          std::optional<QString> movingFolder) {
    QPointer<QWidget> ctx(context);
    std::optional<VaultHome> home;
    try {
        auto t = container->read(vaultRepositoryProvider)->home();
        home = co_await std::move(t);
    } catch (...) {
        if (ctx) vaultFail(ctx, std::current_exception());
        co_return std::nullopt;
    }
    if (!ctx) co_return std::nullopt;
    // The rows are worked out once and copied into the builder; folders added or removed while the
    // sheet is open do not appear in it.
    const VaultPickRows rows = vaultPickRows(VaultTree(home->folders), currentId, movingFolder);
    // At most three quarters of the window, the title included; longer lists scroll.
    const int tallest = std::max(120, int(ctx->window()->height() * 0.75) - 72);
    AppSheetBuilder builder = [rows, tallest](ModalOverlay* s) -> QWidget* { 
        QVBoxLayout* col = nullptr;
        QWidget* w = vaultSheetColumn(tr2(QStringLiteral("انقل إلى"), QStringLiteral("Move to")), &col);
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        auto* inner = new QWidget;
        auto* list = new QVBoxLayout(inner);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        const auto withIcon = [](QPushButton* b, QStringView icon) {
            symbols::setButtonIcon(b, icon);
            return b;
        };
        // The top row and the "No folder" row further down both answer with an empty string.
        // Callers turn either one into nullopt, so the two differ only in wording, icon and
        // enabled state.
        if (rows.showTop)
            list->addWidget(withIcon(vaultSheetRow(s, tr2(QStringLiteral("الحافظة (الأعلى)"), QStringLiteral("The vault (top)")),
                                                   QStringLiteral("vaultMoveTop"), QString(), rows.topEnabled),
                                     u"home"));
        // Depth becomes indentation at 22px a level: a folder at depth 2 is indented by 44.
        for (const VaultPickRow& r : rows.rows)
            list->addWidget(withIcon(vaultSheetRow(s, r.folder.name, QStringLiteral("vaultMoveTo-") + r.folder.id, r.folder.id,
                                                   r.enabled, QColor(), 22 * r.depth),
                                     u"folder"));
        if (rows.showNoFolder)
            list->addWidget(withIcon(vaultSheetRow(s, tr2(QStringLiteral("بلا مجلّد"), QStringLiteral("No folder")),
                                                   QStringLiteral("vaultMoveNoFolder"), QString(), rows.noFolderEnabled),
                                     u"move_to_inbox"));
        // The scroll area stretches its inner widget, so without this stretch a short list would
        // spread its rows over the spare height.
        list->addStretch(1);
        area->setWidget(inner);
        // Reserves 44px a row plus one extra row, capped at 420 and at tallest. Three folders ask
        // for 44 * 4 = 176; twenty would ask for 924 and get 420, or less in a small window. The
        // minimum therefore cannot exceed the maximum set next.
        area->setMinimumHeight(std::min(44 * int(rows.rows.size() + 1), std::min(420, tallest)));
        area->setMaximumHeight(tallest);
        col->addWidget(area);
        return w;
    };
    auto sheet = showAppBottomSheet(ctx, builder);
    std::optional<QVariant> answer = co_await std::move(sheet);
    if (!answer) co_return std::nullopt;
    co_return answer->toString();
}

// Returns a sort only when a sort row was tapped. Dismissing the sheet and choosing to arrange by
// hand both return nullopt, so the caller has no order to apply in either case.
QCoro::Task<std::optional<VaultSort>> pickVaultSort(QWidget* context, VaultSort current, std::function<void()> arrange) {
    AppSheetBuilder builder = [current](ModalOverlay* s) -> QWidget* { 
        QVBoxLayout* col = nullptr;
        QWidget* w = vaultSheetColumn(tr2(QStringLiteral("ترتيب"), QStringLiteral("Sort")), &col);
        const bool ar = vaultArabic();
        for (VaultSort sort : {VaultSort::newest, VaultSort::oldest, VaultSort::name, VaultSort::size, VaultSort::type, VaultSort::mine}) {
            const bool on = sort == current;
            // The wire form of the sort is the row's answer, which lets the last line parse it
            // back into a VaultSort. The current sort is bold and gets the check mark below.
            QPushButton* row = vaultSheetRow(s, vaultSortLabel(sort, ar), QStringLiteral("vaultSort-") + VaultSortWire::wire(sort),
                                             VaultSortWire::wire(sort), true, QColor(), 0, on);
            if (on) symbols::setButtonIcon(row, u"check");
            col->addWidget(row);
        }
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        col->addWidget(line);
        // This answer is not a sort. It must stay different from every VaultSortWire string, or
        // the comparison after the sheet would take that sort for it.
        col->addWidget(vaultSheetRow(s, tr2(QStringLiteral("رتّب بنفسك"), QStringLiteral("Arrange it yourself")) + QStringLiteral("\n") +
                                            tr2(QStringLiteral("اسحب المجلّدات والأوراق إلى المكان الذي تريده"),
                                                QStringLiteral("Drag folders and papers where you want them")),
                                     QStringLiteral("vaultArrange"), QStringLiteral("#arrange")));
        return w;
    };
    auto sheet = showAppBottomSheet(context, builder);
    std::optional<QVariant> answer = co_await std::move(sheet);
    if (!answer) co_return std::nullopt;
    // Must come before the parse, since "#arrange" is no wire value. The callback returns void, so
    // this coroutine finishes without waiting for any arranging that it starts.
    if (answer->toString() == QLatin1String("#arrange")) {
        if (arrange) arrange();
        co_return std::nullopt;
    }
    co_return VaultSortWire::parse(answer->toString());
}
