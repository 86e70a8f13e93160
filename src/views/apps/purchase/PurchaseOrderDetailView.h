#pragma once

#include "components/OdooAppView.h"

#include <QHash>
#include <QJsonObject>
#include <optional>

class BaseButton;
class BusyIndicatorWithStatus;
class KeypadInput;
class MobileM2OInput;
class OdooDataset;
class OdooDatasetCreate;
class OdooDatasetDefaultGet;
class OdooDatasetDelete;
class OdooDatasetOnChange;
class OdooDatasetSave;
class OdooField;
class OdooService;
class DataGrid;
class QDateEdit;
class QLabel;
class QStackedWidget;
class SearchInput;
class TapLabel;
class ZBarScanButton;

// One purchase order: its lines, and a short wizard that adds a line or
// changes one (product, quantity, unit price, planned date). Pushed with an
// order record (at least `id` and `name`) it shows that order's lines;
// pushed without one it offers to create a new order, and no step of the
// lines can be reached (nor the lines button seen) until it exists.
//
// States, each a page of the screen:
// - "new": the supplier picker and confirmCreateBtn, which creates a
//   purchase.order (with the chosen supplier, when there is one) with the
//   values the server's own onchanges give: the supplier's
//   (onchange_partner_id) and the destination's, from the first warehouse
//   (onchange_warehouse_id) or, where OdooVersions says so, from the
//   default picking type (onchange_picking_type_id); a failure of any of
//   these shows the server's reason in a long toast; a new order opens its
//   (empty) line list;
// - "list": the line grid and addBtn; entering it reads the order's lines
//   again (every line, no limit);
// - "product": the product search input with its scan button and the
//   product grid; a delayed search request or the return key searches the
//   products whose name or code holds the text; a scanned code waits for
//   the return key;
// - "qty", "price", "misc": the quantity keypad, the price keypad and the
//   planned-date spinner.
// The wizard's back and next buttons lead through the steps (back from
// "qty" always leads to "product"); next in "misc" confirms. A tap on a
// product starts a new line at quantity 0 (the price keypad keeps its last
// value, the spinner its date); a tap on a line opens that line with its
// quantity and price. Confirming an opened line writes its quantity and
// price, and its product when another one was chosen for it; otherwise a
// new line of the chosen product is created. A new product on a line first
// goes through the server's onchange_product_id (with the order's pricelist,
// supplier, date and fiscal position, read once), whose taxes and purchase
// unit the line takes. Only a reply with a result
// returns to "list"; a failed write keeps the step with what was typed and
// shows the server's reason in a long toast.
// inventoryLineBtn (hidden in "list") and a tap on the title go to "list"
// from any state.
class PurchaseOrderDetailView : public OdooAppView
{
    Q_OBJECT
    Q_PROPERTY(QString currentProductName READ currentProductName WRITE setCurrentProductName NOTIFY
                   currentProductNameChanged)

public:
    static constexpr const char* className = "views.apps.PurchaseOrderApp::PurchaseOrderDetailView";
    static constexpr int kProductPageSize = 20;

    explicit PurchaseOrderDetailView(QWidget* parent = nullptr);
    ~PurchaseOrderDetailView() override;

    // The order the screen was opened with; empty without one.
    QJsonObject orderInfo() const { return m_orderInfo; }

    QString currentProductName() const { return m_currentProductName; }
    void setCurrentProductName(const QString& name);

    void setCurrentState(const QString& state) override;

    // The requests.
    void getLines();
    void searchProduct(const QString& text);
    void createOrder();
    // Removes the selected line and shows the line list again; nothing
    // without a selected line.
    void deleteLine();

    static QJsonArray lineFields();
    static QJsonArray productFields();
    static QJsonArray productDomain(const QString& text);
    // The order's fields the line's product onchange takes.
    static QJsonArray orderHeaderFields();

    OdooDataset* oeLines() const { return m_oeLines; }
    OdooDataset* oeProduct() const { return m_oeProduct; }
    OdooDatasetCreate* oeCreateLine() const { return m_oeCreateLine; }
    OdooDatasetCreate* oeCreateNew() const { return m_oeCreateNew; }
    OdooDatasetSave* oeSaveLine() const { return m_oeSaveLine; }
    OdooDatasetDelete* oeDeleteLine() const { return m_oeDeleteLine; }
    OdooDatasetOnChange* oeOrderOnChange() const { return m_oeOrderOnChange; }
    OdooDatasetOnChange* oeLineOnChange() const { return m_oeLineOnChange; }

