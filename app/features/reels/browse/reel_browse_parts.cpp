/*
 * Builds the small widgets that the browse screens put together: top bar, tab, message, progress
 * and a scrolling row of members. The row is the only one with behaviour of its own: each entry
 * paints itself, reports a click or key press through a callback and fetches its avatar in a
 * coroutine if the cache does not hold it yet. Until a picture arrives, or if none does, a person
 * symbol stands in its place. Whatever an entry needs later is copied into it, so the list of
 * people may go once the row is built.
 */
#include "app/features/reels/browse/reel_browse_parts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"

QWidget* makeReelBrowseTopBar(const QString& title, std::function<void()> onClose, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("reelBrowseTopBar"));
    bar->setFixedHeight(52);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 12, 4);
    row->addWidget(makeReelViewerCloseButton(bar, std::move(onClose)));
    auto* label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("reelBrowseTitle"));
    label->setStyleSheet(QStringLiteral("color:white;font-size:17px;font-weight:700;"));
    row->addWidget(label, 1);
    return bar;
}

QToolButton* makeReelBrowseTab(const QString& label, const QString& key, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(key);
    b->setText(label);
    // Checkable but in no button group: checking one tab does not uncheck the others, so the
    // caller has to keep the choice exclusive.
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setStyleSheet(QStringLiteral("QToolButton{color:rgba(255,255,255,0.62);border:none;background:transparent;padding:10px 6px;}"
                                    "QToolButton:checked{color:white;font-weight:700;border-bottom:2px solid #D9B45A;}"));
    return b;
}

QWidget* reelBrowseMessage(const QString& text, std::function<void()> retry, QWidget* parent) {
    return new ReelViewerMessage(text, std::move(retry), parent);
}

QWidget* reelBrowseProgress(QWidget* parent) {
    auto* host = new QWidget(parent);
    host->setObjectName(QStringLiteral("reelBrowseProgress"));
    auto* lay = new QVBoxLayout(host);
    auto* bar = new QProgressBar(host);
    // An empty range turns the bar into a busy indicator, for work whose length is unknown.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(120, 4);
    lay->addStretch();
    lay->addWidget(bar, 0, Qt::AlignCenter);
    lay->addStretch();
    return host;
}

QString reelCompletedDealsLine(qint64 completedDeals) {
    // Zero and negative counts give an empty string, which the entry's paintEvent() takes as a
    // sign to draw no line at all; 5 gives "5 completed deals".
    if (completedDeals <= 0) return {};
    return tr2(QStringLiteral("%1 صفقة مكتملة"), QStringLiteral("%1 completed deals")).arg(completedDeals);
}

