/*
 * Reads the national NFS-e, or the DPS it is issued from, into the FNFSe record. LerXml prepares
 * the text, parses it and picks the reader by the root; the NFS-e reader stores the issuer and the
 * computed amounts and then hands the embedded DPS to the same LerinfDPS that a bare DPS uses. The
 * DPS readers build on what the note stored: they only complete the provider, and they take the
 * withheld ISS and the calculated deduction from infNFSe.valores, which a bare DPS leaves blank.
 * ValoresDerivados then closes the amounts of an NFS-e. A missing optional group is passed over.
 */
#include "fiscal/nfse/providers/TNFSeR_PadraoNacional.h"

#include "fiscal/base/TTimeZoneConf.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

namespace {

// With soSeVazio a value already in the field wins and the new one only fills a gap. Without it
// the field is always assigned, so an empty text clears it.
void definir(QString& campo, const QString& valor, bool soSeVazio)
{
    if (!soSeVazio || campo.isEmpty())
        campo = valor;
}

} // namespace

bool TNFSeR_PadraoNacional::LerXml()
{
    // Set before any reading, because the text readers replace this mark with a real line break.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    if (Arquivo.isEmpty())
        throw EZUDaException(QStringLiteral("Arquivo xml não carregado."));
    CarregarIniParamsTab(true);
    // Works from the inside out: the text is normalised, then loses its line breaks, then its
    // namespace prefixes. All of it must precede ParsearArquivo, which builds the document the
    // readers walk through.
    Arquivo = RemoverPrefixosNamespacePadrao(RemoverQuebrasLinhaXml(NormatizarXml(Arquivo)));
    ParsearArquivo();
    const XmlNode raiz = FDocument->root();
    if (!raiz)
        throw EZUDaException(QStringLiteral("Arquivo xml vazio."));
    // The kind is the root's: a text that merely mentions "NFSe " is still a DPS.
    const bool nfse = raiz.localName().compare(u"NFSe", Qt::CaseInsensitive) == 0
                      || raiz.childByLocalName(QStringLiteral("infNFSe"));
    tpXML = nfse ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    if (nfse)
        LerXmlNfse(raiz);
    else
        LerXmlDps(raiz);
    // Done for both kinds and only now, since Discriminacao is set by LerCodigoServico deep inside
    // the DPS.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    return true;
}

// The link comes last, when the number and the verification code are already in the record.
void TNFSeR_PadraoNacional::LerXmlNfse(const XmlNode& raiz)
{
    LerinfNFSe(raiz);
    LerCampoLink();
}

void TNFSeR_PadraoNacional::LerXmlDps(const XmlNode& raiz) { LerinfDPS(raiz); }

// ---- the NFS-e ----

void TNFSeR_PadraoNacional::LerinfNFSe(const XmlNode& raiz)
{
    // Accepts infNFSe directly under the root or inside an Nfse wrapper. The order of the calls
    // carries data: LerEmitente and LerValoresNFSe must precede LerDPS, whose readers complete the
    // provider, settle the withheld ISS and may use vCalcDR. ValoresDerivados needs the results of
    // both sides.
    const XmlNode nfse = raiz.childByLocalName(QStringLiteral("Nfse"));
    const XmlNode no = Filho(nfse ? nfse : raiz, "infNFSe");
    if (!no)
        return;
    bool ok = false;
    TinfNFSe& inf = FNFSe.infNFSe;
    // Only the digits of Id are kept, so a letter prefix is dropped. The same digits later become
    // CodigoVerificacao.
    inf.ID = platform::digitsOf(ObterConteudoAtributo(no, QStringLiteral("Id")));
    inf.xLocEmi = Texto(no, "xLocEmi");
    inf.xLocPrestacao = Texto(no, "xLocPrestacao");
    inf.nNFSe = Texto(no, "nNFSe");
    inf.cLocIncid = Int(no, "cLocIncid");
    inf.xLocIncid = Texto(no, "xLocIncid");
    inf.xTribNac = Texto(no, "xTribNac");
    inf.xTribMun = Texto(no, "xTribMun");
    inf.xNBS = Texto(no, "xNBS");
    inf.verAplic = Texto(no, "verAplic");
    inf.ambGer = StrToambGer(ok, Texto(no, "ambGer"));
    inf.tpEmis = StrTotpEmis(ok, Texto(no, "tpEmis"));
    inf.procEmi = StrToprocEmi(ok, Texto(no, "procEmi"));
    inf.cStat = Int(no, "cStat");
    inf.dhProc = Data(no, "dhProc");
    inf.nDFSe = Texto(no, "nDFSe");
    FNFSe.Servico.MunicipioIncidencia = inf.cLocIncid;
    FNFSe.Servico.xMunicipioIncidencia = inf.xLocIncid;
    // Stands only until the DPS is read: LerinfDPS puts dhEmi into DataEmissao. A note without an
    // infDPS keeps dhProc here.
    FNFSe.DataEmissao = inf.dhProc;
    LerEmitente(no);
    LerValoresNFSe(no);
    LerDPS(no);
    FNFSe.Numero = inf.nNFSe;
    FNFSe.CodigoVerificacao = inf.ID;
    ValoresDerivados();
    LerIBSCBSNFSe(Filho(no, "IBSCBS"), inf.IBSCBS);
    // An IBSCBS group that gives no place of its own inherits the note's place of incidence, code
    // and name together.
    if (inf.IBSCBS.cLocalidadeIncid == 0) {
        inf.IBSCBS.cLocalidadeIncid = inf.cLocIncid;
        inf.IBSCBS.xLocalidadeIncid = inf.xLocIncid;
    }
    // Waits until the DPS has been read, because the state number is the first two digits of its
    // cLocEmi: "3550308" gives 35. Placed before LerDPS, the call would get 0.
    inf.dhProc = TTimeZoneConf::NoFusoDaUF(inf.dhProc, platform::intOrZero(FNFSe.cLocEmi.left(2)));
    // The note names the issuing municipality without its state, so the state is borrowed from an
    // address whose municipality has exactly the same name. The addresses are tried in this order
    // and a later match replaces an earlier one; with no match UFLocEmi is left alone.
    for (const TEndereco* e : {&inf.emit.Endereco, &FNFSe.Prestador.Endereco, &FNFSe.Tomador.Endereco,
                               &FNFSe.Intermediario.Endereco})
        if (inf.xLocEmi == e->xMunicipio)
            inf.UFLocEmi = e->UF;
}

