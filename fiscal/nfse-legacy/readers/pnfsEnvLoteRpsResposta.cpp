/*
 * Turns a municipality's answer to a batch of RPS into the receipt, note keys and messages of
 * InfRec, and likewise reads a session login and the address of an issued note. LerXml picks a
 * layout method by Provedor, runs it over the shared Leitor and then collects the SOAP faults. The
 * layout methods steer by Leitor's state: rExtrai moves the current group and one numbered level,
 * and rStr reads from that group, so the order of extractions and reads matters. LerXml adds to
 * InfRec without emptying it, so each answer needs a fresh reader.
 */
#include "fiscal/nfse-legacy/readers/pnfsEnvLoteRpsResposta.h"

#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "fiscal/nfse-legacy/readers/pnfsMensagensRetorno.h"

#include <QDateTime>

#include <functional>

namespace kiv::fiscal::nfselegado {

using platform::xml::XmlNode;

namespace {

// Looks at direct children only, ignoring case in the name, so a field nested deeper is not picked
// up. Gives an empty string when no child has the name.
QString textoDe(const XmlNode& n, const char* nome)
{
    for (const XmlNode& f : n.childElements())
        if (f.localName().compare(QString::fromLatin1(nome), Qt::CaseInsensitive) == 0)
            return f.text().trimmed();
    return {};
}

// DSF's and CTA's header: a batch received names itself, its number standing for the protocol.
void cabecalhoDSF(TLeitorXml& l, TInfRec& r)
{
    // Level 2 is sought inside level 1, so the caller must have extracted the answer's root
    // element first. Without a Cabecalho, r stays as it was.
    if (!l.rExtrai(2, QStringLiteral("Cabecalho")))
        return;
    r.Sucesso = l.rStr(QStringLiteral("Sucesso"));
    // Only this exact text fills the receipt. With any other value Sucesso keeps what was read,
    // and number, protocol and date stay unset.
    if (r.Sucesso == QLatin1String("true")) {
        r.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
        r.Protocolo = r.NumeroLote;
        r.DataRecebimento = l.rDatHor(QStringLiteral("DataEnvioLote"));
    }
}

} // namespace

// The qualification is needed: inside the class the plain name finds this member, which takes no
// argument, and not the namespace's function.
TDataHora TretEnvLote::AgoraOuRelogio() const { return nfselegado::AgoraOuRelogio(Agora); }

// Provedor goes along with the text here, and LerXml looks at it again to choose the layout, so it
// must not change between the two calls.
void TretEnvLote::setArquivo(const QString& resposta) { Leitor.setArquivo(RespostaPreparada(resposta, Provedor)); }

TMsgRetornoEnvCollectionItem& TretEnvLote::Mensagem(const QString& codigo, const QString& texto, const QString& correcao)
{
    return AcrescentaMensagem(InfRec.MsgRetorno, codigo, texto, correcao);
}

// Lets the shared message helpers add to this InfRec. The callback holds this, so it must not
// outlive the reader. The return type is spelled out because a deduced one would drop the
// reference and hand back a copy.
NovaMensagem TretEnvLote::Nova()
{
    return [this](const QString& codigo, const QString& texto, const QString& correcao) -> TMsgRetornoEnvCollectionItem& {
        return Mensagem(codigo, texto, correcao);
    };
}

// The items of the first list element of that name, each read from itself alone, in document order.
void TretEnvLote::MensagensDosFilhos(const QString& lista, const QString& item, bool alerta, bool textoDoItem)
{
    // This replaces level 1 as well as the group. Whatever is still wanted at level 2 under the
    // previous level 1 has to be read before this method is called.
    if (!Leitor.rExtrai(1, lista))
        return;
    for (const XmlNode& f : Leitor.Grupo().childElements()) {
        if (f.localName() != item)
            continue;
        // With textoDoItem, an item holding just the words "Lote duplicado" gives them as the
        // message. An item that has child elements but no Descricao keeps an empty text, so that
        // its fields are not run together.
        QString texto = textoDe(f, "Descricao");
        if (texto.isEmpty() && textoDoItem && f.childElements().isEmpty())
            texto = f.text().trimmed();
        Mensagem(textoDe(f, "Codigo"), texto, QString()).Alerta = alerta;
    }
}

// True means the layout was read through, not that the batch was accepted: several layouts report
// a refusal as messages and still return true, while LerXML_proIPM and LerXML_proAssessorPublica
// return false for one.
bool TretEnvLote::LerXml()
{
    if (!Leitor.Valido()) {
        Mensagem(QString(), MotivoRespostaInvalida(Leitor), QString());
        return false;
    }
    using P = TnfseProvedor;
    bool resultado = false;
    // Puts the group on the root, so that a layout can read fields before any rExtrai.
    Leitor.GrupoTodo();
    try {
        switch (Provedor) {
        case P::proIssDSF: resultado = LerXml_proISSDSF(); break;
        case P::proCTA: resultado = LerXml_proCTA(); break;
        case P::proEquiplano: resultado = LerXml_proEquiplano(); break;
        case P::proEL: resultado = LerXml_proEL(); break;
        case P::proInfisc:
        case P::proInfiscv11: resultado = LerXml_proInfisc(); break;
        case P::proNFSeBrasil: resultado = LerXml_proNFSeBrasil(); break;
        case P::proGoverna: resultado = LerXml_proGoverna(); break;
        case P::proCONAM: resultado = LerXml_proCONAM(); break;
        case P::proSP:
        case P::proNotaBlu: resultado = LerXml_proSP(); break;
        case P::proFriburgo: resultado = LerXML_proFriburgo(); break;
        case P::proSMARAPD: resultado = LerXML_proSmarapd(); break;
        case P::proIPM: resultado = LerXML_proIPM(); break;
        case P::proGiap: resultado = LerXML_proGiap(); break;
        case P::proAssessorPublico: resultado = LerXML_proAssessorPublica(); break;
        case P::proSigIss: resultado = LerXML_proSigIss(); break;
        case P::proSiat: resultado = LerXML_proSiat(); break;
        case P::proGeisWeb: resultado = LerXML_proGeisWeb(); break;
        // A provider without a case of its own is read as ABRASF, proNenhum included.
        default: resultado = LerXml_ABRASF(); break;
        }
    } catch (const ELeituraNFSe& e) {
        // What the layout had stored before the bad value stays in InfRec, and the faults below
        // are still read.
        Mensagem(QString(), e.mensagem(), QString());
        resultado = false;
    } catch (const std::exception& e) {
        Mensagem(QString(), QString::fromUtf8(e.what()), QString());
        resultado = false;
    }
    // A search at level 1 starts from the root, so the position the layout ended on does not
    // matter. Faults add messages but leave the result as the layout gave it. SOAP 1.1 names the
    // parts faultcode and faultstring, SOAP 1.2 Code and Reason; field names are matched without
    // regard to case, so Detail also finds the detail of 1.1.
    for (int k = 1; Leitor.rExtrai(1, QStringLiteral("Fault"), k); ++k) {
        QString codigo = Leitor.rStr(QStringLiteral("faultcode"));
        if (codigo.isEmpty())
            codigo = Leitor.rStr(QStringLiteral("Code"));
        QString texto = Leitor.rStr(QStringLiteral("faultstring"));
        if (texto.isEmpty())
            texto = Leitor.rStr(QStringLiteral("Reason"));
        Mensagem(codigo, texto, Leitor.rStr(QStringLiteral("Detail")));
    }
    return resultado;
}

bool TretEnvLote::LerXml_ABRASF()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    r.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
    r.Protocolo = l.rStr(QStringLiteral("Protocolo"));
    const QString data = l.rStr(QStringLiteral("DataRecebimento"));
    // The length decides: 2024-03-05 has 10 characters and goes to DataDe, 2024-03-05T10:20:30 has
    // 19 and goes to DataHoraDe. A missing date gives 0. A malformed one raises here, before this
    // layout's messages are read.
    r.DataRecebimento = data.size() > 10 ? TLeitorXml::DataHoraDe(data, QStringLiteral("DataRecebimento"))
                                         : TLeitorXml::DataDe(data, QStringLiteral("DataRecebimento"));
    // With a list, level 1 stays on it and the items are sought at level 2, inside it. Without one
    // they are sought at level 1, from the root, so loose items are found too.
    int nivel = 1;
    if (l.rExtrai(1, QStringLiteral("ListaMensagemRetorno")) || l.rExtrai(1, QStringLiteral("ListaMensagemRetornoLote")))
        nivel = 2;
    const NovaMensagem nova = Nova();
    const auto mensagemDoGrupo = [&] { MensagemComRps(l, nova); };
    for (int k = 1; l.rExtrai(nivel, QStringLiteral("MensagemRetorno"), k); ++k)
        mensagemDoGrupo();
    // A list that is itself the message (no MensagemRetorno inside): one message per list. A list with
    // items was read above, and is not read again. 0: no such list, 1: a list of items, 2: a bare list.
    const auto listaSemItens = [&](const QString& tag, int k) {
        if (!l.rExtrai(1, tag, k))
            return 0;
        bool temItem = false;
        // A std::function, because the lambda has to call itself. A MensagemRetorno at any depth
        // makes this a list of items.
        std::function<void(const XmlNode&)> procura = [&](const XmlNode& n) {
            for (const XmlNode& f : n.childElements()) {
                if (f.localName() == QLatin1String("MensagemRetorno"))
                    temItem = true;
                else
                    procura(f);
            }
        };
        procura(l.Grupo());
        return temItem ? 1 : 2;
    };
    using P = TnfseProvedor;
    // The k-th ListaMensagemRetorno is tried first, the k-th ListaMensagemRetornoLote when there
    // is none, and the loop ends at the first k that neither name reaches. On 2 the group is still
    // the list itself, so mensagemDoGrupo reads the message straight from it.
    if (Provedor == P::proISSDigital || Provedor == P::proElotech)
        for (int k = 1;; ++k) {
            int achou = listaSemItens(QStringLiteral("ListaMensagemRetorno"), k);
            if (achou == 0)
                achou = listaSemItens(QStringLiteral("ListaMensagemRetornoLote"), k);
            if (achou == 0)
                break;
            if (achou == 2)
                mensagemDoGrupo();
        }
    if (Provedor == P::proABase && listaSemItens(QStringLiteral("ListaMensagemRetornoLote"), 1) == 2)
        mensagemDoGrupo();
    // These searches move level 1 to the InfNfse elements, one reason the list has to be extracted
    // again below. Of each key only Numero is filled, with the access key.
    if (Provedor == P::proElotech)
        for (int k = 1; l.rExtrai(1, QStringLiteral("InfNfse"), k); ++k) {
            TChaveNFeRPS c;
            c.Numero = l.rStr(QStringLiteral("ChaveAcesso"));
            r.ListaChaveNFeRPS.append(c);
        }
    // The level-1 group the message lists were sought in, again.
    if (nivel == 2)
        l.rExtrai(1, QStringLiteral("ListaMensagemRetorno")) || l.rExtrai(1, QStringLiteral("ListaMensagemRetornoLote"));
    for (int k = 1; l.rExtrai(nivel, QStringLiteral("ErroWebServiceResposta"), k); ++k)
        Mensagem(l.rStr(QStringLiteral("CodigoErro")), l.rStr(QStringLiteral("MensagemErro")), QString());
    for (int k = 1; l.rExtrai(nivel, QStringLiteral("Erro"), k); ++k)
        Mensagem(l.rStr(QStringLiteral("ErroID")), l.rStr(QStringLiteral("ErroMensagem")), l.rStr(QStringLiteral("ErroSolucao")));
    // A Resultado adds a message even when its fields are empty, so the raw text must first
    // mention ResultadoErro at all.
    if (Provedor == P::proAEG && l.Arquivo().contains(QLatin1String("ResultadoErro")))
        for (int k = 1; l.rExtrai(nivel, QStringLiteral("Resultado"), k); ++k)
            Mensagem(l.rStr(QStringLiteral("ResultadoCodigo")), l.rStr(QStringLiteral("ResultadoErro")), QString());
    return true;
}

