/*
 * Turns typed text into a checked decimal value, or into a message for the user. leValor reads the
 * text with leNumero and passes the number to checaValor, which applies the rule of its kind from
 * one fixed table. A value that is already a number can go straight to checaValor. precisaoColuna
 * reads a column's real size from the database, in the form both accept in place of the rule's own
 * precision.
 */
#include "shell/Valores.h"

#include "platform/db/Connection.h"
#include "platform/decimal/ShopNumber.h"

namespace kiv::shell {

namespace {

QString dinheiro(const Decimal& v) { return v.format(u"#,##0.00"); }

} // namespace

LeituraNumero leNumero(QStringView entrada, bool aceitaSinal)
{
    platform::ShopNumber lido = platform::readShopNumber(entrada, aceitaSinal);
    return {lido.value, std::move(lido.reason)};
}

// The precision pair is digits before the separator, then decimal places: numeric(15,2) leaves 15
// - 2 = 13, hence {13, 2}. The table is built once and lives on, so references to its rows stay
// valid.
const QList<RegraValor>& regrasValor()
{
    // The precision of the columns the kinds are stored in: amounts numeric(15,2), quantities and
    // prices numeric(15,4), rates numeric(9,4).
    static const QList<RegraValor> regras{
        {TipoValor::Quantidade, "quantidade", false, false, std::nullopt, false, {11, 4}},
        {TipoValor::QuantidadeDevolucao, "quantidade de devolução ou correção", true, false, std::nullopt, false, {11, 4}},
        {TipoValor::QuantidadeContada, "quantidade contada", false, true, std::nullopt, false, {11, 4}},
        {TipoValor::PrecoUnitario, "preço unitário", false, true, std::nullopt, false, {11, 4}},
        {TipoValor::ValorTitulo, "valor do título", false, false, std::nullopt, false, {13, 2}},
        {TipoValor::Valor, "valor", false, true, std::nullopt, false, {13, 2}},
        {TipoValor::DescontoPercentual, "desconto em %", false, true, Decimal(100), false, {5, 4}},
        {TipoValor::DescontoValor, "desconto em valor", false, true, std::nullopt, true, {13, 2}},
        {TipoValor::Vale, "vale", false, true, std::nullopt, true, {13, 2}},
    };
    return regras;
}

const RegraValor& regraValor(TipoValor tipo)
{
    for (const RegraValor& r : regrasValor())
        if (r.tipo == tipo)
            return r;
    // A kind without a row gets the first rule, which refuses both negative numbers and zero.
    return regrasValor().first();
}

// Returns the first failure only, testing sign, zero, upper limit and then precision. No result
// means the value is accepted.
std::optional<QString> checaValor(TipoValor tipo, const QString& campo, const Decimal& valor,
                                  const std::optional<Decimal>& limite, const std::optional<Precisao>& precisao)
{
    const RegraValor& r = regraValor(tipo);
    if (valor.isNegative() && !r.aceitaNegativo)
        return QStringLiteral("O campo %1 não pode ser negativo.").arg(campo);
    if (valor.isZero() && !r.aceitaZero)
        return r.aceitaNegativo ? QStringLiteral("O campo %1 não pode ser zero.").arg(campo)
                                : QStringLiteral("O campo %1 precisa ser maior que zero.").arg(campo);
    // The limit itself is allowed: a discount of 100 passes and 100,01 does not.
    if (r.maximo && valor > *r.maximo)
        return QStringLiteral("O campo %1 não pode passar de %2%.").arg(campo, r.maximo->toString(QLatin1Char(',')));
    // Only kinds marked for it use the caller's limit; for the others it is ignored, and without a
    // limit nothing is compared.
    if (r.maximoDoChamador && limite && valor > *limite)
        return tipo == TipoValor::Vale
                   ? QStringLiteral("O campo %1 não pode passar do valor do vale (%2).").arg(campo, dinheiro(*limite))
                   : QStringLiteral("O campo %1 não pode passar de %2.").arg(campo, dinheiro(*limite));
    const Precisao p = precisao.value_or(r.precisao);
    // Drops trailing zeros, so 1,5000 counts as one decimal place and fits a column with two.
    const Decimal n = valor.normalized();
    if (n.scale() > p.casas)
        return p.casas == 0 ? QStringLiteral("O campo %1 não aceita casas decimais.").arg(campo)
                            : QStringLiteral("O campo %1 aceita no máximo %2 casas decimais.").arg(campo).arg(p.casas);
    // The digits before the separator: the coefficient's digits less its places.
    const QString inteiros = n.abs().truncate(0).normalized().toString();
    // The sign is already gone, so -1234,5 counts as four digits. A lone zero counts as none,
    // which lets 0,5 fit a column with no digits before the separator.
    const int quantos = inteiros == u"0" ? 0 : int(inteiros.size());
    if (quantos > p.inteiros)
        return QStringLiteral("O campo %1 aceita no máximo %2 dígitos antes da vírgula.").arg(campo).arg(p.inteiros);
    return std::nullopt;
}

ValorLido leValor(TipoValor tipo, const QString& campo, QStringView texto, const std::optional<Decimal>& limite,
                  const std::optional<Precisao>& precisao)
{
    const RegraValor& r = regraValor(tipo);
    const LeituraNumero l = leNumero(texto, r.aceitaNegativo);
    if (!l.ok()) {
        // The blank and negative cases are picked out first, to give a clearer message than the
        // reader's general reason.
        if (texto.trimmed().isEmpty())
            return {std::nullopt, QStringLiteral("O campo %1 é obrigatório.").arg(campo)};
        if (texto.trimmed().startsWith(u'-') && !r.aceitaNegativo)
            return {std::nullopt, QStringLiteral("O campo %1 não pode ser negativo.").arg(campo)};
        return {std::nullopt, QStringLiteral("O campo %1: %2").arg(campo, l.motivo)};
    }
    if (auto m = checaValor(tipo, campo, *l.valor, limite, precisao))
        return {std::nullopt, *m};
    return {l.valor, {}};
}

// Gives nothing for a column that is absent, not numeric or without a declared precision, and
// checaValor then uses the rule's. Names must match the catalogue exactly, including case.
std::optional<Precisao> precisaoColuna(platform::db::Connection& c, const QString& tabela, const QString& coluna)
{
    const auto r = c.exec(QStringLiteral("select numeric_precision, numeric_scale from information_schema.columns"
                                         " where table_schema = current_schema() and table_name = :t and column_name = :c"
                                         " and data_type = 'numeric' and numeric_precision is not null"),
                          {{QStringLiteral("t"), tabela}, {QStringLiteral("c"), coluna}}, platform::db::Repeat::IfSafe);
    if (r.rows() == 0)
        return std::nullopt;
    const int digitos = r.text(0, 0).toInt();
    const int casas = r.text(0, 1).toInt();
    // The catalogue counts all digits together, so numeric(15,4) becomes 15 - 4 = 11 before the
    // separator and 4 after.
    return Precisao{digitos - casas, casas};
}

} // namespace kiv::shell
