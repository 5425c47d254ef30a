/*
 * Builds the request that asks for distributed fiscal documents and reads the reply. GerarXML
 * normalises the taxpayer number and picks one of three queries. LerXml takes the reply's header
 * fields, then unpacks each docZip entry and passes it to lerDocumento, which chooses the fields
 * to fill by the root element's name. The path and file name are derived from those fields, so
 * they can only be worked out afterwards. LerXMLFromFile wraps this with loading from disk and, if
 * configured, saving each document; the owner supplies the folders and the saving, so a batch
 * cannot be read without one.
 */
#include "fiscal/base/DFeDistribuicao.h"

#include "fiscal/base/DFeCamposServicos.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/base/XmlTexto.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QRegularExpression>
#include <zlib.h>

namespace kiv::fiscal {

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Inflates with the window bits given (gzip, zlib or raw), refusing output beyond `limite`.
std::optional<QByteArray> inflar(const char* dados, qsizetype tamanho, int windowBits, qsizetype limite)
{
    // Zeroing the structure selects zlib's default allocator and gives inflateInit2 the empty
    // input it expects.
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        return std::nullopt;
    // zlib's input pointer may be declared non-const, hence the cast; inflate only reads from it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados));
    z.avail_in = uInt(tamanho);
    QByteArray saida;
    char bloco[16384];
    int r = Z_OK;
    // Output is drained in blocks of 16384 bytes until zlib reports the end of the stream. Bytes
    // after that end are ignored.
    while (r != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        r = inflate(&z, Z_NO_FLUSH);
        // A stall for lack of input is also reported as an error code, so it ends here. Each way
        // out after a successful init must call inflateEnd, or zlib's internal state leaks.
        if (r != Z_OK && r != Z_STREAM_END) {
            inflateEnd(&z);
            return std::nullopt;
        }
        const qsizetype produzidos = qsizetype(sizeof bloco - z.avail_out);
        // Checked before appending, so saida never grows past limite and at most one extra block
        // is inflated. With a limit of 20000, the first full block is kept and a second full one,
        // making 32768, is refused.
        if (saida.size() + produzidos > limite) {
            inflateEnd(&z);
            return std::nullopt;
        }
        saida.append(bloco, produzidos);
        if (produzidos == 0 && z.avail_in == 0 && r != Z_STREAM_END) {  // truncated data
            inflateEnd(&z);
            return std::nullopt;
        }
    }
    inflateEnd(&z);
    return saida;
}

// Reads a little-endian number of up to four bytes: 34 12 gives 0x1234. The caller must make sure
// that pos + bytes lies within the array.
quint32 le(const QByteArray& b, qsizetype pos, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[pos + i]);
    return v;
}

// A null parent gives an empty string, so a lookup result can be passed on without testing it
// first.
QString texto(const XmlNode& pai, const QString& nome)
{
    return pai.isNull() ? QString() : pai.childByLocalName(nome).text().trimmed();
}

QString texto(const XmlNode& pai, const char* nome) { return texto(pai, QString::fromLatin1(nome)); }

using leitura::inteiro;

// A missing parent or element gives an invalid QDateTime, which callers can test with isValid.
QDateTime dataHora(const XmlNode& pai, const char* nome)
{
    const XmlNode n = pai.isNull() ? XmlNode() : pai.childByLocalName(QByteArrayView(nome));
    return n.isNull() ? QDateTime() : ObterConteudoNo(n, TZUDaTipoCampo::tcDatHor).toDateTime();
}

// Text that is missing or is not a number with a decimal point becomes a default Decimal instead
// of an error; casas is the number of decimal places kept.
Decimal decimal(const XmlNode& pai, const char* nome, int casas)
{
    const std::optional<Decimal> d = Decimal::tryParse(texto(pai, nome), QLatin1Char('.'));
    return d ? d->round(casas) : Decimal();
}

using leitura::cnpjCpf;

