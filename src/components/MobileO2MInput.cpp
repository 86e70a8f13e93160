/*
 * Shows the lines of a relation field and keeps what happened to them as a list of relation
 * commands, m_commands. A value enters through setData or setOnChangeValue, replaceLines rebuilds
 * the commands from its ids, and the records are then read into m_oeDataset. updateRows lays the
 * commands over those records to fill the list, and fills m_rowRefs in the same order, so a
 * selected index leads back to a record id or to an added line's serial. Buttons and dialog edit
 * the commands, then redraw and report the change. The values for saving, on_change and modifiers
 * are derived from the same commands.
 */
#include "components/MobileO2MInput.h"

#include "components/MobileM2OInput.h"
#include "components/OdooList.h"
#include "components/buttons/BaseButton.h"
#include "components/callouts/OdooFormCallout.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/view/OdooViewList.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Reads the lines of a relation at once: no paging.
constexpr quint32 kAllLines = 999999;

bool isInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double n = value.toDouble();
    return std::isfinite(n) && std::trunc(n) == n;
}

bool sameId(const QJsonValue& a, const QJsonValue& b)
{
    // Two missing ids do not match, so a row without a numeric id is not changed or removed by a
    // command.
    return a.isDouble() && b.isDouble() && a.toDouble() == b.toDouble();
}

} // namespace

MobileO2MInput::MobileO2MInput(QWidget* parent)
    : MobileInputBase(parent)
    , m_addBtn(new BaseButton(this))
    , m_editBtn(new BaseButton(this))
    , m_removeBtn(new BaseButton(this))
    , m_list(new OdooList(this))
    , m_oeDataset(new OdooDataset(this))
    , m_oeView(new OdooViewList(this))
{
    using platform::resources::getString;
    m_addBtn->setObjectName(QStringLiteral("addBtn"));
    m_editBtn->setObjectName(QStringLiteral("editBtn"));
    m_removeBtn->setObjectName(QStringLiteral("removeBtn"));
    m_list->setObjectName(QStringLiteral("list"));
    m_addBtn->setLabel(getString(QStringLiteral("relations.o2m.add")));
    m_editBtn->setLabel(getString(QStringLiteral("relations.o2m.edit")));
    m_removeBtn->setLabel(getString(QStringLiteral("relations.o2m.remove")));
    textLabel()->hide();

    // The header: the prompt stays in the base's top row; the buttons go
    // in a row of their own under it, the lines below them.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(platform::dpi(6));
    buttons->addWidget(m_addBtn, 1);
    buttons->addWidget(m_editBtn, 1);
    buttons->addWidget(m_removeBtn, 1);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        // The buttons go in first, so that the list's index 3 places it below them.
        column->insertLayout(2, buttons);
        column->insertWidget(3, m_list, 1);
    }
    // A fixed height: the form around it keeps its layout when lines arrive.
    m_list->setFixedHeight(platform::dpi(200));
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_list->setOeDataset(m_oeDataset);
    m_list->setOeView(m_oeView);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Runs again when records arrive, so an edit made while a read was still under way is laid
    // over the new records too.
    connect(m_oeDataset, &OdooDataset::recordsChanged, this, &MobileO2MInput::updateRows);
    connect(m_oeView, &OdooService::oeResult, this, [this] {
        // The flag lets the first view answer after replaceLines start a read; later answers do
        // not read the lines again.
        if (!m_waitingForView)
            return;
        m_waitingForView = false;
        platform::callLater(this, [this] { readByParent(); });
    });
    // Without a view there is no read by parent. The read by ids that setIds queues does not
    // depend on this flag.
    connect(m_oeView, &OdooService::oeError, this, [this] { m_waitingForView = false; });
    connect(m_oeView, &OdooService::fault, this, [this] { m_waitingForView = false; });

    connect(m_addBtn, &BaseButton::clicked, this, [this] {
        platform::callLater(this, [this] { openDialog(false); });
    });
    connect(m_editBtn, &BaseButton::clicked, this, [this] {
        // Tested here to ignore a press without a selection, and again in openDialog, because the
        // selection may change before the deferred call runs.
        if (m_list->selectedIndex() >= 0)
            platform::callLater(this, [this] { openDialog(true); });
    });
    connect(m_removeBtn, &BaseButton::clicked, this, [this] {
        if (m_list->selectedIndex() >= 0)
            platform::callLater(this, [this] { removeSelected(); });
    });
    connect(this, &MobileInputBase::isReadonlyChanged, this, &MobileO2MInput::updateButtons);
}

