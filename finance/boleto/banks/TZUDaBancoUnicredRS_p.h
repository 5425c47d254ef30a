#pragma once

// What the Unicred layouts share: pieces of their CNAB 400 detail, put together at compile
// time, and the look-ups of their occurrence tables.

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"

#include <array>
#include <span>

namespace kiv::finance::boleto::unicred {

// 001-024: record type, agency and digit, account in twelve and digit, "0" and the wallet.
inline constexpr std::array kInicio400{
    CnabField{1, 1, CnabFill::NumericConst, "1"},     CnabField{2, 5, CnabFill::Numeric, "Agencia"},
    CnabField{7, 1, CnabFill::ZeroText, "AgenciaDigito"}, CnabField{8, 12, CnabFill::Numeric, "Conta"},
    CnabField{20, 1, CnabFill::ZeroText, "ContaDigito"}, CnabField{21, 1, CnabFill::NumericConst, "0"},
    CnabField{22, 3, CnabFill::Numeric, "Carteira"},
};

// 219-400: the payer and the sequence number.
inline constexpr std::array kPagador400{
    CnabField{219, 2, CnabFill::Numeric, "TipoSacado"}, CnabField{221, 14, CnabFill::ZeroText, "CNPJCPF"},
    CnabField{235, 40, CnabFill::Alpha, "Nome"},         CnabField{275, 40, CnabFill::Alpha, "Endereco"},
    CnabField{315, 12, CnabFill::Alpha, "Bairro"},       CnabField{327, 8, CnabFill::Alpha, "CEP"},
    CnabField{335, 20, CnabFill::Alpha, "Cidade"},       CnabField{355, 2, CnabFill::Alpha, "UF"},
    CnabField{357, 38, CnabFill::AlphaConst, ""},        CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
};

// A remittance kind's code in each layout.
struct Comando {
    TZUDaTipoOcorrencia tipo;
    const char* c240;
    const char* c400;
};

inline QString codigoRemessa(std::span<const Comando> comandos, TZUDaTipoOcorrencia tipo, bool c240)
{
    for (const Comando& c : comandos)
        if (c.tipo == tipo)
            return QLatin1String(c240 ? c.c240 : c.c400);
    return QStringLiteral("01");
}

inline TZUDaTipoOcorrencia tipoRetorno(std::span<const ocorrencias::CodigoTipo> tabela, int codigo)
{
    const ocorrencias::CodigoTipo* e = ocorrencias::porCodigo(tabela, codigo);
    return e ? e->tipo : TZUDaTipoOcorrencia::toRetornoOutrasOcorrencias;
}

// "02" for a kind the table does not list.
inline QString codigoRetorno(std::span<const ocorrencias::CodigoTipo> tabela, TZUDaTipoOcorrencia tipo)
{
    const ocorrencias::CodigoTipo* e = ocorrencias::porTipo(tabela, tipo);
    return cnab::esquerda(QString::number(e ? e->codigo : 2), 2);
}

// A kind the table does not list is unknown, not a confirmed entry.
inline QString descricaoRetorno(std::span<const ocorrencias::CodigoTipo> tabela, std::span<const ocorrencias::Texto> textos,
                                TZUDaTipoOcorrencia tipo)
{
    const ocorrencias::CodigoTipo* e = ocorrencias::porTipo(tabela, tipo);
    if (!e)
        return QStringLiteral("Ocorrência desconhecida");
    return QString::fromUtf8(ocorrencias::textoDe(textos, e->codigo));
}

} // namespace kiv::finance::boleto::unicred
