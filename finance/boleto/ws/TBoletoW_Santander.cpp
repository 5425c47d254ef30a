/*
 * Registers a title through Santander's SOAP collection service and reads two kinds of reply,
 * registration and ticket. DefinirURL calls DefinirServicoEAction, which sets address, namespaces
 * and action for the operation; GerarDados writes the body and DefinirEnvelopeSoap wraps it by
 * hand. The impl prefix declared with the namespaces is the one the body's elements use, so the
 * two have to change together.
 */
#include "TBoletoW_Santander.h"

#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using fiscal::TZUDaTipoCampo;

const QString kEnvelope = QString::fromLatin1(kSoapEnvelope11);
const QString kCobranca = QStringLiteral("https://ymbcash.santander.com.br:443/ymbsrv/CobrancaV3EndpointService");
const QString kTicket = QStringLiteral("https://ymbdlb.santander.com.br:443/dl-ticket-services/TicketEndpointService");
const QString kNsCobranca = QStringLiteral("http://impl.webservice.v3.ymb.app.bsbr.altec.com/");
const QString kNsTicket = QStringLiteral("http://impl.webservice.dl.app.bsbr.altec.com/");

} // namespace

void TBoletoW_Santander::DefinirServicoEAction()
{
    const TOperacao op = Operacao();
    const bool ticket = op == TOperacao::tpTicket;
    // GetURL at the end of this method reads from FPURL, so the address must be in place first.
    FPURL->URLProducao = ticket ? kTicket : kCobranca;
    FPSoapEnvelopeAtributtes = QStringLiteral("xmlns:impl=\"") + (ticket ? kNsTicket : kNsCobranca)
                               + QStringLiteral("\" xmlns:soapenv=\"") + kEnvelope + QStringLiteral("\" ");
    FPSoapAction = op == TOperacao::tpInclui ? QStringLiteral("INCLUI_BOLETO") : ticket ? QStringLiteral("GERA_TICKET") : QString();
    FPServico = FPURL->GetURL();
}

void TBoletoW_Santander::DefinirURL()
{
    DefinirServicoEAction();
    FPVersaoServico = FDFeSSL->VersaoDF;
}

void TBoletoW_Santander::DefinirElementoRaiz()
{
    // GerarDados opens and closes impl:registraTitulo itself, so no further root element may be
    // put around the body.
    FPRootElement.clear();
    FPCloseRootElement.clear();
}

void TBoletoW_Santander::DefinirEnvelopeSoap()
{
    // FPSoapVersion is used as the element prefix, while DefinirServicoEAction declares soapenv;
    // the envelope is valid XML with namespaces only when both are the same.
    const QString v = FPSoapVersion;
    FPEnvelopeSoap = QLatin1Char('<') + v + QStringLiteral(":Envelope ") + FPSoapEnvelopeAtributtes + QLatin1Char('>') + QLatin1Char('<')
                     + v + QStringLiteral(":Header/>") + QLatin1Char('<') + v + QStringLiteral(":Body>") + CorpoSemDeclaracao()
                     + QStringLiteral("</") + v + QStringLiteral(":Body>") + QStringLiteral("</") + v + QStringLiteral(":Envelope>");
    FPMimeType = QStringLiteral("text/xml; charset=utf-8");
}

void TBoletoW_Santander::GerarDados()
{
    if (!FTitulo || Operacao() != TOperacao::tpInclui)
        return;
    const TZUDaTitulo& t = *FTitulo;
    QString ticket;
    // The ticket is put together again from the title's message lines; each line, the last one
    // too, is followed by CR and LF.
    for (const QString& linha : t.Mensagem)
        ticket += linha + QStringLiteral("\r\n");
    FGerador.wGrupo(QStringLiteral("impl:registraTitulo"));
    FGerador.wGrupo(QStringLiteral("dto"));
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("dtNsu"), 8, 8, 1, t.DataDocumento.toString(QStringLiteral("ddMMyyyy")));
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("estacao"), 1, 256, 1, FBoleto->Cedente().CedenteWS.ClientID);
    // Document number and instalment run together: 1234 with instalment 2 becomes 12342.
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("nsu"), 1, 256, 1, QString(t.NumeroDocumento + QString::number(t.Parcela())));
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("ticket"), 1, 256, 1, ticket);
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("tpAmbiente"), 1, 1, 1,
                    FDFeSSL->Ambiente == TTipoAmbienteWS::tawsProducao ? QStringLiteral("P") : QStringLiteral("T"));
    FGerador.wGrupo(QStringLiteral("/dto"));
    FGerador.wGrupo(QStringLiteral("/impl:registraTitulo"));
}

bool TRetornoEnvio_Santander::RetornoEnvio(int AIndex)
{
    ManterCorpoSoap();
    return TRetornoEnvioSOAP::RetornoEnvio(AIndex);
}

// A reply that holds neither of the two elements still returns true; false comes only from an
// exception inside the try block.
bool TRetornoEnvio_Santander::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    using T = TZUDaTipoCampo;
    IniciarRetorno(r, {QStringLiteral("ns2:"), QStringLiteral("soapenv:Envelope xmlns:soapenv=\"") + kEnvelope + QLatin1Char('"')});
    const QString texto = FLeitor.Arquivo;
    try {
        if (!FLeitor.rExtrai(1, QStringLiteral("registraTituloResponse")).isEmpty()) {
            r.DadosRet.ControleNegocial.NSU = FLeitor.rCampo(T::tcStr, QStringLiteral("NSU")).toString();
            // XML names are case-sensitive, so the element is looked up in capitals first and then
            // in small letters.
            if (r.DadosRet.ControleNegocial.NSU.isEmpty())
                r.DadosRet.ControleNegocial.NSU = FLeitor.rCampo(T::tcStr, QStringLiteral("nsu")).toString();
            r.DadosRet.IDBoleto.NossoNum = FLeitor.rCampo(T::tcStr, QStringLiteral("nossoNumero")).toString();
            r.DadosRet.IDBoleto.LinhaDig = FLeitor.rCampo(T::tcStr, QStringLiteral("linDig")).toString();
            r.DadosRet.IDBoleto.CodBarras = FLeitor.rCampo(T::tcStr, QStringLiteral("cdBarra")).toString();
            r.DadosRet.Excecao = FLeitor.rCampo(T::tcStr, QStringLiteral("descricaoErro")).toString();
        }
        // The first rExtrai may have narrowed the reader's group to the registration reply;
        // putting the full text back lets the ticket search start from the whole answer.
        FLeitor.Grupo = texto;
        if (!FLeitor.rExtrai(1, QStringLiteral("TicketResponse")).isEmpty()) {
            r.CodRetorno = FLeitor.rCampo(T::tcStr, QStringLiteral("retCode")).toString();
            r.DadosRet.ControleNegocial.Retorno = FLeitor.rCampo(T::tcStr, QStringLiteral("ticket")).toString();
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto
