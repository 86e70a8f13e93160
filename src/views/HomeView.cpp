/*
 * Runs the home screen, which shows either a panel of buttons or a list of records, depending on
 * the current state. For a list, the drawer's current action starts a view load; its result calls
 * loadData, which reads the records, and the dataset's signals then fill the list and update the
 * placeholder and busy indicator. A selected row or the New button pushes the form screen with the
 * list's model and context. On return, onActivate checks Main for a queued window action and for
 * changed data. The drawer's current action is shared by these steps, so it must be set before a
 * view load finishes.
 */
#include "views/HomeView.h"

#include "Main.h"
#include "StringUtils.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/EmptyListIndicator.h"
#include "components/HSwipeRefresh.h"
#include "components/NavigationDrawer.h"
#include "components/OdooList.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/MenuButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/SearchCallout.h"
#include "odoo/OdooHomePanel.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/menu/OdooMenuAction.h"
#include "odoo/services/menu/OdooMenuLoader.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/session/OdooSessionModules.h"
#include "odoo/services/view/OdooSearchView.h"
#include "odoo/services/view/OdooViewList.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Toast.h"
#include "platform/Units.h"
#include "components/ScreenNames.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using platform::dpi;
using platform::resources::getString;

namespace {

// The two states that setCurrentState accepts; every visibility choice in applyState follows from
// which one is current.
const QString kHome = QStringLiteral("home");
const QString kTree = QStringLiteral("tree");

// The row of pictures over the home content: the app's name on the theme's
// colour band.
class PictureRow : public QWidget
{
public:
    explicit PictureRow(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(dpi(36));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF2, 0xE6, 0xEF));
        painter.setPen(QColor(0xA2, 0x46, 0x89));
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        // The 14-unit inset matches the margins of the button grid below, so the name lines up
        // with the buttons.
        painter.drawText(rect().adjusted(dpi(14), 0, -dpi(14), 0), Qt::AlignVCenter | Qt::AlignLeft,
                         getString(QStringLiteral("home.pictureRow")));
    }
};

// The context of a list: its action's, as an object. 7.0 and 8.0 send it as
// the server's text, read here when it is a plain literal; a text that names
// values the client cannot know (uid, context_today()) and an action without
// one give an empty context, never the context of the list shown before.
QJsonValue listContext(const QJsonValue& context)
{
    // An object passes unchanged. The text {"lang": "en"} is parsed and used, while the text []
    // parses to a list, fails the object test and ends as the empty context, as do false and null.
    if (context.isObject())
        return context;
    if (context.isString()) {
        const QJsonValue parsed = StringUtils::JSONParse(context.toString());
        if (parsed.isObject())
            return parsed;
    }
    return QJsonObject();
}

// Whether the window action of a list lets the user make new records there:
// it names its model, and its views (view_mode, else views) include a form
// when it names any.
bool actionAllowsCreate(const QJsonValue& action)
{
    if (!action.isObject() || !jsonv::truthy(jsonv::get(action, QStringLiteral("res_model"))))
        return false;
    // A missing type is accepted; only a type that is present as text and differs from a window
    // action rules creation out.
    const QJsonValue type = jsonv::get(action, QStringLiteral("type"));
    if (type.isString() && type.toString() != QLatin1String("ir.actions.act_window"))
        return false;
    const QJsonValue mode = jsonv::get(action, QStringLiteral("view_mode"));
    if (mode.isString() && !mode.toString().trimmed().isEmpty()) {
        // Trimming matters because "tree, form" splits into "tree" and " form". With "tree,kanban"
        // the answer is false and the views list is not consulted.
        const QStringList modes = mode.toString().split(QLatin1Char(','));
        return std::any_of(modes.begin(), modes.end(),
                           [](const QString& m) { return m.trimmed() == QLatin1String("form"); });
    }
    // Reached only when view_mode is missing or blank. An action that names no views at all is
    // taken to allow new records.
    const QJsonArray views = jsonv::toArray(jsonv::get(action, QStringLiteral("views")));
    if (views.isEmpty())
        return true;
    // The type is the second item of each entry, so [[false, "tree"], [12, "form"]] gives true.
    return std::any_of(views.begin(), views.end(),
                       [](const QJsonValue& v) { return jsonv::at(v, 1) == QJsonValue(QStringLiteral("form")); });
}

} // namespace

