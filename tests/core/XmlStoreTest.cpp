// The XML file store, the signatories check and the new-row rules of client data sets.
#include "core/XmlStore.h"
#include "core/Auditoria.h"
#include "core/Config.h"
#include "core/Dm.h"
#include "core/Interceptores.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Transaction.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/FreshDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <set>

using namespace zalp;
using namespace zalp::core;

namespace {

// Builds a small installation in a temporary directory, with an INI file, a year folder and a
// database, and runs a real TDM on it. Each test gets its own copy, so rows it commits do not
// reach the next one.
class ComDM : public ::testing::Test {
protected:
    // Settings and database are in place before the module is created, since DataModuleCreate has
    // to find both.
    void SetUp() override {
        base_ = dir_.path() + "/";
        TIniFile ini(dir_.file("ZALP.INI"));
        ini.WriteString("ZALP", "Ano", "2026");
        ini.WriteString("ZALP", "Caminho_Base_Dados", base_);
        ini.WriteString("ZALP", "SO_Servidor", "LINUX");
        // Makes entity 1 the current one. The tests below rely on it when they count rows with DB
        // = 1 or expect 1 in new rows.
        ini.WriteString("LOGIN", "DB", "1");
        DefinePastaPerfil(dir_.path());
        QDir().mkpath(base_ + "ARQ2026");
        QFile::copy(test::FreshDatabase::templatePath(), base_ + "ARQ2026/ZALP2026.FDB");
        // QFile::copy carries the source's permissions over, so a read-only template would give a
        // database that cannot be written.
        QFile::setPermissions(base_ + "ARQ2026/ZALP2026.FDB",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        dm_ = std::make_unique<TDM>();
        dm_->DataModuleCreate();
        InstalaInterceptores();
    }
    void TearDown() override {
        // The module goes first, while its profile folder and database file still exist.
        dm_.reset();
        DefinePastaPerfil({});
    }
    // The data layer's packets, when it has them yet.
    static bool temPacotes() {
        // Tries a packet on a tiny table. An exception means there is no support, and the callers
        // then skip their test instead of failing it.
        try {
            TClientDataSet t;
            tabela(t);
            t.XMLData();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // The two-field layout shared by the store tests. Definitions must be added before
    // CreateDataSet, which opens the table ready for rows.
    static void tabela(TClientDataSet& c) {
        c.AddFieldDef("CODIGO", ftInteger);
        c.AddFieldDef("NOME", ftString, 40);
        c.CreateDataSet();
    }
    test::TempDir dir_;
    QString base_;
    std::unique_ptr<TDM> dm_;
};

} // namespace

TEST_F(ComDM, StoreRoundTripAndDiskImport) {
    if (!temPacotes())
        GTEST_SKIP() << "XML data packets not available in the data layer yet";
    // One path serves the whole test: saved, loaded, overwritten from disk, emptied and deleted.
    // The steps build on each other, so their order matters.
    const QString caminho = base_ + "ARQ2026/op_anexo_01.xml";
    TClientDataSet a;
    tabela(a);
    a.AppendRecord({1, QString::fromUtf8("Educação")});
    a.AppendRecord({2, "Saúde"});
    // The two appended rows were pending changes until here; saving both stores the document and
    // accepts them.
    dm_->SAVE_XML_DB(a, caminho);
    EXPECT_EQ(a.ChangeCount(), 0); // the change log was merged
    EXPECT_TRUE(dm_->XML_DB_EXISTE("C:\\OUTRA\\PASTA\\OP_ANEXO_01.XML")); // key: the name only

    TClientDataSet b;
    // b has no field definitions of its own: structure and rows both come out of the stored
    // document, and it is left open.
    EXPECT_TRUE(dm_->LOAD_XML_DB(b, caminho));
    ASSERT_TRUE(b.Active());
    EXPECT_EQ(b.RecordCount(), 2);
    EXPECT_TRUE(b.Locate("CODIGO", 1));
    EXPECT_EQ(b.FieldByName("NOME").AsString(), QString::fromUtf8("Educação"));

    // Absent: the data set is left as it was, nothing raised.
    TClientDataSet c;
    tabela(c);
    c.AppendRecord({9, "x"});
    // False is the sole sign that nothing was found. Row 9 is still there, so a caller can fill
    // the set with defaults before trying to load.
    EXPECT_FALSE(dm_->LOAD_XML_DB(c, base_ + "nao_existe.xml"));
    EXPECT_EQ(c.RecordCount(), 1);

    // A disk file of that path is imported over the stored one and renamed.
    TClientDataSet d;
    tabela(d);
    d.AppendRecord({3, "do disco"});
    // Written straight to disk, past the store. The store still holds two rows and the file one,
    // so the count of 1 below shows which of them won.
    d.SaveToFile(caminho);
    TClientDataSet e;
    EXPECT_TRUE(dm_->LOAD_XML_DB(e, caminho));
    EXPECT_EQ(e.RecordCount(), 1);
    // Renaming keeps the next load from importing the same file again over newer stored data.
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_TRUE(QFileInfo::exists(base_ + "ARQ2026/_IMPORTADO_op_anexo_01.xml"));

    // An empty data set replaces the document: no stale rows are read back later.
    TClientDataSet vazio;
    tabela(vazio);
    // Saving zero rows still writes a document, so the load below returns true with no rows,
    // unlike the missing name above.
    dm_->SAVE_XML_DB(vazio, caminho);
    TClientDataSet f;
    EXPECT_TRUE(dm_->LOAD_XML_DB(f, caminho));
    EXPECT_EQ(f.RecordCount(), 0);

    dm_->XML_DB_DELETE(caminho);
    EXPECT_FALSE(dm_->XML_DB_EXISTE(caminho));
}

TEST_F(ComDM, SignatoriesCheckAnswers) {
    if (!temPacotes())
        GTEST_SKIP() << "XML data packets not available in the data layer yet";
    ScriptedDialogs dlg;
    int abriu = 0;
    // The callback refers to a local counter, so it is removed at the end of the test.
    DefineAbreAssinaturas([&] { ++abriu; });

    // No document yet: an empty one is stored; nobody signs; "Não" prints without them.
    dlg.answer(mrNo);
    // The empty code is treated as entity "0", which the question then quotes. True tells the
    // caller to go on and print.
    EXPECT_TRUE(dm_->VerificaAssinatura(""));
    ASSERT_EQ(dlg.texts().size(), 1);
    EXPECT_EQ(dlg.last().title, "Definir Assinaturas?");
    EXPECT_TRUE(
        dlg.texts()[0].startsWith("Relatório sem Assinatura definida para a Entidade: \"0\""));
    EXPECT_TRUE(dm_->XML_DB_EXISTE("ASSINATURA_RELATORIO.XML"));

    // "Sim" opens the signatories form and the report waits.
    dlg.answer(mrYes);
    // "0012" is normalised to "12" before the search and in the message. False tells the caller
    // not to print now, because the signatories form was called up instead.
    EXPECT_FALSE(dm_->VerificaAssinatura("0012"));
    EXPECT_TRUE(dlg.texts().last().contains("\"12\""));
    EXPECT_EQ(abriu, 1);

    // With a row for the entity no question is asked.
    TClientDataSet& c = dm_->CdsAssinatura();
    // This is the module's own set, not a copy. Turning its filter off first keeps the new row
    // from being hidden by whatever entity filter is active.
    c.setFiltered(false);
    c.Append();
    c.FieldByName("COD_EMPRESA").setAsString("12");
    c.FieldByName("NOME_ESQUERDA").setAsString("JOSÉ");
    c.Post();
    dm_->SAVE_XML_DB(c, "ASSINATURA_RELATORIO.XML");
    // An unchanged count after the next check proves that no dialog was shown. No answer is
    // scripted for it either.
    const int perguntas = dlg.texts().size();
    EXPECT_TRUE(dm_->VerificaAssinatura("12"));
    EXPECT_EQ(dlg.texts().size(), perguntas);
    // The test fills two fields; the layout of 16 belongs to the module.
    EXPECT_EQ(c.FieldCount(), 16);

    // A code with a letter gives false as well, so false does not by itself mean that the form was
    // opened.
    EXPECT_FALSE(dm_->VerificaAssinatura("12A"));
    DefineAbreAssinaturas({});
}

TEST_F(ComDM, NewRowsGetTheEntityAndAnUnusedNegativeKey) {
    TClientDataSet c;
    // Names the table whose key gets the temporary value. PK_AD_REQ is defined first and has the
    // same prefix, so taking the first PK_ field would fill the wrong one.
    c.setProperty("TabelaPK", "TESTE");
    c.AddFieldDef("PK_AD_REQ", ftLargeint);
    c.AddFieldDef("PK_TESTE", ftLargeint);
    c.AddFieldDef("DB", ftInteger);
    c.AddFieldDef("NOME", ftString, 10);
    c.CreateDataSet();
    std::set<qint64> chaves;
    for (int i = 0; i < 200; ++i) {
        c.Append();
        // Read right after Append, before the test assigns anything: the entity and the key come
        // from the new-row rules.
        EXPECT_EQ(c.FieldByName("DB").AsInteger(), 1);
        EXPECT_TRUE(c.FieldByName("PK_AD_REQ").IsNull());
        const qint64 k = c.FieldByName("PK_TESTE").AsLargeInt();
        EXPECT_LT(k, 0);
        EXPECT_GE(k, -4294967294LL);
        c.Post();
        // Insertion fails on a repeated key, so 200 successes mean 200 different ones.
        EXPECT_TRUE(chaves.insert(k).second);
    }
    // A key the row's own OnNewRecord gives stays; a DB it gives stays too.
    c.OnNewRecord = [](TDataSet& ds) {
        ds.FieldByName("PK_TESTE").setValue(qlonglong(55));
        ds.FieldByName("DB").setValue(7);
    };
    c.Append();
    EXPECT_EQ(c.FieldByName("PK_TESTE").AsLargeInt(), 55);
    EXPECT_EQ(c.FieldByName("DB").AsInteger(), 7);
    // Drops the row that is still being inserted.
    c.Cancel();
}

TEST_F(ComDM, SharedClientDataSetsComeFromTheirDescriptions) {
    TClientDataSet& logo = dm_->cdsLogo();
    // Comparing addresses proves that the accessor and the lookup by name hand out one shared
    // object; what one caller does to it, another will see.
    EXPECT_EQ(&logo, &dm_->Cds("CDSLOGO"));
    logo.Open();
    EXPECT_GE(logo.RecordCount(), 1);
    TClientDataSet& aux = dm_->CDSAUX();
    // The entity parameter is filled before opening.
    aux.CommandText = "SELECT EMPRESA, NOME FROM TABEMPRESA WHERE DB = :DB";
    aux.Open();
    EXPECT_EQ(aux.RecordCount(),
              dm_->Conexao->ExecSQLScalar("SELECT COUNT(*) FROM TABEMPRESA WHERE DB = 1").toInt());
    // Without this, two empty results would also compare as equal.
    EXPECT_GT(aux.RecordCount(), 0);
    aux.Close();
    // An unknown name raises an error instead of yielding an empty data set.
    EXPECT_THROW(dm_->Cds("NaoExiste"), std::out_of_range);
}

TEST_F(ComDM, ProviderDefaultsKeyAuditAndAdvice) {
    QStringList auditadas;
    // The audit callback writes to a local list and is therefore removed at the end.
    DefineLogRegistro(
        [&](const QString&, const QString& tabela, TDataSet&, int) { auditadas << tabela; });
    ScriptedDialogs dlg;
    TClientDataSet& e = dm_->Cds("cdsEmpresa");
    e.Open();
    // The starting count, since the template database already holds entities.
    const int antes = e.RecordCount();
    e.Append();
    EXPECT_LT(e.FieldByName("PK_TABEMPRESA").AsLargeInt(), 0); // temporary key
    e.FieldByName("EMPRESA").setAsInteger(90);
    e.FieldByName("NOME").setAsString("FUNDO MUNICIPAL DE SAÚDE");
    e.Post();
    {
        ScopedTransaction tx(*dm_->Conexao);
        // A limit of 0 tolerates no failed row. On a mismatch the dialog texts are printed,
        // because the advice shown there explains the failure.
        EXPECT_EQ(e.ApplyUpdates(0), 0) << dlg.texts().join(" / ").toStdString();
        tx.Commit();
    }
    // One inserted row leads to exactly one audit call, carrying the table's name.
    EXPECT_EQ(auditadas, QStringList{"TABEMPRESA"});
    // The key was negative in the client; a positive one in the table shows that it was exchanged
    // while the update was applied.
    EXPECT_GT(dm_->Conexao->ExecSQLScalar("SELECT PK_TABEMPRESA FROM TABEMPRESA WHERE EMPRESA = 90")
                  .toLongLong(),
              0); // the table's next key replaced the temporary one

    // A duplicate entity: the advice is shown and the row stays for correction.
    e.Append();
    e.FieldByName("EMPRESA").setAsInteger(90);
    e.Post();
    {
        ScopedTransaction tx(*dm_->Conexao);
        // -1 sets no error limit, so the call returns the number of failed rows, here one. The
        // block ends without a commit, as there is nothing to keep.
        EXPECT_EQ(e.ApplyUpdates(-1), 1);
    }
    ASSERT_FALSE(dlg.texts().isEmpty());
    EXPECT_EQ(dlg.last().title, "Registro duplicado");
    // The first new entity left the change log when it was applied, so the single change is the
    // rejected row.
    EXPECT_EQ(e.ChangeCount(), 1);
    // Starting count plus the accepted row plus the rejected one, which is still in the client.
    EXPECT_EQ(e.RecordCount(), antes + 2);
    DefineLogRegistro({});
}

// Each fixed data set over an entity's table opens with its key field and shows the current
// entity's rows only, with a row of another entity in the table.
TEST_F(ComDM, FixedDataSetsReadTheirRows) {
    // One data set to open, the table behind it, the key field it must deliver and the statement
    // that plants a row of another entity.
    struct Caso {
        const char* nome;
        const char* tabela;
        const char* chave;
        const char* outraEntidade; // inserts a row of entity 2
        bool todas = false;        // the nature levels and the application codes read every row
    };
    // Order matters: cdsparamorcVinc has no insert of its own and relies on the entity 2 row that
    // Cdsparamorc added to the same table just before. Later rows also reuse codes planted
    // earlier, such as power '01' and body '001'.
    const Caso casos[] = {
        {"CdsPoder", "TABPODER", "PK_TABPODER",
         "INSERT INTO TABPODER (DB, PODER, NOME) VALUES (2, '01', 'P')"},
        {"CdsOrgao", "TABORGAO", "PK_TABORGAO",
         "INSERT INTO TABORGAO (DB, PODER, ORGAO, NOME) VALUES (2, '01', '001', 'O')"},
        {"CdsUnidade", "TABUNIDADE", "PK_TABUNIDADE",
         "INSERT INTO TABUNIDADE (DB, PODER, ORGAO, UNIDADE, NOME) VALUES (2, '01', '001', '01', "
         "'U')"},
        {"CdsFuncao", "TABFUNCAO", "PK_TABFUNCAO",
         "INSERT INTO TABFUNCAO (DB, FUNCAO, NOME) VALUES (2, '04', 'F')"},
        {"CdsSubFun", "TABSUBFUNCAO", "PK_TABSUBFUNCAO",
         "INSERT INTO TABSUBFUNCAO (DB, SUBFUNCAO, NOME) VALUES (2, '122', 'S')"},
        {"CdsPrograma", "TABPROGRAMA", "PK_TABPROGRAMA",
         "INSERT INTO TABPROGRAMA (DB, PROGRAMA, NOME) VALUES (2, '0001', 'P')"},
        {"CdsProjAtiv", "TABPROJATIV", "PK_TABPROJATIV",
         "INSERT INTO TABPROJATIV (DB, PROJATIV, NOME) VALUES (2, '2001', 'A')"},
        {"CdsAcao", "TABACAO", "PK_TABACAO",
         "INSERT INTO TABACAO (DB, PROJATIV, ACAO, NOME) VALUES (2, '2001', '0001', 'A')"},
        {"cdsCatego", "TABCATEGORIA", "PK_TABCATEGORIA",
         "INSERT INTO TABCATEGORIA (DB, CATEGORIA, NOME) VALUES (2, '3', 'C')", true},
        {"cdsTabGrupo", "TABGRUPO", "PK_TABGRUPO",
         "INSERT INTO TABGRUPO (DB, GRUPO, NOME) VALUES (2, '1', 'G')", true},
        {"cdsModali", "TABMODALIDADE", "PK_TABMODALIDADE",
         "INSERT INTO TABMODALIDADE (DB, MODALIDADE, NOME) VALUES (2, '90', 'M')", true},
        {"cdsElemento", "TABELEMENTO", "PK_TABELEMENTO",
         "INSERT INTO TABELEMENTO (DB, ELEMENTO, NOME) VALUES (2, '11', 'E')", true},
        {"cdsCatec", "TABCATEC", "PK_TABCATEC",
         "INSERT INTO TABCATEC (DB, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) "
         "VALUES (2, '3', '1', '90', '11', '00', 'N')",
         true},
        {"CDSFUNDOS", "CADFUNDO", "PK_CADFUNDO",
         "INSERT INTO CADFUNDO (DB, FUNDO, NOMEFUNDO) VALUES (2, 1, 'F')"},
        {"cdsVinGru", "VINGRUPO", "PK_VINGRUPO",
         "INSERT INTO VINGRUPO (DB, VINGRUPO, VINGRUPONOME) VALUES (2, '001', 'G')", true},
        {"cdsVinCod", "VINCODIGO", "PK_VINCODIGO",
         "INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (2, '001', "
         "'000001', 'V')",
         true},
        {"cdsRecTab", "RECTAB", "PK_RECTAB",
         "INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL) VALUES (2, '1000.00.00.00', 'R', 1)"},
        {"Cdsrecorc", "RECORC", "PK_RECORC",
         "INSERT INTO RECORC (DB, FICHA, CODRE) VALUES (2, 1, '1000.00.00.00')"},
        {"cdsDesOrc", "DESORC", "PK_DESORC",
         "INSERT INTO DESORC (DB, FICHA, PODER, ORGAO, UNIDADE) VALUES (2, 1, '01', '001', "
         "'01')"},
        {"Cdsparamorc", "PARAMORC", "PK_PARAMORC", "INSERT INTO PARAMORC (DB) VALUES (2)"},
        {"cdsparamorcVinc", "PARAMORC", "PK_PARAMORC", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // An empty statement means the row is already there.
        if (*c.outraEntidade) {
            // Committed before the data set opens, so the row is visible whichever transaction
            // reads it.
            ScopedTransaction tx(*dm_->Conexao);
            dm_->Conexao->ExecSQL(QString::fromLatin1(c.outraEntidade));
            tx.Commit();
        }
        const QString t = QString::fromLatin1(c.tabela);
        const int daEntidade =
            dm_->Conexao->ExecSQLScalar("SELECT COUNT(*) FROM " + t + " WHERE DB = 1").toInt();
        // Makes sure the table really holds rows beyond entity 1. Otherwise a data set without a
        // filter would give the same count as one with it.
        ASSERT_GT(dm_->Conexao->ExecSQLScalar("SELECT COUNT(*) FROM " + t).toInt(), daEntidade);
        TClientDataSet& ds = dm_->Cds(QString::fromLatin1(c.nome));
        ds.Open();
        // The key must be among the selected fields, not just in the table, or later updates could
        // not identify the row.
        EXPECT_NE(ds.FindField(QString::fromLatin1(c.chave)), nullptr);
        if (c.todas) {
            EXPECT_EQ(ds.RecordCount(),
                      dm_->Conexao->ExecSQLScalar("SELECT COUNT(*) FROM " + t).toInt());
        } else {
            EXPECT_EQ(ds.RecordCount(), daEntidade);
            // The count alone could match by chance with the wrong rows, so the entity of the rows
            // is checked too.
            for (ds.First(); !ds.Eof(); ds.Next())
                EXPECT_EQ(ds.FieldByName("DB").AsInteger(), 1);
        }
        ds.Close();
    }
    // The revenue code's edit mask: the client's, else the standard one.
    TClientDataSet& rec = dm_->Cds("cdsRecTab");
    rec.Open();
    // Four digits, then groups of 2, 1, 1, 2 and 2: the mask set for this client in the template
    // database.
    EXPECT_EQ(rec.FieldByName("CODRE").EditMask, "0000\\.00\\.0\\.0\\.00\\.00;1;_");
    // Closed before the setting changes; the new mask is expected when the set is opened again.
    rec.Close();
    {
        ScopedTransaction tx(*dm_->Conexao);
        // NULL stands for a client without a mask, which brings in the shorter standard one with
        // three pairs after the first four digits.
        dm_->Conexao->ExecSQL("UPDATE CADCLI SET MASCARA_RECEITA = NULL WHERE DB = 1");
        tx.Commit();
    }
    rec.Open();
    EXPECT_EQ(rec.FieldByName("CODRE").EditMask, "0000\\.00\\.00\\.00;1;_");
}
