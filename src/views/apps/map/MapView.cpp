#include "views/apps/map/MapView.h"

#include "DisplayText.h"
#include "Main.h"
#include "components/BusySpinner.h"
#include "components/ItemList.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/SearchCallout.h"
#include "itemrenderers/HIconItemRenderer.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/TileMap.h"
#include "platform/Units.h"
#include "views/apps/map/CustomerProfileView.h"

#include <QHash>
#include <QJsonObject>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using platform::map::LatLng;
using platform::map::LatLngBounds;

namespace {

const QString kMap = QStringLiteral("map");
const QString kList = QStringLiteral("list");
const QString kAll = QStringLiteral("all");

QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

// 6.1 partners have no street: their address's is read after them.
QJsonArray partnerFields(OdooVersions::Version version)
{
    QJsonArray fields{QStringLiteral("id"),   QStringLiteral("name"),   QStringLiteral("partner_latitude"),
                      QStringLiteral("partner_longitude"), QStringLiteral("city")};
    if (!OdooVersions::partnerAddressApart(version))
        fields.append(QStringLiteral("street"));
    return fields;
}

// The text of a value, "" for one that is not truthy (false, "", null).
bool readNumber(const QJsonValue& object, const QString& key, double* out)
{
    const QJsonValue value = jsonv::get(object, key);
    if (!value.isDouble())
        return false;
    *out = value.toDouble();
    return std::isfinite(*out);
}

} // namespace

