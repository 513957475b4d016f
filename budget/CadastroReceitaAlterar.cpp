// The alteration of a revenue code: its refusals, then the register form's level boxes opened
// by the state's levels, the code's origin and the state's rules.
#include "budget/CadastroReceitaDm.h"
#include "budget/CodigoReceita.h"
#include "common/FormBase.h"
#include "common/Mensagens.h"
#include "core/CadCli.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"

#include <QLineEdit>

namespace zalp::budget {

namespace {

// Names the edit box of a level; k runs from 1 to 11.
QString caixa(int k) {
    return QStringLiteral("N%1").arg(k);
}

// A group of the origin is zero when it is "00", or "0" at level 4.
bool zero(const QStringList& grupos, int nivel) {
    // Levels count from 1 and the list from 0. A level beyond the code's groups yields an empty
    // text, which does not count as zero and so keeps a box closed.
    const QString g = nivel <= grupos.size() ? grupos.at(nivel - 1).trimmed() : QString();
    return g == QLatin1String("00") || (nivel == 4 && g == QLatin1String("0"));
}

} // namespace

// Every refusal returns before the form, CONDICAO or the data set is touched, so a refused
// alteration leaves the register as it was. After them come the general layout of the boxes, the
// state's corrections to it, the focus and finally the edit state.
void TDMCadastro::ALTERAR() {
    using E = rules::EstadoPCASP;
    if (!CdsRectab->Active() || CdsRectab->IsEmpty())
        return;
    const bool rs = Eh(E::RS_SIAPC);
    const bool importado = Texto(QStringLiteral("IMPORTADO")) == QLatin1String("S");
    // In this state the test is whether a revenue record already uses the code, whatever its
    // import mark. Elsewhere an imported code is refused, except in the two states named below
    // when ALTNOMRE is "S".
    if (rs) {
        if (!ValidaAlteracaoSIAPC()) {
            ExibeMensagem(QStringLiteral("Este código de receita está relacionado a uma ficha da "
                                         "receita, portanto não é permitido efetuar a "
                                         "alteração!!!"),
                          mtInformation, mbOK);
            return;
        }
    } else if (!((Eh(E::BA_SIGA) || Eh(E::RR_SAGRES)) && ALTNOMRE == QLatin1String("S")) &&
               importado) {
        ExibeMensagem(QStringLiteral("Este código de receita foi importado pelo sistema, portanto "
                                     "não é permitido efetuar a alteração!!!"),
                      mtInformation, mbOK);
        return;
    }
    // A null mark reads as an empty text, so it is refused like any value other than "S".
    if (Texto(QStringLiteral("VALIDO")) != QLatin1String("S")) {
        ExibeMensagem(QStringLiteral("Não é permitido alterar um Código de Receita Inválido!!!"),
                      mtInformation, mbOK);
        return;
    }
    // SALVAR chooses its branch by this text, so it must be set before the user can save.
    CONDICAO = QStringLiteral("Alterando");
    if (_Form)
        HabilitaEdicao(_Form);
    const QString codigo = Texto(QStringLiteral("CODRE"));
    const bool c2018 = UsaClassificacao2018 && UsaClassificacao2018();
    const int niveis = QtdeNiveisReceita ? QtdeNiveisReceita() : 7;
    // The prefix 9999 marks an extra-budgetary code, typed whole in the code edit. Any other is
    // edited in the level boxes, and "O" tells SALVAR to compose the code from them.
    if (!codigo.startsWith(QLatin1String("9999"))) {
        Tpcodreceita = QStringLiteral("O");
        PreparaCaixas(niveis, c2018);
        // For a code starting with 9, all the boxes shown from N3 on are opened, whatever
        // PreparaCaixas decided. The test is isHidden rather than isVisible because a box also
        // counts as not visible while its form is not yet shown.
        if (c2018 && Controle_<QLineEdit>(caixa(1)) &&
            Controle_<QLineEdit>(caixa(1))->text() == QLatin1String("9") && EstadoMGApos2020())
            for (int k = 3; k <= 11; ++k)
                if (QWidget* w = Controle_(caixa(k)); w && !w->isHidden())
                    w->setEnabled(true);
    } else {
        Habilita(QStringLiteral("cksintetica"), true);
        Habilita(QStringLiteral("ckanalitica"), true);
        Tpcodreceita = QStringLiteral("E");
    }
    // SALVAR compares the row with this copy to learn whether the user changed the code.
    Codre = codigo;
    Nomre = Texto(QStringLiteral("NOMRE"));
    // These rules replace what PreparaCaixas enabled, so they have to run after it. For a code
    // that was not imported, only the box of its own level opens, and only from level 5: NIVEL 6
    // opens N6, NIVEL 4 opens none.
    if (rs) {
        if (!importado) {
            Habilita(QStringLiteral("cksintetica"), true);
            Habilita(QStringLiteral("ckanalitica"), true);
            const int nivel = Texto(QStringLiteral("NIVEL")).toInt();
            for (int k = 1; k <= 11; ++k)
                Habilita(caixa(k), k >= 5 && nivel == k);
        } else {
            for (int k = 1; k <= 11; ++k)
                Habilita(caixa(k), false);
            // The marks stay closed for an imported synthetic code until ALTERADO_TCE is "S", the
            // value Grava writes when an alteration is saved in this state.
            const bool marcas = !(Texto(QStringLiteral("TIPO")) == QLatin1String("S") &&
                                  Texto(QStringLiteral("ALTERADO_TCE")) != QLatin1String("S"));
            Habilita(QStringLiteral("cksintetica"), marcas);
            Habilita(QStringLiteral("ckanalitica"), marcas);
        }
    } else if (importado) {
        for (int k = 1; k <= 11; ++k)
            Habilita(caixa(k), false);
    }
    // focus: the code edit of an extra-budgetary code, else the first open box from N3
    QWidget* foco = nullptr;
    if (Tpcodreceita == QLatin1String("E")) {
        foco = Controle_(QStringLiteral("Edtcodreceita"));
    } else {
        for (int k = 3; k <= 11 && !foco; ++k)
            if (QWidget* w = Controle_(caixa(k)); w && !w->isHidden() && w->isEnabled())
                foco = w;
        if (!foco)
            if (QWidget* w = Controle_(QStringLiteral("Edtreceita")); w && w->isEnabled())
                foco = w;
    }
    if (foco)
        foco->setFocus();
    // So far the row has only been read. This puts it in the edit state, without which SALVAR
    // refuses to save and Verifica_nivel writes nothing.
    CdsRectab->Edit();
}

// Lays out the boxes for the current row: which are shown, which accept typing and what they
// contain. It only reads the row, and ALTERAR may still override the enabling afterwards.
void TDMCadastro::PreparaCaixas(int niveis, bool c2018) {
    using E = rules::EstadoPCASP;
    const int exercicio = Exercicio();
    Habilita(QStringLiteral("Edtcodreceita"), false);
    Habilita(QStringLiteral("EdtNivel"), false);
    const bool marcas = Eh(E::TO_SICAP) && exercicio < 2022;
    Habilita(QStringLiteral("cksintetica"), marcas);
    Habilita(QStringLiteral("ckanalitica"), marcas);
    for (int k = 8; k <= 11; ++k)
        Mostra(caixa(k), k <= niveis);

    const QString origem = Texto(QStringLiteral("CODRE_ORIGEM"));
    const QStringList go = GruposCodigoReceita(origem, c2018);
    bool origemAnalitica = false;
    // Whether the origin is analytic matters in this state alone. An origin missing from the table
    // gives a null answer, which counts as not analytic.
    if (Eh(E::PR_SIMAM) && !origem.isEmpty()) {
        QString sql = QStringLiteral("SELECT TIPO FROM RECTAB WHERE CODRE = :CODRE");
        QVariantMap p = {{QStringLiteral("CODRE"), origem}};
        if (cadcli_.DB() >= 0) {
            sql += QStringLiteral(" AND DB = :DB");
            p.insert(QStringLiteral("DB"), cadcli_.DB());
        }
        origemAnalitica = conexao_.ExecSQLScalar(sql, p).toString() == QLatin1String("A");
    }

    // every box below the deepest one closed, the deepest open
    std::vector<bool> aberta(12, false);
    // The exception is a nine-level code up to 2018 whose origin is not known to be analytic: its
    // ninth box stays closed.
    aberta[niveis] = !(niveis == 9 && !(exercicio > 2018 || origemAnalitica));
    // the boxes above the deepest one, from the deepest towards level 4 (level 8 under the
    // 2018 classification, whose first seven boxes stay closed)
    const int limite = c2018 ? 8 : 4;
    // A box opens when the one below it is open and the origin's group at that level is zero. With
    // seven levels under the older classification and origin groups 5 to 7 of "01", "00" and "00",
    // N7 opens, N6 follows, N5 stops at "01" and N4 stays closed because N5 is.
    for (int k = niveis - 1; k >= limite; --k) {
        bool abre = aberta[k + 1] && zero(go, k);
        // With nine levels, N8 ignores the state of N9: it stays closed only when the origin is
        // analytic and has a value there. The other exception makes N6 depend on the mark SALVAR
        // sets when the sixth group was changed.
        if (niveis == 9 && k == 8)
            abre = zero(go, 8) || !origemAnalitica;
        else if (!c2018 && niveis == 7 && k == 6 && Eh(E::BA_SIGA))
            abre = Texto(QStringLiteral("CORRELACIONADO")) == QLatin1String("S");
        aberta[k] = abre;
    }
    for (int k = 1; k <= 11; ++k)
        Habilita(caixa(k), k <= niveis && aberta[k]);

    Mostra(QStringLiteral("PNINCLUIR"), true);
    Mostra(QStringLiteral("Edtcodreceita"), false);
    // Boxes beyond the code's groups are emptied, so nothing from the record shown before remains
    // to be composed into this code.
    const QStringList gc = GruposCodigoReceita(Texto(QStringLiteral("CODRE")), c2018);
    for (int k = 1; k <= 11; ++k)
        if (auto* e = Controle_<QLineEdit>(caixa(k)))
            e->setText(k <= gc.size() ? gc.at(k - 1) : QString());
}

} // namespace zalp::budget
