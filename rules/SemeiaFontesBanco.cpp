/*
 * Carries out the seeding operations as SQL on a Firebird database, keeping rows to the entity
 * through their DB column. The Grava methods use UPDATE OR INSERT with a MATCHING key, so
 * replaying the catalogue at each start rewrites rows instead of duplicating them. The deleting
 * and converting steps each run in their own transaction. Where the schema may vary, colunas reads
 * which columns exist and the statement is built from those. Table and column names cannot be
 * bound as parameters, so names that come from the catalogue are checked against fixed lists
 * before they enter the SQL text.
 */
#include "rules/SemeiaFontesBanco.h"

#include "common/Mensagens.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "rules/CodeRules.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace zalp::rules {

namespace {

// Each of these names is both a table and its code column, and also the suffix of its PK_ and FK_
// columns; ApagaNaoUsados builds its SQL on that pattern.
const QStringList& tabelasFonte() {
    static const QStringList t = {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"};
    return t;
}

// The tables whose records refer to the funding-source and application codes.
const QStringList& tabelasUsuarias() {
    static const QStringList t = {"PPA_ACOES",       "DESCON",          "DESCON_DETALHE", "DESDIS",
                                  "DESORC",          "EXTRA",           "RECDIS",         "RECORC",
                                  "CADCONV_DETALHE", "PLA_PPAACOESDET", "RECORC_DEDUCOES"};
    return t;
}

// The columns a probe may test, by table; the first is the code column.
const std::map<QString, QStringList>& colunasSonda() {
    // The order within a list matters, because ExisteCodigo takes the first column when the probe
    // names none. VINCULO is a catalogue table but has no entry: its probes must name VINGRUPO or
    // VINCODIGO.
    static const std::map<QString, QStringList> m = {
        {"FONINDUSO", {"FONINDUSO", "DESCRICAO"}},
        {"FONGRUPO", {"FONGRUPO", "FONGRUPODESC", "FONTIPO"}},
        {"FONCODIGO", {"FONCODIGO", "FONCODIGODESC"}},
        {"FONRO", {"FONRO", "DESCRICAO"}},
        {"VINGRUPO", {"VINGRUPO", "VINGRUPONOME"}},
        {"VINCODIGO", {"VINCODIGO", "VINGRUPO", "PADRAO", "VINCODIGONOME"}},
    };
    return m;
}

} // namespace

// Reads the column names from Firebird's system table. A table that does not exist gives an empty
// list and no error, which lets callers leave out its conditions. The name is compared exactly, so
// it must be in upper case as Firebird stores unquoted names.
QStringList DestinoBanco::colunas(const QString& tabela) {
    TFDQuery q;
    q.setConnection(&c_);
    q.setSQL(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS COLUNA FROM RDB$RELATION_FIELDS "
                            "WHERE RDB$RELATION_NAME = :T"));
    q.ParamByName(QStringLiteral("T")).setValue(tabela);
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next())
        out << q.FieldByName(QStringLiteral("COLUNA")).AsString().trimmed().toUpper();
    q.Close();
    return out;
}

bool DestinoBanco::ExisteCodigo(const QString& tabela, const QString& coluna,
                                const QString& valor) {
    const auto it = colunasSonda().find(tabela);
    const QString col =
        coluna.isEmpty() && it != colunasSonda().end() ? it->second.first() : coluna;
    // The iterator is tested first, since an unknown table has no list to search. The exception is
    // raised outside the row handler of SemeiaFontes and so ends the section.
    if (it == colunasSonda().end() || !it->second.contains(col))
        throw std::runtime_error("sonda inválida: " + tabela.toStdString() + "." +
                                 col.toStdString());
    QVariantMap p{{QStringLiteral("DB"), db_}};
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DB = :DB").arg(tabela);
    if (!valor.isEmpty()) {
        sql += QStringLiteral(" AND %1 = :V").arg(col);
        // FONRO is bound as a number, matching the integer that GravaFonRo writes; the other
        // columns are compared as text.
        p.insert(QStringLiteral("V"),
                 col == QLatin1String("FONRO") ? QVariant(valor.toLongLong()) : QVariant(valor));
    }
    return c_.ExecSQLScalar(sql, p).toInt() > 0;
}

