/*
 * Holds the rules a stock sheet passes before it is saved, as functions that touch no database.
 * One table, kCampos, gives each numeric box its caption, type, sign rule and size. leCampoFicha
 * applies it to typed text, and confereValoresFicha applies it again, more strictly on sign, to
 * the values about to be written. verificaFichaEstoque then covers the rules that join several
 * fields, and datasAtualizacao tells which price dates to stamp. The photo name and the quote text
 * are built here too.
 */
#include "registers/produtos/FichaEstoque.h"

#include "registers/produtos/PrecosEstoque.h"

#include <QFileInfo>

namespace kiv::registers::produtos {

namespace {

// One numeric box of the sheet. sinal and sinalNaCaixa differ in when a minus is accepted: sinal
// both while typing and at the save, sinalNaCaixa only while typing.
struct CampoFicha {
    const char* coluna;
    const char* rotulo;   // the box's caption
    shell::TipoValor tipo;
    bool sinal;           // either sign: bounded by its size only
    shell::Precisao precisao;
    bool sinalNaCaixa = false;   // typed negative, the box's own rule makes it 0 before the save
};

// numeric(15,4) quantities and prices, numeric(9,4) rates.
constexpr shell::Precisao kQuinze{11, 4};
// The pair is digits before and after the decimal point, so {5, 4} fits numeric(9,4) as {11, 4}
// fits numeric(15,4).
constexpr shell::Precisao kNove{5, 4};
// The row order matters: confereValoresFicha reports the first failure in this order, and
// colunasNumericasFicha returns the columns in it. A new numeric column needs a row here, or it is
// read without bounds and skipped at the save.
const CampoFicha kCampos[] = {
    {"preco_custo", "Custo Real", shell::TipoValor::PrecoUnitario, false, kQuinze},
    {"custo_medio", "Custo Med.", shell::TipoValor::PrecoUnitario, false, kQuinze},
    {"preco_varejo", "Pr.varejo", shell::TipoValor::PrecoUnitario, false, kQuinze},
    {"markup_varejo", "Markup Varejo", shell::TipoValor::Valor, true, kNove},
    {"preco_atacado", "Pr.Atacado", shell::TipoValor::PrecoUnitario, false, kQuinze},
    {"markup_atacado", "Markup Atacado", shell::TipoValor::Valor, true, kNove},
    {"desconto_varejo", "Desconto Varejo", shell::TipoValor::DescontoPercentual, false, kNove, true},
    {"desconto_atacado", "Desconto Atacado", shell::TipoValor::DescontoPercentual, false, kNove, true},
    {"estoque_oferta", "Estoque Oferta", shell::TipoValor::QuantidadeContada, false, kQuinze},
    {"qtde_desconto", "Qtd Desconto", shell::TipoValor::QuantidadeContada, false, kQuinze},
    {"desconto_varejo_max", "Desconto Máximo Varejo", shell::TipoValor::DescontoPercentual, false, kNove},
    {"desconto_atacado_max", "Desconto Máximo Atacado", shell::TipoValor::DescontoPercentual, false, kNove},
    {"preco_site", "Preço Site", shell::TipoValor::PrecoUnitario, false, kQuinze},
    {"markup_site", "Markup Site", shell::TipoValor::Valor, true, kNove},
    {"desconto_site", "Desconto Site", shell::TipoValor::DescontoPercentual, false, kNove},
    {"estoque", "Estoque", shell::TipoValor::QuantidadeContada, true, kQuinze},
    {"est_minimo", "Est. Mínimo", shell::TipoValor::QuantidadeContada, false, kQuinze},
    {"ponto_reposicao", "Min. Repor", shell::TipoValor::QuantidadeContada, false, kQuinze},
};

// Finds a column's rule without regard to case. The pointer leads into the static table, so it
// stays valid; null means the sheet has no rule for that column.
const CampoFicha* campoFicha(const QString& coluna)
{
    for (const auto& c : kCampos)
        if (coluna.compare(QLatin1String(c.coluna), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Runs the shared value check and returns its message, or nothing when the value passes. naCaixa
// is true only while text is being read from a box, which is what lets a default discount be
// negative there and not at the save.
std::optional<QString> confere(const CampoFicha& c, const Decimal& valor, bool naCaixa = false)
{
    // Where a sign is allowed, the absolute value is checked, so only the size counts: a markup of
    // -12.5 is tested as 12.5. Elsewhere the value keeps its sign for the check to judge.
    const bool sinal = c.sinal || (naCaixa && c.sinalNaCaixa);
    return shell::checaValor(c.tipo, QString::fromUtf8(c.rotulo), sinal ? valor.abs() : valor, std::nullopt, c.precisao);
}

} // namespace

// Returns either a value or a message naming the box. The text goes through three stages: empty,
// readable as a number, and within the bounds of its column.
shell::ValorLido leCampoFicha(const QString& coluna, QStringView texto)
{
    if (texto.trimmed().isEmpty())
        return {Decimal(), {}};
    const CampoFicha* c = campoFicha(coluna);
    // An unknown column accepts a minus, since there is no rule to forbid it, and its own name
    // then serves as the caption.
    const shell::LeituraNumero l = shell::leNumero(texto, !c || c->sinal || c->sinalNaCaixa);
    const QString rotulo = c ? QString::fromUtf8(c->rotulo) : coluna;
    if (!l.ok()) {
        // Reading again with the minus allowed separates the two failures: "-5" in Custo Real
        // succeeds this time, so the sign was the problem; text that fails twice gets the reader's
        // own reason.
        if (shell::leNumero(texto, true).ok())
            return {std::nullopt, QStringLiteral("O campo %1 não pode ser negativo.").arg(rotulo)};
        return {std::nullopt, QStringLiteral("O campo %1: %2").arg(rotulo, l.motivo)};
    }
    if (c)
        if (auto m = confere(*c, *l.valor, true))
            return {std::nullopt, *m};
    return {l.valor, {}};
}

// Takes the fields in table order, not in the order of the list, so the same sheet gives the same
// first alert however the caller collected the values. Columns missing from the list are not
// checked. Names are compared exactly here, so pass them spelled as colunasNumericasFicha gives
// them.
std::optional<RecusaFicha> confereValoresFicha(const QList<std::pair<QString, Decimal>>& valores)
{
    for (const auto& c : kCampos)
        for (const auto& [coluna, valor] : valores)
            if (coluna == QLatin1String(c.coluna))
                if (auto m = confere(c, valor))
                    return RecusaFicha{QStringLiteral("Alerta"), *m, coluna};
    return std::nullopt;
}

QStringList colunasNumericasFicha()
{
    QStringList out;
    for (const auto& c : kCampos)
        out << QString::fromLatin1(c.coluna);
    return out;
}

// Works only on what it is given: whether the brand is already registered is looked up by the
// caller beforehand. The returned field name tells the caller where to put the focus.
std::optional<RecusaFicha> verificaFichaEstoque(const FichaEstoque& f, bool marcaJaCadastrada)
{
    const QString alerta = QStringLiteral("Alerta");
    if (f.tipoProduto == QStringLiteral("COMBUSTÍVEL") && f.idAnp == 0)
        return RecusaFicha{alerta, QStringLiteral("Código da ANP obrigatório"), QStringLiteral("id_anp")};
    if (marcaJaCadastrada)
        return RecusaFicha{alerta, QStringLiteral("Esta marca já está cadastrada para este produto"),
                           QStringLiteral("codigo_marca")};
    // Only the value "NAO" triggers this test, and podeInativar decides from the quantity on hand.
    if (f.ativo == QLatin1String("NAO") && !podeInativar(f.estoque))
        return RecusaFicha{alerta,
                           QStringLiteral("Produto com estoque não pode ser inativado, faça um acerto manual de estoque"),
                           QStringLiteral("ativo")};
    // a maximum of 0 means none is set and is never compared
    if (!f.descontoVarejoMax.isZero() && f.descontoVarejoMax <= f.descontoVarejo)
        return RecusaFicha{QStringLiteral("Erro"),
                           QStringLiteral("Valor do desconto varejo máximo deve ser maior que o desconto padrão"),
                           QStringLiteral("desconto_varejo_max")};
    // Equal counts as a refusal: with a default of 10, a maximum of 10 is refused and 10.5 passes.
    if (!f.descontoAtacadoMax.isZero() && f.descontoAtacadoMax <= f.descontoAtacado)
        return RecusaFicha{QStringLiteral("Erro"),
                           QStringLiteral("Valor do desconto atacado máximo deve ser maior que o desconto padrão"),
                           QStringLiteral("desconto_atacado_max")};
    return std::nullopt;
}

// A date left unset means the price did not change, and the caller should leave the stored date
// alone.
DatasAtualizacao datasAtualizacao(const std::optional<PrecosFicha>& gravado, const PrecosFicha& novo,
                                  const QDate& hoje)
{
    DatasAtualizacao d;
    // The test for a missing stored row must come first in each condition, because it keeps the
    // comparison from reading an empty optional.
    if (!gravado || gravado->precoCusto != novo.precoCusto)
        d.atualizadoc = hoje;
    if (!gravado || gravado->precoVarejo != novo.precoVarejo)
        d.atualizadov = hoje;
    if (!gravado || gravado->precoAtacado != novo.precoAtacado)
        d.atualizadoa = hoje;
    if (!gravado || gravado->precoSite != novo.precoSite)
        d.atualizados = hoje;
    return d;
}

// The time stamp goes down to the millisecond and is followed directly by the product number, so
// two products photographed at the same instant still differ. suffix() takes only what follows the
// last dot: product 42 with "frente.nova.jpg" gives a name ending in "42.JPG".
QString nomeFotoProduto(const QDateTime& agora, int idProduto, const QString& arquivoOrigem)
{
    return agora.toString(QStringLiteral("ddMMyyHHmmsszzz")) + QString::number(idProduto) + QLatin1Char('.')
         + QFileInfo(arquivoOrigem).suffix().toUpper();
}

QString cotacao(const QString& descricao, const QString& codigoProduto, const QString& marca,
                const Decimal& precoVarejo, bool temSimilares)
{
    const QString fim = QStringLiteral("\r\n");
    QString t = QStringLiteral("--- Cotação ---") + fim + QStringLiteral("Descrição: ") + descricao + fim
              + QStringLiteral("Código: ") + codigoProduto + fim + QStringLiteral("Marca: ") + marca + fim
              + QStringLiteral("Preço: R$") + precoVarejo.format(u"#,##0.00") + fim;
    // With similar items the text stays open at the end, so the caller can add them below.
    if (!temSimilares)
        t += QStringLiteral("--------------") + fim;
    return t;
}

} // namespace kiv::registers::produtos
