/*
 * Keeps four widgets in one stacked layout and lets show() pick the visible one from the page's
 * current state. The choice is remembered in showing_, which starts as loading to match the
 * spinner added first.
 */
#include "app/features/vault/presentation/states/vault_state_stack.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/features/vault/presentation/common/vault_actions.h"

VaultStateStack::VaultStateStack(QWidget* content, const QString& emptyText, QWidget* parent)
    : QWidget(parent), content_(content) {
    stack_ = new QStackedLayout(this);
    spinner_ = vaultSpinner(this);
    stack_->addWidget(spinner_);
    errorHost_ = new QWidget(this);
    new QVBoxLayout(errorHost_);
    stack_->addWidget(errorHost_);
    empty_ = vaultCentred(emptyText, this);
    // Found by object name; if there is no such label, show() goes to the content instead of the
    // empty view.
    emptyLabel_ = empty_->findChild<QLabel*>(QStringLiteral("vaultCentredText"));
    stack_->addWidget(empty_);
    content_->setParent(this);
    stack_->addWidget(content_);
}

// Error counts only before anything has loaded.
VaultStateStack::Showing VaultStateStack::show(bool loaded, bool empty, std::exception_ptr error, std::function<void()> retry) {
    if (!loaded && error) {
        // Clears the previous error view first, so repeated failures do not stack up.
        vaultClearLayout(errorHost_->layout());
        errorHost_->layout()->addWidget(vaultErrorView(error, std::move(retry), errorHost_));
        stack_->setCurrentWidget(errorHost_);
        showing_ = Showing::error;
    } else if (!loaded) {
        stack_->setCurrentWidget(spinner_);
        showing_ = Showing::loading;
    } else if (empty && emptyLabel_ && !emptyLabel_->text().isEmpty()) {
        stack_->setCurrentWidget(empty_);
        showing_ = Showing::empty;
    } else {
        stack_->setCurrentWidget(content_);
        showing_ = Showing::content;
    }
    return showing_;
}
