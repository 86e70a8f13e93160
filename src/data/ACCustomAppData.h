#pragma once

#include "data/CatalogueCollection.h"

// The catalogue of the task apps. Each instance holds its own copy of the
// five entries, so filtering one never touches another. Every entry names
// its texts by resource key (label_id, description_id) beside the plain
// label and description that stand in when the bundle has no text.
class ACCustomAppData : public CatalogueCollection
{
    Q_OBJECT
    Q_PROPERTY(QString object READ object WRITE setObject NOTIFY objectChanged)

public:
    explicit ACCustomAppData(QObject* parent = nullptr);

    static QList<CatalogueEntry> entries();

    QString object() const { return m_object; }
    // A non-empty model keeps only the entries offered on that model's
    // forms (none here: every task app has the object ""); "" is stored and
    // changes nothing else.
    void setObject(const QString& object);

Q_SIGNALS:
    void objectChanged(const QString& object);

private:
    QString m_object;
};
