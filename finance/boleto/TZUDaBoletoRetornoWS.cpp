#include "TZUDaBoletoRetornoWS.h"

namespace kiv::finance::boleto {

void TZUDaBoletoHeader::Assign(const TZUDaBoletoHeader& o)
{
    const QString agencia = m_agencia, conta = m_contaCorrente;
    *this = o;
    m_agencia = agencia;
    m_contaCorrente = conta;
    setAgencia(o.Agencia());
    setContaCorrente(o.ContaCorrente());
}

void TZUDaBoletoTituloRet::Assign(const TZUDaBoletoTituloRet& o)
{
    const Currency tarifa = ValorTarifa;
    const Currency abatimento = valorAbatimentoTituloCobranca;
    const QString cartorio = CodigoOcorrenciaCartorio;
    const TZUDaResponEmissao respon = ResponsavelPelaEmissao;
    *this = o;
    ValorTarifa = tarifa;
    valorAbatimentoTituloCobranca = abatimento;
    CodigoOcorrenciaCartorio = cartorio;
    ResponsavelPelaEmissao = respon;
}

void TZUDaBoletoDadosRet::Assign(const TZUDaBoletoDadosRet& o)
{
    ControleNegocial = o.ControleNegocial;
    Comprovante = o.Comprovante;
    Excecao = o.Excecao;
    IDBoleto = o.IDBoleto;
    TituloRet.Assign(o.TituloRet);
}

void TZUDaBoletoRetornoWS::Assign(const TZUDaBoletoRetornoWS& o)
{
    if (&o == this)
        return;
    CodRetorno = o.CodRetorno;
    OriRetorno = o.OriRetorno;
    MsgRetorno = o.MsgRetorno;
    HTTPResultCode = o.HTTPResultCode;
    JSON = o.JSON;
    indicadorContinuidade = o.indicadorContinuidade;
    proximoIndice = o.proximoIndice;
    Desfecho = o.Desfecho;
    Consultado = o.Consultado;
    Motivo = o.Motivo;
    Header.Assign(o.Header);
    DadosRet.Assign(o.DadosRet);
    for (int i = 0; i < o.m_rejeicoes.Count(); ++i)
        CriarRejeicaoLista() = o.m_rejeicoes.Objects(i);
}

} // namespace kiv::finance::boleto