MobileO2MInput::~MobileO2MInput() = default;

OdooFormCallout* MobileO2MInput::callout() const
{
    return m_callout.data();
}

bool MobileO2MInput::isMany2many() const
{
    const QString type = oeFieldInfo()->type();
    if (type == QLatin1String("many2many"))
        return true;
    if (type == QLatin1String("one2many"))
        return false;
    // For another type the inverse field decides: without one, the lines cannot belong to a parent
    // and the field is treated as many2many.
    return oeFieldInfo()->relation_field().isEmpty();
}

void MobileO2MInput::fieldInfoChanged()
{
    m_oeView->fields()->clear();
    QStringList columns;
    // The columns are the name attributes of the tree's direct children, in their order; children
    // without a name are skipped.
    const QJsonValue tree = jsonv::get(jsonv::get(oeFieldInfo()->views(), QStringLiteral("tree")), QStringLiteral("arch"));
    for (const QJsonValue& child : jsonv::toArray(jsonv::get(tree, QStringLiteral("children")))) {
        const QJsonValue name = jsonv::get(jsonv::get(child, QStringLiteral("attrs")), QStringLiteral("name"));
        if (name.isString())
            columns.append(name.toString());
    }
    if (columns != m_visibleTreeFields) {
        m_visibleTreeFields = columns;
        Q_EMIT visibleTreeFieldsChanged();
    }
}

void MobileO2MInput::setData(const QJsonValue& value)
{
    MobileInputBase::setData(value);
    QList<double> ids;
    for (const QJsonValue& element : jsonv::toArray(value)) {
        if (isInteger(element))
            ids.append(element.toDouble());
    }
    // Set before replaceLines, which compares the new lines with it. Here both lists are equal, so
    // a fill produces link commands and no removals.
    m_filledIds = ids;
    replaceLines(ids, value.isArray());
}

void MobileO2MInput::replaceLines(const QList<double>& lines, bool read)
{
    // Drops the commands held so far, including lines added and edited by the user, so callers add
    // further commands after this call.
    m_commands.clear();
    m_valueIds = lines;
    m_oeDataset->setRecords(QJsonArray()); // the lines of the value before go
    m_list->setSelectedIndex(-1);
    updateRows();
    Q_EMIT oeO2MDataChanged();

    m_waitingForView = true;
    platform::callLater(this, [this] { m_oeView->load(oeFieldInfo()->relation()); });

    QJsonArray ids;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        m_commands.append(Command{QJsonArray{4, lines.at(i)}, 0, {}});
        ids.append(lines.at(i));
    }
    // The lines of the fill that are no longer there.
    for (double id : std::as_const(m_filledIds)) {
        // Keeps the commands complete against the last fill. With 3 and 5 filled and 5 and 9 as
        // the new lines, 3 gets [3, 3] in a many2many and [2, 3, false] otherwise.
        if (!lines.contains(id))
            m_commands.append(Command{isMany2many() ? QJsonArray{3, id} : QJsonArray{2, id, false}, 0, {}});
    }
    Q_EMIT oeO2MDataChanged();
    if (read)
        setIds(ids);
}

