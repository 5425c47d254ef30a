/*
 * Exchanges national DPS and NFS-e documents with ISSNet, wrapped in ISSNet's own XML messages and
 * sent over SOAP. A writer subclass changes the DPS groups that ISSNet takes differently, and a
 * client subclass puts header and message inside the operation found in a table. In the provider,
 * the Preparar methods check the request and either record errors or fill Response.ArquivoEnvio,
 * and the TratarRetorno methods read the reply, load its notes into the component and add
 * summaries. Configuracao must come first, as it sets the document elements those messages use.
 * The handlers share the component's list of notes, which the list queries clear before loading.
 */
#include "fiscal/nfse/providers/issnet/TZUDaNFSeProviderISSNetAPIPropria.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronimAPIPropria.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using T = TZUDaTipoCampo;

namespace {

// Serves both as the default namespace of the messages and as the stem of the SOAP action, which
// keeps the two in step.
QString ns() { return QString::fromLatin1(TZUDaNFSeProviderPadraoNacional::kNamespace); }

// "<CNPJ>" for fourteen digits, "<CPF>" for any other count; nothing for none.
QList<E> documentoNacional(const QString& documento, const QString& inscricao)
{
    QList<E> r;
    // Punctuation is dropped before counting, so a CNPJ typed with its dots, slash and dash still
    // counts as fourteen digits.
    const QString d = soDigitos(documento);
    if (!d.isEmpty())
        r << E::Com(d.size() == 14 ? QStringLiteral("CNPJ") : QStringLiteral("CPF"), d);
    // The registration does not depend on the document: it is written even when no document was
    // given.
    if (!inscricao.isEmpty())
        r << E::Com(QStringLiteral("IM"), inscricao);
    return r;
}

// The national DPS with ISSNet's issuer (document, registration and regime only) and its municipal tax code as the
// town knows it.
class TNFSeW_ISSNetAPIPropria : public TNFSeW_PadraoNacional {
public:
    using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

    // Starts the root with the namespace configured for the RPS and hangs the base's infDPS under
    // it. The overrides below replace single groups, so the layout around them stays the base's.
    bool GerarXml() override
    {
        XmlNode raiz = IniciarDPS(FpAOwner.ConfigMsgDados().XmlRps.xmlns, true);
        raiz.appendChild(GerarInfDPS());
        return true;
    }

    XmlNode GerarPrestador() override
    {
        const TDadosPrestador& p = FNFSe.Prestador;
        XmlNode r = Grupo(QStringLiteral("prest"));
        Anexar(r, AddNodeCNPJCPF(QStringLiteral("#1"), QStringLiteral("#1"), p.IdentificacaoPrestador.CpfCnpj, true, true));
        Campo(r, T::tcStr, QStringLiteral("CAEPF"), 1, 14, 0, p.IdentificacaoPrestador.CAEPF);
        Campo(r, T::tcStr, QStringLiteral("IM"), 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal);
        XmlNode reg = Grupo(QStringLiteral("regTrib"));
        Campo(reg, T::tcStr, QStringLiteral("opSimpNac"), 1, 1, 1, OptanteSNToStr(FNFSe.OptanteSN),
              QStringLiteral("Indicador do Optante pelo Simples Nacional"));
        // The regime of assessment is written only for the osnOptanteMEEPP option; for the others
        // the element is left out altogether, not sent empty.
        if (FNFSe.OptanteSN == TOptanteSN::osnOptanteMEEPP)
            Campo(reg, T::tcStr, QStringLiteral("regApTribSN"), 1, 1, 1, RegimeApuracaoSNToStr(FNFSe.RegimeApuracaoSN));
        Campo(reg, T::tcStr, QStringLiteral("regEspTrib"), 1, 1, 1,
              FpAOwner.RegimeEspecialTributacaoToStr(FNFSe.RegimeEspecialTributacao),
              QStringLiteral("Regime Especial de Tributação do ISSQN"));
        r.appendChild(reg);
        return r;
    }

    // The works by its registration and address only: ISSNet takes no works code nor CIB.
    XmlNode GerarObra() override
    {
        const TDadosConstrucaoCivil& o = FNFSe.ConstrucaoCivil;
        // A works code or a CIB counts as a sign that there are works to declare, although neither
        // is written. The property registration alone does not open the group.
        if (o.CodigoObra.isEmpty() && o.Cib <= 0 && o.Endereco.CEP.isEmpty())
            return {};
        XmlNode r = Grupo(QStringLiteral("obra"));
        Campo(r, T::tcStr, QStringLiteral("inscImobFisc"), 1, 30, 0, o.inscImobFisc);
        XmlNode e = Grupo(QStringLiteral("end"));
        // Country codes 0 and 1058 take the plain CEP; any other code goes through the base's
        // group for an address abroad. The street lines follow in both cases, so they are added
        // after this choice.
        if (o.Endereco.CodigoPais != 0 && o.Endereco.CodigoPais != 1058)
            Anexar(e, GerarEnderecoExteriorObra());
        else
            Campo(e, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, o.Endereco.CEP);
        linhas(e, o.Endereco);
        r.appendChild(e);
        return r;
    }

    // The event by its name, dates and address: ISSNet takes no event identifier.
    XmlNode GerarAtividadeEvento() override
    {
        const TEvento& ev = FNFSe.Servico.Evento;
        // The name decides whether there is an event at all: without it the dates and address are
        // ignored.
        if (ev.xNome.isEmpty())
            return {};
        XmlNode r = Grupo(QStringLiteral("atvEvento"));
        Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 255, 1, ev.xNome);
        Campo(r, T::tcDat, QStringLiteral("dtIni"), 10, 10, 1, ev.dtIni);
        Campo(r, T::tcDat, QStringLiteral("dtFim"), 10, 10, 1, ev.dtFim);
        XmlNode e = Grupo(QStringLiteral("end"));
        // A filled UF means an address abroad here, and is sent as the state, province or region.
        // An event in the country must leave it empty, or its CEP would go out as a foreign postal
        // code and the city as xCidade.
        if (!ev.Endereco.UF.isEmpty()) {
            XmlNode ext = Grupo(QStringLiteral("endExt"));
            Campo(ext, T::tcStr, QStringLiteral("cEndPost"), 1, 11, 1, ev.Endereco.CEP);
            Campo(ext, T::tcStr, QStringLiteral("xCidade"), 1, 60, 1, ev.Endereco.xMunicipio);
            Campo(ext, T::tcStr, QStringLiteral("xEstProvReg"), 1, 60, 1, ev.Endereco.UF);
            e.appendChild(ext);
        } else {
            Campo(e, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, ev.Endereco.CEP);
        }
        linhas(e, ev.Endereco);
        r.appendChild(e);
        return r;
    }

