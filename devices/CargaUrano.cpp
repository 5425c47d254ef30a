// Urano: the framed records of Urano and Urano S (record type, STX, fields, checksum, ETX) and the
// plain files of Urano URF32.
#include "devices/CargaBalEscrita.h"

namespace kiv::devices::carga {

namespace {

const QChar STX(0x02);
const QChar ETX(0x03);

// Unit items and EAN-13 unit items are written alike: "U" in the Urano records, "6" in the URF32
// file. Any other sale type gets "P" or "0".
bool porUnidade(TZUDaCargaBalTipoVenda tipo)
{
    return tipo == TZUDaCargaBalTipoVenda::tpvUnidade || tipo == TZUDaCargaBalTipoVenda::tpvEAN13Und;
}

// The sum of the characters' codes in hexadecimal, at least four digits.
QString SomaCaracteres(const QString& texto, bool maiusculas)
{
    qint64 soma = 0;
    for (const QChar c : texto)
        soma += c.unicode();
    // The width of 4 is a minimum, not a limit: "AB" adds up to 65 + 66 = 131 and gives "0083",
    // while a sum above FFFF would take a fifth digit and lengthen the record.
    const QString hex = QStringLiteral("%1").arg(soma, 4, 16, QLatin1Char('0'));
    return maiusculas ? hex.toUpper() : hex.toLower();
}

// "000000,00": six whole digits and two decimals, with the comma these scales read.
void preco(Registro& r, const Decimal& valor)
{
    const Decimal p = valor.round(2, platform::RoundingMode::HalfUp);
    QString texto = p.abs().toFixed(2, QLatin1Char(','));
    // The zeros go in before the sign, so 12.5 becomes "000012,50", while a negative price comes
    // to at least ten characters and ends in naoCabe. The highest price that fits is 999999,99.
    texto = texto.rightJustified(9, QLatin1Char('0'));
    if (p.isNegative())
        texto.prepend(QLatin1Char('-'));
    if (texto.size() > 9)
        r.naoCabe("o preço", p.toFixed(2, QLatin1Char(',')), 9);
    r.literal(texto);
}

// Code, kind, description, price, shelf life and "D": positions 3 to 42 of the Urano item record.
QString meioUrano(const TZUDaCargaBalItem& it, const QString& dono)
{
    // The widths 5 + 1 + 20 + 9 + 4 + 1 make 40 characters. With the record type and STX in front
    // they fill positions 3 to 42, so changing one width moves all that follows it.
    Registro r(dono);
    r.n(it.Codigo, 5, "o código").literal(porUnidade(it.Tipo) ? QStringLiteral("U") : QStringLiteral("P")).t(it.Descricao, 20);
    preco(r, it.ValorVenda);
    r.n(it.Validade, 4, "a validade").literal(QStringLiteral("D"));
    return r.texto();
}

// The sum covers the whole text passed in, record type and STX included, and leaves out just the
// ETX added after it. A type 10 record therefore starts its sum at 10 + 2 = 12.
QString comSoma(const QString& registro)
{
    return registro + SomaCaracteres(registro, true) + ETX;
}

// Record 11 goes out for an item with a portion above zero, record 12 for one with a recipe.
// Record 12 carries the 209 blanks just when no record 11 was written, so its recipe then starts
// 209 positions later.
void nutricaoEReceita(const TZUDaCargaBalItem& it, const QString& meio, Listas& listas)
{
    const bool temPorcao = it.Nutricional.Qtd > 0;
    const QString brancos(209, QLatin1Char(' '));
    if (temPorcao)
        listas.itens.append(comSoma(QChar(11) + STX + meio + brancos));
    if (!it.InformacaoExtra.Receita.isEmpty())
        listas.itens.append(comSoma(QChar(12) + STX + meio + (temPorcao ? QString() : brancos)
                                    + CompletarDireita(it.InformacaoExtra.Receita, 615)));
}

QString precoURF32(const Decimal& valor, const QString& dono)
{
    // "###,###,##0.00" with the full stops turned into commas: the same text whatever the settings.
    const Decimal p = valor.round(2, platform::RoundingMode::HalfUp);
    const QString fixo = p.abs().toFixed(2, QLatin1Char(','));
    QString inteira = fixo.left(fixo.size() - 3);
    // Working from the right keeps the positions still to be visited valid after an insertion, and
    // stopping above 0 avoids a leading comma. 1234.5 gives "1,234,50"; the nine characters are
    // full at "99,999,99", and 100000 goes to naoCabe.
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, QLatin1Char(','));
    QString texto = inteira + fixo.right(3);
    if (p.isNegative())
        texto.prepend(QLatin1Char('-'));
    if (texto.size() > 9)
        Registro(dono).naoCabe("o preço", p.toFixed(2, QLatin1Char(',')), 9);
    return CompletarEsquerda(texto, 9, QLatin1Char(' '));
}

} // namespace

