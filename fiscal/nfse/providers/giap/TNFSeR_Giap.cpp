/*
 * Reads a "notaFiscal" document into the note object. LerXml loads the root, decides whether it
 * holds an issued note or an RPS, and passes both kinds to the same field reading in LerXmlNfse.
 * That method goes group by group through provider, service place, taker and service detail, and
 * works out the totals from the values read. The description is processed and the parsed document
 * released only after that.
 */
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/giap/TNFSeGiap.h"

namespace kiv::fiscal::nfse {

using rps::Digitos;

namespace {

// Accepts day/month/year only: "05/03/2024" gives 5 March 2024 at midnight, while empty text or
// another format gives a null date-time.
QDateTime dataBr(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace

bool TNFSeR_Giap::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // An RPS and a returned note share the root: a note is the one the town numbered.
    tpXML = !Texto(Filho(raiz, "dadosPrestador"), "numeroNota").isEmpty() ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    // Must follow the reading, which is what fills the description, and applies to both kinds of
    // document.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return ok;
}

// Each group is optional: when one is absent its fields keep what the note already held, and the
// result is still true.
bool TNFSeR_Giap::LerXmlNfse(const XmlNode& no)
{
    const QString crlf = QStringLiteral("\r\n");
    FNFSe.SituacaoNfse = TStatusNFSe::snNormal;
    if (const XmlNode p = Filho(no, "dadosPrestador")) {
        FNFSe.DataEmissao = dataBr(Texto(p, "dataEmissao"));
        // The period is taken from the issue date, not from an element of its own.
        FNFSe.Competencia = FNFSe.DataEmissao;
        FNFSe.Numero = Texto(p, "numeroNota");
        FNFSe.IdentificacaoRps.Numero = Texto(p, "numeroRps");
        FNFSe.IdentificacaoRps.Serie.clear();
        FNFSe.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
        FNFSe.CodigoVerificacao = Texto(p, "codigoVerificacao");
        FNFSe.Link = Texto(p, "link");
        FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "im");
        FNFSe.InfID.ID = Digitos(FNFSe.Numero);
    }
    if (const XmlNode s = Filho(no, "dadosServico")) {
        TEndereco& e = FNFSe.Servico.Endereco;
        e.Endereco = Texto(s, "logradouro");
        e.Numero = Texto(s, "numero");
        e.Bairro = Texto(s, "bairro");
        e.Complemento = Texto(s, "complemento");
        e.xMunicipio = Texto(s, "cidade");
        e.UF = Texto(s, "uf");
        e.CEP = Texto(s, "cep");
        e.xPais = Texto(s, "pais");
    }
    if (const XmlNode t = Filho(no, "dadosTomador")) {
        TDadosTomador& tom = FNFSe.Tomador;
        tom.RazaoSocial = Texto(t, "nomeTomador");
        tom.IdentificacaoTomador.InscricaoMunicipal.clear();
        tom.IdentificacaoTomador.CpfCnpj = Texto(t, "documento");
        tom.IdentificacaoTomador.InscricaoEstadual = Texto(t, "ie");
        TEndereco& e = tom.Endereco;
        e.Endereco = Texto(t, "logradouro");
        e.Numero = Texto(t, "numero");
        e.Complemento = Texto(t, "complemento");
        e.Bairro = Texto(t, "bairro");
        e.xMunicipio = Texto(t, "cidade");
        e.UF = Texto(t, "uf");
        e.CEP = Texto(t, "cep");
        e.TipoLogradouro.clear();
        e.TipoBairro.clear();
        // Only the city's name is read for the taker, so the code is set to "0" instead of keeping
        // an earlier one.
        e.CodigoMunicipio = QStringLiteral("0");
        tom.Contato.Email = Texto(t, "email");
        tom.Contato.Telefone.clear();
    }
    if (const XmlNode d = Filho(no, "detalheServico")) {
        TValores& v = FNFSe.Servico.Valores;
        // Provisional: when the detail has an "item", the item's own rate replaces this one below.
        v.Aliquota = Dec(d, "Aliquota");
        v.ValorPis = Dec(d, "pisPasep");
        v.ValorCofins = Dec(d, "cofins");
        v.ValorInss = Dec(d, "inss");
        v.ValorIr = Dec(d, "ir");
        v.ValorCsll = Dec(d, "csll");
        v.ValorDeducoes = Dec(d, "deducaoMaterial");
        v.DescontoIncondicionado = Dec(d, "descontoIncondicional");
        bool ok = false;
        const TnfseSituacaoTributaria retido = FpAOwner.StrToSituacaoTributaria(ok, Texto(d, "issRetido"));
        // A retention the note does not state stays unknown.
        v.IssRetido = ok ? retido : TnfseSituacaoTributaria::stNenhum;
        v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = Decimal();
        // The five federal amounts just read, added up: 6.50 + 30 + 110 + 15 + 10 gives 171.50.
        v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        FNFSe.OutrasInformacoes = Texto(d, "obs");
        // The check matters because QString::replace with an empty search text would insert a line
        // break around every character. With "|" as the mark, "a|b" becomes two lines.
        if (!FpQuebradeLinha.isEmpty())
            FNFSe.OutrasInformacoes.replace(FpQuebradeLinha, crlf);
        if (const XmlNode i = Filho(d, "item")) {
            FNFSe.Servico.CodigoCnae = Texto(i, "cnae");
            FNFSe.Servico.ItemListaServico = Texto(i, "codigo");
            FNFSe.Servico.xItemListaServico = ObterDescricaoServicoExterna(FNFSe.Servico.ItemListaServico);
            FNFSe.Servico.Discriminacao = Texto(i, "descricao");
            if (!FpQuebradeLinha.isEmpty())
                FNFSe.Servico.Discriminacao.replace(FpQuebradeLinha, crlf);
            v.Aliquota = Dec(i, "aliquota");
            // The service value comes from the item alone, and every total below starts from it.
            v.ValorServicos = Dec(i, "valor");
        }
        // The rate is a percentage and the result is rounded to 2 places: 1000.00 at 5 gives
        // 50.00.
        v.ValorIss = Decimal::divide(v.ValorServicos * v.Aliquota, Decimal(100), 2);
        // With services of 1000, deductions of 100 and an unconditional discount of 50, the net is
        // 850. The conditional discount and the withheld ISS are not read in this method, so they
        // count with whatever the note already holds.
        v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
        v.BaseCalculo = v.ValorLiquidoNfse;
        // Deductions are not taken off here: the same figures give 950.
        v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }
    return true;
}

} // namespace kiv::fiscal::nfse
