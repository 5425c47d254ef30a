/*
 * Runs one bank's layout over a fixed set of inputs and gives back everything it writes or reads
 * as text, in the named sections that secoes collects. Each run starts from a new TZUDaBoleto,
 * which preparar fills with one of two beneficiaries and a fixed clock; titulo then adds a title
 * and variante alters it, in that order, since variante counts its dates from the due date titulo
 * sets. Calls into the layout go through texto, so a refusal becomes part of the output instead of
 * ending the sweep. Profiles, wallets, ranges, labels and separators all end up in the text, so a
 * change to one of them alters the digests as much as a change in a layout does.
 */
#pragma once

// What each bank's layout writes and reads, as text to compare whole: boleto fields, remittances of
// every kind of instruction, return files swept over every occurrence code, code tables and the PDF's
// text. Kept as SHA-256 digests of what the code wrote when they were taken, so a change that should
// not alter any byte of a bank's output shows where it does.

#include "ComponenteTeste.h"

#include "finance/boleto/TZUDaBoletoFCFR.h"

#include "platform/report/tests/ReportTestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

namespace saidas {

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

// Beneficiaries of two sizes, so that each bank takes at least one.
struct Perfil {
    // The name labels the output rows, and remessas also compares it with "curto" to choose the
    // profile that gets the instruction sweep, so renaming a profile changes more than a label.
    const char* nome;
    const char* agencia;
    const char* agenciaDigito;
    const char* conta;
    const char* contaDigito;
    const char* codigoCedente;
    const char* convenio;
    const char* modalidade;
    const char* transmissao;
};
inline constexpr Perfil kPerfis[] = {
    {"curto", "0101", "1", "54321", "7", "4567", "1234567", "01", "12345"},
    {"longo", "1234", "5", "1234567", "8", "123456789012", "123456", "02", "123456789012345"},
};
// Wallets go in as text, so "9" and "09" are two separate inputs with rows of their own. A wallet
// that a bank refuses still gives a row, holding the refusal.
inline constexpr const char* kCarteiras[] = {"1", "2", "9", "09", "17", "101", "109", "112", "RG", "SR"};
// The highest occurrence type, inclusive, that tabelas casts from a number. Types added above it
// stay out of the tables until it is raised.
inline constexpr int kUltimaOcorrencia = 345;
// Splits the occurrence types in two: remessas writes a file for each of 1 to 90, and tabelas asks
// for rejection reasons from 91 up. Moving it changes both sections.
inline constexpr int kUltimaRemessa = 90;

// Gives the text of f, or "! " and the exception's message. The leading "!" is what camposBoleto
// and pdf test to tell a failure from a result, so the mark must stay the first character. An
// exception not derived from std::exception still passes through.
inline QString texto(const std::function<QString()>& f)
{
    try {
        return f();
    } catch (const std::exception& e) {
        return QStringLiteral("! ") + QString::fromUtf8(e.what());
    }
}

// The bank is chosen before the beneficiary is filled in, so the setters run with that bank in
// place. If one throws, the fields after it keep their earlier values, and boletos and remessas go
// on with the component in that state.
inline void preparar(TZUDaBoleto& b, TZUDaTipoCobranca tipo, const Perfil& p, TZUDaLayoutRemessa layout)
{
    b.Banco().setTipoCobranca(tipo);
    b.LayoutRemessa = layout;
    // With the clock fixed, a date or time that the component takes from Relogio is the same on
    // every run; the real time would change the digests.
    b.Relogio = [] { return QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15)); };
    TZUDaCedente& c = b.Cedente();
    c.Nome = QStringLiteral("Loja Exemplo Ltda");
    c.FantasiaCedente = QStringLiteral("Loja Exemplo");
    // The same CNPJ, without its punctuation, stands in the header and detail lines that retornos
    // builds. Change it here and there together.
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.setAgencia(QString::fromLatin1(p.agencia));
    c.AgenciaDigito = QString::fromLatin1(p.agenciaDigito);
    c.setConta(QString::fromLatin1(p.conta));
    c.ContaDigito = QString::fromLatin1(p.contaDigito);
    c.CodigoCedente = QString::fromLatin1(p.codigoCedente);
    c.Convenio = QString::fromLatin1(p.convenio);
    c.Modalidade = QString::fromLatin1(p.modalidade);
    c.CodigoTransmissao = QString::fromLatin1(p.transmissao);
    c.Operacao = QStringLiteral("003");
    c.Logradouro = QStringLiteral("Av Brasil");
    c.NumeroRes = QStringLiteral("100");
    c.Bairro = QStringLiteral("Centro");
    c.Cidade = QStringLiteral("Porto Alegre");
    c.UF = QStringLiteral("RS");
    c.CEP = QStringLiteral("90010000");
}

