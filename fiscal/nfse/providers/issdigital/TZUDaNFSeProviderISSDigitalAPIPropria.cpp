#include "fiscal/nfse/providers/issdigital/TZUDaNFSeProviderISSDigitalAPIPropria.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/LimpezaRetorno.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using T = TZUDaTipoCampo;

namespace {

QString soLetrasEDigitos(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if (c.isLetterOrNumber())
            r.append(c);
    return r;
}

// The issuer's name whatever the kind of issuer; its address only when the taker or intermediary issues.
class TNFSeW_ISSDigitalAPIPropria : public TNFSeW_PadraoNacional {
public:
    using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

    XmlNode GerarPrestador() override
    {
        if (FNFSe.tpEmit != TtpEmit::tePrestador)
            return TNFSeW_PadraoNacional::GerarPrestador();
        // the national group with the name put after the identification
        const XmlNode nacional = TNFSeW_PadraoNacional::GerarPrestador();
        XmlNode r = Grupo(QStringLiteral("prest"));
        bool nome = false;
        for (XmlNode f : nacional.childElements()) {
            if (!nome && (f.localName() == u"fone" || f.localName() == u"email" || f.localName() == u"regTrib")) {
                Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 300, 0, FNFSe.Prestador.RazaoSocial);
                nome = true;
            }
            r.appendChild(f);
        }
        if (!nome)
            Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 300, 0, FNFSe.Prestador.RazaoSocial);
        return r;
    }
};

// The three operations of the system ("ws:" + the operation holding the message in "xml"), the other national
// services straight to the national API.
class TZUDaNFSeXWebserviceISSDigitalAPIPropria : public TZUDaNFSeXWebserviceSoapNacional {
public:
    using TZUDaNFSeXWebserviceSoapNacional::TZUDaNFSeXWebserviceSoapNacional;

    QString GerarNFSe(const QString&, const QString& AMSG) override
    {
        return operacao("RecepcionarDps", AMSG, soap::Forma::CData,
                        {QStringLiteral("return"), QStringLiteral("retornoRTC"), QStringLiteral("infRetorno")});
    }
    QString ConsultarSituacao(const QString&, const QString& AMSG) override
    {
        return operacao("ConsultarStatusDps", AMSG, soap::Forma::Texto, {QStringLiteral("return"), QStringLiteral("retornoRTC")});
    }
    QString ConsultarLote(const QString&, const QString& AMSG) override
    {
        return operacao("ConsultarDps", AMSG, soap::Forma::Texto,
                        {QStringLiteral("return"), QStringLiteral("ConsultarDpsResposta")});
    }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return Nacional(AMSG); }
    QString EnviarEvento(const QString&, const QString& AMSG) override { return Nacional(AMSG); }

protected:
    // The national API is spoken as it is: its messages go as the body.
    bool CorpoNacional() const override { return true; }
    QString DocumentoDaCidade(const QString& s) override
    {
        return LimparRetorno(s, SequenciaDoCliente("ISSDigitalAPIPropria").Passos());
    }

private:
    QString operacao(const char* nome, const QString& AMSG, soap::Forma forma, const QStringList& resposta)
    {
        const QString msg = SemDeclaracaoXml(AMSG);
        FPMsgOrig = msg;
        TZUDaNFSeX& c = Componente();
        const TWebserviceInfo& info = c.Configuracoes().WebServices().AmbienteCodigo() == 2
                                          ? c.Provider()->ConfigWebServices().Homologacao
                                          : c.Provider()->ConfigWebServices().Producao;
        const QString uri = info.NameSpace.trimmed().isEmpty() ? QString::fromLatin1(kServicoAbrasf) : info.NameSpace.trimmed();
        const QString corpo = CorpoMensagem(QStringLiteral("ws:") + QLatin1String(nome), QStringLiteral("xml"), msg, forma);
        return Executar({}, corpo, resposta, {DeclaracaoNamespace(QStringLiteral("ws"), uri)});
    }

};

} // namespace

void TZUDaNFSeProviderISSDigitalAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    FConsultaPelaDps = true;
    TConfigGeral& g = FConfigGeral;
    g.Layout = TLayout::loPadraoNacional;
    g.Identificador = QStringLiteral("Id");
    g.QuebradeLinha = QStringLiteral("|");
    g.ConsultaLote = true;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarNfseChave = s.ConsultarRps = true;
    s.EnviarEvento = s.ConsultarEvento = s.ConsultarDFe = s.ConsultarParam = s.ObterDANFSE = true;
    g.Particularidades.AtendeReformaTributaria = true;
    const QString versao = VersaoNFSeToStr(Componente().Configuracoes().Geral().Versao());
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = versao;
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    SetXmlNameSpace(QString::fromLatin1(kNamespace));
    TConfigMsgDados& m = FConfigMsgDados;
    m.UsarNumLoteConsLote = true;
    m.DadosCabecalho = GerarCabecalho({});
    m.XmlRps.InfElemento = QStringLiteral("infDPS");
    m.XmlRps.DocElemento = QStringLiteral("DPS");
    m.ConsultarSituacao.InfElemento = m.ConsultarSituacao.DocElemento = QStringLiteral("ConsultarStatusDps");
    m.ConsultarLote.InfElemento = m.ConsultarLote.DocElemento = QStringLiteral("ConsultarDps");
    m.EnviarEvento.InfElemento = QStringLiteral("infPedReg");
    m.EnviarEvento.DocElemento = QStringLiteral("pedRegEvento");
    TConfigAssinar& a = FConfigAssinar;
    a.RpsGerarNFSe = a.EnviarEvento = a.ConsultarSituacao = a.ConsultarLote = true;
    SetSchema(QStringLiteral("***"));
    const QString dps = QStringLiteral("DPS_v") + versao + QStringLiteral(".xsd");
    FConfigSchemas.GerarNFSe = FConfigSchemas.ConsultarNFSe = FConfigSchemas.ConsultarNFSeRps = FConfigSchemas.ConsultarEvento = dps;
    FConfigSchemas.EnviarEvento = QStringLiteral("pedRegEvento_v") + versao + QStringLiteral(".xsd");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSDigitalAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ISSDigitalAPIPropria>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSDigitalAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    const bool xml = AMetodo == TMetodo::tmConsultarSituacao || AMetodo == TMetodo::tmConsultarLote || AMetodo == TMetodo::tmGerar;
    return std::make_unique<TZUDaNFSeXWebserviceISSDigitalAPIPropria>(
        &Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath, FMethod.isEmpty() ? QStringLiteral("POST") : FMethod,
        xml ? QStringLiteral("text/xml") : QStringLiteral("application/json"));
}

// The DPS and the event without line breaks; the event as the one member of a JSON object (written by the JSON
// writer, so its quotes stay the text's), to the note's events.
QString TZUDaNFSeProviderISSDigitalAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    if (aMetodo != TMetodo::tmGerar && aMetodo != TMetodo::tmEnviarEvento)
        return AMensagem;
    QString r = AMensagem;
    if (!r.trimmed().isEmpty()) {
        r.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        r.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        r.remove(QLatin1Char('\n'));
    }
    FMethod = QStringLiteral("POST");
    if (aMetodo == TMetodo::tmGerar) {
        FPath.clear();
        return r;
    }
    FPath = QStringLiteral("/nfse/") + FChave + QStringLiteral("/eventos");
    QJsonObject o;
    o.insert(QStringLiteral("pedidoRegistroEventoXmlGZipB64"), r);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void TZUDaNFSeProviderISSDigitalAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    EnviarDpsEmSequencia(Response);
}

void TZUDaNFSeProviderISSDigitalAPIPropria::LerMensagensXml(const XmlNode& no, TNFSeWebserviceResponse& Response,
                                                           const char* lista, const char* mensagem)
{
    if (!no)
        return;
    XmlNode l = filho(no, lista);
    if (!l)
        l = filho(filho(no, "retornoNFSe"), "erros");
    if (l) {
        QList<XmlNode> itens = l.childElements(QString::fromLatin1(mensagem));
        const bool aListaEhAMensagem = itens.isEmpty();
        if (aListaEhAMensagem)
            itens << l;
        for (const XmlNode& m : itens) {
            const QString codigo = texto(m, "codigo");
            QString descricao = texto(m, "descricao");
            if (aListaEhAMensagem && descricao.isEmpty())
                descricao = texto(m, "detalhe");
            const QString correcao = texto(m, "correcao");
            if (codigo.isEmpty() && descricao.isEmpty())
                continue;
            // a code alone is still the town's word on the call: kept, as an error
            abrasf::mensagem(codigo.contains(QLatin1String("L000")) && !(descricao.isEmpty() && correcao.isEmpty())
                                 ? Response.Alertas
                                 : Response.Erros,
                             codigo, descricao, correcao);
        }
    }
    if (const XmlNode alertas = filho(no, "ListaMensagemAlertaRetorno")) {
        QList<XmlNode> itens = alertas.childElements(QString::fromLatin1(mensagem));
        if (itens.isEmpty())
            itens << alertas;
        for (const XmlNode& m : itens)
            if (const QString d = texto(m, "descricao"); !d.isEmpty())
                abrasf::mensagem(Response.Alertas, texto(m, "codigo"), d, texto(m, "correcao"));
    }
}

void TZUDaNFSeProviderISSDigitalAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerMensagensXml(raiz, Response, "erros", "erro");
        Response.Data = data(raiz, "dhRecebimento", T::tcDatHor);
        Response.Protocolo = texto(raiz, "protocolo");
        Response.Situacao = texto(raiz, "status");
        if (const XmlNode e = filho(raiz, "emissao")) {
            Response.idRps = texto(e, "idDps");
            Response.NumeroLote = Response.idRps;
            Response.idNota = texto(e, "chaveAcesso");
            Response.NumeroRps = texto(e, "numeroDps");
            Response.SerieRps = texto(e, "serieDps");
            Response.NumeroNota = texto(e, "numeroNotaFiscal");
            Response.Link = texto(e, "linkPdf");
        }
        // neither refused nor received: what became of the DPS is not known
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty() && Response.NumeroNota.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
    });
}

bool TZUDaNFSeProviderISSDigitalAPIPropria::MensagemDaDps(TNFSeWebserviceResponse& Response, const QString& protocolo,
                                                         const QString& chave, const QString& elemento)
{
    if (!comProtocolo(Response, protocolo))
        return false;
    if (!informado(Response, chave, "X126", QStringLiteral("Chave da DPS não informada.")))
        return false;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        elemento,
        {E::Com(QStringLiteral("CNPJ"), soLetrasEDigitos(e.CNPJ)), E::Com(QStringLiteral("IM"), soLetrasEDigitos(e.InscMun)),
         E::Com(QStringLiteral("Protocolo"), protocolo)},
        {{QStringLiteral("xmlns"), QString::fromLatin1(kNamespace)}, {QStringLiteral("Id"), chave}}));
    FPath.clear();
    FMethod = QStringLiteral("POST");
    return true;
}

void TZUDaNFSeProviderISSDigitalAPIPropria::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    MensagemDaDps(Response, Response.Protocolo, Response.NumeroLote, QStringLiteral("ConsultarStatusDps"));
}

void TZUDaNFSeProviderISSDigitalAPIPropria::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerMensagensXml(raiz, Response, "infRetorno", "erro");
        if (const XmlNode i = filho(raiz, "infRetorno")) {
            Response.Situacao = texto(i, "status");
            Response.Protocolo = texto(i, "protocolo");
            Response.Data = data(i, "dhStatus", T::tcDatHor);
        }
    });
    Response.Sucesso = Response.Erros.Count() == 0;
}

void TZUDaNFSeProviderISSDigitalAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    MensagemDaDps(Response, Response.Protocolo, Response.NumeroLote, QStringLiteral("ConsultarDps"));
}

// Read by local names: the "dps:" prefix changes nothing. The NFS-e comes escaped in "xmlNfseNacional" and is read
// as its own document.
void TZUDaNFSeProviderISSDigitalAPIPropria::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        Response.Protocolo = texto(raiz, "protocolo");
        Response.Data = data(raiz, "dhRecebimento", T::tcDatHor);
        Response.Situacao = texto(raiz, "status");
        if (const QString falha = texto(raiz, "mensagemErro"); !falha.isEmpty()) {
            abrasf::mensagem(Response.Erros, {}, falha, {});
            return;
        }
        Response.idRps = texto(raiz, "idDps");
        const XmlNode no = filho(raiz, "xmlNfseNacional");
        if (!no)
            return;
        XmlDocument nfse;
        if (const XmlNode dentro = no.childElements().isEmpty() ? XmlNode() : no.childElements().first()) {
            nfse = XmlDocument::parse(QString::fromUtf8(XmlDocument::elementToXml(dentro)));
        } else {
            const QString texto = no.text().trimmed();
            if (texto.isEmpty())
                return;
            nfse = XmlDocument::parse(texto);
        }
        const std::optional<NFSeNacionalLida> lida = CarregarNFSeNacional(nfse.root());
        if (!lida)
            throw ZADOdUVuDuriduvor(QStringLiteral("A NFS-e devolvida não tem infNFSe."));
        if (TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(lida->nDPS))
            Response.idNota = nota->NFSe().CodigoVerificacao;
    });
    Response.Sucesso = Response.Erros.Count() == 0;
}

} // namespace kiv::fiscal::nfse
