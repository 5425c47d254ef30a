/*
 * Prepares and signs the São Paulo requests, describes their SOAP calls and reads the replies back
 * into responses and notes. A Preparar method checks its input and either records errors in
 * Response and stops, or leaves the finished message in Response.ArquivoEnvio; the matching
 * TratarRetorno method opens the reply through Ler and picks out what it needs. Pedido builds the
 * root and header common to the requests, with names from FConfigMsgDados and the version from
 * FPVersaoDFe. AlteraVersao must therefore have run before a message is built. Notes live in the
 * component's NotasFiscais, where sending stores signatures and queries load returned invoices.
 */
#include "fiscal/nfse/providers/isssaopaulo/TZUDaNFSeProviderISSSaoPaulo.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/isssaopaulo/TNFSeISSSaoPaulo.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

#include <QUrl>

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// The service namespace when the municipality's table gives none; the SOAP actions follow it.
constexpr const char* kServico = "http://tempuri.org/nfe";

// Each row gives the operation, its request element, the action suffix that Acao appends to the
// namespace, and the tags to unwrap in the reply. Operations may share a request: the two batch
// modes do, and so do the queries by RPS and by invoice number, which differ only in the message
// inside.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "EnvioLoteRPSRequest", "/ws/envioLoteRPS", {"RetornoXML", "RetornoEnvioLoteRPS"}},
    {O::RecepcionarSincrono, "EnvioLoteRPSRequest", "/ws/envioLoteRPS", {"RetornoXML", "RetornoEnvioLoteRPS"}},
    {O::TesteEnvio, "TesteEnvioLoteRPSRequest", "/ws/testeenvio", {"RetornoXML", "RetornoEnvioLoteRPS"}},
    {O::GerarNFSe, "EnvioRPSRequest", "/ws/envioRPS", {"RetornoXML", "RetornoEnvioRPS"}},
    {O::ConsultarSituacao, "ConsultaInformacoesLoteRequest", "/ws/consultaInformacoesLote", {"RetornoXML", "RetornoInformacoesLote"}},
    {O::ConsultarLote, "ConsultaLoteRequest", "/ws/consultaLote", {"RetornoXML", "RetornoConsulta"}},
    {O::ConsultarNFSePorRps, "ConsultaNFeRequest", "/ws/consultaNFe", {"RetornoXML", "RetornoConsulta"}},
    {O::ConsultarNFSe, "ConsultaNFeRequest", "/ws/consultaNFe", {"RetornoXML", "RetornoConsulta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultaNFeEmitidasRequest", "/ws/consultaNFeEmitidas", {"RetornoXML", "RetornoConsulta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultaNFeRecebidasRequest", "/ws/consultaNFeRecebidas", {"RetornoXML", "RetornoConsulta"}},
    {O::Cancelar, "CancelamentoNFeRequest", "/ws/cancelamentoNFe", {"RetornoXML", "RetornoCancelamentoNFe"}},
};

// "nfe:" + the operation holding the data version and the message, escaped, in "nfe:MensagemXML"; the reply's
// "RetornoXML" text is parsed as its own document.
class TZUDaNFSeXWebserviceISSSaoPaulo : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSSaoPaulo(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo), FServico(NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServico)))
    {
        DocumentoInterno << QStringLiteral("RetornoXML");
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        return soap::Montar(E::Grupo(QStringLiteral("nfe:") + QString::fromLatin1(l.elemento),
                                     {E::Com(QStringLiteral("nfe:VersaoSchema"), ACabecalho),
                                      E::Com(QStringLiteral("nfe:MensagemXML"), AMSG)}));
    }
    QString Acao(const LinhaOperacaoWS& l) override { return FServico + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("nfe"), FServico)}; }

private:
    QString FServico;
};

using SL = TSituacaoLoteRps;
// The codes are the "true" and "false" texts of the reply's "Sucesso" field, in lower case;
// TratarRetornoConsultaSituacao lowers the text before the lookup for that reason.
constexpr detail::Linha<SL> kSituacaoLote[] = {{SL::sLoteProcessadoSucesso, "true", "Lote Processado com Sucesso"},
                                               {SL::sLoteProcessadoErro, "false", "Lote Processado com Erro"}};

// `texto` trimmed and zero-filled on the left to `n`; a longer text does not fit (empty).
QString zeros(const QString& texto, int n)
{
    // "123" with n = 8 gives "00000123"; nine characters give an empty string. An empty text does
    // fit and becomes all zeros, so an empty result means too long, not missing. Callers that want
    // digits only apply Digitos first.
    const QString t = texto.trimmed();
    return t.size() > n ? QString() : t.rightJustified(n, QLatin1Char('0'));
}

