/*
 * Checks two banks that build barcodes and printed fields but refuse CNAB files in both
 * directions. The first test fills one title per bank and compares the nosso número, free field,
 * barcode and digitable line with values put together by hand. The second drives the remessa and
 * retorno entry points in both layouts and expects each bank's own exception type, with a message
 * that names the class and the operation. The titles already in the list must survive a refused
 * read.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoCoraAsaas.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// Component loaded with a complete assignor, so a test fails only on what it changes itself. Its
// titles share wallet 9, a due date of 10 March 2025 and a value of 150.25, which the barcode
// carries as 15025.
struct Banco : Componente {
    explicit Banco(TZUDaTipoCobranca tipo, TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(tipo, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo");
        c.setAgencia(QStringLiteral("1"));
        c.AgenciaDigito = QStringLiteral("9");
        c.setConta(QStringLiteral("4567"));
        c.ContaDigito = QStringLiteral("8");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    TZUDaTitulo& titulo(const char* nossoNumero)
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("9"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal::parse(u"150.25"));
        return t;
    }
    TZUDaBancoClass& l() { return b.Banco().BancoClass(); }
};

// Overrides the name that goes into the refusal text, to show that the message is built from the
// virtual call and not from a fixed class name.
class CoraDaLoja : public TZUDaBancoCora {
public:
    using TZUDaBancoCora::TZUDaBancoCora;

protected:
    [[nodiscard]] QString NomeDaClasse() const override { return QStringLiteral("CoraDaLoja"); }
};

QString refusa(const QString& classe, const char* operacao)
{
    return QStringLiteral("ESSE METODO %1 %2 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE").arg(classe, QString::fromUtf8(operacao));
}

} // namespace

TEST(CoraAsaas, CodigoDeBarrasECampos)
{
    {
        Banco r(TZUDaTipoCobranca::cobBancoCora);
        TZUDaTitulo& t = r.titulo("12345");
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("112223330000012345")) << "the CNPJ's root, then the number";
        const QString barras = r.l().MontarCodigoBarras(t);
        // The free field must fill 25 digits: five zeros, the eight-digit root 11222333, the
        // number in ten digits and the wallet in two, 5 + 8 + 10 + 2.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("403"), t.Vencimento(), QStringLiteral("15025"),
                                         QStringLiteral("00000" "11222333" "0000012345" "09")));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
        EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0001"));
        EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do CORA"));

        r.b.Cedente().TipoInscricao = TZUDaPessoa::pFisica;
        r.b.Cedente().setCNPJCPF(QStringLiteral("123.456.789-09"));
        // A CPF has no root, so its first eight digits are used: 123.456.789-09 gives 12345678,
        // followed by the same ten-digit number.
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("123456780000012345"));
        // The member is assigned directly instead of through setCarteira, so the letter reaches
        // MontarCodigoBarras, which must raise and name the field instead of putting it among the
        // digits.
        t.Carteira = QStringLiteral("A");
        EXPECT_TRUE(mensagemDe([&] { (void)r.l().MontarCodigoBarras(t); }).contains(QStringLiteral("Carteira")));
    }
    {
        Banco r(TZUDaTipoCobranca::cobBancoAsaas);
        TZUDaTitulo& t = r.titulo("457");
        // No tax number here: 111, eleven zeros, the number in nine digits and the wallet in two
        // also add up to 25.
        EXPECT_EQ(r.l().DefineCampoLivreCodigoBarras(t), QStringLiteral("111") + zeros(11) + QStringLiteral("000000457" "09"));
        const QString barras = r.l().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("461"), t.Vencimento(), QStringLiteral("15025"), r.l().DefineCampoLivreCodigoBarras(t)));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("000000457"));
        EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0001 / 4567-8"));
        r.b.Cedente().setConta(QStringLiteral("0000000"));
        // Leading zeros are dropped from the account, but an account made of zeros still prints
        // one 0 before its digit.
        EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0001 / 0-8"));
        // The limit of nine digits is enforced by the setter, so a ten-digit number is refused
        // before any barcode is built.
        EXPECT_TRUE(mensagemDe([&] { t.setNossoNumero(QStringLiteral("1234567890")); }).contains(QStringLiteral("Tamanho Máximo do Nosso Número é: 9")));
    }
}

TEST(CoraAsaas, CnabRecusado)
{
    const QString header400 = registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "403"}});
    const QString header240 = registro(240, {{1, "403"}, {143, "2"}});
    const struct {
        TZUDaTipoCobranca tipo;
        const char* classe;
        const char* remessa400;
        const char* remessa240;
        const char* retorno400;
        const char* retorno240;
    } bancos[] = {
        {TZUDaTipoCobranca::cobBancoCora, "TZUDaBancoCora", "Remessa 400", "Remessa 240", "Retorno 400", "Retorno 240"},
        {TZUDaTipoCobranca::cobBancoAsaas, "TZUDaBancoAsaas", "Remessa CNAB400", "Remessa CNAB240", "Retorno CNAB400", "Retorno CNAB240"},
    };
    for (const auto& c : bancos) {
        const QString classe = QString::fromLatin1(c.classe);
        const bool cora = c.tipo == TZUDaTipoCobranca::cobBancoCora;
        const QString numero = cora ? QStringLiteral("403") : QStringLiteral("461");
        // Returns the message only when the exception has the type of the bank under test. The
        // other bank's type, or no exception at all, gives an empty text, which then fails the
        // comparison with the refusal.
        const auto tipoCerto = [cora](const auto& f) {
            try {
                f();
            } catch (const EZUDaBoletoCoraException& e) {
                return cora ? e.message() : QString();
            } catch (const EZUDaBoletoAsaasException& e) {
                return cora ? QString() : e.message();
            }
            return QString();
        };
        for (const TZUDaLayoutRemessa layout : {TZUDaLayoutRemessa::c400, TZUDaLayoutRemessa::c240}) {
            const bool c400 = layout == TZUDaLayoutRemessa::c400;
            Banco r(c.tipo, layout);
            r.titulo("1");
            EXPECT_EQ(tipoCerto([&] { (void)r.remessa(); }), refusa(classe, c400 ? c.remessa400 : c.remessa240)) << c.classe;
            QString h = c400 ? header400 : header240;
            // Record positions count from one and QString indexes from zero, so column 77 of the
            // 400 header is index 76 and column 1 of the 240 header is index 0. Without this the
            // Asaas pass would read a header that carries 403.
            h.replace(c400 ? 76 : 0, 3, numero);
            EXPECT_EQ(tipoCerto([&] { r.ler({h, h}); }), refusa(classe, c400 ? c.retorno400 : c.retorno240)) << c.classe;
            EXPECT_EQ(r.b.ListadeBoletos().Count(), 1) << "the titles stay";
        }
    }

    // Cora asks for the agency digit before the header; Asaas does not.
    Banco cora(TZUDaTipoCobranca::cobBancoCora);
    cora.b.Cedente().AgenciaDigito.clear();
    cora.titulo("1");
    EXPECT_EQ(mensagemDe([&] { (void)cora.remessa(); }), QStringLiteral("Dígito da agência não informado"));
    Banco asaas(TZUDaTipoCobranca::cobBancoAsaas);
    asaas.b.Cedente().AgenciaDigito.clear();
    asaas.titulo("1");
    EXPECT_EQ(mensagemDe([&] { (void)asaas.remessa(); }), refusa(QStringLiteral("TZUDaBancoAsaas"), "Remessa CNAB400"));

    // The refusal needs no component behind the bank, so a null argument is enough to construct
    // it.
    CoraDaLoja propria(nullptr);
    QStringList linhas;
    EXPECT_EQ(mensagemDe([&] { propria.GerarRegistroHeader400(1, linhas); }), refusa(QStringLiteral("CoraDaLoja"), "Remessa 400"))
        << "a subclass names itself";
}
