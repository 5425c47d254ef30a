/*
 * Fills a TMDFe from the XML of an MDF-e, with or without its protocol wrapper. LerXml finds the
 * manifest, takes Id and versao from infMDFe and hands the child groups that are present to
 * methods that write straight into FMDFe. The order matters: versao must be set before LerIde, and
 * LerIde must run before LerModal, which goes by the modal just read, and before the closing time
 * zone step, which needs cUF. Lists are emptied before they are refilled, whereas a missing single
 * group leaves its target as it was. Failures raise exceptions and can leave the record partly
 * filled.
 */
#include "fiscal/mdfe/document/TMDFeXmlReader.h"

#include "fiscal/mdfe/document/LeituraMDFe_p.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/base/XmlTexto.h"

namespace kiv::fiscal::mdfe {

namespace {

using T = TZUDaTipoCampo;

using namespace lerxml;
QString cnpjCpf(const XmlNode& no) { return ObterCNPJCPFNo(no); }

// Codes outside their lists give the list's first member, as the flag is not looked at.
template <typename E>
E codigo(const XmlNode& pai, const char* nome, E (*conversor)(bool&, const QString&))
{
    // Only there because the converters ask for it. An unknown code therefore neither raises nor
    // leaves the field alone: it overwrites the value the struct started with.
    bool ok = false;
    return conversor(ok, texto(pai, nome));
}

// A decimal attribute written with a point or a comma.
double versaoDe(const QString& v)
{
    QString t = v.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(v));
    return d;
}

// Compares the last digit of the key with the one computed from the 43 before it. The length test
// stands first, so left(43) and at(43) are reached only with exactly 44 characters. Subtracting 48
// turns '7' (55) into 7; a letter such as 'A' (65) gives 17, which no check digit equals.
bool digitoDaChaveConfere(const QString& id)
{
    const QString chave = RemoverPrefixoChaveAcesso(id);
    int digito = -1;
    return chave.size() == 44 && CalcularDigitoChaveAcesso(chave.left(43), digito)
           && digito == chave.at(43).unicode() - 48;
}

} // namespace