inline TZUDaTitulo& titulo(TZUDaBoleto& b, const QString& carteira, const QString& nossoNumero)
{
    // The title joins the list before its fields are set. If a setter below throws, the list keeps
    // a half-filled title, which a remittance generated afterwards still meets.
    TZUDaTitulo& t = b.CriarTituloNaLista();
    t.setCarteira(carteira);
    t.setNossoNumero(nossoNumero);
    t.SeuNumero = QStringLiteral("S-1");
    t.NumeroDocumento = QStringLiteral("NF1234");
    t.DataDocumento = QDate(2025, 3, 1);
    t.DataProcessamento = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    // Thirty days after the document date. The dates in variante are counted from this one:
    // 31/03/2025 gives 01/04/2025 for the fine and 26/03/2025 for the discount of variant 2.
    t.setVencimento(QDate(2025, 3, 31));
    t.setValorDocumento(Decimal::parse(u"1234.56"));
    TZUDaSacado& s = t.Sacado;
    s.NomeSacado = QStringLiteral("José da Silva");
    s.CNPJCPF = QStringLiteral("123.456.789-09");
    s.Logradouro = QStringLiteral("Rua A");
    s.Numero = QStringLiteral("10");
    s.Bairro = QStringLiteral("Centro");
    s.Cidade = QStringLiteral("Assis");
    s.UF = QStringLiteral("SP");
    s.CEP = QStringLiteral("19800000");
    return t;
}

