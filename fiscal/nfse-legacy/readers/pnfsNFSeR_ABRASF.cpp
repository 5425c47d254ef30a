// The readers of the ABRASF layouts, versions 1 and 2, for the RPS and the NFS-e.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"
#include "fiscal/base/DFeCodigos.h"

#include <QLocale>

namespace kiv::fiscal::nfselegado {

using proprios::digitos;

namespace {

// What every "Valores" group gives alike: the services' value, the deductions, the withholdings and the discounts.
void valoresComuns(const TLeitorXml& l, TValores& v)
{
    // The caller must already have made "Valores" the current group, since these reads name
    // elements and not a path. The tax, the rate, the base, the net value and the withheld ISS are
    // left out on purpose of the helper's scope: each reader takes those from different elements
    // or under different conditions.
    v.ValorServicos = l.rDec(QStringLiteral("ValorServicos"));
    v.ValorDeducoes = l.rDec(QStringLiteral("ValorDeducoes"));
    v.ValorPis = l.rDec(QStringLiteral("ValorPis"));
    v.ValorCofins = l.rDec(QStringLiteral("ValorCofins"));
    v.ValorInss = l.rDec(QStringLiteral("ValorInss"));
    v.ValorIr = l.rDec(QStringLiteral("ValorIr"));
    v.ValorCsll = l.rDec(QStringLiteral("ValorCsll"));
    v.OutrasRetencoes = l.rDec(QStringLiteral("OutrasRetencoes"));
    v.DescontoCondicionado = l.rDec(QStringLiteral("DescontoCondicionado"));
    v.DescontoIncondicionado = l.rDec(QStringLiteral("DescontoIncondicionado"));
}

// The work and the issuing body's groups at `nivel`, where the document has them.
void construcaoCivil(TLeitorXml& l, TNFSe& n, int nivel)
{
    // An absent group leaves the record's fields as they were. When it is found it becomes the
    // current group at `nivel`, so a caller must finish reading any sibling group's elements
    // before calling this.
    if (!l.rExtrai(nivel, QStringLiteral("ConstrucaoCivil")))
        return;
    n.ConstrucaoCivil.CodigoObra = l.rStr(QStringLiteral("CodigoObra"));
    n.ConstrucaoCivil.Art = l.rStr(QStringLiteral("Art"));
}

// Same contract as construcaoCivil: the group at `nivel` is replaced, and the record is touched
// only when the document has the group.
void orgaoGerador(TLeitorXml& l, TNFSe& n, int nivel)
{
    if (!l.rExtrai(nivel, QStringLiteral("OrgaoGerador")))
        return;
    n.OrgaoGerador.CodigoMunicipio = l.rStr(QStringLiteral("CodigoMunicipio"));
    n.OrgaoGerador.Uf = l.rStr(QStringLiteral("Uf"));
}

// The net value and the base, where the document gives none, from the services' value less what it takes off.
void liquidoEBase(TValores& v)
{
    // Zero stands for "not given". With services 1000.00, an unconditional discount of 50.00, PIS
    // 6.50, COFINS 30.00 and withheld ISS 20.00, the net value becomes 893.50. ValorIssRetido
    // enters the sum, so callers must settle it before calling this; ValorDeducoes does not enter
    // it.
    if (v.ValorLiquidoNfse == Moeda())
        v.ValorLiquidoNfse = v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado - v.ValorPis - v.ValorCofins
                             - v.ValorIr - v.ValorInss - v.ValorCsll - v.OutrasRetencoes - v.ValorIssRetido;
    // The base takes off the deductions but not the conditional discount: 1000.00 with deductions
    // of 100.00 and an unconditional discount of 50.00 gives 850.00. A base already in the record
    // is kept.
    if (v.BaseCalculo == Moeda())
        v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
}

} // namespace

// The form is told from the characters in the text, so the order of the tests matters.
// "2014-03-15T10:20:30" holds both "T" and "-": testing "-" first would send it to the date parser
// instead of the one for date and time.
void TNFSeR::LerDataVariavel(const QString& texto, const QString& tag, TDataHora& destino)
{
    // The letter M marks the month-first form. The cut at 19 characters is the length of
    // "MM/dd/yyyy HH:mm:ss", so text that follows the seconds does not reach the parser.
    if (texto.contains(QLatin1Char('M')))
        destino = TLeitorXml::DataHoraComFormato(texto.left(19), QStringLiteral("MM/dd/yyyy HH:mm:ss"), tag);
    else if (texto.contains(QLatin1Char('T')))
        destino = TLeitorXml::DataHoraDe(texto, tag);
    else if (texto.contains(QLatin1Char('-')))
        destino = TLeitorXml::DataDe(texto, tag);
    else if (!texto.isEmpty())
        destino = TLeitorXml::DataHoraComFormato(texto, QStringLiteral("dd/MM/yyyy"), tag);
}

// Works on the party's group the caller has just extracted and extracts none itself, so the caller
// can go on reading that party's elements afterwards. Every field it handles is assigned, present
// in the document or not: a second call on the same address replaces the first result as a whole
// rather than merging with it.
void TNFSeR::LerEnderecoAbrasf(TEndereco& e, bool descricao, bool ibge, const QString& ufPadrao, bool soPositivo)
{
    // `S` reads an element of whichever group is current when it is called, not when it is
    // defined; the same helper is repeated in the readers below, and each rExtrai changes what it
    // sees.
    TLeitorXml& l = Leitor;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    e.Endereco = descricao ? S("EnderecoDescricao") : QString();
    // Also the path taken when the description was asked for but is empty.
    if (e.Endereco.isEmpty())
        e.Endereco = Endereco(QStringLiteral("Endereco"));
    e.Numero = S("Numero");
    e.Complemento = S("Complemento");
    e.Bairro = S("Bairro");
    QString mun = S("CodigoMunicipio");
    // The fallbacks run from the most specific element to the least, and each is tried only while
    // the code is still empty.
    if (mun.isEmpty())
        mun = S("Cidade");
    if (mun.isEmpty() && ibge)
        mun = S("CodigoMunicipioIBGE");
    // The comparison is of text, not of numbers: an empty code and "0" are not above "0" and are
    // stored as they stand when `soPositivo`, while "3550308" is and goes through rule A2. Without
    // `soPositivo` an empty code goes through the rule too.
    e.CodigoMunicipio = !soPositivo || mun > QLatin1String("0") ? CodigoMunicipioA2(mun) : mun;
    e.UF = S("Uf");
    if (e.UF.isEmpty())
        e.UF = S("Estado");
    // A municipality's IBGE code names its state: the note's own, before any default of the reader's.
    if (e.UF.isEmpty() && e.CodigoMunicipio.size() == 7)
        e.UF = CodigoUFToSigla(e.CodigoMunicipio.left(2).toInt());
    // Comes last so that a state the document gives, or one its municipality code implies, wins.
    // For example "3550308" starts with 35 and yields SP even when the provider's state, passed as
    // the default, is another one.
    if (e.UF.isEmpty())
        e.UF = ufPadrao;
    e.CEP = S("Cep");
    // Looked up from the code as stored, after rule A2, so the name and the code agree.
    e.xMunicipio = NomeMunicipioA3(e.CodigoMunicipio);
}

// The two groups are siblings, so "Contato" is sought at the same level again after the
// identification has been left. The caller must have the customer's group current one level above
// `nivel`, and must have read the customer's own elements first, because the groups extracted here
// take its place as the current one.
void TNFSeR::LerIdentificacaoTomadorAbrasf(TDadosTomador& t, int nivel)
{
    TLeitorXml& l = Leitor;
    const auto S = [&](const char* tag) { return l.rStr(QString::fromLatin1(tag)); };
    if (l.rExtrai(nivel, QStringLiteral("IdentificacaoTomador"))) {
        t.IdentificacaoTomador.InscricaoMunicipal = S("InscricaoMunicipal");
        // The document number sits one level further in. A CPF wins when both are filled, and with
        // neither the field is assigned an empty text.
        if (l.rExtrai(nivel + 1, QStringLiteral("CpfCnpj"))) {
            const QString cpf = S("Cpf");
            t.IdentificacaoTomador.CpfCnpj = cpf.isEmpty() ? S("Cnpj") : cpf;
        }
    }
    if (l.rExtrai(nivel, QStringLiteral("Contato"))) {
        t.Contato.Telefone = S("Telefone");
        t.Contato.Email = S("Email");
    }
}

// ---------------------------------------------------------------- ABRASF version 1

bool TNFSeR::LerRps_ABRASFv1()
{
    // Each step extracts a group and then reads its elements, so the reads of "InfRps" itself have
    // to come before the first level 3 group is sought. `ok` is there because the conversions
    // require it; it is not tested, so a code the conversion does not know does not stop the
    // reading.
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    bool ok = false;
    // A document without these groups is not treated as a failure: the method reports success and
    // leaves the record as it was.
    if (!l.rExtrai(1, QStringLiteral("Rps")) || !l.rExtrai(2, QStringLiteral("InfRps")))
        return true;
    // One element feeds two fields: the RPS date is read as a date, the note's date with its time.
    n.DataEmissaoRps = l.rDat(QStringLiteral("DataEmissao"));
    n.DataEmissao = l.rDatHor(QStringLiteral("DataEmissao"));
    n.NaturezaOperacao = pnfsConversao::StrToNaturezaOperacao(ok, S("NaturezaOperacao"));
    n.RegimeEspecialTributacao = pnfsConversao::StrToRegimeEspecialTributacao(ok, S("RegimeEspecialTributacao"));
    lerOptanteSimples(n, S("OptanteSimplesNacional"));
    n.IncentivadorCultural = pnfsConversao::StrToSimNao(ok, S("IncentivadorCultural"));
    n.Status = pnfsConversao::StrToStatusRPS(ok, S("Status"));
    n.OutrasInformacoes = S("OutrasInformacoes");

    if (l.rExtrai(3, QStringLiteral("IdentificacaoRps"))) {
        n.IdentificacaoRps.Numero = S("Numero");
        n.IdentificacaoRps.Serie = S("Serie");
        n.IdentificacaoRps.Tipo = pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
        // The identifier is rebuilt from the number and the series whenever the identification
        // group is present, replacing one the record already held. The NFS-e readers do it
        // differently and fill it only when it is empty.
        n.InfID.ID = digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    }
    if (l.rExtrai(3, QStringLiteral("RpsSubstituido"))) {
        n.RpsSubstituido.Numero = S("Numero");
        n.RpsSubstituido.Serie = S("Serie");
        n.RpsSubstituido.Tipo = pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
    }
    if (l.rExtrai(3, QStringLiteral("Servico"))) {
        n.Servico.CodigoCnae = S("CodigoCnae");
        n.Servico.CodigoTributacaoMunicipio = S("CodigoTributacaoMunicipio");
        n.Servico.Discriminacao = S("Discriminacao");
        n.Servico.Descricao.clear();
        // The place where the service was rendered is preferred; "CodigoMunicipio" serves when the
        // document does not give it.
        QString mun = S("MunicipioPrestacaoServico");
        if (mun.isEmpty())
            mun = S("CodigoMunicipio");
        n.Servico.CodigoMunicipio = CodigoMunicipioA2(mun);
        // Takes no arguments and works from the reader's current group, so it has to run while
        // "Servico" is current, before "Valores" is extracted below.
        LerItemListaServico();
        if (l.rExtrai(4, QStringLiteral("Valores"))) {
            TValores& v = n.Servico.Valores;
            valoresComuns(l, v);
            // The values are kept as the document states them: this reader does not call
            // liquidoEBase, so a net value or base the RPS omits is not worked out here.
            v.ValorTotalRecebido = l.rDec(QStringLiteral("ValorTotalRecebido"));
            v.IssRetido = pnfsConversao::StrToSituacaoTributaria(ok, S("IssRetido"), TnfseProvedor::proNenhum);
            v.ValorIss = l.rDec(QStringLiteral("ValorIss"));
            v.BaseCalculo = l.rDec(QStringLiteral("BaseCalculo"));
            v.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
            // These providers write the rate as a fraction while the record holds a percentage:
            // 0.05 becomes 5. The list is not the one the NFS-e reader uses (proGINFES is here,
            // proWebISS and proEL are there), so the two cannot be merged into one.
            if (eh({TnfseProvedor::proGINFES, TnfseProvedor::proAbaco, TnfseProvedor::proThema, TnfseProvedor::proRJ,
                    TnfseProvedor::proPublica, TnfseProvedor::proBHISS}))
                v.Aliquota *= 100;
            v.ValorLiquidoNfse = l.rDec(QStringLiteral("ValorLiquidoNfse"));
            v.ValorIssRetido = l.rDec(QStringLiteral("ValorIssRetido"));
        }
        // Walks the repeated group by its occurrence number, starting at 1, until one is not
        // found. Items are added to the list without clearing it, so reading into a record that
        // already has items extends them.
        if (eh({TnfseProvedor::proSimplISS}))
            for (int k = 1; l.rExtrai(4, QStringLiteral("ItensServico"), k); ++k) {
                TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
                i.Descricao = S("Descricao");
                i.Quantidade = l.rDec(QStringLiteral("Quantidade"));
                i.ValorUnitario = l.rDec(QStringLiteral("ValorUnitario"));
                i.ValorTotal = l.rDec(QStringLiteral("ValorTotal"));
                // A total given by the document is kept; otherwise it is the product, so 3 units
                // at 10.50 give 31.50.
                if (i.ValorTotal == Moeda())
                    i.ValorTotal = i.Quantidade * i.ValorUnitario;
            }
    }
    if (l.rExtrai(3, QStringLiteral("Prestador"))) {
        n.Prestador.Cnpj = S("Cnpj");
        n.Prestador.InscricaoMunicipal = S("InscricaoMunicipal");
        // The number is stored in both provider structures of the record, so readers of either
        // find it; a change to one assignment needs the other.
        n.PrestadorServico.IdentificacaoPrestador.Cnpj = S("Cnpj");
    }
    // The second name is tried only when the first is absent, and whichever is found becomes the
    // current group for the reads below.
    if (l.rExtrai(3, QStringLiteral("Tomador")) || l.rExtrai(3, QStringLiteral("TomadorServico"))) {
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = S("RazaoSocial");
        t.IdentificacaoTomador.InscricaoEstadual = S("InscricaoEstadual");
        // This method does not read the provider's address, so the default state is whatever the
        // record held beforehand, possibly empty.
        LerEnderecoAbrasf(t.Endereco, false, false, n.PrestadorServico.Endereco.UF);
        LerIdentificacaoTomadorAbrasf(t, 4);
    }
    // Name and registration come from the group itself and are read before "CpfCnpj" is extracted,
    // since from then on reads see that inner group.
    if (l.rExtrai(3, QStringLiteral("IntermediarioServico"))) {
        n.IntermediarioServico.RazaoSocial = S("RazaoSocial");
        n.IntermediarioServico.InscricaoMunicipal = S("InscricaoMunicipal");
        if (l.rExtrai(4, QStringLiteral("CpfCnpj"))) {
            const QString cpf = S("Cpf");
            n.IntermediarioServico.CpfCnpj = cpf.isEmpty() ? S("Cnpj") : cpf;
        }
    }
    construcaoCivil(l, n, 3);
    return true;
}

// Levels are relative to FNivel, which must be set before the call: the note's groups are sought
// at N + 1, their inner groups at N + 2, and the provider's and customer's document numbers at N +
// 3. The provider is read before the customer because the provider's state is the customer's
// default.
bool TNFSeR::LerNFSe_ABRASFv1()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const int N = FNivel;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    bool ok = false;

