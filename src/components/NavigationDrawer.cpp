#include "components/NavigationDrawer.h"

#include "Main.h"
#include "StringUtils.h"
#include "components/HorizontalSwipe.h"
#include "components/ItemList.h"
#include "components/OdooMenuView.h"
#include "components/buttons/BaseButton.h"
#include "itemrenderers/HomeMenuIconItemRenderer.h"
#include "odoo/OdooConnection.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/action/OdooActionLoad.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooUserInfo.h"
#include "odoo/services/menu/OdooMenuAction.h"
#include "odoo/services/menu/OdooMenuLoader.h"
#include "platform/CallLater.h"
#include "platform/ClassRegistry.h"
#include "platform/JsonValue.h"
#include "platform/Navigator.h"
#include "platform/PlainText.h"
#include "platform/Resources.h"
#include "platform/Skin.h"
#include "platform/Units.h"
#include "components/ScreenNames.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

using platform::dpi;
using platform::resources::getString;

namespace {

// A picture from the server's Base64 text; null when it is none.
QPixmap pixmapFromBase64(const QJsonValue& value)
{
    // Picture fields may hold something other than text, such as false; those and undecodable data
    // both end as a null pixmap, which callers test with isNull.
    if (!value.isString() || value.toString().isEmpty())
        return {};
    QPixmap pixmap;
    pixmap.loadFromData(QByteArray::fromBase64(value.toString().toLatin1()));
    return pixmap;
}

QString nameOf(const QJsonValue& entry)
{
    // A missing or false name becomes "", so it is not shown as the text of its JSON value.
    const QJsonValue name = jsonv::get(entry, QStringLiteral("name"));
    return jsonv::truthy(name) ? jsonv::toText(name) : QString();
}

QString idKey(const QJsonValue& entry)
{
    // Ids are compared as text, which lets them serve as the hash keys in mergeRootIcons.
    return jsonv::toText(jsonv::get(entry, QStringLiteral("id")));
}

} // namespace

NavigationDrawer::NavigationDrawer(QWidget* parent)
    : Drawer(parent)
    , m_oeMenuAction(new OdooMenuAction(this))
    , m_oeActionLoad(new OdooActionLoad(this))
    , m_oeUserInfo(new OdooUserInfo(this))
    , m_oeEmployeeInfo(new OdooDataset(this))
{
    setEdge(Edge::Start);
    setDrawerWidth(dpi(drawerUnits));
    setVerticalInsets(0, dpi(bottomGapUnits));
    setMinimumWidth(dpi(drawerUnits));
    setMaximumWidth(dpi(drawerUnits));
    // The drawer is as wide as its rows need; it scrolls up and down only.
    scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(dpi(12));
    shadow->setOffset(dpi(2), 0);
    shadow->setColor(QColor(0, 0, 0, 110));
    setGraphicsEffect(shadow);

    createControls();

    connect(m_oeActionLoad, &OdooService::oeResult, this,
            [this] { platform::callLater(this, [this] { initiateAction(); }); });
    for (auto signal : {&OdooService::oeResult, &OdooService::oeError}) {
        connect(m_oeEmployeeInfo, signal, this, [this] { platform::callLater(this, [this] { displayPhoto(); }); });
    }
    connect(this, &Popup::opened, this, &NavigationDrawer::placeForOpening);

    auto* swipe = new HorizontalSwipe(this);
    connect(swipe, &HorizontalSwipe::swiped, this, [this](qreal offset) {
        if (offset < 0 && isOpen())
            platform::callLater(this, [this] { close(false); });
    });
}

NavigationDrawer::~NavigationDrawer() = default;

