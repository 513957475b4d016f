#pragma once
// The shared pickers. Each is a thin form over its query: the caller sets the pieces, shows
// it modally and, after OK, reads the chosen row from the picker's data set, which stands on
// that row.
//
//   TfrmPesquisaGenerica  pieces _sqlCampos ... _sqlOrdem, typed code (editcodigo) or
//                          description (Editnome) bound as parameters; data set cdsPesq
//   TFrmFonteSTN          national treasury sources of the entity; data set CDSFonteSTN
//   Tfrmlocalizafichades  expense budget records of the entity; data set Query1 ("ficha")
//   TPesquisa::PESQUISA_* the register pickers that write the chosen code into an edit
//   PesquisaConsorcio     the consortium picker of the consortium-record links
//
// The rows are shown read-only in the grid `gridpesquisa`, which follows the data set's cursor.

#include "common/PesquisaSql.h"
#include "platform/data/Query.h"
#include "platform/ui/Form.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;

namespace zalp {

class TFDConnection;
class TMaskEdit;
class TEdit;
class TDBGrid;
class DataSetModel;

// How the pickers are shown modally (tests replace it to choose a row without a person).
using ExecutorModal = std::function<int(TForm&)>;
void DefineExecutorModal(ExecutorModal executor);
int ExecutaModal(TForm& form);

// The common layout: title, search edits, "Procurar", grid, status line, Confirmar/Cancelar.
class TfrmPesquisaBase : public TForm {
    Q_OBJECT
public:
    QLabel* PnTitulo = nullptr;
    TMaskEdit* editcodigo = nullptr;
    TEdit* Editnome = nullptr;
    QPushButton* btnprocura = nullptr;
    TDBGrid* gridpesquisa = nullptr;
    QLabel* stspn1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Runs the search with the typed code or description; false (after telling the user)
    // when the statement fails.
    virtual bool Procura() = 0;
    // Selects the grid row (0-based) and puts the data set on it.
    void SelecionaLinha(int linha);

protected:
    TfrmPesquisaBase(QWidget* parent, const QString& nome, const QString& titulo);
    void mostra(TFDQuery& q); // shows the data set in the grid
    bool abre(TFDQuery& q, const PesquisaGenericaSql::Comando& c);
    void FormShow() override;
    TFDQuery* atual_ = nullptr;
    DataSetModel* modelo_ = nullptr;
};

class TfrmPesquisaGenerica : public TfrmPesquisaBase {
    Q_OBJECT
public:
    explicit TfrmPesquisaGenerica(QWidget* parent = nullptr);
    QString _FiltroCodigo, _FiltroDescricao, _sqlCampos, _sqlTabela, _sqlInnerJoin, _sqlLeftJoin,
        _sqlFiltro, _sqlFiltroPadrao, _sqlOrdem;
    QVariantMap _parametros; // values of :NAME parameters in the fixed conditions
    TFDQuery cdsPesq;
    bool Procura() override;
    PesquisaGenericaSql Pecas() const;
};

class TFrmFonteSTN : public TfrmPesquisaBase {
    Q_OBJECT
public:
    explicit TFrmFonteSTN(QWidget* parent = nullptr);
    TFDQuery CDSFonteSTN;
    QCheckBox* chkValidas = nullptr; // "Somente fontes válidas"
    bool Procura() override;
    // The funding-source rules register which STN codes are valid for the exercise; until
    // they do, the check box stays disabled.
    static void DefineValidacao(std::function<bool(const QString& fonteStn)> valida);
};

class Tfrmlocalizafichades : public TfrmPesquisaBase {
    Q_OBJECT
public:
    explicit Tfrmlocalizafichades(QWidget* parent = nullptr);
    TFDQuery Query1;
    bool Procura() override;
};

class TPesquisa {
public:
    // Each opens its picker; on OK writes the chosen code into the edit (or the edit's data
    // field) and focuses it; nothing changes when the picker is cancelled. True on OK.
    static bool PESQUISA_IDUSO(QLineEdit* edit);
    static bool PESQUISA_FONGRUPO(QLineEdit* edit);
    static bool PESQUISA_FONCODIGO(QLineEdit* edit);
    // The source details; for an RS entity with source code 0540 only the details 0 and 1070.
    static bool PESQUISA_FONRO(QLineEdit* edit, const QString& fonteCodigo = {});
    // The STN sources of the entity; the name goes into the label when one is given.
    static bool PESQUISA_FONTE_STN(QLineEdit* edit, QLabel* nome = nullptr);
    // The application codes: the group and the code into their edits.
    static bool PESQUISA_VINCODIGO(QLineEdit* grupo, QLineEdit* codigo);
};

// For the calling form "frmRelacionaConsFichaDesp" / table "DESORC_CONSORCIO" or
// "frmRelacionaConsFichaRec" / "RECORC_CONSORCIO", field "CODIGO": the generic picker over
// CONSORCIO (with its supplier's name and the contract balance as VALOR) with the exclusion
// condition as fixed filter, ordered by code; on OK CODIGO, CONTRATO and NOME of the chosen
// consortium go into the current row of `destino`. True on OK.
bool PesquisaConsorcio(const QString& filtroExclusao, const QString& nomeForm,
                       const QString& tabela, const QString& campo, TDataSet& destino);
// The picker's pieces for it (empty table when the caller is not one of the two).
PesquisaGenericaSql PecasPesquisaConsorcio(const QString& filtroExclusao, const QString& nomeForm,
                                           const QString& tabela, const QString& campo);

} // namespace zalp
