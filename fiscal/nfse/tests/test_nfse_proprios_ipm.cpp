// IPM against the local municipal server: its own note in a multipart form (user and password fields in
// 1.00, a Basic header in 1.01), its small query and cancellation documents, and its replies ("retorno"
// short form, whole notes, JSON, text and HTML pages).
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"
#include "fiscal/nfse/providers/ipm/TZUDaNFSeProviderIPM.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDir>
#include <QFile>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The two cities differ in Versao alone, and that is what makes the factory choose the class. The
// 1.01 class can also be used as the 1.00 one, so a cast to the latter does not tell them apart.
const Cidade kIPM100{.nome = "IPM100", .provedor = "IPM", .classe = "TZUDaNFSeProviderIPM", .extra = QStringLiteral("Versao=1.00")};
const Cidade kIPM101{.nome = "IPM101", .provedor = "IPM", .classe = "TZUDaNFSeProviderIPM101", .extra = QStringLiteral("Versao=1.01")};

// The short form of the reply. Code and text share one element, "00001 - Sucesso", and have to be
// split; day and hour come in two elements and become one date; the link holds an escaped
// ampersand that must be read back as a plain one.
const QString kSucesso = QStringLiteral(
    "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>301</numero_nfse><serie_nfse>1</serie_nfse>"
    "<data_nfse>05/03/2025</data_nfse><hora_nfse>10:01:00</hora_nfse><situacao_codigo_nfse>1</situacao_codigo_nfse>"
    "<situacao_descricao_nfse>Emitida</situacao_descricao_nfse><link_nfse>https://nfse.exemplo/?a=1&amp;b=2</link_nfse>"
    "<cod_verificador_autenticidade>ABC123</cod_verificador_autenticidade></retorno>");

// The town's answer to a query by RPS: the note it holds for RPS 7.
const QString kNotaDoRps = QStringLiteral(
    "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><rps><nro_recibo_provisorio>7</nro_recibo_provisorio>"
    "<serie_recibo_provisorio>A</serie_recibo_provisorio><data_emissao_recibo_provisorio>05/03/2025"
    "</data_emissao_recibo_provisorio><hora_emissao_recibo_provisorio>10:00:00-03:00</hora_emissao_recibo_provisorio></rps>"
    "<nf><numero_nfse>301</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>05/03/2025</data_nfse><hora_nfse>10:01:00"
    "</hora_nfse><situacao_codigo_nfse>1</situacao_codigo_nfse><cod_verificador_autenticidade>ABC123"
    "</cod_verificador_autenticidade><valor_total>100,00</valor_total></nf></retorno>");

class IPM : public CidadeTeste {
protected:
    // Adds to novaNota() the item that this layout writes under itens/lista. The description mixes
    // an accent with markup characters, so that both the folding and the escaping show in the
    // document. The item's rate is left unset on purpose of no test below needing it set here.
    TNotaFiscal& nota(const QString& numero = QStringLiteral("7"))
    {
        TNotaFiscal& n = novaNota(numero);
        n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        i.Descricao = QStringLiteral("Troca de óleo & filtro <motor>");
        i.ItemListaServico = QStringLiteral("14.01");
        i.CodMunPrestacao = QStringLiteral("3106200");
        i.TribMunPrestador = TnfseSimNao::snSim;
        i.ValorTributavel = Decimal::parse(QStringLiteral("100.00"));
        i.SituacaoTributaria = 0;
        return n;
    }
    XmlNode enviado(const QString& servico) { return arquivoEnviado(servico); }
    static QString texto(const XmlNode& n, const char* caminho) { return textoNo(n, caminho); }
    // The expected documents are built with the same conversion the component offers, so these
    // tests check where the city's code is written, not whether the conversion table is right.
    QString cidade() const { return CodIBGEToCodCidade(kMunicipio); }
    // The DANFSE's path answered with these PDF bytes.
    void servirPdf(const QString& caminho, const QByteArray& pdf)
    {
        // The handler runs later, when a request arrives, so path and bytes are captured by copy.
        // For a path other than the one asked for it returns nullopt and leaves the request
        // unanswered by this handler. It stays in place until another handler is set, hence the
        // calls with {} after it.
        servidor.atenderSemRoteiro(
            [caminho, pdf](const testing::PedidoMunicipal& p) -> std::optional<platform::net::testing::ScriptedReply> {
                if (p.servico != caminho)
                    return std::nullopt;
                platform::net::testing::ScriptedReply r;
                r.body = pdf;
                r.headers = {{"Content-Type", "application/pdf"}};
                return r;
            });
    }
};

TEST_F(IPM, FabricaDaUmaClassePorGeracao)
{
    escolher(kIPM100);
    EXPECT_NE(dynamic_cast<TZUDaNFSeProviderIPM*>(nfse.Provider()), nullptr);
    // This negative check is what separates the generations: without it, a factory that gave the
    // 1.01 class to both cities would pass.
    EXPECT_EQ(dynamic_cast<TZUDaNFSeProviderIPM101*>(nfse.Provider()), nullptr);
    escolher(kIPM101);
    EXPECT_NE(dynamic_cast<TZUDaNFSeProviderIPM101*>(nfse.Provider()), nullptr);
}

