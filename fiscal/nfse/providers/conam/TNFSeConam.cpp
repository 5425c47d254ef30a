/*
 * Writes and reads the town's register layout, in which a note is a flat "Reg20Item" with optional
 * nested registers for federal taxes, additional fields and addresses. The writer fills the flat
 * fields first, then adds the nested registers that have data, counts their entries and leaves the
 * totals on the note. The reader tells an RPS from a returned note by the root's name and fills
 * the same note object, and it can also load it from an INI. Amounts use a decimal comma and dates
 * are day/month/year, so the conversions of the two sides must stay in step.
 */
#include "fiscal/nfse/providers/conam/TNFSeConam.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "platform/ini/IniFile.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

// These two words can stand in the taker's document field in place of a number; GerarXml compares
// against them exactly, in capitals.
const QString kConsumidor = QStringLiteral("CONSUMIDOR");
const QString kExterior = QStringLiteral("EXTERIOR");

// The town's yes and no are written without an accent.
QString simNao(bool v) { return v ? QStringLiteral("SIM") : QStringLiteral("NAO"); }

QString municipio(QString nome)
{
    // An apostrophe becomes a space, not nothing, so the words stay apart: "Pau d'Alho" gives "PAU
    // D ALHO".
    nome.replace(QLatin1Char('\''), QLatin1Char(' '));
    return nome.toUpper();
}

// An invalid date gives an empty text, so the field is written without a value.
QString dataBr(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Code of the government entity for the additional field. None gives an empty text, which
// GerarReg40 avoids by testing for it first; the last return covers a value outside the
// enumeration.
QString enteGov(TtpEnteGov t)
{
    switch (t) {
    case TtpEnteGov::tcgNenhum: return {};
    case TtpEnteGov::tcgUniao: return QStringLiteral("1");
    case TtpEnteGov::tcgEstados: return QStringLiteral("2");
    case TtpEnteGov::tcgDistritoFederal: return QStringLiteral("3");
    case TtpEnteGov::tcgMunicipios: return QStringLiteral("4");
    case TtpEnteGov::tcgConsorcioPublico: return QStringLiteral("5");
    case TtpEnteGov::tcgComiteGestorIBS: return QStringLiteral("6");
    }
    return {};
}

} // namespace