    // The property of the IBS/CBS group by its registration and address: no CIB, and a CIB alone writes nothing.
    XmlNode GerarImovel(const TDadosimovel& imovel) override
    {
        // Either a CEP or a foreign postal code is enough to open the group. The property
        // registration alone writes nothing, just like the CIB.
        if (imovel.ender.CEP.isEmpty() && imovel.ender.endExt.cEndPost.isEmpty())
            return {};
        XmlNode r = Grupo(QStringLiteral("imovel"));
        Campo(r, T::tcStr, QStringLiteral("inscImobFisc"), 1, 30, 0, imovel.inscImobFisc);
        Anexar(r, GerarEnderecoCEP(imovel.ender));
        return r;
    }

    // The municipal tax code goes as the town registered it ("01.02" stays "01.02"): read as a number it would
    // name another service.
    XmlNode GerarCodigoServico() override
    {
        const TDadosServico& s = FNFSe.Servico;
        XmlNode r = Grupo(QStringLiteral("cServ"));
        Campo(r, T::tcStr, QStringLiteral("cTribNac"), 6, 6, 1, s.ItemListaServico);
        const QString cTribMun = s.CodigoTributacaoMunicipio.trimmed();
        // The code is trimmed first, so one made of blanks counts as missing and is sent as "0";
        // the element is never empty.
        Campo(r, T::tcStr, QStringLiteral("cTribMun"), 1, 20, 1, cTribMun.isEmpty() ? QStringLiteral("0") : cTribMun);
        QString descricao = s.Discriminacao;
        const QString quebra = Opcoes().QuebraLinha;
        // Turns the component's own line-break marker into the provider's, the bar set in
        // Configuracao: with ";" as marker, "a;b" is sent as "a|b". The test for an empty marker
        // is needed because QString::replace with an empty search text would insert the bar around
        // every character.
        if (!quebra.isEmpty())
            descricao.replace(quebra, FpAOwner.ConfigGeral().QuebradeLinha);
        Campo(r, T::tcStr, QStringLiteral("xDescServ"), 1, 2000, 1, descricao);
        Campo(r, T::tcStr, QStringLiteral("cNBS"), 9, 9, 0, s.CodigoNBS);
        Campo(r, T::tcStr, QStringLiteral("cIntContrib"), 1, 20, 0, s.CodigoInterContr);
        return r;
    }

private:
    // The street lines shared by the works and the event. Call it after the postal part has been
    // added, since the elements are appended in the order of the calls. The complement is the one
    // line passed as optional.
    void linhas(XmlNode& pai, const TEndereco& e)
    {
        Campo(pai, T::tcStr, QStringLiteral("xLgr"), 1, 255, 1, e.Endereco);
        Campo(pai, T::tcStr, QStringLiteral("nro"), 1, 60, 1, e.Numero);
        Campo(pai, T::tcStr, QStringLiteral("xCpl"), 1, 156, 0, e.Complemento);
        Campo(pai, T::tcStr, QStringLiteral("xBairro"), 1, 60, 1, e.Bairro);
    }
};

// Ties a method of the component to the SOAP operation that carries it out and to the element
// holding its reply.
struct Operacao {
    TMetodo metodo;
    const char* nome;
    const char* resposta;
};
// The operation's name is used twice by operacao, for the element in the body and for the end of
// the SOAP action. The names are ISSNet's and do not follow the methods': the event method goes
// out as CancelarNfse, and the query by RPS as ConsultarNfseDps.
constexpr Operacao kOperacoes[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteDps", "EnviarLoteDpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteDpsSincrono", "EnviarLoteDpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteDps", "ConsultarLoteDpsResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseDps", "ConsultarNfseDpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixaResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta"},
    {TMetodo::tmEnviarEvento, "CancelarNfse", "CancelarNfseResposta"},
};

// ISSNet's operations: header and message as markup, the operation in the national namespace.
class TZUDaNFSeXWebserviceISSNetAPIPropria : public TZUDaNFSeXWebserviceSoapNacional {
public:
    using TZUDaNFSeXWebserviceSoapNacional::TZUDaNFSeXWebserviceSoapNacional;

    // This and the overrides that follow differ only in the table row they choose; the envelope
    // and the call are made in operacao.
    QString Recepcionar(const QString& c, const QString& m) override { return operacao(TMetodo::tmRecepcionar, c, m); }
    QString RecepcionarSincrono(const QString& c, const QString& m) override
    {
        return operacao(TMetodo::tmRecepcionarSincrono, c, m);
    }
    QString GerarNFSe(const QString& c, const QString& m) override { return operacao(TMetodo::tmGerar, c, m); }
    QString ConsultarLote(const QString& c, const QString& m) override { return operacao(TMetodo::tmConsultarLote, c, m); }
    QString ConsultarNFSePorRps(const QString& c, const QString& m) override
    {
        return operacao(TMetodo::tmConsultarNFSePorRps, c, m);
    }
    QString EnviarEvento(const QString& c, const QString& m) override { return operacao(TMetodo::tmEnviarEvento, c, m); }
    QString ConsultarLinkNFSe(const QString& c, const QString& m) override
    {
        return operacao(TMetodo::tmConsultarLinkNFSe, c, m);
    }
    QString ConsultarNFSePorFaixa(const QString& c, const QString& m) override
    {
        return operacao(TMetodo::tmConsultarNFSePorFaixa, c, m);
    }
    QString ConsultarNFSeServicoPrestado(const QString& c, const QString& m) override
    {
        return operacao(TMetodo::tmConsultarNFSeServicoPrestado, c, m);
    }
    QString ConsultarNFSeServicoTomado(const QString& c, const QString& m) override
    {
        return operacao(TMetodo::tmConsultarNFSeServicoTomado, c, m);
    }

protected:
    // A byte-order mark dropped, a DANFSE kept as it came; the rest the content of the Body, the document the town
    // escaped in "nfseDadosMsg" or "outputXML" parsed as its own.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        QString t = aXML;
        // The mark is taken off before anything else looks at the text, so that what is passed on
        // begins with the document itself.
        if (t.startsWith(QChar(0xFEFF)))
            t.remove(0, 1);
        // The signature is searched for in the whole text and not only at its start, so a PDF with
        // something before it is recognised too. It leaves here because the base's treatment is
        // meant for XML.
        if (t.contains(QLatin1String("%PDF-")))
            return t;
        return TZUDaNFSeXWebserviceSoapNacional::TratarXmlRetornado(t);
    }
    QString DocumentoDaCidade(const QString& s) override
    {
        return soap::AbrirDocumentoInterno(s, {QStringLiteral("nfseDadosMsg"), QStringLiteral("outputXML")});
    }

