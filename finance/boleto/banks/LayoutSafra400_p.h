#pragma once

// What Safra's CNAB 400 records and return read alike in its own layout and through Bradesco.

#include "LayoutBradesco.h"

#include "finance/boleto/CnabRecord.h"
#include "platform/decimal/Decimal.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kiv::finance::boleto {
class TZUDaBancoClass;
class TZUDaBoleto;
class TZUDaCedente;
class TZUDaTitulo;
} // namespace kiv::finance::boleto

namespace kiv::finance::boleto::safra {

// The header's start and, from 41, its end: the beneficiary's name, the bank, the date and the
// file's number.
inline constexpr std::array kHeaderInicio400{
    CnabField{1, 11, CnabFill::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, CnabFill::AlphaConst, "COBRANCA"},
};
inline constexpr std::array kHeaderFim400{
    CnabField{41, 6, CnabFill::AlphaConst, ""},
    CnabField{47, 30, CnabFill::Alpha, "Nome"},
    CnabField{77, 3, CnabFill::NumericConst, "422"},
    CnabField{80, 15, CnabFill::AlphaConst, "BANCO SAFRA"},
    CnabField{95, 6, CnabFill::Numeric, "Data"},
    CnabField{101, 291, CnabFill::AlphaConst, ""},
    CnabField{392, 3, CnabFill::Numeric, "NumeroRemessa"},
    CnabField{395, 6, CnabFill::NumericConst, "000001"},
};

// The detail's parts both layouts place alike: the record type and the beneficiary (1-17); the
// kind of document to the discount (148-192); the payer to its district (219-326); its town, state and
// guarantor (335-381); the bank's number, the file's and the sequence number (389-400).
inline constexpr std::array kInicio400{
    CnabField{1, 1, CnabFill::NumericConst, "1"},
    CnabField{2, 2, CnabFill::Numeric, "TipoCedente"},
    CnabField{4, 14, CnabFill::ZeroText, "CNPJCedente"},
};
inline constexpr std::array kTitulo400{
    CnabField{148, 2, CnabFill::BlankPadded, "Especie"},
    CnabField{150, 1, CnabFill::Alpha, "Aceite"},
    CnabField{151, 6, CnabFill::Numeric, "DataDocumento"},
    CnabField{157, 2, CnabFill::Numeric, "Instrucao1"},
    CnabField{159, 2, CnabFill::Numeric, "Instrucao2"},
    CnabField{161, 13, CnabFill::Numeric, "Mora"},
    CnabField{174, 6, CnabFill::Numeric, "DataDesconto"},
    CnabField{180, 13, CnabFill::Numeric, "Desconto"},
};
inline constexpr std::array kSacado400{
    CnabField{219, 2, CnabFill::Numeric, "TipoSacado"},
    CnabField{221, 14, CnabFill::ZeroText, "CNPJCPF"},
    CnabField{235, 40, CnabFill::Alpha, "NomeSacado"},
    CnabField{275, 40, CnabFill::Alpha, "Endereco"},
    CnabField{315, 10, CnabFill::Alpha, "Bairro"},
    CnabField{325, 2, CnabFill::AlphaConst, ""},
};
inline constexpr std::array kCidade400{
    CnabField{335, 15, CnabFill::Alpha, "Cidade"},
    CnabField{350, 2, CnabFill::Alpha, "UF"},
    CnabField{352, 30, CnabFill::Alpha, "Avalista"},
};
inline constexpr std::array kFim400{
    CnabField{389, 3, CnabFill::NumericConst, "422"},
    CnabField{392, 3, CnabFill::Numeric, "NumeroRemessa"},
    CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
};

inline constexpr std::array kTrailer400{
    CnabField{1, 1, CnabFill::NumericConst, "9"},
    CnabField{2, 367, CnabFill::AlphaConst, ""},
    CnabField{369, 8, CnabFill::Numeric, "Quantidade"},
    CnabField{377, 15, CnabFill::Numeric, "Total"},
    CnabField{392, 3, CnabFill::Numeric, "NumeroRemessa"},
    CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
};

// The trailer: the file's count and sum of details and its number.
void trailer400(const CnabRecord& registro, int quantidade, const platform::Decimal& total, int numeroRemessa, QStringList& remessa);

// The detail's values both layouts write alike: the beneficiary's kind and document, due date and
// amount, acceptance, issue date, interest, discount, the payer and guarantor, the file's number and
// the sequence number (the line's place in `remessa` plus one). The bank adds its own.
[[nodiscard]] CnabValues valoresDetalhe400(const TZUDaCedente& cedente, const TZUDaTitulo& titulo, int numeroRemessa,
                                           const QStringList& remessa);

// How a layout opens its return: the bank's number the header must carry and the refusal of another
// bank's file, whether the date is read before the file's number, the refusal of another company's.
struct Abertura400 {
    int numeroBanco;
    const char* outroBanco;
    bool dataPrimeiro;
    const char* outraEmpresa;
};
// The return's header checked and read, its agency and account checked against ours, and the
// beneficiary `cedente` reads from the header and the first detail taken with the header's company
// code and name. The header is returned.
using CedenteDoRetorno = std::function<layoutbradesco::CedenteLido(const QString& header, const QString& primeiro)>;
const QString& abrirRetorno400(TZUDaBancoClass& banco, TZUDaBoleto& boleto, const QStringList& retorno, const Abertura400& abertura,
                               const CedenteDoRetorno& cedente);

} // namespace kiv::finance::boleto::safra
