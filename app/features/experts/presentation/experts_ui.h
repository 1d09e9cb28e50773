#pragma once

// The expert screens' own pieces: tone colours, the status pill and section titles.

#include <QColor>
#include <QString>

#include "app/features/experts/domain/expert_work_rules.h"

class QLabel;
class QWidget;

namespace experts {

QColor expertToneColor(ExpertTone tone);
// A small fully rounded label: bold text in the tone on the tone at 14 %.
QLabel* expertPillLabel(const ExpertPill& pill, QWidget* parent, const QString& key = {});
QLabel* expertSectionTitle(const QString& text, QWidget* parent = nullptr);

}  // namespace experts
