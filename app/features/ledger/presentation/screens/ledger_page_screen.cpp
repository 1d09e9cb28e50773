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
        const bool image = a.kind == ChatMessageType::image || (a.mime && a.mime->startsWith(QLatin1String("image/")));
        if (image) out.push_back(a);
        if (out.size() == 2) break;
    }
    return out;
}

std::vector<LedgerLineRow> ledgerLineRows(const ChatLedgerPageDto& page, bool en, const QDate& today) {
    std::vector<LedgerLineRow> rows;
    QHash<QString, int> byId;
    for (int i = 0; i < int(page.lines.size()); ++i) byId.insert(page.lines[size_t(i)].id, i);
    std::optional<QDate> lastDay;
    for (int i = 0; i < int(page.lines.size()); ++i) {
        const ChatLedgerLineDto& l = page.lines[size_t(i)];
        std::optional<QDateTime> time = l.sourceMessage && l.sourceMessage->sentAt ? l.sourceMessage->sentAt : l.createdAt;
        if (time && time->isValid()) {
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
            if (it != byId.cend()) r.struckLine = it.value();
        }
        rows.push_back(r);
    }
    return rows;
}

void LedgerLinesModel::setPage(const ChatLedgerPageDto& page, bool busy) {
    beginResetModel();
    page_ = page;
    busy_ = busy;
    rows_ = ledgerLineRows(page_, RuntimeLocalizations::isEnglish());
    endResetModel();
}

int LedgerLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant LedgerLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const LedgerLineRow& r = rows_[size_t(index.row())];
    if (role == Qt::DisplayRole) return r.separator ? r.dayLabel : page_.lines[size_t(r.line)].id;
    if (role == Qt::AccessibleTextRole && !r.separator) return QStringLiteral("ledgerLine-") + page_.lines[size_t(r.line)].id;
    return {};
}

// --- painting the lines ---

namespace {

QColor ledgerPageAlpha(QColor c, qreal a) {
    c.setAlphaF(float(a));
    return c;
}

struct LedgerBubbleGeometry {
    QRectF bubble;
    QRectF approve;
    QRectF reject;
    qreal height = 0;
};

QFont ledgerPageFont(qreal px, int weight, bool strike = false) {
    QFont f;
    f.setPixelSize(int(px + 0.5));
    f.setWeight(QFont::Weight(weight));
    f.setStrikeOut(strike);
    return f;
}

QString ledgerLineText(const ChatLedgerLineDto& l) {
    if (l.sourceMessage && l.sourceMessage->body && !l.sourceMessage->body->trimmed().isEmpty())
        return l.sourceMessage->body->trimmed();
    return l.note.value_or(QString()).trimmed();
}

QString ledgerClock(const ChatLedgerLineDto& l) {
    const std::optional<QDateTime> t = l.sourceMessage && l.sourceMessage->sentAt ? l.sourceMessage->sentAt : l.createdAt;
    const QString s = ledgerTime(t);
    const qsizetype sp = s.lastIndexOf(u' ');
    return sp < 0 ? s : s.mid(sp + 1);
}

QString ledgerTick(const ChatLedgerLineDto& l) {
    if (l.status == ledger_wire::approved) return QStringLiteral("✓✓");
    if (l.status == ledger_wire::pending) return QStringLiteral("✓");
    return QString();
}

// Rich text of a line's words with the numbers in the side colour.
QString ledgerNumbersHtml(const QString& text, const QColor& color, bool crossed) {
    QString html = crossed ? QStringLiteral("<s>") : QString();
    for (const LedgerTextPiece& p : ledgerTextWithNumbers(text)) {
        if (p.number)
            html += QStringLiteral("<span style=\"color:%1;font-weight:900\">%2</span>").arg(color.name(), p.text.toHtmlEscaped());
        else
            html += p.text.toHtmlEscaped();
    }
    if (crossed) html += QStringLiteral("</s>");
    return html;
}

struct LedgerBubbleContent {
    QString textHtml;
    QString amount;
    bool amountAlone = false;
    QString confirm;
    QString rejected;
    QString footer;
    int images = 0;
    bool decide = false;
};

LedgerBubbleContent ledgerBubbleContent(const ChatLedgerPageDto& page, const ChatLedgerLineDto& l) {
    const bool en = RuntimeLocalizations::isEnglish();
    LedgerBubbleContent c;
    const bool crossed = l.struck || l.status == ledger_wire::rejected;
    const QColor side = l.owesMe() ? ChatAppColors::positive() : ChatAppColors::negative();
    const QString text = ledgerLineText(l);
    if (!text.isEmpty()) c.textHtml = ledgerNumbersHtml(text, side, crossed);
    if (text.isEmpty() || !ledgerTextShowsAmount(text, l.amountMinor)) {
        const QString a = ledgerAmount(l.amountMinor, page.currency, en);
        c.amountAlone = text.isEmpty();
        c.amount = c.amountAlone ? a : tr2(QStringLiteral(u"المبلغ: "), QStringLiteral("Amount: ")) + a;
    }
    if (l.confirmMessage && l.confirmMessage->body && !l.confirmMessage->body->trimmed().isEmpty())
        c.confirm = l.confirmMessage->body->trimmed();
    if (l.status == ledger_wire::rejected)
        c.rejected = l.rejectReason && !l.rejectReason->isEmpty()
                         ? tr2(QStringLiteral(u"مرفوض: "), QStringLiteral("Rejected: ")) + *l.rejectReason
                         : tr2(QStringLiteral(u"مرفوض"), QStringLiteral("Rejected"));
    QStringList footer;
    // Said as a due date, so it is not read as the day the line was written.
    if (l.dueOn) footer << tr2(QStringLiteral(u"يستحق "), QStringLiteral("Due ")) + ledgerDueLabel(l.dueOn, en);
    if (!l.authorIsMe) footer << (page.peer ? page.peer->displayName.value_or(QString()) : QString());
    footer << ledgerClock(l);
    const QString tick = ledgerTick(l);
    if (!tick.isEmpty()) footer << tick;
    c.footer = footer.join(QStringLiteral("  "));
    c.images = int(ledgerLineImages(l.sourceMessage).size());
    c.decide = ledgerLineMayDecide(page, l);
    return c;
}

constexpr qreal kLedgerBubblePad = 12;

QSize ledgerLineImageBox(qreal inner) { return QSize(int(std::min(inner, 240.0)), 200); }

// A picture once its bytes are here; a 60-high box while loading or when it failed.
qreal ledgerLineImageHeight(const LedgerLinesModel& model, const ChatAttachment& a, qreal inner) {
    ChatAttachmentImages* images = model.images();
    if (!images || images->status(a, model.page().conversationId) != ChatAttachmentImages::Status::ready) return 60;
    const QPixmap px = images->picture(a.id, model.page().conversationId, ledgerLineImageBox(inner));
    return px.isNull() ? 60 : px.height();
}

qreal ledgerHtmlHeight(const QString& html, qreal width, qreal px) {
    QTextDocument d;
    d.setDefaultFont(ledgerPageFont(px, 400));
    d.setHtml(html);
    d.setTextWidth(width);
    return d.size().height();
}

LedgerBubbleGeometry ledgerBubbleGeometry(const LedgerLinesModel& model, int row, qreal width) {
    LedgerBubbleGeometry g;
    const LedgerLineRow& r = model.row(row);
    if (r.separator) {
        g.height = 34;
        return g;
    }
    const ChatLedgerLineDto& l = model.page().lines[size_t(r.line)];
    const bool decide = ledgerLineMayDecide(model.page(), l);
    if (l.isStrike()) {
        const qreal w = std::min(width - 24, 360.0);
        g.bubble = QRectF((width - w) / 2, 4, w, 36);
        qreal h = 44;
        if (decide) {
            g.approve = QRectF(g.bubble.left(), h, 120, 32);
            g.reject = QRectF(g.bubble.left() + 128, h, 120, 32);
            h += 40;
        }
        g.height = h + 6;
        return g;
    }
    const LedgerBubbleContent c = ledgerBubbleContent(model.page(), l);
    const qreal bw = std::max(120.0, std::min(width * 0.8, 420.0));
    const qreal inner = bw - 2 * kLedgerBubblePad;
    qreal h = kLedgerBubblePad;
    for (const ChatAttachment& a : ledgerLineImages(l.sourceMessage)) h += ledgerLineImageHeight(model, a, inner) + 6;
    if (!c.textHtml.isEmpty()) h += ledgerHtmlHeight(c.textHtml, inner, 15) + 4;
    if (!c.amount.isEmpty()) h += (c.amountAlone ? 26 : 20) + 4;
    if (!c.confirm.isEmpty()) h += ledgerHtmlHeight(c.confirm.toHtmlEscaped(), inner - 8, 13) + 6;
    if (!c.rejected.isEmpty()) h += 20;
    h += 18;  // footer
    if (c.decide) h += 40;
    h += kLedgerBubblePad;
    const qreal left = l.owesMe() ? width - bw - 8 : 8;
    g.bubble = QRectF(left, 4, bw, h);
    if (c.decide) {
        g.approve = QRectF(left + kLedgerBubblePad, 4 + h - kLedgerBubblePad - 34, 110, 32);
        g.reject = QRectF(left + kLedgerBubblePad + 118, 4 + h - kLedgerBubblePad - 34, 110, 32);
    }
    g.height = h + 10;
    return g;
}

void ledgerPaintButton(QPainter* p, const QRectF& r, const QString& label, const QColor& fill, const QColor& ink,
                       bool enabled) {
    p->setPen(Qt::NoPen);
    p->setBrush(enabled ? fill : ledgerPageAlpha(fill, fill.alphaF() * 0.4));
    p->drawRoundedRect(r, 10, 10);
    p->setPen(enabled ? ink : ledgerPageAlpha(ink, 0.5));
    p->setFont(ledgerPageFont(13, 700));
    p->drawText(r, Qt::AlignCenter, label);
}

}  // namespace

