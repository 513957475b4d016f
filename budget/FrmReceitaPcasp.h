#pragma once
// The revenue code register in the chart-of-accounts layout: a thin form over its own
// TDMCadastro. The level boxes N1..N11 sit in the panel PNINCLUIR; the code edit
// Edtcodreceita, the level combo EdtNivel, the check boxes cksintetica / ckanalitica and the
// short-name edit Edtreceita are bound to the current row of CdsRectab.

#include "common/FormBase.h"

#include <functional>

class QCheckBox;
class QFrame;
class QLineEdit;

namespace zalp {
class TFDConnection;
class TDBGrid;
class TDataSource;
class DataSetModel;
} // namespace zalp

namespace zalp::core {
class TCadCli;
}

namespace zalp::budget {

class TDMCadastro;

class TFrmReceitaPcasp : public TFormBase {
    Q_OBJECT
public:
    TFrmReceitaPcasp(QWidget* parent, TFDConnection& conexao, core::TCadCli& cadcli);
    ~TFrmReceitaPcasp() override;

    TDMCadastro* DMCadastro = nullptr;
    TDBGrid* GridReceita = nullptr;
    QFrame* PNINCLUIR = nullptr;
    // The include of a sub-code (its own screen flow); until it is filled the include button
    // is disabled with the reason in its tooltip.
    static std::function<void(TFrmReceitaPcasp&)>& Orcamentario();

    QStringList Caixas() const;

    void FormShow() override;
    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnImprimirClick() override;
    void BtnOkClick() override;
    void BtnCancelClick() override;

private:
    void Navega();
    void MostraTipo();
    TDataSource* fonte_ = nullptr;
    DataSetModel* modelo_ = nullptr;
    QCheckBox* sintetica_ = nullptr;
    QCheckBox* analitica_ = nullptr;
    core::TCadCli& cadcli_;
};

// Registers the form as the main window's "TabelaReceita" entry point (chart-of-accounts
// entities; the seven-level register of the other entities is not in this program yet).
void RegistraFormReceitaPcasp();

} // namespace zalp::budget
