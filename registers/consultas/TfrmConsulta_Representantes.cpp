/*
 * Lets the user pick an active representative from a grid, narrowing the rows by typed text. The
 * query runs at the first showing and its rows are kept for later ones, so the search and the
 * selection work on what was loaded then. The outcome is a modal result plus the query's current
 * row, which the caller reads after the window closes.
 */
#include "registers/consultas/TfrmConsulta_Representantes.h"

#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kiv::registers::consultas {

using namespace platform::ui;

// The parameter has been moved into the base by the time the query is built, so the connection is
// taken through this->context(); the plain name would refer to the moved-from parameter.
TfrmConsulta_Representantes::TfrmConsulta_Representantes(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmConsulta_Representantes"),
                     QStringLiteral("frmConsulta_Representantes"), parent),
      qryConsulta_Representantes(this->context().dmgeral.UniConnection1)
{
    qryConsulta_Representantes.setName(QStringLiteral("qryConsulta_Representantes"));
    qryConsulta_Representantes.setReadOnly(true);
    criaPesquisa({QStringLiteral("RAZAO_SOCIAL")});
    criaGrade(&qryConsulta_Representantes);
    Button1 = botao("Button1", QStringLiteral("Acessar Cadastro"));
    // The stretch sits between the buttons, leaving "Acessar Cadastro" on the left and the other
    // two on the right.
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"), true);
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    fimBarra();

    aoMudarPesquisa([this] { edtPesquisaChange(); });
    enterNaPesquisaVaiAGrade();
    // Enter in the grid closes without "Selecionar"; callers that read the row still take it.
    aoEnterNaGrade([this] { setModalResult(ModalResult::Cancel); });
    dbgrd1->onDblClick = [this] { btnSelecionarClick(); };
    aoClicar(btnSelecionar, [this] { btnSelecionarClick(); });
    aoClicar(btnCancelar, [this] { btnCancelarClick(); });
    aoClicar(Button1, [this] { Button1Click(); });
}

void TfrmConsulta_Representantes::monta()
{
    m_montada = true;
    qryConsulta_Representantes.close();
    // The left join keeps representatives whose commission table is missing, with a null
    // description. Sorting by codigo after the name gives equal names a stable order.
    qryConsulta_Representantes.setSql(QStringLiteral(
        "select r.codigo, r.razao_social, r.cep, r.endereco, r.numero, r.complemento, r.bairro, r.cidade, r.uf,"
        " r.cgc, r.inscricao, r.cpf, r.rg, r.telefone1, r.telefone2, r.fax, r.email, r.site, r.data_cadastro,"
        " r.observacao, r.agencia, r.banco, r.conta, cp.descricao, r.tipo, r.perc_pago_faturamento,"
        " r.perc_pago_liquidacao, r.ativo, cp.descricao as tabela_comissao"
        " from representacoes r"
        " left join comissao_prod cp on cp.id_comissao_prod = r.tabela_comissao"
        " where r.ativo = 'SIM' order by r.razao_social, r.codigo"));
    qryConsulta_Representantes.open();
    aplicaTelasAteErro(QStringLiteral("REPRESENTACOES"), {false, true, false, false});
}

// Only the loading is limited to the first showing; the access check runs at every one.
void TfrmConsulta_Representantes::FormShow()
{
    // Read once: the rows are those of the first showing.
    if (!m_montada)
        monta();
    (void)confereAcesso(QStringLiteral("A0200"));
}

bool TfrmConsulta_Representantes::FormKeyPress(QKeyEvent& event)
{
    return cancelaComEsc(event);
}

void TfrmConsulta_Representantes::edtPesquisaChange()
{
    filtraPeloCampo(qryConsulta_Representantes);
}

// Sets only the result; the chosen row is simply the one current in the query, so nothing is
// copied here.
void TfrmConsulta_Representantes::btnSelecionarClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Representantes::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

// The row is located only if the register call returned true; codigo is the key that links this
// query to qryRepresentacoes.
void TfrmConsulta_Representantes::Button1Click()
{
    if (!abreCadastroDaLinha(QStringLiteral("TfrmCad_Representacoes"), qryConsulta_Representantes))
        return;
    localizaCadastrado(qryConsulta_Representantes, context().dmgeral.qryRepresentacoes, QStringLiteral("codigo"));
}

} // namespace kiv::registers::consultas
