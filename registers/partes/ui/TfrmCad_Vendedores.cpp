/*
 * Builds the window for the vendedores table on top of TfrmCad_Partes and adds the links of a
 * seller to a user and to commission tables. The seller, user and service commission queries
 * belong to the data module, while the product commission query is the window's own. FormShow
 * reopens the lookup lists and the seller list, and the edit handlers work on the current row
 * through query(). New sellers are written by criaVendedor through criaNovo, not by posting the
 * dataset row alone. When a seller's active state changes, ativoMudou can carry it over to the
 * linked user.
 */
#include "registers/partes/ui/TfrmCad_Vendedores.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/partes/NovosCadastros.h"
#include "registers/partes/PartesRegras.h"
#include "shell/Gravacao.h"
#include "shell/Tdmgeral.h"
#include "shell/uPermissoes.h"

#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

namespace kiv::registers::partes::ui {

using namespace platform::ui;
using platform::db::DatasetState;

namespace {

// Tells the base which table and columns to work on and which rules to apply. It runs before the
// window's members exist, so it uses none of them.
VariantePartes varianteRegistro()
{
    VariantePartes v;
    v.tabela = QStringLiteral("vendedores");
    v.campoNome = QStringLiteral("nome");
    v.msgNomeDuplicado = QStringLiteral("Nome já cadastrado");
    v.telefonePrincipal = QStringLiteral("telefone");
    v.cpf = VariantePartes::Cpf::Vendedor;
    // Names the column that links clients to the seller. The %1 in the message below is the place
    // for a number of clients.
    v.colunaClientes = QStringLiteral("vendedor");
    v.msgClientes = QStringLiteral("Existe(m) %1 clientes(s) vinculado(s) a este vendedor, deseja limpar os clientes "
                                   "desse vendedor?");
    return v;
}

// Shared by the four yes/no combos. These exact words, without an accent, are what goes into the
// columns.
const QStringList simNao = {QStringLiteral("SIM"), QStringLiteral("NAO")};

} // namespace

// Connects the data sources first, because the editors and lookup lists created afterwards are
// bound to them.
TfrmCad_Vendedores::TfrmCad_Vendedores(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Partes(varianteRegistro(), std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Vendedores"));
    setWindowTitle(QStringLiteral("Cadastro de Vendedores"));
    // The parameter was moved into the base, so the context is read back through this->context().
    auto& dm = this->context().dmgeral;
    dsTabela->setDataset(&dm.qryVendedores);
    dsUsuarios = new DataSource(this);
    dsUsuarios->setDataset(&dm.qryUsuarios);
    dsComissao = new DataSource(this);
    // The window's own query needs its connection before FormShow opens it; the data module's
    // queries are used as they come.
    qryComissao_prod.setConnection(dm.UniConnection1);
    qryComissao_prod.setName(QStringLiteral("qryComissao_prod"));
    dsComissao->setDataset(&qryComissao_prod);
    dsComissaoServ = new DataSource(this);
    dsComissaoServ->setDataset(&dm.qryComissao_Serv);

    QGridLayout* g = montaFicha(tsDadosPessoais, QStringLiteral("Dados Pessoais"));
    // tsDadosPessoais is filled in by montaFicha just above and would still be null before it.
    QWidget* p = tsDadosPessoais;
    DbEdit* codigo = editor(p, dsTabela, "dbedtCODIGO", "codigo");
    codigo->setReadOnly(true);
    DbEdit* cadastro = editor(p, dsTabela, "dbedtDATA_CADASTRO", "data_cadastro");
    cadastro->setReadOnly(true);
    DbComboBox* ativo = lista(p, dsTabela, "dbcbbATIVO", "ativo", simNao);
    dbedtNome = editor(p, dsTabela, "dbedtNOME", "nome");
    dbedtNome->setMaxLength(40);
    // Tag 1 is set directly on the widgets here: name, CPF, the three permission combos, origin
    // and admission date.
    setTag(dbedtNome, 1);
    // The list shows the user's nome but stores idusuario. The column nome_de_usuario therefore
    // holds a user number, which ativoMudou later reads with toInt.
    dblkcbbUsuario = lookupLista(p, "dblkcbbUsuario", dsUsuarios, "idusuario", "nome", dsTabela, "nome_de_usuario");
    const EnderecoPartes ed = criaEndereco(p, "btnCepDadosPessoais");
    btnCepDadosPessoais = ed.botaoCep;
    dbedtNUMERO = ed.numero;
    dbedtCPF = editor(p, dsTabela, "dbedtCPF", "cpf");
    setTag(dbedtCPF, 1);
    // The result follows the order of the rows, so the three indexes below must change along with
    // this list.
    const auto contatos = editores(p, dsTabela,
                                   {{"dbedtTELEFONE", "telefone", 0, CharCase::Normal},
                                    {"dbedtCELULAR", "celular", 0, CharCase::Normal},
                                    {"dbedtEMAIL", "email", 40, CharCase::Lower}});
    dbedtTELEFONE = contatos[0];
    dbedtCELULAR = contatos[1];
    DbEdit* email = contatos[2];
    DbComboBox* cadCliente = lista(p, dsTabela, "dbcbbCAD_CLIENTE", "cad_cliente", simNao);
    setTag(cadCliente, 1);
    DbComboBox* cadProduto = lista(p, dsTabela, "dbcbbCAD_PRODUTO", "cad_produto", simNao);
    setTag(cadProduto, 1);
    DbComboBox* interno = lista(p, dsTabela, "dbcbbINTERNO", "interno", simNao);
    setTag(interno, 1);
    // The stored origin is the text itself, and validaGravacao passes it to confereVendedor. A new
    // entry here has to be accepted there too.
    dbcbbORIGEM = lista(p, dsTabela, "dbcbbORIGEM", "origem",
                        {QStringLiteral("BALCÃO"), QStringLiteral("TELEMARKETING"), QStringLiteral("SITE"),
                         QStringLiteral("PDV"), QStringLiteral("TELE-ENTREGA")});
    setTag(dbcbbORIGEM, 1);
    // Shows the description of the commission table and stores its id_comissao_prod in
    // tabela_comissao. The service list below works the same way with its own key and column.
    dblkcbbTabComissao = lookupLista(p, "dblkcbbTabComissao", dsComissao, "id_comissao_prod", "descricao", dsTabela,
                                     "tabela_comissao");
    btnTabComissao =
        botaoReticencias(p, "btnTabComissao", QStringLiteral("Cadastro de tabelas de comissão de produtos"));
    dblkcbbTabComissaoServ = lookupLista(p, "dblkcbbTabComissaoServ", dsComissaoServ, "id_comissao_serv", "descricao",
                                         dsTabela, "tabela_comissao_serv");
    btn1 = botaoReticencias(p, "btn1", QStringLiteral("Cadastro de tabelas de comissão de serviços"));
    const PagamentoPartes pg = criaPagamento(p);
    // The date editor is built by hand, so its name, data source and field have to be set one by
    // one.
    auto* admissao = new DbDateEdit(p);
    admissao->setObjectName(QStringLiteral("dbdtAdmissao"));
    admissao->setDataSource(dsTabela);
    admissao->setDataField(QStringLiteral("admissao"));
    setTag(admissao, 1);
    dbedtANIVERSARIO = editor(p, dsTabela, "dbedtANIVERSARIO", "aniversario");

    poe(g, 0, 0, QStringLiteral("Código"), codigo);
    poe(g, 0, 1, QStringLiteral("Data Cadastro"), cadastro);
    poe(g, 0, 2, QStringLiteral("Ativo"), ativo);
    poe(g, 0, 3, QStringLiteral("Origem"), dbcbbORIGEM);
    poe(g, 1, 0, QStringLiteral("Nome"), dbedtNome, 2);
    poe(g, 1, 2, QStringLiteral("Nome Usuário"), dblkcbbUsuario, 2);
    poe(g, 2, 0, QStringLiteral("Cep"), comBotao(p, dbedtCEP, btnCepDadosPessoais));
    poe(g, 2, 1, QStringLiteral("Endereço"), ed.endereco, 2);
    poe(g, 2, 3, QStringLiteral("Nº"), dbedtNUMERO);
    poeEndereco(g, 3, ed);
    poe(g, 4, 0, QStringLiteral("Cpf"), dbedtCPF);
    poe(g, 4, 1, QStringLiteral("Telefone"), dbedtTELEFONE);
    poe(g, 4, 2, QStringLiteral("Celular"), dbedtCELULAR);
    poe(g, 4, 3, QStringLiteral("E-Mail"), email);
    poe(g, 5, 0, QStringLiteral("Cad. Cliente"), cadCliente);
    poe(g, 5, 1, QStringLiteral("Cad. Produto"), cadProduto);
    poe(g, 5, 2, QStringLiteral("Interno"), interno);
    poe(g, 6, 0, QStringLiteral("Tab. Comissão Produto"), comBotao(p, dblkcbbTabComissao, btnTabComissao), 2);
    poe(g, 6, 2, QStringLiteral("Tab. Comissão Serviço"), comBotao(p, dblkcbbTabComissaoServ, btn1), 2);
    poe(g, 7, 0, QStringLiteral("Perc. Pago Faturamento"), pg.faturamento);
    poe(g, 7, 1, QStringLiteral("Perc. Pago Liquidação"), pg.liquidacao);
    poe(g, 7, 2, QStringLiteral("Perm Desconto itens"), pg.descItens);
    poe(g, 7, 3, QStringLiteral("Perm Desconto Pedido"), pg.descPedido);
    g->addWidget(pg.deposito, 16, 0, 1, 4);
    poe(g, 9, 0, QStringLiteral("Dt. Admissão"), admissao);
    poe(g, 9, 1, QStringLiteral("Aniversário"), dbedtANIVERSARIO);
    fechaFicha(g, 20);

    // codigo stays first and hidden, because edtPesquisaChange hides column 0 by its index.
    dbgrdDBGrd1->setColumns({
        {QStringLiteral("codigo"), QString(), 0, false},
        {QStringLiteral("nome"), QStringLiteral("Nome"), 200},
        {QStringLiteral("nome_de_usuario"), QStringLiteral("Nome.Usuário"), 90},
        {QStringLiteral("cep"), QStringLiteral("Cep"), 80},
        {QStringLiteral("endereco"), QStringLiteral("Endereço"), 200},
        {QStringLiteral("numero"), QStringLiteral("Número"), 60},
        {QStringLiteral("complemento"), QStringLiteral("Complemento"), 90},
        {QStringLiteral("bairro"), QStringLiteral("Bairro"), 120},
        {QStringLiteral("cidade"), QStringLiteral("Cidade"), 120},
        {QStringLiteral("uf"), QStringLiteral("Uf"), 40},
        {QStringLiteral("cpf"), QStringLiteral("Cpf"), 110},
        {QStringLiteral("cgc"), QStringLiteral("Cnpj"), 130},
        {QStringLiteral("telefone"), QStringLiteral("Telefone"), 110},
        {QStringLiteral("celular"), QStringLiteral("Celular"), 110},
        {QStringLiteral("email"), QStringLiteral("Email"), 160},
        {QStringLiteral("cad_cliente"), QStringLiteral("Cad.Cliente"), 80},
        {QStringLiteral("cad_produto"), QStringLiteral("Cad.Produto"), 80},
        {QStringLiteral("interno"), QStringLiteral("Interno"), 60},
        {QStringLiteral("banco"), QStringLiteral("Banco"), 60},
        {QStringLiteral("agencia"), QStringLiteral("Agência"), 70},
        {QStringLiteral("conta"), QStringLiteral("Conta"), 100},
        {QStringLiteral("admissao"), QStringLiteral("Admissão"), 90},
        {QStringLiteral("aniversario"), QStringLiteral("Aniversário"), 80},
        {QStringLiteral("data_cadastro"), QStringLiteral("Dt.Cadastro"), 90},
        {QStringLiteral("observacao"), QStringLiteral("Observação"), 160},
        {QStringLiteral("tabela_comissao"), QStringLiteral("Tabela.Comissão"), 110},
        {QStringLiteral("tabela_comissao_serv"), QStringLiteral("Tabela.Comissão.Serv"), 130},
        {QStringLiteral("perc_pago_faturamento"), QStringLiteral("Perc.Pago.Faturamento"), 150},
        {QStringLiteral("perc_pago_liquidacao"), QStringLiteral("Perc.Pago.Liquidação"), 150},
        {QStringLiteral("ativo"), QStringLiteral("Ativo"), 50},
        {QStringLiteral("perm_desc_itens"), QStringLiteral("Perm.Desc.Itens"), 110},
        {QStringLiteral("perm_desc_pedido"), QStringLiteral("Perm.Desc.Pedido"), 120},
    });

    // Connected last, when the buttons have been created.
    liga(btnCepDadosPessoais, this, &TfrmCad_Vendedores::btnCepDadosPessoaisClick);
    liga(btnTabComissao, this, &TfrmCad_Vendedores::btnTabComissaoClick);
    liga(btn1, this, &TfrmCad_Vendedores::btn1Click);
    ligaGrade([this] { dbgrdDBGrd1DblClick(); });
    // "Nº" takes digits only; Delete empties the user.
    platform::ui::onKeyDown(dbedtNUMERO, [](QKeyEvent& e) { return teclaRecusada(e, QString(), false); });
    // Returning true marks the key as handled. Outside edit mode Delete is passed on, because the
    // field must not be cleared while the record is only being viewed.
    platform::ui::onKeyDown(dblkcbbUsuario, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Delete || !editando())
            return false;
        query().fieldByName(QStringLiteral("nome_de_usuario")).clear();
        // The field was changed behind the combo's back, so the combo is told to read it again and
        // show the empty choice.
        dblkcbbUsuario->reload();
        return true;
    });
    ligaCampos({dbedtTELEFONE, dbedtCELULAR}, dbedtANIVERSARIO);
}

