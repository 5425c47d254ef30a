// HSBC CNAB 240 return: the beneficiary from the file and batch headers, segments T and U.
// The remittance in CNAB 240 is the generic one.

#include "TZUDaBancoHSBC.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/RetornoCnab240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

using namespace cnab;

// Checks the bank, reads both headers, then validates or takes over the beneficiary, and only then
// replaces the titles. A file of another bank is refused before anything in the boleto changes.
void TZUDaBancoHSBC::LerRetorno240(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    if (retorno.isEmpty() || !retorno.at(0).startsWith(QLatin1String("399")))
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString& h = retorno.at(0);
    // With a single line, value gives an empty text instead of failing as at would, and the batch
    // fields below come out blank.
    const QString lote = retorno.value(1);
    const QString agencia = h.mid(52, 5).trimmed();
    const QString conta = h.mid(58, 12).trimmed();
    const QString contaDigito = h.mid(70, 1);
    const QString nome = h.mid(72, 30).trimmed();
    const CnabValues cabecalho{{QStringLiteral("NumeroArquivo"), h.mid(157, 6)}, {QStringLiteral("DataArquivo"), h.mid(143, 8)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");
    const CnabValues cabecalhoLote{{QStringLiteral("DataCredito"), lote.mid(199, 8)}};
    const LeitorCamposCnab ll(cabecalhoLote, 2, b.ErrosRetorno);
    // Only the first six of the date's eight places are tested. When they are zeros or blanks, the
    // date is not read and DataCreditoLanc keeps its earlier value.
    if (platform::longOrZero(lote.mid(199, 6)) != 0)
        b.DataCreditoLanc = ll.data("DataCredito");
    // Both cuts end at the same column of the 15-place document field: 18 + 15 and 22 + 11 are
    // both 33. The shorter document is thus taken from the right end, without the zeros before it.
    const QString documento = c.TipoInscricao == TZUDaPessoa::pJuridica ? ultimos(lote.mid(18, 15).trimmed(), 14)
                                                                          : ultimos(lote.mid(22, 11).trimmed(), 11);
    (void)ValidarDadosRetorno(agencia, conta + contaDigito, documento, true);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        c.CodigoCedente = conta + contaDigito;
        c.TipoInscricao = lote.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }

    b.ListadeBoletos().Clear();
    cnab240::lerSegmentosTU(
        retorno, b,
        [this](const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& t) {
            t.SeuNumero = linha.mid(58, 15).trimmed();
            t.NumeroDocumento = linha.mid(58, 15);
            // Set before the reasons are read, since the loop below describes each one by this
            // kind.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            t.setVencimento(l.data("Vencimento"));
            t.setValorDocumento(l.valor("ValorDocumento"));
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            t.setCarteira(linha.mid(57, 1));
            t.NossoNumero = l.digitos(linha.mid(37, 13), "NossoNumero");
            t.CodigoLiquidacao = linha.mid(213, 10);
            // Five reasons of two places each, from 213 to 222. "0104" followed by blanks gives
            // two entries, and a blank pair adds nothing, so the two lists stay level.
            for (int p = 213; p < 223; p += 2) {
                const QString motivo = linha.mid(p, 2);
                if (motivo.trimmed().isEmpty())
                    continue;
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(platform::longOrZero(motivo)));
            }
            bool ok = false;
            const int banco = linha.mid(96, 3).toInt(&ok);
            // Blank or unreadable text gives -1, and 000 stands for this bank itself, so it
            // becomes 399; other numbers are kept as read.
            t.Liquidacao.Banco = !ok ? -1 : banco == 0 ? Numero : banco;
            t.Liquidacao.Agencia = linha.mid(99, 5);
            t.Liquidacao.Origem.clear();
            t.Liquidacao.FormaPagto.clear();
        },
        [](const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& t) {
            cnab240::lerValoresSegmentoU(l, t);
            // As with the credit date of the batch, a date of zeros or blanks is not read and the
            // title keeps the one it has.
            if (platform::longOrZero(linha.mid(137, 6)) != 0)
                t.DataOcorrencia = l.data("DataOcorrencia");
            if (platform::longOrZero(linha.mid(145, 6)) != 0)
                t.DataCredito = l.data("DataCredito");
        });
}

} // namespace kiv::finance::boleto
