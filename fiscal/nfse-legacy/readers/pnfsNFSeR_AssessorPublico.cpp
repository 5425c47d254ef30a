// The AssessorPublico layout: the town's flat "NOTA" with upper-case elements.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

// Fills the shared note from the town's flat document, where nearly each field is a direct read by
// element name from the group that rExtrai selected last. The order therefore matters: header,
// amounts, provider and taker are read while "NOTA" is selected, and the service items come
// afterwards because their loop moves the XML reader into each "SERVICO". The net value is worked
// out at the end from amounts already stored. The result is true in every case.
bool TNFSeR::LerRps_AssessorPublico()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    TValores& v = n.Servico.Valores;

    l.rExtrai(1, QStringLiteral("NOTA"));
    n.Link = S("LINK");
    n.NumeroLote = S("LOTE");
    n.Numero = S("COD");
    n.IdentificacaoRps.Numero = S("RPS");
    n.IdentificacaoRps.Serie = S("SEQUENCIA");
    const QString mes = S("MESCOMP");
    const QString ano = S("ANOCOMP");
    // Month "3" and year "2024" give "3/2024". When both are empty, Competencia keeps what it
    // held.
    if (!mes.isEmpty() || !ano.isEmpty())
        n.Competencia = mes + QLatin1Char('/') + ano;
    n.CodigoVerificacao = S("RPS");
    const QString data = S("DATA");
    const QString hora = S("HORA");
    const QString dataHora = data + hora;
    // A lone "0" counts as no date and leaves DataEmissao untouched. The presence of HORA picks
    // the pattern: "05/03/2024" with "14:30:00" is read with date and time, without it as a plain
    // date.
    if (!dataHora.isEmpty() && dataHora != QLatin1String("0")) {
        // The date and the time follow each other with or without a blank.
        const QString texto = hora.isEmpty() ? data : data + QLatin1Char(' ') + hora;
        n.DataEmissao = TLeitorXml::DataHoraComFormato(
            texto, hora.isEmpty() ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss"),
            QStringLiteral("DATA"));
    }
    n.Servico.Discriminacao = S("OBSSERVICO");
    // Just an exact "N" sets the flag; with other text, or none, IssRetido keeps the value it had
    // before.
    if (S("RETIDO") == QLatin1String("N"))
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    n.Servico.ItemListaServico = S("ATIVCOD");
    n.Servico.xItemListaServico = S("ATIVDESC");

    v.BaseCalculo = D("BASECALC");
    v.ValorServicos = D("VALORTOTALSERVICOS");
    v.ValorIss = D("IMPOSTO");
    v.ValorDeducoes = D("DEDUCAO");
    v.valorOutrasRetencoes = D("RETENCAO");
    v.ValorPis = D("PIS");
    v.ValorCofins = D("COFINS");
    v.ValorInss = D("INSS");
    v.ValorIr = D("IR");
    v.ValorCsll = D("CSLL");
    // Six amounts are folded into one total, added to what the field already holds, so a second
    // pass over the same note would count them twice. The member filled from "RETENCAO" above is a
    // different one, spelled with a small first letter.
    v.OutrasRetencoes = v.OutrasRetencoes + D("ICMS") + D("IOF") + D("CIDE") + D("OUTROSTRIBUTOS") +
                        D("OUTRASRETENCOES") + D("IPI");
    v.Aliquota = l.rDbl(QStringLiteral("ALIQUOTA"));

    n.Servico.CodigoMunicipio = S("TOMMUNICIPIOCOD");
    n.Servico.MunicipioIncidencia = l.rInt(QStringLiteral("TOMMUNICIPIOCOD"));
    n.Prestador.InscricaoMunicipal = S("PRESTCODMOBILIARIO");
    n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = n.Prestador.InscricaoMunicipal;
    n.Prestador.Cnpj = S("PRESTCPFCNPJ");
    n.PrestadorServico.IdentificacaoPrestador.Cnpj = n.Prestador.Cnpj;
    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = S("PRESTNOMERAZAO");
    p.NomeFantasia = p.RazaoSocial;
    // The provider's street goes into a single line: "RUA", "DAS FLORES" and "10" become "RUA DAS
    // FLORES, 10". The taker's number, by contrast, has its own field.
    p.Endereco.Endereco = S("PRESTPREFIXODESC") + QLatin1Char(' ') + S("PRESTLOGDESC") + QStringLiteral(", ") +
                          S("PRESTNUMERO");
    p.Endereco.Bairro = S("PRESTBAIRRODESC");
    p.Endereco.CodigoMunicipio = S("PRESTMUNICIPIOCOD");
    p.Endereco.xMunicipio = S("PRESTMUNICIPIODESC");
    p.Endereco.UF = S("PRESTMUNICIPIOUF");
    p.Endereco.CEP = S("PRESTCEP");
    n.OptanteSimplesNacional = S("PRESTSUPERSIMP") == QLatin1String("S") ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    // A missing element also reads as "no" above, so this flag is what tells a stated "no" from
    // silence.
    n.OptanteSimplesNacionalInformado = !S("PRESTSUPERSIMP").isEmpty();

    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = S("TOMCPFCNPJ");
    t.IdentificacaoTomador.InscricaoMunicipal = S("TOMINSCRICAOMUN");
    t.RazaoSocial = S("TOMNOMERAZAO");
    t.Endereco.Endereco = S("TOMLOGDESC");
    t.Endereco.Numero = S("TOMNUMERO");
    t.Endereco.Bairro = S("TOMBAIRRODESC");
    t.Endereco.CodigoMunicipio = S("TOMMUNICIPIOCOD");
    t.Endereco.UF = S("TOMMUNICIPIOUF");
    t.Endereco.CEP = S("TOMCEP");

    if (l.rExtrai(1, QStringLiteral("SERVICOS")))
        for (int k = 1; l.rExtrai(1, QStringLiteral("SERVICO"), k); ++k) {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.Codigo = S("CODIGO");
            i.Descricao = S("DESCRICAO");
            i.Quantidade = D("QUANTIDADE");
            i.ValorUnitario = D("VALOR");
            // The discount is stored beside the total and not taken off it: 2 units at 50 with a
            // discount of 10 still total 100.
            i.ValorTotal = moeda4(i.ValorUnitario * i.Quantidade);
            i.DescontoIncondicionado = D("DESCONTO");
            i.Tributavel = TnfseSimNao::snSim;
        }
    // Needs the amounts read above: services of 1000 and deductions of 100 give 900 when the
    // discounts and the withheld ISS are zero. PIS, COFINS and the other federal amounts are not
    // subtracted.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                            v.ValorIssRetido);
    return true;
}

} // namespace kiv::fiscal::nfselegado