// qryComissao_prod is held by value and is destroyed before the QObject base deletes the window's
// children. dsComissao, one of those children, would otherwise still point to a query that is
// gone. The other sources point to queries this window does not own.
TfrmCad_Vendedores::~TfrmCad_Vendedores()
{
    // The data sources outlive the window's own list.
    dsComissao->setDataset(nullptr);
}

void TfrmCad_Vendedores::aposAbrir()
{
    mascarasComuns({QStringLiteral("telefone"), QStringLiteral("celular")});
    // The birthday is two digits, a slash and two digits, with no year.
    query().fieldByName(QStringLiteral("aniversario")).setEditMask(QStringLiteral("99/99;1;_"));
    formatosPercentuais();
}

// The commission lists are opened before the sellers are loaded, so the lookup combos can already
// turn stored keys into descriptions.
void TfrmCad_Vendedores::FormShow()
{
    codigo_acesso = QStringLiteral("A0400");
    chk1->setChecked(false);
    auto& dm = context().dmgeral;
    reabre(dm.qryComissao_Serv, QStringLiteral("select * from comissao_serv"));
    reabre(qryComissao_prod, QStringLiteral("select * from comissao_prod"));
    recarrega(QStringLiteral("SIM"));
    // Needs the rows that recarrega has just loaded.
    localiza();
    // The users query is shared, so it is reopened with the select that supplies the list.
    // ativoMudou also looks names up in it and does nothing while it is closed.
    reabre(dm.qryUsuarios, QString::fromLatin1(kiv::shell::kSelectUsuarios));
    TfrmCad_Partes::FormShow();
    // Comes after the base FormShow so that the sheet starts on the personal data.
    pgcFicha->setCurrentWidget(tsDadosPessoais);
}

