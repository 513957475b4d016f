#pragma once
// The revenue budget form: a record form above, the list of records below. The form holds no
// rules: it creates its own data module, hands it its controls by component name and forwards
// every event to it.

#include "common/FormBase.h"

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

class TdmOrcReceita;

class TFrmOrcReceita : public TFormBase {
    Q_OBJECT
public:
    TFrmOrcReceita(QWidget* parent, TFDConnection& conexao, core::TCadCli& cadcli);
    ~TFrmOrcReceita() override;

    TdmOrcReceita* dmOrcReceita = nullptr;
    TDBGrid* gridpesquisa = nullptr;

    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnOkClick() override;
    void BtnCancelClick() override;

protected:
    void FormShow() override;

private:
    void ligaSaidas();
    core::TCadCli& cadcli_;
    TDataSource* fonte_ = nullptr; // the record shown and edited, for every control
    DataSetModel* modelo_ = nullptr;
};

// Registers the revenue budget form as the main window's "OrcReceita" entry point.
void RegistraFormOrcReceita();

} // namespace zalp::budget
