/*
 * Builds a complete register window in its constructor, with in-memory fields standing where a
 * data set's would and a grid fed from a fixed list. Each data control is bound to one field: a
 * value set in the field shows in the control, and typed text goes back to the field when the
 * control is left. Nothing here links the grid's rows to the fields, so a test that wants both to
 * agree sets both. Callers reach the parts through the public members or by component name, so
 * renaming either breaks them. The keyboard rules are switched on last, once the buttons they
 * refer to exist.
 */
#pragma once
// A register form put together from the platform's controls the way the classification
// registers are: title panel, action buttons, data-aware record edits, search panel, grid
// and the confirm bar. Used by the keyboard tests and the screenshot.
#include "platform/ui/DbControls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace zalp::test {

class SampleRegisterForm : public TForm {
public:
    // The third value is the field's size, which the bound edit takes as its maximum length: two
    // characters for FUNCAO.
    MemoryField funcao{"FUNCAO", QString(), 2};
    MemoryField nome{"NOME", QString(), 60};
    // Twelve characters is exactly a full code with its dots, as in 3.3.90.39.00.
    MemoryField codtce{"CODTCE", QString(), 12};
    MemoryField valido{"VALIDO", "S", 1};
    MemoryField dotac{"DOTAC", QVariant::fromValue(Currency::fromString("1234.5"))};
    MemoryField data{"DATA", QDate(2026, 1, 2)};
    // One of the stored codes given to DBESFERA below, not the text shown in its list.
    MemoryField esfera{"ESFERA", "20", 2};
    QStandardItemModel rows;

    // The widgets belong to their Qt parents, so these pointers are for access only and there is
    // no destructor to free them.
    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TDBEdit* DBEdit3;
    TDBCheckBox* DBValido;
    TDBNumEdit* EDTDOT;
    TDBDateEdit* DBData;
    TDBComboBox* DBESFERA;
    TEdit* EdLoc;
    QPushButton *BtnIncluir, *BtnAlterar, *BtnExcluir, *BtnImprimir, *BtnOk, *BtnCancel, *BtnSair;
    TDBGrid* gridCadastro;

