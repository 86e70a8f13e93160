#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// A server domain evaluated on the client against one record, with the
// server's meaning: the form decides its fields' readonly, invisible and
// required modifiers with it at every fill.
//
// A domain is a list in prefix notation: terms [field, operator, value] and
// the operators "&", "|" (two operands) and "!" (one). Terms and groups that
// stand side by side are AND-ed; an empty domain holds for every record.
//
// Values of the record, as a read gives them:
// - a field missing from the record, null and false all count as false (an
//   empty value);
// - a many2one pair [id, name] compares by its id;
// - a list of ids (one2many, many2many) holds when the term holds for one of
//   its ids; "=" false and "!=" false ask for an empty and a non-empty list.
// Operators:
// - "=" / "==", "!=" / "<>": same value; numbers by value, texts exactly.
//   An empty value equals false and null only; so ["state", "!=", "draft"]
//   holds for a record without a state;
// - "<", ">", "<=", ">=": numbers by value, texts (dates) by their order; an
//   empty value compares as nothing (the term fails), as a NULL column does;
// - "in", "not in": the value is a list (a single value counts as a list of
//   one); false in the list matches an empty value;
// - "like", "ilike", "not like", "not ilike": the text contains the value,
//   read as an SQL LIKE pattern ("%" any text, "_" one character, "\"
//   escapes), "ilike" ignoring case; an empty pattern matches every record,
//   empty values included; an empty value is like nothing else;
// - "=like", "=ilike": the whole text matches the pattern;
// - any other operator ("child_of" and the like): the term fails.
// A term whose first element is not a text (the server's constant terms
// [1, "=", 1] and [0, "=", 1]) compares that element itself. A malformed
// entry (not a term and not an operator) counts as holding, and a missing
// operand of "&", "|" or "!" counts as true.
class OdooDomain
{
public:
    static bool evaluate(const QJsonArray& domain, const QJsonObject& record);

    // One term [left, operator, right].
    static bool evaluateTerm(const QJsonArray& term, const QJsonObject& record);

    // A modifier value: a domain (a list) is evaluated against record; any
    // other value is a flag and counts by its truth.
    static bool evaluateModifier(const QJsonValue& modifier, const QJsonObject& record);

    // Whether a modifier depends on the record (it is a domain).
    static bool isDomain(const QJsonValue& modifier);

    // The modifiers of a view node, from its attributes: a record with the
    // keys "invisible", "readonly" and "required" it has, each a flag or a
    // domain.
    // - "modifiers" (what the server computes for 6.1 and later): a JSON
    //   text, or the record itself, is taken as it stands;
    // - without it they are computed as the server computes them: "attrs"
    //   (a Python-literal text of a record, or the record), then "states"
    //   (invisible outside the listed states, AND-ed to an invisible domain),
    //   then the plain attributes "invisible", "readonly" and "required"
    //   (Python literals such as "1" or "True"), which set a flag, except that
    //   a false flag does not replace a domain.
    // A text that does not read gives no modifiers from that attribute.
    static QJsonObject modifiersOf(const QJsonObject& attrs);

    // Whether text matches an SQL LIKE pattern as a whole.
    static bool likeMatch(const QString& text, const QString& pattern, Qt::CaseSensitivity cs);
};
