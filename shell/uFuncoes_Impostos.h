// Sales tax and order routines of the shared routine unit: the parts that need no database.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <functional>
#include <optional>

namespace kiv::shell {

// What calcula_ipi_st reads for one item; texts as stored, rates and MVA in percent.
// A row that is missing leaves its rates at 0 and its texts empty.
struct DadosIpiSt {
    QString uf_destino;
    QString uf_empresa;        // empresa.UF
    QString destaca_ipi_nota;  // empresa
    QString tributa_ipi;       // produtos
    platform::Decimal saida_aliq_ipi; // classificacao_fiscal of the product's ncm
    // The order window's customer selector; while it is disabled the sale counts as ST.
    bool seletor_cliente_habilitado = true;
    QString subs_tributario;   // cliente
    QString mva;               // cliente
    QString SUBSTTRIBUTARIO;   // icmexterno (destination, company state)
    platform::Decimal ALIQUOTA_INTERNA; // icmexterno
    platform::Decimal aliquota; // icmexterno_origem (origin, destination, company state)
    QString st;                 // codsituacaotrib row of codigoSituacaoSt
    platform::Decimal saida_original; // classificacao_fiscal_uf of the destination
    platform::Decimal saida_4;
    platform::Decimal saida_7;
    platform::Decimal saida_12;
};

struct ValoresIpiSt {
    platform::Decimal ipi;
    platform::Decimal icms_st;
};

// The code to look up in codsituacaotrib for the product's CST or CSOSN; no value: no row.
[[nodiscard]] std::optional<QString> codigoSituacaoSt(const QString& uf_destino, const QString& uf_empresa,
                                                        const QString& subs_tributario,
                                                        const QString& tabela_sit_tributaria);

// IPI and ICMS-ST of an item of `base` amount, each step brought to cents half-to-even.
[[nodiscard]] ValoresIpiSt calcula_ipi_st(const DadosIpiSt& dados, const platform::Decimal& base);

// The incoming CFOP for a supplier's outgoing one. An outgoing CFOP without a counterpart is
// returned as it came, after `mostrar_mensagem` has told the user to change it.
[[nodiscard]] QString converte_cfop_entrada(const QString& cfop,
                                            const std::function<void(const QString&)>& mostrar_mensagem);

// valor minus the whole multiples of divisor; 0 for divisor 0.
[[nodiscard]] platform::Decimal resto_divisao(int divisor, const platform::Decimal& valor);

} // namespace kiv::shell
