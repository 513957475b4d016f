// The main window's menu tree, side bar and popups.
#include "shell/Acoes.h"
#include "shell/FrmPrincipal.h"
#include "shell/Menus.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zalp::shell {

// Hands out the shared action called nome, creating it on first use, and optionally places it in a
// menu. The return value depends on menu: with a null menu the caller gets the shared action
// itself, otherwise a new menu item tied to it by a TActionLink. One action can therefore stand
// behind several items, as acTABDespFuncProgAcao does in the main menu and in the expense popup.
QAction* TFrmPrincipalQtv8::acao(const QString& nome, QMenu* menu, const QString& item,
                                 const QString& legenda) {
    QAction* a = Acao(nome);
    if (!a) {
        // A name not yet known gets a blank action owned by the form, without caption or category.
        // It goes into both containers: acoes_ finds it by name, and listaAcoes_ keeps creation
        // order. Both must be filled together or the two views of the actions drift apart.
        a = new QAction(this);
        a->setObjectName(nome);
        acoes_[nome] = a;
        listaAcoes_.push_back(a);
    }
    if (!menu)
        return a;
    auto* it = new QAction(menu);
    // With no item name the object name is derived from the action, so actTabelaReceita becomes
    // mi_actTabelaReceita. Such derived names are not entered in itens_ below; an item that must
    // be found through that map needs an explicit name.
    it->setObjectName(item.isEmpty() ? QStringLiteral("mi_") + nome : item);
    if (!legenda.isEmpty())
        it->setText(legenda);
    menu->addAction(it);
    // The last argument is true just when a caption was passed in, so the link is told whether the
    // item already carries its own text.
    new TActionLink(a, it, !legenda.isEmpty());
    if (!item.isEmpty())
        itens_[item] = it;
    return it;
}

