/*
 * Adapts C6's CNAB 400 handling to bank 174 by replacing values and codes and reading the return
 * itself. For a remittance, the overrides overwrite entries in the map of field values, compute
 * the fine and supply the message lines. Occurrence codes are looked up in a small table of
 * differences first and then in C6's. For a return, the header is read and its account is compared
 * with the beneficiary or copied into it, before the detail lines fill the titles. A wrong account
 * throws, while bad fields in a detail are noted in ErrosRetorno and reading goes on.
 */
#include "TZUDaBancoPefisa.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/EZUDaException.h"

namespace kiv::finance::boleto {

namespace c6 {
// These two repeat the signatures of C6's functions and must be kept in step with them by hand, as
// a declaration here is not compared with the definition at compile time.
QString textoOcorrencia(int codigo);
std::span<const ocorrencias::CodigoTipo> tiposRetorno();
} // namespace c6

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Where Pefisa's codes mean otherwise than C6's, or C6 has none; the rest are C6's.
constexpr CodigoTipo kTipo[] = {
    {21, O::toRetornoConfInstrucaoNaoProtestar}, {38, O::toRetornoSustadoJudicial}, {71, O::toRetornoEstornoProtesto},
    {72, O::toRetornoBaixaAutomatica}, {74, O::toRetornoConfirmacaoCancelamentoBaixaAutomatica},
    {97, O::toRetornoCustasSustacao}, {98, O::toRetornoTarifaInstrucao},
};

// Used in both directions, by CodOcorrenciaToTipoRemessa and TipoOcorrenciaToCodRemessa. Each code
// and each kind stands in one row only, so both lookups have a single answer; a new row has to
// keep that.
constexpr CodigoTipo kRemessa[] = {
    {1, O::toRemessaRegistrar}, {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarUsoEmpresa},
    {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {31, O::toRemessaOutrasAlteracoes},
};

// The codes are text so that the leading zero survives: DM goes out as "01", not as 1.
constexpr cnab::EspecieCodigo kEspecies[] = {
    {"DM", "01"}, {"DS", "02"}, {"NP", "03"}, {"NS", "04"}, {"REC", "05"}, {"LC", "06"}, {"FC", "07"},
    {"CN", "08"}, {"CT", "09"}, {"CQ", "10"}, {"CS", "11"}, {"MS", "12"}, {"ND", "13"}, {"DD", "15"},
    {"CPS", "17"}, {"FT", "31"}, {"OUT", "99"},
};

} // namespace

// C6's constructor runs first, so these assignments replace what it set, and settings not named
// here stay as it left them.
TZUDaBancoPefisa::TZUDaBancoPefisa(TZUDaBanco* banco)
    : TZUDaBancoC6(banco)
{
    Nome = QStringLiteral("PEFISA");
    Numero = 174;
    TamanhoConta = 12;
    CodigosMoraAceitos = QStringLiteral("12");
}

QString TZUDaBancoPefisa::GetLocalPagamento() const { return QStringLiteral("Pagavel em toda rede bancaria"); }

QString TZUDaBancoPefisa::DefineEspecieDoc(const TZUDaTitulo& titulo) const
{
    return cnab::codigoDaEspecie(kEspecies, titulo.EspecieDoc, cnab::Sigla::QualquerCaixa, {.recusaLonga = false});
}

platform::Decimal TZUDaBancoPefisa::CalcularPercentualMulta(const TZUDaTitulo& t) const
{
    // PercentualMulta has two meanings: a percentage as a rule, but an amount of money when
    // MultaValorFixo is set. Only the second needs converting.
    if (!t.MultaValorFixo)
        return t.PercentualMulta;
    const platform::Decimal valor = t.ValorDocumento();
    // A fixed fine of 5.00 on a title of 250.00 gives 5 / 250 * 100 = 2 percent. The test keeps a
    // title with a zero or negative value out of the division.
    return valor > 0 ? t.PercentualMulta / valor * platform::Decimal(100) : platform::Decimal();
}

QString TZUDaBancoPefisa::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return QLatin1Char('0') + titulo.Carteira + titulo.NossoNumero + QLatin1Char(' ') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoPefisa::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('/') + c.CodigoCedente;
}

TZUDaTipoOcorrencia TZUDaBancoPefisa::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The order of the tables carries the precedence: code 21 must be found in kTipo before C6's
    // list is asked. TipoOcorrenciaToCod passes them in the same order.
    return tipoRetorno(kTipo, c6::tiposRetorno(), codOcorrencia);
}

// A kind C6 reads from a code Pefisa gives another meaning keeps C6's code.
QString TZUDaBancoPefisa::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return esquerda(QString::number(codigoDoTipo(kTipo, c6::tiposRetorno(), tipo)), 2);
}

