/*
 * Writes and reads the SpeedGov form of an NFS-e on top of the ABRASF v1 classes, both as XML and
 * as INI. The writer lets the base build InfRps and Valores and appends its own groups, while
 * Servico is built here in full; constexpr tables of rows give the order, limits and source of
 * each element. The reader runs the base first and then visits the matching groups, so what it
 * finds there replaces what the base stored. Both sides work on the same note object, FNFSe, and
 * the INI methods share one table of keys, so a tag or key changed on one side must change on the
 * other.
 */
#include "fiscal/nfse/providers/speedgov/TNFSeSpeedGov.h"

#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using W = TNFSeW_SpeedGov;
using rps::Digitos;

namespace {

// "0" for a Simples Nacional issuer (MEI or ME/EPP) under the first assessment regime, else the special regime's code.
QString regimeEspecial(W& w)
{
    const TNFSe& n = w.NFSe();
    const bool simples = n.OptanteSN == TOptanteSN::osnOptanteMEI || n.OptanteSN == TOptanteSN::osnOptanteMEEPP;
    // The empty braces mean the enumerator with value zero, so this test depends on the order in
    // which TRegimeApuracaoSN is declared. An issuer outside the Simples Nacional never gets this
    // far, whatever its assessment regime holds.
    if (simples && n.RegimeApuracaoSN == TRegimeApuracaoSN{})
        return QStringLiteral("0");
    return w.Provider().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
}

// Decides whether GerarDestinatarioInfRps writes the address rows. The name of the town or of the
// country is enough; a street or postal code without either leaves the whole address out.
bool temEnderecoDestinatario(W& w)
{
    const TDadosdaPessoa& d = w.NFSe().IBSCBS.dest;
    return !d.ender.DescricaoMunicipio.isEmpty() || !d.xPais.isEmpty();
}

// Decides whether GerarValores writes the PIS/COFINS rows. A CST other than the zero enumerator or
// one positive rate is enough, so a PIS rate of 0.65 with the CST unset still opens them, while a
// base or a retention type alone does not.
bool temPisCofins(W& w)
{
    const TValores& v = w.NFSe().Servico.Valores;
    return v.CSTPis != TCSTPis{} || v.AliquotaPis > Decimal() || v.AliquotaCofins > Decimal();
}

// The PIS/COFINS base when it is positive, else the base of the service. With a service base of
// 1000, an own base of 800 gives 800, and an own base of 0 gives 1000.
Decimal basePisCofins(W& w)
{
    const TValores& v = w.NFSe().Servico.Valores;
    return v.BaseCalculoPisCofins > Decimal() && v.BaseCalculoPisCofins != v.BaseCalculo ? v.BaseCalculoPisCofins : v.BaseCalculo;
}

} // namespace

void TNFSeW_SpeedGov::Configuracao()
{
    TNFSeW_ABRASFv1::Configuracao();
    // Set after the base's configuration so that this choice stands whatever the base selected.
    // GerarServico passes it to FormatarItemServico when it writes ItemListaServico.
    FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
}

// Local date and time followed by the offset of the issuer's state on that date.
// 2025-03-10T14:30:00 has 19 characters, and an offset such as -03:00 brings it to the 25 that the
// DhEmi row asks for. FusoHorario is a callback that may be unset; the text then stays at 19.
QString TNFSeW_SpeedGov::DataEmissaoComFuso()
{
    const QString dh = FNFSe.DataEmissao.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return FusoHorario ? dh + FusoHorario(FNFSe.Prestador.Endereco.UF, FNFSe.DataEmissao) : dh;
}

