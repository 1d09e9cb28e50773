#pragma once

#include "app/core/theme/app_text_style.h"

// The shared text styles of the money screens; dark-look colours, built on each read.
class AppTypography {
public:
    static AppTextStyle eyebrow();
    static AppTextStyle stateHint();
    static AppTextStyle stateLabel();
    static AppTextStyle stateValue();
    static AppTextStyle sectionTitle();
    static AppTextStyle actionLabel();
    static AppTextStyle txTitle();
    static AppTextStyle txSubtitle();
    static AppTextStyle txRail();
    static AppTextStyle balanceMajor();
};
