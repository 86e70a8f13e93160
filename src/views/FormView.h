#pragma once

#include "components/OdooView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>

class BaseButton;
class BusyIndicatorWithStatus;
class MobileConfirmationCallout;
class OdooActionLoad;
class OdooButton;
class OdooDataset;
class OdooDatasetCallButton;
class OdooDatasetCreate;
class OdooDatasetDefaultGet;
class OdooDatasetDelete;
class OdooDatasetExecWorkflow;
class OdooDatasetSave;
class OdooFormCallout;
class OdooReport;
class OdooViewLoad;
class QLabel;
class QScrollArea;
class ToolbarDrawer;

// The record form: one record of any model, shown as the form that the
// model's form view describes, edited, saved, created and deleted; its
// buttons run on the server, and its toolbar drawer offers the form's
// pages, reports, attachments and charts.
//
// Data, as the pusher hands it in (a JSON list):
//   [model]                        a new record of that model
//   [model, record]                the record (at least its id; its name
//                                  is the title, "" without one)
//   [model, record, list context]  the same, from a list with that context
//   [model, false, list context]   a new record from a list: the list's
//                                  context goes to its defaults and create
//
// One frame after creation the form view is loaded (view 0, toolbar, the
// view cache allowed, the default context); when it is there the record is
// read (or, for a new record, its defaults asked for) and the form is built
// into mainFormContainer and formContainer, whose page panels the drawer
// lists.
//
// Save sends only the modified fields (a new record: create, after which
// the form shows the created record); the record is read again and Main's
// isDataDirty set. A save the server answers false shows "Oops, we have a
// problem..." and leaves the dirty flag. Delete asks first, then closes the
// screen once the server says the record is gone; a refused or failed
// delete leaves the screen open with the service's status.
//
// Form buttons: "action" loads the action: a window action opens its model
// in the form dialog (OdooFormCallout) with the record's active_id,
// active_ids and active_model, a report is downloaded and opened in the
// system; "object" runs the method and reads the record again, opening a
// window action it returns in the form dialog; no type sends the workflow
// signal. A window action that the dialog returns is queued on Main's
// pendingMenuActions and the form closes, for the home screen to list it.
//
// Everything that needs the record's id (save of an existing record, the
// buttons, the drawer's reports, charts and delete) waits until the record
// is loaded; for a new record, until it is created.
//
// The screen stays alive while covered.
class FormView : public OdooView
{
    Q_OBJECT
    Q_PROPERTY(bool editMode READ editMode NOTIFY editModeChanged)
    Q_PROPERTY(bool busyB READ busyB NOTIFY busyBChanged)
    Q_PROPERTY(QJsonValue tree_context READ tree_context)
    Q_PROPERTY(QJsonValue calloutContext READ calloutContext)

public:
    static constexpr const char* className = "co.velmarik.views::FormView";
    // The widest the form's column grows, in design units; on a wider
    // window it stands centred.
    static constexpr int kReadingWidthUnits = 720;
    // The texts of the form (the system's own).
    static inline const QString NEW_TITLE = QStringLiteral("New...");
    static inline const QString SAVE_PROBLEM = QStringLiteral("Oops, we have a problem...");

    explicit FormView(QWidget* parent = nullptr);
    ~FormView() override;

    // True while an existing record is shown.
    bool editMode() const { return m_editMode; }
    // True from creation until the form's widgets are built.
    bool busyB() const { return m_busyB; }
    // The list's context (an empty one without it).
    QJsonValue tree_context() const { return m_tree_context; }
    // The context an action button prepared for the form dialog; Undefined
    // until then.
    QJsonValue calloutContext() const { return m_calloutContext; }

    // The model of the screen's data.
    QString model() const { return m_model; }
    // The id of the record in the screen's data (0 for a new record).
    quint32 dataRecordId() const;
    // The id of the loaded record: the first record of oeDataset; 0 while
    // none is loaded.
    quint32 loadedRecordId() const;

    // The form's notebook page panels, in their order.
    QList<QWidget*> panels() const;

