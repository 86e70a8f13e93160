/*
 * Keeps a full list and a filtered copy of it, and serves the copy as a flat Qt list model.
 * Changes to the items or filter reach the rows through refresh(), which rebuilds the copy;
 * setItems() calls it itself, while a caller of setFilterFunction() must do so.
 */
#include "data/CatalogueCollection.h"

CatalogueCollection::CatalogueCollection(QObject* parent)
    : QAbstractListModel(parent)
{
}

void CatalogueCollection::setItems(const QList<CatalogueEntry>& items)
{
    m_items = items;
    refresh();
}

// Leaves the rows as they are, so the shown entries still follow the previous filter until
// refresh() is called.
void CatalogueCollection::setFilterFunction(Filter filter)
{
    m_filter = std::move(filter);
}

void CatalogueCollection::refresh()
{
    // The reset brackets must enclose the whole rebuild: views drop their indexes and selection
    // and read the rows anew, which is needed because any number of rows may come or go.
    beginResetModel();
    m_shown.clear();
    for (const CatalogueEntry& e : m_items) {
        // An empty std::function throws when called, so it is tested first and counts as keeping
        // the entry.
        if (!m_filter || m_filter(e))
            m_shown << e;
    }
    endResetModel();
}

CatalogueEntry CatalogueCollection::at(int row) const
{
    // A row outside the shown range gives a null entry, for which isNull() is true.
    return row >= 0 && row < m_shown.size() ? m_shown.at(row) : CatalogueEntry();
}

int CatalogueCollection::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant CatalogueCollection::data(const QModelIndex& index, int role) const
{
    // An index kept from before a refresh may point past the now shorter list.
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const CatalogueEntry& e = m_shown.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.label();
    case EntryRole:
        return QVariant::fromValue(e);
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogueCollection::roleNames() const
{
    // Replaces the default role names, so QML delegates reach a row through "label" and "entry"
    // only.
    return {{Qt::DisplayRole, "label"}, {EntryRole, "entry"}};
}
