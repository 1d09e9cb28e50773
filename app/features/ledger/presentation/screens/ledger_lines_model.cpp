// The ledger page's lines as rows of a model: their images, days and the page's busy flag.
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/ledger/domain/ledger_calc.h"
#include "app/features/ledger/domain/ledger_due.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/features/ledger/domain/ledger_words.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"
#include "app/features/ledger/presentation/widgets/ledger_chrome.h"
#include "app/features/ledger/presentation/widgets/ledger_format.h"
#include "app/features/ledger/presentation/widgets/ledger_sheets.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"
#include "app/platform/system_opener.h"
#include "app/features/ledger/presentation/screens/ledger_page_support.h"

namespace {
// What a reader says for a line: whose side it is on, what it says, its amount and where it stands.
QString ledgerLineSpoken(const ChatLedgerPageDto& page, const ChatLedgerLineDto& l) {
    const bool en = RuntimeLocalizations::isEnglish();
    QStringList parts{l.owesMe() ? tr2(QStringLiteral(u"لي"), QStringLiteral("Mine")) : tr2(QStringLiteral(u"له"), QStringLiteral("Theirs"))};
    QString text = l.sourceMessage && l.sourceMessage->body ? l.sourceMessage->body->trimmed() : QString();
    // A message of pictures alone has no words, so the note is read in their place.
    if (text.isEmpty()) text = l.note.value_or(QString()).trimmed();
    // Line breaks and runs of spaces become single spaces, so the words are read as one phrase.
    if (!text.isEmpty()) parts << text.simplified();
    if (l.amountMinor) parts << ledgerAmount(l.amountMinor, page.currency, en);
    // Being struck outweighs the status: an approved line that was struck later is announced just
    // as struck out.
    if (l.struck) parts << tr2(QStringLiteral(u"مشطوب"), QStringLiteral("Struck out"));
    else if (l.status == ledger_wire::approved) parts << tr2(QStringLiteral(u"معتمد"), QStringLiteral("Approved"));
    else if (l.status == ledger_wire::rejected) parts << tr2(QStringLiteral(u"مرفوض"), QStringLiteral("Rejected"));
    else if (l.status == ledger_wire::pending) parts << tr2(QStringLiteral(u"بانتظار الاعتماد"), QStringLiteral("Waiting for approval"));
    return a11y::spoken(parts.join(en ? QStringLiteral(", ") : QStringLiteral(u"، ")));
}
}  // namespace

// Picks the pictures a bubble shows, at most two, in the order they were attached. The geometry
// and the painter both call it, so they see the same list.
std::vector<ChatAttachment> ledgerLineImages(const std::optional<ChatLedgerMessageDto>& message) {
    std::vector<ChatAttachment> out;
    if (!message) return out;
    for (const json::Value& v : message->attachments) {
        if (!v.isObject()) continue;
        ChatAttachment a;
        try {
            a = ChatAttachment::fromJson(v);
        } catch (...) {
            continue;  // an entry without an id is left out, the rest of the bubble stays
        }
        // Either sign is enough: an attachment sent as another kind still counts when its type
        // starts with "image/".
        const bool image = a.kind == ChatMessageType::image || (a.mime && a.mime->startsWith(QLatin1String("image/")));
        if (image) out.push_back(a);
        if (out.size() == 2) break;
    }
    return out;
}

std::vector<LedgerLineRow> ledgerLineRows(const ChatLedgerPageDto& page, bool en, const QDate& today) {
    std::vector<LedgerLineRow> rows;
    QHash<QString, int> byId;
    // All ids are gathered before any row is made, so a strike finds its line wherever that stands
    // on the page. If an id came twice, the later line would win.
    for (int i = 0; i < int(page.lines.size()); ++i) byId.insert(page.lines[size_t(i)].id, i);
    std::optional<QDate> lastDay;
    for (int i = 0; i < int(page.lines.size()); ++i) {
        const ChatLedgerLineDto& l = page.lines[size_t(i)];
        std::optional<QDateTime> time = l.sourceMessage && l.sourceMessage->sentAt ? l.sourceMessage->sentAt : l.createdAt;
        // A line without a valid time gets no separator and leaves the last day as it was, so it
        // stays under the day above it.
        if (time && time->isValid()) {
            // Days are counted in local time: 23:30 UTC on the 3rd falls on the 4th three hours
            // further east.
            const QDate day = time->toLocalTime().date();
            if (!lastDay || *lastDay != day) {
                LedgerLineRow sep;
                sep.separator = true;
                sep.dayLabel = ledgerDayLabel(day, en, today);
                rows.push_back(sep);
                lastDay = day;
            }
        }
        LedgerLineRow r;
        r.line = i;
        if (l.isStrike() && l.strikesLineId) {
            const auto it = byId.constFind(*l.strikesLineId);
            // A strike whose line is not on the page keeps struckLine empty, and the delegate then
            // shows zero as the amount.
            if (it != byId.cend()) r.struckLine = it.value();
        }
        rows.push_back(r);
    }
    return rows;
}

// Any change of page or busy flag resets the whole model. Rows hold indexes into page_.lines, so
// both have to change within the same reset, with page_ set before the rows are built from it.
void LedgerLinesModel::setPage(const ChatLedgerPageDto& page, bool busy) {
    beginResetModel();
    page_ = page;
    busy_ = busy;
    rows_ = ledgerLineRows(page_, RuntimeLocalizations::isEnglish());
    endResetModel();
}

// The list is flat: a row has no children, so a valid parent has none to count.
int LedgerLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant LedgerLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const LedgerLineRow& r = rows_[size_t(index.row())];
    // The delegate does not paint this text; it reads the row and the page directly.
    if (role == Qt::DisplayRole) return r.separator ? r.dayLabel : page_.lines[size_t(r.line)].id;
    // Separators give no spoken text of their own, which lets a reader fall back on the day label
    // above.
    if (role == Qt::AccessibleTextRole && !r.separator) return ledgerLineSpoken(page_, page_.lines[size_t(r.line)]);
    return {};
}
