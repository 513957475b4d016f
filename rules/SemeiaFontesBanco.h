#pragma once
// The seeding's destination on the per-year database: insert-or-update of one row at a time
// and the one-off clean-ups, every statement bound to the entity's number. Messages go to the
// standard message dialogs.

#include "rules/SemeiaFontes.h"

namespace zalp {
class TFDConnection;
}

namespace zalp::rules {

class DestinoBanco : public DestinoSemente {
public:
    DestinoBanco(TFDConnection& c, int db, int exercicio) : c_(c), db_(db), ano_(exercicio) {}

    bool ExisteCodigo(const QString& tabela, const QString& coluna, const QString& valor) override;
    void GravaFonInduso(const QString& codigo, const QString& descricao) override;
    void GravaFonGrupo(const QString& codigo, const QString& tipo,
                       const QString& descricao) override;
    void GravaFonCodigo(const QString& codigo, const QString& tipo, const QString& descricao,
                        const QString& vinculado) override;
    void GravaFonRo(const QString& codigo, const QString& descricao) override;
    void GravaVinculo(const QString& grupo, const QString& nomeGrupo, const QString& nomeCodigo,
                      const QString& codigo, const QString& detalhamento) override;
    void GravaVinCodigoNome(const QString& grupo, const QString& codigo,
                            const QString& nome) override;

    int ApagaNaoUsados(const QString& tabela, const QStringList& usuarias,
                       const QString& prefixo) override;
    int ApagaAplicacoes(const QString& grupoTodos) override;
    int ApagaGruposVazios() override;
    void NormalizaGrupos(const QString& mascara, bool tipoVazio) override;
    void GuardaNomes() override;
    void CorrigeFontesDescon() override;
    void Mensagem(int tipo, const QString& texto) override;

private:
    // The columns of a table of the database (upper case); empty when the table is missing.
    QStringList colunas(const QString& tabela);
    QString codigoAplicacao(const QString& codigo) const;

    TFDConnection& c_;
    int db_;
    int ano_;
};

} // namespace zalp::rules
