/*
 * Lists the active customers, narrows them by a local search, and leaves the chosen one as the
 * current row of qryConsulta_Clientes. FormShow checks access, reads the list, applies the
 * configured columns and goes to a requested customer. Typing runs edtPesquisaChange, Enter leads
 * from the search to the grid and from there to BitBtn1Click, which answers Ok. The two register
 * buttons open another window and read the list again afterwards, since its rows may have changed
 * there.
 */
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TypedWindow.h"
#include "registers/consultas/PesquisaLocal.h"
#include "registers/consultas/ui/TfrmCad_Rapido_Clientes.h"
#include "shell/Globals.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/Telas.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace kiv::registers::consultas::ui {

using namespace platform::ui;

TfrmConsulta_Clientes::TfrmConsulta_Clientes(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmConsulta_Clientes"), QStringLiteral("Consulta Clientes"),
                     parent),
      qryConsulta_Clientes(this->context().dmgeral.UniConnection1)
{
    qryConsulta_Clientes.setName(QStringLiteral("qryConsulta_Clientes"));
    qryConsulta_Clientes.setReadOnly(true);
    resize(1000, 620);

    criaPesquisa({QStringLiteral("NOME"), QStringLiteral("FANTASIA"), QStringLiteral("TELEFONE"), QStringLiteral("RG"),
                  QStringLiteral("CPF/CNPJ"), QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"),
                  QStringLiteral("CEP"), QStringLiteral("CODIGO")});
    criaGrade(&qryConsulta_Clientes);
    btn1 = botao("btn1", QStringLiteral("Cadastro Rápido"));
    Button1 = botao("Button1", QStringLiteral("Acessar Cadastro"));
    m_barra->addStretch(1);
    BitBtn1 = botao("BitBtn1", QStringLiteral("Selecionar"), true);
    btn4 = botao("btn4", QStringLiteral("Cancelar"));
    fimBarra();

    aoMudarPesquisa([this] { edtPesquisaChange(); });
    // A handler returns true when it has dealt with the key, and false to let it go its normal
    // way.
    platform::ui::onKeyDown(edtPesquisa, [this](QKeyEvent& e) { return edtPesquisaKeyPress(e); });
    dbgrd1->onKeyDown = [this](QKeyEvent& e) { return dbgrd1KeyPress(e); };
    dbgrd1->onDblClick = [this] { BitBtn1Click(); };
    aoClicar(BitBtn1, [this] { BitBtn1Click(); });
    aoClicar(btn4, [this] { btn4Click(); });
    aoClicar(btn1, [this] { btn1Click(); });
    aoClicar(Button1, [this] { Button1Click(); });
}

// Defined here, where TfrmCad_Rapido_Clientes is a complete type; the header only declares it, and
// the unique_ptr cannot delete an incomplete type.
TfrmConsulta_Clientes::~TfrmConsulta_Clientes() = default;

// The credit, payment condition, seller and representative tables are left-joined, so a customer
// without such rows is still listed, with nulls in those columns. condicaopag is joined three
// times because each of condicao1 to condicao3 needs its own description. id_cliente ends the
// order so that customers with the same name keep a fixed sequence.
QString TfrmConsulta_Clientes::sqlConsulta()
{
    return QStringLiteral(
        "select c.id_cliente, c.ativo, c.nome, c.fantasia, c.cep, c.endereco, c.numero, c.complemento, c.bairro,"
        " c.cidade, c.uf, c.cpf, c.identidade, c.emissor, c.data_emissao, c.cgc, c.inscricao, c.telefone1,"
        " c.telefone2, c.celular, c.data_nascimento, c.mala_direta, c.segmento, c.email, c.data_cadastro,"
        " c.codigo_municipio_ibge, c.optante_simples, c.tipo_cliente, c.frete, c.preco_padrao,"
        " vc.limite, cp1.descricao as condicao1, vc.valor_compra1, cp2.descricao as condicao2, vc.valor_compra2,"
        " cp3.descricao as condicao3, vc.valor_compra3, vc.num_max_dias, vc.localizacao, vc.status,"
        " vc.desconto_produto, vc.desconto_servico, vc.prazo_inatividade,"
        " v.nome as vendedor, r.razao_social as representante"
        " from clientes c"
        " left join clientes_valor_credito vc on vc.id_cliente = c.id_cliente"
        " left join clientes_credito cc on cc.id_cliente = c.id_cliente"
        " left join condicaopag cp1 on cp1.codigo = vc.condicao1"
        " left join condicaopag cp2 on cp2.codigo = vc.condicao2"
        " left join condicaopag cp3 on cp3.codigo = vc.condicao3"
        " left join vendedores v on v.codigo = c.vendedor"
        " left join representacoes r on r.codigo = c.representante"
        " where c.ativo = 'SIM' order by c.nome, c.id_cliente");
}

void TfrmConsulta_Clientes::releConsulta()
{
    qryConsulta_Clientes.close();
    qryConsulta_Clientes.setSql(sqlConsulta());
    qryConsulta_Clientes.open();
}

void TfrmConsulta_Clientes::FormShow()
{
    // A refusal leaves before anything is read, so the query may still be closed when other
    // handlers run; that is why they test isActive().
    if (!confereAcesso(QStringLiteral("A0100"))) {
        shell::globals().codigo_localizar.clear();   // a key left behind would position the next register
        return;
    }
    releConsulta();
    shell::ui::aplicaTelas(*dbgrd1, qryConsulta_Clientes,
                            shell::ui::leTelas(context().dmgeral.qryTelas, QStringLiteral("CLIENTES_CONSULTA")));
    edtPesquisa->setFocus();
    edtPesquisa->clear();
    // When no requested customer is found, the cursor goes to the first row, so the grid starts at
    // the top.
    if (!localizaPedido(qryConsulta_Clientes, QStringLiteral("id_cliente")))
        qryConsulta_Clientes.first();
}

