/*
 * Exercises the conversion of the funding-source and application tables against a real database,
 * at two levels. The lower tests build DestinoBanco for one entity and exercise, call its
 * clean-up, normalisation and write steps directly, and read the tables back through SQL. The
 * upper ones start ATUALIZA_FONTES from TVerificacoesCadastro, which opens the database by path,
 * and check what it leaves in the tables, in Erros() and in the dialogs. Rows of a second entity
 * are planted in most cases, because a statement that forgets its DB filter would otherwise pass
 * unnoticed.
 */
#include "rules/SemeiaFontesBanco.h"

#include "platform/data/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "rules/VerificacoesCadastro.h"
#include "tests/support/FreshDatabase.h"

#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::rules;

namespace {

// Works only for tables whose code column bears the table's own name, since the one argument fills
// each %1. The inner SELECT sorts before LIST joins, so the expected strings are stable. With no
// rows LIST gives null, which toString() turns into "".
QString codigos(TFDConnection& c, const QString& tabela, int db) {
    return c
        .ExecSQLScalar(QStringLiteral("SELECT LIST(%1, ',') FROM (SELECT %1 FROM %1 WHERE DB = "
                                      ":DB ORDER BY %1)")
                           .arg(tabela),
                       {{"DB", db}})
        .toString();
}

// Leaving out tipo binds an invalid QVariant, so FONTIPO is null. That differs from passing "",
// and the normalisation test needs both.
void grupo(TFDConnection& c, int db, const QString& codigo, const QVariant& tipo = {}) {
    c.ExecSQL("INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONTIPO) VALUES (-1, :DB, :C, :T)",
              {{"DB", db}, {"C", codigo}, {"T", tipo}});
}

// The group is upserted by entity and code, so several codes can be put under one group without a
// duplicate group row. The code itself is a plain insert.
void aplicacao(TFDConnection& c, int db, const QString& g, const QString& cod,
               const QString& padrao) {
    c.ExecSQL("UPDATE OR INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO) VALUES (-1, :DB, :G) "
              "MATCHING (DB, VINGRUPO)",
              {{"DB", db}, {"G", g}});
    c.ExecSQL("INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, PADRAO) VALUES (-1, "
              ":DB, :G, :C, :P)",
              {{"DB", db}, {"G", g}, {"C", cod}, {"P", padrao}});
}

} // namespace

TEST(SemeiaFontesBanco, CleanUpDeletesOnlyTheEntityCodesNobodyUses) {
    test::FreshDatabase db;
    auto c = db.connect();
    // Only group 2 is referenced, by the action below, so 1 and 3 are the two deletions expected
    // later. Entity 8 also has a group 1, which must survive.
    for (const char* g : {"1", "2", "3"})
        grupo(*c, 7, g);
    grupo(*c, 8, "1");
    c->ExecSQL("INSERT INTO PPA_ACOES (PK_PPA_ACOES, DB, CODACAO, CODPROG, FONGRUPO) VALUES (1, "
               "7, 1, '1', '2')");
    // Neither code is used. They differ in their first digit, so that the prefix argument alone
    // decides which one goes.
    c->ExecSQL("INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO) VALUES (-1, 7, '0500')");
    c->ExecSQL("INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO) VALUES (-1, 7, '1500')");
    aplicacao(*c, 7, "100", "000", "S"); // a default code nobody uses
    aplicacao(*c, 7, "200", "000", "S"); // a default code a deduction uses
    aplicacao(*c, 7, "300", "001", "N"); // a user's code nobody uses
    aplicacao(*c, 8, "100", "000", "S");
    // Groups without codes, one in each entity, to show that the removal of empty groups stays
    // within entity 7.
    c->ExecSQL("INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO) VALUES (-1, 7, '400')");
    c->ExecSQL("INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO) VALUES (-1, 8, '400')");
    c->ExecSQL("INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, CODRE_REF, CODRE, VINGRUPO, "
               "VINCODIGO, FICHA, MODULO) VALUES (-1, 7, '1', '1', '200', '000', 1, 'R')");

    DestinoBanco d(*c, 7, 2018);
    EXPECT_EQ(d.ApagaNaoUsados("FONGRUPO", {"PPA_ACOES", "DESCON", "RECORC", "DESORC"}, {}), 2);
    EXPECT_EQ(codigos(*c, "FONGRUPO", 7), "2");
    EXPECT_EQ(codigos(*c, "FONGRUPO", 8), "1");
    // The prefix "0" narrows the deletion to 0500; 1500 stays although nothing uses it.
    EXPECT_EQ(d.ApagaNaoUsados("FONCODIGO", {"PPA_ACOES", "EXTRA"}, "0"), 1);
    EXPECT_EQ(codigos(*c, "FONCODIGO", 7), "1500");

    EXPECT_EQ(d.ApagaAplicacoes({}), 1); // the unused default code only
    // Must follow ApagaAplicacoes: group 100 is empty only because its single code 000 was deleted
    // one step earlier.
    EXPECT_EQ(d.ApagaGruposVazios(), 2); // 100 and 400
    EXPECT_EQ(codigos(*c, "VINGRUPO", 7), "200,300");
    // Naming a group lifts the restriction to PADRAO 'S', so 300/001 goes although it is marked
    // 'N'. The remaining 000 belongs to group 200 and is held by the deduction.
    EXPECT_EQ(d.ApagaAplicacoes("300"), 1); // the group has codes: every unused code goes
    EXPECT_EQ(codigos(*c, "VINCODIGO", 7), "000");
    EXPECT_EQ(codigos(*c, "VINGRUPO", 8), "100,400");
    EXPECT_EQ(codigos(*c, "VINCODIGO", 8), "000");

    // names outside the known tables are refused, never spliced into a statement
    EXPECT_THROW(d.ApagaNaoUsados("CADCLI", {"DESORC"}, {}), std::runtime_error);
    // Both the table to clean and the tables searched for uses are checked, so a known first
    // argument does not excuse an unknown one in the list.
    EXPECT_THROW(d.ApagaNaoUsados("FONGRUPO", {"CADCLI"}, {}), std::runtime_error);
    EXPECT_THROW(d.ExisteCodigo("CADCLI", {}, "1"), std::runtime_error);
}

