#pragma once
// Inside the data layer: the client data set's XML data packet (DATAPACKET version 2.0).
//
//   <DATAPACKET Version="2.0">
//     <METADATA><FIELDS><FIELD attrname="ID" fieldtype="i4"/>...</FIELDS>
//       <PARAMS CHANGE_LOG="3 1 8 4 0 4"/></METADATA>
//     <ROWDATA><ROW ID="1" .../><ROW RowState="4" .../></ROWDATA>
//   </DATAPACKET>
//
// RowState: 1 the original of a modified row, 8 its new values (only the changed fields),
// 4 inserted, 2 deleted. CHANGE_LOG holds triples (row, original row, state) in the order of
// the changes. A nested data set (fieldtype "nested") is held in its field as the text of a
// packet of its own.

#include "platform/data/Field.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace zalp::detail {

struct RecordStore;

struct PacketRow {
    std::vector<QVariant> values;
    TUpdateStatus status = usUnmodified;
    std::unique_ptr<std::vector<QVariant>> original;
    qint64 seq = 0;
};

struct Packet {
    std::vector<TFieldDef> defs;
    std::vector<PacketRow> rows;
};

// Throws DbError for a malformed packet.
Packet readPacket(const QByteArray& xml);
QByteArray writePacket(const std::vector<TFieldDef>& defs, const RecordStore& store);

} // namespace zalp::detail