// 1.00: the note alone as the "f1" file of a form with login and password; the short reply completes the
// stored RPS, which is saved as the NFS-e and read back with its number.
TEST_F(IPM, EmissaoEmFormularioComUsuarioESenha)
{
    escolher(kIPM100);
    nota();
    // Plain XML without an envelope: in these generations the request is a web form and the reply
    // a bare document.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, kSucesso);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("ABC123")) << "the emission's own field";
    EXPECT_EQ(r.Link, QStringLiteral("https://nfse.exemplo/?a=1&b=2"));
    EXPECT_EQ(r.Data, QDateTime(QDate(2025, 3, 5), QTime(10, 1)));
    // On success the town's message is not dropped but kept as an alert, with the text before the
    // dash as its code and the rest as its description.
    ASSERT_EQ(r.Alertas.Count(), 1);
    EXPECT_EQ(r.Alertas[0].Codigo, QStringLiteral("00001"));
    EXPECT_EQ(r.Alertas[0].Descricao, QStringLiteral("Sucesso"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(p.consulta, QStringLiteral("eletron=1"));
    EXPECT_TRUE(p.contentType.startsWith("multipart/form-data; boundary=\"")) << p.contentType.toStdString();
    // The order of the parts is checked as well as their names: the two credentials first, the
    // note last. Other tests count on this when they take the document from partes.last().
    ASSERT_EQ(p.partes.size(), 3);
    EXPECT_EQ(p.partes[0].nome(), "login");
    EXPECT_EQ(p.partes[0].conteudo, QByteArray(kUsuarioTeste));
    EXPECT_EQ(p.partes[1].nome(), "senha");
    EXPECT_EQ(p.partes[1].conteudo, QByteArray(kSenhaTeste));
    EXPECT_EQ(p.partes[2].nome(), "f1");
    EXPECT_TRUE(p.partes[2].arquivo().endsWith(".xml"));
    // In 1.00 the configured authorisation key goes into the header as it stands, beside the
    // form's credentials. 1.01 puts the encoded user and password there instead.
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray(kChaveAutorizTeste));

    const XmlNode n = enviado(QStringLiteral("GerarNFSe"));
    EXPECT_EQ(n.localName(), QStringLiteral("nfse"));
    // The root carries no Id in 1.00; in 1.01 it has the RPS's number.
    EXPECT_FALSE(n.attribute(QStringLiteral("Id")).has_value());
    EXPECT_EQ(filhos(n), QStringLiteral("identificador,nfse_teste,rps,nf,prestador,tomador,itens"));
    // The prefix tells the environment: "nfseh_" here in homologation and "nfse_" in production,
    // followed by the number, a dot and the series. nfse_teste also belongs to homologation alone.
    EXPECT_EQ(texto(n, "identificador"), QStringLiteral("nfseh_7.A"));
    EXPECT_EQ(texto(n, "nfse_teste"), QStringLiteral("1"));
    EXPECT_EQ(texto(n, "rps/data_emissao_recibo_provisorio"), QStringLiteral("05/03/2025"));
    EXPECT_EQ(texto(n, "rps/hora_emissao_recibo_provisorio"), QStringLiteral("10:00:00"));
    // Numbers are written with a decimal comma, two places for money and four for the rate, so 5
    // becomes "5,0000". A value with a point would be foreign to this layout.
    EXPECT_EQ(texto(n, "nf/valor_total"), QStringLiteral("100,00"));
    // the writer folds the accents, as every layout of the component does
    EXPECT_EQ(texto(n, "tomador/nome_razao_social"), QStringLiteral("Cliente D'Avila & Filhos"));
    // The customer's document decides the type, "F" for a CPF. A foreign document gives "E", as
    // the production test shows.
    EXPECT_EQ(texto(n, "tomador/tipo"), QStringLiteral("F"));
    EXPECT_EQ(texto(n, "tomador/cep"), QStringLiteral("30110000"));
    EXPECT_EQ(texto(n, "itens/lista/descritivo"), QStringLiteral("Troca de oleo & filtro <motor>"));
    // The dot is removed on writing: 14.01 in the note, 1401 in the document.
    EXPECT_EQ(texto(n, "itens/lista/codigo_item_lista_servico"), QStringLiteral("1401"));
    EXPECT_EQ(texto(n, "itens/lista/aliquota_item_lista_servico"), QStringLiteral("5,0000"));
    EXPECT_EQ(texto(n, "itens/lista/tributa_municipio_prestador"), QStringLiteral("1"));
    EXPECT_EQ(texto(n, "itens/lista/codigo_atividade"), QStringLiteral("<ausente>"));

    TNotaFiscal& emitida = nfse.NotasFiscais().Items(0);
    EXPECT_EQ(emitida.NFSe().Numero, QStringLiteral("301"));
    // The reply had no document to store, yet the saved XML has the number and the hour under nf.
    // It must therefore be the RPS that was sent, completed with the reply's fields.
    const XmlDocument guardada = XmlDocument::parse(emitida.XmlNfseArmazenado());
    EXPECT_EQ(texto(guardada.root(), "nf/numero_nfse"), QStringLiteral("301"));
    EXPECT_EQ(texto(guardada.root(), "nf/hora_nfse"), QStringLiteral("10:01:00"));
    conferirSemSegredos();
}

// 1.01: the root's Id, the payment group, the only part of the form and the Basic header.
TEST_F(IPM, Emissao101ComCabecalhoBasic)
{
    escolher(kIPM101);
    // The condition is set without any instalment. PIX is expected as payment type 8 and the
    // parcelas element is left out instead of being written empty.
    nota().NFSe().CondicaoPagamento.Condicao = TnfseCondicaoPagamento::cpPIX;
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, kSucesso);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    // A single part: the credentials have moved out of the form and into the header.
    EXPECT_EQ(p.partes.size(), 1);
    // User, colon and password are joined into one QByteArray before toBase64(), so the encoding
    // covers the whole pair. Called on the last piece alone, it would encode just the password.
    EXPECT_EQ(p.cabecalho("Authorization"),
              "Basic " + QByteArray(QByteArray(kUsuarioTeste) + ':' + QByteArray(kSenhaTeste)).toBase64());
    const XmlNode n = enviado(QStringLiteral("GerarNFSe"));
    EXPECT_EQ(n.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("7"));
    EXPECT_EQ(texto(n, "forma_pagamento/tipo_pagamento"), QStringLiteral("8"));
    EXPECT_EQ(texto(n, "forma_pagamento/parcelas"), QStringLiteral("<ausente>"));
    conferirSemSegredos();
}

