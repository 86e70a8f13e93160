#pragma once

#include "components/callouts/MobileCalloutBase.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/dataset/OdooDatasetCallButton.h"
#include "odoo/services/view/OdooViewLoad.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>

class CancelButton;
class OKButton;
class OdooActionLoad;
class OdooButton;
class OdooDataset;
class OdooDatasetCreate;
class OdooDatasetDefaultGet;
class OdooDatasetExecWorkflow;
class OdooFieldCollection;
class QLabel;

// A pop-up that shows a whole form built from a view description, as the
// record form does: for the lines of a one2many or many2many field (OK
// returns the values the user changed) and for the window actions that form
// buttons open, typically wizards (the form's own buttons run the wizard's
// methods on the server).
//
// The opener creates it, opens it modally over the application, writes the
// field's label and help into promptLabel and hintLabel, sets its size, sets
// what applies of parentViewLoader, editMode, context, default_context and
// the model of loader (and may replace loader and oeCallButton), gives the
// view (formView, or load of the dialog's own loader) and listens for
// closed(commit, data):
//   OK                                   commit, getModifiedData() of the loader
//   Cancel, a press outside, a button    no commit, no data
//     with special "cancel"
//   a button call answered with "ir.actions.act_window_close" or false
//                                        commit, no data
//   a create-then-call through oeCallButton answered with
//     "ir.actions.act_window"            commit, the call's whole reply
//
// Setting formView builds the form on the next frame (the dialog shows one
// view: a later formView is only stored) and asks for its data
// on the frame after: the defaults of a new record (shown as modified, so
// that OK returns them and a create sends them), or, in edit mode without a
// context, the record that the window action of oeCallButton's last reply
// names (res_id). A record that arrives before the form is built is shown
// once it is.
//
// Form buttons: "action" loads the action (nothing more); "object" calls
// the method on the record shown, or, with no record shown, creates the
// record from every widget's value and then calls the method on it
// (create-then-call); no type sends the workflow signal for the record
// shown. While a create-then-call is under way further object buttons do
// nothing. A failed create or call shows its error (errorMessage) in a long
// toast and leaves the dialog open.
class OdooFormCallout : public MobileCalloutBase
{
    Q_OBJECT
    Q_PROPERTY(QJsonValue formView READ formView WRITE setFormView NOTIFY formViewChanged)
    Q_PROPERTY(QJsonValue context READ context WRITE setContext)
    Q_PROPERTY(QJsonValue default_context READ default_context WRITE setDefault_context)
    Q_PROPERTY(bool editMode READ editMode WRITE setEditMode NOTIFY editModeChanged)
    Q_PROPERTY(QString memoryAction READ memoryAction)
    Q_PROPERTY(QStringList fieldNames READ fieldNames NOTIFY fieldNamesChanged)
    Q_PROPERTY(QStringList visibleFields READ visibleFields NOTIFY visibleFieldsChanged)

public:
    static constexpr const char* className = "co.velmarik.components.callouts::OdooFormCallout";

    explicit OdooFormCallout(QWidget* parent = nullptr);
    ~OdooFormCallout() override;

    // Parts.
    CancelButton* cancelBtn() const { return m_cancelBtn; }
    OKButton* okBtn() const { return m_okBtn; }
    QLabel* promptLabel() const { return m_promptLabel; }
    QLabel* hintLabel() const { return m_hintLabel; }
    // The notebook page panels of the form.
    QWidget* formContainer() const { return m_formContainer; }
    // The fields, buttons and separators of the form.
    QWidget* mainFormContainer() const { return m_mainFormContainer; }

    // The loader that holds the model, field names, tree and widgets of the
    // form. An opener may give its own before the view is processed (not
    // owned); the dialog then leaves that loader's replies to the opener.
    OdooViewLoad* loader() const { return m_loader; }
    void setLoader(OdooViewLoad* loader);

    OdooActionLoad* oeActionLoad() const { return m_oeActionLoad; }
    // Calls the method of a create-then-call. An opener may give its own
    // (not owned): the dialog then ends only on the replies to its own
    // calls through it, and leaves the others to the opener.
    OdooDatasetCallButton* oeCallButton() const { return m_oeCallButton; }
    void setOeCallButton(OdooDatasetCallButton* service);
    // Calls an object button on the record shown.
    OdooDatasetCallButton* oeCalloutCallButton() const { return m_oeCalloutCallButton; }
    // The record the dialog edits: none, or the one read.
    OdooDataset* oeDataset() const { return m_oeDataset; }
    OdooDatasetDefaultGet* oeDatasetDefaultGet() const { return m_oeDatasetDefaultGet; }
    OdooDatasetExecWorkflow* oeExecWorkflow() const { return m_oeExecWorkflow; }
    OdooDatasetCreate* oeMemoryCreate() const { return m_oeMemoryCreate; }