// Sellers are searched by name only. The condition has to be in filtro_pesquisa before the base
// handler is called.
void TfrmCad_Vendedores::edtPesquisaChange()
{
    filtro_pesquisa = filtroLike(QStringLiteral("nome"), edtPesquisa->text());
    TfrmCad_Partes::edtPesquisaChange();
    dbgrdDBGrd1->setColumnVisible(0, false);
}

void TfrmCad_Vendedores::btnNovoClick()
{
    TfrmCad_Partes::btnNovoClick();
    // If the base did not start a new record there is nothing to fill in, and the defaults must
    // not reach another row.
    if (!editando())
        return;
    platform::db::Query& q = query();
    // The keys of the map are column names of the vendedores query, so a default added in
    // padroesVendedor must use a name that exists there. Today's date is passed in for the
    // defaults that depend on it.
    const QVariantMap padroes = padroesVendedor(QDate::currentDate());
    for (auto it = padroes.begin(); it != padroes.end(); ++it)
        q.fieldByName(it.key()).setValue(it.value());
    abreFicha();
}

void TfrmCad_Vendedores::btnModificarClick()
{
    TfrmCad_Partes::btnModificarClick();
    // Without edit mode the sheet is not opened for changes.
    if (!editando())
        return;
    abreFicha();
}

