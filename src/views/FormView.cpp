/*
 * Shows one server record in a form to read, edit, create or delete, and runs the buttons its view
 * declares. The screen's data names the model and record; the view description is loaded first,
 * then the record or a new record's defaults, and the inputs are built and filled from these.
 * Requests go through service objects that answer by signal, and many follow-up steps are put off
 * with callLater, so control runs from reply to reply rather than down one method. After a write
 * the record is read again, and its loaded id is what saving and buttons act on. Buttons may open
 * a dialog, which can share the form's call service.
 */
#include "views/FormView.h"

#include "Main.h"
#include "OdooObjectUtils.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/MobileInputBase.h"
#include "components/OdooPagePanel.h"
#include "components/ToolbarDrawer.h"
#include "components/buttons/BaseButton.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "components/callouts/OdooFormCallout.h"
#include "odoo/OdooButton.h"
#include "odoo/OdooButtonClickEvent.h"
#include "odoo/OdooVersions.h"
#include "odoo/models/OdooCompoundContext.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/action/OdooActionLoad.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCallButton.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/services/dataset/OdooDatasetDelete.h"
#include "odoo/services/dataset/OdooDatasetExecWorkflow.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/report/OdooReport.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Toast.h"
#include "platform/Units.h"
#include "platform/UrlOpener.h"
#include "views/ChartAnalyticsView.h"
#include "components/ScreenNames.h"

#include <QJsonDocument>
#include <QLabel>
#include <QXmlStreamReader>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using platform::dpi;
using platform::resources::getString;