QList<double> MobileO2MInput::valueIds() const
{
    // Starts from the value's lines and adds those linked since, without duplicates: 3 and 5 plus
    // a command [4, 9] give 3, 5, 9. Lines removed since are still included; lineIds and
    // onChangeValue take them out themselves.
    QList<double> ids = m_valueIds;
    for (const Command& c : m_commands) {
        if (jsonv::toInt(c.command.at(0)) == 4 && isInteger(c.command.at(1)) && !ids.contains(c.command.at(1).toDouble()))
            ids.append(c.command.at(1).toDouble());
    }
    return ids;
}

QJsonArray MobileO2MInput::lineIds() const
{
    QList<double> removed;
    for (const Command& c : m_commands) {
        const int kind = jsonv::toInt(c.command.at(0));
        if ((kind == 2 || kind == 3) && c.command.at(1).isDouble())
            removed.append(c.command.at(1).toDouble());
    }
    QJsonArray ids;
    for (double id : valueIds()) {
        if (!removed.contains(id))
            ids.append(id);
    }
    for (const Command& c : m_commands) {
        // A serial other than 0 marks an added line. It has no id yet, so 0 stands in its place
        // and the line still counts.
        if (c.serial != 0)
            ids.append(0);
    }
    return ids;
}

QJsonArray MobileO2MInput::onChangeValue() const
{
    QList<double> removed;
    for (const Command& c : m_commands) {
        const int kind = jsonv::toInt(c.command.at(0));
        if ((kind == 2 || kind == 3) && c.command.at(1).isDouble())
            removed.append(c.command.at(1).toDouble());
    }
    if (isMany2many()) {
        QJsonArray ids;
        for (double id : valueIds()) {
            if (!removed.contains(id))
                ids.append(id);
        }
        return QJsonArray{QJsonArray{6, false, ids}};
    }
    QJsonArray out;
    for (double id : valueIds()) {
        if (removed.contains(id))
            continue;
        QJsonObject edits;
        bool edited = false;
        // A line edited several times has several commands. They are merged in order and the later
        // value wins: {qty: 1} followed by {qty: 2, name: "a"} gives {qty: 2, name: "a"}.
        for (const Command& c : m_commands) {
            if (jsonv::toInt(c.command.at(0)) != 1 || !sameId(c.command.at(1), QJsonValue(id)))
                continue;
            edited = true;
            const QJsonObject values = jsonv::toObject(c.command.at(2));
            for (auto it = values.begin(); it != values.end(); ++it)
                edits.insert(it.key(), it.value());
        }
        out.append(edited ? QJsonArray{1, id, edits} : QJsonArray{4, id, false});
    }
    for (const Command& c : m_commands) {
        if (c.serial != 0)
            out.append(QJsonArray{0, false, c.command.at(2)});
    }
    for (double id : std::as_const(removed))
        out.append(QJsonArray{2, id, false});
    return out;
}

void MobileO2MInput::addCommand(const QJsonArray& command, const QJsonObject& shown)
{
    // Brings a command into the form kept here. An added line gets a fresh serial by which it can
    // be found later, and both removal kinds become the one that fits the field type. Links and
    // set replacements are not taken here; setOnChangeValue handles them before calling.
    const int kind = jsonv::toInt(command.at(0));
    if (kind == 0)
        m_commands.append(Command{QJsonArray{0, false, jsonv::toObject(command.at(2))}, ++m_nextSerial, shown});
    else if (kind == 1 && isInteger(command.at(1)))
        m_commands.append(Command{QJsonArray{1, command.at(1), jsonv::toObject(command.at(2))}, 0, shown});
    else if ((kind == 2 || kind == 3) && isInteger(command.at(1)))
        m_commands.append(Command{isMany2many() ? QJsonArray{3, command.at(1)} : QJsonArray{2, command.at(1), false}, 0, {}});
}