private:
    // Builds and sends one call: finds the row, wraps header and message as markup in the
    // operation's element, and executes it with the expected reply element. Each method passed in
    // must have a row in kOperacoes, as the search has no fallback; a new override therefore needs
    // its row first.
    QString operacao(TMetodo m, const QString& cabecalho, const QString& AMSG)
    {
        const Operacao* o = nullptr;
        for (const Operacao& k : kOperacoes)
            if (k.metodo == m)
                o = &k;
        // The message is embedded in the envelope as markup, and XML allows a declaration only at
        // the very start of a document, so it has to go. FPMsgOrig keeps this same text, before
        // the envelope is put round it.
        const QString msg = SemDeclaracaoXml(AMSG);
        FPMsgOrig = msg;
        const QString nome = QString::fromLatin1(o->nome);
        const QString corpo = soap::Montar(E::Grupo(
            QStringLiteral("nfse:") + nome,
            {E::Grupo(QStringLiteral("nfseCabecMsg"), {E::Com({}, cabecalho, soap::Forma::Marcacao)}),
             E::Grupo(QStringLiteral("nfseDadosMsg"), {E::Com({}, msg, soap::Forma::Marcacao)})}));
        // For GerarNfse the action is the national namespace followed by "/GerarNfse". The "nfse"
        // prefix is declared here because the body built above uses it, and without the
        // declaration the prefix would be unbound.
        return Executar(ns() + QLatin1Char('/') + nome, corpo, {QString::fromLatin1(o->resposta)},
                        {DeclaracaoNamespace(QStringLiteral("nfse"), ns())});
    }

};

} // namespace

// Runs over the national provider's configuration and replaces what ISSNet does differently. The
// document elements set here are the roots of the messages that the Preparar methods build, so a
// name changed here changes what is sent.
void TZUDaNFSeProviderISSNetAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // This is what GerarCodigoServico puts in place of the component's line breaks in the service
    // description.
    g.QuebradeLinha = QStringLiteral("|");
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    g.ServicosDisponibilizados.EnviarLoteSincrono = true;
    TConfigMsgDados& m = FConfigMsgDados;
    m.LoteRpsSincrono.DocElemento = QStringLiteral("EnviarLoteDpsSincronoEnvio");
    m.LoteRps.DocElemento = QStringLiteral("EnviarLoteDpsEnvio");
    m.ConsultarLote.DocElemento = QStringLiteral("ConsultarLoteDpsEnvio");
    m.ConsultarNFSeRps.DocElemento = QStringLiteral("ConsultarNfseDpsEnvio");
    m.ConsultarNFSe.DocElemento = QStringLiteral("ConsultarNfseEnvio");
    m.ConsultarNFSePorFaixa.DocElemento = QStringLiteral("ConsultarNfseFaixaEnvio");
    m.ConsultarNFSeServicoPrestado.DocElemento = QStringLiteral("ConsultarNfseServicoPrestadoEnvio");
    m.ConsultarNFSeServicoTomado.DocElemento = QStringLiteral("ConsultarNfseServicoTomadoEnvio");
    m.CancelarNFSe.InfElemento = QStringLiteral("InfPedidoCancelamento");
    m.CancelarNFSe.DocElemento = QStringLiteral("Pedido");
    // Signs the DPS of a batch. A single send looks at RpsGerarNFSe instead, which is not touched
    // here and keeps the base's value.
    FConfigAssinar.Rps = true;
    SetSchema(QStringLiteral("schema_v101-ISSNet.xsd"));
    // ISSNet's schema is the town's and not shipped: a request is checked against it only where it is found.
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSNetAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ISSNetAPIPropria>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSNetAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    // These five methods go to the national service as JSON and keep the path and verb already
    // prepared for them. The others are SOAP calls of ISSNet.
    const bool nacional = AMetodo == TMetodo::tmConsultarEvento || AMetodo == TMetodo::tmConsultarDFe
                          || AMetodo == TMetodo::tmConsultarParam || AMetodo == TMetodo::tmConsultarNFSePorChave
                          || AMetodo == TMetodo::tmObterDANFSE;
    if (!nacional) {
        // FPath and FMethod are members and keep their values between calls. Without this reset,
        // the path left by a national query would be appended to the address of the SOAP service,
        // and its verb would be used for the call.
        FPath.clear();
        FMethod = QStringLiteral("POST");
    }
    return std::make_unique<TZUDaNFSeXWebserviceISSNetAPIPropria>(
        &Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath, FMethod,
        nacional ? QStringLiteral("application/json") : QStringLiteral("text/xml"));
}

// Only the single send and the event are trimmed and lose their line breaks; batches and queries
// pass through unchanged.
QString TZUDaNFSeProviderISSNetAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    if (aMetodo != TMetodo::tmGerar && aMetodo != TMetodo::tmEnviarEvento)
        return AMensagem;
    return semQuebras(AMensagem.trimmed());
}

