// What the ledger page does on request: a line written by hand, a line's actions and
// rejection, the proof sheet and files, the reminder and deleting the page.
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/widgets/focus_ring.h"

#include "app/core/di/provider_container.h"
#include "app/core/documents/safe_document.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/ledger/domain/ledger_calc.h"
#include "app/features/ledger/domain/ledger_due.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/features/ledger/domain/ledger_words.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"
#include "app/features/ledger/presentation/widgets/ledger_chrome.h"
#include "app/features/ledger/presentation/widgets/ledger_sheets.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"
#include "app/platform/system_opener.h"
#include "app/features/ledger/presentation/screens/ledger_page_support.h"
#include "app/core/widgets/app_symbols.h"

// Carries out what the user asks of the page: ask in a sheet or dialog if needed, call the
// repository, then report and refresh or leave. All but the reminder are coroutines. The screen
// may be destroyed, or page_ may change, during any wait, so they hold a guarded pointer to the
// screen and test it before touching members again. The busy flag is raised around writing a line,
// issuing a proof and deleting the page, and is put down again unless the screen is being left.
QCoro::Task<void> ChatLedgerPageScreen::writeByHand(QString direction) {
    if (!page_ || busy_) co_return;
    QPointer<ChatLedgerPageScreen> self(this);
    const QString text = ledgerSquash(composerField_->toPlainText());
    // The whole text is tried as an amount first. If that fails, the first amount found among the
    // words is taken.
    std::optional<MinorUnits> amount = evalLedgerAmount(text);
    if (!amount)
        if (const auto guess = firstLedgerAmount(text)) amount = guess->amountMinor;
    // Zero and negative amounts are turned away too. The busy flag is not up yet, so there is
    // nothing to undo.
    if (!amount || *amount <= 0) {
        showAppSnack(this, tr2(QStringLiteral(u"اكتب المبلغ رقمًا"), QStringLiteral("Write the amount as a number")));
        co_return;
    }
    setBusy(true);
    // The same text serves twice: as the line's words and as the source of a due date.
    auto t = ledgerRecordChecked(ui_, *amount, direction, parseLedgerDue(text), text, ledgerSummaryOf(*page_), repo(), std::nullopt);
    const LedgerRecordOutcome outcome = co_await std::move(t);
    if (!self) co_return;
    // Lowered before the outcome is looked at, so a failure does not leave the page locked.
    setBusy(false);
    // On failure the field keeps its text, so the user can try again without retyping it.
    if (outcome == LedgerRecordOutcome::failed) co_return;
    composerField_->clear();
    // From the keyboard the next line is typed at once; after a click the field lets go.
    if (focus_ring::keyboardInUse()) composerField_->setFocus(Qt::OtherFocusReason);
    else composerField_->clearFocus();
    // Outcomes other than written and failed still clear the field and reload, but nothing is
    // announced as filed.
    if (outcome == LedgerRecordOutcome::written) showAppSnack(this, ledgerFiledUnderText(direction));
    auto l = load(true);
    co_await std::move(l);
}

QCoro::Task<void> ChatLedgerPageScreen::rejectLine(ChatLedgerLineDto line) {
    QPointer<ChatLedgerPageScreen> self(this);
    auto sheet = showLedgerTextSheet(this, tr2(QStringLiteral(u"ليست صحيحة"), QStringLiteral("Not right")),
                                     tr2(QStringLiteral(u"السبب (إن أردت)"), QStringLiteral("The reason (optional)")),
                                     tr2(QStringLiteral(u"لماذا ليست صحيحة؟"), QStringLiteral("Why is it not right?")), std::nullopt, false);
    const std::optional<QString> reason = co_await std::move(sheet);
    // No value means the sheet was left without an answer, so nothing is sent. An empty reason is
    // a value and still goes through, since the reason is optional.
    if (!self || !reason) co_return;
    auto t = run(ledgerIgnoreResult(repo()->rejectLine(line.id, *reason)),
                 tr2(QStringLiteral(u"أُبلغ أنّها ليست صحيحة"), QStringLiteral("Marked as not right")));
    co_await std::move(t);
}

