#pragma once
// The layout manager of one report: lists its stored layouts, loads the one selected into
// the report, creates a layout from the report's design, copies, renames and deletes layouts,
// saves a layout to a ".RTM" file and loads one from a file, marks layouts as default and
// clears all default marks. Layouts delivered with the system refuse alter, rename and
// delete ("Copiar" is the way to change them); layouts in the Windows designer's format are
// listed as not supported and never loaded.

#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "shell/LayoutStore.h"

#include <functional>
#include <optional>

class QTreeWidget;
class QPushButton;
class QLabel;

namespace zalp::shell {

class TFRelatorio : public TForm {
    Q_OBJECT
public:
    TFRelatorio(QString formulario, QString arquivo, report::TppReport& relatorio,
                report::TppReport& original, QWidget* parent = nullptr);

    void Preenche();
    // Selects a list row: its layout goes into the report (unless it is not supported).
    void Seleciona(int linha);
    void Incluir();
    void Alterar();
    void Excluir();
    void Renomear();
    void Copiar();
    void SalvarEmArquivo();
    void CarregarDeArquivo();
    void Padrao();
    void Original();

    QTreeWidget* lvRelatorios = nullptr;
    const QList<LayoutArmazenado>& Itens() const { return itens_; }
    int Selecionado() const { return selecionado_; }
    int Carregado() const { return carregado_; }

    // Asks a name (input box "Gerador de Relatórios"); nullopt when cancelled.
    std::function<std::optional<QString>(const QString& prompt, const QString& inicial)>
        PerguntaNome;
    // File dialogs; "" when cancelled.
    std::function<QString(const QString& sugestao)> ArquivoSalvar;
    std::function<QString()> ArquivoAbrir;

    // The suggested file name of "Salvar em Arquivo".
    static QString NomeArquivoSugerido(const QString& nome);

private:
    std::optional<QString> perguntaNomeValido();
    bool atual(LayoutArmazenado* l) const;

    QString formulario_, arquivo_;
    report::TppReport& relatorio_;
    report::TppReport& original_;
    QList<LayoutArmazenado> itens_;
    int selecionado_ = -1;
    int carregado_ = -1;
    QLabel* status_ = nullptr;
};

} // namespace zalp::shell
