/*
 * Checks the Alfa slip code in the 400 column layout: check digit, free field and barcode, the
 * occurrence and reason tables, and the writing and reading of files. The Alfa fixture supplies a
 * fixed beneficiary and titulo adds titles to its list; the tests then compare generated lines, or
 * read the sample file from retornoAlfa into a fresh component. digitoAlfa computes the digit
 * apart from the bank class and feeds the expected records, so a wrong digit shows up in the
 * detail and message records as well as in the digit test.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoAlfa.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// The literals of the expected records follow from these values: agency 01234, account 0123456
// with digit 7, beneficiary code 4567 at column 27 of the header, and oper1 in capitals at column
// 95 of the detail.
struct Alfa : Componente {
    Alfa() : Componente(TZUDaTipoCobranca::cobBancoAlfa)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("123456"), QStringLiteral("4567"));
        c.AgenciaDigito = QStringLiteral("0");
        c.ContaDigito = QStringLiteral("7");
        c.Operacao = QStringLiteral("oper1");
        b.NomeArqRetorno = QStringLiteral("ret.txt");
    }
    // District, city and state are emptied, so the detail record has to leave their columns blank
    // instead of failing. The complement is expected at the end of the address, as RUA A 10 SALA
    // 2.
    TZUDaTitulo& titulo(const char* nossoNumero = "00000000014", const char* carteira = "11")
    {
        TZUDaTitulo& t = tituloDeEmpresa(b.CriarTituloNaLista(), QString::fromLatin1(carteira), QString::fromLatin1(nossoNumero));
        t.Sacado.NomeSacado = QStringLiteral("Ferro sá");
        t.Sacado.Complemento = QStringLiteral("Sala 2");
        t.Sacado.Bairro.clear();
        t.Sacado.Cidade.clear();
        t.Sacado.UF.clear();
        return t;
    }
    TZUDaBancoAlfa& l() { return layout<TZUDaBancoAlfa>(); }
};

// The digit by the rule: weights 2 to 7, remainders 0 and 1 give 0.
QString digitoAlfa(const QString& documento)
{
    // For 0000000000014 the sum is 4*2 + 1*3 = 11, remainder 0, digit 0. For 0000000000001 it is
    // 2, which gives 11 - 2 = 9. Without the test for r < 2 the subtraction would give 11 or 10,
    // which is no single digit.
    const int r = resto11(documento, 7);
    return QString::number(r < 2 ? 0 : 11 - r);
}

} // namespace

TEST(Alfa, DigitoCodigoDeBarrasECampos)
{
    struct Caso {
        const char* carteira;
        const char* nossoNumero;
        const char* digerido;
        const char* digito;
    };
    // The digested text is two digits for the wallet and eleven for the number. Wallets 11, 41 and
    // 21 go in as 00, while 01 and 09 go in as themselves and change the digit: 0100000000001 sums
    // to 2 + 7 = 9 and gives 2. A null digit means that only the computed rule is compared.
    const Caso casos[] = {{"11", "00000000014", "0000000000014", "0"}, // remainder 0
                          {"41", "00000000006", "0000000000006", "0"}, // remainder 1
                          {"21", "00000000001", "0000000000001", "9"},
                          {"01", "00000000001", "0100000000001", nullptr},
                          {"09", "00123456789", "0900123456789", nullptr}};
    for (const Caso& c : casos) {
        Alfa r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero, c.carteira);
        const QString digerido = QLatin1String(c.digerido);
        EXPECT_EQ(r.l().DefineDoctoCalculoDigito(t), digerido);
        const QString d = digitoAlfa(digerido);
        if (c.digito)
            EXPECT_EQ(d, QLatin1String(c.digito));
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), d) << c.carteira;
        // The digit is taken over eleven positions of the number, but the printed field and the
        // barcode carry the last ten.
        const QString numero = QString::fromLatin1(c.nossoNumero).right(10);
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), numero + QLatin1Char('-') + d);
        // Agency 4, wallet 2, number 10, digit 1, account with its digit 7 and a closing 0 make 25
        // positions. The agency goes in with four digits although the beneficiary stores five.
        const QString livre = QStringLiteral("1234") + QLatin1String(c.carteira) + numero + d + QStringLiteral("1234567") + QLatin1Char('0');
        EXPECT_EQ(r.l().DefineCampoLivreCodigoBarras(t), livre);
        const QString barras = r.l().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("025"), t.Vencimento(), QStringLiteral("15025"), livre));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    Alfa r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("1234/01234567"));
    EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagável em qualquer Banco, mesmo após o vencimento."));
    // NP is given with blanks around it to show that the species is trimmed before it is looked
    // up.
    for (const auto& [especie, codigo] : {std::pair{"DM", "01"}, {" NP ", "02"}, {"RC", "03"}, {"NS", "04"}, {"CH", "05"}, {"DS", "99"}}) {
        t.EspecieDoc = QLatin1String(especie);
        EXPECT_EQ(r.l().DefineEspecieDoc(t), QLatin1String(codigo)) << especie;
    }

    // The bank issues: the number goes as zeros with digit 0.
    Alfa banco;
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    // Offset 6 lies just after agency and wallet, so these eleven positions are the number and its
    // digit.
    EXPECT_EQ(banco.l().DefineCampoLivreCodigoBarras(banco.titulo()).mid(6, 11), zeros(11));

    // An agency or a number with more significant digits than the free field holds is refused,
    // never cut to another agency or number.
    const std::pair<const char*, const char*> ruins[] = {{"12345", "00000000014"}, {"1234", "12345678901"}};
    // Each pair breaks one limit: 12345 has five significant digits for an agency of four, and
    // 12345678901 has eleven for a number of ten. Leading zeros may go, as in 00000000014, but
    // significant digits may not.
    for (const auto& [agencia, nosso] : ruins) {
        Alfa x;
        x.b.Cedente().setAgencia(QLatin1String(agencia));
        TZUDaTitulo& tx = x.titulo(nosso);
        const QString m = mensagemDe([&] { (void)x.l().MontarCodigoBarras(tx); });
        EXPECT_TRUE(m.contains(QStringLiteral("não cabe"))) << m.toStdString();
    }
}

TEST(Alfa, OcorrenciasEMotivos)
{
    Alfa r;
    TZUDaBancoAlfa& l = r.l();
    struct Codigo {
        int codigo;
        O tipo;
        const char* volta;
        const char* texto;
    };
    // Each row is followed from code to type, then from the type back to code and text. The last
    // row does not come back to where it started: 99 turns into toRetornoOutrasOcorrencias, whose
    // code is 02.
    const Codigo codigos[] = {
        {2, O::toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
        {7, O::toRetornoLiquidadoPorConta, "07", "07-Liquidação por conta"},
        {11, O::toRetornoTituloEmSer, "11", "11-Em Ser – Arquivo de títulos pendentes"},
        {69, O::toRetornoCancelamentoDadosRateio, "69", "69-Cancelamento dos dados do rateio"},
        // Unknown codes are no confirmed entry, though their code falls back to 02.
        {99, O::toRetornoOutrasOcorrencias, "02", "Ocorrência desconhecida"},
    };
    for (const Codigo& c : codigos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), QLatin1String(c.volta)) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    const std::pair<int, O> remessas[] = {{1, O::toRemessaRegistrar}, {8, O::toRemessaAlterarNumeroTituloBeneficiario},
                                          {18, O::toRemessaSustarProtestoBaixarTitulo}, {31, O::toRemessaAlterarOutrosDados}};
    for (const auto& [codigo, tipo] : remessas) {
        EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(codigo), tipo) << codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(tipo), num(codigo, 2)) << codigo;
    }
    // Outside the listed pairs both directions fall back to registration: code 3 reads as
    // toRemessaRegistrar, and toRemessaSustarProtesto is written as 01. A round trip therefore
    // holds only for codes that have their own entry.
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(3), O::toRemessaRegistrar);
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(O::toRemessaSustarProtesto), QStringLiteral("01"));

    struct Motivo {
        O tipo;
        int codigo;
        const char* texto;
    };
    // The same number means different things under different types: 0 is an accepted entry, a
    // write-off at the agency or a payment in cash. Codes that are not listed, such as 77 for
    // toRetornoLiquidado, keep their number in front of the general text.
    const Motivo motivos[] = {
        {O::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
        {O::toRetornoBaixadoInstAgencia, 0, "00- Baixado conforme instrucoes na agencia"},
        {O::toRetornoBaixadoViaArquivo, 10, "10- Baixa comandada pelo cliente"},
        {O::toRetornoDebitoTarifas, 8, "08- Custas de protesto"},
        {O::toRetornoDesagendamentoDebitoAutomatico, 82, "82- Tentativas esgotadas, pendente"},
        {O::toRetornoEntradaRejeitaCEPIrregular, 48, "48- CEP invalido"},
        {O::toRetornoLiquidado, 15, "15- Titulo pago com cheque"},
        {O::toRetornoLiquidadoEmCartorio, 0, "00- Pago com dinheiro"},
        {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, "15- Pago com cheque"},
        {O::toRetornoLiquidado, 77, "77 - Outros Motivos"},
        {O::toRetornoOutrasOcorrencias, 5, "05 - Outros Motivos"},
    };
    for (const Motivo& m : motivos) {
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
        // The reason may come as a number or as two characters of text, and both forms must lead
        // to the same description.
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, num(m.codigo, 2)), QString::fromUtf8(m.texto)) << "as the reader hands it";
    }
    // A listed code the bank words like the others of its family: its own number, never "other".
    for (const auto& [tipo, codigo] : {std::pair{O::toRetornoRegistroRecusado, 2}, {O::toRetornoInstrucaoRejeitada, 86},
                                       {O::toRetornoBaixaRejeitada, 77}, {O::toRetornoAlteracaoOutrosDadosRejeitada, 85}}) {
        const QString texto = l.CodMotivoRejeicaoToDescricao(tipo, codigo);
        EXPECT_TRUE(texto.startsWith(num(codigo, 2)) && !texto.endsWith(QStringLiteral("Outros Motivos"))) << texto.toStdString();
    }
}

TEST(Alfa, Remessa400)
{
    Alfa r;
    r.titulo();
    TZUDaTitulo& dois = r.titulo("00000000006", "41");
    // Five lines is the most a title may have. The first stays out of the file, and the other four
    // fill the 80 column fields of the message record.
    dois.Mensagem = QStringList{QStringLiteral("primeira"), QStringLiteral("Não receber"), QStringLiteral("três"),
                                QStringLiteral("quatro"), QStringLiteral("cinco")};
    dois.OcorrenciaOriginal.Tipo = O::toRemessaBaixar;
    dois.EspecieDoc = QStringLiteral("NP");
    dois.Aceite = TZUDaAceiteTitulo::atSim;
    dois.ValorDescontoAntDia = Decimal::parse(u"0.5");
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    TZUDaTitulo& tres = r.titulo("00000000001", "21");
    tres.Mensagem = QStringList{QStringLiteral("só a primeira")};

    const QByteArray primeira = r.remessa(7);
    const QStringList l = r.linhas(7);
    // Header, three details, one message record after the second detail, and trailer. Only the
    // second title has more than one message line, so the third detail is at index 4.
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6)) << "line " << i + 1;
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, num(4567, 20) + txt("LOJA EXEMPLO", 30)},
                                    {77, "025BANCO ALFA S.A.010325"}, {108, " 320000007"}, {395, "000001"}}));
    const QString d1 = digitoAlfa(QStringLiteral("0000000000014"));
    // From column 21 come a 0, wallet 011, agency 01234, account 0123456 and digit 7. The name is
    // expected as FERRO Sá: plain letters are raised and the accented one stays as it is, unlike
    // the message lines, which lose their accents.
    mesmaLinha(l[1], registro(400, {{1, "1"}, {21, "0011012340123456" "7" + txt("S-1", 25) + "02500000" + "00000000014" + d1},
                                    {83, zeros(10) + "2"}, {95, txt("OPER1", 10)}, {109, "01" + txt("NF1", 10) + "100625" + num(15025, 13)},
                                    {140, "0000000001N0205250000"}, {161, zeros(13) + "000000" + zeros(39)},
                                    {219, "0222333444000155"}, {235, txt("FERRO Sá", 40) + txt("RUA A 10 SALA 2", 40)},
                                    {327, "92000120" + zeros(15)}, {395, "000002"}}),
               2);
    // The discount of 0.5 is written in cents as 50 over ten columns, where the first title has
    // zeros. The 2 after it is there in both cases.
    EXPECT_EQ(campo(l[2], 83, 11), num(50, 10) + QStringLiteral("2"));
    EXPECT_EQ(campo(l[2], 109, 2), QStringLiteral("02"));
    EXPECT_EQ(campo(l[2], 148, 3), QStringLiteral("02A"));
    // The guarantor takes the last 60 columns before the sequence number: the document filled to
    // 15 with zeros, two blanks and 43 columns of name.
    EXPECT_EQ(campo(l[2], 335, 60), QStringLiteral("000012345678909") + QStringLiteral("  ") + txt("AVALISTA", 43));
    // Lines 2 to 5, without accents, upper case; the first is printed, not sent.
    const QString d2 = digitoAlfa(QStringLiteral("0000000000006"));
    // The message record repeats wallet, agency, account, number and digit from column 367, so it
    // names the title it belongs to. Both records must agree on the digit.
    mesmaLinha(l[3], registro(400, {{1, "2" + txt("NAO RECEBER", 80) + txt("TRES", 80) + txt("QUATRO", 80) + txt("CINCO", 80)},
                                    {367, "041012340123456" "7" "00000000006" + d2}, {395, "000004"}}),
               4);
    EXPECT_EQ(campo(l[4], 1, 1), QStringLiteral("1")) << "one message line: no message record";
    mesmaLinha(l[5], registro(400, {{1, "9"}, {395, "000006"}}), 6);
    // Skipping the first line must not remove it from the title, or the second run would send one
    // line less. Reading dois here also needs the list to have kept it in place when the third
    // title was added.
    EXPECT_EQ(dois.Mensagem.size(), 5) << "the title is not changed";
    mesmoArquivo(r.remessa(7), primeira);

    // The bank numbers its titles: zeros and digit 0 in both records.
    Alfa banco;
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    // Two lines are needed for a message record to exist, so that the zeros can be checked at
    // column 71 of the detail and at column 383 of the message.
    banco.titulo().Mensagem = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    const QStringList lb = banco.linhas();
    EXPECT_EQ(campo(lb[1], 71, 12), zeros(12));
    EXPECT_EQ(campo(lb[2], 383, 12), zeros(12));

    // A sixth line would never reach the bank: the file is refused naming the title.
    Alfa seis;
    seis.titulo().Mensagem = QStringList(6, QStringLiteral("linha"));
    const QString m = mensagemDe([&] { seis.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1 ")) && m.contains(QStringLiteral("Mensagem tem 6 linhas"))) << m.toStdString();
}

namespace {

// A small return file: header, one paid title, one refused title and trailer. It is built anew on
// each call, so a test can damage its copy without touching the others.
QStringList retornoAlfa()
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, num(4567, 20) + txt("LOJA", 30)}, {77, "025"},
                                          {95, "080525"}, {109, "00012"}, {395, "000001"}});
    // From column 22 stand wallet 011, agency 01234, account 0123456 and digit 7, and from column
    // 71 the eleven digit number with its digit. 14845 at column 254 is the amount received,
    // 148.45, less than the 150.25 of the title.
    const QString d1 = registro(400, {{1, "10211222333000181"}, {22, "0110123401234567" + txt("S-1", 25)}, {71, "000000000140"},
                                      {109, "06080525" + txt("NF1", 10)}, {147, "100625" + num(15025, 13)},
                                      {254, num(14845, 13)}, {395, "000002"}});
    // Occurrence 03 at column 109 and reason 03 at column 319 are separate codes that happen to be
    // equal. Due date and amounts stay blank, and the line must still be read.
    const QString d2 = registro(400, {{1, "10211222333000181"}, {22, "0110123401234567"}, {71, "000000000150"},
                                      {109, "03"}, {319, "03"}, {395, "000003"}});
    return {header, d1, d2, registro(400, {{1, "9"}, {395, "000004"}})};
}

} // namespace

TEST(Alfa, Retorno400)
{
    Alfa r;
    r.ler(retornoAlfa());
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 5, 8));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    // The twelve digits at column 71 are split: eleven are kept as the number and the final check
    // digit is left out.
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("00000000014"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("011"));
    EXPECT_EQ(pago.ValorDocumento(), Decimal::parse(u"150.25"));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.45"));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    ASSERT_FALSE(recusado.MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(recusado.MotivoRejeicaoComando.first(), QStringLiteral("03"));
    // The stored text has to be the one the table gives for type and code, so the expectation
    // calls the table instead of repeating its wording. The next check makes sure that two empty
    // texts do not pass as equal.
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.first(), r.l().CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, 3));
    EXPECT_FALSE(recusado.DescricaoMotivoRejeicaoComando.first().isEmpty());
    // The agency was read with four digits, and the layout's own width is untouched.
    EXPECT_EQ(r.b.Banco().BancoClass().TamanhoAgencia, 5);
    // Padding 77 to 00077 shows that the width of five is still in force for values set after the
    // read, not just reported by the field.
    r.b.Cedente().setAgencia(QStringLiteral("77"));
    EXPECT_EQ(r.b.Cedente().Agencia(), QStringLiteral("00077"));

    Alfa outraAgencia;
    outraAgencia.b.Cedente().setAgencia(QStringLiteral("4321"));
    // The sample header carries no agency or account, so the mismatch is found from the detail,
    // and the message quotes the values read there.
    EXPECT_EQ(mensagemDe([&] { outraAgencia.ler(retornoAlfa()); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 0123456 do arquivo não correspondem aos dados do Cedente!"));
    // The width must also be five after a refused read, when the reader is left by an exception
    // and not by its normal end.
    EXPECT_EQ(outraAgencia.b.Banco().BancoClass().TamanhoAgencia, 5);

    // The first break puts a comma inside the amount at column 153 of the first detail, and the
    // second a letter in the occurrence code of the refused one, after a valid detail has already
    // gone by.
    const Quebra quebras[] = {{1, 153, "0000000150,25"}, {2, 109, "0X"}, {1, 0, nullptr}};
    for (const Quebra& q : quebras) {
        Alfa x;
        // A title is in the list before the read, so the check does not start from an empty list.
        x.titulo("00000011111");
        conferirNadaLido(x, retornoAlfa(), q);
    }
}
