#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class OdooField;
class OdooFieldCollection;

// One node of a search view's architecture tree (server 6.1 sends it as a
// tree of records {tag, attrs, children}), built with every node below it;
// a "field" node with a name carries the descriptor of that field.
class OdooSearchViewArch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QJsonObject attrs READ attrs NOTIFY attrsChanged)
    Q_PROPERTY(QList<OdooSearchViewArch*> children READ children NOTIFY childrenChanged)
    Q_PROPERTY(QString tag READ tag NOTIFY tagChanged)
    Q_PROPERTY(OdooField* field READ field NOTIFY fieldChanged)

public:
    static inline const QString SEARCH = QStringLiteral("search");
    static inline const QString GROUP = QStringLiteral("group");
    static inline const QString FILTER = QStringLiteral("filter");
    static inline const QString FIELD = QStringLiteral("field");
    static inline const QString SEPARATOR = QStringLiteral("separator");
    static inline const QString NEWLINE = QStringLiteral("newline");
    static inline const QString BUTTON = QStringLiteral("button");
    static inline const QString NOTEBOOK = QStringLiteral("notebook");
    static inline const QString PAGE = QStringLiteral("page");
    static inline const QString FORM = QStringLiteral("form");

    // fields is not owned; field() follows a descriptor only while it lives.
    // Nodes deeper than OdooViewArch::maxDepth (the root is level 1) are not
    // built; OdooSearchView refuses such trees beforehand.
    OdooSearchViewArch(const QJsonValue& node, const OdooFieldCollection* fields, QObject* parent = nullptr);
    ~OdooSearchViewArch() override;

    QJsonObject attrs() const { return m_attrs; }
    // One attribute as text ("" when absent or not a text).
    QString attr(const QString& name) const;
    QList<OdooSearchViewArch*> children() const { return m_children; }
    // Whether the reply's node had a "children" list (a list may be empty).
    bool hasChildren() const { return m_hasChildren; }
    QString tag() const { return m_tag; }
    OdooField* field() const;

Q_SIGNALS:
    void attrsChanged();
    void childrenChanged();
    void tagChanged();
    void fieldChanged();

private:
    OdooSearchViewArch(const QJsonValue& node, const OdooFieldCollection* fields, QObject* parent, int depth);

    QJsonObject m_attrs;
    QList<OdooSearchViewArch*> m_children;
    bool m_hasChildren = false;
    QString m_tag;
    QPointer<OdooField> m_field;
};