// An amount in cents, fifteen digits; empty when it does not fit or is negative.
QString centavos(const Decimal& valor)
{
    // The sign has to be tested first, because Digitos would drop it and turn -5.00 into 500. For
    // 1234.5 the steps are "1234.50", "123450" and "000000000123450".
    if (valor.isNegative())
        return {};
    return zeros(Digitos(valor.toFixed(2)), 15);
}

QString letraIss(TnfseSituacaoTributaria s)
{
    // The signature's counterpart of the "true" and "false" that the XML writer sends. An unset
    // state gives an empty string, which TextoAssinaturaRps turns into an error.
    if (s == TnfseSituacaoTributaria::stRetencao)
        return QStringLiteral("S");
    if (s == TnfseSituacaoTributaria::stNormal)
        return QStringLiteral("N");
    return {};
}

// The party's indicator ("1" CPF, "2" CNPJ, "3" none) and its number in fourteen digits; empty for a longer number.
QString documento(const QString& numero)
{
    const QString d = Digitos(numero);
    // A missing document is a valid case with fifteen characters of its own, not an error. Eleven
    // digits or fewer count as CPF, so an eleven-digit number becomes "1", three zeros and the
    // number; twelve to fourteen digits get "2".
    if (d.isEmpty())
        return QStringLiteral("3") + QString(14, QLatin1Char('0'));
    if (d.size() > 14)
        return {};
    return (d.size() <= 11 ? QStringLiteral("1") : QStringLiteral("2")) + zeros(d, 14);
}

// The sender: its CNPJ (14 digits) or CPF.
E remetente(const QString& cnpj)
{
    const QString d = Digitos(cnpj);
    return E::Grupo(QStringLiteral("CPFCNPJRemetente"), {E::Com(d.size() == 14 ? QStringLiteral("CNPJ") : QStringLiteral("CPF"), d)});
}

QString data(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// A total as the header takes it: a point, and no decimals when integral.
QString total(const Decimal& d)
{
    QString t = d.toFixed(2);
    // Only a full ".00" is cut: 1500 gives "1500", while 1500.5 stays "1500.50".
    if (t.endsWith(QLatin1String(".00")))
        t.chop(3);
    return t;
}

} // namespace

void TZUDaNFSeProviderISSSaoPaulo::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    AlteraVersao(FConfigGeral.Versao);
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.QuebradeLinha = QStringLiteral("|");
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = s.TestarEnvio = true;
    s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = true;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse = true;
    TConfigAssinar& a = FConfigAssinar;
    a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = true;
    a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.LoteGerarNFSe = true;
    a.AssinaturaAdicional = true;
    a.IncluirURI = false;
    // The same lookup and default as in the web service client, so the messages and the SOAP
    // envelope around them use one namespace.
    SetXmlNameSpace(NamespaceDoServico(*this, QString::fromLatin1(kServico)));
    FConfigMsgDados.UsarNumLoteConsLote = FConfigMsgDados.GerarNSLoteRps = true;
    FConfigMsgDados.DadosCabecalho = FPVersaoDFe;
    FCodigos.SituacaoLoteRps = {kSituacaoLote, kSituacaoLote, kSituacaoLote, {}};
}

void TZUDaNFSeProviderISSSaoPaulo::AlteraVersao(TVersaoNFSe aVersao)
{
    // Versions other than ve200 are handled as version 1. FPVersaoDFe has to be set before
    // DefinirSchemas, because the file names are built from it.
    if (aVersao == TVersaoNFSe::ve200) {
        FPVersaoDFe = QStringLiteral("2");
        FConfigGeral.Particularidades.AtendeReformaTributaria = true;
    } else {
        FPVersaoDFe = QStringLiteral("1");
    }
    FConfigMsgDados.DadosCabecalho = FPVersaoDFe;
    DefinirSchemas();
    DefinirConfigMsgDados();
}

bool TZUDaNFSeProviderISSSaoPaulo::SuportaVersao(TVersaoNFSe aVersao)
{
    return aVersao == TVersaoNFSe::ve100 || aVersao == TVersaoNFSe::ve200;
}

void TZUDaNFSeProviderISSSaoPaulo::DefinirSchemas()
{
    // Version 1 gives "_v01.xsd", so the batch schema is "PedidoEnvioLoteRPS_v01.xsd".
    const QString fim = QStringLiteral("_v0") + FPVersaoDFe + QStringLiteral(".xsd");
    TConfigSchemas& s = FConfigSchemas;
    s.Recepcionar = s.RecepcionarSincrono = s.Teste = QStringLiteral("PedidoEnvioLoteRPS") + fim;
    s.GerarNFSe = QStringLiteral("PedidoEnvioRPS") + fim;
    s.ConsultarSituacao = QStringLiteral("PedidoInformacoesLote") + fim;
    s.ConsultarLote = QStringLiteral("PedidoConsultaLote") + fim;
    s.ConsultarNFSeRps = s.ConsultarNFSe = QStringLiteral("PedidoConsultaNFe") + fim;
    s.ConsultarNFSeServicoPrestado = s.ConsultarNFSeServicoTomado = QStringLiteral("PedidoConsultaNFePeriodo") + fim;
    s.CancelarNFSe = QStringLiteral("PedidoCancelamentoNFe") + fim;
}