// The answer is a single text in which a whole number above zero is the protocol: "1523" gives
// Protocolo 1523 and Sucesso "Sim". With "0" or with words the receipt stays unset, and the result
// is true without a message.
bool TretEnvLote::LerXML_proAssessorPublica()
{
    TLeitorXml& l = Leitor;
    // Read before the search for ERRO, because an rExtrai that finds nothing leaves no group and
    // the field would come back empty.
    const QString mensagem = l.rStr(QStringLiteral("Mensagem")).trimmed();
    // An ERRO element that is present but blank does not count as an error.
    if (l.rExtrai(1, QStringLiteral("ERRO")) && !l.Grupo().text().trimmed().isEmpty()) {
        Mensagem(QString(), l.rStr(QStringLiteral("ERRO")), QString());
        return false;
    }
    bool ok = false;
    const qlonglong n = mensagem.toLongLong(&ok);
    if (ok && n > 0) {
        InfRec.Protocolo = mensagem;
        InfRec.Sucesso = QStringLiteral("Sim");
        InfRec.DataRecebimento = AgoraOuRelogio();
    }
    return true;
}

bool TretEnvLote::LerXml_proISSDSF()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    if (l.rExtrai(1, QStringLiteral("RetornoEnvioLoteRPS"))) {
        // The header comes before the lists, since it is sought under level 1 and
        // MensagensDosFilhos moves that level.
        cabecalhoDSF(l, r);
        MensagensDosFilhos(QStringLiteral("Alertas"), QStringLiteral("Alerta"), true);
        MensagensDosFilhos(QStringLiteral("Erros"), QStringLiteral("Erro"), false);
    } else if (l.rExtrai(1, QStringLiteral("enviarResponse")) && l.rExtrai(2, QStringLiteral("enviarReturn"))) {
        // This form has no fields to read: the whole text of enviarReturn becomes the message.
        Mensagem(QString(), l.Grupo().text().trimmed(), QString());
    }
    return true;
}