// The base's InfRps, then the national and IBS/CBS groups, each when the note has its data.
XmlNode TNFSeW_SpeedGov::GerarInfRps()
{
    XmlNode r = TNFSeW_ABRASFv1::GerarInfRps();
    const TDadosdaPessoa& d = FNFSe.IBSCBS.dest;
    // The issuing municipality is the switch for the whole DadosDPS group: with it blank, none of
    // the other DPS fields is written, even if they are filled.
    if (!FNFSe.cLocEmi.trimmed().isEmpty())
        Anexar(r, GerarDadosDPS());
    // One of these four is enough to try the group, but GerarDestinatarioInfRps still returns an
    // empty node when the name is missing. A recipient with only a CNPJ therefore adds no element.
    if (!d.CNPJCPF.trimmed().isEmpty() || !d.xNome.trimmed().isEmpty() || !d.ender.DescricaoMunicipio.trimmed().isEmpty()
        || !d.xPais.trimmed().isEmpty())
        Anexar(r, GerarDestinatarioInfRps());
    if (!FNFSe.IBSCBS.cIndOp.trimmed().isEmpty())
        Anexar(r, GerarControleIBSCBS());
    // The place of incidence, by name or by a positive code, stands for the presence of the
    // calculated IBS/CBS result. Rates and amounts alone do not open the group.
    if (!FNFSe.infNFSe.IBSCBS.xLocalidadeIncid.trimmed().isEmpty() || FNFSe.infNFSe.IBSCBS.cLocalidadeIncid > 0)
        Anexar(r, GerarIBSCBS());
    // 30 December 1899 is day zero of the Delphi date serial, so a date that was stored as zero
    // counts as not filled. The comparison is strict: that day itself is left out.
    if (FNFSe.Competencia.isValid() && FNFSe.Competencia.date() > QDate(1899, 12, 30))
        Anexar(r, AddNode(T::tcDat, QStringLiteral("#30"), QStringLiteral("DataCompetencia"), 1, 10, 0, FNFSe.Competencia, QString()));
    return r;
}

XmlNode TNFSeW_SpeedGov::GerarDadosDPS()
{
    // The rows are written in this order, and each value expression sees the note as n and the
    // writer as w. RegApTribSN has a condition of its own: it goes out only for an ME/EPP issuer,
    // and LerDadosDPS reads it under the same condition. The series and number repeat those of the
    // RPS.
    static constexpr rps::Linha<W> tabela[] = {
        {"TpEmit", T::tcStr, 1, 1, nullptr, 0, "#38", "", KIV_VALOR(tpEmitToStr(n.tpEmit))},
        {"TpAmb", T::tcStr, 1, 1, nullptr, 0, "#38", "", KIV_VALOR(ZUDaTipoAmbienteToStr(w.Ambiente))},
        {"DhEmi", T::tcStr, 25, 25, nullptr, 0, "#38", "Data de emissão", KIV_VALOR(w.DataEmissaoComFuso())},
        {"VerAplic", T::tcStr, 1, 20, nullptr, 0, "#38", "", KIV_VALOR(n.verAplic)},
        {"CLocEmi", T::tcStr, 7, 7, nullptr, 0, "#38", "", KIV_VALOR(n.cLocEmi)},
        {"CLocPrestacao", T::tcStr, 7, 7, nullptr, 0, "#38", "", KIV_VALOR(n.Servico.CodigoMunicipio)},
        {"CTribNac", T::tcStr, 6, 6, nullptr, 0, "#38", "", KIV_VALOR(n.Servico.CodigoServicoNacional)},
        {"TribIssqn", T::tcStr, 1, 1, nullptr, 0, "#38", "", KIV_VALOR(tribISSQNToStr(n.Servico.Valores.tribMun.tribISSQN))},
        {"TpRetIssqn", T::tcStr, 2, 2, nullptr, 0, "#38", "", KIV_VALOR(tpRetISSQNToStr(n.Servico.Valores.tribMun.tpRetISSQN))},
        {"OpSimpNac", T::tcStr, 1, 1, nullptr, 0, "#38", "Indicador do Optante pelo Simples Nacional",
         KIV_VALOR(OptanteSNToStr(n.OptanteSN))},
        {"RegEspTrib", T::tcStr, 1, 10, nullptr, 0, "#38", "Regime Especial de Tributação do ISSQN", KIV_VALOR(regimeEspecial(w))},
        {.tag = "RegApTribSN", .tipo = T::tcStr, .min = 1, .max = 1, .id = "#38",
         .valor = KIV_VALOR(RegimeApuracaoSNToStr(n.RegimeApuracaoSN)),
         .quando = [](W& w) { return w.NFSe().OptanteSN == TOptanteSN::osnOptanteMEEPP; }},
        {"serie", T::tcStr, 1, 5, nullptr, 0, "#38", "", KIV_VALOR(n.IdentificacaoRps.Serie)},
        {"nDPS", T::tcStr, 1, 15, nullptr, 0, "#38", "", KIV_VALOR(n.IdentificacaoRps.Numero)},
        {"dCompet", T::tcDat, 10, 10, nullptr, 0, "#1", "", KIV_VALOR(n.Competencia)},
    };
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("DadosDPS")), tabela);
}

