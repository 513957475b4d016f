#pragma once
// The main data module's shared data sets, made on first use from a table of descriptions
// (name, kind, connection, SQL text, table written, key field) rather than one hand-written
// member each. Scratch data sets have no SQL: the caller sets it, opens or executes, closes;
// nothing else may use one while a caller holds it.

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace zalp {
class TDataSet;
class TFDQuery;
class TClientDataSet;
class TFDConnection;
} // namespace zalp

namespace zalp::core {

class TDM;

enum class TipoDataSet { Query, ClientDataSet };
enum class ConexaoDataSet { Atual, Anterior, PCASP, Plano };

struct DescritorDataSet {
    const char* nome;
    TipoDataSet tipo;
    ConexaoDataSet conexao;
    const char* sql;    // empty: the caller sets it
    const char* tabela; // the table its changes go to ("" for none)
    const char* chave;  // key fields ("" for none)
};

const std::vector<DescritorDataSet>& DescritoresDataSets();
// A client data set over its own query and provider (with the provider defaults: keys of
// new rows from GEN_PK, the audit row after each applied row, the advice on a failed row).
std::unique_ptr<TDataSet> CriaClientDataSet(TFDConnection* conexao, const DescritorDataSet& d);

class DataSetsDM {
public:
    explicit DataSetsDM(TDM& dm);
    ~DataSetsDM();
    // The data set of that name (case-insensitive), made on first use; throws
    // std::out_of_range for a name that has no description.
    TDataSet& Obtem(const QString& nome);
    TFDQuery& Query(const QString& nome);
    TClientDataSet& Cds(const QString& nome);
    bool Criado(const QString& nome) const;

private:
    TFDConnection* conexao(ConexaoDataSet c) const;
    TDM& dm_;
    std::map<QString, std::unique_ptr<TDataSet>> criados_;
};

} // namespace zalp::core