namespace {

// The two action types the form follows: a window action opens the form dialog, a report action
// goes to the report service.
const QString kWindowAction = QStringLiteral("ir.actions.act_window");
const QString kReportAction = QStringLiteral("ir.actions.report.xml");

// A screen's data as a JSON list; empty for anything else.
QJsonArray dataList(const QVariant& data)
{
    // The type id has to match exactly, so each form the data may arrive in has its own test. A
    // JSON value that holds no array also ends as an empty list.
    if (data.metaType().id() == QMetaType::QJsonArray)
        return data.toJsonArray();
    if (data.metaType().id() == QMetaType::QJsonValue)
        return data.value<QJsonValue>().toArray();
    if (data.metaType().id() == QMetaType::QVariantList)
        return QJsonArray::fromVariantList(data.toList());
    return {};
}

// A pop-up's close data as a JSON value.
QJsonValue jsonOf(const QVariant& data)
{
    // An invalid variant, from a pop-up closed without data, becomes Undefined. The isObject test
    // in formDialogClosed then stops there.
    switch (data.metaType().id()) {
    case QMetaType::QJsonValue:
        return data.value<QJsonValue>();
    case QMetaType::QJsonObject:
        return data.toJsonObject();
    case QMetaType::QJsonArray:
        return data.toJsonArray();
    case QMetaType::QVariantMap:
        return QJsonObject::fromVariantMap(data.toMap());
    default:
        return data.isValid() ? QJsonValue::fromVariant(data) : QJsonValue(QJsonValue::Undefined);
    }
}

// The action of a button call's reply: the "result" member inside "result".
QJsonValue replyAction(const QJsonValue& reply)
{
    // The outer "result" wraps the reply and the inner one is the method's value, so {"result":
    // {"result": 42}} gives 42. created() reads the new record's id the same way.
    return jsonv::get(jsonv::get(reply, QStringLiteral("result")), QStringLiteral("result"));
}

bool isWindowAction(const QJsonValue& action)
{
    // Compared as JSON values, so an action with a missing type or one that is no text is simply
    // unequal.
    return jsonv::get(action, QStringLiteral("type")) == QJsonValue(kWindowAction);
}

// The text of the paragraphs (p elements) of a 7.0/8.0 view description:
// the help that dialog forms write at their top, which the form builder
// shows nowhere. Paragraphs are joined by a line break, blanks inside
// collapsed. A view that is no XML text (6.1 sends a node tree) has none.
QString viewHelp(const QJsonValue& view)
{
    const QJsonValue arch = jsonv::get(view, QStringLiteral("arch"));
    if (!arch.isString())
        return QString();
    QStringList paragraphs;
    QXmlStreamReader reader(arch.toString());
    int depth = 0; // of nested paragraphs
    QString text;
    // The reader is also at its end after a parse error. Broken XML therefore stops the loop and
    // keeps the paragraphs finished so far.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() == QLatin1String("p"))
                ++depth;
            break;
        case QXmlStreamReader::EndElement:
            // Text is handed over only when the outermost paragraph ends; a nested one stays part
            // of it. For "<p>One <b>two</b></p><p>Three</p>" the result is "One two", a line
            // break, "Three".
            if (reader.name() == QLatin1String("p") && depth > 0 && --depth == 0) {
                if (!text.simplified().isEmpty())
                    paragraphs << text.simplified();
                text.clear();
            }
            break;
        // Text inside other tags counts too, as long as a paragraph is open around it. The added
        // blank keeps words on either side of a tag apart, and simplified() removes the surplus.
        case QXmlStreamReader::Characters:
            if (depth > 0)
                text += reader.text().toString() + QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// The window that pop-ups are laid over. It is null without a main window, so callers fall back to
// the form's own window().
QWidget* application()
{
    return platform::MainWindow::instance();
}

// Without a main window this is an invalid size, not 0 by 0.
QSize applicationSize()
{
    QWidget* app = application();
    return app ? app->size() : QSize();
}

} // namespace

// The services are children of the form and go with it. Two view loaders are needed because
// m_oeViewLoad keeps the form's own view and edits while m_oeActionViewLoad fetches dialog views.
// Attachments likewise have their own dataset, since the id of the first record in m_oeDataset
// decides what is saved and what buttons act on.
FormView::FormView(QWidget* parent)
    : OdooView(parent)
    , m_td(new ToolbarDrawer(this))
    , m_oeViewLoad(new OdooViewLoad(this))
    , m_oeDataset(new OdooDataset(this))
    , m_oeDatasetDefaultGet(new OdooDatasetDefaultGet(this))
    , m_oeDatasetSave(new OdooDatasetSave(this))
    , m_oeDatasetCreate(new OdooDatasetCreate(this))
    , m_oeDatasetUnlink(new OdooDatasetDelete(this))
    , m_oeActionLoad(new OdooActionLoad(this))
    , m_oeCallButton(new OdooDatasetCallButton(this))
    , m_oeExecWorkflow(new OdooDatasetExecWorkflow(this))
    , m_oeActionViewLoad(new OdooViewLoad(this))
    , m_oeReport(new OdooReport(this))
    , m_oeAttachment(new OdooDataset(this))
{
    setDestructionPolicy(DestructionPolicy::Never);
    m_td->setObjectName(QStringLiteral("toolbarDrawer"));
    // The on_change words of line dialogs read the form's record.
    m_oeViewLoad->setOeDataset(m_oeDataset);
    // Has to come first: updateControls and updateBusy use the buttons, the containers and the
    // busy indicator without testing for null.
    createControls();
    wireServices();
    updateControls();
    updateBusy();
}

FormView::~FormView() = default;

// Nests a scroll area, a panel of limited width and, inside it, the title and two containers. The
// containers stay empty until buildForm hands them to the view description.
void FormView::createControls()
{
    m_refreshBtn = new BaseButton(getString(QStringLiteral("form.button.refresh")), this);
    m_refreshBtn->setObjectName(QStringLiteral("refreshBtn"));
    // Enabled by the first record read.
    m_refreshBtn->setEnabled(false);
    m_saveBtn = new BaseButton(getString(QStringLiteral("form.button.save")), this);
    m_saveBtn->setObjectName(QStringLiteral("saveBtn"));
    m_optionBtn = new BaseButton(getString(QStringLiteral("form.button.options")), this);
    m_optionBtn->setObjectName(QStringLiteral("optionBtn"));
    setActionContent({m_refreshBtn, m_saveBtn, m_optionBtn});

    m_mainSC = new QScrollArea(this);
    m_mainSC->setObjectName(QStringLiteral("mainSC"));
    // The panel follows the width of the viewport up to its maximum; on wider screens the
    // alignment below centres it.
    m_mainSC->setWidgetResizable(true);
    m_mainSC->setFrameShape(QFrame::NoFrame);
    m_mainSC->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mainSC->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_mainPanel = new QWidget;
    m_mainPanel->setObjectName(QStringLiteral("mainPanel"));
    m_mainPanel->setMaximumWidth(dpi(kReadingWidthUnits));
    // The fields read on white, not on the window's colour.
    m_mainPanel->setAutoFillBackground(true);
    QPalette panelPalette = m_mainPanel->palette();
    panelPalette.setColor(QPalette::Window, Qt::white);
    m_mainPanel->setPalette(panelPalette);
    auto* panel = new QVBoxLayout(m_mainPanel);
    const int margin = dpi(platform::sizes::kPanelMargin);
    panel->setContentsMargins(margin, margin, margin, margin);
    panel->setSpacing(dpi(6));
    m_mainPanelTitle = new QLabel(m_mainPanel);
    m_mainPanelTitle->setObjectName(QStringLiteral("mainPanelTitle"));
    // The title comes from the server's view description, so markup in it is shown as plain
    // characters.
    m_mainPanelTitle->setTextFormat(Qt::PlainText);
    m_mainPanelTitle->setWordWrap(true);
    QFont bold = m_mainPanelTitle->font();
    bold.setBold(true);
    bold.setPixelSize(dpi(18));
    m_mainPanelTitle->setFont(bold);
    panel->addWidget(m_mainPanelTitle);
    m_mainFormContainer = new QWidget(m_mainPanel);
    m_mainFormContainer->setObjectName(QStringLiteral("mainFormContainer"));
    auto* rows = new QVBoxLayout(m_mainFormContainer);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    panel->addWidget(m_mainFormContainer);
    m_formContainer = new QWidget(m_mainPanel);
    m_formContainer->setObjectName(QStringLiteral("formContainer"));
    auto* pages = new QVBoxLayout(m_formContainer);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(dpi(6));
    panel->addWidget(m_formContainer);
    // Takes up spare height, so a short form stays together at the top.
    panel->addStretch(1);
    // The scroll area takes ownership here; until then the panel has no parent.
    m_mainSC->setWidget(m_mainPanel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_mainSC);

    // Not part of the layout: updateBusy places it by hand over the form.
    m_busy = new BusyIndicatorWithStatus(this);
    m_busy->setObjectName(QStringLiteral("busy"));

    connect(m_refreshBtn, &BaseButton::clicked, this, [this] { platform::callLater(this, [this] { readRecord(); }); });
    connect(m_saveBtn, &BaseButton::clicked, this, &FormView::save);
    connect(m_optionBtn, &BaseButton::clicked, this, [this] { platform::callLater(this, [this] { openDrawer(); }); });
}

// Decides what follows each reply. Most handlers here only pass on to a method, so the order of
// steps is found by following these connections.
void FormView::wireServices()
{
    connect(m_oeViewLoad, &OdooService::oeResult, this, [this] { platform::callLater(this, [this] { formLoaded(); }); });
    connect(m_oeDataset, &OdooService::oeResult, this, [this] {
        // The record that just arrived replaces what the inputs held, so earlier edits no longer
        // count. This happens before showData fills the inputs.
        m_oeViewLoad->setIsDataModified(false);
        // The loaded id is known from here on, which enables saving and the form's own buttons.
        updateControls();
        platform::callLater(this, [this] { showData(); });
    });
    connect(m_oeDatasetDefaultGet, &OdooService::oeResult, this,
            [this] { platform::callLater(this, [this] { showData(); }); });

    connect(m_oeDatasetSave, &OdooService::oeResult, this, &FormView::saved);
    connect(m_oeDatasetCreate, &OdooService::oeResult, this, &FormView::created);
    for (OdooService* service : std::initializer_list<OdooService*>{m_oeDatasetSave, m_oeDatasetCreate}) {
        // The status is the fault text at the moment of the error.
        connect(service, &OdooService::oeError, this,
                [service] { platform::Toast::show(service->status(), platform::Toast::Long); });
        connect(service, &OdooService::fault, this,
                [](const QString& message) { platform::Toast::show(message, platform::Toast::Long); });
    }

    connect(m_oeDatasetUnlink, &OdooService::oeResult, this, &FormView::unlinkAnswered);
    connect(m_oeDatasetUnlink, &OdooService::oeError, this,
            [this] { platform::Toast::show(m_oeDatasetUnlink->status(), platform::Toast::Long); });
    connect(m_oeDatasetUnlink, &OdooService::fault, this,
            [](const QString& message) { platform::Toast::show(message, platform::Toast::Long); });

    connect(m_oeActionLoad, &OdooService::oeResult, this, &FormView::actionLoaded);
    connect(m_oeCallButton, &OdooService::oeResult, this, &FormView::callButtonAnswered);
    // Nothing is read from a workflow reply; the signal may have changed the record, so it is just
    // read again.
    connect(m_oeExecWorkflow, &OdooService::oeResult, this, &FormView::refreshRecord);
    for (OdooService* service : std::initializer_list<OdooService*>{m_oeCallButton, m_oeExecWorkflow}) {
        // The service is captured so that buttonFailed looks at the reply of the one that failed.
        connect(service, &OdooService::oeError, this, [this, service] { buttonFailed(service->lastResultObject()); });
    }
    // The help is read from the reply as it came: the loader turns a
    // 7.0/8.0 arch into a tree that keeps no paragraph tags.
    connect(m_oeActionViewLoad, &OdooService::result, this, [this](const QString& text) {
        m_dialogHelp = viewHelp(jsonv::get(QJsonDocument::fromJson(text.toUtf8()).object(), QStringLiteral("result")));
    });
    connect(m_oeActionViewLoad, &OdooService::oeResult, this,
            [this] { platform::callLater(this, [this] { openFormDialog(); }); });

    // The report service answers with an address, which is handed to the platform to open.
    connect(m_oeReport, &OdooReport::oeResult, this, [this] { platform::openUrl(QUrl(m_oeReport->resultURL())); });
    connect(m_oeReport, &OdooReport::fault, this,
            [](const QString& message) { platform::Toast::show(message, platform::Toast::Long); });

    // The attachment reader is left out, so reading attachments neither shows the indicator nor
    // locks the inputs. updateBusy asks the services again at each change, so one that finishes
    // does not hide the work of another.
    for (OdooService* service : std::initializer_list<OdooService*>{
             m_oeViewLoad, m_oeDataset, m_oeDatasetDefaultGet, m_oeDatasetSave, m_oeDatasetCreate, m_oeDatasetUnlink,
             m_oeActionLoad, m_oeCallButton, m_oeExecWorkflow, m_oeActionViewLoad}) {
        connect(service, &OdooService::busyChanged, this, &FormView::updateBusy);
    }
    connect(m_oeReport, &OdooReport::busyChanged, this, &FormView::updateBusy);
}

// Creation ------------------------------------------------------------------

void FormView::onCreationComplete()
{
    OdooView::onCreationComplete();
    // Buttons built from the view description reach the form as events; one that carries no button
    // is ignored.
    OdooButtonClickEvent::listen(this, [this](OdooButtonClickEvent* event) {
        if (OdooButton* button = event->btn())
            buttonClicked(button);
    });
    // The data is [model, record, context]. ["product.product", {"id": 7, "name": "Desk"}] opens
    // record 7 under the title "Desk"; ["product.product", null] opens a new record.
    const QJsonArray list = dataList(data());
    if (list.isEmpty())
        return;
    m_model = jsonv::toText(list.at(0));
    // A missing second item becomes Undefined, which is no object and so means a new record, just
    // as null does.
    const QJsonValue record = list.size() > 1 ? list.at(1) : QJsonValue(QJsonValue::Undefined);
    if (record.isObject()) {
        setEditMode(true);
        const QJsonValue name = jsonv::get(record, QStringLiteral("name"));
        setTitle(jsonv::truthy(name) ? jsonv::toText(name) : QString());
    } else {
        setEditMode(false);
        setTitle(NEW_TITLE);
    }
    // The context counts only when the list has exactly three items. It is later sent with the
    // defaults request and with create.
    if (list.size() == 3 && list.at(2).isObject())
        m_tree_context = list.at(2);
    // The first request of the chain: its reply leads to formLoaded. The id 0 names no particular
    // view, whereas actionLoaded passes a real view id in that place.
    platform::callLater(this, [this] {
        m_oeViewLoad->load(m_model, 0, QStringLiteral("form"), true, true, default_context());
    });
    updateControls();
}

// The id the screen was pushed with, or the one created() stored. It is known before anything has
// been read, unlike loadedRecordId, and is 0 for a new record.
quint32 FormView::dataRecordId() const
{
    const QJsonArray list = dataList(data());
    if (list.size() < 2)
        return 0;
    return jsonv::toUInt32(jsonv::get(list.at(1), QStringLiteral("id")));
}

// The id of the record the server actually returned. It stays 0 until a read has brought one, so
// callers use it to ask whether there is a record to act on.
quint32 FormView::loadedRecordId() const
{
    const QJsonArray records = m_oeDataset->records();
    if (records.isEmpty())
        return 0;
    return jsonv::toUInt32(jsonv::get(records.first(), QStringLiteral("id")));
}

void FormView::setEditMode(bool editMode)
{
    // Keeps the signal to real changes.
    if (m_editMode == editMode)
        return;
    m_editMode = editMode;
    Q_EMIT editModeChanged();
}

void FormView::setBusyB(bool busy)
{
    if (m_busyB == busy)
        return;
    m_busyB = busy;
    Q_EMIT busyBChanged();
    updateBusy();
}

// Has to run again whenever the loaded record, m_formBuilt or the set of form buttons changes, as
// it is computed from these and stored nowhere.
void FormView::updateControls()
{
    const bool loaded = loadedRecordId() > 0;
    // A new record saves (creates) once its form is there; an existing one
    // once it is loaded.
    m_saveBtn->setEnabled(m_formBuilt && (m_editMode ? loaded : true));
    // The view's own buttons act on a stored record by its id, so on a new record they stay
    // disabled until it has been created and read.
    for (BaseButton* button : m_oeViewLoad->availableButtons())
        button->setEnabled(loaded);
}

// Keeps two states apart: work that shows the indicator and work that also locks the inputs.
// Loading an action, a dialog's view or a report does only the first, so the user can go on
// typing.
void FormView::updateBusy()
{
    const bool working = m_busyB || m_oeDataset->busy() || m_oeDatasetSave->busy() || m_oeDatasetCreate->busy() ||
                         m_oeDatasetUnlink->busy() || m_oeActionLoad->busy() || m_oeCallButton->busy() ||
                         m_oeExecWorkflow->busy() || m_oeActionViewLoad->busy() || m_oeReport->busy();
    // While the record is written or read into the form the inputs take no
    // edits: the read that follows a write fills every input again, and an
    // edit made meanwhile would be overwritten and lost.
    const bool filling = m_oeDataset->busy() || m_oeDatasetDefaultGet->busy() || m_oeDatasetSave->busy() ||
                         m_oeDatasetCreate->busy() || m_oeDatasetUnlink->busy() || m_oeCallButton->busy() ||
                         m_oeExecWorkflow->busy();
    // Disabling a container disables everything inside it, while an input that was disabled on its
    // own stays so when the container is enabled again.
    m_mainFormContainer->setEnabled(!filling);
    m_formContainer->setEnabled(!filling);
    // Nothing to show for a screen that was pushed without a model.
    const bool shown = working && !m_model.isEmpty();
    m_busy->setBusy(shown);
    m_busy->setVisible(shown);
    if (shown) {
        const QSize hint = m_busy->sizeHint();
        // Centred by hand: a form 400 wide and an indicator 100 wide give x = (400 - 100) / 2 =
        // 150.
        m_busy->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(), hint.height());
        // Without this the scroll area could cover it.
        m_busy->raise();
    }
}

