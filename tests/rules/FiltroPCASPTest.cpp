// The accounting filters of revenue and expense codes read from a small chart base made here.
#include "core/Config.h"
#include "core/Dm.h"
#include "platform/data/Connection.h"
#include "platform/data/IniFile.h"
#include "platform/data/Schema.h"
#include "rules/DmPCASP.h"
#include "tests/support/FreshDatabase.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using namespace zalp;
using namespace zalp::rules;

namespace {

// A rules object built over no data: every state's tables are read under its own key.
struct SemDados : IPCASPDataAccess {
    QList<LinhaPCASP> ConsultaPCASP(const QString&) override { return {}; }
    QList<LinhaPCASP> ConsultaBase(const QString&) override { return {}; }
    void Desconecta() override {}
};

class FiltroPCASP : public ::testing::Test {
protected:
    // Gives each test its own ZALP.INI in a temporary folder. The file is written and the profile
    // folder pointed at it before TDM is built, so the data module starts with these settings and
    // not those of the machine.
    void SetUp() override {
        TIniFile ini(dir_.file("ZALP.INI"));
        ini.WriteString("ZALP", "Ano", "2026");
        ini.WriteString("ZALP", "Caminho_Base_Dados", dir_.path() + "/");
        ini.WriteString("ZALP", "SO_Servidor", "LINUX");
        core::DefinePastaPerfil(dir_.path());
        dm_ = std::make_unique<core::TDM>();
        // The callback keeps this, so TearDown has to remove it before the fixture is destroyed.
        DefineAvisoPCASP([this](const QString& t, int tipo) {
            avisos_ << t;
            tipos_ << tipo;
        });
    }
    // The callbacks, the rules object and the profile folder are global and would otherwise reach
    // the next test. dm_ is released here, while dir_ and its files still exist.
    void TearDown() override {
        DefineAvisoPCASP({});
        DefineClientePCASP({});
        TdmPCASP::instance().PCASP_OBJ.reset();
        dm_.reset();
        core::DefinePastaPerfil({});
    }
    // Sets the client callback and the rules object together, with the same state and year.
    // Changing only one would leave the filter working with two different entities.
    void entidade(const QString& uf, const QString& ano) {
        DefineClientePCASP([=] {
            ClientePCASP c;
            c.est = uf;
            c.mexer = ano;
            c.exercicio = ano;
            c.pcasp = "S";
            c.db = 1;
            return c;
        });
        TdmPCASP::instance().PCASP_OBJ = TPCASP::Create(uf, ano, std::make_shared<SemDados>(), 1);
    }
    // TCE_PCASP.FDB in the reference folder with the revenue and expense tables.
    void criaPlano() {
        // The folder is worked out from the settings written in SetUp, so this can only run once
        // the fixture is ready. It is joined directly to the file name below and must therefore
        // end in a separator.
        const QString pasta =
            core::CaminhoLocal(core::MontaDiretorioSistema(core::ZalpIni(), "TB"));
        QDir().mkpath(pasta);
        const QString arquivo = pasta + "TCE_PCASP.FDB";
        schema::createEmptyDatabase(arquivo);
        TFDConnection c;
        c.setDatabase(arquivo);
        c.Open();
        // Each kind of filter has a pair of columns: "V" reads the VARIACAO pair and "C" the
        // COMPETEN pair, the stored filter ahead of the account.
        c.ExecSQL("CREATE TABLE TABRECEITA (CODRE VARCHAR(20), UF VARCHAR(2), ANO VARCHAR(4), "
                  "FILTRO_VARIACAO VARCHAR(200), CONTA_VARIACAO VARCHAR(20), "
                  "FILTRO_COMPETEN VARCHAR(200), CONTA_COMPETEN VARCHAR(20))");
        // One column for each expense selector, in the order ED, EC, DD, CD.
        c.ExecSQL("CREATE TABLE TABCATEC (CATEC VARCHAR(20), UF VARCHAR(2), ANO VARCHAR(4), "
                  "EMPENHO_DEBITO VARCHAR(20), EMPENHO_CREDITO VARCHAR(20), "
                  "CONTA_VARIACAO VARCHAR(20), CONTA_COMPETEN VARCHAR(20))");
        // There is no column list, so the values go in by position and must follow the order of
        // CREATE TABLE.
        const QString receita = "INSERT INTO TABRECEITA VALUES (:C, :UF, :ANO, :FV, :CV, :FC, :CC)";
        // SP 2026: nine levels, a ten-digit key.
        c.ExecSQL(receita, {{"C", "1112500110"},
                            {"UF", "SP"},
                            {"ANO", "2026"},
                            {"FV", "/*CONTA*/ IN ('45111')"},
                            {"CV", "45199"},
                            {"FC", "  "},
                            {"CC", "11211"}});
        // The same key in another exercise. Its "errado" must not show up for 2026, and is the
        // right answer only when 2025 is asked for.
        c.ExecSQL(receita, {{"C", "1112500110"},
                            {"UF", "SP"},
                            {"ANO", "2025"},
                            {"FV", "errado"},
                            {"CV", ""},
                            {"FC", "errado"},
                            {"CC", ""}});
        // Has no stored filter, so the answer must be built from account 45122; its accrual pair
        // is blank in both columns.
        c.ExecSQL(receita, {{"C", "1112500120"},
                            {"UF", "SP"},
                            {"ANO", "2026"},
                            {"FV", ""},
                            {"CV", "45122"},
                            {"FC", ""},
                            {"CC", ""}});
        // The code that has the deduction rule. Account 44000 is what comes back when that rule
        // does not apply.
        c.ExecSQL(receita, {{"C", "1321040000"},
                            {"UF", "SP"},
                            {"ANO", "2026"},
                            {"FV", ""},
                            {"CV", "44000"},
                            {"FC", ""},
                            {"CC", ""}});
        const QString despesa = "INSERT INTO TABCATEC VALUES (:C, :UF, :ANO, :ED, :EC, :DD, :CD)";
        c.ExecSQL(despesa, {{"C", "3390309900"},
                            {"UF", "SP"},
                            {"ANO", "2026"},
                            {"ED", "62211"},
                            {"EC", "62213"},
                            {"DD", "33110"},
                            {"CD", "21311"}});
        // MT keeps the whole code.
        c.ExecSQL(despesa, {{"C", "339030990123"},
                            {"UF", "MT"},
                            {"ANO", "2026"},
                            {"ED", "mt-ed"},
                            {"EC", ""},
                            {"DD", ""},
                            {"CD", ""}});
        // The key MT would use if its code were cut to eight digits plus "00" as for SP. Reading
        // "errado" for the longer code would reveal that cut.
        c.ExecSQL(despesa, {{"C", "3390309900"},
                            {"UF", "MT"},
                            {"ANO", "2026"},
                            {"ED", "errado"},
                            {"EC", ""},
                            {"DD", ""},
                            {"CD", ""}});
        // The connection used for building is closed before the tests read the file through dm_.
        c.Close();
    }
    // Wraps the call under test and also requires that the chart connection is closed again after
    // each lookup, failed ones included. It uses EXPECT because the ASSERT macros return without a
    // value and cannot be used in a function that returns QString.
    QString filtro(const char* tipo, const char* tp, const QString& codigo,
                   const QString& ficha = {}) {
        const QString r = TdmPCASP::instance().RETORNA_FILTRO_PCASP(tipo, tp, codigo, ficha);
        EXPECT_FALSE(dm_->ConexaoPCASP->Connected()) << tipo << tp << codigo.toStdString();
        return r;
    }
    // Declared first and so destroyed last: the folder outlives the data module that uses its
    // files.
    test::TempDir dir_;
    std::unique_ptr<core::TDM> dm_;
    QStringList avisos_;
    QList<int> tipos_;
};

} // namespace

