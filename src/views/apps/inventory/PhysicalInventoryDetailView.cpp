/*
 * Guides the counting of one inventory through four steps held as view states: its lines, a
 * location, a product and a quantity. setCurrentState() is the single way between them; it shows
 * the step's group and then lets onShowing() prepare it, which may send it on to another step. The
 * location and product chosen are simply the selections of their two lists, so those lists carry
 * the data from step to step. Each kind of request has its own service object, whose result
 * handler fills widgets or moves to the next step. confirmLine() writes the count, and a
 * successful write returns to the product step with the location kept.
 */
#include "views/apps/inventory/PhysicalInventoryDetailView.h"

#include "DisplayText.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/DataGrid.h"
#include "components/ItemList.h"
#include "components/KeypadInput.h"
#include "components/SearchInput.h"
#include "components/ServiceBusyFeedback.h"
#include "components/ZBarScanButton.h"
#include "components/buttons/BaseButton.h"
#include "itemrenderers/IconItemRenderer.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDelete.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Navigator.h"
#include "platform/Units.h"
#include "views/apps/inventory/InventoryTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QScroller>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

using inventorytexts::uiText;

namespace {

// A line grid that scrolls by pixels and follows a drag of the finger.
DataGrid* makeGrid(QWidget* parent, const QString& name)
{
    auto* grid = new DataGrid(parent);
    grid->setObjectName(name);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(grid->viewport(), QScroller::LeftMouseButtonGesture);
    return grid;
}

// These names are the states setCurrentState() accepts. A further step needs a name here, a place
// in that check, a group switched in applyState() and a branch in onShowing().
const QString kLines = QStringLiteral("inventorylines");
const QString kLocation = QStringLiteral("location");
const QString kScan = QStringLiteral("scan");
const QString kQty = QStringLiteral("qty");

const QString kLineModel = QStringLiteral("stock.inventory.line");

// Odoo sends a many2one as an [id, name] pair and as false when it is empty. [7, "Unit"] gives
// "Unit"; false or a bare number gives an empty text.
QString pairName(const QJsonValue& value)
{
    return jsonv::isM2OPair(value) ? jsonv::m2oName(value) : QString();
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Names from the server are shown literally. With QLabel's default format, a product name
    // holding something like "<b>" would be taken for rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

BaseButton* makeButton(QWidget* parent, const QString& name, const char* textKey)
{
    auto* button = new BaseButton(uiText(textKey), parent);
    button->setObjectName(name);
    return button;
}

// The id of a record or of a many2one pair; 0 for anything else.
quint32 idOf(const QJsonValue& value)
{
    // A negative id in a pair is raised to 0 before the cast, which would otherwise wrap it into a
    // large positive number. Callers treat 0 as having no record.
    if (jsonv::isM2OPair(value))
        return quint32(std::max(0, jsonv::m2oId(value)));
    return jsonv::toUInt32(jsonv::get(value, QStringLiteral("id")));
}

// The inventory id the screen is pushed with; 0 for none.
quint32 idFromData(const QVariant& data)
{
    if (!data.isValid() || data.isNull())
        return 0;
    bool ok = false;
    // Works for any variant Qt can turn into a number, so 12 and the text "12" both give 12, while
    // 12.5, 0, -3 and 4294967296 give 0. The range is tested before the cast because converting a
    // double outside the range of quint32 is undefined in C++.
    const double number = data.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < 1 || number > 4294967295.0 || number != std::floor(number))
        return 0;
    return quint32(number);
}

} // namespace

