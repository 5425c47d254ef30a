/*
 * Reads a CNAB 400 return file whose variable positions each bank supplies through Retorno400. An
 * empty file or another bank's throws before the boleto is touched; after that the header is read,
 * then each detail fills one title. Faults in single fields do not stop the reading: they collect
 * in ErrosRetorno under their line number.
 */
#include "LayoutConvenio400_p.h"

#include "LayoutBradesco.h"
#include "ValoresRetorno400_p.h"

#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TZUDaBancoClass.h"

#include <algorithm>

namespace kiv::finance::boleto::layoutconvenio {

// The layout's positions count from 1 and mid() from 0, so mid(26, 4) is columns 27-30, followed
// by the agency's digit at 31, the account at 32-39 and its digit at 40.
void lerCabecalho400(TZUDaBancoClass& banco, TZUDaBoleto& b, const QString& header, const Cabecalho400& k)
{
    // The file's number is where the remittance writes it (101-107), not the beneficiary code.
    const CnabValues vh = layoutbradesco::camposDe(header, {{k.campoNumero, 101, 7}, {k.campoData, 95, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    const QString agencia = header.mid(26, 4).trimmed();
    const QString conta = header.mid(31, 8).trimmed();
    // An unreadable number becomes 0; seven digits always fit an int.
    b.NumeroArquivo = int(lh.inteiro(k.campoNumero).value_or(0));
    b.DataArquivo = lh.data(k.campoData);

    (void)banco.ValidarDadosRetorno(agencia, conta, QString(), false);
    // The file's beneficiary replaces ours only when asked for.
    if (b.LeCedenteRetorno) {
        TZUDaCedente& c = b.Cedente();
        c.Nome = header.mid(46, 30).trimmed();
        c.setAgencia(agencia);
        c.AgenciaDigito = header.mid(30, 1);
        c.setConta(conta);
        c.ContaDigito = header.mid(39, 1);
        c.CodigoCedente = header.mid(k.inicioCodigo - 1, k.tamanhoCodigo);
        if (k.codigoEConvenio)
            c.Convenio = c.CodigoCedente;
    }
}

void lerRetorno400(TZUDaBancoClass& banco, TZUDaBoleto& b, const QStringList& retorno, const Retorno400& r)
{
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& header = retorno.at(0);
    bool ok = false;
    // "001" reads as 1. A header too short to reach column 77 gives an empty text, which fails the
    // conversion and is refused like another bank's file.
    const int numeroBanco = header.mid(76, 3).toInt(&ok);
    if (!ok || numeroBanco != banco.Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, banco.Nome));
    lerCabecalho400(banco, b, header, {r.inicioCodigo, r.tamanhoCodigo, r.codigoEConvenio});

    layoutbradesco::paraCadaDetalhe400(b, retorno, r.tipos, [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
        const CnabValues v = layoutbradesco::camposDe(
            linha, {{"NossoNumero", r.inicioNossoNumero, r.tamanhoNossoNumero}, {"Motivo", r.inicioMotivo, 2}, {"Ocorrencia", 109, 2},
                    {"DataOcorrencia", 111, 6}, {"Vencimento", 147, 6}, {"ValorDocumento", 153, 13}, {"DataCredito", 176, 6},
                    {"ValorDespesaCobranca", 182, 7}, {"ValorOutrasDespesas", 189, 13}, {"ValorIOF", 215, 13},
                    {"ValorAbatimento", 228, 13}, {"ValorDesconto", 241, 13}, {"ValorRecebido", r.inicioRecebido, 13},
                    {"ValorMoraJuros", 267, 13}, {"ValorOutrosCreditos", 280, 13}});
        const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
        t.SeuNumero = linha.mid(r.inicioSeuNumero - 1, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        // The type must be set before the settlement and reason texts below, which are looked up
        // by it.
        const int ocorrencia = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = banco.CodOcorrenciaToTipo(ocorrencia);
        static constexpr int kLiquidacoes[] = {5, 6, 7, 8, 15, 46};
        if (std::find(std::begin(kLiquidacoes), std::end(kLiquidacoes), ocorrencia) != std::end(kLiquidacoes)) {
            t.CodigoLiquidacao = r.codigoLiquidacao(linha, ocorrencia);
            t.CodigoLiquidacaoDescricao = banco.TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        // This range overlaps the settlements: 6 takes both a settlement code and a reason, 15
        // only the settlement code, 2 only the reason.
        if (ocorrencia >= 2 && ocorrencia <= 10) {
            // A blank reason is 00; letters are the line's error.
            const QString lido = linha.mid(r.inicioMotivo - 1, 2);
            const int motivo = int(l.inteiro("Motivo").value_or(0));
            // The text is kept as the file has it ("05") while the lookup takes the number (5).
            // Both lists grow together, so a reason and its description share an index.
            t.MotivoRejeicaoComando << (lido.trimmed().isEmpty() ? QStringLiteral("00") : lido);
            t.DescricaoMotivoRejeicaoComando << banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
        // The parsed number is discarded, since r.numeros takes the numbers from the raw line.
        cnab400::lerValoresBrasil(l, t, cnab400::kOrdemBrasil, [&] {
            (void)l.inteiro("NossoNumero");
            r.numeros(linha, t);
        });
    });
}

} // namespace kiv::finance::boleto::layoutconvenio