void TNFSeR_PadraoNacional::LerDPS(const XmlNode& inf)
{
    if (const XmlNode dps = Filho(inf, "DPS"))
        LerinfDPS(dps);
}

void TNFSeR_PadraoNacional::ValoresDerivados()
{
    // Called for an NFS-e only. Amounts the note already gave are kept, and a zero is what
    // triggers a calculation.
    TValores& v = FNFSe.Servico.Valores;
    if (v.BaseCalculo.isZero())
        v.BaseCalculo = FNFSe.infNFSe.valores.BaseCalculo;
    if (v.RetencoesFederais.isZero()) {
        // Used when the note gives no total of retentions. INSS and IR always count; PIS, COFINS
        // and CSLL count only as far as tpRetPisCofins says they were withheld. With INSS 110.00,
        // IR 15.00, PIS 6.50 and COFINS 30.00, trPisRetidoCofinsCsllNaoRetido gives 131.50. A
        // value without its own case counts all three.
        Decimal r = v.ValorInss + v.ValorIr;
        switch (v.tribFed.tpRetPisCofins) {
        case TtpRetPisCofins::trpiscofinscsllNaoRetido: break;
        case TtpRetPisCofins::trpiscofinsRetidocsllNaoRetido: r += v.ValorPis + v.ValorCofins; break;
        case TtpRetPisCofins::trPisRetidoCofinsCsllNaoRetido: r += v.ValorPis; break;
        case TtpRetPisCofins::trCofinsRetidoPisCsllNaoRetido: r += v.ValorCofins; break;
        case TtpRetPisCofins::trCofinsCsllRetidoPisNaoRetido: r += v.ValorCofins + v.ValorCsll; break;
        case TtpRetPisCofins::trCsllRetidoPisCofinsNaoRetido: r += v.ValorCsll; break;
        case TtpRetPisCofins::trPisCsllRetidoCofinsNaoRetido: r += v.ValorPis + v.ValorCsll; break;
        default: r += v.ValorPis + v.ValorCofins + v.ValorCsll; break;
        }
        v.RetencoesFederais = r;
    }
    if (v.ValorLiquidoNfse.isZero())
        v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido
                             - v.DescontoIncondicionado - v.DescontoCondicionado;
    if (v.ValorTotalNotaFiscal.isZero())
        v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    // RetencoesFederais came in as the note's vTotalRet, so the withheld ISS is taken out to leave
    // the rest. A vTotalRet of 111.50 with 50.00 of withheld ISS leaves 61.50.
    v.RetencoesFederais = v.RetencoesFederais - v.ValorIssRetido;
}

