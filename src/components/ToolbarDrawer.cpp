/*
 * Builds the drawer's title bar and four lists and turns taps on them into service calls or
 * signals. The opener hands in the view, dataset, panels and attachments; opening then refreshes
 * the charts and, one frame later, the action rows. Report downloads and attachment reads start
 * through callLater() and come back as signals of the two services held here, which also drive the
 * busy indicator. hasRecord() is the shared gate: it decides which controls are enabled and is
 * checked again in the handlers that need a record.
 */
#include "components/ToolbarDrawer.h"

#include "Main.h"
#include "components/AttachmentFiles.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/HorizontalSwipe.h"
#include "components/ItemList.h"
#include "components/ScreenNames.h"
#include "components/buttons/BaseButton.h"
#include "data/ACChartData.h"
#include "icons/light/printer88.h"
#include "icons/light/right237.h"
#include "itemrenderers/AttachmentItemRenderer.h"
#include "itemrenderers/IconItemRenderer.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/report/OdooReport.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Skin.h"
#include "platform/Toast.h"
#include "platform/Units.h"
#include "platform/UrlOpener.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

using platform::dpi;
using platform::resources::getString;

namespace {

constexpr int kIconUnits = 24;

// A missing or falsy member gives an empty string. Odoo sends false for an empty text field, and
// that must not reach the screen as a word.
QString memberText(const QJsonValue& item, const QString& key)
{
    const QJsonValue value = jsonv::get(item, key);
    return jsonv::truthy(value) ? jsonv::toText(value) : QString();
}

// A row of the action list: its label and the icon of its kind.
class ActionItemRenderer : public IconItemRenderer
{
public:
    explicit ActionItemRenderer(QWidget* parent)
        : IconItemRenderer(parent)
    {
        // The icon depends on the row's data, so it is chosen again whenever the renderer gets
        // other data.
        connect(this, &IconItemRenderer::dataChanged, this, [this] { updateIcon(); });
    }

protected:
    QString labelFor(const QJsonValue& item) const override { return ToolbarDrawer::actionRowLabel(item); }

private:
    void updateIcon()
    {
        const QString icon = ToolbarDrawer::actionRowIcon(data());
        QString resource;
        if (icon == QLatin1String(icons::light::right237::className))
            resource = QStringLiteral(":/icons/light/right237.svg");
        else if (icon == QLatin1String(icons::light::printer88::className))
            resource = QString::fromLatin1(icons::light::printer88::resource);
        // Clearing matters when the renderer showed a row with an icon before.
        if (resource.isEmpty()) {
            setIcon(QPixmap(), QSize());
            return;
        }
        const int side = dpi(kIconUnits);
        const qreal ratio = devicePixelRatioF();
        // The pixmap is made in device pixels and painted in logical ones: with a side of 24 and a
        // ratio of 2 it holds 48 by 48 pixels, while the painter still draws into 24 by 24.
        // Without the ratio the icon would be blurred on dense screens.
        QPixmap pixmap(QSize(side, side) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QSvgRenderer renderer(resource);
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(0, 0, side, side));
        painter.end();
        setIcon(pixmap, QSize(side, side));
    }
};

// A row of the chart list: the entry's label over its description.
class ChartItemRenderer : public IconItemRenderer
{
public:
    explicit ChartItemRenderer(QWidget* parent)
        : IconItemRenderer(parent)
    {
        setMessageField(QStringLiteral("description"));
    }

protected:
    QString labelFor(const QJsonValue& item) const override { return memberText(item, QStringLiteral("label")); }
};

// A row of the page list: the page's title.
class PageItemRenderer : public IconItemRenderer
{
public:
    using IconItemRenderer::IconItemRenderer;

protected:
    QString labelFor(const QJsonValue& item) const override { return memberText(item, QStringLiteral("title")); }
};

// The application's navigator comes first, then the main window's; the result is null when neither
// exists, so callers have to check it.
platform::Navigator* appNavigator()
{
    if (Main* app = Main::instance(); app && app->navigator())
        return app->navigator();
    if (platform::MainWindow* window = platform::MainWindow::instance())
        return window->navigator();
    return nullptr;
}

} // namespace

