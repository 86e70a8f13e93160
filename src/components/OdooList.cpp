/*
 * Turns a dataset's records into row texts and scroll positions into dataset reads. Rows get their
 * title, message and badge from functions that can be replaced, while the position handler chooses
 * between reading on and refreshing. The dataset, view and swipe bar are weak pointers that may
 * become null at any time. Two flags carry a pull across calls: one blocks a second refresh in the
 * same pull, the other lasts until the dataset stops being busy. The pull text is derived from
 * both flags and the position, so it is updated after they change.
 */
#include "components/OdooList.h"

#include "components/HSwipeRefresh.h"
#include "components/OdooListRules.h"
#include "itemrenderers/HIconItemRenderer.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/view/OdooViewList.h"
#include "platform/JsonValue.h"

namespace {

// "Set" as a row text takes it: not false, null, 0, "" or an empty list.
bool isSet(const QJsonValue& value)
{
    if (value.isArray())
        return !value.toArray().isEmpty();
    return jsonv::truthy(value);
}

// A member shown in a title: present, not false, not empty as text.
QString titlePart(const QJsonValue& record, const QString& key)
{
    const QJsonValue value = jsonv::get(record, key);
    // Odoo sends false for an empty field, so false is dropped. A number 0 passes here, whereas
    // isSet counts it as unset.
    if (value.isUndefined() || value.isNull() || (value.isBool() && !value.toBool()))
        return QString();
    return jsonv::toText(value);
}

} // namespace

OdooList::OdooList(QWidget* parent)
    : ItemList(parent)
{
    // The lambdas call virtual getters when a row needs its text, so a subclass's overrides take
    // effect although the base constructor installs them.
    setLabelFunction([this](const QJsonValue& record) { return getLabel(record); });
    m_messageFunction = [this](const QJsonValue& record) { return getMessage(record); };
    m_infoFunction = [this](const QJsonValue& record) { return getInfo(record); };
    setItemRenderer([](QWidget* parent) { return new HIconItemRenderer(parent); });
}

OdooList::~OdooList() = default;

OdooDataset* OdooList::oeDataset() const
{
    return m_dataset.data();
}

void OdooList::setOeDataset(OdooDataset* dataset)
{
    if (m_dataset == dataset)
        return;
    // Without this, a replaced dataset would go on reporting its busy changes to the list.
    disconnect(m_datasetBusy);
    m_dataset = dataset;
    // A read still running on the former dataset no longer counts as this list's pull.
    m_pullReading = false;
    if (dataset)
        m_datasetBusy = connect(dataset, &OdooService::busyChanged, this, &OdooList::datasetBusyChanged);
    showPullText();
    Q_EMIT oeDatasetChanged();
}

OdooViewList* OdooList::oeView() const
{
    return m_view.data();
}

void OdooList::setOeView(OdooViewList* view)
{
    if (m_view == view)
        return;
    m_view = view;
    // Message and badge are computed from the view's fields, so rows filled under the former view
    // are out of date.
    refreshRows();
    Q_EMIT oeViewChanged();
}

HSwipeRefresh* OdooList::swipeRefresh() const
{
    return m_swipeRefresh.data();
}

void OdooList::setSwipeRefresh(HSwipeRefresh* bar)
{
    if (m_swipeRefresh == bar)
        return;
    m_swipeRefresh = bar;
    showPullText();
    Q_EMIT swipeRefreshChanged();
}

void OdooList::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void OdooList::readNext()
{
    if (m_dataset && !m_dataset->busy())
        m_dataset->readNext();
}

void OdooList::refresh()
{
    // A refresh started here leaves m_pullReading unset, so the swipe bar does not announce it.
    if (m_dataset && !m_dataset->busy())
        m_dataset->refresh();
}

QString OdooList::getLabel(const QJsonValue& record) const
{
    QStringList parts;
    for (const QString& key : {QStringLiteral("name"), QStringLiteral("number")}) {
        const QString part = titlePart(record, key);
        // Skipping empty parts avoids a stray separator: name "Chair" with number false gives just
        // "Chair".
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" | "));
}

QString OdooList::getMessage(const QJsonValue& record) const
{
    if (!m_view)
        return QString();
    const OdooFieldCollection* fields = m_view->fields();
    QString message;
    for (const QString& name : m_view->visibleFields()) {
        const QJsonValue value = jsonv::get(record, name);
        if (!isSet(value))
            continue;
        // Without a field collection the type stays empty, which matches no branch below, so the
        // message stays empty too.
        const QString type = fields ? fields->getType(name) : QString();
        const QString label = fields ? fields->getLabel(name) : QString();
        QString shown;
        if (type == QLatin1String("many2one")) {
            // A pair such as [7, "Spain"] shows "Spain"; a bare 7 shows the id.
            if (jsonv::isM2OPair(value))
                shown = jsonv::toText(jsonv::at(value, 1));
            else if (value.isDouble())
                shown = jsonv::toText(value);
            else
                continue;
        } else if (type == QLatin1String("char")) {
            // getLabel already shows these two in the title.
            if (name == QLatin1String("name") || name == QLatin1String("number"))
                continue;
            shown = jsonv::toText(value);
        } else if (type == QLatin1String("float")) {
            if (!value.isDouble())
                continue;
            shown = m_nf.format(value.toDouble());
        } else {
            continue;
        }
        message += label + QStringLiteral(": ") + shown + QLatin1Char('\n');
    }
    return message;
}

