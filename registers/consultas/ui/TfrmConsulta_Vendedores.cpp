/*
 * Lists the active sellers and hands the chosen one to the caller as the current row of
 * qryConsulta_Vendedores. FormShow checks access, lowers selecionado and reads the list; a double
 * click, Enter in the grid and the button all go through btn2Click, which raises the flag.
 * FormClose then keeps the rows if the flag is up and otherwise swaps them for an empty result, so
 * the query's state after the modal call depends on how the window closed.
 */
#include "registers/consultas/ui/TfrmConsulta_Vendedores.h"

#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kiv::registers::consultas::ui {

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

    aoMudarPesquisa([this] { edtPesquisaChange(); });
    enterNaPesquisaVaiAGrade();
    aoEnterNaGrade([this] { btn2Click(); });
    dbgrd1->onDblClick = [this] { btn2Click(); };
    aoClicar(btn2, [this] { btn2Click(); });
    aoClicar(btn3, [this] { btn3Click(); });
    aoClicar(Button1, [this] { Button1Click(); });
}

void TfrmConsulta_Vendedores::FormShow()
{
    if (!confereAcesso(QStringLiteral("A0400")))
        return;
    selecionado = false;
    qryConsulta_Vendedores.close();
    // Left joins keep sellers that have no user or commission table. codigo ends the order so that
    // sellers with the same name keep a fixed sequence.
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
    // After a choice the query stays open on the chosen row, which the caller has yet to read.
    if (selecionado)
        return;
    // Callers read a null `codigo` when nothing was chosen.
    qryConsulta_Vendedores.close();
    // No row meets 1=0, so the query reopens with the columns of vendedores but no data. Closing
    // it alone would not be enough, as callers still look up the field codigo.
    qryConsulta_Vendedores.setSql(QStringLiteral("select * from vendedores where 1=0"));
    qryConsulta_Vendedores.open();
}

bool TfrmConsulta_Vendedores::FormKeyPress(QKeyEvent& event)
{
    return cancelaComEsc(event);
}

void TfrmConsulta_Vendedores::edtPesquisaChange()
{
    filtraPeloCampo(qryConsulta_Vendedores);
}

void TfrmConsulta_Vendedores::btn2Click()
{
    // Must come before setModalResult: FormClose reads the flag and would otherwise discard the
    // chosen row.
    selecionado = true;
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Vendedores::btn3Click()
{
    setModalResult(ModalResult::Cancel);
}

void TfrmConsulta_Vendedores::Button1Click()
{
    // The list is refreshed only when the register was opened, and only if the query is active.
    if (abreCadastroDaLinha(QStringLiteral("TfrmCad_Vendedores"), qryConsulta_Vendedores) && qryConsulta_Vendedores.isActive())
        qryConsulta_Vendedores.refresh();
}

} // namespace kiv::registers::consultas::ui
