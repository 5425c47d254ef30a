// Sofisa CNAB 400: the header, detail and message record its three layouts share, this
// layout's detail, and the return reader.

#include "TZUDaBancoSofisa.h"

#include "TipoDocumentoCnab_p.h"
#include "Registros400_p.h"
#include "TZUDaBancoSofisa_p.h"
#include "ValoresRetorno400_p.h"

#include "finance/boleto/CamposCnab_p.h"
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

// Writes Sofisa's CNAB 400 remittance records and reads its return file back into titles. The
// layouts are tables of named fields: a detail starts as the map from valoresDetalhe, the caller
// adds the fields in which the variants differ, and gravarDetalhe numbers the record, writes it
// and appends the message record if the title has one. Records are numbered from the size of the
// remessa list, so the header must go in first and details in file order. The reader checks the
// header's bank, takes the beneficiary from the first record after it, then builds one title per
// detail, collecting field errors in ErrosRetorno.
constexpr auto kHeader = cnab400::cabecalhoCobranca("637", "BANCO SOFISA SA");
// The table is checked at compile time, so an edit that breaks the 400-position layout stops the
// build instead of reaching a bank file.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Each row is start, width, fill and name, with starts counted from 1. A start equals the previous
// start plus its width, as in 63+27=90, so widening one field moves every row below it. The names
// are the keys that valoresDetalhe and its callers fill; renaming one here means renaming it
// there.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPFCedente"},
    CnabField{18, 20, F::Alpha, "CodigoTransmissao"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 27, F::Alpha, "NossoNumero"},
    CnabField{90, 1, F::Numeric, "CodigoMulta"},
    CnabField{91, 13, F::Numeric, "Multa"},
    CnabField{104, 2, F::Numeric, "DiasMulta"},
    CnabField{106, 2, F::AlphaConst, ""},
    CnabField{108, 1, F::Numeric, "Carteira"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 8, F::Numeric, "BancoAgencia"},
    CnabField{148, 2, F::BlankPadded, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::ZeroText, "Instrucao1"},
    CnabField{159, 2, F::ZeroText, "Instrucao2"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 40, F::Alpha, "NomeSacado"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 30, F::Alpha, "Avalista"},
    CnabField{382, 10, F::AlphaConst, ""},
    CnabField{392, 2, F::Numeric, "DiasProtesto"},
    CnabField{394, 1, F::NumericConst, "0"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// The shared value block has to fill 109 to 279, between the two arrays given here. The stretches
// named "_" are not read by name: LerRetorno400 cuts what it needs from them, such as the nosso
// número and the wallet, straight from the line.
constexpr auto kDetalheRetorno = cnab::juntarCampos(
    std::array{
        CnabField{1, 108, F::Alpha, "_"},
    },
    cnab400::kValoresRetorno,
    std::array{
        CnabField{280, 98, F::Alpha, "_"},
        CnabField{378, 8, F::Alpha, "Motivos"},
        CnabField{386, 6, F::Alpha, "DataCredito"},
        CnabField{392, 9, F::Alpha, "_"},
    });
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

QString ocorrenciaRemessa(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaNaoProtestar: return QStringLiteral("10");
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    // A kind without its own instruction is sent as 01, the same code as a plain entry.
    default: return QStringLiteral("01");
    }
}

// Pairs of the title's document kind and the two-digit code written at 148. The variant through
// Itaú keeps its own table, so a change here does not reach it.
constexpr sofisa::Especie kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RC", "05"},
                                         {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OU", "99"}};

// Expects the wallet after CarteiraEfetiva, not the title's raw one. A title with wallet 1 becomes
// 121 and is written as 6, while wallet 5 becomes 102 and is written as 5; a wallet outside the
// four is written as 1.
QString codigoCarteira(const QString& carteira)
{
    switch (platform::longOrZero(carteira)) {
    case 102: return QStringLiteral("5");
    case 201:
    case 121: return QStringLiteral("6");
    case 101: return QStringLiteral("4");
    default: return QStringLiteral("1");
    }
}


} // namespace