QSize LedgerLinesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const LedgerLinesModel*>(index.model());
    const qreal w = option.rect.width() > 0 ? option.rect.width() : 400;
    return QSize(int(w), int(ledgerBubbleGeometry(*model, index.row(), w).height + 0.5));
}

void LedgerLinesDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const LedgerLinesModel*>(index.model());
    const LedgerLineRow& r = model->row(index.row());
    const bool en = RuntimeLocalizations::isEnglish();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->translate(option.rect.topLeft());
    const qreal width = option.rect.width();
    if (r.separator) {
        p->setFont(ledgerPageFont(12, 600));
        const qreal tw = QFontMetricsF(p->font()).horizontalAdvance(r.dayLabel) + 24;
        const QRectF pill((width - tw) / 2, 6, tw, 22);
        p->setPen(Qt::NoPen);
        p->setBrush(ChatAppColors::surface());
        p->drawRoundedRect(pill, 11, 11);
        p->setPen(ChatAppColors::textSecondary());
        p->drawText(pill, Qt::AlignCenter, r.dayLabel);
        p->restore();
        return;
    }
    const ChatLedgerPageDto& page = model->page();
    const ChatLedgerLineDto& l = page.lines[size_t(r.line)];
    const LedgerBubbleGeometry g = ledgerBubbleGeometry(*model, index.row(), width);
    const bool busy = model->busy();
    if (l.isStrike()) {
        const std::optional<QString> struckMinor =
            r.struckLine ? page.lines[size_t(*r.struckLine)].amountMinor : std::optional<QString>(QStringLiteral("0"));
        const QString amount = ledgerAmount(struckMinor, page.currency, en);
        const QString text = (en ? QStringLiteral("A line of ") + amount + QStringLiteral(" was struck")
                                 : QStringLiteral(u"شُطب سطر ") + amount) +
                             QStringLiteral(" · ") + ledgerClock(l) + u' ' + ledgerTick(l);
        p->setPen(Qt::NoPen);
        p->setBrush(ChatAppColors::surface());
        p->drawRoundedRect(g.bubble, 12, 12);
        p->setPen(ChatAppColors::textSecondary());
        p->setFont(ledgerPageFont(13, 500));
        p->drawText(g.bubble, Qt::AlignCenter, QStringLiteral("⊖ ") + text);
    } else {
        const LedgerBubbleContent c = ledgerBubbleContent(page, l);
        const bool rejected = l.status == ledger_wire::rejected;
        const bool crossed = l.struck || rejected;
        const QColor side = l.owesMe() ? ChatAppColors::positive() : ChatAppColors::negative();
        QPainterPath path;
        path.addRoundedRect(g.bubble, 16, 16);
        p->setPen(Qt::NoPen);
        p->setBrush(ledgerPageAlpha(side, rejected ? 0.06 : 0.14));
        p->drawPath(path);
        const qreal inner = g.bubble.width() - 2 * kLedgerBubblePad;
        qreal y = g.bubble.top() + kLedgerBubblePad;
        const qreal x = g.bubble.left() + kLedgerBubblePad;
        for (const ChatAttachment& a : ledgerLineImages(l.sourceMessage)) {
            const qreal h = ledgerLineImageHeight(*model, a, inner);
            const QPixmap px = model->images() ? model->images()->picture(a.id, page.conversationId, ledgerLineImageBox(inner)) : QPixmap();
            if (!px.isNull()) {
                QPainterPath clip;
                const QRectF box(x, y, px.width(), px.height());
                clip.addRoundedRect(box, 10, 10);
                p->save();
                p->setClipPath(clip);
                p->drawPixmap(box.topLeft(), px);
                p->restore();
            } else {
                const bool loading = model->images() &&
                                     model->images()->status(a, page.conversationId) == ChatAttachmentImages::Status::loading;
                const QRectF box(x, y, loading ? 60.0 : std::min(inner, 240.0), 60);
                p->setBrush(ChatAppColors::surfaceMuted());
                p->drawRoundedRect(box, 10, 10);
                p->setPen(ChatAppColors::textSecondary());
                p->setFont(ledgerPageFont(12, 500));
                p->drawText(box, Qt::AlignCenter,
                            loading ? QStringLiteral("…")
                                    : QStringLiteral("▣ ") + tr2(QStringLiteral(u"صورة التحويل"), QStringLiteral("Transfer screenshot")));
                p->setPen(Qt::NoPen);
            }
            y += h + 6;
        }
        if (!c.textHtml.isEmpty()) {
            QTextDocument d;
            d.setDefaultFont(ledgerPageFont(15, 400));
            d.setDefaultStyleSheet(QStringLiteral("body{color:%1;}").arg(ChatAppColors::textPrimary().name()));
            d.setHtml(QStringLiteral("<body>") + c.textHtml + QStringLiteral("</body>"));
            d.setTextWidth(inner);
            QTextOption o = d.defaultTextOption();
            o.setTextDirection(option.direction);
            d.setDefaultTextOption(o);
            p->save();
            p->translate(x, y);
            d.drawContents(p);
            p->restore();
            y += d.size().height() + 4;
        }
        if (!c.amount.isEmpty()) {
            const qreal h = c.amountAlone ? 26 : 20;
            p->setPen(side);
            p->setFont(ledgerPageFont(c.amountAlone ? 20 : 14, 800, crossed));
            p->drawText(QRectF(x, y, inner, h), Qt::AlignVCenter | Qt::AlignLeading, c.amount);
            y += h + 4;
        }
        if (!c.confirm.isEmpty()) {
            const qreal h = ledgerHtmlHeight(c.confirm.toHtmlEscaped(), inner - 8, 13);
            p->setPen(Qt::NoPen);
            p->setBrush(ChatAppColors::info());
            const bool rtl = option.direction == Qt::RightToLeft;
            p->drawRect(QRectF(rtl ? x + inner - 3 : x, y, 3, h));
            p->setPen(ChatAppColors::textSecondary());
            p->setFont(ledgerPageFont(13, 400));
            p->drawText(QRectF(rtl ? x : x + 8, y, inner - 8, h), Qt::TextWordWrap | Qt::AlignLeading, c.confirm);
            y += h + 6;
        }
        if (!c.rejected.isEmpty()) {
            p->setPen(ChatAppColors::negative());
            p->setFont(ledgerPageFont(13, 700));
            p->drawText(QRectF(x, y, inner, 20), Qt::AlignVCenter | Qt::AlignLeading, c.rejected);
            y += 20;
        }
        p->setPen(ChatAppColors::textMuted());
        p->setFont(ledgerPageFont(11.5, 500));
        p->drawText(QRectF(x, y, inner, 18), Qt::AlignVCenter | Qt::AlignLeading, c.footer);
    }
    if (!g.approve.isEmpty()) {
        ledgerPaintButton(p, g.approve, QStringLiteral("✓✓ ") + tr2(QStringLiteral(u"اعتمدها"), QStringLiteral("Approve")),
                          ChatAppColors::positive(), Qt::white, !busy);
        ledgerPaintButton(p, g.reject, tr2(QStringLiteral(u"ليست صحيحة"), QStringLiteral("Not right")), QColor(Qt::transparent),
                          ChatAppColors::negative(), !busy);
    }
    p->restore();
}