// Formats with two decimals and drops the zero before the separator: 0.5 gives ",50", -0.5 gives
// "-,50" and 10 stays "10,00". Values of one or more never start with a zero, so they are not
// touched. The reader's Valor puts the zero back.
QString TNFSeW_Conam::Valor(const Decimal& d, QChar separador)
{
    QString s = d.round(2).toFixed(2, separador);
    if (s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0")))
        s.remove(1, 1);
    return s;
}

bool TNFSeW_Conam::GerarXml()
{
    Configuracao();
    // Set after the configuration and before the first field, because the decimal fields are
    // formatted with it.
    Opcoes().DecimalChar = QLatin1Char(',');
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    TNFSe& n = FNFSe;
    const TValores& v = n.Servico.Valores;
    XmlNode raiz = CreateElement(QStringLiteral("Reg20Item"));
    FDocument->setRoot(raiz);

    const QString quebra = FpAOwner.ConfigGeral().QuebradeLinha;
    // Replaces the line break in use by the configured marker, which the reader turns back into a
    // line break. The test for an empty text is needed because Qt's replace would otherwise insert
    // the marker between all the characters.
    const auto comQuebra = [&](QString t) {
        if (!Opcoes().QuebraLinha.isEmpty())
            t.replace(Opcoes().QuebraLinha, quebra);
        return t;
    };
    const QString d = n.Tomador.IdentificacaoTomador.CpfCnpj.trimmed();
    // Both cases are decided once, and they change several fields below: document, town, state,
    // postal code, telephone and municipal registration.
    const bool consumidor = d == kConsumidor;
    const bool exterior = d == kExterior;
    const bool semDocumento = consumidor || exterior;
    const TEndereco& tom = n.Tomador.Endereco;

    Campo(raiz, T::tcStr, QStringLiteral("TipoNFS"), 1, 3, 1,
          n.IdentificacaoRps.Tipo == TTipoRPS::trRPS ? QStringLiteral("RPS") : QStringLiteral("RPC"));
    Campo(raiz, T::tcStr, QStringLiteral("NumRps"), 1, 9, 1, n.IdentificacaoRps.Numero, QStringLiteral("Numero do RPS"));
    Campo(raiz, T::tcStr, QStringLiteral("SerRps"), 1, 3, 1,
          n.IdentificacaoRps.Serie.isEmpty() ? QStringLiteral("001") : n.IdentificacaoRps.Serie, QStringLiteral("Serie do RPS"));
    Campo(raiz, T::tcStr, QStringLiteral("DtEmi"), 1, 10, 1, dataBr(n.DataEmissaoRps));
    Campo(raiz, T::tcStr, QStringLiteral("RetFonte"), 1, 3, 1,
          simNao(v.IssRetido != TnfseSituacaoTributaria::stNormal
                 && v.IssRetido != TnfseSituacaoTributaria::stDevidoForaMunicipioNaoRetido));
    Campo(raiz, T::tcStr, QStringLiteral("CodSrv"), 1, 5, 1, n.Servico.ItemListaServico);
    Campo(raiz, T::tcStr, QStringLiteral("DiscrSrv"), 1, 4000, 1, comQuebra(n.Servico.Discriminacao));
    Campo(raiz, T::tcDe2, QStringLiteral("VlNFS"), 1, 16, 1, qv(v.ValorServicos));
    Campo(raiz, T::tcDe2, QStringLiteral("VlDed"), 1, 16, 1, qv(v.ValorDeducoes));
    Campo(raiz, T::tcStr, QStringLiteral("DiscrDed"), 1, 4000, 1, comQuebra(v.JustificativaDeducao));
    Campo(raiz, T::tcDe2, QStringLiteral("VlBasCalc"), 1, 16, 1, qv(v.BaseCalculo));
    Campo(raiz, T::tcDe2, QStringLiteral("AlqIss"), 1, 5, 1, qv(v.Aliquota));
    Campo(raiz, T::tcDe2, QStringLiteral("VlIss"), 1, 16, 1, qv(v.ValorIss));
    Campo(raiz, T::tcDe2, QStringLiteral("VlIssRet"), 1, 16, 1, qv(v.ValorIssRetido));
    // The two words go through as they are; reducing them to digits would leave the field empty.
    Campo(raiz, T::tcStr, QStringLiteral("CpfCnpTom"), 1, 14, 1, semDocumento ? d : Digitos(d));
    Campo(raiz, T::tcStr, QStringLiteral("RazSocTom"), 1, 60, 1, n.Tomador.RazaoSocial);
    Campo(raiz, T::tcStr, QStringLiteral("TipoLogtom"), 1, 10, 1, tom.TipoLogradouro);
    Campo(raiz, T::tcStr, QStringLiteral("LogTom"), 1, 60, 1, tom.Endereco);
    Campo(raiz, T::tcStr, QStringLiteral("NumEndTom"), 1, 10, 1, tom.Numero);
    Campo(raiz, T::tcStr, QStringLiteral("ComplEndTom"), 1, 60, 1, tom.Complemento);
    Campo(raiz, T::tcStr, QStringLiteral("BairroTom"), 1, 60, 1, tom.Bairro);
    // A consumer without a document takes the town and state of the provider, since there is no
    // address to rely on. A taker abroad takes the fixed words "EXTERIOR" and "EX". Other takers
    // use their own address, with the town name in capitals.
    Campo(raiz, T::tcStr, QStringLiteral("MunTom"), 1, 60, 1,
          consumidor ? municipio(n.Prestador.Endereco.xMunicipio) : exterior ? kExterior : municipio(tom.xMunicipio));
    Campo(raiz, T::tcStr, QStringLiteral("SiglaUFTom"), 2, 2, 1,
          consumidor ? n.Prestador.Endereco.UF : exterior ? QStringLiteral("EX") : tom.UF);
    Campo(raiz, T::tcStr, QStringLiteral("CepTom"), 1, 8, 1, semDocumento ? QString() : Digitos(tom.CEP));
    // Only the last eight digits are kept, which drops the area code: "(11) 2345-6789" becomes
    // "1123456789" and then "23456789".
    Campo(raiz, T::tcStr, QStringLiteral("Telefone"), 1, 10, 1, consumidor ? QString() : Digitos(n.Tomador.Contato.Telefone).right(8));
    Campo(raiz, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 20, 1,
          semDocumento ? QString() : n.Tomador.IdentificacaoTomador.InscricaoMunicipal);
    // The place of service is written only for this setting. The reader works the other way round
    // and recognises the setting by the presence of "LogLocPre", so that tag must stay inside this
    // block.
    if (n.LogradouLocalPrestacaoServico == TLogradouroLocalPrestacaoServico::llpPrestador) {
        const TEndereco& l = n.Servico.Endereco;
        Campo(raiz, T::tcStr, QStringLiteral("TipoLogLocPre"), 1, 10, 1, l.TipoLogradouro);
        Campo(raiz, T::tcStr, QStringLiteral("LogLocPre"), 1, 60, 1, l.Endereco);
        Campo(raiz, T::tcStr, QStringLiteral("NumEndLocPre"), 1, 10, 1, l.Numero);
        Campo(raiz, T::tcStr, QStringLiteral("ComplEndLocPre"), 1, 60, 1, l.Complemento);
        Campo(raiz, T::tcStr, QStringLiteral("BairroLocPre"), 1, 60, 1, l.Bairro);
        Campo(raiz, T::tcStr, QStringLiteral("MunLocPre"), 1, 60, 1, l.xMunicipio);
        Campo(raiz, T::tcStr, QStringLiteral("SiglaUFLocpre"), 2, 2, 1, l.UF);
        Campo(raiz, T::tcStr, QStringLiteral("CepLocPre"), 1, 8, 1, l.CEP);
    }
    Campo(raiz, T::tcStr, QStringLiteral("Email1"), 1, 120, 1, n.Tomador.Contato.Email);
    // The first extra address goes to "Email2" because "Email1" is the taker's own. At most two
    // extras are written; further ones are left out.
    if (n.email.Count() >= 1)
        Campo(raiz, T::tcStr, QStringLiteral("Email2"), 1, 120, 1, n.email[0].emailCC);
    if (n.email.Count() >= 2)
        Campo(raiz, T::tcStr, QStringLiteral("Email3"), 1, 120, 1, n.email[1].emailCC);

    // The counters are members that the register methods increase, so they start from zero here; a
    // second run of the same writer would otherwise add to the first.
    FQtdReg30 = FQtdReg40 = FQtdReg50 = 0;
    FValReg30 = Decimal();
    const Decimal zero;
    // These are the same five rates that GerarReg30 tests one by one, so the register is never
    // created without an entry. A tax added to one place has to be added to the other.
    if (v.AliquotaPis > zero || v.AliquotaCofins > zero || v.AliquotaCsll > zero || v.AliquotaInss > zero || v.AliquotaIr > zero)
        raiz.appendChild(GerarReg30());
    if (v.DescontoIncondicionado > zero || !n.Servico.InfAdicional.isEmpty() || !n.Servico.CodigoCnae.isEmpty()
        || !n.Servico.CodigoAnexoCnae.isEmpty() || !n.Servico.CodigoServicoNacional.isEmpty() || !n.Servico.CodigoNBS.isEmpty()
        || n.IBSCBS.tpEnteGov != TtpEnteGov::tcgNenhum || tom.CodigoPais != 1058)
        raiz.appendChild(GerarReg40());
    // Each condition here matches one entry of GerarReg50, so the group is added only when it has
    // at least one address.
    if (!n.IBSCBS.dest.xNome.isEmpty() || !n.ConstrucaoCivil.nCei.isEmpty() || !n.IBSCBS.imovel.cCIB.isEmpty())
        raiz.appendChild(GerarReg50());
    // Unlike the registers above, this one is written for every note, whatever its tax data.
    raiz.appendChild(GerarReg60RTC(n.IBSCBS));

    // The totals go back to the note once the registers are built, so code that works with the
    // note afterwards can read them. They are zero when a register was not written.
    n.QtdReg30 = FQtdReg30;
    n.ValReg30 = FValReg30;
    n.QtdReg40 = FQtdReg40;
    n.QtdReg50 = FQtdReg50;
    return true;
}

XmlNode TNFSeW_Conam::GerarReg30()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("Reg30"));
    // The tuples hold references into the note, not copies, which is fine as the table does not
    // outlive this call. Its order is the order of the entries.
    const std::tuple<const char*, const Decimal&, const Decimal&> tributos[] = {
        {"PIS", v.ValorPis, v.AliquotaPis},    {"COFINS", v.ValorCofins, v.AliquotaCofins},
        {"CSLL", v.ValorCsll, v.AliquotaCsll}, {"INSS", v.ValorInss, v.AliquotaInss},
        {"IR", v.ValorIr, v.AliquotaIr}};
    for (const auto& [sigla, valor, aliquota] : tributos) {
        // The rate decides, not the value: a tax with a value but no rate is neither written nor
        // counted.
        if (!(aliquota > Decimal()))
            continue;
        r.appendChild(GerarReg30Item(QString::fromLatin1(sigla), valor, aliquota));
        // Count and sum move together with the entry. PIS of 6.50 and COFINS of 30.00 with rates
        // above zero, for example, give a count of 2 and a sum of 36.50.
        ++FQtdReg30;
        FValReg30 += valor;
    }
    return r;
}

