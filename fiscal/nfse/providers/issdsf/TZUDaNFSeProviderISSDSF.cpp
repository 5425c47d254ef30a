/*
 * Connects invoices to the town's web services in two layouts: ISSDSF, with requests and replies
 * of its own, and ABRASF 2.03, which mostly reuses the ABRASF v2 base. For the first, the Preparar
 * methods check the input and build the request through Pedido, the web service class wraps it in
 * a "lot:" operation, and the Tratar methods open the reply, collect its messages and read its
 * notes. Success means that Response.Erros is empty at the end, so a failure has to be recorded
 * there before Sucesso is set. Configuracao supplies the prefixes, namespaces and schema names the
 * rest depends on.
 */
#include "fiscal/nfse/providers/issdsf/TZUDaNFSeProviderISSDSF.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/issdsf/TNFSeISSDSF.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/xml/XmlDocument.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringEncoder>

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// The layout's namespaces and schema place (its documents name them so).
constexpr const char* kLote = "http://localhost:8080/WsNFe2/lote";
// Becomes XmlRps.xmlns in Configuracao, from which Pedido declares it under the "tipos" prefix.
constexpr const char* kTipos = "http://localhost:8080/WsNFe2/tp";
// The schema's file name is appended to this, so the final slash is needed.
constexpr const char* kXsd = "http://localhost:8080/WsNFe2/xsd/";
// The standard XML Schema instance namespace, without which the xsi:schemaLocation attribute would
// have an undeclared prefix.
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// One row per operation, with its element, the reply elements to look for, and how and in which
// parameter the message travels. The sending rows also name RetornoEnvioLoteRPS as a second reply
// element. The first reply name of each row is repeated in DocumentoInterno in the constructor
// below, so a new operation needs both entries.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "lot:enviar", "", {"enviarReturn", "RetornoEnvioLoteRPS"}, soap::Forma::CData, "mensagemXml"},
    {O::RecepcionarSincrono, "lot:enviarSincrono", "", {"enviarSincronoReturn", "RetornoEnvioLoteRPS"}, soap::Forma::CData, "mensagemXml"},
    {O::TesteEnvio, "lot:testeEnviar", "", {"testeEnviarReturn", "RetornoEnvioLoteRPS"}, soap::Forma::CData, "mensagemXml"},
    {O::ConsultarLote, "lot:consultarLote", "", {"consultarLoteReturn"}, soap::Forma::CData, "mensagemXml"},
    {O::ConsultarNFSePorRps, "lot:consultarNFSeRps", "", {"consultarNFSeRpsReturn"}, soap::Forma::CData, "mensagemXml"},
    {O::ConsultarNFSe, "lot:consultarNota", "", {"consultarNotaReturn"}, soap::Forma::CData, "mensagemXml"},
    {O::Cancelar, "lot:cancelar", "", {"cancelarReturn"}, soap::Forma::CData, "mensagemXml"},
};

// The "lot:" operation holding the message as CDATA in "mensagemXml"; the sequence query too, which the
// table's operations do not name.
class TZUDaNFSeXWebserviceISSDSF : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    // The namespace is settled once, at construction, and Namespaces later binds it to "lot", the
    // prefix written into the element names of the table.
    TZUDaNFSeXWebserviceISSDSF(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo), FLot(NamespaceDoServico(*o->Provider(), QString::fromLatin1(kLote)))
    {
        // Holds the return element of each row in kOperacoes plus the sequence query's, which has
        // a row of its own in ConsultarSeqRps.
        DocumentoInterno = {QStringLiteral("enviarReturn"),        QStringLiteral("enviarSincronoReturn"),
                            QStringLiteral("testeEnviarReturn"),   QStringLiteral("consultarLoteReturn"),
                            QStringLiteral("consultarNFSeRpsReturn"), QStringLiteral("consultarNotaReturn"),
                            QStringLiteral("cancelarReturn"),      QStringLiteral("consultarSequencialRpsReturn")};
    }

    QString ConsultarSeqRps(const QString& ACabecalho, const QString& AMSG) override
    {
        // The row borrows the ConsultarLote code because the operations have none for this query;
        // the element and the reply name are what set the call apart from a batch query.
        static constexpr LinhaOperacaoWS l{O::ConsultarLote, "lot:consultarSequencialRps", "", {"consultarSequencialRpsReturn"},
                                           soap::Forma::CData, "mensagemXml"};
        return Chamar(l, ACabecalho, AMSG);
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // The header argument is ignored: the operation carries the message parameter and nothing
        // else.
        return CorpoMensagem(QString::fromLatin1(l.elemento), QString::fromLatin1(l.parametro), AMSG, l.forma);
    }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("lot"), FLot)}; }

private:
    QString FLot;
};

// An amount as the batch header writes it: two decimals, a whole amount without them.
QString total(const Decimal& d)
{
    // Rounded half up to two places before the zeros are looked at: 1500 becomes "1500.00" and
    // then "1500", while 1500.50 stays "1500.50".
    QString s = d.toFixed(2, QLatin1Char('.'), platform::RoundingMode::HalfUp);
    if (s.endsWith(QLatin1String(".00")))
        s.chop(3);
    return s;
}

// The name without accents, what is not printable ASCII a blank.
QString razaoSocial(const QString& nome)
{
    // Accents go first so that the letters survive: "São" becomes "Sao", where the loop below
    // alone would leave a blank in the middle of the word.
    QString s = RemoverAcentos(nome.trimmed());
    // One character is replaced by one blank, so the length does not change here. CR, LF and
    // character 8 are let through although they lie outside the printable range.
    for (QChar& c : s)
        if ((c.unicode() < 0x20 || c.unicode() > 0x7E) && c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QChar(8))
            c = QLatin1Char(' ');
    return s;
}

