// Bradesco's boleto API client against the fake bank, in both modes: with the shop's
// certificate, and with requests signed by the shop's key (the fake checks each signature with
// the public key); the bodies, the tokens, the refusals and the replies.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Bradesco.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::platform::Decimal;
using kiv::platform::crypto::DigestAlgorithm;

namespace {

const QString kCliente = QStringLiteral("brad-cli-7");
const QString kSegredo = QStringLiteral("brad&segr=do");
const QByteArray kTokenAssinatura = "/auth/server/v1.1/token";
const QByteArray kTokenCertificado = "/auth/server-mtls/v2/token";
const QByteArray kRegistroAssinado = "/v1/boleto-hibrido/registrar-boleto";
const QByteArray kRegistroSimples = "/boleto/cobranca-registro/v1/cobranca";
const QByteArray kRegistroHibrido = "/boleto-hibrido/cobranca-registro/v1/gerarBoleto";
const QByteArray kDetalhe = "/boleto/cobranca-consulta/v1/consultar";
// Bar patterns of "0001", as the bank sends the barcode.
const QByteArray kRegistrado =
    R"({"ctitloCobrCdent":"00000000123","codBarras10":"<nnWWnNnwwN>","linhaDig10":"23790.12345 60000.000012",)"
    R"("codStatus10":"1","snumero10":"DOC-9","dataReg10":"05062024","dataEmis10":"5062024","dataVencto10":"15062024",)"
    R"("valMoeda10":15000,"iconcPgtoSpi":"tx-1","wqrcdPdraoMercd":"000201brad"})";

// The text the bank signs, rebuilt from what arrived, and checked with the shop's public key.
bool assinaturaValida(const RecordedRequest& r)
{
    const QByteArray token = r.header("Authorization").mid(7);
    const QByteArray texto = r.method + '\n' + r.path + "\n\n" + r.body.trimmed() + '\n' + token + '\n'
                             + r.header("X-Brad-Nonce") + '\n' + r.header("X-Brad-Timestamp") + "\nSHA256";
    const QByteArray assinatura = QByteArray::fromBase64(r.header("X-Brad-Signature"), QByteArray::Base64UrlEncoding);
    return FakeBankApi::certificadoLoja().certificate.verify(DigestAlgorithm::Sha256, texto, assinatura);
}

class BoletoWSBradesco : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBradesco);
        kiv::finance::boleto::testing::PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsHomologacao, QStringLiteral("bradesco.log"));
        TZUDaWebService& ws = b.Configuracoes().WebService;
        ws.TimeOut = 1500;
        ws.Operacao = TOperacao::tpInclui;
        QFile chave(pasta.filePath(QStringLiteral("loja.key")));
        ASSERT_TRUE(chave.open(QIODevice::WriteOnly));
        chave.write(FakeBankApi::certificadoLoja().keyPem());
        chave.close();
        ws.setArquivoKEY(chave.fileName());
        TZUDaCedente& c = b.Cedente();
        c.setCNPJCPF(QStringLiteral("12.345.678/0001-95"));
        c.TipoInscricao = TZUDaPessoa::pJuridica;
        c.setAgencia(QStringLiteral("4401"));
        c.setConta(QStringLiteral("00876"));
        c.CodigoCedente = QStringLiteral("4401876");
        c.Modalidade = QStringLiteral("09");
        c.CedenteWS.ClientID = kCliente;
        c.CedenteWS.ClientSecret = kSegredo;
        c.CedenteWS.KeyUser = QStringLiteral("USUARIO01");
        fake.rotaToken(kTokenAssinatura);
        fake.rotaToken(kTokenCertificado);
        fake.rotaToken("/auth/server/v1.2/token");
        fake.aceitarCliente(kCliente, kSegredo);
    }
    void TearDown() override
    {
        QFile f(pasta.filePath(QStringLiteral("bradesco.log")));
        const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        QStringList segredos{kSegredo, QString::fromLatin1(QUrl::toPercentEncoding(kSegredo)),
                             QString::fromLatin1(QByteArray((kCliente + QLatin1Char(':') + kSegredo).toUtf8()).toBase64()),
                             QString::fromLatin1(FakeBankApi::certificadoLoja().keyPem().mid(40, 40))};
        segredos << fake.tokensEmitidos();
        // The signed assertion of a token request gets a token: as secret as the token.
        for (const RecordedRequest& r : fake.pedidos())
            if (r.path.startsWith("/auth/server/"))
                segredos << QUrlQuery(QString::fromUtf8(r.body)).queryItemValue(QStringLiteral("assertion"), QUrl::FullyEncoded);
        for (const QString& s : segredos)
            EXPECT_FALSE(log.contains(s)) << s.toStdString();
    }
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("09");
        t.NossoNumero = QStringLiteral("00000000123");
        t.NumeroDocumento = QStringLiteral("DOC-9");
        t.DataDocumento = QDate(2024, 6, 5);
        t.setVencimento(QDate(2024, 6, 15));
        t.setValorDocumento(Decimal::parse(u"150.00"));
        TZUDaSacado& s = t.Sacado;
        s.Pessoa = TZUDaPessoa::pFisica;
        s.NomeSacado = QStringLiteral("JOÃO PAGADOR");
        s.CNPJCPF = QStringLiteral("123.456.789-09");
        s.Logradouro = QStringLiteral("RUA B");
        s.Numero = QStringLiteral("20");
        s.Bairro = QStringLiteral("CENTRO");
        s.Cidade = QStringLiteral("OSASCO");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("06010-000");
        return t;
    }
    void modoCertificado()
    {
        TZUDaWebService& ws = b.Configuracoes().WebService;
        ws.UseCertificateHTTP = true;
        ws.setDadosPFX(FakeBankApi::certificadoLoja().pfx("senha-pfx"));
        ws.setSenha("senha-pfx");
    }
    QString corpo() { return kiv::finance::boleto::testing::CorpoDoEscritor(b, TZUDaTipoCobranca::cobBradesco); }
    bool enviar()
    {
        TBoletoWS ws(b);
        return ws.Enviar();
    }
    QList<RecordedRequest> pedidosBanco() const
    {
        QList<RecordedRequest> r;
        for (const RecordedRequest& p : fake.pedidos())
            if (!p.path.startsWith("/auth/"))
                r << p;
        return r;
    }
    TZUDaBoletoRetornoWS& retorno() { return b.ListadeBoletos().Objects(0).RetornoWeb; }

    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
};

