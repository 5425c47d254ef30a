#include "fiscal/nfe/NFeDescricoes.h"

#include "fiscal/base/CodeTables.h"
#include "platform/text/Numbers.h"

#include <array>

namespace kiv::fiscal::nfe {

using detail::Row;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr std::array<std::string_view, 24> kFormasPagamento{
    "Dinheiro", "Cheque", "Cartão de Crédito", "Cartão de Débito", "Cartão da Loja (Private Label)",
    "Vale Alimentação", "Vale Refeição", "Vale Presente", "Vale Combustível", "Duplicata Mercantil",
    "Boleto Bancário", "Deposito Bancário", "PIX - Dinâmico", "Transferência Bancária", "Programa Fidelidade",
    "Sem Pagamento", "Regime Especial NFF", "Outro", "PIX - Estático", "Crédito em Loja",
    "Falha de hardware do sistema emissor", "Pagamento Posterior", "PIX - Automatico", "TEF - Book Transfer"};

constexpr std::array<std::string_view, 28> kBandeiras{
    "Visa", "MasterCard", "AmericanExpress", "Sorocred", "Diners Club", "Elo", "Hipercard", "Aura", "Cabal",
    "Alelo", "BanesCard", "CalCard", "Credz", "Discover", "GoodCard", "GreenCard", "Hiper", "JcB", "Mais",
    "MaxVan", "Policard", "RedeCompras", "Sodexo", "ValeCard", "Verocheque", "VR", "Ticket", "Outros"};

constexpr std::array<std::string_view, 6> kIndicadoresProcesso{
    "SEFAZ", "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL", "SECEX / RFB", "CONFAZ", "OUTROS"};

constexpr std::array<std::string_view, 16> kCores{
    "01-AMARELO", "02-AZUL", "03-BEGE", "04-BRANCA", "05-CINZA", "06-DOURADA", "07-GRENÁ", "08-LARANJA",
    "09-MARROM", "10-PRATA", "11-PRETA", "12-ROSA", "13-ROXA", "14-VERDE", "15-VERMELHA", "16-FANTASIA"};

constexpr std::array<std::string_view, 7> kEspecies{
    "01-PASSAGEIRO", "02-CARGA", "03-MISTO", "04-CORRIDA", "05-TRAÇÃO", "06-ESPECIAL", "07-COLEÇÃO"};

constexpr std::array<std::string_view, 26> kTiposVeiculo{
    "01-BICICLETA", "02-CICLOMOTOR", "03-MOTONETA", "04-MOTOCICLETA", "05-TRICICLO", "06-AUTOMÓVEL",
    "07-MICROONIBUS", "08-ONIBUS", "09-BONDE", "10-REBOQUE", "11-SEMI-REBOQUE", "12-CHARRETE", "13-CAMIONETA",
    "14-CAMINHÃO", "15-CARROÇA", "16-CARRO DE MÃO", "17-CAMINHÃO TRATOR", "18-TRATOR DE RODAS",
    "19-TRATOR DE ESTEIRAS", "20-TRATOR MISTO", "21-QUADRICICLO", "22-CHASSI/PLATAFORMA", "23-CAMINHONETE",
    "24-SIDE-CAR", "25-UTILITÁRIO", "26-MOTOR-CASA"};

constexpr std::array<std::string_view, 27> kCombustiveis{
    "01-ÁLCOOL", "02-GASOLINA", "03-DIESEL", "04-GASOGÊNIO", "05-GÁS METANO", "06-ELETRICO/F INTERNA",
    "07-ELETRICO/F EXTERNA", "08-GASOLINA/GNC", "09-ÁLCOOL/GNC", "10-DIESEL / GNC", "11-VIDE CAMPO OBSERVAÇÃO",
    "12-ÁLCOOL/GNV", "13-GASOLINA/GNV", "14-DIESEL/GNV", "15-GÁS NATURAL VEICULAR", "16-ÁLCOOL/GASOLINA",
    "17-GASOLINA/ÁLCOOL/GNV", "18-GASOLINA/ELÉTRICO", "19-GASOLINA/ÁLCOOL/ELÉTRICO", "20-GÁS/NATURAL/LIQUEFEITO",
    "21-DIESEL/ELÉTRICO", "22-HÍBRIDO", "23-HÍBRIDO PLUG-IN", "24-ELÉTRICO", "25-CÉLULA COMBUSTÍVEL",
    "26-HÍBRIDO/GÁS NATURAL VEICULAR", "27-ETANOL/ELÉTRICO"};

template <typename E, std::size_t N>
QString porOrdem(E v, const std::array<std::string_view, N>& t)
{
    const auto i = static_cast<std::size_t>(v);
    return i < N ? detail::latin(t[i]) : QString();
}

template <std::size_t N>
QString porCodigo(int codigo, const std::array<std::string_view, N>& t)
{
    return (codigo >= 1 && std::size_t(codigo) <= N) ? detail::latin(t[std::size_t(codigo) - 1]) : QString();
}

} // namespace