void DestinoBanco::GravaFonInduso(const QString& codigo, const QString& descricao) {
    c_.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO FONINDUSO (DB, FONINDUSO, DESCRICAO) "
                              "VALUES (:DB, :C, :D) MATCHING (DB, FONINDUSO)"),
               {{"DB", db_}, {"C", codigo}, {"D", descricao}});
}

void DestinoBanco::GravaFonGrupo(const QString& codigo, const QString& tipo,
                                 const QString& descricao) {
    // A blank type is stored as null. NormalizaGrupos treats null and blank alike when it fills in
    // "1".
    c_.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO FONGRUPO (DB, FONGRUPO, FONGRUPODESC, "
                              "FONTIPO) VALUES (:DB, :C, :D, :T) MATCHING (DB, FONGRUPO)"),
               {{"DB", db_},
                {"C", codigo},
                {"D", descricao},
                {"T", tipo.trimmed().isEmpty() ? QVariant() : QVariant(tipo)}});
}

void DestinoBanco::GravaFonCodigo(const QString& codigo, const QString& tipo,
                                  const QString& descricao, const QString& vinculado) {
    c_.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO FONCODIGO (DB, FONCODIGO, TIPO, "
                              "FONCODIGODESC, VINCULADO) VALUES (:DB, :C, :T, :D, :V) "
                              "MATCHING (DB, FONCODIGO)"),
               {{"DB", db_}, {"C", codigo}, {"T", tipo}, {"D", descricao}, {"V", vinculado}});
}

void DestinoBanco::GravaFonRo(const QString& codigo, const QString& descricao) {
    const int numero = StrToInt(codigo); // a code above 32 bits is refused here
    c_.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO FONRO (DB, FONRO, DESCRICAO) "
                              "VALUES (:DB, :C, :D) MATCHING (DB, FONRO)"),
               {{"DB", db_}, {"C", numero}, {"D", descricao}});
}

// Gives an application code its stored width: "7" becomes "007" up to 2026 and "0007" from 2027,
// and a blank code becomes all zeros. Padding never cuts, so "1234" stays whole in 2026.
QString DestinoBanco::codigoAplicacao(const QString& codigo) const {
    const QString base = codigo.trimmed().isEmpty() ? QStringLiteral("000") : codigo.trimmed();
    return QString::number(StrToInt(base)).rightJustified(ano_ >= 2027 ? 4 : 3, u'0');
}

void DestinoBanco::GravaVinculo(const QString& grupo, const QString& nomeGrupo,
                                const QString& nomeCodigo, const QString& codigo,
                                const QString& detalhamento) {
    // Groups stay three wide in every exercise, unlike the codes: "1" becomes "001". A group that
    // is not an integer fails here, before either write.
    const QString g = QString::number(StrToInt(grupo.trimmed())).rightJustified(3, u'0');
    // the code is written even when the group's write fails; that failure is reported after
    std::exception_ptr falhaGrupo;
    try {
        c_.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO VINGRUPO (DB, VINGRUPO, VINGRUPONOME) "
                                  "VALUES (:DB, :G, :N) MATCHING (DB, VINGRUPO)"),
                   {{"DB", db_}, {"G", g}, {"N", nomeGrupo}});
    } catch (const std::exception&) {
        falhaGrupo = std::current_exception();
    }
    // If this conversion or the write below fails, that exception goes to the caller in place of
    // the stored group failure.
    const QString cod = codigoAplicacao(codigo);
    // The names fall back in a chain: a blank code name takes the group's name, and a blank detail
    // takes whichever name resulted.
    const QString nome = nomeCodigo.trimmed().isEmpty() ? nomeGrupo : nomeCodigo;
    // PADRAO is set to 'S' on existing rows too, which brings the code within reach of the
    // narrower deletion in ApagaAplicacoes.
    c_.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, "
                              "VINCODIGONOME, DETALHAMENTO, PADRAO) VALUES (:DB, :G, :C, :N, "
                              ":D, 'S') MATCHING (DB, VINGRUPO, VINCODIGO)"),
               {{"DB", db_},
                {"G", g},
                {"C", cod},
                {"N", nome},
                {"D", detalhamento.trimmed().isEmpty() ? nome : detalhamento}});
    // Throwing last keeps the row out of the count in SemeiaFontes, although the code's own write
    // has already run.
    if (falhaGrupo)
        std::rethrow_exception(falhaGrupo);
}

