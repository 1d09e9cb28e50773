/*
 * Stamps a repeated text over a picture, asks the user whether to do so, and lets them set or
 * remove a paper's end date. askVaultMark opens a sheet whose preview runs the same vaultMarkWords
 * and vaultWatermark code as the outgoing copy, and the words it returns are meant for
 * vaultOutgoing, which picks the bytes and type. The sheet's widgets and its loading coroutine
 * share one state object, and since widgets or the container may go during a wait, the coroutines
 * check for them before going on.
 */
#include "app/features/vault/presentation/share/vault_mark.h"

#include <QBuffer>
#include <QCalendarWidget>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/plural_rules.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/calendar_style.h"

// A seventeenth of the shorter side, kept within 14 to 140: 1700 x 3000 gives 100, while anything
// under 238 on its shorter side gets 14.
double vaultMarkFontSize(QSize output) { return std::clamp(std::min(output.width(), output.height()) / 17.0, 14.0, 140.0); }

// Only shrinks, never enlarges: 4000 x 3000 with maxSide 2400 has s = 0.6 and becomes 2400 x 1800.
// Font and steps come from the output size, so the mark keeps its proportion to the picture
// between the two font limits.
VaultMarkGeometry vaultMarkGeometry(QSize source, int maxSide, double textWidth) {
    VaultMarkGeometry g;
    const int longer = std::max(source.width(), source.height());
    const double s = longer > maxSide ? double(maxSide) / longer : 1.0;
    g.size = QSize(int(std::lround(source.width() * s)), int(std::lround(source.height() * s)));
    g.fontSize = vaultMarkFontSize(g.size);
    const double W = g.size.width(), H = g.size.height();
    // Half the diagonal reaches the corners at any rotation, and the added text width lets a text
    // that starts left of the picture still run into it. For 2400 x 1800 and a text 500 wide, D is
    // 1500 + 500 = 2000.
    const double D = std::sqrt(W * W + H * H) / 2 + textWidth;
    g.rowStep = 4.2 * g.fontSize;
    g.columnStep = textWidth + 2.2 * g.fontSize;
    int row = 0;
    for (double y = -D; y < D; y += g.rowStep, ++row) {
        // Odd rows start half a column further left, so the texts are staggered like bricks and
        // leave no straight unmarked lanes across the rows.
        const double x0 = row % 2 ? -D - g.columnStep / 2 : -D;
        for (double x = x0; x < D; x += g.columnStep) g.origins.emplace_back(x, y);
    }
    return g;
}

std::optional<QByteArray> vaultWatermark(const QByteArray& bytes, const QString& text, int maxSide) {
    QImage src = QImage::fromData(bytes);
    if (src.isNull()) return std::nullopt;
    QFont font;
    // The size is needed before the text can be measured: it sets the font, and the font sets the
    // text width. This first call therefore passes width 0 and uses only the size; the call below
    // gives the real origins. A very thin picture can round to nothing, such as 5000 x 1 at 2400,
    // and is refused.
    const QSize outSize = vaultMarkGeometry(src.size(), maxSide, 0).size;
    if (outSize.isEmpty()) return std::nullopt;
    const double F = vaultMarkFontSize(outSize);
    font.setPixelSize(std::max(1, int(std::lround(F))));
    font.setWeight(QFont::ExtraBold);
    QTextLayout layout(text, font);
    QTextOption opt;
    opt.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(opt);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A line this wide never wraps, so the natural width is that of the whole text.
    if (line.isValid()) line.setLineWidth(1e6);
    layout.endLayout();
    const double T = line.isValid() ? line.naturalTextWidth() : 0;
    const VaultMarkGeometry g = vaultMarkGeometry(src.size(), maxSide, T);

    QImage out(g.size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRect(QPoint(0, 0), g.size), src);
    // The text as a path, laid out right to left, for the outline and the fill.
    QPainterPath glyphs;
    if (line.isValid()) {
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const auto idx = run.glyphIndexes();
            const auto pos = run.positions();
            for (int i = 0; i < idx.size(); ++i) glyphs.addPath(raw.pathForGlyph(idx[i]).translated(pos[i]));
        }
    }
    p.save();
    p.translate(g.size.width() / 2.0, g.size.height() / 2.0);
    // The painter's origin moves to the centre first, because the geometry's origins count from
    // there. The constant is in radians and rotate() takes degrees: -pi/7 is about -25.7, which
    // makes the baseline rise to the right.
    p.rotate(kVaultMarkAngle * 180.0 / M_PI);
    const QPen outline(QColor::fromRgba(0x40FFFFFF), F / 14.0);
    const QColor fill = QColor::fromRgba(0x55606060);
    for (const QPointF& o : g.origins) {
        // The outline goes down first and the fill over it. Translucent white shows on dark areas
        // and translucent grey on light ones, so the mark can be read on both.
        const QPainterPath at = glyphs.translated(o);
        p.strokePath(at, outline);
        p.fillPath(at, fill);
    }
    p.restore();
    // Painting must end before the image is encoded.
    p.end();
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!out.save(&buf, "PNG") || png.isEmpty()) return std::nullopt;
    // This desktop has no image compressor: the PNG is the copy.
    return png;
}

