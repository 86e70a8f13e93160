#pragma once

#include "components/OdooAppView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

class BaseButton;
class BusyIndicatorWithStatus;
class KeypadInput;
class OdooDataset;
class OdooDatasetCallKw;
class OdooDatasetSave;
class OdooService;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QSlider;
class DataGrid;
class WMProgressIndicator;
class ZBarScanButton;

// The moves of one picking, the quantities to process and the processing.
//
// Pushed with a picking record (a row of WMPickingSelectView); without one
// holding an id it stays empty and sends nothing. Its title is the
// picking's name, a blank and its origin. It reads (deferred) every move of
// the picking, page by page (kMovePage a page), and shows them once the
// last page is in; each gets product_move_qty 0, the quantity to process,
// which lives only in this screen.
//
// Steps (currentState): "list" (the move grid and confirmBtn), "detail"
// (one move: its figures and picture, the slider and keypad for the
// quantity to process, the source and destination groups), "src" and "dst"
// (a location search whose tap saves the move's location at once). In
// every step but "list", inventoryLineBtn leads back to the list.
//
// The progress indicator follows moveQty / totalQty: both sums are
// unsigned 32-bit whole numbers, each addition dropping the fraction of the
// running sum. The moves' quantities are read in each move's own unit
// (OdooVersions::moveQtyField). confirmBtn processes the moves whose
// quantity to process is above 0, as the server version does
// (OdooVersions::pickingProcess): do_partial with each move's product cost
// and company currency, read just before, or the stock.transfer_details
// wizard created with one item per such move and then run. It pops the
// screen once the server has processed the picking; with no such move it
// sends nothing and says "Nothing to process" in the busy indicator's
// status. A processing or location save that fails keeps the screen's
// data as the server has it: a failed save puts the move's former location
// back, a failed processing leaves the screen open with its quantities and
// the reason in the busy indicator's status.
class WMPickingDetailView : public OdooAppView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.apps.WMPickingDetailView";
    // Moves read a page.
    static constexpr quint32 kMovePage = 20;

    explicit WMPickingDetailView(QWidget* parent = nullptr);
    ~WMPickingDetailView() override;

    void setCurrentState(const QString& state) override;

    QJsonObject pickingData() const { return m_pickingData; }
    // The moves as the grid holds them, with their quantities to process.
    QJsonArray moves() const;
    quint32 totalQty() const { return m_totalQty; }
    quint32 moveQty() const { return m_moveQty; }
    double percentQty() const { return m_percentQty; }
    double prevPercentQty() const { return m_prevPercentQty; }

    // The partial data of do_partial for moves: one member "move<id>" per
    // move whose product_move_qty is above 0, in list order, with the cost
    // of its product (costs: product id -> standard_price) and the currency
    // of its company (currencies: company id -> currency id).
    static QJsonObject partialData(const QJsonArray& moves, const QJsonObject& costs = {},
                                   const QJsonObject& currencies = {});
    // The stock.transfer_details items for moves: one (0, 0, values) per
    // move whose product_move_qty is above 0, in the move's unit and
    // between its locations.
    static QJsonArray transferItems(const QJsonArray& moves);

    // Reads the picking's moves.
    void getMoves();
    // Sums the quantities and animates the progress indicator.
    void summarize();
    // Processes the picking as the server version does: do_partial with
    // the products' costs read first, or the transfer wizard created with
    // its items and then run.
    void confirmPicking();
    // The quantity field the moves are read with (the move's own unit).
    QString moveQtyField() const { return m_qtyField; }

    // The texts of the grid's cells for one move.
    QString qtyText(const QJsonValue& move) const;
    QString moveQtyText(const QJsonValue& move) const;

    OdooDataset* oeList() const { return m_oeList; }
    OdooDataset* oeProductImage() const { return m_oeProductImage; }
    OdooDataset* oeSrc() const { return m_oeSrc; }
    OdooDataset* oeDst() const { return m_oeDst; }
    OdooDatasetSave* oeSrcUpdate() const { return m_oeSrcUpdate; }
    OdooDatasetSave* oeDstUpdate() const { return m_oeDstUpdate; }
    // do_partial, or the transfer wizard's do_detailed_transfer.
    OdooDatasetCallKw* oeDoPartial() const { return m_oeDoPartial; }
    OdooDataset* oeCosts() const { return m_oeCosts; }
    OdooDataset* oeCurrencies() const { return m_oeCurrencies; }
    OdooDatasetCallKw* oeTransfer() const { return m_oeTransfer; }

    DataGrid* list() const { return m_list; }
    BaseButton* confirmBtn() const { return m_confirmBtn; }
    BaseButton* inventoryLineBtn() const { return m_inventoryLineBtn; }
    QWidget* listGroup() const { return m_listGroup; }
    QWidget* detailGroup() const { return m_detailGroup; }
    QWidget* srcGroup() const { return m_srcGroup; }
    QWidget* dstGroup() const { return m_dstGroup; }
    QLabel* productNameDisplay() const { return m_productNameDisplay; }
    QLabel* productQtyDisplay() const { return m_productQtyDisplay; }
    QLabel* productUOMDisplay() const { return m_productUOMDisplay; }
    QLabel* productMoveQtyDisplay() const { return m_productMoveQtyDisplay; }
    QLabel* productMoveUOMDisplay() const { return m_productMoveUOMDisplay; }
    QLabel* productImage() const { return m_productImage; }
    QSlider* qtySliderInput() const { return m_qtySliderInput; }
    KeypadInput* keypadInput() const { return m_keypadInput; }
    QWidget* keypadGroup() const { return m_keypadGroup; }
    QWidget* sourceGroup() const { return m_sourceGroup; }
    QWidget* destinationGroup() const { return m_destinationGroup; }
    QLabel* sourceDisplay() const { return m_sourceDisplay; }
    QLabel* destinationDisplay() const { return m_destinationDisplay; }
    BaseButton* confirmLineBtn() const { return m_confirmLineBtn; }
    QLineEdit* srcSearchInput() const { return m_srcSearchInput; }
    QLineEdit* dstSearchInput() const { return m_dstSearchInput; }
    DataGrid* srcList() const { return m_srcList; }
    DataGrid* dstList() const { return m_dstList; }
    ZBarScanButton* srcScanBtn() const { return m_srcScanBtn; }
    ZBarScanButton* dstScanBtn() const { return m_dstScanBtn; }
    BaseButton* srcCancelBtn() const { return m_srcCancelBtn; }
    BaseButton* dstCancelBtn() const { return m_dstCancelBtn; }
    WMProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    QPropertyAnimation* efx() const { return m_efx; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busy; }

