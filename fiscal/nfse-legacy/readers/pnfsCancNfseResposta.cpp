/*
 * Fills InfCanc from the reply to a cancellation, whichever layout the provider uses. Provedor is
 * set first, then setArquivo prepares the text, then LerXml picks a reading routine by provider.
 * The routines share Leitor, whose current group moves as elements are sought, so the values of an
 * outer block are read before going deeper or after seeking back. Sucesso keeps the wording of
 * each layout ("S", "True", "100"), so callers cannot compare it with one fixed value. Refusals
 * and warnings gather in MsgRetorno, either through Mensagem or through the callable that Nova
 * hands to the steps shared with other readers.
 */
#include "fiscal/nfse-legacy/readers/pnfsCancNfseResposta.h"

#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "fiscal/nfse-legacy/readers/pnfsMensagensRetorno.h"

#include <cmath>

namespace kiv::fiscal::nfselegado {

// An empty list gives false. LerXml_ABRASF uses this to pick a variant of the layout and to switch
// single fields on or off.
bool TretCancNFSe::eh(std::initializer_list<TnfseProvedor> ps) const
{
    for (TnfseProvedor p : ps)
        if (p == Provedor)
            return true;
    return false;
}

// The namespace qualifier is needed: inside the class the bare name would find this method, which
// takes no argument, and the call would not compile.
TDataHora TretCancNFSe::AgoraOuRelogio() const { return nfselegado::AgoraOuRelogio(Agora); }

// Provedor must be set before this call, because the preparation of the text depends on it.
// Changing it afterwards alters only the layout that LerXml picks.
void TretCancNFSe::setArquivo(const QString& resposta) { Leitor.setArquivo(RespostaPreparada(resposta, Provedor)); }

// Returns the stored item so that the caller can complete it, for instance by setting Alerta. Use
// the reference before adding another message: the list is a QList, and its growth may move the
// items.
TMsgRetornoCancCollectionItem& TretCancNFSe::Mensagem(const QString& codigo, const QString& texto,
                                                      const QString& correcao)
{
    return AcrescentaMensagem(InfCanc.MsgRetorno, codigo, texto, correcao);
}

// The lambda must spell out its return type: deduced, it would be a copy, and the caller would
// complete that copy instead of the item in the list. It captures `this`, so it must not outlive
// the reader.
NovaMensagem TretCancNFSe::Nova()
{
    return [this](const QString& codigo, const QString& texto, const QString& correcao) -> TMsgRetornoCancCollectionItem& {
        return Mensagem(codigo, texto, correcao);
    };
}

void TretCancNFSe::MensagensDe(int nivel, const QString& tag) { MensagensRetorno(Leitor, nivel, tag, Nova()); }

// InfCanc is not cleared here, so one object serves one reply. The meaning of false varies: an
// unreadable document, a missing root in some layouts, or a plain refusal for proIPM and
// proSigIss. Callers need MsgRetorno and Sucesso as well as the result.
bool TretCancNFSe::LerXml()
{
    if (!Leitor.Valido()) {
        Mensagem(QString(), MotivoRespostaInvalida(Leitor), QString());
        return false;
    }
    Leitor.GrupoTodo();
    try {
        switch (Provedor) {
        case TnfseProvedor::proIssDSF:
        case TnfseProvedor::proCTA:
        case TnfseProvedor::proSiat: return LerXml_proISSDSF();
        case TnfseProvedor::proEquiplano: return LerXML_proEquiplano();
        case TnfseProvedor::proEL: return LerXml_proEL();
        case TnfseProvedor::proEgoverneISS: return LerXML_proEGoverneISS();
        case TnfseProvedor::proInfisc:
        case TnfseProvedor::proInfiscv11: return LerXml_proInfisc();
        // No layout is read for this provider: the result is false, with no message added.
        case TnfseProvedor::proNFSeBrasil: return false;
        case TnfseProvedor::proCONAM: return LerXml_proCONAM();
        case TnfseProvedor::proGoverna: return LerXml_proGoverna();
        case TnfseProvedor::proSP:
        case TnfseProvedor::proNotaBlu: return LerXml_proSP();
        case TnfseProvedor::proSMARAPD: return LerXml_proSMARAPD("sucesso");
        case TnfseProvedor::proAssessorPublico: return LerXml_proSMARAPD("Sucesso");
        case TnfseProvedor::proIPM: return LerXml_proIPM();
        case TnfseProvedor::proGiap: return LerXml_proGIAP();
        case TnfseProvedor::proSigIss: return LerXml_proSigISS();
        case TnfseProvedor::proGeisWeb: return LerXml_proGeisWeb();
        default: return LerXml_ABRASF();
        }
    } catch (const ELeituraNFSe& e) {
        // Fields filled before the exception keep their values in InfCanc, so after false a
        // non-empty Sucesso may come from a half-read reply.
        Mensagem(QString(), e.mensagem(), QString());
    } catch (const std::exception& e) {
        Mensagem(QString(), QString::fromUtf8(e.what()), QString());
    }
    return false;
}

// One branch for each variant of the layout, then the SOAP faults for all of them. It returns true
// even when no known root is found, so acceptance has to be judged from Sucesso, DataHora and the
// messages.
bool TretCancNFSe::LerXml_ABRASF()
{
    TLeitorXml& l = Leitor;
    TInfCanc& c = InfCanc;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    TIdentificacaoNfse& id = c.Pedido.IdentificacaoNfse;
    // Reads from the group the reader stands on, so the caller must have reached IdentificacaoNfse
    // first.
    const auto identificacao = [&](bool municipio) {
        id.Numero = S("Numero");
        id.Cnpj = S("Cnpj");
        id.InscricaoMunicipal = S("InscricaoMunicipal");
        if (municipio)
            id.CodigoMunicipio = S("CodigoMunicipio");
    };
    const auto limparEco = [&] {
        c.Pedido.InfID.ID.clear();
        c.Pedido.CodigoCancelamento.clear();
    };
    if (eh({TnfseProvedor::proISSNet})) {
        if (l.rExtrai(1, QStringLiteral("CancelarNfseResposta")) && l.rExtrai(2, QStringLiteral("Confirmacao"))) {
            if (l.rExtrai(3, QStringLiteral("Pedido")) && l.rExtrai(4, QStringLiteral("InfPedidoCancelamento"))
                && l.rExtrai(5, QStringLiteral("IdentificacaoNfse"))) {
                id.Numero = S("Numero");
                id.Cnpj = S("CpfCnpj");
                id.InscricaoMunicipal = S("InscricaoMunicipal");
            }
            // Back to depth 3: this block is sought beside Pedido, not within it, and is read even
            // when the echo of the request is absent.
            if (l.rExtrai(3, QStringLiteral("InfConfirmacaoCancelamento"))) {
                c.Sucesso = S("Sucesso");
                c.DataHora = l.rDatHor(QStringLiteral("DataHora"));
            }
        }
        if (l.rExtrai(1, QStringLiteral("CancelarNfseResposta")) && l.rExtrai(2, QStringLiteral("ListaMensagemRetorno")))
            MensagensDe(3, QStringLiteral("MensagemRetorno"));
    } else if (eh({TnfseProvedor::proGINFES, TnfseProvedor::proSpeedGov})) {
        if (l.rExtrai(1, QStringLiteral("CancelarNfseResposta"))) {
            // The comparison ignores case, so "True" is accepted too, while Sucesso keeps the text
            // as it was sent. Any other value leaves Sucesso unfilled and the date at 0.
            if (S("Sucesso").toLower() == QLatin1String("true")) {
                c.DataHora = l.rDatHor(QStringLiteral("DataHora"));
                c.Sucesso = S("Sucesso");
                if (eh({TnfseProvedor::proGINFES}))
                    c.MsgCanc = S("Mensagem");
            } else {
                c.DataHora = 0;
            }
            limparEco();
            // This element can also carry the confirmation. A text such as "Nota cancelada com
            // sucesso" is therefore left out of the list, where it would look like a refusal.
            if (l.rExtrai(1, QStringLiteral("MensagemRetorno"))
                && !S("Mensagem").toLower().contains(QLatin1String("cancelada com sucesso")))
                Mensagem(S("Codigo"), S("Mensagem"), S("Correcao"));
        }
    } else if (eh({TnfseProvedor::proElotech})) {
        if (l.rExtrai(1, QStringLiteral("CancelarNfseResposta"))) {
            if (l.rExtrai(2, QStringLiteral("tcRetCancelamento")) && l.rExtrai(3, QStringLiteral("NfseCancelamento"))
                && l.rExtrai(4, QStringLiteral("ConfirmacaoCancelamento"))) {
                if (l.rExtrai(5, QStringLiteral("Pedido")) && l.rExtrai(6, QStringLiteral("InfPedidoCancelamento"))
                    && l.rExtrai(7, QStringLiteral("IdentificacaoNfse")))
                    identificacao(true);
                // Reading the echoed request moved the reader down to depth 7. Seeking the
                // confirmation again makes DataHora come from that block and not from
                // IdentificacaoNfse.
                l.rExtrai(4, QStringLiteral("ConfirmacaoCancelamento"));
                c.DataHora = l.rDatHorCompacta(QStringLiteral("DataHora"));
                // No success element is read in this variant: a confirmation date above 0 is what
                // counts as acceptance.
                if (c.DataHora > 0)
                    c.Sucesso = QStringLiteral("S");
            }
            // The list may lie inside the root (depth 2) or beside it (depth 1), and its messages
            // are one step below, at 3 or 2. With no list, messages are sought directly at depth
            // 1.
            int nivel = 1;
            if (l.rExtrai(2, QStringLiteral("ListaMensagemRetorno")) || l.rExtrai(2, QStringLiteral("ListaMensagemRetornoLote")))
                nivel = 3;
            else if (l.rExtrai(1, QStringLiteral("ListaMensagemRetorno")) || l.rExtrai(1, QStringLiteral("ListaMensagemRetornoLote")))
                nivel = 2;
            for (int k = 1; l.rExtrai(nivel, QStringLiteral("MensagemRetorno"), k); ++k) {
                TMsgRetornoCancCollectionItem& m = Mensagem(S("Codigo"), S("Mensagem"), S("Correcao"));
                m.IdentificacaoRps.Numero = S("Numero");
                m.IdentificacaoRps.Serie = S("Serie");
            }
        }
    } else if (eh({TnfseProvedor::proDSFSJC})) {
        if (l.rExtrai(1, QStringLiteral("CancelarNfseResposta")) && l.rExtrai(2, QStringLiteral("RetCancelamento"))) {
            if (l.rExtrai(3, QStringLiteral("NfseCancelamento")) && l.rExtrai(4, QStringLiteral("Confirmacao"))
                && l.rExtrai(5, QStringLiteral("Pedido")) && l.rExtrai(6, QStringLiteral("InfPedidoCancelamento"))
                && l.rExtrai(7, QStringLiteral("IdentificacaoNfse")))
                identificacao(true);
            // Sought again because the echo above may have left the reader at depth 7, while the
            // date belongs to the confirmation itself.
            if (l.rExtrai(4, QStringLiteral("Confirmacao"))) {
                c.DataHora = l.rDatHor(QStringLiteral("DataHoraCancelamento"));
                if (c.DataHora > 0)
                    c.Sucesso = QStringLiteral("S");
            }
        }
        if (l.rExtrai(1, QStringLiteral("CancelarNfseResposta")) && l.rExtrai(2, QStringLiteral("ListaMensagemRetorno")))
            MensagensDe(3, QStringLiteral("MensagemRetorno"));
    } else if (eh({TnfseProvedor::proAdm})) {
        if (l.rExtrai(1, QStringLiteral("CancelarNfseEnvioResposta"))) {
            c.DataHora = 0;
            limparEco();
            if (l.rExtrai(2, QStringLiteral("ListaMensagemRetorno")))
                for (int k = 1; l.rExtrai(3, QStringLiteral("MensagemRetorno"), k); ++k) {
                    const QString codigo = S("Codigo");
                    // Code and text are judged apart: "05" with "Nota cancelada com sucesso" sets
                    // Sucesso and adds no message, but "05" with another text sets Sucesso and is
                    // still listed.
                    if (codigo == QLatin1String("5") || codigo == QLatin1String("05"))
                        c.Sucesso = QStringLiteral("S");
                    if (!S("Mensagem").toLower().contains(QLatin1String("nota cancelada com sucesso")))
                        Mensagem(codigo, S("Mensagem"), S("Correcao"));
                }
        }
    } else {
        // Tried in this order. The first one present ends the search and leaves the reader on it
        // for the reads below.
        const char* raizes[] = {"CancelarNfseResposta", "Cancelarnfseresposta", "CancelarNfseReposta",
                                "CancelarNfseResult", "GerarNfseResposta"};
        bool achou = false;
        for (const char* r : raizes)
            if (l.rExtrai(1, QString::fromLatin1(r))) {
                achou = true;
                break;
            }
        if (achou) {
            c.DataHora = l.rDatHor(QStringLiteral("DataHora"));
            if (c.DataHora == 0) {
                const QString t = S("DataHoraCancelamento");
                // proSigCorp writes the month first, so "02/03" is 3 February. An empty text takes
                // the general conversion even for this provider.
                c.DataHora = eh({TnfseProvedor::proSigCorp}) && !t.isEmpty()
                                 ? TLeitorXml::DataHoraComFormato(t, QStringLiteral("MM/dd/yyyy HH:mm:ss"),
                                                                  QStringLiteral("DataHoraCancelamento"))
                                 : TLeitorXml::DataHoraDe(t, QStringLiteral("DataHoraCancelamento"));
            }
            c.Confirmacao = l.rAtributo(QStringLiteral("Id"), QStringLiteral("Confirmacao"));
            // proCenti answers with a status number: "3" becomes "S" and any other value an empty
            // Sucesso.
            if (eh({TnfseProvedor::proCenti}))
                c.Sucesso = S("Status") == QLatin1String("3") ? QStringLiteral("S") : QString();
            else
                c.Sucesso = S("Sucesso");
            if (eh({TnfseProvedor::proAgili}))
                c.Protocolo = S("ProtocoloRequerimentoCancelamento");
            // XML names are case-sensitive, so the lower-case spelling of the attribute is tried
            // when the first gives nothing.
            c.Pedido.InfID.ID = l.rAtributo(QStringLiteral("Id"), QStringLiteral("InfPedidoCancelamento"));
            if (c.Pedido.InfID.ID.isEmpty())
                c.Pedido.InfID.ID = l.rAtributo(QStringLiteral("id"), QStringLiteral("InfPedidoCancelamento"));
            c.Pedido.CodigoCancelamento = S("CodigoCancelamento");
            // Must follow both the read of CodigoCancelamento and the general read of Sucesso,
            // which it replaces. For these two providers Sucesso holds the echoed cancellation
            // code, not "S" or "true".
            if (eh({TnfseProvedor::proSimplISS, TnfseProvedor::proTcheInfov2}))
                c.Sucesso = c.Pedido.CodigoCancelamento;
            // The seeks from here on move the reader off the root, so the root's own fields have
            // to be read above this point.
            if (l.rExtrai(2, QStringLiteral("IdentificacaoNfse")))
                identificacao(true);
            if (l.rExtrai(2, QStringLiteral("ListaMensagemRetorno")))
                MensagensDe(3, QStringLiteral("MensagemRetorno"));
            else if (l.rExtrai(2, QStringLiteral("MensagemRetorno")))
                MensagensDe(3, QStringLiteral("MensagemRetorno"));
        }
        // A list that lies outside the root (or without one): each of its messages, once.
        if (c.MsgRetorno.isEmpty() && l.rExtrai(1, QStringLiteral("ListaMensagemRetorno")))
            MensagensDe(2, QStringLiteral("MensagemRetorno"));
    }
    // Faults are sought from the top, wherever the branch above left the reader. SOAP 1.1 names
    // the parts faultcode and faultstring; the other pair is tried only when both are empty.
    for (int k = 1; l.rExtrai(1, QStringLiteral("Fault"), k); ++k) {
        QString codigo = l.rStr(QStringLiteral("faultcode"));
        QString texto = l.rStr(QStringLiteral("faultstring"));
        if (codigo.isEmpty() && texto.isEmpty()) { // SOAP 1.2
            codigo = l.rStr(QStringLiteral("Value"));
            texto = l.rStr(QStringLiteral("Text"));
        }
        Mensagem(codigo, texto, QString());
    }
    return true;
}

bool TretCancNFSe::LerXml_proISSDSF()
{
    TLeitorXml& l = Leitor;
    TInfCanc& c = InfCanc;
    if (!l.rExtrai(1, QStringLiteral("RetornoCancelamentoNFSe")))
        return false;
    if (l.rExtrai(2, QStringLiteral("Cabecalho"))) {
        c.Sucesso = l.rStr(QStringLiteral("Sucesso"));
        // The reply's date is not read, so the current one is used without its time of day: a
        // clock value of 45678.6 gives 45678.
        if (c.Sucesso == QLatin1String("S") || c.Sucesso == QLatin1String("true"))
            c.DataHora = std::floor(AgoraOuRelogio());
    }
    if (l.rExtrai(2, QStringLiteral("NotasCanceladas")))
        for (int k = 1; l.rExtrai(3, QStringLiteral("Nota"), k); ++k) {
            TNotasCanceladasCollectionItem n;
            n.InscricaoMunicipalPrestador = l.rStr(QStringLiteral("InscricaoMunicipalPrestador"));
            n.NumeroNota = l.rStr(QStringLiteral("NumeroNota"));
            n.CodigoVerficacao = l.rStr(QStringLiteral("CodigoVerificacao"));
            c.NotasCanceladas.append(n);
        }
    // Alerts and errors share one list, and only the flag tells them apart. An alert without it
    // would count as a refusal.
    if (l.rExtrai(2, QStringLiteral("Alertas")))
        for (int k = 1; l.rExtrai(3, QStringLiteral("Alerta"), k); ++k)
            Mensagem(l.rStr(QStringLiteral("Codigo")), l.rStr(QStringLiteral("Descricao")), QString()).Alerta = true;
    if (l.rExtrai(2, QStringLiteral("Erros")))
        for (int k = 1; l.rExtrai(3, QStringLiteral("Erro"), k); ++k)
            Mensagem(l.rStr(QStringLiteral("Codigo")), l.rStr(QStringLiteral("Descricao")), QString());
    return true;
}

// No root is checked: the fields are sought in the whole document, where LerXml placed the reader.
bool TretCancNFSe::LerXML_proEquiplano()
{
    TLeitorXml& l = Leitor;
    TInfCanc& c = InfCanc;
    c.Sucesso = l.rStr(QStringLiteral("Sucesso"));
    c.DataHora = l.rDatHor(QStringLiteral("dtCancelamento"));
    MensagensEquiplano(l, Nova());
    return true;
}

// Sucesso receives the status code itself. "100" fills the identification, date and protocol,
// "200" the protocol and the reasons for refusal; with any other code only Sucesso is filled and
// the result is still true.
bool TretCancNFSe::LerXml_proInfisc()
{
    TLeitorXml& l = Leitor;
    TInfCanc& c = InfCanc;
    if (!l.rExtrai(1, QStringLiteral("resCancelaNFSe")))
        return false;
    c.Sucesso = l.rStr(QStringLiteral("sit"));
    if (c.Sucesso == QLatin1String("100")) {
        c.Pedido.IdentificacaoNfse.Cnpj = l.rStr(QStringLiteral("CNPJ"));
        // Numero receives the access key here, not a plain note number.
        c.Pedido.IdentificacaoNfse.Numero = l.rStr(QStringLiteral("chvAcessoNFS-e"));
        c.DataHora = l.rDatHor(QStringLiteral("dhRecbto"));
        c.Protocolo = l.rStr(QStringLiteral("nProt"));
    }
    if (c.Sucesso == QLatin1String("200")) {
        c.Protocolo = l.rStr(QStringLiteral("nProt"));
        MensagemRecusaInfisc(l, Nova());
    }
    return true;
}

bool TretCancNFSe::LerXml_proEL()
{
    TLeitorXml& l = Leitor;
    InfCanc.Sucesso = l.rStr(QStringLiteral("situacao"));
    // Only "C" sets a date, taken from the clock; other situations leave it at 0.
    if (InfCanc.Sucesso == QLatin1String("C"))
        InfCanc.DataHora = AgoraOuRelogio();
    for (int k = 1; l.rExtrai(1, QStringLiteral("mensagens"), k); ++k)
        Mensagem(QString(), l.rStr(QStringLiteral("mensagens")), QString());
    return true;
}

// Judges the raw text, without looking at elements. The search is case-sensitive, which is why
// LerXml passes "sucesso" for one provider and "Sucesso" for the other. Either way the full text
// becomes a message, marked as an alert when the word is present.
bool TretCancNFSe::LerXml_proSMARAPD(const char* palavra)
{
    const QString texto = Leitor.Arquivo();
    if (texto.contains(QString::fromLatin1(palavra))) {
        InfCanc.Sucesso = QStringLiteral("S");
        InfCanc.MsgCanc = texto;
        Mensagem(QString(), texto, QString()).Alerta = true;
    } else {
        InfCanc.DataHora = 0;
        Mensagem(QString(), texto, QString());
    }
    return true;
}

bool TretCancNFSe::LerXml_proGeisWeb()
{
    TLeitorXml& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("CancelaNfseResposta")))
        MensagensGeisWeb(l, 2, Nova());
    return true;
}

