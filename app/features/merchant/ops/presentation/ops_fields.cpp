/*
 * Adds a label and a text field to a form's column and returns the field, which the column's
 * widget then owns. The label doubles as the accessible name, and a maxLength of 0 or less sets no
 * limit.
 */
#include "app/features/merchant/ops/presentation/ops_fields.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/reading_side_text.h"

namespace ops_ui {

QLineEdit* addLineField(QVBoxLayout* column, const QString& label, const QString& objectName, int maxLength) {
    column->addWidget(domain_look::text(label, 13, 600, 2, domain_look::textSecondary()));
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setMinimumHeight(40);
    if (maxLength > 0) field->setMaxLength(maxLength);
    column->addWidget(field);
    return field;
}

QPlainTextEdit* addTextField(QVBoxLayout* column, const QString& label, const QString& objectName, int lines, int maxLength) {
    column->addWidget(domain_look::text(label, 13, 600, 2, domain_look::textSecondary()));
    auto* field = new QPlainTextEdit;
    alignWithReading(field);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    // Tab moves to the next field instead of writing a tab into the text.
    field->setTabChangesFocus(true);
    const int line = field->fontMetrics().lineSpacing();
    // Three lines of 16 px give 3 * 16 + 20 = 68 px.
    field->setFixedHeight(line * lines + 20);
    if (maxLength > 0) {
        // Cut what a paste pushes past the limit; the text keeps its start.
        QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, maxLength] {
            const QString t = field->toPlainText();
            if (t.size() <= maxLength) return;
            // This fires textChanged again; the nested call finds the text within the limit and
            // returns. It also resets the cursor, hence the move to the end.
            field->setPlainText(t.left(maxLength));
            field->moveCursor(QTextCursor::End);
        });
    }
    column->addWidget(field);
    return field;
}

}  // namespace ops_ui
