/*
 * Turns the numbered lines of a response into properties. ConteudoToProperty walks the lines once,
 * hands those with a sequence number or under 899 to ProcessarTipoInterno, and maps the others by
 * their number, with texts first passed through DesescaparAuttar. What depends on more than one
 * line, such as the local date and time or the need to confirm, is settled after the walk. Several
 * properties have two sources: one assigns outright, the other fills the property only while it is
 * still empty.
 */
#include "payments/tef/auttar/TZUDaTEFRespAuttar.h"

#include "payments/tef/auttar/ZUDaAuttarMensagens.h"

namespace kiv::payments::tef::auttar {

// Works on Latin-1 bytes, so an escape yields one character: "A\x42C" becomes "ABC". A backslash
// that is not followed by "x" and two hexadecimal digits is copied unchanged, also when the text
// ends too early for a full escape.
QString DesescaparAuttar(const QString& valor)
{
    QByteArray r;
    const QByteArray t = valor.toLatin1();
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == '\\' && i + 3 < t.size() && t.at(i + 1) == 'x') {
            bool ok = false;
            const int b = t.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                r.append(static_cast<char>(b));
                // Three here plus the loop's own step skip the four characters of the escape.
                i += 3;
                continue;
            }
        }
        r.append(t.at(i));
    }
    return QString::fromLatin1(r);
}

// 7006 and 7356 are the two fields that feed PAN, so both are listed as card numbers. 7010 ends up
// in NFCeSAT.DataExpiracao; a new case below that reads card data needs its number added here too.
QList<CampoProtegido> TZUDaTEFRespAuttar::CamposProtegidos() const
{
    using T = CampoProtegido::Tipo;
    return {{7006, 0, T::PAN}, {7356, 0, T::PAN}, {7010, 0, T::Remover}, {7191, 0, T::Remover},
            {7917, 0, T::Remover}, {7918, 0, T::Remover}};
}

// Only 899 with sequence 3 is handled here, as Finalizacao; the base class gets everything else,
// including the numbers the switch in ConteudoToProperty does not know.
void TZUDaTEFRespAuttar::ProcessarTipoInterno(const TZUDaTEFLinha& linha)
{
    if (linha.Identificacao() == 899 && linha.Sequencia() == 3)
        Finalizacao = linha.Informacao().AsString().trimmed();
    else
        TZUDaTEFResp::ProcessarTipoInterno(linha);
}

