#include "fiscal/nfse/providers/simple/TZUDaNFSeProviderSimple.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/simple/TNFSeSimple.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// The service's namespace when the municipality's table gives none: the placeholder of its web services.
constexpr const char* kServico = "http://tempuri.org/";

// acao: "" (every call has an empty action); parametro: "1" when the user data goes before the message.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::RecepcionarSincrono, "tem:LeRPSeGravaNota", "", {"LeRPSeGravaNotaResult"}, soap::Forma::Marcacao, ""},
    {O::ConsultarNFSePorRps, "tem:ConsultaNotaporRPS", "", {"ConsultaNotaporRPSResult"}, soap::Forma::Marcacao, "1"},
    {O::ConsultarNFSe, "tem:ConsultaNota", "", {"ConsultaNotaResult"}, soap::Forma::Marcacao, "1"},
    {O::ConsultarNFSePorFaixa, "tem:ListarNotas", "", {"ListarNotasResult"}, soap::Forma::Marcacao, "1"},
    {O::Cancelar, "tem:CancelarNota", "", {"CancelarNotaResult"}, soap::Forma::Marcacao, ""},
};

using TR = TTipoTributacaoRPS;
constexpr detail::Linha<TR> kTributacaoRps[] = {
    {TR::ttTribnoMun, "N"},   {TR::ttSimplesNacional, "S"}, {TR::ttTribnoMunIsento, "I"},
    {TR::ttRetidonoMun, "R"}, {TR::ttTribforaMun, "P"},     {TR::ttExpServicos, "T"},
};

// The call's element holding the message and the issuer's data (each value escaped by the writer).
class TZUDaNFSeXWebserviceSimple : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSimple(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo), FServico(NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServico)))
    {
        for (const LinhaOperacaoWS& l : kOperacoes)
            DocumentoInterno << QString::fromLatin1(l.resposta[0]);
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        const QList<E> usuario{E::Com(QStringLiteral("iCMC"), e.InscMun), E::Com(QStringLiteral("sLogin"), e.WSUser),
                               E::Com(QStringLiteral("sSenha"), e.WSSenha)};
        const E mensagem = E::Com({}, AMSG, soap::Forma::Marcacao);
        const bool usuarioPrimeiro = *l.parametro == '1';
        QList<E> filhos = usuarioPrimeiro ? usuario : QList<E>{mensagem};
        filhos << (usuarioPrimeiro ? QList<E>{mensagem} : usuario);
        return soap::Montar(E::Grupo(QString::fromLatin1(l.elemento), filhos, {Declaracao(QStringLiteral("tem"), FServico)}));
    }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }

private:
    QString FServico;
};

QString data(const QDateTime& d) { return d.date().toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

void TZUDaNFSeProviderSimple::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meLoteSincrono;
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // The query by RPS settles a lost reply before anything is sent again.
    s.EnviarLoteSincrono = s.ConsultarRps = s.ConsultarNfse = s.ConsultarFaixaNfse = s.CancelarNfse = true;
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    FConfigSchemas.Validar = false;
    FCodigos.TipoTributacaoRPS = {kTributacaoRps, kTributacaoRps, {}, {}};
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSimple, TNFSeW_Simple, TNFSeR_Simple)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSimple::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSimple>(*this, AMetodo);
}

// What the layout cannot carry is refused before anything is written: an RPS number that is not one (it would go
// as "0") and observations beyond the ten slices (they would be cut).
void TZUDaNFSeProviderSimple::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas.Items(i).NFSe();
        const QString numero = n.IdentificacaoRps.Numero;
        if (numero.isEmpty() || Digitos(numero) != numero || numero.size() > 8)
            AdicionarErro(Response, "X800", QStringLiteral("Nota/iRecibo: o número do RPS \"%1\" não é um número de até 8 dígitos.").arg(numero));
        if (n.OutrasInformacoes.size() > TNFSeW_Simple::kMaxObservacao)
            AdicionarErro(Response, "X800",
                          QStringLiteral("Nota/sObservacao: as observações do RPS %1 têm %2 caracteres; o máximo é %3.")
                              .arg(numero)
                              .arg(n.OutrasInformacoes.size())
                              .arg(TNFSeW_Simple::kMaxObservacao));
    }
    if (Response.Erros.Count() > 0)
        return;
    TZUDaNFSeProviderProprio::PrepararEmitir(Response);
}