using TD = TTipoDeducao;
// These texts go into the XML through TextoTipoDeducao, so rewording one changes what the town
// receives. Configuracao installs the same table for writing and for reading, which keeps the two
// directions in agreement.
constexpr detail::Linha<TD> kTiposDeducao[] = {
    {TD::tdNenhum, ""},
    {TD::tdServicos, "Servicos"},
    {TD::tdConstrucaoCivil, "Mapa de Const. Civil"},
    {TD::tdMateriais, "Despesas com Materiais"},
    {TD::tdSubEmpreitada, "Despesas com Subempreitada"},
    {TD::tdMercadorias, "Despesas com Mercadorias"},
    {TD::tdVeiculacao, "Servicos de Veiculacao e Divulgacao"},
    {TD::tdDeducaoVal, "Deducao de Valor"},
    {TD::tdDecisJudicial, "Deducao de Valor por Decisao Judicial"},
    {TD::tdDeducaoIncentivoFiscal, "Deducao de Valor por Incentivo Fiscal"},
};

} // namespace

// Sets up the ISSDSF layout: services offered, requests to sign, element names and schemas.
// Pedido, the web service client and the signing step take their settings from here.
void TZUDaNFSeProviderISSDSF::Configuracao()
{
    // The base's defaults come first, so that the assignments below override them and not the
    // reverse.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // The blank inside the marker counts, because the reader searches for the text exactly as it
    // was written.
    g.QuebradeLinha = QStringLiteral("<br >");
    g.ModoEnvio = TmodoEnvio::meLoteSincrono;
    g.DetalharServico = g.CancPreencherMotivo = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = true;
    s.ConsultarSeqRps = s.CancelarNfse = s.TestarEnvio = true;
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    TConfigAssinar& a = FConfigAssinar;
    // Signing is chosen request by request; the batch query is explicitly left out on the next
    // line.
    a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
    a.ConsultarLote = false;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("1.00");
    SetXmlNameSpace(QString::fromLatin1(kLote));
    TConfigMsgDados& m = FConfigMsgDados;
    // With this prefix Pedido names a root such as "ns1:ReqConsultaLote".
    m.Prefixo = QStringLiteral("ns1");
    m.PrefixoTS = QStringLiteral("tipos");
    m.UsarNumLoteConsLote = true;
    m.XmlRps.xmlns = QString::fromLatin1(kTipos);
    // InfElemento names the part a signature covers and DocElemento the document's root. Both must
    // match the names the Preparar methods give to Pedido and E::Grupo.
    m.LoteRps.InfElemento = m.LoteRpsSincrono.InfElemento = QStringLiteral("Lote");
    m.LoteRps.DocElemento = m.LoteRpsSincrono.DocElemento = QStringLiteral("ReqEnvioLoteRPS");
    // The batch query consists of a "Cabecalho" alone, so there is no inner element to name.
    m.ConsultarLote.InfElemento.clear();
    m.ConsultarLote.DocElemento = QStringLiteral("ReqConsultaLote");
    m.ConsultarNFSeRps.InfElemento = QStringLiteral("Lote");
    m.ConsultarNFSeRps.DocElemento = QStringLiteral("ReqConsultaNFSeRPS");
    // The query by period has no "Lote": the signature covers the whole request.
    m.ConsultarNFSe.InfElemento.clear();
    m.ConsultarNFSe.DocElemento = QStringLiteral("ReqConsultaNotas");
    m.CancelarNFSe.InfElemento = QStringLiteral("Lote");
    m.CancelarNFSe.DocElemento = QStringLiteral("ReqCancelamentoNFSe");
    SetSchema(QStringLiteral("***"));
    TConfigSchemas& sc = FConfigSchemas;
    sc.Validar = true;
    // All three ways of sending share one schema, because PrepararEmitir builds the same document
    // for each of them.
    sc.Recepcionar = sc.RecepcionarSincrono = sc.Teste = QStringLiteral("ReqEnvioLoteRPS.xsd");
    sc.ConsultarLote = QStringLiteral("ReqConsultaLote.xsd");
    sc.ConsultarNFSeRps = QStringLiteral("ReqConsultaNFSeRPS.xsd");
    sc.ConsultarNFSe = QStringLiteral("ReqConsultaNotas.xsd");
    sc.CancelarNFSe = QStringLiteral("ReqCancelamentoNFSe.xsd");
    // This file name and the others above are written again in the Pedido calls, so a renamed
    // schema has to change in both places.
    sc.ConsultarSeqRps = QStringLiteral("ConsultaSeqRps.xsd");
    // One table serves both directions, so a text that is written can be recognised when read
    // through the provider.
    FCodigos.TipoDeducao.escrita = FCodigos.TipoDeducao.leitura = kTiposDeducao;
}

// Ties this provider to the ISSDSF writer and reader; the ABRASF 2.03 provider below has a pair of
// its own.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSDSF, TNFSeW_ISSDSF, TNFSeR_ISSDSF)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSDSF::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSDSF>(*this, AMetodo);
}

