#include "app/core/bootstrap/app_entry.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void ovalo_app_start(QWidget* view, const QStringList* args) {
    auto* layout = new QVBoxLayout(view);
    auto* label = new QLabel(QStringLiteral("Ovalo Brendix"), view);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    Q_UNUSED(args);
}