// The options a title can carry into a remittance, one set a variant.
inline void variante(TZUDaTitulo& t, int k)
{
    // Read once, so every date of the variant starts from the same due date. A number outside 0 to
    // 7 leaves the title as titulo made it, just as variant 0 does.
    const QDate v = t.Vencimento();
    switch (k) {
    case 0: break;
    case 1:
        t.PercentualMulta = Decimal::parse(u"2.5");
        t.CodigoMulta = TZUDaCodigoMulta::cmPercentual;
        t.DataMulta = v.addDays(1);
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
        t.ValorMoraJuros = Decimal::parse(u"0.5");
        t.DataMoraJuros = v.addDays(1);
        break;
    case 2:
        t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
        t.CodigoDesconto = TZUDaCodigoDesconto::cdValorFixo;
        t.ValorDesconto = Decimal(5);
        t.DataDesconto = v.addDays(-5);
        t.ValorAbatimento = Decimal(3);
        t.ValorIOF = Decimal::parse(u"0.12");
        break;
    case 3:
        t.CodigoNegativacao = TZUDaCodigoNegativacao::cnProtestarCorrido;
        t.setDataProtesto(v.addDays(5));
        break;
    case 4:
        // Five messages of different lengths, so that a layout with room for fewer shows in its
        // output which ones it keeps.
        t.Mensagem = QStringList{QStringLiteral("primeira linha"), QStringLiteral("segunda"), QStringLiteral("terceira"),
                                 QStringLiteral("quarta"), QStringLiteral("quinta")};
        t.Informativo = QStringList{QStringLiteral("info")};
        t.Sacado.setAvalista(QStringLiteral("Avalista Ltda"));
        t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("22.333.444/0001-55");
        t.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
        break;
    case 5:
        t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
        t.Sacado.CNPJCPF = QStringLiteral("22.333.444/0001-55");
        // A name of 43 characters with accents, which brings out how a layout cuts a long name and
        // how it writes letters outside ASCII.
        t.Sacado.NomeSacado = QStringLiteral("Ferro Comércio e Indústria de Peças Ltda ME");
        t.PercentualMulta = Decimal(10);
        t.MultaValorFixo = true;
        t.CarteiraEnvio = TZUDaCarteiraEnvio::tceBanco;
        t.Aceite = TZUDaAceiteTitulo::atSim;
        t.EspecieDoc = QStringLiteral("NP");
        break;
    case 6:
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
        t.ValorMoraJuros = Decimal(2);
        t.CodigoNegativacao = TZUDaCodigoNegativacao::cnNegativar;
        t.setDiasDeNegativacao(10);
        t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada;
        t.ValorDesconto = Decimal(3);
        t.DataDesconto = v;
        t.TipoDesconto2 = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
        t.ValorDesconto2 = Decimal(1);
        // The second discount ends a day before the first: 30/03/2025 against 31/03/2025.
        t.DataDesconto2 = v.addDays(-1);
        t.ValorDescontoAntDia = Decimal::parse(u"0.25");
        break;
    case 7:
        // Takes back the number titulo gave, so this variant shows what a layout does with a title
        // that has none of its own.
        t.setNossoNumero(QString());
        t.Instrucao1 = QStringLiteral("06");
        t.Instrucao2 = QStringLiteral("10");
        t.setDiasDeProtesto(3);
        // Assigned after setDiasDeProtesto, so this value stands whatever that setter does to the
        // code. Variant 6 goes the other way round, with the code first and the days after it.
        t.CodigoNegativacao = TZUDaCodigoNegativacao::cnProtestarUteis;
        t.CaracTitulo = TZUDaCaracTitulo::tcVinculada;
        break;
    default: break;
    }
}
// Must equal the number of cases in variante, 0 to 7: a case beyond it is not reached. It also
// enters the remainder by which remessas picks a variant for each instruction, so raising it
// changes those files too.
inline constexpr int kVariantes = 8;

inline QString hashDe(const QString& s)
{
    // The text is hashed as UTF-8 and given as 64 lowercase hexadecimal digits. Remittance bytes
    // arrive here as Latin-1 characters, one for each byte, so two different bytes cannot turn
    // into the same text.
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha256).toHex());
}

inline QString camposBoleto(TZUDaBoleto& b, TZUDaTitulo& t)
{
    TZUDaBancoClass& l = b.Banco().BancoClass();
    QStringList s;
    // The barcode is kept because the digitable line is made from it. When it fails, its message
    // takes the first place and the second is left blank, so the same failure is not reported
    // twice and the later fields keep their places.
    const QString barras = texto([&] { return l.MontarCodigoBarras(t); });
    s << barras;
    s << texto([&] { return barras.startsWith(u'!') ? QString() : l.MontarLinhaDigitavel(barras, t); });
    s << texto([&] { return l.MontarCampoNossoNumero(t); });
    s << texto([&] { return l.MontarCampoCodigoCedente(t); });
    s << texto([&] { return l.CalcularDigitoVerificador(t); });
    s << texto([&] { return l.MontarCampoCarteira(t); });
    s << texto([&] { return l.GetLocalPagamento(); });
    return s.join(QStringLiteral(" | "));
}

