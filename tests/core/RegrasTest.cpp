/*
 * Checks rules that turn plain values into other plain values: filter text, store keys, entity
 * codes, temporary keys, titles and chart masks. No database is opened. Where a rule depends on
 * outside state, such as the keys already in use, the test passes a callback that plays that part.
 */
#include "core/Regras.h"

#include <gtest/gtest.h>
#include <set>

using namespace zalp::core;

// Alias and keyword are trimmed before the text is built, and a keyword brings one more leading
// space. So " D " and " AND " with 12 give "  AND D.DB = 12 ". Entity 0 is filtered like another
// number; -1 turns the filter off.
TEST(Regras, FiltraDB) {
    struct Case {
        const char* alias;
        const char* palavra;
        int db;
        const char* esperado;
    } cases[] = {
        {"", "", 3, " DB = 3 "},
        {"D", "", 3, " D.DB = 3 "},
        {" D ", " AND ", 12, "  AND D.DB = 12 "},
        {"", "WHERE", 0, "  WHERE DB = 0 "},
        {"D", "AND", -1, ""}, // single-entity database: no filter at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(FiltraDBTexto(c.alias, c.palavra, c.db), QString(c.esperado)) << c.esperado;
}

TEST(Regras, XmlStoreNames) {
    // The key is the upper-case file name without its folder. Backslash, slash and a bare drive
    // colon all end the folder part, so paths from either system reach the same document.
    EXPECT_EQ(ChaveXmlStore("C:\\ZALP\\ARQ2026\\op_anexo_14d.xml"), "OP_ANEXO_14D.XML");
    EXPECT_EQ(ChaveXmlStore("/srv/zalp/ARQ2026/Assinatura_Relatorio.xml"),
              "ASSINATURA_RELATORIO.XML");
    EXPECT_EQ(ChaveXmlStore("C:arquivo.xml"), "ARQUIVO.XML");
    EXPECT_EQ(ChaveXmlStore("plain.xml"), "PLAIN.XML");
    // The prefix goes between folder and name, and the separators and letter case stay as they
    // were.
    EXPECT_EQ(NomeImportado("/srv/zalp/ARQ2026/a.xml"), "/srv/zalp/ARQ2026/_IMPORTADO_a.xml");
    EXPECT_EQ(NomeImportado("C:\\Z\\a.xml"), "C:\\Z\\_IMPORTADO_a.xml");
}

TEST(Regras, EntityCodesForSignatories) {
    QString n;
    // An empty code stands for entity 0. Otherwise spaces and leading zeros go, so " 007 " and "7"
    // name the same entity; a letter makes the call fail.
    EXPECT_TRUE(NormalizaCodigoEmpresa("", &n));
    EXPECT_EQ(n, "0");
    EXPECT_TRUE(NormalizaCodigoEmpresa(" 007 ", &n));
    EXPECT_EQ(n, "7");
    EXPECT_FALSE(NormalizaCodigoEmpresa("7A", &n));
}

TEST(Regras, TemporaryKeysAreNegativeAndUnused) {
    std::set<qint64> usados;
    for (int i = 0; i < 2000; ++i) {
        // The callback answers whether a value is taken. Inserting the result afterwards proves
        // that no key came twice in 2000 draws.
        qint64 k = ChaveTemporariaNegativa([&](qint64 v) { return usados.count(v) > 0; });
        EXPECT_GE(k, -4294967294LL);
        EXPECT_LE(k, -1);
        EXPECT_TRUE(usados.insert(k).second);
    }
    // The second argument narrows the range to what a signed 32-bit field can hold. An empty
    // callback is accepted and means there is nothing to check against.
    for (int i = 0; i < 2000; ++i)
        EXPECT_GE(ChaveTemporariaNegativa({}, true), -2147483647LL);
    // The generator skips every value said to be in use.
    int chamadas = 0;
    // Calls one to four answer "in use" and the fifth, where 5 < 5 is false, accepts. The count of
    // exactly 5 shows that the generator stops at the first free value.
    qint64 k = ChaveTemporariaNegativa([&](qint64) { return ++chamadas < 5; });
    EXPECT_LT(k, 0);
    EXPECT_EQ(chamadas, 5);

    // With a table name its own PK_ field is chosen. Without one, PK_ORIGEM and PK_AD_REQ are
    // passed over although they share the prefix, and an empty name means no field fits.
    EXPECT_EQ(CampoChaveTemporaria({"DB", "PK_AD_REQ", "PK_DESORC"}, "DESORC"), "PK_DESORC");
    EXPECT_EQ(CampoChaveTemporaria({"DB", "PK_ORIGEM", "PK_AD_REQ", "PK_X"}), "PK_X");
    EXPECT_EQ(CampoChaveTemporaria({"DB", "PK_ORIGEM"}), "");
}

TEST(Regras, ClientValues) {
    // The match ignores accents and letter case.
    EXPECT_TRUE(EhCamara("CÂMARA MUNICIPAL DE X"));
    EXPECT_TRUE(EhCamara("camara municipal"));
    EXPECT_FALSE(EhCamara("CONSÓRCIO INTERMUNICIPAL"));
    EXPECT_FALSE(EhCamara("PREFEITURA MUNICIPAL"));
    EXPECT_EQ(EndCgc("RUA A, 1", "12.345.678/0001-95"),
              "RUA A, 1     -     CNPJ:12.345.678/0001-95");
    EXPECT_EQ(AnoRelatorio("2026"), "Zideduzod Programa     -     Exercício de  2026");
    EXPECT_TRUE(TituloPrograma().startsWith("Zideduzod ("));
    // Both numbers of the on-disk structure count, major first: 11 and 2 mean 2.5.
    EXPECT_EQ(VersaoFirebirdPorOds(12, 0), "FireBird 3.0");
    EXPECT_EQ(VersaoFirebirdPorOds(11, 2), "FireBird 2.5");
    EXPECT_EQ(VersaoFirebirdPorOds(13, 1), "FireBird 5.0");
    EXPECT_EQ(VersaoFirebirdPorServidor("3.0.11"), "FireBird 3.0");
}

TEST(Regras, AuditCourtChartMask) {
    // With the first flag true the state decides the depth: five single digits, then two pairs for
    // SP, three for MT, five for RS, six for AL and seven for PR. With it false, SP and RO still
    // get a mask, while BA gets one or none depending on the last flag.
    EXPECT_EQ(MascaraPlanoTCEPara(true, "rs", false), "!9.9.9.9.9.99.99.99.99.99;0;_");
    EXPECT_EQ(MascaraPlanoTCEPara(true, "PR", false), "!9.9.9.9.9.99.99.99.99.99.99.99;0;_");
    EXPECT_EQ(MascaraPlanoTCEPara(true, "AL", false), "!9.9.9.9.9.99.99.99.99.99.99;0;_");
    EXPECT_EQ(MascaraPlanoTCEPara(true, "MT", false), "!9.9.9.9.9.99.99.99;0;_");
    EXPECT_EQ(MascaraPlanoTCEPara(true, "SP", false), "!9.9.9.9.9.99.99;0;_");
    EXPECT_EQ(MascaraPlanoTCEPara(false, "SP", false), "!9.9.9.9.9.99.99;0;_");
    EXPECT_EQ(MascaraPlanoTCEPara(false, "BA", true), "!9.9.9.9.9.99.99;0;_");
    EXPECT_EQ(MascaraPlanoTCEPara(false, "RO", false), "!9.9.9.9.9.99.99.99.99.99;0;_");
    EXPECT_EQ(MascaraPlanoTCEPara(false, "BA", false), "");
}