// Passing a null parent through lets lookups be nested, as in filho(filho(r, a), b), with a single
// test at the end.
XmlNode filho(const XmlNode& pai, const QString& nome)
{
    return pai.isNull() ? XmlNode() : pai.childByLocalName(nome);
}

// The success flag is dropped, so text that cannot be read takes the lenient conversion's fallback
// value.
TZUDaTipoAmbiente ambiente(const QString& t)
{
    bool ok = false;
    return CodigoToTipoAmbiente(ok, t);
}

QString comDeclaracao(const XmlNode& raiz, const QByteArray& original)
{
    const QString xml = QString::fromUtf8(XmlDocument::elementToXml(raiz));
    // The declaration is put in front only when the original bytes contain no "<?" at all.
    return original.contains("<?") ? xml : kDeclaracao + xml;
}

// Accepts 52 characters: a six-digit event code, the 44-character access key and a two-digit
// sequence number. Slashes, dots and lower-case letters do not match, so an id cannot bring a
// folder into a file name.
bool idSeguro(const QString& id)
{
    static const QRegularExpression re(QStringLiteral("^\\d{6}[0-9A-Z]{44}\\d{2}$"));
    return re.match(id).hasMatch();
}

// The access key alone, 44 digits or capital letters, under the same restriction as the event id.
bool chaveSegura(const QString& chave)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-Z]{44}$"));
    return re.match(chave).hasMatch();
}

} // namespace

// Pads to the fixed width of the request: "123" becomes "000000000000123". Empty or unreadable
// text becomes fifteen zeros, which is why GerarXML rejects unreadable numbers before calling
// this.
QString nsuDeQuinzeDigitos(const QString& nsu)
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,15}$"));
    const QString t = nsu.trimmed();
    return re.match(t).hasMatch() ? t.rightJustified(15, QLatin1Char('0')) : QStringLiteral("000000000000000");
}

// Decodes strictly, then recognises the container by its first bytes: gzip, zlib, a zip archive,
// or else raw deflate. Bad base64, damaged data, an unsupported method and output above limite all
// give nullopt. Only the ends are trimmed, so a line break inside the base64 also fails.
std::optional<QByteArray> descompactarDocZip(const QByteArray& base64, qsizetype limite)
{
    const auto decodificado =
        QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return std::nullopt;
    const QByteArray& b = *decodificado;
    // 1F 8B is the gzip signature; adding 16 to the window bits makes zlib expect a gzip header
    // and trailer.
    if (b.size() >= 2 && quint8(b[0]) == 0x1f && quint8(b[1]) == 0x8b)
        return inflar(b.constData(), b.size(), 16 + MAX_WBITS, limite);
    // A zlib header has 8 (deflate) in the low half of its first byte, and its first two bytes
    // read as a big-endian number divide by 31. For 78 9C that is 30876 = 31 × 996.
    if (b.size() >= 2 && (quint8(b[0]) & 0x0f) == 8 && ((quint8(b[0]) << 8) | quint8(b[1])) % 31 == 0)
        return inflar(b.constData(), b.size(), MAX_WBITS, limite);
    // A zip local file header has 30 fixed bytes, so the size is checked before any field is read.
    // Only the archive's first entry is used.
    if (b.size() >= 30 && b.startsWith("PK\x03\x04")) {
        const quint32 metodo = le(b, 8, 2);
        const quint32 comprimido = le(b, 18, 4);
        // The data begins after the fixed header, the file name and the extra field, whose lengths
        // stand at offsets 26 and 28. A 9-byte name with no extra field puts it at 39.
        const qsizetype inicio = 30 + qsizetype(le(b, 26, 2)) + qsizetype(le(b, 28, 2));
        if (inicio > b.size())
            return std::nullopt;
        const qsizetype disponivel = b.size() - inicio;
        // The header may hold 0 when the size is recorded after the data. In that case, or when it
        // claims more than is there, the rest of the buffer is taken and inflate finds the end of
        // the stream itself.
        const qsizetype tamanho = comprimido > 0 && qsizetype(comprimido) <= disponivel ? qsizetype(comprimido) : disponivel;
        // Method 0 is stored without compression, so the limit is checked here because inflar is
        // not involved.
        if (metodo == 0)
            return tamanho <= limite ? std::optional<QByteArray>(b.mid(inicio, tamanho)) : std::nullopt;
        // Deflate data inside a zip has no zlib header; negative window bits tell zlib not to look
        // for one.
        if (metodo == 8)
            return inflar(b.constData() + inicio, tamanho, -MAX_WBITS, limite);
        return std::nullopt;
    }
    // Without a known signature the bytes are tried as raw deflate, and whatever zlib rejects
    // comes back as nullopt.
    return inflar(b.constData(), b.size(), -MAX_WBITS, limite);
}

