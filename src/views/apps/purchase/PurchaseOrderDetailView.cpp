/*
 * Edits one purchase order: creates it, lists its lines and leads through the steps that add or
 * change a line. currentState names the page shown, and setCurrentState lets nothing but "new"
 * through until m_orderInfo holds an id. Both writes are chains of requests driven by replies:
 * m_orderStep tells orderStepDone which answer has come while m_newOrder collects the values of
 * the order, and m_pendingLine carries a line through the header read and the product onchange to
 * writeLine. A failed step clears its marker, so the user can start again. Entering "list" reads
 * the lines anew, which is how a finished write becomes visible.
 */
#include "views/apps/purchase/PurchaseOrderDetailView.h"

#include "DisplayText.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/DataGrid.h"
#include "components/KeypadInput.h"
#include "components/MobileM2OInput.h"
#include "components/SearchInput.h"
#include "components/ServiceBusyFeedback.h"
#include "components/ZBarScanButton.h"
#include "components/buttons/BaseButton.h"
#include "odoo/OdooVersions.h"
#include "odoo/models/OdooField.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/services/dataset/OdooDatasetDelete.h"
#include "odoo/services/dataset/OdooDatasetOnChange.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "platform/CallLater.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonValue.h"
#include "platform/Units.h"
#include "views/TapLabel.h"
#include "views/apps/purchase/PurchaseCells.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

using purchasecells::numberText;
using purchasecells::pairId;
using purchasecells::pairName;
using purchasecells::styleGrid;
using purchasecells::uiText;