    DataGrid* list() const { return m_list; }
    BaseButton* addBtn() const { return m_addBtn; }
    SearchInput* productSearchInput() const { return m_productSearchInput; }
    ZBarScanButton* scanBtn() const { return m_scanBtn; }
    DataGrid* productList() const { return m_productList; }
    KeypadInput* keypadQtyInput() const { return m_keypadQtyInput; }
    KeypadInput* keypadPriceInput() const { return m_keypadPriceInput; }
    QDateEdit* datePlannedInput() const { return m_datePlannedInput; }
    MobileM2OInput* supplierInput() const { return m_supplierInput; }
    BaseButton* confirmCreateBtn() const { return m_confirmCreateBtn; }
    BaseButton* inventoryLineBtn() const { return m_inventoryLineBtn; }
    BaseButton* prevBtn() const { return m_prevBtn; }
    BaseButton* nextBtn() const { return m_nextBtn; }
    TapLabel* titleGroup() const { return m_titleGroup; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busyIndicator; }
    // The page shown for the current state.
    QWidget* currentPage() const;

Q_SIGNALS:
    void currentProductNameChanged();

protected:
    void onCreationComplete() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* addPage(const QString& state, QWidget* page);
    void applyState();
    void newView();
    void openDetail(const QJsonObject& line);
    void promptQty();
    void goBack();
    void goNext();
    void confirmLine();
    void saveLine();
    void createLine();
    void runLineOnChange();
    // Creates or writes the pending line with the values of its product's
    // onchange.
    void writeLine(const QJsonObject& onChange);
    void startDestination();
    void orderStepDone();
    QList<OdooService*> services() const;
    void updateBusy();
    // The screen has an order (opened with one, or created here).
    bool hasOrder() const;

    QJsonObject m_orderInfo;
    // The order's pricelist, supplier, date and fiscal position, once read.
    QJsonObject m_orderHeader;
    // The new order's values, gathered step by step before its create.
    QJsonObject m_newOrder;
    enum class OrderStep { None, Partner, Warehouse, PickingType, Destination };
    OrderStep m_orderStep = OrderStep::None;
    // The line waiting for its product's onchange (lineId 0: a new line).
    struct PendingLine
    {
        qint64 lineId;
        QJsonObject values;
        QJsonValue datePlanned;
    };
    std::optional<PendingLine> m_pendingLine;
    QJsonObject m_product;
    // A product was tapped since the line was opened.
    bool m_productChosen = false;
    QString m_currentProductName;

    OdooDataset* m_oeLines;
    OdooDataset* m_oeProduct;
    OdooDatasetCreate* m_oeCreateLine;
    OdooDatasetCreate* m_oeCreateNew;
    OdooDatasetSave* m_oeSaveLine;
    OdooDatasetDelete* m_oeDeleteLine;
    OdooDatasetOnChange* m_oeOrderOnChange;
    OdooDataset* m_oeWarehouse;
    OdooDatasetDefaultGet* m_oeOrderDefaults;
    OdooDataset* m_oeOrderHeader;
    OdooDatasetOnChange* m_oeLineOnChange;

    QStackedWidget* m_pages;
    QHash<QString, QWidget*> m_pageOf;
    DataGrid* m_list;
    BaseButton* m_addBtn;
    SearchInput* m_productSearchInput;
    ZBarScanButton* m_scanBtn;
    DataGrid* m_productList;
    KeypadInput* m_keypadQtyInput;
    KeypadInput* m_keypadPriceInput;
    QDateEdit* m_datePlannedInput;
    OdooField* m_supplierField;
    MobileM2OInput* m_supplierInput;
    BaseButton* m_confirmCreateBtn;
    BaseButton* m_inventoryLineBtn;
    QWidget* m_wizardBar;
    BaseButton* m_prevBtn;
    BaseButton* m_nextBtn;
    TapLabel* m_titleGroup;
    BusyIndicatorWithStatus* m_busyIndicator;
    QList<QLabel*> m_productNameLabels;
};