// Unlike the carrier window, this one also brings the sheet to the front after the base has
// handled the double click.
void TfrmCad_Vendedores::dbgrdDBGrd1DblClick()
{
    DBGrd1DblClick();
    mostraFicha();
}

// Returns true when the record may be saved. The rules are in confereVendedor, which gives back an
// empty text when CPF and origin are accepted and the message to show otherwise.
bool TfrmCad_Vendedores::validaGravacao()
{
    platform::db::Query& q = query();
    const QString erro = confereVendedor(q.fieldByName(QStringLiteral("cpf")).asString(),
                                         q.fieldByName(QStringLiteral("origem")).asString());
    if (!erro.isEmpty()) {
        // The field to point at is chosen by the message text: with "CPF" in capitals it is the
        // CPF editor, otherwise the origin combo. Rewording the messages can therefore send the
        // user to the other field. The cast gives both branches of the choice a common pointer
        // type.
        alerta(erro, erro.contains(QLatin1String("CPF")) ? static_cast<QWidget*>(dbedtCPF) : dbcbbORIGEM);
        return false;
    }
    return true;
}

// Creates the seller through criaVendedor and hands the error text and the new code back to the
// base. The four values in v are also in campos, which is passed on whole for the remaining
// columns. A key absent from campos becomes an empty text.
TfrmCad_Partes::Criado TfrmCad_Vendedores::criaNovo(const QVariantMap& campos)
{
    Vendedor v;
    v.nome = campos.value(QStringLiteral("nome")).toString();
    v.cpf = campos.value(QStringLiteral("cpf")).toString();
    v.telefone = campos.value(QStringLiteral("telefone")).toString();
    v.origem = campos.value(QStringLiteral("origem")).toString();
    const NovoCadastro novo = criaVendedor(context().dmgeral.UniConnection1, v, campos);
    return {novo.erro, novo.codigo};
}