// Builds the entry of one tax. PIS and COFINS share a situation code and a calculation base, which
// are written even when the base is zero; the other taxes have no situation code and get a base
// only when their own is above zero.
XmlNode TNFSeW_Conam::GerarReg30Item(const QString& sigla, const Decimal& valor, const Decimal& aliquota)
{
    const TtribFed& f = FNFSe.Servico.Valores.tribFed;
    XmlNode r = Grupo(QStringLiteral("Reg30Item"));
    const bool pisCofins = sigla == u"PIS" || sigla == u"COFINS";
    Campo(r, T::tcStr, QStringLiteral("TributoSigla"), 1, 6, 1, sigla);
    if (pisCofins)
        Campo(r, T::tcStr, QStringLiteral("TributoCST"), 1, 2, 1, CSTToStr(f.CST));
    Campo(r, T::tcStr, QStringLiteral("TributoIdRet"), 1, 3, 1, simNao(f.tpRetPisCofins != TtpRetPisCofins::trpcNaoRetido));
    if (pisCofins)
        Campo(r, T::tcDe2, QStringLiteral("TributoBaseCalc"), 1, 16, 1, qv(f.vBCPisCofins));
    else if (sigla == u"INSS" && f.vBCPCP > Decimal())
        Campo(r, T::tcDe2, QStringLiteral("TributoBaseCalc"), 1, 16, 1, qv(f.vBCPCP));
    else if ((sigla == u"IR" || sigla == u"IRRF") && f.vBCPIRRF > Decimal())
        Campo(r, T::tcDe2, QStringLiteral("TributoBaseCalc"), 1, 16, 1, qv(f.vBCPIRRF));
    else if (sigla == u"CSLL" && f.vBCCSLL > Decimal())
        Campo(r, T::tcDe2, QStringLiteral("TributoBaseCalc"), 1, 16, 1, qv(f.vBCCSLL));
    Campo(r, T::tcDe2, QStringLiteral("TributoAliquota"), 1, 5, 1, qv(aliquota));
    Campo(r, T::tcDe2, QStringLiteral("TributoValor"), 1, 16, 1, qv(valor));
    return r;
}

XmlNode TNFSeW_Conam::GerarReg40()
{
    const TNFSe& n = FNFSe;
    XmlNode r = Grupo(QStringLiteral("Reg40"));
    // Creating the entry and counting it are kept in one place, so the total on the note cannot
    // differ from the entries written.
    const auto item = [&](const char* sigla, const QString& conteudo) {
        r.appendChild(GerarReg40Item(QString::fromLatin1(sigla), conteudo));
        ++FQtdReg40;
    };
    if (n.Servico.Valores.DescontoIncondicionado > Decimal())
        item("DESCINCOND", n.Servico.Valores.DescontoIncondicionado.round(2).toFixed(2, QLatin1Char(',')));
    if (!n.Servico.InfAdicional.isEmpty())
        item("DADOSADICIONAIS", n.Servico.InfAdicional);
    if (!n.Servico.CodigoCnae.isEmpty())
        item("SRV_CNAE", n.Servico.CodigoCnae);
    if (!n.Servico.CodigoAnexoCnae.isEmpty())
        item("SRV_ANEXOSN", n.Servico.CodigoAnexoCnae);
    if (!n.Servico.CodigoServicoNacional.isEmpty())
        item("SRV_CTN", n.Servico.CodigoServicoNacional);
    if (!n.Servico.CodigoNBS.isEmpty())
        item("SRV_NBS", n.Servico.CodigoNBS);
    if (n.IBSCBS.tpEnteGov != TtpEnteGov::tcgNenhum)
        item("TOM_TPENTGOV", enteGov(n.IBSCBS.tpEnteGov));
    const TEndereco& t = n.Tomador.Endereco;
    // Country code 1058 marks an address that needs none of these fields. For another code all
    // four are added, even those that are empty, and the count grows by four.
    if (t.CodigoPais != 1058) {
        item("TOMEXT_PAIS", CodPaisToSiglaISO(t.CodigoPais));
        item("TOMEXT_CODPOST", t.CEP);
        item("TOMEXT_CIDADE", t.xMunicipio);
        item("TOMEXT_ESTPROVREG", t.UF);
    }
    const TEndereco& l = n.Servico.Endereco;
    // The same rule for the place of service, which has three fields because the country is not
    // among them.
    if (l.CodigoPais != 1058) {
        item("LOCPREEXT_CODPOST", l.CEP);
        item("LOCPREEXT_CIDADE", l.xMunicipio);
        item("LOCPREEXT_ESTPROVREG", l.UF);
    }
    return r;
}