PhysicalInventoryDetailView::PhysicalInventoryDetailView(QWidget* parent)
    : OdooAppView(parent)
    , m_oeDetail(new OdooDatasetGet(this))
    , m_oeLines(new OdooDataset(this))
    , m_oeLocation(new OdooDataset(this))
    , m_oeProducts(new OdooDataset(this))
    , m_oeProductImage(new OdooDataset(this))
    , m_oePreviousLines(new OdooDataset(this))
    , m_oeCreateLine(new OdooDatasetCreate(this))
    , m_oeSaveLine(new OdooDatasetSave(this))
    , m_oeDeleteLine(new OdooDatasetDelete(this))
{
    m_oeDetail->setObjectName(QStringLiteral("oeDetail"));
    m_oeLines->setObjectName(QStringLiteral("oeLines"));
    m_oeLocation->setObjectName(QStringLiteral("oeLocation"));
    m_oeProducts->setObjectName(QStringLiteral("oeProducts"));
    m_oeProductImage->setObjectName(QStringLiteral("oeProductImage"));
    m_oePreviousLines->setObjectName(QStringLiteral("oePreviousLines"));
    m_oeCreateLine->setObjectName(QStringLiteral("oeCreateLine"));
    m_oeSaveLine->setObjectName(QStringLiteral("oeSaveLine"));
    m_oeDeleteLine->setObjectName(QStringLiteral("oeDeleteLine"));

    // Quantities arrive as floating point numbers and are shown without decimals: 12.0 appears as
    // "12". This affects the shown text; the number sent to the server comes from the keypad's
    // value.
    nf.setFractionalDigits(0);

    // The groups come before the build functions, which use them as parents for the widgets they
    // create.
    m_inventorylinesGroup = new QWidget(this);
    m_inventorylinesGroup->setObjectName(QStringLiteral("inventorylinesGroup"));
    m_locationGroup = new QWidget(this);
    m_locationGroup->setObjectName(QStringLiteral("locationGroup"));
    m_scanGroup = new QWidget(this);
    m_scanGroup->setObjectName(QStringLiteral("scanGroup"));
    m_qtyGroup = new QWidget(this);
    m_qtyGroup->setObjectName(QStringLiteral("qtyGroup"));
    buildLinesGroup();
    buildLocationGroup();
    buildScanGroup();
    buildQtyGroup();

    m_inventoryLineBtn = makeButton(this, QStringLiteral("inventoryLineBtn"), "inventory.lines");
    // Two ways back to the lines: this one sits in the action bar and stays there in every step,
    // the other sits below the step's group and is hidden while the lines are showing.
    m_linesBarBtn = makeButton(this, QStringLiteral("linesBarBtn"), "inventory.lines");
    m_busyIndicator = new BusyIndicatorWithStatus(this);
    m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    // The indicator lies over the middle of the page, so without this it would catch taps meant
    // for the rows and buttons under it.
    m_busyIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_busyIndicator->hide();

    auto* pages = new QVBoxLayout;
    pages->setContentsMargins(0, 0, 0, 0);
    // The four groups share one column with equal stretch. A layout gives hidden widgets no room,
    // so the one group that applyState() leaves visible fills the page, much as in a stacked
    // widget.
    for (QWidget* group : {m_inventorylinesGroup, m_locationGroup, m_scanGroup, m_qtyGroup})
        pages->addWidget(group, 1);
    pages->addWidget(m_inventoryLineBtn);
    auto* grid = new QGridLayout(this);
    const int margin = platform::dpi(platform::sizes::kPanelMargin);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->addLayout(pages, 0, 0);
    grid->addWidget(m_busyIndicator, 0, 0, Qt::AlignCenter);

    setActionContent({m_linesBarBtn});

    // A failure's reason stays on show until the next request starts.
    auto* feedback = new ServiceBusyFeedback(m_busyIndicator);
    // The element type is spelled out because the services are pointers to different classes, and
    // a plain braced list of mixed types would not compile.
    for (OdooService* service : std::initializer_list<OdooService*>{
             m_oeDetail, m_oeLines, m_oeLocation, m_oeProducts, m_oeProductImage, m_oePreviousLines, m_oeCreateLine,
             m_oeSaveLine, m_oeDeleteLine})
        feedback->follow(service);

    // Product search and product image both read product.product, and the lines and earlier lines
    // both read the line model. Separate service objects keep their answers from reaching the
    // wrong handler.
    connect(m_oeDetail, &OdooService::oeResult, this, &PhysicalInventoryDetailView::onHeaderResult);
    connect(m_oeLines, &OdooService::oeResult, this, &PhysicalInventoryDetailView::onLinesResult);
    connect(m_oeLocation, &OdooService::oeResult, this, &PhysicalInventoryDetailView::onLocationResult);
    connect(m_oeProducts, &OdooService::oeResult, this, &PhysicalInventoryDetailView::onProductsResult);
    connect(m_oeProductImage, &OdooService::oeResult, this, &PhysicalInventoryDetailView::onImageResult);
    connect(m_oePreviousLines, &OdooService::oeResult, this, &PhysicalInventoryDetailView::onPreviousLinesResult);
    // The row added by confirmLine() is now confirmed, so it is no longer pending and a later
    // failure cannot take it out of the list.
    connect(m_oeCreateLine, &OdooService::oeResult, this, [this] {
        m_pendingLine = QJsonObject();
        onLineWritten();
    });
    // A failed create can be reported through either signal. Should both arrive, the second call
    // finds no pending line and does nothing.
    connect(m_oeCreateLine, &OdooService::oeError, this, &PhysicalInventoryDetailView::onCreateFailed);
    connect(m_oeCreateLine, &OdooService::fault, this, &PhysicalInventoryDetailView::onCreateFailed);
    connect(m_oeSaveLine, &OdooService::oeResult, this, &PhysicalInventoryDetailView::onLineWritten);
    // The list is not edited locally on a delete; the row disappears when the lines are read
    // again, and stays if the delete fails.
    connect(m_oeDeleteLine, &OdooService::oeResult, this, [this] { readHeaderAndLines(); });

    // While the lines are already showing, setCurrentState() returns early, so a press of the
    // action bar button then does not read them again.
    connect(m_inventoryLineBtn, &BaseButton::clicked, this, [this] { setCurrentState(kLines); });
    connect(m_linesBarBtn, &BaseButton::clicked, this, [this] { setCurrentState(kLines); });

    // This has to come last: it sets the visibility of groups and buttons created above. The
    // inventory id is not known yet, so no request goes out from here.
    setCurrentState(kLines);
}