// Turns the chosen caption into the columns to compare and how to compare them. CODIGO and RG need
// an exact match, while CPF/CNPJ looks in both cpf and cgc, as a customer may have either. In the
// last branch the caption itself is the column name: choosing CIDADE searches the column CIDADE,
// together with the three telephone columns. A caption added to criaPesquisa must therefore be a
// column of the statement or get a branch of its own.
void TfrmConsulta_Clientes::edtPesquisaChange()
{
    if (!qryConsulta_Clientes.isActive())
        return;
    const QString campo = cbbCampo->currentText();
    const QString texto = edtPesquisa->text();
    const CriterioPesquisa telefones{{QStringLiteral("telefone1"), QStringLiteral("telefone2"),
                                      QStringLiteral("celular")}};
    QList<CriterioPesquisa> criterios;
    if (campo == QLatin1String("CODIGO"))
        criterios = {{{QStringLiteral("id_cliente")}, Comparacao::Igual}};
    else if (campo == QLatin1String("TELEFONE"))
        criterios = {telefones};
    else if (campo == QLatin1String("RG"))
        criterios = {{{QStringLiteral("identidade")}, Comparacao::Igual}};
    else if (campo == QLatin1String("CPF/CNPJ"))
        criterios = {{{QStringLiteral("cpf"), QStringLiteral("cgc")}}};
    else
        criterios = {{{campo}, Comparacao::Contem, true}, telefones};
    filtraLocal(qryConsulta_Clientes, criterios, texto);
}

bool TfrmConsulta_Clientes::edtPesquisaKeyPress(QKeyEvent& event)
{
    if (!ehEnter(event))
        return false;
    dbgrd1->setFocus();
    return true;
}

bool TfrmConsulta_Clientes::dbgrd1KeyPress(QKeyEvent& event)
{
    if (!ehEnter(event))
        return false;
    BitBtn1Click();
    return true;
}

bool TfrmConsulta_Clientes::FormKeyPress(QKeyEvent& event)
{
    return cancelaComEsc(event);
}

void TfrmConsulta_Clientes::BitBtn1Click()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Clientes::btn4Click()
{
    setModalResult(ModalResult::Cancel);
}

// Prefers the window that the context supplies and otherwise creates one at first use, keeping it
// for later clicks. That window has both a Qt parent and a unique_ptr: the member is destroyed
// before the QWidget base, and a deleted child leaves its parent's list, so it is deleted once.
TfrmCad_Rapido_Clientes* TfrmConsulta_Clientes::cadastroRapido()
{
    if (context().janela) {
        if (auto* w = platform::ui::windowAs<TfrmCad_Rapido_Clientes>(context().janela(QStringLiteral("TfrmCad_Rapido_Clientes"))))
            return w;
    }
    if (!m_cadastroRapido)
        m_cadastroRapido = std::make_unique<TfrmCad_Rapido_Clientes>(context(), this);
    return m_cadastroRapido.get();
}

void TfrmConsulta_Clientes::btn1Click()
{
    auto& vendedores = context().dmgeral.qryVendedores;
    // Only the text NAO in cad_cliente of the current seller stops the registration. With the
    // dataset closed or empty, or without that column, the user goes on.
    if (vendedores.isActive() && !vendedores.isEmpty()) {
        const platform::db::Field* cad = vendedores.findField(QStringLiteral("cad_cliente"));
        if (cad && cad->asString().trimmed() == QLatin1String("NAO")) {
            shell::exibe_alerta(dialogs(), QStringLiteral("Alerta"),
                                QStringLiteral("Vendedor sem permissão para cadastro rápido"), false);
            return;
        }
    }
    TfrmCad_Rapido_Clientes* rapido = cadastroRapido();
    // The window may be reused, so a document passed to it earlier is cleared before it shows.
    rapido->informaDocumento(QString());
    (void)rapido->showModal();

    // The modal result is ignored, as idClienteNovo tells whether a customer was stored. The
    // shared qryClientes is refreshed for its other users.
    auto& clientes = context().dmgeral.qryClientes;
    if (clientes.isActive())
        clientes.refresh();
    // The list must be read again before locate, or the new customer would not be in it. If the
    // key stored is 512, the cursor moves from the first row to customer 512; with a null key it
    // stays on the first row.
    releConsulta();
    qryConsulta_Clientes.first();
    const QVariant novo = rapido->idClienteNovo();
    if (!novo.isNull()) {
        dbgrd1->setFocus();
        qryConsulta_Clientes.locate(QStringLiteral("id_cliente"), novo);
    }
}

void TfrmConsulta_Clientes::Button1Click()
{
    if (!abreCadastroDaLinha(QStringLiteral("TfrmCad_Clientes"), qryConsulta_Clientes))
        return;
    // qryClientes is shared through the data module, so its filter is switched off here and not
    // left on for the next user. The list is refreshed last to show what was edited in the
    // register.
    auto& clientes = context().dmgeral.qryClientes;
    localizaCadastrado(qryConsulta_Clientes, clientes, QStringLiteral("id_cliente"));
    if (clientes.isActive())
        clientes.setFiltered(false);
    if (qryConsulta_Clientes.isActive())
        qryConsulta_Clientes.refresh();
}

} // namespace kiv::registers::consultas::ui