XmlNode TNFSeW_Conam::GerarReg40Item(const QString& sigla, const QString& conteudo)
{
    XmlNode r = Grupo(QStringLiteral("Reg40Item"));
    Campo(r, T::tcStr, QStringLiteral("SiglaCpoAdc"), 1, 6, 1, sigla);
    Campo(r, T::tcStr, QStringLiteral("ConteudoCpoAdc"), 1, 5, 1, conteudo);
    return r;
}

// Adds up to three addresses: 1 for the recipient, 2 for the construction work and 3 for the
// property. The recipient has to come first, because building it sets the address pointer that the
// other two then use.
XmlNode TNFSeW_Conam::GerarReg50()
{
    const TNFSe& n = FNFSe;
    XmlNode r = Grupo(QStringLiteral("Reg50"));
    const auto item = [&](int tipo) {
        r.appendChild(GerarReg50Item(tipo));
        ++FQtdReg50;
    };
    if (!n.IBSCBS.dest.xNome.isEmpty())
        item(1);
    if (!n.ConstrucaoCivil.nCei.isEmpty())
        item(2);
    if (!n.IBSCBS.imovel.cCIB.isEmpty())
        item(3);
    return r;
}

XmlNode TNFSeW_Conam::GerarReg50Item(int tipoEnd)
{
    XmlNode r = Grupo(QStringLiteral("Reg50Item"));
    // The type number tells the town which of the three blocks follows, so the number and the
    // branch below must agree.
    Campo(r, T::tcInt, QStringLiteral("TipoEnd"), 1, 1, 1, qv(tipoEnd));
    if (tipoEnd == 1)
        r.appendChild(GerarDestinatarioConam(FNFSe.IBSCBS.dest));
    else if (tipoEnd == 2)
        r.appendChild(GerarObra(FNFSe.ConstrucaoCivil));
    else
        r.appendChild(GerarBensImov(FNFSe.IBSCBS.imovel));
    // A work or a property of a note without a recipient carries the recipient's address of the note.
    r.appendChild(GerarEnderecoConam(FEnder ? *FEnder : FNFSe.IBSCBS.dest.ender));
    return r;
}

XmlNode TNFSeW_Conam::GerarDestinatarioConam(const TDadosdaPessoa& dest)
{
    XmlNode r = Grupo(QStringLiteral("Destinatario"));
    QString k;
    QString doc;
    // A foreign tax number has priority: with one, the national document is not even looked at and
    // the person type is "E".
    if (!dest.NIF.isEmpty()) {
        k = QStringLiteral("E");
    } else {
        // Punctuation is dropped but letters are kept, so a document with letters survives.
        // "123.456.789-09" becomes "12345678909".
        for (const QChar c : dest.CNPJCPF.trimmed())
            if (c.isLetterOrNumber())
                doc.append(c);
        // The length decides the type: up to 11 characters is a person, "F", padded with zeros on
        // the left, so 10 digits gain one zero. Longer is a company, "J", padded to 14 and cut
        // there if it is longer still.
        if (!doc.isEmpty() && doc.size() <= 11) {
            k = QStringLiteral("F");
            doc = doc.rightJustified(11, QLatin1Char('0'));
        } else if (doc.size() > 11) {
            k = QStringLiteral("J");
            doc = doc.rightJustified(14, QLatin1Char('0'), true);
        }
    }
    Campo(r, T::tcStr, QStringLiteral("DestTipPes"), 1, 1, 1, k);
    if (k == u"E")
        Campo(r, T::tcStr, QStringLiteral("DestNIF"), 1, 40, 1, dest.NIF);
    else if (!doc.isEmpty())
        Campo(r, T::tcStr, QStringLiteral("DestCpfCnpj"), 0, 14, 1, doc);
    else
        Campo(r, T::tcStr, QStringLiteral("DestNaoNIF"), 1, 1, 1, NaoNIFToStr(dest.cNaoNIF));
    Campo(r, T::tcStr, QStringLiteral("DestNome"), 1, 300, 1, dest.xNome);
    // Keeps a pointer into the note, not a copy, for the addresses of the entries that follow. It
    // is valid only while the note lives and its recipient is not replaced.
    FEnder = &dest.ender;
    return r;
}

