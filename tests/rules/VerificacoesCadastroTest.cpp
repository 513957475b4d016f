/*
 * Tests the start-up object as its callers build it: from a database path and an entity number,
 * with -1 meaning that none was chosen. The constructor reads the client row, from which UF and
 * Mexer come, and ATUALIZA_FONTES later uses them to choose what to seed. Set-up connections live
 * in inner scopes so that they are closed before the object opens its own.
 */
#include "rules/VerificacoesCadastro.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/FreshDatabase.h"

#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::rules;

TEST(VerificacoesCadastro, ReadsTheClientOnceAndFiltersByEntity) {
    test::FreshDatabase db;
    {
        auto c = db.connect();
        // Stored in lower case to show that UF is held in upper case.
        c->ExecSQL("UPDATE CADCLI SET EST = 'sp', MEXER = '2024'");
    }
    TVerificacoesCadastro v(nullptr, "1", db.path(), {}, false, -1);
    EXPECT_EQ(v.UF, "SP");
    EXPECT_EQ(v.Mexer, "2024");
    // No entity is set, so there is no condition, and the keyword is dropped along with it.
    EXPECT_EQ(v.FiltroDB({}, "WHERE"), "");
    EXPECT_TRUE(v.VALIDA_APLICACAO("264", "2023", true, false));
    EXPECT_FALSE(v.VALIDA_APLICACAO("261", "4", true, false));
    v.FDB = 3;
    // The spaces around the text let it be appended to a statement directly. The alias and the
    // keyword are both optional, as the next two lines show.
    EXPECT_EQ(v.FiltroDB({}, "WHERE"), "  WHERE DB = 3 ");
    EXPECT_EQ(v.FiltroDB("A", "AND"), "  AND A.DB = 3 ");
    EXPECT_EQ(v.FiltroDB({}, {}), " DB = 3 ");
}

TEST(VerificacoesCadastro, RefusesTwoClientRowsWithoutAnEntity) {
    test::FreshDatabase db;
    {
        auto c = db.connect();
        // The fresh database already has one client row, so this makes two, and -1 no longer tells
        // which to read.
        c->ExecSQL("INSERT INTO CADCLI (DB, CGC, EST, MEXER) VALUES (2, '1', 'SP', '2026')");
    }
    EXPECT_THROW(TVerificacoesCadastro(nullptr, "1", db.path(), {}, false, -1), DbError);
    // The same database opens once entity 2 is named, so the refusal concerns the missing choice
    // and not the second row itself.
    TVerificacoesCadastro v(nullptr, "1", db.path(), {}, false, 2);
    EXPECT_EQ(v.UF, "SP");
}

TEST(VerificacoesCadastro, SeedingWritesTheEntityRowsAndLeavesOtherEntitiesAlone) {
    test::FreshDatabase db;
    {
        auto c = db.connect();
        c->ExecSQL("UPDATE CADCLI SET EST = 'MT', MEXER = '2024'");
        // Uses code 1, which the MT seeding also writes for entity 1, so a write without the
        // entity in its key would overwrite this description.
        c->ExecSQL("INSERT INTO FONGRUPO (DB, FONGRUPO, FONGRUPODESC) VALUES (2, '1', 'OUTRA')");
        // Changes a seeded description beforehand; the seeding is expected to put its own text
        // back.
        c->ExecSQL("UPDATE FONINDUSO SET DESCRICAO = 'ALTERADA' WHERE DB = 1 AND FONINDUSO = '1'");
    }
    {
        TVerificacoesCadastro v(nullptr, "1", db.path(), {}, false, -1);
        v.ATUALIZA_FONTES();
        EXPECT_TRUE(v.Erros().isEmpty()) << v.Erros().toStdString();
        // The connection is closed after the work, so the second call has to open it again by
        // itself.
        EXPECT_FALSE(v.Conexao->Connected());
        v.ATUALIZA_FONTES(); // a second start rewrites the same rows
    }
    auto c = db.connect();
    // Taken after two starts, so a repeated insert would give more than 9. Row 0 is left out of
    // the count.
    EXPECT_EQ(c->ExecSQLScalar("SELECT COUNT(*) FROM FONINDUSO WHERE DB = 1 AND FONINDUSO <> '0'")
                  .toInt(),
              9);
    EXPECT_EQ(c->ExecSQLScalar("SELECT DESCRICAO FROM FONINDUSO WHERE DB = 1 AND FONINDUSO = '1'")
                  .toString(),
              QStringLiteral("Recursos Livres (Não Vinculados)"));
    EXPECT_EQ(c->ExecSQLScalar("SELECT FONGRUPODESC FROM FONGRUPO WHERE DB = 2").toString(),
              "OUTRA");
    EXPECT_EQ(c->ExecSQLScalar("SELECT COUNT(*) FROM FONGRUPO WHERE DB = 1 AND FONGRUPO IN "
                               "('1', '2', '9')")
                  .toInt(),
              3);
}
