/*
 * Answers parameter, law, plan, permission and report-header questions by running bound SELECTs
 * and shaping the rows into strings, small structs or in-memory data sets. Most look-ups go
 * through linhas, which copies the whole result into maps, or through a scalar query, with texto
 * and data normalising the values. The short overloads supply the main connection and, where the
 * query needs it, the current entity's DB, then call the full version. The plan loaders check
 * their arguments first, rebuild the caller's data set, and fill it with rows marked as unchanged.
 * At the end, a mutex-guarded factory lets another subsystem supply the attachments manager.
 */
#include "common/Consultas.h"

#include "common/Conexao.h"
#include "common/Contexto.h"
#include "common/Erros.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QBuffer>
#include <QDate>
#include <QLabel>
#include <QMutex>

namespace zalp {

namespace {

// Copies the full result before returning, so the query is already closed when the caller works on
// the rows or runs another statement. Keys are upper-cased, so callers must look values up by
// upper-case column name; a name that is absent yields a null QVariant rather than an error.
QList<QVariantMap> linhas(TFDConnection& c, const QString& sql, const QVariantMap& p = {}) {
    TFDQuery q;
    q.setConnection(&c);
    q.setSQL(sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.ParamByName(it.key()).setValue(it.value());
    q.Open();
    QList<QVariantMap> r;
    while (!q.Eof()) {
        QVariantMap l;
        for (TField* f : q.Fields())
            l.insert(f->FieldName().toUpper(), f->Value());
        r << l;
        q.Next();
    }
    q.Close();
    return r;
}

// Null becomes an empty string and padding is removed, so a stored "S " still compares equal to
// "S" in the flag tests.
QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A date of 5 March 2021 becomes "05/03/2021". A value that does not convert to a date falls back
// to its trimmed text, which is empty for null.
QString data(const QVariant& v) {
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : texto(v);
}

} // namespace

bool UsaOCA(TFDConnection& c, int db) {
    return texto(c.ExecSQLScalar(QStringLiteral("SELECT OCA FROM PARAMORC WHERE DB = :DB"),
                                 {{QStringLiteral("DB"), db}}))
               .toUpper() == u"S";
}
bool UsaOCA() {
    return UsaOCA(ConexaoPrincipal(), ClienteAtual().db);
}

// Both names are compared without regard to case. The statement has no DB filter, so the value
// does not depend on the current entity.
QString ParametroFamilia(TFDConnection& c, const QString& modulo, const QString& parametro) {
    return texto(c.ExecSQLScalar(
        QStringLiteral("SELECT VALOR FROM CONFIG_ZALP WHERE UPPER(MODULO) = UPPER(:MODULO) "
                       "AND UPPER(PARAMETRO) = UPPER(:PARAMETRO)"),
        {{QStringLiteral("MODULO"), modulo}, {QStringLiteral("PARAMETRO"), parametro}}));
}

bool UsaFileServer(TFDConnection& c) {
    return ParametroFamilia(c, QStringLiteral("ANEXOS"), QStringLiteral("USA_FILESERVER"))
               .toUpper() == u"S";
}
bool UsaFileServer() {
    return UsaFileServer(ConexaoPrincipal());
}

// The second parameter is read only when the first is "S", because && stops at the first false
// operand.
bool AprovaSolicitacaoWeb(TFDConnection& c) {
    return ParametroFamilia(c, QStringLiteral("CONTAS"), QStringLiteral("USA_SOLICWEB"))
                   .toUpper() == u"S" &&
           ParametroFamilia(c, QStringLiteral("CONTAS"), QStringLiteral("APROVA_SOLICWEB"))
                   .toUpper() == u"S";
}
bool AprovaSolicitacaoWeb() {
    return AprovaSolicitacaoWeb(ConexaoPrincipal());
}

QString RetornaLeiData(TFDConnection& c, int db) {
    const auto l =
        linhas(c, QStringLiteral("SELECT LEI, DTLEI, IMPRIME_LEIDATA FROM PARAMORC WHERE DB = :DB"),
               {{QStringLiteral("DB"), db}});
    // The emptiness test must come first, since first() may not be called on an empty list. A null
    // IMPRIME_LEIDATA counts as not "S" and suppresses the line.
    if (l.isEmpty() || texto(l.first().value("IMPRIME_LEIDATA")).toUpper() != u"S")
        return {};
    return QStringLiteral("Lei: ") + texto(l.first().value("LEI")) + QStringLiteral(", Data: ") +
           data(l.first().value("DTLEI"));
}
QString RetornaLeiData() {
    return RetornaLeiData(ConexaoPrincipal(), ClienteAtual().db);
}

// Builds the line in two parts: an optional law prefix, then the LDO year or the plan cycle. The
// prefix needs both the caller's "S" and the "S" in CONFIG_PPA, plus a matching AUTORCAM row. For
// type "LDO" with law 10 of 01/07/2021 and MEXER 2022, the result is "Lei LDO: 10, Data da Lei:
// 01/07/2021 - Ano LDO: 2022".
QString RetornaLeiCicloPPA(TFDConnection& c, const QString& tipoLei, const QString& mostra,
                           int db) {
    QString r;
    const QString tipo = tipoLei.trimmed().toUpper();
    if (mostra.trimmed().toUpper() == u"S" &&
        texto(c.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 MOSTRAR_LEIDATA_REL FROM CONFIG_PPA")))
                .toUpper() == u"S") {
        const auto lei = linhas(c,
                                QStringLiteral("SELECT FIRST 1 LEI, DTLEI FROM AUTORCAM WHERE "
                                               "TIPOLEI = :TIPO AND DB = :DB"),
                                {{QStringLiteral("TIPO"), tipo}, {QStringLiteral("DB"), db}});
        if (!lei.isEmpty())
            r = QStringLiteral("Lei ") + tipo + QStringLiteral(": ") +
                texto(lei.first().value("LEI")) + QStringLiteral(", Data da Lei: ") +
                data(lei.first().value("DTLEI")) + QStringLiteral(" - ");
    }
    // Every type other than "PPA", an empty one included, ends here with the year from CADCLI.
    if (tipo != u"PPA") {
        return r + QStringLiteral("Ano LDO: ") +
               texto(c.ExecSQLScalar(QStringLiteral("SELECT MEXER FROM CADCLI WHERE DB = :DB"),
                                     {{QStringLiteral("DB"), db}}));
    }
    const auto ciclo = linhas(c, QStringLiteral("SELECT FIRST 1 ANO1, ANO4 FROM PLA_CICLOPPA"));
    // The label drops "PPA" when the law prefix already names it: "PPA Ciclo: 2022 á 2025" alone,
    // but "Lei PPA: 55, Data da Lei: 05/03/2021 - Ciclo: 2022 á 2025" with the prefix. Without a
    // cycle row only the label remains.
    r += r.isEmpty() ? QStringLiteral("PPA Ciclo: ") : QStringLiteral("Ciclo: ");
    if (!ciclo.isEmpty())
        r += texto(ciclo.first().value("ANO1")) + QStringLiteral(" á ") +
             texto(ciclo.first().value("ANO4"));
    return r;
}
QString RetornaLeiCicloPPA(const QString& tipoLei, const QString& mostra) {
    return RetornaLeiCicloPPA(ConexaoPrincipal(), tipoLei, mostra, ClienteAtual().db);
}

// Reads one row for each module with the same statement, then picks the answer by the request,
// compared trimmed and in upper case. An unknown request gives an empty string.
QString RetornaDadosPPALDO(TFDConnection& c, const QString& pedido) {
    const QString sql = QStringLiteral("SELECT FIRST 1 ANOINI, CODLEI FROM PPA_CADASTRO WHERE "
                                       "TIPO_LANC = 'NV' AND MODULO = :MODULO");
    const auto ldo = linhas(c, sql, {{QStringLiteral("MODULO"), QStringLiteral("LDO")}});
    const auto ppa = linhas(c, sql, {{QStringLiteral("MODULO"), QStringLiteral("PPA")}});
    // Stands in when there is no LDO row or its year is null: "EXERC" then returns "1900", and
    // "CAMPO" or "META" normally falls outside the four plan years and returns an empty string.
    int anoLdo = 1900;
    if (!ldo.isEmpty() && !ldo.first().value("ANOINI").isNull())
        anoLdo = ldo.first().value("ANOINI").toInt();
    const QString p = pedido.trimmed().toUpper();
    if (p == u"EXERC")
        return QString::number(anoLdo);
    if (p == u"LEI")
        return ldo.isEmpty() ? QString() : texto(ldo.first().value("CODLEI"));
    if (p == u"CAMPO" || p == u"META") {
        if (ppa.isEmpty())
            return QStringLiteral("0000");
        // With a plan starting in 2022 and an LDO year of 2024 the difference is 2, so "CAMPO"
        // gives "ANO3" and "META" gives "META3". Differences 0 to 3 map to columns 1 to 4; a null
        // plan year reads as 0 and so lands out of range.
        const int diferenca = anoLdo - ppa.first().value("ANOINI").toInt();
        if (diferenca < 0 || diferenca > 3)
            return {};
        return (p == u"CAMPO" ? QStringLiteral("ANO") : QStringLiteral("META")) +
               QString::number(diferenca + 1);
    }
    return {};
}
QString RetornaDadosPPALDO(const QString& pedido) {
    return RetornaDadosPPALDO(ConexaoPrincipal(), pedido);
}

namespace {

// The plan's module column, "PPA" or "LDO"; anything else is refused before it reaches SQL.
QString colunaModulo(const QString& modulo) {
    // SQL cannot bind a column name as a parameter, so callers insert this result into the
    // statement text. Returning only one of two known words keeps that text fixed; " ppa " becomes
    // "PPA".
    const QString m = modulo.trimmed().toUpper();
    if (m != u"PPA" && m != u"LDO")
        throw ERotinaErro(QStringLiteral("Módulo do plano inválido: ") + modulo);
    return m;
}

// The plan look-ups serve the plan as first enacted (an empty date) only.
void exigeDataVazia(const QString& data) {
    // A blank date mask such as "  /  /    " trims to "/  /", so it counts as an empty date too.
    if (!data.trimmed().isEmpty() && data.trimmed() != QStringLiteral("/  /"))
        throw ERotinaErro(QStringLiteral(
            "A aplicação das leis de alteração do PPA por data não está disponível."));
}

// Adds COL_INI, COL_ALT and COL_FIM for each column, and the select-list piece that reads them
// from the alias with no alteration law applied (ALT 0, FIM = INI).
QString valoresIniAltFim(TClientDataSet& cds, const QString& alias, const QStringList& colunas) {
    QString sql;
    for (const QString& col : colunas) {
        // The definitions are added here, so this has to run after the old ones are cleared and
        // before CreateDataSet builds the fields from them.
        for (const char* fim : {"_INI", "_ALT", "_FIM"})
            cds.AddFieldDef(col + QLatin1String(fim), ftFloat);
        const QString ini = QStringLiteral("COALESCE(%1.%2, 0)").arg(alias, col);
        // The piece starts with a comma because it is appended to an existing select list. For
        // alias M and column ANO1 it reads COALESCE(M.ANO1, 0) as both ANO1_INI and ANO1_FIM, with
        // a zero ANO1_ALT between them. The aliases match the field names defined above, which is
        // how preenche pairs them.
        sql += QStringLiteral(", %1 AS %2_INI, CAST(0 AS DOUBLE PRECISION) AS %2_ALT, %1 AS %2_FIM")
                   .arg(ini, col);
    }
    return sql;
}

// Columns without a matching field are skipped, so a name that differs between the select list and
// the definitions leaves its field unset instead of raising an error.
void preenche(TClientDataSet& cds, const QList<QVariantMap>& rows) {
    for (const QVariantMap& l : rows) {
        cds.Append();
        for (auto it = l.begin(); it != l.end(); ++it)
            if (TField* f = cds.FindField(it.key()))
                f->setValue(it.value());
        cds.Post();
    }
    // Merging the change log makes the loaded rows the baseline; otherwise they would count as
    // pending inserts. The cursor is then left on the first row for the caller.
    cds.MergeChangeLog();
    cds.First();
}

} // namespace

TClientDataSet& RetornaProgramasPPA(TFDConnection& c, const QString& data, const QString& modulo,
                                    const QString& condicaoExtra, TClientDataSet& cds, int db) {
    // Both checks run before the data set is closed, so a refused module or date leaves the
    // caller's data as it was.
    const QString m = colunaModulo(modulo);
    exigeDataVazia(data);
    cds.Close();
    cds.FieldDefs().clear();
    cds.AddFieldDef(QStringLiteral("CODPROG"), ftString, 10);
    cds.AddFieldDef(QStringLiteral("CODLEI"), ftString, 20);
    cds.AddFieldDef(QStringLiteral("PROGRAMA"), ftString, 250);
    cds.AddFieldDef(QStringLiteral("JUSTIF"), ftMemo);
    cds.AddFieldDef(QStringLiteral("PPA"), ftString, 1);
    cds.AddFieldDef(QStringLiteral("LDO"), ftString, 1);
    cds.AddFieldDef(QStringLiteral("CODLEI_LDO"), ftString, 20);
    cds.AddFieldDef(QStringLiteral("TIPO_LANC"), ftString, 2);
    cds.CreateDataSet();
    QString sql = QStringLiteral("SELECT CODPROG, CODLEI, PROGRAMA, JUSTIF, PPA, LDO, CODLEI_LDO, "
                                 "TIPO_LANC FROM PPA_PROGRAMA WHERE TIPO_LANC = 'NV' AND %1 = 'S' "
                                 "AND DB = :DB")
                      .arg(m);
    // The parentheses keep an OR inside the extra condition from bypassing the type, module and
    // entity filters. The text is inserted as written, so it must be a complete condition without
    // a leading AND, and ORDER BY has to be added after it.
    if (!condicaoExtra.trimmed().isEmpty())
        sql += QStringLiteral(" AND (") + condicaoExtra + u')';
    sql += QStringLiteral(" ORDER BY CODPROG");
    for (const QVariantMap& l : linhas(c, sql, {{QStringLiteral("DB"), db}})) {
        cds.Append();
        // Unlike preenche, this converts each value to text, as all the fields here are string or
        // memo. Null is passed on as null, so it does not turn into an empty string.
        for (auto it = l.begin(); it != l.end(); ++it)
            if (TField* f = cds.FindField(it.key()))
                f->setValue(it.value().isNull() ? QVariant() : QVariant(it.value().toString()));
        cds.Post();
    }
    cds.MergeChangeLog();
    cds.First();
    return cds;
}

TClientDataSet& RetornaProgramasPPA(const QString& data, const QString& modulo,
                                    const QString& condicaoExtra, TClientDataSet& cds) {
    return RetornaProgramasPPA(ConexaoPrincipal(), data, modulo, condicaoExtra, cds,
                               ClienteAtual().db);
}

TClientDataSet& RetornaMetasPPA(TFDConnection& c, const QString& data, TClientDataSet& cds,
                                int db) {
    exigeDataVazia(data);
    cds.Close();
    cds.FieldDefs().clear();
    cds.AddFieldDef(QStringLiteral("CODMETA"), ftInteger);
    cds.AddFieldDef(QStringLiteral("CODPROG"), ftString, 10);
    cds.AddFieldDef(QStringLiteral("DESCRICAO"), ftString, 100);
    cds.AddFieldDef(QStringLiteral("UNIDADE"), ftString, 5);
    cds.AddFieldDef(QStringLiteral("CODLEI"), ftString, 20);
    cds.AddFieldDef(QStringLiteral("TIPO_LANC"), ftString, 2);
    cds.AddFieldDef(QStringLiteral("CODCADUNIMEDIDA"), ftInteger);
    // Adds 18 fields, three for each of the six columns, and returns the SQL that fills them, so
    // the call belongs before CreateDataSet.
    const QString valores = valoresIniAltFim(cds, QStringLiteral("M"),
                                             {QStringLiteral("INDICER"), QStringLiteral("INDICEF"),
                                              QStringLiteral("ANO1"), QStringLiteral("ANO2"),
                                              QStringLiteral("ANO3"), QStringLiteral("ANO4")});
    cds.CreateDataSet();
    // The unit code comes from a FIRST 1 subquery instead of a join, so a repeated SIGLA cannot
    // duplicate a goal, and a goal with an unknown unit stays in the list with a null code.
    const QString sql =
        QStringLiteral("SELECT M.CODMETA, M.CODPROG, M.DESCRICAO, M.UNIDADE, M.CODLEI, "
                       "M.TIPO_LANC, (SELECT FIRST 1 U.CODIGO FROM PPA_CADUNIMEDIDA U WHERE "
                       "U.DB = M.DB AND U.SIGLA = M.UNIDADE) AS CODCADUNIMEDIDA") +
        valores +
        QStringLiteral(" FROM PPA_METAS M WHERE M.DB = :DB AND M.TIPO_LANC = 'NV' "
                       "ORDER BY M.CODPROG, M.CODMETA");
    preenche(cds, linhas(c, sql, {{QStringLiteral("DB"), db}}));
    return cds;
}

TClientDataSet& RetornaMetasPPA(const QString& data, TClientDataSet& cds) {
    return RetornaMetasPPA(ConexaoPrincipal(), data, cds, ClienteAtual().db);
}

TClientDataSet& RetornaAcoesPPA(TFDConnection& c, const QString& data, const QString& modulo,
                                const QString& flag, TClientDataSet& cds, int db) {
    const QString m = colunaModulo(modulo);
    // An empty flag means "S". The flag is checked along with the module and date before the data
    // set is touched, and is later bound as :MARCA.
    const QString marca = flag.trimmed().isEmpty() ? QStringLiteral("S") : flag.trimmed().toUpper();
    if (marca != u"S" && marca != u"N")
        throw ERotinaErro(QStringLiteral("Marca do módulo do plano inválida: ") + flag);
    exigeDataVazia(data);
    cds.Close();
    cds.FieldDefs().clear();
    cds.AddFieldDef(QStringLiteral("CODACAO"), ftInteger);
    cds.AddFieldDef(QStringLiteral("CODPROG"), ftString, 10);
    cds.AddFieldDef(QStringLiteral("CODLEI"), ftString, 20);
    cds.AddFieldDef(QStringLiteral("EMPRESA"), ftInteger);
    cds.AddFieldDef(QStringLiteral("CODLO"), ftString, 7);
    cds.AddFieldDef(QStringLiteral("PODER"), ftString, 2);
    cds.AddFieldDef(QStringLiteral("ORGAO"), ftString, 3);
    cds.AddFieldDef(QStringLiteral("UNIDADE"), ftString, 2);
    cds.AddFieldDef(QStringLiteral("FUNCAO"), ftString, 2);
    cds.AddFieldDef(QStringLiteral("SUBFUNCAO"), ftString, 3);
    cds.AddFieldDef(QStringLiteral("PROJATIV"), ftString, 4);
    cds.AddFieldDef(QStringLiteral("TIPO_PROJATIV"), ftString, 1);
    cds.AddFieldDef(QStringLiteral("CODCADUNIMEDIDA"), ftInteger);
    cds.AddFieldDef(QStringLiteral("FONGRUPO"), ftString, 3);
    cds.AddFieldDef(QStringLiteral("FONCODIGO"), ftString, 4);
    cds.AddFieldDef(QStringLiteral("CATEGORIA"), ftString, 1);
    cds.AddFieldDef(QStringLiteral("TIPO_LANC"), ftString, 2);
    QStringList colunas;
    // Yields ANO1 to ANO4 and then META1 to META4, eight columns that become 24 value fields.
    for (const char* base : {"ANO", "META"})
        for (int i = 1; i <= 4; ++i)
            colunas << QLatin1String(base) + QString::number(i);
    const QString valores = valoresIniAltFim(cds, QStringLiteral("A"), colunas);
    cds.CreateDataSet();
    // CODLO joins the three trimmed parts: "01", "002" and "03" give "0100203", which fills its
    // seven characters. Each part is coalesced because concatenating a null in SQL makes the whole
    // result null. The LEFT JOIN keeps actions that have no TABPROJATIV row, and EXISTS tests the
    // programme without multiplying actions.
    const QString sql =
        QStringLiteral("SELECT A.CODACAO, A.CODPROG, A.CODLEI, A.EMPRESA, "
                       "COALESCE(TRIM(A.PODER), '') || COALESCE(TRIM(A.ORGAO), '') || "
                       "COALESCE(TRIM(A.UNIDADE), '') AS CODLO, A.PODER, A.ORGAO, A.UNIDADE, "
                       "A.FUNCAO, A.SUBFUNCAO, A.PROJATIV, T.TIPO AS TIPO_PROJATIV, "
                       "A.CODCADUNIMEDIDA, A.FONGRUPO, A.FONCODIGO, A.CATEGORIA, A.TIPO_LANC") +
        valores +
        QStringLiteral(" FROM PPA_ACOES A LEFT JOIN TABPROJATIV T ON T.DB = A.DB AND "
                       "T.PROJATIV = A.PROJATIV WHERE A.DB = :DB AND A.TIPO_LANC = 'NV' AND "
                       "EXISTS (SELECT 1 FROM PPA_PROGRAMA P WHERE P.DB = A.DB AND "
                       "P.CODPROG = A.CODPROG AND P.TIPO_LANC = 'NV' AND P.%1 = :MARCA) ORDER BY "
                       "A.CODPROG, A.CODACAO")
            .arg(m);
    preenche(cds, linhas(c, sql, {{QStringLiteral("DB"), db}, {QStringLiteral("MARCA"), marca}}));
    return cds;
}

TClientDataSet& RetornaAcoesPPA(const QString& data, const QString& modulo, const QString& flag,
                                TClientDataSet& cds) {
    return RetornaAcoesPPA(ConexaoPrincipal(), data, modulo, flag, cds, ClienteAtual().db);
}

// Distinguishes a user with no rows for the module, who gets every right, from one with rows for
// other options only, who keeps the "N" defaults. Adding a user's first row for a module therefore
// closes all its other options to that user.
Permissoes RetornaPermissao(TFDConnection& c, int usuario, const QString& modulo,
                            const QString& opcao) {
    Permissoes r;
    const qint64 doModulo =
        c.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM PERMISSAO WHERE FK_SENHA = :U AND "
                                       "MODULO = :M"),
                        {{QStringLiteral("U"), usuario}, {QStringLiteral("M"), modulo}})
            .toLongLong();
    if (doModulo == 0) {
        r.cad = r.inc = r.alt = r.exc = QStringLiteral("S");
        return r;
    }
    // The option is compared trimmed on both sides, whereas the module must match as passed. FIRST
    // 1 has no ordering, so the result is predictable only if there is a single row per option.
    const auto l = linhas(c,
                          QStringLiteral("SELECT FIRST 1 CAD, INC, ALT, EXC FROM PERMISSAO WHERE "
                                         "FK_SENHA = :U AND MODULO = :M AND TRIM(OPCAO) = :O"),
                          {{QStringLiteral("U"), usuario},
                           {QStringLiteral("M"), modulo},
                           {QStringLiteral("O"), opcao.trimmed()}});
    if (l.isEmpty())
        return r;
    // Reduces null, blank or any other value to "N", so callers see only the two letters.
    auto sn = [](const QVariant& v) {
        return texto(v).toUpper() == u"S" ? QStringLiteral("S") : QStringLiteral("N");
    };
    r.cad = sn(l.first().value("CAD"));
    r.inc = sn(l.first().value("INC"));
    r.alt = sn(l.first().value("ALT"));
    r.exc = sn(l.first().value("EXC"));
    return r;
}

void RetornaPermissao(int usuario, const QString& modulo, const QString& opcao, QString& cad,
                      QString& inc, QString& alt, QString& exc) {
    const Permissoes p = RetornaPermissao(ConexaoPrincipal(), usuario, modulo, opcao);
    cad = p.cad;
    inc = p.inc;
    alt = p.alt;
    exc = p.exc;
}

// Empty bytes and bytes that cannot be decoded both leave the image null and so take the same
// blank picture; the result can be drawn without a null check.
QImage CarregaLogoBitmap(const QByteArray& dados) {
    QImage img;
    if (!dados.isEmpty())
        img.loadFromData(dados);
    if (img.isNull()) {
        img = QImage(25, 25, QImage::Format_RGB32);
        img.fill(Qt::white);
    }
    return img;
}

QImage CarregaLogoBitmap(TDataSet& ds) {
    TField* f = ds.FindField(QStringLiteral("LOGO"));
    // The field, the open state and the presence of a row are tested before the value is read;
    // failing any of them leads to the blank picture.
    if (!f || !ds.Active() || ds.IsEmpty() || f->IsNull())
        return CarregaLogoBitmap(QByteArray());
    return CarregaLogoBitmap(f->AsBytes());
}

// The entity database comes from ClienteAtual even though the connection is an argument, so the
// current client must be set before the call.
CabecalhoRelatorio CarregaCabecalhoRelatorio(TFDConnection& c, int empresa, QLabel* nome,
                                             QLabel* endereco, QLabel* cnpj) {
    const int db = ClienteAtual().db;
    CabecalhoRelatorio r;
    const auto ent = linhas(c,
                            QStringLiteral("SELECT NOME, ENDERECO, CNPJ FROM TABEMPRESA WHERE "
                                           "DB = :DB AND EMPRESA = :E"),
                            {{QStringLiteral("DB"), db}, {QStringLiteral("E"), empresa}});
    // The filter is SQL text written in this routine, with its values bound separately. No row and
    // a null LOGO both give empty bytes, which is what triggers the fallback below.
    auto logoDe = [&](const QString& filtro, const QVariantMap& p) {
        const auto l =
            linhas(c, QStringLiteral("SELECT FIRST 1 LOGO FROM LOGO WHERE ") + filtro, p);
        return l.isEmpty() ? QByteArray() : l.first().value("LOGO").toByteArray();
    };
    QByteArray logo;
    if (!ent.isEmpty()) {
        r.nome = texto(ent.first().value("NOME"));
        r.endereco = texto(ent.first().value("ENDERECO"));
        r.cnpj = texto(ent.first().value("CNPJ"));
        logo = logoDe(QStringLiteral("DB = :DB AND EMPRESA = :E"),
                      {{QStringLiteral("DB"), db}, {QStringLiteral("E"), empresa}});
    }
    // Texts and logo fall back independently. An entity found without a logo keeps its own name,
    // address and CNPJ and takes only the default logo; an entity not found takes its texts from
    // CADCLI.
    if (ent.isEmpty() || logo.isEmpty()) {
        const auto cli =
            linhas(c, QStringLiteral("SELECT CLNT1, ENDERE, CGC FROM CADCLI WHERE DB = :DB"),
                   {{QStringLiteral("DB"), db}});
        if (ent.isEmpty() && !cli.isEmpty()) {
            r.nome = texto(cli.first().value("CLNT1"));
            r.endereco = texto(cli.first().value("ENDERE"));
            r.cnpj = texto(cli.first().value("CGC"));
        }
        // The default logo is the row whose EMPRESA is null. If that is missing too, the blank
        // picture is used.
        if (logo.isEmpty())
            logo = logoDe(QStringLiteral("DB = :DB AND EMPRESA IS NULL"),
                          {{QStringLiteral("DB"), db}});
    }
    r.logo = CarregaLogoBitmap(logo);
    if (nome)
        nome->setText(r.nome);
    if (endereco)
        endereco->setText(r.endereco);
    if (cnpj)
        cnpj->setText(r.cnpj);
    return r;
}

namespace {
QMutex& travaFm() {
    static QMutex m;
    return m;
}
// Holds the one factory for the whole process; its users here take travaFm before touching it.
FabricaFileManager& fabricaFm() {
    static FabricaFileManager f;
    return f;
}
} // namespace

// Replaces any earlier factory. Passing an empty function unregisters it, after which
// FileManagerDisponivel returns false.
void DefineFabricaFileManager(FabricaFileManager fabrica) {
    QMutexLocker l(&travaFm());
    fabricaFm() = std::move(fabrica);
}

// The answer holds only for the moment of the call, as the factory can change once the lock is
// released; callers of CriaFileManager still need to check for null.
bool FileManagerDisponivel() {
    QMutexLocker l(&travaFm());
    return bool(fabricaFm());
}

std::shared_ptr<IFileManager> CriaFileManager(const QString& tabela, const QString& colunaVinculo,
                                              const QString& pastaRaiz, const QStringList& chaves,
                                              bool criaCadastro) {
    // The factory is copied under the lock and run outside it, so slow work does not hold up other
    // threads and a factory that calls back into these functions does not deadlock.
    FabricaFileManager f;
    {
        QMutexLocker l(&travaFm());
        f = fabricaFm();
    }
    if (!f)
        return nullptr;
    return f(tabela, colunaVinculo, pastaRaiz, chaves, criaCadastro);
}

} // namespace zalp