// A call without the user or the password goes nowhere, in both generations.
TEST_F(IPM, SemCredencialNadaSai)
{
    for (const Cidade* c : {&kIPM100, &kIPM101}) {
        SCOPED_TRACE(c->nome);
        escolher(*c);
        // Has to come after escolher(), which sets the city's credentials again for each pass.
        // Clearing the password once before the loop would not last.
        nfse.Configuracoes().Geral().Emitente.WSSenha.clear();
        nfse.NotasFiscais().Clear();
        nota();
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X119")});
    }
    // Checked after the loop, so the empty list covers both generations: the refusal with X119
    // comes before the network.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("GerarNFSe")).isEmpty());
}

// The whole-NFS-e form of the emission's reply: the note of its RPS filled, the verification code where the caller
// reads it.
TEST_F(IPM, EmissaoRespondidaComANotaInteira)
{
    escolher(kIPM100);
    nota();
    // The reply names RPS 7 next to NFS-e 301. That ties it to the pending note, so it is filled
    // in place and the count below stays at 1 instead of growing by a second note.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml,
                       QStringLiteral("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><nfse><nf><numero_nfse>301"
                                      "</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>05/03/2025</data_nfse><hora_nfse>10:01:00"
                                      "</hora_nfse><cod_verificador_autenticidade>ABC123</cod_verificador_autenticidade></nf><rps>"
                                      "<nro_recibo_provisorio>7</nro_recibo_provisorio></rps></nfse></retorno>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("ABC123"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
}

// Every reply ends in a result: the town's messages by their codes, and what is not an IPM answer a failure.
TEST_F(IPM, RespostasDaEmissao)
{
    // erros and alertas are compared as whole lists of codes, so an extra or missing message also
    // fails the case. descricao refers to the first error alone.
    struct Caso {
        const char* nome;
        QString resposta;
        QStringList erros;
        QStringList alertas;
        QString descricao;
    };
    // The code is cut from its text in several ways: "00034 - Tomador inválido" at the dash, "XSD
    // Error:45678 campo cep" after the colon and up to the blank. With a Mensagem element the
    // codigo is taken whole. In JSON the number is padded to five places, so 2 becomes "00002".
    // Code 1 is a success code, hence an alert, but without a note the emission still fails with
    // X203.
    const Caso casos[] = {
        {"recusa", QStringLiteral("<retorno><mensagem><codigo>00034 - Tomador inválido</codigo></mensagem></retorno>"),
         {QStringLiteral("00034")}, {}, QStringLiteral("Tomador inválido")},
        {"xsd", QStringLiteral("<retorno><mensagem><codigo>XSD Error:45678 campo cep</codigo></mensagem></retorno>"),
         {QStringLiteral("45678")}, {}, QStringLiteral("campo cep")},
        {"com Mensagem", QStringLiteral("<retorno><mensagem><codigo>12</codigo><Mensagem>Falhou &amp; parou</Mensagem>"
                                        "</mensagem><mensagem><codigo>13</codigo><Mensagem>outra</Mensagem></mensagem></retorno>"),
         {QStringLiteral("12"), QStringLiteral("13")}, {}, QStringLiteral("Falhou & parou")},
        // What is not an IPM document is the component's failure to read it, never a message of the town's.
        {"texto", QStringLiteral("Serviço indisponível"), {QStringLiteral("X999")}, {},
         QStringLiteral("Erro de Conexão: a resposta não é do IPM: Serviço indisponível")},
        {"html", QStringLiteral("<html><body><h1>Erro interno</h1></body></html>"), {QStringLiteral("X999")}, {},
         QStringLiteral("Erro de Conexão: a resposta não é do IPM: Erro interno")},
        {"outro invólucro", QStringLiteral("<resposta><retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem></retorno></resposta>"),
         {QStringLiteral("X999")}, {}, QStringLiteral("Erro de Conexão: a resposta não é do IPM: 00001 - Sucesso")},
        {"json erro", QStringLiteral("{\"retorno\":{\"code\":2,\"msg\":\"Chave inválida\"}}"), {QStringLiteral("00002")}, {},
         QStringLiteral("Chave inválida")},
        {"json sem nota", QStringLiteral("{\"retorno\":{\"code\":1,\"msg\":\"ok\"}}"), {QStringLiteral("X203")},
         {QStringLiteral("00001")}, QStringLiteral("Não foi retornado nenhuma NFSe.")},
        {"sem nota", QStringLiteral("<retorno/>"), {QStringLiteral("X203")}, {}, QStringLiteral("Não foi retornado nenhuma NFSe.")},
    };
    // The city is chosen once, and each case then starts from a cleared list with a fresh note, so
    // a number set by one reply could not hide in the next.
    escolher(kIPM100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nfse.NotasFiscais().Clear();
        nota();
        servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, c.resposta);
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        EXPECT_FALSE(r.Sucesso);
        EXPECT_EQ(codigos(r), c.erros);
        QStringList alertas;
        for (const TNFSeEventoCollectionItem& a : r.Alertas)
            alertas << a.Codigo;
        EXPECT_EQ(alertas, c.alertas);
        ASSERT_GT(r.Erros.Count(), 0);
        EXPECT_EQ(r.Erros[0].Descricao, c.descricao);
        // A failed emission must leave the pending note without a number; otherwise it would look
        // issued to whoever reads the list.
        EXPECT_TRUE(nfse.NotasFiscais().Items(0).NFSe().Numero.isEmpty());
    }
}