// The date must be valid: an invalid one has month 0, which gives index -1. Without a choice of
// language the app's own is used.
QString vaultLongDay(QDate date, std::optional<bool> arabic) {
    const bool ar = arabic.value_or(vaultArabic());
    static const char16_t* arMonths[] = {u"يناير", u"فبراير", u"مارس", u"أبريل", u"مايو", u"يونيو",
                                         u"يوليو", u"أغسطس", u"سبتمبر", u"أكتوبر", u"نوفمبر", u"ديسمبر"};
    static const char* enMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
    const int m = date.month() - 1;
    const QString month = ar ? QString::fromUtf16(arMonths[m]) : QString::fromLatin1(enMonths[m]);
    return vaultDigits(date.day(), ar) + QLatin1Char(' ') + month + QLatin1Char(' ') + vaultDigits(date.year(), ar);
}

// Today and past dates are settled first, so the counting below sees only 1 or more. Five days
// before 5 March 2026 the English line is "Ends 5 March 2026 · 5 days left", or just "5 days left"
// when compact.
QString vaultExpiryText(const VaultItem& item, bool compact, QDate today, std::optional<bool> arabic) {
    const std::optional<int> left = item.daysLeft(today);
    if (!left || !item.expiresOn) return {};
    const bool ar = arabic.value_or(vaultArabic());
    const int d = *left;
    if (d == 0) return ar ? QStringLiteral(u"تنتهي اليوم") : QStringLiteral("Ends today");
    if (d < 0) return (ar ? QStringLiteral(u"انتهت ") : QStringLiteral("Ended ")) + vaultLongDay(*item.expiresOn, ar);
    QString count;
    if (!ar) {
        count = d == 1 ? QStringLiteral("1 day left") : QString::number(d) + QStringLiteral(" days left");
    } else {
        // Arabic changes the noun with the number: one and two are written as words without a
        // digit, and the other forms put the digits before the noun.
        switch (pluralCategory(d, false)) {
            case PluralCategory::one: count = QStringLiteral(u"باقي يوم واحد"); break;
            case PluralCategory::two: count = QStringLiteral(u"باقي يومان"); break;
            case PluralCategory::few: count = QStringLiteral(u"باقي ") + vaultDigits(d, true) + QStringLiteral(u" أيّام"); break;
            default: count = QStringLiteral(u"باقي ") + vaultDigits(d, true) + QStringLiteral(u" يومًا"); break;
        }
    }
    if (compact) return count;
    return (ar ? QStringLiteral(u"تنتهي ") : QStringLiteral("Ends ")) + vaultLongDay(*item.expiresOn, ar) + QStringLiteral(" · ") + count;
}

// Day 0, the end date itself, is already red; 1 to 30 are amber and 31 onwards takes the quiet
// colour for the background.
QColor vaultExpiryColor(int daysLeft, bool onDark) {
    if (daysLeft < 1) return QColor::fromRgba(0xFFE5484D);
    if (daysLeft <= 30) return QColor::fromRgba(0xFFE0A526);
    if (!onDark) return ChatAppColors::textSecondary();
    QColor c(Qt::white);
    c.setAlphaF(0.7f);
    return c;
}

