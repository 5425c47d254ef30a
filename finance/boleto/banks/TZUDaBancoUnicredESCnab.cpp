// Unicred do Brasil (136) files: the CNAB 400 header name, detail and return reader, the CNAB 240
// file and lot headers, and what its segment P and R write otherwise than Unicred's.

#include "TZUDaBancoUnicredES.h"
#include "TZUDaBancoUnicredRS_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Writes and reads the CNAB files of Unicred do Brasil. Each record written pairs a constexpr
// column table, checked at compile time, with a map of values under the same field names, so a
// name must match on both sides. The 400 header and segment P start from what TZUDaBancoUnicredRS
// produces and replace a few values, while the 400 detail and both 240 headers are filled here.
// The return reader goes the other way: it checks the header and the first detail, may copy the
// beneficiary from them, then rebuilds the title list. Titles are only read when writing; codes
// that depend on one another are settled in local variables.
constexpr auto kDetalhe400 = cnab::juntarCampos(unicred::kInicio400, std::array{
    CnabField{25, 13, F::NumericConst, "0000000000000"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 3, F::Numeric, "Banco"},
    CnabField{66, 2, F::NumericConst, "00"},
    CnabField{68, 25, F::AlphaConst, ""},
    CnabField{93, 1, F::NumericConst, "0"},
    CnabField{94, 1, F::Numeric, "CodigoMulta"},
    CnabField{95, 10, F::Numeric, "Multa"},
    CnabField{105, 1, F::Numeric, "CodigoJuros"},
    CnabField{106, 1, F::AlphaConst, "N"},
    CnabField{107, 1, F::Alpha, "Caucionada"},
    CnabField{108, 1, F::AlphaConst, ""},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "SeuNumero"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 10, F::NumericConst, "0000000000"},
    CnabField{150, 1, F::Numeric, "CodigoDesconto"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 1, F::NumericConst, "0"},
    CnabField{158, 1, F::Numeric, "CodigoProtesto"},
    CnabField{159, 2, F::Numeric, "DiasProtesto"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "DescontoAntecipado"},
    CnabField{193, 11, F::Numeric, "NossoNumeroDigito"},
    CnabField{204, 2, F::NumericConst, "00"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
}, unicred::kPagador400);
// Columns count from 1 and the three joined parts must make up the full 400. A wrong start or
// width stops the build here instead of shifting the later columns in a sent file.
static_assert(checkCnabLayout(kDetalhe400, 400).check == CnabLayoutCheck::Ok);

// The file header identifies the beneficiary by branch and CodigoBeneficiario, not by account; the
// account appears in the lot header only. Versao here takes LayoutVersaoArquivo, not the lot's
// version.
constexpr std::array kHeaderArquivo{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 5, F::NumericConst, "00000"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::AlphaConst, ""},
    CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{59, 14, F::ZeroText, "CodigoBeneficiario"},
    CnabField{73, 30, F::Alpha, "Nome"},
    CnabField{103, 30, F::Alpha, "NomeBanco"},
    CnabField{133, 10, F::AlphaConst, ""},
    CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"},
    CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 3, F::Numeric, "Versao"},
    CnabField{167, 5, F::ZeroText, "Densidade"},
    CnabField{172, 3, F::NumericConst, "000"},
    CnabField{175, 17, F::AlphaConst, "REMESSA-PRODUCAO"},
    CnabField{192, 49, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// Several names are shared with the file header but differ in width or fill: CNPJCPF takes 15
// columns here against 14 there, and Agencia is zero-filled text here against a number there. That
// is why the two headers get separate value maps.
constexpr std::array kHeaderLote{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 5, F::NumericConst, "00011"},
    CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"},
    CnabField{12, 2, F::AlphaConst, ""},
    CnabField{14, 3, F::Numeric, "Versao"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 20, F::AlphaConst, ""},
    CnabField{54, 5, F::ZeroText, "Agencia"},
    CnabField{59, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{60, 13, F::ZeroText, "Conta"},
    CnabField{73, 1, F::ZeroText, "ContaDigito"},
    CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 10, F::NumericConst, "0000000000"},
    CnabField{210, 31, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

} // namespace

void TZUDaBancoUnicredES::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    // Has to run first: the replacement below works on the last line of the list, which must be
    // the header just added. Offset 79 is column 80, and fifteen characters replace fifteen, so
    // the columns after the name stay where they are.
    TZUDaBancoUnicredRS::GerarRegistroHeader400(numeroRemessa, remessa);
    // The bank's name is a value of this record, never a change of Nome.
    if (versao944())
        remessa.last().replace(79, 15, QStringLiteral("UNICRED").leftJustified(15, QLatin1Char(' ')));
}