namespace {
// A row of the action sheet. Clicking it does no work itself: it closes the sheet with the given
// value, and lineActions compares that value once its wait is over. The strings here and there
// must match.
QWidget* ledgerActionRow(ModalOverlay* overlay, const QString& key, QStringView icon, const QColor& color, const QString& title,
                         const QString& subtitle, const QString& value) {
    auto* b = new QPushButton;
    b->setObjectName(key);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(b);
    row->setContentsMargins(8, 8, 8, 8);
    row->addWidget(ledgerIcon(icon, 20, color));
    auto* col = new QVBoxLayout;
    col->addWidget(ledgerLabel(title, 15, 600, ChatAppColors::textPrimary()));
    if (!subtitle.isEmpty()) col->addWidget(ledgerLabel(subtitle, 12, 400, ChatAppColors::textSecondary()));
    row->addLayout(col, 1);
    // A push button takes its size from its own text and icon and not from a layout placed inside
    // it, so the height is set by hand, with more room when there is a subtitle.
    b->setMinimumHeight(subtitle.isEmpty() ? 48 : 72);
    // The button does not own the overlay, so the click handler checks that it still exists.
    QPointer<ModalOverlay> ov(overlay);
    QObject::connect(b, &QPushButton::clicked, b, [ov, value] {
        if (ov) ov->close(value);
    });
    return b;
}

// Shown both in the action row and in the sheet that follows, so the two say the same. The strings
// are static, so the returned reference stays valid, and the language is chosen anew on each call.
const QString& ledgerStrikeExplanation() {
    static const QString ar = QStringLiteral(u"الشطب سطر جديد يعتمده الطرفان، ويبقى السطر ظاهرًا مشطوبًا في السجلّ.");
    static const QString en = QStringLiteral("A strike is a new line both approve; the line stays visible, struck out, in the record.");
    return RuntimeLocalizations::isEnglish() ? en : ar;
}
}  // namespace

QCoro::Task<void> ChatLedgerPageScreen::lineActions(ChatLedgerLineDto line) {
    // A page that is not open offers no actions, so no sheet appears.
    if (!page_ || !page_->isOpen()) co_return;
    const LedgerLineActions offered = ledgerLineActionsFor(*page_, line);
    // Without this an empty sheet would open for a line that has nothing to offer.
    if (!offered.any()) co_return;
    QPointer<ChatLedgerPageScreen> self(this);
    ModalOverlay* overlay = openAppBottomSheet(
        this,
        [offered](ModalOverlay* o) {
            std::vector<QWidget*> rows;
            if (offered.strike)
                rows.push_back(ledgerActionRow(o, QStringLiteral("ledgerStrikeAction"), u"remove_circle_outline", ChatAppColors::negative(),
                                               tr2(QStringLiteral(u"اشطب هذا السطر"), QStringLiteral("Strike this line")),
                                               ledgerStrikeExplanation(), QStringLiteral("strike")));
            if (offered.takeBack)
                rows.push_back(ledgerActionRow(o, QStringLiteral("ledgerDeleteLineAction"), u"undo", ChatAppColors::negative(),
                                               tr2(QStringLiteral(u"اسحبها"), QStringLiteral("Take it back")), QString(),
                                               QStringLiteral("delete")));
            if (offered.source)
                rows.push_back(ledgerActionRow(o, QStringLiteral("ledgerSourceAction"), u"chat", ChatAppColors::textSecondary(),
                                               tr2(QStringLiteral(u"الرسالة الأصليّة"), QStringLiteral("Original message")), QString(),
                                               QStringLiteral("source")));
            return ledgerSheetFrame(QString(), rows);
        },
        ChatAppColors::background(), std::nullopt);
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    // The page is tested again because it may have gone while the sheet was open, and each branch
    // below reads its id.
    if (!self || !v || !page_) co_return;
    const QString choice = v->toString();
    if (choice == QLatin1String("strike")) {
        auto sheet = showLedgerTextSheet(this, tr2(QStringLiteral(u"أضف الشطب"), QStringLiteral("Add the strike")),
                                         tr2(QStringLiteral(u"البيان (اختياريّ)"), QStringLiteral("Note (optional)")),
                                         tr2(QStringLiteral(u"اشطب هذا السطر"), QStringLiteral("Strike this line")),
                                         ledgerStrikeExplanation(), false, 200);
        // Leaving this second sheet without an answer drops the strike; an empty note goes ahead
        // without one.
        const std::optional<QString> note = co_await std::move(sheet);
        if (!self || !note || !page_) co_return;
        // Passes no success message, unlike taking a line back.
        auto t = run(repo()->strike(page_->id, line.id, *note), std::nullopt, true);
        co_await std::move(t);
    } else if (choice == QLatin1String("delete")) {
        // Taking back runs straight from the choice, with no further question.
        auto t = run(repo()->deleteLine(page_->id, line.id), tr2(QStringLiteral(u"سُحبت من الدفتر"), QStringLiteral("Taken back")));
        co_await std::move(t);
    } else if (choice == QLatin1String("source")) {
        // Opens the conversation the page belongs to; the line's own message is not passed along.
        if (AppRouter* r = ledgerRouter(container_)) r->push(AppRoutes::chatThreadPath(page_->conversationId));
    }
}