void MobileO2MInput::setOnChangeValue(const QJsonValue& value)
{
    const QJsonArray list = jsonv::toArray(value);
    bool commands = false;
    bool records = false;
    for (const QJsonValue& element : list) {
        // The list may hold records, commands or plain ids. One object is enough to have it read
        // as records, otherwise one array as commands; an empty list is treated as plain ids.
        commands = commands || element.isArray();
        records = records || element.isObject();
    }
    if (records) {
        // Replaced by nothing first, which leaves removal commands for the filled lines; the
        // records then follow as added lines. With 3 filled in a one2many, one record gives [2, 3,
        // false] and [0, false, {...}].
        replaceLines({});
        for (const QJsonValue& element : list) {
            if (element.isObject())
                addCommand(QJsonArray{0, false, element});
        }
    } else if (!commands) {
        QList<double> ids;
        for (const QJsonValue& element : list) {
            if (isInteger(element))
                ids.append(element.toDouble());
        }
        // Lines the user removed still count as current here. If 3 of 3 and 5 was removed and the
        // server answers [5, 3], the sorted lists are equal and the removal stays.
        QList<double> current = valueIds();
        std::sort(ids.begin(), ids.end());
        std::sort(current.begin(), current.end());
        if (ids == current)
            return; // the lines the form shows: the user's changes stay
        // Sorting was for the comparison; the ids are collected again to restore the order of the
        // reply.
        ids.clear();
        for (const QJsonValue& element : list) {
            if (isInteger(element))
                ids.append(element.toDouble());
        }
        replaceLines(ids);
        return;
    } else {
        // A command 5 or 6 anywhere in the list means that the reply describes the whole set, so
        // the present commands are rebuilt instead of extended.
        bool replaces = false;
        for (const QJsonValue& element : list) {
            const int kind = jsonv::toInt(jsonv::toArray(element).at(0));
            replaces = replaces || kind == 5 || kind == 6;
        }
        if (replaces) {
            // The lines the commands leave, and what they add or change.
            QList<double> ids;
            QJsonArray rest;
            for (const QJsonValue& element : list) {
                const QJsonArray command = jsonv::toArray(element);
                const int kind = jsonv::toInt(command.at(0));
                // Clears what was gathered so far, so the position of this command in the list
                // matters; commands after it still apply.
                if (kind == 5) {
                    ids.clear();
                    rest = QJsonArray();
                } else if (kind == 6) {
                    // From [6, false, [3, 5]], [2, 3, false] and [0, false, {...}] the loop ends
                    // with ids holding 5 and rest holding the last command.
                    ids.clear();
                    rest = QJsonArray();
                    for (const QJsonValue& id : jsonv::toArray(command.at(2))) {
                        if (isInteger(id))
                            ids.append(id.toDouble());
                    }
                } else if (kind == 4 && isInteger(command.at(1))) {
                    if (!ids.contains(command.at(1).toDouble()))
                        ids.append(command.at(1).toDouble());
                } else if ((kind == 2 || kind == 3) && isInteger(command.at(1))) {
                    // Dropping the id is enough, since replaceLines derives a removal command for
                    // a filled line that is no longer listed.
                    ids.removeAll(command.at(1).toDouble());
                } else {
                    rest.append(command);
                }
            }
            // Must come before the loop below, because it clears m_commands and would discard what
            // rest adds.
            replaceLines(ids);
            for (const QJsonValue& command : std::as_const(rest))
                addCommand(command.toArray());
        } else {
            // Without a replacement the commands go on top of those already held, so the user's
            // pending changes stay.
            QJsonArray linked;
            for (const QJsonValue& element : list) {
                const QJsonArray command = jsonv::toArray(element);
                if (jsonv::toInt(command.at(0)) == 4 && isInteger(command.at(1))) {
                    // valueIds also sees links appended earlier in this loop, so an id that occurs
                    // twice in the reply is linked once.
                    if (!valueIds().contains(command.at(1).toDouble())) {
                        m_commands.append(Command{QJsonArray{4, command.at(1)}, 0, {}});
                        linked.append(command.at(1));
                    }
                } else {
                    addCommand(command);
                }
            }
            if (!linked.isEmpty()) {
                // Asks for the earlier ids together with the new ones, as the query is built from
                // the complete m_ids.
                QJsonArray ids = m_ids;
                for (const QJsonValue& id : std::as_const(linked))
                    ids.append(id);
                setIds(ids);
            }
        }
    }
    // The rows may shift, and an index kept from before could point to a different line.
    m_list->setSelectedIndex(-1);
    updateRows();
    Q_EMIT oeO2MDataChanged();
}

