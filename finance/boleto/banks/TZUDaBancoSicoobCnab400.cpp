// Sicoob CNAB 400: header, detail and the return reader; the trailer is the generic one.

#include "TZUDaBancoSicoob.h"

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
using platform::Decimal;

// The sequence number is the constant 000001, so this record has to be the first line of the file.
// The details take their numbers from the length of the list and go on from 2.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 8, F::AlphaConst, "COBRANÇA"},
    CnabField{20, 7, F::AlphaConst, ""},
    CnabField{27, 4, F::BlankPadded, "Agencia"},
    CnabField{31, 1, F::BlankPadded, "AgenciaDigito"},
    CnabField{32, 9, F::ZeroText, "CodigoCedente"},
    CnabField{41, 6, F::AlphaConst, ""},
    CnabField{47, 30, F::BlankPadded, "Nome"},
    CnabField{77, 18, F::AlphaConst, "756BANCOOBCED"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 7, F::Numeric, "NumeroRemessa"},
    CnabField{108, 287, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Conta has eight places and NossoNumero twelve, the last of which is for the check digit. There
// is no field for Carteira; GerarRegistroTransacao400 demands it all the same.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::BlankPadded, "CNPJCPF"},
    CnabField{18, 4, F::Numeric, "Agencia"},
    CnabField{22, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{23, 8, F::Numeric, "Conta"},
    CnabField{31, 1, F::BlankPadded, "ContaDigito"},
    CnabField{32, 6, F::NumericConst, "000000"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 12, F::ZeroText, "NossoNumero"},
    CnabField{75, 2, F::Numeric, "Parcela"},
    CnabField{77, 2, F::NumericConst, "00"},
    CnabField{79, 7, F::AlphaConst, ""},
    CnabField{86, 3, F::NumericConst, "000"},
    CnabField{89, 13, F::NumericConst, "0000000000000"},
    CnabField{102, 4, F::AlphaConst, ""},
    CnabField{106, 1, F::Numeric, "Emissao"},
    CnabField{107, 2, F::ZeroText, "Modalidade"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::Numeric, "Banco"},
    CnabField{143, 4, F::Numeric, "AgenciaCobradora"},
    CnabField{147, 1, F::BlankPadded, "AgenciaCobradoraDigito"},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::Numeric, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::ZeroText, "Instrucao1"},
    CnabField{159, 2, F::ZeroText, "Instrucao2"},
    CnabField{161, 6, F::Numeric, "Juros"},
    CnabField{167, 6, F::Numeric, "Multa"},
    CnabField{173, 1, F::Numeric, "Distribuicao"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 1, F::NumericConst, "9"},
    CnabField{194, 25, F::NumericConst, "0000000000000000000000000"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 40, F::Alpha, "Nome"},
    CnabField{275, 37, F::Alpha, "Endereco"},
    CnabField{312, 15, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 40, F::Alpha, "Mensagem"},
    CnabField{392, 2, F::Numeric, "DiasProtesto"},
    CnabField{394, 1, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// As with the other layouts, a field moved or resized without its neighbours stops the build.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);


// The first 146 columns are described here and the amounts come from the shared table. The last
// unnamed field ends at 146 (127 + 20 = 147), which is where the shared part has to begin.
constexpr auto kDetalheRetorno = cnab::juntarCampos(
    std::array{
        CnabField{1, 1, F::Alpha, "Tipo"},
        CnabField{2, 36, F::Alpha, "_"},
        CnabField{38, 25, F::Alpha, "SeuNumero"},
        CnabField{63, 44, F::Alpha, "_"},
        CnabField{107, 2, F::Alpha, "Carteira"},
        CnabField{109, 2, F::Alpha, "Ocorrencia"},
        CnabField{111, 6, F::Alpha, "DataOcorrencia"},
        CnabField{117, 10, F::Alpha, "NumeroDocumento"},
        CnabField{127, 20, F::Alpha, "_"},
    },
    cnab400::kValoresRetornoBrasil);
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// The codes of the 400 layout, not interchangeable with those of ocorrencia240: 11 waives interest
// here but cancels a protest instruction there, and changing the payer's data is 12 here and 23
// there. An unlisted command is written as 01.
QString ocorrencia400(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("10");
    case O::toRemessaDispensarJuros: return QStringLiteral("11");
    case O::toRemessaAlterarDadosPagador: return QStringLiteral("12");
    case O::toRemessaOutrasOcorrencias:
    case O::toRemessaAlterarOutrosDados: return QStringLiteral("31");
    case O::toRemessaBaixaporPagtoDiretoCedente: return QStringLiteral("34");
    default: return QStringLiteral("01");
    }
}

// The 400 layout numbers the kinds in its own way and knows six of them. Unlike in especie240, no
// code of its own is passed for the remaining kinds.
QString especie400(const QString& especie)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},
                                                        {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};
    return cnab::codigoDaEspecie(kEspecies, especie, cnab::Sigla::Aparada, {.recusaLonga = false});
}