PhysicalInventoryDetailView::~PhysicalInventoryDetailView() = default;

// Building -----------------------------------------------------------------------------

void PhysicalInventoryDetailView::buildLinesGroup()
{
    QWidget* g = m_inventorylinesGroup;
    m_inventoryList = makeGrid(g, QStringLiteral("inventoryList"));
    m_inventoryList->addColumn(uiText("inventory.column.product"), &PhysicalInventoryDetailView::productLabel);
    m_inventoryList->addColumn(uiText("inventory.column.location"), &PhysicalInventoryDetailView::locationLabel);
    m_inventoryList->addColumn(
        uiText("inventory.column.qty"),
        [this](const QJsonValue& line) { return nf.format(jsonv::toNumber(jsonv::get(line, QStringLiteral("product_qty")))); },
        Qt::AlignRight | Qt::AlignVCenter);
    // The lambda needs this because the name of the unit field depends on the server version,
    // unlike the product and location columns, whose functions are static.
    m_inventoryList->addColumn(uiText("inventory.column.uom"), [this](const QJsonValue& line) { return unitLabel(line); });
    m_selectedLineProductDisplay = makeLabel(g, QStringLiteral("selectedLineProductDisplay"));
    m_selectedLineLocationDisplay = makeLabel(g, QStringLiteral("selectedLineLocationDisplay"));
    m_removeLineBtn = makeButton(g, QStringLiteral("removeLineBtn"), "inventory.remove");
    m_countBtn = makeButton(g, QStringLiteral("countBtn"), "inventory.count");

    auto* selected = new QVBoxLayout;
    selected->addWidget(m_selectedLineProductDisplay);
    selected->addWidget(m_selectedLineLocationDisplay);
    auto* row = new QHBoxLayout;
    row->addLayout(selected, 1);
    row->addWidget(m_removeLineBtn);
    auto* column = new QVBoxLayout(g);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_inventoryList, 1);
    column->addLayout(row);
    column->addWidget(m_countBtn);

    connect(m_inventoryList, &DataGrid::selectedIndexChanged, this, &PhysicalInventoryDetailView::onLineSelected);
    connect(m_removeLineBtn, &BaseButton::clicked, this, &PhysicalInventoryDetailView::removeLine);
    // Counting always aims at the product step. With no location chosen, onShowing() turns that
    // into the location step; on later rounds the earlier location still holds and the user goes
    // straight to products.
    connect(m_countBtn, &BaseButton::clicked, this, [this] { setCurrentState(kScan); });
}

void PhysicalInventoryDetailView::buildLocationGroup()
{
    QWidget* g = m_locationGroup;
    m_locationSearchInput = new SearchInput(g);
    m_locationSearchInput->setObjectName(QStringLiteral("locationSearchInput"));
    m_locationSearchInput->setPlaceholderText(uiText("inventory.locationPrompt"));
    m_locationSearchInput->setAccessibleName(m_locationSearchInput->placeholderText());
    m_locationScanBtn = new ZBarScanButton(g);
    m_locationScanBtn->setObjectName(QStringLiteral("locationScanBtn"));
    m_locationScanBtn->setInputControl(m_locationSearchInput);
    m_clearLocationSearchBtn = makeButton(g, QStringLiteral("clearLocationSearchBtn"), "inventory.clear");
    m_locationList = new ItemList(g);
    m_locationList->setObjectName(QStringLiteral("locationList"));
    m_locationList->setLabelFunction([](const QJsonValue& l) { return displayText(jsonv::get(l, QStringLiteral("name"))); });

    auto* row = new QHBoxLayout;
    row->addWidget(m_locationSearchInput, 1);
    row->addWidget(m_clearLocationSearchBtn);
    row->addWidget(m_locationScanBtn);
    auto* column = new QVBoxLayout(g);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeLabel(g, QStringLiteral("locationHeading"), uiText("inventory.chooseLocation")));
    column->addLayout(row);
    column->addWidget(m_locationList, 1);

    // The search runs a frame after the signal and reads the input's text at that point, so it
    // uses what the input holds then.
    auto search = [this] { platform::callLater(this, [this] { searchLocation(); }); };
    connect(m_locationSearchInput, &SearchInput::searchRequest, this, search);
    connect(m_locationSearchInput, &SearchInput::enter, this, search);
    connect(m_clearLocationSearchBtn, &BaseButton::clicked, this, [this] {
        platform::callLater(this, [this] {
            m_locationSearchInput->clear();
            m_locationSearchInput->setFocus();
        });
    });
    // The index is tested inside the deferred call since an answer arriving in between clears the
    // selection. Moving to the product step without a location would only lead back here.
    connect(m_locationList, &ItemList::change, this, [this] {
        platform::callLater(this, [this] {
            if (m_locationList->selectedIndex() >= 0)
                setCurrentState(kScan);
        });
    });
}