// Lists the proof files issued so far and offers to issue a new one. Opening and sharing run from
// the sheet's own buttons, while issuing closes the sheet first and goes on after the wait.
QCoro::Task<void> ChatLedgerPageScreen::proofSheet() {
    if (!page_) co_return;
    QPointer<ChatLedgerPageScreen> self(this);
    ChatLedgerProofFilesDto files;
    try {
        auto t = repo()->proofFiles(page_->id);
        files = co_await std::move(t);
    } catch (...) {
        // a list that cannot be loaded counts as empty
    }
    if (!self || !page_) co_return;
    const bool en = RuntimeLocalizations::isEnglish();
    ModalOverlay* overlay = openAppBottomSheet(
        this,
        [files, en, self](ModalOverlay* o) {
            std::vector<QWidget*> rows;
            rows.push_back(ledgerLabel(tr2(QStringLiteral(u"مجّانًا: اسما الطرفين كما في البطاقة، ورقماهما القوميّان، وكلّ السطور وأوقات اعتمادها."),
                                           QStringLiteral("Free: both names as on the ID cards, their national ID numbers, every line and when it was approved.")),
                                       13, 400, ChatAppColors::textSecondary()));
            for (const ChatLedgerProofFileDto& f : files.files) {
                auto* row = new QWidget;
                row->setObjectName(QStringLiteral("ledgerProof-") + f.id);
                auto* rl = new QHBoxLayout(row);
                rl->setContentsMargins(0, 4, 0, 4);
                auto* col = new QVBoxLayout;
                QLabel* number = ledgerLabel(f.proofNumber, 14, 700, ChatAppColors::textPrimary(), false);
                // Pinned left to right and to the left edge, so the number's parts keep their
                // order in the Arabic interface.
                number->setLayoutDirection(Qt::LeftToRight);
                number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                col->addWidget(number);
                col->addWidget(ledgerLabel(ledgerTime(f.createdAt) + QStringLiteral(" · ") +
                                               (en ? QStringLiteral("Lines: ") : QStringLiteral(u"عدد السطور: ")) + QString::number(f.lineCount),
                                           12, 400, ChatAppColors::textSecondary()));
                rl->addLayout(col, 1);
                auto* open = new QPushButton(tr2(QStringLiteral(u"افتح"), QStringLiteral("Open")));
                open->setFlat(true);
                auto* share = new QPushButton;
                symbols::setGlyph(share, u"share", 20);
                share->setFlat(true);
                share->setToolTip(tr2(QStringLiteral(u"شارك"), QStringLiteral("Share")));
                // The sheet stays open. The returned task is not awaited: it starts at once and
                // runs on by itself, and openProof reports its own errors.
                QObject::connect(open, &QPushButton::clicked, row, [self, f] {
                    if (self) self->openProof(f, false);
                });
                QObject::connect(share, &QPushButton::clicked, row, [self, f] {
                    if (self) self->openProof(f, true);
                });
                rl->addWidget(open);
                rl->addWidget(share);
                rows.push_back(row);
            }
            auto* issue = new LedgerButton(tr2(QStringLiteral(u"أصدر ملفّ الإثبات"), QStringLiteral("Issue the proof file")));
            issue->setObjectName(QStringLiteral("ledgerIssueProofButton"));
            issue->setOutlined(true);
            issue->setIconName(QStringLiteral("description"));
            QPointer<ModalOverlay> ov(o);
            // Closes the sheet with a value and nothing more; the request is sent below, once the
            // sheet has answered.
            issue->setAction([ov] {
                if (ov) ov->close(QStringLiteral("issue"));
            });
            rows.push_back(issue);
            return ledgerSheetFrame(tr2(QStringLiteral(u"ملفّ الإثبات"), QStringLiteral("Proof file")), rows);
        },
        ChatAppColors::background(), std::nullopt);
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    // Any other way of closing the sheet ends here, before the page is marked busy.
    if (!self || !v || v->toString() != QLatin1String("issue") || !page_) co_return;
    setBusy(true);
    // The error is kept and shown later, so that the check on the screen comes between the failure
    // and the message.
    std::exception_ptr failed;
    std::optional<ChatLedgerProofFileDto> issued;
    try {
        auto t = repo()->issueProof(page_->id);
        issued = co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    if (issued) {
        // A proof that was issued but could not be opened is reported by openProof, and the reload
        // still follows.
        auto o = openProof(*issued, false);
        co_await std::move(o);
        if (!self) co_return;
        auto l = load();
        co_await std::move(l);
        if (!self) co_return;
    } else {
        showLedgerError(this, failed);
    }
    // The page stays busy through opening and reloading, so a second proof is not asked for in the
    // meantime.
    setBusy(false);
}

// Fetches a proof, turns it into a PDF in the private folder and either shares it or opens it. A
// shared file is removed afterwards, also when sharing fails; an opened one stays, because the
// viewer reads it from that path.
QCoro::Task<void> ChatLedgerPageScreen::openProof(ChatLedgerProofFileDto file, bool share) {
    if (!page_) co_return;
    QPointer<ChatLedgerPageScreen> self(this);
    std::exception_ptr failed;
    // Declared outside the try so the handler can tell how far things got: an empty path means no
    // file was written.
    QString path;
    // Taken before the first wait and held as a shared pointer, so the file can still be removed
    // after the screen is gone.
    std::shared_ptr<platform::PrivateFiles> files = container_.read(platform::privateFilesProvider);
    try {
        auto t = repo()->proofHtml(page_->id, file.id);
        const QString html = co_await std::move(t);
        if (!self) co_return;
        // The proof carries both national ID numbers: it is laid out here, as a PDF in the
        // private folder, never left as a scriptable page in a shared folder, and nothing it
        // names (a local picture) is pulled into it.
        const QByteArray pdf = safeDocumentPdf(html, file.proofNumber);
        // The proof number becomes a file name, so it goes through safeNameOr, with "proof" to
        // fall back on.
        const QString name = platform::PrivateFiles::safeNameOr(file.proofNumber, QStringLiteral("proof")) + QStringLiteral(".pdf");
        path = files->write(QStringLiteral("ledger-proof"), name, pdf);
        if (share) {
            auto s = container_.read(platform::shareServiceProvider)->shareFiles(this, {{path, QStringLiteral("application/pdf"), name}});
            co_await std::move(s);
            files->remove(path);  // the share made its own copy
        } else {
            auto o = container_.read(platform::systemOpenerProvider)->openFile(this, path, QStringLiteral("application/pdf"));
            co_await std::move(o);
        }
    } catch (...) {
        failed = std::current_exception();
        // Covers a failure between writing the file and the end of the share, where the removal
        // above was not reached.
        if (share && !path.isEmpty()) files->remove(path);
    }
    // If the screen has closed there is nowhere to show the error, and it is dropped.
    if (self && failed) showLedgerError(this, failed);
}

// Does not send anything: it leaves a draft for the conversation's composer and takes the user
// there to send or change it.
void ChatLedgerPageScreen::remind() {
    if (!page_) return;
    const bool en = RuntimeLocalizations::isEnglish();
    const QString amount = ledgerAmount(page_->openBalanceMinor, page_->currency, en);
    const QString text = en ? QStringLiteral("A gentle reminder: ") + amount + QStringLiteral(" is still due by our notebook. When suits you?")
                            : QStringLiteral(u"تذكير لطيف: الباقي لي عندك ") + amount + QStringLiteral(u" حسب دفترنا. متى يناسبك؟");
    // Copied because the pops below can destroy this screen, and page_ with it.
    const QString conversationId = page_->conversationId;
    // The draft is put in place before any navigation, so it is waiting when the thread comes up.
    container_.read(ledgerComposerPrefillProvider.notifier)->put(LedgerComposerPrefill{conversationId, text});
    AppRouter* r = ledgerRouter(container_);
    if (!r) return;
    bool found = false;
    // Goes back until a chat thread is on top. From home, thread, ledger one pop is enough. From
    // home, ledgers, ledger both go, and the thread is then pushed onto home.
    while (r->canPop()) {
        r->pop();
        const RouterEntry& top = r->current();
        if (top.route && (top.route->name == QLatin1String("chat-thread") || top.route->path == QLatin1String("/chat/:conversationId"))) {
            found = true;
            break;
        }
    }
    if (!found) r->push(AppRoutes::chatThreadPath(conversationId));
}

QCoro::Task<void> ChatLedgerPageScreen::deletePage() {
    if (!page_) co_return;
    QPointer<ChatLedgerPageScreen> self(this);
    AppConfirmDialogOptions o;
    o.message = tr2(QStringLiteral(u"حذف هذه الصفحة الخاصّة؟ لم يرها أحد غيرك."), QStringLiteral("Delete this private page? Nobody else has seen it."));
    o.cancelLabel = tr2(QStringLiteral(u"إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral(u"احذف الصفحة"), QStringLiteral("Delete the page"));
    o.confirmColor = ChatAppColors::negative();
    auto ask = showAppConfirmDialog(this, o);
    const bool yes = co_await std::move(ask);
    // The page is tested again after the question, since its id is needed for the call.
    if (!yes || !self || !page_) co_return;
    setBusy(true);
    std::exception_ptr failed;
    try {
        auto t = repo()->deletePage(page_->id);
        co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    if (!failed) {
        // The busy flag is left up on purpose here: the screen is on its way out, and no further
        // action should start on a deleted page.
        ledgerPop(container_);
        co_return;
    }
    // The page is still there after a failure, so it is made usable again before the error is
    // shown.
    setBusy(false);
    showLedgerError(this, failed);
}