TEST_F(FiltroPCASP, RevenueFilterByKeyStateAndYear) {
    criaPlano();
    entidade("SP", "2026");
    // The key is the dot-free code cut to the layout's length; the stored filter first, then a
    // LIKE on the stored account.
    EXPECT_EQ(filtro("R", "V", "1112.50.01.1.00"), "/*CONTA*/ IN ('45111')");
    // 1112.50.01.1.00 loses its dots to become 11125001100 and is cut to ten digits, 1112500110.
    // That row's accrual filter holds only spaces, which counts as none, so account 11211 is used.
    EXPECT_EQ(filtro("R", "C", "1112.50.01.1.00"), "/*CONTA*/ LIKE '11211' ");
    EXPECT_EQ(filtro("R", "V", "1112.50.01.2.00"), "/*CONTA*/ LIKE '45122' ");
    EXPECT_EQ(filtro("R", "C", "1112.50.01.2.00"), "");
    // An unknown selector, a missing row, a blank code and an unknown type all give an empty
    // filter. These are ordinary answers, not failures, which is why avisos_ is still empty at the
    // end.
    EXPECT_EQ(filtro("R", "X", "1112.50.01.1.00"), "");
    EXPECT_EQ(filtro("R", "V", "1112.50.09.9.00"), ""); // no row
    EXPECT_EQ(filtro("R", "V", "   "), "");
    EXPECT_EQ(filtro("X", "V", "1112.50.01.1.00"), "");
    // Another exercise's rows.
    entidade("SP", "2025");
    EXPECT_EQ(filtro("R", "V", "1112.50.01.1.00"), "errado");
    EXPECT_TRUE(avisos_.isEmpty());
}

