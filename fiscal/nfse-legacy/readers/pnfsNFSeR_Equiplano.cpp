// The Equiplano layout: its RPS, and its note in the "nfse" and the older "nfs" form.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

namespace {

// Reads the Equiplano RPS and both note forms. Names such as "nrDocumento" and "dsEndereco" occur
// for provider and taker alike, so what a read means depends on the group selected just before it.
// Header fields come from the whole document, then each party, service or withholding group is
// selected in turn, and a missing one leaves its fields untouched. The helpers bring code parts to
// two digits, turn the withheld-ISS words into one flag and probe for a tag. An RPS always reads
// as true, a note only if it has "nfse" or "nfs".
QString doisDigitos(const QString& s)
{
    const QString t = s.trimmed();
    return t.size() >= 2 ? t.left(2) : QString(2 - t.size(), QLatin1Char('0')) + t;
}

// The withheld-ISS flag as either document writes it: the RPS "1"/"2"/"3", the note "Sim"/"Não". Both
// readers answer alike; a word that is neither a yes nor a substitution is "not withheld".
TnfseSituacaoTributaria retido(const QString& s)
{
    const QString t = s.trimmed();
    const auto eh = [&](const char* a) { return t.compare(QString::fromUtf8(a), Qt::CaseInsensitive) == 0; };
    // Blanks around the word and its case do not matter, so " SIM " counts as a yes. "2", "Não"
    // and an empty text all fall through to the last return.
    if (eh("1") || eh("sim") || eh("s") || eh("true"))
        return TnfseSituacaoTributaria::stRetencao;
    if (eh("3"))
        return TnfseSituacaoTributaria::stSubstituicao;
    return TnfseSituacaoTributaria::stNormal;
}

// Goes back to the whole document whether or not the tag was found. The answer is therefore all
// that remains of the probe, and the caller's next reads are not confined to the group just
// tested.
bool temElemento(TLeitorXml& l, const char* tag)
{
    const bool achou = l.rExtrai(1, QString::fromLatin1(tag));
    l.GrupoTodo();
    return achou;
}

} // namespace