void TNFSeR_PadraoNacional::LerEmitente(const XmlNode& inf)
{
    const XmlNode no = Filho(inf, "emit");
    if (!no)
        return;
    TDadosPessoa& e = FNFSe.infNFSe.emit;
    e.Identificacao.CpfCnpj = ObterCNPJCPF(no);
    e.Identificacao.InscricaoMunicipal = Texto(no, "IM");
    e.RazaoSocial = Texto(no, "xNome");
    e.NomeFantasia = Texto(no, "xFant");
    LerEnderecoEmitente(no);
    e.Contato.Telefone = Texto(no, "fone");
    e.Contato.Email = Texto(no, "email");
    // The issuer's data is copied to the provider before the DPS is read, so LerPrestador
    // afterwards fills only the fields left empty here. The copy must follow LerEnderecoEmitente,
    // or the address would be copied blank.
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

void TNFSeR_PadraoNacional::LerEnderecoEmitente(const XmlNode& emit)
{
    const XmlNode en = Filho(emit, "enderNac");
    if (!en)
        return;
    TEndereco& e = FNFSe.infNFSe.emit.Endereco;
    e.Endereco = Texto(en, "xLgr");
    e.Numero = Texto(en, "nro");
    e.Complemento = Texto(en, "xCpl");
    e.Bairro = Texto(en, "xBairro");
    e.CodigoMunicipio = Texto(en, "cMun");
    e.UF = Texto(en, "UF");
    e.CEP = Texto(en, "CEP");
    // The municipality's name is looked up by its code, not read from the document. The state
    // found with it is used only when the document gives no UF.
    QString uf, nome;
    ObterCidadeUF(platform::intOrZero(e.CodigoMunicipio), uf, nome);
    e.xMunicipio = nome;
    if (e.UF.isEmpty())
        e.UF = uf;
}

void TNFSeR_PadraoNacional::LerValoresNFSe(const XmlNode& inf)
{
    if (const XmlNode no = Filho(inf, "valores")) {
        TValoresNfse& n = FNFSe.infNFSe.valores;
        n.vCalcDR = Dec(no, "vCalcDR");
        n.tpBM = Texto(no, "tpBM");
        n.vCalcBM = Dec(no, "vCalcBM");
        n.BaseCalculo = Dec(no, "vBC");
        n.Aliquota = Dec(no, "pAliqAplic");
        n.ValorIss = Dec(no, "vISSQN");
        n.vTotalRet = Dec(no, "vTotalRet");
        n.ValorLiquidoNfse = Dec(no, "vLiq");
        QString outras = Texto(no, "xOutInf");
        outras.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
        FNFSe.OutrasInformacoes = outras;
        // Starting amounts for the service. ValorIssRetido is provisional: a vISSQN of 50.00 goes
        // into both ISS fields, and LerTributacaoMunicipal later clears the withheld one if the
        // tax was not withheld. RetencoesFederais takes the whole vTotalRet until ValoresDerivados
        // removes the ISS from it.
        TValores& v = FNFSe.Servico.Valores;
        v.BaseCalculo = n.BaseCalculo;
        v.Aliquota = n.Aliquota;
        v.ValorIss = n.ValorIss;
        v.ValorIssRetido = n.ValorIss;
        v.RetencoesFederais = n.vTotalRet;
        v.ValorLiquidoNfse = n.ValorLiquidoNfse;
    }
    // A text directly under infNFSe is the second choice. Both assignments must happen before the
    // DPS is read, since its readers append to OutrasInformacoes and a later assignment would
    // erase their additions.
    if (FNFSe.OutrasInformacoes.isEmpty())
        FNFSe.OutrasInformacoes = Texto(inf, "xOutInf");
}

// ---- the DPS ----

void TNFSeR_PadraoNacional::LerinfDPS(const XmlNode& pai)
{
    const XmlNode no = Filho(pai, "infDPS");
    if (!no)
        return;
    bool ok = false;
    FNFSe.InfID.ID = platform::digitsOf(ObterConteudoAtributo(no, QStringLiteral("Id")));
    FNFSe.DataEmissaoRps = Data(no, "dhEmi");
    FNFSe.DataEmissao = FNFSe.DataEmissaoRps;
    FNFSe.verAplic = Texto(no, "verAplic");
    FNFSe.IdentificacaoRps.Serie = Texto(no, "serie");
    FNFSe.IdentificacaoRps.Numero = Texto(no, "nDPS");
    FNFSe.Competencia = Data(no, "dCompet");
    FNFSe.tpEmit = StrTotpEmit(ok, Texto(no, "tpEmit"));
    FNFSe.cMotivoEmisTI = StrTocMotivoEmisTI(Texto(no, "cMotivoEmisTI"));
    FNFSe.cLocEmi = Texto(no, "cLocEmi");
    // A time written without its offset is the issuing municipality's clock, never the workstation's.
    const int uf = platform::intOrZero(FNFSe.cLocEmi.left(2));
    // Needs cLocEmi, read just above, whose first two digits give the state. DataEmissao was
    // copied before this conversion, so it is copied again to keep the two times equal.
    FNFSe.DataEmissaoRps = TTimeZoneConf::NoFusoDaUF(FNFSe.DataEmissaoRps, uf);
    FNFSe.DataEmissao = FNFSe.DataEmissaoRps;
    FNFSe.Producao = FpAOwner.StrToSimNao(ok, Texto(no, "tpAmb"));
    LerSubstituicao(no);
    LerPrestador(no);
    LerTomador(no);
    LerIntermediario(no);
    LerServico(no);
    LerValores(no);
    LerIBSCBSDPS(Filho(no, "IBSCBS"), FNFSe.IBSCBS);
}

void TNFSeR_PadraoNacional::LerTomador(const XmlNode& inf)
{
    if (const XmlNode t = Filho(inf, "toma")) {
        TDadosTomador& d = FNFSe.Tomador;
        // The first flag is false, so the taker's fields are overwritten even with blanks; the
        // second asks for the municipality's name to be looked up from its code.
        LerParte(t, d.IdentificacaoTomador, d.RazaoSocial, d.Endereco, d.Contato, false, true);
    }
}

void TNFSeR_PadraoNacional::LerIntermediario(const XmlNode& inf)
{
    if (const XmlNode t = Filho(inf, "interm")) {
        TDadosIntermediario& d = FNFSe.Intermediario;
        LerParte(t, d.Identificacao, d.RazaoSocial, d.Endereco, d.Contato, false, true);
    }
}

void TNFSeR_PadraoNacional::LerSubstituicao(const XmlNode& inf)
{
    const XmlNode no = Filho(inf, "subst");
    if (!no)
        return;
    bool ok = false;
    FNFSe.subst.chSubstda = Texto(no, "chSubstda");
    FNFSe.subst.cMotivo = StrTocMotivo(ok, Texto(no, "cMotivo"));
    FNFSe.subst.xMotivo = Texto(no, "xMotivo");
    // Takes characters 24 to 36 of the key, as mid counts from 0. The result is text, so leading
    // zeros stay, and a key of 23 characters or fewer gives an empty number.
    FNFSe.NfseSubstituida = FNFSe.subst.chSubstda.mid(23, 13);
    // Appended, so that the note's own additional text is kept in front of the key.
    FNFSe.OutrasInformacoes += QStringLiteral("\r\nChave da NFSe Substituida: ") + FNFSe.subst.chSubstda;
}

// Common reader for the provider, taker, intermediary and the supplier of a deduction document.
// With prestador true, texts passed through definir only fill gaps, which protects what
// LerEmitente copied from the note; the other parties are overwritten.
void TNFSeR_PadraoNacional::LerParte(const XmlNode& no, TIdentificacao& id, QString& nome, TEndereco& end,
                                     TContato& contato, bool prestador, bool nomeMunicipio)
{
    bool ok = false;
    definir(id.CpfCnpj, ObterCNPJCPF(no), prestador);
    // The foreign number is read only when no CPF or CNPJ is known, and for the provider that
    // includes one already copied from the issuer. The reason for having no NIF is looked for
    // whenever Nif is still empty.
    if (id.CpfCnpj.isEmpty())
        id.Nif = Texto(no, "NIF");
    if (id.Nif.isEmpty())
        id.cNaoNIF = StrToNaoNIF(ok, Texto(no, "cNaoNIF"));
    id.CAEPF = Texto(no, "CAEPF");
    definir(id.InscricaoMunicipal, Texto(no, "IM"), prestador);
    definir(nome, Texto(no, "xNome"), prestador);
    LerEnderecoParte(Filho(no, "end"), end, prestador, nomeMunicipio);
    definir(contato.Telefone, Texto(no, "fone"), prestador);
    definir(contato.Email, Texto(no, "email"), prestador);
}

// National and foreign addresses differ only in the inner group: municipality code and CEP in
// endNac; country, postal code, city and region in endExt. Street, number, complement and district
// come from the outer node for both.
void TNFSeR_PadraoNacional::LerEnderecoParte(const XmlNode& no, TEndereco& e, bool prestador, bool nomeMunicipio)
{
    if (!no)
        return;
    if (const XmlNode nac = Filho(no, "endNac")) {
        definir(e.CodigoMunicipio, Texto(nac, "cMun"), prestador);
        definir(e.CEP, Texto(nac, "CEP"), prestador);
        if (nomeMunicipio) {
            QString uf, nome;
            // Looks up the code that ended up in the record, which for the provider may be the
            // issuer's. The name is always replaced, the state only when empty.
            ObterCidadeUF(platform::intOrZero(e.CodigoMunicipio), uf, nome);
            e.xMunicipio = nome;
            if (e.UF.isEmpty())
                e.UF = uf;
        }
    }
    if (const XmlNode ext = Filho(no, "endExt")) {
        // The country is a number, so definir cannot be used; for the provider 0 plays the part of
        // the empty text.
        if (!prestador || e.CodigoPais == 0)
            e.CodigoPais = SiglaISOToCodPais(Texto(ext, "cPais"));
        definir(e.CEP, Texto(ext, "cEndPost"), prestador);
        definir(e.xMunicipio, Texto(ext, "xCidade"), prestador);
        definir(e.UF, Texto(ext, "xEstProvReg"), prestador);
    }
    definir(e.Endereco, Texto(no, "xLgr"), prestador);
    definir(e.Numero, Texto(no, "nro"), prestador);
    definir(e.Complemento, Texto(no, "xCpl"), prestador);
    definir(e.Bairro, Texto(no, "xBairro"), prestador);
}

// Address of a construction site or an event, with no municipality code to look up. In a national
// address only the CEP is read beside the street fields, and xMunicipio and UF stay as they were;
// endExt supplies those two and replaces the CEP with the foreign postal code.
void TNFSeR_PadraoNacional::LerEnderecoLocal(const XmlNode& no, TEndereco& e)
{
    if (!no)
        return;
    e.CEP = Texto(no, "CEP");
    if (const XmlNode ext = Filho(no, "endExt")) {
        e.CEP = Texto(ext, "cEndPost");
        e.xMunicipio = Texto(ext, "xCidade");
        e.UF = Texto(ext, "xEstProvReg");
    }
    e.Endereco = Texto(no, "xLgr");
    e.Numero = Texto(no, "nro");
    e.Complemento = Texto(no, "xCpl");
    e.Bairro = Texto(no, "xBairro");
}

void TNFSeR_PadraoNacional::LerPrestador(const XmlNode& inf)
{
    const XmlNode no = Filho(inf, "prest");
    if (!no)
        return;
    TDadosPrestador& p = FNFSe.Prestador;
    LerParte(no, p.IdentificacaoPrestador, p.RazaoSocial, p.Endereco, p.Contato, true, true);
    LerRegimeTributacao(no);
}

void TNFSeR_PadraoNacional::LerRegimeTributacao(const XmlNode& prest)
{
    const XmlNode reg = Filho(prest, "regTrib");
    if (!reg)
        return;
    bool ok = false;
    FNFSe.OptanteSN = StrToOptanteSN(ok, Texto(reg, "opSimpNac"));
    FNFSe.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, Texto(reg, "regApTribSN"));
    FNFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(reg, "regEspTrib"));
}

