#pragma once

#include "data/CatalogueCollection.h"

// The catalogue of the chart screens. Each instance holds its own copy of
// the thirteen entries, so filtering one never touches another.
class ACChartData : public CatalogueCollection
{
    Q_OBJECT
    Q_PROPERTY(QString object READ object WRITE setObject NOTIFY objectChanged)

public:
    explicit ACChartData(QObject* parent = nullptr);

    static QList<CatalogueEntry> entries();

    QString object() const { return m_object; }
    // A non-empty model keeps only the entries offered on that model's
    // forms; "" is stored and changes nothing else.
    void setObject(const QString& object);

Q_SIGNALS:
    void objectChanged(const QString& object);

private:
    QString m_object;
};
