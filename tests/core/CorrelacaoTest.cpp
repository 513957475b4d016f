// The revenue correlation on a small chart base made here, the entity list and the twin
// connection of the main data module.
#include "core/Config.h"
#include "core/Dm.h"
#include "core/DmFD.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Schema.h"
#include "tests/support/FreshDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::core;

namespace {

class BaseComPlano : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = dir_.path() + "/";
        TIniFile ini(dir_.file("ZALP.INI"));
        ini.WriteString("ZALP", "Ano", "2026");
        ini.WriteString("ZALP", "Caminho_Base_Dados", base_);
        ini.WriteString("ZALP", "SO_Servidor", "LINUX");
        ini.WriteString("LOGIN", "DB", "1");
        DefinePastaPerfil(dir_.path());
        const QString pasta = base_ + "ARQ2026";
        QDir().mkpath(pasta);
        banco_ = pasta + "/ZALP2026.FDB";
        ASSERT_TRUE(QFile::copy(test::FreshDatabase::templatePath(), banco_));
        QFile::setPermissions(banco_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        DefineRegrasPlanoContas({});
    }
    void TearDown() override {
        DefineRegrasPlanoContas({});
        DefinePastaPerfil({});
    }
    // TCE_PCASP.FDB in the reference folder with CORRELACAO_RECEITA and those rows.
    void criaPlano(const QList<QStringList>& linhas) {
        const QString pasta = CaminhoLocal(MontaDiretorioSistema(ZalpIni(), "TB"));
        QDir().mkpath(pasta);
        const QString arquivo = pasta + "TCE_PCASP.FDB";
        schema::createEmptyDatabase(arquivo);
        TFDConnection c;
        c.setDatabase(arquivo);
        c.Open();
        c.ExecSQL("CREATE TABLE CORRELACAO_RECEITA (UF VARCHAR(2), ANO VARCHAR(4), "
                  "CODRE_ANT VARCHAR(20), CODRE_ATUAL VARCHAR(20))");
        for (const QStringList& l : linhas)
            c.ExecSQL("INSERT INTO CORRELACAO_RECEITA VALUES (:UF, :ANO, :ANT, :ATUAL)",
                      {{"UF", l[0]}, {"ANO", l[1]}, {"ANT", l[2]}, {"ATUAL", l[3]}});
        c.Close();
    }
    test::TempDir dir_;
    QString base_, banco_;
};

} // namespace

TEST(CodigoReceita, PointsByTheLevelsOfTheLayout) {
    EXPECT_EQ(PontuaCodigoReceita("11125001001234", 8), "1112.50.0.1");
    EXPECT_EQ(PontuaCodigoReceita("11125001001234", 9), "1112.50.0.1.00");
    EXPECT_EQ(PontuaCodigoReceita("11125001001234", 10), "1112.50.0.1.00.12");
    EXPECT_EQ(PontuaCodigoReceita("11125001001234", 11), "1112.50.0.1.00.12.34");
    EXPECT_EQ(PontuaCodigoReceita("111250", 11), "1112.50");
}

TEST_F(BaseComPlano, RevenueCorrelationFoundMissingZeroAnd95) {
    criaPlano({{"SP", "2026", "11125001", "11125011001000"},
               {"SP", "2026", "11125002", "11125020001000"}, // eighth place "0"
               {"MG", "2026", "11125003", "99999999999999"},
               {"SP", "2025", "11125003", "88888888888888"}});
    TDM dm;
    dm.DataModuleCreate();
    DefineRegrasPlanoContas({[] { return QString("SP"); }, [] { return 9; }});
    // The key is the code without its last three characters, digits only.
    EXPECT_EQ(dm.Retorna_codre_correlacao("1112.50.01.000"), "1112.50.1.1.00%");
    EXPECT_EQ(dm.Retorna_codre_correlacao("1112.50.02.000"), "");
    // Another state's or exercise's row does not count: the code itself, without "%".
    EXPECT_EQ(dm.Retorna_codre_correlacao("1112.50.03.000"), "1112.50.03.000");
    EXPECT_EQ(dm.Retorna_codre_correlacao("9510.00.00.000"), "951%");

    // The shared data set left holding another query is read again, not searched as it is.
    TFDQuery& cds = dm.Query("CdsPcasp");
    cds.Close();
    cds.setSQL("SELECT CODRE_ANT AS CODRE_ATUAL, CODRE_ATUAL AS CODRE_ANT FROM "
               "CORRELACAO_RECEITA");
    cds.Open();
    EXPECT_EQ(dm.Retorna_codre_correlacao("1112.50.01.000"), "1112.50.1.1.00%");
    // Another state key: the rows of that key.
    DefineRegrasPlanoContas({[] { return QString("MG"); }, [] { return 8; }});
    EXPECT_EQ(dm.Retorna_codre_correlacao("1112.50.03.000"), "9999.99.9.9%");
}

TEST_F(BaseComPlano, RevenueCorrelationWithoutChartBaseFails) {
    TDM dm;
    dm.DataModuleCreate();
    EXPECT_EQ(dm.Retorna_codre_correlacao("9500.00.00.000"), "951%"); // needs no base
    EXPECT_ANY_THROW(dm.Retorna_codre_correlacao("1112.50.01.000"));
}

TEST_F(BaseComPlano, EntityListAndTwinConnection) {
    TDM dm;
    dm.DataModuleCreate();
    const QString lista = dm.EMPRESA_EXERC();
    EXPECT_FALSE(lista.isEmpty());
    EXPECT_EQ(lista.split(',').size(),
              dm.Conexao->ExecSQLScalar("SELECT COUNT(DISTINCT EMPRESA) FROM TABEMPRESA").toInt());
    dm.Conexao->ExecSQL("DELETE FROM TABEMPRESA");
    EXPECT_EQ(dm.EMPRESA_EXERC(), "");

    TDmFD& fd = DmFD();
    EXPECT_FALSE(fd.FDCnx->Connected()); // connects on first use
    TFDConnection& c = fd.AbreFDCnx();
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(&DmFD(), &fd);
    // The same database: a row written through the twin is read on the main connection.
    c.ExecSQL("INSERT INTO CONFIG_ZALP (MODULO, PARAMETRO, VALOR) VALUES ('FD', 'P', 'v')");
    EXPECT_EQ(dm.Conexao
                  ->ExecSQLScalar("SELECT VALOR FROM CONFIG_ZALP WHERE MODULO = 'FD' AND "
                                  "PARAMETRO = 'P'")
                  .toString(),
              "v");
}