bool TretCancNFSe::LerXml_proGIAP()
{
    TLeitorXml& l = Leitor;
    TInfCanc& c = InfCanc;
    // The lambda runs while NotasGiap walks the reply, and its reads depend on where the reader
    // stands at that moment. Each accepted note is appended, whereas date, protocol and text are
    // overwritten, so the last one stays.
    return NotasGiap(l, Nova(), [&](bool aceita) {
        if (!aceita)
            return;
        c.DataHora = AgoraOuRelogio();
        c.Protocolo = QStringLiteral("200");
        c.Sucesso = QStringLiteral("True");
        c.MsgCanc = l.rAtributo(QStringLiteral("message"), QStringLiteral("messages"));
        if (c.MsgCanc.isEmpty())
            c.MsgCanc = QStringLiteral("Nota Fiscal Cancelada com Sucesso!");
        TNotasCanceladasCollectionItem n;
        n.NumeroNota = l.rStr(QStringLiteral("numeroNota"));
        c.NotasCanceladas.append(n);
    });
}

bool TretCancNFSe::LerXml_proSP()
{
    TLeitorXml& l = Leitor;
    TInfCanc& c = InfCanc;
    if (!l.rExtrai(1, QStringLiteral("RetornoCancelamentoNFe")))
        return false;
    if (l.rExtrai(2, QStringLiteral("Cabecalho"))) {
        c.Sucesso = l.rStr(QStringLiteral("Sucesso"));
        if (c.Sucesso == QLatin1String("true"))
            c.DataHora = AgoraOuRelogio();
        if (l.rExtrai(3, QStringLiteral("InformacoesLote")))
            InformacoesLoteSP(l, c.InformacoesLote, "QtdeNotasProcessadas");
    }
    // Runs with or without a Cabecalho, so messages are kept even when nothing could be said about
    // success.
    MensagensSP(l, Nova());
    return true;
}