void MobileO2MInput::setIds(const QJsonArray& ids)
{
    // The deferred call reads m_ids when it runs, not when it is queued, so several calls within
    // one frame query with the latest list. Ids 8, 5, 3 give the domain [["id", "in", [8, 5, 3]]].
    m_ids = ids;
    platform::callLater(this, [this] {
        const QString relation = oeFieldInfo()->relation();
        QJsonArray fields;
        for (const QString& name : m_visibleTreeFields)
            fields.append(name);
        m_oeDataset->setModel(relation);
        m_oeDataset->search_read(relation, fields, QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("in"), m_ids}},
                                 kAllLines);
    });
}

void MobileO2MInput::readByParent()
{
    const QJsonValue id = jsonv::get(oeData(), QStringLiteral("id"));
    const QString relation = oeFieldInfo()->relation();
    const QString parentField = oeFieldInfo()->relation_field();
    // A parent without an id has no stored lines to look for, and without an inverse field there
    // is nothing to search by. For parent 12 and inverse field order_id the domain is
    // [["order_id", "=", 12]].
    if (!jsonv::truthy(id) || relation.isEmpty() || parentField.isEmpty())
        return;
    QJsonArray fields;
    for (const QString& name : m_visibleTreeFields)
        fields.append(name);
    m_oeDataset->setModel(relation);
    m_oeDataset->search_read(relation, fields, QJsonArray{QJsonArray{parentField, QStringLiteral("="), id}}, kAllLines);
}

QJsonArray MobileO2MInput::oeO2MData() const
{
    QJsonArray out;
    // Serial and display values are left out; they serve this widget and are not part of a
    // command.
    for (const Command& c : m_commands)
        out.append(c.command);
    return out;
}

void MobileO2MInput::updateRows()
{
    // The lines read, with the user's changes since the fill on them, then
    // the lines added.
    QList<QJsonObject> rows;
    for (const QJsonValue& record : m_oeDataset->records())
        rows.append(record.toObject());
    // Commands are applied in the order they were made, so later edits of a field cover earlier
    // ones.
    for (const Command& c : m_commands) {
        const int kind = jsonv::toInt(c.command.at(0));
        const QJsonValue id = c.command.at(1);
        if (kind == 1) {
            QJsonObject values = jsonv::toObject(c.command.at(2));
            // Display values replace the raw ones: a many2one edited to 7 is shown as its [7,
            // "Name"] pair, while the command keeps what the dialog returned.
            for (auto it = c.shown.begin(); it != c.shown.end(); ++it)
                values.insert(it.key(), it.value());
            for (QJsonObject& row : rows) {
                if (!sameId(row.value(QStringLiteral("id")), id))
                    continue;
                for (auto it = values.begin(); it != values.end(); ++it) {
                    // Edits of fields that are not among the row's columns stay in the command and
                    // are not added to the row.
                    if (row.contains(it.key()))
                        row.insert(it.key(), it.value());
                }
            }
        } else if (kind == 2 || kind == 3) {
            rows.removeIf([&id](const QJsonObject& row) { return sameId(row.value(QStringLiteral("id")), id); });
        }
    }
    QJsonArray shown;
    // Rebuilt together with the rows. Both loops append to the two lists in step, and
    // removeSelected and openDialog rely on the equal indexes.
    m_rowRefs.clear();
    for (const QJsonObject& row : rows) {
        shown.append(row);
        m_rowRefs.append(RowRef{false, row.value(QStringLiteral("id")), 0});
    }
    for (const Command& c : m_commands) {
        if (c.serial == 0)
            continue;
        QJsonObject values = jsonv::toObject(c.command.at(2));
        for (auto it = c.shown.begin(); it != c.shown.end(); ++it)
            values.insert(it.key(), it.value());
        shown.append(values);
        m_rowRefs.append(RowRef{true, QJsonValue(), c.serial});
    }
    m_list->setDataProvider(shown);
}