// Rebuilds the DPS element round the children of the one given, with versao 1.01 as its only
// attribute. What the old root carried, such as its own namespace declaration, is left behind, and
// the children keep their order. A text whose root is not DPS contributes no content.
QString TZUDaNFSeProviderISSNetAPIPropria::PrefixarTagDps(const QString& dps)
{
    const XmlDocument doc = XmlDocument::parse(dps);
    QString conteudo;
    if (doc.root().hasLocalName("DPS"))
        for (const XmlNode& f : doc.root().childElements())
            conteudo += QString::fromUtf8(XmlDocument::elementToXml(f));
    return soap::Montar(E::Grupo(QStringLiteral("DPS"), {E::Com({}, conteudo, soap::Forma::Marcacao)},
                                 {{QStringLiteral("versao"), QStringLiteral("1.01")}}));
}

// Checks the request, generates each DPS and wraps them for a single send or a batch. The checks
// do not stop at the first failure: an empty batch with a minimum of 1 reports both X002 and X005,
// so the user sees everything at once.
void TZUDaNFSeProviderISSNetAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    const TmodoEnvio modo = Response.ModoEnvio;
    // The automatic mode is treated as a single send: it needs no batch number and is not held to
    // the minimum.
    const bool unitario = modo == TmodoEnvio::meUnitario || modo == TmodoEnvio::meAutomatico;
    if (!unitario && Response.NumeroLote.isEmpty())
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int n = notas.Count();
    if (n == 0)
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (n > Response.MaxRps)
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                   .arg(Response.MaxRps)
                                   .arg(n));
    // The maximum holds for every mode, the minimum for batches only: one note with a minimum of 2
    // is refused as a batch and accepted as a single send.
    if (!unitario && n < Response.MinRps)
        erro(Response, "X005", QStringLiteral("Conjunto de RPS transmitidos (mínimo de %1 RPS). Quantidade atual: %2")
                                   .arg(Response.MinRps)
                                   .arg(n));
    if (Response.Erros.Count() > 0)
        return;
    // Names the attribute that holds the identifier: the configured one when the signature carries
    // a URI, otherwise "ID".
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    // Each kind of send has its own switch, so turning signing off for batches leaves single sends
    // as they were, and the other way round.
    const bool assinar = (FConfigAssinar.Rps && !unitario) || (FConfigAssinar.RpsGerarNFSe && unitario);
    QList<E> lista;
    for (int i = 0; i < n; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        // ISSNet checks its DPS by its own schema, not the national one.
        lista << E::Com({}, PrefixarTagDps(DpsAssinada(nota, assinar, idAttr)), soap::Forma::Marcacao);
    }
    if (Response.Erros.Count() > 0)
        return;
    const QList<std::pair<QString, QString>> xmlns{{QStringLiteral("xmlns"), ns()}};
    E msg;
    if (unitario) {
        // A single send has no batch group: the DPS lies directly under the message's root.
        msg = E::Grupo(QStringLiteral("GerarNfseEnvio"), lista, xmlns);
    } else {
        // The synchronous mode has its own root element; every other batch mode uses the one for
        // ordinary batches.
        const QString doc = modo == TmodoEnvio::meLoteSincrono ? FConfigMsgDados.LoteRpsSincrono.DocElemento
                                                               : FConfigMsgDados.LoteRps.DocElemento;
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        // QuantidadeDps and ListaDps both come from the same count n, which keeps the declared
        // quantity equal to the notes in the list. The batch's Id is built from its number: batch
        // 7 becomes "Lote_7".
        msg = E::Grupo(doc, {E::Grupo(QStringLiteral("LoteDps"),
                                      {E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote),
                                       E::Grupo(QStringLiteral("Prestador"), documentoNacional(e.CNPJ, e.InscMun)),
                                       E::Com(QStringLiteral("QuantidadeDps"), QString::number(n)),
                                       E::Grupo(QStringLiteral("ListaDps"), lista)},
                                      {{QStringLiteral("Id"), QStringLiteral("Lote_") + Response.NumeroLote},
                                       {QStringLiteral("versao"), FConfigWebServices.VersaoDados}})},
                       xmlns);
    }
    Response.ArquivoEnvio = soap::Montar(msg);
}

// Reads the errors from the list named by the caller and the alerts from a list whose name is
// fixed. The handlers call it on the root and again on ListaNfse, as messages are looked for at
// both levels.
void TZUDaNFSeProviderISSNetAPIPropria::LerMensagensXml(const XmlNode& no, TNFSeWebserviceResponse& Response, const char* lista)
{
    ListaMensagensXmlNacional(filho(no, lista), QStringLiteral("MensagemRetorno"), Response);
    AlertasXmlNacional(filho(no, "ListaMensagemAlertaRetorno"), QStringLiteral("MensagemRetorno"), Response);
}

