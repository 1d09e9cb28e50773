/*
 * Builds the page where a creator handles their own clips, drafts, series and promotions, one tab
 * for each, with the publishing actions above the lists. Three providers feed the first three
 * tabs: a new value goes to showClips, showDrafts or showSeries, which keeps a copy and either
 * fills the list or puts one message in its place. A press on a row comes back through rowButton,
 * and a menu choice starts a coroutine that asks, writes through the repository and then
 * invalidates a provider, so the fresh value returns by the same road. Those coroutines hold
 * copies and a guarded pointer, because the screen can close while a dialog or request is pending.
 */
#include "app/features/reels/live/presentation/zenvar_studio_screen.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_dates.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/flow_layout.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/page_header.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/features/reels/live/presentation/live_widgets.h"
#include "app/features/reels/live/presentation/promote_sheet.h"
#include "app/features/reels/live/presentation/studio_row_list.h"
#include "app/features/reels/live/presentation/zenvar_pro_sheet.h"
#include "app/features/reels/upload/clip_product_link.h"

namespace studio_rules {

// The first field is the word runChoice compares against, so a new entry needs a branch there or
// choosing it does nothing. A clip with no product gets four entries, a linked one five, and a
// linked one made from its product six. The last field ends in the clip id and becomes the
// action's object name: clip 42 gives "studioPromote_42".
std::vector<MenuEntry> menuEntries(const MyUserReel& r) {
    std::vector<MenuEntry> out;
    out.push_back({QStringLiteral("overlay"), tr2(QStringLiteral("نصّ فوق المقطع"), QStringLiteral("Text over the clip")), QStringLiteral("studioOverlay_") + r.id});
    out.push_back({QStringLiteral("series"), tr2(QStringLiteral("ضمن سلسلة"), QStringLiteral("In a series")), QStringLiteral("studioSeries_") + r.id});
    out.push_back({QStringLiteral("promote"), tr2(QStringLiteral("روّج هذا المقطع"), QStringLiteral("Promote this clip")), QStringLiteral("studioPromote_") + r.id});
    // The link decides both the wording of the "link" entry and whether "unlink" is offered, but
    // the action word stays "link" for a first product and for a change.
    const bool linked = r.linkedProductId().has_value();
    out.push_back({QStringLiteral("link"),
                   linked ? tr2(QStringLiteral("غيّر المنتج"), QStringLiteral("Change the product")) : tr2(QStringLiteral("اربط منتجًا"), QStringLiteral("Link a product")),
                   QStringLiteral("studioLink_") + r.id});
    if (linked) out.push_back({QStringLiteral("unlink"), tr2(QStringLiteral("أزل المنتج"), QStringLiteral("Remove the product")), QStringLiteral("studioUnlink_") + r.id});
    if (linked && r.madeFromProduct)
        out.push_back({QStringLiteral("remake"), tr2(QStringLiteral("أعِد صنعه بالشكل الجديد"), QStringLiteral("Remake with the new look")), QStringLiteral("studioRemake_") + r.id});
    return out;
}

// Derived from menuEntries, so the words and their order cannot drift from the menu that is really
// shown.
QStringList menuValues(const MyUserReel& reel) {
    QStringList out;
    for (const auto& e : menuEntries(reel)) out << e.value;
    return out;
}

// Takes a time already in the reader's zone; clipSubtitle converts with toLocalTime() before it
// calls here.
QString whenLabel(const QDateTime& local) {
    return shown::dayAndTime(local);
}

// A scheduled clip shows its publishing time, others their views. A clip marked as scheduled but
// carrying no time falls through to the views line.
QString clipSubtitle(const MyUserReel& r) {
    if (r.isScheduled && r.scheduledAt) {
        // An ISO time ending in Z is read as UTC and converted below: 18:00Z shows as 21:00 for a
        // reader at UTC+3.
        const QDateTime at = QDateTime::fromString(*r.scheduledAt, Qt::ISODateWithMs);
        // An unreadable time still says the clip waits, without a date.
        const QString when = at.isValid() ? whenLabel(at.toLocalTime()) : QStringLiteral("—");
        return tr2(QStringLiteral("سيُنشر في %1"), QStringLiteral("Will publish on %1")).arg(when);
    }
    return tr2(QStringLiteral("%1 · المشاهدات"), QStringLiteral("%1 · Views")).arg(shown::number(r.viewCount));
}

// Either clears the overlay or sets text and position together, never both. "  Sale  " with "TOP"
// gives the text "Sale" at TOP; a field of spaces trims to nothing, so it sets clearOverlay and
// the position is left out.
CreatorEdit overlayEdit(const QString& text, const QString& position) {
    CreatorEdit e;
    const QString t = text.trimmed();
    if (t.isEmpty()) e.clearOverlay = true;
    else {
        e.overlayText = t;
        e.overlayPos = position;
    }
    return e;
}

// Returns the trimmed title, or nothing when fewer than two UTF-16 units remain: " a " trims to
// length 1 and is refused, " ab " gives "ab". Trimming comes first so that spaces cannot make up
// the length.
std::optional<QString> seriesTitle(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.size() < 2) return std::nullopt;
    return t;
}

}  // namespace studio_rules

