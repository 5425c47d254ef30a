// Caixa (SIGCB) CNAB 240: headers, segments P, Q, R and S, trailers and the return reader.

#include "TZUDaBancoCaixa.h"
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

using namespace caixa240;

} // namespace

// Writes the CNAB 240 remittance as a header text, a text of segments for a title and a trailer
// text, and reads the bank's return file back into the title list. Segments are numbered from
// QtRegLote, which a title advances once its whole text is built and which the trailer call sets
// back to zero, so the calls go header, titles, trailer. The return reader does not use these
// counters: it clears the list, makes a title from a T segment and lets the U and W segments that
// follow complete it.
QString TZUDaCaixaEconomica::GerarRegistroHeader240(int numeroRemessa)
{
    // Built at the first call and then shared by all objects of the class, so nothing that depends
    // on the assignor or the remittance may go in here.
    static const cnab240::Cabecalhos cabecalhos(QStringLiteral("Caixa"), kHeaderArquivo, kHeaderLote);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const QString codigo = CodigoBeneficiarioFormatado(c);
    CnabValues comuns = caixa240::valoresCabecalho(Numero, c, b.Relogio(), numeroRemessa, b.Homologacao);
    // Zeros are added on the right: a six-digit code 123456 goes out as 1234560, while one of
    // seven digits stays as it is.
    comuns.insert(QStringLiteral("Codigo"), codigo.leftJustified(7, QLatin1Char('0')));
    // Both headers share comuns and differ in their version. Codigo6 goes to the batch header
    // alone and takes the code without padding, or "0" when the code has seven digits and is
    // carried by Codigo.
    return cabecalhos.escrever(comuns, {{QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo)}},
                               {{QStringLiteral("Versao"), QString::number(LayoutVersaoLote)},
                                {QStringLiteral("Codigo6"), CodigoDeSeteDigitos() ? QStringLiteral("0") : codigo}});
}

// Returns the segments P, Q and R, plus S when the title has a message, joined by CRLF with none
// after the last. An exception on the way leaves QtRegLote and ValorTotalDocs as they were, so the
// next title still continues the numbering without a gap.
QString TZUDaCaixaEconomica::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Caixa"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Caixa"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Caixa"), kSegmentoR, 240);
    static const CnabRecord segS(QStringLiteral("segmento S 240 Caixa"), cnab240::kSegmentoS, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const Decimal zero(0);
    // Everything that can refuse the title comes before any counter moves.
    const QString modalidade = ModalidadeCarteira(t);
    // Padded the same way as in GerarRegistroHeader240; change both together, or the segments and
    // the headers will show different codes.
    const QString codigo = CodigoBeneficiarioFormatado(c).leftJustified(7, QLatin1Char('0'));
    const QString movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);

    const bool mora = t.ValorMoraJuros > 0;
    // A code set on the title wins and is cut to its first character. Without one, a title with
    // interest gets "1" and a title without interest gets "3".
    QString codigoMora = t.CodigoMora.isEmpty() ? (mora ? QStringLiteral("1") : QStringLiteral("3")) : t.CodigoMora.left(1);
    const QDate venc = t.Vencimento();
    const bool protesto = t.DataProtesto().isValid() && t.DiasDeProtesto() > 0;
    // Both dates must be valid and DataBaixa must lie after the due date; the same day does not
    // count.
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    // True without a protest date, with one on or before the due date, or when baixa holds. Due on
    // 10 March with protest on 15 March gives false and code "2"; adding a DataBaixa of 30 March
    // makes it true and gives code "1".
    const bool baixaPrimeiro = !t.DataProtesto().isValid() || (venc.isValid() && t.DataProtesto() <= venc) || baixa;

    // All segments are built inside this lambda, so the counters below are reached only when every
    // one of them could be written.
    const QStringList campos240 = [&] {
        QStringList segmentos;
        // The number counts the segments already in the list, so call this just before appending
        // the next one. With QtRegLote at 3, P gets 3 + 0 + 1 = 4, Q gets 5, R gets 6 and S gets
        // 7.
        const auto inicio = [&] { return cnab240::inicioSegmento(Numero, QtRegLote + int(segmentos.size()) + 1, movimento); };
        // The inner lambda runs at once, while the list is still empty, and hands valoresP a map
        // that already holds the segment start and the fields decided here.
        segmentos << segP.write(caixa240::valoresP(t, c, kSigcb, [&] {
            CnabValues p = inicio();
            p.insert({
                {QStringLiteral("Codigo"), codigo},
                {QStringLiteral("Modalidade"), modalidade},
                {QStringLiteral("NossoNumero"), t.NossoNumero.trimmed().isEmpty() ? QStringLiteral("0") : digitosDe(t.NossoNumero)},
                {QStringLiteral("CodigoJuros"), codigoMora},
                {QStringLiteral("DataJuros"), dataOuZeros(mora, t.DataMoraJuros)},
                {QStringLiteral("Juros"), mora ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
                {QStringLiteral("CodigoDesconto"), DefineCodigoDesconto(t)},
                {QStringLiteral("Desconto"), t.ValorDesconto > zero ? centavos(t.ValorDesconto) : QStringLiteral("0")},
                {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
                {QStringLiteral("CodigoProtesto"), protesto ? QStringLiteral("1") : QStringLiteral("3")},
                {QStringLiteral("DiasProtesto"), protesto ? QString::number(t.DiasDeProtesto()) : QStringLiteral("0")},
                {QStringLiteral("CodigoBaixa"), baixaPrimeiro ? QStringLiteral("1") : QStringLiteral("2")},
            });
            return p;
        }()));

        // The map grows from the inside out: segment start, then the payer, then the guarantor.
        CnabValues q = cnab240::valoresAvalistaQ(s.SacadoAvalista, cnab240::valoresSacadoQ(s, inicio()));
        q.insert(QStringLiteral("Reservado"), LayoutVersaoArquivo == 50 ? QString() : QStringLiteral("000"));
        segmentos << segQ.write(q);

        // PercentualMulta holds an amount when MultaValorFixo is set and a percentage otherwise.
        // The fine code tells the two apart, since the same field carries both.
        const bool multa = t.PercentualMulta > 0;
        CnabValues r = inicio();
        r.insert({
            {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("DataMulta"), dataOuZeros(multa, caixa240::dataMulta(t))},
            {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta) : QStringLiteral("0")},
            {QStringLiteral("Mensagem"), MensagemSegmentoR(t)},
            {QStringLiteral("Email"), s.Email},
        });
        segmentos << segR.write(r);

        // A title therefore takes three records or four, which is why the counter below adds the
        // list size and not a fixed number.
        if (!t.Mensagem.isEmpty()) {
            CnabValues sS = inicio();
            sS.insert(QStringLiteral("Impressao"), t.Verso ? QStringLiteral("2") : QStringLiteral("3"));
            sS.insert(QStringLiteral("Mensagem"), MensagemSegmentoS(t));
            segmentos << segS.write(sS);
        }
        return segmentos;
    }();
    // Moves the numbering past this title: after a first title without a message it stands at 3,
    // and the next P is number 4.
    QtRegLote += int(campos240.size());
    ValorTotalDocs += t.ValorDocumento();
    return campos240.join(QStringLiteral("\r\n"));
}

