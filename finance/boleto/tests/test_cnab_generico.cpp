/*
 * Exercises the bank-neutral writers and readers of 400 and 240 column records. Shipments are
 * generated and compared by column; returns are put together as text lines, turned into bytes and
 * read through the component, which takes a file whole or not at all and lists the faults by line
 * in ErrosRetorno. The 400 column stream reader gets the same bytes and must give the same titles
 * and refuse the same lines. Componente supplies a fixed clock and the beneficiary that the
 * hand-made files have to match.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/CodecCnab_p.h"
#include "finance/boleto/LeitorRetorno.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;

namespace {

// A blank line of the given length with texts at 1-based positions.
QString linha(int tamanho, std::initializer_list<std::pair<int, const char*>> campos)
{
    // QString counts from 0, hence pos - 1. As many characters are taken out as are put in, so the
    // columns behind a field keep their place, and a later pair overwrites an earlier one at the
    // same position. Each byte of a text becomes one character, so plain ASCII keeps the columns
    // true.
    QString l(tamanho, QLatin1Char(' '));
    for (const auto& [pos, texto] : campos) {
        const QString t = QString::fromLatin1(texto);
        l.replace(pos - 1, t.size(), t);
    }
    return l;
}

// Gives the message of the EZUDaBoleto that f throws, and an empty text when nothing is thrown, so
// an empty result means success. Other exceptions are not caught and fail the test.
QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    }
    return {};
}

QString campo(const QString& l, int pos, int largura) { return l.mid(pos - 1, largura); }

// The beneficiary here and the hand-made returns below belong together: code 4567 in the header,
// agency 1234 and account 98765 in the details. Changing one side alone makes the readers refuse
// the files.
struct Componente {
    TZUDaBoleto b;
    Componente()
    {
        b.Cedente().Nome = QStringLiteral("Oficina do Bairro");
        b.Cedente().CodigoCedente = QStringLiteral("4567");
        // The generic 400 reader finds the account from 30, before the payer's number at 38.
        b.Banco().BancoClass().TamanhoConta = 7;
        b.Cedente().setAgencia(QStringLiteral("1234"));
        b.Cedente().AgenciaDigito = QStringLiteral("5");
        b.Cedente().setConta(QStringLiteral("98765"));
        b.Cedente().ContaDigito = QStringLiteral("0");
        // A fixed moment, 10 March 2025 at 14:05:09, which the headers take as file date and time;
        // with the real clock the expected records would change from run to run.
        b.Relogio = [] { return QDateTime(QDate(2025, 3, 10), QTime(14, 5, 9)); };
    }
    TZUDaBancoClass& layout() { return b.Banco().BancoClass(); }
};

} // namespace

// With no bank chosen, the header carries bank 000 and the name NÃO DEFINIDO. The beneficiary's
// name goes out in capitals, and its code is filled with zeros to twenty places.
TEST(Cnab400Generico, HeaderTrailerEMensagem)
{
    Componente c;
    QStringList remessa;
    c.layout().GerarRegistroHeader400(7, remessa);
    ASSERT_EQ(remessa.size(), 1);
    const QString& h = remessa.first();
    EXPECT_EQ(h.size(), 400);
    EXPECT_EQ(campo(h, 1, 11), QStringLiteral("01REMESSA01"));
    EXPECT_EQ(campo(h, 12, 15), QStringLiteral("COBRANCA       "));
    EXPECT_EQ(campo(h, 27, 20), QStringLiteral("00000000000000004567"));
    EXPECT_EQ(campo(h, 47, 30), QStringLiteral("OFICINA DO BAIRRO             "));
    EXPECT_EQ(campo(h, 77, 3), QStringLiteral("000"));
    EXPECT_EQ(campo(h, 80, 15), QStringLiteral("NÃO DEFINIDO   "));
    EXPECT_EQ(campo(h, 95, 6), QStringLiteral("100325")); // no file date: today
    EXPECT_EQ(campo(h, 111, 7), QStringLiteral("0000007"));
    EXPECT_EQ(campo(h, 395, 6), QStringLiteral("000001"));

    // Header and three filler lines make four, so the trailer numbers itself 5. It goes by the
    // size of the list it is given, not by what the lines hold.
    remessa << QString(400, QLatin1Char('1')) << QString(400, QLatin1Char('1')) << QString(400, QLatin1Char('1'));
    c.layout().GerarRegistroTrailler400(remessa);
    EXPECT_EQ(remessa.last(), QStringLiteral("9") + QString(393, QLatin1Char(' ')) + QStringLiteral("000005"));

    TZUDaTitulo t;
    // The leading blank is deliberate: column 367 must show 017, the blank dropped and the number
    // filled with zeros.
    t.Carteira = QStringLiteral(" 17");
    t.NossoNumero = QStringLiteral("123");
    t.Mensagem << QStringLiteral("primeira, não vai");
    // The first message has no place in this record. Alone it gives no record at all, and once
    // there are more, the second one takes the first slot. Slots are 80 wide, and unused ones stay
    // blank. Accents are dropped on the way, so "Não" arrives as "Nao".
    EXPECT_TRUE(c.layout().MontaInstrucoesCNAB400(t, 1).isEmpty());
    t.Mensagem << QStringLiteral("Não receber após 30 dias") << QStringLiteral("Multa de 2%");
    const QString m = c.layout().MontaInstrucoesCNAB400(t, 1);
    EXPECT_EQ(m.size(), 400);
    EXPECT_EQ(campo(m, 1, 1), QStringLiteral("2"));
    EXPECT_EQ(campo(m, 2, 80).trimmed(), QStringLiteral("Nao receber apos 30 dias"));
    EXPECT_EQ(campo(m, 82, 80).trimmed(), QStringLiteral("Multa de 2%"));
    EXPECT_EQ(campo(m, 242, 80), QString(80, QLatin1Char(' ')));
    EXPECT_EQ(campo(m, 322, 38), QString(38, QLatin1Char('0')));
    EXPECT_EQ(campo(m, 367, 3), QStringLiteral("017"));
    EXPECT_EQ(campo(m, 370, 5), QStringLiteral("01234"));
    EXPECT_EQ(campo(m, 375, 7), QStringLiteral("0098765"));
    EXPECT_EQ(campo(m, 382, 1), QStringLiteral("0"));
    EXPECT_EQ(campo(m, 383, 11), QStringLiteral("00000000123"));
    // The 1 passed to the call counts the records so far, so this one becomes number 2.
    EXPECT_EQ(campo(m, 395, 6), QStringLiteral("000002"));
}

// An empty list is refused, so one title is created; the neutral layout writes no detail for it,
// and the file is header and trailer only, the trailer numbered 000002.
TEST(Cnab400Generico, RemessaDoComponente)
{
    Componente c;
    EXPECT_EQ(mensagemDe([&] { QBuffer buf; buf.open(QIODevice::WriteOnly); c.b.GerarRemessaStream(1, buf); }),
              QStringLiteral("Lista de Boletos está vazia"));
    c.b.CriarTituloNaLista();
    c.b.NomeArqRemessa = QStringLiteral("teste.rem");
    // A file date set by the caller goes before the clock: the header shows 201224 and not the
    // 100325 of the test above.
    c.b.DataArquivo = QDate(2024, 12, 20);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    EXPECT_EQ(c.b.GerarRemessaStream(3, buf), QStringLiteral("/teste.rem"));
    const QByteArray bytes = buf.data();
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), 3); // header, trailer, and the empty tail after the last CR LF
    EXPECT_TRUE(linhas.last().isEmpty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(linhas[i].endsWith('\r'));
        // split cuts at the LF, so the CR stays with the line and makes 400 into 401.
        EXPECT_EQ(linhas[i].size(), 401);
    }
    // The bank name is written in the Windows code page: Ã is one byte.
    EXPECT_EQ(linhas[0].mid(79, 15), QByteArray("N\xC3" "O DEFINIDO   "));
    EXPECT_EQ(linhas[0].mid(94, 6), QByteArray("201224"));
    EXPECT_EQ(linhas[1].right(7), QByteArray("000002\r"));
}

namespace {

// Header and first detail of a 400 return of the neutral layout (bank 000) for Componente's beneficiary.
const QString kHeader400 = linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004567"},
                                       {47, "OFICINA DO BAIRRO"}, {77, "000"}, {95, "150325"},
                                       {109, "00042"}, {380, "170325"}, {395, "000001"}});

// A detail that agrees with the beneficiary of Componente: agency at column 26, account from 30 to
// 36 and its digit at 37. The extras are laid over the finished line, so a test can replace or
// spoil one field and leave the others valid.
QString transacao400(const char* ocorrencia, std::initializer_list<std::pair<int, const char*>> extra = {})
{
    QString l = linha(400, {{1, "102111444777000135"}, {26, "1234"}, {30, "0098765"}, {37, "0"},
                            {38, "SEU-NUMERO-1"}, {71, "0000000123"}, {109, ocorrencia}, {111, "140325"},
                            {117, "NF-123"}, {147, "100325"}, {153, "0000000098765"}, {166, "001"},
                            {169, "3456"}, {254, "0000000098000"}, {296, "170325"}});
    for (const auto& [pos, texto] : extra) {
        const QString t = QString::fromLatin1(texto);
        l.replace(pos - 1, t.size(), t);
    }
    return l;
}

// Every line gets a CR LF, the last one included, and each character becomes one byte, so columns
// and bytes agree.
QByteArray arquivo(const QStringList& linhas)
{
    QByteArray out;
    for (const QString& l : linhas)
        out += l.toLatin1() + "\r\n";
    return out;
}

} // namespace

// A good file is read first and a faulty one afterwards into the same component, which shows both
// what a title takes from its columns and that a refused file leaves the earlier result alone.
TEST(Cnab400Generico, RetornoLidoCampoACampo)
{
    Componente c;
    // a transfer that pads lines with blanks and a CR more past the record
    const QString aparada = transacao400("06") + QStringLiteral("   \r");
    QByteArray bytes = arquivo({kHeader400, transacao400("02"), transacao400("03", {{319, "  AB"}}),
                                transacao400("19", {{295, "A"}}), transacao400("19", {{295, "X"}}), aparada,
                                linha(400, {{1, "9"}, {395, "000007"}})});
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    c.b.Cedente().TipoInscricao = TZUDaPessoa::pFisica; // the file says 02; ours stays
    c.b.LerRetorno(&buf);
    EXPECT_EQ(c.b.Cedente().TipoInscricao, TZUDaPessoa::pFisica);
    // The layout is set from the file that was read, here one with records of 400.
    EXPECT_EQ(c.b.LayoutRemessa, TZUDaLayoutRemessa::c400);
    EXPECT_EQ(c.b.NumeroArquivo, 42);
    EXPECT_EQ(c.b.DataArquivo, QDate(2025, 3, 15));
    EXPECT_EQ(c.b.DataCreditoLanc, QDate(2025, 3, 17));
    ASSERT_EQ(c.b.ListadeBoletos().Count(), 5);

    // Amounts come in cents without a separator: 0000000098765 is 987.65. The received amount at
    // column 254, 980.00, also fills the paid amount, as this layout gives just the one.
    const TZUDaTitulo& t = c.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("SEU-NUMERO-1"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000123"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF-123"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento(), kiv::platform::Decimal::parse(u"987.65"));
    EXPECT_EQ(t.ValorRecebido, kiv::platform::Decimal::parse(u"980.00"));
    EXPECT_EQ(t.ValorPago, t.ValorRecebido);
    EXPECT_EQ(t.Liquidacao.Banco, 1);
    EXPECT_EQ(t.Liquidacao.Agencia, QStringLiteral("3456"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    // Occurrence 02: all five reasons, blanks as 00.
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList(5, QStringLiteral("00")));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando.size(), 5);

    const TZUDaTitulo& t3 = c.b.ListadeBoletos().Objects(1);
    // Five pairs of two characters start at column 319. The first pair is blank and counts as 00,
    // AB sits at 321, and the three behind it are blank again.
    EXPECT_EQ(t3.MotivoRejeicaoComando,
              (QStringList{QStringLiteral("00"), QStringLiteral("AB"), QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")}));
    EXPECT_EQ(t3.DescricaoMotivoRejeicaoComando.first(), QStringLiteral("Sem Motivo"));

    // Under occurrence 19 the single character at column 295 is the reason instead of the five
    // pairs: A is described as accepted, and the X of the next title as "D - Desprezado".
    EXPECT_EQ(c.b.ListadeBoletos().Objects(2).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(c.b.ListadeBoletos().Objects(3).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("D - Desprezado")});

    EXPECT_TRUE(c.b.ErrosRetorno.isEmpty());
    // The padded line reads like the full one.
    EXPECT_EQ(c.b.ListadeBoletos().Objects(4).ValorDocumento(), kiv::platform::Decimal::parse(u"987.65"));
    EXPECT_EQ(c.b.ListadeBoletos().Objects(4).DataCredito, QDate(2025, 3, 17));

    // A letter in an amount is that line's fault: every such line is reported with its number,
    // and none of the file is taken, so no title is settled as 0.
    QByteArray ruim = arquivo({kHeader400, transacao400("02"), transacao400("06", {{153, "00000000987X5"}}),
                               transacao400("06", {{111, "310225"}}), linha(400, {{1, "9"}})});
    QBuffer bufRuim(&ruim);
    bufRuim.open(QIODevice::ReadOnly);
    // The refused file's header reads well and carries 42. Setting 7 first shows whether any of
    // that header gets through; the 7 must still be there at the end.
    c.b.NumeroArquivo = 7;
    const QString erro = mensagemDe([&] { c.b.LerRetorno(&bufRuim); });
    EXPECT_TRUE(erro.contains(QStringLiteral("nenhum título foi lido"))) << erro.toStdString();
    ASSERT_EQ(c.b.ErrosRetorno.size(), 2);
    EXPECT_TRUE(c.b.ErrosRetorno[0].startsWith(QStringLiteral("Linha 3:"))) << c.b.ErrosRetorno[0].toStdString();
    EXPECT_TRUE(c.b.ErrosRetorno[1].startsWith(QStringLiteral("Linha 4:"))) << "31/02 is no date";
    EXPECT_EQ(c.b.ListadeBoletos().Count(), 5) << "the titles of the last good file stay";
    EXPECT_EQ(c.b.NumeroArquivo, 7);
}

TEST(Cnab400Generico, RetornoRecusado)
{
    struct Caso { const char* nome; QString header; QString detalhe; bool leCedente; const char* erro; };
    QString outroBanco = kHeader400;
    // Indexes count from 0: 76 is column 77, the bank, and 26 further down is column 27, the
    // company code.
    outroBanco.replace(76, 3, QStringLiteral("341"));
    QString outraEmpresa = kHeader400;
    outraEmpresa.replace(26, 20, QStringLiteral("00000000000000009999"));
    // Each row changes one thing that ties the file to the beneficiary, the bank, the company code
    // or the account, and leaves the others valid, so the message shows which check stopped the
    // file.
    const Caso casos[] = {
        {"outro banco", outroBanco, transacao400("06"), false, "Arquivo de retorno de banco diferente do Cedente"},
        {"outra empresa", outraEmpresa, transacao400("06"), false, "Código da Empresa do arquivo inválido"},
        {"outra conta", kHeader400, transacao400("06", {{30, "0098766"}}), false,
         "Agencia: 1234 \\ Conta: 0098766 do arquivo não correspondem aos dados do Cedente!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Componente k;
        k.b.CriarTituloNaLista();
        QByteArray bytes = arquivo({c.header, c.detalhe, linha(400, {{1, "9"}})});
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        EXPECT_EQ(mensagemDe([&] { k.b.LerRetorno(&buf); }), QString::fromUtf8(c.erro));
    }
    // The layout itself names the file when the bank differs.
    Componente k;
    k.b.NomeArqRetorno = QStringLiteral("ret.txt");
    EXPECT_EQ(mensagemDe([&] { k.layout().LerRetorno400({outroBanco, transacao400("06")}); }),
              QStringLiteral("ret.txt não é um arquivo de retorno do Não definido"));

    // With LeCedenteRetorno the file's beneficiary is taken, and header plus trailer give no title.
    k.b.LeCedenteRetorno = true;
    // This title must be gone after the reading: the list is replaced even when the file brings no
    // title of its own.
    k.b.CriarTituloNaLista();
    k.layout().LerRetorno400({outraEmpresa, linha(400, {{1, "9"}})});
    EXPECT_EQ(k.b.ListadeBoletos().Count(), 0);
    // The code is taken as its twenty columns stand, leading zeros included.
    EXPECT_EQ(k.b.Cedente().CodigoCedente, QStringLiteral("00000000000000009999"));
    EXPECT_EQ(k.b.Cedente().TipoInscricao, TZUDaPessoa::pJuridica);
}

// Each line is read as long as its record: one that lost its trailing blanks reads as padded with them,
// as the banks' files come after a download or an editor; blanks and a CR past the record are padding
// too; data past it is refused with the line's number. 400 and 240 alike.
TEST(CnabRetorno, CadaLinhaDoTamanhoDoSeuRegistro)
{
    const QString header240 = linha(240, {{1, "00000000"}, {18, "100011144477735"}, {73, "OFICINA DO BAIRRO"},
                                          {143, "2"}, {144, "15032025"}, {158, "000042"}});
    const QString t240 = linha(240, {{1, "0000001300001T"}, {16, "06"}, {46, "0000000123"}, {58, "2"},
                                     {59, "NF-123"}, {74, "10032025"}, {82, "000000000098765"}, {106, "SEU-1"}});
    const QString u240 = linha(240, {{1, "0000001300002U"}, {78, "000000000098915"}, {138, "14032025"}});
    const QString trailer240 = linha(240, {{1, "00099999"}});
    // The cuts are chosen to take blanks only. A detail of 400 is filled up to column 301, so 99
    // can go; the 240 header is filled up to 163, hence 240 - 163; the trailer keeps its first six
    // characters, of which only the 9 is filled.
    struct Caso {
        const char* nome;
        bool cnab240;
        int indice;          // the detail changed (line indice + 1)
        QString sobra;       // appended; a negative count in corte cuts instead
        int corte;
        const char* erro;    // empty: read
    } casos[] = {
        {"400: blanks past the record", false, 1, QStringLiteral("     "), 0, ""},
        {"400: blanks and a CR past the record", false, 1, QStringLiteral("  \r"), 0, ""},
        {"400: a detail without its last 99 blanks", false, 1, QString(), 99, ""},
        {"400: the trailer without its blanks", false, 2, QString(), 394, ""},
        {"400: a CR left after the blanks were cut", false, 1, QStringLiteral("\r"), 99, ""},
        {"400: data past the record", false, 1, QStringLiteral("  X"), 0, "Linha 2: 403 caracteres, o registro tem 400"},
        {"240: one line of 241 by a blank", true, 2, QStringLiteral(" "), 0, ""},
        {"240: the header padded", true, 0, QStringLiteral("    "), 0, ""},
        {"240: a segment without its last 40 blanks", true, 2, QString(), 40, ""},
        {"240: the header without its blanks", true, 0, QString(), 240 - 163, ""},
        {"240: data past the record", true, 1, QStringLiteral("0"), 0, "Linha 2: 241 caracteres, o registro tem 240"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Componente k;
        if (c.cnab240) {
            // The 240 header carries a CPF, filled to 14 places, so the beneficiary has to be that
            // person, or the file would be refused for its owner before the line lengths could
            // matter.
            k.b.Cedente().TipoInscricao = TZUDaPessoa::pFisica;
            k.b.Cedente().setCNPJCPF(QStringLiteral("111.444.777-35"));
        }
        QStringList linhas = c.cnab240 ? QStringList{header240, t240, u240, trailer240}
                                       : QStringList{kHeader400, transacao400("06"), linha(400, {{1, "9"}})};
        // The cut comes first and the addition second, so a row can do both, as the one does that
        // leaves a CR where the blanks were.
        linhas[c.indice] = linhas[c.indice].left(linhas[c.indice].size() - c.corte) + c.sobra;
        QByteArray bytes = arquivo(linhas);
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        const QString erro = mensagemDe([&] { k.b.LerRetorno(&buf); });
        if (!c.cnab240) {
            // The stream reader takes and refuses the same lines.
            Componente f;
            // A second device over the same bytes starts at the beginning again, and the separate
            // component f has no titles or faults left from the first reading.
            QBuffer fluxo(&bytes);
            fluxo.open(QIODevice::ReadOnly);
            int titulos = 0;
            // The reader is built inside the guarded function because its constructor already
            // reads the header and may throw like proximo.
            const QString erroFluxo = mensagemDe([&] {
                LeitorRetorno400 l(f.b, fluxo);
                TituloRetorno400 t;
                while (l.proximo(t))
                    ++titulos;
            });
            EXPECT_EQ(erroFluxo, QString::fromUtf8(c.erro));
            // The spoilt line is the file's only detail, so a refusal leaves no title counted; the
            // other rows give exactly one.
            EXPECT_EQ(titulos, *c.erro ? 0 : 1);
        }
        if (!*c.erro) {
            EXPECT_EQ(erro, QString());
            ASSERT_EQ(k.b.ListadeBoletos().Count(), 1);
            EXPECT_EQ(k.b.ListadeBoletos().Objects(0).ValorDocumento(), kiv::platform::Decimal::parse(u"987.65"));
        } else {
            // The two readers report differently: the component throws a summary and keeps the
            // line's message in ErrosRetorno, while the stream reader throws the line's message
            // itself.
            EXPECT_TRUE(erro.contains(QStringLiteral("nenhum título foi lido"))) << erro.toStdString();
            EXPECT_EQ(k.b.ErrosRetorno, QStringList{QString::fromUtf8(c.erro)});
            EXPECT_EQ(k.b.ListadeBoletos().Count(), 0);
        }
    }
}

namespace {

// This pair lets the comparisons below take a title's amount either as a Decimal, passed through
// as it is, or as a double, brought to two decimals; the compiler picks by the field's type.
kiv::platform::Decimal comoDecimal(const kiv::platform::Decimal& v) { return v; }
kiv::platform::Decimal comoDecimal(double v) { return kiv::platform::Decimal::fromDouble(v, 2); }

} // namespace

// The stream reader against the component's whole-file reader, title by title, over the return
// fixtures of the general 400 layout: every field each gives of a title is the same.
TEST(Cnab400Generico, LeitorEmFluxoLeOQueOArquivoInteiroLe)
{
    QList<QStringList> arquivos;
    arquivos << QStringList{kHeader400, transacao400("02"), transacao400("03", {{319, "  AB"}}), transacao400("19", {{295, "A"}}),
                            transacao400("19", {{295, "X"}}), transacao400("06") + QStringLiteral("   \r"),
                            linha(400, {{1, "9"}, {395, "000007"}})};
    // Many titles: occurrences, numbers, dates and amounts varying, blanks where the bank leaves them,
    // message and complement lines among them, letters of the code page in the texts.
    QStringList muitos{kHeader400};
    const char* ocorrencias[] = {"02", "06", "09", "10", "  ", "17", "03"};
    // Different divisors decide which fields are blank, zero or filled, so the gaps meet in
    // changing combinations. Days stay within 1 to 28 and thus exist in every month, and the own
    // number keeps its ten digits up to 1003167600 for the last title. Amounts are cents: title 1
    // has 12345, or 123.45.
    for (int i = 1; i <= 400; ++i) {
        // These arrays have names because the pairs passed to transacao400 hold bare pointers into
        // them; a temporary would be gone before the line is built from it.
        const QByteArray nosso = QByteArray::number(1000000000 + i * 7919);
        const QByteArray seu = "SEU " + QByteArray::number(i) + (i % 5 == 0 ? " JOÃO" : "");
        const QByteArray data = QStringLiteral("%1%2%3").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(20 + i % 7).toLatin1();
        const QByteArray valor = QByteArray::number(qint64(i) * 12345 % 99999999).rightJustified(13, '0');
        const QByteArray recebido = QByteArray::number(qint64(i) * 777).rightJustified(13, '0');
        const QByteArray doc = "DOC" + QByteArray::number(i);
        QString l = transacao400(ocorrencias[i % 7], {{71, nosso.constData()}, {111, data.constData()}, {117, doc.constData()},
                                                     {147, i % 9 == 0 ? "000000" : data.constData()}, {153, valor.constData()},
                                                     {166, i % 3 == 0 ? "   " : "237"}, {169, i % 4 == 0 ? "    " : "0101"},
                                                     {176, recebido.constData()}, {254, recebido.constData()},
                                                     {267, i % 2 ? "0000000000150" : "             "},
                                                     {296, i % 6 == 0 ? "      " : data.constData()},
                                                     {319, i % 8 == 0 ? "0A1B" : "          "}});
        // Index 37 is column 38. Filling up to 25 characters wipes the reference that transacao400
        // put there and keeps the columns behind it in place.
        l.replace(37, 25, QString::fromLatin1(seu).leftJustified(25));
        muitos << l;
        // Lines of type 4 and 2 between the details are no titles. A reader that took one for a
        // title would fall out of step with the other from there on.
        if (i % 7 == 0)
            muitos << linha(400, {{1, "4"}, {2, "COMPLEMENTO"}});
        if (i % 11 == 0)
            muitos << linha(400, {{1, "2"}, {2, "MENSAGEM"}});
    }
    muitos << linha(400, {{1, "9"}});
    arquivos << muitos;
    // Header and trailer only; and a detail as the last line, which is never a title.
    arquivos << QStringList{kHeader400, linha(400, {{1, "9"}})};
    arquivos << QStringList{kHeader400, transacao400("06"), transacao400("02")};

    for (qsizetype a = 0; a < arquivos.size(); ++a) {
        SCOPED_TRACE(a);
        QByteArray bytes;
        // Encoded with the library's own Windows code page function and not with arquivo, since
        // some references hold letters outside ASCII.
        for (const QString& l : arquivos[a])
            bytes += kiv::finance::boleto::cp1252::codificar(l) + "\r\n";
        Componente inteiro;
        QBuffer todo(&bytes);
        todo.open(QIODevice::ReadOnly);
        inteiro.b.LerRetorno(&todo);
        const auto& lista = inteiro.b.ListadeBoletos();

        Componente f;
        QBuffer fluxo(&bytes);
        fluxo.open(QIODevice::ReadOnly);
        LeitorRetorno400 leitor(f.b, fluxo);
        // The header's values are asked for before the first proximo, so they must be there as
        // soon as the reader is built.
        EXPECT_EQ(leitor.numeroArquivo(), inteiro.b.NumeroArquivo);
        EXPECT_EQ(leitor.dataArquivo(), inteiro.b.DataArquivo);
        EXPECT_EQ(leitor.dataCredito(), inteiro.b.DataCreditoLanc);
        // One object is filled again for each title, so a value left over from the title before,
        // where the new line has blanks, shows up as a difference.
        TituloRetorno400 t;
        int i = 0;
        while (leitor.proximo(t)) {
            SCOPED_TRACE(t.linha);
            // Stops before Objects is asked for an index past the end when the stream gives too
            // many titles. The count after the loop catches the opposite, a stream that ends
            // early.
            ASSERT_LT(i, lista.Count());
            const TZUDaTitulo& w = lista.Objects(i++);
            EXPECT_EQ(t.carteira, w.Carteira);
            EXPECT_EQ(t.seuNumero, w.SeuNumero);
            EXPECT_EQ(t.nossoNumero, w.NossoNumero);
            EXPECT_EQ(t.numeroDocumento, w.NumeroDocumento);
            EXPECT_EQ(t.tipoOcorrencia, w.OcorrenciaOriginal.Tipo);
            EXPECT_EQ(t.dataOcorrencia, w.DataOcorrencia);
            EXPECT_EQ(t.vencimento, w.Vencimento());
            EXPECT_EQ(t.dataCredito, w.DataCredito);
            EXPECT_EQ(t.bancoLiquidacao, w.Liquidacao.Banco);
            EXPECT_EQ(t.agenciaLiquidacao, w.Liquidacao.Agencia);
            EXPECT_EQ(t.valorDocumento, comoDecimal(w.ValorDocumento()));
            EXPECT_EQ(t.valorDespesaCobranca, comoDecimal(w.ValorDespesaCobranca));
            EXPECT_EQ(t.valorOutrasDespesas, comoDecimal(w.ValorOutrasDespesas));
            EXPECT_EQ(t.valorIOF, comoDecimal(w.ValorIOF));
            EXPECT_EQ(t.valorAbatimento, comoDecimal(w.ValorAbatimento));
            EXPECT_EQ(t.valorDesconto, comoDecimal(w.ValorDesconto));
            EXPECT_EQ(t.valorRecebido, comoDecimal(w.ValorRecebido));
            EXPECT_EQ(t.valorMoraJuros, comoDecimal(w.ValorMoraJuros));
            EXPECT_EQ(t.valorOutrosCreditos, comoDecimal(w.ValorOutrosCreditos));
        }
        EXPECT_EQ(i, lista.Count());
    }
}

// The three numbers set on the layout come out filled to three places: 748, 081 and 040. The
// agency takes five places with its digit behind them, 012345, and date and time come from the
// fixed clock.
TEST(Cnab240Generico, HeadersDoArquivoEDoLote)
{
    Componente c;
    TZUDaBancoClass& l = c.layout();
    l.Numero = 748;
    l.LayoutVersaoArquivo = 81;
    l.LayoutVersaoLote = 40;
    c.b.Cedente().setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    // Two characters on purpose: behind the account in twelve places they fill columns 71 and 72
    // together. The second one must not end up in the beneficiary's DigitoVerificadorAgenciaConta
    // as a side effect.
    c.b.Cedente().ContaDigito = QStringLiteral("12");
    // One text holds both headers, parted by CR LF, so it has to be split before the columns can
    // be counted.
    const QStringList linhas = l.GerarRegistroHeader240(12).split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 2);
    const QString& a = linhas[0];
    const QString& b = linhas[1];
    EXPECT_EQ(a.size(), 240);
    EXPECT_EQ(b.size(), 240);
    EXPECT_EQ(campo(a, 1, 8), QStringLiteral("74800000"));
    EXPECT_EQ(campo(a, 18, 15), QStringLiteral("211222333000181"));
    EXPECT_EQ(campo(a, 53, 6), QStringLiteral("012345"));
    EXPECT_EQ(campo(a, 59, 14), QStringLiteral("00000009876512"));
    EXPECT_TRUE(c.b.Cedente().DigitoVerificadorAgenciaConta.isEmpty()) << "the writer reads the beneficiary, never changes it";
    EXPECT_EQ(campo(a, 143, 1), QStringLiteral("1"));
    EXPECT_EQ(campo(a, 144, 14), QStringLiteral("10032025140509"));
    EXPECT_EQ(campo(a, 158, 6), QStringLiteral("000012"));
    EXPECT_EQ(campo(a, 164, 3), QStringLiteral("081"));
    EXPECT_EQ(campo(a, 167, 5), QStringLiteral("00000"));
    EXPECT_EQ(campo(a, 192, 16), QStringLiteral("REMESSA-PRODUCAO"));
    EXPECT_EQ(campo(b, 1, 11), QStringLiteral("74800011R01"));
    EXPECT_EQ(campo(b, 14, 3), QStringLiteral("040"));
    EXPECT_EQ(campo(b, 18, 16), QStringLiteral("2011222333000181"));
    EXPECT_EQ(campo(b, 54, 6), QStringLiteral("012345"));
    EXPECT_EQ(campo(b, 184, 8), QStringLiteral("00000012"));
    EXPECT_EQ(campo(b, 192, 16), QStringLiteral("1003202500000000"));

    // An invalid registration is left out of the batch header only.
    c.b.Cedente().setCNPJCPF(QString());
    const QStringList sem = l.GerarRegistroHeader240(12).split(QStringLiteral("\r\n"));
    EXPECT_EQ(campo(sem[1], 19, 15), QString(15, QLatin1Char('0')));
}

// The trailers are worked out from the lines handed in, so the test sets the layout's own counters
// to wrong values first and expects no trace of them.
TEST(Cnab240Generico, TrailersComContagemVerdadeira)
{
    Componente c;
    TZUDaBancoClass& l = c.layout();
    l.Numero = 748;
    l.QtdRegsCobranca = 7; // a bank writer's own tally does not reach the file
    l.QtdRegsLote = 99;
    // File header, batch header, and P, Q, R for a title of 100.00 and one of 50.50.
    QStringList remessa(2, QString(240, QLatin1Char('x')));
    for (const char* valor : {"000000000010000", "000000000005050"}) {
        remessa << linha(240, {{1, "74800013"}, {14, "P"}, {86, valor}});
        remessa << linha(240, {{1, "74800013"}, {14, "Q"}}) << linha(240, {{1, "74800013"}, {14, "R"}});
    }
    const QStringList linhas = l.GerarRegistroTrailler240(remessa).split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].size(), 240);
    EXPECT_EQ(linhas[1].size(), 240);
    EXPECT_EQ(campo(linhas[0], 1, 8), QStringLiteral("74800015"));
    // Eight lines go in. The batch leaves out the file header and adds its own trailer, which
    // makes 8 again. Titles are the P segments, 2 of them, and their amounts at column 86 add up
    // to 10000 + 5050 = 15050 cents.
    EXPECT_EQ(campo(linhas[0], 18, 6), QStringLiteral("000008"));
    EXPECT_EQ(campo(linhas[0], 24, 6), QStringLiteral("000002"));
    EXPECT_EQ(campo(linhas[0], 30, 17), QStringLiteral("00000000000015050"));
    EXPECT_EQ(campo(linhas[1], 1, 8), QStringLiteral("74899999"));
    EXPECT_EQ(campo(linhas[1], 18, 6), QStringLiteral("000001"));
    // The eight lines handed in and the two trailers.
    EXPECT_EQ(campo(linhas[1], 24, 6), QStringLiteral("000010"));
    // The counters are back at zero afterwards, so values left in them cannot reach a following
    // file.
    EXPECT_EQ(l.QtdRegsLote, 0);
    EXPECT_EQ(l.QtdRegsCobranca, 0);
    EXPECT_TRUE(l.VlrRegsCobranca.isZero());
}

// U and Y segments belong to the last T before them, so the order of the lines decides which title
// an amount goes to. The good file is read first, then a faulty one into the same component, then
// the good one by another beneficiary.
TEST(Cnab240Generico, RetornoLidoCampoACampo)
{
    Componente c;
    c.b.Cedente().TipoInscricao = TZUDaPessoa::pFisica;
    c.b.Cedente().setCNPJCPF(QStringLiteral("111.444.777-35"));
    // The CPF comes zero-padded to 14; compared at the beneficiary's own length it matches.
    const QString header = linha(240, {{1, "00000000"}, {18, "100011144477735"}, {73, "OFICINA DO BAIRRO"},
                                       {143, "2"}, {144, "15032025"}, {158, "000042"}});
    const QString t = linha(240, {{1, "0000001300001T"}, {16, "06"}, {46, "0000000123"}, {58, "2"},
                                  {59, "NF-123"}, {74, "10032025"}, {82, "000000000098765"}, {106, "SEU-1"},
                                  {199, "000000000000250"}, {214, "0A"}});
    const QString u = linha(240, {{1, "0000001300002U"}, {18, "000000000000150"}, {78, "000000000098915"},
                                  {138, "14032025"}, {146, "17032025"}});
    // Comes ahead of any T and so has no title to go to; its 1.00 must turn up nowhere, and it
    // opens no title.
    const QString uAntes = linha(240, {{1, "0000001300002U"}, {78, "000000000000100"}});
    // Has an amount only at column 78 and blanks at 18, so it takes the interest of 1.50 from the
    // U segment back to 0 as well as putting 7.77 in place of 989.15.
    const QString y = linha(240, {{1, "0000001300003Y"}, {78, "000000000000777"}, {138, "00000000"}});
    // padded past the record with blanks
    QString tAparado = t + QStringLiteral("  ");
    // Index 15 is column 16, the occurrence, changed from 06 to 02. No U follows this segment, so
    // the second title rests on its T alone.
    tAparado.replace(15, 2, QStringLiteral("02"));
    const QString tRuim = linha(240, {{1, "0000001300001T"}, {16, "06"}, {58, "X"}, {74, "10032025"},
                                      {82, "0000000000987X5"}});
    QByteArray bytes = arquivo({header, uAntes, t, u, y, tAparado, linha(240, {{1, "00099999"}})});
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    c.b.LerRetorno(&buf);
    EXPECT_EQ(c.b.LayoutRemessa, TZUDaLayoutRemessa::c240);
    EXPECT_EQ(c.b.NumeroArquivo, 42);
    EXPECT_EQ(c.b.DataArquivo, QDate(2025, 3, 15));
    ASSERT_EQ(c.b.ListadeBoletos().Count(), 2);

    const TZUDaTitulo& a = c.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(a.NossoNumero, QStringLiteral("0000000123"));
    EXPECT_EQ(a.CaracTitulo, TZUDaCaracTitulo::tcVinculada);
    EXPECT_EQ(a.NumeroDocumento.trimmed(), QStringLiteral("NF-123"));
    EXPECT_EQ(a.SeuNumero.trimmed(), QStringLiteral("SEU-1"));
    EXPECT_EQ(a.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(a.ValorDocumento(), kiv::platform::Decimal::parse(u"987.65"));
    EXPECT_EQ(a.ValorDespesaCobranca, kiv::platform::Decimal::parse(u"2.50"));
    // A letter is allowed in a reason: 0A is kept as it stands, whereas one in an amount is a
    // fault.
    EXPECT_EQ(a.MotivoRejeicaoComando, QStringList{QStringLiteral("0A")});
    // The credit date is the one from the U segment at column 146; Y has blanks there and leaves
    // it.
    EXPECT_EQ(a.DataCredito, QDate(2025, 3, 17));
    // The Y segment after U overwrites the values; its zero date leaves the occurrence date.
    EXPECT_EQ(a.ValorRecebido, kiv::platform::Decimal::parse(u"7.77"));
    EXPECT_EQ(a.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.0"));
    EXPECT_EQ(a.DataOcorrencia, QDate(2025, 3, 14));

    EXPECT_EQ(c.b.ListadeBoletos().Objects(1).ValorDocumento(), kiv::platform::Decimal::parse(u"987.65"));
    EXPECT_EQ(c.b.ListadeBoletos().Objects(1).Vencimento(), QDate(2025, 3, 10));
    EXPECT_TRUE(c.b.ErrosRetorno.isEmpty());

    // A non-digit in the characteristic and in the amount: both faults of line 3, and nothing read.
    QByteArray ruim = arquivo({header, tRuim, u, linha(240, {{1, "00099999"}})});
    QBuffer bufRuim(&ruim);
    bufRuim.open(QIODevice::ReadOnly);
    EXPECT_FALSE(mensagemDe([&] { c.b.LerRetorno(&bufRuim); }).isEmpty());
    ASSERT_EQ(c.b.ErrosRetorno.size(), 2);
    for (const QString& e : c.b.ErrosRetorno)
        EXPECT_TRUE(e.startsWith(QStringLiteral("Linha 2:"))) << e.toStdString();
    // The two titles of the good file are still in the list.
    EXPECT_EQ(c.b.ListadeBoletos().Count(), 2);

    // Another beneficiary's registration is refused.
    Componente outro;
    outro.b.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    // A new buffer over the good bytes, since the first one has been read to its end. This
    // beneficiary has all fourteen digits, and the message shows the file's number with its
    // leading zeros.
    QBuffer buf2(&bytes);
    buf2.open(QIODevice::ReadOnly);
    EXPECT_EQ(mensagemDe([&] { outro.b.LerRetorno(&buf2); }),
              QStringLiteral("CNPJ\\CPF: 00011144477735 do arquivo não corresponde aos dados do Cedente!"));
}
