#include "rules/SemeiaFontes.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace zalp::rules;

namespace {

class Memoria : public DestinoSemente {
public:
    std::map<QString, QString> linhas; // "TABELA|codigo" -> description
    bool ExisteCodigo(const QString& t, const QString& c) override {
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
        c.toInt(&ok);
        if (!ok)
            throw std::runtime_error("'" + c.toStdString() + "' não é um valor inteiro válido");
        linhas["FONRO|" + c] = d;
    }
    void GravaVinculo(const QString& g, const QString& ng, const QString&, const QString& c,
                      const QString&) override {
        linhas["VINGRUPO|" + g] = ng;
        linhas["VINCODIGO|" + g + '/' + (c.isEmpty() ? "000" : c)] = ng;
    }
};

RuleContext ctx(const char* uf, const char* ano) {
    return RuleContext{QString::fromLatin1(uf), QString::fromLatin1(ano), false, false};
}

} // namespace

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
    EXPECT_EQ(sp.linhas.count("VINGRUPO|903"), 0u);
    EXPECT_TRUE(erros.isEmpty());
}

TEST(SemeiaFontes, ProbeSkipsABlockAndAFailedRowDoesNotStopTheBlock) {
    const QList<BlocoSemente> cat = LeCatalogo(
        "# test\nBLOCO;CE;2022;2022;FONRO;FONRO=1500000000\n1500000000;Recursos não vinculados de "
        "Impostos\n2500000000;Exerc. Anter.\n1501000000;Outros\n");
    Memoria m;
    QString erros;
    EXPECT_EQ(SemeiaFontes(ctx("CE", "2022"), cat, m, erros), 2);
    EXPECT_TRUE(erros.startsWith("Erro :"));
    EXPECT_EQ(m.linhas.count("FONRO|2500000000"), 0u);
    // the marker is present now: a second start does nothing
    Memoria antes = m;
    EXPECT_EQ(SemeiaFontes(ctx("CE", "2022"), cat, m, erros), 0);
    EXPECT_EQ(m.linhas, antes.linhas);
}