// The result is true on both ways out; failures leave as exceptions, so callers have to catch them
// rather than test the result.
bool TMDFeXmlReader::LerXml()
{
    if (!FMDFe)
        throw EZUDaException(QStringLiteral("Destino não informado, informe a classe [TMDFe] de destino."));
    if (Arquivo.isEmpty())
        throw EZUDaException(QStringLiteral("Arquivo xml da MDFe não carregado."));
    ParsearArquivo();
    const XmlNode raiz = Document().root();
    // A root with neither wrapper name is taken for the manifest itself; its own name is not
    // compared, and the search for infMDFe below is what rejects a foreign document.
    XmlNode manifesto = raiz;
    if (raiz.name() == QLatin1String("MDFeProc") || raiz.name() == QLatin1String("mdfeProc")) {
        LerProtocolo(raiz);
        manifesto = filho(raiz, "MDFe");
    }
    // A wrapper without an MDFe child ends here, with the protocol, if there is one, as the only
    // thing read.
    if (manifesto.isNull())
        return true;
    const XmlNode inf = filho(manifesto, "infMDFe");
    if (inf.isNull())
        throw EZUDaException(QStringLiteral("Arquivo xml incorreto."));
    // A missing attribute and an empty one are told apart: the first raises here, the second falls
    // to the key test, since its length is not 44.
    const std::optional<QString> id = inf.attribute(QStringLiteral("Id"));
    if (!id)
        throw EZUDaException(QStringLiteral("Não encontrei o atributo: Id"));
    // A key whose check digit is wrong was altered or mistyped: nothing of it is taken.
    if (!digitoDaChaveConfere(*id))
        throw EZUDaException(QStringLiteral("Chave de acesso do MDF-e inválida: ") + *id);
    FMDFe->infMDFe.Id = *id;
    const std::optional<QString> versao = inf.attribute(QStringLiteral("versao"));
    if (!versao)
        throw EZUDaException(QStringLiteral("Não encontrei o atributo: versao"));
    FMDFe->infMDFe.versao = versaoDe(*versao);

    if (const XmlNode n = filho(inf, "ide"); !n.isNull())
        LerIde(n);
    if (const XmlNode n = filho(inf, "emit"); !n.isNull())
        LerEmit(n);
    if (const XmlNode n = filho(inf, "infModal"); !n.isNull())
        LerModal(n);
    if (const XmlNode n = filho(inf, "infDoc"); !n.isNull())
        LerInfDoc(n);
    LerSeg(inf);
    if (const XmlNode n = filho(inf, "prodPred"); !n.isNull())
        LerProdPred(n);
    if (const XmlNode n = filho(inf, "tot"); !n.isNull())
        LerTot(n);
    // Outside any condition, so a second reading into the same record does not add its seals to
    // the earlier ones: documents with 3 and then 2 lacres leave 2.
    FMDFe->lacres.Clear();
    for (const XmlNode& l : filhos(inf, "lacres"))
        FMDFe->lacres.New().nLacre = texto(l, "nLacre");
    FMDFe->autXML.Clear();
    for (const XmlNode& a : filhos(inf, "autXML"))
        FMDFe->autXML.New().CNPJCPF = cnpjCpf(a);
    if (const XmlNode n = filho(inf, "infAdic"); !n.isNull()) {
        FMDFe->infAdic.infAdFisco = texto(n, "infAdFisco");
        FMDFe->infAdic.infCpl = texto(n, "infCpl");
    }
    if (const XmlNode n = filho(inf, "infRespTec"); !n.isNull()) {
        TinfRespTec& r = FMDFe->infRespTec;
        r.CNPJ = texto(n, "CNPJ");
        r.xContato = texto(n, "xContato");
        r.email = texto(n, "email");
        r.fone = texto(n, "fone");
        r.idCSRT = inteiro(n, "idCSRT");
        r.hashCSRT = texto(n, "hashCSRT");
    }
    if (const XmlNode n = filho(manifesto, "infMDFeSupl"); !n.isNull()) {
        QString qr = texto(n, "qrCodMDFe");
        // A parser normally unwraps real CDATA sections, so marks still found here were part of
        // the text, for example escaped. The first opening mark, 9 characters, and the first
        // closing one, 3, are cut: a text of 112 characters with both becomes 100, and one without
        // them passes unchanged.
        const qsizetype a = qr.indexOf(QLatin1String("<![CDATA["));
        if (a >= 0)
            qr.remove(a, 9);
        const qsizetype b = qr.indexOf(QLatin1String("]]>"));
        if (b >= 0)
            qr.remove(b, 3);
        FMDFe->infMDFeSupl.qrCodMDFe = qr;
    }
    if (const XmlNode s = filho(manifesto, "Signature"); !s.isNull())
        LerAssinaturaNo(s, FMDFe->signature);
    // A date-time written without an offset is the issuing state's clock, not the workstation's.
    const int uf = FMDFe->Ide.cUF;
    // Done last, as dhRecbto was read before cUF was known and dhTrem only in LerModal. The loop
    // goes over addresses so that each field is replaced in place; fields read as plain dates,
    // such as dVoo and dEmi, are not in the list.
    for (QDateTime* d : {&FMDFe->Ide.dhEmi, &FMDFe->Ide.dhIniViagem, &FMDFe->ferrov.dhTrem, &FMDFe->procMDFe.dhRecbto})
        *d = TTimeZoneConf::NoFusoDaUF(*d, uf);
    return true;
}

void TMDFeXmlReader::LerProtocolo(const XmlNode& proc)
{
    const XmlNode inf = filho(filho(proc, "protMDFe"), "infProt");
    // A processed document without its protocol is read as the manifest alone.
    if (inf.isNull())
        return;
    TProcMDFe& p = FMDFe->procMDFe;
    p.tpAmb = StrToZUDaTipoAmbiente(texto(inf, "tpAmb"));
    p.verAplic = texto(inf, "verAplic");
    p.chDFe = texto(inf, "chMDFe");
    p.dhRecbto = dataHora(inf, "dhRecbto");
    p.nProt = texto(inf, "nProt");
    p.digVal = texto(inf, "digVal");
    p.cStat = inteiro(inf, "cStat");
    p.xMotivo = texto(inf, "xMotivo");
    p.cMsg = inteiro(inf, "cMsg");
    p.xMsg = texto(inf, "xMsg");
}

