/*
 * Shows a form view in a dialog, fills it with data and carries out its buttons. A view passes
 * through deferred steps: setFormView() stores it, processView() turns it into fields and a tree,
 * build() lays out the widgets, and requestData() fetches defaults or a record for showData(). The
 * loader is shared by all these steps and supplies the edited values to OK and to
 * createThenCall(). m_calling covers a whole create-then-call sequence, m_awaitingCall only its
 * second half, when a reply on the call service belongs to this dialog.
 */
#include "components/callouts/OdooFormCallout.h"

#include "OdooObjectUtils.h"
#include "XML2JSON.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "odoo/OdooButton.h"
#include "odoo/OdooButtonClickEvent.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/action/OdooActionLoad.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCallButton.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/services/dataset/OdooDatasetExecWorkflow.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/PlainText.h"
#include "platform/Toast.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Zero margins and spacing keep these nested columns from adding gaps to the pop-up's own layout.
QWidget* column(QWidget* parent, const QString& name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return widget;
}

// Only undefined and null count as unset. An empty object, false or 0 is set, so a context of {}
// is enough to make requestData() ask for defaults.
bool isSet(const QJsonValue& value)
{
    return !value.isUndefined() && !value.isNull();
}

} // namespace

OdooFormCallout::OdooFormCallout(QWidget* parent)
    : MobileCalloutBase(parent)
    , m_cancelBtn(new CancelButton(buttonsContainer()))
    , m_formContainer(column(container(), QStringLiteral("formContainer")))
    , m_hintLabel(new QLabel(container()))
    , m_ownLoader(new OdooViewLoad(this))
    , m_mainFormContainer(column(container(), QStringLiteral("mainFormContainer")))
    , m_oeActionLoad(new OdooActionLoad(this))
    , m_ownCallButton(new OdooDatasetCallButton(this))
    , m_oeCalloutCallButton(new OdooDatasetCallButton(this))
    , m_oeDataset(new OdooDataset(this))
    , m_oeDatasetDefaultGet(new OdooDatasetDefaultGet(this))
    , m_oeExecWorkflow(new OdooDatasetExecWorkflow(this))
    , m_oeMemoryCreate(new OdooDatasetCreate(this))
    , m_okBtn(new OKButton(buttonsContainer()))
    , m_promptLabel(new QLabel(container()))
    , m_fields(new OdooFieldCollection(this))
{
    platform::plainText(m_hintLabel);
    platform::plainText(m_promptLabel);
    // The dialog's own loader serves until setLoader() supplies another.
    m_loader = m_ownLoader;

    m_promptLabel->setObjectName(QStringLiteral("promptLabel"));
    m_promptLabel->setTextFormat(Qt::PlainText);
    m_promptLabel->setWordWrap(true);
    QFont promptFont = m_promptLabel->font();
    promptFont.setBold(true);
    m_promptLabel->setFont(promptFont);
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));
    m_hintLabel->setTextFormat(Qt::PlainText);
    m_hintLabel->setWordWrap(true);
    containerLayout()->addWidget(m_promptLabel);
    containerLayout()->addWidget(m_hintLabel);
    containerLayout()->addWidget(m_mainFormContainer);
    containerLayout()->addWidget(m_formContainer);
    buttonsLayout()->addWidget(m_cancelBtn, 1);
    buttonsLayout()->addWidget(m_okBtn, 1);

    // Once another loader is in use, a late reply to the own one must not replace the view.
    connect(m_ownLoader, &OdooService::oeResult, this, [this] {
        if (m_loader == m_ownLoader)
            setFormView(jsonv::get(m_ownLoader->lastResultObject(), QStringLiteral("result")));
    });
    // Goes through the setter because that is where the three reply connections are made.
    setOeCallButton(m_ownCallButton);
    connect(m_oeCalloutCallButton, &OdooService::oeResult, this, &OdooFormCallout::calloutCallAnswered);
    connect(m_oeCalloutCallButton, &OdooService::oeError, this,
            [this] { failedReply(m_oeCalloutCallButton); });
    connect(m_oeCalloutCallButton, &OdooService::fault, this, [this] { failed(m_oeCalloutCallButton->status()); });
    connect(m_oeDataset, &OdooService::oeResult, this, &OdooFormCallout::dataArrived);
    connect(m_oeDatasetDefaultGet, &OdooService::oeResult, this, &OdooFormCallout::dataArrived);
    // m_calling stays set across this deferral, so another press of an object button in between
    // starts nothing.
    connect(m_oeMemoryCreate, &OdooService::oeResult, this, [this] { platform::callLater(this, [this] { created(); }); });
    // Both ways of failing release m_calling; otherwise later presses of object buttons would be
    // ignored.
    connect(m_oeMemoryCreate, &OdooService::oeError, this, [this] {
        m_calling = false;
        failedReply(m_oeMemoryCreate);
    });
    connect(m_oeMemoryCreate, &OdooService::fault, this, [this] {
        m_calling = false;
        failed(m_oeMemoryCreate->status());
    });

    // The values are read in the deferred call, not at the click, so changes that reach the loader
    // in between are included.
    connect(m_okBtn, &BaseButton::clicked, this, [this] {
        platform::callLater(this, [this] {
            const QJsonObject values = m_loader ? m_loader->getModifiedData() : QJsonObject();
            close(true, QVariant::fromValue(values));
        });
    });
    connect(m_cancelBtn, &BaseButton::clicked, this, [this] { platform::callLater(this, [this] { close(false); }); });

    // The form's buttons, while the dialog is on the screen.
    connect(this, &Popup::opened, this, [this] {
        // One listener at a time, or a single press would be handled twice.
        if (m_buttonListener)
            return;
        m_buttonListener = OdooButtonClickEvent::listen(this, [this](OdooButtonClickEvent* event) {
            // The dialog deals with the press itself, so the event goes no further.
            event->stopPropagation();
            if (OdooButton* button = event->btn())
                buttonClicked(button);
        });
    });
    // Without its listener a closed dialog no longer reacts to button events from elsewhere.
    connect(this, &Popup::closed, this, [this] { delete m_buttonListener; });
}