TEST(SemeiaFontesBanco, NormalisationIsAllOrNothingWithinTheEntity) {
    test::FreshDatabase db;
    auto c = db.connect();
    // Three widths and three kinds of type: null, empty and a set value. The first two must become
    // 1, while the 2 is kept.
    grupo(*c, 7, "1");
    grupo(*c, 7, "02", "");
    grupo(*c, 7, "003", "2");
    grupo(*c, 8, "5");
    DestinoBanco d(*c, 7, 2018);
    // The mask's length sets the width: with "000", 1 becomes 001 and 02 becomes 002. The flag
    // asks for missing types to be filled in as well.
    d.NormalizaGrupos("000", true);
    EXPECT_EQ(codigos(*c, "FONGRUPO", 7), "001,002,003");
    EXPECT_EQ(c->ExecSQLScalar("SELECT LIST(FONTIPO, ',') FROM (SELECT FONTIPO FROM FONGRUPO "
                               "WHERE DB = 7 ORDER BY FONGRUPO)")
                  .toString(),
              "1,1,2");
    EXPECT_EQ(codigos(*c, "FONGRUPO", 8), "5");
    // A shorter mask also narrows existing codes, so 001 becomes 01. The number is reformatted,
    // not just padded.
    d.NormalizaGrupos("00", false);
    EXPECT_EQ(codigos(*c, "FONGRUPO", 7), "01,02,03");

    // "4" would become "04", but "1" collides with "01": nothing changes
    grupo(*c, 7, "4");
    grupo(*c, 7, "1");
    EXPECT_ANY_THROW(d.NormalizaGrupos("00", false));
    // The codes are compared as text, so "1" sorts after "03". Finding "4" unchanged shows that no
    // partial result was left behind.
    EXPECT_EQ(codigos(*c, "FONGRUPO", 7), "01,02,03,1,4");
    c->ExecSQL("DELETE FROM FONGRUPO WHERE DB = 7 AND FONGRUPO = '1'");
    // With the colliding "1" gone, "4" could become "04", but "X" is not a number and must stop
    // the whole run.
    grupo(*c, 7, "X");
    EXPECT_ANY_THROW(d.NormalizaGrupos("00", false));
    EXPECT_EQ(codigos(*c, "FONGRUPO", 7), "01,02,03,4,X");
}