// A name of spaces alone counts as no name. The result always holds the date, so it is never
// empty, and the mark sheet relies on that to tell it from a skip.
QString vaultMarkWords(bool english, const QString& who, QDate today) {
    const QString date = vaultLongDay(today, !english);
    const QString w = who.trimmed();
    if (english) return w.isEmpty() ? QStringLiteral(u"Sent copy · ") + date : QStringLiteral(u"Copy for ") + w + QStringLiteral(u" · ") + date;
    return w.isEmpty() ? QStringLiteral(u"نسخة مرسلة · ") + date : QStringLiteral(u"نسخة لـ ") + w + QStringLiteral(u" · ") + date;
}

std::pair<QByteArray, QString> vaultOutgoing(const QByteArray& bytes, const VaultItem& item,
                                             const std::optional<QString>& markText) {
    if (!markText || !item.contentType.startsWith(QLatin1String("image/"))) return {bytes, item.contentType};
    const std::optional<QByteArray> marked = vaultWatermark(bytes, *markText);
    if (!marked) return {bytes, item.contentType};
    // The type is read from the stamped bytes, not copied from the paper: a JPEG paper stamped as
    // PNG goes out as image/png.
    return {*marked, vaultLooksJpeg(*marked) ? QStringLiteral("image/jpeg") : QStringLiteral("image/png")};
}

// --- the mark sheet ---

namespace {
// Held by shared pointer, so the loading coroutine can outlive the sheet. The labels and fields
// are guarded pointers that turn null with their widgets; the timer belongs to the sheet's root
// and is used only from its connections.
struct VaultMarkSheetState {
    std::optional<QByteArray> source;
    bool failed = false;
    QPointer<QLabel> preview;
    QPointer<QLineEdit> who;
    QTimer* timer = nullptr;
    void render() {
        if (!preview) return;
        if (!source) {
            if (failed) symbols::setGlyph(preview, u"broken_image", 48);
            else preview->setText(QStringLiteral(u"…"));
            return;
        }
        // A longer side of 700 keeps redrawing while typing cheap. If stamping or loading fails,
        // the label keeps what it showed before.
        const auto png = vaultWatermark(*source, vaultMarkWords(RuntimeLocalizations::isEnglish(), who->text()), 700);
        QPixmap px;
        if (png && px.loadFromData(*png)) {
            preview->setObjectName(QStringLiteral("vaultMarkPreview"));
            preview->setPixmap(px.scaledToHeight(190, Qt::SmoothTransformation));
        }
    }
};

// The arguments are taken by value because they must survive the waits. The thumbnail is
// preferred, and a URL is asked for only when the paper has none.
QCoro::Task<void> vaultMarkLoadSource(QPointer<QWidget> sheet, std::shared_ptr<VaultMarkSheetState> st,
                                      std::shared_ptr<VaultRepository> repo, VaultItem item) {
    try {
        QString url;
        if (item.thumbUrl) {
            url = *item.thumbUrl;
        } else {
            auto u = repo->itemUrl(item.id, true);
            url = co_await std::move(u);
        }
        auto t = repo->fetchBytes(url);
        const QByteArray bytes = co_await std::move(t);
        // The sheet may have been closed during the download. Empty bytes count as a failure, just
        // like an exception.
        if (!sheet) co_return;
        if (bytes.isEmpty())
            st->failed = true;
        else
            st->source = bytes;
    } catch (...) {
        if (!sheet) co_return;
        st->failed = true;
    }
    st->render();
}
}  // namespace

