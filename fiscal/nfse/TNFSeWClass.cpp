/*
 * Turns one service note held in FNFSe into XML groups and INI text, acting as the common base
 * that the provider-specific writers build on. Configuracao sets the formats, tag names,
 * occurrence counts and switches, and the group builders read them later, so it must run before
 * any XML is built. The XML builders nest by return value: each makes a node, fills it with Campo
 * and hands it to its caller, which attaches it. The INI methods write the same IBS/CBS data flat,
 * section by section. GerarDiscriminacao and the DefinirID methods change the note itself, so they
 * belong before the steps that read those fields.
 */
#include "fiscal/nfse/TNFSeWClass.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "fiscal/nfse/ListaServicos.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TNFSeIniWriter.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"


#include <typeinfo>

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

// Keeps ASCII letters as well as digits, because a CNPJ may contain letters. Punctuation, blanks
// and accented characters are dropped, so "12.abc.345/01de-35" becomes "12ABC34501DE35".
// GerarCPFCNPJ relies on this, as it tells the two documents apart by the length that remains.
QString letrasEDigitosMaiusculos(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            r.append(c.toUpper());
    return r;
}

// A date that was not filled in gives an empty text, so the INI gets no made-up day for it.
QString dataCurtaIni(const QDateTime& d)
{
    return d.isValid() && !d.isNull() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Keys are plain literals in this code, hence the Latin-1 conversion. Values are passed on exactly
// as the caller formatted them.
void escrever(platform::IniFile& ini, const QString& secao, const char* chave, const QString& valor)
{
    ini.writeString(secao, QString::fromLatin1(chave), valor);
}

} // namespace

QString TextoDecimalGeral(const Decimal& valor, QChar separador)
{
    // 15 significant digits at most, as the reals of the form were written.
    QString t = valor.normalized().toString(separador);
    // Digits are counted on the finished text, so the zero before the separator in 0.5 counts as
    // one, while sign and separator do not.
    int digitos = 0;
    for (const QChar c : t)
        if (c.isDigit())
            ++digitos;
    if (digitos > 15) {
        const qsizetype p = t.indexOf(separador);
        // The digits before the separator decide how many decimals still fit. For
        // 1234567890.1234567 there are 17 digits, 10 of them whole, so the value is rounded to 15
        // - 10 = 5 decimals. With more than 15 whole digits the max keeps the number of decimals
        // at 0 and the whole part stays at its full length.
        const int inteiros = p < 0 ? digitos : int(std::count_if(t.begin(), t.begin() + p, [](QChar c) { return c.isDigit(); }));
        t = valor.round(std::max(0, 15 - inteiros)).normalized().toString(separador);
    }
    return t;
}

