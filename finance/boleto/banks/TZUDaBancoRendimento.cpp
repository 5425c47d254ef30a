// Banco Rendimento: code tables, the CNAB 400 header, detail with its message record, and the
// return reader. The trailer is the generic one.

#include "TZUDaBancoRendimento.h"

#include "TipoDocumentoCnab_p.h"
#include "LayoutBradesco.h"
#include "TZUDaBancoPine.h"
#include "TZUDaBancoSafraBradesco.h"
#include "ValoresRetorno400_p.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;
using F = CnabFill;
using platform::Decimal;

// Keyed by the numeric occurrence code. The codes themselves are translated by the Safra class, so
// a new occurrence may need a change there before its text here can be found.
constexpr Texto kTextos[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidacao Normal"},
    {9, "09-Baixa Automática"},
    {10, "10-Baixa por ter sido liquidado"},
    {12, "12-Confirma Abatimento"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Baixa Rejeitada"},
    {16, "16-Instrução Rejeitada"},
    {19, "19-Confirma Recebimento de Ordem de Protesto"},
    {20, "20-Confirma Recebimento de Ordem de Sustação"},
    {23, "23-Título enviado para cartório"},
    {40, "40-Tarifa de Entrada (debitada na Liquidação) "},
    {43, "43-Baixado por ter sido protestado"},
};
// Used when a remittance file is read back: it turns the code in the file into the operation it
// asked for. Codes that are not listed, such as 1, are left to tipoRemessa.
constexpr CodigoTipo kRemessaLida[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante}, {8, O::toRemessaAlterarNumeroControle},
    {9, O::toRemessaProtestar}, {10, O::toRemessaNaoProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {47, O::toRemessaAlterarValorTitulo},
};

// The bank number is a constant here and is also set as Numero in the constructor, which the
// return reader compares with, so the two have to agree. The sequence is fixed at 000001 because
// the header is the first record.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 14, F::ZeroText, "CodigoCedente"},
    CnabField{41, 6, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "633"},
    CnabField{80, 15, F::AlphaConst, "RENDIMENTO"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 294, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The shared payer block sits between the two arrays and covers columns 161 to 314, from the
// interest to the address. Our own number is sent as zeros, and the return reader fills it in from
// what the bank gives back. The sequence number takes seven columns here, from 394, against six in
// the header and the message record.
constexpr auto kDetalhe = cnab::juntarCampos(
    std::array{
        CnabField{1, 1, F::NumericConst, "1"},
        CnabField{2, 2, F::Numeric, "TipoCedente"},
        CnabField{4, 14, F::ZeroText, "CNPJCedente"},
        CnabField{18, 14, F::ZeroText, "CodigoCedente"},
        CnabField{32, 31, F::AlphaConst, ""},
        CnabField{63, 11, F::NumericConst, "00000000000"},
        CnabField{74, 16, F::AlphaConst, ""},
        CnabField{90, 1, F::Numeric, "CodigoMulta"},
        CnabField{91, 13, F::Numeric, "Multa"},
        CnabField{104, 2, F::NumericConst, "01"},
        CnabField{106, 2, F::AlphaConst, ""},
        CnabField{108, 1, F::Numeric, "Caracteristica"},
        CnabField{109, 2, F::Numeric, "Ocorrencia"},
        CnabField{111, 9, F::Alpha, "NumeroDocumento"},
        CnabField{120, 1, F::AlphaConst, ""},
        CnabField{121, 6, F::Numeric, "Vencimento"},
        CnabField{127, 13, F::Numeric, "Valor"},
        CnabField{140, 8, F::NumericConst, "63300000"},
        CnabField{148, 2, F::Alpha, "Especie"},
        CnabField{150, 1, F::AlphaConst, "N"},
        CnabField{151, 6, F::Numeric, "DataDocumento"},
        CnabField{157, 4, F::NumericConst, "0000"},
    },
    layoutbradesco::kSacado400,
    std::array{
        CnabField{315, 12, F::Alpha, "Bairro"},
        CnabField{327, 8, F::Alpha, "CEP"},
        CnabField{335, 15, F::Alpha, "Cidade"},
        CnabField{350, 2, F::Alpha, "UF"},
        CnabField{352, 30, F::Alpha, "Avalista"},
        CnabField{382, 10, F::AlphaConst, ""},
        CnabField{392, 2, F::Numeric, "DiasProtesto"},
        CnabField{394, 7, F::Numeric, "Sequencial"},
    });
// The check runs on the joined layout, so a change to the shared block that no longer fits this
// bank stops the build here.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Four lines of 80 columns run from column 3 to 322. The limit of 4 in GerarRegistroTransacao400
// comes from here.
constexpr std::array kMensagem{
    CnabField{1, 2, F::NumericConst, "20"},
    CnabField{3, 80, F::Alpha, "Mensagem1"},
    CnabField{83, 80, F::Alpha, "Mensagem2"},
    CnabField{163, 80, F::Alpha, "Mensagem3"},
    CnabField{243, 80, F::Alpha, "Mensagem4"},
    CnabField{323, 72, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

// The bank has its own table: 03 is NS here and CH at Pine, and 04 is CS here and LC there, so the
// two cannot be merged.
QString especie(const QString& e)
{
    static constexpr EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
    return codigoDaEspecie(kEspecies, e);
}

QString caracteristica(TZUDaCaracTitulo c) { return layoutbradesco::caracteristicaSimplesOuVinculada(c, "Rendimento"); }

} // namespace

// The branch and account sizes also decide how LerRetorno400 cuts the company code in the header:
// four characters for the branch, then seven for the account.
TZUDaBancoRendimento::TZUDaBancoRendimento(TZUDaBanco* banco)
    : TZUDaBancoSisprime(banco)
{
    Digito = 2;
    Nome = QStringLiteral("RENDIMENTO");
    Numero = 633;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

namespace {
// The return codes are those of the Safra CNAB 400 family; only their texts are this bank's.
const TZUDaBancoSafraBradesco& codigosSafra()
{
    // Created on the first call and kept for the rest of the program. It has no owning bank
    // object, so it should serve only for lookups that need none.
    static const TZUDaBancoSafraBradesco safra(nullptr);
    return safra;
}
} // namespace

TZUDaTipoOcorrencia TZUDaBancoRendimento::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return codigosSafra().CodOcorrenciaToTipo(codOcorrencia);
}

QString TZUDaBancoRendimento::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return codigosSafra().TipoOcorrenciaToCod(tipo);
}

QString TZUDaBancoRendimento::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Goes from type to code and from code to text, so both steps must know the occurrence. If the
    // table has no text for it the result is an empty string.
    const char* t = textoDe(kTextos, TipoOcorrenciaToCod(tipo).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

// The names of the occurrence types do not tell which group of reasons belongs to them, so go by
// the pairing written here. Other types have no table and end in the general text with the code in
// front.
QString TZUDaBancoRendimento::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    const char* t = nullptr;
    if (tipo == O::toRetornoRegistroRecusado)
        t = pine::textoMotivo(pine::GrupoMotivo::Recusado, codMotivo);
    else if (tipo == O::toRetornoLiquidadoEmCartorio)
        t = pine::textoMotivo(pine::GrupoMotivo::BaixaRejeitada, codMotivo);
    else if (tipo == O::toRetornoBaixadoFrancoPagamento) {
        // These two codes are answered before the shared table is asked, because their wording
        // differs from Pine's: 38 comes without its number, and 99 without the final full stop.
        if (codMotivo == 38)
            return QStringLiteral("Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa");
        if (codMotivo == 99)
            return QStringLiteral("99-Ocorrência desconhecida na remessa");
        t = pine::textoMotivo(pine::GrupoMotivo::InstrucaoRejeitada, codMotivo);
    }
    return t ? QString::fromUtf8(t) : esquerda(QString::number(codMotivo), 3) + QStringLiteral(" - Outros Motivos");
}

TZUDaTipoOcorrencia TZUDaBancoRendimento::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessaLida, codOcorrencia);
}