OdooFormCallout::~OdooFormCallout() = default;

void OdooFormCallout::setLoader(OdooViewLoad* loader)
{
    m_loader = loader ? loader : m_ownLoader;
}

// Null selects the dialog's own service, and setting the current one again changes nothing. On a
// change the three old connections go first, so replies on the former service no longer reach this
// dialog.
void OdooFormCallout::setOeCallButton(OdooDatasetCallButton* service)
{
    if (!service)
        service = m_ownCallButton;
    if (m_oeCallButton == service)
        return;
    disconnect(m_callReply);
    disconnect(m_callError);
    disconnect(m_callFault);
    m_oeCallButton = service;
    m_callReply = connect(service, &OdooService::oeResult, this, [this] { callAnswered(); });
    // A failed call of this dialog's (on whichever service it went out):
    // the dialog tells it.
    m_callError = connect(service, &OdooService::oeError, this, [this] {
        // The service can carry other callers' requests too; their errors are not this dialog's to
        // report.
        if (!m_awaitingCall)
            return;
        m_awaitingCall = false;
        m_calling = false;
        failedReply(m_oeCallButton);
    });
    // Handled like an error, except that the message comes from the status alone, without looking
    // into a reply.
    m_callFault = connect(service, &OdooService::fault, this, [this] {
        if (!m_awaitingCall)
            return;
        m_awaitingCall = false;
        m_calling = false;
        failed(m_oeCallButton->status());
    });
}

// Processing is deferred and reads m_formView when it runs. If views A and B are set in a row, the
// first step to run builds B and a later one returns at the check.
void OdooFormCallout::setFormView(const QJsonValue& view)
{
    m_formView = view;
    Q_EMIT formViewChanged();
    platform::callLater(this, [this] {
        if (m_built || m_processing)
            return; // the dialog shows one view
        m_processing = true;
        processView();
        build();
        // Queued after processView(), because the request needs the field names collected there.
        platform::callLater(this, [this] { requestData(); });
    });
}

