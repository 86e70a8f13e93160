/*
 * Builds rows of filter toggles from a search view's node tree and shows them in a pop-up across
 * the top of its layer. setArch() discards the old rows, then walk() recurses through the nodes
 * and fills the current Row, starting another at each newline node. A tap on a toggle is passed on
 * with the button as argument.
 */
#include "components/callouts/FilterCallout.h"

#include "components/buttons/OdooToggleButton.h"
#include "components/callouts/MobileCalloutBase.h"
#include "odoo/models/OdooSearchViewArch.h"
#include "platform/CallLater.h"
#include "platform/Skin.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using platform::dpi;

namespace {

// The vertical rule of a separator node.
class VerticalRule : public QWidget
{
public:
    explicit VerticalRule(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(dpi(1), dpi(48));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0x66, 0x66, 0x66)); }
};

} // namespace

// One sideways-scrolling line of the pop-up. Its widgets belong to area through Qt's parent chain,
// so deleting area frees them, while the Row itself needs its own delete.
struct FilterCallout::Row
{
    QScrollArea* area = nullptr;
    QHBoxLayout* layout = nullptr;
    QList<QWidget*> items;

    void add(QWidget* widget)
    {
        // Keeps the stretch added by addRow() last: with the stretch alone count() is 1, so the
        // first widget goes to index 0.
        layout->insertWidget(layout->count() - 1, widget);
        items.append(widget);
        // The scroll bar's height is reserved even while it is hidden, so its appearance does not
        // cut into the buttons.
        area->setFixedHeight(area->widget()->sizeHint().height() + area->horizontalScrollBar()->sizeHint().height());
    }
};

FilterCallout::FilterCallout(QWidget* parent)
    : Popup(parent)
    , m_rowsLayout(new QVBoxLayout(contentArea()))
    , m_backgroundColor(MobileCalloutBase::defaultBackgroundColor())
{
    setPlacement(Placement::Manual);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    connect(this, &Popup::opened, this, [this] {
        // Until the deferred call runs, placeInLayer() leaves the placement to Popup; after it,
        // each placement pins the pop-up to the top left. The pop-up may have closed in between,
        // hence the isOpen() check.
        m_atTop = false;
        platform::callLater(this, [this] {
            if (!isOpen())
                return;
            m_atTop = true;
            move(0, 0);
            placeInLayer();
        });
    });
}

FilterCallout::~FilterCallout()
{
    qDeleteAll(m_rows);
}

void FilterCallout::setArch(const OdooSearchViewArch* root)
{
    // Deleting an area destroys its buttons, so pointers taken earlier from rows() or
    // filterButtons() are invalid after this. A null root leaves the pop-up without rows.
    for (Row* row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row->area);
        delete row->area;
    }
    qDeleteAll(m_rows);
    m_rows.clear();
    if (!root)
        return;
    Row* current = addRow();
    for (const OdooSearchViewArch* child : root->children())
        walk(child, current);
}

// `current` is a reference, so a newline node also moves the caller's later siblings to the new
// row. Nodes with other tags are skipped together with their children.
void FilterCallout::walk(const OdooSearchViewArch* node, Row*& current)
{
    const QString tag = node->tag();
    if (tag == OdooSearchViewArch::NEWLINE) {
        current = addRow();
    } else if (tag == OdooSearchViewArch::SEPARATOR) {
        current->add(new VerticalRule(current->area->widget()));
    } else if (tag == OdooSearchViewArch::FILTER) {
        // A filter without a "string" attribute has no caption and gets no button.
        if (!node->attrs().contains(QStringLiteral("string")))
            return;
        auto* button = new OdooToggleButton(node->attr(QStringLiteral("string")), current->area->widget());
        button->setMinimumSize(dpi(75), dpi(48));
        connect(button, &OdooToggleButton::toggleButtonClick, this, [this, button] { Q_EMIT toggleButtonClick(button); });
        current->add(button);
    } else if (tag == OdooSearchViewArch::GROUP || tag == OdooSearchViewArch::SEARCH) {
        // Nodes after a group continue in the row where the group began: for a, group(b, newline,
        // c), d the first row holds a, b, d and the second holds c.
        Row* before = current;
        for (const OdooSearchViewArch* child : node->children())
            walk(child, current);
        current = before;
    }
}

FilterCallout::Row* FilterCallout::addRow()
{
    auto* row = new Row;
    row->area = new QScrollArea(contentArea());
    row->area->setFrameShape(QFrame::NoFrame);
    row->area->setWidgetResizable(true);
    row->area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Created without a parent because setWidget() below hands it to the scroll area.
    auto* strip = new QWidget;
    row->layout = new QHBoxLayout(strip);
    row->layout->setContentsMargins(dpi(4), dpi(4), dpi(4), dpi(4));
    row->layout->setSpacing(dpi(4));
    row->layout->addStretch(1);
    row->area->setWidget(strip);
    row->area->setFixedHeight(strip->sizeHint().height());
    m_rowsLayout->addWidget(row->area);
    m_rows.append(row);
    return row;
}

QList<QList<QWidget*>> FilterCallout::rows() const
{
    QList<QList<QWidget*>> result;
    for (const Row* row : m_rows)
        result.append(row->items);
    return result;
}

QList<OdooToggleButton*> FilterCallout::filterButtons() const
{
    QList<OdooToggleButton*> buttons;
    for (const Row* row : m_rows) {
        for (QWidget* item : row->items) {
            if (auto* button = qobject_cast<OdooToggleButton*>(item))
                buttons.append(button);
        }
    }
    return buttons;
}

void FilterCallout::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    // The colour is stored even when no skin is attached yet; an attached one is asked to repaint.
    if (platform::Skin* s = skin())
        s->update();
}

void FilterCallout::setBackgroundAlpha(qreal alpha)
{
    m_backgroundAlpha = alpha;
    if (platform::Skin* s = skin())
        s->update();
}

void FilterCallout::placeInLayer()
{
    if (m_atTop) {
        const int width = layerSize().width();
        // A layer without a width yet is skipped, and an unchanged width is not set again.
        if (width > 0 && minimumWidth() != width)
            setMinimumWidth(width);
        move(0, 0);
    }
    Popup::placeInLayer();
}
