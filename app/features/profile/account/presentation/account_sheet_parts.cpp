/*
 * Builds the small shared pieces of the account pages and sheets: a labelled field, title and body
 * texts, a flat icon button and the page's title bar. The bar reuses the icon button for its back
 * arrow and reads the router from the container. Widgets are handed to the parent they are given,
 * and callers add them to their own layouts.
 */
#include "app/features/profile/account/presentation/account_sheet_parts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_symbols.h"

#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_text_field.h"

AccountSheetField::AccountSheetField(const QString& key, const QString& label, const QString& hint, int maxLength, bool leftToRight,
                                     QWidget* parent)
    : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    AppTextStyle ls;
    ls.size = 12.5;
    ls.weight = 700;
    ls.color = QColor(0xA8, 0xB0, 0xC0);
    col->addWidget(new AppText(label, ls, this));
    auto* field = new AppTextField(QString(), this);
    // The inner editor is kept because text() and setText() pass straight through to it. It also
    // carries the key as its object name, so a lookup by key finds the editor and not this
    // wrapper.
    editor_ = field->editor();
    editor_->setObjectName(key);
    editor_->setMaxLength(maxLength);
    editor_->setAccessibleName(label);
    // Keeps the content running left to right even on a right-to-left Arabic page. Without the
    // flag the editor is left with its default direction.
    if (leftToRight) {
        editor_->setLayoutDirection(Qt::LeftToRight);
        editor_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    col->addWidget(field);
    // An empty hint adds no row, so no gap is left below the field.
    if (!hint.isEmpty()) {
        AppTextStyle hs;
        hs.size = 11;
        hs.color = QColor(0x8C, 0x95, 0xA7);
        col->addWidget(new AppText(hint, hs, this));
    }
}

QString AccountSheetField::text() const { return editor_->text(); }

void AccountSheetField::setText(const QString& text) { editor_->setText(text); }

AppText* accountSheetTitle(const QString& text, QWidget* parent) {
    AppTextStyle ts;
    ts.size = 18;
    ts.weight = 900;
    ts.color = QColor(0xF5, 0xF1, 0xE8);
    auto* t = new AppText(text, ts, parent);
    t->setMaxLines(2);
    // Lets assistive tools announce the text as a heading, which its size and weight alone can't
    // tell them.
    t->setAccessibleDescription(QStringLiteral("heading"));
    return t;
}

AppText* accountSheetBody(const QString& text, QWidget* parent) {
    AppTextStyle bs;
    bs.size = 13;
    bs.lineHeight = 1.45;
    bs.color = QColor(0xA8, 0xB0, 0xC0);
    auto* t = new AppText(text, bs, parent);
    t->setMaxLines(6);
    return t;
}

QPushButton* accountIconButton(const QString& key, const QString& icon, const QColor& color, const QString& label, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(key);
    b->setFlat(true);
    b->setFixedSize(36, 36);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(symbols::icon(icon, color));
    b->setIconSize(QSize(22, 22));
    if (!label.isEmpty()) {
        b->setToolTip(label);
        b->setAccessibleName(label);
    }
    b->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
    return b;
}

QWidget* accountPageBar(di::ProviderContainer& container, const QString& backKey, const QString& title, qreal titleSize, QWidget* trailing,
                        QWidget* parent) {
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 16, 12, 8);  // the title keeps clear of the window's top edge
    auto router = container.read(goRouterProvider);
    // Decided once, when the bar is built: a page opened as the root gets no arrow, and the title
    // moves to the edge.
    if (router && router->canPop()) {
        // The arrow's shape follows the parent's layout direction, or left to right when there is
        // no parent.
        auto* back = accountIconButton(backKey, symbols::backName(parent ? parent->layoutDirection() : Qt::LeftToRight).toString(), QColor(0xF5, 0xF1, 0xE8),
                                       tr2(QStringLiteral("رجوع"), QStringLiteral("Back")), bar);
        di::ProviderContainer* c = &container;
        // The router is read and asked again at the click, because the stack may have changed
        // since the bar was built. The container is held by pointer and must outlive the bar.
        QObject::connect(back, &QPushButton::clicked, bar, [c] {
            if (auto r = c->read(goRouterProvider); r && r->canPop()) r->pop();
        });
        row->addWidget(back);
    }
    AppTextStyle ts;
    ts.size = titleSize;
    ts.weight = 900;
    // The stretch gives the title all the spare width, which pushes the trailing control to the
    // far edge.
    row->addWidget(new AppText(title, ts, bar), 1);
    if (trailing) {
        // Callers may pass a control without a parent; from here the bar owns it.
        trailing->setParent(bar);
        row->addWidget(trailing);
    }
    return bar;
}