// The last n digits; a number whose dropped part is not zeros is refused.
QString ultimosSemPerda(const QString& digitos, int n, const char* campo)
{
    // With n = 8, "0012345678" drops "00" and gives "12345678", while "1012345678" would lose a 1
    // and throws. The error is raised because a shortened account would be another account. A text
    // that is not longer than n passes without the check.
    if (digitos.size() > n && digitos.left(digitos.size() - n).count(QLatin1Char('0')) != digitos.size() - n)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" não cabe em %3 dígitos").arg(QString::fromUtf8(campo), digitos).arg(n));
    return ultimos(digitos, n);
}

// The amount received is read after the other credits.
constexpr cnab400::ValorRetorno kRecebidos[] = {cnab400::kIOF, cnab400::kAbatimento, cnab400::kDesconto, cnab400::kMoraJuros,
                                                cnab400::kOutrosCreditos, cnab400::kRecebido};
constexpr cnab400::OrdemBrasil kOrdem{kRecebidos, cnab400::kDespesas};

} // namespace

// Appends the header to the list. Call it with an empty list, before the first detail, since the
// details count the lines already there.
void TZUDaBancoSicoob::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Sicoob"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The line is laid out in its fixed columns first and then converted as a whole, so constants
    // such as COBRANÇA go through maiusculasAscii too.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("CodigoCedente"), c.CodigoCedente.trimmed()},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