// The town takes the note and its answer is lost: the query by RPS finds the note it holds, which is
// adopted; nothing is sent again.
TEST_F(IPM, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    escolher(kIPM100);
    nota();
    // The request arrives and is counted, but its answer does not come back in time.
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // The note is built anew for the same RPS, as a caller would who starts over with no memory of
    // the failed call. Adoption thus depends on the query's reply and not on something left in the
    // old note.
    nfse.NotasFiscais().Clear();
    nota();
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml, kNotaDoRps);
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    const TNFSe& adotada = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(adotada.Numero, QStringLiteral("301"));
    EXPECT_EQ(adotada.CodigoVerificacao, QStringLiteral("ABC123"));
    // The reply gives the hour with its offset, "10:00:00-03:00". The expected value is ten
    // o'clock: the offset is neither added nor subtracted.
    EXPECT_EQ(adotada.DataEmissaoRps, QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    // Still the one lost send: the query has settled the note without issuing it again.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);

    const testing::PedidoMunicipal q = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last();
    EXPECT_EQ(q.consulta, QStringLiteral("formato_saida=2"));
    // The query's document carries the city and the number, and its serie_rps is empty although
    // the call passes the series A. The series is required all the same: without it the call is
    // refused with X103.
    EXPECT_EQ(normalizado(QString::fromUtf8(q.partes.last().conteudo)),
              normalizado(QStringLiteral("<consulta_rps><cidade>%1</cidade><serie_rps></serie_rps><numero_rps>7</numero_rps>"
                                         "</consulta_rps>")
                              .arg(cidade())));
    conferirSemSegredos();
}

// The query by RPS refuses what it cannot ask, and a town that holds nothing says so as a failure.
TEST_F(IPM, ConsultaPorRpsSemNotaEFaltas)
{
    escolher(kIPM100);
    // The number is checked first (X102) and then the series (X103). No reply is scripted for
    // these two calls because none should be needed.
    nfse.ConsultarNFSePorRps(QString(), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X102")});
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QString(), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X103")});
    // The town's own code is kept as the error, without a component code added to it, so the
    // caller can tell "no such RPS" from a failure to read the answer.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml,
                       QStringLiteral("<retorno><mensagem><codigo>00200 - RPS não encontrado</codigo></mensagem></retorno>"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(codigos(r), QStringList{QStringLiteral("00200")});
}

// The cancellation document, its reason escaped; a reply without the cancelled note is a failure.
TEST_F(IPM, Cancelamento)
{
    escolher(kIPM100);
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.SerieNFSe = QStringLiteral("1");
    // The note is named but no reason is given, which is refused with X110 before the request is
    // built.
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});

    c.MotCancelamento = QStringLiteral("Erro & <valor> \"errado\"");
    // Success needs more than the code 00001: the cancelled note has to be in the reply, and
    // situation and description are taken from it.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml,
                       QStringLiteral("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><nfse><nf>"
                                      "<numero_nfse>301</numero_nfse><situacao_codigo_nfse>2</situacao_codigo_nfse>"
                                      "<situacao_descricao_nfse>Cancelada</situacao_descricao_nfse></nf></nfse></retorno>"));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Situacao, QStringLiteral("2"));
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Cancelada"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("CancelarNFSe")).last();
    EXPECT_EQ(p.consulta, QStringLiteral("eletron=1"));
    // In element text the ampersand and the angle brackets are escaped, while the quotation marks
    // stay as they are. The series set in the request is not written by 1.00; the next test shows
    // 1.01 writing it.
    EXPECT_EQ(normalizado(QString::fromUtf8(p.partes.last().conteudo)),
              normalizado(QStringLiteral("<nfse><nf><numero>301</numero><situacao>C</situacao><observacao>Erro &amp; "
                                         "&lt;valor&gt; \"errado\"</observacao></nf><prestador><cpfcnpj>11222333000181"
                                         "</cpfcnpj><cidade>%1</cidade></prestador></nfse>")
                              .arg(cidade())));

    // The same request with an empty reply. No message and no note means that nothing confirms the
    // cancellation, hence X203 instead of a silent success.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml, QStringLiteral("<retorno></retorno>"));
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X203")});
    conferirSemSegredos();
}

// The request for the solicitation form with a replacing note, and 1.01's series element.
TEST_F(IPM, CancelamentoPorSolicitacaoE101)
{
    // Params holds two name:value pairs parted by a bar, so the first must be read without taking
    // in the second. SolicitarCancelamento is the one that changes the document and drops the
    // query string.
    escolher(Cidade{.nome = "IPM", .provedor = "IPM", .classe = "", .extra = QStringLiteral("Versao=1.00\nParams=SolicitarCancelamento:1|ParametroExtra:nenhum")});
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.SerieNFSe = QStringLiteral("1");
    c.MotCancelamento = QStringLiteral("Substituída");
    c.NumeroNFSeSubst = QStringLiteral("302");
    c.SerieNFSeSubst = QStringLiteral("1");
    // An empty reply will do, because this test looks at the requests and does not check the
    // results.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml, QStringLiteral("<retorno/>"));
    nfse.CancelarNFSe(c);
    testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("CancelarNFSe")).last();
    EXPECT_EQ(p.consulta, QString());
    // The reason passes through the same folding of accents as the notes, "Substituída" to
    // "Substituida". The replacing note goes in its own group inside the document it replaces.
    EXPECT_EQ(normalizado(QString::fromUtf8(p.partes.last().conteudo)),
              normalizado(QStringLiteral("<solicitacao_cancelamento><prestador><cpfcnpj>11222333000181</cpfcnpj><cidade>%1"
                                         "</cidade></prestador><documentos><nfse><numero>301</numero><serie>1</serie>"
                                         "<observacao>Substituida</observacao><substituta><numero>302</numero><serie>1"
                                         "</serie></substituta></nfse></documentos></solicitacao_cancelamento>")
                              .arg(cidade())));

    // The same request under a city without the parameter goes back to the ordinary form.
    // serie_nfse stands second, straight after numero, and the order is part of the check.
    escolher(kIPM101);
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml, QStringLiteral("<retorno/>"));
    nfse.CancelarNFSe(c);
    p = servidor.pedidos(QStringLiteral("CancelarNFSe")).last();
    const XmlDocument d = XmlDocument::parse(p.partes.last().conteudo);
    EXPECT_EQ(filhos(d.root().childByLocalName(QStringLiteral("nf"))), QStringLiteral("numero,serie_nfse,situacao,observacao"));
}