// The totals are taken from the remittance lines through resumirLote, not from the counters, so
// the list passed in has to hold the finished records.
QString TZUDaCaixaEconomica::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Caixa"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Caixa"), kTrailerArquivo, 240);
    // Resets the counters in its destructor, which runs after the return value is built and also
    // when writing the trailers throws. Without it the next remittance would go on numbering from
    // this one.
    struct Zerar {
        TZUDaCaixaEconomica& l;
        ~Zerar()
        {
            l.QtRegLote = 0;
            l.ValorTotalDocs = Decimal(0);
        }
    } zerar{*this};
    return cnab240::escreverTrailers(lote, arquivo, Numero, cnab240::resumirLote(remessa));
}

// Checks the file and the assignor's data first, then clears the title list and fills it from the
// detail lines. Problems in single fields are gathered in ErrosRetorno with their line number.
void TZUDaCaixaEconomica::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segU(QStringLiteral("segmento U de retorno Caixa"), cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // The empty test has to come first, because at(0) needs a line to read.
    if (retorno.isEmpty() || !retorno.at(0).startsWith(QLatin1String("104")))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    caixa240::exigirDetalhes(b, retorno);
    const QString& h = retorno.at(0);
    const QString& l2 = retorno.at(1);
    // mid counts from 0 while bank layouts count from 1, so mid(72, 30) reads positions 73 to 102.
    const QString nome = h.mid(72, 30).trimmed();
    const QString agencia = h.mid(52, 5).trimmed();
    const bool v047 = h.mid(163, 3) == QLatin1String("047");
    // Layout 047 has a six-character account with its digit at offset 64; the others have five
    // characters and the digit at offset 63.
    const QString conta = h.mid(58, v047 ? 6 : 5).trimmed();
    const QString contaDigito = h.mid(v047 ? 64 : 63, 1);

    CnabValues cabecalho{{QStringLiteral("Numero"), h.mid(157, 6)}};
    // A date of zeros is left out of the map. The matching contains test below then skips it, and
    // DataArquivo keeps the value it had.
    if (platform::longOrZero(l2.mid(191, 8)) != 0)
        cabecalho.insert(QStringLiteral("DataArquivo"), l2.mid(191, 8));
    if (platform::longOrZero(l2.mid(199, 8)) != 0)
        cabecalho.insert(QStringLiteral("DataCredito"), l2.mid(199, 8));
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    if (cabecalho.contains(QStringLiteral("DataArquivo")))
        b.DataArquivo = lh.data("DataArquivo");
    if (cabecalho.contains(QStringLiteral("DataCredito")))
        b.DataCreditoLanc = lh.data("DataCredito");

    // The file's registration type decides how its document is read; ours is not changed by it.
    const TZUDaPessoa tipo = h.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    const QString documento = caixa240::documentoDoLote(l2, tipo);
    // Stands before the assignor is overwritten and the list is cleared, so the comparison is made
    // against our own data and a refusal here leaves the titles in place.
    ValidarDadosRetorno(agencia, conta + contaDigito, documento, true);
    if (b.LeCedenteRetorno) {
        caixa240::lerCedente(c, nome, documento, agencia, conta, contaDigito);
        c.CodigoCedente = conta + contaDigito;
        c.TipoInscricao = l2.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }
    b.ListadeBoletos().Clear();

    // Lives outside the lambda to link the lines: a T sets it and the U and W lines after it add
    // to that title. While it is null, U and W lines are skipped.
    TZUDaTitulo* atual = nullptr;
    caixa240::lerDetalhes(retorno, [&](const QString& linha, const QString& segmento, int numeroLinha) {
        if (segmento == QLatin1String("T")) {
            CnabValues v = caixa240::valoresT(linha);
            v.insert(QStringLiteral("Modalidade"), linha.mid(39, 2));
            v.insert(QStringLiteral("Forma"), linha.mid(215, 2));
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            // The raw two-character code drives the choices below, apart from the occurrence type
            // it is translated to.
            const QString codigo = linha.mid(15, 2);
            t.SeuNumero = linha.mid(105, 25).trimmed();
            t.NumeroDocumento = linha.mid(58, 11);
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            const QString pessoa = linha.mid(132, 1);
            // A digit from 3 to 9 matches no branch, and Pessoa keeps the value the new title came
            // with.
            if (pessoa == QLatin1String("1"))
                t.Sacado.Pessoa = TZUDaPessoa::pFisica;
            else if (pessoa == QLatin1String("2"))
                t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
            else if (pessoa == QLatin1String("0") || !pessoa.at(0).isDigit())
                t.Sacado.Pessoa = TZUDaPessoa::pOutras;
            t.Sacado.CNPJCPF = linha.mid(133, 15);
            t.Sacado.NomeSacado = linha.mid(148, 40);
            caixa240::lerVencimentoEValores(l, t);
            t.NossoNumero = linha.mid(41, 15);
            const int modalidade = int(l.inteiro("Modalidade").value_or(0));
            // A modality that cannot be translated costs one entry in ErrosRetorno; the title
            // stays in the list and the reading goes on. Modality 0 is no error and gives an empty
            // Carteira.
            try {
                t.Carteira = modalidade != 0 ? CarteiraDaModalidade(modalidade) : QString();
            } catch (const EZUDaBoleto& e) {
                b.ErrosRetorno << QStringLiteral("Linha %1: %2").arg(numeroLinha).arg(e.message());
            }
            const int motivo = int(l.inteiro("Motivo").value_or(0));
            // For these three codes the reason says how the title was settled, so it goes to the
            // settlement fields and not to the rejection lists.
            if (codigo == QLatin1String("06") || codigo == QLatin1String("09") || codigo == QLatin1String("17")) {
                t.CodigoLiquidacao = linha.mid(213, 2);
                t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(motivo);
                const auto forma = l.inteiro("Forma").value_or(0);
                t.Liquidacao.FormaPagto = forma == 1 ? QStringLiteral("Dinheiro") : forma == 2 ? QStringLiteral("Cheque") : QString();
            }
            // Reason 0 means there is nothing to report and adds no entry. Other reasons add a
            // code and a text together, which keeps the two lists the same length.
            if ((codigo == QLatin1String("02") || codigo == QLatin1String("03") || codigo == QLatin1String("26")
                 || codigo == QLatin1String("30"))
                && motivo != 0) {
                t.MotivoRejeicaoComando << QString::number(motivo);
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
            }
            bool ok = false;
            // "000" becomes 104, the bank itself, "033" becomes 33, and blanks, which are not a
            // number, become -1.
            const int banco = linha.mid(96, 3).toInt(&ok);
            t.Liquidacao.Banco = !ok ? -1 : banco == 0 ? 104 : banco;
            t.Liquidacao.Agencia = linha.mid(99, 5);
            t.Liquidacao.Origem.clear();
        } else if (segmento == QLatin1String("U") && atual) {
            // Six digits of each date looked at, where SICOB looks at eight.
            caixa240::lerSegmentoU(segU, linha, numeroLinha, b, *atual, 6);
        } else if (segmento == QLatin1String("W") && atual) {
            const QString motivo = linha.mid(28, 2);
            const CnabValues w{{QStringLiteral("Ocorrencia"), linha.mid(15, 2)}, {QStringLiteral("Motivo"), motivo}};
            const LeitorCamposCnab lw(w, numeroLinha, b.ErrosRetorno);
            const auto numero = lw.inteiro("Motivo");
            // The two characters are kept as the file has them, "08" and not "8" as in the T
            // segment. Code and text are added together even for reason 0, so the lists stay in
            // step.
            atual->MotivoRejeicaoComando << motivo;
            atual->DescricaoMotivoRejeicaoComando
                << CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(lw.codigo("Ocorrencia")), int(numero.value_or(0)));
        }
    });
}

} // namespace kiv::finance::boleto