// Creates the actions, then the menu bar, then the two empty popups. It has to run before
// montaBarraLateral, which looks up actions by name and captures the popup pointers, and before
// either CriandoPopUp method, which fills those popups.
void TFrmPrincipalQtv8::montaMenus() {
    // Every action of the list exists first, in list order, with its caption.
    for (const DefinicaoAcao& d : DefinicoesAcoes()) {
        // The null menu makes acao return the shared action, so caption and category are set on
        // that and not on a menu item. Since this loop comes before any menu is built, the item
        // calls below find these actions ready and reuse them.
        QAction* a = acao(d.nome, nullptr);
        a->setText(d.legenda);
        a->setProperty("Category", d.categoria);
    }
    QMenuBar* mb = menuBar();
    mb->setObjectName(QStringLiteral("MainMenu1"));
    // Adds a top-level menu. A menu has no entry of its own in itens_, so its menuAction is what
    // gets named and registered; an empty name, as for Cronograma, leaves the menu out of the map.
    auto topo = [&](const QString& legenda, const QString& nome) {
        QMenu* m = mb->addMenu(legenda);
        m->menuAction()->setObjectName(nome);
        if (!nome.isEmpty())
            itens_[nome] = m->menuAction();
        return m;
    };
    // Same idea as topo for a nested menu, except that the object name is left untouched when no
    // name is given. Just the submenus that need finding later, such as FontesdeRecurso1, pass
    // one.
    auto sub = [&](QMenu* pai, const QString& legenda, const QString& nome = {}) {
        QMenu* m = pai->addMenu(legenda);
        if (!nome.isEmpty()) {
            m->menuAction()->setObjectName(nome);
            itens_[nome] = m->menuAction();
        }
        return m;
    };
    // Shorthand over acao for literals. Names are read as Latin-1 and captions as UTF-8, so
    // accented text belongs in the caption and not in the name.
    auto item = [&](QMenu* m, const char* a, const char* nome = "", const char* legenda = "") {
        acao(QString::fromLatin1(a), m, QString::fromLatin1(nome), QString::fromUtf8(legenda));
    };

    QMenu* rec = topo(QStringLiteral("Receita   "), QStringLiteral("RECEITA1"));
    item(rec, "actTabelaReceita");
    item(rec, "actOrcamentoReceita");
    item(rec, "actLegislacao_da_Receita");
    item(rec, "actEvolucao_da_Receita");
    // Added straight to the menu without acao, so no shared action or TActionLink stands behind
    // it. For that reason it has to be named and registered by hand.
    auto* indice = rec->addAction(QStringLiteral("Índice de Estacionalidade"));
    indice->setObjectName(QStringLiteral("ndicedeEstacionalidade1"));
    itens_[indice->objectName()] = indice;

    QMenu* desp = topo(QStringLiteral("Despesa   "), QStringLiteral("DESPESA1"));
    QMenu* tab = sub(desp, QStringLiteral("Tabela da &Despesa"));
    QMenu* cl = sub(tab, QStringLiteral("Código Local"));
    item(cl, "acTABDespCodLocalPoderOrgao");
    item(cl, "acTABDespCodLocalOrgaoUnidade");
    item(cl, "acTABDespCodLocalUnidSubUnidade");
    QMenu* fp = sub(tab, QStringLiteral("Funcional Programático"));
    item(fp, "acTABDespFuncProgFuncao");
    item(fp, "acTABDespFuncProgSubfuncao");
    item(fp, "acTABDespFuncProgPrograma");
    // The caption passed here gives this item its own text, separate from that of its action. The
    // same action in the expense popup is added without one.
    item(fp, "acTABDespFuncProgSubprograma", "", "Projeto/Atividade");
    item(fp, "acTABDespFuncProgAcao");
    QMenu* nd = sub(tab, QStringLiteral("Natureza da Despesa"));
    item(nd, "acTABDespNatDespCategoriaEco");
    item(nd, "acTABDespNatDespGrupoNatureza");
    item(nd, "acTABDespNatDespModalidadeApli");
    item(nd, "acTABDespNatDespElementoDesp");
    nd->addSeparator();
    item(nd, "acTABDespNatDespDiscrimAnexo");
    item(desp, "actyOrcamento_Despesa");
    item(desp, "actCampoAtuacao");
    item(desp, "actEvolucao_da_Despesa");
    item(desp, "actMetasEIndicadores", "MetaseIndicadores1");
    item(desp, "actAnaliseIncodLdo");
    item(desp, "ActClassifFiscalLote");

    QMenu* cron = topo(QStringLiteral("Cronograma  "), {});
    for (const char* a : {"actDecretoCronograma", "actPrevArrecadacao", "actCronDesembolso",
                          "actCronTransferencia"})
        item(cron, a);

    QMenu* cad = topo(QStringLiteral("Cadastros Auxiliares   "), {});
    item(cad, "actEntidadesContabeis");
    QMenu* ge = sub(cad, QStringLiteral("Grupo de Entidades"));
    item(ge, "actCadGrupoEntidades");
    item(ge, "actRelacionarEntidadeGrupo");
    item(cad, "actFundosEspeciais");
    QMenu* fr = sub(cad, QStringLiteral("Fontes de Recurso"), QStringLiteral("FontesdeRecurso1"));
    // The five item names given here are looked up again by CriandoPopUpMenuFonteRecurso to decide
    // which popup entries to show. Renaming one here without changing it there breaks that
    // pairing.
    item(fr, "FonteRecIduso", "Iduso1");
    item(fr, "FonteRecGrupo", "Grupos1");
    item(fr, "FonteRecCod", "Cdigod1");
    item(fr, "FonteRecursoRO", "FonteTCE1");
    item(fr, "actFonteSTN", "FonteSTN1");
    item(cad, "actCodigosAplicacao");
    item(cad, "actContratosRateio", "RateiodeContrato1");
    item(cad, "actVinculos");
    item(cad, "actEmendaParlamentar");
    // Hides the shared action, not this one menu item. It must come after the item call above,
    // which makes sure the action exists before the result of Acao is dereferenced.
    Acao(QStringLiteral("actVinculos"))->setVisible(false); // designed hidden

    QMenu* imp = topo(QStringLiteral("Im&pressão       "), {});
    QMenu* msg = sub(imp, QStringLiteral("Mensagem e Projeto"));
    item(msg, "actImprimirMensagemProjeto");
    // This separator is named and registered, unlike the plain ones, so that code can reach it
    // through itens_.
    QAction* n2 = msg->addSeparator();
    n2->setObjectName(QStringLiteral("N2"));
    itens_[QStringLiteral("N2")] = n2;
    item(msg, "actAlterarLayoutModelo", "AlteraroLayoutdoModelo1");
    item(msg, "actRestModeloPadrao", "CarregaroArquivoRTFRestauraroPadro1");
    QMenu* lei = sub(imp, QStringLiteral("Anexos - Conforme LEI 4.320"));
    QMenu* te = sub(lei, QStringLiteral("Tabelas Explicativas"));
    for (const char* a :
         {"actEvolucaoReceita", "actEvolucaoDespesa", "actRelacaoProgramas", "actRelacaoProjetos",
          "actRelacaoAtividades", "actRelacaoOperacoesEspeciais", "actCamposAtuacaoLegislacao",
          "actLegislacaoReceita"})
        item(te, a);
    lei->addSeparator();
    for (const char* a :
         {"actAnexo_1", "actAnexo_2", "actAnexo_2_b", "actAnexo_2_c", "actAnexo_2_d", "actAnexo6",
          "actAnexo7", "actAnexo8", "actAnexo9", "actAnexo_10_a", "actAnexo_10_b", "actAnexo_11"})
        item(lei, a);
    QMenu* am = sub(imp, QStringLiteral("Anexos até Modalidade"),
                    QStringLiteral("ANEXOSOBRIGATRIOSDALEIORAMENTRIA1"));
    // Both ends are included: i = 1 gives actQuadro1 and i = 15 gives actQuadro15. acao is called
    // directly because the name is built as a QString, while item takes a char pointer.
    for (int i = 1; i <= 15; ++i)
        acao(QStringLiteral("actQuadro%1").arg(i), am);
    QMenu* da = sub(imp, QStringLiteral("Demonstrativos Auxiliares"));
    for (const char* a :
         {"actDemonstrativo_Quadro16", "actDemonstrativo_Quadro17", "actDemonstrativo_Quadro18",
          "actDemonstrativo_Quadro19_a", "actDemonstrativo_Quadro19",
          "actDemonstrativo_Quadro_19_c", "actDemonstrativo_Quadro20", "actDemonstrativo_Quadro21",
          "actDemonstrativo_Quadro22", "actDemonstrativo_Quadro23", "actDemonstrativo_Quadro24",
          "actDemonstrativo_Quadro25"})
        item(da, a);
    // Stands outside the loops because it needs an explicit item name. The call order is the menu
    // order, so Quadro31 appears between Quadro25 and Quadro26.
    item(da, "actDemonstrativo_Quadro31", "Quadro31PrevisodeReceitanoOramentodoConsrcio1");
    for (const char* a :
         {"actDemonstrativo_Quadro26", "actDemonstrativo_Quadro27", "actDemonstrativo_Quadro28",
          "actDemonstrativo_Quadro29", "actDemonstrativo_Quadro30", "actDemonstrativo_Quadro32"})
        item(da, a);
    item(da, "actDemonstrativo_Quadro33", "Quadro33OCA");
    for (const char* a : {"actDemonstrativo_Quadro34", "actDemonstrativo_Quadro35",
                          "actFichaOrcamentoDespesa", "actDemonstrativo_AnexoLRF5V"})
        item(da, a);
    QMenu* er = sub(imp, QStringLiteral("Estimativas da Receita"));
    for (const char* a :
         {"actPrevisaoReceita", "actReceitaCorrenteLiqPercGasto", "actEstimativaEvolucaoReceita"})
        item(er, a);
    QMenu* gr = sub(imp, QStringLiteral("Gráficos"));
    QMenu* grd = sub(gr, QStringLiteral("Despesa"));
    item(grd, "actGraficoDespesaFuncao");
    item(grd, "actGrgaficoDespesaGrupo");
    QMenu* grr = sub(gr, QStringLiteral("Receita"));
    item(grr, "actGraficoReceitaPrevista");

    QMenu* par = topo(QStringLiteral("Parâme&tros    "), {});
    item(par, "actInfoEntidade");
    item(par, "actOrcamentario");
    item(par, "actControleDotacao");
    item(par, "actPlanoContas", "PlanodeContas1");
    item(par, "actControleImpressaoVinculo");
    item(par, "actDestaqueImpressao", "Destaquenaimpresso1");
    auto* grafico = par->addAction(QStringLiteral("Módulo Gráfico (Habilitado)"));
    grafico->setCheckable(true);
    grafico->setChecked(true);
    grafico->setVisible(false);
    item(par, "actVerificarInconsistencia");
    item(par, "actConfigAssinaturas");
    item(par, "actExportarOrcamento", "ExportarOramentoparaEntidades1");
    item(par, "actDeParaFonteRecurso");
    item(par, "Permissoes", "Per1");

    QMenu* impl = topo(QStringLiteral("&Implantação     "), {});
    item(impl, "actApuracaoGastosAPagar", "APURAODERESTOSAPAGAR1");
    item(impl, "actAberturaElementosDespesa");
    impl->addSeparator();
    item(impl, "actImplantar", "IMPLANTAR1");
    item(impl, "actReimplantar", "REIMPLANTAR1");

    // An action placed directly on the menu bar with no submenu, so clicking it triggers at once
    // and goes through btnFecharClick.
    QAction* sair = mb->addAction(QStringLiteral("&Sair     "));
    sair->setObjectName(QStringLiteral("Sair1"));
    itens_[QStringLiteral("Sair1")] = sair;
    connect(sair, &QAction::triggered, this, [this] { btnFecharClick(); });
    QAction* ajuda = mb->addAction(QStringLiteral("?"));
    ajuda->setObjectName(QStringLiteral("N13"));
    itens_[QStringLiteral("N13")] = ajuda;

    // Both popups start empty and are owned by the form. The CriandoPopUp methods clear and refill
    // these same objects instead of replacing them, which keeps the pointers captured by the side
    // bar buttons valid.
    popDespesa_ = new QMenu(this);
    popDespesa_->setObjectName(QStringLiteral("PopUpMenuDespesa"));
    popFonte_ = new QMenu(this);
    popFonte_->setObjectName(QStringLiteral("PopUpFonteRecurso"));
}

