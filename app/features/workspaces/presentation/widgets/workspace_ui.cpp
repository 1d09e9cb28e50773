/*
 * Makes the widgets the workspace screens are put together from and swaps them in and out of pages
 * already on show. The builders mostly return parentless widgets, or hand back a column for the
 * caller to fill, and Qt's parenting owns them once they are added to a layout. The replace
 * functions hide the old widget, delete it later and show the new one through showWithParent.
 * Navigation helpers get the router from the container and do nothing, or leave out the back
 * arrow, where it has none.
 */
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/page_header.h"

namespace workspace_ui {

AppText* text(const QString& value, qreal size, int weight, int maxLines, std::optional<QColor> color) {
    return domain_look::text(value, size, weight, maxLines, color.value_or(domain_look::textMain()));
}

// Any exception from the read counts as having no router. The pointer is borrowed, so a caller
// that keeps it past the call wraps it in a QPointer, as pageHeader does.
AppRouter* router(di::ProviderContainer& c) {
    try {
        return c.read(goRouterProvider).get();
    } catch (...) {
        return nullptr;
    }
}

void pushNamed(di::ProviderContainer& c, const QString& name) {
    if (AppRouter* r = router(c)) r->pushNamed(name);
}

QScrollArea* scrollPage(QVBoxLayout** column, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 12, 16, 24);
    col->setSpacing(12);
    // The scroll area takes ownership of the content here; its layout is already set, which
    // setWidget needs for the content to show.
    scroll->setWidget(content);
    *column = col;
    return scroll;
}

// Adds the new widget at the end of the layout with stretch 1, so it suits a slot that is alone or
// last in its column; replaceAt keeps a place in the middle. The slot must be null or point to a
// live widget.
void replaceIn(QVBoxLayout* layout, QWidget*& slot, QWidget* next) {
    if (slot) {
        slot->hide();
        slot->deleteLater();
    }
    slot = next;
    layout->addWidget(next, 1);
    showWithParent(next);
}

void replaceAt(QVBoxLayout* layout, QPointer<QWidget>& shown, QWidget* next, int index) {
    int at = index;
    if (shown) {
        // The old widget is still in the layout at this point, so the new one goes in at its index
        // and pushes it one down: with the old at 2, the new takes 2 and the old waits hidden at 3
        // until it is deleted.
        if (const int i = layout->indexOf(shown); i >= 0) at = i;
        shown->hide();
        // gone for the finders at once, though deleted on a later turn
        shown->setObjectName(QString());
        shown->deleteLater();
    }
    shown = next;
    layout->insertWidget(at, next);
    showWithParent(next);
}

// Leaves null and parentless widgets alone, as showing one without a parent would open it as a
// window. Under a parent not yet visible nothing is done either: the widget appears together with
// the parent.
void showWithParent(QWidget* w) {
    if (w && w->parentWidget() && w->parentWidget()->isVisible()) w->show();
}

QWidget* sheetBody(QVBoxLayout** column) {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    *column = col;
    return body;
}

QLineEdit* field(QVBoxLayout* column, const QString& label, const QString& objectName, const QString& hint) {
    column->addWidget(text(label, 13, 500, 2, domain_look::textSecondary()));
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    // The label above is a widget of its own with no tie to the field, so a reader gets the same
    // words from here.
    edit->setAccessibleName(label);
    edit->setPlaceholderText(hint);
    edit->setMinimumHeight(40);
    // The style's own inset is a few pixels: the typed text touched the rounded edge. The
    // same on both sides, so it holds in either direction.
    edit->setTextMargins(kWorkspaceFieldInset, 0, kWorkspaceFieldInset, 0);
    column->addWidget(edit);
    return edit;
}

QLabel* errorLine() {
    auto* line = new QLabel;
    line->setObjectName(QStringLiteral("workspaceSheetError"));
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color:#E26B6B;font-size:12px;"));
    line->hide();
    return line;
}

// Whether a value is present decides if the line shows; std::nullopt clears the text and hides it.
void setError(QLabel* line, const std::optional<QString>& value) {
    line->setText(value.value_or(QString()));
    line->setVisible(value.has_value());
}

// While busy the button holds an empty action. The former one is not remembered, so the call that
// ends the busy state has to pass the action again.
void setBusy(GoldCtaButton* button, bool busy, std::function<void()> action) {
    button->setAction(busy ? std::function<void()>() : std::move(action));
    button->setLoading(busy);
}

QPushButton* floatingButton(const QString& name, const QString& label, const char16_t* icon) {
    auto* b = new IconLabelButton(icon, label);
    b->setObjectName(name);
    b->setMinimumHeight(44);
    // The text's own width plus 64 for icon and padding: a label 100 wide asks for at least 164.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(label) + 64);
    // The workspace's main action: the one gold look of every main action.
    styleAsGoldButton(b);
    return b;
}

PageHeader* pageHeader(di::ProviderContainer& c, const QString& title, const QString& backObjectName) {
    std::function<void()> back;
    // Decided once, when the header is built: a page with nothing to go back to gets an empty
    // function.
    if (AppRouter* r = router(c); r && r->canPop()) {
        QPointer<AppRouter> guarded = r;
        // Asked again at the press, since the router may have gone or its stack changed after the
        // header was built.
        back = [guarded] {
            if (guarded && guarded->canPop()) guarded->pop();
        };
    }
    return new PageHeader(title, std::move(back), backObjectName);
}

QToolButton* headerAction(const QString& icon, const QString& tip, const QString& objectName) {
    return pageHeaderAction(icon, tip, objectName);
}

QToolButton* refreshAction(QWidget* page, const QString& objectName, std::function<void()> refresh) {
    return pageRefreshAction(page, objectName, std::move(refresh));
}

}  // namespace workspace_ui
