// Whole card sales through the TEF component with the PayGo Web client and the stand-in library:
// the captures of a sale, what is sent for the amount and plan, cancellation, confirmation of a
// previous charge, and a program stopped after an approval settling the charge exactly once.
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/paygo/TZUDaTEFAPIClassPayGoWeb.h"
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "payments/tef/paygo/ZUDaPayGoConstantes.h"
#include "payments/tef/tests/FakePGWeb.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <QDirIterator>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::paygo;
using kiv::platform::Decimal;

namespace {

const char* const kPAN = "5555666677778884";

// What the host answers for an approved charge that waits for its confirmation.
void aprovar(Programa& p, const char* nsu = "000123")
{
    p.info(pw::INFO_REQNUM, "42");
    p.info(pw::INFO_AUTLOCREF, "LOC42");
    p.info(pw::INFO_AUTEXTREF, nsu);
    p.info(pw::INFO_VIRTMERCH, "LOJA1");
    p.info(pw::INFO_AUTHSYST, "REDE");
    p.info(pw::INFO_CNFREQ, "1");
    p.info(pw::INFO_TOTAMNT, "1050");
    p.info(49, "20240110123000");
    p.info(70, "AUT77");
    p.info(pw::INFO_CARDFULLPAN, kPAN);
    p.info(pw::INFO_CARDEXPDATE, "1230");
    p.info(82, "COMPROVANTE\\x0D\\x0A5555********8884");
}

// The program's TEF component as the invoicing module sets it up.
struct Caixa {
    explicit Caixa(Programa& programa, bool confirmarAutomaticamente = true) : p(programa), tef(programa.pasta())
    {
        tef.setModelo(TZUDaTEFAPITipo::tefApiPayGoWeb);
        tef.setDiretorioTrabalho(p.pasta() + QStringLiteral("tef"));
        tef.ArqLOG = p.pasta() + QStringLiteral("tef.log");
        tef.ConfirmarTransacaoAutomaticamente = confirmarAutomaticamente;
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela, int) { mensagens << m; };
        tef.QuandoPerguntarMenu = [this](const QString&, const QStringList& opcoes, int& item) {
            menus << opcoes;
            item = escolha;
        };
        tef.QuandoPerguntarCampo = [this](const TZUDaTEFAPIDefinicaoCampo& d, QString& r, bool& validado, bool&) {
            campos << d.TituloPergunta;
            r = respostas.isEmpty() ? QString() : respostas.takeFirst();
            validado = true;
        };
        tef.QuandoExibirQRCode = [this](const QString& dados) { qrcodes << dados; };
        tef.QuandoVerificarVendaGravada = [this](const QString& documento) { return vendasGravadas.contains(documento); };
        api().Aguardar = [](int) {};
    }
    TZUDaTEFPGWebAPI& api() { return static_cast<TZUDaTEFAPIClassPayGoWeb&>(tef.TEF()).TEFPayGoAPI(); }
    void iniciar()
    {
        tef.Inicializar();
        p.limparChamadas();
    }
    bool pagar(const char* venda, const char* valor = "10.50", quint8 parcelas = 0, const QString& adicionais = {},
               const TZUDaTEFTiposCartao& cartoes = {})
    {
        return tef.EfetuarPagamento(QString::fromLatin1(venda), Decimal::parse(QString::fromLatin1(valor)),
                                    TZUDaTEFModalidadePagamento::tefmpCartao, cartoes,
                                    TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido, parcelas, {}, adicionais);
    }

    Programa& p;
    TZUDaTEFAPI tef;
    QList<bool> finalizadas;
    QStringList mensagens, campos, qrcodes, respostas;
    QList<QStringList> menus;
    int escolha = 0;
    QStringList vendasGravadas;
};

QStringList arquivosCom(const QString& pasta, const QByteArray& texto)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto))
            r << f.fileName();
    }
    return r;
}

} // namespace