bool LedgerLinesDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* lm = static_cast<LedgerLinesModel*>(model);
    const LedgerLineRow& r = lm->row(index.row());
    if (r.separator || lm->busy()) return false;
    const auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) return false;
    const QPointF at = me->position() - QPointF(option.rect.topLeft());
    const LedgerBubbleGeometry g = ledgerBubbleGeometry(*lm, index.row(), option.rect.width());
    const ChatLedgerLineDto line = lm->page().lines[size_t(r.line)];
    if (g.approve.contains(at) && onApprove) {
        onApprove(line);
        return true;
    }
    if (g.reject.contains(at) && onReject) {
        onReject(line);
        return true;
    }
    return false;
}

// --- the screen ---

namespace {

template <class T>
QCoro::Task<void> ledgerIgnoreResult(QCoro::Task<T> task) {
    co_await std::move(task);
}

QCoro::Task<void> ledgerApproveThenTap(std::shared_ptr<ChatLedgerRepository> repo, QString lineId) {
    auto t = repo->approveLine(lineId, std::nullopt);
    co_await std::move(t);
}

QString ledgerPeerName(const ChatLedgerPageDto& page) {
    return page.peer ? page.peer->displayName.value_or(QString()) : QString();
}

QWidget* ledgerBanner(const QString& glyph, const QColor& color, const QString& text, const QString& key,
                      const std::vector<LedgerButton*>& buttons) {
    auto* box = new QFrame;
    box->setObjectName(key.isEmpty() ? QStringLiteral("ledgerBanner") : key);
    box->setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:14px;}")
                           .arg(box->objectName(), ledgerPageAlpha(color, 0.1).name(QColor::HexArgb),
                                ledgerPageAlpha(color, 0.45).name(QColor::HexArgb)));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(12, 10, 12, 10);
    auto* row = new QHBoxLayout;
    row->addWidget(ledgerLabel(glyph, 18, 400, color, false), 0, Qt::AlignTop);
    QLabel* t = ledgerLabel(text, 13.5, 700, ChatAppColors::textPrimary());
    t->setObjectName(QStringLiteral("ledgerBannerText"));
    row->addWidget(t, 1);
    col->addLayout(row);
    if (!buttons.empty()) {
        auto* br = new QHBoxLayout;
        for (LedgerButton* b : buttons) br->addWidget(b, 1);
        col->addLayout(br);
    }
    return box;
}

}  // namespace