// Reads the messages first and then splits by mode: a batch sent without waiting ends at its
// protocol, while the synchronous and single sends go on to load the notes in the reply.
void TZUDaNFSeProviderISSNetAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ListaMensagensXmlNacional(filho(raiz, "ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"), Response);
        // Refusals may come in a second list, kept for the batch; both feed the same Erros, which
        // the tests below count.
        ListaMensagensXmlNacional(filho(raiz, "ListaMensagemRetornoLote"), QStringLiteral("MensagemRetorno"), Response);
        AlertasXmlNacional(filho(raiz, "ListaMensagemAlertaRetorno"), QStringLiteral("MensagemRetorno"), Response);
        Response.Data = data(raiz, "DataRecebimento", TZUDaTipoCampo::tcDatHor);
        Response.Protocolo = texto(raiz, "Protocolo");
        Response.Situacao = texto(raiz, "status");
        const TmodoEnvio modo = Response.ModoEnvio;
        if (modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meUnitario && modo != TmodoEnvio::meAutomatico) {
            // A batch is answered by its protocol; without one nor a refusal, its fate is not known.
            if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
                erro(Response, "X999", QStringLiteral("Erro de Conexão: a resposta não trouxe o protocolo do lote"));
            return;
        }
        // A missing list is reported as X202 only when there is no error yet, so a refusal already
        // explained by the town is not followed by a second, vaguer one.
        const XmlNode lista = filho(raiz, "ListaNfse");
        if (!lista) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        LerMensagensXml(lista, Response, "ListaMensagemRetorno");
        const QList<XmlNode> comps = lista.childElements(QStringLiteral("CompNfse"));
        if (comps.isEmpty()) {
            semNfse(Response);
            return;
        }
        for (const XmlNode& comp : comps) {
            const XmlNode nfse = filho(comp, "NFSe");
            const XmlNode inf = filho(nfse, "infNFSe");
            if (!inf)
                break;
            // The verification code is taken from nDFSe, and from cVerif only when that is empty.
            QString verif = texto(inf, "nDFSe");
            if (verif.isEmpty())
                verif = texto(inf, "cVerif");
            // Stays null when the note carries the number of its DPS, since that number is then
            // enough to match it. Only a note without one is looked up among the component's notes
            // by its own number.
            TNotaFiscal* semDps = nullptr;
            const QString numero = texto(inf, "nNFSe");
            if (NumeroDpsDaNFSe(inf).isEmpty())
                semDps = Componente().NotasFiscais().FindByNFSe(numero);
            const auto lida = CarregarNFSeNacional(nfse, semDps);
            if (!lida)
                break;
            // With several notes, the fields of Response end up holding the last one loaded, while
            // Resumos gets an entry for each.
            Response.NumeroNota = lida->numero;
            Response.CodigoVerificacao = verif;
            Response.Data = lida->data;
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.NumeroNota = lida->numero;
            r.CodigoVerificacao = verif;
            r.NumeroRps = lida->nDPS;
            r.SerieRps = lida->serie;
            // The file name is known only for a note the component holds under that RPS number;
            // otherwise the summary goes without it.
            if (TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(lida->nDPS))
                r.NomeArq = nota->NomeArq;
        }
    });
}

// Asks for a batch by its protocol and stops at once when there is none. The batch number is added
// only if the configuration calls for it, and the national namespace serves when none is
// configured for this query.
void TZUDaNFSeProviderISSNetAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (!comProtocolo(Response, Response.Protocolo))
        return;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QList<E> filhos{E::Grupo(QStringLiteral("Prestador"), documentoNacional(e.CNPJ, e.InscMun)),
                    E::Com(QStringLiteral("Protocolo"), Response.Protocolo)};
    if (FConfigMsgDados.UsarNumLoteConsLote)
        filhos << E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote);
    const QString xmlns = FConfigMsgDados.ConsultarLote.xmlns.isEmpty() ? ns() : FConfigMsgDados.ConsultarLote.xmlns;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(FConfigMsgDados.ConsultarLote.DocElemento, filhos, {{QStringLiteral("xmlns"), xmlns}}));
}

// The batch's notes, each loaded into its RPS (by the DPS's number, else the note's); one that does not load ends the
// reading with X203.
void TZUDaNFSeProviderISSNetAPIPropria::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerMensagensXml(raiz, Response, "ListaMensagemRetorno");
        Response.Situacao = texto(raiz, "Situacao");
        const XmlNode lista = filho(raiz, "ListaNfse");
        // No list and no message means the reply explained nothing, which becomes X202; when the
        // town did send an error, that one stands alone.
        if (!lista) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        LerMensagensXml(lista, Response, "ListaMensagemRetorno");
        const QList<XmlNode> comps = lista.childElements(QStringLiteral("CompNfse"));
        if (comps.isEmpty()) {
            semNfse(Response);
            return;
        }
        for (const XmlNode& comp : comps) {
            const XmlNode nfse = filho(comp, "NFSe");
            // Without infNFSe there is no number to search by, so nothing is loaded and the entry
            // counts as failed. The note found by its number is handed over as the match to use
            // when the DPS's number does not give one.
            const XmlNode inf = filho(nfse, "infNFSe");
            const auto lida = inf ? CarregarNFSeNacional(nfse, Componente().NotasFiscais().FindByNFSe(texto(inf, "nNFSe")))
                                  : std::nullopt;
            if (!lida) {
                semNfse(Response);
                return;
            }
            Response.NumeroNota = lida->numero;
            Response.Data = lida->data;
            Response.NumeroRps = lida->nDPS;
            Response.SerieRps = lida->serie;
            // Replaces the situation read from the reply above as soon as one note has loaded,
            // whatever the town had sent there.
            Response.Situacao = QStringLiteral("4");
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.NumeroNota = lida->numero;
            r.NumeroRps = lida->nDPS;
            r.SerieRps = lida->serie;
            if (TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(lida->nDPS))
                r.NomeArq = nota->NomeArq;
        }
    });
}

// Identifies the DPS by number and series only; the RPS type has no place in this message. The
// issuer follows as Prestador.
void TZUDaNFSeProviderISSNetAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (!comRps(Response, Response.NumeroRps))
        return;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        FConfigMsgDados.ConsultarNFSeRps.DocElemento,
        {E::Grupo(QStringLiteral("IdentificacaoDps"),
                  {E::Com(QStringLiteral("NumDPS"), Response.NumeroRps), E::Com(QStringLiteral("SerieDPS"), Response.SerieRps)}),
         E::Grupo(QStringLiteral("Prestador"), documentoNacional(e.CNPJ, e.InscMun))},
        {{QStringLiteral("xmlns"), FConfigMsgDados.ConsultarNFSeRps.xmlns.isEmpty() ? ns() : FConfigMsgDados.ConsultarNFSeRps.xmlns}}));
}

void TZUDaNFSeProviderISSNetAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerMensagensXml(raiz, Response, "ListaMensagemRetorno");
        const XmlNode lista = filho(raiz, "ListaNfse");
        // The note is accepted both inside ListaNfse and directly under the root, so either shape
        // of reply is read the same way.
        const XmlNode comp = filho(lista ? lista : raiz, "CompNfse");
        const XmlNode nfse = filho(comp, "NFSe");
        if (!nfse) {
            // Without a note, the town's own error is enough and nothing is added to it. The two
            // checks that follow do add one every time, because there a note did come but could
            // not be read.
            if (Response.Erros.Count() == 0)
                semNfse(Response);
            return;
        }
        const XmlNode inf = filho(nfse, "infNFSe");
        if (!inf) {
            semNfse(Response);
            return;
        }
        const auto lida = CarregarNFSeNacional(nfse, Componente().NotasFiscais().FindByNFSe(texto(inf, "nNFSe")));
        if (!lida) {
            semNfse(Response);
            return;
        }
        Response.NumeroNota = lida->numero;
        Response.Data = lida->data;
        // This query also keeps the note's access key, in idNota.
        Response.idNota = lida->chave;
        TNFSeResumoCollectionItem& r = Response.Resumos.New();
        r.NumeroNota = lida->numero;
        r.NumeroRps = lida->nDPS;
        r.SerieRps = lida->serie;
        if (TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(lida->nDPS))
            r.NomeArq = nota->NomeArq;
    });
}

