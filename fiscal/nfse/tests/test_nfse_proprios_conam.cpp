// Conam against the local municipal server: the batch of RPS registers with its trailer and its login, the
// register's rules, the queries by protocol, the print link, the cancellation and the town's messages.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The version given here comes back in the login of the print link request, where
// LinkECancelamento expects "4.00".
const Cidade kConam{.nome = "Conam", .provedor = "Conam", .classe = "TZUDaNFSeProviderConam", .extra = QStringLiteral("Versao=4.00")};

// Builds the element that the town returns for an operation, without the SOAP envelope. The three
// values go in with a single arg call, so a "%1" inside the content would not be replaced again.
// The content is inserted as it stands: callers escape what needs it.
QString resposta(const char* operacao, const char* saida, const QString& conteudo)
{
    return QStringLiteral("<ws_nfe.%1Response xmlns=\"NFe\"><%2>%3</%2></ws_nfe.%1Response>")
        .arg(QLatin1String(operacao), QLatin1String(saida), conteudo);
}
// Escapes both values itself, so callers pass plain text such as "CNPJ <inválido>"; escaping it
// beforehand would show the entities in the error read back.
QString mensagem(const QString& id, const QString& texto)
{
    return QStringLiteral("<Message><Id>%1</Id><Description>%2</Description></Message>").arg(id.toHtmlEscaped(), texto.toHtmlEscaped());
}

// Fixture that builds the notes and reads back what they became. registro parses the XML of one
// note without sending it, pedido parses the last message the server received. Both keep the
// parsed document in the same member, and the next call of either replaces it, so finish with one
// node before asking for another.
class Conam : public CidadeTeste {
protected:
    void SetUp() override { escolher(kConam); }
    // The day belongs to March 2025 and fills both dates, so a test can put notes in the batch out
    // of date order. The country code is the same for the customer and for the place of service;
    // the cases about a place abroad overwrite it.
    TNotaFiscal& nota(const QString& numero, int dia = 5)
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        r.DataEmissao = QDateTime(QDate(2025, 3, dia), QTime(10, 0));
        r.DataEmissaoRps = r.DataEmissao;
        r.Tomador.Endereco.CodigoPais = 1058;
        r.Servico.Endereco.CodigoPais = 1058;
        r.Servico.CodigoCnae.clear();
        r.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
        return n;
    }
    XmlNode registro(TNotaFiscal& n)
    {
        documento = XmlDocument::parse(n.GerarXML());
        return documento.root();
    }
    // last() needs a list that is not empty, so call this only after the service has received at
    // least one request.
    XmlNode pedido(const QString& servico)
    {
        documento = XmlDocument::parse(servidor.pedidos(servico).last().mensagem);
        return documento.root();
    }
};