// Barcode, digitable line and the printed fields of titles in every wallet, with a short and a full number.
inline QString boletos(TZUDaTipoCobranca tipo)
{
    QStringList s;
    for (const Perfil& p : kPerfis) {
        for (const char* carteira : kCarteiras) {
            for (const char* numero : {"1", "12345", "98765432101"}) {
                // A new component for each combination, so nothing set for one wallet or number
                // reaches the next. Two profiles, ten wallets and three numbers give 60 rows.
                TZUDaBoleto b;
                const QString prep = texto([&] { preparar(b, tipo, p, TZUDaLayoutRemessa::c400); return QString(); });
                // Stays null when titulo throws; the row then ends with the failure text and
                // camposBoleto is not called. Otherwise it points to a title in b's list and is
                // used while b is alive.
                TZUDaTitulo* t = nullptr;
                const QString tit = texto([&] { t = &titulo(b, QString::fromLatin1(carteira), QString::fromLatin1(numero)); return QString(); });
                // All the texts go to a single arg call, which fills the markers in one pass, so a
                // percent sign inside a failure message is not taken for a marker.
                s << QStringLiteral("%1 %2 %3: %4%5%6").arg(QLatin1String(p.nome), QLatin1String(carteira), QLatin1String(numero), prep, tit,
                                                            t ? camposBoleto(b, *t) : QString());
            }
        }
    }
    return s.join(u'\n');
}

inline QString remessaDe(TZUDaBoleto& b)
{
    // The first line is the name GerarRemessaStream returns, and the file's content follows. If it
    // throws, what had already reached the buffer is dropped and the message alone is returned.
    return texto([&]() -> QString {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        b.NomeArqRemessa = QStringLiteral("teste.rem");
        const QString nome = b.GerarRemessaStream(7, buf);
        return nome + u'\n' + QString::fromLatin1(buf.data());
    });
}

// Each title variant and each remittance instruction in its own file, then all in one.
inline QString remessas(TZUDaTipoCobranca tipo, TZUDaLayoutRemessa layout)
{
    QStringList s;
    for (const Perfil& p : kPerfis) {
        for (const char* carteira : kCarteiras) {
            // Writes one remittance of its own under a heading. A failure in the setup is put in
            // front of the result, and the file is still generated from the titles that were added
            // before it.
            const auto cada = [&](const QString& rotulo, const std::function<void(TZUDaBoleto&)>& titulos) {
                TZUDaBoleto b;
                const QString e = texto([&] {
                    preparar(b, tipo, p, layout);
                    titulos(b);
                    return QString();
                });
                s << QStringLiteral("== %1 %2 %3").arg(QLatin1String(p.nome), QLatin1String(carteira), rotulo) << e + remessaDe(b);
            };
            const QString cart = QString::fromLatin1(carteira);
            for (int k = 0; k < kVariantes; ++k)
                cada(QStringLiteral("variante %1").arg(k), [&](TZUDaBoleto& b) { variante(titulo(b, cart, QStringLiteral("123")), k); });
            // Eight titles numbered 100 to 107 in one file, which shows what the separate files
            // cannot: record numbering and totals that run across titles.
            cada(QStringLiteral("todas"), [&](TZUDaBoleto& b) {
                for (int k = 0; k < kVariantes; ++k)
                    variante(titulo(b, cart, QString::number(100 + k)), k);
            });
            // The instruction sweep runs for the short profile alone, which makes 900 files over
            // the ten wallets. The long profile contributes its nine files for each wallet.
            if (qstrcmp(p.nome, "curto") != 0)
                continue;
            for (int o = 1; o <= kUltimaRemessa; ++o)
                cada(QStringLiteral("ocorrencia %1").arg(o), [&](TZUDaBoleto& b) {
                    TZUDaTitulo& t = titulo(b, cart, QStringLiteral("77"));
                    // The remainder by 7 plus 1 walks through variants 1 to 7 and leaves out the
                    // plain variant 0: instruction 7 gets variant 1 and instruction 13 gets
                    // variant 7.
                    variante(t, 1 + o % (kVariantes - 1));
                    // Set after the variant, so the instruction under test is the one that stands.
                    t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia(o);
                });
        }
    }
    return s.join(u'\n');
}

// A line of `n` characters filled with `enche`, with the given texts at their 1-based positions.
inline QString linha(int n, QChar enche, std::initializer_list<std::pair<int, QString>> partes)
{
    QString l(n, enche);
    // Each part replaces as many characters as it has, so the length stays n while the parts fit:
    // six digits at 395 end exactly at 400. A part that runs past the end would lengthen the line.
    // Where parts overlap, the later one wins.
    for (const auto& [pos, t] : partes)
        l.replace(pos - 1, t.size(), t);
    return l;
}