ToolbarDrawer::ToolbarDrawer(QWidget* parent)
    : Drawer(parent)
    , m_chartAC(new ACChartData(this))
    , m_oeReport(new OdooReport(this))
    , m_oeAttachmentGet(new OdooDatasetGet(this))
{
    setEdge(Edge::End);
    setDrawerWidth(dpi(drawerUnits));
    // Equal minimum and maximum widths keep the drawer at its design width whatever its contents
    // ask for.
    setVerticalInsets(0, dpi(bottomGapUnits));
    setMinimumWidth(dpi(drawerUnits));
    setMaximumWidth(dpi(drawerUnits));

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(dpi(12));
    shadow->setOffset(-dpi(2), 0);
    shadow->setColor(QColor(0, 0, 0, 110));
    setGraphicsEffect(shadow);

    createControls();

    connect(this, &Popup::opened, this, &ToolbarDrawer::placeForOpening);
    connect(m_oeReport, &OdooReport::oeResult, this, &ToolbarDrawer::onReportSaved);
    connect(m_oeReport, &OdooReport::fault, this, &ToolbarDrawer::onReportFailed);
    connect(m_oeReport, &OdooReport::busyChanged, this, &ToolbarDrawer::updateBusy);
    connect(m_oeAttachmentGet, &OdooService::busyChanged, this, &ToolbarDrawer::updateBusy);
    // The records are handled one frame after the result signal, outside the service's own
    // emission.
    connect(m_oeAttachmentGet, &OdooService::oeResult, this,
            [this] { platform::callLater(this, [this] { onAttachmentRead(); }); });

    auto* swipe = new HorizontalSwipe(this);
    // The swipe's direction and distance are ignored; one that arrives when the drawer is not open
    // does nothing.
    connect(swipe, &HorizontalSwipe::swiped, this, [this](qreal) {
        if (isOpen())
            closeLater();
    });
}

ToolbarDrawer::~ToolbarDrawer() = default;