// Keeps the dialog inside its layer. If dpi() returned its argument unchanged, a 400 by 700 layer
// would give a width of 380 and a maximum height of 640, and a layer 90 wide would still give 100.
// With both sizes empty nothing changes.
void OdooFormCallout::fitToLayer(const QSize& fallback)
{
    const QSize size = layerSize().isEmpty() ? fallback : layerSize();
    if (size.isEmpty())
        return;
    const int width = qMax(platform::dpi(100), size.width() - platform::dpi(20));
    setMinimumWidth(width);
    // The maximum height is not allowed below the minimum height, whatever the layer's size.
    setMaximumSize(width, qMax(minimumHeight(), size.height() - platform::dpi(60)));
    // The height is only ever reduced here; a dialog lower than the limit keeps its height.
    resize(width, qMin(height(), maximumHeight()));
}

// requestData() and showData() look at the mode when they run, so a later change does not reload
// anything by itself.
void OdooFormCallout::setEditMode(bool editMode)
{
    if (m_editMode == editMode)
        return;
    m_editMode = editMode;
    Q_EMIT editModeChanged();
}

// Rebuilds names, fields and visible fields from m_formView, then passes them to the loader. A
// view without "arch" leaves all three empty, and the change signals are still emitted.
void OdooFormCallout::processView()
{
    // A view the loader loaded itself: its names are in the reply's order.
    const QStringList order = m_loader ? m_loader->fieldNames() : QStringList();
    m_fieldNames.clear();
    m_fields->clear();
    m_visibleFields.clear();
    OdooViewArch* tree = nullptr;
    const QJsonObject view = m_formView.toObject();
    if (view.contains(QLatin1String("arch"))) {
        const QJsonObject descriptions = jsonv::toObject(view.value(QStringLiteral("fields")));
        // QJsonObject keeps its keys sorted, so fields sent as name, age come back from keys() as
        // age, name; the loader's list serves to restore the order.
        m_fieldNames = OdooViewLoad::inReplyOrder(descriptions.keys(), order);
        for (const QString& name : std::as_const(m_fieldNames))
            m_fields->append(OdooField::fromDescription(name, descriptions.value(name).toObject()));
        QJsonValue arch = view.value(QStringLiteral("arch"));
        if (arch.isString())
            arch = XML2JSON::parse(arch.toString()); // 7.0 and 8.0
        // The depth is checked before the tree is walked or built. A deeper arch gives no tree,
        // though its field names are kept.
        if (arch.isObject() && OdooViewArch::treeDepth(arch) <= OdooViewArch::maxDepth) {
            m_visibleFields = OdooViewLoad::collectVisibleFields(arch, QStringLiteral("form"));
            tree = new OdooViewArch(arch, m_fields, m_parentViewLoader);
        }
    }
    Q_EMIT fieldNamesChanged();
    Q_EMIT visibleFieldsChanged();
    if (!m_loader)
        return;
    m_loader->setVisibleFields(m_visibleFields);
    m_loader->setFieldNames(m_fieldNames);
    // Without a tree the loader's arch and m_tree stay as they were, and build() returns early
    // while m_tree is null.
    if (tree) {
        m_loader->setArch(tree);
        m_tree = tree;
    }
}

void OdooFormCallout::build()
{
    if (!m_tree || !m_mainFormContainer || !m_loader)
        return;
    // The form comes into sight with its values (or after a wait without
    // them): centred again then, at its full size.
    disconnect(m_revealed);
    // Connected before buildForm(), so a reveal during the build is not missed. The old connection
    // is dropped first, since the loader may have changed.
    m_revealed = connect(m_loader, &OdooViewLoad::formRevealed, this, [this] {
        platform::callLater(this, [this] {
            if (isOpen())
                center();
        });
    });
    m_tree->buildForm(m_loader, m_formContainer, m_mainFormContainer);
    m_built = true;
    // The open check is made inside the deferred call because the dialog can close while it waits.
    platform::callLater(this, [this] {
        if (isOpen())
            center();
    });
    // Data that came before the form was only noted by dataArrived(); this is where it gets shown.
    if (m_dataPending)
        platform::callLater(this, [this] { showData(); });
}