// The services are children of this widget, so Qt deletes them with it. They exist before the body
// runs because createControls hands the dataset and the view list to the list widget.
HomeView::HomeView(QWidget* parent)
    : OdooMenuView(parent)
    , m_oeModules(new OdooSessionModules(this))
    , m_oeMenu(new OdooMenuLoader(this))
    , m_oeMenuIcons(new OdooDataset(this))
    , m_oeRequests(new OdooDataset(this))
    , m_oeViewList(new OdooViewList(this))
    , m_oeSearchView(new OdooSearchView(this))
    , m_oeDataset(new OdooDataset(this))
{
    // The screen has to outlive the forms pushed over it: onActivate refreshes the dataset that is
    // still held here when a form closes.
    setDestructionPolicy(DestructionPolicy::Never);
    m_oeDataset->setOeView(m_oeViewList);
    // The menu has not been read yet; onMenuResult enables the button once the drawer has a menu
    // loader.
    navBtn()->setEnabled(false);
    // Must run before the lines below, which use the header panel, the list, the title label and
    // the placeholder it creates.
    createControls();
    // The header panel reads the user record; the drawer shows the same one.
    drawer()->setOeUserInfo(m_homePanel->oeUserInfo());

    // The icons come from a second read that onMenuResult starts, so they are added to a menu that
    // is already in use.
    connect(m_oeMenuIcons, &OdooService::oeResult, this, [this] { m_oeMenu->setMenuIcons(m_oeMenuIcons->records()); });

    // A newly loaded view starts its read with an empty keyword, so a search made in the previous
    // list does not carry over.
    connect(m_oeViewList, &OdooService::oeResult, this,
            [this] { platform::callLater(this, [this] { loadData(QString()); }); });
    connect(m_oeViewList, &OdooService::oeError, this,
            [this] { platform::Toast::show(m_oeViewList->status(), platform::Toast::Long); });
    // The dirty flag is cleared only when a read succeeds. After a failed refresh it stays set,
    // and the next activation tries again.
    connect(m_oeDataset, &OdooService::oeResult, this, [this] {
        m_listAnswered = true;
        if (Main* app = Main::instance())
            app->setIsDataDirty(false);
        platform::callLater(this, [this] { showVerticalScrollIndicator(); });
        updateEmptyIndicator();
    });
    connect(m_oeDataset, &OdooService::oeError, this,
            [this] { platform::Toast::show(m_oeDataset->status(), platform::Toast::Long); });
    // This is where rows reach the list widget. The appendedFrom index goes along with them, so
    // both must come from the same change of the dataset.
    connect(m_oeDataset, &OdooDataset::recordsChanged, this,
            [this] { m_list->setDataProvider(m_oeDataset->records(), m_oeDataset->appendedFrom()); });
    // Either service can start, finish or change its status on its own, so updateBusy works out
    // the combined state afresh each time instead of counting.
    for (OdooService* service : {static_cast<OdooService*>(m_oeViewList), static_cast<OdooService*>(m_oeDataset)}) {
        connect(service, &OdooService::busyChanged, this, &HomeView::updateBusy);
        connect(service, &OdooService::statusChange, this, &HomeView::updateBusy);
    }

    // Setting the drawer's title is enough to change the bar and the placeholder; loadActWindow
    // and onBackKey rely on this.
    connect(drawer(), &NavigationDrawer::currentTitleChanged, this, [this] {
        m_titleLabel->setText(drawer()->currentTitle());
        m_emptyDataIndicator->setOeObjectName(drawer()->currentTitle());
    });
    connect(this, &OdooMenuView::helpStringChanged, this, [this] { m_emptyDataIndicator->setHelpString(helpString()); });
    connect(this, &platform::View::viewActivate, this, &HomeView::onActivate);
    connect(this, &platform::View::backKeyPressed, this, &HomeView::onBackKey);

    // Comes last because applyState touches nearly every widget made above and reads the dataset
    // and the view list.
    setCurrentState(kHome);
}

