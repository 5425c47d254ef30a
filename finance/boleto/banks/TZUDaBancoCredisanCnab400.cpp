// Credisan CNAB 400: header, detail and the return reader; the trailer is the generic one.

#include "TZUDaBancoCredisan.h"

#include "TipoDocumentoCnab_p.h"

#include "ValoresRetorno400_p.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

// Each entry gives a start, a width, a fill and either a value name or the constant text itself.
// The starts run on from the widths, so 1 + 19 leads to 20, and the last field, 395 + 6, ends
// exactly at 400. Widening one field means moving the start of each one after it.
constexpr std::array kHeader{
    CnabField{1, 19, F::AlphaConst, "01REMESSA01COBRANÇA"},
    CnabField{20, 7, F::AlphaConst, ""},
    CnabField{27, 4, F::ZeroText, "Agencia"},
    CnabField{31, 1, F::Alpha, "AgenciaDigito"},
    CnabField{32, 8, F::ZeroText, "Conta"},
    CnabField{40, 1, F::Alpha, "ContaDigito"},
    CnabField{41, 6, F::ZeroText, "Convenio"},
    CnabField{47, 30, F::AlphaConst, "CREDISANCED"},
    CnabField{77, 3, F::NumericConst, "089"},
    CnabField{80, 15, F::AlphaConst, "CREDISANCED"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 7, F::Numeric, "NumeroRemessa"},
    CnabField{108, 287, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// The layout is checked while compiling, so a table that does not check out for 400 positions
// stops the build instead of producing a bad file.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The name in an entry is the key under which GerarRegistroTransacao400 supplies the value, so
// renaming one means renaming the other. "Agencia" stands twice, at 18 and at 143, and both places
// are filled from the one value. The nosso-número takes 63 to 73 and its digit 74, kept apart
// because the digit can be the letter "X".
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 4, F::ZeroText, "Agencia"},
    CnabField{22, 1, F::Alpha, "AgenciaDigito"},
    CnabField{23, 8, F::ZeroText, "Conta"},
    CnabField{31, 1, F::Alpha, "ContaDigito"},
    CnabField{32, 6, F::ZeroText, "Convenio"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 11, F::Numeric, "NossoNumero"},
    CnabField{74, 1, F::Alpha, "Digito"},
    CnabField{75, 2, F::Numeric, "Parcela"},
    CnabField{77, 2, F::NumericConst, "00"},
    CnabField{79, 3, F::AlphaConst, ""},
    CnabField{82, 1, F::Alpha, "Avalista"},
    CnabField{83, 3, F::Numeric, "Emissao"},
    CnabField{86, 16, F::NumericConst, "0000000000000000"},
    CnabField{102, 5, F::AlphaConst, ""},
    CnabField{107, 2, F::ZeroText, "Carteira"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::NumericConst, "089"},
    CnabField{143, 4, F::ZeroText, "Agencia"},
    CnabField{147, 1, F::NumericConst, "0"},
    CnabField{148, 2, F::Numeric, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::ZeroText, "Instrucao1"},
    CnabField{159, 2, F::ZeroText, "Instrucao2"},
    CnabField{161, 6, F::Numeric, "Juros"},
    CnabField{167, 6, F::Numeric, "Multa"},
    CnabField{173, 1, F::AlphaConst, ""},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 40, F::Alpha, "NomeSacado"},
    CnabField{275, 37, F::Alpha, "Endereco"},
    CnabField{312, 15, F::Alpha, "Bairro"},
    CnabField{327, 8, F::BlankPadded, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 40, F::Alpha, "Mensagem"},
    CnabField{392, 2, F::Numeric, "Dias"},
    CnabField{394, 1, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Only three fields of the first 146 positions are named here; the "_" entries just cover the
// stretches between them. This part ends at 117 + 30 - 1 = 146, so the shared amount fields joined
// to it have to carry on from 147. Seu número, nosso-número and carteira lie inside the "_"
// stretches and are cut from the raw line by LerRetorno400.
constexpr auto kDetalheRetorno = cnab::juntarCampos(
    std::array{
        CnabField{1, 80, F::Alpha, "_"},
        CnabField{81, 2, F::Alpha, "Motivo"},
        CnabField{83, 26, F::Alpha, "_"},
        CnabField{109, 2, F::Alpha, "Ocorrencia"},
        CnabField{111, 6, F::Alpha, "DataOcorrencia"},
        CnabField{117, 30, F::Alpha, "_"},
    },
    cnab400::kValoresRetornoBrasil);
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// Turns the title's species into the two digits of positions 148 and 149: "DM" gives "01", and a
// species that is not in the table gives "00". The codes belong to this bank alone, so they can't
// be swapped with another bank's table.
QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DR", "06"}, {"LC", "08"}, {"WR", "09"},
        {"CQ", "10"}, {"DS", "12"}, {"ND", "13"}, {"TM", "14"}, {"TS", "15"}, {"FT", "18"}, {"AS", "20"},
        {"ME", "21"}, {"PC", "22"}, {"OT", "99"}};
    // Matched as given: a padded species has no code here.
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::ComoVem, {.codigo = "00"});
}