void TNFSeR_PadraoNacional::LerServico(const XmlNode& inf)
{
    const XmlNode no = Filho(inf, "serv");
    if (!no)
        return;
    LerLocalPrestacao(no);
    LerCodigoServico(no);
    LerComercioExterior(no);
    LerLocacaoSublocacao(no);
    LerObra(no);
    LerAtividadeEvento(no);
    LerExploracaoRodoviaria(no);
    LerInformacoesComplementares(no);
}

void TNFSeR_PadraoNacional::LerLocalPrestacao(const XmlNode& serv)
{
    const XmlNode loc = Filho(serv, "locPrest");
    if (!loc)
        return;
    TDadosServico& s = FNFSe.Servico;
    s.CodigoMunicipio = Texto(loc, "cLocPrestacao");
    s.CodigoPais = SiglaISOToCodPais(Texto(loc, "cPaisPrestacao"));
    QString uf, nome;
    // The code is turned into a "name/state" text such as "Curitiba/PR". If cLocPrestacao is
    // missing the lookup runs with code 0.
    ObterCidadeUF(platform::intOrZero(s.CodigoMunicipio), uf, nome);
    s.MunicipioPrestacaoServico = nome + QLatin1Char('/') + uf;
}

void TNFSeR_PadraoNacional::LerCodigoServico(const XmlNode& serv)
{
    const XmlNode c = Filho(serv, "cServ");
    if (!c)
        return;
    TDadosServico& s = FNFSe.Servico;
    s.ItemListaServico = Texto(c, "cTribNac");
    // The description printed on the note is preferred. On a bare DPS xTribNac is empty, so the
    // description is looked up by the service code.
    s.xItemListaServico = !FNFSe.infNFSe.xTribNac.isEmpty() ? FNFSe.infNFSe.xTribNac
                                                            : ObterDescricaoServico(s.ItemListaServico);
    s.CodigoTributacaoMunicipio = Texto(c, "cTribMun");
    QString d = Texto(c, "xDescServ");
    d.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    s.Discriminacao = d;
    s.CodigoNBS = Texto(c, "cNBS");
    s.CodigoInterContr = Texto(c, "cIntContrib");
}