namespace {

// These names are the states and also the keys of m_pageOf; addPage derives each page's object
// name from them, so "qty" gives "qtyPage".
const QString kNew = QStringLiteral("new");
const QString kList = QStringLiteral("list");
const QString kProduct = QStringLiteral("product");
const QString kQty = QStringLiteral("qty");
const QString kPrice = QStringLiteral("price");
const QString kMisc = QStringLiteral("misc");

const QString kOrderModel = QStringLiteral("purchase.order");
const QString kLineModel = QStringLiteral("purchase.order.line");

// The "value" of an on_change reply.
QJsonObject onChangeValue(const OdooService* service)
{
    // A reply without a result or value ends as an empty object, so callers can merge it or look
    // into it without a check of their own.
    return jsonv::get(jsonv::get(service->lastResultObject(), QStringLiteral("result")), QStringLiteral("value")).toObject();
}

// An id (or [id, name] pair) as a many2one value to send; false for none.
QJsonValue idValue(const QJsonValue& value)
{
    // The server takes false for an empty many2one: [7, "Name"] and 7 both give 7, while false, 0
    // and a missing value give false.
    const qint64 id = pairId(value);
    return id > 0 ? QJsonValue(id) : QJsonValue(false);
}

// The record a screen was pushed with; empty for anything else.
QJsonObject recordOf(const QVariant& data)
{
    // The exact type is compared as well, because canConvert is also true for types that merely
    // can be turned into an object. Other variants, such as a map, go through QJsonValue below.
    if (data.canConvert<QJsonObject>() && data.metaType() == QMetaType::fromType<QJsonObject>())
        return data.value<QJsonObject>();
    const QJsonValue value = QJsonValue::fromVariant(data);
    return value.isObject() ? value.toObject() : QJsonObject();
}

QJsonValue field(const QJsonValue& record, const char* name)
{
    return jsonv::get(record, QString::fromLatin1(name));
}

double numberOf(const QJsonValue& value)
{
    // What is no number becomes 0 here, so that a keypad is never given NaN or infinity.
    const double number = jsonv::toNumber(value);
    return std::isfinite(number) ? number : 0;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    // Plain text is set because product names come from the server: a name holding "<b>" is shown
    // as typed and not read as markup.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Members are initialised in the order of their declaration, so m_wizardBar must stay declared
// ahead of m_prevBtn and m_nextBtn, which take it as their parent. The controls made without a
// parent here get one when the layouts below add them to a page.
PurchaseOrderDetailView::PurchaseOrderDetailView(QWidget* parent)
    : OdooAppView(parent)
    , m_oeLines(new OdooDataset(this))
    , m_oeProduct(new OdooDataset(this))
    , m_oeCreateLine(new OdooDatasetCreate(this))
    , m_oeCreateNew(new OdooDatasetCreate(this))
    , m_oeSaveLine(new OdooDatasetSave(this))
    , m_oeDeleteLine(new OdooDatasetDelete(this))
    , m_oeOrderOnChange(new OdooDatasetOnChange(this))
    , m_oeWarehouse(new OdooDataset(this))
    , m_oeOrderDefaults(new OdooDatasetDefaultGet(this))
    , m_oeOrderHeader(new OdooDataset(this))
    , m_oeLineOnChange(new OdooDatasetOnChange(this))
    , m_pages(new QStackedWidget(this))
    , m_list(new DataGrid)
    , m_addBtn(new BaseButton(uiText("purchase.addLine")))
    , m_productSearchInput(new SearchInput)
    , m_scanBtn(new ZBarScanButton)
    , m_productList(new DataGrid)
    , m_keypadQtyInput(new KeypadInput)
    , m_keypadPriceInput(new KeypadInput)
    , m_datePlannedInput(new QDateEdit)
    , m_supplierField(new OdooField(QStringLiteral("partner_id"), uiText("purchase.supplier"), QStringLiteral("many2one"),
                                    QString(), QStringLiteral("res.partner"), this))
    , m_supplierInput(new MobileM2OInput)
    , m_confirmCreateBtn(new BaseButton(uiText("purchase.confirmCreate")))
    , m_inventoryLineBtn(new BaseButton(uiText("purchase.lines"), this))
    , m_wizardBar(new QWidget(this))
    , m_prevBtn(new BaseButton(m_wizardBar))
    , m_nextBtn(new BaseButton(m_wizardBar))
    , m_titleGroup(new TapLabel(QString(), this))
    , m_busyIndicator(new BusyIndicatorWithStatus(this))
{
    m_oeLines->setObjectName(QStringLiteral("oeLines"));
    m_oeProduct->setObjectName(QStringLiteral("oeProduct"));
    m_oeCreateLine->setObjectName(QStringLiteral("oeCreateLine"));
    m_oeCreateNew->setObjectName(QStringLiteral("oeCreateNew"));
    m_oeSaveLine->setObjectName(QStringLiteral("oeSaveLine"));
    m_oeDeleteLine->setObjectName(QStringLiteral("oeDeleteLine"));
    m_oeOrderOnChange->setObjectName(QStringLiteral("oeOrderOnChange"));
    m_oeWarehouse->setObjectName(QStringLiteral("oeWarehouse"));
    m_oeOrderDefaults->setObjectName(QStringLiteral("oeOrderDefaults"));
    m_oeOrderHeader->setObjectName(QStringLiteral("oeOrderHeader"));
    m_oeLineOnChange->setObjectName(QStringLiteral("oeLineOnChange"));
    m_list->setObjectName(QStringLiteral("list"));
    m_addBtn->setObjectName(QStringLiteral("addBtn"));
    m_productSearchInput->setObjectName(QStringLiteral("productSearchInput"));
    m_productSearchInput->setPlaceholderText(uiText("purchase.productSearch"));
    m_scanBtn->setObjectName(QStringLiteral("scanBtn"));
    m_scanBtn->setInputControl(m_productSearchInput);
    m_productList->setObjectName(QStringLiteral("productList"));
    m_keypadQtyInput->setObjectName(QStringLiteral("keypadQtyInput"));
    m_keypadPriceInput->setObjectName(QStringLiteral("keypadPriceInput"));
    m_datePlannedInput->setObjectName(QStringLiteral("datePlannedInput"));
    m_supplierInput->setObjectName(QStringLiteral("supplierInput"));
    m_confirmCreateBtn->setObjectName(QStringLiteral("confirmCreateBtn"));
    m_inventoryLineBtn->setObjectName(QStringLiteral("inventoryLineBtn"));
    m_prevBtn->setObjectName(QStringLiteral("prevBtn"));
    m_nextBtn->setObjectName(QStringLiteral("nextBtn"));
    m_titleGroup->setObjectName(QStringLiteral("titleGroup"));
    m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    m_list->setAccessibleName(uiText("purchase.lineList"));
    m_productList->setAccessibleName(uiText("purchase.productList"));

    styleGrid(m_list);
    styleGrid(m_productList);
    m_list->setColumns({
        {uiText("purchase.column.product"), [](const QJsonValue& l) { return pairName(field(l, "product_id")); }},
        {uiText("purchase.column.qty"), [this](const QJsonValue& l) { return numberText(nf, field(l, "product_qty")); },
         Qt::AlignRight | Qt::AlignVCenter},
        {uiText("purchase.column.uom"), [](const QJsonValue& l) { return pairName(field(l, "product_uom")); }},
        {uiText("purchase.column.price"), [this](const QJsonValue& l) { return numberText(nf, field(l, "price_unit")); },
         Qt::AlignRight | Qt::AlignVCenter},
        {uiText("purchase.column.subtotal"),
         [this](const QJsonValue& l) { return numberText(nf, field(l, "price_subtotal")); }, Qt::AlignRight | Qt::AlignVCenter},
    });
    m_productList->setColumns({
        {uiText("purchase.column.name"), [](const QJsonValue& p) { return displayText(field(p, "name_template")); }},
        {uiText("purchase.column.code"), [](const QJsonValue& p) { return displayText(field(p, "default_code")); }},
        {uiText("purchase.column.onHand"), [this](const QJsonValue& p) { return numberText(nf, field(p, "qty_available")); },
         Qt::AlignRight | Qt::AlignVCenter},
        {uiText("purchase.column.forecast"), [this](const QJsonValue& p) { return numberText(nf, field(p, "virtual_available")); },
         Qt::AlignRight | Qt::AlignVCenter},
    });

    // Today is the date in the user's zone. At 23:30 UTC on 4 March a user one hour ahead already
    // has 5 March, and that is the date the picker starts with.
    const QDate today = platform::now().toTimeZone(platform::timeZone()).date();
    m_datePlannedInput->setCalendarPopup(false);
    m_datePlannedInput->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    m_datePlannedInput->setDate(today);
    m_datePlannedInput->setMinimumHeight(platform::dpi(platform::sizes::kControlHeight));

    m_supplierInput->setOeFieldInfo(m_supplierField);
    m_supplierInput->setOeName(QStringLiteral("partner_id"));
    m_supplierInput->setPrompt(uiText("purchase.supplier"));
    // Limits the choice to partners the server marks as suppliers.
    m_supplierInput->setSuperDomain({QJsonArray{QStringLiteral("supplier"), QStringLiteral("="), true}});

    const int margin = platform::dpi(10);
    // Makes the product heading of a wizard page and records it in m_productNameLabels, through
    // which setCurrentProductName changes the headings of all the steps together.
    auto productName = [this, margin](QWidget* page) {
        QLabel* label = caption(QString(), page);
        label->setObjectName(QStringLiteral("productName"));
        QFont big = label->font();
        big.setBold(true);
        label->setFont(big);
        m_productNameLabels << label;
        return label;
    };

    // "new"
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(margin, margin, margin, margin);
        column->addWidget(m_supplierInput);
        column->addWidget(m_confirmCreateBtn);
        column->addStretch(1);
        addPage(kNew, page);
    }
    // "list"
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_list, 1);
        column->addWidget(m_addBtn);
        addPage(kList, page);
    }
    // "product"
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* searchRow = new QHBoxLayout;
        searchRow->setContentsMargins(margin, margin, margin, 0);
        searchRow->addWidget(m_productSearchInput, 1);
        searchRow->addWidget(m_scanBtn);
        column->addLayout(searchRow);
        column->addWidget(m_productList, 1);
        addPage(kProduct, page);
    }
    // "qty", "price", "misc"
    const std::pair<QString, QWidget*> steps[] = {
        {kQty, m_keypadQtyInput}, {kPrice, m_keypadPriceInput}, {kMisc, m_datePlannedInput}};
    const char* stepCaptions[] = {"purchase.step.qty", "purchase.step.price", "purchase.step.date"};
    // The three steps share one layout: product heading, caption, then the control. The keypads
    // take the free height (stretch 1), while the date field keeps its own and a stretch below it
    // holds it at the top.
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(margin, margin, margin, margin);
        column->addWidget(productName(page));
        column->addWidget(caption(uiText(stepCaptions[i]), page));
        // The cast gives null for the date field, so the large display line is built for the two
        // keypads alone. It starts with the keypad's present text, since textChanged reports later
        // changes and not the initial state.
        if (auto* keypad = qobject_cast<KeypadInput*>(steps[i].second)) {
            auto* display = caption(keypad->text(), page);
            display->setObjectName(QStringLiteral("keypadDisplay"));
            display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont big = display->font();
            big.setPixelSize(platform::dpi(28));
            display->setFont(big);
            connect(keypad, &KeypadInput::textChanged, display, &QLabel::setText);
            column->addWidget(display);
        }
        column->addWidget(steps[i].second, i < 2 ? 1 : 0);
        if (i == 2)
            column->addStretch(1);
        addPage(steps[i].first, page);
    }

    for (BaseButton* button : {m_prevBtn, m_nextBtn})
        button->setMinimumWidth(platform::dpi(110));
    auto* wizardRow = new QHBoxLayout(m_wizardBar);
    wizardRow->setContentsMargins(margin, 0, margin, margin);
    wizardRow->addWidget(m_prevBtn);
    wizardRow->addStretch(1);
    wizardRow->addWidget(m_nextBtn);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_pages, 1);
    column->addWidget(m_wizardBar);

    m_busyIndicator->hide();
    // Goes through services(), so a service added there is shown by the busy indicator without
    // further wiring.
    for (OdooService* service : services()) {
        connect(service, &OdooService::busyChanged, this, &PurchaseOrderDetailView::updateBusy);
        connect(service, &OdooService::statusChange, this, &PurchaseOrderDetailView::updateBusy);
    }

    // Replies.
    connect(m_oeLines, &OdooService::oeResult, this, [this] { m_list->setDataProvider(m_oeLines->records()); });
    connect(m_oeProduct, &OdooService::oeResult, this,
            [this] { m_productList->setDataProvider(m_oeProduct->records()); });
    // Going to the list is what reads the lines again after a create or a save; the grid is not
    // changed by hand.
    connect(m_oeCreateLine, &OdooService::oeResult, this, [this] { setCurrentState(kList); });
    connect(m_oeSaveLine, &OdooService::oeResult, this, [this] { setCurrentState(kList); });
    connect(m_oeDeleteLine, &OdooService::oeResult, this, [this] {
        m_list->clearSelection();
        // setCurrentState returns at once when the state is already "list" and would then read
        // nothing, so the deleted line would stay visible. In that case the read is started
        // directly.
        if (currentState() == kList)
            platform::callLater(this, [this] { getLines(); });
        else
            setCurrentState(kList);
    });
    connect(m_oeCreateNew, &OdooService::oeResult, this, [this] {
        const quint32 id = m_oeCreateNew->lastCreatedID();
        if (id == 0)
            return;
        // The id must be stored before the change of state, because setCurrentState refuses "list"
        // while there is no order. The header is emptied with it, since runLineOnChange takes a
        // filled one as belonging to the present order.
        m_orderInfo = QJsonObject{{QStringLiteral("id"), qint64(id)}};
        m_orderHeader = QJsonObject();
        setTitle(uiText("customapp.purchaseorder"));
        setCurrentState(kList);
    });
    // An order or a line that the server did not take, or a step before
    // them that failed: its reason; a line's step stays with what was typed.
    for (OdooService* service : std::initializer_list<OdooService*>{
             m_oeCreateNew, m_oeOrderOnChange, m_oeWarehouse, m_oeOrderDefaults, m_oeOrderHeader, m_oeLineOnChange,
             m_oeCreateLine, m_oeSaveLine})
        toastFailures(service, this);
    // The steps before the create: after a failed one the order is not
    // created.
    for (OdooService* step : std::initializer_list<OdooService*>{m_oeOrderOnChange, m_oeWarehouse, m_oeOrderDefaults}) {
        // createOrder does nothing while a step is set; clearing it on a failure lets the user try
        // again with another tap.
        auto stop = [this] { m_orderStep = OrderStep::None; };
        connect(step, &OdooService::oeError, this, stop);
        connect(step, &OdooService::fault, this, stop);
    }
    // The three services end in the same method, which tells them apart by m_orderStep and not by
    // the sender. The call is deferred, so the next request starts after this signal has been
    // handled.
    connect(m_oeOrderOnChange, &OdooService::oeResult, this, [this] { platform::callLater(this, [this] { orderStepDone(); }); });
    connect(m_oeWarehouse, &OdooService::oeResult, this, [this] { platform::callLater(this, [this] { orderStepDone(); }); });
    connect(m_oeOrderDefaults, &OdooService::oeResult, this, [this] { platform::callLater(this, [this] { orderStepDone(); }); });
    // The line's steps before its write: the order's header, then the
    // product's onchange.
    connect(m_oeOrderHeader, &OdooService::oeResult, this, [this] {
        // The header is kept even when no line is waiting, ready for the next one. With a line
        // waiting, runLineOnChange runs a second time and now finds the header it asked for.
        m_orderHeader = m_oeOrderHeader->records().at(0).toObject();
        if (m_pendingLine)
            platform::callLater(this, [this] { runLineOnChange(); });
    });
    connect(m_oeLineOnChange, &OdooService::oeResult, this, [this] {
        // The reply is used only while a line is waiting; after a failure has dropped the line,
        // nothing is written.
        if (m_pendingLine)
            platform::callLater(this, [this] { writeLine(onChangeValue(m_oeLineOnChange)); });
    });
    for (OdooService* step : std::initializer_list<OdooService*>{m_oeOrderHeader, m_oeLineOnChange}) {
        // saveLine and createLine refuse to start while a line is pending. Dropping it on a
        // failure opens them again, with the page and the typed values unchanged.
        auto drop = [this] { m_pendingLine.reset(); };
        connect(step, &OdooService::oeError, this, drop);
        connect(step, &OdooService::fault, this, drop);
    }

    // Controls.
    connect(this, &platform::View::titleChanged, m_titleGroup, &QLabel::setText);
    // Before the order exists this tap has no effect, because setCurrentState turns "list" down.
    connect(m_titleGroup, &TapLabel::clicked, this, [this] { setCurrentState(kList); });
    connect(m_inventoryLineBtn, &BaseButton::clicked, this, [this] { setCurrentState(kList); });
    connect(m_addBtn, &BaseButton::clicked, this, [this] {
        // confirmLine takes a selected row as the line to update, so the selection has to go
        // before a new line is entered.
        m_list->clearSelection();
        setCurrentState(kProduct);
    });
    connect(m_list, &DataGrid::change, this, [this] {
        const QJsonValue line = m_list->selectedItem();
        // A change of the grid outside the "list" state must not restart the wizard and overwrite
        // what was typed.
        if (currentState() != kList || !line.isObject())
            return;
        const QJsonObject record = line.toObject();
        platform::callLater(this, [this, record] { openDetail(record); });
    });
    auto startSearch = [this] {
        const QString text = m_productSearchInput->text();
        platform::callLater(this, [this, text] { searchProduct(text); });
    };
    // Both ways of starting a search, the input's own request and the enter key, pass the text as
    // it was at that moment.
    connect(m_productSearchInput, &SearchInput::searchRequest, this, startSearch);
    connect(m_productSearchInput, &SearchInput::enter, this, startSearch);
    connect(m_productList, &DataGrid::change, this, [this] {
        const QJsonValue product = m_productList->selectedItem();
        if (!product.isObject())
            return;
        m_product = product.toObject();
        // Marks the product as picked by the user. saveLine needs this to tell a replacement from
        // the product the line already has.
        m_productChosen = true;
        setCurrentProductName(displayText(field(m_product, "name_template")));
        platform::callLater(this, [this] { promptQty(); });
    });
    connect(m_prevBtn, &BaseButton::clicked, this, &PurchaseOrderDetailView::goBack);
    connect(m_nextBtn, &BaseButton::clicked, this, &PurchaseOrderDetailView::goNext);
    connect(m_confirmCreateBtn, &BaseButton::clicked, this, &PurchaseOrderDetailView::createOrder);

    setTitleContent({m_titleGroup});
    // Until the screen is complete.
    OdooAppView::setCurrentState(kNew);
    // The qualified call above goes to the base class and past this class's own setCurrentState,
    // so the page and the buttons are brought into line by hand. It comes last because applyState
    // needs the pages and the wizard bar built.
    applyState();
}