HomeView::~HomeView() = default;

// Builds the bar widgets, the two state groups and the search pop-up, and connects their signals.
// The bar widgets are left out of the layouts here and start hidden; applyState passes them on
// through setTitleContent and setActionContent.
void HomeView::createControls()
{
    // Both groups are added to this column with stretch 1. As applyState shows one and hides the
    // other, the visible group gets the full height.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Action bar: the title of the list and its buttons.
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_searchBtn = new SearchButton(this);
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    m_newBtn = new BaseButton(getString(QStringLiteral("home.button.new")), this);
    m_newBtn->setObjectName(QStringLiteral("newBtn"));
    for (QWidget* widget : {static_cast<QWidget*>(m_titleLabel), static_cast<QWidget*>(m_searchBtn),
                            static_cast<QWidget*>(m_newBtn)})
        widget->hide();

    // "home": the header, the picture row and the buttons.
    m_homeGroup = new QWidget(this);
    m_homeGroup->setObjectName(QStringLiteral("homeGroup"));
    auto* homeColumn = new QVBoxLayout(m_homeGroup);
    homeColumn->setContentsMargins(0, 0, 0, 0);
    homeColumn->setSpacing(0);
    m_homePanel = new OdooHomePanel(m_homeGroup);
    m_homePanel->setObjectName(QStringLiteral("homePanel"));
    // The header shows the photo the drawer read, without a read of its own.
    connect(drawer(), &NavigationDrawer::photoChanged, m_homePanel, &OdooHomePanel::setPhoto);
    homeColumn->addWidget(m_homePanel);
    homeColumn->addWidget(new PictureRow(m_homeGroup));
    auto* scroll = new QScrollArea(m_homeGroup);
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Has no parent at first; setWidget below gives it to the scroll area, which then owns and
    // deletes it.
    m_mainToolbar = new QWidget;
    m_mainToolbar->setObjectName(QStringLiteral("mainToolbar"));
    auto* grid = new QGridLayout(m_mainToolbar);
    grid->setContentsMargins(dpi(14), dpi(14), dpi(14), dpi(14));
    grid->setSpacing(dpi(10));
    // The first argument is the widget's object name, the second the resource key of its label.
    auto makeButton = [this](const char* name, const char* key) {
        auto* button = new BaseButton(getString(QString::fromLatin1(key)), m_mainToolbar);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumHeight(dpi(48));
        return button;
    };
    m_chartBtn = makeButton("chartBtn", "home.button.charts");
    m_appBtn = makeButton("appBtn", "home.button.apps");
    m_mapBtn = makeButton("mapBtn", "home.button.map");
    m_settingsBtn = makeButton("settingsBtn", "home.button.settings");
    m_infoBtn = makeButton("infoBtn", "home.button.info");
    m_logoutBtn = makeButton("logoutBtn", "home.button.logout");
    const QList<BaseButton*> buttons{m_chartBtn, m_appBtn, m_mapBtn, m_settingsBtn, m_infoBtn, m_logoutBtn};
    // Fills two columns row by row: index 3, the settings button, lands in row 1, column 1.
    for (int i = 0; i < buttons.size(); ++i)
        grid->addWidget(buttons.at(i), i / 2, i % 2);
    // Six buttons give (6 + 1) / 2 = 3, the empty row after rows 0 to 2. It takes up the spare
    // height, which keeps the buttons at the top. Rounding up keeps this right for an odd number
    // of buttons too.
    grid->setRowStretch(int(buttons.size() + 1) / 2, 1);
    scroll->setWidget(m_mainToolbar);
    homeColumn->addWidget(scroll, 1);
    column->addWidget(m_homeGroup, 1);

    // "tree": the pull indicator over the list, the placeholder and the
    // busy indicator in the list's place.
    m_treeGroup = new QWidget(this);
    m_treeGroup->setObjectName(QStringLiteral("treeGroup"));
    auto* treeColumn = new QVBoxLayout(m_treeGroup);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    treeColumn->setSpacing(0);
    m_swipeRefresh = new HSwipeRefresh(m_treeGroup);
    m_swipeRefresh->setObjectName(QStringLiteral("swipeRefresh"));
    treeColumn->addWidget(m_swipeRefresh);
    // The list, the placeholder and the busy indicator share one cell and overlap.
    // updateEmptyIndicator and updateBusy raise the one that has to be seen over the list.
    auto* stack = new QGridLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    m_list = new OdooList(m_treeGroup);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setOeDataset(m_oeDataset);
    m_list->setOeView(m_oeViewList);
    m_list->setSwipeRefresh(m_swipeRefresh);
    m_emptyDataIndicator = new EmptyListIndicator(m_treeGroup);
    m_emptyDataIndicator->setObjectName(QStringLiteral("emptyDataIndicator"));
    m_emptyDataIndicator->hide();
    m_busy = new BusyIndicatorWithStatus(m_treeGroup);
    m_busy->setObjectName(QStringLiteral("busy"));
    m_busy->hide();
    stack->addWidget(m_list, 0, 0);
    stack->addWidget(m_emptyDataIndicator, 0, 0);
    stack->addWidget(m_busy, 0, 0, Qt::AlignCenter);
    treeColumn->addLayout(stack, 1);
    column->addWidget(m_treeGroup, 1);

    connect(m_searchBtn, &SearchButton::clicked, this,
            [this] { platform::callLater(this, [this] { openSearchCallout(); }); });
    // False in the record's place asks the form for a new record.
    connect(m_newBtn, &BaseButton::clicked, this, [this] { openFormView(QJsonValue(false)); });
    connect(m_chartBtn, &BaseButton::clicked, this, [this] { push(screens::ChartAnalyticsView); });
    connect(m_appBtn, &BaseButton::clicked, this, [this] { push(screens::CustomAppsView); });
    connect(m_mapBtn, &BaseButton::clicked, this, [this] { push(screens::MapView); });
    connect(m_settingsBtn, &BaseButton::clicked, this, [this] { push(screens::SettingsView); });
    connect(m_infoBtn, &BaseButton::clicked, this, [this] { push(screens::AboutView); });
    // The flag is set before the pop, so the screen that comes back into view can already read it.
    connect(m_logoutBtn, &BaseButton::clicked, this, [this] {
        if (Main* app = Main::instance())
            app->setSignedOut(true);
        if (platform::Navigator* stack = navigator())
            stack->popView();
    });
    // A change can also mean that nothing is selected any more, which gives a negative index and
    // opens no form.
    connect(m_list, &OdooList::change, this, [this] {
        if (m_list->selectedIndex() < 0)
            return;
        // The record is taken now and carried into the delayed call, because the selection may
        // have changed by the time that runs.
        const QJsonValue record = m_list->selectedItem();
        platform::callLater(this, [this, record] { openFormView(record); });
    });
    connect(m_list, &OdooList::verticalScroll, this,
            [this] { platform::callLater(this, [this] { showVerticalScrollIndicator(); }); });

    m_searchCallout = new SearchCallout(this);
    m_searchCallout->setObjectName(QStringLiteral("searchCallout"));
}

