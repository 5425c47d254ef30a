#pragma once

// The parts of the CNAB 400 detail with a convênio that Ailos and CrediSIS lay out alike: the
// beneficiary's registration and account (2-31) and the payer with the message, protest days and
// sequence (219-400).

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>
#include <functional>

namespace kiv::finance::boleto {
class TZUDaBancoClass;
}

namespace kiv::finance::boleto::layoutconvenio {

inline constexpr std::array kCedente400{
    CnabField{2, 2, CnabFill::Numeric, "TipoCedente"},
    CnabField{4, 14, CnabFill::ZeroText, "CNPJCedente"},
    CnabField{18, 4, CnabFill::Numeric, "Agencia"},
    CnabField{22, 1, CnabFill::Alpha, "AgenciaDigito"},
    CnabField{23, 8, CnabFill::Numeric, "Conta"},
    CnabField{31, 1, CnabFill::Alpha, "ContaDigito"},
};

inline constexpr std::array kSacado400{
    CnabField{219, 2, CnabFill::Numeric, "TipoSacado"},
    CnabField{221, 14, CnabFill::ZeroText, "CNPJCPF"},
    CnabField{235, 37, CnabFill::Alpha, "NomeSacado"},
    CnabField{272, 3, CnabFill::AlphaConst, ""},
    CnabField{275, 40, CnabFill::Alpha, "Endereco"},
    CnabField{315, 12, CnabFill::Alpha, "Bairro"},
    CnabField{327, 8, CnabFill::BlankPadded, "CEP"},
    CnabField{335, 15, CnabFill::Alpha, "Cidade"},
    CnabField{350, 2, CnabFill::Alpha, "UF"},
    CnabField{352, 40, CnabFill::Alpha, "Mensagem"},
    CnabField{392, 2, CnabFill::Alpha, "DiasProtesto"},
    CnabField{394, 1, CnabFill::AlphaConst, ""},
    CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
};

// The remittance header: the beneficiary's agency and account (27-40), the bank's 41-94, the date,
// the file's number and, at 130, the convênio as the bank fills it.
template <std::size_t N>
constexpr auto header400(const std::array<CnabField, N>& banco, CnabField convenio)
{
    return cnab::juntarCampos(std::array{
                                  CnabField{1, 11, CnabFill::AlphaConst, "01REMESSA01"},
                                  CnabField{12, 15, CnabFill::AlphaConst, "COBRANCA"},
                                  CnabField{27, 4, CnabFill::Numeric, "Agencia"},
                                  CnabField{31, 1, CnabFill::Alpha, "AgenciaDigito"},
                                  CnabField{32, 8, CnabFill::Numeric, "Conta"},
                                  CnabField{40, 1, CnabFill::Alpha, "ContaDigito"},
                              },
                              banco,
                              std::array{
                                  CnabField{95, 6, CnabFill::Numeric, "Data"},
                                  CnabField{101, 7, CnabFill::Numeric, "NumeroRemessa"},
                                  CnabField{108, 22, CnabFill::AlphaConst, ""},
                                  convenio,
                                  CnabField{137, 258, CnabFill::AlphaConst, ""},
                                  CnabField{395, 6, CnabFill::NumericConst, "000001"},
                              });
}

// A detail: its record type at 1, the beneficiary, the bank's 32-101, the title's 102-218 and the payer.
template <std::size_t M, std::size_t T>
constexpr auto detalhe400(const char* tipo, const std::array<CnabField, M>& meio, const std::array<CnabField, T>& titulo)
{
    return cnab::juntarCampos(std::array{CnabField{1, 1, CnabFill::NumericConst, tipo}}, kCedente400, meio, titulo, kSacado400);
}

// 32-101 of the detail of type 7: the convênio (filled as the bank asks), the caller's number, the
// nosso número and the modality under the bank's name for it.
constexpr std::array<CnabField, 7> meio7(CnabFill convenio, const char* modalidade)
{
    return {
        CnabField{32, 7, convenio, "Convenio"},
        CnabField{39, 25, CnabFill::Alpha, "SeuNumero"},
        CnabField{64, 17, CnabFill::Numeric, "NossoNumero"},
        CnabField{81, 4, CnabFill::NumericConst, "0000"},
        CnabField{85, 7, CnabFill::AlphaConst, ""},
        CnabField{92, 3, CnabFill::Numeric, modalidade},
        CnabField{95, 7, CnabFill::NumericConst, "0000000"},
    };
}

// The fine record after a detail: the bank's start, the date (under the bank's name for it) at 5,
// the rate at 11 and the sequence number.
template <std::size_t N>
constexpr auto multa400(const std::array<CnabField, N>& inicio, const char* data)
{
    return cnab::juntarCampos(inicio, std::array{
                                          CnabField{5, 6, CnabFill::Numeric, data},
                                          CnabField{11, 12, CnabFill::Numeric, "Multa"},
                                          CnabField{23, 372, CnabFill::AlphaConst, ""},
                                          CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
                                      });
}

// The kind of collection of wallets 11 and 17 as the beneficiary's titles are: linked, discounted or
// vendor; blank for the others.
inline QString tipoCobranca(int carteira, TZUDaCaracTitulo caracteristica)
{
    if (carteira != 11 && carteira != 17)
        return {};
    switch (caracteristica) {
    case TZUDaCaracTitulo::tcVinculada: return QStringLiteral("02VIN");
    case TZUDaCaracTitulo::tcDescontada: return QStringLiteral("04DSC");
    case TZUDaCaracTitulo::tcVendor: return QStringLiteral("08VDR");
    default: return {};
    }
}

// The detail's values both banks write alike, with the protest days worked out by the bank and the
// line's sequence number; a CEP of more than 8 digits is refused. The bank adds its own.
inline CnabValues valoresDetalhe400(const TZUDaCedente& c, const TZUDaTitulo& t, const QString& diasProtesto, int sequencial)
{
    using namespace cnab;
    const TZUDaSacado& s = t.Sacado;
    const QString cep = digitosDe(s.CEP);
    if (cep.size() > 8)
        throw EZUDaBoleto(QStringLiteral("CEP \"%1\" não cabe em 8 posições").arg(s.CEP));
    const QString tipoSacado =
        s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("00");
    return {
        {QStringLiteral("TipoCedente"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCedente"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Bairro"), s.Bairro.trimmed()},
        {QStringLiteral("CEP"), cep},
        {QStringLiteral("Cidade"), s.Cidade.trimmed()},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        {QStringLiteral("DiasProtesto"), diasProtesto},
        {QStringLiteral("Sequencial"), QString::number(sequencial)},
    };
}

// What a bank reading this return takes its own way.
// Where a 400 return header laid out as Banco do Brasil's puts what the banks on it place apart: the
// company code (1-based start and size) taken as the beneficiary's code, whether it is the agreement
// too, and the names the file's number and date go by in the header's faults.
struct Cabecalho400 {
    int inicioCodigo = 41;
    int tamanhoCodigo = 6;
    bool codigoEConvenio = false;
    const char* campoNumero = "NumeroArquivo";
    const char* campoData = "DataArquivo";
};
// Such a header: the file's number (101-107) and date (95-100), the beneficiary's agency and account
// with their digits (27-40) checked against ours, and taken with its name (47-76) and code when asked for.
void lerCabecalho400(TZUDaBancoClass& banco, TZUDaBoleto& boleto, const QString& header, const Cabecalho400& cabecalho);

struct Retorno400 {
    // The company code of the header (1-based start and size), taken as the beneficiary's code.
    int inicioCodigo = 41;
    int tamanhoCodigo = 6;
    // Whether that code is the agreement too.
    bool codigoEConvenio = false;
    // The record types of a detail.
    const char* tipos = "7";
    int inicioSeuNumero = 39;
    int inicioNossoNumero = 64;
    int tamanhoNossoNumero = 17;
    int inicioMotivo = 87;
    int inicioRecebido = 306;
    // The settlement's code of a detail whose occurrence is one.
    std::function<QString(const QString& linha, int ocorrencia)> codigoLiquidacao;
    // The nosso número and the wallet, in the bank's order.
    std::function<void(const QString& linha, TZUDaTitulo& titulo)> numeros;
};

// The CNAB 400 return: an empty file or another bank's is refused; the header's file number (101) and
// date, the beneficiary (agency, account and their digits at 27-40) checked against ours and taken
// with its name and code when asked for; then a title a detail, its reason with occurrences 2 to 10.
void lerRetorno400(TZUDaBancoClass& banco, TZUDaBoleto& boleto, const QStringList& retorno, const Retorno400& proprio);

} // namespace kiv::finance::boleto::layoutconvenio