PurchaseOrderDetailView::~PurchaseOrderDetailView() = default;

QWidget* PurchaseOrderDetailView::addPage(const QString& state, QWidget* page)
{
    page->setObjectName(state + QStringLiteral("Page"));
    m_pages->addWidget(page);
    m_pageOf.insert(state, page);
    return page;
}

QWidget* PurchaseOrderDetailView::currentPage() const
{
    return m_pages->currentWidget();
}

void PurchaseOrderDetailView::onCreationComplete()
{
    OdooAppView::onCreationComplete();
    const QJsonObject record = recordOf(data());
    // Data without a usable id counts as no order at all, so m_orderInfo is either empty or holds
    // a valid id.
    if (pairId(field(record, "id")) > 0) {
        m_orderInfo = record;
        setTitle(uiText("customapp.purchaseorder") + QStringLiteral(": ") + displayText(field(record, "name")));
    }
    // With an order this shows the list and reads its lines. Without one it is refused, the view
    // stays on "new", and newView then sets the title for creating.
    setCurrentState(kList);
    if (m_orderInfo.isEmpty())
        platform::callLater(this, [this] { newView(); });
}

void PurchaseOrderDetailView::newView()
{
    setTitle(uiText("button.createnew") + QLatin1Char(' ') + uiText("customapp.purchaseorder"));
    setCurrentState(kNew);
}