    // A view description: the result of a view reply (arch, fields, ...) or
    // the inline form view of an x2many field. Setting it shows that view.
    QJsonValue formView() const { return m_formView; }
    void setFormView(const QJsonValue& view);

    // The context of the defaults request, the create and the
    // create-then-call; Undefined until set.
    QJsonValue context() const { return m_context; }
    void setContext(const QJsonValue& context) { m_context = context; }

    // The loader of the enclosing form, for the on_change words "parent.".
    OdooViewLoad* parentViewLoader() const { return m_parentViewLoader; }
    void setParentViewLoader(OdooViewLoad* loader) { m_parentViewLoader = loader; }

    // The dialog shows an existing record instead of a new one.
    bool editMode() const { return m_editMode; }
    void setEditMode(bool editMode);
    // Sizes an open dialog to the layer it lies on (the application's size
    // when the layer has none yet): the layer's width less a margin, held as
    // the least width too, since the pop-up sizes itself to its contents
    // whenever it places itself; at most the layer's height less a margin.
    void fitToLayer(const QSize& fallback = QSize());

    // The object button waiting for its create-then-call.
    QString memoryAction() const { return m_memoryAction; }

    // The view shown: field names, descriptors and visible field names.
    QStringList fieldNames() const { return m_fieldNames; }
    OdooFieldCollection* fields() const { return m_fields; }
    QStringList visibleFields() const { return m_visibleFields; }

    // Merged into context for the create-then-call.
    QJsonValue default_context() const { return m_default_context; }
    void setDefault_context(const QJsonValue& context) { m_default_context = context; }

    // The tree of the view shown; null before.
    OdooViewArch* tree() const { return m_tree; }

Q_SIGNALS:
    void formViewChanged();
    void editModeChanged();
    void fieldNamesChanged();
    void visibleFieldsChanged();

private:
    void processView();
    void build();
    void requestData();
    void dataArrived();
    void showData();
    void buttonClicked(OdooButton* button);
    void createThenCall();
    void created();
    void callAnswered();
    void calloutCallAnswered();
    void failed(const QString& status);
    void failedReply(OdooService* service);
    // The text a user reads for an error reply: the message of a user
    // error (except_osv, Warning) without its title and without the
    // "warning -- " head that 6.1 and 7.0 put in front of it; the fault
    // text of any other error.
    static QString errorMessage(const QJsonObject& reply);
    // The action in a call reply: the "result" member inside "result".
    static QJsonValue replyAction(const QJsonValue& reply);
    static bool closesTheWindow(const QJsonValue& action);

    CancelButton* m_cancelBtn;
    QWidget* m_formContainer;
    QLabel* m_hintLabel;
    QPointer<OdooViewLoad> m_loader;
    OdooViewLoad* m_ownLoader;
    QWidget* m_mainFormContainer;
    OdooActionLoad* m_oeActionLoad;
    QPointer<OdooDatasetCallButton> m_oeCallButton;
    OdooDatasetCallButton* m_ownCallButton;
    QMetaObject::Connection m_callReply;
    QMetaObject::Connection m_callError;
    QMetaObject::Connection m_callFault;
    OdooDatasetCallButton* m_oeCalloutCallButton;
    OdooDataset* m_oeDataset;
    OdooDatasetDefaultGet* m_oeDatasetDefaultGet;
    OdooDatasetExecWorkflow* m_oeExecWorkflow;
    OdooDatasetCreate* m_oeMemoryCreate;
    OKButton* m_okBtn;
    QLabel* m_promptLabel;

    QJsonValue m_formView = QJsonValue::Undefined;
    QJsonValue m_context = QJsonValue::Undefined;
    QPointer<OdooViewLoad> m_parentViewLoader;
    bool m_editMode = false;
    QString m_memoryAction;
    QStringList m_fieldNames;
    OdooFieldCollection* m_fields;
    QStringList m_visibleFields;
    QJsonValue m_default_context = QJsonObject();

    QPointer<OdooViewArch> m_tree;
    bool m_built = false;
    QMetaObject::Connection m_revealed;
    bool m_processing = false;
    bool m_dataPending = false;
    // A create-then-call is under way; its call went out through oeCallButton.
    bool m_calling = false;
    bool m_awaitingCall = false;
    QPointer<QObject> m_buttonListener;
};
