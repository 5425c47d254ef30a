/*
 * Prepares and sends the ABRASF version 1 requests of this service where they differ from the base
 * provider. Configuracao has to run first, because the element names, signing flags and version
 * attribute it stores are read back by PrepararEmitir and PrepararConsultaNFSe. Those two either
 * leave the finished request in Response.ArquivoEnvio or return early without writing it. The web
 * client then finds the row of the operation in kOperacoes, which gives the request element, the
 * end of the action and the names leading to the reply.
 */
#include "fiscal/nfse/providers/bhiss/TZUDaNFSeProviderBHISS.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using O = OperacaoWS;

namespace {

// The service's namespace when the municipality's table gives none.
constexpr const char* kServico = "http://ws.bhiss.pbh.gov.br";

// The names in a row follow no common pattern, so none can be derived from another: the range
// query asks with "ConsultarNfsePorFaixaRequest", acts as "/ConsultarNfse" and is answered by
// "ConsultarNfseFaixaResposta". The "ws:" prefix has to match the one declared by Namespaces.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "ws:RecepcionarLoteRpsRequest", "/RecepcionarLoteRps", {"outputXML", "EnviarLoteRpsResposta"}},
    {O::GerarNFSe, "ws:GerarNfseRequest", "/GerarNfse", {"outputXML", "GerarNfseResposta"}},
    {O::ConsultarLote, "ws:ConsultarLoteRpsRequest", "/ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ws:ConsultarSituacaoLoteRpsRequest", "/ConsultarSituacaoLoteRps",
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ws:ConsultarNfsePorRpsRequest", "/ConsultarNfsePorRps",
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ws:ConsultarNfsePorFaixaRequest", "/ConsultarNfse", {"outputXML", "ConsultarNfseFaixaResposta"}},
    {O::Cancelar, "ws:CancelarNfseRequest", "/CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
};

// Drops punctuation and blanks but keeps letters, so a registration with a letter in it survives:
// "12.345-A/6" becomes "12345A6". An empty text stays empty.
QString letrasEDigitos(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if (c.isLetterOrNumber())
            r.append(c);
    return r;
}

} // namespace

class TZUDaNFSeXWebserviceBHISS : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceBHISS(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        // The wrapper's name comes from the table row, so one body serves every operation. As
        // character data, the two inner documents keep their own declarations and prefixes apart
        // from those of the envelope.
        return CorpoCabecalhoDados(QString::fromLatin1(l.elemento), QStringLiteral("nfseCabecMsg"), ACabecalho,
                                   QStringLiteral("nfseDadosMsg"), AMSG, soap::Forma::CData);
    }
    QString Acao(const LinhaOperacaoWS& l) override { return servico() + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("ws"), servico())}; }

private:
    // The action and the "ws" declaration both take the namespace from here, so an entry in the
    // municipality's table changes them together.
    QString servico() { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }
};

class TNFSeW_BHISS : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        // The base settings go first; called later, they could overwrite the values below.
        TNFSeW_ABRASFv1::Configuracao();
        NrOcorrCodigoPaisTomador = -1;
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
        // The flag is on unless the municipality's parameters contain "NaoDividir100".
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
    }
};

class TNFSeR_BHISS : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderBHISS::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("|");
    FConfigGeral.NumMaxRpsGerar = 3;
    FConfigGeral.ServicosDisponibilizados.EnviarUnitario = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.LoteGerarNFSe = true;
    SetXmlNameSpace(QString::fromLatin1(kNamespaceRaiz));
    FConfigMsgDados.ConsultarNFSe.DocElemento = QStringLiteral("ConsultarNfseFaixaEnvio");
    // Has to stay equal to the element PrepararEmitir writes by hand, which is the one that
    // receives the identifier.
    FConfigMsgDados.GerarNFSe.InfElemento = QStringLiteral("LoteRps");
    FConfigMsgDados.GerarNFSe.DocElemento = QStringLiteral("GerarNfseEnvio");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    // A name here makes PrepararEmitir put the data version on "LoteRps"; an empty one would leave
    // the attribute out.
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderBHISS::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_BHISS>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderBHISS::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_BHISS>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderBHISS::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceBHISS>(*this, AMetodo);
}

