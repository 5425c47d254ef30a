/*
 * Joins an NF-e and its authorisation protocol into one nfeProc document. GerarXML is the entry
 * point: it takes both texts from XML_NFe and XML_prot or, when both are empty, reads the note
 * from a file and finds the protocol in a receipt reply, a status reply or the object's own
 * fields. Problems go into the generator's ListaDeAlertas, and any alert there stops the wrapping
 * and makes the result false. The finished text is left in the generator's ArquivoFormatoXML. The
 * note is read first because the protocol steps use the chNFe found in it.
 */
#include "fiscal/nfe/TProcNFe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/TLeitor.h"

#include <QFile>

namespace kiv::fiscal::nfe {

namespace {

const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Finds a state's numeric code by trying each number in the IBGE range and comparing its
// abbreviation, so "SP" gives 35. It returns 0 when nothing matches. The empty test stops a blank
// abbreviation from matching a number that has none.
int codigoDaSigla(const QString& sigla)
{
    for (int c = 11; c <= 53; ++c)
        if (!sigla.isEmpty() && CodigoUFToSigla(c) == sigla)
            return c;
    return 0;
}

// Text between the tags of the first element named `tag` in `texto`, as written.
QString conteudo(const QString& texto, const QString& tag)
{
    TLeitor l;
    // Grupo is filled directly because no rExtrai runs here to select a group first.
    l.Grupo = texto;
    return l.rCampo(TZUDaTipoCampo::tcEsp, tag).toString();
}

// The value goes in without escaping, so it has to be XML text already, as the output of conteudo
// is. An empty value still gives both tags.
QString elemento(const QString& tag, const QString& valor)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + valor + QStringLiteral("</") + tag + QLatin1Char('>');
}

} // namespace

// Copies the inputs, the protocol fields and the two texts, but not m_gerador: alerts and
// generated XML stay with the object that produced them. A new field has to be added here by hand.
void TProcNFe::Assign(const TProcNFe& s)
{
    PathNFe = s.PathNFe;
    PathRetConsReciNFe = s.PathRetConsReciNFe;
    PathRetConsSitNFe = s.PathRetConsSitNFe;
    tpAmb = s.tpAmb;
    verAplic = s.verAplic;
    chNFe = s.chNFe;
    dhRecbto = s.dhRecbto;
    nProt = s.nProt;
    digVal = s.digVal;
    cStat = s.cStat;
    xMotivo = s.xMotivo;
    Versao = s.Versao;
    cMsg = s.cMsg;
    xMsg = s.xMsg;
    XML_NFe = s.XML_NFe;
    XML_prot = s.XML_prot;
    m_timeZone = s.m_timeZone;
}

// A file that cannot be opened gives an empty text, and no alert is raised here.
QString TProcNFe::lerArquivo(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return DecodificarXml(LerBytesXml(f));
}

QString TProcNFe::protocoloDosCampos()
{
    // A separate generator keeps the protocol out of m_gerador's own output. It takes over the
    // options but sets indentation to 0, so the fragment comes out without indents.
    TGerador g;
    g.Opcoes = m_gerador.Opcoes;
    g.Opcoes.NivelIdentacao = 0;
    g.wGrupo(QStringLiteral("protNFe versao=\"") + Versao + QLatin1Char('"'));
    // The Id attribute needs the "ID" prefix, so a bare 135240000000001 becomes ID135240000000001.
    const QString id = nProt.contains(QLatin1String("ID")) ? nProt : QStringLiteral("ID") + nProt;
    g.wGrupo(QStringLiteral("infProt Id=\"") + id + QLatin1Char('"'));
    g.wCampo(TZUDaTipoCampo::tcStr, QStringLiteral("PR05"), QStringLiteral("tpAmb"), 1, 1, 1,
             TipoAmbienteToCodigo(tpAmb));
    g.wCampo(TZUDaTipoCampo::tcStr, QStringLiteral("PR06"), QStringLiteral("verAplic"), 1, 20, 1, verAplic);
    g.wCampo(TZUDaTipoCampo::tcStr, QStringLiteral("PR07"), QStringLiteral("chNFe"), 44, 44, 1, chNFe);
    QString data = DataVazia(dhRecbto) ? QString() : dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // The versions are compared as text, which orders them correctly while they share the form
    // digit, point, two digits: "2.00" sorts before "3.10" and "4.00" after it. From 3.10 on the
    // time carries a UTC offset.
    if (!data.isEmpty() && Versao >= QLatin1String("3.10")) {
        // The authoriser's state: from verAplic, or for the contingency authorisers from the key.
        QString sigla = verAplic.left(2).toUpper();
        int codigo = codigoDaSigla(sigla);
        // A verAplic starting with "SP" gives 35 directly. One starting with "SV", or with letters
        // that match no state, falls back to the first two digits of the access key, so a key
        // beginning 3524 also gives 35.
        if (sigla == QLatin1String("SV") || codigo == 0)
            codigo = chNFe.left(2).toInt();
        const TTimeZoneConf padrao;
        // Without a configured time zone a default TTimeZoneConf is used. The date and time take
        // 19 characters and an offset such as -03:00 adds six, which matches the limits of 19 and
        // 25 below.
        data += (m_timeZone ? *m_timeZone : padrao).TimeZoneParaUF(codigo, dhRecbto);
    }
    g.wCampo(TZUDaTipoCampo::tcStr, QStringLiteral("PR08"), QStringLiteral("dhRecbto"), 19, 25, 1, data);
    // The Id may come whole ("ID" + number); the element holds the number alone.
    g.wCampo(TZUDaTipoCampo::tcStr, QStringLiteral("PR09"), QStringLiteral("nProt"), 15, 15, 0,
             nProt.startsWith(QLatin1String("ID")) ? nProt.mid(2) : nProt);
    g.wCampo(TZUDaTipoCampo::tcStr, QStringLiteral("PR10"), QStringLiteral("digVal"), 28, 28, 0, digVal);
    g.wCampo(TZUDaTipoCampo::tcInt, QStringLiteral("PR11"), QStringLiteral("cStat"), 3, 3, 1, cStat);
    g.wCampo(TZUDaTipoCampo::tcStr, QStringLiteral("PR12"), QStringLiteral("xMotivo"), 1, 255, 1, xMotivo);
    g.wCampo(TZUDaTipoCampo::tcInt, QStringLiteral("PR13"), QStringLiteral("cMsg"), 1, 4, 0, cMsg);
    g.wCampo(TZUDaTipoCampo::tcStr, QStringLiteral("PR14"), QStringLiteral("xMsg"), 1, 200, 0, xMsg);
    g.wGrupo(QStringLiteral("/infProt"));
    g.wGrupo(QStringLiteral("/protNFe"));
    // Hands the field alerts to the main generator; otherwise GerarXML would wrap a protocol with
    // invalid fields.
    m_gerador.ListaDeAlertas.append(g.ListaDeAlertas);
    return g.ArquivoFormatoXML;
}