bool TretEnvLote::LerXml_proCTA()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    if (!l.rExtrai(1, QStringLiteral("RetornoEnvioLoteRPS")) && !l.rExtrai(1, QStringLiteral("ReqEnvioLoteRPS")))
        return true;
    cabecalhoDSF(l, r);
    // The keys come before the two lists for the same reason as the header: they are sought under
    // the root element that level 1 still holds.
    for (int k = 1; l.rExtrai(2, QStringLiteral("ChaveNFSeRPS"), k); ++k) {
        TChaveNFeRPS c;
        c.Numero = l.rStr(QStringLiteral("NumeroNFe"));
        c.CodigoVerificacao = l.rStr(QStringLiteral("CodigoVerificacao"));
        c.NumeroRPS = l.rStr(QStringLiteral("NumeroRPS"));
        r.ListaChaveNFeRPS.append(c);
    }
    MensagensDosFilhos(QStringLiteral("Alertas"), QStringLiteral("Alerta"), true);
    MensagensDosFilhos(QStringLiteral("Erros"), QStringLiteral("Erro"), false, true);
    return true;
}

// The three fields are read while the group is still the root that LerXml set. The messages come
// last, as their helper works on the same reader and may move the group.
bool TretEnvLote::LerXml_proEquiplano()
{
    TLeitorXml& l = Leitor;
    InfRec.NumeroLote = l.rStr(QStringLiteral("nrLote"));
    InfRec.DataRecebimento = l.rDatHor(QStringLiteral("dtRecebimento"));
    InfRec.Protocolo = l.rStr(QStringLiteral("nrProtocolo"));
    MensagensEquiplano(l, Nova());
    return true;
}

