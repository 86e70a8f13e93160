#pragma once

class OdooConnection;
class QObject;

// A new connection record with every field of `record` (the password
// included), owned by `parent`. A session that outlives the screen it was
// made on keeps such a copy, so that it neither loses its record with the
// screen nor follows later edits of the screen's record.
OdooConnection* copyConnection(const OdooConnection& record, QObject* parent);

// Gives `to` every field of `from` (the password included); each field that
// changes notifies as it does on its own.
void assignConnection(OdooConnection& to, const OdooConnection& from);
