#pragma once
// The revenue budget data module: the records of the entity in one cached query, the defaults
// of a new record, the include, the ordered save with a record number that two stations
// cannot share, and the set-up of the revenue form. Each revenue form creates its own instance
// and hands it its root widget; the module reaches the form's controls by component name.

#include "budget/ReceitaConfirmacao.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace zalp {
class TFDConnection;
class TFDQuery;
class TDataSet;
} // namespace zalp

namespace zalp::core {
class TCadCli;
}

namespace zalp::budget {

QString MascaraFonCodigoReceita(const QString& uf, int exercicio, bool planoPadraoSIAFI);

class TdmOrcReceita : public QObject {
    Q_OBJECT
public:
    TdmOrcReceita(QObject* owner, TFDConnection& conexao, core::TCadCli& cadcli);
    ~TdmOrcReceita() override;

    TFDQuery* cdsrecorc = nullptr;
    // "Incluindo" or "Alterando": the edit under way in this instance.
    QString CondicaoRecorc;
    bool Mudou = false;
    // The values of the record when an alteration began (uniqueness check of the save).
    QString Codre, _FRI, _FRG, _FRC, _FDT, _VG, _VC, _Ent;

    void DefineFormulario(QWidget* form) { _Form = form; }
    template <class T = QWidget> T* Controle_(const QString& nome) const {
        return _Form ? _Form->findChild<T*>(nome) : nullptr;
    }

    void FrmOrcReceita_FormShow();
    bool Incluir();
    bool Alterar();
    bool Confirmar();
    bool Cancelar();
    bool Excluir();

    FichaReceita LeFicha() const;
    TelaReceita LeTela() const;
    ContextoDespesa Contexto() const;
    static QString SqlLista();

    ServicosReceita Servicos;
    std::function<bool()> PodeIncluir;
    std::function<bool()> PodeAlterar;
    std::function<bool()> UsaFonro;
    std::function<bool()> UsaCodLocalReceita;
    int TentativasNumeracao = 5;
    std::function<void(int ficha)> AntesDeInserir;

private:
    void NovoRegistro(TDataSet& ds);
    void AposAbrir(TDataSet& ds);
    bool Grava(bool inclusao);
    void Reabre(const QString& ficha);
    void Mostra(const QString& nome, bool v) const;
    void Foca(const QString& nome) const;
    void Avisa(const QString& t) const;
    QString Parametro(const QString& coluna) const;
    int ProximaFicha() const;

    TFDConnection& conexao_;
    core::TCadCli& cadcli_;
    QPointer<QWidget> _Form;
};

} // namespace zalp::budget