// An unchanged name returns early and emits nothing, so currentProductNameChanged stands for a
// real change.
void PurchaseOrderDetailView::setCurrentProductName(const QString& name)
{
    if (name == m_currentProductName)
        return;
    m_currentProductName = name;
    for (QLabel* label : std::as_const(m_productNameLabels))
        label->setText(name);
    Q_EMIT currentProductNameChanged();
}

// States --------------------------------------------------------------------------------

bool PurchaseOrderDetailView::hasOrder() const
{
    return pairId(field(m_orderInfo, "id")) > 0;
}

void PurchaseOrderDetailView::setCurrentState(const QString& state)
{
    // Unknown names are ignored, and so is the current state; a caller that wants the lines read
    // again while on the list has to call getLines itself.
    if (!m_pageOf.contains(state) || state == currentState())
        return;
    // Lines belong to an order: none of their steps before it exists.
    if (state != kNew && !hasOrder())
        return;
    OdooAppView::setCurrentState(state);
    applyState();
    // The read belongs to entering the state, so back steps, finished writes and taps on the title
    // all show the server's present lines.
    if (state == kList)
        platform::callLater(this, [this] { getLines(); });
}

void PurchaseOrderDetailView::applyState()
{
    const QString state = currentState();
    if (QWidget* page = m_pageOf.value(state))
        m_pages->setCurrentWidget(page);
    // The action bar shows what the list names; the button stays hidden
    // on the line list.
    const QList<QWidget*> actions = state == kList || state == kNew ? QList<QWidget*>{}
                                                                     : QList<QWidget*>{m_inventoryLineBtn};
    if (state == kList || state == kNew)
        m_inventoryLineBtn->hide();
    // The action bar is set again only when its content differs; moving from "qty" to "price"
    // leaves it alone.
    if (actions != actionContent())
        setActionContent(actions);

    struct Step { const char* back; const char* next; };
    // The wizard pages with the resource keys of their button labels; a state missing here has no
    // wizard bar. "product" has no next label because picking a product leads on by itself. The
    // labels must match the moves in goBack and goNext, which are written out separately.
    static const QHash<QString, Step> steps{
        {kProduct, {"purchase.wizard.lines", nullptr}},
        {kQty, {"purchase.wizard.product", "purchase.wizard.price"}},
        {kPrice, {"purchase.wizard.qty", "purchase.wizard.date"}},
        {kMisc, {"purchase.wizard.price", "purchase.wizard.confirm"}},
    };
    const auto step = steps.constFind(state);
    const bool wizard = step != steps.constEnd();
    m_wizardBar->setVisible(wizard);
    m_prevBtn->setVisible(wizard && step->back);
    m_nextBtn->setVisible(wizard && step->next);
    if (wizard && step->back)
        m_prevBtn->setLabel(uiText(step->back));
    if (wizard && step->next)
        m_nextBtn->setLabel(uiText(step->next));
}

