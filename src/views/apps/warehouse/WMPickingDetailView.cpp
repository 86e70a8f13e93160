/*
 * Shows one stock picking's moves in a grid, lets the user enter how much of each to process and
 * change a move's source or destination, then sends the result to the server. Four widget groups
 * share one column, and the current state picks the visible one. The grid's item list is the
 * working copy: quantity edits and location choices are written back into its items, and the
 * progress figures and the final request are computed from them. Server replies arrive as signals,
 * so each multi-step exchange continues in the slot for its reply. Confirming takes one of two
 * routes by server version, and both end in the same service's reply, which closes the view.
 */
#include "views/apps/warehouse/WMPickingDetailView.h"

#include "DisplayText.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/DataGrid.h"
#include "components/KeypadInput.h"
#include "components/ZBarScanButton.h"
#include "components/buttons/BaseButton.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCallKw.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/Animations.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Navigator.h"
#include "platform/Units.h"
#include "views/apps/warehouse/WMProgressIndicator.h"
#include "views/apps/warehouse/WarehouseTexts.h"

#include <QByteArray>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace warehouse;

namespace {

// The state names double as the page selectors: setCurrentState ignores any other string, and
// applyState shows the group whose name matches.
const QString kList = QStringLiteral("list");
const QString kDetail = QStringLiteral("detail");
const QString kSrc = QStringLiteral("src");
const QString kDst = QStringLiteral("dst");

// This key is not among the fields getMoves asks for. onMovesResult adds it to each move, and it
// holds the quantity the user wants to process, next to the move's own quantity under m_qtyField.
const QString kMoveQty = QStringLiteral("product_move_qty");

// Full length of the progress animation in milliseconds. It goes through
// platform::Animations::duration first, and a result of zero or less makes summarize set the value
// directly.
constexpr int kEfxMs = 400;

// Plain text is forced because QLabel otherwise guesses the format, and a product or location name
// holding something like markup would be rendered instead of shown as written.
QLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QJsonValue field(const QJsonValue& record, const char* name)
{
    return jsonv::get(record, QString::fromLatin1(name));
}

// The slider works in whole units, up to the move's quantity rounded up.
int sliderPosition(double qty)
{
    // Non-finite, zero and negative quantities all give position 0, so nothing undefined reaches
    // the rounding below.
    if (!std::isfinite(qty) || qty <= 0)
        return 0;
    // The cap comes before the conversion because a double beyond int's range cannot be converted
    // meaningfully. Halves round away from zero: 2.4 gives 2 and 2.5 gives 3.
    return qty >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(std::lround(qty));
}

// The slider's end: the move's quantity rounded up.
int sliderMaximum(double qty)
{
    // Rounding up lets the slider reach past a fractional quantity: 2.2 becomes 3, where
    // sliderPosition alone would stop at 2 and leave the last part out of the slider's reach.
    return std::isfinite(qty) ? sliderPosition(std::ceil(qty)) : 0;
}

} // namespace