    SampleRegisterForm() : TForm(nullptr, "frmDespesa_Funcao") {
        // The name passed to the base and this class name are separate search keys: Screen finds
        // the form by either one, and neither follows from the C++ class name.
        setFormClassName("TfrmDespesa_Funcao");
        setCaption("Contas (8.0.0.1)");
        // Each 9 is a place for a digit. The dots stay in the value and an underscore marks an
        // empty place, so typing 3319 shows 3.3.19.__.__ in the edit.
        codtce.setEditMask("9.9.99.99.99;1;_");
        auto* top = new QVBoxLayout(this);
        top->setContentsMargins(0, 0, 0, 0);
        top->setSpacing(0);

        auto* PnTitulo = new QLabel("   Tabela da Despesa - função", this);
        PnTitulo->setObjectName("PnTitulo");
        PnTitulo->setStyleSheet("background:#1f4e79;color:white;font-weight:bold;"
                                "font-size:15px;padding:8px;");
        top->addWidget(PnTitulo);

        auto* PnInc = new QFrame(this);
        PnInc->setObjectName("PnInc");
        PnInc->setFrameShape(QFrame::StyledPanel);
        auto* inc = new QHBoxLayout(PnInc);
        BtnIncluir = button(PnInc, inc, "BtnIncluir", "&Inserir");
        BtnAlterar = button(PnInc, inc, "BtnAlterar", "&Alterar");
        BtnExcluir = button(PnInc, inc, "BtnExcluir", "&Excluir");
        BtnImprimir = button(PnInc, inc, "BtnImprimir", "Im&primir");
        inc->addStretch(1);
        top->addWidget(PnInc);

        auto* rec = new QGroupBox("Registro", this);
        rec->setObjectName("PnDados");
        auto* g = new QGridLayout(rec);
        DBEdit1 = new TDBEdit(rec, "DBEdit1");
        DBEdit2 = new TDBEdit(rec, "DBEdit2");
        DBEdit3 = new TDBEdit(rec, "DBEdit3");
        EDTDOT = new TDBNumEdit(rec, "EDTDOT");
        DBData = new TDBDateEdit(rec, "DBData");
        DBESFERA = new TDBComboBox(rec, "DBESFERA");
        DBValido = new TDBCheckBox("Válido", rec, "DBValido");
        // The two lists pair up by position: the first holds what is shown, the second what the
        // field stores, so 20 stands for the second entry. Keep them the same length and order.
        DBESFERA->setItems({"10 - FISCAL", "20- SEGURIDADE SOCIAL", "30 - INVESTIMENTO"},
                           {"10", "20", "30"});
        // Set before the field is attached, so the box already knows what S and N mean when it
        // first reads the value.
        DBValido->setValueChecked("S");
        DBValido->setValueUnchecked("N");
        DBEdit1->setField(&funcao);
        DBEdit2->setField(&nome);
        DBEdit3->setField(&codtce);
        EDTDOT->setField(&dotac);
        DBData->setField(&data);
        DBESFERA->setField(&esfera);
        DBValido->setField(&valido);
        DBEdit1->setFixedWidth(50);
        g->addWidget(new QLabel("Código", rec), 0, 0);
        g->addWidget(DBEdit1, 0, 1, Qt::AlignLeft);
        g->addWidget(new QLabel("Descrição", rec), 0, 2);
        g->addWidget(DBEdit2, 0, 3, 1, 3);
        g->addWidget(new QLabel("Código TCE", rec), 1, 0);
        g->addWidget(DBEdit3, 1, 1);
        g->addWidget(new QLabel("Dotação", rec), 1, 2);
        g->addWidget(EDTDOT, 1, 3);
        g->addWidget(new QLabel("Data", rec), 1, 4);
        g->addWidget(DBData, 1, 5);
        g->addWidget(new QLabel("Tipo de Zideduzod", rec), 2, 0);
        g->addWidget(DBESFERA, 2, 1, 1, 3);
        g->addWidget(DBValido, 2, 4);
        // The column holding the amount takes the spare width; the description spans it, so it
        // widens as well.
        g->setColumnStretch(3, 1);
        top->addWidget(rec);

        auto* PnLoc = new QGroupBox("Localizar", this);
        PnLoc->setObjectName("PnLoc");
        auto* loc = new QHBoxLayout(PnLoc);
        loc->addWidget(new QLabel("Descrição da função", PnLoc));
        EdLoc = new TEdit(PnLoc, "EdLoc");
        loc->addWidget(EdLoc, 1);
        auto* SbLoc = new QPushButton("Localizar", PnLoc);
        SbLoc->setObjectName("SbLoc");
        SbLoc->setToolTip("Consulta tabela do TCE");
        loc->addWidget(SbLoc);
        top->addWidget(PnLoc);

        rows.setColumnCount(2);
        // These labels are the field names that setColumns refers to below; the titles on screen
        // come from that list instead.
        rows.setHorizontalHeaderLabels({"FUNCAO", "NOME"});
        const char* sample[][2] = {{"01", "Legislativa"},   {"02", "Judiciária"},
                                   {"04", "Administração"}, {"10", "Saúde"},
                                   {"12", "Educação"},      {"08", "Assistência Social"},
                                   {"15", "Urbanismo"},     {"20", "Agricultura"}};
        // The literals hold accented letters, so the names are converted explicitly as UTF-8.
        for (auto& r : sample)
            rows.appendRow({new QStandardItem(r[0]), new QStandardItem(QString::fromUtf8(r[1]))});
        gridCadastro = new TDBGrid(this, "gridCadastro");
        gridCadastro->setSourceModel(&rows);
        gridCadastro->setColumns({{"FUNCAO", "Código", 70}, {"NOME", "Descrição", 420}});
        gridCadastro->setReadOnly(true);
        gridCadastro->setRowSelect(true);
        gridCadastro->setAlternatingColors(ColorFromBGR(0xE6EFEF), ColorFromBGR(0xEFF7F7));
        gridCadastro->setSelectedColor(ColorFromBGR(0x9CDEF7));
        gridCadastro->horizontalHeader()->setStretchLastSection(true);
        // The only item here with a stretch factor, so the grid gets the extra height when the
        // form grows.
        top->addWidget(gridCadastro, 1);

        auto* PnConf = new QFrame(this);
        PnConf->setObjectName("PnConf");
        PnConf->setFrameShape(QFrame::StyledPanel);
        auto* conf = new QHBoxLayout(PnConf);
        conf->addStretch(1);
        BtnOk = button(PnConf, conf, "BtnOk", "&Confirmar");
        BtnCancel = button(PnConf, conf, "BtnCancel", "Cancela&r");
        BtnSair = button(PnConf, conf, "BtnSair", "Sair (Esc)");
        top->addWidget(PnConf);

        // Clicking BtnSair ends ShowModal with mrClose, and Esc gets the same result by clicking
        // it.
        bindModalResult(BtnSair, mrClose);
        // Off by default: without this call Enter, Up and Down would not move between the edits.
        Focus()->EnableNavigation();
        // Order matters: Esc clicks the first enabled button, so BtnSair gets it only while
        // BtnCancel is disabled.
        Focus()->setEscapeButtons({BtnCancel, BtnSair});
        resize(720, 520);
    }

private:
    // Creates a button owned by the given parent and appends it to the row, so the order of the
    // calls is the order on screen.
    static QPushButton* button(QWidget* parent, QHBoxLayout* l, const char* name,
                               const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setObjectName(name);
        // In a QDialog, Enter pressed in an edit would click an auto-default button; here Enter is
        // meant to move to the next edit.
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    }
};

} // namespace zalp::test