// Alerts are cleared at the start, so the result concerns this call only. Texts gathered from
// files are kept in XML_NFe and XML_prot, and a later call on the same object then wraps those
// instead of reading the files again.
bool TProcNFe::GerarXML()
{
    TGerador& g = m_gerador;
    g.ListaDeAlertas.clear();
    if (XML_NFe.isEmpty() && XML_prot.isEmpty()) {
        QString textoNFe;
        // A missing note does not end the method: the protocol is still looked for, so one call
        // can report both problems.
        if (!QFile::exists(PathNFe)) {
            g.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"),
                      QStringLiteral("Arquivo não encontrado"));
        } else {
            textoNFe = lerArquivo(PathNFe);
            const QString marca = QStringLiteral("Id=\"NFe");
            const qsizetype at = textoNFe.indexOf(marca);
            if (at >= 0) {
                const qsizetype fim = textoNFe.indexOf(QLatin1Char('"'), at + marca.size());
                // Takes the key between the seven-character marker and the closing quote. With the
                // marker at 100 and the quote at 151, the length is 151 - 100 - 7 = 44. If either
                // is missing, chNFe keeps the value the caller set.
                if (fim >= 0)
                    chNFe = textoNFe.mid(at + marca.size(), fim - at - marca.size());
            }
            if (chNFe.trimmed().isEmpty())
                g.wAlerta(QStringLiteral("XR01"), QStringLiteral("ID/NFE"), QStringLiteral("Numero da chave da NFe"),
                          QStringLiteral("Nenhum valor informado"));
        }

        QString protocolo;
        // Chooses the source of the protocol: with neither reply path set it is built from the
        // fields, and with both set the receipt reply wins over the status reply.
        if (PathRetConsReciNFe.isEmpty() && PathRetConsSitNFe.isEmpty()) {
            if (!chNFe.isEmpty() || !nProt.isEmpty())
                protocolo = protocoloDosCampos();
            else
                g.wAlerta(QStringLiteral("XR06"), QStringLiteral("RECIBO/SITUAÇÃO"), QStringLiteral("RECIBO/SITUAÇÃO"),
                          QStringLiteral("Arquivo não encontrado"));
        } else if (!PathRetConsReciNFe.isEmpty()) {
            if (!QFile::exists(PathRetConsReciNFe)) {
                g.wAlerta(QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"), QStringLiteral("PROTOCOLO"),
                          QStringLiteral("Arquivo não encontrado"));
            } else {
                TLeitor leitor;
                leitor.Arquivo = lerArquivo(PathRetConsReciNFe);
                // A receipt reply can hold one protNFe for each note in the batch. Groups are
                // numbered from 1, and an empty result marks the end.
                for (int i = 1;; ++i) {
                    const QString grupo = leitor.rExtrai(1, QStringLiteral("protNFe"), QString(), i);
                    if (grupo.isEmpty())
                        break;
                    if (leitor.rCampo(TZUDaTipoCampo::tcStr, QStringLiteral("chNFe")).toString() == chNFe)
                        nProt = leitor.rCampo(TZUDaTipoCampo::tcStr, QStringLiteral("nProt")).toString();
                    if (!nProt.isEmpty()) {
                        protocolo = grupo;
                        // Adds the Id attribute only to an infProt that lacks one, so a protocol
                        // that already carries its Id stays as received.
                        if (!protocolo.contains(QLatin1String("<infProt Id=")))
                            protocolo.replace(QStringLiteral("<infProt>"),
                                              QStringLiteral("<infProt Id=\"ID") + nProt + QStringLiteral("\">"));
                        // Each group passed over before this one left an alert. They are dropped
                        // here because any remaining alert would block the wrapping below.
                        g.ListaDeAlertas.clear();
                        break;
                    }
                    g.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                              QStringLiteral("Numero do protocolo"), QStringLiteral("Nenhum valor informado"));
                }
            }
        } else {
            if (!QFile::exists(PathRetConsSitNFe)) {
                g.wAlerta(QStringLiteral("XR06"), QStringLiteral("SITUAÇÃO"), QStringLiteral("SITUAÇÃO"),
                          QStringLiteral("Arquivo não encontrado"));
            } else {
                const QString resposta = lerArquivo(PathRetConsSitNFe);
                const int status = conteudo(resposta, QStringLiteral("cStat")).trimmed().toInt();
                // These three statuses take the protocol data from infCanc; any other, such as
                // 100, takes it from infProt. A status that is not a number becomes 0 and so also
                // uses infProt.
                const bool cancelada = status == 101 || status == 151 || status == 155;
                const QString parte = conteudo(resposta, cancelada ? QStringLiteral("infCanc") : QStringLiteral("infProt"));
                // Rebuilds the protocol as text from the reply. The key, cMsg and xMsg are read
                // from the whole reply and the other fields from the chosen part; an element the
                // reply lacks comes out with empty tags.
                protocolo = QStringLiteral("<protNFe versao=\"") + Versao + QStringLiteral("\"><infProt Id=\"ID") +
                            conteudo(parte, QStringLiteral("nProt")) + QStringLiteral("\">") +
                            elemento(QStringLiteral("tpAmb"), conteudo(parte, QStringLiteral("tpAmb"))) +
                            elemento(QStringLiteral("verAplic"), conteudo(parte, QStringLiteral("verAplic"))) +
                            elemento(QStringLiteral("chNFe"), conteudo(resposta, QStringLiteral("chNFe"))) +
                            elemento(QStringLiteral("dhRecbto"), conteudo(parte, QStringLiteral("dhRecbto"))) +
                            elemento(QStringLiteral("nProt"), conteudo(parte, QStringLiteral("nProt"))) +
                            elemento(QStringLiteral("digVal"), conteudo(parte, QStringLiteral("digVal"))) +
                            elemento(QStringLiteral("cStat"), conteudo(parte, QStringLiteral("cStat"))) +
                            elemento(QStringLiteral("xMotivo"), conteudo(parte, QStringLiteral("xMotivo"))) +
                            elemento(QStringLiteral("cMsg"), conteudo(resposta, QStringLiteral("cMsg"))) +
                            elemento(QStringLiteral("xMsg"), conteudo(resposta, QStringLiteral("xMsg"))) +
                            QStringLiteral("</infProt></protNFe>");
            }
        }
        XML_NFe = textoNFe;
        XML_prot = protocolo;
    }

    if (g.ListaDeAlertas.isEmpty() && !XML_NFe.isEmpty() && !XML_prot.isEmpty()) {
        const QString inicio = QStringLiteral("<NFe xmlns");
        // Starting at the opening tag skips whatever comes before it, so a file that already holds
        // an nfeProc gives up just its inner NFe. The match needs xmlns as the first attribute,
        // and the closing tag is searched for only after that point.
        const qsizetype a = XML_NFe.indexOf(inicio);
        const qsizetype b = a >= 0 ? XML_NFe.indexOf(QLatin1String("</NFe>"), a) : -1;
        if (a < 0 || b < 0) {
            // Without a whole NFe element there is nothing to wrap; writing would corrupt the file.
            g.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"),
                      QStringLiteral("Conteúdo inválido"));
            return false;
        }
        // Drops the output of an earlier call, which the new document would otherwise follow.
        g.ArquivoFormatoXML.clear();
        g.wGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(), false);
        // A protNFe built above has no xmlns of its own and takes the default namespace declared
        // on this element.
        g.wGrupo(QStringLiteral("nfeProc versao=\"") + Versao + QStringLiteral("\" xmlns=\"") + kNamespaceNFe +
                 QLatin1Char('"'));
        // Puts back the exact text from the opening tag through </NFe>. An NF-e carries a digital
        // signature, so reformatting the signed content would invalidate it.
        g.wTexto(inicio + XML_NFe.mid(a + inicio.size(), b - a - inicio.size()) + QStringLiteral("</NFe>"));
        g.wTexto(XML_prot);
        g.wGrupo(QStringLiteral("/nfeProc"));
    }
    return g.ListaDeAlertas.isEmpty();
}

} // namespace kiv::fiscal::nfe
