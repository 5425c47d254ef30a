#include "fiscal/nfse-legacy/pnfsNFSeW_IPM.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

using pnfsNFSeW::moeda;

QString tipoPagamento(TnfseCondicaoPagamento c)
{
    switch (c) {
    case TnfseCondicaoPagamento::cpAVista: return QStringLiteral("1");
    case TnfseCondicaoPagamento::cpAPrazo: return QStringLiteral("2");
    case TnfseCondicaoPagamento::cpNaApresentacao: return QStringLiteral("3");
    case TnfseCondicaoPagamento::cpCartaoDebito: return QStringLiteral("4");
    case TnfseCondicaoPagamento::cpCartaoCredito: return QStringLiteral("5");
    default: return {};
    }
}

} // namespace

bool TNFSeW_IPM::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    MontarAtributo(ServicoEnviar); // worked out as the others do; this document declares no namespace
    n.InfID.ID = n.IdentificacaoRps.Numero;
    Gerador.Opcoes.DecimalChar = QLatin1Char(',');
    Gerador.Prefixo.clear();
    // Without an attribute name the root goes bare: a nameless attribute would not be XML.
    Gerador.wGrupo(Identificador.isEmpty() ? QStringLiteral("nfse")
                                           : QStringLiteral("nfse %1=\"%2\"").arg(Identificador,
                                                                                pnfsNFSeW::ValorAtributo(n.InfID.ID)));
    if (n.Producao == TnfseSimNao::snNao)
        Gerador.wCampo(T::tcStr, "", "nfse_teste", 1, 1, 1, QStringLiteral("1"), QStringLiteral("1"));
    GerarRps();
    GerarNf();
    Gerador.wGrupo(QStringLiteral("prestador"));
    Gerador.wCampo(T::tcStr, "", "cpfcnpj", 11, 14, 1, Digitos(n.Prestador.Cnpj), QStringLiteral("CNPJ(MF)"));
    Gerador.wCampo(T::tcStr, "", "cidade", 1, 9, 1, n.PrestadorServico.Endereco.CodigoMunicipio);
    Gerador.wGrupo(QStringLiteral("/prestador"));
    GerarTomador();
    GerarItens();
    if (n.Status == TnfseStatusRPS::srNormal)
        GerarFormaPagamento();
    Gerador.wGrupo(QStringLiteral("/nfse"));
    return Concluir();
}

