/*
 * Builds the icon buttons, the title and the row that joins them into a page's top bar. PageHeader
 * makes its back arrow and title through the same free functions that pages may call themselves.
 * The arrow's glyph depends on the reading direction, so it is set once at construction and again
 * when the direction changes.
 */
#include "app/core/widgets/page_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QShortcut>
#include <QToolButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"

QPushButton* titleRowBackButton(Qt::LayoutDirection reading, const QString& objectName, QWidget* parent) {
    auto* back = new QPushButton(parent);
    symbols::setGlyph(back, symbols::backName(reading), 22);
    back->setObjectName(objectName);
    back->setToolTip(tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
    // The button shows a glyph and no text, so the tooltip doubles as its name for a screen
    // reader.
    back->setAccessibleName(back->toolTip());
    back->setFlat(true);
    back->setFixedSize(36, 36);
    return back;
}

QToolButton* pageHeaderAction(QStringView icon, const QString& tip, const QString& objectName) {
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setFixedSize(40, 40);
    b->setIconSize(QSize(22, 22));
    symbols::setButtonIcon(b, icon);
    return b;
}

QToolButton* pageRefreshAction(QWidget* page, const QString& objectName, std::function<void()> refresh) {
    QToolButton* b = pageHeaderAction(u"refresh", tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")), objectName);
    QObject::connect(b, &QToolButton::clicked, page, [refresh] {
        if (refresh) refresh();
    });
    // A child of the page, so the shortcut goes away with it. It runs the same callback as the
    // click, and an empty callback does nothing on either path.
    auto* key = new QShortcut(QKeySequence::Refresh, page);
    QObject::connect(key, &QShortcut::activated, page, [refresh] {
        if (refresh) refresh();
    });
    return b;
}

AppText* pageHeaderTitle(const QString& title) {
    // Trimmed first, so "Orders " counts as one word and is shrunk, while "New order" may take two
    // lines.
    const bool wraps = title.trimmed().contains(QLatin1Char(' '));
    AppText* t = domain_look::text(title, 18, 800, wraps ? 2 : 1, domain_look::textMain());
    if (!wraps) t->setOverflow(AppText::Overflow::scaleDown);
    // The title's own width hint is ignored, so a long title cannot force the row wider; it takes
    // what the buttons leave.
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return t;
}

PageHeader::PageHeader(const QString& title, std::function<void()> back, const QString& backObjectName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pageHeader"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(6, 6, 8, 6);
    row_->setSpacing(2);
    // One height with or without icon actions: an action's 40 and the margins.
    setMinimumHeight(52);
    if (back) {
        back_ = pageHeaderAction(u"arrow_back", tr2(QStringLiteral("رجوع"), QStringLiteral("Back")), backObjectName);
        pointBack();
        // The callback was tested before being moved into the lambda, so the click needs no second
        // check.
        connect(back_, &QToolButton::clicked, this, [back = std::move(back)] { back(); });
        row_->addWidget(back_);
        row_->addSpacing(4);
    }
    title_ = pageHeaderTitle(title);
    title_->setObjectName(QStringLiteral("pageHeaderTitle"));
    row_->addWidget(title_, 1);
}

void PageHeader::setTitle(const QString& title) { title_->setText(title); }

void PageHeader::addAction(QWidget* action) { row_->addWidget(action); }

void PageHeader::insertAction(QWidget* action, QWidget* before) {
    // Index -1 makes insertWidget append. indexOf also gives -1 for a widget that is not in the
    // row, so that case ends up last too.
    const int at = before ? row_->indexOf(before) : -1;
    row_->insertWidget(at, action);
}

void PageHeader::pointBack() {
    // Null when the page was built without a back callback.
    if (back_) symbols::setButtonIcon(back_, symbols::backName(layoutDirection()));
}

void PageHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) pointBack();
    QWidget::changeEvent(event);
}