void TMDFeXmlReader::LerIde(const XmlNode& no)
{
    TIde& i = FMDFe->Ide;
    i.cUF = inteiro(no, "cUF");
    i.tpAmb = codigo(no, "tpAmb", CodigoToTipoAmbiente);
    i.tpEmit = codigo(no, "tpEmit", StrToTpEmitente);
    i.tpTransp = codigo(no, "tpTransp", StrToTransportador);
    // Goes through a number and back, so leading zeros are lost: "058" would be kept as "58".
    i.modelo = QString::number(inteiro(no, "mod"));
    i.serie = inteiro(no, "serie");
    i.nMDF = inteiro(no, "nMDF");
    i.cMDF = inteiro(no, "cMDF");
    i.cDV = inteiro(no, "cDV");
    // Decides what LerModal reads. By the rule of codigo an unknown code yields the first member
    // of the list, so it selects that member's group instead of stopping the reading.
    i.modal = codigo(no, "modal", StrToModal);
    i.dhEmi = dataHora(no, "dhEmi");
    i.tpEmis = codigo(no, "tpEmis", CodigoToTipoEmissao);
    i.procEmi = codigo(no, "procEmi", CodigoToProcessoEmissao);
    i.verProc = texto(no, "verProc");
    i.UFIni = texto(no, "UFIni");
    i.UFFim = texto(no, "UFFim");
    i.infMunCarrega.Clear();
    for (const XmlNode& m : filhos(no, "infMunCarrega")) {
        TinfMunCarregaCollectionItem& item = i.infMunCarrega.New();
        item.cMunCarrega = inteiro(m, "cMunCarrega");
        item.xMunCarrega = texto(m, "xMunCarrega");
    }
    i.infPercurso.Clear();
    for (const XmlNode& p : filhos(no, "infPercurso"))
        i.infPercurso.New().UFPer = texto(p, "UFPer");
    i.dhIniViagem = dataHora(no, "dhIniViagem");
    // Below 3 the two flags are not touched, so they keep what the record had, tiNao in a new one.
    // From 3 on, "1" alone means yes; "0" or another text gives tiNao.
    if (FMDFe->infMDFe.versao >= 3) {
        i.indCanalVerde = texto(no, "indCanalVerde") == QLatin1String("1") ? TIndicador::tiSim : TIndicador::tiNao;
        i.indCarregaPosterior =
            texto(no, "indCarregaPosterior") == QLatin1String("1") ? TIndicador::tiSim : TIndicador::tiNao;
    }
}

void TMDFeXmlReader::LerEmit(const XmlNode& no)
{
    Temit& e = FMDFe->emit;
    e.CNPJCPF = cnpjCpf(no);
    e.IE = texto(no, "IE");
    e.xNome = texto(no, "xNome");
    e.xFant = texto(no, "xFant");
    if (const XmlNode end = filho(no, "enderEmit"); !end.isNull()) {
        TenderEmit& d = e.enderEmit;
        d.xLgr = texto(end, "xLgr");
        d.nro = texto(end, "nro");
        d.xCpl = texto(end, "xCpl");
        d.xBairro = texto(end, "xBairro");
        d.cMun = inteiro(end, "cMun");
        d.xMun = texto(end, "xMun");
        d.CEP = inteiro(end, "CEP");
        d.UF = texto(end, "UF");
        d.fone = texto(end, "fone");
        d.email = texto(end, "email");
    }
}

// Reads the one group that matches Ide.modal and ignores the rest. If the modal is moAereo but
// infModal holds a rodo, the search for aereo finds nothing and the record stays unchanged,
// without an error.
void TMDFeXmlReader::LerModal(const XmlNode& no)
{
    switch (FMDFe->Ide.modal) {
    case TModalMDFe::moRodoviario:
        if (const XmlNode n = filho(no, "rodo"); !n.isNull())
            LerRodo(n);
        break;
    case TModalMDFe::moAereo:
        if (const XmlNode n = filho(no, "aereo"); !n.isNull())
            LerAereo(n);
        break;
    case TModalMDFe::moAquaviario:
        if (const XmlNode n = filho(no, "aquav"); !n.isNull())
            LerAquav(n);
        break;
    case TModalMDFe::moFerroviario:
        if (const XmlNode n = filho(no, "ferrov"); !n.isNull())
            LerFerrov(n);
        break;
    }
}

