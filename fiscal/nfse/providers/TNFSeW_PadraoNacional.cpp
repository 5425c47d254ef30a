/*
 * Builds the national-layout DPS and NFS-e as XML trees from the record in FNFSe, and checks a
 * finished DPS text against the forms of the national schema. GerarXml prepares identifier,
 * version and root through IniciarDPS and then appends GerarInfDPS; GerarXmlNFSe writes the note's
 * own data and closes it with a DPS from GerarXmlDPS, so both routes share the group writers. The
 * order of the calls is the order of the elements. FpVersao and FNFSe.InfID.ID are shared state
 * that must be set before the groups reading them are written. CriticarDPSNacional works apart
 * from the writers, on the text alone plus the record's series.
 */
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"

#include "fiscal/base/DFeTexto.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QRegularExpression>

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

// Returns exactly largura characters, which keeps every part of an identifier at its fixed
// position. Short values get zeros on the left and long ones lose their right end: at width 5,
// "123" becomes "00123" and "1234567" becomes "12345". Empty text becomes all zeros.
QString preencher(const QString& s, int largura)
{
    const QString t = s.trimmed();
    return t.size() >= largura ? t.left(largura) : QString(largura - t.size(), QLatin1Char('0')) + t;
}

// Modulo 11 over the digits, weights 2 to 9 from the right; 0 for a remainder of 0 or 1.
int digitoModulo11(const QString& s)
{
    // For "123" the sum is 3*2 + 2*3 + 1*4 = 16, the remainder is 5 and the digit is 6. The text
    // must hold digits only, because digitValue returns -1 for any other character and that would
    // enter the sum.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += s.at(i).digitValue() * peso;
        // After weight 9 the cycle restarts, so the ninth digit from the right weighs 2 again.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in a single digit.
    return resto < 2 ? 0 : 11 - resto;
}

// A total the note read from a document goes back as it was written there: a whole number ("0") stays
// whole, any other with its two places.
QString comoLido(const Decimal& d) { return d.scale() <= 0 ? d.toString() : d.round(2).rescaled(2).toString(); }

} // namespace

// ---- identifiers ----

QString TNFSeW_PadraoNacional::GerarIdDPS(const QString& CodMun, const QString& CpfCnpj, const QString& Serie,
                                          const QString& Numero)
{
    // The mask has to go before the length is tested: 11 digits select type 1, and any other
    // length, an empty document included, selects type 2. The parts add up to 7 + 1 + 14 + 5 + 15
    // = 42 characters, and an 11-digit document carries three leading zeros.
    const QString doc = platform::digitsOf(CpfCnpj);
    return preencher(CodMun, 7) + (doc.size() == 11 ? QLatin1Char('1') : QLatin1Char('2')) + preencher(doc, 14)
           + preencher(Serie, 5) + preencher(Numero, 15);
}

// Joins 7 + 1 + 1 + 14 + 13 + 4 + 9 = 49 characters and closes them with a check digit, 50 in all.
// The issue date contributes year and month only, so March 2025 gives "2503". The unnamed
// parameter takes no part in the result. The total length holds only when AmbGer is not empty and
// Emissao is valid, since those two parts are not padded.
QString TNFSeW_PadraoNacional::GerarIdNFSe(const QString& CodMun, const QString& AmbGer, const QString& CpfCnpj,
                                           const QString& NumNFSe, const QString&, const QDateTime& Emissao,
                                           qint64 Codigo)
{
    const QString doc = platform::digitsOf(CpfCnpj);
    QString id = preencher(CodMun, 7) + AmbGer.left(1) + (doc.size() == 11 ? QLatin1Char('1') : QLatin1Char('2'))
                 + preencher(doc, 14) + preencher(NumNFSe, 13) + Emissao.date().toString(QStringLiteral("yyMM"))
                 + preencher(QString::number(Codigo), 9);
    // The check digit covers the 49 characters before it, so it has to be computed after every
    // other part is in place.
    return id + QString::number(digitoModulo11(id));
}

// An explicit cLocEmi wins. Without one, the municipality comes from the address of whoever issues
// the DPS, as tpEmit says, with the provider as the last case. The result is 0 when the chosen
// address has no numeric code.
int TNFSeW_PadraoNacional::ObterCodigoMunicipioEmissao() const
{
    const int c = platform::intOrZero(FNFSe.cLocEmi);
    if (c != 0)
        return c;
    switch (FNFSe.tpEmit) {
    case TtpEmit::teTomador: return platform::intOrZero(FNFSe.Tomador.Endereco.CodigoMunicipio);
    case TtpEmit::teIntermediario: return platform::intOrZero(FNFSe.Intermediario.Endereco.CodigoMunicipio);
    case TtpEmit::tePrestador: break;
    }
    return platform::intOrZero(FNFSe.Prestador.Endereco.CodigoMunicipio);
}

// The namespace is the one configured for the batch message, so the DPS and the NFS-e elements
// agree with it.
QString TNFSeW_PadraoNacional::Namespace() const { return FpAOwner.ConfigMsgDados().LoteRps.xmlns; }

// Formats the clock time as it stands in d and adds an offset, without converting between zones.
// The callers put the result in fields of exactly 25 characters: 19 for date and time, as in
// 2025-03-10T14:30:00, and 6 left for the offset.
QString TNFSeW_PadraoNacional::DataComFuso(const QDateTime& d) const
{
    const QString uf = FNFSe.Prestador.Endereco.UF;
    // A value read with its offset is written with it: the document says the same instant again.
    const std::optional<int> proprio = FusoProprio(d);
    // The offset is looked for in three places: the value itself, then the FusoHorario callback
    // when one is set, then the table by state and date. The state is the provider's, whoever the
    // issuer is.
    const QString fuso = proprio ? TextoFuso(*proprio)
                         : FusoHorario ? FusoHorario(uf, d)
                                       : TTimeZoneConf::TimeZoneDaUF(SiglaUFToCodigo(uf), d.date());
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + fuso;
}

// ---- the DPS ----

XmlNode TNFSeW_PadraoNacional::IniciarDPS(const QString& ns, bool parametros)
{
    // Configuracao comes first so that the loaded parameters are applied on top of it. The version
    // text is taken from VersaoNFSe only after both have run.
    Configuracao();
    if (parametros)
        CarregarIniParamsTab(true);
    // Alerts left from an earlier generation must not be read as belonging to this one.
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    FpVersao = VersaoNFSeToStr(VersaoNFSe);
    const QString cnpj = CNPJEmitente.isEmpty() ? FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj : CNPJEmitente;
    // The identifier is stored in the record because GerarInfDPS takes it from there for the
    // attribute. "DPS" plus the 42 characters of GerarIdDPS makes 45.
    FNFSe.InfID.ID = QStringLiteral("DPS") + GerarIdDPS(QString::number(CodMunEmit), cnpj, FNFSe.IdentificacaoRps.Serie,
                                                        FNFSe.IdentificacaoRps.Numero);
    // The root is attached to the new document before it is returned, so what the caller appends
    // to it becomes part of FDocument.
    XmlNode raiz = CreateElement(QStringLiteral("DPS"), ns);
    raiz.setAttribute(QStringLiteral("versao"), FpVersao);
    FDocument->setRoot(raiz);
    return raiz;
}

// The return value is true in every case and tells only that the tree was built; what was found on
// the way has to be looked up in the list of alerts.
bool TNFSeW_PadraoNacional::GerarXml()
{
    XmlNode raiz = IniciarDPS(Namespace(), true);
    // This has to come before GerarInfDPS, where GerarCodigoServico reads the service description
    // from the record.
    if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum)
        GerarDiscriminacao();
    raiz.appendChild(GerarInfDPS());
    return true;
}

