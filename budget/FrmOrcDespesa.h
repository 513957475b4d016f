#pragma once
// The expense budget entry form: the records of the entity over a grid ("visualiza") and the
// edit page of one record ("digita"). The form holds no rules: it creates its own data module,
// hands it its controls (found by their component names) and forwards every event to it.

#include "common/FormBase.h"

#include <memory>

class QStackedWidget;
class QCheckBox;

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

class TdmOrcDespesa;

class TFrmOrcDespesa : public TFormBase {
    Q_OBJECT
public:
    TFrmOrcDespesa(QWidget* parent, TFDConnection& conexao, core::TCadCli& cadcli);
    ~TFrmOrcDespesa() override;

    TdmOrcDespesa* dmOrcDespesa = nullptr;
    QStackedWidget* Notebook = nullptr;
    QWidget* digita = nullptr;
    QWidget* visualiza = nullptr;
    TDBGrid* DBGrid1 = nullptr;

    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnOkClick() override;
    void BtnCancelClick() override;

protected:
    void FormShow() override;

private:
    void montaEdicao();
    void montaVisualizacao();
    void ligaSaidas();
    core::TCadCli& cadcli_;
    TDataSource* fonte_ = nullptr; // the record shown and edited, for every control
    DataSetModel* modelo_ = nullptr;
};

// Opens the expense budget form for the main window ("OrcDespesa" entry point) and registers
// it there.
void RegistraFormOrcDespesa();

} // namespace zalp::budget
