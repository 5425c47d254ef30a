/*
 * Talks to a plain HTTP service whose address carries the operation and its parameters. Each
 * Preparar method checks its input, then leaves the verb in FpMethod and the path in FpPath, with
 * a body in ArquivoEnvio only for emission and cancellation. CriarClienteWebService copies verb
 * and path into the client it builds, so a Preparar method has to run before it. The four replies
 * share LerRetorno, which reads one return code and turns anything but 100 into an error with a
 * text from ObterDescricaoErro.
 */
#include "fiscal/nfse/providers/issmap/TZUDaNFSeProviderISSMap.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/issmap/TNFSeISSMap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/text/Numbers.h"

#include <QUrl>

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// Element, action and reply path are blank because there is no envelope to name them in: the
// address alone tells the operations apart. The rows match the four services that Configuracao
// switches on, so a new service needs a row here as well as its flag.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::GerarNFSe, "", "", {}},
    {O::ConsultarNFSePorRps, "", "", {}},
    {O::ConsultarLinkNFSe, "", "", {}},
    {O::Cancelar, "", "", {}},
};

// The message itself as the body (none for a GET); the whole reply is the answer.
class TZUDaNFSeXWebserviceISSMap : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceNoSoap> {
public:
    TZUDaNFSeXWebserviceISSMap(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo, QStringLiteral("application/xml"))
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override { return AMSG; }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
};

// A path segment as the URL takes it: an outside value never adds a segment or a query.
QString segmento(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s.trimmed())); }

} // namespace

// The base settings are loaded first, so that the ones below have the last word.
void TZUDaNFSeProviderISSMap::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // The city code goes into the path of all four operations, each time through segmento.
    FpCodigoCidade = g.Params.ValorParametro(QStringLiteral("CodigoCidade"));
    g.UseCertificateHTTP = false;
    g.ConsultaNFSe = false;
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaRpsSemNota = true;
    g.Autenticacao.RequerCertificado = false;
    // Three credentials are asked for because each has its own use: the access key travels as
    // "Key", the authorisation key feeds the AES cipher and is not itself written to a message,
    // and the password goes encrypted into the cancellation's "pass".
    g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarRps = s.ConsultarLinkNfse = s.CancelarNfse = true;
    SetXmlNameSpace({});
    FConfigSchemas.Validar = false;
}

// The two factories declared in the header, CriarGeradorXml and CriarLeitorXml, come from this
// macro, which is given the writer and reader classes to create.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSMap, TNFSeW_ISSMap, TNFSeR_ISSMap)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSMap::CriarClienteWebService(TMetodo AMetodo)
{
    // Trailing slashes are cut because FpPath brings its own leading one: a base ending in "/ws//"
    // joined to "/cancela/1234" gives "/ws/cancela/1234".
    QString url = UrlDoServico(*this, AMetodo);
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return std::make_unique<TZUDaNFSeXWebserviceISSMap>(&Componente(), AMetodo, url + FpPath, FpMethod);
}

// Drops the namespace from the RPS and wraps its content in "rps"; Marcacao inserts that content
// as elements rather than as escaped text.
QString TZUDaNFSeProviderISSMap::AjustarTagRps(const QString& AXml)
{
    return soap::Montar(E::Com(QStringLiteral("rps"), soap::ConteudoSemNamespace(AXml), soap::Forma::Marcacao));
}

void TZUDaNFSeProviderISSMap::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int quantas = notas.Count();
    // Too few and too many are separate cases of one chain, so a call reports one of them at most.
    // The upper limit is the caller's, taken from Response.MaxRps.
    if (quantas < 1)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    else if (quantas > Response.MaxRps)
        AdicionarErro(Response, "X003", QStringLiteral("Conjunto de DPS transmitidos (máximo de %1 DPS) excedido. Quantidade atual: %2")
                                            .arg(Response.MaxRps)
                                            .arg(quantas));
    // Leaving here keeps the method free of side effects on bad input: no XML is generated or
    // saved, and the verb and path stay as they were.
    if (Response.Erros.Count() > 0)
        return;
    QString envio;
    for (int i = 0; i < quantas; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        // XmlRps is filled by this call, so it has to come before the reading below.
        nota.GerarXML();
        QString xml = AjustarQuebraDeLinha(nota.XmlRps, {});
        // Looks for a UTF-8 declaration in the first 50 characters only, which is where a
        // declaration must stand. If it is not there, any other declaration is taken off before
        // the UTF-8 one is put in front, because XML allows just one.
        if (!DeclaraUtf8(xml.left(50)))
            xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
        // The adjusted text goes back into the note before it is saved, so the stored copy and the
        // one sent are the same.
        nota.XmlRps = xml;
        SalvarXmlRps(nota);
        envio += xml;
    }
    Response.ArquivoEnvio = envio;
    FpMethod = QStringLiteral("POST");
    // The environment in use, as the service's address is chosen.
    const bool producao = Componente().Configuracoes().WebServices().AmbienteCodigo() == 1;
    // With city code 1234, production posts to "/novo/enviar/1234"; any other environment code
    // posts to "/teste/enviar/1234".
    FpPath = (producao ? QStringLiteral("/novo/enviar/") : QStringLiteral("/teste/enviar/"))
             + segmento(FpCodigoCidade);
}