XmlNode TNFSeW_Conam::GerarEnderecoConam(const Tender& e)
{
    XmlNode r = Grupo(QStringLiteral("Endereco"));
    // The postal code alone decides between the two forms: with one the address is national,
    // without one the country, code, city and region abroad are written. Street, number and
    // district follow in both.
    if (!e.endNac.CEP.isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("EndCEP"), 8, 8, 1, e.endNac.CEP);
    } else {
        Campo(r, T::tcStr, QStringLiteral("EndExtPais"), 2, 2, 1, CodPaisToSiglaISO(e.endExt.cPais));
        Campo(r, T::tcStr, QStringLiteral("EndExtCodPost"), 1, 11, 1, e.endExt.cEndPost);
        Campo(r, T::tcStr, QStringLiteral("EndExtCidade"), 1, 60, 1, e.endExt.xCidade);
        Campo(r, T::tcStr, QStringLiteral("EndExtEstProvReg"), 1, 60, 1, e.endExt.xEstProvReg);
    }
    Campo(r, T::tcStr, QStringLiteral("EndLog"), 1, 255, 1, e.xLgr);
    Campo(r, T::tcStr, QStringLiteral("EndNum"), 1, 60, 1, e.nro);
    Campo(r, T::tcStr, QStringLiteral("EndCompl"), 1, 156, 0, e.xCpl);
    Campo(r, T::tcStr, QStringLiteral("EndBairro"), 1, 60, 1, e.xBairro);
    return r;
}

XmlNode TNFSeW_Conam::GerarObra(const TDadosConstrucaoCivil& obra)
{
    XmlNode r = Grupo(QStringLiteral("Obra"));
    Campo(r, T::tcStr, QStringLiteral("ObraIdLocal"), 1, 1, 1, obra.LocalConstrucao);
    Campo(r, T::tcStr, QStringLiteral("ObraDtInicio"), 10, 10, 1, dataBr(obra.DataInicio));
    Campo(r, T::tcStr, QStringLiteral("ObraIdLocal"), 1, 20, 1, obra.LocalConstrucao);
    Campo(r, T::tcStr, QStringLiteral("ObraCEICNO"), 1, 30, 1, obra.nCei);
    return r;
}

XmlNode TNFSeW_Conam::GerarBensImov(const TDadosimovel& imovel)
{
    XmlNode r = Grupo(QStringLiteral("BensImov"));
    Campo(r, T::tcStr, QStringLiteral("BensImobCIB"), 1, 1, 1, imovel.cCIB);
    return r;
}

// Writes the IBS and CBS data of the note. Its three inner groups are always added, side by side
// under the register, although in the note's own data the regular taxation and the deferral sit
// inside the gIBSCBS structure.
XmlNode TNFSeW_Conam::GerarReg60RTC(const TIBSCBSDPS& i)
{
    XmlNode r = Grupo(QStringLiteral("Reg60_RTC"));
    Campo(r, T::tcStr, QStringLiteral("Finalidade"), 1, 1, 1, finNFSeToStr(i.finNFSe));
    Campo(r, T::tcStr, QStringLiteral("IndConsFin"), 1, 1, 1, simNao(i.indFinal == TindFinal::ifSim));
    Campo(r, T::tcStr, QStringLiteral("IndDest"), 1, 1, 1, simNao(i.indDest == TindDest::idTomadorAdquirenteDestinatarioIguais));
    Campo(r, T::tcStr, QStringLiteral("IndOpeOne"), 1, 1, 1, simNao(i.IndOpeOne == TIndicador::tiSim));
    Campo(r, T::tcStr, QStringLiteral("IndCodOpe"), 6, 6, 1, i.cIndOp);
    Campo(r, T::tcDe2, QStringLiteral("VlReeRepRes"), 1, 15, 0, qv(i.vlrReeRepRes));
    const TgIBSCBS& g = i.valores.trib.gIBSCBS;
    XmlNode gi = Grupo(QStringLiteral("gIBSCBS"));
    // Both the enumerated code and the original text are passed on, here and in the two similar
    // calls below, so a change to one call should be matched in the others.
    Campo(gi, T::tcStr, QStringLiteral("CST"), 3, 3, 1, CodigoCSTIBSCBS(g.CST, g.CSTOriginal));
    Campo(gi, T::tcStr, QStringLiteral("CClassTrib"), 6, 6, 1, g.cClassTrib);
    Campo(gi, T::tcStr, QStringLiteral("CCodCredPres"), 2, 2, 0, CodigoCCredPres(g.cCredPres, g.cCredPresOriginal));
    r.appendChild(gi);
    XmlNode gt = Grupo(QStringLiteral("gTribReg"));
    Campo(gt, T::tcStr, QStringLiteral("CST"), 3, 3, 1, CodigoCSTIBSCBS(g.gTribRegular.CSTReg, g.gTribRegular.CSTRegOriginal));
    Campo(gt, T::tcStr, QStringLiteral("CClassTrib"), 6, 6, 1, g.gTribRegular.cClassTribReg);
    r.appendChild(gt);
    XmlNode gd = Grupo(QStringLiteral("gDif"));
    Campo(gd, T::tcDe2, QStringLiteral("PDifUF"), 1, 15, 1, qv(g.gDif.pDifUF));
    Campo(gd, T::tcDe2, QStringLiteral("PDifMun"), 1, 15, 1, qv(g.gDif.pDifMun));
    Campo(gd, T::tcDe2, QStringLiteral("PDifCBS"), 1, 15, 1, qv(g.gDif.pDifCBS));
    r.appendChild(gd);
    return r;
}

// ---- reader ---------------------------------------------------------------------------------------

Decimal TNFSeR_Conam::Valor(const XmlNode& pai, const char* nome)
{
    // The town writes its amounts with a comma; a point is taken as well.
    QString t = Texto(pai, nome);
    // A comma means that points are thousands separators: "1.234,56" becomes "1234.56". Without a
    // comma a point is taken as the decimal one, so "1234.56" stays as it is.
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // Restores the zero that the town's format omits: ",50" is ".50" by now and becomes "0.50".
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    // A missing or unreadable amount counts as zero and raises no error, so callers cannot tell
    // the two apart from a real zero.
    return Decimal::tryParse(t).value_or(Decimal());
}