// Trims each address part before it is joined or written, so padding does not use up the width of
// the field. The separators stay even when a part is empty: "Rua A", "10" and no complement give
// "Rua A, 10, ".
QString texto(const QString& v) { return v.trimmed(); }


// The costs are read first, with the amounts received.
constexpr cnab400::OrdemBrasil kOrdem{cnab400::kValoresDetalhe, {}};

} // namespace

// Appends the first line of the file. Its sequence number is the constant "000001", while the
// details take theirs from the size of the list, so this has to run on an empty list and before
// any title.
void TZUDaBancoCredisan::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    // Static, so the record description is built once, on the first call, and reused by later
    // ones.
    static const CnabRecord registro(QStringLiteral("header 400 Credisan"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // Upper-casing is applied to the finished line, after the fields have been laid out, so it
    // covers the constants and the beneficiary's values alike. Detail lines are not passed through
    // it here.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), c.Agencia()},
        {QStringLiteral("AgenciaDigito"), exatoADireita(c.AgenciaDigito, 1, "Dígito da agência")},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), exatoADireita(c.ContaDigito, 1, "Dígito da conta")},
        {QStringLiteral("Convenio"), c.Convenio.trimmed()},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

// Appends one detail line for the title. The rule checks come first and throw before anything is
// appended, so a refused title leaves the remittance list as it was.
void TZUDaBancoCredisan::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Credisan"), kDetalhe, 400);
    // Positions 161 to 166 hold a monthly rate with four implied decimals and nothing in the
    // record marks another unit. An amount per day written there would be taken as a rate, so
    // anything other than exempt or monthly is refused. A rate of 1.5 goes out as 015000.
    if (t.CodigoMoraJuros != TZUDaCodigoJuros::cjIsento && t.CodigoMoraJuros != TZUDaCodigoJuros::cjTaxaMensal)
        throw EZUDaBoleto(QStringLiteral("Permitido somente Taxa Juros Mensal"));
    // The same holds for the fine in 167 to 172: it is a percentage with four implied decimals, so
    // 2 goes out as 020000.
    if (t.CodigoMulta != TZUDaCodigoMulta::cmIsento && t.CodigoMulta != TZUDaCodigoMulta::cmPercentual)
        throw EZUDaBoleto(QStringLiteral("Permitido somente Taxa (Percentual) Multa Mensal"));
    // The fixed-amount flag is separate from CodigoMulta, so it is tested by itself; a title
    // marked as percentage or exempt is still refused when the flag is on.
    if (t.MultaValorFixo)
        throw EZUDaBoleto(QStringLiteral("Permitido somente Taxa Multa Mensal"));
    // One message line fits the record; more would be lost.
    if (t.Mensagem.size() > 1)
        throw EZUDaBoleto(QStringLiteral("Mensagem com %1 linhas: a remessa leva uma").arg(t.Mensagem.size()));
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // One choice drives three fields. When the beneficiary prints the boleto, the nosso-número and
    // its digit are sent with "109"; otherwise the number goes as zero, the digit blank and the
    // code is "112".
    const bool emite = c.ResponEmissao == TZUDaResponEmissao::tbCliEmite;
    // The guarantor text is cut to fill the 40 positions exactly: for a company 21 of the name + 5
    // for " CNPJ" + 14 of the document, for a person 25 + 4 for " CPF" + 11. Changing a label
    // means changing the cut of the name beside it.
    QString mensagem;
    // A message of the title's own takes the place of the guarantor text. One made only of blanks
    // counts as none, hence the trim before the test.
    if (!t.Mensagem.join(QString()).trimmed().isEmpty())
        mensagem = t.Mensagem.value(0);
    else if (!a.CNPJCPF.isEmpty())
        mensagem = a.Pessoa == TZUDaPessoa::pJuridica ? a.NomeAvalista.left(21) + QStringLiteral(" CNPJ") + a.CNPJCPF
                                                     : a.NomeAvalista.left(25) + QStringLiteral(" CPF") + a.CNPJCPF;
    // The discount date is kept only with a discount above zero and a valid date after 1 January
    // 2000, that day itself excluded. Otherwise a null date is passed on, so a leftover or
    // placeholder date does not reach the file.
    const QDate desconto = t.ValorDesconto > platform::Decimal(0) && t.DataDesconto.isValid() && t.DataDesconto > QDate(2000, 1, 1)
        ? t.DataDesconto
        : QDate();
    // A payer that is neither person nor company is sent as "00" rather than being forced into one
    // of the two kinds.
    const QString tipoSacado =
        s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("00");
    // The record has a single field for days, so negativação wins over protest: 10 and 5 send 10,
    // while 0 and 5 send 5.
    const int dias = t.DiasDeNegativacao() > 0 ? t.DiasDeNegativacao() : t.DiasDeProtesto();
    // The sequence number is worked out before the line is appended: with only the header in the
    // list, size 1 + 1 gives the first title 2. Any extra line put in the list shifts the numbers
    // that follow.
    remessa << registro.write({
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Agencia"), c.Agencia()},
        {QStringLiteral("AgenciaDigito"), semCorte(c.AgenciaDigito, 1, "Dígito da agência")},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), semCorte(c.ContaDigito, 1, "Dígito da conta")},
        {QStringLiteral("Convenio"), c.Convenio.trimmed()},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), emite ? t.NossoNumero : QStringLiteral("0")},
        {QStringLiteral("Digito"), emite ? CalcularDigitoVerificador(t) : QString()},
        {QStringLiteral("Parcela"), QString::number(t.Parcela())},
        {QStringLiteral("Avalista"), a.CNPJCPF.isEmpty() ? QString() : QStringLiteral("A")},
        {QStringLiteral("Emissao"), emite ? QStringLiteral("109") : QStringLiteral("112")},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("Ocorrencia"), CodigoRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao1"), t.Instrucao1.trimmed()},
        {QStringLiteral("Instrucao2"), t.Instrucao2.trimmed()},
        // Rates with four decimals, as whole numbers: a decimal separator has no place here.
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros, 4)},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta, 4)},
        {QStringLiteral("DataDesconto"), ddmmaa(desconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), texto(s.Logradouro) + QStringLiteral(", ") + texto(s.Numero) + QStringLiteral(", ") + texto(s.Complemento)},
        {QStringLiteral("Bairro"), texto(s.Bairro)},
        {QStringLiteral("CEP"), semCorte(digitosDe(s.CEP), 8, "CEP")},
        {QStringLiteral("Cidade"), texto(s.Cidade)},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Mensagem"), mensagem},
        {QStringLiteral("Dias"), QString::number(dias)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    });
}

