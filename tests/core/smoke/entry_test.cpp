/*
 * Starts the app into a bare widget and expects it to gain children.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "app/app_entry.h"

TEST(AppEntry, BuildsRootIntoView) {
    QWidget view;
    QStringList args{QStringLiteral("window=chat")};
    ovalo_app_start(&view, &args);
    EXPECT_FALSE(view.children().isEmpty());
}
