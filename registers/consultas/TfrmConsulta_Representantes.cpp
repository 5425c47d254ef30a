#include "registers/consultas/TfrmConsulta_Representantes.h"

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
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"), true);
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    fimBarra();

    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { guarded(this, [this] { edtPesquisaChange(); }); });
    platform::ui::onKeyDown(edtPesquisa, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        dbgrd1->setFocus();
        return true;
    });
    // Enter in the grid closes without "Selecionar"; callers that read the row still take it.
    dbgrd1->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        setModalResult(ModalResult::Cancel);
        return true;
    };
    dbgrd1->onDblClick = [this] { btnSelecionarClick(); };
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSelecionarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelarClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });
}

void TfrmConsulta_Representantes::monta()
{
    m_montada = true;
    qryConsulta_Representantes.close();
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

void TfrmConsulta_Representantes::FormShow()
{
    // Read once: the rows are those of the first showing.
    if (!m_montada)
        monta();
    (void)confereAcesso(QStringLiteral("A0200"));
}

bool TfrmConsulta_Representantes::FormKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    setModalResult(ModalResult::Cancel);
    return true;
}

void TfrmConsulta_Representantes::edtPesquisaChange()
{
    if (qryConsulta_Representantes.isActive())
        filtraLocal(qryConsulta_Representantes, {{{cbbCampo->currentText()}}}, edtPesquisa->text());
}

void TfrmConsulta_Representantes::btnSelecionarClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Representantes::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

void TfrmConsulta_Representantes::Button1Click()
{
    const QString chave = qryConsulta_Representantes.isActive() && !qryConsulta_Representantes.isEmpty()
                              ? qryConsulta_Representantes.field(0).asString()
                              : QString();
    if (!abreCadastro(QStringLiteral("TfrmCad_Representacoes"), chave))
        return;
    auto& shared = context().dmgeral.qryRepresentacoes;
    if (shared.isActive() && !shared.isEmpty() && qryConsulta_Representantes.isActive())
        qryConsulta_Representantes.locate(QStringLiteral("codigo"), shared.fieldByName(QStringLiteral("codigo")).value());
}

} // namespace kiv::consultas
