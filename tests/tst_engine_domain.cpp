/*
 * Pins down how domains behave on the client, with JSON texts as input and no server or widget
 * involved. Four table-driven tests cover evaluating a domain for a record, telling a flag from a
 * domain in a modifier, collecting modifiers from the attributes of a view node, and matching like
 * patterns. A data slot fills the table and the slot of the same name runs once per row, turning
 * the texts into values with js(). The rows share nothing but three constant records, so their
 * order does not matter.
 */
#include "odoo/models/OdooDomain.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The text is wrapped in brackets so that a bare value such as true parses too: it becomes [true],
// and the first element is returned.
QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    // Catches malformed text and text holding several values. In a build without asserts,
    // malformed text gives an undefined value, which toArray() and toObject() turn into an empty
    // one.
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// A sale order in a few states, as a read gives it.
const QByteArray kDraft = R"({"id": 7, "state": "draft", "partner_id": [12, "Agrolait"],
    "amount_total": 150.5, "date_order": "2014-03-10", "name": "SO007", "note": false,
    "order_line": [31, 32], "tag_ids": [], "invoiced": false, "priority": 2})";
// The empty counterpart of the draft record: no partner, no date, no lines and an amount of 0. The
// name holds a real "_" and "%", which the escaped patterns need.
const QByteArray kDone = R"({"id": 8, "state": "done", "partner_id": false, "amount_total": 0,
    "date_order": false, "name": "so_008%", "order_line": [], "invoiced": true})";
// Has no "state" key at all, unlike a record where the key holds false.
const QByteArray kNoState = R"({"id": 9, "name": "Quotation"})";

} // namespace