// The NFS-e query by number and by verification code; a kind the town does not answer is refused.
TEST_F(IPM, ConsultaNFSe)
{
    escolher(kIPM101);
    TInfConsultaNFSe i;
    i.tpConsulta = TtpConsulta::tcPorNumero;
    i.NumeroIniNFSe = QStringLiteral("301");
    i.SerieNFSe = QStringLiteral("1");
    nfse.ConsultarNFSeGenerico(i);
    // In 1.01 the query by number also needs the economic registration. Number and series alone
    // are refused with X121.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X121")});
    // Given with a dot and expected as 12345 in the request, so punctuation is removed on the way.
    i.CadEconomico = QStringLiteral("12.345");
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Xml, kNotaDoRps);
    nfse.ConsultarNFSeGenerico(i);
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
    EXPECT_EQ(nfse.WebService().ConsultaNFSe.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(normalizado(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarNFSe")).last().partes.last().conteudo)),
              normalizado(QStringLiteral("<nfse><pesquisa><numero>301</numero><serie_nfse>1</serie_nfse><cadastro>12345"
                                         "</cadastro></pesquisa></nfse>")));
    // A query by range does not exist in this generation and gives X001. The count of 1 below
    // shows that neither this call nor the one without registration reached the town.
    i.tpConsulta = TtpConsulta::tcPorFaixa;
    nfse.ConsultarNFSeGenerico(i);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X001")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSe")).size(), 1);
}

// ---- the document ---------------------------------------------------------------------------------

TEST_F(IPM, DocumentoEmProducaoSemGrupoRpsEAlertas)
{
    escolher(kIPM100);
    // Set after the city is chosen. It changes two things in the document: the identifier's prefix
    // and the absence of nfse_teste.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    TNotaFiscal& n = nota();
    TNFSe& r = n.NFSe();
    r.Servico.ItemServico[0].SituacaoTributaria = 3;
    // One item plus ten copies make eleven, one beyond the ten named in the alert. All eleven are
    // expected in the XML: the limit warns but does not cut the list.
    for (int k = 0; k < 10; ++k)
        r.Servico.ItemServico.New() = r.Servico.ItemServico[0];
    // The blanks around the number must be trimmed, and its presence outranks the CPF that the
    // note already has: the type becomes "E" and the city is written by name.
    r.Tomador.IdentificacaoTomador.DocEstrangeiro = QStringLiteral(" P123 ");
    r.Tomador.Endereco.xPais = QStringLiteral("Argentina");
    r.Tomador.Endereco.xMunicipio = QStringLiteral("Rosario");
    r.Servico.Valores.RetidoPis = TnfseSimNao::snNao;
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode raiz = documento.root();
    EXPECT_EQ(texto(raiz, "identificador"), QStringLiteral("nfse_7.A"));
    EXPECT_EQ(texto(raiz, "nfse_teste"), QStringLiteral("<ausente>"));
    EXPECT_EQ(raiz.childByLocalName(QStringLiteral("itens")).childElements().size(), 11);
    EXPECT_EQ(texto(raiz, "itens/lista/valor_issrf"), QStringLiteral("0,00"));
    EXPECT_EQ(texto(raiz, "tomador/tipo"), QStringLiteral("E"));
    EXPECT_EQ(texto(raiz, "tomador/identificador"), QStringLiteral("P123"));
    EXPECT_EQ(texto(raiz, "tomador/cidade"), QStringLiteral("Rosario"));
    EXPECT_EQ(texto(raiz, "nf/pis_cofins/cst"), QStringLiteral("1"));
    EXPECT_TRUE(n.Alertas().contains(QStringLiteral("Máximo 10"))) << n.Alertas().toStdString();

    // Choosing a city again puts the environment back to homologation, so nfse_teste returns. With
    // NaoGerarGrupoRps the identifier disappears together with the rps group.
    escolher(Cidade{.nome = "IPM", .provedor = "IPM", .classe = "", .extra = QStringLiteral("Versao=1.00\nParams=NaoGerarGrupoRps:1")});
    TNotaFiscal& m = nota(QStringLiteral("8"));
    documento = XmlDocument::parse(m.GerarXML());
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("nfse_teste,nf,prestador,tomador,itens"));
}

// The note written and read back keeps what the layout carries.
TEST_F(IPM, DocumentoIdaEVolta)
{
    escolher(kIPM101);
    TNotaFiscal& n = nota();
    TParcelasCollectionItem& p = n.NFSe().CondicaoPagamento.Parcelas.New();
    p.Parcela = QStringLiteral("1");
    p.Valor = Decimal::parse(QStringLiteral("100.00"));
    p.DataVencimento = QDateTime(QDate(2025, 4, 5), QTime(0, 0));
    // The number of instalments is kept apart from the list and has to agree with the one added
    // above.
    n.NFSe().CondicaoPagamento.QtdParcela = 1;
    n.NFSe().CondicaoPagamento.Condicao = TnfseCondicaoPagamento::cpAPrazo;
    // The text is taken before New() adds a note to the same list, and n is not touched after
    // that.
    const QString xml = n.GerarXML();
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerXML(xml));
    const TNFSe& r = lida.NFSe();
    EXPECT_EQ(r.IdentificacaoRps.Numero, QStringLiteral("7"));
    EXPECT_EQ(r.DataEmissaoRps, QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    EXPECT_EQ(r.Servico.Valores.ValorServicos, Decimal::parse(QStringLiteral("100.00")));
    EXPECT_EQ(r.Tomador.RazaoSocial, QStringLiteral("Cliente D'Avila & Filhos"));
    ASSERT_EQ(r.Servico.ItemServico.Count(), 1);
    // The accent folded on writing is lost for good, so the expected text is not the one nota()
    // put in. The markup characters come back unharmed.
    EXPECT_EQ(r.Servico.ItemServico[0].Descricao, QStringLiteral("Troca de oleo & filtro <motor>"));
    EXPECT_EQ(r.Servico.ItemServico[0].Aliquota, Decimal::parse(QStringLiteral("5")));
    // nota() sets no quantity, so one unit is assumed along the way, and the total of 100 agrees
    // with it.
    EXPECT_EQ(r.Servico.ItemServico[0].Quantidade, Decimal(1));
    EXPECT_EQ(r.Servico.ItemServico[0].ValorTotal, Decimal::parse(QStringLiteral("100")));
    EXPECT_EQ(r.CondicaoPagamento.Condicao, TnfseCondicaoPagamento::cpAPrazo);
    ASSERT_EQ(r.CondicaoPagamento.QtdParcela, 1);
    EXPECT_EQ(r.CondicaoPagamento.Parcelas[0].DataVencimento.date(), QDate(2025, 4, 5));
}

