/*
 * Builds the statements of three look-up lists and applies one option's stored rights to a form's
 * controls. A list statement is the plain SELECT unless PermissaoAtivada reports its table as
 * restricted; then an EXISTS on PERMISSAO for the user's key is appended. Execute hands the
 * statements to the list functions first and sets the visibility of the controls last, so the
 * setters have to run before it.
 */
#include "security/UserPermission.h"

#include "common/SqlTexto.h"
#include "security/Permissao.h"

namespace zalp::security {
namespace {

// Turns the key text into a number and back, so " 42 " gives 42, and an empty or non-numeric key
// gives -1. The result can be joined to SQL unquoted, and the statement stays well formed without
// a key.
QString chave() {
    bool ok = false;
    const qint64 n = TPermissaoUsuarioUtils::getPK_SENHA().trimmed().toLongLong(&ok);
    return QString::number(ok ? n : -1);
}

// The result starts with WHERE, so the base statement must not have one. ligacao ties the outer
// alias T to the grant row P.
QString existe(const QString& modulo, const QString& ligacao) {
    return QStringLiteral("WHERE EXISTS(SELECT OPCAO FROM PERMISSAO P              WHERE "
                          "P.FK_SENHA    = ") +
           chave() + QStringLiteral("                   AND P.MODULO  = ") + QuotedStr(modulo) +
           QStringLiteral("                   AND ") + ligacao + QStringLiteral(") ");
}

} // namespace

QString SqlListaEmpresas() {
    const QString base = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA T");
    if (!TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABEMPRESA")))
        return base;
    return base + QLatin1Char(' ') +
           existe(TPermissaoUsuarioUtils::getModuloEnt(), QStringLiteral("T.EMPRESA = P.OPCAO"));
}

QString SqlListaGrupos() {
    const QString base = QStringLiteral("SELECT GRUPO, DESCRICAO FROM TABEMPGRUPO T");
    if (!TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABEMPGRUPO")))
        return base;
    return base + QLatin1Char(' ') +
           existe(TPermissaoUsuarioUtils::getModuloGrupoEnt(), QStringLiteral("T.GRUPO = P.OPCAO"));
}

// The join keeps only units that occur in DESORC, and DISTINCT folds the repeats it causes. This
// base already ends in a space, so none is added before the EXISTS.
QString SqlListaUnidades() {
    const QString base = QStringLiteral("SELECT DISTINCT T.CODLO, T.NOME AS NOME_UNIDADE FROM "
                                        "TABUNIDADE T INNER JOIN DESORC B on B.CODLO = T.CODLO ");
    if (!TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABUNIDADE")))
        return base;
    return base +
           existe(TPermissaoUsuarioUtils::getModuloUni(), QStringLiteral("T.CODLO = P.OPCAO"));
}

std::shared_ptr<TUserPermission> TUserPermission::New() {
    return std::make_shared<TUserPermission>();
}

TUserPermission& TUserPermission::Execute(bool) {
    // A form supplies only the lists it has; an unset function is skipped.
    if (empresa_)
        empresa_(SqlListaEmpresas());
    if (grupo_)
        grupo_(SqlListaGrupos());
    if (local_)
        local_(SqlListaUnidades());

    if (TPermissaoUsuarioUtils::PermissaoAtivada(QString())) {
        const QList<Linha> l = SessaoAtual().banco->Abre(
            QStringLiteral(" SELECT CODIGO, INC, ALT, EXC FROM PERMISSAO P WHERE  P.FK_SENHA = ") +
                chave() + QStringLiteral("   AND  P.OPCAO  = :OPCAO AND  P.MODULO = ") +
                QuotedStr(TPermissaoUsuarioUtils::getModulo()),
            {{QStringLiteral("OPCAO"), actionName_}});
        // An option without a row leaves the controls with the visibility they had.
        if (!l.isEmpty()) {
            const Linha& r = l.first();
            auto mostra = [&](QWidget* w, const char* col) {
                if (w)
                    w->setVisible(r.value(QString::fromLatin1(col)).toString() ==
                                  QLatin1String("S"));
            };
            mostra(insert_, "INC");
            mostra(update_, "ALT");
            mostra(delete_, "EXC");
        }
    } else {
        // Without restriction the controls are shown explicitly, which undoes an earlier hiding.
        for (QWidget* w : {insert_.data(), update_.data(), delete_.data()})
            if (w)
                w->setVisible(true);
    }
    return *this;
}

} // namespace zalp::security
