#pragma once

// What the store's journeys share: a signed-in user whose home is the sample store.

#include "app/core/widgets/app_text.h"
#include "e2e/journey_support.h"

namespace journey {

class StoreJourney : public RootJourney {
protected:
    // Signs in and picks the sample store in the header's switcher, as the user does.
    void openTheStore() {
        start(AppWindow::main);
        signInWithTheShownCode();
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        click("workspaceSwitcherChip");
        QWidget* storeRow = find<QWidget>("workspace_MERCHANT");
        ASSERT_TRUE(storeRow);
        QTest::mouseClick(storeRow, Qt::LeftButton);
        ASSERT_TRUE(find<QWidget>("merchantHomeScreen", 5000));
    }

    // Whether a painted text or a label on screen comes to contain `text`.
    bool shows(const QString& text, int ms = 5000) {
        return test_support::spinUntil([&] {
            for (AppText* t : app->findChildren<AppText*>())
                if (t->isVisible() && t->text().contains(text)) return true;
            for (QLabel* l : app->findChildren<QLabel*>())
                if (l->isVisible() && l->text().contains(text)) return true;
            return false;
        }, ms);
    }

    // The first visible widget of type W whose object name starts with `prefix`.
    template <class W>
    W* findStarting(const QString& prefix, int ms = 5000) {
        W* w = nullptr;
        test_support::spinUntil([&] {
            for (W* c : app->findChildren<W*>())
                if (c->isVisible() && c->objectName().startsWith(prefix)) w = c;
            return w != nullptr;
        }, ms);
        if (!w) ADD_FAILURE() << "no visible " << prefix.toStdString() << "...";
        return w;
    }
};

}  // namespace journey
