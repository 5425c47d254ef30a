// Filizola: items, sectors and keys, nutrition and recipes.
#include "devices/CargaBalEscrita.h"

namespace kiv::devices::carga {

namespace {

// A kind with no test here falls to "P", so tpvPeso and tpvEAN13 both come out as "P", and
// tpvUnidade and tpvEAN13Und as "U".
QString tipoPU(TZUDaCargaBalTipoVenda tipo)
{
    // The one-letter formats have no letter of their own for the EAN-13 kinds: priced by weight or by unit.
    return tipo == TZUDaCargaBalTipoVenda::tpvUnidade || tipo == TZUDaCargaBalTipoVenda::tpvEAN13Und ? QStringLiteral("U")
                                                                                                       : QStringLiteral("P");
}

} // namespace

// One pass over the products fills four lists: each product gets an item record, while its sector,
// nutrition and recipe records depend on what it carries. The product code is written in all four
// records and ties them together.
void GerarFilizola(TZUDaCargaBal& carga, Listas& listas)
{
    TZUDaCargaBalItens& produtos = carga.Produtos();
    const int total = produtos.Count();
    for (int i = 0; i < total; ++i) {
        TZUDaCargaBalItem& it = produtos.Items(i);
        // Goes to every record of this product so that a refused number names it; it is not part
        // of the record text.
        const QString dono = donoProduto(it);
        listas.itens.append(Registro(dono)
                                .n(it.Codigo, 6, "o código")
                                .literal(tipoPU(it.Tipo))
                                .t(it.Descricao, 22)
                                .v(it.ValorVenda, 7, 2, "o preço")
                                .n(it.Validade, 3, "a validade")
                                .branco(126)
                                .v(it.Tara.Valor, 4, 3, "a tara")
                                .texto());
        // A sector description or a key is enough. With a key alone the 12-column description has
        // no text, and with a description alone the key field carries the number as it stands. The
        // position counts from 1 in four digits, so a record for the 10000th product (i = 9999) is
        // refused.
        if (!it.Setor.Descricao.isEmpty() || it.Teclado.Tecla > 0)
            listas.setores.append(Registro(dono)
                                      .t(it.Setor.Descricao, 12)
                                      .n(it.Codigo, 6, "o código")
                                      .n(i + 1, 4, "a posição do item")
                                      .n(it.Teclado.Tecla, 3, "a tecla")
                                      .texto());
        const TZUDaCargaBalNutricional& nu = it.Nutricional;
        // The description decides here, not the nutrition code: without one the product gets no
        // nutrition record, whatever its values.
        if (!nu.Descricao.isEmpty()) {
            // Four-column filler after each value. A nutrient and its filler take 5 + 4 = 9
            // columns, the same as each run of asterisks, so the whole record is 131 columns wide.
            const QString z = QStringLiteral("0000");
            listas.nutricao.append(Registro(dono)
                                       .n(it.Codigo, 6, "o código")
                                       .t(nu.Descricao, 35)
                                       .n(nu.ValorEnergetico, 5, "o valor energético")
                                       .literal(z)
                                       .v(nu.Carboidrato, 5, 1, "o carboidrato")
                                       .literal(z)
                                       .v(nu.Proteina, 5, 1, "a proteína")
                                       .literal(z)
                                       .v(nu.GorduraTotal, 5, 1, "a gordura total")
                                       .literal(z)
                                       .v(nu.GorduraSaturada, 5, 1, "a gordura saturada")
                                       .literal(z)
                                       .v(nu.GorduraTrans, 5, 1, "a gordura trans")
                                       .literal(z)
                                       .v(nu.Fibra, 5, 1, "a fibra")
                                       .literal(z)
                                       .literal(QStringLiteral("*********"))
                                       .literal(QStringLiteral("*********"))
                                       .v(nu.Sodio, 5, 1, "o sódio")
                                       .literal(z)
                                       .texto());
        }
        const int receita = it.CodigoReceita(TZUDaCargaBalModelo::modFilizola);
        // Built before the length test below, so a recipe code over six digits is refused even for
        // a product with no recipe to write.
        const QString registroReceita = Registro(dono)
                                            .branco(12)
                                            .n(it.Codigo, 6, "o código")
                                            .n(receita, 6, "o código da receita")
                                            .t(it.InformacaoExtra.Receita, 840)
                                            .literal(QStringLiteral("@"))
                                            .texto();
        // A recipe of one or two characters counts as none; three are enough. The product code is
        // in the record, so two products sharing a recipe keep a line each, and only a repeat of
        // the same product's record is dropped.
        if (it.InformacaoExtra.Receita.size() > 2)
            anexaUnico(listas.textos, registroReceita);
        progressoProduto(carga, it, i, total);
    }
}

} // namespace kiv::devices::carga
