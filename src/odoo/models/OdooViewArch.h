#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class OdooField;
class OdooFieldCollection;
class OdooViewLoad;

// One node of a view's architecture tree, built with every node below it
// from the plain node tree ({tag, attrs, children}: what server 6.1 sends and
// what XML2JSON makes of the XML of 7.0 and 8.0) together with the view's
// field descriptors, so that each field node carries its field's descriptor.
//
// A text entry of the tree (and the empty text XML2JSON gives for a bare
// element) becomes a node without tag, attributes or children.
//
// The tree is a plain structure: the form builder walks children() and reads
// tag(), attrs() and field() to make a form's widgets, and records on each
// node it builds from the loader it builds for (setLoader). Each node owns
// its children.
class OdooViewArch : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/models/OdooField.h")
    Q_MOC_INCLUDE("odoo/services/view/OdooViewLoad.h")
    Q_PROPERTY(QJsonObject attrs READ attrs NOTIFY attrsChanged)
    Q_PROPERTY(QList<OdooViewArch*> children READ children NOTIFY childrenChanged)
    Q_PROPERTY(QString tag READ tag NOTIFY tagChanged)
    Q_PROPERTY(OdooField* field READ field NOTIFY fieldChanged)
    Q_PROPERTY(OdooViewLoad* parent READ parentLoader CONSTANT)
    Q_PROPERTY(OdooViewLoad* loader READ loader WRITE setLoader NOTIFY loaderChanged)

public:
    static inline const QString BUTTON = QStringLiteral("button");
    static inline const QString FIELD = QStringLiteral("field");
    static inline const QString GROUP = QStringLiteral("group");
    static inline const QString NOTEBOOK = QStringLiteral("notebook");
    static inline const QString PAGE = QStringLiteral("page");
    static inline const QString FORM = QStringLiteral("form");
    static inline const QString FILTER = QStringLiteral("filter");
    static inline const QString SEPARATOR = QStringLiteral("separator");
    static inline const QString NEWLINE = QStringLiteral("newline");
    static inline const QString HEADER = QStringLiteral("header");
    static inline const QString SHEET = QStringLiteral("sheet");
    static inline const QString DIV = QStringLiteral("div");

    // Builds the node of `node` and, recursively, all nodes below it. For a
    // field node with a name, field() is the descriptor of that name in
    // fields (the last one when names repeat), or null. fields is not owned;
    // field() follows a descriptor only while it lives. parentLoader is the
    // loader of the form that encloses this tree (the trees of a form
    // dialog have one), given to every node.
    OdooViewArch(const QJsonValue& node, const OdooFieldCollection* fields, OdooViewLoad* parentLoader = nullptr,
                 QObject* parent = nullptr);
    ~OdooViewArch() override;

    QJsonObject attrs() const { return m_attrs; }
    // One attribute as text ("" when absent; a 6.1 literal domain is not text).
    QString attr(const QString& name) const;
    QList<OdooViewArch*> children() const { return m_children; }
    // "" for a text entry and for a root converted by XML2JSON.
    QString tag() const { return m_tag; }
    // Null when the node is no field node or its descriptor is gone.
    OdooField* field() const;

    // The loader of the enclosing form; null but in a form dialog's tree.
    OdooViewLoad* parentLoader() const;
    // The loader the form builder last built this node's children for.
    OdooViewLoad* loader() const;
    void setLoader(OdooViewLoad* loader);

Q_SIGNALS:
    void attrsChanged();
    void childrenChanged();
    void tagChanged();
    void fieldChanged();
    void loaderChanged();

private:
    QJsonObject m_attrs;
    QList<OdooViewArch*> m_children;
    QString m_tag;
    QPointer<OdooField> m_field;
    QPointer<OdooViewLoad> m_parentLoader;
    QPointer<OdooViewLoad> m_loader;
};