// Nothing without the recipient's name.
XmlNode TNFSeW_SpeedGov::GerarDestinatarioInfRps()
{
    if (FNFSe.IBSCBS.dest.xNome.isEmpty())
        return {};
#define KIV_D(...) KIV_VALOR(n.IBSCBS.dest.__VA_ARGS__)
    // The recipient is split into three tables because only the address in the middle is
    // conditional. The name comes before it and the contact after it, with or without an address.
    static constexpr rps::Linha<W> nome[] = {
        {"CnpjCpf", T::tcStr, 11, 14, nullptr, 0, "#38", "", KIV_D(CNPJCPF)},
        {"Nome", T::tcStr, 1, 300, nullptr, 1, "#38", "", KIV_D(xNome)},
    };
    // The municipality and country codes are numbers in the note, so a zero becomes the text 0 and
    // not an empty value. LerDestinatarioInfNfse turns it back into zero.
    static constexpr rps::Linha<W> endereco[] = {
        {"Logradouro", T::tcStr, 1, 255, nullptr, 1, "#38", "", KIV_D(ender.xLgr)},
        {"Numero", T::tcStr, 1, 60, nullptr, 1, "#38", "", KIV_D(ender.nro)},
        {"Complemento", T::tcStr, 1, 156, nullptr, 0, "#38", "", KIV_D(ender.xCpl)},
        {"Bairro", T::tcStr, 1, 60, nullptr, 1, "#38", "", KIV_D(ender.xBairro)},
        {"Cidade", T::tcStr, 1, 60, nullptr, 1, "#38", "", KIV_D(ender.DescricaoMunicipio)},
        {"UF", T::tcStr, 1, 60, nullptr, 1, "#38", "", KIV_D(ender.UF)},
        {"CEP", T::tcStr, 1, 60, nullptr, 1, "#38", "", KIV_D(ender.endNac.CEP)},
        {"CodMunicipio", T::tcStr, 1, 60, nullptr, 1, "#38", "", KIV_VALOR(QString::number(n.IBSCBS.dest.ender.endNac.cMun))},
        {"CodPais", T::tcStr, 1, 60, nullptr, 1, "#38", "", KIV_VALOR(QString::number(n.IBSCBS.dest.ender.endExt.cPais))},
    };
    static constexpr rps::Linha<W> contato[] = {
        {"Email", T::tcStr, 1, 80, nullptr, 0, "#38", "", KIV_D(email)},
        {"Telefone", T::tcStr, 6, 20, nullptr, 0, "#38", "", KIV_D(fone)},
    };
#undef KIV_D
    XmlNode r = CreateElement(QStringLiteral("Destinatario"));
    rps::Escrever<W>(*this, r, nome);
    if (temEnderecoDestinatario(*this))
        rps::Escrever<W>(*this, r, endereco);
    rps::Escrever<W>(*this, r, contato);
    return r;
}


XmlNode TNFSeW_SpeedGov::GerarControleIBSCBS()
{
    // TpOper and IndDest take their occurrence from members of the writer, so configuration can
    // change it without touching this table; the other rows have it fixed here. CST and cClassTrib
    // come from the nested gIBSCBS group of the note, not from its top level.
    static constexpr rps::Linha<W> tabela[] = {
        {"FinNFSe", T::tcStr, 1, 1, nullptr, 1, "#1", "", KIV_VALOR(finNFSeToStr(n.IBSCBS.finNFSe))},
        {"IndFinal", T::tcStr, 1, 1, nullptr, 1, "#1", "", KIV_VALOR(indFinalToStr(n.IBSCBS.indFinal))},
        {"TpOper", T::tcStr, 1, 1, &W::NrOcorrtpOper, 0, "#1", "", KIV_VALOR(tpOperGovNFSeToStr(n.IBSCBS.tpOper))},
        {"TpEnteGov", T::tcStr, 1, 1, nullptr, 0, "#1", "", KIV_VALOR(TpEnteGovToStr(n.IBSCBS.tpEnteGov))},
        {"IndDest", T::tcStr, 1, 1, &W::NrOcorrindDest, 0, "#1", "", KIV_VALOR(indDestToStr(n.IBSCBS.indDest))},
        {"CIndOp", T::tcStr, 6, 6, nullptr, 1, "#1", "", KIV_VALOR(n.IBSCBS.cIndOp)},
        {"CST", T::tcStr, 3, 3, nullptr, 0, "#1", "", KIV_VALOR(CSTIBSCBSToStr(n.IBSCBS.valores.trib.gIBSCBS.CST))},
        {"cClassTrib", T::tcStr, 6, 6, nullptr, 0, "#1", "", KIV_VALOR(n.IBSCBS.valores.trib.gIBSCBS.cClassTrib)},
    };
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("ControleIBSCBS")), tabela);
}