// Fills grupoBar_ with collapsible groups of buttons, then attaches the popups to two of them.
// Buttons use Acao, which does not create what it fails to find as acao does, so the actions must
// already exist. Some of them, such as act_TabelaDespesa and actFontesRecurso, get no menu item in
// montaMenus and depend on its loop over DefinicoesAcoes.
void TFrmPrincipalQtv8::montaBarraLateral() {
    auto* layout = new QVBoxLayout(grupoBar_);
    layout->setContentsMargins(2, 2, 2, 2);
    // Builds one group: a frame holding a heading button and, below it, a body with one linked
    // button per pair of button name and action name. The frame is returned so that the caller can
    // still change it, as is done for Rz6.
    auto grupo = [&](const char* nome, const char* titulo,
                     std::initializer_list<std::pair<const char*, const char*>> botoes) {
        auto* g = new QFrame(grupoBar_);
        g->setObjectName(QString::fromLatin1(nome));
        g->setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(g);
        v->setContentsMargins(2, 2, 2, 2);
        v->setSpacing(1);
        auto* cab = new QToolButton(g);
        cab->setText(QString::fromUtf8(titulo));
        cab->setCheckable(true);
        cab->setObjectName(QString::fromLatin1(nome) + QStringLiteral("_titulo"));
        cab->setToolButtonStyle(Qt::ToolButtonTextOnly);
        cab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cab->setStyleSheet(QStringLiteral("font-weight: bold;"));
        v->addWidget(cab);
        // The buttons sit in a body widget of their own so that a single setVisible call folds
        // them all away while the heading stays clickable.
        auto* corpo = new QWidget(g);
        corpo->setObjectName(QString::fromLatin1(nome) + QStringLiteral("_corpo"));
        auto* cv = new QVBoxLayout(corpo);
        cv->setContentsMargins(0, 0, 0, 0);
        for (auto [botao, nomeAcao] : botoes) {
            auto* b = new QToolButton(corpo);
            b->setObjectName(QString::fromLatin1(botao));
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            cv->addWidget(b);
            new TActionLink(Acao(QString::fromLatin1(nomeAcao)), b);
        }
        v->addWidget(corpo);
        // Connected before setChecked on purpose. A checkable button starts unchecked, so setting
        // it to checked emits toggled, which reaches the body and leaves heading and body agreeing
        // that the group is open.
        connect(cab, &QToolButton::toggled, corpo, &QWidget::setVisible);
        cab->setChecked(true);
        layout->addWidget(g);
        return g;
    };
    grupo("Rz3", "Receita",
          {{"BtnPlanejamento", "actTabelaReceita"},
           {"RzToolButton1", "actOrcamentoReceita"},
           {"RzToolButton2", "actLegislacao_da_Receita"},
           {"RzToolButton3", "actEvolucao_da_Receita"}});
    grupo("Rz1", "Despesa",
          {{"RzToolButton4", "act_TabelaDespesa"},
           {"RzToolButton5", "actyOrcamento_Despesa"},
           {"RzToolButton6", "actCampoAtuacao"},
           {"RzToolButton7", "actEvolucao_da_Despesa"}});
    grupo("Rz4", "Cronograma",
          {{"RzToolButton9", "actDecretoCronograma"},
           {"RzToolButton10", "actPrevArrecadacao"},
           {"RzToolButton11", "actCronDesembolso"},
           {"RzToolButton12", "actCronTransferencia"}});
    grupo("Rz2", "Cad. Auxiliar",
          {{"RzToolButton13", "actEntidadesContabeis"},
           {"RzToolButton14", "actCodigosAplicacao"},
           {"RzToolButton15", "actFontesRecurso"}});
    grupo("Rz5", "Impressão", {{"RzToolButton16", "actAnexos"}});
    QWidget* rz6 = grupo(
        "Rz6", "O.P. - MS",
        {{"RzToolButton17", "actTransparenciaMS"}, {"RzToolButton18", "actNotasExplicativas"}});
    // Hiding the frame takes the heading and both buttons with it, while the buttons themselves
    // are still created and linked.
    rz6->setVisible(false); // designed hidden
    // The stretch takes up the spare height, so the groups stay packed at the top, also when some
    // are folded.
    layout->addStretch(1);

    // The tool buttons that show a popup at the button.
    auto popup = [this](const char* botao, QMenu* menu) {
        QToolButton* b = Botao(QString::fromLatin1(botao));
        connect(b, &QToolButton::clicked, this,
                [b, menu] { menu->popup(b->mapToGlobal(QPoint(20, 10))); });
    };
    popup("RzToolButton4", popDespesa_);
    popup("RzToolButton15", popFonte_);
}

