// Banco Pine CNAB 400: header, detail with its message, guarantor and NF-e records, and the
// return reader. The trailer is the generic one.

#include "TZUDaBancoPine.h"

#include "TipoDocumentoCnab_p.h"
#include "LayoutBradesco.h"
#include "Registros400_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// The header carries 643 even when the title is collected through Bradesco, where Numero is 237
// and only the detail shows it.
constexpr auto kHeader = cnab400::cabecalhoCobranca("643", "BANCO PINE");
// A layout that does not pass the check for 400 columns stops the build, so a wrong start or
// length is caught before a file is written.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Each field gives its first column, counted from 1, its length, how it is filled, and either a
// constant or the key under which GerarRegistroTransacao400 supplies the value. A start is the
// previous start plus the previous length: CodigoCedente takes 20 columns from 18, so the next
// field begins at 38. Renaming a key here means renaming it in the writer too.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoCedente"},
    CnabField{4, 14, F::ZeroText, "CNPJCedente"},
    CnabField{18, 20, F::Alpha, "CodigoCedente"},
    CnabField{38, 25, F::Alpha, "NumeroDocumento"},
    CnabField{63, 27, F::Alpha, "NossoNumero"},
    CnabField{90, 1, F::Numeric, "CodigoMulta"},
    CnabField{91, 13, F::Numeric, "Multa"},
    CnabField{104, 2, F::Numeric, "DiasMulta"},
    CnabField{106, 2, F::AlphaConst, ""},
    CnabField{108, 1, F::Alpha, "Emissao"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "SeuNumero"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::Numeric, "Banco"},
    CnabField{143, 5, F::NumericConst, "00000"},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::ZeroText, "Instrucao1"},
    CnabField{159, 2, F::ZeroText, "Instrucao2"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPF"},
    CnabField{235, 30, F::Alpha, "NomeSacado"},
    CnabField{265, 10, F::AlphaConst, ""},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::BlankPadded, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 40, F::Alpha, "MensagemAvalista"},
    CnabField{392, 2, F::Numeric, "DiasProtesto"},
    CnabField{394, 1, F::NumericConst, "0"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Five lines of 69 columns run from column 3 to 347, and the filler takes the rest up to the
// sequence number at 395. The limit of 5 in MontarRegistroMensagem has to match the number of
// Mensagem fields here.
constexpr std::array kMensagem{
    CnabField{1, 2, F::NumericConst, "20"},
    CnabField{3, 69, F::Alpha, "Mensagem1"},
    CnabField{72, 69, F::Alpha, "Mensagem2"},
    CnabField{141, 69, F::Alpha, "Mensagem3"},
    CnabField{210, 69, F::Alpha, "Mensagem4"},
    CnabField{279, 69, F::Alpha, "Mensagem5"},
    CnabField{348, 47, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

// There is no column for the guarantor's name in this record. The name travels in the
// MensagemAvalista field of the detail, when that field is not taken by a message line.
constexpr std::array kAvalista{
    CnabField{1, 1, F::NumericConst, "5"},
    CnabField{2, 120, F::AlphaConst, ""},
    CnabField{122, 2, F::Numeric, "Tipo"},
    CnabField{124, 14, F::ZeroText, "CNPJCPF"},
    CnabField{138, 40, F::Alpha, "Endereco"},
    CnabField{178, 12, F::Alpha, "Bairro"},
    CnabField{190, 8, F::ZeroText, "CEP"},
    CnabField{198, 15, F::Alpha, "Cidade"},
    CnabField{213, 2, F::Alpha, "UF"},
    CnabField{215, 180, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kAvalista, 400).check == CnabLayoutCheck::Ok);

// One record holds three invoices in equal blocks of 80 columns (15 + 13 + 8 + 44), starting at 2,
// 82 and 162. The digit at the end of each key is the slot number that MontarRegistrosNFe appends.
constexpr std::array kNFe{
    CnabField{1, 1, F::NumericConst, "4"},
    CnabField{2, 15, F::Alpha, "Numero1"},
    CnabField{17, 13, F::Numeric, "Valor1"},
    CnabField{30, 8, F::Numeric, "Emissao1"},
    CnabField{38, 44, F::ZeroText, "Chave1"},
    CnabField{82, 15, F::Alpha, "Numero2"},
    CnabField{97, 13, F::Numeric, "Valor2"},
    CnabField{110, 8, F::Numeric, "Emissao2"},
    CnabField{118, 44, F::ZeroText, "Chave2"},
    CnabField{162, 15, F::Alpha, "Numero3"},
    CnabField{177, 13, F::Numeric, "Valor3"},
    CnabField{190, 8, F::Numeric, "Emissao3"},
    CnabField{198, 44, F::ZeroText, "Chave3"},
    CnabField{242, 153, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kNFe, 400).check == CnabLayoutCheck::Ok);

// The return reader goes the other way with especieDoCodigo, so a pair added or changed here has
// to be changed there as well.
QString especie(const QString& e)
{
    static constexpr EspecieCodigo kEspecies[] = {
        {"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RE", "05"}, {"AS", "08"}, {"DS", "12"}, {"CD", "31"}, {"OU", "99"}};
    return codigoDaEspecie(kEspecies, e);
}

// Code 99 has no case of its own: it comes out as "OU" through the default, together with codes
// the table does not know.
QString especieDoCodigo(int codigo)
{
    switch (codigo) {
    case 1: return QStringLiteral("DM");
    case 2: return QStringLiteral("NP");
    case 3: return QStringLiteral("CH");
    case 4: return QStringLiteral("LC");
    case 5: return QStringLiteral("RE");
    case 8: return QStringLiteral("AS");
    case 12: return QStringLiteral("DS");
    case 31: return QStringLiteral("CD");
    default: return QStringLiteral("OU");
    }
}

// Counts the days from the first date to the second: a due date on the 10th and a protest date on
// the 15th give 5, which exato then brings to the two columns of the field. If either date is
// missing the field is "00", which is also how a title without protest is written.
QString dias(const QDate& de, const QDate& ate, const char* campo)
{
    if (!ate.isValid() || !de.isValid())
        return QStringLiteral("00");
    return exato(QString::number(de.daysTo(ate)), 2, campo);
}

// Instruction 94, in either slot, decides where the message lines go: with it the first line takes
// the place of the guarantor's name in the detail, and without it they all go to the message
// record.
bool comMensagem(const TZUDaTitulo& t) { return t.Instrucao1 == QLatin1String("94") || t.Instrucao2 == QLatin1String("94"); }

} // namespace

void TZUDaBancoPine::GerarRegistroHeader400(int, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Pine"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    // A new file starts here, so whatever the list held is dropped. The header has to be the first
    // entry because later records take their sequence number from the size of the list: the first
    // title gets 2.
    remessa.clear();
    remessa << cnab400::escreverCabecalhoCobranca(registro, b, b.Cedente().CodigoCedente);
}

QString TZUDaBancoPine::MontarCampoMensagemAvalista(const TZUDaTitulo& t, bool mensagem) const
{
    // QStringList::value gives an empty string when there is no first line, so a title with
    // instruction 94 and no message does not fail here.
    return mensagem ? t.Mensagem.value(0) : t.Sacado.SacadoAvalista.NomeAvalista;
}

QString TZUDaBancoPine::MontarRegistroMensagem(const TZUDaTitulo& t, bool mensagem, int sequencial) const
{
    static const CnabRecord registro(QStringLiteral("mensagem 400 Pine"), kMensagem, 400);
    // With instruction 94 the first line is already in the detail, so the record starts at the
    // second and the title may have six lines in all. Otherwise it starts at the first and five is
    // the limit.
    const int primeira = mensagem ? 1 : 0;
    // Nothing left to write gives an empty string, which the caller takes as "no record", so no
    // sequence number is used up.
    if (t.Mensagem.size() <= primeira)
        return {};
    // A line the record has no room for would be lost without a word.
    if (t.Mensagem.size() - primeira > 5)
        throw EZUDaBoleto(QStringLiteral("Mensagem com %1 linhas: o registro leva no máximo %2").arg(t.Mensagem.size()).arg(5 + primeira));
    CnabValues v{{QStringLiteral("Sequencial"), QString::number(sequencial)}};
    for (int i = primeira; i < t.Mensagem.size(); ++i)
        v.insert(QStringLiteral("Mensagem%1").arg(i - primeira + 1), t.Mensagem.at(i));
    return maiusculasAscii(registro.write(v));
}

// The caller passes the sequence number because it depends on whether a message record came before
// this one. A guarantor who is not pFisica is written as type 02.
QString TZUDaBancoPine::MontarRegistroSacadorAvalista(const TZUDaTitulo& t, int sequencial) const
{
    static const CnabRecord registro(QStringLiteral("avalista 400 Pine"), kAvalista, 400);
    const TZUDaSacadoAvalista& a = t.Sacado.SacadoAvalista;
    return maiusculasAscii(registro.write({
        {QStringLiteral("Tipo"), a.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(a.CNPJCPF)},
        {QStringLiteral("Endereco"), a.Logradouro + QLatin1Char(' ') + a.Numero + QLatin1Char(' ') + a.Complemento},
        {QStringLiteral("Bairro"), a.Bairro},
        {QStringLiteral("CEP"), a.CEP},
        {QStringLiteral("Cidade"), a.Cidade},
        {QStringLiteral("UF"), a.UF},
        {QStringLiteral("Sequencial"), QString::number(sequencial)},
    }));
}

// The list passed in must already hold every record that precedes the invoices, since each new
// record is numbered from its size. Seven invoices give three records, starting at invoices 0, 3
// and 6, and the last one has a single slot filled. A title without invoices adds nothing.
void TZUDaBancoPine::MontarRegistrosNFe(const TZUDaTitulo& t, QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("NF-e 400 Pine"), kNFe, 400);
    const TZUDaListadeNFes& notas = t.ListaDadosNFe;
    for (int inicio = 0; inicio < notas.Count(); inicio += 3) {
        CnabValues v{{QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}};
        for (int k = 1; k <= 3; ++k) {
            const int i = inicio + k - 1;
            const QString n = QString::number(k);
            // Slots past the last invoice still get zeros for value, date and key, so that a
            // half-filled record has figures in its numeric columns.
            if (i >= notas.Count()) {
                v.insert(QStringLiteral("Valor") + n, QStringLiteral("0"));
                v.insert(QStringLiteral("Emissao") + n, QStringLiteral("0"));
                v.insert(QStringLiteral("Chave") + n, QStringLiteral("0"));
                continue;
            }
            const TZUDaDadosNFe& nf = notas.Objects(i);
            v.insert(QStringLiteral("Numero") + n, nf.NumNFe);
            v.insert(QStringLiteral("Valor") + n, centavos(nf.ValorNFe));
            v.insert(QStringLiteral("Emissao") + n, ddmmaaaa(nf.EmissaoNFe));
            v.insert(QStringLiteral("Chave") + n, nf.ChaveNFe);
        }
        remessa << registro.write(v);
    }
}

// Turns one title into its run of records: the detail, then the message, guarantor and invoice
// records where they apply. The sequence numbers follow that order, so the order of the steps
// below cannot change without the numbers. With only the header in the list the detail is 2, the
// message 3 and the guarantor 4, or 3 if there is no message.
void TZUDaBancoPine::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Pine"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const bool mensagem = comMensagem(t);
    QString codigoMulta = QStringLiteral("0");
    QString multa = QStringLiteral("0");
    QString diasMulta = QStringLiteral("00");
    // PercentualMulta holds an amount or a percentage, depending on CodigoMulta. An amount goes
    // with code 1 and two decimals, a percentage with code 2 and four. Without a positive fine the
    // code, the value and the days all stay zero.
    if (t.PercentualMulta > 0) {
        const bool fixa = t.CodigoMulta == TZUDaCodigoMulta::cmValorFixo;
        codigoMulta = fixa ? QStringLiteral("1") : QStringLiteral("2");
        multa = escalado(t.PercentualMulta, fixa ? 2 : 4);
        diasMulta = dias(t.Vencimento(), t.DataMulta, "Dias de multa");
    }
    // This call is virtual, and a correspondent's class builds the number in its own way. The
    // length check holds each version to the 27 columns from 63 to 89.
    const QString nossoNumero = MontarNossoNumeroRemessa(t);
    if (nossoNumero.size() != 27)
        throw EZUDaBoleto(QStringLiteral("Nosso número da remessa \"%1\" deve ter 27 posições").arg(nossoNumero));
    // Only the digits count towards the eight columns, so "01310-100" goes as 01310100. The error
    // quotes the CEP as it was typed, which makes it easier to find.
    const QString cep = digitosDe(s.CEP);
    if (cep.size() > 8)
        throw EZUDaBoleto(QStringLiteral("CEP \"%1\" não cabe em 8 posições").arg(s.CEP));
    // The discount date is sent only if there is a discount and the date is valid, and is zeros
    // otherwise. The discount amount is written in either case.
    const bool desconto = t.ValorDesconto > Decimal(0) && t.DataDesconto.isValid();

    QStringList registros;
    // An empty SeuNumero is replaced by the document number. The bank column takes Numero, which a
    // correspondent's class changes, and a payer or cedente other than pFisica is written as type
    // 02.
    registros << maiusculasAscii(detalhe.write({
        {QStringLiteral("TipoCedente"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCedente"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("CodigoCedente"), c.CodigoCedente},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("CodigoMulta"), codigoMulta},
        {QStringLiteral("Multa"), multa},
        {QStringLiteral("DiasMulta"), diasMulta},
        {QStringLiteral("Emissao"), DefineCodigoEmissaoBoleto(t)},
        {QStringLiteral("Ocorrencia"), DefineCodigoOcorrenciaRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Banco"), QString::number(Numero)},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao1"), t.Instrucao1.trimmed()},
        {QStringLiteral("Instrucao2"), t.Instrucao2.trimmed()},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), desconto ? ddmmaa(t.DataDesconto) : QStringLiteral("000000")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), cep},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("MensagemAvalista"), MontarCampoMensagemAvalista(t, mensagem)},
        {QStringLiteral("DiasProtesto"), dias(t.Vencimento(), t.DataProtesto(), "Dias de protesto")},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    // The detail is still in the local list and not in remessa, hence 2 and not 1 on top of its
    // size.
    const QString registroMensagem = MontarRegistroMensagem(t, mensagem, int(remessa.size()) + 2);
    if (!registroMensagem.isEmpty())
        registros << registroMensagem;
    // A title that goes through a correspondent bank has no guarantor record, and a name of blanks
    // counts as none. The number adds the records built so far, because the message record may be
    // absent.
    if (!fCorrespondente && !s.SacadoAvalista.NomeAvalista.trimmed().isEmpty())
        registros << MontarRegistroSacadorAvalista(t, int(remessa.size() + registros.size()) + 1);
    // Every record of the title is built before any is added: a refused one adds none.
    QStringList comNotas = remessa + registros;
    // The invoice records number themselves from the list they are given, so they get the copy
    // that already includes the records of this title.
    MontarRegistrosNFe(t, comNotas);
    remessa = comNotas;
}