XmlNode TNFSeW_SpeedGov::GerarIBSCBS()
{
// Two sources feed this group. KIV_R takes the values held in the note's IBSCBS, and KIV_N takes
// the result held under infNFSe; LerIBSCBS keeps the same split through its two references.
#define KIV_R(...) KIV_VALOR(n.IBSCBS.valores.__VA_ARGS__)
#define KIV_N(...) KIV_VALOR(n.infNFSe.IBSCBS.__VA_ARGS__)
// Shortens the decimal rows, which differ only in tag, id, maximum size and value. All three
// macros are undefined after the table so that they do not leak into the rest of the unit.
#define KIV_L(tag, id, max, valor) {tag, T::tcDe2, 1, max, nullptr, 0, id, "", valor}
    // IBSValorTotal is not a field of the note but the sum of the state and municipal amounts:
    // 10.00 and 2.50 give 12.50. LocalidadeIncidenciaCod turns a code of zero or less into an
    // empty text, so that no 0 is given as a municipality when the group was opened by the name
    // alone.
    static constexpr rps::Linha<W> tabela[] = {
        {"IBSCBSBaseCalculo", T::tcDe2, 1, 15, nullptr, 0, "#24", "Valor da Base de Cálculo do ISSQN", KIV_N(valores.vBC)},
        KIV_L("IBSUFAliquota", "#29", 5, KIV_R(IbsEstadual)),
        KIV_L("IBSMunAliquota", "#29", 5, KIV_R(IbsMunicipal)),
        KIV_L("CBSAliquota", "#29", 5, KIV_R(Cbs)),
        KIV_L("IBSUFValor", "#29", 15, KIV_R(ValorIbsEstadual)),
        KIV_L("IBSMunValor", "#29", 15, KIV_R(ValorIbsMunicipal)),
        KIV_L("CBSValor", "#29", 15, KIV_R(ValorCbs)),
        KIV_L("IBSUFPercReducao", "#29", 15, KIV_N(valores.uf.pRedAliqUF)),
        KIV_L("IBSMunPercReducao", "#29", 15, KIV_N(valores.mun.pRedAliqMun)),
        KIV_L("CBSPercReducao", "#29", 15, KIV_N(valores.fed.pRedAliqCBS)),
        KIV_L("IBSUFAliquotaEfetiva", "#29", 15, KIV_N(valores.uf.pAliqEfetUF)),
        KIV_L("IBSMunAliquotaEfetiva", "#29", 15, KIV_N(valores.mun.pAliqEfetMun)),
        KIV_L("CBSAliquotaEfetiva", "#29", 15, KIV_N(valores.fed.pAliqEfetCBS)),
        KIV_L("IBSUFPercDiferimento", "#1", 15, KIV_R(trib.gIBSCBS.gDif.pDifUF)),
        KIV_L("IBSMunPercDiferimento", "#1", 15, KIV_R(trib.gIBSCBS.gDif.pDifMun)),
        KIV_L("CBSPercDiferimento", "#1", 15, KIV_R(trib.gIBSCBS.gDif.pDifCBS)),
        KIV_L("IBSUFValorDiferido", "#1", 15, KIV_N(totCIBS.gIBS.gIBSUFTot.vDifUF)),
        KIV_L("IBSMunValorDiferido", "#1", 15, KIV_N(totCIBS.gIBS.gIBSMunTot.vDifMun)),
        KIV_L("CBSValorDiferido", "#1", 15, KIV_N(totCIBS.gCBS.vDifCBS)),
        KIV_L("IBSCreditoPresumidoAliq", "#1", 15, KIV_N(totCIBS.gIBS.gIBSCredPres.pCredPresIBS)),
        KIV_L("IBSCreditoPresumidoValor", "#1", 15, KIV_N(totCIBS.gIBS.gIBSCredPres.vCredPresIBS)),
        KIV_L("CBSCreditoPresumidoAliq", "#1", 15, KIV_N(totCIBS.gCBS.gCBSCredPres.pCredPresCBS)),
        KIV_L("CBSCreditoPresumidoValor", "#1", 15, KIV_N(totCIBS.gCBS.gCBSCredPres.vCredPresCBS)),
        KIV_L("IBSValorTotal", "#29", 15, KIV_VALOR(n.IBSCBS.valores.ValorIbsEstadual + n.IBSCBS.valores.ValorIbsMunicipal)),
        KIV_L("ValorTotalComTributos", "#29", 15, KIV_VALOR(n.Servico.Valores.ValorTotalNotaFiscal)),
        {"LocalidadeIncidenciaCod", T::tcStr, 1, 7, nullptr, 0, "#29", "",
         KIV_VALOR(n.infNFSe.IBSCBS.cLocalidadeIncid > 0 ? QString::number(n.infNFSe.IBSCBS.cLocalidadeIncid) : QString())},
        {"LocalidadeIncidenciaNome", T::tcStr, 1, 100, nullptr, 0, "#29", "", KIV_N(xLocalidadeIncid)},
        KIV_L("PercRedutorCompraGov", "#29", 15, KIV_N(pRedutor)),
    };
#undef KIV_L
#undef KIV_N
#undef KIV_R
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("IBSCBS")), tabela);
}