namespace {

// Tells runSeriesWrite which of its three writes to do. The enum is unscoped so that its values
// pass as the plain int that function takes.
enum StudioSeriesWrite { studioCreate, studioRename, studioDelete };

// Shared by the series picker and the create, rename and delete run, so a failed write reads the
// same in both.
QString studioSeriesFailed() { return tr2(QStringLiteral("تعذّر حفظ السلسلة."), QStringLiteral("Couldn't save the series.")); }

// A list page: the list, or one message in its place (loading, empty, failed).
QWidget* studioListPage(StudioRowList*& list, const QString& key) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The list must stay a direct child of this page: studioShow finds the layout through the
    // list's parent. The pointer goes out through the reference parameter, which is how the
    // constructor fills clipList_, draftList_ and seriesList_.
    list = new StudioRowList(page);
    list->setObjectName(key);
    // The key doubles as object name and as the choice of spoken name; a key other than the two
    // tested here is announced as Clips.
    list->setAccessibleName(key == QStringLiteral("studioDrafts") ? tr2(QStringLiteral("المسودات"), QStringLiteral("Drafts"))
                            : key == QStringLiteral("studioSeries") ? tr2(QStringLiteral("السلاسل"), QStringLiteral("Series"))
                                                                    : tr2(QStringLiteral("المقاطع"), QStringLiteral("Clips")));
    v->addWidget(list, 1);
    return page;
}

// Puts `message` in the list's place; none shows the list.
void studioShow(StudioRowList* list, QWidget* message) {
    // The cast is unchecked, so it holds only for a list made by studioListPage, whose page has a
    // QVBoxLayout.
    auto* v = static_cast<QVBoxLayout*>(list->parentWidget()->layout());
    live_ui::clearLayout(v, 1);
    list->setVisible(!message);
    if (message) {
        // The message goes in ahead of the list, which stays in the layout, hidden, ready for the
        // next value.
        v->insertWidget(0, message, 1, Qt::AlignTop);
        // Emptying the hidden list keeps old rows from coming back: a caller that shows the list
        // again has to set its rows afterwards.
        list->setRows({});
    }
}

QWidget* studioSpinner() {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 24, 0, 24);
    v->addWidget(live_ui::spinner(), 0, Qt::AlignHCenter);
    return box;
}

// An empty `retry` leaves the button out, which is how the "nothing here yet" messages differ from
// the failed ones. The button is named after the message, so "studioClipsFailed" gets
// "studioClipsFailedRetry".
QWidget* studioMessage(const QString& text, const QString& key, std::function<void()> retry) {
    auto* box = new QWidget;
    box->setObjectName(key);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(24, 24, 24, 24);
    auto* l = live_ui::mutedLabel(text, 14, box);
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
    if (retry) {
        auto* again = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), box);
        again->setObjectName(key + QStringLiteral("Retry"));
        // The box is the connection's context, so the retry handler goes away together with the
        // message.
        QObject::connect(again, &QAbstractButton::clicked, box, std::move(retry));
        v->addWidget(again, 0, Qt::AlignHCenter);
    }
    return box;
}

// A dialog with a title, one text field and Cancel / OK; `extra` sits under the field.
ModalOverlay* studioTextDialog(QWidget* context, const QString& title, const QString& initial, const QString& hint, int maxLength,
                               const QString& fieldKey, const QString& saveKey, QWidget* extra, QLineEdit** fieldOut) {
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(20, 20, 20, 12);
    v->addWidget(live_ui::label(title, 16, true, content));
    auto* field = new QLineEdit(content);
    field->setObjectName(fieldKey);
    // The limit is set before the text, and QLineEdit applies it to both typing and setText: with
    // a limit of 80, an initial title of 100 characters opens cut to its first 80.
    field->setMaxLength(maxLength);
    field->setPlaceholderText(hint);
    field->setText(initial);
    v->addWidget(field);
    // The layout gives `extra` the content widget as its parent, so the caller hands over
    // ownership and must not delete it.
    if (extra) v->addWidget(extra);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), content);
    cancel->setObjectName(fieldKey + QStringLiteral("Cancel"));
    auto* ok = new QPushButton(tr2(QStringLiteral("حسنًا"), QStringLiteral("OK")), content);
    ok->setObjectName(saveKey);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    v->addLayout(buttons);
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::center, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(new AppSheetPanel(content, context->palette().color(QPalette::Window), 16));
    // Cancel ends the dialog without an answer, while OK answers with the trimmed text, which may
    // be empty. Callers rely on that difference: no answer means leave everything alone, an empty
    // answer is a real one.
    QObject::connect(cancel, &QAbstractButton::clicked, overlay, [overlay] { overlay->dismiss(); });
    QObject::connect(ok, &QAbstractButton::clicked, overlay, [overlay, field] { overlay->close(field->text().trimmed()); });
    overlay->open();
    field->setFocus();
    *fieldOut = field;
    return overlay;
}

}  // namespace

