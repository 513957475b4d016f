#pragma once
// The current client: the CADCLI row of the entity the program works on.
//
// DB is the entity database number (-1 in a database without the multi-entity structure,
// where CADCLI has a single row); the values below are read from the entity's row and
// reloaded by refreshConnection. EstruturaDB (script number above 15343) is read once per
// connection.

#include <QString>
#include <QVariantMap>

namespace zalp {
class TFDConnection;
}

namespace zalp::core {

class TCadCli {
public:
    explicit TCadCli(TFDConnection& conexao, int db = -1);

    int DB() const { return db_; }
    // Only the entity number; refreshConnection also reloads the values.
    void setDB(int db) { db_ = db; }
    // The entity a negative number in refreshConnection goes back to.
    void DefineDBPadrao(int db) { dbPadrao_ = db; }
    TFDConnection& Conexao() const { return c_; }

    bool EstruturaDB();
    int NroScript();

    QString Empresa();
    QString Exercicio();
    QString FExercicio() { return Exercicio(); }
    QString Estado(); // trimmed, upper case
    QString FEstado() { return Estado(); }
    QString CIDADE();
    QString CLNT1();
    QString CNPJ();
    bool PCASP();
    // CADCLI.ORCAMENTO empty or 'IMPLANTADO'; false when the connection is closed.
    bool Implantado();
    // Any column of the entity's CADCLI row (null when absent).
    QVariant Valor(const QString& coluna);

    QString FiltraDB(const QString& alias = {}, const QString& palavra = {}) const;
    // Switches to that entity (a negative number resets to the database's default),
    // connects when needed, publishes "_DB" through SET_CONTEXTO and reloads the values.
    void refreshConnection(int db);
    // SET_CONTEXTO('_DB', db) on an open connection; errors ignored.
    void setContextoDB(TFDConnection& conexao) const;
    // Forgets the loaded values (read again on the next call).
    void Invalida();

private:
    void carrega();
    TFDConnection& c_;
    int db_;
    int dbPadrao_;
    bool carregado_ = false;
    QVariantMap linha_;
    int nroScript_ = -1;
    QString bancoDoScript_;
};

} // namespace zalp::core