// Builds the message shared by the three paged queries, always in the order issuer, filters, page.
// `parte` names the issuer's role: Prestador when it rendered the service, Consulente when it is
// asking about services taken. The page is raised to at least 1, so an unfilled 0 asks for the
// first page and 3 stays 3.
void TZUDaNFSeProviderISSNetAPIPropria::MensagemDeConsulta(TNFSeConsultaNFSeResponse& Response, const QString& doc,
                                                           const char* parte, QList<E> corpo)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QList<E> filhos{E::Grupo(QString::fromLatin1(parte), documentoNacional(e.CNPJ, e.InscMun))};
    filhos += corpo;
    filhos << E::Com(QStringLiteral("Pagina"), QString::number(std::max(1, Response.InfConsultaNFSe.Pagina)));
    Response.ArquivoEnvio = soap::Montar(E::Grupo(doc, filhos, {{QStringLiteral("xmlns"), ns()}}));
}

namespace {

// The filters of a provided- or taken-service query: number, period (both dates or none), the parties.
QList<E> filtrosDeServico(const TInfConsultaNFSe& q, bool comPrestador)
{
    QList<E> r;
    // Only the initial number is used, reduced to its digits; a text without digits adds no
    // filter.
    if (!soDigitos(q.NumeroIniNFSe).isEmpty())
        r << E::Com(QStringLiteral("NumeroNfse"), soDigitos(q.NumeroIniNFSe));
    // One date alone adds no filter. With both, tpPeriodo decides whether they are sent as a
    // competence or as an emission period.
    if (temData(q.DataInicial) && temData(q.DataFinal))
        r << E::Grupo(q.tpPeriodo == TtpPeriodo::tpCompetencia ? QStringLiteral("PeriodoCompetencia") : QStringLiteral("PeriodoEmissao"),
                      {E::Com(QStringLiteral("DataInicial"), q.DataInicial.toString(QStringLiteral("yyyy-MM-dd"))),
                       E::Com(QStringLiteral("DataFinal"), q.DataFinal.toString(QStringLiteral("yyyy-MM-dd")))});
    // The provider is a filter only for services taken. For services provided, the issuer already
    // fills the Prestador group that MensagemDeConsulta writes, and a second one would repeat the
    // element.
    if (comPrestador && !q.CNPJPrestador.isEmpty())
        r << E::Grupo(QStringLiteral("Prestador"), documentoNacional(q.CNPJPrestador, q.IMPrestador));
    if (!q.CNPJTomador.isEmpty())
        r << E::Grupo(QStringLiteral("Tomador"), documentoNacional(q.CNPJTomador, q.IMTomador));
    if (!q.CNPJInter.isEmpty())
        r << E::Grupo(QStringLiteral("Intermediario"), documentoNacional(q.CNPJInter, q.IMInter));
    return r;
}

} // namespace

// Asks for the notes between two numbers. Metodo is set to the value under which the client's
// table lists the operation.
void TZUDaNFSeProviderISSNetAPIPropria::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
    QList<E> faixa{E::Com(QStringLiteral("NumeroNfseInicial"), soDigitos(q.NumeroIniNFSe))};
    // The final number is left out when it is empty or equal to the first: 10 to 10 sends only
    // NumeroNfseInicial, while 10 to 20 sends both.
    if (!soDigitos(q.NumeroFinNFSe).isEmpty() && soDigitos(q.NumeroFinNFSe) != soDigitos(q.NumeroIniNFSe))
        faixa << E::Com(QStringLiteral("NumeroNfseFinal"), soDigitos(q.NumeroFinNFSe));
    MensagemDeConsulta(Response, FConfigMsgDados.ConsultarNFSePorFaixa.DocElemento, "Prestador",
                       {E::Grupo(QStringLiteral("Faixa"), faixa)});
}

void TZUDaNFSeProviderISSNetAPIPropria::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado;
    MensagemDeConsulta(Response, FConfigMsgDados.ConsultarNFSeServicoPrestado.DocElemento, "Prestador",
                       filtrosDeServico(Response.InfConsultaNFSe, false));
}

// The issuer goes as Consulente, which leaves Prestador free for the filter by the company that
// rendered the service.
void TZUDaNFSeProviderISSNetAPIPropria::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
    MensagemDeConsulta(Response, FConfigMsgDados.ConsultarNFSeServicoTomado.DocElemento, "Consulente",
                       filtrosDeServico(Response.InfConsultaNFSe, true));
}

