/*
 * Builds the real capture screen on a provider container whose controller starts in a chosen phase
 * with a fixed clock. The tests find child widgets by object name, type into the number field and
 * read back what the screen shows. An edit reaches the controller through the field's signal, and
 * the cleaned number comes back into the same field.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/identity/data/kyc_document_providers.h"
#include "app/features/identity/presentation/screens/kyc_document_capture_screen.h"
#include "support/run_task.h"

namespace {

class CaptureScreenRig {
public:
    explicit CaptureScreenRig(KycDocumentPhase phase = KycDocumentPhase::collecting)
        : container({kycDocumentControllerProvider.overrideWithNotifier([phase](di::Ref& ref) {
              KycDocumentState s;
              s.phase = phase;
              // Age is worked out from this day, so the verdict on a birth date stays the same
              // whenever the test runs.
              s.clock = [] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0)); };
              return std::make_shared<KycDocumentController>(ref.watch(kycDocumentPickerProvider), ref.watch(kycDocumentRepositoryProvider),
                                                             ref.watch(kycTempFileDisposerProvider), KycDocumentController::ApprovalHook{}, s);
          })}),
          screen(container) {}
    template <class W>
    W* child(const char* name) {
        return screen.findChild<W*>(QString::fromLatin1(name));
    }
    void edit(const char* field, const QString& text) {
        auto* f = child<QLineEdit>(field);
        f->setText(text);
        // QLineEdit emits textEdited only for input by the user, not for setText, so the signal is
        // raised by hand.
        Q_EMIT f->textEdited(text);
        // Widgets dropped with deleteLater stay in the tree until this runs, and findChild could
        // return an outdated one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Must stay above the screen, which is built from it and has to be destroyed first.
    di::ProviderContainer container;
    KycDocumentCaptureScreen screen;
};

}  // namespace

TEST(KycCaptureScreenTest, TheNumberFieldFoldsCutsAndReadsAtFourteenDigits) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    CaptureScreenRig rig;
    EXPECT_EQ(rig.child<QLabel>("kycNationalIdCounter")->text(), QStringLiteral("0/14"));
    EXPECT_FALSE(rig.child<GoldCtaButton>("kycSubmitButton")->hasAction());
    EXPECT_NE(rig.child<QAbstractButton>("kycOpenCamera_selfie"), nullptr);
    // Arabic digits become Latin ones, and the dash, space and letters are dropped. That leaves 13
    // digits, one short of a reading.
    rig.edit("kycNationalIdField", QStringLiteral(u"٣٠٨-٠٦١٦ ab010123"));
    EXPECT_EQ(rig.child<QLineEdit>("kycNationalIdField")->text(), QStringLiteral("3080616010123"));
    EXPECT_EQ(rig.child<QWidget>("kycIdReadingOk"), nullptr);
    EXPECT_EQ(rig.child<QWidget>("kycIdReadingBad"), nullptr);
    // 17 digits are cut to the first 14. They hold 16 June 2008 as the birth date, one day short
    // of 18 on the fixed day.
    rig.edit("kycNationalIdField", QStringLiteral("30806160101234999"));
    EXPECT_EQ(rig.child<QLineEdit>("kycNationalIdField")->text(), QStringLiteral("30806160101234"));
    EXPECT_EQ(rig.child<QLabel>("kycNationalIdCounter")->text(), QStringLiteral("14/14"));
    ASSERT_NE(rig.child<QWidget>("kycIdReadingBad"), nullptr);
    EXPECT_TRUE(rig.screen.findChildren<QWidget*>().size() > 0);
    // The same widget reports any bad reading, so its texts are searched for the one about age.
    bool ageText = false;
    for (auto* w : rig.child<QWidget>("kycIdReadingBad")->findChildren<QWidget*>())
        if (auto* t = qobject_cast<AppText*>(w)) ageText = ageText || t->text() == QStringLiteral("Verification is for those aged 18 or over");
    EXPECT_TRUE(ageText) << "a 17-year-old sees the age text, not the invalid-number text";
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(KycCaptureScreenTest, WhileSubmittingEverythingIsInert) {
    // The rig starts in the submitting phase, so no request has to be held open.
    CaptureScreenRig rig(KycDocumentPhase::submitting);
    EXPECT_FALSE(rig.child<QLineEdit>("kycNationalIdField")->isEnabled());
    EXPECT_FALSE(rig.child<QLineEdit>("kycCardNameField")->isEnabled());
    EXPECT_FALSE(rig.child<QAbstractButton>("kycOpenCamera_front")->isEnabled());
    EXPECT_TRUE(rig.child<GoldCtaButton>("kycSubmitButton")->isLoading());
    EXPECT_FALSE(rig.child<QAbstractButton>("walletPageBack")->isEnabled());
    // Two different failures share one message for the user.
    EXPECT_EQ(kycDocumentMessageFor(QStringLiteral("upload_failed")), kycDocumentMessageFor(QStringLiteral("submit_failed")));
}