void TNFSeR_PadraoNacional::LerComercioExterior(const XmlNode& serv)
{
    const XmlNode c = Filho(serv, "comExt");
    if (!c)
        return;
    bool ok = false;
    TComExterior& x = FNFSe.Servico.comExt;
    x.mdPrestacao = StrTomdPrestacao(ok, Texto(c, "mdPrestacao"));
    x.vincPrest = StrTovincPrest(ok, Texto(c, "vincPrest"));
    // The numeric codes tpMoeda and mdic are stored as integers and lose leading zeros, while nDI
    // and nRE stay text and keep them.
    x.tpMoeda = Int(c, "tpMoeda");
    x.vServMoeda = Dec(c, "vServMoeda");
    x.mecAFComexP = StrTomecAFComexP(ok, Texto(c, "mecAFComexP"));
    x.mecAFComexT = StrTomecAFComexT(ok, Texto(c, "mecAFComexT"));
    x.movTempBens = StrToMovTempBens(ok, Texto(c, "movTempBens"));
    x.nDI = Texto(c, "nDI");
    x.nRE = Texto(c, "nRE");
    x.mdic = Int(c, "mdic");
}

void TNFSeR_PadraoNacional::LerLocacaoSublocacao(const XmlNode& serv)
{
    const XmlNode l = Filho(serv, "lsadppu");
    if (!l)
        return;
    bool ok = false;
    TLocacao& x = FNFSe.Servico.Locacao;
    x.categ = StrTocateg(ok, Texto(l, "categ"));
    x.objeto = StrToobjeto(ok, Texto(l, "objeto"));
    x.extensao = Texto(l, "extensao");
    x.nPostes = Int(l, "nPostes");
}

