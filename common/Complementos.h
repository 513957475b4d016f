#pragma once
// The list pickers of source complements: TfrmCompFteSTN (national treasury source
// complements of the exercise) and TfrmCompEP (parliamentary amendment complements). Their
// list ListView1 holds "code - description" lines, the first "0000 - Não se Aplica"; after OK
// the caller reads the chosen line's first four characters when its index is above 0.

#include "platform/ui/Form.h"

#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;

namespace zalp {

class TfrmComplementoBase : public TForm {
    Q_OBJECT
public:
    QListWidget* ListView1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;
    int ItemIndex() const;
    QString ItemSelecionado() const;   // caption of the chosen line, "" when none
    QString CodigoSelecionado() const; // its first four characters, "" for index 0 or none

protected:
    TfrmComplementoBase(const QString& nome, const QString& titulo);
    void carrega(const QStringList& linhas);
};

class TfrmCompFteSTN : public TfrmComplementoBase {
    Q_OBJECT
public:
    TfrmCompFteSTN();
    int exercicio = 0; // set by the caller before showing
    void FormShow() override;

    // The chart-of-accounts rules register the complement lines of an exercise here
    // ("1001 - ..." lines, without the "0000" line).
    static void DefineProvedorLinhas(std::function<QStringList(int exercicio)> provedor);
};

class TfrmCompEP : public TfrmComplementoBase {
    Q_OBJECT
public:
    TfrmCompEP();
    void FormShow() override;
};

} // namespace zalp