// Walks the chain list, product, qty, price, misc backwards. For a line opened from the list,
// "qty" also leads back to "product", where another product may be picked for it.
void PurchaseOrderDetailView::goBack()
{
    const QString state = currentState();
    if (state == kProduct)
        setCurrentState(kList);
    else if (state == kQty)
        setCurrentState(kProduct);
    else if (state == kPrice)
        setCurrentState(kQty);
    else if (state == kMisc)
        setCurrentState(kPrice);
}

void PurchaseOrderDetailView::goNext()
{
    const QString state = currentState();
    if (state == kQty)
        setCurrentState(kPrice);
    else if (state == kPrice)
        setCurrentState(kMisc);
    else if (state == kMisc)
        confirmLine();
}

// The line wizard ---------------------------------------------------------------------------

void PurchaseOrderDetailView::promptQty()
{
    // A newly picked product starts with quantity 0, also when an existing line with another
    // quantity is being edited.
    setCurrentState(kQty);
    m_keypadQtyInput->setText(QStringLiteral("0"));
    m_keypadQtyInput->setValue(0);
}

void PurchaseOrderDetailView::openDetail(const QJsonObject& line)
{
    // Forgets the product of an earlier pass. Otherwise saveLine could take it for a replacement
    // and move this line to that product.
    m_product = QJsonObject();
    m_productChosen = false;
    setCurrentState(kQty);
    setCurrentProductName(pairName(field(line, "product_id")));
    // The keypads start with the line's own numbers, so a user who changes the quantity alone
    // sends the old price back unchanged.
    m_keypadQtyInput->setValue(numberOf(field(line, "product_qty")));
    m_keypadPriceInput->setValue(numberOf(field(line, "price_unit")));
}

