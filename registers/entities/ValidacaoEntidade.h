#pragma once
// Makes a report filter form respect the user's entity, entity-group and budget-unit grants:
// for each restricted kind the typed code is checked against the grants when its edit is
// entered or left, the search button opens a picker of the granted codes only, and a warning
// label says which kinds are restricted.
//
//   validacao_ = TValidationEntity::New(conexao);   // kept for the form's whole life
//   validacao_->EditEntidade(edtEmpresa).LabelEntidade(lblEmpresa)
//       .ButtonEntidade(btnEmpresa).LabelAviso(lblAviso).Validar();
//   ...
//   if (!validacao_->ConfirmaImpressao()) return;   // before the report runs

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace zalp {
class TFDConnection;
}

namespace zalp::registers {

class TFrmListaPesquisa;

QString SQLEntidades();
QString SQLGrupos();
QString SQLLocais();

class TValidationEntity : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<TValidationEntity> New(TFDConnection* conexao);
    explicit TValidationEntity(TFDConnection* conexao);

    TValidationEntity& EditEntidade(QLineEdit* c) {
        editEntidade_ = c;
        return *this;
    }
    TValidationEntity& LabelEntidade(QLabel* c) {
        labelEntidade_ = c;
        return *this;
    }
    TValidationEntity& EditGrupoEntidade(QLineEdit* c) {
        editGrupo_ = c;
        return *this;
    }
    TValidationEntity& LabelGrupoEntidade(QLabel* c) {
        labelGrupo_ = c;
        return *this;
    }
    TValidationEntity& EditLocal(QLineEdit* c) {
        editLocal_ = c;
        return *this;
    }
    TValidationEntity& LabelLocal(QLabel* c) {
        labelLocal_ = c;
        return *this;
    }
    TValidationEntity& ButtonEntidade(QAbstractButton* c) {
        buttonEntidade_ = c;
        return *this;
    }
    TValidationEntity& ButtonGrupo(QAbstractButton* c) {
        buttonGrupo_ = c;
        return *this;
    }
    TValidationEntity& ButtonLocal(QAbstractButton* c) {
        buttonLocal_ = c;
        return *this;
    }
    TValidationEntity& LabelAviso(QLabel* c) {
        labelAviso_ = c;
        return *this;
    }
    void Validar();

    // Before the report runs: a user restricted to some entities must name one of them; an
    // empty entity box would otherwise print every entity.
    bool ConfirmaImpressao();

    void VerificaEntidade();
    void VerificaGrupo();
    void VerificaLocal();
    void PesquisaEntidade();
    void PesquisaGrupo();
    void PesquisaLocal();

    // Shows a picker modally; true when the user confirmed. Tests replace it.
    std::function<bool(TFrmListaPesquisa&)> ExibePesquisa;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool contem(const QString& sql, const QString& campo, const QString& codigo);
    void verifica(QLineEdit* edit, QLabel* label, const QString& sql, const QString& campo,
                  const QString& campoNome, const QString& mensagem,
                  const std::function<std::pair<QString, QString>()>& localiza);
    std::pair<QString, QString> localiza(int tipo);
    void liga(QLineEdit* e, QAbstractButton* b, void (TValidationEntity::*pesquisa)());

    TFDConnection* conexao_;
    QPointer<QLineEdit> editEntidade_, editGrupo_, editLocal_;
    QPointer<QLabel> labelEntidade_, labelGrupo_, labelLocal_, labelAviso_;
    QPointer<QAbstractButton> buttonEntidade_, buttonGrupo_, buttonLocal_;
    bool verificando_ = false;
};

} // namespace zalp::registers