// Runs the start-up twice on the same database. The first start finds no FONRO rows for entity 1
// and converts; the second finds them and must not run the clean-up again, or the user's unused
// code 78 would be deleted.
TEST(SemeiaFontesBanco, OnceOnlyConversionOfTheEntityOnItsFirstStart) {
    test::FreshDatabase db;
    {
        auto c = db.connect();
        c->ExecSQL("UPDATE CADCLI SET EST = 'MT', MEXER = '2018'");
        c->ExecSQL("DELETE FROM FONRO WHERE DB = 1");
        grupo(*c, 1, "77"); // nobody uses it: deleted by the conversion
        grupo(*c, 2, "77");
    }
    // Put in place before the first start so that a message raised by either start is recorded;
    // the test ends by requiring that there was none.
    ScriptedDialogs dlg;
    {
        TVerificacoesCadastro v(nullptr, "1", db.path(), {}, false, -1);
        v.ATUALIZA_FONTES();
        EXPECT_TRUE(v.Erros().isEmpty()) << v.Erros().toStdString();
    }
    {
        auto c = db.connect();
        EXPECT_EQ(codigos(*c, "FONRO", 1), "0,999999");
        EXPECT_EQ(codigos(*c, "FONGRUPO", 2), "77");
        const QString grupos = codigos(*c, "FONGRUPO", 1);
        EXPECT_FALSE(grupos.contains("77")) << grupos.toStdString();
        // The list is sorted, so this one string checks that the three codes are present and that
        // nothing lies between them.
        EXPECT_TRUE(grupos.contains("1,3,9")) << grupos.toStdString();
        EXPECT_EQ(c->ExecSQLScalar("SELECT COUNT(*) FROM FONGRUPO WHERE DB = 1 AND FONTIPO IS "
                                   "NULL")
                      .toInt(),
                  0);
        grupo(*c, 1, "78"); // a code the user adds after the conversion stays
    }
    {
        TVerificacoesCadastro v(nullptr, "1", db.path(), {}, false, -1);
        v.ATUALIZA_FONTES();
    }
    auto c = db.connect();
    EXPECT_TRUE(codigos(*c, "FONGRUPO", 1).contains("78"));
    EXPECT_TRUE(dlg.texts().isEmpty());
}

// Follows a conversion that breaks halfway. The clean-up passes over group X because an action
// refers to it, then the normalisation cannot read it as a number. ATUALIZA_FONTES must swallow
// the exception, put the text in Erros() and show that text once.
TEST(SemeiaFontesBanco, AFailedConversionIsShownAndTheOtherEntityIsUntouched) {
    test::FreshDatabase db;
    {
        auto c = db.connect();
        c->ExecSQL("UPDATE CADCLI SET EST = 'PI', MEXER = '2014'");
        // Removes the default application codes, whose presence would mark the conversion as
        // already done and skip it.
        c->ExecSQL("DELETE FROM VINCODIGO WHERE PADRAO = 'S'");
        grupo(*c, 1, "X"); // used by an action: kept by the clean-up, refused by the normalisation
        c->ExecSQL("INSERT INTO PPA_ACOES (PK_PPA_ACOES, DB, CODACAO, CODPROG, FONGRUPO) VALUES "
                   "(1, 1, 1, '1', 'X')");
        grupo(*c, 2, "8");
    }
    ScriptedDialogs dlg;
    TVerificacoesCadastro v(nullptr, "1", db.path(), {}, false, -1);
    EXPECT_NO_THROW(v.ATUALIZA_FONTES());
    EXPECT_TRUE(v.Erros().startsWith(QStringLiteral(
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o "
        "SAGRES 2014! \r\rERRO:")))
        << v.Erros().toStdString();
    // Asserted rather than expected, because last() below needs a dialog to exist.
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_EQ(dlg.last().type, mtError);
    EXPECT_EQ(dlg.last().text, v.Erros());
    auto c = db.connect();
    EXPECT_EQ(codigos(*c, "FONGRUPO", 1), "X"); // nothing written after the failure
    EXPECT_EQ(codigos(*c, "FONGRUPO", 2), "8");
}

// Checks the group and FONRO of an account separately: a value found among the account's details
// stays, another is replaced from the first detail, and an account without details is left alone.
TEST(SemeiaFontesBanco, ExtraBudgetaryAccountsTakeTheirFirstDetailSourceWithinTheEntity) {
    test::FreshDatabase db;
    auto c = db.connect();
    c->ExecSQL("CREATE TABLE DESCON (DB INTEGER, CONTA INTEGER, FONGRUPO VARCHAR(3), FONRO "
               "INTEGER)");
    c->ExecSQL("CREATE TABLE DESCON_DETALHE (PK_DESCON_DETALHE INTEGER, DB INTEGER, CONTA "
               "INTEGER, FONGRUPO VARCHAR(3), FONRO INTEGER)");
    c->ExecSQL("INSERT INTO DESCON VALUES (7, 1, '09', 5)"); // group not among its details
    c->ExecSQL("INSERT INTO DESCON VALUES (7, 2, '02', 5)"); // group among its details
    c->ExecSQL("INSERT INTO DESCON VALUES (7, 3, '09', 5)"); // no detail rows: kept
    c->ExecSQL("INSERT INTO DESCON VALUES (8, 1, '09', 5)"); // another entity
    // Key 2 is inserted before key 1, so the order of insertion cannot give the expected group 01
    // by chance.
    c->ExecSQL("INSERT INTO DESCON_DETALHE VALUES (2, 7, 1, '02', 5)");
    c->ExecSQL("INSERT INTO DESCON_DETALHE VALUES (1, 7, 1, '01', 6)");
    c->ExecSQL("INSERT INTO DESCON_DETALHE VALUES (3, 7, 2, '02', 7)");
    c->ExecSQL("INSERT INTO DESCON_DETALHE VALUES (4, 8, 1, '03', 8)");
    DestinoBanco d(*c, 7, 2018);
    d.CorrigeFontesDescon();
    // Joins both columns into one string, so account 1 of entity 7 reads "01/5" after starting as
    // "09/5".
    const auto conta = [&](int db, int n) {
        return c
            ->ExecSQLScalar("SELECT FONGRUPO || '/' || FONRO FROM DESCON WHERE DB = :DB AND "
                            "CONTA = :C",
                            {{"DB", db}, {"C", n}})
            .toString();
    };
    EXPECT_EQ(conta(7, 1), "01/5"); // FONRO 5 is among its details
    // The reverse of account 1: group 02 is kept, while FONRO 5 is not among the details and
    // becomes 7.
    EXPECT_EQ(conta(7, 2), "02/7");
    EXPECT_EQ(conta(7, 3), "09/5");
    // Has a detail row with 03/8 and would change if the correction looked beyond entity 7.
    EXPECT_EQ(conta(8, 1), "09/5");
}

