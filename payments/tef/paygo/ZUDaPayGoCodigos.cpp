#include "payments/tef/paygo/ZUDaPayGoCodigos.h"

namespace kiv::payments::tef::paygo {

namespace {

quint8 oper(const char* nome)
{
    return CodigoPWOPER(QLatin1String(nome).toString()).value_or(0);
}

} // namespace

quint8 MoedaDeCodigoISO4217(quint16 codigo)
{
    switch (codigo) {
    case 986: return 0;
    case 840: return 1;
    case 978: return 2;
    default: return static_cast<quint8>(codigo % 256);
    }
}

quint32 StatusParaPWCNF(TZUDaTEFStatusTransacao status)
{
    switch (status) {
    case TZUDaTEFStatusTransacao::tefstsSucessoAutomatico: return PWCNF_CNF_AUTO;
    case TZUDaTEFStatusTransacao::tefstsSucessoManual: return PWCNF_CNF_MANU_AUT;
    case TZUDaTEFStatusTransacao::tefstsErroImpressao: return PWCNF_REV_PRN_AUT;
    case TZUDaTEFStatusTransacao::tefstsErroDispesador: return PWCNF_REV_DISP_AUT;
    case TZUDaTEFStatusTransacao::tefstsErroEnergia: return PWCNF_REV_PWR_AUT;
    default: return PWCNF_REV_MANU_AUT;
    }
}

quint8 OperacaoParaPWOPER(TZUDaTEFOperacao operacao)
{
    using O = TZUDaTEFOperacao;
    switch (operacao) {
    case O::tefopPagamento: return oper("PWOPER_SALE");
    case O::tefopTesteComunicacao: return oper("PWOPER_NULL");
    case O::tefopVersao: return oper("PWOPER_VERSION");
    case O::tefopFechamento: return oper("PWOPER_SETTLEMNT");
    case O::tefopCancelamento: return oper("PWOPER_SALEVOID");
    case O::tefopReimpressao: return oper("PWOPER_REPRINT");
    case O::tefopPrePago: return oper("PWOPER_PREPAID");
    case O::tefopPreAutorizacao: return oper("PWOPER_PREAUTH");
    case O::tefopConsultaSaldo: return oper("PWOPER_CRDBALINQ");
    case O::tefopConsultaCheque: return oper("PWOPER_CHECKINQ");
    case O::tefopPagamentoConta: return oper("PWOPER_BILLPAYMENT");
    case O::tefopRelatResumido: return oper("PWOPER_RPTSUMMARY");
    case O::tefopRelatSintetico: return oper("PWOPER_RPTTRUNC");
    case O::tefopRelatDetalhado: return oper("PWOPER_RPTDETAIL");
    default: return oper("PWOPER_ADMIN");
    }
}

bool SepararChaveValor(const QString& texto, QString& chave, QString& valor)
{
    const int p = texto.indexOf(QLatin1Char('='));
    if (p <= 0)
        return false;
    chave = texto.left(p);
    valor = texto.mid(p + 1);
    return true;
}

} // namespace kiv::payments::tef::paygo
