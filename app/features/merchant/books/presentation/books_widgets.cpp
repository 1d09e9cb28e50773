/*
 * Builds and paints the small blocks the book's pages are made of. A BooksCard splits its work:
 * the constructor lays out an optional head and the body that callers fill, setBorder and setOnTap
 * store state, and the paint, mouse and key handlers read that state when events arrive. The
 * books_ui functions are plain factories. Each returns a widget without a parent, so the caller
 * has to put it in a layout or give it an owner.
 */
#include "app/features/merchant/books/presentation/books_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>

#include "app/core/widgets/sign_label.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/flow_layout.h"

namespace books_look {
QColor green() { return QColor::fromRgba(kGreen); }
QColor orange() { return QColor::fromRgba(kOrange); }
QColor gold() { return QColor::fromRgba(kGold); }
}  // namespace books_look

BooksCard::BooksCard(const QString& title, const QString& icon, bool highlighted, QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    // The icon belongs to the head, so a card with a blank title shows no icon even when one is
    // named. The body is created either way and callers can rely on it.
    if (!title.isEmpty()) {
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        if (!icon.isEmpty()) head->addWidget(new AppIconView(symbols::icon(icon, books_look::gold()), 18, books_look::gold()));
        head->addWidget(domain_look::text(title, 15, 800, 1, domain_look::textMain()), 1);
        col->addLayout(head);
    }
    body_ = new QVBoxLayout;
    body_->setSpacing(6);
    col->addLayout(body_);
    if (highlighted) {
        QColor border = books_look::orange();
        // The highlighted border is softened here, at construction. A colour given later through
        // setBorder is drawn with whatever alpha it carries.
        border.setAlphaF(0.4);
        border_ = border;
    }
}

void BooksCard::setOnTap(std::function<void()> tap) {
    tap_ = std::move(tap);
    setCursor(tap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Key events reach a widget only while it has focus, so keyPressEvent depends on this policy.
    // Passing an empty function undoes both the cursor and the focus, which turns the card back
    // into a plain panel.
    setFocusPolicy(tap_ ? Qt::StrongFocus : Qt::NoFocus);
}

void BooksCard::mouseReleaseEvent(QMouseEvent* e) {
    // The position is tested at release, so pressing the card and dragging off it before letting
    // go cancels the tap.
    if (tap_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        // The action runs from a local copy because it may replace tap_ or delete the card while
        // it is still executing. For the same reason nothing of the card is touched afterwards.
        const std::function<void()> tap = tap_;
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void BooksCard::keyPressEvent(QKeyEvent* e) {
    if (tap_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        const std::function<void()> tap = tap_;
        tap();
        return;
    }
    QWidget::keyPressEvent(e);
}

void BooksCard::setBorder(std::optional<QColor> border) {
    border_ = border;
    update();
}

void BooksCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A 1.2 px pen is centred on the path and reaches 0.6 px outwards. The half pixel inset keeps
    // nearly all of that inside the widget, where it is not clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(path, domain_look::panelFill());
    if (border_) {
        p.setPen(QPen(*border_, 1.2));
        p.drawPath(path);
    }
}

namespace books_ui {

QWidget* statLine(const QString& label, const QString& value, std::optional<QColor> valueColor) {
    return new DomainStatRow(label, value, valueColor);
}

QWidget* lineTile(const QString& title, const QString& value, const std::optional<QString>& subtitle, bool highlighted) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 2);
    auto* col = new QVBoxLayout;
    col->setSpacing(1);
    col->addWidget(domain_look::text(title, 14, 600, 1, domain_look::textMain()));
    if (subtitle) col->addWidget(domain_look::text(*subtitle, 12, 400, 1, domain_look::textMuted()));
    row->addLayout(col, 1);
    // The value is laid out left to right even on an Arabic page, so a sign stays in front of its
    // digits, as in "-50.00".
    QLabel* v = pictoLabel(value, 14, 800, highlighted ? books_look::orange() : domain_look::textMain(), Qt::LeftToRight);
    v->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(v, 0, Qt::AlignVCenter);
    return w;
}

QWidget* message(const QString& text, std::function<void()> retry, const QString& objectName) {
    auto* w = new QWidget;
    if (!objectName.isEmpty()) w->setObjectName(objectName);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 32, 16, 16);
    col->setSpacing(8);
    AppText* t = domain_look::text(text, 14, 400, 4, domain_look::textMuted());
    t->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    col->addWidget(t);
    if (retry) {
        auto* b = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")));
        b->setObjectName(QStringLiteral("booksRetry"));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        // The lambda owns a copy of `retry`, and the connection ends with the button, so the
        // caller need not keep the function.
        QObject::connect(b, &QPushButton::clicked, b, [retry] { retry(); });
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    return w;
}

QWidget* progress(const QString& objectName) {
    auto* w = new QWidget;
    w->setObjectName(objectName.isEmpty() ? QStringLiteral("booksLoading") : objectName);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 24, 0, 24);
    auto* bar = new QProgressBar;
    // An equal minimum and maximum of 0 puts a QProgressBar into its busy state, which suits a
    // wait of unknown length.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(120, 4);
    l->addWidget(bar, 0, Qt::AlignHCenter);
    return w;
}

QWidget* gap(int height) {
    auto* w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

QLabel* pictoLabel(const QString& text, int px, int weight, const QColor& color, Qt::LayoutDirection direction) {
    QLabel* l = signLabel(text, px, weight, color, direction);
    // Clicks pass through the label to the widget beneath it, so a tappable card also reacts when
    // its value is clicked.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QWidget* tinyFacts(const std::vector<std::pair<QString, QString>>& facts) {
    auto* w = new QWidget;
    auto* flow = new FlowLayout(w, 10);
    for (const auto& [label, value] : facts) {
        // Label and value share one widget, so the flow moves a fact to the next line as a whole
        // and does not part the two.
        auto* fact = new QWidget;
        auto* row = new QHBoxLayout(fact);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(domain_look::text(label, 11, 400, 1, domain_look::textMuted()));
        AppText* v = domain_look::text(value, 11, 700, 1, domain_look::textMain());
        v->setLayoutDirection(Qt::LeftToRight);
        row->addWidget(v);
        flow->addWidget(fact);
    }
    return w;
}

}  // namespace books_ui
