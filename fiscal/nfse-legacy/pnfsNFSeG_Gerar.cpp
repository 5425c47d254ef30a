// The generate, synchronous, substitution and session request data.
#include "fiscal/nfse-legacy/pnfsNFSeG.h"

#include <QXmlStreamReader>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using P = TnfseProvedor;

// The providers that offer neither the generate request nor a session.
const std::initializer_list<P> kSemGeracao = {
    P::proNenhum,    P::proTiplan,     P::proISSNet,     P::proGINFES,  P::proIssDSF,  P::proProdemge, P::proAbaco,
    P::proBetha,     P::proEquiplano,  P::proISSIntel,   P::proGovBR,   P::proSimplISS, P::proThema,   P::proRJ,
    P::proBetim,     P::proFISSLex,    P::proIssCuritiba, P::proNatal,  P::proSpeedGov, P::proPronim,  P::proActcon,
    P::proInfisc,    P::proSalvador,   P::proDBSeller,   P::proLexsom,  P::proABRASFv1, P::proABRASFv2, P::proNFSeBrasil,
    P::proTinus,     P::proSiam,       P::proInfiscv11,  P::proDSFSJC,  P::proSiat};

// The first top-level "Rps" element of the RPS texts renamed "LoteRps", found by reading the markup (never by
// searching the text, which a description could hold); the texts unchanged when there is none.
QString primeiroRpsComoLote(const QString& notas)
{
    // The added root lets several sibling RPS texts parse as one document, with each of them at
    // depth 2. It also shifts every offset the reader reports by its own three characters.
    const QString raiz = QStringLiteral("<r>");
    QXmlStreamReader r(raiz + notas + QStringLiteral("</r>"));
    int nivel = 0;
    // Holds the reader's offset after the previous token, which is where the current token's
    // markup begins.
    qint64 antes = 0;
    qint64 inicio = -1;
    qint64 fim = -1;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++nivel;
            // Depth 2 keeps out an Rps nested inside another element, and a prefixed one does not
            // match either. The test on inicio keeps the first hit when several notes follow each
            // other.
            if (nivel == 2 && inicio < 0 && r.name() == QLatin1String("Rps") && r.prefix().isEmpty())
                inicio = antes;
        } else if (token == QXmlStreamReader::EndElement) {
            // Tested before the depth is lowered, so an element closes at the same depth at which
            // it opened.
            if (nivel == 2 && inicio >= 0 && fim < 0 && r.name() == QLatin1String("Rps"))
                fim = antes;
            --nivel;
        }
        antes = r.characterOffset();
    }
    // Malformed markup leaves the notes as they came, as does a text with no match.
    if (r.hasError() || inicio < 0 || fim < 0)
        return notas;
    // Takes offsets back to the unwrapped text. For "<Rps>a</Rps>" the reader gives 3 and 9, which
    // become 0 and 6, and the result is "<LoteRps>a</LoteRps>".
    const qint64 deslocamento = raiz.size();
    // Confirms that the offsets fall on the literal tags before anything is cut. A self-closing
    // "<Rps/>" has no closing tag to replace, so it comes back unchanged.
    if (notas.mid(fim - deslocamento, 6) != QLatin1String("</Rps>") || notas.mid(inicio - deslocamento, 4) != QLatin1String("<Rps"))
        return notas;
    QString t = notas;
    // The closing tag first, so the opening tag's offset still holds.
    t.replace(fim - deslocamento, 6, QStringLiteral("</LoteRps>"));
    t.replace(inicio - deslocamento, 4, QStringLiteral("<LoteRps"));
    return t;
}

} // namespace

