#pragma once
// The data module of the revenue code register in the chart-of-accounts layout: the entity's
// RECTAB rows in a client data set through a provider, the level columns written on post, and
// the register's operations SALVAR, ALTERAR, EXCLUIR, CANCELAR and IMPRIMIR. The register form
// creates its own instance, hands it its root widget (DefineFormulario) and calls the
// operations from its buttons; ALTERAR reaches the form's controls by component name (level
// boxes N1..N11, PNINCLUIR, Edtcodreceita, EdtNivel, cksintetica, ckanalitica, Edtreceita).
// Without a form the operations work on the data set alone (the tests use it so).

#include "rules/DmPCASP.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace zalp {
class TFDConnection;
class TFDQuery;
class TDataSet;
class TClientDataSet;
class TDataSetProvider;
} // namespace zalp

namespace zalp::core {
class TCadCli;
}

namespace zalp::budget {

class TDMCadastro : public QObject {
    Q_OBJECT
public:
    TDMCadastro(QObject* owner, TFDConnection& conexao, core::TCadCli& cadcli);
    ~TDMCadastro() override;

    TFDQuery* SqlCdsRecTab = nullptr;
    TDataSetProvider* DspCdsRecTab = nullptr;
    TClientDataSet* CdsRectab = nullptr;

    // Public state of the register (see the operations).
    QString ALTNOMRE = QStringLiteral("N");
    QString Tpcodreceita = QStringLiteral("O"); // 'O' budgetary, 'E' extra-budgetary
    QString CONDICAO;                           // "Incluindo" or "Alterando"
    QString RN6;                                // BA: the proposed sixth-level group
    QString Codre, Nomre;                       // the row when the alteration began
    QString _CODRE;                             // the row to come back to after a save

    void DefineFormulario(QWidget* form) { _Form = form; }

    // Opens the entity's rows ("SELECT * FROM RECTAB WHERE DB = :DB ORDER BY 1"; every row
    // in a database of one entity).
    void Abre();

    // caixas: the texts of the level boxes N1..N11 (missing ones empty); codigo: the text of
    // the code edit. True when the form may go back to browsing.
    bool SALVAR(const QStringList& caixas, const QString& codigo);
    void ALTERAR();
    bool EXCLUIR();
    void CANCELAR();
    // The listing of the table; an empty table is refused with a warning.
    void IMPRIMIR();
    // Sets NIVEL of the current row (in edit or insert) by the deepest group not zero.
    void Verifica_nivel(const QString& _CodExtra, const QString& EdtcodreceitaText,
                        const QStringList& caixas);
    // False when a receipt row (RECDIS) of the entity uses the current code.
    bool ValidaAlteracaoSIAPC();

    // The state's number of revenue levels (7 to 11). Default: the chart-of-accounts rules'
    // answer (core::RegrasPlano().NiveisReceita) when registered and in range, else
    // CADCLI.NIVEL_RECEITA when in range, else 8 under the 2018 classification and 7 before it.
    std::function<int()> QtdeNiveisReceita;
    // Whether the 2018 classification applies. Default: by the entity's exercise and state.
    std::function<bool()> UsaClassificacao2018;
    // The state predicates. Default: the chart-of-accounts rule on the entity's state and
    // exercise (MG after 2020 is asked as MG_SICOM with an exercise above 2020).
    std::function<bool(rules::EstadoPCASP)> Estado;
    // The audit row of each applied row. Default: the main data module's Contas_Log with the
    // signed-in user, when the main data module exists.
    std::function<void(TDataSet& delta, int updateKind)> Log;
    // The listing of the table. Default: the listing of ListagemReceita.h through the shared
    // print routine (preview).
    std::function<void(TClientDataSet& dados, const QString& titulo)> ImprimeListagem;

    bool EstadoMGApos2020() const;
    int Exercicio() const;

private:
    void NovoRegistro(TDataSet& ds);
    void AposAbrir(TDataSet& ds);
    void AntesDeGravar(TDataSet& ds);
    bool Existe(const QString& codigo) const;
    bool TemAnaliticaFilha(const QString& codigo) const;
    // Posts, applies in a transaction and says how it went.
    bool Grava();
    void Reabre();
    QString Texto(const QString& campo) const;
    bool Eh(rules::EstadoPCASP e) const { return Estado && Estado(e); }
    void PreparaCaixas(int niveis, bool c2018);

    template <class T = QWidget> T* Controle_(const QString& nome) const {
        return _Form ? _Form->findChild<T*>(nome) : nullptr;
    }
    void Habilita(const QString& nome, bool v) const;
    void Mostra(const QString& nome, bool v) const;

    TFDConnection& conexao_;
    core::TCadCli& cadcli_;
    QPointer<QWidget> _Form;
};

} // namespace zalp::budget
