// The Governa layout (RPS and note, abbreviated names) and the CONAM note (a flat "Reg20Item" with its
// federal taxes in "Reg30Item"). Amounts and dates are read in the forms these towns write, the same on
// every workstation: amounts with a comma or a point, dates as "dd/mm/yyyy".
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

namespace {

// Reads the Governa RPS and note and the CONAM note by their abbreviated names. Each method
// selects its main group, copies the flat fields and only then enters the repeated groups, whose
// loops move the XML reader away from the header. The Governa note builds its net value from its
// items, while the CONAM note derives it from the note's value and the withheld ISS. The Governa
// RPS fails without its groups; both note readers give true even when theirs is absent. CONAM
// dates pass through dataBr, which trims them and fixes the day-first pattern.
TDataHora dataBr(const QString& s, const QString& tag)
{
    return TLeitorXml::DataHoraComFormato(s.trimmed(), QStringLiteral("dd/MM/yyyy"), tag);
}

} // namespace

// Takes only the identifiers of an RPS and needs both groups, the lot and the RPS within it. The
// municipal registration belongs to the lot and is read before "Rps" is selected, so it stays set
// even if the second group is missing.
bool TNFSeR::LerRps_Governa()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    if (!l.rExtrai(1, QStringLiteral("LoteRps")))
        return false;
    // The access key ("ChvAcs") is a secret of the protected settings: a document never sets it.
    n.Prestador.InscricaoMunicipal = S("CodCadBic");
    if (!l.rExtrai(2, QStringLiteral("Rps")))
        return false;
    // The day of receipt is the day of reading and does not come from the document.
    n.dhRecebimento = hoje();
    n.CodigoVerificacao = S("CodVer");
    n.IdentificacaoRps.Numero = S("NumRps");
    return true;
}

bool TNFSeR::LerNFSe_Governa()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    // Amounts in this note go through decimalEstrito together with their element's name, not
    // through rDec as in the CONAM note.
    const auto M = [&](const char* t) { return decimalEstrito(l.rStr(QString::fromLatin1(t)), QString::fromLatin1(t)); };
    n.dhRecebimento = hoje();
    // A group that the caller has already selected supplies the identifiers first, so a document
    // without "Nfse" still yields its numbers. If "Nfse" follows, the same fields are read again
    // and overwritten, even by empty texts.
    if (l.TemGrupo()) {
        n.Prestador.InscricaoMunicipal = S("CodCadBic");
        n.Numero = S("NumNot");
        n.IdentificacaoRps.Numero = S("NumRps");
        n.CodigoVerificacao = S("CodVer");
    }
    if (!l.rExtrai(1, QStringLiteral("Nfse")))
        return true;
    n.Numero = S("NumNot");
    n.IdentificacaoRps.Numero = S("NumRps");
    n.CodigoVerificacao = S("CodVer");
    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = S("RzSocialPr");
    p.IdentificacaoPrestador.Cnpj = S("CNPJPr");
    p.IdentificacaoPrestador.InscricaoEstadual = S("IEPr");
    p.IdentificacaoPrestador.InscricaoMunicipal = S("CodCadBic");
    p.Endereco.Endereco = S("EndLogradouroPr");
    p.Endereco.Numero = S("EndNumeroPr");
    p.Endereco.Bairro = S("EndBairroPr");
    p.Endereco.Complemento = S("EndComplPr");
    p.Endereco.xMunicipio = S("EndCidadePr");
    p.Endereco.CEP = S("EndCEPPr");
    p.Endereco.UF = S("EndUFPr");
    TValores& v = n.Servico.Valores;
    v.ValorServicos = M("VlrUnt");
    v.ValorPis = M("VlrPIS");
    v.ValorCofins = M("VlrCofins");
    v.ValorInss = M("VlrINSS");
    v.ValorIr = M("VlrIR");
    n.DataEmissao = l.rDat(QStringLiteral("DtemiNfse"));
    n.Tomador.RazaoSocial = S("NomTmd");
    n.Tomador.IdentificacaoTomador.CpfCnpj = S("NumDocTmd");
    n.TipoRecolhimento = S("TipRec");
    n.Tomador.IdentificacaoTomador.InscricaoEstadual = S("InscricaoEstadual");
    n.OutrasInformacoes = S("Obs");
    n.Tomador.Endereco.Endereco = S("DesEndTmd");
    n.Tomador.Endereco.Bairro = S("NomBaiTmd");
    n.Tomador.Endereco.xMunicipio = S("NomCidTmd");
    n.Tomador.Endereco.UF = S("CodEstTmd");
    n.Tomador.Endereco.CEP = S("CEPTmd");
    // Holds the issue date as the document writes it, from the element already parsed into
    // DataEmissao. The CONAM note passes its parsed date through mesAno instead.
    n.Competencia = S("DtemiNfse");
    n.Servico.CodigoCnae = S("CodAti");
    n.Servico.Discriminacao = S("DesSvc");
    n.Servico.Descricao = S("DescricaoServ");
    Moeda soma;
    // Items are counted from 1 and the loop stops at the first number not found. By now the note's
    // own fields must have been read, as "DesSvc" and "VlrUnt" mean the item's inside the loop.
    for (int k = 1; l.rExtrai(1, QStringLiteral("ItemNfse"), k); ++k) {
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = S("DesSvc");
        i.Quantidade = M("QdeSvc");
        i.ValorUnitario = M("VlrUnt");
        i.ValorTotal = moeda4(i.Quantidade * i.ValorUnitario);
        soma += i.ValorTotal;
    }
    // The sum is added to the value already there and does not replace it, so reading twice into
    // one note would double it. Items of 2 at 10 and 1 at 5 add 25; the taxes read above are not
    // taken off.
    v.ValorLiquidoNfse += soma;
    return true;
}