namespace sofisa {

void header400(const TZUDaBoleto& b, QStringList& remessa)
{
    // Built once, on the first call, and reused, since the layout is constant; only the values
    // from the boleto and its beneficiary change between files.
    static const CnabRecord registro(QStringLiteral("header 400 Sofisa"), kHeader, 400);
    const TZUDaCedente& c = b.Cedente();
    remessa << cnab400::escreverCabecalhoCobranca(registro, b, c.CodigoTransmissao);
}

// Turns a date into the count of days the layout wants. Due on 10 March with a date of 15 March
// gives 5; a date on or before the due date, or either date invalid, gives 0, so callers cannot
// tell a missing date from one on the due day.
int diasApos(const QDate& vencimento, const QDate& data)
{
    return data.isValid() && vencimento.isValid() && data > vencimento ? int(vencimento.daysTo(data)) : 0;
}

QString chaveNFe(const TZUDaTitulo& t)
{
    if (t.ListaDadosNFe.Count() == 0)
        return {};
    // Only the first NF-e of the title is sent, as the record has room for one key. A listed NF-e
    // with an empty key is refused too; only an empty list means no key.
    const QString chave = t.ListaDadosNFe.Objects(0).ChaveNFe;
    // The key is appended after the fixed 400 positions, so its length decides the record's
    // length. Comparing it with its own digits rejects spaces and punctuation, which would still
    // pass a test of length alone.
    if (chave.size() != 44 || digitosDe(chave) != chave)
        throw EZUDaBoleto(QStringLiteral("Chave da NF-e \"%1\" deve ter 44 dígitos").arg(chave));
    return chave;
}

// Makes sure instruction 06 is present when the title is to be protested. Instructions "01" and ""
// become "01" and "06"; two empty ones become "06" and "". If 06 is already in either place
// nothing changes, and if both places hold other codes the second gives way.
Instrucoes instrucoesComProtesto(const TZUDaTitulo& t, bool protesto)
{
    Instrucoes r{t.Instrucao1.trimmed(), t.Instrucao2.trimmed()};
    const QString seis = QStringLiteral("06");
    if (protesto && r.primeira != seis && r.segunda != seis) {
        if (r.primeira.isEmpty())
            r.primeira = seis;
        else
            r.segunda = seis;
    }
    return r;
}

// Holds the values that are the same for each caller. Documents, nosso número, wallet, species,
// instructions, discount date, names, address and protest days are left out on purpose: the caller
// must insert them before gravarDetalhe, which adds the sequence number itself.
CnabValues valoresDetalhe(const TZUDaTitulo& t, const TZUDaCedente& c)
{
    const TZUDaSacado& s = t.Sacado;
    // The payer has a third code, 99, for a person type that is neither natural nor legal; the
    // beneficiary below has just two, and anything not legal is sent as 01.
    const QString tipoSacado =
        s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("99");
    // The fine shares one field for both forms: a rate of 2 percent is written as 20000, a fixed
    // amount of 2.50 as 250. Its start is sent as days after the due date, so a fine date that is
    // missing or not later than the due date gives 0.
    return {
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("01")},
        {QStringLiteral("CodigoTransmissao"), c.CodigoTransmissao.trimmed()},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0")},
        // An amount in cents, or a rate with four decimals.
        {QStringLiteral("Multa"), escalado(t.PercentualMulta, t.MultaValorFixo ? 2 : 4)},
        {QStringLiteral("DiasMulta"), QString::number(diasApos(t.Vencimento(), t.DataMulta))},
        {QStringLiteral("Ocorrencia"), ocorrenciaRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), semCorte(digitosDe(s.CEP), 8, "CEP")},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
    };
}