protected:
    void onCreationComplete() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A location step: its field, search, list and save.
    struct LocationStep
    {
        QString field;
        OdooDataset* search = nullptr;
        OdooDatasetSave* save = nullptr;
        DataGrid* list = nullptr;
        QLineEdit* input = nullptr;
        QLabel* display = nullptr;
        // The save in flight: the move, its location before and after.
        int pendingMoveId = 0;
        QJsonValue before;
        QJsonValue after;
    };

    void onMovesResult();
    void openMove();
    void onImageResult();
    void onSliderChanged(int value);
    void onKeypadChanged();
    void setEditedMoveQty(double qty);
    void updateProgressCaption();
    void applyState();
    void searchLocations(LocationStep& step);
    void chooseLocation(LocationStep& step);
    void onSaveReply(LocationStep& step, bool stored);
    void onPartialResult();
    void onPartialFailed(OdooService* step);
    void sendPartialWhenPriced();
    void sendPartial();
    void onTransferCreated();
    bool processing() const;
    QJsonObject callContext() const;
    QList<OdooService*> processServices() const;
    void updateBusy(OdooService* service);
    QWidget* buildDetailGroup();
    QWidget* buildLocationGroup(const QString& name, QLineEdit* input, ZBarScanButton* scan, BaseButton* cancel,
                                DataGrid* list);

    QJsonObject m_pickingData;
    quint32 m_totalQty = 0;
    quint32 m_moveQty = 0;
    double m_percentQty = 0;
    double m_prevPercentQty = 0;
    bool m_filling = false;
    // The moves read so far by the running paged read.
    qsizetype m_movesRead = 0;
    QString m_qtyField = QStringLiteral("product_qty");
    QString m_imageField;
    // do_partial's prices: the reads still out, and what they gave.
    int m_pricesPending = 0;
    QJsonObject m_costs;
    QJsonObject m_currencies;

    OdooDataset* m_oeList;
    OdooDataset* m_oeProductImage;
    OdooDataset* m_oeSrc;
    OdooDataset* m_oeDst;
    OdooDatasetSave* m_oeSrcUpdate;
    OdooDatasetSave* m_oeDstUpdate;
    OdooDatasetCallKw* m_oeDoPartial;
    OdooDataset* m_oeCosts;
    OdooDataset* m_oeCurrencies;
    OdooDatasetCallKw* m_oeTransfer;

    DataGrid* m_list;
    BaseButton* m_confirmBtn;
    BaseButton* m_inventoryLineBtn;
    QWidget* m_listGroup;
    QWidget* m_detailGroup = nullptr;
    QWidget* m_srcGroup = nullptr;
    QWidget* m_dstGroup = nullptr;
    QLabel* m_productNameDisplay;
    QLabel* m_productQtyDisplay;
    QLabel* m_productUOMDisplay;
    QLabel* m_productMoveQtyDisplay;
    QLabel* m_productMoveUOMDisplay;
    QLabel* m_productImage;
    QSlider* m_qtySliderInput;
    KeypadInput* m_keypadInput;
    QWidget* m_keypadGroup;
    QWidget* m_sourceGroup;
    QWidget* m_destinationGroup;
    QLabel* m_sourceDisplay;
    QLabel* m_destinationDisplay;
    BaseButton* m_confirmLineBtn;
    QLineEdit* m_srcSearchInput;
    QLineEdit* m_dstSearchInput;
    DataGrid* m_srcList;
    DataGrid* m_dstList;
    ZBarScanButton* m_srcScanBtn;
    ZBarScanButton* m_dstScanBtn;
    BaseButton* m_srcCancelBtn;
    BaseButton* m_dstCancelBtn;
    WMProgressIndicator* m_progressIndicator;
    QPropertyAnimation* m_efx;
    BusyIndicatorWithStatus* m_busy;
    LocationStep m_src;
    LocationStep m_dst;
};