// Settles the fine code, the occurrence and the protest first, because each of them decides more
// than one field, then fills the map, writes the record and appends it in upper case.
void TZUDaBancoUnicredES::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    // Built once, on the first call, and shared by the later ones; it holds the layout and nothing
    // of a title.
    static const CnabRecord registro(QStringLiteral("detalhe 400 Unicred do Brasil"), kDetalhe400, 400);
    const TZUDaCedente& c = cedente();
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // A fixed fine is a fine of code 1 whatever code the title carries; the title is not changed.
    const TZUDaCodigoMulta codigoMulta = t.MultaValorFixo ? TZUDaCodigoMulta::cmValorFixo : t.CodigoMulta;
    // Without a positive PercentualMulta the title has no fine: the code is 3 and the amount stays
    // 0, even when MultaValorFixo is set.
    const QString codigo = t.PercentualMulta > 0 ? DefineCodigoMulta400(codigoMulta) : QStringLiteral("3");
    QString multa = QStringLiteral("0");
    // PercentualMulta has two meanings. With MultaValorFixo set it is already an amount of money
    // and is written as it is; otherwise, under code 1, it is a percentage that must first become
    // money, so 2 on a title of 150.00 is sent as a fine of 3.00. Under code 2 the percentage
    // itself is sent.
    if (codigo == QLatin1String("1"))
        multa = t.MultaValorFixo ? escalado(t.PercentualMulta) : centavos(multaPercentualEmValor(t));
    else if (codigo == QLatin1String("2"))
        multa = escalado(t.PercentualMulta);
    // Kept in a variable because it fills its own field and also decides whether the rebate is
    // sent.
    const QString ocorrencia = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    // Both a valid protest date and a positive number of days are needed. If either is missing,
    // the record gets code 3 and zero days, so a title without protest is written and not refused.
    const bool protesto = t.DataProtesto().isValid() && t.DiasDeProtesto() > 0;
    // Two values are held back by a condition. ValorAbatimento goes out only with occurrence 04,
    // so an entry for a title that has a rebate still writes zero. DataDesconto goes out only from
    // 1 January 2000 on; an invalid QDate compares lower than that and becomes zero too.
    CnabValues v{
        {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Carteira"), platform::wholeNumberText(t.Carteira)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Banco"), QString::number(Numero)},
        {QStringLiteral("CodigoMulta"), codigo},
        {QStringLiteral("Multa"), multa},
        {QStringLiteral("CodigoJuros"), DefineCodigoJuros400(t.CodigoMoraJuros, t.ValorMoraJuros)},
        {QStringLiteral("Caucionada"), DefineCaucionada(t)},
        {QStringLiteral("Ocorrencia"), ocorrencia},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("CodigoDesconto"), DefineCodigoDesconto400(t.CodigoDesconto)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("CodigoProtesto"), protesto ? DefineCodigoProtestoNegativacao(t) : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(t.DiasDeProtesto()) : QStringLiteral("0")},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), t.DataDesconto >= QDate(2000, 1, 1) ? ddmmaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("DescontoAntecipado"), centavos(t.ValorDescontoAntDia)},
        {QStringLiteral("NossoNumeroDigito"), nn.nossoNumero + nn.digito},
        {QStringLiteral("Abatimento"), ocorrencia == QLatin1String("04") ? centavos(t.ValorAbatimento) : QStringLiteral("0")},
    };
    // valoresPagador400 receives the list as it stands before this detail is added, so the append
    // must stay after this call.
    v.insert(valoresPagador400(t, remessa));
    remessa << maiusculasAscii(registro.write(v));
}

