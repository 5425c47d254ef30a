#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/softplan/TNFSeSoftPlan.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {
constexpr int kSempre = 1;
constexpr int kOpcional = 0;
} // namespace

bool TNFSeW_SoftPlan::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    // The layout's amounts carry a point, whatever the station's locale.
    Opcoes().DecimalChar = QLatin1Char('.');
    FDocument = std::make_unique<XmlDocument>();
    FNFSe.InfID.ID = FNFSe.IdentificacaoRps.Numero;
    FDocument->setRoot(FNFSe.NfseSubstituida.isEmpty() ? GerarXmlNfpse() : GerarXmlNfpseSubstituta());
    return true;
}

XmlNode TNFSeW_SoftPlan::GerarXmlNfpse()
{
    XmlNode r = CreateElement(QStringLiteral("xmlProcessamentoNfpse"));
    const TDadosTomador& t = FNFSe.Tomador;
    const TValores& v = FNFSe.Servico.Valores;
    const auto campo = [&](TZUDaTipoCampo tipo, const char* tag, int min, int max, int ocorrencia, const QVariant& valor) {
        Campo(r, tipo, QString::fromLatin1(tag), min, max, ocorrencia, valor);
    };
    campo(T::tcStr, "bairroTomador", 0, 60, kSempre, t.Endereco.Bairro);
    campo(T::tcDe2, "baseCalculo", 1, 15, kSempre, qv(v.BaseCalculo));
    campo(T::tcStr, "cfps", 4, 4, kSempre, FNFSe.Servico.CFPS);
    campo(T::tcStr, "codigoMunicipioTomador", 7, 7, kOpcional, t.Endereco.CodigoMunicipio);
    campo(T::tcStr, "codigoPostalTomador", 8, 8, kSempre, t.Endereco.CEP);
    campo(T::tcStr, "complementoEnderecoTomador", 1, 30, kOpcional, t.Endereco.Complemento);
    campo(T::tcStr, "dadosAdicionais", 0, 600, kOpcional, FNFSe.OutrasInformacoes);
    campo(T::tcDat, "dataEmissao", 1, 10, kSempre, qv(FNFSe.DataEmissao));
    campo(T::tcStr, "emailTomador", 6, 500, kSempre, t.Contato.Email);
    campo(T::tcStr, "identificacao", 1, 10, kSempre, FNFSe.InfID.ID);
    campo(T::tcStr, "identificacaoTomador", 0, 20, kSempre, Digitos(t.IdentificacaoTomador.CpfCnpj));
    campo(T::tcStr, "inscricaoMunicipalTomador", 0, 30, kOpcional, t.IdentificacaoTomador.InscricaoMunicipal);
    r.appendChild(GerarItensServico(false));
    campo(T::tcStr, "logradouroTomador", 0, 60, kSempre, t.Endereco.Endereco);
    campo(T::tcStr, "nomeMunicipioTomador", 0, 60, kOpcional, t.Endereco.xMunicipio);
    campo(T::tcStr, "numeroAEDF", 6, 7, kSempre, ChaveAutoriz);
    campo(T::tcStr, "numeroEnderecoTomador", 0, 9, kOpcional, t.Endereco.Numero);
    campo(T::tcInt, "paisTomador", 0, 9, kOpcional, t.Endereco.CodigoPais);
    campo(T::tcStr, "razaoSocialTomador", 0, 80, kSempre, t.RazaoSocial);
    campo(T::tcStr, "telefoneTomador", 0, 10, kOpcional, Digitos(t.Contato.Telefone));
    campo(T::tcStr, "ufTomador", 2, 2, kOpcional, t.Endereco.UF);
    campo(T::tcDe2, "valorISSQN", 1, 15, kSempre, qv(v.ValorIss));
    campo(T::tcDe2, "valorTotalServicos", 1, 15, kSempre, qv(v.ValorServicos));
    return r;
}