    // This provider writes the RPS number as a plain element of the note and not in a group. It is
    // read from the group the caller left current, so this must stay ahead of every rExtrai in the
    // method.
    if (eh({TnfseProvedor::proNFSeBrasil})) {
        n.IdentificacaoRps.Numero = S("NumeroRps");
        // An identifier found earlier is kept; number and series stand in for it only when there
        // is none.
        if (n.InfID.ID.isEmpty())
            n.InfID.ID = digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    } else if (l.rExtrai(N + 1, QStringLiteral("IdentificacaoRps"))) {
        n.IdentificacaoRps.Numero = S("Numero");
        n.IdentificacaoRps.Serie = S("Serie");
        n.IdentificacaoRps.Tipo = pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
        if (n.InfID.ID.isEmpty())
            n.InfID.ID = digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    }
    if (eh({TnfseProvedor::proMegaSoft})) {
        if (l.rExtrai(N + 1, QStringLiteral("ValoresNfse"))) {
            TValores& v = n.Servico.Valores;
            v.BaseCalculo = l.rDec(QStringLiteral("BaseCalculo"));
            v.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
            v.ValorIss = l.rDec(QStringLiteral("ValorIss"));
            v.ValorLiquidoNfse = l.rDec(QStringLiteral("ValorLiquidoNfse"));
            if (v.ValorLiquidoNfse <= Moeda())
                v.ValorLiquidoNfse = v.ValorIss;
        }
        n.Servico.CodigoTributacaoMunicipio = S("CodigoTributacao");
    }
    if (l.rExtrai(N + 1, QStringLiteral("Servico"))) {
        // Run while "Servico" is the current group; the extraction of "Valores" further down would
        // move the reader off it.
        LerItemListaServico();
        n.Servico.CodigoCnae = S("CodigoCnae");
        n.Servico.CodigoTributacaoMunicipio = S("CodigoTributacaoMunicipio");
        n.Servico.Discriminacao = S("Discriminacao");
        n.Servico.Descricao.clear();
        // proISSNet names the municipality by the place of rendering; for the others the general
        // element is read. Just one of the two is looked at, with no fallback between them.
        n.Servico.CodigoMunicipio =
            eh({TnfseProvedor::proISSNet}) ? S("MunicipioPrestacaoServico") : S("CodigoMunicipio");
        TValores& v = n.Servico.Valores;
        if (l.rExtrai(N + 2, QStringLiteral("Valores"))) {
            // From here the values of "Valores" replace those the record already held for the
            // service, including any taken from "ValoresNfse" above.
            valoresComuns(l, v);
            v.IssRetido = pnfsConversao::StrToSituacaoTributaria(ok, S("IssRetido"), TnfseProvedor::proNenhum);
            v.ValorIss = l.rDec(QStringLiteral("ValorIss"));
            v.BaseCalculo = l.rDec(QStringLiteral("BaseCalculo"));
            v.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
            // Rates written as fractions are turned into percentages, so 0.03 becomes 3. A
            // provider missing from this list would keep 0.03 in the record, and one added wrongly
            // would turn 3 into 300.
            if (eh({TnfseProvedor::proWebISS, TnfseProvedor::proAbaco, TnfseProvedor::proThema, TnfseProvedor::proRJ,
                    TnfseProvedor::proPublica, TnfseProvedor::proBHISS, TnfseProvedor::proEL}))
                v.Aliquota *= 100;
            // Tested after the scaling, which leaves a zero at zero. The rate taken from
            // "AliquotaServicos" is therefore stored as written, without the factor of 100.
            if (v.Aliquota == 0)
                v.Aliquota = l.rDbl(QStringLiteral("AliquotaServicos"));
            v.ValorLiquidoNfse = l.rDec(QStringLiteral("ValorLiquidoNfse"));
            v.ValorIssRetido = l.rDec(QStringLiteral("ValorIssRetido"));
        }
        // Stands outside the "Valores" test, so it also runs for a service without that group and
        // then works from what the record holds. A net value or base read earlier from
        // "ValoresNfse" is not zero and so survives it.
        liquidoEBase(v);
        if (eh({TnfseProvedor::proSimplISS})) {
            for (int k = 1; l.rExtrai(N + 2, QStringLiteral("ItensServico"), k); ++k) {
                TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
                i.Descricao = S("Descricao");
                i.Quantidade = Moeda(l.rInt(QStringLiteral("Quantidade")));
                i.ValorUnitario = l.rDec(QStringLiteral("ValorUnitario"));
                // The total is worked out for every item, unlike in the RPS reader, which takes
                // "ValorTotal" when it is given: 2 units at 75.00 give 150.00.
                i.ValorTotal = i.Quantidade * i.ValorUnitario;
            }
        }
    }
    if (l.rExtrai(N + 1, QStringLiteral("PrestadorServico"))) {
        TDadosPrestador& p = n.PrestadorServico;
        p.RazaoSocial = S("RazaoSocial");
        p.NomeFantasia = S("NomeFantasia");
        // No default state is passed: the provider's own state can come from the elements or from
        // the municipality code, and is left empty otherwise. The customer's address below relies
        // on this result.
        LerEnderecoAbrasf(p.Endereco, true, false, QString());
        if (l.rExtrai(N + 2, QStringLiteral("IdentificacaoPrestador"))) {
            p.IdentificacaoPrestador.InscricaoMunicipal = S("InscricaoMunicipal");
            p.IdentificacaoPrestador.Cnpj = digitos(S("Cnpj"));
            // The number may stand directly in the identification or in an inner "CpfCnpj" group,
            // which is opened only when the first read came out empty. The field named Cnpj can
            // therefore end up holding a CPF.
            if (p.IdentificacaoPrestador.Cnpj.isEmpty() && l.rExtrai(N + 3, QStringLiteral("CpfCnpj"))) {
                p.IdentificacaoPrestador.Cnpj = digitos(S("Cpf"));
                if (p.IdentificacaoPrestador.Cnpj.isEmpty())
                    p.IdentificacaoPrestador.Cnpj = digitos(S("Cnpj"));
            }
        }
        if (l.rExtrai(N + 2, QStringLiteral("Contato"))) {
            p.Contato.Telefone = S("Telefone");
            p.Contato.Email = S("Email");
        }
    }
    if (l.rExtrai(N + 1, QStringLiteral("Tomador")) || l.rExtrai(N + 1, QStringLiteral("TomadorServico"))) {
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = S("RazaoSocial");
        t.IdentificacaoTomador.InscricaoEstadual = S("InscricaoEstadual");
        // A customer with neither a state nor a seven-character municipality code takes the
        // provider's state, which was read just above.
        LerEnderecoAbrasf(t.Endereco, true, false, n.PrestadorServico.Endereco.UF);
        // Done here rather than through LerIdentificacaoTomadorAbrasf because the number passes
        // through digitos and has one more fallback than that method offers.
        if (l.rExtrai(N + 2, QStringLiteral("IdentificacaoTomador"))) {
            t.IdentificacaoTomador.InscricaoMunicipal = S("InscricaoMunicipal");
            if (l.rExtrai(N + 3, QStringLiteral("CpfCnpj"))) {
                QString d = S("Cpf");
                if (d.isEmpty())
                    d = S("Cnpj");
                // Covers a number written under the name "CpfCnpj" itself, with no "Cpf" or "Cnpj"
                // element filled.
                if (d.isEmpty())
                    d = S("CpfCnpj");
                t.IdentificacaoTomador.CpfCnpj = digitos(d);
            }
        }
        if (l.rExtrai(N + 2, QStringLiteral("Contato"))) {
            t.Contato.Telefone = S("Telefone");
            t.Contato.Email = S("Email");
        }
    }
    if (l.rExtrai(N + 1, QStringLiteral("IntermediarioServico"))) {
        n.IntermediarioServico.RazaoSocial = S("RazaoSocial");
        n.IntermediarioServico.InscricaoMunicipal = S("InscricaoMunicipal");
        if (l.rExtrai(N + 2, QStringLiteral("CpfCnpj"))) {
            const QString cpf = S("Cpf");
            n.IntermediarioServico.CpfCnpj = digitos(cpf.isEmpty() ? S("Cnpj") : cpf);
        }
    }
    orgaoGerador(l, n, N + 1);
    construcaoCivil(l, n, N + 1);
    // The provider test comes first, so for others the group is not even sought and the reader's
    // current group does not move.
    if (eh({TnfseProvedor::proBetha}) && l.rExtrai(N + 1, QStringLiteral("CondicaoPagamento"))) {
        n.CondicaoPagamento.Condicao = pnfsConversao::StrToCondicaoPagamento(ok, S("Condicao"));
        n.CondicaoPagamento.QtdParcela = l.rInt(QStringLiteral("QtdParcela"));
        // The instalments are cleared before the loop, so a second reading replaces them and does
        // not append. The condition and the count had to be read first, as each "Parcelas"
        // extracted below becomes the current group.
        n.CondicaoPagamento.Parcelas.Clear();
        for (int k = 1; l.rExtrai(N + 2, QStringLiteral("Parcelas"), k); ++k) {
            TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
            p.Parcela = l.rInt(QStringLiteral("Parcela"));
            p.DataVencimento = l.rDatHor(QStringLiteral("DataVencimento"));
            p.Valor = l.rDec(QStringLiteral("Valor"));
        }
    }
    return true;
}