void TZUDaNFSeProviderISSSaoPaulo::DefinirConfigMsgDados()
{
    TConfigMsgDados& m = FConfigMsgDados;
    // InfElemento is filled only for the batch messages; DocElemento is the root name that Pedido
    // receives. PrepararEmitir takes the LoteRps names for both batch modes, so the two batch rows
    // should stay alike.
    const auto nomes = [](TDocElement& e, const char* inf, const char* doc) {
        e.InfElemento = QString::fromLatin1(inf);
        e.DocElemento = QString::fromLatin1(doc);
    };
    nomes(m.LoteRps, "RPS", "PedidoEnvioLoteRPS");
    nomes(m.LoteRpsSincrono, "RPS", "PedidoEnvioLoteRPS");
    nomes(m.GerarNFSe, "", "PedidoEnvioRPS");
    nomes(m.ConsultarSituacao, "", "PedidoInformacoesLote");
    nomes(m.ConsultarLote, "", "PedidoConsultaLote");
    nomes(m.ConsultarNFSeRps, "", "PedidoConsultaNFe");
    nomes(m.ConsultarNFSe, "", "PedidoConsultaNFe");
    nomes(m.ConsultarNFSeServicoPrestado, "", "PedidoConsultaNFePeriodo");
    nomes(m.ConsultarNFSeServicoTomado, "", "PedidoConsultaNFePeriodo");
    nomes(m.CancelarNFSe, "", "PedidoCancelamentoNFe");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSSaoPaulo, TNFSeW_ISSSaoPaulo, TNFSeR_ISSSaoPaulo)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSSaoPaulo::CriarClienteWebService(TMetodo AMetodo)
{
    QString url = UrlDoServico(*this, AMetodo);
    // Version 2 in production has one address of its own, on the configured service's host.
    if (Versao2() && Componente().Configuracoes().WebServices().AmbienteCodigo() == 1) {
        // Only the path is replaced and the query removed; scheme, host and port stay as
        // configured. The method plays no part in this path, so the operations share one address.
        QUrl u(url);
        u.setPath(QStringLiteral("/lotenfe.asmx"));
        u.setQuery(QString());
        url = u.toString();
    }
    return std::make_unique<TZUDaNFSeXWebserviceISSSaoPaulo>(&Componente(), AMetodo, url, QStringLiteral("POST"));
}

// Joins the RPS data into the fixed-width text that is signed. In version 1 that is 8 + 5 + 12 + 8
// + 1 + 1 + 1 + 15 + 15 + 5 + 15 = 86 characters with a one-character taxation code; version 2
// widens the registration to 12 and reaches 90. The fields have no separators, so a value of the
// wrong width would shift those after it, hence the length checks before joining. erro is written
// only on failure and must arrive empty.
QString TZUDaNFSeProviderISSSaoPaulo::TextoAssinaturaRps(const TNFSe& n, QString& erro) const
{
    const bool v2 = Versao2();
    const QString rps = n.IdentificacaoRps.Numero;
    const auto falha = [&](const QString& o) {
        erro = QStringLiteral("RPS %1: %2 não cabe na assinatura do RPS.").arg(rps, o);
        return QString();
    };
    const int tamIm = v2 ? 12 : 8;
    const QString im = zeros(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, tamIm);
    if (im.isEmpty())
        return falha(QStringLiteral("a inscrição municipal (mais de %1 dígitos)").arg(tamIm));
    // leftJustified pads a short series but does not cut a long one, so the length is limited
    // here: "A1" becomes "A1" plus three blanks.
    if (n.IdentificacaoRps.Serie.size() > 5)
        return falha(QStringLiteral("a série (mais de 5 caracteres)"));
    const QString numero = zeros(n.IdentificacaoRps.Numero, 12);
    if (numero.isEmpty())
        return falha(QStringLiteral("o número (mais de 12 dígitos)"));
    const QString tributacao = TipoTributacaoRPSToStr(n.TipoTributacaoRPS);
    if (tributacao.isEmpty())
        return falha(QStringLiteral("a tributação sem código"));
    const QString iss = letraIss(n.Servico.Valores.IssRetido);
    if (iss.isEmpty())
        return falha(QStringLiteral("a retenção do ISS não informada"));
    const TValores& v = n.Servico.Valores;
    // Version 1 signs the service amount. Version 2 signs the initial charged amount when it is
    // positive and the final one otherwise.
    const Decimal& base = !v2 ? v.ValorServicos : v.ValorInicialCobrado.sign() > 0 ? v.ValorInicialCobrado : v.ValorFinalCobrado;
    const QString valor = centavos(base);
    const QString deducoes = centavos(v.ValorDeducoes);
    if (valor.isEmpty() || deducoes.isEmpty())
        return falha(QStringLiteral("um valor (mais de 15 dígitos ou negativo)"));
    const QString item = zeros(Digitos(n.Servico.ItemListaServico), 5);
    if (item.isEmpty())
        return falha(QStringLiteral("o código do serviço (mais de 5 dígitos)"));
    const QString tomador = documento(n.Tomador.IdentificacaoTomador.CpfCnpj);
    if (tomador.isEmpty())
        return falha(QStringLiteral("o documento do tomador (mais de 14 dígitos)"));
    // The status as the RPS carries it in "StatusRPS", so the town computes the same text.
    QString t = im + n.IdentificacaoRps.Serie.leftJustified(5, QLatin1Char(' ')) + numero
                + n.DataEmissao.toString(QStringLiteral("yyyyMMdd")) + tributacao
                + (n.StatusRps == TStatusRPS::srCancelado ? QStringLiteral("C") : QStringLiteral("N")) + iss + valor + deducoes
                + item + tomador;
    const TDadosIntermediario& in = n.Intermediario;
    // The tail exists only when the intermediary has a document, the same condition under which
    // GerarXml writes that block. It adds 15 + 1 characters, so a version 1 text grows from 86 to
    // 102.
    if (!Digitos(in.Identificacao.CpfCnpj).isEmpty()) {
        const QString doc = documento(in.Identificacao.CpfCnpj);
        const QString issIn = letraIss(in.IssRetido);
        if (doc.isEmpty())
            return falha(QStringLiteral("o documento do intermediário (mais de 14 dígitos)"));
        if (issIn.isEmpty())
            return falha(QStringLiteral("a retenção do ISS pelo intermediário não informada"));
        t += doc + issIn;
        if (v2)
            t += in.Identificacao.Nif.trimmed();
    }
    return t;
}