MapView::MapView(QWidget* parent)
    : OdooAppView(parent)
    , m_oePartner(new OdooDataset(this))
    , m_oeAddress(new OdooDataset(this))
    , m_searchCallout(new SearchCallout(this))
    , m_mapArea(new QWidget(this))
    , m_mapDisplay(new platform::TileMap(m_mapArea))
    , m_partnerList(new ItemList(this))
    , m_busySpinner(new BusySpinner(this))
    , m_allBtn(new BaseButton(uiText("map.all"), this))
    , m_mapBtn(new BaseButton(uiText("map.map"), this))
    , m_listBtn(new BaseButton(uiText("map.list"), this))
    , m_searchBtn(new SearchButton(this))
{
    m_oePartner->setObjectName(QStringLiteral("oePartner"));
    m_oeAddress->setObjectName(QStringLiteral("oeAddress"));
    m_searchCallout->setObjectName(QStringLiteral("searchCallout"));
    m_mapArea->setObjectName(QStringLiteral("mapArea"));
    m_mapDisplay->setObjectName(QStringLiteral("mapDisplay"));
    m_partnerList->setObjectName(QStringLiteral("partnerList"));
    m_busySpinner->setObjectName(QStringLiteral("busySpinner"));
    m_allBtn->setObjectName(QStringLiteral("allBtn"));
    m_mapBtn->setObjectName(QStringLiteral("mapBtn"));
    m_listBtn->setObjectName(QStringLiteral("listBtn"));
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    m_searchBtn->setAccessibleName(uiText("map.search"));
    m_partnerList->setAccessibleName(uiText("map.partnerList"));

    auto* mapColumn = new QVBoxLayout(m_mapArea);
    mapColumn->setContentsMargins(0, 0, 0, 0);
    mapColumn->addWidget(m_mapDisplay);

    m_partnerList->setItemRenderer([](QWidget* p) -> IconItemRenderer* {
        auto* row = new HIconItemRenderer(p);
        row->setMessageFunction([](const QJsonValue& partner) {
            const QString street = displayText(jsonv::get(partner, QStringLiteral("street")));
            const QString city = displayText(jsonv::get(partner, QStringLiteral("city")));
            if (street.isEmpty() || city.isEmpty())
                return street + city;
            return street + QStringLiteral(", ") + city;
        });
        return row;
    });
    m_partnerList->setLabelFunction(
        [](const QJsonValue& partner) { return displayText(jsonv::get(partner, QStringLiteral("name"))); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_mapArea, 1);
    column->addWidget(m_partnerList, 1);

    connect(m_oePartner, &OdooService::busyChanged, this, [this] {
        m_busySpinner->setBusy(m_oePartner->busy());
        // The read that was running has answered or failed: the latest
        // area, when the map was panned meanwhile.
        if (!m_oePartner->busy() && m_areaPending) {
            m_areaPending = false;
            platform::callLater(this, [this] {
                if (!m_oePartner->busy())
                    searchPartnerByArea(m_mapDisplay->bounds());
                else
                    m_areaPending = true;
            });
        }
    });
    connect(m_oePartner, &OdooService::oeResult, this, &MapView::onPartnerResult);
    connect(m_oeAddress, &OdooService::oeResult, this, &MapView::onAddressResult);
    connect(m_mapDisplay, &platform::TileMap::moved, this, &MapView::onMoved);
    connect(m_allBtn, &BaseButton::clicked, this, [this] { setCurrentState(kAll); });
    connect(m_mapBtn, &BaseButton::clicked, this, [this] { setCurrentState(kMap); });
    connect(m_listBtn, &BaseButton::clicked, this, [this] { setCurrentState(kList); });
    connect(m_searchBtn, &SearchButton::clicked, this,
            [this] { platform::callLater(this, [this] { openSearchCallout(); }); });
    connect(m_partnerList, &ItemList::change, this, [this] {
        if (m_partnerList->selectedIndex() < 0)
            return;
        const QJsonValue partner = m_partnerList->selectedItem();
        platform::callLater(this, [this, partner] {
            if (platform::Navigator* nav = navigator())
                nav->pushView(QString::fromLatin1(CustomerProfileView::className), QVariant::fromValue(partner.toObject()));
        });
    });
    connect(this, &platform::View::viewActivate, this, &MapView::onMapPlaced);

    setCurrentState(kMap);
}

MapView::~MapView()
{
    // A pending area read is dropped together with the view.
    stopAreaTimer();
}

void MapView::onCreationComplete()
{
    OdooAppView::onCreationComplete();
    // The empty keyword makes the opening read a keyword search, so its reply also fits the map to
    // the pins found.
    platform::callLater(this, [this] { searchPartner(QString()); });
}

// States ---------------------------------------------------------------------------

void MapView::setCurrentState(const QString& state)
{
    // Only the three known names pass; anything else leaves state and layout unchanged.
    if (state != kMap && state != kList && state != kAll)
        return;
    OdooAppView::setCurrentState(state);
    applyState();
}

// Brings the widgets in line with the current state: "map" shows the map, "list" the list, "all"
// both. It can be run repeatedly.
void MapView::applyState()
{
    const QString state = currentState();
    // The cast is unchecked and relies on the constructor having installed a QVBoxLayout on this
    // view.
    auto* column = static_cast<QVBoxLayout*>(layout());
    m_mapArea->setVisible(state != kList);
    m_partnerList->setVisible(state != kMap);
    // The hidden half gets stretch 0 and the visible one 1, so it takes the full height. In "all"
    // both have 1 and share the height equally.
    column->setStretchFactor(m_mapArea, state == kList ? 0 : 1);
    column->setStretchFactor(m_partnerList, state == kMap ? 0 : 1);
    // The action bar shows what the list names; the rest stays hidden.
    QList<QWidget*> actions{m_busySpinner, m_allBtn};
    // A button is offered only where it leads to another layout: "map" offers the list button,
    // "list" the map button and "all" both.
    if (state != kMap)
        actions << m_mapBtn;
    if (state != kList)
        actions << m_listBtn;
    actions << m_searchBtn;
    for (BaseButton* button : {m_mapBtn, m_listBtn}) {
        if (!actions.contains(button))
            button->hide();
    }
    // The bar is set again only when its widgets or their order differ, so repeating a state
    // leaves it untouched.
    if (actions != actionContent())
        setActionContent(actions);
}

// Placing the map ------------------------------------------------------------------

void MapView::onMapPlaced()
{
    if (Main* app = Main::instance())
        m_mapDisplay->setKey(app->mapServiceKey());
    platform::KeyValueStore& store = p();
    store.load();
    LatLngBounds bounds;
    if (boundsFromJson(store.getProperty(QString::fromLatin1(boundsKey)), &bounds)) {
        // Bounds across the date line have their middle on the far side of
        // the plain average.
        const double east = bounds.lr.lng < bounds.ul.lng ? bounds.lr.lng + 360.0 : bounds.lr.lng;
        const LatLng middle{(bounds.ul.lat + bounds.lr.lat) / 2.0,
                            platform::map::normalizedLongitude((bounds.ul.lng + east) / 2.0)};
        platform::callLater(this, [this, middle] { m_mapDisplay->setCenter(middle, kStoredBoundsZoom); });
    }
    platform::callLater(this, [this] {
        m_mapDisplay->addMapTypeControl();
        m_mapDisplay->addZoomControl();
    });
}

// Stores the upper left and lower right corners as nested objects. boundsFromJson reads the same
// keys, so both must change together.
QJsonObject MapView::boundsToJson(const LatLngBounds& bounds)
{
    return QJsonObject{
        {QStringLiteral("ul"), QJsonObject{{QStringLiteral("lat"), bounds.ul.lat}, {QStringLiteral("lng"), bounds.ul.lng}}},
        {QStringLiteral("lr"), QJsonObject{{QStringLiteral("lat"), bounds.lr.lat}, {QStringLiteral("lng"), bounds.lr.lng}}},
    };
}

bool MapView::boundsFromJson(const QJsonValue& value, LatLngBounds* bounds)
{
    const QJsonValue ul = jsonv::get(value, QStringLiteral("ul"));
    const QJsonValue lr = jsonv::get(value, QStringLiteral("lr"));
    // The corners are collected in a local copy, so a failure halfway leaves the caller's bounds
    // untouched.
    LatLngBounds b;
    if (!readNumber(ul, QStringLiteral("lat"), &b.ul.lat) || !readNumber(ul, QStringLiteral("lng"), &b.ul.lng)
        || !readNumber(lr, QStringLiteral("lat"), &b.lr.lat) || !readNumber(lr, QStringLiteral("lng"), &b.lr.lng))
        return false;
    *bounds = b;
    return true;
}

// Reads ------------------------------------------------------------------------------

void MapView::setWasSearchByKeyword(bool value)
{
    // Setting the same value again emits no signal.
    if (value == m_wasSearchByKeyword)
        return;
    m_wasSearchByKeyword = value;
    Q_EMIT wasSearchByKeywordChanged();
}

void MapView::searchPartner(const QString& keyword)
{
    setWasSearchByKeyword(true);
    const QJsonArray domain{
        QStringLiteral("|"),
        QJsonArray{QStringLiteral("name"), QStringLiteral("ilike"), keyword},
        QJsonArray{QStringLiteral("city"), QStringLiteral("ilike"), keyword},
        QJsonArray{QStringLiteral("partner_latitude"), QStringLiteral("<>"), QStringLiteral("0")},
        QJsonArray{QStringLiteral("partner_longitude"), QStringLiteral("<>"), QStringLiteral("0")},
    };
    m_oePartner->search_read(QStringLiteral("res.partner"), partnerFields(m_oePartner->serverVersion()), domain, 20, 0);
}

void MapView::searchPartnerByArea(const LatLngBounds& bounds)
{
    setWasSearchByKeyword(false);
    const QString lat = QStringLiteral("partner_latitude");
    const QString lng = QStringLiteral("partner_longitude");
    QJsonArray domain;
    if (bounds.ul.lng > bounds.lr.lng) {
        // Across the date line: east of the west side or west of the east
        // side.
        domain = QJsonArray{
            QJsonArray{lat, QStringLiteral("<="), bounds.ul.lat},
            QJsonArray{lat, QStringLiteral(">="), bounds.lr.lat},
            QStringLiteral("|"),
            QJsonArray{lng, QStringLiteral(">="), bounds.ul.lng},
            QJsonArray{lng, QStringLiteral("<="), bounds.lr.lng},
        };
    } else {
        domain = QJsonArray{
            QJsonArray{lat, QStringLiteral("<="), bounds.ul.lat},
            QJsonArray{lng, QStringLiteral(">="), bounds.ul.lng},
            QJsonArray{lat, QStringLiteral(">="), bounds.lr.lat},
            QJsonArray{lng, QStringLiteral("<="), bounds.lr.lng},
        };
    }
    m_oePartner->search_read(QStringLiteral("res.partner"), partnerFields(m_oePartner->serverVersion()), domain, 100, 0);
}

void MapView::onPartnerResult()
{
    const QJsonArray records = m_oePartner->records();
    showPartners(records);
    if (!OdooVersions::partnerAddressApart(m_oePartner->serverVersion()) || records.isEmpty())
        return;
    QJsonArray ids;
    for (const QJsonValue& record : records)
        ids.append(jsonv::get(record, QStringLiteral("id")));
    m_addressesFor = records;
    platform::callLater(this, [this, ids] {
        m_oeAddress->search_read(QStringLiteral("res.partner.address"), OdooVersions::partnerAddressFields(),
                                 QJsonArray{QJsonArray{QStringLiteral("partner_id"), QStringLiteral("in"), ids}}, 0, 0);
    });
}

void MapView::onAddressResult()
{
    // Only for the partners still shown; a later read has its own.
    if (m_addressesFor != m_oePartner->records())
        return;
    QHash<qint64, QJsonValue> streets;
    for (const QJsonValue& address : m_oeAddress->records()) {
        const qint64 partner = qint64(jsonv::m2oId(jsonv::get(address, QStringLiteral("partner_id"))));
        const bool isDefault = jsonv::get(address, QStringLiteral("type")) == QLatin1String("default");
        if (!streets.contains(partner) || isDefault)
            streets.insert(partner, jsonv::get(address, QStringLiteral("street")));
    }
    QJsonArray records;
    for (const QJsonValue& record : m_addressesFor) {
        QJsonObject partner = record.toObject();
        partner.insert(QStringLiteral("street"),
                       streets.value(qint64(jsonv::toNumber(partner.value(QStringLiteral("id")))), false));
        records.append(partner);
    }
    showPartners(records);
}

void MapView::showPartners(const QJsonArray& records)
{
    m_mapDisplay->removeAllMarkers();
    for (const QJsonValue& record : records) {
        const double lat = jsonv::toNumber(jsonv::get(record, QStringLiteral("partner_latitude")));
        const double lng = jsonv::toNumber(jsonv::get(record, QStringLiteral("partner_longitude")));
        if (!std::isfinite(lat) || !std::isfinite(lng))
            continue;
        platform::MapMarker marker;
        marker.position = {lat, lng};
        marker.title = displayText(jsonv::get(record, QStringLiteral("name")));
        marker.hoverText = marker.title;
        const QString street = displayText(jsonv::get(record, QStringLiteral("street")));
        marker.text = street.isEmpty() ? displayText(jsonv::get(record, QStringLiteral("city"))) : street;
        marker.labelVisible = false;
        m_mapDisplay->addMarker(marker);
    }
    if (m_wasSearchByKeyword)
        m_mapDisplay->fitToMarkers();
    m_partnerList->setDataProvider(records);
}

// Area reads after a pan ---------------------------------------------------------------

void MapView::onMoved()
{
    stopAreaTimer();
    if (!m_oePartner->busy())
        platform::callLater(this, [this] { startAreaTimer(); });
    else
        m_areaPending = true;
    platform::KeyValueStore& store = p();
    store.setProperty(QString::fromLatin1(boundsKey), boundsToJson(m_mapDisplay->bounds()));
    store.save();
}

void MapView::startAreaTimer()
{
    // A later step may have scheduled its own start in the same frame.
    stopAreaTimer();
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("areaTimer"));
    timer->setSingleShot(true);
    timer->setInterval(kAreaReadDelayMs);
    connect(timer, &QTimer::timeout, this, &MapView::onAreaTimer);
    // Remembered so that the next move can cancel it. At most one timer is held here at a time.
    m_timer = timer;
    timer->start();
}