// The C6 texts by code; a kind this layout does not read, or a code without a text there, is unknown.
QString TZUDaBancoPefisa::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const int codigo = int(platform::longOrZero(TipoOcorrenciaToCod(tipo)));
    // The round trip from kind to code and back catches a code that C6's table supplied but that
    // Pefisa reads as another kind. Without it, such a kind would be shown with the text of a
    // different occurrence.
    const QString texto = CodOcorrenciaToTipo(codigo) == tipo ? c6::textoOcorrencia(codigo) : QString();
    return texto.isEmpty() ? QStringLiteral("Ocorrência desconhecida") : texto;
}

QString TZUDaBancoPefisa::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return MotivoDaTabela(tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoPefisa::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoPefisa::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    // A kind that kRemessa does not list goes out as 1, the code of toRemessaRegistrar, so a new
    // instruction needs its own row or it is sent as a registration.
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

QString TZUDaBancoPefisa::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("Não implementado CNAB240"));
}

// insert replaces the value already under the key, so the account is blanked in the header while
// AjustarDetalhe still fills it in the detail.
void TZUDaBancoPefisa::AjustarHeader(CnabValues& v) const { v.insert(QStringLiteral("Conta"), QString()); }

// Accents go first, so that every letter is raised.
QString TZUDaBancoPefisa::NormalizarRegistro(const QString& registro) const
{
    // An "é" becomes "e" and then "E". In the reverse order it would miss the ASCII upper-casing
    // and end as a small "e".
    return maiusculasAscii(fiscal::RemoverAcentos(registro));
}

void TZUDaBancoPefisa::AjustarDetalhe(const TZUDaTitulo& t, CnabValues& v) const
{
    const TZUDaCedente& c = cedente();
    // The account field carries the transmission code, the same value LerRetorno400 expects to
    // find again as account plus digit in the return's header.
    v.insert(QStringLiteral("Conta"), c.CodigoTransmissao);
    v.insert(QStringLiteral("BancoCarteira"), QString());
    v.insert(QStringLiteral("Especie"), DefineEspecieDoc(t));
    v.insert(QStringLiteral("Aceite"), DefineAceite(t));
    // An unset date, or one before 1 January 2000, counts as no discount and is written as six
    // zeros.
    v.insert(QStringLiteral("DataDesconto"), t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? ddmmaa(t.DataDesconto) : QStringLiteral("000000"));
    v.insert(QStringLiteral("CEP"), digitosDe(t.Sacado.CEP));
    v.insert(QStringLiteral("Mensagem"), QString());
    v.insert(QStringLiteral("Multa"), escalado(CalcularPercentualMulta(t), 0));
    // No partial payments is written as two blanks, not as "00".
    v.insert(QStringLiteral("Parcelas"), t.QtdePagamentoParcial == 0 ? QStringLiteral("  ") : exato(QString::number(t.QtdePagamentoParcial), 2, "Quantidade de pagamentos parciais"));
}

QStringList TZUDaBancoPefisa::LinhasDaMensagem(const TZUDaTitulo& t) const
{
    if (t.Mensagem.isEmpty())
        return {};
    // Text that does not fit is refused, not cut, so nothing is dropped from the boleto's message
    // unnoticed. The error numbers lines from 1, hence i + 1 below.
    if (t.Mensagem.size() > 4)
        throw EZUDaBoleto(QStringLiteral("Mensagem com %1 linhas não cabe na remessa (até 4)").arg(t.Mensagem.size()));
    for (int i = 0; i < t.Mensagem.size(); ++i)
        if (t.Mensagem.at(i).size() > 80)
            throw EZUDaBoleto(QStringLiteral("Mensagem: a linha %1, de %2 caracteres, não cabe na remessa (até 80)").arg(i + 1).arg(t.Mensagem.at(i).size()));
    return t.Mensagem;
}

