#pragma once

#include "components/MobileInputBase.h"

#include <QJsonArray>
#include <QPointer>

class BaseButton;
class MobileM2OInputCallout;
class OdooDatasetNameGet;

// The field widget of a many2one field: shows the display name of the
// chosen record of the descriptor's `relation`; its lookup button opens the
// record picker (MobileM2OInputCallout) one frame after a tap, limited by
// the field's domain from the view, filled with the form's current values.
//
// `data` holds the value in the server's form: an [id, display name] pair,
// a bare id until its name arrives, or false. Setting it:
// - a pair shows the name and sets selectedID from it, quietly (no name
//   request, not modified, no change());
// - a bare id sets selectedID (below);
// - a value that counts as false (false, null, 0, "") clears the choice:
//   selectedID 0, no name shown;
// - anything else changes nothing beyond storing it.
// Setting selectedID stores it, asks the server for its name (name_get with
// context id 1; the reply's first pair becomes data, replies for an id
// chosen before are dropped), marks the widget modified and raises change()
// on the next frame. A pick in the picker sets selectedID and then data to
// the record's [id, name], raising change() once; the picker closed with OK
// and no record, Cancel or a press outside change nothing.
//
// superDomain is the field's domain when the view gives a list;
// superDomain_string its text when it gives an expression (the server's
// literal notation, kept as written): the picker reads it after every ","
// followed by a form field's name has that field's value in place of the
// name (StringUtils::fillDomainValues over the form loader's widgets). An
// empty text means none.
//
// The lookup button is disabled while isReadonly. getValue() is the chosen
// id as text, "false" while none is chosen.
class MobileM2OInput : public MobileInputBase
{
    Q_OBJECT
    Q_PROPERTY(quint32 selectedID READ selectedID WRITE setSelectedID NOTIFY selectedIDChanged)
    Q_PROPERTY(QJsonArray superDomain READ superDomain WRITE setSuperDomain)
    Q_PROPERTY(QString superDomain_string READ superDomain_string WRITE setSuperDomain_string)

public:
    static constexpr const char* className = "co.velmarik.components::MobileM2OInput";

    explicit MobileM2OInput(QWidget* parent = nullptr);
    ~MobileM2OInput() override;

    void setData(const QJsonValue& value) override;

    quint32 selectedID() const { return m_selectedID; }
    virtual void setSelectedID(quint32 id);

    QJsonArray superDomain() const { return m_superDomain; }
    void setSuperDomain(const QJsonArray& domain) { m_superDomain = domain; }
    QString superDomain_string() const { return m_superDomain_string; }
    void setSuperDomain_string(const QString& text) { m_superDomain_string = text; }

    QString getValue() const override;

    // Also names the lookup button for screen readers.
    void setPrompt(const QString& prompt) override;

    BaseButton* lookupBtn() const { return m_lookupBtn; }
    OdooDatasetNameGet* oeNameGet() const { return m_oeNameGet; }
    // The picker while it is open; null otherwise.
    MobileM2OInputCallout* callout() const;

    // The domain text the picker gets: superDomain_string with the values of
    // the form loader's widgets filled in ("" for none; unfilled without a
    // loader).
    QString filledDomainText() const;

    // The choice is selectedID (false for none) when saved and as an
    // on_change argument: a bare id just set (a pick, an on_change reply)
    // stands there while data still shows the name before. Modifiers see
    // the id, false for none, nothing before any fill.
    QJsonValue serverValue() const override;
    QJsonValue onChangeArgument() const override;
    QJsonValue modifierValue() const override;

Q_SIGNALS:
    void selectedIDChanged();

protected:
    // The model the widget chooses from: the descriptor's relation.
    virtual QString relatedModel() const;
    // The picker's domain text (filledDomainText here).
    virtual QString pickerDomainText() const;
    // The picker closed with commit: record is the chosen one, empty when
    // OK was pressed without a row selected.
    virtual void picked(const QJsonObject& record);

    // Stores id as the choice without anything else (a pair's id), and
    // notifies when it differs.
    void storeSelectedID(quint32 id);
    // Asks for the display name of id.
    void requestName(quint32 id);
    // Shows a display name in the value label.
    void showName(const QString& name);

private:
    void openPicker();
    void pickerClosed(bool commit, const QVariant& data);
    void nameAnswered();

    BaseButton* m_lookupBtn;
    OdooDatasetNameGet* m_oeNameGet;
    QPointer<MobileM2OInputCallout> m_callout;
    quint32 m_selectedID = 0;
    quint32 m_nameWanted = 0;
    QJsonArray m_superDomain;
    QString m_superDomain_string;
};