// Reads the header by fixed positions, checks that the file belongs to this bank and beneficiary,
// then makes one title per detail line. Offsets given to mid count from 0 and layout positions
// from 1, so mid(26, 4) is 27 to 30.
void TZUDaBancoCredisan::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Credisan"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // An empty file gives an empty string here instead of an out-of-range access; the bank number
    // then fails to parse and the file is refused below.
    const QString h = retorno.value(0);
    bool ok = false;
    // Positions 77 to 79 are read in base ten, so "089" is 89. The flag is tested too because
    // toInt returns 0 for text it can't parse.
    if (h.mid(76, 3).toInt(&ok) != Numero || !ok)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString agencia = h.mid(26, 4).trimmed();
    const QString conta = h.mid(31, 8).trimmed();
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}, {QStringLiteral("Numero"), h.mid(100, 7).trimmed()}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    b.DataArquivo = lh.data("Data");
    // The file zero-fills the account to 8; compared as a number, the beneficiary's own matches it.
    (void)ValidarDadosRetorno(agencia, conta.isEmpty() ? conta : platform::wholeNumberText(conta), QString(), false);
    // Overwriting the beneficiary is optional and comes after the validation, which has to compare
    // the file with the data held before the reading.
    if (b.LeCedenteRetorno) {
        c.Nome = h.mid(46, 30).trimmed();
        c.setAgencia(agencia);
        c.AgenciaDigito = h.mid(30, 1);
        c.setConta(conta);
        c.ContaDigito = h.mid(39, 1);
        c.Convenio = h.mid(40, 6);
    }

    // Cleared only once the bank number has been accepted, so a file from another bank does not
    // wipe the titles already loaded.
    b.ListadeBoletos().Clear();
    // The first and last lines are header and trailer and are passed over. With one line or none
    // the bound is 0 or -1 and the loop does not run.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')) && !linha.startsWith(QLatin1Char('7')))
            continue;
        // Layout errors are collected and the reading goes on, so a line with a bad field still
        // yields a title.
        const CnabRecord::Read r = detalhe.read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // Cut raw from positions 38 to 62, the place it had in the remittance, with its padding
        // kept. The document number is at 117 here, not 111, because the occurrence date takes 111
        // to 116.
        t.SeuNumero = linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        const int codigo = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // An occurrence that maps to no type keeps the text read from the file, so the code is not
        // lost.
        if (t.OcorrenciaOriginal.Tipo == O::toTipoOcorrenciaNenhum)
            t.OcorrenciaOriginal.CodigoLido = l.texto("Ocorrencia");
        // The test is made on the number read, not on the mapped type. For these occurrences the
        // liquidation code and description repeat those of the occurrence.
        static constexpr int kLiquidacoes[] = {5, 6, 7, 8, 15, 46};
        if (std::find(std::begin(kLiquidacoes), std::end(kLiquidacoes), codigo) != std::end(kLiquidacoes)) {
            t.CodigoLiquidacao = l.texto("Ocorrencia");
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        const QString motivo = l.texto("Motivo");
        // The reason field counts only for occurrences 2 to 10, 85 and 86, and blank or "00" means
        // no reason. The code and its description are appended together, which keeps the two lists
        // matched by index.
        if (((codigo >= 2 && codigo <= 10) || codigo == 85 || codigo == 86) && !motivo.trimmed().isEmpty()
            && motivo != QLatin1String("00")) {
            t.MotivoRejeicaoComando << motivo;
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(platform::longOrZero(motivo)));
        }
        cnab400::lerValoresBrasil(l, t, kOrdem, [&] {
            t.setCarteira(linha.mid(106, 2));
            const QString nosso = linha.mid(62, b.LerNossoNumeroCompleto ? 10 : 11).trimmed();
            // A nosso-número with anything but digits is reported with its line number and stored
            // all the same. A blank one is trimmed to empty and passes without an error.
            if (digitosDe(nosso) != nosso)
                b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(i + 1).arg(nosso);
            t.NossoNumero = nosso;
        });
    }
}

} // namespace kiv::finance::boleto
