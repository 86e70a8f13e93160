/*
 * Fills a grid with the purchase orders still in a quotation state and leads from it to a single
 * order. Coming on screen starts two reads, the labels of the order states and the list itself;
 * either reply may come first, so the label handler fills the grid again from the records already
 * held. Activation, typing in the search bar and committing a search all go through getList, whose
 * reply replaces the rows. A tapped row travels as a copied record to PurchaseOrderDetailView,
 * while the add button pushes that view without data.
 */
#include "views/apps/purchase/PurchaseOrderAppView.h"

#include "DisplayText.h"
#include "TimeUtils.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/DataGrid.h"
#include "components/SearchInput.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/SearchCallout.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCallKw.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "views/apps/purchase/PurchaseCells.h"
#include "views/apps/purchase/PurchaseOrderDetailView.h"

#include <QVBoxLayout>

using purchasecells::pairName;
using purchasecells::styleGrid;
using purchasecells::uiText;

namespace {

// A server date text without a time of day.
bool isDateOnly(const QString& text)
{
    // The colon of the clock time tells the two forms apart: "2014-03-05 10:30:00" has one,
    // "2014-03-05" has none.
    return !text.contains(QLatin1Char(':'));
}

} // namespace

PurchaseOrderAppView::PurchaseOrderAppView(QWidget* parent)
    : OdooAppView(parent)
    , m_oeList(new OdooDataset(this))
    , m_list(new DataGrid(this))
    , m_addBtn(new BaseButton(uiText("purchase.add"), this))
    , m_searchBtn(new SearchButton(this))
    , m_searchCallout(new SearchCallout(this))
    , m_busyIndicator(new BusyIndicatorWithStatus(this))
    , m_oeStates(new OdooDatasetCallKw(this))
{
    setTitle(uiText("purchase.orders"));
    m_oeStates->setObjectName(QStringLiteral("oeStates"));
    m_oeList->setObjectName(QStringLiteral("oeList"));
    m_list->setObjectName(QStringLiteral("list"));
    m_addBtn->setObjectName(QStringLiteral("addBtn"));
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    m_searchBtn->setAccessibleName(uiText("purchase.search"));
    m_searchCallout->setObjectName(QStringLiteral("searchCallout"));
    m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    m_list->setAccessibleName(uiText("purchase.orders"));

    styleGrid(m_list);
    // The date and state columns capture this because their texts depend on the view's formatter
    // and on m_stateLabels, which is looked up when a cell text is made and not when the columns
    // are set.
    m_list->setColumns({
        {uiText("purchase.column.number"), [](const QJsonValue& order) { return displayText(jsonv::get(order, QStringLiteral("name"))); }},
        {uiText("purchase.column.date"), [this](const QJsonValue& order) { return dateText(jsonv::get(order, QStringLiteral("date_order"))); }},
        {uiText("purchase.column.supplier"), [](const QJsonValue& order) { return pairName(jsonv::get(order, QStringLiteral("partner_id"))); }},
        {uiText("purchase.column.state"), [this](const QJsonValue& order) { return stateText(jsonv::get(order, QStringLiteral("state"))); }},
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_list, 1);
    column->addWidget(m_addBtn);

    // Floats over the grid while a read runs.
    m_busyIndicator->hide();
    // The size is adjusted before the move, since the status text changes the width that the
    // centring divides: a 300 wide view and a 100 wide indicator give x = 100.
    auto updateBusy = [this] {
        m_busyIndicator->setBusy(m_oeList->busy());
        m_busyIndicator->setStatus(m_oeList->status());
        m_busyIndicator->setVisible(m_oeList->busy());
        if (m_oeList->busy()) {
            m_busyIndicator->adjustSize();
            m_busyIndicator->move((width() - m_busyIndicator->width()) / 2, (height() - m_busyIndicator->height()) / 2);
            m_busyIndicator->raise();
        }
    };
    connect(m_oeList, &OdooService::busyChanged, this, updateBusy);
    connect(m_oeList, &OdooService::statusChange, this, updateBusy);
    connect(m_oeList, &OdooService::oeResult, this, [this] { m_list->setDataProvider(m_oeList->records()); });

    connect(m_searchBtn, &SearchButton::clicked, this,
            [this] { platform::callLater(this, [this] { openSearchCallout(); }); });
    connect(m_addBtn, &BaseButton::clicked, this, [this] {
        if (platform::Navigator* nav = navigator())
            nav->pushView(QString::fromLatin1(PurchaseOrderDetailView::className));
    });
    // The record is copied before the deferred call, so a read that replaces the rows in between
    // cannot change which order is opened.
    connect(m_list, &DataGrid::change, this, [this] {
        const QJsonValue order = m_list->selectedItem();
        if (!order.isObject())
            return;
        const QJsonObject record = order.toObject();
        platform::callLater(this, [this, record] { openOrder(record); });
    });
    connect(this, &platform::View::viewActivate, this, [this] {
        getStateLabels();
        getList(QStringLiteral("%"));
    });
    connect(m_oeStates, &OdooService::oeResult, this, &PurchaseOrderAppView::onStateLabels);

    setActionContent({m_searchBtn});
}

PurchaseOrderAppView::~PurchaseOrderAppView() = default;

QJsonArray PurchaseOrderAppView::orderFields()
{
    return {QStringLiteral("id"), QStringLiteral("date_order"), QStringLiteral("name"), QStringLiteral("partner_id"),
            QStringLiteral("state")};
}

QJsonArray PurchaseOrderAppView::orderDomain(OdooService::ServerVersion version, const QString& keyword)
{
    // The domain is in prefix form: "|" joins the two conditions after it, and the third is joined
    // to them by an implied "and". It reads (name like keyword or supplier like keyword) and state
    // in the quotation states; moving the state condition up into the first two would break that
    // grouping.
    return {
        QStringLiteral("|"),
        QJsonArray{QStringLiteral("name"), QStringLiteral("ilike"), keyword},
        QJsonArray{QStringLiteral("partner_id.name"), QStringLiteral("ilike"), keyword},
        QJsonArray{QStringLiteral("state"), QStringLiteral("in"), OdooVersions::quotationPurchaseStates(version)},
    };
}

void PurchaseOrderAppView::getStateLabels()
{
    // Labels once read are kept for the life of the view. After a failed or empty reply the hash
    // is still empty, so the next activation asks again.
    if (!m_stateLabels.isEmpty() || m_oeStates->busy())
        return;
    // The outer array is the argument list of fields_get and the inner one its first argument, the
    // names of the fields wanted.
    m_oeStates->call_kw(QStringLiteral("purchase.order"), QStringLiteral("fields_get"),
                        QJsonArray{QJsonArray{QStringLiteral("state")}}, QJsonValue::Undefined);
}

void PurchaseOrderAppView::onStateLabels()
{
    const QJsonValue result = jsonv::get(m_oeStates->lastResultObject(), QStringLiteral("result"));
    // The labels sit under result.state.selection as [key, label] pairs, for example ["draft",
    // "Request"]. A missing level gives an empty array here, and the loop then adds nothing.
    const QJsonValue selection = jsonv::get(jsonv::get(result, QStringLiteral("state")), QStringLiteral("selection"));
    QHash<QString, QString> labels;
    for (const QJsonValue& option : selection.toArray()) {
        const QJsonValue key = jsonv::at(option, 0);
        const QJsonValue label = jsonv::at(option, 1);
        if (key.isString() && label.isString())
            labels.insert(key.toString(), label.toString());
    }
    if (labels.isEmpty())
        return;
    m_stateLabels = labels;
    // The orders may have arrived before their labels; handing the same records to the grid again
    // makes it show the labels in place of the bare keys.
    m_list->setDataProvider(m_oeList->records());
}

QString PurchaseOrderAppView::stateText(const QJsonValue& value) const
{
    const QString state = displayText(value);
    // The key itself until the server named the states (or when it named
    // this one not).
    return m_stateLabels.value(state, state);
}

void PurchaseOrderAppView::getList(const QString& keyword)
{
    // The version is taken from the service at each read, because the set of quotation states
    // depends on the server.
    m_oeList->search_read(QStringLiteral("purchase.order"), orderFields(),
                          orderDomain(m_oeList->serverVersion(), keyword), kPageSize, 0);
}

QString PurchaseOrderAppView::dateText(const QJsonValue& value) const
{
    // The server sends false for an empty date, which is no string and gives an empty cell.
    if (!value.isString())
        return QString();
    const QString text = value.toString();
    const QDateTime moment = TimeUtils::parseDate(text);
    if (!moment.isValid())
        return QString();
    if (isDateOnly(text)) {
        // A date has no time of day to show.
        DateTimeFormatter dateOnly = df;
        // The time is switched off on a copy, so that df keeps its time style for the next value
        // that has one.
        dateOnly.setTimeStyle(DateTimeFormatter::Style::None);
        return dateOnly.format(moment);
    }
    return df.format(moment);
}

void PurchaseOrderAppView::openSearchCallout()
{
    // The callout is connected while it is open and disconnected in onSearchClosed. The unique
    // connection keeps a second opening without a close between from running each handler twice;
    // it works with member functions and not with lambdas, so these handlers must stay methods.
    connect(m_searchCallout, &SearchCallout::closed, this, &PurchaseOrderAppView::onSearchClosed, Qt::UniqueConnection);
    connect(m_searchCallout, &SearchCallout::searchRequest, this, &PurchaseOrderAppView::onSearchRequest,
            Qt::UniqueConnection);
    QWidget* owner = platform::MainWindow::instance();
    m_searchCallout->open(owner ? owner : window(), true);
}

void PurchaseOrderAppView::onSearchRequest()
{
    // The text is taken now and not in the deferred call, so the read uses the keyword that raised
    // this request even if typing goes on.
    const QString keyword = m_searchCallout->text();
    platform::callLater(this, [this, keyword] { getList(keyword); });
}

void PurchaseOrderAppView::onSearchClosed(bool commit, const QVariant& data)
{
    // Both connections are dropped before the commit test, so a cancelled search is detached as
    // well.
    disconnect(m_searchCallout, &SearchCallout::closed, this, &PurchaseOrderAppView::onSearchClosed);
    disconnect(m_searchCallout, &SearchCallout::searchRequest, this, &PurchaseOrderAppView::onSearchRequest);
    if (!commit)
        return;
    const QString keyword = data.toString();
    platform::callLater(this, [this, keyword] { getList(keyword); });
}

void PurchaseOrderAppView::openOrder(const QJsonObject& order)
{
    // The object is wrapped as a QJsonObject, a form the detail view's recordOf takes out again
    // unchanged.
    if (platform::Navigator* nav = navigator())
        nav->pushView(QString::fromLatin1(PurchaseOrderDetailView::className), QVariant::fromValue(order));
}