bool TretEnvLote::LerXML_proFriburgo()
{
    TLeitorXml& l = Leitor;
    InfRec.Protocolo = l.rStr(QStringLiteral("Protocolo"));
    InfRec.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
    InfRec.DataRecebimento = l.rDatHor(QStringLiteral("DataRecebimento"));
    // One Erro is enough to clear the protocol, so that a refused batch does not pass for a
    // received one.
    const qsizetype antes = InfRec.MsgRetorno.size();
    for (int k = 1; l.rExtrai(1, QStringLiteral("Erro"), k); ++k)
        Mensagem(l.rStr(QStringLiteral("ErroID")), l.rStr(QStringLiteral("ErroMensagem")), l.rStr(QStringLiteral("ErroSolucao")));
    if (InfRec.MsgRetorno.size() > antes)
        InfRec.Protocolo.clear();
    return true;
}

bool TretEnvLote::LerXml_proInfisc()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    if (!l.rExtrai(1, QStringLiteral("confirmaLote")))
        return true;
    // The situation steers the rest: 100 takes cLote as both number and protocol, 200 asks for the
    // refusal's messages, and any other code leaves just Sucesso filled.
    r.Sucesso = l.rStr(QStringLiteral("sit"));
    if (r.Sucesso == QLatin1String("100")) {
        r.NumeroLote = l.rStr(QStringLiteral("cLote"));
        r.Protocolo = r.NumeroLote;
        r.DataRecebimento = l.rDatHor(QStringLiteral("dhRecbto"));
    } else if (r.Sucesso == QLatin1String("200")) {
        MensagemRecusaInfisc(l, Nova());
    }
    return true;
}