void PurchaseOrderDetailView::confirmLine()
{
    // The selected row decides between the two writes. The selection made by the tap that opened
    // the line must therefore last through the wizard, although the list page is hidden meanwhile.
    if (m_list->selectedIndex() >= 0)
        platform::callLater(this, [this] { saveLine(); });
    else
        createLine();
}

void PurchaseOrderDetailView::saveLine()
{
    const QJsonValue line = m_list->selectedItem();
    const qint64 id = pairId(field(line, "id"));
    // One line at a time: a second tap on confirm while the onchange is running is ignored, so the
    // line is not sent twice.
    if (id <= 0 || m_pendingLine)
        return;
    QJsonObject values{{QStringLiteral("product_qty"), m_keypadQtyInput->value()},
                       {QStringLiteral("price_unit"), m_keypadPriceInput->value()}};
    // Another product chosen for the line: the one shown is the one saved,
    // with the taxes and purchase unit the server's product onchange gives.
    const qint64 productId = pairId(field(m_product, "id"));
    // All three conditions are needed: a product was picked, it has an id, and it differs from the
    // line's own. Picking product 12 for a line that already has 12 falls through to the plain
    // save of quantity and price.
    if (m_productChosen && productId > 0 && productId != pairId(field(line, "product_id"))) {
        const qint64 uom = pairId(field(m_product, "uom_id"));
        values.insert(QStringLiteral("product_id"), productId);
        values.insert(QStringLiteral("name"), field(m_product, "name_template"));
        if (uom > 0)
            values.insert(QStringLiteral("product_uom"), uom);
        // The id above 0 marks an existing line, and writeLine chooses save over create by it. The
        // date is an argument for the onchange and not among the values to write; false stands for
        // no date.
        m_pendingLine = PendingLine{id, values, jsonv::truthy(field(line, "date_planned")) ? field(line, "date_planned") : QJsonValue(false)};
        runLineOnChange();
        return;
    }
    m_oeSaveLine->save(kLineModel, quint32(id), values);
}

void PurchaseOrderDetailView::createLine()
{
    const qint64 productId = pairId(field(m_product, "id"));
    // A line needs a product and an order to belong to, and must not overtake one that is still
    // pending.
    if (productId <= 0 || !hasOrder() || m_pendingLine)
        return;
    // The server takes dates in this form: 5 March 2014 is sent as "2014-03-05", whatever the
    // display format of the picker.
    df.setDateTimePattern(QStringLiteral("yyyy-MM-dd"));
    // Noon in the user's zone, which the formatter writes in, keeps the
    // calendar date of the spinner.
    const QDateTime planned(m_datePlannedInput->date(), QTime(12, 0), platform::timeZone());
    const qint64 uom = pairId(field(m_product, "uom_id"));
    const QString plannedText = df.format(planned);
    // Line id 0 stands for a line that does not exist yet. The product's stock unit is filled in
    // first and holds if the onchange names no unit. The planned date appears twice, once as a
    // value to write and once as an argument for the onchange.
    m_pendingLine = PendingLine{0,
                                QJsonObject{
                                    {QStringLiteral("order_id"), field(m_orderInfo, "id")},
                                    {QStringLiteral("name"), field(m_product, "name_template")},
                                    {QStringLiteral("product_id"), productId},
                                    {QStringLiteral("price_unit"), m_keypadPriceInput->value()},
                                    {QStringLiteral("product_qty"), m_keypadQtyInput->value()},
                                    {QStringLiteral("product_uom"), uom > 0 ? QJsonValue(uom) : QJsonValue(false)},
                                    {QStringLiteral("date_planned"), plannedText},
                                },
                                plannedText};
    runLineOnChange();
}

// Runs once or twice for a line: with no header at hand it asks for it and returns, and the reply
// calls it again. m_pendingLine keeps the values between the two runs.
void PurchaseOrderDetailView::runLineOnChange()
{
    if (!m_pendingLine)
        return;
    // The onchange takes the order's pricelist, supplier, date and fiscal
    // position: read once per order.
    if (m_orderHeader.isEmpty()) {
        m_oeOrderHeader->search_read(kOrderModel, orderHeaderFields(),
                                     QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), field(m_orderInfo, "id")}},
                                     1, 0);
        return;
    }
    const QJsonObject& values = m_pendingLine->values;
    // onchange_product_id(pricelist_id, product_id, qty, uom_id, partner_id,
    // date_order, fiscal_position_id, date_planned, name, price_unit): no
    // unit yet, so that the server gives the product's purchase unit.
    const QJsonArray args{idValue(m_orderHeader.value(QStringLiteral("pricelist_id"))),
                          values.value(QStringLiteral("product_id")),
                          values.value(QStringLiteral("product_qty")),
                          false,
                          idValue(m_orderHeader.value(QStringLiteral("partner_id"))),
                          m_orderHeader.value(QStringLiteral("date_order")),
                          idValue(m_orderHeader.value(QStringLiteral("fiscal_position"))),
                          m_pendingLine->datePlanned,
                          false,
                          false};
    m_oeLineOnChange->on_change(kLineModel, QStringLiteral("onchange_product_id"), quint32(m_pendingLine->lineId), args);
}

