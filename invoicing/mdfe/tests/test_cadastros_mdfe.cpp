// The vehicle and driver saves: each refusal with its field and nothing written; the schema's full sizes kept.
#include "invoicing/mdfe/CadastrosMdfe.h"
#include "platform/db/Connection.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using namespace kiv::invoicing::mdfe;
using kiv::shell::testing::BancoTeste;

// GoogleTest finds PrintTo through the argument's namespace, so it has to be declared in the one
// QString lives in, which a Qt build may rename. Failed comparisons then print the text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// A vehicle that passes every check, with id 0 so that it is saved as new. The plate is in lower
// case on purpose: the first save also shows that it is stored in upper case.
Veiculo caminhao()
{
    return Veiculo {0, {}, QStringLiteral("abc1d23"), QStringLiteral("12345678901"), QStringLiteral("25000"),
                    QStringLiteral("120000"), QStringLiteral("90"), QStringLiteral("01"), QStringLiteral("02"),
                    QStringLiteral("RS")};
}

TEST(CadastrosMdfe, VehicleSaveRefusesAbsurdInputAndKeepsFullSizes)
{
    BancoTeste b(QStringLiteral("mdfecad"));
    auto conn = kiv::shell::testing::conexaoTeste(b.db);
    Veiculo v = caminhao();
    // The save writes the new id back into v; the later change of the same vehicle depends on it.
    ASSERT_EQ(gravaVeiculo(*conn, v).texto, QString());
    EXPECT_GT(v.id, 0);
    EXPECT_EQ(b.value("select placa || ' ' || tara || ' ' || capkg || ' ' || capm3 from mdfe_veiculos"),
              QStringLiteral("ABC1D23 25000 120000 90"));

    // The lambdas capture nothing, so they convert to a plain function pointer. The texts hold
    // accents, hence fromUtf8 in the comparisons.
    struct Caso {
        void (*muda)(Veiculo&);
        const char* texto;
        const char* campo;
    };
    // The first case changes nothing and collides with the plate just saved. Cases about other
    // fields move to XYZ9A99, or the duplicate plate could answer in their place. The sizes sit
    // one digit over the limit: 1000000 has seven where six are allowed, 1000 has four where three
    // are. '1e3' and '8000.5' are numbers, but not plain whole digits.
    const Caso casos[] = {
        {[](Veiculo&) {}, "Placa já cadastrada", "Placa"},
        // The same plate typed with a dash and blanks is the same plate.
        {[](Veiculo& x) { x.placa = QStringLiteral(" abc-1d23 "); }, "Placa já cadastrada", "Placa"},
        // Whatever the layout's pattern refuses is refused here, with the field named.
        {[](Veiculo& x) { x.placa = QStringLiteral("AB-12"); }, kPlacaInvalida, "Placa"},
        {[](Veiculo& x) { x.placa = QStringLiteral("ABC12345"); }, kPlacaInvalida, "Placa"},
        {[](Veiculo& x) { x.placa = QStringLiteral("ABÇ1D23"); }, kPlacaInvalida, "Placa"},
        {[](Veiculo& x) { x.placa = QStringLiteral("ABC.1D23"); }, kPlacaInvalida, "Placa"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.renavan.clear(); }, "Campo Renavan não pode estar vazio", "Renavan"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.tara = QStringLiteral("-1"); }, "Tara deve ser um número inteiro de até 6 dígitos", "Tara"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.tara = QStringLiteral("1e3"); }, "Tara deve ser um número inteiro de até 6 dígitos", "Tara"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.tara = QStringLiteral("8000.5"); }, "Tara deve ser um número inteiro de até 6 dígitos", "Tara"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.capkg = QStringLiteral("1000000"); }, "Capacidade por Kg deve ser um número inteiro de até 6 dígitos", "Capacidade/Kg"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.capm3 = QStringLiteral("1000"); }, "Capacidade por m³ deve ser um número inteiro de até 3 dígitos", "Capacidade/m³"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.capm3 = QStringLiteral("abc"); }, "Capacidade por m³ deve ser um número inteiro de até 3 dígitos", "Capacidade/m³"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.tprod = QStringLiteral("07"); }, "Tipo Rodado inválido", "Tipo Rodado"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.tpcar = QStringLiteral("06"); }, "Tipo Carroceria inválido", "Tipo Carroceria"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.uf = QStringLiteral("XX"); }, "UF inválida", "UF"},
        {[](Veiculo& x) { x.placa = QStringLiteral("XYZ9A99"); x.uf.clear(); }, "Campo UF não pode estar vazio", "UF"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Veiculo x = caminhao();
        c.muda(x);
        const Recusa r = gravaVeiculo(*conn, x);
        EXPECT_EQ(r.texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(r.campo, QString::fromUtf8(c.campo));
        // Still the one vehicle saved at the start: the refusal wrote no row.
        EXPECT_EQ(b.value("select count(*) from mdfe_veiculos"), QStringLiteral("1"));
    }
    // A modified vehicle keeps its plate without the duplicate test.
    v.tara = QStringLiteral("999999");
    // v carries the id of the first save, so this changes that row. 999999 is the largest tare of
    // six digits.
    EXPECT_EQ(gravaVeiculo(*conn, v).texto, QString());
    EXPECT_EQ(b.value("select tara from mdfe_veiculos"), QStringLiteral("999999"));

    // A plate typed with a dash and blanks is stored as the layout writes it.
    Veiculo outro = caminhao();
    // Comes down to XYZ9A99. That it is accepted as new also shows that none of the refused cases
    // left that plate behind.
    outro.placa = QStringLiteral(" xyz-9a 99 ");
    ASSERT_EQ(gravaVeiculo(*conn, outro).texto, QString());
    EXPECT_EQ(b.value("select string_agg(placa, ' ' order by id_mdfe_veiculo) from mdfe_veiculos"),
              QStringLiteral("ABC1D23 XYZ9A99"));
}

TEST(CadastrosMdfe, DriverSaveChecksTheCpf)
{
    BancoTeste b(QStringLiteral("mdfecond"));
    auto conn = kiv::shell::testing::conexaoTeste(b.db);
    // The check digits of this CPF hold: the weighted sums give 2 and then 5, its last two digits.
    Condutor c {0, {}, QStringLiteral("joao da silva"), QStringLiteral("52998224725")};
    ASSERT_EQ(gravaCondutor(*conn, c).texto, QString());
    // The first is the CPF already saved. Eleven zeros satisfy the check-digit sums, so they need
    // a refusal of their own; 52998224724 is the saved number with its last digit off by one.
    for (const char* cpf : {"52998224725", "00000000000", "", "52998224724", "abc"}) {
        SCOPED_TRACE(cpf);
        Condutor x {0, {}, QStringLiteral("OUTRO"), QString::fromLatin1(cpf)};
        const Recusa r = gravaCondutor(*conn, x);
        // Only the repeated CPF is well formed, so it alone gets the duplicate's text; the other
        // four are refused as invalid.
        EXPECT_EQ(r.texto, QString::fromLatin1(cpf) == QLatin1String("52998224725") ? QStringLiteral("CPF já cadastrado")
                                                                                   : QStringLiteral("Número do CPF inválido"));
        EXPECT_EQ(r.campo, QStringLiteral("CPF"));
    }
    // 'OUTRO' sorts after 'JOAO DA SILVA', so max(nome) would show it if a refused driver had been
    // written. The name was typed in lower case and is stored in upper case.
    EXPECT_EQ(b.value("select count(*) || ' ' || max(nome) from mdfe_condutores"), QStringLiteral("1 JOAO DA SILVA"));
}

} // namespace
