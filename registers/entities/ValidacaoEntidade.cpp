/*
 * Limits a report filter form to the codes the current user is granted: it builds the grant
 * queries and hooks the form's edits and buttons to them. Validar does the hooking from the
 * widgets set so far, so the setters must run first. From then on focus events go through
 * eventFilter to a Verifica method and on to verifica, which runs the query and falls back to the
 * picker in localiza, while button clicks reach that picker through the Pesquisa methods.
 * ConfirmaImpressao is the last check before printing. The widgets are held as QPointers, so one
 * that is destroyed reads as null.
 */
#include "registers/entities/ValidacaoEntidade.h"

#include "common/Mensagens.h"
#include "common/SqlTexto.h"
#include "registers/entities/Pesquisas.h"
#include "security/BancoConexao.h"
#include "security/Permissao.h"

#include <QEvent>

namespace zalp::registers {
namespace {

using security::TPermissaoUsuarioUtils;

// Reads the user key as a 64-bit integer and prints it back, so only an integer literal enters the
// SQL text. " 42 " gives 42; an empty or non-numeric key gives -1.
QString chave() {
    bool ok = false;
    const qint64 n = TPermissaoUsuarioUtils::getPK_SENHA().trimmed().toLongLong(&ok);
    return QString::number(ok ? n : -1);
}

enum { kEntidade, kGrupo, kLocal };

} // namespace

// EXISTS keeps one row for a TABEMPRESA record even when PERMISSAO repeats the grant. The column
// names EMPRESA and NOME are looked up by VerificaEntidade, so a rename here must be made there
// too.
QString SQLEntidades() {
    return QStringLiteral(" SELECT EMPRESA, NOME FROM TABEMPRESA T  WHERE EXISTS(SELECT OPCAO "
                          "FROM PERMISSAO P  WHERE P.FK_SENHA = ") +
           chave() + QStringLiteral(" AND P.MODULO = ") +
           QuotedStr(TPermissaoUsuarioUtils::getModuloEnt()) +
           QStringLiteral(" AND T.EMPRESA = P.OPCAO) ") + QStringLiteral(" ORDER BY T.EMPRESA ");
}

QString SQLGrupos() {
    return QStringLiteral(" SELECT GRUPO, DESCRICAO FROM TABEMPGRUPO T  WHERE EXISTS(SELECT OPCAO "
                          "FROM PERMISSAO P WHERE  P.FK_SENHA = ") +
           chave() + QStringLiteral(" AND ") + QStringLiteral(" P.MODULO = ") +
           QuotedStr(TPermissaoUsuarioUtils::getModuloGrupoEnt()) +
           QStringLiteral(" AND T.GRUPO = P.OPCAO) ") + QStringLiteral(" ORDER BY T.GRUPO ");
}

// DESORC is joined so that FiltraEntidades can filter on B.EMPRESA. The join can repeat a unit
// once per matching DESORC row, which DISTINCT folds back. NOME_UNIDADE is the name column that
// VerificaLocal reads.
QString SQLLocais() {
    return QStringLiteral(" SELECT DISTINCT A.CODLO, A.CODLO AS CODIGO, A.NOME AS NOME_UNIDADE, "
                          "A.NOME, A.NOME AS DESCRICAO  FROM TABUNIDADE A  INNER JOIN DESORC B ON "
                          "B.CODLO = A.CODLO  WHERE EXISTS(SELECT OPCAO FROM PERMISSAO P WHERE  "
                          "P.FK_SENHA = ") +
           chave() + QStringLiteral(" AND ") + QStringLiteral(" P.MODULO = ") +
           QuotedStr(TPermissaoUsuarioUtils::getModuloUni()) +
           QStringLiteral(" AND A.CODLO = P.OPCAO) ") +
           TPermissaoUsuarioUtils::FiltraEntidades(QStringLiteral("B.EMPRESA"), {},
                                                   QStringLiteral("AND")) +
           QStringLiteral(" ORDER BY A.CODLO ");
}

std::shared_ptr<TValidationEntity> TValidationEntity::New(TFDConnection* conexao) {
    return std::make_shared<TValidationEntity>(conexao);
}

TValidationEntity::TValidationEntity(TFDConnection* conexao) : conexao_(conexao) {
    ExibePesquisa = [](TFrmListaPesquisa& p) { return p.ShowModal() == mrOk; };
}

void TValidationEntity::liga(QLineEdit* e, QAbstractButton* b,
                             void (TValidationEntity::*pesquisa)()) {
    if (e)
        e->installEventFilter(this);
    if (b) {
        // The form's own search replaced by the picker of granted codes.
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        // With this as context, Qt drops the connection when the validator is destroyed. Since the
        // old connections were just removed, a second Validar leaves one handler, not two.
        connect(b, &QAbstractButton::clicked, this, [this, pesquisa] { (this->*pesquisa)(); });
    }
}

void TValidationEntity::Validar() {
    if (labelAviso_) {
        // Restarts the text, so a repeated Validar does not append the same kinds twice.
        labelAviso_->setText(QStringLiteral("Usuário com restrições de "));
        labelAviso_->setVisible(false);
    }
    security::BancoConexao banco(conexao_);
    const QString pk = TPermissaoUsuarioUtils::getPK_SENHA().trimmed();
    if (TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABEMPRESA"))) {
        liga(editEntidade_, buttonEntidade_, &TValidationEntity::PesquisaEntidade);
        if (labelAviso_ && !pk.isEmpty() && !banco.Abre(SQLEntidades()).isEmpty()) {
            labelAviso_->setText(labelAviso_->text() + QStringLiteral(" \"Acesso as Entidades\" "));
            labelAviso_->setVisible(true);
        }
    }
    if (TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABEMPGRUPO")))
        liga(editGrupo_, buttonGrupo_, &TValidationEntity::PesquisaGrupo);
    if (TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABUNIDADE"))) {
        liga(editLocal_, buttonLocal_, &TValidationEntity::PesquisaLocal);
        if (labelAviso_ && !pk.isEmpty() && !TPermissaoUsuarioUtils::getModuloUni().isEmpty() &&
            !banco.Abre(SQLLocais()).isEmpty()) {
            labelAviso_->setText(labelAviso_->text() +
                                 QStringLiteral(" \" Acesso ás Unidades Orçamentárias\" "));
            labelAviso_->setVisible(true);
        }
    }
}

// Returns the base result, so the edit still handles its own focus event. verificando_ blocks
// re-entry: the message box and picker opened by verifica move the focus themselves, and the
// resulting FocusOut and FocusIn would start the check again.
bool TValidationEntity::eventFilter(QObject* o, QEvent* e) {
    if (!verificando_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        if (o == editEntidade_)
            VerificaEntidade();
        else if (o == editGrupo_)
            VerificaGrupo();
        else if (o == editLocal_)
            VerificaLocal();
    }
    return QObject::eventFilter(o, e);
}

// Compares as numbers, so a typed 007 matches a granted 7.
bool TValidationEntity::contem(const QString& sql, const QString& campo, const QString& codigo) {
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        return false; // a code that is not a number names no entity
    for (const security::Linha& l : security::BancoConexao(conexao_).Abre(sql))
        if (l.value(campo).toLongLong() == n)
            return true;
    return false;
}

// Looks the typed code up in the grant query. A match fills the label; no match shows the message
// and puts the picked pair in its place. An empty edit returns early and leaves the label as it
// was.
void TValidationEntity::verifica(QLineEdit* edit, QLabel* label, const QString& sql,
                                 const QString& campo, const QString& campoNome,
                                 const QString& mensagem,
                                 const std::function<std::pair<QString, QString>()>& escolhe) {
    if (!edit || edit->text().trimmed().isEmpty())
        return;
    verificando_ = true;
    const QString codigo = edit->text().trimmed();
    bool achou = false;
    bool ok = false;
    // Text that is not a number skips the query and is treated as not found.
    const qint64 n = codigo.toLongLong(&ok);
    if (ok)
        for (const security::Linha& l : security::BancoConexao(conexao_).Abre(sql))
            if (l.value(campo).toLongLong() == n) {
                achou = true;
                if (label)
                    label->setText(l.value(campoNome).toString());
                break;
            }
    if (!achou) {
        ExibeMensagem(mensagem, mtInformation, mbOK);
        // A cancelled picker gives an empty pair, so the refused code is wiped rather than left in
        // the edit.
        const auto [c, nome] = escolhe();
        edit->setText(c);
        if (label)
            label->setText(nome);
        // Done while verificando_ is still set, so the FocusIn it raises is not checked.
        edit->setFocus();
    }
    verificando_ = false;
}

std::pair<QString, QString> TValidationEntity::localiza(int tipo) {
    std::unique_ptr<TFrmListaPesquisa> p;
    if (tipo == kEntidade) {
        auto* e = new TFrmPesquisaEmpresa(conexao_);
        p.reset(e);
    } else if (tipo == kGrupo) {
        p = std::make_unique<TFLocalizaEmpGrupo>(conexao_);
    } else {
        p = std::make_unique<TFrmListaPesquisa>(
            conexao_, QStringLiteral("frmpesquisa"), QStringLiteral("   PESQUISA DE LOCAIS"),
            QStringLiteral("CODLO"), QStringLiteral("NOME_UNIDADE"), nullptr);
        p->Reabre(SQLLocais());
    }
    if (!ExibePesquisa(*p))
        return {};
    return {p->Codigo(), p->Nome()};
}

void TValidationEntity::VerificaEntidade() {
    verifica(editEntidade_, labelEntidade_, SQLEntidades(), QStringLiteral("EMPRESA"),
             QStringLiteral("NOME"),
             QStringLiteral(">> ATENÇÃO <<\r\rUsuário não tem acesso à Entidade informada!"),
             [this] { return localiza(kEntidade); });
}

void TValidationEntity::VerificaGrupo() {
    // Chooses the wording only; the query is the same either way.
    const bool restrito = TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABEMPGRUPO"));
    verifica(editGrupo_, labelGrupo_, SQLGrupos(), QStringLiteral("GRUPO"),
             QStringLiteral("DESCRICAO"),
             restrito ? QStringLiteral(">> ATENÇÃO <<\r\rUsuário não tem acesso ao Grupo de "
                                       "Entidades informada!")
                      : QStringLiteral("Grupo de Entidades não Localizado!"),
             [this] { return localiza(kGrupo); });
}

void TValidationEntity::VerificaLocal() {
    const bool restrito = TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABUNIDADE"));
    verifica(editLocal_, labelLocal_, SQLLocais(), QStringLiteral("CODLO"),
             QStringLiteral("NOME_UNIDADE"),
             restrito
                 ? QStringLiteral(">> ATENÇÃO <<\r\rUsuário não tem acesso ao Local informado!")
                 : QStringLiteral("Local não Localizado!"),
             [this] { return localiza(kLocal); });
}

void TValidationEntity::PesquisaEntidade() {
    const auto [c, n] = localiza(kEntidade);
    if (editEntidade_) {
        editEntidade_->setText(c);
        // If the edit gains focus here, the filter sees FocusIn with verificando_ clear and checks
        // the picked code at once; after a cancel the edit is empty and the check returns early.
        editEntidade_->setFocus();
    }
    if (labelEntidade_)
        labelEntidade_->setText(n);
}

void TValidationEntity::PesquisaGrupo() {
    const auto [c, n] = localiza(kGrupo);
    if (editGrupo_) {
        editGrupo_->setText(c);
        editGrupo_->setFocus();
    }
    if (labelGrupo_)
        labelGrupo_->setText(n);
}

void TValidationEntity::PesquisaLocal() {
    const auto [c, n] = localiza(kLocal);
    if (editLocal_) {
        editLocal_->setText(c);
        editLocal_->setFocus();
    }
    if (labelLocal_)
        labelLocal_->setText(n);
}

// A missing edit or an inactive TABEMPRESA restriction lets the report run. Otherwise, with grants
// 3 and 7, a typed 7 returns true, while 8 or abc returns false with no message from here.
bool TValidationEntity::ConfirmaImpressao() {
    if (!editEntidade_ || !TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABEMPRESA")))
        return true;
    if (editEntidade_->text().trimmed().isEmpty()) {
        ExibeMensagem(QStringLiteral(">> ATENÇÃO <<\r\rUsuário com acesso restrito às Entidades: "
                                     "informe a Entidade do relatório!"),
                      mtInformation, mbOK);
        PesquisaEntidade();
        if (editEntidade_->text().trimmed().isEmpty())
            return false;
    }
    return contem(SQLEntidades(), QStringLiteral("EMPRESA"), editEntidade_->text());
}

} // namespace zalp::registers