ZenvarStudioScreen::ZenvarStudioScreen(di::ProviderContainer& container, bool merchantMode, QWidget* parent)
    : QWidget(parent), container_(container), merchantMode_(merchantMode) {
    setObjectName(QStringLiteral("zenvarStudioScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 4);
    // The way back stands in the title's row, at its reading start, when a page lies below.
    back_ = titleRowBackButton(layoutDirection(), QStringLiteral("studioBack"), this);
    back_->setCursor(Qt::PointingHandCursor);
    back_->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;background:transparent;border:none;border-radius:18px;}"
                                        "QPushButton:hover{background:rgba(255,255,255,0.08);}"));
    // Starts hidden because only showEvent knows whether a page lies below.
    back_->setVisible(false);
    connect(back_, &QPushButton::clicked, this, [this] {
        // Asks canPop() again at the click, since the route stack may have changed after the
        // button was shown.
        if (auto router = container_.read(goRouterProvider); router && router->canPop()) router->pop();
    });
    bar->addWidget(back_);
    bar->addWidget(live_ui::label(tr2(QStringLiteral("استوديو Zenvar"), QStringLiteral("Zenvar studio")), 19, true, this), 1);
    auto* pro = new QToolButton(this);
    pro->setObjectName(QStringLiteral("studioPro"));
    pro->setText(tr2(QStringLiteral("محترف"), QStringLiteral("Pro")));
    pro->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    symbols::setButtonIcon(pro, u"workspace_premium");
    connect(pro, &QAbstractButton::clicked, this, [this] { showZenvarProSheet(QPointer<QWidget>(this), &container_); });
    bar->addWidget(pro);
    column->addLayout(bar);

    tabs_ = new QTabBar(this);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    // The order here is the page order: currentChanged passes its index straight to the stack, so
    // clips are 0, drafts 1, series 2 and promotions 3. A tab added or moved here needs the same
    // change where the pages are added.
    const QStringList names = {tr2(QStringLiteral("مقاطعي"), QStringLiteral("My clips")), tr2(QStringLiteral("مسوّداتي"), QStringLiteral("My drafts")),
                               tr2(QStringLiteral("سلاسلي"), QStringLiteral("My series")), tr2(QStringLiteral("ترويجاتي"), QStringLiteral("My promotions"))};
    for (const QString& n : names) tabs_->addTab(n);
    tabs_->setObjectName(QStringLiteral("studioTabs"));
    tabs_->setDrawBase(false);
    // The program's own tabs: muted names, the chosen one in gold over a gold line.
    tabs_->setStyleSheet(QStringLiteral("QTabBar{background:transparent;border:none;}"
                                        "QTabBar::tab{background:transparent;border:none;border-bottom:2px solid transparent;"
                                        "color:#A8A3AD;padding:10px 16px;margin:0 2px;font-weight:600;}"
                                        "QTabBar::tab:selected{color:#D9B45A;border-bottom:2px solid #D9B45A;}"
                                        "QTabBar::tab:hover:!selected{color:#FFFFFF;}"
                                        "QTabBar::tab:focus{color:#FFFFFF;}"));
    column->addWidget(tabs_);

    // The actions wrap to a second row where the window is too narrow for all of them.
    auto* actions = new FlowLayout(nullptr, 8);
    actions->setContentsMargins(16, 4, 16, 4);
    auto* publish = live_ui::filledButton(this);
    publish->setObjectName(QStringLiteral("studioPublish"));
    publish->setText(tr2(QStringLiteral("انشر مقطعًا"), QStringLiteral("Publish a clip")));
    symbols::setButtonIcon(publish, u"videocam");
    connect(publish, &QAbstractButton::clicked, this, [this] { upload(false); });
    actions->addWidget(publish);
    // The outlined actions stand as tall as the filled one beside them.
    const QString outlined = QStringLiteral("QPushButton{text-align:center;background:transparent;color:#FFFFFF;font-weight:600;"
                                            "border:1px solid #4A4550;border-radius:10px;padding:9px 12px;}"
                                            "QPushButton:hover{border-color:#D9B45A;}");
    auto* photos = new IconLabelButton(u"photo_library", tr2(QStringLiteral("منشور صور"), QStringLiteral("Photo post")), this);
    photos->setObjectName(QStringLiteral("studioPhotos"));
    photos->setStyleSheet(outlined);
    connect(photos, &QAbstractButton::clicked, this, [this] { upload(true); });
    actions->addWidget(photos);
    // Counts the publish and photo buttons; merchant mode adds the product button and makes it
    // three. Kept by hand, so a new action must raise it too.
    actionButtons_ = 2;
    if (merchantMode_) {
        auto* product = new QPushButton(tr2(QStringLiteral("حوّل منتجًا إلى مقطع"), QStringLiteral("Turn a product into a clip")), this);
        product->setObjectName(QStringLiteral("studioProduct"));
        product->setStyleSheet(outlined);
        connect(product, &QAbstractButton::clicked, this, [this] {
            if (auto router = container_.read(goRouterProvider)) router->pushNamed(QStringLiteral("merchant-products"));
        });
        actions->addWidget(product);
        ++actionButtons_;
    }
    column->addLayout(actions);

    pages_ = new QStackedWidget(this);
    // studioListPage assigns clipList_ as it builds the page, so the list pointers are valid only
    // from here on and the connections below must come after.
    pages_->addWidget(studioListPage(clipList_, QStringLiteral("studioClips")));
    pages_->addWidget(studioListPage(draftList_, QStringLiteral("studioDrafts")));
    auto* seriesPage = new QWidget;
    auto* sv = new QVBoxLayout(seriesPage);
    sv->setContentsMargins(0, 0, 0, 0);
    auto* add = new IconLabelButton(u"add", tr2(QStringLiteral("سلسلة جديدة"), QStringLiteral("New series")), seriesPage);
    add->setObjectName(QStringLiteral("studioSeriesNew"));
    add->setFlat(true);
    connect(add, &QAbstractButton::clicked, this, [this] { newSeries(); });
    sv->addWidget(add, 0, Qt::AlignLeading);
    sv->addWidget(live_ui::divider());
    sv->addWidget(studioListPage(seriesList_, QStringLiteral("studioSeries")), 1);
    // The three lists share one slot, and rowButton tells them apart by sender().
    for (StudioRowList* list : {clipList_, draftList_, seriesList_})
        connect(list, &StudioRowList::buttonPressed, this, &ZenvarStudioScreen::rowButton);
    pages_->addWidget(seriesPage);
    // The promotions page takes the container directly and has no binding among those made below.
    pages_->addWidget(new MyCampaignsList(container_));
    column->addWidget(pages_, 1);
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    // Bound last, because the callbacks write into the lists: a value delivered before the pages
    // exist would reach unset pointers.
    di::bindTo<di::AsyncValue<std::vector<MyUserReel>>>(bindings_, container, studioReelsProvider, [this](const auto& v) { showClips(v); });
    di::bindTo<di::AsyncValue<std::vector<StudioDraft>>>(bindings_, container, studioDraftsProvider, [this](const auto& v) { showDrafts(v); });
    di::bindTo<di::AsyncValue<std::vector<KnightSeries>>>(bindings_, container, mySeriesProvider, [this](const auto& v) { showSeries(v); });
}

