// The Agili layout, versions 1.00 and 2.00: its RPS and its NFS-e. Coded values travel as negative
// numbers inside small "Codigo" groups (1.00), yes/no as "1"/"0".
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Agili.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

namespace pnfsAgili {

namespace {
// The whole text must match, ignoring case; blanks are not trimmed, so "-2 " does not equal "-2"
// and falls to the default of the converter that called it.
bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
} // namespace

// Only an exact "0" means no; anything else, empty text included, means yes. A caller that must
// tell a missing answer from a real one has to test the text itself, as the readers do for
// OptanteSimplesNacionalInformado.
TnfseSimNao StrToSimNaoAgili(const QString& s)
{
    return igual(s, "0") ? TnfseSimNao::snNao : TnfseSimNao::snSim;
}

// Two codes, "-2" and "-3", share rtPrestador. Everything else, empty text included, ends as
// ptTomador, so an unknown code raises no error.
TnfseResponsavelRetencao StrToResponsavelRetencaoAgili(const QString& s)
{
    return igual(s, "-2") || igual(s, "-3") ? TnfseResponsavelRetencao::rtPrestador
                                            : TnfseResponsavelRetencao::ptTomador;
}

// Codes without a branch here, such as "-1", "-3" or empty text, give retNenhum. A new code needs
// its own test, or it is silently read as no special regime.
TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacaoAgili(const QString& s)
{
    using R = TnfseRegimeEspecialTributacao;
    if (igual(s, "-2"))
        return R::retEstimativa;
    if (igual(s, "-4"))
        return R::retCooperativa;
    if (igual(s, "-5"))
        return R::retMicroempresarioIndividual;
    if (igual(s, "-6"))
        return R::retMicroempresarioEmpresaPP;
    return R::retNenhum;
}

// Used for the 1.00 groups only: version 2.00 goes through pnfsConversao instead. Empty or
// unlisted text falls to exiExigivel, so the result alone does not show whether a code was
// recognised.
TnfseExigibilidadeISS StrToExigibilidadeISSAgili(const QString& s)
{
    using E = TnfseExigibilidadeISS;
    if (igual(s, "-2"))
        return E::exiNaoIncidencia;
    if (igual(s, "-3"))
        return E::exiIsencao;
    if (igual(s, "-4"))
        return E::exiExportacao;
    if (igual(s, "-5"))
        return E::exiImunidade;
    if (igual(s, "-6"))
        return E::exiSuspensaDecisaoJudicial;
    if (igual(s, "-7"))
        return E::exiSuspensaProcessoAdministrativo;
    return E::exiExigivel;
}

// "-4" and "-5" are picked out; any other text, empty included, is taken as a plain trRPS.
TnfseTipoRPS StrToTipoRPSAgili(const QString& s)
{
    if (igual(s, "-4"))
        return TnfseTipoRPS::trNFConjugada;
    if (igual(s, "-5"))
        return TnfseTipoRPS::trCupom;
    return TnfseTipoRPS::trRPS;
}

} // namespace pnfsAgili

using namespace pnfsAgili;

namespace {

// Level n, else level n - 1.
bool extrai(TLeitorXml& l, int nivel, const char* tag)
{
    // The shallower level is tried only when the deeper one fails. With nivel 3, a group found at
    // level 3 wins and level 2 is not searched.
    return l.rExtrai(nivel, QString::fromLatin1(tag)) || l.rExtrai(nivel - 1, QString::fromLatin1(tag));
}

// The withheld ISS: the RPS and the NFS-e read the flag alike. Only "0" is "not withheld"; the flag
// itself follows the amount, so a note never holds withheld ISS with the flag saying otherwise.
void retido(TValores& v, const QString& texto)
{
    // ValorIss must be filled before the call, since it is copied here. With ValorIss 50.00, "1"
    // gives 50.00 withheld and stRetencao, while "0" gives zero and stNormal.
    if (StrToSimNaoAgili(texto) == TnfseSimNao::snSim) {
        v.ValorIssRetido = v.ValorIss;
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    } else {
        v.ValorIssRetido = Moeda();
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    }
}

} // namespace

