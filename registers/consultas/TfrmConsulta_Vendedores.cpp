/*
 * Lets the user pick one active seller and leaves that row current in `qryConsulta_Vendedores`,
 * where the caller reads it. A permitted showing runs the query again, typing filters the open
 * dataset, and the register can be opened from the current row. `selecionado` ties choosing to
 * closing: `FormShow` clears it, `btn2Click` sets it, and `FormClose` swaps the list for an empty
 * result when it is still false. So the dataset itself, and not only the modal result, tells the
 * caller whether a seller was chosen.
 */
#include "registers/consultas/TfrmConsulta_Vendedores.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/PesquisaLocal.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace kiv::consultas {

using namespace platform::ui;

TfrmConsulta_Vendedores::TfrmConsulta_Vendedores(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmConsulta_Vendedores"),
                     QStringLiteral("Consulta Vendedores"), parent),
      qryConsulta_Vendedores(this->context().dmgeral.UniConnection1)
{
    qryConsulta_Vendedores.setName(QStringLiteral("qryConsulta_Vendedores"));
    qryConsulta_Vendedores.setReadOnly(true);
    criaPesquisa({QStringLiteral("NOME")});
    criaGrade(&qryConsulta_Vendedores);
    Button1 = botao("Button1", QStringLiteral("Acessar Cadastro"));
    m_barra->addStretch(1);
    btn2 = botao("btn2", QStringLiteral("Selecionar"), true);
    btn3 = botao("btn3", QStringLiteral("Cancelar"));
    fimBarra();

    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { guarded(this, [this] { edtPesquisaChange(); }); });
    // Return and the keypad Enter are both taken here: the first one moves to the grid, and only
    // another one there selects.
    platform::ui::onKeyDown(edtPesquisa, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        dbgrd1->setFocus();
        return true;
    });
    dbgrd1->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        btn2Click();
        return true;
    };
    dbgrd1->onDblClick = [this] { btn2Click(); };
    connect(btn2, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn2Click(); }); });
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });
}

void TfrmConsulta_Vendedores::FormShow()
{
    // The right is checked at each showing and before the query, so a refused user causes no read.
    if (!confereAcesso(QStringLiteral("A0400")))
        return;
    // The same window can be shown again after a choice; a flag left true would make a later
    // cancel keep its row.
    selecionado = false;
    qryConsulta_Vendedores.close();
    // `codigo` must stay the first column because `Button1Click` reads it as field 0. The left
    // joins keep sellers without a user or a commission table, and `codigo` settles the order of
    // equal names.
    qryConsulta_Vendedores.setSql(QStringLiteral(
        "select v.codigo, v.nome, u.nome as usuario, v.cep, v.endereco, v.numero, v.complemento, v.bairro, v.cidade,"
        " v.uf, v.cpf, v.cgc, v.telefone, v.celular, v.email, v.cad_cliente, v.cad_produto, v.interno,"
        " cp.descricao as tabela_comissao, v.banco, v.agencia, v.conta, v.admissao, v.aniversario, v.data_cadastro,"
        " v.perc_pago_faturamento, v.perc_pago_liquidacao, v.ativo"
        " from vendedores v"
        " left join usuarios u on u.idusuario = v.nome_de_usuario"
        " left join comissao_prod cp on cp.id_comissao_prod = v.tabela_comissao"
        " where v.ativo = 'SIM' order by v.nome, v.codigo"));
    qryConsulta_Vendedores.open();
    qryConsulta_Vendedores.first();
    aplicaTelasAteErro(QStringLiteral("VENDEDORES"), {false, true, true, false});
}

void TfrmConsulta_Vendedores::FormClose(CloseAction& action)
{
    (void)action;
    if (selecionado)
        return;
    // Callers read a null `codigo` when nothing was chosen.
    qryConsulta_Vendedores.close();
    // No row matches, but the columns still exist, so reading `codigo` gives null instead of an
    // unknown field.
    qryConsulta_Vendedores.setSql(QStringLiteral("select * from vendedores where 1=0"));
    qryConsulta_Vendedores.open();
}

bool TfrmConsulta_Vendedores::FormKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    setModalResult(ModalResult::Cancel);
    return true;
}

void TfrmConsulta_Vendedores::edtPesquisaChange()
{
    if (qryConsulta_Vendedores.isActive())
        filtraLocal(qryConsulta_Vendedores, {{{cbbCampo->currentText()}}}, edtPesquisa->text());
}

void TfrmConsulta_Vendedores::btn2Click()
{
    // Set before the modal result, because `FormClose` reads the flag when the window closes.
    selecionado = true;
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Vendedores::btn3Click()
{
    setModalResult(ModalResult::Cancel);
}

void TfrmConsulta_Vendedores::Button1Click()
{
    // A closed or empty list, such as after a search without a match, gives the register an empty
    // key.
    const QString chave = qryConsulta_Vendedores.isActive() && !qryConsulta_Vendedores.isEmpty()
                              ? qryConsulta_Vendedores.field(0).asString()
                              : QString();
    if (abreCadastro(QStringLiteral("TfrmCad_Vendedores"), chave) && qryConsulta_Vendedores.isActive())
        qryConsulta_Vendedores.refresh();
}

} // namespace kiv::consultas