// The base's service elements without its complementary information and item list, and the national codes.
XmlNode TNFSeW_SpeedGov::GerarServico()
{
    // The base's GerarServico is not called, so an element added there does not show up here by
    // itself. A row with only a grupo inserts the node built by that method at its place in the
    // order: the values come first, and the municipality of the service follows the description.
    // TextoMarcado is applied to Discriminacao but not to xDescServ.
    static constexpr rps::Linha<W> tabela[] = {
        {.grupo = &W::GerarValores},
        {"ItemListaServico", T::tcStr, 1, 5, &W::NrOcorrItemListaServico, 0, "#29", "Código do Item da Lista Prestação de Serviços",
         KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
        {"CodigoCnae", T::tcStr, 1, 7, &W::NrOcorrCodigoCnae, 0, "#30", "Classificação Nacional de Atividades Econômicas",
         KIV_VALOR(Digitos(n.Servico.CodigoCnae))},
        {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, &W::NrOcorrCodTribMun, 0, "#31",
         "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
        {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#32", "Discriminação do Serviço",
         KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
        {.grupo = &W::GerarCodigoMunicipioServico},
        {"cNBS", T::tcStr, 1, 9, nullptr, 0, "#31", "", KIV_VALOR(n.Servico.CodigoNBS)},
        {"xDescServ", T::tcStr, 1, 2000, nullptr, 0, "#31", "", KIV_VALOR(n.Servico.Descricao)},
        {"cIntContrib", T::tcStr, 1, 2000, nullptr, 0, "#31", "", KIV_VALOR(n.Servico.CodigoInterContr)},
    };
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("Servico")), tabela);
}

// The base's values, then PIS/COFINS when the note has them, and the three tax totals always.
XmlNode TNFSeW_SpeedGov::GerarValores()
{
    // The base's node is extended, not rebuilt, so the rows below come after everything the base
    // wrote in Valores.
    XmlNode r = TNFSeW_ABRASFv1::GerarValores();
#define KIV_V(...) KIV_VALOR(n.Servico.Valores.__VA_ARGS__)
    static constexpr rps::Linha<W> pisCofins[] = {
        {"CSTPisCofins", T::tcStr, 2, 2, nullptr, 0, "#28", "", KIV_VALOR(CSTToStr(n.Servico.Valores.tribFed.CST))},
        {"BaseCalculoPisCofins", T::tcDe2, 1, 15, nullptr, 0, "#28", "", KIV_VALOR(basePisCofins(w))},
        {"TipoRetencaoPisCofins", T::tcInt, 1, 1, nullptr, 0, "#28", "", KIV_VALOR(int(n.Servico.Valores.tpRetPisCofins))},
        {"AliqPis", T::tcDe4, 1, 5, nullptr, 0, "#28", "", KIV_V(AliquotaPis)},
        {"AliqCofins", T::tcDe4, 1, 5, nullptr, 0, "#28", "", KIV_V(AliquotaCofins)},
    };
    // The totals carry the amounts of CBS, state IBS and municipal IBS, not their rates. They are
    // taken from the note's IBSCBS values, the same amounts that GerarIBSCBS writes as CBSValor,
    // IBSUFValor and IBSMunValor.
    static constexpr rps::Linha<W> totais[] = {
        {"pTotTribFed", T::tcDe2, 1, 15, nullptr, 0, "#28", "", KIV_VALOR(n.IBSCBS.valores.ValorCbs)},
        {"pTotTribEst", T::tcDe2, 1, 15, nullptr, 0, "#28", "", KIV_VALOR(n.IBSCBS.valores.ValorIbsEstadual)},
        {"pTotTribMun", T::tcDe2, 1, 15, nullptr, 0, "#28", "", KIV_VALOR(n.IBSCBS.valores.ValorIbsMunicipal)},
    };
#undef KIV_V
    if (temPisCofins(*this))
        rps::Escrever<W>(*this, r, pisCofins);
    rps::Escrever<W>(*this, r, totais);
    return r;
}

// ---- the INI form ----

namespace {

// Section name shared by the INI writer and reader below; a different text would make the reader
// skip the section in INI files already saved.
const QString kValoresIBSCBS = QStringLiteral("IBSCBSValores");

// Ties an INI key to a member of Tvalorestrib through a member pointer, so one table serves the
// presence test, the writing and the reading.
struct ValorIBSCBS {
    const char16_t* chave;
    Decimal Tvalorestrib::*campo;
};
// A new row takes effect in both directions at once. It also joins the test in
// GerarIniValoresIBSCBS, where a positive value in it is enough to create the section.
constexpr ValorIBSCBS kValoresIni[] = {
    {u"IbsMunicipal", &Tvalorestrib::IbsMunicipal}, {u"ValorIbsMunicipal", &Tvalorestrib::ValorIbsMunicipal},
    {u"IbsEstadual", &Tvalorestrib::IbsEstadual},   {u"ValorIbsEstadual", &Tvalorestrib::ValorIbsEstadual},
    {u"Cbs", &Tvalorestrib::Cbs},                   {u"ValorCbs", &Tvalorestrib::ValorCbs},
};

} // namespace

void TNFSeW_SpeedGov::GerarIniValoresIBSCBS(platform::IniFile& Ini, const Tvalorestrib& valores)
{
    bool algum = false;
    for (const ValorIBSCBS& v : kValoresIni)
        algum = algum || valores.*v.campo > Decimal();
    // All or nothing: one positive value writes all six keys, zeros included, and otherwise the
    // section is not created here. With only Cbs at 0.90, the other five keys are still written as
    // zero, so the reader finds a complete section.
    if (algum)
        for (const ValorIBSCBS& v : kValoresIni)
            Ini.writeString(kValoresIBSCBS, QStringView(v.chave), ini::TextoDecimal(valores.*v.campo));
    TNFSeW_ABRASFv1::GerarIniValoresIBSCBS(Ini, valores);
}

// Adds two keys to the section the base has written. They go out even when empty, and
// LerINIIdentificacaoNFSe reads them back under the same names.
void TNFSeW_SpeedGov::GerarINIIdentificacaoNFSe(platform::IniFile& Ini)
{
    TNFSeW_ABRASFv1::GerarINIIdentificacaoNFSe(Ini);
    Ini.writeString(u"IdentificacaoNFSe", u"cLocEmi", FNFSe.cLocEmi);
    Ini.writeString(u"IdentificacaoNFSe", u"verAplic", FNFSe.verAplic);
}

void TNFSeW_SpeedGov::GerarINIValores(platform::IniFile& Ini)
{
    TNFSeW_ABRASFv1::GerarINIValores(Ini);
    Ini.writeString(u"Valores", u"tribISSQN", tribISSQNToStr(FNFSe.Servico.Valores.tribMun.tribISSQN));
}

void TNFSeR_SpeedGov::LerIniValoresIBSCBS(const platform::IniFile& Ini, Tvalorestrib& valores)
{
    // Without the section the six values stay as they were. With it, each one is replaced, which
    // fits a writer that puts out either all the keys or none.
    if (Ini.sectionExists(kValoresIBSCBS))
        for (const ValorIBSCBS& v : kValoresIni)
            valores.*v.campo = ini::LerDecimal(Ini, kValoresIBSCBS, QStringView(v.chave));
    TNFSeR_ABRASFv1::LerIniValoresIBSCBS(Ini, valores);
}

// Hands the note's own IBS/CBS values to LerIniValoresIBSCBS, which takes its target as a
// parameter and does not pick it itself.
void TNFSeR_SpeedGov::LerINIExtra14(const platform::IniFile& Ini) { LerIniValoresIBSCBS(Ini, FNFSe.IBSCBS.valores); }

void TNFSeR_SpeedGov::LerINIIdentificacaoNFSe(const platform::IniFile& Ini)
{
    TNFSeR_ABRASFv1::LerINIIdentificacaoNFSe(Ini);
    FNFSe.cLocEmi = Ini.readString(u"IdentificacaoNFSe", u"cLocEmi");
    FNFSe.verAplic = Ini.readString(u"IdentificacaoNFSe", u"verAplic");
}

void TNFSeR_SpeedGov::LerINIValores(const platform::IniFile& Ini)
{
    TNFSeR_ABRASFv1::LerINIValores(Ini);
    // The base has already run at this point; without the section, what it left in the note is
    // kept.
    if (!Ini.sectionExists(u"Valores"))
        return;
    // The converters require this flag, but its result is not looked at: for an unknown code the
    // field takes whatever the converter returns.
    bool ok = false;
    TValores& v = FNFSe.Servico.Valores;
    // Assigned whenever the section exists, unlike the codes below, which change the note only
    // when their key holds text. basePisCofins treats a zero here as a reason to use the base of
    // the service.
    v.BaseCalculoPisCofins = ini::DecimalTolerante(Ini.readString(u"Valores", u"BaseCalculoPisCofins"));
    if (const QString c = Ini.readString(u"Valores", u"CSTPis"); !c.isEmpty())
        v.CSTPis = StrToNFSeCSTPis(ok, c);
    if (const QString t = Ini.readString(u"Valores", u"tpRetPisCofins"); !t.isEmpty())
        v.tpRetPisCofins = StrTotpRetPisCofins(ok, t);
    if (const QString t = Ini.readString(u"Valores", u"tribISSQN"); !t.isEmpty())
        v.tribMun.tribISSQN = StrTotribISSQN(ok, t);
}

// ---- the reader ----

void TNFSeR_SpeedGov::LerInfNfse(const XmlNode& no)
{
    TNFSeR_ABRASFv1::LerInfNfse(no);
    // The base is given the outer node, while the SpeedGov groups sit inside InfNfse, so it is
    // looked up again here. If it is missing, only the base's reading counts.
    const XmlNode inf = Filho(no, "InfNfse");
    if (!inf)
        return;
    if (const XmlNode g = Filho(inf, "DadosDPS"))
        LerDadosDPS(g);
    if (const XmlNode g = Filho(inf, "Destinatario"))
        LerDestinatarioInfNfse(g);
    if (const XmlNode g = Filho(inf, "ControleIBSCBS"))
        LerControleIBSCBS(g);
    // Read last, so its base of calculation and total amount prevail over those the base class
    // took from the ordinary values.
    if (const XmlNode g = Filho(inf, "IBSCBS"))
        LerIBSCBS(g);
}

void TNFSeR_SpeedGov::LerDadosDPS(const XmlNode& g)
{
    bool ok = false;
    TNFSe& n = FNFSe;
    n.tpEmit = StrTotpEmit(ok, Texto(g, "TpEmit"));
    // The time of DhEmi goes to the RPS date, not to the NFS-e's own DataEmissao. Qt's ISO format
    // accepts the text with or without an offset; an empty or malformed one gives an invalid date.
    n.DataEmissaoRps = QDateTime::fromString(Texto(g, "DhEmi"), Qt::ISODate);
    n.verAplic = Texto(g, "VerAplic");
    n.cLocEmi = Texto(g, "CLocEmi");
    n.Servico.CodigoMunicipio = Texto(g, "CLocPrestacao");
    n.Servico.CodigoServicoNacional = Texto(g, "CTribNac");
    n.Servico.Valores.tribMun.tribISSQN = StrTotribISSQN(ok, Texto(g, "TribIssqn"));
    n.Servico.Valores.tribMun.tpRetISSQN = StrTotpRetISSQN(ok, Texto(g, "TpRetIssqn"));
    n.OptanteSN = StrToOptanteSN(ok, Texto(g, "OpSimpNac"));
    n.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(g, "RegEspTrib"));
    // Depends on OptanteSN having been read just above. For other issuers the writer leaves the
    // tag out, so the regime in the note is not touched.
    if (n.OptanteSN == TOptanteSN::osnOptanteMEEPP)
        n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, Texto(g, "RegApTribSN"));
    // The series, the number and the competence replace the note's values only when the group
    // brings them, because the base may already have filled them from the ordinary RPS
    // identification.
    if (const QString s = Texto(g, "serie"); !s.isEmpty())
        n.IdentificacaoRps.Serie = s;
    if (const QString s = Texto(g, "nDPS"); !s.isEmpty())
        n.IdentificacaoRps.Numero = s;
    if (const QDateTime d = Data(g, "dCompet"); d.isValid())
        n.Competencia = d;
}