// Builds the eleven pieces hashed by CalcularAssinatura. With one-letter situation and retention
// codes and nothing over its width, they join to 11 + 5 + 12 + 8 + 2 + 1 + 1 + 15 + 15 + 10 + 14 =
// 94 characters. Unlike TNFSeW_ISSDSF::TextoAssinatura, it takes the services before deductions
// and the date from DataEmissao.
QStringList TZUDaNFSeProviderISSDSF::PecasAssinatura(const TNFSe& n) const
{
    const TValores& v = n.Servico.Valores;
    // The amount goes in cents without a separator: 1234.5 becomes "1234.50", then "123450", then
    // "000000000123450".
    const auto valor15 = [](const Decimal& d) {
        return Digitos(d.toFixed(2, QLatin1Char('.'), platform::RoundingMode::HalfUp)).rightJustified(15, QLatin1Char('0'));
    };
    const QString situacao = n.SituacaoNfse == TStatusNFSe::snNormal        ? QStringLiteral("N")
                             : n.SituacaoNfse == TStatusNFSe::snSubstituido ? QStringLiteral("C")
                                                                            : QString();
    const QString retido = v.IssRetido == TnfseSituacaoTributaria::stNormal      ? QStringLiteral("N")
                           : v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("S")
                                                                                 : QString();
    // The order is fixed, as the pieces are joined with nothing between them. Padding fills but
    // never cuts, so a longer text stays whole and shifts whatever follows it.
    return {n.Prestador.IdentificacaoPrestador.InscricaoMunicipal.trimmed().rightJustified(11, QLatin1Char('0')),
            n.IdentificacaoRps.Serie.leftJustified(5, QLatin1Char(' ')),
            n.IdentificacaoRps.Numero.rightJustified(12, QLatin1Char('0')),
            n.DataEmissao.toString(QStringLiteral("yyyyMMdd")),
            TributacaoToStr(n.Servico.Tributacao).leftJustified(2, QLatin1Char(' ')),
            situacao,
            retido,
            valor15(v.ValorServicos),
            valor15(v.ValorDeducoes),
            Digitos(n.Servico.CodigoCnae).rightJustified(10, QLatin1Char('0')),
            Digitos(n.Tomador.IdentificacaoTomador.CpfCnpj).rightJustified(14, QLatin1Char('0'))};
}

// Kept apart from the list so that the pieces can be inspected one by one while the hash takes
// them as a single text.
QString TZUDaNFSeProviderISSDSF::TextoAssinatura(const TNFSe& n) const { return PecasAssinatura(n).join(QString()); }

void TZUDaNFSeProviderISSDSF::CalcularAssinatura(TNFSe& n) const
{
    // The bytes hashed are Windows-1252, one per character; UTF-8 would use two for an accented
    // letter and change the digest.
    QStringEncoder ansi("windows-1252");
    const QByteArray bytes = ansi.encode(TextoAssinatura(n));
    // The 20 bytes of SHA-1 become 28 Base64 characters in the record. The digest the writer puts
    // in the RPS is a separate one, in hexadecimal and over a different text.
    n.Assinatura = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toBase64());
}

// Wraps the children in the request's root, with its namespaces and schema location, and returns
// the finished text. The request builders of the ISSDSF layout all end here, so a change to the
// root reaches every one of them.
QString TZUDaNFSeProviderISSDSF::Pedido(const QString& raiz, const char* esquema, QList<E> filhos) const
{
    const TConfigMsgDados& m = FConfigMsgDados;
    QList<std::pair<QString, QString>> atributos;
    QString nome = raiz;
    // The prefix is used only together with its declaration; a prefixed root without one would not
    // be valid namespaced XML.
    if (!m.LoteRps.xmlns.isEmpty()) {
        if (!m.Prefixo.isEmpty())
            nome = m.Prefixo + QLatin1Char(':') + raiz;
        atributos << Declaracao(m.Prefixo, m.LoteRps.xmlns);
    }
    // Declared only when it differs from the batch's namespace, since the same one needs no second
    // prefix.
    if (!m.XmlRps.xmlns.isEmpty() && m.XmlRps.xmlns != m.LoteRps.xmlns)
        atributos << Declaracao(m.PrefixoTS, m.XmlRps.xmlns);
    atributos << Declaracao(QStringLiteral("xsi"), QString::fromLatin1(kXsi));
    // By the XML Schema convention the attribute holds pairs of namespace and location separated
    // by a blank, so the two parts must keep this order.
    atributos << std::pair{QStringLiteral("xsi:schemaLocation"),
                           QString::fromLatin1(kLote) + QLatin1Char(' ') + QString::fromLatin1(kXsd) + QString::fromLatin1(esquema)};
    return soap::Montar(E::Grupo(nome, std::move(filhos), std::move(atributos)));
}

namespace {

// Shorthand for an element that holds only text, used for the leaves of the requests below.
E texto(const char* nome, const QString& valor) { return E::Com(QString::fromLatin1(nome), valor); }

} // namespace

bool TZUDaNFSeProviderISSDSF::TransacaoDoLote()
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    // The first note speaks for the whole batch. The count is tested first, so an empty list
    // answers no without touching item 0.
    return notas.Count() > 0 && notas.Items(0).NFSe().Transacao == TnfseSimNao::snSim;
}

