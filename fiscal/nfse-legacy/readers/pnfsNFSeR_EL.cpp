// The EL layout: its RPS, and its note in the full form (an "Nfse") or the short one of a note list.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

namespace {

// Reads the EL RPS and both note forms into the shared note. The RPS and the full note follow one
// path: identification, then the parties, then each service, then the totals, with
// LerGruposComuns_EL called once before the services and once after them. The helpers here select
// nothing or only deeper groups themselves, so a caller must first select the address or service
// group they are to read. The short note form takes its header fields and returns before any of
// that.
void enderecoEL(const TLeitorXml& l, TEndereco& e)
{
    e.Endereco = l.rStr(QStringLiteral("Logradouro"));
    e.Numero = l.rStr(QStringLiteral("LogradouroNumero"));
    e.Complemento = l.rStr(QStringLiteral("LogradouroComplemento"));
    e.Bairro = l.rStr(QStringLiteral("Bairro"));
    e.xMunicipio = l.rStr(QStringLiteral("Municipio"));
    e.CodigoMunicipio = l.rStr(QStringLiteral("CodigoMunicipio"));
    e.UF = l.rStr(QStringLiteral("Uf"));
    e.CEP = l.rStr(QStringLiteral("Cep"));
}

// Adds one item to the note for the selected service group. The note-level code and descriptions
// are overwritten on each call, so with several services the last one stays there while the item
// list keeps them all.
void servicoEL(const TLeitorXml& l, TNFSe& n)
{
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    n.Servico.ItemListaServico = digitos(S("CodigoServico116"));
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    i.CodServ = S("CodigoServico116");
    i.CodLCServ = i.CodServ;
    i.Quantidade = D("Quantidade");
    i.Unidade = S("Unidade");
    i.ValorUnitario = D("ValorServico");
    i.Descricao = S("Descricao");
    i.Discriminacao = i.Descricao;
    i.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
    i.ValorServicos = i.ValorUnitario;
    i.ValorIss = D("ValorIssqn");
    // "ValorServico" serves as the unit price and, unmultiplied, as the item's ValorServicos; only
    // this total takes the quantity in. A price of 10.00 and a quantity of 3 give a total of
    // 30.00, rounded to two places.
    i.ValorTotal = (i.ValorUnitario * i.Quantidade).round(2);
    n.Servico.Descricao = i.Descricao;
    n.Servico.Discriminacao = n.Servico.Descricao;
}

} // namespace