// Returns a DPS element on its own, leaving FDocument's root alone, so that GerarInfNFSe can place
// it inside the note. It relies on FpVersao being set already, which GerarXmlNFSe does first, and
// it overwrites the identifier in the record.
XmlNode TNFSeW_PadraoNacional::GerarXmlDPS()
{
    const QString mun = CodMunEmit != 0 ? QString::number(CodMunEmit) : QString::number(ObterCodigoMunicipioEmissao());
    const QString cnpj = !CNPJEmitente.trimmed().isEmpty() ? CNPJEmitente.trimmed()
                                                           : FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj.trimmed();
    FNFSe.InfID.ID = QStringLiteral("DPS")
                     + GerarIdDPS(mun, cnpj, FNFSe.IdentificacaoRps.Serie, FNFSe.IdentificacaoRps.Numero);
    // The identifier is emptied after it is built and before GerarInfDPS reads it, so the
    // attribute is still written, with no value.
    if (IDDPSVazio)
        FNFSe.InfID.ID.clear();
    XmlNode dps = CreateElement(QStringLiteral("DPS"), Namespace());
    dps.setAttribute(QStringLiteral("versao"), FpVersao);
    dps.appendChild(GerarInfDPS());
    return dps;
}

// In the Campo calls here and below, the numbers are the smallest size, the largest size and
// whether the element is required (1) or optional (0). Groups that may not apply come back as a
// null node and are handed to Anexar.
XmlNode TNFSeW_PadraoNacional::GerarInfDPS()
{
    XmlNode r = Grupo(QStringLiteral("infDPS"));
    // The attribute's name comes from the configuration, and an empty name leaves infDPS without
    // an identifier.
    const QString ident = FpAOwner.ConfigGeral().Identificador;
    if (!ident.isEmpty())
        r.setAttribute(ident, FNFSe.InfID.ID);
    Campo(r, T::tcStr, QStringLiteral("tpAmb"), 1, 1, NrOcorrtpAmb,
          Ambiente == TZUDaTipoAmbiente::taProducao ? QStringLiteral("1") : QStringLiteral("2"));
    // The RPS date has preference and the note's date stands in for it. When neither is valid, the
    // required dhEmi receives an empty text instead of a formatted null date.
    const QDateTime emissao = FNFSe.DataEmissaoRps.isValid() && !FNFSe.DataEmissaoRps.isNull() ? FNFSe.DataEmissaoRps
                                                                                               : FNFSe.DataEmissao;
    Campo(r, T::tcStr, QStringLiteral("dhEmi"), 25, 25, 1,
          emissao.isValid() && !emissao.isNull() ? DataComFuso(emissao) : QString(), QStringLiteral("Data de emissão"));
    Campo(r, T::tcStr, QStringLiteral("verAplic"), 1, 20, 1, FNFSe.verAplic);
    // The series goes out as a number, so "00001" is written from the value 1, while the
    // identifier keeps the five padded characters. Letters turn into 0 here, which is why
    // CriticarDPSNacional tests the series in the record and not in the XML.
    Campo(r, T::tcInt, QStringLiteral("serie"), SerieTamanhoMinimoFixo ? 1 : TamMinimo, 5, 1,
          platform::intOrZero(FNFSe.IdentificacaoRps.Serie));
    Campo(r, T::tcStr, QStringLiteral("nDPS"), 1, TamMaxNDPS, 1, FNFSe.IdentificacaoRps.Numero);
    Campo(r, T::tcDat, QStringLiteral("dCompet"), 10, 10, 1, FNFSe.Competencia);
    Campo(r, T::tcStr, QStringLiteral("tpEmit"), 1, 1, 1, tpEmitToStr(FNFSe.tpEmit));
    Campo(r, T::tcStr, QStringLiteral("cMotivoEmisTI"), 1, 1, 0, cMotivoEmisTIToStr(FNFSe.cMotivoEmisTI));
    GerarLocalEmissao(r);
    // The key of the replaced note decides whether this is a substitution; a reason filled in
    // without the key is not written.
    if (!FNFSe.subst.chSubstda.isEmpty()) {
        XmlNode s = Grupo(QStringLiteral("subst"));
        Campo(s, T::tcStr, QStringLiteral("chSubstda"), 1, 50, 1, FNFSe.subst.chSubstda);
        Campo(s, T::tcStr, QStringLiteral("cMotivo"), 2, 2, 1, cMotivoToStr(FNFSe.subst.cMotivo));
        Campo(s, T::tcStr, QStringLiteral("xMotivo"), 15, 255, 0, FNFSe.subst.xMotivo);
        r.appendChild(s);
    }
    Anexar(r, GerarPrestador());
    if (TemTomador()) {
        const TDadosTomador& t = FNFSe.Tomador;
        Anexar(r, GerarPessoa("toma", t.IdentificacaoTomador, t.RazaoSocial, t.Endereco, t.Contato, true));
    }
    // The name is what brings the group in, so an intermediary with only a document number is left
    // out. It also means that the required xNome has a value whenever the group is written.
    if (!FNFSe.Intermediario.RazaoSocial.isEmpty()) {
        const TDadosIntermediario& i = FNFSe.Intermediario;
        Anexar(r, GerarPessoa("interm", i.Identificacao, i.RazaoSocial, i.Endereco, i.Contato, true));
    }
    Anexar(r, GerarServico());
    Anexar(r, GerarValores());
    if (TemIBSCBS())
        Anexar(r, GerarIBSCBSDPS(FNFSe.IBSCBS));
    return r;
}

void TNFSeW_PadraoNacional::GerarLocalEmissao(XmlNode& infDPS)
{
    Campo(infDPS, T::tcInt, QStringLiteral("cLocEmi"), 7, 7, 1, ObterCodigoMunicipioEmissao());
}

// Writes exactly one form of identification, in the order CNPJ or CPF, foreign NIF, reason for
// having no NIF. The last is the fallback, so a party with neither number still gets an
// identifying element ahead of CAEPF and IM.
void TNFSeW_PadraoNacional::GerarIdentificacao(XmlNode& pai, const TIdentificacao& id)
{
    if (!id.CpfCnpj.isEmpty())
        Anexar(pai, AddNodeCNPJCPF(QStringLiteral("#1"), QStringLiteral("#1"), id.CpfCnpj, true, true));
    else if (!id.Nif.isEmpty())
        Campo(pai, T::tcStr, QStringLiteral("NIF"), 1, 40, 1, id.Nif);
    else
        Campo(pai, T::tcStr, QStringLiteral("cNaoNIF"), 1, 1, 1, NaoNIFToStr(id.cNaoNIF));
    Campo(pai, T::tcStr, QStringLiteral("CAEPF"), 1, 14, 0, id.CAEPF);
    Campo(pai, T::tcStr, QStringLiteral("IM"), 1, 15, 0, id.InscricaoMunicipal);
}

// These street lines are common to the address groups of the DPS. They must come after the element
// that says which kind of address it is, because criticar reports an "end" group that opens with
// anything else.
void TNFSeW_PadraoNacional::GerarLinhasEndereco(XmlNode& pai, const TEndereco& e)
{
    Campo(pai, T::tcStr, QStringLiteral("xLgr"), 1, 255, 1, e.Endereco);
    Campo(pai, T::tcStr, QStringLiteral("nro"), 1, 60, 1, e.Numero);
    Campo(pai, T::tcStr, QStringLiteral("xCpl"), 1, 156, 0, e.Complemento);
    Campo(pai, T::tcStr, QStringLiteral("xBairro"), 1, 60, 1, e.Bairro);
}