void MobileO2MInput::updateButtons()
{
    // Edit and remove stay enabled without a selection; their click handlers ignore the press in
    // that case.
    const bool editable = !isReadonly();
    m_addBtn->setEnabled(editable);
    m_editBtn->setEnabled(editable);
    m_removeBtn->setEnabled(editable);
}

void MobileO2MInput::openDialog(bool edit)
{
    m_editMode = edit;
    if (isReadonly() || m_callout)
        return;
    RowRef ref;
    QJsonObject addedValues;
    if (edit) {
        const int index = m_list->selectedIndex();
        if (index < 0 || index >= m_rowRefs.size())
            return;
        // An added line exists just in m_commands, so its values are collected from there, with
        // display values on top so that many2one names are available to the dialog.
        ref = m_rowRefs.at(index);
        if (ref.added) {
            for (const Command& c : std::as_const(m_commands)) {
                if (c.serial != ref.serial)
                    continue;
                addedValues = jsonv::toObject(c.command.at(2));
                for (auto it = c.shown.begin(); it != c.shown.end(); ++it)
                    addedValues.insert(it.key(), it.value());
            }
        }
    }
    // Remembers the line itself rather than its index, because the rows may be rebuilt while the
    // dialog is open.
    m_editing = ref;

    const QString relation = oeFieldInfo()->relation();
    auto* dialog = new OdooFormCallout(this);
    m_callout = dialog;
    connect(dialog, &OdooFormCallout::closed, this, &MobileO2MInput::dialogClosed);
    dialog->open(application(), true);
    dialog->promptLabel()->setText(prompt());
    dialog->hintLabel()->setText(hint());
    dialog->hintLabel()->setVisible(!hint().isEmpty());
    dialog->fitToLayer();
    dialog->setParentViewLoader(parentViewLoader());
    dialog->loader()->setModel(relation);
    dialog->setEditMode(edit);

    // The form embedded in the field's description, else the model's own.
    const QJsonValue form = jsonv::get(oeFieldInfo()->views(), QStringLiteral("form"));
    if (form.isObject())
        dialog->setFormView(form);
    else
        dialog->loader()->load(relation, 0, QStringLiteral("form"), false, false, oeFieldInfo()->context());

    if (!edit)
        return;
    if (ref.added) {
        // A line that is not on the server yet: its values stand for the
        // record read.
        OdooDataset* record = dialog->oeDataset();
        record->setModel(relation);
        record->setRecords(QJsonArray{addedValues});
        // No request is made for this record, so the signal of an answer is raised by hand, after
        // the records are set.
        Q_EMIT record->oeResult();
    } else {
        dialog->oeDataset()->search_read(relation, QJsonArray(),
                                         QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), ref.id}});
    }
}