void FormView::resizeEvent(QResizeEvent* event)
{
    OdooView::resizeEvent(event);
    m_td->setDrawerWidth(dpi(ToolbarDrawer::drawerUnits));
    m_td->setVerticalInsets(0, dpi(ToolbarDrawer::bottomGapUnits));
    // The indicator belongs to no layout, so it has to be centred again for the new size.
    updateBusy();
}

// Form and record ------------------------------------------------------------------

void FormView::formLoaded()
{
    // A later reply of the same loader (a refresh of the view) builds nothing more.
    if (m_formBuilt)
        return;
    // The request goes out before the inputs exist. That is fine because showData is put off with
    // callLater, while buildForm below runs within this same call.
    if (m_editMode)
        readRecord();
    else
        getDefaults();
    buildForm();
}

void FormView::buildForm()
{
    OdooViewArch* arch = m_oeViewLoad->arch();
    if (arch) {
        const QString title = arch->attr(QStringLiteral("string"));
        // A view without a title leaves the label as it is. The text also serves as the form's
        // name in the delete question.
        if (!title.isEmpty())
            m_mainPanelTitle->setText(title);
        arch->buildForm(m_oeViewLoad, m_formContainer, m_mainFormContainer);
    }
    // Set before updateControls, which keeps the save button disabled while this is false. It also
    // makes formLoaded ignore later replies.
    m_formBuilt = true;
    setBusyB(false);
    updateControls();
    platform::callLater(this, [this] { collectPanels(); });
}

