// XML data packets of a client data set: reading and writing.
#include "platform/data/ClientDataSet.h"

#include "platform/data/RecordStore.h"
#include "platform/data/XmlPacket.h"

#include <QFile>
#include <QSaveFile>

namespace zalp {

QString TClientDataSet::XMLData() const {
    if (!Active())
        throw DbError(QStringLiteral("O conjunto de dados não está aberto."));
    return QString::fromUtf8(detail::writePacket(fieldDefs_, *store_));
}

void TClientDataSet::setXMLData(const QString& xml) {
    loadPacket(xml.toUtf8());
}

// setXMLData and LoadFromFile both end here, so a packet from text and one from a file replace the
// definitions and rows in the same way.
void TClientDataSet::loadPacket(const QByteArray& bytes) {
    // Everything is read first: a malformed packet leaves the data set as it was.
    detail::Packet p = detail::readPacket(bytes);
    Close();
    fieldDefs_ = std::move(p.defs);
    // Numbering goes on after the highest sequence in the packet: rows numbered 3 and 7 give
    // nextSeq 8, and a packet without rows gives 1.
    qint64 maxSeq = 0;
    for (auto& row : p.rows) {
        detail::Record* r = store_->add(std::move(row.values));
        r->status = row.status;
        r->original = std::move(row.original);
        r->changeSeq = row.seq;
        maxSeq = std::max(maxSeq, row.seq);
    }
    store_->nextSeq = maxSeq + 1;
    created_ = true;
    Open();
}

void TClientDataSet::SaveToFile(const QString& fileName) const {
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save keeps the old file. A failed write also makes commit return false, which is why the
    // result of write is not tested.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
    f.write(detail::writePacket(fieldDefs_, *store_));
    if (!f.commit())
        throw DbError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
}

void TClientDataSet::LoadFromFile(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(fileName));
    loadPacket(f.readAll());
}

TClientDataSet* TClientDataSet::NestedDataSet(const QString& fieldName) {
    TField& f = FieldByName(fieldName);
    if (f.DataType() != ftDataSet)
        throw DbError(QStringLiteral("O campo '%1' não é um conjunto de dados.").arg(fieldName));
    // There is one child per field, found by its object name and owned by this data set. A later
    // call returns the same object with its contents loaded again from the field, so callers share
    // it.
    auto* nested = findChild<TClientDataSet*>(QStringLiteral("nested:") + f.FieldName(),
                                              Qt::FindDirectChildrenOnly);
    if (!nested) {
        nested = new TClientDataSet(this);
        nested->setObjectName(QStringLiteral("nested:") + f.FieldName());
    }
    // A field without a value falls back to the packet held in its definition.
    QString packet = f.Value().toString();
    if (packet.isEmpty())
        for (const auto& d : fieldDefs_)
            if (d.Name.compare(f.FieldName(), Qt::CaseInsensitive) == 0)
                packet = d.Nested;
    nested->setXMLData(packet);
    return nested;
}

} // namespace zalp