// Checks the batch, generates and saves each RPS, and gathers the period and totals the header
// needs. The header can only be built after the loop, although it precedes the notes in the
// document.
void TZUDaNFSeProviderISSDSF::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int quantas = notas.Count();
    if (quantas < 1)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    else if (quantas > Response.MaxRps)
        AdicionarErro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                            .arg(Response.MaxRps)
                                            .arg(quantas));
    // Stops on any error in the response, including one that was there before this call.
    if (Response.Erros.Count() > 0)
        return;
    // The batch's totals are its items': a note without items would go with none.
    if (!RpsComItens(Response))
        return;

    // The totals are accumulated from the items and not copied from each note's own totals, so the
    // header agrees with the item lines.
    Decimal servicos, deducoes;
    QDateTime inicio, fim;
    QList<E> lista;
    for (int i = 0; i < quantas; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        TNFSe& n = nota.NFSe();
        // A piece too long for the digest's text would be signed cut, for another invoice: nothing goes.
        QString longa;
        // Tested before the note is hashed or generated. When a later note fails, the earlier ones
        // have already been generated and saved, but ArquivoEnvio is never set, so there is no
        // batch to send.
        if (TNFSeW_ISSDSF::TextoAssinatura(n, TributacaoToStr(n.Servico.Tributacao), TNFSeW_ISSDSF::Situacao(n), &longa).isEmpty()) {
            AdicionarErro(Response, "X800", QStringLiteral("RPS %1: Assinatura: %2 maior que o tamanho do campo.")
                                                .arg(n.IdentificacaoRps.Numero, longa));
            return;
        }
        // Runs before GerarXML so that the record already carries its digest while the XML is
        // generated.
        CalcularAssinatura(n);
        nota.GerarXML();
        // Any declaration the writer left is removed before this one is added, so the saved RPS
        // has exactly one.
        QString xml = AjustarQuebraDeLinha(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(nota.XmlRps), {});
        nota.XmlRps = xml;
        SalvarXmlRps(nota);
        // The declaration comes off again because XML allows it only at the very start of a
        // document. The RPS goes in as markup, not as escaped text.
        lista << E::Com({}, SemDeclaracaoXml(xml), soap::Forma::Marcacao);
        // The first note sets both ends and later ones only widen them: notes issued on days 5, 3
        // and 9 give a period from 3 to 9.
        if (!inicio.isValid() || n.DataEmissao < inicio)
            inicio = n.DataEmissao;
        if (!fim.isValid() || n.DataEmissao > fim)
            fim = n.DataEmissao;
        for (int k = 0; k < n.Servico.ItemServico.Count(); ++k) {
            servicos = servicos + n.Servico.ItemServico[k].ValorTotal;
            deducoes = deducoes + n.Servico.ItemServico[k].ValorDeducoes;
        }
    }
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    const TEmitenteConfNFSe& e = conf.Geral().Emitente;
    const QString dia = QStringLiteral("yyyy-MM-dd");
    // The request is checked against its schema, so the header's elements have to keep the order
    // in which they are listed here.
    const E cabecalho = E::Grupo(
        QStringLiteral("Cabecalho"),
        {texto("CodCidade", CodIBGEToCodCidade(conf.Geral().CodigoMunicipio())), texto("CPFCNPJRemetente", Digitos(e.CNPJ)),
         texto("RazaoSocialRemetente", razaoSocial(e.RazSocial)),
         texto("transacao", TransacaoDoLote() ? QStringLiteral("true") : QStringLiteral("false")),
         texto("dtInicio", inicio.toString(dia)), texto("dtFim", fim.toString(dia)), texto("QtdRPS", QString::number(quantas)),
         texto("ValorTotalServicos", total(servicos)), texto("ValorTotalDeducoes", total(deducoes)), texto("Versao", QStringLiteral("1")),
         texto("MetodoEnvio", QStringLiteral("WS"))});
    // The ID attribute takes the configured name, and batch 7 becomes "Lote_7". This "Lote" is the
    // element that LoteRps.InfElemento names for the signature.
    const E lote = E::Grupo(QStringLiteral("Lote"), lista, {{FConfigGeral.Identificador, QStringLiteral("Lote_") + Response.NumeroLote}});
    Response.ArquivoEnvio = Pedido(QStringLiteral("ReqEnvioLoteRPS"), "ReqEnvioLoteRPS.xsd", {cabecalho, lote});
}

QString TZUDaNFSeProviderISSDSF::ObterNumeroNFe(const XmlNode& no)
{
    // The number sits inside the key group, not directly under the note; CarregarNotas can fall
    // back on the note's own elements when this gives nothing.
    return TextoFilho(no.childByLocalName(QByteArrayView("ChaveNFe")), "NumeroNFe");
}

QString TZUDaNFSeProviderISSDSF::ObterNumeroRps(const XmlNode& no)
{
    return TextoFilho(no.childByLocalName(QByteArrayView("ChaveRPS")), "NumeroRPS");
}

// Copies errors and alerts from one node of a reply into the response. Only direct children are
// looked at, so messages inside the header need a second call with that node, which Mensagens
// makes.
void TZUDaNFSeProviderISSDSF::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                     const QString& AListTag, const QString& AMessageTag)
{
    // When the list element is missing, the messages are looked for directly under the node.
    const XmlNode l = RootNode.childByLocalName(AListTag);
    for (const XmlNode& m : (l ? l : RootNode).childElements()) {
        if (m.localName() != AMessageTag)
            continue;
        const QString codigo = TextoFilho(m, "Codigo");
        QString descricao = TextoFilho(m, "Descricao");
        // An error with neither code nor description is dropped unless ErroVazioConta says it
        // counts; once it is kept, it makes the whole reply a failure.
        if (!ErroVazioConta() && codigo.isEmpty() && descricao.isEmpty())
            continue;
        // With no "Descricao" the element's own text is used, so a message written straight into
        // the element is not lost.
        if (descricao.isEmpty())
            descricao = m.text().trimmed();
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = codigo;
        i.Descricao = descricao;
        // A key in the message tells which RPS of the batch is meant; for number 15 the correction
        // field reads "RPS 15".
        if (const XmlNode c = m.childByLocalName(QByteArrayView("ChaveRPS")))
            i.Correcao = QStringLiteral("RPS ") + TextoFilho(c, "NumeroRPS");
    }
    // Alerts have their own list, which takes no part in deciding Sucesso.
    const XmlNode la = RootNode.childByLocalName(QByteArrayView("Alertas"));
    for (const XmlNode& m : (la ? la : RootNode).childElements()) {
        if (m.localName() != u"Alerta")
            continue;
        const QString codigo = TextoFilho(m, "Codigo");
        QString descricao = TextoFilho(m, "Descricao");
        // Empty alerts are always skipped, whatever ErroVazioConta says.
        if (codigo.isEmpty() && descricao.isEmpty())
            continue;
        if (descricao.isEmpty())
            descricao = m.text().trimmed();
        TNFSeEventoCollectionItem& i = Response.Alertas.New();
        i.Codigo = codigo;
        i.Descricao = descricao;
    }
}