// Every service and widget is created here with this view as parent, and the layouts built later
// move the widgets into their groups. The animation needs m_progressIndicator as its target, so
// that member has to be initialised before m_efx.
WMPickingDetailView::WMPickingDetailView(QWidget* parent)
    : OdooAppView(parent)
    , m_oeList(new OdooDataset(this))
    , m_oeProductImage(new OdooDataset(this))
    , m_oeSrc(new OdooDataset(this))
    , m_oeDst(new OdooDataset(this))
    , m_oeSrcUpdate(new OdooDatasetSave(this))
    , m_oeDstUpdate(new OdooDatasetSave(this))
    , m_oeDoPartial(new OdooDatasetCallKw(this))
    , m_oeCosts(new OdooDataset(this))
    , m_oeCurrencies(new OdooDataset(this))
    , m_oeTransfer(new OdooDatasetCallKw(this))
    , m_list(new DataGrid(this))
    , m_confirmBtn(new BaseButton(uiText("warehouse.process"), this))
    , m_inventoryLineBtn(new BaseButton(uiText("warehouse.moves"), this))
    , m_listGroup(new QWidget(this))
    , m_productNameDisplay(valueLabel(this, QStringLiteral("productNameDisplay")))
    , m_productQtyDisplay(valueLabel(this, QStringLiteral("productQtyDisplay")))
    , m_productUOMDisplay(valueLabel(this, QStringLiteral("productUOMDisplay")))
    , m_productMoveQtyDisplay(valueLabel(this, QStringLiteral("productMoveQtyDisplay")))
    , m_productMoveUOMDisplay(valueLabel(this, QStringLiteral("productMoveUOMDisplay")))
    , m_productImage(valueLabel(this, QStringLiteral("productImage")))
    , m_qtySliderInput(new QSlider(Qt::Horizontal, this))
    , m_keypadInput(new KeypadInput(this))
    , m_keypadGroup(new QWidget(this))
    , m_sourceGroup(new QWidget(this))
    , m_destinationGroup(new QWidget(this))
    , m_sourceDisplay(valueLabel(this, QStringLiteral("sourceDisplay")))
    , m_destinationDisplay(valueLabel(this, QStringLiteral("destinationDisplay")))
    , m_confirmLineBtn(new BaseButton(uiText("warehouse.lineDone"), this))
    , m_srcSearchInput(new QLineEdit(this))
    , m_dstSearchInput(new QLineEdit(this))
    , m_srcList(new DataGrid(this))
    , m_dstList(new DataGrid(this))
    , m_srcScanBtn(new ZBarScanButton(this))
    , m_dstScanBtn(new ZBarScanButton(this))
    , m_srcCancelBtn(new BaseButton(uiText("warehouse.cancel"), this))
    , m_dstCancelBtn(new BaseButton(uiText("warehouse.cancel"), this))
    , m_progressIndicator(new WMProgressIndicator(this))
    , m_efx(new QPropertyAnimation(m_progressIndicator, "percent", this))
    , m_busy(new BusyIndicatorWithStatus(this))
{
    m_oeList->setObjectName(QStringLiteral("oeList"));
    m_oeProductImage->setObjectName(QStringLiteral("oeProductImage"));
    m_oeSrc->setObjectName(QStringLiteral("oeSrc"));
    m_oeDst->setObjectName(QStringLiteral("oeDst"));
    m_oeSrcUpdate->setObjectName(QStringLiteral("oeSrcUpdate"));
    m_oeDstUpdate->setObjectName(QStringLiteral("oeDstUpdate"));
    m_oeDoPartial->setObjectName(QStringLiteral("oeDoPartial"));
    m_oeCosts->setObjectName(QStringLiteral("oeCosts"));
    m_oeCurrencies->setObjectName(QStringLiteral("oeCurrencies"));
    m_oeTransfer->setObjectName(QStringLiteral("oeTransfer"));
    m_list->setObjectName(QStringLiteral("list"));
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_inventoryLineBtn->setObjectName(QStringLiteral("inventoryLineBtn"));
    m_listGroup->setObjectName(QStringLiteral("listGroup"));
    m_qtySliderInput->setObjectName(QStringLiteral("qtySliderInput"));
    m_keypadInput->setObjectName(QStringLiteral("keypadInput"));
    m_keypadGroup->setObjectName(QStringLiteral("keypadGroup"));
    m_sourceGroup->setObjectName(QStringLiteral("sourceGroup"));
    m_destinationGroup->setObjectName(QStringLiteral("destinationGroup"));
    m_confirmLineBtn->setObjectName(QStringLiteral("confirmLineBtn"));
    m_srcSearchInput->setObjectName(QStringLiteral("srcSearchInput"));
    m_dstSearchInput->setObjectName(QStringLiteral("dstSearchInput"));
    m_srcList->setObjectName(QStringLiteral("srcList"));
    m_dstList->setObjectName(QStringLiteral("dstList"));
    m_srcScanBtn->setObjectName(QStringLiteral("srcScanBtn"));
    m_dstScanBtn->setObjectName(QStringLiteral("dstScanBtn"));
    m_srcCancelBtn->setObjectName(QStringLiteral("srcCancelBtn"));
    m_dstCancelBtn->setObjectName(QStringLiteral("dstCancelBtn"));
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_efx->setObjectName(QStringLiteral("efx"));
    m_busy->setObjectName(QStringLiteral("busyIndicator"));
    m_srcScanBtn->setInputControl(m_srcSearchInput);
    m_dstScanBtn->setInputControl(m_dstSearchInput);
    m_srcSearchInput->setPlaceholderText(uiText("warehouse.sourceSearch"));
    m_dstSearchInput->setPlaceholderText(uiText("warehouse.destinationSearch"));

    // Each step bundles what one end of a move needs, so the search, choose and reply code is
    // written once for both ends. The field string is used both as the key in the move's JSON and
    // as the field name written to the server.
    m_src.field = QStringLiteral("location_id");
    m_src.search = m_oeSrc;
    m_src.save = m_oeSrcUpdate;
    m_src.list = m_srcList;
    m_src.input = m_srcSearchInput;
    m_src.display = m_sourceDisplay;
    m_dst.field = QStringLiteral("location_dest_id");
    m_dst.search = m_oeDst;
    m_dst.save = m_oeDstUpdate;
    m_dst.list = m_dstList;
    m_dst.input = m_dstSearchInput;
    m_dst.display = m_destinationDisplay;

    // The move grid.
    m_list->setColumns({
        {uiText("warehouse.column.product"),
         [](const QJsonValue& m) { return jsonv::m2oName(field(m, "product_id")); }},
        {uiText("warehouse.column.qty"), [this](const QJsonValue& m) { return qtyText(m); },
         Qt::AlignRight | Qt::AlignVCenter},
        {uiText("warehouse.column.moveQty"), [this](const QJsonValue& m) { return moveQtyText(m); },
         Qt::AlignRight | Qt::AlignVCenter},
        {uiText("warehouse.column.uom"), [](const QJsonValue& m) { return jsonv::m2oName(field(m, "product_uom")); }},
        {uiText("warehouse.column.source"), [](const QJsonValue& m) { return lastPathPiece(field(m, "location_id")); }},
        {uiText("warehouse.column.destination"),
         [](const QJsonValue& m) { return lastPathPiece(field(m, "location_dest_id")); }},
    });
    // Both location grids have the same single column. They are filled by different searches, so
    // each keeps its own records and selection.
    for (DataGrid* locations : {m_srcList, m_dstList}) {
        locations->setColumns({{uiText("warehouse.column.location"),
                                [](const QJsonValue& l) { return displayText(field(l, "name")); }}});
    }
    auto* listColumn = new QVBoxLayout(m_listGroup);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(m_list, 1);
    listColumn->addWidget(m_confirmBtn);

    m_detailGroup = buildDetailGroup();
    m_srcGroup = buildLocationGroup(QStringLiteral("srcGroup"), m_srcSearchInput, m_srcScanBtn, m_srcCancelBtn, m_srcList);
    m_dstGroup = buildLocationGroup(QStringLiteral("dstGroup"), m_dstSearchInput, m_dstScanBtn, m_dstCancelBtn, m_dstList);

    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    // All four groups get the same stretch in one column. With the other three hidden, the visible
    // one takes the whole height.
    for (QWidget* group : {m_listGroup, m_detailGroup, m_srcGroup, m_dstGroup})
        bodyColumn->addWidget(group, 1);

    auto* grid = new QGridLayout(this);
    const int margin = platform::dpi(6);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->addWidget(m_progressIndicator, 0, 0);
    grid->addWidget(body, 1, 0);
    grid->setRowStretch(1, 1);
    // The indicator goes in the same grid cell as the body, so it floats over the centre of the
    // page instead of taking a row of its own.
    grid->addWidget(m_busy, 1, 0, Qt::AlignCenter);
    // Lying on top of the body, the indicator would otherwise swallow taps meant for the widgets
    // beneath it.
    m_busy->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_busy->hide();
    updateProgressCaption();

    // The listed services share one indicator, so every busy change is passed on with the service
    // it came from. The image read and the two location searches are not in the list and run
    // without showing it.
    for (OdooService* service : processServices()) {
        connect(service, &OdooService::busyChanged, this, [this, service] { updateBusy(service); });
        // Status text is copied just while its service is busy. The text a failed step leaves
        // behind is shown by onPartialFailed instead.
        connect(service, &OdooService::statusChange, this, [this, service] {
            if (service->busy())
                m_busy->setStatus(service->status());
        });
    }
    connect(m_oeList, &OdooService::oeResult, this, &WMPickingDetailView::onMovesResult);
    connect(m_oeProductImage, &OdooService::oeResult, this, &WMPickingDetailView::onImageResult);
    connect(m_oeSrc, &OdooService::oeResult, this, [this] { m_srcList->setDataProvider(m_oeSrc->records()); });
    connect(m_oeDst, &OdooService::oeResult, this, [this] { m_dstList->setDataProvider(m_oeDst->records()); });

    // The pointers captured below point at the members m_src and m_dst, not at the loop variable,
    // so they stay valid as long as the view does.
    for (LocationStep* step : {&m_src, &m_dst}) {
        OdooDatasetSave* save = step->save;
        // Any reply ends the step; whether the server stored the location
        // decides what the move shows.
        connect(save, &OdooService::result, this, [this] { setCurrentState(kDetail); });
        // The outcome sits two levels down, in a `result` key inside the reply's `result`. Nothing
        // but a JSON true there counts as stored; a missing key, false or a number makes
        // onSaveReply put the former location back.
        connect(save, &OdooService::oeResult, this, [this, step, save] {
            const QJsonValue written = jsonv::get(jsonv::get(save->lastResultObject(), QStringLiteral("result")),
                                                  QStringLiteral("result"));
            onSaveReply(*step, written == QJsonValue(true));
        });
        connect(save, &OdooService::oeError, this, [this, step] { onSaveReply(*step, false); });
        connect(save, &OdooService::fault, this, [this, step] { onSaveReply(*step, false); });
        // textEdited fires for the user's typing but not for clear() or setText(), so emptying the
        // input in applyState does not start a search through here. The input is read when the
        // deferred call runs, so it searches the text as it stands then.
        connect(step->input, &QLineEdit::textEdited, this,
                [this, step] { platform::callLater(this, [this, step] { searchLocations(*step); }); });
        connect(step->list, &DataGrid::change, this,
                [this, step] { platform::callLater(this, [this, step] { chooseLocation(*step); }); });
    }
    connect(m_oeDoPartial, &OdooService::oeResult, this, &WMPickingDetailView::onPartialResult);
    connect(m_oeCosts, &OdooService::oeResult, this, &WMPickingDetailView::sendPartialWhenPriced);
    connect(m_oeCurrencies, &OdooService::oeResult, this, &WMPickingDetailView::sendPartialWhenPriced);
    connect(m_oeTransfer, &OdooService::oeResult, this, &WMPickingDetailView::onTransferCreated);
    // The element type is spelled out because the list mixes two service classes, from which the
    // compiler could not deduce a common type. Each failure passes its own service along, so the
    // message shown is that of the step that failed.
    for (OdooService* step : std::initializer_list<OdooService*>{m_oeDoPartial, m_oeCosts, m_oeCurrencies, m_oeTransfer}) {
        connect(step, &OdooService::oeError, this, [this, step] { onPartialFailed(step); });
        connect(step, &OdooService::fault, this, [this, step] { onPartialFailed(step); });
    }

    connect(m_list, &DataGrid::change, this, [this] { platform::callLater(this, [this] { openMove(); }); });
    connect(m_confirmBtn, &BaseButton::clicked, this,
            [this] { platform::callLater(this, [this] { confirmPicking(); }); });
    connect(m_inventoryLineBtn, &BaseButton::clicked, this, [this] { setCurrentState(kList); });
    // There is nothing to store at this point: setEditedMoveQty has already put each quantity
    // change into the move, so the button just leads back to the list.
    connect(m_confirmLineBtn, &BaseButton::clicked, this, [this] { setCurrentState(kList); });
    connect(m_srcCancelBtn, &BaseButton::clicked, this, [this] { setCurrentState(kDetail); });
    connect(m_dstCancelBtn, &BaseButton::clicked, this, [this] { setCurrentState(kDetail); });
    connect(m_qtySliderInput, &QSlider::valueChanged, this, &WMPickingDetailView::onSliderChanged);
    connect(m_keypadInput, &KeypadInput::valueChange, this, &WMPickingDetailView::onKeypadChanged);

    // Inside the constructor this virtual call resolves to this class's own override. The
    // services, widgets and groups it touches must exist by now, which is why it comes last.
    setCurrentState(kList);
}

