/*
 * Lets the user pick an active supplier, searching by company name or trade name. The first
 * showing goes through `monta`, which reads the list and sets up the columns; later showings reuse
 * the open dataset. Closing does not touch that dataset, so its current row is the result
 * whichever way the window ends, and the modal result alone does not tell whether a supplier was
 * meant.
 */
#include "registers/consultas/TfrmConsulta_fornecedor.h"

#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kiv::registers::consultas {

using namespace platform::ui;

TfrmConsulta_fornecedor::TfrmConsulta_fornecedor(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmConsulta_fornecedor"),
                     QStringLiteral("Consulta Fornecedores"), parent),
      qryConsulta_Fornecedor(this->context().dmgeral.UniConnection1)
{
    qryConsulta_Fornecedor.setName(QStringLiteral("qryConsulta_Fornecedor"));
    qryConsulta_Fornecedor.setReadOnly(true);
    criaPesquisa({QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("FANTASIA")});
    criaGrade(&qryConsulta_Fornecedor);
    Button1 = botao("Button1", QStringLiteral("Acessar Cadastro"));
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"), true);
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    fimBarra();

    aoMudarPesquisa([this] { edtPesquisaChange(); });
    dbgrd1->onDblClick = [this] { btnSelecionarClick(); };
    aoClicar(btnSelecionar, [this] { btnSelecionarClick(); });
    aoClicar(btnCancelar, [this] { btnCancelarClick(); });
    aoClicar(Button1, [this] { Button1Click(); });
}

void TfrmConsulta_fornecedor::monta()
{
    m_montada = true;
    qryConsulta_Fornecedor.close();
    // `codigo` is both what callers read and the tie-breaker between suppliers with the same
    // company name.
    qryConsulta_Fornecedor.setSql(QStringLiteral(
        "select codigo, razao_social, fantasia, cep, endereco, numero, complemento, bairro, cidade, uf, telefone1,"
        " telefone2, fax, cgc, cpf, inscricao, contribuinte, plano_de_contas, email, site, lista_precos,"
        " data_cadastro, observacao, codmunibge, ativo, codigo_municipio_ibge"
        " from fornecedores where ativo = 'SIM' order by razao_social, codigo"));
    qryConsulta_Fornecedor.open();
    aplicaTelasAteErro(QStringLiteral("FORNECEDORES"), {false, true, true, false});
}

void TfrmConsulta_fornecedor::FormShow()
{
    // Without this test each showing would read the list again and lose the row the caller left
    // current.
    if (!m_montada)
        monta();
}

bool TfrmConsulta_fornecedor::FormKeyPress(QKeyEvent& event)
{
    // Enter and Esc close at once, with the row the user stands on.
    if (event.key() != Qt::Key_Escape && !ehEnter(event))
        return false;
    // Enter ends with Cancel just like Esc; only the button and the double click give Ok.
    setModalResult(ModalResult::Cancel);
    return true;
}

void TfrmConsulta_fornecedor::edtPesquisaChange()
{
    filtraPeloCampo(qryConsulta_Fornecedor);
}

void TfrmConsulta_fornecedor::btnSelecionarClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_fornecedor::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

void TfrmConsulta_fornecedor::Button1Click()
{
    // The right guards the way into the register only, so the list itself opens without it.
    if (!confereAcesso(QStringLiteral("A0300")))
        return;
    if (!abreCadastroDaLinha(QStringLiteral("TfrmCad_Fornecedores"), qryConsulta_Fornecedor))
        return;
    // Reached only when the register was opened; `codigo` is the key that links the look-up to the
    // shared `qryFornecedores`.
    localizaCadastrado(qryConsulta_Fornecedor, context().dmgeral.qryFornecedores, QStringLiteral("codigo"));
}

} // namespace kiv::registers::consultas