bool TretEnvLote::LerXml_proEL()
{
    TLeitorXml& l = Leitor;
    InfRec.NumeroLote = l.rStr(QStringLiteral("numeroLote"));
    InfRec.DataRecebimento = l.rDatHor(QStringLiteral("dataRecebimento"));
    InfRec.Protocolo = l.rStr(QStringLiteral("numeroProtocolo"));
    MensagensEL(l, Nova());
    return true;
}

bool TretEnvLote::LerXml_proNFSeBrasil()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    if (l.rExtrai(1, QStringLiteral("RespostaLoteRps"))) {
        r.Sucesso = l.rStr(QStringLiteral("Sucesso"));
        // The number is read when the answer brings a Sucesso, whatever its value; the protocol is
        // read either way.
        if (!r.Sucesso.isEmpty())
            r.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
        r.Protocolo = l.rStr(QStringLiteral("Protocolo"));
        // This sentence can stand in the protocol field, and clearing it keeps it from passing for
        // a protocol. Case is ignored, but the whole sentence has to match, full stop included.
        if (r.Protocolo.toUpper() == QLatin1String("NAO FOI GERADO NUMERO DE PROTOCOLO PARA ESSA TRANSACAO."))
            r.Protocolo.clear();
    }
    // Confirmations become messages just as errors do, both without a code.
    for (const auto& [lista, item] : {std::pair{"erros", "erro"}, std::pair{"confirmacoes", "confirmacao"}}) {
        if (!l.rExtrai(1, QString::fromLatin1(lista)))
            continue;
        for (const XmlNode& f : l.Grupo().childElements())
            if (f.localName() == QLatin1String(item))
                Mensagem(QString(), f.text().trimmed() + QLatin1Char('\r'), QString());
    }
    return true;
}