TEST(SemeiaFontesBanco, ApplicationCodeIsWrittenWhenItsGroupIsRefusedAndRenamesKeepTheEntity) {
    test::FreshDatabase db;
    auto c = db.connect();
    DestinoBanco d(*c, 7, 2026);
    // The 101-character group name makes the group's write fail. The error still reaches the
    // caller, but only after the code's own row has been stored.
    EXPECT_ANY_THROW(d.GravaVinculo("5", QString(101, u'G'), "Nome", {}, {}));
    EXPECT_EQ(codigos(*c, "VINGRUPO", 7), "");
    // Shows the defaults for the empty arguments: group "5" is padded to 005, the code becomes
    // 000, the detail repeats the name, and PADRAO is S.
    EXPECT_EQ(c->ExecSQLScalar("SELECT VINCODIGONOME || '|' || DETALHAMENTO || '|' || PADRAO FROM "
                               "VINCODIGO WHERE DB = 7 AND VINGRUPO = '005' AND VINCODIGO = '000'")
                  .toString(),
              "Nome|Nome|S");
    // With no code name given, the group's name is stored as the code's name, which the last check
    // reads back.
    DestinoBanco(*c, 8, 2027).GravaVinculo("5", "Grupo", {}, {}, {});
    EXPECT_EQ(codigos(*c, "VINCODIGO", 8), "0000"); // four digits from 2027
    d.GravaVinCodigoNome("005", "000", "Renomeado");
    // No row 116/040 exists yet, so this call has to insert one, while the call above it updates.
    d.GravaVinCodigoNome("116", "040", "Novo");
    EXPECT_EQ(c->ExecSQLScalar("SELECT LIST(VINCODIGONOME, ',') FROM (SELECT VINCODIGONOME FROM "
                               "VINCODIGO WHERE DB = 7 ORDER BY VINGRUPO)")
                  .toString(),
              "Renomeado,Novo");
    EXPECT_EQ(c->ExecSQLScalar("SELECT VINCODIGONOME FROM VINCODIGO WHERE DB = 8").toString(),
              "Grupo");
}

TEST(SemeiaFontesBanco, NationalTableStepRunsFirstAndItsFailureIsReported) {
    test::FreshDatabase db;
    {
        auto c = db.connect();
        c->ExecSQL("UPDATE CADCLI SET EST = 'MT', MEXER = '2018'");
        c->ExecSQL("DELETE FROM FONRO WHERE DB = 1");
    }
    TVerificacoesCadastro v(nullptr, "1", db.path(), {}, false, -1);
    // The hook is static and outlives this object, so it is cleared straight after the call;
    // otherwise later tests would run the throwing step.
    TVerificacoesCadastro::DefineAtualizaFonteStn(
        [](TVerificacoesCadastro&) { throw std::runtime_error("tabela indisponível"); });
    EXPECT_THROW(v.ATUALIZA_FONTES(), std::runtime_error);
    TVerificacoesCadastro::DefineAtualizaFonteStn({});
    EXPECT_EQ(v.Erros(), "tabela indisponível");
    // The connection has to be closed on the failure path too, not just after a normal run.
    EXPECT_FALSE(v.Conexao->Connected());
    auto c = db.connect();
    EXPECT_EQ(codigos(*c, "FONRO", 1), ""); // the state's section did not run
}
