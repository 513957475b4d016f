// The second half of the start-up: the main window's FormCreate and FormShow, the background
// reference-table update and the start-up driver of the budget verification.
#include "common/Mensagens.h"
#include "core/Config.h"
#include "core/Dm.h"
#include "core/Regras.h"
#include "platform/data/IniFile.h"
#include "platform/data/Win1252.h"
#include "rules/DmPCASP.h"
#include "rules/verification/Verificacao.h"
#include "security/Permissao.h"
#include "shell/EntryPoints.h"
#include "shell/FrmPrincipal.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QtConcurrent/QtConcurrent>

namespace zalp::shell {
namespace {

// Callers pass WHERE when the statement has no condition yet and AND when it already has one. The
// alias stays empty unless the table is joined under a letter, as "a" is for tabempresa in
// FormCreate.
QString filtraDB(const QString& alias, const QString& palavra) {
    return security::FiltraDB(alias, palavra);
}

} // namespace

// Rereads the CADCLI row into cliente_ and hands the same values to the chart-of-accounts rules.
// Anything that changes CADCLI during the start-up has to call it again, as the EST prompt does;
// otherwise valorCliente and the rules go on answering from the old row.
void TFrmPrincipalQtv8::recarregaCliente() {
    const auto l = ambiente_.base->Abre(QStringLiteral("SELECT * FROM CADCLI ") +
                                        filtraDB({}, QStringLiteral("WHERE")));
    // No row gives an empty Linha, so valorCliente then answers with empty strings and the numeric
    // reads with 0, and nothing fails here.
    cliente_ = l.isEmpty() ? security::Linha{} : l.first();
    // The chart-of-accounts predicates read the same client row.
    rules::ClientePCASP c;
    c.est = cliente_.value(QStringLiteral("EST")).toString();
    c.mexer = cliente_.value(QStringLiteral("MEXER")).toString();
    // The exercise of the rules and MEXER are one and the same column; the INI year takes no part
    // in it.
    c.exercicio = c.mexer;
    c.pcasp = cliente_.value(QStringLiteral("PCASP")).toString();
    c.planoPadrao = cliente_.value(QStringLiteral("PLANO_PADRAO")).toString();
    c.cidade = cliente_.value(QStringLiteral("CID")).toString();
    c.db = ambiente_.db;
    // The lambda holds its own copy of c, so the rules see a snapshot that does not follow later
    // changes of cliente_. They are refreshed only by running recarregaCliente again.
    rules::DefineClientePCASP([c] { return c; });
    rules::DefineBancoPCASP(ambiente_.base);
}

// Trims, so a column holding only blanks counts as empty in the tests of FormCreate and FormShow.
// Callers that need a number apply toInt to the result, and an empty text then becomes 0.
QString TFrmPrincipalQtv8::valorCliente(const QString& coluna) const {
    return cliente_.value(coluna).toString().trimmed();
}

// Common way out for the checks of FormCreate that refuse to go on. The caller must return right
// after it, since the quit is only posted and the code behind the call would still run. The tipo
// argument carries the MB_ flags of the message box.
void TFrmPrincipalQtv8::termina(const QString& mensagem, const QString& titulo, int tipo) {
    MessageBox(mensagem, titulo, unsigned(tipo));
    terminado_ = true;
    // An early return from FormCreate never reaches the step of FormShow that turns the lock
    // triggers on again, so they are restored here.
    religaGatilhos();
    // Posted instead of called directly: the start-up may run before the application's event loop
    // does, and a direct quit would then have no effect. A queued one is handled once the loop is
    // running.
    QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
}

// Runs the checks and corrections that must be settled before the window is shown. The order
// matters: triggers go off first, then the session and the client row are set, because the later
// steps read them. A failed check leaves through termina; an exception turns the triggers on again
// and goes on to the caller.
void TFrmPrincipalQtv8::FormCreate() {
    criado_ = true;
    try {
        // 1. The session log of the main connection, when the database has the procedure.
        try {
            // An error here is swallowed, so a database without SET_CONTEXTO starts normally, just
            // without the session log. It has its own try block because the outer one would end
            // the start-up.
            ambiente_.base->Executa(
                QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', 'S');"));
        } catch (const std::exception&) {
        }
        // 2. Lock triggers off until FormShow (or whatever ends the start-up) turns them on.
        desligaGatilhos();
        // 3. Title with the program's version.
        const QString titulo = QStringLiteral("Zideduzod (") + ambiente_.versao + QLatin1Char(')');
        QApplication::setApplicationDisplayName(titulo);
        setWindowTitle(titulo);
        // 4, 5. The signed-in user of the hand-off.
        security::Sessao s = security::SessaoAtual();
        // s is a copy of the current session, so the fields not assigned here keep the values they
        // had. Nothing takes effect until DefineSessao publishes the copy.
        s.login = ambiente_.login;
        s.codigo = ambiente_.codigo;
        s.pkSenha = ambiente_.pkSenha;
        s.design = ambiente_.design;
        s.modoDesenvolvedor = ambiente_.modoDesenvolvedor;
        s.db = ambiente_.db;
        s.banco = ambiente_.base;
        security::DefineSessao(s);
        recarregaCliente();
        // 6. The workflow integration object, on a pool thread; its failures are swallowed.
        if (Hook fluxo = EntryPoints::instance().hook(QStringLiteral("FluxoZALP"))) {
            // The context carries no window, because the hook runs on a pool thread, where widgets
            // may not be touched. The hook and the context are captured by value, so the task does
            // not depend on this function or on the window still being there.
            EntryContext c{nullptr,
                           {},
                           {{QStringLiteral("login"), ambiente_.login},
                            {QStringLiteral("entidade"), QStringLiteral("-1")}}};
            (void)QtConcurrent::run([fluxo, c] {
                try {
                    fluxo(c);
                } catch (...) {
                }
            });
        }
        // 8. The INI year.
        const int ano = ambiente_.anoIni;
        // 9. Entity database numbers of the two years must agree.
        aberturaAnterior_ = ambiente_.baseAnterior != nullptr;
        // The flag outlives this block: step 15 uses it to compare script numbers, and FormShow
        // uses it to decide on the AtualizaFonte hook.
        if (aberturaAnterior_) {
            const QString sql = QStringLiteral("SELECT EMPRESA, NOME, DB FROM TABEMPRESA ") +
                                filtraDB({}, QStringLiteral("where")) +
                                QStringLiteral("ORDER BY EMPRESA");
            const auto atual = ambiente_.base->Abre(sql);
            const auto anterior = ambiente_.baseAnterior->Abre(sql);
            // Entities are paired by EMPRESA and their DB values compared as trimmed text. If
            // entity 5 has DB 12 this year and 13 in the previous one, the start-up ends. An
            // entity found in only one of the years has no pair and is not reported.
            for (const auto& e : atual)
                for (const auto& a : anterior)
                    if (a.value(QStringLiteral("EMPRESA")) == e.value(QStringLiteral("EMPRESA")) &&
                        a.value(QStringLiteral("DB")).toString().trimmed() !=
                            e.value(QStringLiteral("DB")).toString().trimmed())
                        return termina(QStringLiteral("Existem divergências do campo DB de um "
                                                      "exercício para o outro. Entre em contato "
                                                      "com o suporte do sistema."),
                                       QStringLiteral("Atenção"), MB_ICONERROR);
        }
        // 10.
        if (ano < 2003)
            return termina(QStringLiteral("Para Exercícios anteriores a 2003, este módulo deve "
                                          "ser executado na versão 7.0 do ZALP."),
                           QStringLiteral("Atenção"), MB_ICONWARNING);
        // 11.
        if (ano >= 2007) {
            // Repeats until the stored EST has exactly two characters. The test reads cliente_, so
            // the reload at the end of the body is what lets the loop finish. Without a pergunta
            // function the loop is skipped and EST stays as it is.
            while (valorCliente(QStringLiteral("EST")).size() != 2 && ambiente_.pergunta) {
                QString r;
                while (r.isEmpty()) {
                    auto resposta = ambiente_.pergunta(
                        QStringLiteral("Estado não informado! Informe!"),
                        QStringLiteral("Informe o seu estado(UF)!\r(SP - MT - MA - PI - PE - RO - "
                                       "PA) "));
                    // Cancelling counts as an empty answer and brings the question back. " sp "
                    // becomes "SP" and is accepted; "SPA" gets the warning, is cleared and is
                    // asked again. Only the length is checked, not whether the state exists.
                    r = resposta.value_or(QString()).trimmed().toUpper();
                    if (!r.isEmpty() && r.size() != 2) {
                        MessageBox(QStringLiteral("Informe apenas com 2 caracteres!"),
                                   QStringLiteral("Atenção"), MB_ICONWARNING);
                        r.clear();
                    }
                }
                ambiente_.base->Executa(QStringLiteral("UPDATE CADCLI SET EST = :EST ") +
                                            filtraDB({}, QStringLiteral("WHERE")),
                                        {{QStringLiteral("EST"), r}});
                // Besides ending the loop, this passes the new state to the chart-of-accounts
                // rules, which the next lines consult.
                recarregaCliente();
            }
            const QString est = valorCliente(QStringLiteral("EST"));
            // For these clients the control type is not a choice: DOTACAO is set to 'E' at every
            // start, and EXECUCAO as well when the INI year is 2008 or later. With a PARAMORC row
            // present, step 16 therefore finds a value and does not ask.
            if (est == QLatin1String("SP") || rules::DMPCASP_PlanoPadraoSIAFI()) {
                ambiente_.base->Executa(QStringLiteral("UPDATE PARAMORC SET DOTACAO = 'E' ") +
                                        filtraDB({}, QStringLiteral("WHERE")));
                if (ano > 2007)
                    ambiente_.base->Executa(QStringLiteral("UPDATE PARAMORC SET EXECUCAO = 'E' ") +
                                            filtraDB({}, QStringLiteral("WHERE")));
            }
            const auto tipo = ambiente_.base->Abre(
                QStringLiteral("select a.empresa, coalesce(tipo,0) as tipo from tabempresa a "
                               "inner join cadcli b on b.empresa = a.empresa ") +
                filtraDB(QStringLiteral("a"), QStringLiteral("where")));
            // One menu item serves both directions and only its text changes here. TIPO 1 gives
            // the export wording; any other type, a null one (read as 0) or no row at all gives
            // the import wording.
            ItemMenu(QStringLiteral("ExportarOramentoparaEntidades1"))
                ->setText(!tipo.isEmpty() && tipo.first().value(QStringLiteral("TIPO")).toInt() == 1
                              ? QStringLiteral("Exportar Zideduzod para Importação nas Entidades")
                              : QStringLiteral("Importar Zideduzod gerado pela Prefeitura"));
            // The revenue code table of the year, for clients without the chart of accounts.
            if (!rules::DMPCASP_UsaPCASP())
                AtualizaTabelaReceita(ano);
            // Comes after the EST prompt and the table update so that the check sees their
            // results. It also decides whether the window opens with the inconsistency panel or
            // with the side areas.
            VERIFICA_INCONSISTENCIAS_AUDESP();
        }
        // 12. Print highlight from durared.ini beside the program.
        const QString durared =
            QDir(ambiente_.pastaPrograma).filePath(QStringLiteral("durared.ini"));
        // Highlighting is on unless the file says FALSE, in upper or lower case. A missing file, a
        // missing key or any other text leaves it on.
        destaque_ = true;
        if (QFileInfo::exists(durared))
            destaque_ = TIniFile(durared)
                            .ReadString(QStringLiteral("IMPRESSAO"), QStringLiteral("DESTAQUE"),
                                        QStringLiteral("TRUE"))
                            .toUpper() != QLatin1String("FALSE");
        QAction* destaque = ItemMenu(QStringLiteral("Destaquenaimpresso1"));
        destaque->setCheckable(true);
        destaque->setChecked(destaque_);
        destaque->setText(destaque_ ? QStringLiteral("Destaque na impressão(Habilitado)")
                                    : QStringLiteral("Destaque na impressão(Desabilitado)"));
        // 13. The year's database must be open.
        if (!ambiente_.base)
            return termina(QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema "
                                          "será finalizado."),
                           QStringLiteral("Erro na Base de Dados"), MB_ICONERROR);
        // 14. INI years 2005 to 2010: the revenue table must have had its definition update.
        if (ano >= 2005 && ano <= 2010 &&
            ambiente_.base
                    ->Valor(QStringLiteral("select count(codre) as quantos from rectab where "
                                           "codre='1121.02.00.00'") +
                            filtraDB({}, QStringLiteral("AND")))
                    .toInt() == 0)
            return termina(
                QStringLiteral("Ocorreram mudanças na tabela da receita atualize a \"Definição "
                               "das Tabelas\"(Morvex) do exercício anterior! Após atualizar a "
                               "definição das tabelas do exercício anterior o diretório "
                               "referente ao novo orçamento \"ARQ") +
                    QString::number(ano) +
                    QStringLiteral("\" deverá ser eliminado para que o programa efetue as "
                                   "devidas correções quando o exercício de ") +
                    QString::number(ano) + QStringLiteral(" for criado novamente!"),
                QStringLiteral("Atenção"), MB_ICONERROR);
        // 15. The previous year's base may not be more than 50 scripts behind.
        if (aberturaAnterior_) {
            const int atual =
                ambiente_.base->Valor(QStringLiteral("select nroscript from versao")).toInt();
            const int anterior =
                ambiente_.baseAnterior->Valor(QStringLiteral("select nroscript from versao"))
                    .toInt();
            const int mexer = valorCliente(QStringLiteral("MEXER")).toInt();
            // A gap of exactly 50 still passes: scripts 120 and 70 are accepted, 120 and 69 are
            // not. A previous base that is ahead gives a negative difference and passes too.
            if (atual - anterior > 50) {
                // The years shown come from MEXER and not from the INI year; with MEXER 2024 the
                // message names 2023 as the outdated exercise.
                MessageBox(QStringLiteral("ATENÇÃO!\r\rBase do Exercício Anterior "
                                          "Desatualizado!(script)\r\rExercício: ") +
                               QString::number(mexer - 1) + QStringLiteral("=> script: ") +
                               QString::number(anterior) + QStringLiteral("\rExercício: ") +
                               QString::number(mexer) + QStringLiteral("=> script: ") +
                               QString::number(atual) +
                               QStringLiteral("\r\rEntre no exercício anterior e efetue a "
                                              "atualização da base de dados!\r\rO Sistema será "
                                              "Encerrado!!!"),
                           QStringLiteral("Atenção"), MB_ICONWARNING);
                terminado_ = true;
                QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
            }
        } else {
            // Without the previous year's base these two entries stay visible but cannot be used.
            Acao(QStringLiteral("actApuracaoGastosAPagar"))->setEnabled(false);
            ItemMenu(QStringLiteral("APURAODERESTOSAPAGAR1"))->setEnabled(false);
        }
        // 16. Budget-control type: defined from the records, or asked for.
        {
            const auto l =
                ambiente_.base->Abre(QStringLiteral("SELECT DOTACAO, EXECUCAO FROM  PARAMORC ") +
                                     filtraDB({}, QStringLiteral("WHERE")));
            const security::Linha p = l.isEmpty() ? security::Linha{} : l.first();
            // Both columns must be blank for the type to count as undefined; one filled column is
            // enough to skip the step. A missing PARAMORC row is treated like two blank columns.
            if (p.value(QStringLiteral("DOTACAO")).toString().trimmed().isEmpty() &&
                p.value(QStringLiteral("EXECUCAO")).toString().trimmed().isEmpty()) {
                const int fichas =
                    ambiente_.base
                        ->Valor(QStringLiteral("select count(codlo) as quantos from desorc") +
                                filtraDB({}, QStringLiteral("where")))
                        .toInt();
                // When desorc already holds rows for the entity, the type is set to 'E' without
                // asking. Only an entity with none of them gets to choose in the form.
                if (fichas > 0) {
                    ambiente_.base->Executa(QStringLiteral("UPDATE PARAMORC SET DOTACAO = 'E' ") +
                                            filtraDB({}, QStringLiteral("WHERE")));
                } else {
                    MessageBox(QStringLiteral("O controle de dotação ainda não foi definido. Para "
                                              "que o orçamento funcione corretamente é necessário "
                                              "definir o tipo de controle de dotação!"),
                               QStringLiteral("Atenção"), MB_OK);
                    // Opened with no action name and without the permission step, since the choice
                    // is part of the start-up and does not depend on the user's rights.
                    AbreComoModal(QStringLiteral("TFRMTIPO"), {}, false);
                }
            }
        }
        // 17. Without the chart of accounts: the FUNDEF/FUNDEB deduction code.
        if (!rules::DMPCASP_UsaPCASP()) {
            const QString f = filtraDB({}, QStringLiteral("AND"));
            const auto l = ambiente_.base->Abre(
                QStringLiteral("SELECT * FROM RECTAB WHERE CODRE ='9700.00.00.00'") + f);
            // A missing code is inserted under the FUNDEF name. The rename applies to a row that
            // was found, and only for INI years from 2007 on. The name is compared in upper case;
            // once it reads FUNDEB it no longer matches, so the update is not repeated at later
            // starts.
            if (l.isEmpty())
                ambiente_.base->Executa(QStringLiteral(
                    "INSERT INTO RECTAB (CODRE,NOMRE,NIVEL) VALUES('9700.00.00.00','DEDUÇÕES P/ "
                    "FORMAÇÃO DO FUNDEF',2)"));
            else if (ano > 2006 && l.first()
                                       .value(QStringLiteral("NOMRE"))
                                       .toString()
                                       .toUpper()
                                       .contains(QLatin1String("FUNDEF")))
                ambiente_.base->Executa(
                    QStringLiteral("UPDATE RECTAB SET NOMRE = 'DEDUÇÕES P/ FORMAÇÃO DO FUNDEB' "
                                   "WHERE CODRE ='9700.00.00.00'") +
                    f);
        }
        // 18. Children's budget statement only with the children's budget.
        bool oca = false;
        // A failed read, for instance on a PARAMORC without the OCA column, leaves oca false and
        // the statement hidden; the start-up goes on.
        try {
            oca = ambiente_.base
                      ->Valor(QStringLiteral("SELECT OCA FROM PARAMORC ") +
                              filtraDB({}, QStringLiteral("WHERE")))
                      .toString() == QLatin1String("S");
        } catch (const std::exception&) {
        }
        ItemMenu(QStringLiteral("Quadro33OCA"))->setVisible(oca);
        // 19, 20.
        Numera_menu();
        ItemMenu(QStringLiteral("ndicedeEstacionalidade1"))
            ->setVisible(valorCliente(QStringLiteral("EST")) == QLatin1String("RO"));
        // 21.
        EntryPoints::instance().call(
            QStringLiteral("AnalyticsStartSession"),
            {this,
             {},
             {{QStringLiteral("pagina"), objectName()}, {QStringLiteral("titulo"), objectName()}}});
    } catch (...) {
        // The triggers have been off since step 2, and an exception would otherwise leave them
        // off, because FormShow may never run. The exception itself is passed on unchanged.
        religaGatilhos();
        throw;
    }
}

// Needs a completed FormCreate: it reads cliente_ and aberturaAnterior_ set there. Up to step 12
// it works with the lock triggers off, mostly adjusting what is visible; the hooks, corrections
// and dialogs from step 13 on run with them on again.
void TFrmPrincipalQtv8::FormShow() {
    exibido_ = true;
    try {
        // 1. Side-bar groups collapsed.
        for (const char* g : {"Rz3", "Rz1", "Rz4", "Rz2", "Rz5", "Rz6"})
            if (auto* t =
                    findChild<QToolButton*>(QString::fromLatin1(g) + QStringLiteral("_titulo")))
                t->setChecked(false);
        // 2. Caption with the family launcher's update date, when it is installed.
        const QString quantavel =
            QDir(ambiente_.pastaPrograma).filePath(QStringLiteral("Quantavel8.exe"));
        // The date shown is the last modification time of the launcher's file. When the file is
        // not there, the title set in FormCreate stays.
        if (QFileInfo::exists(quantavel))
            setWindowTitle(QStringLiteral("ZALP 8.0 - MODULO ZIDEDUZOD - Atualizado dia ") +
                           QFileInfo(quantavel).lastModified().toString(
                               QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                           QStringLiteral("   Versão : ") + ambiente_.versao);
        // 3. Status bar.
        rzClient_->setText(valorCliente(QStringLiteral("CLNT1")));
        rzVersao_->setText(QStringLiteral("Versão: ") + ambiente_.versao);
        rzExerc_->setText(QStringLiteral("Exerc.: ") + valorCliente(QStringLiteral("MEXER")));
        // An empty or non-numeric MEXER becomes 0 and so falls on the early side of every year
        // test below, such as those for 2006, 2018 and 2020.
        const int mexer = valorCliente(QStringLiteral("MEXER")).toInt();
        const QString est = valorCliente(QStringLiteral("EST"));
        // 4. The budget-message template in the data folder.
        VerificaModeloMensagem();
        // 5. The client row and the entity's logo.
        AbreClienteLogo();
        // 6.
        if (mexer < 2006)
            for (const char* n :
                 {"N2", "AlteraroLayoutdoModelo1", "CarregaroArquivoRTFRestauraroPadro1"})
                ItemMenu(QString::fromLatin1(n))->setVisible(false);
        // 7, 8, 9.
        static const QStringList semPlano = {"SP", "RO", "MT", "AL", "PR", "PA"};
        // Both conditions must hold: the state is not in the list and the client does not use the
        // PCASP chart of accounts.
        ItemMenu(QStringLiteral("PlanodeContas1"))
            ->setVisible(!semPlano.contains(est) && !rules::DMPCASP_UsaPCASP());
        Grupo(QStringLiteral("Rz6"))->setVisible(est == QLatin1String("MS") && mexer < 2020);
        // True from exercise 2018 on, except for TO, which starts a year later: TO is false in
        // 2018 and true in 2019, while SP is already true in 2018. The same value hides RzBitBtn1
        // here and allows the register update in step 15, so a change affects both.
        const bool classificacao2018 =
            mexer >= 2018 && !(est == QLatin1String("TO") && mexer == 2018);
        findChild<QWidget*>(QStringLiteral("RzBitBtn1"))->setVisible(!classificacao2018);
        // 10. Consortia of PE.
        const auto tipo = ambiente_.base->Abre(QStringLiteral(
            "select tipo, empresa from tabempresa where empresa = (select cadcli.empresa from "
            "cadcli)"));
        // The state and type 11 are both required, and an entity without a tabempresa row does not
        // qualify. The two items below are shown or hidden together.
        const bool consorcioPE = est == QLatin1String("PE") && !tipo.isEmpty() &&
                                 tipo.first().value(QStringLiteral("TIPO")).toInt() == 11;
        ItemMenu(QStringLiteral("RateiodeContrato1"))->setVisible(consorcioPE);
        ItemMenu(QStringLiteral("Quadro31PrevisodeReceitanoOramentodoConsrcio1"))
            ->setVisible(consorcioPE);
        // 11. Year set-up or its redo, by the budget-year state.
        const bool preparando = !valorCliente(QStringLiteral("ORCAMENTO")).isEmpty();
        // Exactly one of the two items is visible. Any text in ORCAMENTO offers IMPLANTAR1; an
        // empty or blank column offers REIMPLANTAR1.
        ItemMenu(QStringLiteral("IMPLANTAR1"))->setVisible(preparando);
        ItemMenu(QStringLiteral("REIMPLANTAR1"))->setVisible(!preparando);
        // 12. Lock triggers on again.
        religaGatilhos();
        // 13, 14. Funding-source checks of the year set-up.
        EntryPoints& e = EntryPoints::instance();
        e.call(QStringLiteral("ValidaFonte"), {this, {}, {}});
        // There are two separate ways in. PE under SAGRES enters from exercise 2021 on, with or
        // without the previous base. Otherwise the previous base must be open and the client must
        // not fall under the MG, RS or GO rules.
        if ((rules::DMPCASP_EstadoPE_SAGRES() && mexer >= 2021) ||
            (aberturaAnterior_ && !rules::DMPCASP_EstadoMG_SICOM() &&
             !rules::DMPCASP_EstadoRS_SIAPC() && !rules::DMPCASP_EstadoGO_SAEPC()))
            e.call(QStringLiteral("AtualizaFonte"), {this, {}, {}});
        // 15. Revenue codes without levels under the 2018 classification: the register update.
        const bool semNivel = ambiente_.existeReceitaSemNivel ? ambiente_.existeReceitaSemNivel()
                                                              : core::ExisteReceitaSemNivel();
        // Like the control type form, this dialog skips the permission step, so it appears for any
        // user as long as codes without levels remain. The argument tipo "R" goes with the revenue
        // title.
        if (semNivel && classificacao2018)
            AbreComoModal(QStringLiteral("TFrmAtualizaCadastro"), {}, false,
                          {{QStringLiteral("titulo"),
                            QStringLiteral("   ATUALIZAÇÃO DA RECEITA COM A TABELA DO PCASP")},
                           {QStringLiteral("tipo"), QStringLiteral("R")}});
        // 16. Exercise 2019 on the SP revenue tables: the "9999" codes repaired.
        if (mexer == 2019) {
            const rules::IPCASP& pcasp = rules::TdmPCASP::instance().PCASP_OBJ;
            // The PCASP object may be null, in which case the correction is skipped. The test uses
            // the state of the revenue tables, not the client's EST.
            if (pcasp && pcasp->GetUF_RECEITA() == QLatin1String("SP"))
                CorrigeCodigosReceitaSP2019();
        }
        // 17. Application-code groups with an empty code.
        try {
            // The delete fails when other records still refer to the blank group. That failure,
            // like any other standard exception here, becomes the warning below and the start-up
            // continues.
            ambiente_.base->Executa(QStringLiteral("delete from vingrupo where vingrupo = '' "));
        } catch (const std::exception&) {
            ExibeMensagem(QStringLiteral("Grupo do Código Aplicação está vazio e tem "
                                         "relacionamento com outros registros.\r\rEntre em "
                                         "contato com o suporte do sistema."),
                          mtWarning, mbOK);
        }
        // 18.
        atualizaVersoes();
        // 19. Funding-source correlation of the previous and the current year.
        e.call(QStringLiteral("AbrirCdsDeparaFonte"), {this, {}, {}});
        if (mexer == 2022)
            e.call(QStringLiteral("CarregarDeParaFonteRecurso"), {this, {}, {}});
        // 20. Popups, the user's rights, side-bar groups.
        CriandoPopUpMenuDespesa();
        CriandoPopUpMenuFonteRecurso();
        // Runs after both popups have been built, because the user's rights are applied to them as
        // well as to the menus and the side bar.
        AplicaPermissoesMenu();
        // 21, 22.
        QAction* emenda = Acao(QStringLiteral("actEmendaParlamentar"));
        // This can only take the action away: if the rights have hidden it, it stays hidden in
        // every year, and before exercise 2026 it is hidden even from users who have the right.
        emenda->setVisible(emenda->isVisible() && mexer >= 2026);
        // Placed after the rights so that they cannot bring the item back.
        ItemMenu(QStringLiteral("MetaseIndicadores1"))->setVisible(false);
        // 23.
        if (!Pnerro()->isHidden())
            MEMO1()->setFocus();
    } catch (...) {
        // Step 12 may already have turned the triggers on when a later step throws, so
        // religaGatilhos has to tolerate a second call.
        religaGatilhos();
        throw;
    }
}

// Runs up to three table updates one after the other on a single background thread, so the window
// stays usable meanwhile. Everything the thread needs is gathered beforehand on the calling
// thread; progress goes back through labelAtualiza_.
void TFrmPrincipalQtv8::atualizaVersoes() {
    EntryPoints& e = EntryPoints::instance();
    const rules::IPCASP& pcasp = rules::TdmPCASP::instance().PCASP_OBJ;
    struct Passo {
        const char* rotulo;
        const char* hook;
        QString uf;
    };
    // The order is the order of execution. Without a PCASP object the state is an empty string,
    // and the steps are still carried out with it.
    std::vector<Passo> passos{
        {"Atualizando Plano...", "AtualizaPlanoPelaApi", pcasp ? pcasp->GetUF_PLANO() : QString()},
        {"Atualizando Despesa...", "AtualizaTabCatecPelaApi",
         pcasp ? pcasp->GetUF_DESPESA() : QString()},
        {"Atualizando Receita...", "AtualizaTabReceitaPelaApi",
         pcasp ? pcasp->GetUF_RECEITA() : QString()}};
    bool algum = false;
    for (const Passo& p : passos)
        algum = algum || e.has(QString::fromLatin1(p.hook));
    // One registered hook is enough to start the thread; with none, no thread is created and the
    // label is left alone.
    if (!algum)
        return;
    // The window, and the label with it, may be destroyed while the thread is still working.
    // QPointer then becomes null and the text update is dropped.
    QPointer<QLabel> rotulo = labelAtualiza_;
    auto mostra = [rotulo](const QString& texto, bool visivel) {
        // Called from the worker thread, so the functor is queued to the thread of qApp. Both the
        // null test and the label calls happen there, since widgets may be used only in the GUI
        // thread.
        QMetaObject::invokeMethod(qApp, [rotulo, texto, visivel] {
            if (rotulo) {
                rotulo->setText(texto);
                rotulo->setVisible(visivel);
            }
        });
    };
    const QString ano = QString::number(ambiente_.anoIni);
    // The captures are copies because this function returns while the thread is still running.
    QThread* t = QThread::create([passos, mostra, ano] {
        try {
            // An exception in one step ends the loop, so a failure in the first update also skips
            // the other two. The try block keeps it from leaving the thread, which would terminate
            // the program.
            for (const Passo& p : passos) {
                mostra(QString::fromUtf8(p.rotulo), true);
                EntryPoints::instance().call(QString::fromLatin1(p.hook),
                                             {nullptr,
                                              {},
                                              {{QStringLiteral("uf"), p.uf},
                                               {QStringLiteral("forca"), false},
                                               {QStringLiteral("ano"), ano}}});
            }
        } catch (...) {
        }
        // Outside the try block, so the label is hidden after a failure as well.
        mostra(QString(), false);
    });
    // The thread object has no parent and no member keeps it; it deletes itself once finished.
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

// The panel and the two side areas exclude each other: showing one hides the others.
void TFrmPrincipalQtv8::mostraPainelErros(bool mostra) {
    pnerro_->setVisible(mostra);
    pLeft_->setVisible(!mostra);
    pRight_->setVisible(!mostra);
}

// Puts the verification report, stored as Windows-1252 text, into the memo. If the file cannot be
// opened, the memo keeps its previous text. CRLF pairs are replaced before lone CRs; in the
// reverse order each pair would become two line breaks.
void TFrmPrincipalQtv8::carregaRelatorioErros() {
    QFile f(rules::ArquivoVerificacao());
    if (f.open(QIODevice::ReadOnly))
        memo_->setPlainText(win1252::decode(f.readAll())
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                .replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// The panel is hidden first and the VerificaTabelasPCASP hook gets its turn before the budget
// check. When that check finds inconsistencies, the panel is shown even if there is no report file
// to load.
void TFrmPrincipalQtv8::VERIFICA_INCONSISTENCIAS_AUDESP() {
    pnerro_->setVisible(false);
    EntryPoints::instance().call(QStringLiteral("VerificaTabelasPCASP"), {this, {}, {}});
    if (rules::VerificaInconsistenciasOrcamento()) {
        if (QFileInfo::exists(rules::ArquivoVerificacao()))
            carregaRelatorioErros();
        mostraPainelErros(true);
    } else {
        mostraPainelErros(false);
    }
    if (rules::VerificaFichasDespesaDuplicadas())
        carregaRelatorioErros();
}

} // namespace zalp::shell