// Fills two sets of amounts, the note's ValoresNfse and the service's Valores, and keeps their net
// values equal.
bool TNFSeR::LerNFSe_CONAM()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    // "CompNfse" is tried only when "Reg20Item" is not found. With neither, the method reports
    // success and changes nothing.
    if (!l.rExtrai(1, QStringLiteral("Reg20Item")) && !l.rExtrai(1, QStringLiteral("CompNfse")))
        return true;
    n.Numero = S("NumNf");
    n.SeriePrestacao = S("SerNf");
    QString emissao = S("DtEmi");
    // "DtEmiNf" is the second choice, used only if "DtEmi" is empty. With neither, the issue date
    // and Competencia both stay as they were.
    if (emissao.isEmpty())
        emissao = S("DtEmiNf");
    if (!emissao.isEmpty()) {
        n.DataEmissao = dataBr(emissao, QStringLiteral("DtEmi"));
        n.Competencia = mesAno(n.DataEmissao);
    }
    const QString emissaoRps = S("DtEmiRps");
    if (!emissaoRps.isEmpty())
        n.DataEmissaoRps = dataBr(emissaoRps, QStringLiteral("DtEmiRps"));
    const QDateTime gerada =
        QDateTime::fromString(S("DtHrGerNf"), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // Text that does not fit the pattern, for example without its seconds, gives an invalid
    // QDateTime, and the current moment is used in its place.
    n.dhRecebimento = gerada.isValid() ? diaDe(gerada.date(), gerada.time()) : agora();
    n.IdentificacaoRps.Numero = S("NumRps");
    n.IdentificacaoRps.Serie = S("SerRps");
    n.CodigoVerificacao = S("CodVernf");
    const Moeda issRetido = D("VlIssRet");
    n.OptanteSimplesNacional = S("TipoTribPre") == QLatin1String("SN") ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    n.OptanteSimplesNacionalInformado = !S("TipoTribPre").isEmpty();
    const QString adesao = S("DtAdeSN");
    // A mask with slashes but no digits means no date, so it is kept away from the date parser
    // like an empty text.
    if (!adesao.isEmpty() && adesao != QLatin1String("/  /"))
        n.DataOptanteSimplesNacional = dataBr(adesao, QStringLiteral("DtAdeSN"));

    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = S("RazSocPre");
    p.IdentificacaoPrestador.Cnpj = S("CpfCnpjPre");
    p.IdentificacaoPrestador.InscricaoEstadual = S("IEPr");
    p.IdentificacaoPrestador.InscricaoMunicipal = S("CodCadBic");
    p.Endereco.Endereco = S("LogPre");
    p.Endereco.Numero = S("NumEndPre");
    p.Endereco.Bairro = S("BairroPre");
    p.Endereco.Complemento = S("ComplEndPre");
    p.Endereco.xMunicipio = S("MunPre");
    p.Endereco.CEP = S("CepPre");
    p.Endereco.UF = S("SiglaUFPre");

    TValores& v = n.Servico.Valores;
    const Moeda valorNota = D("VlNFS");
    n.ValoresNfse.ValorLiquidoNfse = valorNota;
    v.ValorServicos = valorNota;
    n.ValoresNfse.Aliquota = l.rDbl(QStringLiteral("AlqIss"));
    v.Aliquota = n.ValoresNfse.Aliquota;
    n.ValoresNfse.ValorIss = D("VlIss");
    n.ValoresNfse.BaseCalculo = D("VlBasCalc");
    v.BaseCalculo = n.ValoresNfse.BaseCalculo;
    v.ValorDeducoes = D("VlDed");
    v.JustificativaDeducao = S("DiscrDed");
    // Withheld ISS moves out of ValorIss and lowers the net: a note of 1000 with 50 withheld gives
    // ValorIss 0, ValorIssRetido 50 and a net of 950. With nothing withheld, ValorIss takes
    // "VlIss" and the net is the full 1000. The note's own ValoresNfse.ValorIss keeps "VlIss"
    // either way.
    if (issRetido > Moeda()) {
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
        v.ValorIssRetido = issRetido;
        v.ValorIss = Moeda();
        v.ValorLiquidoNfse = v.ValorServicos - issRetido;
    } else {
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
        v.ValorIssRetido = Moeda();
        v.ValorIss = n.ValoresNfse.ValorIss;
        v.ValorLiquidoNfse = valorNota;
    }
    // Replaces the gross value stored earlier with the net one, so it has to follow the branch
    // above.
    n.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;

    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = S("RazSocTom");
    t.IdentificacaoTomador.CpfCnpj = S("CpfCnpjTom");
    t.Endereco.Endereco = S("LogTom");
    t.Endereco.Numero = S("NumEndTom");
    t.Endereco.Complemento = S("ComplEndTom");
    t.Endereco.Bairro = S("BairroTom");
    t.Endereco.xMunicipio = S("MunTom");
    t.Endereco.UF = S("SiglaUFTom");
    t.Endereco.CEP = S("CepTom");
    n.Servico.ItemListaServico = S("CodSrv");
    n.Servico.xItemListaServico = descricaoItem(TabServicosExt, n.Servico.ItemListaServico);
    n.Servico.Discriminacao = S("DiscrSrv");
    n.Situacao = S("SitNf");
    n.MotivoCancelamento = S("MotivoCncNf");

    // Selected only now because the flat fields above belong to the first group.
    if (l.rExtrai(1, QStringLiteral("Reg30")))
        for (int k = 1; l.rExtrai(1, QStringLiteral("Reg30Item"), k); ++k) {
            const QString sigla = S("TributoSigla");
            const double aliquota = l.rDbl(QStringLiteral("TributoAliquota"));
            const Moeda valor = D("TributoValor");
            // The abbreviation must match exactly, capitals included. Other taxes are skipped, and
            // if one appears twice the later rate and amount replace the earlier.
            if (sigla == QLatin1String("IR")) {
                v.AliquotaIr = aliquota;
                v.ValorIr = valor;
            } else if (sigla == QLatin1String("PIS")) {
                v.AliquotaPis = aliquota;
                v.ValorPis = valor;
            } else if (sigla == QLatin1String("COFINS")) {
                v.AliquotaCofins = aliquota;
                v.ValorCofins = valor;
            } else if (sigla == QLatin1String("CSLL")) {
                v.AliquotaCsll = aliquota;
                v.ValorCsll = valor;
            } else if (sigla == QLatin1String("INSS")) {
                v.AliquotaInss = aliquota;
                v.ValorInss = valor;
            }
        }
    // Number and series are joined without a separator, so "123" and "A" give "123A"; both must
    // have been read before this point.
    n.InfID.ID = digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    return true;
}

} // namespace kiv::fiscal::nfselegado
