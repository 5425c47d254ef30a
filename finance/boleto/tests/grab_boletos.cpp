// Pictures of rendered boletos of each bank for the documentation: boleto_screens <folder>
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/TZUDaBoletoFCFR.h"

#include "platform/report/ReportExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

// Fills the component with one invented beneficiary and one title, the same for each bank, so the
// pictures differ only by bank, wallet and QR code. CriarTituloNaLista adds to the list, so a
// second call on the same component would leave two titles in it.
void preenche(TZUDaBoleto& b, TZUDaTipoCobranca banco)
{
    b.Banco().setTipoCobranca(banco);
    TZUDaCedente& c = b.Cedente();
    c.Nome = QStringLiteral("Loja Exemplo Ltda");
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.Cidade = QStringLiteral("Porto Alegre");
    c.CEP = QStringLiteral("90010000");
    c.setAgencia(QStringLiteral("0100"));
    c.setConta(QStringLiteral("12345"));
    c.ContaDigito = QStringLiteral("6");
    c.Convenio = QStringLiteral("1234567");
    c.AgenciaDigito = QStringLiteral("45");
    c.CodigoCedente = QStringLiteral("54321");
    TZUDaTitulo& t = b.CriarTituloNaLista();
    t.NumeroDocumento = QStringLiteral("NF 1234/1");
    t.DataDocumento = QDate(2025, 3, 1);
    t.DataProcessamento = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    // Banco do Brasil gets wallet 17 and any other bank wallet 1, so a bank added to the table in
    // main takes 1 unless it gets a case here.
    t.Carteira = banco == TZUDaTipoCobranca::cobBancoDoBrasil ? QStringLiteral("17") : QStringLiteral("1");
    t.NossoNumero = QStringLiteral("00001");
    t.setVencimento(QDate(2025, 3, 31));
    t.setValorDocumento(Decimal::parse(u"1234.56"));
    t.Sacado.NomeSacado = QStringLiteral("José da Silva");
    t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
    t.Sacado.Logradouro = QStringLiteral("Rua dos Andradas");
    t.Sacado.Numero = QStringLiteral("1000");
    t.Sacado.Bairro = QStringLiteral("Centro");
    t.Sacado.Cidade = QStringLiteral("Porto Alegre");
    t.Sacado.UF = QStringLiteral("RS");
    t.Sacado.CEP = QStringLiteral("90020-000");
    t.Mensagem = {QStringLiteral("Referente ao pedido 5678.")};
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.33");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
    // Interest runs from the day after the due date: due 31/03/2025, it starts on 01/04/2025.
    t.DataMoraJuros = t.Vencimento().addDays(1);
    if (banco == TZUDaTipoCobranca::cobSicred)
        t.QrCode.emv = QStringLiteral("00020101021226850014br.gov.bcb.pix2563pix.exemplo/qr/v2/abc5204000053039865802BR5917LOJA EXEMPLO6012PORTO ALEGRE62070503***6304ABCD");
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QGuiApplication is built, since Qt chooses its platform plugin there;
    // offscreen lets the pictures be made without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir pasta(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // When the variable is unset or empty, the templates are looked for in resources under the
    // current directory.
    const QString fonte = QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR"));
    const struct {
        TZUDaTipoCobranca banco;
        const char* arquivo;
    } bancos[] = {
        {TZUDaTipoCobranca::cobBancoDoBrasil, "boleto-banco-do-brasil.png"},
        {TZUDaTipoCobranca::cobSicred, "boleto-sicredi.png"},
        {TZUDaTipoCobranca::cobBanrisul, "boleto-banrisul.png"},
    };
    // Each bank gets its own component and report, so no title of the previous bank is carried
    // over. The report is prepared only after preenche has filled the data it shows.
    for (const auto& e : bancos) {
        TZUDaBoleto b;
        TZUDaBoletoFCFR fr;
        b.setZUDaBoletoFC(&fr);
        fr.PastaModelos = (fonte.isEmpty() ? QDir::currentPath() : fonte) + QStringLiteral("/resources");
        fr.FastReportFile = QStringLiteral("dfe\\boleto.fr3");
        preenche(b, e.banco);
        auto& r = fr.PreparedReport();
        kiv::platform::report::exportPng(r, 0, pasta.filePath(QString::fromLatin1(e.arquivo)), 110);
        std::printf("%s\n", e.arquivo);
    }
    return 0;
}