TEST_F(BoletoWSBradesco, AssinaturaRegistroSimplesETokenJwt)
{
    TZUDaTitulo& t = titulo();
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.05");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
    t.DataMoraJuros = QDate(2024, 6, 16);
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    t.DataMulta = QDate(2024, 6, 16);
    t.TipoDesconto2 = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    fake.responder("POST", kRegistroAssinado, FakeBankApi::json(200, kRegistrado));
    ASSERT_TRUE(enviar());

    const QList<RecordedRequest> token = fake.pedidos("POST", kTokenAssinatura);
    ASSERT_EQ(token.size(), 1);
    EXPECT_EQ(token[0].header("Accept-Charset"), "UTF-8");
    EXPECT_EQ(token[0].header("Accept-Encoding"), "gzip, deflate, br");
    const QUrlQuery form(QString::fromUtf8(token[0].body));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("grant_type"), QUrl::FullyDecoded),
              QStringLiteral("urn:ietf:params:oauth:grant-type:jwt-bearer"));
    const QList<QByteArray> jwt = form.queryItemValue(QStringLiteral("assertion"), QUrl::FullyDecoded).toLatin1().split('.');
    ASSERT_EQ(jwt.size(), 3);
    EXPECT_TRUE(FakeBankApi::certificadoLoja().certificate.verify(
        DigestAlgorithm::Sha256, jwt[0] + '.' + jwt[1], QByteArray::fromBase64(jwt[2], QByteArray::Base64UrlEncoding)));
    const QByteArray claims = QByteArray::fromBase64(jwt[1], QByteArray::Base64UrlEncoding);
    const QRegularExpression formaClaims(
        QStringLiteral(R"(^\{"aud":"https://proxy\.api\.prebanco\.com\.br/auth/server/v1\.1/token","sub":"brad-cli-7",)"
                       R"("iat":(\d+),"exp":(\d+),"jti":(\d+)000,"ver":"1\.1"\}$)"));
    const auto m = formaClaims.match(QString::fromUtf8(claims));
    ASSERT_TRUE(m.hasMatch()) << claims.toStdString();
    EXPECT_EQ(m.captured(2).toLongLong() - m.captured(1).toLongLong(), 7200);

    const QList<RecordedRequest> p = pedidosBanco();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].method, "POST");
    EXPECT_EQ(p[0].path, kRegistroAssinado) << "the signed path of a plain title is the hybrid one";
    EXPECT_EQ(p[0].header("Accept"), "*/*");
    EXPECT_EQ(p[0].header("Content-Type"), "application/json");
    EXPECT_EQ(p[0].header("X-Brad-Algorithm"), "SHA256");
    EXPECT_EQ(p[0].header("acess-token"), kCliente.toUtf8());
    EXPECT_EQ(p[0].header("cpf-cnpj"), "12345678000195");
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)"))
                    .match(QString::fromLatin1(p[0].header("X-Brad-Timestamp")))
                    .hasMatch());
    EXPECT_TRUE(p[0].header("X-Brad-Nonce").endsWith("000"));
    EXPECT_TRUE(assinaturaValida(p[0]));
    EXPECT_EQ(p[0].body,
              R"({"nuCPFCNPJ":"12345678","filialCPFCNPJ":"0001","ctrlCPFCNPJ":"95","idProduto":"09",)"
              R"("nuNegociacao":"440100000000000876","nuTitulo":"00000000123","nuCliente":"DOC-9",)"
              R"("dtEmissaoTitulo":"05.06.2024","dtVencimentoTitulo":"15.06.2024","tpVencimento":0,"vlNominalTitulo":15000,)"
              R"("cdEspecieTitulo":2,"controleParticipante":"DOC-9","vlJurosc":5,"qtdeDiasJuros":1,"percentualJuros":0,)"
              R"("percentualMulta":2,"vlMulta":0,"qtdeDiasMulta":1,"percentualDesconto1":0,"vlDesconto1":0,)"
              R"("dataLimiteDesconto1":"","percentualDesconto2":0,"vlDesconto2":0,"dataLimiteDesconto2":"",)"
              R"("percentualDesconto3":0,"vlDesconto3":0,"dataLimiteDesconto3":"","vlAbatimento":0,"vlIOF":0,)"
              R"("nomePagador":"JOAO PAGADOR","logradouroPagador":"RUA B 20","nuLogradouroPagador":"20","cepPagador":"06010",)"
              R"("complementoCepPagador":"000","bairroPagador":"CENTRO","municipioPagador":"OSASCO","ufPagador":"SP",)"
              R"("cdIndCpfcnpjPagador":"1","nuCpfcnpjPagador":"12345678909","nomeSacadorAvalista":"",)"
              R"("logradouroSacadorAvalista":" ","cepSacadorAvalista":"","complementoCepSacadorAvalista":"",)"
              R"("bairroSacadorAvalista":"","municipioSacadorAvalista":"","ufSacadorAvalista":"",)"
              R"("cdIndCpfcnpjSacadorAvalista":"1","nuCpfcnpjSacadorAvalista":"","endEletronicoSacadorAvalista":""})");
    EXPECT_EQ(t.CodigoMora, QStringLiteral("1"));

    // The reply of signature mode: dates as received, the amount itself.
    const TZUDaBoletoTituloRet& r = retorno().DadosRet.TituloRet;
    EXPECT_EQ(r.CodBarras, QStringLiteral("0001"));
    EXPECT_EQ(r.LinhaDig, QStringLiteral("237901234560000000012"));
    EXPECT_EQ(r.ValorDocumento, Decimal::parse(u"15000"));
    EXPECT_EQ(r.TxId, QStringLiteral("tx-1"));
    EXPECT_EQ(r.EMV, QStringLiteral("000201brad"));
}

