/*
 * Checks a typed code against its lookup table when the user leaves the edit. The public methods
 * choose the table, key and name columns; padrao() carries the plain cases, while the prefix and
 * two-part lookups call procura() themselves. Connection and entity come from one shared setting,
 * or else from the main data module, and are read anew at each lookup.
 */
#include "registers/Validacao.h"

#include "common/Texto.h"
#include "core/Avisos.h"
#include "core/Dm.h"
#include "platform/data/Connection.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace zalp::registers {

namespace {

TFDConnection* gConexao = nullptr;
// Read only while gConexao is set; a negative value means that lookups are not limited to one
// entity.
int gDb = -1;

TFDConnection& conexao() {
    if (gConexao)
        return *gConexao;
    if (core::DM && core::DM->Conexao)
        return *core::DM->Conexao;
    throw std::runtime_error("Sem conexão com o banco de dados");
}

// Follows the same precedence as conexao(), so that the entity number belongs to the connection
// being queried. Without a data module it gives -1, which drops the entity condition.
int db() {
    if (gConexao)
        return gDb;
    return core::DM ? core::DM->Cadcli().DB() : -1;
}

// Typed values longer than a column are compared through a wide cast, so that a long text is
// simply not found instead of failing.
// The name column of the first row whose key matches, or nothing when no row matches. The
// table and column names are the program's own; the code is bound.
std::optional<QString> procura(const QString& tabela, const QString& nome, const QString& condicao,
                               const QVariantMap& valores) {
    QVariantMap p = valores;
    QString sql = QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3").arg(nome, tabela, condicao);
    // The DB parameter is bound only when the statement names it; both queries below share the
    // same values and the same condition.
    if (db() >= 0) {
        sql += QStringLiteral(" AND DB = :DB");
        p.insert(QStringLiteral("DB"), db());
    }
    TFDConnection& c = conexao();
    const QVariant n = c.ExecSQLScalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2%3")
            .arg(tabela, condicao, db() >= 0 ? QStringLiteral(" AND DB = :DB") : QString()),
        p);
    // Counting first separates a missing row from a row whose name is null: the first gives
    // nullopt, the second an empty text that still counts as found.
    if (n.toInt() == 0)
        return std::nullopt;
    return c.ExecSQLScalar(sql, p).toString();
}

void pressiona(QAbstractButton* b) {
    if (b)
        b->click();
}

// The common pattern: found, the name in the label; not found, the edit and label emptied and
// the search pressed.
void padrao(QLineEdit* edit, QLabel* label, QAbstractButton* btn, const QString& tabela,
            const QString& chave, const QString& nome, bool numero = false) {
    // An empty edit is not checked at all: the label stays as it is and no search opens.
    if (!edit || edit->text().isEmpty())
        return;
    const QString texto = edit->text();
    QVariant valor = texto;
    // " 12 " becomes the number 12, while "12a" becomes a null value, which skips the query and is
    // handled as not found.
    if (numero) {
        bool ok = false;
        const int n = texto.trimmed().toInt(&ok);
        valor = ok ? QVariant(n) : QVariant();
    }
    const auto achado =
        valor.isNull() ? std::nullopt
                       : procura(tabela, nome,
                                 chave + (numero ? QStringLiteral(" = :COD")
                                                 : QStringLiteral(" = CAST(:COD AS VARCHAR(250))")),
                                 {{QStringLiteral("COD"), valor}});
    if (achado) {
        if (label)
            label->setText(*achado);
        return;
    }
    // The fields are emptied before the click because click() runs its handlers at once; clearing
    // afterwards would wipe a code the search had just filled in.
    edit->clear();
    if (label)
        label->clear();
    pressiona(btn);
}

} // namespace

// The setting is shared by all checks, and the pointer is kept without ownership, so the
// connection must stay valid until another one or null is set.
void TValidacao::DefineConexao(TFDConnection* c, int d) {
    gConexao = c;
    gDb = d;
}

void TValidacao::VALIDA_IDUSO(QLineEdit* e, QLabel* l, QAbstractButton* b, const QString&) {
    padrao(e, l, b, QStringLiteral("FONINDUSO"), QStringLiteral("FONINDUSO"),
           QStringLiteral("DESCRICAO"));
}

