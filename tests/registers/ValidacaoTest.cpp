/*
 * Runs the code lookups of TValidacao against the rows of a fresh database and checks what they
 * leave in the form's controls. A lookup reads the typed code from an edit, then either writes the
 * name in the label or presses the search button, so the tests observe it through text and click
 * counts. The connection is shared state of TValidacao, so a Base must be alive before a lookup is
 * called.
 */
#include "registers/Validacao.h"

#include "platform/data/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/FreshDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zalp;
using registers::TValidacao;

namespace {

// label starts with a marker text, which tells a label that was left alone from one that was
// emptied. cliques counts the presses made by the lookup, since opening the search is nothing more
// than a click on botao.
struct Controles {
    QLineEdit edit;
    QLineEdit codigo;
    QLabel label{QStringLiteral("antes")};
    QToolButton botao;
    int cliques = 0;
    Controles() {
        QObject::connect(&botao, &QToolButton::clicked, [this] { ++cliques; });
    }
};

// The destructor body runs before the members are destroyed, so TValidacao lets go of the
// connection while conn still exists. Without that step it would keep a dangling pointer for the
// next test.
struct Base {
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn = db.connect();
    Base() { TValidacao::DefineConexao(conn.get(), 1); }
    ~Base() { TValidacao::DefineConexao(nullptr, -1); }
};

} // namespace

TEST(Validacao, FoundCodesNameTheLabelAndMissingOnesOpenTheSearch) {
    Base b;
    struct Caso {
        // A function pointer carries no default arguments, so the loop has to pass the last
        // parameter as {} while the direct calls further down can leave it out.
        void (*check)(QLineEdit*, QLabel*, QAbstractButton*, const QString&);
        const char* codigo;
        const char* nome; // empty: not found
    };
    const Caso casos[] = {
        {TValidacao::VALIDA_IDUSO, "1", "Recursos do Exercício Corrente"},
        {TValidacao::VALIDA_IDUSO, "7", ""},
        {TValidacao::VALIDA_FONGRUPO, "01", "TESOURO"},
        {TValidacao::VALIDA_FONGRUPO, "1", ""}, // leading zeros matter
        {TValidacao::VALIDA_FONCODIGO, "0500", "Recursos não Vinculados de Impostos"},
        {TValidacao::VALIDA_FONRO, "1001", ""},
        // a typed quote reaches the query as a value, never as SQL text
        {TValidacao::VALIDA_FONGRUPO, "0' OR '1'='1", ""},
    };
    for (const Caso& c : casos) {
        Controles k;
        k.edit.setText(QString::fromUtf8(c.codigo));
        c.check(&k.edit, &k.label, &k.botao, {});
        const QString nome = QString::fromUtf8(c.nome);
        if (!nome.isEmpty()) {
            EXPECT_EQ(k.label.text(), nome) << c.codigo;
            EXPECT_EQ(k.edit.text(), QString::fromUtf8(c.codigo));
            EXPECT_EQ(k.cliques, 0);
        } else {
            EXPECT_TRUE(k.edit.text().isEmpty()) << c.codigo;
            EXPECT_TRUE(k.label.text().isEmpty()) << c.codigo;
            EXPECT_EQ(k.cliques, 1) << c.codigo;
        }
    }
    Controles vazio; // an empty edit: nothing happens
    TValidacao::VALIDA_IDUSO(&vazio.edit, &vazio.label, &vazio.botao);
    EXPECT_EQ(vazio.label.text(), "antes");
    EXPECT_EQ(vazio.cliques, 0);
}

TEST(Validacao, ApplicationCodeAndStnSource) {
    Base b;
    ScriptedDialogs dlg;
    Controles k;
    k.edit.setText("11");
    TValidacao::VALIDA_VINGRUPO(&k.edit, &k.label, &k.botao);
    EXPECT_EQ(k.label.text(), "GERAL"); // groups beginning with the text
    k.codigo.setText("999");
    // The failed code clears only codigo and leaves group 11 in edit. cliques runs across both
    // lookups on k, so the first one must not have clicked.
    TValidacao::VALIDA_VINCODIGO(&k.edit, &k.codigo, &k.label, &k.botao);
    EXPECT_EQ(dlg.texts(), QStringList{"Não existem vinculos iniciando com grupo \"11\" and "
                                       "subgrupo iniciando com \"999\""});
    EXPECT_TRUE(k.codigo.text().isEmpty());
    EXPECT_EQ(k.edit.text(), "11");
    EXPECT_EQ(k.cliques, 1);

    Controles s;
    // Starts as true so that the false seen below must come from the call.
    bool retorno = true;
    // A mask with nothing typed in it counts as empty: no search opens. retorno is false here and
    // also for the existing 1.500, so it does not tell a found source from a blank box.
    s.edit.setText(" .   ");
    TValidacao::VALIDA_FONTE_STN(retorno, &s.edit, &s.botao);
    EXPECT_FALSE(retorno);
    EXPECT_EQ(s.cliques, 0);
    s.edit.setText("1.500");
    TValidacao::VALIDA_FONTE_STN(retorno, &s.edit, &s.botao);
    EXPECT_FALSE(retorno);
    EXPECT_EQ(s.cliques, 0);
    s.edit.setText("1.777");
    TValidacao::VALIDA_FONTE_STN(retorno, &s.edit, &s.botao);
    EXPECT_EQ(s.cliques, 1);
    EXPECT_EQ(s.edit.text(), "1.777"); // the STN edit keeps what was typed
}