// Registration 1234567 and invoice 42 give "01234567" and "000000000042", twenty characters in
// all. The result depends on erro being empty, so a caller must pass a fresh string or the text is
// withheld.
QString TZUDaNFSeProviderISSSaoPaulo::TextoAssinaturaCancelamento(const QString& numeroNFSe, QString& erro) const
{
    const QString im = zeros(Digitos(Componente().Configuracoes().Geral().Emitente.InscMun), 8);
    const QString nota = zeros(Digitos(numeroNFSe), 12);
    if (im.isEmpty())
        erro = QStringLiteral("A inscrição municipal tem mais de 8 dígitos e não cabe na assinatura do cancelamento.");
    else if (nota.isEmpty())
        erro = QStringLiteral("O número da NFSe tem mais de 12 dígitos e não cabe na assinatura do cancelamento.");
    return erro.isEmpty() ? im + nota : QString();
}

// The text is encoded as Latin-1 and signed with SHA-1, and the signature comes back in Base64. An
// exception while signing is turned into error X801 and an empty string, so callers test
// Response.Erros instead of the returned text.
QString TZUDaNFSeProviderISSSaoPaulo::AssinarTexto(TNFSeWebserviceResponse& Response, const QString& texto)
{
    try {
        return QString::fromLatin1(Componente().SSL().CalcHash(texto.toLatin1(), TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true));
    } catch (const std::exception& e) {
        const auto* z = dynamic_cast<const EZUDaException*>(&e);
        AdicionarErro(Response, "X801", QStringLiteral("Erro ao Assinar: ") + (z ? z->message() : QString::fromUtf8(e.what())));
        return {};
    }
}

// cabecalho goes inside the Cabecalho element after the sender, and depois follows that element as
// its sibling. Both are inserted as markup, not as text, so they must be well-formed fragments
// such as soap::Montar returns. An empty one is left out.
QString TZUDaNFSeProviderISSSaoPaulo::Pedido(const QString& documento, const QString& xmlns, const QString& cabecalho,
                                              const QString& depois) const
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QList<E> cab{remetente(e.CNPJ)};
    if (!cabecalho.isEmpty())
        cab << E::Com({}, cabecalho, soap::Forma::Marcacao);
    // The root declares the service namespace as default, and a child would inherit it. The empty
    // xmlns takes Cabecalho and its content out of it, as Detalhe and RPS do for themselves.
    QList<E> filhos{E::Grupo(QStringLiteral("Cabecalho"), cab, {{QStringLiteral("xmlns"), QString()}, {QStringLiteral("Versao"), FPVersaoDFe}})};
    if (!depois.isEmpty())
        filhos << E::Com({}, depois, soap::Forma::Marcacao);
    QList<std::pair<QString, QString>> atributos;
    if (!xmlns.isEmpty())
        atributos << std::pair{QStringLiteral("xmlns"), xmlns};
    return soap::Montar(E::Grupo(documento, filhos, atributos));
}

