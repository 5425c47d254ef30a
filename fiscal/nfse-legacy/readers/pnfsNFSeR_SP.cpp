// The SP layout (also NotaBlu): RPS and note keyed by the provider's registration with number and series.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

namespace {

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// "true" withheld, anything else (also nothing) not: the RPS and the NFS-e read the flag alike.
TnfseSituacaoTributaria issRetido(const QString& s)
{
    return igual(s, "true") ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
}

// Reads from the group the reader stands on, so call it straight after extracting a CPFCNPJ group.
// CNPJ is tried first and CPF is used only when it is empty.
QString cnpjCpf(const TLeitorXml& l)
{
    const QString cnpj = l.rStr(QStringLiteral("CNPJ"));
    return cnpj.isEmpty() ? l.rStr(QStringLiteral("CPF")) : cnpj;
}

} // namespace

// Each block extracts one group and reads from it. A group that is absent leaves its fields as
// they were, and the result is true even when none is found.
bool TNFSeR::LerRps_SP()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    // The city writes the rate as a fraction (0.05); NotaBlu as the percentage.
    const double fator = Provedor == TnfseProvedor::proSP ? 100 : 1;

    if (l.rExtrai(1, QStringLiteral("RPS"))) {
        n.DataEmissaoRps = l.rDat(QStringLiteral("DataEmissao"));
        // The letter is compared without regard to case, so "c" cancels too; an empty status is
        // normal.
        n.Status = igual(S("StatusRPS"), "C") ? TnfseStatusRPS::srCancelado : TnfseStatusRPS::srNormal;
        n.TipoTributacaoRPS = pnfsConversao::StrToTributacaoRPS(ok, S("TributacaoRPS"));
        n.Servico.Discriminacao = S("Discriminacao");
        n.Servico.CodigoTributacaoMunicipio = S("CodigoServico");
        TValores& v = n.Servico.Valores;
        v.ValorServicos = D("ValorServicos");
        v.ValorDeducoes = D("ValorDeducoes");
        // Brings both writings to a percentage: 0.05 times 100 for the city and 5 times 1 for
        // NotaBlu both give 5.
        v.Aliquota = l.rDbl(QStringLiteral("AliquotaServicos")) * fator;
        v.IssRetido = issRetido(S("ISSRetido"));
        v.ValorPis = D("ValorPIS");
        v.ValorCofins = D("ValorCOFINS");
        v.ValorInss = D("ValorINSS");
        v.ValorIr = D("ValorIR");
        v.ValorCsll = D("ValorCSLL");
        v.AliquotaPis = l.rDbl(QStringLiteral("AliquotaPIS"));
        v.AliquotaCofins = l.rDbl(QStringLiteral("AliquotaCOFINS"));
        v.AliquotaInss = l.rDbl(QStringLiteral("AliquotaINSS"));
        v.AliquotaIr = l.rDbl(QStringLiteral("AliquotaIR"));
        v.AliquotaCsll = l.rDbl(QStringLiteral("AliquotaCSLL"));
        n.Tomador.IdentificacaoTomador.InscricaoMunicipal = S("InscricaoMunicipalTomador");
        n.Tomador.IdentificacaoTomador.InscricaoEstadual = S("InscricaoEstadualTomador");
        n.Tomador.RazaoSocial = S("RazaoSocialTomador");
        n.Tomador.Contato.Email = S("EmailTomador");
        // The service description is also kept as the additional information.
        n.OutrasInformacoes = S("Discriminacao");
        // Called while the RPS is the group just extracted; keep it ahead of the extractions
        // below.
        LerItemListaServico();
    }
    // Asked for at level 2 before ChaveRPS takes level 1 for itself, so the order of these two
    // blocks matters.
    if (l.rExtrai(2, QStringLiteral("EnderecoTomador"))) {
        TEndereco& e = n.Tomador.Endereco;
        e.Endereco = S("Logradouro");
        e.Numero = S("NumeroEndereco");
        e.Complemento = S("Complemento");
        // The complement may come under either of two tags; the second is tried only when the
        // first is empty.
        if (e.Complemento.isEmpty())
            e.Complemento = S("ComplementoEndereco");
        e.Bairro = S("Bairro");
        e.UF = S("UF");
        // The city tag holds the municipality code. The RPS reader stores it without looking up
        // the name, which the note reader does.
        e.CodigoMunicipio = S("Cidade");
        e.CEP = S("CEP");
    }
    if (l.rExtrai(1, QStringLiteral("ChaveRPS"))) {
        n.Prestador.InscricaoMunicipal = S("InscricaoPrestador");
        n.IdentificacaoRps.Serie = S("SerieRPS");
        n.IdentificacaoRps.Tipo = TnfseTipoRPS::trRPS;
        n.IdentificacaoRps.Numero = S("NumeroRPS");
        // The identifier is the digits of the RPS number alone; the note reader adds the series.
        n.InfID.ID = digitos(n.IdentificacaoRps.Numero);
    }
    if (l.rExtrai(1, QStringLiteral("CPFCNPJTomador")))
        n.Tomador.IdentificacaoTomador.CpfCnpj = cnpjCpf(l);
    return true;
}