QDateTime TNFSeR_Conam::DataBr(const XmlNode& pai, const char* nome)
{
    // Only the first ten characters are used, so a time after the date is ignored. Text that does
    // not fit gives an invalid date, which callers test before they overwrite a value.
    const QDate d = QDate::fromString(Texto(pai, nome).left(10), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// The kind by the root's name: the register itself is the RPS; a returned note comes inside "Reg20" (or
// whatever holds its "Reg20Item" or "CompNfse").
bool TNFSeR_Conam::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    if (raiz.hasLocalName("Reg20Item")) {
        tpXML = TtpXML::txmlRPS;
        FNFSe.tpXML = tpXML;
        LerXmlRps(raiz);
    } else {
        tpXML = TtpXML::txmlNFSe;
        FNFSe.tpXML = tpXML;
        // Both names are tried because the wrapper differs. If neither is there the note is left
        // as it was, apart from its type and situation, and the method still returns true.
        XmlNode a = Filho(raiz, "Reg20Item");
        if (!a)
            a = Filho(raiz, "CompNfse");
        FNFSe.SituacaoNfse = TStatusNFSe::snNormal;
        if (a)
            LerXmlNfse(a);
    }
    // Runs for both kinds, after the reading has filled the description.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // The tree is released once all the values have been copied; nodes taken from it must not be
    // used after this.
    FDocument.reset();
    return true;
}

void TNFSeR_Conam::LerXmlNfse(const XmlNode& a)
{
    TNFSe& n = FNFSe;
    TValores& v = n.Servico.Valores;
    n.Numero = Texto(a, "NumNf");
    n.SeriePrestacao = Texto(a, "SerNf");
    // Only "2" means cancelled; another code, or none, leaves the note as normal.
    n.SituacaoNfse = Texto(a, "SitNf") == u"2" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    n.MotivoCancelamento = Texto(a, "MotivoCncNf");
    QDateTime emissao = DataBr(a, "DtEmi");
    // The second name is a fallback. When neither gives a date, the issue date and the period keep
    // what the note had before.
    if (!emissao.isValid())
        emissao = DataBr(a, "DtEmiNf");
    if (emissao.isValid())
        n.DataEmissao = n.Competencia = emissao;
    if (const QDateTime d = DataBr(a, "DtEmiRps"); d.isValid())
        n.DataEmissaoRps = d;
    QDateTime gerada = QDateTime::fromString(Texto(a, "DtHrGerNf"), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // When the town sends no readable generation time, the moment of reading stands in for it, so
    // two readings of such a note differ.
    n.dhRecebimento = gerada.isValid() ? gerada : Agora();
    n.IdentificacaoRps.Numero = Texto(a, "NumRps");
    n.IdentificacaoRps.Serie = Texto(a, "SerRps");
    // The identifier joins the digits of the RPS number and the series: number "12" with series
    // "001" gives "12001". LerIni builds it in the same way.
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    n.CodigoVerificacao = Texto(a, "CodVernf");
    n.OptanteSimplesNacional = Texto(a, "TipoTribPre") == u"SN" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    if (const QDateTime d = DataBr(a, "DtAdeSN"); d.isValid())
        n.DataOptanteSimplesNacional = d;
    n.Prestador.RazaoSocial = Texto(a, "RazSocPre");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(a, "CpfCnpjPre");
    n.Prestador.IdentificacaoPrestador.InscricaoEstadual = Texto(a, "IEPr");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(a, "CodCadBic");
    TEndereco& p = n.Prestador.Endereco;
    p.Endereco = Texto(a, "LogPre");
    p.Numero = Texto(a, "NumEndPre");
    p.Bairro = Texto(a, "BairroPre");
    p.Complemento = Texto(a, "ComplEndPre");
    p.xMunicipio = Texto(a, "MunPre");
    p.CEP = Texto(a, "CepPre");
    p.UF = Texto(a, "SiglaUFPre");
    n.Servico.Discriminacao = Texto(a, "DiscrSrv");
    // Undoes the marker that the writer put in place of line breaks; an empty marker is skipped,
    // as it would match between all the characters.
    if (!FpQuebradeLinha.isEmpty())
        n.Servico.Discriminacao.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    n.Servico.ItemListaServico = Texto(a, "CodSrv");
    n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);

    const Decimal retido = Valor(a, "VlIssRet");
    const bool temRetencao = retido > Decimal();
    // The net value is the note's value less the withheld tax: 1000.00 with 50.00 withheld gives
    // 950.00. Without withholding it is the full value.
    n.ValoresNfse.ValorLiquidoNfse = temRetencao ? Valor(a, "VlNFS") - retido : Valor(a, "VlNFS");
    n.ValoresNfse.BaseCalculo = Valor(a, "VlBasCalc");
    n.ValoresNfse.Aliquota = Valor(a, "AlqIss");
    n.ValoresNfse.ValorIss = Valor(a, "VlIss");
    v.ValorServicos = n.ValoresNfse.ValorLiquidoNfse;
    v.BaseCalculo = n.ValoresNfse.BaseCalculo;
    v.Aliquota = n.ValoresNfse.Aliquota;
    v.ValorIssRetido = retido;
    v.IssRetido = temRetencao ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    // A withheld tax is kept only as withheld, and the tax of the service is then zero; the value
    // the town sent remains in ValoresNfse.
    v.ValorIss = temRetencao ? Decimal() : Valor(a, "VlIss");
    v.ValorDeducoes = Valor(a, "VlDed");
    v.JustificativaDeducao = Texto(a, "DiscrDed");

    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(a, "RazSocTom");
    // A returned note spells this tag "CpfCnpjTom", while the register of the RPS uses
    // "CpfCnpTom"; the two readers cannot share the name.
    t.IdentificacaoTomador.CpfCnpj = Texto(a, "CpfCnpjTom");
    t.Endereco.Endereco = Texto(a, "LogTom");
    t.Endereco.Numero = Texto(a, "NumEndTom");
    t.Endereco.Complemento = Texto(a, "ComplEndTom");
    t.Endereco.Bairro = Texto(a, "BairroTom");
    t.Endereco.xMunicipio = Texto(a, "MunTom");
    t.Endereco.UF = Texto(a, "SiglaUFTom");
    t.Endereco.CEP = Texto(a, "CepTom");
    // Uses the service value settled above, so it has to stay after that assignment.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    LerReg30(a);
    LerCampoLink();
}

// Copies each entry into the fields of its tax, found by the acronym; an unknown acronym is passed
// over. Both kinds of reading use it.
void TNFSeR_Conam::LerReg30(const XmlNode& a)
{
    TValores& v = FNFSe.Servico.Valores;
    for (const XmlNode& i : Filho(a, "Reg30").childElements(QStringLiteral("Reg30Item"))) {
        const QString sigla = Texto(i, "TributoSigla");
        const Decimal aliquota = Valor(i, "TributoAliquota");
        const Decimal valor = Valor(i, "TributoValor");
        if (sigla == u"IR") {
            v.AliquotaIr = aliquota;
            v.ValorIr = valor;
        } else if (sigla == u"PIS") {
            v.AliquotaPis = aliquota;
            v.ValorPis = valor;
        } else if (sigla == u"COFINS") {
            v.AliquotaCofins = aliquota;
            v.ValorCofins = valor;
        } else if (sigla == u"CSLL") {
            v.AliquotaCsll = aliquota;
            v.ValorCsll = valor;
        } else if (sigla == u"INSS") {
            v.AliquotaInss = aliquota;
            v.ValorInss = valor;
        }
        // The sum is rebuilt from the fields, not added up entry by entry, so a tax that appears
        // twice counts once, with its last value. Without entries it is not touched.
        v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    }
}

// The register read back into the properties it is written from.
void TNFSeR_Conam::LerXmlRps(const XmlNode& a)
{
    TNFSe& n = FNFSe;
    TValores& v = n.Servico.Valores;
    // The reverse of the writer, which has only two codes: all types other than the RPS come back
    // as this one.
    n.IdentificacaoRps.Tipo = Texto(a, "TipoNFS") == u"RPS" ? TTipoRPS::trRPS : TTipoRPS::trNFConjugada;
    n.IdentificacaoRps.Numero = Texto(a, "NumRps");
    n.IdentificacaoRps.Serie = Texto(a, "SerRps");
    n.DataEmissaoRps = DataBr(a, "DtEmi");
    // The register has a single date, so it serves for the note as well.
    n.DataEmissao = n.DataEmissaoRps;
    // The text only says yes or no, so the finer situations the note may have had come back as
    // plain withholding or normal.
    v.IssRetido = Texto(a, "RetFonte") == u"SIM" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    n.Servico.ItemListaServico = Texto(a, "CodSrv");
    n.Servico.Discriminacao = Texto(a, "DiscrSrv");
    if (!FpQuebradeLinha.isEmpty())
        n.Servico.Discriminacao.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    v.ValorServicos = Valor(a, "VlNFS");
    v.ValorDeducoes = Valor(a, "VlDed");
    v.JustificativaDeducao = Texto(a, "DiscrDed");
    v.BaseCalculo = Valor(a, "VlBasCalc");
    v.Aliquota = Valor(a, "AlqIss");
    v.ValorIss = Valor(a, "VlIss");
    v.ValorIssRetido = Valor(a, "VlIssRet");
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Texto(a, "CpfCnpTom");
    t.RazaoSocial = Texto(a, "RazSocTom");
    t.Endereco.TipoLogradouro = Texto(a, "TipoLogtom");
    t.Endereco.Endereco = Texto(a, "LogTom");
    t.Endereco.Numero = Texto(a, "NumEndTom");
    t.Endereco.Complemento = Texto(a, "ComplEndTom");
    t.Endereco.Bairro = Texto(a, "BairroTom");
    t.Endereco.xMunicipio = Texto(a, "MunTom");
    t.Endereco.UF = Texto(a, "SiglaUFTom");
    t.Endereco.CEP = Texto(a, "CepTom");
    t.Contato.Telefone = Texto(a, "Telefone");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(a, "InscricaoMunicipal");
    t.Contato.Email = Texto(a, "Email1");
    // The tag exists only when the writer wrote the place of service, so its presence, even with
    // an empty text, restores the setting.
    if (Filho(a, "LogLocPre")) {
        n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
        TEndereco& l = n.Servico.Endereco;
        l.TipoLogradouro = Texto(a, "TipoLogLocPre");
        l.Endereco = Texto(a, "LogLocPre");
        l.Numero = Texto(a, "NumEndLocPre");
        l.Complemento = Texto(a, "ComplEndLocPre");
        l.Bairro = Texto(a, "BairroLocPre");
        l.xMunicipio = Texto(a, "MunLocPre");
        l.UF = Texto(a, "SiglaUFLocpre");
        l.CEP = Texto(a, "CepLocPre");
    }
    // Each tag that is present adds an address to the list, which is not emptied here; reading
    // twice into the same note would repeat them.
    for (const char* e : {"Email2", "Email3"})
        if (Filho(a, e))
            n.email.New().emailCC = Texto(a, e);
    // Of the nested registers only this one is read back.
    LerReg30(a);
}

// Loads a note from an INI: the common RPS part first, then the fields particular to this layout,
// and, only when the type is "NFSE", the data of the issued note. Later steps use values set by
// earlier ones, so the order has to be kept.
bool TNFSeR_Conam::LerIni()
{
    const platform::IniFile ini = CarregarIni();
    // Needed before the description is read below, where the marker is turned into line breaks.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    TNFSe& n = FNFSe;
    const bool nota = ini.readString(u"IdentificacaoNFSe", u"TipoXML") == u"NFSE";
    LerIniRps(ini);
    // A missing key counts as "1", the taker. A value other than "1" or "2" stops the reading with
    // an exception, so a typing mistake is not taken for a default.
    const QString local = ini.readString(u"IdentificacaoNFSe", u"LogradouLocalPrestacaoServico", QStringLiteral("1"));
    if (local == u"1")
        n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpTomador;
    else if (local == u"2")
        n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
    else
        throw EZUDaException(QStringLiteral("Valor string inválido para TLogradouroLocalPrestacaoServico: %1").arg(local));
    if (ini.sectionExists(u"Servico")) {
        n.Servico.CodigoAnexoCnae = ini.readString(u"Servico", u"CodigoAnexoSN");
        n.Servico.CodigoServicoNacional = ini.readString(u"Servico", u"CodigoServicoNacional");
        n.Servico.Discriminacao = ini.readString(u"Servico", u"Discriminacao");
        if (!FpQuebradeLinha.isEmpty())
            n.Servico.Discriminacao.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    }
    // The list is rebuilt from the sections, so addresses loaded earlier are dropped. Numbering
    // starts at 2, in line with the "Email2" tag.
    n.email.Clear();
    for (int i = 2;; ++i) {
        const QString copia = ini.readString(QStringLiteral("Email%1").arg(i), u"emailCC");
        // The first section without an address, or with "FIM", ends the list. With Email2 and
        // Email4 but no Email3, only Email2 is loaded.
        if (copia.isEmpty() || copia == u"FIM")
            break;
        n.email.New().emailCC = copia;
    }
    TValores& v = n.Servico.Valores;
    // An RPS ends here, so the totals and sums below are not calculated for it.
    if (!nota) {
        n.tpXML = TtpXML::txmlRPS;
        return true;
    }
    n.tpXML = TtpXML::txmlNFSe;
    const auto t = [&](const char* sec, const char* chave) { return ini.readString(QString::fromLatin1(sec), QString::fromLatin1(chave)); };
    n.Numero = t("IdentificacaoNFSe", "Numero");
    n.SeriePrestacao = t("IdentificacaoNFSe", "SeriePrestacao");
    n.MotivoCancelamento = t("IdentificacaoNFSe", "MotivoCancelamento");
    n.CodigoVerificacao = t("IdentificacaoNFSe", "CodigoVerificacao");
    bool ok = false;
    // Without a status the situation already on the note is kept.
    if (const QString st = t("IdentificacaoNFSe", "StatusNFSe"); !st.isEmpty())
        n.SituacaoNfse = StrToStatusNFSe(ok, st);
    n.DataEmissao = ini::LerDataDireta(ini, u"IdentificacaoNFSe", u"DataEmissao");
    n.Competencia = ini::LerDataDireta(ini, u"IdentificacaoNFSe", u"Competencia");
    n.dhRecebimento = ini::LerDataDireta(ini, u"IdentificacaoNFSe", u"dhRecebimento");
    // Depends on the number and series that LerIniRps has loaded by now.
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    if (ini.sectionExists(u"Prestador")) {
        n.Prestador.RazaoSocial = t("Prestador", "RazaoSocial");
        n.Prestador.IdentificacaoPrestador.CpfCnpj = t("Prestador", "CNPJ");
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = t("Prestador", "InscricaoMunicipal");
        n.Prestador.IdentificacaoPrestador.InscricaoEstadual = t("Prestador", "InscricaoEstadual");
        n.DataOptanteSimplesNacional = ini::LerDataDireta(ini, u"Prestador", u"DataOptanteSimplesNacional");
    }
    if (ini.sectionExists(u"ValoresNFSe")) {
        n.ValoresNfse.ValorLiquidoNfse = ini::LerDecimal(ini, u"ValoresNFSe", u"ValorLiquidoNfse");
        // The INI gives the value before withholding, and the net is worked out here: 1000.00 with
        // 50.00 withheld leaves 950.00.
        if (v.ValorIssRetido > Decimal())
            n.ValoresNfse.ValorLiquidoNfse -= v.ValorIssRetido;
        n.ValoresNfse.BaseCalculo = ini::LerDecimal(ini, u"ValoresNFSe", u"BaseCalculo");
        n.ValoresNfse.Aliquota = ini::LerDecimal(ini, u"ValoresNFSe", u"Aliquota");
        n.ValoresNfse.ValorIss = ini::LerDecimal(ini, u"ValoresNFSe", u"ValorIss");
        v.ValorServicos = n.ValoresNfse.ValorLiquidoNfse;
        v.BaseCalculo = n.ValoresNfse.BaseCalculo;
        v.Aliquota = n.ValoresNfse.Aliquota;
    }
    // The federal sum is calculated from the five taxes already on the note, not read from the
    // INI.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    if (v.IssRetido == TnfseSituacaoTributaria::stNormal)
        v.ValorIssRetido = Decimal();
    // Comes last, since the service value may have been replaced by the section of the note's
    // values. With 950.00 and an unconditional discount of 50.00 the total is 900.00.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    return true;
}

} // namespace kiv::fiscal::nfse
