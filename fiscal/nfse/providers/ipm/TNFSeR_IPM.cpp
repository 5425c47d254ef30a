/*
 * Turns an IPM document into the note held in FNFSe, group by group. A group whose element is
 * missing leaves the note as it was. The group readers share their results through FNFSe, so their
 * order counts: the items look at the customer's town, and the invoice values subtract the ISS
 * withheld that the items summed. Decimals and dates pass through two converters that answer zero
 * or no date instead of failing.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/ipm/TNFSeIPM.h"

namespace kiv::fiscal::nfse {

using rps::Digitos;

namespace {

// Brings a code to a fixed length: "191" at 14 becomes "00000000000191", and a longer text keeps
// its leftmost characters. An empty text becomes all zeros, so a caller that wants it to stay
// empty must test for that first.
QString ajustar(const QString& s, int tamanho) { return s.size() > tamanho ? s.left(tamanho) : s.rightJustified(tamanho, QLatin1Char('0')); }

// The layout's town codes are not IBGE codes, so each one is translated before it is stored or
// looked up.
QString ibge(const QString& cidade) { return CodCidadeToCodIBGE(cidade); }

} // namespace

Decimal TNFSeR_IPM::DecIPM(const XmlNode& pai, const char* nome)
{
    const QString t = Texto(pai, nome).trimmed();
    // "1234,56" reads as 1234.56. A text that is there but can't be read as a number also gives
    // zero, with no message.
    return t.isEmpty() ? Decimal() : Decimal::tryParse(t, QLatin1Char(',')).value_or(Decimal());
}

QDateTime TNFSeR_IPM::DataHora(const QString& data, const QString& hora)
{
    // A zero-filled date such as "00/00/0000" stands for no date.
    if (data.trimmed().isEmpty() || data.contains(QLatin1String("0000/")) || data.contains(QLatin1String("/0000")))
        return {};
    const QDate d = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return {};
    // "14:30:00-03:00" is cut at the first hyphen to "14:30:00", and the offset is not applied. A
    // missing time means midnight, which lets callers pass an empty one for plain dates.
    const QString h = hora.section(QLatin1Char('-'), 0, 0).trimmed();
    const QTime t = h.isEmpty() ? QTime(0, 0) : QTime::fromString(h, QStringLiteral("HH:mm:ss"));
    return t.isValid() ? QDateTime(d, t) : QDateTime();
}

bool TNFSeR_IPM::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root's name: an IPM document is an NFS-e, a returned one or a stored RPS.
    tpXML = TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    const bool ok = LerXmlNfse(raiz);
    FDocument.reset();
    return ok;
}

bool TNFSeR_IPM::LerXmlNfse(const XmlNode& no)
{
    // A null node counts as success and changes nothing.
    if (!no)
        return true;
    // The node may be the "nfse" element itself or a parent that wraps it.
    const XmlNode f = Filho(no, "nfse");
    const XmlNode n = f ? f : no;
    // Keep the customer before the items and the items before the invoice values. LerNF also
    // overwrites some of what the earlier readers set, such as the INSS total and, for some notes,
    // the emission date.
    LerRps(n);
    LerTomador(n);
    LerPrestador(n);
    LerItens(n);
    LerNF(n);
    LerFormaPagamento(n);
    return true;
}

void TNFSeR_IPM::LerRps(const XmlNode& no)
{
    const XmlNode g = Filho(no, "rps");
    if (!g)
        return;
    // This date is provisional: LerNF replaces it, but not DataEmissaoRps, when the note uses the
    // "numero_nfse" set of names.
    FNFSe.DataEmissao = DataHora(Texto(g, "data_emissao_recibo_provisorio"), Texto(g, "hora_emissao_recibo_provisorio"));
    FNFSe.DataEmissaoRps = FNFSe.DataEmissao;
    FNFSe.IdentificacaoRps.Numero = Texto(g, "nro_recibo_provisorio");
    FNFSe.IdentificacaoRps.Serie = Texto(g, "serie_recibo_provisorio");
}

void TNFSeR_IPM::LerTomador(const XmlNode& no)
{
    const XmlNode g = Filho(no, "tomador");
    if (!g)
        return;
    TDadosTomador& t = FNFSe.Tomador;
    bool ok = false;
    t.RazaoSocial = Texto(g, "nome_razao_social");
    t.NomeFantasia = Texto(g, "sobrenome_nome_fantasia");
    t.Endereco.EnderecoInformado = FpAOwner.StrToSimNaoOpc(ok, Texto(g, "endereco_informado"));
    t.Endereco.Endereco = Texto(g, "logradouro");
    t.Endereco.Numero = Texto(g, "numero_residencia");
    t.Endereco.Complemento = Texto(g, "complemento");
    t.Endereco.PontoReferencia = Texto(g, "ponto_referencia");
    t.Endereco.Bairro = Texto(g, "bairro");
    t.IdentificacaoTomador.CpfCnpj = Digitos(Texto(g, "cpfcnpj"));
    const QString tipo = Texto(g, "tipo");
    // Type "E" is a foreign customer. Its town and state come as text and are stored as read,
    // while for the others "cidade" is a code from which the name and the state are looked up.
    if (tipo != u"E") {
        t.Endereco.CodigoMunicipio = ibge(Texto(g, "cidade"));
        t.Endereco.CEP = Texto(g, "cep");
        QString uf, nome;
        ObterCidadeUF(t.Endereco.CodigoMunicipio.toInt(), uf, nome);
        t.Endereco.xMunicipio = nome;
        if (t.Endereco.UF.isEmpty())
            t.Endereco.UF = uf;
        // Only "J" and "2" mean a company; a missing or unknown type is taken as a person. The
        // length follows from that, 11 digits for a person and 14 for a company, so "1234567890"
        // becomes "01234567890".
        if (tipo != u"J" && tipo != u"2") {
            t.IdentificacaoTomador.CpfCnpj = ajustar(t.IdentificacaoTomador.CpfCnpj, 11);
            t.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
        } else {
            t.IdentificacaoTomador.CpfCnpj = ajustar(t.IdentificacaoTomador.CpfCnpj, 14);
            t.IdentificacaoTomador.Tipo = t.Endereco.CodigoMunicipio != FNFSe.Prestador.Endereco.CodigoMunicipio
                                              ? TTipoPessoa::tpPJforaMunicipio
                                              : TTipoPessoa::tpPJdoMunicipio;
        }
        t.IdentificacaoTomador.InscricaoEstadual = Texto(g, "ie");
    } else {
        t.IdentificacaoTomador.DocEstrangeiro = Texto(g, "identificador");
        t.Endereco.UF = Texto(g, "estado");
        t.Endereco.xPais = Texto(g, "pais");
        t.Endereco.xMunicipio = Texto(g, "cidade");
    }
    t.Contato.DDD = Texto(g, "ddd_fone_comercial");
    t.Contato.Telefone = Texto(g, "fone_comercial");
    t.Contato.Email = Texto(g, "email");
}

void TNFSeR_IPM::LerPrestador(const XmlNode& no)
{
    const XmlNode g = Filho(no, "prestador");
    if (!g)
        return;
    TDadosPrestador& p = FNFSe.Prestador;
    // Leading zeros lost on the way are put back, since the issuer is taken as a company with 14
    // digits.
    p.IdentificacaoPrestador.CpfCnpj = ajustar(Digitos(Texto(g, "cpfcnpj")), 14);
    p.Endereco.CodigoMunicipio = ibge(Texto(g, "cidade"));
    QString uf, nome;
    ObterCidadeUF(p.Endereco.CodigoMunicipio.toInt(), uf, nome);
    p.Endereco.xMunicipio = nome;
    if (p.Endereco.UF.isEmpty())
        p.Endereco.UF = uf;
}

void TNFSeR_IPM::LerItens(const XmlNode& no)
{
    const XmlNode g = Filho(no, "itens");
    if (!g)
        return;
    TValores& v = FNFSe.Servico.Valores;
    // The loop below adds to these totals, so they start from zero; otherwise amounts already in
    // the note would be counted again.
    v.ValorIssRetido = v.BaseCalculo = v.ValorIss = v.ValorInss = v.Aliquota = Decimal();
    // The items may be called "lista" or "item"; the second name is tried only when the first
    // finds none.
    QList<XmlNode> itens = g.childElements(QStringLiteral("lista"));
    if (itens.isEmpty())
        itens = g.childElements(QStringLiteral("item"));
    bool ok = false;
    for (const XmlNode& e : itens) {
        TItemServicoCollectionItem& i = FNFSe.Servico.ItemServico.New();
        i.TribMunPrestador = FpAOwner.StrToSimNao(ok, Texto(e, "tributa_municipio_prestador"));
        i.CodMunPrestacao = ibge(Texto(e, "codigo_local_prestacao_servico"));
        i.ItemListaServico = Texto(e, "codigo_item_lista_servico");
        i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
        i.TipoUnidade = StrToUnidade(ok, Texto(e, "unidade_codigo"));
        const QString cnae = Texto(e, "codigo_atividade");
        // The empty case is kept apart because padding would turn a missing activity into nine
        // zeros.
        i.CodigoCnae = cnae.isEmpty() ? QString() : ajustar(cnae, 9);
        i.Quantidade = DecIPM(e, "unidade_quantidade");
        i.ValorUnitario = DecIPM(e, "unidade_valor_unitario");
        i.Descricao = Texto(e, "descritivo");
        // An empty marker must be skipped: Qt's replace would then insert the line break around
        // every character.
        if (!FpQuebradeLinha.isEmpty())
            i.Descricao.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
        i.Aliquota = DecIPM(e, "aliquota_item_lista_servico");
        i.SituacaoTributaria = Int(e, "situacao_tributaria");
        i.ValorTributavel = DecIPM(e, "valor_tributavel");
        i.ValorDeducoes = DecIPM(e, "valor_deducao");
        i.BaseCalculo = i.ValorTributavel;
        i.ValorISSRetido = DecIPM(e, "valor_issrf");
        i.DescontoIncondicionado = DecIPM(e, "ValorDescontoIncondicional");
        i.CodCNO = Texto(e, "cno");
        // Quantity, unit value and total are filled in this order because each uses the one
        // before. With only a taxable value of 200 and a rate of 5, the quantity becomes 1, the
        // unit value 200, the total 200 and the ISS 5 * 200 / 100 = 10. The ISS is calculated
        // here, not read from the document.
        if (i.Quantidade.isZero())
            i.Quantidade = Decimal(1);
        if (i.ValorUnitario.isZero())
            i.ValorUnitario = i.ValorTributavel;
        if (i.ValorTotal.isZero())
            i.ValorTotal = i.ValorUnitario * i.Quantidade;
        i.ValorISS = i.Aliquota * i.BaseCalculo / Decimal(100);
        // The note has one rate, so the last item's stands for all; the amounts below are summed.
        v.Aliquota = i.Aliquota;
        v.ValorIssRetido = v.ValorIssRetido + i.ValorISSRetido;
        v.BaseCalculo = v.BaseCalculo + i.BaseCalculo;
        v.ValorIss = v.ValorIss + i.ValorISS;
        v.ValorInss = v.ValorInss + DecIPM(e, "valor_inss");
    }
    if (v.ValorIssRetido > Decimal())
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    // The first item alone decides the note's towns. If it is not taxed in the issuer's town, the
    // incidence falls on the customer's town, which LerTomador has stored by now; otherwise it
    // falls on the place of service.
    if (FNFSe.Servico.ItemServico.Count() > 0) {
        const TItemServicoCollectionItem& p = FNFSe.Servico.ItemServico[0];
        FNFSe.Servico.CodigoMunicipio = p.CodMunPrestacao;
        FNFSe.Servico.MunicipioIncidencia = p.TribMunPrestador == TnfseSimNao::snNao
                                                ? FNFSe.Tomador.Endereco.CodigoMunicipio.toInt()
                                                : FNFSe.Servico.CodigoMunicipio.toInt();
        QString uf, nome;
        if (FNFSe.Servico.MunicipioIncidencia > 0)
            ObterCidadeUF(FNFSe.Servico.MunicipioIncidencia, uf, nome);
        // A town code that is empty or not a number gives 0, and the text then stays empty instead
        // of being a lone slash.
        const QString texto = FNFSe.Servico.MunicipioIncidencia > 0 ? nome + QLatin1Char('/') + uf : QString();
        FNFSe.Servico.MunicipioPrestacaoServico = texto;
        FNFSe.Servico.xMunicipioIncidencia = texto;
    }
}

void TNFSeR_IPM::LerNF(const XmlNode& no)
{
    const XmlNode g = Filho(no, "nf");
    if (!g)
        return;
    FNFSe.Numero = Texto(g, "numero");
    FNFSe.CodigoVerificacao = Texto(g, "codigo_autenticidade");
    if (FNFSe.CodigoVerificacao.trimmed().isEmpty())
        FNFSe.CodigoVerificacao = Texto(g, "cod_verificador_autenticidade");
    FNFSe.ChaveAcesso = Texto(g, "chave_acesso_nfse_nacional");
    FNFSe.Link = Texto(g, "link_nfse");
    // The taxable event's date has two possible names; the second is read when the first gives no
    // valid date.
    FNFSe.Competencia = DataHora(Texto(g, "data_fato_gerador"), {});
    if (!FNFSe.Competencia.isValid())
        FNFSe.Competencia = DataHora(Texto(g, "data_fato"), {});
    // Without "numero" the note is read by its other set of names, which also brings the series
    // and the note's own date and time.
    if (FNFSe.Numero.isEmpty()) {
        FNFSe.Numero = Texto(g, "numero_nfse");
        FNFSe.SeriePrestacao = Texto(g, "serie_nfse");
        FNFSe.DataEmissao = DataHora(Texto(g, "data_nfse"), Texto(g, "hora_nfse"));
    }
    bool ok = false;
    // A situation of "C" means cancelled whatever the status code says; the code is used for every
    // other value.
    FNFSe.SituacaoNfse = Texto(g, "situacao") == u"C" ? TStatusNFSe::snCancelado
                                                       : StrToStatusNFSe(ok, Texto(g, "situacao_codigo_nfse"));
    FNFSe.OutrasInformacoes = Texto(g, "observacao");
    if (!FpQuebradeLinha.isEmpty())
        FNFSe.OutrasInformacoes.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    TValores& v = FNFSe.Servico.Valores;
    v.ValorServicos = DecIPM(g, "valor_total");
    v.ValorIr = DecIPM(g, "valor_ir");
    // Replaces the sum of the items' INSS that LerItens left here.
    v.ValorInss = DecIPM(g, "valor_inss");
    v.ValorCsll = DecIPM(g, "valor_contribuicao_social");
    v.ValorPis = DecIPM(g, "valor_pis");
    v.ValorCofins = DecIPM(g, "valor_cofins");
    v.DescontoIncondicionado = DecIPM(g, "valor_desconto");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // With services of 1000, federal withholdings of 61.50, ISS withheld of 50 and an
    // unconditional discount of 20, the net value is 1000 - 131.50 = 868.50. Deductions and the
    // conditional discount are not read here and count with what the note already holds.
    v.ValorLiquidoNfse = v.ValorServicos
                         - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado
                            + v.ValorIssRetido);
    // Only discounts lower this total, not withholdings: the same note gives 1000 - 20 = 980.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_IPM::LerFormaPagamento(const XmlNode& no)
{
    const XmlNode g = Filho(no, "forma_pagamento");
    if (!g)
        return;
    bool ok = false;
    TCondicaoPagamento& c = FNFSe.CondicaoPagamento;
    c.Condicao = FpAOwner.StrToCondicaoPag(ok, Texto(g, "tipo_pagamento"));
    const XmlNode ps = Filho(g, "parcelas");
    if (ps)
        for (const XmlNode& p : ps.childElements(QStringLiteral("parcela"))) {
            TParcelasCollectionItem& i = c.Parcelas.New();
            i.Parcela = Texto(p, "numero");
            i.Valor = DecIPM(p, "valor");
            i.DataVencimento = DataHora(Texto(p, "data_vencimento"), {});
        }
    // The number of instalments is counted from the list, not read, so a payment without
    // "parcelas" adds none.
    c.QtdParcela = c.Parcelas.Count();
}

} // namespace kiv::fiscal::nfse
