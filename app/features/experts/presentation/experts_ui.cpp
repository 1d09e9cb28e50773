/*
 * Turns an expert tone into its colour and builds two small labels, where the pill takes its text
 * and its background from that one colour.
 */
#include "app/features/experts/presentation/experts_ui.h"

#include <QLabel>

namespace experts {

QColor expertToneColor(ExpertTone tone) {
    switch (tone) {
    case ExpertTone::blue: return QColor(0x5B, 0x9B, 0xF0);
    case ExpertTone::amber: return QColor(0xF2, 0xB1, 0x3C);
    case ExpertTone::gold: return QColor(0xD4, 0xB0, 0x74);
    case ExpertTone::green: return QColor(0x4C, 0xC3, 0x8A);
    case ExpertTone::grey: return QColor(0x9A, 0x9A, 0xA3);
    case ExpertTone::red: return QColor(0xE5, 0x5B, 0x5B);
    case ExpertTone::violet: return QColor(0xA7, 0x7B, 0xF0);
    }
    // Reached only by a value outside the cases above, which then looks like grey.
    return QColor(0x9A, 0x9A, 0xA3);
}

QLabel* expertPillLabel(const ExpertPill& pill, QWidget* parent, const QString& key) {
    auto* l = new QLabel(pill.text, parent);
    // Without a key the label keeps no object name.
    if (!key.isEmpty()) l->setObjectName(key);
    const QColor c = expertToneColor(pill.tone);
    QColor back = c;
    back.setAlphaF(0.14);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 2px 8px; font-weight: bold; font-size: 10.5pt; }")
                         .arg(c.name(), back.name(QColor::HexArgb)));
    // The background needs HexArgb, since plain name() gives #rrggbb and would drop the alpha. For
    // the blue tone the text colour is #5b9bf0.
    return l;
}

QLabel* expertSectionTitle(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // A copy of the label's own font, so only the weight changes.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace experts