void TNFSeR_PadraoNacional::LerObra(const XmlNode& serv)
{
    const XmlNode o = Filho(serv, "obra");
    if (!o)
        return;
    FNFSe.ConstrucaoCivil.CodigoObra = Texto(o, "cObra");
    FNFSe.ConstrucaoCivil.inscImobFisc = Texto(o, "inscImobFisc");
    LerEnderecoLocal(Filho(o, "end"), FNFSe.ConstrucaoCivil.Endereco);
}

void TNFSeR_PadraoNacional::LerAtividadeEvento(const XmlNode& serv)
{
    const XmlNode e = Filho(serv, "atvEvento");
    if (!e)
        return;
    TEvento& x = FNFSe.Servico.Evento;
    x.xNome = Texto(e, "xNome");
    x.dtIni = Data(e, "dtIni");
    x.dtFim = Data(e, "dtFim");
    x.idAtvEvt = Texto(e, "idAtvEvt");
    LerEnderecoLocal(Filho(e, "end"), x.Endereco);
}

void TNFSeR_PadraoNacional::LerExploracaoRodoviaria(const XmlNode& serv)
{
    const XmlNode r = Filho(serv, "explRod");
    if (!r)
        return;
    bool ok = false;
    TExplRod& x = FNFSe.Servico.ExplRod;
    x.categVeic = StrTocategVeic(ok, Texto(r, "categVeic"));
    x.nEixos = Int(r, "nEixos");
    x.rodagem = StrTorodagem(ok, Texto(r, "rodagem"));
    x.sentido = Texto(r, "sentido");
    x.placa = Texto(r, "placa");
    x.codAcessoPed = Texto(r, "codAcessoPed");
    x.codContrato = Texto(r, "codContrato");
}

void TNFSeR_PadraoNacional::LerInformacoesComplementares(const XmlNode& serv)
{
    const XmlNode i = Filho(serv, "infoCompl");
    if (!i)
        return;
    TinfoCompl& x = FNFSe.Servico.infoCompl;
    x.idDocTec = Texto(i, "idDocTec");
    x.docRef = Texto(i, "docRef");
    x.xPed = Texto(i, "xPed");
    LerItensPedido(i);
    QString c = Texto(i, "xInfComp");
    c.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    x.xInfComp = c;
    // Appended after what the note and LerSubstituicao already put there, so a replaced note's key
    // comes before this text. The line break is added even when xInfComp is empty.
    FNFSe.OutrasInformacoes += QStringLiteral("\r\n") + c;
}

// Adds one entry for each xItemPed and ignores other children. The element is itself the value, so
// its content is read directly instead of through Texto, which looks for a named child.
void TNFSeR_PadraoNacional::LerItensPedido(const XmlNode& infoCompl)
{
    if (const XmlNode g = Filho(infoCompl, "gItemPed"))
        for (const XmlNode& x : g.childElements())
            if (x.localName() == u"xItemPed")
                FNFSe.Servico.infoCompl.gItemPed.New().xItemPed = ObterConteudo(x, TZUDaTipoCampo::tcStr).toString();
}

void TNFSeR_PadraoNacional::LerValores(const XmlNode& inf)
{
    const XmlNode no = Filho(inf, "valores");
    if (!no)
        return;
    LerValoresServico(no);
    LerDescontos(no);
    LerDeducaoReducao(no);
    LerTributacao(no);
}

void TNFSeR_PadraoNacional::LerValoresServico(const XmlNode& valores)
{
    if (const XmlNode g = Filho(valores, "vServPrest")) {
        TValores& v = FNFSe.Servico.Valores;
        v.ValorRecebido = Dec(g, "vReceb");
        v.ValorServicos = Dec(g, "vServ");
    }
}

void TNFSeR_PadraoNacional::LerDescontos(const XmlNode& valores)
{
    if (const XmlNode g = Filho(valores, "vDescCondIncond")) {
        TValores& v = FNFSe.Servico.Valores;
        v.DescontoIncondicionado = Dec(g, "vDescIncond");
        v.DescontoCondicionado = Dec(g, "vDescCond");
    }
}