void TZUDaNFSeProviderISSSaoPaulo::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int quantas = notas.Count();
    if (quantas < 1)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    else if (Response.MaxRps < quantas)
        AdicionarErro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                            .arg(Response.MaxRps)
                                            .arg(quantas));
    if (Response.Erros.Count() > 0)
        return;
    // Every signature text first: an RPS that cannot be signed stops the batch before anything is written.
    QStringList textos;
    // The loop runs on after an error, so one attempt reports each RPS that fails. An empty text
    // is added for such an RPS, which keeps the positions in textos equal to those in notas.
    for (int i = 0; i < quantas; ++i) {
        QString erro;
        textos << TextoAssinaturaRps(notas.Items(i).NFSe(), erro);
        if (!erro.isEmpty())
            AdicionarErro(Response, "X800", erro);
    }
    if (Response.Erros.Count() > 0)
        return;

    const bool unitario = Response.ModoEnvio == TmodoEnvio::meUnitario;
    QString corpo;
    bool transacao = false;
    QDateTime inicio, fim;
    Decimal servicos, deducoes;
    for (int i = 0; i < quantas; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        TNFSe& n = nota.NFSe();
        // The signature must be in the note before GerarXML, because the writer copies it into the
        // "Assinatura" element.
        n.Assinatura = AssinarTexto(Response, textos.at(i));
        // A signing failure ends the method before ArquivoEnvio is set; notes earlier in the batch
        // have already been generated and saved by then.
        if (Response.Erros.Count() > 0)
            return;
        nota.GerarXML();
        QString xml = AjustarQuebraDeLinha(nota.XmlRps, {});
        // The saved XML is given a UTF-8 declaration when it lacks one. Another declaration is
        // removed first, since a document may have only one and it must come first.
        if (!DeclaraUtf8(xml.left(50)))
            xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
        nota.XmlRps = xml;
        SalvarXmlRps(nota);
        // Inside the batch the RPS is a fragment, so its declaration goes: XML allows one only at
        // the start of a document. The content is wrapped in a new RPS element with an empty
        // xmlns, which keeps it out of the root's default namespace.
        E rps = E::Com(QStringLiteral("RPS"), soap::ConteudoForaDoNamespace(SemDeclaracaoXml(xml)), soap::Forma::Marcacao);
        rps.atributos = {{QStringLiteral("xmlns"), QString()}};
        corpo += soap::Montar(rps);
        // The first note seeds both dates, as a default QDateTime is invalid and would spoil the
        // comparison below. It alone also decides transacao for the whole batch. With dates of the
        // 5th, 3rd and 9th the header covers the 3rd to the 9th.
        if (i == 0) {
            transacao = n.Transacao == TnfseSimNao::snSim;
            inicio = fim = n.DataEmissao;
        }
        inicio = qMin(inicio, n.DataEmissao);
        fim = qMax(fim, n.DataEmissao);
        servicos = servicos + n.Servico.Valores.ValorServicos;
        deducoes = deducoes + n.Servico.Valores.ValorDeducoes;
    }
    corpo = AjustarQuebraDeLinha(corpo, {});
    if (unitario) {
        Response.ArquivoEnvio = Pedido(FConfigMsgDados.GerarNFSe.DocElemento, FConfigMsgDados.GerarNFSe.xmlns, {}, corpo);
        return;
    }
    QList<E> cab{E::Com(QStringLiteral("transacao"), transacao ? QStringLiteral("true") : QStringLiteral("false")),
                 E::Com(QStringLiteral("dtInicio"), data(inicio)), E::Com(QStringLiteral("dtFim"), data(fim)),
                 E::Com(QStringLiteral("QtdRPS"), QString::number(quantas))};
    if (!Versao2())
        cab << E::Com(QStringLiteral("ValorTotalServicos"), total(servicos)) << E::Com(QStringLiteral("ValorTotalDeducoes"), total(deducoes));
    Response.ArquivoEnvio = Pedido(FConfigMsgDados.LoteRps.DocElemento, FConfigMsgDados.LoteRps.xmlns, soap::Montar(cab), corpo);
}

void TZUDaNFSeProviderISSSaoPaulo::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                          const QString&, const QString& AMessageTag)
{
    // Builds a hint that names the RPS concerned, for example "Numero/Série Rps: 15/A" for number
    // 15 and series A; without a ChaveRPS the hint is empty.
    const auto correcao = [](const XmlNode& m) {
        const XmlNode c = m.childByLocalName(QByteArrayView("ChaveRPS"));
        return c ? QStringLiteral("Numero/Série Rps: ") + TextoFilho(c, "NumeroRPS") + QLatin1Char('/') + TextoFilho(c, "SerieRPS") : QString();
    };
    // An error is recorded even when its texts are empty, because Ler decides success by the
    // number of errors. The tag parameter applies to errors only; alerts are looked up as
    // "Alerta".
    for (const XmlNode& m : RootNode.childElements(AMessageTag)) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = TextoFilho(m, "Codigo");
        i.Descricao = TextoFilho(m, "Descricao");
        i.Correcao = correcao(m);
    }
    for (const XmlNode& m : RootNode.childElements(QStringLiteral("Alerta"))) {
        if (TextoFilho(m, "Descricao").isEmpty())
            continue;
        TNFSeEventoCollectionItem& i = Response.Alertas.New();
        i.Codigo = TextoFilho(m, "Codigo");
        i.Descricao = TextoFilho(m, "Descricao");
        i.Correcao = correcao(m);
    }
}

