// Start-up upkeep of the main window: the entity's revenue code table brought up to the INI
// year (clients without the chart of accounts), the 2019 repair of the SP revenue codes, the
// budget-message template and the client and logo data sets.
#include "common/Mensagens.h"
#include "core/Config.h"
#include "platform/data/DataSet.h"
#include "platform/data/Transaction.h"
#include "security/Permissao.h"
#include "shell/EntryPoints.h"
#include "shell/FrmPrincipal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace zalp::shell {
namespace {

// The result is appended to the end of a statement, so palavra has to fit the place: "where" when
// the statement has no condition yet, "AND" when it already has one. The alias must be the one the
// statement gives its table, or empty when it gives none.
QString filtraDB(const QString& alias, const QString& palavra) {
    return security::FiltraDB(alias, palavra);
}

// Codes of the revenue table that neither a revenue record (RECORC) nor an execution record
// (RECDIS) of the same entity database uses.
QString semUso(const QString& alias) {
    // The alias replaces each %1, so this text fits only a statement that gives the revenue table
    // that alias. Comparing DB ties both lookups to the entity of the row tested: a code used by
    // entity 2 does not protect the same code of entity 1.
    return QStringLiteral(" AND NOT EXISTS (SELECT R.CODRE FROM RECORC R WHERE R.CODRE = %1.CODRE "
                          "AND R.DB = %1.DB) AND NOT EXISTS (SELECT C.CODRE FROM RECDIS C WHERE "
                          "C.CODRE = %1.CODRE AND C.DB = %1.DB)")
        .arg(alias);
}

// A file of that folder by name, whatever the case of the name on disk ("" when absent).
QString arquivoNaPasta(const QString& pasta, const QString& nome) {
    QDir d(pasta);
    if (!d.exists())
        return {};
    // QDir matches name filters without regard to case by default, so "MENPRO.rvf" also finds
    // "MENPRO.RVF" on a case-sensitive disk. The path returned carries the spelling found there.
    const QStringList achados = d.entryList({nome}, QDir::Files);
    return achados.isEmpty() ? QString() : d.filePath(achados.first());
}

} // namespace

// Adds the row without looking for an existing one, so the caller must check first, as
// AtualizaTabelaReceita does. A negative entity number is stored as -1, and a nivel that is not a
// number becomes 0.
void TFrmPrincipalQtv8::INSERE(const QString& codigo, const QString& nome, const QString& nivel) {
    // NOMRE holds 60 characters; the whole name goes to NOMREC.
    ambiente_.base->Executa(
        QStringLiteral("INSERT INTO RECTAB (DB, CODRE, NOMRE, NOMREC, NIVEL) VALUES (:DB, :CODRE, "
                       ":NOMRE, :NOMREC, :NIVEL)"),
        {{QStringLiteral("DB"), ambiente_.db < 0 ? -1 : ambiente_.db},
         {QStringLiteral("CODRE"), codigo},
         {QStringLiteral("NOMRE"), nome.left(60)},
         {QStringLiteral("NOMREC"), nome},
         {QStringLiteral("NIVEL"), nivel.toInt()}});
}