// Appends one detail line for the title. Nothing is added to the list if the wallet is missing or
// the account does not fit, because both throw before the append.
void TZUDaBancoSicoob::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Sicoob"), kDetalhe, 400);
    if (t.Carteira.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Carteira Inválida.\r\n"));
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // The digit is joined to the number further down, so NossoNumero must hold the number without
    // it.
    const QString digito = CalcularDigitoVerificador(t);
    QString mensagem;
    // The lines are trimmed and joined with nothing between them, and the field takes the first 40
    // characters: from two lines of 30 it keeps the first whole and ten characters of the second.
    for (const QString& l : t.Mensagem)
        mensagem += l.trimmed();
    // 99 stands for a payer who is neither a person nor a company. The type follows Sacado.Pessoa
    // and not the length of the document as in segment Q.
    QString pessoa = QStringLiteral("99");
    if (s.Pessoa == TZUDaPessoa::pFisica)
        pessoa = QStringLiteral("01");
    else if (s.Pessoa == TZUDaPessoa::pJuridica)
        pessoa = QStringLiteral("02");
    // Sequencial is the length of the list before this line is added, plus one: after the header
    // the length is 1 and the first detail gets 2. This holds as long as each entry of the list is
    // one line. Emissao separates only tbCliEmite (2) from the rest (1), and Parcela is at least
    // 1. The collecting branch is filled with the cedente's own. Juros and Multa are scaled with
    // 4, where the 240 segments use the default of escalado.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), ultimosSemPerda(digitosDe(c.Conta()), 8, "Conta")},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("SeuNumero"), t.SeuNumero.trimmed()},
        {QStringLiteral("NossoNumero"), t.NossoNumero + digito},
        {QStringLiteral("Parcela"), QString::number(std::max(t.Parcela(), 1))},
        {QStringLiteral("Emissao"), c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Modalidade"), c.Modalidade.trimmed()},
        {QStringLiteral("Ocorrencia"), ocorrencia400(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento.trimmed()},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Banco"), QString::number(Numero)},
        {QStringLiteral("AgenciaCobradora"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaCobradoraDigito"), c.AgenciaDigito},
        {QStringLiteral("Especie"), especie400(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao1"), t.Instrucao1.trimmed()},
        {QStringLiteral("Instrucao2"), t.Instrucao2.trimmed()},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros, 4)},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta, 4)},
        {QStringLiteral("Distribuicao"), t.CarteiraEnvio == TZUDaCarteiraEnvio::tceCedente ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("DataDesconto"), ddmmaa(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("TipoSacado"), pessoa},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero},
        {QStringLiteral("Bairro"), s.Bairro},
        // Digits only: a CEP typed with its hyphen would lose its last digit in eight places.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Mensagem"), mensagem.left(40).trimmed()},
        {QStringLiteral("DiasProtesto"), QString::number(t.DiasDeProtesto())},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

// Reads header and details into a fresh list of titles. The two checks come before anything is
// changed, so a file that is refused by them leaves the boleto as it was.
void TZUDaBancoSicoob::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Sicoob"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // The empty list is tested first because at(0) needs a line.
    if (retorno.isEmpty() || !retorno.at(0).startsWith(QLatin1String("02RETORNO")))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    // The first detail also serves the file as a whole: it supplies the credit date and, if asked
    // for, the cedente's document, branch and account.
    const QString& primeira = retorno.at(1);
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)},
                               {QStringLiteral("Numero"), h.mid(100, 7)},
                               {QStringLiteral("Credito"), primeira.mid(110, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    b.DataCreditoLanc = lh.data("Credito");
    // Code and name come from the header, the rest from the first detail, at the same columns
    // where kDetalhe puts them when sending: the document at 4, the branch at 18, the account at
    // 23. With LeCedenteRetorno off the configured cedente stays as it is.
    if (b.LeCedenteRetorno) {
        c.CodigoCedente = h.mid(31, 8).trimmed();
        c.Nome = h.mid(46, 30).trimmed();
        c.setCNPJCPF(primeira.mid(3, 14).trimmed());
        c.setAgencia(primeira.mid(17, 4).trimmed());
        c.AgenciaDigito = primeira.mid(21, 1).trimmed();
        c.setConta(primeira.mid(22, 8).trimmed());
        c.ContaDigito = primeira.mid(30, 1).trimmed();
        c.TipoInscricao = primeira.mid(1, 2) == QLatin1String("01") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }
    b.ListadeBoletos().Clear();
    // Starts after the header and stops before the last line, which is taken to be the trailer. A
    // file of just two lines passes the checks above but gives no titles.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // Lines of another type are passed over without an error.
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        // Errors of the layout are collected and the title is still created, so one bad field does
        // not lose the line. The reader gets i + 1 because line numbers in messages count from 1.
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        // The title is created inside the list, and the reference fills it in place.
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // Cut from the raw line with its padding, so a SeuNumero shorter than 25 characters keeps
        // its trailing spaces.
        t.SeuNumero = linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        // The shared reader takes the amounts in the order of kOrdem. Wallet and number are passed
        // as a function because they are read in this bank's own way.
        cnab400::lerValoresBrasil(l, t, kOrdem, [&] {
            t.setCarteira(l.texto("Carteira"));
            // The number as the file has it: the layout's version is not switched to read it.
            t.NossoNumero = linha.mid(66, tamanhoNossoNumeroLido());
        });
    }
}

} // namespace kiv::finance::boleto