bool TretEnvLote::LerXml_proGoverna()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    for (int i = 1; l.rExtrai(1, QStringLiteral("RetornoLoteRps"), i); ++i) {
        for (int j = 1; l.rExtrai(2, QStringLiteral("DesOco"), j); ++j) {
            const QString texto = l.rStr(QStringLiteral("DesOco"));
            // DesOco also carries good news: texts with either of these phrases, in this exact
            // case, are not kept as messages.
            if (!texto.contains(QLatin1String("OK!")) && !texto.contains(QLatin1String("Importado com sucesso")))
                Mensagem(QString(), texto, QString());
        }
        for (int j = 1; l.rExtrai(2, QStringLiteral("InfRetRps"), j); ++j) {
            if (l.rStr(QStringLiteral("FlgRet")) != QLatin1String("V"))
                continue;
            // Date and protocol are not read from this layout: an accepted RPS sets them to now
            // and "0", and adds its own key. If no FlgRet is "V", the receipt stays unset.
            r.DataRecebimento = AgoraOuRelogio();
            r.Protocolo = QStringLiteral("0");
            r.Sucesso = QStringLiteral("V");
            TChaveNFeRPS c;
            c.Numero = l.rStr(QStringLiteral("NumNot"));
            c.CodigoVerificacao = l.rStr(QStringLiteral("CodVer"));
            c.NumeroRPS = l.rStr(QStringLiteral("NumRPS"));
            r.ListaChaveNFeRPS.append(c);
        }
    }
    return true;
}

bool TretEnvLote::LerXml_proCONAM()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    if (!l.rExtrai(1, QStringLiteral("Sdt_processarpsout")))
        return true;
    r.Sucesso = l.rStr(QStringLiteral("Id"));
    // Only this exact text fills the number and protocol, both from the one field. The messages
    // are read in either case.
    if (r.Sucesso == QLatin1String("Arquivo Aceito")) {
        r.NumeroLote = l.rStr(QStringLiteral("Protocolo"));
        r.Protocolo = r.NumeroLote;
    }
    MensagensConam(l, Nova());
    return true;
}

bool TretEnvLote::LerXml_proSP()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    // The synchronous send answers in the same shape under its own root.
    const auto raiz = [&] {
        return l.rExtrai(1, QStringLiteral("RetornoEnvioLoteRPS")) || l.rExtrai(1, QStringLiteral("RetornoEnvioRPS"));
    };
    if (!raiz())
        return true;
    if (l.rExtrai(2, QStringLiteral("Cabecalho"))) {
        r.Sucesso = l.rStr(QStringLiteral("Sucesso"));
        if (l.rExtrai(3, QStringLiteral("InformacoesLote"))) {
            r.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
            // A batch number of "0" stands for no protocol: NumeroLote keeps the "0" while
            // Protocolo is left empty.
            r.Protocolo = r.NumeroLote == QLatin1String("0") ? QString() : r.NumeroLote;
            r.DataRecebimento = l.rDatHor(QStringLiteral("DataEnvioLote"));
            InformacoesLoteSP(l, r.InformacoesLote, "QtdNotasProcessadas");
        }
    }
    // Puts the group and level 1 back on the root element after the header, ready for the keys at
    // level 2.
    raiz();
    for (int k = 1; l.rExtrai(2, QStringLiteral("ChaveNFeRPS"), k); ++k) {
        TChaveNFeRPS c;
        ChavesNFeRPS(l, 2, QStringLiteral("ChaveNFeRPS"), k, c, "NumeroNFe");
        r.ListaChaveNFeRPS.append(c);
    }
    MensagensSP(l, Nova());
    return true;
}

bool TretEnvLote::LerXML_proSmarapd()
{
    TLeitorXml& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("recibo")) && l.rStr(QStringLiteral("Erro")) != QLatin1String("false")) {
        InfRec.Protocolo = l.rStr(QStringLiteral("codrecibo"));
        // rDatVcto expects the day first and reads ten characters, so a time after the date is
        // ignored.
        InfRec.DataRecebimento = l.rDatVcto(QStringLiteral("datahora"));
    }
    if (l.Arquivo().contains(QLatin1String("Erro")))
        Mensagem(QString(), l.Arquivo(), QString());
    return true;
}