// States ---------------------------------------------------------------------

void HomeView::setCurrentState(const QString& state)
{
    // An unknown name leaves the screen as it is. Setting the current state again is allowed and
    // simply applies it once more.
    if (state != kHome && state != kTree)
        return;
    // The base class must store the state first, since applyState reads it back through
    // currentState().
    OdooMenuView::setCurrentState(state);
    applyState();
}

// Derives what is visible from currentState() and m_newBtnShown. It can be called repeatedly, and
// has to be called after m_newBtnShown changes, as nothing else updates the bar.
void HomeView::applyState()
{
    const bool tree = currentState() == kTree;
    m_homeGroup->setVisible(!tree);
    m_homePanel->setVisible(!tree);
    m_mainToolbar->setVisible(!tree);
    m_treeGroup->setVisible(tree);
    m_list->setVisible(tree);
    // The bar shows what the lists name; what they leave out stays hidden.
    QList<QWidget*> title;
    QList<QWidget*> actions;
    if (tree) {
        title << m_titleLabel;
        actions << m_searchBtn;
        if (m_newBtnShown)
            actions << m_newBtn;
    }
    for (QWidget* widget : {static_cast<QWidget*>(m_titleLabel), static_cast<QWidget*>(m_searchBtn),
                            static_cast<QWidget*>(m_newBtn)}) {
        if (!title.contains(widget) && !actions.contains(widget))
            widget->hide();
    }
    // The bar's contents are replaced only when they differ, so a repeated call does not rebuild
    // it. On the home state both lists are empty, which clears the bar.
    if (title != titleContent())
        setTitleContent(title);
    if (actions != actionContent())
        setActionContent(actions);
    updateEmptyIndicator();
    updateBusy();
}

