/*
 * Builds the XML of an MDF-e manifest from a TMDFe record, collecting alerts for doubtful content
 * instead of stopping at it. GerarXml drives the work: it derives the access key, creates the
 * document, has GerarInfMDFe assemble the body group by group, then adds the QR code, signature
 * and protocol. Each group generator reads the shared record FMDFe and returns a node, or adds
 * repeated nodes straight to its parent. The key must come first, because the Id attributes, the
 * signature reference and the CSRT hash use ChaveMDFe. The record is also written to: its Id, cDV,
 * cMDF and signature URI change.
 */
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::mdfe {

namespace {

// Two fixed decimals with a point whatever the locale, so 3 becomes "3.00".
QString versaoTexto(double v) { return QString::number(v, 'f', 2); }

// Strict conversion: text that is no integer, including an empty one, raises instead of turning
// into 0 and ending up inside the access key.
int inteiroOuErro(const QString& texto)
{
    if (const std::optional<int> v = platform::intOrNone(texto))
        return *v;
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
}

} // namespace

// Keeps a reference to the record, not a copy, so the record must outlive the writer and later
// changes to it show in the next GerarXml.
TMDFeXmlWriter::TMDFeXmlWriter(TMDFe& AOwner) : FMDFe(AOwner) { Inicializar(); }

std::unique_ptr<TZUDaXmlWriterOptions> TMDFeXmlWriter::CreateOptions()
{
    // Opcoes() casts to this type without a check, so an override that creates another type must
    // still derive from TMDFeXmlWriterOptions.
    return std::make_unique<TMDFeXmlWriterOptions>();
}

TMDFeXmlWriterOptions& TMDFeXmlWriter::Opcoes()
{
    return static_cast<TMDFeXmlWriterOptions&>(TZUDaXmlWriter::Opcoes());
}

XmlNode TMDFeXmlWriter::Grupo(const char* tag) { return CreateElement(QString::fromLatin1(tag)); }

// Shorthand over AddCampo that takes plain literals. The limits are narrowed to qint16, so none
// may exceed 32767; the largest used here is 5000. The description is read as UTF-8 because it
// holds accents, while tags and ids are plain Latin-1.
XmlNode TMDFeXmlWriter::Campo(T tipo, const char* id, const char* tag, int min, int max, int ocorrencia,
                              const QVariant& valor, const char* descricao)
{
    return AddCampo(tipo, id, tag, qint16(min), qint16(max), qint16(ocorrencia), valor, QUtf8StringView(descricao));
}

// Ignores null nodes on either side. This is what lets a generator such as GerarInfAdic return {}
// to leave its group out without each caller testing for it.
void TMDFeXmlWriter::Anexar(XmlNode& pai, const XmlNode& filho)
{
    if (!pai.isNull() && !filho.isNull())
        pai.appendChild(filho);
}

// Only records the problem. The callers write the field as well, so the document is still produced
// with the doubtful value in it.
void TMDFeXmlWriter::Alerta(const char* id, const char* tag, const char* descricao)
{
    AdicionarAlerta(QString::fromLatin1(id), QString::fromLatin1(tag), QStringLiteral("Conteúdo inválido"),
                    QString::fromUtf8(descricao));
}

// Reports a list that is too long but trims nothing: the callers have already written every item.
// The maximum itself is accepted, so with 50 a list of 50 passes and one of 51 raises an alert.
void TMDFeXmlWriter::Ocorrencias(qsizetype n, int maximo, const char* id, const char* tag)
{
    if (n > maximo)
        AdicionarAlerta(QString::fromLatin1(id), QString::fromLatin1(tag),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ")
                            + QString::number(maximo),
                        {});
}

XmlNode TMDFeXmlWriter::CNPJCPF(const char* idCNPJ, const char* idCPF, const QString& valor, bool obrigatorio)
{
    return AddNodeCNPJCPF(QString::fromLatin1(idCNPJ), QString::fromLatin1(idCPF), valor, obrigatorio, true);
}

// Local time followed by the UTC offset that TimeZoneConf gives for the issuer's UF at that
// moment. The clock time is not converted, only labelled. 19 characters plus an offset such as
// -03:00 give the 25 that the version 3.00 date fields require. An empty or zero date gives empty
// text.
QString TMDFeXmlWriter::DataHoraComFuso(const QDateTime& dt) const
{
    if (DataVazia(dt) || detail::dataHoraZero(dt))
        return {};
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + TimeZoneConf.TimeZoneParaUF(FMDFe.Ide.cUF, dt);
}

// Writes the key without its prefix and checks it as it was given. A key that fails the check adds
// an alert but the node is still returned; an empty key skips this check and is left to the field
// rules of Campo.
XmlNode TMDFeXmlWriter::Chave(const char* id, const char* tag, const QString& chave, const char* descricao)
{
    const QString digitos = RemoverPrefixoChaveAcesso(chave);
    XmlNode n = Campo(T::tcStr, id, tag, 44, 44, 1, digitos, descricao);
    if (!digitos.isEmpty() && !ValidarChaveAcesso(chave))
        AdicionarAlerta(QString::fromLatin1(id), QString::fromLatin1(tag), QStringLiteral("Conteúdo inválido"),
                        QString::fromUtf8(descricao));
    return n;
}

// The name comes from the Id in the record, which GerarXml rewrites, so ask for it after
// generating; before that it reflects whatever Id the record was loaded with.
QString TMDFeXmlWriter::ObterNomeArquivo()
{
    return RemoverPrefixoChaveAcesso(FMDFe.infMDFe.Id) + QStringLiteral("-MDFe.xml");
}

// Returns true whenever it finishes, even with alerts pending, so callers must look at
// ListaDeAlertas() to judge the content. Conversion errors leave as exceptions.
bool TMDFeXmlWriter::GerarXml()
{
    ListaDeAlertas().clear();
    // Exact comparison, fine for 3.00 since a double holds it exactly. Any other value, such as 0
    // or 3.10, selects ve100.
    VersaoDF = FMDFe.infMDFe.versao == 3.00 ? TVersaoMDFe::ve300 : TVersaoMDFe::ve100;

    TIde& ide = FMDFe.Ide;
    // Converted before the record or the document is touched, so a bad model raises while both are
    // still as they were; only the alerts have been cleared.
    const int modelo = inteiroOuErro(ide.modelo);
    ChaveMDFe = GerarChaveAcesso(ide.cUF, ide.dhEmi, FMDFe.emit.CNPJCPF, ide.serie, ide.nMDF,
                                 TipoEmissaoToCodigo(ide.tpEmis).toInt(), ide.cMDF, modelo);
    // Replaces any Id the record had. A record that was read and then written gets its key
    // computed anew from its fields, so changing the issue date, series or number changes the Id
    // too.
    FMDFe.infMDFe.Id = QStringLiteral("MDFe") + ChaveMDFe;
    ide.cDV = ChaveMDFe.right(1).toInt();
    // The key has 44 digits: UF 2, year and month 4, CNPJ 14, model 2, series 3, number 9,
    // emission type 1, code 8, check digit 1. The first seven add up to 35, so the code starts at
    // index 35 and the check digit is last. Reading both back keeps the ide group equal to the
    // key, even if the generator did not use the cMDF it was given.
    ide.cMDF = ChaveMDFe.mid(35, 8).toInt();

    // Starts a new document and destroys the one from an earlier call. It has to exist before the
    // generators run, as GerarProtMDFe creates its elements through it.
    FDocument = std::make_unique<XmlDocument>();
    const QString ns = QString::fromLatin1(kNamespaceMDFe);
    XmlNode mdfe = CreateElement(QStringLiteral("MDFe"), ns);
    XmlNode raiz = mdfe;
    // A protocol number is what marks the manifest as processed. The root then becomes mdfeProc,
    // holding MDFe and, after it, protMDFe; otherwise MDFe itself is the root.
    const bool processado = !FMDFe.procMDFe.nProt.isEmpty();
    if (processado) {
        raiz = CreateElement(QStringLiteral("mdfeProc"), ns);
        raiz.setAttribute(QStringLiteral("versao"), versaoTexto(Versao()));
        raiz.appendChild(mdfe);
    }
    FDocument->setRoot(raiz);
    Anexar(mdfe, GerarInfMDFe());

    if (!FMDFe.infMDFeSupl.qrCodMDFe.isEmpty()) {
        XmlNode supl = Grupo("infMDFeSupl");
        // The limits count the CDATA markers, as the text that holds them is what is measured.
        const QString qr = QStringLiteral("<![CDATA[") + FMDFe.infMDFeSupl.qrCodMDFe + QStringLiteral("]]>");
        // The two markers take 9 and 3 characters, so the limits of 50 and 1000 leave 38 to 988
        // for the code itself. The formatted result only decides whether the element is written;
        // setCData below receives the bare text, since it adds the markers itself.
        const CampoFormatado c = FormatarCampo(T::tcStr, "#318", "qrCodMDFe", 50, 1000, 1, qr,
                                               "Texto do QR-Code para consulta", false);
        if (c.saida != CampoFormatado::Nada) {
            XmlNode n = Grupo("qrCodMDFe");
            n.setCData(FMDFe.infMDFeSupl.qrCodMDFe);
            supl.appendChild(n);
        }
        mdfe.appendChild(supl);
    }

    const TSignature& s = FMDFe.signature;
    // These two are not opposites. A signature with only some of its three values is neither
    // complete nor empty, so both conditional options leave the tag out for it; only taSempre
    // writes it.
    const bool completa = !s.DigestValue.isEmpty() && !s.SignatureValue.isEmpty() && !s.X509Certificate.isEmpty();
    const bool vazia = s.DigestValue.isEmpty() && s.SignatureValue.isEmpty() && s.X509Certificate.isEmpty();
    bool assinar = false;
    switch (Opcoes().GerarTagAssinatura) {
    case TZUDaTagAssinatura::taSempre: assinar = true; break;
    case TZUDaTagAssinatura::taNunca: assinar = false; break;
    case TZUDaTagAssinatura::taSomenteSeAssinada: assinar = completa; break;
    case TZUDaTagAssinatura::taSomenteParaNaoAssinada: assinar = vazia; break;
    }
    if (assinar) {
        // The reference must match the Id attribute of infMDFe character for character, or the
        // signature points at nothing. It is therefore rebuilt from the current key on every
        // write.
        FMDFe.signature.URI = QStringLiteral("#MDFe") + ChaveMDFe;
        mdfe.appendChild(GerarSignature(FMDFe.signature));
    }
    // Goes into the root beside MDFe, not inside it, and last, because mdfeProc expects the
    // manifest before its protocol.
    if (processado)
        raiz.appendChild(GerarProtMDFe());
    return true;
}

// The order of the calls is the order of the elements, which the schema fixes as a sequence, so a
// new group must be inserted at its proper place. GerarSeg, GerarLacres and GerarAutXML receive
// the parent because they add zero or more sibling elements rather than one node.
XmlNode TMDFeXmlWriter::GerarInfMDFe()
{
    XmlNode inf = Grupo("infMDFe");
    inf.setAttribute(QStringLiteral("Id"), QStringLiteral("MDFe") + ChaveMDFe);
    inf.setAttribute(QStringLiteral("versao"), versaoTexto(Versao()));
    Anexar(inf, GerarIde());
    Anexar(inf, GerarEmit());
    Anexar(inf, GerarInfModal());
    Anexar(inf, GerarInfDoc());
    if (V300()) {
        GerarSeg(inf);
        if (!FMDFe.prodPred.xProd.isEmpty())
            Anexar(inf, GerarProdPred());
    }
    Anexar(inf, GerarTot());
    GerarLacres(inf);
    GerarAutXML(inf);
    Anexar(inf, GerarInfAdic());
    if (V300())
        Anexar(inf, GerarInfRespTec());
    return inf;
}

// Relies on GerarXml having already set cDV and cMDF from the key. Checks of UF codes only add
// alerts after the field is written.
XmlNode TMDFeXmlWriter::GerarIde()
{
    const TIde& i = FMDFe.Ide;
    XmlNode ide = Grupo("ide");
    Anexar(ide, Campo(T::tcInt, "#5", "cUF", 2, 2, 1, i.cUF, "Código IBGE da UF"));
    if (!ValidarCodigoUF(i.cUF))
        Alerta("#5", "cUF", "Código IBGE da UF");
    Anexar(ide, Campo(T::tcStr, "#6", "tpAmb", 1, 1, 1, TipoAmbienteToCodigo(i.tpAmb), "Identificação do Ambiente"));
    Anexar(ide, Campo(T::tcStr, "#7", "tpEmit", 1, 1, 1, TpEmitenteToStr(i.tpEmit), "Tipo do Emitente"));
    // ttNenhum means that the type was not given, so the element is left out rather than sent with
    // an empty code.
    if (V300() && i.tpTransp != TTransportadorMDFe::ttNenhum)
        Anexar(ide, Campo(T::tcStr, "#7", "tpTransp", 1, 1, 1, TransportadorToStr(i.tpTransp),
                          "Tipo de Transportador"));
    Anexar(ide, Campo(T::tcInt, "#7", "mod", 2, 2, 1, i.modelo, "Modelo do Documento Fiscal"));
    Anexar(ide, Campo(T::tcInt, "#8", "serie", 1, 3, 1, i.serie, "Série do Documento Fiscal"));
    Anexar(ide, Campo(T::tcInt, "#9", "nMDF", 1, 9, 1, i.nMDF, "Numero do Documento Fiscal"));
    Anexar(ide, Campo(T::tcInt, "#10", "cMDF", 8, 8, 1, i.cMDF, "Código do Documento Fiscal"));
    Anexar(ide, Campo(T::tcInt, "#11", "cDV", 1, 1, 1, i.cDV, "Digito Verificador"));
    Anexar(ide, Campo(T::tcStr, "#12", "modal", 1, 1, 1, ModalToStr(i.modal), "Tipo de Modal"));
    // Version 3.00 carries the UTC offset, hence text of 25 characters. The earlier layout has the
    // bare date and time, 19 characters, formatted by the tcDatHor type.
    if (V300())
        Anexar(ide, Campo(T::tcStr, "#13", "dhEmi", 25, 25, 1, DataHoraComFuso(i.dhEmi), "Data de emissão"));
    else
        Anexar(ide, Campo(T::tcDatHor, "#13", "dhEmi", 19, 19, 1, i.dhEmi, "Data de emissão"));
    Anexar(ide, Campo(T::tcStr, "#14", "tpEmis", 1, 1, 1, TipoEmissaoToCodigo(i.tpEmis), "Tipo de Emissão"));
    Anexar(ide, Campo(T::tcStr, "#16", "procEmi", 1, 1, 1, ProcessoEmissaoToCodigo(i.procEmi),
                      "Processo de emissão do DF-e"));
    Anexar(ide, Campo(T::tcStr, "#17", "verProc", 1, 20, 1, i.verProc, "Versão do processo de emissão"));
    Anexar(ide, Campo(T::tcStr, "#18", "UFIni", 2, 2, 1, i.UFIni, "Sigla da UF"));
    if (!ValidarSiglaUF(i.UFIni))
        Alerta("#018", "UFIni", "Sigla da UF");
    Anexar(ide, Campo(T::tcStr, "#19", "UFFim", 2, 2, 1, i.UFFim, "Sigla da UF"));
    if (!ValidarSiglaUF(i.UFFim))
        Alerta("#019", "UFFim", "Sigla da UF");
    for (const TinfMunCarregaCollectionItem& m : i.infMunCarrega) {
        XmlNode g = Grupo("infMunCarrega");
        Anexar(g, Campo(T::tcInt, "#21", "cMunCarrega", 7, 7, 1, m.cMunCarrega, "Código do Município de Carregamento"));
        Anexar(g, Campo(T::tcStr, "#22", "xMunCarrega", 2, 60, 1, m.xMunCarrega, "Nome do Município de Carregamento"));
        ide.appendChild(g);
    }
    Ocorrencias(i.infMunCarrega.size(), 50, "#20", "infMunCarrega");
    for (const TinfPercursoCollectionItem& p : i.infPercurso) {
        XmlNode g = Grupo("infPercurso");
        Anexar(g, Campo(T::tcStr, "#24", "UFPer", 2, 2, 1, p.UFPer, "Sigla da UF do percurso do veículo"));
        ide.appendChild(g);
    }
    Ocorrencias(i.infPercurso.size(), 25, "#24", "infPercurso");
    // Optional: an unset date writes no element at all. When present it follows the same two
    // formats as dhEmi.
    if (!DataVazia(i.dhIniViagem) && !detail::dataHoraZero(i.dhIniViagem)) {
        if (V300())
            Anexar(ide, Campo(T::tcStr, "#024a", "dhIniViagem", 25, 25, 1, DataHoraComFuso(i.dhIniViagem),
                              "Data e Hora previstas de Inicio da Viagem"));
        else
            Anexar(ide, Campo(T::tcDatHor, "#024a", "dhIniViagem", 19, 19, 1, i.dhIniViagem,
                              "Data e Hora previstas de Inicio da Viagem"));
    }
    // Presence is the whole message: the element appears only for yes, and any other value is
    // expressed by leaving it out. The same holds for indCarregaPosterior.
    if (Versao() >= 3 && i.indCanalVerde == TIndicador::tiSim)
        Anexar(ide, Campo(T::tcStr, "#27", "indCanalVerde", 1, 1, 0, IndicadorToCodigo(TIndicador::tiSim),
                          "Indicador de Canal Verde"));
    if (Versao() >= 3 && i.indCarregaPosterior == TIndicador::tiSim)
        Anexar(ide, Campo(T::tcStr, "#27", "indCarregaPosterior", 1, 1, 0, IndicadorToCodigo(TIndicador::tiSim),
                          "Indicador de Carregamento Posterior"));
    return ide;
}

XmlNode TMDFeXmlWriter::GerarEmit()
{
    const Temit& e = FMDFe.emit;
    XmlNode emit = Grupo("emit");
    Anexar(emit, CNPJCPF("#26", "#26a", e.CNPJCPF));
    // Punctuation is dropped first, so the written field and the validation below see the same
    // digits.
    const QString ie = platform::digitsOf(e.IE);
    Anexar(emit, Campo(T::tcStr, "#26", "IE", 2, 14, 1, ie, "Inscrição Estadual"));
    if (Opcoes().ValidarInscricoes) {
        if (ie.isEmpty())
            AdicionarAlerta(QStringLiteral("#26"), QStringLiteral("IE"), QStringLiteral("Nenhum valor informado"),
                            QStringLiteral("Inscrição Estadual"));
        else if (!IEValida(ie, CodigoUFToSigla(FMDFe.Ide.cUF)))
            Alerta("#26", "IE", "Inscrição Estadual");
    }
    Anexar(emit, Campo(T::tcStr, "#22", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome"));
    Anexar(emit, Campo(T::tcStr, "#23", "xFant", 1, 60, 0, e.xFant, "Nome fantasia"));
    Anexar(emit, GerarEnderEmit());
    return emit;
}

// Completes a municipality in place when the option is on. With code 0 and a name other than
// EXTERIOR, it looks the code up by name and UF. Otherwise, with a code but no name, it looks up
// name and UF: 3550308 with an empty xMun takes this path. When both code and name are filled,
// nothing changes.
void TMDFeXmlWriter::AjustarMunicipioUF(int& cMun, QString& xMun, QString& UF)
{
    if (!Opcoes().NormatizarMunicipios)
        return;
    const QString cache = Opcoes().PathArquivoMunicipios;
    if (cMun == 0 && xMun.compare(QLatin1String("EXTERIOR"), Qt::CaseInsensitive) != 0) {
        cMun = ObterCodigoMunicipioPorNome(xMun, UF, cache);
    } else if (xMun.isEmpty() && cMun != 9999999) {
        QString uf = UF;
        QString nome;
        ObterUFMunicipioPorCodigo(cMun, uf, cache, nome, false);
        xMun = nome;
        UF = uf;
    }
}

XmlNode TMDFeXmlWriter::GerarEnderEmit()
{
    const TenderEmit& e = FMDFe.emit.enderEmit;
    // Working copies, so that the completed municipality reaches the XML and the checks below
    // without altering the record.
    int cMun = e.cMun;
    QString xMun = e.xMun;
    QString uf = e.UF;
    AjustarMunicipioUF(cMun, xMun, uf);
    XmlNode end = Grupo("enderEmit");
    Anexar(end, Campo(T::tcStr, "#34", "xLgr", 2, 60, 1, e.xLgr, "Logradouro"));
    Anexar(end, Campo(T::tcStr, "#35", "nro", 1, 60, 1, AjustarNumeroLogradouro(Opcoes().AjustarTagNro, e.nro),
                      "Número do Logradouro"));
    Anexar(end, Campo(T::tcStr, "#36", "xCpl", 1, 60, 0, e.xCpl, "Complemento"));
    Anexar(end, Campo(T::tcStr, "#37", "xBairro", 2, 60, 1, e.xBairro, "Bairro"));
    Anexar(end, Campo(T::tcInt, "#38", "cMun", 7, 7, 1, cMun, "Código IBGE do município"));
    if (!ValidarCodigoMunicipio(cMun))
        Alerta("#29", "cMun", "Código IBGE do município");
    Anexar(end, Campo(T::tcStr, "#39", "xMun", 2, 60, 1, xMun, "Nome do município"));
    Anexar(end, Campo(T::tcInt, "#40", "CEP", 8, 8, 1, e.CEP, "CEP"));
    Anexar(end, Campo(T::tcStr, "#41", "UF", 2, 2, 1, uf, "Sigla da UF"));
    if (!ValidarSiglaUF(uf))
        Alerta("#32", "UF", "Sigla da UF");
    // Reduced to digits to fit the limits: "(11) 3333-4444" becomes 1133334444, 10 digits within
    // the 7 to 12 allowed.
    Anexar(end, Campo(T::tcStr, "#42", "fone", 7, 12, 0, platform::digitsOf(e.fone), "Telefone"));
    Anexar(end, Campo(T::tcStr, "#43", "email", 1, 60, 0, e.email, "Endereço de E-mail"));
    return end;
}

// Exactly one transport group is written, chosen by ide.modal; data the record holds for the other
// modals is ignored. A new modal needs its own case, or the group would carry only the version
// attribute.
XmlNode TMDFeXmlWriter::GerarInfModal()
{
    XmlNode inf = Grupo("infModal");
    inf.setAttribute(QStringLiteral("versaoModal"), V300() ? QStringLiteral("3.00") : QStringLiteral("1.00"));
    switch (FMDFe.Ide.modal) {
    case TModalMDFe::moRodoviario: Anexar(inf, GerarRodo()); break;
    case TModalMDFe::moAereo: Anexar(inf, GerarAereo()); break;
    case TModalMDFe::moAquaviario: Anexar(inf, GerarAquav()); break;
    case TModalMDFe::moFerroviario: Anexar(inf, GerarFerrov()); break;
    }
    return inf;
}

void TMDFeXmlWriter::GerarSeg(XmlNode& inf)
{
    const TTpEmitenteMDFe tpEmit = FMDFe.Ide.tpEmit;
    for (const TSegCollectionItem& s : FMDFe.seg) {
        XmlNode seg = Grupo("seg");
        XmlNode resp = Grupo("infResp");
        Anexar(resp, Campo(T::tcStr, "#120", "respSeg", 1, 1, 1, RspSegToStr(s.respSeg), "Responsável pelo Seguro"));
        // Only when the service taker is responsible is the document number written, and as a
        // field that is not mandatory.
        if (s.respSeg == TRspSegMDFe::rsTomadorServico)
            Anexar(resp, CNPJCPF("#121", "#122", s.CNPJCPF, false));
        seg.appendChild(resp);
        // An issuer carrying its own cargo may have no insurer, so infSeg is written for it only
        // if both name and CNPJ are filled. For the other issuer types the group is written even
        // when empty, which puts the missing data through the rules for mandatory fields.
        const bool comSeguradora = tpEmit != TTpEmitenteMDFe::teTranspCargaPropria
                                   || (!s.xSeg.isEmpty() && !s.CNPJ.isEmpty());
        if (comSeguradora) {
            XmlNode infSeg = Grupo("infSeg");
            Anexar(infSeg, Campo(T::tcStr, "#130", "xSeg", 1, 30, 1, s.xSeg, "Nome da Seguradora"));
            Anexar(infSeg, CNPJCPF("#131", "#132", s.CNPJ));
            seg.appendChild(infSeg);
        }
        Anexar(seg, Campo(T::tcStr, "#126", "nApol", 1, 20, 0, s.nApol, "Número da Apólice"));
        for (const TAverCollectionItem& a : s.aver)
            Anexar(seg, Campo(T::tcStr, "#127", "nAver", 1, 40, 0, a.nAver, "Número da Averbação"));
        Ocorrencias(s.aver.size(), 990, "#", "nAver");
        inf.appendChild(seg);
    }
    Ocorrencias(FMDFe.seg.size(), 990, "#118", "seg");
}

// The postal code wins: coordinates are used only when there is none. One coordinate different
// from zero is enough to write both, so a point on the equator with longitude -51 is kept, while 0
// and 0 counts as not given and yields an empty group.
XmlNode TMDFeXmlWriter::GerarInfLocal(const char* tag, const TinfLocal& local)
{
    XmlNode g = Grupo(tag);
    if (local.CEP >= 1) {
        Anexar(g, Campo(T::tcInt, "#141", "CEP", 8, 8, 1, local.CEP, "CEP"));
    } else if (!local.latitude.isZero() || !local.longitude.isZero()) {
        Anexar(g, Campo(T::tcDe6, "#142", "latitude", 1, 10, 1, QVariant::fromValue(local.latitude), "Latitude"));
        Anexar(g, Campo(T::tcDe6, "#143", "longitude", 1, 11, 1, QVariant::fromValue(local.longitude), "Longitude"));
    }
    return g;
}

XmlNode TMDFeXmlWriter::GerarProdPred()
{
    const TprodPred& p = FMDFe.prodPred;
    XmlNode g = Grupo("prodPred");
    Anexar(g, Campo(T::tcStr, "#136", "tpCarga", 2, 2, 1, TpCargaToStr(p.tpCarga), "Tipo de Carga"));
    Anexar(g, Campo(T::tcStr, "#137", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço"));
    Anexar(g, Campo(T::tcStr, "#138", "cEAN", 0, 14, 0, p.cEAN, "Código de Barra do Item"));
    Anexar(g, Campo(T::tcStr, "#139", "NCM", 2, 8, 0, p.NCM, "Código NCM"));
    // Must stay in step with the conditions in GerarInfLocal, which decide what is actually
    // written for each place.
    const auto informado = [](const TinfLocal& l) {
        return l.CEP > 0 || !l.latitude.isZero() || !l.longitude.isZero();
    };
    // The two places go as a pair, so knowing either one is enough to write both elements.
    if (informado(p.infLocalCarrega) || informado(p.infLocalDescarrega)) {
        XmlNode lot = Grupo("infLotacao");
        lot.appendChild(GerarInfLocal("infLocalCarrega", p.infLocalCarrega));
        lot.appendChild(GerarInfLocal("infLocalDescarrega", p.infLocalDescarrega));
        g.appendChild(lot);
    }
    return g;
}

// The totals are copied from the record, not counted from the documents listed, so whoever fills
// the record must keep them in agreement. The five counts are optional; value, unit and weight are
// mandatory.
XmlNode TMDFeXmlWriter::GerarTot()
{
    const Ttot& t = FMDFe.tot;
    XmlNode tot = Grupo("tot");
    Anexar(tot, Campo(T::tcInt, "#069", "qCTe", 1, 4, 0, t.qCTe, "Quantidade total de CTe relacionados no Manifesto"));
    Anexar(tot, Campo(T::tcInt, "#070", "qCT", 1, 4, 0, t.qCT, "Quantidade total de CT relacionados no Manifesto"));
    Anexar(tot, Campo(T::tcInt, "#071", "qNFe", 1, 4, 0, t.qNFe, "Quantidade total de NFe relacionados no Manifesto"));
    Anexar(tot, Campo(T::tcInt, "#072", "qNF", 1, 4, 0, t.qNF, "Quantidade total de NF relacionados no Manifesto"));
    Anexar(tot, Campo(T::tcInt, "#073", "qMDFe", 1, 4, 0, t.qMDFe, "Quantidade total de NF relacionados no Manifesto"));
    Anexar(tot, Campo(T::tcDe2, "#074", "vCarga", 1, 15, 1, QVariant::fromValue(t.vCarga), "Valor do documento"));
    Anexar(tot, Campo(T::tcStr, "#075", "cUnid", 2, 2, 1, UnidMedToCodigo(t.cUnid), "Código da unidade de medida"));
    Anexar(tot, Campo(T::tcDe4, "#076", "qCarga", 1, 15, 1, QVariant::fromValue(t.qCarga),
                      "Peso Bruto Total da Carga / Mercadoria Transportada"));
    return tot;
}

void TMDFeXmlWriter::GerarLacres(XmlNode& inf)
{
    for (const TlacresCollectionItem& l : FMDFe.lacres) {
        XmlNode g = Grupo("lacres");
        Anexar(g, Campo(T::tcStr, "#060", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres"));
        inf.appendChild(g);
    }
    // The seals are all written by now; more than 990 only adds an alert.
    Ocorrencias(FMDFe.lacres.size(), 990, "#076", "lacres");
}

void TMDFeXmlWriter::GerarAutXML(XmlNode& inf)
{
    for (const TautXMLCollectionItem& a : FMDFe.autXML) {
        XmlNode g = Grupo("autXML");
        Anexar(g, CNPJCPF("#305", "#306", a.CNPJCPF));
        inf.appendChild(g);
    }
    Ocorrencias(FMDFe.autXML.size(), 10, "#304", "autXML");
}

// Returns a null node when both texts are empty or only blanks, and Anexar then skips the group.
// The trimming serves this test alone; the texts are passed on as they are.
XmlNode TMDFeXmlWriter::GerarInfAdic()
{
    const TinfAdic& a = FMDFe.infAdic;
    if (a.infAdFisco.trimmed().isEmpty() && a.infCpl.trimmed().isEmpty())
        return {};
    XmlNode g = Grupo("infAdic");
    Anexar(g, Campo(T::tcStr, "#308", "infAdFisco", 1, 2000, 0, a.infAdFisco,
                    "Informações adicionais de interesse do Fisco"));
    Anexar(g, Campo(T::tcStr, "#309", "infCpl", 1, 5000, 0, a.infCpl,
                    "Informações complementares de interesse do Contribuinte"));
    return g;
}

// The CNPJ decides whether the group exists; without it the other contact data is ignored.
XmlNode TMDFeXmlWriter::GerarInfRespTec()
{
    const TinfRespTec& r = FMDFe.infRespTec;
    if (r.CNPJ.isEmpty())
        return {};
    XmlNode g = Grupo("infRespTec");
    Anexar(g, AddNodeCNPJ(QStringLiteral("#311"), r.CNPJ, 1058, true));
    Anexar(g, Campo(T::tcStr, "#312", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada"));
    Anexar(g, Campo(T::tcStr, "#313", "email", 6, 60, 1, r.email, "Endereço de E-mail"));
    Anexar(g, Campo(T::tcStr, "#314", "fone", 7, 12, 1, r.fone, "Telefone"));
    // The identifier and the hash go together or not at all. The hash takes in the access key, so
    // it is valid for this manifest only and must be computed after GerarXml has set ChaveMDFe.
    // The CSRT itself is never written.
    if (IdCSRT != 0 && !CSRT.isEmpty()) {
        Anexar(g, Campo(T::tcInt, "#315", "idCSRT", 3, 3, 1, IdCSRT,
                        "Identificador do código de segurança do responsável técnico"));
        Anexar(g, Campo(T::tcStr, "#316", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, ChaveMDFe),
                        "Hash do token do código de segurança do responsável técnico"));
    }
    return g;
}

// Repeats the stored answer without field limits or alerts. The key comes from the protocol's own
// chDFe, not from the ChaveMDFe just generated, so the two agree only while the record's key
// fields are unchanged since authorization. The receipt time gets the offset of the issuer's UF
// again, and an unset one gives an empty element.
XmlNode TMDFeXmlWriter::GerarProtMDFe()
{
    const TProcMDFe& p = FMDFe.procMDFe;
    // Written as they stand, every element present even when empty.
    const auto elemento = [this](XmlNode& pai, const char* tag, const QString& valor) {
        XmlNode n = FDocument->createElement(QByteArrayView(tag));
        n.setText(valor);
        pai.appendChild(n);
    };
    XmlNode prot = Grupo("protMDFe");
    prot.setAttribute(QStringLiteral("versao"), versaoTexto(Versao()));
    XmlNode inf = Grupo("infProt");
    elemento(inf, "tpAmb", ZUDaTipoAmbienteToStr(p.tpAmb));
    elemento(inf, "verAplic", p.verAplic);
    elemento(inf, "chMDFe", p.chDFe);
    elemento(inf, "dhRecbto", DataHoraComFuso(p.dhRecbto));
    elemento(inf, "nProt", p.nProt);
    elemento(inf, "digVal", p.digVal);
    elemento(inf, "cStat", QString::number(p.cStat));
    elemento(inf, "xMotivo", p.xMotivo);
    prot.appendChild(inf);
    return prot;
}

} // namespace kiv::fiscal::mdfe