void PhysicalInventoryDetailView::buildScanGroup()
{
    QWidget* g = m_scanGroup;
    m_locationBtn = makeButton(g, QStringLiteral("locationBtn"), "inventory.location");
    m_searchInput = new SearchInput(g);
    m_searchInput->setObjectName(QStringLiteral("searchInput"));
    m_searchInput->setPlaceholderText(uiText("inventory.productPrompt"));
    m_searchInput->setAccessibleName(m_searchInput->placeholderText());
    m_productScanBtn = new ZBarScanButton(g);
    m_productScanBtn->setObjectName(QStringLiteral("productScanBtn"));
    m_productScanBtn->setInputControl(m_searchInput);
    m_clearProductSearchBtn = makeButton(g, QStringLiteral("clearProductSearchBtn"), "inventory.clear");
    m_productList = new ItemList(g);
    m_productList->setObjectName(QStringLiteral("productList"));
    m_productList->setLabelFunction([](const QJsonValue& p) { return displayText(jsonv::get(p, QStringLiteral("name_template"))); });
    m_productList->setItemRenderer([](QWidget* p) -> IconItemRenderer* {
        auto* row = new IconItemRenderer(p);
        row->setMessageFunction([](const QJsonValue& product) {
            const QString code = displayText(jsonv::get(product, QStringLiteral("default_code")));
            const QString ean = displayText(jsonv::get(product, QStringLiteral("ean13")));
            // If either code is missing, joining the two yields the other one alone, or an empty
            // text when both are missing. Two blanks separate them when both exist: "A12" and
            // "4001" give "A12  4001".
            if (code.isEmpty() || ean.isEmpty())
                return code + ean;
            return code + QStringLiteral("  ") + ean;
        });
        return row;
    });

    auto* row = new QHBoxLayout;
    row->addWidget(m_searchInput, 1);
    row->addWidget(m_clearProductSearchBtn);
    row->addWidget(m_productScanBtn);
    auto* column = new QVBoxLayout(g);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_locationBtn);
    column->addLayout(row);
    column->addWidget(m_productList, 1);

    auto search = [this] { platform::callLater(this, [this] { searchProduct(); }); };
    connect(m_searchInput, &SearchInput::searchRequest, this, search);
    connect(m_searchInput, &SearchInput::enter, this, search);
    connect(m_clearProductSearchBtn, &BaseButton::clicked, this, [this] {
        platform::callLater(this, [this] {
            m_searchInput->clear();
            m_searchInput->setFocus();
        });
    });
    connect(m_locationBtn, &BaseButton::clicked, this, [this] { setCurrentState(kLocation); });
    // Here the product is captured at once and passed along, so the image request concerns the row
    // that was tapped. Clearing the selection also changes the index, hence the test for a
    // negative one.
    connect(m_productList, &ItemList::change, this, [this] {
        if (m_productList->selectedIndex() < 0)
            return;
        const QJsonValue product = m_productList->selectedItem();
        platform::callLater(this, [this, product] { goToQty(product); });
    });
}

