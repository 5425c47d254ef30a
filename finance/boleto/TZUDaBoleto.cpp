#include "TZUDaBoleto.h"

#include "EZUDaBoleto.h"

namespace kiv::finance {

TZUDaBoleto::TZUDaBoleto()
    : m_banco(this)
    , m_cedente(this)
{
}

void TZUDaBoleto::ChecarDadosObrigatorios() const
{
    const TZUDaBancoClass& layout = m_banco.BancoClass();
    layout.EhObrigatorioNomeBeneficiario();
    layout.EhObrigatorioConta();
    layout.EhObrigatorioContaDV();
    layout.EhObrigatorioAgencia();
    layout.EhObrigatorioAgenciaDV();
}

TZUDaTipoCobranca TZUDaBoleto::GetTipoCobranca(int numeroBanco, const QString& carteira)
{
    using T = TZUDaTipoCobranca;
    auto carteiraNumero = [&carteira]() {
        bool ok = false;
        const int n = carteira.trimmed().toInt(&ok);
        if (!ok)
            throw EZUDaBoleto(QStringLiteral("'%1' is not a valid integer value").arg(carteira));
        return n;
    };
    switch (numeroBanco) {
    case 1: return T::cobBancoDoBrasil;
    case 3: return T::cobBancoDaAmazonia;
    case 4: return T::cobBancoDoNordeste;
    case 8: case 33: case 353: return T::cobSantander;
    case 21: return T::cobBanestes;
    case 25: return T::cobBancoAlfa;
    case 41: return T::cobBanrisul;
    case 47: return T::cobBanese;
    case 70: return T::cobBRB;
    case 77: return T::cobBancoInter;
    case 84: return T::cobUniprimeNortePR;
    case 85: return T::cobBancoCECRED;
    case 89: return T::cobBancoCredisan;
    case 91: return T::cobUnicredRS;
    case 97: return T::cobCrediSIS;
    case 99: return T::cobUniprime;
    case 104: return T::cobCaixaEconomica;
    case 107: return T::cobBancoBocomBBM;
    case 133: return T::cobBancoCresol;
    case 136: return T::cobUnicredES;
    case 174: return T::cobBancoPefisa;
    case 208: return T::cobBTGPactual;
    case 212: return T::cobBancoOriginal;
    case 218: return T::cobBS2;
    case 224: return T::cobBancoFibra;
    case 237: return T::cobBradesco;
    case 246: return T::cobBancoABCBrasil;
    case 274: return T::cobMoneyPlus;
    case 310: return T::cobBancoVortx;
    case 322: return T::cobBancoSulcredi;
    case 329: return T::cobBancoQITechSCD;
    case 336: return T::cobBancoC6;
    case 341: return T::cobItau;
    case 389: return T::cobBancoMercantil;
    case 399: return T::cobHSBC;
    case 403: return T::cobBancoCora;
    case 422: return T::cobBancoSafra;
    case 457: return T::cobBancoUY3;
    case 461: return T::cobBancoAsaas;
    case 604: return T::cobBancoIndustrialBrasil;
    case 633: return T::cobBancoRendimento;
    case 637: {
        const int c = carteiraNumero();
        return c == 109 ? T::cobBancoSofisaItau : c == 121 ? T::cobBancoSofisa : T::cobBancoSofisaSantander;
    }
    case 643: return carteiraNumero() == 9 ? T::cobBancoPineBradesco : T::cobBancoPine;
    case 655: return T::cobBancoVotorantim;
    case 707: return T::cobDaycoval;
    case 745: return T::cobCitiBank;
    case 748: return T::cobSicred;
    case 756: return T::cobBancoob;
    default:
        throw EZUDaBoleto(QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: %1")
                              .arg(numeroBanco));
    }
}

QDate TZUDaBoleto::CalcularVencimentoBoletoFatorParaData(quint32 fator, bool reset22Fev2025)
{
    if (fator == 0)
        return {};
    return reset22Fev2025 ? QDate(2025, 2, 22).addDays(qint64(fator) - 1000)
                          : QDate(1997, 10, 7).addDays(fator);
}

} // namespace kiv::finance