// The batch: the login, the period of the earliest and latest notes, the regime of the first, each register
// under Reg20 and the trailer's totals with the layout's commas; the protocol and the "accepted" alert read.
TEST_F(Conam, LoteComTrailer)
{
    // The days run 5, 1, 9 so that neither the first nor the last note holds the earliest date:
    // the period can be right only if the whole batch is searched. Services are 1500, 0.5 and the
    // 100 that novaNota leaves in the third.
    nota(QStringLiteral("7"), 5).NFSe().Servico.Valores.ValorServicos = Decimal(1500);
    TNFSe& b = nota(QStringLiteral("8"), 1).NFSe();
    b.Servico.Valores.ValorServicos = Decimal::parse(u"0.5");
    // PIS gets a rate and a value, COFINS only a value. In the trailer this separates the count of
    // tax items, which needs a rate, from the sum of taxes, which does not.
    b.Servico.Valores.AliquotaPis = Decimal::parse(u"0.65");
    b.Servico.Valores.ValorPis = Decimal::parse(u"0.10");
    b.Servico.Valores.ValorCofins = Decimal::parse(u"0.20");
    nota(QStringLiteral("9"), 9);
    // Two messages come back, and neither is an error: "OK" is dropped, while "Arquivo Aceito" is
    // kept as an alert. That is why a single alert is expected below.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("PROCESSARPS", "Sdt_processarpsout",
                                QStringLiteral("<Protocolo>PR-77</Protocolo><Messages>%1%2</Messages>")
                                    .arg(mensagem(QStringLiteral("OK"), QStringLiteral("ok")),
                                         mensagem(QStringLiteral("Arquivo Aceito"), QStringLiteral("Lote aceito & na fila")))));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("PR-77"));
    ASSERT_EQ(r.Alertas.Count(), 1);
    EXPECT_EQ(r.Alertas[0].Descricao, QStringLiteral("Lote aceito & na fila"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_EQ(p.soapAction, "NFeaction/AWS_NFE.PROCESSARPS");
    EXPECT_TRUE(p.contentType.startsWith("text/xml")) << p.contentType.toStdString();
    EXPECT_TRUE(p.corpo.contains("xmlns:nfe=\"NFe\"")) << p.corpo.toStdString();
    const XmlNode op = pedido(QStringLiteral("Recepcionar"));
    // The operation has the namespace prefix in its name, so the elements below it are looked up
    // by local name.
    EXPECT_EQ(op.name(), QStringLiteral("nfe:ws_nfe.PROCESSARPS"));
    const XmlNode in = op.childByLocalName(QStringLiteral("Sdt_processarpsin"));
    EXPECT_EQ(filhos(in), QStringLiteral("Login,SDTRPS"));
    EXPECT_EQ(textoNo(in, "Login/CodigoUsuario"), QString::fromLatin1(kUsuarioTeste));
    // The configured password travels as CodigoContribuinte, not in a field named as a password;
    // the user goes in CodigoUsuario.
    EXPECT_EQ(textoNo(in, "Login/CodigoContribuinte"), QString::fromLatin1(kSenhaTeste));
    const XmlNode sdt = in.childByLocalName(QStringLiteral("SDTRPS"));
    // The comparison covers names and order together, with the header fields first, then the
    // registers and the trailer last.
    EXPECT_EQ(filhos(sdt), QStringLiteral("Ano,Mes,CPFCNPJ,DTIni,DTFin,TipoTrib,Versao,Reg20,Reg90"));
    EXPECT_EQ(textoNo(sdt, "Ano"), QStringLiteral("2025"));
    // The month has two digits here, whereas the print link request sends the same month as "3".
    EXPECT_EQ(textoNo(sdt, "Mes"), QStringLiteral("03"));
    EXPECT_EQ(textoNo(sdt, "DTIni"), QStringLiteral("01/03/2025"));
    EXPECT_EQ(textoNo(sdt, "DTFin"), QStringLiteral("09/03/2025"));
    EXPECT_EQ(textoNo(sdt, "TipoTrib"), QStringLiteral("1"));
    const QList<XmlNode> regs = sdt.childByLocalName(QStringLiteral("Reg20")).childElements();
    ASSERT_EQ(regs.size(), 3);
    EXPECT_EQ(regs[1].name(), QStringLiteral("Reg20Item"));
    // Registers keep the order in which the notes were added: index 1 is RPS 8, although its date
    // is the earliest of the three.
    EXPECT_EQ(textoNo(regs[1], "NumRps"), QStringLiteral("8"));
    EXPECT_EQ(textoNo(regs[0], "VlNFS"), QStringLiteral("1500,00"));
    EXPECT_EQ(textoNo(regs[1], "VlNFS"), QStringLiteral("0,50"));
    EXPECT_EQ(textoNo(regs[0], "DiscrSrv"), QStringLiteral("Conserto & revisao <motor> ]]> \"ok\""));
    const XmlNode t = sdt.childByLocalName(QStringLiteral("Reg90"));
    EXPECT_EQ(filhos(t), QStringLiteral("QtdRegNormal,ValorNFS,ValorISS,ValorDed,ValorIssRetTom,QtdReg30,ValorTributos,QtdReg40,QtdReg50"));
    EXPECT_EQ(textoNo(t, "QtdRegNormal"), QStringLiteral("3"));
    // The sum is 1500 + 0.5 + 100 = 1600.5, with a comma, two decimals and no thousands separator.
    EXPECT_EQ(textoNo(t, "ValorNFS"), QStringLiteral("1600,50"));
    // The test sets no ISS, so the 15,00 is what novaNota put in the three notes; raising the
    // services of the first to 1500 does not recalculate it.
    EXPECT_EQ(textoNo(t, "ValorISS"), QStringLiteral("15,00"));
    // Only PIS of RPS 8 has a rate, hence one item.
    EXPECT_EQ(textoNo(t, "QtdReg30"), QStringLiteral("1"));
    // The sum still takes both taxes, 0.10 + 0.20 = 0.30, and the trailer drops the zero before
    // the comma. The registers do not: the 0.5 above is written "0,50".
    EXPECT_EQ(textoNo(t, "ValorTributos"), QStringLiteral(",30"));
    EXPECT_EQ(textoNo(t, "QtdReg40"), QStringLiteral("0"));
    conferirRpsSalvo(kConam);
    conferirSemSegredos();
}

// The register's rules, case by case.
TEST_F(Conam, Registro)
{
    // A case is a change to a fresh note and the paths expected in its register. A null value
    // means that the element must be absent, an empty one that it must be present without text;
    // the two are different demands of the layout.
    struct Caso {
        const char* nome;
        std::function<void(TNFSe&)> preparar;
        std::vector<std::pair<const char*, const char*>> esperado;
    };
    const std::vector<Caso> casos = {
        {"consumidor",
         [](TNFSe& n) {
             // The word stands in place of a document number. The customer's city and state are
             // then taken from the issuer's address, with the city in capitals and its apostrophe
             // turned into a space, and the postal code and telephone are left empty.
             n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("CONSUMIDOR");
             n.Prestador.Endereco.xMunicipio = QStringLiteral("Pau D'Alho");
             n.Prestador.Endereco.UF = QStringLiteral("PE");
             n.Tomador.Contato.Telefone = QStringLiteral("(31) 8765-4321");
         },
         {{"CpfCnpTom", "CONSUMIDOR"}, {"MunTom", "PAU D ALHO"}, {"SiglaUFTom", "PE"}, {"CepTom", ""}, {"Telefone", ""},
          {"InscricaoMunicipal", ""}}},
        {"exterior",
         [](TNFSe& n) {
             // This word fixes the city as "EXTERIOR" and the state as "EX" and empties the postal
             // code, but unlike the consumer's case the telephone is kept.
             n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("EXTERIOR");
             n.Tomador.Contato.Telefone = QStringLiteral("(31) 8765-4321");
         },
         {{"MunTom", "EXTERIOR"}, {"SiglaUFTom", "EX"}, {"CepTom", ""}, {"Telefone", "87654321"}}},
        {"cpf e telefone",
         [](TNFSe& n) {
             n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("123.456.789-09");
             // The area code is left out along with the punctuation: "(31) 8765-4321" goes as
             // "87654321".
             n.Tomador.Contato.Telefone = QStringLiteral("(31) 8765-4321");
             n.Tomador.Endereco.xMunicipio = QStringLiteral("Belo Horizonte");
         },
         {{"CpfCnpTom", "12345678909"}, {"Telefone", "87654321"}, {"CepTom", "30110000"}, {"MunTom", "BELO HORIZONTE"}}},
        {"sem serie, cupom, retido",
         [](TNFSe& n) {
             // An empty series is not sent empty but as "001". The receipt type changes TipoNFS
             // from "RPS" to "RPC", and the retention turns RetFonte into "SIM".
             n.IdentificacaoRps.Serie.clear();
             n.IdentificacaoRps.Tipo = TTipoRPS::trCupom;
             n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
             n.Servico.Valores.ValorServicos = Decimal::parse(u"4567.5");
         },
         {{"SerRps", "001"}, {"TipoNFS", "RPC"}, {"RetFonte", "SIM"}, {"VlNFS", "4567,50"}, {"DtEmi", "05/03/2025"}}},
        {"normal, taxa sem aliquota",
         [](TNFSe& n) { n.Servico.Valores.ValorPis = Decimal(3); },
         {{"RetFonte", "NAO"}, {"TipoNFS", "RPS"}, {"Reg30", nullptr}, {"Reg40", nullptr}, {"Reg50", nullptr},
          {"Reg60_RTC/gIBSCBS/CST", ""}, {"LogLocPre", nullptr}, {"Email2", nullptr}}},
        {"local no exterior sem outro motivo",
         [](TNFSe& n) { n.Servico.Endereco.CodigoPais = 1600; },
         {{"Reg40", nullptr}}},
        {"local no exterior com desconto, local do prestador, copias",
         [](TNFSe& n) {
             // A place abroad alone writes no Reg40, as the case before this one shows. Together
             // with a discount the register appears, and the discount of 2.5 goes in it as "2,50".
             n.Servico.Endereco.CodigoPais = 1600;
             n.Servico.Endereco.CEP = QStringLiteral("X1");
             n.Servico.Valores.DescontoIncondicionado = Decimal::parse(u"2.5");
             // With this choice the street of the service is written in LogLocPre; the normal case
             // above expects the element to be absent.
             n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
             n.Servico.Endereco.Endereco = QStringLiteral("Av. B");
             // The copies are numbered from 2, so the first, "a@x", goes in Email2 and the second
             // in Email3.
             for (const char* e : {"a@x", "b@x", "c@x"})
                 n.email.New().emailCC = QString::fromLatin1(e);
         },
         {{"Reg40/Reg40Item/SiglaCpoAdc", "DESCINCOND"}, {"Reg40/Reg40Item/ConteudoCpoAdc", "2,50"}, {"LogLocPre", "Av. B"},
          {"Email2", "a@x"}, {"Email3", "b@x"}}},
        {"destinatario de 9 e obra",
         [](TNFSe& n) {
             n.IBSCBS.dest.xNome = QStringLiteral("Dest & Cia");
             // Nine digits are taken as a person's number that lost its leading zeros: it is
             // filled up to 11, "00123456789", with type F.
             n.IBSCBS.dest.CNPJCPF = QStringLiteral("123456789");
             n.IBSCBS.dest.ender.endNac.CEP = QStringLiteral("30110000");
             n.ConstrucaoCivil.nCei = QStringLiteral("CEI-1");
         },
         {{"Reg50/Reg50Item/TipoEnd", "1"}, {"Reg50/Reg50Item/Destinatario/DestTipPes", "F"},
          {"Reg50/Reg50Item/Destinatario/DestCpfCnpj", "00123456789"}, {"Reg50/Reg50Item/Destinatario/DestNome", "Dest & Cia"},
          {"Reg50/Reg50Item/Endereco/EndCEP", "30110000"}}},
        {"destinatario de 13 e NIF",
         [](TNFSe& n) {
             n.IBSCBS.dest.xNome = QStringLiteral("D");
             // Thirteen digits are taken as a company's number and filled up to 14,
             // "01234567890123", with type J.
             n.IBSCBS.dest.CNPJCPF = QStringLiteral("1234567890123");
         },
         {{"Reg50/Reg50Item/Destinatario/DestTipPes", "J"}, {"Reg50/Reg50Item/Destinatario/DestCpfCnpj", "01234567890123"}}},
        {"NIF",
         [](TNFSe& n) {
             n.IBSCBS.dest.xNome = QStringLiteral("D");
             // The NIF has priority over the other number: the type becomes E and the "123" set on
             // the next line must not appear at all.
             n.IBSCBS.dest.NIF = QStringLiteral("NIF-9");
             n.IBSCBS.dest.CNPJCPF = QStringLiteral("123");
         },
         {{"Reg50/Reg50Item/Destinatario/DestTipPes", "E"}, {"Reg50/Reg50Item/Destinatario/DestNIF", "NIF-9"},
          {"Reg50/Reg50Item/Destinatario/DestCpfCnpj", nullptr}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty list and a new note, so that nothing set by one preparar
        // reaches the next.
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = nota(QStringLiteral("7"));
        c.preparar(n.NFSe());
        const XmlNode r = registro(n);
        EXPECT_EQ(r.name(), QStringLiteral("Reg20Item"));
        EXPECT_TRUE(r.childByLocalName(QStringLiteral("Reg60_RTC")));
        // The path goes in the failure message because one case checks several elements, and the
        // trace gives only the case's name.
        for (const auto& [caminho, valor] : c.esperado)
            EXPECT_EQ(textoNo(r, caminho), valor ? QString::fromUtf8(valor) : QStringLiteral("<ausente>")) << caminho;
    }
    // a tax with a rate: its item, its base for PIS
    nfse.NotasFiscais().Clear();
    TNotaFiscal& n = nota(QStringLiteral("7"));
    // PIS gets a rate without setting a value, and income tax gets both. Each of them has its
    // item, while the earlier case with a PIS value and no rate had no Reg30: it is the rate that
    // decides.
    n.NFSe().Servico.Valores.AliquotaPis = Decimal::parse(u"0.65");
    n.NFSe().Servico.Valores.AliquotaIr = Decimal::parse(u"1.5");
    n.NFSe().Servico.Valores.ValorIr = Decimal(15);
    const XmlNode r = registro(n);
    const QList<XmlNode> itens = r.childByLocalName(QStringLiteral("Reg30")).childElements();
    ASSERT_EQ(itens.size(), 2);
    // The PIS item carries the CST and the calculation base; the income tax item leaves both out.
    EXPECT_EQ(filhos(itens[0]), QStringLiteral("TributoSigla,TributoCST,TributoIdRet,TributoBaseCalc,TributoAliquota,TributoValor"));
    EXPECT_EQ(filhos(itens[1]), QStringLiteral("TributoSigla,TributoIdRet,TributoAliquota,TributoValor"));
    EXPECT_EQ(textoNo(itens[1], "TributoValor"), QStringLiteral("15,00"));
    // Generating the register also leaves its number of tax items in the note, so GerarXML is not
    // a plain read.
    EXPECT_EQ(n.NFSe().QtdReg30, 2);
}

// Refused before anything is sent: a batch whose notes differ in the regime the header takes from the first,
// a missing login (the user first, then its code).
TEST_F(Conam, RecusasAntesDeEnviar)
{
    nota(QStringLiteral("7"));
    // The header has a single regime for the whole batch, so the second note would be declared
    // under the regime of the first.
    nota(QStringLiteral("8")).NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));
    // A reference into the live configuration: what is cleared here stays cleared for the calls
    // below until it is set again.
    TEmitenteConfNFSe& e = nfse.Configuracoes().Geral().Emitente;
    e.WSSenha.clear();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X120")});
    // Now both halves of the login are missing, and X119 shows that the user is checked first;
    // with only the password missing the code was X120.
    e.WSUser.clear();
    nfse.ConsultarSituacao(QStringLiteral("PR-1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaSituacao), QStringList{QStringLiteral("X119")});
    // The login is still empty, yet the answer is X101: the protocol is checked before the login.
    nfse.ConsultarSituacao(QString());
    EXPECT_EQ(codigos(nfse.WebService().ConsultaSituacao), QStringList{QStringLiteral("X101")});
    // a retention the note does not state is not sent as withheld
    e.WSUser = QString::fromLatin1(kUsuarioTeste);
    // The login has to be complete again before the next issue, or its absence would be reported
    // instead of the undefined retention.
    e.WSSenha = QString::fromLatin1(kSenhaTeste);
    nfse.NotasFiscais().Items(0).NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // Placed at the end so that it covers the batches and the queries alike: not one of these
    // refusals may reach the server.
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// The town's messages and the replies that say nothing: each ends in a failure; a lost reply leaves the
// batch to the user (no query by RPS), exactly one batch sent.
TEST_F(Conam, RespostasEFalhas)
{
    nota(QStringLiteral("7"));
    // Three messages with three outcomes: "OK" is ignored, "Arquivo Aceito" becomes an alert, and
    // E12 an error. One error is enough for a failure, even next to the message of acceptance.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("PROCESSARPS", "Sdt_processarpsout",
                                QStringLiteral("<Messages>%1%2%3</Messages>")
                                    .arg(mensagem(QStringLiteral("OK"), {}), mensagem(QStringLiteral("Arquivo Aceito"), QStringLiteral("a")),
                                         mensagem(QStringLiteral("E12"), QStringLiteral("CNPJ <inválido>")))));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(codigos(r), QStringList{QStringLiteral("E12")});
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ <inválido>"));
    EXPECT_EQ(r.Alertas.Count(), 1);

    // Each row is the transport, the reply, the HTTP status and the error expected. An empty reply
    // or a page gives X999, even with status 200; the right envelope with an empty output gives
    // X212, with 500 as with 200.
    const std::vector<std::tuple<Transporte, QString, int, const char*>> falhas = {
        {Transporte::Xml, QString(), 200, "X999"},
        {Transporte::Xml, QStringLiteral("<html><body><h1>Bad gateway</h1></body></html>"), 502, "X999"},
        {Transporte::Xml, QStringLiteral("<!DOCTYPE html><html><body>manutenção</body></html>"), 200, "X999"},
        {Transporte::Soap11, resposta("PROCESSARPS", "Sdt_processarpsout", {}), 500, "X212"},
        {Transporte::Soap11, resposta("PROCESSARPS", "Sdt_processarpsout", {}), 200, "X212"},
    };
    for (const auto& [transporte, corpo, status, codigo] : falhas) {
        SCOPED_TRACE(corpo.toStdString());
        servidor.responder(QStringLiteral("Recepcionar"), transporte, corpo, status);
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meLoteAssincrono, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        // value(0) keeps the comparison within range when the list of errors is empty.
        EXPECT_EQ(codigos(nfse.WebService().Emite).value(0), QString::fromLatin1(codigo));
    }

    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    // The log already holds the batches sent above, so the lost reply is measured by the
    // difference: exactly one more, which means no repetition by the component itself.
    const qsizetype antes = servidor.pedidos(QStringLiteral("Recepcionar")).size();
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("2"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), antes + 1);
    conferirSemSegredos();
}

// The queries by protocol: the situation and its description; the notes of the batch (escaped in
// XML_Notas) loaded into their RPS with the retained tax; a batch without notes yet is no error.
TEST_F(Conam, ConsultasPorProtocolo)
{
    // The note has to be in the list beforehand, because the batch's result is matched to it by
    // RPS number 7.
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       resposta("CONSULTAPROTOCOLO", "Sdt_consultaprotocoloout",
                                QStringLiteral("<PrtCSerRps>PR-77</PrtCSerRps><PrtXSts>5</PrtXSts>")));
    nfse.ConsultarSituacao(QStringLiteral("PR-77"));
    const TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao;
    ASSERT_TRUE(s.Sucesso) << primeiroErro(s);
    // The situation arrives as the code 5 and the component supplies this description.
    EXPECT_EQ(s.DescSituacao, QStringLiteral("Lote Processado com Sucesso"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarSituacao")).last().soapAction, "NFeaction/AWS_NFE.CONSULTAPROTOCOLO");
    // The protocol comes before the login here, whereas the batch starts with the login; the order
    // is part of each operation's layout.
    EXPECT_EQ(filhos(pedido(QStringLiteral("ConsultarSituacao")).childElements().value(0)), QStringLiteral("Protocolo,Login"));

    // This text is escaped as a whole when it goes into XML_Notas, so its "&amp;" is escaped twice
    // and the reader has to undo both levels to reach "&". The literal's four backslashes are two
    // in the text, the layout's mark for a line break.
    const QString notas = QStringLiteral("<Reg20><Reg20Item><NumNf>301</NumNf><SerNf>E</SerNf><SitNf>1</SitNf><DtEmiNf>05/03/2025"
                                         "</DtEmiNf><NumRps>7</NumRps><SerRps>A</SerRps><CodVernf>CV-1</CodVernf><TipoTribPre>SN"
                                         "</TipoTribPre><VlNFS>1000,00</VlNFS><VlIssRet>50,00</VlIssRet><VlIss>50,00</VlIss>"
                                         "<DiscrSrv>linha 1\\\\linha 2 &amp; fim</DiscrSrv><RazSocTom>Cliente</RazSocTom><Reg30>"
                                         "<Reg30Item><TributoSigla>PIS</TributoSigla><TributoAliquota>0,65</TributoAliquota>"
                                         "<TributoValor>6,50</TributoValor></Reg30Item><Reg30Item><TributoSigla>IRRF</TributoSigla>"
                                         "<TributoValor>9,00</TributoValor></Reg30Item></Reg30></Reg20Item></Reg20>");
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("CONSULTANOTASPROTOCOLO", "Sdt_consultanotasprotocoloout",
                                QStringLiteral("<XML_Notas>%1</XML_Notas>").arg(notas.toHtmlEscaped())));
    nfse.ConsultarLoteRps(QStringLiteral("PR-77"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << primeiroErro(l);
    ASSERT_EQ(l.Resumos.Count(), 1);
    EXPECT_EQ(l.Resumos[0].NumeroNota, QStringLiteral("301"));
    const TNFSe& n = nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("301"));
    EXPECT_EQ(n.CodigoVerificacao, QStringLiteral("CV-1"));
    // The town reports services of 1000,00 with 50,00 of tax retained, and the note keeps the
    // difference, 1000 - 50 = 950. ValorIss stays at zero although VlIss says 50,00, as the note
    // is marked as retained.
    EXPECT_EQ(n.Servico.Valores.ValorServicos, Decimal(950));
    EXPECT_EQ(n.Servico.Valores.ValorIss, Decimal());
    EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_EQ(n.Servico.Valores.ValorPis, Decimal::parse(u"6.50"));
    // The reply has 9,00 for IRRF but gives no rate in that item, and the value stays at zero; the
    // PIS item, with its rate, is read.
    EXPECT_EQ(n.Servico.Valores.ValorIr, Decimal());
    EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snSim);
    EXPECT_EQ(n.DataEmissao.date(), QDate(2025, 3, 5));
    EXPECT_EQ(n.Servico.Discriminacao, QStringLiteral("linha 1\r\nlinha 2 & fim"));

    // No XML_Notas element means that the batch has no notes yet, which is a success with no
    // summaries. The reply after this one has the element but leaves it empty, and that is the
    // error X203.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("CONSULTANOTASPROTOCOLO", "Sdt_consultanotasprotocoloout", QStringLiteral("<Messages/>")));
    nfse.ConsultarLoteRps(QStringLiteral("PR-77"));
    EXPECT_TRUE(nfse.WebService().ConsultaLoteRps.Sucesso);
    EXPECT_EQ(nfse.WebService().ConsultaLoteRps.Resumos.Count(), 0);
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("CONSULTANOTASPROTOCOLO", "Sdt_consultanotasprotocoloout", QStringLiteral("<XML_Notas/>")));
    nfse.ConsultarLoteRps(QStringLiteral("PR-77"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X203")});
    conferirSemSegredos();
}

// The print link: the request escaped inside Xml_entrada, the reply's document escaped inside Xml_saida; a
// refusal's messages straight under the root. The cancellation with its amount written with a point.
TEST_F(Conam, LinkECancelamento)
{
    TInfConsultaLinkNFSe i;
    i.Competencia = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    i.NumeroNFSe = QStringLiteral("301");
    i.SerieNFSe = QStringLiteral("E");
    i.NumeroRps = 7;
    i.SerieRps = QStringLiteral("A");
    // The link is escaped here for its own document and once more when the document goes into
    // Xml_saida, so it takes two readings to get the plain "&" back.
    const QString ok = QStringLiteral("<SDT_IMPRESSAO_OUT><Sucesso>true</Sucesso><Lista_Notas><Nota><LinkImpressao>"
                                      "https://conam.teste/?n=301&amp;c=1</LinkImpressao></Nota></Lista_Notas></SDT_IMPRESSAO_OUT>");
    servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Soap11,
                       resposta("IMPRESSAOLINKNFSE", "Xml_saida", ok.toHtmlEscaped()));
    nfse.ConsultarLinkNFSe(i);
    const TNFSeConsultaLinkNFSeResponse& k = nfse.WebService().ConsultaLinkNFSe;
    ASSERT_TRUE(k.Sucesso) << primeiroErro(k);
    EXPECT_EQ(k.Link, QStringLiteral("https://conam.teste/?n=301&c=1"));
    const XmlNode op = pedido(QStringLiteral("ConsultarLinkNFSe"));
    // The text of Xml_entrada is itself an XML document and needs its own parsing before its
    // fields can be read.
    const XmlDocument entrada = XmlDocument::parse(textoNo(op, "Xml_entrada"));
    EXPECT_EQ(textoEm(entrada.root(), "Login/Versao"), QStringLiteral("4.00"));
    EXPECT_EQ(textoEm(entrada.root(), "Nota/Competencia_Mes"), QStringLiteral("3"));
    EXPECT_EQ(textoEm(entrada.root(), "Nota/RPS_Numero"), QStringLiteral("7"));

    const QString recusa = QStringLiteral("<SDT_IMPRESSAO_OUT><Sucesso>false</Sucesso>%1</SDT_IMPRESSAO_OUT>")
                               .arg(mensagem(QStringLiteral("L1"), QStringLiteral("Nota inexistente")));
    servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Soap11,
                       resposta("IMPRESSAOLINKNFSE", "Xml_saida", recusa.toHtmlEscaped()));
    nfse.ConsultarLinkNFSe(i);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLinkNFSe), QStringList{QStringLiteral("L1")});
    // With the RPS number given but not its series, the RPS is not identified, and X103 says so.
    i.SerieRps.clear();
    nfse.ConsultarLinkNFSe(i);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLinkNFSe), QStringList{QStringLiteral("X103")});

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.SerieNFSe = QStringLiteral("E");
    c.NumeroRps = 7;
    c.SerieRps = QStringLiteral("A");
    // The amount and the reason are both missing at this point, and X113 is the code for the
    // amount: it is asked for first.
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X113")});
    c.ValorNFSe = Decimal(1500);
    // The "]]>" and the markup characters check that the reason survives the escaping whichever
    // way the text is wrapped.
    c.MotCancelamento = QStringLiteral("Erro & <valor> ]]>");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("CANCELANOTAELETRONICA", "Sdt_retornocancelanfe", QStringLiteral("<PrtCSerRps>C-9</PrtCSerRps>")));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(x.Sucesso) << primeiroErro(x);
    // The town's confirmation is PrtCSerRps, and its text becomes the protocol of the
    // cancellation.
    EXPECT_EQ(x.Protocolo, QStringLiteral("C-9"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().soapAction, "NFeaction/AWS_NFE.CANCELANOTAELETRONICA");
    // The first child of the operation holds the input, and its Nota is what the checks look at.
    // The local name hides the fixture's method from here on.
    const XmlNode nota = pedido(QStringLiteral("CancelarNFSe")).childElements().value(0).childByLocalName(QStringLiteral("Nota"));
    // Here the decimal mark is a point, while the registers of the batch use a comma; the two
    // formats must not be unified.
    EXPECT_EQ(textoNo(nota, "ValorNota"), QStringLiteral("1500.00"));
    EXPECT_EQ(textoNo(nota, "MotivoCancelamento"), QStringLiteral("Erro & <valor> ]]>"));
    EXPECT_EQ(filhos(nota), QStringLiteral("SerieNota,NumeroNota,SerieRPS,NumeroRps,ValorNota,MotivoCancelamento,"
                                           "PodeCancelarGuia,ReaproveitaNumRPS"));
    // An output element with nothing in it confirms nothing, so it gives X209.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("CANCELANOTAELETRONICA", "Sdt_retornocancelanfe", {}));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});
    conferirSemSegredos();
}