WMPickingDetailView::~WMPickingDetailView()
{
    // The animation writes to m_progressIndicator, a child that is destroyed later, in the base
    // class destructor. Stopping it first keeps it from running into the teardown.
    m_efx->stop();
}

// Lays out the page for one move. The widgets already exist as children of the view; adding them
// to the group's layout moves them under the group, so hiding the group hides them all.
QWidget* WMPickingDetailView::buildDetailGroup()
{
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("detailGroup"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(platform::dpi(4));

    QFont big = m_productNameDisplay->font();
    big.setBold(true);
    big.setPixelSize(platform::dpi(18));
    m_productNameDisplay->setFont(big);
    m_productNameDisplay->setWordWrap(true);
    column->addWidget(m_productNameDisplay);

    auto* top = new QHBoxLayout;
    m_productImage->setFixedSize(platform::dpi(96), platform::dpi(96));
    m_productImage->setAlignment(Qt::AlignCenter);
    top->addWidget(m_productImage);
    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(uiText("warehouse.qty"), group), 0, 0);
    figures->addWidget(m_productQtyDisplay, 0, 1, Qt::AlignRight);
    figures->addWidget(m_productUOMDisplay, 0, 2);
    figures->addWidget(new QLabel(uiText("warehouse.moveQty"), group), 1, 0);
    figures->addWidget(m_productMoveQtyDisplay, 1, 1, Qt::AlignRight);
    figures->addWidget(m_productMoveUOMDisplay, 1, 2);
    top->addLayout(figures, 1);
    column->addLayout(top);

    // The slider cannot move until openMove gives it the selected move's range.
    m_qtySliderInput->setRange(0, 0);
    m_qtySliderInput->setSingleStep(1);
    // Qt's default page step is 10, which would jump over many quantities at once, so a page step
    // is made one unit like a single step.
    m_qtySliderInput->setPageStep(1);
    column->addWidget(m_qtySliderInput);

    auto* keypadColumn = new QVBoxLayout(m_keypadGroup);
    keypadColumn->setContentsMargins(0, 0, 0, 0);
    keypadColumn->addWidget(m_keypadInput);
    column->addWidget(m_keypadGroup, 1);

    const std::pair<QWidget*, QLabel*> places[] = {{m_sourceGroup, m_sourceDisplay},
                                                   {m_destinationGroup, m_destinationDisplay}};
    for (const auto& [place, display] : places) {
        auto* row = new QHBoxLayout(place);
        row->setContentsMargins(0, platform::dpi(4), 0, platform::dpi(4));
        // The loop serves both places, and the widget itself decides which caption goes with it.
        const char* caption = place == m_sourceGroup ? "warehouse.source" : "warehouse.destination";
        row->addWidget(new QLabel(uiText(caption), place));
        display->setParent(place);
        row->addWidget(display, 1);
        place->setCursor(Qt::PointingHandCursor);
        // A plain QWidget has no clicked signal, so the view watches the two rows' events and
        // turns a click into a state change in eventFilter.
        place->installEventFilter(this);
        column->addWidget(place);
    }
    column->addWidget(m_confirmLineBtn);
    return group;
}