TEST(PayGoCliente, SaleWithEachCaptureKind)
{
    struct Caso {
        const char* nome;
        std::vector<PW_GetData> capturas;
        QString enviado;   // what the library receives for the capture
    };
    PW_GetData menu = captura(pw::DAT_MENU, pw::INFO_CARDTYPE, "TIPO DE CARTAO");
    opcao(menu, "CREDITO", "1");
    opcao(menu, "DEBITO", "2");
    PW_GetData valor = captura(pw::DAT_TYPED, 74, "VALOR DO SAQUE");
    PW_GetData cartao = captura(pw::DAT_CARDINF, pw::INFO_CARDFULLPAN);
    PW_GetData codigo = captura(pw::DAT_BARCODE, 0, "CODIGO DE BARRAS");
    codigo.bTipoEntradaCodigoBarras = 1;
    const Caso casos[] = {
        {"menu", {menu}, QStringLiteral("PW_iAddParam(41,2);")},
        {"typed amount", {valor}, QStringLiteral("PW_iAddParam(74,1250);")},
        {"card read on the pin-pad", {cartao}, QStringLiteral("PW_iPPGetCard(0);PW_iPPEventLoop();")},
        {"PIN", {captura(pw::DAT_PPENCPIN, 0)}, QStringLiteral("PW_iPPGetPIN(0);PW_iPPEventLoop();")},
        {"chip insert and finish",
         {captura(pw::DAT_CARDOFF, 0), captura(pw::DAT_CARDONL, 0)},
         QStringLiteral("PW_iPPGoOnChip(0);PW_iPPEventLoop();PW_iPPFinishChip(1);PW_iPPEventLoop();")},
        {"card removal", {captura(pw::DAT_PPREMCRD, 0)}, QStringLiteral("PW_iPPRemoveCard();PW_iPPEventLoop();")},
        {"bar code", {codigo}, QStringLiteral("PW_iAddParam(234,8362);PW_iAddParam(233,1);")},
        {"QR code", {captura(pw::DAT_DSPQRCODE, pw::INFO_AUTHPOSQRCODE)}, QStringLiteral("PW_iAddParam(8055,);")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Programa p;
        p.info(pw::INFO_AUTHPOSQRCODE, "pix-qr");
        Caixa caixa(p);
        caixa.escolha = 1;
        caixa.respostas = QStringList{QStringLiteral("12.50")};
        if (QString::fromLatin1(c.nome) == QLatin1String("bar code"))
            caixa.respostas = QStringList{QStringLiteral("8362")};
        caixa.iniciar();
        aprovar(p);
        p.pedir(c.capturas);
        p.terminar(pw::RET_OK);
        EXPECT_TRUE(caixa.pagar("VENDA-1"));
        const QString lidas = p.lidas();
        EXPECT_TRUE(lidas.contains(c.enviado)) << lidas.toStdString();
        EXPECT_TRUE(lidas.contains(QStringLiteral("PW_iAddParam(37,1050);PW_iAddParam(38,986);")));
        EXPECT_TRUE(lidas.contains(QStringLiteral("PW_iAddParam(40,VENDA-1);")));
        // The approval is confirmed automatically with the stored identifiers.
        EXPECT_TRUE(lidas.endsWith(QStringLiteral("PW_iConfirmation(%1,42,LOC42,000123,LOJA1,REDE);").arg(PWCNF_CNF_AUTO)))
            << lidas.toStdString();
        EXPECT_EQ(caixa.finalizadas, QList<bool>{true});
        TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
        EXPECT_EQ(r.ValorTotal, Decimal::parse(u"10.50"));
        EXPECT_EQ(r.NSU, QStringLiteral("000123"));
        EXPECT_EQ(r.ImagemComprovante1aVia.first(), QStringLiteral("COMPROVANTE"));
        if (!c.capturas.empty() && c.capturas.front().bTipoDeDado == pw::DAT_DSPQRCODE) {
            EXPECT_EQ(caixa.qrcodes, (QStringList{QStringLiteral("pix-qr"), QString()}));
        }
        // No full card number or expiry in any file the run wrote (stored responses, log).
        EXPECT_EQ(arquivosCom(p.pasta(), kPAN), QStringList());
        EXPECT_EQ(arquivosCom(p.pasta() + QStringLiteral("tef"), "194-000"), QStringList());
        EXPECT_FALSE(arquivosCom(p.pasta() + QStringLiteral("tef"), "555566******8884").isEmpty());
    }
}

TEST(PayGoCliente, AmountCardsAndPlanSent)
{
    struct Caso {
        const char* nome;
        const char* valor;
        quint8 parcelas;
        QString adicionais;
        TZUDaTEFTiposCartao cartoes;
        QStringList presentes, ausentes;
    };
    const Caso casos[] = {
        {"cents", "10.50", 0, {}, {}, {QStringLiteral("(37,1050)"), QStringLiteral("(39,2)")}, {QStringLiteral("(41,")}},
        {"fraction beyond cents dropped", "10.5099", 0, {}, {}, {QStringLiteral("(37,1050)")}, {}},
        {"credit and debit", "1", 0, {}, {TZUDaTEFTipoCartao::teftcCredito, TZUDaTEFTipoCartao::teftcDebito},
         {QStringLiteral("(41,3)")}, {}},
        {"instalments replace the application's line", "100", 3, QStringLiteral("60=5\n53=REDEX"), {},
         {QStringLiteral("(60,3)"), QStringLiteral("(53,REDEX)")}, {QStringLiteral("(60,5)")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Programa p;
        Caixa caixa(p);
        caixa.iniciar();
        p.info(0, "");
        EXPECT_TRUE(caixa.pagar("V", c.valor, c.parcelas, c.adicionais, c.cartoes));
        const QString lidas = p.lidas();
        for (const QString& s : c.presentes) {
            EXPECT_EQ(lidas.count(QStringLiteral("PW_iAddParam") + s), 1) << s.toStdString();
        }
        for (const QString& s : c.ausentes) {
            EXPECT_FALSE(lidas.contains(QStringLiteral("PW_iAddParam") + s)) << s.toStdString();
        }
    }
    Programa p;
    Caixa caixa(p);
    caixa.iniciar();
    EXPECT_EQ(erroDe([&] { caixa.pagar("V", "0"); }), QStringLiteral("Valor do Pagamento inválido"));
    EXPECT_EQ(erroDe([&] { (void)caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpDataDDMMAA); }),
              QStringLiteral("Captura Tipo: dpDataDDMMAA não suportada por: TZUDaTEFAPIClassPayGoWeb"));
}

TEST(PayGoCliente, CancelledByTheOperator)
{
    Programa p;
    Caixa caixa(p);
    caixa.escolha = -1;
    caixa.iniciar();
    p.info(pw::INFO_CNCDSPMSG, "OPERACAO CANCELADA");
    PW_GetData menu = captura(pw::DAT_MENU, pw::INFO_CARDTYPE, "TIPO DE CARTAO");
    opcao(menu, "CREDITO", "1");
    p.pedir({menu});
    EXPECT_FALSE(caixa.pagar("V"));
    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.LeInformacao(0, 0).AsString(), QStringLiteral("-2491"));
    EXPECT_EQ(r.TextoEspecialOperador, QStringLiteral("OPERACAO CANCELADA"));
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("OPERACAO CANCELADA")));
    EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
    EXPECT_FALSE(p.lidas().contains(QStringLiteral("PW_iConfirmation(")));
}

