/*
 * Builds the treasury's small widgets from shared text and button helpers and reads the current
 * company's id. Nothing is kept between calls: a button's busy state lives in its own child ring,
 * found again by name.
 */
#include "app/features/company/presentation/treasury/treasury_look.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/presentation/company_frame.h"

namespace treasury_look {

QColor amber() { return QColor(0xE5, 0x9B, 0x47); }
QColor teal() { return QColor(0x2E, 0xC4, 0xB6); }
QColor red() { return QColor(0xE5, 0x57, 0x57); }

AppText* title(const QString& text) { return domain_look::text(text, 17, 700, 2, domain_look::textMain()); }

AppText* note(const QString& text, const QColor& color) { return domain_look::text(text, 12, 500, 6, color); }

QLineEdit* field(QVBoxLayout* into, const QString& label, const QString& name) {
    into->addWidget(domain_look::text(label, 12, 600, 2, domain_look::textSecondary()));
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAccessibleName(label);
    e->setMinimumHeight(40);
    into->addWidget(e);
    return e;
}

QPushButton* chip(const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setMinimumHeight(34);
    return b;
}

// Sets the check itself as well as the colour, because a checkable button flips its own state when
// clicked.
void markChip(QPushButton* chip, bool chosen) {
    chip->setChecked(chosen);
    chip->setStyleSheet(chosen ? QStringLiteral("color: #D4B074; font-weight: 700;") : QString());
}

QPushButton* button(const QString& text, const QString& icon, const QString& name) {
    QPushButton* b = companyActionButton(text, icon, name);
    b->setMinimumHeight(42);
    return b;
}

// The ring is made at the first busy call and reused afterwards, found by its object name among
// the direct children. The button's text is emptied while busy, so the caller passes the label
// each time. The ring is centred from the present width: with an 18 wide ring in a 120 wide
// button, x is 51.
void setButtonBusy(QPushButton* button, bool busy, const QString& text) {
    auto* ring = button->findChild<AppSpinner*>(QStringLiteral("busyRing"), Qt::FindDirectChildrenOnly);
    if (busy && !ring) {
        AppSpinner::Look look;
        look.size = 18;
        ring = new AppSpinner(look, button);
        ring->setObjectName(QStringLiteral("busyRing"));
    }
    if (ring) {
        ring->setVisible(busy);
        ring->move((button->width() - ring->sizeHint().width()) / 2, (button->height() - ring->sizeHint().height()) / 2);
        ring->resize(ring->sizeHint());
    }
    button->setText(busy ? QString() : text);
}

void renameChild(QWidget* parent, const char* from, const char* to) {
    if (!parent) return;
    if (QObject* child = parent->findChild<QObject*>(QString::fromLatin1(from))) child->setObjectName(QString::fromLatin1(to));
}

// Two layers are unwrapped: the pointer is null when the provider holds no value, and the optional
// behind it is empty when there is no company.
std::optional<QString> currentCompanyId(di::ProviderContainer& c) {
    const auto* m = c.read(currentCompanyProvider).valueOrNull();
    if (!m || !*m) return std::nullopt;
    return (*m)->id;
}

}  // namespace treasury_look