// Returns the file header and the lot header as one string with CRLF between them, so a caller
// that counts lines must count two.
QString TZUDaBancoUnicredES::GerarRegistroHeader240(int numeroRemessa)
{
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Unicred do Brasil"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Unicred do Brasil"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The clock is read once, so both headers carry the same date even if midnight passes between
    // the two records.
    const QDateTime agora = b.Relogio();
    // Only the values that are equal in both headers belong here. A TipoInscricao other than
    // pFisica is written as 2.
    const CnabValues comuns{
        {QStringLiteral("Banco"), QString::number(Numero)},
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    };
    CnabValues a = comuns;
    a.insert(QStringLiteral("Agencia"), digitosDe(c.Agencia()));
    // DefineCodigoBeneficiarioRetorno gives CodigoCedente as stored; the trim keeps outer blanks
    // out of a zero-filled field.
    a.insert(QStringLiteral("CodigoBeneficiario"), DefineCodigoBeneficiarioRetorno().trimmed());
    a.insert(QStringLiteral("NomeBanco"), versao944() ? QStringLiteral("UNICRED") : Nome);
    a.insert(QStringLiteral("Data"), ddmmaaaa(agora.date()));
    a.insert(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss")));
    a.insert(QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo));
    a.insert(QStringLiteral("Densidade"), DensidadeGravacao);
    // Starts again from the common values, not from the file header's map, so that map's version
    // and digits-only branch do not leak into the lot.
    CnabValues l = comuns;
    // The field is three columns wide and numeric, so 44 comes out as 044 when LayoutVersaoLote is
    // 944. Any other lot version is written with its own number.
    l.insert(QStringLiteral("Versao"), versao944() ? QStringLiteral("44") : QString::number(LayoutVersaoLote));
    l.insert(QStringLiteral("Agencia"), c.Agencia());
    l.insert(QStringLiteral("Conta"), c.Conta());
    l.insert(QStringLiteral("ContaDigito"), c.ContaDigito);
    l.insert(QStringLiteral("Data"), ddmmaaaa(agora.date()));
    return arquivo.write(a) + QStringLiteral("\r\n") + lote.write(l);
}

// Takes the base class's values and overwrites some by key. The base call must come first, since a
// later insert replaces the earlier value.
CnabValues TZUDaBancoUnicredES::valoresSegmentoP(const TZUDaTitulo& t) const
{
    CnabValues v = TZUDaBancoUnicredRS::valoresSegmentoP(t);
    const QString protesto = DefineCodigoProtestoNegativacao(t);
    QString dias = QStringLiteral("0");
    // Codes 1 and 2 count their days in DiasDeProtesto, codes 4 and 5 in DiasDeNegativacao. A code
    // that needs days and finds fewer than one raises an error, unlike the 400 detail, which falls
    // back to code 3. Any other code sends 0 days.
    if (protesto == QLatin1String("1") || protesto == QLatin1String("2")) {
        if (t.DiasDeProtesto() < 1)
            throw EZUDaBoleto(QStringLiteral("Informar a propriedade DiasDeProtesto !"));
        dias = QString::number(t.DiasDeProtesto());
    } else if (protesto == QLatin1String("4") || protesto == QLatin1String("5")) {
        if (t.DiasDeNegativacao() < 1)
            throw EZUDaBoleto(QStringLiteral("Informar a propriedade DiasDeNegativacao !"));
        dias = QString::number(t.DiasDeNegativacao());
    }
    v.insert(QStringLiteral("CodigoProtesto"), protesto);
    v.insert(QStringLiteral("DiasProtesto"), dias);
    v.insert(QStringLiteral("Carteira"), digitosDe(t.Carteira));
    v.insert(QStringLiteral("Caucionada"), DefineCaucionada(t));
    // 5 is the base class's code for a title with none of the three interest kinds it knows, so an
    // amount left on the title must not go out beside it.
    if (v.value(QStringLiteral("CodigoJuros")) == QLatin1String("5"))
        v.insert(QStringLiteral("Juros"), QStringLiteral("0"));
    // Beneficiaries in SC send the document's first ten characters, right-aligned; the title
    // keeps its own.
    if (cedente().UF.trimmed().toUpper() == QLatin1String("SC"))
        v.insert(QStringLiteral("NumeroDocumento"), t.NumeroDocumento.left(10).rightJustified(15, QLatin1Char(' ')));
    return v;
}