void PhysicalInventoryDetailView::buildQtyGroup()
{
    QWidget* g = m_qtyGroup;
    m_productImage = makeLabel(g, QStringLiteral("productImage"));
    // The size is fixed so that the layout does not shift when a picture arrives; onImageResult()
    // also scales the picture to this size.
    m_productImage->setFixedSize(platform::dpi(96), platform::dpi(96));
    m_productImage->setAlignment(Qt::AlignCenter);
    m_productDisplay = makeLabel(g, QStringLiteral("productDisplay"));
    m_productDisplay->setWordWrap(true);
    // This is a label that mirrors the keypad and cannot be typed into. The quantity itself is
    // held by m_keypadInput, and confirmLine() reads it there.
    m_qtyInput = makeLabel(g, QStringLiteral("qtyInput"), QStringLiteral("0"));
    m_qtyInput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = m_qtyInput->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    m_qtyInput->setFont(big);
    m_uomDisplay = makeLabel(g, QStringLiteral("uomDisplay"));
    m_previousScanList = makeGrid(g, QStringLiteral("previousScanList"));
    m_previousScanList->addColumn(uiText("inventory.column.counted"), [this](const QJsonValue& line) {
        return nf.format(jsonv::toNumber(jsonv::get(line, QStringLiteral("product_qty"))));
    }, Qt::AlignRight | Qt::AlignVCenter);
    m_previousScanList->addColumn(uiText("inventory.column.uom"), [this](const QJsonValue& line) { return unitLabel(line); });
    // The keypad gets a group of its own so that it can be hidden as a whole while the earlier
    // lines are looked through, without losing the value entered.
    m_keypadGroup = new QWidget(g);
    m_keypadGroup->setObjectName(QStringLiteral("keypadGroup"));
    m_keypadInput = new KeypadInput(m_keypadGroup);
    m_keypadInput->setObjectName(QStringLiteral("keypadInput"));
    auto* keypadColumn = new QVBoxLayout(m_keypadGroup);
    keypadColumn->setContentsMargins(0, 0, 0, 0);
    keypadColumn->addWidget(m_keypadInput);
    m_showKeypadBtn = makeButton(g, QStringLiteral("showKeypadBtn"), "inventory.showKeypad");
    m_hideKeypadBtn = makeButton(g, QStringLiteral("hideKeypadBtn"), "inventory.hideKeypad");
    m_changeLocationBtn = makeButton(g, QStringLiteral("changeLocationBtn"), "inventory.changeLocation");
    m_changeProductBtn = makeButton(g, QStringLiteral("changeProductBtn"), "inventory.changeProduct");
    m_confirmLineBtn = makeButton(g, QStringLiteral("confirmLineBtn"), "inventory.confirm");

    auto* head = new QHBoxLayout;
    head->addWidget(m_productImage);
    auto* names = new QVBoxLayout;
    names->addWidget(m_productDisplay);
    auto* qtyRow = new QHBoxLayout;
    qtyRow->addWidget(m_qtyInput, 1);
    qtyRow->addWidget(m_uomDisplay);
    names->addLayout(qtyRow);
    head->addLayout(names, 1);
    auto* keypadButtons = new QHBoxLayout;
    keypadButtons->addWidget(m_showKeypadBtn);
    keypadButtons->addWidget(m_hideKeypadBtn);
    auto* changeButtons = new QHBoxLayout;
    changeButtons->addWidget(m_changeLocationBtn);
    changeButtons->addWidget(m_changeProductBtn);
    auto* column = new QVBoxLayout(g);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(head);
    column->addWidget(m_previousScanList, 1);
    column->addWidget(m_keypadGroup);
    column->addLayout(keypadButtons);
    column->addLayout(changeButtons);
    column->addWidget(m_confirmLineBtn);

    connect(m_keypadInput, &KeypadInput::textChanged, this, [this](const QString& text) { m_qtyInput->setText(text); });
    // Choosing an earlier line has a second effect beyond filling the keypad: as long as it stays
    // selected, confirmLine() overwrites that line instead of creating another.
    connect(m_previousScanList, &DataGrid::change, this, &PhysicalInventoryDetailView::onPreviousLineChosen);
    connect(m_showKeypadBtn, &BaseButton::clicked, this, [this] { m_keypadGroup->setVisible(true); });
    connect(m_hideKeypadBtn, &BaseButton::clicked, this, [this] { m_keypadGroup->setVisible(false); });
    connect(m_changeLocationBtn, &BaseButton::clicked, this, [this] { setCurrentState(kLocation); });
    connect(m_changeProductBtn, &BaseButton::clicked, this, [this] { setCurrentState(kScan); });
    connect(m_confirmLineBtn, &BaseButton::clicked, this, &PhysicalInventoryDetailView::confirmLine);
}

// Start -----------------------------------------------------------------------------------

void PhysicalInventoryDetailView::onCreationComplete()
{
    // The id is taken here and not in the constructor because the data the screen was pushed with
    // is read through data() once creation is complete. Without a usable id there is nothing to
    // count, so the screen takes itself off the stack and sends no request.
    OdooAppView::onCreationComplete();
    m_inventoryId = idFromData(data());
    if (m_inventoryId == 0) {
        if (platform::Navigator* nav = navigator())
            nav->popView();
        return;
    }
    platform::callLater(this, [this] { readHeaderAndLines(); });
}

// States ----------------------------------------------------------------------------------

void PhysicalInventoryDetailView::setCurrentState(const QString& state)
{
    // Unknown names are refused, since applyState() would otherwise hide all four groups and leave
    // an empty page.
    if (state != kLines && state != kLocation && state != kScan && state != kQty)
        return;
    // Setting the current state again has no effect, which also keeps onShowing() from clearing
    // inputs or repeating reads within a step.
    if (state == currentState())
        return;
    // The order matters. onShowing() may call setCurrentState() again, as the product step does
    // without a location; the base class must know the new state by then, and nothing may follow
    // that would overwrite what the inner call has shown.
    OdooAppView::setCurrentState(state);
    applyState();
    onShowing(state);
}

void PhysicalInventoryDetailView::applyState()
{
    const QString state = currentState();
    m_inventorylinesGroup->setVisible(state == kLines);
    m_locationGroup->setVisible(state == kLocation);
    m_scanGroup->setVisible(state == kScan);
    m_qtyGroup->setVisible(state == kQty);
    m_inventoryLineBtn->setVisible(state != kLines);
}

