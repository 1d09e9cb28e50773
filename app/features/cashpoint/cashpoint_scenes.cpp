/*
 * Names the cash-point pages for the screen registry and lists the sample scenes that show those
 * pages and their sheets in fixed states. Except for the poster, a scene gets its own provider
 * overrides with a fresh sample backend, so nothing done in one reaches another. Pages are built
 * first and returned; clicks, sheet openings and typed text follow from zero-length timers once
 * the event loop runs. Those steps find widgets by object name, so the names here must match the
 * ones set by the pages and sheets.
 */
#include "app/features/cashpoint/cashpoint_scenes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "app/core/widgets/painted_card_list.h"
#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/data/ccash_links_samples.h"
#include "app/features/cashpoint/data/ccash_samples.h"
#include "app/features/cashpoint/presentation/ccash_debts.h"
#include "app/features/cashpoint/presentation/ccash_home_screen.h"
#include "app/features/cashpoint/presentation/ccash_list_screens.h"
#include "app/features/cashpoint/presentation/ccash_open_point_sheet.h"
#include "app/features/cashpoint/presentation/ccash_links_screen.h"
#include "app/features/cashpoint/presentation/ccash_point_screen.h"
#include "app/features/cashpoint/presentation/ccash_workers_screen.h"
#include "app/features/cashpoint/poster/ccash_poster.h"
#include "app/features/cashpoint/presentation/ccash_record_sheet.h"
#include "app/features/cashpoint/presentation/ccash_shift_detail.h"
#include "app/features/workspaces/workspaces_scenes.h"

using ccash::CcashSampleBackend;

namespace {

// One backend in the given start state serves five repositories, so a page that reads several of
// them sees consistent data. The overrides hold shared pointers to it, which keep it alive after
// this function returns. The links repository is a separate object with its default start and does
// not follow the start argument.
std::vector<di::Override> cashpointSceneOverrides(CcashSampleBackend::Start start) {
    auto sample = std::make_shared<CcashSampleBackend>(start);
    // A private registry with only the cash-point pages, filled by the same function the module
    // uses, so page names mean the same in a scene and in the app.
    auto registry = std::make_shared<ScreenRegistry>();
    registerCashpointScreens(*registry);
    return {
        protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
        sceneActiveWorkspace(QStringLiteral("CORVEL_CASH")),
        screenRegistryProvider.overrideWithValue(registry),
        ccash::ccashRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashRepository>(sample)),
        ccash::ccashBookRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashBookRepository>(sample)),
        ccash::ccashDebtsRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashDebtsRepository>(sample)),
        ccash::ccashPointRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashPointRepository>(sample)),
        ccash::ccashOpsRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashOpsRepository>(sample)),
        ccash::ccashLinksRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashLinksRepository>(std::make_shared<ccash::CcashSampleLinks>())),
    };
}

// The start and the builder are captured by value because the returned scene outlives this call.
// The container passed to the scene is ignored; the builder receives the one that ScenePage makes
// from the overrides.
ScreenScene cashpointScene(const char* name, int height, CcashSampleBackend::Start start, std::function<QWidget*(di::ProviderContainer&)> build) {
    return ScreenScene{QString::fromLatin1(name), 420, height, [start, build](di::ProviderContainer&) -> QWidget* {
                           // The overrides are made here, on each build, not once per scene.
                           // Opening ccash_book twice therefore gives two backends, and the second
                           // starts again from shiftOpen.
                           return new ScenePage(cashpointSceneOverrides(start), build);
                       }};
}

// A page with one of its buttons pressed once it is shown, and a field filled in the sheet it opens.
std::function<QWidget*(di::ProviderContainer&)> cashpointPressed(std::function<QWidget*(di::ProviderContainer&)> page, const char* button,
                                                                 const char* field = nullptr, const char* text = nullptr) {
    // The names become QString values now, so the timers below don't depend on the caller's char
    // pointers. A null field turns into an empty string, which later means that there is nothing
    // to fill.
    const QString b = QString::fromLatin1(button);
    const QString f = field ? QString::fromLatin1(field) : QString();
    // Read as UTF-8, unlike the object names, because the typed text may be Arabic, as in the
    // point name scene.
    const QString t = text ? QString::fromUtf8(text) : QString();
    return [page, b, f, t](di::ProviderContainer& c) -> QWidget* {
        QWidget* w = page(c);
        // A zero timer runs only after the page has been returned and control is back in the event
        // loop, when the page can be part of its window. With w as the context object, the timer
        // is dropped if the page is deleted first.
        QTimer::singleShot(0, w, [w, b, f, t] {
            // A real button wins. Otherwise the painted card lists are asked in turn, as their
            // buttons are not widgets that findChild could see, and the first list that accepts
            // the name ends the search. A disabled button counts as found, but click() does
            // nothing on it.
            if (auto* button = w->findChild<QAbstractButton*>(b)) button->click();
            else
                for (PaintedCardList* list : w->findChildren<PaintedCardList*>())
                    if (list->press(b)) break;
            if (f.isEmpty()) return;
            // A second turn of the event loop lets the click finish and the sheet appear before
            // its field is looked up.
            QTimer::singleShot(0, w, [w, f, t] {
                // The search starts at the window because a sheet need not be a child of the page.
                // setText emits textChanged but not textEdited, so a sheet shows its reaction here
                // only if it listens to the former.
                if (auto* edit = w->window()->findChild<QLineEdit*>(f)) edit->setText(t);
            });
        });
        return w;
    };
}

}  // namespace