// Tags of both layouts are looked for without asking for versao: RNTRC, CIOT and valePed directly
// under rodo are the 1.00 places, infANTT is the 3.00 one. Each has its own target, so the two do
// not disturb each other.
void TMDFeXmlReader::LerRodo(const XmlNode& no)
{
    Trodo& r = FMDFe->rodo;
    r.RNTRC = texto(no, "RNTRC");
    r.CIOT = texto(no, "CIOT");
    if (const XmlNode n = filho(no, "infANTT"); !n.isNull())
        LerInfANTT(n);
    if (const XmlNode n = filho(no, "veicTracao"); !n.isNull())
        LerVeiculo(n, r.veicTracao);
    // An older name of the traction vehicle; when both are there, this one wins.
    if (const XmlNode n = filho(no, "veicPrincipal"); !n.isNull())
        LerVeiculo(n, r.veicTracao);
    r.veicReboque.Clear();
    for (const XmlNode& n : filhos(no, "veicReboque")) {
        TveicReboqueCollectionItem& reb = r.veicReboque.New();
        reb.cInt = texto(n, "cInt");
        reb.placa = texto(n, "placa");
        reb.RENAVAM = texto(n, "RENAVAM");
        reb.tara = inteiro(n, "tara");
        reb.capKG = inteiro(n, "capKG");
        reb.capM3 = inteiro(n, "capM3");
        if (const XmlNode p = filho(n, "prop"); !p.isNull())
            LerProp(p, reb.prop);
        reb.tpCar = codigo(n, "tpCar", CodigoToTipoCarroceria);
        reb.UF = texto(n, "UF");
    }
    r.codAgPorto = texto(no, "codAgPorto");
    // Only the list is emptied and refilled, and only when the group is there. categCombVeic is
    // left alone, since at this place the group is read just for its disp rows.
    if (const XmlNode v = filho(no, "valePed"); !v.isNull()) {
        r.valePed.disp.Clear();
        for (const XmlNode& d : filhos(v, "disp")) {
            TdispCollectionItem& item = r.valePed.disp.New();
            item.CNPJForn = texto(d, "CNPJForn");
            item.CNPJPg = texto(d, "CNPJPg");
            item.nCompra = texto(d, "nCompra");
        }
    }
    r.lacRodo.Clear();
    for (const XmlNode& l : filhos(no, "lacRodo"))
        r.lacRodo.New().nLacre = texto(l, "nLacre");
}

void TMDFeXmlReader::LerInfANTT(const XmlNode& no)
{
    TinfANTT& a = FMDFe->rodo.infANTT;
    a.RNTRC = texto(no, "RNTRC");
    a.infCIOT.Clear();
    for (const XmlNode& c : filhos(no, "infCIOT")) {
        TinfCIOTCollectionItem& item = a.infCIOT.New();
        item.CIOT = texto(c, "CIOT");
        item.CNPJCPF = cnpjCpf(c);
    }
    if (const XmlNode v = filho(no, "valePed"); !v.isNull()) {
        a.valePed.categCombVeic = codigo(v, "categCombVeic", StrToCategCombVeic);
        a.valePed.disp.Clear();
        for (const XmlNode& d : filhos(v, "disp")) {
            TdispCollectionItem& item = a.valePed.disp.New();
            item.CNPJForn = texto(d, "CNPJForn");
            item.CNPJPg = texto(d, "CNPJPg");
            // The payer has one field for two tags: CNPJPg is tried first and CPFPg fills in when
            // it is empty. If both are there, CNPJPg stays.
            if (item.CNPJPg.isEmpty())
                item.CNPJPg = texto(d, "CPFPg");
            item.nCompra = texto(d, "nCompra");
            item.vValePed = decimal(d, "vValePed", T::tcDe2);
            item.tpValePed = codigo(d, "tpValePed", StrToTpValePed);
        }
    }
    a.infContratante.Clear();
    for (const XmlNode& c : filhos(no, "infContratante")) {
        TinfContratanteCollectionItem& item = a.infContratante.New();
        item.xNome = texto(c, "xNome");
        item.CNPJCPF = cnpjCpf(c);
        item.idEstrangeiro = texto(c, "idEstrangeiro");
        if (const XmlNode k = filho(c, "infContrato"); !k.isNull()) {
            item.infContrato.NroContrato = texto(k, "NroContrato");
            item.infContrato.vContratoGlobal = decimal(k, "vContratoGlobal", T::tcDe2);
        }
    }
    a.infPag.Clear();
    for (const XmlNode& p : filhos(no, "infPag")) {
        TinfPagCollectionItem& item = a.infPag.New();
        item.xNome = texto(p, "xNome");
        item.CNPJCPF = cnpjCpf(p);
        item.idEstrangeiro = texto(p, "idEstrangeiro");
        for (const XmlNode& c : filhos(p, "Comp")) {
            TCompCollectionItem& comp = item.Comp.New();
            comp.tpComp = codigo(c, "tpComp", StrToTpComp);
            comp.vComp = decimal(c, "vComp", T::tcDe2);
            comp.xComp = texto(c, "xComp");
        }
        item.vContrato = decimal(p, "vContrato", T::tcDe2);
        // Its own code table: a payment without the flag is no high-performance one.
        item.indAltoDesemp = codigo(p, "indAltoDesemp", StrToIndAltoDesemp);
        item.indPag = codigo(p, "indPag", StrToIndPagMDFe);
        item.vAdiant = decimal(p, "vAdiant", T::tcDe2);
        // An absent flag must stay tiNao. Going through codigo would hand the empty text to
        // CodigoToIndicador and store whatever that list has first, so only a text that is there
        // gets converted; ok is not looked at afterwards.
        if (const QString t = texto(p, "indAntecipaAdiant"); !t.isEmpty()) {
            bool ok = false;
            item.indAntecipaAdiant = CodigoToIndicador(ok, t);
        }
        for (const XmlNode& z : filhos(p, "infPrazo")) {
            TInfPrazoCollectionItem& prazo = item.infPrazo.New();
            prazo.nParcela = inteiro(z, "nParcela");
            prazo.dVenc = data(z, "dVenc");
            prazo.vParcela = decimal(z, "vParcela", T::tcDe2);
        }
        // Read under the name the layout and the writer give it.
        item.tpAntecip = codigo(p, "tpAntecip", StrToTpAntecip);
        if (const XmlNode b = filho(p, "infBanc"); !b.isNull()) {
            item.infBanc.codBanco = texto(b, "codBanco");
            item.infBanc.codAgencia = texto(b, "codAgencia");
            item.infBanc.CNPJIPEF = texto(b, "CNPJIPEF");
            item.infBanc.PIX = texto(b, "PIX");
        }
    }
}