// Loads the notes of a range, provided-service or taken-service reply into the component and adds
// a summary for each. With listaNaRaiz, a reply without ListaNfse is searched for CompNfse
// directly under its root; otherwise the missing list ends the reading.
void TZUDaNFSeProviderISSNetAPIPropria::LerListaDeNotas(TNFSeConsultaNFSeResponse& Response, bool listaNaRaiz)
{
    // The component's list is emptied before the reply is even opened, so the notes it held are
    // gone also when the query fails. What remains afterwards comes from this reply alone.
    Componente().NotasFiscais().Clear();
    comResposta(Response, [&](const XmlNode& raiz) {
        LerMensagensXml(raiz, Response, "ListaMensagemRetorno");
        XmlNode lista = filho(raiz, "ListaNfse");
        if (!lista && !listaNaRaiz) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        // The messages of the list are read only when it is an element of its own. When the root
        // stands in for it, its messages were read above and would be recorded twice.
        if (lista)
            LerMensagensXml(lista, Response, "ListaMensagemRetorno");
        else
            lista = raiz;
        const QList<XmlNode> comps = lista.childElements(QStringLiteral("CompNfse"));
        if (comps.isEmpty()) {
            if (Response.Erros.Count() == 0)
                semNfse(Response);
            return;
        }
        for (const XmlNode& comp : comps) {
            const XmlNode nfse = filho(comp, "NFSe");
            if (!nfse)
                return;
            const XmlNode inf = filho(nfse, "infNFSe");
            // A note that carries no DPS at all is still loaded; what is refused is a DPS that is
            // there but lacks infDPS. No candidate is passed for the match, since the list was
            // cleared.
            const XmlNode dps = filho(inf, "DPS");
            // A DPS without its data cannot be told apart from another: it is not loaded.
            const auto lida = inf && (!dps || filho(dps, "infDPS")) ? CarregarNFSeNacional(nfse) : std::nullopt;
            if (!lida) {
                semNfse(Response);
                return;
            }
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            // The chained assignments fill the summary and Response together, so Response ends
            // with the last note of the page.
            r.NumeroNota = Response.NumeroNota = lida->numero;
            r.NumeroRps = Response.NumeroRps = lida->nDPS;
            r.SerieRps = Response.SerieRps = lida->serie;
            r.Data = lida->data;
            // The note is looked up by its own number here, whereas the sending and batch handlers
            // look for it by RPS number.
            if (TNotaFiscal* nota = Componente().NotasFiscais().FindByNFSe(lida->numero))
                r.NomeArq = nota->NomeArq;
        }
    });
}

void TZUDaNFSeProviderISSNetAPIPropria::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    LerListaDeNotas(Response, false);
}

void TZUDaNFSeProviderISSNetAPIPropria::TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    LerListaDeNotas(Response, false);
}

void TZUDaNFSeProviderISSNetAPIPropria::TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    // This is the one query whose notes may come directly under the root.
    LerListaDeNotas(Response, true);
}

// The links of a note by its number, its emission date or its competence. Its message has no place for an RPS: a
// query by the RPS alone would ask for no note in particular, so it is refused.
void TZUDaNFSeProviderISSNetAPIPropria::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const TInfConsultaLinkNFSe& q = Response.InfConsultaLinkNFSe;
    // The first missing item ends the check, so with both missing only X130 is raised.
    if (!informado(Response, e.CNPJ, "X130", QStringLiteral("Emitente.CNPJ não informado."))
        || !informado(Response, e.InscMun, "X129", QStringLiteral("Emitente.InscMun não informada.")))
        return;
    if (q.NumeroNFSe.isEmpty() && !temData(q.Competencia) && !temData(q.DtEmissao)) {
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    // Page zero is refused here, unlike in MensagemDeConsulta, where it is raised to the first
    // page.
    if (q.Pagina == 0) {
        erro(Response, "X132", QStringLiteral("Página de retorno da consulta não informada."));
        return;
    }
    const auto periodo = [](const char* nome, const QDate& de, const QDate& ate) {
        return E::Grupo(QString::fromLatin1(nome), {E::Com(QStringLiteral("DataInicial"), de.toString(Qt::ISODate)),
                                                    E::Com(QStringLiteral("DataFinal"), ate.toString(Qt::ISODate))});
    };
    QList<E> filhos{E::Grupo(QStringLiteral("Prestador"), documentoNacional(e.CNPJ, e.InscMun))};
    // One filter is sent, the first available: note number, then emission date, then competence.
    // The last branch needs no test, because a request without any of the three was refused above.
    if (!q.NumeroNFSe.isEmpty()) {
        filhos << E::Com(QStringLiteral("NumeroNfse"), q.NumeroNFSe);
    } else if (temData(q.DtEmissao)) {
        // A single day is sent as a period that starts and ends on it.
        filhos << periodo("PeriodoEmissao", q.DtEmissao.date(), q.DtEmissao.date());
    } else {
        // The competence becomes its whole month, with the end held at today: April 2024 gives
        // 2024-04-01 to 2024-04-30, but asked on 10 April it ends on 2024-04-10.
        const QDate c = q.Competencia.date();
        filhos << periodo("PeriodoCompetencia", QDate(c.year(), c.month(), 1),
                          std::min(QDate(c.year(), c.month(), c.daysInMonth()), QDate::currentDate()));
    }
    filhos << E::Com(QStringLiteral("Pagina"), QString::number(q.Pagina));
    const QString xmlns = FConfigMsgDados.ConsultarLinkNFSe.xmlns.isEmpty() ? ns() : FConfigMsgDados.ConsultarLinkNFSe.xmlns;
    Response.Metodo = TMetodo::tmConsultarLinkNFSe;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("ConsultarUrlNfseEnvio"), filhos, {{QStringLiteral("xmlns"), xmlns}}));
}

void TZUDaNFSeProviderISSNetAPIPropria::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // Messages are read before the list is looked for, so the test for a missing list already
        // knows whether the town gave an error.
        LerMensagensXml(raiz, Response, "ListaMensagemRetorno");
        const XmlNode lista = filho(raiz, "ListaLinks");
        if (!lista) {
            // a reply with neither links nor a message of the town is no answer
            if (Response.Erros.Count() == 0)
                erro(Response, "X202", QStringLiteral("Lista de links não encontrada! (ListaLinks)"));
            return;
        }
        const QList<XmlNode> links = lista.childElements(QStringLiteral("Links"));
        // An empty list is reported as no note found and not as a malformed reply.
        if (links.isEmpty()) {
            semNfse(Response);
            return;
        }
        for (const XmlNode& l : links) {
            const XmlNode id = filho(l, "IdentificacaoNfse");
            // an entry without its note is reported and the others still read
            if (!id) {
                abrasf::mensagem(Response.Alertas, QStringLiteral("X203"), QStringLiteral("Link retornado sem a identificação da NFSe."), {});
                continue;
            }
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            const XmlNode dps = filho(l, "IdentificacaoDps");
            r.NumeroNota = texto(id, "nDFSe");
            r.NumeroRps = texto(dps, "NumDPS");
            r.SerieRps = texto(dps, "SerieDPS");
            r.Link = texto(l, "UrlVisualizacaoNfse");
            r.LinkVerificacao = texto(l, "UrlVerificaAutenticidade");
            // Response takes the values of the last entry that has a viewing link. An entry with
            // only the authenticity link stays in Resumos and does not overwrite them.
            if (!r.Link.isEmpty()) {
                Response.NumeroNota = r.NumeroNota;
                Response.NumeroRps = r.NumeroRps;
                Response.SerieRps = r.SerieRps;
                Response.Link = r.Link;
                Response.LinkVerificacao = r.LinkVerificacao;
            }
        }
    });
}