inline QString lidoTudo(TZUDaBoleto& b)
{
    QStringList s;
    const TZUDaCedente& c = b.Cedente();
    // File data first, then the beneficiary as the reading left it, then a line for each title. An
    // invalid date prints as empty text, so a date that was not read shows as a gap.
    s << QStringLiteral("arquivo %1 %2 %3").arg(b.NumeroArquivo).arg(b.DataArquivo.toString(Qt::ISODate), b.DataCreditoLanc.toString(Qt::ISODate));
    s << QStringList{c.Nome, c.CNPJCPF(), c.Agencia(), c.AgenciaDigito, c.Conta(), c.ContaDigito, c.CodigoCedente, c.Convenio,
                     c.Modalidade, QString::number(int(c.TipoInscricao)), QString::number(int(b.Banco().TipoCobranca()))}
             .join(QStringLiteral(" ; "));
    for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
        const TZUDaTitulo& t = b.ListadeBoletos().Objects(i);
        // Adds to febraban::lido four fields which that text leaves out: the code as read, the
        // settlement description, the time and the form of payment.
        s << febraban::lido(t) + QStringLiteral(" ; ") + t.OcorrenciaOriginal.CodigoLido + QStringLiteral(" ; ") + t.CodigoLiquidacaoDescricao
                 + QStringLiteral(" ; ") + t.HoraBaixa + QStringLiteral(" ; ") + t.Liquidacao.FormaPagto;
    }
    return s.join(u'\n');
}

inline QString lerArquivo(TZUDaTipoCobranca tipo, TZUDaLayoutRemessa layout, const Perfil& p, bool leCedente, const QStringList& linhas)
{
    TZUDaBoleto b;
    preparar(b, tipo, p, layout);
    b.LeCedenteRetorno = leCedente;
    // Joining puts CR LF between records and the last one is added here, so every record ends in
    // CR LF. The buffer below reads these bytes in place, so dados must outlive it.
    QByteArray dados = linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    QBuffer buf(&dados);
    buf.open(QIODevice::ReadOnly);
    QString r = texto([&] {
        b.LerRetorno(&buf);
        return QString();
    });
    // The component is written out even when the reading failed, so the section also records what
    // a refused file leaves behind. The line errors come last.
    return r + lidoTudo(b) + u'\n' + b.ErrosRetorno.join(u'\n');
}

