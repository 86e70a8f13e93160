#pragma once

#include <QJsonValue>
#include <QString>
#include <functional>

// Writes a number for the screen, such as NumberFormatter::format.
using NumberText = std::function<QString(double)>;

// The text a screen shows for a value read from the server:
// - false (the server's empty field, whatever its type), null, a missing
//   member and "" show nothing;
// - a many2one pair [id, name] shows its name;
// - a number goes through number when one is given; without one, 0 and
//   NaN show nothing (a falsy value, as in the lists and titles written
//   from records) and any other number its shortest plain text, with "."
//   and no grouping in every locale ("2013", "1.5"), as a year or a code
//   read back from it needs;
// - a text shows as it stands; anything else as JavaScript's String()
//   writes it (true gives "true", a list that is no pair its elements
//   joined with ",").
QString displayText(const QJsonValue& value, const NumberText& number = {});