void PurchaseOrderDetailView::writeLine(const QJsonObject& onChange)
{
    if (!m_pendingLine)
        return;
    // The line is copied out before the reset destroys it. Resetting ahead of the request frees
    // saveLine and createLine for the next attempt even if the server refuses this one.
    const PendingLine line = *m_pendingLine;
    m_pendingLine.reset();
    QJsonObject values = line.values;
    // The taxes and the purchase unit are the server's; what the user typed
    // (quantity, price, date) stays.
    if (onChange.contains(QStringLiteral("taxes_id"))) {
        QJsonArray taxes;
        for (const QJsonValue& tax : onChange.value(QStringLiteral("taxes_id")).toArray())
            taxes.append(pairId(tax));
        // Command 6 replaces the whole set of linked records: taxes 3 and 5 are sent as [[6, 0,
        // [3, 5]]].
        values.insert(QStringLiteral("taxes_id"), QJsonArray{QJsonArray{6, 0, taxes}});
    }
    // A reply without a unit leaves the one already in values, if there is one.
    if (pairId(onChange.value(QStringLiteral("product_uom"))) > 0)
        values.insert(QStringLiteral("product_uom"), pairId(onChange.value(QStringLiteral("product_uom"))));
    if (line.lineId > 0)
        m_oeSaveLine->save(kLineModel, quint32(line.lineId), values);
    else
        m_oeCreateLine->create(kLineModel, values);
}

// Requests ------------------------------------------------------------------------------------

QJsonArray PurchaseOrderDetailView::lineFields()
{
    // Besides the grid's columns the id is read, which saveLine and deleteLine need to name the
    // line on the server.
    return {QStringLiteral("id"),          QStringLiteral("name"),       QStringLiteral("product_id"),
            QStringLiteral("product_qty"), QStringLiteral("product_uom"), QStringLiteral("price_unit"),
            QStringLiteral("price_subtotal")};
}

QJsonArray PurchaseOrderDetailView::productFields()
{
    // uom_id is not shown in the product grid; the picked record is kept in m_product, and the
    // line takes its first unit from there.
    return {QStringLiteral("id"),           QStringLiteral("name_template"), QStringLiteral("default_code"),
            QStringLiteral("qty_available"), QStringLiteral("virtual_available"), QStringLiteral("uom_id"),
            QStringLiteral("uom_po_id")};
}

QJsonArray PurchaseOrderDetailView::productDomain(const QString& text)
{
    // The "|" joins the two conditions, so the text may match either the name or the code.
    return {QStringLiteral("|"), QJsonArray{QStringLiteral("name_template"), QStringLiteral("ilike"), text},
            QJsonArray{QStringLiteral("default_code"), QStringLiteral("ilike"), text}};
}

void PurchaseOrderDetailView::getLines()
{
    const QJsonValue id = field(m_orderInfo, "id");
    if (pairId(id) <= 0)
        return;
    m_oeLines->search_read(kLineModel, lineFields(),
                           QJsonArray{QJsonArray{QStringLiteral("order_id"), QStringLiteral("="), id}}, 0, 0);
}

void PurchaseOrderDetailView::searchProduct(const QString& text)
{
    m_oeProduct->search_read(QStringLiteral("product.product"), productFields(), productDomain(text), kProductPageSize,
                             0);
}

QJsonArray PurchaseOrderDetailView::orderHeaderFields()
{
    // Apart from the id, these are the fields runLineOnChange passes on; an argument taken from
    // the order needs its field here.
    return {QStringLiteral("id"), QStringLiteral("partner_id"), QStringLiteral("pricelist_id"), QStringLiteral("date_order"),
            QStringLiteral("fiscal_position")};
}

void PurchaseOrderDetailView::createOrder()
{
    // A chain under way keeps m_orderStep set, so further taps do not start a second one or empty
    // m_newOrder while it is being filled.
    if (m_orderStep != OrderStep::None)
        return;
    // No version defaults what the supplier's onchange gives (its
    // pricelist; 6.1 its address) nor the destination: both are asked of the
    // server, as its own form does, before the create.
    m_newOrder = QJsonObject();
    if (m_supplierInput->selectedID() > 0) {
        const qint64 partner = qint64(m_supplierInput->selectedID());
        m_newOrder.insert(QStringLiteral("partner_id"), partner);
        // The step is set before the request goes out, so it is in place when the reply reaches
        // orderStepDone.
        m_orderStep = OrderStep::Partner;
        // The 0 stands in the place of the record id, as the order does not exist yet.
        m_oeOrderOnChange->on_change(kOrderModel, QStringLiteral("onchange_partner_id"), 0, QJsonArray{partner});
        return;
    }
    startDestination();
}