XmlNode TNFSeW_PadraoNacional::GerarPrestador()
{
    // Name and address are written only when someone other than the provider issues the DPS.
    // Identification, contacts and tax regime are written in both cases.
    const TDadosPrestador& p = FNFSe.Prestador;
    XmlNode r = Grupo(QStringLiteral("prest"));
    GerarIdentificacao(r, p.IdentificacaoPrestador);
    if (FNFSe.tpEmit != TtpEmit::tePrestador) {
        Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 300, 0, p.RazaoSocial);
        // The street text decides whether there is an address at all, and the municipality code
        // then separates a national address from a foreign one.
        if (!p.Endereco.Endereco.isEmpty()) {
            XmlNode e = Grupo(QStringLiteral("end"));
            if (!p.Endereco.CodigoMunicipio.isEmpty()) {
                // No address kind at all without a CEP, as the layout writes it; the DPS check refuses it.
                if (!p.Endereco.CEP.isEmpty()) {
                    XmlNode nac = Grupo(QStringLiteral("endNac"));
                    Campo(nac, T::tcStr, QStringLiteral("cMun"), 7, 7, 1, p.Endereco.CodigoMunicipio);
                    Campo(nac, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, p.Endereco.CEP);
                    e.appendChild(nac);
                }
            } else {
                // A foreign address has no fields of its own in the record: CEP carries the postal
                // code and UF the state, province or region.
                XmlNode ext = Grupo(QStringLiteral("endExt"));
                Campo(ext, T::tcStr, QStringLiteral("cPais"), 2, 2, 1, CodPaisToSiglaISO(p.Endereco.CodigoPais));
                Campo(ext, T::tcStr, QStringLiteral("cEndPost"), 1, 11, 1, p.Endereco.CEP);
                Campo(ext, T::tcStr, QStringLiteral("xCidade"), 1, 60, 1, p.Endereco.xMunicipio);
                Campo(ext, T::tcStr, QStringLiteral("xEstProvReg"), 1, 60, 1, p.Endereco.UF);
                e.appendChild(ext);
            }
            GerarLinhasEndereco(e, p.Endereco);
            r.appendChild(e);
        }
    }
    Campo(r, T::tcStr, QStringLiteral("fone"), 6, 20, 0, p.Contato.Telefone);
    Campo(r, T::tcStr, QStringLiteral("email"), 1, 80, 0, p.Contato.Email);
    XmlNode reg = Grupo(QStringLiteral("regTrib"));
    Campo(reg, T::tcStr, QStringLiteral("opSimpNac"), 1, 1, 1, OptanteSNToStr(FNFSe.OptanteSN),
          QStringLiteral("Indicador do Optante pelo Simples Nacional"));
    // The way the Simples Nacional taxes are computed is written for ME/EPP only; the other values
    // of OptanteSN go without the element.
    if (FNFSe.OptanteSN == TOptanteSN::osnOptanteMEEPP)
        Campo(reg, T::tcStr, QStringLiteral("regApTribSN"), 1, 1, 1, RegimeApuracaoSNToStr(FNFSe.RegimeApuracaoSN));
    Campo(reg, T::tcStr, QStringLiteral("regEspTrib"), 1, 1, 1,
          FpAOwner.RegimeEspecialTributacaoToStr(FNFSe.RegimeEspecialTributacao),
          QStringLiteral("Regime Especial de Tributação do ISSQN"));
    r.appendChild(reg);
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarEnderecoNacionalTomador()
{
    // Reads the customer's address straight from the record and takes no parameter, so it serves
    // the customer alone. GerarEnderecoParte calls it only when told that the address is the
    // customer's.
    const TEndereco& e = FNFSe.Tomador.Endereco;
    XmlNode nac = Grupo(QStringLiteral("endNac"));
    Campo(nac, T::tcStr, QStringLiteral("cMun"), 7, 7, 1, e.CodigoMunicipio);
    Campo(nac, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, e.CEP);
    return nac;
}

XmlNode TNFSeW_PadraoNacional::GerarEnderecoParte(const TEndereco& e, bool nacionalDoTomador)
{
    // With neither municipality nor country there is nothing to say which kind of address this is,
    // so no group is made. When both are filled the municipality wins and the address is national.
    if (e.CodigoMunicipio.isEmpty() && e.CodigoPais == 0)
        return {};
    XmlNode r = Grupo(QStringLiteral("end"));
    if (!e.CodigoMunicipio.isEmpty()) {
        if (nacionalDoTomador) {
            r.appendChild(GerarEnderecoNacionalTomador());
        } else {
            XmlNode nac = Grupo(QStringLiteral("endNac"));
            Campo(nac, T::tcStr, QStringLiteral("cMun"), 7, 7, 1, e.CodigoMunicipio);
            Campo(nac, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, e.CEP);
            r.appendChild(nac);
        }
    } else {
        XmlNode ext = Grupo(QStringLiteral("endExt"));
        Campo(ext, T::tcStr, QStringLiteral("cPais"), 2, 2, 1, CodPaisToSiglaISO(e.CodigoPais));
        Campo(ext, T::tcStr, QStringLiteral("cEndPost"), 1, 11, 1, e.CEP);
        Campo(ext, T::tcStr, QStringLiteral("xCidade"), 1, 60, 1, e.xMunicipio);
        Campo(ext, T::tcStr, QStringLiteral("xEstProvReg"), 1, 60, 1, e.UF);
        r.appendChild(ext);
    }
    GerarLinhasEndereco(r, e);
    return r;
}

// Serves customer, intermediary and deduction supplier alike, with tag naming the group. The tag
// also has an effect of its own: "toma" sends the national address through
// GerarEnderecoNacionalTomador, while the others use the address passed in.
XmlNode TNFSeW_PadraoNacional::GerarPessoa(const char* tag, const TIdentificacao& id, const QString& nome,
                                           const TEndereco& end, const TContato& contato, bool nomeObrigatorio)
{
    XmlNode r = Grupo(QString::fromLatin1(tag));
    GerarIdentificacao(r, id);
    Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 300, nomeObrigatorio ? 1 : 0, nome);
    Anexar(r, GerarEnderecoParte(end, qstrcmp(tag, "toma") == 0));
    Campo(r, T::tcStr, QStringLiteral("fone"), 6, 20, 0, contato.Telefone);
    Campo(r, T::tcStr, QStringLiteral("email"), 1, 80, 0, contato.Email);
    return r;
}

// ---- the service ----

