/*
 * Reads the reply to a query about a batch of RPS into InfSit: its number, its situation and the
 * messages. As in the cancellation reader, Provedor comes first, then setArquivo, then LerXml,
 * which picks the layout. Situacao is the main result, and several layouts translate the
 * provider's own codes into it, while others store the text as received. Text that cannot be read
 * sets it to "Erro", so that a caller polling the batch does not go on waiting.
 */
#include "fiscal/nfse-legacy/readers/pnfsConsSitLoteRpsResposta.h"

#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "fiscal/nfse-legacy/readers/pnfsMensagensRetorno.h"

namespace kiv::fiscal::nfselegado {

void TretSitLote::setArquivo(const QString& resposta) { Leitor.setArquivo(RespostaPreparada(resposta, Provedor)); }

TMsgRetornoSitCollectionItem& TretSitLote::Mensagem(const QString& codigo, const QString& texto, const QString& correcao)
{
    return AcrescentaMensagem(InfSit.MsgRetorno, codigo, texto, correcao);
}

NovaMensagem TretSitLote::Nova()
{
    // The item of this list converts to the cancellation item's reference because it derives from
    // that type. Shared steps can thus fill the common fields, while chvAcessoNFSe and sit have to
    // be set through Mensagem.
    return [this](const QString& codigo, const QString& texto, const QString& correcao) -> TMsgRetornoCancCollectionItem& {
        return Mensagem(codigo, texto, correcao);
    };
}

bool TretSitLote::LerXml()
{
    using P = TnfseProvedor;
    // These providers leave before the document is even checked: false, with no message and
    // Situacao unchanged.
    if (Provedor == P::proIssDSF || Provedor == P::proNFSeBrasil || Provedor == P::proSiat)
        return false;
    if (!Leitor.Valido()) {
        Mensagem(QString(), MotivoRespostaInvalida(Leitor), QString());
        InfSit.Situacao = QStringLiteral("Erro");
        return false;
    }
    Leitor.GrupoTodo();
    try {
        switch (Provedor) {
        case P::proEquiplano: return LerXML_proEquiplano();
        case P::proEL: return LerXML_proEL();
        case P::proInfisc:
        case P::proInfiscv11: return LerXML_proInfisc();
        case P::proCONAM: return LerXml_proCONAM();
        case P::proSP:
        case P::proNotaBlu: return LerXml_proSP();
        case P::proAssessorPublico: return LerXML_proAssessorPublico();
        default: return LerXml_ABRASF();
        }
    } catch (const ELeituraNFSe& e) {
        Mensagem(QString(), e.mensagem(), QString());
    } catch (const std::exception& e) {
        Mensagem(QString(), QString::fromUtf8(e.what()), QString());
    }
    // A reply that could not be read is never taken for a batch still waiting.
    InfSit.Situacao = QStringLiteral("Erro");
    return false;
}

// Uses the first root found. Situacao is stored as sent and then corrected by the messages: E10
// followed by E92 ends as "2", E92 followed by E10 as "Erro". A message with an empty code changes
// nothing.
bool TretSitLote::LerXml_ABRASF()
{
    TLeitorXml& l = Leitor;
    const NovaMensagem nova = Nova();
    for (const char* raiz : {"ConsultarSituacaoLoteRpsResposta", "Consultarsituacaoloterpsresposta",
                             "ConsultarLoteRpsResposta", "ConsultarSituacaoLoteRpsResult"}) {
        if (!l.rExtrai(1, QString::fromLatin1(raiz)))
            continue;
        InfSit.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
        InfSit.Situacao = l.rStr(QStringLiteral("Situacao"));
        if (l.rExtrai(2, QStringLiteral("ListaMensagemRetorno")))
            for (int k = 1; l.rExtrai(3, QStringLiteral("MensagemRetorno"), k); ++k) {
                const TMsgRetornoCancCollectionItem& m = MensagemComRps(l, nova);
                // E92: the batch is not processed yet; any other code is an error. The last message decides.
                const QString codigo = m.Codigo.trimmed();
                if (codigo == QLatin1String("E92"))
                    InfSit.Situacao = QStringLiteral("2");
                else if (!codigo.isEmpty())
                    InfSit.Situacao = QStringLiteral("Erro");
            }
        break;
    }
    // Comes after the messages so that a fault has the last word on Situacao.
    for (int k = 1; l.rExtrai(1, QStringLiteral("Fault"), k); ++k) {
        Mensagem(l.rStr(QStringLiteral("faultcode")), l.rStr(QStringLiteral("faultstring")), QString());
        InfSit.Situacao = QStringLiteral("Erro");
    }
    return true;
}

// STATUS, CHAVE and ERRO are parallel lists paired by position, and STATUS sets the number of
// messages. With three STATUS and two ERRO, the third message has at most its key. Situacao is not
// set in this layout.
bool TretSitLote::LerXML_proAssessorPublico()
{
    TLeitorXml& l = Leitor;
    InfSit.NumeroLote = l.rStr(QStringLiteral("LOTE"));
    if (l.rExtrai(1, QStringLiteral("NFSE")) && l.rExtrai(2, QStringLiteral("INCONSISTENCIA")))
        for (int k = 1; l.rExtrai(3, QStringLiteral("STATUS"), k); ++k) {
            TMsgRetornoSitCollectionItem& m = Mensagem(QString(), QString(), QString());
            if (l.rExtrai(3, QStringLiteral("CHAVE"), k))
                m.Codigo = l.rStr(QStringLiteral("CHAVE"));
            const bool erro = l.rExtrai(3, QStringLiteral("ERRO"), k);
            if (erro)
                m.Mensagem = l.rStr(QStringLiteral("ERRO"));
            // Read where the two seeks left the group: the k-th ERRO when there is one.
            m.Correcao = erro ? l.rStr(QStringLiteral("STATUS")) : QString();
        }
    return true;
}

bool TretSitLote::LerXml_proCONAM()
{
    TLeitorXml& l = Leitor;
    if (!l.rExtrai(1, QStringLiteral("Sdt_consultaprotocoloout"))
        && !l.rExtrai(1, QStringLiteral("Sdt_consultanotasprotocoloout")))
        return true;
    InfSit.Situacao = l.rStr(QStringLiteral("PrtXSts"));
    InfSit.Sucesso = l.rStr(QStringLiteral("Id"));
    // The protocol is taken as the batch number only when the file was accepted, so a refused one
    // leaves NumeroLote unfilled.
    if (InfSit.Sucesso == QLatin1String("Arquivo Aceito"))
        InfSit.NumeroLote = l.rStr(QStringLiteral("Protocolo"));
    if (InfSit.Situacao != QLatin1String("5"))
        MensagensConam(l, Nova());
    return true;
}

bool TretSitLote::LerXML_proEquiplano()
{
    TLeitorXml& l = Leitor;
    InfSit.NumeroLote = l.rStr(QStringLiteral("nrLoteRps"));
    InfSit.Situacao = l.rStr(QStringLiteral("stLote"));
    MensagensEquiplano(l, Nova());
    return true;
}

bool TretSitLote::LerXML_proEL()
{
    TLeitorXml& l = Leitor;
    InfSit.NumeroLote = l.rStr(QStringLiteral("numeroLote"));
    InfSit.Situacao = l.rStr(QStringLiteral("situacaoLoteRps"));
    MensagensEL(l, Nova());
    return true;
}

// Translates the reply's codes: 217 to "1", 100 to "4", 200 to "3"; others pass unchanged. The
// untouched code stays in s0, because the messages carry it.
bool TretSitLote::LerXML_proInfisc()
{
    TLeitorXml& l = Leitor;
    TInfSit& s = InfSit;
    s.NumeroLote = l.rStr(QStringLiteral("cLote"));
    const QString s0 = l.rStr(QStringLiteral("sit"));
    s.Situacao = s0;
    if (s.Situacao == QLatin1String("217"))
        s.Situacao = QStringLiteral("1");
    if (s.Situacao == QLatin1String("100")) {
        s.Situacao = QStringLiteral("4");
        // Under a reply of 100, each note with its own `sit` replaces the situation, so the last
        // such note decides. Notes with 100 and then 217 end as "2".
        for (int i = 1; l.rExtrai(1, QStringLiteral("NFSe"), i); ++i) {
            // Key and situation are read before the seek of `motivos` moves the reader away from
            // the note.
            const QString chave = l.rStr(QStringLiteral("chvAcessoNFSe"));
            const QString sit = l.rStr(QStringLiteral("sit"));
            if (!sit.isEmpty())
                s.Situacao = sit == QLatin1String("100") ? QStringLiteral("4")
                             : sit == QLatin1String("217") ? QStringLiteral("2")
                                                           : sit;
            // Each note's own reasons, once each (not the first note's reasons repeated for every note).
            if (l.rExtrai(2, QStringLiteral("motivos")))
                for (int k = 1; l.rExtrai(3, QStringLiteral("mot"), k); ++k) {
                    const QString m = l.rStr(QStringLiteral("mot"));
                    TMsgRetornoSitCollectionItem& item = Mensagem(CodigoMotivoInfisc(m), m, QString());
                    item.chvAcessoNFSe = chave;
                    item.sit = s0;
                }
        }
        // Back to the whole document, since the test below can still succeed when the last note
        // left "200" here, and its reason is then read from the full reply.
        l.GrupoTodo();
    }
    if (s.Situacao == QLatin1String("200")) {
        s.Situacao = QStringLiteral("3");
        const QString m = l.rStr(QStringLiteral("mot"));
        if (!m.isEmpty())
            Mensagem(CodigoMotivoInfisc(m), m, QString()).sit = s0;
    }
    return true;
}

bool TretSitLote::LerXml_proSP()
{
    TLeitorXml& l = Leitor;
    TInfSit& s = InfSit;
    if (!l.rExtrai(1, QStringLiteral("RetornoInformacoesLote")))
        return false;
    if (l.rExtrai(2, QStringLiteral("Cabecalho"))) {
        s.Sucesso = l.rStr(QStringLiteral("Sucesso"));
        // Only the exact "false" gives "2"; any other value, an empty one included, gives "4".
        // Without a Cabecalho the situation is not set.
        s.Situacao = s.Sucesso == QLatin1String("false") ? QStringLiteral("2") : QStringLiteral("4");
        if (l.rExtrai(3, QStringLiteral("InformacoesLote")))
            InformacoesLoteSP(l, s.InformacoesLote, "QtdeNotasProcessadas");
    }
    MensagensSP(l, Nova());
    return true;
}

} // namespace kiv::fiscal::nfselegado
