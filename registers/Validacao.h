#pragma once
// The on-exit checks of the code edits of the entry forms: each looks the typed code up in its
// table within the current entity; found, the name goes to the label beside the edit; not
// found, the edit is emptied and its search button pressed, so that the search opens at once.
// The typed code always reaches the query as a bound value.

#include <QString>

class QLineEdit;
class QLabel;
class QAbstractButton;

namespace zalp {
class TFDConnection;
}

namespace zalp::registers {

class TValidacao {
public:
    // The connection and entity the checks look codes up in. Without one, the main data
    // module's connection and current entity are used.
    static void DefineConexao(TFDConnection* conexao, int db);

    static void VALIDA_IDUSO(QLineEdit* EditIduso, QLabel* LabelNome, QAbstractButton* BtnConsuta,
                             const QString& Filtro = {});
    static void VALIDA_FONGRUPO(QLineEdit* EditFongrupo, QLabel* LabelNome,
                                QAbstractButton* BtnConsuta, const QString& Filtro = {});
    static void VALIDA_FONCODIGO(QLineEdit* EditFONCODIGO, QLabel* LabelNome,
                                 QAbstractButton* BtnConsuta, const QString& Filtro = {});
    static void VALIDA_FONRO(QLineEdit* EditFONRO, QLabel* LabelNome, QAbstractButton* BtnConsuta,
                             const QString& Filtro = {});
    static void VALIDA_FONTE_STN(bool& Retorno, QLineEdit* EditFonteSTN,
                                 QAbstractButton* BtnConsuta, const QString& Filtro = {});
    static void VALIDA_VINGRUPO(QLineEdit* EditVingrupo, QLabel* LabelNome,
                                QAbstractButton* BtnConsuta, const QString& Filtro = {});
    static void VALIDA_VINCODIGO(QLineEdit* EditVingrupo, QLineEdit* EditVinCodigo,
                                 QLabel* LabelNome, QAbstractButton* BtnConsuta,
                                 const QString& Filtro = {});
};

} // namespace zalp::registers