// ---- request

TDistDFeInt::TDistDFeInt(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg,
                         const QString& AtagconsChDFe, const QString& AtagchDFe, bool AGerarcUFAutor)
    : pVersao(AVersao), pNameSpace(ANameSpace), ptagGrupoMsg(AtagGrupoMsg), ptagconsChDFe(AtagconsChDFe),
      ptagchDFe(AtagchDFe), pGerarcUFAutor(AGerarcUFAutor)
{
}

// Also changes the object: CNPJCPF is replaced by its normalised form. Throws EZUDaException when
// either NSU field holds something that is not a number of up to 15 digits.
QString TDistDFeInt::GerarXML()
{
    QString doc;
    // Keeps only ASCII letters and digits, in upper case, so punctuation disappears: "1.234-a"
    // becomes "1234A".
    for (const QChar c : CNPJCPF.trimmed())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            doc += c.toUpper();
    // Up to 11 characters count as a CPF and anything longer as a CNPJ, each padded with zeros on
    // the left. Nine characters gain two zeros to make 11, twelve gain two to make 14, and fifteen
    // are cut to the first 14.
    if (!doc.isEmpty() && doc.size() <= 11)
        doc = doc.rightJustified(11, QLatin1Char('0'));
    else if (!doc.isEmpty() && doc.size() != 14)
        doc = doc.rightJustified(14, QLatin1Char('0'), true);
    CNPJCPF = doc;
    const QString parte = doc.size() == 14 ? QStringLiteral("<CNPJ>") + doc + QStringLiteral("</CNPJ>")
                                           : QStringLiteral("<CPF>") + doc + QStringLiteral("</CPF>");
    // A number that cannot be read would ask from zero again: the whole distribution instead of what is new.
    static const QRegularExpression numero(QStringLiteral("^\\d{1,15}$"));
    // Both fields are checked even though the query uses only one of them. Blank fields pass,
    // since blank means not set.
    for (const QString* nsu : {&NSU, &ultNSU})
        if (!nsu->trimmed().isEmpty() && !numero.match(nsu->trimmed()).hasMatch())
            throw EZUDaException(QStringLiteral("NSU inválido: \"%1\" (até 15 dígitos)").arg(*nsu));
    QString consulta;
    // The order sets the priority: a specific NSU wins over an access key, and with neither the
    // request asks for what follows ultNSU. With ultNSU empty too, it starts from zero.
    if (!NSU.isEmpty())
        consulta = QStringLiteral("<consNSU><NSU>") + nsuDeQuinzeDigitos(NSU) + QStringLiteral("</NSU></consNSU>");
    else if (!Chave.isEmpty())
        consulta = QLatin1Char('<') + ptagconsChDFe + QStringLiteral("><") + ptagchDFe + QLatin1Char('>')
                   + Chave.toHtmlEscaped() + QStringLiteral("</") + ptagchDFe + QStringLiteral("></") + ptagconsChDFe
                   + QLatin1Char('>');
    else
        consulta = QStringLiteral("<distNSU><ultNSU>") + nsuDeQuinzeDigitos(ultNSU)
                   + QStringLiteral("</ultNSU></distNSU>");
    // pNameSpace goes in between the element name and the next attribute as it stands, so it must
    // already be a complete attribute.
    QString xml = QStringLiteral("<distDFeInt ") + pNameSpace + QStringLiteral(" versao=\"") + pVersao
                  + QStringLiteral("\"><tpAmb>") + TipoAmbienteToCodigo(tpAmb) + QStringLiteral("</tpAmb>");
    // The author's state is sent only if the constructor enabled it and a positive code was set.
    if (pGerarcUFAutor && cUFAutor > 0)
        xml += QStringLiteral("<cUFAutor>") + QString::number(cUFAutor) + QStringLiteral("</cUFAutor>");
    xml += parte + consulta + QStringLiteral("</distDFeInt>");
    // An empty group tag leaves distDFeInt as the outermost element.
    if (!ptagGrupoMsg.isEmpty())
        xml = QLatin1Char('<') + ptagGrupoMsg + QLatin1Char('>') + xml + QStringLiteral("</") + ptagGrupoMsg
              + QLatin1Char('>');
    return xml;
}