// Builds the page for picking a location: the input with its scan and cancel buttons in a bar, and
// the results below taking the remaining height. It is called once for the source and once for the
// destination, with each end's own widgets.
QWidget* WMPickingDetailView::buildLocationGroup(const QString& name, QLineEdit* input, ZBarScanButton* scan,
                                                 BaseButton* cancel, DataGrid* list)
{
    auto* group = new QWidget(this);
    group->setObjectName(name);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(input, 1);
    bar->addWidget(scan);
    bar->addWidget(cancel);
    column->addLayout(bar);
    column->addWidget(list, 1);
    return group;
}

bool WMPickingDetailView::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_sourceGroup || watched == m_destinationGroup) && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click counts on release, with the left button and with the pointer still inside the
        // row, so pressing and then sliding off cancels it as on a normal button.
        if (mouse->button() == Qt::LeftButton && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
            setCurrentState(watched == m_sourceGroup ? kSrc : kDst);
            // Returning true marks the release as handled, and the row itself does not get it.
            return true;
        }
    }
    return OdooAppView::eventFilter(watched, event);
}

// States ---------------------------------------------------------------------------

void WMPickingDetailView::setCurrentState(const QString& state)
{
    if (state != kList && state != kDetail && state != kSrc && state != kDst)
        return;
    // Asking for the current state again does nothing, so applyState, with its cleared input and
    // new location search, runs on real changes.
    if (state == currentState())
        return;
    // The base has to store the state first, because applyState reads it back through
    // currentState().
    OdooAppView::setCurrentState(state);
    applyState();
}

// Brings the widgets in line with the current state: one visible group, the action bar's content,
// and the work that entering a page needs.
void WMPickingDetailView::applyState()
{
    const QString state = currentState();
    m_listGroup->setVisible(state == kList);
    m_detailGroup->setVisible(state == kDetail);
    m_srcGroup->setVisible(state == kSrc);
    m_dstGroup->setVisible(state == kDst);
    // The action bar shows what the screen lists: the button only away
    // from the list.
    if (state == kList) {
        setActionContent({});
        m_inventoryLineBtn->hide();
    } else {
        setActionContent({m_inventoryLineBtn});
        m_inventoryLineBtn->show();
    }
    if (state == kList) {
        m_list->redraw();
    } else if (state == kSrc || state == kDst) {
        LocationStep& step = state == kSrc ? m_src : m_dst;
        // The search text of an earlier visit is dropped, and a fresh search is queued at once, so
        // the grid does not wait for the first keystroke.
        step.input->clear();
        // Capturing step by reference is sound because it refers to the member m_src or m_dst, not
        // to something that ends with this method.
        platform::callLater(this, [this, &step] { searchLocations(step); });
    }
}

// Moves ----------------------------------------------------------------------------

void WMPickingDetailView::onCreationComplete()
{
    OdooAppView::onCreationComplete();
    const QVariant given = data();
    const QJsonObject picking = given.canConvert<QJsonObject>() ? given.value<QJsonObject>() : QJsonObject();
    // A picking without an id would read the moves that belong to none.
    if (!jsonv::truthy(picking.value(QStringLiteral("id"))))
        return;
    // An empty m_pickingData means that no picking is open: getMoves and confirmPicking both
    // return at once in that case.
    m_pickingData = picking;
    setTitle(displayText(picking.value(QStringLiteral("name"))) + QLatin1Char(' ')
             + displayText(picking.value(QStringLiteral("origin"))));
    setCurrentState(kList);
    platform::callLater(this, [this] { getMoves(); });
}