platform::Decimal TZUDaBancoUnicredES::multaPercentualEmValor(const TZUDaTitulo& t) const
{
    const Decimal valor = t.ValorDocumento();
    // The result is cut to two decimals, not rounded: 2.5% on 99.99 is 2.49975 and gives 2.49,
    // where rounding would give 2.50.
    return ((t.PercentualMulta / Decimal(100) + Decimal(1)) * valor - valor).truncate(2);
}

// Checks come before changes: apart from the error list, which is cleared at once, a file refused
// by the checks leaves the beneficiary, the file number and the current titles untouched. Offsets
// passed to mid count from 0, so they are one less than the column numbers.
void TZUDaBancoUnicredES::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    b.ErrosRetorno.clear();
    bool ok = false;
    // A short or empty header yields an empty piece, which does not convert to a number, so it is
    // refused like the header of another bank.
    if (retorno.isEmpty() || retorno.at(0).mid(76, 3).toInt(&ok) != Numero || !ok)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    // Branch, account and document are taken from the first detail line, since the header gives
    // only the code and the name. This is why a file of one line is refused above.
    const QString& primeira = retorno.at(1);
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}, {QStringLiteral("Numero"), h.mid(100, 7)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    const QString codigo = h.mid(107, 14).trimmed();
    const QString nome = h.mid(46, 30).trimmed();
    const QString agencia = primeira.mid(17, TamanhoAgencia).trimmed();
    const QString agenciaDigito = primeira.mid(21, 1);
    const QString conta = primeira.mid(22, 8).trimmed();
    const QString contaDigito = primeira.mid(30, 1);
    const bool fisica = platform::longOrZero(primeira.mid(1, 2)) == 1;
    // Both forms end at the same column: a CPF is the last 11 of the 14 characters, which skips
    // the three in front of it.
    const QString documento = fisica ? primeira.mid(6, 11) : primeira.mid(3, 14);

    (void)ValidarDadosRetorno(agencia, conta, QString(), false);
    // The stored code is padded to 14 with zeros before comparing, so 123456 matches
    // 00000000123456. With LeCedenteRetorno on there is no comparison, because the file's code is
    // about to replace the stored one.
    if (!b.LeCedenteRetorno && codigo != c.CodigoCedente.trimmed().rightJustified(14, QLatin1Char('0')))
        throw EZUDaBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    // An unreadable date keeps the DataArquivo already there, while an unreadable file number
    // becomes 0.
    if (const QDate d = lh.data("Data"); d.isValid())
        b.DataArquivo = d;
    if (b.LeCedenteRetorno) {
        c.TipoInscricao = fisica ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        try {
            c.setCNPJCPF(documento);
        } catch (const std::exception&) {
            // A document that is no CPF or CNPJ leaves the beneficiary's as it was.
        }
        // Stored with its leading zeros as read. The comparison above still accepts it later,
        // since padding leaves a 14-character code unchanged.
        c.CodigoCedente = codigo;
        c.Nome = nome;
        c.setAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.setConta(conta);
        c.ContaDigito = contaDigito;
    }

    b.ListadeBoletos().Clear();
    // The header and the last line are left out by position, whatever the last line begins with. A
    // file of two lines therefore passes the checks and gives an empty list.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabValues v{
            {QStringLiteral("Ocorrencia"), linha.mid(108, 2)},       {QStringLiteral("Origem"), linha.mid(326, 2)},
            {QStringLiteral("DataOcorrencia"), linha.mid(110, 6)},   {QStringLiteral("Vencimento"), linha.mid(146, 6)},
            {QStringLiteral("ValorDocumento"), linha.mid(152, 13)},  {QStringLiteral("Abatimento"), linha.mid(227, 13)},
            {QStringLiteral("Desconto"), linha.mid(240, 13)},        {QStringLiteral("Mora"), linha.mid(266, 13)},
            {QStringLiteral("Recebido"), linha.mid(305, 13)},        {QStringLiteral("Pago"), linha.mid(253, 13)},
            {QStringLiteral("Despesa"), linha.mid(181, 7)},          {QStringLiteral("BancoLiquidacao"), linha.mid(165, 3)},
            {QStringLiteral("DataCredito"), linha.mid(175, 6)},
        };
        // Gets the line's number counted from 1, so it agrees with the line seen in a text editor.
        const LeitorCamposCnab l(v, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = linha.mid(279, 26);
        t.NumeroDocumento = linha.mid(116, 10);
        // The origin says whether the line answers an instruction of the remittance.
        static constexpr int kDoRetorno[] = {0, 1, 6, 7, 9, 13, 14};
        // A blank or unreadable origin counts as 0, which is in the list, so the line is then read
        // by its own occurrence code.
        const int origem = int(l.inteiro("Origem").value_or(0));
        const bool doRetorno = std::find(std::begin(kDoRetorno), std::end(kDoRetorno), origem) != std::end(kDoRetorno);
        // With a listed origin such as 06 the type comes from the Ocorrencia field. With any
        // other, such as 04, the origin itself is the command code and the Ocorrencia field is
        // ignored.
        t.OcorrenciaOriginal.Tipo = doRetorno ? CodOcorrenciaToTipo(int(l.inteiro("Ocorrencia").value_or(0)))
                                              : CodOcorrenciaToTipoRemessa(origem);
        // Reads four two-character reasons up to offset 325, just before the origin. A blank one
        // is stored as 00, so MotivoRejeicaoComando gets four entries, but only reasons other than
        // 00 get a description. The two lists therefore cannot be matched by index: with 00, 08,
        // 00, 00 the only description belongs to the second reason.
        for (int k = 0; k < 4; ++k) {
            QString motivo = linha.mid(318 + 2 * k, 2);
            if (motivo.trimmed().isEmpty())
                motivo = QStringLiteral("00");
            t.MotivoRejeicaoComando << motivo;
            if (motivo != QLatin1String("00"))
                t.DescricaoMotivoRejeicaoComando << CodComplementoMovimento(motivo);
        }
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorAbatimento = l.valor("Abatimento");
        t.ValorDesconto = l.valor("Desconto");
        t.ValorMoraJuros = l.valor("Mora");
        t.ValorRecebido = l.valor("Recebido");
        t.ValorPago = l.valor("Pago");
        // Both widths start at the same offset; without LerNossoNumeroCompleto the seventeenth
        // character is left off.
        t.NossoNumero = linha.mid(45, b.LerNossoNumeroCompleto ? 17 : 16);
        t.ValorDespesaCobranca = l.valor("Despesa");
        // -1 marks a bank that could not be read, which keeps it apart from a bank number of 0.
        t.Liquidacao.Banco = int(l.inteiro("BancoLiquidacao").value_or(-1));
        t.Liquidacao.Agencia = linha.mid(168, 4);
        t.Liquidacao.Origem.clear();
        t.DataCredito = l.data("DataCredito");
    }
}

} // namespace kiv::finance::boleto