bool TretEnvLote::LerXML_proIPM()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    // Without a retorno the answer is passed on whole as the message, except for one known
    // sentence, which is replaced by a notice about user or password.
    if (!l.rExtrai(1, QStringLiteral("retorno"))) {
        const QString texto = l.Arquivo();
        Mensagem(QStringLiteral("00002"),
                 texto.contains(QLatin1String("Nao foi encontrado na tb.dcarq.unico a cidade(codmun) do Usuario:"))
                     ? QStringLiteral("Usuário e/ou senha informados são inválidos")
                     : texto,
                 QString());
        return false;
    }
    if (!l.rExtrai(2, QStringLiteral("mensagem")))
        return false;
    // The first five characters are the code: "00001 - Sucesso" gives 00001 and goes on to the
    // note. Otherwise each codigo inside mensagem becomes a message, with its first five
    // characters as the code and its whole text as the words.
    if (l.rStr(QStringLiteral("codigo")).left(5) != QLatin1String("00001")) {
        for (int k = 1; l.rExtrai(3, QStringLiteral("codigo"), k); ++k) {
            const QString codigo = l.rStr(QStringLiteral("codigo"));
            Mensagem(codigo.left(5), codigo, QString());
        }
        return false;
    }
    // The group was left on mensagem; the note's fields are sought in the whole of retorno.
    l.rExtrai(1, QStringLiteral("retorno"));
    r.NumeroLote = l.rStr(QStringLiteral("numero_nfse"));
    r.Protocolo = l.rStr(QStringLiteral("cod_verificador_autenticidade"));
    // The town's own fixed forms, whatever this workstation's settings.
    const auto parte = [](const QString& v, const char* formato, bool data) -> TDataHora {
        if (data) {
            const QDate d = QDate::fromString(v, QString::fromLatin1(formato));
            return d.isValid() ? double(QDate(1899, 12, 30).daysTo(d)) : 0;
        }
        const QTime t = QTime::fromString(v, QString::fromLatin1(formato));
        return t.isValid() ? double(t.msecsSinceStartOfDay()) / 86400000.0 : 0;
    };
    // Days from 30/12/1899 and a fraction of a day can be added: 31/12/1899 at 18:00:00 gives 1 +
    // 0.75 = 1.75. A part that does not fit its form counts as 0 and raises nothing.
    r.DataRecebimento = parte(l.rStr(QStringLiteral("data_nfse")), "dd/MM/yyyy", true)
                        + parte(l.rStr(QStringLiteral("hora_nfse")), "HH:mm:ss", false);
    TChaveNFeRPS c;
    c.Numero = r.NumeroLote;
    c.NumeroRPS = r.NumeroLote;
    c.CodigoVerificacao = r.Protocolo;
    c.SerieRPS = l.rStr(QStringLiteral("serie_nfse"));
    c.Link = l.rStr(QStringLiteral("link_nfse"));
    r.ListaChaveNFeRPS.append(c);
    return true;
}

bool TretEnvLote::LerXML_proGeisWeb()
{
    TLeitorXml& l = Leitor;
    // A search includes its starting element, so the second call finds the level 1 element again
    // and makes it level 2 as well, which lets the messages be sought at level 3.
    if (l.rExtrai(1, QStringLiteral("EnviaLoteRpsResposta")) && l.rExtrai(2, QStringLiteral("EnviaLoteRpsResposta")))
        MensagensGeisWeb(l, 3, Nova());
    return true;
}