void ZenvarStudioScreen::showEvent(QShowEvent* event) {
    // Checked at every showing, not once at construction, because the same screen may be shown
    // with or without a page beneath it.
    auto router = container_.read(goRouterProvider);
    back_->setVisible(router && router->canPop());
    QWidget::showEvent(event);
}

// Goes through the tab bar, so the page follows by the currentChanged signal and the two cannot
// disagree. QTabBar ignores an index outside its range.
void ZenvarStudioScreen::selectTab(int index) { tabs_->setCurrentIndex(index); }
int ZenvarStudioScreen::actionButtonCount() const { return actionButtons_; }

void ZenvarStudioScreen::say(const QString& text) { showAppSnack(this, text); }

// Handles four states: a reload over known clips, a failure, a first load and a value. The order
// matters, since the value may be read only after the states without one have returned.
void ZenvarStudioScreen::showClips(const di::AsyncValue<std::vector<MyUserReel>>& value) {
    const auto* list = value.valueOrNull();
    // During a reload the rows already on screen stay, so an edit that invalidates the provider
    // does not flash a spinner. With no clips known yet, the spinner is shown instead.
    if (!list && value.isLoading() && !clips_.empty()) return;
    if (!list) {
        if (value.hasError())
            studioShow(clipList_, studioMessage(tr2(QStringLiteral("تعذّر جلب الإحصاءات. حاول مرة أخرى."), QStringLiteral("Could not load insights. Try again.")),
                                                QStringLiteral("studioClipsFailed"), [this] { container_.invalidate(studioReelsProvider); }));
        else studioShow(clipList_, studioSpinner());
        return;
    }
    // Kept because a row press brings back only an id: rowButton and choose look the full clip up
    // here. Stored before the empty check, so an emptied list also empties the copy.
    clips_ = *list;
    if (list->empty()) {
        studioShow(clipList_, studioMessage(tr2(QStringLiteral("لم تنشر مقاطع بعد."), QStringLiteral("You haven't published clips yet.")),
                                            QStringLiteral("studioClipsEmpty"), {}));
        return;
    }
    std::vector<StudioRow> rows;
    for (const MyUserReel& r : *list)
        rows.push_back({r.id, QStringLiteral("studioClip_") + r.id, QStringLiteral("play_arrow"), true, r.title.value_or(QStringLiteral("—")),
                        studio_rules::clipSubtitle(r),
                        {{QStringLiteral("open"), QStringLiteral("play_circle"), tr2(QStringLiteral("شاهد"), QStringLiteral("Watch"))},
                         {QStringLiteral("menu"), QStringLiteral("more_vert"), QString()}}});
    // The list is brought back first and filled second; the rows are moved, so they cannot be used
    // after the next line.
    studioShow(clipList_, nullptr);
    clipList_->setRows(std::move(rows));
}