// The INI form: the layout's place of service, the e-mail copies from "Email2" on, the description's line
// breaks; "NFSE" (exactly) the returned note's values; a place code outside the table refused.
TEST_F(Conam, FormaIni)
{
    // "nfse" in small letters does not count as the returned note's mark. Of the e-mail sections
    // the first is skipped, the second and third are read, and "FIM" in the fourth ends the list,
    // so "cinco@x" is never reached and two copies remain.
    const QString rps = QStringLiteral("[IdentificacaoNFSe]\nTipoXML=nfse\nLogradouLocalPrestacaoServico=2\n"
                                       "[IdentificacaoRps]\nNumero=7\nSerie=A\n"
                                       "[Servico]\nItemListaServico=1401\nDiscriminacao=linha 1\\\\linha 2\nCodigoAnexoSN=III\n"
                                       "[Email1]\nemailCC=um@x\n[Email2]\nemailCC=dois@x\n[Email3]\nemailCC=tres@x\n[Email4]\nemailCC=FIM\n"
                                       "[Email5]\nemailCC=cinco@x\n");
    TNFSe n;
    ASSERT_TRUE(nfse.Provider()->LerIni(rps, n));
    EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(n.LogradouLocalPrestacaoServico, TLogradouroLocalPrestacaoServico::llpPrestador);
    EXPECT_EQ(n.Servico.Discriminacao, QStringLiteral("linha 1\r\nlinha 2"));
    // The key is CodigoAnexoSN, but the value is kept in the field CodigoAnexoCnae.
    EXPECT_EQ(n.Servico.CodigoAnexoCnae, QStringLiteral("III"));
    ASSERT_EQ(n.email.Count(), 2);
    EXPECT_EQ(n.email[0].emailCC, QStringLiteral("dois@x"));

    const QString nota = QStringLiteral("[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=301\nCodigoVerificacao=CV-1\n"
                                        "[IdentificacaoRps]\nNumero=7\nSerie=A\n"
                                        "[Valores]\nValorServicos=1000,00\nValorIssRetido=50\nISSRetido=1\n"
                                        "[ValoresNFSe]\nValorLiquidoNfse=1000\nBaseCalculo=1000\nAliquota=5\nValorIss=50\n");
    TNFSe f;
    ASSERT_TRUE(nfse.Provider()->LerIni(nota, f));
    EXPECT_EQ(f.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(f.Numero, QStringLiteral("301"));
    // The identifier is put together from the RPS number and its series: "7" and "A" give "7A".
    EXPECT_EQ(f.InfID.ID, QStringLiteral("7A"));
    // The retained 50 is taken off on reading, 1000 - 50 = 950, in the net and in the services
    // alike, just as in the query by batch. The services come with a decimal comma and the other
    // amounts without decimals; both are understood.
    EXPECT_EQ(f.ValoresNfse.ValorLiquidoNfse, Decimal(950));
    EXPECT_EQ(f.Servico.Valores.ValorServicos, Decimal(950));

    TNFSe e;
    // A place code outside the table raises an exception, so callers of LerIni have to expect one
    // besides the false result.
    EXPECT_ANY_THROW(nfse.Provider()->LerIni(QStringLiteral("[IdentificacaoNFSe]\nLogradouLocalPrestacaoServico=3\n"), e));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