void TZUDaNFSeProviderSimple::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = soap::Montar(E::Com(QStringLiteral("tNota"), Params.Xml, soap::Forma::Marcacao));
}

void TZUDaNFSeProviderSimple::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    // The component's query names only the RPS: its receipt date is that of the RPS held for it.
    if (c.NumeroRps.isEmpty())
        c.NumeroRps = Response.NumeroRps;
    if (!c.DataRecibo.isValid())
        if (const TNotaFiscal* n = Componente().NotasFiscais().FindByRps(c.NumeroRps))
            c.DataRecibo = n->NFSe().DataEmissao;
    if (c.NumeroRps.isEmpty()) {
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    if (!c.DataRecibo.isValid()) {
        AdicionarErro(Response, "X136", QStringLiteral("Data de Recibo não informada."));
        return;
    }
    const QString cnpj = Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ);
    Response.ArquivoEnvio = soap::Montar(QList<E>{E::Com(QStringLiteral("iRPS"), c.NumeroRps), E::Com(QStringLiteral("sCPFCNPJ"), cnpj),
                                                  E::Com(QStringLiteral("dDataRecibo"), data(c.DataRecibo))});
}

void TZUDaNFSeProviderSimple::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    if (c.tpConsulta == TtpConsulta::tcPorFaixa || c.tpConsulta == TtpConsulta::tcPorPeriodo) {
        PrepararConsultaNFSeporFaixa(Response);
        return;
    }
    if (c.NumeroIniNFSe.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    Response.Metodo = TMetodo::tmConsultarNFSe;
    const QString cnpj = Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ);
    Response.ArquivoEnvio =
        soap::Montar(QList<E>{E::Com(QStringLiteral("iNota"), c.NumeroIniNFSe), E::Com(QStringLiteral("sCPFCNPJ"), cnpj)});
}

void TZUDaNFSeProviderSimple::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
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
    Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
    const QString cnpj = Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ);
    Response.ArquivoEnvio = soap::Montar(QList<E>{E::Com(QStringLiteral("dDataInicial"), data(c.DataInicial)),
                                                  E::Com(QStringLiteral("dDataFinal"), data(c.DataFinal)),
                                                  E::Com(QStringLiteral("sCPFCNPJ"), cnpj)});
}

void TZUDaNFSeProviderSimple::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.SerieNFSe.isEmpty())
        AdicionarErro(Response, "X112", QStringLiteral("Série da NFSe não informada."));
    else if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    const QString cnpj = Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ);
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("tCancelamentoNota"),
        {E::Grupo(QStringLiteral("CancelamentoNota"),
                  {E::Com(QStringLiteral("sRetornoCanc"), {}), E::Com(QStringLiteral("sContribuinteCanc"), cnpj),
                   E::Com(QStringLiteral("iNotaCanc"), c.NumeroNFSe), E::Com(QStringLiteral("sSerieCanc"), c.SerieNFSe),
                   E::Com(QStringLiteral("dDataCancelamento"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))),
                   E::Com(QStringLiteral("sMotivoCanc"), c.MotCancelamento)})}));
}

namespace {

// The notes of a reply: straight under its root, or under the list that holds them.
QList<XmlNode> filhosOuDaLista(const XmlNode& raiz, const QString& nome, const char* lista)
{
    QList<XmlNode> r = raiz.childElements(nome);
    if (r.isEmpty())
        if (const XmlNode l = raiz.childByLocalName(QByteArrayView(lista)))
            r = l.childElements(nome);
    return r;
}

} // namespace