TEST_F(BoletoWSBradesco, ModoCertificadoHibridoComCertificadoDaLoja)
{
    modoCertificado();
    b.Cedente().CedenteWS.IndicadorPix = true;
    TZUDaTitulo& t = titulo();
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("AVAL");
    t.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pOutras;
    fake.responder("POST", kRegistroHibrido, FakeBankApi::json(200, kRegistrado));
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> token = fake.pedidos("POST", kTokenCertificado);
    ASSERT_EQ(token.size(), 1);
    EXPECT_EQ(token[0].body, "grant_type=client_credentials&client_id=brad-cli-7&client_secret=brad%26segr%3Ddo");
    const RecordedRequest p = pedidosBanco().last();
    EXPECT_EQ(p.path, kRegistroHibrido);
    EXPECT_EQ(p.clientCertificateDer, FakeBankApi::certificadoLoja().certificate.der());
    EXPECT_EQ(p.header("Accept-Encoding"), "gzip, deflate, compress");
    EXPECT_TRUE(p.header("X-Brad-Signature").isEmpty()) << "certificate mode signs nothing";
    const QString corpo = QString::fromUtf8(p.body);
    const QStringList trechos{
        R"({"registrarTitulo":1,"codUsuario":"USUARIO01","nroCpfCnpjBenef":"12345678","filCpfCnpjBenef":"0001","digCpfCnpjBenef":"95",)",
        R"("cidtfdProdCobr":"9","cnegocCobr":"440100000000000876","codigoBanco":237,)",
        R"("vnmnalTitloCobr":15000,"qmoedaNegocTitlo":0,"cespceTitloCobr":2,)",
        R"("ctpoProteTitlo":0,"ctpoPrzProte":0,)",
        R"("cformaEmisPplta":"02","cindcdPgtoParcial":"N","qtdePgtoParcial":0,"filler1":"","codNegativacao":0,"diasNegativacao":0,)"
        R"("ptxJuroVcto":0,"vdiaJuroMora":0,"qdiaInicJuro":0,"pmultaAplicVcto":0,)",
        R"("ctpoPrzCobr":"00","pdescBonifPgto":"","vdescBonifPgto":"","dlimBonifPgto":"",)",
        R"("isacdrAvalsTitlo":"AVAL","nroCpfCnpjSacdr":"0","ccepSacdrTitlo":"0","ccomplCepSacdr":"0","elogdrSacdrAvals":"",)"
        R"("enroLogdrSacdr":"0","ecomplLogdrSacdr":"","ebairoLogdrSacdr":"","imunSacdrAvals":"","csglUfSacdr":"",)"
        R"("indCpfCnpjSacdr":"0","renderEletrSacdr":"","cdddFoneSacdr":"0","cfoneSacdrTitlo":"0","filler3":0,)",
        R"("wqrcdPdraoMercd":"","validadeAposVencimento":"","filler4":"","idLoc":""})"};
    for (const QString& trecho : trechos)
        EXPECT_TRUE(corpo.contains(trecho)) << trecho.toStdString() << "\n" << corpo.toStdString();
    // Certificate mode: the amount in cents, dates as DDMMYYYY (a day without its zero too).
    const TZUDaBoletoTituloRet& r = retorno().DadosRet.TituloRet;
    EXPECT_EQ(r.ValorDocumento, Decimal::parse(u"150"));
    EXPECT_EQ(r.DataDocumento, QDate(2024, 6, 5));
    EXPECT_EQ(r.Vencimento, QDate(2024, 6, 15));

    // Negativation and protest terms of the hybrid form.
    t.setDataNegativacao(QDate(2024, 6, 19));
    EXPECT_EQ(mensagemDe([&] { (void)this->corpo(); }), QStringLiteral("Erro quantidade de dias para negativação. (mínimo de 5 dias)."));
    t.setDataNegativacao(QDate());
    t.setDataProtesto(QDate(2024, 6, 15));
    EXPECT_TRUE(this->corpo().contains(QStringLiteral(R"("ctpoProteTitlo":1,"ctpoPrzProte":0,)")));
    t.Sacado.SacadoAvalista.Fone = QStringLiteral("(11) 98765-4321");
    EXPECT_TRUE(this->corpo().contains(QStringLiteral(R"("cdddFoneSacdr":"119","cfoneSacdrTitlo":"11987654321")")));
}

