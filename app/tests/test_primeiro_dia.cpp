// A shop's first day on a new database, through the routines the windows and the run script call and
// no statement of its own: the structure's public tables, the company from the set-up's answers, a
// product whose CST and NCM are picked from those tables, a seller and a customer, a counter order
// paid at the cash desk, a PDV sale in cash with no printer, a supplier and its payable, the counter
// order's NF-e filled and numbered for sending, a boleto of the order with its remittance file, and the
// supplier's invoice entered into stock.
#include "conf-tool/EmpresaInicial.h"
#include "conf-tool/EmpresaRegras.h"
#include "finance/cobranca/ContasBancarias.h"
#include "finance/cobranca/RemessaBoletos.h"
#include "finance/pagar/ContasPagar.h"
#include "finance/receber/TDMFinanceiro.h"
#include "finance/receber/TitulosReceber.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/schema/ReferenceData.h"
#include "purchasing/GravaNfEntrada.h"
#include "purchasing/custos/ItemManualNf.h"
#include "purchasing/custos/NovaNfEntrada.h"
#include "registers/partes/NovosCadastros.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "registers/produtos/NovoProduto.h"
#include "sales/SessaoPedido.h"
#include "sales/caixa/BalcaoCaixa.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/pdv/CadastroRapidoPdv.h"
#include "sales/pdv/VendaPdv.h"
#include "sales/telefone/AtendimentoTele.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/Gravacao.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/ComandosMenu.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uFuncoes_Impostos.h"

