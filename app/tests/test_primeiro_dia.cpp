// A shop's first day on a new database, through the routines the windows and the run script call and
// no statement of its own: the structure's public tables, the company from the set-up's answers, a
// product whose CST and NCM are picked from those tables, a seller and a customer, a counter order
// paid at the cash desk, a PDV sale in cash with no printer, a supplier and its payable.
#include "conf-tool/EmpresaInicial.h"
#include "finance/pagar/ContasPagar.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/schema/ReferenceData.h"
#include "registers/partes/NovosCadastros.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "sales/SessaoPedido.h"
#include "sales/caixa/BalcaoCaixa.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/pdv/CadastroRapidoPdv.h"
#include "sales/pdv/VendaPdv.h"
#include "sales/telefone/AtendimentoTele.h"
#include "shell/Gravacao.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/ComandosMenu.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using namespace kiv;
using platform::Decimal;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

TEST(PrimeiroDia, DaInstalacaoAoCaixaSemCadastroManual)
{
    shell::testing::BancoTeste banco(QStringLiteral("primeiro_dia"));
    // what kiv-estrutura loads beside the structure
    const auto dados = platform::schema::loadReferenceData(
        banco.conn, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema/data"));
    ASSERT_TRUE(dados.ok()) << dados.error.toStdString();
    banco.usuarioComTodosOsAcessos();
    banco.abreLogin();
    auto& dm = *banco.dm->dmgeral;
    auto& conn = dm.UniConnection1;

    // The answers of the first run.
    const auto empresa = conf_tool::criaEmpresaInicial(
        conn, {QStringLiteral("Mercadinho Bom Preço"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("SP"),
               QStringLiteral("SIMPLES")});
    ASSERT_TRUE(empresa.criada);
    // kiv-primeira-empresa loads the tables again, for the taxes that follow the new company's regime
    ASSERT_TRUE(platform::schema::loadReferenceData(banco.conn, qEnvironmentVariable("KIV_SOURCE_DIR")
                                                                    + QStringLiteral("/schema/data"))
                    .ok());
    dm.qryEmpresa.open();
    EXPECT_EQ(dm.qryEmpresa.fieldByName(QStringLiteral("razaosocial")).asString(), QStringLiteral("MERCADINHO BOM PREÇO"));

    // The CST and the NCM as the product register's lists offer them.
    dm.qryCodigo_Situacao_Tributaria.open();
    ASSERT_TRUE(dm.qryCodigo_Situacao_Tributaria.locate(QStringLiteral("descricao"),
                                                        QStringLiteral("TRIBUTADA SEM PERMISSÃO DE CRÉDITO")));
    const QString cst = dm.qryCodigo_Situacao_Tributaria.fieldByName(QStringLiteral("codigo")).asString().trimmed();
    EXPECT_EQ(cst, QStringLiteral("102"));
    EXPECT_EQ(dm.qryCodigo_Situacao_Tributaria.fieldByName(QStringLiteral("simples")).asString(), QStringLiteral("SIM"));
    dm.qryClassificacao_Fiscal.open();
    platform::db::LocateOptions comeco;
    comeco.partialKey = true;   // the column is fixed-width
    ASSERT_TRUE(dm.qryClassificacao_Fiscal.locate(QStringLiteral("classificacao"), QStringLiteral("22021000"), comeco));
    const QString ncm = dm.qryClassificacao_Fiscal.fieldByName(QStringLiteral("classificacao")).asString().trimmed();
    // a Simples shop's output PIS and COFINS
    EXPECT_EQ(dm.qryClassificacao_Fiscal.fieldByName(QStringLiteral("saida_cst_pis")).asString(), QStringLiteral("49"));

    const auto produto = sales::pdv::gravaProdutoRapido(
        conn, {QStringLiteral("7891000100103"), QStringLiteral("AGUA MINERAL 500ML"), QStringLiteral("2,50"), 0, 0, cst, ncm});
    ASSERT_EQ(produto.erro, QString());
    EXPECT_GT(produto.idProduto, 0);

    // The PDV opens: the carrier with the shop's CNPJ and the default customer are there.
    QStringList alertas;
    EXPECT_TRUE(shell::confereAberturaPdv(dm, *banco.dm->DMExtra,
                                                   [&](const QString&, const QString& texto) { alertas << texto; }))
        << alertas.join(u'\n').toStdString();

    // The cash register opens and finds its cash payment method.
    const auto caixa = sales::caixa::abreCaixa(conn, 1, platform::Decimal(0));
    EXPECT_EQ(caixa.erro, QString());
    EXPECT_GT(caixa.caixa.idCaixa, 0);
    EXPECT_GT(sales::caixa::modalidadeDinheiro(conn), 0);

    const int dinheiro = sales::caixa::modalidadeDinheiro(conn);
    ASSERT_GT(dinheiro, 0);

    // The seller and the customer the order names.
    const auto vendedor = registers::partes::criaVendedor(conn, {QStringLiteral("José"), QString(), QString(),
                                                                  QStringLiteral("BALCÃO")});
    ASSERT_EQ(vendedor.erro, QString());
    sales::telefone::ClienteTele maria;
    maria.nome = QStringLiteral("MARIA DA SILVA");
    maria.telefone1 = QStringLiteral("1133334444");
    maria.uf = QStringLiteral("SP");
    const int idMaria = sales::telefone::gravaCliente(conn, maria);
    ASSERT_GT(idMaria, 0);

    // The counter order, cash at sight, as the order window closes it.
    dm.qryMarca.open();
    ASSERT_TRUE(dm.qryMarca.locate(QStringLiteral("marca"), QStringLiteral("DIVERSOS"), comeco));
    const int marca = dm.qryMarca.fieldByName(QStringLiteral("codigo")).asInteger();
    // the morning's count, as the stock sheet saves it
    ASSERT_TRUE(shell::gravaEmTransacao(conn, [&] {
                    return registers::produtos::acertaEstoque(conn, produto.idProduto, marca, Decimal(24), 1,
                                                              QDateTime::currentDateTime());
                }).has_value());
    dm.qryEmpresa.close();
    dm.qryEmpresa.open();
    const auto daEmpresa = [&](const char* coluna) { return dm.qryEmpresa.fieldByName(QString::fromLatin1(coluna)).value(); };
    sales::ServicosPedido servicosPedido;
    servicosPedido.impostos = [](const QString&, int, int, const Decimal&) { return shell::ValoresIpiSt {}; };
    sales::SessaoPedido pedido(conn, banco.dm->DMSeparado->ConSeparado,
                               {1, QStringLiteral("ANA"), QStringLiteral("BALCAO")}, std::move(servicosPedido));
    const auto textoDe = [](const sales::Resultado& r) { return r ? r->mensagem : QString(); };
    ASSERT_EQ(textoDe(pedido.novo()), QString());
    ASSERT_EQ(textoDe(pedido.defineCliente(idMaria)), QString());
    pedido.defineVendedor(vendedor.codigo);
    ASSERT_EQ(textoDe(pedido.adicionaItem(produto.idProduto, marca, Decimal(4))), QString());
    pedido.cabecalho().codigo_cond_pag = daEmpresa("condicao_pagamento_default").toInt();
    pedido.cabecalho().codigo_modalidade = dinheiro;
    pedido.calcula();
    ASSERT_EQ(pedido.cabecalho().total_liquido, Decimal::parse(QStringLiteral("10.00")));
    ASSERT_EQ(textoDe(pedido.verificaGravacao()), QString());
    ASSERT_EQ(textoDe(pedido.fecha()), QString());
    const int numPedido = pedido.cabecalho().num_pedido;

    // The cash desk calls the order up and takes it in cash, with change.
    const auto chamado = sales::caixa::pesquisaPedido(conn, 1, numPedido);
    ASSERT_EQ(chamado.erro, QString());
    EXPECT_EQ(chamado.pedido.totalLiquido, Decimal::parse(QStringLiteral("10.00")));
    sales::caixa::VendaCaixa venda;
    venda.caixa = caixa.caixa;
    venda.idUsuario = 1;
    venda.numPedido = numPedido;
    venda.hora = QStringLiteral("09:00:00");
    venda.totalPedido = venda.totalLiquido = chamado.pedido.totalLiquido;
    venda.totalParcial = Decimal(20);
    venda.troco = Decimal(10);
    venda.idCondicao = chamado.pedido.idCondicao;
    venda.versaoPedido = chamado.pedido.versao;
    sales::caixa::LinhaPagamento nota;
    nota.idModalidade = dinheiro;
    nota.modalidade = QStringLiteral("DINHEIRO");
    nota.valor = Decimal(20);
    venda.linhas = {nota};
    const auto gravada = sales::caixa::gravaVenda(conn, venda, {});
    ASSERT_EQ(gravada.erro, QString());
    EXPECT_GT(gravada.idCaixa, 0);
    EXPECT_NE(sales::caixa::pesquisaPedido(conn, 1, numPedido).erro, QString()) << "the order passed the register";

    // The PDV: the barcode, F11, one cash line; no printer takes the receipt.
    sales::pdv::ServicosPdv s;
    s.conn = &conn;
    s.idUsuario = 1;
    QStringList avisos;
    s.alerta = [&](const QString& t) { avisos << t; };
    s.confirma = [](const QString&) { return true; };
    s.texto = [](const QString&, const QString&, const QString&) { return std::optional<QString>(); };
    s.liberacao = [](const QString&, const QString&) { return false; };
    s.imprimeComprovanteVenda = [](int) { throw std::runtime_error("Nenhuma impressora padrão configurada"); };
    QList<int> semComprovante;
    s.comprovanteNaoImpresso = [&](int n, const QString&) { semComprovante << n; };
    s.gravaLog = [](const QString&) {};
    Decimal trocoNaTela;
    sales::pdv::VendaPdv* naTela = nullptr;
    s.mostraTotais = [&] { trocoNaTela = naTela->troco(); };
    sales::pdv::VendaPdv pdv(s);
    naTela = &pdv;
    pdv.defineVendedor(vendedor.codigo);
    pdv.digita(QStringLiteral("7891000100103"));
    pdv.tecla(sales::pdv::Tecla::Enter);
    ASSERT_EQ(pdv.itens().size(), 1) << avisos.join(u'|').toStdString();
    pdv.tecla(sales::pdv::Tecla::F11);
    ASSERT_TRUE(pdv.fechando()) << avisos.join(u'|').toStdString();
    pdv.adicionaLinha(dinheiro, QStringLiteral("5,00"));
    EXPECT_EQ(trocoNaTela, Decimal::parse(QStringLiteral("2.50")));
    ASSERT_GT(pdv.numPedidoGravado(), numPedido) << avisos.join(u'|').toStdString();
    EXPECT_EQ(semComprovante, QList<int>{pdv.numPedidoGravado()});
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();

    // The supplier and the payable of its first delivery, on the company's payable defaults.
    registers::partes::Fornecedor f;
    f.razaoSocial = QStringLiteral("Distribuidora de Bebidas Ltda");
    f.fantasia = QStringLiteral("Distribuidora");
    f.cnpj = QStringLiteral("11.444.777/0001-61");
    f.cep = QStringLiteral("01001-000");
    f.endereco = QStringLiteral("Praça da Sé");
    f.numero = QStringLiteral("100");
    f.bairro = QStringLiteral("Sé");
    f.cidade = QStringLiteral("São Paulo");
    f.uf = QStringLiteral("SP");
    f.telefone1 = QStringLiteral("(11)3333-4444");
    const auto fornecedor = registers::partes::criaFornecedor(conn, f);
    ASSERT_EQ(fornecedor.erro, QString());
    finance::pagar::NovoTitulo titulo;
    titulo.idFornecedor = fornecedor.codigo;
    titulo.tipo = daEmpresa("cp_tipo_titulo").toInt();
    titulo.localizacao = daEmpresa("cp_localizacao").toInt();
    titulo.operacao = daEmpresa("cp_operacao_cobranca").toInt();
    titulo.idFilial = 1;
    titulo.plano = daEmpresa("planocontadespesa").toString().trimmed();
    titulo.emissao = titulo.digitacao = QDate::currentDate();
    const QDate vencimento = QDate::currentDate().addDays(30);
    finance::pagar::adiciona(conn, titulo,
                             finance::pagar::parcelasNovoTitulo(QStringLiteral("NF 123"), Decimal(150), 1, vencimento));
    finance::pagar::FiltroContasPagar filtro;
    filtro.idFilial = 1;
    const auto abertos = finance::pagar::carregaTitulos(conn, finance::pagar::consultaContasPagar(filtro));
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos.at(0).idFornecedor, fornecedor.codigo);
    EXPECT_EQ(abertos.at(0).valor, Decimal(150));
    EXPECT_EQ(abertos.at(0).vencimento, vencimento);
}
