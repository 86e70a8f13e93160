#pragma once

#include "components/callouts/MobileCalloutBase.h"

#include <QJsonObject>

class CancelButton;
class HSwipeRefresh;
class OKButton;
class OdooDataset;
class OdooList;
class OdooViewList;
class QLabel;
class SearchInput;

// The record picker of the many2one widgets: the field's label and help, a
// search box, a paged list of the matching records of oeDataset's model,
// and OK and Cancel. The opener sets the dataset's model and super domain
// (literal or as text), then calls initSearch().
//
// initSearch() loads the model's list view (oeView); when its reply (or
// failure) is in, the first search goes out on the next frame. search()
// reads [["name", "ilike", the box's text]] under the super domain, with
// the list view's fields (every field when the view did not load), 20 at a
// time. The box asks for a search 750 ms after the last keystroke and at
// once on Enter. A search supersedes the one under way, so the list always
// shows the answer to the latest text; a search that fails leaves the list
// as it was. The pop-up centres itself again after every reply.
//
// A tap on a row closes it with commit and that record (a QJsonObject) as
// data; OK with the selected record, or with no data when none is
// selected; Cancel and a press outside close it without commit.
class MobileM2OInputCallout : public MobileCalloutBase
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.callouts::MobileM2OInputCallout";

    explicit MobileM2OInputCallout(QWidget* parent = nullptr);
    ~MobileM2OInputCallout() override;

    QLabel* promptLabel() const { return m_promptLabel; }
    QLabel* hintLabel() const { return m_hintLabel; }
    SearchInput* searchInput() const { return m_searchInput; }
    OdooList* list() const { return m_list; }
    HSwipeRefresh* swipeRefresh() const { return m_swipeRefresh; }
    OKButton* okBtn() const { return m_okBtn; }
    CancelButton* cancelBtn() const { return m_cancelBtn; }
    OdooDataset* oeDataset() const { return m_oeDataset; }
    OdooViewList* oeView() const { return m_oeView; }

    void setPrompt(const QString& prompt);
    void setHint(const QString& hint);

    Q_INVOKABLE void initSearch();
    Q_INVOKABLE void search();

    // The record of the selected row; empty when none is selected.
    QJsonObject selectedRecord() const;

private:
    void searchLater();

    QLabel* m_promptLabel;
    QLabel* m_hintLabel;
    SearchInput* m_searchInput;
    HSwipeRefresh* m_swipeRefresh;
    OdooList* m_list;
    OKButton* m_okBtn;
    CancelButton* m_cancelBtn;
    OdooDataset* m_oeDataset;
    OdooViewList* m_oeView;
    bool m_viewAsked = false;
};