void TZUDaNFSeProviderISSDSF::Mensagens(const XmlNode& no, TNFSeWebserviceResponse& Response)
{
    // Remembered so that the test at the end sees only what this reply added, not errors recorded
    // earlier.
    const int antes = Response.Erros.Count();
    // The body and its "Cabecalho" are both searched, because messages may stand in either.
    ProcessarMensagemErros(no, Response, QStringLiteral("Erros"), QStringLiteral("Erro"));
    const XmlNode c = no.childByLocalName(QByteArrayView("Cabecalho"));
    if (c)
        ProcessarMensagemErros(c, Response, QStringLiteral("Erros"), QStringLiteral("Erro"));
    // The town saying it failed is a failure, whether or not it says why.
    if (Response.Erros.Count() == antes && TextoFilho(c, "Sucesso").compare(u"false", Qt::CaseInsensitive) == 0)
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno indica falha (Sucesso false) sem mensagens."));
}

namespace {

// The reply's root when it is named `nome`, else its child of that name.
XmlNode retorno(const XmlNode& raiz, const char* nome)
{
    // Handles a reply whether or not another element is wrapped around it; callers must test the
    // result, which is null when neither place has the name.
    if (raiz.hasLocalName(nome))
        return raiz;
    return raiz.childByLocalName(QByteArrayView(nome));
}

} // namespace

void TZUDaNFSeProviderISSDSF::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    // AbrirRetorno gives the root, and a null one ends the method at once. The document is a local
    // because the nodes used below are read from it.
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    const XmlNode r = retorno(raiz, "RetornoEnvioLoteRPS");
    // A reply that is not the batch's has not said what the town did with it.
    if (!r) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe RetornoEnvioLoteRPS."));
        Response.Sucesso = false;
        return;
    }
    // Messages are collected first, so that the tests which follow can tell whether the town has
    // already explained a failure.
    Mensagens(r, Response);
    if (const XmlNode c = r.childByLocalName(QByteArrayView("Cabecalho")))
        Response.Protocolo = TextoFilho(c, "NumeroLote");
    // The response has room for one RPS and one note number, so with several pairs the last one
    // remains.
    if (const XmlNode ch = r.childByLocalName(QByteArrayView("ChavesNFSeRPS")))
        for (const XmlNode& k : ch.childElements(QStringLiteral("ChaveNFSeRPS"))) {
            const XmlNode rps = k.childByLocalName(QByteArrayView("ChaveRPS"));
            Response.SerieRps = TextoFilho(rps, "SerieRPS");
            Response.NumeroRps = TextoFilho(rps, "NumeroRPS");
            const XmlNode nfe = k.childByLocalName(QByteArrayView("ChaveNFe"));
            Response.NumeroNota = TextoFilho(nfe, "NumeroNFe");
            Response.CodigoVerificacao = TextoFilho(nfe, "CodigoVerificacao");
        }
    // Set last, so that every error added above counts against it.
    Response.Sucesso = Response.Erros.Count() == 0;
}

void TZUDaNFSeProviderISSDSF::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.NumeroLote.isEmpty()) {
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    // The request is a header alone. Its NumeroLote element carries the Protocolo, which
    // TratarRetornoEmitir filled from the batch number the town returned.
    Response.ArquivoEnvio = Pedido(
        QStringLiteral("ReqConsultaLote"), "ReqConsultaLote.xsd",
        {E::Grupo(QStringLiteral("Cabecalho"),
                  {texto("CodCidade", CodIBGEToCodCidade(conf.Geral().CodigoMunicipio())),
                   texto("CPFCNPJRemetente", Digitos(conf.Geral().Emitente.CNPJ)), texto("Versao", QStringLiteral("1")),
                   texto("NumeroLote", Response.Protocolo)})});
}

void TZUDaNFSeProviderISSDSF::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    // A reply without this element is reported like one that holds no notes.
    const XmlNode r = retorno(raiz, "RetornoConsultaLote");
    if (!r) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    Mensagens(r, Response);
    if (const XmlNode c = r.childByLocalName(QByteArrayView("Cabecalho"))) {
        Response.Protocolo = TextoFilho(c, "NumeroLote");
        // Nineteen characters cover "yyyy-MM-ddTHH:mm:ss", so fractions of a second and a zone
        // after them are dropped. A text that does not parse gives an invalid date.
        Response.Data = QDateTime::fromString(TextoFilho(c, "DataEnvioLote").left(19), Qt::ISODate);
    }
    const XmlNode l = r.childByLocalName(QByteArrayView("ListaNFSe"));
    const QList<XmlNode> notas = l ? l.childElements(QStringLiteral("ConsultaNFSe")) : QList<XmlNode>{};
    // No notes is itself an error, but only when the town gave no reason; otherwise its own
    // messages stand alone.
    if (notas.isEmpty() && Response.Erros.Count() == 0)
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
    for (const XmlNode& n : notas) {
        // Every note gets a summary, while the response's single fields are overwritten each time
        // and end with the last note's values.
        TNFSeResumoCollectionItem& s = Response.Resumos.New();
        s.NumeroNota = TextoFilho(n, "NumeroNFe");
        s.CodigoVerificacao = TextoFilho(n, "CodigoVerificacao");
        s.NumeroRps = TextoFilho(n, "NumeroRPS");
        s.SerieRps = TextoFilho(n, "SerieRPS");
        s.Link = TextoFilho(n, "URLNotaFiscal");
        Response.NumeroNota = s.NumeroNota;
        Response.CodigoVerificacao = s.CodigoVerificacao;
        Response.NumeroRps = s.NumeroRps;
        Response.SerieRps = s.SerieRps;
    }
    Response.Sucesso = Response.Erros.Count() == 0;
}