// Takes the values by copy because it adds the sequence number to them; the caller's map is left
// untouched. The tail is what follows the 400 positions: an NF-e key, zeros or nothing.
void gravarDetalhe(const TZUDaTitulo& t, CnabValues v, const QString& cauda, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Sofisa"), kDetalhe, 400);
    static const CnabRecord mensagem(QStringLiteral("mensagem 400 Sofisa"), cnab400::kMensagem, 400);
    // Tested before the first append, so a title with too many message lines leaves the remittance
    // as it was.
    if (t.Mensagem.size() > cnab400::kLinhasMensagem)
        throw EZUDaBoleto(QStringLiteral("Mensagem com %1 linhas: o registro de mensagem leva %2").arg(t.Mensagem.size()).arg(cnab400::kLinhasMensagem));
    // The list already holds every earlier record, so with just the header in it the first detail
    // gets 2. Its message record then gets 3, because the size is taken again after the detail has
    // been added.
    v.insert(QStringLiteral("Sequencial"), QString::number(remessa.size() + 1));
    // The tail is joined after the upper-casing and outside the layout; passing it as a field
    // would break the 400-position check.
    remessa << maiusculasAscii(detalhe.write(v)) + cauda;
    if (t.Mensagem.isEmpty())
        return;
    CnabValues m{{QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}};
    // Every line of the layout gets a value: value(i) returns an empty string past the end of the
    // title's message, so a short message fills the rest with empty lines.
    for (int i = 0; i < cnab400::kLinhasMensagem; ++i)
        m.insert(QStringLiteral("Linha%1").arg(i + 1), t.Mensagem.value(i));
    remessa << maiusculasAscii(mensagem.write(m));
}

} // namespace sofisa

void TZUDaBancoSofisa::GerarRegistroHeader400(int, QStringList& remessa)
{
    sofisa::header400(boleto(), remessa);
}

void TZUDaBancoSofisa::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // The instructions go out as the title gives them; no 06 is added for a protest date, which
    // shows only in DiasProtesto.
    const sofisa::Instrucoes instrucoes{t.Instrucao1.trimmed(), t.Instrucao2.trimmed()};
    CnabValues v = sofisa::valoresDetalhe(t, c);
    v.insert(QStringLiteral("CNPJCPFCedente"), letrasEDigitos(c.CNPJCPF()));
    // Ten digits and the check digit take positions 63 to 73 of the 27-wide field, the same places
    // from which DefineNossoNumeroRetorno reads them back.
    v.insert(QStringLiteral("NossoNumero"), exato(ultimos(t.NossoNumero, 10), 10, "Nosso número") + CalcularDigitoVerificador(t));
    v.insert(QStringLiteral("Carteira"), codigoCarteira(CarteiraEfetiva(t)));
    v.insert(QStringLiteral("NumeroDocumento"), t.NumeroDocumento);
    v.insert(QStringLiteral("BancoAgencia"), QStringLiteral("63700000"));
    v.insert(QStringLiteral("Especie"), cnab::codigoDaEspecie(kEspecies, t.EspecieDoc));
    v.insert(QStringLiteral("Instrucao1"), instrucoes.primeira);
    v.insert(QStringLiteral("Instrucao2"), instrucoes.segunda);
    v.insert(QStringLiteral("DataDesconto"), ddmmaa(t.DataDesconto));
    v.insert(QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF));
    // Cut to 30 characters although the field holds 40, so positions 265 to 274 stay filler.
    v.insert(QStringLiteral("NomeSacado"), s.NomeSacado.left(30));
    v.insert(QStringLiteral("Endereco"), QString(s.Logradouro + QLatin1Char(' ') + s.Numero).trimmed());
    // Without a guarantor, the beneficiary's own name goes into the field.
    v.insert(QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista.isEmpty() ? c.Nome : s.SacadoAvalista.NomeAvalista);
    v.insert(QStringLiteral("DiasProtesto"), QString::number(sofisa::diasApos(t.Vencimento(), t.DataProtesto())));
    // The key is checked before gravarDetalhe runs, so a bad one throws with nothing appended. A
    // title without an NF-e gives an empty tail and a 400-long record; with one the record is 444
    // long, as TamanhoDoRegistroRemessa expects.
    sofisa::gravarDetalhe(t, v, sofisa::chaveNFe(t), remessa);
}