void HomeView::updateEmptyIndicator()
{
    // An empty dataset alone is not enough: before the first answer, and during a read, it may be
    // empty just because the rows have not arrived. With m_listAnswered set, no read running and 0
    // records, the placeholder appears.
    const bool show = currentState() == kTree && m_listAnswered && !m_oeDataset->busy()
                      && m_oeDataset->records().isEmpty();
    m_emptyDataIndicator->setVisible(show);
    if (show)
        m_emptyDataIndicator->raise();
}

void HomeView::updateBusy()
{
    // The view load takes precedence, so its status is the one shown if both services are running.
    OdooService* running = m_oeViewList->busy() ? static_cast<OdooService*>(m_oeViewList)
                           : m_oeDataset->busy() ? static_cast<OdooService*>(m_oeDataset)
                                                 : nullptr;
    // On the home state the indicator stays hidden even while a service runs; applyState calls
    // this method again when the list comes back.
    m_busy->setVisible(running && currentState() == kTree);
    m_busy->setBusy(running != nullptr);
    if (running) {
        m_busy->setStatus(running->status());
        m_busy->raise();
    }
    // The list and the pull indicator follow the record read only, not the loading of the view.
    m_list->setBusy(m_oeDataset->busy());
    m_swipeRefresh->setBusy(m_oeDataset->busy());
    // The placeholder depends on the dataset's busy state, so it has to be checked again whenever
    // that changes.
    updateEmptyIndicator();
}

// Start-up ---------------------------------------------------------------------

void HomeView::onCreationComplete()
{
    // The base class finishes its own set-up first. The three requests are then queued separately,
    // and none waits for the answer of another.
    OdooMenuView::onCreationComplete();
    platform::callLater(this, [this] { getModules(); });
    platform::callLater(this, [this] { getMenu(); });
    platform::callLater(this, [this] { getRequests(); });
}

void HomeView::getModules()
{
    m_oeModules->getModules();
}

void HomeView::getMenu()
{
    // The unique connection keeps a second call, made before the menu has answered, from running
    // onMenuResult twice for one reply. It needs a member function; Qt cannot recognise a repeated
    // lambda.
    connect(m_oeMenu, &OdooMenuLoader::menuResult, this, &HomeView::onMenuResult, Qt::UniqueConnection);
    m_oeMenu->getMenu();
}

void HomeView::getRequests()
{
    // Server versions without the request model are skipped, so no read is sent that they could
    // not answer.
    if (!OdooVersions::hasRequests(m_oeRequests->serverVersion()))
        return;
    // Without a session the id falls back to 0. For user 7 the filter becomes [["act_to", "=",
    // 7]], and the read asks for at most 20 requests, latest sent first.
    const double uid = oeAuth() ? double(oeAuth()->uid()) : 0;
    m_oeRequests->setSuperDomain(QJsonArray{QJsonArray{QStringLiteral("act_to"), QStringLiteral("="), uid}});
    m_oeRequests->search_read(QStringLiteral("res.request"), QJsonArray(), QJsonArray(), 20, 0,
                              QStringLiteral("date_sent desc"));
}