void TZUDaNFSeProviderISSDSF::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Each check returns at once, so only the first missing value is reported and no request is
    // built.
    if (Response.NumeroRps.isEmpty()) {
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    if (Response.SerieRps.isEmpty()) {
        AdicionarErro(Response, "X103", QStringLiteral("Série do Rps não informada."));
        return;
    }
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    // Unlike the batch query, this request has a "Lote" besides its header; that is the element
    // ConsultarNFSeRps.InfElemento names for the signature.
    Response.ArquivoEnvio = Pedido(
        QStringLiteral("ReqConsultaNFSeRPS"), "ReqConsultaNFSeRPS.xsd",
        {E::Grupo(QStringLiteral("Cabecalho"),
                  {texto("CodCidade", CodIBGEToCodCidade(conf.Geral().CodigoMunicipio())),
                   texto("CPFCNPJRemetente", Digitos(conf.Geral().Emitente.CNPJ)), texto("transacao", QStringLiteral("false")),
                   texto("Versao", QStringLiteral("1"))}),
         E::Grupo(QStringLiteral("Lote"),
                  {E::Grupo(QStringLiteral("RPSConsulta"),
                            {E::Grupo(QStringLiteral("RPS"), {texto("InscricaoMunicipalPrestador", Digitos(conf.Geral().Emitente.InscMun)),
                                                              texto("NumeroRPS", Response.NumeroRps),
                                                              texto("SeriePrestacao", Response.SerieRps)})})})});
}

// Matches the notes of a reply with those of the component and loads their XML into them. `lista`
// names the element around the notes, which differs from query to query, and porTextoProprio lets
// a note be identified by its own elements when it has no key groups.
void TZUDaNFSeProviderISSDSF::CarregarNotas(const XmlNode& no, const char* lista, TNFSeWebserviceResponse& Response, bool porTextoProprio)
{
    const XmlNode l = no.childByLocalName(QByteArrayView(lista));
    const QList<XmlNode> notas = l ? l.childElements(QStringLiteral("Nota")) : QList<XmlNode>{};
    if (notas.isEmpty()) {
        // A reply that names no note has not said the town holds one.
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    TNotasFiscais& lista_ = Componente().NotasFiscais();
    for (const XmlNode& n : notas) {
        QString rps = ObterNumeroRps(n);
        QString nfse = ObterNumeroNFe(n);
        if (porTextoProprio) {
            // The key group has priority; the note's own element is tried only when the group gave
            // nothing.
            if (rps.isEmpty())
                rps = TextoFilho(n, "NumeroRPS");
            if (nfse.isEmpty())
                nfse = TextoFilho(n, "NumeroNota");
        }
        // The RPS number is tried first, then the NFS-e number. An empty number is never searched
        // for, so it cannot match a stored note whose number is also empty.
        TNotaFiscal* nota = rps.isEmpty() ? nullptr : lista_.FindByRps(rps);
        if (!nota && !nfse.isEmpty())
            nota = lista_.FindByNFSe(nfse);
        // The note is turned back into text and loaded as a document of its own. Its root is then
        // "Nota", which makes TNFSeR_ISSDSF::LerXml take the NFS-e path. No match passes a null
        // pointer, and only a note that was actually loaded is saved and reported.
        if (TNotaFiscal* guardada = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(n)))) {
            SalvarXmlNfse(*guardada);
            // Taken from the record after loading, so the reader's fallbacks for number and code
            // apply; with several notes the last remains.
            Response.NumeroNota = guardada->NFSe().Numero;
            Response.CodigoVerificacao = guardada->NFSe().CodigoVerificacao;
            Response.Link = guardada->NFSe().Link;
        }
    }
}

void TZUDaNFSeProviderISSDSF::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    const XmlNode r = retorno(raiz, "RetornoConsultaNFSeRPS");
    if (!r) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe RetornoConsultaNFSeRPS."));
        Response.Sucesso = false;
        return;
    }
    Mensagens(r, Response);
    // Notes in this reply may carry their numbers directly, hence the true.
    CarregarNotas(r, "NotasConsultadas", Response, true);
    Response.Sucesso = Response.Erros.Count() == 0;
}

// Despite its name it asks by period: both dates are required and no note number goes into the
// request.
void TZUDaNFSeProviderISSDSF::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    if (!c.DataInicial.isValid()) {
        AdicionarErro(Response, "X115", QStringLiteral("Data Inicial não informada."));
        return;
    }
    if (!c.DataFinal.isValid()) {
        AdicionarErro(Response, "X116", QStringLiteral("Data Final não informada."));
        return;
    }
    // Fixes the operation to the one whose layout is built below, whatever method the response
    // came in with.
    Response.Metodo = TMetodo::tmConsultarNFSe;
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    const QString dia = QStringLiteral("yyyy-MM-dd");
    // The issuer's municipal registration is part of the header here, since this request has no
    // "Lote" to hold it.
    Response.ArquivoEnvio = Pedido(
        QStringLiteral("ReqConsultaNotas"), "ReqConsultaNotas.xsd",
        {E::Grupo(QStringLiteral("Cabecalho"),
                  {texto("CodCidade", CodIBGEToCodCidade(conf.Geral().CodigoMunicipio())),
                   texto("CPFCNPJRemetente", Digitos(conf.Geral().Emitente.CNPJ)),
                   texto("InscricaoMunicipalPrestador", Digitos(conf.Geral().Emitente.InscMun)), texto("dtInicio", c.DataInicial.toString(dia)),
                   texto("dtFim", c.DataFinal.toString(dia)), texto("Versao", QStringLiteral("1"))})});
}