// Takes header fields from the whole document first; after the first group is selected below,
// those names would be looked up in the wrong place.
bool TNFSeR::LerRps_Equiplano()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    TValores& v = n.Servico.Valores;

    l.GrupoTodo();
    n.IdentificacaoRps.Numero = S("nrRps");
    n.IdentificacaoRps.Serie = S("nrEmissorRps");
    n.DataEmissao = l.rDatHor(QStringLiteral("dtEmissaoNfs"));
    // The writer gives the RPS's date with its time.
    const QString emissaoRps = S("dtEmissaoRps");
    // Ten characters hold the date alone: "2024-03-05T14:30:00" is cut to "2024-03-05" before it
    // is parsed.
    n.DataEmissaoRps = TLeitorXml::DataDe(emissaoRps.left(10), QStringLiteral("dtEmissaoRps"));
    n.NaturezaOperacao = pnfsConversao::StrToNaturezaOperacao(ok, S("NaturezaOperacao"));
    v.IssRetido = retido(S("isIssRetido"));
    v.ValorLiquidoNfse = D("vlLiquidoRps");

    // Level 2 is tried first, and level 1 only when that finds nothing. The taker, the services
    // and the withholdings below are looked up in the same way, so either depth is accepted.
    if (l.rExtrai(2, QStringLiteral("prestadorServico")) || l.rExtrai(1, QStringLiteral("prestadorServico"))) {
        TDadosPrestador& p = n.PrestadorServico;
        p.RazaoSocial = S("nmPrestador");
        p.IdentificacaoPrestador.Cnpj = S("nrDocumento");
        p.IdentificacaoPrestador.InscricaoMunicipal = S("nrInscricaoMunicipal");
        p.Endereco.Endereco = S("dsEndereco");
        p.Endereco.Numero = S("nrEndereco");
        p.Endereco.xPais = S("nmPais");
        p.Endereco.xMunicipio = S("nmCidade");
        p.Endereco.Bairro = S("nmBairro");
        p.Endereco.UF = S("nmUf");
        p.Endereco.CEP = S("nrCep");
    }
    if (l.rExtrai(2, QStringLiteral("tomador")) || l.rExtrai(1, QStringLiteral("tomador"))) {
        TDadosTomador& t = n.Tomador;
        t.IdentificacaoTomador.CpfCnpj = S("nrDocumento");
        // A foreign taker's document has a field of its own and does not replace CpfCnpj.
        t.IdentificacaoTomador.DocTomadorEstrangeiro = S("dsDocumentoEstrangeiro");
        t.IdentificacaoTomador.InscricaoEstadual = S("nrInscricaoEstadual");
        t.RazaoSocial = S("nmTomador");
        t.Endereco.Endereco = S("dsEndereco");
        t.Endereco.Numero = S("nrEndereco");
        t.Endereco.Complemento = S("dsComplemento");
        t.Endereco.Bairro = S("nmBairro");
        t.Endereco.CodigoMunicipio = S("nrCidadeIbge");
        t.Endereco.UF = S("nmUf");
        t.Endereco.xPais = S("nmPais");
        t.Endereco.CEP = S("nrCep");
        t.Contato.Telefone = S("nrTelefone");
        t.Contato.Email = S("dsEmail");
    }
    if (l.rExtrai(2, QStringLiteral("listaServicos")) || l.rExtrai(1, QStringLiteral("listaServicos"))) {
        // Both parts are padded before they are joined: item "7" and subitem "2" give "0702".
        // Unpadded, "7" with "11" and "71" with "1" would both give "711". The description on the
        // next line is looked up by this code, so the code must be stored first.
        n.Servico.ItemListaServico = itemDotado(doisDigitos(S("nrServicoItem")) + doisDigitos(S("nrServicoSubItem")));
        n.Servico.xItemListaServico = descricaoItem(TabServicosExt, n.Servico.ItemListaServico);
        v.ValorServicos = D("vlServico");
        v.Aliquota = l.rDbl(QStringLiteral("vlAliquota"));
        v.ValorDeducoes = D("vlDeducao");
        v.JustificativaDeducao = S("dsJustificativaDeducao");
        v.BaseCalculo = D("vlBaseCalculo");
        v.ValorIss = D("vlIssServico");
        n.Servico.Discriminacao = S("dsDiscriminacaoServico");
    }
    if (l.rExtrai(2, QStringLiteral("retencoes")) || l.rExtrai(1, QStringLiteral("retencoes"))) {
        v.ValorCofins = D("vlCofins");
        v.ValorCsll = D("vlCsll");
        v.ValorInss = D("vlInss");
        v.ValorIr = D("vlIrrf");
        v.ValorPis = D("vlPis");
        // Inside this group "vlIss" is the withheld ISS. The tax on the service itself was read
        // from "vlIssServico" above, and the two are kept apart.
        v.ValorIssRetido = D("vlIss");
        v.AliquotaCofins = l.rDbl(QStringLiteral("vlAliquotaCofins"));
        v.AliquotaCsll = l.rDbl(QStringLiteral("vlAliquotaCsll"));
        v.AliquotaInss = l.rDbl(QStringLiteral("vlAliquotaInss"));
        v.AliquotaIr = l.rDbl(QStringLiteral("vlAliquotaIrrf"));
        v.AliquotaPis = l.rDbl(QStringLiteral("vlAliquotaPis"));
    }
    return true;
}