// Shared by LerVeiculo and the trailer loop of LerRodo, and given its target by reference because
// the owner belongs to a different vehicle each time.
void TMDFeXmlReader::LerProp(const XmlNode& no, Tprop& p)
{
    p.CNPJCPF = cnpjCpf(no);
    p.RNTRC = texto(no, "RNTRC");
    p.xNome = texto(no, "xNome");
    p.IE = texto(no, "IE");
    p.UF = texto(no, "UF");
    p.tpProp = codigo(no, "tpProp", CodigoToTpProp);
}

// May run twice for the same v, for veicTracao and then for veicPrincipal. The second run
// overwrites the plain fields, but prop is replaced only if the second node has one of its own.
void TMDFeXmlReader::LerVeiculo(const XmlNode& no, TveicTracao& v)
{
    v.cInt = texto(no, "cInt");
    v.placa = texto(no, "placa");
    v.RENAVAM = texto(no, "RENAVAM");
    v.tara = inteiro(no, "tara");
    v.capKG = inteiro(no, "capKG");
    v.capM3 = inteiro(no, "capM3");
    if (const XmlNode p = filho(no, "prop"); !p.isNull())
        LerProp(p, v.prop);
    // Cleared because of that second run: with 2 drivers under veicTracao and 1 under
    // veicPrincipal, the record must end with 1, not 3.
    v.condutor.Clear();
    for (const XmlNode& c : filhos(no, "condutor")) {
        TcondutorCollectionItem& item = v.condutor.New();
        item.xNome = texto(c, "xNome");
        item.CPF = texto(c, "CPF");
    }
    v.tpRod = codigo(no, "tpRod", CodigoToTipoRodado);
    v.tpCar = codigo(no, "tpCar", CodigoToTipoCarroceria);
    v.UF = texto(no, "UF");
}

void TMDFeXmlReader::LerAereo(const XmlNode& no)
{
    Taereo& a = FMDFe->aereo;
    a.nac = texto(no, "nac");
    a.matr = texto(no, "matr");
    a.nVoo = texto(no, "nVoo");
    a.cAerEmb = texto(no, "cAerEmb");
    a.cAerDes = texto(no, "cAerDes");
    a.dVoo = data(no, "dVoo");
}