// Gathers the pages the drawer offers to jump to. Only direct children of the page container
// count, so pages nested in other widgets are not listed.
void FormView::collectPanels()
{
    m_panels.clear();
    for (QObject* child : m_formContainer->children()) {
        if (auto* panel = qobject_cast<OdooPagePanel*>(child))
            m_panels.append(panel);
    }
}

// The pages are held by weak pointers, so one deleted since collectPanels ran is left out instead
// of being returned as a dangling pointer.
QList<QWidget*> FormView::panels() const
{
    QList<QWidget*> list;
    for (const QPointer<QWidget>& panel : m_panels) {
        if (panel)
            list.append(panel.data());
    }
    return list;
}

OdooFormCallout* FormView::formDialog() const
{
    return m_dialog.data();
}

MobileConfirmationCallout* FormView::deleteConfirmation() const
{
    return m_confirmation.data();
}

QString FormView::mainPanelTitle() const
{
    return m_mainPanelTitle->text();
}

void FormView::readRecord()
{
    // A screen pushed without a model has nothing to ask for.
    if (m_model.isEmpty())
        return;
    m_refreshBtn->setEnabled(true);
    // Edit mode takes the id from the screen's data, otherwise it is that of the last created
    // record. created() therefore sets both mode and data before it asks for this read.
    const quint32 id = m_editMode ? dataRecordId() : m_oeDatasetCreate->lastCreatedID();
    QJsonArray fields;
    for (const QString& name : m_oeViewLoad->fieldNames())
        fields.append(name);
    // The condition for record 7 is [["id", "=", 7]]. The id goes out as a double because JSON
    // numbers are doubles here, and these hold every 32-bit id exactly.
    m_oeDataset->search_read(m_model, fields,
                             QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), double(id)}}, 0, 0,
                             QString(), QString(), default_context());
}

