/*
 * Tests the seeding engine without a database. LeCatalogo turns catalogue text into blocks,
 * SemeiaFontes picks those for the context's state and exercise, and Memoria receives the writes
 * and steps in place of the tables. Expected results are read from its map of rows, its ordered
 * list of steps and its probe count, together with the returned number of rows and the erros text.
 * Most tests write a tiny catalogue of their own; two use the program's full one.
 */
#include "rules/SemeiaFontes.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace zalp::rules;

namespace {

// Stands in for the database in three ways: rows go into a map, one-off steps into a list, and
// failures are raised where a test needs them. Rewriting a key replaces its description, as an
// update would.
class Memoria : public DestinoSemente {
public:
    std::map<QString, QString> linhas; // "TABELA|codigo" -> description
    QStringList passos;                // the one-off steps and messages, in order
    // Counts the calls to ExisteCodigo, which reveals whether blocks that share a marker share one
    // answer.
    int sondas = 0;
    bool falhaNormaliza = false;
    bool ExisteCodigo(const QString& t, const QString&, const QString& c) override {
        ++sondas;
        // The column argument is ignored, so a marker such as VINCODIGO.PADRAO=S is looked up
        // under the key "VINCODIGO|S". A test that wants a marker present has to store that key.
        return linhas.count(t + '|' + c) > 0;
    }
    void GravaFonInduso(const QString& c, const QString& d) override {
        linhas["FONINDUSO|" + c] = d;
    }
    void GravaFonGrupo(const QString& c, const QString&, const QString& d) override {
        linhas["FONGRUPO|" + c] = d;
    }
    void GravaFonCodigo(const QString& c, const QString&, const QString& d,
                        const QString&) override {
        linhas["FONCODIGO|" + c] = d;
    }
    void GravaFonRo(const QString& c, const QString& d) override {
        bool ok = false;
        // toInt() covers 32 bits, so 1500000000 passes while 2500000000, above 2147483647, is
        // refused. The probe test relies on this for its failing row.
        c.toInt(&ok);
        if (!ok)
            throw std::runtime_error("'" + c.toStdString() + "' não é um valor inteiro válido");
        linhas["FONRO|" + c] = d;
    }
    void GravaVinculo(const QString& g, const QString& ng, const QString&, const QString& c,
                      const QString&) override {
        linhas["VINGRUPO|" + g] = ng;
        // An empty code is filed as 000, and both rows take the group's name. Application keys
        // carry the group, as in "VINCODIGO|100/000".
        linhas["VINCODIGO|" + g + '/' + (c.isEmpty() ? "000" : c)] = ng;
    }
    void GravaVinCodigoNome(const QString& g, const QString& c, const QString& n) override {
        linhas["VINCODIGO|" + g + '/' + c] = n;
    }
    int ApagaNaoUsados(const QString& t, const QStringList& u, const QString& p) override {
        passos << "APAGA " + t + " " + u.join(',') + (p.isEmpty() ? "" : " " + p);
        return 0;
    }
    int ApagaAplicacoes(const QString& g) override {
        passos << "APLICACOES " + g;
        // Fails on purpose after recording the step, so that a test can tell a tolerated failure
        // from a step that was never reached.
        throw std::runtime_error("bloqueado");
    }
    int ApagaGruposVazios() override {
        passos << "GRUPOS_VAZIOS";
        return 0;
    }
    void NormalizaGrupos(const QString& m, bool t) override {
        passos << "NORMALIZA " + m + (t ? " S" : " N");
        // The step is recorded before the throw, and only when a test asks for the failure.
        if (falhaNormaliza)
            throw std::runtime_error("'X' não é um valor inteiro válido");
    }
    void GuardaNomes() override { passos << "NOME_ANT"; }
    void CorrigeFontesDescon() override { passos << "CORRIGE_DESCON"; }
    void Mensagem(int tipo, const QString& texto) override {
        passos << QString::number(tipo) + " " + texto;
    }
};

RuleContext ctx(const char* uf, const char* ano) {
    return RuleContext{QString::fromLatin1(uf), QString::fromLatin1(ano), false, false};
}

} // namespace