void GerarUrano(TZUDaCargaBal& carga, Listas& listas)
{
    TZUDaCargaBalItens& produtos = carga.Produtos();
    const int total = produtos.Count();
    for (int i = 0; i < total; ++i) {
        const TZUDaCargaBalItem& it = produtos.Items(i);
        const QString meio = meioUrano(it, donoProduto(it));
        // One meio serves all the records of an item, so its records 10, 11 and 12 agree in code,
        // price and shelf life.
        listas.itens.append(comSoma(QChar(10) + STX + meio));
        nutricaoEReceita(it, meio, listas);
        progressoProduto(carga, it, i, total);
    }
}

void GerarUranoS(TZUDaCargaBal& carga, Listas& listas)
{
    TZUDaCargaBalItens& produtos = carga.Produtos();
    const int total = produtos.Count();
    for (int i = 0; i < total; ++i) {
        const TZUDaCargaBalItem& it = produtos.Items(i);
        const QString dono = donoProduto(it);
        Registro r(dono);
        r.n(it.Codigo, 6, "o código").literal(porUnidade(it.Tipo) ? QStringLiteral("U") : QStringLiteral("P")).t(it.Descricao, 30);
        preco(r, it.ValorVenda);
        r.n(it.Validade, 4, "a validade").literal(QStringLiteral("D")).literal(QString(4, QLatin1Char('0'))).branco(28);
        // The sum leaves the two framing characters out and is written in lower case.
        listas.itens.append(QChar(16) + STX + r.texto() + SomaCaracteres(r.texto(), false) + ETX);
        // Records 11 and 12 keep the Urano layout, with a code of five and a description of 20,
        // although record 16 has six and 30. meioUrano runs even for an item with neither portion
        // nor recipe, so the code passes through the narrower field in any case.
        nutricaoEReceita(it, meioUrano(it, dono), listas);
        progressoProduto(carga, it, i, total);
    }
}

void GerarUranoURF32(TZUDaCargaBal& carga, Listas& listas)
{
    TZUDaCargaBalItens& produtos = carga.Produtos();
    const int total = produtos.Count();
    for (int i = 0; i < total; ++i) {
        const TZUDaCargaBalItem& it = produtos.Items(i);
        const QString dono = donoProduto(it);
        const TZUDaCargaBalNutricional& nu = it.Nutricional;
        listas.itens.append(Registro(dono)
                                .nb(it.Codigo, 6, "o código")
                                .literal(QStringLiteral("*"))
                                .literal(porUnidade(it.Tipo) ? QStringLiteral("6") : QStringLiteral("0"))
                                .t(it.Descricao, 20)
                                .literal(precoURF32(it.ValorVenda, dono))
                                .nb(it.Validade, 5, "a validade")
                                .literal(it.TipoValidade == TZUDaCargaBalTipoValidade::tpvMeses ? QStringLiteral("M") : QStringLiteral("D"))
                                .texto());
        // A nutrition row is written even for an item without a portion; the link appended further
        // down is what depends on the portion.
        listas.nutricao.append(Registro(dono)
                                   .nb(it.Codigo, 5, "o código")
                                   .n(nu.Qtd, 6, "a porção")
                                   .n(nu.ValorEnergetico, 5, "o valor energético")
                                   .v(nu.Carboidrato, 6, 1, "o carboidrato")
                                   .v(nu.Proteina, 6, 1, "a proteína")
                                   .v(nu.GorduraTotal, 6, 1, "a gordura total")
                                   .v(nu.GorduraSaturada, 6, 1, "a gordura saturada")
                                   .v(nu.GorduraTrans, 6, 1, "a gordura trans")
                                   .v(nu.Fibra, 6, 1, "a fibra")
                                   .v(nu.Sodio, 5, 2, "o sódio")
                                   .texto());
        // Joins the item's code as the item row writes it, six wide, to the code as the nutrition
        // row writes it, five wide. These widths must follow the ones used above, or the link no
        // longer matches the rows.
        const QString ligacao = Registro(dono).nb(it.Codigo, 6, "o código").nb(it.Codigo, 5, "o código").texto();
        if (nu.Qtd > 0)
            listas.produtosNutricao.append(ligacao);
        const QString& receita = it.InformacaoExtra.Receita;
        if (receita.size() > 2) {
            const QString registro = Registro(dono).n(it.Codigo, 4, "o código").branco(1).t(receita, 254).texto();
            // The comparison includes the code at the front and ignores case, so one recipe under
            // two codes gives two texts. A repeated record adds neither text nor link.
            if (!listas.textos.contains(registro, Qt::CaseInsensitive)) {
                listas.textos.append(registro);
                listas.produtosReceitas.append(ligacao);
            }
        }
        progressoProduto(carga, it, i, total);
    }
}

} // namespace kiv::devices::carga