// Common start of the TratarRetorno methods. The caller owns doc, so the parsed document lives as
// long as the returned node is used. An empty node means that the reply could not be opened and
// that Sucesso is already false, so callers need do nothing more.
XmlNode TZUDaNFSeProviderISSSaoPaulo::Ler(TNFSeWebserviceResponse& Response, XmlDocument& doc)
{
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz) {
        Response.Sucesso = false;
        return {};
    }
    ProcessarMensagemErros(raiz, Response, {}, QStringLiteral("Erro"));
    Response.Sucesso = Response.Erros.Count() == 0;
    // Sucesso above only means that no error was listed. Situacao keeps the town's own "Sucesso"
    // text, which the handlers for sending and cancelling check as well before they accept the
    // reply.
    Response.Situacao = TextoFilho(raiz.childByLocalName(QByteArrayView("Cabecalho")), "Sucesso");
    return raiz;
}

void TZUDaNFSeProviderISSSaoPaulo::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    const XmlNode cab = raiz.childByLocalName(QByteArrayView("Cabecalho"));
    // The town's batch number when it gives one; the one sent stays otherwise.
    if (const QString lote = TextoFilho(cab.childByLocalName(QByteArrayView("InformacoesLote")), "NumeroLote"); !lote.isEmpty())
        Response.NumeroLote = lote;
    const XmlNode chave = raiz.childByLocalName(QByteArrayView("ChaveNFeRPS"));
    if (chave) {
        const XmlNode rps = chave.childByLocalName(QByteArrayView("ChaveRPS"));
        const XmlNode nfe = chave.childByLocalName(QByteArrayView("ChaveNFe"));
        Response.SerieRps = TextoFilho(rps, "SerieRPS");
        Response.NumeroRps = TextoFilho(rps, "NumeroRPS");
        Response.NumeroNota = TextoFilho(nfe, "NumeroNFe");
        Response.CodigoVerificacao = TextoFilho(nfe, "CodigoVerificacao");
        Response.ChaveNotaNacional = TextoFilho(nfe, "ChaveNotaNacional");
        // The note in memory is updated only when the reply holds an invoice number, so a number
        // already there is not erased by an empty one.
        if (TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(Response.NumeroRps); nota && !Response.NumeroNota.isEmpty()) {
            nota->NFSe().Numero = Response.NumeroNota;
            nota->NFSe().CodigoVerificacao = Response.CodigoVerificacao;
        }
    }
    // A reply that neither refuses nor says "true" has not told what the town did.
    if (Response.Erros.Count() == 0 && Response.Situacao.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não informou o resultado do envio."));
        Response.Sucesso = false;
    }
}

void TZUDaNFSeProviderISSSaoPaulo::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    if (Response.NumeroLote.isEmpty()) {
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    const QString im = Digitos(Componente().Configuracoes().Geral().Emitente.InscMun);
    Response.ArquivoEnvio = Pedido(FConfigMsgDados.ConsultarSituacao.DocElemento, FConfigMsgDados.ConsultarSituacao.xmlns,
                                   soap::Montar(QList<E>{E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote),
                                                         E::Com(QStringLiteral("InscricaoPrestador"), im)}));
}

void TZUDaNFSeProviderISSSaoPaulo::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    bool ok = false;
    // Lower case matches the codes in kSituacaoLote, so "True" is found as "true".
    const QString s = Response.Situacao.toLower();
    Response.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, s));
    if (!ok)
        Response.DescSituacao = SituacaoLoteRpsToDescr(TSituacaoLoteRps::sLoteProcessadoSucesso);
    const XmlNode cab = raiz.childByLocalName(QByteArrayView("Cabecalho"));
    Response.NumeroLote = TextoFilho(cab.childByLocalName(QByteArrayView("InformacoesLote")), "NumeroLote");
}

void TZUDaNFSeProviderISSSaoPaulo::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.NumeroLote.isEmpty()) {
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    Response.ArquivoEnvio = Pedido(FConfigMsgDados.ConsultarLote.DocElemento, FConfigMsgDados.ConsultarLote.xmlns,
                                   soap::Montar(E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote)));
}

