#include "shell/Valores.h"

#include "platform/db/Connection.h"

namespace kiv::shell {

namespace {

QString naoNumero(QStringView texto)
{
    return QStringLiteral("\"%1\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares.")
        .arg(texto.left(30));
}

bool digitos(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "1.234.567": a first group of one to three digits (not a lone leading zero), then groups of three.
bool milhares(QStringView s)
{
    const auto grupos = s.split(u'.');
    if (grupos.size() < 2 || grupos.first().isEmpty() || grupos.first().size() > 3 || !digitos(grupos.first())
        || grupos.first().startsWith(u'0'))
        return false;
    for (qsizetype i = 1; i < grupos.size(); ++i)
        if (grupos[i].size() != 3 || !digitos(grupos[i]))
            return false;
    return true;
}

QString semPontos(QStringView s)
{
    QString r = s.toString();
    r.remove(u'.');
    return r;
}

QString dinheiro(const Decimal& v) { return v.format(u"#,##0.00"); }

} // namespace

LeituraNumero leNumero(QStringView entrada, bool aceitaSinal)
{
    const QStringView texto = entrada.trimmed();
    if (texto.isEmpty())
        return {std::nullopt, QStringLiteral("Informe um número.")};
    QStringView resto = texto;
    bool negativo = false;
    if (resto.startsWith(u'-') || resto.startsWith(u'+')) {
        if (!aceitaSinal)
            return {std::nullopt, resto.startsWith(u'-') ? QStringLiteral("O número não pode ser negativo.")
                                                         : QStringLiteral("O número não leva sinal.")};
        negativo = resto.startsWith(u'-');
        resto = resto.mid(1).trimmed();
    }
    if (resto.isEmpty())
        return {std::nullopt, naoNumero(texto)};
    for (QChar c : resto)
        if (!((c >= u'0' && c <= u'9') || c == u',' || c == u'.'))
            return {std::nullopt, naoNumero(texto)};

    QString inteiro;
    QString fracao;
    const qsizetype virgula = resto.indexOf(u',');
    if (virgula >= 0) {
        if (resto.indexOf(u',', virgula + 1) >= 0)
            return {std::nullopt, naoNumero(texto)};
        const QStringView antes = resto.left(virgula);
        const QStringView depois = resto.mid(virgula + 1);
        if (!digitos(depois) || (antes.isEmpty() && depois.isEmpty()))
            return {std::nullopt, naoNumero(texto)};
        if (antes.contains(u'.') && !milhares(antes))
            return {std::nullopt, naoNumero(texto)};
        inteiro = semPontos(antes);
        fracao = depois.toString();
    } else if (!resto.contains(u'.')) {
        inteiro = resto.toString();
    } else if (milhares(resto)) {
        inteiro = semPontos(resto);
    } else if (resto.count(u'.') == 1) {
        // typed on a numeric keypad: "10.50" is ten and a half, never 1.050
        const qsizetype ponto = resto.indexOf(u'.');
        inteiro = resto.left(ponto).toString();
        fracao = resto.mid(ponto + 1).toString();
        if (fracao.isEmpty())
            return {std::nullopt, naoNumero(texto)};
    } else {
        return {std::nullopt, naoNumero(texto)};
    }
    QString canonico = (negativo ? QStringLiteral("-") : QString()) + (inteiro.isEmpty() ? QStringLiteral("0") : inteiro);
    if (!fracao.isEmpty())
        canonico += u'.' + fracao;
    const auto v = Decimal::tryParse(canonico, QLatin1Char('.'));
    if (!v)
        return {std::nullopt, QStringLiteral("O número passa de 28 dígitos.")};
    // A fraction longer than 28 places would be rounded by the parser: refused instead.
    if (fracao.size() > Decimal::kMaxScale)
        return {std::nullopt, naoNumero(texto)};
    return {v, {}};
}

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
    return regrasValor().first();
}

std::optional<QString> checaValor(TipoValor tipo, const QString& campo, const Decimal& valor,
                                  const std::optional<Decimal>& limite, const std::optional<Precisao>& precisao)
{
    const RegraValor& r = regraValor(tipo);
    if (valor.isNegative() && !r.aceitaNegativo)
        return QStringLiteral("O campo %1 não pode ser negativo.").arg(campo);
    if (valor.isZero() && !r.aceitaZero)
        return r.aceitaNegativo ? QStringLiteral("O campo %1 não pode ser zero.").arg(campo)
                                : QStringLiteral("O campo %1 precisa ser maior que zero.").arg(campo);
    if (r.maximo && valor > *r.maximo)
        return QStringLiteral("O campo %1 não pode passar de %2%.").arg(campo, r.maximo->toString(QLatin1Char(',')));
    if (r.maximoDoChamador && limite && valor > *limite)
        return tipo == TipoValor::Vale
                   ? QStringLiteral("O campo %1 não pode passar do valor do vale (%2).").arg(campo, dinheiro(*limite))
                   : QStringLiteral("O campo %1 não pode passar de %2.").arg(campo, dinheiro(*limite));
    const Precisao p = precisao.value_or(r.precisao);
    const Decimal n = valor.normalized();
    if (n.scale() > p.casas)
        return p.casas == 0 ? QStringLiteral("O campo %1 não aceita casas decimais.").arg(campo)
                            : QStringLiteral("O campo %1 aceita no máximo %2 casas decimais.").arg(campo).arg(p.casas);
    // The digits before the separator: the coefficient's digits less its places.
    const QString inteiros = n.abs().truncate(0).normalized().toString();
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
    return Precisao{digitos - casas, casas};
}

} // namespace kiv::shell
