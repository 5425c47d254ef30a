#pragma once

// The fields the general CNAB 400 return reader reads, shared by the whole-file reader and the
// stream reader so that a position is written once.

#include "CnabRecord.h"

#include <array>
#include <string_view>

namespace kiv::finance::boleto {

// Read side: fixed fields of the header, of the first detail and of a transaction. The bank's
// own positions (nosso número, wallet, agency, account) come from the layout's position operations.
inline constexpr std::array kHeaderRetorno400{
    CnabField{1, 26, CnabFill::Alpha, "_"},
    CnabField{27, 20, CnabFill::Alpha, "CodigoEmpresa"},
    CnabField{47, 30, CnabFill::Alpha, "NomeCedente"},
    CnabField{77, 3, CnabFill::Alpha, "NumeroBanco"},
    CnabField{80, 15, CnabFill::Alpha, "_"},
    CnabField{95, 6, CnabFill::Alpha, "DataArquivo"},
    CnabField{101, 8, CnabFill::Alpha, "_"},
    CnabField{109, 5, CnabFill::Alpha, "NumeroArquivo"},
    CnabField{114, 266, CnabFill::Alpha, "_"},
    CnabField{380, 6, CnabFill::Alpha, "DataCredito"},
    CnabField{386, 15, CnabFill::Alpha, "_"},
};
static_assert(checkCnabLayout(kHeaderRetorno400, 400).check == CnabLayoutCheck::Ok);

inline constexpr std::array kTransacaoRetorno400{
    CnabField{1, 1, CnabFill::Alpha, "Tipo"},
    CnabField{2, 2, CnabFill::Alpha, "TipoInscricao"},
    CnabField{4, 14, CnabFill::Alpha, "CNPJCPF"},
    CnabField{18, 20, CnabFill::Alpha, "_"},
    CnabField{38, 25, CnabFill::Alpha, "SeuNumero"},
    CnabField{63, 46, CnabFill::Alpha, "_"},
    CnabField{109, 2, CnabFill::Alpha, "Ocorrencia"},
    CnabField{111, 6, CnabFill::Alpha, "DataOcorrencia"},
    CnabField{117, 10, CnabFill::Alpha, "NumeroDocumento"},
    CnabField{127, 20, CnabFill::Alpha, "_"},
    CnabField{147, 6, CnabFill::Alpha, "Vencimento"},
    CnabField{153, 13, CnabFill::Alpha, "ValorDocumento"},
    CnabField{166, 3, CnabFill::Alpha, "BancoLiquidacao"},
    CnabField{169, 4, CnabFill::Alpha, "AgenciaLiquidacao"},
    CnabField{173, 3, CnabFill::Alpha, "_"},
    CnabField{176, 13, CnabFill::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 13, CnabFill::Alpha, "ValorOutrasDespesas"},
    CnabField{202, 13, CnabFill::Alpha, "_"},
    CnabField{215, 13, CnabFill::Alpha, "ValorIOF"},
    CnabField{228, 13, CnabFill::Alpha, "ValorAbatimento"},
    CnabField{241, 13, CnabFill::Alpha, "ValorDesconto"},
    CnabField{254, 13, CnabFill::Alpha, "ValorRecebido"},
    CnabField{267, 13, CnabFill::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, CnabFill::Alpha, "ValorOutrosCreditos"},
    CnabField{293, 2, CnabFill::Alpha, "_"},
    CnabField{295, 1, CnabFill::Alpha, "Aceite"},
    CnabField{296, 6, CnabFill::Alpha, "DataCredito"},
    CnabField{302, 17, CnabFill::Alpha, "_"},
    CnabField{319, 10, CnabFill::Alpha, "Motivos"},
    CnabField{329, 72, CnabFill::Alpha, "_"},
};
static_assert(checkCnabLayout(kTransacaoRetorno400, 400).check == CnabLayoutCheck::Ok);

// The field of that name in a table; the tables are checked whole at compile time, so a name
// missing from one is a fault found there.
template <std::size_t N>
constexpr CnabField campoRetorno(const std::array<CnabField, N>& campos, std::string_view nome)
{
    for (const CnabField& c : campos)
        if (c.source == nome)
            return c;
    throw CnabLayoutError("campo de retorno desconhecido");
}

} // namespace kiv::finance::boleto