void TZUDaNFSeProviderISSSaoPaulo::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Only the first missing field is reported. The test after it looks at the whole error list,
    // so errors recorded before the call also stop the request.
    if (Response.NumeroRps.isEmpty())
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (Response.SerieRps.isEmpty())
        AdicionarErro(Response, "X103", QStringLiteral("Série do Rps não informada."));
    if (Response.Erros.Count() > 0)
        return;
    const QString im = Digitos(Componente().Configuracoes().Geral().Emitente.InscMun);
    // Detalhe is a sibling of Cabecalho under the root and needs its own empty xmlns for the same
    // reason.
    const QString detalhe = soap::Montar(E::Grupo(
        QStringLiteral("Detalhe"),
        {E::Grupo(QStringLiteral("ChaveRPS"), {E::Com(QStringLiteral("InscricaoPrestador"), im), E::Com(QStringLiteral("SerieRPS"), Response.SerieRps),
                                               E::Com(QStringLiteral("NumeroRPS"), Response.NumeroRps)})},
        {{QStringLiteral("xmlns"), QString()}}));
    Response.ArquivoEnvio = Pedido(FConfigMsgDados.ConsultarNFSeRps.DocElemento, FConfigMsgDados.ConsultarNFSeRps.xmlns, {}, detalhe);
}

void TZUDaNFSeProviderISSSaoPaulo::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    // Period queries are handed to their own methods, which also set Metodo. Every other type
    // falls through to a query by invoice number, which uses NumeroIniNFSe alone and so asks for
    // one invoice.
    if (c.tpConsulta == TtpConsulta::tcServicoPrestado) {
        PrepararConsultaNFSeServicoPrestado(Response);
        return;
    }
    if (c.tpConsulta == TtpConsulta::tcServicoTomado) {
        PrepararConsultaNFSeServicoTomado(Response);
        return;
    }
    if (c.NumeroIniNFSe.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    const QString im = Digitos(Componente().Configuracoes().Geral().Emitente.InscMun);
    const QString detalhe = soap::Montar(E::Grupo(
        QStringLiteral("Detalhe"),
        {E::Grupo(QStringLiteral("ChaveNFe"), {E::Com(QStringLiteral("InscricaoPrestador"), im), E::Com(QStringLiteral("NumeroNFe"), c.NumeroIniNFSe)})},
        {{QStringLiteral("xmlns"), QString()}}));
    Response.ArquivoEnvio = Pedido(FConfigMsgDados.ConsultarNFSe.DocElemento, FConfigMsgDados.ConsultarNFSe.xmlns, {}, detalhe);
    Response.Metodo = TMetodo::tmConsultarNFSe;
}

namespace {

E cpfCnpj(const QString& numero)
{
    // Up to eleven digits count as CPF and more as CNPJ, whereas remetente uses CNPJ only for
    // exactly fourteen.
    const QString d = Digitos(numero);
    return E::Grupo(QStringLiteral("CPFCNPJ"), {E::Com(d.size() <= 11 ? QStringLiteral("CPF") : QStringLiteral("CNPJ"), d)});
}

} // namespace

void TZUDaNFSeProviderISSSaoPaulo::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    // The checks form one chain, so a request with no provider and no dates reports X137 alone.
    if (c.CNPJPrestador.isEmpty())
        AdicionarErro(Response, "X137", QStringLiteral("CNPJ do Prestador não informado."));
    else if (!c.DataInicial.isValid())
        AdicionarErro(Response, "X115", QStringLiteral("Data Inicial não informada."));
    else if (!c.DataFinal.isValid())
        AdicionarErro(Response, "X116", QStringLiteral("Data Final não informada."));
    if (Response.Erros.Count() > 0)
        return;
    // The filters travel inside Cabecalho, so nothing is passed to follow it.
    const QList<E> cab{cpfCnpj(c.CNPJPrestador), E::Com(QStringLiteral("Inscricao"), Digitos(c.IMPrestador)),
                       E::Com(QStringLiteral("dtInicio"), data(c.DataInicial)), E::Com(QStringLiteral("dtFim"), data(c.DataFinal)),
                       E::Com(QStringLiteral("NumeroPagina"), QString::number(c.Pagina))};
    const TDocElement& e = FConfigMsgDados.ConsultarNFSeServicoPrestado;
    Response.ArquivoEnvio = Pedido(e.DocElemento, e.xmlns, soap::Montar(cab));
    Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado;
}

void TZUDaNFSeProviderISSSaoPaulo::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    if (c.CNPJTomador.isEmpty())
        AdicionarErro(Response, "X127", QStringLiteral("CNPJ do Tomador não informado."));
    else if (!c.DataInicial.isValid())
        AdicionarErro(Response, "X115", QStringLiteral("Data Inicial não informada."));
    else if (!c.DataFinal.isValid())
        AdicionarErro(Response, "X116", QStringLiteral("Data Final não informada."));
    if (Response.Erros.Count() > 0)
        return;
    QList<E> cab{cpfCnpj(c.CNPJTomador)};
    // The customer's registration is optional; without digits the element is left out rather than
    // sent empty.
    if (!Digitos(c.IMTomador).isEmpty())
        cab << E::Com(QStringLiteral("Inscricao"), Digitos(c.IMTomador));
    cab << E::Com(QStringLiteral("dtInicio"), data(c.DataInicial)) << E::Com(QStringLiteral("dtFim"), data(c.DataFinal))
        << E::Com(QStringLiteral("NumeroPagina"), QString::number(c.Pagina));
    const TDocElement& e = FConfigMsgDados.ConsultarNFSeServicoTomado;
    Response.ArquivoEnvio = Pedido(e.DocElemento, e.xmlns, soap::Montar(cab));
    Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
}