void HomeView::onMenuResult()
{
    // The result is handled once per getMenu call; a later one is ignored until getMenu connects
    // again.
    disconnect(m_oeMenu, &OdooMenuLoader::menuResult, this, &HomeView::onMenuResult);
    setMenuLoader(m_oeMenu);
    // Only the root menus are named in the icon filter, so the reply does not carry pictures for
    // the whole menu tree.
    QJsonArray ids;
    for (const QJsonValue& id : m_oeMenu->rootMenuIds())
        ids.append(id);
    m_oeMenuIcons->search_read(QStringLiteral("ir.ui.menu"),
                               QJsonArray{QStringLiteral("name"), QStringLiteral("web_icon_data"),
                                          QStringLiteral("web_icon_hover_data"), QStringLiteral("module")},
                               QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("in"), ids}}, 999, 0,
                               QString());
    // The menu can be used from here on; the icons may still be on their way.
    navBtn()->setEnabled(true);
}

// Listing ---------------------------------------------------------------------

void HomeView::loadView()
{
    // Opens the list for the drawer's current action and model. It only starts the view load; the
    // records follow when the view's result calls loadData, which reads the current action again.
    NavigationDrawer* nd = drawer();
    setCurrentState(kTree);
    // Cleared first so that the New button of the previous list does not carry over; the new
    // action is judged at the end.
    m_newBtnShown = false;
    applyState();

    const QJsonValue action = nd->currentAction();
    const QJsonValue help = jsonv::get(action, QStringLiteral("help"));
    setHelpString(help.isString() ? help.toString() : QString());
    // Must be set before the load below, which sends it, and it stays in place for the forms
    // opened from this list.
    setDefault_context(listContext(jsonv::get(action, QStringLiteral("context"))));

    const QString model = nd->currentModel();
    const OdooService::ServerVersion version = m_oeViewList->serverVersion();
    quint32 viewId = 0;
    // The view may come as a bare id or as a pair of id and name: [45, "Partners"] gives 45, and
    // false gives 0. For versions that do not open the action's own view, the id stays 0.
    if (OdooVersions::listsOpenActionView(version)) {
        const QJsonValue view = jsonv::get(action, QStringLiteral("view_id"));
        viewId = jsonv::truthy(view) ? jsonv::toUInt32(view.isArray() ? jsonv::at(view, 0) : view) : 0;
    }
    m_oeViewList->load(model, viewId, OdooVersions::listViewType(version), true, default_context());

    // The search view is taken from the menu's last reply rather than from the current action.
    const QJsonValue menuResult = jsonv::get(nd->oeMenuAction()->lastResultObject(), QStringLiteral("result"));
    const QJsonValue actions = jsonv::get(menuResult, QStringLiteral("action"));
    if (actions.isArray()) {
        // Each entry is a list whose third item is the action itself, so [[1, "Open", {...}]]
        // yields the object at index 2.
        const QJsonValue first = jsonv::at(jsonv::at(actions, 0), 2);
        const QJsonValue searchView = jsonv::get(first, QStringLiteral("search_view_id"));
        // The id has the same two forms as view_id above, a number or a pair that starts with it.
        if (jsonv::truthy(searchView)) {
            const QJsonValue id = searchView.isArray() ? jsonv::at(searchView, 0) : searchView;
            m_oeSearchView->load(model, jsonv::toUInt32(id));
        }
    } else {
        // Without a list of actions there is no search view id to read, so the load is given the
        // model alone.
        m_oeSearchView->load(model);
    }
    // Every version: the action decides whether new records are made here.
    m_newBtnShown = actionAllowsCreate(action);
    // Applied a second time because m_newBtnShown has just changed.
    applyState();
}

