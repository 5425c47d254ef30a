// Caixa (SICOB) CNAB 240: headers, segments P, Q and R, trailers and the return reader.

#include "TZUDaBancoCaixaSicob.h"
#include "RemessaCaixa240_p.h"
#include "RetornoCaixa240_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/RetornoCnab240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;
using caixa240::dataOuZeros;
using caixa240::kSicob;

// Caixa's 240 tables with SICOB's agency, operation and account and its digits laid over them.
constexpr auto kHeaderArquivo = sobrepor(caixa240::kHeaderArquivo, std::array{
                                                                        CnabField{33, 4, F::Numeric, "Agencia4"},
                                                                        CnabField{37, 11, F::Numeric, "Codigo"},
                                                                        CnabField{48, 1, F::Numeric, "DVCodigo"},
                                                                        CnabField{49, 4, F::AlphaConst, ""},
                                                                        CnabField{59, 12, F::Numeric, "Conta"},
                                                                        CnabField{71, 1, F::Numeric, "DVConta"},
                                                                        CnabField{72, 1, F::Numeric, "DVAgenciaConta"},
                                                                        CnabField{164, 8, F::NumericConst, "03000000"},
                                                                    });
// Checked at compile time, so an overlaid field whose start or length no longer fits the 240
// columns stops the build instead of shifting a file sent to the bank. The tables below are
// guarded the same way.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// The beneficiary's fields sit one column further right than in the file header (agency at 34
// against 33, account at 60 against 59). The field names are the same in both tables, so
// GerarRegistroHeader240 can fill both from one set of values.
constexpr auto kHeaderLote = sobrepor(caixa240::kHeaderLote, std::array{
                                                                  CnabField{14, 3, F::NumericConst, "020"},
                                                                  CnabField{34, 4, F::Numeric, "Agencia4"},
                                                                  CnabField{38, 11, F::Numeric, "Codigo"},
                                                                  CnabField{49, 1, F::Numeric, "DVCodigo"},
                                                                  CnabField{50, 4, F::AlphaConst, ""},
                                                                  CnabField{60, 12, F::Numeric, "Conta"},
                                                                  CnabField{72, 1, F::Numeric, "DVConta"},
                                                                  CnabField{73, 1, F::Numeric, "DVAgenciaConta"},
                                                              });
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// NossoNumero takes columns 47 to 57: ten digits of the number and its check digit. The account is
// twelve wide here, which matches the twelve-digit form that CalcularDVAgenciaConta(false)
// computes its digit from.
constexpr auto kSegmentoP = sobrepor(caixa240::kSegmentoP, std::array{
                                                                CnabField{24, 12, F::Numeric, "Conta"},
                                                                CnabField{36, 1, F::Numeric, "DVConta"},
                                                                CnabField{37, 1, F::Numeric, "DVAgenciaConta"},
                                                                CnabField{38, 9, F::AlphaConst, ""},
                                                                CnabField{47, 11, F::Numeric, "NossoNumero"},
                                                                CnabField{118, 1, F::Numeric, "CodigoJuros"},
                                                                CnabField{230, 11, F::AlphaConst, ""},
                                                            });
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// Blanks the tail of the record, columns 210 to 240, and leaves the rest of Caixa's table as it
// is.
constexpr auto kSegmentoQ = sobrepor(caixa240::kSegmentoQ, std::array{CnabField{210, 31, F::AlphaConst, ""}});
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// The fine only, blanks where SIGCB has its zeros, message and e-mail.
constexpr auto kSegmentoR = sobrepor(caixa240::kSegmentoR, std::array{CnabField{18, 48, F::AlphaConst, ""},
                                                                        CnabField{90, 151, F::AlphaConst, ""}});
// The blanks cover columns 18 to 65 and 90 to 240, so columns 66 to 89 keep the base table's
// fields for the code, date and value of the fine.
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// No count nor total of the titles.
constexpr auto kTrailerLote = sobrepor(caixa240::kTrailerLote, std::array{
                                                                    CnabField{24, 23, F::NumericConst, "00000000000000000000000"},
                                                                    CnabField{47, 23, F::AlphaConst, ""},
                                                                    CnabField{70, 23, F::NumericConst, "00000000000000000000000"},
                                                                });
// The three runs of 23 columns cover 24 to 92 without a gap. They are constants, so these columns
// take no figure from the batch summary.
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