void TZUDaNFSeProviderISSSaoPaulo::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    QString erro;
    const QString texto = TextoAssinaturaCancelamento(c.NumeroNFSe, erro);
    if (!erro.isEmpty()) {
        AdicionarErro(Response, "X800", erro);
        return;
    }
    const QString assinatura = AssinarTexto(Response, texto);
    if (Response.Erros.Count() > 0)
        return;
    const QString im = Digitos(Componente().Configuracoes().Geral().Emitente.InscMun);
    // The invoice number is reduced to its digits, as in the signed text. Only the signed text
    // pads it with zeros: 42 is signed as "000000000042" and sent as "42".
    const QString detalhe = soap::Montar(E::Grupo(
        QStringLiteral("Detalhe"),
        {E::Grupo(QStringLiteral("ChaveNFe"), {E::Com(QStringLiteral("InscricaoPrestador"), im), E::Com(QStringLiteral("NumeroNFe"), Digitos(c.NumeroNFSe))}),
         E::Com(QStringLiteral("AssinaturaCancelamento"), assinatura)},
        {{QStringLiteral("xmlns"), QString()}}));
    Response.ArquivoEnvio = Pedido(FConfigMsgDados.CancelarNFSe.DocElemento, FConfigMsgDados.CancelarNFSe.xmlns,
                                   soap::Montar(E::Com(QStringLiteral("transacao"), QStringLiteral("false"))), detalhe);
}

void TZUDaNFSeProviderISSSaoPaulo::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    // Cancelling is accepted only on a clear "true", in upper or lower case. With no error and
    // another answer the outcome is unknown, so it is reported as X999 instead of as success.
    if (raiz && Response.Erros.Count() == 0 && Response.Situacao.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não informou o resultado do cancelamento."));
        Response.Sucesso = false;
    }
}

// Loads the returned invoices into the component and returns the last one handled, which is null
// when there were none or when the last could not be loaded. The number fields of Response are
// overwritten on each turn, so with three invoices they describe the third.
TNotaFiscal* TZUDaNFSeProviderISSSaoPaulo::LerNotas(TNFSeWebserviceResponse& Response, const XmlNode& raiz)
{
    const QList<XmlNode> nfes = raiz.childElements(QStringLiteral("NFe"));
    if (nfes.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return nullptr;
    }
    TNotaFiscal* ultima = nullptr;
    TNotasFiscais& notas = Componente().NotasFiscais();
    for (const XmlNode& n : nfes) {
        const QString numeroRps = TextoFilho(n.childByLocalName(QByteArrayView("ChaveRPS")), "NumeroRPS");
        const QString numeroNota = TextoFilho(n.childByLocalName(QByteArrayView("ChaveNFe")), "NumeroNFe");
        // The invoice number is tried first and the RPS number second, so the reply is matched
        // with a note already in memory where there is one. An empty number skips its search.
        TNotaFiscal* nota = numeroNota.isEmpty() ? nullptr : notas.FindByNFSe(numeroNota);
        if (!nota && !numeroRps.isEmpty())
            nota = notas.FindByRps(numeroRps);
        // nota may be null here; the pointer returned replaces it and may be null too, hence the
        // tests below. Each invoice is passed on as XML of its own, cut from the reply.
        nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(n)));
        if (nota)
            SalvarXmlNfse(*nota);
        Response.NumeroNota = numeroNota;
        Response.NumeroRps = numeroRps;
        if (nota)
            Response.CodigoVerificacao = nota->NFSe().CodigoVerificacao;
        ultima = nota;
    }
    return ultima;
}

void TZUDaNFSeProviderISSSaoPaulo::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    XmlDocument doc;
    if (const XmlNode raiz = Ler(Response, doc))
        LerNotas(Response, raiz);
}

void TZUDaNFSeProviderISSSaoPaulo::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    if (const TNotaFiscal* nota = LerNotas(Response, raiz))
        Response.CodigoVerificacao = nota->NFSe().CodigoVerificacao;
}

void TZUDaNFSeProviderISSSaoPaulo::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    // Serves the query by number and both period queries, as LerNotas reads the same list of NFe
    // elements for each.
    if (const XmlNode raiz = Ler(Response, doc))
        LerNotas(Response, raiz);
}

} // namespace kiv::fiscal::nfse