// Picks one of two sources. A new record, or any set context even in edit mode, asks for defaults;
// otherwise the record named by res_id in the call service's last reply is read. An id of 0
// requests nothing.
void OdooFormCallout::requestData()
{
    if (!m_loader)
        return;
    const QJsonArray names = QJsonArray::fromStringList(m_fieldNames);
    if (!m_editMode || isSet(m_context)) {
        m_oeDatasetDefaultGet->default_get(m_loader->model(), names, isSet(m_context) ? m_context : QJsonObject());
        return;
    }
    const QJsonValue action = replyAction(m_oeCallButton ? m_oeCallButton->lastResultObject() : QJsonValue());
    const quint32 resId = jsonv::toUInt32(jsonv::get(action, QStringLiteral("res_id")));
    // QJsonValue has no constructor for quint32, and a double holds every 32-bit id exactly. A
    // res_id of 7 gives the condition id = 7.
    if (resId > 0)
        m_oeDataset->search_read(m_loader->model(), names, QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), double(resId)}});
}

// Serves both the record read and the defaults, whichever was asked for; showData() looks up the
// records itself.
void OdooFormCallout::dataArrived()
{
    if (m_built)
        platform::callLater(this, [this] { showData(); });
    else
        m_dataPending = true; // shown once the form is built
}

// Passes what the two services hold to the loader. The dataset's records are used in edit mode
// only, the defaults in both modes, and either list may be empty.
void OdooFormCallout::showData()
{
    m_dataPending = false;
    if (!m_loader)
        return;
    if (m_editMode) {
        for (const QJsonValue& record : m_oeDataset->records())
            m_loader->updateData(record.toObject());
    }
    for (const QJsonValue& record : m_oeDatasetDefaultGet->records())
        m_loader->updateData(record.toObject(), true);
    // 8.0 completes a new line from its defaults through onchange.
    if (!m_editMode && m_tree)
        m_tree->newRecordOnChange();
}

// Sorts a press by the button's special mark, then its type; a "cancel" mark wins over any type.
// Types other than action, object and empty do nothing.
void OdooFormCallout::buttonClicked(OdooButton* button)
{
    if (button->oeSpecial() == QLatin1String("cancel")) {
        platform::callLater(this, [this] { close(false); });
        return;
    }
    const QString type = button->oeType();
    const QJsonArray records = m_oeDataset->records();
    // Undefined when there is no record to act on, which stops the method and workflow calls
    // below.
    const QJsonValue id = jsonv::get(records.isEmpty() ? QJsonValue() : records.first(), QStringLiteral("id"));
    if (type == QLatin1String("action")) {
        // An action button carries its action's id in its name, hence the conversion to a number.
        m_oeActionLoad->load(jsonv::toUInt32(QJsonValue(button->oeName())));
    } else if (type == QLatin1String("object")) {
        if (m_calling)
            return; // a create-then-call is under way
        // A method needs a record to run on. With none read, the form's values are first saved as
        // one, and the method name waits in m_memoryAction until created() has the id.
        if (records.isEmpty()) {
            m_memoryAction = button->oeName();
            m_calling = true;
            platform::callLater(this, [this] { createThenCall(); });
            return;
        }
        if (id.isUndefined())
            return;
        // This call has its own service, so its reply goes to calloutCallAnswered() and needs no
        // m_awaitingCall.
        m_oeCalloutCallButton->callButton(m_oeDataset->model(), button->oeName(), jsonv::toUInt32(id));
    } else if (type.isEmpty()) {
        if (id.isUndefined() || button->oeName().isEmpty())
            return;
        // A button without a type sends its name as a workflow signal for the record.
        m_oeExecWorkflow->exec_workflow(m_oeDataset->model(), button->oeName(), jsonv::toUInt32(id));
    }
}

void OdooFormCallout::createThenCall()
{
    // The loader can be gone by the time this deferred step runs; m_calling is then released so
    // that the buttons work again.
    if (!m_loader) {
        m_calling = false;
        return;
    }
    const QJsonObject values = m_loader->getModifiedData(true);
    // An unset context goes out as false rather than null.
    m_oeMemoryCreate->create(m_loader->model(), values, isSet(m_context) ? m_context : QJsonValue(false));
}