// Rebuilds the expense popup from scratch. Whether each submenu shows is worked out during the
// rebuild and not updated afterwards, so it must run again after the visibility of the actions
// changes.
void TFrmPrincipalQtv8::CriandoPopUpMenuDespesa() {
    popDespesa_->clear();
    popDespesa_->addSeparator();
    auto sub = [&](const QString& legenda, std::initializer_list<const char*> itens) {
        QMenu* m = popDespesa_->addMenu(legenda);
        m->menuAction()->setObjectName(legenda);
        for (const char* a : itens) {
            // A "-" in the list stands for a separator, not an action name. Real entries get a
            // pop_ prefix, which keeps them apart from main menu items for the same action. As
            // acao registers explicit names, each rebuild points the same itens_ keys at the new
            // items.
            if (QLatin1String(a) == QLatin1String("-"))
                m->addSeparator();
            else
                acao(QString::fromLatin1(a), m, QStringLiteral("pop_") + QLatin1String(a));
        }
        // A submenu is shown if at least one real entry is visible. Separators are left out of the
        // test because they would count as visible: with its five actions hidden, the third
        // submenu would otherwise open with nothing but a line.
        bool algum = false;
        for (QAction* it : m->actions())
            algum = algum || (!it->isSeparator() && it->isVisible());
        m->menuAction()->setVisible(algum);
    };
    sub(QStringLiteral("1 - Código Local"),
        {"acTABDespCodLocalPoderOrgao", "acTABDespCodLocalOrgaoUnidade",
         "acTABDespCodLocalUnidSubUnidade"});
    sub(QStringLiteral("2 - Funcional Programático"),
        {"acTABDespFuncProgFuncao", "acTABDespFuncProgSubfuncao", "acTABDespFuncProgPrograma",
         "acTABDespFuncProgSubprograma", "acTABDespFuncProgAcao"});
    sub(QStringLiteral("3 - Natureza da despesa"),
        {"acTABDespNatDespCategoriaEco", "acTABDespNatDespGrupoNatureza",
         "acTABDespNatDespModalidadeApli", "acTABDespNatDespElementoDesp", "-",
         "acTABDespNatDespDiscrimAnexo"});
}