// The number and the taker's document are both segments of the address, so neither may be empty.
// The checks form a chain, and only the first missing value is reported.
void TZUDaNFSeProviderISSMap::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty())
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (Response.CNPJCPFTomador.isEmpty())
        AdicionarErro(Response, "X127", QStringLiteral("CNPJ do Tomador não informado."));
    if (Response.Erros.Count() > 0)
        return;
    FpMethod = QStringLiteral("GET");
    // The segments are city, issuer, taker and RPS number, in that order. The two documents are
    // reduced to their digits, since a CNPJ written with its usual slash would split into two
    // segments; the number may hold other characters and is percent-encoded instead. Being a GET,
    // the query leaves ArquivoEnvio alone.
    FpPath = QStringLiteral("/consulta/") + segmento(FpCodigoCidade) + QLatin1Char('/')
             + Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ) + QLatin1Char('/') + Digitos(Response.CNPJCPFTomador)
             + QLatin1Char('/') + segmento(Response.NumeroRps);
}

void TZUDaNFSeProviderISSMap::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    // The number given as text wins, and the numeric one is used only when the text is empty. Zero
    // counts as not given: an empty text with 57 asks for "57", an empty text with 0 ends in error
    // X102.
    QString rps = Response.NumeroRps;
    if (rps.isEmpty() && Response.InfConsultaLinkNFSe.NumeroRps > 0)
        rps = QString::number(Response.InfConsultaLinkNFSe.NumeroRps);
    if (rps.isEmpty()) {
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    FpMethod = QStringLiteral("GET");
    // Unlike the query by RPS, this address has no segment for the taker.
    FpPath = QStringLiteral("/QRCode/") + segmento(FpCodigoCidade) + QLatin1Char('/')
             + Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ) + QLatin1Char('/') + segmento(rps);
}

void TZUDaNFSeProviderISSMap::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // Each value tested here ends up in the letter. The tests run in a chain, so with both the
    // number and the reason missing only X102 is reported.
    if (c.NumeroRps == 0)
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (c.CNPJCPFTomador.isEmpty())
        AdicionarErro(Response, "X127", QStringLiteral("CNPJ do Tomador não informado."));
    else if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // The letter is encrypted with the authorisation key from the issuer's settings, by the same
    // class that encrypts the RPS fields.
    const TCifraISSMap cifra(e.WSChaveAutoriz);
    // "Key" is the one value left unencrypted. The RPS number is turned into text first because
    // the cipher works on text.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("cartaCancelamento"),
                                                  {E::Com(QStringLiteral("cpf_cnpj_pre"), cifra.Criptografar(e.CNPJ)),
                                                   E::Com(QStringLiteral("cpf_cnpj_tom"), cifra.Criptografar(c.CNPJCPFTomador)),
                                                   E::Com(QStringLiteral("Key"), e.WSChaveAcesso),
                                                   E::Com(QStringLiteral("motivoCancelamento"), cifra.Criptografar(c.MotCancelamento)),
                                                   E::Com(QStringLiteral("num_RPS"), cifra.Criptografar(QString::number(c.NumeroRps))),
                                                   E::Com(QStringLiteral("pass"), cifra.Criptografar(e.WSSenha))}));
    FpMethod = QStringLiteral("POST");
    FpPath = QStringLiteral("/cancela/") + segmento(FpCodigoCidade);
}

// ProcessarMensagemErros is called only if the reply gave a root node. Sucesso is worked out last
// from the whole error list, so an error recorded before the code was read also makes the call
// fail.
void TZUDaNFSeProviderISSMap::LerRetorno(TNFSeWebserviceResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (raiz)
        ProcessarMensagemErros(raiz, Response, {}, {});
    Response.Sucesso = Response.Erros.Count() == 0;
}

// The code sits directly under the root, so the two tag names, which LerRetorno passes empty, are
// not used. Code 100 adds nothing. A missing or non-numeric code counts as 0 and is therefore an
// error too; Codigo keeps the text as received, while the description comes from the number.
void TZUDaNFSeProviderISSMap::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response, const QString&,
                                                     const QString&)
{
    const QString codigo = TextoFilho(RootNode, "codigo");
    const int n = platform::intOrZero(codigo);
    if (n == 100)
        return;
    TNFSeEventoCollectionItem& i = Response.Erros.New();
    i.Codigo = codigo;
    i.Descricao = ObterDescricaoErro(n);
}