void MobileO2MInput::dialogClosed(bool commit, const QVariant& data)
{
    OdooFormCallout* dialog = m_callout;
    // Cleared first so that a new dialog can open. The local pointer remains usable below, because
    // deleteLater postpones the deletion until control returns to the event loop.
    m_callout = nullptr;
    if (dialog) {
        disconnect(dialog, nullptr, this, nullptr);
        dialog->deleteLater();
    }
    // The type must match exactly; a commit that carries something other than a JSON object is
    // treated like a cancel.
    if (!commit || data.metaType() != QMetaType::fromType<QJsonObject>())
        return;
    const QJsonObject values = data.toJsonObject();
    // The names the dialog's many2one widgets show, for the row.
    QJsonObject shown;
    if (dialog && dialog->loader()) {
        for (const MobileInputBase* widget : dialog->loader()->visibleFieldsUI()) {
            const auto* many2one = qobject_cast<const MobileM2OInput*>(widget);
            if (!many2one || !values.contains(widget->oeName()) || !many2one->selectedID())
                continue;
            const QJsonArray pair = jsonv::toArray(widget->data());
            // A name is taken only if it belongs to the chosen id. If selectedID is 9 while data
            // still holds [7, "A"], the pair is skipped, since the row would otherwise show the
            // name of the previous choice.
            if (pair.size() >= 2 && pair.at(0).toDouble() == double(many2one->selectedID()))
                shown.insert(widget->oeName(), pair);
        }
    }
    if (!m_editMode) {
        m_commands.append(Command{QJsonArray{0, false, values}, ++m_nextSerial, shown});
    } else if (m_editing.added) {
        // An added line has no id that a change command could refer to, so the edit is merged into
        // the command that adds it. Fields the dialog did not return keep their values.
        bool found = false;
        for (Command& c : m_commands) {
            if (c.serial != m_editing.serial)
                continue;
            QJsonObject merged = jsonv::toObject(c.command.at(2));
            for (auto it = values.begin(); it != values.end(); ++it) {
                merged.insert(it.key(), it.value());
                // The old display value must go, or updateRows would lay it over the new one, for
                // example when a many2one is emptied.
                c.shown.remove(it.key());
            }
            for (auto it = shown.begin(); it != shown.end(); ++it)
                c.shown.insert(it.key(), it.value());
            c.command = QJsonArray{0, false, merged};
            found = true;
        }
        if (!found)
            return; // removed meanwhile
    } else {
        // Appended even if the line has earlier edits; updateRows and onChangeValue merge them by
        // id.
        m_commands.append(Command{QJsonArray{1, double(jsonv::toUInt32(m_editing.id)), values}, 0, shown});
    }
    updateRows();
    changed();
}

void MobileO2MInput::removeSelected()
{
    const int index = m_list->selectedIndex();
    if (isReadonly() || index < 0 || index >= m_rowRefs.size())
        return;
    const RowRef ref = m_rowRefs.at(index);
    if (ref.added) {
        // Taking back the adding command is enough, as no other command refers to this line.
        m_commands.removeIf([&ref](const Command& c) { return c.serial == ref.serial; });
    } else {
        const double id = jsonv::toUInt32(ref.id);
        // Earlier edits of the line stay in the list; updateRows and onChangeValue leave the line
        // out because of this command.
        m_commands.append(Command{isMany2many() ? QJsonArray{3, id} : QJsonArray{2, id, false}, 0, {}});
    }
    // Reset before the rows are rebuilt, so that the selection does not pass to the line that
    // moves up.
    m_list->setSelectedIndex(-1);
    updateRows();
    changed();
}

void MobileO2MInput::changed()
{
    // Called after the user's own edits and removals. setOnChangeValue emits just the data signal,
    // so applying a server reply neither marks the widget modified nor raises another change.
    Q_EMIT oeO2MDataChanged();
    setIsModified(true);
    emitChangeLater();
}

QJsonValue MobileO2MInput::serverValue() const
{
    return oeO2MData();
}

QJsonValue MobileO2MInput::onChangeArgument() const
{
    // Differs from serverValue: here the edits of a line are merged and untouched lines are
    // listed, while saving sends the commands as they were recorded.
    return onChangeValue();
}

void MobileO2MInput::fillOnChange(const QJsonValue& value)
{
    setOnChangeValue(value);
}

QJsonValue MobileO2MInput::modifierValue() const
{
    return lineIds();
}
