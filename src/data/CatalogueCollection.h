#pragma once

#include "data/CatalogueEntry.h"

#include <QAbstractListModel>
#include <QList>
#include <functional>

// An observable list of catalogue entries with a filter: items() holds every
// entry, the model's rows are those the filter keeps as of the last
// refresh().
class CatalogueCollection : public QAbstractListModel
{
    Q_OBJECT

public:
    using Filter = std::function<bool(const CatalogueEntry&)>;
    enum Role { EntryRole = Qt::UserRole + 1 };

    explicit CatalogueCollection(QObject* parent = nullptr);

    const QList<CatalogueEntry>& items() const { return m_items; }
    void setItems(const QList<CatalogueEntry>& items);

    // The filter takes effect at the next refresh(); an empty one keeps all.
    void setFilterFunction(Filter filter);
    bool hasFilterFunction() const { return bool(m_filter); }
    void refresh();

    // The entries shown now, in catalogue order.
    const QList<CatalogueEntry>& shown() const { return m_shown; }
    int length() const { return int(m_shown.size()); }
    CatalogueEntry at(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<CatalogueEntry> m_items;
    QList<CatalogueEntry> m_shown;
    Filter m_filter;
};