XmlNode TNFSeW_SoftPlan::GerarXmlNfpseSubstituta()
{
    XmlNode r = CreateElement(QStringLiteral("xmlProcessamentoNfpseSubstituta"));
    const TDadosTomador& t = FNFSe.Tomador;
    const auto campo = [&](TZUDaTipoCampo tipo, const char* tag, int min, int max, int ocorrencia, const QVariant& valor) {
        Campo(r, tipo, QString::fromLatin1(tag), min, max, ocorrencia, valor);
    };
    campo(T::tcStr, "bairroTomador", 0, 60, kSempre, t.Endereco.Bairro);
    campo(T::tcStr, "codigoPostalTomador", 8, 8, kSempre, t.Endereco.CEP);
    campo(T::tcStr, "complementoEnderecoTomador", 1, 30, kOpcional, t.Endereco.Complemento);
    campo(T::tcStr, "dadosAdicionais", 0, 600, kOpcional, FNFSe.OutrasInformacoes);
    campo(T::tcStr, "emailTomador", 6, 500, kSempre, t.Contato.Email);
    campo(T::tcStr, "identificacao", 1, 10, kSempre, FNFSe.InfID.ID);
    campo(T::tcStr, "inscricaoMunicipalTomador", 0, 30, kOpcional, t.IdentificacaoTomador.InscricaoMunicipal);
    r.appendChild(GerarItensServico(true));
    campo(T::tcStr, "logradouroTomador", 0, 60, kSempre, t.Endereco.Endereco);
    campo(T::tcStr, "numeroAEDF", 6, 7, kSempre, ChaveAutoriz);
    campo(T::tcStr, "numeroEnderecoTomador", 0, 9, kOpcional, t.Endereco.Numero);
    campo(T::tcInt, "nuNotaFiscal", 0, 9, kSempre, FNFSe.NfseSubstituida);
    campo(T::tcStr, "razaoSocialTomador", 0, 80, kSempre, t.RazaoSocial);
    campo(T::tcStr, "telefoneTomador", 0, 10, kOpcional, Digitos(t.Contato.Telefone));
    return r;
}

XmlNode TNFSeW_SoftPlan::GerarItensServico(bool substituta)
{
    XmlNode r = Grupo(QStringLiteral("itensServico"));
    const TItemServicoCollection& itens = FNFSe.Servico.ItemServico;
    for (int k = 0; k < itens.Count(); ++k) {
        const TItemServicoCollectionItem& i = itens[k];
        XmlNode e = Grupo(QStringLiteral("itemServico"));
        const auto campo = [&](TZUDaTipoCampo tipo, const char* tag, int min, int max, const QVariant& valor) {
            Campo(e, tipo, QString::fromLatin1(tag), min, max, kSempre, valor);
        };
        if (substituta) {
            campo(T::tcStr, "descricaoServico", 0, 1500, i.Descricao);
        } else {
            // The layout takes the rate as a fraction: 5 % goes as 0.0500.
            campo(T::tcDe4, "aliquota", 1, 6, qv(i.Aliquota / Decimal::parse(u"100")));
            campo(T::tcDe4, "baseCalculo", 1, 15, qv(i.BaseCalculo));
            campo(T::tcStr, "cst", 1, 5, i.CodServ);
            campo(T::tcStr, "descricaoServico", 0, 1500, i.Descricao);
            campo(T::tcStr, "idCNAE", 0, 5, i.idCnae.isEmpty() ? i.CodigoCnae : i.idCnae);
            campo(T::tcDe2, "quantidade", 1, 8, qv(i.Quantidade));
            campo(T::tcDe4, "valorTotal", 1, 15, qv(i.ValorTotal));
            campo(T::tcDe4, "valorUnitario", 1, 15, qv(i.ValorUnitario));
        }
        r.appendChild(e);
    }
    return r;
}

} // namespace kiv::fiscal::nfse
