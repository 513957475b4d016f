/*
 * Checks, without a database, how a server error is sorted into a kind and shown to the user.
 * ClassificaErroBanco decides from the server codes, the SQL code and the message text;
 * TrataErroBanco turns the result into a title and advice and passes them to the handler set with
 * DefineMostraAviso. The last test covers the general message box, with ScriptedDialogs giving the
 * answers.
 */
#include "core/ErroBanco.h"
#include "core/Avisos.h"

#include <gtest/gtest.h>

using namespace zalp::core;
using T = TipoErroBanco;

// Both foreign key cases share the code 335544466, so the second code in the list has to tell them
// apart. "Dynamic SQL Error" names no column, so that kind must come from the numbers.
TEST(ErroBanco, ClassifiesByCodeBeforeText) {
    EXPECT_EQ(ClassificaErroBanco({335544665}, -803, "x"), T::ChaveDuplicada);
    EXPECT_EQ(ClassificaErroBanco({335544466, 335544838}, -530, ""), T::RegistrosDependentes);
    EXPECT_EQ(ClassificaErroBanco({335544466, 335544839}, -530, ""), T::ReferenciaInexistente);
    EXPECT_EQ(ClassificaErroBanco({335544345, 335544878}, -901, ""), T::ConflitoTransacao);
    EXPECT_EQ(ClassificaErroBanco({335544336}, -913, ""), T::ConflitoTransacao);
    EXPECT_EQ(ClassificaErroBanco({335544569}, -206, "Dynamic SQL Error"), T::ColunaInexistente);
    EXPECT_EQ(ClassificaErroBanco({335544528}, -902, ""), T::BancoBloqueado);
    // The code wins over misleading text.
    EXPECT_EQ(ClassificaErroBanco({335544665}, 0, "Column unknown"), T::ChaveDuplicada);
}

// No codes and an SQL code of 0 leave only the text to go by. The foreign key messages begin alike
// and differ in their second line.
TEST(ErroBanco, BareTextsOfTheServer) {
    struct Case {
        const char* texto;
        T tipo;
    } cases[] = {
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on table \"X\"",
         T::ChaveDuplicada},
        {"violation of FOREIGN KEY constraint \"FK\" on table \"C\"\nForeign key references are "
         "present for the record",
         T::RegistrosDependentes},
        {"violation of FOREIGN KEY constraint \"FK\" on table \"C\"\nForeign key reference target "
         "does not exist",
         T::ReferenciaInexistente},
        {"Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nNOPE", T::ColunaInexistente},
        {"lock conflict on no wait transaction", T::ConflitoTransacao},
        {"deadlock\nupdate conflicts with concurrent update", T::ConflitoTransacao},
        {"validation error for column \"T\".\"C\", value \"*** null ***\"", T::ValorObrigatorio},
        {"database /x.fdb shutdown", T::BancoBloqueado},
        {"something else", T::Desconhecido},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassificaErroBanco({}, 0, c.texto), c.tipo) << c.texto;
}

TEST(ErroBanco, ShowsPortugueseAdviceAndAnswersTrue) {
    QString titulo, texto;
    DefineMostraAviso([&](const QString& t, const QString& x, TipoAviso) {
        titulo = t;
        texto = x;
    });
    EXPECT_TRUE(TrataErroBanco(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")));
    EXPECT_EQ(titulo, "Registro duplicado");
    EXPECT_TRUE(texto.startsWith("Já existe um registro"));
    EXPECT_TRUE(TrataErroBanco(QStringLiteral("falha estranha")));
    EXPECT_TRUE(texto.endsWith("falha estranha"));
    // The handler holds references to the local strings above, so it must be removed before they
    // go out of scope.
    DefineMostraAviso({});
}

#include "platform/ui/ScriptedDialogs.h"

TEST(Avisos, FamilyMessageBoxAnswersByButtonPosition) {
    zalp::ScriptedDialogs dlg;
    // Answers are used in order and positions count from 1: No is the second button and gives 2, a
    // lone OK gives 1, Cancel gives 2.
    dlg.answer(zalp::mrNo).answer(zalp::mrOk).answer(zalp::mrCancel);
    EXPECT_EQ(ExibeCaixaMensagem("T", "Continuar?", 3, 0, 2), 2);
    EXPECT_EQ(dlg.last().buttons, zalp::mbYes | zalp::mbNo);
    EXPECT_EQ(ExibeCaixaMensagem("T", "Aviso", 0, 0, 0), 1);
    EXPECT_EQ(dlg.last().type, zalp::mtWarning);
    EXPECT_EQ(ExibeCaixaMensagem("T", "Erro", 1, 0, 1), 2);
    EXPECT_EQ(dlg.last().type, zalp::mtError);
}