// Second half of the sequence begun in createThenCall(): takes the new id from the reply and calls
// the waiting method on it. A nested result of 12 gives id 12; a missing one or 0 ends the
// sequence.
void OdooFormCallout::created()
{
    const quint32 id = jsonv::toUInt32(
        jsonv::get(jsonv::get(m_oeMemoryCreate->lastResultObject(), QStringLiteral("result")), QStringLiteral("result")));
    if (!id || !m_oeCallButton || m_oeCallButton->busy()) {
        m_calling = false; // nothing was created, or the call cannot go out
        return;
    }
    // The keys of default_context go into context, in place when it is set.
    QJsonValue context = m_context;
    // The merge works on a local copy. It is written back only if a context was set, so an unset
    // one stays unset for the isSet() checks elsewhere.
    OdooObjectUtils::mergeContext(context, m_default_context);
    if (isSet(m_context))
        m_context = context;
    // Raised before the call goes out, so that its reply or failure is recognised however soon it
    // comes. m_calling stays up until then.
    m_awaitingCall = true;
    m_oeCallButton->callButton(m_oeMemoryCreate->model(), m_memoryAction, id, context);
}

// Ends the create-then-call sequence. A closing action closes without data, a window action closes
// with the whole reply, and any other answer leaves the dialog open with its buttons usable again.
void OdooFormCallout::callAnswered()
{
    if (!m_awaitingCall)
        return; // not the reply to this dialog's call
    m_awaitingCall = false;
    m_calling = false;
    const QJsonValue action = replyAction(m_oeCallButton->lastResultObject());
    if (closesTheWindow(action)) {
        close(true);
    } else if (jsonv::get(action, QStringLiteral("type")) == QLatin1String("ir.actions.act_window")) {
        // The wizard is done; the action is the opener's to show.
        close(true, QVariant::fromValue(m_oeCallButton->lastResultObject().toObject()));
    }
}

// Stricter than callAnswered(): only a closing action has an effect, and a window action leaves
// the dialog open.
void OdooFormCallout::calloutCallAnswered()
{
    if (closesTheWindow(replyAction(m_oeCalloutCallButton->lastResultObject())))
        close(true);
}

void OdooFormCallout::failedReply(OdooService* service)
{
    // A reply that is not JSON leaves the last reply in place: the status
    // tells of it.
    const QJsonObject reply = service->lastResultObject().toObject();
    const QString message = reply.contains(QLatin1String("error")) ? errorMessage(reply) : QString();
    // The status also steps in when the reply has an error but no text could be drawn from it.
    failed(message.isEmpty() ? service->status() : message);
}

void OdooFormCallout::failed(const QString& status)
{
    if (!status.isEmpty())
        platform::Toast::show(status, platform::Toast::Long);
}

// Tries the structured arguments first, then the fault text. Arguments of ["Title", "Bad date"]
// give "Bad date"; an empty list, or a last argument that is empty or not a string, falls through
// to the text.
QString OdooFormCallout::errorMessage(const QJsonObject& reply)
{
    const QJsonValue data = jsonv::get(jsonv::get(reply, QStringLiteral("error")), QStringLiteral("data"));
    // 8.0: a user error's arguments are its title and message, or the
    // message alone.
    if (jsonv::truthy(jsonv::get(data, QStringLiteral("exception_type")))) {
        const QJsonArray arguments = jsonv::toArray(jsonv::get(data, QStringLiteral("arguments")));
        if (!arguments.isEmpty() && arguments.last().isString() && !arguments.last().toString().isEmpty())
            return arguments.last().toString();
    }
    // 6.1 and 7.0: "warning -- <title>\n\n<message>" for a user error.
    const QString text = OdooService::faultText(reply);
    static const QString warning = QStringLiteral("warning -- ");
    if (!text.startsWith(warning))
        return text;
    // Skips the title and the two line breaks after it. A warning without such a break, as in
    // "warning -- Bad date", only loses its prefix.
    const qsizetype body = text.indexOf(QLatin1String("\n\n"));
    return body >= 0 ? text.mid(body + 2) : text.mid(warning.size());
}

// The outer "result" is the JSON-RPC envelope's, the inner one belongs to the service's answer and
// holds the action.
QJsonValue OdooFormCallout::replyAction(const QJsonValue& reply)
{
    return jsonv::get(jsonv::get(reply, QStringLiteral("result")), QStringLiteral("result"));
}

// Null and false mean the method returned no action, which counts as done. True and undefined do
// not close, so a reply without a result keeps the dialog open.
bool OdooFormCallout::closesTheWindow(const QJsonValue& action)
{
    if (action.isNull() || (action.isBool() && !action.toBool()))
        return true;
    return jsonv::get(action, QStringLiteral("type")) == QLatin1String("ir.actions.act_window_close");
}