// ---------------------------------------------------------------- ABRASF version 2

namespace {

// "YYYY-MM-DD" rewritten day first and read as a date: its month named in Portuguese, "/" and the year;
// anything else as written.
QString competenciaAdm(const QString& texto)
{
    // "2014-03-15" is cut by position into "15", "03" and "2014" and becomes "15/03/2014", which
    // gives "março/2014". A time after the date falls outside the three cuts and does no harm.
    // Text without "-" is tried as day first as it stands.
    QString t = texto;
    if (t.contains(QLatin1Char('-')))
        t = t.mid(8, 2) + QLatin1Char('/') + t.mid(5, 2) + QLatin1Char('/') + t.left(4);
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    // Returns the caller's text and not the rearranged one: "2014-03" has no day, would turn into
    // "/03/2014", fails to parse and comes back as "2014-03".
    if (!d.isValid())
        return texto;
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, QStringLiteral("MMMM/yyyy"));
}

} // namespace

// The same group can sit at two depths in this version, so most lookups try two levels. The
// summary groups are read first and the declaration afterwards, which lets the declaration's
// values replace theirs. A document without a declaration, or without a customer, ends the reading
// early and still counts as success.
bool TNFSeR::LerRps_ABRASFv2()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    // Tries level `a`, then level `b`, and stops at the first that has the group; callers pass the
    // deeper level first. After a success the found group is current.
    const auto X = [&](int a, int b, const char* t) {
        return l.rExtrai(a, QString::fromLatin1(t)) || l.rExtrai(b, QString::fromLatin1(t));
    };
    bool ok = false;
    TValores& v = n.Servico.Valores;

    // "Valores" read further down replaces the services' value and the ISS, but it does not set
    // the net value. A net value from here that is not zero therefore survives, because
    // liquidoEBase fills only a zero one.
    if (l.rExtrai(2, QStringLiteral("ValoresServico"))) {
        v.ValorServicos = l.rDec(QStringLiteral("ValorServicos"));
        v.ValorLiquidoNfse = l.rDec(QStringLiteral("ValorLiquidoNfse"));
        v.ValorIss = l.rDec(QStringLiteral("ValorIss"));
    }
    // The fields common to the services are taken from the list before the loop, since each
    // "Servico" is extracted at the same level and takes the list's place.
    if (l.rExtrai(2, QStringLiteral("ListaServicos"))) {
        v.IssRetido = pnfsConversao::StrToSituacaoTributaria(ok, S("IssRetido"), TnfseProvedor::proNenhum);
        n.Servico.ResponsavelRetencao = pnfsConversao::StrToResponsavelRetencao(ok, S("ResponsavelRetencao"));
        LerItemListaServico();
        n.Servico.CodigoMunicipio = S("CodigoMunicipio");
        n.Servico.CodigoPais = l.rInt(QStringLiteral("CodigoPais"));
        n.Servico.ExigibilidadeISS = pnfsConversao::StrToExigibilidadeISS(ok, S("ExigibilidadeISS"));
        n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("MunicipioIncidencia"));
        v.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
        // Reads at most ten services and stops at the first missing occurrence. Each one becomes
        // an item, kept even when it has no "Valores", and is added to whatever items the record
        // already has.
        for (int i = 1; i <= 10 && l.rExtrai(2, QStringLiteral("Servico"), i); ++i) {
            TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
            it.Descricao = S("Discriminacao");
            if (l.rExtrai(3, QStringLiteral("Valores"))) {
                it.ValorServicos = l.rDec(QStringLiteral("ValorServicos"));
                it.ValorDeducoes = l.rDec(QStringLiteral("ValorDeducoes"));
                it.ValorIss = l.rDec(QStringLiteral("ValorIss"));
                it.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
                it.BaseCalculo = l.rDec(QStringLiteral("BaseCalculo"));
            }
        }
    }
    // Success with no declaration: what the two summary groups gave stays in the record.
    if (!X(2, 1, "InfDeclaracaoPrestacaoServico"))
        return true;
    const QString competencia = S("Competencia");
    // The period is text in the record, and its form depends on the provider: with date and time,
    // as a date, as month name and year, or as written. The empty test keeps an absent period
    // empty instead of sending it to the date parsers.
    if (eh({TnfseProvedor::ProTecnos}))
        n.Competencia = competencia.isEmpty() ? QString() : pnfsNFSeWDataHora(TLeitorXml::DataHoraDe(competencia, QStringLiteral("Competencia")));
    else if (eh({TnfseProvedor::proSigCorp, TnfseProvedor::proSimplISSv2}))
        n.Competencia = competencia.isEmpty() ? QString() : pnfsNFSeWData(TLeitorXml::DataDe(competencia, QStringLiteral("Competencia")));
    else if (eh({TnfseProvedor::proAdm}))
        n.Competencia = competenciaAdm(competencia);
    else
        n.Competencia = competencia;
    if (eh({TnfseProvedor::proAdm}))
        n.NaturezaOperacao = pnfsConversao::StrToNaturezaOperacao(ok, S("NaturezaOperacao"));
    n.RegimeEspecialTributacao = pnfsConversao::StrToRegimeEspecialTributacao(ok, S("RegimeEspecialTributacao"));
    lerOptanteSimples(n, S("OptanteSimplesNacional"));
    // The same flag has two element names, and the provider decides which one is read.
    n.IncentivadorCultural = pnfsConversao::StrToSimNao(
        ok, eh({TnfseProvedor::proAdm}) ? S("IncentivadorCultural") : S("IncentivoFiscal"));

    if (X(3, 2, "Rps")) {
        n.DataEmissaoRps = l.rDat(QStringLiteral("DataEmissao"));
        // Both dates come from one date-only read, so the note's date carries no time here, unlike
        // in the version 1 reader.
        n.DataEmissao = n.DataEmissaoRps;
        n.Status = pnfsConversao::StrToStatusRPS(ok, S("Status"));
        if (l.rExtrai(3, QStringLiteral("IdentificacaoRps"))) {
            n.IdentificacaoRps.Numero = S("Numero");
            n.IdentificacaoRps.Serie = S("Serie");
            n.IdentificacaoRps.Tipo = pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
            n.InfID.ID = digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        }
    }
    if (X(3, 2, "Servico")) {
        // Has to precede the values: the amount of withheld ISS below is decided by this flag.
        v.IssRetido = pnfsConversao::StrToSituacaoTributaria(ok, S("IssRetido"), TnfseProvedor::proNenhum);
        n.Servico.ResponsavelRetencao = pnfsConversao::StrToResponsavelRetencao(ok, S("ResponsavelRetencao"));
        n.Servico.CodigoCnae = S("CodigoCnae");
        LerItemListaServico();
        n.Servico.Discriminacao = S("Discriminacao");
        n.Servico.Descricao.clear();
        n.Servico.CodigoMunicipio = S("CodigoMunicipio");
        n.Servico.CodigoPais = l.rInt(QStringLiteral("CodigoPais"));
        // proABase names the element "Exigibilidade"; the code it holds goes through the same
        // conversion.
        n.Servico.ExigibilidadeISS = pnfsConversao::StrToExigibilidadeISS(
            ok, eh({TnfseProvedor::proABase}) ? S("Exigibilidade") : S("ExigibilidadeISS"));
        n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("MunicipioIncidencia"));
        n.Servico.CodigoTributacaoMunicipio = S("CodigoTributacaoMunicipio");
        if (X(4, 3, "Valores")) {
            valoresComuns(l, v);
            v.ValorIss = l.rDec(QStringLiteral("ValorIss"));
            v.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
            // For these providers the withheld amount is derived and not read: with the flag at
            // stRetencao and "ValorIss" 50.00 it is 50.00, and with any other flag it is zero. The
            // others state it in its own element.
            if (eh({TnfseProvedor::proISSe, TnfseProvedor::proFiorilli, TnfseProvedor::proEReceita,
                    TnfseProvedor::proNEAInformatica, TnfseProvedor::proPronimv2, TnfseProvedor::proVersaTecnologia,
                    TnfseProvedor::proSigCorp}))
                v.ValorIssRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? l.rDec(QStringLiteral("ValorIss")) : Moeda();
            else
                v.ValorIssRetido = l.rDec(QStringLiteral("ValorIssRetido"));
            // Called once the withheld ISS is settled, as that lowers the net value. "BaseCalculo"
            // is not read from this group, so in a record that had no base this is where it is
            // worked out.
            liquidoEBase(v);
        }
    }
    if (X(3, 2, "Prestador")) {
        TIdentificacaoPrestador& ip = n.PrestadorServico.IdentificacaoPrestador;
        ip.InscricaoMunicipal = S("InscricaoMunicipal");
        n.Prestador.InscricaoMunicipal = ip.InscricaoMunicipal;
        // Version and provider together decide where the number is sought: directly in
        // "Prestador", or in its "CpfCnpj" group, where a CPF is preferred. If that group is
        // missing, the number already in the record is kept.
        if (VersaoNFSe != TVersaoNFSe::ve100 && !eh({TnfseProvedor::proDigifred})) {
            ip.Cnpj = S("Cnpj");
        } else if (X(4, 3, "CpfCnpj")) {
            ip.Cnpj = S("Cpf");
            if (ip.Cnpj.isEmpty())
                ip.Cnpj = S("Cnpj");
        }
        // Copied after both branches so that the two provider structures agree.
        n.Prestador.Cnpj = ip.Cnpj;
    }
    // Returns when there is no customer under either name at either level. Anything added after
    // this point would be skipped for such documents, so groups unrelated to the customer belong
    // above it.
    if (!(l.rExtrai(3, QStringLiteral("Tomador")) || l.rExtrai(3, QStringLiteral("TomadorServico"))
          || l.rExtrai(2, QStringLiteral("Tomador")) || l.rExtrai(2, QStringLiteral("TomadorServico"))))
        return true;
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = S("RazaoSocial");
    t.IdentificacaoTomador.InscricaoEstadual = S("InscricaoEstadual");
    LerEnderecoAbrasf(t.Endereco, false, true, n.PrestadorServico.Endereco.UF);
    // Still sees the customer's own group, because LerEnderecoAbrasf extracts none. It must stay
    // ahead of the identification and contact lookups.
    t.Endereco.CodigoPais = l.rInt(QStringLiteral("CodigoPais"));
    // The groups inside the customer are sought one level below the one the customer was found at.
    const auto dentro = [&](const char* tag, int desvio) {
        // `desvio` counts levels below the customer's direct children. For a customer found at
        // level 3 the identification is at 4 and, with `desvio` 1, its "CpfCnpj" at 5; for one
        // found at level 2 they are at 3 and 4.
        return l.rExtrai(4 + desvio, QString::fromLatin1(tag)) || l.rExtrai(3 + desvio, QString::fromLatin1(tag));
    };
    if (dentro("IdentificacaoTomador", 0)) {
        t.IdentificacaoTomador.InscricaoMunicipal = S("InscricaoMunicipal");
        if (dentro("CpfCnpj", 1)) {
            const QString cpf = S("Cpf");
            t.IdentificacaoTomador.CpfCnpj = cpf.isEmpty() ? S("Cnpj") : cpf;
        }
    }
    if (dentro("Contato", 0)) {
        t.Contato.Telefone = S("Telefone");
        t.Contato.Email = S("Email");
    }
    return true;
}

