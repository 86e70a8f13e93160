#pragma once

#include "data/CatalogueEntry.h"
#include "platform/Drawer.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPointer>

class ACChartData;
class BaseButton;
class BusyIndicatorWithStatus;
class IconItemRenderer;
class ItemList;
class OdooDataset;
class OdooDatasetGet;
class OdooReport;
class OdooViewLoad;
class QLabel;

// The side drawer of the record form, a modal drawer at the end edge. For
// the record on the form it offers:
// - the form's notebook pages (panelList): a tap raises panelOpenRequest
//   and closes the drawer one frame later;
// - the actions and reports of the form view's toolbar (toolbarList): a
//   report row downloads the report for the record (oeReport) and pushes
//   the report screen with the file's URL; a window-action row is listed
//   with its arrow and starts nothing;
// - the record's attachments (attachmentList): a tap reads the file, saves
//   it in the app's folder of the documents folder (AttachmentFiles) with a
//   long toast "<name> saved to <url>", raises attachmentOpenRequest and
//   opens it in the system, unless it is executable content, which is only
//   saved;
// - the chart catalogue's entries for the form's model (chartList, from its
//   own ACChartData): a tap raises analyticOpenRequest and leaves the drawer
//   open;
// - a delete button (removeBtn): raises removeItemRequest and closes one
//   frame later.
//
// The opener sets oeView before it opens the drawer, then oeDataset,
// panelsAC and the attachment rows (setAttachments). The action, chart and
// delete controls need a record: they are disabled while the first record of
// oeDataset has no id. A swipe across the drawer or a press outside it
// closes it one frame later.
//
// Skin: ToolbarDrawerSkin (the theme's entry), which reads the styles
// backgroundColor and backgroundAlpha declared here.
class ToolbarDrawer : public platform::Drawer
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/view/OdooViewLoad.h")
    Q_MOC_INCLUDE("odoo/services/dataset/OdooDataset.h")
    Q_PROPERTY(OdooViewLoad* oeView READ oeView WRITE setOeView NOTIFY oeViewChanged)
    Q_PROPERTY(OdooDataset* oeDataset READ oeDataset WRITE setOeDataset NOTIFY oeDatasetChanged)
    Q_PROPERTY(QJsonArray toolbarListData READ toolbarListData NOTIFY toolbarListDataChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(qreal backgroundAlpha READ backgroundAlpha WRITE setBackgroundAlpha)

public:
    static constexpr const char* className = "co.velmarik.components::ToolbarDrawer";
    // Width of the drawer and the space left free below it, in design units.
    static constexpr int drawerUnits = 250;
    static constexpr int bottomGapUnits = 16;

    static inline const QString WINDOW_ACTION = QStringLiteral("ir.actions.act_window");
    static inline const QString REPORT_ACTION = QStringLiteral("ir.actions.report.xml");

    explicit ToolbarDrawer(QWidget* parent = nullptr);
    ~ToolbarDrawer() override;

    // The form's view loader (not owned): its model, toolbarAction and
    // toolbarPrint.
    OdooViewLoad* oeView() const;
    void setOeView(OdooViewLoad* view);
    // The form's record set (not owned); its first record is the one the
    // reports are made for.
    OdooDataset* oeDataset() const;
    void setOeDataset(OdooDataset* dataset);

    // The form's page panels, the rows of panelList (a panel's title is its
    // "title" property). Not owned.
    QList<QWidget*> panelsAC() const;
    void setPanelsAC(const QList<QWidget*>& panels);
    // The panel selected in panelList; null when none.
    QWidget* selectedPanel() const;

    // The attachment records shown (id, name, url, type).
    void setAttachments(const QJsonArray& records);

    // The action rows: {label, data} per toolbar entry, actions first, then
    // reports; rebuilt one frame after every opening.
    QJsonArray toolbarListData() const { return m_toolbarListData; }
    // The rows for a view's toolbar entries.
    static QJsonArray actionRows(const QJsonArray& actions, const QJsonArray& prints);
    // A row's label ("" without one) and the class name of its icon
    // (right237 for a window action, printer88 for a report, else "").
    static QString actionRowLabel(const QJsonValue& row);
    static QString actionRowIcon(const QJsonValue& row);
    // The row renderer of toolbarList: a label and a 24 by 24 icon.
    static IconItemRenderer* toolbarListItemRender(QWidget* parent);

    // The drawer's own copy of the chart catalogue, filtered by the form's
    // model at every opening.
    ACChartData* chartAC() const { return m_chartAC; }
    // The entry selected in chartList; a null entry when none.
    CatalogueEntry selectedChart() const;

    OdooReport* oeReport() const { return m_oeReport; }
    OdooDatasetGet* oeAttachmentGet() const { return m_oeAttachmentGet; }

    ItemList* panelList() const { return m_panelList; }
    ItemList* toolbarList() const { return m_toolbarList; }
    ItemList* attachmentList() const { return m_attachmentList; }
    ItemList* chartList() const { return m_chartList; }
    BaseButton* removeBtn() const { return m_removeBtn; }
    QWidget* toolbarGroup() const { return m_toolbarGroup; }
    BusyIndicatorWithStatus* busy() const { return m_busy; }

    // Whether the first record of oeDataset has an id.
    bool hasRecord() const;

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal backgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(qreal alpha);

Q_SIGNALS:
    void oeViewChanged();
    void oeDatasetChanged();
    void toolbarListDataChanged();
    // A page row was tapped: the listener reads selectedPanel().
    void panelOpenRequest();
    // An attachment was written to the documents folder, just before it is
    // opened.
    void attachmentOpenRequest();
    // A chart row was tapped: the listener reads selectedChart().
    void analyticOpenRequest();
    // The delete button was tapped.
    void removeItemRequest();

protected:
    void pressedOutside() override;

private:
    void createControls();
    void placeForOpening();
    void rebuildActionRows();
    void refreshCharts();
    void updateEnabled();
    void onActionSelected();
    void onAttachmentSelected();
    void onAttachmentRead();
    void onReportSaved();
    void onReportFailed(const QString& message);
    void closeLater();
    void updateBusy();

    QPointer<OdooViewLoad> m_oeView;
    QPointer<OdooDataset> m_oeDataset;
    QList<QPointer<QWidget>> m_panels;
    QJsonArray m_toolbarListData;
    ACChartData* m_chartAC;
    OdooReport* m_oeReport;
    OdooDatasetGet* m_oeAttachmentGet;
    QColor m_backgroundColor = QColor(0xF4, 0xF4, 0xF4);
    qreal m_backgroundAlpha = 1.0;

    QWidget* m_toolbarGroup = nullptr;
    QLabel* m_titleLabel = nullptr;
    BaseButton* m_removeBtn = nullptr;
    ItemList* m_panelList = nullptr;
    ItemList* m_toolbarList = nullptr;
    ItemList* m_attachmentList = nullptr;
    ItemList* m_chartList = nullptr;
    QList<QLabel*> m_headers;
    BusyIndicatorWithStatus* m_busy = nullptr;
};
