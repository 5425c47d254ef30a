/*
 * Lays out the service order window and wires its signals; the actions themselves live in other
 * methods of TfrmOS and in m_sessao. From top to bottom it stacks the tool buttons, a tab widget
 * holding the order details and the order list, and the row of editing and navigation buttons.
 * Connections come last, because they need the widgets to exist. The handlers for changed fields
 * and cells drop signals while m_mostrando is set, so filling the screen does not count as typing.
 * Handlers that alter the open order through a field, a list or a double click also ask
 * m_sessao->editando() first.
 */
#include "services/ui/TfrmOS.h"
#include "services/ui/TfrmOS_p.h"

#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "services/ui/ConsultasOficina.h"
#include "platform/db/Dataset.h"
#include "services/ui/FichaOficina.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TemPermissao.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kiv::services::ui {

using os::Grade;
using namespace detail;

// Meant to run once per window: a second call would point the members at new widgets while the old
// ones stayed alive as children. The lambdas keep the window pointer and read m_sessao when they
// run, so the session must exist before the user can act on the controls.
void TfrmOS::buildUi()
{
    auto* raiz = new QVBoxLayout(this);

    // Two rows of tools, so the window fits a small screen.
    auto* barra = new QGridLayout;
    btnPesquisar = botao(this, "btnPesquisar", QStringLiteral("Pesquisar"));
    SpeedButton2 = botao(this, "SpeedButton2", QStringLiteral("Serviços"));
    SpeedButton4 = botao(this, "SpeedButton4", QStringLiteral("Produtos"));
    SpeedButton3 = botao(this, "SpeedButton3", QStringLiteral("Clientes"));
    SpeedButton5 = botao(this, "SpeedButton5", QStringLiteral("Técnicos"));
    SpeedButton1 = botao(this, "SpeedButton1", QStringLiteral("Impressão"));
    SpeedButton7 = botao(this, "SpeedButton7", QStringLiteral("Fecha OS"));
    SpeedButton10 = botao(this, "SpeedButton10", QStringLiteral("Recupera"));
    SpeedButton9 = botao(this, "SpeedButton9", QStringLiteral("Alterar Sts"));
    btnNFe = botao(this, "btnNFe", QStringLiteral("NF-e"));
    SpeedButton8 = botao(this, "SpeedButton8", QStringLiteral("NFS-e"));
    SpeedButton11 = botao(this, "SpeedButton11", QStringLiteral("Estoque"));
    SpeedButton12 = botao(this, "SpeedButton12", QStringLiteral("Imp Pedido"));
    SpeedButton14 = botao(this, "SpeedButton14", QStringLiteral("Check Entr."));
    SpeedButton13 = botao(this, "SpeedButton13", QStringLiteral("Check Serv."));
    SpeedButton6 = botao(this, "SpeedButton6", QStringLiteral("Ajuda"));
    // The order of this list, not the order of creation above, decides where each button lands on
    // the two rows.
    for (QPushButton* b : {btnPesquisar, SpeedButton2, SpeedButton4, SpeedButton3, SpeedButton5, SpeedButton1, SpeedButton7,
                           SpeedButton10, SpeedButton9, btnNFe, SpeedButton8, SpeedButton11, SpeedButton12, SpeedButton14,
                           SpeedButton13, SpeedButton6}) {
        // The count is read before the button is added, so it is the index of the next free place.
        // SpeedButton10 is index 7 and goes to row 0, column 7; SpeedButton9 is index 8 and starts
        // row 1 at column 0. A seventeenth button would open a third row by itself.
        const int i = barra->count();
        barra->addWidget(b, i / 8, i % 8);
    }
    // Column 8 is one past the last button column. Giving it the stretch lets it take the spare
    // width, so the buttons stay together on the left when the window grows.
    barra->setColumnStretch(8, 1);
    raiz->addLayout(barra);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    raiz->addWidget(pgcPrincipal, 1);
    auto* detalhes = new QWidget(pgcPrincipal);
    // Has to stay the first tab: the double click on grdLista comes back to this page by index 0.
    pgcPrincipal->addTab(detalhes, QStringLiteral("Detalhes"));
    auto* vd = new QVBoxLayout(detalhes);

    pgcFicha = new QTabWidget(detalhes);
    pgcFicha->setObjectName(QStringLiteral("pgcFicha"));
    vd->addWidget(pgcFicha);
    auto* ficha = new QWidget(pgcFicha);
    pgcFicha->addTab(ficha, QStringLiteral("Ficha"));
    auto* g = new QGridLayout(ficha);
    dbedtId_os = caixa(ficha, "dbedtId_os", true);
    dblkcbbid_cliente = lista(ficha, "dblkcbbid_cliente");
    btnCepIndetificacao = reticencias(ficha, "btnCepIndetificacao");
    dblkcbbStatus = lista(ficha, "dblkcbbStatus");
    dbedtSituacao = caixa(ficha, "dbedtSituacao", true);
    dbedtnum_pedido_pecas = caixa(ficha, "dbedtnum_pedido_pecas");
    btnnumpecas = botao(ficha, "btnnumpecas", QStringLiteral("X"));
    dbedtnum_pedido_consumo = caixa(ficha, "dbedtnum_pedido_consumo");
    btnnumconsumo = botao(ficha, "btnnumconsumo", QStringLiteral("X"));
    edtNfe = caixa(ficha, "edtNfe", true);
    edtNfse = caixa(ficha, "edtNfse", true);
    dbedtData_os = campoData(ficha, "dbedtData_os");
    dblkcbbPlaca = lista(ficha, "dblkcbbPlaca");
    btn1 = reticencias(ficha, "btn1");
    edtfabricante = caixa(ficha, "edtfabricante", true);
    edtModelo = caixa(ficha, "edtModelo", true);
    edtCor = caixa(ficha, "edtCor", true);
    edtAno = caixa(ficha, "edtAno", true);
    dbedtKilometragem = caixa(ficha, "dbedtKilometragem");
    dbedtPrevisao_entrega = campoData(ficha, "dbedtPrevisao_entrega");
    dblkcbbid_vendedor = lista(ficha, "dblkcbbid_vendedor");
    btnVendedor = reticencias(ficha, "btnVendedor");
    dblkcbbSeguradora = lista(ficha, "dblkcbbSeguradora");
    btnSeguradoras = reticencias(ficha, "btnSeguradoras");
    dbedtNumero_controle = caixa(ficha, "dbedtNumero_controle");
    // QLineEdit applies this limit to text set by code as well as to typing, so a longer stored
    // value would be shown cut to 20 characters.
    dbedtNumero_controle->setMaxLength(20);
    dblkcbbMensagem = lista(ficha, "dblkcbbMensagem");
    btnMensagem = reticencias(ficha, "btnMensagem");
    dbedtData_fechamento = caixa(ficha, "dbedtData_fechamento", true);
    // The numbers are row, column and, where given, the columns spanned. Cliente starts at column
    // 1 and spans 3, so the next free column is 4, where Status goes. When a field shares its cell
    // with a button, the widget placed is the pair, so the field itself is passed again as the
    // last argument.
    poe(g, 0, 0, QStringLiteral("Nº OS"), dbedtId_os);
    poe(g, 0, 1, QStringLiteral("Cliente"), comBotao(ficha, dblkcbbid_cliente, btnCepIndetificacao), 3, dblkcbbid_cliente);
    poe(g, 0, 4, QStringLiteral("Status"), dblkcbbStatus);
    poe(g, 0, 5, QStringLiteral("Situação"), dbedtSituacao);
    poe(g, 2, 0, QStringLiteral("Nº P. Peças"), comBotao(ficha, dbedtnum_pedido_pecas, btnnumpecas), 1, dbedtnum_pedido_pecas);
    poe(g, 2, 1, QStringLiteral("Nº P. Cons."), comBotao(ficha, dbedtnum_pedido_consumo, btnnumconsumo), 1,
        dbedtnum_pedido_consumo);
    poe(g, 2, 2, QStringLiteral("NF-e"), edtNfe);
    poe(g, 2, 3, QStringLiteral("NFS-e"), edtNfse);
    poe(g, 2, 4, QStringLiteral("Data OS"), dbedtData_os);
    poe(g, 2, 5, QStringLiteral("Data Fechamento"), dbedtData_fechamento);
    poe(g, 4, 0, QStringLiteral("Placa"), comBotao(ficha, dblkcbbPlaca, btn1), 1, dblkcbbPlaca);
    poe(g, 4, 1, QStringLiteral("Fabricante"), edtfabricante);
    poe(g, 4, 2, QStringLiteral("Modelo"), edtModelo);
    poe(g, 4, 3, QStringLiteral("Cor"), edtCor);
    poe(g, 4, 4, QStringLiteral("Ano/Modelo"), edtAno);
    poe(g, 4, 5, QStringLiteral("Quilometragem"), dbedtKilometragem);
    poe(g, 6, 0, QStringLiteral("Prev. de Entrega"), dbedtPrevisao_entrega);
    poe(g, 6, 1, QStringLiteral("Consultor"), comBotao(ficha, dblkcbbid_vendedor, btnVendedor), 2, dblkcbbid_vendedor);
    poe(g, 6, 3, QStringLiteral("Seguradoras"), comBotao(ficha, dblkcbbSeguradora, btnSeguradoras), 2, dblkcbbSeguradora);
    poe(g, 6, 5, QStringLiteral("Nº de Controle/Sinistro"), dbedtNumero_controle);
    poe(g, 8, 0, QStringLiteral("Mensagem de Garantia de OS"), comBotao(ficha, dblkcbbMensagem, btnMensagem), 3,
        dblkcbbMensagem);

    // Creates one text page and returns it for the member to keep. The tabs appear in the order of
    // the calls below, after Ficha and before Imagens.
    const auto memo = [this](const char* nome, const QString& aba) {
        auto* m = new QPlainTextEdit(pgcFicha);
        m->setObjectName(QString::fromLatin1(nome));
        pgcFicha->addTab(m, aba);
        return m;
    };
    dbmmoOcorrencia = memo("dbmmoOcorrencia", QStringLiteral("Ocorrência"));
    dbmmoLaudo = memo("dbmmoLaudo", QStringLiteral("Laudo Técnico"));
    dbmmoObservacao = memo("dbmmoObservacao", QStringLiteral("Observação"));
    auto* imagens = new QWidget(pgcFicha);
    auto* vi = new QVBoxLayout(imagens);
    grdImagens = grade(imagens, "grdImagens", {QStringLiteral("Imagem")});
    // The cells only display; images are added and removed through the two buttons under the
    // table.
    grdImagens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImagens->horizontalHeader()->setStretchLastSection(true);
    vi->addWidget(grdImagens);
    auto* bi = new QHBoxLayout;
    btnAdicionaFoto = botao(imagens, "btnAdicionaFoto", QStringLiteral("Adicionar"));
    btnExcluiFoto = botao(imagens, "btnExcluiFoto", QStringLiteral("Excluir"));
    bi->addWidget(btnAdicionaFoto);
    bi->addWidget(btnExcluiFoto);
    bi->addStretch();
    vi->addLayout(bi);
    pgcFicha->addTab(imagens, QStringLiteral("Imagens"));

    pgc1 = new QTabWidget(detalhes);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    // The stretch of 1 gives the spare height to the item tables, while pgcFicha above, added
    // without stretch, gets none of it.
    vd->addWidget(pgc1, 1);
    // The positions of these headings must agree with sCodigo, sTecnico, sBotao and sStatus, which
    // the delegates and click handlers below use as column numbers. Moving a heading without its
    // constant would attach a list or an action to the wrong column.
    dbgrd1 = grade(pgc1, "dbgrd1",
                   {QStringLiteral("It"), QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Lado"),
                    QStringLiteral("Qtd"), QStringLiteral("Pr Unitário"), QStringLiteral("Box"), QStringLiteral("Técnico"),
                    QStringLiteral("Último Evento"), QStringLiteral("Botão"), QStringLiteral("Status")});
    pgc1->addTab(dbgrd1, QStringLiteral("Serviços"));
    {
        // The drawn widths, widened where this font needs more for the heading to read whole.
        const int larguras[] = {20, 42, 307, 46, 35, 78, 26, 147, 73, 61, 87};
        // The header's own font is measured, because the heading is drawn with it and it may
        // differ from the font of the cells.
        const QFontMetrics fm = dbgrd1->horizontalHeader()->fontMetrics();
        // The 11 must match both the number of headings and the size of larguras; a larger value
        // would read past the array and use a missing header item. Each column gets the larger of
        // its drawn width plus 12 and its heading plus 20. Descrição, for example, is at least 307
        // + 12 = 319 pixels wide.
        for (int c = 0; c < 11; ++c)
            dbgrd1->setColumnWidth(c, std::max(larguras[c] + 12,
                                               fm.horizontalAdvance(dbgrd1->horizontalHeaderItem(c)->text()) + 20));
    }
    // Parts and materials share these nine headings, so one set of column constants and one
    // handler, celulaProduto, can serve both tables. A column inserted here shifts both of them
    // and must be matched by the constants, such as pCodigo and pOriginal.
    const QStringList colunasProduto {QStringLiteral("It"), QStringLiteral("Código do Produto"),
                                      QStringLiteral("Descrição do Produto"), QStringLiteral("Marca"),
                                      QStringLiteral("Quantidade"), QStringLiteral("Preço Original"),
                                      QStringLiteral("Desc(%)"), QStringLiteral("Preço Unitário"),
                                      QStringLiteral("Preço Total")};
    auto* pecas = new QWidget(pgc1);
    auto* vp = new QVBoxLayout(pecas);
    dbgrd2 = grade(pecas, "dbgrd2", colunasProduto);
    // There are no drawn widths here: the current width is the starting point and a column can
    // only grow, when its heading plus 20 pixels needs more room.
    for (int c = 0; c < dbgrd2->columnCount(); ++c)
        dbgrd2->setColumnWidth(c, std::max(dbgrd2->columnWidth(c), dbgrd2->horizontalHeader()->fontMetrics().horizontalAdvance(
                                                                        dbgrd2->horizontalHeaderItem(c)->text()) + 20));
    btn4 = botao(pecas, "btn4", QStringLiteral("Excluir"));
    vp->addWidget(dbgrd2);
    vp->addWidget(btn4, 0, Qt::AlignLeft);
    pgc1->addTab(pecas, QStringLiteral("Peças"));
    auto* materiais = new QWidget(pgc1);
    auto* vm = new QVBoxLayout(materiais);
    QStringList colunasMaterial = colunasProduto;
    colunasMaterial[pOriginal] = QStringLiteral("Preço Original");
    dbgrd3 = grade(materiais, "dbgrd3", colunasMaterial);
    btn7 = botao(materiais, "btn7", QStringLiteral("Excluir"));
    vm->addWidget(dbgrd3);
    vm->addWidget(btn7, 0, Qt::AlignLeft);
    pgc1->addTab(materiais, QStringLiteral("Materiais"));

    // The totals and payment fields go under pgc1 and not into one of its pages, so they stay in
    // view whichever item table is open.
    auto* totais = new QGridLayout;
    dbedtBruto = caixa(detalhes, "dbedtBruto", true);
    dbedtdesconto = caixa(detalhes, "dbedtdesconto");
    edtPeca = caixa(detalhes, "edtPeca", true);
    dbedtLiquido_geral = caixa(detalhes, "dbedtLiquido_geral", true);
    dblkcbbCondicao = lista(detalhes, "dblkcbbCondicao");
    btn3 = reticencias(detalhes, "btn3");
    dblkcbbModalidade = lista(detalhes, "dblkcbbModalidade");
    btn10 = reticencias(detalhes, "btn10");
    poe(totais, 0, 0, QStringLiteral("Val. Serviços"), dbedtBruto);
    poe(totais, 0, 1, QStringLiteral("% Desconto"), dbedtdesconto);
    poe(totais, 0, 2, QStringLiteral("Val. Peças"), edtPeca);
    poe(totais, 0, 3, QStringLiteral("Val. Líquido"), dbedtLiquido_geral);
    poe(totais, 0, 4, QStringLiteral("Condição de Pagamento"), comBotao(detalhes, dblkcbbCondicao, btn3), 1, dblkcbbCondicao);
    poe(totais, 0, 5, QStringLiteral("Modalidade de Pagamento"), comBotao(detalhes, dblkcbbModalidade, btn10), 1,
        dblkcbbModalidade);
    vd->addLayout(totais);

    // Column 0 must hold the order number as plain digits, because the double click handler reads
    // it back with toInt to know which order to open.
    grdLista = grade(pgcPrincipal, "grdLista",
                     {QStringLiteral("Num. OS"), QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Placa"),
                      QStringLiteral("Previsão"), QStringLiteral("Fechamento"), QStringLiteral("Num. Controle"),
                      QStringLiteral("Situação"), QStringLiteral("Tot. Bruto"), QStringLiteral("Desc"),
                      QStringLiteral("Líquido"), QStringLiteral("Peças"), QStringLiteral("Desc Peças"),
                      QStringLiteral("Total OS")});
    // With editing off, a double click on a row is free to open the order instead of starting a
    // cell editor.
    grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pgcPrincipal->addTab(grdLista, QStringLiteral("Lista"));

    auto* botoes = new QHBoxLayout;
    // Each caption in this row has its own Alt letter; Próximo uses R because Primeiro already has
    // P. If two enabled buttons shared a letter, Qt would merely move the focus between them and
    // press neither.
    btnNovo = botao(this, "btnNovo", QStringLiteral("&Novo"));
    btnModificar = botao(this, "btnModificar", QStringLiteral("&Modificar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("&Excluir OS"));
    btnSalvar = botao(this, "btnSalvar", QStringLiteral("&Gravar"));
    btnCancela = botao(this, "btnCancela", QStringLiteral("&Cancelar"));
    btnExclui_item = botao(this, "btnExclui_item", QStringLiteral("Excluir &Item"));
    btnPrimeiro = botao(this, "btnPrimeiro", QStringLiteral("&Primeiro"));
    btnAnterior = botao(this, "btnAnterior", QStringLiteral("&Anterior"));
    btnproximo = botao(this, "btnproximo", QStringLiteral("P&róximo"));
    btnUltimo = botao(this, "btnUltimo", QStringLiteral("&Último"));
    btnSair = botao(this, "btnSair", QStringLiteral("&Fechar"));
    for (QPushButton* b : {btnNovo, btnModificar, btnExcluir, btnSalvar, btnCancela, btnExclui_item, btnPrimeiro, btnAnterior,
                           btnproximo, btnUltimo, btnSair})
        botoes->addWidget(b);
    raiz->addLayout(botoes);

    // A connection takes the pointer's value at this moment, so a new button has to be created
    // above before it is wired here.
    aoClicar(this, btnNovo, &TfrmOS::btnNovoClick);
    aoClicar(this, btnModificar, &TfrmOS::btnModificarClick);
    aoClicar(this, btnExcluir, &TfrmOS::btnExcluirClick);
    aoClicar(this, btnSalvar, &TfrmOS::btnSalvarClick);
    aoClicar(this, btnCancela, &TfrmOS::btnCancelaClick);
    aoClicar(this, btnExclui_item, &TfrmOS::btnExclui_itemClick);
    aoClicar(this, btnPrimeiro, &TfrmOS::btnPrimeiroClick);
    aoClicar(this, btnAnterior, &TfrmOS::btnAnteriorClick);
    aoClicar(this, btnproximo, &TfrmOS::btnproximoClick);
    aoClicar(this, btnUltimo, &TfrmOS::btnUltimoClick);
    // This one needs no handler of the form: close() sends the same close event as the title bar,
    // so whatever the window does on closing applies to both.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    aoClicar(this, SpeedButton2, &TfrmOS::SpeedButton2Click);
    aoClicar(this, SpeedButton4, &TfrmOS::SpeedButton4Click);
    aoClicar(this, SpeedButton3, &TfrmOS::SpeedButton3Click);
    aoClicar(this, SpeedButton5, &TfrmOS::SpeedButton5Click);
    aoClicar(this, SpeedButton10, &TfrmOS::SpeedButton10Click);
    aoClicar(this, SpeedButton9, &TfrmOS::SpeedButton9Click);
    aoClicar(this, btnNFe, &TfrmOS::btnNFeClick);
    aoClicar(this, SpeedButton8, &TfrmOS::SpeedButton8Click);
    aoClicar(this, btnPesquisar, &TfrmOS::btnPesquisarClick);
    aoClicar(this, SpeedButton1, &TfrmOS::SpeedButton1Click);
    aoClicar(this, SpeedButton7, &TfrmOS::SpeedButton7Click);
    aoClicar(this, SpeedButton11, &TfrmOS::SpeedButton11Click);
    aoClicar(this, SpeedButton12, &TfrmOS::SpeedButton12Click);
    aoClicar(this, SpeedButton14, &TfrmOS::SpeedButton14Click);
    aoClicar(this, SpeedButton13, &TfrmOS::SpeedButton13Click);
    aoClicar(this, btnAdicionaFoto, &TfrmOS::btnAdicionaFotoClick);
    aoClicar(this, btnExcluiFoto, &TfrmOS::btnExcluiFotoClick);
    aoClicar(this, btnCepIndetificacao, &TfrmOS::btnCepIndetificacaoClick);
    aoClicar(this, btn1, &TfrmOS::btn1Click);
    aoClicar(this, btnVendedor, &TfrmOS::btnVendedorClick);
    aoClicar(this, btnSeguradoras, &TfrmOS::btnSeguradorasClick);
    aoClicar(this, btnMensagem, &TfrmOS::btnMensagemClick);
    aoClicar(this, btn3, &TfrmOS::btn3Click);
    aoClicar(this, btn10, &TfrmOS::btn10Click);
    aoClicar(this, btnnumpecas, &TfrmOS::btnnumpecasClick);
    aoClicar(this, btnnumconsumo, &TfrmOS::btnnumconsumoClick);
    aoClicar(this, btn4, &TfrmOS::btn4Click);
    // The handler does not carry the button's name: deleting a material goes to BitBtn3Click,
    // while btn4, its twin on the parts page, goes to btn4Click.
    aoClicar(this, btn7, &TfrmOS::BitBtn3Click);

    // Runs a form method when the user finishes with a field, by pressing Enter or leaving it. The
    // parameter is generic because line edits and date edits both offer editingFinished but share
    // no class that declares it, so the signal is looked up in the type of the widget passed.
    const auto aoSair = [this](auto* w, void (TfrmOS::*acao)()) {
        connect(w, &std::remove_pointer_t<decltype(w)>::editingFinished, this, [this, acao] {
            if (!m_mostrando && m_sessao->editando())
                platform::ui::guarded(this, [this, acao] { (this->*acao)(); });
        });
    };
    // A field wired here must already be filled from the session when editing starts, since merely
    // passing through it may run its method.
    aoSair(dbedtNumero_controle, &TfrmOS::dbedtNumero_controleExit);
    aoSair(dbedtData_os, &TfrmOS::dbedtData_osExit);
    aoSair(dbedtPrevisao_entrega, &TfrmOS::dbedtPrevisao_entregaExit);
    aoSair(dbedtdesconto, &TfrmOS::dbedtdescontoExit);
    aoSair(dbedtKilometragem, &TfrmOS::dbedtKilometragemExit);
    aoSair(dbedtnum_pedido_pecas, &TfrmOS::dbedtnum_pedido_pecasExit);
    aoSair(dbedtnum_pedido_consumo, &TfrmOS::dbedtnum_pedido_consumoExit);
    // Uses activated, which Qt sends for a choice made by the user and not for setCurrentIndex, so
    // selecting an entry from code does not run the method. Picking the entry that is already
    // selected does run it, so the methods must accept an unchanged value.
    const auto aoEscolher = [this](QComboBox* c, void (TfrmOS::*acao)()) {
        connect(c, &QComboBox::activated, this, [this, acao] {
            if (!m_mostrando && m_sessao->editando())
                platform::ui::guarded(this, [this, acao] { (this->*acao)(); });
        });
    };
    aoEscolher(dblkcbbid_cliente, &TfrmOS::dblkcbbid_clienteExit);
    aoEscolher(dblkcbbPlaca, &TfrmOS::dblkcbbPlacaExit);
    aoEscolher(dblkcbbid_vendedor, &TfrmOS::dblkcbbid_vendedorExit);
    // cellChanged also fires when code sets an item. Without the m_mostrando test, filling the
    // table would send each value back to celulaServico as if the user had typed it, and a refill
    // done from there would call itself again.
    connect(dbgrd1, &QTableWidget::cellChanged, this, [this](int l, int c) {
        if (!m_mostrando)
            platform::ui::guarded(this, [this, l, c] { celulaServico(l, c); });
    });
    // Both product tables use the same method; the Grade value tells it which list the row number
    // belongs to.
    connect(dbgrd2, &QTableWidget::cellChanged, this, [this](int l, int c) {
        if (!m_mostrando)
            platform::ui::guarded(this, [this, l, c] { celulaProduto(Grade::Pecas, l, c); });
    });
    connect(dbgrd3, &QTableWidget::cellChanged, this, [this](int l, int c) {
        if (!m_mostrando)
            platform::ui::guarded(this, [this, l, c] { celulaProduto(Grade::Consumo, l, c); });
    });
    // A line with a current event cannot be rejected.
    dbgrd1->setItemDelegateForColumn(sStatus, new ListaDaCelula("cbbStatusServico", Qt::EditRole, [this](int linha) {
        // The choices depend on the row: with an empty current event they are APROVADO and
        // REJEITADO, and once the line has an event just APROVADO remains.
        ListaDaCelula::Itens l {{QStringLiteral("APROVADO"), QStringLiteral("APROVADO")}};
        if (m_sessao->eventoAtual(linha).isEmpty())
            l.append({QStringLiteral("REJEITADO"), QStringLiteral("REJEITADO")});
        return l;
    }, dbgrd1));
    // Each choice pairs the name to show with the technician's integer code, and so Qt::UserRole
    // is given here, where the status column, whose value is its own text, gives Qt::EditRole.
    dbgrd1->setItemDelegateForColumn(sTecnico, new ListaDaCelula("cbbTecnicoServico", Qt::UserRole, [this](int) {
        ListaDaCelula::Itens l;
        // Reads from the database whenever the choices are requested, so a technician activated
        // meanwhile can appear without reopening the window. Technicians whose ativo is not SIM
        // are left out.
        for (const auto& r : platform::db::textRows(m_sessao->conexao(),
                                                    QStringLiteral("select codigo, nome from tecnicos where ativo = :ativo order by nome"),
                                                    {{QStringLiteral("ativo"), QStringLiteral("SIM")}}))
            l.append({r.value(QStringLiteral("nome")).trimmed(), r.value(QStringLiteral("codigo")).toInt()});
        return l;
    }, dbgrd1));
    // The status and, on an approved line, the technician open their list on a click.
    connect(dbgrd1, &QTableWidget::cellClicked, this, [this](int l, int c) {
        // The item's editable flag decides for the single line whether its list may open, so
        // whoever fills the table controls it through the flags. The pointer is tested first
        // because a cell that was never filled has no item.
        if ((c == sStatus || c == sTecnico) && m_sessao->editando())
            if (QTableWidgetItem* item = dbgrd1->item(l, c); item && (item->flags() & Qt::ItemIsEditable))
                dbgrd1->editItem(item);
    });
    // The column chooses the action: the code adds a service, the button column opens the line's
    // events, and the technician column opens a search window. Other columns do nothing here.
    connect(dbgrd1, &QTableWidget::cellDoubleClicked, this, [this](int l, int c) {
        if (!m_sessao->editando())
            return;
        platform::ui::guarded(this, [this, l, c] {
            if (c == sCodigo)
                adicionaServico();
            else if (c == sBotao)
                eventosDaLinha(l);
            else if (c == sTecnico && l < m_sessao->servicos().size() && m_sessao->servicos()[l].aprovado()) {
                // The size is tested before indexing, because the table may have more rows than
                // the session has services. With three services, rows 0 to 2 are accepted and row
                // 3 is ignored. The line must also be approved.
                const auto t = escolheTecnico(janela(QStringLiteral("TfrmConsulta_tecnicos")));
                if (t) {
                    // Changes a copy and hands it to alteraServico, so the session gets to decide
                    // on the change and the line it holds is not altered behind its back. The
                    // tables are then redrawn from the session. If the search returns no
                    // technician, none of this happens.
                    os::LinhaServico s = m_sessao->servicos()[l];
                    s.id_tecnico = *t;
                    mostra(m_sessao->alteraServico(l, s));
                    mostraGrades();
                }
            }
        });
    });
    // grade2 is captured by value, so each connection keeps its own list after the loop ends.
    // Capturing it by reference would leave the handler reading a variable that is gone.
    for (auto [g2, grade2] : {std::pair {dbgrd2, Grade::Pecas}, std::pair {dbgrd3, Grade::Consumo}})
        connect(g2, &QTableWidget::cellDoubleClicked, this, [this, grade2](int, int c) {
            // The row is not used: a double click on any code cell adds a product to that table's
            // list, rather than replacing the one clicked.
            if (m_sessao->editando() && c == pCodigo)
                platform::ui::guarded(this, [this, grade2] { adicionaProduto(grade2); });
        });
    // The list is loaded on each switch to its tab, so it is current when seen and costs nothing
    // while the user stays on the details. The page is compared by pointer, so its tab position
    // does not matter. Connecting after the tabs are added also keeps the signal of the first
    // addTab from reaching this handler.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcPrincipal->currentWidget() == grdLista)
            platform::ui::guarded(this, [this] { carregaListas(); });
    });
    connect(grdLista, &QTableWidget::cellDoubleClicked, this, [this](int l, int) {
        // Opening another order during an edit would replace the one being worked on, so the
        // double click is ignored until the edit ends. A row without an item in column 0 has no
        // number to open.
        if (m_sessao->editando() || !grdLista->item(l, 0))
            return;
        platform::ui::guarded(this, [this, l] {
            // The order is opened before the tab changes: if abre throws, the steps below are
            // skipped and the list stays in front. After a successful open the details page is
            // shown, and then its tables and controls are brought in line with the new order.
            m_sessao->abre(grdLista->item(l, 0)->text().toInt());
            pgcPrincipal->setCurrentIndex(0);
            atualizagrid();
            libera();
        });
    });
}

} // namespace kiv::services::ui