void TZUDaNFSeProviderBHISS::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // Only the unit call is built here; every other mode goes through the base unchanged.
    if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
        TZUDaNFSeProviderABRASFv1::PrepararEmitir(Response);
        return;
    }
    if (!ChecarUnitario(Response))
        return;
    const Moldura m = Emoldurar(FConfigMsgDados.GerarNFSe);
    const QString lista = ListaRpsUnitaria(Response, m.Prefixo2);
    // Building the list can add errors to the response, so the method stops before a request is
    // made from an incomplete list.
    if (Response.Erros.Count() > 0)
        return;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QList<std::pair<QString, QString>> atributos;
    if (FConfigMsgDados.GerarNSLoteRps)
        atributos = Declaracoes(m.NameSpace);
    // The identifier is derived from the batch number: batch 15 gives "Lote_15".
    if (FConfigAssinar.IncluirURI)
        atributos.append({FConfigGeral.Identificador, QStringLiteral("Lote_") + Response.NumeroLote});
    if (!FConfigWebServices.AtribVerLote.isEmpty())
        atributos.append({FConfigWebServices.AtribVerLote, FConfigWebServices.VersaoDados});
    // The count is taken from the component's whole list of notes, so it has to agree with what
    // ListaRpsUnitaria put in `lista`. That text is already XML and goes in as markup; as plain
    // text its tags would be escaped.
    const E lote = E::Grupo(QStringLiteral("LoteRps"),
                            {E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote),
                             E::Com(QStringLiteral("Cnpj"), soDigitos(e.CNPJ)),
                             E::Com(QStringLiteral("InscricaoMunicipal"), letrasEDigitos(e.InscMun)),
                             E::Com(QStringLiteral("QuantidadeRps"),
                                    QString::number(Componente().NotasFiscais().Count())),
                             E::Com(QStringLiteral("ListaRps"), lista, soap::Forma::Marcacao)},
                            atributos);
    Response.ArquivoEnvio = soap::Montar(E::Grupo(FConfigMsgDados.GerarNFSe.DocElemento, {lote}, Declaracoes(m.NameSpace)));
}

// Accepts a query by number or by range and refuses the other kinds with X001. The first number is
// required, or X105 is reported; in both cases ArquivoEnvio is left as it was.
void TZUDaNFSeProviderBHISS::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    if (q.tpConsulta != TtpConsulta::tcPorNumero && q.tpConsulta != TtpConsulta::tcPorFaixa) {
        erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
        return;
    }
    if (q.NumeroIniNFSe.isEmpty()) {
        erro(Response, "X105", QStringLiteral("Número Inicial da NFSe não informado."));
        return;
    }
    // Both kinds of query leave as the same method, which has the range request as its row in
    // kOperacoes.
    Response.Metodo = TMetodo::tmConsultarNFSe;
    QList<E> faixa = {E::Com(QStringLiteral("NumeroNfseInicial"), soDigitos(q.NumeroIniNFSe))};
    // Without a final number the range holds only "NumeroNfseInicial", which is how a query for a
    // single note goes out.
    if (!q.NumeroFinNFSe.isEmpty())
        faixa.append(E::Com(QStringLiteral("NumeroNfseFinal"), soDigitos(q.NumeroFinNFSe)));
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const Moldura m = Emoldurar(FConfigMsgDados.ConsultarNFSe);
    const E prestador = E::Grupo(QStringLiteral("Prestador"), {E::Com(QStringLiteral("Cnpj"), soDigitos(e.CNPJ)),
                                                               E::Com(QStringLiteral("InscricaoMunicipal"), soDigitos(e.InscMun))});
    Response.ArquivoEnvio = soap::Montar(E::Grupo(m.Prefixo + FConfigMsgDados.ConsultarNFSe.DocElemento,
                                                  {prestador, E::Grupo(QStringLiteral("Faixa"), faixa),
                                                   E::Com(QStringLiteral("Pagina"), QString::number(q.Pagina))},
                                                  Declaracoes(m.NameSpace)));
}

} // namespace kiv::fiscal::nfse