// The name is the local time to the second, so two calls within one second give the same name.
QString TDistDFeInt::ObterNomeArquivo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-con-dist-dfe.xml");
}

// ---- reply

TRetDistDFeInt::TRetDistDFeInt(TZUDaDFe* AOwner, const QString& AtpDFe) : FOwner(AOwner), ptpDFe(AtpDFe) {}

// A file that cannot be opened throws EZUDaException. LerXMLFromFile calls this outside the try
// block of LerXml, so its caller sees an exception here but a plain false for a reply that cannot
// be parsed.
void TRetDistDFeInt::CarregarArquivo(const QString& CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaException(QStringLiteral("Arquivo não encontrado ou sem permissão de leitura: ") + CaminhoArquivo);
    XmlRetorno = QString::fromUtf8(f.readAll());
}

bool TRetDistDFeInt::LerXMLFromFile(const QString& CaminhoArquivo, const QString& AtpDFe)
{
    ptpDFe = AtpDFe;
    CarregarArquivo(CaminhoArquivo);
    const bool ok = LerXml();
    // Saving does not depend on ok, so documents read before a faulty entry are still written. The
    // file name is worked out again because NomeArq always contains at least a slash and cannot
    // show that no name was given.
    if (FOwner && FOwner->Configuracoes().Arquivos().Salvar)
        for (const TdocZipCollectionItem& d : std::as_const(docZip))
            if (!d.XML.isEmpty() && !GerarNomeArquivo(d).isEmpty())
                FOwner->Gravar(d.NomeArq, d.XML, {}, true);
    return ok;
}