void TNFSeR_SpeedGov::LerDestinatarioInfNfse(const XmlNode& g)
{
    // The fields are assigned without a presence test, so a tag missing from the group also
    // replaces what the note held. LerInfNfse calls this only when the group exists, which
    // protects a note whose reply has no recipient.
    TDadosdaPessoa& d = FNFSe.IBSCBS.dest;
    d.CNPJCPF = Texto(g, "CnpjCpf");
    d.xNome = Texto(g, "Nome");
    d.ender.xLgr = Texto(g, "Logradouro");
    d.ender.nro = Texto(g, "Numero");
    d.ender.xCpl = Texto(g, "Complemento");
    d.ender.xBairro = Texto(g, "Bairro");
    d.ender.DescricaoMunicipio = Texto(g, "Cidade");
    d.ender.UF = Texto(g, "UF");
    d.ender.endNac.CEP = Texto(g, "CEP");
    d.ender.endNac.cMun = Int(g, "CodMunicipio");
    d.ender.endExt.cPais = Int(g, "CodPais");
    d.email = Texto(g, "Email");
    d.fone = Texto(g, "Telefone");
}

void TNFSeR_SpeedGov::LerControleIBSCBS(const XmlNode& g)
{
    TIBSCBSDPS& i = FNFSe.IBSCBS;
    // Each code only when the group holds it: an absent one leaves the note's value.
    const auto ler = [&](const char* nome, auto& campo, auto conversao) {
        if (const QString t = Texto(g, nome); !t.isEmpty())
            campo = conversao(t);
    };
    // Each call pairs a tag with its field and the function that converts the text, so a new code
    // needs only one more line.
    ler("FinNFSe", i.finNFSe, &StrTofinNFSe);
    ler("IndFinal", i.indFinal, &StrToindFinal);
    ler("TpOper", i.tpOper, &StrTotpOperGovNFSe);
    ler("TpEnteGov", i.tpEnteGov, &StrToTpEnteGov);
    ler("IndDest", i.indDest, &StrToindDest);
    ler("CST", i.valores.trib.gIBSCBS.CST, &StrToCSTIBSCBS);
    // These two are plain texts and skip the test made by ler: if the tag is absent, the earlier
    // value is not kept.
    i.cIndOp = Texto(g, "CIndOp");
    i.valores.trib.gIBSCBS.cClassTrib = Texto(g, "cClassTrib");
}