// Checks the header first, then takes or compares the cedente, and only then replaces the list of
// titles. A file refused by one of these checks therefore leaves the titles of an earlier reading
// in place, though NumeroArquivo and DataArquivo may already have changed.
void TZUDaBancoPine::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& header = retorno.at(0);
    bool ok = false;
    // The files carry Pine's number, also those of the boletos issued through Bradesco.
    if (header.mid(76, 3).toInt(&ok) != 643 || !ok)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do Banco Pine").arg(b.NomeArqRetorno));
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));

    // The positions given to camposDe count from 1 as in the layouts, while those given to mid
    // count from 0: column 95 here would be mid(94).
    const CnabValues vh = layoutbradesco::camposDe(header, {{"NumeroArquivo", 109, 5}, {"DataArquivo", 95, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    const QString codigoEmpresa = header.mid(26, 20).trimmed();
    const QString nome = header.mid(46, 30).trimmed();
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");
    const QString& primeiro = retorno.at(1);
    // Type 1 in columns 2 and 3 of the first record after the header is a person. The CPF then
    // sits at the right of the 14 columns, so 11 characters are read from column 7 instead of 14
    // from column 4.
    const bool pessoaFisica = platform::longOrZero(primeiro.mid(1, 2)) == 1;
    const QString cnpjcpf = pessoaFisica ? primeiro.mid(6, 11) : primeiro.mid(3, 14);

    (void)ValidarDadosRetorno(QString(), QString(), cnpjcpf, false);
    // Unless the cedente is to be read from the file, its code must match the one configured, so
    // that another company's return is not loaded. Blanks around either code do not matter.
    if (!b.LeCedenteRetorno && codigoEmpresa != b.Cedente().CodigoCedente.trimmed())
        throw EZUDaBoleto(QStringLiteral("Código da Empresa do arquivo inválido %1 c:%2").arg(codigoEmpresa, b.Cedente().CodigoCedente));
    // In this mode the file overwrites the configured cedente's identification.
    if (b.LeCedenteRetorno) {
        TZUDaCedente& c = b.Cedente();
        c.TipoInscricao = pessoaFisica ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        c.setCNPJCPF(cnpjcpf);
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nome;
    }

    b.ListadeBoletos().Clear();
    // The first line is the header and the last is taken as the trailer whatever it holds, so
    // neither becomes a title. A file with just those two gives an empty list.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabValues v = layoutbradesco::camposDe(
            linha, {{"Ocorrencia", 109, 2}, {"DataOcorrencia", 111, 6}, {"Vencimento", 147, 6}, {"ValorDocumento", 153, 13},
                    {"ValorAbatimento", 228, 13}, {"ValorDesconto", 241, 13}, {"ValorPago", 254, 13}, {"ValorMoraJuros", 267, 13},
                    {"DataCredito", 386, 6}});
        // The reader gets the line number counted from 1, as an editor would show it, together
        // with the shared error list.
        const LeitorCamposCnab l(v, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NumeroDocumento = linha.mid(37, 25);
        t.SeuNumero = linha.mid(116, 10);
        t.setCarteira(linha.mid(82, 3));
        t.EspecieDoc = especieDoCodigo(int(platform::longOrZero(linha.mid(173, 2))));
        // Virtual: the Bradesco class also keeps the correspondent's number from the same line.
        LerNossoNumeroRetorno(linha, t);
        const QString carac = linha.mid(107, 1);
        t.CaracTitulo = carac == QLatin1String("1")   ? TZUDaCaracTitulo::tcSimples
                        : carac == QLatin1String("2") ? TZUDaCaracTitulo::tcVinculada
                        : carac == QLatin1String("3") ? TZUDaCaracTitulo::tcCaucionada
                                                      : TZUDaCaracTitulo::tcDireta;
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorPago = l.valor("ValorPago");
        const Decimal mora = l.valor("ValorMoraJuros");
        t.ValorMoraJuros = mora;
        // The interest comes in a field of its own and is added to the amount paid: 100.00 paid
        // with 2.00 of interest gives 102.00 received.
        t.ValorRecebido = t.ValorPago + mora;
        // A day of "00" means that the file gives no date, so the title's own field is left alone
        // and no conversion is tried.
        if (linha.mid(146, 2) != QLatin1String("00"))
            t.setVencimento(l.data("Vencimento"));
        if (linha.mid(385, 2) != QLatin1String("00"))
            t.DataCredito = l.data("DataCredito");
        const int ocorrencia = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        t.DataOcorrencia = l.data("DataOcorrencia");
        // Reasons are read for these three occurrences only. What stands after this line is
        // skipped for the others, so a field every title needs has to be set above it.
        if (ocorrencia != 3 && ocorrencia != 15 && ocorrencia != 16)
            continue;
        for (int k = 0; k < 5; ++k) {
            // Letters in a reason group are no reason.
            const QString grupo = linha.mid(377 + 2 * k, 2);
            // A group counts only if it is all digits and above zero: "03" is reason 3, while
            // "00", "0A" and blanks are passed over.
            const int motivo = digitosDe(grupo) == grupo ? int(platform::longOrZero(grupo)) : 0;
            if (motivo <= 0)
                continue;
            // The code and its text are added together, so the same index in both lists speaks of
            // the same reason. The text depends on the occurrence type set above.
            t.MotivoRejeicaoComando << grupo;
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
    }
}

} // namespace kiv::finance::boleto