void DestinoBanco::GravaVinCodigoNome(const QString& grupo, const QString& codigo,
                                      const QString& nome) {
    // Group and code are matched as given, without the padding of GravaVinculo, so the catalogue
    // must write them in stored form ("001", not "1"). PADRAO and DETALHAMENTO are not named, so
    // an existing row keeps its values.
    c_.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, "
                              "VINCODIGONOME) VALUES (:DB, :G, :C, :N) MATCHING (DB, "
                              "VINGRUPO, VINCODIGO)"),
               {{"DB", db_}, {"G", grupo}, {"C", codigo}, {"N", nome}});
}

// Builds a single DELETE with one EXISTS for each way a listed table can refer to a code, joined
// by OR under a NOT: one reference is enough to keep the code.
int DestinoBanco::ApagaNaoUsados(const QString& tabela, const QStringList& usuarias,
                                 const QString& prefixo) {
    if (!tabelasFonte().contains(tabela))
        throw std::runtime_error("tabela de fonte inválida: " + tabela.toStdString());
    QStringList usos;
    for (const QString& u : usuarias) {
        if (!tabelasUsuarias().contains(u))
            throw std::runtime_error("tabela usuária inválida: " + u.toStdString());
        const QStringList cols = colunas(u); // a table the database lacks refers to nothing
        // Both sides are compared as text, so a numeric column can be matched with a character
        // one; text "01" and number 1 then count as different. The subquery has no DB condition,
        // so a use under another DB also keeps the code.
        if (cols.contains(tabela))
            usos << QStringLiteral("EXISTS (SELECT 1 FROM %1 U WHERE CAST(U.%2 AS VARCHAR(20)) "
                                   "= CAST(T.%2 AS VARCHAR(20)))")
                        .arg(u, tabela);
        if (cols.contains(QStringLiteral("FK_") + tabela))
            usos << QStringLiteral("EXISTS (SELECT 1 FROM %1 U WHERE U.FK_%2 = T.PK_%2)")
                        .arg(u, tabela);
    }
    QVariantMap p{{QStringLiteral("DB"), db_}};
    QString sql = QStringLiteral("DELETE FROM %1 T WHERE T.DB = :DB").arg(tabela);
    if (!prefixo.isEmpty()) {
        // The prefix is matched from the first character: "9" selects "91" and leaves "19".
        sql += QStringLiteral(" AND T.%1 STARTING WITH :P").arg(tabela);
        p.insert(QStringLiteral("P"), prefixo);
    }
    // Without reference columns the clause is left out, as an empty NOT () is not valid SQL. Every
    // code of the entity that fits the prefix is then deleted.
    if (!usos.isEmpty())
        sql += QStringLiteral(" AND NOT (") + usos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    ScopedTransaction tx(c_);
    const int n = int(c_.ExecSQL(sql, p));
    tx.Commit();
    return n;
}