class TestEngineDomain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Columns hold the domain and the record as JSON text; the expected result is for the domain
    // as a whole.
    void evaluate_data()
    {
        QTest::addColumn<QByteArray>("domain");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("expected");

        // equality, the many2one id, a missing field as false
        QTest::newRow("= text hit") << QByteArray(R"([["state", "=", "draft"]])") << kDraft << true;
        QTest::newRow("= text miss") << QByteArray(R"([["state", "=", "done"]])") << kDraft << false;
        QTest::newRow("== alias") << QByteArray(R"([["state", "==", "draft"]])") << kDraft << true;
        QTest::newRow("!= text") << QByteArray(R"([["state", "!=", "draft"]])") << kDone << true;
        QTest::newRow("<> text") << QByteArray(R"([["state", "<>", "draft"]])") << kDraft << false;
        // An absent key reads as false, so it equals false, and in the next row it differs from
        // "draft".
        QTest::newRow("= false on missing field") << QByteArray(R"([["state", "=", false]])") << kNoState << true;
        QTest::newRow("!= draft on missing field") << QByteArray(R"([["state", "!=", "draft"]])") << kNoState << true;
        QTest::newRow("= draft on missing field") << QByteArray(R"([["state", "=", "draft"]])") << kNoState << false;
        // A many2one is compared by the id of its pair: [12, name] equals 12. The name takes no
        // part, so comparing with the name fails two rows further down.
        QTest::newRow("many2one by id") << QByteArray(R"([["partner_id", "=", 12]])") << kDraft << true;
        QTest::newRow("many2one other id") << QByteArray(R"([["partner_id", "=", 13]])") << kDraft << false;
        QTest::newRow("many2one not by name") << QByteArray(R"([["partner_id", "=", "Agrolait"]])") << kDraft << false;
        QTest::newRow("empty many2one = false") << QByteArray(R"([["partner_id", "=", false]])") << kDone << true;
        QTest::newRow("set many2one != false") << QByteArray(R"([["partner_id", "!=", false]])") << kDraft << true;
        // The amount is 0, and 0 does not equal false. Treating both as empty would make a zero
        // amount look like an unset field.
        QTest::newRow("number = 0 is not false") << QByteArray(R"([["amount_total", "=", false]])") << kDone << false;
        QTest::newRow("boolean = false") << QByteArray(R"([["invoiced", "=", false]])") << kDraft << true;
        QTest::newRow("boolean = true") << QByteArray(R"([["invoiced", "=", true]])") << kDone << true;
        // Types are kept apart: the number 2 in the record does not equal the text "2" in the
        // domain.
        QTest::newRow("text never equals a number") << QByteArray(R"([["priority", "=", "2"]])") << kDraft << false;

        // order
        QTest::newRow("> number") << QByteArray(R"([["amount_total", ">", 100]])") << kDraft << true;
        QTest::newRow("< number") << QByteArray(R"([["amount_total", "<", 100]])") << kDraft << false;
        QTest::newRow("<= equal") << QByteArray(R"([["amount_total", "<=", 150.5]])") << kDraft << true;
        QTest::newRow(">= equal") << QByteArray(R"([["priority", ">=", 2]])") << kDraft << true;
        // The amount is 0 and 0 < 0 fails. The row guards the edge between zero and negative.
        QTest::newRow("< 0 holds for negative only") << QByteArray(R"([["amount_total", "<", 0]])") << kDone << false;
        // Dates compare as text, which works for year-month-day order: "2014-03-10" and
        // "2014-04-01" first differ in the month, and 3 comes before 4.
        QTest::newRow("date text order") << QByteArray(R"([["date_order", "<", "2014-04-01"]])") << kDraft << true;
        // An empty date fails "<" and, in the next row, ">=" as well. So with an empty value one
        // operator can't be computed by negating the other.
        QTest::newRow("empty date compares as nothing") << QByteArray(R"([["date_order", "<", "2014-04-01"]])") << kDone << false;
        QTest::newRow("empty date >= nothing") << QByteArray(R"([["date_order", ">=", "2014-04-01"]])") << kDone << false;

        // in, not in
        QTest::newRow("in list hit") << QByteArray(R"([["state", "in", ["draft", "sent"]]])") << kDraft << true;
        QTest::newRow("in list miss") << QByteArray(R"([["state", "in", ["draft", "sent"]]])") << kDone << false;
        // A single value acts as a list of one. It is not split at commas, so "draft,done" in the
        // next row is one text that no state equals.
        QTest::newRow("in single value") << QByteArray(R"([["state", "in", "draft"]])") << kDraft << true;
        QTest::newRow("in single value is not a split text") << QByteArray(R"([["state", "in", "draft,done"]])") << kDone << false;
        QTest::newRow("not in hit") << QByteArray(R"([["state", "not in", ["draft", "sent"]]])") << kDone << true;
        QTest::newRow("not in miss") << QByteArray(R"([["state", "not in", ["draft", "sent"]]])") << kDraft << false;
        QTest::newRow("not in on missing field") << QByteArray(R"([["state", "not in", ["draft"]]])") << kNoState << true;
        // The absent state reads as false and false is in the list, so the record matches. The
        // same reading makes "not in" with [false] fail in the next row.
        QTest::newRow("in with false matches empty") << QByteArray(R"([["state", "in", [false, "draft"]]])") << kNoState << true;
        QTest::newRow("not in with false excludes empty") << QByteArray(R"([["state", "not in", [false]]])") << kNoState << false;
        QTest::newRow("many2one in ids") << QByteArray(R"([["partner_id", "in", [3, 12]]])") << kDraft << true;

        // like family
        QTest::newRow("like contains") << QByteArray(R"([["name", "like", "O00"]])") << kDraft << true;
        QTest::newRow("like is case-sensitive") << QByteArray(R"([["name", "like", "so0"]])") << kDraft << false;
        QTest::newRow("ilike ignores case") << QByteArray(R"([["name", "ilike", "so0"]])") << kDraft << true;
        QTest::newRow("not like") << QByteArray(R"([["name", "not like", "O00"]])") << kDraft << false;
        QTest::newRow("not ilike") << QByteArray(R"([["name", "not ilike", "xyz"]])") << kDraft << true;
        // "S_0" is looked for anywhere in "SO007": the S, one character for "_", then the 0. A
        // match at the start is enough, since like needs no full match.
        QTest::newRow("like _ is one character") << QByteArray(R"([["name", "like", "S_0"]])") << kDraft << true;
        // JSON turns the doubled backslash into one, so the pattern is 8\% and asks for a real
        // percent sign, which "so_008%" has after its 8.
        QTest::newRow("like escaped %") << QByteArray(R"([["name", "like", "8\\%"]])") << kDone << true;
        // "SO007" has a 7 but no percent sign. Were the escape ignored, "%" would match the empty
        // rest and the row would hold.
        QTest::newRow("like escaped % literal only") << QByteArray(R"([["name", "like", "7\\%"]])") << kDraft << false;
        QTest::newRow("=like whole text") << QByteArray(R"([["name", "=like", "SO%"]])") << kDraft << true;
        // The "=" forms match the whole text. "O00%" would have to match from the first letter,
        // which is S.
        QTest::newRow("=like no contains") << QByteArray(R"([["name", "=like", "O00%"]])") << kDraft << false;
        QTest::newRow("=ilike") << QByteArray(R"([["name", "=ilike", "so007"]])") << kDraft << true;
        QTest::newRow("like on empty value") << QByteArray(R"([["note", "like", "x"]])") << kDraft << false;
        // The note is false, and "not like" fails on it just as "like" does in the row above. The
        // negated operators are not a plain reversal when the value is empty.
        QTest::newRow("not like on empty value") << QByteArray(R"([["note", "not like", "x"]])") << kDraft << false;
        // The empty value is matched as an empty text, which an empty pattern accepts.
        QTest::newRow("like empty pattern matches empty") << QByteArray(R"([["note", "ilike", ""]])") << kDraft << true;
        // The number is matched through its text: 150.5 becomes "150.5", which contains "50.5".
        QTest::newRow("like on a number") << QByteArray(R"([["amount_total", "like", "50.5"]])") << kDraft << true;

        // lists of ids
        QTest::newRow("x2many = false on empty") << QByteArray(R"([["order_line", "=", false]])") << kDone << true;
        // A list of ids equals false when it is empty and differs from false when it holds ids,
        // here 31 and 32.
        QTest::newRow("x2many = false on lines") << QByteArray(R"([["order_line", "=", false]])") << kDraft << false;
        QTest::newRow("x2many != false") << QByteArray(R"([["order_line", "!=", false]])") << kDraft << true;
        // One shared id is enough: 32 is in both lists although 31 and 40 are not.
        QTest::newRow("x2many in") << QByteArray(R"([["order_line", "in", [32, 40]]])") << kDraft << true;
        // One shared id also makes "not in" fail, even though 31 is not in the list.
        QTest::newRow("x2many not in") << QByteArray(R"([["order_line", "not in", [32]]])") << kDraft << false;
        // With a single id "=" asks whether the list contains it, not whether it is the whole
        // list.
        QTest::newRow("x2many = id") << QByteArray(R"([["order_line", "=", 31]])") << kDraft << true;

        // combinations
        QTest::newRow("empty domain") << QByteArray("[]") << kDraft << true;
        QTest::newRow("implicit and, both") << QByteArray(R"([["state", "=", "draft"], ["amount_total", ">", 100]])") << kDraft << true;
        QTest::newRow("implicit and, one") << QByteArray(R"([["state", "=", "draft"], ["amount_total", ">", 200]])") << kDraft << false;
        // The first term fails and the last one holds, so returning just the last result would
        // give the wrong answer here.
        QTest::newRow("implicit and, not last term") << QByteArray(R"([["state", "=", "done"], ["amount_total", ">", 100]])") << kDraft << false;
        QTest::newRow("or") << QByteArray(R"(["|", ["state", "=", "done"], ["state", "=", "draft"]])") << kDraft << true;
        QTest::newRow("or neither") << QByteArray(R"(["|", ["state", "=", "done"], ["state", "=", "sent"]])") << kDraft << false;
        QTest::newRow("and") << QByteArray(R"(["&", ["state", "=", "draft"], ["invoiced", "=", true]])") << kDraft << false;
        QTest::newRow("not") << QByteArray(R"(["!", ["state", "=", "draft"]])") << kDraft << false;
        QTest::newRow("not not") << QByteArray(R"(["!", "!", ["state", "=", "draft"]])") << kDraft << true;
        // Operators stand before their operands. "|" takes the "&" pair and the cancel term: (true
        // and true) or false is true. The id term is left over and is and-ed to it: 8 equals 8, so
        // the domain holds.
        QTest::newRow("or of and, then a term")
            << QByteArray(R"(["|", "&", ["state", "=", "done"], ["invoiced", "=", true], ["state", "=", "cancel"], ["id", "=", 8]])")
            << kDone << true;
        // "|" uses up the two state terms and gives true; the third term is and-ed, and the draft
        // is not invoiced. An "or" over all three terms would wrongly hold.
        QTest::newRow("or binds two operands only")
            << QByteArray(R"(["|", ["state", "=", "draft"], ["state", "=", "done"], ["invoiced", "=", true]])")
            << kDraft << false;
        // "&" takes the result of "|" (false or true) and the result of "!", which reverses
        // "partner is false". The partner is set, so both sides are true.
        QTest::newRow("nested or in and")
            << QByteArray(R"(["&", "|", ["state", "=", "sent"], ["state", "=", "draft"], "!", ["partner_id", "=", false]])")
            << kDraft << true;
        // A number on the left is a value of its own and not a field name: 1 equals 1 holds for
        // any record, and 0 equals 1 in the next row for none.
        QTest::newRow("true leaf") << QByteArray(R"([[1, "=", 1]])") << kDraft << true;
        QTest::newRow("false leaf") << QByteArray(R"([[0, "=", 1]])") << kDraft << false;
        // An operator that is not supported gives false and no error, even where the ids are the
        // same.
        QTest::newRow("unknown operator fails") << QByteArray(R"([["id", "child_of", 7]])") << kDraft << false;
        // The operator text is trimmed and its case ignored before it is compared.
        QTest::newRow("operator case and blanks") << QByteArray(R"([["state", " NOT IN ", ["done"]]])") << kDraft << true;
        // "&" finds one operand where it needs two. The absent one counts as true, so the result
        // rests on the state term.
        QTest::newRow("missing operand counts as true") << QByteArray(R"(["&", ["state", "=", "draft"]])") << kDraft << true;
    }
    void evaluate()
    {
        QFETCH(QByteArray, domain);
        QFETCH(QByteArray, record);
        QFETCH(bool, expected);
        QCOMPARE(OdooDomain::evaluate(js(domain).toArray(), js(record).toObject()), expected);
    }

    void modifier_data()
    {
        QTest::addColumn<QByteArray>("modifier");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("isDomain");
        // The last column tells how the value is classed: a boolean or a number is a flag, and an
        // array is a domain.
        QTest::newRow("flag true") << QByteArray("true") << kDraft << true << false;
        QTest::newRow("flag false") << QByteArray("false") << kDraft << false << false;
        QTest::newRow("flag 1") << QByteArray("1") << kDraft << true << false;
        // An empty array is still a domain, and a domain without terms holds. It must not be taken
        // for an empty, false flag: a readonly of [] makes the field read-only.
        QTest::newRow("empty domain holds") << QByteArray("[]") << kDraft << true << true;
        // A readonly domain that lets draft records be edited.
        QTest::newRow("not in, draft editable")
            << QByteArray(R"([["state", "not in", ["draft", "sent"]]])") << kDraft << false << true;
        // A true result means the modifier applies. The state done is outside the list, so "not
        // in" holds and the field is locked.
        QTest::newRow("not in, done read-only")
            << QByteArray(R"([["state", "not in", ["draft", "sent"]]])") << kDone << true << true;
        QTest::newRow("= done, draft editable") << QByteArray(R"([["state", "=", "done"]])") << kDraft << false << true;
    }
    void modifier()
    {
        QFETCH(QByteArray, modifier);
        QFETCH(QByteArray, record);
        QFETCH(bool, expected);
        QFETCH(bool, isDomain);
        const QJsonValue value = js(modifier);
        QCOMPARE(OdooDomain::evaluateModifier(value, js(record).toObject()), expected);
        QCOMPARE(OdooDomain::isDomain(value), isDomain);
    }

    // Modifier texts as the three server forms bring them.
    void modifiersOf_data()
    {
        QTest::addColumn<QJsonObject>("attrs");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("modifiers JSON text")
            << QJsonObject{{"name", "x"}, {"modifiers", R"({"invisible": [["state", "=", "draft"]], "readonly": true})"}}
            << QByteArray(R"({"invisible": [["state", "=", "draft"]], "readonly": true})");
        // An object is taken as it is, without parsing. The key tree_invisible is dropped from the
        // result.
        QTest::newRow("modifiers already parsed")
            << QJsonObject{{"modifiers", QJsonObject{{"required", true}, {"tree_invisible", true}}}}
            << QByteArray(R"({"required": true})");
        // This is valid JSON already. Converting single quotes as for a Python literal would break
        // the text at O'Brien.
        QTest::newRow("modifiers text with an apostrophe")
            << QJsonObject{{"modifiers", "{\"invisible\": [[\"name\", \"=\", \"O'Brien\"]]}"}}
            << QByteArray("{\"invisible\": [[\"name\", \"=\", \"O'Brien\"]]}");
        // The two sources are not merged: once modifiers are present, the invisible domain in
        // attrs leaves no trace in the result.
        QTest::newRow("modifiers win over attrs")
            << QJsonObject{{"modifiers", R"({"readonly": true})"}, {"attrs", "{'invisible': [('a','=',1)]}"}}
            << QByteArray(R"({"readonly": true})");
        // Here the text is a Python literal: single quotes, True, and tuples. Tuples and lists
        // both become arrays, so the result has the same shape as parsed JSON.
        QTest::newRow("attrs Python literal")
            << QJsonObject{{"attrs", "{'invisible': [('state','not in',('draft','sent'))], 'required': True}"}}
            << QByteArray(R"({"invisible": [["state", "not in", ["draft", "sent"]]], "required": true})");
        // Text flags become booleans. A false flag is kept as false when there is no domain it
        // could replace.
        QTest::newRow("plain flags")
            << QJsonObject{{"readonly", "1"}, {"invisible", "0"}, {"required", "True"}}
            << QByteArray(R"({"readonly": true, "invisible": false, "required": true})");
        // The attribute "0" must not wipe out the domain, or the field would stay editable in the
        // done state.
        QTest::newRow("false flag keeps a domain")
            << QJsonObject{{"attrs", "{'readonly': [('state','=','done')]}"}, {"readonly", "0"}}
            << QByteArray(R"({"readonly": [["state", "=", "done"]]})");
        QTest::newRow("true flag replaces a domain")
            << QJsonObject{{"attrs", "{'readonly': [('state','=','done')]}"}, {"readonly", "1"}}
            << QByteArray(R"({"readonly": true})");
        // The attribute lists the states in which the element is shown, so it is turned round into
        // an invisible domain with "not in". The text is split at commas and the blanks are
        // trimmed.
        QTest::newRow("states")
            << QJsonObject{{"states", "draft, sent"}}
            << QByteArray(R"({"invisible": [["state", "not in", ["draft", "sent"]]]})");
        QTest::newRow("states and-ed to an invisible domain")
            << QJsonObject{{"states", "draft"}, {"attrs", "{'invisible': [('x','=',1)]}"}}
            << QByteArray(R"({"invisible": [["x", "=", 1], ["state", "not in", ["draft"]]]})");
        // active_id is a name and not a literal, so the text can't be read. The result is empty
        // and no error is raised.
        QTest::newRow("unreadable attrs") << QJsonObject{{"attrs", "{'invisible': [('a','=',active_id)]}"}} << QByteArray("{}");
        // No modifier attributes give an empty object, not three flags set to false.
        QTest::newRow("nothing") << QJsonObject{{"name", "x"}, {"string", "X"}} << QByteArray("{}");
    }
    void modifiersOf()
    {
        QFETCH(QJsonObject, attrs);
        QFETCH(QByteArray, expected);
        // Comparing JSON objects ignores the order of the keys but not the order of the terms in a
        // domain.
        QCOMPARE(OdooDomain::modifiersOf(attrs), js(expected).toObject());
    }

    // These rows call the matcher directly, and it matches the whole text: "abc" does not match
    // "abcd". The contained match of the like operator in evaluate() therefore comes on top of
    // this function.
    void likeMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<bool>("expected");
        QTest::newRow("exact") << "abc" << "abc" << false << true;
        QTest::newRow("prefix needs %") << "abcd" << "abc" << false << false;
        QTest::newRow("percent") << "abcd" << "a%d" << false << true;
        // Two underscores stand for exactly the two characters b and c. The next row has one
        // underscore for the same two and fails.
        QTest::newRow("underscore") << "abcd" << "a__d" << false << true;
        QTest::newRow("underscore count") << "abcd" << "a_d" << false << false;
        // The dot matches itself. The next row makes sure that it does not match any character, as
        // it would in a regular expression.
        QTest::newRow("regex characters are literal") << "a.c" << "a.c" << false << true;
        QTest::newRow("dot is not any") << "abc" << "a.c" << false << false;
        QTest::newRow("brackets literal") << "[x]" << "[x]" << false << true;
        // In the C++ text the backslash is doubled, so the pattern is a\_c and asks for a real
        // underscore, which the following row lacks.
        QTest::newRow("escaped underscore") << "a_c" << "a\\_c" << false << true;
        QTest::newRow("escaped underscore literal only") << "abc" << "a\\_c" << false << false;
        QTest::newRow("case") << "ABC" << "abc" << false << false;
        QTest::newRow("ignore case") << "ABC" << "abc" << true << true;
        // "%" must also run over a line break, since multi-line field values are matched too.
        QTest::newRow("line break inside") << "a\nb" << "a%b" << false << true;
        QTest::newRow("non-Latin ignore case") << QString::fromUtf8("ÉTÉ") << QString::fromUtf8("été") << true << true;
    }
    void likeMatch()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, caseInsensitive);
        QFETCH(bool, expected);
        QCOMPARE(OdooDomain::likeMatch(text, pattern, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive), expected);
    }
};

// Nothing here needs a window, so the test runs with a core application and without a display.
QTEST_GUILESS_MAIN(TestEngineDomain)
#include "tst_engine_domain.moc"