// Closes the overlay with the mark's words for a marked copy, or with an empty string for an
// unmarked one. The root has no parent here, so the caller must take it over.
QWidget* buildVaultMarkSheet(QWidget* overlay, di::ProviderContainer& container, VaultItem item) {
    auto st = std::make_shared<VaultMarkSheetState>();
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("vaultMarkSheet"));
    auto* col = new QVBoxLayout(root);
    col->setContentsMargins(20, 0, 20, 20);
    col->addWidget(vault_ui::handle());
    col->addWidget(vault_ui::label(tr2(QStringLiteral(u"علامة على النسخة المرسلة"), QStringLiteral("A mark on the copy you send")), 18, 700,
                                   ChatAppColors::textPrimary()));
    col->addWidget(vault_ui::label(tr2(QStringLiteral(u"تحمي صورة بطاقتك من أن تُستعمل في غير غرضها. الأصل في حافظتك يبقى كما هو."),
                                       QStringLiteral("Keeps your card photo from being used for anything else. The original in your vault stays as it is.")),
                                   13, 400, ChatAppColors::textSecondary()));
    auto* preview = new QLabel;
    preview->setFixedHeight(190);
    preview->setMinimumWidth(260);
    preview->setAlignment(Qt::AlignCenter);
    preview->setStyleSheet(QStringLiteral("background:%1;border-radius:12px;").arg(ChatAppColors::surfaceMuted().name()));
    st->preview = preview;
    col->addWidget(preview);
    auto* who = new QLineEdit;
    who->setObjectName(QStringLiteral("vaultMarkTo"));
    who->setPlaceholderText(tr2(QStringLiteral(u"مثلًا: البنك الأهلي"), QStringLiteral("e.g. the bank")));
    who->setToolTip(tr2(QStringLiteral(u"لمن هذه النسخة؟"), QStringLiteral("Who is this copy for?")));
    who->setMaxLength(40);
    vault_ui::styleField(who);
    st->who = who;
    col->addWidget(vault_ui::label(tr2(QStringLiteral(u"لمن هذه النسخة؟"), QStringLiteral("Who is this copy for?")), 13, 600,
                                   ChatAppColors::textSecondary()));
    col->addWidget(who);
    auto* send = new QPushButton(tr2(QStringLiteral(u"أرسل بالعلامة"), QStringLiteral("Send with the mark")));
    send->setObjectName(QStringLiteral("vaultMarkSend"));
    vault_ui::styleButton(send, true);
    col->addWidget(send);
    auto* skip = new QPushButton(tr2(QStringLiteral(u"أرسل بدون علامة"), QStringLiteral("Send without a mark")));
    skip->setObjectName(QStringLiteral("vaultMarkSkip"));
    vault_ui::styleLinkButton(skip);
    col->addWidget(skip);
    st->timer = new QTimer(root);
    st->timer->setSingleShot(true);
    st->timer->setInterval(400);
    QObject::connect(st->timer, &QTimer::timeout, root, [st] { st->render(); });
    // Each keystroke restarts the single-shot timer, so the preview is redrawn once, 400 ms after
    // the last change.
    QObject::connect(who, &QLineEdit::textChanged, root, [st] { st->timer->start(); });
    QPointer<QWidget> ov(overlay);
    QObject::connect(send, &QPushButton::clicked, root, [ov, who] {
        if (auto* m = qobject_cast<ModalOverlay*>(ov.data()))
            m->close(vaultMarkWords(RuntimeLocalizations::isEnglish(), who->text()));
    });
    QObject::connect(skip, &QPushButton::clicked, root, [ov] {
        if (auto* m = qobject_cast<ModalOverlay*>(ov.data())) m->close(QVariant(QString()));
    });
    st->render();
    // Not awaited: the sheet appears at once with the placeholder drawn above, and the coroutine
    // redraws it when the bytes arrive or fail.
    vaultMarkLoadSource(root, st, container.read(vaultRepositoryProvider), item);
    return root;
}

// Three answers must be kept apart: none means the sheet was dismissed or no container was found,
// a choice without text means send unmarked, and a choice with text carries the mark. Without a
// picture among the items there is no question; otherwise the first picture serves as the preview
// for all.
QCoro::Task<std::optional<VaultMarkChoice>> askVaultMark(QWidget* context, std::vector<VaultItem> items) {
    const VaultItem* image = nullptr;
    for (const VaultItem& i : items)
        if (i.contentType.startsWith(QLatin1String("image/"))) {
            image = &i;
            break;
        }
    if (!image) co_return VaultMarkChoice{};
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return std::nullopt;
    const VaultItem item = *image;
    AppSheetBuilder build = [c, item](ModalOverlay* sheet) { return buildVaultMarkSheet(sheet, *c, item); };
    auto t = showAppBottomSheet(context, build, ChatAppColors::background());
    const std::optional<QVariant> v = co_await std::move(t);
    if (!v) co_return std::nullopt;
    const QString words = v->toString();
    if (words.isEmpty()) co_return VaultMarkChoice{};
    co_return VaultMarkChoice{words};
}