void TNFSeR_SpeedGov::LerIBSCBS(const XmlNode& g)
{
    // v receives the rates and amounts of the note's IBSCBS, and nv the reductions and effective
    // rates of the result under infNFSe. Both are references into FNFSe, so each assignment
    // changes the note at once.
    Tvalorestrib& v = FNFSe.IBSCBS.valores;
    TvaloresIBSCBS& nv = FNFSe.infNFSe.IBSCBS.valores;
    // The group's base and its total go to the values of the service, where basePisCofins and the
    // ValorTotalComTributos row of GerarIBSCBS look for them.
    FNFSe.Servico.Valores.BaseCalculo = Dec(g, "IBSCBSBaseCalculo");
    v.IbsEstadual = Dec(g, "IBSUFAliquota");
    v.IbsMunicipal = Dec(g, "IBSMunAliquota");
    v.Cbs = Dec(g, "CBSAliquota");
    v.ValorIbsEstadual = Dec(g, "IBSUFValor");
    v.ValorIbsMunicipal = Dec(g, "IBSMunValor");
    v.ValorCbs = Dec(g, "CBSValor");
    nv.uf.pRedAliqUF = Dec(g, "IBSUFPercReducao");
    nv.mun.pRedAliqMun = Dec(g, "IBSMunPercReducao");
    nv.fed.pRedAliqCBS = Dec(g, "CBSPercReducao");
    nv.uf.pAliqEfetUF = Dec(g, "IBSUFAliquotaEfetiva");
    nv.mun.pAliqEfetMun = Dec(g, "IBSMunAliquotaEfetiva");
    nv.fed.pAliqEfetCBS = Dec(g, "CBSAliquotaEfetiva");
    FNFSe.Servico.Valores.ValorTotalNotaFiscal = Dec(g, "ValorTotalComTributos");
    FNFSe.infNFSe.IBSCBS.cLocalidadeIncid = Int(g, "LocalidadeIncidenciaCod");
    FNFSe.infNFSe.IBSCBS.xLocalidadeIncid = Texto(g, "LocalidadeIncidenciaNome");
}

} // namespace kiv::fiscal::nfse