// Segment Q uses this to replace the type that the shared helpers put in, so a party that is
// neither a person nor a company is written as "9".
QString tipoPessoa(TZUDaPessoa p)
{
    switch (p) {
    case TZUDaPessoa::pFisica: return QStringLiteral("1");
    case TZUDaPessoa::pJuridica: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

} // namespace

// Writes the file header and the batch header in one go. The list must already hold a title,
// because the first one is fetched without a test. That title is merely an argument that
// CalcularDVCedente ignores, so the digits do not depend on which title comes first.
QString TZUDaCaixaEconomicaSICOB::GerarRegistroHeader240(int numeroRemessa)
{
    static const cnab240::Cabecalhos cabecalhos(QStringLiteral("Caixa SICOB"), kHeaderArquivo, kHeaderLote);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const TZUDaTitulo& primeiro = b.ListadeBoletos().Objects(0);
    // One set of values serves both headers, since their tables share the field names. The SICOB
    // entries are added to the ones valoresCabecalho prepares for Caixa's 240 files.
    CnabValues comuns = caixa240::valoresCabecalho(Numero, c, b.Relogio(), numeroRemessa, b.Homologacao);
    comuns.insert({
        {QStringLiteral("Agencia4"), digitosDe(ultimos(c.Agencia(), 4))},
        {QStringLiteral("Codigo"), c.CodigoCedente.leftJustified(11, QLatin1Char('0'))},
        {QStringLiteral("DVCodigo"), CalcularDVCedente(primeiro, true)},
        {QStringLiteral("Conta"), ultimos(c.CodigoCedente, 8)},
        {QStringLiteral("DVConta"), CalcularDVCedente(primeiro, false)},
        {QStringLiteral("DVAgenciaConta"), CalcularDVAgenciaConta(true)},
    });
    return cabecalhos.escrever(comuns);
}

// Turns one title into the segments P, Q and R, returned as a single string with line breaks
// between them. All that depends on the title is worked out first, then the three record numbers
// are drawn, then the fields are filled and written. The three record layouts are built on the
// first call and kept.
QString TZUDaCaixaEconomicaSICOB::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Caixa SICOB"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Caixa SICOB"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Caixa SICOB"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& g = s.SacadoAvalista;
    const Decimal zero(0);
    const QDate venc = t.Vencimento();
    const QString movimento = cnab240::movimento(t.OcorrenciaOriginal.Tipo);
    const bool mora = t.ValorMoraJuros > 0;
    // Protest counts when its date falls after the due date: due on the 10th with protest on the
    // 15th gives code "1" and 5 days, while protest on the 10th or earlier gives "3" and 0.
    // Without a valid due date there is neither protest nor a dated write-off.
    const bool protesto = t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc;
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    const bool multa = t.PercentualMulta > 0;
    // The digits and the number come first: a title they refuse leaves the batch numbering alone.
    const QString nossoNumero = digitosDe(NossoNumeroSICOB(t)) + CalcularDigitoVerificador(t);
    const QString dvConta = CalcularDVCedente(t, false);
    // The twelve-digit form of the account, not the eight-digit one that the headers use.
    const QString dvAgenciaConta = CalcularDVAgenciaConta(false);

    // Drawn in separate statements because the order matters: P, Q and R must be numbered as they
    // are written. Inside one argument list C++ would leave the order of the calls open.
    const int primeiro = proximoRegistroLote();
    const int segundo = proximoRegistroLote();
    const int terceiro = proximoRegistroLote();
    // Starts with the columns the three segments share. The SICOB values are added next, and
    // valoresP combines the set with the common Caixa ones when the segment is written.
    CnabValues p = cnab240::inicioSegmento(Numero, primeiro, movimento);
    p.insert({
        {QStringLiteral("Conta"), ultimos(c.CodigoCedente, 8)},
        {QStringLiteral("DVConta"), dvConta},
        {QStringLiteral("DVAgenciaConta"), dvAgenciaConta},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("CodigoJuros"), mora ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("DataJuros"), dataOuZeros(mora, t.DataMoraJuros.isValid() ? t.DataMoraJuros : venc.addDays(1))},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("CodigoDesconto"), t.ValorDesconto > zero ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("SeuNumero"), t.SeuNumero.trimmed().isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(venc.daysTo(t.DataProtesto())) : QStringLiteral("0")},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QStringLiteral("2")},
    });
    // The payer's and the guarantor's own type, "9" for neither person nor company.
    CnabValues q = cnab240::valoresAvalistaQ(g, cnab240::valoresSacadoQ(s, cnab240::inicioSegmento(Numero, segundo, movimento)));
    // Has to come after the helpers above, because inserting under an existing key replaces the
    // value they left. The guarantor's type is replaced only when there is a name; otherwise
    // whatever valoresAvalistaQ set stays.
    q.insert(QStringLiteral("TipoSacado"), tipoPessoa(s.Pessoa));
    if (!g.NomeAvalista.isEmpty())
        q.insert(QStringLiteral("TipoAvalista"), tipoPessoa(g.Pessoa));
    // Segment R is written even without a fine; code "0" and a zeroed date then stand for none.
    // With one, code "2" goes with the percentage held in PercentualMulta.
    CnabValues r = cnab240::inicioSegmento(Numero, terceiro, movimento);
    r.insert({
        {QStringLiteral("CodigoMulta"), multa ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("DataMulta"), dataOuZeros(multa, caixa240::dataMulta(t))},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
    });
    // P, Q, R is the order in which the record numbers were drawn above, so the list has to keep
    // it.
    return QStringList{segP.write(caixa240::valoresP(t, c, kSicob, p)), segQ.write(q), segR.write(r)}.join(QStringLiteral("\r\n"));
}