XmlNode TNFSeW_PadraoNacional::GerarServico()
{
    const TDadosServico& s = FNFSe.Servico;
    XmlNode r = Grupo(QStringLiteral("serv"));
    XmlNode loc = Grupo(QStringLiteral("locPrest"));
    // The place of service is either a municipality or a country, never both; the country is used
    // only when the municipality code is empty.
    if (!s.CodigoMunicipio.isEmpty())
        Campo(loc, T::tcStr, QStringLiteral("cLocPrestacao"), 7, 7, 1, s.CodigoMunicipio);
    else
        Campo(loc, T::tcStr, QStringLiteral("cPaisPrestacao"), 2, 2, 1, CodPaisToSiglaISO(s.CodigoPais));
    r.appendChild(loc);
    Anexar(r, GerarCodigoServico());
    const TComExterior& c = s.comExt;
    // A currency code of 1 or more marks a foreign trade service. With 0 the whole group is left
    // out, whatever its other fields hold.
    if (c.tpMoeda >= 1) {
        XmlNode ce = Grupo(QStringLiteral("comExt"));
        Campo(ce, T::tcStr, QStringLiteral("mdPrestacao"), 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
        Campo(ce, T::tcStr, QStringLiteral("vincPrest"), 1, 1, 1, vincPrestToStr(c.vincPrest));
        Campo(ce, T::tcInt, QStringLiteral("tpMoeda"), 3, 3, 1, c.tpMoeda);
        Campo(ce, T::tcDe2, QStringLiteral("vServMoeda"), 1, 15, 1, QVariant::fromValue(c.vServMoeda));
        Campo(ce, T::tcStr, QStringLiteral("mecAFComexP"), 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
        Campo(ce, T::tcStr, QStringLiteral("mecAFComexT"), 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
        Campo(ce, T::tcStr, QStringLiteral("movTempBens"), 1, 1, 1, MovTempBensToStr(c.movTempBens));
        Campo(ce, T::tcStr, QStringLiteral("nDI"), 1, 12, 0, c.nDI);
        Campo(ce, T::tcStr, QStringLiteral("nRE"), 1, 12, 0, c.nRE);
        Campo(ce, T::tcInt, QStringLiteral("mdic"), 1, 1, 1, c.mdic);
        r.appendChild(ce);
    }
    // This group is tied to layout 1.00 and to a filled extensao; under any other version the
    // lease data in the record is not written.
    if (VersaoNFSe == TVersaoNFSe::ve100 && !s.Locacao.extensao.isEmpty()) {
        XmlNode l = Grupo(QStringLiteral("lsadppu"));
        Campo(l, T::tcStr, QStringLiteral("categ"), 1, 1, 1, categToStr(s.Locacao.categ));
        Campo(l, T::tcStr, QStringLiteral("objeto"), 1, 1, 1, objetoToStr(s.Locacao.objeto));
        Campo(l, T::tcStr, QStringLiteral("extensao"), 1, 5, 1, s.Locacao.extensao);
        Campo(l, T::tcInt, QStringLiteral("nPostes"), 1, 6, 1, s.Locacao.nPostes);
        r.appendChild(l);
    }
    Anexar(r, GerarObra());
    Anexar(r, GerarAtividadeEvento());
    const TinfoCompl& i = s.infoCompl;
    // The test covers the same five fields that are written below, so the group is never created
    // without content. A new field in the group needs its place in this condition too.
    if (!i.idDocTec.isEmpty() || !i.docRef.isEmpty() || !i.xInfComp.isEmpty() || !i.xPed.isEmpty()
        || !i.gItemPed.isEmpty()) {
        XmlNode ic = Grupo(QStringLiteral("infoCompl"));
        Campo(ic, T::tcStr, QStringLiteral("idDocTec"), 1, 40, 0, i.idDocTec);
        Campo(ic, T::tcStr, QStringLiteral("docRef"), 1, 255, 0, i.docRef);
        Campo(ic, T::tcStr, QStringLiteral("xPed"), 1, 60, 0, i.xPed);
        if (!i.gItemPed.isEmpty()) {
            XmlNode g = Grupo(QStringLiteral("gItemPed"));
            for (const TgItemPedCollectionItem& item : i.gItemPed)
                Campo(g, T::tcStr, QStringLiteral("xItemPed"), 1, 60, 1, item.xItemPed);
            ic.appendChild(g);
            // The alert starts at the hundredth item because 99 is the limit. All items have been
            // written by then; nothing is cut off.
            if (i.gItemPed.Count() >= 100)
                AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("gItemPed"),
                                QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 99"), {});
        }
        Campo(ic, T::tcStr, QStringLiteral("xInfComp"), 1, 2000, 0, i.xInfComp);
        r.appendChild(ic);
    }
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarCodigoServico()
{
    const TDadosServico& s = FNFSe.Servico;
    XmlNode r = Grupo(QStringLiteral("cServ"));
    Campo(r, T::tcStr, QStringLiteral("cTribNac"), 6, 6, 1, s.ItemListaServico);
    Campo(r, T::tcStr, QStringLiteral("cTribMun"), 3, 3, 0, s.CodigoTributacaoMunicipio);
    // The line breaks are exchanged in a copy, so the record keeps its text and a second
    // generation starts from the same description.
    QString descricao = s.Discriminacao;
    const QString quebra = Opcoes().QuebraLinha;
    // An empty marker must be skipped: QString::replace with an empty search text would insert the
    // replacement around every character.
    if (!quebra.isEmpty())
        descricao.replace(quebra, FpAOwner.ConfigGeral().QuebradeLinha);
    Campo(r, T::tcStr, QStringLiteral("xDescServ"), 1, 2000, 1, descricao);
    Campo(r, T::tcStr, QStringLiteral("cNBS"), 9, 9, 0, s.CodigoNBS);
    Campo(r, T::tcStr, QStringLiteral("cIntContrib"), 1, 20, 0, s.CodigoInterContr);
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarObra()
{
    const TDadosConstrucaoCivil& o = FNFSe.ConstrucaoCivil;
    // A work is recognised by its code, its CIB or the CEP of its address. The property
    // registration alone does not bring the group in, nor does an address without CEP.
    if (o.CodigoObra.isEmpty() && o.Cib <= 0 && o.Endereco.CEP.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("obra"));
    Campo(r, T::tcStr, QStringLiteral("inscImobFisc"), 1, 30, 0, o.inscImobFisc);
    // Only one identification is written: the work's code first, then the CIB, and the address
    // when both are missing.
    if (!o.CodigoObra.isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("cObra"), 1, 30, 1, o.CodigoObra);
    } else if (o.Cib >= 1) {
        // The CIB is a number in the record and is padded to eight digits, so 1234 is written as
        // "00001234".
        Campo(r, T::tcStr, QStringLiteral("cCIB"), 1, 8, 1, QStringLiteral("%1").arg(o.Cib, 8, 10, QLatin1Char('0')));
    } else {
        XmlNode e = Grupo(QStringLiteral("end"));
        // Country codes 0 and 1058 both take the CEP form; any other code takes the foreign form.
        if (o.Endereco.CodigoPais != 0 && o.Endereco.CodigoPais != 1058)
            Anexar(e, GerarEnderecoExteriorObra());
        else
            Campo(e, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, o.Endereco.CEP);
        GerarLinhasEndereco(e, o.Endereco);
        r.appendChild(e);
    }
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarEnderecoExteriorObra()
{
    // Unlike the foreign address of a party, the one of a work carries no country element, so
    // GerarEnderecoParte cannot stand in for this method.
    const TEndereco& e = FNFSe.ConstrucaoCivil.Endereco;
    XmlNode ext = Grupo(QStringLiteral("endExt"));
    Campo(ext, T::tcStr, QStringLiteral("cEndPost"), 1, 11, 1, e.CEP);
    Campo(ext, T::tcStr, QStringLiteral("xCidade"), 1, 60, 1, e.xMunicipio);
    Campo(ext, T::tcStr, QStringLiteral("xEstProvReg"), 1, 60, 1, e.UF);
    return ext;
}

XmlNode TNFSeW_PadraoNacional::GerarAtividadeEvento()
{
    const TEvento& ev = FNFSe.Servico.Evento;
    // The event's name is what brings the group in; dates, identifier or address without a name
    // are not written.
    if (ev.xNome.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("atvEvento"));
    Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 255, 1, ev.xNome);
    Campo(r, T::tcDat, QStringLiteral("dtIni"), 10, 10, 1, ev.dtIni);
    Campo(r, T::tcDat, QStringLiteral("dtFim"), 10, 10, 1, ev.dtFim);
    // An event identifier takes the place of the address, which is written only when the
    // identifier is empty.
    if (!ev.idAtvEvt.isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("idAtvEvt"), 1, 30, 1, ev.idAtvEvt);
    } else {
        XmlNode e = Grupo(QStringLiteral("end"));
        // For an event, a filled UF is what selects the foreign form, where it is written as
        // xEstProvReg. A national event address is therefore one with UF empty, identified by its
        // CEP.
        if (!ev.Endereco.UF.isEmpty()) {
            XmlNode ext = Grupo(QStringLiteral("endExt"));
            Campo(ext, T::tcStr, QStringLiteral("cEndPost"), 1, 11, 1, ev.Endereco.CEP);
            Campo(ext, T::tcStr, QStringLiteral("xCidade"), 1, 60, 1, ev.Endereco.xMunicipio);
            Campo(ext, T::tcStr, QStringLiteral("xEstProvReg"), 1, 60, 1, ev.Endereco.UF);
            e.appendChild(ext);
        } else {
            Campo(e, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, ev.Endereco.CEP);
        }
        GerarLinhasEndereco(e, ev.Endereco);
        r.appendChild(e);
    }
    return r;
}

// ---- the values ----

XmlNode TNFSeW_PadraoNacional::GerarValores()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("valores"));
    XmlNode sp = Grupo(QStringLiteral("vServPrest"));
    Campo(sp, T::tcDe2, QStringLiteral("vReceb"), 1, 15, 0, QVariant::fromValue(v.ValorRecebido));
    Campo(sp, T::tcDe2, QStringLiteral("vServ"), 1, 15, 1, QVariant::fromValue(v.ValorServicos));
    r.appendChild(sp);
    // Both discounts are optional inside the group, so the group itself is opened only when at
    // least one is above zero.
    if (v.DescontoIncondicionado > Decimal() || v.DescontoCondicionado > Decimal()) {
        XmlNode d = Grupo(QStringLiteral("vDescCondIncond"));
        Campo(d, T::tcDe2, QStringLiteral("vDescIncond"), 1, 15, 0, QVariant::fromValue(v.DescontoIncondicionado));
        Campo(d, T::tcDe2, QStringLiteral("vDescCond"), 1, 15, 0, QVariant::fromValue(v.DescontoCondicionado));
        r.appendChild(d);
    }
    // The deduction is stated in one way only: percentage, then amount, then list of documents.
    // With a percentage of 10 and an amount of 50.00 in the record, only pDR is written, and
    // documents count only when both figures are zero or less.
    if (v.AliquotaDeducoes > Decimal()) {
        XmlNode d = Grupo(QStringLiteral("vDedRed"));
        Campo(d, T::tcDe2, QStringLiteral("pDR"), 1, 5, 1, QVariant::fromValue(v.AliquotaDeducoes));
        r.appendChild(d);
    } else if (v.ValorDeducoes > Decimal()) {
        XmlNode d = Grupo(QStringLiteral("vDedRed"));
        Campo(d, T::tcDe2, QStringLiteral("vDR"), 1, 15, 1, QVariant::fromValue(v.ValorDeducoes));
        r.appendChild(d);
    } else if (!v.DocDeducao.isEmpty()) {
        XmlNode d = Grupo(QStringLiteral("vDedRed"));
        XmlNode docs = Grupo(QStringLiteral("documentos"));
        // The position is passed instead of the item because GerarDocDedRed hands it on to
        // GerarFornecedorDeducao, which looks the same item up again.
        for (int i = 0; i < v.DocDeducao.Count(); ++i)
            docs.appendChild(GerarDocDedRed(i));
        // The limit itself is accepted: 1000 documents raise no alert and 1001 do, with all of
        // them already written.
        if (v.DocDeducao.Count() > 1000)
            AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("docDedRed"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 1000"), {});
        d.appendChild(docs);
        r.appendChild(d);
    }
    XmlNode trib = Grupo(QStringLiteral("trib"));
    Anexar(trib, GerarTributacaoMunicipal());
    // An MEI's withholdings (vRetCP above all) are written as any other's: GerarTributacaoFederal writes
    // nothing when there are none.
    Anexar(trib, GerarTributacaoFederal());
    Anexar(trib, GerarTotalTributos());
    r.appendChild(trib);
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarDocDedRed(int Indice)
{
    const TDocDeducaoCollectionItem& d = FNFSe.Servico.Valores.DocDeducao[Indice];
    XmlNode r = Grupo(QStringLiteral("docDedRed"));
    // The first reference found identifies the document: NFS-e key, NF-e key, municipal note,
    // non-electronic note, fiscal number. The plain number closes the chain and is optional, so a
    // document with no reference still gets its type, dates and amounts.
    if (!d.chNFSe.isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("chNFSe"), 50, 50, 1, d.chNFSe);
    } else if (!d.chNFe.isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("chNFe"), 44, 44, 1, d.chNFe);
    } else if (!d.NFSeMun.cMunNFSeMun.isEmpty()) {
        XmlNode m = Grupo(QStringLiteral("NFSeMun"));
        Campo(m, T::tcStr, QStringLiteral("cMunNFSeMun"), 7, 7, 1, d.NFSeMun.cMunNFSeMun);
        Campo(m, T::tcStr, QStringLiteral("nNFSeMun"), 15, 15, 1, d.NFSeMun.nNFSeMun);
        Campo(m, T::tcStr, QStringLiteral("cVerifNFSeMun"), 1, 9, 1, d.NFSeMun.cVerifNFSeMun);
        r.appendChild(m);
    } else if (!d.NFNFS.nNFS.isEmpty()) {
        XmlNode m = Grupo(QStringLiteral("NFNFS"));
        Campo(m, T::tcStr, QStringLiteral("nNFS"), 7, 7, 1, d.NFNFS.nNFS);
        Campo(m, T::tcStr, QStringLiteral("modNFS"), 15, 15, 1, d.NFNFS.modNFS);
        Campo(m, T::tcStr, QStringLiteral("serieNFS"), 1, 15, 1, d.NFNFS.serieNFS);
        r.appendChild(m);
    } else if (!d.nDocFisc.isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("nDocFisc"), 1, 255, 1, d.nDocFisc);
    } else {
        Campo(r, T::tcStr, QStringLiteral("nDoc"), 1, 255, 0, d.nDoc);
    }
    Campo(r, T::tcStr, QStringLiteral("tpDedRed"), 1, 2, 1, FpAOwner.tpDedRedToStr(d.tpDedRed));
    Campo(r, T::tcStr, QStringLiteral("xDescOutDed"), 1, 150, 0, d.xDescOutDed);
    Campo(r, T::tcDat, QStringLiteral("dtEmiDoc"), 10, 10, 1, d.dtEmiDoc);
    Campo(r, T::tcDe2, QStringLiteral("vDedutivelRedutivel"), 1, 15, 1, QVariant::fromValue(d.vDedutivelRedutivel));
    Campo(r, T::tcDe2, QStringLiteral("vDeducaoReducao"), 1, 15, 1, QVariant::fromValue(d.vDeducaoReducao));
    Anexar(r, GerarFornecedorDeducao(Indice));
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarFornecedorDeducao(int Indice)
{
    const TInfoPessoa& f = FNFSe.Servico.Valores.DocDeducao[Indice].fornec;
    // No supplier name means no supplier group, even if the other supplier fields are filled.
    if (f.RazaoSocial.isEmpty())
        return {};
    return GerarPessoa("fornec", f.Identificacao, f.RazaoSocial, f.Endereco, f.Contato, true);
}

XmlNode TNFSeW_PadraoNacional::GerarTributacaoMunicipal()
{
    const TtribMun& t = FNFSe.Servico.Valores.tribMun;
    XmlNode r = Grupo(QStringLiteral("tribMun"));
    Campo(r, T::tcStr, QStringLiteral("tribISSQN"), 1, 1, 1, tribISSQNToStr(t.tribISSQN));
    // The result country is written only for a positive code, so 0 stands for not informed and is
    // not passed to the conversion.
    if (t.cPaisResult > 0)
        Campo(r, T::tcStr, QStringLiteral("cPaisResult"), 2, 2, 0, CodPaisToSiglaISO(t.cPaisResult));
    if (t.tribISSQN == TtribISSQN::tiImunidade)
        Campo(r, T::tcStr, QStringLiteral("tpImunidade"), 1, 1, 0, tpImunidadeToStr(t.tpImunidade));
    // The suspension depends on the process number alone; tpSusp is not consulted without it.
    if (!t.nProcesso.isEmpty()) {
        XmlNode s = Grupo(QStringLiteral("exigSusp"));
        Campo(s, T::tcStr, QStringLiteral("tpSusp"), 1, 1, 1, tpSuspToStr(t.tpSusp));
        Campo(s, T::tcStr, QStringLiteral("nProcesso"), 30, 30, 1, t.nProcesso);
        r.appendChild(s);
    }
    if (!t.nBM.isEmpty()) {
        XmlNode b = Grupo(QStringLiteral("BM"));
        Campo(b, T::tcStr, QStringLiteral("nBM"), 14, 14, 1, t.nBM);
        // The benefit reduces the base by an amount or by a percentage, and the amount wins when
        // it is above zero.
        if (t.vRedBCBM > Decimal())
            Campo(b, T::tcDe2, QStringLiteral("vRedBCBM"), 1, 15, 1, QVariant::fromValue(t.vRedBCBM));
        else
            Campo(b, T::tcDe2, QStringLiteral("pRedBCBM"), 1, 5, 0, QVariant::fromValue(t.pRedBCBM));
        r.appendChild(b);
    }
    Campo(r, T::tcStr, QStringLiteral("tpRetISSQN"), 2, 2, 1, tpRetISSQNToStr(t.tpRetISSQN));
    Campo(r, T::tcDe2, QStringLiteral("pAliq"), 1, 3, 0, QVariant::fromValue(t.pAliq));
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarTributacaoFederal()
{
    const TtribFed& f = FNFSe.Servico.Valores.tribFed;
    // The group needs one withholding above zero or a PIS/COFINS situation. A CST by itself is
    // enough, and so is a single withholding without a CST.
    if (!(f.vRetCP > Decimal() || f.vRetIRRF > Decimal() || f.vRetCSLL > Decimal() || f.CST != TCST::cstVazio))
        return {};
    XmlNode r = Grupo(QStringLiteral("tribFed"));
    if (f.CST != TCST::cstVazio) {
        XmlNode p = Grupo(QStringLiteral("piscofins"));
        Campo(p, T::tcStr, QStringLiteral("CST"), 2, 2, 1, CSTToStr(f.CST));
        // CST 00, 08 and 09 are written alone. The other situations require base, rates, amounts
        // and the kind of withholding, even when the figures are zero.
        if (f.CST != TCST::cst00 && f.CST != TCST::cst08 && f.CST != TCST::cst09) {
            Campo(p, T::tcDe2, QStringLiteral("vBCPisCofins"), 1, 15, 1, QVariant::fromValue(f.vBCPisCofins));
            Campo(p, T::tcDe2, QStringLiteral("pAliqPis"), 1, 5, 1, QVariant::fromValue(f.pAliqPis));
            Campo(p, T::tcDe2, QStringLiteral("pAliqCofins"), 1, 5, 1, QVariant::fromValue(f.pAliqCofins));
            Campo(p, T::tcDe2, QStringLiteral("vPis"), 1, 15, 1, QVariant::fromValue(f.vPis));
            Campo(p, T::tcDe2, QStringLiteral("vCofins"), 1, 15, 1, QVariant::fromValue(f.vCofins));
            Campo(p, T::tcStr, QStringLiteral("tpRetPisCofins"), 1, 1, 1, tpRetPisCofinsToStr(f.tpRetPisCofins));
        }
        r.appendChild(p);
    }
    Campo(r, T::tcDe2, QStringLiteral("vRetCP"), 1, 15, 0, QVariant::fromValue(f.vRetCP));
    Campo(r, T::tcDe2, QStringLiteral("vRetIRRF"), 1, 15, 0, QVariant::fromValue(f.vRetIRRF));
    Campo(r, T::tcDe2, QStringLiteral("vRetCSLL"), 1, 15, 0, QVariant::fromValue(f.vRetCSLL));
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarTotalTributos()
{
    const TtotTrib& t = FNFSe.Servico.Valores.totTrib;
    XmlNode r = Grupo(QStringLiteral("totTrib"));
    // Writes percentages as soon as one of the three is above zero, and amounts otherwise. When
    // everything is zero the amounts still go out, so the group is not left empty. They pass
    // through comoLido as text, so 0 with no decimals stays "0" while 12.5 becomes "12.50".
    const auto valorOuPercentual = [&] {
        if (t.pTotTribFed <= Decimal() && t.pTotTribEst <= Decimal() && t.pTotTribMun <= Decimal()) {
            XmlNode v = Grupo(QStringLiteral("vTotTrib"));
            Campo(v, T::tcStr, QStringLiteral("vTotTribFed"), 1, 15, 1, comoLido(t.vTotTribFed));
            Campo(v, T::tcStr, QStringLiteral("vTotTribEst"), 1, 15, 1, comoLido(t.vTotTribEst));
            Campo(v, T::tcStr, QStringLiteral("vTotTribMun"), 1, 15, 1, comoLido(t.vTotTribMun));
            r.appendChild(v);
        } else {
            XmlNode p = Grupo(QStringLiteral("pTotTrib"));
            Campo(p, T::tcDe2, QStringLiteral("pTotTribFed"), 1, 5, 1, QVariant::fromValue(t.pTotTribFed));
            Campo(p, T::tcDe2, QStringLiteral("pTotTribEst"), 1, 5, 1, QVariant::fromValue(t.pTotTribEst));
            Campo(p, T::tcDe2, QStringLiteral("pTotTribMun"), 1, 5, 1, QVariant::fromValue(t.pTotTribMun));
            r.appendChild(p);
        }
    };
    // The OptanteSN value decides the form. An MEI gives the figures only when indTotTrib is
    // indSim and otherwise writes the indicator itself. An ME/EPP prefers its single Simples
    // percentage and falls back to the three figures. One outside the regime has the three figures
    // only.
    switch (FNFSe.OptanteSN) {
    case TOptanteSN::osnOptanteMEI:
        if (t.indTotTrib == TindTotTrib::indSim)
            valorOuPercentual();
        else
            Campo(r, T::tcStr, QStringLiteral("indTotTrib"), 1, 1, 1, indTotTribToStr(t.indTotTrib));
        break;
    case TOptanteSN::osnOptanteMEEPP:
        if (t.pTotTribSN > Decimal())
            Campo(r, T::tcDe2, QStringLiteral("pTotTribSN"), 1, 5, 1, QVariant::fromValue(t.pTotTribSN));
        else
            valorOuPercentual();
        break;
    case TOptanteSN::osnNaoOptante: valorOuPercentual(); break;
    }
    return r;
}

// ---- the whole NFS-e ----

XmlNode TNFSeW_PadraoNacional::GerarXmlNFSe()
{
    // FpVersao has to be set before the content is built, because the DPS embedded further down
    // takes its own version attribute from it.
    FpVersao = VersaoNFSeToStr(VersaoNFSe);
    XmlNode r = CreateElement(QStringLiteral("NFSe"), Namespace());
    r.setAttribute(QStringLiteral("versao"), FpVersao);
    r.appendChild(GerarInfNFSe());
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarInfNFSe()
{
    // The reference is not const because the IBS/CBS locality is filled in below when it is
    // missing.
    TinfNFSe& inf = FNFSe.infNFSe;
    const QString mun = CodMunEmit != 0 ? QString::number(CodMunEmit) : QString::number(ObterCodigoMunicipioEmissao());
    const QString cnpj = !CNPJEmitente.trimmed().isEmpty() ? CNPJEmitente.trimmed()
                                                           : FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj.trimmed();
    const QString nDoc = !inf.nDFSe.isEmpty() ? inf.nDFSe : FNFSe.IdentificacaoRps.Numero;
    bool ok = false;
    // A document number that is not numeric counts as 1 in the identifier; nDFSe still receives
    // the original text.
    const qint64 codigo = nDoc.toLongLong(&ok);
    QString id = QStringLiteral("NFS") + GerarIdNFSe(mun, QStringLiteral("1"), cnpj, FNFSe.IdentificacaoRps.Numero,
                                                      FNFSe.Prestador.Endereco.UF, FNFSe.DataEmissaoRps, ok ? codigo : 1);
    if (IDNFSeVazio)
        id.clear();
    XmlNode r = Grupo(QStringLiteral("infNFSe"));
    r.setAttribute(FpAOwner.ConfigGeral().Identificador, id);

    int codIncid = 0;
    QString nomeIncid;
    // The place of incidence comes from the first source with a code: the note, its IBS/CBS data,
    // the service, the provider's address. The first two bring their name along so that code and
    // name stay a pair. The others leave the name empty, and it is looked up below.
    if (inf.cLocIncid > 0) {
        codIncid = inf.cLocIncid;
        nomeIncid = inf.xLocIncid;
    } else if (inf.IBSCBS.cLocalidadeIncid > 0) {
        codIncid = inf.IBSCBS.cLocalidadeIncid;
        nomeIncid = inf.IBSCBS.xLocalidadeIncid;
    } else if (FNFSe.Servico.MunicipioIncidencia > 0) {
        codIncid = FNFSe.Servico.MunicipioIncidencia;
    } else {
        codIncid = platform::intOrZero(FNFSe.Prestador.Endereco.CodigoMunicipio);
    }
    QString uf, nome;
    if (nomeIncid.isEmpty()) {
        ObterCidadeUF(codIncid, uf, nome);
        nomeIncid = nome;
    }
    // The variables uf and nome are reused by each lookup, so every name has to be written or
    // copied before the next call. That is why the incidence name was moved to nomeIncid first.
    ObterCidadeUF(mun.toInt(), uf, nome);
    Campo(r, T::tcStr, QStringLiteral("xLocEmi"), 1, 150, 1, nome);
    ObterCidadeUF(platform::intOrZero(FNFSe.Servico.CodigoMunicipio), uf, nome);
    Campo(r, T::tcStr, QStringLiteral("xLocPrestacao"), 1, 150, 1, nome);
    // The element is required, so -1 here does not remove it but writes "0" in place of the
    // number.
    Campo(r, T::tcStr, QStringLiteral("nNFSe"), 1, 13, 1,
          NrOcorrnNFSe == -1 ? QStringLiteral("0") : FNFSe.IdentificacaoRps.Numero);
    Campo(r, T::tcStr, QStringLiteral("cLocIncid"), 7, 7, 0, QString::number(codIncid));
    Campo(r, T::tcStr, QStringLiteral("xLocIncid"), 1, 150, 0, nomeIncid);
    Campo(r, T::tcStr, QStringLiteral("xTribNac"), 1, 600, 1, ObterDescricaoServico(FNFSe.Servico.ItemListaServico));
    Campo(r, T::tcStr, QStringLiteral("xNBS"), 1, 600, 0, inf.xNBS);
    Campo(r, T::tcStr, QStringLiteral("verAplic"), 1, 20, 1, FNFSe.verAplic);
    Campo(r, T::tcStr, QStringLiteral("ambGer"), 1, 1, 1, QStringLiteral("1"));
    Campo(r, T::tcStr, QStringLiteral("tpEmis"), 1, 1, 1, QStringLiteral("2"));
    Campo(r, T::tcInt, QStringLiteral("cStat"), 1, 3, 1, 100);
    // The processing time falls back to the RPS issue date when the note has none of its own.
    const QDateTime proc = inf.dhProc.isValid() && !inf.dhProc.isNull() ? inf.dhProc : FNFSe.DataEmissaoRps;
    Campo(r, T::tcStr, QStringLiteral("dhProc"), 25, 25, 1, proc.isValid() ? DataComFuso(proc) : QString());
    Campo(r, T::tcStr, QStringLiteral("nDFSe"), 1, 9, 1, nDoc);
    r.appendChild(GerarEmitente());
    r.appendChild(GerarValoresNFSe());
    // In layout 1.01 the additional information belongs here; in 1.00 GerarValoresNFSe writes it
    // inside the values group. The two conditions exclude each other, so it appears once at most.
    if (VersaoNFSe == TVersaoNFSe::ve101)
        Campo(r, T::tcStr, QStringLiteral("xOutInf"), 1, 2000, 0, FNFSe.OutrasInformacoes);
    if (TemIBSCBS()) {
        // A missing IBS/CBS locality takes the incidence place found above. This must happen
        // before GerarIBSCBSNFSe is called, and it stays in the record afterwards.
        if (inf.IBSCBS.cLocalidadeIncid == 0) {
            inf.IBSCBS.cLocalidadeIncid = codIncid;
            inf.IBSCBS.xLocalidadeIncid = nomeIncid;
        }
        r.appendChild(GerarIBSCBSNFSe());
    }
    // The DPS closes the group, and building it also replaces the DPS identifier held in the
    // record.
    r.appendChild(GerarXmlDPS());
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarEmitente()
{
    // The pointers start at the provider and move to the customer or the intermediary according to
    // tpEmit, the same choice ObterCodigoMunicipioEmissao makes. They point into FNFSe, so nothing
    // here may replace those parts of the record while they are in use.
    const TIdentificacao* id = &FNFSe.Prestador.IdentificacaoPrestador;
    QString nome = FNFSe.Prestador.RazaoSocial;
    QString fantasia = FNFSe.Prestador.NomeFantasia;
    const TEndereco* e = &FNFSe.Prestador.Endereco;
    const TContato* c = &FNFSe.Prestador.Contato;
    if (FNFSe.tpEmit == TtpEmit::teTomador) {
        id = &FNFSe.Tomador.IdentificacaoTomador;
        nome = FNFSe.Tomador.RazaoSocial;
        fantasia = FNFSe.Tomador.NomeFantasia;
        e = &FNFSe.Tomador.Endereco;
        c = &FNFSe.Tomador.Contato;
    } else if (FNFSe.tpEmit == TtpEmit::teIntermediario) {
        id = &FNFSe.Intermediario.Identificacao;
        nome = FNFSe.Intermediario.RazaoSocial;
        // The trade name must be cleared here, or the provider's, set above as the starting value,
        // would be written for the intermediary.
        fantasia.clear();
        e = &FNFSe.Intermediario.Endereco;
        c = &FNFSe.Intermediario.Contato;
    }
    XmlNode r = Grupo(QStringLiteral("emit"));
    GerarIdentificacao(r, *id);
    Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 300, 0, nome);
    Campo(r, T::tcStr, QStringLiteral("xFant"), 1, 150, 0, fantasia);
    XmlNode en = Grupo(QStringLiteral("enderNac"));
    Campo(en, T::tcStr, QStringLiteral("xLgr"), 1, 255, 1, e->Endereco);
    Campo(en, T::tcStr, QStringLiteral("nro"), 1, 60, 1, e->Numero);
    Campo(en, T::tcStr, QStringLiteral("xCpl"), 1, 156, 0, e->Complemento);
    Campo(en, T::tcStr, QStringLiteral("xBairro"), 1, 60, 1, e->Bairro);
    Campo(en, T::tcStr, QStringLiteral("cMun"), 7, 7, 1, e->CodigoMunicipio);
    Campo(en, T::tcStr, QStringLiteral("UF"), 2, 2, 1, e->UF);
    Campo(en, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, e->CEP);
    r.appendChild(en);
    Campo(r, T::tcStr, QStringLiteral("fone"), 6, 20, 0, c->Telefone);
    Campo(r, T::tcStr, QStringLiteral("email"), 1, 80, 0, c->Email);
    return r;
}

XmlNode TNFSeW_PadraoNacional::GerarValoresNFSe()
{
    const TValores& v = FNFSe.Servico.Valores;
    const TValoresNfse& n = FNFSe.infNFSe.valores;
    XmlNode r = Grupo(QStringLiteral("valores"));
    Campo(r, T::tcDe2, QStringLiteral("vCalcDR"), 1, 15, 0, QVariant::fromValue(v.ValorDeducoes));
    if (v.tribMun.tpBM != TtpBM::tbNenhum) {
        Campo(r, T::tcStr, QStringLiteral("tpBM"), 1, 1, 0, tpBMToStr(v.tribMun.tpBM));
        // Starts at zero and takes the amount or the percentage according to the kind of benefit;
        // a kind not listed in the switch leaves it at zero.
        Decimal calc;
        switch (v.tribMun.tpBM) {
        case TtpBM::tbReducaoBCvalor: calc = v.tribMun.vRedBCBM; break;
        case TtpBM::tbReducaoBCperc:
        case TtpBM::tbAliquota: calc = v.tribMun.pRedBCBM; break;
        default: break;
        }
        Campo(r, T::tcDe2, QStringLiteral("vCalcBM"), 1, 15, 0, QVariant::fromValue(calc));
    }
    Campo(r, T::tcDe2, QStringLiteral("vBC"), 1, 15, 0, QVariant::fromValue(v.BaseCalculo));
    Campo(r, T::tcDe2, QStringLiteral("pAliqAplic"), 1, 3, 0, QVariant::fromValue(v.Aliquota));
    Campo(r, T::tcDe2, QStringLiteral("vISSQN"), 1, 15, 0, QVariant::fromValue(v.ValorIss));
    // The totals stored with the note win when they are above zero. Otherwise the service's values
    // stand in: with vTotalRet at 0 and an ISS withheld of 12.50, 12.50 is written.
    Campo(r, T::tcDe2, QStringLiteral("vTotalRet"), 1, 15, 0,
          QVariant::fromValue(n.vTotalRet > Decimal() ? n.vTotalRet : v.ValorIssRetido));
    Campo(r, T::tcDe2, QStringLiteral("vLiq"), 1, 15, 1,
          QVariant::fromValue(n.ValorLiquidoNfse > Decimal() ? n.ValorLiquidoNfse : v.ValorLiquidoNfse));
    if (VersaoNFSe == TVersaoNFSe::ve100)
        Campo(r, T::tcStr, QStringLiteral("xOutInf"), 1, 2000, 0, FNFSe.OutrasInformacoes);
    return r;
}

// ---- what the national schema would refuse ----

namespace {

// One rule for a leaf element: its local name, the pattern its whole value must match, and the
// words that follow "deve" in the message. The table fills the members by position, so their order
// matters.
struct RegraCampo {
    const char* nome;
    const char* padrao;
    const char* deveSer;
};

// Element names and the forms the national schema gives them (v1.01).
constexpr RegraCampo kRegras[] = {
    {"fone", "[0-9]{6,20}", "ter de 6 a 20 dígitos, sem máscara"},
    {"CEP", "[0-9]{8}", "ter 8 dígitos, sem máscara"},
    {"cMun", "[0-9]{7}", "ter os 7 dígitos do código IBGE"},
    {"cLocEmi", "[0-9]{7}", "ter os 7 dígitos do código IBGE"},
    {"cLocPrestacao", "[0-9]{7}", "ter os 7 dígitos do código IBGE"},
    {"nDPS", "[1-9][0-9]{0,14}", "ter de 1 a 15 dígitos, sem zeros à esquerda"},
    {"cTribNac", "[0-9]{6}", "ter 6 dígitos, sem pontos"},
    {"cTribMun", "[0-9]{3}", "ter 3 dígitos"},
    {"cNBS", "[0-9]{9}", "ter 9 dígitos"},
    {"pAliq", "0|[0-9](\\.[0-9]{2})?", "ser menor que 10"},
    {"tpRetPisCofins", "[12]", "ser 1 ou 2"},
};

// Builds the path shown in the messages by climbing from the element up to infDPS or DPS, neither
// of which is included. The CEP of the customer reads as toma/end/endNac/CEP.
QString caminhoDe(const XmlNode& no)
{
    QStringList partes;
    for (XmlNode n = no; n && n.localName() != u"infDPS" && n.localName() != u"DPS"; n = n.parent())
        partes.prepend(n.localName());
    return partes.join(QLatin1Char('/'));
}

// Walks the tree depth first, so the messages come out in document order. An element without
// children is checked as a field, and one with children is checked as a group and then descended
// into. Messages are added to erros, which is never cleared here.
void criticar(const XmlNode& no, QStringList& erros)
{
    const QList<XmlNode> filhos = no.childElements();
    const QString nome = no.localName();
    const QString caminho = caminhoDe(no);
    if (filhos.isEmpty()) {
        const QString valor = no.text();
        // Any empty element is reported, whether or not a rule exists for it, and the patterns are
        // then skipped so that it yields one message only.
        if (valor.trimmed().isEmpty()) {
            erros << QStringLiteral("O campo %1 não foi informado.").arg(caminho);
            return;
        }
        for (const RegraCampo& r : kRegras) {
            if (nome != QLatin1String(r.nome))
                continue;
            // The inner group makes the anchors apply to the whole pattern. Without it,
            // "0|[0-9]..." would tie ^ only to the first alternative and accept "0abc". With it, a
            // pAliq of "5.00" passes and "10.00" is refused.
            const QRegularExpression re(QStringLiteral("^(?:%1)$").arg(QString::fromUtf8(r.padrao)));
            if (!re.match(valor).hasMatch())
                erros << QStringLiteral("O campo %1 (\"%2\") deve %3.").arg(caminho, valor, QString::fromUtf8(r.deveSer));
        }
        // The name CST is tested only under piscofins, which is why this check stands outside the
        // table, where rules go by name alone.
        if (nome == u"CST" && no.parent().localName() == u"piscofins") {
            bool ok = false;
            const int cst = valor.toInt(&ok);
            if (!ok || cst < 0 || cst > 9)
                erros << QStringLiteral("O campo %1 (\"%2\") deve estar entre 00 e 09.").arg(caminho, valor);
        }
        return;
    }
    // An address group opens with its kind: the street lines alone are refused.
    if (nome == u"end" && !filhos.isEmpty()) {
        const QString primeiro = filhos.first().localName();
        if (primeiro != u"endNac" && primeiro != u"endExt" && primeiro != u"CEP")
            erros << QStringLiteral("O endereço %1 não tem o município com CEP nem o endereço no exterior.").arg(caminho);
    }
    for (const XmlNode& f : filhos)
        criticar(f, erros);
}

} // namespace

// Returns the messages in Portuguese, with an empty list when these checks found nothing. The
// record is needed only for the series; everything else is read from the XML text.
QStringList CriticarDPSNacional(const QString& xmlDPS, const TNFSe& NFSe)
{
    QStringList erros;
    static const QRegularExpression serie(QStringLiteral("^[0-9]{1,5}$"));
    // The layout writes the series as a number: letters would silently become 0.
    if (!serie.match(NFSe.IdentificacaoRps.Serie.trimmed()).hasMatch())
        erros << QStringLiteral("O campo serie (\"%1\") deve ter de 1 a 5 dígitos.").arg(NFSe.IdentificacaoRps.Serie);
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(xmlDPS);
    } catch (const platform::xml::XmlError& e) {
        // Text that cannot be parsed ends the check with the parser's message, after a message
        // about the series if there was one.
        erros << e.message();
        return erros;
    }
    const XmlNode inf = doc.root().childByLocalName(QStringLiteral("infDPS"));
    if (inf)
        for (const XmlNode& f : inf.childElements())
            criticar(f, erros);
    return erros;
}

} // namespace kiv::fiscal::nfse