// Works only as a slot of the three lists: sender() names the list that was pressed, and a call
// made outside a signal matches none of them and does nothing.
void ZenvarStudioScreen::rowButton(const QString& id, const QString& button, QPoint anchor) {
    if (sender() == clipList_) {
        if (button == QLatin1String("open")) {
            if (auto router = container_.read(goRouterProvider)) router->push(AppRoutes::reelsByIdPath(id));
            return;
        }
        // Buttons other than "open" lead to the menu. An id that has left clips_ since the row was
        // drawn finds no clip, and no menu opens.
        for (const MyUserReel& r : clips_)
            if (r.id == id) {
                QMenu* menu = clipMenu(r, this);
                menu->setObjectName(QStringLiteral("studioClipMenu_") + id);
                // A new menu is made for each press, and its parent is the screen, so without this
                // closed menus would pile up until the screen goes.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(anchor);
            }
    } else if (sender() == draftList_) {
        // A draft row has two buttons, so whatever is not "open" deletes. A third button needs its
        // own branch before this one.
        if (button == QLatin1String("open")) openDraft(id);
        else deleteDraft(id);
    } else if (sender() == seriesList_) {
        QMenu* menu = seriesMenu(id, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(anchor);
    }
}

QMenu* ZenvarStudioScreen::clipMenu(const MyUserReel& reel, QWidget* owner) {
    auto* menu = new QMenu(owner);
    for (const auto& e : studio_rules::menuEntries(reel)) {
        QAction* a = menu->addAction(e.text);
        a->setObjectName(e.key);
        a->setData(e.value);
        // The handler gets copies of the id and the word, because `reel` refers to an entry of
        // clips_ that a new value may replace while the menu is open.
        const QString id = reel.id, value = e.value;
        connect(a, &QAction::triggered, this, [this, id, value] { choose(id, value); });
    }
    return menu;
}

// Not a coroutine itself: it finds the clip and passes it by value to runChoice, whose frame then
// owns the copy even if clips_ is replaced during a dialog. An unknown id still has to return a
// task, so it starts a run with a null screen, which ends at once.
QCoro::Task<> ZenvarStudioScreen::choose(QString reelId, QString value) {
    for (const MyUserReel& r : clips_)
        if (r.id == reelId) return runChoice(QPointer<ZenvarStudioScreen>(this), &container_, r, value);
    return runChoice(nullptr, &container_, MyUserReel{}, QString());
}

// Sends the chosen word to its flow and waits for it to finish. The words must match those of
// menuEntries exactly; an unlisted one ends the run with no effect.
QCoro::Task<> ZenvarStudioScreen::runChoice(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, MyUserReel reel, QString value) {
    if (!self) co_return;
    if (value == QLatin1String("overlay")) co_await runOverlay(self, c, reel);
    else if (value == QLatin1String("series")) co_await runSeriesPick(self, c, reel.id);
    else if (value == QLatin1String("promote")) co_await showPromoteSheet(QPointer<QWidget>(self.data()), c, reel.id, reel.title.value_or(QString()));
    else if (value == QLatin1String("link") || value == QLatin1String("unlink") || value == QLatin1String("remake")) {
        // The three product words differ only in the action handed on. "remake" is the fallback,
        // which is correct only because the enclosing test has let nothing else through.
        const ClipProductAction action = value == QLatin1String("link")     ? ClipProductAction::link
                                         : value == QLatin1String("unlink") ? ClipProductAction::unlink
                                                                            : ClipProductAction::remake;
        auto task = runClipProductAction(self, *c, ClipProductRef{reel.id, reel.linkedProductId()}, action);
        co_await std::move(task);
    }
}

// These two enter by the same road as the menu, so the lookup by id and its outcome for an unknown
// id are shared.
QCoro::Task<> ZenvarStudioScreen::editOverlay(QString reelId) { return choose(reelId, QStringLiteral("overlay")); }
QCoro::Task<> ZenvarStudioScreen::editSeries(QString reelId) { return choose(reelId, QStringLiteral("series")); }

QCoro::Task<> ZenvarStudioScreen::runOverlay(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, MyUserReel reel) {
    // Made before the first wait, so that the invalidation after the save goes through it and not
    // through the raw pointer.
    const di::LiveContainer live(c);
    // Opens with the clip's current overlay, so an untouched OK keeps it.
    auto position = std::make_shared<QString>(reel.overlayText ? reel.overlayPos.value_or(QStringLiteral("BOTTOM")) : QStringLiteral("BOTTOM"));
    auto* chips = new QWidget;
    auto* h = new QHBoxLayout(chips);
    h->setContentsMargins(0, 0, 0, 0);
    // A button group is exclusive by default, so checking one chip unchecks the others.
    auto* group = new QButtonGroup(chips);
    const std::pair<const char*, QString> positions[] = {{"TOP", tr2(QStringLiteral("أعلى"), QStringLiteral("Top"))},
                                                         {"CENTER", tr2(QStringLiteral("وسط"), QStringLiteral("Middle"))},
                                                         {"BOTTOM", tr2(QStringLiteral("أسفل"), QStringLiteral("Bottom"))}};
    for (const auto& [wire, text] : positions) {
        auto* chip = new QToolButton(chips);
        chip->setCheckable(true);
        chip->setText(text);
        chip->setObjectName(QStringLiteral("studio_overlay_pos_") + QLatin1String(wire));
        const QString w = QLatin1String(wire);
        // A clip without overlay text starts at BOTTOM whatever position it carries. A stored
        // position outside these three checks no chip and is sent back as it is, unless a chip is
        // clicked.
        chip->setChecked(*position == w);
        group->addButton(chip);
        // The handlers and this coroutine share one string: clicking the first chip writes "TOP"
        // into it, and overlayEdit reads it after the dialog has closed. Shared ownership keeps it
        // valid on both sides, whichever ends first.
        QObject::connect(chip, &QAbstractButton::clicked, chips, [position, w] { *position = w; });
        h->addWidget(chip);
    }
    h->addStretch();
    QLineEdit* field = nullptr;
    ModalOverlay* dialog = studioTextDialog(self, tr2(QStringLiteral("نصّ فوق المقطع"), QStringLiteral("Text over the clip")),
                                            reel.overlayText.value_or(QString()), tr2(QStringLiteral("مثل: «خصم ٢٠٪ اليوم»"), QStringLiteral("e.g. «20% off today»")),
                                            120, QStringLiteral("studio_overlay_text"), QStringLiteral("studio_overlay_save"), chips, &field);
    const std::optional<QVariant> answer = co_await ModalOverlay::result(dialog);
    // No answer means the dialog was left without OK, so nothing is written. The screen is tested
    // as well, since it may have been closed during the wait.
    if (!answer || !self) co_return;
    const CreatorEdit edit = studio_rules::overlayEdit(answer->toString(), *position);
    try {
        co_await c->read(creatorStudioRepositoryProvider)->editCreator(reel.id, edit);
        // Reached only when the save did not throw; the reloaded clips then arrive through
        // showClips.
        live.invalidate(studioReelsProvider);
    } catch (...) {
        // The save is a second wait, so the screen has to be tested again before it can show the
        // message.
        if (self) self->say(tr2(QStringLiteral("تعذّر حفظ النصّ فوق المقطع."), QStringLiteral("Couldn't save the text over the clip.")));
    }
}

QCoro::Task<> ZenvarStudioScreen::runSeriesPick(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, QString reelId) {
    const di::LiveContainer live(c);
    // Read once and kept, so the same repository serves both the list and the later edit, across
    // two waits.
    auto repository = c->read(creatorStudioRepositoryProvider);
    std::vector<KnightSeries> series;
    try {
        series = co_await repository->mySeries();
    } catch (...) {
    }
    if (!self) co_return;
    // The builder holds its own copy of the series, so it does not matter when the sheet calls it.
    // The sheet answers with a series id, or with an empty string for "No series".
    auto builder = [series](ModalOverlay* sheet) -> QWidget* {
        auto* content = new QWidget;
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(12, 16, 12, 16);
        auto* none = new QPushButton(tr2(QStringLiteral("بلا سلسلة"), QStringLiteral("No series")), content);
        none->setObjectName(QStringLiteral("studio_series_none"));
        none->setFlat(true);
        QObject::connect(none, &QAbstractButton::clicked, sheet, [sheet] { sheet->close(QString()); });
        v->addWidget(none, 0, Qt::AlignLeading);
        for (const KnightSeries& s : series) {
            auto* pick = new IconLabelButton(u"video_library", s.title, content);
            pick->setObjectName(QStringLiteral("studio_series_pick_") + s.id);
            pick->setFlat(true);
            const QString id = s.id;
            QObject::connect(pick, &QAbstractButton::clicked, sheet, [sheet, id] { sheet->close(id); });
            v->addWidget(pick, 0, Qt::AlignLeading);
        }
        return content;
    };
    const std::optional<QVariant> picked = co_await showAppBottomSheet(self, builder);
    // Three outcomes meet here: no answer leaves the clip as it is, an empty string takes it out
    // of its series, and any other string is the series to put it in.
    if (!picked || !self) co_return;
    CreatorEdit edit;
    if (picked->toString().isEmpty()) edit.clearSeries = true;
    else edit.seriesId = picked->toString();
    try {
        co_await repository->editCreator(reelId, edit);
        // Series rows show an episode count, which this edit can change. Clip rows show nothing
        // about series, so the clips are not reloaded.
        live.invalidate(mySeriesProvider);
    } catch (...) {
        if (self) self->say(studioSeriesFailed());
    }
}

void ZenvarStudioScreen::showDrafts(const di::AsyncValue<std::vector<StudioDraft>>& value) {
    const auto* list = value.valueOrNull();
    // Same rule as for the clips: a reload keeps the drafts already on screen.
    if (!list && value.isLoading() && !drafts_.empty()) return;
    const QString empty = tr2(QStringLiteral("لا مسوّدات. ما تحفظه قبل النشر يظهر هنا، على هاتفك وحده."),
                              QStringLiteral("No drafts. What you save before publishing shows here, on this phone only."));
    if (!list) {
        // A failed read is said as one, with a way to try again, not as an empty list.
        if (value.hasError())
            studioShow(draftList_, studioMessage(tr2(QStringLiteral("تعذّر تحميل المسوّدات."), QStringLiteral("Couldn't load the drafts.")),
                                                 QStringLiteral("studioDraftsFailed"), [this] { container_.invalidate(studioDraftsProvider); }));
        else studioShow(draftList_, studioSpinner());
        return;
    }
    // openDraft takes the whole draft from this copy, as the row carries only its id.
    drafts_ = *list;
    if (list->empty()) {
        studioShow(draftList_, studioMessage(empty, QStringLiteral("studioDraftsEmpty"), {}));
        return;
    }
    std::vector<StudioRow> rows;
    for (const StudioDraft& d : *list) {
        const QString title = d.title.trimmed().isEmpty() ? tr2(QStringLiteral("مسوّدة بلا عنوان"), QStringLiteral("Untitled draft")) : d.title.trimmed();
        // A photo draft shows how many pictures it holds, so three paths give "3 photos"; a video
        // draft shows when it was saved.
        const QString sub = d.isPhotos ? tr2(QStringLiteral("%1 صور"), QStringLiteral("%1 photos")).arg(d.photoPaths.size()) : studio_rules::whenLabel(d.savedAt);
        rows.push_back({d.id, QStringLiteral("studioDraft_") + d.id, d.isPhotos ? QStringLiteral("photo") : QStringLiteral("play_arrow"), true, title, sub,
                        {{QStringLiteral("open"), QStringLiteral("edit"), tr2(QStringLiteral("أكمل المسوّدة"), QStringLiteral("Continue the draft"))},
                         {QStringLiteral("delete"), QStringLiteral("delete_outline"), tr2(QStringLiteral("احذف المسوّدة"), QStringLiteral("Delete draft"))}}});
    }
    studioShow(draftList_, nullptr);
    draftList_->setRows(std::move(rows));
}

QCoro::Task<> ZenvarStudioScreen::deleteDraft(QString draftId) {
    auto store = container_.read(studioDraftStoreProvider);
    // Everything needed after the wait is taken into locals first. The screen may be gone when the
    // removal ends, so no member may be touched past that point.
    const di::LiveContainer c(container_);
    try {
        co_await store->remove(draftId);
    } catch (...) {
    }
    // Runs whether or not the removal threw, so the list shows what the store really holds.
    c.invalidate(studioDraftsProvider);
}

// Built like choose: the draft is copied into the run, and an unknown id gives a run that ends at
// once. The draft's own isPhotos decides which kind of upload opens.
QCoro::Task<> ZenvarStudioScreen::openDraft(QString draftId) {
    for (const StudioDraft& d : drafts_)
        if (d.id == draftId) return runUpload(QPointer<ZenvarStudioScreen>(this), &container_, d, d.isPhotos);
    return runUpload(nullptr, &container_, std::nullopt, false);
}

QCoro::Task<> ZenvarStudioScreen::upload(bool photos) { return runUpload(QPointer<ZenvarStudioScreen>(this), &container_, std::nullopt, photos); }

QCoro::Task<> ZenvarStudioScreen::runUpload(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, std::optional<StudioDraft> draft, bool photos) {
    if (!self) co_return;
    const StudioUploadOpener open = c->read(studioUploadOpenerProvider);
    // Noted before the draft is moved into the opener, since its content must not be relied on
    // afterwards.
    const bool fromDraft = draft.has_value();
    // The upload page may outlive the root: a resumed step checks its container is still there.
    const di::LiveContainer live(c);
    // An opener that is not set is skipped, as calling an empty one would fail; the reload below
    // still takes place.
    if (open) co_await open(self, std::move(draft), photos);
    live.invalidate(studioReelsProvider);
    if (fromDraft) live.invalidate(studioDraftsProvider);
}

void ZenvarStudioScreen::showSeries(const di::AsyncValue<std::vector<KnightSeries>>& value) {
    const auto* list = value.valueOrNull();
    // A reload keeps the series already on screen, as in the other two lists.
    if (!list && value.isLoading() && !series_.empty()) return;
    if (!list) {
        if (value.hasError())
            studioShow(seriesList_, studioMessage(tr2(QStringLiteral("تعذّر تحميل السلاسل."), QStringLiteral("Couldn't load the series.")),
                                                  QStringLiteral("studioSeriesFailed"), [this] { container_.invalidate(mySeriesProvider); }));
        else studioShow(seriesList_, studioSpinner());
        return;
    }
    // Also the source of the old title that the rename dialog starts from.
    series_ = *list;
    if (list->empty()) {
        studioShow(seriesList_, studioMessage(tr2(QStringLiteral("لا سلاسل بعد. اجمع مقاطعك في حلقات يتابعها الناس."),
                                                  QStringLiteral("No series yet. Group your clips into episodes people follow.")),
                                              QStringLiteral("studioSeriesEmpty"), {}));
        return;
    }
    std::vector<StudioRow> rows;
    for (const KnightSeries& s : *list)
        rows.push_back({s.id, QStringLiteral("studioSeries_") + s.id, QStringLiteral("video_library"), false, s.title,
                        tr2(QStringLiteral("%1 حلقات"), QStringLiteral("%1 episodes")).arg(s.episodeCount),
                        {{QStringLiteral("menu"), QStringLiteral("more_vert"), QString()}}});
    studioShow(seriesList_, nullptr);
    seriesList_->setRows(std::move(rows));
}

// Both handlers copy the id and use the screen as context, so they depend neither on the row nor
// on the list that opened the menu.
QMenu* ZenvarStudioScreen::seriesMenu(const QString& id, QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("studioSeriesMenu_") + id);
    QAction* rename = menu->addAction(tr2(QStringLiteral("إعادة تسمية"), QStringLiteral("Rename")));
    rename->setObjectName(QStringLiteral("studioSeriesRename_") + id);
    connect(rename, &QAction::triggered, this, [this, id] { renameSeries(id); });
    QAction* del = menu->addAction(tr2(QStringLiteral("حذف السلسلة"), QStringLiteral("Delete series")));
    del->setObjectName(QStringLiteral("studioSeriesDelete_") + id);
    connect(del, &QAction::triggered, this, [this, id] { deleteSeries(id); });
    return menu;
}