// Reads the first page of the list for the loaded view, either right after the view arrives or
// after a search with its keyword. It needs a view reply that names a model and a current action
// that is an object; otherwise it returns and leaves the rows as they are.
void HomeView::loadData(const QString& keyword)
{
    const QJsonValue reply = m_oeViewList->lastResultObject();
    const QJsonValue result = jsonv::get(reply, QStringLiteral("result"));
    const QJsonValue model = jsonv::get(result, QStringLiteral("model"));
    NavigationDrawer* nd = drawer();
    if (result.isUndefined() || !jsonv::truthy(model) || !nd->currentAction().isObject())
        return;
    // This is a copy, so a change to it reaches the drawer only through setCurrentAction below.
    QJsonObject action = nd->currentAction().toObject();

    // 7.0 and 8.0 send an action's domain as the server's text; a text that
    // is a plain literal list is read and applied like a list, one that holds
    // names or expressions (uid, context_today()) is not applied.
    QJsonValue domainValue = action.value(QLatin1String("domain"));
    if (domainValue.isString())
        domainValue = StringUtils::JSONParse(domainValue.toString());
    // Anything that is not a list, such as false or a text that could not be read, becomes an
    // empty domain. Setting that still matters, as it replaces the domain of the list shown
    // before.
    const QJsonArray domain = domainValue.isArray() ? domainValue.toArray() : QJsonArray();

    QJsonValue context = action.value(QLatin1String("context"));
    // A context that can be parsed is written back to the drawer's action, so a later search finds
    // the parsed value and skips this step. One that cannot be parsed stays there as text, and
    // listContext turns it into an empty context.
    if (context.isString()) {
        const QJsonValue parsed = StringUtils::JSONParse(context.toString());
        if (!parsed.isUndefined()) {
            action.insert(QStringLiteral("context"), parsed);
            nd->setCurrentAction(action);
            context = parsed;
        }
    }
    setDefault_context(listContext(context));

    QJsonArray fields;
    for (const QString& name : m_oeViewList->fieldNames())
        fields.append(name);
    m_oeDataset->setSuperDomain(domain);
    // Reset before the read, so the placeholder does not claim an empty list while the new answer
    // is awaited.
    m_listAnswered = false;
    // Asks for 20 records from offset 0, so a search starts again at the top of the list.
    m_oeDataset->search_read(jsonv::toText(model), fields, QJsonArray(), 20, 0, QString(), keyword,
                             default_context());
    updateEmptyIndicator();
}

void HomeView::loadActWindow(const QJsonValue& entry)
{
    // A queued entry wraps the action twice, as {"result": {"result": {...}}}.
    const QJsonValue action = jsonv::get(jsonv::get(entry, QStringLiteral("result")), QStringLiteral("result"));
    const QJsonValue model = jsonv::get(action, QStringLiteral("res_model"));
    // Nothing to list without an action naming its model.
    if (!action.isObject() || !jsonv::truthy(model))
        return;
    NavigationDrawer* nd = drawer();
    setCurrentState(kTree);
    // The action must be in the drawer before the view's result arrives, because loadData takes
    // the domain and context from there.
    nd->setCurrentAction(action);
    const QJsonValue name = jsonv::get(action, QStringLiteral("name"));
    // An action without a name clears the title, so the previous list's name does not stay in the
    // bar.
    nd->setCurrentTitle(jsonv::truthy(name) ? jsonv::toText(name) : QString());
    const QJsonValue help = jsonv::get(action, QStringLiteral("help"));
    setHelpString(help.isString() ? help.toString() : QString());
    m_newBtnShown = false;
    applyState();
    setDefault_context(listContext(jsonv::get(action, QStringLiteral("context"))));
    m_oeViewList->load(jsonv::toText(model), 0, QStringLiteral("tree"), true, default_context());
}

void HomeView::openFormView(const QJsonValue& record)
{
    // Main's context is set before the push, so it is already in place when the form is created.
    if (Main* app = Main::instance())
        app->setDefault_context(default_context());
    // The model is that of the dataset, and the record is either the selected row or false for a
    // new one; the context goes along in both cases.
    push(screens::FormView, QJsonArray{m_oeDataset->model(), record, default_context()});
}

