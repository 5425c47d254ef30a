/*
 * Adapts ABRASF version 1 to a SOAP 1.1 service driven by a table: each row of kOperacoes
 * describes one operation, and the client builds the body, action and namespace from that row. The
 * writer and the reader extend the base's handling of the service data with three more codes. The
 * provider replaces the base's handling of the batch reply. Cancellation is switched off in the
 * offered services, has no row in the table and is answered with an error by PrepararCancelaNFSe.
 */
#include "fiscal/nfse/providers/isssalvador/TZUDaNFSeProviderISSSalvador.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using T = TZUDaTipoCampo;

namespace {

// The usual default namespace of .NET services. The "tem" prefix and the SOAP action both take it
// through servico(), so the two cannot drift apart.
constexpr const char* kServico = "http://tempuri.org/";

// Each row gives the operation's element, the tail of its SOAP action, its reply elements, the
// form of the message and the parameter that carries it. The batch operations use "tem:loteXML"
// and the two note queries "tem:consultaxml", so a new row has to name the right one.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "tem:EnviarLoteRPS", "IEnvioLoteRPS/EnviarLoteRPS", {"EnviarLoteRPSResult", "EnviarLoteRpsResposta"},
     soap::Forma::CData, "tem:loteXML"},
    {O::ConsultarLote, "tem:ConsultarLoteRPS", "IConsultaLoteRPS/ConsultarLoteRPS",
     {"ConsultarLoteRPSResult", "ConsultarLoteRpsResposta"}, soap::Forma::CData, "tem:loteXML"},
    {O::ConsultarSituacao, "tem:ConsultarSituacaoLoteRPS", "IConsultaSituacaoLoteRPS/ConsultarSituacaoLoteRPS",
     {"ConsultarSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}, soap::Forma::CData, "tem:loteXML"},
    {O::ConsultarNFSePorRps, "tem:ConsultarNfseRPS", "IConsultaNfseRPS/ConsultarNfseRPS",
     {"ConsultarNfseRPSResult", "ConsultarNfseRpsResposta"}, soap::Forma::CData, "tem:consultaxml"},
    {O::ConsultarNFSe, "tem:ConsultarNfse", "IConsultaNfse/ConsultarNfse", {"ConsultarNfseResult", "ConsultarNfseResposta"},
     soap::Forma::CData, "tem:consultaxml"},
};

} // namespace

class TZUDaNFSeXWebserviceISSSalvador : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSSalvador(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // These are the Result elements of the rows in kOperacoes, one for each. A row added there
        // needs its element here as well if its reply is wrapped in the same way.
        DocumentoInterno = {QStringLiteral("EnviarLoteRPSResult"), QStringLiteral("ConsultarLoteRPSResult"),
                            QStringLiteral("ConsultarSituacaoLoteRPSResult"), QStringLiteral("ConsultarNfseRPSResult"),
                            QStringLiteral("ConsultarNfseResult")};
    }

protected:
    // The header argument stays unnamed because the body carries only the message, placed in the
    // row's parameter in the row's form.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return CorpoMensagem(QString::fromLatin1(l.elemento), QString::fromLatin1(l.parametro), AMSG, l.forma);
    }
    // The row's action is appended with no separator, so the service namespace has to end in a
    // slash, as kServico does.
    QString Acao(const LinhaOperacaoWS& l) override { return servico() + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("tem"), servico())}; }

private:
    QString servico() { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }
};

class TNFSeW_ISSSalvador : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

    bool GerarXml() override
    {
        // Has to be set before the base call, which writes the numbers; set afterwards it would
        // not affect this document.
        Opcoes().SuprimirDecimais = true;
        return TNFSeW_ABRASFv1::GerarXml();
    }
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        DivAliq100 = true;
        // One required occurrence keeps these amounts in the RPS even when they are zero.
        NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorIr = NrOcorrValorCsll = 1;
        NrOcorrValorISSRetido_1 = NrOcorrOutrasRet = NrOcorrDescIncond = NrOcorrDescCond = 1;
    }
    // Only the digits of the number are kept, so "12-34" gives "rps1234". The letters in front
    // keep the value valid as an XML ID, which may not begin with a digit.
    void DefinirIDRps() override { FNFSe.InfID.ID = QStringLiteral("rps") + soDigitos(FNFSe.IdentificacaoRps.Numero); }
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv1::GerarServico();
        const TDadosServico& s = FNFSe.Servico;
        // Appended after everything the base has written, so the codes stand last and in this
        // order. They are optional fields, unlike the amounts that Configuracao makes mandatory.
        Campo(r, T::tcStr, QStringLiteral("NBS"), 1, 9, 0, s.CodigoNBS);
        Campo(r, T::tcStr, QStringLiteral("cClassTrib"), 1, 6, 0, s.cClassTrib);
        Campo(r, T::tcStr, QStringLiteral("INDOP"), 1, 6, 0, s.INDOP);
        return r;
    }
};

class TNFSeR_ISSSalvador : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

    // The three codes stand in the element that holds "Servico".
    void LerServico(const XmlNode& no) override
    {
        TNFSeR_ABRASFv1::LerServico(no);
        TDadosServico& s = FNFSe.Servico;
        s.CodigoNBS = Texto(no, "NBS");
        s.cClassTrib = Texto(no, "cClassTrib");
        s.INDOP = Texto(no, "INDOP");
    }
};

void TZUDaNFSeProviderISSSalvador::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("id");
    FConfigGeral.ServicosDisponibilizados.CancelarNfse = false;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    FConfigSchemas.Validar = false;
    FConfigSchemas.ValidarSeHouver = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSSalvador::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ISSSalvador>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderISSSalvador::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ISSSalvador>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSSalvador::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSSalvador>(*this, AMetodo);
}

void TZUDaNFSeProviderISSSalvador::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // The base's version is not called. The messages are read first because both the success flag
    // and the protocol check depend on the error count.
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        // The city dates its receipts day first.
        Response.Data = dataDiaPrimeiro(raiz, "DataRecebimento");
        Response.Protocolo = texto(raiz, "Protocolo");
        // A missing protocol is an error only when the town reported none, so a refused batch
        // shows the town's own reasons without this one on top.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
    });
}

void TZUDaNFSeProviderISSSalvador::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // No message is built. The status is set back to idle by hand because the base is not called,
    // and the component would otherwise keep the status it had on entry.
    erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
    Componente().SetStatus(TStatusZUDaNFSe::stNFSeIdle);
}

} // namespace kiv::fiscal::nfse
