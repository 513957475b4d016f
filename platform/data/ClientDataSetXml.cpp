// XML data packets of a client data set: reading and writing.
#include "platform/data/ClientDataSet.h"

namespace zalp {

QString TClientDataSet::XMLData() const {
    throw DbError(QStringLiteral("Pacotes XML ainda não disponíveis."));
}
void TClientDataSet::setXMLData(const QString&) {
    throw DbError(QStringLiteral("Pacotes XML ainda não disponíveis."));
}
void TClientDataSet::SaveToFile(const QString&) const {
    throw DbError(QStringLiteral("Pacotes XML ainda não disponíveis."));
}
void TClientDataSet::LoadFromFile(const QString&) {
    throw DbError(QStringLiteral("Pacotes XML ainda não disponíveis."));
}

} // namespace zalp
