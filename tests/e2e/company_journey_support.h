#pragma once

// What the company workspace's journeys share: signing in and switching to the company by hand,
// and closing the sheets a step left open with Esc.

#include "e2e/workspace_journey_support.h"

namespace journey {

class CompanyWorkspaceJourney : public WorkspaceJourney {
protected:
    // A new user signs in and picks "My company" in the header's switcher.
    void enterCompanyWorkspace() {
        signedIn();
        if (::testing::Test::HasFatalFailure()) return;
        enterBySwitcher(QStringLiteral("شركتي"), QString());
        ASSERT_TRUE(find<QWidget>("companyOverviewScreen", 5000));
    }
    void closeSheets() {
        for (int i = 0; i < 3 && ModalOverlay::topmostOver(app.get()); ++i) {
            hands.press(Qt::Key_Escape);
            noSheet(500);
        }
    }
};

}  // namespace journey
