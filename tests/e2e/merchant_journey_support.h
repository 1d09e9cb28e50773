#pragma once

// What the store's journeys share: a signed-in user whose home is the sample store.

#include "app/core/widgets/app_text.h"
#include "e2e/workspace_journey_support.h"

namespace journey {

class StoreJourney : public WorkspaceJourney {
protected:
    // Signs in and picks "My store" in the header's switcher, as the user does.
    void openTheStore() {
        signedIn();
        if (::testing::Test::HasFatalFailure()) return;
        enterBySwitcher(QStringLiteral("متجري"), QStringLiteral("نشاطي"));
        ASSERT_TRUE(find<QWidget>("merchantHomeScreen", 5000));
    }

    // Whether a painted text or a label on screen comes to contain `text`.
    bool shows(const QString& text, int ms = 5000) { return me.sees(text, ms); }
};

}  // namespace journey
