/*
 * Normalises, checks and stores the vehicles and drivers used by the manifest. Each save routine
 * first calls its check, which cleans the record in place and returns the first refusal as a
 * message plus a field name; a refusal with empty text means the record was accepted. Only then
 * does a transaction insert the record when its id is 0, or update the existing row. The plate and
 * code helpers hold the rules the vehicle check applies.
 */
#include "CadastrosMdfe.h"

#include "fiscal/base/TZUDaValidador.h"
#include "platform/db/Connection.h"
#include "shell/Gravacao.h"

#include <QRegularExpression>

namespace kiv::invoicing::mdfe {

using platform::db::Params;

namespace {

// Compared exactly, and the vehicle check does not trim or upper-case the state, so "SP" passes
// while "sp" is refused.
const QStringList kUFs {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                        "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// A whole number of at most `digitos` digits, as the manifest takes tare and capacities.
bool inteiroAte(const QString& texto, int digitos)
{
    // Digits only: an empty text, a sign or a decimal separator is refused, so "-5" and "1.5"
    // fail.
    static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        return false;
    // Leading zeros do not count towards the limit: "0001234" becomes "1234" and fits in 6 digits.
    // The loop keeps the last character, so "000" becomes "0" rather than empty.
    QString s = t;
    while (s.size() > 1 && s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    return s.size() <= digitos;
}

} // namespace

// Drops hyphens and white space and upper-cases the rest, so "abc-1d23" becomes "ABC1D23". Plates
// are stored and compared in this form; without it the duplicate search would miss the same plate
// typed differently.
QString normalizaPlaca(const QString& placa)
{
    QString p;
    for (const QChar c : placa)
        if (c != QLatin1Char('-') && !c.isSpace())
            p += c.toUpper();
    return p;
}

// Expects a plate already passed through normalizaPlaca: "ABC1234" matches, "ABC-1234" and
// "abc1234" do not. The alternatives also admit six-character plates such as "AB1234" and
// "ABC123".
bool placaValida(const QString& placa)
{
    // The layout's own pattern for a plate.
    static const QRegularExpression padrao(QStringLiteral("^(?:[A-Z]{2,3}[0-9]{4}|[A-Z]{3,4}[0-9]{3}|[A-Z0-9]{7})$"));
    return padrao.match(placa).hasMatch();
}

// The codes are texts with their leading zero, so "01" is accepted and "1" is not. The returned
// list is a static and stays valid for the caller.
const QStringList& codigosRodado()
{
    static const QStringList c {"00", "01", "02", "03", "04", "05", "06"};
    return c;
}

// Ends one code earlier than the list above: "06" is valid there and refused here.
const QStringList& codigosCarroceria()
{
    static const QStringList c {"00", "01", "02", "03", "04", "05"};
    return c;
}

// Changes `v` even when it refuses it, since plate and renavan are normalised before the first
// test. The order of the tests decides which message the user sees when several fields are wrong.
Recusa confereVeiculo(Connection& conn, Veiculo& v)
{
    v.placa = normalizaPlaca(v.placa);
    v.renavan = v.renavan.trimmed().toUpper();
    // Only a new record is searched for, because an existing one would find its own row and be
    // refused.
    if (v.id == 0
        && !conn.selectValue(QStringLiteral("select 1 from mdfe_veiculos where placa = :placa"),
                             Params {{QStringLiteral("placa"), v.placa}})
                .isNull())
        return {QStringLiteral("Placa já cadastrada"), QStringLiteral("Placa")};
    // The table points at the fields of `v` and its order is the order of reporting. A field
    // holding only blanks counts as empty. The names contain non-ASCII letters such as "m³", hence
    // fromUtf8.
    const std::pair<const QString*, const char*> vazios[] = {
        {&v.placa, "Placa"}, {&v.renavan, "Renavan"}, {&v.tara, "Tara"}, {&v.capkg, "Capacidade por Kg"},
        {&v.capm3, "Capacidade por m³"}, {&v.tprod, "Tipo Rodado"}, {&v.tpcar, "Tipo Carroceria"}, {&v.uf, "UF"}};
    for (const auto& [valor, nome] : vazios)
        if (valor->trimmed().isEmpty())
            return {QStringLiteral("Campo %1 não pode estar vazio").arg(QString::fromUtf8(nome)), QString::fromUtf8(nome)};
    if (!placaValida(v.placa))
        return {QString::fromUtf8(kPlacaInvalida), QStringLiteral("Placa")};
    if (v.renavan.size() > 11)
        return {QStringLiteral("Renavan com mais de 11 caracteres"), QStringLiteral("Renavan")};
    // Six digits allow up to 999999 for tare and kilograms; the volume below takes three, up to
    // 999.
    if (!inteiroAte(v.tara, 6))
        return {QStringLiteral("Tara deve ser um número inteiro de até 6 dígitos"), QStringLiteral("Tara")};
    if (!inteiroAte(v.capkg, 6))
        return {QStringLiteral("Capacidade por Kg deve ser um número inteiro de até 6 dígitos"), QStringLiteral("Capacidade/Kg")};
    if (!inteiroAte(v.capm3, 3))
        return {QStringLiteral("Capacidade por m³ deve ser um número inteiro de até 3 dígitos"), QStringLiteral("Capacidade/m³")};
    if (!codigosRodado().contains(v.tprod))
        return {QStringLiteral("Tipo Rodado inválido"), QStringLiteral("Tipo Rodado")};
    if (!codigosCarroceria().contains(v.tpcar))
        return {QStringLiteral("Tipo Carroceria inválido"), QStringLiteral("Tipo Carroceria")};
    if (!kUFs.contains(v.uf))
        return {QStringLiteral("UF inválida"), QStringLiteral("UF")};
    return {};
}

// Returns the refusal without touching the table, or an empty one once the transaction has run.
// `v` comes back normalised and, for a new vehicle, with its id.
Recusa gravaVeiculo(Connection& conn, Veiculo& v)
{
    if (Recusa r = confereVeiculo(conn, v); !r.texto.isEmpty())
        return r;
    // Built after the check so that it carries the normalised plate and renavan. The numeric texts
    // are trimmed here because the check trims only its own copies.
    const Params p {{QStringLiteral("id"), v.id},         {QStringLiteral("placa"), v.placa},
                    {QStringLiteral("renavan"), v.renavan}, {QStringLiteral("tara"), v.tara.trimmed()},
                    {QStringLiteral("capkg"), v.capkg.trimmed()}, {QStringLiteral("capm3"), v.capm3.trimmed()},
                    {QStringLiteral("tprod"), v.tprod},     {QStringLiteral("tpcar"), v.tpcar},
                    {QStringLiteral("uf"), v.uf}};
    shell::gravaEmTransacao(conn, [&] {
        if (v.id == 0) {
            // Storing the generated id in `v` turns a later save of the same object into an
            // update.
            v.id = conn.selectValue(QStringLiteral("insert into mdfe_veiculos (placa, renavan, tara, capkg, capm3, tprod, tpcar, uf)"
                                                   " values (:placa, :renavan, cast(:tara as numeric), cast(:capkg as numeric),"
                                                   " cast(:capm3 as numeric), :tprod, :tpcar, :uf) returning id_mdfe_veiculo"),
                                    p)
                       .toInt();
            return;
        }
        (void)shell::travaDocumento(conn, QStringLiteral("mdfe_veiculos"), QStringLiteral("id_mdfe_veiculo"), v.id, v.versao);
        // Has to stay after travaDocumento, which receives the id and the version held by the
        // record, and inside the same transaction.
        conn.execSql(QStringLiteral("update mdfe_veiculos set placa = :placa, renavan = :renavan, tara = cast(:tara as numeric),"
                                    " capkg = cast(:capkg as numeric), capm3 = cast(:capm3 as numeric), tprod = :tprod,"
                                    " tpcar = :tpcar, uf = :uf where id_mdfe_veiculo = :id"),
                     p);
    });
    return {};
}

// Same pattern as confereVeiculo: cleans the record in place, looks for a duplicate only when it
// is new, then returns the first failure.
Recusa confereCondutor(Connection& conn, Condutor& c)
{
    c.cpf = c.cpf.trimmed();
    c.nome = c.nome.trimmed().toUpper();
    if (c.id == 0
        && !conn.selectValue(QStringLiteral("select 1 from mdfe_condutores where cpf = :cpf"),
                             Params {{QStringLiteral("cpf"), c.cpf}})
                .isNull())
        return {QStringLiteral("CPF já cadastrado"), QStringLiteral("CPF")};
    // Eleven zeros are refused by name because they satisfy the check-digit arithmetic of a CPF.
    if (c.cpf == QLatin1String("00000000000") || c.cpf.isEmpty() || !fiscal::ValidarCPF(c.cpf).isEmpty())
        return {QStringLiteral("Número do CPF inválido"), QStringLiteral("CPF")};
    if (c.nome.isEmpty())
        return {QStringLiteral("Campo Nome não pode estar vazio"), QStringLiteral("Nome")};
    // Measured after trimming: 80 characters pass and 81 are refused.
    if (c.nome.size() > 80)
        return {QStringLiteral("Nome com mais de 80 caracteres"), QStringLiteral("Nome")};
    return {};
}

Recusa gravaCondutor(Connection& conn, Condutor& c)
{
    if (Recusa r = confereCondutor(conn, c); !r.texto.isEmpty())
        return r;
    // Taken after confereCondutor, so the trimmed CPF and the upper-cased name are what gets
    // stored.
    const Params p {{QStringLiteral("id"), c.id}, {QStringLiteral("nome"), c.nome}, {QStringLiteral("cpf"), c.cpf}};
    shell::gravaEmTransacao(conn, [&] {
        // An id of 0 marks a driver not stored yet; the insert fills it in, and the early return
        // leaves the update to existing rows.
        if (c.id == 0) {
            c.id = conn.selectValue(QStringLiteral("insert into mdfe_condutores (nome, cpf) values (:nome, :cpf)"
                                                   " returning id_mdfe_condutor"),
                                    p)
                       .toInt();
            return;
        }
        (void)shell::travaDocumento(conn, QStringLiteral("mdfe_condutores"), QStringLiteral("id_mdfe_condutor"), c.id, c.versao);
        conn.execSql(QStringLiteral("update mdfe_condutores set nome = :nome, cpf = :cpf where id_mdfe_condutor = :id"), p);
    });
    return {};
}

} // namespace kiv::invoicing::mdfe