// Returns false for an empty reply, a batch without an owner, an entry that cannot be unpacked and
// any standard exception. A reply without a batch is a success. Fields and items filled before a
// failure keep their values.
bool TRetDistDFeInt::LerXml()
{
    if (XmlRetorno.isEmpty())
        return false;
    try {
        // XML first holds the whole reply; lerDocumento then replaces it with each document it
        // reads.
        XML = XmlRetorno;
        const XmlDocument doc = XmlDocument::parse(XmlRetorno);
        const XmlNode r = doc.root();
        if (r.isNull())
            return true;
        versao = ObterConteudoAtributo(r, QStringLiteral("versao"));
        tpAmb = ambiente(texto(r, "tpAmb"));
        verAplic = texto(r, "verAplic");
        cStat = inteiro(r, "cStat");
        xMotivo = texto(r, "xMotivo");
        dhResp = dataHora(r, "dhResp");
        ultNSU = texto(r, "ultNSU");
        maxNSU = texto(r, "maxNSU");
        const XmlNode lote = r.childByLocalName(QByteArrayView("loteDistDFeInt"));
        if (lote.isNull())
            return true;
        // The folders come from the owner's configuration, so the batch is not read without one.
        // The header fields above are already filled at this point.
        if (!FOwner)
            return false;
        // Without this, reading a second batch with the same object would add to the items of the
        // first.
        docZip.clear();
        qsizetype total = 0;
        for (const XmlNode& z : lote.childElements()) {
            if (!z.hasLocalName("docZip"))
                continue;
            // The entry is appended first and filled through a reference, which stays valid
            // because nothing else is appended in the same turn.
            docZip.append(TdocZipCollectionItem());
            TdocZipCollectionItem& item = docZip.last();
            item.NSU = ObterConteudoAtributo(z, QStringLiteral("NSU"));
            // An unknown schema name throws, which ends the reading of the whole reply with false.
            item.schema = NomeSchemaToSchemaDFe(ObterConteudoAtributo(z, QStringLiteral("schema")));
            item.InfZip = z.text();
            // Each document is held to its own limit and to what is left of the batch's. If
            // limiteLote were 100 and 70 were used, the next document could unpack to 30 at most,
            // so many small entries cannot add up past the total.
            const std::optional<QByteArray> dados =
                descompactarDocZip(item.InfZip.toLatin1(), std::min(limiteDocumento, limiteLote - total));
            if (!dados)
                return false;
            total += dados->size();
            lerDocumento(*dados, item);
            // Must follow lerDocumento: the folder and name use the issuer, date and key that it
            // fills in.
            item.NomeArq = GerarPathDistribuicao(item) + QLatin1Char('/') + GerarNomeArquivo(item);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// With ptpDFe "NFe" the recognised roots include resNFe, resEvento, nfeProc and procEventoNFe. The
// comparison is case-sensitive, so ptpDFe must have the spelling used in the element names. Any
// other root leaves item.XML empty, and LerXMLFromFile then skips the entry.
void TRetDistDFeInt::lerDocumento(const QByteArray& dados, TdocZipCollectionItem& item)
{
    XML = QString::fromUtf8(dados);
    const XmlDocument doc = XmlDocument::parse(dados);
    const XmlNode r = doc.root();
    if (r.isNull())
        return;
    const QString T = ptpDFe;
    const QString t = T.toLower();
    const QString nome = r.name();
    const QString ch = QStringLiteral("ch") + T;
    const QString familia = T.toUpper();
    // The event code is read by the reader registered for this family. If none is registered, the
    // event becomes teNaoMapeado.
    const auto evento = [&](const QString& codigo) {
        bool ok = false;
        return CodigoToTipoEventoPorDFe(ok, codigo, familia);
    };
    bool ok = false;
    if (nome == QStringLiteral("res") + T) {
        item.XML = comDeclaracao(r, dados);
        TresDFe& s = item.resDFe;
        s.chDFe = texto(r, ch);
        s.CNPJCPF = cnpjCpf(r);
        s.xNome = texto(r, "xNome");
        s.IE = texto(r, "IE");
        s.dhEmi = dataHora(r, "dhEmi");
        s.tpNF = CodigoToTipoNFe(ok, texto(r, "tpNF"));
        s.vNF = decimal(r, "vNF", 2);
        s.digVal = texto(r, "digVal");
        s.dhRecbto = dataHora(r, "dhRecbto");
        s.nProt = texto(r, "nProt");
        s.cSitDFe = CodigoToSituacaoDFe(ok, texto(r, "cSitNFe"));
    } else if (nome == QLatin1String("resEvento")) {
        item.XML = comDeclaracao(r, dados);
        TresEvento& e = item.resEvento;
        e.chDFe = texto(r, ch);
        e.CNPJCPF = cnpjCpf(r);
        e.cOrgao = inteiro(r, "cOrgao");
        e.dhEvento = dataHora(r, "dhEvento");
        e.tpEvento = evento(texto(r, "tpEvento"));
        // The field is an 8-bit signed number, so the value is clamped before the cast: 200
        // becomes 127, where a bare cast would give -56.
        e.nSeqEvento = qint8(qBound(0, inteiro(r, "nSeqEvento"), 127));
        e.xEvento = texto(r, "xEvento");
        e.dhRecbto = dataHora(r, "dhRecbto");
        e.nProt = texto(r, "nProt");
    } else if (nome == t + QStringLiteral("Proc") || nome == t + QStringLiteral("OSProc")
               || nome == t + QStringLiteral("SimpProc") || nome == QLatin1String("GTVeProc")) {
        item.XML = comDeclaracao(r, dados);
        // A full document fills the same resDFe fields as a summary, so the path and name code
        // need not tell the two apart.
        TresDFe& s = item.resDFe;
        XmlNode documento = filho(r, T);
        // The CTe family has three possible document elements under its roots; the first one found
        // is used.
        if (T == QLatin1String("CTe")) {
            if (documento.isNull())
                documento = filho(r, QStringLiteral("CTeOS"));
            if (documento.isNull())
                documento = filho(r, QStringLiteral("CTeSimp"));
        }
        // The CTe information element is spelled infCte, so it cannot be formed from "inf" and the
        // type like the others.
        const XmlNode inf =
            filho(documento, T == QLatin1String("CTe") ? QStringLiteral("infCte") : QStringLiteral("inf") + T);
        if (!inf.isNull()) {
            // The Id carries a prefix before the key; taking the last 44 characters drops it
            // whatever its length.
            s.chDFe = ObterConteudoAtributo(inf, QStringLiteral("Id")).right(44);
            if (const XmlNode ide = filho(inf, QStringLiteral("ide")); !ide.isNull()) {
                s.dhEmi = dataHora(ide, "dhEmi");
                // Falls back to the date-only element dEmi when dhEmi is missing or unreadable.
                if (!s.dhEmi.isValid())
                    s.dhEmi = dataHora(ide, "dEmi");
                s.tpNF = CodigoToTipoNFe(ok, texto(ide, "tpNF"));
            }
            if (const XmlNode emit = filho(inf, QStringLiteral("emit")); !emit.isNull()) {
                s.CNPJCPF = cnpjCpf(emit);
                s.xNome = texto(emit, "xNome");
                s.IE = texto(emit, "IE");
            }
            if (const XmlNode tot = filho(filho(inf, QStringLiteral("total")), QStringLiteral("ICMSTot")); !tot.isNull())
                s.vNF = decimal(tot, "vNF", 2);
            // Transport documents carry their total in vPrest instead of ICMSTot; if both were
            // present, this one would win.
            if (const XmlNode prest = filho(inf, QStringLiteral("vPrest")); !prest.isNull())
                s.vNF = decimal(prest, "vTPrest", 2);
        }
        const XmlNode prot = filho(filho(r, QStringLiteral("prot") + T), QStringLiteral("infProt"));
        if (!prot.isNull()) {
            s.digVal = texto(prot, "digVal");
            s.dhRecbto = dataHora(prot, "dhRecbto");
            s.nProt = texto(prot, "nProt");
            // The protocol's status decides the situation. Any other code leaves cSitDFe as it
            // was.
            switch (inteiro(prot, "cStat")) {
            case 100: s.cSitDFe = TSituacaoDFe::snAutorizado; break;
            case 101: s.cSitDFe = TSituacaoDFe::snCancelado; break;
            case 110: s.cSitDFe = TSituacaoDFe::snDenegado; break;
            case 132: s.cSitDFe = TSituacaoDFe::snEncerrado; break;
            default: break;
            }
        }
    } else if (nome == QStringLiteral("procEvento") + T) {
        TprocEvento& p = item.procEvento;
        XmlNode ev = filho(r, QStringLiteral("evento"));
        // The event element may also carry the document type in its name, such as eventoCTe.
        if (ev.isNull())
            ev = filho(r, QStringLiteral("evento") + T);
        if (!ev.isNull()) {
            // The XML is kept only when an event element was found, so a wrapper without one is
            // not saved.
            item.XML = comDeclaracao(r, dados);
            const XmlNode inf = filho(ev, QStringLiteral("infEvento"));
            if (!inf.isNull()) {
                p.Id = ObterConteudoAtributo(inf, QStringLiteral("Id"));
                p.tpAmb = ambiente(texto(inf, "tpAmb"));
                p.CNPJ = cnpjCpf(inf);
                p.chDFe = texto(inf, ch);
                p.dhEvento = dataHora(inf, "dhEvento");
                p.tpEvento = evento(texto(inf, "tpEvento"));
                p.nSeqEvento = inteiro(inf, "nSeqEvento");
                p.verEvento = texto(inf, "verEvento");
                if (const XmlNode d = filho(inf, QStringLiteral("detEvento")); !d.isNull()) {
                    TprocEvento_DetEvento& det = p.detEvento;
                    det.versao = ObterConteudoAtributo(d, QStringLiteral("versao"));
                    det.nProt = texto(d, "nProt");
                    det.xJust = texto(d, "xJust");
                    det.xCorrecao = texto(d, "xCorrecao");
                    det.descEvento = texto(d, "descEvento");
                    det.tpAutor = inteiro(d, "tpAutor");
                    det.verAplic = texto(d, "verAplic");
                    if (const XmlNode c = filho(d, QStringLiteral("CTe")); !c.isNull()) {
                        det.CTe.chCTe = texto(c, "chCTe");
                        det.CTe.modal = CodigoToModal(ok, texto(c, "modal"));
                        det.CTe.dhEmi = dataHora(c, "dhEmi");
                        det.CTe.nProt = texto(c, "nProt");
                        det.CTe.dhRecbto = dataHora(c, "dhRecbto");
                    }
                    if (const XmlNode e = filho(d, QStringLiteral("emit")); !e.isNull())
                        det.emit = {texto(e, "CNPJ"), texto(e, "IE"), texto(e, "xNome")};
                    // Collected apart so that det.itensAverbados is assigned only when at least
                    // one element exists. The children are walked because the element can repeat.
                    QList<TitensAverbadosCollectionItem> itens;
                    for (const XmlNode& a : d.childElements())
                        if (a.hasLocalName("itensAverbados"))
                            itens << TitensAverbadosCollectionItem{
                                dataHora(a, "dhEmbarque"), dataHora(a, "dhAverbacao"), texto(a, "nDue"),
                                inteiro(a, "nItem"), inteiro(a, "nItemDue"), decimal(a, "qItem", 4).toDouble(),
                                inteiro(a, "motAlteracao")};
                    if (!itens.isEmpty())
                        det.itensAverbados = itens;
                }
            }
        }
        // The answer to the event also has two possible names. Both are tried, and if both were
        // present the second would overwrite the first.
        for (const QString& n : QStringList{QStringLiteral("retEvento"), QStringLiteral("retEvento") + T}) {
            const XmlNode ri = filho(filho(r, n), QStringLiteral("infEvento"));
            if (ri.isNull())
                continue;
            TprocEvento_RetInfEvento& x = p.RetinfEvento;
            x.Id = ObterConteudoAtributo(ri, QStringLiteral("Id"));
            x.tpAmb = ambiente(texto(ri, "tpAmb"));
            x.verAplic = texto(ri, "verAplic");
            x.cOrgao = inteiro(ri, "cOrgao");
            x.cStat = inteiro(ri, "cStat");
            x.xMotivo = texto(ri, "xMotivo");
            x.chDFe = texto(ri, ch);
            x.tpEvento = evento(texto(ri, "tpEvento"));
            x.xEvento = texto(ri, "xEvento");
            x.nSeqEvento = inteiro(ri, "nSeqEvento");
            x.CNPJDest = texto(ri, "CNPJDest");
            x.dhRegEvento = dataHora(ri, "dhRegEvento");
            x.nProt = texto(ri, "nProt");
        }
    }
}

// Needs a non-null FOwner, which LerXml checks before it gets here. Schemas without a case give an
// empty path.
QString TRetDistDFeInt::GerarPathDistribuicao(const TdocZipCollectionItem& AItem) const
{
    TArquivosConf& a = FOwner->Configuracoes().Arquivos();
    using S = TSchemaDFe;
    switch (AItem.schema) {
    case S::schresNFe:
    case S::schprocNFe:
    case S::schprocCTe:
    case S::schprocCTeOS:
    case S::schprocMDFe:
    case S::schprocGTVe:
    case S::schprocCTeSimp:
        return a.GetPathDownload(AItem.resDFe.xNome, AItem.resDFe.CNPJCPF, AItem.resDFe.IE, AItem.resDFe.dhEmi.date());
    case S::schresEvento:
        // An event carries no issuer name or state registration, and lerDocumento leaves resDFe
        // blank for it, so those two arguments are empty and the event's own CNPJCPF and date do
        // the sorting.
        return a.GetPathDownloadEvento(AItem.resEvento.tpEvento, AItem.resDFe.xNome, AItem.resEvento.CNPJCPF,
                                       AItem.resDFe.IE, AItem.resEvento.dhEvento.date());
    case S::schprocEventoNFe:
    case S::schprocEventoCTe:
    case S::schprocEventoMDFe:
        return a.GetPathDownloadEvento(AItem.procEvento.tpEvento, AItem.resDFe.xNome, AItem.procEvento.CNPJ,
                                       AItem.resDFe.IE, AItem.procEvento.dhEvento.date());
    default: return {};
    }
}

// An empty result means the document must not be saved; LerXMLFromFile tests for it. It arises
// from a schema without a case or from a key or id of the wrong form.
QString TRetDistDFeInt::GerarNomeArquivo(const TdocZipCollectionItem& AItem) const
{
    using S = TSchemaDFe;
    const QString chave = AItem.resDFe.chDFe;
    const QString id = RemoverPrefixoChaveAcesso(AItem.procEvento.Id);
    // Keys and ids come from the reply: only those fit for a file name give one.
    switch (AItem.schema) {
    case S::schresNFe: return chaveSegura(chave) ? chave + QStringLiteral("-resNFe.xml") : QString();
    case S::schresEvento: {
        // A summary has no Id, so one is put together from the event code, the key and the
        // sequence number in two digits: code 110111 with sequence 1 gives 110111, the key, then
        // 01. An event whose code is not six digits fails the check below.
        const QString n = TipoEventoToCodigo(AItem.resEvento.tpEvento) + AItem.resEvento.chDFe
                          + QStringLiteral("%1").arg(int(AItem.resEvento.nSeqEvento), 2, 10, QLatin1Char('0'));
        return idSeguro(n) ? n + QStringLiteral("-resEventoNFe.xml") : QString();
    }
    case S::schprocNFe: return chaveSegura(chave) ? chave + QStringLiteral("-nfe.xml") : QString();
    case S::schprocEventoNFe: return idSeguro(id) ? id + QStringLiteral("-procEventoNFe.xml") : QString();
    // The four CTe variants share one suffix, since the key already tells them apart.
    case S::schprocCTe:
    case S::schprocCTeOS:
    case S::schprocGTVe:
    case S::schprocCTeSimp: return chaveSegura(chave) ? chave + QStringLiteral("-cte.xml") : QString();
    case S::schprocEventoCTe: return idSeguro(id) ? id + QStringLiteral("-procEventoCTe.xml") : QString();
    case S::schprocMDFe: return chaveSegura(chave) ? chave + QStringLiteral("-mdfe.xml") : QString();
    case S::schprocEventoMDFe: return idSeguro(id) ? id + QStringLiteral("-procEventoMDFe.xml") : QString();
    default: return {};
    }
}

QString TRetDistDFeInt::TextoLog() const
{
    // All values go into a single arg call, which replaces the markers in one pass. Chained calls
    // would also replace a "%1" that happened to occur inside a text from the reply.
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nResposta: %6 \r\nÚltimo NSU: %7 \r\nMáximo NSU: %8 \r\n")
        .arg(versao, CodigoAmbiente(tpAmb), verAplic, QString::number(cStat), xMotivo, TextoDataHoraLog(dhResp), ultNSU,
             maxNSU);
}

} // namespace kiv::fiscal