ChatLedgerPageScreen::ChatLedgerPageScreen(di::ProviderContainer& container, QString pageId, QWidget* parent)
    : QWidget(parent), container_(container), pageId_(std::move(pageId)) {
    setObjectName(QStringLiteral("ChatLedgerPageScreen"));
    ui_ = std::make_shared<LedgerWidgetUi>(this);
    bar_ = new LedgerAppBar(container, tr2(QStringLiteral(u"الدفتر"), QStringLiteral("The notebook")));
    star_ = new QToolButton;
    star_->setObjectName(QStringLiteral("ledgerDefaultStar"));
    star_->setAutoRaise(true);
    connect(star_, &QToolButton::clicked, this, [this] {
        if (!page_ || page_->isDefault || busy_) return;
        run(repo()->setDefault(page_->conversationId, page_->id),
            tr2(QStringLiteral(u"صارت صفحتك الافتراضيّة"), QStringLiteral("Now your default page")));
    });
    menu_ = new QToolButton;
    menu_->setObjectName(QStringLiteral("ledgerMenu"));
    menu_->setText(QStringLiteral("⋮"));
    menu_->setAutoRaise(true);
    menu_->setPopupMode(QToolButton::InstantPopup);
    bar_->trailing()->addWidget(star_);
    bar_->trailing()->addWidget(menu_);

    stack_ = new QStackedWidget;
    stateText_ = ledgerLabel(QString(), 14, 400, ChatAppColors::textSecondary());
    stateText_->setObjectName(QStringLiteral("ledgerPageState"));
    stateText_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(stateText_);
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("ledgerBigNumber"));
    header->setStyleSheet(QStringLiteral("#ledgerBigNumber{border-bottom:1px solid %1;}").arg(ChatAppColors::border().name()));
    auto* hl = new QVBoxLayout(header);
    hl->setContentsMargins(16, 10, 16, 12);
    sentence_ = ledgerLabel(QString(), 13, 400, ChatAppColors::textSecondary());
    sentence_->setObjectName(QStringLiteral("ledgerBalanceSentence"));
    sentence_->setAlignment(Qt::AlignCenter);
    amount_ = ledgerLabel(QString(), 30, 800, ChatAppColors::textPrimary(), false);
    amount_->setObjectName(QStringLiteral("ledgerBalanceAmount"));
    amount_->setAlignment(Qt::AlignCenter);
    hl->addWidget(sentence_);
    hl->addWidget(amount_);
    col->addWidget(header);
    auto* bannerBox = new QWidget;
    banners_ = new QVBoxLayout(bannerBox);
    banners_->setContentsMargins(12, 8, 12, 0);
    col->addWidget(bannerBox);
    model_ = new LedgerLinesModel;
    model_->setParent(this);
    lines_ = new QListView;
    lines_->setObjectName(QStringLiteral("ledgerLines"));
    lines_->setModel(model_);
    auto* delegate = new LedgerLinesDelegate;
    delegate->setParent(lines_);
    QPointer<ChatLedgerPageScreen> self(this);
    delegate->onApprove = [self](const ChatLedgerLineDto& l) {
        if (!self || self->busy_) return;
        self->run(ledgerApproveThenTap(self->repo(), l.id), tr2(QStringLiteral(u"اعتمدتها"), QStringLiteral("Approved")));
    };
    delegate->onReject = [self](const ChatLedgerLineDto& l) {
        if (self && !self->busy_) self->rejectLine(l);
    };
    lines_->setItemDelegate(delegate);
    model_->setImages(std::make_shared<ChatAttachmentImages>(container_));
    connect(model_->images(), &ChatAttachmentImages::changed, lines_, [this] {
        lines_->doItemsLayout();
        lines_->viewport()->update();
    });
    lines_->setFrameShape(QFrame::NoFrame);
    lines_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lines_->setSelectionMode(QAbstractItemView::NoSelection);
    lines_->setUniformItemSizes(false);
    lines_->setResizeMode(QListView::Adjust);
    lines_->setContextMenuPolicy(Qt::CustomContextMenu);
    lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines_->viewport()->setAutoFillBackground(false);
    connect(lines_, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex i = lines_->indexAt(at);
        if (!i.isValid() || busy_ || !page_) return;
        const LedgerLineRow& r = model_->row(i.row());
        if (!r.separator) lineActions(model_->page().lines[size_t(r.line)]);
    });
    col->addWidget(lines_, 1);
    empty_ = ledgerLabel(tr2(QStringLiteral(u"لا شيء في الدفتر بعد. اضغط مطوّلًا على رسالة في المحادثة واسحبها إلى «لي» أو «له»."),
                             QStringLiteral("Nothing in the notebook yet. Long-press a message in the chat and drag it into «Mine» or «Theirs».")),
                         14, 400, ChatAppColors::textSecondary());
    empty_->setObjectName(QStringLiteral("ledgerEmptyLines"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(24, 24, 24, 24);
    col->addWidget(empty_, 1);

    composer_ = new QFrame;
    composer_->setObjectName(QStringLiteral("ledgerComposer"));
    composer_->setStyleSheet(QStringLiteral("#ledgerComposer{border-top:1px solid %1;}").arg(ChatAppColors::border().name()));
    auto* cl = new QVBoxLayout(composer_);
    cl->setContentsMargins(12, 8, 12, 10);
    settleBox_ = new QWidget;
    auto* sl = new QVBoxLayout(settleBox_);
    sl->setContentsMargins(0, 0, 0, 0);
    settleButton_ = new LedgerButton(tr2(QStringLiteral(u"خالصين"), QStringLiteral("Settled")));
    settleButton_->setObjectName(QStringLiteral("ledgerSettleButton"));
    settleButton_->setGlyph(QStringLiteral("✓"));
    settleButton_->setAction([this] {
        if (!page_) return;
        run(ledgerIgnoreResult(repo()->settle(page_->id)), tr2(QStringLiteral(u"أُرسل طلب «خالصين»"), QStringLiteral("Settle request sent")));
    });
    sl->addWidget(settleButton_);
    QLabel* settleNote = ledgerLabel(tr2(QStringLiteral(u"إذا ضغطتما كلاكما «خالصين» تُغلق الصفحة وتُحفظ في «دفاتر سابقة»، وتبدأ صفحة نظيفة."),
                                         QStringLiteral("When you both press «Settled» the page closes, is kept under «Past notebooks», and a clean page starts.")),
                                     11.5, 400, ChatAppColors::textSecondary());
    settleNote->setAlignment(Qt::AlignCenter);
    sl->addWidget(settleNote);
    cl->addWidget(settleBox_);
    auto* row = new QWidget;
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    composerField_ = new QPlainTextEdit;
    composerField_->setObjectName(QStringLiteral("ledgerComposerField"));
    composerField_->setPlaceholderText(tr2(QStringLiteral(u"اكتب مبلغًا… 500 ثمن الكابل"), QStringLiteral("Type an amount… 500 for the cable")));
    composerField_->setFixedHeight(44);
    composerField_->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:none;border-radius:14px;padding:6px;}")
                                      .arg(ChatAppColors::surfaceMuted().name(), ChatAppColors::textPrimary().name()));
    connect(composerField_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = composerField_->toPlainText();
        if (t.size() > 200) {
            composerField_->setPlainText(ledgerCutUtf16(t, 200));
            composerField_->moveCursor(QTextCursor::End);
        }
        const int lines = std::clamp(int(composerField_->document()->lineCount()), 1, 4);
        composerField_->setFixedHeight(28 + 18 * lines);
    });
    const auto pill = [this](const QString& label, const QColor& color, const QString& key, const QString& direction) {
        auto* b = new QPushButton(label);
        b->setObjectName(key);
        b->setMinimumHeight(40);
        b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border-radius:20px;font-weight:700;padding:0 14px;}"
                                        "QPushButton:disabled{color:%3;}")
                             .arg(ledgerPageAlpha(color, 0.16).name(QColor::HexArgb), color.name(),
                                  ledgerPageAlpha(color, 0.4).name(QColor::HexArgb)));
        connect(b, &QPushButton::clicked, this, [this, direction] {
            if (!busy_) writeByHand(direction);
        });
        return b;
    };
    theirs_ = pill(tr2(QStringLiteral(u"له"), QStringLiteral("Theirs")), ChatAppColors::negative(), QStringLiteral("ledgerComposerTheirs"),
                   ledger_wire::iOwe);
    mine_ = pill(tr2(QStringLiteral(u"لي"), QStringLiteral("Mine")), ChatAppColors::positive(), QStringLiteral("ledgerComposerMine"),
                 ledger_wire::owesMe);
    // "Theirs" on the left and "Mine" on the right in both languages, like the lines.
    auto* pockets = new QWidget;
    pockets->setLayoutDirection(Qt::LeftToRight);
    auto* pl = new QHBoxLayout(pockets);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(theirs_);
    pl->addWidget(mine_);
    rl->addWidget(composerField_, 1);
    rl->addWidget(pockets);
    cl->addWidget(row);
    col->addWidget(composer_);
    stack_->addWidget(content);
    ledgerScreenPage(this, bar_, stack_);
    rebuild();
    load(true);
}