// Builds the event's request, used above all to cancel a note, and saves a copy of it. It works on
// a reference to the event in Response, so the identifier computed here remains available to the
// caller. Without the note's key nothing is built.
void TZUDaNFSeProviderISSNetAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    if (!informado(Response, p.chNFSe, "X004", QStringLiteral("Nenhum Evento adicionado ao componente")))
        return;
    QString autor;
    // Only punctuation is dropped: letters are kept, as a CNPJ may contain them.
    for (const QChar ch : Componente().Configuracoes().Geral().Emitente.CNPJ)
        if (ch.isLetterOrNumber())
            autor.append(ch);
    const QString codigo = tpEventoToStr(p.tpEvento);
    // The sequence number is padded to three digits, so 1 becomes "001". The identifier joins the
    // note's key, the digits of the event code and this number: a code written e101101 contributes
    // 101101.
    const QString nPed = QStringLiteral("%1").arg(p.nPedRegEvento, 3, 10, QLatin1Char('0'));
    p.ID = p.chNFSe + soDigitos(codigo) + nPed;
    const auto c = [](const char* nome, const QString& valor) { return E::Com(QString::fromLatin1(nome), valor); };
    QList<E> evento{c("xDesc", tpEventoToDescr(p.tpEvento))};
    // The fields after the description depend on the event. Cancellations and rejections send the
    // reason code as a plain number, so 1 goes as "1"; the replacement pads it to two digits,
    // "01", and adds the key of the substitute note. Other events carry the description alone.
    switch (p.tpEvento) {
    case TtpEvento::teCancelamento:
    case TtpEvento::teAnaliseParaCancelamento:
    case TtpEvento::teRejeicaoPrestador:
    case TtpEvento::teRejeicaoTomador:
    case TtpEvento::teRejeicaoIntermediario:
        evento += {c("cMotivo", QString::number(p.cMotivo)), c("xMotivo", p.xMotivo)};
        break;
    case TtpEvento::teCancelamentoSubstituicao:
        evento += {c("cMotivo", QStringLiteral("%1").arg(p.cMotivo, 2, 10, QLatin1Char('0'))), c("xMotivo", p.xMotivo),
                   c("chSubstituta", p.chSubstituta)};
        break;
    default: break;
    }
    // An author of fourteen characters goes as CNPJAutor and one of eleven as CPFAutor. The
    // event's code names the group with its details, so it is used whole here, while the Id takes
    // only its digits, after "PRE".
    const E pedido = E::Grupo(
        QStringLiteral("pedRegEvento"),
        {E::Grupo(QStringLiteral("infPedReg"),
                  {c("tpAmb", QString::number(p.tpAmb)), c("verAplic", p.verAplic),
                   c("dhEvento", DataHoraEventoNacional(Componente(), p.dhEvento)),
                   c(autor.size() > 13 ? "CNPJAutor" : "CPFAutor", autor), c("chNFSe", p.chNFSe), c("nPedRegEvento", nPed),
                   E::Grupo(codigo, evento)},
                  {{QStringLiteral("Id"), QStringLiteral("PRE") + p.ID}})},
        {{QStringLiteral("versao"), FConfigWebServices.VersaoAtrib}});
    const QString xml = soap::Montar(E::Grupo(QStringLiteral("CancelarNfseEnvio"), {pedido},
                                              {{QStringLiteral("xmlns"), FConfigMsgDados.EnviarEvento.xmlns}}));
    // The line breaks are removed before the text is stored, so the file saved below holds the
    // same content that is left in ArquivoEnvio.
    Response.ArquivoEnvio = utf8SemQuebras(xml);
    FChave = p.chNFSe;
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
}

// The town recorded the cancellation when its event carries the processing time; anything else is no success.
void TZUDaNFSeProviderISSNetAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerMensagensXml(raiz, Response, "ListaMensagemRetorno");
        // The event is searched for below the root and not only among its direct children, so it
        // is also found inside a wrapping element.
        const XmlNode evento = ElementoAbaixo(raiz, "Evento", 3);
        if (!evento) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."));
            return;
        }
        const XmlNode inf = ElementoAbaixo(evento, "infEvento", 3);
        // Looks in infEvento first and then directly under Evento, so a field is found in either
        // place.
        const auto achar = [&](const char* nome) {
            const XmlNode n = filho(inf, nome);
            return n ? n : filho(evento, nome);
        };
        // Only the digits of the Id are kept, which drops any letters before them; a missing Id
        // gives an empty identifier.
        Response.idEvento = soDigitos(inf.attribute(QStringLiteral("Id")).value_or(QString()));
        Response.DataCanc = ObterConteudoNo(achar("dhProc"), TZUDaTipoCampo::tcDatHor).toDateTime();
        // The note's number is taken from nDFe, and from nDFSe when that is missing or blank.
        const QString nDFe = achar("nDFe").text().trimmed();
        Response.NumeroNota = nDFe.isEmpty() ? achar("nDFSe").text().trimmed() : nDFe;
        // Without a processing time the method leaves before Situacao and SucessoCanc are set.
        // X211 is added only if the town gave no error of its own.
        if (!temData(Response.DataCanc)) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."));
            return;
        }
        Response.Situacao = QStringLiteral("Cancelado");
        // The situation follows from the processing time alone, but success also needs a reply
        // free of errors: an event with its time and an error beside it is marked as cancelled
        // without being counted as a success.
        Response.SucessoCanc = Response.Erros.Count() == 0;
        // The whole reply is saved from its root, not just the event, under the event's
        // identifier.
        Response.PathNome = SalvarXmlCancelamento(Response.idEvento + QStringLiteral("-procCancNFSe"),
                                                  QString::fromUtf8(XmlDocument::elementToXml(raiz)));
    });
}

} // namespace kiv::fiscal::nfse
