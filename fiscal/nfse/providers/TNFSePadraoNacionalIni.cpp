// The national INI form, both ways.
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TNFSeR_PadraoNacional.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/ini/IniString.h"

namespace kiv::fiscal::nfse {

using platform::IniFile;

namespace {

// Turns the TNFSe record into sectioned INI text and fills it back from such text. GerarIni writes
// section by section through small writers bound to one section name, then squeezes blank lines
// out. LerIni picks the note or the DPS route from TipoXML, and each route calls the section
// readers in a fixed order. The readers share FNFSe as their target and FpQuebradeLinha as the
// line-break marker, so LerIni sets the marker before it calls them. Both directions are tied
// together by literal section and key names, so renaming a key on one side means renaming it on
// the other.
QString num(int v) { return QString::number(v); }

// A value is one line: line breaks travel as the provider's marker and come back as CR LF.
QString umaLinha(QString s, const QString& quebra)
{
    // The CR LF pair has to go first; if the single characters were replaced before it, one line
    // break would yield two markers. With ";" as marker, a CR LF b becomes "a;b". An empty marker
    // just joins the lines.
    s.replace(QLatin1String("\r\n"), quebra);
    s.replace(QLatin1Char('\r'), quebra);
    s.replace(QLatin1Char('\n'), quebra);
    return s;
}

// Inverse of umaLinha for the free-text keys. The original kind of break is not kept: text that
// held a bare LF comes back with CR LF.
QString comQuebras(QString s, const QString& quebra)
{
    // Without this guard an empty marker would match at every position and put a CR LF between all
    // characters.
    if (!quebra.isEmpty())
        s.replace(quebra, QStringLiteral("\r\n"));
    return s;
}

// Writer bound to one section. It keeps the INI by reference, so it must not outlive it, and its
// const call operator can still write through that reference. Two writers may name the same
// section and add keys to it one after the other.
struct Escrita {
    IniFile& ini;
    QString secao;
    void operator()(const char* chave, const QString& valor) const { ini.writeString(secao, QString::fromLatin1(chave), valor); }
};

// Party block shared by provider, taker, intermediary and deduction suppliers, key for key the
// counterpart of LerINIParte. comMunicipioEPais must be the opposite of that method's fornecedor
// flag: suppliers pass false here and true there, so both sides skip CodigoMunicipio and
// CodigoPais.
void escreverParte(IniFile& ini, const QString& secao, const TIdentificacao& id, const QString& nome,
                   const TEndereco& e, const TContato& c, bool comMunicipioEPais)
{
    const Escrita w{ini, secao};
    w("CNPJCPF", id.CpfCnpj);
    w("InscricaoMunicipal", id.InscricaoMunicipal);
    w("NIF", id.Nif);
    w("cNaoNIF", NaoNIFToStr(id.cNaoNIF));
    w("CAEPF", id.CAEPF);
    w("RazaoSocial", nome);
    if (comMunicipioEPais)
        w("CodigoMunicipio", e.CodigoMunicipio);
    w("CEP", e.CEP);
    if (comMunicipioEPais)
        w("CodigoPais", num(e.CodigoPais));
    w("xMunicipio", e.xMunicipio);
    w("UF", e.UF);
    w("Logradouro", e.Endereco);
    w("Numero", e.Numero);
    w("Complemento", e.Complemento);
    w("Bairro", e.Bairro);
    w("Telefone", c.Telefone);
    w("Email", c.Email);
}

} // namespace

// Builds the INI in memory from FNFSe and returns its text. The inner braces limit each writer to
// its own section, which lets the name w be reused without a key landing in the wrong one.
QString TNFSeW_PadraoNacional::GerarIni()
{
    IniFile ini;
    const TNFSe& n = FNFSe;
    const QString quebra = FpAOwner.ConfigGeral().QuebradeLinha;
    // Any type other than txmlRPS counts as a note. The flag decides the TipoXML tag and which
    // sections appear, and LerIni later chooses its route from that same tag.
    const bool nfse = n.tpXML != TtpXML::txmlRPS;
    {
        const Escrita w{ini, QStringLiteral("IdentificacaoNFSe")};
        w("TipoXML", nfse ? QStringLiteral("NFSE") : QStringLiteral("RPS"));
        if (nfse) {
            const TinfNFSe& i = n.infNFSe;
            w("Id", i.ID);
            w("xLocEmi", i.xLocEmi);
            w("xLocPrestacao", i.xLocPrestacao);
            w("nNFSe", i.nNFSe);
            w("cLocIncid", num(i.cLocIncid));
            w("xLocIncid", i.xLocIncid);
            w("xTribNac", i.xTribNac);
            w("xTribMun", i.xTribMun);
            w("xNBS", i.xNBS);
            w("verAplic", i.verAplic);
            w("ambGer", ambGerToStr(i.ambGer));
            w("tpEmis", tpEmisToStr(i.tpEmis));
            w("procEmi", procEmiToStr(i.procEmi));
            w("cStat", num(i.cStat));
            // An invalid timestamp becomes empty text rather than a made-up time.
            w("dhProc", i.dhProc.isValid() ? i.dhProc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString());
            w("nDFSe", i.nDFSe);
        }
    }
    // Issuer and note totals are left out for an RPS. The matching readers return at once when
    // their section is missing, so loading such a text leaves those fields as they were.
    if (nfse) {
        const TDadosPessoa& e = n.infNFSe.emit;
        const Escrita w{ini, QStringLiteral("Emitente")};
        w("CNPJCPF", e.Identificacao.CpfCnpj);
        w("InscricaoMunicipal", e.Identificacao.InscricaoMunicipal);
        w("RazaoSocial", e.RazaoSocial);
        w("NomeFantasia", e.NomeFantasia);
        w("Logradouro", e.Endereco.Endereco);
        w("Numero", e.Endereco.Numero);
        w("Complemento", e.Endereco.Complemento);
        w("Bairro", e.Endereco.Bairro);
        w("CodigoMunicipio", e.Endereco.CodigoMunicipio);
        w("CEP", e.Endereco.CEP);
        // LerINIEmitente does not take this key back: it looks the city name up from
        // CodigoMunicipio, so editing the name in the text has no effect on the issuer.
        w("xMunicipio", e.Endereco.xMunicipio);
        w("UF", e.Endereco.UF);
        w("Telefone", e.Contato.Telefone);
        w("Email", e.Contato.Email);
        const TValoresNfse& v = n.infNFSe.valores;
        const Escrita x{ini, QStringLiteral("ValoresNFSe")};
        x("vCalcDR", ini::TextoDecimal(v.vCalcDR));
        x("tpBM", v.tpBM);
        x("vCalcBM", ini::TextoDecimal(v.vCalcBM));
        // From here the keys differ from the field names: vBC carries BaseCalculo, pAliqAplic
        // carries Aliquota, vISSQN carries ValorIss and vLiq carries ValorLiquidoNfse.
        // LerINIValoresNFSe uses the same pairs.
        x("vBC", ini::TextoDecimal(v.BaseCalculo));
        x("pAliqAplic", ini::TextoDecimal(v.Aliquota));
        x("vISSQN", ini::TextoDecimal(v.ValorIss));
        x("vTotalRet", ini::TextoDecimal(v.vTotalRet));
        x("vLiq", ini::TextoDecimal(v.ValorLiquidoNfse));
        // OutrasInformacoes belongs to the record itself, not to valores, but shares this section
        // in both directions.
        x("xOutInf", umaLinha(n.OutrasInformacoes, quebra));
    }
    {
        const Escrita w{ini, QStringLiteral("IdentificacaoRps")};
        w("Numero", n.IdentificacaoRps.Numero);
        w("Serie", n.IdentificacaoRps.Serie);
        // The reader looks for a DataEmissao key first and falls back to this one, so adding a key
        // with that shorter name here would override it on reload.
        w("DataEmissaoRPS", ini::TextoDataHora(n.DataEmissaoRps));
        w("Competencia", ini::TextoDataHora(n.Competencia));
        w("verAplic", n.verAplic);
        w("tpEmit", tpEmitToStr(n.tpEmit));
        w("cMotivoEmisTI", cMotivoEmisTIToStr(n.cMotivoEmisTI));
        w("cLocEmi", n.cLocEmi);
    }
    {
        const Escrita w{ini, QStringLiteral("NFSeSubstituicao")};
        w("chSubstda", n.subst.chSubstda);
        // The enum has some value even when nothing is being replaced, so the reason code is
        // written as empty text unless a replaced key or a reason text is present.
        w("cMotivo", n.subst.chSubstda.isEmpty() && n.subst.xMotivo.isEmpty() ? QString() : cMotivoToStr(n.subst.cMotivo));
        w("xMotivo", n.subst.xMotivo);
    }
    escreverParte(ini, QStringLiteral("Prestador"), n.Prestador.IdentificacaoPrestador, n.Prestador.RazaoSocial,
                  n.Prestador.Endereco, n.Prestador.Contato, true);
    {
        // Second pass over the section escreverParte has just filled, adding the tax regime keys
        // that other parties do not have. LerINIPrestador reads it in the same two steps.
        const Escrita w{ini, QStringLiteral("Prestador")};
        w("opSimpNac", OptanteSNToStr(n.OptanteSN));
        w("RegimeApuracaoSN", RegimeApuracaoSNToStr(n.RegimeApuracaoSN));
        w("RegimeEspTrib", FpAOwner.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
    }
    escreverParte(ini, QStringLiteral("Tomador"), n.Tomador.IdentificacaoTomador, n.Tomador.RazaoSocial,
                  n.Tomador.Endereco, n.Tomador.Contato, true);
    escreverParte(ini, QStringLiteral("Intermediario"), n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
                  n.Intermediario.Endereco, n.Intermediario.Contato, true);
    const TDadosServico& s = n.Servico;
    {
        const Escrita w{ini, QStringLiteral("Servico")};
        w("CodigoMunicipio", s.CodigoMunicipio);
        w("CodigoPais", num(s.CodigoPais));
        w("ItemListaServico", s.ItemListaServico);
        w("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
        // A raw line break would end the value in the INI and leave the rest as a stray line, and
        // the blank-line squeeze at the end would also eat empty paragraphs.
        w("Discriminacao", umaLinha(s.Discriminacao, quebra));
        w("CodigoNBS", s.CodigoNBS);
        w("CodigoInterContr", s.CodigoInterContr);
    }
    {
        const TComExterior& c = s.comExt;
        const Escrita w{ini, QStringLiteral("ComercioExterior")};
        w("mdPrestacao", mdPrestacaoToStr(c.mdPrestacao));
        w("vincPrest", vincPrestToStr(c.vincPrest));
        w("tpMoeda", num(c.tpMoeda));
        w("vServMoeda", ini::TextoDecimal(c.vServMoeda));
        w("mecAFComexP", mecAFComexPToStr(c.mecAFComexP));
        w("mecAFComexT", mecAFComexTToStr(c.mecAFComexT));
        w("movTempBens", MovTempBensToStr(c.movTempBens));
        w("nDI", c.nDI);
        w("nRE", c.nRE);
        w("mdic", num(c.mdic));
    }
    {
        const Escrita w{ini, QStringLiteral("LocacaoSubLocacao")};
        w("categ", categToStr(s.Locacao.categ));
        w("objeto", objetoToStr(s.Locacao.objeto));
        w("extensao", s.Locacao.extensao);
        w("nPostes", num(s.Locacao.nPostes));
    }
    // Address keys without municipality or country code, added to the section the caller is
    // already writing instead of opening a new one. The reader has a lambda of the same name that
    // takes back the same seven keys.
    const auto local = [&](const QString& secao, const TEndereco& e) {
        const Escrita w{ini, secao};
        w("CEP", e.CEP);
        w("xMunicipio", e.xMunicipio);
        w("UF", e.UF);
        w("Logradouro", e.Endereco);
        w("Numero", e.Numero);
        w("Complemento", e.Complemento);
        w("Bairro", e.Bairro);
    };
    {
        const Escrita w{ini, QStringLiteral("ConstrucaoCivil")};
        w("CodigoObra", n.ConstrucaoCivil.CodigoObra);
        w("inscImobFisc", n.ConstrucaoCivil.inscImobFisc);
        w("Cib", num(n.ConstrucaoCivil.Cib));
        // Passes the same section name as the writer above, so the site address sits beside
        // CodigoObra and not in a section of its own.
        local(QStringLiteral("ConstrucaoCivil"), n.ConstrucaoCivil.Endereco);
    }
    {
        const Escrita w{ini, QStringLiteral("Evento")};
        w("xNome", s.Evento.xNome);
        w("dtIni", ini::TextoData(s.Evento.dtIni));
        w("dtFim", ini::TextoData(s.Evento.dtFim));
        w("idAtvEvt", s.Evento.idAtvEvt);
        local(QStringLiteral("Evento"), s.Evento.Endereco);
    }
    {
        const TExplRod& r = s.ExplRod;
        const Escrita w{ini, QStringLiteral("Rodoviaria")};
        w("categVeic", categVeicToStr(r.categVeic));
        w("nEixos", num(r.nEixos));
        w("rodagem", rodagemToStr(r.rodagem));
        w("sentido", r.sentido);
        w("placa", r.placa);
        w("codAcessoPed", r.codAcessoPed);
        w("codContrato", r.codContrato);
    }
    {
        const Escrita w{ini, QStringLiteral("InformacoesComplementares")};
        w("idDocTec", s.infoCompl.idDocTec);
        w("docRef", s.infoCompl.docRef);
        w("xPed", s.infoCompl.xPed);
        w("xInfComp", umaLinha(s.infoCompl.xInfComp, quebra));
    }
    // Items are numbered from 1 with at least two digits: index 0 gives gItemPed01 and index 99
    // gives gItemPed100. The reader counts up and stops at the first missing number, so the
    // sequence must have no gaps.
    for (int i = 0; i < s.infoCompl.gItemPed.Count(); ++i)
        ini.writeString(QStringLiteral("gItemPed%1").arg(i + 1, 2, 10, QLatin1Char('0')), u"xItemPed",
                        s.infoCompl.gItemPed[i].xItemPed);
    const TValores& v = s.Valores;
    {
        // BaseCalculo, ValorIss and the net value are not written here. For a note they travel in
        // ValoresNFSe, or are worked out by ValoresDerivadosIni after loading.
        const Escrita w{ini, QStringLiteral("Valores")};
        w("ValorRecebido", ini::TextoDecimal(v.ValorRecebido));
        w("ValorServicos", ini::TextoDecimal(v.ValorServicos));
        w("DescontoIncondicionado", ini::TextoDecimal(v.DescontoIncondicionado));
        w("DescontoCondicionado", ini::TextoDecimal(v.DescontoCondicionado));
        w("AliquotaDeducoes", ini::TextoDecimal(v.AliquotaDeducoes));
        w("ValorDeducoes", ini::TextoDecimal(v.ValorDeducoes));
    }
    for (int i = 0; i < v.DocDeducao.Count(); ++i) {
        const TDocDeducaoCollectionItem& d = v.DocDeducao[i];
        // Three digits at least, so the first document is DocumentosDeducoes001. The width has to
        // match the reader's, or the reader would find no document at all.
        const QString secao = QStringLiteral("DocumentosDeducoes%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        const Escrita w{ini, secao};
        w("chNFSe", d.chNFSe);
        w("chNFe", d.chNFe);
        w("nDocFisc", d.nDocFisc);
        w("nDoc", d.nDoc);
        // This code is converted by the provider object rather than by a free function, and the
        // reader goes through the same object, so text and value stay in step.
        w("tpDedRed", FpAOwner.tpDedRedToStr(d.tpDedRed));
        w("xDescOutDed", d.xDescOutDed);
        w("dtEmiDoc", ini::TextoData(d.dtEmiDoc));
        w("vDedutivelRedutivel", ini::TextoDecimal(d.vDedutivelRedutivel));
        w("vDeducaoReducao", ini::TextoDecimal(d.vDeducaoReducao));
        w("cMunNFSeMun", d.NFSeMun.cMunNFSeMun);
        w("nNFSeMun", d.NFSeMun.nNFSeMun);
        w("cVerifNFSeMun", d.NFSeMun.cVerifNFSeMun);
        w("nNFS", d.NFNFS.nNFS);
        w("modNFS", d.NFNFS.modNFS);
        w("serieNFS", d.NFNFS.serieNFS);
        // The supplier gets a section of its own carrying the document's number, which is the link
        // between the two on reload. Passing false drops the municipality and country codes.
        escreverParte(ini, QStringLiteral("DocumentosDeducoesFornecedor%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                      d.fornec.Identificacao, d.fornec.RazaoSocial, d.fornec.Endereco, d.fornec.Contato, false);
    }
    {
        // The tpBM field of this group is not among these keys; on reload LerINIValoresNFSe sets
        // it from the text kept in ValoresNFSe.
        const TtribMun& t = v.tribMun;
        const Escrita w{ini, QStringLiteral("tribMun")};
        w("tribISSQN", tribISSQNToStr(t.tribISSQN));
        w("cPaisResult", num(t.cPaisResult));
        w("nBM", t.nBM);
        w("vRedBCBM", ini::TextoDecimal(t.vRedBCBM));
        w("pRedBCBM", ini::TextoDecimal(t.pRedBCBM));
        w("tpSusp", tpSuspToStr(t.tpSusp));
        w("nProcesso", t.nProcesso);
        w("tpImunidade", tpImunidadeToStr(t.tpImunidade));
        w("pAliq", ini::TextoDecimal(t.pAliq));
        w("tpRetISSQN", tpRetISSQNToStr(t.tpRetISSQN));
    }
    {
        const TtribFed& t = v.tribFed;
        const Escrita w{ini, QStringLiteral("tribFederal")};
        w("CST", CSTToStr(t.CST));
        w("vBCPisCofins", ini::TextoDecimal(t.vBCPisCofins));
        w("pAliqPis", ini::TextoDecimal(t.pAliqPis));
        w("pAliqCofins", ini::TextoDecimal(t.pAliqCofins));
        w("vPis", ini::TextoDecimal(t.vPis));
        w("vCofins", ini::TextoDecimal(t.vCofins));
        w("tpRetPisCofins", tpRetPisCofinsToStr(t.tpRetPisCofins));
        w("vRetCP", ini::TextoDecimal(t.vRetCP));
        w("vRetIRRF", ini::TextoDecimal(t.vRetIRRF));
        w("vRetCSLL", ini::TextoDecimal(t.vRetCSLL));
    }
    {
        const TtotTrib& t = v.totTrib;
        const Escrita w{ini, QStringLiteral("totTrib")};
        w("indTotTrib", indTotTribToStr(t.indTotTrib));
        w("pTotTribSN", ini::TextoDecimal(t.pTotTribSN));
        w("vTotTribFed", ini::TextoDecimal(t.vTotTribFed));
        w("vTotTribEst", ini::TextoDecimal(t.vTotTribEst));
        w("vTotTribMun", ini::TextoDecimal(t.vTotTribMun));
        w("pTotTribFed", ini::TextoDecimal(t.pTotTribFed));
        w("pTotTribEst", ini::TextoDecimal(t.pTotTribEst));
        w("pTotTribMun", ini::TextoDecimal(t.pTotTribMun));
    }
    // The tax group of the declaration and that of the note are stored apart, the second for notes
    // alone. The read routes follow the same split, filling FNFSe.IBSCBS in both and
    // infNFSe.IBSCBS on the note route.
    if (TemIBSCBS()) {
        GerarIniIBSCBS(ini, n.IBSCBS);
        if (nfse)
            GerarIniIBSCBSNFSe(ini, n.infNFSe.IBSCBS);
    }
    QString texto = ini.toText();
    // One pass is not enough for longer runs: four CR LF in a row shrink to two, and the next pass
    // makes them one. Each pass shortens the text, so the loop ends.
    while (texto.contains(QLatin1String("\r\n\r\n")))
        texto.replace(QLatin1String("\r\n\r\n"), QLatin1String("\r\n"));
    return texto;
}

// ---- reading ----

namespace {

// Reader bound to one section, the counterpart of Escrita. It holds the INI by reference, so it is
// meant for local use while that object lives.
struct Leitura {
    const IniFile& ini;
    QString secao;
    [[nodiscard]] QString s(const char* chave, const QString& padrao = {}) const
    {
        return ini.readString(secao, QString::fromLatin1(chave), padrao);
    }
    [[nodiscard]] int i(const char* chave, int padrao = 0) const
    {
        return ini.readInteger(secao, QString::fromLatin1(chave), padrao);
    }
    [[nodiscard]] Decimal d(const char* chave) const { return ini::LerDecimal(ini, secao, QString::fromLatin1(chave)); }
    // Date reading for event and deduction documents: a missing, empty or unreadable value becomes
    // the current date and time. Fields that should stay empty or unchanged call DataTolerante
    // directly instead.
    [[nodiscard]] QDateTime data(const char* chave) const
    {
        const QString t = s(chave);
        const QDateTime r = ini::DataTolerante(t);
        return t.isEmpty() || !r.isValid() ? QDateTime::currentDateTime() : r;
    }
};

} // namespace

// Fills one party from its section. The prestador flag enables the CNPJ fallback key, and
// fornecedor skips the municipality and country codes that GerarIni does not write for suppliers.
void TNFSeR_PadraoNacional::LerINIParte(const IniFile& Ini, const QString& secao, TIdentificacao& id, QString& nome,
                                        TEndereco& e, TContato& c, bool prestador, bool fornecedor)
{
    // A missing section leaves the party untouched, which lets provider data copied from the
    // issuer survive. When the section exists, the fields below are assigned even for keys that
    // are absent.
    if (!Ini.sectionExists(secao))
        return;
    bool ok = false;
    const Leitura r{Ini, secao};
    // For the provider, the value of a CNPJ key serves as the default for CNPJCPF; other parties
    // get an empty default.
    const QString cnpj = prestador ? r.s("CNPJ") : QString();
    id.CpfCnpj = r.s("CNPJCPF", cnpj);
    id.InscricaoMunicipal = r.s("InscricaoMunicipal");
    id.Nif = r.s("NIF");
    id.cNaoNIF = StrToNaoNIF(ok, r.s("cNaoNIF", QStringLiteral("0")));
    id.CAEPF = r.s("CAEPF");
    nome = r.s("RazaoSocial");
    // Leaves the supplier's CodigoMunicipio as it was, instead of blanking it from a key that is
    // not expected there.
    if (!fornecedor)
        e.CodigoMunicipio = r.s("CodigoMunicipio");
    e.CEP = r.s("CEP");
    if (!fornecedor)
        e.CodigoPais = r.i("CodigoPais");
    e.xMunicipio = r.s("xMunicipio");
    e.UF = r.s("UF");
    e.Endereco = r.s("Logradouro");
    e.Numero = r.s("Numero");
    e.Complemento = r.s("Complemento");
    e.Bairro = r.s("Bairro");
    c.Telefone = r.s("Telefone");
    c.Email = r.s("Email");
}

// Entry point for loading. No path here returns false, so the result does not tell whether any
// section was found.
bool TNFSeR_PadraoNacional::LerIni()
{
    const IniFile ini = CarregarIni();
    // Must come before the routes below, because Discriminacao, xInfComp and xOutInf are expanded
    // with this marker while they are read.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    FpTipoXML = ini.readString(u"IdentificacaoNFSe", u"TipoXML");
    // The match is exact and case-sensitive. Empty or any other text, such as "RPS" or "nfse",
    // takes the DPS route.
    if (FpTipoXML == u"NFSE")
        LerIniNFSeNacional(ini);
    else
        LerIniDPSNacional(ini);
    return true;
}

// Loads the note's own identification and then copies parts of it to the general fields of FNFSe,
// so code that reads those sees the same number, key and place of incidence.
void TNFSeR_PadraoNacional::LerINIIdentificacaoNFSe(const IniFile& Ini)
{
    if (!Ini.sectionExists(u"IdentificacaoNFSe"))
        return;
    bool ok = false;
    const Leitura r{Ini, QStringLiteral("IdentificacaoNFSe")};
    TinfNFSe& i = FNFSe.infNFSe;
    i.ID = r.s("Id");
    i.xLocEmi = r.s("xLocEmi");
    i.xLocPrestacao = r.s("xLocPrestacao");
    i.nNFSe = r.s("nNFSe");
    i.cLocIncid = r.i("cLocIncid");
    i.xLocIncid = r.s("xLocIncid");
    i.xTribNac = r.s("xTribNac");
    i.xTribMun = r.s("xTribMun");
    i.xNBS = r.s("xNBS");
    i.verAplic = r.s("verAplic");
    i.ambGer = StrToambGer(ok, r.s("ambGer"));
    i.tpEmis = StrTotpEmis(ok, r.s("tpEmis"));
    i.procEmi = StrToprocEmi(ok, r.s("procEmi"));
    i.cStat = r.i("cStat");
    // No current-time fallback here, unlike the event dates.
    i.dhProc = ini::DataTolerante(r.s("dhProc"));
    i.nDFSe = r.s("nDFSe");
    // These copies are taken from the values just read, so they have to follow the assignments
    // above.
    FNFSe.Servico.MunicipioIncidencia = i.cLocIncid;
    FNFSe.Servico.xMunicipioIncidencia = i.xLocIncid;
    FNFSe.Numero = i.nNFSe;
    FNFSe.CodigoVerificacao = i.ID;
}

// Loads the issuer and also uses it as the first version of the provider. LerINIPrestador runs
// later and overrides this copy if its section exists.
void TNFSeR_PadraoNacional::LerINIEmitente(const IniFile& Ini)
{
    if (!Ini.sectionExists(u"Emitente"))
        return;
    const Leitura r{Ini, QStringLiteral("Emitente")};
    TDadosPessoa& e = FNFSe.infNFSe.emit;
    // CNPJCPF is preferred and the CNPJ key is passed as its default.
    e.Identificacao.CpfCnpj = r.s("CNPJCPF", r.s("CNPJ"));
    e.Identificacao.InscricaoMunicipal = r.s("InscricaoMunicipal");
    e.RazaoSocial = r.s("RazaoSocial");
    e.NomeFantasia = r.s("NomeFantasia");
    e.Endereco.Endereco = r.s("Logradouro");
    e.Endereco.Numero = r.s("Numero");
    e.Endereco.Complemento = r.s("Complemento");
    e.Endereco.Bairro = r.s("Bairro");
    e.Endereco.CodigoMunicipio = r.s("CodigoMunicipio");
    e.Endereco.CEP = r.s("CEP");
    QString uf, nome;
    // The city name comes from the municipality code, with a code that is not a number passed as
    // 0. The state is still taken from the UF key below.
    ObterCidadeUF(e.Endereco.CodigoMunicipio.toInt(), uf, nome);
    e.Endereco.xMunicipio = nome;
    e.Endereco.UF = r.s("UF");
    e.Contato.Telefone = r.s("Telefone");
    e.Contato.Email = r.s("Email");
    // Field-by-field copy into the provider. NomeFantasia is not read by LerINIParte, so the
    // issuer's trade name remains even when a Prestador section replaces the rest.
    TDadosPrestador& p = FNFSe.Prestador;
    p.IdentificacaoPrestador.CpfCnpj = e.Identificacao.CpfCnpj;
    p.IdentificacaoPrestador.InscricaoMunicipal = e.Identificacao.InscricaoMunicipal;
    p.RazaoSocial = e.RazaoSocial;
    p.NomeFantasia = e.NomeFantasia;
    p.Endereco.Endereco = e.Endereco.Endereco;
    p.Endereco.Numero = e.Endereco.Numero;
    p.Endereco.Complemento = e.Endereco.Complemento;
    p.Endereco.Bairro = e.Endereco.Bairro;
    p.Endereco.UF = e.Endereco.UF;
    p.Endereco.CEP = e.Endereco.CEP;
    p.Endereco.CodigoMunicipio = e.Endereco.CodigoMunicipio;
    p.Endereco.xMunicipio = e.Endereco.xMunicipio;
    p.Contato.Telefone = e.Contato.Telefone;
    p.Contato.Email = e.Contato.Email;
}

// Loads the note totals into infNFSe.valores, then uses them to fill gaps in the service values.
// Both routes call it; the DPS route simply finds nothing when the section is absent.
void TNFSeR_PadraoNacional::LerINIValoresNFSe(const IniFile& Ini)
{
    if (!Ini.sectionExists(u"ValoresNFSe"))
        return;
    const Leitura r{Ini, QStringLiteral("ValoresNFSe")};
    TValoresNfse& n = FNFSe.infNFSe.valores;
    n.vCalcDR = r.d("vCalcDR");
    n.tpBM = r.s("tpBM");
    // The text is kept as it came, while the enum in tribMun changes only for a non-blank value,
    // so a blank key does not force a conversion result on it.
    if (!n.tpBM.trimmed().isEmpty()) {
        bool ok = false;
        FNFSe.Servico.Valores.tribMun.tpBM = StrTotpBM(ok, n.tpBM);
    }
    n.vCalcBM = r.d("vCalcBM");
    n.BaseCalculo = r.d("vBC");
    n.Aliquota = r.d("pAliqAplic");
    n.ValorIss = r.d("vISSQN");
    n.vTotalRet = r.d("vTotalRet");
    n.ValorLiquidoNfse = r.d("vLiq");
    FNFSe.OutrasInformacoes = comQuebras(r.s("xOutInf"), FpQuebradeLinha);
    TValores& v = FNFSe.Servico.Valores;
    // Fills a total only while it is still zero, so a value already present wins: a ValorIss of 12
    // stays 12 even if vISSQN says 10.
    const auto seZero = [](Decimal& campo, const Decimal& valor) {
        if (campo.isZero())
            campo = valor;
    };
    seZero(v.BaseCalculo, n.BaseCalculo);
    seZero(v.Aliquota, n.Aliquota);
    seZero(v.ValorIss, n.ValorIss);
    seZero(v.ValorIssRetido, n.ValorIss);
    // Starts out as the note's whole retained total; ValoresDerivadosIni later takes the retained
    // ISS out of it.
    seZero(v.RetencoesFederais, n.vTotalRet);
    seZero(v.ValorLiquidoNfse, n.ValorLiquidoNfse);
}

// Loads number, series, dates and issuing data of the declaration. Both routes use it, since
// GerarIni writes this section for notes and RPS alike.
void TNFSeR_PadraoNacional::LerINIIdentificacaoRps(const IniFile& Ini)
{
    if (!Ini.sectionExists(u"IdentificacaoRps"))
        return;
    bool ok = false;
    const Leitura r{Ini, QStringLiteral("IdentificacaoRps")};
    FNFSe.IdentificacaoRps.Numero = r.s("Numero", QStringLiteral("0"));
    FNFSe.IdentificacaoRps.Serie = r.s("Serie", QStringLiteral("0"));
    // DataEmissao wins over DataEmissaoRPS. GerarIni writes the second name, and text from
    // elsewhere may use either.
    QString data = r.s("DataEmissao");
    if (data.isEmpty())
        data = r.s("DataEmissaoRPS");
    // One text sets both issue dates, so they are equal after loading. If neither key has a value,
    // both keep what they had instead of becoming invalid.
    if (!data.isEmpty()) {
        FNFSe.DataEmissao = ini::DataTolerante(data);
        FNFSe.DataEmissaoRps = FNFSe.DataEmissao;
    }
    const QString competencia = r.s("Competencia");
    if (!competencia.isEmpty())
        FNFSe.Competencia = ini::DataTolerante(competencia);
    FNFSe.verAplic = r.s("verAplic", QStringLiteral("ZUDaNFSeX-1.00"));
    FNFSe.tpEmit = StrTotpEmit(ok, r.s("tpEmit", QStringLiteral("1")));
    FNFSe.cLocEmi = r.s("cLocEmi");
    FNFSe.cMotivoEmisTI = StrTocMotivoEmisTI(r.s("cMotivoEmisTI"));
}

// Replacement data; without the section, subst keeps its previous content.
void TNFSeR_PadraoNacional::LerININFSeSubstituicao(const IniFile& Ini)
{
    if (!Ini.sectionExists(u"NFSeSubstituicao"))
        return;
    bool ok = false;
    const Leitura r{Ini, QStringLiteral("NFSeSubstituicao")};
    FNFSe.subst.chSubstda = r.s("chSubstda");
    FNFSe.subst.cMotivo = StrTocMotivo(ok, r.s("cMotivo"));
    FNFSe.subst.xMotivo = r.s("xMotivo");
}

// Reads the provider in two steps, the common party block first and then the tax regime keys of
// the same section.
void TNFSeR_PadraoNacional::LerINIPrestador(const IniFile& Ini)
{
    TDadosPrestador& p = FNFSe.Prestador;
    LerINIParte(Ini, QStringLiteral("Prestador"), p.IdentificacaoPrestador, p.RazaoSocial, p.Endereco, p.Contato, true,
                false);
    // LerINIParte returns silently when the section is missing, so the test is repeated here.
    // Without it the defaults below would overwrite the regime fields although the text says
    // nothing about them.
    if (!Ini.sectionExists(u"Prestador"))
        return;
    bool ok = false;
    const Leitura r{Ini, QStringLiteral("Prestador")};
    FNFSe.OptanteSN = StrToOptanteSN(ok, r.s("opSimpNac", QStringLiteral("2")));
    // An empty or missing key leaves RegimeApuracaoSN as it was, whereas OptanteSN above falls
    // back to a default code.
    if (!r.s("RegimeApuracaoSN").isEmpty())
        FNFSe.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, r.s("RegimeApuracaoSN", QStringLiteral("1")));
    // Three levels of fallback: RegimeEspTrib, then the key Regime, then "0". The provider object
    // does the conversion, as it does on writing.
    FNFSe.RegimeEspecialTributacao =
        FpAOwner.StrToRegimeEspecialTributacao(ok, r.s("RegimeEspTrib", r.s("Regime", QStringLiteral("0"))));
}

// Core service data. MunicipioIncidencia is not touched here, so the value set from the note
// identification stays.
void TNFSeR_PadraoNacional::LerINIServico(const IniFile& Ini)
{
    if (!Ini.sectionExists(u"Servico"))
        return;
    const Leitura r{Ini, QStringLiteral("Servico")};
    TDadosServico& s = FNFSe.Servico;
    s.CodigoMunicipio = r.s("CodigoMunicipio");
    s.CodigoPais = r.i("CodigoPais");
    s.ItemListaServico = r.s("ItemListaServico");
    s.CodigoTributacaoMunicipio = r.s("CodigoTributacaoMunicipio");
    s.Discriminacao = comQuebras(r.s("Discriminacao"), FpQuebradeLinha);
    s.CodigoNBS = r.s("CodigoNBS");
    s.CodigoInterContr = r.s("CodigoInterContr");
}

// Reads the optional service groups. Each block tests its own section, so a missing group keeps
// its fields and does not stop the ones after it.
void TNFSeR_PadraoNacional::LerINIGruposServico(const IniFile& Ini)
{
    bool ok = false;
    TDadosServico& s = FNFSe.Servico;
    if (Ini.sectionExists(u"ComercioExterior")) {
        const Leitura r{Ini, QStringLiteral("ComercioExterior")};
        TComExterior& c = s.comExt;
        c.mdPrestacao = StrTomdPrestacao(ok, r.s("mdPrestacao", QStringLiteral("0")));
        c.vincPrest = StrTovincPrest(ok, r.s("vincPrest", QStringLiteral("0")));
        c.tpMoeda = r.i("tpMoeda");
        c.vServMoeda = r.d("vServMoeda");
        c.mecAFComexP = StrTomecAFComexP(ok, r.s("mecAFComexP", QStringLiteral("00")));
        c.mecAFComexT = StrTomecAFComexT(ok, r.s("mecAFComexT", QStringLiteral("00")));
        c.movTempBens = StrToMovTempBens(ok, r.s("movTempBens", QStringLiteral("00")));
        c.nDI = r.s("nDI");
        c.nRE = r.s("nRE");
        c.mdic = r.i("mdic");
    }
    if (Ini.sectionExists(u"LocacaoSubLocacao")) {
        const Leitura r{Ini, QStringLiteral("LocacaoSubLocacao")};
        s.Locacao.categ = StrTocateg(ok, r.s("categ", QStringLiteral("1")));
        s.Locacao.objeto = StrToobjeto(ok, r.s("objeto", QStringLiteral("1")));
        s.Locacao.extensao = r.s("extensao");
        s.Locacao.nPostes = r.i("nPostes");
    }
    // Takes a reader already bound to the group's section, because the site or event address
    // shares that section with the other keys.
    const auto local = [&](const Leitura& r, TEndereco& e) {
        e.CEP = r.s("CEP");
        e.xMunicipio = r.s("xMunicipio");
        e.UF = r.s("UF");
        e.Endereco = r.s("Logradouro");
        e.Numero = r.s("Numero");
        e.Complemento = r.s("Complemento");
        e.Bairro = r.s("Bairro");
    };
    if (Ini.sectionExists(u"ConstrucaoCivil")) {
        const Leitura r{Ini, QStringLiteral("ConstrucaoCivil")};
        FNFSe.ConstrucaoCivil.CodigoObra = r.s("CodigoObra");
        FNFSe.ConstrucaoCivil.inscImobFisc = r.s("inscImobFisc");
        FNFSe.ConstrucaoCivil.Cib = r.i("Cib");
        local(r, FNFSe.ConstrucaoCivil.Endereco);
    }
    if (Ini.sectionExists(u"Evento")) {
        const Leitura r{Ini, QStringLiteral("Evento")};
        s.Evento.xNome = r.s("xNome");
        s.Evento.dtIni = r.data("dtIni");
        s.Evento.dtFim = r.data("dtFim");
        s.Evento.idAtvEvt = r.s("idAtvEvt");
        local(r, s.Evento.Endereco);
    }
    if (Ini.sectionExists(u"Rodoviaria")) {
        const Leitura r{Ini, QStringLiteral("Rodoviaria")};
        s.ExplRod.categVeic = StrTocategVeic(ok, r.s("categVeic", QStringLiteral("00")));
        s.ExplRod.nEixos = r.i("nEixos");
        s.ExplRod.rodagem = StrTorodagem(ok, r.s("rodagem", QStringLiteral("1")));
        s.ExplRod.sentido = r.s("sentido");
        s.ExplRod.placa = r.s("placa");
        s.ExplRod.codAcessoPed = r.s("codAcessoPed");
        s.ExplRod.codContrato = r.s("codContrato");
    }
    if (Ini.sectionExists(u"InformacoesComplementares")) {
        const Leitura r{Ini, QStringLiteral("InformacoesComplementares")};
        s.infoCompl.idDocTec = r.s("idDocTec");
        s.infoCompl.docRef = r.s("docRef");
        s.infoCompl.xPed = r.s("xPed");
        s.infoCompl.xInfComp = comQuebras(r.s("xInfComp"), FpQuebradeLinha);
    }
    // Counts gItemPed01, gItemPed02 and so on until a section is missing; with 01, 02 and 04
    // present, two items are loaded. New() adds to the list, so items already in it stay in front.
    for (int i = 1;; ++i) {
        const QString secao = QStringLiteral("gItemPed%1").arg(i, 2, 10, QLatin1Char('0'));
        if (!Ini.sectionExists(secao))
            break;
        s.infoCompl.gItemPed.New().xItemPed = Ini.readString(secao, u"xItemPed");
    }
}

// Loads the entered amounts. The totals derived from them are not assigned here, so values filled
// in earlier from ValoresNFSe are not lost.
void TNFSeR_PadraoNacional::LerINIValores(const IniFile& Ini)
{
    if (!Ini.sectionExists(u"Valores"))
        return;
    const Leitura r{Ini, QStringLiteral("Valores")};
    TValores& v = FNFSe.Servico.Valores;
    v.ValorRecebido = r.d("ValorRecebido");
    v.ValorServicos = r.d("ValorServicos");
    v.DescontoIncondicionado = r.d("DescontoIncondicionado");
    v.DescontoCondicionado = r.d("DescontoCondicionado");
    v.AliquotaDeducoes = r.d("AliquotaDeducoes");
    v.ValorDeducoes = r.d("ValorDeducoes");
}

// Appends one deduction document per numbered section, starting at 001 and ending at the first
// gap. A missing supplier section does not end the loop; it just leaves that supplier unfilled.
void TNFSeR_PadraoNacional::LerINIDocumentosDeducoes(const IniFile& Ini)
{
    bool ok = false;
    for (int i = 1;; ++i) {
        const QString secao = QStringLiteral("DocumentosDeducoes%1").arg(i, 3, 10, QLatin1Char('0'));
        if (!Ini.sectionExists(secao))
            break;
        const Leitura r{Ini, secao};
        // The entry is created after the section test, so the end of the sequence does not leave
        // an empty document behind.
        TDocDeducaoCollectionItem& d = FNFSe.Servico.Valores.DocDeducao.New();
        d.chNFSe = r.s("chNFSe");
        d.chNFe = r.s("chNFe");
        d.nDocFisc = r.s("nDocFisc");
        d.nDoc = r.s("nDoc");
        d.tpDedRed = FpAOwner.StrTotpDedRed(ok, r.s("tpDedRed", QStringLiteral("1")));
        d.xDescOutDed = r.s("xDescOutDed");
        d.dtEmiDoc = r.data("dtEmiDoc");
        d.vDedutivelRedutivel = r.d("vDedutivelRedutivel");
        d.vDeducaoReducao = r.d("vDeducaoReducao");
        d.NFSeMun.cMunNFSeMun = r.s("cMunNFSeMun");
        d.NFSeMun.nNFSeMun = r.s("nNFSeMun");
        d.NFSeMun.cVerifNFSeMun = r.s("cVerifNFSeMun");
        d.NFNFS.nNFS = r.s("nNFS");
        d.NFNFS.modNFS = r.s("modNFS");
        d.NFNFS.serieNFS = r.s("serieNFS");
        // Uses the same counter as the document, which pairs the two. The flags mean no CNPJ
        // fallback and no municipality or country code.
        LerINIParte(Ini, QStringLiteral("DocumentosDeducoesFornecedor%1").arg(i, 3, 10, QLatin1Char('0')),
                    d.fornec.Identificacao, d.fornec.RazaoSocial, d.fornec.Endereco, d.fornec.Contato, false, true);
    }
}

// Municipal, federal and total-tax groups, each read only if its section exists. The
// tpRetPisCofins code loaded here steers the retention sum in ValoresDerivadosIni.
void TNFSeR_PadraoNacional::LerINITributos(const IniFile& Ini)
{
    bool ok = false;
    TValores& v = FNFSe.Servico.Valores;
    if (Ini.sectionExists(u"tribMun")) {
        const Leitura r{Ini, QStringLiteral("tribMun")};
        TtribMun& t = v.tribMun;
        t.tribISSQN = StrTotribISSQN(ok, r.s("tribISSQN", QStringLiteral("1")));
        t.cPaisResult = r.i("cPaisResult");
        t.nBM = r.s("nBM");
        t.vRedBCBM = r.d("vRedBCBM");
        t.pRedBCBM = r.d("pRedBCBM");
        t.tpSusp = StrTotpSusp(ok, r.s("tpSusp"));
        t.nProcesso = r.s("nProcesso");
        t.tpImunidade = StrTotpImunidade(ok, r.s("tpImunidade"));
        t.pAliq = r.d("pAliq");
        t.tpRetISSQN = StrTotpRetISSQN(ok, r.s("tpRetISSQN"));
    }
    if (Ini.sectionExists(u"tribFederal")) {
        const Leitura r{Ini, QStringLiteral("tribFederal")};
        TtribFed& t = v.tribFed;
        t.CST = StrToCST(ok, r.s("CST"));
        t.vBCPisCofins = r.d("vBCPisCofins");
        t.pAliqPis = r.d("pAliqPis");
        t.pAliqCofins = r.d("pAliqCofins");
        t.vPis = r.d("vPis");
        t.vCofins = r.d("vCofins");
        t.tpRetPisCofins = StrTotpRetPisCofins(ok, r.s("tpRetPisCofins"));
        t.vRetCP = r.d("vRetCP");
        t.vRetIRRF = r.d("vRetIRRF");
        t.vRetCSLL = r.d("vRetCSLL");
    }
    if (Ini.sectionExists(u"totTrib")) {
        const Leitura r{Ini, QStringLiteral("totTrib")};
        TtotTrib& t = v.totTrib;
        t.indTotTrib = StrToindTotTrib(ok, r.s("indTotTrib", QStringLiteral("1")));
        t.pTotTribSN = r.d("pTotTribSN");
        t.vTotTribFed = r.d("vTotTribFed");
        t.vTotTribEst = r.d("vTotTribEst");
        t.vTotTribMun = r.d("vTotTribMun");
        t.pTotTribFed = r.d("pTotTribFed");
        t.pTotTribEst = r.d("pTotTribEst");
        t.pTotTribMun = r.d("pTotTribMun");
    }
}

// Route for a full note. The order carries meaning: issuer before provider, and all amounts and
// tax codes before the derived values.
void TNFSeR_PadraoNacional::LerIniNFSeNacional(const IniFile& Ini)
{
    FNFSe.tpXML = TtpXML::txmlNFSe;
    LerINIIdentificacaoNFSe(Ini);
    LerINIEmitente(Ini);
    LerINIValoresNFSe(Ini);
    LerINIIdentificacaoRps(Ini);
    LerININFSeSubstituicao(Ini);
    // Has to stay after LerINIEmitente. The other way round, the issuer copy would overwrite what
    // the Prestador section says.
    LerINIPrestador(Ini);
    LerINIParte(Ini, QStringLiteral("Tomador"), FNFSe.Tomador.IdentificacaoTomador, FNFSe.Tomador.RazaoSocial,
                FNFSe.Tomador.Endereco, FNFSe.Tomador.Contato, false, false);
    LerINIParte(Ini, QStringLiteral("Intermediario"), FNFSe.Intermediario.Identificacao, FNFSe.Intermediario.RazaoSocial,
                FNFSe.Intermediario.Endereco, FNFSe.Intermediario.Contato, false, false);
    LerINIServico(Ini);
    LerINIGruposServico(Ini);
    LerINIValores(Ini);
    LerINIDocumentosDeducoes(Ini);
    LerINITributos(Ini);
    LerIniIBSCBSDPS(Ini, FNFSe.IBSCBS);
    LerIniIBSCBSNFSe(Ini, FNFSe.infNFSe.IBSCBS);
    // Last step, because it needs the amounts from LerINIValores, the totals from
    // LerINIValoresNFSe and the retention code from LerINITributos.
    ValoresDerivadosIni();
}

// Route for a declaration. It skips the note identification and issuer sections and does not work
// out derived totals, so those stay as the sections supply them.
void TNFSeR_PadraoNacional::LerIniDPSNacional(const IniFile& Ini)
{
    FNFSe.tpXML = TtpXML::txmlRPS;
    LerINIIdentificacaoRps(Ini);
    LerININFSeSubstituicao(Ini);
    LerINIPrestador(Ini);
    LerINIParte(Ini, QStringLiteral("Tomador"), FNFSe.Tomador.IdentificacaoTomador, FNFSe.Tomador.RazaoSocial,
                FNFSe.Tomador.Endereco, FNFSe.Tomador.Contato, false, false);
    LerINIParte(Ini, QStringLiteral("Intermediario"), FNFSe.Intermediario.Identificacao, FNFSe.Intermediario.RazaoSocial,
                FNFSe.Intermediario.Endereco, FNFSe.Intermediario.Contato, false, false);
    LerINIServico(Ini);
    LerINIGruposServico(Ini);
    LerINIValores(Ini);
    // GerarIni writes no such section for an RPS, but text that has one still gets its totals and
    // OutrasInformacoes loaded.
    LerINIValoresNFSe(Ini);
    LerINIDocumentosDeducoes(Ini);
    LerINITributos(Ini);
    LerIniIBSCBSDPS(Ini, FNFSe.IBSCBS);
}

// Completes the service totals after a note is loaded. It changes RetencoesFederais on each call,
// so it must run once per load.
void TNFSeR_PadraoNacional::ValoresDerivadosIni()
{
    TValores& v = FNFSe.Servico.Valores;
    // Computes only when base, net and total are all zero. One non-zero figure, such as a vBC from
    // ValoresNFSe, means the loaded totals are kept.
    if (v.BaseCalculo.isZero() && v.ValorLiquidoNfse.isZero() && v.ValorTotalNotaFiscal.isZero()) {
        // With services of 1000, deductions of 100 and an unconditional discount of 50, the base
        // is 850. The conditional discount does not reduce it.
        v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
        Decimal r = v.ValorInss + v.ValorIr;
        // Adds to INSS and IR just the contributions the code marks as retained. With INSS 10, IR
        // 5, PIS 2, COFINS 3 and CSLL 1, the COFINS-only case gives 18.
        switch (v.tribFed.tpRetPisCofins) {
        case TtpRetPisCofins::trpiscofinscsllNaoRetido: break;
        case TtpRetPisCofins::trpiscofinsRetidocsllNaoRetido: r += v.ValorPis + v.ValorCofins; break;
        case TtpRetPisCofins::trPisRetidoCofinsCsllNaoRetido: r += v.ValorPis; break;
        case TtpRetPisCofins::trCofinsRetidoPisCsllNaoRetido: r += v.ValorCofins; break;
        case TtpRetPisCofins::trCofinsCsllRetidoPisNaoRetido: r += v.ValorCofins + v.ValorCsll; break;
        case TtpRetPisCofins::trCsllRetidoPisCofinsNaoRetido: r += v.ValorCsll; break;
        case TtpRetPisCofins::trPisCsllRetidoCofinsNaoRetido: r += v.ValorPis + v.ValorCsll; break;
        // Any code not listed counts all three as retained, 21 with the same figures, so a new
        // enum value lands here unless it gets its own case.
        default: r += v.ValorPis + v.ValorCofins + v.ValorCsll; break;
        }
        v.RetencoesFederais = r;
        // Deductions lower the base but not the net value. With services of 1000, federal
        // retentions of 18, retained ISS of 20, no other retentions and discounts of 50 and 10,
        // the net is 902.
        v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido
                             - v.DescontoIncondicionado - v.DescontoCondicionado;
    }
    // Separates the retained ISS from a total loaded through vTotalRet: 150 with 50 of ISS leaves
    // 100. It comes after the net value, which subtracts the two amounts individually.
    v.RetencoesFederais = v.RetencoesFederais - v.ValorIssRetido;
    // The total takes off both discounts but no retention: 1000 less 10 and 50 gives 940. A total
    // that is already set is kept.
    if (v.ValorTotalNotaFiscal.isZero())
        v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

} // namespace kiv::fiscal::nfse