QString FormaPagamentoToDescricao(TpcnFormaPagamento forma, const QString& xPag)
{
    if (forma == TpcnFormaPagamento::fpOutro && !xPag.isEmpty())
        return xPag;
    return porOrdem(forma, kFormasPagamento);
}

QString BandeiraCartaoToDescricao(TpcnBandeiraCartao bandeira)
{
    return porOrdem(bandeira, kBandeiras);
}

QString IndicadorProcessoToDescricao(TpcnIndicadorProcesso indicador)
{
    return porOrdem(indicador, kIndicadoresProcesso);
}

QString VeiculoRestricaoToDescricao(int tpRest)
{
    switch (tpRest) {
    case 0: return u("0-NÃO HÁ");
    case 1: return u("1-ALIENAÇÃO FIDUCIÁRIA");
    case 2: return u("2-RESERVA DE DOMICÍLIO");
    case 3: return u("3-RESERVA DE DOMÍNIO");
    case 4: return u("4-PENHOR DE VEÍCULOS");
    case 9: return u("9-OUTRAS");
    default: return QString::number(tpRest) + u("NÃO DEFINIDO");
    }
}

QString VeiculoCorDENATRANToDescricao(const QString& cCorDENATRAN)
{
    const QString d = porCodigo(platform::intOrZero(cCorDENATRAN), kCores);
    return d.isEmpty() ? cCorDENATRAN + u("NÃO DEFINIDA") : d;
}

QString VeiculoCondicaoToDescricao(TpcnCondicaoVeiculo condicao)
{
    switch (condicao) {
    case TpcnCondicaoVeiculo::cvAcabado: return u("1-ACABADO");
    case TpcnCondicaoVeiculo::cvInacabado: return u("2-INACABADO");
    case TpcnCondicaoVeiculo::cvSemiAcabado: return u("3-SEMI-ACABADO");
    }
    return {};
}

QString VeiculoVINToDescricao(const QString& vin)
{
    if (vin == QLatin1String("R"))
        return u("R-REMARCADO");
    if (vin == QLatin1String("N"))
        return u("N-NORMAL");
    return u("NÃO DEFINIDA");
}

QString VeiculoEspecieToDescricao(int espVeic)
{
    const QString d = porCodigo(espVeic, kEspecies);
    return d.isEmpty() ? QString::number(espVeic) + u("NÃO DEFINIDA") : d;
}

QString VeiculoTipoToDescricao(int tpVeic)
{
    const QString d = porCodigo(tpVeic, kTiposVeiculo);
    return d.isEmpty() ? QString::number(tpVeic) + u("NÃO DEFINIDO") : d;
}

QString VeiculoCombustivelToDescricao(const QString& tpComb)
{
    const QString d = porCodigo(platform::intOrZero(tpComb), kCombustiveis);
    return d.isEmpty() ? tpComb + u("NÃO DEFINIDO") : d;
}

QString VeiculoTipoOperacaoToDescricao(TpcnTipoOperacao tipo)
{
    switch (tipo) {
    case TpcnTipoOperacao::toVendaConcessionaria: return u("1-VENDA CONCESSIONÁRIA");
    case TpcnTipoOperacao::toFaturamentoDireto: return u("2-FAT. DIRETO CONS. FINAL");
    case TpcnTipoOperacao::toVendaDireta: return u("3-VENDA DIRETA");
    case TpcnTipoOperacao::toOutros: return u("0-OUTROS");
    }
    return {};
}

QString ArmaTipoToDescricao(TpcnTipoArma tipo)
{
    switch (tipo) {
    case TpcnTipoArma::taUsoPermitido: return u("0-USO PERMITIDO");
    case TpcnTipoArma::taUsoRestrito: return u("1-USO RESTRITO");
    }
    return {};
}

QString ModalidadeFreteToDescricao(TpcnModalidadeFrete modo, TpcnVersaoDF versao)
{
    const bool v4 = versao == TpcnVersaoDF::ve400;
    const bool antigo = versao == TpcnVersaoDF::ve200 || versao == TpcnVersaoDF::ve300 ||
                        versao == TpcnVersaoDF::ve310;
    if (!v4 && !antigo)
        return {};
    switch (modo) {
    case TpcnModalidadeFrete::mfContaEmitente: return v4 ? u("0 - REMETENTE") : u("0 - EMITENTE");
    case TpcnModalidadeFrete::mfContaDestinatario: return v4 ? u("1 - DESTINATARIO") : u("1 - DEST/REM");
    case TpcnModalidadeFrete::mfContaTerceiros: return u("2 - TERCEIROS");
    case TpcnModalidadeFrete::mfProprioRemetente: return u("3 - PROP/REMT");
    case TpcnModalidadeFrete::mfProprioDestinatario: return u("4 - PROP/DEST");
    case TpcnModalidadeFrete::mfSemFrete: return u("9 - SEM FRETE");
    }
    return {};
}

} // namespace kiv::fiscal::nfe