// The flag picks one half of the work: false reads provider and taker and returns, true reads
// totals and remarks. Split this way, the callers can read the services in between. A group that
// is not found leaves its fields as they were.
void TNFSeR::LerGruposComuns_EL(bool valores)
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    if (!valores) {
        if (l.rExtrai(2, QStringLiteral("DadosPrestador"))) {
            // The conversions need "ok", but it is not looked at here: for an unknown code the
            // note takes whatever value the conversion returns. These fields belong to the outer
            // group and must be read before a level 3 group is selected, as S reads from the
            // current selection.
            n.NaturezaOperacao = pnfsConversao::StrToNaturezaOperacao(ok, S("NaturezaOperacao"));
            n.RegimeEspecialTributacao = pnfsConversao::StrToRegimeEspecialTributacao(ok, S("RegimeEspecialTributacao"));
            lerOptanteSimples(n, S("OptanteSimplesNacional"));
            n.IncentivadorCultural = pnfsConversao::StrToSimNao(ok, S("IncentivadorCultural"));
            n.PrestadorServico.RazaoSocial = S("RazaoSocial");
            n.PrestadorServico.NomeFantasia = S("NomeFantasia");
            TIdentificacaoPrestador& ip = n.PrestadorServico.IdentificacaoPrestador;
            if (l.rExtrai(3, QStringLiteral("IdentificacaoPrestador"))) {
                ip.Cnpj = S("CpfCnpj");
                ip.InscricaoMunicipal = S("InscricaoMunicipal");
                ip.InscricaoEstadual = S("InscricaoEstadual");
            }
            if (l.rExtrai(3, QStringLiteral("Endereco")))
                enderecoEL(l, n.PrestadorServico.Endereco);
            if (l.rExtrai(3, QStringLiteral("Contato"))) {
                n.PrestadorServico.Contato.Telefone = S("Telefone");
                n.PrestadorServico.Contato.Email = S("Email");
            }
        }
        if (l.rExtrai(2, QStringLiteral("DadosTomador"))) {
            TDadosTomador& t = n.Tomador;
            // Read before the level 3 groups for the same reason: once "IdentificacaoTomador" is
            // selected, S no longer looks at the taker's own group.
            t.RazaoSocial = S("RazaoSocial");
            if (l.rExtrai(3, QStringLiteral("IdentificacaoTomador"))) {
                t.IdentificacaoTomador.CpfCnpj = S("CpfCnpj");
                t.IdentificacaoTomador.InscricaoMunicipal = S("InscricaoMunicipal");
                t.IdentificacaoTomador.InscricaoEstadual = S("InscricaoEstadual");
            }
            if (l.rExtrai(3, QStringLiteral("Endereco")))
                enderecoEL(l, t.Endereco);
            if (l.rExtrai(3, QStringLiteral("Contato"))) {
                t.Contato.Telefone = S("Telefone");
                t.Contato.Email = S("Email");
            }
        }
        return;
    }
    if (l.rExtrai(2, QStringLiteral("Valores"))) {
        TValores& v = n.Servico.Valores;
        v.ValorServicos = D("ValorServicos");
        v.ValorIss = D("ValorIss");
        v.ValorLiquidoNfse = D("ValorLiquidoNfse");
        v.ValorDeducoes = D("ValorDeducoes");
        v.ValorPis = D("ValorPis");
        v.ValorCofins = D("ValorCofins");
        v.ValorInss = D("ValorInss");
        v.ValorIr = D("ValorIr");
        v.ValorCsll = D("ValorCsll");
        v.OutrasRetencoes = D("OutrasRetencoes");
        v.ValorIssRetido = D("ValorIssRetido");
        v.OutrosDescontos = D("OutrosDescontos");
        // The base is derived, not read: services of 1000 less deductions of 150 give 850.
        // OutrosDescontos plays no part in it.
        v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
    }
    if (l.rExtrai(2, QStringLiteral("Observacao")))
        n.OutrasInformacoes = S("Observacao");
}

bool TNFSeR::LerRps_EL()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    bool ok = false;
    // A document without this group still counts as read, and the note stays unchanged.
    if (!l.rExtrai(1, QStringLiteral("Rps")))
        return true;
    n.InfID.ID = S("Id");
    // One "Id" ends up in three places: the note's internal ID, its key and, below, its
    // verification code.
    n.ChaveNFSe = n.InfID.ID;
    n.DataEmissao = l.rDatHor(QStringLiteral("DataEmissao"));
    n.Status = pnfsConversao::StrToStatusRPS(ok, S("Status"));
    n.CodigoVerificacao = n.ChaveNFSe;
    // The two groups use "Numero" in opposite senses. In "IdentificacaoRps" it is the RPS number
    // and the note's is "NumeroNfse"; in "IdentificacaoNfse" it is the note's number and the RPS
    // has "NumeroRps". The second group is tried only when the first is absent.
    if (l.rExtrai(2, QStringLiteral("IdentificacaoRps"))) {
        n.Numero = S("NumeroNfse");
        n.IdentificacaoRps.Numero = S("Numero");
        n.IdentificacaoRps.Serie = S("Serie");
        n.IdentificacaoRps.Tipo = pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
    } else if (l.rExtrai(2, QStringLiteral("IdentificacaoNfse"))) {
        n.Numero = S("Numero");
        n.IdentificacaoRps.Numero = S("NumeroRps");
        n.IdentificacaoRps.Tipo = pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
    }
    LerGruposComuns_EL(false);
    if (l.rExtrai(2, QStringLiteral("Servicos")))
        for (int k = 1; l.rExtrai(3, QStringLiteral("Servico"), k); ++k)
            servicoEL(l, n);
    LerGruposComuns_EL(true);
    return true;
}