TEST_F(FiltroPCASP, DeductionRecordsOfTheRevenuePostToAFixedAccountFrom2023) {
    criaPlano();
    entidade("SP", "2026");
    // The record 99100001 together with this code and "V" gives the fixed account, with a "%" that
    // the LIKE built from a stored account does not have.
    EXPECT_EQ(filtro("R", "V", "1321.04.00.0.00", "99100001"), " /*CONTA*/ LIKE '46511%' ");
    // Another deduction record, the accrual filter or another code: the table's row.
    EXPECT_EQ(filtro("R", "V", "1321.04.00.0.00", "99200001"), "/*CONTA*/ LIKE '44000' ");
    // The accrual filter is empty only because both accrual columns of this row are blank; the
    // record number plays no part.
    EXPECT_EQ(filtro("R", "C", "1321.04.00.0.00", "99100001"), "");
    EXPECT_EQ(filtro("R", "V", "1112.50.01.1.00", "99100001"), "/*CONTA*/ IN ('45111')");
    // Before 2023 no fixed account (and this exercise has no rows).
    entidade("SP", "2022");
    EXPECT_EQ(filtro("R", "V", "1321.04.00.0.00", "99100001"), "");
    EXPECT_TRUE(avisos_.isEmpty());
}

TEST_F(FiltroPCASP, ExpenseFilterByColumn) {
    criaPlano();
    entidade("SP", "2026");
    // Eight digits and "00" for most states.
    EXPECT_EQ(filtro("D", "ED", "3.3.90.30.99.01.23"), "62211");
    // 3.3.90.30.99.01.23 becomes 339030990123; its first eight digits plus "00" give 3390309900.
    // The four selectors read four columns of that one row.
    EXPECT_EQ(filtro("D", "EC", "3.3.90.30.99.01.23"), "62213");
    EXPECT_EQ(filtro("D", "DD", "3.3.90.30.99.01.23"), "33110");
    EXPECT_EQ(filtro("D", "CD", "3.3.90.30.99.01.23"), "21311");
    // "V" belongs to revenue, and as an expense selector it matches no column.
    EXPECT_EQ(filtro("D", "V", "3.3.90.30.99.01.23"), "");
    // Becomes 3390309800, which has no row.
    EXPECT_EQ(filtro("D", "ED", "3.3.90.30.98"), "");
    // MT reads the whole dot-free code under its own key.
    entidade("MT", "2026");
    EXPECT_EQ(filtro("D", "ED", "3.3.90.30.99.01.23"), "mt-ed");
    // Without its dots this code is exactly the short key, so here "errado" is the expected row.
    EXPECT_EQ(filtro("D", "ED", "3.3.90.30.99.00"), "errado");
    EXPECT_TRUE(avisos_.isEmpty());
}

TEST_F(FiltroPCASP, UnreadableChartBaseGivesAnEmptyFilterAndTheMessage) {
    entidade("SP", "2026");
    // No chart base in the reference folder.
    EXPECT_EQ(filtro("R", "V", "1112.50.01.1.00"), "");
    // An unreadable base differs from a missing row by its message. The size is asserted because
    // first() needs an element.
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_EQ(avisos_.first(), "Não foi possível retornar o filtro do PCASP.");
    EXPECT_EQ(tipos_.first(), 2);
    // A chart base without the tables: the same; the deduction rule needs no row but the read
    // fails first.
    const QString pasta = core::CaminhoLocal(core::MontaDiretorioSistema(core::ZalpIni(), "TB"));
    // From here the file exists but has no tables, so the connection can open and the query is
    // what fails.
    QDir().mkpath(pasta);
    schema::createEmptyDatabase(pasta + "TCE_PCASP.FDB");
    EXPECT_EQ(filtro("D", "ED", "3.3.90.30.99"), "");
    EXPECT_EQ(filtro("R", "V", "1321.04.00.0.00", "99100001"), "");
    // The list is not cleared between checks: one message from before plus one for each of the two
    // lookups above.
    EXPECT_EQ(avisos_.size(), 3);
    // Without the rules object the filter cannot be worked out either.
    TdmPCASP::instance().PCASP_OBJ.reset();
    EXPECT_EQ(filtro("R", "V", "1112.50.01.1.00"), "");
    EXPECT_EQ(avisos_.size(), 4);
}
