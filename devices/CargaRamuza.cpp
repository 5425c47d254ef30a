// Ramuza: one record per item with price, shelf life, tare, label and eight nutrient blocks.
#include "devices/CargaBalEscrita.h"

namespace kiv::devices::carga {

// Fills listas.itens alone: nutrition and label data travel inside the item record, so a product
// without nutrition values still gets all its blocks.
void GerarRamuza(TZUDaCargaBal& carga, Listas& listas)
{
    TZUDaCargaBalItens& produtos = carga.Produtos();
    const int total = produtos.Count();
    for (int i = 0; i < total; ++i) {
        TZUDaCargaBalItem& it = produtos.Items(i);
        const TZUDaCargaBalNutricional& nu = it.Nutricional;
        Registro r(donoProduto(it));
        const bool unidade = it.Tipo == TZUDaCargaBalTipoVenda::tpvUnidade || it.Tipo == TZUDaCargaBalTipoVenda::tpvEAN13Und;
        // The record stays in a named variable because the loop below adds to it. The chain ends
        // with the first nutrient block: number "01", the portion in 5 columns and the energy
        // value in 3, so 1000 or more is refused.
        r.n(i + 1, 4, "a posição do item")
            .literal(QStringLiteral("A0"))
            .n(it.Codigo, 6, "o código")
            .v(it.ValorVenda, 6, 2, "o preço")
            .literal(unidade ? QStringLiteral("1") : QStringLiteral("0"))
            .n(it.Validade, 3, "a validade")
            .literal(QStringLiteral("0000000000000"))
            .v(it.Tara.Valor, 5, 4, "a tara")
            .n(it.ModeloEtiqueta, 2, "o modelo de etiqueta")
            .literal(QStringLiteral("01"))
            .n(nu.Qtd, 5, "a porção")
            .n(nu.ValorEnergetico, 3, "o valor energético");
        // The order fixes the block numbers, from carbohydrate as 02 to sodium as 08; moving an
        // entry moves its value to another block. The pointers refer to this product's data and
        // are used within the same pass.
        const std::pair<const char*, const Decimal*> nutrientes[] = {
            {"o carboidrato", &nu.Carboidrato},      {"a proteína", &nu.Proteina},        {"a gordura total", &nu.GorduraTotal},
            {"a gordura saturada", &nu.GorduraSaturada}, {"a gordura trans", &nu.GorduraTrans}, {"a fibra", &nu.Fibra},
            {"o sódio", &nu.Sodio}};
        // Block 01 is already written above. Each round adds 2 + 5 + 3 = 10 columns, repeating the
        // portion, so the seven rounds add 70.
        int bloco = 2;
        for (const auto& [campo, valor] : nutrientes) {
            r.literal(QStringLiteral("%1").arg(bloco++, 2, 10, QLatin1Char('0'))).n(nu.Qtd, 5, "a porção").v(*valor, 3, 2, campo);
        }
        r.literal(QString(40, QLatin1Char('0')))
            .literal(QStringLiteral("##"))
            .t(it.Descricao, 24)
            .literal(QStringLiteral("####"));
        listas.itens.append(r.texto());
        progressoProduto(carga, it, i, total);
    }
}

} // namespace kiv::devices::carga