bool TretEnvLote::LerXML_proGiap()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    // The callback reads from the group NotasGiap has left current. Each call overwrites Sucesso,
    // and each accepted one the date and protocol too, whereas the keys add up.
    return NotasGiap(l, Nova(), [&](bool aceita) {
        r.Sucesso = aceita ? QStringLiteral("True") : QStringLiteral("False");
        if (!aceita)
            return;
        r.DataRecebimento = AgoraOuRelogio();
        r.Protocolo = l.rStr(QStringLiteral("statusEmissao"));
        TChaveNFeRPS c;
        c.CodigoVerificacao = l.rStr(QStringLiteral("codigoVerificacao"));
        c.Numero = l.rStr(QStringLiteral("numeroNota"));
        c.NumeroRPS = l.rStr(QStringLiteral("numeroRps"));
        c.Link = l.rStr(QStringLiteral("link"));
        r.ListaChaveNFeRPS.append(c);
    });
}

bool TretEnvLote::LerXML_proSiat()
{
    // Without this root an entry with empty code and text is asked for, so the enviarResponse form
    // is not reached from here. With it, LerXml_proISSDSF searches again from the root and needs
    // nothing carried over.
    if (!Leitor.rExtrai(1, QStringLiteral("RetornoEnvioLoteRPS"))) {
        Mensagem(QString(), QString(), QString());
        return true;
    }
    return LerXml_proISSDSF();
}

bool TretEnvLote::LerXML_proSigIss()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    if (!l.rExtrai(1, QStringLiteral("GerarNotaResponse")))
        return true;
    r.Sucesso = l.rStr(QStringLiteral("Resultado"));
    const bool sucesso = r.Sucesso == QLatin1String("1");
    if (sucesso) {
        r.DataRecebimento = AgoraOuRelogio();
        r.Protocolo = l.rStr(QStringLiteral("Nota"));
    }
    // Runs on success too, when the text is in DescricaoProcesso. Resultado and Nota are read
    // earlier because this loop moves the group off GerarNotaResponse.
    for (int k = 1; l.rExtrai(1, QStringLiteral("DescricaoErros"), k); ++k)
        Mensagem(l.rStr(QStringLiteral("id")),
                 l.rStr(sucesso ? QStringLiteral("DescricaoProcesso") : QStringLiteral("DescricaoErro")), QString());
    return true;
}

} // namespace kiv::fiscal::nfselegado

namespace kiv::fiscal::nfselegado {


void TretAbrirSessao::setArquivo(const QString& resposta) { Leitor.setArquivo(RespostaPreparada(resposta, Provedor)); }

// Reads proEL alone; another provider or an invalid document gives false and, unlike TretEnvLote,
// no message.
bool TretAbrirSessao::LerXml()
{
    if (Provedor != TnfseProvedor::proEL || !Leitor.Valido())
        return false;
    Leitor.GrupoTodo();
    InfAbrirSessao.HashIdent = Leitor.rStr(QStringLiteral("return"));
    for (int k = 1; Leitor.rExtrai(1, QStringLiteral("mensagens"), k); ++k) {
        const QString t = Leitor.rStr(QStringLiteral("mensagens"));
        // Four characters of code, three of separator, then the words: "E001 - Senha" gives "E001"
        // and "Senha". The first entry with no words ends the loop.
        const QString mensagem = t.mid(7);
        if (mensagem.trimmed().isEmpty())
            break;
        TMsgRetornoEnvCollectionItem m;
        m.Codigo = t.left(4);
        m.Mensagem = mensagem;
        InfAbrirSessao.MsgRetorno.append(m);
    }
    return true;
}

void TretURL::setArquivo(const QString& resposta) { Leitor.setArquivo(RespostaPreparada(resposta, Provedor)); }

// Either element name leads to the address. With neither, URL stays empty and the result is still
// true, so the caller has to look at URL itself.
bool TretURL::LerXml()
{
    if (!Leitor.Valido())
        return false;
    if (Leitor.rExtrai(1, QStringLiteral("ConsultarUrlVisualizacaoNfseResposta"))
        || Leitor.rExtrai(1, QStringLiteral("ConsultarUrlVisualizacaoNfseResult")))
        InfURL.URL = Leitor.rStr(QStringLiteral("UrlVisualizacao"));
    return true;
}

} // namespace kiv::fiscal::nfselegado