// Return files of the layout: headers with this bank's number, then a detail for every occurrence code,
// its other positions filled with one digit (every date and amount then reads), with blanks, or mixed.
// The beneficiary's agency and account stand where the common layouts put them, so that readers that
// check them go on to the details.
inline QString retornos(TZUDaTipoCobranca tipo, TZUDaLayoutRemessa layout)
{
    TZUDaBoleto base;
    base.Banco().setTipoCobranca(tipo);
    // The bank's own number padded to three digits, so 1 becomes 001. It goes into the 400 header
    // at 77 and opens every 240 record.
    const QString numero = QString::number(base.Banco().Numero()).rightJustified(3, u'0');
    const bool c240 = layout == TZUDaLayoutRemessa::c240;
    QStringList s;
    // The fill decides what the positions not set explicitly contain. A six-digit date field reads
    // 111111 with '1', a day in November, while 555555 is no calendar date, so the fills take a
    // reader through different paths.
    for (const QChar enche : {QLatin1Char('1'), QLatin1Char('0'), QLatin1Char(' '), QLatin1Char('5')}) {
        for (const Perfil& p : kPerfis) {
            const QString agencia = QString::fromLatin1(p.agencia).rightJustified(5, u'0');
            const QString conta7 = QString::fromLatin1(p.conta).rightJustified(7, u'0');
            const QString conta12 = QString::fromLatin1(p.conta).rightJustified(12, u'0');
            QStringList ls;
            if (!c240) {
                ls << linha(400, enche, {{1, QStringLiteral("02RETORNO01COBRANCA       ")}, {27, QStringLiteral("00000000000000004567")},
                                         {47, QStringLiteral("LOJA EXEMPLO LTDA             ")}, {77, numero}, {95, QStringLiteral("050325")},
                                         {395, QStringLiteral("000001")}});
                for (int o = 0; o < 100; ++o) {
                    const QString cod = QString::number(o).rightJustified(2, u'0');
                    // Sequence numbers follow the line: the header is 1, so code 0 is record 2 and
                    // code 99 is record 101, which leaves 102 for the trailer. Changing the number
                    // of codes means changing the trailer's number.
                    ls << linha(400, enche, {{1, QStringLiteral("102")}, {4, QStringLiteral("11222333000181")}, {18, QStringLiteral("0000")},
                                             {25, agencia}, {30, conta7}, {37, QString::fromLatin1(p.contaDigito)},
                                             {109, cod}, {111, QStringLiteral("050325")}, {147, QStringLiteral("310325")},
                                             {296, QStringLiteral("060325")}, {395, QString::number(o + 2).rightJustified(6, u'0')}});
                }
                ls << linha(400, enche, {{1, QStringLiteral("9201")}, {395, QStringLiteral("000102")}});
            } else {
                // The first part covers 1 to 32, ending with the CNPJ at 19; the agency takes 53
                // to 57, its digit 58, the account 59 to 70 and its digit 71. The file date stands
                // at 144, after the 2 at 143.
                ls << linha(240, enche, {{1, numero + QStringLiteral("00000         211222333000181")}, {53, agencia},
                                         {58, QString::fromLatin1(p.agenciaDigito)}, {59, conta12}, {71, QString::fromLatin1(p.contaDigito)},
                                         {143, QStringLiteral("205032025")}});
                ls << linha(240, enche, {{1, numero + QStringLiteral("00011R01  040 211222333000181")}});
                int n = 0;
                for (int o = 0; o < 100; ++o) {
                    const QString cod = QString::number(o).rightJustified(2, u'0');
                    // Each code takes two records of one sequence, T and then U, which must stay
                    // together in this order: code 0 has numbers 1 and 2, code 6 has 13 and 14,
                    // code 99 has 199 and 200. The code falls at 16 and 17 in both.
                    ls << linha(240, enche, {{1, numero + QStringLiteral("00013") + QString::number(++n).rightJustified(5, u'0') + QStringLiteral("T ") + cod},
                                             {74, QStringLiteral("31032025")}});
                    ls << linha(240, enche, {{1, numero + QStringLiteral("00013") + QString::number(++n).rightJustified(5, u'0') + QStringLiteral("U ") + cod},
                                             {138, QStringLiteral("0503202506032025")}});
                }
                ls << linha(240, enche, {{1, numero + QStringLiteral("00015")}});
                ls << linha(240, enche, {{1, numero + QStringLiteral("99999")}});
            }
            // The same lines are read with LeCedenteRetorno off and on, so the two results differ
            // where a layout heeds the flag. Four fills, two profiles and two settings make 16
            // readings for a layout.
            for (const bool leCedente : {false, true})
                s << QStringLiteral("== enche '%1' %2 %3").arg(enche).arg(QLatin1String(p.nome)).arg(leCedente)
                  << lerArquivo(tipo, layout, p, leCedente, ls);
        }
    }
    return s.join(u'\n');
}