// Runs once, from the constructor. The order of the addSection() calls is the order of the
// sections on screen.
void ToolbarDrawer::createControls()
{
    QWidget* content = contentArea();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(dpi(4));

    m_toolbarGroup = new QWidget(content);
    m_toolbarGroup->setObjectName(QStringLiteral("toolbarGroup"));
    auto* bar = new QHBoxLayout(m_toolbarGroup);
    bar->setContentsMargins(dpi(10), dpi(10), dpi(10), dpi(4));
    bar->setSpacing(dpi(8));
    m_titleLabel = new QLabel(getString(QStringLiteral("form.drawer.title")), m_toolbarGroup);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    bar->addWidget(m_titleLabel, 1);
    m_removeBtn = new BaseButton(getString(QStringLiteral("form.drawer.delete")), m_toolbarGroup);
    m_removeBtn->setObjectName(QStringLiteral("removeBtn"));
    bar->addWidget(m_removeBtn);
    column->addWidget(m_toolbarGroup);

    // Makes one section, a bold header over a list, both hidden until rows arrive. The header's
    // object name is derived from the list's: "panelList" gives "panelListHeader". The equal
    // stretch of 1 shares the free height among the lists that are visible, since a hidden widget
    // takes no room in the layout.
    auto addSection = [this, content, column](const char* name, const char* headerKey,
                                              ItemList::RendererFactory renderer) {
        auto* header = new QLabel(getString(QString::fromLatin1(headerKey)), content);
        header->setObjectName(QString::fromLatin1(name) + QStringLiteral("Header"));
        header->setContentsMargins(dpi(10), dpi(6), dpi(10), 0);
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
        header->hide();
        m_headers.append(header);
        column->addWidget(header);
        auto* list = new ItemList(content);
        list->setObjectName(QString::fromLatin1(name));
        list->setItemRenderer(std::move(renderer));
        list->hide();
        column->addWidget(list, 1);
        // A section shows while its list has rows.
        connect(list, &ItemList::dataProviderChanged, header, [list, header] {
            const bool rows = list->count() > 0;
            header->setVisible(rows);
            list->setVisible(rows);
        });
        return list;
    };
    m_panelList = addSection("panelList", "form.drawer.pages",
                             [](QWidget* parent) -> IconItemRenderer* { return new PageItemRenderer(parent); });
    m_toolbarList = addSection("toolbarList", "form.drawer.actions", &ToolbarDrawer::toolbarListItemRender);
    m_attachmentList = addSection("attachmentList", "form.drawer.attachments",
                                  [](QWidget* parent) -> IconItemRenderer* { return new AttachmentItemRenderer(parent); });
    m_chartList = addSection("chartList", "form.drawer.charts",
                             [](QWidget* parent) -> IconItemRenderer* { return new ChartItemRenderer(parent); });
    // When no list is visible, this spacer takes the free height and keeps the title bar at the
    // top.
    column->addStretch(0);

    // The indicator is a child of the drawer and in no layout, so that it can lie over the lists;
    // updateBusy() gives it its place.
    m_busy = new BusyIndicatorWithStatus(this);
    m_busy->setObjectName(QStringLiteral("busy"));
    m_busy->hide();

    connect(m_panelList, &ItemList::change, this, [this] {
        // A change that leaves no row selected asks for nothing.
        if (m_panelList->selectedIndex() < 0)
            return;
        // The request goes out before the drawer closes, so the listener can still read
        // selectedPanel() during the signal.
        Q_EMIT panelOpenRequest();
        closeLater();
    });
    connect(m_toolbarList, &ItemList::change, this, &ToolbarDrawer::onActionSelected);
    connect(m_attachmentList, &ItemList::change, this, &ToolbarDrawer::onAttachmentSelected);
    connect(m_chartList, &ItemList::change, this, [this] {
        if (m_chartList->selectedIndex() < 0 || !hasRecord())
            return;
        Q_EMIT analyticOpenRequest();
    });
    connect(m_removeBtn, &BaseButton::clicked, this, [this] {
        if (!hasRecord())
            return;
        Q_EMIT removeItemRequest();
        closeLater();
    });
    // No dataset is set yet, so the controls that need a record start disabled.
    updateEnabled();
}

// Opening ------------------------------------------------------------------

void ToolbarDrawer::placeForOpening()
{
    // The sizes are worked out again at each opening, so they follow dpi() if its scale has
    // changed since construction.
    setMinimumWidth(dpi(drawerUnits));
    setMaximumWidth(dpi(drawerUnits));
    setDrawerWidth(dpi(drawerUnits));
    setVerticalInsets(0, dpi(bottomGapUnits));
    if (Main* app = Main::instance(); app && app->iosPaddingTop() != 0) {
        QMargins margins = m_toolbarGroup->contentsMargins();
        // The padding replaces the group's top margin and is not added to it, so repeated openings
        // do not push the title further down.
        margins.setTop(qRound(platform::dp(app->iosPaddingTop())));
        m_toolbarGroup->setContentsMargins(margins);
    }
    refreshCharts();
    platform::callLater(this, [this] { rebuildActionRows(); });
}

void ToolbarDrawer::refreshCharts()
{
    const QString model = m_oeView ? m_oeView->model() : QString();
    // The catalogue has to know the model before shown() is read below, as the entries are
    // filtered by it.
    m_chartAC->setObject(model);
    QJsonArray rows;
    // Without a model no entry is the form's.
    if (!model.isEmpty()) {
        for (const CatalogueEntry& entry : m_chartAC->shown())
            rows.append(entry.fields());
    }
    m_chartList->setDataProvider(rows);
}