void NavigationDrawer::createControls()
{
    QWidget* content = contentArea();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(dpi(6));

    // User header.
    m_topBar = new QWidget(content);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    auto* top = new QHBoxLayout(m_topBar);
    top->setContentsMargins(dpi(10), dpi(10), dpi(10), dpi(4));
    top->setSpacing(dpi(8));
    m_photoGroup = new QWidget(m_topBar);
    m_photoGroup->setObjectName(QStringLiteral("photoGroup"));
    m_photoGroup->setFixedSize(dpi(48), dpi(48));
    auto* photoLayout = new QVBoxLayout(m_photoGroup);
    photoLayout->setContentsMargins(0, 0, 0, 0);
    m_photoDisplay = new QLabel(m_photoGroup);
    m_photoDisplay->setObjectName(QStringLiteral("photoDisplay"));
    m_photoDisplay->setAlignment(Qt::AlignCenter);
    m_photoDisplay->hide();
    photoLayout->addWidget(m_photoDisplay);
    top->addWidget(m_photoGroup);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    m_userLabel = new QLabel(m_topBar);
    platform::plainText(m_userLabel);
    m_userLabel->setObjectName(QStringLiteral("userLabel"));
    QFont bold = m_userLabel->font();
    bold.setBold(true);
    m_userLabel->setFont(bold);
    m_companyLabel = new QLabel(m_topBar);
    platform::plainText(m_companyLabel);
    m_companyLabel->setObjectName(QStringLiteral("companyLabel"));
    for (QLabel* label : {m_userLabel, m_companyLabel}) {
        label->setWordWrap(true);
        names->addWidget(label);
    }
    top->addLayout(names, 1);
    column->addWidget(m_topBar);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    m_buttonRow = buttons;
    buttons->setContentsMargins(dpi(6), 0, dpi(6), 0);
    buttons->setSpacing(dpi(4));
    auto makeButton = [this](const char* name, const char* key) {
        auto* button = new BaseButton(getString(QString::fromLatin1(key)), this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    m_homeBtn = makeButton("homeBtn", "home.drawer.home");
    m_chartBtn = makeButton("chartBtn", "home.drawer.charts");
    m_appBtn = makeButton("appBtn", "home.drawer.apps");
    m_logoutBtn = makeButton("logoutBtn", "home.drawer.logout");
    for (BaseButton* button : {m_homeBtn, m_chartBtn, m_appBtn, m_logoutBtn})
        buttons->addWidget(button);
    column->addLayout(buttons);

    // Menu search.
    auto* search = new QHBoxLayout;
    m_searchRow = search;
    search->setContentsMargins(dpi(6), 0, dpi(6), 0);
    search->setSpacing(dpi(4));
    m_searchMenuInput = new QLineEdit(content);
    m_searchMenuInput->setObjectName(QStringLiteral("searchMenuInput"));
    m_searchMenuInput->setPlaceholderText(getString(QStringLiteral("home.drawer.searchPlaceholder")));
    m_searchMenuInput->setClearButtonEnabled(false);
    search->addWidget(m_searchMenuInput, 1);
    m_searchMenuBtn = makeButton("searchMenuBtn", "home.drawer.clearSearch");
    search->addWidget(m_searchMenuBtn);
    column->addLayout(search);

    // Level header: up button, module picture, breadcrumbs over the title.
    auto* level = new QHBoxLayout;
    level->setContentsMargins(dpi(6), 0, dpi(6), 0);
    level->setSpacing(dpi(6));
    m_upBtn = makeButton("upBtn", "home.drawer.up");
    m_upBtn->hide();
    level->addWidget(m_upBtn);
    m_breadcrumbGroup = new QWidget(content);
    m_breadcrumbGroup->setObjectName(QStringLiteral("breadcrumbGroup"));
    auto* crumbs = new QHBoxLayout(m_breadcrumbGroup);
    crumbs->setContentsMargins(0, 0, 0, 0);
    crumbs->setSpacing(dpi(6));
    m_moduleIcon = new QLabel(m_breadcrumbGroup);
    m_moduleIcon->setObjectName(QStringLiteral("moduleIcon"));
    m_moduleIcon->setFixedSize(dpi(32), dpi(32));
    m_moduleIcon->setAlignment(Qt::AlignCenter);
    crumbs->addWidget(m_moduleIcon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_breadcrumbsLabel = new QLabel(m_breadcrumbGroup);
    platform::plainText(m_breadcrumbsLabel);
    m_breadcrumbsLabel->setObjectName(QStringLiteral("breadcrumbsLabel"));
    m_breadcrumbsLabel->setWordWrap(true);
    QFont small = m_breadcrumbsLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_breadcrumbsLabel->setFont(small);
    m_menuTitle = new QLabel(m_breadcrumbGroup);
    platform::plainText(m_menuTitle);
    m_menuTitle->setObjectName(QStringLiteral("menuTitle"));
    m_menuTitle->setFont(bold);
    m_menuTitle->setWordWrap(true);
    titles->addWidget(m_breadcrumbsLabel);
    titles->addWidget(m_menuTitle);
    crumbs->addLayout(titles, 1);
    m_breadcrumbGroup->hide();
    level->addWidget(m_breadcrumbGroup, 1);
    column->addLayout(level);

    m_menuList = new ItemList(content);
    m_menuList->setObjectName(QStringLiteral("menuList"));
    m_menuList->setLabelField(QStringLiteral("name"));
    m_menuList->setItemRenderer([](QWidget* parent) -> IconItemRenderer* { return new HomeMenuIconItemRenderer(parent); });
    column->addWidget(m_menuList, 1);

    connect(m_menuList, &ItemList::change, this, &NavigationDrawer::onMenuClick);
    connect(m_upBtn, &BaseButton::clicked, this, &NavigationDrawer::goUp);
    connect(m_searchMenuInput, &QLineEdit::textChanged, this, &NavigationDrawer::onSearchTextChanged);
    connect(m_searchMenuBtn, &BaseButton::clicked, this, &NavigationDrawer::clearSearch);
    connect(m_homeBtn, &BaseButton::clicked, this, [this] {
        setCurrentTitle(QString());
        if (m_parentView)
            m_parentView->setCurrentState(QStringLiteral("home"));
        closeLater();
    });
    connect(m_chartBtn, &BaseButton::clicked, this, [this] { pushLater(screens::ChartAnalyticsView); });
    connect(m_appBtn, &BaseButton::clicked, this, [this] { pushLater(screens::CustomAppsView); });
    connect(m_logoutBtn, &BaseButton::clicked, this, &NavigationDrawer::logout);
}

// Menu tree ------------------------------------------------------------------

OdooMenuLoader* NavigationDrawer::menuLoader() const
{
    return m_menuLoader.data();
}

// Switches the drawer to another menu tree. Both histories restart with one root entry each, the
// root list and an empty title, and from then on they must grow and shrink together.
void NavigationDrawer::setMenuLoader(OdooMenuLoader* loader)
{
    if (m_menuLoader == loader)
        return;
    // Without this, the former loader's icon updates would still reach mergeRootIcons.
    if (m_menuLoader)
        disconnect(m_menuLoader, nullptr, this, nullptr);
    m_menuLoader = loader;
    if (loader)
        connect(loader, &OdooMenuLoader::menuIconUpdated, this, &NavigationDrawer::mergeRootIcons);
    const QJsonArray roots = loader ? loader->menuAC() : QJsonArray();
    m_menuHistory = QJsonArray{roots};
    m_menuTitleHistory = QStringList{QString()};
    m_menuList->setDataProvider(roots);
    Q_EMIT menuLoaderChanged();
}

// Runs when the loader reports new icons. JSON arrays are values, so the lists kept here do not
// follow the loader's changes; entries whose id matches a root menu are replaced in every history
// level and in the visible list.
void NavigationDrawer::mergeRootIcons()
{
    // The lists hold copies of the root menus: give them the pictures.
    if (!m_menuLoader)
        return;
    QHash<QString, QJsonValue> roots;
    for (const QJsonValue& root : m_menuLoader->menuAC())
        roots.insert(idKey(root), root);
    // Takes the list by value and returns the changed copy; entries that are not root menus, such
    // as submenus, pass through untouched.
    auto merge = [&roots](QJsonArray list) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            const auto it = roots.constFind(idKey(list.at(i)));
            if (it != roots.cend())
                list.replace(i, it.value());
        }
        return list;
    };
    for (qsizetype i = 0; i < m_menuHistory.size(); ++i)
        m_menuHistory.replace(i, merge(m_menuHistory.at(i).toArray()));
    // Merging keeps the length and order of the list, so the index read before the provider is
    // replaced still points at the same entry afterwards.
    const int selected = m_menuList->selectedIndex();
    m_menuList->setDataProvider(merge(m_menuList->dataProvider()));
    m_menuList->setSelectedIndex(selected);
}

void NavigationDrawer::showRoots()
{
    m_menuList->setDataProvider(m_menuLoader ? m_menuLoader->menuAC() : QJsonArray());
}

void NavigationDrawer::onMenuClick()
{
    if (m_menuList->selectedIndex() < 0)
        return;
    const QJsonValue entry = m_menuList->selectedItem();

    const QPixmap icon = pixmapFromBase64(jsonv::get(entry, QStringLiteral("web_icon_hover_data")));
    if (!icon.isNull())
        m_moduleIcon->setPixmap(icon.scaled(m_moduleIcon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    const QString name = nameOf(entry);
    setCurrentTitle(name);

    const QJsonValue children = jsonv::get(entry, QStringLiteral("children"));
    if (children.isUndefined())
        return;

    if (jsonv::toArray(children).isEmpty()) {
        setBusy(true);
        if (OdooVersions::menusNameTheirAction(m_oeActionLoad->serverVersion())) {
            // "ir.actions.act_window,42"; a menu without an action has false.
            const QJsonValue action = jsonv::get(entry, QStringLiteral("action"));
            const QStringList pieces = action.isString() ? action.toString().split(QLatin1Char(',')) : QStringList();
            const quint32 id = pieces.size() > 1 ? jsonv::toUInt32(QJsonValue(pieces.at(1))) : 0;
            m_oeActionLoad->load(id);
        } else {
            connect(m_oeMenuAction, &OdooMenuAction::menuLoad, this, &NavigationDrawer::onMenuLoad,
                    Qt::UniqueConnection);
            m_oeMenuAction->load(jsonv::toUInt32(jsonv::get(entry, QStringLiteral("id"))));
        }
        closeLater();
        return;
    }

    m_menuHistory.append(m_menuList->dataProvider());
    m_menuTitleHistory.append(name);
    m_menuList->setDataProvider(OdooMenuLoader::openChildren(entry));
    platform::callLater(this, [this] { refreshMenuTitle(); });
}

// Handles the 6.1 reply, a list of entries whose third element is the action itself. Shorter
// entries are skipped. Every action with a model raises initLoadView in turn, so with several of
// them the last one stays current.
void NavigationDrawer::onMenuLoad()
{
    setBusy(false);
    disconnect(m_oeMenuAction, &OdooMenuAction::menuLoad, this, &NavigationDrawer::onMenuLoad);
    const QJsonValue actions = jsonv::get(m_oeMenuAction->lastResultObject(), QStringLiteral("action"));
    // A receiver of initLoadView may delete the drawer; the guarded pointer lets the loop stop
    // before it touches members again.
    QPointer<NavigationDrawer> self(this);
    for (const QJsonValue& item : jsonv::toArray(actions)) {
        const QJsonArray triple = jsonv::toArray(item);
        if (triple.size() <= 2)
            continue;
        setCurrentAction(triple.at(2));
        const QJsonValue model = jsonv::get(triple.at(2), QStringLiteral("res_model"));
        // An action without res_model still becomes currentAction, but currentModel keeps its
        // value and initLoadView is not raised.
        if (jsonv::truthy(model)) {
            setCurrentModel(jsonv::toText(model));
            Q_EMIT initLoadView();
            if (!self)
                return;
        }
    }
}

void NavigationDrawer::initiateAction()
{
    setBusy(false);
    if (!OdooVersions::menusNameTheirAction(m_oeActionLoad->serverVersion()))
        return;
    const QJsonValue loaded = m_oeActionLoad->action();
    // No action with that id: the server answers false. Keep the last one.
    if (!loaded.isObject())
        return;
    QJsonObject action = loaded.toObject();
    const QJsonValue context = action.value(QLatin1String("context"));
    if (context.isString()) {
        // The server's literal text; a text that names variables stays a
        // text, and the list then keeps the context it had.
        const QJsonValue parsed = StringUtils::JSONParse(context.toString());
        if (parsed.isObject())
            action.insert(QStringLiteral("context"), parsed);
    }
    setCurrentAction(action);
    const QJsonValue model = action.value(QLatin1String("res_model"));
    if (jsonv::truthy(model)) {
        setCurrentModel(jsonv::toText(model));
        Q_EMIT initLoadView();
    }
}

// Returns to the list stored by the last drill-down. With "Sales" and then "Orders" open, the
// stored list is the content of "Sales"; it is shown again and the titles shrink to "" and
// "Sales".
void NavigationDrawer::goUp()
{
    // The first entry must stay, as it stands for the root; at size one there is no level to leave
    // and just the labels are refreshed.
    if (m_menuHistory.size() > 1) {
        m_menuList->setDataProvider(m_menuHistory.takeAt(m_menuHistory.size() - 1).toArray());
        if (!m_menuTitleHistory.isEmpty())
            m_menuTitleHistory.removeLast();
    }
    platform::callLater(this, [this] { refreshMenuTitle(); });
}

// Derives the level header from the two histories, so it has to run after each change to them.
void NavigationDrawer::refreshMenuTitle()
{
    const QString title = m_menuTitleHistory.isEmpty() ? QString() : m_menuTitleHistory.last();
    if (!m_menuTitleHistory.isEmpty())
        m_menuTitle->setText(title);
    // The root's title is empty, which hides the module picture and the breadcrumbs there.
    m_breadcrumbGroup->setVisible(!title.isEmpty());
    // The up button depends on the depth and not on the title, so a level whose menu has no name
    // can still be left.
    m_upBtn->setVisible(m_menuHistory.size() > 1);
    // Drops the root's empty title and the current one: "", "Sales", "Orders", "Quotes" gives
    // "SALES | ORDERS" above the title "Quotes". The lower bound keeps the length from going
    // negative at the root, since mid reads -1 as everything that remains.
    const QStringList above = m_menuTitleHistory.mid(1, qMax<qsizetype>(0, m_menuTitleHistory.size() - 2));
    m_breadcrumbsLabel->setText(above.join(QStringLiteral(" | ")).toUpper());
    m_menuList->setSelectedIndex(-1);
}

// Menu search ------------------------------------------------------------------

bool NavigationDrawer::searchMenuFunction(const QJsonValue& entry, const QString& text)
{
    if (text.isEmpty())
        return true;
    // Both sides are raised to upper case, so "ord" finds "Sales Orders"; a nameless entry matches
    // no search text.
    return nameOf(entry).toUpper().contains(text.toUpper());
}

// An emptied field brings the roots back at once, while a search text is matched a frame later
// against every entry of the flat menu list, whatever level is open.
void NavigationDrawer::onSearchTextChanged(const QString& text)
{
    if (text.isEmpty()) {
        showRoots();
        return;
    }
    platform::callLater(this, [this] {
        // The field is read again because it may have changed since the call was queued; the text
        // passed to the slot could be out of date.
        const QString current = m_searchMenuInput->text();
        if (current.isEmpty())
            return; // emptied meanwhile: the roots show
        QJsonArray found;
        if (m_menuLoader) {
            for (const QJsonValue& entry : m_menuLoader->flatMenuAC()) {
                if (searchMenuFunction(entry, current))
                    found.append(entry);
            }
        }
        // No match, or no loader, shows an empty list.
        m_menuList->setDataProvider(found);
    });
}

void NavigationDrawer::clearSearch()
{
    platform::callLater(this, [this] {
        m_searchMenuInput->clear();
        setFocus(Qt::OtherFocusReason);
        // Clearing a field that holds text already restores the roots through textChanged; an
        // empty field sends no such signal, so they are shown here as well.
        showRoots();
    });
}

// User header ------------------------------------------------------------------

OdooUserInfo* NavigationDrawer::oeUserInfo() const
{
    return m_sharedUserInfo ? m_sharedUserInfo.data() : m_oeUserInfo;
}

void NavigationDrawer::setOeUserInfo(OdooUserInfo* shared)
{
    m_sharedUserInfo = shared;
}

void NavigationDrawer::getUserInfo()
{
    if (!m_sharedUserInfo)
        m_oeUserInfo->getUserInfo();
    const QString photoField = OdooVersions::employeePhotoField(m_oeEmployeeInfo->serverVersion());
    OdooConnection* connection = m_oeEmployeeInfo->connection();
    const QString login = connection ? connection->username() : QString();
    m_oeEmployeeInfo->search_read(QStringLiteral("hr.employee"), QJsonArray{photoField},
                                  QJsonArray{QJsonArray{QStringLiteral("login"), QStringLiteral("="), login}}, 1, 0);
}

QString NavigationDrawer::userLabelText(const QJsonValue& record, bool withServer) const
{
    if (!withServer)
        return nameOf(record);
    // The alias's name; a user without an alias shows the record's name.
    const QJsonValue alias = jsonv::get(record, QStringLiteral("alias_user_id"));
    const QString name = jsonv::isM2OPair(alias) ? jsonv::m2oName(alias) : nameOf(record);
    OdooConnection* connection = oeUserInfo()->connection();
    if (!connection)
        return name;
    return name + QLatin1Char('@') + connection->serveraddress() + QLatin1Char('/') + connection->database();
}

void NavigationDrawer::refreshUserInfo()
{
    const OdooUserInfo* info = oeUserInfo();
    const QJsonArray records = info->records();
    const QJsonValue record = records.isEmpty() ? QJsonValue() : records.first();
    if (record.isObject()) {
        m_companyLabel->setText(jsonv::m2oName(jsonv::get(record, QStringLiteral("company_id"))));
        m_userLabel->setText(userLabelText(record, OdooVersions::showsUserAlias(info->serverVersion())));
    }
    platform::callLater(this, [this] { refreshMenuTitle(); });
}

void NavigationDrawer::displayPhoto()
{
    const QJsonArray records = m_oeEmployeeInfo->records();
    const QString field = OdooVersions::employeePhotoField(m_oeEmployeeInfo->serverVersion());
    const QPixmap photo = records.isEmpty() ? QPixmap() : pixmapFromBase64(jsonv::get(records.first(), field));
    if (photo.isNull()) {
        m_photoDisplay->clear();
        m_photoDisplay->hide();
    } else {
        m_photoDisplay->setPixmap(photo.scaled(m_photoGroup->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_photoDisplay->show();
    }
    Q_EMIT photoChanged(photo);
}

// Opening, closing, buttons ------------------------------------------------------

int NavigationDrawer::widthFor(int areaWidth) const
{
    // The rows of buttons at their full size, side by side.
    int wanted = dpi(drawerUnits);
    for (QLayout* row : {m_buttonRow, m_searchRow}) {
        if (row)
            wanted = qMax(wanted, row->sizeHint().width());
    }
    return areaWidth > 0 ? qMin(wanted, areaWidth) : wanted;
}

void NavigationDrawer::placeInLayer()
{
    const int w = widthFor(layerSize().width());
    if (w != drawerWidth() || minimumWidth() != w || maximumWidth() != w) {
        setMinimumWidth(0);
        setMaximumWidth(w);
        setMinimumWidth(w);
        setDrawerWidth(w);
    }
    Drawer::placeInLayer();
}

void NavigationDrawer::placeForOpening()
{
    const int w = widthFor(layerSize().width());
    setMinimumWidth(0);
    setMaximumWidth(w);
    setMinimumWidth(w);
    setDrawerWidth(w);
    setVerticalInsets(0, dpi(bottomGapUnits));
    if (Main* app = Main::instance(); app && app->iosPaddingTop() != 0) {
        QMargins margins = m_topBar->contentsMargins();
        margins.setTop(qRound(platform::dp(app->iosPaddingTop())));
        m_topBar->setContentsMargins(margins);
    }
    platform::callLater(this, [this] { refreshUserInfo(); });
}

void NavigationDrawer::pressedOutside()
{
    platform::callLater(this, [this] { close(false); });
}

void NavigationDrawer::closeLater()
{
    platform::callLater(this, [this] { close(true); });
}

// Closes the drawer in the next frame and pushes the screen in the one after, so the push comes
// after the close call. Without a navigator nothing happens and the drawer stays open.
void NavigationDrawer::pushLater(const char* screen)
{
    if (!m_navigator)
        return;
    const QString name = QString::fromLatin1(screen);
    platform::callLater(this, [this, name] {
        close(true);
        platform::callLater(this, [this, name] {
            // The navigator is not owned and could have gone during the two frames of waiting.
            if (m_navigator)
                m_navigator->pushView(name);
        });
    });
}

void NavigationDrawer::logout()
{
    close(false);
    if (Main* app = Main::instance())
        app->setSignedOut(true);
    platform::Navigator* stack = m_navigator.data();
    if (!stack && Main::instance())
        stack = Main::instance()->navigator();
    if (stack)
        stack->popView();
}

// Members ------------------------------------------------------------------

void NavigationDrawer::setCurrentTitle(const QString& title)
{
    if (m_currentTitle == title)
        return;
    m_currentTitle = title;
    Q_EMIT currentTitleChanged();
}

// Signals even when the action equals the former one, so choosing the same menu twice is still
// announced.
void NavigationDrawer::setCurrentAction(const QJsonValue& action)
{
    m_currentAction = action;
    Q_EMIT currentActionChanged();
}

void NavigationDrawer::setCurrentModel(const QString& model)
{
    // Two actions on the same model raise no second signal here; initLoadView is what tells
    // receivers that a new action is ready.
    if (m_currentModel == model)
        return;
    m_currentModel = model;
    Q_EMIT currentModelChanged();
}

void NavigationDrawer::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void NavigationDrawer::setIsTablet(bool tablet)
{
    if (m_isTablet == tablet)
        return;
    m_isTablet = tablet;
    Q_EMIT isTabletChanged();
}

platform::Navigator* NavigationDrawer::navigator() const
{
    return m_navigator.data();
}

void NavigationDrawer::setNavigator(platform::Navigator* navigator)
{
    m_navigator = navigator;
}

OdooMenuView* NavigationDrawer::parentView() const
{
    return m_parentView.data();
}

void NavigationDrawer::setParentView(OdooMenuView* view)
{
    m_parentView = view;
}

void NavigationDrawer::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    // The skin paints with this colour, so it has to be repainted; before a skin exists the value
    // is just stored for it.
    if (platform::Skin* s = skin())
        s->update();
}

void NavigationDrawer::setBackgroundAlpha(qreal alpha)
{
    m_backgroundAlpha = alpha;
    if (platform::Skin* s = skin())
        s->update();
}

// Creates the icon through the class registry from the name in the entry. With a null parent, the
// caller has to take ownership of the result.
QWidget* NavigationDrawer::getButtonBarIcon(const QJsonValue& entry, QWidget* parent)
{
    const QJsonValue icon = jsonv::get(entry, QStringLiteral("icon"));
    if (!icon.isString() || icon.toString().isEmpty())
        return nullptr;
    QObject* object = platform::ClassRegistry::instance().create(icon.toString(), parent);
    // The registry can create objects that are not widgets; these are deleted here, which makes
    // the cast below valid. A null object passes through it as null.
    if (object && !object->isWidgetType()) {
        delete object;
        return nullptr;
    }
    return static_cast<QWidget*>(object);
}