// Each branch fills the text from empty, and the order of the appends is the order of the elements
// in the request. Notas already holds finished XML, so it is added verbatim instead of through
// wCampo.
QString TNFSeG::Gera_DadosMsgGerarNFSe()
{
    PreparaAtributos();
    Gerador.ArquivoFormatoXML.clear();
    if (eh({P::proWebISS, P::proBHISS})) {
        Gerador.Prefixo = Prefixo3;
        // The attributes ride along in the group name, with no blank added here, so each one must
        // bring its own. The closing call names the bare element.
        Gerador.wGrupo(QStringLiteral("LoteRps") + FaIdentificador + FaVersao);
        Gerador.Prefixo = Prefixo4;
        Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
        Gerador.wCampo(T::tcStr, "#2", "Cnpj", 14, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
        Gerador.wCampo(T::tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
        ListaRps(Prefixo4);
        // The prefix that opened the group has to be back before it is closed, or the two tags
        // would not match.
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo(QStringLiteral("/LoteRps"));
    } else if (eh({P::proIssDSF, P::proEquiplano, P::proEL, P::proInfisc, P::proInfiscv11, P::proSiat})) {
        // No generate request: the text stays empty.
    } else if (Provedor == P::proAgili) {
        Gerador.wCampo(T::tcStr, "", "UnidadeGestora", 14, 14, 1, CNPJPrefeitura());
        Gerador.ArquivoFormatoXML += Notas;
    } else if (eh({P::proSP, P::proNotaBlu})) {
        AbrirCabecalhoSP();
        Gerador.wGrupo(QStringLiteral("/Cabecalho"));
        Gerador.ArquivoFormatoXML += Notas;
    } else if (Provedor == P::proSigep) {
        // Credentials go ahead of the notes, unless the flag says the notes carry them.
        if (!CredenciaisNasNotas)
            Credenciais();
        Gerador.ArquivoFormatoXML += Notas;
    } else if (Provedor == P::proSiapSistemas) {
        // The renamed text is stored back in Notas, so whatever reads the member later sees
        // LoteRps too.
        Notas = primeiroRpsComoLote(Notas);
        Gerador.ArquivoFormatoXML = Notas;
    } else {
        Gerador.ArquivoFormatoXML = Notas;
    }
    return Concluir(kSemGeracao);
}

QString TNFSeG::Gera_DadosMsgEnviarSincrono()
{
    // The whole batch request is built even for providers whose result is dropped below, so its
    // alerts are gathered in every case.
    const QString lote = Gera_DadosMsgEnviarLote();
    FPossuiAlertas = !Gerador.ListaDeAlertas.isEmpty();
    if (eh({P::proNenhum,    P::proTiplan,   P::proISSNet,  P::proWebISS,     P::proGINFES,   P::proProdemge,
            P::proAbaco,     P::proBetha,    P::proEquiplano, P::proISSIntel, P::proGovBR,    P::proRecife,
            P::proSimplISS,  P::proThema,    P::proRJ,      P::proPublica,    P::proBetim,    P::proFISSLex,
            P::proGoiania,   P::proIssCuritiba, P::proBHISS, P::proNatal,     P::proProdata,  P::proAgili,
            P::proFreire,    P::proSpeedGov, P::proPronim,  P::proSalvador,   P::proDBSeller, P::proLexsom,
            P::proABRASFv1,  P::proABRASFv2, P::proNFSeBrasil, P::proTinus}))
        return {};
    return lote;
}

QString TNFSeG::Gera_DadosMsgSubstituirNFSe()
{
    // A substitution sends the text of the cancellation request, and only proNenhum gets an empty
    // one.
    const QString cancelamento = Gera_DadosMsgCancelarNFSe();
    FPossuiAlertas = !Gerador.ListaDeAlertas.isEmpty();
    return Provedor == P::proNenhum ? QString() : cancelamento;
}

QString TNFSeG::Gera_DadosMsgAbrirSessao()
{
    // Only proEL writes a login element; for the others the text is still empty when it reaches
    // Concluir.
    PreparaAtributos();
    Gerador.ArquivoFormatoXML.clear();
    if (Provedor == P::proEL) {
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo(QStringLiteral("autenticarContribuinte"));
        Gerador.Prefixo = Prefixo4;
        Gerador.wCampo(T::tcStr, "#1", "identificacaoPrestador", 14, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#2", "senha", 1, 14, 1, SenhaWeb);
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo(QStringLiteral("/autenticarContribuinte"));
    }
    return Concluir(kSemGeracao);
}

QString TNFSeG::Gera_DadosMsgFecharSessao()
{
    PreparaAtributos();
    Gerador.ArquivoFormatoXML.clear();
    // Closing mirrors the opening request, but identifies the session by HashIdent instead of by
    // CNPJ and password.
    if (Provedor == P::proEL) {
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo(QStringLiteral("finalizarSessao"));
        Gerador.Prefixo = Prefixo4;
        Gerador.wCampo(T::tcStr, "#1", "hashIdentificador", 1, 40, 1, HashIdent);
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo(QStringLiteral("/finalizarSessao"));
    }
    return Concluir(kSemGeracao);
}

} // namespace kiv::fiscal::nfselegado
