// The report templates the invoicing data module holds in itself: the sale receipt, the promissory note, the
// card-sale voucher, the cancellation letter and the correction letter, each filled by its memos.
#pragma once

#include "invoicing/transmissao/Comprovantes.h"
#include "platform/report/Report.h"

namespace kiv::invoicing::transmissao {

enum class ModeloFaturamento {
    frxRel_Caixa,
    frxCaixa_Nota_Promissoria,
    frxCaixa_Comp_Cartao,
    frxCancelamento,
    frxCarta,
};

// The template with its memos replaced; `avanco` (paper feed) above 0 sets the footer band's height.
[[nodiscard]] platform::report::Report relatorioFaturamento(ModeloFaturamento modelo, const Memos& memos,
                                                            int avanco = 0);

// The sale receipt's memos with its item and payment lines laid out as the template's lists.
[[nodiscard]] Memos memosComprovanteVenda(const ComprovanteVenda& c);

} // namespace kiv::invoicing::transmissao