// --- end dates ---

VaultExpiryBounds vaultExpiryBounds(std::optional<QDate> initial, QDate today) {
    // Without a date the picker starts a year from today, with the day cut to that month's length:
    // 29 February 2028 gives 28 February 2029. In 2026 the range runs from 1 January 2021 to 1
    // January 2056.
    return {initial.value_or(QDate(today.year() + 1, today.month(), std::min(today.day(), QDate(today.year() + 1, today.month(), 1).daysInMonth()))),
            QDate(today.year() - 5, 1, 1), QDate(today.year() + 30, 1, 1)};
}

// Gives none when the sheet is closed without a valid date; the caller treats that as a cancel,
// not as removing the date.
QCoro::Task<std::optional<QDate>> pickVaultExpiry(QWidget* context, std::optional<QDate> initial) {
    const VaultExpiryBounds b = vaultExpiryBounds(initial);
    AppSheetBuilder build = [b](ModalOverlay* sheet) -> QWidget* {
        auto* root = new QWidget;
        auto* col = new QVBoxLayout(root);
        col->setContentsMargins(16, 0, 16, 16);
        col->addWidget(vault_ui::handle());
        col->addWidget(vault_ui::label(tr2(QStringLiteral(u"نذكّرك قبله بشهر، وبأسبوع، وفي يومه"),
                                           QStringLiteral("We remind you a month before, a week before, and on the day")),
                                       13, 500, ChatAppColors::textSecondary()));
        auto* cal = new QCalendarWidget;
        styleCalendar(cal);
        cal->setObjectName(QStringLiteral("vaultExpiryCalendar"));
        cal->setDateRange(b.first, b.last);
        cal->setSelectedDate(b.initial);
        col->addWidget(cal);
        auto* ok = new QPushButton(tr2(QStringLiteral(u"اختر"), QStringLiteral("Choose")));
        ok->setObjectName(QStringLiteral("vaultExpiryOk"));
        vault_ui::styleButton(ok, true);
        col->addWidget(ok);
        QPointer<ModalOverlay> ov(sheet);
        QObject::connect(ok, &QPushButton::clicked, root, [ov, cal] {
            if (ov) ov->close(cal->selectedDate());
        });
        return root;
    };
    auto t = showAppBottomSheet(context, build, ChatAppColors::background());
    const std::optional<QVariant> v = co_await std::move(t);
    if (!v || !v->toDate().isValid()) co_return std::nullopt;
    co_return v->toDate();
}

// With remove set the picker is skipped and an empty date is sent, which is how the end date is
// cleared. None covers both a cancel and a failure; a failure is also reported on the context if
// that widget still exists.
QCoro::Task<std::optional<VaultItem>> vaultEditExpiry(QWidget* context, VaultItem item, bool remove) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return std::nullopt;
    QPointer<QWidget> alive(context);
    const di::LiveContainer live(c);
    std::optional<QDate> date;
    if (!remove) {
        auto t = pickVaultExpiry(context, item.expiresOn);
        date = co_await std::move(t);
        // The container may have gone while the picker was open, so it is checked before c is used
        // again.
        if (!date || !live) co_return std::nullopt;
    }
    try {
        auto t = c->read(vaultRepositoryProvider)->setExpiry(item.id, date);
        const VaultItem updated = co_await std::move(t);
        // Looked up afresh after the wait; the updated paper is returned even when the container
        // is gone.
        if (di::ProviderContainer* lc = live.get()) lc->read(vaultChangedProvider)->bump();
        co_return updated;
    } catch (...) {
        if (alive) vaultFail(alive, std::current_exception());
        co_return std::nullopt;
    }
}