void TNFSeR_PadraoNacional::LerDeducaoReducao(const XmlNode& valores)
{
    const XmlNode g = Filho(valores, "vDedRed");
    if (!g)
        return;
    TValores& v = FNFSe.Servico.Valores;
    v.AliquotaDeducoes = Dec(g, "pDR");
    v.ValorDeducoes = Dec(g, "vDR");
    // A deduction may be declared without an amount, for instance as a percentage; the amount
    // calculated on the note then serves. With pDR 10, no vDR and a vCalcDR of 100.00,
    // ValorDeducoes becomes 100.00. On a bare DPS vCalcDR is zero and nothing changes.
    if (v.ValorDeducoes.isZero() && FNFSe.infNFSe.valores.vCalcDR > Decimal())
        v.ValorDeducoes = FNFSe.infNFSe.valores.vCalcDR;
    LerDocumentosDeducao(Filho(g, "documentos"));
}

void TNFSeR_PadraoNacional::LerTributacao(const XmlNode& valores)
{
    const XmlNode trib = Filho(valores, "trib");
    if (!trib)
        return;
    LerTributacaoMunicipal(trib);
    LerTributacaoFederal(trib);
    LerTotalTributos(trib);
}

void TNFSeR_PadraoNacional::LerTributacaoMunicipal(const XmlNode& trib)
{
    const XmlNode m = Filho(trib, "tribMun");
    if (!m)
        return;
    bool ok = false;
    TValores& v = FNFSe.Servico.Valores;
    TtribMun& t = v.tribMun;
    t.tribISSQN = StrTotribISSQN(ok, Texto(m, "tribISSQN"));
    t.cPaisResult = SiglaISOToCodPais(Texto(m, "cPaisResult"));
    LerBeneficioMunicipal(m);
    LerExigibilidadeSuspensa(m);
    t.tpImunidade = StrTotpImunidade(ok, Texto(m, "tpImunidade"));
    t.tpRetISSQN = StrTotpRetISSQN(ok, Texto(m, "tpRetISSQN"));
    t.pAliq = Dec(m, "pAliq");
    // Every value other than trNaoRetido counts as withheld. The amount is the note's vISSQN, so a
    // bare DPS gets the flag with a zero amount. The other branch has to clear ValorIssRetido,
    // because LerValoresNFSe filled it in advance; ValorIss keeps its amount either way.
    if (t.tpRetISSQN != TtpRetISSQN::trNaoRetido) {
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
        v.ValorIssRetido = FNFSe.infNFSe.valores.ValorIss;
    } else {
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
        v.ValorIssRetido = Decimal();
    }
}

void TNFSeR_PadraoNacional::LerBeneficioMunicipal(const XmlNode& tribMun)
{
    if (const XmlNode b = Filho(tribMun, "BM")) {
        TtribMun& t = FNFSe.Servico.Valores.tribMun;
        t.nBM = Texto(b, "nBM");
        t.vRedBCBM = Dec(b, "vRedBCBM");
        t.pRedBCBM = Dec(b, "pRedBCBM");
    }
}

void TNFSeR_PadraoNacional::LerExigibilidadeSuspensa(const XmlNode& tribMun)
{
    if (const XmlNode s = Filho(tribMun, "exigSusp")) {
        bool ok = false;
        TtribMun& t = FNFSe.Servico.Valores.tribMun;
        t.tpSusp = StrTotpSusp(ok, Texto(s, "tpSusp"));
        t.nProcesso = Texto(s, "nProcesso");
    }
}

void TNFSeR_PadraoNacional::LerTributacaoFederal(const XmlNode& trib)
{
    const XmlNode f = Filho(trib, "tribFed");
    if (!f)
        return;
    TValores& v = FNFSe.Servico.Valores;
    TtribFed& t = v.tribFed;
    LerPisCofins(f);
    t.vRetCP = Dec(f, "vRetCP");
    t.vRetIRRF = Dec(f, "vRetIRRF");
    t.vRetCSLL = Dec(f, "vRetCSLL");
    // The withheld amounts are repeated in the general fields, with vRetCP going to ValorInss.
    // ValoresDerivados reads them from there if it has to add up the retentions itself.
    v.ValorIr = t.vRetIRRF;
    v.ValorCsll = t.vRetCSLL;
    v.ValorInss = t.vRetCP;
}

void TNFSeR_PadraoNacional::LerPisCofins(const XmlNode& tribFed)
{
    const XmlNode p = Filho(tribFed, "piscofins");
    if (!p)
        return;
    bool ok = false;
    TValores& v = FNFSe.Servico.Valores;
    TtribFed& t = v.tribFed;
    t.CST = StrToCST(ok, Texto(p, "CST"));
    t.vBCPisCofins = Dec(p, "vBCPisCofins");
    t.pAliqPis = Dec(p, "pAliqPis");
    t.pAliqCofins = Dec(p, "pAliqCofins");
    t.vPis = Dec(p, "vPis");
    t.vCofins = Dec(p, "vCofins");
    t.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(p, "tpRetPisCofins"));
    // Both amounts are stored whether or not they were withheld; tpRetPisCofins is what tells
    // ValoresDerivados which of them to count as retentions.
    v.ValorPis = t.vPis;
    v.ValorCofins = t.vCofins;
}