QJsonArray WMPickingDetailView::moves() const
{
    return m_list->dataProvider();
}

// Starts reading the picking's moves from the first page; onMovesResult asks for the following
// pages and fills the grid.
void WMPickingDetailView::getMoves()
{
    if (m_pickingData.isEmpty())
        return;
    // The quantity field's name depends on the server version. It is kept in a member because the
    // grid texts, the slider's range and the totals must all look up the same key in the records
    // this request brings.
    m_qtyField = OdooVersions::moveQtyField(m_oeList->serverVersion());
    const QJsonArray fields{QStringLiteral("name"),        QStringLiteral("product_id"), m_qtyField,
                            QStringLiteral("product_uom"), QStringLiteral("location_id"),
                            QStringLiteral("location_dest_id"), QStringLiteral("company_id")};
    const QJsonArray domain{QJsonArray{QStringLiteral("picking_id"), QStringLiteral("="),
                                       m_pickingData.value(QStringLiteral("id"))}};
    // The paging check compares each reply with this count, so a new read has to start from zero
    // or its first page could be taken for a page that brought nothing.
    m_movesRead = 0;
    m_oeList->search_read(QStringLiteral("stock.move"), fields, domain, kMovePage);
}

void WMPickingDetailView::onMovesResult()
{
    // The next page while the server holds more and the last page brought
    // some: a picking has as many moves as it has.
    const qsizetype read = m_oeList->records().size();
    // With 45 moves in pages of 20, the counts 20 and 40 each ask for more, and 45 ends the
    // reading. The second condition stops the loop when a page adds nothing although the server's
    // total is higher, which would otherwise repeat the request for ever.
    if (read < qsizetype(m_oeList->length()) && read > m_movesRead) {
        m_movesRead = read;
        m_oeList->readNext();
        return;
    }
    m_movesRead = read;
    QJsonArray moves;
    for (const QJsonValue& record : m_oeList->records()) {
        QJsonObject move = jsonv::toObject(record);
        // Each move starts with nothing to process, so a move the user never touches is left out
        // of the request. It also means that reading the moves again discards the quantities
        // entered so far.
        move.insert(kMoveQty, 0.0);
        moves.append(move);
    }
    m_list->setDataProvider(moves);
}

// Gives an empty cell when the quantity is missing or zero, unlike moveQtyText, which shows a zero
// because there it is a real entry.
QString WMPickingDetailView::qtyText(const QJsonValue& move) const
{
    const QJsonValue qty = jsonv::get(move, m_qtyField);
    if (!jsonv::truthy(qty))
        return {};
    return nf.format(jsonv::toNumber(qty));
}

// Tests for the key and not for its value, so 0 is formatted and the cell stays empty just for a
// value without that key.
QString WMPickingDetailView::moveQtyText(const QJsonValue& move) const
{
    if (!move.isObject() || !move.toObject().contains(kMoveQty))
        return {};
    return nf.format(jsonv::toNumber(field(move, "product_move_qty")));
}

// Fills the detail page from the selected move and then shows it. The product image is requested
// here as well but arrives later, so the page does not wait for it.
void WMPickingDetailView::openMove()
{
    const int index = m_list->selectedIndex();
    if (index < 0)
        return;
    const QJsonValue move = m_list->itemAt(index);
    const QString uom = jsonv::m2oName(field(move, "product_uom"));
    m_productNameDisplay->setText(jsonv::m2oName(field(move, "product_id")));
    m_productUOMDisplay->setText(uom);
    m_productMoveUOMDisplay->setText(uom);
    m_productQtyDisplay->setText(nf.format(jsonv::toNumber(jsonv::get(move, m_qtyField))));

    const double moveQty = jsonv::toNumber(field(move, "product_move_qty"));
    // Setting the inputs would otherwise look like user edits and write back into the move. The
    // flag makes onSliderChanged and onKeypadChanged return, and the blocker below also silences
    // the slider's own signals.
    m_filling = true;
    {
        const QSignalBlocker blocker(m_qtySliderInput);
        // The range must be set before the value, because QSlider clips a value to its present
        // range: with the end still at 3 from another move, a quantity of 8 would show as 3.
        m_qtySliderInput->setRange(0, sliderMaximum(jsonv::toNumber(jsonv::get(move, m_qtyField))));
        m_qtySliderInput->setValue(sliderPosition(moveQty));
    }
    // The keypad shows the quantity in its own form, which its keys can
    // extend and read back.
    m_keypadInput->setText(KeypadInput::format(moveQty));
    m_keypadInput->setValue(moveQty);
    m_filling = false;
    m_productMoveQtyDisplay->setText(m_keypadInput->text());

    m_sourceDisplay->setText(lastPathPiece(field(move, "location_id")));
    m_destinationDisplay->setText(lastPathPiece(field(move, "location_dest_id")));

    const int productId = jsonv::m2oId(field(move, "product_id"));
    m_imageField = OdooVersions::productImageField(m_oeProductImage->serverVersion());
    m_oeProductImage->search_read(QStringLiteral("product.product"), QJsonArray{m_imageField},
                                  QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), productId}}, 1);
    setCurrentState(kDetail);
}