// Offers to give the seller's user the same active state as the seller. It works from the values
// in gravado and not from the row the dataset stands on.
void TfrmCad_Vendedores::ativoMudou(const QVariantMap& gravado)
{
    // Only when the drop-down showed a user's name.
    const QVariant usuario = gravado.value(QStringLiteral("nome_de_usuario"));
    auto& usuarios = context().dmgeral.qryUsuarios;
    // Stops quietly in three cases: the seller has no user, the users list is closed, or the
    // stored number finds no name in it. The user is then not asked about a login that cannot be
    // shown.
    if (valor_vazio(usuario) || !usuarios.isActive()
        || valor_vazio(usuarios.lookup(QStringLiteral("idusuario"), usuario, QStringLiteral("nome"))))
        return;
    // Anything but an explicit Yes, closing the dialog included, leaves the user as it is.
    if (dialogs().ask(QStringLiteral("Alerta"),
                      QStringLiteral("Deseja alterar o estado de ativo do usuário deste vendedor também?"),
                      MessageIcon::Information, DialogButtons(DialogButton::Yes) | DialogButton::No)
        != DialogButton::Yes)
        return;
    try {
        // The seller's own value is passed on, so the same call serves both directions: SIM turns
        // the user on and NAO turns it off.
        partes::defineAtivoUsuario(context().dmgeral.UniConnection1, usuario.toInt(),
                                   gravado.value(QStringLiteral("ativo")).toString());
    } catch (const std::exception& e) {
        // Turning a user on again is the administrator's, in the configuration program.
        dialogs().showMessage(shell::mensagemErro(e));
    }
}

// Opens the register of product commission tables by its class name. The other arguments are the
// key to take from it, the seller column to receive it and the source of the list. btn1Click does
// the same for services, and the two sets of names must not be mixed.
void TfrmCad_Vendedores::btnTabComissaoClick()
{
    escolheTabela(QStringLiteral("TfrmCad_Comissao_Produto"), QStringLiteral("id_comissao_prod"),
                  QStringLiteral("tabela_comissao"), dsComissao);
}

void TfrmCad_Vendedores::btn1Click()
{
    escolheTabela(QStringLiteral("TfrmCad_Comissao_Servico"), QStringLiteral("id_comissao_serv"),
                  QStringLiteral("tabela_comissao_serv"), dsComissaoServ);
}

} // namespace kiv::registers::partes::ui