// Fills m_nfse from the document held by Leitor. Reads by tag name apply to the group extracted
// last, so each rExtrai has to come right before the reads that depend on it. Both exits return
// true, so the result does not tell whether any group was found.
bool TNFSeR::LerRps_Agili()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    // Only ve100 selects the 1.00 tag names and codes; every other version takes the 2.00 path.
    const bool v1 = VersaoNFSe == TVersaoNFSe::ve100;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    // These two carry values out of the item loop, because the service fields they feed are set
    // later, once the declaration group has been extracted.
    QString cnae;
    QString item;

    // Occurrences are numbered from 1 and the loop stops at the first one not found, so an empty
    // list adds no item.
    if (l.rExtrai(1, QStringLiteral("ListaServico")))
        for (int k = 1; l.rExtrai(2, QStringLiteral("DadosServico"), k); ++k) {
            // The reference is to the new element of the collection, so the assignments below fill
            // the note directly.
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.Descricao = S("Discriminacao");
            i.Discriminacao = i.Descricao;
            i.ValorServicos = D("ValorServico");
            i.DescontoIncondicionado = D("ValorDesconto");
            i.Quantidade = D("Quantidade");
            // Overwritten on each pass, so the last item's code is kept. In version 2.00 cnae
            // stays empty, and CodigoCnae is later set to that empty text.
            if (v1)
                cnae = S("CodigoCnae");
            i.CodLCServ = itemDotado(S("ItemLei116"));
            item = i.CodLCServ;
        }

    // In 1.00 these values sit in groups of their own, and three of them use the same child name,
    // Codigo; each group must therefore be extracted just before its code is read. A missing group
    // leaves its field as it was.
    if (v1) {
        if (l.rExtrai(1, QStringLiteral("ResponsavelISSQN")))
            n.Servico.ResponsavelRetencao = StrToResponsavelRetencaoAgili(S("Codigo"));
        if (l.rExtrai(1, QStringLiteral("RegimeEspecialTributacao")))
            n.RegimeEspecialTributacao = StrToRegimeEspecialTributacaoAgili(S("Codigo"));
        if (l.rExtrai(1, QStringLiteral("ExigibilidadeISSQN")))
            n.Servico.ExigibilidadeISS = StrToExigibilidadeISSAgili(S("Codigo"));
        if (l.rExtrai(1, QStringLiteral("MunicipioIncidencia"))) {
            n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("CodigoMunicipioIBGE"));
            // A zero municipality becomes the text "0" here, not an empty string.
            n.Servico.CodigoMunicipio = QString::number(n.Servico.MunicipioIncidencia);
            n.Servico.CodigoPais = 1058;
        }
    }

    // Without the declaration the reading ends here, keeping the items and coded groups already
    // stored.
    if (!extrai(l, 2, "InfDeclaracaoPrestacaoServico"))
        return true;

    n.OptanteSimplesNacional = StrToSimNaoAgili(S("OptanteSimplesNacional"));
    // Keeps apart what the converter merges: empty text gives snSim with this flag false, while
    // "1" gives snSim with it true.
    n.OptanteSimplesNacionalInformado = !S("OptanteSimplesNacional").isEmpty();
    // Version 2.00 holds these codes directly in the declaration and uses the standard
    // conversions. For 1.00 they were already taken from their groups above and must not be
    // overwritten here.
    if (!v1) {
        n.RegimeEspecialTributacao = pnfsConversao::StrToRegimeEspecialTributacao(ok, S("RegimeEspecialTributacao"));
        n.Servico.ResponsavelRetencao = pnfsConversao::StrToResponsavelRetencao(ok, S("ResponsavelRetencao"));
        n.Servico.ExigibilidadeISS = pnfsConversao::StrToExigibilidadeISS(ok, S("ExigibilidadeIss"));
        n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("MunicipioIncidencia"));
        n.Servico.CodigoMunicipio = QString::number(n.Servico.MunicipioIncidencia);
    } else {
        n.NfseSubstituida = S("NfseSubstituida");
        n.IncentivadorCultural = StrToSimNaoAgili(S("IncentivoFiscal"));
    }
    n.Producao = StrToSimNaoAgili(S("Producao"));
    n.Servico.CodigoTributacaoMunicipio = S("CodigoAtividadeEconomica");
    n.Servico.CodigoCnae = cnae;
    // The last item's code, in the same dotted form as the NFS-e reader gives it.
    n.Servico.ItemListaServico = item;
    n.Servico.xItemListaServico = descricaoItem(TabServicosExt, item);

    TValores& v = n.Servico.Valores;
    n.Servico.NumeroProcesso = S(v1 ? "BeneficioProcesso" : "NumeroProcesso");
    v.ValorServicos = D("ValorServicos");
    v.DescontoIncondicionado = D("ValorDescontos");
    v.ValorPis = D("ValorPis");
    v.ValorCofins = D("ValorCofins");
    v.ValorInss = D("ValorInss");
    v.ValorIr = D(v1 ? "ValorIrrf" : "ValorIr");
    v.ValorCsll = D("ValorCsll");
    v.OutrasRetencoes = D("ValorOutrasRetencoes");
    v.BaseCalculo = D(v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss");
    v.Aliquota = l.rDbl(QString::fromLatin1(v1 ? "AliquotaISSQN" : "Aliquota"));
    v.ValorIss = D(v1 ? "ValorISSQNCalculado" : "ValorIss");
    // Has to follow the assignment of ValorIss, which it copies when the tax is withheld.
    retido(v, S(v1 ? "ISSQNRetido" : "IssRetido"));
    v.ValorLiquidoNfse = D("ValorLiquido");
    if (v1)
        n.OutrasInformacoes = S("Observacao");

    // The RPS is the document being read, so its date also serves as the note's DataEmissao; the
    // NFS-e reader keeps the two dates apart.
    if (extrai(l, 3, "Rps")) {
        n.DataEmissaoRps = l.rDat(QStringLiteral("DataEmissao"));
        n.DataEmissao = n.DataEmissaoRps;
        if (l.rExtrai(3, QStringLiteral("IdentificacaoRps"))) {
            n.IdentificacaoRps.Numero = S("Numero");
            n.IdentificacaoRps.Serie = S("Serie");
            n.IdentificacaoRps.Tipo = v1 ? StrToTipoRPSAgili(S("Tipo")) : pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
            // Built from number and series, so number 12 with series "A" gives "12A". It replaces
            // any earlier ID, whereas the NFS-e reader fills it only when empty.
            n.InfID.ID = digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        }
    }

    if (extrai(l, 3, "IdentificacaoPrestador")) {
        // The digital key is a secret of the protected settings: a document never sets it.
        n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = S("InscricaoMunicipal");
        // The identification is kept twice, in PrestadorServico and in Prestador, and both copies
        // must stay equal.
        n.Prestador.InscricaoMunicipal = n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal;
        n.PrestadorServico.IdentificacaoPrestador.Cnpj = S("Cnpj");
        n.Prestador.Cnpj = n.PrestadorServico.IdentificacaoPrestador.Cnpj;
    }

    if (extrai(l, 3, "DadosTomador")) {
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = S("RazaoSocial");
        t.IdentificacaoTomador.InscricaoEstadual = S("InscricaoEstadual");
        t.Endereco.TipoLogradouro = S("TipoLogradouro");
        t.Endereco.Endereco = S("Logradouro");
        t.Endereco.Numero = S("Numero");
        t.Endereco.Complemento = S("Complemento");
        t.Endereco.Bairro = S("Bairro");
        t.Endereco.CodigoMunicipio = S("CodigoMunicipioIBGE");
        // The IBGE tag name has priority; the shorter name is read only when the first yields
        // nothing.
        if (t.Endereco.CodigoMunicipio.isEmpty())
            t.Endereco.CodigoMunicipio = S("CodigoMunicipio");
        t.Endereco.UF = S("Uf");
        t.Endereco.CEP = S("Cep");
        // The code is converted before the name lookup below, which takes the converted value.
        t.Endereco.CodigoMunicipio = CodigoMunicipioA2(t.Endereco.CodigoMunicipio);
        if (t.Endereco.UF.isEmpty())
            t.Endereco.UF = n.PrestadorServico.Endereco.UF;
        t.Endereco.xMunicipio = NomeMunicipioA3(t.Endereco.CodigoMunicipio);
        // The address and name had to be read first: from here on the current group is a nested
        // one, and tags such as Numero would no longer be looked up in DadosTomador.
        if (extrai(l, 4, "IdentificacaoTomador")) {
            t.IdentificacaoTomador.InscricaoMunicipal = S("InscricaoMunicipal");
            if (extrai(l, 5, "CpfCnpj")) {
                const QString cpf = S("Cpf");
                // Cpf wins when both are present; Cnpj is read only if Cpf is empty.
                t.IdentificacaoTomador.CpfCnpj = cpf.isEmpty() ? S("Cnpj") : cpf;
            }
        }
        if (extrai(l, 4, "Contato")) {
            t.Contato.Telefone = S("Telefone");
            t.Contato.Email = S("Email");
        }
    }
    return true;
}