void FormView::refreshRecord()
{
    // Only a record set that has read once knows its query.
    if (!m_oeDataset->model().isEmpty())
        m_oeDataset->refresh();
}

void FormView::getDefaults()
{
    QJsonArray fields;
    // Only fields the view uses are asked for, so the view has to be loaded before this runs.
    for (const QString& name : m_oeViewLoad->fieldNames())
        fields.append(name);
    // The list's context brings its default_* keys.
    m_oeDatasetDefaultGet->default_get(m_oeViewLoad->model(), fields, m_tree_context);
}

// Fills the inputs from the record in edit mode and from the defaults otherwise. It needs the
// built form, as its callers run it after a reply.
void FormView::showData()
{
    if (m_editMode) {
        for (const QJsonValue& record : m_oeDataset->records()) {
            if (record.isObject())
                m_oeViewLoad->updateData(record.toObject(), false);
        }
        updateControls();
        // Attachments are looked up by the loaded id, so they wait for the record and are read
        // again each time it is shown.
        platform::callLater(this, [this] { readAttachments(); });
        return;
    }
    // An empty answer is allowed: the inputs then stay as they were built, and the onchange step
    // still follows.
    const QJsonArray defaults = m_oeDatasetDefaultGet->records();
    if (!defaults.isEmpty() && defaults.first().isObject())
        m_oeViewLoad->updateData(defaults.first().toObject(), true);
    // 8.0 completes a new record from its defaults through onchange.
    if (OdooViewArch* arch = m_oeViewLoad->arch())
        arch->newRecordOnChange();
}

// Has no handler for its reply: openDrawer takes whatever records are there when the drawer opens.
void FormView::readAttachments()
{
    const quint32 id = loadedRecordId();
    if (id == 0)
        return;
    m_oeAttachment->search_read(
        QStringLiteral("ir.attachment"),
        QJsonArray{QStringLiteral("name"), QStringLiteral("url"), QStringLiteral("type")},
        QJsonArray{QJsonArray{QStringLiteral("res_model"), QStringLiteral("="), m_model},
                   QJsonArray{QStringLiteral("res_id"), QStringLiteral("="), double(id)},
                   QJsonArray{QStringLiteral("type"), QStringLiteral("in"),
                              QJsonArray{QStringLiteral("binary"), QStringLiteral("url")}}});
}

// Save, create, delete ------------------------------------------------------------------

void FormView::save()
{
    if (!m_formBuilt)
        return;
    // A required field without a value: the server would refuse the write.
    QStringList missing;
    // The message names each field by its prompt, or by its technical name when it has none.
    for (const MobileInputBase* widget : m_oeViewLoad->checkRequired())
        missing.append(widget->prompt().isEmpty() ? widget->oeName() : widget->prompt());
    if (!missing.isEmpty()) {
        platform::Toast::show(getString(QStringLiteral("form.required.missing")) + QLatin1Char('\n') +
                                  missing.join(QStringLiteral(", ")),
                              platform::Toast::Long);
        return;
    }
    // Only changed values are sent, so an edit does not write back fields the user left alone.
    const QJsonObject values = m_oeViewLoad->getModifiedData();
    if (m_editMode) {
        const quint32 id = loadedRecordId();
        // Edit mode without a loaded record has nothing to write to. Just after a create, before
        // the new record is read, this also keeps another tap on save from creating a second one.
        if (id == 0)
            return;
        m_oeDatasetSave->save(m_oeDataset->model(), id, values);
        return;
    }
    // The model comes from the view loader, because the record set has none before its first read.
    m_oeDatasetCreate->create(m_oeViewLoad->model(), values, m_tree_context);
}