void TZUDaNFSeProviderISSDSF::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    // Finding this element only shows that the reply is of the right kind; whether it holds any
    // note is checked by CarregarNotas.
    const XmlNode r = retorno(raiz, "RetornoConsultaNotas");
    if (!r) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe RetornoConsultaNotas."));
        Response.Sucesso = false;
        return;
    }
    Mensagens(r, Response);
    // With false, only the ChaveRPS and ChaveNFe groups are used to look for the stored note.
    CarregarNotas(r, "Notas", Response, false);
    Response.Sucesso = Response.Erros.Count() == 0;
}

void TZUDaNFSeProviderISSDSF::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The chain reports the first missing value only, in the order number, verification code,
    // reason.
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.CodVerificacao.isEmpty())
        AdicionarErro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
    else if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    // The note to cancel is identified by the issuer's registration, its number and its
    // verification code together, which is why the checks above insist on the last two.
    Response.ArquivoEnvio = Pedido(
        QStringLiteral("ReqCancelamentoNFSe"), "ReqCancelamentoNFSe.xsd",
        {E::Grupo(QStringLiteral("Cabecalho"),
                  {texto("CodCidade", CodIBGEToCodCidade(conf.Geral().CodigoMunicipio())),
                   texto("CPFCNPJRemetente", Digitos(conf.Geral().Emitente.CNPJ)), texto("transacao", QStringLiteral("false")),
                   texto("Versao", QStringLiteral("1"))}),
         E::Grupo(QStringLiteral("Lote"),
                  {E::Grupo(QStringLiteral("Nota"), {texto("InscricaoMunicipalPrestador", Digitos(conf.Geral().Emitente.InscMun)),
                                                     texto("NumeroNota", c.NumeroNFSe), texto("CodigoVerificacao", c.CodVerificacao),
                                                     texto("MotivoCancelamento", c.MotCancelamento)})})});
}

void TZUDaNFSeProviderISSDSF::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    const XmlNode r = retorno(raiz, "RetornoCancelamentoNFSe");
    // Without its reply the cancellation has not been confirmed.
    if (!r) {
        AdicionarErro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
        Response.Sucesso = false;
        return;
    }
    Mensagens(r, Response);
    const XmlNode l = r.childByLocalName(QByteArrayView("NotasCanceladas"));
    const QList<XmlNode> notas = l ? l.childElements(QStringLiteral("Nota")) : QList<XmlNode>{};
    // A reply that lists no cancelled note and gives no error does not count as a cancellation.
    if (notas.isEmpty() && Response.Erros.Count() == 0)
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
    TNotasFiscais& lista = Componente().NotasFiscais();
    for (const XmlNode& n : notas) {
        const QString numero = TextoFilho(n, "NumeroNota");
        // The RPS number is used only when the note brings no number of its own.
        TNotaFiscal* nota = numero.isEmpty() ? lista.FindByRps(TextoFilho(n, "NumeroRPS")) : lista.FindByNFSe(numero);
        // The returned note is loaded over the stored one and saved, so that the copy kept
        // reflects what the town sent back.
        if (TNotaFiscal* guardada = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(n))))
            SalvarXmlNfse(*guardada);
        Response.NumeroNota = numero;
    }
    // Decided after the notes are read, so the missing-note error above is included. Only then may
    // the cancellation be marked as done.
    Response.Sucesso = Response.Erros.Count() == 0;
    if (Response.Sucesso) {
        Response.RetCancelamento.Sucesso = QStringLiteral("Sim");
        Response.RetCancelamento.Situacao = QStringLiteral("Cancelado");
    }
}

void TZUDaNFSeProviderISSDSF::PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response)
{
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    const TEmitenteConfNFSe& e = conf.Geral().Emitente;
    // The registration and the CNPJ come from the configured issuer, not from the response, so
    // that is where a missing value has to be filled in.
    if (e.InscMun.isEmpty()) {
        AdicionarErro(Response, "X129", QStringLiteral("Emitente.InscMun não informada."));
        return;
    }
    if (e.CNPJ.isEmpty()) {
        AdicionarErro(Response, "X130", QStringLiteral("Emitente.CNPJ não informado."));
        return;
    }
    // This header has its own element names, "CodCid" and "IMPrestador", unlike the other
    // requests, and the registration is sent as configured, without being reduced to digits.
    Response.ArquivoEnvio = Pedido(QStringLiteral("ConsultaSeqRps"), "ConsultaSeqRps.xsd",
                                   {E::Grupo(QStringLiteral("Cabecalho"),
                                             {texto("CodCid", CodIBGEToCodCidade(conf.Geral().CodigoMunicipio())), texto("IMPrestador", e.InscMun),
                                              texto("CPFCNPJRemetente", Digitos(e.CNPJ)), texto("Versao", QStringLiteral("1"))})});
}