// Wraps each toolbar entry whole under "data", so that a tap can still read its type and id. An
// entry {"string": "Invoice", "id": 7} becomes {"data": that entry, "label": "Invoice"}; one
// without "string" still gets a row, only with no label.
QJsonArray ToolbarDrawer::actionRows(const QJsonArray& actions, const QJsonArray& prints)
{
    QJsonArray rows;
    for (const QJsonArray& entries : {actions, prints}) {
        for (const QJsonValue& entry : entries) {
            QJsonObject row{{QStringLiteral("data"), entry}};
            const QJsonValue label = jsonv::get(entry, QStringLiteral("string"));
            if (!label.isUndefined())
                row.insert(QStringLiteral("label"), label);
            rows.append(row);
        }
    }
    return rows;
}

void ToolbarDrawer::rebuildActionRows()
{
    // Without a view the list gets no rows, which also hides its section.
    m_toolbarListData = m_oeView ? actionRows(m_oeView->toolbarAction(), m_oeView->toolbarPrint()) : QJsonArray();
    m_toolbarList->setDataProvider(m_toolbarListData);
    Q_EMIT toolbarListDataChanged();
}

QString ToolbarDrawer::actionRowLabel(const QJsonValue& row)
{
    const QJsonValue label = jsonv::get(row, QStringLiteral("label"));
    // Just a missing, null or false label counts as none; other values, 0 included, go through
    // toText().
    if (label.isUndefined() || label.isNull() || label == QJsonValue(false))
        return {};
    return jsonv::toText(label);
}

QString ToolbarDrawer::actionRowIcon(const QJsonValue& row)
{
    // A row without "data" or "type" matches neither constant below and ends with no icon.
    const QJsonValue type = jsonv::get(jsonv::get(row, QStringLiteral("data")), QStringLiteral("type"));
    if (type == QJsonValue(WINDOW_ACTION))
        return QString::fromLatin1(icons::light::right237::className);
    if (type == QJsonValue(REPORT_ACTION))
        return QString::fromLatin1(icons::light::printer88::className);
    return {};
}

IconItemRenderer* ToolbarDrawer::toolbarListItemRender(QWidget* parent)
{
    return new ActionItemRenderer(parent);
}

// Members ------------------------------------------------------------------

OdooViewLoad* ToolbarDrawer::oeView() const
{
    return m_oeView.data();
}

void ToolbarDrawer::setOeView(OdooViewLoad* view)
{
    // Just the pointer changes here. The action and chart rows are built from it at the next
    // opening, so a view set while the drawer is open does not show in them until then.
    m_oeView = view;
    Q_EMIT oeViewChanged();
}

OdooDataset* ToolbarDrawer::oeDataset() const
{
    return m_oeDataset.data();
}

void ToolbarDrawer::setOeDataset(OdooDataset* dataset)
{
    // Setting the same dataset again must not connect it twice, or each change of its records
    // would run updateEnabled() twice. The old dataset may be gone by now, in which case the
    // pointer is null and there is nothing to disconnect.
    if (m_oeDataset != dataset) {
        if (m_oeDataset)
            disconnect(m_oeDataset, &OdooDataset::recordsChanged, this, &ToolbarDrawer::updateEnabled);
        if (dataset)
            connect(dataset, &OdooDataset::recordsChanged, this, &ToolbarDrawer::updateEnabled);
    }
    m_oeDataset = dataset;
    updateEnabled();
    Q_EMIT oeDatasetChanged();
}

// Panels destroyed since setPanelsAC() are left out, so a position in this list may differ from
// the row in panelList; selectedPanel() uses m_panels for that reason.
QList<QWidget*> ToolbarDrawer::panelsAC() const
{
    QList<QWidget*> panels;
    for (const QPointer<QWidget>& panel : m_panels) {
        if (panel)
            panels.append(panel.data());
    }
    return panels;
}

