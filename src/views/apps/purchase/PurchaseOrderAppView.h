#pragma once

#include "components/OdooAppView.h"
#include "odoo/services/OdooService.h"

#include <QHash>
#include <QJsonObject>

class BaseButton;
class BusyIndicatorWithStatus;
class OdooDataset;
class OdooDatasetCallKw;
class DataGrid;
class SearchButton;
class SearchCallout;

// The purchase order app's first screen, titled "Purchase orders": the draft
// purchase orders of the server in a grid of four columns (order number,
// order date, supplier, and the state by the label the server gives it).
//
// Each time it comes to the top of the stack (opening, and back from an
// order) it reads the first 20 draft orders whose reference or supplier
// name holds "%", which is every one. The search button opens the search
// bar over the whole application: each delayed search request of its input
// reads again with the input's text while it stays open, a close with
// commit reads with the committed text, a close without commit reads
// nothing. A read replaces the rows; a failed one keeps them.
//
// A row tap opens that order in a PurchaseOrderDetailView; addBtn opens
// one without an order, to create a new one. The data it is pushed with is
// ignored.
class PurchaseOrderAppView : public OdooAppView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.apps.PurchaseOrderAppView";
    static constexpr int kPageSize = 20;

    explicit PurchaseOrderAppView(QWidget* parent = nullptr);
    ~PurchaseOrderAppView() override;

    OdooDataset* oeList() const { return m_oeList; }
    // Reads the labels of the order states (the server's selection), once.
    OdooDatasetCallKw* oeStates() const { return m_oeStates; }
    DataGrid* list() const { return m_list; }
    BaseButton* addBtn() const { return m_addBtn; }
    SearchButton* searchBtn() const { return m_searchBtn; }
    SearchCallout* searchCallout() const { return m_searchCallout; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busyIndicator; }

    // Reads the draft orders whose reference or supplier name holds keyword.
    void getList(const QString& keyword);

    // The read's domain for a keyword: the requests for quotation (the
    // orders not yet confirmed) whose number or supplier matches it.
    static QJsonArray orderDomain(OdooService::ServerVersion version, const QString& keyword);
    static QJsonArray orderFields();

    // The order date as the grid shows it ("" for no date).
    QString dateText(const QJsonValue& value) const;
    // The label the server gives an order state; the state's key until the
    // labels are known.
    QString stateText(const QJsonValue& value) const;

private:
    void getStateLabels();
    void onStateLabels();
    void openSearchCallout();
    void onSearchRequest();
    void onSearchClosed(bool commit, const QVariant& data);
    void openOrder(const QJsonObject& order);

    OdooDataset* m_oeList;
    DataGrid* m_list;
    BaseButton* m_addBtn;
    SearchButton* m_searchBtn;
    SearchCallout* m_searchCallout;
    BusyIndicatorWithStatus* m_busyIndicator;
    OdooDatasetCallKw* m_oeStates;
    QHash<QString, QString> m_stateLabels;
};