// Reads in two passes: first the note's own groups at level 3, then the declaration's at level
// `D`. Both can give the provider and the amounts, so order decides which value stays: some later
// reads replace the earlier value, others fill it only when it is zero or empty. Moving a block
// can change the result without any error showing.
bool TNFSeR::LerNFSe_ABRASFv2()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    bool ok = false;
    TValores& v = n.Servico.Valores;

    if (l.rExtrai(3, QStringLiteral("ValoresNfse"))) {
        n.ValoresNfse.BaseCalculo = l.rDec(QStringLiteral("BaseCalculo"));
        n.ValoresNfse.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
        n.ValoresNfse.ValorIss = l.rDec(QStringLiteral("ValorIss"));
        n.ValoresNfse.ValorLiquidoNfse = l.rDec(QStringLiteral("ValorLiquidoNfse"));
        // For these providers the note's figures also serve as the service's. The reads under
        // "Servico" respect them: the ISS and the rate are read there only while zero, and
        // liquidoEBase leaves a net value and a base that are not zero alone.
        if (eh({TnfseProvedor::proWebISSv2, TnfseProvedor::proCoplan, TnfseProvedor::proSystemPro,
                TnfseProvedor::proTiplanv2, TnfseProvedor::proCenti, TnfseProvedor::proRLZ})) {
            v.BaseCalculo = n.ValoresNfse.BaseCalculo;
            v.Aliquota = n.ValoresNfse.Aliquota;
            v.ValorIss = n.ValoresNfse.ValorIss;
            v.ValorLiquidoNfse = n.ValoresNfse.ValorLiquidoNfse;
            // The item loop for this provider adds up deductions and withholdings but not the
            // services' value, so the value set here is the one that stays.
            if (eh({TnfseProvedor::proSystemPro}))
                v.ValorServicos = n.ValoresNfse.ValorLiquidoNfse;
        }
    }
    // Inverts its flag for LerEnderecoAbrasf: without `sempreA2`, an empty municipality code or
    // "0" is stored as it stands and skips rule A2. The country is read right after, while the
    // same group is current.
    const auto endereco = [&](TEndereco& e, bool sempreA2) {
        LerEnderecoAbrasf(e, true, false, QString(), !sempreA2);
        e.CodigoPais = l.rInt(QStringLiteral("CodigoPais"));
    };
    TDadosPrestador& ps = n.PrestadorServico;
    // Three names for one group, tried in this order; the first present is used and the others are
    // not looked at.
    if (l.rExtrai(3, QStringLiteral("PrestadorServico")) || l.rExtrai(3, QStringLiteral("DadosPrestador"))
        || l.rExtrai(3, QStringLiteral("Prestador"))) {
        ps.RazaoSocial = S("RazaoSocial");
        ps.NomeFantasia = S("NomeFantasia");
        endereco(ps.Endereco, false);
        if (l.rExtrai(4, QStringLiteral("IdentificacaoPrestador"))) {
            ps.IdentificacaoPrestador.InscricaoMunicipal = S("InscricaoMunicipal");
            ps.IdentificacaoPrestador.Cnpj = S("Cnpj");
            // The inner group is opened only when the direct read gave nothing; a CPF found there
            // is stored in the field named Cnpj.
            if (ps.IdentificacaoPrestador.Cnpj.isEmpty() && l.rExtrai(5, QStringLiteral("CpfCnpj"))) {
                ps.IdentificacaoPrestador.Cnpj = S("Cpf");
                if (ps.IdentificacaoPrestador.Cnpj.isEmpty())
                    ps.IdentificacaoPrestador.Cnpj = S("Cnpj");
            }
        }
        if (l.rExtrai(4, QStringLiteral("Contato"))) {
            ps.Contato.Telefone = S("Telefone");
            ps.Contato.Email = S("Email");
        }
    }
    // Replaces the provider's address as a whole, so an element missing from this group also
    // empties the value read from the provider's group above. It has to come after that read and
    // before the customer, whose default state is taken from this address.
    if (l.rExtrai(3, QStringLiteral("EnderecoPrestadorServico")))
        endereco(ps.Endereco, true);
    // Takes the place of the telephone and the e-mail read from the provider's "Contato".
    if (l.rExtrai(3, QStringLiteral("ContatoPrestadorServico"))) {
        ps.Contato.Telefone = S("Telefone");
        ps.Contato.Email = S("Email");
    }
    orgaoGerador(l, n, 3);
    construcaoCivil(l, n, 3);
    if (l.rExtrai(3, QStringLiteral("Intermediario")))
        n.IntermediarioServico.CpfCnpj = S("Cnpj");

    // Level at which the declaration's groups are sought: 4 when a declaration group wraps them, 3
    // when they stand directly in the note. The lookups from here on use `D` and `D` + 1 so that
    // one code path serves both shapes.
    int D = 3;
    if (l.rExtrai(3, QStringLiteral("InfDeclaracaoPrestacaoServico")) || l.rExtrai(3, QStringLiteral("DeclaracaoPrestacaoServico")))
        D = 4;
    // The identifier comes from an attribute of the current group, in either spelling. Being set
    // before the RPS identification is read, it takes precedence over the one built from number
    // and series.
    if (eh({TnfseProvedor::proSystemPro})) {
        n.InfID.ID = l.rAtributo(QStringLiteral("Id"));
        if (n.InfID.ID.isEmpty())
            n.InfID.ID = l.rAtributo(QStringLiteral("id"));
    }
    const QString competencia = S("Competencia");
    if (eh({TnfseProvedor::ProTecnos}))
        n.Competencia = competencia.isEmpty() ? QString() : pnfsNFSeWDataHora(TLeitorXml::DataHoraDe(competencia, QStringLiteral("Competencia")));
    else if (eh({TnfseProvedor::proSigCorp})) {
        // The period is the year followed by one or two digits of the month: "20143" gives "3",
        // padded to "03", and becomes "2014/03"; "201403" gives the same.
        QString mes = competencia.mid(4, 2);
        if (mes.size() == 1)
            mes.prepend(QLatin1Char('0'));
        n.Competencia = competencia.left(4) + QLatin1Char('/') + mes;
    } else if (eh({TnfseProvedor::proSimplISSv2}))
        n.Competencia = competencia.isEmpty() ? QString() : pnfsNFSeWData(TLeitorXml::DataDe(competencia, QStringLiteral("Competencia")));
    else if (eh({TnfseProvedor::proAdm}))
        n.Competencia = competenciaAdm(competencia);
    else
        n.Competencia = competencia;
    n.RegimeEspecialTributacao = pnfsConversao::StrToRegimeEspecialTributacao(ok, S("RegimeEspecialTributacao"));
    // This provider's coding is its own: "0" and "SIM" in any case mean yes, and everything else,
    // an empty text included, means no.
    const auto simNaoAdm = [](const QString& s) {
        return s == QLatin1String("0") || s.toUpper() == QLatin1String("SIM") ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    };
    if (eh({TnfseProvedor::proAdm})) {
        n.OptanteSimplesNacional = simNaoAdm(S("OptanteSimplesNacional"));
        // Because an absent element converts to no, this flag records whether the document stated
        // anything at all. For the other providers lerOptanteSimples takes care of it.
        n.OptanteSimplesNacionalInformado = !S("OptanteSimplesNacional").isEmpty();
        n.IncentivadorCultural = simNaoAdm(S("IncentivoFiscal"));
    } else {
        lerOptanteSimples(n, S("OptanteSimplesNacional"));
        n.IncentivadorCultural = pnfsConversao::StrToSimNao(ok, S("IncentivoFiscal"));
    }

    // Shared by the two places the identification can be in: inside "Rps" at `D` + 1, or directly
    // in the declaration at `D`. For proSigCorp the type is fixed and the document's is not read.
    const auto identificacao = [&](int nivel) {
        if (!l.rExtrai(nivel, QStringLiteral("IdentificacaoRps")))
            return;
        n.IdentificacaoRps.Numero = S("Numero");
        n.IdentificacaoRps.Serie = S("Serie");
        n.IdentificacaoRps.Tipo = eh({TnfseProvedor::proSigCorp}) ? TnfseTipoRPS::trRPS
                                                                  : pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
        if (n.InfID.ID.isEmpty())
            n.InfID.ID = digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    };
    const auto substituido = [&](int nivel) {
        if (!l.rExtrai(nivel, QStringLiteral("RpsSubstituido")))
            return;
        n.RpsSubstituido.Numero = S("Numero");
        n.RpsSubstituido.Serie = S("Serie");
        n.RpsSubstituido.Tipo = pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
    };
    // Tells whether an "Rps" group was found. For proABase it is not even sought, so its data come
    // through the fallback below.
    bool rps = false;
    if (!eh({TnfseProvedor::proABase}) && l.rExtrai(D, QStringLiteral("Rps"))) {
        rps = true;
        const QString data = S("DataEmissao");
        const QString tag = QStringLiteral("DataEmissao");
        if (eh({TnfseProvedor::proSigCorp})) {
            LerDataVariavel(data, tag, n.DataEmissaoRps);
        } else if (eh({TnfseProvedor::proAEG})) {
            n.DataEmissaoRps = TLeitorXml::DataVctoDe(data, tag);
        } else {
            // Tells a date from a date with time by length: "2014-03-15" has 10 characters and is
            // read as a date, "2014-03-15T10:20:30" has 19 and keeps its time.
            n.DataEmissaoRps = data.size() < 11 ? TLeitorXml::DataDe(data, tag) : TLeitorXml::DataHoraDe(data, tag);
        }
        n.Status = pnfsConversao::StrToStatusRPS(ok, S("Status"));
        identificacao(D + 1);
        // Makes "Rps" current again after the identification was extracted, so that the replaced
        // RPS is sought inside it.
        l.rExtrai(D, QStringLiteral("Rps"));
        substituido(D + 1);
    }
    if (!rps) {
        // Only proABase reads these from the declaration; for the others the group is empty here.
        if (eh({TnfseProvedor::proABase})
            && !l.rExtrai(3, QStringLiteral("InfDeclaracaoPrestacaoServico")))
            l.rExtrai(3, QStringLiteral("DeclaracaoPrestacaoServico"));
        n.DataEmissaoRps = l.rDat(QStringLiteral("DataEmissao"));
        n.Status = pnfsConversao::StrToStatusRPS(ok, S("Status"));
        // This provider gives the RPS number as an element of "InfNfse", so there is no
        // identification group to read and no series or type is set.
        if (eh({TnfseProvedor::proISSJoinville})) {
            if (l.rExtrai(D, QStringLiteral("InfNfse")))
                n.IdentificacaoRps.Numero = S("NumeroRps");
        } else {
            identificacao(D);
        }
        substituido(D);
    }
    // Derived from the status, so it must follow both branches above, each of which sets it. It is
    // assigned either way and overrides a cancellation mark already in the record.
    n.Cancelada = n.Status == TnfseStatusRPS::srCancelado ? TnfseSimNao::snSim : TnfseSimNao::snNao;

    // This provider's withholding flag is read outside "Servico", and the service branch below
    // leaves it alone for that reason. The level is held at 1 or more even when FNivel is 0.
    if (eh({TnfseProvedor::proCenti}) && l.rExtrai(std::max(FNivel, 1), QStringLiteral("IssRetido"))) {
        v.IssRetido = pnfsConversao::StrToSituacaoTributaria(ok, S("IssRetido"), Provedor);
        n.Servico.ResponsavelRetencao = pnfsConversao::StrToResponsavelRetencao(ok, S("ResponsavelRetencao"));
    }

    if (eh({TnfseProvedor::proSystemPro})) {
        // Here each "Servico" is one item of the note. The list is cleared first, so reading again
        // does not double the items.
        n.Servico.ItemServico.Clear();
        for (int k = 1; l.rExtrai(D, QStringLiteral("Servico"), k); ++k) {
            LerItemListaServico();
            TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
            // The fields of the service as a whole, this flag among them, are overwritten on every
            // pass, so the last "Servico" in the document decides them; the descriptions and
            // amounts stay with each item.
            v.IssRetido = pnfsConversao::StrToSituacaoTributaria(ok, S("IssRetido"), Provedor);
            it.Descricao = S("Discriminacao");
            n.Servico.CodigoMunicipio = S("CodigoMunicipio");
            n.Servico.ExigibilidadeISS = pnfsConversao::StrToExigibilidadeISS(ok, S("ExigibilidadeISS"));
            n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("MunicipioIncidencia"));
            n.Servico.CodigoCnae = S("CodigoCnae");
            n.Servico.CodigoTributacaoMunicipio = S("CodigoTributacaoMunicipio");
            n.Servico.CodigoPais = l.rInt(QStringLiteral("CodigoPais"));
            n.Servico.NumeroProcesso = S("NumeroProcesso");
            n.Servico.ResponsavelRetencao = pnfsConversao::StrToResponsavelRetencao(ok, S("ResponsavelRetencao"));
            if (l.rExtrai(D + 1, QStringLiteral("Valores"))) {
                // The layout is read without a quantity: one unit is assumed and the services'
                // value serves as unit price and total, which keeps quantity times price equal to
                // the total. An item without "Valores" stays in the list with its defaults.
                it.Quantidade = Moeda(1);
                it.ValorServicos = l.rDec(QStringLiteral("ValorServicos"));
                it.ValorUnitario = it.ValorServicos;
                it.ValorTotal = it.ValorServicos;
                it.ValorDeducoes = l.rDec(QStringLiteral("ValorDeducoes"));
                it.ValorIss = l.rDec(QStringLiteral("ValorIss"));
                it.ValorTaxaTurismo = l.rDec(QStringLiteral("ValorTTS"));
                it.QuantidadeDiaria = l.rDec(QStringLiteral("QuantDiarias"));
                it.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
                it.BaseCalculo = l.rDec(QStringLiteral("BaseCalculo"));
                it.DescontoIncondicionado = l.rDec(QStringLiteral("DescontoIncondicionado"));
                it.DescontoCondicionado = l.rDec(QStringLiteral("DescontoCondicionado"));
                it.ValorPis = l.rDec(QStringLiteral("ValorPis"));
                it.ValorCofins = l.rDec(QStringLiteral("ValorCofins"));
                it.ValorInss = l.rDec(QStringLiteral("ValorInss"));
                it.ValorIr = l.rDec(QStringLiteral("ValorIr"));
                it.ValorCsll = l.rDec(QStringLiteral("ValorCsll"));
            }
        }
        // The note's totals are the sums over the items: PIS of 6.50 and 3.25 give 9.75. They are
        // added to what the record already holds, so these fields must be zero when the reading
        // starts.
        for (const TItemServicoCollectionItem& it : n.Servico.ItemServico) {
            v.ValorDeducoes = v.ValorDeducoes + it.ValorDeducoes;
            v.ValorPis = v.ValorPis + it.ValorPis;
            v.ValorCofins = v.ValorCofins + it.ValorCofins;
            v.ValorIr = v.ValorIr + it.ValorIr;
            v.ValorCsll = v.ValorCsll + it.ValorCsll;
            v.ValorInss = v.ValorInss + it.ValorInss;
        }
    } else if (l.rExtrai(D, QStringLiteral("Servico"))) {
        // For proCenti the flag was read above and a second read here would replace it. For proAdm
        // the responsible party is worked out at the end of this branch from the flag in the
        // record.
        if (!eh({TnfseProvedor::proCenti, TnfseProvedor::proAdm})) {
            v.IssRetido = pnfsConversao::StrToSituacaoTributaria(ok, S("IssRetido"), TnfseProvedor::proNenhum);
            n.Servico.ResponsavelRetencao = pnfsConversao::StrToResponsavelRetencao(ok, S("ResponsavelRetencao"));
        }
        LerItemListaServico();
        n.Servico.CodigoCnae = S("CodigoCnae");
        n.Servico.CodigoTributacaoMunicipio = S("CodigoTributacaoMunicipio");
        n.Servico.Discriminacao = S("Discriminacao");
        n.Servico.Descricao = S("Descricao");
        n.Servico.CodigoMunicipio = S("CodigoMunicipio");
        n.Servico.CodigoPais = l.rInt(QStringLiteral("CodigoPais"));
        n.Servico.ExigibilidadeISS = pnfsConversao::StrToExigibilidadeISS(
            ok, eh({TnfseProvedor::proABase}) ? S("Exigibilidade") : S("ExigibilidadeISS"));
        n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("MunicipioIncidencia"));
        // With no municipality of incidence, the one where the service was rendered is used, as a
        // number.
        if (n.Servico.MunicipioIncidencia == 0)
            n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("CodigoMunicipio"));
        if (l.rExtrai(D + 1, QStringLiteral("Valores"))) {
            valoresComuns(l, v);
            // Both guards keep figures copied from "ValoresNfse"; for providers without that copy,
            // in a fresh record, the service's own elements are read.
            if (v.ValorIss == Moeda())
                v.ValorIss = l.rDec(QStringLiteral("ValorIss"));
            if (v.Aliquota == 0)
                v.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
            if (v.Aliquota == 0)
                v.Aliquota = l.rDbl(QStringLiteral("AliquotaServicos"));
            // Applied after the fallbacks, so it scales the rate whichever element it came from:
            // 0.02 becomes 2.
            if (eh({TnfseProvedor::proActconv202}))
                v.Aliquota *= 100;
            const bool retido = v.IssRetido == TnfseSituacaoTributaria::stRetencao;
            // These providers state the tax once and let the flag say whether it is withheld, so
            // the amount is "ValorIss" or zero. "ValorIss" is read from the group again because
            // v.ValorIss may hold a figure from elsewhere.
            if (eh({TnfseProvedor::profintelISS, TnfseProvedor::proSaatri, TnfseProvedor::proISSe,
                    TnfseProvedor::proGovDigital, TnfseProvedor::proFiorilli, TnfseProvedor::proVitoria,
                    TnfseProvedor::ProTecnos, TnfseProvedor::proNEAInformatica, TnfseProvedor::proPronimv2,
                    TnfseProvedor::proVersaTecnologia, TnfseProvedor::proSmarAPDABRASF, TnfseProvedor::proActconv202,
                    TnfseProvedor::proSH3, TnfseProvedor::proDataSmart, TnfseProvedor::proRLZ, TnfseProvedor::proSigCorp}))
                v.ValorIssRetido = retido ? l.rDec(QStringLiteral("ValorIss")) : Moeda();
            else
                v.ValorIssRetido = l.rDec(QStringLiteral("ValorIssRetido"));
            // Handles a note flagged as withheld that states no withheld amount. For proWebISSv2
            // with an ISS of 50.00, the withheld ISS becomes 50.00 and the ISS zero; the copy must
            // precede the clearing. For proGoiania it is computed from the percentage: 1000.00 at
            // 5 gives 50.00.
            if (v.ValorIssRetido == Moeda() && retido) {
                if (eh({TnfseProvedor::proWebISSv2, TnfseProvedor::proSystemPro, TnfseProvedor::proSafeWeb}))
                    v.ValorIssRetido = v.ValorIss;
                else if (eh({TnfseProvedor::proGoiania}))
                    v.ValorIssRetido = Moeda::fromDouble(v.ValorServicos.toDouble() * v.Aliquota / 100.0, 6);
                v.ValorIss = Moeda();
            }
            // Last step of the values, since the net value takes off the withheld ISS settled just
            // above.
            liquidoEBase(v);
        }
        if (eh({TnfseProvedor::proAdm}))
            n.Servico.ResponsavelRetencao = v.IssRetido == TnfseSituacaoTributaria::stRetencao
                                                ? TnfseResponsavelRetencao::ptTomador
                                                : TnfseResponsavelRetencao::rtPrestador;
    }
    // The declaration's provider overrides the identification read from the note's groups, while
    // the address and contact read there remain.
    if (l.rExtrai(D, QStringLiteral("Prestador"))) {
        n.Prestador.InscricaoMunicipal = S("InscricaoMunicipal");
        if (VersaoNFSe != TVersaoNFSe::ve100
            && !eh({TnfseProvedor::proDigifred, TnfseProvedor::proGoiania, TnfseProvedor::proFiorilli,
                    TnfseProvedor::proVirtual, TnfseProvedor::ProTecnos, TnfseProvedor::proNEAInformatica})) {
            n.Prestador.Cnpj = S("Cnpj");
            ps.IdentificacaoPrestador.Cnpj = n.Prestador.Cnpj;
            ps.IdentificacaoPrestador.InscricaoMunicipal = n.Prestador.InscricaoMunicipal;
        } else {
            ps.IdentificacaoPrestador.InscricaoMunicipal = S("InscricaoMunicipal");
            if (eh({TnfseProvedor::ProTecnos}))
                ps.RazaoSocial = S("RazaoSocial");
            // Without this group the number from the note's own provider group stays, and the line
            // after the block copies it to n.Prestador, so both structures still agree.
            if (l.rExtrai(D + 1, QStringLiteral("CpfCnpj"))) {
                ps.IdentificacaoPrestador.Cnpj = S("Cpf");
                if (ps.IdentificacaoPrestador.Cnpj.isEmpty())
                    ps.IdentificacaoPrestador.Cnpj = S("Cnpj");
            }
            n.Prestador.Cnpj = ps.IdentificacaoPrestador.Cnpj;
        }
    }
    // The provider's address has been read by now, and its state completes a customer's address
    // that gives none.
    if (l.rExtrai(D, QStringLiteral("TomadorServico")) || l.rExtrai(D, QStringLiteral("Tomador"))) {
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = S("RazaoSocial");
        LerEnderecoAbrasf(t.Endereco, true, false, ps.Endereco.UF);
        LerIdentificacaoTomadorAbrasf(t, D + 1);
    }
    // Read last, so these totals replace the ones taken or summed from the services. liquidoEBase
    // is not called again, and the net value stays as this group gives it.
    if (l.rExtrai(D, QStringLiteral("ValoresServico"))) {
        v.ValorPis = l.rDec(QStringLiteral("ValorPis"));
        v.ValorCofins = l.rDec(QStringLiteral("ValorCofins"));
        v.ValorInss = l.rDec(QStringLiteral("ValorInss"));
        v.ValorIr = l.rDec(QStringLiteral("ValorIr"));
        v.ValorCsll = l.rDec(QStringLiteral("ValorCsll"));
        v.ValorIss = l.rDec(QStringLiteral("ValorIss"));
        v.ValorLiquidoNfse = l.rDec(QStringLiteral("ValorLiquidoNfse"));
        v.DescontoIncondicionado = l.rDec(QStringLiteral("DescontoIncondicionado"));
        v.DescontoCondicionado = l.rDec(QStringLiteral("DescontoCondicionado"));
    }
    return true;
}

} // namespace kiv::fiscal::nfselegado