// No record of a finished upgrade is kept here: the steps judge by the codes present in the table,
// so the method can be called at every start. The year blocks are not exclusive: for 2009 and 2012
// the check for '9500.00.00.00' comes first and may rebuild the table before the block of that
// year works on it.
void TFrmPrincipalQtv8::AtualizaTabelaReceita(int ano) {
    security::IBanco& b = *ambiente_.base;
    const QString f = filtraDB({}, QStringLiteral("AND"));
    EntryPoints& e = EntryPoints::instance();
    // A rebuild whose routine is not installed is not announced: the table is looked at again
    // at the next start.
    auto reconstroi = [&](const QString& rotina, const QString& aviso) {
        if (!e.has(rotina)) {
            qWarning("%s: rotina não instalada", qPrintable(rotina));
            return;
        }
        ExibeMensagem(aviso, mtInformation, mbOK);
        e.call(rotina, {this, {}, {}});
        e.call(QStringLiteral("INCLUI_MODALIDADE_71_91"), {this, {}, {}});
    };
    // Either of the two codes is enough to count the table as updated; the block acts when neither
    // is found.
    if (ano == 2007 && b.Abre(QStringLiteral("select * from rectab where codre in "
                                             "('1912.55.01.00','9721.36.00.00')") +
                              f)
                           .isEmpty()) {
        // The rebuild needs an entity without revenue records: with a count of 1 or more the user
        // gets the warning and the table stays as it is.
        const int fichas = b.Valor(QStringLiteral("select count(*) from recorc") +
                                   filtraDB({}, QStringLiteral("where")))
                               .toInt();
        if (fichas > 0)
            ExibeMensagem(QStringLiteral("A tabela da receita não está atualizada de acordo com a "
                                         "PORTARIA Nº 340, DE 26 DE ABRIL DE 2006!\rPara "
                                         "atualizar a base de dados é necessário apagar todas as "
                                         "fichas do orçamento da receita e fechar o orçamento e "
                                         "entrar novamente! Em seguida redigitar o orçamento da "
                                         "receita sobre a nova tabela!"),
                          mtWarning, mbOK);
        else
            reconstroi(QStringLiteral("ATUALIZA_TABELA_RECEITA_P340"),
                       QStringLiteral("A tabela da receita será atualizada de acordo com a "
                                      "PORTARIA Nº 340, DE 26 DE ABRIL DE 2006!"));
    }
    // The pattern has no wildcard, so LIKE asks for exactly this code, and its absence triggers
    // the rebuild.
    if (ano > 2007 &&
        b.Abre(QStringLiteral("select * from rectab where codre LIKE ('9500.00.00.00')") + f)
            .isEmpty())
        reconstroi(QStringLiteral("ATUALIZA_TABELA_RECEITA_PORTARIA_CONJUNTA_2"),
                   QStringLiteral("A tabela da receita será atualizada de acordo com a PORTARIA "
                                  "CONJUNTA STN/SOF Nº 2, DE 08 DE AGOSTO DE 2007!"));
    if (ano == 2009) {
        // The same seven patterns are written out again in existe below. Keep both lists equal, or
        // codes would be looked for and not deleted, or left in place because nothing looked for
        // them.
        static const char* const kPadroes[] = {"2561.00.00%", "1600.05.10%", "1600.02.02%",
                                               "1600.02.04%", "1600.02.07%", "1600.02.10%",
                                               "1919.37.00%"};
        const QString existe = QStringLiteral(
            "SELECT * FROM RECTAB WHERE (RECTAB.CODRE LIKE '2561.00.00%' OR (RECTAB.CODRE LIKE "
            "'1600.05.10%') OR (RECTAB.CODRE LIKE '1600.02.02%') OR (RECTAB.CODRE LIKE "
            "'1600.02.04%') OR (RECTAB.CODRE LIKE '1600.02.07%') OR (RECTAB.CODRE LIKE "
            "'1600.02.10%') OR (RECTAB.CODRE LIKE '1919.37.00%')) ");
        // Codes still in use survive the DELETE, so the block runs again at the next start while
        // one of them remains. The repeat sets the same two names and removes codes that have
        // since fallen out of use.
        if (!b.Abre(existe + f).isEmpty()) {
            b.Executa(QStringLiteral("UPDATE RECTAB SET NOMRE = 'Serviços Ambulatóriais' where "
                                     "CODRE like '1600.05.04%'") +
                      f);
            b.Executa(QStringLiteral("UPDATE RECTAB SET NOMRE = 'Rec. Divida Ativa da Alienação "
                                     "de Estoques Café - FUNCAFE' where CODRE like '2560.00.00%'") +
                      f);
            QStringList ou;
            for (const char* p : kPadroes)
                ou << QStringLiteral("A.CODRE LIKE '%1'").arg(QLatin1String(p));
            // The parentheses around the OR terms are needed because AND binds tighter: without
            // them semUso and the entity filter would restrict the last pattern alone, and rows
            // matching the other six would go whatever their use or entity.
            b.Executa(QStringLiteral("DELETE FROM RECTAB A WHERE (") +
                      ou.join(QStringLiteral(" OR ")) + QLatin1Char(')') +
                      semUso(QStringLiteral("A")) +
                      filtraDB(QStringLiteral("A"), QStringLiteral("AND")));
        }
    }
    if (ano == 2012) {
        b.Executa(QStringLiteral("DELETE FROM RECTAB A WHERE (A.CODRE LIKE '1990.22.00%' OR "
                                 "A.CODRE LIKE '1990.23.00%')") +
                  semUso(QStringLiteral("A")) +
                  filtraDB(QStringLiteral("A"), QStringLiteral("AND")));
        // Code, full name and level, in the order INSERE takes them. Cut to 60 characters, the
        // names of 1361.01 and 1361.02 both end at "da Folha de", so these two rows differ in
        // NOMREC but not in NOMRE.
        static const char* const kCodigos[][3] = {
            {"1360.00.00.00", "Receita de Cessão de Diretos", "4"},
            {"1361.00.00.00", "Receita de Cessão do Direto de Operacionalização de Pagamentos",
             "4"},
            {"1361.01.00.00",
             "Receita de Cessão do Direto de Operacionalização da Folha de Pagamento de Pessoal",
             "5"},
            {"1361.02.00.00",
             "Receita de Cessão do Direto de Operacionalização da Folha de Pagamento de "
             "Benefícios",
             "5"},
            {"1361.03.00.00",
             "Receita de Cessão do Direto de Operacionalização de Pagamento a Fornecedores", "5"},
        };
        for (const auto& c : kCodigos) {
            const QString codigo = QString::fromUtf8(c[0]);
            // A code already in the table keeps its present name and level, so a second run
            // inserts nothing.
            if (b.Abre(QStringLiteral("SELECT CODRE FROM RECTAB WHERE CODRE = :CODRE") + f,
                       {{QStringLiteral("CODRE"), codigo}})
                    .isEmpty())
                INSERE(codigo, QString::fromUtf8(c[1]), QString::fromUtf8(c[2]));
        }
    }
}