// The layout's code tables: return and remittance occurrences, descriptions and reasons.
inline QString tabelas(TZUDaTipoCobranca tipo, TZUDaLayoutRemessa layout)
{
    TZUDaBoleto b;
    preparar(b, tipo, kPerfis[0], layout);
    TZUDaBancoClass& l = b.Banco().BancoClass();
    QStringList s;
    for (int c = 0; c < 100; ++c)
        s << QStringLiteral("cod %1: %2 %3").arg(c).arg(texto([&] { return QString::number(int(l.CodOcorrenciaToTipo(c))); }),
                                                      texto([&] { return QString::number(int(l.CodOcorrenciaToTipoRemessa(c))); }));
    // The limit is included and 0 takes part, so numbers for which a layout has no code also get a
    // row, with its default answer or its refusal.
    for (int o = 0; o <= kUltimaOcorrencia; ++o) {
        const auto t = TZUDaTipoOcorrencia(o);
        s << QStringLiteral("tipo %1: %2 | %3 | %4").arg(o).arg(texto([&] { return l.TipoOcorrenciaToCod(t); }),
                                                             texto([&] { return l.TipoOcorrenciaToDescricao(t); }),
                                                             texto([&] { return l.TipoOcorrenciaToCodRemessa(t); }));
    }
    for (int o = kUltimaRemessa + 1; o <= kUltimaOcorrencia; o += 1) {
        const auto t = TZUDaTipoOcorrencia(o);
        QStringList m;
        for (int c = 0; c < 100; c += 1)
            m << texto([&] { return l.CodMotivoRejeicaoToDescricao(t, c); });
        // Reasons given as text, after the numeric ones. "00" and "1" repeat 0 and 1 in text form,
        // which shows whether a layout describes both forms alike.
        for (const char* c : {"A1", "AB", "00", "1", "99"})
            m << texto([&] { return l.CodMotivoRejeicaoToDescricao(t, QString::fromLatin1(c)); });
        s << QStringLiteral("motivos %1: %2").arg(o).arg(m.join(u'|'));
    }
    return s.join(u'\n');
}

// The PDF's text of one boleto on the delivered template.
inline QString pdf(TZUDaTipoCobranca tipo)
{
    // The profiles are tried in order and the first that yields a PDF is used, its name heading
    // the text. The message of a failed attempt is dropped, so a change that makes the short
    // profile fail shows as a switch to the long one.
    for (const Perfil& p : kPerfis) {
        TZUDaBoleto b;
        QTemporaryDir dir;
        TZUDaBoletoFCFR fr;
        const QString r = texto([&] {
            preparar(b, tipo, p, TZUDaLayoutRemessa::c400);
            TZUDaTitulo& t = titulo(b, QStringLiteral("09"), QStringLiteral("12345"));
            variante(t, 1);
            b.setZUDaBoletoFC(&fr);
            fr.PastaPrograma = dir.path();
            // The template folder depends on KIV_SOURCE_DIR; without that variable the path
            // becomes plain "/resources".
            fr.PastaModelos = QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/resources");
            fr.FastReportFile = QStringLiteral("dfe\\boleto.fr3");
            fr.setNomeArquivo(dir.filePath(QStringLiteral("boleto.pdf")));
            // The text is taken out here, while the temporary folder still exists; the folder and
            // the PDF in it go when this pass of the loop ends.
            return kiv::platform::report::testing::pdfText(b.GerarPDF());
        });
        if (!r.startsWith(u'!'))
            return QString::fromLatin1(p.nome) + u'\n' + r;
    }
    return QStringLiteral("! sem PDF");
}

// Every section of one bank, by name.
inline QMap<QString, QString> secoes(TZUDaTipoCobranca tipo)
{
    QMap<QString, QString> m;
    m.insert(QStringLiteral("boletos"), boletos(tipo));
    m.insert(QStringLiteral("pdf"), pdf(tipo));
    // The layout's suffix keeps the two sets apart, which makes eight sections with "boletos" and
    // "pdf". The map is walked in the order of its keys, not in the order of insertion.
    for (const auto layout : {TZUDaLayoutRemessa::c400, TZUDaLayoutRemessa::c240}) {
        const QString n = layout == TZUDaLayoutRemessa::c240 ? QStringLiteral("240") : QStringLiteral("400");
        m.insert(QStringLiteral("remessa") + n, remessas(tipo, layout));
        m.insert(QStringLiteral("retorno") + n, retornos(tipo, layout));
        m.insert(QStringLiteral("tabelas") + n, tabelas(tipo, layout));
    }
    return m;
}

} // namespace saidas