void TNFSeW_IPM::GerarRps()
{
    const TNFSe& n = *NFSe;
    bool ok = false;
    const qlonglong numero = n.IdentificacaoRps.Numero.trimmed().toLongLong(&ok);
    if (!ok || numero <= 0)
        return;
    const QDateTime emissao = pnfsNFSeW::DataHoraDe(n.DataEmissaoRps);
    Gerador.wGrupo(QStringLiteral("rps"));
    Gerador.wCampo(T::tcStr, "", "nro_recibo_provisorio", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
    Gerador.wCampo(T::tcStr, "", "serie_recibo_provisorio", 1, 2, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
    Gerador.wCampo(T::tcStr, "", "data_emissao_recibo_provisorio", 1, 10, 1,
                   emissao.toString(QStringLiteral("dd/MM/yyyy")), "Data de emissão");
    Gerador.wCampo(T::tcStr, "", "hora_emissao_recibo_provisorio", 1, 8, 1, emissao.toString(QStringLiteral("HH:mm:ss")),
                   "Hora de emissão");
    Gerador.wGrupo(QStringLiteral("/rps"));
}

void TNFSeW_IPM::GerarNf()
{
    const TNFSe& n = *NFSe;
    const TValores& v = n.Servico.Valores;
    Gerador.wGrupo(QStringLiteral("nf"));
    if (n.Status == TnfseStatusRPS::srCancelado) {
        Gerador.wCampo(T::tcStr, "", "situacao", 1, 1, 1, QStringLiteral("C"));
        Gerador.wCampo(T::tcStr, "", "numero", 0, 9, 1, n.Numero);
    }
    Gerador.wCampo(T::tcDe2, "", "valor_total", 1, 15, 1, moeda(v.ValorServicos), "Valor do Serviço");
    Gerador.wCampo(T::tcDe2, "", "valor_desconto", 1, 15, 0, moeda(v.DescontoIncondicionado), "Valor do desconto");
    Gerador.wCampo(T::tcDe2, "", "valor_ir", 1, 15, 0, moeda(v.ValorIr));
    Gerador.wCampo(T::tcDe2, "", "valor_inss", 1, 15, 0, moeda(v.ValorInss));
    Gerador.wCampo(T::tcDe2, "", "valor_contribuicao_social", 1, 15, 0, moeda(v.ValorCsll));
    Gerador.wCampo(T::tcDe2, "", "valor_pis", 1, 15, 0, moeda(v.ValorPis), "Valor do PIS");
    Gerador.wCampo(T::tcDe2, "", "valor_cofins", 1, 15, 0, moeda(v.ValorCofins), "Valor do COFINS");
    Gerador.wCampo(T::tcStr, "", "observacao", 1, 1000, 0, n.OutrasInformacoes, "Outras Informações");
    Gerador.wGrupo(QStringLiteral("/nf"));
}

void TNFSeW_IPM::GerarTomador()
{
    const TNFSe& n = *NFSe;
    const TDadosTomador& t = n.Tomador;
    const TEndereco& e = t.Endereco;
    const QString estrangeiro = t.IdentificacaoTomador.DocTomadorEstrangeiro.trimmed();
    const QString documento = Digitos(t.IdentificacaoTomador.CpfCnpj);
    Gerador.wGrupo(QStringLiteral("tomador"));
    if (n.Status != TnfseStatusRPS::srCancelado)
        Gerador.wCampo(T::tcStr, "", "endereco_informado", 1, 1, 0,
                       e.EnderecoInformado ? QStringLiteral("S") : QStringLiteral("N"));
    if (!estrangeiro.isEmpty()) {
        Gerador.wCampo(T::tcStr, "", "identificador", 1, 20, 1, estrangeiro);
        Gerador.wCampo(T::tcStr, "", "tipo", 1, 1, 1, QStringLiteral("E"));
        Gerador.wCampo(T::tcStr, "", "estado", 1, 100, 1, e.UF);
        Gerador.wCampo(T::tcStr, "", "pais", 1, 100, 1, e.xPais);
    } else {
        const QString tipo = t.IdentificacaoTomador.Tipo.trimmed();
        Gerador.wCampo(T::tcStr, "", "tipo", 1, 1, 1,
                       !tipo.isEmpty()          ? tipo
                       : documento.size() == 14 ? QStringLiteral("J")
                                                : QStringLiteral("F"));
    }
    Gerador.wCampo(T::tcStr, "", "cpfcnpj", 1, 14, 1, documento, QStringLiteral("CNPJ(MF)"));
    Gerador.wCampo(T::tcStr, "", "ie", 0, 16, 1, Digitos(t.IdentificacaoTomador.InscricaoEstadual),
                   QStringLiteral("Inscrição Estadual"));
    Gerador.wCampo(T::tcStr, "", "nome_razao_social", 1, 100, 1, t.RazaoSocial, QStringLiteral("Razão Social ou Nome"));
    Gerador.wCampo(T::tcStr, "", "sobrenome_nome_fantasia", 0, 100, 1, QString());
    Gerador.wCampo(T::tcStr, "", "logradouro", 1, 70, 0, e.Endereco, QStringLiteral("Logradouro"));
    Gerador.wCampo(T::tcStr, "", "email", 1, 100, 0, t.Contato.Email);
    Gerador.wCampo(T::tcStr, "", "numero_residencia", 1, 8, 0, e.Numero, QStringLiteral("Número"));
    Gerador.wCampo(T::tcStr, "", "complemento", 0, 50, 0, e.Complemento, QStringLiteral("Complemento (Endereço)"));
    Gerador.wCampo(T::tcStr, "", "bairro", 0, 30, 0, e.Bairro, QStringLiteral("Bairro"));
    Gerador.wCampo(T::tcStr, "", "cidade", 1, 9, 0, e.CodigoMunicipio);
    Gerador.wCampo(T::tcStr, "", "cep", 1, 8, 0, Digitos(e.CEP));
    Gerador.wCampo(T::tcStr, "", "ddd_fone_comercial", 0, 3, 0, t.Contato.DDD, QStringLiteral("DDD"));
    Gerador.wCampo(T::tcStr, "", "fone_comercial", 0, 9, 0, t.Contato.Telefone);
    Gerador.wGrupo(QStringLiteral("/tomador"));
}

void TNFSeW_IPM::GerarItens()
{
    const TNFSe& n = *NFSe;
    const TDadosServico& s = n.Servico;
    const QString tributa = !s.CodigoTributacaoMunicipio.isEmpty() ? s.CodigoTributacaoMunicipio
                            : n.PrestadorServico.Endereco.CodigoMunicipio == QString::number(s.MunicipioIncidencia)
                                ? QStringLiteral("1")
                                : QStringLiteral("0");
    Gerador.wGrupo(QStringLiteral("itens"));
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = s.ItemServico.Items(i);
        Gerador.wGrupo(QStringLiteral("lista"));
        Gerador.wCampo(T::tcStr, "", "tributa_municipio_prestador", 1, 1, 1, tributa);
        Gerador.wCampo(T::tcStr, "", "codigo_local_prestacao_servico", 1, 9, 1, s.CodigoMunicipio);
        Gerador.wCampo(T::tcStr, "", "unidade_codigo", 1, 9, 0, pnfsConversao::UnidadeToStr(it.TipoUnidade));
        Gerador.wCampo(T::tcDe3, "", "unidade_quantidade", 1, 15, 0, moeda(it.Quantidade));
        Gerador.wCampo(T::tcDe6, "", "unidade_valor_unitario", 1, 30, 0, moeda(it.ValorUnitario));
        Gerador.wCampo(T::tcStr, "", "codigo_item_lista_servico", 1, 9, 1, Digitos(it.ItemListaServico));
        Gerador.wCampo(T::tcStr, "", "descritivo", 1, 1000, 1, it.Descricao.isEmpty() ? s.Discriminacao : it.Descricao);
        Gerador.wCampo(T::tcDe4, "", "aliquota_item_lista_servico", 1, 15, 1,
                       it.Aliquota != 0 ? it.Aliquota : s.Valores.Aliquota);
        Gerador.wCampo(T::tcStr, "", "situacao_tributaria", 1, 4, 1,
                       pnfsConversao::NaturezaOperacaoToStr(n.NaturezaOperacao));
        Gerador.wCampo(T::tcDe2, "", "valor_tributavel", 1, 15, 1, moeda(it.ValorServicos));
        Gerador.wCampo(T::tcDe2, "", "valor_deducao", 1, 15, 0, moeda(it.ValorDeducoes));
        Gerador.wCampo(T::tcDe4, "", "valor_issrf", 1, 15, 0,
                       moeda(s.Valores.ValorIssRetido > Moeda() ? it.ValorIss : Moeda()),
                       QStringLiteral("Valor do Imposto sobre Serviço"));
        Gerador.wGrupo(QStringLiteral("/lista"));
    }
    Gerador.wGrupo(QStringLiteral("/itens"));
}

void TNFSeW_IPM::GerarFormaPagamento()
{
    const TCondicaoPagamento& c = NFSe->CondicaoPagamento;
    Gerador.wGrupo(QStringLiteral("forma_pagamento"));
    Gerador.wCampo(T::tcStr, "", "tipo_pagamento", 1, 9, 1, tipoPagamento(c.Condicao));
    if (c.QtdParcela > 0) {
        Gerador.wGrupo(QStringLiteral("parcelas"));
        for (int i = 0; i < c.Parcelas.Count(); ++i) {
            const TParcelasCollectionItem& p = c.Parcelas.Items(i);
            Gerador.wGrupo(QStringLiteral("parcela"));
            Gerador.wCampo(T::tcInt, "#55", "numero", 1, 3, 1, p.Parcela);
            Gerador.wCampo(T::tcDatVcto, "#55", "data_vencimento", 10, 10, 1, pnfsNFSeW::DataHoraDe(p.DataVencimento));
            Gerador.wCampo(T::tcDe2, "#55", "valor", 1, 18, 1, moeda(p.Valor));
            Gerador.wGrupo(QStringLiteral("/parcela"));
        }
        Gerador.wGrupo(QStringLiteral("/parcelas"));
    }
    Gerador.wGrupo(QStringLiteral("/forma_pagamento"));
}

} // namespace kiv::fiscal::nfselegado
