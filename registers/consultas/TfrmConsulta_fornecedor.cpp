#include "registers/consultas/TfrmConsulta_fornecedor.h"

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

    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { guarded(this, [this] { edtPesquisaChange(); }); });
    dbgrd1->onDblClick = [this] { btnSelecionarClick(); };
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSelecionarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelarClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });
}

void TfrmConsulta_fornecedor::monta()
{
    m_montada = true;
    qryConsulta_Fornecedor.close();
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
    if (!m_montada)
        monta();
}

bool TfrmConsulta_fornecedor::FormKeyPress(QKeyEvent& event)
{
    // Enter and Esc close at once, with the row the user stands on.
    if (event.key() != Qt::Key_Escape && event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    setModalResult(ModalResult::Cancel);
    return true;
}

void TfrmConsulta_fornecedor::edtPesquisaChange()
{
    if (qryConsulta_Fornecedor.isActive())
        filtraLocal(qryConsulta_Fornecedor, {{{cbbCampo->currentText()}}}, edtPesquisa->text());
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
    if (!confereAcesso(QStringLiteral("A0300")))
        return;
    const QString chave = qryConsulta_Fornecedor.isActive() && !qryConsulta_Fornecedor.isEmpty()
                              ? qryConsulta_Fornecedor.field(0).asString()
                              : QString();
    if (!abreCadastro(QStringLiteral("TfrmCad_Fornecedores"), chave))
        return;
    auto& shared = context().dmgeral.qryFornecedores;
    if (shared.isActive() && !shared.isEmpty() && qryConsulta_Fornecedor.isActive())
        qryConsulta_Fornecedor.locate(QStringLiteral("codigo"), shared.fieldByName(QStringLiteral("codigo")).value());
}

} // namespace kiv::consultas