// Runs the full catalogue for three contexts. MT writes 12 rows, SC has nothing to seed for 2024,
// and SP is checked through single rows. One erros string serves all three runs, so the final
// check covers them together.
TEST(SemeiaFontes, ProgramCatalogueSeedsTheStateAndExercise) {
    const QList<BlocoSemente> cat = CatalogoPadrao();
    ASSERT_FALSE(cat.isEmpty());
    Memoria m;
    QString erros;
    EXPECT_EQ(SemeiaFontes(ctx("MT", "2024"), cat, m, erros), 12);
    EXPECT_EQ(m.linhas["FONINDUSO|8"], QStringLiteral("Recursos Extraorçamentários"));
    EXPECT_EQ(m.linhas["FONGRUPO|9"], "Recursos Condicionados");
    Memoria sc;
    EXPECT_EQ(SemeiaFontes(ctx("SC", "2024"), cat, sc, erros), 0);
    Memoria sp;
    SemeiaFontes(ctx("SP", "2026"), cat, sp, erros);
    EXPECT_EQ(sp.linhas["FONGRUPO|01"], "TESOURO");
    EXPECT_EQ(sp.linhas["VINGRUPO|113"],
              QStringLiteral("CESSÃO DE DIREITOS CREDITÓRIOS-Convênios/Entidades/Fundos"));
    // count() is used because operator[] would create the missing key while looking for it.
    EXPECT_EQ(sp.linhas.count("VINGRUPO|903"), 0u);
    EXPECT_TRUE(erros.isEmpty());
}

TEST(SemeiaFontes, ProbeSkipsABlockAndAFailedRowDoesNotStopTheBlock) {
    // The header gives state, first and last exercise, table and marker. The middle row is too
    // large for an integer, so it alone must fail.
    const QList<BlocoSemente> cat = LeCatalogo(
        "# test\nBLOCO;CE;2022;2022;FONRO;FONRO=1500000000\n1500000000;Recursos não vinculados de "
        "Impostos\n2500000000;Exerc. Anter.\n1501000000;Outros\n");
    Memoria m;
    QString erros;
    // Two of the three rows are written: 1501000000 follows the failed row and still gets in.
    EXPECT_EQ(SemeiaFontes(ctx("CE", "2022"), cat, m, erros), 2);
    EXPECT_TRUE(erros.startsWith("Erro :"));
    EXPECT_EQ(m.linhas.count("FONRO|2500000000"), 0u);
    // the marker is present now: a second start does nothing
    Memoria antes = m;
    // The block is skipped as a whole because 1500000000 exists, so the row that failed is not
    // tried again and the map stays as it was.
    EXPECT_EQ(SemeiaFontes(ctx("CE", "2022"), cat, m, erros), 0);
    EXPECT_EQ(m.linhas, antes.linhas);
}

namespace {
// Four blocks with the same marker, mixing steps and rows. The order matters: codes are deleted
// and normalised before the new rows go in, and the success message stands last so that it appears
// only if nothing before it ended the section.
const char* kConversao = "BLOCO;PI;2014;2014;PASSOS;VINCODIGO.PADRAO=S\n"
                         "APAGA;FONGRUPO;PPA_ACOES,DESORC\nAPLICACOES;540;S\nGRUPOS_VAZIOS\n"
                         "NORMALIZA;000;N\n"
                         "BLOCO;PI;2014;2014;FONGRUPO;VINCODIGO.PADRAO=S\n001;1;TESOURO\n"
                         "BLOCO;PI;2014;2014;VINCULO;VINCODIGO.PADRAO=S\n100;GERAL;;;\n"
                         "BLOCO;PI;2014;2014;PASSOS;VINCODIGO.PADRAO=S\nMENSAGEM;I;ATUALIZADO!\n";
} // namespace

