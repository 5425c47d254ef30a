#pragma once

// What Banese writes in its CNAB 400 detail as Banestes does: parts of the record and the
// instructions.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaCedente.h"
#include "finance/boleto/TZUDaTitulo.h"

#include <array>

namespace kiv::finance::boleto::banestes {

// 001-139: the beneficiary, the numbers, the fine, the guarantor, the wallet, the occurrence,
// the due date and the face value.
inline constexpr std::array kInicioDetalhe400{
    CnabField{1, 1, CnabFill::NumericConst, "1"},
    CnabField{2, 2, CnabFill::Numeric, "TipoInscricao"},
    CnabField{4, 14, CnabFill::ZeroText, "CNPJCPF"},
    CnabField{18, 11, CnabFill::Numeric, "Conta"},
    CnabField{29, 9, CnabFill::AlphaConst, ""},
    CnabField{38, 25, CnabFill::Alpha, "SeuNumero"},
    CnabField{63, 10, CnabFill::Numeric, "NossoNumero"},
    CnabField{73, 1, CnabFill::Numeric, "CodigoMulta"},
    CnabField{74, 9, CnabFill::Numeric, "Multa"},
    CnabField{83, 6, CnabFill::AlphaConst, ""},
    CnabField{89, 4, CnabFill::NumericConst, "0000"},
    CnabField{93, 1, CnabFill::Numeric, "TipoAvalista"},
    CnabField{94, 14, CnabFill::ZeroText, "CNPJCPFAvalista"},
    CnabField{108, 1, CnabFill::Numeric, "Carteira"},
    CnabField{109, 2, CnabFill::Numeric, "Ocorrencia"},
    CnabField{111, 10, CnabFill::Alpha, "NumeroDocumento"},
    CnabField{121, 6, CnabFill::Numeric, "Vencimento"},
    CnabField{127, 3, CnabFill::NumericConst, "000"},
    CnabField{130, 10, CnabFill::Numeric, "Valor"},
};

// 174-234: the discount, IOF, rebate and the payer's document.
inline constexpr std::array kDescontosDetalhe400{
    CnabField{174, 6, CnabFill::Numeric, "DataDesconto"},
    CnabField{180, 13, CnabFill::Numeric, "Desconto"},
    CnabField{193, 13, CnabFill::Numeric, "IOF"},
    CnabField{206, 13, CnabFill::Numeric, "Abatimento"},
    CnabField{219, 2, CnabFill::Numeric, "TipoSacado"},
    CnabField{221, 14, CnabFill::ZeroText, "CNPJCPFSacado"},
};

// A protest after the due date is "P6" and its days; otherwise the two instructions.
inline QString instrucoes400(const TZUDaTitulo& t)
{
    const QDate venc = t.Vencimento();
    return t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc
        ? QStringLiteral("P6") + cnab::exato(QString::number(venc.daysTo(t.DataProtesto())), 2, "Dias de protesto")
        : cnab::exato(t.Instrucao1.trimmed(), 2, "Instrução 1") + cnab::exato(t.Instrucao2.trimmed(), 2, "Instrução 2");
}

// A boleto the bank printed beforehand is the bank's to issue.
inline bool clienteEmite(const TZUDaCedente& c)
{
    return c.ResponEmissao == TZUDaResponEmissao::tbCliEmite || c.ResponEmissao == TZUDaResponEmissao::tbBancoNaoReemite;
}

} // namespace kiv::finance::boleto::banestes