// Rebuilds the popup for FonteRecursoRO and its siblings without TActionLink: enabled state,
// tooltip and visibility are copied once per rebuild, so later changes appear after the next call.
// montaMenus must have run, since the actions found here are dereferenced unchecked.
void TFrmPrincipalQtv8::CriandoPopUpMenuFonteRecurso() {
    popFonte_->clear();
    popFonte_->addSeparator();
    const std::pair<const char*, const char*> itens[] = {{"FonteRecIduso", "Iduso1"},
                                                         {"FonteRecGrupo", "Grupos1"},
                                                         {"FonteRecCod", "Cdigod1"},
                                                         {"FonteRecursoRO", "FonteTCE1"},
                                                         {"actFonteSTN", "FonteSTN1"}};
    const char* legendas[] = {"1 - Iduso", "2 - Grupos", "3 - Códigos", "4 - Fonte TCE",
                              "5 - Fonte STN"};
    // Walks legendas in step with itens, from FonteRecIduso with "1 - Iduso" at 0 to actFonteSTN
    // with "5 - Fonte STN" at 4. The arrays must keep the same length and order, or captions shift
    // or the index runs past the end.
    int i = 0;
    for (auto [a, principal] : itens) {
        QAction* it = popFonte_->addAction(QString::fromUtf8(legendas[i++]));
        it->setObjectName(QStringLiteral("pop_") + QLatin1String(a));
        QAction* ac = Acao(QString::fromLatin1(a));
        // The enabled state is tested again at click time because the copy taken below may be out
        // of date by then. Using ac as the context object drops the connection if the action is
        // destroyed.
        connect(it, &QAction::triggered, ac, [ac] {
            if (ac->isEnabled())
                ac->trigger();
        });
        it->setEnabled(ac->isEnabled());
        it->setToolTip(ac->toolTip());
        // Visibility comes from the matching main menu item and not from the action, so hiding
        // that item also hides the popup entry at the next rebuild. An item that is not found
        // counts as hidden.
        QAction* mi = ItemMenu(QString::fromLatin1(principal));
        it->setVisible(mi && mi->isVisible());
    }
}

} // namespace zalp::shell