TEST(SemeiaFontes, StepsRunInOrderUnderOneProbeAnswerAndAFailedStepEndsTheSection) {
    const QList<BlocoSemente> cat = LeCatalogo(kConversao);
    ASSERT_EQ(cat.size(), 4);
    ASSERT_EQ(cat[0].marcas.size(), 1);
    EXPECT_EQ(cat[0].marcas[0].tabela, "VINCODIGO");
    EXPECT_EQ(cat[0].marcas[0].coluna, "PADRAO");
    EXPECT_EQ(cat[0].marcas[0].codigo, "S");
    {
        Memoria m;
        QString erros;
        // the best-effort deletion of application codes fails and the section goes on; the
        // message still shows although the rows written made the probe's marker present
        EXPECT_EQ(SemeiaFontes(ctx("PI", "2014"), cat, m, erros), 2);
        EXPECT_EQ(m.passos, QStringList({"APAGA FONGRUPO PPA_ACOES,DESORC", "APLICACOES 540",
                                         "GRUPOS_VAZIOS", "NORMALIZA 000 N", "2 ATUALIZADO!"}));
        // The rows written here never create the key "VINCODIGO|S" in Memoria, so this count is
        // what proves that the later blocks reuse the first answer instead of probing again.
        EXPECT_EQ(m.sondas, 1);
        EXPECT_TRUE(erros.isEmpty());
    }
    {
        Memoria m;
        m.falhaNormaliza = true;
        QString erros;
        EXPECT_EQ(SemeiaFontes(ctx("PI", "2014"), cat, m, erros), 0);
        const QString texto = QStringLiteral(
            "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o "
            "SAGRES 2014! \r\rERRO:'X' não é um valor inteiro válido");
        EXPECT_EQ(erros, texto);
        // The failure is shown as type 1, where the closing message had type 2. Being the last
        // step, it also proves that the closing message was not reached.
        EXPECT_EQ(m.passos.last(), "1 " + texto);
        // The block after the failed normalisation did not run, so new codes are not mixed with
        // unconverted ones.
        EXPECT_EQ(m.linhas.count("FONGRUPO|001"), 0u);
    }
    {
        // a state without a section message of its own: the failure reaches the caller
        Memoria m;
        m.falhaNormaliza = true;
        QString erros;
        // The marker field is empty, so the block runs without a probe.
        const QList<BlocoSemente> ce = LeCatalogo("BLOCO;CE;2014;2014;PASSOS;\nNORMALIZA;0;S\n");
        EXPECT_THROW(SemeiaFontes(ctx("CE", "2014"), ce, m, erros), std::runtime_error);
    }
}

TEST(SemeiaFontes, SectionMessagesByStateAndExercise) {
    // Each entry gives the fixed start of a section message, to which the error text is appended.
    // The pair RS 2026 and RS 2027 shows that the exercise counts as well as the state.
    struct Caso {
        const char* uf;
        const char* ano;
        const char* inicio; // empty: no section message
    } casos[] = {
        {"SE", "2023",
         "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de "
         "acordo com o SAGRES 2023! \r\rERRO:"},
        {"TO", "2024",
         "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de "
         "acordo com o SICAP 2024! \r\rERRO:"},
        {"MT", "2018",
         "Ocorreram problemas na atualização das tabelas de FONTE E DESTINAÇÃO "
         "DE RECURSOS conforme a tabela do APLIC.\rErro: "},
        {"RS", "2027",
         "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de "
         "acordo com o SIAPC ! \r\rERRO:"},
        {"RS", "2026", ""},
        {"CE", "2024", ""},
        {"AM", "2025", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoFalhaSecao(c.uf, c.ano), QString::fromUtf8(c.inicio)) << c.uf << c.ano;
}

TEST(SemeiaFontes, ABlockWithSeveralMarkersRunsWhileAnyIsMissing) {
    const QList<BlocoSemente> cat = LeCatalogo(
        "BLOCO;TO;2025;9999;FONGRUPO;FONGRUPO=546|FONGRUPO=804\n546;;ETI\n804;;Outros\n");
    Memoria m;
    // Only one of the two markers is present, so the block is still due.
    m.linhas["FONGRUPO|546"] = "antiga";
    QString erros;
    // Both rows are written, including the one already there, whose old description "antiga" is
    // replaced by "ETI".
    EXPECT_EQ(SemeiaFontes(ctx("TO", "2025"), cat, m, erros), 2);
    EXPECT_EQ(m.linhas["FONGRUPO|546"], "ETI");
    EXPECT_EQ(SemeiaFontes(ctx("TO", "2025"), cat, m, erros), 0); // both present now
}

// An entity that already has the four-digit code 7002 must get 7001 under group 260, and one
// without it must get 701. Both counts are checked on each pass, so writing the two forms side by
// side would fail.
TEST(SemeiaFontes, SaoPauloFundebCodesKeepTheEntityDigits) {
    const QList<BlocoSemente> cat = CatalogoPadrao();
    for (const bool quatro : {false, true}) {
        Memoria m;
        if (quatro)
            m.linhas["VINCODIGO|7002"] = "existente";
        QString erros;
        SemeiaFontes(ctx("SP", "2025"), cat, m, erros);
        EXPECT_EQ(m.linhas.count("VINCODIGO|260/7001"), quatro ? 1u : 0u);
        EXPECT_EQ(m.linhas.count("VINCODIGO|260/701"), quatro ? 0u : 1u);
    }
}
