// The Siat layout: flat RPS and note with the ISSDSF letter codes and TOM municipality codes.
#include "fiscal/base/FiscalAuxiliar.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_ISSDSF.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;
using namespace pnfsISSDSF;

namespace {

// The rows both documents share; `nfse` chooses where the two differ.
void Compartilhados(TLeitorXml& l, TNFSe& n, bool nfse)
{
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    n.DataEmissaoRps = l.rDatHor(QStringLiteral("DataEmissaoRPS"));
    n.IdentificacaoRps.Numero = S("NumeroRPS");
    n.IdentificacaoRps.Serie = S("SerieRPS");
    n.IdentificacaoRps.Tipo = TnfseTipoRPS::trRPS;
    if (!nfse || n.InfID.ID.isEmpty())
        n.InfID.ID = digitos(n.IdentificacaoRps.Numero);
    n.SeriePrestacao = S("SeriePrestacao");
    n.PrestadorServico.Contato.Telefone = S("DDDPrestador") + S("TelefonePrestador");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = S("RazaoSocialTomador");
    t.Endereco.TipoLogradouro = S("TipoLogradouroTomador");
    t.Endereco.Endereco = S("LogradouroTomador");
    t.Endereco.Numero = S("NumeroEnderecoTomador");
    t.Endereco.Complemento = S("ComplementoEnderecoTomador");
    t.Endereco.TipoBairro = S("TipoBairroTomador");
    t.Endereco.Bairro = S("BairroTomador");
    t.Endereco.CEP = S("CEPTomador");
    const QString cidade = S("CidadeTomador");
    if (!cidade.isEmpty()) {
        t.Endereco.CodigoMunicipio = TomParaIbge(cidade);
        if (nfse) {
            t.Endereco.xMunicipio = pnfsConversao::CodIBGEToCidade(inteiro(t.Endereco.CodigoMunicipio));
            t.Endereco.UF = CodigoUFToSiglaUF(inteiro(t.Endereco.CodigoMunicipio.left(2)));
        }
    }
    if (!nfse) {
        t.Endereco.xMunicipio = S("CidadeTomadorDescricao");
        t.Endereco.UF = S("Uf");
    }
    t.IdentificacaoTomador.InscricaoMunicipal = S("InscricaoMunicipalTomador");
    t.IdentificacaoTomador.CpfCnpj = S("CPFCNPJTomador");
    if (!nfse)
        t.IdentificacaoTomador.DocTomadorEstrangeiro = S("DocTomadorEstrangeiro");
    t.Contato.Email = S("EmailTomador");
    t.Contato.Telefone = S("DDDTomador") + S("TelefoneTomador");
    n.Servico.CodigoCnae = S("CodigoAtividade");
    if (nfse)
        n.Servico.CodigoTributacaoMunicipio = n.Servico.CodigoCnae;
    TValores& v = n.Servico.Valores;
    v.Aliquota = l.rDbl(QStringLiteral("AliquotaAtividade"));
    v.IssRetido = Recolhimento(S("TipoRecolhimento"));
    n.TipoRecolhimento = S("TipoRecolhimento").toUpper();
    const QString prestacao = S("MunicipioPrestacao");
    if (!prestacao.isEmpty())
        n.Servico.CodigoMunicipio = TomParaIbge(prestacao);
    const QString O = S("Operacao").toUpper();
    const QString T = S("Tributacao").toUpper();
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
    (nfse ? n.Servico.Discriminacao : n.OutrasInformacoes) = S("DescricaoRPS");
    n.MotivoCancelamento = S("MotCancelamento");
    n.IntermediarioServico.CpfCnpj = S("CpfCnpjIntermediario");
    Derivados(n, O, T, nfse);
}

} // namespace

bool TNFSeR::LerRps_Siat()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    VersaoNFSe = TVersaoNFSe::ve100;
    if (l.rExtrai(1, QStringLiteral("Cabecalho"))) {
        n.PrestadorServico.IdentificacaoPrestador.Cnpj = S("CPFCNPJRemetente");
        n.Prestador.Cnpj = n.PrestadorServico.IdentificacaoPrestador.Cnpj;
        n.PrestadorServico.RazaoSocial = S("RazaoSocialRemetente");
        n.PrestadorServico.Endereco.CodigoMunicipio = TomParaIbge(S("CodCidade"));
    }
    if (!l.rExtrai(1, QStringLiteral("RPS")))
        return true;
    QString status = S("Status");
    if (status.isEmpty())
        status = S("SituacaoRPS");
    n.Status = Status(status);
    n.Prestador.InscricaoMunicipal = S("InscricaoMunicipalPrestador");
    Compartilhados(l, n, false);
    Itens(l, n);
    // The same totals as the note's: the ISS from the rate, the federal taxes out of the net value.
    Totais(n);
    return true;
}

bool TNFSeR::LerNFSe_Siat()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    bool marcas = false;
    for (const char* m : {"Notas", "Nota", "ConsultaNFSe"})
        marcas = marcas || l.rExtrai(1, QString::fromLatin1(m));
    l.GrupoTodo();
    if (marcas) {
        VersaoNFSe = TVersaoNFSe::ve100;
        n.Numero = S("NumeroNota");
        if (n.Numero.isEmpty())
            n.Numero = S("NumeroNFe");
        n.NumeroLote = S("NumeroLote");
        n.CodigoVerificacao = S("CodigoVerificacao");
        if (n.CodigoVerificacao.isEmpty())
            n.CodigoVerificacao = S("CodigoVerificao");
        n.DataEmissaoRps = l.rDatHor(QStringLiteral("DataEmissaoRPS"));
        n.Competencia = anoMes(l.rDat(QStringLiteral("DataEmissaoRPS")));
        n.DataEmissao = l.rDatHor(QStringLiteral("DataProcessamento"));
        if (n.DataEmissao == 0)
            n.DataEmissao = n.DataEmissaoRps;
        n.Status = Status(S("SituacaoRPS"));
        Compartilhados(l, n, true);
        Deducoes(l, n);
        Itens(l, n);
    }
    Totais(n);
    return true;
}

} // namespace kiv::fiscal::nfselegado