// The summary is taken from the lines already generated, so this runs after the headers and the
// last title. The batch trailer has SICOB's own table, while the file trailer uses Caixa's
// unchanged.
QString TZUDaCaixaEconomicaSICOB::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Caixa SICOB"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Caixa SICOB"), caixa240::kTrailerArquivo, 240);
    return cnab240::escreverTrailers(lote, arquivo, Numero, cnab240::resumirLote(remessa));
}

// Reads a return in three steps: it checks that the file is a return of this bank, compares the
// beneficiary in the headers with the current one, and then rebuilds the title list from the
// detail lines. Offsets passed to mid start at zero, so mid(142, 1) is column 143, where "2" marks
// a return.
void TZUDaCaixaEconomicaSICOB::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segU(QStringLiteral("segmento U de retorno Caixa SICOB"), cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // The bank number too: a return of another bank is not read as this one's.
    if (retorno.isEmpty() || retorno.at(0).mid(142, 1) != QLatin1String("2") || !retorno.at(0).startsWith(QLatin1String("104")))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    caixa240::exigirDetalhes(b, retorno);
    const QString& h = retorno.at(0);
    const QString& l2 = retorno.at(1);
    // Agency, account and digit are read from where the file header table puts them. The account
    // field spans columns 59 to 70 and its last eight are taken, the same eight digits that
    // GerarRegistroHeader240 writes.
    const QString agencia = h.mid(52, 5).trimmed();
    const QString conta = h.mid(62, 8).trimmed();
    const QString contaDigito = h.mid(70, 1);
    const QString nome = h.mid(72, 30).trimmed();
    CnabValues cabecalho{{QStringLiteral("Data"), h.mid(143, 8)}, {QStringLiteral("Numero"), h.mid(157, 6)}};
    // A blank or zeroed credit date is left out of the values, so it is not parsed as a date and
    // DataCreditoLanc keeps what it held.
    if (platform::longOrZero(l2.mid(199, 8)) != 0)
        cabecalho.insert(QStringLiteral("Credito"), l2.mid(199, 8));
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    if (cabecalho.contains(QStringLiteral("Credito")))
        b.DataCreditoLanc = lh.data("Credito");
    // Just "1" means a person; any other character, a blank included, is taken as a company.
    const TZUDaPessoa tipo = platform::longOrZero(l2.mid(17, 1)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    const QString documento = caixa240::documentoDoLote(l2, tipo);
    // Comes before the beneficiary is overwritten and the list is cleared, so an exception here
    // leaves both as they were. The file's date and number have been set by then.
    ValidarDadosRetorno(agencia, conta, documento, false);
    if (b.LeCedenteRetorno) {
        caixa240::lerCedente(c, nome, documento, agencia, conta, contaDigito);
        c.TipoInscricao = tipo;
    }
    b.ListadeBoletos().Clear();
    // Ties the two halves of a title together: a T line creates the title and the U line after it
    // adds to the same one. It stays null until the first T, so a U line that comes earlier is
    // skipped. The list must keep the title in place until its U has been read.
    TZUDaTitulo* atual = nullptr;
    caixa240::lerDetalhes(retorno, [&](const QString& linha, const QString& segmento, int numeroLinha) {
        if (segmento == QLatin1String("T")) {
            const CnabValues v = caixa240::valoresT(linha);
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            // Read as the registered collection reads them: the beneficiary's number, then the document.
            t.SeuNumero = linha.mid(105, 25).trimmed();
            t.NumeroDocumento = linha.mid(58, 11);
            // Columns 47 to 56 hold the ten characters of the number without its check digit, the
            // part that NossoNumeroSICOB builds in its ten-character forms.
            t.NossoNumero = linha.mid(46, 10);
            // Set before the reasons, because their description depends on the type. The lookup
            // follows layoutRemessa(), so the 240 layout must be configured while this file is
            // read.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            const QString motivo = linha.mid(213, 2);
            // Blank and "00" both mean that no reason was given, so nothing is added. Otherwise
            // the raw code and its text go into the two lists together, which keeps their
            // positions matched.
            if (!motivo.trimmed().isEmpty() && motivo != QLatin1String("00")) {
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(l.inteiro("Motivo").value_or(0)));
            }
            caixa240::lerVencimentoEValores(l, t);
        } else if (segmento == QLatin1String("U") && atual) {
            // Completes the title opened by the last T line; its parsing needs atual, which the
            // condition above has just tested.
            caixa240::lerSegmentoU(segU, linha, numeroLinha, b, *atual, 8);
        }
    });
}

} // namespace kiv::finance::boleto