void PhysicalInventoryDetailView::onShowing(const QString& state)
{
    if (state == kLines) {
        // The start reads once the screen has its inventory.
        if (m_inventoryId != 0)
            platform::callLater(this, [this] { readHeaderAndLines(); });
    } else if (state == kLocation) {
        // Each entry starts over with an empty search text, so the search below lists internal
        // locations whatever their names, up to kSearchLimit.
        m_locationSearchInput->clear();
        m_locationSearchInput->setFocus();
        platform::callLater(this, [this] { searchLocation(); });
    } else if (state == kScan) {
        // A line needs both a location and a product, so the product step cannot be entered
        // without a location. Refilling the location list drops its selection and therefore leads
        // here as well.
        if (m_locationList->selectedIndex() < 0) {
            setCurrentState(kLocation);
            return;
        }
        m_locationBtn->setText(displayText(jsonv::get(chosenLocation(), QStringLiteral("name"))));
        m_searchInput->setFocus();
    } else if (state == kQty) {
        // The label is set explicitly as well as the keypad. onPreviousLineChosen() may have left
        // formatted text in it, and a keypad that already reads "0" need not report a change.
        m_keypadInput->setText(QStringLiteral("0"));
        m_qtyInput->setText(m_keypadInput->text());
        // The texts come from the selection of the product list, so that selection has to be in
        // place before this state is entered; goToQty() relies on its callers for that.
        const QJsonValue product = chosenProduct();
        m_uomDisplay->setText(pairName(jsonv::get(product, QStringLiteral("uom_id"))));
        m_productDisplay->setText(displayText(jsonv::get(product, QStringLiteral("name_template"))));
        // The earlier lines shown belong to this product and location only:
        // a line of the product counted before must not be the one saved.
        m_previousScanList->setDataProvider(QJsonArray());
        platform::callLater(this, [this] { readPreviousLines(); });
    }
}

// Chosen rows -------------------------------------------------------------------------------

QJsonValue PhysicalInventoryDetailView::chosenLocation() const
{
    // Undefined stands for no choice. idOf() turns it into 0, which confirmLine() refuses.
    return m_locationList->selectedIndex() < 0 ? QJsonValue(QJsonValue::Undefined) : m_locationList->selectedItem();
}

QJsonValue PhysicalInventoryDetailView::chosenProduct() const
{
    return m_productList->selectedIndex() < 0 ? QJsonValue(QJsonValue::Undefined) : m_productList->selectedItem();
}

QJsonValue PhysicalInventoryDetailView::chosenPreviousLine() const
{
    return m_previousScanList->selectedItem();
}

// Row texts -----------------------------------------------------------------------------------

QString PhysicalInventoryDetailView::productLabel(const QJsonValue& line)
{
    return pairName(jsonv::get(line, QStringLiteral("product_id")));
}

QString PhysicalInventoryDetailView::locationLabel(const QJsonValue& line)
{
    const QJsonValue location = jsonv::get(line, QStringLiteral("location_id"));
    if (!jsonv::isM2OPair(location))
        return QString();
    // Keeps the last part of a location path: "WH / Stock / Shelf 1" splits into three parts, the
    // last being " Shelf 1", which is trimmed to "Shelf 1". A name without a slash is kept whole;
    // split() returns at least one part here, so last() has something to return.
    return jsonv::m2oName(location).split(QLatin1Char('/')).last().trimmed();
}

QString PhysicalInventoryDetailView::unitLabel(const QJsonValue& line) const
{
    return pairName(jsonv::get(line, uomField()));
}

QString PhysicalInventoryDetailView::imageField() const
{
    // The same function names the field in the request and in the answer, so readProductImage()
    // and onImageResult() agree on it for the connected version.
    return OdooVersions::productImageField(m_oeProductImage->serverVersion());
}

QString PhysicalInventoryDetailView::uomField() const
{
    // Used for showing a unit, for reading earlier lines and for creating a line. All three must
    // use the one name, or the unit column would stay empty or the create would name a field the
    // server lacks.
    return OdooVersions::inventoryLineUomField(m_oeLines->serverVersion());
}

// Lines step --------------------------------------------------------------------------------

void PhysicalInventoryDetailView::readHeaderAndLines()
{
    if (m_inventoryId == 0)
        return;
    // The two requests do not wait for each other, and the handlers may run in either order; one
    // touches the title, the other the lines.
    m_oeDetail->get(QStringLiteral("stock.inventory"), QJsonArray(), m_inventoryId);
    // The columns take product_id, location_id, product_qty and the field named by uomField() from
    // these records, so a field list put here must include them all. The id is needed too, for
    // removeLine().
    m_oeLines->search_read(kLineModel, QJsonArray(),
                           QJsonArray{QJsonArray{QStringLiteral("inventory_id"), QStringLiteral("="), double(m_inventoryId)}}, 0, 0);
}

void PhysicalInventoryDetailView::onHeaderResult()
{
    const QJsonArray records = m_oeDetail->records();
    if (records.isEmpty())
        return;
    // A missing name leaves the title as it was.
    const QJsonValue name = jsonv::get(records.first(), QStringLiteral("name"));
    if (jsonv::truthy(name))
        setTitle(jsonv::toText(name));
}

void PhysicalInventoryDetailView::onLinesResult()
{
    // The server's answer replaces the local copy completely, including rows confirmLine() added.
    // From then on those lines carry their ids and can be removed.
    m_lines = m_oeLines->records();
    m_inventoryList->setDataProvider(m_lines);
}