void MapView::stopAreaTimer()
{
    if (!m_timer)
        return;
    // The member is cleared first, so a second call finds nothing to stop. Disconnecting keeps a
    // late timeout from reaching this view, and deleteLater is needed because onAreaTimer calls
    // this from within the timer's own signal.
    QTimer* timer = m_timer;
    m_timer = nullptr;
    timer->stop();
    timer->disconnect(this);
    timer->deleteLater();
}

void MapView::onAreaTimer()
{
    stopAreaTimer();
    // The bounds are read inside the deferred call, so the search covers the area visible at that
    // moment.
    platform::callLater(this, [this] { searchPartnerByArea(m_mapDisplay->bounds()); });
}

// Keyword search ------------------------------------------------------------------------

void MapView::openSearchCallout()
{
    // Connected for the time the callout is open. The unique connection keeps a second opening
    // before a close from handling the result twice.
    connect(m_searchCallout, &SearchCallout::closed, this, &MapView::onSearchClosed, Qt::UniqueConnection);
    QWidget* owner = platform::MainWindow::instance();
    // The main window owns the callout when there is one; otherwise this view's own top-level
    // window does.
    m_searchCallout->open(owner ? owner : window(), true);
}

void MapView::onSearchClosed(bool commit, const QVariant& data)
{
    // Detached before the commit check, so a cancelled callout is released too. The next opening
    // connects again.
    disconnect(m_searchCallout, &SearchCallout::closed, this, &MapView::onSearchClosed);
    if (!commit)
        return;
    const QString keyword = data.toString();
    platform::callLater(this, [this, keyword] { searchPartner(keyword); });
}