void ToolbarDrawer::setPanelsAC(const QList<QWidget*>& panels)
{
    m_panels.clear();
    QJsonArray rows;
    for (QWidget* panel : panels) {
        // Null panels are skipped in the rows and in m_panels alike, which keeps a row's number
        // equal to its index in m_panels. For {A, null, B} the rows are A with index 0 and B with
        // index 1.
        if (!panel)
            continue;
        rows.append(QJsonObject{{QStringLiteral("title"), panel->property("title").toString()},
                                {QStringLiteral("index"), int(m_panels.size())}});
        m_panels.append(panel);
    }
    m_panelList->setDataProvider(rows);
}

QWidget* ToolbarDrawer::selectedPanel() const
{
    const int index = m_panelList->selectedIndex();
    if (index < 0 || index >= m_panels.size())
        return nullptr;
    // The panel may have been destroyed while its row stayed; the result is null then too.
    return m_panels.at(index).data();
}

void ToolbarDrawer::setAttachments(const QJsonArray& records)
{
    m_attachmentList->setDataProvider(records);
}

CatalogueEntry ToolbarDrawer::selectedChart() const
{
    const int index = m_chartList->selectedIndex();
    if (index < 0)
        return {};
    // The rows were filled from CatalogueEntry::fields() in refreshCharts(), so the entry can be
    // built back from the row.
    return CatalogueEntry(jsonv::toObject(m_chartList->itemAt(index)));
}

bool ToolbarDrawer::hasRecord() const
{
    if (!m_oeDataset)
        return false;
    const QJsonArray records = m_oeDataset->records();
    // A new record that has not been stored counts as none: its id is missing or converts to 0.
    // The emptiness check has to come first, because first() must not be called on an empty array.
    return !records.isEmpty() && jsonv::toUInt32(jsonv::get(records.first(), QStringLiteral("id"))) > 0;
}

void ToolbarDrawer::updateEnabled()
{
    const bool record = hasRecord();
    m_toolbarList->setEnabled(record);
    m_chartList->setEnabled(record);
    m_removeBtn->setEnabled(record);
}

void ToolbarDrawer::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    // The skin reads this style when it paints, so it is the skin that has to be repainted;
    // without one the value is just kept.
    if (platform::Skin* s = skin())
        s->update();
}

void ToolbarDrawer::setBackgroundAlpha(qreal alpha)
{
    m_backgroundAlpha = alpha;
    if (platform::Skin* s = skin())
        s->update();
}

// Reports ------------------------------------------------------------------

void ToolbarDrawer::onActionSelected()
{
    const int index = m_toolbarList->selectedIndex();
    if (index >= 0) {
        const QJsonValue entry = jsonv::get(m_toolbarList->itemAt(index), QStringLiteral("data"));
        // Reports are the one kind of row that starts something. The record and view are checked
        // here as well, since both are used just below.
        if (jsonv::get(entry, QStringLiteral("type")) == QJsonValue(REPORT_ACTION) && hasRecord() && m_oeView) {
            const QString model = m_oeView->model();
            const quint32 actionId = jsonv::toUInt32(jsonv::get(entry, QStringLiteral("id")));
            const quint32 recordId =
                jsonv::toUInt32(jsonv::get(m_oeDataset->records().first(), QStringLiteral("id")));
            const QJsonObject action = entry.toObject();
            // Model, ids and action are copied into the call, because the view, the dataset or the
            // selection may have changed by the time it runs.
            platform::callLater(this, [this, model, actionId, recordId, action] {
                m_oeReport->loadReport(model, actionId, recordId, action);
            });
        }
    }
    // So that the same row can be tapped again.
    platform::callLater(this, [this] { m_toolbarList->setSelectedIndex(-1); });
}