// Ties each route's screen name to a factory that makes a new page per request.
// ContainerScopedPage supplies the provider container the screens need, which a PageRequest alone
// does not carry. A route that uses one of these names must spell it exactly as it is here.
void registerCashpointScreens(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("CcashHomeScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CcashHomePage"), [](di::ProviderContainer& c) { return new CcashHomeScreen(c); });
    });
    screens.setScreen(QStringLiteral("CcashBookScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CcashBookPage"), [](di::ProviderContainer& c) { return new CcashBookScreen(c); });
    });
    screens.setScreen(QStringLiteral("CcashCustomersScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CcashCustomersPage"), [](di::ProviderContainer& c) { return new CcashCustomersScreen(c); });
    });
    screens.setScreen(QStringLiteral("CcashShiftsScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CcashShiftsPage"), [](di::ProviderContainer& c) { return new CcashShiftsScreen(c); });
    });
    screens.setScreen(QStringLiteral("CcashWalletsScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CcashWalletsPage"), [](di::ProviderContainer& c) { return new CcashWalletsScreen(c); });
    });
    screens.setScreen(QStringLiteral("CcashPointScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CcashPointPage"), [](di::ProviderContainer& c) { return new ccash::CcashPointScreen(c); });
    });
    screens.setScreen(QStringLiteral("CcashLinksScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CcashLinksPage"), [](di::ProviderContainer& c) { return new ccash::CcashLinksScreen(c); });
    });
    screens.setScreen(QStringLiteral("CcashWorkersScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CcashWorkersPage"), [](di::ProviderContainer& c) { return new ccash::CcashWorkersScreen(c); });
    });
    screens.setScreen(QStringLiteral("CcashShiftDetailScreen"), [](const PageRequest& request) -> QWidget* {
        // The arguments are copied out first, because the inner lambda keeps them and must not
        // refer to the request after the factory returns.
        const QString id = request.arg(QStringLiteral("shiftId")).toString();
        const bool open = request.arg(QStringLiteral("open")).toBool();
        return new ContainerScopedPage(QStringLiteral("CcashShiftDetailPage"),
                                       [id, open](di::ProviderContainer& c) { return new CcashShiftDetailScreen(c, id, open); });
    });
}

