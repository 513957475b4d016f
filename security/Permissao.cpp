/*
 * Decides what the session's user may see or change, and builds SQL fragments that limit other
 * queries to the granted entities and units. It all rests on one process-wide Sessao, so
 * DefineSessao must come first and supply a database. Users with all rights pass the checks before
 * any query; for the others the code finds their SENHA key, asks whether restrictions apply, and
 * then reads the PERMISSAO rows. The filter builders return text for the caller's own statement,
 * an empty text meaning no restriction.
 */
#include "security/Permissao.h"

#include "common/Criptografa.h"
#include "common/SqlTexto.h"
#include "common/Texto.h"
#include "core/Config.h"
#include "core/Regras.h"

namespace zalp::security {
namespace {

Sessao& sessao() {
    static Sessao s;
    return s;
}

std::function<void(const QString&)>& avisoUnidades() {
    static std::function<void(const QString&)> f;
    return f;
}

// Turns a session without a database into an exception with a readable message, where using the
// null pointer would crash.
IBanco& banco() {
    IBanco* b = sessao().banco;
    if (!b)
        throw std::runtime_error("Conexão com o banco de dados não disponível.");
    return *b;
}

// A statement without rows, or with a null value, counts as 0.
qint64 conta(const QString& sql, const QVariantMap& p = {}) {
    return banco().Valor(sql, p).toLongLong();
}

// The key as it goes into a statement: the integer read from SENHA, or -1 (matches no row)
// for a user without a SENHA row, so the statement is never malformed.
QString chaveSql() {
    // Looked up again at each call, so a new session takes effect at once. "17" gives 17, and the
    // empty key of a user with all rights gives -1.
    const QString k = TPermissaoUsuarioUtils::getPK_SENHA().trimmed();
    bool ok = false;
    const qint64 n = k.toLongLong(&ok);
    return QString::number(ok ? n : -1);
}

// A function supplied by the session takes precedence over the built-in scrambler. Either may
// throw; ChaveUsuario catches that and goes on with the handed-over key.
QString criptoCodigo(const QString& codigo) {
    if (sessao().cripto)
        return sessao().cripto(codigo);
    TEvCriptografa c;
    c.setText(codigo);
    return c.CriptoHex();
}

// Shared procedure of the four option checks; coluna is CAD, INC, ALT or EXC.
bool podeOpcao(const QString& actionName, const char* coluna) {
    // The tests that need no database come first, since PermissaoAtivada runs a query. When the
    // module has no PERMISSAO rows at all, every option is open.
    if (UsuarioTodosDireitos() || actionName.isEmpty() ||
        !TPermissaoUsuarioUtils::PermissaoAtivada(QString()))
        return true;
    const QString sql =
        QStringLiteral(" SELECT FIRST 1 P.OPCAO, P.INC, P.ALT, P.EXC, P.CAD FROM "
                       "PERMISSAO P WHERE  TRIM(P.OPCAO) = :OPCAO AND  P.MODULO = ") +
        QuotedStr(TPermissaoUsuarioUtils::getModulo()) + QStringLiteral(" AND  P.FK_SENHA = ") +
        chaveSql() + FiltraDB(QStringLiteral("P"), QStringLiteral("AND"));
    const QList<Linha> l = banco().Abre(sql, {{QStringLiteral("OPCAO"), actionName.trimmed()}});
    // Options are open unless closed: a missing row or an empty column grants the right, and so
    // does "S". A row with INC = "N" refuses only inclusion.
    if (l.isEmpty())
        return true;
    const QString v = l.first().value(QString::fromLatin1(coluna)).toString();
    return v.isEmpty() || v == QLatin1String("S");
}

// Here alias is the whole column expression to be tested. The parenthesis opened after IN is left
// open, so cauda must close it, optionally after one more condition on P.OPCAO.
QString filtraGrant(const QString& alias, const QString& andWhere, const QString& modulo,
                    const QString& cauda) {
    return QStringLiteral(" ") + andWhere + QStringLiteral(" ") + alias + QStringLiteral(" IN ( ") +
           QStringLiteral(" SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = ") +
           QuotedStr(modulo) + QStringLiteral(" AND P.FK_SENHA = ") + chaveSql() + cauda;
}

} // namespace

void DefineSessao(const Sessao& s) {
    sessao() = s;
}

const Sessao& SessaoAtual() {
    return sessao();
}

void DefineAvisoUnidades(std::function<void(const QString&)> aviso) {
    avisoUnidades() = std::move(aviso);
}

bool LeModoDesenvolvedor() {
    const TIniFile ini = core::ZalpIni();
    return ini.ReadString(QStringLiteral("ZALP"), QStringLiteral("MODO_DESENVOLVEDOR"), {}) ==
           QLatin1String("S");
}

// Both flags are required; the ini setting has no effect unless the session is also marked as
// design.
bool ChaveDesenvolvedor(const Sessao& s) {
    return s.design && s.modoDesenvolvedor;
}

// The comparison is case-sensitive: "MASTER" matches and "master" does not.
bool UsuarioTodosDireitos(const Sessao& s) {
    return s.login == QLatin1String("MASTER") || s.login.startsWith(QLatin1Char('@')) ||
           ChaveDesenvolvedor(s);
}

bool UsuarioTodosDireitos() {
    return UsuarioTodosDireitos(sessao());
}

QString FiltraDB(const QString& alias, const QString& palavra) {
    return core::FiltraDBTexto(alias, palavra, sessao().db);
}

// Users with all rights get no key, as no PERMISSAO row limits them. ChaveUsuario makes no such
// exception and looks the key up for anyone.
QString TPermissaoUsuarioUtils::getPK_SENHA() {
    if (UsuarioTodosDireitos())
        return {};
    return ChaveUsuario();
}

// Finds the user's SENHA key in two steps: first by the scrambled user code, then by the key in
// the session. Both lookups are limited to the session's entity, and an empty result means that
// neither found a row.
QString ChaveUsuario() {
    const Sessao& s = sessao();
    QString cripto;
    try {
        cripto = criptoCodigo(s.codigo);
    } catch (const std::exception&) {
        cripto.clear(); // no scrambler key on this installation: the handed-over key below
    }
    // An empty scrambled code skips the first query, so it cannot match a SENHA row whose CODIGO
    // is empty.
    if (!cripto.isEmpty()) {
        const QVariant v = banco().Valor(
            QStringLiteral(" SELECT FIRST 1 S.PK_SENHA FROM SENHA S  WHERE S.CODIGO = :CODIGO") +
                FiltraDB(QStringLiteral("S"), QStringLiteral("AND")),
            {{QStringLiteral("CODIGO"), cripto}});
        if (!v.isNull())
            return QString::number(v.toLongLong());
    }
    // The launcher hands the SENHA key over as well; it counts only when that row exists.
    bool ok = false;
    // A handed-over key that is not a whole number ends the search without a query.
    const qint64 pk = s.pkSenha.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    const QVariant v = banco().Valor(
        QStringLiteral(" SELECT FIRST 1 S.PK_SENHA FROM SENHA S  WHERE S.PK_SENHA = :PK") +
            FiltraDB(QStringLiteral("S"), QStringLiteral("AND")),
        {{QStringLiteral("PK"), pk}});
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// Tells whether restrictions are in force, not whether the user has a right. An empty name asks
// about the current module for all users together; the three known tables are judged by this
// user's own grants.
bool TPermissaoUsuarioUtils::PermissaoAtivada(const QString& tabela) {
    if (UsuarioTodosDireitos())
        return false;
    QString contaItens, modulo;
    if (tabela == QLatin1String("TABUNIDADE")) {
        contaItens = QStringLiteral("SELECT COUNT(PK_TABUNIDADE) FROM TABUNIDADE ");
        modulo = getModuloUni();
    } else if (tabela == QLatin1String("TABEMPRESA")) {
        contaItens = QStringLiteral("SELECT COUNT(EMPRESA) FROM TABEMPRESA ");
        modulo = getModuloEnt();
    } else if (tabela == QLatin1String("TABEMPGRUPO")) {
        contaItens = QStringLiteral("SELECT COUNT(GRUPO) FROM TABEMPGRUPO ");
        modulo = getModuloGrupoEnt();
    } else if (tabela.isEmpty()) {
        return conta(QStringLiteral("SELECT COUNT(*) FROM PERMISSAO P WHERE MODULO = ") +
                     QuotedStr(getModulo()) +
                     FiltraDB(QStringLiteral("P"), QStringLiteral("AND"))) != 0;
    } else {
        // An unknown table counts as unrestricted.
        return false;
    }
    // Both counts carry the entity filter, because they are compared with each other. contaItens
    // has no condition yet, so here the filter has to bring its own WHERE.
    const qint64 a = conta(contaItens + FiltraDB({}, QStringLiteral("WHERE")));
    const qint64 b = conta(QStringLiteral(" SELECT COUNT(P.PK_PERMISSAO) FROM PERMISSAO P  WHERE  "
                                          "P.MODULO = ") +
                           QuotedStr(modulo) + QStringLiteral(" AND P.FK_SENHA = ") + chaveSql() +
                           FiltraDB(QStringLiteral("P"), QStringLiteral("AND")));
    // With 10 units, 3 grants give true, while 10 grants give false because nothing is held back.
    // No grants also give false: a user without any rows is not limited.
    return b != 0 && a != b;
}

QString TPermissaoUsuarioUtils::FiltraEntidades(const QString& alias, const QString& entidade,
                                                const QString& andWhere) {
    if (UsuarioTodosDireitos() || !PermissaoAtivada(QStringLiteral("TABEMPRESA")))
        return {};
    if (!entidade.trimmed().isEmpty()) {
        // Only the digits of the code reach the text; a code without any digit matches no
        // entity instead of leaving the comparison without its right-hand side.
        QString d = SomenteNumeros(entidade);
        if (d.isEmpty())
            d = QStringLiteral("NULL");
        // The grant is still looked up in PERMISSAO, so the caller's query finds the entity only
        // when the user holds it. "12" adds AND P.OPCAO = 12.
        return filtraGrant(alias, andWhere, getModuloEnt(),
                           QStringLiteral(" AND P.OPCAO = ") + d + QStringLiteral(") "));
    }
    return filtraGrant(alias, andWhere, getModuloEnt(), QStringLiteral(" ) "));
}

QString TPermissaoUsuarioUtils::FiltraUnidades(const QString& alias, const QString& codLo,
                                               const QString& andWhere) {
    if (UsuarioTodosDireitos() || !PermissaoAtivada(QStringLiteral("TABUNIDADE")))
        return {};
    // Codes are matched by their leading digits: "02.05" becomes LIKE '0205%', which takes in the
    // granted units below that code.
    if (!codLo.trimmed().isEmpty())
        return filtraGrant(alias, andWhere, getModuloUni(),
                           QStringLiteral(" AND P.OPCAO LIKE ") +
                               QuotedStr(SomenteNumeros(codLo) + QLatin1Char('%')) +
                               QStringLiteral(") "));
    return filtraGrant(alias, andWhere, getModuloUni(), QStringLiteral(" ) "));
}

// Viewing is governed by the CAD column; the other three rights have a column of their own.
bool TPermissaoUser::PodeVisualizar(const QString& a) {
    return podeOpcao(a, "CAD");
}
bool TPermissaoUser::PodeIncluir(const QString& a) {
    return podeOpcao(a, "INC");
}
bool TPermissaoUser::PodeAlterar(const QString& a) {
    return podeOpcao(a, "ALT");
}
bool TPermissaoUser::PodeExcluir(const QString& a) {
    return podeOpcao(a, "EXC");
}

// Returns true when the report must be limited, with the condition in filtro. In every other case
// filtro is left empty, so text from an earlier call cannot linger.
bool TPermissaoUser::PermissaoUnidadeOrc(const QString& alias, QString& filtro, bool alerta) {
    filtro.clear();
    if (UsuarioTodosDireitos())
        return false;
    bool ok = false;
    // Takes the key directly from the session, without the SENHA lookup made by ChaveUsuario. Text
    // that is not a number becomes -1.
    const qint64 k = sessao().pkSenha.trimmed().toLongLong(&ok);
    const QString chave = QString::number(ok ? k : -1);
    // CADCLI only supplies a row to hang the three subqueries on, so reading the first row is
    // enough.
    const QList<Linha> l = banco().Abre(
        QStringLiteral(" SELECT     (SELECT COUNT(*) FROM TABUNIDADE) AS TOT,    (SELECT COUNT(*) "
                       "FROM PERMISSAO WHERE FK_SENHA = ") +
        chave + QStringLiteral(" AND MODULO = 'CONTAS_UNI') AS TOT_PER, ") +
        // Each option goes into the list as a quoted literal with its own quotes doubled, so
        // the filter stays one well-formed IN list whatever the option text holds.
        QStringLiteral("   (SELECT LIST('''' || REPLACE(OPCAO, '''', '''''') || '''', ', ') AS "
                       "UND FROM PERMISSAO p WHERE p.FK_SENHA = ") +
        chave + QStringLiteral(" AND MODULO = 'CONTAS_UNI') AS UND ") +
        QStringLiteral(" FROM CADCLI "));
    if (l.isEmpty())
        return false;
    const qint64 tot = l.first().value(QStringLiteral("TOT")).toLongLong();
    const qint64 totPer = l.first().value(QStringLiteral("TOT_PER")).toLongLong();
    // With 8 units and 3 grants, alias "F.CODLO" gives F.CODLO IN ('0201', '0202', '0301'). At
    // least one grant is required, which also keeps the IN list from being empty.
    if (totPer >= 1 && tot != totPer) {
        filtro = alias + QStringLiteral(" IN (") +
                 l.first().value(QStringLiteral("UND")).toString() + QStringLiteral(")");
        // The message is optional, but the limit is not: filtro and the true result are returned
        // either way.
        if (alerta && avisoUnidades())
            avisoUnidades()(QStringLiteral("Usuário não possui permissão a todas às Unidades "
                                           "Orçamentárias!\rRelatório será visualizado apenas com "
                                           "as fichas das unidades permetidas."));
        return true;
    }
    return false;
}

// A blank andWhere is kept as it is, so the condition can also open a clause the caller has
// already begun.
QString FiltraUnidadesOrgao(const QString& campo, const QString& orgao, const QString& andWhere) {
    const QString aw = andWhere.trimmed().isEmpty()
                           ? andWhere
                           : QStringLiteral(" ") + andWhere + QStringLiteral(" ");
    const QString digitos = SomenteNumeros(orgao);
    if (!UsuarioTodosDireitos() &&
        TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABUNIDADE"))) {
        // The usual LIKE is turned round: the granted codes are joined into one text such as
        // "0201,0202", and the column's value is searched for inside it. Digits in orgao first
        // narrow that list to the codes beginning with them.
        QString s = aw + QStringLiteral(" ( ") +
                    QStringLiteral("   SELECT LIST(P.OPCAO,',') FROM PERMISSAO P ");
        if (!digitos.isEmpty())
            s += QStringLiteral("   WHERE P.OPCAO LIKE ") + QuotedStr(digitos + QLatin1Char('%')) +
                 QStringLiteral("   AND P.MODULO = ");
        else
            s += QStringLiteral("   WHERE P.MODULO = ");
        s += QuotedStr(TPermissaoUsuarioUtils::getModuloUni()) +
             QStringLiteral(" AND P.FK_SENHA = ") + chaveSql() +
             QStringLiteral(" ) LIKE '%'  || ") + campo + QStringLiteral(" ||  '%'  ");
        return s;
    }
    // A user without unit limits still gets the narrowing by orgao: "02" with "AND" gives AND
    // F.CODLO LIKE '02%' for the field F.CODLO.
    if (!digitos.isEmpty())
        return aw + campo + QStringLiteral(" LIKE ") + QuotedStr(digitos + QLatin1Char('%')) +
               QStringLiteral(" ");
    return {};
}

// Asks whether at least one unit begins with the digits of codigo. A code without digits counts as
// found, with no query made.
bool ExisteUnidadePermitida(const QString& codigo) {
    const QString digitos = SomenteNumeros(codigo);
    if (UsuarioTodosDireitos() || digitos.isEmpty())
        return true;
    const QVariantMap p{{QStringLiteral("CODIGO"), digitos + QLatin1Char('%')}};
    QList<Linha> l;
    // A limited user is checked against the grants, anyone else against TABUNIDADE, so an
    // unrestricted user also gets false for a code that no unit begins with. Both statements bind
    // the same :CODIGO, for example "0201%" for "02.01".
    if (TPermissaoUsuarioUtils::PermissaoAtivada(QStringLiteral("TABUNIDADE")))
        l = banco().Abre(QStringLiteral("SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = ") +
                             QuotedStr(TPermissaoUsuarioUtils::getModuloUni()) +
                             QStringLiteral(" AND P.FK_SENHA = ") + chaveSql() +
                             QStringLiteral(" AND P.OPCAO LIKE :CODIGO") +
                             FiltraDB(QStringLiteral("P"), QStringLiteral("AND")),
                         p);
    else
        l = banco().Abre(
            QStringLiteral("SELECT T.CODLO FROM TABUNIDADE T WHERE T.CODLO LIKE :CODIGO") +
                FiltraDB(QStringLiteral("T"), QStringLiteral("AND")),
            p);
    return !l.isEmpty();
}

} // namespace zalp::security