TEST_F(BoletoWSBradesco, OperacoesCaminhoECorpo)
{
    modoCertificado();
    TZUDaTitulo& t = titulo();
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.Filtro.dataMovimento.DataInicio = QDate(2024, 6, 1);
    ws.Filtro.dataMovimento.DataFinal = QDate(2024, 6, 30);
    const char* documento = R"("cpfCnpj":{"cpfCnpj":"12345678","filial":"0001","controle":"95"},"produto":"9","negociacao":"44010000876")";
    const struct {
        TOperacao op;
        TZUDaTipoOcorrencia ocorrencia;
        bool pix;
        const char* metodo;
        const char* caminho;
        QString corpo;
    } casos[] = {
        {TOperacao::tpBaixa, {}, false, "POST", "/boleto/cobranca-baixa/v1/baixar",
         QStringLiteral("{%1,\"nossoNumero\":\"00000000123\",\"sequencia\":\"0\",\"codigoBaixa\":\"57\"}").arg(documento)},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaAlterarVencimento, false, "PATCH", "/boleto/cobranca-altera/v1/alterar",
         R"([{"numeroContrato":"4401876","modalidade":"09","nossoNumero":"09000000001239","dataVencimento":"15.06.2024"}])"},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaBaixar, false, "PATCH", "/boleto/cobranca-baixa/v1/baixar",
         R"([{"numeroContrato":"4401876","modalidade":"09","nossoNumero":"09000000001239","seuNumero":"DOC-9"}])"},
        {TOperacao::tpConsultaDetalhe, {}, false, "POST", "/boleto/cobranca-consulta/v1/consultar",
         QStringLiteral("{%1,\"nossoNumero\":\"00000000123\",\"sequencia\":\"0\",\"status\":0}").arg(documento)},
        {TOperacao::tpConsultaDetalhe, {}, true, "POST", "/boleto-hibrido/cobranca-consulta-titulo/v1/consultar",
         R"({"contaProduto":"44010000876","controleCpfCnpjUsuario":"95","cpfCnpjUsuario":"12345678","filialCnpjUsuario":"0001",)"
         R"("idProduto":"9","nomePersonalizado":"","nossoNumero":"00000000123","seqTitulo":"0","status":0})"},
        {TOperacao::tpConsulta, {}, true, "POST", "/boleto-hibrido/cobranca-lista/v1/listar",
         QStringLiteral("{%1,\"dataMovimentoDe\":0,\"dataMovimentoAte\":0,\"dataPagamentoDe\":\"01062024\",\"dataPagamentoAte\":"
                        "\"30062024\",\"origemPagamento\":0,\"valorTituloDe\":0,\"valorTituloAte\":0,\"paginaAnterior\":0}")
             .arg(documento)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        ws.Operacao = c.op;
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        b.Cedente().CedenteWS.IndicadorPix = c.pix;
        fake.responder(c.metodo, c.caminho, FakeBankApi::json(200, "{}"));
        enviar();
        const RecordedRequest p = pedidosBanco().last();
        EXPECT_EQ(p.method, c.metodo);
        EXPECT_EQ(p.path, c.caminho);
        EXPECT_EQ(QString::fromUtf8(p.body).toStdString(), c.corpo.toStdString());
    }
}

