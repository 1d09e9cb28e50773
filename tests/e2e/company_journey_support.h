#pragma once

// What the company workspace's journeys share: signing in and switching to the company, and
// closing the sheets a step left open.

#include "journey_support.h"

#include "app/core/widgets/modal_overlay.h"

namespace journey {

class CompanyWorkspaceJourney : public RootJourney {
protected:
    // A new user signs in and picks "My company" in the header's switcher.
    void enterCompanyWorkspace() {
        start(AppWindow::main);
        signInWithTheShownCode();
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        click("workspaceSwitcherChip");
        QWidget* row = find<QWidget>("workspace_COMPANY");
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(find<QWidget>("companyOverviewScreen", 5000));
    }
    void closeSheets() {
        for (int i = 0; i < 3; ++i)
            if (ModalOverlay* o = ModalOverlay::topmostOver(app.get())) {
                o->dismiss();
                QCoreApplication::processEvents();
            }
    }
};

}  // namespace journey