void FormView::saved()
{
    // Comes before the status check, so the inputs return to what the server holds even when it
    // wrote nothing.
    refreshRecord();
    // The server wrote nothing: the list has nothing new to show.
    if (m_oeDatasetSave->status() == SAVE_PROBLEM) {
        platform::Toast::show(SAVE_PROBLEM, platform::Toast::Long);
        return;
    }
    if (Main* app = Main::instance())
        app->setIsDataDirty(true);
}

// Turns the screen for a new record into one that edits it. A reply of {"result": {"result": 42}}
// makes the data [model, {"id": 42}], from which reading and deleting then take the id.
void FormView::created()
{
    const quint32 id = jsonv::toUInt32(replyAction(m_oeDatasetCreate->lastResultObject()));
    // A reply without a usable id leaves the form in its new-record state with the input kept, so
    // the user can try again.
    if (id == 0) {
        platform::Toast::show(SAVE_PROBLEM, platform::Toast::Long);
        return;
    }
    // Mode and data change before the read is queued, since readRecord picks its id by them.
    setEditMode(true);
    setData(QJsonArray{m_oeDatasetCreate->model(), QJsonObject{{QStringLiteral("id"), double(id)}}});
    platform::callLater(this, [this] { readRecord(); });
    if (Main* app = Main::instance())
        app->setIsDataDirty(true);
}

// With "Delete" as the bundle's text, the form "Product" and the record "Desk", the question is
// "Delete Product", a line break, "Desk ?".
QString FormView::deletePrompt(const QString& formTitle, const QString& recordTitle)
{
    return getString(QStringLiteral("prompt.delete")) + QLatin1Char(' ') + formTitle + QLatin1Char('\n') +
           recordTitle + QStringLiteral(" ?");
}

void FormView::confirmDelete()
{
    // A new record has nothing to delete, and a confirmation that still exists must not get a
    // second one on top.
    if (dataRecordId() == 0 || m_confirmation)
        return;
    auto* confirmation = new MobileConfirmationCallout(this);
    confirmation->setObjectName(QStringLiteral("deleteConfirmation"));
    m_confirmation = confirmation;
    connect(confirmation, &platform::Popup::closed, this, [this, confirmation](bool commit, const QVariant&) {
        // Cut first, so that no further closed signal from this pop-up can ask for the deletion
        // twice.
        disconnect(confirmation, nullptr, this, nullptr);
        confirmation->deleteLater();
        deleteClosed(commit);
    });
    confirmation->open(application() ? application() : window(), true);
    confirmation->setPrompt(deletePrompt(mainPanelTitle(), title()));
}

void FormView::deleteClosed(bool commit)
{
    if (!commit)
        return;
    platform::callLater(this, [this] {
        const quint32 id = dataRecordId();
        // The record set has no model until it has read once; the model from the screen's data
        // stands in for it.
        if (id > 0)
            m_oeDatasetUnlink->unlink(m_oeDataset->model().isEmpty() ? m_model : m_oeDataset->model(), id);
    });
}

void FormView::unlinkAnswered()
{
    // A record the server kept stays on screen, with what the server said.
    if (m_oeDatasetUnlink->status() != QLatin1String("Removed")) {
        platform::Toast::show(m_oeDatasetUnlink->status(), platform::Toast::Long);
        return;
    }
    // Marks the app's data as changed before the screen goes, as the other successful writes do.
    if (Main* app = Main::instance())
        app->setIsDataDirty(true);
    closeScreen();
}

// Pops only while this form is the top screen. A reply that arrives when another screen covers it
// would otherwise take that one away.
void FormView::closeScreen()
{
    platform::Navigator* stack = navigator();
    if (stack && stack->activeView() == this)
        stack->popView();
}

// Buttons ------------------------------------------------------------------

void FormView::buttonClicked(OdooButton* button)
{
    // All three kinds of button need a stored record, so a press before one is loaded does
    // nothing.
    const quint32 id = loadedRecordId();
    if (id == 0)
        return;
    const QString type = button->oeType();
    const QString name = button->oeName();
    // The button's type decides what its name means: for "action" the number of an action as text
    // ("123" gives 123), for "object" a method of the model, and without a type a workflow signal.
    // Other types are not handled here.
    if (type == QLatin1String("action")) {
        m_oeActionLoad->load(jsonv::toUInt32(QJsonValue(name)));
    } else if (type == QLatin1String("object")) {
        m_oeCallButton->callButton(m_oeDataset->model(), name, id);
    } else if (type.isEmpty()) {
        // A button without a name has no signal to send.
        if (!name.isEmpty())
            m_oeExecWorkflow->exec_workflow(m_oeDataset->model(), name, id);
    }
}

