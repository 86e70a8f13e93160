#pragma once

#include "components/OdooAppView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

class BaseButton;
class BusyIndicatorWithStatus;
class DataGrid;
class ItemList;
class KeypadInput;
class OdooDataset;
class OdooDatasetCreate;
class OdooDatasetDelete;
class OdooDatasetGet;
class OdooDatasetSave;
class OdooService;
class QLabel;
class SearchInput;
class ZBarScanButton;

// The counting screen of one draft inventory (pushed with its id; without
// one it pops itself at once).
//
// Steps (view states), each showing one group:
// - "inventorylines" (inventorylinesGroup, the start): the inventory's
//   lines in inventoryList (product, location's last name piece, quantity
//   without decimals, unit), read with the header (whose name becomes the
//   title) each time the step is shown; removeLineBtn unlinks the selected
//   line at once and reads everything again; countBtn starts counting.
// - "location" (locationGroup): the internal locations whose name holds
//   the text of locationSearchInput (the input is emptied and searched on
//   showing, on its typing pause and on its return key). A tapped row, or
//   the only match when the server counts exactly one, is the location.
// - "scan" (scanGroup): with no location chosen, back to "location";
//   otherwise the products whose name, EAN-13 or internal reference holds
//   the text of searchInput (on its typing pause and its return key). A
//   tapped row, or the only match, is the product: its picture is read and
//   the flow goes on to "qty".
// - "qty" (qtyGroup): the keypad starts at "0", uomDisplay shows the
//   product's unit, and the earlier lines of the product at the location
//   are read into previousScanList (when there are any the keypad is
//   hidden first). Tapping one puts its quantity in the keypad.
//   confirmLineBtn saves the chosen earlier line's quantity, or creates a
//   new line (appended to the local line list at once, and taken out of
//   it again when the create fails); once the server answers the flow is
//   back at "scan" for the next product at the same location.
// Showing a step runs its work only when the step changes. inventoryLineBtn
// (every step but the first) and the action bar's linesBarBtn lead back to
// the lines; locationBtn in the product step leads to "location".
//
// Failed requests leave the step as it is; the busy indicator (which lets
// taps through) then shows the reason until the next request starts.
class PhysicalInventoryDetailView : public OdooAppView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.apps.PhysicalInventoryDetailView";
    static constexpr int kSearchLimit = 20;

    explicit PhysicalInventoryDetailView(QWidget* parent = nullptr);
    ~PhysicalInventoryDetailView() override;

    void setCurrentState(const QString& state) override;

    // The inventory's id; 0 without one.
    quint32 inventoryId() const { return m_inventoryId; }

    // The lines as last read plus the lines created since.
    QJsonArray localLines() const { return m_lines; }
    // The selected rows: the location, the product and the earlier line;
    // Undefined while none is selected.
    QJsonValue chosenLocation() const;
    QJsonValue chosenProduct() const;
    QJsonValue chosenPreviousLine() const;

    // Row texts of the line grids.
    static QString productLabel(const QJsonValue& line);
    static QString locationLabel(const QJsonValue& line);
    // The line's unit, from the version's unit field.
    QString unitLabel(const QJsonValue& line) const;
    // The version's field of an inventory line's unit, and of the
    // product's picture.
    QString uomField() const;
    QString imageField() const;

    // The requests of the flow.
    void readHeaderAndLines();
    void searchLocation();
    void searchProduct();
    void readProductImage(const QJsonValue& product);
    void readPreviousLines();
    void confirmLine();
    void removeLine();

    // Services, one per kind of request.
    OdooDatasetGet* oeDetail() const { return m_oeDetail; }
    OdooDataset* oeLines() const { return m_oeLines; }
    OdooDataset* oeLocation() const { return m_oeLocation; }
    OdooDataset* oeProducts() const { return m_oeProducts; }
    OdooDataset* oeProductImage() const { return m_oeProductImage; }
    OdooDataset* oePreviousLines() const { return m_oePreviousLines; }
    OdooDatasetCreate* oeCreateLine() const { return m_oeCreateLine; }
    OdooDatasetSave* oeSaveLine() const { return m_oeSaveLine; }
    OdooDatasetDelete* oeDeleteLine() const { return m_oeDeleteLine; }

    // Controls.
    QWidget* inventorylinesGroup() const { return m_inventorylinesGroup; }
    QWidget* locationGroup() const { return m_locationGroup; }
    QWidget* scanGroup() const { return m_scanGroup; }
    QWidget* qtyGroup() const { return m_qtyGroup; }
    QWidget* keypadGroup() const { return m_keypadGroup; }
    DataGrid* inventoryList() const { return m_inventoryList; }
    QLabel* selectedLineProductDisplay() const { return m_selectedLineProductDisplay; }
    QLabel* selectedLineLocationDisplay() const { return m_selectedLineLocationDisplay; }
    BaseButton* removeLineBtn() const { return m_removeLineBtn; }
    BaseButton* countBtn() const { return m_countBtn; }
    SearchInput* locationSearchInput() const { return m_locationSearchInput; }
    ZBarScanButton* locationScanBtn() const { return m_locationScanBtn; }
    BaseButton* clearLocationSearchBtn() const { return m_clearLocationSearchBtn; }
    ItemList* locationList() const { return m_locationList; }
    SearchInput* searchInput() const { return m_searchInput; }
    ZBarScanButton* productScanBtn() const { return m_productScanBtn; }
    BaseButton* clearProductSearchBtn() const { return m_clearProductSearchBtn; }
    ItemList* productList() const { return m_productList; }
    BaseButton* locationBtn() const { return m_locationBtn; }
    QLabel* productDisplay() const { return m_productDisplay; }
    QLabel* uomDisplay() const { return m_uomDisplay; }
    QLabel* qtyInput() const { return m_qtyInput; }
    KeypadInput* keypadInput() const { return m_keypadInput; }
    DataGrid* previousScanList() const { return m_previousScanList; }
    BaseButton* showKeypadBtn() const { return m_showKeypadBtn; }
    BaseButton* hideKeypadBtn() const { return m_hideKeypadBtn; }
    BaseButton* changeLocationBtn() const { return m_changeLocationBtn; }
    BaseButton* changeProductBtn() const { return m_changeProductBtn; }
    BaseButton* confirmLineBtn() const { return m_confirmLineBtn; }
    QLabel* productImage() const { return m_productImage; }
    BaseButton* inventoryLineBtn() const { return m_inventoryLineBtn; }
    BaseButton* linesBarBtn() const { return m_linesBarBtn; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busyIndicator; }