int DestinoBanco::ApagaAplicacoes(const QString& grupoTodos) {
    // The group works as a switch and not as a filter: if the entity has a code in it, unused
    // codes of all groups are deleted; if not, only those with PADRAO 'S'.
    const bool todos =
        !grupoTodos.isEmpty() &&
        c_.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VINCODIGO WHERE DB = :DB AND "
                                        "VINGRUPO = :G"),
                         {{"DB", db_}, {"G", grupoTodos}})
                .toInt() > 0;
    // a code any record refers to stays, whichever of the two deletions runs
    QStringList usos;
    for (const QString& u :
         {QStringLiteral("EXTRA"), QStringLiteral("DESCON"), QStringLiteral("RECORC"),
          QStringLiteral("DESORC"), QStringLiteral("RECORC_DEDUCOES")}) {
        const QStringList cols = colunas(u);
        // Both columns are needed, because the same code may exist in several groups.
        if (cols.contains(QStringLiteral("VINGRUPO")) && cols.contains(QStringLiteral("VINCODIGO")))
            usos << QStringLiteral("EXISTS (SELECT 1 FROM %1 U WHERE U.VINGRUPO = T.VINGRUPO AND "
                                   "U.VINCODIGO = T.VINCODIGO)")
                        .arg(u);
        if (cols.contains(QStringLiteral("FK_VINCODIGO")))
            usos << QStringLiteral("EXISTS (SELECT 1 FROM %1 U WHERE U.FK_VINCODIGO = "
                                   "T.PK_VINCODIGO)")
                        .arg(u);
    }
    QString sql = QStringLiteral("DELETE FROM VINCODIGO T WHERE T.DB = :DB");
    if (!todos)
        sql += QStringLiteral(" AND T.PADRAO = 'S'");
    if (!usos.isEmpty())
        sql += QStringLiteral(" AND NOT (") + usos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    ScopedTransaction tx(c_);
    const int n = int(c_.ExecSQL(sql, {{QStringLiteral("DB"), db_}}));
    tx.Commit();
    return n;
}

// Groups emptied by ApagaAplicacoes are found only if this step runs after it.
int DestinoBanco::ApagaGruposVazios() {
    ScopedTransaction tx(c_);
    const int n = int(c_.ExecSQL(
        QStringLiteral("DELETE FROM VINGRUPO G WHERE G.DB = :DB AND NOT EXISTS (SELECT 1 FROM "
                       "VINCODIGO C WHERE C.DB = G.DB AND C.VINGRUPO = G.VINGRUPO)"),
        {{QStringLiteral("DB"), db_}}));
    tx.Commit();
    return n;
}

void DestinoBanco::NormalizaGrupos(const QString& mascara, bool tipoVazio) {
    // Only the mask's length is used later, so it must be all zeros: "000" passes, while "0A0" has
    // two zeros in three characters and fails.
    if (mascara.isEmpty() || mascara.count(QLatin1Char('0')) != mascara.size())
        throw std::runtime_error("máscara inválida: " + mascara.toStdString());
    struct Linha {
        qint64 pk;
        QString codigo;
        QVariant tipo;
    };
    ScopedTransaction tx(c_);
    // All rows are read and the query closed before the first update, so the rewriting does not
    // walk a cursor over the codes it changes.
    std::vector<Linha> linhas;
    {
        TFDQuery q;
        q.setConnection(&c_);
        q.setSQL(QStringLiteral("SELECT PK_FONGRUPO, FONGRUPO, FONTIPO FROM FONGRUPO WHERE DB = "
                                ":DB ORDER BY PK_FONGRUPO"));
        q.ParamByName(QStringLiteral("DB")).setValue(db_);
        q.Open();
        for (; !q.Eof(); q.Next())
            linhas.push_back({q.FieldByName(QStringLiteral("PK_FONGRUPO")).AsLargeInt(),
                              q.FieldByName(QStringLiteral("FONGRUPO")).AsString(),
                              q.FieldByName(QStringLiteral("FONTIPO")).Value()});
        q.Close();
    }
    for (const Linha& l : linhas) {
        const qint64 n = StrToInt(l.codigo.trimmed()); // not an integer: the step fails
        // The sign is set apart so that zeros go after it: with mask "000", 5 becomes "005", -5
        // becomes "-005" and "0012" becomes "012". A code longer than the mask is not cut. The
        // 64-bit n lets even the lowest 32-bit value be negated.
        const QString novo = (n < 0 ? QStringLiteral("-") : QString()) +
                             QString::number(n < 0 ? -n : n).rightJustified(mascara.size(), u'0');
        QVariant tipo = l.tipo;
        if (tipoVazio && (tipo.isNull() || tipo.toString().trimmed().isEmpty()))
            tipo = QStringLiteral("1");
        // Rows already in this form are not written, so a repeated run changes nothing.
        if (novo == l.codigo && tipo == l.tipo)
            continue;
        // The row is addressed by its key because the code itself changes.
        c_.ExecSQL(QStringLiteral("UPDATE FONGRUPO SET FONGRUPO = :C, FONTIPO = :T WHERE "
                                  "PK_FONGRUPO = :PK"),
                   {{"C", novo}, {"T", tipo}, {"PK", l.pk}});
    }
    tx.Commit();
}