// Reads the note's flat fields first, then the nested keys and addresses at level 2. Unlike the
// RPS reader, it returns false when the note's group is not there.
bool TNFSeR::LerNFSe_SP()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    const double fator = Provedor == TnfseProvedor::proSP ? 100 : 1;

    // CompNfse is tried only when NFe is not found. If both fail, the record is left untouched.
    if (!l.rExtrai(1, QStringLiteral("NFe")) && !l.rExtrai(1, QStringLiteral("CompNfse")))
        return false;
    // The receipt time is the workstation's clock at the moment of reading, in whole seconds, not
    // a value from the document.
    n.dhRecebimento = agora();
    n.Protocolo = S("NumeroLote");
    n.NumeroLote = n.Protocolo;
    n.DataEmissao = l.rDatHor(QStringLiteral("DataEmissaoNFe"));
    n.DataEmissaoRps = l.rDat(QStringLiteral("DataEmissaoRPS"));
    // Only an exact "C" cancels the note; an empty status is normal.
    if (S("StatusNFe") == QLatin1String("C")) {
        n.Status = TnfseStatusRPS::srCancelado;
        n.Cancelada = TnfseSimNao::snSim;
    } else {
        n.Status = TnfseStatusRPS::srNormal;
        n.Cancelada = TnfseSimNao::snNao;
    }
    n.TipoTributacaoRPS = pnfsConversao::StrToTributacaoRPS(ok, S("TributacaoNFe"));
    // Anything but "0" reads as opted in, even an absent tag. The flag on the next line tells the
    // two apart, so check it before relying on this value.
    n.OptanteSimplesNacional = S("OpcaoSimples") == QLatin1String("0") ? TnfseSimNao::snNao : TnfseSimNao::snSim;
    n.OptanteSimplesNacionalInformado = !S("OpcaoSimples").isEmpty();
    // The same rate, read at the same precision as in the RPS.
    const double aliquota = l.rDbl(QStringLiteral("AliquotaServicos")) * fator;
    // ValoresNfse takes the gross services as both net and base; the net after withholdings is the
    // one in Servico.Valores below.
    n.ValoresNfse.ValorLiquidoNfse = D("ValorServicos");
    n.ValoresNfse.BaseCalculo = D("ValorServicos");
    n.ValoresNfse.Aliquota = aliquota;
    n.ValoresNfse.ValorIss = D("ValorISS");
    n.Servico.Discriminacao = S("Discriminacao");
    // The service code is the item, in the RPS's dotted form.
    LerItemListaServico();
    // The code is kept here as the document writes it, beside the dotted item form set by the call
    // above.
    n.Servico.CodigoTributacaoMunicipio = S("CodigoServico");

    TValores& v = n.Servico.Valores;
    v.ValorServicos = D("ValorServicos");
    v.BaseCalculo = v.ValorServicos;
    v.Aliquota = aliquota;
    v.ValorIss = D("ValorISS");
    v.ValorPis = D("ValorPis");
    v.ValorCofins = D("ValorCofins");
    v.ValorInss = D("ValorInss");
    v.ValorIr = D("ValorIr");
    v.ValorCsll = D("ValorCsll");
    v.IssRetido = issRetido(S("ISSRetido"));
    // The federal withholdings come off here as well: services of 1000.00 with PIS 6.50 and COFINS
    // 30.00 leave 963.50. Deductions, discounts and withheld ISS are not read in this method, so
    // they count with whatever the record already holds.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll +
                                            v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                            v.ValorIssRetido);
    n.PrestadorServico.RazaoSocial = S("RazaoSocialPrestador");
    n.PrestadorServico.Contato.Email = S("EmailPrestador");
    n.Tomador.RazaoSocial = S("RazaoSocialTomador");
    n.Tomador.Contato.Email = S("EmailTomador");

    TIdentificacaoPrestador& ip = n.PrestadorServico.IdentificacaoPrestador;
    // The note's number and verification code come from this key alone; without it they stay as
    // they were.
    if (l.rExtrai(2, QStringLiteral("ChaveNFe"))) {
        ip.InscricaoMunicipal = S("InscricaoPrestador");
        n.Numero = S("NumeroNFe");
        n.CodigoVerificacao = S("CodigoVerificacao");
    }
    if (l.rExtrai(2, QStringLiteral("ChaveRPS"))) {
        // Both keys carry the provider's registration; when both are present, the one from
        // ChaveRPS stands.
        ip.InscricaoMunicipal = S("InscricaoPrestador");
        n.IdentificacaoRps.Numero = S("NumeroRPS");
        n.IdentificacaoRps.Serie = S("SerieRPS");
        n.IdentificacaoRps.Tipo = TnfseTipoRPS::trRPS;
        // An identifier already set is kept. Otherwise it is the number's digits followed by the
        // series: "12" and "A" give "12A".
        if (n.InfID.ID.isEmpty())
            n.InfID.ID = digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    }
    if (l.rExtrai(2, QStringLiteral("CPFCNPJPrestador")))
        ip.Cnpj = S("CNPJ");
    // Shared by provider and customer. It reads from the current group, so each call must directly
    // follow its own rExtrai; tipo asks for the street type, which is read for the provider only.
    const auto endereco = [&](TEndereco& e, bool tipo) {
        if (tipo)
            e.TipoLogradouro = S("TipoLogradouro");
        e.Endereco = S("Logradouro");
        e.Numero = S("NumeroEndereco");
        e.Complemento = S("ComplementoEndereco");
        e.Bairro = S("Bairro");
        e.CodigoMunicipio = S("Cidade");
        e.UF = S("UF");
        e.CEP = S("CEP");
        // The document gives the city as a code, so the name is looked up from it; CodigoMunicipio
        // must be filled first.
        e.xMunicipio = NomeMunicipioA3(e.CodigoMunicipio);
    };
    if (l.rExtrai(2, QStringLiteral("EnderecoPrestador")))
        endereco(n.PrestadorServico.Endereco, true);
    if (l.rExtrai(2, QStringLiteral("CPFCNPJTomador")))
        n.Tomador.IdentificacaoTomador.CpfCnpj = cnpjCpf(l);
    if (l.rExtrai(2, QStringLiteral("EnderecoTomador")))
        endereco(n.Tomador.Endereco, false);
    return true;
}

} // namespace kiv::fiscal::nfselegado
