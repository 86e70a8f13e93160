#pragma once

#include "components/MobileInputBase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class BaseButton;
class OdooDataset;
class OdooFormCallout;
class OdooList;
class OdooViewList;

// The field widget of a one2many or many2many field: the related records
// (the lines) in an OdooList, with Add, Edit and Remove. Add and Edit open
// an OdooFormCallout on the related model (the descriptor's inline form
// view, else the model's form view); every committed change becomes an
// x2many command in `oeO2MData`, which the form loader sends when the widget
// is modified.
//
// Setting `data` (a list of ids, or false) starts a new command list with
// one [4, id] per integer id of the value, last id first, and `ids` with
// those ids; it empties the rows and, on the next frame, loads the related
// model's list view (`oeView`) and reads the lines by their ids; when the
// list view's reply is in, the lines are read again by their parent (the
// descriptor's relation_field equal to the record's id) when the record has
// an id. A read supersedes the one under way. The fields read are
// `visibleTreeFields`, the columns of the descriptor's inline 6.1 list view
// (empty for an XML one: every field is read).
//
// The commands of the user's changes follow the [4, id] ones, in order:
// - Add, committed: [0, false, values] (the dialog's modified values); the
//   values show as a new row at the end;
// - Edit of a line read from the server, committed: [1, id, values]; the
//   row takes the values of the members it has;
// - Edit of a line added since the fill: its [0, false, values] command
//   takes the new values (no further command);
// - Remove of a line read from the server: [2, id, false] for a one2many,
//   [3, id] for a many2many (which unlinks it without deleting the record);
//   its [4, id] stays;
// - Remove of a line added since the fill: its [0, ...] command is dropped.
// Each change marks the widget modified and raises change() on the next
// frame. Opening, removing and closing are deferred to the next frame; a
// read-only widget (its buttons disabled) opens nothing and removes
// nothing; Edit and Remove without a selected row do nothing.
class MobileO2MInput : public MobileInputBase
{
    Q_OBJECT
    Q_PROPERTY(QStringList visibleTreeFields READ visibleTreeFields NOTIFY visibleTreeFieldsChanged)
    Q_PROPERTY(QJsonArray oeO2MData READ oeO2MData NOTIFY oeO2MDataChanged)
    Q_PROPERTY(QJsonArray ids READ ids WRITE setIds)
    Q_PROPERTY(bool editMode READ editMode)

public:
    static constexpr const char* className = "co.velmarik.components::MobileO2MInput";

    explicit MobileO2MInput(QWidget* parent = nullptr);
    ~MobileO2MInput() override;

    void setData(const QJsonValue& value) override;

    QStringList visibleTreeFields() const { return m_visibleTreeFields; }
    // The commands to send, in order.
    QJsonArray oeO2MData() const;
    QJsonArray ids() const { return m_ids; }
    // Stores the ids and reads those lines on the next frame.
    void setIds(const QJsonArray& ids);
    // The mode of the last opening of the dialog: true for an edit.
    bool editMode() const { return m_editMode; }

    // A many2many field (removing unlinks), rather than a one2many.
    bool isMany2many() const;

    // The ids of the lines shown now, in the order of the value: the lines
    // of the value not removed, then 0 for each line added since the fill.
    QJsonArray lineIds() const;

    // The field's value as an on_change argument: for a many2many
    // [[6, false, ids]] with the ids of the lines not removed; for a
    // one2many one command per line, in the order of lineIds():
    // [4, id, false] for a line unchanged, [1, id, values] for one edited
    // (the values of every edit, a later one winning), [0, false, values]
    // for one added; then [2, id, false] for each line removed.
    QJsonArray onChangeValue() const;

    // Takes the field's value from an on_change reply. The user's unsaved
    // changes stay unless the reply replaces the lines:
    // - ids (or false, or an empty list): the same set of ids as the lines
    //   of the value keeps everything; other ids replace the lines, as a
    //   fill does;
    // - commands: with a [5] or [6, _, ids] among them they replace the
    //   lines (the lines the commands leave, their new and edited lines
    //   after them); without, each one is added to the user's: [0, _,
    //   values] a new line, [1, id, values] an edit, [2, id] and [3, id] a
    //   removal, [4, id] a line linked (read with the others);
    // - records (objects): new lines in place of all others.
    void setOnChangeValue(const QJsonValue& value);

    BaseButton* addBtn() const { return m_addBtn; }
    BaseButton* editBtn() const { return m_editBtn; }
    BaseButton* removeBtn() const { return m_removeBtn; }
    OdooList* list() const { return m_list; }
    OdooDataset* oeDataset() const { return m_oeDataset; }
    OdooViewList* oeView() const { return m_oeView; }
    // The dialog while it is open; null otherwise.
    OdooFormCallout* callout() const;

    // Saved: the commands of oeO2MData. As an on_change argument the lines
    // as commands (onChangeValue()), and a reply's value goes to
    // setOnChangeValue(). Modifiers see the line ids (lineIds()).
    QJsonValue serverValue() const override;
    QJsonValue onChangeArgument() const override;
    void fillOnChange(const QJsonValue& value) override;
    QJsonValue modifierValue() const override;

Q_SIGNALS:
    void visibleTreeFieldsChanged();
    void oeO2MDataChanged();

protected:
    void fieldInfoChanged() override;

private:
    // One command, and for a line added since the fill the number that
    // ties it to its row.
    struct Command
    {
        QJsonArray command;
        int serial = 0;
        // The values as the row shows them: many2one columns as
        // [id, name] pairs where the dialog knew the name.
        QJsonObject shown;
    };
    // What a shown row stands for: a line read from the server (its id) or
    // one added since the fill (its serial).
    struct RowRef
    {
        bool added = false;
        QJsonValue id;
        int serial = 0;
    };

    void readByParent();
    void openDialog(bool edit);
    void dialogClosed(bool commit, const QVariant& data);
    void removeSelected();
    void changed();
    void updateRows();
    // The ids of the value's lines, in the value's order, then those linked
    // since.
    QList<double> valueIds() const;
    // Shows ids as the lines, as a fill does, but keeps the lines of the
    // last fill that ids leave out as removed; reads the lines when read
    // is set.
    void replaceLines(const QList<double>& ids, bool read = true);
    void addCommand(const QJsonArray& command, const QJsonObject& shown = QJsonObject());
    void updateButtons();

    BaseButton* m_addBtn;
    BaseButton* m_editBtn;
    BaseButton* m_removeBtn;
    OdooList* m_list;
    OdooDataset* m_oeDataset;
    OdooViewList* m_oeView;
    QStringList m_visibleTreeFields;
    QList<Command> m_commands;
    QList<RowRef> m_rowRefs;
    QJsonArray m_ids;
    // The lines of the value shown, and of the last fill.
    QList<double> m_valueIds;
    QList<double> m_filledIds;
    bool m_editMode = false;
    bool m_waitingForView = false;
    int m_nextSerial = 0;
    QPointer<OdooFormCallout> m_callout;
    // The row the dialog was opened for.
    RowRef m_editing;
};