TEST(PayGoCliente, PreviousChargeOfTheSaleConfirmedBeforeTheNext)
{
    Programa p;
    Caixa caixa(p, false);
    caixa.iniciar();
    aprovar(p, "000001");
    EXPECT_TRUE(caixa.pagar("VENDA-9"));
    EXPECT_FALSE(p.lidas().contains(QStringLiteral("PW_iConfirmation(")));
    p.limparChamadas();
    aprovar(p, "000002");
    EXPECT_TRUE(caixa.pagar("VENDA-9", "5"));
    const QString lidas = p.lidas();
    const int confirmacao = lidas.indexOf(QStringLiteral("PW_iConfirmation(%1,42,LOC42,000001,").arg(PWCNF_CNF_AUTO));
    EXPECT_GE(confirmacao, 0) << lidas.toStdString();
    EXPECT_LT(confirmacao, lidas.indexOf(QStringLiteral("PW_iNewTransac(33);")));
}

TEST(PayGoCliente, StoppedAfterTheApprovalSettlesTheChargeOnce)
{
    struct Caso {
        const char* nome;
        bool confirmada;   // the confirmation reached the host before the stop
        bool vendaGravada; // the sale was recorded before the stop
        QString esperado;  // the one call to the host at the next start
    };
    const Caso casos[] = {
        {"before the confirmation", false, false, QStringLiteral("PW_iConfirmation(%1,42,").arg(PWCNF_REV_PWR_AUT)},
        {"after the confirmation, before the sale", true, false, QStringLiteral("PW_iNewTransac(34);")},
        {"after the sale", true, true, QString()},
        {"sale recorded, confirmation not sent", false, true,
         QStringLiteral("PW_iConfirmation(%1,42,").arg(PWCNF_CNF_MANU_AUT)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Programa p;
        {
            Caixa caixa(p, c.confirmada);
            caixa.iniciar();
            aprovar(p);
            ASSERT_TRUE(caixa.pagar("VENDA-7"));
        } // the program stops here, the charge left in the work folder
        // A cancellation at the next start is a transaction of its own.
        p.info(pw::INFO_REQNUM, "99");
        p.info(pw::INFO_AUTLOCREF, "LOC99");
        p.info(pw::INFO_AUTEXTREF, "000999");
        const QStringList vendas = c.vendaGravada ? QStringList{QStringLiteral("VENDA-7")} : QStringList{};
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            p.limparChamadas();
            Caixa caixa(p);
            caixa.vendasGravadas = vendas;
            caixa.tef.Inicializar();
            const QString lidas = p.lidas();
            const int cancelamentos = lidas.count(QStringLiteral("PW_iNewTransac(34);"));
            const int confirmacoes = lidas.count(QStringLiteral("PW_iConfirmation("));
            if (reinicio == 2 || c.esperado.isEmpty()) {
                EXPECT_EQ(cancelamentos + confirmacoes, 0) << lidas.toStdString();
            } else if (c.esperado.contains(QStringLiteral("(34)"))) {
                // the cancellation, and its own confirmation
                EXPECT_EQ(cancelamentos, 1) << lidas.toStdString();
                EXPECT_EQ(confirmacoes, 1) << lidas.toStdString();
            } else {
                EXPECT_EQ(confirmacoes, 1) << lidas.toStdString();
                EXPECT_TRUE(lidas.contains(c.esperado)) << lidas.toStdString();
            }
            EXPECT_EQ(QDir(p.pasta() + QStringLiteral("tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files),
                      QStringList());
        }
    }
}

TEST(PayGoCliente, SettingsAdministrativeCodesAndCancellation)
{
    struct Endereco {
        const char* servidor;
        const char* ip;
        const char* porta;
    };
    for (const Endereco& e : {Endereco{"10.0.0.5:17502", "10.0.0.5", "17502"}, Endereco{"10.0.0.5", "10.0.0.5", ""}}) {
        SCOPED_TRACE(e.servidor);
        Programa p;
        Caixa caixa(p);
        caixa.tef.DadosTerminal.EnderecoServidor = QString::fromLatin1(e.servidor);
        caixa.tef.DadosTerminal.PortaPinPad = QStringLiteral("COM4");
        caixa.tef.DadosTerminal.CodTerminal = QStringLiteral("PDV-01");
        caixa.iniciar();
        EXPECT_EQ(caixa.api().EnderecoIP, QString::fromLatin1(e.ip));
        EXPECT_EQ(caixa.api().PortaTCP, QString::fromLatin1(e.porta));
        EXPECT_EQ(caixa.api().PortaPinPad, 4);
        EXPECT_EQ(caixa.api().PontoCaptura(), QStringLiteral("01"));
        auto& cliente = static_cast<TZUDaTEFAPIClassPayGoWeb&>(caixa.tef.TEF());
        cliente.setDiretorioTrabalho(QString());
        EXPECT_EQ(erroDe([&] { cliente.setDiretorioTrabalho(QStringLiteral("/outra")); }),
                  QStringLiteral("TZUDaTEFAPIClassPayGoWeb.DiretorioTrabalho não pode ser modificado após TEF Inicializado"));
    }

    Programa p;
    Caixa caixa(p);
    caixa.iniciar();
    for (const auto& [codigo, operacao] : {std::pair{"255", 255}, std::pair{"256", 32}, std::pair{"abc", 32}}) {
        p.limparChamadas();
        (void)caixa.tef.EfetuarAdministrativa(QString::fromLatin1(codigo), QStringLiteral("ADM"));
        EXPECT_TRUE(p.lidas().contains(QStringLiteral("PW_iNewTransac(%1);").arg(operacao))) << codigo;
    }

    // Without a pending transaction from the host, the last response must name one.
    EXPECT_EQ(erroDe([&] { caixa.tef.ResolverTransacaoPendente(TZUDaTEFStatusTransacao::tefstsSucessoManual); }),
              QStringLiteral("Não há transação Pendente"));

    // Cancelling a stored charge sends what the host stored with it.
    aprovar(p);
    p.info(pw::INFO_CARDTYPE, "1");
    p.info(pw::INFO_AUTMERCHID, "M77");
    p.info(pw::INFO_FINTYPE, "1");
    ASSERT_TRUE(caixa.pagar("VENDA-3"));
    p.limparChamadas();
    (void)caixa.tef.CancelarTransacao(QStringLiteral("000123"), QStringLiteral("AUT77"),
                                      QDateTime(QDate(2024, 1, 10), QTime(12, 30)), Decimal::parse(u"10.50"),
                                      QStringLiteral("LOC42"), QStringLiteral("REDE"));
    const QString lidas = p.lidas();
    for (const char* s : {"(88,000123)", "(87,100124)", "(115,123000)", "(96,1050)", "(98,AUT77)", "(254,AUT77)",
                          "(120,LOC42)", "(114,42)", "(41,1)", "(54,LOJA1)", "(56,M77)", "(59,1)", "(53,REDE)"})
        EXPECT_TRUE(lidas.contains(QStringLiteral("PW_iAddParam") + QString::fromLatin1(s))) << s;
}