TEST_F(BoletoWSBradesco, AlteracaoAssinadaSobreOCaminhoEOCorpoDaAlteracao)
{
    TZUDaTitulo& t = titulo();
    b.Configuracoes().WebService.Operacao = TOperacao::tpAltera;
    t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaAlterarVencimento;
    fake.responder("PATCH", "/v1/boleto/alterar-titulo", FakeBankApi::json(200, "{}"));
    enviar();
    const RecordedRequest p = pedidosBanco().last();
    EXPECT_EQ(p.path, "/v1/boleto/alterar-titulo");
    EXPECT_TRUE(p.body.startsWith("[{\"numeroContrato\""));
    EXPECT_TRUE(assinaturaValida(p));
}

TEST_F(BoletoWSBradesco, RecusasAntesDeQualquerEnvio)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    const struct {
        std::function<void(TZUDaTitulo&)> preparar;
        const char* mensagem;
    } casos[] = {
        {[&](TZUDaTitulo&) { ws.Operacao = TOperacao::tpPIXCriar; },
         "TBoletoW_BradescoOperação PIX_CRIAR nao Implementado para este Banco"},
        {[&](TZUDaTitulo& t) {
             ws.Operacao = TOperacao::tpAltera;
             t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaProtestar;
         },
         "Tipo de ocorrência não suportado para alteração."},
        {[&](TZUDaTitulo&) { ws.Operacao = TOperacao::tpConsulta; },
         "TpConsulta implementada para Boletos com QrCode, credenciais do Portal Desenv."},
        {[&](TZUDaTitulo& t) {
             modoCertificado();
             t.CodigoNegativacao = TZUDaCodigoNegativacao::cnProtestarCorrido;
         },
         "Data de protesto não foi informada"},
        {[&](TZUDaTitulo& t) {
             modoCertificado();
             t.CodigoNegativacao = TZUDaCodigoNegativacao::cnNegativarUteis;
         },
         "Negativar não permite dias uteis"},
        {[&](TZUDaTitulo&) {
             b.Cedente().CedenteWS.IndicadorPix = true;
             b.Cedente().CedenteWS.KeyUser.clear();
         },
         "TBoletoW_Bradesco Obrigatório informar o código do usuário (KeyUser)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ws.Operacao = TOperacao::tpInclui;
        ws.UseCertificateHTTP = false;
        b.Cedente().CedenteWS.IndicadorPix = false;
        b.Cedente().CedenteWS.KeyUser = QStringLiteral("USUARIO01");
        b.ListadeBoletos().Clear();
        c.preparar(titulo());
        EXPECT_EQ(mensagemDe([&] { enviar(); }), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(fake.pedidos().isEmpty()) << "nothing is sent, not even the token request";
    }
}

TEST_F(BoletoWSBradesco, TokenRecusadoFalhaOEnvioNosDoisModos)
{
    titulo();
    const struct {
        bool certificado;
        QByteArray corpo;
        const char* mensagem;
    } casos[] = {
        {false, R"({"token_type":"Bearer"})", "TBoletoW_BradescoErro ao gerar token de Autenticação: "},
        {true, R"({"error_description":"negado"})", "Falha na Autenticação: HTTP_Code=401 Erro=negado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        if (c.certificado)
            modoCertificado();
        fake.roteiroToken(FakeBankApi::json(c.certificado ? 401 : 200, c.corpo));
        EXPECT_EQ(mensagemDe([&] { enviar(); }), QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(pedidosBanco().isEmpty());
}

TEST_F(BoletoWSBradesco, TempoEsgotadoConsultaAntesDeRegistrarDeNovo)
{
    modoCertificado();
    titulo();
    fake.demorar("POST", kRegistroSimples, 3000);
    fake.responder("POST", kDetalhe, FakeBankApi::json(200, R"({"titulo":{"codStatus":1,"codBarras":"<nnWWnNnwwN>",)"
                                                             R"("linhaDig":"2379.0001","valMoeda":15000,"dataVencto":"15062024"}})"));
    EXPECT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos("POST", kRegistroSimples).size(), 1) << "registered once";
    ASSERT_EQ(fake.pedidos("POST", kDetalhe).size(), 1);
    const TZUDaBoletoTituloRet& r = retorno().DadosRet.TituloRet;
    EXPECT_EQ(r.LinhaDig, QStringLiteral("23790001"));
    EXPECT_EQ(r.EstadoTituloCobranca, QStringLiteral("A VENCER / VENCIDO"));
    EXPECT_EQ(r.ValorDocumento, Decimal::parse(u"150"));
}

TEST_F(BoletoWSBradesco, RejeicoesEDetalhes)
{
    modoCertificado();
    titulo();
    int status = 400;
    QByteArray resposta;
    fake.responder("POST", kRegistroSimples, [&](const RecordedRequest&) { return FakeBankApi::json(status, resposta); });
    const struct {
        QByteArray corpo;
        QStringList rejeicoes;
    } casos[] = {
        {R"({"code":"E1","message":"invalido","details":[]})", {"E1|invalido"}},
        {R"({"code":"E1","message":"x","details":[{"name":"dtVenc","value":"data"},{"name":"nuTitulo","value":"dup"}]})",
         {"dtVenc|data", "nuTitulo|dup"}},
    };
    for (const auto& c : casos) {
        resposta = c.corpo;
        EXPECT_FALSE(enviar());
        QStringList lidas;
        for (int i = 0; i < retorno().ListaRejeicao().Count(); ++i)
            lidas << retorno().ListaRejeicao().Objects(i).Codigo + QLatin1Char('|') + retorno().ListaRejeicao().Objects(i).Mensagem;
        EXPECT_EQ(lidas, c.rejeicoes);
        b.ListadeBoletos().Clear();
        titulo();
    }
    // A write-off code of 51 or more replaces the status; a lower one keeps it.
    b.Configuracoes().WebService.Operacao = TOperacao::tpConsultaDetalhe;
    fake.responder("POST", kDetalhe, [&](const RecordedRequest&) { return FakeBankApi::json(200, resposta); });
    const struct {
        int codigo;
        const char* estado;
        QDate baixa;
    } baixas[] = {{50, "A VENCER / VENCIDO", QDate()}, {61, "PAGO", QDate(2024, 6, 20)}, {69, "COBRADO - POR BAIXA MANUAL - PAGO EM CARTORIO", QDate(2024, 6, 20)}};
    for (const auto& c : baixas) {
        SCOPED_TRACE(c.codigo);
        resposta = QStringLiteral(R"({"titulo":{"codStatus":1,"baixa":{"codigo":%1,"data":"20062024"}}})").arg(c.codigo).toUtf8();
        enviar();
        EXPECT_EQ(retorno().DadosRet.TituloRet.EstadoTituloCobranca, QString::fromUtf8(c.estado));
        EXPECT_EQ(retorno().DadosRet.TituloRet.DataBaixa, c.baixa);
        b.ListadeBoletos().Clear();
        titulo();
    }
}

TEST_F(BoletoWSBradesco, ListaDePagos)
{
    modoCertificado();
    b.Cedente().CedenteWS.IndicadorPix = true;
    titulo();
    b.Configuracoes().WebService.Operacao = TOperacao::tpConsulta;
    fake.responder("POST", "/boleto-hibrido/cobranca-lista/v1/listar",
                   FakeBankApi::json(200, R"({"indMaisPagina":"S","titulos":[)"
                                          R"({"nossoNumero":"1","valorTitulo":15000,"valorPagamento":15050,"dataPagamento":"20062024",)"
                                          R"("codigoFormaCredito":3,"descricaoOrigemPagamento":"PIX"},)"
                                          R"({"nossoNumero":"2","valorPagamento":0},{"nossoNumero":"3"}]})"));
    enviar();
    const TListaZUDaBoletoRetornoWS& lista = b.ListaConsultaRetornoWeb();
    ASSERT_EQ(lista.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lista.Objects(i).indicadorContinuidade);
    const TZUDaBoletoTituloRet& a = lista.Objects(0).DadosRet.TituloRet;
    EXPECT_EQ(a.ValorPago, Decimal::parse(u"150.50"));
    EXPECT_EQ(a.DataBaixa, QDate(2024, 6, 20));
    EXPECT_EQ(a.CodigoEstadoTituloCobranca, QStringLiteral("3"));
    EXPECT_EQ(a.EstadoTituloCobranca, QStringLiteral("DISP MEIO ELETRONICO - PIX"));
    EXPECT_TRUE(lista.Objects(1).DadosRet.TituloRet.CodigoEstadoTituloCobranca.isEmpty());
    EXPECT_FALSE(lista.Objects(1).DadosRet.TituloRet.DataBaixa.isValid());
}

TEST_F(BoletoWSBradesco, EspecieAgenciaContaEJurosIsentos)
{
    TZUDaTitulo& t = titulo();
    TBoletoWS ws(b);
    ws.SelecionarBanco(TZUDaTipoCobranca::cobBradesco);
    auto* w = dynamic_cast<TBoletoW_Bradesco*>(ws.Escritor());
    ASSERT_NE(w, nullptr);
    w->FTitulo = &t;
    const struct {
        const char* especie;
        int codigo;
    } especies[] = {{"dm", 2}, {"CC", 31}, {"OUT", 99}, {"XX", 0}, {"45", 45}};
    for (const auto& c : especies) {
        t.EspecieDoc = QString::fromLatin1(c.especie);
        EXPECT_EQ(w->EspecieDocumento(), c.codigo) << c.especie;
    }
    EXPECT_EQ(w->AgenciaContaFormatada(11), QStringLiteral("44010000876"));
    b.Cedente().setAgencia(QStringLiteral("123456"));
    b.Cedente().setConta(QStringLiteral("7654321"));
    EXPECT_EQ(w->AgenciaContaFormatada(11), b.Cedente().Agencia() + QStringLiteral("7654321"));
    b.Cedente().setAgencia(QStringLiteral("4401"));
    b.Cedente().setConta(QStringLiteral("00876"));

    // No interest code: the title gets "3" and every interest key is zero.
    t.EspecieDoc = QStringLiteral("DM");
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
    EXPECT_TRUE(corpo().contains(QStringLiteral(R"("percentualJuros":0,"vlJurosc":0,"qtdeDiasJuros":0,)")));
    EXPECT_EQ(t.CodigoMora, QStringLiteral("3"));
    // A fixed fine in cents, days from the interest date when the fine has none.
    t.PercentualMulta = kiv::platform::Decimal::parse(u"3.5");
    t.MultaValorFixo = true;
    t.DataMoraJuros = QDate(2024, 6, 18);
    EXPECT_TRUE(corpo().contains(QStringLiteral(R"("percentualMulta":0,"vlMulta":350,"qtdeDiasMulta":3,)")));
    // A discount in value: the amount and the due date in every slot whose kind grants one.
    t.ValorDesconto = Decimal::parse(u"5.5");
    t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    t.TipoDesconto3 = TZUDaTipoDesconto::tdPercentualAteDataInformada;
    EXPECT_TRUE(corpo().contains(QStringLiteral(
        R"("percentualDesconto1":0,"vlDesconto1":5.5,"dataLimiteDesconto1":"15.06.2024","percentualDesconto2":0,"vlDesconto2":0,)"
        R"("dataLimiteDesconto2":"","percentualDesconto3":5.5,"vlDesconto3":0,"dataLimiteDesconto3":"15.06.2024",)")));
}

TEST_F(BoletoWSBradesco, HibridoAssinadoEDatasDoModoAssinatura)
{
    b.Cedente().CedenteWS.IndicadorPix = true;
    titulo().setDataNegativacao(QDate(2024, 6, 16));
    fake.responder("POST", kRegistroAssinado,
                   FakeBankApi::json(200, R"({"dataEmis10":"2024-06-05","dataVencto10":"sem data","valMoeda10":"150.00"})"));
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos("POST", "/auth/server/v1.2/token").size(), 1) << "homologação with PIX uses version 1.2";
    const RecordedRequest p = pedidosBanco().last();
    EXPECT_TRUE(assinaturaValida(p));
    const QString corpo = QString::fromUtf8(p.body);
    // Signature mode: numbers where certificate mode writes texts, and no negativation or protest group.
    for (const char* trecho : {R"("cformaEmisPplta":2,)", R"("pdescBonifPgto":0,"vdescBonifPgto":0,)", R"("filler3":"",)",
                               R"("filler4":""})"})
        EXPECT_TRUE(corpo.contains(QString::fromLatin1(trecho))) << trecho << "\n" << corpo.toStdString();
    EXPECT_FALSE(corpo.contains(QStringLiteral("codNegativacao")));
    const TZUDaBoletoTituloRet& r = retorno().DadosRet.TituloRet;
    EXPECT_EQ(r.DataDocumento, QDate(2024, 6, 5));
    EXPECT_FALSE(r.Vencimento.isValid());
    EXPECT_EQ(r.ValorDocumento, Decimal::parse(u"150"));
}

} // namespace