void TZUDaNFSeProviderISSDSF::TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    const XmlNode r = retorno(raiz, "RetornoConsultaSeqRps");
    if (!r) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe RetornoConsultaSeqRps."));
        Response.Sucesso = false;
        return;
    }
    Mensagens(r, Response);
    if (const XmlNode c = r.childByLocalName(QByteArrayView("Cabecalho"))) {
        Response.CodCid = TextoFilho(c, "CodCid");
        Response.CPFCNPJRemetente = TextoFilho(c, "CPFCNPJRemetente");
        Response.IMPrestador = TextoFilho(c, "IMPrestador");
        bool ok = false;
        // `ok` separates a real 0 from a text that is no number: "0" is accepted, while an empty
        // text is an error unless the town already gave one.
        const int n = TextoFilho(c, "NroUltimoRps").toInt(&ok);
        if (ok)
            Response.NroUltimoRps = n;
        else if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: NroUltimoRps não é um número."));
    }
    // The failed number above therefore also makes the query fail, instead of passing off an old
    // or default number as the answer.
    Response.Sucesso = Response.Erros.Count() == 0;
}

// ---- ABRASF 2.03 ---------------------------------------------------------------------------------

// The request as it is inside the "nfse:" operation, no action; a reply with bare ampersands repaired
// before it is parsed.
class TZUDaNFSeXWebserviceISSDSF203 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    // The form and the operations come from the shared ABRASF 2.03 definitions; what this class
    // adds is the cleaning of the reply.
    TZUDaNFSeXWebserviceISSDSF203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(FormaAbrasf203(*o->Provider()), kOperacoesAbrasf203, o, m, url, metodo)
    {
    }

    // Every "&" that does not open an entity or a character reference escaped; NUL, vertical tab and form
    // feed dropped: what the town sends unescaped becomes parseable, the rest is left as it was.
    static QString LimparXML(const QString& texto)
    {
        // Matches XML's five predefined entities and numeric references. A name XML does not
        // define by itself, such as "&nbsp;", is not matched, so its ampersand is escaped.
        static const QRegularExpression entidade(QStringLiteral("^&(amp|lt|gt|apos|quot|#[0-9]+|#x[0-9A-Fa-f]+);"));
        QString r;
        r.reserve(texto.size());
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            // XML 1.0 does not allow these three characters even as references, so escaping them
            // would not help.
            if (c == QChar(0) || c == QChar(11) || c == QChar(12))
                continue;
            // Twelve characters from the ampersand are enough for the longest usual reference,
            // "&#x10FFFF;", which has ten. "A & B" becomes "A &amp; B", while "&lt;" is left as it
            // is and not escaped twice.
            if (c == QLatin1Char('&') && !entidade.match(QStringView(texto).mid(i, 12)).hasMatch()) {
                r += QStringLiteral("&amp;");
                continue;
            }
            r += c;
        }
        return r;
    }

protected:
    QString ExtrairRetorno(const QByteArray& ARetorno, const QStringList& responseTag) override
    {
        // Cleaned before the base sees it, since one bare ampersand would make the parser reject
        // the whole reply.
        return TZUDaNFSeXWebserviceAbrasf2::ExtrairRetorno(LimparXML(QString::fromUtf8(ARetorno)).toUtf8(), responseTag);
    }
};

// The ABRASF v2 writer with other occurrence settings for two fields and no RPS namespace.
class TNFSeW_ISSDSF203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base's Configuracao, which would otherwise overwrite them. Each field has
        // two settings, one -1 and the other 1, so they should be changed in pairs.
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
        GerarNSRps = false;
    }
};

// Adds nothing to the ABRASF v2 reader; it gives the layout macro below a reader type of its own.
class TNFSeR_ISSDSF203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderISSDSF203::Configuracao()
{
    // The ABRASF v2 defaults come first; only what differs is set afterwards.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    TConfigAssinar& a = FConfigAssinar;
    // Here the batch query is signed as well, unlike in the ISSDSF layout above.
    a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.ConsultarNFSePorFaixa = true;
    a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe = true;
    a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    // Requests of this layout are not checked against a schema before sending, so a mistake in
    // them shows only in the town's reply.
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSDSF203, TNFSeW_ISSDSF203, TNFSeR_ISSDSF203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSDSF203::CriarClienteWebService(TMetodo AMetodo)
{
    // Differs from the ISSDSF client only in the web service class, which is what brings in the
    // cleaning of the reply.
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSDSF203>(*this, AMetodo);
}

// The base's documents, their root (and the cancellation's request) without the namespace declaration.
#define KIV_ISSDSF203_SEM_NS(Servico, Resposta)                                                               \
    void TZUDaNFSeProviderISSDSF203::GerarMsgDados##Servico(Resposta& Response, TNFSeParamsResponse& Params) \
    {                                                                                                         \
        Params.NameSpace.clear();                                                                             \
        Params.NameSpace2.clear();                                                                            \
        TZUDaNFSeProviderABRASFv2::GerarMsgDados##Servico(Response, Params);                                  \
    }
// Each line defines one override. The two namespace parameters are emptied before the base runs,
// because it composes the request from them. An operation without a line here keeps the base's
// declaration.
KIV_ISSDSF203_SEM_NS(Emitir, TNFSeEmiteResponse)
KIV_ISSDSF203_SEM_NS(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
KIV_ISSDSF203_SEM_NS(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
KIV_ISSDSF203_SEM_NS(CancelaNFSe, TNFSeCancelaNFSeResponse)
KIV_ISSDSF203_SEM_NS(SubstituiNFSe, TNFSeSubstituiNFSeResponse)
KIV_ISSDSF203_SEM_NS(ConsultaNFSeporFaixa, TNFSeConsultaNFSeResponse)
KIV_ISSDSF203_SEM_NS(ConsultaNFSeServicoPrestado, TNFSeConsultaNFSeResponse)
KIV_ISSDSF203_SEM_NS(ConsultaNFSeServicoTomado, TNFSeConsultaNFSeResponse)
#undef KIV_ISSDSF203_SEM_NS

} // namespace kiv::fiscal::nfse
