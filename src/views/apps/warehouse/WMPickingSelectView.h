#pragma once

#include "components/OdooAppView.h"
#include "odoo/OdooVersions.h"

#include <QJsonArray>

class BaseButton;
class BusyIndicatorWithStatus;
class OdooDataset;
class SearchButton;
class SearchCallout;
class DataGrid;

// The pickings of one kind that can be processed (the states and the kind
// as the server version words them), by keyword.
//
// Pushed with a button of the entry screen (exactly a BaseButton): its id
// gives the kind (pickingType()) and its label the title. Other data leaves
// the screen empty and sends nothing. On creation it reads (deferred) the
// first 20 pickings with the keyword "%"; searchBtn opens the search
// pop-up, and a committed search reads again with its text. The list is
// read only then: back from a picking it stays as it was. A row tap pushes
// WMPickingDetailView with the row's record.
class WMPickingSelectView : public OdooAppView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.apps.WMPickingSelectView";

    explicit WMPickingSelectView(QWidget* parent = nullptr);
    ~WMPickingSelectView() override;

    // The picking kind ("in", "out", "internal") for a button id of the
    // entry screen; "" for any other id.
    static QString pickingTypeFor(const QString& buttonId);
    // The picking domain for a kind and a keyword, in the version's words.
    static QJsonArray pickingDomain(OdooVersions::Version version, const QString& type, const QString& keyword);

    // The kind read, "" until a button was accepted.
    QString pickingType() const { return m_type; }
    OdooDataset* oeList() const { return m_oeList; }
    DataGrid* list() const { return m_list; }
    SearchButton* searchBtn() const { return m_searchBtn; }
    SearchCallout* searchCallout() const { return m_searchCallout; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busy; }

    // Reads the pickings of the kind whose name or origin holds keyword.
    void getPickings(const QString& keyword);

    // The date column of a row: the picking's date in the medium form.
    QString dateText(const QJsonValue& picking) const;

protected:
    void onCreationComplete() override;

private:
    void onListResult();
    void openSearchCallout();
    void onSearchClosed(bool commit, const QVariant& data);
    void openPicking();

    QString m_type;
    OdooDataset* m_oeList;
    DataGrid* m_list;
    SearchButton* m_searchBtn;
    SearchCallout* m_searchCallout;
    BusyIndicatorWithStatus* m_busy;
};