void WMPickingDetailView::onImageResult()
{
    // The former picture goes first, so a product without an image, or with data that cannot be
    // decoded, shows an empty space instead of another product's picture.
    m_productImage->clear();
    const QJsonValue image = jsonv::get(jsonv::at(m_oeProductImage->records(), 0), m_imageField);
    // The server sends false for an empty image field, so anything but a non-empty string means
    // there is no picture.
    if (!image.isString() || image.toString().isEmpty())
        return;
    QPixmap picture;
    if (!picture.loadFromData(QByteArray::fromBase64(image.toString().toLatin1())))
        return;
    m_productImage->setPixmap(picture.scaled(m_productImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The quantity to process --------------------------------------------------------------

void WMPickingDetailView::onSliderChanged(int value)
{
    // True while openMove or onKeypadChanged's counterpart is filling the inputs, when a change is
    // not the user's.
    if (m_filling)
        return;
    // The flag keeps onKeypadChanged from treating this update as typing and handling the same
    // change a second time.
    m_filling = true;
    m_keypadInput->setValue(double(value));
    m_filling = false;
    m_productMoveQtyDisplay->setText(m_keypadInput->text());
    setEditedMoveQty(double(value));
    platform::callLater(this, [this] { summarize(); });
}

// Takes a typed quantity into the slider, the label, the move and, deferred, the totals. The
// keypad's value is the exact one; the slider just follows it as closely as whole units allow.
void WMPickingDetailView::onKeypadChanged()
{
    if (m_filling)
        return;
    const double value = m_keypadInput->value();
    {
        // Without the blocker the slider would send its rounded position back: typing 2.4 moves it
        // to 2, and onSliderChanged would then overwrite 2.4 with 2 in the keypad and the move. A
        // typed value above the slider's end is kept too, with the slider resting at its end.
        const QSignalBlocker blocker(m_qtySliderInput);
        m_qtySliderInput->setValue(sliderPosition(value));
    }
    setEditedMoveQty(value);
    m_productMoveQtyDisplay->setText(m_keypadInput->text());
    platform::callLater(this, [this] { summarize(); });
}

void WMPickingDetailView::setEditedMoveQty(double qty)
{
    const int index = m_list->selectedIndex();
    if (index < 0)
        return;
    // The object is a copy of the grid's item, so the change takes effect when setItemAt puts it
    // back.
    QJsonObject move = jsonv::toObject(m_list->itemAt(index));
    move.insert(kMoveQty, qty);
    m_list->setItemAt(index, move);
}

// Recomputes both totals from the grid's moves and brings the progress indicator to the new
// percentage.
void WMPickingDetailView::summarize()
{
    m_totalQty = 0;
    m_moveQty = 0;
    for (const QJsonValue& move : m_list->dataProvider()) {
        m_totalQty = jsonv::toUInt32(QJsonValue(double(m_totalQty) + jsonv::toNumber(jsonv::get(move, m_qtyField))));
        m_moveQty = jsonv::toUInt32(QJsonValue(double(m_moveQty) + jsonv::toNumber(field(move, "product_move_qty"))));
    }
    m_prevPercentQty = m_percentQty;
    // With 3 of 12 units this is 25, and with 6 of 12 it becomes 50, so the bar runs from 25 to
    // 50. A total of 0 gives NaN or infinity here, which the checks on finite values below and in
    // updateProgressCaption deal with.
    m_percentQty = double(m_moveQty) / double(m_totalQty) * 100.0;
    updateProgressCaption();

    // A run still going from the previous edit is ended before its values are replaced, since both
    // write the same percent property.
    m_efx->stop();
    const int duration = platform::Animations::duration(kEfxMs);
    // There is no way to interpolate from or to a non-finite percentage, so in that case, and when
    // animations are given no time, the indicator jumps straight to the value.
    if (duration <= 0 || !std::isfinite(m_prevPercentQty) || !std::isfinite(m_percentQty)) {
        m_progressIndicator->setPercent(m_percentQty);
        return;
    }
    m_efx->setDuration(duration);
    m_efx->setStartValue(m_prevPercentQty);
    m_efx->setEndValue(m_percentQty);
    m_efx->start();
}

void WMPickingDetailView::updateProgressCaption()
{
    QString caption = QStringLiteral("%1 / %2").arg(m_moveQty).arg(m_totalQty);
    // The percentage is added when there is a total to measure against; otherwise the caption
    // stays at the two numbers, such as "0 / 0".
    if (std::isfinite(m_percentQty) && m_totalQty > 0)
        caption += QStringLiteral(" (%1 %)").arg(nf.format(m_percentQty));
    m_progressIndicator->setCaption(caption);
}

// Locations ------------------------------------------------------------------------------

void WMPickingDetailView::searchLocations(LocationStep& step)
{
    // The `ilike` operator matches the typed text anywhere in the name, whatever its case. The
    // reply fills the step's own grid.
    step.search->search_read(QStringLiteral("stock.location"), QJsonArray{QStringLiteral("id"), QStringLiteral("name")},
                             QJsonArray{QJsonArray{QStringLiteral("name"), QStringLiteral("ilike"), step.input->text()}});
}

// Gives the selected move the tapped location: the save is sent, and the screen shows the new
// place at once without waiting for the answer. onSaveReply undoes this when the server did not
// store it.
void WMPickingDetailView::chooseLocation(LocationStep& step)
{
    const int moveIndex = m_list->selectedIndex();
    if (step.list->selectedIndex() < 0 || moveIndex < 0)
        return;
    // One save at a time: a tap while the last one is unanswered is not
    // taken, so the screen never shows a location that was not sent.
    if (step.save->busy())
        return;
    const QJsonValue location = step.list->selectedItem();
    const int locationId = jsonv::toInt(field(location, "id"));
    const QString name = displayText(field(location, "name"));
    QJsonObject move = jsonv::toObject(m_list->itemAt(moveIndex));
    const int moveId = jsonv::toInt(move.value(QStringLiteral("id")));
    // The move's id and both values are noted before the request goes out, so whichever reply
    // handler runs finds what it needs for the undo.
    step.pendingMoveId = moveId;
    step.before = move.value(step.field);
    // The new value has the id and name pair form in which the server sends such fields, so the
    // grid texts and transferItems read it like any value from the server.
    step.after = QJsonArray{locationId, name};
    step.save->save(QStringLiteral("stock.move"), quint32(moveId), QJsonObject{{step.field, locationId}});
    step.display->setText(name);
    move.insert(step.field, step.after);
    m_list->setItemAt(moveIndex, move);
}

void WMPickingDetailView::onSaveReply(LocationStep& step, bool stored)
{
    const int moveId = step.pendingMoveId;
    // Clearing the id makes the first reply the one that counts: if a failure is reported through
    // both oeError and fault, the second call finds 0 and returns.
    step.pendingMoveId = 0;
    if (stored || !moveId)
        return;
    // The server kept the former location: so does the move here, unless
    // it has been given another one since.
    const QJsonArray moves = m_list->dataProvider();
    // The move is looked up by id and not by the current selection, since the user may have opened
    // another move or the list may have been read again while the save was under way.
    for (int i = 0; i < moves.size(); ++i) {
        QJsonObject move = jsonv::toObject(moves.at(i));
        if (jsonv::toInt(move.value(QStringLiteral("id"))) != moveId || move.value(step.field) != step.after)
            continue;
        move.insert(step.field, step.before);
        m_list->setItemAt(i, move);
        // The label belongs to the selected move, so undoing a change on another move must leave
        // it alone.
        if (i == m_list->selectedIndex())
            step.display->setText(lastPathPiece(step.before));
    }
}

// Processing ------------------------------------------------------------------------------

QJsonObject WMPickingDetailView::partialData(const QJsonArray& moves, const QJsonObject& costs,
                                             const QJsonObject& currencies)
{
    // Builds the argument of `do_partial`: one entry for each move with a quantity to process. The
    // costs and currencies are looked up by id as text, since JSON object keys are strings.
    QJsonObject partial;
    for (const QJsonValue& move : moves) {
        const double qty = jsonv::toNumber(field(move, "product_move_qty"));
        // Written as a negated comparison so that NaN is skipped as well as zero and negative
        // quantities.
        if (!(qty > 0))
            continue;
        const QJsonValue id = field(move, "id");
        const QJsonValue product = jsonv::at(field(move, "product_id"), 0);
        const QJsonValue company = jsonv::at(field(move, "company_id"), 0);
        // The cost and currency the server values incoming average-cost
        // products with, as its own processing wizard sends them.
        const QJsonValue cost = costs.value(jsonv::toText(product));
        const QJsonValue currency = currencies.value(jsonv::toText(company));
        // The entry's key is "move" followed by the id, so move 42 goes under "move42". A product
        // without a known cost is sent with 0.0, and a company without a known currency with
        // false.
        partial.insert(QStringLiteral("move") + jsonv::toText(id),
                       QJsonObject{
                           {QStringLiteral("move_id"), id},
                           {QStringLiteral("product_id"), product},
                           {QStringLiteral("product_qty"), qty},
                           {QStringLiteral("product_uom"), jsonv::at(field(move, "product_uom"), 0)},
                           {QStringLiteral("product_price"), cost.isUndefined() ? QJsonValue(0.0) : cost},
                           {QStringLiteral("product_currency"), currency.isUndefined() ? QJsonValue(false) : currency},
                       });
    }
    return partial;
}

QJsonArray WMPickingDetailView::transferItems(const QJsonArray& moves)
{
    // Each item is the triple 0, 0 and the values, the form in which Odoo takes a new record for a
    // one-to-many field. confirmPicking also uses an empty result as the sign that there is
    // nothing to process.
    QJsonArray items;
    for (const QJsonValue& move : moves) {
        const double qty = jsonv::toNumber(field(move, "product_move_qty"));
        if (!(qty > 0))
            continue;
        // The quantity is counted in the move's unit: the item carries it.
        items.append(QJsonArray{0, 0,
                                QJsonObject{
                                    {QStringLiteral("product_id"), jsonv::at(field(move, "product_id"), 0)},
                                    {QStringLiteral("product_uom_id"), jsonv::at(field(move, "product_uom"), 0)},
                                    {QStringLiteral("quantity"), qty},
                                    {QStringLiteral("sourceloc_id"), jsonv::at(field(move, "location_id"), 0)},
                                    {QStringLiteral("destinationloc_id"), jsonv::at(field(move, "location_dest_id"), 0)},
                                }});
    }
    return items;
}

QJsonObject WMPickingDetailView::callContext() const
{
    // Without a session, or with a context that is not an object, the calls get an empty context.
    const QJsonValue context = oeAuth() ? oeAuth()->context() : QJsonValue(QJsonObject());
    return context.toObject();
}

// Starts the processing by the route the server version calls for: the transfer wizard, or
// do_partial after reading costs and currencies.
void WMPickingDetailView::confirmPicking()
{
    // A second tap while a confirmation is under way is dropped, so the same picking is not sent
    // twice by it.
    if (m_pickingData.isEmpty() || processing())
        return;
    const QJsonArray moves = m_list->dataProvider();
    if (transferItems(moves).isEmpty()) {
        // The server would take an empty partial as done without a move.
        m_busy->setBusy(false);
        m_busy->setStatus(uiText("warehouse.nothingToProcess"));
        m_busy->show();
        return;
    }
    const QJsonValue pickingId = m_pickingData.value(QStringLiteral("id"));
    if (OdooVersions::pickingProcess(m_oeDoPartial->serverVersion())
        == OdooVersions::PickingProcess::TransferWizard) {
        // Odoo wizards learn which records they were opened on from the active_* keys of the
        // context, so the picking is named there as well as in the wizard's own values.
        QJsonObject context = callContext();
        context.insert(QStringLiteral("active_model"), QStringLiteral("stock.picking"));
        context.insert(QStringLiteral("active_ids"), QJsonArray{pickingId});
        context.insert(QStringLiteral("active_id"), pickingId);
        const QJsonObject wizard{{QStringLiteral("picking_id"), pickingId},
                                 {QStringLiteral("item_ids"), transferItems(moves)}};
        // This just creates the wizard record. onTransferCreated then runs it through
        // m_oeDoPartial, so its success reaches onPartialResult like that of the other route.
        m_oeTransfer->call_kw(QStringLiteral("stock.transfer_details"), QStringLiteral("create"), QJsonArray{wizard},
                              context);
        return;
    }
    // do_partial: first the products' costs and the moves' company currencies.
    QJsonArray products;
    QJsonArray companies;
    for (const QJsonValue& move : moves) {
        if (!(jsonv::toNumber(field(move, "product_move_qty")) > 0))
            continue;
        const QJsonValue product = jsonv::at(field(move, "product_id"), 0);
        const QJsonValue company = jsonv::at(field(move, "company_id"), 0);
        // Several moves can share a product or a company, so each id is asked for once. An unset
        // id is left out, and partialData then uses its fallback value.
        if (jsonv::truthy(product) && !products.contains(product))
            products.append(product);
        if (jsonv::truthy(company) && !companies.contains(company))
            companies.append(company);
    }
    // What an earlier attempt read is dropped, so the request is built from values read for this
    // one.
    m_costs = QJsonObject();
    m_currencies = QJsonObject();
    // Counts the reads still unanswered, from none to two. sendPartialWhenPriced counts down and
    // sends the request after the last one, and processing() is true while the count is above
    // zero.
    m_pricesPending = 0;
    if (!products.isEmpty()) {
        ++m_pricesPending;
        m_oeCosts->search_read(QStringLiteral("product.product"),
                               QJsonArray{QStringLiteral("id"), QStringLiteral("standard_price")},
                               QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("in"), products}}, 0);
    }
    if (!companies.isEmpty()) {
        ++m_pricesPending;
        m_oeCurrencies->search_read(QStringLiteral("res.company"),
                                    QJsonArray{QStringLiteral("id"), QStringLiteral("currency_id")},
                                    QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("in"), companies}}, 0);
    }
    // Without a product or company id to look up no reply will come to trigger the sending, so it
    // happens here.
    if (m_pricesPending == 0)
        sendPartial();
}