protected:
    void onCreationComplete() override;

private:
    void buildLinesGroup();
    void buildLocationGroup();
    void buildScanGroup();
    void buildQtyGroup();
    // A line create the server refused or never answered.
    void onCreateFailed();
    void applyState();
    void onShowing(const QString& state);
    void onHeaderResult();
    void onLinesResult();
    void onLocationResult();
    void onProductsResult();
    void onImageResult();
    void onPreviousLinesResult();
    void onLineSelected();
    void onPreviousLineChosen();
    void onLineWritten();
    void goToQty(const QJsonValue& product);

    quint32 m_inventoryId = 0;
    QJsonArray m_lines;

    OdooDatasetGet* m_oeDetail;
    OdooDataset* m_oeLines;
    OdooDataset* m_oeLocation;
    OdooDataset* m_oeProducts;
    OdooDataset* m_oeProductImage;
    OdooDataset* m_oePreviousLines;
    OdooDatasetCreate* m_oeCreateLine;
    OdooDatasetSave* m_oeSaveLine;
    OdooDatasetDelete* m_oeDeleteLine;

    QWidget* m_inventorylinesGroup = nullptr;
    QWidget* m_locationGroup = nullptr;
    QWidget* m_scanGroup = nullptr;
    QWidget* m_qtyGroup = nullptr;
    QWidget* m_keypadGroup = nullptr;
    DataGrid* m_inventoryList = nullptr;
    QLabel* m_selectedLineProductDisplay = nullptr;
    QLabel* m_selectedLineLocationDisplay = nullptr;
    BaseButton* m_removeLineBtn = nullptr;
    BaseButton* m_countBtn = nullptr;
    SearchInput* m_locationSearchInput = nullptr;
    ZBarScanButton* m_locationScanBtn = nullptr;
    BaseButton* m_clearLocationSearchBtn = nullptr;
    ItemList* m_locationList = nullptr;
    SearchInput* m_searchInput = nullptr;
    ZBarScanButton* m_productScanBtn = nullptr;
    BaseButton* m_clearProductSearchBtn = nullptr;
    ItemList* m_productList = nullptr;
    BaseButton* m_locationBtn = nullptr;
    QLabel* m_productDisplay = nullptr;
    QLabel* m_uomDisplay = nullptr;
    QLabel* m_qtyInput = nullptr;
    KeypadInput* m_keypadInput = nullptr;
    DataGrid* m_previousScanList = nullptr;
    BaseButton* m_showKeypadBtn = nullptr;
    BaseButton* m_hideKeypadBtn = nullptr;
    BaseButton* m_changeLocationBtn = nullptr;
    BaseButton* m_changeProductBtn = nullptr;
    BaseButton* m_confirmLineBtn = nullptr;
    QLabel* m_productImage = nullptr;
    BaseButton* m_inventoryLineBtn = nullptr;
    BaseButton* m_linesBarBtn = nullptr;
    BusyIndicatorWithStatus* m_busyIndicator = nullptr;
    // The line of the create still out, as appended to the local list.
    QJsonObject m_pendingLine;
};