// Estimates how many loaded rows lie above the lower edge of the visible area, counting those
// already scrolled past.
int HomeView::recordsInView(qreal position, qreal visibleHeight, qreal contentHeight, int loaded)
{
    // The height check also prevents a division by zero for a list that has no content yet.
    if (visibleHeight <= 0 || contentHeight <= 0 || loaded <= 0)
        return 0;
    // Assumes rows of about equal height. At position 300 with 600 visible of 3000 and 20 rows
    // loaded, 900 / 3000 * 20 gives 6; a partly visible row is rounded away.
    const double shown = std::floor((position + visibleHeight) / contentHeight * loaded);
    // A list pulled far enough above its top gives a negative value, which counts as no rows.
    if (!std::isfinite(shown) || shown <= 0)
        return 0;
    // Scrolling beyond the end could give more rows than there are: 3300 / 3000 * 20 is 22, which
    // is cut to 20.
    return int(qMin<double>(shown, loaded));
}

void HomeView::showVerticalScrollIndicator()
{
    nf.setFractionalDigits(0);
    // A list that is not on screen has no rows in view.
    if (!m_list->isVisible())
        return;
    // The estimate is based on the rows loaded so far, while the second number of the message
    // comes from the dataset's length().
    const int shown = recordsInView(m_list->verticalPosition(), m_list->visibleHeight(), m_list->contentHeight(),
                                    int(m_oeDataset->records().size()));
    const quint32 count = m_oeDataset->length();
    // With nothing in view or nothing to count, no message is shown.
    if (shown == 0 || count == 0)
        return;
    platform::Toast::show(getString(QStringLiteral("home.count")).arg(nf.format(shown), nf.format(count)));
}

void HomeView::openSearchCallout()
{
    // Connected for each opening and disconnected in onSearchClosed; the unique connection keeps a
    // repeated opening from starting two searches.
    connect(m_searchCallout, &SearchCallout::closed, this, &HomeView::onSearchClosed, Qt::UniqueConnection);
    // The pop-up belongs to the main window when there is one, otherwise to the window that holds
    // this screen.
    QWidget* owner = platform::MainWindow::instance();
    m_searchCallout->open(owner ? owner : window(), true);
}

void HomeView::onSearchClosed(bool commit, const QVariant& data)
{
    disconnect(m_searchCallout, &SearchCallout::closed, this, &HomeView::onSearchClosed);
    // Closing without a commit keeps the current rows and their filter.
    if (!commit)
        return;
    const QString keyword = data.toString();
    // An empty keyword makes the same call as a fresh view load, which is how a search is taken
    // back.
    platform::callLater(this, [this, keyword] { loadData(keyword); });
}

// Activation, keys, pushes -------------------------------------------------------

void HomeView::onActivate()
{
    // Handles what a closed form left behind in Main. The dirty flag is not cleared here but by
    // the successful read that follows.
    Main* app = Main::instance();
    if (!app)
        return;
    // One entry is taken per activation and any others wait for the next. It is removed at once,
    // before the delayed call, so another activation cannot pick up the same one.
    if (!app->pendingMenuActions().isEmpty()) {
        const QJsonValue entry = app->popPendingMenuAction();
        platform::callLater(this, [this, entry] { loadActWindow(entry); });
    }
    // A list that was never read has nothing to read again.
    if (app->isDataDirty() && !m_oeDataset->model().isEmpty())
        platform::callLater(this, [this] { m_oeDataset->refresh(); });
}

void HomeView::onBackKey(platform::KeyEvent* event)
{
    // Stops the default handling in both states, so that Back on a list returns to the home state
    // instead of leaving the screen.
    event->preventDefault();
    if (currentState() == kHome) {
        // Back from the home screen is a sign-out too.
        if (Main* app = Main::instance())
            app->setSignedOut(true);
        if (platform::Navigator* stack = navigator())
            stack->popView();
        return;
    }
    // Clearing the drawer's title also empties the title label and the placeholder's name through
    // the connection made in the constructor.
    drawer()->setCurrentTitle(QString());
    setCurrentState(kHome);
}

void HomeView::push(const char* screen, const QVariant& data)
{
    // Without a navigator the push does nothing.
    if (platform::Navigator* stack = navigator())
        stack->pushView(QString::fromLatin1(screen), data);
}