void WMPickingDetailView::sendPartialWhenPriced()
{
    // Both reads share this slot, and sender() tells which of them has answered. It is meaningful
    // during a call made by a signal, so this method is not one to call directly.
    auto* source = qobject_cast<OdooDataset*>(sender());
    if (source == m_oeCosts) {
        for (const QJsonValue& product : m_oeCosts->records())
            m_costs.insert(jsonv::toText(field(product, "id")), field(product, "standard_price"));
    } else if (source == m_oeCurrencies) {
        for (const QJsonValue& company : m_oeCurrencies->records())
            m_currencies.insert(jsonv::toText(field(company, "id")), jsonv::at(field(company, "currency_id"), 0));
    }
    // A failed read sets the count to 0. If the costs fail while the currencies are still on their
    // way, the later reply finds 0 here and does not send a request with half of the figures.
    if (m_pricesPending > 0 && --m_pricesPending == 0)
        platform::callLater(this, [this] { sendPartial(); });
}

void WMPickingDetailView::sendPartial()
{
    // The moves are taken from the grid at this moment, not from the list confirmPicking looked at
    // before the prices were read.
    const QJsonObject partial = partialData(m_list->dataProvider(), m_costs, m_currencies);
    const QJsonArray args{QJsonArray{m_pickingData.value(QStringLiteral("id"))}, partial};
    m_oeDoPartial->call_kw(QStringLiteral("stock.picking"), QStringLiteral("do_partial"), args, callContext());
}

