#pragma once

// The parts of the CNAB 400 detail with a convênio that Ailos and CrediSIS lay out alike: the
// beneficiary's registration and account (2-31) and the payer with the message, protest days and
// sequence (219-400).

#include "finance/boleto/CnabRecord.h"

#include <array>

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

} // namespace kiv::finance::boleto::layoutconvenio