// The settings are in place as soon as the object exists, so helpers that read them can be used
// before GerarXml.
TNFSeWClass::TNFSeWClass(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : FNFSe(ANFSe), FpAOwner(AProvider)
{
    Inicializar();
    // The class's own Configuracao: a derived writer runs its own from GerarXml.
    TNFSeWClass::Configuracao();
}

namespace {

// A name as AddNode takes it would stay the same bytes: ASCII, no blank at either end.
bool nomeComoEsta(const char* s)
{
    // The blanks tested are the space and the control characters from tab to carriage return.
    const auto branco = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // An empty name counts as unchanged. Leaving here also guarantees that p[-1] at the end points
    // at a real character.
    if (!*s)
        return true;
    if (branco(*s))
        return false;
    // The walk stops at the terminator, so p[-1] is the last character and the trailing blank can
    // be checked without a separate length count.
    const char* p = s;
    for (; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return !branco(p[-1]);
}

} // namespace

// Adds one field by one of two routes. Names that pass nomeComoEsta go to AddCampo as views, with
// no QString built; that works because ASCII bytes read the same in Latin-1 and UTF-8. Other names
// are converted from Latin-1 and take the AddNode route. The description is read as UTF-8 on both,
// so literals with accents must be stored that way.
XmlNode TNFSeWClass::AddLinha(TZUDaTipoCampo Tipo, const char* ID, const char* TAG, qint16 Min, qint16 Max,
                              qint16 Ocorrencia, const QVariant& Valor, const char* Descricao)
{
    // A negative occurrence switches the field off: the caller gets a null node and no value is
    // looked at. A configuration can therefore drop a field by setting its count to -1.
    if (Ocorrencia < 0)
        return {};
    if (!nomeComoEsta(ID) || !nomeComoEsta(TAG))
        return AddNode(Tipo, QString::fromLatin1(ID), QString::fromLatin1(TAG), Min, Max, Ocorrencia, Valor,
                       QString::fromUtf8(Descricao));
    return AddCampo(Tipo, QUtf8StringView(ID), QUtf8StringView(TAG), Min, Max, Ocorrencia, Valor,
                    QUtf8StringView(Descricao));
}

// Sets the default of every option assigned here, then adjusts a few from the provider's
// parameters. A derived writer that changes some of them should call this version first, since it
// overwrites whatever was set earlier.
void TNFSeWClass::Configuracao()
{
    FormatoEmissao = T::tcDatHor;
    FormatoCompetencia = T::tcDatHor;
    const TZUDaNFSeXConfigParams& p = FpAOwner.ConfigGeral().Params;
    // The four tests below run in rising priority, because each one overwrites the result before
    // it. If both NaoFormatarItemServico and FormatarItemServicoNaoSeAplica are present,
    // filsNaoSeAplica is what remains.
    FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacao;
    if (p.TemParametro(QStringLiteral("NaoFormatarItemServico")))
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
    if (p.TemParametro(QStringLiteral("NaoFormatarItemServicoSemZeroEsquerda")))
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
    if (p.TemParametro(QStringLiteral("FormatarItemServicoSemZeroEsquerda")))
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
    if (p.TemParametro(QStringLiteral("FormatarItemServicoNaoSeAplica")))
        FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
    // The parameters choose between two and four decimals for rates, and separately whether rates
    // are divided by 100. The two settings are independent of each other.
    FormatoAliq = p.TemParametro(QStringLiteral("Aliquota2Casas")) ? T::tcDe2 : T::tcDe4;
    DivAliq100 = p.TemParametro(QStringLiteral("Dividir100"));
    NrMinExigISS = 1;
    NrMaxExigISS = 1;
    NrOcorrItemListaServico = 1;
    GerarIDRps = false;
    GerarNSRps = true;
    // The NrOcorr values are handed on as the occurrence argument of the matching field, so a
    // provider's rules can be changed here without touching the builders below.
    NrOcorrtpOper = 0;
    NrOcorrindDest = 1;
    NrOcorrCST = 1;
    NrOcorrcCredPres = 0;
    NrOcorrCSTReg = 1;
    // These switches can suppress a group even when the note has data for it. They do not force a
    // group out: the builders still test the data as well.
    GerarDest = GerarTagImovel = GerargReeRepRes = GerarTribRegular = GerargDif = true;
    NrOcorrtpAmb = 1;
    NrOcorrindFinal = 0;
    NrOcorrcIndOp = 1;
    NrOcorrfinNFSe = 1;
    // Tag names are kept as settings because the same group can carry another name at some
    // providers. GerarIBSCBSDPS, GerargIBSCBS and GerargTribRegular read them, while
    // GerarIBSCBSNFSe uses a fixed tag.
    TagIBSCBS = QStringLiteral("IBSCBS");
    TagCST = QStringLiteral("CST");
    TagCSTReg = QStringLiteral("CSTReg");
    IDNFSeVazio = false;
    IDDPSVazio = false;
    GerarTagIBSCBSNFSe = false;
    TamMinimo = 1;
    NrOcorrnNFSe = 1;
}

// The work is done by a separate writer created for each call, so nothing is carried over between
// calls. The options must be copied before GerarArquivoIni runs, as that is the call that produces
// the text.
QString TNFSeWClass::GerarIni()
{
    TNFSeIniWriter ini(FNFSe, FpAOwner);
    ini.IniParams = IniParams;
    ini.GerarSecaoOpcional = Opcoes().GerarTodasSecoes;
    ini.Documentar = Opcoes().Documentar;
    return ini.GerarArquivoIni();
}

// Built from the digits of the ID alone, so the prefix and any letters of the series disappear.
// Numero 15 with Serie "A1" has the ID "Rps_15A1" and the file name "151.xml". The ID has to be
// set first, or just the extension is left.
QString TNFSeWClass::ObterNomeArquivo() { return platform::digitsOf(FNFSe.InfID.ID) + QStringLiteral(".xml"); }

// The number is reduced to its digits but the series is added as it stands, so blanks or signs in
// Serie end up in the ID.
void TNFSeWClass::DefinirIDRps()
{
    FNFSe.InfID.ID = QStringLiteral("Rps_") + platform::digitsOf(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
}

// Same composition as DefinirIDRps with another prefix. Both write the one field InfID.ID, so
// whichever is called last decides the ID and, through it, the result of ObterNomeArquivo.
void TNFSeWClass::DefinirIDDeclaracao()
{
    FNFSe.InfID.ID = QStringLiteral("Dec_") + platform::digitsOf(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
}

// ---- the service description built from the items ----

void TNFSeWClass::GerarDiscriminacao()
{
    // Works on the note in place: the items give the description text, the header fields and the
    // totals. Without items nothing is touched, so a description typed in by the caller survives.
    TDadosServico& s = FNFSe.Servico;
    if (s.ItemServico.isEmpty())
        return;
    const QChar sep = Opcoes().DecimalChar;
    const auto num = [&](const Decimal& d) { return TextoDecimalGeral(d, sep); };
    // The JSON form does not follow DecimalChar, because a decimal comma inside a JSON number
    // would be read as the end of the value.
    const auto numPonto = [](const Decimal& d) { return TextoDecimalGeral(d); };
    TValores& v = s.Valores;
    Decimal qtdeDiaria, taxaTurismo, deducoes, recebido, servicos, descCond, descIncond, base, pis, cofins, inss, ir,
        csll, iss, issRetido;
    QString texto;
    bool primeiro = true;
    // One pass collects both the sums and the text. The sums stay in local variables until the
    // end, so the caller's totals can still be compared with zero there.
    for (const TItemServicoCollectionItem& i : s.ItemServico) {
        qtdeDiaria += i.QtdeDiaria;
        taxaTurismo += i.ValorTaxaTurismo;
        deducoes += i.ValorDeducoes;
        recebido += i.ValorRecebido;
        servicos += i.ValorTotal;
        descCond += i.DescontoCondicionado;
        descIncond += i.DescontoIncondicionado;
        base += i.BaseCalculo;
        pis += i.ValorPIS;
        cofins += i.ValorCOFINS;
        inss += i.ValorINSS;
        ir += i.ValorIRRF;
        csll += i.ValorCSLL;
        iss += i.ValorISS;
        issRetido += i.ValorISSRetido;
        switch (FormatoDiscriminacao) {
        case TFormatoDiscriminacao::fdTabulado:
            // Each item becomes one [[...]] block of [name=value] pairs. The braces around the
            // whole list are added after the loop.
            texto += QStringLiteral("[[Descricao=") + i.Descricao + QStringLiteral("][ItemServico=") + i.ItemListaServico
                     + QStringLiteral("][Quantidade=") + num(i.Quantidade) + QStringLiteral("][ValorUnitario=")
                     + num(i.ValorUnitario) + QStringLiteral("][ValorServico=") + num(i.ValorTotal)
                     + QStringLiteral("][ValorBaseCalculo=") + num(i.BaseCalculo) + QStringLiteral("][Aliquota=")
                     + num(i.Aliquota) + QStringLiteral("][DescontoIncondicionado=") + num(i.DescontoIncondicionado)
                     + QStringLiteral("]]");
            break;
        case TFormatoDiscriminacao::fdJson:
            // The comma goes before each item except the first, which leaves none dangling before
            // the closing bracket.
            if (!primeiro)
                texto += QLatin1Char(',');
            // Inserted as they are, unescaped: what the readers of this form expect.
            texto += QStringLiteral("{\"Descricao\":\"") + i.Descricao + QStringLiteral("\",\"ItemServico\":\"")
                     + i.ItemListaServico + QStringLiteral("\",\"Quantidade\":") + numPonto(i.Quantidade)
                     + QStringLiteral(",\"ValorUnitario\":") + numPonto(i.ValorUnitario)
                     + QStringLiteral(",\"ValorServico\":") + numPonto(i.ValorTotal)
                     + QStringLiteral(",\"ValorBaseCalculo\":") + numPonto(i.BaseCalculo)
                     + QStringLiteral(",\"Aliquota\":") + numPonto(i.Aliquota) + QLatin1Char('}');
            break;
        // The provider's line break comes before each description, so the text starts with a
        // break, even with a single item.
        default: texto += FpAOwner.ConfigGeral().QuebradeLinha + i.Descricao; break;
        }
        primeiro = false;
    }
    if (FormatoDiscriminacao == TFormatoDiscriminacao::fdTabulado)
        s.Discriminacao = QLatin1Char('{') + texto + QLatin1Char('}');
    else if (FormatoDiscriminacao == TFormatoDiscriminacao::fdJson)
        s.Discriminacao = QLatin1Char('[') + texto + QLatin1Char(']');
    else
        s.Discriminacao = texto;

    // The index is valid because an empty list has already returned. Header fields that can hold
    // one value are taken from the last item: with rates of 2 and 5 in that order, the header rate
    // is 5. Items sharing a note are thus expected to agree on these fields.
    const TItemServicoCollectionItem& u = s.ItemServico[s.ItemServico.Count() - 1];
    s.CodigoMunicipio = QString::number(u.CodigoMunicipio);
    s.CodigoPais = u.CodigoPais;
    s.ItemListaServico = u.ItemListaServico;
    s.xItemListaServico = u.xItemListaServico;
    s.CodigoTributacaoMunicipio = u.CodigoTributacaoMunicipio;
    s.CodigoNBS = u.CodigoNBS;
    s.CodigoInterContr = u.CodigoInterContr;
    s.CodigoCnae = u.CodigoCnae;
    s.ResponsavelRetencao = u.ResponsavelRetencao;
    s.ExigibilidadeISS = u.ExigibilidadeISS;
    s.MunicipioIncidencia = u.MunicipioIncidencia;
    s.xMunicipioIncidencia = u.xMunicipioIncidencia;
    s.NumeroProcesso = u.NumeroProcesso;
    s.InfAdicional = u.InfAdicional;
    s.CodigoServicoNacional = u.CodigoServicoNacional;
    s.CodigoTributacaoNacional = u.CodigoTributacaoNacional;
    FNFSe.infNFSe.xNBS = u.xNBS;
    v.Aliquota = u.Aliquota;
    v.AliquotaDeducoes = u.AliqDeducoes;
    v.AliquotaPis = u.AliqRetPIS;
    v.AliquotaCofins = u.AliqRetCOFINS;
    v.AliquotaInss = u.AliqRetINSS;
    v.AliquotaIr = u.AliqRetIRRF;
    v.AliquotaCsll = u.AliqRetCSLL;
    v.RetidoCsll = u.RetidoCSLL;
    v.RetidoPis = u.RetidoPIS;
    v.RetidoCofins = u.RetidoCOFINS;
    v.RetidoInss = u.RetidoINSS;
    v.RetidoIr = u.RetidoIRRF;
    v.RetidoCpp = u.RetidoCPP;

    // A total the caller set stays; only zeros take the items' sum.
    const auto soma = [](Decimal& total, const Decimal& itens) {
        if (total.isZero())
            total = itens;
    };
    // Preset totals win, for example a ValorServicos of 100 stays 100 when the items add up to 90.
    // It also means that a second run after the items were changed refreshes the text and the
    // header fields, but not the totals that the first run filled with a nonzero sum.
    soma(v.QtdeDiaria, qtdeDiaria);
    soma(v.ValorTaxaTurismo, taxaTurismo);
    soma(v.ValorDeducoes, deducoes);
    soma(v.ValorRecebido, recebido);
    soma(v.ValorServicos, servicos);
    soma(v.DescontoCondicionado, descCond);
    soma(v.DescontoIncondicionado, descIncond);
    soma(v.BaseCalculo, base);
    soma(v.ValorPis, pis);
    soma(v.ValorCofins, cofins);
    soma(v.ValorInss, inss);
    soma(v.ValorIr, ir);
    soma(v.ValorCsll, csll);
    soma(v.ValorIss, iss);
    soma(v.ValorIssRetido, issRetido);
}

// Brings a service code to one canonical masked text first and derives the four formats from it,
// so "1.05", "105" and "0105" all give the same result. With filsNaoSeAplica the code is returned
// untouched, punctuation included.
QString TNFSeWClass::FormatarItemServico(const QString& Codigo, TFormatoItemListaServico Formato)
{
    if (Formato == TFormatoItemListaServico::filsNaoSeAplica)
        return Codigo;
    const QString digitos = platform::digitsOf(Codigo);
    // Going through a number drops leading zeros, and the fixed widths below put back as many as
    // the mask needs.
    const int n = platform::intOrZero(digitos);
    QString mascara;
    if (digitos.size() > 4) {
        // Five or more digits mean a code in three pairs: "10501" is padded to "010501" and masked
        // as "01.05.01". The width in arg is a minimum, so left(6) cuts longer codes to the length
        // of the mask.
        const QString t = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')).left(6);
        mascara = t.mid(0, 2) + QLatin1Char('.') + t.mid(2, 2) + QLatin1Char('.') + t.mid(4, 2);
    } else {
        // Up to four digits mean two pairs: "105" becomes "0105" and then "01.05". A code without
        // digits counts as 0 and gives "00.00".
        const QString t = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')).left(4);
        mascara = t.mid(0, 2) + QLatin1Char('.') + t.mid(2, 2);
    }
    const QString soNumeros = platform::digitsOf(mascara);
    switch (Formato) {
    case TFormatoItemListaServico::filsComFormatacao: return mascara;
    case TFormatoItemListaServico::filsSemFormatacao: return soNumeros;
    case TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda:
        // One zero at most is removed: "01.05" becomes "1.05", while "14.01" is left alone.
        return mascara.startsWith(QLatin1Char('0')) ? mascara.mid(1) : mascara;
    case TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda:
        return soNumeros.startsWith(QLatin1Char('0')) ? soNumeros.mid(1) : soNumeros;
    case TFormatoItemListaServico::filsNaoSeAplica: break;
    }
    return Codigo;
}

// Accepts a rate as a fraction or as a percentage and settles on the percentage. Anything below 1
// is read as a fraction, so 0.05 gives 5, while 5 stays 5 and 1 stays 1. A caller holding half a
// percent must therefore pass 0.005, since 0.5 comes out as 50. With DivPor100 the result goes
// back to a fraction, 5 becoming 0.05.
Decimal TNFSeWClass::NormatizarAliquota(const Decimal& Aliquota, bool DivPor100)
{
    Decimal r = Aliquota < Decimal(1) ? Aliquota * Decimal(100) : Aliquota;
    if (DivPor100)
        r = r / Decimal(100);
    return r;
}

// Both outputs are cleared first, so without a loaded table the caller gets empty texts instead of
// what the variables held before. The table has one section per municipality, named by its IBGE
// code.
void TNFSeWClass::ObterCidadeUF(int CodigoIBGE, QString& UF, QString& Nome) const
{
    UF.clear();
    Nome.clear();
    if (!IniParams)
        return;
    const QString secao = QString::number(CodigoIBGE);
    UF = IniParams->readString(secao, u"UF");
    Nome = IniParams->readString(secao, u"Nome");
}

// Setting the flag is what allows ObterDescricaoServico to fill ParamsTabW. Without this call, the
// lookup uses the lines ParamsTabW already has.
void TNFSeWClass::CarregarIniParamsTab(bool /*UsarCarregado: the table is parsed at each description anyway*/)
{
    // Read when a description is first asked for: a writer lives for one note, and most notes ask for none.
    FIniParamsTabCarregado = true;
}

// The code is reduced to digits and used as the section name, so "01.05" looks for section 0105
// and the leading zero matters. With TabServicosExt the external lookup answers alone, and the
// table here is not consulted as a fallback.
QString TNFSeWClass::ObterDescricaoServico(const QString& Codigo)
{
    const QString d = platform::digitsOf(Codigo);
    if (FpAOwner.ConfigGeral().TabServicosExt)
        return ObterDescricaoServicoExterna(d);
    // The text is fetched once and then kept. Lines that were put into ParamsTabW beforehand are
    // respected, as only an empty list is filled.
    if (FIniParamsTabCarregado && ParamsTabW.isEmpty())
        ParamsTabW = TextoTabServicos(FpAOwner.ConfigGeral().IniTabServicos.trimmed());
    // The table is parsed on every call, so a change to ParamsTabW takes effect at the next
    // lookup.
    FIniParamsTab = platform::IniFile::fromText(ParamsTabW.join(QLatin1Char('\n')));
    return FIniParamsTab.readString(d, u"Descricao");
}

// ---- CNPJ and CPF ----

XmlNode TNFSeWClass::GerarCNPJ(const QString& CNPJ)
{
    // Minimum and maximum are both 14, the length without punctuation. The value is cleaned here
    // too because this method can be called without going through GerarCPFCNPJ; cleaning twice
    // changes nothing.
    return AddNode(T::tcStr, QStringLiteral("#1"), QStringLiteral("Cnpj"), 14, 14, 1, letrasEDigitosMaiusculos(CNPJ),
                   QStringLiteral("CNPJ(MF)"));
}

// The kind of document is decided by length after cleaning: 12 characters or more go out as Cnpj,
// 11 or fewer as Cpf. An empty document therefore takes the Cpf branch.
XmlNode TNFSeWClass::GerarCPFCNPJ(const QString& CpfCnpj)
{
    XmlNode r = Grupo(QStringLiteral("CpfCnpj"));
    const QString v = letrasEDigitosMaiusculos(CpfCnpj);
    if (v.size() > 11)
        Anexar(r, GerarCNPJ(v));
    else
        Campo(r, T::tcStr, QStringLiteral("Cpf"), 11, 11, 1, v, QStringLiteral("CPF"));
    return r;
}

// Exactly one branch runs, in a fixed order of preference: CNPJ or CPF, then NIF, then the cNaoNIF
// code when both are empty. A NIF given together with a CNPJCPF is not written. GerarDestinatario
// and GerarFornecedor share this rule.
void TNFSeWClass::GerarDocumentoPessoa(XmlNode& pai, const QString& CNPJCPF, const QString& NIF, TNaoNIF cNaoNIF)
{
    if (!CNPJCPF.isEmpty())
        Anexar(pai, AddNodeCNPJCPF(QStringLiteral("#1"), QStringLiteral("#1"), CNPJCPF, true, true));
    else if (!NIF.isEmpty())
        Campo(pai, T::tcStr, QStringLiteral("NIF"), 1, 40, 1, NIF);
    else
        Campo(pai, T::tcStr, QStringLiteral("cNaoNIF"), 1, 1, 1, NaoNIFToStr(cNaoNIF));
}

// ---- the IBS/CBS group of the DPS ----

bool TNFSeWClass::TemTomador() const
{
    // One filled field among document, NIF, street, phone and e-mail is enough to count as a
    // customer.
    const TDadosTomador& t = FNFSe.Tomador;
    const TIdentificacao& id = t.IdentificacaoTomador;
    if (!id.CpfCnpj.isEmpty() || !id.Nif.isEmpty() || !t.Endereco.Endereco.isEmpty() || !t.Contato.Telefone.isEmpty()
        || !t.Contato.Email.isEmpty())
        return true;
    // A name alone counts too, unless it is the standard text for an unidentified customer, which
    // says that there is none.
    return !t.RazaoSocial.isEmpty() && t.RazaoSocial != TomadorNaoIdentificado();
}

// Tells whether the note has IBS/CBS data worth a group. CSTOriginal is tested besides CST, so a
// code held just as text, with CST at cstNenhum, still counts. Fields such as finNFSe or indFinal
// do not count on their own.
bool TNFSeWClass::TemIBSCBS() const
{
    const TIBSCBSDPS& g = FNFSe.IBSCBS;
    return !g.dest.xNome.isEmpty() || !g.imovel.cCIB.isEmpty() || !g.imovel.ender.CEP.isEmpty()
           || !g.imovel.ender.endExt.cEndPost.isEmpty() || g.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum
           || !g.valores.trib.gIBSCBS.CSTOriginal.isEmpty();
}

// Gives the XML builder its own step for this conversion. GerarIniIBSCBS calls indFinalToStr
// directly, so a change here leaves the INI text as it is.
QString TNFSeWClass::IndFinalTexto(TindFinal v) const { return indFinalToStr(v); }

// Builds the group for the DPS. The order of the calls is the order of the elements in the XML,
// and a schema sequence is checked in order, so new fields must be inserted at their place rather
// than added at the end.
XmlNode TNFSeWClass::GerarIBSCBSDPS(const TIBSCBSDPS& IBSCBS)
{
    XmlNode r = Grupo(TagIBSCBS);
    Campo(r, T::tcStr, QStringLiteral("finNFSe"), 1, 1, NrOcorrfinNFSe, finNFSeToStr(IBSCBS.finNFSe));
    // An indicator marked as absent is left out entirely, because its enum value would otherwise
    // be written as if it had been given.
    if (!IBSCBS.indFinalAusente)
        Campo(r, T::tcStr, QStringLiteral("indFinal"), 1, 1, NrOcorrindFinal, IndFinalTexto(IBSCBS.indFinal));
    Campo(r, T::tcStr, QStringLiteral("cIndOp"), 6, 6, NrOcorrcIndOp, IBSCBS.cIndOp);
    Campo(r, T::tcStr, QStringLiteral("tpOper"), 1, 1, NrOcorrtpOper, tpOperGovNFSeToStr(IBSCBS.tpOper));
    if (!IBSCBS.gRefNFSe.isEmpty())
        Anexar(r, GerarRefNFSe(IBSCBS.gRefNFSe));
    Campo(r, T::tcStr, QStringLiteral("tpEnteGov"), 1, 1, 0, TpEnteGovToStr(IBSCBS.tpEnteGov));
    Campo(r, T::tcStr, QStringLiteral("indDest"), 1, 1, NrOcorrindDest, indDestToStr(IBSCBS.indDest));
    if (!IBSCBS.dest.xNome.isEmpty() && GerarDest)
        Anexar(r, GerarDestinatario(IBSCBS.dest));
    // This test looks at cCIB and the street, whereas GerarImovel gives up when cCIB, CEP and
    // cEndPost are all empty. A street by itself passes here but still yields a null node.
    if ((!IBSCBS.imovel.cCIB.isEmpty() || !IBSCBS.imovel.ender.xLgr.isEmpty()) && GerarTagImovel)
        Anexar(r, GerarImovel(IBSCBS.imovel));
    // Attached without a condition, unlike the optional groups above.
    Anexar(r, GerarValoresIBSCBS(IBSCBS.valores));
    return r;
}

XmlNode TNFSeWClass::GerarRefNFSe(const TgRefNFSeCollection& gRefNFSe)
{
    if (gRefNFSe.isEmpty())
        return {};
    // Going over the limit raises an alert but cuts nothing: 99 references pass silently, 100
    // raise it, and all of them are still written below.
    if (gRefNFSe.Count() >= 100)
        AdicionarAlerta(QStringLiteral("BB02"), QStringLiteral("gRefNFSe"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 99"),
                        QStringLiteral("Chave da NFS-e referenciada"));
    // Created straight in the document, without the writer's default prefix.
    XmlNode r = FDocument->createElement(QStringLiteral("gRefNFSe"));
    for (const TgRefNFSeCollectionItem& i : gRefNFSe)
        Campo(r, T::tcStr, QStringLiteral("refNFSe"), 50, 50, 1, i.refNFSe, QStringLiteral("Chave da NFS-e referenciada"));
    return r;
}

XmlNode TNFSeWClass::GerarDestinatario(const TDadosdaPessoa& dest)
{
    XmlNode r = Grupo(QStringLiteral("dest"));
    GerarDocumentoPessoa(r, dest.CNPJCPF, dest.NIF, dest.cNaoNIF);
    Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 300, 1, dest.xNome);
    Anexar(r, GerarEndereco(dest.ender));
    Campo(r, T::tcStr, QStringLiteral("fone"), 6, 20, 0, dest.fone);
    Campo(r, T::tcStr, QStringLiteral("email"), 1, 80, 0, dest.email);
    return r;
}

// Writes either a national or a foreign address. A nonzero cMun makes it national even if a
// foreign country is also filled; with neither code the whole address is left out and the caller
// receives a null node.
XmlNode TNFSeWClass::GerarEndereco(const Tender& ender)
{
    if (ender.endNac.cMun == 0 && ender.endExt.cPais == 0)
        return {};
    XmlNode r = Grupo(QStringLiteral("end"));
    if (ender.endNac.cMun != 0) {
        // The endNac block needs the CEP as well as the municipality. The street fields after the
        // branch are common to both kinds of address.
        if (!ender.endNac.CEP.isEmpty()) {
            XmlNode nac = Grupo(QStringLiteral("endNac"));
            Campo(nac, T::tcInt, QStringLiteral("cMun"), 7, 7, 1, ender.endNac.cMun);
            Campo(nac, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, ender.endNac.CEP);
            r.appendChild(nac);
        }
    } else {
        XmlNode ext = Grupo(QStringLiteral("endExt"));
        // The note stores the country as a number, while this field takes its two-letter ISO code,
        // hence the length of 2.
        Campo(ext, T::tcStr, QStringLiteral("cPais"), 2, 2, 1, CodPaisToSiglaISO(ender.endExt.cPais));
        Campo(ext, T::tcStr, QStringLiteral("cEndPost"), 1, 11, 1, ender.endExt.cEndPost);
        Campo(ext, T::tcStr, QStringLiteral("xCidade"), 1, 60, 1, ender.endExt.xCidade);
        Campo(ext, T::tcStr, QStringLiteral("xEstProvReg"), 1, 60, 1, ender.endExt.xEstProvReg);
        r.appendChild(ext);
    }
    Campo(r, T::tcStr, QStringLiteral("xLgr"), 1, 255, 1, ender.xLgr);
    Campo(r, T::tcStr, QStringLiteral("nro"), 1, 60, 1, ender.nro);
    Campo(r, T::tcStr, QStringLiteral("xCpl"), 1, 156, 0, ender.xCpl);
    Campo(r, T::tcStr, QStringLiteral("xBairro"), 1, 60, 1, ender.xBairro);
    return r;
}

// A property is identified by cCIB or by its address, and cCIB wins when both are present. The
// first test ensures that, on the address branch, CEP or cEndPost is filled, so GerarEnderecoCEP
// does not return a null node there.
XmlNode TNFSeWClass::GerarImovel(const TDadosimovel& imovel)
{
    if (imovel.cCIB.isEmpty() && imovel.ender.CEP.isEmpty() && imovel.ender.endExt.cEndPost.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("imovel"));
    Campo(r, T::tcStr, QStringLiteral("inscImobFisc"), 1, 30, 0, imovel.inscImobFisc);
    if (!imovel.cCIB.isEmpty())
        Campo(r, T::tcStr, QStringLiteral("cCIB"), 1, 8, 1, imovel.cCIB);
    else
        Anexar(r, GerarEnderecoCEP(imovel.ender));
    return r;
}

// Differs from GerarEndereco in that the CEP sits directly under end and no municipality is
// written. The choice between national and foreign rests on the CEP: if it is filled, endExt is
// skipped.
XmlNode TNFSeWClass::GerarEnderecoCEP(const TenderImovel& ender)
{
    if (ender.CEP.isEmpty() && ender.endExt.cEndPost.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("end"));
    if (!ender.CEP.isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("CEP"), 8, 8, 1, ender.CEP);
    } else {
        XmlNode ext = Grupo(QStringLiteral("endExt"));
        Campo(ext, T::tcStr, QStringLiteral("cEndPost"), 1, 11, 1, ender.endExt.cEndPost);
        Campo(ext, T::tcStr, QStringLiteral("xCidade"), 1, 60, 1, ender.endExt.xCidade);
        Campo(ext, T::tcStr, QStringLiteral("xEstProvReg"), 1, 60, 1, ender.endExt.xEstProvReg);
        r.appendChild(ext);
    }
    Campo(r, T::tcStr, QStringLiteral("xLgr"), 1, 255, 1, ender.xLgr);
    Campo(r, T::tcStr, QStringLiteral("nro"), 1, 60, 1, ender.nro);
    Campo(r, T::tcStr, QStringLiteral("xCpl"), 1, 156, 0, ender.xCpl);
    Campo(r, T::tcStr, QStringLiteral("xBairro"), 1, 60, 1, ender.xBairro);
    return r;
}

// The base version is called by its qualified name, so an override of GerarValoresIBSCBS can call
// this method without ending in endless recursion. The three extra fields come from the NFS-e side
// of the note, infNFSe.IBSCBS, and not from the valores argument.
XmlNode TNFSeWClass::GerarValoresIBSCBSComIncidencia(const Tvalorestrib& valores)
{
    XmlNode r = TNFSeWClass::GerarValoresIBSCBS(valores);
    const TIBSCBSNfse& n = FNFSe.infNFSe.IBSCBS;
    Campo(r, TZUDaTipoCampo::tcInt, QStringLiteral("cLocalidadeIncid"), 7, 7, 1, n.cLocalidadeIncid);
    Campo(r, TZUDaTipoCampo::tcDe2, QStringLiteral("pRedutor"), 1, 7, 1, QVariant::fromValue(n.pRedutor));
    Campo(r, TZUDaTipoCampo::tcDe2, QStringLiteral("vBC"), 1, 15, 0, QVariant::fromValue(n.valores.vBC));
    return r;
}

XmlNode TNFSeWClass::GerarValoresIBSCBS(const Tvalorestrib& valores)
{
    XmlNode r = Grupo(QStringLiteral("valores"));
    // The list is tested on the argument, but GerarDocumentos reads it from FNFSe.IBSCBS.valores.
    // The argument is therefore expected to be that same object, as it is when GerarIBSCBSDPS is
    // given FNFSe.IBSCBS.
    if (!valores.gReeRepRes.documentos.isEmpty() && GerargReeRepRes) {
        XmlNode g = Grupo(QStringLiteral("gReeRepRes"));
        for (XmlNode d : GerarDocumentos())
            g.appendChild(d);
        r.appendChild(g);
    }
    Anexar(r, GerarTrib(valores.trib));
    return r;
}

// Returns the nodes unattached, one per document and in list order, leaving it to the caller to
// put them into gReeRepRes.
QList<XmlNode> TNFSeWClass::GerarDocumentos()
{
    QList<XmlNode> r;
    const TdocumentosCollection& docs = FNFSe.IBSCBS.valores.gReeRepRes.documentos;
    for (const TdocumentosCollectionItem& d : docs) {
        XmlNode e = Grupo(QStringLiteral("documentos"));
        // At most one kind of document is written, the first that is filled in this order:
        // national key, other fiscal document, other document. An entry with both ChaveDFe and
        // nDoc goes out as dFeNacional alone.
        if (!d.dFeNacional.ChaveDFe.isEmpty())
            Anexar(e, GerarDFeNacional(d.dFeNacional));
        else if (d.docFiscalOutro.cMunDocFiscal > 0)
            Anexar(e, GerarDocFiscalOutro(d.docFiscalOutro));
        else if (!d.docOutro.nDoc.isEmpty())
            Anexar(e, GerarDocOutro(d.docOutro));
        if (!d.fornec.xNome.isEmpty())
            Anexar(e, GerarFornecedor(d.fornec));
        Campo(e, T::tcDat, QStringLiteral("dtEmiDoc"), 10, 10, 1, d.dtEmiDoc);
        Campo(e, T::tcDat, QStringLiteral("dtCompDoc"), 10, 10, 1, d.dtCompDoc);
        Campo(e, T::tcStr, QStringLiteral("tpReeRepRes"), 2, 2, 1, tpReeRepResToStr(d.tpReeRepRes));
        Campo(e, T::tcStr, QStringLiteral("xTpReeRepRes"), 0, 150, 0, d.xTpReeRepRes);
        Campo(e, T::tcDe2, QStringLiteral("vlrReeRepRes"), 1, 15, 1, QVariant::fromValue(d.vlrReeRepRes));
        r.append(e);
    }
    // As with the references, the limit warns without cutting: 1000 documents pass, 1001 raise the
    // alert, and the full list is returned.
    if (docs.Count() > 1000)
        AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("documentos"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 1000"), {});
    return r;
}

XmlNode TNFSeWClass::GerarDFeNacional(const TdFeNacional& d)
{
    XmlNode r = Grupo(QStringLiteral("dFeNacional"));
    Campo(r, T::tcStr, QStringLiteral("tipoChaveDFe"), 1, 1, 1, tipoChaveDFeToStr(d.tipoChaveDFe));
    Campo(r, T::tcStr, QStringLiteral("xTipoChaveDFe"), 1, 255, 0, d.xtipoChaveDFe);
    Campo(r, T::tcStr, QStringLiteral("chaveDFe"), 1, 50, 1, d.ChaveDFe);
    return r;
}

// GerarDocumentos comes here only with a cMunDocFiscal above zero, so the required municipality
// field has a value.
XmlNode TNFSeWClass::GerarDocFiscalOutro(const TdocFiscalOutro& d)
{
    XmlNode r = Grupo(QStringLiteral("docFiscalOutro"));
    Campo(r, T::tcInt, QStringLiteral("cMunDocFiscal"), 7, 7, 1, d.cMunDocFiscal);
    Campo(r, T::tcStr, QStringLiteral("nDocFiscal"), 1, 255, 1, d.nDocFiscal);
    Campo(r, T::tcStr, QStringLiteral("xDocFiscal"), 1, 255, 1, d.xDocFiscal);
    return r;
}

XmlNode TNFSeWClass::GerarDocOutro(const TdocOutro& d)
{
    XmlNode r = Grupo(QStringLiteral("docOutro"));
    Campo(r, T::tcStr, QStringLiteral("nDoc"), 1, 255, 1, d.nDoc);
    Campo(r, T::tcStr, QStringLiteral("xDoc"), 1, 255, 1, d.xDoc);
    return r;
}

// Uses the same document rule as the recipient, but the name is limited to 150 characters here
// against 300 there.
XmlNode TNFSeWClass::GerarFornecedor(const Tfornec& f)
{
    XmlNode r = Grupo(QStringLiteral("fornec"));
    GerarDocumentoPessoa(r, f.CNPJCPF, f.NIF, f.cNaoNIF);
    Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 150, 1, f.xNome);
    return r;
}

XmlNode TNFSeWClass::GerarTrib(const Ttrib& trib)
{
    XmlNode r = Grupo(QStringLiteral("trib"));
    Anexar(r, GerargIBSCBS(trib.gIBSCBS));
    return r;
}

// Builds the tax classification, followed by the optional regular taxation and deferral groups.
XmlNode TNFSeWClass::GerargIBSCBS(const TgIBSCBS& g)
{
    XmlNode r = Grupo(QStringLiteral("gIBSCBS"));
    // The enum and the original text are passed together, so the conversion has both to work from.
    // The same pairing is used for cCredPres and CSTReg, and in the INI, which keeps the two
    // outputs in step.
    Campo(r, T::tcStr, TagCST, 3, 3, NrOcorrCST, CodigoCSTIBSCBS(g.CST, g.CSTOriginal));
    Campo(r, T::tcStr, QStringLiteral("cClassTrib"), 6, 6, 1, g.cClassTrib);
    Campo(r, T::tcStr, QStringLiteral("cCredPres"), 2, 2, NrOcorrcCredPres, CodigoCCredPres(g.cCredPres, g.cCredPresOriginal));
    // A code alone is not enough: cClassTribReg must be filled as well, since GerargTribRegular
    // writes it as a required field and does not test it again.
    if ((g.gTribRegular.CSTReg != TCSTIBSCBS::cstNenhum || !g.gTribRegular.CSTRegOriginal.isEmpty())
        && !g.gTribRegular.cClassTribReg.isEmpty() && GerarTribRegular)
        Anexar(r, GerargTribRegular(g.gTribRegular));
    // One percentage above zero brings out the group, and then all three are written. With pDifUF
    // at 10 and the others at 0, the zeros are passed to Campo too.
    if ((g.gDif.pDifUF > Decimal() || g.gDif.pDifMun > Decimal() || g.gDif.pDifCBS > Decimal()) && GerargDif) {
        XmlNode d = Grupo(QStringLiteral("gDif"));
        Campo(d, T::tcDe2, QStringLiteral("pDifUF"), 1, 15, 1, QVariant::fromValue(g.gDif.pDifUF));
        Campo(d, T::tcDe2, QStringLiteral("pDifMun"), 1, 15, 1, QVariant::fromValue(g.gDif.pDifMun));
        Campo(d, T::tcDe2, QStringLiteral("pDifCBS"), 1, 15, 1, QVariant::fromValue(g.gDif.pDifCBS));
        r.appendChild(d);
    }
    return r;
}

XmlNode TNFSeWClass::GerargTribRegular(const TgTribRegular& g)
{
    XmlNode r = Grupo(QStringLiteral("gTribRegular"));
    Campo(r, T::tcStr, TagCSTReg, 3, 3, NrOcorrCSTReg, CodigoCSTIBSCBS(g.CSTReg, g.CSTRegOriginal));
    Campo(r, T::tcStr, QStringLiteral("cClassTribReg"), 6, 6, 1, g.cClassTribReg);
    return r;
}

// ---- the IBS/CBS group of the NFS-e ----

XmlNode TNFSeWClass::GerarIBSCBSNFSe()
{
    // Reads the values computed for the issued NFS-e, kept in infNFSe.IBSCBS. The declared data in
    // FNFSe.IBSCBS, used for the DPS, is not consulted.
    const TIBSCBSNfse& g = FNFSe.infNFSe.IBSCBS;
    // Shortens the many decimal fields. The maximum size is 15 unless given, which suits amounts;
    // the percentages of uf, mun and fed pass 7.
    const auto dec = [](XmlNode& pai, TNFSeWClass& w, const char* tag, int ocorrencia, const Decimal& v, int max = 15) {
        w.Campo(pai, T::tcDe2, QString::fromLatin1(tag), 1, max, ocorrencia, QVariant::fromValue(v));
    };
    XmlNode r = Grupo(QStringLiteral("IBSCBS"));
    Campo(r, T::tcInt, QStringLiteral("cLocalidadeIncid"), 7, 7, 1, g.cLocalidadeIncid);
    Campo(r, T::tcStr, QStringLiteral("xLocalidadeIncid"), 1, 15, 1, g.xLocalidadeIncid);
    dec(r, *this, "pRedutor", 0, g.pRedutor);
    XmlNode v = Grupo(QStringLiteral("valores"));
    dec(v, *this, "vBC", 1, g.valores.vBC);
    // Each inner group is filled and then appended to its parent, so the appendChild calls fix the
    // order uf, mun, fed.
    XmlNode uf = Grupo(QStringLiteral("uf"));
    dec(uf, *this, "pIBSUF", 1, g.valores.uf.pIBSUF, 7);
    dec(uf, *this, "pRedAliqUF", 0, g.valores.uf.pRedAliqUF, 7);
    dec(uf, *this, "pAliqEfetUF", 1, g.valores.uf.pAliqEfetUF, 7);
    v.appendChild(uf);
    XmlNode mun = Grupo(QStringLiteral("mun"));
    dec(mun, *this, "pIBSMun", 1, g.valores.mun.pIBSMun, 7);
    dec(mun, *this, "pRedAliqMun", 0, g.valores.mun.pRedAliqMun, 7);
    dec(mun, *this, "pAliqEfetMun", 1, g.valores.mun.pAliqEfetMun, 7);
    v.appendChild(mun);
    XmlNode fed = Grupo(QStringLiteral("fed"));
    dec(fed, *this, "pCBS", 1, g.valores.fed.pCBS, 7);
    dec(fed, *this, "pRedAliqCBS", 0, g.valores.fed.pRedAliqCBS, 7);
    dec(fed, *this, "pAliqEfetCBS", 1, g.valores.fed.pAliqEfetCBS, 7);
    v.appendChild(fed);
    r.appendChild(v);
    // Just the note total and the IBS and CBS amounts go into this group. Credits, deferrals,
    // regular taxation and government purchase values are written by GerarIniIBSCBSNFSe alone.
    XmlNode tot = Grupo(QStringLiteral("totCIBS"));
    dec(tot, *this, "vTotNF", 1, g.totCIBS.vTotNF);
    XmlNode gIBS = Grupo(QStringLiteral("gIBS"));
    dec(gIBS, *this, "vIBSTot", 1, g.totCIBS.gIBS.vIBSTot);
    XmlNode ufTot = Grupo(QStringLiteral("gIBSUFTot"));
    dec(ufTot, *this, "vIBSUF", 1, g.totCIBS.gIBS.gIBSUFTot.vIBSUF);
    gIBS.appendChild(ufTot);
    XmlNode munTot = Grupo(QStringLiteral("gIBSMunTot"));
    dec(munTot, *this, "vIBSMun", 1, g.totCIBS.gIBS.gIBSMunTot.vIBSMun);
    gIBS.appendChild(munTot);
    tot.appendChild(gIBS);
    XmlNode gCBS = Grupo(QStringLiteral("gCBS"));
    dec(gCBS, *this, "vCBS", 1, g.totCIBS.gCBS.vCBS);
    tot.appendChild(gCBS);
    r.appendChild(tot);
    return r;
}

// ---- the IBS/CBS sections of the national INI form ----

void TNFSeWClass::GerarIniIBSCBS(platform::IniFile& Ini, const TIBSCBSDPS& g)
{
    // Unlike the XML builders, this method tests neither the data nor the Gerar switches: the
    // recipient and property keys are passed on even when empty, and an unset number as 0.
    const QString s = QStringLiteral("IBSCBSDPS");
    escrever(Ini, s, "finNFSe", finNFSeToStr(g.finNFSe));
    escrever(Ini, s, "indFinal", indFinalToStr(g.indFinal));
    escrever(Ini, s, "cIndOp", g.cIndOp);
    escrever(Ini, s, "tpOper", tpOperGovNFSeToStr(g.tpOper));
    escrever(Ini, s, "tpEnteGov", TpEnteGovToStr(g.tpEnteGov));
    escrever(Ini, s, "indDest", indDestToStr(g.indDest));
    // One section per reference, counted from 1 with at least two digits: gRefNFSe01, gRefNFSe02
    // and, past 99, gRefNFSe100.
    for (int i = 0; i < g.gRefNFSe.Count(); ++i)
        escrever(Ini, QStringLiteral("gRefNFSe%1").arg(i + 1, 2, 10, QLatin1Char('0')), "refNFSe",
                 g.gRefNFSe[i].refNFSe);
    const QString d = QStringLiteral("Destinatario");
    const TDadosdaPessoa& p = g.dest;
    escrever(Ini, d, "CNPJCPF", p.CNPJCPF);
    escrever(Ini, d, "NIF", p.NIF);
    escrever(Ini, d, "cNaoNIF", NaoNIFToStr(p.cNaoNIF));
    // The INI uses its own key names here, RazaoSocial for the field that the XML calls xNome, so
    // the two sets of names cannot be swapped.
    escrever(Ini, d, "RazaoSocial", p.xNome);
    escrever(Ini, d, "CodigoMunicipio", QString::number(p.ender.endNac.cMun));
    escrever(Ini, d, "CEP", p.ender.endNac.CEP);
    // The country stays a number in the INI, whereas GerarEndereco converts it to the ISO letters.
    // National and foreign fields are written side by side.
    escrever(Ini, d, "CodigoPais", QString::number(p.ender.endExt.cPais));
    escrever(Ini, d, "xMunicipio", p.ender.endExt.xCidade);
    escrever(Ini, d, "UF", p.ender.UF);
    escrever(Ini, d, "Logradouro", p.ender.xLgr);
    escrever(Ini, d, "Numero", p.ender.nro);
    escrever(Ini, d, "Complemento", p.ender.xCpl);
    escrever(Ini, d, "Bairro", p.ender.xBairro);
    escrever(Ini, d, "Telefone", p.fone);
    escrever(Ini, d, "Email", p.email);
    escrever(Ini, d, "InscricaoMunicipal", p.IM);
    escrever(Ini, d, "InscricaoEstadual", p.IE);
    escrever(Ini, d, "xPais", p.xPais);
    escrever(Ini, d, "TipoServico", p.TipoServico);
    const QString m = QStringLiteral("Imovel");
    // Both the cCIB and the address are written, as the choice between them is made just for the
    // XML.
    escrever(Ini, m, "inscImobFisc", g.imovel.inscImobFisc);
    escrever(Ini, m, "cCIB", g.imovel.cCIB);
    escrever(Ini, m, "CEP", g.imovel.ender.CEP);
    escrever(Ini, m, "Logradouro", g.imovel.ender.xLgr);
    escrever(Ini, m, "Numero", g.imovel.ender.nro);
    escrever(Ini, m, "Complemento", g.imovel.ender.xCpl);
    escrever(Ini, m, "Bairro", g.imovel.ender.xBairro);
    escrever(Ini, m, "cEndPost", g.imovel.ender.endExt.cEndPost);
    escrever(Ini, m, "xCidade", g.imovel.ender.endExt.xCidade);
    escrever(Ini, m, "xEstProvReg", g.imovel.ender.endExt.xEstProvReg);
    GerarIniValoresIBSCBS(Ini, g.valores);
}

void TNFSeWClass::GerarIniValoresIBSCBS(platform::IniFile& Ini, const Tvalorestrib& valores)
{
    // The decimal comma is fixed for the INI and does not depend on DecimalChar: 1234.5 is written
    // as 1234,5.
    const auto real = [](const Decimal& d) { return TextoDecimalGeral(d, QLatin1Char(',')); };
    int n = 0;
    for (const TdocumentosCollectionItem& d : valores.gReeRepRes.documentos) {
        // The counter is raised before use, so the sections start at Documentos0001 and follow the
        // order of the list.
        const QString s = QStringLiteral("Documentos%1").arg(++n, 4, 10, QLatin1Char('0'));
        // The keys of all three document kinds go into the section, filled or not, while
        // GerarDocumentos picks one of them for the XML.
        escrever(Ini, s, "tipoChaveDFe", tipoChaveDFeToStr(d.dFeNacional.tipoChaveDFe));
        escrever(Ini, s, "chaveDFe", d.dFeNacional.ChaveDFe);
        escrever(Ini, s, "cMunDocFiscal", QString::number(d.docFiscalOutro.cMunDocFiscal));
        escrever(Ini, s, "nDocFiscal", d.docFiscalOutro.nDocFiscal);
        escrever(Ini, s, "xDocFiscal", d.docFiscalOutro.xDocFiscal);
        escrever(Ini, s, "nDoc", d.docOutro.nDoc);
        escrever(Ini, s, "xDoc", d.docOutro.xDoc);
        escrever(Ini, s, "CNPJCPF", d.fornec.CNPJCPF);
        escrever(Ini, s, "NIF", d.fornec.NIF);
        escrever(Ini, s, "cNaoNIF", NaoNIFToStr(d.fornec.cNaoNIF));
        escrever(Ini, s, "xNome", d.fornec.xNome);
        escrever(Ini, s, "dtEmiDoc", dataCurtaIni(d.dtEmiDoc));
        escrever(Ini, s, "dtCompDoc", dataCurtaIni(d.dtCompDoc));
        escrever(Ini, s, "tpReeRepRes", tpReeRepResToStr(d.tpReeRepRes));
        escrever(Ini, s, "xTpReeRepRes", d.xTpReeRepRes);
        escrever(Ini, s, "vlrReeRepRes", real(d.vlrReeRepRes));
    }
    const TgIBSCBS& g = valores.trib.gIBSCBS;
    // The sections from here on exist once per note, so they stand outside the loop and carry no
    // number.
    escrever(Ini, QStringLiteral("gIBSCBS"), "CST", CodigoCSTIBSCBS(g.CST, g.CSTOriginal));
    escrever(Ini, QStringLiteral("gIBSCBS"), "cClassTrib", g.cClassTrib);
    escrever(Ini, QStringLiteral("gIBSCBS"), "cCredPres", CodigoCCredPres(g.cCredPres, g.cCredPresOriginal));
    escrever(Ini, QStringLiteral("gTribRegular"), "CSTReg", CodigoCSTIBSCBS(g.gTribRegular.CSTReg, g.gTribRegular.CSTRegOriginal));
    escrever(Ini, QStringLiteral("gTribRegular"), "cClassTribReg", g.gTribRegular.cClassTribReg);
    escrever(Ini, QStringLiteral("gDif"), "pDifUF", real(g.gDif.pDifUF));
    escrever(Ini, QStringLiteral("gDif"), "pDifMun", real(g.gDif.pDifMun));
    escrever(Ini, QStringLiteral("gDif"), "pDifCBS", real(g.gDif.pDifCBS));
}

void TNFSeWClass::GerarIniIBSCBSNFSe(platform::IniFile& Ini, const TIBSCBSNfse& g)
{
    const auto real = [](const Decimal& d) { return TextoDecimalGeral(d, QLatin1Char(',')); };
    // Covers the decimal values; whole numbers and texts go through escrever directly because they
    // need no decimal formatting.
    const auto put = [&](const char* secao, const char* chave, const Decimal& v) {
        escrever(Ini, QString::fromLatin1(secao), chave, real(v));
    };
    escrever(Ini, QStringLiteral("IBSCBSNFSE"), "cLocalidadeIncid", QString::number(g.cLocalidadeIncid));
    escrever(Ini, QStringLiteral("IBSCBSNFSE"), "xLocalidadeIncid", g.xLocalidadeIncid);
    put("IBSCBSNFSE", "pRedutor", g.pRedutor);
    const TvaloresIBSCBS& v = g.valores;
    put("IBSCBSValoresNFSE", "vBC", v.vBC);
    // This value is written to the INI but has no field in GerarIBSCBSNFSe.
    put("IBSCBSValoresNFSE", "vCalcReeRepRes", v.vCalcReeRepRes);
    put("IBSCBSValoresNFSE", "pIBSUF", v.uf.pIBSUF);
    put("IBSCBSValoresNFSE", "pRedAliqUF", v.uf.pRedAliqUF);
    put("IBSCBSValoresNFSE", "pAliqEfetUF", v.uf.pAliqEfetUF);
    put("IBSCBSValoresNFSE", "pIBSMun", v.mun.pIBSMun);
    put("IBSCBSValoresNFSE", "pRedAliqMun", v.mun.pRedAliqMun);
    put("IBSCBSValoresNFSE", "pAliqEfetMun", v.mun.pAliqEfetMun);
    put("IBSCBSValoresNFSE", "pCBS", v.fed.pCBS);
    put("IBSCBSValoresNFSE", "pRedAliqCBS", v.fed.pRedAliqCBS);
    put("IBSCBSValoresNFSE", "pAliqEfetCBS", v.fed.pAliqEfetCBS);
    const TtotCIBS& t = g.totCIBS;
    put("TotCIBS", "vTotNF", t.vTotNF);
    // The section name ends in NFSe to keep it apart from gTribRegular, which
    // GerarIniValoresIBSCBS fills with the declared data. Under one name, both would share a
    // section if written to the same file.
    put("gTribRegularNFSe", "pAliqEfeRegIBSUF", t.gTribRegular.pAliqEfeRegIBSUF);
    put("gTribRegularNFSe", "vTribRegIBSUF", t.gTribRegular.vTribRegIBSUF);
    put("gTribRegularNFSe", "pAliqEfeRegIBSMun", t.gTribRegular.pAliqEfeRegIBSMun);
    put("gTribRegularNFSe", "vTribRegIBSMun", t.gTribRegular.vTribRegIBSMun);
    put("gTribRegularNFSe", "pAliqEfeRegCBS", t.gTribRegular.pAliqEfeRegCBS);
    put("gTribRegularNFSe", "vTribRegCBS", t.gTribRegular.vTribRegCBS);
    // Keys such as pIBSUF and vIBSUF also occur in other sections with other values, so the
    // section name is what tells them apart.
    put("gTribCompraGov", "pIBSUF", t.gTribCompraGov.pIBSUF);
    put("gTribCompraGov", "vIBSUF", t.gTribCompraGov.vIBSUF);
    put("gTribCompraGov", "pIBSMun", t.gTribCompraGov.pIBSMun);
    put("gTribCompraGov", "vIBSMun", t.gTribCompraGov.vIBSMun);
    put("gTribCompraGov", "pCBS", t.gTribCompraGov.pCBS);
    put("gTribCompraGov", "vCBS", t.gTribCompraGov.vCBS);
    // The nested credit, state and municipal groups are flattened into one section. This works
    // because their key names differ from one another.
    put("TotgIBS", "vIBSTot", t.gIBS.vIBSTot);
    put("TotgIBS", "pCredPresIBS", t.gIBS.gIBSCredPres.pCredPresIBS);
    put("TotgIBS", "vCredPresIBS", t.gIBS.gIBSCredPres.vCredPresIBS);
    put("TotgIBS", "vDifUF", t.gIBS.gIBSUFTot.vDifUF);
    put("TotgIBS", "vIBSUF", t.gIBS.gIBSUFTot.vIBSUF);
    put("TotgIBS", "vDifMun", t.gIBS.gIBSMunTot.vDifMun);
    put("TotgIBS", "vIBSMun", t.gIBS.gIBSMunTot.vIBSMun);
    put("TotgCBS", "vDifCBS", t.gCBS.vDifCBS);
    put("TotgCBS", "vCBS", t.gCBS.vCBS);
    put("TotgCBS", "pCredPresCBS", t.gCBS.gCBSCredPres.pCredPresCBS);
    put("TotgCBS", "vCredPresCBS", t.gCBS.gCBSCredPres.vCredPresCBS);
}

} // namespace kiv::fiscal::nfse