// Searches the table from the top, which is enough for a list this short. Numbers that are absent
// from it, such as 211 or 0, get the fallback text, so a caller receives a message for whatever
// code arrives.
QString TZUDaNFSeProviderISSMap::ObterDescricaoErro(int codigo)
{
    // A new code needs only a row here. The texts hold accented letters, hence the fromUtf8 below;
    // fromLatin1 would show each of them as two wrong characters.
    static const std::pair<int, const char*> kErros[] = {
        {100, "Processo concluído com sucesso"},
        {200, "Erro no recebimento dos dados"},
        {201, "Código da chave de criptografia (campo Key) Inválida"},
        {202, "Erro de criptografia"},
        {203, "Cadastro Contribuinte Mobiliário (CCM) não existe"},
        {204, "CNPJ/CPF do prestador não é a mesma do CCM dono da chave"},
        {205, "Senha Incorreta ou Inválida"},
        {206, "RPS Inválida (Não encontrou a RPS)"},
        {207, "RPS foi cancelada"},
        {208, "RPS possui uma solicitação de cancelamento"},
        {209, "O prazo para cancelamento da nota expirou"},
        {210, "Bloqueio de Competencia - Notas em aberto para geração de guia de ISSQN"},
        {212, "Contribuinte não liberado para emitir de RPS"},
        {213, "Contribuinte está bloqueado no sistema IssMap"},
        {221, "Erro na validação do campo Número da RPS"},
        {222, "Erro na validação do campo Data/Hora de Emissão da Nota"},
        {223, "Erro na validação do campo Descrição do Serviço da Nota"},
        {224, "Erro na validação do campo Flag de Cancelamento da Nota"},
        {225, "Erro na validação do campo Motivo do Cancelamento da Nota"},
        {226, "Erro na validação do campo Flag Retido na Fonte"},
        {227, "Erro na validação do campo Local de Execução"},
        {228, "Erro na validação do campo Código do Serviço Prestado"},
        {229, "Erro na validação do campo Serviço Prestado"},
        {230, "Erro na validação do campo Valor da Nota"},
        {231, "Erro na validação do campo Valor das Deduções"},
        {232, "Erro na validação do campo Valor da Base de Cálculo"},
        {233, "Erro na validação do campo Alíquota"},
        {234, "Erro na validação do campo Valor do ISS"},
        {235, "Retenção não permitida"},
        {236, "Retenção não permitida para pessoa física"},
        {237, "E-mail Tomador Obrigatório em retenções"},
        {241, "Erro na validação do campo CPF/CNPJ do Prestador"},
        {242, "Erro na validação do campo Nome/Razão do Prestador"},
        {243, "Erro na validação do campo Endereço do Prestador"},
        {244, "Erro na validação do campo Cidade do Prestador"},
        {245, "Erro na validação do campo de Inscrição Municipal do Prestador"},
        {246, "Erro na validação do campo Inscrição Estadual/Registro Geral do Prestador"},
        {247, "Erro na validação do campo Estado do Prestador"},
        {248, "Erro na validação do campo CEP do Prestador"},
        {249, "Erro na validação do campo Email do Prestador"},
        {251, "Erro na validação do campo CPF/CNPJ do Tomador"},
        {252, "Erro na validação do campo Nome/Razão do Tomador"},
        {253, "Erro na validação do campo Endereço do Tomador"},
        {254, "Erro na validação do campo Cidade do Tomador"},
        {255, "Erro na validação do campo Inscrição Municipal do Tomador"},
        {256, "Erro na validação do campo Inscrição Estadual/Registro Geral do Tomador"},
        {257, "Erro na validação do campo Estado do Tomador"},
        {258, "Erro na validação do campo CEP do Tomador"},
        {259, "Erro na validação do campo Email do Tomador"},
        {261, "Erro na validação da Pass"},
        {262, "Erro na validação da Key"},
        {271, "Erro de validação na porcentagem do campo porcentagemPIS"},
        {272, "Erro de validação na porcentagem do campo porcentagemCOFINS"},
        {273, "Erro de validação na porcentagem do campo porcentagemCSLL"},
        {274, "Erro de validação na porcentagem do campo porcentagemIRRF"},
        {275, "Erro de validação na porcentagem do campo porcentagemINSS"},
        {276, "Erro de validação na porcentagem do campo porcentagemOutros"},
        {281, "Erro de validação no valor do campo valorPIS"},
        {282, "Erro de validação no valor do campo valorCOFINS"},
        {283, "Erro de validação no valor do campo valorCSLL"},
        {284, "Erro de validação no valor do campo valorIRRF"},
        {285, "Erro de validação no valor do campo valorINSS"},
        {286, "Erro de validação no valor do campo valorOutros"},
        {290, "Erro na validação do serviço"},
        {294, "Sua cidade não permite este serviço"},
        {295, "Solicitação de Integração Pendente"},
        {296, "Solicitação Indeferida"},
        {297, "Integração Bloqueada"},
        {298, "Emissão de RPS não permitida em Homologação"},
        {299, "Sua cidade não possui emissão de RPS"},
    };
    for (const auto& [c, t] : kErros)
        if (c == codigo)
            return QString::fromUtf8(t);
    return QStringLiteral("Código de erro não catalogado");
}

} // namespace kiv::fiscal::nfse