void PhysicalInventoryDetailView::onLineSelected()
{
    // Both labels are emptied first so that losing the selection does not leave the texts of the
    // former line. They show the full location name, where the grid shows just its last part.
    m_selectedLineProductDisplay->clear();
    m_selectedLineLocationDisplay->clear();
    const QJsonValue line = m_inventoryList->selectedItem();
    if (m_inventoryList->selectedIndex() < 0)
        return;
    m_selectedLineProductDisplay->setText(pairName(jsonv::get(line, QStringLiteral("product_id"))));
    m_selectedLineLocationDisplay->setText(pairName(jsonv::get(line, QStringLiteral("location_id"))));
}

void PhysicalInventoryDetailView::removeLine()
{
    if (m_inventoryList->selectedIndex() < 0)
        return;
    // A line counted since the last read has no id here yet.
    const quint32 id = idOf(m_inventoryList->selectedItem());
    if (id == 0)
        return;
    m_oeDeleteLine->unlink(kLineModel, id);
}

// Location step -------------------------------------------------------------------------------

void PhysicalInventoryDetailView::searchLocation()
{
    // Conditions listed one after another must all hold in an Odoo domain, so this finds internal
    // locations whose name contains the text, in upper or lower case.
    const QJsonArray domain{
        QJsonArray{QStringLiteral("usage"), QStringLiteral("="), QStringLiteral("internal")},
        QJsonArray{QStringLiteral("name"), QStringLiteral("ilike"), m_locationSearchInput->text()},
    };
    m_oeLocation->search_read(QStringLiteral("stock.location"), QJsonArray{QStringLiteral("name")}, domain, kSearchLimit, 0);
}

void PhysicalInventoryDetailView::onLocationResult()
{
    m_locationList->setDataProvider(m_oeLocation->records());
    m_locationList->setSelectedIndex(-1);
    // A single match is taken as the choice. Someone with just one internal location therefore
    // passes through this step without a tap, and a scanned name that fits one location leads
    // straight on.
    if (m_oeLocation->length() == 1 && m_locationList->count() > 0) {
        // The selection must come before the state change, because onShowing() sends the product
        // step back to the locations when none is selected.
        m_locationList->setSelectedIndex(0);
        setCurrentState(kScan);
    }
}

// Product step ----------------------------------------------------------------------------------

void PhysicalInventoryDetailView::searchProduct()
{
    const QString t = m_searchInput->text();
    // Odoo domains put operators in front, and each "|" joins two conditions. Three conditions
    // need two of them: with one "|" fewer, the last condition would have to hold in addition to
    // either of the others.
    const QJsonArray domain{
        QStringLiteral("|"),
        QStringLiteral("|"),
        QJsonArray{QStringLiteral("name_template"), QStringLiteral("ilike"), t},
        QJsonArray{QStringLiteral("ean13"), QStringLiteral("ilike"), t},
        QJsonArray{QStringLiteral("default_code"), QStringLiteral("ilike"), t},
    };
    // uom_id is not shown in the product list but is needed later, for the unit beside the
    // quantity and for the unit of a new line.
    const QJsonArray fields{QStringLiteral("id"), QStringLiteral("name_template"), QStringLiteral("default_code"),
                            QStringLiteral("ean13"), QStringLiteral("uom_id")};
    m_oeProducts->search_read(QStringLiteral("product.product"), fields, domain, kSearchLimit, 0);
}

void PhysicalInventoryDetailView::onProductsResult()
{
    m_productList->setDataProvider(m_oeProducts->records());
    m_productList->setSelectedIndex(-1);
    // One match, typically from a scanned code, goes directly to the quantity. With none or
    // several the user stays here to search again or pick a row.
    if (m_oeProducts->length() == 1 && m_productList->count() > 0) {
        m_productList->setSelectedIndex(0);
        goToQty(m_productList->selectedItem());
    }
}

void PhysicalInventoryDetailView::goToQty(const QJsonValue& product)
{
    // The image request uses the product passed in, while the texts and the earlier lines use the
    // list's selection; callers must make sure the two are the same product.
    readProductImage(product);
    setCurrentState(kQty);
}

void PhysicalInventoryDetailView::readProductImage(const QJsonValue& product)
{
    const QJsonArray domain{QJsonArray{QStringLiteral("id"), QStringLiteral("="), double(idOf(product))}};
    m_oeProductImage->search_read(QStringLiteral("product.product"), QJsonArray{imageField()}, domain, 1, 0);
}