void TValidacao::VALIDA_FONGRUPO(QLineEdit* e, QLabel* l, QAbstractButton* b, const QString&) {
    padrao(e, l, b, QStringLiteral("FONGRUPO"), QStringLiteral("FONGRUPO"),
           QStringLiteral("FONGRUPODESC"));
}

void TValidacao::VALIDA_FONCODIGO(QLineEdit* e, QLabel* l, QAbstractButton* b, const QString&) {
    padrao(e, l, b, QStringLiteral("FONCODIGO"), QStringLiteral("FONCODIGO"),
           QStringLiteral("FONCODIGODESC"));
}

// The key is compared as an integer, so "007" finds code 7.
void TValidacao::VALIDA_FONRO(QLineEdit* e, QLabel* l, QAbstractButton* b, const QString&) {
    padrao(e, l, b, QStringLiteral("FONRO"), QStringLiteral("FONRO"), QStringLiteral("DESCRICAO"),
           true);
}

// Retorno reports more than existence: it is true only when a row is found and the typed text
// starts with "1.001". A known source typed as "1.500" therefore gives false without opening the
// search. When nothing is found the search is pressed but the edit keeps its text, unlike in the
// other checks.
void TValidacao::VALIDA_FONTE_STN(bool& Retorno, QLineEdit* e, QAbstractButton* b, const QString&) {
    Retorno = false;
    if (!e || SomenteNumeros(e->text()).isEmpty())
        return;
    const QString texto = e->text();
    const auto achado =
        procura(QStringLiteral("FONTE_STN"), QStringLiteral("FONTE_STN"),
                QStringLiteral("FONTE_STN LIKE CAST(:P AS VARCHAR(40))"),
                {{QStringLiteral("P"), TrocaEspacoPorSublinhado(texto) + QLatin1Char('%')}});
    if (achado)
        Retorno = texto.startsWith(QLatin1String("1.001"));
    else
        pressiona(b);
}

// Accepts a prefix: typing "12" is satisfied by a group "1234", and the label then shows that
// group's name while the edit keeps "12". Only a prefix without a match brings the notice, which
// has to be built from texto or shown before the edit is cleared.
void TValidacao::VALIDA_VINGRUPO(QLineEdit* e, QLabel* l, QAbstractButton* b, const QString&) {
    if (!e || e->text().isEmpty())
        return;
    const QString texto = e->text();
    const auto achado = procura(QStringLiteral("VINGRUPO"), QStringLiteral("VINGRUPONOME"),
                                QStringLiteral("VINGRUPO LIKE CAST(:P AS VARCHAR(40))"),
                                {{QStringLiteral("P"), texto + u'%'}});
    if (achado) {
        if (l)
            l->setText(*achado);
        return;
    }
    core::MostraAviso(QStringLiteral("Informação"),
                      QStringLiteral("Não existem vinculos iniciando com ") + texto,
                      core::TipoAviso::Informacao);
    e->clear();
    if (l)
        l->clear();
    pressiona(b);
}

// The code is looked up together with its group, so the same code under another group does not
// count. On failure only the code edit and the label are emptied; the group stays, ready for
// another try.
void TValidacao::VALIDA_VINCODIGO(QLineEdit* g, QLineEdit* c, QLabel* l, QAbstractButton* b,
                                  const QString&) {
    if (!c || c->text().isEmpty())
        return;
    const QString grupo = g ? g->text() : QString();
    const QString codigo = c->text();
    const auto achado =
        procura(QStringLiteral("VINCODIGO"), QStringLiteral("VINCODIGONOME"),
                QStringLiteral(
                    "VINGRUPO = CAST(:G AS VARCHAR(250)) AND VINCODIGO = CAST(:C AS VARCHAR(250))"),
                {{QStringLiteral("G"), grupo}, {QStringLiteral("C"), codigo}});
    if (achado) {
        if (l)
            l->setText(*achado);
        return;
    }
    core::MostraAviso(QStringLiteral("Informação"),
                      QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo +
                          QStringLiteral("\" and subgrupo iniciando com \"") + codigo +
                          QStringLiteral("\""),
                      core::TipoAviso::Informacao);
    c->clear();
    if (l)
        l->clear();
    pressiona(b);
}

} // namespace zalp::registers
