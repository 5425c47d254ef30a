// Toledo and the MGV family (MGV5 Ver1, MGV5, MGV6, MGV7 and the Triunfo RDC 429 layout): items,
// departments, texts, nutrition, tares, suppliers, fractioners, conservation, extra fields, keyboard
// and operators.
#include "devices/CargaBalEscrita.h"

namespace kiv::devices::carga {

namespace {

using M = TZUDaCargaBalModelo;

// What one member of the family writes.
struct Variante {
    bool toledo = false;        // the plain item file only
    // The product code doubles as the recipe code, and the item record ends in a shorter tail.
    bool ver1 = false;          // MGV5 Ver1's item and text keys
    bool mgv5 = false;          // no extra-field codes in the item record
    bool teclado = false;       // key records
    bool cabecalhos = false;    // a heading per keyboard
    bool extras = false;        // the extra-field files
    // 1 + 4 + 1 + 6 + 6 + 20 = 38 columns, against 4 + 6 + 20 = 30 for the short record.
    bool tara38 = false;        // the longer tare record
    bool rdc429 = false;        // the RDC 429 nutrition record
    // Adds the lactose and galactose flag and the optional extended values to the nutrition
    // record, and the bar code to the operator line.
    bool mgv7 = false;
    bool operadores = false;
    // The model handed to CodigoReceita. MGV7 and Triunfo keep this default; the plain Toledo and
    // Ver1 branches do not use it.
    M modeloReceita = M::modToledoMGV6;
};

// Turns the model into switches once, so that the writer tests features instead of model names. A
// new member of the family needs a case here.
Variante variante(M m)
{
    Variante v;
    switch (m) {
    case M::modToledo: v.toledo = true; break;
    case M::modToledoMGV5Ver1: v.ver1 = true; break;
    case M::modToledoMGV5:
        v.mgv5 = v.teclado = true;
        v.modeloReceita = M::modToledoMGV5;
        break;
    case M::modToledoMGV6: v.teclado = v.cabecalhos = v.extras = v.tara38 = v.operadores = true; break;
    // MGV6 plus the RDC 429 record and the MGV7 additions. Triunfo below also takes the RDC 429
    // record but keeps the short tare record and writes no operators.
    case M::modToledoMGV7: v.teclado = v.cabecalhos = v.extras = v.tara38 = v.operadores = v.rdc429 = v.mgv7 = true; break;
    case M::modTriunfoRdc429: v.teclado = v.cabecalhos = v.extras = v.rdc429 = true; break;
    // A model without a case keeps the defaults: no keys, extra-field files or operators, though
    // its item record still carries the two extra-field codes.
    default: break;
    }
    return v;
}

// The digits skip from 2 to 5, so they are mapped one by one rather than counted.
QString tipoToledo(TZUDaCargaBalTipoVenda tipo)
{
    switch (tipo) {
    case TZUDaCargaBalTipoVenda::tpvPeso: return QStringLiteral("0");
    case TZUDaCargaBalTipoVenda::tpvUnidade: return QStringLiteral("1");
    case TZUDaCargaBalTipoVenda::tpvEAN13: return QStringLiteral("2");
    case TZUDaCargaBalTipoVenda::tpvEAN13Und: return QStringLiteral("5");
    }
    // Reached only by a value outside the four cases, which is then written as sold by weight.
    return QStringLiteral("0");
}

// Two is a minimum width: 7 gives "07" and 12 gives "12", but 100 would give "100" and push the
// later fields one column to the right, since nothing is refused here.
QString codigo2(int ordinal)
{
    return QStringLiteral("%1").arg(ordinal, 2, 10, QLatin1Char('0'));
}

// Appends the first 2 + 1 + 6 + 6 + 3 + 50 = 68 columns, common to Ver1 and the later layouts, to
// the caller's record. The returned reference is that same record, so the caller may ignore it.
Registro& cabecaMgv(Registro& r, const TZUDaCargaBalItem& it)
{
    return r.n(it.Setor.Codigo, 2, "o departamento")
        .literal(tipoToledo(it.Tipo))
        .n(it.Codigo, 6, "o código")
        .v(it.ValorVenda, 6, 2, "o preço")
        .n(it.Validade, 3, "a validade")
        .t(it.Descricao, 50);
}

QString nutricao(const TZUDaCargaBalItem& it, const Variante& v, const QString& dono)
{
    const TZUDaCargaBalNutricional& nu = it.Nutricional;
    Registro r(dono);
    // Base part, 45 columns as long as the ordinals written with QString::number have one digit;
    // they get no padding or width check, so an ordinal of 10 would shift what follows.
    r.literal(QStringLiteral("N"))
        .n(nu.Codigo, 6, "o código da informação nutricional")
        .literal(QStringLiteral("0"))
        .n(nu.Qtd, 3, "a porção")
        .literal(QString::number(int(nu.UndPorcao)))
        .n(nu.PartInteira, 2, "a parte inteira da medida caseira")
        .literal(QString::number(int(nu.PartDecimal)))
        .literal(codigo2(int(nu.MedCaseira)))
        .n(nu.ValorEnergetico, 4, "o valor energético")
        .v(nu.Carboidrato, 4, 1, "o carboidrato")
        .v(nu.Proteina, 3, 1, "a proteína")
        .v(nu.GorduraTotal, 3, 1, "a gordura total")
        .v(nu.GorduraSaturada, 3, 1, "a gordura saturada")
        .v(nu.GorduraTrans, 3, 1, "a gordura trans")
        .v(nu.Fibra, 3, 1, "a fibra")
        .v(nu.Sodio, 5, 1, "o sódio");
    if (!v.rdc429)
        return r.texto();
    // The RDC 429 part follows the base part in the same line and reads its own set of fields, the
    // ones ending in 429, so both sets must be filled in. It adds 65 columns, making 110.
    r.literal(QStringLiteral("0000|"))
        .literal(nu.QtdeAutomaticaPorcao429 ? QStringLiteral("1") : QStringLiteral("0"))
        .n(nu.QtdePorcEmb429, 3, "as porções por embalagem")
        .n(nu.QtdePorcao429, 3, "a porção")
        .literal(QString::number(int(nu.UndPorcao429)))
        .n(nu.PartIntMedidaCaseira429, 2, "a parte inteira da medida caseira")
        .literal(QString::number(int(nu.PartDecMedidaCaseira429)))
        .literal(codigo2(int(nu.MedCaseira429)))
        .n(nu.ValorEnergetico429, 4, "o valor energético")
        .v(nu.Carboidrato429, 4, 1, "o carboidrato")
        .v(nu.AcucaresTotais429, 3, 1, "os açúcares totais")
        .v(nu.AcucaresAdicionados429, 3, 1, "os açúcares adicionados")
        .v(nu.Proteinas429, 3, 1, "as proteínas")
        .v(nu.GordurasTotais429, 3, 1, "as gorduras totais")
        .v(nu.GordurasSaturadas429, 3, 1, "as gorduras saturadas")
        .v(nu.GordurasTrans429, 3, 1, "as gorduras trans")
        .v(nu.FibraAlimentar429, 3, 1, "a fibra alimentar")
        .v(nu.Sodio429, 5, 1, "o sódio")
        .n(nu.AltoAcucar429, 1, "o alto em açúcar")
        .n(nu.AltoGordura429, 1, "o alto em gordura")
        .n(nu.AltoSodio429, 1, "o alto em sódio")
        .v(nu.Lactose429, 5, 1, "a lactose")
        .v(nu.Galactose429, 5, 1, "a galactose");
    if (v.mgv7) {
        // The flag is just one more digit: lactose and galactose are written above whatever its
        // value. The four extended values, 20 columns, appear only when asked for, so MGV7 lines
        // may be 111 or 131 columns long within one list.
        r.n(nu.ImprimeLactoseGalactose, 1, "o imprime lactose e galactose");
        if (nu.ImprimeCamposEstendido)
            r.v(nu.AcucaresAdicionadosEstendido429, 5, 1, "os açúcares adicionados")
                .v(nu.AcucaresTotaisEstendido429, 5, 1, "os açúcares totais")
                .v(nu.GordurasTotaisEstendido429, 5, 1, "as gorduras totais")
                .v(nu.ProteinasEstendido429, 5, 1, "as proteínas");
    }
    return r.texto();
}

} // namespace

// Takes each product once, writing its item record and then the records it refers to, and handles
// the operators after the products. Records that several products may share go through anexaUnico,
// so one supplier used by ten products gives one line if its data is equal in all ten; the same
// code with different data gives separate lines.
void GerarToledoMGV(TZUDaCargaBal& carga, Listas& listas)
{
    const Variante v = variante(carga.Modelo);
    TZUDaCargaBalItens& produtos = carga.Produtos();
    const int total = produtos.Count();
    // Headings and keys are gathered apart because products come in any keyboard order, while the
    // final list has all headings first.
    QStringList cabecalhos;
    QStringList teclas;
    for (int i = 0; i < total; ++i) {
        TZUDaCargaBalItem& it = produtos.Items(i);
        const QString dono = donoProduto(it);
        // The plain layout carries the recipe text, 250 columns of it, in the item record itself.
        // The continue skips all the companion records, so progress has to be reported here too.
        if (v.toledo) {
            listas.itens.append(Registro(dono)
                                    .n(it.Setor.Codigo, 2, "o departamento")
                                    .n(it.ModeloEtiqueta, 2, "o modelo de etiqueta")
                                    .literal(tipoToledo(it.Tipo))
                                    .n(it.Codigo, 6, "o código")
                                    .v(it.ValorVenda, 6, 2, "o preço")
                                    .n(it.Validade, 3, "a validade")
                                    .t(it.Descricao, 50)
                                    .t(it.InformacaoExtra.Receita, 250)
                                    .texto());
            progressoProduto(carga, it, i, total);
            continue;
        }
        // This one value goes into the text record and must match the recipe field of the item
        // record. In Ver1 it is the product code: product 123 points to text 123, and two products
        // with the same recipe get a text each.
        const int receita = v.ver1 ? it.Codigo : it.CodigoReceita(v.modeloReceita);
        Registro item(dono);
        cabecaMgv(item, it);
        if (v.ver1) {
            // The nutrition code has 4 digits here but 6 in the nutrition record, so a code above
            // 9999 is refused in this layout.
            item.n(it.Codigo, 6, "o código")
                .literal(QStringLiteral("000"))
                .n(it.Nutricional.Codigo, 4, "o código da informação nutricional")
                .n(it.ImpValidade, 1, "o imprime validade")
                .n(it.ImpEmbalagem, 1, "o imprime embalagem")
                .n(it.CodigoFornecedor, 4, "o código do fornecedor")
                .l(it.Lote, 12)
                .literal(QStringLiteral("00000000000" "0" "00"));
        } else {
            item.n(receita, 6, "o código da receita")
                .literal(QStringLiteral("0000"))
                .n(it.Nutricional.Codigo, 6, "o código da informação nutricional")
                .n(it.ImpValidade, 1, "o imprime validade")
                .n(it.ImpEmbalagem, 1, "o imprime embalagem")
                .n(it.CodigoFornecedor, 4, "o código do fornecedor")
                .l(it.Lote, 12)
                .literal(QStringLiteral("00000000000" "0" "0000"))
                .n(it.CodigoTara, 4, "o código da tara")
                .n(it.CodigoFracionador, 4, "o código do fracionador");
            // Eight zeros stand where the two 4-digit codes would be, which keeps the conservation
            // code and the supplier's EAN-13 in the same columns for every layout of this branch.
            if (v.mgv5)
                item.literal(QStringLiteral("00000000"));
            else
                item.n(it.CodigoExtra1, 4, "o código do campo extra 1").n(it.CodigoExtra2, 4, "o código do campo extra 2");
            item.n(it.CodigoConservacao, 4, "o código da conservação").l(it.EAN13Fornecedor, 12);
        }
        listas.itens.append(item.texto());

        // A key of zero or less means the product is on no keyboard. Key records are appended
        // without a check for repeats, so two products set to the same key both get a line.
        if (v.teclado && it.Teclado.Tecla > 0) {
            const TZudaCargaBalTeclado& k = it.Teclado;
            teclas.append(Registro(dono)
                              .n(k.Codigo_Teclado, 2, "o teclado")
                              .n(k.Pagina_Teclado, 1, "a página do teclado")
                              .n(k.Tecla, 2, "a tecla")
                              .n(it.Codigo, 6, "o código")
                              .literal(QStringLiteral("0"))
                              .t(it.Descricao, 24)
                              .branco(255)
                              .texto());
            // The text depends on the keyboard number alone, the owner serving just for refusals,
            // so thirty products on keyboard 1 leave a single heading, "TECLADO 1".
            if (v.cabecalhos)
                anexaUnico(cabecalhos, Registro(dono)
                                           .literal(QStringLiteral("OBS"))
                                           .n(k.Codigo_Teclado, 2, "o teclado")
                                           .t(QStringLiteral("TECLADO ") + QString::number(k.Codigo_Teclado), 100)
                                           .texto());
        }
        const TZUDaCargaBalInformacaoExtra& x = it.InformacaoExtra;
        // As with the other shared records, the whole line is compared: products with the same
        // recipe code, note and text share one line. Texts of one or two characters are skipped.
        if (x.Receita.size() > 2)
            anexaUnico(listas.textos, Registro(dono).n(receita, 6, "o código da receita").t(x.Observacao, 100).t(x.Receita, 840).texto());
        if (it.Nutricional.Codigo > 0)
            anexaUnico(listas.nutricao, nutricao(it, v, dono));
        if (it.Tara.Codigo > 0) {
            const TZUDaCargaBalTaras& t = it.Tara;
            Registro r(dono);
            if (v.tara38) {
                r.literal(QStringLiteral("N")).n(t.Codigo, 4, "o código da tara").n(t.TipoTara, 1, "o tipo da tara").v(t.Valor, 6, 3, "a tara");
                // Only type 1 has a maximum. The other types get six zeros in its place, so the
                // description starts at the same column.
                if (t.TipoTara == 1)
                    r.v(t.ValorMaximoTara, 6, 3, "a tara máxima");
                else
                    r.literal(QStringLiteral("000000"));
            } else {
                r.n(t.Codigo, 4, "o código da tara").v(t.Valor, 6, 3, "a tara");
            }
            // The description closes both forms of the record, which is why it is added after the
            // branches meet.
            anexaUnico(listas.taras, r.t(t.Descricao, 20).texto());
        }
        if (it.Fornecedor.Codigo > 0) {
            const TZUDaCargaBalFornecedor& f = it.Fornecedor;
            anexaUnico(listas.fornecedores, Registro(dono)
                                                .n(f.Codigo, 4, "o código do fornecedor")
                                                .t(f.Observacao, 100)
                                                .t(f.Descricao1, 56)
                                                .t(f.Descricao2, 56)
                                                .t(f.Descricao3, 56)
                                                .t(f.Descricao4, 56)
                                                .t(f.Descricao5, 56)
                                                .texto());
        }
        // Serves fractioners and conservation alike, 4 + 100 + 3 × 56 = 272 columns, so
        // Conservacao must be usable as a TZUDaCargaBalFracionador. The second argument just names
        // the code field in a refusal.
        const auto tresLinhas = [&dono](const TZUDaCargaBalFracionador& f, const char* campo) {
            return Registro(dono).n(f.Codigo, 4, campo).t(f.Observacao, 100).t(f.Descricao1, 56).t(f.Descricao2, 56).t(f.Descricao3, 56).texto();
        };
        if (it.Fracionador.Codigo > 0)
            anexaUnico(listas.fracionadores, tresLinhas(it.Fracionador, "o código do fracionador"));
        if (it.Conservacao.Codigo > 0)
            anexaUnico(listas.conservacao, tresLinhas(it.Conservacao, "o código da conservação"));
        if (v.extras) {
            // Same widths as the supplier record, 384 columns, but read from the Linha fields,
            // with one lambda for both extra fields.
            const auto cincoLinhas = [&dono](const TZUDaCargaBalExtra1& e, const char* campo) {
                return Registro(dono)
                    .n(e.Codigo, 4, campo)
                    .t(e.Observacao, 100)
                    .t(e.Linha1, 56)
                    .t(e.Linha2, 56)
                    .t(e.Linha3, 56)
                    .t(e.Linha4, 56)
                    .t(e.Linha5, 56)
                    .texto();
            };
            if (it.Extra1.Codigo > 0)
                anexaUnico(listas.extra1, cincoLinhas(it.Extra1, "o código do campo extra 1"));
            if (it.Extra2.Codigo > 0)
                anexaUnico(listas.extra2, cincoLinhas(it.Extra2, "o código do campo extra 2"));
        }
        // The department is written from its code, not its description: a description with code 0
        // gives no record.
        if (it.Setor.Codigo > 0)
            anexaUnico(listas.setores, Registro(dono).n(it.Setor.Codigo, 2, "o departamento").t(it.Setor.Descricao, 40).texto());
        progressoProduto(carga, it, i, total);
    }
    // Assigned, not appended, so whatever the list held before is replaced. Layouts without key
    // records end up with an empty list.
    listas.teclado = cabecalhos + teclas;

    if (!v.operadores)
        return;
    TZUDaCargaBalOperadores& operadores = carga.Operadores();
    for (int i = 0; i < operadores.Count(); ++i) {
        const TZUDaCargaBalOperador& o = operadores.Items(i);
        // Built from text without Registro, so the number checks do not apply. Tipo, Bloqueado and
        // Logoff go in as they are and must already have their right width. The full name is cut
        // at a word first and then filled to 40 columns.
        QString linha = CompletarEsquerda(o.Codigo, 3) + CompletarDireita(PrimeiraPalavra(o.Nome), 12) + o.Tipo + o.Bloqueado
            + CompletarEsquerda(o.Senha, 4) + o.Logoff + CompletarEsquerda(o.MinutosLogoff, 3)
            + CompletarDireita(CortarNaPalavra(o.NomeCompleto, 40), 40);
        // The bar code comes last, so the MGV6 line is the MGV7 line without its final 40 columns.
        if (v.mgv7)
            linha += CompletarDireita(o.CodigoBarras, 40);
        listas.operadores.append(linha);
        // The callback is optional. Passing both texts in one arg call fills the two places at
        // once, so a name containing "%1" is not replaced in turn.
        if (carga.OnProgresso)
            carga.OnProgresso(QStringLiteral("Gerando operador %1 %2").arg(o.Codigo, o.Nome), i, operadores.Count());
    }
}

} // namespace kiv::devices::carga