// The order matters: the account is checked before any detail is read, so a file of another
// beneficiary adds no titles. The file number and dates have already been stored in the boleto
// when that check throws.
void TZUDaBancoPefisa::LerRetorno400(const QStringList& retorno)
{
    ConferirBancoRetorno(retorno);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    const QString& h = retorno.at(0);
    const QString codigoEmpresa = h.mid(38, 12).trimmed();
    const QString conta = h.mid(26, 11).trimmed();
    const QString digito = h.mid(37, 1);
    const QString contaArquivo = conta + digito;
    const CnabValues cabecalho{{QStringLiteral("Numero"), h.mid(108, 5)}, {QStringLiteral("Data"), h.mid(94, 6)},
                               {QStringLiteral("DataCredito"), h.mid(379, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    // A date that can't be read leaves the boleto's earlier one in place, whereas an unreadable
    // file number becomes 0.
    if (const QDate d = lh.data("Data"); d.isValid())
        b.DataArquivo = d;
    if (const QDate d = lh.data("DataCredito"); d.isValid())
        b.DataCreditoLanc = d;
    const QString primeira = retorno.size() > 2 ? retorno.at(1) : QString();
    const bool fisica = platform::longOrZero(primeira.mid(1, 2)) == 11;
    // The document field has 14 positions from index 3. A CPF fills only the last 11, so it starts
    // at 3 + 14 - 11 = 6.
    const QString documento = fisica ? primeira.mid(6, 11) : primeira.mid(3, 14);
    // The beneficiary's account is zero-filled to 12 before its digit, the file's to 11: the
    // same account is the same number.
    const auto semZeros = [](const QString& v) {
        // "00001234567" with digit 8 and "000001234567" with digit 8 both come down to "12345678".
        // A value of zeros alone becomes empty.
        qsizetype i = 0;
        while (i < v.size() && v.at(i) == QLatin1Char('0'))
            ++i;
        return v.mid(i);
    };
    const QString numeroArquivo = semZeros(contaArquivo);
    // Both the transmission code and the account with its digit must agree with the file; one
    // mismatch is enough to refuse it.
    if (!b.LeCedenteRetorno
        && (numeroArquivo != semZeros(c.CodigoTransmissao.trimmed()) || numeroArquivo != semZeros(c.Conta() + c.ContaDigito)))
        throw EZUDaBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
    if (b.LeCedenteRetorno) {
        c.TipoInscricao = fisica ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        try {
            c.setCNPJCPF(documento.trimmed());
        } catch (const fiscal::EZUDaException&) {
            // A document the validator refuses leaves the one we had.
        }
        c.CodigoCedente = codigoEmpresa;
        // Name and agency are not among the fields read above, so they are cleared; kept, they
        // would mix another beneficiary's data with this account.
        c.Nome.clear();
        c.setAgencia(QString());
        c.AgenciaDigito.clear();
        c.setConta(conta);
        c.ContaDigito = digito;
        c.CodigoTransmissao = contaArquivo;
    }
    LerDetalhesRetorno(retorno, [&](const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& t) {
        const int n = l.linha();
        const int codigo = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // The generic kind does not say which code came, so the code read is kept beside it.
        if (t.OcorrenciaOriginal.Tipo == O::toRetornoOutrasOcorrencias)
            t.OcorrenciaOriginal.CodigoLido = l.texto("Ocorrencia");
        const O tipo = t.OcorrenciaOriginal.Tipo;
        // Occurrence 19 brings one letter at index 294 in place of the five numeric reasons.
        // Anything but "A" is described as discarded.
        if (codigo == 19) {
            const QString aceito = linha.mid(294, 1);
            t.MotivoRejeicaoComando << aceito;
            t.DescricaoMotivoRejeicaoComando << (aceito == QLatin1String("A") ? QStringLiteral("A - Aceito") : QStringLiteral("D - Desprezado"));
        } else {
            // For these occurrences a first reason of 00 is looked up like any other code; for the
            // rest it means that there is no reason.
            const bool sempre = codigo == 2 || codigo == 6 || codigo == 9 || codigo == 10 || codigo == 15 || codigo == 17;
            for (int k = 0; k < 5; ++k) {
                const QString texto = linha.mid(318 + 2 * k, 2);
                const QString lido = texto.trimmed().isEmpty() ? QStringLiteral("00") : texto;
                if (digitosDe(lido) != lido) {
                    b.ErrosRetorno << QStringLiteral("Linha %1: motivo não numérico: \"%2\"").arg(n).arg(texto);
                    continue;
                }
                const int motivo = lido.toInt();
                // With occurrence 6 and ten zeros, only the first pair is kept, with its looked-up
                // text. With occurrence 3 the same zeros give "00" and "Sem Motivo". Codes and
                // texts are added in pairs, so the two lists stay index to index.
                if (motivo != 0 || (k == 0 && sempre)) {
                    t.MotivoRejeicaoComando << lido;
                    t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(tipo, motivo);
                } else if (k == 0) {
                    t.MotivoRejeicaoComando << QStringLiteral("00");
                    t.DescricaoMotivoRejeicaoComando << QStringLiteral("Sem Motivo");
                }
            }
        }
        LerValoresRetorno(l, t);
        t.ValorIOF = l.valor("ValorIOF");
        t.ValorPago = t.ValorRecebido;
        t.NossoNumero = DefineNossoNumeroRetorno(linha);
        // A number with other characters is reported but stays in the title, so the line is still
        // read to its end.
        if (digitosDe(t.NossoNumero) != t.NossoNumero)
            b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(n).arg(t.NossoNumero);
        // The position counts from 1 and mid from 0, hence the - 1.
        t.setCarteira(linha.mid(DefinePosicaoCarteiraRetorno() - 1, 3));
        t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
        LerLiquidacao(l, t);
    });
}

} // namespace kiv::finance::boleto