void ToolbarDrawer::onReportSaved()
{
    // The report screen is pushed before the drawer starts to close; without a navigator the
    // drawer closes all the same.
    if (platform::Navigator* stack = appNavigator())
        stack->pushView(QString::fromLatin1(screens::PrintView), m_oeReport->resultURL());
    closeLater();
}

void ToolbarDrawer::onReportFailed(const QString& message)
{
    // The drawer stays open after a failure, so the report can be tapped again.
    platform::Toast::show(message, platform::Toast::Long);
}

// Attachments ------------------------------------------------------------------

void ToolbarDrawer::onAttachmentSelected()
{
    const int index = m_attachmentList->selectedIndex();
    if (index < 0)
        return;
    // The id is read now and carried into the delayed call, which therefore does not depend on the
    // selection any more.
    const quint32 id = jsonv::toUInt32(jsonv::get(m_attachmentList->itemAt(index), QStringLiteral("id")));
    platform::callLater(this, [this, id] {
        m_oeAttachmentGet->get(QStringLiteral("ir.attachment"),
                               QJsonArray{QStringLiteral("datas"), QStringLiteral("datas_fname")}, id);
    });
}

// Goes through the records read one by one. A record that has no content, no usable name or cannot
// be saved is passed over with continue, so it does not hold up the ones after it.
void ToolbarDrawer::onAttachmentRead()
{
    for (const QJsonValue& record : m_oeAttachmentGet->records()) {
        const QJsonValue datas = jsonv::get(record, QStringLiteral("datas"));
        // A record without stored content has false or an empty string here, and there is nothing
        // to write.
        if (!datas.isString() || datas.toString().isEmpty())
            continue;
        const QString name = AttachmentFiles::fileNameOf(memberText(record, QStringLiteral("datas_fname")));
        if (name.isEmpty()) {
            platform::Toast::show(getString(QStringLiteral("form.attachment.noName")), platform::Toast::Long);
            continue;
        }
        // The content travels as base64 text: "SGVsbG8=" becomes the five bytes of "Hello".
        const QByteArray bytes = QByteArray::fromBase64(datas.toString().toLatin1());
        const AttachmentFiles::Saved saved = AttachmentFiles::save(Main::documentsFolder(), name, bytes);
        if (!saved.ok) {
            platform::Toast::show(getString(QStringLiteral("form.attachment.failed")).arg(name, saved.error),
                                  platform::Toast::Long);
            continue;
        }
        // The name is taken from the path that was written, so the toast and the check for
        // executable content both use the name the file has on disk.
        const QString savedName = AttachmentFiles::fileNameOf(saved.path);
        platform::Toast::show(savedName + QStringLiteral(" saved to ") + saved.url.toString(), platform::Toast::Long);
        // Programs, scripts and the like are kept, never run.
        if (AttachmentFiles::isExecutableContent(savedName, bytes))
            continue;
        // Listeners hear of the file before the system opens it, once for each file opened; a file
        // that is kept but not opened raises no signal.
        Q_EMIT attachmentOpenRequest();
        platform::openUrl(saved.url);
    }
}

// Closing, busy ------------------------------------------------------------------

void ToolbarDrawer::pressedOutside()
{
    closeLater();
}

void ToolbarDrawer::closeLater()
{
    // Closing waits for the next frame, so that the signal or event handler that asked for it can
    // finish first.
    platform::callLater(this, [this] { close(true); });
}

void ToolbarDrawer::updateBusy()
{
    // The two services share one indicator, which stays until both are idle.
    const bool working = m_oeReport->busy() || m_oeAttachmentGet->busy();
    m_busy->setBusy(working);
    m_busy->setVisible(working);
    if (working) {
        const QSize hint = m_busy->sizeHint();
        // Centres the indicator at its preferred size: in a drawer 250 wide a hint of 50 gives x =
        // (250 - 50) / 2 = 100. This is done at each busy change while work goes on, because no
        // layout does it.
        m_busy->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(), hint.height());
        m_busy->raise();
    }
}