void TMDFeXmlReader::LerAquav(const XmlNode& no)
{
    Taquav& a = FMDFe->aquav;
    a.CNPJAgeNav = texto(no, "CNPJAgeNav");
    a.irin = texto(no, "irin");
    a.tpEmb = texto(no, "tpEmb");
    a.cEmbar = texto(no, "cEmbar");
    a.xEmbar = texto(no, "xEmbar");
    // Read under the name the layout and the writer give it.
    a.nViagem = texto(no, "nViag");
    a.cPrtEmb = texto(no, "cPrtEmb");
    a.cPrtDest = texto(no, "cPrtDest");
    a.prtTrans = texto(no, "prtTrans");
    a.tpNav = codigo(no, "tpNav", CodigoToTipoNavegacao);
    a.MMSI = texto(no, "MMSI");
    // This list and the four after it are each emptied even if the document has no such rows, so
    // none survive from an earlier reading.
    a.infTermCarreg.Clear();
    for (const XmlNode& t : filhos(no, "infTermCarreg")) {
        TinfTermCarregCollectionItem& item = a.infTermCarreg.New();
        item.cTermCarreg = texto(t, "cTermCarreg");
        item.xTermCarreg = texto(t, "xTermCarreg");
    }
    a.infTermDescarreg.Clear();
    for (const XmlNode& t : filhos(no, "infTermDescarreg")) {
        TinfTermDescarregCollectionItem& item = a.infTermDescarreg.New();
        item.cTermDescarreg = texto(t, "cTermDescarreg");
        item.xTermDescarreg = texto(t, "xTermDescarreg");
    }
    a.infEmbComb.Clear();
    for (const XmlNode& e : filhos(no, "infEmbComb")) {
        TinfEmbCombCollectionItem& item = a.infEmbComb.New();
        item.cEmbComb = texto(e, "cEmbComb");
        item.xBalsa = texto(e, "xBalsa");
    }
    a.infUnidCargaVazia.Clear();
    for (const XmlNode& u : filhos(no, "infUnidCargaVazia")) {
        TinfUnidCargaVaziaCollectionItem& item = a.infUnidCargaVazia.New();
        item.idUnidCargaVazia = texto(u, "idUnidCargaVazia");
        item.tpUnidCargaVazia = codigo(u, "tpUnidCargaVazia", CodigoToUnidCarga);
    }
    a.infUnidTranspVazia.Clear();
    for (const XmlNode& u : filhos(no, "infUnidTranspVazia")) {
        TinfUnidTranspVaziaCollectionItem& item = a.infUnidTranspVazia.New();
        item.idUnidTranspVazia = texto(u, "idUnidTranspVazia");
        item.tpUnidTranspVazia = codigo(u, "tpUnidTranspVazia", CodigoToUnidTransp);
    }
}

void TMDFeXmlReader::LerFerrov(const XmlNode& no)
{
    Tferrov& f = FMDFe->ferrov;
    // The train's own data sit one level down, in trem, while the wagons are children of ferrov;
    // that is why vag is looked up in no and is read even without a trem.
    if (const XmlNode t = filho(no, "trem"); !t.isNull()) {
        f.xPref = texto(t, "xPref");
        f.dhTrem = dataHora(t, "dhTrem");
        f.xOri = texto(t, "xOri");
        f.xDest = texto(t, "xDest");
        f.qVag = inteiro(t, "qVag");
    }
    f.vag.Clear();
    for (const XmlNode& v : filhos(no, "vag")) {
        TvagCollectionItem& item = f.vag.New();
        item.pesoBC = decimal(v, "pesoBC", T::tcDe3);
        item.pesoR = decimal(v, "pesoR", T::tcDe3);
        item.tpVag = texto(v, "tpVag");
        item.serie = texto(v, "serie");
        item.nVag = inteiro(v, "nVag");
        item.nSeq = inteiro(v, "nSeq");
        item.TU = decimal(v, "TU", T::tcDe3);
    }
}