void TZUDaTEFRespAuttar::ConteudoToProperty()
{
    // The receipts must be emptied first, because 7304 and 7305 fill them only when empty and
    // would otherwise keep the text of an earlier reading.
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    Debito = Credito = Digitado = false;
    const auto comprovante = [](const QString& t) { return t.split(QLatin1Char('\\')); };
    QDate dataLocal;
    QTime horaLocal;
    TZUDaTEFArquivo& c = Conteudo();
    for (int i = 0; i < c.Count(); ++i) {
        TZUDaTEFLinha l;
        l.setLinha(c.linhas().at(i));
        const TZUDaInformacao& info = l.Informacao();
        const QString texto = DesescaparAuttar(info.AsString());
        const qint32 id = l.Identificacao();
        // From here on the switch sees sequence 0 lines alone, so a repeated field with sequence 1
        // or higher cannot overwrite a property by mistake.
        if (l.Sequencia() != 0 || id == 899) {
            ProcessarTipoInterno(l);
            continue;
        }
        // For paired fields the preferred one wins in whichever order the lines come. If 7006
        // comes first, 7356 overwrites the PAN; if 7356 comes first with a number, 7006 finds it
        // filled and is skipped. The same holds for 7381 over 7081, 7302 over 7304 and 7387 over
        // 7109. Keep the emptiness test on the weaker field when adding a pair.
        switch (id) {
        case 7000: {
            // Only a real 0 approves: an empty or garbled result is no approval.
            bool ok = false;
            const int r = info.AsString().trimmed().toInt(&ok);
            Sucesso = ok && r == 0;
            if (!Sucesso && TextoEspecialOperador.isEmpty())
                TextoEspecialOperador = MensagemErroCTF(ok ? r : -1);
            break;
        }
        case 7001: {
            ModalidadePagto = texto;
            TipoTransacao = static_cast<int>(info.AsInteger());
            const int t = TipoTransacao;
            // Codes outside these ranges leave both flags false: 115 is credit, 105 is debit, 110
            // and 111 are neither.
            Credito = (t >= 112 && t <= 125) || t == 223;
            Debito = (t >= 101 && t <= 109) || t == 224;
            break;
        }
        case 7005: case 7315:
            // An empty amount is let through, but text that is not a number is reported to
            // RecusarValor.
            if (!info.AsString().trimmed().isEmpty() && !info.EhValor())
                RecusarValor(info.AsString());
            ValorTotal = info.AsFloat();
            break;
        case 7006: if (PAN().isEmpty()) setPAN(texto); break;
        case 7008: (void)AceitarParcelas(info.AsInteger()); break;
        case 7010: NFCeSAT.DataExpiracao = texto; break;
        case 7011: CodigoRedeAutorizada = texto; break;
        case 7012: if (NSUTransacaoCancelada.isEmpty()) NSUTransacaoCancelada = texto; break;
        case 7015: StatusTransacao = texto; break;
        case 7020: DocumentoVinculado = texto; break;
        case 7021: Cheque = texto; break;
        case 7022: DataCheque = info.AsDate(); break;
        case 7023: Banco = texto; break;
        case 7024: Agencia = texto; break;
        case 7026: DocumentoPessoa = texto; break;
        case 7029: Trailer = texto; break;
        case 7031: NSU = texto; break;
        case 7034: TaxaServico = info.AsFloat(); break;
        case 7035: ValorEntradaCDC = info.AsFloat(); break;
        case 7038: Saque = info.AsFloat(); break;
        case 7039: SerialPOS = texto; break;
        case 7081: if (NSU_TEF.isEmpty()) NSU_TEF = texto; break;
        case 7094: DataPreDatado = info.AsDate(); break;
        case 7095: if (CodigoAutorizacaoTransacao.isEmpty()) CodigoAutorizacaoTransacao = texto; break;
        case 7097: DataVencimento = info.AsDate(); DataEntradaCDC = DataVencimento; break;
        case 7109: if (Desconto == Decimal()) Desconto = info.AsFloat(); break;
        case 7161: DataHoraTransacaoCancelada = info.AsDate().startOfDay(); break;
        case 7179: ValorOriginal = info.AsFloat(); break;
        case 7187: if (Autenticacao.isEmpty()) Autenticacao = texto; break;
        case 7300: Autenticacao = texto; break;
        case 7301: ModalidadePagtoDescrita = texto; break;
        case 7302: ImagemComprovante1aVia = comprovante(texto); break;
        case 7303: ImagemComprovante2aVia = comprovante(texto); break;
        case 7304: if (ImagemComprovante1aVia.isEmpty()) ImagemComprovante1aVia = comprovante(texto); break;
        case 7305: if (ImagemComprovante2aVia.isEmpty()) ImagemComprovante2aVia = comprovante(texto); break;
        case 7306: case 7308: if (NomeAdministradora.isEmpty()) NomeAdministradora = texto; break;
        case 7309: Instituicao = texto; break;
        case 7310: if (Instituicao.isEmpty()) Instituicao = texto; break;
        case 7311: dataLocal = info.AsDate(); break;
        case 7312: horaLocal = info.AsTime(); break;
        case 7314: case 7316: case 7388: break;
        case 7356: setPAN(texto); break;
        case 7381: NSU_TEF = texto; break;
        // ViaClienteReduzida has to be set before this method runs, and an empty field leaves the
        // full receipt in place.
        case 7384:
            if (ViaClienteReduzida && !texto.isEmpty())
                ImagemComprovante1aVia = comprovante(texto);
            break;
        case 7385: TextoEspecialOperador = QString(texto).replace(QLatin1Char('#'), QLatin1Char('\n')); break;
        case 7387: Desconto = info.AsFloat(); break;
        case 7389: CodigoBandeiraPadrao = texto; break;
        case 7516: EndToEndID = texto; break;
        case 7517: CodigoPSP = texto; break;
        case 7564:
            CodigoAutorizacaoTransacao = texto;
            if (EndToEndID.isEmpty())
                EndToEndID = texto;
            break;
        case 7939: Digitado = texto == QLatin1String("2"); break;
        case 7942: NomeAdministradora = texto; Rede = texto; break;
        case 7943: if (CodigoRedeAutorizada.isEmpty()) CodigoRedeAutorizada = texto; break;
        case 7948: ModalidadePagtoExtenso = texto; break;
        case 7949: NSUTransacaoCancelada = texto; break;
        default: ProcessarTipoInterno(l); break;
        }
    }
    // Date and time arrive as separate lines in any order, so they are joined here. A date without
    // a valid time counts from midnight; a time without a date is dropped.
    if (dataLocal.isValid())
        DataHoraTransacaoLocal = QDateTime(dataLocal, horaLocal.isValid() ? horaLocal : QTime(0, 0));
    bool ok = false;
    const int trailer = Trailer.trimmed().toInt(&ok);
    // The trailer gives the operator text only if no earlier line, such as 7000 or 7385, has left
    // one.
    if (!Sucesso && ok && trailer > 0 && TextoEspecialOperador.isEmpty())
        TextoEspecialOperador = MensagemErroTransacao(trailer);
    QtdLinhasComprovante = static_cast<int>(std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size()));
    // Any one of the three identifiers is enough to ask for a confirmation.
    Confirmar = !CodigoAutorizacaoTransacao.isEmpty() || !NSU.isEmpty() || !NSU_TEF.isEmpty();
    if (!DataHoraTransacaoHost.isValid())
        DataHoraTransacaoHost = DataHoraTransacaoLocal;
}

} // namespace kiv::payments::tef::auttar