void TZUDaNFSeProviderSimple::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response, const QString&,
                                                     const QString&)
{
    QList<XmlNode> itens = filhosOuDaLista(RootNode, QStringLiteral("Nota"), "tNota");
    if (itens.isEmpty())
        itens = filhosOuDaLista(RootNode, QStringLiteral("CancelamentoNota"), "tCancelamentoNota");
    for (const XmlNode& i : itens) {
        QString texto = TextoFilho(i, "sRetorno");
        if (texto.isEmpty())
            texto = TextoFilho(i, "sRetornoCanc");
        if (texto == u"Atualizado OK" || texto == u"Nota Cancelada")
            continue;
        Response.Erros.New().Descricao = texto;
    }
}

XmlNode TZUDaNFSeProviderSimple::Ler(TNFSeWebserviceResponse& Response, XmlDocument& doc)
{
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (raiz)
        ProcessarMensagemErros(raiz, Response, {}, {});
    return raiz;
}

QString TZUDaNFSeProviderSimple::GuardarNotas(TNFSeWebserviceResponse& Response, const XmlNode& raiz)
{
    const QList<XmlNode> notas = filhosOuDaLista(raiz, QStringLiteral("Nota"), "tNota");
    if (notas.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return {};
    }
    QString primeiro;
    for (const XmlNode& n : notas) {
        const QString numero = TextoFilho(n, "iNota");
        if (primeiro.isEmpty())
            primeiro = numero;
        TNotasFiscais& lista = Componente().NotasFiscais();
        TNotaFiscal* nota = numero.isEmpty() ? nullptr : lista.FindByNFSe(numero);
        // The note not yet numbered is the one of its RPS.
        if (!nota)
            nota = lista.FindByRps(TextoFilho(n, "iRecibo"));
        if (TNotaFiscal* lida = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(n))))
            SalvarXmlNfse(*lida);
    }
    return primeiro;
}

void TZUDaNFSeProviderSimple::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz || Response.Erros.Count() > 0)
        return;
    const QList<XmlNode> notas = filhosOuDaLista(raiz, QStringLiteral("Nota"), "tNota");
    // A reply that answers for no RPS has not said what the town did.
    if (notas.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    // A note the town numbered already in its reply is kept with its RPS.
    for (const XmlNode& n : notas) {
        const QString numero = TextoFilho(n, "iNota");
        if (numero.isEmpty() || numero == u"0")
            continue;
        Response.NumeroNota = numero;
        if (TNotaFiscal* lida = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(TextoFilho(n, "iRecibo")),
                                                QString::fromUtf8(XmlDocument::elementToXml(n))))
            SalvarXmlNfse(*lida);
    }
}

void TZUDaNFSeProviderSimple::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz || Response.Erros.Count() > 0)
        return;
    Response.NumeroNota = GuardarNotas(Response, raiz);
    if (const TNotaFiscal* n = Response.NumeroNota.isEmpty() ? nullptr : Componente().NotasFiscais().FindByNFSe(Response.NumeroNota))
        Response.CodigoVerificacao = n->NFSe().CodigoVerificacao;
}

void TZUDaNFSeProviderSimple::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz || Response.Erros.Count() > 0)
        return;
    Response.NumeroNota = GuardarNotas(Response, raiz);
}

void TZUDaNFSeProviderSimple::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    TratarRetornoConsultaNFSeporNumero(Response);
}

void TZUDaNFSeProviderSimple::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (raiz && Response.Erros.Count() == 0 && filhosOuDaLista(raiz, QStringLiteral("CancelamentoNota"), "tCancelamentoNota").isEmpty()
        && filhosOuDaLista(raiz, QStringLiteral("Nota"), "tNota").isEmpty())
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe o resultado do cancelamento."));
}

} // namespace kiv::fiscal::nfse