// A reply without this root leaves InfCanc as it was and still returns true.
bool TretCancNFSe::LerXml_proCONAM()
{
    TLeitorXml& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("Sdt_retornocancelanfe"))) {
        InfCanc.Sucesso = l.rStr(QStringLiteral("Retorno"));
        InfCanc.DataHora = AgoraOuRelogio();
        MensagensConam(l, Nova());
    }
    return true;
}

bool TretCancNFSe::LerXML_proEGoverneISS()
{
    TLeitorXml& l = Leitor;
    if (!l.rExtrai(1, QStringLiteral("CancelarResponse")))
        return true;
    // Only the exact text "false" means success; an empty Erro is taken as a refusal.
    if (l.rStr(QStringLiteral("Erro")) != QLatin1String("false"))
        Mensagem(QStringLiteral("Erro"), l.rStr(QStringLiteral("MensagemErro")), QString());
    else
        InfCanc.Sucesso = QStringLiteral("true");
    return true;
}

bool TretCancNFSe::LerXml_proGoverna()
{
    TLeitorXml& l = Leitor;
    if (!l.rExtrai(1, QStringLiteral("RetornoLoteCancelamento")))
        return true;
    // With several notes, the last FlgRet is the one that stays in Sucesso. A date set by an
    // earlier note is not taken back.
    for (int i = 1; l.rExtrai(2, QStringLiteral("InfRetNotCan"), i); ++i) {
        InfCanc.Sucesso = l.rStr(QStringLiteral("FlgRet"));
        if (InfCanc.Sucesso == QLatin1String("V"))
            InfCanc.DataHora = AgoraOuRelogio();
        for (int j = 1; l.rExtrai(3, QStringLiteral("DesOco"), j); ++j) {
            const QString texto = l.rStr(QStringLiteral("DesOco"));
            // Must be tested before the plain "cancelada", which this text also contains. "NFS-e
            // ja cancelada" gives a date and an alert; tested the other way round, it would be
            // dropped as an ordinary confirmation.
            if (texto.contains(QLatin1String("ja cancelada"))) {
                InfCanc.DataHora = AgoraOuRelogio();
                Mensagem(QString(), texto, QString()).Alerta = true;
            } else if (!texto.contains(QLatin1String("OK!")) && !texto.contains(QLatin1String("cancelada"))) {
                Mensagem(QString(), texto, QString());
            }
        }
    }
    return true;
}