// Tries the short form first, then the full one, and gives false only when neither is present.
bool TNFSeR::LerNFSe_EL()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    bool ok = false;
    // Looks for a tag and then goes back to the whole document, so that one probe does not narrow
    // the search of the next, nor the reads that follow it.
    const auto tem = [&](const char* tag) {
        const bool sim = l.rExtrai(1, QString::fromLatin1(tag));
        l.GrupoTodo();
        return sim;
    };
    l.GrupoTodo();
    if (tem("notasFiscais") || tem("nfeRpsNotaFiscal")) {
        n.Numero = S("numero");
        n.CodigoVerificacao = S("idRps");
        n.DataEmissao = l.rDatHor(QStringLiteral("dataProcessamento"));
        n.IdentificacaoRps.Numero = S("rpsNumero");
        // Taken before "idNota" is selected below, because from then on S reads inside that group.
        const QString situacao = S("situacao");
        if (l.rExtrai(1, QStringLiteral("idNota"))) {
            const QString id = S("idNota");
            // A filled "idNota" replaces the "idRps" taken above as verification code; an empty
            // one leaves it in place.
            if (!id.isEmpty())
                n.CodigoVerificacao = id;
        }
        // Any situation but "A" marks the note as cancelled, and that includes an empty or missing
        // one.
        if (situacao != QLatin1String("A")) {
            n.Cancelada = TnfseSimNao::snSim;
            n.Status = TnfseStatusRPS::srCancelado;
        }
        return true;
    }
    if (!tem("Nfse"))
        return false;
    n.ChaveNFSe = S("Id");
    n.CodigoVerificacao = n.ChaveNFSe;
    // The frame left the note's group at level 1; a document it found none in is read from its root.
    if (FNivel == 0)
        l.rExtrai(1, QStringLiteral("Nfse"));
    if (l.rExtrai(2, QStringLiteral("IdentificacaoNfse"))) {
        n.IdentificacaoRps.Numero = S("Numero");
        n.InfID.ID = n.IdentificacaoRps.Numero;
        n.IdentificacaoRps.Serie = S("Serie");
        n.IdentificacaoRps.Tipo = pnfsConversao::StrToTipoRPS(ok, S("Tipo"));
    }
    LerGruposComuns_EL(false);
    // Every service of the note, whether each sits in a "Servico" or in a "Servicos" of its own.
    if (l.rExtrai(2, QStringLiteral("Servicos"))) {
        // Counts the services found in "Servico" groups; the second search runs only if there were
        // none, so no service is read twice.
        int lidos = 0;
        for (int k = 1; l.rExtrai(3, QStringLiteral("Servico"), k); ++k, ++lidos)
            servicoEL(l, n);
        if (lidos == 0)
            for (int k = 1; l.rExtrai(2, QStringLiteral("Servicos"), k); ++k) {
                // A group without child elements ends the search.
                if (l.Grupo().childElements().isEmpty())
                    break;
                bool contem = false;
                for (const auto& f : l.Grupo().childElements())
                    contem = contem || f.localName() == QLatin1String("Servicos");
                // A "Servicos" that holds further "Servicos" is just a wrapper. Reading it as well
                // would add an item that stands for no single service, so it is passed over and
                // the inner groups supply the items.
                if (contem)
                    continue;
                servicoEL(l, n);
            }
    }
    LerGruposComuns_EL(true);
    n.Link = n.ChaveNFSe;
    return true;
}

} // namespace kiv::fiscal::nfselegado