// Acts when the entity has a 17-character code under 9999, unused in RECDIS, whose first 14
// characters are also a code, such as '9999.12.3.4.56.00' beside '9999.12.3.4.56'. The statements
// pick their rows by length or shape and change both, so their order matters. Afterwards no
// 14-character code is left under 9999, and a repeated call stops at the empty result.
void TFrmPrincipalQtv8::CorrigeCodigosReceitaSP2019() {
    security::IBanco& b = *ambiente_.base;
    const QString f = filtraDB({}, QStringLiteral("AND"));
    // Statements that name the table A take this filter; those without an alias take f.
    const QString fa = filtraDB(QStringLiteral("A"), QStringLiteral("AND"));
    const auto l = b.Abre(
        QStringLiteral(
            "SELECT A.CODRE FROM RECTAB A WHERE A.CODRE LIKE '9999%' AND "
            "CHAR_LENGTH(A.CODRE) = 17 AND EXISTS (   SELECT B.CODRE FROM RECTAB B "
            "WHERE B.CODRE LIKE '9999%' AND CHAR_LENGTH(B.CODRE) = 14 AND B.CODRE = "
            "SUBSTRING(A.CODRE FROM 1 FOR 14) AND B.DB = A.DB) AND NOT EXISTS (SELECT C.CODRE FROM "
            "RECDIS C WHERE C.CODRE = A.CODRE and C.DB=A.DB) ") +
        fa);
    if (l.isEmpty())
        return;
    // (The shorter code is looked for in the same entity: another entity's table must not
    // trigger the deletions below, which would drop this entity's repaired codes.)
    // All five statements or none.
    std::optional<ScopedTransaction> tx;
    // Without a connection tx stays empty: the statements still run through the base, and the
    // commit at the end is skipped.
    if (ambiente_.conexao)
        tx.emplace(*ambiente_.conexao);
    // The long codes go first to make room: the next statement turns '9999.12.3.4.56' into
    // '9999.12.3.4.56.00', which would otherwise meet the row that already has that code.
    b.Executa(QStringLiteral("DELETE FROM RECTAB WHERE CODRE LIKE '9999%' AND CHAR_LENGTH(CODRE) "
                             "= 17") +
              f);
    b.Executa(QStringLiteral("UPDATE RECTAB SET CODRE = CODRE||'.00' WHERE CODRE LIKE '9999%' AND "
                             "CHAR_LENGTH(CODRE) = 14") +
              f);
    b.Executa(QStringLiteral("UPDATE RECTAB SET CODRE = SUBSTRING(CODRE FROM 1 FOR 9) || '.' || "
                             "SUBSTRING(CODRE FROM 10 FOR 7) WHERE CODRE = '9999.__.__.__.__'") +
              f);
    // Runs after the 14-character codes were lengthened, so those stay whether or not RECDIS uses
    // them. A code still shorter than 17 characters stays only if RECDIS has it.
    b.Executa(QStringLiteral("DELETE FROM RECTAB A WHERE A.CODRE LIKE '9999%' AND "
                             "CHAR_LENGTH(A.CODRE) < 17 AND NOT EXISTS (SELECT C.CODRE FROM "
                             "RECDIS C WHERE C.CODRE = A.CODRE AND C.DB=A.DB)") +
              fa);
    // Splits the third group and adds a last one: '9999.12.34.56' is cut into '9999.12.3' and
    // '4.56' and becomes '9999.12.3.4.56.00'. Done before the DELETE above, this would carry
    // unused codes past its length test.
    b.Executa(QStringLiteral("UPDATE RECTAB SET CODRE = SUBSTRING(CODRE FROM 1 FOR 9) || '.' || "
                             "SUBSTRING(CODRE FROM 10 FOR 4) || '.00' WHERE CODRE LIKE "
                             "'9999.__.__.__'") +
              f);
    if (tx)
        tx->Commit();
}