QString OdooList::getInfo(const QJsonValue& record) const
{
    if (!m_view)
        return QString();
    const OdooFieldCollection* fields = m_view->fields();
    if (!fields)
        return QString();
    const QString state = QStringLiteral("state");
    if (!m_view->visibleFields().contains(state) || fields->getType(state) != QLatin1String("selection"))
        return QString();
    const QJsonValue value = jsonv::get(record, state);
    if (!isSet(value))
        return QString();
    return fields->getSelectionLabel(jsonv::toText(value), state);
}

void OdooList::setMessageFunction(ItemFunction function)
{
    m_messageFunction = std::move(function);
    // Rows are handed the function when they are created, so those that exist already need the new
    // one as well.
    forEachRenderer([this](IconItemRenderer* row) { giveFunctions(row); });
}

void OdooList::setInfoFunction(ItemFunction function)
{
    m_infoFunction = std::move(function);
    forEachRenderer([this](IconItemRenderer* row) { giveFunctions(row); });
}

void OdooList::rendererCreated(IconItemRenderer* row)
{
    giveFunctions(row);
}

void OdooList::giveFunctions(IconItemRenderer* row) const
{
    if (!row)
        return;
    row->setMessageFunction(m_messageFunction);
    // A row of another class still gets the message function, but no badge.
    if (auto* badgeRow = qobject_cast<HIconItemRenderer*>(row))
        badgeRow->setInfoFunction(m_infoFunction);
}

void OdooList::verticalPositionChanged(qreal p, qreal q)
{
    if (!m_dataset)
        return;
    // A slot of verticalScroll may delete the list or clear its dataset. The guard is tested
    // first, because reading m_dataset of a deleted list would be invalid.
    QPointer<OdooList> self(this);
    Q_EMIT verticalScroll();
    if (!self || !m_dataset)
        return;
    const qreal h = visibleHeight();
    const qreal H = contentHeight();
    if (OdooListRules::atEndMovingBack(p, q, h, H)) {
        if (OdooListRules::readsNextPage(p, q, h, H, m_dataset->busy(), m_dataset->offset(), m_dataset->limit(),
                                         m_dataset->length()))
            m_dataset->readNext();
        // A list shorter than its view meets this rule while pulled down.
        if (p < 0)
            showPullText();
        return;
    }
    if (p >= 0) {
        if (m_pullRefreshed) {
            m_pullRefreshed = false;
            showPullText();
        } else if (q < 0) {
            // The step that leaves the pulled region updates the text; ordinary scrolling, with q
            // at 0 or more, skips this.
            showPullText();
        }
        return;
    }
    if (!m_swipeRefresh)
        return;
    const int progress = OdooListRules::pullProgress(p, h);
    m_swipeRefresh->setIndicatorPercent(progress);
    if (!m_pullRefreshed && OdooListRules::pullRefreshes(p, h, m_dataset->busy())) {
        // Set before the read starts, so that a position change arriving during refresh() cannot
        // start a second one.
        m_pullRefreshed = true;
        m_dataset->refresh();
        // If the dataset is not busy after the call, there is no end of a read to wait for and the
        // refreshing text is not shown.
        m_pullReading = m_dataset && m_dataset->busy();
    }
    showPullText();
}

void OdooList::reachedEnd()
{
    if (m_dataset
        && OdooListRules::hasNextPage(m_dataset->busy(), m_dataset->offset(), m_dataset->limit(), m_dataset->length()))
        m_dataset->readNext();
}

void OdooList::datasetBusyChanged()
{
    // Page reads change the busy flag too, but leave the text alone because m_pullReading is not
    // set for them.
    if (m_pullReading && m_dataset && !m_dataset->busy()) {
        m_pullReading = false;
        showPullText();
    }
}

void OdooList::showPullText()
{
    if (!m_swipeRefresh)
        return;
    // The order matters: a running read wins over the prompt, and once a pull has refreshed, the
    // prompt stays away until the list is back at its top, even if the read ends earlier.
    if (m_pullReading)
        m_swipeRefresh->setText(tr("Refreshing\u2026"));
    else if (m_dataset && verticalPosition() < 0 && !m_pullRefreshed)
        m_swipeRefresh->setText(tr("Pull down to refresh"));
    else
        m_swipeRefresh->setText(QString());
}