namespace {

// One member in a discovery row: a round avatar with its verified mark, the name and the
// completed deals.
class ReelDiscoverEntry : public QWidget {
public:
    ReelDiscoverEntry(const ReelPerson& person, std::shared_ptr<ImageCache> images, std::function<void()> open, QWidget* parent)
        : QWidget(parent), person_(person), open_(std::move(open)) {
        setFixedSize(84, 132);
        setCursor(Qt::PointingHandCursor);
        // Repaints the entry as the pointer enters and leaves, which the underMouse() highlight in
        // paintEvent() depends on.
        setAttribute(Qt::WA_Hover);
        // A person's picture and name: reached by the keyboard and named for a reader.
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(person.displayName);
        // A missing or blank address, or no cache at all, leaves avatar_ null and the symbol in
        // use. A cached picture is there for the first paint; otherwise fetch() repaints when it
        // has loaded.
        if (person.avatarUrl && !person.avatarUrl->trimmed().isEmpty() && images) {
            const QString url = person.avatarUrl->trimmed();
            if (auto cached = images->cached(url)) avatar_ = *cached;
            else fetch(QPointer<ReelDiscoverEntry>(this), images, url);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release must fall inside the entry, so pressing and then dragging away cancels the
        // click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && open_) open_();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && open_) {
            open_();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasFocus()) {
            p.setPen(QPen(QColor(0xD4, 0xB0, 0x74), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        }
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 18));
            p.drawRoundedRect(rect(), 14, 14);
        }
        // Centred in the fixed width: (84 - 60) / 2 = 12 px on either side.
        const QRectF circle(12, 6, 60, 60);
        QPainterPath path;
        path.addEllipse(circle);
        p.fillPath(path, QColor(0x26, 0x23, 0x2E));
        if (!avatar_.isNull()) {
            p.save();
            p.setClipPath(path);
            // Scales the picture until it covers the circle and lets the clip cut the rest. A
            // 200x100 picture becomes 120x60 and is drawn from x = -18 to 102, so the middle 60 px
            // show and nothing is stretched.
            const QSizeF s = QSizeF(avatar_.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(circle.center().x() - s.width() / 2, circle.center().y() - s.height() / 2, s.width(), s.height()), avatar_);
            p.restore();
        } else {
            symbols::paint(p, u"person", circle.adjusted(14, 14, -14, -14), QColor(0xD9, 0xB4, 0x5A));
        }
        if (person_.isVerified) {
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            // The mark overhangs the circle by 2 px at its lower end corner: x runs from 56 to 74
            // from left to right, and from 10 to 28 mirrored. The dark disc drawn first sets it
            // off from the picture.
            const QRectF mark(rtl ? circle.left() - 2 : circle.right() - 16, circle.bottom() - 16, 18, 18);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x0B, 0x0A, 0x10));
            p.drawEllipse(mark);
            symbols::paint(p, u"verified", mark, QColor(0x5A, 0xB4, 0xF0));
        }
        QFont f = font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        const QFontMetrics fm(f);
        // A name wider than the entry is cut with an ellipsis; the tooltip and the accessible name
        // carry it in full.
        p.drawText(QRectF(0, circle.bottom() + 6, width(), fm.height()), Qt::AlignCenter, fm.elidedText(person_.displayName, Qt::ElideRight, width()));
        const QString deals = reelCompletedDealsLine(person_.completedDeals);
        if (!deals.isEmpty()) {
            QFont s = font();
            s.setPixelSize(10);
            p.setFont(s);
            p.setPen(QColor(0x9A, 0x97, 0xA3));
            const QFontMetrics sm(s);
            // The count and its words in two lines where one is too narrow: cut, the words said nothing.
            p.drawText(QRectF(2, circle.bottom() + 8 + fm.height(), width() - 4, 2 * sm.height()),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, deals);
        }
    }

private:
    // Static and taking its arguments by value, so that everything used after the wait lives in
    // the coroutine and not in the entry. The entry may be deleted while the picture loads, in
    // which case the QPointer is null and nothing is touched. A failed load also ends here and
    // keeps the symbol.
    static QCoro::Task<> fetch(QPointer<ReelDiscoverEntry> self, std::shared_ptr<ImageCache> images, QString url) {
        const auto image = co_await images->load(url);
        if (!self || !image) co_return;
        self->avatar_ = *image;
        self->update();
    }
    ReelPerson person_;
    std::function<void()> open_;
    QImage avatar_;
};

}  // namespace

QWidget* makeReelDiscoverRow(const QString& kind, const QString& title, const std::vector<ReelPerson>& people,
                             std::shared_ptr<ImageCache> images, std::function<void(const QString& userId)> open, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("reelDiscover_") + kind);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* heading = new QLabel(title, box);
    heading->setStyleSheet(QStringLiteral("color:white;font-weight:700;font-size:15px;padding:0 20px;"));
    col->addWidget(heading);
    auto* scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    // The height of an entry plus 14 px, which leaves room for the horizontal scroll bar below the
    // strip.
    scroll->setFixedHeight(132 + 14);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto* strip = new QWidget;
    strip->setStyleSheet(QStringLiteral("background:transparent;"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    for (const auto& person : people) {
        // The entry gets its own copy of the callback and the user id, so neither `people` nor
        // `open` has to outlive this function. The entry's check for an empty callback sees this
        // wrapper, which is never empty, so `open` itself must be callable.
        auto* entry = new ReelDiscoverEntry(person, images, [open, id = person.userId] { open(id); }, strip);
        entry->setObjectName(QStringLiteral("reelDiscoverKnight_") + kind + QLatin1Char('_') + person.userId);
        entry->setToolTip(person.displayName);
        row->addWidget(entry);
    }
    row->addStretch();
    // The area is not set to resize its widget, so the strip takes its size from its layout here;
    // the entries therefore have to be in it already. The area also takes ownership of the strip,
    // which was made without a parent.
    scroll->setWidget(strip);
    col->addWidget(scroll);
    return box;
}