// Common to the five kinds of document, which pass their own node and their own list. It descends
// three levels: transport unit, its seals and cargo units, and the seals of each cargo unit. One
// transport unit with 2 cargo units of 3 seals each gives 1 row in unidades, 2 in infUnidCarga and
// 3 in each lacUnidCarga.
void TMDFeXmlReader::LerUnidadesTransp(const XmlNode& doc, TinfUnidTranspCTeCollection& unidades)
{
    unidades.Clear();
    for (const XmlNode& u : filhos(doc, "infUnidTransp")) {
        TinfUnidTranspCollectionItem& item = unidades.New();
        item.tpUnidTransp = codigo(u, "tpUnidTransp", CodigoToUnidTransp);
        item.idUnidTransp = texto(u, "idUnidTransp");
        for (const XmlNode& l : filhos(u, "lacUnidTransp"))
            item.lacUnidTransp.New().nLacre = texto(l, "nLacre");
        for (const XmlNode& c : filhos(u, "infUnidCarga")) {
            TinfUnidCargaCollectionItem& carga = item.infUnidCarga.New();
            carga.tpUnidCarga = codigo(c, "tpUnidCarga", CodigoToUnidCarga);
            carga.idUnidCarga = texto(c, "idUnidCarga");
            for (const XmlNode& l : filhos(c, "lacUnidCarga"))
                carga.lacUnidCarga.New().nLacre = texto(l, "nLacre");
            // tcDe2 here, but tcDe3 for the transport unit below: the two qtdRat are not read with
            // the same field type, so a shared helper would need it as a parameter.
            carga.qtdRat = decimal(c, "qtdRat", T::tcDe2);
        }
        item.qtdRat = decimal(u, "qtdRat", T::tcDe3);
    }
}

// Used for CT-e, NF-e and transported MDF-e; the items of infCT and infNF have no such list.
void TMDFeXmlReader::LerPeri(const XmlNode& doc, TPeriCTeCollection& peri)
{
    peri.Clear();
    for (const XmlNode& p : filhos(doc, "peri")) {
        TPeriCollectionItem& item = peri.New();
        item.nONU = texto(p, "nONU");
        item.xNomeAE = texto(p, "xNomeAE");
        item.xClaRisco = texto(p, "xClaRisco");
        item.grEmb = texto(p, "grEmb");
        item.qTotProd = texto(p, "qTotProd");
        item.qVolTipo = texto(p, "qVolTipo");
    }
}

// Clearing the municipalities drops their documents too, so inside the loop the lists start empty
// and rows are simply added. Each kind of document is gathered in a loop of its own, so the order
// between, say, a CT-e and an NF-e of the same municipality is not kept.
void TMDFeXmlReader::LerInfDoc(const XmlNode& no)
{
    TinfMunDescargaCollection& municipios = FMDFe->infDoc.infMunDescarga;
    municipios.Clear();
    for (const XmlNode& m : filhos(no, "infMunDescarga")) {
        TinfMunDescargaCollectionItem& mun = municipios.New();
        mun.cMunDescarga = inteiro(m, "cMunDescarga");
        mun.xMunDescarga = texto(m, "xMunDescarga");
        for (const XmlNode& c : filhos(m, "infCTe")) {
            TinfCTeCollectionItem& cte = mun.infCTe.New();
            cte.chCTe = texto(c, "chCTe");
            cte.SegCodBarra = texto(c, "SegCodBarra");
            cte.indReentrega = texto(c, "indReentrega");
            LerUnidadesTransp(c, cte.infUnidTransp);
            LerPeri(c, cte.peri);
            if (const XmlNode e = filho(c, "infEntregaParcial"); !e.isNull()) {
                cte.infEntregaParcial.qtdTotal = decimal(e, "qtdTotal", T::tcDe4);
                cte.infEntregaParcial.qtdParcial = decimal(e, "qtdParcial", T::tcDe4);
            }
            cte.indPrestacaoParcial = codigo(c, "indPrestacaoParcial", CodigoToIndicadorEx);
            for (const XmlNode& n : filhos(c, "infNFePrestParcial"))
                cte.infNFePrestParcial.New().chNFe = texto(n, "chNFe");
        }
        for (const XmlNode& c : filhos(m, "infCT")) {
            TinfCTCollectionItem& ct = mun.infCT.New();
            ct.nCT = texto(c, "nCT");
            ct.serie = inteiro(c, "serie");
            ct.subser = inteiro(c, "subser");
            ct.dEmi = data(c, "dEmi");
            ct.vCarga = decimal(c, "vCarga", T::tcDe2);
            LerUnidadesTransp(c, ct.infUnidTransp);
        }
        for (const XmlNode& n : filhos(m, "infNFe")) {
            TinfNFeCollectionItem& nfe = mun.infNFe.New();
            // Goes in through New() and not AdicionarNFe, so the key is kept as the tag gives it
            // and reading does not raise for one that MotivoChaveNFeRecusada would turn down.
            nfe.chNFe = texto(n, "chNFe");
            nfe.SegCodBarra = texto(n, "SegCodBarra");
            nfe.indReentrega = texto(n, "indReentrega");
            LerUnidadesTransp(n, nfe.infUnidTransp);
            LerPeri(n, nfe.peri);
        }
        for (const XmlNode& n : filhos(m, "infNF")) {
            TinfNFCollectionItem& nf = mun.infNF.New();
            nf.CNPJ = texto(n, "CNPJ");
            nf.UF = texto(n, "UF");
            const QString numero = texto(n, "nNF");
            // An empty number counts as good and gives 0, the mark for "not informed". Any other
            // text must convert whole: "123" gives 123, while "12a" or "2147483648", one above the
            // highest int, sets ok to false and raises.
            bool ok = numero.isEmpty();
            nf.nNF = numero.isEmpty() ? 0 : numero.toInt(&ok);
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(numero));
            nf.serie = inteiro(n, "serie");
            nf.dEmi = data(n, "dEmi");
            nf.vNF = decimal(n, "vNF", T::tcDe2);
            nf.PIN = inteiro(n, "PIN");
            LerUnidadesTransp(n, nf.infUnidTransp);
        }
        for (const XmlNode& t : filhos(m, "infMDFeTransp")) {
            TinfMDFeTranspCollectionItem& mdfe = mun.infMDFeTransp.New();
            mdfe.chMDFe = texto(t, "chMDFe");
            mdfe.indReentrega = texto(t, "indReentrega");
            LerUnidadesTransp(t, mdfe.infUnidTransp);
            LerPeri(t, mdfe.peri);
        }
    }
}