// The three entries differ only in the kind they pass. A new series has no id yet, so it hands
// over an empty one, which the create branch never sends.
QCoro::Task<> ZenvarStudioScreen::newSeries() { return runSeriesWrite(QPointer<ZenvarStudioScreen>(this), &container_, studioCreate, QString()); }
QCoro::Task<> ZenvarStudioScreen::renameSeries(QString id) { return runSeriesWrite(QPointer<ZenvarStudioScreen>(this), &container_, studioRename, id); }
QCoro::Task<> ZenvarStudioScreen::deleteSeries(QString id) { return runSeriesWrite(QPointer<ZenvarStudioScreen>(this), &container_, studioDelete, id); }

// One run for create, rename and delete: first the question that fits the kind, then a single
// write, then a reload of the series. Leaving the question unanswered ends it before anything is
// written.
QCoro::Task<> ZenvarStudioScreen::runSeriesWrite(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, int kind, QString seriesId) {
    const di::LiveContainer live(c);
    if (!self) co_return;
    auto repository = c->read(creatorStudioRepositoryProvider);
    std::optional<QString> title;
    if (kind == studioDelete) {
        AppConfirmDialogOptions ask;
        ask.title = tr2(QStringLiteral("حذف السلسلة"), QStringLiteral("Delete series"));
        ask.message = tr2(QStringLiteral("تُحذف السلسلة وتبقى مقاطعها منشورة."), QStringLiteral("The series is deleted; its clips stay published."));
        ask.confirmLabel = ask.title;
        ask.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
        const bool yes = co_await live_ui::confirm(QPointer<QWidget>(self.data()), ask, QStringLiteral("studio_series_delete_ok"));
        // Going on needs both a yes and a screen that is still open.
        if (!yes || !self) co_return;
    } else {
        QString initial;
        // Finds the current title for a rename, so an untouched OK sends the same name again. A
        // title that is no longer in the list leaves the field blank.
        for (const KnightSeries& s : self->series_)
            if (s.id == seriesId) initial = s.title;
        QLineEdit* field = nullptr;
        ModalOverlay* dialog = studioTextDialog(self,
                                                kind == studioCreate ? tr2(QStringLiteral("سلسلة جديدة"), QStringLiteral("New series"))
                                                                     : tr2(QStringLiteral("إعادة تسمية"), QStringLiteral("Rename")),
                                                initial, QString(), 80, QStringLiteral("studio_series_title"), QStringLiteral("studio_series_save"), nullptr, &field);
        const std::optional<QVariant> answer = co_await ModalOverlay::result(dialog);
        if (!answer || !self) co_return;
        title = studio_rules::seriesTitle(answer->toString());
        // A title shorter than two units after trimming ends the run here, with the dialog already
        // closed and nothing sent.
        if (!title) co_return;
    }
    try {
        // Reading *title is valid for create and rename because their branch above returned unless
        // it was set. Delete leaves it empty and must not read it.
        if (kind == studioCreate) co_await repository->createSeries(*title);
        else if (kind == studioRename) co_await repository->renameSeries(seriesId, *title);
        else co_await repository->deleteSeries(seriesId);
        // The list is not changed by hand: the reload brings the new, renamed or missing series
        // back through showSeries.
        live.invalidate(mySeriesProvider);
    } catch (...) {
        // The write may outlast the screen, and with no screen left there is nowhere to show the
        // message, so the failure then ends quietly.
        if (self) self->say(studioSeriesFailed());
    }
}
