/*
 * Puts each response object back to a known state, so that one object can serve call after call
 * without an earlier result showing through. Each derived Clear runs the base's first and then
 * resets fields of its own; where a class wants another start value than the base's, it sets it
 * after that call. The responses are cleared field by field, so a field that no Clear names keeps
 * its value from one call to the next.
 */
#include "fiscal/nfse/TNFSeWebserviceResponse.h"

namespace kiv::fiscal::nfse {

bool TNFSeCancelamento::Cancelada() const
{
    // A default-built record has a null date, which is not valid, so it counts as not cancelled.
    return DataHora.isValid() && !Motivo.trimmed().isEmpty();
}

// Assigning a default-built value also covers fields added to the struct later.
void TNFSeParamsResponse::Clear()
{
    *this = TNFSeParamsResponse();
}

void TNFSeWebserviceResponse::Clear()
{
    Situacao.clear();
    DescSituacao.clear();
    NumeroLote.clear();
    Sucesso = false;
    Enviado = false;
    DataCanc = {};
    SucessoCanc = false;
    NumeroNota.clear();
    SerieNota.clear();
    Data = {};
    idNota.clear();
    idRps.clear();
    Link.clear();
    Protocolo.clear();
    NumeroRps.clear();
    SerieRps.clear();
    idEvento.clear();
    tpEvento = TtpEvento::teCancelamento;
    nSeqEvento = 0;
    HtmlRetorno.clear();
    Erros.Clear();
    Alertas.Clear();
    Resumos.Clear();
    ArquivoEnvio.clear();
    ArquivoRetorno.clear();
    EnvelopeEnvio.clear();
    EnvelopeRetorno.clear();
}

void TNFSeEmiteResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    MaxRps = 0;
    MinRps = 0;
    ModoEnvio = TmodoEnvio::meLoteAssincrono;
    CodigoVerificacao.clear();
    NomeArq.clear();
}

void TNFSeConsultaSituacaoResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    NumeroLote.clear();
    Situacao.clear();
    Protocolo.clear();
    // Has to follow the base call, which has just set teCancelamento.
    tpEvento = TtpEvento::teNenhum;
}

void TNFSeConsultaLoteRpsResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    NumeroLote.clear();
    Protocolo.clear();
    Situacao.clear();
    CodigoVerificacao.clear();
}

void TNFSeConsultaNFSeporRpsResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    // NumeroRps and SerieRps hide the base's fields of the same names: the base call emptied
    // those, these lines empty the class's own.
    NumeroRps.clear();
    SerieRps.clear();
    TipoRps.clear();
    CodigoVerificacao.clear();
    // The base's Clear leaves this field alone, so without this line the number from an earlier
    // query would survive.
    TNFSeWebserviceResponse::NumNotaSubstituidora.clear();
    CNPJCPFTomador.clear();
    Cancelamento = TNFSeCancelamento();
    InfConsultaNFSe = TInfConsultaNFSe();
}

void TNFSeConsultaNFSeResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    InfConsultaNFSe = TInfConsultaNFSe();
    Metodo = TMetodo::tmConsultarNFSe;
}

void TNFSeConsultaLinkNFSeResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    Metodo = TMetodo::tmConsultarLinkNFSe;
    InfConsultaLinkNFSe = TInfConsultaLinkNFSe();
}

void TNFSeCancelaNFSeResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    InfCancelamento = TInfCancelamento();
    // Replacing the whole value also empties its nested Pedido and NotasCanceladas.
    RetCancelamento = TRetCancelamento();
}

void TNFSeGerarTokenResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    Token.clear();
    DataExpiracao = {};
}

void TNFSeEnviarEventoResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    Token.clear();
    DataExpiracao = {};
}

void TNFSeConsultarEventoResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    ChaveNFSe.clear();
    tpEvento = TtpEvento::teNenhum;
    nSeqEvento = 0;
}

void TNFSeConsultarDFeResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    NSU = -1;
    ChaveNFSe.clear();
    Cnpj.clear();
}

void TNFSeConsultarParamResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    tpParamMunic = TParamMunic::pmConvenio;
    CodigoMunicipio = 0;
    CodigoServico.clear();
    Competencia = {};
    NumeroBeneficio.clear();
    Parametros.clear();
}

void TNFSeConsultarSeqRpsResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    CodCid.clear();
    IMPrestador.clear();
    CPFCNPJRemetente.clear();
    NroUltimoRps = 0;
}

void TNFSeObterDANFSEResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    Metodo = TMetodo::tmObterDANFSE;
    ChaveNFSe.clear();
}

} // namespace kiv::fiscal::nfse