void FormView::actionLoaded()
{
    const QJsonValue action = m_oeActionLoad->action();
    if (!action.isObject())
        return;
    // Taken now and captured, so a report put off below is made for the record that was loaded
    // when the action arrived.
    const quint32 id = loadedRecordId();
    // Kept for openFormDialog, which runs only after the view's reply and takes the dialog's title
    // from it.
    m_dialogAction = action;
    const QJsonValue viewId = jsonv::get(action, QStringLiteral("view_id"));
    // An action may name its view by a pair such as [42, "Wizard form"], whose first item is the
    // view's id. This route returns at once, so the action's type is not looked at.
    if (viewId.isArray() && viewId.toArray().size() == 2) {
        const quint32 view = jsonv::toUInt32(viewId.toArray().at(0));
        platform::callLater(this, [this, view] {
            m_oeActionViewLoad->load(m_oeDataset->model(), view, QStringLiteral("form"), false, false,
                                     default_context());
        });
        return;
    }
    const QJsonValue type = jsonv::get(action, QStringLiteral("type"));
    if (type == QJsonValue(kWindowAction)) {
        m_calloutContext = recordContext();
        // openFormDialog reads this much later, to choose which context the dialog gets.
        m_dialogByObjectButton = false;
        const QString resModel = jsonv::toText(jsonv::get(action, QStringLiteral("res_model")));
        platform::callLater(this, [this, resModel] { openWindowAction(resModel); });
    } else if (type == QJsonValue(kReportAction)) {
        const quint32 actionId = m_oeActionLoad->action_id();
        const QJsonObject report = action.toObject();
        platform::callLater(this, [this, actionId, id, report] {
            m_oeReport->loadReport(m_oeDataset->model(), actionId, id, report);
        });
    }
}

void FormView::callButtonAnswered()
{
    // A call of the form dialog's (it runs its buttons through this
    // service): the dialog ends it and the form follows the dialog's close.
    if (m_dialog && m_dialog->isOpen())
        return;
    const QJsonValue reply = m_oeCallButton->lastResultObject();
    const QJsonValue action = replyAction(reply);
    // A method that returns true or false passes this test: the record is read again, but no
    // dialog opens. Only a reply without the member stops here.
    if (action.isUndefined())
        return;
    refreshRecord();
    if (isWindowAction(action)) {
        m_dialogAction = action;
        // Makes openFormDialog add the action's own context on top of the others.
        m_dialogByObjectButton = true;
        const QString resModel = jsonv::toText(jsonv::get(action, QStringLiteral("res_model")));
        platform::callLater(this, [this, resModel] { openWindowAction(resModel); });
    }
}

// Shows two parts: the error's short message on the first line and the service's fuller fault text
// below it.
void FormView::buttonFailed(const QJsonValue& reply)
{
    // The form dialog tells the errors of its own calls.
    if (m_dialog && m_dialog->isOpen())
        return;
    const QJsonObject error = jsonv::toObject(jsonv::get(reply, QStringLiteral("error")));
    const QString message = jsonv::toText(error.value(QLatin1String("message")));
    platform::Toast::show(message + QLatin1Char('\n') + OdooService::faultText(jsonv::toObject(reply)),
                          platform::Toast::Long);
}

// The keys by which server code finds the record a wizard was started from. For record 7 of
// sale.order they are active_id 7, active_ids [7] and active_model "sale.order".
QJsonObject FormView::recordContext() const
{
    const quint32 id = loadedRecordId();
    return QJsonObject{{QStringLiteral("active_id"), double(id)},
                       {QStringLiteral("active_ids"), QJsonArray{double(id)}},
                       {QStringLiteral("active_model"), m_oeDataset->model()}};
}

void FormView::openWindowAction(const QString& resModel)
{
    // The server writes an unset field as false, which reads "false" once turned into text, so
    // both forms mean that no model is named.
    if (resModel.isEmpty() || resModel == QLatin1String("false"))
        return;
    // The dialog's view is asked for with the form's record as the active one, joined with the
    // default context.
    OdooCompoundContext compound(loadedRecordId(), m_oeDataset->model());
    OdooObjectUtils::mergeContext(compound, default_context());
    QJsonValue context = compound.toJson();
    // 7.0 and 8.0 refuse compound contexts: they get what 6.1 makes of it.
    if (OdooVersions::wantsPlainContexts(m_oeActionViewLoad->serverVersion()))
        context = OdooCompoundContext::evaluate(context, QJsonObject());
    // The reply leads on to openFormDialog. The id 0 names no view, as the action gave only a
    // model.
    m_oeActionViewLoad->load(resModel, 0, QStringLiteral("form"), false, false, context);
}

