#pragma once

#include "components/DateTimeFormatter.h"
#include "components/ItemList.h"
#include "components/NumberFormatter.h"

#include <QPointer>

class HSwipeRefresh;
class OdooDataset;
class OdooViewList;

// The list of a record set's records, page by page (the home screen's
// records of a menu, the picker's results, the lines of a one2many field).
// Its owner makes the dataset and the list view, gives the dataset's
// records to dataProvider, sets oeDataset, oeView and swipeRefresh and sends
// the first read; the list then pages and refreshes by the scroll rules of
// OdooListRules, driven by the scroller's overshoot:
// - springing back after a drag past the last row reads the next page
//   while the loaded pages end before the server's count;
// - so does coming down to the end by the wheel, the keys or the scroll
//   bar, or asking to go further down while there;
// - a pull down from the top by a quarter of the height reads the set again
//   from its first record, once per pull: the list has to come back to its
//   top before another pull refreshes. swipeRefresh's indicator follows the
//   pull (and keeps its last width when the list comes to rest); its text
//   asks for the pull while the list is pulled and says that the set is
//   read again until that read ends.
// Without oeDataset the list reacts to no scrolling; without swipeRefresh a
// pull refreshes nothing. The dataset's busy flag keeps one gesture from
// sending more than one read.
//
// Rows (HIconItemRenderer by default) show getLabel as their title,
// messageFunction (getMessage by default) as their message and infoFunction
// (getInfo) in their badge.
class OdooList : public ItemList
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/HSwipeRefresh.h")
    Q_MOC_INCLUDE("odoo/services/dataset/OdooDataset.h")
    Q_MOC_INCLUDE("odoo/services/view/OdooViewList.h")
    Q_PROPERTY(OdooDataset* oeDataset READ oeDataset WRITE setOeDataset NOTIFY oeDatasetChanged)
    Q_PROPERTY(OdooViewList* oeView READ oeView WRITE setOeView NOTIFY oeViewChanged)
    Q_PROPERTY(HSwipeRefresh* swipeRefresh READ swipeRefresh WRITE setSwipeRefresh NOTIFY swipeRefreshChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)

public:
    static constexpr const char* className = "co.velmarik.components::OdooList";

    explicit OdooList(QWidget* parent = nullptr);
    ~OdooList() override;

    // Not owned.
    OdooDataset* oeDataset() const;
    void setOeDataset(OdooDataset* dataset);
    OdooViewList* oeView() const;
    void setOeView(OdooViewList* view);
    HSwipeRefresh* swipeRefresh() const;
    void setSwipeRefresh(HSwipeRefresh* bar);

    // A flag for the owner's bindings; the list's rules read the dataset's.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // The next page, and the first page again: nothing without a dataset or
    // while it is busy.
    Q_INVOKABLE void readNext();
    Q_INVOKABLE void refresh();

    // The default row texts of a record.
    // Title: name and number, each when set (not false, not empty as text),
    // joined by " | ".
    virtual QString getLabel(const QJsonValue& record) const;
    // Message: one line per visible field of oeView, in view order, whose
    // value is set (not false, 0 or empty): "label: value" for a many2one
    // (its name, or a bare id), a char field other than name and number, and
    // a float (formatted by nf); other types add none. Each line ends with a
    // line break.
    virtual QString getMessage(const QJsonValue& record) const;
    // Badge: the label of the record's state, when state is a visible
    // selection field of oeView and its selection has a label for the value.
    virtual QString getInfo(const QJsonValue& record) const;

    ItemFunction messageFunction() const { return m_messageFunction; }
    void setMessageFunction(ItemFunction function);
    ItemFunction infoFunction() const { return m_infoFunction; }
    void setInfoFunction(ItemFunction function);

    // The list's formatters: nf writes the float values of the message; df
    // is there for subclasses.
    NumberFormatter& nf() { return m_nf; }
    DateTimeFormatter& df() { return m_df; }

Q_SIGNALS:
    void oeDatasetChanged();
    void oeViewChanged();
    void swipeRefreshChanged();
    void busyChanged();
    // Every change of the scroll position while oeDataset is set.
    void verticalScroll();

protected:
    void verticalPositionChanged(qreal position, qreal previous) override;
    void reachedEnd() override;
    void rendererCreated(IconItemRenderer* row) override;

private:
    void giveFunctions(IconItemRenderer* row) const;
    void datasetBusyChanged();
    void showPullText();

    QPointer<OdooDataset> m_dataset;
    QPointer<OdooViewList> m_view;
    QPointer<HSwipeRefresh> m_swipeRefresh;
    bool m_busy = false;
    // This pull has refreshed already; cleared back at the top.
    bool m_pullRefreshed = false;
    // The read a pull started is running.
    bool m_pullReading = false;
    QMetaObject::Connection m_datasetBusy;
    ItemFunction m_messageFunction;
    ItemFunction m_infoFunction;
    NumberFormatter m_nf;
    DateTimeFormatter m_df;
};