void PhysicalInventoryDetailView::onImageResult()
{
    // The old picture goes first, so each early return below leaves the label empty instead of
    // showing another product.
    m_productImage->clear();
    const QJsonArray records = m_oeProductImage->records();
    if (records.isEmpty())
        return;
    const QJsonValue image = jsonv::get(records.first(), imageField());
    // Odoo sends false for an empty image field, so the value must be checked to be text before it
    // is decoded from base64.
    if (!image.isString() || image.toString().isEmpty())
        return;
    QPixmap picture;
    if (!picture.loadFromData(QByteArray::fromBase64(image.toString().toLatin1())))
        return;
    // The picture keeps its proportions inside the square label: in a label of 96 by 96 pixels, an
    // image of 200 by 100 becomes 96 by 48.
    m_productImage->setPixmap(
        picture.scaled(m_productImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Quantity step ---------------------------------------------------------------------------------

void PhysicalInventoryDetailView::readPreviousLines()
{
    // All three conditions must hold. Leaving out the location would offer counts made elsewhere,
    // and confirming one of them would overwrite the count of another place.
    const QJsonArray domain{
        QJsonArray{QStringLiteral("inventory_id"), QStringLiteral("="), double(m_inventoryId)},
        QJsonArray{QStringLiteral("product_id"), QStringLiteral("="), double(idOf(chosenProduct()))},
        QJsonArray{QStringLiteral("location_id"), QStringLiteral("="), double(idOf(chosenLocation()))},
    };
    m_oePreviousLines->search_read(kLineModel, QJsonArray{QStringLiteral("product_qty"), uomField()},
                                   domain, kSearchLimit, 0);
}

void PhysicalInventoryDetailView::onPreviousLinesResult()
{
    const QJsonArray records = m_oePreviousLines->records();
    m_previousScanList->setDataProvider(records);
    // With earlier counts on show the keypad makes room for them. Choosing one brings it back, and
    // so does the show button, for a count entered as a new line. An empty answer leaves the
    // keypad's visibility alone.
    if (!records.isEmpty())
        m_keypadGroup->setVisible(false);
}

void PhysicalInventoryDetailView::onPreviousLineChosen()
{
    if (m_previousScanList->selectedIndex() < 0)
        return;
    const double qty = jsonv::toNumber(jsonv::get(m_previousScanList->selectedItem(), QStringLiteral("product_qty")));
    // A quantity that is not a finite number is replaced by 0 before it reaches the keypad.
    m_keypadInput->setValue(std::isfinite(qty) ? qty : 0);
    // The label is written after the keypad's value because a change of the keypad's text copies
    // that text into the label; the formatted number has to be the last one written.
    m_qtyInput->setText(nf.format(m_keypadInput->value()));
    m_keypadGroup->setVisible(true);
}

void PhysicalInventoryDetailView::confirmLine()
{
    const double qty = m_keypadInput->value();
    // A selected earlier line is corrected, not added to: if it holds 5 and the keypad says 8, the
    // line becomes 8, not 13. The local lines stay unchanged until they are next read.
    if (m_previousScanList->selectedIndex() >= 0) {
        const quint32 id = idOf(m_previousScanList->selectedItem());
        // Checking for a running request keeps a second press from sending the same change again.
        if (id == 0 || m_oeSaveLine->busy())
            return;
        m_oeSaveLine->save(kLineModel, id, QJsonObject{{QStringLiteral("product_qty"), qty}});
        return;
    }
    const QJsonValue product = chosenProduct();
    const QJsonValue location = chosenLocation();
    const quint32 productId = idOf(product);
    const quint32 locationId = idOf(location);
    // Here a second press would do more than repeat a change: it would create a duplicate line and
    // so count the goods twice.
    if (productId == 0 || locationId == 0 || m_oeCreateLine->busy())
        return;
    const QJsonValue uom = jsonv::get(product, QStringLiteral("uom_id"));
    // Ids are sent as double because QJsonValue has no constructor for quint32 and the conversion
    // would be ambiguous; a double holds any 32-bit number exactly. A product without a unit sends
    // false, Odoo's form of an empty many2one.
    const QJsonObject values{
        {QStringLiteral("product_qty"), qty},
        {uomField(), jsonv::isM2OPair(uom) ? QJsonValue(double(idOf(uom))) : QJsonValue(false)},
        {QStringLiteral("inventory_id"), double(m_inventoryId)},
        {QStringLiteral("product_id"), double(productId)},
        {QStringLiteral("location_id"), double(locationId)},
    };
    m_oeCreateLine->create(kLineModel, values);
    // The line is shown before the server has answered, and a copy is remembered so that
    // onCreateFailed() can find and withdraw it.
    m_pendingLine = values;
    m_lines.append(values);
    m_inventoryList->setDataProvider(m_lines);
}

void PhysicalInventoryDetailView::onCreateFailed()
{
    // The server holds no such line: the local list drops it again (the
    // reason is on show in the busy indicator).
    if (m_pendingLine.isEmpty())
        return;
    // The search starts at the end, where the line was appended, and stops after one removal. If
    // the same product was counted twice as 5 in one place, two equal rows exist and the failure
    // of the second leaves one. Should the lines have been read again meanwhile, nothing matches
    // and the list stays as it is.
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        if (m_lines.at(i).toObject() == m_pendingLine) {
            m_lines.removeAt(i);
            m_inventoryList->setDataProvider(m_lines);
            break;
        }
    }
    m_pendingLine = QJsonObject();
}

void PhysicalInventoryDetailView::onLineWritten()
{
    // Runs after both a new and a corrected line. The location list is left untouched, so the next
    // product is counted at the same place.
    setCurrentState(kScan);
}