#include <QFile>
#include <QTemporaryDir>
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
    platform::db::Query cstLista(conn, QStringLiteral("select * from codsituacaotrib"));
    cstLista.open();
    ASSERT_TRUE(cstLista.locate(QStringLiteral("descricao"),
                                                        QStringLiteral("TRIBUTADA SEM PERMISSÃO DE CRÉDITO")));
    const QString cst = cstLista.fieldByName(QStringLiteral("codigo")).asString().trimmed();
    EXPECT_EQ(cst, QStringLiteral("102"));
    EXPECT_EQ(cstLista.fieldByName(QStringLiteral("simples")).asString(), QStringLiteral("SIM"));
    platform::db::Query ncmLista(conn, QStringLiteral("select * from classificacao_fiscal"));
    ncmLista.open();
    platform::db::LocateOptions comeco;
    comeco.partialKey = true;   // the column is fixed-width
    ASSERT_TRUE(ncmLista.locate(QStringLiteral("classificacao"), QStringLiteral("22021000"), comeco));
    const QString ncm = ncmLista.fieldByName(QStringLiteral("classificacao")).asString().trimmed();
    // a Simples shop's output PIS and COFINS
    EXPECT_EQ(ncmLista.fieldByName(QStringLiteral("saida_cst_pis")).asString(), QStringLiteral("49"));

    // One product at the PDV's quick registration, one through the product register and its first stock row.
    const auto rapido = sales::pdv::gravaProdutoRapido(
        conn, {QStringLiteral("7891000100103"), QStringLiteral("AGUA MINERAL 500ML"), QStringLiteral("2,50"), 0, 0, cst, ncm});
    ASSERT_EQ(rapido.erro, QString());
    EXPECT_GT(rapido.idProduto, 0);
    // the register requires an internal ICMS rate, and a new database holds none: the shop's first, as its
    // register saves it
    platform::db::Query icms(conn, QStringLiteral("select * from icminterno"));
    icms.open();
    icms.append();
    icms.fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("SIMPLES NACIONAL"));
    icms.fieldByName(QStringLiteral("aliquota")).setAsDecimal(Decimal(0));
    icms.post();
    const auto produto = registers::produtos::criaProduto(conn, {QStringLiteral("2"), QStringLiteral("Água com gás 500ml"), ncm, cst});
    ASSERT_EQ(produto.erro, QString());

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
    // the customer's full register, its municipality found as the register finds it from state and city
    registers::partes::Cliente maria;
    maria.nome = QStringLiteral("Maria da Silva");
    maria.cpf = QStringLiteral("529.982.247-25");
    maria.cep = QStringLiteral("01310-100");
    maria.endereco = QStringLiteral("Avenida Paulista");
    maria.numero = QStringLiteral("1000");
    maria.bairro = QStringLiteral("Bela Vista");
    maria.cidade = QStringLiteral("São Paulo");
    maria.uf = QStringLiteral("SP");
    maria.telefone1 = QStringLiteral("(11)3333-4444");
    shell::busca_codigo_ibge(dm, maria.uf, maria.cidade, maria.municipioIbge);
    ASSERT_FALSE(maria.municipioIbge.isEmpty());
    const auto cliente = registers::partes::criaCliente(conn, maria);
    ASSERT_EQ(cliente.erro, QString());
    const int idMaria = cliente.codigo;

    // The counter order, cash at sight, as the order window closes it.
    dm.qryMarca.open();
    ASSERT_TRUE(dm.qryMarca.locate(QStringLiteral("marca"), QStringLiteral("DIVERSOS"), comeco));
    const int marca = dm.qryMarca.fieldByName(QStringLiteral("codigo")).asInteger();
    registers::produtos::LinhaEstoque linhaEstoque;
    linhaEstoque.idProduto = produto.idProduto;
    linhaEstoque.codigoMarca = marca;
    linhaEstoque.precoVarejo = linhaEstoque.precoAtacado = Decimal::parse(QStringLiteral("2.50"));
    linhaEstoque.precoCusto = Decimal::parse(QStringLiteral("1.25"));
    linhaEstoque.codigoBarras = QStringLiteral("7891000100110");
    linhaEstoque.idUsuario = 1;
    linhaEstoque.agora = QDateTime::currentDateTime();
    ASSERT_EQ(registers::produtos::criaLinhaEstoque(conn, linhaEstoque), QString());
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

    // The company's address and registration, as the configuration program's company window saves them.
    QString municipio;
    shell::busca_codigo_ibge(dm, QStringLiteral("SP"), QStringLiteral("São Paulo"), municipio);
    ASSERT_FALSE(municipio.isEmpty());
    dm.qryEmpresa.close();
    dm.qryEmpresa.open();
    const QString versaoEmpresa =
        conf_tool::versaoEmpresa(conn, dm.qryEmpresa.fieldByName(QStringLiteral("id_empresa")).asInteger());
    dm.qryEmpresa.edit();
    for (const auto& [coluna, valor] :
         {std::pair{"endereco", QVariant(QStringLiteral("RUA DAS FLORES"))}, std::pair{"numero", QVariant(QStringLiteral("100"))},
          std::pair{"bairro", QVariant(QStringLiteral("CENTRO"))}, std::pair{"cidade", QVariant(QStringLiteral("SAO PAULO"))},
          std::pair{"cep", QVariant(QStringLiteral("01001000"))}, std::pair{"inscest", QVariant(QStringLiteral("ISENTO"))},
          std::pair{"id_uf_ibge", QVariant(35)}, std::pair{"id_municipio_ibge", QVariant(municipio.toInt())}})
        dm.qryEmpresa.fieldByName(QString::fromLatin1(coluna)).setValue(valor);
    ASSERT_EQ(conf_tool::confereGravacaoEmpresa(conn, dm.qryEmpresa), QString());
    ASSERT_EQ(conf_tool::gravaEmpresa(conn, dm.qryEmpresa, versaoEmpresa), QString());

    // The counter order's NF-e as "Faturar" builds it, then rebuilt from its order as the invoice screen does.
    struct Avisos : invoicing::AvisosFaturamento {
        QStringList textos;
        void alerta(const QString&, const QString& m) override { textos << m; }
        void mensagem(const QString& m) override { textos << m; }
    } avisosNf;
    invoicing::PedidoFaturamento faturar;
    faturar.pedidos = {QString::number(numPedido)};
    faturar.tipo = QStringLiteral("NFE");
    faturar.tipoFaturamento = QStringLiteral("CLIENTE");
    faturar.idUsuario = 1;
    faturar.hoje = QDate::currentDate();
    const int idNf = invoicing::gera_nf_saida_pedido(conn, faturar, {}, {}, avisosNf);
    ASSERT_GT(idNf, 0) << avisosNf.textos.join(u'|').toStdString();
    invoicing::telas::RoteiroNfe::Ambiente ambiente;
    ambiente.idUsuario = 1;
    ambiente.hoje = QDate::currentDate();
    ambiente.posAutorizacao = [](int, const QString&) {};
    invoicing::telas::RoteiroNfe roteiro(conn, avisosNf, ambiente);
    invoicing::telas::RoteiroNfe::Origem origem;
    origem.idNfSaida = idNf;
    origem.pedidos = {numPedido};
    origem.tipoFaturamento = origem.tipoCombo = QStringLiteral("CLIENTE");
    ASSERT_EQ(roteiro.reconstroi(origem, true), idNf) << avisosNf.textos.join(u'|').toStdString();
    // The checks before issue pass (the company's, the customer's and the product register's "Gera NF"), and the
    // document is filled for sending with its number.
    shell::ComponentesPrograma componentes;
    QStringList alertasNf;
    avisosNf.textos.clear();
    ASSERT_TRUE(roteiro.prepara(origem, idNf, {}, *componentes.ZUDaNFe1,
                                [&](const QString&, const QString& m) { alertasNf << m; }))
        << (alertasNf + avisosNf.textos).join(u'|').toStdString();
    ASSERT_EQ(componentes.ZUDaNFe1->NotasFiscais().Count(), 1);
    const auto& documento = componentes.ZUDaNFe1->NotasFiscais().Items(0).NFe;
    EXPECT_GT(documento.Ide.nNF, 0);
    ASSERT_EQ(documento.Det.Count(), 1);
    EXPECT_EQ(documento.Dest.CNPJCPF, QStringLiteral("52998224725"));

    // The supplier's invoice typed by hand: one item of the product, entered into stock, its payable on
    // the company's defaults.
    const auto empresaEntrada = purchasing::EmpresaEntrada::le(conn);
    purchasing::Registro nf;
    for (const auto& [coluna, valor] : purchasing::custos::valoresManual(QDate::currentDate()))
        nf.set(coluna, valor);
    nf.set(QStringLiteral("id_fornecedor"), fornecedor.codigo);
    nf.set(QStringLiteral("numero_nf"), QStringLiteral("123"));
    nf.set(QStringLiteral("serie"), QStringLiteral("1"));
    nf.set(QStringLiteral("mod"), QStringLiteral("55"));
    nf.set(QStringLiteral("data_saida"), QDate::currentDate());
    purchasing::custos::EntradaItemManual digitado;
    digitado.cfop = QStringLiteral("1102");
    // as the item window finds the code among the movement types the CFOP table loaded: one that takes a price
    digitado.movimento = purchasing::custos::TipoMovimento{true};
    digitado.qtde = QStringLiteral("12");
    digitado.preco = QStringLiteral("1,25");
    digitado.idProduto = QString::number(produto.idProduto);
    digitado.idMarca = QString::number(marca);
    digitado.ncm = ncm;
    digitado.unidade = QStringLiteral("UN");
    digitado.natopNota = nf.texto(QStringLiteral("natop"));
    digitado.tipoEntradaNota = nf.texto(QStringLiteral("tipo_entrada"));
    QStringList avisosEntrada;
    const auto item = purchasing::custos::montaItemManual(digitado, [&](const QString& c) {
        return shell::converte_cfop_entrada(c, [&](const QString& m) { avisosEntrada << m; });
    });
    ASSERT_TRUE(item.ok) << item.mensagem.toStdString();
    if (!item.natop.isEmpty())
        nf.set(QStringLiteral("natop"), item.natop);
    purchasing::ItemGrade linha;
    for (const auto& [coluna, valor] : item.colunas)
        linha.item.set(coluna, valor);
    QList<purchasing::ItemGrade> itens{linha};
    nf.set(QStringLiteral("vprod"), Decimal::parse(QStringLiteral("15")));
    nf.set(QStringLiteral("vnf"), Decimal::parse(QStringLiteral("15")));
    if (const auto falha = purchasing::checaGravacao(conn, nf, itens))
        FAIL() << falha->mensagem.toStdString();
    purchasing::DialogosGravacao perguntas;
    perguntas.alerta = [&](const QString&, const QString& m) { avisosEntrada << m; };
    perguntas.confirma = [](const QString&) { return true; };
    perguntas.naoVinculado = [](const QString&, purchasing::ItemGrade&) { return QStringLiteral("1"); };
    perguntas.dialogoPagar = [&] {
        return std::optional<purchasing::ValoresPagar>(purchasing::ValoresPagar{
            empresaEntrada.cpLocalizacao, empresaEntrada.cpOperacaoCobranca, empresaEntrada.cpTipoTitulo,
            empresaEntrada.planoContaDespesa});
    };
    perguntas.log = [](const purchasing::LogNf&) {};
    const auto entrada = purchasing::gravaNfEntrada(conn, empresaEntrada, nf, itens, {}, {1, QStringLiteral("ANA")}, perguntas);
    ASSERT_TRUE(entrada.gravada) << avisosEntrada.join(u'|').toStdString();
    EXPECT_TRUE(entrada.postada) << avisosEntrada.join(u'|').toStdString();
    EXPECT_GE(entrada.titulos, 1);
    const auto aPagar = finance::pagar::carregaTitulos(conn, finance::pagar::consultaContasPagar(filtro));
    ASSERT_EQ(aPagar.size(), 1 + entrada.titulos);
    Decimal total;
    for (const auto& t : aPagar)
        if (t.idFornecedor == fornecedor.codigo)
            total += t.valor;
    EXPECT_EQ(total, Decimal(150 + 15)) << "the first payable and the invoice's total in its instalments";
    // The shop's collection account, a receivable of the counter order on it, its boleto and the remittance.
    finance::cobranca::ContaBancaria sicredi;
    sicredi.banco = QStringLiteral("Sicredi");
    sicredi.codBanco = QStringLiteral("748");
    sicredi.agencia = QStringLiteral("0100");
    sicredi.agenciaDigito = QStringLiteral("5");
    sicredi.conta = QStringLiteral("12345");
    sicredi.contaDigito = QStringLiteral("1");
    sicredi.cedente = QStringLiteral("45");
    sicredi.carteira = QStringLiteral("1");
    const auto conta = finance::cobranca::criaContaBancaria(conn, sicredi, {{QStringLiteral("especie_dcto"), QStringLiteral("DMI")}});
    ASSERT_EQ(conta.erro, QString());
    const int aReceber = shell::gravaEmTransacao(conn, [&] {
        finance::receber::TituloPedido t;
        t.titulo = QStringLiteral("%1-1").arg(numPedido);
        t.idCliente = idMaria;
        t.numPedido = numPedido;
        t.tipoTitulo = daEmpresa("cr_tipo_titulo").toInt();
        t.localizacao = daEmpresa("cr_localizacao").toInt();
        t.valor = Decimal::parse(QStringLiteral("10.00"));
        t.vencimento = QDate::currentDate().addDays(30);
        const int id = finance::receber::insereTituloPedido(conn, t);
        finance::receber::defineBancoTitulo(conn, id, conta.codigo);
        return id;
    });
    finance::receber::TDMFinanceiro financeiro(conn);
    financeiro.configura_boleto(conta.codigo);
    financeiro.gera_boleto(aReceber, false);
    ASSERT_EQ(financeiro.ZUDaBoleto1.ListadeBoletos().Count(), 1);
    QTemporaryDir pasta;
    const auto remessa = finance::cobranca::geraRemessas(conn, financeiro, {aReceber}, conta.codigo, pasta.path(), QStringLiteral("ANA"));
    ASSERT_EQ(remessa.situacao, finance::cobranca::SituacaoRemessa::Gerada) << QString(remessa.mensagem + remessa.detalhe).toStdString();
    ASSERT_EQ(remessa.arquivos.size(), 1);
    QFile arquivo(remessa.arquivos.at(0).arquivo);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = arquivo.readAll().split('\n');
    ASSERT_GE(linhas.size(), 3);
    // the CNAB 400 header: remittance "1REMESSA", the bank's code at 77-79; the title's record: its value at 127-139
    EXPECT_EQ(linhas.at(0).left(9), QByteArray("01REMESSA"));
    EXPECT_EQ(linhas.at(0).mid(76, 3), QByteArray("748"));
    EXPECT_EQ(linhas.at(1).left(1), QByteArray("1"));
    EXPECT_EQ(linhas.at(1).mid(126, 13), QByteArray("0000000001000"));
}
