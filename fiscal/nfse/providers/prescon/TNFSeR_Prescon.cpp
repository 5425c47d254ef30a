/*
 * Fills the note object from the town's XML. LerXml loads the root and hands it to LerXmlNfse,
 * which copies the header and then the provider, taker, service and totals groups into FNFSe. The
 * header is required, while a missing group leaves its fields as they were. Texts that may span
 * lines go through TextoLinhas, and the description gets a last treatment once everything is read.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/prescon/TNFSePrescon.h"

namespace kiv::fiscal::nfse {

// Turns the configured line-break mark into CR LF. The mark must be tested first: replacing an
// empty text would match at every position and scatter breaks through the whole string.
QString TNFSeR_Prescon::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString t = Texto(pai, nome);
    if (!FpQuebradeLinha.isEmpty())
        t.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return t;
}

// The type is set on the reader and on the note before the fields are read. FDocument is released
// last, after the final use of the root taken from it.
bool TNFSeR_Prescon::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    tpXML = TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    LerXmlNfse(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return true;
}

bool TNFSeR_Prescon::LerXmlNfse(const XmlNode& raiz)
{
    XmlNode cab = Filho(raiz, "NfeCabecario");
    if (!cab)
        cab = Filho(raiz, "NfeCabecalho");
    // Without either header spelling nothing is copied and LerCampoLink is not reached, yet the
    // result is still true: the caller can't tell this case from the return value.
    if (!cab)
        return true;
    TNFSe& f = FNFSe;
    f.Numero = Texto(cab, "numeroNota");
    // Day first: "05/03/2024" becomes 5 March 2024 at midnight. A text that does not fit the
    // pattern leaves a null date, and Competencia receives the same value.
    const QDate d = QDate::fromString(Texto(cab, "dataEmissao"), QStringLiteral("dd/MM/yyyy"));
    f.DataEmissao = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    f.Competencia = f.DataEmissao;
    f.CodigoVerificacao = Texto(cab, "codigoAutenticacao");
    // Any text other than "1" leaves the status the note already had.
    if (Texto(cab, "notacancelada") == u"1")
        f.SituacaoNfse = TStatusNFSe::snCancelado;

    if (const XmlNode p = Filho(raiz, "DadosPrestador")) {
        f.Prestador.RazaoSocial = f.Prestador.NomeFantasia = Texto(p, "razaoSocial");
        f.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(p, "documento");
        f.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "im");
        TEndereco& e = f.Prestador.Endereco;
        e.Endereco = Texto(p, "endereco");
        e.Numero = Texto(p, "numero");
        e.Complemento = Texto(p, "complemento");
        e.Bairro = Texto(p, "bairro");
        e.xMunicipio = Texto(p, "municipio");
        e.UF = Texto(p, "uf");
        e.CEP = Texto(p, "cep");
        f.Prestador.Contato.Telefone = Texto(p, "tel");
        // The place of the service comes in the same group.
        TEndereco& l = f.ConstrucaoCivil.Endereco;
        // Only the street, the city and the country have tags of their own here; the rest is
        // copied from the provider's address, so this must come after that address is filled.
        l.Endereco = Texto(p, "logradouro");
        l.Numero = e.Numero;
        l.Complemento = e.Complemento;
        l.Bairro = e.Bairro;
        l.xMunicipio = Texto(p, "cidade");
        l.UF = e.UF;
        l.CEP = e.CEP;
        l.xPais = Texto(p, "pais");
    }
    if (const XmlNode t = Filho(raiz, "DadosTomador")) {
        f.Tomador.RazaoSocial = f.Tomador.NomeFantasia = Texto(t, "razaoSocial");
        f.Tomador.IdentificacaoTomador.CpfCnpj = Texto(t, "documento");
        f.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(t, "ie");
        TEndereco& e = f.Tomador.Endereco;
        e.Endereco = Texto(t, "logradouro");
        e.Numero = Texto(t, "numero");
        e.Complemento = Texto(t, "complemento");
        e.Bairro = Texto(t, "bairro");
        e.xMunicipio = Texto(t, "cidade");
        e.UF = Texto(t, "uf");
        e.CEP = Texto(t, "cep");
        f.Tomador.Contato.Email = Texto(t, "email");
    }
    TDadosServico& s = f.Servico;
    TValores& v = s.Valores;
    if (const XmlNode ds = Filho(raiz, "DetalhesServico")) {
        s.ItemListaServico = Texto(ds, "codigo");
        s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
        s.Discriminacao = TextoLinhas(ds, "descricao");
        v.ValorServicos = Dec(ds, "valorServico");
        // The rate may carry a percent sign ("2.5%"); read with a point whatever the locale.
        QString aliquota = Texto(ds, "aliquota");
        // "2,5 %" becomes "2.5" once the sign is removed, the comma replaced and the ends trimmed.
        // A text that is still no number gives a zero rate.
        aliquota.remove(QLatin1Char('%'));
        aliquota.replace(QLatin1Char(','), QLatin1Char('.'));
        v.Aliquota = Decimal::tryParse(aliquota.trimmed(), QLatin1Char('.')).value_or(Decimal());
        v.ValorInss = Dec(ds, "inss");
        v.ValorIr = Dec(ds, "ir");
        v.ValorCsll = Dec(ds, "csll");
        v.ValorCofins = Dec(ds, "cofins");
        v.ValorPis = Dec(ds, "pispasep");
        // The sum of the five amounts just read, so it has to follow all of them.
        v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        // Just the exact text "0" means not withheld; every other text, an empty one included, is
        // read as withheld.
        v.IssRetido = Texto(ds, "issretido") == u"0" ? TnfseSituacaoTributaria::stNormal : TnfseSituacaoTributaria::stRetencao;
        f.OutrasInformacoes = TextoLinhas(ds, "obs");
    }
    if (const XmlNode tot = Filho(raiz, "Totais")) {
        v.DescontoCondicionado = Dec(tot, "descontoCondicional");
        v.DescontoIncondicionado = Dec(tot, "descontoIncondicional");
        v.ValorDeducoes = Dec(tot, "valorDeducao");
        v.BaseCalculo = Dec(tot, "BaseCalculo");
        v.ValorIss = Dec(tot, "valorIss");
        v.ValorServicos = Dec(tot, "valorLiquidoNota");
        // Becomes a deduction item of the materials type, the type the writer looks for, and is
        // added when above zero so that an ordinary note gets no empty item.
        const Decimal material = Dec(tot, "deducaoMaterial");
        if (material.sign() > 0) {
            TDeducaoCollectionItem& d = s.Deducao.New();
            d.TipoDeducao = TTipoDeducao::tdMateriais;
            d.ValorDeduzir = material;
        }
    }
    LerCampoLink();
    return true;
}

} // namespace kiv::fiscal::nfse