// A file already in the "D" folder ends the work; otherwise the copy in the "TD" folder is brought
// over. If finding the folders throws, referencia is still empty, so the user gets the same
// message as when no copy exists.
void TFrmPrincipalQtv8::VerificaModeloMensagem() {
    const QString nome = QStringLiteral("MENPRO.rvf");
    QString local, referencia;
    try {
        local = core::CaminhoLocal(core::RetornaDiretorioSistema(QStringLiteral("D")));
        if (!arquivoNaPasta(local, nome).isEmpty())
            return;
        referencia = arquivoNaPasta(
            core::CaminhoLocal(core::RetornaDiretorioSistema(QStringLiteral("TD"))), nome);
    } catch (const std::exception& e) {
        qWarning("MENPRO.rvf: %s", e.what());
    }
    // QFile::copy does not create folders, hence mkpath first, which also succeeds when the folder
    // exists. The new file takes the spelling in nome, not that of the source.
    if (!referencia.isEmpty() && QDir().mkpath(local) &&
        QFile::copy(referencia, QDir(local).filePath(nome)))
        return;
    MessageBox(QStringLiteral("O Arquivo \"MENPRO.RVF\" referente a \"Mensagem e Projeto\" de "
                              "Zideduzod,\rnão foi Encontrado!\r\rFaça uma Atualização do Modulo "
                              "\"Definição das Tabelas\"!"),
               QStringLiteral("Atenção"), MB_ICONINFORMATION);
}

// Either data set may be missing, and one that is already active is not opened again. The client
// set is opened ahead of the valorCliente call below.
void TFrmPrincipalQtv8::AbreClienteLogo() {
    if (ambiente_.qrCliente && !ambiente_.qrCliente->Active())
        ambiente_.qrCliente->Open();
    TDataSet* logo = ambiente_.cdsLogo;
    if (!logo)
        return;
    if (!logo->Active())
        logo->Open();
    // The entity code is a number; anything else leaves the logo unfiltered.
    bool numero = false;
    // The filter is built from the converted number and not from the raw text: "007" gives
    // EMPRESA=7, while an empty value clears numero and skips the filter.
    const int empresa = valorCliente(QStringLiteral("EMPRESA")).toInt(&numero);
    if (numero) {
        logo->setFilter(QStringLiteral("EMPRESA=") + QString::number(empresa));
        logo->setFiltered(true);
    }
}

} // namespace zalp::shell
