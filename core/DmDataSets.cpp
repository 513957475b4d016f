// The main data module's named data sets (their descriptions are in DataSets.cpp).
#include "core/DataSets.h"
#include "core/Dm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <stdexcept>

namespace zalp::core {

// Builds the DataSetsDM on the first request and keeps it in dataSets_. The named accessors below
// reach their sets through it, so asking for one name is enough to create the holder. It is given
// this module by reference.
DataSetsDM& TDM::DataSets() {
    if (!dataSets_)
        dataSets_ = std::make_unique<DataSetsDM>(*this);
    return *dataSets_;
}

TFDQuery& TDM::Query(const QString& nome) {
    return DataSets().Query(nome);
}
TFDQuery& TDM::QrAtualiza() {
    return Query(QStringLiteral("QrAtualiza"));
}
TFDQuery& TDM::QRAUX() {
    return Query(QStringLiteral("QRAUX"));
}
TFDQuery& TDM::QryAux() {
    return Query(QStringLiteral("QryAux"));
}
TFDQuery& TDM::QryAux1() {
    return Query(QStringLiteral("QryAux1"));
}

TFDQuery& TDM::QrCliente() {
    if (!qrCliente_) {
        qrCliente_ = std::make_unique<TFDQuery>();
        qrCliente_->setObjectName(QStringLiteral("QrCliente"));
        qrCliente_->setConnection(Conexao);
    }
    TFDQuery& q = *qrCliente_;
    // Runs only while the query is closed and the connection is up. An open query is returned as
    // it stands, so a later change of entity or client row shows only after the query is closed.
    // Without a connection the caller gets a closed query.
    if (!q.Active() && Conexao->Connected()) {
        // The client row with the report pipeline's composed columns END_CGC and ANO.
        const QString campos = QStringLiteral(
            "SELECT C.*, COALESCE(C.ENDERE, '') || '     -     CNPJ:' || COALESCE(C.CGC, '') "
            "AS END_CGC, 'Zideduzod Programa     -     Exercício de  ' || COALESCE(C.MEXER, '') "
            "AS ANO FROM CADCLI C");
        // A DB of 0 or more counts as a chosen entity, so 0 still filters. A negative one, or
        // EstruturaDB() answering false, falls back to a single row of CADCLI.
        if (Cadcli().DB() >= 0 && Cadcli().EstruturaDB()) {
            q.setSQL(campos + QStringLiteral(" WHERE C.DB = :DB"));
            q.ParamByName(QStringLiteral("DB")).setValue(Cadcli().DB());
        } else {
            q.setSQL(campos + QStringLiteral(" ROWS 1"));
        }
        q.Open();
    }
    return q;
}

TClientDataSet& DataSetsDM::Cds(const QString& nome) {
    // The cast gives null when the name belongs to another kind of data set, such as a query. That
    // becomes an exception, so callers never receive a null.
    auto* c = qobject_cast<TClientDataSet*>(&Obtem(nome));
    if (!c)
        throw std::out_of_range("not a client data set: " + nome.toStdString());
    return *c;
}
TClientDataSet& TDM::Cds(const QString& nome) {
    // Read before the lookup below, which can create the set. The handler is therefore attached
    // once, and later calls leave AfterOpen alone.
    const bool novo = !DataSets().Criado(nome);
    TClientDataSet& c = DataSets().Cds(nome);
    // The revenue table's code is edited with the client's revenue mask, else the standard one.
    if (novo && nome.compare(QStringLiteral("cdsRecTab"), Qt::CaseInsensitive) == 0)
        c.AfterOpen = [this](TDataSet& ds) {
            TField* codre = ds.FindField(QStringLiteral("CODRE"));
            if (!codre)
                return;
            QString mascara;
            // The mask is read again at each open, so it follows the entity current at that
            // moment.
            if (Conexao && Conexao->Connected() && Cadcli().DB() >= 0)
                mascara =
                    Conexao
                        ->ExecSQLScalar(
                            QStringLiteral("SELECT MASCARA_RECEITA FROM CADCLI WHERE DB = :DB"),
                            {{QStringLiteral("DB"), Cadcli().DB()}})
                        .toString()
                        .trimmed();
            // With the standard mask the ten digits 1112500100 show as 1112.50.01.00. The 1 keeps
            // the dots in the stored text and _ marks the blanks.
            codre->EditMask =
                mascara.isEmpty() ? QStringLiteral("0000\\.00\\.00\\.00;1;_") : mascara;
        };
    return c;
}

TClientDataSet& TDM::CDSAUX() {
    return Cds(QStringLiteral("CDSAUX"));
}
TClientDataSet& TDM::CdsAuxiliar() {
    return Cds(QStringLiteral("CdsAuxiliar"));
}
TClientDataSet& TDM::CDSAUXANT() {
    return Cds(QStringLiteral("CDSAUXANT"));
}
TClientDataSet& TDM::CdsCliente() {
    return Cds(QStringLiteral("CdsCliente"));
}
TClientDataSet& TDM::cdsLogo() {
    return Cds(QStringLiteral("cdsLogo"));
}
TClientDataSet& TDM::Cdsparamorc() {
    return Cds(QStringLiteral("Cdsparamorc"));
}

} // namespace zalp::core