std::shared_ptr<ChatLedgerRepository> ChatLedgerPageScreen::repo() const { return container_.read(chatLedgerRepositoryProvider); }

QCoro::Task<void> ChatLedgerPageScreen::load(bool toEnd) {
    QPointer<ChatLedgerPageScreen> self(this);
    std::shared_ptr<ChatLedgerRepository> r = repo();
    std::optional<ChatLedgerPageDto> result;
    std::exception_ptr failed;
    try {
        auto t = r->page(pageId_);
        result = co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    if (result) {
        page_ = std::move(result);
        loadError_ = nullptr;
    } else {
        loadError_ = failed;
    }
    rebuild();
    if (result && toEnd) {
        QTimer::singleShot(0, this, [self] {
            if (self) self->lines_->scrollToBottom();
        });
    }
}

void ChatLedgerPageScreen::setBusy(bool busy) {
    busy_ = busy;
    rebuild();
}

QCoro::Task<void> ChatLedgerPageScreen::run(QCoro::Task<void> action, std::optional<QString> done, bool toEnd) {
    QPointer<ChatLedgerPageScreen> self(this);
    setBusy(true);
    std::exception_ptr failed;
    try {
        co_await std::move(action);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    if (!failed) {
        if (done) showAppSnack(this, *done);
        auto t = load(toEnd);
        co_await std::move(t);
        if (!self) co_return;
    } else {
        showLedgerError(this, failed);
    }
    setBusy(false);
}

void ChatLedgerPageScreen::rebuild() {
    const bool en = RuntimeLocalizations::isEnglish();
    if (!page_) {
        stack_->setCurrentIndex(0);
        stateText_->setText(loadError_ ? ledgerLoadFailedText(loadError_) : tr2(QStringLiteral(u"جارٍ التحميل…"), QStringLiteral("Loading…")));
        star_->hide();
        menu_->hide();
        return;
    }
    const ChatLedgerPageDto& p = *page_;
    stack_->setCurrentIndex(1);
    const QString peer = ledgerPeerName(p);
    bar_->setTitle(peer.isEmpty() ? tr2(QStringLiteral(u"الدفتر"), QStringLiteral("The notebook"))
                                  : tr2(QStringLiteral(u"دفتر ") + peer, peer + QStringLiteral("'s notebook")));
    bar_->setSubtitle(p.title != ledgerDefaultPageTitle(en) ? p.title : QString());
    star_->setVisible(p.isOpen());
    star_->setText(p.isDefault ? QStringLiteral("★") : QStringLiteral("☆"));
    star_->setToolTip(p.isDefault ? tr2(QStringLiteral(u"هذه صفحتك الافتراضيّة"), QStringLiteral("This is your default page"))
                                  : tr2(QStringLiteral(u"اجعلها الافتراضيّة"), QStringLiteral("Make it the default")));
    star_->setEnabled(!p.isDefault && !busy_);
    star_->setStyleSheet(p.isDefault ? QStringLiteral("color:%1;font-size:20px;").arg(QColor::fromRgba(kLedgerGold).name())
                                     : QStringLiteral("font-size:20px;"));
    menu_->show();
    auto* menu = new QMenu(menu_);
    for (LedgerMenuItem item : ledgerMenuItemsFor(p)) {
        QString label;
        switch (item) {
        case LedgerMenuItem::remind: label = tr2(QStringLiteral(u"ذكّره بلطف"), QStringLiteral("Remind gently")); break;
        case LedgerMenuItem::settle: label = tr2(QStringLiteral(u"خالصين"), QStringLiteral("Settled")); break;
        case LedgerMenuItem::proof: label = tr2(QStringLiteral(u"ملفّ الإثبات"), QStringLiteral("Proof file")); break;
        case LedgerMenuItem::pages:
            label = tr2(QStringLiteral(u"كلّ الصفحات ودفاتر سابقة"), QStringLiteral("All pages and past notebooks"));
            break;
        case LedgerMenuItem::deletePage: label = tr2(QStringLiteral(u"احذف الصفحة"), QStringLiteral("Delete the page")); break;
        }
        QAction* a = menu->addAction(label);
        if (item == LedgerMenuItem::remind) a->setObjectName(QStringLiteral("ledgerRemindButton"));
        const int value = int(item);
        connect(a, &QAction::triggered, this, [this, value] { menuAction(value); });
    }
    if (QMenu* old = menu_->menu()) old->deleteLater();
    menu_->setMenu(menu);

    const MinorUnits balance = ledgerMinor(p.openBalanceMinor);
    if (balance == 0)
        sentence_->setText(tr2(QStringLiteral(u"لا شيء بينكما"), QStringLiteral("Nothing between you")));
    else if (balance > 0)
        sentence_->setText(tr2(QStringLiteral(u"الباقي لك عند ") + peer, peer + QStringLiteral(" still owes you")));
    else
        sentence_->setText(tr2(QStringLiteral(u"الباقي عليك لـ") + peer, QStringLiteral("You still owe ") + peer));
    amount_->setVisible(balance != 0);
    amount_->setText(ledgerAmount(p.openBalanceMinor, p.currency, en));
    QPalette ap = amount_->palette();
    ap.setColor(QPalette::WindowText, ledgerBalanceColor(p.openBalanceMinor));
    amount_->setPalette(ap);

    rebuildBanners();
    model_->setPage(p, busy_);
    lines_->setVisible(!p.lines.empty());
    empty_->setVisible(p.lines.empty());
    composer_->setVisible(p.isOpen());
    settleBox_->setVisible(ledgerMaySettleNow(p));
    settleButton_->setBusy(busy_);
    theirs_->setEnabled(!busy_);
    mine_->setEnabled(!busy_);
}

void ChatLedgerPageScreen::rebuildBanners() {
    ledgerClearLayout(banners_);
    const ChatLedgerPageDto& p = *page_;
    const QString peer = ledgerPeerName(p);
    const QString notYet = tr2(QStringLiteral(u"ليس بعد"), QStringLiteral("Not yet"));
    const auto cancelSettleButton = [this, notYet] {
        auto* b = new LedgerButton(notYet);
        b->setOutlined(true);
        b->setBusy(busy_);
        b->setAction([this] {
            if (page_) run(ledgerIgnoreResult(repo()->cancelSettle(page_->id)));
        });
        return b;
    };
    switch (ledgerSettleBannerOf(p)) {
    case LedgerSettleBanner::settled:
        banners_->addWidget(ledgerBanner(QStringLiteral("✓"), ChatAppColors::positive(),
                                         tr2(QStringLiteral(u"خالصين منذ "), QStringLiteral("Settled since ")) + ledgerTime(p.settledAt),
                                         QStringLiteral("ledgerSettledBanner"), {}));
        break;
    case LedgerSettleBanner::askedByPeer: {
        auto* confirm = new LedgerButton(tr2(QStringLiteral(u"خالصين"), QStringLiteral("Settled")));
        confirm->setObjectName(QStringLiteral("ledgerSettleConfirm"));
        confirm->setGlyph(QStringLiteral("☝"));
        confirm->setBusy(busy_);
        confirm->setAction([this] {
            if (page_)
                run(ledgerIgnoreResult(repo()->settle(page_->id)),
                    tr2(QStringLiteral(u"خالصين. حُفظت الصفحة في «دفاتر سابقة»"),
                        QStringLiteral("Settled. The page is kept under «Past notebooks»")));
        });
        banners_->addWidget(ledgerBanner(QStringLiteral("✓"), ChatAppColors::positive(),
                                         tr2(peer + QStringLiteral(u" يقول: خالصين. أكّد أنت أيضًا"),
                                             peer + QStringLiteral(" says: settled. Confirm too")),
                                         QStringLiteral("ledgerSettleAskedByPeer"), {confirm, cancelSettleButton()}));
        break;
    }
    case LedgerSettleBanner::askedByMe:
        banners_->addWidget(ledgerBanner(QStringLiteral("⏳"), ChatAppColors::warning(),
                                         tr2(QStringLiteral(u"طلبتَ «خالصين»، وننتظر ") + peer,
                                             QStringLiteral("You asked to settle. Waiting for ") + peer),
                                         QStringLiteral("ledgerSettleAskedByMe"), {cancelSettleButton()}));
        break;
    case LedgerSettleBanner::none:
        break;
    }
    if (p.pendingRequest) {
        const QString requestId = p.pendingRequest->id;
        if (!p.pendingRequest->requestedByMe) {
            auto* review = new LedgerButton(tr2(QStringLiteral(u"راجع واعتمد"), QStringLiteral("Review and approve")));
            review->setObjectName(QStringLiteral("ledgerOpenReviewButton"));
            QPointer<ChatLedgerPageScreen> self(this);
            review->setAction([this, self, requestId] {
                ledgerPushThen(container_, AppRoutes::chatLedgerRequestPath(requestId), this, [self] {
                    if (self) self->load();
                });
            });
            banners_->addWidget(ledgerBanner(QStringLiteral("!"), ChatAppColors::warning(),
                                             tr2(QStringLiteral(u"أرسل لك الطرف الآخر سطورًا في هذه الصفحة. راجعها واعتمدها."),
                                                 QStringLiteral("The other person sent you lines on this page. Review and approve them.")),
                                             QString(), {review}));
        } else {
            auto* withdraw = new LedgerButton(tr2(QStringLiteral(u"اسحب الطلب"), QStringLiteral("Withdraw the request")));
            withdraw->setObjectName(QStringLiteral("ledgerCancelRequestButton"));
            withdraw->setOutlined(true);
            withdraw->setBusy(busy_);
            withdraw->setAction([this, requestId] { run(ledgerIgnoreResult(repo()->cancel(requestId))); });
            banners_->addWidget(ledgerBanner(QStringLiteral("!"), ChatAppColors::warning(),
                                             tr2(QStringLiteral(u"أرسلتها، وتنتظر اعتماد الطرف الآخر."),
                                                 QStringLiteral("You sent it; it awaits the other person’s approval.")),
                                             QString(), {withdraw}));
        }
    }
}

void ChatLedgerPageScreen::menuAction(int item) {
    if (!page_) return;
    switch (LedgerMenuItem(item)) {
    case LedgerMenuItem::remind: remind(); break;
    case LedgerMenuItem::settle:
        run(ledgerIgnoreResult(repo()->settle(page_->id)), tr2(QStringLiteral(u"أُرسل طلب «خالصين»"), QStringLiteral("Settle request sent")));
        break;
    case LedgerMenuItem::proof: proofSheet(); break;
    case LedgerMenuItem::pages: {
        QPointer<ChatLedgerPageScreen> self(this);
        ledgerPushThen(container_, AppRoutes::chatLedgerPath(page_->conversationId), this, [self] {
            if (self) self->load();
        });
        break;
    }
    case LedgerMenuItem::deletePage: deletePage(); break;
    }
}

QCoro::Task<void> ChatLedgerPageScreen::writeByHand(QString direction) {
    if (!page_ || busy_) co_return;
    QPointer<ChatLedgerPageScreen> self(this);
    const QString text = ledgerSquash(composerField_->toPlainText());
    std::optional<MinorUnits> amount = evalLedgerAmount(text);
    if (!amount)
        if (const auto guess = firstLedgerAmount(text)) amount = guess->amountMinor;
    if (!amount || *amount <= 0) {
        showAppSnack(this, tr2(QStringLiteral(u"اكتب المبلغ رقمًا"), QStringLiteral("Write the amount as a number")));
        co_return;
    }
    setBusy(true);
    auto t = ledgerRecordChecked(ui_, *amount, direction, parseLedgerDue(text), text, ledgerSummaryOf(*page_), repo(), std::nullopt);
    const LedgerRecordOutcome outcome = co_await std::move(t);
    if (!self) co_return;
    setBusy(false);
    if (outcome == LedgerRecordOutcome::failed) co_return;
    composerField_->clear();
    composerField_->clearFocus();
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
    if (!self || !reason) co_return;
    auto t = run(ledgerIgnoreResult(repo()->rejectLine(line.id, *reason)),
                 tr2(QStringLiteral(u"أُبلغ أنّها ليست صحيحة"), QStringLiteral("Marked as not right")));
    co_await std::move(t);
}

namespace {
QWidget* ledgerActionRow(ModalOverlay* overlay, const QString& key, const QString& glyph, const QColor& color, const QString& title,
                         const QString& subtitle, const QString& value) {
    auto* b = new QPushButton;
    b->setObjectName(key);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(b);
    row->setContentsMargins(8, 8, 8, 8);
    row->addWidget(ledgerLabel(glyph, 18, 400, color, false));
    auto* col = new QVBoxLayout;
    col->addWidget(ledgerLabel(title, 15, 600, ChatAppColors::textPrimary()));
    if (!subtitle.isEmpty()) col->addWidget(ledgerLabel(subtitle, 12, 400, ChatAppColors::textSecondary()));
    row->addLayout(col, 1);
    b->setMinimumHeight(subtitle.isEmpty() ? 48 : 72);
    QPointer<ModalOverlay> ov(overlay);
    QObject::connect(b, &QPushButton::clicked, b, [ov, value] {
        if (ov) ov->close(value);
    });
    return b;
}

const QString& ledgerStrikeExplanation() {
    static const QString ar = QStringLiteral(u"الشطب سطر جديد يعتمده الطرفان، ويبقى السطر ظاهرًا مشطوبًا في السجلّ.");
    static const QString en = QStringLiteral("A strike is a new line both approve; the line stays visible, struck out, in the record.");
    return RuntimeLocalizations::isEnglish() ? en : ar;
}
}  // namespace

QCoro::Task<void> ChatLedgerPageScreen::lineActions(ChatLedgerLineDto line) {
    if (!page_ || !page_->isOpen()) co_return;
    const LedgerLineActions offered = ledgerLineActionsFor(*page_, line);
    if (!offered.any()) co_return;
    QPointer<ChatLedgerPageScreen> self(this);
    ModalOverlay* overlay = openAppBottomSheet(
        this,
        [offered](ModalOverlay* o) {
            std::vector<QWidget*> rows;
            if (offered.strike)
                rows.push_back(ledgerActionRow(o, QStringLiteral("ledgerStrikeAction"), QStringLiteral("⊖"), ChatAppColors::negative(),
                                               tr2(QStringLiteral(u"اشطب هذا السطر"), QStringLiteral("Strike this line")),
                                               ledgerStrikeExplanation(), QStringLiteral("strike")));
            if (offered.takeBack)
                rows.push_back(ledgerActionRow(o, QStringLiteral("ledgerDeleteLineAction"), QStringLiteral("↶"), ChatAppColors::negative(),
                                               tr2(QStringLiteral(u"اسحبها"), QStringLiteral("Take it back")), QString(),
                                               QStringLiteral("delete")));
            if (offered.source)
                rows.push_back(ledgerActionRow(o, QStringLiteral("ledgerSourceAction"), QStringLiteral("✉"), ChatAppColors::textSecondary(),
                                               tr2(QStringLiteral(u"الرسالة الأصليّة"), QStringLiteral("Original message")), QString(),
                                               QStringLiteral("source")));
            return ledgerSheetFrame(QString(), rows);
        },
        ChatAppColors::background(), std::nullopt);
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    if (!self || !v || !page_) co_return;
    const QString choice = v->toString();
    if (choice == QLatin1String("strike")) {
        auto sheet = showLedgerTextSheet(this, tr2(QStringLiteral(u"أضف الشطب"), QStringLiteral("Add the strike")),
                                         tr2(QStringLiteral(u"البيان (اختياريّ)"), QStringLiteral("Note (optional)")),
                                         tr2(QStringLiteral(u"اشطب هذا السطر"), QStringLiteral("Strike this line")),
                                         ledgerStrikeExplanation(), false, 200);
        const std::optional<QString> note = co_await std::move(sheet);
        if (!self || !note || !page_) co_return;
        auto t = run(repo()->strike(page_->id, line.id, *note), std::nullopt, true);
        co_await std::move(t);
    } else if (choice == QLatin1String("delete")) {
        auto t = run(repo()->deleteLine(page_->id, line.id), tr2(QStringLiteral(u"سُحبت من الدفتر"), QStringLiteral("Taken back")));
        co_await std::move(t);
    } else if (choice == QLatin1String("source")) {
        if (AppRouter* r = ledgerRouter(container_)) r->push(AppRoutes::chatThreadPath(page_->conversationId));
    }
}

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
                number->setLayoutDirection(Qt::LeftToRight);
                number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                col->addWidget(number);
                col->addWidget(ledgerLabel(ledgerTime(f.createdAt) + QStringLiteral(" · ") +
                                               (en ? QStringLiteral("Lines: ") : QStringLiteral(u"عدد السطور: ")) + QString::number(f.lineCount),
                                           12, 400, ChatAppColors::textSecondary()));
                rl->addLayout(col, 1);
                auto* open = new QPushButton(tr2(QStringLiteral(u"افتح"), QStringLiteral("Open")));
                open->setFlat(true);
                auto* share = new QPushButton(QStringLiteral("⤴"));
                share->setFlat(true);
                share->setToolTip(tr2(QStringLiteral(u"شارك"), QStringLiteral("Share")));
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
            issue->setGlyph(QStringLiteral("▤"));
            QPointer<ModalOverlay> ov(o);
            issue->setAction([ov] {
                if (ov) ov->close(QStringLiteral("issue"));
            });
            rows.push_back(issue);
            return ledgerSheetFrame(QStringLiteral("⚖ ") + tr2(QStringLiteral(u"ملفّ الإثبات"), QStringLiteral("Proof file")), rows);
        },
        ChatAppColors::background(), std::nullopt);
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    if (!self || !v || v->toString() != QLatin1String("issue") || !page_) co_return;
    setBusy(true);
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
        auto o = openProof(*issued, false);
        co_await std::move(o);
        if (!self) co_return;
        auto l = load();
        co_await std::move(l);
        if (!self) co_return;
    } else {
        showLedgerError(this, failed);
    }
    setBusy(false);
}