// Both forms share the taker at the end; what comes before it depends on which root was found.
bool TNFSeR::LerNFSe_Equiplano()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    TValores& v = n.Servico.Valores;
    l.GrupoTodo();
    // The first flag later chooses the form, the second only says whether there is a note at all.
    // "nfs" is looked for only when "nfse" is absent.
    const bool nfse = temElemento(l, "nfse");
    const bool nfs = nfse || temElemento(l, "nfs");
    if (!nfs)
        return false;

    // Reads from the current selection, so "cancelamento" has to be selected before each call. It
    // sets the status as well as the date and the reason.
    const auto cancelamento = [&](bool marcaCancelada) {
        n.NfseCancelamento.DataHora = l.rDatHor(QStringLiteral("dtCancelamento"));
        n.MotivoCancelamento = S("dsCancelamento");
        n.Status = TnfseStatusRPS::srCancelado;
        if (marcaCancelada)
            n.Cancelada = TnfseSimNao::snSim;
    };
    // The older form carries provider and amounts with the header, all read while the whole
    // document is still selected.
    if (!nfse) {
        n.Numero = S("nrNfs");
        n.CodigoVerificacao = S("cdAutenticacao");
        n.DataEmissao = l.rDatHor(QStringLiteral("dtEmissaoNfs"));
        n.IdentificacaoRps.Numero = S("nrRps");
        TDadosPrestador& p = n.PrestadorServico;
        p.RazaoSocial = S("nmPrestador");
        p.NomeFantasia = p.RazaoSocial;
        p.Endereco.Endereco = S("dsEndereco");
        p.Endereco.Numero = S("nrEndereco");
        p.Endereco.Bairro = S("nmBairro");
        p.Endereco.UF = S("nmUf");
        p.Endereco.CEP = S("nrCEP");
        p.Endereco.xMunicipio = S("nmCidade");
        p.Endereco.xPais = S("nmPais");
        p.IdentificacaoPrestador.Cnpj = S("nrDocumento");
        p.IdentificacaoPrestador.InscricaoMunicipal = S("nrInscricaoMunicipal");
        n.Servico.Discriminacao = S("dsDiscriminacaoServico");
        v.ValorServicos = D("vlServico");
        v.Aliquota = l.rDbl(QStringLiteral("vlAliquota"));
        v.ValorIss = D("vlImposto");
        v.BaseCalculo = D("vlBaseCalculo");
        // Read as the RPS reads it; the flag follows the word, not only the amount.
        v.IssRetido = retido(S("isIssRetido"));
        // The note gives one tax amount, and the flag decides whether it also counts as withheld.
        // With "vlImposto" of 50, a "Sim" puts 50 in ValorIss and in ValorIssRetido; a "Não" or a
        // substitution leaves ValorIssRetido as it was.
        if (v.IssRetido == TnfseSituacaoTributaria::stRetencao)
            v.ValorIssRetido = D("vlImposto");
        v.ValorPis = D("vlPis");
        v.ValorCofins = D("vlCofins");
        v.ValorIr = D("vlAliquotaIrpj");
        v.ValorCsll = D("vlCsll");
        v.ValorInss = D("vlInss");
        // Comes after the other fields of this form, since the selection moves the XML reader away
        // from them. A note without this group keeps its status.
        if (l.rExtrai(1, QStringLiteral("cancelamento")))
            cancelamento(true);
    } else {
        n.Numero = S("nrNfse");
        n.CodigoVerificacao = S("cdAutenticacao");
        n.DataEmissao = l.rDatHor(QStringLiteral("dtEmissaoNfs"));
        n.IdentificacaoRps.Numero = S("nrRps");
        if (l.rExtrai(1, QStringLiteral("cancelamento")))
            cancelamento(true);
    }
    // Selecting at level 1 again leaves "cancelamento", if it was entered, so the names below are
    // the taker's.
    if (l.rExtrai(1, QStringLiteral("tomadorServico"))) {
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = S("nmTomador");
        t.IdentificacaoTomador.CpfCnpj = S("nrDocumento");
        t.Endereco.Endereco = S("dsEndereco");
        t.Endereco.Numero = S("nrEndereco");
        t.Endereco.xPais = S("nmPais");
        t.Endereco.xMunicipio = S("nmCidade");
        t.Endereco.CodigoMunicipio = S("cdIbge");
        t.Endereco.Bairro = S("nmBairro");
        t.Endereco.UF = S("nmUf");
        t.Endereco.CEP = S("nrCep");
    }
    return true;
}

} // namespace kiv::fiscal::nfselegado
