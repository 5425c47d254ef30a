// The NFEletronica RPS (ABRASF version 1 with its own service, values, customer and payment condition) and
// the service's own NFS-e ("NFSE").
#include "fiscal/nfse/providers/nfeletronica/TZUDaNFSeProviderNFEletronica.h"

#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "platform/xml/XmlDocument.h"


namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using W = TNFSeW_NFEletronica;
using rps::Digitos;

// ---- the RPS ----

void TNFSeW_NFEletronica::Configuracao()
{
    TNFSeW_ABRASFv1::Configuracao();
    DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
    FormatoEmissao = T::tcDat;
    FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
    NrOcorrOutrasInformacoes = NrOcorrInscMunTomador = NrOcorrInscEstTomador = 1;
    NrOcorrFoneTomador = NrOcorrEmailTomador = 1;
}

void TNFSeW_NFEletronica::DefinirIDRps()
{
    FNFSe.InfID.ID = Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
}

XmlNode TNFSeW_NFEletronica::GerarServico()
{
    XmlNode r = CreateElement(QStringLiteral("Servico"));
    static constexpr rps::Linha<W> tabela[] = {
        {.grupo = &W::GerarValores},
        {"ItemListaServico", T::tcStr, 1, 5, nullptr, 1, "#29", "Código do Item da Lista Prestação de Serviços",
         KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
        {"CodigoCnae", T::tcStr, 1, 7, nullptr, 1, "#30", "Classificação Nacional de Atividades Econômicas",
         KIV_VALOR(Digitos(n.Servico.CodigoCnae))},
        {"Discriminacao", T::tcStr, 1, 4000, nullptr, 1, "#32", "Discriminação do Serviço",
         KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
        {"CodigoMunicipio", T::tcStr, 1, 7, nullptr, 1, "#33", "Código IBGE do município",
         KIV_VALOR(Digitos(n.Servico.CodigoMunicipio))},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_NFEletronica::GerarValores()
{
    XmlNode r = CreateElement(QStringLiteral("Valores"));
#define KIV_V(campo) KIV_VALOR(n.Servico.Valores.campo)
    static constexpr rps::Linha<W> tabela[] = {
        {"ValorServicos", T::tcDe2, 1, 15, nullptr, 1, "#13", "Valor do Serviço", KIV_V(ValorServicos)},
        // the amount withheld, not the yes/no code of the common layout
        {"IssRetido", T::tcDe2, 1, 15, nullptr, 1, "#20", "Valor do ISS Retido", KIV_V(ValorIssRetido)},
        {"ValorIR", T::tcDe2, 1, 15, nullptr, 1, "#18", "Valor do IR", KIV_V(ValorIr)},
        {"ValorPis", T::tcDe2, 1, 15, nullptr, 1, "#15", "Valor do PIS", KIV_V(ValorPis)},
        {"ValorCofins", T::tcDe2, 1, 15, nullptr, 1, "#16", "Valor do COFINS", KIV_V(ValorCofins)},
        {"ValorCsll", T::tcDe2, 1, 15, nullptr, 1, "#19", "Valor do CSLL", KIV_V(ValorCsll)},
        {"ValorINSS", T::tcDe2, 1, 15, nullptr, 1, "#17", "Valor do INSS", KIV_V(ValorInss)},
        {"ValorIss", T::tcDe2, 1, 15, nullptr, 1, "#21", "Valor do Imposto sobre Serviço", KIV_V(ValorIss)},
        {"BaseCalculo", T::tcDe2, 1, 15, nullptr, 1, "#24", "Valor da Base de Cálculo do ISSQN", KIV_V(BaseCalculo)},
        {"Aliquota", T::tcDe4, 1, 5, nullptr, 1, "#25", "Alíquota",
         KIV_VALOR(W::NormatizarAliquota(n.Servico.Valores.Aliquota, w.DivAliq100)), &W::FormatoAliq},
        {"ValorLiquidoNfse", T::tcDe2, 1, 15, nullptr, 1, "#26", "Valor Liquido da NFS-e", KIV_V(ValorLiquidoNfse)},
    };
#undef KIV_V
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_NFEletronica::GerarTomador()
{
    XmlNode r = TNFSeW_ABRASFv1::GerarTomador();
    if (r)
        r.appendChild(CondicaoPagamentoDoTomador());
    return r;
}

XmlNode TNFSeW_NFEletronica::CondicaoPagamentoDoTomador()
{
    XmlNode r = CreateElement(QStringLiteral("CondicaoPagamento"));
    static constexpr rps::Linha<W> tabela[] = {
        {"DataVencimento", T::tcDat, 10, 10, nullptr, 1, "#53", "Data de Vencimento",
         KIV_VALOR(n.CondicaoPagamento.DataVencimento)},
        {"InstrucaoPagamento", T::tcStr, 1, 1000, nullptr, 1, "#54", "Instrução de Pagamento",
         KIV_VALOR(n.CondicaoPagamento.InstrucaoPagamento)},
        {"CodigoVencimento", T::tcInt, 3, 3, nullptr, 1, "#55", "Código de Vencimento",
         KIV_VALOR(n.CondicaoPagamento.CodigoVencimento)},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_NFEletronica::GerarIdentificacaoTomador()
{
    const TIdentificacao& id = FNFSe.Tomador.IdentificacaoTomador;
    XmlNode r = CreateElement(QStringLiteral("IdentificacaoTomador"));
    // A CPF goes as "Cnpj" too: the service knows the one element.
    if (!id.CpfCnpj.isEmpty()) {
        XmlNode doc = CreateElement(QStringLiteral("CpfCnpj"));
        if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#36"), QStringLiteral("Cnpj"), 11, 14, 1, Digitos(id.CpfCnpj),
                                QStringLiteral("CPF/CNPJ do Tomador")))
            doc.appendChild(n);
        r.appendChild(doc);
    }
    static constexpr rps::Linha<W> tabela[] = {
        {"InscricaoMunicipal", T::tcStr, 1, 15, nullptr, 1, "#37", "Inscrição Municipal",
         KIV_VALOR(n.Tomador.IdentificacaoTomador.InscricaoMunicipal)},
        {"InscricaoEstadual", T::tcStr, 1, 20, nullptr, 1, "#38", "Inscrição Estadual",
         KIV_VALOR(n.Tomador.IdentificacaoTomador.InscricaoEstadual)},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_NFEletronica::GerarEnderecoTomador()
{
    if (SemEnderecoTomador())
        return {};
    XmlNode r = CreateElement(QStringLiteral("Endereco"));
#define KIV_E(campo) KIV_VALOR(n.Tomador.Endereco.campo)
    static constexpr rps::Linha<W> tabela[] = {
        {"Logradouro", T::tcStr, 1, 60, nullptr, 1, "#39", "Logradouro", KIV_E(Endereco)},
        {"Numero", T::tcStr, 1, 60, nullptr, 1, "#40", "Número do Logradouro", KIV_E(Numero)},
        {"Bairro", T::tcStr, 1, 60, nullptr, 1, "#42", "Bairro", KIV_E(Bairro)},
        {"CodigoMunicipio", T::tcStr, 7, 7, nullptr, 1, "#43", "Código IBGE do município",
         KIV_VALOR(Digitos(n.Tomador.Endereco.CodigoMunicipio))},
        {"Uf", T::tcStr, 2, 2, nullptr, 1, "#44", "Sigla do Estado", KIV_E(UF)},
        {"Cep", T::tcStr, 8, 8, nullptr, 1, "#45", "CEP", KIV_VALOR(Digitos(n.Tomador.Endereco.CEP))},
    };
#undef KIV_E
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

// ---- the service's NFS-e ----

// A due date left out stays unknown (never today's).
void TNFSeR_NFEletronica::LerINIExtra15(const platform::IniFile& Ini)
{
    const QString secao = QStringLiteral("CondicaoPagamento");
    if (!Ini.sectionExists(secao))
        return;
    TCondicaoPagamento& c = FNFSe.CondicaoPagamento;
    c.DataVencimento = ini::LerDataDireta(Ini, secao, u"DataVencimento");
    c.InstrucaoPagamento = Ini.readString(secao, u"InstrucaoPagamento");
    c.CodigoVencimento = Ini.readInteger(secao, u"CodigoVencimento", 0);
}

bool TNFSeR_NFEletronica::LerXml()
{
    // The printed NFS-e details its service items; an RPS does not.
    FpAOwner.ConfigGeral().DetalharServico = false;
    const bool ok = TNFSeR_ABRASFv1::LerXml();
    if (tpXML == TtpXML::txmlNFSe)
        FpAOwner.ConfigGeral().DetalharServico = true;
    return ok;
}

// The kind of document by its root element, not by a word in the text.
bool TNFSeR_NFEletronica::VerificarSeNFSe(const QString& Xml)
{
    try {
        return platform::xml::XmlDocument::parse(Xml).root().localName() == u"NFSE";
    } catch (const std::exception&) {
        return false;
    }
}

bool TNFSeR_NFEletronica::LerXmlNfse(const XmlNode& raiz)
{
    TValores& v = FNFSe.Servico.Valores;
    if (const XmlNode nf = Filho(raiz, "NF")) {
        FNFSe.Numero = Texto(nf, "Numero");
        FNFSe.DataEmissao = ObterConteudo(Filho(nf, "Data_Emissao"), T::tcDat).toDateTime();
        FNFSe.IdentificacaoRps.Numero = Texto(nf, "Referencia");
        FNFSe.Servico.ItemListaServico = NormatizarItemListaServico(Texto(nf, "codigo_servico"));
        FNFSe.Servico.xItemListaServico = ObterDescricaoServico(FNFSe.Servico.ItemListaServico);
    }
    if (const XmlNode t = Filho(raiz, "Totais")) {
        v.ValorServicos = Dec(t, "Valor_Total");
        v.ValorDeducoes = Dec(t, "Deducao_Base");
        v.ValorIss = Dec(t, "ISS_incluso");
    }
    // The ISS rate of the note; the withholding group's ISS rate only when the note states none.
    const XmlNode aliquota = Filho(raiz, "aliq_iss");
    if (aliquota)
        v.Aliquota = Dec(raiz, "aliq_iss");
    if (const XmlNode r = Filho(raiz, "Retencao")) {
        if (!aliquota)
            v.Aliquota = Dec(r, "ISS");
        v.AliquotaIr = Dec(r, "IRRF");
        v.AliquotaPis = Dec(r, "PIS");
        v.AliquotaCofins = Dec(r, "COFINS");
        v.AliquotaCsll = Dec(r, "CSLL");
        v.AliquotaInss = Dec(r, "INSS");
    }
    TCondicaoPagamento& c = FNFSe.CondicaoPagamento;
    c.InstrucaoPagamento = Texto(raiz, "InstrucaoPagamento");
    c.DataCriacao = ObterConteudo(Filho(raiz, "dt_cria"), T::tcDat).toDateTime();
    c.DataVencimento = ObterConteudo(Filho(raiz, "dt_vecto"), T::tcDat).toDateTime();
    c.QtdParcela = Int(raiz, "num_parc");
    TDadosPrestador& p = FNFSe.Prestador;
    LerParte(Filho(raiz, "Prestador"), p.RazaoSocial, p.IdentificacaoPrestador, p.Endereco, p.Contato,
             {"Nome", "CNPJ", "InscricaoMunicipal", "InscricaoEstadual", "xLgr", "Numero", "Complemento", "Bairro",
              "Municipio", "UF", "Email"});
    TDadosTomador& t = FNFSe.Tomador;
    LerParte(Filho(raiz, "Tomador"), t.RazaoSocial, t.IdentificacaoTomador, t.Endereco, t.Contato,
             {"Nome", "CNPJ", "Inscr_Municipal", "Inscr_Estadual", "xLgr", "numero", "complemento", "bairro", "municipio",
              "UF", "email_tomador"});
    if (const XmlNode s = Filho(raiz, "servico")) {
        FNFSe.Servico.ItemServico.Clear();
        for (const XmlNode& i : s.childElements(QStringLiteral("item"))) {
            TItemServicoCollectionItem& item = FNFSe.Servico.ItemServico.New();
            item.Quantidade = Dec(i, "qtde");
            item.Unidade = Texto(i, "unid");
            item.Descricao = Texto(i, "descricao").replace(FpQuebradeLinha, QStringLiteral("\r\n"));
            item.ValorUnitario = Dec(i, "valor_unit");
            item.ValorTotal = Dec(i, "valor");
        }
    }
    FNFSe.Assinatura = Texto(raiz, "Assinatura");
    v.ValorLiquidoNfse =
        v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    return true;
}

// A party of the service's NFS-e under the names its group gives: name, CNPJ, municipal and state
// registrations, street, number, complement, district, town, state and e-mail.
void TNFSeR_NFEletronica::LerParte(const XmlNode& g, QString& nome, TIdentificacao& id, TEndereco& e, TContato& c,
                                   const std::array<const char*, 11>& n)
{
    if (!g)
        return;
    nome = Texto(g, n[0]);
    id.CpfCnpj = Texto(g, n[1]);
    id.InscricaoMunicipal = Texto(g, n[2]);
    id.InscricaoEstadual = Texto(g, n[3]);
    e.Endereco = Texto(g, n[4]);
    e.Numero = Texto(g, n[5]);
    e.Complemento = Texto(g, n[6]);
    e.Bairro = Texto(g, n[7]);
    e.xMunicipio = Texto(g, n[8]);
    e.UF = Texto(g, n[9]);
    c.Email = Texto(g, n[10]);
}

} // namespace kiv::fiscal::nfse