    ToolbarDrawer* drawer() const { return m_td; }
    OdooViewLoad* oeViewLoad() const { return m_oeViewLoad; }
    OdooDataset* oeDataset() const { return m_oeDataset; }
    OdooDatasetDefaultGet* oeDatasetDefaultGet() const { return m_oeDatasetDefaultGet; }
    OdooDatasetSave* oeDatasetSave() const { return m_oeDatasetSave; }
    OdooDatasetCreate* oeDatasetCreate() const { return m_oeDatasetCreate; }
    OdooDatasetDelete* oeDatasetUnlink() const { return m_oeDatasetUnlink; }
    OdooActionLoad* oeActionLoad() const { return m_oeActionLoad; }
    OdooDatasetCallButton* oeCallButton() const { return m_oeCallButton; }
    OdooDatasetExecWorkflow* oeExecWorkflow() const { return m_oeExecWorkflow; }
    OdooViewLoad* oeActionViewLoad() const { return m_oeActionViewLoad; }
    OdooReport* oeReport() const { return m_oeReport; }
    OdooDataset* oeAttachment() const { return m_oeAttachment; }

    BaseButton* optionBtn() const { return m_optionBtn; }
    BaseButton* refreshBtn() const { return m_refreshBtn; }
    BaseButton* saveBtn() const { return m_saveBtn; }
    QScrollArea* mainSC() const { return m_mainSC; }
    QWidget* mainPanel() const { return m_mainPanel; }
    // The title of mainPanel: the form view's title.
    QString mainPanelTitle() const;
    QWidget* formContainer() const { return m_formContainer; }
    QWidget* mainFormContainer() const { return m_mainFormContainer; }
    BusyIndicatorWithStatus* busy() const { return m_busy; }

    // The pop-ups open now; null when none is (the last form dialog opened).
    OdooFormCallout* formDialog() const;
    MobileConfirmationCallout* deleteConfirmation() const;

    // The delete question for a form title and a record title.
    static QString deletePrompt(const QString& formTitle, const QString& recordTitle);

Q_SIGNALS:
    void editModeChanged();
    void busyBChanged();

protected:
    void onCreationComplete() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void wireServices();
    void setEditMode(bool editMode);
    void setBusyB(bool busy);
    void updateControls();
    void updateBusy();

    void formLoaded();
    void buildForm();
    void collectPanels();
    void readRecord();
    void refreshRecord();
    void getDefaults();
    void showData();
    void readAttachments();

    void save();
    void saved();
    void created();
    void confirmDelete();
    void deleteClosed(bool commit);
    void unlinkAnswered();

    void buttonClicked(OdooButton* button);
    void actionLoaded();
    void callButtonAnswered();
    void buttonFailed(const QJsonValue& reply);
    // The loaded record as the active record of a context: active_id,
    // active_ids and active_model.
    QJsonObject recordContext() const;
    void openWindowAction(const QString& resModel);
    void openFormDialog();
    void formDialogClosed(bool commit, const QVariant& data);

    void openDrawer();
    void stopHearingDrawer();
    void scrollToPanel(QWidget* panel);
    void closeScreen();

    QString m_model;
    bool m_editMode = false;
    bool m_busyB = true;
    bool m_formBuilt = false;
    QJsonValue m_tree_context = QJsonObject();
    QJsonValue m_calloutContext = QJsonValue::Undefined;
    // The next form dialog opens for the window action an object button's
    // method returned (else for an action button's action).
    bool m_dialogByObjectButton = false;
    // The window action the next form dialog shows (its name is the title).
    QJsonValue m_dialogAction = QJsonValue::Undefined;
    // The help of the view the next form dialog shows.
    QString m_dialogHelp;
    QList<QPointer<QWidget>> m_panels;

    ToolbarDrawer* m_td;
    OdooViewLoad* m_oeViewLoad;
    OdooDataset* m_oeDataset;
    OdooDatasetDefaultGet* m_oeDatasetDefaultGet;
    OdooDatasetSave* m_oeDatasetSave;
    OdooDatasetCreate* m_oeDatasetCreate;
    OdooDatasetDelete* m_oeDatasetUnlink;
    OdooActionLoad* m_oeActionLoad;
    OdooDatasetCallButton* m_oeCallButton;
    OdooDatasetExecWorkflow* m_oeExecWorkflow;
    OdooViewLoad* m_oeActionViewLoad;
    OdooReport* m_oeReport;
    OdooDataset* m_oeAttachment;

    BaseButton* m_optionBtn = nullptr;
    BaseButton* m_refreshBtn = nullptr;
    BaseButton* m_saveBtn = nullptr;
    QScrollArea* m_mainSC = nullptr;
    QWidget* m_mainPanel = nullptr;
    QLabel* m_mainPanelTitle = nullptr;
    QWidget* m_formContainer = nullptr;
    QWidget* m_mainFormContainer = nullptr;
    BusyIndicatorWithStatus* m_busy = nullptr;

    QPointer<OdooFormCallout> m_dialog;
    QPointer<MobileConfirmationCallout> m_confirmation;
    QList<QMetaObject::Connection> m_drawerHearing;
};