void PurchaseOrderDetailView::startDestination()
{
    // The server version decides how an order names its destination: by a picking type, whose
    // default is asked for, or by a warehouse, for which the first one found is taken.
    if (OdooVersions::purchaseDestination(m_oeCreateNew->serverVersion())
        == OdooVersions::PurchaseDestination::FromPickingType) {
        m_orderStep = OrderStep::PickingType;
        m_oeOrderDefaults->default_get(kOrderModel, QJsonArray{QStringLiteral("picking_type_id")});
    } else {
        m_orderStep = OrderStep::Warehouse;
        m_oeWarehouse->search_read(QStringLiteral("stock.warehouse"), QJsonArray{QStringLiteral("id")}, QJsonArray(), 1, 0);
    }
}

void PurchaseOrderDetailView::orderStepDone()
{
    const OrderStep step = m_orderStep;
    // The step is cleared first and set again by the branches that send another request. A branch
    // that breaks out of the switch thus leaves None behind and goes on to the create.
    m_orderStep = OrderStep::None;
    // Later replies win: a key the destination's onchange returns replaces the same key from the
    // supplier's.
    auto merge = [this](const QJsonObject& value) {
        for (auto it = value.begin(); it != value.end(); ++it)
            m_newOrder.insert(it.key(), it.value());
    };
    // In this switch return means that there is nothing more to do until another reply, and break
    // means that the values are complete and the order is created below.
    switch (step) {
    // A failure may have cleared the step between the reply and this deferred call; the chain then
    // ends without a create.
    case OrderStep::None:
        return;
    case OrderStep::Partner:
        merge(onChangeValue(m_oeOrderOnChange));
        startDestination();
        return;
    case OrderStep::Warehouse: {
        // With no records at(0) is undefined, and pairId turns that into 0, so an empty reply
        // needs no check of its own.
        const qint64 warehouse = pairId(field(m_oeWarehouse->records().at(0), "id"));
        if (warehouse > 0) {
            m_newOrder.insert(QStringLiteral("warehouse_id"), warehouse);
            // The supplier's and the destination's onchange share one service. The different step
            // is what tells their replies apart.
            m_orderStep = OrderStep::Destination;
            m_oeOrderOnChange->on_change(kOrderModel, QStringLiteral("onchange_warehouse_id"), 0, QJsonArray{warehouse});
            return;
        }
        break;
    }
    case OrderStep::PickingType: {
        // The defaults are read like a record list: the first entry holds picking_type_id, as an
        // id or as a pair.
        const qint64 type = pairId(field(m_oeOrderDefaults->records().at(0), "picking_type_id"));
        if (type > 0) {
            m_newOrder.insert(QStringLiteral("picking_type_id"), type);
            m_orderStep = OrderStep::Destination;
            m_oeOrderOnChange->on_change(kOrderModel, QStringLiteral("onchange_picking_type_id"), 0, QJsonArray{type});
            return;
        }
        break;
    }
    case OrderStep::Destination:
        merge(onChangeValue(m_oeOrderOnChange));
        break;
    }
    // Without a warehouse or picking type the create goes out as it is, and
    // the server's reason is shown.
    m_oeCreateNew->create(kOrderModel, m_newOrder);
}

void PurchaseOrderDetailView::deleteLine()
{
    const qint64 id = pairId(field(m_list->selectedItem(), "id"));
    // With no row selected the id is 0 and nothing is sent.
    if (id <= 0)
        return;
    m_oeDeleteLine->unlink(kLineModel, quint32(id));
}

// Busy indicator ------------------------------------------------------------------------------

QList<OdooService*> PurchaseOrderDetailView::services() const
{
    // The order counts: updateBusy shows the status of the first busy service in this list, so
    // when the lines and a save run together, the status is that of the lines.
    return {m_oeLines,         m_oeProduct,   m_oeCreateLine,    m_oeCreateNew,   m_oeSaveLine,    m_oeDeleteLine,
            m_oeOrderOnChange, m_oeWarehouse, m_oeOrderDefaults, m_oeOrderHeader, m_oeLineOnChange};
}

void PurchaseOrderDetailView::updateBusy()
{
    OdooService* running = nullptr;
    for (OdooService* service : services()) {
        if (service->busy()) {
            running = service;
            break;
        }
    }
    // The indicator follows all the services together: one that finishes while another still runs
    // does not hide it, because each signal searches the list again.
    m_busyIndicator->setBusy(running);
    m_busyIndicator->setStatus(running ? running->status() : QString());
    m_busyIndicator->setVisible(running);
    if (running) {
        m_busyIndicator->adjustSize();
        m_busyIndicator->move((width() - m_busyIndicator->width()) / 2, (height() - m_busyIndicator->height()) / 2);
        m_busyIndicator->raise();
    }
}

void PurchaseOrderDetailView::resizeEvent(QResizeEvent* event)
{
    OdooAppView::resizeEvent(event);
    // updateBusy centres the indicator when a service reports something; a resize or rotation
    // during a long request needs the same centring here.
    if (m_busyIndicator->isVisible())
        m_busyIndicator->move((width() - m_busyIndicator->width()) / 2, (height() - m_busyIndicator->height()) / 2);
}