bool TretCancNFSe::LerXml_proIPM()
{
    TLeitorXml& l = Leitor;
    if (!l.rExtrai(1, QStringLiteral("retorno")) || !l.rExtrai(2, QStringLiteral("mensagem")))
        return false;
    const QString codigo = l.rStr(QStringLiteral("codigo"));
    // Only the first hyphen splits, so later ones stay in the text: "00001 - Nota A-1" gives
    // "00001" and "Nota A-1". Without a hyphen the whole value is the code and the text is empty.
    const qsizetype traco = codigo.indexOf(QLatin1Char('-'));
    const QString cod = (traco < 0 ? codigo : codigo.left(traco)).trimmed();
    const QString texto = traco < 0 ? QString() : codigo.mid(traco + 1).trimmed();
    bool ok = false;
    // Compared as a number so that leading zeros do not matter: "1" and "00001" both mean success.
    // A code that is not a number is a refusal.
    if (cod.toInt(&ok) == 1 && ok) {
        InfCanc.Sucesso = QStringLiteral("True");
        InfCanc.DataHora = AgoraOuRelogio();
        InfCanc.MsgCanc = texto;
        return true;
    }
    InfCanc.Sucesso = QStringLiteral("False");
    Mensagem(cod, texto, QString());
    return false;
}

bool TretCancNFSe::LerXml_proSigISS()
{
    TLeitorXml& l = Leitor;
    if (!l.rExtrai(1, QStringLiteral("RetornoNota")))
        return false;
    // Built before the outcome is known because both outcomes use it, and before the seek of
    // DescricaoErros moves the reader.
    const QString texto = l.rStr(QStringLiteral("DescricaoProcesso")) + QStringLiteral(": ")
                          + l.rStr(QStringLiteral("DescricaoErro"));
    if (l.rStr(QStringLiteral("Resultado")) == QLatin1String("1")) {
        // The reply gives no number that is read here, so an empty item only records that one note
        // was cancelled.
        InfCanc.NotasCanceladas.append(TNotasCanceladasCollectionItem());
        InfCanc.Sucesso = QStringLiteral("True");
        InfCanc.DataHora = AgoraOuRelogio();
        InfCanc.MsgCanc = texto;
        return true;
    }
    if (l.rExtrai(1, QStringLiteral("DescricaoErros")))
        Mensagem(l.rStr(QStringLiteral("id")), texto, QString());
    else
        Mensagem(QStringLiteral("0"), QStringLiteral("Nota Não Existe"), QString());
    return false;
}

} // namespace kiv::fiscal::nfselegado