// Goes through the document in a fixed order, because later steps use earlier results: the
// declared total is needed to price the items, the issue date to derive Competencia, and the
// issuer's state to complete the customer's address. It returns true whichever groups were found.
bool TNFSeR::LerNFSe_Agili()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const bool v1 = VersaoNFSe == TVersaoNFSe::ve100;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    // Accepts either name of the group and makes it the current one. It is called twice, since the
    // groups extracted in between move the reader away from the declaration.
    const auto declaracao = [&] {
        return l.rExtrai(1, QStringLiteral("InfDeclaracaoPrestacaoServico")) ||
               l.rExtrai(1, QStringLiteral("DeclaracaoPrestacaoServico"));
    };
    bool ok = false;
    TValores& v = n.Servico.Valores;
    // Starts at zero and adds up the items' ValorServico, to be compared with the declared total.
    Moeda soma;
    QString cnae;
    QString item;

    // Only the total is taken on this first visit: the item prices below depend on it. The other
    // declaration fields wait for the second visit.
    if (declaracao())
        v.ValorServicos = D("ValorServicos");

    if (l.rExtrai(1, QStringLiteral("ListaServico"))) {
        for (int k = 1; l.rExtrai(2, QStringLiteral("DadosServico"), k); ++k) {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.Descricao = S("Discriminacao");
            i.Discriminacao = i.Descricao;
            i.ValorServicos = D("ValorServico");
            i.DescontoIncondicionado = D("ValorDesconto");
            i.Quantidade = D("Quantidade");
            if (v1)
                cnae = S("CodigoCnae");
            i.CodLCServ = itemDotado(S("ItemLei116"));
            item = i.CodLCServ;
            soma += i.ValorServicos;
        }
        // A second loop is needed because the sum is known only after the last item. The choice
        // between the two branches is made for the list as a whole, not item by item.
        for (int k = 0; k < n.Servico.ItemServico.Count(); ++k) {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.Items(k);
            // A sum that differs from the declared total means ValorServico is a unit price. One
            // item of 10.00 with quantity 3 and a total of 30.00: the sum is 10.00, so the unit
            // stays 10.00 and ValorTotal becomes 30.00.
            if (v.ValorServicos != soma) {
                i.ValorUnitario = i.ValorServicos;
                i.ValorTotal = moeda4(i.ValorUnitario * i.Quantidade);
            } else {
                // When the sum matches, ValorServico is already the line total: 30.00 with
                // quantity 3 gives a unit price of 10.00.
                i.ValorTotal = i.ValorServicos;
                // A zero quantity gives a zero unit price, which avoids dividing by zero.
                i.ValorUnitario = i.Quantidade == Moeda() ? Moeda() : Moeda::divide(i.ValorServicos, i.Quantidade, 4);
            }
        }
    }

    if (l.rExtrai(1, QStringLiteral("Nfse"))) {
        n.Numero = S("Numero");
        n.CodigoVerificacao = S("CodigoAutenticidade");
        n.DataEmissao = l.rDatHor(QStringLiteral("DataEmissao"));
        // Version 1.00 takes these two fields from the declaration further down.
        if (VersaoNFSe == TVersaoNFSe::ve200) {
            n.NfseSubstituida = S("NfseSubstituida");
            n.OutrasInformacoes = S("Observacao");
        }
    }

    if (l.rExtrai(1, QStringLiteral("SituacaoNfse"))) {
        n.Situacao = S("Codigo");
        // The text is kept in Situacao as read, and the number serves only to set Cancelada. Codes
        // other than -8 and -2 leave Cancelada unchanged.
        const int codigo = inteiroEstrito(n.Situacao, QStringLiteral("Codigo"));
        if (codigo == -8)
            n.Cancelada = TnfseSimNao::snNao;
        else if (codigo == -2) {
            n.Cancelada = TnfseSimNao::snSim;
            n.MotivoCancelamento = S("MotivoCancelamento");
        }
    }

    if (l.rExtrai(1, QStringLiteral("IdentificacaoOrgaoGerador"))) {
        n.OrgaoGerador.CodigoMunicipio = S(v1 ? "CodigoMunicipioIBGE" : "CodigoMunicipio");
        n.OrgaoGerador.Uf = S("Uf");
    }

    // Must be read before DadosTomador, which borrows this address's UF when its own is empty.
    if (l.rExtrai(1, QStringLiteral("DadosPrestador"))) {
        TDadosPrestador& p = n.PrestadorServico;
        p.RazaoSocial = S("RazaoSocial");
        p.NomeFantasia = S("NomeFantasia");
        p.Endereco.TipoLogradouro = S("TipoLogradouro");
        p.Endereco.Endereco = S("Logradouro");
        p.Endereco.Numero = S("Numero");
        p.Endereco.Complemento = S("Complemento");
        p.Endereco.Bairro = S("Bairro");
        p.Endereco.CodigoMunicipio = S(v1 ? "CodigoMunicipioIBGE" : "CodigoMunicipio");
        p.Endereco.CodigoPais = l.rInt(QString::fromLatin1(v1 ? "CodigoPaisBacen" : "CodigoPais"));
        p.Endereco.UF = S("Uf");
        p.Endereco.CEP = S("Cep");
        p.Endereco.CodigoMunicipio = CodigoMunicipioA2(p.Endereco.CodigoMunicipio);
        p.Endereco.xMunicipio = NomeMunicipioA3(p.Endereco.CodigoMunicipio);
        if (l.rExtrai(2, QStringLiteral("Contato"))) {
            p.Contato.Telefone = S("Telefone");
            p.Contato.Email = S("Email");
        }
    }

    TIdentificacaoPrestador& ip = n.PrestadorServico.IdentificacaoPrestador;
    if (l.rExtrai(1, QStringLiteral("IdentificacaoPrestador"))) {
        // Thirty-two asterisks fill the field whatever the group contains; the key's text is not
        // read from the document.
        ip.ChaveAcesso = QString(32, QLatin1Char('*'));
        ip.InscricaoMunicipal = S("InscricaoMunicipal");
        ip.Cnpj = S("Cnpj");
        // The nested group is tried only when no Cnpj was found directly. Extracting it changes
        // the current group, so InscricaoMunicipal has to be read before. A Cpf found there is
        // stored in the Cnpj field.
        if (ip.Cnpj.isEmpty() && l.rExtrai(5, QStringLiteral("CpfCnpj"))) {
            const QString cpf = S("Cpf");
            ip.Cnpj = cpf.isEmpty() ? S("Cnpj") : cpf;
        }
    }
    // The issuer's identification only: the access data of the record come from the protected settings,
    // never from a document (nor the masked key shown on it).
    n.Prestador.Cnpj = ip.Cnpj;
    // These copies run even when the group is missing, and then pass on whatever ip already held.
    n.Prestador.InscricaoMunicipal = ip.InscricaoMunicipal;
    n.Prestador.cUF = ip.cUF;
    n.Prestador.InscricaoEstadual = ip.InscricaoEstadual;

    // These extractions must stay ahead of the second call to declaracao(); placed among the reads
    // that follow it, they would make those reads look in the wrong group.
    if (v1) {
        if (l.rExtrai(1, QStringLiteral("RegimeEspecialTributacao")))
            n.RegimeEspecialTributacao = StrToRegimeEspecialTributacaoAgili(S("Codigo"));
        if (l.rExtrai(1, QStringLiteral("ResponsavelISSQN")))
            n.Servico.ResponsavelRetencao = StrToResponsavelRetencaoAgili(S("Codigo"));
        // The town's own spelling of the group.
        if (l.rExtrai(1, QStringLiteral("ExigililidadeISSQN")) || l.rExtrai(1, QStringLiteral("ExigibilidadeISSQN")))
            n.Servico.ExigibilidadeISS = StrToExigibilidadeISSAgili(S("Codigo"));
        if (l.rExtrai(1, QStringLiteral("MunicipioIncidencia"))) {
            n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("CodigoMunicipioIBGE"));
            n.Servico.CodigoMunicipio = QString::number(n.Servico.MunicipioIncidencia);
        }
    }

    // Second visit, now for the full set of fields; cnae and item come from the list read earlier.
    if (declaracao()) {
        if (!v1) {
            n.RegimeEspecialTributacao = pnfsConversao::StrToRegimeEspecialTributacao(ok, S("RegimeEspecialTributacao"));
            n.Servico.ResponsavelRetencao = pnfsConversao::StrToResponsavelRetencao(ok, S("ResponsavelRetencao"));
            // Version 2.00 writes the standard codes, as its RPS reader reads them.
            n.Servico.ExigibilidadeISS = pnfsConversao::StrToExigibilidadeISS(ok, S("ExigibilidadeIss"));
            n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("MunicipioIncidencia"));
            n.Servico.CodigoMunicipio = QString::number(n.Servico.MunicipioIncidencia);
        } else {
            n.NfseSubstituida = S("NfseSubstituida");
        }
        n.Servico.CodigoTributacaoMunicipio = S("CodigoAtividadeEconomica");
        n.Servico.CodigoCnae = cnae;
        n.Servico.ItemListaServico = item;
        n.Servico.xItemListaServico = descricaoItem(TabServicosExt, item);
        n.Servico.NumeroProcesso = S(v1 ? "BeneficioProcesso" : "NumeroProcesso");
        n.ValoresNfse.BaseCalculo = D(v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss");
        n.ValoresNfse.Aliquota = l.rDbl(QString::fromLatin1(v1 ? "AliquotaISSQN" : "Aliquota"));
        // In 1.00 the two sets of values differ: ValoresNfse takes the ISS to be paid, while
        // Valores takes the calculated ISS below. In 2.00 both come from ValorIss.
        n.ValoresNfse.ValorIss = D(v1 ? "ValorISSQNRecolher" : "ValorIss");
        n.ValoresNfse.ValorLiquidoNfse = D("ValorLiquido");

        // No rate is read with the items, so each one receives the note's rate.
        for (int k = 0; k < n.Servico.ItemServico.Count(); ++k)
            n.Servico.ItemServico.Items(k).Aliquota = n.ValoresNfse.Aliquota;
        v.ValorServicos = D("ValorServicos");
        v.DescontoIncondicionado = D("ValorDescontos");
        // No tag is read for these two; they are zeroed so that the formulas below do not pick up
        // earlier values.
        v.DescontoCondicionado = Moeda();
        v.ValorDeducoes = Moeda();
        v.ValorPis = D("ValorPis");
        v.ValorCofins = D("ValorCofins");
        v.ValorInss = D("ValorInss");
        v.ValorIr = D(v1 ? "ValorIrrf" : "ValorIr");
        v.ValorCsll = D("ValorCsll");
        v.OutrasRetencoes = D("ValorOutrasRetencoes");
        v.BaseCalculo = D(v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss");
        v.Aliquota = l.rDbl(QString::fromLatin1(v1 ? "AliquotaISSQN" : "Aliquota"));
        v.ValorIss = D(v1 ? "ValorISSQNCalculado" : "ValorIss");
        v.ValorLiquidoNfse = D("ValorLiquido");
        // Placed after ValorIss, which it copies, and before the net amount, which subtracts
        // ValorIssRetido.
        retido(v, S(v1 ? "ISSQNRetido" : "IssRetido"));
        // A zero or missing net amount is calculated. With services of 1000.00, an unconditional
        // discount of 100.00, withheld ISS of 30.00 and the rest zero, the result is 870.00. A
        // non-zero amount from the document is kept.
        if (v.ValorLiquidoNfse == Moeda())
            v.ValorLiquidoNfse = v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado - v.ValorPis -
                                 v.ValorCofins - v.ValorIr - v.ValorInss - v.ValorCsll - v.OutrasRetencoes -
                                 v.ValorIssRetido;
        // The same applies to the base: 1000.00 less a discount of 100.00 gives 900.00. Withheld
        // taxes do not reduce it.
        if (v.BaseCalculo == Moeda())
            v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
        // Relies on DataEmissao having been read from the Nfse group above.
        n.Competencia = mesAno(n.DataEmissao);
        n.OptanteSimplesNacional = StrToSimNaoAgili(S("OptanteSimplesNacional"));
        n.OptanteSimplesNacionalInformado = !S("OptanteSimplesNacional").isEmpty();
        if (v1)
            n.OutrasInformacoes = S("Observacao");
    }

    // Expected inside the declaration extracted above, so no other level 1 group should be
    // extracted in between. Only DataEmissaoRps is set; the note's own issue date stays as read.
    if (l.rExtrai(2, QStringLiteral("Rps"))) {
        n.DataEmissaoRps = l.rDat(QStringLiteral("DataEmissao"));
        if (l.rExtrai(3, QStringLiteral("IdentificacaoRps"))) {
            n.IdentificacaoRps.Numero = S("Numero");
            n.IdentificacaoRps.Serie = S("Serie");
            n.IdentificacaoRps.Tipo = v1 ? StrToTipoRPSAgili(S("Tipo")) : pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
            // An ID already present is kept; number and series supply one only when it is empty.
            if (n.InfID.ID.isEmpty())
                n.InfID.ID = digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        }
    }

    if (l.rExtrai(2, QStringLiteral("DadosTomador"))) {
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = S("RazaoSocial");
        t.Endereco.TipoLogradouro = S("TipoLogradouro");
        t.Endereco.Endereco = S("Logradouro");
        t.Endereco.Numero = S("Numero");
        t.Endereco.Complemento = S("Complemento");
        t.Endereco.Bairro = S("Bairro");
        t.Endereco.CodigoMunicipio = S(v1 ? "CodigoMunicipioIBGE" : "CodigoMunicipio");
        t.Endereco.UF = S("Uf");
        t.Endereco.CEP = S("Cep");
        t.Endereco.CodigoMunicipio = CodigoMunicipioA2(t.Endereco.CodigoMunicipio);
        // Falls back to the issuer's state read from DadosPrestador, which assumes a customer
        // without a state is in the same one.
        if (t.Endereco.UF.isEmpty())
            t.Endereco.UF = n.PrestadorServico.Endereco.UF;
        t.Endereco.xMunicipio = NomeMunicipioA3(t.Endereco.CodigoMunicipio);
        if (l.rExtrai(3, QStringLiteral("IdentificacaoTomador"))) {
            t.IdentificacaoTomador.InscricaoMunicipal = S("InscricaoMunicipal");
            // The document number sits one level below the identification, so InscricaoMunicipal
            // is read before going down. As in the RPS reader, Cpf has priority over Cnpj.
            if (l.rExtrai(4, QStringLiteral("CpfCnpj"))) {
                const QString cpf = S("Cpf");
                t.IdentificacaoTomador.CpfCnpj = cpf.isEmpty() ? S("Cnpj") : cpf;
            }
        }
        // Goes back up to level 3, because Contato lies beside IdentificacaoTomador and not inside
        // it.
        if (l.rExtrai(3, QStringLiteral("Contato"))) {
            t.Contato.Telefone = S("Telefone");
            t.Contato.Email = S("Email");
        }
    }
    return true;
}

} // namespace kiv::fiscal::nfselegado
