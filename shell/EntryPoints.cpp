/*
 * Keeps form openers and service hooks in two maps keyed by name, held by one process-wide object.
 * Look-ups hand back a copy of the stored function, or an empty one when the name is not filled,
 * and call runs a hook directly. pendingReason turns an unfilled name into a text for the user
 * with the help of the table of documented names. The maps have no lock, so registration has to be
 * over before other threads read them.
 */
#include "shell/EntryPoints.h"

namespace zalp::shell {
namespace {

struct Documentada {
    const char* nome;
    const char* quem; // what the entry waits for, in the user's words
};

// The texts carry their own article because pendingReason puts them into a sentence: "o cadastro
// de iduso" gives "Disponível quando o cadastro de iduso estiver instalado(a) nesta versão." Names
// are compared exactly, including case, and the table order is the order of documentedNames and
// pending.
const Documentada kDocumentadas[] = {
    {"OrcDespesa", "a tela do orçamento da despesa"},
    {"OrcReceita", "a tela do orçamento da receita"},
    {"TabelaReceita", "a tabela da receita"},
    {"TfrmDespesa_Poder", "o cadastro de poderes"},
    {"TfrmDespesa_Orgao", "o cadastro de órgãos"},
    {"TfrmDespesa_Unidade", "o cadastro de unidades"},
    {"TfrmDespesa_Funcao", "o cadastro de funções"},
    {"TfrmDespesa_SubFuncao", "o cadastro de subfunções"},
    {"TfrmDespesa_Programa", "o cadastro de programas"},
    {"TfrmDespesa_SubPrograma", "o cadastro de projetos e atividades"},
    {"TfrmDespesa_Acao", "o cadastro de ações"},
    {"TfrmDespesa_Categoria", "o cadastro de categorias econômicas"},
    {"TfrmDespesa_Grupo", "o cadastro de grupos de natureza"},
    {"TfrmDespesa_Modalidade", "o cadastro de modalidades de aplicação"},
    {"TfrmDespesa_Elemento", "o cadastro de elementos de despesa"},
    {"TfrmDespesa_Catec", "a discriminação do anexo III"},
    {"TfrmFonRecIduso", "o cadastro de iduso"},
    {"TfrmFonRecGrupos", "o cadastro de grupos de fonte"},
    {"TfrmFonRecCod", "o cadastro de códigos de fonte"},
    {"TfrmFonRecTCE", "o cadastro de fontes do TCE"},
    {"TFrmUsuarios", "o cadastro de permissões de usuários"},
    {"TfrmIndice", "o índice de estacionalidade"},
    {"TFrmEmpresa", "o cadastro de entidades"},
    {"TFRMTIPO", "a definição do controle de dotação"},
    {"TfrmRelacionamento", "a correlação das receitas com o TCE"},
    {"TFrmAtualizaCadastro", "a atualização dos cadastros com o PCASP"},
    {"DesativaTriggersBloqConversao", "a atualização das tabelas"},
    {"AtivaTriggersBloqConversao", "a atualização das tabelas"},
    {"AtualizaPlanoPelaApi", "a atualização das tabelas"},
    {"AtualizaTabCatecPelaApi", "a atualização das tabelas"},
    {"AtualizaTabReceitaPelaApi", "a atualização das tabelas"},
    {"FluxoZALP", "a integração com o fluxo de documentos"},
    {"ValidaFonte", "a implantação do exercício"},
    {"AtualizaFonte", "a implantação do exercício"},
    {"VerificaTabelasPCASP", "a atualização das tabelas"},
    {"Implantar", "a implantação do exercício"},
    {"Reimplantar", "a implantação do exercício"},
    {"ATUALIZA_TABELA_RECEITA_P340", "a atualização das tabelas"},
    {"ATUALIZA_TABELA_RECEITA_PORTARIA_CONJUNTA_2", "a atualização das tabelas"},
    {"INCLUI_MODALIDADE_71_91", "a atualização das tabelas"},
    {"AbrirCdsDeparaFonte", "a implantação do exercício"},
    {"CarregarDeParaFonteRecurso", "a implantação do exercício"},
    {"AnalyticsStartSession", "as estatísticas de uso"},
    {"AnalyticsEndSession", "as estatísticas de uso"},
};

} // namespace

// The object is created on first use, so a static registration in another source file can run
// before this file's own statics are set up.
EntryPoints& EntryPoints::instance() {
    static EntryPoints e;
    return e;
}

// A second registration under the same name replaces the first.
void EntryPoints::set(const QString& name, FormOpener opener) {
    forms_[name] = std::move(opener);
}

void EntryPoints::setHook(const QString& name, Hook hook) {
    hooks_[name] = std::move(hook);
}

// Form openers and hooks live in separate maps, so the name is removed from both.
void EntryPoints::clear(const QString& name) {
    forms_.erase(name);
    hooks_.erase(name);
}

void EntryPoints::clearAll() {
    forms_.clear();
    hooks_.clear();
}

// A key alone is not enough: an empty function stored under the name counts as unfilled.
bool EntryPoints::has(const QString& name) const {
    auto f = forms_.find(name);
    if (f != forms_.end() && f->second)
        return true;
    auto h = hooks_.find(name);
    return h != hooks_.end() && h->second;
}

// The caller gets its own copy, which stays callable if the entry is cleared or replaced
// meanwhile.
FormOpener EntryPoints::form(const QString& name) const {
    auto f = forms_.find(name);
    return f == forms_.end() ? FormOpener{} : f->second;
}

Hook EntryPoints::hook(const QString& name) const {
    auto h = hooks_.find(name);
    return h == hooks_.end() ? Hook{} : h->second;
}

// True means that the hook ran, whatever it returned. answer is written only after the hook
// returns, so it keeps its old value when the entry is empty or the hook throws; the exception
// passes on to the caller.
bool EntryPoints::call(const QString& name, const EntryContext& context, QVariant* answer) const {
    Hook h = hook(name);
    if (!h)
        return false;
    QVariant r = h(context);
    if (answer)
        *answer = r;
    return true;
}

// The empty string doubles as the sign that the entry is filled; the main window enables its
// actions on that. A name outside the table gets the general sentence.
QString EntryPoints::pendingReason(const QString& name) const {
    if (has(name))
        return {};
    for (const auto& d : kDocumentadas)
        if (name == QLatin1String(d.nome))
            return QStringLiteral("Disponível quando %1 estiver instalado(a) nesta versão.")
                .arg(QString::fromUtf8(d.quem));
    return QStringLiteral("Recurso ainda não disponível nesta versão.");
}

QStringList EntryPoints::documentedNames() {
    QStringList l;
    for (const auto& d : kDocumentadas)
        l.append(QString::fromLatin1(d.nome));
    return l;
}

// Reflects the registrations at the moment of the call, in table order.
QStringList EntryPoints::pending() const {
    QStringList l;
    for (const QString& n : documentedNames())
        if (!has(n))
            l.append(n);
    return l;
}

} // namespace zalp::shell