// A policy is spread over three places: infResp says who answers for it, infSeg names the insurer,
// and nApol and nAver sit directly in seg. Without infResp the row keeps rsEmitente, the initial
// value of respSeg.
void TMDFeXmlReader::LerSeg(const XmlNode& inf)
{
    FMDFe->seg.Clear();
    for (const XmlNode& s : filhos(inf, "seg")) {
        TSegCollectionItem& item = FMDFe->seg.New();
        if (const XmlNode r = filho(s, "infResp"); !r.isNull()) {
            item.respSeg = codigo(r, "respSeg", StrToRspSeg);
            item.CNPJCPF = cnpjCpf(r);
        }
        if (const XmlNode r = filho(s, "infSeg"); !r.isNull()) {
            item.xSeg = texto(r, "xSeg");
            item.CNPJ = texto(r, "CNPJ");
        }
        item.nApol = texto(s, "nApol");
        // Kept exactly as written, blanks and all.
        for (const XmlNode& a : filhos(s, "nAver"))
            item.aver.New().nAver = a.text();
    }
}

void TMDFeXmlReader::LerProdPred(const XmlNode& no)
{
    TprodPred& p = FMDFe->prodPred;
    p.tpCarga = codigo(no, "tpCarga", StrToTpCarga);
    p.xProd = texto(no, "xProd");
    p.cEAN = texto(no, "cEAN");
    p.NCM = texto(no, "NCM");
    if (const XmlNode l = filho(no, "infLotacao"); !l.isNull()) {
        // One reader for both ends of the trip, as they differ only in tag and target.
        const auto local = [](const XmlNode& n, TinfLocal& d) {
            d.CEP = inteiro(n, "CEP");
            d.latitude = decimal(n, "latitude", T::tcDe6);
            d.longitude = decimal(n, "longitude", T::tcDe6);
        };
        local(filho(l, "infLocalCarrega"), p.infLocalCarrega);
        local(filho(l, "infLocalDescarrega"), p.infLocalDescarrega);
    }
}

// Totals are taken as declared and not counted from the rows of LerInfDoc: with 3 infCTe and a
// qCTe of 2, qCTe holds 2 and nothing is raised.
void TMDFeXmlReader::LerTot(const XmlNode& no)
{
    Ttot& t = FMDFe->tot;
    t.qCTe = inteiro(no, "qCTe");
    t.qCT = inteiro(no, "qCT");
    t.qNFe = inteiro(no, "qNFe");
    t.qNF = inteiro(no, "qNF");
    t.qMDFe = inteiro(no, "qMDFe");
    t.vCarga = decimal(no, "vCarga", T::tcDe2);
    t.cUnid = codigo(no, "cUnid", CodigoToUnidMed);
    t.qCarga = decimal(no, "qCarga", T::tcDe4);
}

} // namespace kiv::fiscal::mdfe
