#pragma once
// The funding-source and application-code validation service: one object for the run, with
// its own connection to the current year's database. It reads the entity's state, exercise
// and CNPJ once, when it is built, and answers every check from them and from fixed lists.
// It also carries the seeding of the funding-source tables run at every start.

#include "rules/RuleTable.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zalp {
class TFDConnection;
}

namespace zalp::rules {

class TVerificacoesCadastro : public QObject {
    Q_OBJECT
public:
    // strConn / strConnPCASP: database strings as a connection takes them ("path" or
    // "host:path"); db: the entity database number, negative for a single-client database.
    TVerificacoesCadastro(QObject* owner, const QString& codEmpresa, const QString& strConn,
                          const QString& strConnPCASP, bool utilizaPlanoPadrao, int db,
                          const QString& usuario = {}, const QString& senha = {});
    ~TVerificacoesCadastro() override;

    // --- the checks (Boolean answers; each caller words its own message)
    bool VALIDA_IDUSO_FR(const QString& x) const;
    bool VALIDA_GRUPO_FR(const QString& x) const;
    // Source code and detail: their per-state tables are not in force yet; every value passes.
    bool VALIDA_CODIGO_FR(const QString& x) const;
    bool VALIDA_FONRO_FR(const QString& x) const;
    bool VERIFICA_GRUPO_VINCULO(const QString& x, bool restos) const;
    bool VALIDA_VINGRUPO(const QString& vingrupo) const;
    bool VALIDA_APLICACAO(const QString& vingrupo, const QString& vincodigo,
                          bool invalidaVincodigoZero, bool restos) const;
    bool VALIDA_FONTESTN(const QString& f) const;
    bool VALIDA_COMPL_FONTESTN(const QString& f) const;
    QString RETORNA_LISTA_FONTE_STN() const;
    bool Verifica_CamaraTarvelMG() const;

    // --- seeding of the funding-source tables (at every start)
    // Step one, the national source table (FONTE_STN), then the state's tables; a failure that
    // ends the whole seeding is thrown after the audit log and the connections are restored.
    void ATUALIZA_FONTES();
    // The national source table's update, run first by ATUALIZA_FONTES on this service; filled
    // by the owner of that table. While it is absent the step is skipped.
    static void DefineAtualizaFonteStn(std::function<void(TVerificacoesCadastro&)> fn);
    QString Erros() const { return VErros; }

    void FechaConexoes();
    // The condition restricting a query to the entity (" AND A.DB = 3 "), empty for db < 0.
    QString FiltroDB(const QString& alias, const QString& conjuncao) const;

    TFDConnection* Conexao = nullptr;
    TFDConnection* ConexaoPCASP = nullptr;
    TFDConnection* ConexaoAnt = nullptr;

    QString Empresa, Mexer, UF, CGC, CORR_EXTRA, PCASP;
    int FDB = -1;
    // The entity number the seeded rows carry (the client row's DB when FDB is negative).
    int DBEntidade = -1;
    bool VUtilizaPlanoPadrao = false;

    RuleContext Contexto() const;

    // The CNPJ of the one municipal chamber exempted from the MG rules up to 2017 (a setting;
    // empty: no entity is exempted).
    static void DefineCnpjCamaraIsenta(const QString& cnpj);

private:
    void afterconection(TFDConnection& c);
    QString VErros;
};

} // namespace zalp::rules