void FormView::openFormDialog()
{
    // The view is taken from the reply itself. If it holds none, no dialog is made and the form
    // stays as it is.
    const QJsonValue view = jsonv::get(m_oeActionViewLoad->lastResultObject(), QStringLiteral("result"));
    if (!view.isObject())
        return;
    auto* dialog = new OdooFormCallout(this);
    dialog->setObjectName(QStringLiteral("formDialog"));
    m_dialog = dialog;
    QWidget* app = application() ? application() : window();
    dialog->open(app, true);
    dialog->fitToLayer(applicationSize());

    // Contexts are merged from the general to the specific, and the order matters: if the list's
    // context names active_id 3 and the button was pressed on record 7, the dialog works with 7.
    QJsonValue context = m_tree_context;
    OdooObjectUtils::mergeContext(context, default_context());
    // The record the button was pressed on is the wizard's active record,
    // whatever the list's context names.
    OdooObjectUtils::mergeContext(context, recordContext());
    if (m_dialogByObjectButton) {
        // The action the method returned: its own context goes last (the
        // wizard's defaults and the flags its method reads). An action that
        // names no record opens a new one from the defaults.
        OdooObjectUtils::mergeContext(context, jsonv::get(m_dialogAction, QStringLiteral("context")));
        // With a res_id the action points at an existing record, so the dialog's context is not
        // set; the default context below is given either way.
        if (!jsonv::truthy(jsonv::get(m_dialogAction, QStringLiteral("res_id"))))
            dialog->setContext(context);
        dialog->setEditMode(true);
        // The dialog runs its buttons through the form's service. This is why callButtonAnswered
        // and buttonFailed stay out while the dialog is open.
        dialog->setOeCallButton(m_oeCallButton);
    } else {
        dialog->setContext(context);
    }
    dialog->setDefault_context(context);
    // The action's name is the dialog's title, the view's paragraphs its help.
    const QJsonValue name = jsonv::get(m_dialogAction, QStringLiteral("name"));
    dialog->promptLabel()->setText(jsonv::truthy(name) ? jsonv::toText(name) : QString());
    dialog->promptLabel()->setVisible(!dialog->promptLabel()->text().isEmpty());
    dialog->hintLabel()->setText(m_dialogHelp);
    dialog->hintLabel()->setVisible(!m_dialogHelp.isEmpty());
    dialog->buttonsContainer()->hide();
    dialog->setLoader(m_oeActionViewLoad);
    dialog->setFormView(view);
    // One dialog is closed once: the connection is cut before anything else, and the outcome is
    // then handled by formDialogClosed.
    connect(dialog, &platform::Popup::closed, this, [this, dialog](bool commit, const QVariant& data) {
        disconnect(dialog, &platform::Popup::closed, this, nullptr);
        dialog->deleteLater();
        formDialogClosed(commit, data);
    });
}

// A cancelled dialog changes nothing here. After a committed one the record is read again, as the
// wizard may have changed it.
void FormView::formDialogClosed(bool commit, const QVariant& data)
{
    if (!commit)
        return;
    refreshRecord();
    const QJsonValue reply = jsonOf(data);
    // Only a further window action leads away from the form; any other reply ends with the
    // refreshed record.
    if (!reply.isObject() || !isWindowAction(replyAction(reply)))
        return;
    if (Main* app = Main::instance()) {
        // The whole reply is handed over, not just the action inside it. This form then closes, so
        // the app has to hold what comes next.
        app->pushPendingMenuAction(reply);
        app->setIsDataDirty(true);
    }
    closeScreen();
}

// Drawer ------------------------------------------------------------------

void FormView::openDrawer()
{
    m_td->setOeView(m_oeViewLoad);
    m_td->open(application() ? application() : window(), true);
    m_td->setOeDataset(m_oeDataset);
    // Pages, attachments and record set are handed over at each opening, so the drawer shows their
    // present state.
    m_td->setPanelsAC(panels());
    m_td->setAttachments(m_oeAttachment->records());
    // A drawer closed without a choice leaves its connections in place. Connecting again would
    // make one choice run its handler twice.
    if (!m_drawerHearing.isEmpty())
        return;
    // Whichever request comes first ends the hearing for all of them, so one opening leads to one
    // step.
    m_drawerHearing << connect(m_td, &ToolbarDrawer::panelOpenRequest, this, [this] {
        stopHearingDrawer();
        platform::callLater(this, [this] {
            if (QWidget* panel = m_td->selectedPanel())
                scrollToPanel(panel);
        });
    });
    m_drawerHearing << connect(m_td, &ToolbarDrawer::attachmentOpenRequest, this, [this] { stopHearingDrawer(); });
    m_drawerHearing << connect(m_td, &ToolbarDrawer::analyticOpenRequest, this, [this] {
        stopHearingDrawer();
        // Record and chart are read before the drawer is told to close, so the screen pushed below
        // depends on neither changing afterwards.
        const quint32 id = loadedRecordId();
        const CatalogueEntry entry = m_td->selectedChart();
        platform::callLater(this, [this] { m_td->close(true); });
        if (id == 0 || entry.isNull())
            return;
        // The chart screen gets the chosen entry and a list with just this record's id, for
        // example [7].
        if (platform::Navigator* stack = navigator())
            stack->pushView(QString::fromLatin1(screens::ChartAnalyticsView),
                            ChartAnalyticsView::bridgeData(entry, QJsonArray{double(id)}));
    });
    m_drawerHearing << connect(m_td, &ToolbarDrawer::removeItemRequest, this, [this] {
        stopHearingDrawer();
        // Put off, so the confirmation opens after the drawer's signal has been dealt with.
        platform::callLater(this, [this] { confirmDelete(); });
    });
}

void FormView::scrollToPanel(QWidget* panel)
{
    // The page's top at the top of the scroller (as far as the form's end
    // allows), so a page taller than the screen starts at its title.
    m_mainPanel->layout()->activate();
    // Measured from the top of the scrolled panel, so the value can be used directly as the scroll
    // position.
    const int top = panel->mapTo(m_mainPanel, QPoint(0, 0)).y();
    QScrollBar* bar = m_mainSC->verticalScrollBar();
    // A page at 900 in a form that scrolls to 700 at most ends at 700, visible but not at the very
    // top.
    bar->setValue(qBound(bar->minimum(), top, bar->maximum()));
}

// Cuts the drawer's handlers together. The list has to be emptied as well, because openDrawer
// connects again only when it finds it empty.
void FormView::stopHearingDrawer()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_drawerHearing))
        disconnect(connection);
    m_drawerHearing.clear();
}
