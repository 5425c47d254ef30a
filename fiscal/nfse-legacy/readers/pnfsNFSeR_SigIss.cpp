// The SigIss note: a flat "DadosNota" with the party in each element's name and yes/no as words.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

// Reads everything from the single DadosNota group, with no nested extraction and no item list.
// Without that group it returns false before touching the record.
bool TNFSeR::LerNFSe_SigIss()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    if (!l.rExtrai(1, QStringLiteral("DadosNota")))
        return false;
    // Taken from the workstation's clock when the note is read, not from the document.
    n.dhRecebimento = agora();
    n.id_sis_legado = l.rInt(QStringLiteral("id_sis_legado"));
    n.CodigoVerificacao = S("autenticidade");
    n.Numero = S("nota");
    n.DataEmissao = l.rDat(QStringLiteral("dt_conversao"));
    n.DataEmissaoRps = l.rDat(QStringLiteral("emissao_rps"));
    // The match is on the exact word; an absent status makes the note normal.
    if (S("StatusNFe") == QLatin1String("Cancelada")) {
        n.Status = TnfseStatusRPS::srCancelado;
        n.Cancelada = TnfseSimNao::snSim;
    } else {
        n.Status = TnfseStatusRPS::srNormal;
        n.Cancelada = TnfseSimNao::snNao;
    }
    // Only "NAO" means not opted in, so an absent tag also gives snSim.
    // OptanteSimplesNacionalInformado then stays false and shows that the answer was not in the
    // document.
    n.OptanteSimplesNacional = S("OpcaoSimples") == QLatin1String("NAO") ? TnfseSimNao::snNao : TnfseSimNao::snSim;
    n.OptanteSimplesNacionalInformado = !S("OpcaoSimples").isEmpty();
    TValores& v = n.Servico.Valores;
    // The layout has one amount, which serves as gross and base in both value records, and as the
    // net in ValoresNfse.
    const Moeda valor = D("valor");
    n.ValoresNfse.ValorLiquidoNfse = valor;
    n.ValoresNfse.BaseCalculo = valor;
    v.ValorServicos = valor;
    v.BaseCalculo = valor;
    n.ValoresNfse.Aliquota = l.rDbl(QStringLiteral("aliquota_atividade"));
    v.Aliquota = n.ValoresNfse.Aliquota;
    n.ValoresNfse.ValorIss = D("iss");
    v.ValorIss = n.ValoresNfse.ValorIss;
    // The item is kept as the document writes it, without being put in the dotted form.
    n.Servico.ItemListaServico = S("servico");
    n.Servico.Discriminacao = S("descricao");
    const QString retido = S("ISSRetido");
    // The tag carries either the word "NAO" or the amount itself: "50,00" marks the ISS as
    // withheld and is also read as the 50.00 withheld.
    if (retido == QLatin1String("NAO")) {
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    } else {
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
        v.ValorIssRetido = TLeitorXml::DecimalDe(retido);
    }
    // Has to follow the withheld amount above. PIS to CSLL, deductions and discounts are not read
    // from this layout, so with those at zero a note of 1000.00 with 50.00 withheld gives 950.00.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll +
                                            v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                            v.ValorIssRetido);
    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = S("prestador_razao");
    p.Endereco.Endereco = S("prestador_endereco");
    p.Endereco.Numero = S("prestador_numero");
    p.Endereco.Complemento = S("prestador_complemento");
    p.Endereco.Bairro = S("prestador_bairro");
    // Both parties' cities come by name, so no municipality code is set for either.
    p.Endereco.xMunicipio = S("prestador_cidade");
    p.Endereco.UF = S("prestador_estado");
    p.Endereco.CEP = S("prestador_cep");
    p.Contato.Email = S("prestador_email");
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = S("cnpj_tomador");
    t.RazaoSocial = S("razao_tomador");
    t.Endereco.Endereco = S("endereco_tomador");
    t.Endereco.Numero = S("numero_tomador");
    t.Endereco.Complemento = S("complemento_tomador");
    t.Endereco.Bairro = S("bairro_tomador");
    t.Endereco.xMunicipio = S("cidade_tomador");
    t.Endereco.UF = S("estado_tomador");
    t.Endereco.CEP = S("cep_tomador");
    t.Contato.Email = S("email_tomador");
    n.Link = S("LinkImpressao");
    return true;
}

} // namespace kiv::fiscal::nfselegado