// The list is not cleared, although the record is always numbered 000001, so it has to be empty
// when this is called.
void TZUDaBancoRendimento::GerarRegistroHeader400(int, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Rendimento"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CodigoCedente"), b.Cedente().CodigoCedente},
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
    }));
}

// Writes one title as a detail and, if it has messages, a message record. Both are finished before
// either is added, so an exception on the way leaves the list as it was.
void TZUDaBancoRendimento::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Rendimento"), kDetalhe, 400);
    static const CnabRecord mensagem(QStringLiteral("mensagem 400 Rendimento"), kMensagem, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // A fixed fine goes as its share of the face value, with four decimals.
    Decimal percentual = t.PercentualMulta;
    // A fixed fine of 5.00 on a title of 200.00 becomes 5 * 100 / 200 = 2.5 percent, which the
    // next step writes as 25000. Without a positive face value the share is set to zero, which
    // avoids a division by zero.
    if (t.MultaValorFixo)
        percentual = t.ValorDocumento() > Decimal(0) ? percentual * Decimal(100) / t.ValorDocumento() : Decimal(0);
    const QString multa = (percentual * Decimal(10000)).round(0, platform::RoundingMode::HalfEven).toString();
    QString diasProtesto = QStringLiteral("00");
    // Days are counted only if the protest date falls after the due date. The same day, an earlier
    // one or a missing date leaves "00".
    if (t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento())
        diasProtesto = exato(QString::number(t.Vencimento().daysTo(t.DataProtesto())), 2, "Dias de protesto");
    // Unlike Pine's files, a person who is neither pFisica nor pJuridica has a code of its own,
    // 04.
    const auto pessoa = [](TZUDaPessoa p) {
        return p == TZUDaPessoa::pFisica ? QStringLiteral("01") : p == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("04");
    };
    // A discount date before the year 2000 is treated as no date.
    const QDate dataDesconto = t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? t.DataDesconto : QDate();
    // The fine is sent with code 2, a percentage, even if it was given as an amount, since it has
    // been converted above. The number is the size of the list plus one, which counts the header:
    // the first title gets 2.
    const QString linha = maiusculasAscii(detalhe.write({
        {QStringLiteral("TipoCedente"), pessoa(c.TipoInscricao)},
        {QStringLiteral("CNPJCedente"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("CodigoCedente"), c.CodigoCedente},
        {QStringLiteral("CodigoMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("Multa"), multa},
        {QStringLiteral("Caracteristica"), caracteristica(t.CaracTitulo)},
        {QStringLiteral("Ocorrencia"), CodigoRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(dataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), pessoa(s.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), s.CEP},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("DiasProtesto"), diasProtesto},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    QString registroMensagem;
    if (!t.Mensagem.isEmpty()) {
        // The detail has no message field: every line goes to the message record, none is lost.
        if (t.Mensagem.size() > 4)
            throw EZUDaBoleto(QStringLiteral("Mensagem com %1 linhas: o registro leva no máximo 4").arg(t.Mensagem.size()));
        // The detail has not been added yet, so the message record is two past the current size.
        CnabValues v{{QStringLiteral("Sequencial"), QString::number(remessa.size() + 2)}};
        for (int i = 0; i < t.Mensagem.size(); ++i)
            v.insert(QStringLiteral("Mensagem%1").arg(i + 1), t.Mensagem.at(i));
        registroMensagem = maiusculasAscii(mensagem.write(v));
    }
    // The order of these two has to follow the numbers already written inside them.
    remessa << linha;
    if (!registroMensagem.isEmpty())
        remessa << registroMensagem;
}

// Follows the same course as Pine's reader: header checks, cedente, then one title for each line
// of type 1. The old titles are cleared only after the checks, so a refused file does not remove
// them.
void TZUDaBancoRendimento::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& header = retorno.at(0);
    bool ok = false;
    const int banco = header.mid(76, 3).toInt(&ok);
    // Compares with Numero, so the bank number set in the constructor decides which files are
    // accepted.
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));

    const CnabValues vh = layoutbradesco::camposDe(header, {{"NumeroArquivo", 109, 5}, {"DataArquivo", 95, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    const QString codigoEmpresa = header.mid(26, 20).trimmed();
    const QString nome = header.mid(46, 30).trimmed();
    // Branch and account are read from the start of the same columns as the company code: 27 to 30
    // and 31 to 37.
    const QString agencia = header.mid(26, TamanhoAgencia).trimmed();
    const QString conta = header.mid(30, TamanhoConta).trimmed();
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");
    const QString& primeiro = retorno.at(1);
    const bool pessoaFisica = platform::longOrZero(primeiro.mid(1, 2)) == 1;
    // A CPF fills the last 11 of the 14 columns, so it is read from column 7, and a CNPJ from
    // column 4.
    const QString cnpjcpf = pessoaFisica ? primeiro.mid(6, 11) : primeiro.mid(3, 14);

    // The remittance header has 14 columns for this code, so only the first 14 characters of the
    // configured one are compared.
    if (!b.LeCedenteRetorno && codigoEmpresa != esquerda(b.Cedente().CodigoCedente, 14))
        throw EZUDaBoleto(QStringLiteral("Código da Empresa do arquivo inválido."));
    // Here the branch and the account are taken from the file as well as the name, code and
    // registration number.
    if (b.LeCedenteRetorno) {
        TZUDaCedente& c = b.Cedente();
        c.TipoInscricao = pessoaFisica ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        c.setCNPJCPF(cnpjcpf);
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nome;
        c.setAgencia(agencia);
        c.setConta(conta);
    }

    b.ListadeBoletos().Clear();
    // Starts after the header and stops before the last line, which is taken as the trailer
    // without looking at it.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        // The reason is read as one number of eight columns, so "00000003" is reason 3. Pine's
        // reader splits the reasons into pairs of digits instead.
        const CnabValues v = layoutbradesco::camposDe(linha, {{"NossoNumero", 63, 9}, {"Ocorrencia", 109, 2}, {"Motivo", 378, 8}});
        const LeitorCamposCnab l(v, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // The two numbers sit the other way round from Pine's return: the wide field from column
        // 38 goes to SeuNumero, and the ten columns from 117 to NumeroDocumento.
        t.SeuNumero = linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(116, 10).trimmed();
        // Has to be set before the reason is described, because the text is chosen by this type.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        const int motivo = int(l.inteiro("Motivo").value_or(0));
        // Zero, or no readable number, means the bank gave no reason, and both lists stay empty.
        if (motivo > 0) {
            t.MotivoRejeicaoComando << linha.mid(377, 8);
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
        // The credit date is the one at 296-301, where its marker is.
        cnab400::lerValoresPadrao(linha, i + 1, b.ErrosRetorno, t);
        (void)l.inteiro("NossoNumero");
        // The return has nine columns for the number, from 63 to 71, and only the digits among
        // them are kept.
        t.setNossoNumero(digitosDe(linha.mid(62, 9)));
        // Column 108, the one that holds the Caracteristica in the remittance detail.
        t.setCarteira(linha.mid(107, 1));
    }
}

} // namespace kiv::finance::boleto