// The DANFSE: a GET of the address with the key's path, no Authorization header; a PDF saved as it came,
// the town's "not found" and a reply without a PDF are failures.
TEST_F(IPM, DanfseEmPdf)
{
    escolher(kIPM100);
    nfse.ObterDANFSE(QString());
    EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), QStringList{QStringLiteral("X118")});

    // The fake server names a GET by the service followed by the path of the address, so the same
    // string both scripts the reply and finds the request.
    const QString caminho = QStringLiteral("ObterDANFSE/danfse/CHAVE-1");
    // The bytes after the first line are not valid UTF-8. A step that treated the file as text
    // would replace them, and the comparison with the saved file would fail.
    const QByteArray pdf("%PDF-1.4\n\xff\xfe binario\n%%EOF");
    servirPdf(QStringLiteral("ObterDANFSE/danfse/CHAVE-1"), pdf);
    nfse.ObterDANFSE(QStringLiteral("CHAVE-1"));
    const TNFSeObterDANFSEResponse& r = nfse.WebService().ObterDANFSE;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    const testing::PedidoMunicipal p = servidor.pedidos(caminho).last();
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_TRUE(p.corpo.isEmpty());
    EXPECT_TRUE(p.cabecalho("Authorization").isEmpty());
    // The file goes to the issuer's NFS-e folder, and its name is the key followed by "-nfse.pdf".
    // The bytes are compared whole with those served.
    QFile f(QDir(nfse.Configuracoes().Arquivos().GetPathNFSe({}, nfse.Configuracoes().Geral().Emitente.CNPJ))
                .filePath(QStringLiteral("CHAVE-1-nfse.pdf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    EXPECT_EQ(f.readAll(), pdf);

    // Removes the PDF handler, so the following keys are answered by their scripts.
    servidor.atenderSemRoteiro({});
    servidor.responder(QStringLiteral("ObterDANFSE/danfse/CHAVE-2"), Transporte::Json,
                       QStringLiteral("{\"title\":\"Not Found\",\"status\":404}"));
    nfse.ObterDANFSE(QStringLiteral("CHAVE-2"));
    EXPECT_FALSE(nfse.WebService().ObterDANFSE.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), QStringList{QStringLiteral("X214")});
    // Errors that the town lists in its JSON keep their own code, E1 here. The general X214 is for
    // replies that have neither a PDF nor such a list.
    servidor.responder(QStringLiteral("ObterDANFSE/danfse/CHAVE-3"), Transporte::Json,
                       QStringLiteral("{\"erros\":[{\"codigo\":\"E1\",\"descricao\":\"Chave inválida\"}]}"));
    nfse.ObterDANFSE(QStringLiteral("CHAVE-3"));
    EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), QStringList{QStringLiteral("E1")});
    servidor.responder(QStringLiteral("ObterDANFSE/danfse/CHAVE-4"), Transporte::Json, QStringLiteral("{}"));
    nfse.ObterDANFSE(QStringLiteral("CHAVE-4"));
    EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), QStringList{QStringLiteral("X214")});
    // After the failure nothing may be left on disk under that key, or a later reader would take
    // an empty or wrong file for the DANFSE.
    EXPECT_FALSE(QFile::exists(QDir(nfse.Configuracoes().Arquivos().GetPathNFSe({}, nfse.Configuracoes().Geral().Emitente.CNPJ))
                                   .filePath(QStringLiteral("CHAVE-4-nfse.pdf"))));
}

// ---- 2.04 ---------------------------------------------------------------------------------------

const Cidade kIPM204{.nome = "IPM204", .provedor = "IPM", .classe = "TZUDaNFSeProviderIPM204",
                     .extra = QStringLiteral("Versao=2.04\nHomNameSpace=urn:ipm:teste\nProNameSpace=urn:ipm:teste")};
// Declared by the reply inside "return". The wrapper around it and the request's operation use the
// city's own namespace, urn:ipm:teste.
const QString kNsAbrasf2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// The 2.04 reply as the town sends it: the ABRASF reply escaped in "return".
QString comoRetorno(const char* operacao, const QString& interno)
{
    // The declaration of ns1 travels with the element's name, so for GerarNfseResponse the wrapper
    // opens as ns1:GerarNfseResponse with its xmlns. interno is given as ordinary markup; its
    // escaping is left to sob().
    return sob(QStringLiteral("ns1:%1 xmlns:ns1=\"urn:ipm:teste\"").arg(QLatin1String(operacao)), QStringLiteral("return"),
               interno);
}

