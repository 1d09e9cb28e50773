#include "app/core/widgets/reading_side_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace {

void readingSideApply(QPlainTextEdit* field) {
    QTextDocument* doc = field->document();
    QTextOption o = doc->defaultTextOption();
    // Absolute: the plain layout would not flip a logical side for the widget's direction.
    const Qt::Alignment side = (field->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    if (o.alignment() == side) return;
    o.setAlignment(side);
    doc->setDefaultTextOption(o);
}

// A language switch reaches every field as a change of its layout direction.
class ReadingSideKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange)
            if (auto* field = qobject_cast<QPlainTextEdit*>(watched)) readingSideApply(field);
        return QObject::eventFilter(watched, event);
    }
};

ReadingSideKeeper* readingSideKeeper() {
    static ReadingSideKeeper* keeper = new ReadingSideKeeper(QCoreApplication::instance());
    return keeper;
}

}  // namespace

void alignWithReading(QPlainTextEdit* field) {
    if (!field) return;
    readingSideApply(field);
    field->removeEventFilter(readingSideKeeper());
    field->installEventFilter(readingSideKeeper());
}