// Reads in a fixed order: bank check, file data, beneficiary, then titles. The virtual hooks let a
// subclass change single steps, such as the accepted bank or the width of the correspondent's
// number, without repeating the loop.
void TZUDaBancoSofisa::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Sofisa"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    const QString h = retorno.value(0);
    bool ok = false;
    // Positions 77 to 79 of the header. An empty list gives an empty string here, which fails to
    // convert, so an empty file is refused by the same message as another bank's.
    const int banco = h.mid(76, 3).toInt(&ok);
    if (!ok || !BancoDoRetorno(banco))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));

    const QString primeira = retorno.value(1);
    const bool cpf = InscricaoPorCPF(int(platform::longOrZero(primeira.mid(1, 2))));
    // Both forms end at position 17: a CNPJ fills 4 to 17, while a CPF is the last 11 of them, so
    // the three leading positions are skipped.
    const QString documento = (cpf ? primeira.mid(6, 11) : primeira.mid(3, 14)).trimmed();
    const QString agencia = primeira.mid(168, 4).trimmed();
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}, {QStringLiteral("Numero"), h.mid(108, 5).trimmed()}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    b.DataCreditoLanc = b.DataArquivo;
    if (LeNumeroArquivo())
        b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    (void)ValidarDadosRetorno(agencia, QString(), documento, false);
    // The beneficiary is overwritten only on request. The account is emptied because this reader
    // takes none from the file, and an old account must not remain beside the new agency.
    if (b.LeCedenteRetorno) {
        c.Nome = h.mid(46, 30).trimmed();
        c.TipoInscricao = cpf ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = primeira.mid(172, 1);
        c.setConta(QString());
        c.ContaDigito.clear();
    }

    // Cleared after the bank check, so a file of another bank leaves the titles already loaded in
    // place.
    b.ListadeBoletos().Clear();
    // Skips the header and the last line. A list holding just the header gives no pass at all.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        // Layout errors are collected, not thrown: the title is still created from what could be
        // read.
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = AparaSeuNumero() ? linha.mid(37, 25).trimmed() : linha.mid(37, 25);
        const QString nosso = NossoNumeroDoRetorno(linha).trimmed();
        if (digitosDe(nosso) != nosso)
            b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(i + 1).arg(nosso);
        // A number read as 12345 becomes 0000012345. The larger of the two sizes keeps an
        // eleven-character number, read with its digit, whole.
        t.NossoNumero = nosso.rightJustified(std::max<int>(int(nosso.size()), TamanhoMaximoNossoNum), QLatin1Char('0'));
        t.NossoNumeroCorrespondente = linha.mid(94, TamanhoNossoNumeroCorrespondente());
        t.setCarteira(linha.mid(107, 1));
        const int codigo = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // Several codes can end in this kind, so the code as read is kept to tell them apart; for
        // the other kinds it is not stored.
        if (t.OcorrenciaOriginal.Tipo == O::toRetornoOutrasOcorrencias)
            t.OcorrenciaOriginal.CodigoLido = l.texto("Ocorrencia");
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.NumeroDocumento = linha.mid(116, 10);
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        // An empty result leaves the species the new title was created with.
        if (const QString especie = especieDoRetorno(l.inteiro("Especie"), "OU"); !especie.isEmpty())
            t.EspecieDoc = especie;
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.ValorIOF = l.valor("ValorIOF");
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorRecebido = l.valor("ValorRecebido");
        t.DataCredito = l.data("DataCredito");
        // Reasons are read only beside a positive occurrence code; a code of zero leaves both
        // lists empty.
        if (codigo > 0) {
            // Up to four reasons; "00" ends them, a blank one is skipped.
            const QString motivos = l.texto("Motivos");
            // The field "0514  00" yields 05 and 14, skips the blank pair and stops at 00. A text
            // shorter than eight characters is harmless, as mid past the end gives an empty string
            // that is skipped.
            for (int k = 0; k < 8; k += 2) {
                const QString m = motivos.mid(k, 2);
                if (m == QLatin1String("00"))
                    break;
                if (m.trimmed().isEmpty())
                    continue;
                t.MotivoRejeicaoComando << m;
                // One description is added per code, so both lists keep the same length and index;
                // a kind without reasons adds an empty text.
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m);
            }
        }
    }
}

} // namespace kiv::finance::boleto
