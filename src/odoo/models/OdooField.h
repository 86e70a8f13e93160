#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

// The description of one field of a server model, as the server gives it in
// a view's "fields" (fields_get). Each member holds the description's member
// of the same name, except label (the server's "string") and name (the
// field's key in "fields"). Loaders fill what they need; the rest keep their
// initial values (texts empty, flags false, size 0, JSON members undefined).
class OdooField : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QString help READ help WRITE setHelp NOTIFY helpChanged)
    Q_PROPERTY(QJsonValue context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QJsonValue domain READ domain WRITE setDomain NOTIFY domainChanged)
    Q_PROPERTY(bool readonly READ readonly WRITE setReadonly NOTIFY readonlyChanged)
    Q_PROPERTY(QString relation READ relation WRITE setRelation NOTIFY relationChanged)
    Q_PROPERTY(bool required READ required WRITE setRequired NOTIFY requiredChanged)
    Q_PROPERTY(bool select READ select WRITE setSelect NOTIFY selectChanged)
    Q_PROPERTY(bool selectable READ selectable WRITE setSelectable NOTIFY selectableChanged)
    Q_PROPERTY(quint32 size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QJsonValue views READ views WRITE setViews NOTIFY viewsChanged)
    Q_PROPERTY(QJsonValue states READ states WRITE setStates NOTIFY statesChanged)
    Q_PROPERTY(QJsonValue digits READ digits WRITE setDigits NOTIFY digitsChanged)
    Q_PROPERTY(QJsonArray selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString third_table READ third_table WRITE setThirdTable NOTIFY third_tableChanged)
    Q_PROPERTY(QJsonValue related_columns READ related_columns WRITE setRelatedColumns NOTIFY related_columnsChanged)
    Q_PROPERTY(QString relation_field READ relation_field WRITE setRelationField NOTIFY relation_fieldChanged)

public:
    explicit OdooField(QObject* parent = nullptr);
    OdooField(const QString& name, const QString& label = QString(), const QString& type = QString(),
              const QString& help = QString(), const QString& relation = QString(), QObject* parent = nullptr);

    // A descriptor filled with every member the server's description has.
    static OdooField* fromDescription(const QString& name, const QJsonObject& description, QObject* parent = nullptr);

    // technical field name, such as "partner_id"
    QString name() const { return m_name; }
    void setName(const QString& value);
    // the field's label for the user (the server's "string")
    QString label() const { return m_label; }
    void setLabel(const QString& value);
    // the server's type name: "char", "many2one", "selection", "date"...
    QString type() const { return m_type; }
    void setType(const QString& value);
    // help text
    QString help() const { return m_help; }
    void setHelp(const QString& value);
    // the field's context
    QJsonValue context() const { return m_context; }
    void setContext(const QJsonValue& value);
    // the field's domain (a list, or the server's text)
    QJsonValue domain() const { return m_domain; }
    void setDomain(const QJsonValue& value);
    // read-only
    bool readonly() const { return m_readonly; }
    void setReadonly(bool value);
    // the related model of a relational field
    QString relation() const { return m_relation; }
    void setRelation(const QString& value);
    // required
    bool required() const { return m_required; }
    void setRequired(bool value);
    // offered for searching
    bool select() const { return m_select; }
    void setSelect(bool value);
    // can be selected
    bool selectable() const { return m_selectable; }
    void setSelectable(bool value);
    // maximum length of a text field
    quint32 size() const { return m_size; }
    void setSize(quint32 value);
    // the sub-views of a relational field
    QJsonValue views() const { return m_views; }
    void setViews(const QJsonValue& value);
    // the field's attributes by record state
    QJsonValue states() const { return m_states; }
    void setStates(const QJsonValue& value);
    // precision of a number field
    QJsonValue digits() const { return m_digits; }
    void setDigits(const QJsonValue& value);
    // the choices of a selection field: [value, label] pairs
    QJsonArray selection() const { return m_selection; }
    void setSelection(const QJsonArray& value);
    // the relation table of a many2many field
    QString third_table() const { return m_third_table; }
    void setThirdTable(const QString& value);
    // the column pair of a many2many field
    QJsonValue related_columns() const { return m_related_columns; }
    void setRelatedColumns(const QJsonValue& value);
    // the inverse field of a one2many field
    QString relation_field() const { return m_relation_field; }
    void setRelationField(const QString& value);

Q_SIGNALS:
    void nameChanged();
    void labelChanged();
    void typeChanged();
    void helpChanged();
    void contextChanged();
    void domainChanged();
    void readonlyChanged();
    void relationChanged();
    void requiredChanged();
    void selectChanged();
    void selectableChanged();
    void sizeChanged();
    void viewsChanged();
    void statesChanged();
    void digitsChanged();
    void selectionChanged();
    void third_tableChanged();
    void related_columnsChanged();
    void relation_fieldChanged();

private:
    QString m_name;
    QString m_label;
    QString m_type;
    QString m_help;
    QJsonValue m_context = QJsonValue::Undefined;
    QJsonValue m_domain = QJsonValue::Undefined;
    bool m_readonly = false;
    QString m_relation;
    bool m_required = false;
    bool m_select = false;
    bool m_selectable = false;
    quint32 m_size = 0;
    QJsonValue m_views = QJsonValue::Undefined;
    QJsonValue m_states = QJsonValue::Undefined;
    QJsonValue m_digits = QJsonValue::Undefined;
    QJsonArray m_selection;
    QString m_third_table;
    QJsonValue m_related_columns = QJsonValue::Undefined;
    QString m_relation_field;
};
