#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// How server values behave. Server data (records, domains, contexts, replies)
// are QJsonValue / QJsonObject / QJsonArray with value semantics; the server
// and the screens treat them the way JavaScript treats JSON values, so the
// conversions and comparisons here follow JavaScript's rules. Every read into
// a record goes through the guarded accessors: a many2one may be false, a
// list may be missing, a text may hold no number.
namespace jsonv {

// JavaScript truthiness: false, null, undefined, 0, -0, NaN and "" are false;
// every other value, objects and arrays included (even empty ones), is true.
bool truthy(const QJsonValue& value);

// JavaScript loose equality (==) between JSON values: 1 == "1", false == 0,
// "" == 0, [] == "", [5] == 5, null == undefined, null != false, NaN != NaN.
// JavaScript compares two arrays or two objects by identity, which means
// nothing with value semantics: here two arrays (two objects) are equal when
// they hold the same members, each compared strictly (same type and value).
// An array never equals an object.
bool looseEquals(const QJsonValue& a, const QJsonValue& b);

// JavaScript Number(): "12" -> 12, " 1.5 " -> 1.5, "" -> 0, "0x1f" -> 31,
// "abc" -> NaN, true -> 1, false -> 0, null -> 0, undefined -> NaN,
// [] -> 0, [5] -> 5, [1, 2] -> NaN, {} -> NaN.
double toNumber(const QJsonValue& value);

// JavaScript ToUint32 of Number(value): NaN and infinities -> 0, 3.7 -> 3,
// -1 -> 4294967295, 4294967296 -> 0.
quint32 toUInt32(const QJsonValue& value);

// Number(value) truncated towards zero; fallback when that is NaN, infinite
// or outside the range of int. toInt("12") == 12, toInt(null) == 0,
// toInt("abc", -1) == -1, toInt(-2.9) == -2.
int toInt(const QJsonValue& value, int fallback = 0);

// JavaScript String(): false -> "false", 12.0 -> "12", 0.5 -> "0.5",
// 1e21 -> "1e+21", null -> "null", undefined -> "undefined",
// [1, [2, null]] -> "1,2,", {} -> "[object Object]".
QString toText(const QJsonValue& value);

// The member key of object; Undefined when object is not an object or lacks key.
QJsonValue get(const QJsonValue& object, const QString& key);
// The element index of array; Undefined when array is not an array or index
// is out of range.
QJsonValue at(const QJsonValue& array, int index);
// value itself when it is an array (object), else an empty one.
QJsonArray toArray(const QJsonValue& value);
QJsonObject toObject(const QJsonValue& value);

// A many2one value is a pair [id, name] or false. A pair is an array of two
// elements whose first is a number.
bool isM2OPair(const QJsonValue& value);
// The id of a pair (truncated to int); 0 when value is not a pair.
int m2oId(const QJsonValue& value);
// The name of a pair; "" when value is not a pair or its name is not a text.
QString m2oName(const QJsonValue& value);

} // namespace jsonv