// In homologation the sending call carries the test marker before the message's content; the query does
// not. The ABRASF reply is read, and a lost one is resolved by the query by RPS without a second send.
TEST_F(IPM, Geracao204EmissaoConsultaPorRpsERespostaPerdida)
{
    escolher(kIPM204);
    // This generation stands on the ABRASF v2 provider and not on the form-based one, which is why
    // its requests are SOAP and its replies are read by the common ABRASF rules.
    EXPECT_NE(dynamic_cast<TZUDaNFSeProviderABRASFv2*>(nfse.Provider()), nullptr);
    nota();
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       comoRetorno("GerarNfseResponse", QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                                                       "</GerarNfseResposta>")
                                                            .arg(kNsAbrasf2, compNfse2(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    // The action is the namespace, a hash and the operation's name. The namespace comes from the
    // city's HomNameSpace entry.
    EXPECT_EQ(p.soapAction, "urn:ipm:teste#GerarNfseEnvio");
    EXPECT_EQ(p.cabecalho("Authorization"),
              "Basic " + QByteArray(QByteArray(kUsuarioTeste) + ':' + QByteArray(kSenhaTeste)).toBase64());
    XmlDocument d = XmlDocument::parse(p.mensagem);
    EXPECT_EQ(d.root().name(), QStringLiteral("net:GerarNfseEnvio"));
    // EnvioTeste has to be the first child, before the RPS. In production nobody would want it,
    // and the query below is checked to be without it.
    EXPECT_EQ(filhos(d.root()), QStringLiteral("EnvioTeste,Rps"));
    EXPECT_EQ(texto(d.root(), "Rps/InfDeclaracaoPrestacaoServico/TomadorServico/RazaoSocial"),
              QStringLiteral("Cliente D'Avila & Filhos"));

    nfse.NotasFiscais().Clear();
    nota();
    // Takes over from the scripted reply that served the first emission, so this second one is
    // taken by the town and left without an answer.
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    nfse.NotasFiscais().Clear();
    nota();
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       comoRetorno("ConsultarNfsePorRpsResponse",
                                   QStringLiteral("<ConsultarNFSePorRpsResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                                  "</ConsultarNFSePorRpsResposta>")
                                       .arg(kNsAbrasf2, compNfse2(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // Two in all: the answered emission at the start and the lost one. A third would mean that the
    // RPS had been sent again.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 2);
    const testing::PedidoMunicipal c = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last();
    EXPECT_EQ(c.soapAction, "urn:ipm:teste#ConsultarNfseRpsEnvio");
    d = XmlDocument::parse(c.mensagem);
    EXPECT_EQ(d.root().name(), QStringLiteral("net:ConsultarNfseRpsEnvio"));
    EXPECT_EQ(filhos(d.root()), QStringLiteral("IdentificacaoRps,Prestador"));
    conferirSemSegredos();
}

// A refusal keeps the town's messages, and a call without the password goes nowhere.
TEST_F(IPM, Geracao204RecusaESemCredencial)
{
    escolher(kIPM204);
    nota();
    // Two messages and no ListaNfse. Both codes are kept in the order of the reply, and the
    // component adds its own X202 after them.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       comoRetorno("GerarNfseResponse",
                                   QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno>"
                                                  "<Codigo>E10</Codigo><Mensagem>RPS já informado</Mensagem></MensagemRetorno>"
                                                  "<MensagemRetorno><Codigo>E11</Codigo><Mensagem>outra</Mensagem>"
                                                  "</MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>")
                                       .arg(kNsAbrasf2)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // the messages kept, and the missing list of notes said
    EXPECT_EQ(codigos(nfse.WebService().Emite),
              (QStringList{QStringLiteral("E10"), QStringLiteral("E11"), QStringLiteral("X202")}));

    // Here it is the user that is emptied and the password that stays, and the call is refused
    // just the same. Together with SemCredencialNadaSai this covers both halves of the pair.
    nfse.Configuracoes().Geral().Emitente.WSUser.clear();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X119")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
}

// A CompNfse holding its Nfse in an "item" element reads like one without it: in a synchronous emission,
// and in a range query, which empties the note list and gives one new note per CompNfse.
TEST_F(IPM, Geracao204NotasDentroDeItem)
{
    escolher(kIPM204);
    // Rewrites the ordinary CompNfse by plain text replacement, so the two forms differ in the
    // item element and in nothing else. replace() edits the local copy in place, which is why c is
    // not const.
    const auto emItem = [](const QString& numero, const QString& rps) {
        QString c = compNfse2(numero, rps);
        return c.replace(QStringLiteral("<CompNfse>"), QStringLiteral("<CompNfse><item>"))
            .replace(QStringLiteral("</CompNfse>"), QStringLiteral("</item></CompNfse>"));
    };
    nota();
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       comoRetorno("GerarNfseResponse", QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                                                       "</GerarNfseResposta>")
                                                            .arg(kNsAbrasf2, emItem(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The verification code comes from compNfse2. Reading it shows that the contents of the
    // wrapped Nfse were reached, and not merely the number.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().CodigoVerificacao, QStringLiteral("XYZ-9"));

    // One note with the item element and one without in the same list, so the reader has to decide
    // note by note and not once for the whole reply.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       comoRetorno("ConsultarNfseFaixaResponse",
                                   QStringLiteral("<ConsultarNfseFaixaResposta xmlns=\"%1\"><ListaNfse>%2%3</ListaNfse>"
                                                  "</ConsultarNfseFaixaResposta>")
                                       .arg(kNsAbrasf2, emItem(QStringLiteral("401"), QStringLiteral("11")),
                                            compNfse2(QStringLiteral("402"), QStringLiteral("12")))));
    nfse.ConsultarNFSePorFaixa(QStringLiteral("401"), QStringLiteral("402"));
    const TNFSeConsultaNFSeResponse& f = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(f.Erros.Count(), 0) << primeiroErro(f);
    // The list still held the emitted note 301 before the query. A count of 2, with 401 and 402 in
    // the reply's order, shows that it was emptied first.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("401"));
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("402"));
    const XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarNFSePorFaixa")).last().mensagem);
    EXPECT_EQ(d.root().name(), QStringLiteral("net:ConsultarNfseFaixaEnvio"));
    EXPECT_EQ(texto(d.root(), "Faixa/NumeroNfseFinal"), QStringLiteral("402"));
}

// 2.04's DANFSE: the same GET as 1.00 (no SOAP, no Authorization), the PDF saved by the key.
TEST_F(IPM, Geracao204Danfse)
{
    escolher(kIPM204);
    const QByteArray pdf("%PDF-1.7\n\x80\x81 binario\n%%EOF");
    // The DANFSE does not go through the SOAP service, so the same PDF helper as for 1.00 serves
    // here.
    servirPdf(QStringLiteral("ObterDANFSE/danfse/CHAVE-9"), pdf);
    nfse.ObterDANFSE(QStringLiteral("CHAVE-9"));
    ASSERT_TRUE(nfse.WebService().ObterDANFSE.Sucesso) << primeiroErro(nfse.WebService().ObterDANFSE);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("ObterDANFSE/danfse/CHAVE-9")).last();
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_TRUE(p.corpo.isEmpty());
    EXPECT_TRUE(p.cabecalho("Authorization").isEmpty());
    QFile f(QDir(nfse.Configuracoes().Arquivos().GetPathNFSe({}, nfse.Configuracoes().Geral().Emitente.CNPJ))
                .filePath(QStringLiteral("CHAVE-9-nfse.pdf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);

    // Without this the PDF handler would stay active for the rest of the test. From here CHAVE-8
    // is answered by its JSON "not found", which gives X214 although the HTTP exchange itself
    // worked.
    servidor.atenderSemRoteiro({});
    servidor.responder(QStringLiteral("ObterDANFSE/danfse/CHAVE-8"), Transporte::Json,
                       QStringLiteral("{\"title\":\"Not Found\",\"status\":404}"));
    nfse.ObterDANFSE(QStringLiteral("CHAVE-8"));
    EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), QStringList{QStringLiteral("X214")});
    nfse.ObterDANFSE(QString());
    EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), QStringList{QStringLiteral("X118")});
}

// 2.04 codes a note not for final consumption as "2" (the base writes "0") and reads it back so.
TEST_F(IPM, Geracao204IndFinal)
{
    escolher(kIPM204);
    TNotaFiscal& n = nota();
    TIBSCBSDPS& g = n.NFSe().IBSCBS;
    // CST, classification and operation code are filled so that the IBS/CBS group has its content;
    // indFinal is written inside it.
    g.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
    g.valores.trib.gIBSCBS.cClassTrib = QStringLiteral("000001");
    g.cIndOp = QStringLiteral("100301");
    QStringList xmls;
    // Both documents are generated before the loop below starts adding notes to the list. g refers
    // into a note of that list, and is not used once New() has been called.
    for (const TindFinal v : {TindFinal::ifNao, TindFinal::ifSim}) {
        g.indFinal = v;
        xmls << n.GerarXML();
    }
    // Kept in the same order as the loop above, because xmls[i] and casos[i] are paired by index.
    const std::pair<TindFinal, const char*> casos[] = {{TindFinal::ifNao, "2"}, {TindFinal::ifSim, "1"}};
    for (int i = 0; i < 2; ++i) {
        documento = XmlDocument::parse(xmls[i]);
        EXPECT_EQ(texto(documento.root(), "IBSCBS/indFinal"), QString::fromLatin1(casos[i].second));
        TNotaFiscal& lida = nfse.NotasFiscais().New();
        ASSERT_TRUE(lida.LerXML(xmls[i]));
        EXPECT_EQ(lida.NFSe().IBSCBS.indFinal, casos[i].first) << casos[i].second;
    }
}

// The invoice's IBS/CBS group: the last child of "nf" when the note has a CST and a classification, every
// value written; none without the classification. 2.04 puts it at the end of the service group when it has values.
TEST_F(IPM, GrupoIBSCBSDaNota)
{
    escolher(kIPM100);
    TNotaFiscal& n = nota();
    TNFSe& r = n.NFSe();
    // The CST alone is not enough: even with the amounts set on the next lines, the group must be
    // missing until the classification is given.
    r.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
    // The amounts are stored in infNFSe.IBSCBS, while the CST and the classification are in the
    // note's own IBSCBS. The group draws on both places.
    r.infNFSe.IBSCBS.valores.vBC = Decimal::parse(QStringLiteral("95.00"));
    r.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = Decimal::parse(QStringLiteral("0.86"));
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(texto(documento.root(), "nf/IBSCBS"), QStringLiteral("<ausente>"));
    r.IBSCBS.valores.trib.gIBSCBS.cClassTrib = QStringLiteral("000001");
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode nf = documento.root().childByLocalName(QStringLiteral("nf"));
    EXPECT_EQ(nf.childElements().last().localName(), QStringLiteral("IBSCBS"));
    EXPECT_EQ(filhos(nf.childByLocalName(QStringLiteral("IBSCBS"))), QStringLiteral("pRedutor,valores,totCIBS"));
    EXPECT_EQ(texto(nf, "IBSCBS/valores/vBC"), QStringLiteral("95,00"));
    // Nobody set this rate. Once the group is written, an empty value appears as "0,00" instead of
    // being left out.
    EXPECT_EQ(texto(nf, "IBSCBS/valores/uf/pIBSUF"), QStringLiteral("0,00"));
    EXPECT_EQ(texto(nf, "IBSCBS/totCIBS/gCBS/vCBS"), QStringLiteral("0,86"));
    EXPECT_EQ(filhos(nf.childByLocalName(QStringLiteral("IBSCBS")).childByLocalName(QStringLiteral("totCIBS"))
                         .childByLocalName(QStringLiteral("gCBS"))),
              QStringLiteral("gCBSCredPres,vDifCBS,vCBS"));

    escolher(kIPM204);
    TNotaFiscal& m = nota(QStringLiteral("8"));
    documento = XmlDocument::parse(m.GerarXML());
    // Captures by reference and walks the tree on each call, because documento is parsed again
    // between the checks. A node kept from the first document would not show the second.
    const auto servico = [&] {
        return documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")).childByLocalName(QStringLiteral("Servico"));
    };
    EXPECT_EQ(texto(servico(), "IBSCBS"), QStringLiteral("<ausente>"));
    // A base of 10 is enough to bring the group in, with no CST or classification set on this
    // note, unlike in 1.00. The decimal mark differs too: a point here, a comma there.
    m.NFSe().infNFSe.IBSCBS.valores.vBC = Decimal::parse(QStringLiteral("10"));
    documento = XmlDocument::parse(m.GerarXML());
    EXPECT_EQ(servico().childElements().last().localName(), QStringLiteral("IBSCBS"));
    EXPECT_EQ(texto(servico(), "IBSCBS/valores/vBC"), QStringLiteral("10.00"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