void WMPickingDetailView::onTransferCreated()
{
    const QJsonValue wizard = jsonv::get(m_oeTransfer->lastResultObject(), QStringLiteral("result"));
    // The result is the new wizard's id. Without one there is nothing to run, so this ends like a
    // failed request even though the server answered.
    if (!jsonv::truthy(wizard)) {
        onPartialFailed(m_oeTransfer);
        return;
    }
    m_oeDoPartial->call_kw(QStringLiteral("stock.transfer_details"), QStringLiteral("do_detailed_transfer"),
                           QJsonArray{QJsonArray{wizard}}, callContext());
}

bool WMPickingDetailView::processing() const
{
    return m_pricesPending > 0 || m_oeDoPartial->busy() || m_oeTransfer->busy();
}

void WMPickingDetailView::onPartialResult()
{
    if (platform::Navigator* nav = navigator()) {
        // The view is popped just while it is the one on top. If the user has moved on before the
        // reply came, popView would close a different screen.
        if (nav->activeView() == this)
            nav->popView();
    }
}

void WMPickingDetailView::onPartialFailed(OdooService* step)
{
    // The quantities stay for another try; the reason shows in the
    // indicator until the next request. The service writes it after its
    // error signal.
    m_pricesPending = 0;
    platform::callLater(this, [this, step] {
        // A new request may have started before this deferred call runs, and its progress must not
        // be replaced by the old failure text.
        if (step->busy())
            return;
        m_busy->setBusy(false);
        m_busy->setStatus(step->status());
        m_busy->show();
    });
}

void WMPickingDetailView::updateBusy(OdooService* service)
{
    // One service finishing does not mean the others have, so the indicator stays until none of
    // the listed services is busy.
    bool busy = false;
    for (OdooService* s : processServices())
        busy = busy || s->busy();
    m_busy->setBusy(busy);
    // A service that has just finished does not overwrite the status text of one still working.
    if (service->busy())
        m_busy->setStatus(service->status());
    m_busy->setVisible(busy);
}

QList<OdooService*> WMPickingDetailView::processServices() const
{
    // The constructor connects the services returned here, so one added to this list gets its
    // progress shown without further wiring. It has to be created in the initialiser list, before
    // that loop runs.
    return {m_oeList, m_oeDoPartial, m_oeCosts, m_oeCurrencies, m_oeTransfer, m_oeSrcUpdate, m_oeDstUpdate};
}
