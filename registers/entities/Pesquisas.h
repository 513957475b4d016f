#pragma once
// The modal pickers of an entity, an entity group and a budget unit. Each lists only what the
// signed-in user may see; the caller shows it modally and, on mrOk, reads the current row.
//
//   TFrmPesquisaEmpresa p(&conexao);
//   if (p.ShowModal() == mrOk) { edit->setText(p.Codigo()); label->setText(p.Nome()); }

#include "platform/ui/Form.h"

#include <QString>
#include <memory>

class QTableView;
class QPushButton;
class QLabel;

namespace zalp {
class TFDConnection;
class TFDQuery;
class DataSetModel;
} // namespace zalp

namespace zalp::registers {

// A titled grid over one list query with "&Confirmar" and "Cancela&r" (Esc); a double click
// confirms. Rows are painted alternately like the entity register's grid.
class TFrmListaPesquisa : public TForm {
    Q_OBJECT
public:
    TFrmListaPesquisa(TFDConnection* conexao, const QString& nome, const QString& titulo,
                      const QString& campoCodigo, const QString& campoNome, QWidget* parent);
    ~TFrmListaPesquisa() override;

    // The current row's code and name ("" when the list is empty).
    QString Codigo() const;
    QString Nome() const;
    int Linhas() const;
    // Closes the list, gives it the statement and opens it again.
    void Reabre(const QString& sql);
    TFDQuery& Lista() const { return *lista_; }
    QTableView* gridpesquisa = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* btncancel = nullptr;

protected:
    QWidget* barra_ = nullptr;

private:
    std::unique_ptr<TFDQuery> lista_;
    DataSetModel* modelo_ = nullptr;
    QString campoCodigo_, campoNome_;
};

// Entities; its include button opens the entity register (entry "TFrmEmpresa") for a user
// whose include right for "actEntidadesContabeis" allows it.
class TFrmPesquisaEmpresa : public TFrmListaPesquisa {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(TFDConnection* conexao, QWidget* parent = nullptr);
    QPushButton* BtnIncluir = nullptr;
    void BtnIncluirClick();
};

// Entity groups.
class TFLocalizaEmpGrupo : public TFrmListaPesquisa {
    Q_OBJECT
public:
    explicit TFLocalizaEmpGrupo(TFDConnection* conexao, QWidget* parent = nullptr);
};

} // namespace zalp::registers