// Appends to the list and leaves what is already in it. The page builders below capture nothing,
// so one can serve several scenes: home is shown as newOwner, live and shiftOpen, and only the
// backend's start differs.
void addCashpointScenes(std::vector<ScreenScene>& out) {
    using S = CcashSampleBackend::Start;
    const auto home = [](di::ProviderContainer& c) -> QWidget* { return new CcashHomeScreen(c); };
    const auto book = [](di::ProviderContainer& c) -> QWidget* { return new CcashBookScreen(c); };
    const auto customers = [](di::ProviderContainer& c) -> QWidget* { return new CcashCustomersScreen(c); };
    const auto shifts = [](di::ProviderContainer& c) -> QWidget* { return new CcashShiftsScreen(c); };
    // Builds the screen directly, without the registry, so the id and the open flag that a route
    // would pass are fixed here. The id has to name a shift in the sample data.
    const auto detail = [](di::ProviderContainer& c) -> QWidget* { return new CcashShiftDetailScreen(c, QStringLiteral("shift-3"), true); };
    out.push_back(cashpointScene("ccash_home_not_ready", 1100, S::newOwner, home));
    out.push_back(cashpointScene("ccash_home_live", 1200, S::live, home));
    out.push_back(cashpointScene("ccash_home_shift_open", 1200, S::shiftOpen, home));
    out.push_back(cashpointScene("ccash_book", 900, S::shiftOpen, book));
    out.push_back(cashpointScene("ccash_customers", 900, S::shiftOpen, customers));
    out.push_back(cashpointScene("ccash_shifts", 760, S::shiftOpen, shifts));
    out.push_back(cashpointScene("ccash_shift_detail", 860, S::shiftOpen, detail));
    out.push_back(cashpointScene("ccash_open_point_sheet", 900, S::newOwner, [](di::ProviderContainer& c) -> QWidget* {
        auto* page = new CcashHomeScreen(c);
        // The sheet needs a page that is already in place, so it opens one turn later. The
        // container is captured as a pointer and must still exist then.
        QTimer::singleShot(0, page, [page, cp = &c] {
            auto t = openPointSheet(page, *cp);
            Q_UNUSED(t);
        });
        return page;
    }));
    // Traced through: the book page is built, the first turn clicks recordOperation, and the
    // second finds txAmount in the window and sets it to 1,250.50.
    out.push_back(cashpointScene("ccash_record_sheet", 900, S::shiftOpen, cashpointPressed(book, "recordOperation", "txAmount", "1,250.50")));
    out.push_back(cashpointScene("ccash_close_shift_sheet", 760, S::shiftOpen, cashpointPressed(detail, "closeShiftCount", "countedCash", "250")));
    // The part after the underscore is the record's id, here debt-1. If the sample data renames
    // that record, nothing matches and the scene shows the page without its sheet. No field is
    // given, so the work ends after the press.
    out.push_back(cashpointScene("ccash_settle_sheet", 760, S::shiftOpen, cashpointPressed(customers, "settleDebt_debt-1")));
    out.push_back(cashpointScene("ccash_new_debt_sheet", 760, S::shiftOpen, [](di::ProviderContainer& c) -> QWidget* {
        auto* page = new CcashCustomersScreen(c);
        QTimer::singleShot(0, page, [page, cp = &c] {
            // Written out by hand instead of read from the repository, so a change to cust-1 in
            // the sample data has to be made here too.
            ccash::CcashCustomer who{QStringLiteral("cust-1"), tr2(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")), QStringLiteral("01012345678"), std::nullopt, std::nullopt};
            auto t = showNewDebtSheet(page, *cp, who);
            Q_UNUSED(t);
        });
        return page;
    }));
    out.push_back(cashpointScene("ccash_statement_sheet", 760, S::shiftOpen, [](di::ProviderContainer& c) -> QWidget* {
        auto* page = new CcashCustomersScreen(c);
        QTimer::singleShot(0, page, [page, cp = &c] {
            // The same customer as in the new debt scene; keep the two alike.
            ccash::CcashCustomer who{QStringLiteral("cust-1"), tr2(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")), QStringLiteral("01012345678"), std::nullopt, std::nullopt};
            auto t = showCustomerStatementSheet(page, *cp, who);
            Q_UNUSED(t);
        });
        return page;
    }));
    const auto wallets = [](di::ProviderContainer& c) -> QWidget* { return new CcashWalletsScreen(c); };
    out.push_back(cashpointScene("ccash_wallets", 900, S::live, wallets));
    out.push_back(cashpointScene("ccash_wallet_cap_sheet", 760, S::live, cashpointPressed(wallets, "cap_vault-1")));
    out.push_back(cashpointScene("ccash_routing_preview_sheet", 760, S::live, [](di::ProviderContainer& c) -> QWidget* {
        auto* page = new CcashWalletsScreen(c);
        QTimer::singleShot(0, page, [page] {
            if (auto* b = page->findChild<QAbstractButton*>(QStringLiteral("routingPreview"))) b->click();
            // Looked up in the same turn as the click, so the button's handler has to create the
            // sheet before click() returns.
            auto* sheet = page->window()->findChild<CcashPreviewSheet*>();
            auto* field = sheet ? sheet->findChild<QLineEdit*>(QStringLiteral("previewAmount")) : nullptr;
            // One test covers both cases, since a missing sheet also leaves the field null.
            if (!field) return;
            field->setText(QStringLiteral("3,000"));
            // Started after the amount is set, so the preview is worked out for 3,000 and not for
            // an empty field.
            auto t = sheet->run();
            Q_UNUSED(t);
        });
        return page;
    }));
    const auto point = [](di::ProviderContainer& c) -> QWidget* { return new ccash::CcashPointScreen(c); };
    out.push_back(cashpointScene("ccash_point", 2000, S::live, point));
    out.push_back(cashpointScene("ccash_point_not_ready", 1400, S::newOwner, point));
    out.push_back(cashpointScene("ccash_transfer_sheet", 1100, S::live, [](di::ProviderContainer& c) -> QWidget* {
        auto* page = new ccash::CcashPointScreen(c);
        QTimer::singleShot(0, page, [page] {
            // The page hands back the overlay, so the sheet is searched for inside it and not
            // across the whole window.
            ModalOverlay* overlay = page->openTransferSheet();
            auto* sheet = overlay ? overlay->findChild<ccash::TransferSheet*>() : nullptr;
            auto* field = sheet ? sheet->findChild<QLineEdit*>(QStringLiteral("transferAmount")) : nullptr;
            if (!field) return;
            // The vault and the amount are both set before the quote is requested, because it
            // depends on them.
            sheet->choose(QStringLiteral("vault-1"));
            field->setText(QStringLiteral("2,500"));
            auto t = sheet->getQuote();
            Q_UNUSED(t);
        });
        return page;
    }));
    out.push_back(cashpointScene("ccash_point_name_sheet", 700, S::live, cashpointPressed(point, "editPointName", "pointNameField", "كشك النور")));
    out.push_back(cashpointScene("ccash_poster_contact_sheet", 700, S::live, cashpointPressed(point, "editQrContact")));
    out.push_back(cashpointScene("ccash_nearby_sheet", 900, S::live, cashpointPressed(point, "openNearby")));
    const auto links = [](di::ProviderContainer& c) -> QWidget* { return new ccash::CcashLinksScreen(c); };
    out.push_back(cashpointScene("ccash_links", 1100, S::live, links));
    out.push_back(cashpointScene("ccash_link_create_sheet", 900, S::live, cashpointPressed(links, "newLink", "linkAmount", "350")));
    out.push_back(cashpointScene("ccash_link_created_sheet", 900, S::live, [](di::ProviderContainer& c) -> QWidget* {
        auto* page = new ccash::CcashLinksScreen(c);
        QTimer::singleShot(0, page, [page] {
            ModalOverlay* overlay = page->openCreateSheet();
            auto* sheet = overlay ? overlay->findChild<ccash::CcashCreateLinkSheet*>() : nullptr;
            if (!sheet) return;
            sheet->findChild<QLineEdit*>(QStringLiteral("linkAmount"))->setText(QStringLiteral("1,250"));
            sheet->findChild<QLineEdit*>(QStringLiteral("linkDescription"))->setText(tr2(QStringLiteral("قسط الثلاجة"), QStringLiteral("Fridge instalment")));
            // Submitting after both fields are filled takes the sheet past its form, which is what
            // sets this scene apart from ccash_link_create_sheet.
            auto t = sheet->submit();
            Q_UNUSED(t);
        });
        return page;
    }));
    out.push_back(cashpointScene("ccash_link_payments_sheet", 800, S::live, cashpointPressed(links, "linkPayments_link-2")));
    const auto workers = [](di::ProviderContainer& c) -> QWidget* { return new ccash::CcashWorkersScreen(c); };
    out.push_back(cashpointScene("ccash_workers", 900, S::live, workers));
    out.push_back(cashpointScene("ccash_worker_sheet", 900, S::live, cashpointPressed(workers, "editWorker_worker-1")));
    // The poster as it is printed and sent, at a third of its size.
    out.push_back(ScreenScene{QStringLiteral("ccash_poster"), 420, 620, [](di::ProviderContainer&) -> QWidget* {
                                  // Drawn from fixed values, with no page or repository, so this
                                  // scene skips ScenePage and its overrides. The texts are chosen
                                  // inside the lambda and so follow the language at the time the
                                  // scene is built.
                                  ccash::QrPoster poster;
                                  poster.pointName = tr2(QStringLiteral("كشك الأمل"), QStringLiteral("Al Amal Kiosk"));
                                  poster.pointCode = QStringLiteral("CP-4821");
                                  poster.qrUrl = QStringLiteral("https://pay.corvel.app/p/CP-4821");
                                  poster.instructions = tr2(QStringLiteral("امسح الرمز بتطبيقك\nاكتب المبلغ وأكّد"), QStringLiteral("Scan the code with your app\nEnter the amount and confirm"));
                                  poster.safetyPhrase = tr2(QStringLiteral("لا تعطِ رمز التحقق لأحد"), QStringLiteral("Never give the verification code to anyone"));
                                  // The words are derived from the poster, so its fields must be
                                  // filled before this call.
                                  const QImage picture = ccash::drawPointPoster(poster, ccash::posterWordsFor(RuntimeLocalizations::isEnglish(), poster));
                                  auto* label = new QLabel;
                                  label->setObjectName(QStringLiteral("ccashPosterPicture"));
                                  label->setAlignment(Qt::AlignCenter);
                                  label->setStyleSheet(QStringLiteral("background:#15131A;"));
                                  // Fitted into 400 by 600 with its proportions kept, which leaves
                                  // at least 10 on every side of the 420 by 620 scene. A picture
                                  // of 1200 by 1800 would fill that box exactly.
                                  label->setPixmap(QPixmap::fromImage(picture.scaled(400, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
                                  return label;
                              }});
    out.push_back(cashpointScene("ccash_shift_settings_sheet", 700, S::shiftOpen, cashpointPressed(shifts, "shiftSettings")));
}