void TNFSeR_PadraoNacional::LerTotalTributos(const XmlNode& trib)
{
    const XmlNode t = Filho(trib, "totTrib");
    if (!t)
        return;
    bool ok = false;
    TtotTrib& tt = FNFSe.Servico.Valores.totTrib;
    // The totals may come as amounts, as percentages or as an indicator. All forms are tried, and
    // a reader whose group is missing changes nothing.
    LerValorTotalTributos(t);
    LerPercentualTotalTributos(t);
    // A missing indicator is converted as "1", so StrToindTotTrib does not receive an empty text.
    QString ind = Texto(t, "indTotTrib");
    if (ind.isEmpty())
        ind = QStringLiteral("1");
    tt.indTotTrib = StrToindTotTrib(ok, ind);
    tt.pTotTribSN = Dec(t, "pTotTribSN");
}

void TNFSeR_PadraoNacional::LerValorTotalTributos(const XmlNode& totTrib)
{
    if (const XmlNode g = Filho(totTrib, "vTotTrib")) {
        TtotTrib& tt = FNFSe.Servico.Valores.totTrib;
        tt.vTotTribFed = Dec(g, "vTotTribFed");
        tt.vTotTribEst = Dec(g, "vTotTribEst");
        tt.vTotTribMun = Dec(g, "vTotTribMun");
    }
}

void TNFSeR_PadraoNacional::LerPercentualTotalTributos(const XmlNode& totTrib)
{
    if (const XmlNode g = Filho(totTrib, "pTotTrib")) {
        TtotTrib& tt = FNFSe.Servico.Valores.totTrib;
        tt.pTotTribFed = Dec(g, "pTotTribFed");
        tt.pTotTribEst = Dec(g, "pTotTribEst");
        tt.pTotTribMun = Dec(g, "pTotTribMun");
    }
}

void TNFSeR_PadraoNacional::LerDocumentosDeducao(const XmlNode& documentos)
{
    if (!documentos)
        return;
    bool ok = false;
    // Adds one entry for each docDedRed; other children are skipped before New, so they leave no
    // blank entry. The ways of identifying a document are all tried, and the ones not used stay
    // empty.
    for (const XmlNode& d : documentos.childElements()) {
        if (d.localName() != u"docDedRed")
            continue;
        TDocDeducaoCollectionItem& i = FNFSe.Servico.Valores.DocDeducao.New();
        i.chNFSe = Texto(d, "chNFSe");
        i.chNFe = Texto(d, "chNFe");
        LerNFSeMunicipal(d, i);
        LerNFNFS(d, i);
        i.nDocFisc = Texto(d, "nDocFisc");
        i.nDoc = Texto(d, "nDoc");
        i.tpDedRed = FpAOwner.StrTotpDedRed(ok, Texto(d, "tpDedRed"));
        i.xDescOutDed = Texto(d, "xDescOutDed");
        i.dtEmiDoc = Data(d, "dtEmiDoc");
        i.vDedutivelRedutivel = Dec(d, "vDedutivelRedutivel");
        i.vDeducaoReducao = Dec(d, "vDeducaoReducao");
        LerFornecedorDeducao(d, i);
    }
}

void TNFSeR_PadraoNacional::LerNFSeMunicipal(const XmlNode& docDedRed, TDocDeducaoCollectionItem& i)
{
    if (const XmlNode m = Filho(docDedRed, "NFSeMun")) {
        i.NFSeMun.cMunNFSeMun = Texto(m, "cMunNFSeMun");
        i.NFSeMun.nNFSeMun = Texto(m, "nNFSeMun");
        i.NFSeMun.cVerifNFSeMun = Texto(m, "cVerifNFSeMun");
    }
}

void TNFSeR_PadraoNacional::LerNFNFS(const XmlNode& docDedRed, TDocDeducaoCollectionItem& i)
{
    if (const XmlNode m = Filho(docDedRed, "NFNFS")) {
        i.NFNFS.nNFS = Texto(m, "nNFS");
        i.NFNFS.modNFS = Texto(m, "modNFS");
        i.NFNFS.serieNFS = Texto(m, "serieNFS");
    }
}

void TNFSeR_PadraoNacional::LerFornecedorDeducao(const XmlNode& docDedRed, TDocDeducaoCollectionItem& i)
{
    // The supplier is a fresh entry, so nothing has to be protected from overwriting. No lookup is
    // asked for: a national address keeps its municipality code but gets no name or state.
    if (const XmlNode f = Filho(docDedRed, "fornec"))
        LerParte(f, i.fornec.Identificacao, i.fornec.RazaoSocial, i.fornec.Endereco, i.fornec.Contato, false, false);
}

} // namespace kiv::fiscal::nfse
