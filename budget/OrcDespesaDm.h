#pragma once
// The expense budget data module: the records of the entity in one cached query, the defaults
// of a new record, the appropriation uniqueness rule, the include, the ordered save with the
// record's number given safely on a shared server, and the set-up of the entry form. Each
// entry form creates its own instance and hands it its root widget; the module reaches the
// form's controls by their component names.

#include "budget/DespesaConfirmacao.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QWidget;

namespace zalp {
class TFDConnection;
class TFDQuery;
class TDataSet;
} // namespace zalp

namespace zalp::core {
class TCadCli;
}

namespace zalp::budget {

// The copy of the last record included in this run ("Incluir novo com dados do último").
struct UltimaFichaDespesa {
    QString EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEGORIA,
        GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, INCI, VINGRUPO, VINCODIGO, TIPO, ESFERA, FONINDUSO,
        FONGRUPO, FONCODIGO, FONRO, FONTE_STN, COMPFR_STN, CATEC_STN, COMP_EP, FK_EP_EMENDA;
};
UltimaFichaDespesa& UltimaFicha();

// The FONCODIGO edit mask by state and exercise.
QString MascaraFonCodigoDespesa(const QString& uf, int exercicio, bool planoPadraoSIAFI);
// The FONTE_STN edit mask of the exercise.
QString MascaraFonteSTN(int exercicio);

class TdmOrcDespesa : public QObject {
    Q_OBJECT
public:
    TdmOrcDespesa(QObject* owner, TFDConnection& conexao, core::TCadCli& cadcli);
    ~TdmOrcDespesa() override;

    TFDQuery* cdsDesOrc = nullptr;
    TFDQuery* cdsFundos = nullptr;
    TFDQuery* cdsCatec = nullptr;
    TFDQuery* cdsFongrupo = nullptr;

    QString NovaFicha;
    bool Mudou = false;
    bool INTEGRA_LDO = false;
    bool ALTERAR_FONCODIGO = false;
    bool FUsaOcaTipo = false;
    QString Controle; // PARAMORC.DOTACAO
    // "Incluindo" or "Alterando": the edit under way in this instance (each window its own).
    QString ModoEdicao;

    // The form whose controls the module drives (found by component name).
    void DefineFormulario(QWidget* form) { _Form = form; }
    template <class T = QWidget> T* Controle_(const QString& nome) const;

    // --- entry points of the form
    void FormCreate();
    void FormShow();
    void Incluir();
    void Alterar();
    bool Confirmar();
    void Cancelar();

    // --- the record as the save checks read it
    FichaDespesa LeFicha() const;
    TelaDespesa LeTela() const;
    ContextoDespesa Contexto() const;
    // The SQL of the record list (with the entity parameter :DB).
    static QString SqlLista();

    // What other subsystems answer; empty members mean "not in use" (each documented in
    // ServicosDespesa). The rights checks default to allowing.
    ServicosDespesa Servicos;
    std::function<bool()> PodeIncluir;
    std::function<bool()> PodeAlterar;
    std::function<bool()> UsaFonro;
    // Attempts at a free number when another station took the same one at the same moment.
    int TentativasNumeracao = 5;
    // Called with the number chosen for a new record, inside its transaction, just before the
    // insert (lets a test put another station's save at that moment).
    std::function<void(int ficha)> AntesDeInserir;

private:
    void NovoRegistro(TDataSet& ds);
    void AntesDeGravar(TDataSet& ds);
    void AposAbrir(TDataSet& ds);
    bool Grava(bool inclusao);
    void GuardaUltimaFicha();
    void CopiaUltimaFicha();
    void CopiaDeRegistro(const QString& ficha, bool comFontes);
    QString Parametro(const QString& coluna) const;
    void Mostra(const QString& nome, bool visivel) const;
    void Habilita(const QString& nome, bool on) const;
    void Foca(const QString& nome) const;
    void CarregaComboEmpresa();
    void Reabre(const QString& ficha);
    void Avisa(const QString& texto) const;

    TFDConnection& conexao_;
    core::TCadCli& cadcli_;
    QPointer<QWidget> _Form;
};

template <class T> T* TdmOrcDespesa::Controle_(const QString& nome) const {
    return _Form ? _Form->findChild<T*>(nome) : nullptr;
}

} // namespace zalp::budget