QCoro::Task<void> ChatLedgerPageScreen::openProof(ChatLedgerProofFileDto file, bool share) {
    if (!page_) co_return;
    QPointer<ChatLedgerPageScreen> self(this);
    std::exception_ptr failed;
    QString path;
    std::shared_ptr<platform::PrivateFiles> files = container_.read(platform::privateFilesProvider);
    try {
        auto t = repo()->proofHtml(page_->id, file.id);
        const QString html = co_await std::move(t);
        if (!self) co_return;
        // The proof carries both national ID numbers: it is laid out here, as a PDF in the
        // private folder, never left as a scriptable page in a shared folder.
        QTextDocument doc;
        doc.setHtml(html);
        QByteArray pdf;
        {
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setTitle(file.proofNumber);
            doc.print(&writer);
        }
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
        if (share && !path.isEmpty()) files->remove(path);
    }
    if (self && failed) showLedgerError(this, failed);
}

void ChatLedgerPageScreen::remind() {
    if (!page_) return;
    const bool en = RuntimeLocalizations::isEnglish();
    const QString amount = ledgerAmount(page_->openBalanceMinor, page_->currency, en);
    const QString text = en ? QStringLiteral("A gentle reminder: ") + amount + QStringLiteral(" is still due by our notebook. When suits you?")
                            : QStringLiteral(u"تذكير لطيف: الباقي لي عندك ") + amount + QStringLiteral(u" حسب دفترنا. متى يناسبك؟");
    const QString conversationId = page_->conversationId;
    container_.read(ledgerComposerPrefillProvider.notifier)->put(LedgerComposerPrefill{conversationId, text});
    AppRouter* r = ledgerRouter(container_);
    if (!r) return;
    bool found = false;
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
        ledgerPop(container_);
        co_return;
    }
    setBusy(false);
    showLedgerError(this, failed);
}