void DestinoBanco::GuardaNomes() {
    ScopedTransaction tx(c_);
    // Only a null NOME_ANT is filled, so a later run does not overwrite the first name kept. The
    // step must come before the rows that rename, or it would keep the new names.
    c_.ExecSQL(QStringLiteral("UPDATE VINGRUPO SET NOME_ANT = VINGRUPONOME WHERE NOME_ANT IS "
                              "NULL AND DB = :DB"),
               {{QStringLiteral("DB"), db_}});
    c_.ExecSQL(QStringLiteral("UPDATE VINCODIGO SET NOME_ANT = VINCODIGONOME WHERE NOME_ANT IS "
                              "NULL AND DB = :DB"),
               {{QStringLiteral("DB"), db_}});
    tx.Commit();
}

void DestinoBanco::CorrigeFontesDescon() {
    const QStringList conta = colunas(QStringLiteral("DESCON"));
    const QStringList detalhe = colunas(QStringLiteral("DESCON_DETALHE"));
    // A missing table gives an empty column list, so it also ends here.
    if (!conta.contains(QStringLiteral("CONTA")) || !detalhe.contains(QStringLiteral("CONTA")))
        return; // the database keeps no extra-budgetary accounts
    const QString mesmaConta =
        detalhe.contains(QStringLiteral("DB")) && conta.contains(QStringLiteral("DB"))
            ? QStringLiteral("X.CONTA = D.CONTA AND X.DB = D.DB")
            : QStringLiteral("X.CONTA = D.CONTA");
    // The order makes "first" mean the lowest key; without it, FIRST 1 returns no defined row.
    const QString ordem = detalhe.contains(QStringLiteral("PK_DESCON_DETALHE"))
                              ? QStringLiteral(" ORDER BY X.PK_DESCON_DETALHE")
                              : QString();
    ScopedTransaction tx(c_);
    // Each part is corrected on its own. An account with FONRO 5 and detail rows 7 and 8 gets 7;
    // one with 8 keeps it. A null part equals nothing in SQL, so it is replaced as well.
    for (const QString& col :
         {QStringLiteral("FONGRUPO"), QStringLiteral("FONCODIGO"), QStringLiteral("FONRO")}) {
        if (!conta.contains(col) || !detalhe.contains(col))
            continue;
        // an account without detail rows keeps its value
        c_.ExecSQL(QStringLiteral("UPDATE DESCON D SET D.%1 = (SELECT FIRST 1 X.%1 FROM "
                                  "DESCON_DETALHE X WHERE %2%3) WHERE D.DB = :DB AND EXISTS "
                                  "(SELECT 1 FROM DESCON_DETALHE X WHERE %2) AND NOT EXISTS "
                                  "(SELECT 1 FROM DESCON_DETALHE X WHERE %2 AND X.%1 = D.%1)")
                       .arg(col, mesmaConta, ordem),
                   {{QStringLiteral("DB"), db_}});
    }
    // One commit covers the three columns, so an account's parts change together.
    tx.Commit();
}

void DestinoBanco::Mensagem(int tipo, const QString& texto) {
    MensagemOK(texto, tipo);
}

} // namespace zalp::rules
